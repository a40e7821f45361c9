// The computer's personal turn: the household budget, a man's own supplies
// and items, visits and tea parties, and the standing orders his lord gave.
#include "ai/personal_phase.h"

#include <cstring>

#include <gtest/gtest.h>

#include "domestic/trade.h"
#include "kit/kit.h"
#include "personal/visits.h"
#include "shell/ui_state.h"
#include "tests/domestic/effects.h"
#include "tests/driver/driver.h"
#include "tests/driver/item_table_kept.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "widgets/list_screen.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/game_header.h"
#include "world/growth.h"
#include "world/list_row.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/storehouse.h"
#include "world/world_queries.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::ItemTableKept;
using testing_support::PersonTraits;
using testing_support::ScreenScript;
using testing_support::TestWorld;


// Sets one castle's market to rice at 50, horses at 300 and guns at 600, with stocks and
// population large enough that no single order in these tests can exhaust them; the rice price of
// 50 is the one the sale tests reckon their gold with.
void OpenMarket(Castle& c) {
    c.ricePrice = 50;
    c.riceStock = 50000;
    c.horsePrice = 300;
    c.horseStock = 5000;
    c.gunPrice = 600;
    c.gunStock = 5000;
    c.population = 90000;
}

// A daimyo, a retainer of his in the same castle and the personal phase.
struct Household {
    // The man starts with 200 action points, the baseline every cost check below subtracts from,
    // and is both the acting person and in the selected castle, so the AI calls that read uiState
    // act for him unless a test repoints actingPerson.
    Household() {
        house = world.AddHouse("鷺沼");
        castle = world.AddCastle(house, scaleLarge, 10, 10);
        lord = world.AddPerson(house, castle, statusDaimyo);
        man = world.AddPerson(house, castle, statusRetainer, {.superior = lord});
        OpenMarket(castles[castle]);
        gameHeader.phase = phasePersonal;
        gameHeader.difficulty = difficultyIntermediate;
        persons[man].actionPoints = 200;
        uiState.actingPerson = man;
        uiState.selectedCastle = castle;
    }
    // Adds a retainer serving the man, not the lord, in the same castle, with the given fief and a
    // valor of 50 unless told otherwise; these are the men the shortage tests expect to see handed
    // up or kept.
    int Follower(int fief, int valor = 50) {
        const int id = world.AddPerson(house, castle, statusRetainer, {.superior = man, .valor = valor});
        persons[id].fief = fief;
        return id;
    }
    TestWorld world;
    int house = 0;
    int castle = 0;
    int lord = 0;
    int man = 0;
};

// A retainer is handed up only at or below the line: provisions of 1000 hand the follower to the
// lord, while 1001 leaves him with the man.
TEST(PersonalPhase, AManShortOfRiceHandsHisRetainersUp) {
    struct Case {
        int provisions;
        bool handed;
    };
    // Each case is a neighbouring pair across the threshold, so the two outcomes pin it to a
    // single unit.
    for (const Case k : {Case{1001, false}, Case{1000, true}}) {
        Household h;
        const int follower = h.Follower(1000);
        Person& m = persons[h.man];
        // 1719 - 1000 - 600 x 6 / 5: one short.
        m.fief = 1719;
        m.expenses = 1000;
        m.provisions = k.provisions;
        HandOverRetainersWhenShortAi();
        EXPECT_EQ(persons[follower].superior, k.handed ? h.lord : h.man) << k.provisions;
    }
    // Checked once after the loop, so it sees only the world of the last case.
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// A lent man short of rice hands his men up to his lender; one whose lender
// died or went masterless this turn hands them to the lord he serves. A
// lender gone over to another house takes them there, as he would take the
// man himself at the month end.
TEST(PersonalPhase, AManWhoseLenderHasLeftTheHouseHandsHisRetainersToTheLordHeServes) {
    // Who the player is: nobody, the lender or the lord who heads the house; theHead is the only
    // one that makes the daimyo the player.
    enum Player { nobody, theLender, theHead };
    struct Case {
        const char* who;
        TestWorld::Departure how;
        Player player;
        bool holdsCastle;  // the man short of rice is a castle lord, who keeps his castle
    };
    const Case cases[] = {
        {"the lender died", TestWorld::departDied, nobody, false},
        {"the lender went masterless", TestWorld::departWentMasterless, nobody, false},
        {"the player lent him and went masterless", TestWorld::departWentMasterless, theLender, false},
        {"the lender went over", TestWorld::departWentOver, nobody, false},
        {"a castle lord's lender went over", TestWorld::departWentOver, nobody, true},
        {"a castle lord's lender, the player, went over", TestWorld::departWentOver, theLender, true},
        {"a castle lord's lender went over; the player heads the house", TestWorld::departWentOver, theHead, true},
        {"a castle lord's lender went masterless", TestWorld::departWentMasterless, nobody, true},
    };
    // Each case builds a rival house with its own seat and daimyo, so a lender who goes over has
    // somewhere to take the follower.
    for (const Case& k : cases) {
        Household h;
        const int rival = h.world.AddHouse("白鷺");
        const int rivalSeat = h.world.AddCastle(rival, scaleMedium, 500, 500);
        h.world.AddPerson(rival, rivalSeat, statusDaimyo);
        const int fort = h.world.AddCastle(h.house, scaleSmall, 200, 10);
        const int lender = h.world.AddPerson(h.house, fort, statusCastleLord, {.superior = h.lord});
        // The man is lent: his superior stays the lord, while the lender, a castle lord in the
        // fort, is his dispatching master.
        persons[h.man].dispatchingMaster = lender;
        const int follower = h.Follower(1000);
        Person& m = persons[h.man];
        int home = h.castle;
        // For a castle lord, the man and his follower move into a new castle he holds, so the
        // follower's home is no longer the lord's castle.
        if (k.holdsCastle) {
            home = h.world.AddCastle(h.house, scaleSmall, 20, 200);
            m.status = statusCastleLord;
            castles[home].lord = h.man;
            MoveResidence(h.man, home);
            MoveResidence(follower, home);
        }
        m.fief = 1719;
        m.expenses = 1000;
        m.provisions = 1000;
        // Passing 0 to SetPlayer leaves no player; otherwise the chosen person is the player.
        h.world.SetPlayer(k.player == theLender ? lender : k.player == theHead ? h.lord : 0);
        // The lender leaves before the shortage is handled, so HandOverRetainersWhenShortAi must
        // cope with a dispatching master who is no longer in the house.
        h.world.Depart(lender, k.how, rival, rivalSeat);
        // A new castle lord takes the fort, so the house does not hold a castle without a lord.
        h.world.AddPerson(h.house, fort, statusCastleLord, {.superior = h.lord});  // the lender's castle passed on
        HandOverRetainersWhenShortAi();
        // Only the plain lent man's follower goes with a lender who went over; a castle lord's
        // follower, or any follower of a lender who died or went masterless, goes to the lord at
        // the home castle.
        const bool followsLender = k.how == TestWorld::departWentOver && !k.holdsCastle;
        const Person& f = persons[follower];
        EXPECT_EQ(f.superior, followsLender ? lender : h.lord) << k.who;
        // A follower who goes with the lender lives at the rival's seat; any other ends at the
        // lord's castle, even when he lived in the man's own castle before.
        EXPECT_EQ(f.homeCastle, followsLender ? rivalSeat : h.castle) << k.who;
        EXPECT_EQ(f.house, followsLender ? rival : h.house) << k.who;
        EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << k.who;
        EXPECT_EQ(f.house, followsLender ? rival : h.house) << k.who << " after the month end";
        // A castle lord is not carried off with his follower: he stays in the house and keeps the
        // castle.
        if (k.holdsCastle) {
            EXPECT_EQ(m.house, h.house) << k.who;
            EXPECT_EQ(castles[home].lord, h.man) << k.who << ": he keeps his castle";
        }
    }
}

// The spouse and the player each get a fief of 900 and valor 100, so by strength alone they would
// be handed up before the others.
TEST(PersonalPhase, TheSpouseAndThePlayerStayWhileTheStrongestGoFirst) {
    Household h;
    // The two would go first were they not who they are.
    const int spouse = h.Follower(900, 100);
    const int player = h.Follower(900, 100);
    const int weak = h.Follower(300, 10);
    const int strong = h.Follower(300, 90);
    // The fifth follower is made the player, which is what spares him.
    h.world.SetPlayer(player);
    Person& m = persons[h.man];
    // The marriage is set on both sides, as the world invariants expect of a spouse pair.
    m.spouse = spouse;
    persons[spouse].spouse = h.man;
    // 200 short: the strongest of the others covers it alone.
    m.expenses = 2400;
    m.fief = 2400 + 720 - 200;
    m.provisions = 0;
    // Of the two that may go, strong (valor 90) is handed up and weak (valor 10) stays, so one man
    // covers the 200 and the rest are kept.
    HandOverRetainersWhenShortAi();
    EXPECT_EQ(persons[strong].superior, h.lord);
    EXPECT_EQ(persons[weak].superior, h.man);
    EXPECT_EQ(persons[spouse].superior, h.man);
    EXPECT_EQ(persons[player].superior, h.man);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// The daimyo's castle makes 1000 rice against 1300 spent and holds none, so the daimyo is short
// and cuts fiefs.
TEST(PersonalPhase, ADaimyoShortOfRiceHalvesTheFiefOfHisSpouseToo) {
    Household h;
    Person& d = persons[h.lord];
    persons[h.man].fief = 801;
    // The man is the daimyo's spouse as well as his retainer, with affinity of 200 both ways, and
    // his fief is still cut.
    d.spouse = h.man;
    persons[h.man].spouse = h.lord;
    affinity[h.lord][h.man] = affinity[h.man][h.lord] = 200;
    castleIncome[h.castle].provisions = 1000;
    castleIncome[h.castle].provisionsExpense = 1300;
    castles[h.castle].provisions = 0;
    uiState.actingPerson = h.lord;
    CutRetainerFiefsWhenShortAi();
    // The fief of 801 ends at 401, a halving in which the odd unit stays with him.
    EXPECT_EQ(persons[h.man].fief, 401);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// Rice is bought at 4999 provisions and not at 5000, and a purchase shows both in his rice rising
// and his gold falling below 5000.
TEST(PersonalPhase, RiceIsBoughtBelowFiveThousand) {
    struct Case {
        int provisions;
        bool buys;
    };
    for (const Case k : {Case{4999, true}, Case{5000, false}}) {
        Household h;
        Person& m = persons[h.man];
        m.provisions = k.provisions;
        m.gold = 5000;
        // currentOfficer is pointed at the man as well as actingPerson, since BuyOwnSuppliesAi is
        // given only an amount and a commodity.
        uiState.currentOfficer = h.man;
        BuyOwnSuppliesAi(1000, commissionRice);
        EXPECT_EQ(m.provisions > k.provisions, k.buys) << k.provisions;
        EXPECT_EQ(m.gold < 5000, k.buys) << k.provisions;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

TEST(PersonalPhase, TheLaterOfTwoLikeItemsIsSoldUnlessItsArtIsFree) {
    // Declared before the loop, so it spans every case that rewrites itemDefs.
    ItemTableKept kept;
    struct Case {
        int artFree;
        int goldAfter;
    };
    const int sword = 150;
    // With artFree 0 the second sword is sold and he ends with 750 gold from a price of 1000; with
    // artFree 1 both are kept and his gold stays 0.
    for (const Case k : {Case{0, 750}, Case{1, 0}}) {
        Household h;
        itemDefs[sword] = ItemDef{};
        itemDefs[sword].kind = itemWeapon;
        itemDefs[sword].stat = statValor;
        itemDefs[sword].bonus = 5;
        itemDefs[sword].grade = 5;
        itemDefs[sword].price = 1000;
        itemDefs[sword].artFree = k.artFree;
        Person& m = persons[h.man];
        m.provisions = 2000;
        m.fief = 5000;
        // The same sword is held twice; the one in slot 1 is kept in every case and only the one
        // in slot 3 can go.
        personItems[h.man].held[1] = sword;
        personItems[h.man].held[3] = sword;
        ManageOwnSuppliesAi();
        EXPECT_EQ(m.gold, k.goldAfter) << k.artFree;
        EXPECT_EQ(personItems[h.man].held[1], sword) << k.artFree;
        EXPECT_EQ(personItems[h.man].held[3], k.artFree ? sword : 0) << k.artFree;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// Both sides are given the same base stamina of 100; the lord is better in nothing, so the study
// becomes a chat: affinity rises, it costs 20 of the man's 200 points and no valor experience is
// gained.
TEST(PersonalPhase, LearningFromSomeoneBetterInNothingIsAChat) {
    Household h;
    Person& m = persons[h.man];
    Person& l = persons[h.lord];
    m.baseStamina = l.baseStamina = 100;
    const int before = affinity[h.man][h.lord];
    StudyOrTeachAi(h.lord, studyLearning);
    EXPECT_GT(affinity[h.man][h.lord], before);
    EXPECT_EQ(m.actionPoints, 180);
    EXPECT_EQ(m.abilityExp[abilityValor], 0);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// The lent man is visited only at intermediate difficulty; at beginner his affinity stays at 50 or
// below.
TEST(PersonalPhase, SubordinateVisitsWaitForIntermediateDifficulty) {
    struct Case {
        int difficulty;
        bool visited;
    };
    for (const Case k : {Case{difficultyBeginner, false}, Case{difficultyIntermediate, true}}) {
        Household h;
        // Lent to another lord: only the rounds for his own men visit him.
        const int other = h.world.AddPerson(h.house, h.castle, statusRetainer, {.superior = h.lord});
        const int lent = h.world.AddPerson(h.house, h.castle, statusRetainer, {.superior = other});
        persons[lent].dispatchingMaster = h.lord;
        // Freeing the man and other leaves the lent man, tied by lending, as the only person the
        // lord's rounds can reach.
        persons[h.man].superior = persons[other].superior = 0;
        persons[h.lord].actionPoints = 200;
        uiState.actingPerson = h.lord;
        gameHeader.difficulty = k.difficulty;
        // The same seed in both cases, so the difficulty is the only thing that differs between
        // them.
        KitSrand(7);
        ChooseVisitOrTraining();
        // Affinity above 50 is taken as the sign that a visit happened.
        EXPECT_EQ(affinity[h.lord][lent] > 50, k.visited) << k.difficulty;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// Ten rounds that find none of his men in want of a visit do nothing and
// draw nothing: the lord's turn goes on as on beginner difficulty, where the
// rounds are not held.
TEST(PersonalPhase, RoundsThatFindNobodyToVisitChangeNothing) {
    struct Outcome {
        int nextDraw, points, location, liking;
    };
    // The lord's only man already has affinity 100, so the advanced-difficulty rounds find nobody
    // in want; each seed runs beginner then advanced from the same start.
    for (uint32_t seed : {3u, 17u, 40u}) {
        Outcome outcomes[2] = {};
        for (int i = 0; i < 2; ++i) {
            Household h;
            affinity[h.lord][h.man] = affinity[h.man][h.lord] = 100;
            persons[h.lord].actionPoints = 200;
            uiState.actingPerson = h.lord;
            gameHeader.difficulty = i == 0 ? difficultyBeginner : difficultyAdvanced;
            KitSrand(seed);
            ChooseVisitOrTraining();
            // The next draw is recorded so that any extra random draws taken by the empty rounds
            // would show as a different value.
            outcomes[i] = {KitRand(), persons[h.lord].actionPoints, persons[h.lord].location,
                           affinity[h.lord][h.man]};
        }
        EXPECT_EQ(outcomes[1].nextDraw, outcomes[0].nextDraw) << seed;
        EXPECT_EQ(outcomes[1].points, outcomes[0].points) << seed;
        EXPECT_EQ(outcomes[1].location, outcomes[0].location) << seed;
        EXPECT_EQ(outcomes[1].liking, outcomes[0].liking) << seed;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// The dead friend's three draws are spent but he is neither visited nor travelled to, so the lord
// stays in his castle with all 200 points.
TEST(PersonalPhase, AFriendWhoIsGoneStillTakesHisThreeVisitDraws) {
    Household h;
    // The daimyo has no lord and, with his man freed, nobody under him.
    persons[h.man].superior = 0;
    const int gone = h.world.AddPerson(h.house, h.castle, statusRetainer);
    // Both the state and the injury mark the friend as dead, and he is liked at 150, high enough
    // to be considered.
    persons[gone].state = personDead;
    persons[gone].injury = injuryDead;
    affinity[h.lord][gone] = 150;
    persons[h.lord].actionPoints = 200;
    uiState.actingPerson = h.lord;
    gameHeader.difficulty = difficultyBeginner;
    for (uint32_t seed : {5u, 11u, 29u}) {
        KitSrand(seed);
        // Three draws are thrown away and the fourth recorded; after ChooseVisitOrTraining from
        // the same seed, the next draw must match it, so exactly three were taken.
        for (int i = 0; i < 3; ++i) KitRand();
        const int next = KitRand();
        KitSrand(seed);
        ChooseVisitOrTraining();
        EXPECT_EQ(KitRand(), next) << seed;
        EXPECT_EQ(persons[h.lord].location, h.castle) << seed;
        EXPECT_EQ(persons[h.lord].actionPoints, 200) << seed;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// An ambitious masterless man in a strong castle looks at empty castles: an
// unowned one replaces an owned choice without taking its distance, so a
// nearer owned castle after it still wins.
TEST(PersonalPhase, AnAmbitiousWandererPrefersAnUnownedCastleUntilANearerOneComes) {
    struct Case {
        int lastDistance;
        int settlesAt;  // 0 the near owned, 1 the unowned, 2 the last
    };
    // Home is at (10,10): the owned castle is 50 away and the unowned 500. With the last castle 30
    // away it is nearer than 50 and wins; at 60 it is not, so the unowned choice stands, compared
    // against the owned 50 and not its own 500.
    for (const Case k : {Case{30, 2}, Case{60, 1}}) {
        Household h;
        // A thousand troops at home make his own castle the strong one the description speaks of.
        castles[h.castle].troops = castles[h.castle].totalTroops = 1000;
        const int owned = h.world.AddCastle(h.house, scaleSmall, 60, 10);
        const int unowned = h.world.AddCastle(0, scaleSmall, 510, 10);
        const int last = h.world.AddCastle(h.house, scaleSmall, 10 + k.lastDistance, 10);
        // The wanderer belongs to no house; ambition 7 and the warrior archetype are what make him
        // look at empty castles.
        const int wanderer = h.world.AddPerson(0, h.castle, statusMasterless);
        persons[wanderer].ambition = 7;
        persons[wanderer].archetype = Archetype::warrior;
        uiState.actingPerson = wanderer;
        // A seed whose three draws all let the castle be looked at.
        uint32_t seed = 1;
        // Searches upward from 1 for a seed whose first three draws, each taken modulo 1000, are
        // all at most 300, then restarts the generator from it.
        for (;; ++seed) {
            KitSrand(seed);
            const int a = KitRand() % 1000, b = KitRand() % 1000, c = KitRand() % 1000;
            if (a <= 300 && b <= 300 && c <= 300) break;
        }
        KitSrand(seed);
        MoveMasterlessResidenceAi();
        const int expected[] = {owned, unowned, last};
        // Both his home and where he stands must be the chosen castle.
        EXPECT_EQ(persons[wanderer].homeCastle, expected[k.settlesAt]) << k.lastDistance;
        EXPECT_EQ(persons[wanderer].location, expected[k.settlesAt]) << k.lastDistance;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// Every shop of the map is searched and the last fitting piece he can pay
// for is bought, not the best.
TEST(PersonalPhase, AManBuysTheLastFittingTeaBowlOfTheMapForHimself) {
    ItemTableKept kept;
    Household h;
    // A second shop, far off and with no house, shows the purchase is not limited to castles
    // within reach.
    const int far = h.world.AddCastle(0, scaleSmall, 3000, 3000);
    // Five tea utensils with consecutive ids; the grades and prices below go to them in the same
    // order.
    const int worn = 160, fine = 161, plain = 162, dear = 163, good = 164;
    const int grades[] = {2, 4, 3, 5, 3};
    const int prices[] = {100, 500, 400, 3000, 500};
    for (int i = 0; i < 5; ++i) {
        itemDefs[worn + i] = ItemDef{};
        itemDefs[worn + i].kind = itemTeaUtensil;
        itemDefs[worn + i].grade = grades[i];
        itemDefs[worn + i].price = prices[i];
    }
    // He already holds the worn piece, so the purchase lands in slot 1.
    personItems[h.man].held[0] = worn;
    castleShopItems[h.castle][7] = good;
    castleShopItems[far][2] = fine;
    castleShopItems[far][5] = dear;
    castleShopItems[far][8] = plain;
    // Worn sits in the last slot of the far shop and is still not the one taken; dear at 3000 is
    // beyond his 2000 gold.
    castleShopItems[far][9] = worn;
    Person& m = persons[h.man];
    m.gold = 2000;
    const int points = m.actionPoints;
    BuyItemOfCategoryAi(itemCategoryTea);
    // Plain, at 400 gold, is bought from the far shop's slot 8, ahead of the better fine at 500
    // and of good at home.
    EXPECT_EQ(personItems[h.man].held[1], plain);
    EXPECT_EQ(castleShopItems[far][8], 0);
    EXPECT_EQ(castleShopItems[far][2], fine);
    EXPECT_EQ(castleShopItems[h.castle][7], good);
    // 2000 less plain's 400 leaves 1600, and he neither moves nor spends action points to buy from
    // a far shop.
    EXPECT_EQ(m.gold, 1600);
    EXPECT_EQ(m.location, h.castle);
    EXPECT_EQ(m.actionPoints, points);
    // Shops and held items are emptied before the world check so the last run leaves no items
    // behind.
    for (int s = 0; s < 10; ++s) castleShopItems[h.castle][s] = castleShopItems[far][s] = 0;
    personItems[h.man].held[0] = personItems[h.man].held[1] = 0;
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// A piece bought for its bonus counts in his abilities from the moment it is
// his, as a piece taken from the storehouse or given as a reward does.
TEST(PersonalPhase, AnItemBoughtForItsBonusRaisesHisAbilityAtOnce) {
    ItemTableKept kept;
    Household h;
    const int fan = 165;
    itemDefs[fan] = ItemDef{};
    itemDefs[fan].kind = itemOther;
    itemDefs[fan].grade = 3;
    itemDefs[fan].price = 500;
    itemDefs[fan].stat = statLeadership;
    itemDefs[fan].bonus = 7;
    castleShopItems[h.castle][3] = fan;
    Person& m = persons[h.man];
    m.baseLeadership = 40;
    // The abilities are recomputed first, so leadership starts at the base 40 before the fan is
    // bought.
    RecomputePersonAbilities(h.man);
    ASSERT_EQ(m.leadership, 40);
    m.gold = 2000;
    BuyItemOfCategoryAi(itemCategoryAbility);
    EXPECT_EQ(personItems[h.man].held[0], fan);
    EXPECT_EQ(m.gold, 1500);
    // The fan's bonus of 7 is counted at once: 40 becomes 47 without another recompute; the 500
    // price leaves 1500 of his 2000 gold.
    EXPECT_EQ(m.leadership, 47);
    // The shop slot and the held item are cleared and the abilities recomputed, so the world check
    // sees leadership back at its base.
    castleShopItems[h.castle][3] = 0;
    personItems[h.man].held[0] = 0;
    RecomputePersonAbilities(h.man);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

TEST(PersonalPhase, ThreeAcquaintancesAreAllInvited) {
    Household h;
    // The rows are static, as one full list of kPersonListRows, and zeroed at the start of each
    // seed.
    static ListRow rows[kPersonListRows];
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::memset(rows, 0, sizeof rows);
        // Each seed adds three new retainers to the same world and fills the first three rows with
        // them; the rest keep id 0.
        for (int i = 0; i < 3; ++i) rows[i].id = h.world.AddPerson(h.house, h.castle, statusRetainer);
        KitSrand(seed);
        PickTeaPartyGuests(rows);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].ticked, 1) << seed;
        // The row after the three named guests, empty, is never ticked.
        EXPECT_EQ(rows[3].ticked, 0) << seed;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

TEST(PersonalPhase, APlayerTheHostLikesTooLittleIsNeverInvited) {
    struct Case {
        int affinity;
        int ticked;
    };
    // The host likes the player lord at 74 or 75; the lord is left out at 74 and ticked at 75.
    for (const Case k : {Case{74, 0}, Case{75, 1}}) {
        Household h;
        h.world.SetPlayer(h.lord);
        affinity[h.man][h.lord] = k.affinity;
        static ListRow rows[kPersonListRows];
        std::memset(rows, 0, sizeof rows);
        rows[0].id = h.lord;
        PickTeaPartyGuests(rows);
        EXPECT_EQ(rows[0].ticked, k.ticked) << k.affinity;
    }
    // No world check after this run: the test sets an affinity one way only.
}

TEST(PersonalPhase, ATrainingLessonTeachesLessTheBetterHeIs) {
    struct Case {
        int target;
        int ability;
        int base;
        int experience;
    };
    // Experience falls as the base rises: valor gives 45 at 49, 25 at 50 and 5 at 80; stamina
    // steps at 249, 279 and 280; cavalry and navy step at lower bases.
    const Case cases[] = {
        {trainValor, abilityValor, 49, 45},          {trainValor, abilityValor, 50, 25},
        {trainValor, abilityValor, 80, 5},           {trainMartialArts, abilityMartialArts, 79, 25},
        {trainStamina, abilityStamina, 249, 45},     {trainStamina, abilityStamina, 279, 25},
        {trainStamina, abilityStamina, 280, 5},      {trainCavalry, abilityCavalry, 6, 30},
        {trainCavalry, abilityCavalry, 10, 15},      {trainNavy, abilityNavy, 11, 4},
    };
    for (const Case& k : cases) {
        Household h;
        // His twin is given the lesson's experience directly.
        const int twin = h.world.AddPerson(h.house, h.castle, statusRetainer, {.superior = h.lord});
        Person& m = persons[h.man];
        BaseAbility(m, k.ability) = BaseAbility(persons[twin], k.ability) = k.base;
        // The generator is seeded with 3 before both the direct grant and the lesson, so any
        // random part of the experience comes out alike.
        KitSrand(3);
        AddAbilityExperience(twin, k.ability, k.experience);
        m.standingOrder = standingAbilityTraining;
        m.standingOrderTarget = k.target;
        KitSrand(3);
        CarryOutCommission(0);
        EXPECT_EQ(m.abilityExp[k.ability], persons[twin].abilityExp[k.ability]) << k.target << " at " << k.base;
        // The lesson costs 30 of his 200 points and earns 5 merit, and the training order stays
        // for the next turn.
        EXPECT_EQ(m.actionPoints, 170) << k.target;
        EXPECT_EQ(m.merit, 5) << k.target;
        EXPECT_EQ(m.standingOrder, standingAbilityTraining) << k.target;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

TEST(PersonalPhase, ASaleForTheLordWaitsUntilHeHoldsTheAmount) {
    struct Case {
        int lordRice;
        int amountLeft;
    };
    // Selling 500 rice waits while the lord holds 499; at 500 the whole amount is sold and nothing
    // is left on the order.
    for (const Case k : {Case{499, 500}, Case{500, 0}}) {
        Household h;
        persons[h.lord].provisions = k.lordRice;
        persons[h.lord].gold = 1000;
        Person& m = persons[h.man];
        m.standingOrder = standingSellSupplies;
        m.standingOrderTarget = commissionRice;
        m.standingOrderAmount = 500;
        m.provisions = 3000;
        CarryOutCommission(0);
        EXPECT_EQ(m.standingOrderAmount, k.amountLeft) << k.lordRice;
        EXPECT_EQ(persons[h.lord].provisions, k.lordRice - (500 - k.amountLeft)) << k.lordRice;
        // The rice sold is the lord's: the man's own 3000 are never touched.
        EXPECT_EQ(m.provisions, 3000) << k.lordRice;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// The sale's 125 gold comes into the lord's purse before the man's wage of
// 100 leaves it, so a lord with less than 100 gold still has his rice sold.
TEST(PersonalPhase, ASaleForTheLordIsMadeWhateverHisPurseHolds) {
    for (const int gold : {0, 99, 100}) {
        Household h;
        persons[h.lord].provisions = 500;
        persons[h.lord].gold = gold;
        Person& m = persons[h.man];
        m.gold = 0;
        m.standingOrder = standingSellSupplies;
        m.standingOrderTarget = commissionRice;
        m.standingOrderAmount = 500;
        CarryOutCommission(0);
        EXPECT_EQ(persons[h.lord].provisions, 0) << gold;
        // 500 rice at 50 per 100 is 250, half of which, 125, reaches the lord before the wage of
        // 100 leaves; from 0 gold he ends with 25.
        EXPECT_EQ(persons[h.lord].gold, gold + 500 * 50 / 100 / 2 - 100) << gold;
        EXPECT_EQ(m.gold, 100) << gold;
        // The sale finishes the order, which is then cleared.
        EXPECT_EQ(m.standingOrder, standingNone) << gold;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

TEST(PersonalPhase, APurchaseForTheLordStopsAtHisGoldAndKeepsTheRest) {
    Household h;
    // 600 gold cannot buy 5000 rice, so only part of the order is filled and the rest is left on
    // it.
    persons[h.lord].gold = 600;
    Person& m = persons[h.man];
    m.gold = 70;
    m.standingOrder = standingBuySupplies;
    m.standingOrderTarget = commissionRice;
    m.standingOrderAmount = 5000;
    CarryOutCommission(0);
    EXPECT_GT(m.standingOrderAmount, 0);
    EXPECT_LT(m.standingOrderAmount, 5000);
    // At least 100 of the lord's gold is left in his purse.
    EXPECT_GE(persons[h.lord].gold, 100);
    EXPECT_EQ(persons[h.lord].provisions, 5000 - m.standingOrderAmount);
    // The man's own 70 gold is not spent on the lord's purchase.
    EXPECT_EQ(m.gold, 70);
    EXPECT_EQ(m.standingOrder, standingBuySupplies);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// A lord under 100 gold still sends his man: he walks to the cheapest market
// in reach, but the purse he carries (all but the lord's 100) holds nothing,
// so nothing is bought, nothing is paid and the order stands.
TEST(PersonalPhase, APurchaseForALordUnder100GoldGoesToMarketAndBuysNothing) {
    for (const int gold : {50, 99}) {
        Household h;
        // A market 10 away sells rice at 40, cheaper than the home castle's 50, so it is the one
        // he walks to.
        const int cheap = h.world.AddCastle(h.house, scaleSmall, 20, 10);
        OpenMarket(castles[cheap]);
        castles[cheap].ricePrice = 40;
        persons[h.lord].gold = gold;
        persons[h.lord].provisions = 700;
        Person& m = persons[h.man];
        m.gold = 70;
        m.provisions = 300;
        m.standingOrder = standingBuySupplies;
        m.standingOrderTarget = commissionRice;
        m.standingOrderAmount = 1000;
        CarryOutCommission(0);
        EXPECT_EQ(m.location, cheap) << gold;
        // The walk costs 10 of his 200 points, though nothing is bought.
        EXPECT_EQ(m.actionPoints, 190) << gold;
        EXPECT_EQ(persons[h.lord].gold, gold) << gold;
        EXPECT_EQ(persons[h.lord].provisions, 700) << gold;
        EXPECT_EQ(castles[cheap].riceStock, 50000) << gold;
        EXPECT_EQ(m.gold, 70) << gold;
        EXPECT_EQ(m.provisions, 300) << gold;
        EXPECT_EQ(m.standingOrder, standingBuySupplies) << gold;
        EXPECT_EQ(m.standingOrderAmount, 1000) << gold;
        // With no purchase there is no merit and no wage: both purses and all stocks stay where
        // they began.
        EXPECT_EQ(m.merit, 0) << gold;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// The lord pays the price (the piece's 1000 and 100 more, or 800 to a
// thrifty buyer) and then the man's wage of 100: a lord short of the two
// together waits, even with the price itself in hand.
TEST(PersonalPhase, AnItemForTheStorehouseWaitsUntilTheLordCanPayAll) {
    ItemTableKept kept;
    struct Case {
        int lordGold;
        bool thrifty;
        bool bought;
    };
    const int bowl = 151;
    // Without the trading effect the lord needs 1200 (1100 for the piece, 100 wage); with it he
    // needs 900 (800 and 100). Each threshold is shown with the values 100 and one unit below it.
    const Case cases[] = {
        {1100, false, false}, {1199, false, false}, {1200, false, true},
        {800, true, false},   {899, true, false},   {900, true, true},
    };
    for (const Case k : cases) {
        Household h;
        testing_support::EffectGrants effects;
        // A thrifty buyer is one granted kEffectTrading.
        if (k.thrifty) effects.Give(h.man, kEffectTrading);
        itemDefs[bowl] = ItemDef{};
        itemDefs[bowl].kind = itemTeaUtensil;
        itemDefs[bowl].grade = 3;
        itemDefs[bowl].price = 1000;
        // The storehouse starts empty of the bowl, and the home shop sells it in slot 4.
        storehouse[bowl] = 0;
        castleShopItems[h.castle][4] = bowl;
        persons[h.lord].gold = k.lordGold;
        Person& m = persons[h.man];
        m.standingOrder = standingBuyGoods;
        m.standingOrderTarget = bowl;
        CarryOutCommission(1);
        EXPECT_EQ(storehouse[bowl], k.bought ? 1 : 0) << k.lordGold << (k.thrifty ? " thrifty" : "");
        // A purchase leaves the lord with nothing: 1200 less 1100 and 100, or 900 less 800 and
        // 100.
        EXPECT_EQ(persons[h.lord].gold, k.bought ? 0 : k.lordGold) << k.lordGold;
        EXPECT_EQ(m.standingOrder, k.bought ? standingNone : standingBuyGoods) << k.lordGold;
        storehouse[bowl] = 0;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

TEST(PersonalPhase, ScoutingWithNothingLeftInReachCostsNothing) {
    Household h;
    const int near = h.world.AddCastle(0, scaleSmall, 20, 10);
    h.world.AddCastle(0, scaleSmall, 2000, 2000);
    // His own castle is fully known, so only the near and far unowned castles are left to learn.
    castleKnowledge[h.house][h.castle] = kFullyKnown;
    persons[h.lord].gold = 1000;
    Person& m = persons[h.man];
    m.intellect = 50;
    m.standingOrder = standingScouting;
    CarryOutCommission(1);
    // One trip found the near castle; the far one is out of reach.
    EXPECT_EQ(castleKnowledge[h.house][near], 50 / 15 + 1);
    EXPECT_EQ(m.actionPoints, 150);
    EXPECT_EQ(persons[h.lord].gold, 950);
    // A second call finds nothing left in reach and charges neither points nor gold, but the order
    // stays.
    CarryOutCommission(1);
    EXPECT_EQ(m.actionPoints, 150);
    EXPECT_EQ(persons[h.lord].gold, 950);
    EXPECT_EQ(m.standingOrder, standingScouting);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// A masterless player's man scouts for him into the knowledge of house 0,
// the row the player's own castle list reads.
TEST(PersonalPhase, AMasterlessLordsManScoutsIntoTheRowOfNoHouse) {
    Household h;
    // The masterless lord and his man both live in a castle that belongs to no house, with a
    // second one 10 away.
    const int home = h.world.AddCastle(0, scaleSmall, 500, 500);
    const int near = h.world.AddCastle(0, scaleSmall, 510, 500);
    const int far = h.world.AddCastle(0, scaleSmall, 2000, 2000);
    const int ronin = h.world.AddPerson(0, home, statusMasterless);
    const int man = h.world.AddPerson(0, home, statusMasterless, {.superior = ronin});
    h.world.SetPlayer(ronin);
    persons[ronin].gold = 1000;
    Person& m = persons[man];
    m.gold = 0;
    m.intellect = 15;  // reach 780
    m.actionPoints = 200;
    m.standingOrder = standingScouting;
    uiState.actingPerson = man;
    CarryOutCommission(1);
    const int known = 15 / 15 + 1;
    // Intellect 15 gives 15 / 15 + 1 = 2 knowledge, entered in house 0's row for his home and for
    // the castle next to it.
    EXPECT_EQ(castleKnowledge[0][home], known);
    EXPECT_EQ(castleKnowledge[0][near], known);
    EXPECT_EQ(castleKnowledge[0][h.castle], 0) << "out of reach";
    EXPECT_EQ(castleKnowledge[0][far], 0) << "out of reach";
    EXPECT_EQ(castleKnowledge[h.house][near], 0) << "another house learns nothing";
    // Two trips, one for each castle in reach, take 100 of his 200 points.
    EXPECT_EQ(m.actionPoints, 100) << "two trips";
    EXPECT_EQ(persons[ronin].gold, 950) << "the lord pays once a turn";
    // The 50 gold the lord pays reaches the man, who had none.
    EXPECT_EQ(m.gold, 50);
    EXPECT_EQ(m.standingOrder, standingScouting);
    // The player is made the acting person so GetPlayerKnowledgeOfCastle reads as the player's
    // castle list would.
    uiState.actingPerson = ronin;
    EXPECT_EQ(GetPlayerKnowledgeOfCastle(near), known) << "what the player's castle list shows";
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// A masterless man short of rice has nobody above him to take his men: they
// stay with him rather than pass to the nameless officer, off the map.
TEST(PersonalPhase, AMasterlessManShortOfRiceKeepsHisMen) {
    Household h;
    const int home = h.world.AddCastle(0, scaleSmall, 500, 500);
    const int ronin = h.world.AddPerson(0, home, statusMasterless);
    const int follower = h.world.AddPerson(0, home, statusMasterless, {.superior = ronin});
    persons[follower].fief = 300;
    Person& r = persons[ronin];
    r.fief = 0;
    r.expenses = 300;
    r.provisions = 0;
    uiState.actingPerson = ronin;
    // Handing over is called with provisions of 0 against 300 expenses and no fief, well short.
    HandOverRetainersWhenShortAi();
    EXPECT_EQ(persons[follower].superior, ronin);
    EXPECT_EQ(persons[follower].homeCastle, home);
    EXPECT_EQ(persons[follower].location, home);
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

// With nobody above him the order is void: it is cleared before anything is
// done, and nobody (the nameless officer least of all) pays or is paid.
TEST(PersonalPhase, AnOrderOfAManWithNoLordIsOnlyCleared) {
    ItemTableKept kept;
    const int bowl = 153;
    struct Case {
        int order;
        int target;
        int amount;
    };
    const Case cases[] = {
        {standingAbilityTraining, trainValor, 0}, {standingBuySupplies, commissionRice, 1000},
        {standingSellSupplies, commissionRice, 100}, {standingBuyGoods, bowl, 0},
        {standingScouting, 0, 0},                 {standingRecruiting, 0, 0},
    };
    for (const Case& k : cases) {
        Household h;
        itemDefs[bowl] = ItemDef{};
        itemDefs[bowl].kind = itemTeaUtensil;
        itemDefs[bowl].grade = 3;
        itemDefs[bowl].price = 100;
        storehouse[bowl] = 0;
        castleShopItems[h.castle][0] = bowl;
        const int home = h.world.AddCastle(0, scaleSmall, 20, 10);
        const int ronin = h.world.AddPerson(0, home, statusMasterless);
        // Person 0 is given gold and rice so that a payment to or from him would show; both are
        // zeroed again after the checks.
        persons[0].gold = 20000;
        persons[0].provisions = 5000;
        Person& r = persons[ronin];
        r.gold = 500;
        r.provisions = 500;
        r.actionPoints = 200;
        r.standingOrder = k.order;
        r.standingOrderTarget = k.target;
        r.standingOrderAmount = k.amount;
        uiState.actingPerson = ronin;
        CarryOutCommission(0);
        EXPECT_EQ(r.standingOrder, standingNone) << k.order;
        EXPECT_EQ(r.standingOrderTarget, 0) << k.order;
        EXPECT_EQ(r.standingOrderAmount, 0) << k.order;
        // Nothing is spent: points, gold, rice and merit all stay as set, and neither the
        // storehouse nor house 0's knowledge gains anything.
        EXPECT_EQ(r.actionPoints, 200) << k.order;
        EXPECT_EQ(r.gold, 500) << k.order;
        EXPECT_EQ(r.provisions, 500) << k.order;
        EXPECT_EQ(r.merit, 0) << k.order;
        EXPECT_EQ(persons[0].gold, 20000) << k.order;
        EXPECT_EQ(persons[0].provisions, 5000) << k.order;
        EXPECT_EQ(storehouse[bowl], 0) << k.order;
        EXPECT_EQ(castleKnowledge[0][home], 0) << k.order;
        persons[0].gold = 0;
        persons[0].provisions = 0;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

TEST(PersonalPhase, ThePlayerHearsOfEveryFinishedOrder) {
    ItemTableKept kept;
    struct Case {
        int order;
        int target;
        int amount;
        const char* report;
    };
    const int bowl = 152;
    const Case cases[] = {
        {standingBuySupplies, commissionRice, 1000, "人物2は命じられた兵糧の購入を終えました。"},
        {standingSellSupplies, commissionGuns, 100, "人物2は命じられた鉄砲の売却を終えました。"},
        {standingBuyGoods, bowl, 0, "人物2は命じられた赤楽茶碗の購入を終えました。"},
        {standingRecruiting, 0, 0, "人物2は命じられた募兵の指示を終えました。"},
    };
    for (const Case& k : cases) {
        // Each case builds its own headless game alongside the household, for the report screen
        // the script waits on.
        HeadlessGame game;
        Household h;
        h.world.SetPlayer(h.lord);
        itemDefs[bowl] = ItemDef{};
        itemDefs[bowl].kind = itemTeaUtensil;
        itemDefs[bowl].grade = 3;
        itemDefs[bowl].price = 100;
        // The bowl's name is written into the item names so the purchase report can show it.
        std::strcpy(itemNames[bowl], "赤楽茶碗");
        storehouse[bowl] = 0;
        castleShopItems[h.castle][0] = bowl;
        Person& lord = persons[h.lord];
        lord.gold = 20000;
        // The lord holds the 100 guns the sale case is ordered to sell, and 20000 gold for the
        // purchases.
        lord.guns = 100;
        lord.grade = gradeFootCaptain;
        Person& m = persons[h.man];
        m.standingOrder = k.order;
        m.standingOrderTarget = k.target;
        m.standingOrderAmount = k.amount;
        ScreenScript script;
        // The script waits for the exact report text and then clicks to dismiss it; a report that
        // never appears leaves the wait unmet.
        script.WaitText(k.report).ClickAt(320, 240);
        testing_support::RunUnderScript(script, [] { CarryOutCommission(1); });
        EXPECT_EQ(m.standingOrder, standingNone) << k.report;
        // Every finished order pays the man his wage of 100.
        EXPECT_EQ(m.gold, 100) << k.report;
        storehouse[bowl] = 0;
    }
    EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
}

}  // namespace
