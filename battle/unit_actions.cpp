/*
 * Carries out the unit commands on the battle map that need no window: reading a tactic's effect
 * and marking the cells it can reach, filling engagementContext and the next main state when a map
 * tactic or castle skill starts, plunder of town and farmland, delegation, and the swap of two
 * units' cells. Distances come from the pixel positions of cells, divided by kCellPixels. Plunder
 * keeps a fixed order: the announcement, the castle's losses, merit, the clamp, and then
 * provisions and spoils, which are both reckoned from the castle as the plunder left it.
 */
#include "battle/unit_actions.h"

#include "battle/battle_map.h"
#include "battle/unit_commands.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// Effect words a map tactic's aim is read from.
const int kAimAtOwnHouse = 2;  // EffectDef.targetMode: every unit of the acting house
const int kTacticOnSelf = 8;   // EffectDef.usableWhere
const int kAimEnemies = 0;     // EffectDef.targetSide
const int kAimOwnSide = 1;
const int kAimEnemiesAndCastle = 4;

const int kTerrainTown = 10;      // plundered for gold and guns
const int kTerrainFarmland = 11;  // plundered for rice and horses

const int kPlunderSound = 3;

// Invalid ids become 0, which every caller here treats as no unit.
int ValidUnitOrZero(int unit) { return IsValidBattleUnitId(unit) ? unit : 0; }

// Distance in cells between two cells of the map.
int CellDistance(int a, int b) {
    const BattleMapCell& p = battleMap[ClampCellIndex(a)];
    const BattleMapCell& q = battleMap[ClampCellIndex(b)];
    // The Manhattan pixel distance is divided and truncated: a cell kCellPixels across and
    // kCellPixels down counts 2, not 1.
    return ManhattanDistance(p.x, p.y, q.x, q.y) / kCellPixels;
}

// Any targetSide word other than the three named suits both sides.
bool SideSuits(int targetSide, int ownSide, int otherSide) {
    switch (targetSide) {
        case kAimEnemies:
        // The enemies-and-castle word counts as enemies here; its castle cell is marked separately
        // in MarkTacticTargetCells.
        case kAimEnemiesAndCastle: return otherSide != ownSide;
        case kAimOwnSide: return otherSide == ownSide;
        default: return true;
    }
}

// A line over the unit's cell in the given style; nothing while unseen.
void SayOverUnit(int unit, int style) {
    const BattleMapCell& cell = battleMap[UnitCell(unit)];
    // The text sits 20 pixels left of and 80 above the cell, moved into screen coordinates by
    // subtracting the map scroll.
    ShowStyledMessage(textLine, cell.x - 20 - uiState.mapScrollX, cell.y - 80 - uiState.mapScrollY, style);
}

void AnnouncePlunder(int unit, int leader) {
    BuildSpeechLine(textLine, leader, linePlunder);
    CentreViewOnUnit(unit);
    WaitBattleFrames(1);
    SayOverUnit(unit, 0);
    PlaySoundEffect(kPlunderSound, settings.soundEffectsOff);
    // The nameless townsfolk answer, meekly or in anger: a soldier, then a
    // villager.
    const bool meek = KitRand() % 101 >= 50;
    BuildSpeechLine(textLine, 0, meek ? lineLooterGloats : lineLooterThreatens);
    WaitBattleFrames(1);
    SayOverUnit(unit, 1);
    BuildSpeechLine(textLine, 0, meek ? lineVillagerPleads : lineVillagerCurses);
    SayOverUnit(unit, 1);
}

void DamagePlunderedCastle(Castle& c, int terrain, int totalSoldiers) {
    // Population falls by a twentieth of the unit's soldiers plus 0 to 50, so 2000 soldiers take
    // 100 to 150. Order falls 20 to 30 and support 3 to 8; farmland costs agriculture and ranch, a
    // town costs commerce and smithing, 30 to 100 each. ApplyPlunder clamps the castle afterwards.
    c.population -= totalSoldiers / 20 + KitRand() % 51;
    c.publicOrder -= KitRand() % 11 + 20;
    c.popularSupport -= KitRand() % 6 + 3;
    if (terrain == kTerrainFarmland) c.agriculture -= KitRand() % 71 + 30;
    if (terrain == kTerrainTown) c.commerce -= KitRand() % 71 + 30;
    if (terrain == kTerrainTown) c.smithing -= KitRand() % 71 + 30;
    if (terrain == kTerrainFarmland) c.ranch -= KitRand() % 71 + 30;
}

void AwardPlunderers(const BattleUnit& u) {
    // The leader gets the larger merit and 5 notoriety. The attacking commander's leader gets 1
    // more notoriety, so a commander who plunders with his own unit ends with 6.
    const int leader = u.slot[0].officer;
    AwardMeritAndFame(leader, 3, 1, 0);
    ChangeNotoriety(leader, 5, 0);
    const int commander = ValidUnitOrZero(warState.attackerCommanderUnit);
    if (commander > 0) ChangeNotoriety(battleUnits[commander].slot[0].officer, 1, 0);
    // Slot 0 is skipped here because the leader has already been rewarded above.
    for (int s = 1; s < kUnitOfficers; ++s) {
        if (u.slot[s].status == slotEmpty) continue;
        AwardMeritAndFame(u.slot[s].officer, 2, 0, 0);
        ChangeNotoriety(u.slot[s].officer, 2, 0);
    }
}

// The spoils, reckoned from what the plunder left of the battle castle: the
// unit's own castle takes them whole, a leader without one keeps half.
void TakeSpoils(const OfficerSlot& lead, int terrain, const Castle& plundered) {
    // The home castle takes the spoils only while it still belongs to the leader's house.
    // Otherwise the leader keeps them, with only the fixed part halved: commerce 500 gives a
    // castle 100 and a leader 50 gold, each plus 0 to 100.
    const int home = lead.originCastle;
    if (home > 0 && IsValidCastleId(home) && castles[home].house == lead.house) {
        Castle& c = castles[home];
        if (terrain == kTerrainTown) c.gold += plundered.commerce / 5 + KitRand() % 101;
        if (terrain == kTerrainFarmland) c.horses += plundered.smithing / 10 + KitRand() % 51;
        if (terrain == kTerrainTown) c.guns += plundered.defense / 10 + KitRand() % 51;
        ClampCastleValues(home);
        return;
    }
    const int leader = lead.officer;
    if (!IsValidPersonId(leader)) return;
    Person& p = persons[leader];
    if (terrain == kTerrainTown) p.gold += plundered.commerce / 10 + KitRand() % 101;
    if (terrain == kTerrainFarmland) p.horses += plundered.smithing / 20 + KitRand() % 51;
    if (terrain == kTerrainTown) p.guns += plundered.defense / 20 + KitRand() % 51;
    ClampPersonValues(leader);
}

}  // namespace

int CellsBetween(int a, int b) { return CellDistance(a, b); }

int TacticAimSuits(int targetSide, int ownSide, int otherSide) {
    return SideSuits(targetSide, ownSide, otherSide) ? 1 : 0;
}

int GetTacticEffect(int skill) {
    // Skill 0 and negative ids give -1 before the table is consulted.
    if (skill <= 0 || !IsValidSkillId(skill)) return -1;
    const int effect = skillDefs[skill].effect1;
    // An effect1 of 0 counts as no effect.
    return effect > 0 && IsValidEffectId(effect) ? effect : -1;
}

int IsSelfTargetedEffect(int effect) {
    if (!IsValidEffectId(effect) || effect <= 0) return 0;
    const EffectDef& e = effectDefs[effect];
    // Any one of the three conditions is enough.
    return e.range == 0 || e.targetMode == kAimAtOwnHouse || e.usableWhere == kTacticOnSelf ? 1 : 0;
}

void MarkTacticTargetCells(int32_t marks[kBattleMapRecords]) {
    // Every mark is cleared first, so the caller gets a fully written array even when nothing can
    // be aimed at.
    for (int i = 0; i < kBattleMapRecords; ++i) marks[i] = 0;
    const int u = ValidUnitOrZero(uiState.currentUnit);
    const int effect = GetTacticEffect(uiState.currentSkill);
    // currentEffect is written before the early return, so a skill without an effect leaves it 0.
    uiState.currentEffect = effect > 0 ? effect : 0;
    if (u == 0 || effect <= 0) return;
    const EffectDef& e = effectDefs[effect];
    const int from = UnitCell(u);
    const int side = battleUnits[u].slot[0].side;
    // The castle cell is marked only in a siege (fieldBattle 0), only for the attacker and only
    // for the enemies-and-castle word; cell 0 is never marked.
    if (warState.fieldBattle == 0 && side == sideAttacker && e.targetSide == kAimEnemiesAndCastle) {
        const int castleCell = ClampCellIndex(warState.defenderBaseCell);
        if (castleCell > 0 && CellDistance(from, castleCell) <= e.range) marks[castleCell] = 2;
    }
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        const OfficerSlot& lead = battleUnits[unit].slot[0];
        // Only units on the field count, so units waiting in the base are never marked.
        if (lead.status != slotOnField || !SideSuits(e.targetSide, side, lead.side)) continue;
        const int cell = ClampCellIndex(lead.cell);
        // Range counts whole cells after truncation: range 3 reaches any pixel distance below 4 ×
        // kCellPixels.
        if (CellDistance(from, cell) <= e.range) marks[cell] = 2;
    }
}

// Fills engagementContext from uiState and hands over to GameState::mapTactic. fromMapCommand is 1
// only when no unit is struck.
void StartMapTactic() {
    const int u = ValidUnitOrZero(uiState.currentUnit);
    const int target = ValidUnitOrZero(uiState.targetUnit);
    // A tactic on the castle has no unit to stand on: the cell it strikes gives the defence.
    const int targetCell = target > 0 ? UnitCell(target) : ClampCellIndex(uiState.targetCell);
    engagementContext.attackerUnit = u;
    engagementContext.defenderUnit = target;
    engagementContext.attackerCellDefence = battleMap[UnitCell(u)].defencePercent;
    engagementContext.defenderCellDefence = battleMap[targetCell].defencePercent;
    engagementContext.skill = uiState.currentSkill;
    engagementContext.targetCell = uiState.targetCell;
    engagementContext.fromMapCommand = target == 0 ? 1 : 0;
    uiState.mainState = GameState::mapTactic;
    // The tactic is the day's action; the unit may still move afterwards.
    battleUnits[u].slot[0].tacticUsedToday = 1;
}

// Unlike a map tactic, a castle skill spends the unit's move as well as its action. Without a
// chosen unit inside, defenderUnit is 0.
void StartSkillUse() {
    const int u = ValidUnitOrZero(uiState.currentUnit);
    engagementContext.attackerUnit = u;
    engagementContext.defenderUnit = ValidUnitOrZero(uiState.targetUnit);
    engagementContext.attackerCellDefence = battleMap[UnitCell(u)].defencePercent;
    engagementContext.skill = uiState.currentSkill;
    engagementContext.targetCell = ClampCellIndex(uiState.targetCell);
    uiState.mainState = GameState::skillUse;
    battleUnits[u].slot[0].movedToday = 1;
    battleUnits[u].slot[0].tacticUsedToday = 1;
}

int FindUnitInBaseAtCell() {
    // Counting down makes the highest id win when several units wait on the cell.
    for (int unit = kLastBattleUnit; unit >= 1; --unit) {
        const OfficerSlot& lead = battleUnits[unit].slot[0];
        if (lead.status == slotInBase && lead.cell == uiState.targetCell) return unit;
    }
    return 0;
}

int ApplyPlunder(int unit) {
    if (unit <= 0 || !IsValidBattleUnitId(unit)) return 0;
    BattleUnit& u = battleUnits[unit];
    const int terrain = battleMap[UnitCell(unit)].terrain;
    const int b = warState.battleCastle;
    // When the terrain or the battle castle fails, nothing changes and the action is not spent.
    if (terrain != kTerrainTown && terrain != kTerrainFarmland) return 0;
    if (b <= 0 || !IsValidCastleId(b)) return 0;
    const int leader = u.slot[0].officer;
    // The announcement is skipped while the battle runs in the background.
    if (warState.background == 0) AnnouncePlunder(unit, leader);
    Castle& plundered = castles[b];
    DamagePlunderedCastle(plundered, terrain, u.slot[0].totalSoldiers);
    AwardPlunderers(u);
    ClampCastleValues(b);
    // The harvest taken feeds the whole attacking side.
    if (terrain == kTerrainFarmland) {
        // Read after the losses and the clamp: agriculture left at 400 feeds 80 + 0 to 100
        // provisions.
        warState.attackerProvisions += plundered.agriculture / 5 + KitRand() % 101;
    }
    // The spoils likewise read commerce, smithing and defence as the plunder left them.
    TakeSpoils(u.slot[0], terrain, plundered);
    u.slot[0].tacticUsedToday = 1;
    return 1;
}

// Both routines set the two flags as a pair, always opposite to each other.
void DelegateUnit(int unit) {
    if (unit <= 0 || !IsValidBattleUnitId(unit)) return;
    battleUnits[unit].slot[0].playerControlled = 0;
    battleUnits[unit].slot[0].delegated = 1;
}

void TakeBackDelegatedUnit(int unit) {
    if (unit <= 0 || !IsValidBattleUnitId(unit)) return;
    battleUnits[unit].slot[0].playerControlled = 1;
    battleUnits[unit].slot[0].delegated = 0;
}

int ExchangeUnitCells(int unit, int other) {
    if (unit <= 0 || other <= 0 || unit == other) return 0;
    if (!IsValidBattleUnitId(unit) || !IsValidBattleUnitId(other)) return 0;
    BattleUnit& a = battleUnits[unit];
    BattleUnit& b = battleUnits[other];
    // Units of different sides, or a leader with status 0 or below, refuse the swap.
    if (a.slot[0].side != b.slot[0].side || a.slot[0].status <= 0 || b.slot[0].status <= 0) return 0;
    const int cellA = UnitCell(unit);
    const int cellB = UnitCell(other);
    // Only true neighbours trade places, never the two ends of a row.
    const BattleMapCell& p = battleMap[cellA];
    const BattleMapCell& q = battleMap[cellB];
    // Exactly kCellPixels apart: diagonal cells (2 × kCellPixels) and farther cells fail.
    if (ManhattanDistance(p.x, p.y, q.x, q.y) != kCellPixels) return 0;
    // Each occupant is written onto the other's cell; only the mover is marked as having moved.
    battleMap[cellB].occupant = unit;
    a.slot[0].cell = cellB;
    a.slot[0].movedToday = 1;
    // Every officer of the mover waiting in the base steps out, not just the leader; the other
    // unit keeps its status.
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (a.slot[s].status == slotInBase) a.slot[s].status = slotOnField;
    }
    battleMap[cellA].occupant = other;
    b.slot[0].cell = cellA;
    return 1;
}
