// A patrol's gains in public order and support, what beating or leaving the
// bandits makes of them, and who pays and earns for a patrol.
#include <gtest/gtest.h>

#include "domestic/patrol.h"
#include "kit/headless.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/domestic/effects.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/person.h"

namespace {

using testing_support::EffectGrants;
using testing_support::HeadlessGame;
using testing_support::kReturnScan;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::SeedNextDraw;
using testing_support::TestWorld;

// A computer castle lord in his castle with a retainer; the player serves
// another house far away, so nobody here meets bandits or hears of it.
class PatrolTest : public ::testing::Test {
protected:
    void SetUp() override {
        house_ = world_.AddHouse();
        const int other = world_.AddHouse();
        castle_ = world_.AddCastle(house_);
        // The far-off castle at 900,900 holds the player's daimyo, so the player's house is
        // nowhere near this castle's patrols.
        const int away = world_.AddCastle(other, scaleMedium, 900, 900);
        lord_ = world_.AddPerson(house_, castle_, statusCastleLord, {.politics = 70, .martialArts = 90});
        man_ = world_.AddPerson(house_, castle_, statusRetainer,
                                {.superior = lord_, .politics = 70, .martialArts = 90});
        world_.SetPlayer(world_.AddPerson(other, away, statusDaimyo));
        // Both men start with 200 action points, so a patrol's cost shows plainly: 200 falls to
        // 150 in the lord's patrol test.
        for (int p : {lord_, man_}) persons[p].actionPoints = 200;
        castles[castle_].lord = lord_;
        // Order and support both start at 50, so each later figure minus 50 is the gain a patrol
        // brought, for example 59 means a gain of 9.
        castles[castle_].publicOrder = 50;
        castles[castle_].popularSupport = 50;
        // The castle's 3000 gold lets tests tell a castle-paid patrol (3000 to 2000) from one the
        // patroller pays himself (castle stays at 3000).
        castles[castle_].gold = 3000;
        uiState.selectedCastle = castle_;
        // With the lord acting, the castle pays for the patrol; ARetainerPaysHisOwn100 switches
        // the acting person to make the retainer pay.
        uiState.actingPerson = lord_;
    }

    HeadlessGame game_;
    TestWorld world_;
    EffectGrants effects_;
    int house_ = 0, castle_ = 0, lord_ = 0, man_ = 0;
};

TEST_F(PatrolTest, GainsFollowTheAbilitiesTheEffectsAndTheRank) {
    struct Case {
        const char* what;
        int lordScale;
        bool effects;
        int order, support;
    };
    const Case cases[] = {
        {"a castle lord's patroller", 1, false, 9, 10},
        {"a retainer patrolling himself", 0, false, 4, 4},
        {"a lord's patroller with effects 128 and 53", 1, true, 11, 20},
    };
    for (const Case& c : cases) {
        // The effects are granted to the retainer only in the last case, which runs after the
        // other two, so the earlier cases see him without them.
        if (c.effects) {
            effects_.Give(man_, 128);
            effects_.Give(man_, 53);
        }
        // The -1 starting values show whether ComputePatrolGains wrote both outputs.
        int order = -1, support = -1;
        ComputePatrolGains(man_, c.lordScale, &order, &support);
        EXPECT_EQ(order, c.order) << c.what;
        EXPECT_EQ(support, c.support) << c.what;
    }
}

TEST_F(PatrolTest, BeatingTheBanditsRaisesTheGainsAndLeavingThemHalvesThem) {
    struct Case {
        int won;
        int order, support;
    };
    // From gains of 9 and 10, a win gives 13 and 21, and leaving the bandits gives 4 and 5, so the
    // odd 9 halves down to 4.
    for (const Case& c : {Case{1, 13, 21}, Case{0, 4, 5}}) {
        int order = 9, support = 10;
        ApplyBanditOutcome(c.won, &order, &support);
        EXPECT_EQ(order, c.order) << "won " << c.won;
        EXPECT_EQ(support, c.support) << "won " << c.won;
    }
}

// The retainer patrols for the acting lord with rank scale 1, so the gains match the first case of
// the table: 50 plus 9 is 59, and 50 plus 10 is 60.
TEST_F(PatrolTest, TheLordsPatrolCostsTheCastle1000AndPaysThePatroller150) {
    persons[man_].gold = 0;
    PatrolCastle(man_);
    EXPECT_EQ(castles[castle_].gold, 2000);
    EXPECT_EQ(persons[man_].gold, kPatrolWage);
    EXPECT_EQ(castles[castle_].publicOrder, 59);
    EXPECT_EQ(castles[castle_].popularSupport, 60);
    EXPECT_EQ(persons[man_].actionPoints, 150);
    // The acting person stays the lord after the retainer's patrol.
    EXPECT_EQ(uiState.actingPerson, lord_);
}

// The nameless officer is paid the same wage from the castle's purse, and the retainer, who did
// not go, earns nothing.
TEST_F(PatrolTest, TheNamelessOfficerOnPatrolIsPaidLikeAnyPatroller) {
    persons[kNamelessPerson].gold = 0;
    persons[man_].gold = 0;
    PatrolCastle(kNamelessPerson);
    EXPECT_EQ(persons[kNamelessPerson].gold, kPatrolWage);
    EXPECT_EQ(persons[man_].gold, 0);
    EXPECT_EQ(castles[castle_].gold, 2000);
}

// With the retainer himself acting, the gains are the rank-0 values 4 and 4, his gold drops from
// 500 to 400, and the castle's gold is untouched.
TEST_F(PatrolTest, ARetainerPaysHisOwn100) {
    uiState.actingPerson = man_;
    persons[man_].gold = 500;
    PatrolCastle(man_);
    EXPECT_EQ(persons[man_].gold, 400);
    EXPECT_EQ(castles[castle_].gold, 3000);
    EXPECT_EQ(castles[castle_].publicOrder, 54);
    EXPECT_EQ(castles[castle_].popularSupport, 54);
}

// The player is the castle lord.
class PlayerPatrolTest : public PatrolTest {
protected:
    void SetUp() override {
        PatrolTest::SetUp();
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        settings.soundEffectsOff = 1;
        // Making the lord the player turns the patrol into an interactive one with on-screen
        // prompts.
        world_.SetPlayer(lord_);
        uiState.mainState = GameState::strategyTurn;
    }
};

TEST_F(PlayerPatrolTest, LeavingTheBanditsBeHalvesThePatrol) {
    persons[lord_].gold = 0;
    persons[lord_].fame = 100;
    ScreenScript script;
    // The script waits for the first prompt and clicks the second button, the choice that leaves
    // the bandits be.
    script.WaitText("はい", 1000).Click("いいえ");
    SeedNextDraw(1000, 250);
    RunUnderScript(script, [this] { PatrolCastle(lord_); });
    // The lord's patrol gains of 9 and 10 are halved to 4 and 5, giving 54 and 55, while the cost
    // and wage are unchanged.
    EXPECT_EQ(castles[castle_].publicOrder, 54);
    EXPECT_EQ(castles[castle_].popularSupport, 55);
    EXPECT_EQ(castles[castle_].gold, 2000);
    EXPECT_EQ(persons[lord_].gold, kPatrolWage);
    // After the interactive patrol the game is back in the strategy turn.
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
}

TEST_F(PlayerPatrolTest, TheScreenSendsNobodyOnPatrolAtTheCastlesCost) {
    persons[kNamelessPerson].gold = 0;
    // Giving the nameless officer the retainer's abilities, 90 and 70, makes his gains equal the
    // lord's patroller case, 59 and 60.
    persons[kNamelessPerson].martialArts = 90;
    persons[kNamelessPerson].politics = 70;
    ScreenScript script;
    // The script picks the nameless officer, decides, waits for the gain message, and dismisses it
    // with the return key.
    script.WaitText("何某").Click("決定").WaitTextContaining("下の治安と民衆が上昇しました。", 2000).PressKey(kReturnScan);
    // The click at 620,470 leaves the screen so that RunPatrolScreen returns.
    script.WaitText("何某").Frames(2).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunPatrolScreen(); });
    EXPECT_EQ(castles[castle_].gold, 2000);
    EXPECT_EQ(persons[kNamelessPerson].gold, kPatrolWage);
    EXPECT_EQ(castles[castle_].publicOrder, 59);
    EXPECT_EQ(castles[castle_].popularSupport, 60);
}

}  // namespace
