/*
 * Engagement figures are scene-object records of kind effectSoldierFigure in the ground layer,
 * made by CreateLeadFigure and CreateSoldierFigures and drawn each frame by
 * RunEffectSoldierFigure. The drawers find their figure through uiState.currentObject, so the
 * dispatcher must set it before calling a handler. A figure's removed field moves from 0
 * (standing) to 1 (falling), then 2 (gone, no longer drawn). KnockDown sets 1 and spawns a fall
 * record in the control layer that animates the figure and finally sets 2. Jolt records from
 * QueueFigureAdvance shake or pose figures the same way.
 */
#include "combat/figures.h"

#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/scene_tables.h"
#include "world/world_queries.h"

namespace {

const int kShadowPicture = 0;
const int kShipWakePicture = 12;
const int kShipSplashPicture = 25;
const int kWalkPhases = 20;
const int kMostFigures = 10;
const int kSoldiersPerFigure = 100;
const int kFigureSpacing = 50;
const int kSpacingDraws = 30000;
const int kTroopSheetRowOffset = 10;
const int kConfusedFrame = 5;
const int kStruckPose = 5;
const int kShipSinkingPose = 15;
const int kShipSunkPose = 16;
const int kFallFrames = 20;

// The animation row a soldier figure of a troop type walks with.
const int kSoldierAnimByTroop[] = {2, 3, 2, 4, 0, 2};

// The frame of the walk cycle shown in a walk phase: stand, step, stride, step.
int WalkFrame(int phase) {
    // Phases 0-4 give frame 0, 5-9 frame 1, 10-14 frame 2 and 15-19 frame 1 again; phase 12 shows
    // frame 2.
    if (phase < 5) return 0;
    if (phase < 10) return 1;
    if (phase < 15) return 2;
    return 1;
}

// The frame comes from animFrames[anim][frame], but the figure is always the current object;
// *object is written only on success, so callers must test the returned pointer before using it.
const AnimFrame* CurrentFrame(int anim, int frame, const SceneObject** object) {
    const int current = uiState.currentObject;
    if (!IsValidSceneObjectId(current)) return nullptr;
    if (!IsValidAnimFrameId(anim, frame)) return nullptr;
    *object = &sceneObjects[current];
    return &animFrames[anim][frame];
}

// scalePercent 150 gives 1.5.
double ScaleOf(const SceneObject& figure) { return figure.scalePercent / 100.0; }

void DrawBody(const SceneObject& figure, const AnimFrame& f, int sheetRow, int x, int y) {
    if (!IsValidFigureSheetRow(sheetRow) || f.bodyCell < 0 || f.bodyCell >= kFigureSheetCells) return;
    DrawSpriteRotated(figure.blendMode, x, y, figure.alpha, figureSheetHandles[sheetRow][f.bodyCell], figure.mirrored,
                      figure.angle, ScaleOf(figure));
}

int SheetRowOf(const SceneObject& figure) {
    // The officer's own figure uses row k and his soldiers use row k + 10; owner 3 gives row 13,
    // matching the offset the sprite loader uses.
    return figure.primarySheet == 1 ? figure.owner : figure.owner + kTroopSheetRowOffset;
}

// The same test the sprite loader uses to load the ship sheet into both rows.
bool IsNavalEngagement() { return engagementContext.naval == 2; }

// Every figure of the scene is a kind 1 record of the ground layer that lasts.
SceneObject& PlaceFigure(int id, int k, int x, int y) {
    const EngagementCombatant& c = combatants[k];
    SceneObject& f = sceneObjects[id];
    f.kind = effectSoldierFigure;
    f.layer = layerGround;
    f.x = f.homeX = x;
    f.y = f.homeY = y;
    f.groundY = y;
    f.mirrored = c.mirrored;
    f.owner = k;
    f.scalePercent = 100;
    f.angle = 0;
    f.blendMode = spriteAlphaTransparent;
    f.alpha = 255;
    f.persistent = 1;
    return f;
}

// The places of the figures standing in the scene, read once per new figure.
int StandingPlaces(int* xs, int* ys) {
    // Every record FigureAt accepts is counted, falling ones included; xs and ys must hold
    // kSceneObjectSlots entries. It is rerun per new figure so the one just placed is counted.
    int n = 0;
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        const SceneObject* f = FigureAt(i);
        if (f == nullptr) continue;
        xs[n] = f->x;
        ys[n] = f->y;
        ++n;
    }
    return n;
}

// A figure at (0, 0) is crowded by one at (30, 10), since 30 + 10 = 40 is under 50.
bool IsCrowded(int x, int y, const int* xs, const int* ys, int n) {
    for (int i = 0; i < n; ++i) {
        if (ManhattanDistance(x, y, xs[i], ys[i]) < kFigureSpacing) return true;
    }
    return false;
}

// The figure starts to fall; with no room for the fall it is simply gone.
void KnockDown(int k, int index) {
    // Setting 1 first keeps RemoveFallenFigures and KnockDownFigures from picking the same figure
    // twice; 2 when the pool is full makes it vanish at once.
    SceneObject& f = sceneObjects[index];
    f.removed = 1;
    const int id = AllocSceneObject(0);
    if (id == kNoSceneObject) {
        f.removed = 2;
        return;
    }
    SceneObject& fall = sceneObjects[id];
    fall.kind = effectFallingFigure;
    fall.layer = layerControl;
    fall.owner = k;
    fall.param = index;
}

// The "？" bobbing over a confused officer's own figure.
void DrawConfusionMark(const SceneObject& figure) {
    // An invalid owner falls back to combatant 0. The mark follows the combatant's home place, not
    // the figure's drifting x.
    const EngagementCombatant& c = combatants[IsValidCombatantId(figure.owner) ? figure.owner : 0];
    const int x = c.x - (figure.mirrored == 1 ? 20 : 10) - uiState.sceneScrollX;
    int y = c.y - uiState.sceneScrollY - 40;
    // Through a 20-phase cycle the mark rises 0, 5, 10, then 5 pixels.
    if (figure.phase >= 5 && figure.phase < 10) y -= 5;
    if (figure.phase >= 10 && figure.phase < 15) y -= 10;
    if (figure.phase >= 15) y -= 5;
    DrawTextAt(x + 1, y + 1, "？", 50, 50, 50, font30);
    DrawTextAt(x, y, "？", 255, 255, 255, font30);
}

}  // namespace

SceneObject* FigureAt(int index) {
    // A record of the right kind that belongs to the conversation layer is not an engagement
    // figure.
    if (!IsValidSceneObjectId(index) || sceneObjects[index].kind != effectSoldierFigure) return nullptr;
    if (IsSceneLayerObject(index)) return nullptr;
    return &sceneObjects[index];
}

SceneObject* LeadFigureOf(int k) {
    if (!IsValidCombatantId(k)) return nullptr;
    SceneObject* f = FigureAt(combatants[k].leadFigure);
    // leadFigure is only an index; the owner check returns nullptr when that slot now holds
    // another combatant's figure.
    return f != nullptr && f->owner == k ? f : nullptr;
}

void DrawFigureWeapon(int frame, int x, int y) {
    const int current = uiState.currentObject;
    if (!IsValidSceneObjectId(current)) return;
    const SceneObject* figure = nullptr;
    const AnimFrame* f = CurrentFrame(sceneObjects[current].anim, frame, &figure);
    if (f == nullptr) return;
    if (f->weaponCell < 0 || f->weaponCell >= kWeaponSheetHandles) return;
    const int offsetX = figure->mirrored == 1 ? f->weaponXMirrored : f->weaponX;
    DrawSpriteRotated(figure->blendMode, x + offsetX, y + f->weaponY, figure->alpha,
                      weaponSheetHandles[f->weaponCell], figure->mirrored,
                      figure->angle + f->weaponAngle, ScaleOf(*figure));
}

void DrawFigureHorse(int frame, int x, int y) {
    const int current = uiState.currentObject;
    if (!IsValidSceneObjectId(current)) return;
    const SceneObject* figure = nullptr;
    const AnimFrame* f = CurrentFrame(sceneObjects[current].anim, frame, &figure);
    if (f == nullptr) return;
    if (f->horseCell < 0 || f->horseCell >= kHorseSheetHandles) return;
    DrawSpriteRotated(figure->blendMode, x, y, figure->alpha, horseSheetHandles[f->horseCell],
                      figure->mirrored, 0, ScaleOf(*figure));
}

void DrawFigureFromRow(int sheetRow, int x, int y, int anim, int frame) {
    const SceneObject* figure = nullptr;
    const AnimFrame* f = CurrentFrame(anim, frame, &figure);
    if (f == nullptr) return;
    // The tint is set first, so horse, weapon and body are all drawn with it.
    if (figure->tint > 0) SetDrawTintPreset(figure->tint);
    // The horse goes down before the rider, and the rider is moved by the frame's rider offset so
    // he sits on it.
    if (figure->mounted == 1) {
        DrawFigureHorse(frame, x - 12, y - 4);
        x += figure->mirrored == 1 ? f->riderXMirrored : f->riderX;
        y += f->riderY;
    }
    // weaponBehind 1 puts the weapon under the body and 0 over it; any other value draws no
    // weapon.
    if (f->weaponBehind == 1) DrawFigureWeapon(frame, x, y);
    DrawBody(*figure, *f, sheetRow, x, y);
    if (f->weaponBehind == 0) DrawFigureWeapon(frame, x, y);
}

void DrawFigureShadow(int x, int groundY) {
    const int current = uiState.currentObject;
    if (!IsValidSceneObjectId(current)) return;
    const SceneObject& figure = sceneObjects[current];
    const bool onHorse = figure.mounted == 1;
    // Subtractive blend at a fifth of the figure's alpha: alpha 255 darkens at 51. The ellipse is
    // 50x16 under a horse, else 24x10.
    DrawSpriteStretched(spriteSubtractive, x + 3, groundY + 31, figure.alpha / 5, effectPictures[kShadowPicture], 0,
                        onHorse ? 50 : 24, onHorse ? 16 : 10, 1);
}

void DrawSoldierFigure(int x, int y, int anim, int frame) {
    const int current = uiState.currentObject;
    if (!IsValidSceneObjectId(current)) return;
    DrawFigureFromRow(SheetRowOf(sceneObjects[current]), x, y, anim, frame);
}

void DrawShipFigure(int x, int y, int anim, int frame) {
    const SceneObject* figure = nullptr;
    const AnimFrame* f = CurrentFrame(anim, frame, &figure);
    if (f == nullptr) return;
    if (figure->tint > 0) SetDrawTintPreset(figure->tint);
    DrawBody(*figure, *f, SheetRowOf(*figure), x, y);
    // Frames 1 and 4 show the splash picture, all others the wake.
    const int wake = frame == 1 || frame == 4 ? kShipSplashPicture : kShipWakePicture;
    DrawSpriteRotated(spriteAlphaTransparent, x - 1, y + 46, figure->alpha, effectPictures[wake], figure->mirrored,
                      figure->angle, ScaleOf(*figure));
}

void CreateLeadFigure(int k) {
    EngagementCombatant& c = combatants[k];
    const int id = AllocSceneObject(0);
    // leadFigure is stored even when it is kNoSceneObject, and figureCount is not raised, so it
    // counts only soldier figures.
    c.leadFigure = id;
    if (id == kNoSceneObject) return;
    SceneObject& f = PlaceFigure(id, k, c.x, c.y);
    // On land the officer's own figure always rides (mounted 1, anim 2); at sea mounted 2 marks a
    // ship.
    f.anim = IsNavalEngagement() ? 0 : 2;
    f.mounted = IsNavalEngagement() ? 2 : 1;
    f.primarySheet = 1;
}

void CreateSoldierFigures() {
    const int k = uiState.actingCombatant;
    if (!IsValidCombatantId(k) || k == 0 || combatants[k].unit <= 0) return;
    EngagementCombatant& c = combatants[k];
    const OfficerSlot& o = CombatantSlot(k);
    // 250 soldiers give 2 figures, 50 give 1, 1500 give 10.
    int count = o.soldiers / kSoldiersPerFigure;
    if (count < 1) count = 1;
    if (count > kMostFigures) count = kMostFigures;
    // A troop type outside 0-5 is drawn as foot, which also keeps kSoldierAnimByTroop in range.
    const int type = o.troopType >= 0 && o.troopType < 6 ? o.troopType : troopFoot;
    const bool rides = type == troopCavalry || type == troopMountedGuns;
    int xs[kSceneObjectSlots] = {}, ys[kSceneObjectSlots] = {};
    for (int n = 0; n < count; ++n) {
        const int standing = StandingPlaces(xs, ys);
        int dx = 0, dy = 0;
        // Offsets run -70..70 in x and -60..60 in y in steps of 10; when no draw is free, the last
        // one is used anyway.
        for (int draws = 0; draws < kSpacingDraws; ++draws) {
            dx = 10 * (KitRand() % 15 - 7);
            dy = 10 * (KitRand() % 13 - 6);
            if (!IsCrowded(c.x + dx, c.y + dy, xs, ys, standing)) break;
        }
        const int id = AllocSceneObject(0);
        // Figures already made stay and stay counted.
        if (id == kNoSceneObject) return;
        SceneObject& f = PlaceFigure(id, k, c.x + dx, c.y + dy);
        f.anim = IsNavalEngagement() ? 0 : kSoldierAnimByTroop[type];
        f.mounted = IsNavalEngagement() ? 2 : rides ? 1 : 0;
        // A random phase keeps the figures from walking in step.
        f.phase = KitRand() % kWalkPhases;
        ++c.figureCount;
    }
}

// The officer's own figure falls too, and figureCount is left as it is.
void KnockDownFigures(int k) {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        const SceneObject* f = FigureAt(i);
        if (f != nullptr && f->owner == k && f->removed == 0) KnockDown(k, i);
    }
}

void RemoveFallenFigures() {
    for (int k = 1; k <= kLastCombatant; ++k) {
        EngagementCombatant& c = combatants[k];
        if (c.unit <= 0 || c.out != 0) continue;
        const int soldiers = CombatantSlot(k).soldiers;
        // With figureCount 5 and 320 soldiers, figures are taken until 320 / 100 = 3 reaches
        // figureCount, so 2 fall. With 0 soldiers the last figure falls as well.
        if (soldiers >= c.figureCount * kSoldiersPerFigure) continue;
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            if (soldiers / kSoldiersPerFigure >= c.figureCount) break;
            // While a soldier is left his troops keep one figure.
            if (soldiers >= 1 && c.figureCount <= 1) break;
            const SceneObject* f = FigureAt(i);
            // The officer's figure is skipped both by index and by primarySheet, and figures
            // already falling are skipped.
            if (f == nullptr || f->owner != k || i == c.leadFigure || f->primarySheet == 1 || f->removed != 0) continue;
            --c.figureCount;
            KnockDown(k, i);
        }
    }
}

void QueueFigureAdvance(int hold, int delay, int duration, int combatant) {
    const int from = uiState.currentObject;
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        const SceneObject* f = FigureAt(i);
        if (f == nullptr || f->owner != combatant || f->removed != 0) continue;
        const int id = AllocSceneObject(0);
        if (id == kNoSceneObject) return;
        SceneObject& jolt = sceneObjects[id];
        jolt.kind = effectFigureJolt;
        // Each jolt takes the placement of the record that queued it; lastObject ends on the last
        // jolt made.
        CopyEffectPlacement(from, id);
        jolt.layer = layerControl;
        // The jolt waits with a negative frame: delay 3 and a draw of 2 start it at -5, so with
        // duration 10 it lives 15 frames, acting in 10.
        jolt.frame = -delay - KitRand() % 6;
        jolt.duration = duration;
        jolt.param = i;
        jolt.pose = hold;
        uiState.lastObject = id;
    }
}

void RunEffectSoldierFigure(SceneObject& figure) {
    // A gone figure keeps its persistent record but is neither drawn nor advanced.
    if (figure.removed == 2) return;
    if (figure.phase < 0 || figure.phase >= kWalkPhases) figure.phase = 0;
    const bool walking = figure.pose == 0;
    int shown = walking ? WalkFrame(figure.phase) : figure.pose;
    // In personal combat confusion does not change the figures.
    if (engagementContext.personalCombat != 1 && IsValidCombatantId(figure.owner) &&
        combatants[figure.owner].unit > 0 && CombatantSlot(figure.owner).confusionDays > 0) {
        // A confused officer's troops stand dazed and drift to and fro.
        if (walking) {
            shown = kConfusedFrame;
            // One pixel right in phases 5-9 and one left in 15-19, so each cycle nets zero drift.
            if (figure.phase >= 5 && figure.phase < 10) ++figure.x;
            if (figure.phase >= 15) --figure.x;
        }
        // Only the officer's own figure carries the mark.
        if (figure.primarySheet == 1) DrawConfusionMark(figure);
    }
    const int x = figure.x - uiState.sceneScrollX;
    const int y = figure.y - uiState.sceneScrollY;
    if (!IsNavalEngagement()) {
        DrawFigureShadow(x, figure.groundY - uiState.sceneScrollY);
        DrawSoldierFigure(x, y, figure.anim, shown);
    } else {
        DrawShipFigure(x, y, figure.anim, shown);
    }
    if (++figure.phase >= kWalkPhases) figure.phase = 0;
}

void RunEffectFigureJolt(SceneObject& jolt) {
    const int frame = jolt.frame;
    SceneObject* figure = FigureAt(jolt.param);
    if (frame >= 0 && figure != nullptr) {
        // Ships keep their pose; the struck pose is left set when the jolt ends.
        if (figure->mounted != 2) figure->pose = kStruckPose;
        if (frame > 0) jolt.phase = (jolt.phase + 1) & 3;
        // With hold 0 the figure moves 2 left in phases 0-1 and 2 right in 2-3, cancelling out
        // over four frames.
        if (jolt.pose == 0) figure->x += (jolt.phase & 3) < 2 ? -2 : 2;
    }
    if (++jolt.frame >= jolt.duration) jolt.kind = effectNone;
}

void RunEffectFallingFigure(SceneObject& fall) {
    SceneObject* figure = FigureAt(fall.param);
    if (figure == nullptr) {
        fall.kind = effectNone;
        return;
    }
    const int frame = fall.frame;
    if (frame == 0) {
        // Speed 5-15 pixels per frame away from the foe (negative when mirrored) and 5-15 upward.
        fall.velocityX = 5 + KitRand() % 11;
        if (figure->mirrored == 1) fall.velocityX = -fall.velocityX;
        fall.velocityY = -5 - KitRand() % 11;
        // The blow that knocked it away stops shaking it.
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            SceneObject& o = sceneObjects[i];
            // Only the first jolt found on this figure is ended.
            if (o.kind == effectFigureJolt && o.param == fall.param && !IsSceneLayerObject(i)) {
                o.kind = effectNone;
                break;
            }
        }
    }
    // A ship takes the sinking pose at frame 1, the sunk pose at 3, vanishes at 5 and jumps to
    // frame 19 so the next step ends the fall.
    if (frame >= 0 && figure->mounted == 2) {
        if (frame == 1) figure->pose = kShipSinkingPose;
        if (frame == 3) figure->pose = kShipSunkPose;
        if (frame == 5) {
            figure->alpha = 0;
            fall.frame = kFallFrames - 1;
        }
    } else if (frame >= 0) {
        figure->pose = kStruckPose;
        // 36 degrees a frame, two full turns over 20 frames, kept in 0-359.
        figure->angle = ((figure->angle + 36) % 360 + 360) % 360;
        figure->x += fall.velocityX;
        figure->y += fall.velocityY;
        // Frames 16-19 fade to 200, 150, 100 and 50; speed never changes, so the figure flies in a
        // straight line.
        if (frame >= 16 && frame <= 19) figure->alpha = 200 - 50 * (frame - 16);
    }
    if (++fall.frame >= kFallFrames) {
        fall.kind = effectNone;
        figure->removed = 2;
    }
}
