// The player's windows in a personal fight on the sample world, over the
// strategy map: attack straight at a lone opponent, the paged arts list with
// an art too dear greyed, an item's art that costs nothing, defending at the
// spirit cap, a right click that passes nothing, and the status windows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/personal_combat.h"
#include "kit/headless.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"

namespace personal_combat_screen_test {

using testing_support::DrawnAt;
using testing_support::HeadlessGame;
using testing_support::LoadSampleScenario;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;

// Ids at the end of the tables, which the sample world leaves free.
const int kDearArt = kSkillSlots - 2;
const int kCheapArt = kSkillSlots - 3;
const int kArtEffect = kEffectSlots - 2;
const int kCalmEffect = 167;
const int kCharm = kItemSlots - 2;
const int kCalmStone = kItemSlots - 3;

bool ActionQueuedBy(int actor, int kind) {
    for (const SceneObject& o : sceneObjects) {
        if (o.kind == kind && o.owner == actor && o.layer == layerControl) return true;
    }
    return false;
}

int ColourOf(const char* text) {
    const DrawnText* t = HeadlessFindText(text);
    return t != nullptr ? t->colour : -1;
}

class PersonalCombatWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(LoadSampleScenario(1), 0) << "the sample world is not built";
        savedSkills_[0] = skillDefs[kDearArt];
        savedSkills_[1] = skillDefs[kCheapArt];
        savedEffect_ = effectDefs[kArtEffect];
        savedItems_[0] = itemDefs[kCharm];
        savedItems_[1] = itemDefs[kCalmStone];
        Art(kDearArt, "霞崩し", 200);
        Art(kCheapArt, "小波返し", 0);
        effectDefs[kArtEffect] = EffectDef{};
        effectDefs[kArtEffect].category = categorySecretArt;
        effectDefs[kArtEffect].power = 10;
        effectDefs[kArtEffect].animKind = effectArtStrike;
        itemDefs[kCharm] = ItemDef{};
        itemDefs[kCharm].secretArt = kDearArt;
        itemDefs[kCharm].artFree = 2;
        std::strcpy(itemNames[kCharm], "霞の護符");
        itemDefs[kCalmStone] = ItemDef{};
        itemDefs[kCalmStone].effect = kCalmEffect;
        player_ = FindFighter(1);
        opponent_ = FindFighter(player_ + 1);
        ASSERT_GT(opponent_, 0);
        // The player is far the quicker, so his window opens first.
        Fit(player_, 90);
        Fit(opponent_, 10);
        ClearEngagementRecords();
        ClearSceneObjects();
        combatants[1].person = player_;
        combatants[6].person = opponent_;
        engagementContext.background = 1;
        engagementContext.noConsequences = 1;
        engagementContext.noHelper = 1;
        engagementContext.keepMusic = 1;
    }
    void TearDown() override {
        skillDefs[kDearArt] = savedSkills_[0];
        skillDefs[kCheapArt] = savedSkills_[1];
        effectDefs[kArtEffect] = savedEffect_;
        itemDefs[kCharm] = savedItems_[0];
        itemDefs[kCalmStone] = savedItems_[1];
        ClearEngagementRecords();
        ClearSceneObjects();
    }
    static void Art(int skill, const char* name, int cost) {
        skillDefs[skill] = SkillDef{};
        skillDefs[skill].effect1 = kArtEffect;
        skillDefs[skill].category = categorySecretArt;
        skillDefs[skill].cost = cost;
        std::strcpy(skillNames[skill], name);
    }
    // The first sample person from id on who can fight.
    static int FindFighter(int from) {
        for (int p = from; p < kPersonSlots; ++p) {
            if (persons[p].stamina > 0 && fullNames[p][0] != '\0') return p;
        }
        return 0;
    }
    // Spirit starts at a seventh of the stamina: 100 here.
    static void Fit(int p, int martialArts) {
        persons[p].martialArts = martialArts;
        persons[p].stamina = 700;
        persons[p].eliteFighter = 0;
        std::memset(&personSkills[p], 0, sizeof personSkills[p]);
        std::memset(&personItems[p], 0, sizeof personItems[p]);
    }
    void Fight(ScreenScript& script) {
        RunUnderScript(script, [] { RunPersonalCombat(); });
        uiState.quitFlag = 0;
    }

    HeadlessGame game_;
    SkillDef savedSkills_[2]{};
    EffectDef savedEffect_{};
    ItemDef savedItems_[2]{};
    int player_ = 0, opponent_ = 0;
};

TEST_F(PersonalCombatWindowsTest, AttackingALoneOpponentNeedsNoTargetWindow) {
    ScreenScript script;
    script.WaitText("攻撃").Click("攻撃").Frames(3).Do([] {
        EXPECT_EQ(combatants[1].target, 6);
        EXPECT_TRUE(ActionQueuedBy(1, effectPersonalAttack));
    });
    script.CloseWindow();
    Fight(script);
}

TEST_F(PersonalCombatWindowsTest, WithTwoOpponentsTheTargetWindowNamesThemAndARightClickBacksOut) {
    const int second = FindFighter(opponent_ + 1);
    ASSERT_GT(second, 0);
    Fit(second, 10);
    combatants[7].person = second;
    ScreenScript script;
    // The second row of the target window (460, 230) names the fighter in slot 7.
    script.WaitText("攻撃").Click("攻撃").Frames(5).ClickAt(470, 300, 1).WaitText("攻撃").Frames(5).Do([] {
        EXPECT_FALSE(ActionQueuedBy(1, effectPersonalAttack)) << "backing out chose nothing";
    });
    script.Click("攻撃").Frames(5).ClickAt(480, 237).Frames(3).Do([] {
        EXPECT_EQ(combatants[1].target, 7);
        EXPECT_TRUE(ActionQueuedBy(1, effectPersonalAttack));
    });
    script.CloseWindow();
    Fight(script);
}

TEST_F(PersonalCombatWindowsTest, TheArtsListGreysAnArtTooDearAndPagesRoundToTheEmptyLastPage) {
    personSkills[player_].secretArt[0] = kDearArt;
    personSkills[player_].secretArt[1] = kCheapArt;
    ScreenScript script;
    script.WaitText("秘技").Click("秘技").WaitText("霞崩し").Do([] {
        EXPECT_NE(ColourOf("霞崩し"), ColourOf("小波返し")) << "the dear art is grey";
        EXPECT_NE(ColourOf("霞崩し"), -1);
    });
    // A grey art cannot be chosen.
    script.Frames(5).Click("霞崩し").Frames(3).Do([] {
        EXPECT_FALSE(ActionQueuedBy(1, effectArtStrike));
        EXPECT_NE(HeadlessFindText("消費"), nullptr);
        EXPECT_EQ(combatants[1].spirit >= 100, true);
    });
    script.Click("前項").Frames(3).Do([] {
        EXPECT_EQ(HeadlessFindText("霞崩し"), nullptr) << "the last page is empty";
        EXPECT_EQ(HeadlessFindText("小波返し"), nullptr);
    });
    script.Click("次項").WaitText("霞崩し");
    // Backing out leads to the command window again.
    script.ClickAt(600, 20, 1).WaitText("攻撃").CloseWindow();
    Fight(script);
}

TEST_F(PersonalCombatWindowsTest, AnItemsArtCostsNoSpiritEvenWhenTheArtIsTooDear) {
    personItems[player_].held[2] = kCharm;
    int spirit = 0;
    ScreenScript script;
    script.WaitText("物品").Click("物品").WaitText("霞の護符").Frames(5).Do([&spirit] { spirit = combatants[1].spirit; });
    script.Click("霞の護符").Frames(3).Do([&spirit, this] {
        EXPECT_LT(spirit, 200);
        EXPECT_TRUE(ActionQueuedBy(1, effectArtStrike));
        EXPECT_EQ(combatants[1].spirit, spirit) << "the free flag spared the whole cost";
        EXPECT_EQ(personItems[player_].held[2], kCharm) << "not used up";
    });
    script.CloseWindow();
    Fight(script);
}

// The y of every text drawn at x in the last frame that reads text.
std::string RowsAt(int x, const char* text) {
    std::string rows;
    for (int i = 0; i < HeadlessTextCount(); ++i) {
        const DrawnText* t = HeadlessText(i);
        if (t->x == x && std::strcmp(t->text, text) == 0) rows += std::to_string(t->y) + " ";
    }
    return rows;
}

// All five carried slots have their row: an empty one is greyed under the
// name of "no item", and an item without an art, like an empty slot, shows
// the name of the plain effect beside it.
TEST_F(PersonalCombatWindowsTest, TheItemWindowDrawsEveryCarriedSlotEmptyOnesGreyed) {
    personItems[player_].held[0] = kCalmStone;
    personItems[player_].held[2] = kCharm;
    ScreenScript script;
    script.WaitText("物品").Click("物品").WaitText("霞の護符").Frames(2).Do([] {
        EXPECT_EQ(RowsAt(300, itemNames[0]), "180 220 240 ");
        EXPECT_EQ(RowsAt(420, effectNames[0]), "160 180 220 240 ");
        const DrawnText* empty = DrawnAt(300, 180);
        ASSERT_NE(empty, nullptr);
        EXPECT_NE(empty->colour, ColourOf("霞の護符")) << "an empty slot is greyed";
    });
    script.CloseWindow();
    Fight(script);
}

// The target window has a row for each of the four places of the aimed
// side; an empty place reads as the nameless person's dashes, greyed.
TEST_F(PersonalCombatWindowsTest, TheTargetWindowKeepsARowForEveryPlace) {
    const int second = FindFighter(opponent_ + 1);
    ASSERT_GT(second, 0);
    Fit(second, 10);
    combatants[7].person = second;
    ScreenScript script;
    script.WaitText("攻撃").Click("攻撃").Frames(5).Do([this, second] {
        EXPECT_EQ(RowsAt(460, fullNames[opponent_]), "200 ");
        EXPECT_EQ(RowsAt(460, fullNames[second]), "230 ");
        EXPECT_EQ(RowsAt(460, fullNames[0]), "260 290 ");
        const DrawnText* empty = DrawnAt(460, 260);
        ASSERT_NE(empty, nullptr);
        EXPECT_NE(empty->colour, ColourOf(fullNames[second])) << "an empty place is greyed";
    });
    script.CloseWindow();
    Fight(script);
}

TEST_F(PersonalCombatWindowsTest, DefendingAt245SpiritWithTheCalmEffectStopsAt250) {
    personItems[player_].held[0] = kCalmStone;
    ScreenScript script;
    script.WaitText("防御").Do([] { combatants[1].spirit = 245; });
    script.Click("防御").Frames(3).Do([] {
        EXPECT_EQ(combatants[1].spirit, 250);
        EXPECT_EQ(combatants[1].order, 2);
        EXPECT_FALSE(ActionQueuedBy(1, effectPersonalAttack));
    });
    script.CloseWindow();
    Fight(script);
}

TEST_F(PersonalCombatWindowsTest, ARightClickNeverPassesTheTurn) {
    ScreenScript script;
    script.WaitText("攻撃").Do([] { combatants[1].order = 1; });
    script.ClickAt(470, 230, 1).Frames(5).Do([] {
        EXPECT_NE(HeadlessFindText("攻撃"), nullptr) << "the command window stays";
        EXPECT_EQ(combatants[1].order, 1);
        EXPECT_FALSE(ActionQueuedBy(1, effectPersonalAttack));
    });
    script.CloseWindow();
    Fight(script);
}

TEST_F(PersonalCombatWindowsTest, TheStatusWindowsShowHitPointsSpiritAndMartialArts) {
    ScreenScript script;
    script.WaitText("攻撃").Do([] {
        for (const char* heading : {"体力", "気力", "武芸"}) {
            EXPECT_NE(HeadlessFindText(heading), nullptr) << testing_support::ToUtf8(heading);
        }
    });
    script.CloseWindow();
    Fight(script);
}

}  // namespace personal_combat_screen_test
