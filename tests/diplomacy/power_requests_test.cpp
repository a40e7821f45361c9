// Requests to local powers without the scenes: the score of every kind and
// what makes it impossible, the kinds each power takes, what a gift buys,
// what a favour costs in contribution, and where the gold goes.
#include <gtest/gtest.h>

#include <cstring>

#include "diplomacy/power_requests.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/scene_beats.h"
#include "tests/driver/scene_log.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/merit.h"
#include "world/person.h"

namespace {

using testing_support::TestWorld;

// 朝霧 asks the pirates of 白浪衆, whose castle it holds, through a
// retainer of politics 60; 夕凪 holds a castle nearby. Both houses have fame
// 1000. The player heads a third house far away.
class PowerRequestTest : public ::testing::Test {
protected:
    // Builds three houses and makes the far house's daimyo the player, so 朝霧's requests are not
    // the player's own. order_ starts as a gift from envoy_ for 朝霧 out of 霞城 with no gold. Its
    // positional fields are envoy, power, gold, request kind and second target, followed later by
    // castle and house, as the literals below also fill them.
    void SetUp() override {
        own_ = world_.AddHouse("朝霧");
        rival_ = world_.AddHouse("夕凪");
        const int far = world_.AddHouse("遠江");
        seat_ = world_.AddCastle(own_, scaleLarge, 0, 0, "霞城");
        port_ = world_.AddCastle(own_, scaleSmall, 100, 0, "浦城");
        rivalSeat_ = world_.AddCastle(rival_, scaleLarge, 150, 0, "雁ヶ城");
        const int farSeat = world_.AddCastle(far, scaleLarge, 2000, 2000);
        head_ = world_.AddPerson(own_, seat_, statusDaimyo);
        envoy_ = world_.AddPerson(own_, seat_, statusRetainer, {.superior = head_, .politics = 60});
        world_.AddPerson(rival_, rivalSeat_, statusDaimyo);
        // TheCourtsPeaceIsNewsToBothHousesItBinds reads this player back through
        // gameHeader.playerPerson after calling SetUp again.
        world_.SetPlayer(world_.AddPerson(far, farSeat, statusDaimyo));
        LocalPower& lp = localPowers[power_];
        lp.kind = powerPirates;
        lp.scale = 2;
        lp.location = port_;
        lp.troops = 8000;
        std::strcpy(powerNames[power_], "白浪衆");
        castles[seat_].gold = 30000;
        persons[head_].actionPoints = 200;
        persons[envoy_].actionPoints = 200;
        uiState.actingPerson = head_;
        uiState.selectedCastle = seat_;
        order_ = PowerRequestOrder{envoy_, power_, 0, powerRequestGift, 0, {0, 0}, seat_, own_, 0};
    }

    // Each call also resets 夕凪's friendship to 0 unless a third value is given. This lets table
    // loops call it once per row without an earlier row leaking in.
    void Relate(int friendship, int contribution, int targetFriendship = 0) {
        powerRelations[own_][power_].friendship = friendship;
        powerRelations[own_][power_].contribution = contribution;
        powerRelations[rival_][power_].friendship = targetFriendship;
    }
    // A court of scale 10, well disposed, asked to bring the rival to terms
    // while the two houses stand at friendship 49.
    void AskTheCourtToMediate() {
        localPowers[power_].kind = powerCourt;
        localPowers[power_].scale = 10;
        Relate(100, 400, 20);
        // The houses' friendship is set in both directions because relations are kept per ordered
        // pair.
        houseRelations[own_][rival_].friendship = houseRelations[rival_][own_].friendship = 49;
        order_.requestKind = powerRequestMediation;
        order_.secondTarget = rival_;
    }
    // Overwrites kind, second target and gold on every call, so one score never inherits them from
    // the last. Envoy, power, castle and house stay as SetUp or the test left them.
    int Score(int kind, int second = 0, int gold = 0) {
        order_.requestKind = kind;
        order_.secondTarget = second;
        order_.gold = gold;
        return ComputePowerRequestScore(order_);
    }

    TestWorld world_;
    PowerRequestOrder order_{};
    // Index 7 is the only local power SetUp fills in; the invalid-order test below uses 8 as one
    // it leaves unset.
    const int power_ = 7;
    int own_ = 0, rival_ = 0, seat_ = 0, port_ = 0, rivalSeat_ = 0, head_ = 0, envoy_ = 0;
};

// Politics 60 and fame 1000 (10) throughout; FT is 夕凪's friendship.
TEST_F(PowerRequestTest, EveryKindScoresAsItsTableSaysAndEachBarMakesItImpossible) {
    // Every row that is barred scores exactly this negated constant rather than merely a low
    // number.
    const int impossible = -kPowerRequestImpossible;
    const struct {
        const char* what;
        int kind, f, c, ft;
        int troops = 8000, pending = 0, ship = 0, score = 0;
    } cases[] = {
        {"a gift to a cold power", powerRequestGift, 40, 0, 0, 8000, 0, 0, 60 + 50 - 2 * 160},
        {"a gift to a friendly power", powerRequestGift, 50, 0, 0, 8000, 0, 0, 9999},
        {"a gift is heard below 30", powerRequestGift, 20, 0, 0, 8000, 0, 0, 60 + 50 - 2 * 180},
        {"propaganda", powerRequestPropaganda, 120, 200, 0, 8000, 0, 0, 110 - 80},
        {"trade", powerRequestTrade, 120, 200, 0, 8000, 0, 0, 110 - 80},
        {"trade with a ship out", powerRequestTrade, 120, 200, 0, 8000, 0, 9, impossible},
        {"trade below 100", powerRequestTrade, 99, 200, 0, 8000, 0, 0, impossible},
        {"attack", powerRequestAttack, 150, 400, 20, 8000, 0, 0, 170 + 10},
        {"attack when F is FT", powerRequestAttack, 120, 400, 120, 8000, 0, 0, impossible},
        {"attack below 100", powerRequestAttack, 99, 400, 20, 8000, 0, 0, impossible},
        {"attack on a house it hates too much", powerRequestAttack, 200, 400, 150, 8000, 0, 0, impossible},
        {"attack with too few troops", powerRequestAttack, 150, 400, 20, 7499, 0, 0, impossible},
        {"attack while an order runs", powerRequestAttack, 150, 400, 20, 8000, 3, 0, impossible},
        {"supplies", powerRequestSupplies, 120, 100, 0, 8000, 0, 0, 130 - 200},
        {"supplies from a rich giver", powerRequestSupplies, 120, 300, 0, 8000, 0, 0, 130},
        {"supplies below 100", powerRequestSupplies, 99, 300, 0, 8000, 0, 0, impossible},
        {"plot needs no troops", powerRequestPlot, 150, 400, 20, 100, 0, 0, 180},
        {"plot while an order runs", powerRequestPlot, 150, 400, 20, 8000, 3, 0, impossible},
        {"plot below 100", powerRequestPlot, 99, 400, 20, 8000, 0, 0, impossible},
        {"defamation below 100", powerRequestDefamation, 60, 200, 10, 8000, 0, 0, 110 - 60},
        {"defamation when F is FT", powerRequestDefamation, 60, 200, 60, 8000, 0, 0, impossible},
        {"defamation of a hated house", powerRequestDefamation, 200, 200, 150, 8000, 0, 0, impossible},
        {"plunder", powerRequestPlunder, 150, 400, 20, 8000, 0, 0, 180},
        {"plunder when F is FT", powerRequestPlunder, 150, 400, 150, 8000, 0, 0, impossible},
        {"plunder while an order runs", powerRequestPlunder, 150, 400, 20, 8000, 3, 0, impossible},
    };
    // Each row sets relations, troops, pending order and ship captain afresh, so no row depends on
    // the one before it.
    for (const auto& c : cases) {
        Relate(c.f, c.c, c.ft);
        localPowers[power_].troops = c.troops;
        localPowers[power_].orderTarget = c.pending;
        localPowers[power_].tradeShipCaptain = c.ship;
        // Defamation names a house as its second target, while attack, plot and plunder name a
        // castle. Kinds that need none get 0. Every score is taken with 1000 gold, and a cold gift
        // works out as 60 + 50 − 320 = −210.
        const int second = c.kind == powerRequestDefamation ? rival_ : rivalSeat_;
        EXPECT_EQ(Score(c.kind, NeedsSecondTarget(c.kind) ? second : 0, 1000), c.score) << c.what;
    }
}

TEST_F(PowerRequestTest, BelowThirtyFriendshipOnlyAGiftIsHeard) {
    // Checks kinds 1 and 3 to 9; kind 2 is offered by no power kind, as the offer test shows.
    // Contribution 1000 and house friendship 200 leave friendship 29 as the only bar, and Score
    // passes no gold.
    for (int kind : {1, 3, 4, 5, 6, 7, 8, 9}) {
        Relate(29, 1000, 0);
        houseRelations[own_][rival_].friendship = 200;
        // Mediation and defamation take a house; the other kinds that need a second target take a
        // castle.
        const int second = kind == powerRequestMediation || kind == powerRequestDefamation ? rival_ : rivalSeat_;
        EXPECT_EQ(Score(kind, NeedsSecondTarget(kind) ? second : 0), 0) << "kind " << kind;
    }
}

// Scale 2: 60 + 50 + F/2 + 80 against (200 − friendship with 夕凪) × 3 − FT/2.
TEST_F(PowerRequestTest, MediationIsImpossibleWithAHouseBoundToUsByAnyTreaty) {
    Relate(100, 0, 20);
    houseRelations[own_][rival_].friendship = houseRelations[rival_][own_].friendship = 150;
    // With no treaty: 60 + 50 + 100/2 + 80 = 240 against (200 − 150) × 3 − 20/2 = 140, a positive
    // 100.
    EXPECT_EQ(Score(powerRequestMediation, rival_), 240 - 140);
    for (int treaty : {treatyAlliance, treatyVassal, treatyLiege}) {
        houseRelations[own_][rival_].treaty = treaty;
        // Mirrors the treaty: a vassal one way is a liege the other way, while an alliance is the
        // same both ways.
        houseRelations[rival_][own_].treaty = treaty == treatyVassal ? treatyLiege : treaty == treatyLiege ? treatyVassal : treaty;
        EXPECT_EQ(Score(powerRequestMediation, rival_), -kPowerRequestImpossible) << "treaty " << treaty;
        EXPECT_EQ(IsMediationTarget(own_, rival_), 0);
    }
    houseRelations[own_][rival_].treaty = houseRelations[rival_][own_].treaty = treatyVassal;
    // order_ still holds mediation with 夕凪 from the last Score call, so this runs the barred
    // mediation for real.
    ExecutePowerRequest(order_);
    EXPECT_EQ(houseRelations[own_][rival_].treaty, treatyVassal) << "a vassal stays a vassal";
}

// A court of scale 10 brings 夕凪 to terms (560 against 151 × 3 − 10): an
// alliance at friendship 50, both ways.
TEST_F(PowerRequestTest, AnAcceptedMediationAlliesTheTwoHouses) {
    AskTheCourtToMediate();
    // The opposing side is (200 − 49) × 3 − 20/2 = 453 − 10 = 443, which leaves 117, a positive
    // score.
    ASSERT_EQ(ComputePowerRequestScore(order_), 560 - 443);
    ExecutePowerRequest(order_);
    for (const HouseRelation& r : {houseRelations[own_][rival_], houseRelations[rival_][own_]}) {
        EXPECT_EQ(r.treaty, treatyAlliance);
        EXPECT_EQ(r.friendship, 50);
    }
    // Contribution falls from the 400 set by AskTheCourtToMediate to 100, so the court charges 300
    // for the peace.
    EXPECT_EQ(powerRelations[own_][power_].contribution, 100);
}

// The court's peace is news to the two houses it binds, whoever of them the
// player is, and to nobody else.
TEST_F(PowerRequestTest, TheCourtsPeaceIsNewsToBothHousesItBinds) {
    // ShowsTextWhile needs the headless game to show the message it watches for.
    testing_support::HeadlessGame game;
    enum Player { ownRetainer, rivalHead, rivalRetainer, farHead };
    const struct {
        Player player;
        bool told;
    } cases[] = {{ownRetainer, true}, {rivalHead, true}, {rivalRetainer, true}, {farHead, false}};
    for (const auto& c : cases) {
        // The world is rebuilt and SetUp rerun for each row, so the alliance made by the last row
        // is gone before the next mediation.
        world_ = TestWorld();
        SetUp();
        const int farHeadId = gameHeader.playerPerson;
        const int rivalHeadId = houses[rival_].head;
        // Retainers are added fresh each row, one under 朝霧 at 浦城 and one under 夕凪's head at 雁ヶ城.
        const int player = c.player == ownRetainer ? world_.AddPerson(own_, port_, statusRetainer, {.superior = head_})
                           : c.player == rivalHead ? rivalHeadId
                           : c.player == rivalRetainer
                               ? world_.AddPerson(rival_, rivalSeat_, statusRetainer, {.superior = rivalHeadId})
                               : farHeadId;
        world_.SetPlayer(player);
        AskTheCourtToMediate();
        // Only reports whether the text appears while the order runs; the alliance is expected in
        // every row, told or not.
        const bool told = testing_support::ShowsTextWhile("と和睦しました。", [this] { ExecutePowerRequest(order_); });
        EXPECT_EQ(told, c.told) << c.player;
        EXPECT_EQ(houseRelations[own_][rival_].treaty, treatyAlliance) << c.player;
    }
}

// A gift costs the envoy 50 action points. At 100 he keeps 50 and stays on the order; at 99 he
// keeps 49 and order_.envoy is cleared to 0.
TEST_F(PowerRequestTest, AnEnvoyLeftWithFewerThanFiftyActionPointsLeavesTheOrder) {
    const struct {
        int before;
        int envoyAfter;
    } cases[] = {{100, envoy_}, {99, 0}};
    for (const auto& c : cases) {
        Relate(60, 0);
        persons[envoy_].actionPoints = c.before;
        // Restored each row because the previous row may have cleared it.
        order_.envoy = envoy_;
        order_.gold = 1000;
        ExecutePowerRequest(order_);
        EXPECT_EQ(order_.envoy, c.envoyAfter) << c.before;
    }
}

TEST_F(PowerRequestTest, EachKindOfPowerTakesItsOwnRequestsInOrder) {
    const struct {
        int powerKind;
        int count;
        int32_t kinds[5];
    } cases[] = {
        {powerNone, 0, {}},
        {powerCourt, 3, {0, 1, 3}},
        {powerLocalSamurai, 3, {0, 5, 6}},
        {powerNinja, 4, {0, 3, 7, 8}},
        {powerPirates, 4, {0, 4, 5, 9}},
        {powerMerchants, 4, {0, 3, 6, 8}},
        {powerMonks, 5, {0, 3, 5, 6, 8}},
        {7, 0, {}},
    };
    for (const auto& c : cases) {
        // Filled with −1 so that a slot ListOfferedRequests leaves unwritten cannot match an
        // expected 0.
        int32_t kinds[5] = {-1, -1, -1, -1, -1};
        ASSERT_EQ(ListOfferedRequests(c.powerKind, kinds), c.count) << "power kind " << c.powerKind;
        for (int i = 0; i < c.count; i++) EXPECT_EQ(kinds[i], c.kinds[i]) << "power kind " << c.powerKind;
        // Kind 2 is offered by every row's power kind, including powerNone and the out-of-range
        // kind 7, never.
        EXPECT_EQ(IsRequestOffered(c.powerKind, 2), 0);
    }
}

// (18 + 40) × 30 / 100 = 17 contribution, 12 + 2 = 14 friendship, merit level 1.
TEST_F(PowerRequestTest, AWorkedGiftBuysContributionAndFriendshipAndPaysTheGoldOver) {
    Relate(80, 0);
    const int twin = world_.AddPerson(own_, seat_, statusRetainer, {.superior = head_, .politics = 60});
    // The twin receives merit level 1 directly, so matching his merit shows the envoy's gift
    // earned that level. His gold is the baseline for the fee.
    AwardMeritAndFame(twin, 1, -1, 0);
    order_.gold = 1000;
    ExecutePowerRequest(order_);
    EXPECT_EQ(powerRelations[own_][power_].contribution, 17);
    // 80 + 14 = 94, using the 12 + 2 friendship from the comment above.
    EXPECT_EQ(powerRelations[own_][power_].friendship, 94);
    EXPECT_EQ(persons[envoy_].merit, persons[twin].merit);
    EXPECT_EQ(castles[seat_].gold, 29000);
    EXPECT_EQ(localPowers[power_].funds, 1000);
    EXPECT_EQ(persons[envoy_].gold - persons[twin].gold, 250) << "the envoy's fee";
    // The envoy spends 50 and the lord who sends him 10.
    EXPECT_EQ(persons[envoy_].actionPoints, 150);
    EXPECT_EQ(persons[head_].actionPoints, 190);
}

TEST_F(PowerRequestTest, AGiftIsCutToTheCastlesGoldAndTheNamelessEnvoyEarnsNothing) {
    Relate(60, 0);
    castles[seat_].gold = 700;
    order_.envoy = 0;
    order_.gold = 1000;
    // Person 0 is the nameless envoy; its record is copied so the test can show it gains neither
    // gold nor merit.
    const Person before = persons[0];
    ExecutePowerRequest(order_);
    EXPECT_EQ(castles[seat_].gold, 0);
    EXPECT_EQ(localPowers[power_].funds, 700) << "what left the castle arrives, no more";
    EXPECT_EQ(persons[0].gold, before.gold);
    EXPECT_EQ(persons[0].merit, before.merit);
    // With no named envoy the lord pays 20, against 10 when a retainer goes.
    EXPECT_EQ(persons[head_].actionPoints, 180) << "he pays for the nameless envoy";
}

// A propaganda request (charge 100) to a power friendly enough to accept.
TEST_F(PowerRequestTest, AContributionShortfallCostsHalfOfItInFriendshipAtMostFifty) {
    const struct {
        int contribution, friendshipAfter, contributionAfter;
    } cases[] = {{40, 150 - 30, 0}, {0, 150 - 50, 0}, {300, 150, 200}};
    for (const auto& c : cases) {
        Relate(150, c.contribution);
        order_.requestKind = powerRequestPropaganda;
        ExecutePowerRequest(order_);
        EXPECT_EQ(powerRelations[own_][power_].friendship, c.friendshipAfter) << "from " << c.contribution;
        EXPECT_EQ(powerRelations[own_][power_].contribution, c.contributionAfter) << "from " << c.contribution;
    }
}

// Scale 1 reaches 80 map units from its castle (100, 0).
TEST_F(PowerRequestTest, PropagandaMovesSupportOnlyInTheHousesCastlesWithinReach) {
    localPowers[power_].scale = 1;
    // 浦城 is at (100, 0), so the castle at 180 lies exactly 80 units away and is still reached,
    // while 181 is just beyond.
    const int near = world_.AddCastle(own_, scaleSmall, 180, 0);
    const int beyond = world_.AddCastle(own_, scaleSmall, 181, 0);
    for (int c : {seat_, port_, near, beyond, rivalSeat_}) castles[c].popularSupport = 100;
    ApplyPropagandaOrDefamation(power_, own_, 0);
    // Support in each castle within reach rises by 5 to 10 from 100.
    for (int c : {port_, near}) {
        EXPECT_GE(castles[c].popularSupport, 105) << castleNames[c];
        EXPECT_LE(castles[c].popularSupport, 110) << castleNames[c];
    }
    EXPECT_EQ(castles[beyond].popularSupport, 100);
    EXPECT_EQ(castles[seat_].popularSupport, 100) << "100 units away";
    EXPECT_EQ(castles[rivalSeat_].popularSupport, 100) << "another house's castle is only kept in range";
}

TEST_F(PowerRequestTest, AHiredPowerRecordsItsOrderAndAPlotOrPlunderStartsCountingAfresh) {
    const struct {
        int kind, orderKind;
    } cases[] = {{powerRequestAttack, powerOrderAttack}, {powerRequestPlot, powerOrderSabotage},
                 {powerRequestPlunder, powerOrderRaid}};
    for (const auto& c : cases) {
        Relate(150, 400, 20);
        LocalPower& lp = localPowers[power_];
        // The voyage fields and strikesDone are set to values that a fresh order can be seen to
        // keep or reset.
        lp.orderTarget = lp.orderClient = 0;
        lp.strikesDone = 2;
        lp.tradeShipCaptain = envoy_;
        lp.voyageTurns = 4;
        order_.requestKind = c.kind;
        order_.secondTarget = rivalSeat_;
        ExecutePowerRequest(order_);
        EXPECT_EQ(lp.orderTarget, rivalSeat_) << c.kind;
        // The order is recorded under the house head, not the envoy who carried it.
        EXPECT_EQ(lp.orderClient, head_) << c.kind;
        EXPECT_EQ(lp.orderKind, c.orderKind) << c.kind;
        // Contribution drops from 400 to 200, so each of the three hires costs 200.
        EXPECT_EQ(powerRelations[own_][power_].contribution, 200) << c.kind;
        EXPECT_EQ(lp.voyageTurns, 4) << "the voyage keeps its own count";
        if (c.kind != powerRequestAttack) {
            EXPECT_EQ(lp.strikesDone, 0) << c.kind;
        }
    }
}

// Rice from scale 2 local samurai: 7000 at 85 % to 155 %; the castle gets what was given.
TEST_F(PowerRequestTest, SuppliesArriveInTheCastleWithinTheirRange) {
    localPowers[power_].kind = powerLocalSamurai;
    // Eight seeds exercise the random draw. Relate runs inside the loop because each request
    // spends contribution.
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        KitSrand(seed);
        Relate(150, 300);
        Castle& c = castles[seat_];
        const int rice = c.provisions, horses = c.horses, guns = c.guns;
        order_.requestKind = powerRequestSupplies;
        ExecutePowerRequest(order_);
        const int gotRice = c.provisions - rice, gotHorses = c.horses - horses;
        EXPECT_EQ(c.guns, guns) << "local samurai have no guns to give";
        // Each draw must bring either rice within 115–145 % of 7000 or horses within 115–145 % of
        // 1400, and never both.
        EXPECT_TRUE((gotRice >= 7000 * 115 / 100 && gotRice <= 7000 * 145 / 100 && gotHorses == 0) ||
                    (gotHorses >= 1400 * 115 / 100 && gotHorses <= 1400 * 145 / 100 && gotRice == 0))
            << "seed " << seed << ": rice " << gotRice << ", horses " << gotHorses;
    }
}

// A gift typed before any power is chosen goes to nobody: however much gold it
// carries, it cannot succeed, and the staff officer's forecast weighs it so.
TEST_F(PowerRequestTest, AGiftToNoPowerCannotSucceedWhateverItsGold) {
    order_.power = 0;
    // Even 10000 gold leaves the score negative.
    EXPECT_LT(Score(powerRequestGift, 0, 10000), 0);
}

TEST_F(PowerRequestTest, AnOrderNamingNoPowerNoHouseOrNoKindChangesNothing) {
    Relate(150, 400, 20);
    const struct {
        int power, house, castle, kind;
    } cases[] = {{0, own_, seat_, 0}, {400, own_, seat_, 0}, {-3, own_, seat_, 0}, {8, own_, seat_, 0},
                 {power_, 0, seat_, 0}, {power_, 500, seat_, 0}, {power_, own_, 0, 0},
                 {power_, own_, seat_, 2}, {power_, own_, seat_, 10}, {power_, own_, seat_, -1}};
    for (const auto& c : cases) {
        PowerRequestOrder order{envoy_, c.power, 1000, c.kind, 0, {0, 0}, c.castle, c.house, 0};
        ExecutePowerRequest(order);
        // Nothing is reset between rows, so every row must leave action points, gold and
        // friendship exactly as SetUp and Relate made them.
        EXPECT_EQ(persons[envoy_].actionPoints, 200);
        EXPECT_EQ(castles[seat_].gold, 30000);
        EXPECT_EQ(powerRelations[own_][power_].friendship, 150);
    }
}

}  // namespace

// The envoy's scenes at a local power, beat by beat.
namespace power_requests_test {

using testing_support::Enter;
using testing_support::ExpectBeats;
using testing_support::kFacingLeft;
using testing_support::kFacingRight;
using testing_support::RecordScene;
using testing_support::Say;
using testing_support::SayAnywhere;

// Passed as the last argument of every Enter beat expected in these scenes.
const int kTalking = 17;

// The player now heads 朝霧 and sends his retainer: the order, then the envoy
// before the power's representative, who greets him and answers from below
// the theatre while the envoy asks from above it.
class PowerScenesTest : public PowerRequestTest {
protected:
    // Recording the scenes needs the headless game running.
    testing_support::HeadlessGame game_;
};

TEST_F(PowerScenesTest, TheEnvoyIsSentThenAsksTheRepresentativeFaceToFace) {
    world_.SetPlayer(head_);
    struct Case {
        const char* what;
        int kind, request, friendship, gold;
        int greeting, asked, accepted, refused;
    };
    // For pirates, the greeting and gift replies are the court's line ids offset by 3. A trade
    // voyage answers with lineFirstPowerAgrees offset by 6 when granted or 7 when refused.
    const Case cases[] = {
        {"a gift to pirates", powerPirates, powerRequestGift, 60, 1000, lineFirstRepresentativeGreeting + 3,
         lineOfferGiftToPower, lineFirstPowerThanksForGift + 3, lineFirstPowerRefusesGift + 3},
        {"a gift to the court", powerCourt, powerRequestGift, 60, 1000, lineFirstRepresentativeGreeting,
         lineOfferGiftToCourt, lineFirstPowerThanksForGift, lineFirstPowerRefusesGift},
        {"a trade voyage", powerPirates, powerRequestTrade, 150, 0, lineFirstRepresentativeGreeting + 3,
         lineAskTradeVoyage, lineFirstPowerAgrees + 6, lineFirstPowerAgrees + 7},
    };
    for (const Case& c : cases) {
        localPowers[power_].kind = c.kind;
        // Cleared every row because a trade with a ship already out is impossible, which would
        // turn the voyage into a refusal.
        localPowers[power_].tradeShipCaptain = 0;
        Relate(c.friendship, 500);
        order_ = PowerRequestOrder{envoy_, power_, c.gold, c.request, 0, {0, 0}, seat_, own_, 0};
        // Restored each row because every executed request spends the envoy's and the lord's
        // points.
        persons[envoy_].actionPoints = persons[head_].actionPoints = 200;
        // Scored before the scene so the expected answer, thanks or refusal, follows the same
        // rule, where any positive score is granted.
        const bool granted = ComputePowerRequestScore(order_) > 0;
        // The order is given with the envoy at 356 and the lord at 226. The envoy then moves to
        // 331, facing the nameless representative at 280. The representative speaks at (205, 324)
        // and the envoy at (376, 104).
        ExpectBeats(RecordScene([&] { ExecutePowerRequest(order_); }),
                    {Enter(envoy_, 356, 224, kFacingLeft, kTalking), Enter(head_, 226, 224, kFacingRight, kTalking),
                     SayAnywhere(head_, lineSendToPower, 0), SayAnywhere(envoy_, lineAcceptTask, 0),
                     Enter(envoy_, 331, 224, kFacingLeft, kTalking),
                     Enter(kNamelessPerson, 280, 224, kFacingRight, kTalking),
                     Say(kNamelessPerson, c.greeting, 0, 205, 324), Say(envoy_, c.asked, 0, 376, 104),
                     Say(kNamelessPerson, granted ? c.accepted : c.refused, 0, 205, 324)},
                    c.what);
    }
}

}  // namespace power_requests_test
