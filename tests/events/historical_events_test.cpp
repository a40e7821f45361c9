// The first five historical events on the sample world: each event's
// scenario loaded, only what the story needs brought about, the month end
// run with the scenes answered as they come, and the world checked after.
#include "events/historical_event_checks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/succession.h"
#include "events/historical_events.h"
#include "events/late_historical_events.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "strategy/month_end.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/checked_world_test.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/new_game_rules.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/record_upkeep.h"
#include "world/scene_object.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::U;

using namespace EventPerson;

// The sample world's castles and the item the stories name.
const int kHostagesCastle = 69;
// Castle and person ids in the sample world, named by the part they play in the stories. Tests
// assert against them directly, so they hold only for that world's data.
const int kInvadersRetreat = 49;
const int kBorderCastle = 72;
// Searched in this order for a lord to send visiting the border castle. The first castle whose
// lord qualifies is used.
const int kInvadersOtherCastles[] = {66, 67, 74, 68};
const int kRefuge = 186;
const int kInvadersSword = 134;
const int kSeniorGeneral = 7;
const int kSecondGiver = 8;
const int kEldestSon = 16;
const int kWife = 19;
const int kDesignatedHeir = 35;
const int kPage = 55;
const int kRetainersBrother = 57;
const int kHandoverSon = 106;
const int kHandoverFather = 270;
const int kLordsSeat = 93;
const int kCapturedCastle = 87;

// Scans the person's held-item slots and returns true on the first slot equal to the item, false
// if none is. Tests elsewhere empty a slot by setting it to 0.
bool Carries(int person, int item) {
    for (int held : personItems[person].held) {
        if (held == item) return true;
    }
    return false;
}

// Points the game at the built sample world once for each test. Tests then reset the world with
// Load and drive one event check, or a whole month end, with Return held so every scene page is
// answered. Tests whose world is left outside the ranges the base's checks expect set the
// inherited partialWorld_.
class HistoricalEventsSample : public testing_support::CheckedWorldTest {
protected:
    void SetUp() override {
        // The sample world's folder comes from a build-time macro. If a data file is missing, the
        // assertion fails SetUp, so gtest does not run the test body against a half-set-up game.
        const std::string world = TORVANE_SAMPLE_WORLD_DIR;
        ASSERT_TRUE(std::filesystem::exists(world + "/sdata/sdata8/sdata11.dat"))
            << "the sample world is not built in " << world;
        // Nothing is rasterized. Tests that need to know what a scene showed read sceneObjects
        // from a frame hook, or shown texts through a ScreenScript.
        HeadlessSetRasterizing(0);
        SetGameFolder(world.c_str());
        // Vocabulary tables and master data are loaded here, before any scenario is loaded by
        // Load.
        LoadVocabularyTables();
        LoadMasterData();
    }

    // Resets the world to one scenario. The seed is fixed before LoadScenario so the load and
    // everything after it draw the same random numbers on every run.
    void Load(int scenario) {
        KitSrand(11);
        ASSERT_EQ(LoadScenario(scenario), 0) << "scenario " << scenario;
        // New-game rules with 0 clear every progress flag (a later test checks this), so each
        // story starts with none of its events done.
        ApplyNewGameRules(0);
        // Person 0 is no person. With it every part is played by the computer, until a test sets a
        // player after Load.
        gameHeader.playerPerson = 0;
        uiState.actingPerson = 0;
        // The state tests later expect to find unchanged when an event lets the game go on.
        uiState.mainState = GameState::nextTurn;
    }

    // The first scenario in the year of the father and son's war, the
    // temple meeting behind it, with the player as the person.
    void LoadFatherSonWarPlayedBy(int player) {
        // The war's check waits for the temple-meeting flag (see the edge cases), so it is set by
        // hand. The player is set after Load, which would reset him to 0.
        Load(1);
        gameHeader.year = 1556;
        progressFlags[HistoricalEvent::templeMeeting] = 1;
        gameHeader.playerPerson = player;
    }

    // The month end with every page and line answered as soon as it shows.
    static void RunMonthEndAnswered() {
        // Return stays down for the whole month end, so every page and choice is taken as soon as
        // it shows. It is released afterwards so the next step starts with no key held.
        HeadlessSetKey(kReturnScan, 1);
        ProcessMonthEnd();
        HeadlessSetKey(kReturnScan, 0);
    }

    // Same as the month end, but for a single event check. The test then sees only that event's
    // effects, not the rest of the month's processing.
    static void RunAnswered(void (*check)()) {
        HeadlessSetKey(kReturnScan, 1);
        check();
        HeadlessSetKey(kReturnScan, 0);
    }

    HeadlessGame game_;
};

// What a story did, seen after its month end.
struct Story {
    // Shown by SCOPED_TRACE, so a failure names the story it came from.
    const char* name;
    int scenario;
    std::vector<int> years;  // one month end each, the year set first (0 keeps it)
    std::vector<int> done;   // events done once the last month end is over
    // Events whose flags must still be 0 after the last month end, so a story is shown not to have
    // set off another in passing.
    std::vector<int> notDone;
    std::function<void()> before;  // notes what the checks compare with
    // Runs after the last month end and checks the world against what before noted.
    std::function<void()> after;
};

// One global shared by every story's before and after. The lambdas capture nothing, so they reach
// it directly. Each story's after reads only the fields its own before has just set, so values
// left over from an earlier story are never read.
struct Noted {
    int invaderHouse = 0;
    bool borderWasTheInvaders = false;
    int oldDaimyosHouse = 0;
    int youngDaimyosHouse = 0;
    bool messengerServedTheOldDaimyo = false;
    int sonsNotoriety = 0;
    int retainersMerit = 0;
    int seatPopulation = 0;
    int capturedPopulation = 0;
    int rebelNotoriety = 0;
    int affinityToSecondGiver = 0;
} noted;

// Each story runs on a freshly loaded scenario. Its years are applied one month end at a time,
// then its flags and its after are checked.
TEST_F(HistoricalEventsSample, EachEventFiresInItsScenarioAndChangesTheWorldAsItsStoryTells) {
    const Story stories[] = {
        {"the invader falls in the rain, his hostage breaks away and allies with the victor",
         2,
         {0},
         {HistoricalEvent::invaderAmbushed, HistoricalEvent::formerVassalAlliance},
         {},
         [] {
             // Houses are found by their heads before the month end, because the month end can
             // change who heads what.
             noted.invaderHouse = FindHouseHeadedBy(kInvader);
             noted.youngDaimyosHouse = FindHouseHeadedBy(kYoungDaimyo);
             // The border checks in after run only when the invader held the border castle in the
             // loaded world.
             noted.borderWasTheInvaders = castles[kBorderCastle].house == noted.invaderHouse;
         },
         [] {
             const int a = noted.youngDaimyosHouse;
             // After the ambush the invader is dead and the young daimyo holds the invader's
             // sword.
             EXPECT_EQ(persons[kInvader].state, personDead);
             EXPECT_TRUE(Carries(kYoungDaimyo, kInvadersSword));
             if (noted.borderWasTheInvaders) {
                 EXPECT_EQ(castles[kBorderCastle].house, a);
                 // Persons from 1 up to personLimit. Every active man still in the invader's house
                 // must have a home castle other than the border castle, now the young daimyo's.
                 for (int p = 1; p < personLimit; ++p) {
                     if (persons[p].house == noted.invaderHouse && persons[p].state == personActive) {
                         EXPECT_NE(persons[p].homeCastle, kBorderCastle) << "person " << p;
                     }
                 }
             }
             // The hostage's house is looked up afresh: the alliance makes it, so it did not exist
             // when before ran.
             const int d = FindHouseHeadedBy(kFormerHostage);
             ASSERT_GT(d, 0) << "the hostage heads a house of his own";
             EXPECT_NE(d, noted.invaderHouse);
             EXPECT_EQ(castles[kHostagesCastle].house, d);
             EXPECT_EQ(persons[kFormerHostage].location, kHostagesCastle);
             // The alliance is checked in both directions, the marriage tie only from the
             // hostage's house to the young daimyo's.
             EXPECT_EQ(houseRelations[a][d].treaty, treatyAlliance);
             EXPECT_EQ(houseRelations[d][a].treaty, treatyAlliance);
             EXPECT_EQ(houseRelations[d][a].married, 1);
             // Both children are now active and in the hostage's new house, married to each other,
             // with the daughter under her husband.
             for (int p : {kHostagesSon, kYoungDaimyosDaughter}) {
                 EXPECT_EQ(persons[p].state, personActive) << p;
                 EXPECT_EQ(persons[p].house, d) << p;
             }
             EXPECT_EQ(persons[kHostagesSon].spouse, kYoungDaimyosDaughter);
             EXPECT_EQ(persons[kYoungDaimyosDaughter].spouse, kHostagesSon);
             EXPECT_EQ(persons[kYoungDaimyosDaughter].superior, kHostagesSon);
             // The hostage's family name, full name and house name are all rewritten by the story.
             // The expected strings are the sample world's own.
             EXPECT_EQ(U(familyNames[kFormerHostage]), U("常葉"));
             EXPECT_EQ(U(fullNames[kFormerHostage]), U("常葉家守"));
             EXPECT_EQ(U(houseNames[d]), U("常葉家"));
         }},
        {"the old daimyo meets his son-in-law; three years on his son rises and kills him",
         1,
         {1553, 1556},
         {HistoricalEvent::templeMeeting, HistoricalEvent::fatherSonWar},
         {HistoricalEvent::invaderAmbushed},
         [] {
             // The years vector runs two month ends: 1553 brings the meeting, 1556 the war. Each
             // year is set starting at month 1, and the houses noted here are from the first load.
             noted.oldDaimyosHouse = FindHouseHeadedBy(kOldDaimyo);
             noted.youngDaimyosHouse = FindHouseHeadedBy(kYoungDaimyo);
             // The messenger's checks run only if he was active and in the old daimyo's house
             // before the war.
             noted.messengerServedTheOldDaimyo =
                 persons[kMessenger].state == personActive && persons[kMessenger].house == noted.oldDaimyosHouse;
             noted.sonsNotoriety = persons[kEstrangedSon].notoriety;
         },
         [] {
             const int a = noted.youngDaimyosHouse;
             const int b = noted.oldDaimyosHouse;
             // The meeting left the young daimyo acquainted with the old one. The war then killed
             // the old daimyo, left his house under another head and broke its treaty with the
             // young daimyo's house.
             EXPECT_EQ(acquaintance[kYoungDaimyo][kOldDaimyo], 1);
             EXPECT_EQ(persons[kOldDaimyo].state, personDead);
             EXPECT_NE(houses[b].head, kOldDaimyo);
             EXPECT_EQ(houseRelations[a][b].treaty, treatyNone);
             // The learned retainer is left masterless at the refuge, bearing a grudge against the
             // son.
             EXPECT_EQ(persons[kLearnedRetainer].house, 0) << "masterless";
             EXPECT_EQ(persons[kLearnedRetainer].location, kRefuge);
             EXPECT_EQ(persons[kLearnedRetainer].grudgeTarget, kEstrangedSon);
             // Castles 1 to kLastCastle. None may keep the masterless retainer as lord or corps
             // commander.
             for (int c = 1; c <= kLastCastle; ++c) {
                 EXPECT_NE(castles[c].lord, kLearnedRetainer);
                 EXPECT_NE(castles[c].corpsCommander, kLearnedRetainer);
             }
             // Notoriety rises by 500, capped at 10000, and the check allows 100 below that. For
             // example, a son with 9800 must end with at least min(10300, 10000) - 100 = 9900.
             EXPECT_GE(persons[kEstrangedSon].notoriety, std::min(noted.sonsNotoriety + 500, 10000) - 100);
             if (noted.messengerServedTheOldDaimyo) {
                 // The messenger goes over to the young daimyo's house, under him, with a grudge
                 // against the son.
                 EXPECT_EQ(persons[kMessenger].house, a);
                 EXPECT_EQ(persons[kMessenger].superior, kYoungDaimyo);
                 EXPECT_EQ(persons[kMessenger].grudgeTarget, kEstrangedSon);
             }
         }},
        {"the lake lord turns on his brother-in-law and the rearguard holds",
         3,
         {0},
         {HistoricalEvent::brotherInLawBetrayal},
         {},
         [] {
             // Merit is noted before the betrayal, so the reward can be measured against it.
             noted.retainersMerit = persons[kRisingRetainer].merit;
             noted.youngDaimyosHouse = FindHouseHeadedBy(kYoungDaimyo);
         },
         [] {
             const int a = noted.youngDaimyosHouse;
             // The lake lord's and the northern lord's houses are found after the month end, as
             // the betrayal leaves them.
             const int b = FindHouseHeadedBy(kLakeLord);
             const int d = FindHouseHeadedBy(kNorthernLord);
             // The young daimyo's house ends with no treaty with either of them.
             EXPECT_EQ(houseRelations[a][b].treaty, treatyNone);
             EXPECT_EQ(houseRelations[a][d].treaty, treatyNone);
             // Every house with a head and a treaty above none with A must hold no treaty with B
             // or D. This relies on treaty values being ordered with treatyNone lowest.
             for (int i = 1; i <= kLastHouse; ++i) {
                 if (houses[i].head <= 0 || houseRelations[a][i].treaty <= treatyNone) continue;
                 EXPECT_EQ(houseRelations[i][b].treaty, treatyNone) << "house " << i;
                 EXPECT_EQ(houseRelations[i][d].treaty, treatyNone) << "house " << i;
             }
             // The rearguard's merit rises by 1000, capped at 99999, with 100 of slack. For
             // example, 99500 must reach min(100500, 99999) - 100 = 99899.
             EXPECT_GE(persons[kRisingRetainer].merit, std::min(noted.retainersMerit + 1000, 99999) - 100);
         }},
        {"the rebel strikes at the temple; the lord's house splits among his commanders",
         4,
         {0},
         {HistoricalEvent::vassalRevoltAtTemple},
         {HistoricalEvent::headshipToYoungSon},
         [] {
             // The rebel and the lord's generals are due to die of age in
             // 1582 too; here they outlive the month.
             gameHeader.noOldAgeDeath = 1;
             // The lord's seat's population and the rebel's notoriety are noted, so the sack and
             // the reward can be measured against them.
             noted.youngDaimyosHouse = FindHouseHeadedBy(kYoungDaimyo);
             noted.seatPopulation = castles[kLordsSeat].population;
             noted.rebelNotoriety = persons[kLearnedRetainer].notoriety;
         },
         [] {
             const int a = noted.youngDaimyosHouse;
             // The lord, his eldest son, his wife and his page all die at the temple, and the
             // designated heir heads the lord's house.
             for (int p : {kYoungDaimyo, kEldestSon, kWife, kPage}) EXPECT_EQ(persons[p].state, personDead) << p;
             EXPECT_EQ(houses[a].head, kDesignatedHeir);
             // The rebel founds a house of his own, at war with no treaty to the lord's house.
             const int g = FindHouseHeadedBy(kLearnedRetainer);
             ASSERT_GT(g, 0) << "the rebel heads a house of his own";
             EXPECT_EQ(houseRelations[g][a].treaty, treatyNone);
             // Each corps commander heads a house allied to the lord's house and bound by no
             // treaty to the rebel's. His affinity to the rebel is 0.
             for (int p : {kRisingRetainer, kSeniorGeneral}) {
                 const int h = FindHouseHeadedBy(p);
                 ASSERT_GT(h, 0) << "corps commander " << p << " heads his own house";
                 EXPECT_EQ(houseRelations[h][a].treaty, treatyAlliance) << p;
                 EXPECT_EQ(houseRelations[h][g].treaty, treatyNone) << p;
                 EXPECT_EQ(affinity[p][kLearnedRetainer], 0) << p;
             }
             // Notoriety rises by 1500, capped at 10000, with 100 of slack. For example, 9000 must
             // reach at least 9900.
             EXPECT_GE(persons[kLearnedRetainer].notoriety, std::min(noted.rebelNotoriety + 1500, 10000) - 100);
             EXPECT_EQ(castles[kLordsSeat].scale, scaleSmall);
             // The sacked seat keeps at most a third of its people, plus a fiftieth as room for
             // the month's changes. For example, 30000 allows at most 10000 + 600 = 10600.
             EXPECT_LE(castles[kLordsSeat].population, noted.seatPopulation / 3 + noted.seatPopulation / 50)
                 << "the seat is sacked";
             // Castles still on the map and still the lord's house's must each have a lord or a
             // corps commander. Castles the lord ruled directly went to the rebel.
             for (int c = 1; c <= kLastCastle; ++c) {
                 if (IsCastleOnMap(c) && castles[c].house == a) {
                     EXPECT_TRUE(castles[c].lord != 0 || castles[c].corpsCommander != 0)
                         << "castle " << c << " was ruled directly and went to the rebel";
                 }
             }
         }},
        {"the conqueror moves into the hill castle and gives it its new name",
         22,
         {0},
         {HistoricalEvent::capturedCastleRenamed},
         {},
         [] {
             // The young daimyo is placed in the hill castle, as the story has him move in, before
             // its population is noted.
             persons[kYoungDaimyo].location = kCapturedCastle;
             noted.capturedPopulation = castles[kCapturedCastle].population;
         },
         [] {
             // The castle takes its new name and the commerce specialty, and gains at least 20000
             // people.
             EXPECT_EQ(U(castleNames[kCapturedCastle]), U(kCapturedCastleNewName));
             EXPECT_EQ(castles[kCapturedCastle].specialty, specialtyCommerce);
             EXPECT_GE(castles[kCapturedCastle].population, noted.capturedPopulation + 20000);
         }},
        {"the rising retainer takes a character from each of two colleagues",
         3,
         {0},
         {HistoricalEvent::retainerSurnameChange},
         {},
         [] { noted.affinityToSecondGiver = affinity[kRisingRetainer][kSecondGiver]; },
         [] {
             // Both the rising retainer and his brother take the new family name and their new
             // given names.
             EXPECT_EQ(U(familyNames[kRisingRetainer]), U("鳥羽"));
             EXPECT_EQ(U(givenNames[kRisingRetainer]), U(kRisingRetainerNewGivenName));
             EXPECT_EQ(U(familyNames[kRetainersBrother]), U("鳥羽"));
             EXPECT_EQ(U(givenNames[kRetainersBrother]), U(kRetainerBrotherNewGivenName));
             // Affinity to the second giver rises by 20, capped at 200, with 5 of slack. For
             // example, 190 must reach at least 195.
             EXPECT_GE(affinity[kRisingRetainer][kSecondGiver], std::min(noted.affinityToSecondGiver + 20, 200) - 5);
         }},
        {"the old daimyo hands his house to his young son",
         4,
         {1584},
         {HistoricalEvent::headshipToYoungSon},
         {},
         [] {},
         [] {
             // The son heads a house; the father stays active in it, under his son.
             const int h = FindHouseHeadedBy(kHandoverSon);
             ASSERT_GT(h, 0);
             EXPECT_EQ(persons[kHandoverFather].state, personActive) << "retired, not dead";
             EXPECT_EQ(persons[kHandoverFather].house, h);
             EXPECT_EQ(persons[kHandoverFather].superior, kHandoverSon);
         }},
    };
    // Stories run in order, each reloading its scenario, so none sees the world an earlier one
    // left.
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        Load(story.scenario);
        // before runs after Load, so it reads and may change the loaded scenario before any month
        // end.
        story.before();
        for (int year : story.years) {
            // A year of 0 keeps the scenario's own year and month. Any other year also resets the
            // month to 1.
            if (year != 0) {
                gameHeader.year = year;
                gameHeader.month = 1;
            }
            RunMonthEndAnswered();
        }
        // Flags are checked once, after all of a story's month ends have run.
        for (int event : story.done) EXPECT_EQ(progressFlags[event], 1) << "event " << event;
        for (int event : story.notDone) EXPECT_EQ(progressFlags[event], 0) << "event " << event;
        story.after();
    }
}

// One condition moved across its edge; the check is called as the month end
// would, and either fires (its done flag set) or leaves the world untouched.
TEST_F(HistoricalEventsSample, EachEventWaitsAtTheEdgeOfItsConditions) {
    // A single case: bringAbout moves one condition across its edge after Load, then the check
    // runs alone.
    struct Edge {
        const char* why;
        int scenario;
        void (*check)();
        // Index into progressFlags that the check sets when it fires.
        int event;
        std::function<void()> bringAbout;
        bool fires;
    };
    // Passed by copy into the bringAbout lambdas that need house ids. Those lambdas look the
    // houses up only once the scenario is loaded.
    auto houseOf = [](int head) { return FindHouseHeadedBy(head); };
    const Edge edges[] = {
        {"1559 is too early", 2, CheckInvaderAmbushEvent, 1, [] { gameHeader.year = 1559; }, false},
        {"1560 is in time", 2, CheckInvaderAmbushEvent, 1, [] { gameHeader.year = 1560; }, true},
        {"the defender holds more castles", 2, CheckInvaderAmbushEvent, 1,
         [houseOf] {
             // Gives the defender one castle more than the invader holds. The ambush must then not
             // fire.
             houses[houseOf(kYoungDaimyo)].castleCount = houses[houseOf(kInvader)].castleCount + 1;
         },
         false},
        {"a treaty with the invader", 2, CheckInvaderAmbushEvent, 1,
         [houseOf] { houseRelations[houseOf(kYoungDaimyo)][houseOf(kInvader)].treaty = treatyAlliance; }, false},
        {"the alliance waits for the ambush", 2, CheckFormerVassalAllianceEvent, 2, [] {}, false},
        {"the meeting needs a treaty", 1, CheckTempleMeetingEvent, 3,
         [houseOf] {
             // The year is set inside the meeting's range, so the removed treaty is the only thing
             // that holds it back.
             gameHeader.year = 1553;
             const int a = houseOf(kYoungDaimyo);
             const int c = houseOf(kOldDaimyo);
             // The treaty is cleared in both directions, so neither side still holds one.
             houseRelations[a][c].treaty = treatyNone;
             houseRelations[c][a].treaty = treatyNone;
         },
         false},
        {"1600 is too late for the meeting", 1, CheckTempleMeetingEvent, 3, [] { gameHeader.year = 1600; }, false},
        {"1599 is still in time for the meeting", 1, CheckTempleMeetingEvent, 3, [] { gameHeader.year = 1599; },
         true},
        {"the war waits for the meeting", 1, CheckFatherSonWarEvent, 4, [] { gameHeader.year = 1556; }, false},
        {"1600 is too late for the war", 1, CheckFatherSonWarEvent, 4,
         [] {
             // The meeting flag is set, so the year is the only bar to the war.
             gameHeader.year = 1600;
             progressFlags[HistoricalEvent::templeMeeting] = 1;
         },
         false},
        {"an affinity of 150 keeps father and son at peace", 1, CheckFatherSonWarEvent, 4,
         [] {
             gameHeader.year = 1599;
             progressFlags[HistoricalEvent::templeMeeting] = 1;
             // 150 and 149 on either side of the edge: the war is held off at 150 and fires at
             // 149.
             affinity[kOldDaimyo][kEstrangedSon] = 150;
         },
         false},
        {"149 does not", 1, CheckFatherSonWarEvent, 4,
         [] {
             gameHeader.year = 1599;
             progressFlags[HistoricalEvent::templeMeeting] = 1;
             affinity[kOldDaimyo][kEstrangedSon] = 149;
         },
         true},
        {"1569 is too early for the betrayal", 3, CheckBrotherInLawBetrayalEvent, 5, [] { gameHeader.year = 1569; },
         false},
        {"1570 is in time", 3, CheckBrotherInLawBetrayalEvent, 5, [] { gameHeader.year = 1570; }, true},
        {"the lake lord's wife must be his", 3, CheckBrotherInLawBetrayalEvent, 5,
         [] { persons[kLakeLord].spouse = 0; }, false},
    };
    // Holds a copy of every person record, taken after bringAbout so that the edge's own changes
    // are not counted.
    static Person personsBefore[kPersonSlots];
    for (const Edge& e : edges) {
        SCOPED_TRACE(e.why);
        Load(e.scenario);
        e.bringAbout();
        // The snapshot copies the whole persons array, byte for byte.
        std::memcpy(personsBefore, persons, sizeof persons);
        RunAnswered(e.check);
        // A firing edge sets the flag to 1; a held-back edge leaves it 0, as Load set it.
        EXPECT_EQ(progressFlags[e.event], e.fires ? 1 : 0);
        if (!e.fires) {
            // A check that does not fire must leave every person record unchanged. Other tables
            // are not compared.
            EXPECT_EQ(std::memcmp(personsBefore, persons, sizeof persons), 0) << "nothing changed";
        }
    }
}

// The victor's fame and his house's are added whole, past their range too;
// the next clamp of each record holds them.
TEST_F(HistoricalEventsSample, TheAmbushPaysItsRewardsUnclampedAndHalvesTheInvadersGarrisons) {
    // Fame is set near the top so the reward crosses 10000.
    Load(2);
    const int a = FindHouseHeadedBy(kYoungDaimyo);
    const int b = FindHouseHeadedBy(kInvader);
    persons[kYoungDaimyo].fame = 9800;
    houses[a].fame = 9700;
    // The invader's house fame is halved with integer division: 901 becomes 450.
    houses[b].fame = 901;
    // Castle 66 is one of the invader's other castles. 3001 troops halve to 1500, again rounding
    // down.
    castles[66].troops = 3001;
    // All the victor's item slots are emptied, so the sword must land in slot 0.
    for (int& item : personItems[kYoungDaimyo].held) item = 0;
    RunAnswered(CheckInvaderAmbushEvent);
    partialWorld_ = true;  // the victor and his house stand above 10000 fame until their next clamp
    // Both rewards are +500, added past the cap: 9800 becomes 10300, and 9700 becomes 10200.
    EXPECT_EQ(persons[kYoungDaimyo].fame, 10300);
    EXPECT_EQ(houses[a].fame, 10200);
    EXPECT_EQ(houses[b].fame, 450);
    EXPECT_EQ(castles[66].troops, 1500);
    EXPECT_EQ(personItems[kYoungDaimyo].held[0], kInvadersSword);
    EXPECT_EQ(personItems[kInvader].held[0], 0);
    // The friendship between the two houses is 0 in both directions after the ambush.
    EXPECT_EQ(houseRelations[a][b].friendship, 0);
    EXPECT_EQ(houseRelations[b][a].friendship, 0);
}

// Every story adds the fame, notoriety and merit it hands out as they are,
// to men and houses already near the top too; what is made from the sum
// before the next clamp (the rebel's new house's fame) is made of all of it.
TEST_F(HistoricalEventsSample, EachStoryAddsItsRenownWithoutAClamp) {
    struct Renown {
        const char* story;
        // Also sets any condition the check needs. topUp runs after it, so the loaded scenario
        // does not overwrite the tops.
        std::function<void()> bringAbout;  // loads the story's world, tops are set after
        void (*check)();
        int event;
        std::function<void()> topUp;
        std::function<void()> expect;
    };
    // Static, so the captureless topUp and expect lambdas share the house id topUp finds.
    static int a = 0;
    const Renown renowns[] = {
        {"the temple meeting",
         [this] {
             Load(1);
             gameHeader.year = 1553;
         },
         CheckTempleMeetingEvent, HistoricalEvent::templeMeeting,
         [] {
             // The meeting adds 100 to the young daimyo's fame and 50 to his house's: 9950 becomes
             // 10050, and 9990 becomes 10040.
             a = FindHouseHeadedBy(kYoungDaimyo);
             persons[kYoungDaimyo].fame = 9950;
             houses[a].fame = 9990;
         },
         [] {
             EXPECT_EQ(persons[kYoungDaimyo].fame, 10050);
             EXPECT_EQ(houses[a].fame, 10040);
         }},
        {"the father and son's war", [this] { LoadFatherSonWarPlayedBy(0); }, CheckFatherSonWarEvent,
         HistoricalEvent::fatherSonWar,
         [] {
             // The war adds 300 to his fame and 200 to his house's, and 500 to the son's
             // notoriety, all past 10000.
             a = FindHouseHeadedBy(kYoungDaimyo);
             persons[kYoungDaimyo].fame = 9800;
             houses[a].fame = 9900;
             persons[kEstrangedSon].notoriety = 9800;
         },
         [] {
             EXPECT_EQ(persons[kYoungDaimyo].fame, 10100);
             EXPECT_EQ(houses[a].fame, 10100);
             EXPECT_EQ(persons[kEstrangedSon].notoriety, 10300);
         }},
        {"the brother-in-law's betrayal", [this] { Load(3); }, CheckBrotherInLawBetrayalEvent,
         HistoricalEvent::brotherInLawBetrayal,
         [] {
             // The rearguard's commander gains 300 fame and 1000 each of merit and achievement.
             // His officer and strategist gain 100 fame and 300 of each.
             persons[kRisingRetainer].fame = 9900;
             persons[kRisingRetainer].merit = persons[kRisingRetainer].achievement = 99500;
             for (int p : {kRiverBandLeader, kStrategist}) {
                 persons[p].fame = 9950;
                 persons[p].merit = persons[p].achievement = 99900;
             }
         },
         [] {
             EXPECT_EQ(persons[kRisingRetainer].fame, 10200);
             EXPECT_EQ(persons[kRisingRetainer].merit, 100500);
             EXPECT_EQ(persons[kRisingRetainer].achievement, 100500);
             for (int p : {kRiverBandLeader, kStrategist}) {
                 EXPECT_EQ(persons[p].fame, 10050) << "person " << p;
                 EXPECT_EQ(persons[p].merit, 100200) << "person " << p;
                 EXPECT_EQ(persons[p].achievement, 100200) << "person " << p;
             }
         }},
        // The rebel's house is founded on (fame + notoriety) / 2 with his
        // notoriety of 10500: 5750, where a clamped 10000 would give 5500.
        {"the revolt at the temple",
         [this] {
             Load(4);
             // Affinity between lord and rebel is set to 149 in both directions before the check.
             affinity[kYoungDaimyo][kLearnedRetainer] = affinity[kLearnedRetainer][kYoungDaimyo] = 149;
         },
         CheckVassalRevoltEvent, HistoricalEvent::vassalRevoltAtTemple,
         [] {
             persons[kLearnedRetainer].fame = 1000;
             // Notoriety 9000 plus the revolt's 1500 gives 10500, above the 10000 cap.
             persons[kLearnedRetainer].notoriety = 9000;
         },
         [] {
             const int g = FindHouseHeadedBy(kLearnedRetainer);
             ASSERT_GT(g, 0) << "the rebel heads a house of his own";
             // 5750 is (1000 + 10500) / 2. So the house takes the rebel's fame from before his own
             // rise of 200.
             EXPECT_EQ(houses[g].fame, 5750);
             EXPECT_EQ(persons[kLearnedRetainer].notoriety, 10500) << "nor is the rebel clamped at his break";
             EXPECT_EQ(persons[kLearnedRetainer].fame, 1200);
         }},
        {"the captured castle renamed",
         [this] {
             Load(22);
             persons[kYoungDaimyo].location = kCapturedCastle;
         },
         CheckCastleRenamingEvent, HistoricalEvent::capturedCastleRenamed,
         [] {
             // The house is looked up with FindFirstHouseHeadedBy, not FindHouseHeadedBy.
             a = FindFirstHouseHeadedBy(kYoungDaimyo);
             // The renaming adds 500 to the house's fame: 9800 becomes 10300.
             houses[a].fame = 9800;
         },
         [] { EXPECT_EQ(houses[a].fame, 10300); }},
    };
    // Each entry loads its own world in bringAbout. A failed ASSERT ends the whole test at that
    // story.
    for (const Renown& r : renowns) {
        SCOPED_TRACE(r.story);
        r.bringAbout();
        r.topUp();
        RunAnswered(r.check);
        ASSERT_EQ(progressFlags[r.event], 1);
        r.expect();
    }
    partialWorld_ = true;  // the rewarded stand past their ranges until their next clamp
}

// Who said each line of a scene, by its situation, as its bubble first showed.
void NoteAmbushSpeakers(void* user) {
    // The frame hook receives the map handed to HeadlessSetFrameHook through user.
    auto& said = *static_cast<std::map<int, int>*>(user);
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        const SceneObject& b = sceneObjects[i];
        // Speech bubbles on the scene layer are keyed by their param. emplace keeps the first
        // owner recorded for a line, so later frames showing the same bubble do not overwrite it.
        if (IsSceneLayerObject(i) == 1 && b.kind == SceneObjectKind::speechBubble) said.emplace(b.param, b.owner);
    }
}

// The council retainer presses his silent lord, who answers the council
// with trifles and goes.
TEST_F(HistoricalEventsSample, InTheAmbushCouncilTheRetainerPressesAndTheLordAnswersWithTrifles) {
    // The hook is installed only for this check and removed right after, so no later frame writes
    // to the local map.
    Load(2);
    std::map<int, int> said;
    HeadlessSetFrameHook(NoteAmbushSpeakers, &said);
    RunAnswered(CheckInvaderAmbushEvent);
    HeadlessSetFrameHook(nullptr, nullptr);
    ASSERT_EQ(progressFlags[HistoricalEvent::invaderAmbushed], 1);
    // A line that never showed reads back as owner 0 from the map, so it fails the check.
    for (int line : {386, 389, 391}) EXPECT_EQ(said[line], kSeniorGeneral) << line;
    for (int line : {387, 388, 390}) EXPECT_EQ(said[line], kYoungDaimyo) << line;
}

TEST_F(HistoricalEventsSample, WithTheHostageOutOfPlayTheInvaderStillFallsAndNobodyBreaksAway) {
    Load(2);
    const int a = FindHouseHeadedBy(kYoungDaimyo);
    const int b = FindHouseHeadedBy(kInvader);
    // The invader is given the border castle, so the castle passes to the victor.
    castles[kBorderCastle].house = b;
    // Castle 66's 2000 troops halve to 1000.
    castles[66].troops = 2000;
    // With the hostage absent, the ambush still fires, but the hostage founds no house and his
    // castle stays the invader's.
    persons[kFormerHostage].state = personAbsent;
    RunAnswered(CheckInvaderAmbushEvent);
    EXPECT_EQ(progressFlags[HistoricalEvent::invaderAmbushed], 1);
    EXPECT_EQ(persons[kInvader].state, personDead);
    EXPECT_EQ(FindHouseHeadedBy(kFormerHostage), 0);
    EXPECT_EQ(castles[kHostagesCastle].house, b);
    EXPECT_EQ(castles[kBorderCastle].house, a);
    // The border castle passes to the victor without a lord.
    EXPECT_EQ(castles[kBorderCastle].lord, 0);
    EXPECT_EQ(castles[66].troops, 1000);
}

// The invader's men standing in the border castle when it passes fall back
// to his retreat; one who only visits it, the lord of another of his castles,
// keeps his own castle and his post.
TEST_F(HistoricalEventsSample, AVisitingLordFallsBackFromTheBorderCastleAndKeepsHisOwn) {
    Load(2);
    const int b = FindHouseHeadedBy(kInvader);
    castles[kBorderCastle].house = b;
    int own = 0, visitor = 0;
    // Takes the first castle in list order whose lord is a positive id, is not the hostage, is not
    // of the invader's kin, and holds castle-lord status.
    for (int c : kInvadersOtherCastles) {
        const int lord = castles[c].lord;
        if (own == 0 && lord > 0 && lord != kFormerHostage && kinship[kInvader][lord] == 0 &&
            persons[lord].status == statusCastleLord) {
            own = c;
            visitor = lord;
        }
    }
    ASSERT_GT(visitor, 0) << "a lord of another of the invader's castles, not of his kin";
    // The chosen lord's home is his own castle before he is sent to visit.
    ASSERT_EQ(persons[visitor].homeCastle, own);
    // Only his location moves. His home castle and his post stay his own castle's.
    persons[visitor].location = kBorderCastle;
    RunAnswered(CheckInvaderAmbushEvent);
    ASSERT_EQ(progressFlags[HistoricalEvent::invaderAmbushed], 1);
    EXPECT_EQ(persons[visitor].location, kInvadersRetreat);
    EXPECT_EQ(persons[visitor].homeCastle, own);
    EXPECT_EQ(persons[visitor].status, statusCastleLord);
    EXPECT_EQ(castles[own].lord, visitor);
}

TEST_F(HistoricalEventsSample, TheAllianceLeavesNoMarriageOneSided) {
    // Set before Load so it covers the whole test.
    partialWorld_ = true;  // the test builds its houses' posts by hand
    Load(2);
    // The ambush flag is set by hand, so the alliance's wait is met without running the ambush.
    progressFlags[HistoricalEvent::invaderAmbushed] = 1;
    const int a = FindHouseHeadedBy(kYoungDaimyo);
    // The hostage heads his own house at his castle, as the ambush leaves him.
    int d = 0;
    // Scans down from kLastScenarioHouse for the highest house slot with no head (a head of 0 or
    // less), and uses it for the hostage.
    for (int h = kLastScenarioHouse; h > 0 && d == 0; --h) {
        if (houses[h].head <= 0) d = h;
    }
    ASSERT_GT(d, 0);
    houses[d].head = kFormerHostage;
    persons[kFormerHostage].house = d;
    castles[kHostagesCastle].house = d;
    // Relations are reset to defaults in both directions, so the alliance starts from a clean
    // slate.
    houseRelations[a][d] = HouseRelation{};
    houseRelations[d][a] = HouseRelation{};
    // The daughter was given to an unmarried man before.
    int earlier = 0;
    // The first active, unmarried man by id becomes her earlier husband.
    for (int p = 1; p < personLimit && earlier == 0; ++p) {
        if (persons[p].state == personActive && persons[p].sex == sexMale && persons[p].spouse == 0) earlier = p;
    }
    ASSERT_GT(earlier, 0);
    // Both sides of the earlier marriage are linked, so the test can see whether the alliance
    // clears his side.
    persons[kYoungDaimyosDaughter].spouse = earlier;
    persons[earlier].spouse = kYoungDaimyosDaughter;
    // Grown up, she worked a duty in her father's house; she brings none
    // into her husband's.
    ASSERT_EQ(persons[kYoungDaimyosDaughter].house, a);
    persons[kYoungDaimyosDaughter].state = personActive;
    // Born 16 years before the current year, she counts as grown. She is made active with a duty
    // in her father's house.
    persons[kYoungDaimyosDaughter].birthYear = gameHeader.year - 16;
    persons[kYoungDaimyosDaughter].duty = dutyCommerce;
    RunAnswered(CheckFormerVassalAllianceEvent);
    EXPECT_EQ(progressFlags[HistoricalEvent::formerVassalAlliance], 1);
    EXPECT_EQ(persons[kYoungDaimyosDaughter].house, d);
    EXPECT_EQ(persons[kYoungDaimyosDaughter].duty, dutyNone);
    EXPECT_EQ(persons[kYoungDaimyosDaughter].spouse, kHostagesSon);
    EXPECT_EQ(persons[earlier].spouse, 0) << "no link back to her is left";
    // Friendship from the hostage's house to the young daimyo's is 200 after the alliance.
    EXPECT_EQ(houseRelations[d][a].friendship, 200);
    EXPECT_NE(kinship[kHostagesSon][kYoungDaimyosDaughter], 0) << "kinship follows the new marriage";
}

// The hostage's son and the young daimyo's daughter are still children when
// the alliance weds them: they come into play as the hostage's house places
// them, and a lender or a duty their records kept from their childhood does
// not take them, on the month end's recount, into the lender's house.
TEST_F(HistoricalEventsSample, TheChildrenTheAllianceWedsServeTheHostagesHouseAlone) {
    Load(2);
    const int a = FindHouseHeadedBy(kYoungDaimyo);
    const int b = FindHouseHeadedBy(kInvader);
    int lender = 0;
    // The lender is the head of the first house, by id, other than A and B, that has a head.
    for (int h = 1; h <= kLastScenarioHouse && lender == 0; ++h) {
        if (h != a && h != b && houses[h].head > 0) lender = houses[h].head;
    }
    ASSERT_GT(lender, 0);
    for (int p : {kHostagesSon, kYoungDaimyosDaughter}) {
        // Both must still be children in the loaded scenario for the test to mean anything.
        ASSERT_EQ(persons[p].state, personChild) << p;
        // Each is given a lender and a guard duty, as if kept from childhood.
        persons[p].dispatchingMaster = lender;
        persons[p].duty = dutyGuard;
    }

    // A whole month end: the ambush, the alliance and the month end's recount all run.
    RunMonthEndAnswered();

    ASSERT_EQ(progressFlags[HistoricalEvent::formerVassalAlliance], 1);
    const int d = FindHouseHeadedBy(kFormerHostage);
    ASSERT_GT(d, 0);
    for (int p : {kHostagesSon, kYoungDaimyosDaughter}) {
        EXPECT_EQ(persons[p].state, personActive) << p;
        EXPECT_EQ(persons[p].house, d) << p;
        // The lender link and the duty are both cleared, and each lives at the hostage's castle.
        EXPECT_EQ(persons[p].dispatchingMaster, 0) << p;
        EXPECT_EQ(persons[p].duty, dutyNone) << p;
        EXPECT_EQ(persons[p].homeCastle, kHostagesCastle) << p;
    }
    // The son serves his father, and the daughter serves her husband.
    EXPECT_EQ(persons[kHostagesSon].superior, kFormerHostage);
    EXPECT_EQ(persons[kYoungDaimyosDaughter].superior, kHostagesSon);
}

// The hostage's own retainer follows him into his new house; the invader's
// other men at the hostage's castle, its lord among them, fall back to the
// invader's retreat and serve on there as retainers.
TEST_F(HistoricalEventsSample, TheHostagesRetainerFollowsHimAndTheInvadersMenFallBackFromHisCastle) {
    Load(2);
    const int b = FindHouseHeadedBy(kInvader);
    // The castle's lord is read before the ambush. The assertions fix that he is an invader's man,
    // not the hostage.
    const int castleLord = castles[kHostagesCastle].lord;
    ASSERT_GT(castleLord, 0);
    ASSERT_NE(castleLord, kFormerHostage);
    ASSERT_EQ(persons[castleLord].house, b);
    // The hostage's retainer starts in the invader's house, at the hostage's castle.
    ASSERT_EQ(persons[kHostagesRetainer].house, b);
    ASSERT_EQ(persons[kHostagesRetainer].location, kHostagesCastle);
    RunAnswered(CheckInvaderAmbushEvent);
    const int d = FindHouseHeadedBy(kFormerHostage);
    ASSERT_GT(d, 0);
    EXPECT_EQ(persons[kHostagesRetainer].superior, kFormerHostage);
    EXPECT_EQ(persons[kHostagesRetainer].house, d);
    EXPECT_EQ(persons[kHostagesRetainer].homeCastle, kHostagesCastle);
    // The hostage takes over his castle as its lord.
    EXPECT_EQ(castles[kHostagesCastle].lord, kFormerHostage);
    // The old lord stays in the invader's house but moves home to the retreat, demoted to
    // retainer.
    EXPECT_EQ(persons[castleLord].house, b);
    EXPECT_EQ(persons[castleLord].location, kInvadersRetreat);
    EXPECT_EQ(persons[castleLord].homeCastle, kInvadersRetreat);
    EXPECT_EQ(persons[castleLord].status, statusRetainer);
}

// Without the senior general the young daimyo's retainer of most merit sits
// beside him at the war council; of two with equal merit the lower id.
int councilSeat = -1;
// On frames whose scene background is 0, records the owner of a mirrored character at the seat
// position (290, 224). Once councilSeat is set, later frames return at once.
void NoteCouncilSeat(void*) {
    if (councilSeat >= 0 || sceneSetup.background != 0) return;
    for (const SceneObject& o : sceneObjects) {
        if (o.kind == SceneObjectKind::character && o.x == 290 && o.y == 224 && o.mirrored == 1) {
            councilSeat = o.owner;
        }
    }
}

// Set before Load so it covers the whole test.
TEST_F(HistoricalEventsSample, WithoutTheSeniorGeneralTheRetainerOfMostMeritSitsAtTheCouncil) {
    partialWorld_ = true;  // the absent general is still his castle's lord
    Load(2);
    // With the senior general absent, someone else must take his seat.
    persons[kSeniorGeneral].state = personAbsent;
    int first = 0, second = 0;
    // Finds the first two active persons, in id order, whose superior is the young daimyo.
    for (int p = 1; p < personLimit && second == 0; ++p) {
        if (persons[p].state != personActive || persons[p].superior != kYoungDaimyo) continue;
        (first == 0 ? first : second) = p;
    }
    ASSERT_GT(second, 0);
    // Both are given the same achievement, 99999, so they tie at the top and the lower id, first,
    // must win.
    persons[first].achievement = 99999;
    persons[second].achievement = 99999;
    // councilSeat is global, so it is reset before the hook is installed.
    councilSeat = -1;
    HeadlessSetFrameHook(NoteCouncilSeat, nullptr);
    RunAnswered(CheckInvaderAmbushEvent);
    HeadlessSetFrameHook(nullptr, nullptr);
    EXPECT_EQ(progressFlags[HistoricalEvent::invaderAmbushed], 1);
    EXPECT_EQ(councilSeat, first);
    // FindTopMeritRetainer agrees with the drawn seat.
    EXPECT_EQ(FindTopMeritRetainer(kYoungDaimyo), first);
    // Asked about the dead invader, it returns 0.
    EXPECT_EQ(FindTopMeritRetainer(kInvader), 0) << "the dead invader has nobody serving him";
}

// The meeting warms the two houses (their friendship kept within 200), the
// young daimyo to the old one, and raises the young daimyo's and his house's
// fame.
TEST_F(HistoricalEventsSample, TheTempleMeetingWarmsTheHousesAndRaisesTheYoungDaimyo) {
    Load(1);
    // 1553 falls inside the meeting's range of years.
    gameHeader.year = 1553;
    const int a = FindHouseHeadedBy(kYoungDaimyo);
    const int c = FindHouseHeadedBy(kOldDaimyo);
    // Friendship 170 in both directions. The meeting's rise must stop at 200.
    houseRelations[a][c].friendship = 170;
    houseRelations[c][a].friendship = 170;
    affinity[kYoungDaimyo][kOldDaimyo] = 60;
    affinity[kOldDaimyo][kYoungDaimyo] = 60;
    acquaintance[kYoungDaimyo][kOldDaimyo] = 0;
    acquaintance[kOldDaimyo][kYoungDaimyo] = 0;
    persons[kYoungDaimyo].fame = 1000;
    houses[a].fame = 300;
    RunAnswered(CheckTempleMeetingEvent);
    EXPECT_EQ(progressFlags[HistoricalEvent::templeMeeting], 1);
    EXPECT_EQ(houseRelations[a][c].friendship, 200);
    EXPECT_EQ(houseRelations[c][a].friendship, 200);
    // Affinity rises by 50 in both directions: 60 becomes 110.
    EXPECT_EQ(affinity[kYoungDaimyo][kOldDaimyo], 110);
    EXPECT_EQ(affinity[kOldDaimyo][kYoungDaimyo], 110);
    // Only the old daimyo's acquaintance with the young one is checked.
    EXPECT_EQ(acquaintance[kOldDaimyo][kYoungDaimyo], 1);
    // His fame rises by 100, and his house's by 50.
    EXPECT_EQ(persons[kYoungDaimyo].fame, 1100);
    EXPECT_EQ(houses[a].fame, 350);
}

TEST_F(HistoricalEventsSample, WithTheRuleOffNoEventIsTestedAndTheFlagsStay) {
    Load(2);
    // With this rule set, CheckHistoricalEvents tests no event: the ambush does not fire, and the
    // meeting flag set by hand stays 1.
    gameHeader.noHistoricalEvents = 1;
    progressFlags[HistoricalEvent::templeMeeting] = 1;
    RunAnswered(CheckHistoricalEvents);
    EXPECT_EQ(progressFlags[HistoricalEvent::invaderAmbushed], 0);
    EXPECT_EQ(progressFlags[HistoricalEvent::templeMeeting], 1);
    EXPECT_EQ(persons[kInvader].state, personActive);
}

TEST_F(HistoricalEventsSample, ANewGameStartsWithEveryEventToComeAndALoadedGameKeepsItsFlags) {
    Load(2);
    // Every flag word is set to 1 to see which rule keeps them.
    for (int32_t& flag : progressFlags) flag = 1;
    // With 1, a loaded game keeps its flags; with 0, a new game clears every one of the
    // kProgressFlags words.
    ApplyNewGameRules(1);
    EXPECT_EQ(progressFlags[HistoricalEvent::invaderAmbushed], 1) << "a loaded game has its own";
    ApplyNewGameRules(0);
    for (int i = 0; i < kProgressFlags; ++i) EXPECT_EQ(progressFlags[i], 0) << "word " << i;
}

// The player playing the old daimyo sees the scene, chooses his successor as
// at any death of his person, and goes on as the young daimyo.
TEST_F(HistoricalEventsSample, ThePlayersOldDaimyoChoosesHisHeirAndThePlayerGoesOnAsTheYoungDaimyo) {
    LoadFatherSonWarPlayedBy(kOldDaimyo);
    // The acting person is also set to the old daimyo, not only the played person.
    uiState.actingPerson = kOldDaimyo;
    const int b = FindHouseHeadedBy(kOldDaimyo);
    // The heir's full name is copied before the check runs, and then used to find and click his
    // entry.
    const std::string heir = fullNames[kEstrangedSon];
    ScreenScript script;
    // Return is held until the successor prompt shows (waiting up to 20000), then released while
    // the heir's name is clicked, the point (635, 475) is clicked once the name screen shows, and
    // the confirmation is answered with the yes button. Return is then held again for the
    // remaining pages.
    script.HoldKey(kReturnScan)
        .WaitText("後継者を決めてください", 20000)
        .ReleaseKey(kReturnScan)
        .WaitText(heir)
        .Frames(3)
        .Click(heir)
        .WaitText("名前")
        .Frames(3)
        .ClickAt(635, 475, 1)
        .WaitText("この人物を後継者にしますか？")
        .Frames(3)
        .Click("はい")
        .Frames(3)
        .HoldKey(kReturnScan);
    // The check runs while the script plays its steps against the shown frames.
    RunUnderScript(script, [] { CheckFatherSonWarEvent(); });
    // Return is released here, since the script's last step leaves it held.
    HeadlessSetKey(kReturnScan, 0);
    // Failure() explains which step the script stopped at.
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(progressFlags[HistoricalEvent::fatherSonWar], 1);
    // The chosen son heads the house, and the player goes on as the young daimyo.
    EXPECT_EQ(houses[b].head, kEstrangedSon);
    EXPECT_EQ(gameHeader.playerPerson, kYoungDaimyo);
    EXPECT_EQ(uiState.mainState, GameState::nextTurn) << "the game goes on";
}

// With no kin to choose and no castle counted, the old daimyo's end would
// end the player's game; the event gives him the young daimyo instead and
// the game goes on.
TEST_F(HistoricalEventsSample, ThePlayersOldDaimyoWithoutAnHeirStillGoesOnAsTheYoungDaimyo) {
    LoadFatherSonWarPlayedBy(kOldDaimyo);
    // Clears every kinship entry of the old daimyo and counts no castles for his house, so he has
    // no heir.
    for (int p = 0; p < kPersonSlots; ++p) kinship[kOldDaimyo][p] = 0;
    houses[FindHouseHeadedBy(kOldDaimyo)].castleCount = 0;
    // Starts in the strategy turn, so a switch to the death ending would show.
    uiState.mainState = GameState::strategyTurn;
    RunAnswered(CheckFatherSonWarEvent);
    EXPECT_EQ(progressFlags[HistoricalEvent::fatherSonWar], 1);
    EXPECT_EQ(gameHeader.playerPerson, kYoungDaimyo);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn) << "not the death ending";
    // No castle from 1 to kLastCastle keeps the dead old daimyo as lord.
    for (int k = 1; k <= kLastCastle; ++k) EXPECT_NE(castles[k].lord, kOldDaimyo) << "castle " << k << " held by the dead";
}

TEST_F(HistoricalEventsSample, ThePlayersSonKeepsPlayingWithHisNotoriety) {
    LoadFatherSonWarPlayedBy(kEstrangedSon);
    // The son keeps being played, and his notoriety rises by 500: 100 becomes 600.
    persons[kEstrangedSon].notoriety = 100;
    RunAnswered(CheckFatherSonWarEvent);
    EXPECT_EQ(progressFlags[HistoricalEvent::fatherSonWar], 1);
    EXPECT_EQ(gameHeader.playerPerson, kEstrangedSon);
    EXPECT_EQ(persons[kEstrangedSon].notoriety, 600);
    EXPECT_EQ(uiState.mainState, GameState::nextTurn);
}

// The betrayal turns the houses around house A in one pass, each test reading
// the relations as the steps before left them.
TEST_F(HistoricalEventsSample, TheBetrayalSplitsTheNeighboursAndRewardsTheRearguard) {
    Load(3);
    // House ids follow the story's letters: a is the young daimyo's house, c the former hostage's,
    // b the lake lord's, d the northern lord's and e the capital lord's.
    const int a = FindHouseHeadedBy(kYoungDaimyo);
    const int c = FindHouseHeadedBy(kFormerHostage);
    const int b = FindHouseHeadedBy(kLakeLord);
    const int d = FindHouseHeadedBy(kNorthernLord);
    const int e = FindHouseHeadedBy(kCapitalLord);
    std::vector<int> others;
    int league = 0;
    // Among the remaining houses with a head, the first headed by person 4, 454 or 460 is taken as
    // the league. The rest, in id order, are candidates for the two friends.
    for (int h = 1; h <= kLastHouse; ++h) {
        if (houses[h].head <= 0 || h == a || h == b || h == c || h == d || h == e) continue;
        if (houses[h].head == 4 || houses[h].head == 454 || houses[h].head == 460) {
            if (league == 0) league = h;
        } else {
            others.push_back(h);
        }
    }
    // Two of the other houses are needed: one friend of both A and B, one friend of D.
    ASSERT_GE(others.size(), 2u);
    ASSERT_GT(league, 0) << "a house of the league against house A";
    const int friendOfAB = others[0], friendOfD = others[1];
    // Makes an alliance with friendship 150, and copies it so both directions match.
    auto ally = [](int i, int j) {
        houseRelations[i][j].treaty = treatyAlliance;
        houseRelations[i][j].friendship = 150;
        houseRelations[j][i] = houseRelations[i][j];
    };
    // Resets both directions to a default relation.
    auto part = [](int i, int j) {
        houseRelations[i][j] = HouseRelation{};
        houseRelations[j][i] = HouseRelation{};
    };
    // The three chosen houses are parted from A, B, C and D before being wired, so only the
    // alliances set here remain.
    for (int h : {friendOfAB, friendOfD, league}) {
        for (int other : {a, b, c, d}) part(h, other);
    }
    ally(friendOfAB, a);
    ally(friendOfAB, b);
    ally(friendOfD, d);
    ally(friendOfD, c);
    ally(league, a);
    ally(league, c);
    // Friendship 120 with the capital lord's house falls by 50, to 70, in both directions.
    houseRelations[a][e].friendship = houseRelations[e][a].friendship = 120;
    int sect = 0, plainPower = 0;
    // Powers 1 to kLastPower that have a name. The first whose name contains the quoted substring
    // is the sect, and the first whose name does not is a plain power.
    for (int power = 1; power <= kLastPower; ++power) {
        if (powerNames[power][0] == '\0') continue;
        const bool isSect = std::string(powerNames[power]).find("一向宗") != std::string::npos;
        if (isSect && sect == 0) sect = power;
        if (!isSect && plainPower == 0) plainPower = power;
    }
    ASSERT_GT(sect, 0);
    ASSERT_GT(plainPower, 0);
    // Both powers start at 80. Only the sect's friendship is cut to 0.
    powerRelations[a][sect].friendship = 80;
    powerRelations[a][plainPower].friendship = 80;
    // The officer's and strategist's fame start at 1000 and must end at 1100.
    for (int p : {kRiverBandLeader, kStrategist}) persons[p].fame = 1000;
    // Affinity between lord and rearguard commander starts at 100 in both directions and must rise
    // by 30.
    affinity[kYoungDaimyo][kRisingRetainer] = affinity[kRisingRetainer][kYoungDaimyo] = 100;

    RunAnswered(CheckBrotherInLawBetrayalEvent);
    ASSERT_EQ(progressFlags[HistoricalEvent::brotherInLawBetrayal], 1);
    // Cut from B first, the friend of A and B keeps its alliance with A, and its friendship with B
    // drops to 0.
    EXPECT_EQ(houseRelations[friendOfAB][a].treaty, treatyAlliance) << "cut from B first, it keeps A";
    EXPECT_EQ(houseRelations[friendOfAB][b].treaty, treatyNone);
    EXPECT_EQ(houseRelations[friendOfAB][b].friendship, 0);
    EXPECT_EQ(houseRelations[friendOfD][c].treaty, treatyNone) << "D's ally turns from C";
    EXPECT_EQ(houseRelations[friendOfD][c].friendship, 0);
    EXPECT_EQ(houseRelations[friendOfD][d].treaty, treatyAlliance);
    for (int h : {a, c}) {
        EXPECT_EQ(houseRelations[league][h].treaty, treatyNone) << "house " << h;
        EXPECT_EQ(houseRelations[league][h].friendship, 0) << "house " << h;
    }
    EXPECT_EQ(houseRelations[a][e].friendship, 70);
    EXPECT_EQ(houseRelations[e][a].friendship, 70);
    EXPECT_EQ(powerRelations[a][sect].friendship, 0);
    EXPECT_EQ(powerRelations[a][plainPower].friendship, 80);
    for (int p : {kRiverBandLeader, kStrategist}) EXPECT_EQ(persons[p].fame, 1100) << "person " << p;
    EXPECT_EQ(affinity[kYoungDaimyo][kRisingRetainer], 130);
    EXPECT_EQ(affinity[kRisingRetainer][kYoungDaimyo], 130);
}

// Without the messenger the nameless man carries the letter and nobody goes
// over in his place; the old daimyo's retainer does, and the learned
// retainer's follower goes with his master into his refuge.
TEST_F(HistoricalEventsSample, TheOldDaimyosMenGoTheirWaysAfterTheWar) {
    LoadFatherSonWarPlayedBy(0);
    // With the messenger absent, nobody goes over in his place, so his house is noted to show it
    // unchanged.
    persons[kMessenger].state = personAbsent;
    const int a = FindHouseHeadedBy(kYoungDaimyo);
    const int b = FindHouseHeadedBy(kOldDaimyo);
    ASSERT_EQ(persons[kOldDaimyosRetainer].house, b);
    ASSERT_EQ(persons[kLearnedRetainersMan].house, b);
    const int messengersHouse = persons[kMessenger].house;
    // Noted so the rise of 50, capped at 200, can be checked.
    const int retainersAffinity = affinity[kOldDaimyosRetainer][kYoungDaimyo];
    // Each worked a duty in the old daimyo's house; none of them takes it along.
    for (int p : {kOldDaimyosRetainer, kLearnedRetainer, kLearnedRetainersMan}) persons[p].duty = dutyGuard;
    const int fame = persons[kYoungDaimyo].fame;
    const int houseFame = houses[a].fame;
    RunAnswered(CheckFatherSonWarEvent);
    ASSERT_EQ(progressFlags[HistoricalEvent::fatherSonWar], 1);
    EXPECT_EQ(persons[kMessenger].house, messengersHouse);
    const Person& retainer = persons[kOldDaimyosRetainer];
    // The old daimyo's retainer joins the young daimyo's house as his retainer, living where the
    // young daimyo is, with no lender and with a grudge against the son.
    EXPECT_EQ(retainer.house, a);
    EXPECT_EQ(retainer.status, statusRetainer);
    EXPECT_EQ(retainer.superior, kYoungDaimyo);
    EXPECT_EQ(retainer.dispatchingMaster, 0);
    EXPECT_EQ(retainer.location, persons[kYoungDaimyo].location);
    EXPECT_EQ(retainer.homeCastle, persons[kYoungDaimyo].location);
    EXPECT_EQ(retainer.grudgeTarget, kEstrangedSon);
    EXPECT_EQ(acquaintance[kOldDaimyosRetainer][kYoungDaimyo], 1);
    EXPECT_EQ(affinity[kOldDaimyosRetainer][kYoungDaimyo], std::min(200, retainersAffinity + 50));
    const Person& follower = persons[kLearnedRetainersMan];
    // The follower goes masterless with the learned retainer to the refuge, still under him.
    EXPECT_EQ(follower.house, 0);
    EXPECT_EQ(follower.location, kRefuge);
    EXPECT_EQ(follower.homeCastle, kRefuge);
    EXPECT_EQ(follower.superior, kLearnedRetainer);
    EXPECT_EQ(follower.dispatchingMaster, 0);
    for (int p : {kOldDaimyosRetainer, kLearnedRetainer, kLearnedRetainersMan})
        EXPECT_EQ(persons[p].duty, dutyNone) << "person " << p;
    // No castle may keep the follower as lord or corps commander.
    for (int c = 1; c <= kLastCastle; ++c) {
        EXPECT_NE(castles[c].lord, kLearnedRetainersMan) << "castle " << c;
        EXPECT_NE(castles[c].corpsCommander, kLearnedRetainersMan) << "castle " << c;
    }
    // Fame rises by 300 and house fame by 200. The cap comes into play only if the scenario's fame
    // was already near 10000.
    EXPECT_EQ(persons[kYoungDaimyo].fame, std::min(10000, fame + 300));
    EXPECT_EQ(houses[a].fame, std::min(10000, houseFame + 200));
    EXPECT_EQ(houseRelations[a][b].friendship, 0);
}

// --- the player in every part of a story -------------------------------------------

namespace historical_events_roles {

// The player's person in one part of a story.
struct Role {
    const char* part;
    // Called after Load and the story's setUp, so it can read the loaded world, for example a
    // castle's current lord.
    std::function<int()> who;
    // Whom the player plays once the story is over; nullptr: the same person.
    std::function<int()> after = nullptr;
    // The story ends the player's game (his person dies with nobody to go on as).
    bool ends = false;
};

struct RoleStory {
    const char* name;
    int scenario;
    void (*check)();
    int event;
    std::function<void()> setUp;  // what the story needs beyond the scenario, played by the computer
    // One pass of the story for each role, after the computer's pass.
    std::vector<Role> roles;
};

}  // namespace historical_events_roles

// Runs each story once with the computer in every part, then once for each role with the player in
// that part, and checks that the player's pass leaves the same standing and a sound world.
class HistoricalEventRoles : public HistoricalEventsSample {
protected:
    // The sack leaves the seat's garrison and development room to the
    // month's castle pass, which runs after the events and clamps it; these
    // stories stop at the check, so that clamp is run here.
    static void ClampTheSackedSeat() {
        // Clamps the seat only when the revolt has fired, so other stories' worlds are left alone.
        if (progressFlags[HistoricalEvent::vassalRevoltAtTemple] == 1) ClampCastleValues(kLordsSeat);
    }
    // The seat is clamped before the base's TearDown, which checks the world.
    void TearDown() override {
        ClampTheSackedSeat();
        HistoricalEventsSample::TearDown();
    }
    // The world a story left, checked as the month end would find it.
    static std::string WorldAfterTheStory() {
        // Returns an empty string when no mid-turn invariant is broken; otherwise it describes the
        // breaks.
        ClampTheSackedSeat();
        return testing_support::CheckWorldInvariantsMidTurn();
    }

    // The story played once by the computer, then once with the player in
    // each part: what it does to the player's person, his house and his
    // castles is what it does with the computer there, and the player ends
    // as the person the story makes him.
    void PlayEveryPart(const historical_events_roles::RoleStory& story) {
        using testing_support::DescribeStanding;
        using testing_support::StandingDifferences;
        SCOPED_TRACE(story.name);
        Load(story.scenario);
        story.setUp();
        // First pass: player 0, so the computer plays every part. It gives the baseline standing.
        RunAnswered(story.check);
        ASSERT_EQ(progressFlags[story.event], 1) << "the story played by the computer";
        // The standing is described after the computer's pass; every role's pass is compared
        // against it.
        const std::vector<std::string> computer = DescribeStanding();
        EXPECT_EQ(WorldAfterTheStory(), "") << "the story played by the computer";
        // The player's choice of heir falls where the computer's would.
        SetHeirChooser(ChooseHeirAutomatically);
        for (const historical_events_roles::Role& role : story.roles) {
            SCOPED_TRACE(role.part);
            // Each role reloads the scenario and reruns setUp, so its pass starts from the same
            // world as the computer's.
            Load(story.scenario);
            story.setUp();
            // The role's person is resolved only after setUp, and must be a positive id for an
            // active person.
            const int player = role.who();
            ASSERT_GT(player, 0);
            ASSERT_EQ(persons[player].state, personActive) << "person " << player << " plays no part here";
            // after is evaluated before the check, while the person it names is still in place,
            // for example the heir the invader would get.
            const int after = role.after ? role.after() : player;
            gameHeader.playerPerson = player;
            RunAnswered(story.check);
            EXPECT_EQ(progressFlags[story.event], 1);
            // A role that ends the game must reach the death ending. Its standing is not compared.
            if (role.ends) {
                EXPECT_EQ(uiState.mainState, GameState::playerDeathEnding) << "person " << player;
                continue;
            }
            EXPECT_EQ(uiState.mainState, GameState::nextTurn) << "person " << player << ": the game goes on";
            EXPECT_EQ(gameHeader.playerPerson, after) << "person " << player;
            EXPECT_EQ(persons[gameHeader.playerPerson].state, personActive);
            // An empty result means the player's pass left the same standing as the computer's.
            EXPECT_EQ(StandingDifferences("with the computer", computer, "with the player", DescribeStanding()), "")
                << "person " << player;
            EXPECT_EQ(WorldAfterTheStory(), "") << "person " << player;
        }
        // Restores the player's own choice of heir.
        SetHeirChooser(ChooseHeirByPlayer);
    }
};

TEST_F(HistoricalEventRoles, TheAmbushDoesToThePlayerWhatItDoesToTheComputer) {
    // The invader's player goes on as the heir the automatic chooser picks for him. That heir,
    // played from the start, stays himself.
    PlayEveryPart({"the invader ambushed", 2, CheckInvaderAmbushEvent, HistoricalEvent::invaderAmbushed, [] {},
                   {
                       {"the defending daimyo", [] { return kYoungDaimyo; }},
                       {"his wife", [] { return kWife; }},
                       {"the council retainer", [] { return kSeniorGeneral; }},
                       {"a retainer of the defending house", [] { return 27; }},
                       {"the invader", [] { return kInvader; }, [] { return ChooseHeirAutomatically(kInvader); }},
                       {"the invader's heir", [] { return ChooseHeirAutomatically(kInvader); }},
                       {"the young vassal", [] { return kFormerHostage; }},
                       {"the young vassal's retainer", [] { return kHostagesRetainer; }},
                       {"the lord of the young vassal's castle", [] { return castles[kHostagesCastle].lord; }},
                       {"the lord of the border castle", [] { return castles[kBorderCastle].lord; }},
                       {"a retainer of the invader", [] { return 45; }},
                   }});
}

TEST_F(HistoricalEventRoles, TheAllianceDoesToThePlayerWhatItDoesToTheComputer) {
    // The alliance waits for the ambush, so setUp runs the ambush check first in every pass.
    PlayEveryPart({"the former vassal's alliance", 2, CheckFormerVassalAllianceEvent,
                   HistoricalEvent::formerVassalAlliance, [] { RunAnswered(CheckInvaderAmbushEvent); },
                   {
                       {"the daimyo", [] { return kYoungDaimyo; }},
                       {"the former vassal", [] { return kFormerHostage; }},
                       {"a retainer of the former vassal", [] { return kHostagesRetainer; }},
                       {"the daimyo's wife", [] { return kWife; }},
                   }});
}

TEST_F(HistoricalEventRoles, TheTempleMeetingDoesToThePlayerWhatItDoesToTheComputer) {
    // setUp sets 1553, inside the meeting's range.
    PlayEveryPart({"the temple meeting", 1, CheckTempleMeetingEvent, HistoricalEvent::templeMeeting,
                   [] { gameHeader.year = 1553; },
                   {
                       {"the young daimyo", [] { return kYoungDaimyo; }},
                       {"his wife", [] { return kWife; }},
                       {"the old daimyo", [] { return kOldDaimyo; }},
                       {"the messenger", [] { return kMessenger; }},
                       {"the old daimyo's retainer", [] { return kOldDaimyosRetainer; }},
                       {"a retainer of the young daimyo", [] { return 27; }},
                   }});
}

TEST_F(HistoricalEventRoles, TheFatherSonWarDoesToThePlayerWhatItDoesToTheComputer) {
    // setUp puts the world in 1556 with the meeting done, the conditions the war's check waits
    // for.
    PlayEveryPart({"the father and son at war", 1, CheckFatherSonWarEvent, HistoricalEvent::fatherSonWar,
                   [] {
                       gameHeader.year = 1556;
                       progressFlags[HistoricalEvent::templeMeeting] = 1;
                   },
                   {
                       {"the young daimyo", [] { return kYoungDaimyo; }},
                       {"his wife", [] { return kWife; }},
                       {"the old daimyo", [] { return kOldDaimyo; }, [] { return kYoungDaimyo; }},
                       {"the old daimyo's heir", [] { return ChooseHeirAutomatically(kOldDaimyo); }},
                       {"the estranged son", [] { return kEstrangedSon; }},
                       {"the vassal sent away", [] { return kLearnedRetainer; }},
                       {"his follower", [] { return kLearnedRetainersMan; }},
                       {"the messenger", [] { return kMessenger; }},
                       {"the old daimyo's retainer", [] { return kOldDaimyosRetainer; }},
                       {"the old daimyo's wife", [] { return persons[kOldDaimyo].spouse; }},
                       {"a castle lord of the old daimyo", [] { return 30; }},
                       {"a retainer of the young daimyo", [] { return 27; }},
                   }});
    // Without kin and without a castle counted the old daimyo's house ends with him.
    PlayEveryPart({"the father and son at war, the old daimyo without an heir", 1, CheckFatherSonWarEvent,
                   HistoricalEvent::fatherSonWar,
                   [] {
                       gameHeader.year = 1556;
                       progressFlags[HistoricalEvent::templeMeeting] = 1;
                       // Clears all kinship and counts no castles, as in the earlier heirless
                       // test. Both roles must still go on.
                       for (int p = 0; p < kPersonSlots; ++p) kinship[kOldDaimyo][p] = 0;
                       houses[FindHouseHeadedBy(kOldDaimyo)].castleCount = 0;
                   },
                   {
                       {"the old daimyo", [] { return kOldDaimyo; }, [] { return kYoungDaimyo; }},
                       {"the estranged son", [] { return kEstrangedSon; }},
                   }});
}

TEST_F(HistoricalEventRoles, TheBetrayalDoesToThePlayerWhatItDoesToTheComputer) {
    // Roles are built from the table, each lambda capturing its person id by value.
    std::vector<historical_events_roles::Role> roles;
    const struct {
        const char* part;
        int person;
    } parts[] = {
        {"the daimyo", kYoungDaimyo}, {"the rearguard's commander", kRisingRetainer},
        {"his officer", kRiverBandLeader}, {"his strategist", kStrategist},
        {"a general", kLearnedRetainer}, {"another general", kSeniorGeneral},
        {"the allied head", kFormerHostage}, {"the lake lord", kLakeLord},
        {"his retired father", kLakeLordsFather}, {"his wife", kLakeLordsWife},
        {"a councillor of the lake house", kLakeCouncillor1}, {"another councillor", kLakeCouncillor2},
        {"the northern lord", kNorthernLord}, {"the capital lord", kCapitalLord},
    };
    for (const auto& part : parts) {
        const int person = part.person;
        roles.push_back({part.part, [person] { return person; }});
    }
    PlayEveryPart({"the brother-in-law's betrayal", 3, CheckBrotherInLawBetrayalEvent,
                   HistoricalEvent::brotherInLawBetrayal, [] {}, roles});
}

// The revolt with its named heir as the scenario has him (a child), grown up,
// and dead before it, and with a man the avenger lent to the eldest son:
// every part the player can hold, each death it deals, the heir it names
// and the avenger among them.
TEST_F(HistoricalEventRoles, TheRevoltDoesToThePlayerWhatItDoesToTheComputer) {
    using historical_events_roles::Role;
    // Runs the revolt once for each variant of the heir, each with its own role list and setUp.
    const struct {
        const char* story;
        int heirState;  // 0: as in the scenario
        bool lentToTheSon = false;
    } heirs[] = {
        {"the vassal's revolt at the temple", 0},
        {"the vassal's revolt with the heir grown up", personActive},
        // The lord's house then goes to the eldest son, who dies with him
        // leaving no heir: the house falls as any house whose head dies so,
        // whoever is played, and the son's player has nobody to go on as.
        {"the vassal's revolt with the designated heir dead", personDead},
        // His lord's castle lapses under him; his lender calls him back and
        // takes him into the house he founds.
        {"the vassal's revolt with a man lent to the eldest son", 0, true},
    };
    // A retainer of the avenger's other than his adviser, lent out.
    static int lentMan = 0;
    for (const auto& heir : heirs) {
        // When the heir is dead, the eldest son's player ends with the death ending; otherwise he
        // goes on as the designated heir.
        const bool heirDead = heir.heirState == personDead;
        std::vector<Role> roles = {
            {"the lord", [] { return kYoungDaimyo; }, [] { return kRisingRetainer; }},
            heirDead ? Role{"the eldest son, the lord's heir", [] { return kEldestSon; }, nullptr, true}
                     : Role{"the eldest son", [] { return kEldestSon; }, [] { return kDesignatedHeir; }},
            // The second son is her heir once the eldest lies dead with her.
            {"the wife", [] { return kWife; }, [] { return 17; }},
            {"the second son", [] { return 17; }},
            {"the page", [] { return kPage; }, nullptr, true},
            {"the rebel", [] { return kLearnedRetainer; }},
            {"the rebel's retainer", [] { return kLearnedRetainersMan; }},
            {"the rebel's other retainer", [] { return 87; }},
            {"the officer at the temple", [] { return 1161; }},
            {"the avenger", [] { return kRisingRetainer; }},
            {"his adviser", [] { return 42; }},
            {"the third commander", [] { return kSeniorGeneral; }},
            {"the allied head", [] { return kFormerHostage; }},
            {"the enemy in the west", [] { return 710; }},
            {"a man of the eldest son", [] { return kOldDaimyosRetainer; }},
            {"a retainer at the lord's seat", [] { return 36; }},
            {"a castle lord under the lord", [] { return kSecondGiver; }},
        };
        // The designated heir gets a role of his own only when he is grown up and active.
        if (heir.heirState == personActive) roles.push_back({"the designated heir", [] { return kDesignatedHeir; }});
        if (heir.lentToTheSon) roles.push_back({"the man lent to the eldest son", [] { return lentMan; }});
        // Copied into locals so the setUp lambda can capture them by value.
        const int state = heir.heirState;
        const bool lend = heir.lentToTheSon;
        PlayEveryPart({heir.story, 4, CheckVassalRevoltEvent, HistoricalEvent::vassalRevoltAtTemple,
                       [state, lend] {
                           // A state of 0 keeps the heir as the scenario has him. A dead heir is
                           // also given a fatal injury.
                           if (state != 0) persons[kDesignatedHeir].state = state;
                           if (state == personDead) persons[kDesignatedHeir].injury = injuryDead;
                           if (!lend) return;
                           lentMan = 0;
                           // Finds the first active retainer, by id, under the avenger, other than
                           // person 42, who is not already on loan.
                           for (int p = 1; p < kPersonSlots && lentMan == 0; ++p) {
                               const Person& q = persons[p];
                               if (p != 42 && q.state == personActive && q.status == statusRetainer &&
                                   q.superior == kRisingRetainer && q.dispatchingMaster == 0)
                                   lentMan = p;
                           }
                           ASSERT_GT(lentMan, 0) << "the avenger has a retainer to lend";
                           // The man serves the eldest son while the avenger stays his lender, and
                           // he moves to the son's home castle.
                           persons[lentMan].superior = kEldestSon;
                           persons[lentMan].dispatchingMaster = kRisingRetainer;
                           MoveResidence(lentMan, persons[kEldestSon].homeCastle);
                       },
                       roles});
    }
}

TEST_F(HistoricalEventRoles, TheLaterStoriesDoToThePlayerWhatTheyDoToTheComputer) {
    // The daimyo is put in the hill castle in setUp, so every pass meets the renaming's setting.
    PlayEveryPart({"the captured castle renamed", 22, CheckCastleRenamingEvent, HistoricalEvent::capturedCastleRenamed,
                   [] { persons[kYoungDaimyo].location = kCapturedCastle; },
                   {
                       {"the daimyo", [] { return kYoungDaimyo; }},
                       {"a corps commander of his", [] { return kRisingRetainer; }},
                   }});
    PlayEveryPart({"the rising retainer's new name", 3, CheckSurnameChangeEvent,
                   HistoricalEvent::retainerSurnameChange, [] {},
                   {
                       {"the rising retainer", [] { return kRisingRetainer; }},
                       {"his wife", [] { return 58; }},
                       {"the first giver", [] { return kSeniorGeneral; }},
                       {"the second giver", [] { return kSecondGiver; }},
                       {"his brother", [] { return kRetainersBrother; }},
                   }});
    // setUp sets 1584, the year in which the earlier story has the handover fire.
    PlayEveryPart({"the headship handed to the young son", 4, CheckHeadshipHandoverEvent,
                   HistoricalEvent::headshipToYoungSon, [] { gameHeader.year = 1584; },
                   {
                       {"the old daimyo", [] { return kHandoverFather; }},
                       {"the son", [] { return kHandoverSon; }},
                       {"a retainer of the old daimyo", [] { return 177; }},
                   }});
}

}  // namespace

