// The later historical events on the sample world: the vassal's revolt at
// the temple, the captured castle renamed, the rising retainer's new family
// name and the headship handed to a young son. Each fires in the scenario
// built for it once the date and the story allow, and never before.
#include "events/late_historical_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/succession.h"
#include "events/historical_event_checks.h"
#include "events/historical_events.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "strategy/month_end.h"
#include "strategy/month_end_castles.h"
#include "talk/scene_layer.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/world_invariants.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/scenario_loader.h"
#include "world/scene_object.h"
#include "world/vocabulary.h"

namespace late_historical_events_test {

using testing_support::HeadlessGame;
using testing_support::ToUtf8;

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;

// What a played step showed: whether a text was drawn in some frame (a page
// is drawn a piece at a time, so each frame's texts are joined first).
struct Watch {
    int frames = 0;
    std::string wanted;  // Shift-JIS
    bool seen = false;
};

// Presses and lets go of RETURN on alternate frames, so every page and every
// speech bubble of a scene closes as soon as it is shown.
void PressReturnEveryOtherFrame(void* user) {
    Watch& watch = *static_cast<Watch*>(user);
    HeadlessSetKey(kReturnScan, (watch.frames++ % 2) == 0);
    if (watch.seen || watch.wanted.empty()) return;
    std::string frame;
    for (int i = 0; i < HeadlessTextCount(); ++i) frame += HeadlessText(i)->text;
    watch.seen = frame.find(watch.wanted) != std::string::npos;
}

// A line of a scene as it first shows: its situation, who says it, and
// whether its bubble hangs over the speaker's figure or under it.
struct SaidLine {
    int situation, speaker;
    bool above;
    bool operator==(const SaidLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SaidLine& l) {
    return out << l.situation << " by " << l.speaker << (l.above ? " over" : " under");
}

// What a scene showed, frame by frame, with RETURN pressed on alternate frames.
struct SceneLog {
    int frames = 0;
    std::vector<SaidLine> lines;
    std::map<int, std::map<int, int>> posesAt;  // situation: each figure's person -> pose as it first showed
    std::vector<std::string> texts;             // every text drawn, Shift-JIS
    std::map<int, std::string> textAt;          // situation: the frame's texts joined as it first showed
    std::map<int, int> lastX;                   // person -> his figure's x in the frame before
    bool lordAndWifeWalkedTogether = false;
};

void LogScenePressingReturn(void* user) {
    SceneLog& log = *static_cast<SceneLog*>(user);
    HeadlessSetKey(kReturnScan, (log.frames++ % 2) == 0);
    std::string frame;
    for (int i = 0; i < HeadlessTextCount(); ++i) {
        log.texts.push_back(HeadlessText(i)->text);
        frame += HeadlessText(i)->text;
    }
    std::map<int, int> x;
    std::map<int, int> poses;
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (IsSceneLayerObject(i) != 1 || sceneObjects[i].kind != SceneObjectKind::character) continue;
        x[sceneObjects[i].owner] = sceneObjects[i].x;
        poses[sceneObjects[i].owner] = sceneObjects[i].pose;
    }
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        const SceneObject& b = sceneObjects[i];
        if (IsSceneLayerObject(i) != 1 || b.kind != SceneObjectKind::speechBubble) continue;
        if (log.posesAt.count(b.param) != 0) continue;
        log.lines.push_back({b.param, b.owner, b.y < 224});
        log.posesAt[b.param] = poses;
        log.textAt[b.param] = frame;
    }
    auto movedLeft = [&](int person) {
        return x.count(person) != 0 && log.lastX.count(person) != 0 && x[person] == log.lastX[person] - 10;
    };
    if (movedLeft(1) && movedLeft(19)) log.lordAndWifeWalkedTogether = true;
    log.lastX = x;
}

class LateHistoricalEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kWorld + "/sdata/sdata22/sdata11.dat")) << "no sample world in " << kWorld;
        game_ = std::make_unique<HeadlessGame>();
        HeadlessSetRasterizing(0);
        SetGameFolder(kWorld.c_str());
        LoadVocabularyTables();
        LoadMasterData();
    }
    // Set, with its reason, by a test whose world the checker cannot hold on.
    bool partialWorld_ = false;
    void TearDown() override {
        // The sack leaves the seat's garrison and development room to the
        // month's castle pass, which runs after the events and clamps it;
        // a test that stops at the revolt's check runs that clamp here.
        if (progressFlags[HistoricalEvent::vassalRevoltAtTemple] == 1) ClampCastleValues(93);
        if (!partialWorld_) {
            EXPECT_EQ(testing_support::CheckWorldInvariantsMidTurn(), "") << "the world after the run";
        }
        HeadlessSetFrameHook(nullptr, nullptr);
        game_.reset();
    }

    void Load(int scenario) {
        KitSrand(11);
        ASSERT_EQ(LoadScenario(scenario), 0) << "scenario " << scenario;
        std::memset(progressFlags, 0, sizeof progressFlags);
        gameHeader.playerPerson = 0;
        uiState.mainState = GameState::nextTurn;
    }

    // Runs one step of the game with every page and bubble clicked away;
    // true when the text was shown on the way.
    bool Play(const std::function<void()>& step, const char* wanted = "") {
        Watch watch;
        watch.wanted = wanted;
        HeadlessSetFrameHook(PressReturnEveryOtherFrame, &watch);
        step();
        HeadlessSetFrameHook(nullptr, nullptr);
        HeadlessSetKey(kReturnScan, 0);
        return watch.seen;
    }

    SceneLog PlayLogged(void (*check)()) {
        SceneLog log;
        HeadlessSetFrameHook(LogScenePressingReturn, &log);
        check();
        HeadlessSetFrameHook(nullptr, nullptr);
        HeadlessSetKey(kReturnScan, 0);
        return log;
    }

    std::unique_ptr<HeadlessGame> game_;
};

// --- the events fire ---------------------------------------------------------------

struct Firing {
    const char* name;
    int scenario;
    int event;
    void (*check)();
    const char* shown;  // a piece of the scene's last page
    std::function<void()> setUp;   // what the story needs beyond the scenario's start
    std::function<void()> expect;  // the world right after the check
};

struct Before {
    int castle93Population = 0, castle87Population = 0, castle87Support = 0, house1Fame = 0;
    int rebelNotoriety = 0, affinityToSecond = 0, affinityToFirst = 0;
};
Before before;

const Firing kFirings[] = {
    {"the vassal's revolt at the temple", 4, HistoricalEvent::vassalRevoltAtTemple, CheckVassalRevoltEvent, "すべての大名の標的",
     [] {
         affinity[1][6] = affinity[6][1] = 149;
         before.castle93Population = castles[93].population;
         before.rebelNotoriety = persons[6].notoriety;
     },
     [] {
         for (int p : {1, 16, 19, 55}) EXPECT_EQ(persons[p].state, personDead) << "person " << p;
         const int a = FindHouseHeadedBy(35), g = FindHouseHeadedBy(6);
         ASSERT_GT(a, 0) << "the designated heir heads the lord's house";
         ASSERT_GT(g, 0) << "the rebel heads a house of his own";
         EXPECT_EQ(houseRelations[g][a].treaty, treatyNone);
         EXPECT_EQ(houseRelations[a][g].friendship, 0);
         for (int p : {2, 7}) {
             const int h = FindHouseHeadedBy(p);
             ASSERT_GT(h, 0) << "corps commander " << p << " heads his own house";
             EXPECT_EQ(houseRelations[h][a].treaty, treatyAlliance) << "person " << p;
             EXPECT_EQ(houseRelations[a][h].friendship, 100) << "person " << p;
             EXPECT_EQ(houseRelations[h][g].treaty, treatyNone) << "person " << p;
             EXPECT_EQ(houseRelations[g][h].friendship, 0) << "person " << p;
             EXPECT_EQ(affinity[p][6], 0) << "person " << p;
         }
         EXPECT_EQ(affinity[6][35], 0);
         EXPECT_EQ(persons[6].notoriety, std::min(10000, before.rebelNotoriety + 1500));
         EXPECT_EQ(castles[93].scale, scaleSmall);
         EXPECT_EQ(castles[93].population, before.castle93Population / 3);
         EXPECT_EQ(castles[93].horseStock, 0);
         EXPECT_EQ(castles[93].guard, 0);
         for (int c = 1; c <= kLastCastle; ++c)
             if (IsCastleOnMap(c) && castles[c].house == a) {
                 EXPECT_TRUE(castles[c].lord != 0 || castles[c].corpsCommander != 0)
                     << "castle " << c << " was ruled directly and goes to the rebel";
             }
     }},
    {"the captured castle renamed", 22, HistoricalEvent::capturedCastleRenamed, CheckCastleRenamingEvent, "岐阜の町",
     [] {
         persons[1].location = 87;
         before.castle87Population = castles[87].population;
         before.castle87Support = castles[87].popularSupport;
         before.house1Fame = houses[FindHouseHeadedBy(1)].fame;
     },
     [] {
         EXPECT_EQ(ToUtf8(castleNames[87]), ToUtf8(kCapturedCastleNewName));
         EXPECT_EQ(castles[87].specialty, specialtyCommerce);
         EXPECT_EQ(castles[87].population, before.castle87Population + 20000);
         EXPECT_EQ(castles[87].popularSupport, std::min(200, before.castle87Support + 100));
         EXPECT_GE(houses[FindHouseHeadedBy(1)].fame, std::min(10000, before.house1Fame + 500) - 100)
             << "the month's house upkeep moves fame only a little";
     }},
    {"the rising retainer's new family name", 3, HistoricalEvent::retainerSurnameChange, CheckSurnameChangeEvent, "と名を改めた",
     [] {
         before.affinityToSecond = affinity[2][8];
         before.affinityToFirst = affinity[2][7];
     },
     [] {
         EXPECT_EQ(ToUtf8(familyNames[2]), ToUtf8("鳥羽")) << "person 8's second character, person 7's first";
         EXPECT_EQ(ToUtf8(fullNames[2]), ToUtf8((std::string("鳥羽") + kRisingRetainerNewGivenName).c_str()));
         EXPECT_EQ(ToUtf8(fullNames[57]), ToUtf8((std::string("鳥羽") + kRetainerBrotherNewGivenName).c_str()));
         EXPECT_EQ(affinity[2][8], std::min(200, before.affinityToSecond + 20));
         EXPECT_EQ(affinity[2][7], before.affinityToFirst) << "the first giver, person 7, gains nothing";
     }},
    // The son, born in 1567, takes the house at 17.
    {"the headship handed to the young son", 4, HistoricalEvent::headshipToYoungSon, CheckHeadshipHandoverEvent, "わずか17歳で",
     [] { gameHeader.year = 1584; },
     [] {
         const int h = FindHouseHeadedBy(106);
         ASSERT_GT(h, 0);
         EXPECT_EQ(persons[106].status, statusDaimyo);
         EXPECT_EQ(persons[270].state, personActive) << "the father retires, he does not die";
         EXPECT_EQ(persons[270].house, h);
         EXPECT_EQ(persons[270].superior, 106);
         for (int p = 1; p < personLimit; ++p)
             if (persons[p].state == personActive && persons[p].house == h && persons[p].superior == 106) {
                 EXPECT_GE(affinity[106][p], 90) << "person " << p;
             }
     }},
};

TEST_F(LateHistoricalEventsTest, EachEventPlaysItsSceneToTheLastPageThenChangesTheWorldExactly) {
    for (const Firing& f : kFirings) {
        SCOPED_TRACE(f.name);
        Load(f.scenario);
        f.setUp();
        EXPECT_TRUE(Play(f.check, f.shown)) << "the scene's last page";
        EXPECT_EQ(progressFlags[f.event], 1);
        f.expect();
    }
}

// --- and only when the story allows ----------------------------------------------

struct Blocked {
    const char* why;
    int scenario;
    void (*check)();
    std::function<void()> setUp;
};

const Blocked kBlocked[] = {
    {"the revolt waits for 1582", 4, CheckVassalRevoltEvent, [] { gameHeader.year = 1581; }},
    {"the revolt waits while the eastern rival lives", 4, CheckVassalRevoltEvent, [] { persons[4].state = personActive; }},
    {"the revolt waits while the northern rival lives", 4, CheckVassalRevoltEvent, [] { persons[5].state = personActive; }},
    {"the lord who likes the rebel is not betrayed", 4, CheckVassalRevoltEvent,
     [] { affinity[1][6] = affinity[6][1] = 150; }},
    {"the castle is renamed only with its conqueror in it", 22, CheckCastleRenamingEvent, [] {}},
    {"a castle already bearing the new name is not renamed again", 22, CheckCastleRenamingEvent,
     [] {
         persons[1].location = 87;
         std::strcpy(castleNames[87], kCapturedCastleNewName);
     }},
    {"the retainer needs two name givers", 3, CheckSurnameChangeEvent,
     [] {
         // Alone in a house of his own nobody can lend him a character.
         persons[2].house = kLastHouse - 1;
     }},
    {"the retainer who changed his name keeps it", 3, CheckSurnameChangeEvent,
     [] { std::strcpy(familyNames[2], "鳥羽"); }},
    {"the headship waits for 1584", 4, CheckHeadshipHandoverEvent, [] { gameHeader.year = 1583; }},
    {"the headship is not handed on after 1589", 4, CheckHeadshipHandoverEvent, [] { gameHeader.year = 1590; }},
};

TEST_F(LateHistoricalEventsTest, NothingChangesWhileTheStoryIsNotReady) {
    static Person personsBefore[kPersonSlots];
    static Castle castlesBefore[kCastleSlots];
    static NameText castleNamesBefore[kCastleSlots], familyNamesBefore[kPersonSlots];
    for (const Blocked& b : kBlocked) {
        SCOPED_TRACE(b.why);
        Load(b.scenario);
        b.setUp();
        std::memcpy(personsBefore, persons, sizeof persons);
        std::memcpy(castlesBefore, castles, sizeof castles);
        std::memcpy(castleNamesBefore, castleNames, sizeof castleNames);
        std::memcpy(familyNamesBefore, familyNames, sizeof familyNames);
        Play(b.check);
        for (int e = 1; e <= 9; ++e) EXPECT_EQ(progressFlags[e], 0) << "event " << e;
        EXPECT_EQ(std::memcmp(personsBefore, persons, sizeof persons), 0);
        EXPECT_EQ(std::memcmp(castlesBefore, castles, sizeof castles), 0);
        EXPECT_EQ(std::memcmp(castleNamesBefore, castleNames, sizeof castleNames), 0);
        EXPECT_EQ(std::memcmp(familyNamesBefore, familyNames, sizeof familyNames), 0);
    }
}

// --- the player inside the revolt -----------------------------------------------

TEST_F(LateHistoricalEventsTest, TheLordsPlayerGoesOnAsTheAvengerAndTheSonsAsTheHeir) {
    struct Case {
        int player, after, state;
    };
    for (const Case& c : {Case{1, 2, GameState::nextTurn}, Case{16, 35, GameState::nextTurn}}) {
        SCOPED_TRACE("playing person " + std::to_string(c.player));
        Load(4);
        gameHeader.playerPerson = c.player;
        const int a = FindHouseHeadedBy(1);
        EXPECT_FALSE(Play(CheckVassalRevoltEvent, "は滅亡しました")) << "no house falls";
        EXPECT_EQ(progressFlags[HistoricalEvent::vassalRevoltAtTemple], 1);
        EXPECT_EQ(gameHeader.playerPerson, c.after);
        EXPECT_EQ(uiState.mainState, c.state) << "the game goes on, no death ending";
        EXPECT_EQ(persons[c.after].state, personActive);
        for (int k = 1; k <= kLastCastle; ++k) EXPECT_NE(castles[k].lord, c.player) << "castle " << k << " held by the dead";
        // The lord's house goes on under his named heir, his seat with it.
        EXPECT_EQ(FindHouseHeadedBy(35), a);
        EXPECT_EQ(persons[35].house, a);
        EXPECT_EQ(castles[93].house, a);
    }
}

// Notes whom the player plays when a text first shows, RETURN pressed on
// alternate frames as the other steps do.
struct Hearing {
    int frames = 0;
    std::vector<std::string> texts;  // Shift-JIS
    std::map<std::string, int> playerAt;
};

void NoteThePlayerAsTextsShow(void* user) {
    Hearing& h = *static_cast<Hearing*>(user);
    HeadlessSetKey(kReturnScan, (h.frames++ % 2) == 0);
    std::string frame;
    for (int i = 0; i < HeadlessTextCount(); ++i) frame += HeadlessText(i)->text;
    for (const std::string& text : h.texts) {
        if (h.playerAt.count(text) == 0 && frame.find(text) != std::string::npos) h.playerAt[text] = gameHeader.playerPerson;
    }
}

// The lord's player follows the heir the lord names: while the eldest son,
// the wife and the page die he is the new head of the house and hears what
// the head hears, the eldest son's castle, ruled by the head, left without
// a lord among it; only after the houses have broken away is he the avenger.
TEST_F(LateHistoricalEventsTest, TheLordsPlayerIsHisHeirWhileTheOthersDie) {
    struct Case {
        const char* part;
        int player;
        bool heirGrownUp;
        int hearer;  // whom the player plays as the news comes; 0: he hears none of it
        int after;
    };
    const Case cases[] = {
        {"the lord", 1, false, 35, 2},
        {"the lord, his heir grown up", 1, true, 35, 2},
        {"the eldest son", 16, false, 35, 35},
        {"the designated heir", 35, true, 35, 35},
        {"the avenger", 2, false, 0, 2},
        {"the enemy in the west", 710, false, 0, 710},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        Load(4);
        if (c.heirGrownUp) persons[35].state = personActive;
        gameHeader.playerPerson = c.player;
        ASSERT_EQ(castles[87].lord, 16);
        ASSERT_EQ(castles[87].corpsCommander, 0) << "the eldest son's castle is ruled by the head";
        Hearing hearing;
        const std::string lapse = "は城主不在になります";
        const std::string wifeDies = std::string(fullNames[19]) + "が死亡しました";
        const std::string pageDies = std::string(fullNames[55]) + "が死亡しました";
        hearing.texts = {lapse, wifeDies, pageDies};
        HeadlessSetFrameHook(NoteThePlayerAsTextsShow, &hearing);
        CheckVassalRevoltEvent();
        HeadlessSetFrameHook(nullptr, nullptr);
        HeadlessSetKey(kReturnScan, 0);

        ASSERT_EQ(progressFlags[HistoricalEvent::vassalRevoltAtTemple], 1);
        if (c.hearer > 0) {
            for (const std::string& text : hearing.texts) {
                const auto heard = hearing.playerAt.find(text);
                EXPECT_EQ(heard == hearing.playerAt.end() ? 0 : heard->second, c.hearer) << ToUtf8(text);
            }
        } else {
            EXPECT_EQ(hearing.playerAt.count(lapse), 0u) << "the castle is none of his";
        }
        EXPECT_EQ(gameHeader.playerPerson, c.after);
        EXPECT_EQ(uiState.mainState, GameState::nextTurn);
    }
}

// With the named heir dead before the revolt, the lord's player, who goes on
// as the avenger, is not asked for the lord's heir: the computer names him
// as it would with nobody playing the lord, the eldest son, whose heirless
// death brings the house down.
TEST_F(LateHistoricalEventsTest, WithTheNamedHeirDeadTheLordsPlayerLeavesTheHeirToTheComputer) {
    static int asked = 0;
    asked = 0;
    // A player who was asked would keep the house alive in the second son.
    SetHeirChooser([](int) {
        ++asked;
        return 17;
    });
    Load(4);
    persons[35].state = personDead;
    persons[35].injury = injuryDead;
    gameHeader.playerPerson = 1;
    const int a = FindHouseHeadedBy(1);
    EXPECT_TRUE(Play(CheckVassalRevoltEvent, "は滅亡しました"));
    SetHeirChooser(ChooseHeirByPlayer);
    EXPECT_EQ(progressFlags[HistoricalEvent::vassalRevoltAtTemple], 1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(gameHeader.playerPerson, 2);
    EXPECT_EQ(uiState.mainState, GameState::nextTurn);
    EXPECT_EQ(persons[16].state, personDead);
    EXPECT_NE(houses[a].head, 16) << "the house is not left to the dead";
    EXPECT_NE(persons[17].status, statusDaimyo);
}

TEST_F(LateHistoricalEventsTest, ARevoltWithNoHouseSlotLeftPassesNoCastleToNoHouse) {
    partialWorld_ = true;  // every free house slot is filled with a placeholder head
    Load(4);
    for (int h = 1; h <= kLastScenarioHouse; ++h)
        if (houses[h].head == 0) houses[h].head = personLimit - 1;
    const int a = FindHouseHeadedBy(1);
    std::vector<int> owners;
    for (int c = 0; c < kCastleSlots; ++c) owners.push_back(castles[c].house);
    Play(CheckVassalRevoltEvent);
    EXPECT_EQ(progressFlags[HistoricalEvent::vassalRevoltAtTemple], 1);
    for (int c = 1; c <= kLastCastle; ++c) EXPECT_EQ(castles[c].house, owners[c]) << "castle " << c;
    for (int p : {2, 6, 7}) EXPECT_EQ(persons[p].house, a) << "person " << p << " found no house";
    for (int h = 0; h < kHouseSlots; ++h) EXPECT_EQ(houseRelations[0][h].treaty, treatyNone) << "house " << h;
}

// The lord's seat stays with his heir, sacked: a third of each of its
// numbers, the remainder dropped, and its order, support, guard and horse
// market set anew; its garrison is left as it was.
TEST_F(LateHistoricalEventsTest, TheSeatIsSackedToAThirdAndStaysWithTheHeir) {
    Load(4);
    Castle& seat = castles[93];
    seat.population = 10;
    seat.agriculture = 7;
    seat.commerce = 5;
    seat.defense = 4;
    seat.smithing = 3;
    seat.ranch = 2;
    seat.publicOrder = 90;
    seat.popularSupport = 120;
    seat.guard = 60;
    seat.horseStock = 999;
    seat.troops = 5000;
    const int a = FindHouseHeadedBy(1);
    Play(CheckVassalRevoltEvent);
    ASSERT_EQ(progressFlags[HistoricalEvent::vassalRevoltAtTemple], 1);
    const struct {
        const char* what;
        int32_t value, expected;
    } fields[] = {
        {"scale", seat.scale, scaleSmall}, {"population", seat.population, 3}, {"agriculture", seat.agriculture, 2},
        {"commerce", seat.commerce, 1},    {"defence", seat.defense, 1},       {"smithing", seat.smithing, 1},
        {"ranch", seat.ranch, 0},          {"public order", seat.publicOrder, 50},
        {"support", seat.popularSupport, 50}, {"guard", seat.guard, 0},       {"horse market", seat.horseStock, 0},
        {"garrison", seat.troops, 5000},   {"house", seat.house, a},           {"lord", seat.lord, 35},
    };
    for (const auto& f : fields) EXPECT_EQ(f.value, f.expected) << f.what;
}

// The sack makes the seat a small castle but leaves its garrison whole, past
// the small castle's room too: the month's castle pass feeds all of them (a
// hungry garrison deserts by half) and only its clamp cuts what is left.
TEST_F(LateHistoricalEventsTest, TheSackedSeatsGarrisonAboveTheSmallCapIsFedWholeByTheMonthsCastlePass) {
    Load(4);
    Castle& seat = castles[93];
    ASSERT_GT(15000, kCastleTroopCaps[scaleSmall]);
    seat.troops = 15000;
    seat.provisions = 0;
    gameHeader.month = 3;
    // No mine or port pays half its yield into the seat (and clamps it) before
    // the seat's own turn in the pass.
    for (int c = 1; c <= kLastCastle; ++c) castles[c].hasMine = castles[c].hasTradePort = 0;
    Play(CheckVassalRevoltEvent);
    ASSERT_EQ(progressFlags[HistoricalEvent::vassalRevoltAtTemple], 1);
    EXPECT_EQ(seat.scale, scaleSmall);
    EXPECT_EQ(seat.troops, 15000) << "the sack names no cut of the garrison";
    ProcessCastlesMonthly();
    EXPECT_EQ(seat.troops, 7500) << "15000 hungry men, half of them gone; not half of the 9000 a small castle holds";
}

TEST_F(LateHistoricalEventsTest, ThePagesPlayerDiesWithHimLikeAnyPlayersPerson) {
    Load(4);
    gameHeader.playerPerson = 55;
    Play(CheckVassalRevoltEvent);
    EXPECT_EQ(persons[55].state, personDead);
    EXPECT_EQ(uiState.mainState, GameState::playerDeathEnding) << "the page leaves nobody to go on as";
}

// --- the scenes as they are staged ---------------------------------------------------

struct StagedScene {
    const char* name;
    int scenario;
    void (*check)();
    std::function<void()> setUp;
    std::vector<SaidLine> lines;
};

TEST_F(LateHistoricalEventsTest, EachSceneHasItsLinesSaidByTheirSpeakersOverOrUnderTheirFigures) {
    const bool over = true, under = false;
    const StagedScene scenes[] = {
        {"the monk names the castle", 22, CheckCastleRenamingEvent, [] { persons[1].location = 87; },
         {{780, 1, over}, {781, 0, under}, {782, 0, under}, {783, 1, over}, {784, 0, under}, {785, 1, over},
          {786, 0, under}, {787, 1, over}, {788, 0, under}, {789, 0, under}, {790, 0, under}, {791, 1, over}}},
        {"the wife counsels the new family name", 3, CheckSurnameChangeEvent, [] {},
         {{792, 2, over}, {793, 58, under}, {794, 2, over}, {795, 58, under}, {796, 2, over},
          {797, 58, under}, {798, 2, over}, {799, 58, under}, {800, 58, under}, {801, 2, over},
          {802, 58, under}, {803, 2, over}, {804, 2, over}, {805, 58, under}, {806, 2, over}}},
        {"the old daimyo hands on his house", 4, CheckHeadshipHandoverEvent, [] { gameHeader.year = 1584; },
         {{807, 106, under}, {808, 270, over}, {809, 106, under}, {810, 270, over}, {811, 270, over},
          {812, 270, over}, {813, 106, under}, {814, 106, under}, {815, 270, over}, {816, 106, under}}},
    };
    for (const StagedScene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        Load(scene.scenario);
        scene.setUp();
        const SceneLog log = PlayLogged(scene.check);
        EXPECT_EQ(log.lines, scene.lines);
    }
}

TEST_F(LateHistoricalEventsTest, TheRevoltOpensOnItsYearAndStagesTheLastStandAsTold) {
    Load(4);
    const std::string opening = "時に" + std::to_string(gameHeader.year) + "年…。";
    const SceneLog log = PlayLogged(CheckVassalRevoltEvent);
    ASSERT_EQ(progressFlags[HistoricalEvent::vassalRevoltAtTemple], 1);
    EXPECT_NE(std::find(log.texts.begin(), log.texts.end(), opening), log.texts.end())
        << "the one-line opening, exactly";
    EXPECT_TRUE(log.lordAndWifeWalkedTogether) << "the lord and his wife fall back side by side";
    // The avenger hears the news in his fury and stands again for his own
    // last two lines, not for his adviser's.
    ASSERT_EQ(log.posesAt.count(777), 1u);
    EXPECT_EQ(log.posesAt.at(777).at(2), 5);
    EXPECT_EQ(log.posesAt.at(778).at(2), 0);
    EXPECT_EQ(log.posesAt.at(779).at(2), 0);
}

// --- the name givers and their characters -----------------------------------------

TEST_F(LateHistoricalEventsTest, AColleagueServingTheRetainerMakesWayForTheMostMeritedMember) {
    Load(3);
    const int house = persons[2].house;
    persons[7].superior = 2;  // now his man: no longer a giver by right
    int best = 0;
    for (int p = 1; p < personLimit; ++p)
        if (p != 2 && p != 8 && persons[p].state == personActive && persons[p].house == house &&
            (best == 0 || persons[p].achievement > persons[best].achievement))
            best = p;
    ASSERT_GT(best, 0);
    const int affinityBefore = affinity[2][best];
    char expected[8] = {};
    std::memcpy(expected, fullNames[8] + 2, 2);
    std::memcpy(expected + 2, fullNames[best], 2);
    Play(CheckSurnameChangeEvent);
    ASSERT_EQ(progressFlags[HistoricalEvent::retainerSurnameChange], 1);
    EXPECT_EQ(ToUtf8(familyNames[2]), ToUtf8(expected));
    if (best != 7) {
        EXPECT_EQ(affinity[2][best], std::min(200, affinityBefore + 20)) << "the first giver, " << best;
    }
}

// The wife names the first giver and her husband the second, whoever they
// turn out to be.
TEST_F(LateHistoricalEventsTest, TheCounselNamesTheGiversWhoLendTheirCharacters) {
    Load(3);
    persons[7].superior = 2;  // his man now, and with the least merit of the house
    persons[7].achievement = 0;
    const SceneLog log = PlayLogged(CheckSurnameChangeEvent);
    ASSERT_EQ(progressFlags[HistoricalEvent::retainerSurnameChange], 1);
    ASSERT_EQ(log.textAt.count(806), 1u);
    const std::string& lastWords = log.textAt.at(806);  // 805 is still up beside it
    int first = 0;
    for (int p = 1; p < personLimit; ++p)
        if (p != 2 && p != 8 && persons[p].state == personActive && persons[p].house == persons[2].house &&
            (first == 0 || persons[p].achievement > persons[first].achievement))
            first = p;
    ASSERT_NE(first, 7);
    EXPECT_NE(lastWords.find(fullNames[first]), std::string::npos) << ToUtf8(lastWords.c_str());
    EXPECT_NE(lastWords.find(fullNames[8]), std::string::npos) << ToUtf8(lastWords.c_str());
    EXPECT_EQ(lastWords.find(familyNames[7]), std::string::npos) << "person 7 lends nothing";
}

TEST(ComposeChangedSurname, TakesWholeCharactersOnly) {
    struct Case {
        const char* second;
        const char* first;
        const char* family;
        const char* why;
    };
    const Case cases[] = {
        {"千鳥直房", "羽黒重綱", "鳥羽", "two double-byte names"},
        {"ab", "羽黒", "b羽", "one-byte characters are whole characters too"},
        {"鳥", "羽黒", "羽", "a one-character name has no second character"},
        {"a\x88", "羽黒", "羽", "a lead byte at the end is half a character"},
        {"千鳥", "z", "鳥z", "a one-byte first character"},
        {"", "", "鳥z", "nothing to take keeps the name he had"},
    };
    const int first = 1600, second = 1601;
    for (const Case& c : cases) {
        std::memset(fullNames[first], 0, sizeof(NameText));
        std::memset(fullNames[second], 0, sizeof(NameText));
        std::strcpy(fullNames[first], c.first);
        std::strcpy(fullNames[second], c.second);
        ComposeChangedSurname(first, second);
        EXPECT_EQ(ToUtf8(familyNames[2]), ToUtf8(c.family)) << c.why;
        EXPECT_EQ(ToUtf8(givenNames[2]), ToUtf8(kRisingRetainerNewGivenName));
    }
}

}  // namespace late_historical_events_test
