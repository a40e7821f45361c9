// The player's commander before the enemy's castle in the sample world, on
// the headless screen: on the first day he shakes the enemy commander, who
// stands on his castle cell, with the tactic "威嚇" picked from "戦術", and
// the status word is drawn over the enemy; on the next day he batters the
// castle with "城攻め" and its defence drops. Every other unit only waits.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/battle_map.h"
#include "battle/movement_range.h"
#include "battle/unit_commands.h"
#include "combat/map_tactic.h"
#include "combat/skill_use.h"
#include "kit/headless.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/battle/sample_war.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/effect_lookup.h"
#include "world/engagement_records.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace siege_tactics_screen_test {

using testing_support::CellPixelDistance;
using testing_support::CellScreenX;
using testing_support::CellScreenY;
using testing_support::ClickCellEntry;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::UnitCellOf;

const int kShakeSkill = 24;  // "威嚇": the target's morale falls, success or not
const int kTurnBackEffect = 30;
const char* const kWord = "士気低下";

struct Siege {
    int commander = 0, enemy = 0, castleCell = 0;
    int stage = 0;  // 0 before the tactic, 1 after it, 2 after the castle attack
    int enemyMoraleBefore = 0, enemyMoraleAfter = 0;
    int wordSeen = 0, wordLit = 0;
    int defenceBefore = 0, defenceAfter = 0;
    std::string failure;
} siege;

void Fail(const char* why) {
    siege.failure = why;
    uiState.quitFlag = 1;
}

// The enemy commander comes out onto his castle cell, and the player's
// commander is set down on a free cell beside it, the tactic in hand.
bool SetTheField(int u) {
    const int castle = ClampCellIndex(warState.defenderBaseCell);
    const int enemy = warState.defenderCommanderUnit;
    if (battleMap[castle].terrain != terrainCastle || enemy <= 0 || enemy > kLastBattleUnit) return false;
    for (int s = 0; s < kUnitOfficers; ++s) {
        OfficerSlot& slot = battleUnits[enemy].slot[s];
        if (slot.status == slotInBase) slot.status = slotOnField;
        // A wary officer could turn the tactic back on its user.
        if (slot.officer > 0 && FindEffectSource(slot.officer, kTurnBackEffect) > 0) return false;
    }
    uiState.currentUnit = enemy;
    uiState.targetCell = castle;
    PlaceUnitOnTargetCell();
    int beside = 0;
    for (int c = 1; c < kMapCells && beside == 0; ++c) {
        if (CellPixelDistance(c, castle) == kCellPixels && battleMap[c].terrain != terrainCastle &&
            battleMap[c].terrain != terrainBase && battleMap[c].occupant == 0 && battleMap[c].moveCost > 0) {
            beside = c;
        }
    }
    if (beside == 0) return false;
    uiState.currentUnit = u;
    uiState.targetCell = beside;
    PlaceUnitOnTargetCell();
    OfficerSlot& lead = battleUnits[u].slot[0];
    lead.strategyPoints = 99;
    int32_t* words = personSkills[lead.officer].tactic;
    int free = 4;
    for (int k = 4; k >= 0; --k) {
        if (words[k] == 0) free = k;
    }
    words[free] = kShakeSkill;
    siege.enemy = enemy;
    siege.castleCell = castle;
    return true;
}

void TacticTurn(int u) {
    CentreViewOnUnit(u);
    ScreenScript script;
    ClickCellEntry(script, u, UnitCellOf(u), cellOwnUnit, "自部隊情報");
    script.WaitText("委任")
        .Frames(3)
        .Click("戦術")
        .WaitText("威嚇")
        .Frames(3)
        .Click("威嚇")
        .Frames(3)
        .ClickAt(CellScreenX(siege.castleCell), CellScreenY(siege.castleCell))
        .WaitText("決定")
        .Frames(3)
        .Click("決定");
    testing_support::RunUnderScript(script, RunPlayerUnitCommand);
    if (uiState.mainState != GameState::mapTactic) Fail("the tactic was not started");
}

void CastleTurn(int u) {
    CentreViewOnUnit(u);
    ScreenScript script;
    ClickCellEntry(script, u, siege.castleCell, cellCastleAttack, "城攻め");
    script.WaitText("決定").Frames(3).Click("決定");
    siege.defenceBefore = battleMap[siege.castleCell].castleDefence;
    testing_support::RunUnderScript(script, RunPlayerUnitCommand);
    if (uiState.mainState != GameState::skillUse) Fail("the castle attack was not started");
}

void SiegeUnitTurn() {
    const int u = uiState.actingUnit;
    if (u <= 0 || u > kLastBattleUnit) {
        uiState.mainState = GameState::battleSchedule;
        return;
    }
    if (siege.commander == 0 && u == warState.attackerCommanderUnit && IsUnitPlayerControlled(u) == 1) {
        siege.commander = u;
    }
    OfficerSlot& lead = battleUnits[u].slot[0];
    if (u == siege.commander && lead.actedToday == 0 && lead.tacticUsedToday == 0 && siege.stage < 2) {
        if (siege.stage == 0) {
            if (!SetTheField(u)) {
                Fail("no castle cell with a free cell beside it, or a wary enemy");
                return;
            }
            TacticTurn(u);
        } else {
            CastleTurn(u);
        }
        testing_support::RewatchBattle();
        return;
    }
    if (u == siege.commander && siege.stage == 2) {
        uiState.quitFlag = 1;
        return;
    }
    lead.actedToday = 1;
    uiState.mainState = GameState::battleSchedule;
}

// The tactic's own animation, then the status word over the enemy: where it
// is recorded and that its white strokes reach the screen.
void WatchedMapTactic() {
    siege.enemyMoraleBefore = battleUnits[siege.enemy].slot[0].morale;
    ScreenScript script;
    script.WaitText(kWord, 600).Do([] {
        const BattleMapCell& cell = battleMap[siege.castleCell];
        const int x = cell.x - uiState.mapScrollX - 12, y = cell.y - uiState.mapScrollY + 9;
        // The word in white over its grey shadow, one pixel down and right.
        const DrawnText* word = testing_support::DrawnTextAt(kWord, x, y);
        const DrawnText* shadow = testing_support::DrawnTextAt(kWord, x + 1, y + 1);
        siege.wordSeen = word != nullptr && shadow != nullptr;
        if (word == nullptr) return;
        for (int py = y; py < y + word->height && siege.wordLit == 0; ++py) {
            for (int px = x; px < x + word->width; ++px) {
                if ((HeadlessScreenPixel(px, py) & 0xFFFFFF) == 0xFAFAFA) {
                    siege.wordLit = 1;
                    break;
                }
            }
        }
    });
    // The world loads with the pixels switched off; the tactic is drawn.
    HeadlessSetRasterizing(1);
    testing_support::RunUnderScript(script, RunMapTactic);
    HeadlessSetRasterizing(0);
    siege.enemyMoraleAfter = battleUnits[siege.enemy].slot[0].morale;
    siege.stage = 1;
    testing_support::RewatchBattle();
}

void WatchedSkillUse() {
    const int cell = ClampCellIndex(engagementContext.targetCell);
    RunSkillUse();
    if (cell != siege.castleCell) Fail("the castle attack struck another cell");
    siege.defenceAfter = battleMap[siege.castleCell].castleDefence;
    siege.stage = 2;
    testing_support::RewatchBattle();
}

void StopAtTheStrategyMap() { uiState.quitFlag = 1; }

TEST(SiegeTactics, AShakingTacticShowsItsWordOverTheEnemyAndTheCastleAttackLowersTheDefence) {
    HeadlessGame game;
    ASSERT_EQ(testing_support::LoadSampleScenario(1), 0) << "the sample world is not built";
    const testing_support::SampleAttacker a = testing_support::FindSampleAttacker();
    ASSERT_GT(a.daimyo, 0) << "no daimyo of scenario 1 faces an enemy from his own castle";
    ASSERT_TRUE(testing_support::LaunchFromWarMenu(a));

    // The defenders keep to their castle instead of meeting the army in the field.
    settings.noInterceptQuestion = 1;
    siege = Siege{};
    SetStateHandler(GameState::unitAction, SiegeUnitTurn);
    SetStateHandler(GameState::mapTactic, WatchedMapTactic);
    SetStateHandler(GameState::skillUse, WatchedSkillUse);
    SetStateHandler(GameState::strategyTurn, StopAtTheStrategyMap);
    testing_support::RunBattleUnderWatch(3000, [] { return true; });
    settings.noInterceptQuestion = 0;

    ASSERT_EQ(siege.failure, "");
    ASSERT_EQ(siege.stage, 2);
    EXPECT_EQ(siege.wordSeen, 1) << "the word and its shadow stand over the enemy's cell";
    EXPECT_EQ(siege.wordLit, 1) << "the word's white strokes are on the screen";
    EXPECT_LT(siege.enemyMoraleAfter, siege.enemyMoraleBefore);
    EXPECT_GT(siege.defenceBefore, 0);
    EXPECT_LT(siege.defenceAfter, siege.defenceBefore);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "");
}

}  // namespace siege_tactics_screen_test
