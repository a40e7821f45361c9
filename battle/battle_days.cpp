/*
 * Runs the days of a battle and the order in which units act. SelectNextActingUnit loops while the
 * state is battleSchedule: it tests for the end of battle, clears map cells held by absent units,
 * and hides the battle when the player has no unit left. It then hands the highest-initiative unit
 * that has not acted to the unit-action state. When no such unit remains, StartBattleDay resets
 * the day flags, runs ApplyDailyUpkeep for every officer and rebuilds initiative. Whether the
 * battle is seen depends on warState.background being 0.
 */
#include "battle/battle_days.h"

#include "battle/battle_end.h"
#include "battle/battle_map.h"
#include "battle/battle_setup.h"
#include "battle/betrayal.h"
#include "battle/unit_ai.h"
#include "battle/unit_commands.h"
#include "battle/weather.h"
#include "combat/rout.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

const int kMusicChannelMap = 0;
// Initiative bonus by troop type index. An index outside 0..5 uses entry 0.
const int kTroopInitiative[6] = {30, 25, 60, 20, 30, 50};

bool Shown() { return warState.background == 0; }

bool IsPresent(const OfficerSlot& lead) { return lead.status == slotOnField || lead.status == slotInBase; }

// Counters may run on either side of 0, and each call moves them one step closer to it.
void StepTowardZero(int32_t& days) {
    if (days > 0) --days;
    if (days < 0) ++days;
}

int LeadershipOf(int person) { return IsValidPersonId(person) ? persons[person].leadership : 0; }

// The first pass frees the cells of units no longer on the field. The second pass clears every
// cell whose occupant id is invalid, or whose unit is not on the field on that very cell.
void ClearStaleOccupants() {
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        const OfficerSlot& lead = battleUnits[unit].slot[0];
        if (lead.status == slotOnField || !IsMapCell(lead.cell)) continue;
        if (battleMap[lead.cell].occupant == unit) battleMap[lead.cell].occupant = 0;
    }
    for (int cell = 0; cell < kMapCells; ++cell) {
        const int occupant = battleMap[cell].occupant;
        if (occupant == 0) continue;
        const OfficerSlot& lead = battleUnits[IsValidBattleUnitId(occupant) ? occupant : 0].slot[0];
        if (!IsValidBattleUnitId(occupant) || lead.cell != cell || lead.status != slotOnField) {
            battleMap[cell].occupant = 0;
        }
    }
}

bool IsPlayerPresent() {
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        const OfficerSlot& lead = battleUnits[unit].slot[0];
        // A routed unit still counts for the player while it may return.
        const bool inPlay = lead.status >= 0 || (lead.status == slotRouted && MayRoutedUnitReturn(unit) == 1);
        if (inPlay && (lead.playerControlled == 1 || lead.delegated == 1)) return true;
    }
    return false;
}

// The player has no unit left: the battle goes on out of sight for good.
void TurnUnseen() {
    // This restores the strategy map's picture and its saved music. Once background is 1, Shown
    // stays false, and every unit, delegated ones included, acts by the computer.
    LoadStrategyMapPicture();
    if (settings.musicOff == 0) {
        PlayMusic(warState.savedMusic, kMusicChannelMap);
        StartMusic(kMusicChannelMap);
        SetMusicFrequency(warState.savedMusicMode, kMusicChannelMap);
    }
    warState.background = 1;
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        battleUnits[unit].slot[0].playerControlled = 0;
        battleUnits[unit].slot[0].delegated = 0;
    }
}

// The scan runs in ascending id order and replaces the best only on a strictly higher initiative,
// so the lower id wins a tie. For example, units 3 and 7 at 45 give 3.
int PickActingUnit() {
    int best = 0;
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        const OfficerSlot& lead = battleUnits[unit].slot[0];
        if (!IsPresent(lead) || lead.actedToday != 0) continue;
        if (best == 0 || lead.initiative > battleUnits[best].slot[0].initiative) best = unit;
    }
    return best;
}

void AnnounceActingUnit(int unit) {
    const OfficerSlot& lead = battleUnits[unit].slot[0];
    CentreViewOnUnit(unit);
    if (lead.playerControlled != 1) return;
    const int leader = lead.officer;
    // A leader without a valid person id is named with the placeholder "何某".
    const char* name = leader > 0 && IsValidPersonId(leader) ? fullNames[leader] : "何某";
    ConcatText(textLine, name, lead.confusionDays != 0 ? "隊行動不能" : "隊行動開始");
    ShowMessage(textLine);
}

// Every slot with a positive status is placed on the field. The arrival line is spoken only while
// the battle is shown.
void ArriveOnMap(int unit) {
    BattleUnit& u = battleUnits[unit];
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (u.slot[s].status > 0) u.slot[s].status = slotOnField;
    }
    PlaceUnitAtEntry(unit);
    if (!Shown() || u.slot[0].status == slotMarching) return;
    BuildSpeechLine(textLine, u.slot[0].officer,
                    u.slot[0].side == sideAttacker ? lineArrivalAttacker : lineArrivalDefender);
    uiState.currentCell = ClampCellIndex(u.slot[0].cell);
    CountBattleForces();
    ShowLineAboveUnit(unit, textLine);
}

}  // namespace

void SelectNextActingUnit() {
    // Each pass that finds no unit to act starts a new day, pumps window messages and sleeps 30
    // ms. A quit request sets quitFlag and ends the loop.
    while (uiState.mainState == GameState::battleSchedule && uiState.quitFlag == 0) {
        CheckBattleEnd();
        if (uiState.mainState != GameState::battleSchedule) return;
        ClearStaleOccupants();
        if (Shown() && !IsPlayerPresent()) TurnUnseen();
        const int unit = PickActingUnit();
        if (unit > 0) {
            // Betrayals are resolved before the unit is announced or given its turn.
            CheckUnitBetrayals(unit);
            if (Shown()) {
                AnnounceActingUnit(unit);
            } else if (battleUnits[unit].slot[0].status == slotOnField && settings.comBattleView == 0) {
                ShowBattleDayScreen();
            }
            uiState.actingUnit = unit;
            uiState.mainState = GameState::unitAction;
            return;
        }
        StartBattleDay();
        if (uiState.mainState != GameState::battleSchedule || uiState.quitFlag != 0) return;
        if (PumpMessages() != 0) {
            uiState.quitFlag = 1;
            return;
        }
        Sleep(30);
    }
}

void StartBattleDay() {
    // Unit 0 is visited too. The +10 strategy points for a unit that neither moved nor used a
    // tactic read yesterday's flags, so this step must come before they are reset below.
    for (int unit = 0; unit <= kLastBattleUnit; ++unit) {
        BattleUnit& u = battleUnits[unit];
        OfficerSlot& lead = u.slot[0];
        if (lead.status == slotEmpty || lead.status == slotGone) continue;
        const int cell = ClampCellIndex(lead.cell);
        if (lead.status == slotOnField && battleMap[cell].occupant == 0) battleMap[cell].occupant = unit;
        if (IsPresent(lead) && lead.movedToday == 0 && lead.tacticUsedToday == 0) {
            for (int s = 0; s < kUnitOfficers; ++s) u.slot[s].strategyPoints += 10;
        }
        if (lead.status == slotMarching) {
            lead.daysToArrive -= 1;
            if (lead.daysToArrive <= 0) ArriveOnMap(unit);
        }
        // Initiative starts at the leader's leadership, and each officer's upkeep adds
        // leadership/2 plus the troop bonus. The sum is then divided by the slots whose status is
        // still positive. For example, a leader of 80 on troop index 0 with an officer of 60 on
        // index 1 gives (80 + 70 + 55) / 2 = 102.
        lead.initiative = LeadershipOf(lead.officer);
        int counted = 0;
        for (int s = 0; s < kUnitOfficers; ++s) {
            if (u.slot[s].status == slotEmpty || u.slot[s].status == slotGone) continue;
            uiState.currentUnit = unit;
            uiState.currentSlot = s;
            uiState.currentOfficer = u.slot[s].officer;
            ApplyDailyUpkeep(unit, s);
            if (u.slot[s].status > 0) ++counted;
        }
        if (counted > 0) lead.initiative /= counted;
        lead.actedToday = 0;
        lead.movedToday = 0;
        lead.tacticUsedToday = 0;
        const int terrain = battleMap[ClampCellIndex(lead.cell)].terrain;
        if (terrain == terrainCastle || terrain == terrainBase) RecoverUnitOnBase(unit, 1);
    }
    // Upkeep can rout units, so the end test runs again before the weather and the day counters
    // move on.
    CheckBattleEnd();
    if (uiState.mainState != GameState::battleSchedule || uiState.quitFlag != 0) return;
    UpdateWeather(0);
    warState.battleDay += 1;
    warState.daysElapsed += 1;
    if (warState.fieldBattle == 0 && IsValidCastleId(warState.battleCastle)) {
        Castle& c = castles[warState.battleCastle];
        // Each day of a siege costs the castle 3 public order and 2 popular support, with neither
        // going below 0.
        c.publicOrder = c.publicOrder > 3 ? c.publicOrder - 3 : 0;
        c.popularSupport = c.popularSupport > 2 ? c.popularSupport - 2 : 0;
    }
    if (!Shown()) ShowBattleDayScreen();
}

// Daily needs are (soldiers + wounded) / 50, or / 35 for a siege's defenders. For example, 700
// defenders need 20 in a siege and 14 in the field. A side that cannot pay loses all of its pool,
// and the officer loses 15 morale and gains 5 fatigue.
void ApplyDailyUpkeep(int unit, int slotIndex) {
    if (!IsValidBattleUnitId(unit) || slotIndex < 0 || slotIndex >= kUnitOfficers) return;
    BattleUnit& u = battleUnits[unit];
    OfficerSlot& o = u.slot[slotIndex];
    const bool defender = o.side == sideDefender;
    int32_t& provisions = defender ? warState.defenderProvisions : warState.attackerProvisions;
    const int need = (o.soldiers + o.wounded) / (defender && warState.fieldBattle == 0 ? 35 : 50);
    if (provisions >= need) {
        provisions -= need;
    } else {
        provisions = 0;
        o.morale -= 15;
        o.fatigue += 5;
    }
    const int cell = ClampCellIndex(u.slot[0].cell);
    // A unit on the defenders' base cell with at least 4 hostile neighbours loses 3 morale. It
    // loses only 1 when its leader or this officer has the steady-in-siege effect.
    if (warState.fieldBattle == 0 && warState.defenderBaseCell > 0 && cell == warState.defenderBaseCell &&
        CountHostileNeighbours(cell, u.slot[0].side) >= 4) {
        const bool steady = FindEffectSource(u.slot[0].officer, kEffectSteadyInSiege) > 0 ||
                            FindEffectSource(o.officer, kEffectSteadyInSiege) > 0;
        o.morale -= steady ? 1 : 3;
    }
    if (o.morale < 0) o.morale = 0;
    if (o.fatigue > 100) o.fatigue = 100;
    // A routed officer returns before adding to initiative or moving his counters.
    if (o.morale == 0 && o.status > 0) {
        RoutOfficer(unit, slotIndex);
        return;
    }
    const int troop = o.troopType >= 0 && o.troopType < 6 ? o.troopType : 0;
    u.slot[0].initiative += LeadershipOf(o.officer) / 2 + kTroopInitiative[troop];
    StepTowardZero(o.confusionDays);
    StepTowardZero(o.attackModDays);
    StepTowardZero(o.defenceModDays);
    StepTowardZero(o.moveModDays);
    if (o.provokedDays > 0) o.provokedDays -= 1;
    // This adds onto the +10 that StartBattleDay gives idle units, and the total is capped at 300.
    if (o.status == slotOnField || o.status == slotInBase) {
        o.strategyPoints += slotIndex == 0 ? 10 : 5;
        if (o.strategyPoints > 300) o.strategyPoints = 300;
    }
}

void RunActingUnitTurn() {
    const int unit = uiState.actingUnit;
    // A provoked unit is run by the computer even when the player controls it.
    const bool provoked = IsValidBattleUnitId(unit) && battleUnits[unit].slot[0].provokedDays != 0;
    if (IsUnitPlayerControlled(unit) == 1 && !provoked) {
        RunPlayerUnitCommand();
    } else {
        RunComputerUnitAction();
    }
}
