// The engagement between two neighbouring units: its combatants, the state of
// its round and its end. The automatic engagement shares everything here but
// the scene.
#include "combat/engagement.h"

#include <cstring>
#include <initializer_list>

#include "battle/battle_end.h"
#include "battle/battle_map.h"
#include "combat/auto_engagement.h"
#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "combat/engagement_scene.h"
#include "combat/figures.h"
#include "combat/rout.h"
#include "combat/scene_camera.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "talk/screen_wipes.h"
#include "world/effect_ids.h"
#include "world/growth.h"
#include "world/master_data.h"
#include "world/scene_tables.h"
#include "shell/ui_state.h"
#include "world/effect_lookup.h"
#include "world/master_defs.h"
#include "world/scene_object.h"
#include "world/skill_ids.h"
#include "world/weather.h"

namespace {

// Combatants 0-19 are the ones an engagement may have written.
const int kClearedCombatants = 20;
// Each side's figures are placed from these numbers. Side A grows rightward from x 540 and side B
// leftward from 380, 65 per formation column; both go down from y 320, 70 per row. For example,
// column 1 and row 1 put side A at (605, 390) and side B at (315, 390).
const int kSideAHomeX = 540;
const int kSideBHomeX = 380;
const int kColumnStep = 65;
const int kHomeY = 320;
const int kRowStep = 70;

const int kSceneHomeScroll = 160;
const int kSceneZoomPlain = 100;
const int kSceneSheetRows = 20;
// RunEngagementRounds leaves after this many frames even when some combatant is still not done.
const int kRoundFrameLimit = 100000;

bool InSceneMode() { return engagementContext.mode == engagementScene; }

bool QuitRequested() { return uiState.quitFlag != 0; }

void CentreSceneCamera() {
    uiState.sceneScrollX = kSceneHomeScroll;
    uiState.sceneScrollY = kSceneHomeScroll;
    engagementContext.sceneZoom = kSceneZoomPlain;
}

// Combatant 1 leads side A and kFirstCombatantB leads side B; combatant 0 is only read as an empty
// fallback.
int SideLeader(int side) { return side == sideA ? 1 : kFirstCombatantB; }

// Returns a reference so that callers can both test and write the side's field.
int& SideTactic(int side) { return side == sideA ? engagementContext.sideTacticA : engagementContext.sideTacticB; }

int& SideTacticState(int side) {
    return side == sideA ? engagementContext.sideTacticStateA : engagementContext.sideTacticStateB;
}

// A side tactic fires only while its state is 0 and the leader still has a unit and is not out.
// FireSideTactic moves the state to 1, and RunEngagementRound moves it to 2 once the leader is
// done.
bool CanFireSideTactic(int side) {
    const int leader = SideLeader(side);
    return SideTactic(side) > 0 && combatants[leader].unit > 0 && combatants[leader].out == 0 &&
           SideTacticState(side) == 0;
}

// The state is set to 1 before queueing, so a later frame cannot fire the same tactic again.
// QueueCombatantAction takes the actor and the skill from uiState.
void FireSideTactic(int side) {
    uiState.actingCombatant = SideLeader(side);
    uiState.currentSkill = SideTactic(side);
    SideTacticState(side) = 1;
    QueueCombatantAction();
}

// A tactic set to counter the enemy's own goes first, whichever side holds it.
bool FireFirstSideTactic() {
    for (int side : {sideA, sideB}) {
        if (SideTactic(side) == kSkillCounterTactic && CanFireSideTactic(side)) {
            FireSideTactic(side);
            return true;
        }
    }
    for (int side : {sideA, sideB}) {
        if (CanFireSideTactic(side)) {
            FireSideTactic(side);
            return true;
        }
    }
    return false;
}

// One scan in index order: an ally whose joined strike is over gets his own
// turn back, until an officer still acting ends the frame's step (1).
int FinishJoinedStrikesUntilActing() {
    // The scan stops at the first live officer still acting. Joined allies that come after him in
    // index order get their turn back only on a later frame.
    for (int k = 1; k <= kLastCombatant; ++k) {
        if (combatants[k].unit > 0 && combatants[k].actState == 1) return 1;
        if (combatants[k].actState == 2 && combatants[k].joiningAttack == 1) RestoreJoinedAlly(k);
    }
    return 0;
}

// Copies k's unit, slot, tactic, the tactic's effect and the target into the uiState cursors that
// the rules read.
void LoadCombatantCursors(int k) {
    const EngagementCombatant& c = combatants[k];
    uiState.currentUnit = c.unit;
    uiState.currentSlot = c.slot;
    uiState.currentSkill = c.tactic;
    uiState.currentEffect = TacticEffectOf(c.tactic);
    LoadTargetCursors(c.target);
}

// Searches the whole scene pool for a live jolt effect aimed at k.
bool IsJoltRunningOn(int k) {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (IsLiveBattleEffect(i) && sceneObjects[i].kind == effectFigureJolt && sceneObjects[i].target == k) return true;
    }
    return false;
}

// The rules' steps of the action without a timeline: a tactic whose timeline
// nothing plays yet, an action with no room in the pool, and every action of
// a fight that is not shown.
void PerformActionAtOnce(int a) {
    // The running object is put back after the rules have run, so the caller's record is left as
    // it was.
    const int running = uiState.currentObject;
    // No record is running, so a lucky block marks none.
    uiState.currentObject = kNoSceneObject;
    CarryOutCombatantAction(a);
    uiState.currentObject = running;
    if (InSceneMode()) RemoveFallenFigures();
    // Setting actState to 2 marks the turn as done at once, because no timeline will end it.
    uiState.actingCombatant = a;
    combatants[a].actState = 2;
}

// The timeline that plays the action of combatant a, or the action at once
// when nothing can play it.
void StartActionRecord(int a) {
    EngagementCombatant& actor = combatants[a];
    const int skill = uiState.currentSkill;
    const EffectDef& e = effectDefs[uiState.currentEffect];
    // A plain attack (skill 0) always uses effectPlainAttack and never reads the effect table's
    // kind.
    const int kind = skill > 0 ? e.animKind : effectPlainAttack;
    // A skill whose data names a piece of an action rather than a whole one
    // is carried out at once, so the round never waits for a turn that
    // nothing would end.
    const bool plays = IsActionTimelineKind(kind) == 1 && HasBattleEffectHandler(kind) == 1;
    // The pool is asked for a slot only when the kind can play. kNoSceneObject then covers both a
    // kind that cannot play and a full pool.
    const int id = plays ? AllocSceneObject(0) : kNoSceneObject;
    if (id == kNoSceneObject) {
        PerformActionAtOnce(a);
    } else {
        SceneObject& action = sceneObjects[id];
        action.kind = kind;
        // For a skill, the effect's ranged flag is used. A plain attack counts as ranged only
        // under the shooting order.
        action.ranged = skill > 0 ? e.ranged : actor.order == orderShooting ? 1 : 0;
        action.owner = a;
        action.target = actor.target;
        action.endPattern = skill;  // the skill the timeline plays
        action.mirrored = actor.mirrored;
        action.layer = layerControl;
        // State 1 holds the round: FinishJoinedStrikesUntilActing returns early while any live
        // officer is in it.
        actor.actState = 1;
        uiState.lastObject = id;
    }
    // Only skills get the name banner. If the pool has no room for it, the action still goes ahead
    // without the banner.
    if (skill <= 0) return;
    const int banner = AllocSceneObject(0);
    if (banner == kNoSceneObject) return;
    sceneObjects[banner].kind = effectTacticNameWindow;
    sceneObjects[banner].endPattern = skill;
    sceneObjects[banner].layer = layerFront;
}

void FreeCombatantSheets() {
    // Only rows 1 to 20 are freed. The handles are zeroed and the row is marked unloaded, so a
    // second call deletes nothing twice.
    for (int row = 1; row <= kSceneSheetRows; ++row) {
        if (figureSheetLoaded[row] == 0) continue;
        for (int cell = 0; cell < kFigureSheetCells; ++cell) {
            DeleteImage(figureSheetHandles[row][cell]);
            figureSheetHandles[row][cell] = 0;
        }
        figureSheetLoaded[row] = 0;
    }
}

void TearDownEngagementScene() {
    ClearSceneObjects();
    FreeCombatantSheets();
    FreeEngagementPictures();
    // Runs in both modes. In the automatic mode the sheet was never freed, so it is deleted and
    // loaded again here as well.
    DeleteImage(mapTileSheet);
    mapTileSheet = LoadImageFile("gdata\\map0.gdat");
    uiState.sceneKind = kSceneBattleMap;
    WipeInBattleMap();
}

}  // namespace


int DropEngagementWithoutUnits() {
    // Both unit ids must lie in 1..kLastBattleUnit and both leaders' slot 0 must have a status
    // above 0. For example, a defender id of 0 clears the records and returns 1.
    const int a = engagementContext.attackerUnit, b = engagementContext.defenderUnit;
    if (a >= 1 && a <= kLastBattleUnit && b >= 1 && b <= kLastBattleUnit && battleUnits[a].slot[0].status > 0 &&
        battleUnits[b].slot[0].status > 0) {
        return 0;
    }
    ClearEngagementRecords();
    uiState.mainState = GameState::unitAction;
    return 1;
}

void RunEngagement() {
    if (DropEngagementWithoutUnits()) return;
    // Only the scene wipes the screen out and frees the map's tile sheet; TearDownEngagementScene
    // loads the sheet again.
    if (InSceneMode()) {
        WipeOutScreen();
        DeleteImage(mapTileSheet);
        mapTileSheet = 0;
    }
    uiState.sceneKind = kSceneEngagement;
    SetNamelessCommanderAbilities();
    LoadEngagementBackground();
    SetUpEngagementCombatants();
    LoadCombatantSprites();
    CentreSceneCamera();
    CheckFallenCombatants();
    WipeInEngagementScene();
    ChooseEngagementOrders(sideA);
    // A quit during either side's orders leaves before the round and before any teardown or
    // write-back.
    if (QuitRequested()) return;
    ChooseEngagementOrders(sideB);
    if (QuitRequested()) return;
    // Initiatives are computed only after both sides have given orders, since each one depends on
    // the combatant's tactic.
    ComputeAllInitiatives();
    // The camera is centred again because the order screen moves it onto each side in turn.
    CentreSceneCamera();
    RunEngagementRounds();
    if (QuitRequested()) return;
    if (InSceneMode()) WipeOutScreen();
    uiState.mainState = GameState::unitAction;
    // The order matters here. The losses are written back before forces are counted and the end is
    // checked. The records are cleared last, because the aftermath and the experience award still
    // read them.
    TearDownEngagementScene();
    ApplyEngagementAftermath();
    CountBattleForces();
    CheckBattleEnd();
    AwardEngagementExperience();
    ClearEngagementRecords();
}

void RunEngagementRounds() {
    for (int frame = 0; frame < kRoundFrameLimit; ++frame) {
        // A nonzero answer from WaitForFrame ends the round loop at once.
        if (WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        PollInput();
        RunEngagementRound();
        CheckFallenCombatants();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawEngagementScene();
        DrawMouseCursor();
        PresentScreen();
        // Clicks during the round are swallowed.
        IsMouseButtonPressed(0, kPressEdge);
        IsMouseButtonPressed(1, kPressEdge);
        // The done test comes after drawing, so the final state of the round is presented before
        // leaving.
        if (AreEngagementEffectsDone()) return;
        HandleSceneKeys();
    }
}

void RunEngagementRound() {
    if (FinishJoinedStrikesUntilActing()) return;
    // A fallen leader ends the round for everybody.
    if (combatants[1].out != 0 || combatants[kFirstCombatantB].out != 0) {
        for (int k = 1; k <= kLastCombatant; ++k) {
            if (combatants[k].unit > 0) combatants[k].actState = 2;
        }
        return;
    }
    // A side tactic takes the whole step of this frame.
    if (FireFirstSideTactic()) return;
    for (int side : {sideA, sideB}) {
        EngagementCombatant& leader = combatants[SideLeader(side)];
        // A leader whose side tactic is over (actState 2) is set back to 0 so he still gets his
        // own turn. State 2 for the tactic keeps it from firing again.
        if (SideTacticState(side) == 1 && leader.actState == 2) {
            leader.actState = 0;
            SideTacticState(side) = 2;
        }
    }
    int winner = 0;
    // Anyone who cannot act is marked done as the scan passes. The strict comparison lets a tie go
    // to the lower index: initiatives of 40 at k=2 and at k=7 pick k=2. The cursors are left
    // holding the last combatant scanned.
    for (int k = 1; k <= kLastCombatant; ++k) {
        EngagementCombatant& c = combatants[k];
        LoadCombatantCursors(k);
        if (c.unit <= 0 || c.order == orderDefend || c.actState != 0 || c.out != 0 ||
            CombatantSlot(k).confusionDays > 0) {
            c.actState = 2;
            continue;
        }
        if (winner == 0 || c.initiative > combatants[winner].initiative) winner = k;
    }
    // With nobody left to act, everyone is in state 2, and AreEngagementEffectsDone can end the
    // round.
    if (winner == 0) return;
    uiState.actingCombatant = winner;
    // A figure still shaken by a blow starts on a later frame.
    if (InSceneMode() && IsJoltRunningOn(winner)) return;
    uiState.currentSkill = combatants[winner].tactic;
    QueueCombatantAction();
}

void QueueCombatantAction() {
    // Resets the damage shown for every combatant, combatant 0 included, before a new action
    // starts.
    for (int k = 0; k <= kLastCombatant; ++k) combatants[k].shownDamage = 0;
    if (InSceneMode()) ResetFiguresAfterRound();
    const int a = uiState.actingCombatant;
    EngagementCombatant& actor = combatants[a];
    // LoadCombatantCursors overwrites currentSkill with the actor's own tactic. Saving it first
    // keeps a side tactic passed in by FireSideTactic.
    const int skill = uiState.currentSkill;
    LoadCombatantCursors(a);
    uiState.currentSkill = skill;
    uiState.currentEffect = TacticEffectOf(skill);
    // A confused actor finishes his turn without acting.
    if (CombatantSlot(a).confusionDays > 0) {
        actor.actState = 2;
        return;
    }
    // When the cost cannot be paid, the tactic is dropped for good: the order becomes
    // DroppedTacticOrder's, and this action is a plain strike.
    if (uiState.currentSkill > 0 && PayTacticCost(actor.unit, actor.slot, uiState.currentSkill, 1) == 0) {
        uiState.currentSkill = 0;
        actor.tactic = 0;
        actor.order = DroppedTacticOrder(actor.unit, actor.slot);
    }
    uiState.currentEffect = TacticEffectOf(uiState.currentSkill);
    const EffectDef& e = effectDefs[uiState.currentEffect];
    // Target modes 1 and 2 aim at the enemy leader, combatant 1 or kFirstCombatantB.
    if (uiState.currentSkill > 0 && (e.targetMode == 1 || e.targetMode == 2)) {
        actor.target = actor.side == sideA ? kFirstCombatantB : 1;
    }
    uiState.targetCombatant = actor.target;
    // A target that has fallen or was never set is replaced by ChooseAttackTarget. That choice may
    // still be 0 when no enemy is left.
    if (!IsCombatantLive(actor.target)) {
        actor.target = ChooseAttackTarget(a);
        LoadTargetCursors(actor.target);
    }
    if (InSceneMode()) {
        StartActionRecord(a);
    } else {
        PerformActionAtOnce(a);
    }
}


int DefaultCombatOrder(int unit, int slot, int backRow) {
    const OfficerSlot& o = battleUnits[unit].slot[slot];
    const int type = o.troopType;
    // Naval troops and mounted guns shoot only from the back row. A front-row naval officer closes
    // in.
    const bool shoots = type == troopArchers || type == troopGuns ||
                        ((type == troopNaval || type == troopMountedGuns) && backRow != 0);
    if (!shoots) return orderMelee;
    const bool wet = warState.weather == weatherRain || warState.weather == weatherSnow;
    // Guns count as wet only in rain or snow. For example, mounted guns in the back row in rain,
    // with no gun-in-rain effect on the slot or on leader slot 0, fight in melee.
    if ((type == troopGuns || type == troopMountedGuns) && wet &&
        UnitSlotHasEffect(unit, slot, kEffectGunsInRain) == 0 &&
        UnitSlotHasEffect(unit, 0, kEffectGunsInRain) == 0) {
        return orderMelee;
    }
    return orderShooting;
}

void LoadTargetCursors(int target) {
    uiState.targetCombatant = target;
    // An invalid target reads combatant 0's unit and slot, but targetCombatant keeps the value as
    // it was given.
    const EngagementCombatant& t = combatants[IsValidCombatantId(target) ? target : 0];
    uiState.targetUnit = t.unit;
    uiState.targetSlot = t.slot;
}

int DroppedTacticOrder(int unit, int slot) {
    // An out-of-range unit or slot reads unit 0 or slot 0 instead.
    const BattleUnit& u = battleUnits[IsValidBattleUnitId(unit) ? unit : 0];
    const int type = u.slot[slot >= 0 && slot < kUnitOfficers ? slot : 0].troopType;
    return type == troopArchers || type == troopGuns ? orderShooting : orderMelee;
}

void FillSideCombatants(int unit, int first) {
    uiState.currentUnit = unit;
    BattleUnit& u = battleUnits[unit];
    int formation = u.slot[0].formation;
    // A formation id outside 1..kFormationIdEnd-1 falls back to formation 1.
    if (formation < 1 || formation >= kFormationIdEnd) formation = 1;
    const int side = first == 1 ? sideA : sideB;
    for (int s = 0; s < kUnitOfficers; ++s) {
        const int k = first + s;
        uiState.actingCombatant = k;
        OfficerSlot& o = u.slot[s];
        // A slot without soldiers or status leaves its combatant untouched, so it stays empty
        // after ClearEngagementRecords.
        if (o.soldiers <= 0 || o.status <= 0) continue;
        EngagementCombatant& c = combatants[k];
        c.unit = unit;
        c.slot = s;
        // In a naval engagement every listed officer's troop type is overwritten in the battle
        // unit itself, not only for this fight.
        if (engagementContext.naval == 2) o.troopType = troopNaval;
        const FormationSlot& place = formationDefs[formation].slots[s];
        c.x = side == sideA ? kSideAHomeX + place.column * kColumnStep : kSideBHomeX - place.column * kColumnStep;
        c.y = kHomeY + place.row * kRowStep;
        c.mirrored = side;
        c.side = side;
        c.backRow = place.backRow;
        c.order = DefaultCombatOrder(unit, s, c.backRow);
    }
}

void SetUpEngagementCombatants() {
    FillSideCombatants(engagementContext.attackerUnit, 1);
    FillSideCombatants(engagementContext.defenderUnit, kFirstCombatantB);
    for (int k = 1; k <= kLastCombatant; ++k) {
        if (combatants[k].unit <= 0) continue;
        uiState.actingCombatant = k;
        if (InSceneMode()) CreateLeadFigure(k);
        // Targets are chosen only here, after both sides have been filled, so ChooseAttackTarget
        // can see every enemy.
        combatants[k].target = ChooseAttackTarget(k);
        if (InSceneMode()) {
            // CreateSoldierFigures takes no combatant argument, so actingCombatant is set again
            // just before it.
            uiState.actingCombatant = k;
            CreateSoldierFigures();
        }
    }
}

int AreEngagementEffectsDone() {
    if (InSceneMode()) {
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            // Persistent scene objects never hold the round open; only live, non-persistent
            // effects do.
            if (IsLiveBattleEffect(i) && sceneObjects[i].persistent == 0) return 0;
        }
    }
    for (int k = 1; k <= kLastCombatant; ++k) {
        if (combatants[k].unit > 0 && combatants[k].actState != 2) return 0;
    }
    return 1;
}

void TakeCombatantOut(int k) {
    EngagementCombatant& c = combatants[k];
    if (InSceneMode()) KnockDownFigures(k);
    c.figureCount = 0;
    c.out = 1;
}

void CheckFallenCombatants() {
    for (int k = 1; k <= kLastCombatant; ++k) {
        if (combatants[k].unit <= 0 || combatants[k].out != 0) continue;
        const OfficerSlot& o = CombatantSlot(k);
        // Any one of soldiers, stamina or morale below 1 takes the officer out.
        if (o.soldiers < 1 || o.stamina < 1 || o.morale < 1) TakeCombatantOut(k);
    }
    for (int first : {1, kFirstCombatantB}) {
        bool frontStands = false;
        // The front row stands if any front-row slot still has soldiers and morale; stamina and
        // the out flag are not checked. If it falls, all five combatants of the side, empty ones
        // included, move to row 0.
        for (int k = first; k < first + kUnitOfficers; ++k) {
            if (combatants[k].unit <= 0 || combatants[k].backRow != 0) continue;
            const OfficerSlot& o = CombatantSlot(k);
            if (o.soldiers >= 1 && o.morale >= 1) frontStands = true;
        }
        if (frontStands) continue;
        for (int k = first; k < first + kUnitOfficers; ++k) combatants[k].backRow = 0;
    }
}

void ClearEngagementRecords() {
    std::memset(&engagementContext, 0, sizeof engagementContext);
    // Only the first kClearedCombatants entries are zeroed.
    std::memset(combatants, 0, sizeof(EngagementCombatant) * kClearedCombatants);
}
