/*
 * Decides when a battle ends and who wins, tears the battle scene down, and keeps both sides'
 * soldier and unit totals. CheckBattleEnd reads the two commander units from warState and stores
 * the result through End at the first end case it meets. End also moves uiState.mainState to the
 * end-of-battle state, whose handler EndBattle then moves on to the war outcome. Shown
 * (warState.background 0) gates every message, wipe and music change here, so an unseen battle
 * resolves without them. CountBattleForces rebuilds warState's totals from zero on each call,
 * using MayRoutedUnitReturn to keep returnable routed units in the count.
 */
#include "battle/battle_end.h"

#include <cstring>

#include "battle/battle_days.h"
#include "battle/battle_map.h"
#include "battle/battle_setup.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/screen_wipes.h"
#include "talk/speech_line.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/master_data.h"
#include "world/record_upkeep.h"
#include "world/weather.h"

namespace {

// The last day index the attacker gets: day 59 is drawn as day 60 by DrawWeatherPanel's battleDay
// + 1, and reaching it sends the attacker home.
const int kLastBattleDay = 59;
const int kMusicChannelMap = 0;

// Callers return right after this, so the first end case met decides the result.
void End(int result) {
    warState.result = result;
    uiState.mainState = GameState::battleEnd;
}

// 0 in warState.background marks a battle the player watches.
bool Shown() { return warState.background == 0; }

// A unit of the other side standing on this side's base cell takes it.
bool BaseTakenBy(int baseCell, int side) {
    // A base cell of 0 means no base, so it and cells off the map are never taken.
    if (baseCell <= 0 || !IsMapCell(baseCell)) return false;
    const int occupant = battleMap[baseCell].occupant;
    return occupant > 0 && IsValidBattleUnitId(occupant) && battleUnits[occupant].slot[0].side == side;
}

void SpeakAtCommander(int unit) {
    if (!Shown()) return;
    BuildSpeechLine(textLine, battleUnits[unit].slot[0].officer, lineBaseFallen);
    ShowLineAboveUnit(unit, textLine);
}

}  // namespace

int MayRoutedUnitReturn(int unit) {
    if (!IsValidBattleUnitId(unit)) return 0;
    const OfficerSlot& lead = battleUnits[unit].slot[0];
    // Example: moraleCap 60, routCount 2 and a limit of 2 give 1; a routCount of 3 or a
    // daysToArrive of 99 gives 0.
    return lead.moraleCap >= 50 && lead.routCount <= GetResortieLimit() && lead.daysToArrive < 99 ? 1 : 0;
}

void CheckBattleEnd() {
    // An invalid commander id falls back to unit 0, whose lead slot is then read in its place.
    const int a = IsValidBattleUnitId(warState.attackerCommanderUnit) ? warState.attackerCommanderUnit : 0;
    const int d = IsValidBattleUnitId(warState.defenderCommanderUnit) ? warState.defenderCommanderUnit : 0;
    const OfficerSlot& A = battleUnits[a].slot[0];
    const OfficerSlot& D = battleUnits[d].slot[0];
    const bool field = warState.fieldBattle != 0;
    // The attacker's cases come first, so when both commanders fail the defender wins.
    if (A.status == slotGone || A.side == sideDefender || A.daysToArrive > 30 || A.moraleCap <= 0) {
        End(resultDefenderWon);
        return;
    }
    if (D.status == slotGone || D.side == sideAttacker) {
        End(resultAttackerWon);
        return;
    }
    // A defender commander more than 30 days away loses a field battle as a field win, which leads
    // on to the siege, and loses a siege outright.
    if (D.daysToArrive > 30) {
        End(field ? resultFieldBattleWon : resultAttackerWon);
        return;
    }
    if (D.moraleCap <= 0) {
        End(resultAttackerWon);
        return;
    }
    // Only a siege can end by its walls: the castle cell's defence at 0 or below.
    if (!field) {
        const int castleCell = ClampCellIndex(warState.defenderBaseCell);
        if (warState.defenderBaseCell > 0 && battleMap[castleCell].castleDefence <= 0) {
            if (Shown()) {
                const int c = battleMap[castleCell].castle;
                ConcatText(textLine, IsValidCastleId(c) ? castleNames[c] : "", "の防御が０になりました！");
                ShowMessage(textLine);
            }
            End(resultAttackerWon);
            return;
        }
    }
    // Without an attacker base there is nothing to take.
    if (warState.attackerBaseCell > 0 && BaseTakenBy(warState.attackerBaseCell, sideDefender)) {
        SpeakAtCommander(a);
        End(resultDefenderWon);
        return;
    }
    // The defender's base can be taken only in a field battle; in a siege the castle's defence
    // decides instead.
    if (field && BaseTakenBy(warState.defenderBaseCell, sideAttacker)) {
        SpeakAtCommander(d);
        End(resultFieldBattleWon);
        return;
    }
    if (warState.battleDay >= kLastBattleDay) {
        if (Shown()) ShowMessage("60日経過しました攻撃側は撤退します");
        End(resultDefenderWon);
        return;
    }
    // Reached only when no end case fired; the message shows while warState.result still holds
    // resultFieldBattleWon, which SetUpBattle resets to running only after its first
    // StartBattleDay.
    if (Shown() && warState.result == resultFieldBattleWon) ShowMessage("篭城戦へ移行します");
}

void EndBattle() {
    const bool shown = Shown();
    const bool toSiege = warState.result == resultFieldBattleWon;
    // A siege writes the walls back: the castle keeps its battle defence but no less than half its
    // stored defence, so stored 80 with 30 left gives 40, and with 60 left gives 60.
    if (warState.fieldBattle == 0) {
        const int cell = FindCastleCell();
        const int c = cell >= 0 ? battleMap[cell].castle : 0;
        if (c > 0 && IsValidCastleId(c)) {
            const int kept = battleMap[cell].castleDefence;
            const int half = castles[c].defense / 2;
            castles[c].defense = kept < half ? half : kept;
            // The walls' new strength changes what is left to develop there.
            ClampCastleValues(c);
        }
    }
    // The tile sheet, minimap, effect sheets and weather particles are freed whether or not the
    // battle was shown.
    if (shown) WipeOutScreen();
    DeleteImage(mapTileSheet);
    mapTileSheet = 0;
    FreeBattleMiniMap();
    FreeEffectSheets();
    std::memset(weatherParticles, 0, sizeof weatherParticles);
    // A field win leads straight into the siege, so the strategy map and its music are not
    // restored; SetUpBattle then skips saving the music, leaving the track from before the field
    // battle in warState.savedMusic.
    if (shown && !toSiege) {
        LoadStrategyMapPicture();
        if (settings.musicOff == 0) {
            PlayMusic(warState.savedMusic, kMusicChannelMap);
            StartMusic(kMusicChannelMap);
            SetMusicFrequency(warState.savedMusicMode, kMusicChannelMap);
        }
    }
    uiState.sceneKind = kSceneStrategyMap;
    if (shown && !toSiege) WipeInStrategyMap();
    uiState.mainState = GameState::warOutcome;
}

void CountBattleForces() {
    // Everything is zeroed first, so each call reflects the current state only.
    warState.attackerSoldiers = 0;
    warState.defenderSoldiers = 0;
    warState.attackerUnitCount = 0;
    warState.defenderUnitCount = 0;
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        BattleUnit& u = battleUnits[unit];
        const int status = u.slot[0].status;
        // A routed unit counts only while MayRoutedUnitReturn allows it.
        const bool routed = status == slotRouted && MayRoutedUnitReturn(unit) == 1;
        if (status != slotOnField && status != slotInBase && !routed) continue;
        // Only counted units get their total rebuilt; the others keep their last totalSoldiers.
        u.slot[0].totalSoldiers = 0;
        // Units are tallied by the leader's side, soldiers by each slot's own side.
        if (u.slot[0].side == sideAttacker) {
            ++warState.attackerUnitCount;
        } else {
            ++warState.defenderUnitCount;
        }
        for (int s = 0; s < kUnitOfficers; ++s) {
            const OfficerSlot& slot = u.slot[s];
            // A returnable routed unit counts every non-empty slot; any other unit counts only
            // slots on the field or in the base.
            const bool counted = routed ? slot.status != slotEmpty : (slot.status == slotOnField || slot.status == slotInBase);
            if (!counted) continue;
            if (slot.side == sideAttacker) {
                warState.attackerSoldiers += slot.soldiers;
            } else {
                warState.defenderSoldiers += slot.soldiers;
            }
            u.slot[0].totalSoldiers += slot.soldiers;
        }
    }
}
