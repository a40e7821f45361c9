// Uprisings and the local powers at the opening of the tactics phase: the
// persuasion score, the computer's envoy and gifts, the uprising's army, a
// castle given up, the local powers' risings and a pass resumed after a battle.
#include "events/uprisings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "diplomacy/power_armies.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/domestic/effects.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/checked_world_test.h"
#include "tests/driver/world_invariants.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_slots.h"

namespace {

using testing_support::EffectGrants;
using testing_support::HeadlessGame;
using testing_support::SeedNextDraw;
using testing_support::TestWorld;

// 鷺沼 holds 葦原城, ruled by its daimyo; his retainer, of politics 50, stands
// there. The castle's popular support is 100: the uprising asks for 150.
// The player is nobody here, so no scene plays.
class UprisingTest : public testing_support::CheckedWorldTest {
protected:
    // The world is one house with one castle, a daimyo of politics 10, and a retainer of politics
    // 50 to serve as envoy. Reset rebuilds it for every table row.
    void SetUp() override {
        // No drawing is needed, because these tests read only world state.
        HeadlessSetRasterizing(0);
        settings.soundEffectsOff = 1;
        house_ = world_.AddHouse("鷺沼");
        seat_ = world_.AddCastle(house_, scaleLarge, 100, 100, "葦原城");
        head_ = world_.AddPerson(house_, seat_, statusDaimyo, {.politics = 10});
        envoy_ = world_.AddPerson(house_, seat_, statusRetainer, {.superior = head_, .politics = 50});
        Castle& c = castles[seat_];
        // With support 100, the retainer alone scores 50 − (250 − 100) = −100, the first row of
        // the score table.
        c.popularSupport = 100;
        c.publicOrder = 60;
        // Both stocks start empty, so a gift is only possible where a test puts stock in.
        c.gold = 0;
        c.provisions = 0;
        uiState.mainState = GameState::nextTurn;
        // The battle test checks that this selection is restored after the army is raised.
        uiState.selectedCastle = seat_;
        // A fixed seed makes the random draws in the battle and rising tests repeat from run to
        // run.
        KitSrand(7);
    }

    // A fresh world for the next row of a table.
    void Reset() {
        // The world is replaced before SetUp runs again, so SetUp re-adds the house, castle and
        // persons into an empty TestWorld.
        world_ = TestWorld();
        SetUp();
    }

    // The leader StartUprisingBattle puts at the head of the uprising house. It is 0 when the army
    // marches without one.
    int UprisingHead() const { return houses[kUprisingHouse].head; }

    HeadlessGame game_;
    TestWorld world_;
    EffectGrants effects_;
    int house_ = 0, seat_ = 0, head_ = 0, envoy_ = 0;
};

TEST_F(UprisingTest, PersuasionScoreWeighsTheEnvoyHisRankAndTheGifts) {
    struct Row {
        const char* what;
        std::function<void(PersuasionOrder&)> change;
        int expected;
    };
    // Each row changes one thing against the base of −100. Effect 16 or 53 adds 50, and effect 73
    // adds 15. Castle lord adds 15, corps commander 20, daimyo 30. The gift rows fit gold/100 + 5
    // and rice/1000 + 5: 1000 gold gives 15, 99 gold gives 5, and 25000 rice gives 30. Support
    // moves the bar itself: 200 gives 0 and 0 gives −200. The nameless officer's own politics of
    // 70 gives −80.
    const Row rows[] = {
        {"politics 50 against 150", [](PersuasionOrder&) {}, -100},
        {"effect 16", [&](PersuasionOrder&) { effects_.Give(envoy_, 16); }, -50},
        {"effect 73", [&](PersuasionOrder&) { effects_.Give(envoy_, 73); }, -85},
        {"effect 53", [&](PersuasionOrder&) { effects_.Give(envoy_, 53); }, -50},
        {"castle lord", [&](PersuasionOrder&) { persons[envoy_].status = statusCastleLord; }, -85},
        {"corps commander", [&](PersuasionOrder&) { persons[envoy_].status = statusCorpsCommander; }, -80},
        {"daimyo", [&](PersuasionOrder&) { persons[envoy_].status = statusDaimyo; }, -70},
        {"1000 gold", [](PersuasionOrder& o) { o.gold = 1000; }, -85},
        {"99 gold", [](PersuasionOrder& o) { o.gold = 99; }, -95},
        {"10000 rice", [](PersuasionOrder& o) { o.rice = 10000; }, -85},
        {"999 rice", [](PersuasionOrder& o) { o.rice = 999; }, -95},
        {"both gifts", [](PersuasionOrder& o) { o.gold = 2500; o.rice = 25000; }, -100 + 30 + 30},
        {"support 200", [&](PersuasionOrder&) { castles[seat_].popularSupport = 200; }, 0},
        {"support 0", [&](PersuasionOrder&) { castles[seat_].popularSupport = 0; }, -200},
        {"the nameless officer", [](PersuasionOrder& o) { o.envoy = 0; persons[0].politics = 70; }, -80},
    };
    for (const Row& r : rows) {
        Reset();
        // The order is zeroed and given the retainer as envoy. Each row's change runs after Reset,
        // so the row alters the fresh world and not the last row's.
        PersuasionOrder order{};
        order.envoy = envoy_;
        r.change(order);
        EXPECT_EQ(ComputePersuasionScore(order, seat_), r.expected) << r.what;
    }
}

TEST_F(UprisingTest, AScoreOfZeroFailsAndOneSucceeds) {
    for (const int score : {0, 1}) {
        Reset();
        Castle& c = castles[seat_];
        c.gold = 5000;
        c.provisions = 30000;
        // 50 + 1000 gold (15) + 10000 rice (15) against 250 - support.
        c.popularSupport = 170 + score;
        const PersuasionOrder order{envoy_, 0, 1000, 10000, {}};
        ASSERT_EQ(ComputePersuasionScore(order, seat_), score);
        // RunUprisingPersuasion both scores the order and carries out its outcome. The stocks are
        // checked afterwards to see whether the gifts left the castle.
        RunUprisingPersuasion(order, seat_);
        if (score == 0) {
            EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
            EXPECT_EQ(warState.warKind, warUprising);
            EXPECT_EQ(c.gold, 5000) << "a failed envoy's gifts stay home";
        } else {
            EXPECT_EQ(uiState.mainState, GameState::nextTurn);
            // On success both gifts are paid: 5000 − 1000 gold and 30000 − 10000 rice. Order rises
            // from 60 to 90, and support is set to 200.
            EXPECT_EQ(c.gold, 4000);
            EXPECT_EQ(c.provisions, 20000);
            EXPECT_EQ(c.publicOrder, 90);
            EXPECT_EQ(c.popularSupport, 200);
            EXPECT_GT(persons[envoy_].merit, 0);
        }
        // Learning is accepted as either gained politics experience or a changed politics value.
        const bool learned = persons[envoy_].abilityExp[abilityPolitics] != 0 || persons[envoy_].politics != 50;
        EXPECT_TRUE(learned) << "the envoy learns either way; score " << score;
    }
}

TEST_F(UprisingTest, TheComputerRaisesRiceThenGoldNeverBeyondItsStock) {
    struct Case {
        const char* what;
        int support;
        int rice, gold;            // the castle's stocks
        int riceGiven, goldGiven;  // -1: nothing sent, the uprising marches
    };
    // The computer sends rice in steps of 10000 up to ten steps, then gold in steps of 1000 up to
    // ten steps, and stops once the score reaches 1. With support 100 the envoy must make up 101
    // points. Ten rice steps give 105, but at support 90, with 111 needed, they fall short. 10000
    // rice and 6000 gold give only 15 + 65 = 80.
    const Case cases[] = {
        // 20000 rice (25) leaves 75 to make up: 8000 gold (85) does it.
        {"25000 rice gives 20000", 100, 25000, 50000, 20000, 8000},
        {"under 10000 rice gives none", 100, 9999, 50000, 0, 10000},
        {"ten rice steps suffice", 100, 1000000, 0, 100000, 0},
        {"ten rice steps and no more", 90, 1000000, 0, -1, -1},
        {"ten gold steps and no more", 90, 0, 1000000, -1, -1},
        {"too little of both", 100, 15000, 6000, -1, -1},
    };
    for (const Case& k : cases) {
        Reset();
        Castle& c = castles[seat_];
        c.popularSupport = k.support;
        c.provisions = k.rice;
        c.gold = k.gold;
        // A result of 0 means no envoy was sent and the stocks must be untouched. In that case the
        // uprising marches.
        const int sent = DecideComputerPersuasion(seat_);
        if (k.riceGiven < 0) {
            EXPECT_EQ(sent, 0) << k.what;
            EXPECT_EQ(c.provisions, k.rice) << k.what;
            EXPECT_EQ(c.gold, k.gold) << k.what;
            continue;
        }
        EXPECT_EQ(sent, 1) << k.what;
        EXPECT_EQ(k.rice - c.provisions, k.riceGiven) << k.what;
        EXPECT_EQ(k.gold - c.gold, k.goldGiven) << k.what;
    }
}

// Two candidates stand at the seat. The one with politics 40 and effect 16 counts 90, and the base
// retainer counts 50. Against a bar of 250 − 170 = 80, only the first reaches a score of 1, and
// there is no stock for gifts. The two persons with politics 200 must not be candidates at all:
// one stands at another castle, the other is dead.
TEST_F(UprisingTest, TheComputerSendsItsMostPersuasiveCandidate) {
    partialWorld_ = true;  // the test kills persons by hand
    const int eloquent = world_.AddPerson(house_, seat_, statusRetainer, {.superior = head_, .politics = 40});
    effects_.Give(eloquent, 16);
    const int elsewhere = world_.AddPerson(house_, world_.AddCastle(house_), statusRetainer,
                                           {.superior = head_, .politics = 200});
    const int wounded = world_.AddPerson(house_, seat_, statusRetainer, {.superior = head_, .politics = 200});
    persons[wounded].injury = injuryDead;
    // A candidate must stand at the castle and be alive. Politics alone does not make someone a
    // candidate.
    EXPECT_EQ(IsUprisingEnvoyCandidate(elsewhere, seat_), 0);
    EXPECT_EQ(IsUprisingEnvoyCandidate(wounded, seat_), 0);
    EXPECT_EQ(IsUprisingEnvoyCandidate(envoy_, seat_), 1);
    castles[seat_].popularSupport = 170;  // 90 of politics and effects: just enough
    ASSERT_EQ(DecideComputerPersuasion(seat_), 1);
    // Merit goes to the one sent, which shows who was chosen.
    EXPECT_GT(persons[eloquent].merit, 0);
    EXPECT_EQ(persons[envoy_].merit, 0);
}

TEST_F(UprisingTest, TheUprisingsArmyMarchesUnderATemporaryLeaderOfHouse350) {
    partialWorld_ = true;  // the test builds its houses' posts by hand
    const struct {
        // Each case pairs the castle's troop quality with the training every uprising row must
        // carry: normal 70, weak 50, strong 100.
        int quality, training;
    } cases[] = {{qualityNormal, 70}, {qualityWeak, 50}, {qualityStrong, 100}};
    for (const auto& k : cases) {
        Reset();
        castles[seat_].troopQuality = k.quality;
        // Castle 0 is given a value the army-raising must leave alone, to show its record is not
        // written.
        castles[0].gold = 123;
        ASSERT_EQ(StartUprisingBattle(seat_), 1);
        const int leader = UprisingHead();
        ASSERT_GE(leader, kFirstTemporaryPerson);
        ASSERT_LE(leader, kLastTemporaryPerson);
        EXPECT_STREQ(houseNames[kUprisingHouse], kUprisingHouseName);
        EXPECT_EQ(persons[leader].house, kUprisingHouse);
        EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
        EXPECT_EQ(warState.warKind, warUprising);
        EXPECT_EQ(warState.battleCastle, seat_);
        EXPECT_EQ(uiState.selectedCastle, seat_) << "the selected castle comes back";
        EXPECT_EQ(castles[0].gold, 123) << "castle 0's record is never written";
        int rows = 0, leaderRows = 0;
        // Every slot of every unit is scanned. Only slots with the uprising house and soldiers
        // count.
        for (int u = 1; u <= kLastBattleUnit; ++u) {
            for (int s = 0; s < kUnitOfficers; ++s) {
                const OfficerSlot& slot = battleUnits[u].slot[s];
                if (slot.house != kUprisingHouse || slot.soldiers <= 0) continue;
                ++rows;
                EXPECT_EQ(slot.training, k.training);
                if (slot.officer == leader) {
                    ++leaderRows;
                    EXPECT_GE(slot.soldiers, 800);
                    EXPECT_LE(slot.soldiers, 1000);
                } else {
                    EXPECT_EQ(slot.officer, 0);
                    EXPECT_GE(slot.soldiers, 500);
                    EXPECT_LE(slot.soldiers, 800);
                }
            }
        }
        // The army has 25 rows. Exactly one is the leader's, with 800 to 1000 soldiers. The rest
        // have no officer and 500 to 800 soldiers each.
        EXPECT_EQ(rows, 25);
        EXPECT_EQ(leaderRows, 1);
    }
}

TEST_F(UprisingTest, WithoutATemporarySlotTheUprisingMarchesLeaderless) {
    partialWorld_ = true;  // the test leaves a person standing nowhere
    // Every temporary person slot is filled with an active person, so none is free for the
    // uprising's leader.
    for (int p = kFirstTemporaryPerson; p <= kLastTemporaryPerson; ++p) {
        persons[p].birthYear = 1500;
        persons[p].state = personActive;
    }
    StartUprisingBattle(seat_);
    EXPECT_EQ(UprisingHead(), 0);
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack);
    // Without a leader, slot 0 of the attacker's commander unit has no officer.
    EXPECT_EQ(battleUnits[warState.attackerCommanderUnit].slot[0].officer, 0);
}

TEST_F(UprisingTest, AbandoningCostsFiftyFameAndGoesStraightToTheOutcome) {
    partialWorld_ = true;  // the test builds its houses' posts by hand
    // Fame 1000 drops to 950. Fame 30 drops to 0, not −20, so the loss stops at zero.
    for (const auto& k : {std::pair{1000, 950}, std::pair{30, 0}}) {
        Reset();
        houses[house_].fame = k.first;
        ASSERT_EQ(AbandonCastleToUprising(seat_), 1);
        EXPECT_EQ(houses[house_].fame, k.second);
        EXPECT_EQ(uiState.mainState, GameState::warOutcome);
        EXPECT_EQ(warState.result, resultAttackerWon);
        EXPECT_EQ(warState.fieldBattle, 1);
        EXPECT_EQ(warState.warKind, warUprising);
    }
}

// An uprising at 鷺沼's 柴崎城, held by a castle lord of politics 10 whose
// man of politics 120 is the one to talk it down, played once by the
// computer in every part and once with the player in each part but the
// lord's (whom the question is for): the computer settles it the same way,
// the player's person, his house and his castles end as the computer's
// would, and the player plays the same person after. With 200 support the
// man talks the uprising down; with 100 it comes to a battle.
TEST_F(UprisingTest, ThePlayerBesideTheLordsPlaceLeavesTheUprisingToTheComputerAsItWould) {
    // The uprising is raised at a second castle whose lord is too weak to talk it down. The lord's
    // man, with politics 120, is the candidate. For the part called nobody, players[] holds 0,
    // which is the value SetPlayer gets.
    partialWorld_ = true;  // the last row leaves the uprising's army launched, its battle to come
    enum Part { nobody, daimyo, envoy, retainerAtTheSeat };
    const char* const names[] = {"nobody", "the daimyo", "the lord's man sent as envoy", "a retainer at the seat"};
    for (int support : {200, 100}) {
        SCOPED_TRACE(testing::Message() << "support " << support);
        std::vector<std::string> computer;
        int32_t merit = 0, order = 0, state = 0;
        for (int part = nobody; part <= retainerAtTheSeat; ++part) {
            SCOPED_TRACE(names[part]);
            Reset();
            const int fort = world_.AddCastle(house_, scaleSmall, 140, 100, "柴崎城");
            const int lord = world_.AddPerson(house_, fort, statusCastleLord, {.superior = head_, .politics = 10});
            const int man = world_.AddPerson(house_, fort, statusRetainer, {.superior = lord, .politics = 120});
            castles[fort].popularSupport = support;
            castles[fort].unrestPending = 1;
            const int players[] = {0, head_, man, envoy_};
            world_.SetPlayer(players[part]);

            // Return is held down during the call, so any message the player's part brings up
            // passes without a script. It is then released, so it does not leak into the next row.
            HeadlessSetKey(testing_support::kReturnScan, 1);
            HandleCastleUprising(fort);
            HeadlessSetKey(testing_support::kReturnScan, 0);

            EXPECT_EQ(castles[fort].unrestPending, 0);
            EXPECT_EQ(gameHeader.playerPerson, players[part]);
            if (part == nobody) {
                // Nobody comes first in the loop, so the computer's standing, merit, order and
                // state are recorded before any row compares against them.
                computer = testing_support::DescribeStanding();
                merit = persons[man].merit;
                order = castles[fort].publicOrder;
                state = uiState.mainState;
                EXPECT_EQ(state, support == 200 ? GameState::nextTurn : GameState::enemyAttack);
                continue;
            }
            EXPECT_EQ(uiState.mainState, state);
            EXPECT_EQ(persons[man].merit, merit);
            EXPECT_EQ(castles[fort].publicOrder, order);
            // An empty string means every line of standing matched the computer's run.
            EXPECT_EQ(testing_support::StandingDifferences("with the computer", computer, "with the player",
                                                           testing_support::DescribeStanding()),
                      "");
        }
    }
}

// Power 4 is made a monks' power of scale 5 with 8000 troops, placed at the seat. The chance and
// waiting tests use it.
class PowerRisingTest : public UprisingTest {
protected:
    void SetUp() override {
        UprisingTest::SetUp();
        LocalPower& p = localPowers[power_];
        p.kind = powerMonks;
        p.scale = 5;
        p.location = seat_;
        p.troops = 8000;
        std::strcpy(powerNames[power_], "白蓮衆");
    }
    const int power_ = 4;
};

// The boundary rows: with friendship 0 it rises on a draw of 500 but not 501, and with friendship
// 49 on 10 but not 11. With friendship 50, even a draw of 0 does not rise, and with 7499 troops it
// does not rise either.
TEST_F(PowerRisingTest, APowerRisesByChanceTheLowerItsGoodwill) {
    const struct {
        int friendship, draw, troops;
        bool rises;
    } cases[] = {{0, 500, 8000, true},  {0, 501, 8000, false}, {49, 10, 8000, true},
                 {49, 11, 8000, false}, {50, 0, 8000, false},  {0, 0, 7499, false}};
    for (const auto& k : cases) {
        Reset();
        localPowers[power_].troops = k.troops;
        powerRelations[house_][power_].friendship = k.friendship;
        // The next draw out of 1000 is fixed to the row's value, so the rising is decided by the
        // row alone.
        SeedNextDraw(1000, k.draw);
        TryLocalPowerAttack(power_);
        const bool rose = uiState.mainState == GameState::enemyAttack;
        EXPECT_EQ(rose, k.rises) << "friendship " << k.friendship << ", draw " << k.draw;
        // actedThisMonth is raised only when the power rises. This is what makes the next test's
        // power wait.
        EXPECT_EQ(localPowers[power_].actedThisMonth, k.rises ? 1 : 0);
    }
}

// The power has friendship 0 and a draw of 0, which would rise, but it already acted this month.
// mainState stays at nextTurn.
TEST_F(PowerRisingTest, APowerThatRoseThisMonthWaits) {
    powerRelations[house_][power_].friendship = 0;
    localPowers[power_].actedThisMonth = 1;
    SeedNextDraw(1000, 0);
    TryLocalPowerAttack(power_);
    EXPECT_EQ(uiState.mainState, GameState::nextTurn);
}

// The battle the pass started is over: what the war's outcome leaves behind.
void EndBattle() {
    // Every battle unit, unit 0 included, is zeroed before the temporary persons and the uprising
    // house record are cleared. The war state is then emptied and play returns to nextTurn, as a
    // finished battle leaves things.
    for (int u = 0; u <= kLastBattleUnit; ++u) std::memset(&battleUnits[u], 0, sizeof battleUnits[u]);
    DissolvePowerArmies();
    ClearTemporaryPersons();
    ClearHouseRecord(kUprisingHouse);
    std::memset(&warState, 0, sizeof warState);
    uiState.mainState = GameState::nextTurn;
}

// 葦原城 is flagged and its house cannot pay the uprising off; the pirates
// 黒潮衆 (power 2) raid the linked 浜城; 白蓮衆 (power 4) are hired against 浜城.
TEST_F(PowerRisingTest, AResumedPassActsOnNothingTwiceButThePiratesRaidAgain) {
    const int rival = world_.AddHouse("磯辺");
    const int shore = world_.AddCastle(rival, scaleMedium, 140, 100, "浜城");
    const int rivalHead = world_.AddPerson(rival, shore, statusDaimyo);
    world_.Link(seat_, shore);
    // An ownerless castle is flagged as well. It must keep its flag through all three passes.
    const int unowned = world_.AddCastle(0, scaleSmall, 300, 300, "荒野城");
    castles[unowned].unrestPending = 1;
    castles[seat_].unrestPending = 1;
    // The stocks at 浜城 give the pirates' raid something to take, so a raid shows up as a fall in
    // its troops.
    castles[shore].provisions = 50000;
    castles[shore].horses = 500;
    castles[shore].guns = 500;
    castles[shore].troops = 2000;
    const int pirates = 2;
    localPowers[pirates].kind = powerPirates;
    localPowers[pirates].scale = 10;
    localPowers[pirates].location = shore;
    localPowers[pirates].troops = 9000;
    std::strcpy(powerNames[pirates], "黒潮衆");
    // With friendship 100, the monks do not rise by chance. The only attack they can make is the
    // hired one below.
    powerRelations[house_][power_].friendship = 100;
    LocalPower& monks = localPowers[power_];
    monks.orderTarget = shore;
    monks.orderKind = powerOrderAttack;
    monks.orderClient = head_;

    // The first pass stops at the uprising at 葦原城, the first thing to act, and clears its flag.
    ProcessUprisingsAndLocalPowers();
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack) << "the uprising marches first";
    EXPECT_EQ(warState.battleCastle, seat_);
    EXPECT_EQ(castles[seat_].unrestPending, 0);
    EndBattle();

    const int shoreTroops = castles[shore].troops;
    // The second pass skips the settled uprising. The pirates raid 浜城 first, then it stops at the
    // monks' hired attack.
    ProcessUprisingsAndLocalPowers();
    EXPECT_EQ(uiState.mainState, GameState::enemyAttack) << "then the hired monks";
    EXPECT_EQ(warState.battleCastle, shore);
    EXPECT_LT(castles[shore].troops, shoreTroops) << "the pirates raided before them";
    EndBattle();
    monks.orderTarget = 0;  // the war's outcome ends a hired attack

    // The uprising and the monks do not act twice; the pirates' raid is no
    // rising and comes again in the resumed pass.
    const int shoreTroopsBefore = castles[shore].troops;
    // The monks' whole record is copied, so the third pass can be shown to leave every field of it
    // unchanged.
    const LocalPower monksBefore = monks;
    ProcessUprisingsAndLocalPowers();
    EXPECT_EQ(uiState.mainState, GameState::nextTurn);
    EXPECT_EQ(castles[seat_].unrestPending, 0);
    EXPECT_EQ(std::memcmp(&monksBefore, &monks, sizeof monksBefore), 0) << "the monks do not march twice";
    EXPECT_LT(castles[shore].troops, shoreTroopsBefore) << "the pirates raid again";
    // A castle with no owner is left flagged through every pass.
    EXPECT_EQ(castles[unowned].unrestPending, 1) << "a castle without owner keeps its flag";
    (void)rivalHead;
}

}  // namespace
