// The random scenario's settings screen: backed out of or confirmed, and a
// missing file sending the player back to the scenario list.
#include "frontend/random_scenario_screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/table_file.h"
#include "world/vocabulary.h"

using testing_support::HeadlessGame;
using testing_support::ScreenScript;

namespace random_scenario_screen_test {

namespace fs = std::filesystem;

// Checks the random scenario settings window over the sample world built at
// TORVANE_SAMPLE_WORLD_DIR. Backing out with a right click leaves persons and castles as they
// were; confirming builds a world from scenario 8's castles and roads, ready for the protagonist
// choice; and a missing data file shows a message and returns 0. SetUp points the game folder at
// the sample world, loads the vocabulary and master data, and resets randomScenarioSettings.
// ShowRandomScenarioSettings returns 1 only when the world was built.
const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;

// The base persons, the pictures and scenario 8, which the random scenario
// starts from.
const std::vector<std::string> kScenario8Folders = {"data", "gdata", "sdata/sdata8"};

// These three files stand for the folders the screen reads; SetUp stops the test when any of them
// is absent.
bool SampleWorldBuilt() {
    return fs::exists(kWorld + "/sdata/sdata8/sdata11.dat") && fs::exists(kWorld + "/gdata/tizu01.gdat") &&
           fs::exists(kWorld + "/data/data05.dat");
}

class RandomScenarioSettingsScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SampleWorldBuilt()) << "the sample world is not built in " << kWorld;
        HeadlessSetRasterizing(0);
        SetGameFolder(kWorld.c_str());
        LoadVocabularyTables();
        LoadMasterData();
        randomScenarioSettings = RandomScenarioSettings{};
    }
    HeadlessGame game_;
};

// Markers are set in a person and a castle, all four settings are stepped, and a right click
// closes the window. Every setting ends at 1 and both markers are unchanged, so backing out builds
// nothing.
TEST_F(RandomScenarioSettingsScreen, BackingOutOfTheSettingsLeavesTheWorldAsItWas) {
    persons[7].gold = 12345;
    castles[3].exists = 0;
    ScreenScript script;
    script.WaitText("決定")
        .Do([] {
            // The window's four settings and their values, "城数" greyed
            // while the castles keep scenario 8's map.
            const struct {
                const char* text;
                int x, y;
            } placed[] = {{"登場人物数", 240, 212}, {"全員", 330, 212}, {"城配置", 240, 232},
                          {"通常", 330, 232},      {"城数", 240, 252}, {"250", 330, 252},
                          {"諸勢力", 240, 272},    {"有り", 330, 272}, {"決定", 240, 302}};
            // Each text must be found and must stand at its exact position.
            for (const auto& p : placed) {
                const DrawnText* t = HeadlessFindText(p.text);
                ASSERT_NE(t, nullptr) << p.text;
                EXPECT_EQ(t->x, p.x) << p.text;
                EXPECT_EQ(t->y, p.y) << p.text;
            }
            EXPECT_EQ(HeadlessFindText("城数")->colour, MakeScreenColor(100, 100, 100));
        })
        .Click("城配置")
        .WaitText("ランダム")
        .Frames(10)
        .Click("城数")
        .WaitText("200")
        .Frames(10);
    // "登場人物数" runs past "大" and starts again at "全員".
    for (int i = 0; i < 5; ++i) script.Click("登場人物数").Frames(10);
    // Five clicks from 全員 wrap once and land one value further on, 小, which personsAppearing holds
    // as 1.
    script.WaitText("小")
        .Click("諸勢力")
        .WaitText("無し")
        .Frames(10)
        .ClickAt(320, 260, 1);
    script.Start();
    EXPECT_EQ(ShowRandomScenarioSettings(), 0);
    // Stop detaches the script once the screen has returned.
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(randomScenarioSettings.personsAppearing, 1);
    EXPECT_EQ(randomScenarioSettings.castlePlacement, 1);
    EXPECT_EQ(randomScenarioSettings.castleCount, 1);
    EXPECT_EQ(randomScenarioSettings.noLocalPowers, 1);
    EXPECT_EQ(persons[7].gold, 12345);
    EXPECT_EQ(castles[3].exists, 0);
}

// Scenario 8's castle and road tables are read straight from disk, then the default settings are
// confirmed. With 通常 placement, each castle must stand where scenario 8 puts it, and castleLinks
// must equal the road table byte for byte.
TEST_F(RandomScenarioSettingsScreen, ConfirmingBuildsAWorldReadyForTheProtagonistChoice) {
    std::vector<Castle> scenarioEight(kCastleSlots);
    // The buffers are sized like the live castles and castleLinks arrays, so ReadTableImage fills
    // exactly as much as those hold.
    ASSERT_EQ(ReadTableImage("sdata\\sdata8\\sdata11.dat", scenarioEight.data(), sizeof castles), kTableRead);
    std::vector<int32_t> roads(kCastleSlots * kCastleSlots);
    ASSERT_EQ(ReadTableImage("sdata\\sdata8\\sdata06.dat", roads.data(), sizeof castleLinks), kTableRead);

    // A fixed seed makes the random build repeat from run to run.
    KitSrand(9);
    ScreenScript script;
    script.WaitText("決定").Click("決定");
    script.Start();
    EXPECT_EQ(ShowRandomScenarioSettings(), 1);
    script.Stop();
    EXPECT_TRUE(script.Finished()) << script.Failure();

    // "通常": scenario 8's castles where they stood, with its roads.
    for (int c = 1; c <= kLastCastle; ++c) {
        // Only castles on the map have their positions compared.
        EXPECT_EQ(IsCastleOnMap(c), scenarioEight[c].exists != 0) << "castle " << c;
        if (!IsCastleOnMap(c)) continue;
        EXPECT_EQ(castles[c].mapX, scenarioEight[c].mapX) << "castle " << c;
        EXPECT_EQ(castles[c].mapY, scenarioEight[c].mapY) << "castle " << c;
    }
    EXPECT_EQ(std::memcmp(roads.data(), castleLinks, sizeof castleLinks), 0);

    // What the protagonist list offers: daimyo with castles, retainers with
    // ranks, everyone in play standing in a castle on the map.
    int daimyo = 0, retainers = 0;
    // Every active person must stand in an existing castle. Masterless persons (house 0) have no
    // grade, daimyo head their house and hold at least one castle, and everyone else is graded at
    // most gradeElder.
    for (int p = 1; p < personLimit; ++p) {
        const Person& person = persons[p];
        if (person.state != personActive) continue;
        ASSERT_TRUE(IsValidCastleId(person.location)) << "person " << p;
        EXPECT_EQ(castles[person.location].exists, 1) << "person " << p;
        if (person.house == 0) {
            EXPECT_EQ(person.grade, gradeNone) << "person " << p;
            continue;
        }
        if (person.status == statusDaimyo) {
            ++daimyo;
            EXPECT_EQ(person.grade, gradeHouseHead) << "person " << p;
            EXPECT_EQ(houses[person.house].head, p);
            EXPECT_GT(houses[person.house].castleCount, 0) << "house " << person.house;
        } else {
            ++retainers;
            EXPECT_LE(person.grade, gradeElder) << "person " << p;
        }
    }
    EXPECT_GT(daimyo, 0);
    EXPECT_GT(retainers, 0);
    EXPECT_EQ(gameHeader.year, 1600);
    EXPECT_EQ(gameHeader.month, 1);
}

// Each case links the scenario 8 folders with one file left out and sets a placement value for the
// case. Confirming shows the case's message, Return dismisses it, and the screen returns 0.
TEST_F(RandomScenarioSettingsScreen, AMissingFileSendsThePlayerBackToTheList) {
    struct Case {
        const char* leftOut;
        int placement;
        const char* message;
    };
    const Case cases[] = {
        {"sdata/sdata8/sdata10.dat", 1, "s10ファイルがありません"},
        {"sdata/sdata8/sdata11.dat", 0, "s11ファイルがありません"},
        {"sdata/sdata8/sdata06.dat", 0, "s06ファイルがありません"},
        {"gdata/tizu01.gdat", 1, "tizu01ファイルがありません"},
        {"data/data05.dat", 0, "ファイルがありません"},
    };
    for (const Case& c : cases) {
        // A fresh game folder for each case, so the file left out in one case is present again in
        // the next.
        HeadlessGame game;
        HeadlessSetRasterizing(0);
        game.LinkSampleWorld(kScenario8Folders, c.leftOut);
        randomScenarioSettings = RandomScenarioSettings{0, c.placement, 3, 0};
        ScreenScript script;
        // Return is held to dismiss the message; it is released only after the screen returns, so
        // no held key carries into the next case.
        script.WaitText("決定").Click("決定").WaitText(c.message).HoldKey(kReturnScan);
        script.Start();
        EXPECT_EQ(ShowRandomScenarioSettings(), 0) << c.leftOut;
        script.Stop();
        HeadlessSetKey(kReturnScan, 0);
        EXPECT_TRUE(script.Finished()) << c.leftOut << ": " << script.Failure();
    }
}

}  // namespace random_scenario_screen_test
