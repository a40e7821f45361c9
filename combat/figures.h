// The figures of the fights and of the conversation theatre: the soldiers
// that stand for an officer's troops in an engagement, the weapon in a
// figure's hand and the horse under a rider, drawn for one frame of the
// figure's animation row, and the figure effects (jolt, fall) that the
// actions spawn.
#pragma once

#include "world/scene_object.h"

// --- figures.cpp -------------------------------------------------------------
// The drawers draw for uiState.currentObject with its blendMode, alpha,
// mirrored, angle and scalePercent; frame is the frame of an animFrames row
// that is shown, (x, y) the body's place, top left as the sprite drawer takes
// it. An object, row, frame or cell outside its table draws nothing, and so
// does a sheet that was never loaded.
// The weapon cell at the frame's hand offset, turned by the figure's angle
// plus the frame's weaponAngle.
void DrawFigureWeapon(int frame, int x, int y);
// The horse cell of the frame at (x, y); callers pass the rider's place
// moved 12 left and 4 up.
void DrawFigureHorse(int frame, int x, int y);
// Body, horse and weapon of the current object, the body cell from row
// sheetRow of figureSheetHandles; the object's tint first when it has one.
void DrawFigureFromRow(int sheetRow, int x, int y, int anim, int frame);
// The shadow under the current object: a dark ellipse at (x + 3, groundY + 31),
// wider under a horse, at a fifth of its alpha.
void DrawFigureShadow(int x, int groundY);
// An engagement figure: the body from its combatant's officer sheet (its own
// figure) or troop sheet (row combatant + 10).
void DrawSoldierFigure(int x, int y, int anim, int frame);
// A figure of a naval engagement: the ship's body and its wake.
void DrawShipFigure(int x, int y, int anim, int frame);

// The officer's own figure of combatant k at his home place; its index goes
// into leadFigure (kNoSceneObject when the pool is full).
void CreateLeadFigure(int k);
// The soldier figures of uiState.actingCombatant, one per 100 soldiers, at
// least 1 and at most 10, each at a random place around the officer at
// least 50 (Manhattan) from every figure already standing, when 30000
// draws find one. Each adds 1 to the combatant's figureCount.
void CreateSoldierFigures();
// Every standing figure of combatant k falls (kind 7); with no room in the
// pool for a fall the figure is simply gone.
void KnockDownFigures(int k);
// Takes away the soldier figures that combatants have lost soldiers for
// (one per 100 short of figureCount), never the officer's own figure and
// never the last one while a soldier is left; each falls (kind 7).
void RemoveFallenFigures();
// A jolt (kind 5) of duration frames on every standing figure of the
// combatant, starting after delay and a random 0-5 frames; hold 0 shakes the
// figure, any other value only holds the struck pose.
void QueueFigureAdvance(int hold, int delay, int duration, int combatant);
// The figure at the index when it is an engagement figure, else nullptr.
SceneObject* FigureAt(int index);
// The officer's own figure of combatant k, nullptr when it has none.
SceneObject* LeadFigureOf(int k);

// The handlers of the figure kinds, run by the battle effect dispatcher.
void RunEffectSoldierFigure(SceneObject& figure);  // kind 1, every frame
void RunEffectFigureJolt(SceneObject& jolt);       // kind 5
void RunEffectFallingFigure(SceneObject& fall);    // kind 7, 20 frames
