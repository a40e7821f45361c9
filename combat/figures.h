// The figures of the fights and of the conversation theatre: the weapon in a
// figure's hand and the horse under a rider, drawn for one frame of the
// figure's animation row.
#pragma once

// --- figures.cpp -------------------------------------------------------------
// Both draw for uiState.currentObject with its blendMode, alpha, mirrored and
// scalePercent; frame is the frame of its animFrames row (its anim) that is
// shown, (x, y) the body's place, top left as the sprite drawer takes it.
// An object, frame or cell outside its table draws nothing.
// The weapon cell at the frame's hand offset, turned by the figure's angle
// plus the frame's weaponAngle.
void DrawFigureWeapon(int frame, int x, int y);
// The horse cell of the frame at (x, y); callers pass the rider's place
// moved 12 left and 4 up.
void DrawFigureHorse(int frame, int x, int y);

// The soldier figures of uiState.actingCombatant, one per 100 soldiers.
void CreateSoldierFigures();
