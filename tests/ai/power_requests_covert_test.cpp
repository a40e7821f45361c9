// The computer lord's dealings with the local powers and his covert
// operations against his house's target: who is in reach, which castle a
// hired power is sent against, when operations start, and what an operation
// becomes when the castle is unknown or the man cannot be turned.
#include "ai/power_requests_covert.h"

#include <gtest/gtest.h>

#include <cstring>

#include "diplomacy/covert.h"
#include "diplomacy/power_requests.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/checked_world_test.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::PersonTraits;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

const int kHomeGold = 20000;
const int kKnownMonths = 6;

// 鷲尾's daimyo at his capital aims at 霧島, whose seat lies far away.
class PowerCovertAiTest : public testing_support::CheckedWorldTest {
protected:
    void SetUp() override { Build(); }
    void Rebuild() {
        world_ = TestWorld();
        Build();
    }
    void Build() {
        gameHeader.difficulty = difficultyAdvanced;
        gameHeader.turnsElapsed = 12;
        house_ = world_.AddHouse("鷲尾");
        rival_ = world_.AddHouse("霧島");
        home_ = world_.AddCastle(house_, scaleLarge, 0, 0, "鷲尾城");
        castles[home_].gold = kHomeGold;
        daimyo_ = world_.AddPerson(house_, home_, statusDaimyo);
        persons[daimyo_].actionPoints = 400;
        seat_ = world_.AddCastle(rival_, scaleMedium, 5000, 5000, "霧島城");
        rivalHead_ = world_.AddPerson(rival_, seat_, statusDaimyo);
        houses[house_].targetHouse = rival_;
        uiState.actingPerson = daimyo_;
        uiState.actingHouse = house_;
        uiState.selectedCastle = home_;
    }
    // A local power of the kind at the castle, as friendly to 鷲尾 as given.
    int AddPower(int kind, int castle, int friendship, int scale = 3) {
        const int p = nextPower_++;
        localPowers[p] = LocalPower{};
        localPowers[p].kind = kind;
        localPowers[p].scale = scale;
        localPowers[p].location = castle;
        powerRelations[house_][p].friendship = friendship;
        return p;
    }
    // A castle of 霧島 that 鷲尾 knows, held by a lord of the house.
    int AddRivalCastle(int x, int y, const PersonTraits& lord = {}) {
        const int c = world_.AddCastle(rival_, scaleMedium, x, y);
        castleKnowledge[house_][c] = kKnownMonths;
        PersonTraits t = lord;
        t.superior = rivalHead_;
        lords_[c] = world_.AddPerson(rival_, c, statusCastleLord, t);
        return c;
    }
    int AddAgent(int intellect) {
        const int a = world_.AddPerson(house_, home_, statusRetainer, {.superior = daimyo_, .intellect = intellect});
        persons[a].actionPoints = 400;
        return a;
    }

    TestWorld world_;
    int nextPower_ = 1;
    int house_ = 0, rival_ = 0, home_ = 0, daimyo_ = 0, seat_ = 0, rivalHead_ = 0;
    int lords_[kCastleSlots] = {};
};

TEST_F(PowerCovertAiTest, APowerIsInReachWithin180OrByRoadOwnershipCourtOrTheOpenRange) {
    struct Case {
        int distance;
        bool byRoad;
        bool ownCastle;
        int openRange;
        int kind;
        bool reached;
    };
    const Case cases[] = {
        {180, false, false, 0, powerMerchants, true}, {181, false, false, 0, powerMerchants, false},
        {181, true, false, 0, powerMerchants, true},  {181, false, true, 0, powerMerchants, true},
        {181, false, false, 1, powerMerchants, true}, {181, false, false, 0, powerCourt, true},
    };
    for (const Case& c : cases) {
        Rebuild();
        nextPower_ = 1;
        gameHeader.powerDiplomacyRange = c.openRange;
        const int at = world_.AddCastle(c.ownCastle ? house_ : 0, scaleSmall, c.distance, 0, "湊城");
        if (c.byRoad) world_.Link(home_, at);
        const int power = AddPower(c.kind, at, 100);
        RunLocalPowerRequestsAi();
        EXPECT_EQ(castles[home_].gold < kHomeGold, c.reached) << c.distance << " " << c.byRoad << c.ownCastle
                                                              << c.openRange << " kind " << c.kind;
        EXPECT_EQ(powerRelations[house_][power].friendship > 100, c.reached);
    }
}

TEST_F(PowerCovertAiTest, OnTheBeginnersGameOnlyThePlayersHouseDealsWithLocalPowers) {
    struct Case {
        int difficulty;
        bool playerServesHere;
        bool requested;
    };
    const Case cases[] = {
        {difficultyBeginner, false, false},
        {difficultyBeginner, true, true},
        {difficultyIntermediate, false, true},
    };
    for (const Case& c : cases) {
        Rebuild();
        nextPower_ = 1;
        gameHeader.difficulty = c.difficulty;
        const int elsewhere = world_.AddCastle(house_, scaleSmall, 3000, 0, "砦");
        const int player = world_.AddPerson(c.playerServesHere ? house_ : rival_, c.playerServesHere ? elsewhere : seat_,
                                            statusRetainer);
        world_.SetPlayer(player);
        AddPower(powerMerchants, world_.AddCastle(0, scaleSmall, 100, 0, "市城"), 100);
        RunLocalPowerRequestsAi();
        EXPECT_EQ(castles[home_].gold < kHomeGold, c.requested) << c.difficulty << " " << c.playerServesHere;
    }
}

TEST_F(PowerCovertAiTest, ALordAwayFromHisCastleDealsFromWhereHeStandsAndTheSequenceKeepsItsCastle) {
    const int camp = world_.AddCastle(house_, scaleSmall, 0, 1000, "陣城");
    castles[camp].gold = kHomeGold;
    persons[daimyo_].location = camp;
    AddPower(powerMerchants, world_.AddCastle(0, scaleSmall, 0, 1100, "市城"), 100);
    RunLocalPowerRequestsAi();
    EXPECT_LT(castles[camp].gold, kHomeGold);
    EXPECT_EQ(castles[home_].gold, kHomeGold);
    EXPECT_EQ(uiState.selectedCastle, home_);
}

// The daimyo, a magistrate too, stands alone in his castle with 100 points:
// he takes the first gift himself; the next two go with the nameless envoy
// (20 points each from him) while he keeps 20.
TEST_F(PowerCovertAiTest, AMagistrateLordTiredByTheFirstGiftStillSendsTheOthers) {
    persons[daimyo_].duty = dutyAgriculture;
    persons[daimyo_].actionPoints = 100;
    const int power = AddPower(powerMerchants, world_.AddCastle(0, scaleSmall, 100, 0, "市城"), 60);
    SendPowerGiftsAi(giftForFriendship);
    EXPECT_EQ(castles[home_].gold, kHomeGold - 2000 - 1800 - 1620);
    EXPECT_EQ(persons[daimyo_].actionPoints, 10);
    EXPECT_GT(powerRelations[house_][power].friendship, 60);
}

// The daimyo, a magistrate too, is his castle's only agent: 100 points
// start the wall sabotage, and the second blow follows though he has 50 left.
TEST_F(PowerCovertAiTest, AMagistrateLordGoesOnWithAPlotWhileHeHasTenPoints) {
    persons[daimyo_].duty = dutyAgriculture;
    persons[daimyo_].actionPoints = 100;
    persons[daimyo_].intellect = 100;
    const int castle = AddRivalCastle(100, 0, {.leadership = 10, .intellect = 10});
    castles[castle].defense = 3000;
    castles[castle].guard = castles[castle].intelligence = castles[castle].publicOrder = 0;
    TryCastlePlotAi(covertWallSabotage);
    EXPECT_EQ(castles[home_].gold, kHomeGold - 2 * 400);
    EXPECT_EQ(persons[daimyo_].actionPoints, 0);
}

// In id order: merchants away from 鷲尾's castles, then at its castles local
// samurai (scale 1), monks (9), local samurai (3) and merchants (9). A power
// at home beats one away; the chosen samurai give way only to their own
// kind when it is larger: all three gifts go to the samurai of scale 3.
TEST_F(PowerCovertAiTest, GiftsGoToPowersAtHomeAndChosenSamuraiYieldOnlyToLargerSamurai) {
    const int town = world_.AddCastle(house_, scaleSmall, 3000, 3000, "鷲尾町");
    const int powers[] = {
        AddPower(powerMerchants, world_.AddCastle(0, scaleSmall, 100, 0, "市城"), 60, 5),
        AddPower(powerLocalSamurai, town, 60, 1),
        AddPower(powerMonks, town, 60, 9),
        AddPower(powerLocalSamurai, home_, 60, 3),
        AddPower(powerMerchants, town, 60, 9),
    };
    SendPowerGiftsAi(giftForFriendship);
    EXPECT_EQ(castles[home_].gold, kHomeGold - 2000 - 1800 - 1620);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(powerRelations[house_][powers[i]].friendship > 60, i == 3) << "power " << i;
    }
}

// 霧島's one castle in reach: on the intermediate game another house looks at
// it only when the draw is 500 or more in 1000; the player's own house and
// every house on the advanced game always look.
TEST_F(PowerCovertAiTest, AnotherHouseLooksAtACastlePlotCandidateOnlyHalfTheTime) {
    const struct {
        int difficulty, draw;
        bool playerHere, struck;
    } cases[] = {
        {difficultyIntermediate, 500, false, true},
        {difficultyIntermediate, 499, false, false},
        {difficultyIntermediate, 499, true, true},
        {difficultyAdvanced, 499, false, true},
    };
    for (const auto& c : cases) {
        Rebuild();
        gameHeader.difficulty = c.difficulty;
        if (c.playerHere) {
            world_.SetPlayer(world_.AddPerson(house_, world_.AddCastle(house_, scaleSmall, 3000, 0), statusCastleLord));
        }
        const int castle = AddRivalCastle(100, 0, {.leadership = 10, .intellect = 10});
        castles[castle].defense = 3000;
        castles[castle].guard = castles[castle].intelligence = castles[castle].publicOrder = 0;
        AddAgent(120);
        uint32_t seed = 1;
        for (;; ++seed) {
            KitSrand(seed);
            if (KitRand() % 1000 == c.draw) break;
        }
        KitSrand(seed);
        TryCastlePlotAi(covertWallSabotage);
        EXPECT_EQ(castles[castle].defense < 3000, c.struck) << c.difficulty << " " << c.draw << " " << c.playerHere;
    }
}

// Five of the daimyo's men in his castle, in id order: 謀才 80 with the
// plotter's knack (effect 17), 60 with the rumour effect, 100, 56 with the
// scouting effect, 105; a sixth of 謀才 200 has only 49 points. The knack
// adds 25 to every kind but scouting, a kind's own effect 50; ties keep the
// earlier man.
TEST_F(PowerCovertAiTest, TheAgentIsTheBestByIntellectAndEffectsTheEarlierOnTies) {
    SkillDef saved[kSkillSlots];
    std::memcpy(saved, skillDefs, sizeof saved);
    const auto grant = [](int person, int effect) {
        const int skill = effect + 150;
        skillDefs[skill] = SkillDef{};
        skillDefs[skill].effect1 = effect;
        skillDefs[skill].category = categorySpecialSkill;
        personSkills[person].skill[0] = skill;
    };
    const int knack = AddAgent(80), rumourer = AddAgent(60);
    AddAgent(100);
    const int scout = AddAgent(56);
    const int late = AddAgent(105);
    persons[AddAgent(200)].actionPoints = 49;
    grant(knack, kEffectCovertAgent);
    grant(rumourer, kEffectRumour);
    grant(scout, kEffectScouting);
    const struct {
        int kind, agent;
    } cases[] = {{covertRumour, rumourer}, {covertScouting, scout}, {covertArson, knack}, {covertAssassination, knack}};
    for (const auto& c : cases) EXPECT_EQ(ChooseCovertAgent(c.kind), c.agent) << "kind " << c.kind;
    persons[knack].actionPoints = 49;
    EXPECT_EQ(ChooseCovertAgent(covertArson), late);
    std::memcpy(skillDefs, saved, sizeof saved);
}

// A power of scale 1 (its word carries 80) at 町城, 300 east of 鷲尾城. For
// 鷲尾 it reaches one of its castles not yet fully won (support 199, at 80)
// and one power it likes below 200 within 359 of 鷲尾城; against 霧島 one
// castle of support 10 and the power there that 霧島 likes at 10.
TEST_F(PowerCovertAiTest, APowersWordReachesNearCastlesNotYetWonAndOtherPowers) {
    const auto castleAt = [this](int house, int x, int y, int support) {
        const int c = world_.AddCastle(house, scaleSmall, x, y);
        castles[c].popularSupport = support;
        return c;
    };
    const int power = AddPower(powerMerchants, castleAt(0, 300, 0, 0), 100, 1);
    castleAt(house_, 380, 0, 199);
    castleAt(house_, 300, 80, 200);
    castleAt(house_, 219, 0, 0);
    AddPower(powerMonks, castleAt(0, 250, 0, 0), 199);
    AddPower(powerMonks, castleAt(0, 320, 0, 0), 200);
    AddPower(powerMonks, castleAt(0, 360, 0, 0), 100);
    const int swayed = castleAt(rival_, 350, 0, 10);
    const int firm = castleAt(rival_, 300, 30, 9);
    powerRelations[rival_][AddPower(powerMonks, swayed, 200)].friendship = 10;
    powerRelations[rival_][AddPower(powerMonks, firm, 200)].friendship = 9;
    EXPECT_EQ(CountPowerInfluenceTargets(power, 0, propagandaForOwnHouse), 2);
    EXPECT_EQ(CountPowerInfluenceTargets(power, rival_, defamationOfTarget), 2);
}

// 霧島's retainer, cold to his loyal lord and warm to 鷲尾's daimyo, stands
// 100 from 鷲尾城. He is sought among the retainers, not among the lords, and
// only while 鷲尾城's harvest leaves the daimyo 20800 rice beyond its fiefs.
TEST_F(PowerCovertAiTest, ARetainerIsPoachedOnlyAmongRetainersAndWhileTheDaimyoCanFeedHim) {
    const struct {
        int mode, spareRice;
        bool joins;
    } cases[] = {{poachRetainers, 20800, true}, {poachRetainers, 20799, false}, {poachLords, 20800, false}};
    for (const auto& c : cases) {
        Rebuild();
        const int castle = AddRivalCastle(100, 0);
        persons[lords_[castle]].fidelity = 10;  // his lord stays loyal
        const int man = world_.AddPerson(rival_, castle, statusRetainer, {.superior = lords_[castle]});
        persons[man].fidelity = 0;
        persons[man].ambition = 5;
        affinity[man][lords_[castle]] = affinity[lords_[castle]][man] = 0;
        affinity[man][daimyo_] = affinity[daimyo_][man] = 150;
        castleIncome[home_].provisions = 100000;
        castleIncome[home_].provisionsExpense = 100000 - c.spareRice;
        TryPoachRetainerAi(c.mode);
        EXPECT_EQ(persons[man].house == house_, c.joins) << c.mode << " " << c.spareRice;
    }
}

TEST_F(PowerCovertAiTest, APowerIsSentAgainstTheCastleEachModeNames) {
    // The ninja's own castle; 霧島's castles in id order after its seat.
    enum Castle { byRoadFar, nearUnlinked, byRoadNear, farAway };
    struct Case {
        int mode;
        bool homeLinkedToNear;
        int expected;
    };
    const Case cases[] = {
        {0, false, byRoadFar},    {1, false, nearUnlinked}, {2, false, byRoadFar}, {2, true, byRoadNear},
        {3, false, nearUnlinked}, {3, true, byRoadNear},    {4, false, farAway},
    };
    for (const Case& c : cases) {
        Rebuild();
        nextPower_ = 1;
        const int den = world_.AddCastle(0, scaleSmall, 1000, 0, "隠れ里");
        const int power = AddPower(powerNinja, den, 100, 1);  // sways within 80, strikes within 800
        int ids[4];
        ids[byRoadFar] = AddRivalCastle(1000, 900);
        ids[nearUnlinked] = AddRivalCastle(1050, 0);
        ids[byRoadNear] = AddRivalCastle(1000, 60);
        ids[farAway] = AddRivalCastle(4000, 0);
        world_.Link(den, ids[byRoadFar]);
        world_.Link(den, ids[byRoadNear]);
        castles[ids[byRoadFar]].totalTroops = 3000;
        castles[ids[byRoadNear]].totalTroops = 5000;
        castles[ids[nearUnlinked]].guard = 20;
        castles[ids[nearUnlinked]].intelligence = 20;
        castles[ids[byRoadNear]].guard = 50;
        castles[ids[byRoadNear]].intelligence = 50;
        if (c.homeLinkedToNear) world_.Link(home_, ids[byRoadNear]);
        EXPECT_EQ(FindPowerTargetCastle(power, rival_, c.mode), ids[c.expected])
            << "mode " << c.mode << " linked " << c.homeLinkedToNear;
    }
}

TEST_F(PowerCovertAiTest, HiredPiratesPlunderTheTargetHousesLastCastleThoughTheTargetLikesThemALittle) {
    const int cove = world_.AddCastle(0, scaleSmall, 100, 0, "磯城");
    const int pirates = AddPower(powerPirates, cove, 150);
    powerRelations[house_][pirates].contribution = 300;
    powerRelations[rival_][pirates].friendship = 40;
    powerRelations[rival_][0].friendship = 0;  // the empty slot stands for no choice yet
    const int first = AddRivalCastle(200, 0);
    AddRivalCastle(900, 900);
    const int last = AddRivalCastle(300, 0);
    world_.Link(cove, first);
    HirePowerAgainstTargetAi(hirePlunder);
    EXPECT_EQ(localPowers[pirates].orderTarget, last);
    EXPECT_EQ(powerRelations[house_][pirates].contribution, 100);
}

// Six powers near 鷲尾城, each a road from 霧島's 前線城, all owing 鷲尾 200
// and liked at 100. Hired to attack is the one with the most troops among
// those of 10000 or more, neither merchants nor too well liked by 霧島
// (150, or above 鷲尾's 100): the monks of 13000.
TEST_F(PowerCovertAiTest, TheAttackIsHiredFromTheStrongestPowerTheTargetDoesNotFavour) {
    const int front = AddRivalCastle(150, 0);
    const struct {
        int kind, troops, targetFriendship;
        bool hired;
    } powers[] = {
        {powerLocalSamurai, 12000, 0, false}, {powerMerchants, 20000, 0, false}, {powerMonks, 15000, 150, false},
        {powerLocalSamurai, 14000, 101, false}, {powerMonks, 13000, 0, true}, {powerLocalSamurai, 9999, 0, false},
    };
    int ids[6];
    for (int i = 0; i < 6; ++i) {
        const int at = world_.AddCastle(0, scaleSmall, 100, 10 * i);
        world_.Link(at, front);
        ids[i] = AddPower(powers[i].kind, at, 100);
        localPowers[ids[i]].troops = powers[i].troops;
        powerRelations[house_][ids[i]].contribution = 200;
        powerRelations[rival_][ids[i]].friendship = powers[i].targetFriendship;
    }
    HirePowerAgainstTargetAi(hireAttack);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(localPowers[ids[i]].orderTarget, powers[i].hired ? front : 0) << "power " << i;
    }
}

TEST_F(PowerCovertAiTest, UnderTheOpenPlotRangeAnUnscoutedCastleIsForgottenAgainWhateverTheOutcome) {
    struct Case {
        const char* routine;
        void (*run)();
    };
    const Case cases[] = {
        {"incitement", [] { TryCastlePlotAi(covertIncitement); }},
        {"assassination", [] { TryAssassinationAi(); }},
    };
    for (const Case& c : cases) {
        Rebuild();
        gameHeader.plotRange = 1;
        persons[daimyo_].actionPoints = 15;  // enough to plot, too few to go himself
        const int castle = AddRivalCastle(3000, 0);
        world_.AddPerson(rival_, castle, statusRetainer, {.superior = lords_[castle]});
        castleKnowledge[house_][castle] = 0;
        c.run();
        EXPECT_EQ(castleKnowledge[house_][castle], 0) << c.routine;
        EXPECT_EQ(castles[home_].gold, kHomeGold) << c.routine;
    }
}

TEST_F(PowerCovertAiTest, CovertOperationsStartOnTheThirdTurnOrAtOnceOnTheAdvancedGame) {
    struct Case {
        int turns;
        int difficulty;
        bool scouted;
    };
    const Case cases[] = {
        {2, difficultyIntermediate, false},
        {3, difficultyIntermediate, true},
        {0, difficultyAdvanced, true},
    };
    for (const Case& c : cases) {
        Rebuild();
        gameHeader.turnsElapsed = c.turns;
        gameHeader.difficulty = c.difficulty;
        const int unknown = world_.AddCastle(rival_, scaleSmall, 900, 0, "朧城");
        world_.Link(home_, unknown);
        KitSrand(7);
        RunCovertOperationsAi();
        EXPECT_EQ(castleKnowledge[house_][unknown] > 0, c.scouted) << c.turns << " " << c.difficulty;
    }
}

TEST_F(PowerCovertAiTest, ARumourIsNeverSpreadAboutThePlayersPerson) {
    partialWorld_ = true;  // the test sets an affinity one way only
    for (const bool aboutThePlayer : {true, false}) {
        Rebuild();
        const int castle = AddRivalCastle(100, 0);
        const int man = world_.AddPerson(rival_, castle, statusRetainer, {.superior = lords_[castle]});
        affinity[man][lords_[castle]] = 0;
        if (aboutThePlayer) world_.SetPlayer(man);
        EXPECT_EQ(IssueCovertOperation(castle, man, covertRumour), aboutThePlayer ? covertNotCarriedOut : covertCarriedOut);
        EXPECT_EQ(castles[home_].gold, kHomeGold) << "a man already at odds costs nothing";
    }
}

TEST_F(PowerCovertAiTest, AnUnscoutedCastleTurnsAnyOperationIntoScouting) {
    for (const int kind : {covertIncitement, covertArson, covertWallSabotage, covertRobbery, covertAssassination,
                           covertDefection}) {
        Rebuild();
        const int castle = AddRivalCastle(100, 0);
        castleKnowledge[house_][castle] = 0;
        castles[castle].gold = 5000;
        castles[castle].defense = 3000;
        const Castle before = castles[castle];
        const int lord = lords_[castle];
        EXPECT_EQ(IssueCovertOperation(castle, lord, kind), covertCarriedOut) << kind;
        EXPECT_GT(castleKnowledge[house_][castle], 0) << kind;
        EXPECT_EQ(castles[home_].gold, kHomeGold - kCovertCostPlot) << kind;
        EXPECT_EQ(castles[castle].defense, before.defense) << kind;
        EXPECT_EQ(castles[castle].gold, before.gold) << kind;
        EXPECT_EQ(castles[castle].popularSupport, before.popularSupport) << kind;
        EXPECT_EQ(persons[lord].house, rival_) << kind;
        EXPECT_EQ(persons[lord].injury, injuryNone) << kind;
    }
}

TEST_F(PowerCovertAiTest, ALordWhoCannotBeTurnedHearsRumoursUpToTenTimesWhileTheCastleKeeps10000Gold) {
    struct Case {
        int gold;
        int rumours;
    };
    const Case cases[] = {{20000, 10}, {11000, 3}, {9999, 1}};
    for (const Case& c : cases) {
        Rebuild();
        // Each rumour's harm is drawn: a fixed draw leaves him liking his
        // master still after all ten, whatever the tests before drew.
        KitSrand(1);
        castles[home_].gold = c.gold;
        const int castle = AddRivalCastle(100, 0, {.intellect = 10});
        const int lord = lords_[castle];
        persons[lord].fidelity = 10;
        affinity[lord][rivalHead_] = 200;
        AddAgent(90);
        AddAgent(90);
        TryDefectionPlotAi();
        EXPECT_EQ(c.gold - castles[home_].gold, c.rumours * 400) << c.gold;
        EXPECT_EQ(persons[lord].house, rival_);
        EXPECT_LT(affinity[lord][rivalHead_], 200) << c.gold;
    }
}

// The player holds a castle of the target house.
class CovertAgainstPlayerTest : public PowerCovertAiTest {
protected:
    void SetUp() override {
        PowerCovertAiTest::SetUp();
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        settings.soundEffectsOff = 1;
    }
    HeadlessGame game_;
};

TEST_F(CovertAgainstPlayerTest, ABlowAtThePlayersCastleIsReportedToHim) {
    const int castle = AddRivalCastle(100, 0, {.leadership = 10, .intellect = 10});
    castles[castle].defense = 3000;
    castles[castle].guard = 0;
    castles[castle].intelligence = 0;
    world_.SetPlayer(lords_[castle]);
    AddAgent(120);
    ScreenScript script;
    script.WaitTextContaining("下で何者かが城壁を破壊したようです！", 3000).Frames(2).PressKey(kReturnScan).Frames(5);
    RunUnderScript(script, [] { TryCastlePlotAi(covertWallSabotage); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_LT(castles[castle].defense, 3000);
}

}  // namespace
