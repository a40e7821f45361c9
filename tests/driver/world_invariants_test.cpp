// The world checker: every sample scenario and a random one start sound, and
// each kind of fault put into a small sound world by hand is caught and named.
#include "tests/driver/world_invariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/random_scenario.h"
#include "world/world_queries.h"

namespace {

using testing_support::CheckWorldInvariants;

TEST(WorldInvariants, EverySampleScenarioAndARandomOneStartSound) {
    testing_support::HeadlessGame game;
    for (int scenario : {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24}) {
        ASSERT_EQ(testing_support::LoadSampleScenario(scenario), 0) << "scenario " << scenario << " is not built";
        // As a new game starts the first turn.
        uiState.mainState = GameState::nextTurn;
        EXPECT_EQ(CheckWorldInvariants(), "") << "scenario " << scenario;
    }
    KitSrand(5);
    ASSERT_EQ(BuildRandomScenario(RandomScenarioSettings{0, 0, 0, 0}), 1);
    uiState.mainState = GameState::nextTurn;
    EXPECT_EQ(CheckWorldInvariants(), "") << "the random scenario";
}

// Two houses of a daimyo and a retainer each, a third castle of the first
// house under its own lord, and a masterless person: sound as built.
struct SmallWorld {
    // The members are built in declaration order, which fixes the ids the messages below expect:
    // houses east 1 and west 2; castles eastCastle 1, westCastle 2 and outpost 3; persons eastHead
    // 1, eastAide 2, outpostLord 3, westHead 4, westAide 5 and wanderer 6. A person added later by
    // AddMan is 7, then 8.
    testing_support::TestWorld world;
    int east = world.AddHouse("東雲");
    int west = world.AddHouse("西風");
    int eastCastle = world.AddCastle(east, scaleMedium, 10, 10, "朝霧城");
    int westCastle = world.AddCastle(west, scaleMedium, 60, 10, "夕凪城");
    int outpost = world.AddCastle(east, scaleSmall, 20, 40, "小波城");
    int eastHead = world.AddPerson(east, eastCastle, statusDaimyo);
    int eastAide = world.AddPerson(east, eastCastle, statusRetainer, {.superior = eastHead});
    int outpostLord = world.AddPerson(east, outpost, statusCastleLord, {.superior = eastHead});
    int westHead = world.AddPerson(west, westCastle, statusDaimyo);
    int westAide = world.AddPerson(west, westCastle, statusRetainer, {.superior = westHead});
    int wanderer = world.AddPerson(0, westCastle, statusMasterless);

    // The recount runs after every member has been built, so the stored counters and posts match
    // the world as built and the soundness assertions in the tests hold from the start.
    SmallWorld() {
        testing_support::RecountWorld();
        uiState.mainState = GameState::nextTurn;
    }
};

// Sets both the state and the injury, so the person is wholly dead. The "dead in play" case below
// sets the injury alone to get its own message.
void Kill(int person) {
    persons[person].state = personDead;
    persons[person].injury = injuryDead;
}

// One more person in the small world, its counts recounted; the posts are
// settled before the caller writes the masters he means to test.
int AddMan(SmallWorld& w, int house, int castle, int status, int superior) {
    // The recount happens here, before the caller rewrites any superior or lender. A later write
    // is then judged as it stands and is not derived away.
    const int id = w.world.AddPerson(house, castle, status, {.superior = superior});
    testing_support::RecountWorld();
    return id;
}

// A corps of one castle: the outpost's lord commands it.
void MakeOutpostACorps(SmallWorld& w) {
    // The status is set before AssignCorps, so person 3 is a corps commander by the time a case
    // names him as someone's master.
    persons[w.outpostLord].status = statusCorpsCommander;
    w.world.AssignCorps(w.outpost, w.outpostLord);
}

// Each case gets a fresh SmallWorld and must be sound before it is broken, so the message comes
// from that break alone. find() is used because one break may report more lines than the one
// expected.
TEST(WorldInvariants, EachKindOfFaultIsCaughtWithItsMessage) {
    struct Case {
        const char* fault;
        std::function<void(SmallWorld&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"an id outside its table", [](SmallWorld& w) { persons[w.eastAide].house = kHouseSlots + 5; },
         "person 2 holds an id outside its table"},
        {"a post held by the dead", [](SmallWorld& w) { Kill(w.outpostLord); }, "lord of 3 is 3, not alive"},
        {"a family link to an empty slot", [](SmallWorld& w) { persons[w.westAide].father = 77; },
         "father of 5 is 77, an empty slot"},
        {"a house's castle with no head", [](SmallWorld& w) { houses[w.west].head = 0; }, "castle 2 of house 2, not in being"},
        {"affinity on one side", [](SmallWorld& w) { affinity[w.eastHead][w.westHead] = 80; }, "affinity of 1 and 4 is 80/50"},
        {"a treaty on one side", [](SmallWorld& w) { houseRelations[w.east][w.west].treaty = treatyVassal; },
         "houses 1 and 2 disagree: treaty 2/0"},
        {"kinship that is not its own mirror",
         [](SmallWorld& w) {
             // Both directions are written, but with values that are not each other's mirror. The
             // report names the lower id, 1, first.
             kinship[w.eastAide][w.eastHead] = kinFather;
             kinship[w.eastHead][w.eastAide] = kinNephew;
         },
         "kinship of 1 and 2 is 29/1, not each other's mirror"},
        {"two castles under one lord", [](SmallWorld& w) { castles[w.eastCastle].lord = w.outpostLord; },
         "person 3 is lord of castles 1 and 3"},
        {"a stale castle count", [](SmallWorld& w) { castles[w.westCastle].roninCount = 0; }, "castle 2 counts 2/0/"},
        {"two retainers serving each other",
         [](SmallWorld& w) {
             // Page 7 serves aide 2 and aide 2 is made to serve page 7: the shortest circle, two
             // men long.
             const int page = AddMan(w, w.east, w.eastCastle, statusRetainer, w.eastAide);
             persons[w.eastAide].superior = page;
         },
         "person 2's chain of lords comes back to him through 7"},
        {"a circle through a lender, the superior aside",
         [](SmallWorld& w) {
             const int page = AddMan(w, w.east, w.eastCastle, statusRetainer, w.eastAide);
             // The aide keeps the head as his superior, yet his lender 7 closes the circle.
             // Lenders are followed in the chain, not only superiors.
             persons[w.eastAide].dispatchingMaster = page;
         },
         "person 7's chain of lords comes back to him through 2"},
        {"a masterless band whose leader follows his man",
         [](SmallWorld& w) {
             // Follower 7 serves the wanderer 6, and then the wanderer is made to serve him. A
             // band of masterless men is checked for circles like a house.
             const int follower = AddMan(w, 0, w.westCastle, statusMasterless, w.wanderer);
             persons[w.wanderer].superior = follower;
         },
         "person 6's chain of lords comes back to him through 7"},
        {"a person his own superior", [](SmallWorld& w) { persons[w.westAide].superior = w.westAide; },
         "person 5 is his own lord"},
        {"a head with a superior", [](SmallWorld& w) { persons[w.westHead].superior = w.westAide; },
         "head 4 of house 2 has superior 5"},
        {"a head lent by his corps commander",
         [](SmallWorld& w) {
             // The outpost becomes a corps first, so the head's lender is a corps commander. A
             // head may still have no lender at all.
             MakeOutpostACorps(w);
             persons[w.eastHead].dispatchingMaster = w.outpostLord;
         },
         "head 1 of house 1 has dispatching master 3"},
        {"a masterless man with a duty", [](SmallWorld& w) { persons[w.wanderer].duty = dutyIntelligence; },
         "person 6 of no house holds magistrate duty 8"},
        {"a masterless follower with a duty",
         [](SmallWorld& w) {
             const int follower = AddMan(w, 0, w.westCastle, statusMasterless, w.wanderer);
             persons[follower].duty = dutyGuard;
         },
         "person 7 of no house holds magistrate duty 7"},
        {"the dead in play", [](SmallWorld& w) { persons[w.wanderer].injury = injuryDead; }, "person 6 is dead but in play"},
        {"a wrong count of persons in play", [](SmallWorld&) { gameHeader.personsInPlay = 7; },
         "the header counts 7 persons in play, not 6"},
        {"a unit led by the dead",
         [](SmallWorld& w) {
             // Slot 0 of unit 1 is filled as an officer on the field before its officer is killed.
             // The check also looks at battle units, not only at persons.
             OfficerSlot& leader = battleUnits[1].slot[0];
             leader.status = slotOnField;
             leader.officer = w.westAide;
             leader.house = w.west;
             leader.originCastle = w.westCastle;
             Kill(w.westAide);
         },
         "officer of unit 1 is 5, not alive"},
        {"a request naming nobody",
         [](SmallWorld& w) {
             CastleRequest& r = castleRequests[w.outpost][0];
             r.kind = requestDelivery;
             r.originCastle = w.outpost;
             // kPersonSlots + 1 lies past the person table, so this delivery request names nobody
             // it may name.
             r.target = kPersonSlots + 1;
         },
         "request 0 of castle 3 of kind 5 names nothing it may"},
    };
    // Each case is checked separately, so a case that breaks the world more widely cannot hide
    // another case's message.
    for (const Case& c : cases) {
        SmallWorld w;
        ASSERT_EQ(CheckWorldInvariants(), "") << "the small world is not sound before " << c.fault;
        c.breakIt(w);
        const std::string found = CheckWorldInvariants();
        EXPECT_NE(found.find(c.message), std::string::npos) << c.fault << ": got\n" << found;
    }
}

// Only the men on a circle are named, each with the man whose lord he is: a
// man whose chain runs into the circle from below is not, and a lender
// stands before the superior in the chain.
TEST(WorldInvariants, ACircleOfLordsNamesEachManOnItOnce) {
    SmallWorld w;
    // Page 7 and groom 8 serve aide 2, and boy 9 serves page 7.
    const int page = AddMan(w, w.east, w.eastCastle, statusRetainer, w.eastAide);
    const int groom = AddMan(w, w.east, w.eastCastle, statusRetainer, w.eastAide);
    const int boy = AddMan(w, w.east, w.eastCastle, statusRetainer, page);
    ASSERT_EQ(CheckWorldInvariants(), "");
    // This forms the circle 2 → 7 → 8 → 2. Page 7's lender 8 is followed before his superior 1,
    // and groom 8 serves 2. Each line names the man one step back on the circle, and boy 9, who
    // only hangs below it, is never named.
    persons[w.eastAide].superior = page;
    persons[page].superior = w.eastHead;
    persons[page].dispatchingMaster = groom;
    persons[groom].superior = w.eastAide;
    EXPECT_EQ(CheckWorldInvariants(), "person 2's chain of lords comes back to him through 8\n"
                                      "person 7's chain of lords comes back to him through 2\n"
                                      "person 8's chain of lords comes back to him through 7\n");
    // The lord lookup for the boy still ends at the page, so the circle above leaves a man below
    // it untouched.
    EXPECT_EQ(GetPersonLord(boy), page);
}

// Chains that end, lenders and duties as the rules leave them: no fault.
TEST(WorldInvariants, SoundChainsOfLordsAndDutiesAreNoFault) {
    struct Case {
        const char* world;
        std::function<void(SmallWorld&)> set;
    };
    const Case cases[] = {
        {"a retainer lent by the head to the outpost's lord",
         [](SmallWorld& w) {
             // The aide's superior is the outpost's lord while the head lends him. This is a sound
             // chain because it ends at the head.
             persons[w.eastAide].superior = w.outpostLord;
             persons[w.eastAide].dispatchingMaster = w.eastHead;
         }},
        {"a castle lord under his corps commander, a retainer under him",
         [](SmallWorld& w) {
             // A new retainer (7) is made corps commander over the outpost. The outpost's lord
             // then serves him, and a retainer (8) serves that lord: a chain three men deep that
             // ends at the head.
             const int commander = AddMan(w, w.east, w.eastCastle, statusRetainer, w.eastHead);
             persons[commander].status = statusCorpsCommander;
             w.world.AssignCorps(w.outpost, commander);
             persons[w.outpostLord].superior = commander;
             AddMan(w, w.east, w.outpost, statusRetainer, w.outpostLord);
         }},
        {"a masterless band of three", [](SmallWorld& w) {
             const int follower = AddMan(w, 0, w.westCastle, statusMasterless, w.wanderer);
             AddMan(w, 0, w.westCastle, statusMasterless, follower);
         }},
        {"magistrates of a house, the head among them",
         [](SmallWorld& w) {
             // A head may hold a magistrate duty himself, and so may a retainer of either house.
             persons[w.eastHead].duty = dutyAgriculture;
             persons[w.eastAide].duty = dutyIntelligence;
             persons[w.westAide].duty = dutyIronShipMaking;
         }},
    };
    for (const Case& c : cases) {
        SmallWorld w;
        c.set(w);
        EXPECT_EQ(CheckWorldInvariants(), "") << c.world;
    }
}

// Between two month ends the posts are first settled as the month end
// settles them: what that settlement clears (a head's superior) is no fault
// there, and what it keeps (a circle of retainers, a head's lender, a duty
// out of the house) is named as at the month end.
TEST(WorldInvariants, MidTurnTheNewFaultsAreJudgedOnSettledPosts) {
    struct Case {
        const char* fault;
        std::function<void(SmallWorld&)> breakIt;
        const char* message;  // "" when the settlement mends it
    };
    const Case cases[] = {
        {"two retainers serving each other",
         [](SmallWorld& w) {
             const int page = AddMan(w, w.east, w.eastCastle, statusRetainer, w.eastAide);
             persons[w.eastAide].superior = page;
         },
         "person 2's chain of lords comes back to him through 7"},
        {"a head lent by his corps commander",
         [](SmallWorld& w) {
             MakeOutpostACorps(w);
             persons[w.eastHead].dispatchingMaster = w.outpostLord;
         },
         "head 1 of house 1 has dispatching master 3"},
        {"a masterless man with a duty", [](SmallWorld& w) { persons[w.wanderer].duty = dutyGuard; },
         "person 6 of no house holds magistrate duty 7"},
        {"a head with a superior", [](SmallWorld& w) { persons[w.westHead].superior = w.westAide; }, ""},
    };
    for (const Case& c : cases) {
        SmallWorld w;
        c.breakIt(w);
        const std::string found = testing_support::CheckWorldInvariantsMidTurn();
        // An empty expected message selects an exact check for no faults; any other message is
        // looked for inside the report.
        if (c.message[0] == '\0') {
            EXPECT_EQ(found, "") << c.fault;
        } else {
            EXPECT_NE(found.find(c.message), std::string::npos) << c.fault << ": got\n" << found;
        }
    }
}

// A rule may leave a value past its range, and the record's next clamp
// brings it back: the world is sound meanwhile.
TEST(WorldInvariants, AValueTheNextClampBringsIntoRangeIsNoFault) {
    struct Case {
        const char* value;
        std::function<void(SmallWorld&)> set;
    };
    const Case cases[] = {
        {"training with no soldiers",
         [](SmallWorld& w) {
             // Training with no soldiers is left for the next clamp, so no fault is reported.
             persons[w.eastAide].troops = 0;
             persons[w.eastAide].training = 80;
         }},
        {"gold past the purse", [](SmallWorld& w) { persons[w.wanderer].gold = kPersonPurseCap + 1; }},
        {"fame below 0", [](SmallWorld& w) { persons[w.westAide].fame = -5; }},
        {"a castle's training past 150", [](SmallWorld& w) { castles[w.outpost].training = 151; }},
        {"a castle's public order past 200", [](SmallWorld& w) { castles[w.westCastle].publicOrder = 201; }},
        {"a house's fame past 10000", [](SmallWorld& w) { houses[w.east].fame = 10001; }},
    };
    for (const Case& c : cases) {
        SmallWorld w;
        c.set(w);
        EXPECT_EQ(CheckWorldInvariants(), "") << c.value;
    }
}

TEST(WorldInvariants, TheCheckLeavesTheWorldAsItFoundIt) {
    SmallWorld w;
    // Each of the three values would be changed by a clamp, a recount or a mirror if the check
    // wrote to the world.
    persons[w.wanderer].gold = kPersonPurseCap + 1;
    castles[w.westCastle].roninCount = 0;
    houseRelations[w.east][w.west].friendship = 90;
    CheckWorldInvariants();
    EXPECT_EQ(persons[w.wanderer].gold, kPersonPurseCap + 1);
    EXPECT_EQ(castles[w.westCastle].roninCount, 0);
    EXPECT_EQ(houseRelations[w.east][w.west].friendship, 90);
    // The mirror side keeps its own value, so a check that copied one side onto the other would be
    // caught here.
    EXPECT_NE(houseRelations[w.west][w.east].friendship, 90);
}

}  // namespace
