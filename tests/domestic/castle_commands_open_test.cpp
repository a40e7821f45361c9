// Every castle command of deposits, training, farming, troop assignment,
// rewards and transport opens its screen from its menu on the sample world,
// and closes back to the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "strategy/system_menu.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::kReturnScan;
using testing_support::kSpaceScan;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;

enum MenuKind { castleMenu, systemMenu };

struct OpenCase {
    const char* name;
    MenuKind menu;
    const char* entry;      // the menu's label
    const char* firstText;  // what the command's screen shows first
    bool asksANumber;       // a message, then the number pad: closed by RETURN, then SPACE
};

const OpenCase kOpenCases[] = {
    {"GoldIn", castleMenu, "入金", "城に入れる数を入力してください。", true},
    {"GoldOut", castleMenu, "出金", "引き出す金額を入力してください。", true},
    {"RiceIn", castleMenu, "入糧", "城に入れる数を入力してください。", true},
    {"HorsesIn", castleMenu, "入馬", "城に入れる数を入力してください。", true},
    {"GunsIn", castleMenu, "入砲", "城に入れる数を入力してください。", true},
    {"SoldiersIn", castleMenu, "入兵", "城に入れる数を入力してください。", true},
    {"ReturnToFarming", castleMenu, "帰農", "帰農人数", false},
    {"AssignTroops", castleMenu, "配属", "全兵最大", false},
    {"Training", castleMenu, "訓練", "担当", false},
    {"Rewards", systemMenu, "論功行賞", "褒賞", false},
    {"Transport", systemMenu, "物資輸送", "輸送元", false},
};

class CastleCommandsOpenTest : public ::testing::TestWithParam<OpenCase> {
protected:
    void SetUp() override {
        // Checking the world folder first turns a missing build into one clear failure naming the
        // path, before any loader runs.
        ASSERT_TRUE(std::filesystem::exists(kWorld + "/sdata")) << "the sample world is not built in " << kWorld;
        HeadlessSetRasterizing(0);
        SetGameFolder(kWorld.c_str());
        LoadVocabularyTables();
        LoadMasterData();
        // A fixed seed makes the scenario load and the menus repeat the same way on every run.
        KitSrand(1);
        // The search for a player below reads the persons and castles that this load fills, so it
        // must succeed first.
        ASSERT_EQ(LoadScenario(1), 0);
        settings.windowed = 1;
        // The first daimyo standing in a castle he holds himself.
        for (int p = 1; p < personLimit && player_ == 0; ++p) {
            const Person& d = persons[p];
            if (d.state == personActive && d.status == statusDaimyo && IsCastleOnMap(d.location) &&
                castles[d.location].lord == p && castles[d.location].corpsCommander == 0) {
                player_ = p;
            }
        }
        ASSERT_GT(player_, 0);
        // The player, the acting person and the selected castle all name the same man and his
        // castle, so both menus act on that castle.
        gameHeader.playerPerson = player_;
        uiState.actingPerson = player_;
        uiState.selectedCastle = persons[player_].location;
        uiState.mainState = GameState::strategyTurn;
        // Enough of everything that each command goes past its refusals.
        Person& d = persons[player_];
        d.actionPoints = 400;
        d.gold = d.provisions = 5000;
        d.horses = d.guns = 500;
        d.troops = 500;
        Castle& c = castles[uiState.selectedCastle];
        c.troops = 1000;
        // GoldOut reads this allowance; with 2000 here, its screen opens rather than refusing.
        c.withdrawalAllowance = 2000;
    }

    // The headless game lives as long as the fixture and is built before SetUp runs.
    HeadlessGame game_;
    int player_ = 0;
};

TEST_P(CastleCommandsOpenTest, TheCommandOpensItsScreenAndClosesBackToTheMenu) {
    const OpenCase& c = GetParam();
    ScreenScript script;
    // Each case first waits for its menu label, so the click cannot land before the menu is drawn.
    script.WaitText(c.entry).Click(c.entry).WaitText(c.firstText);
    if (c.asksANumber) {
        // The number-asking commands show a message that RETURN passes, then wait for a further
        // text before SPACE closes them.
        script.Frames(2).PressKey(kReturnScan).WaitText("中止").Frames(2).PressKey(kSpaceScan);
    } else {
        // The other commands close with the same right click that later closes the menu.
        script.Frames(2).ClickAt(620, 470, 1);
    }
    // Back in the menu, which a right click closes.
    script.WaitText(c.entry).Frames(2).ClickAt(620, 470, 1);
    // The script feeds input while the chosen menu loop runs, and the loop returns once the menu
    // is closed.
    RunUnderScript(script, [&c] {
        if (c.menu == castleMenu) {
            RunCastleMenu();
        } else {
            RunSystemMenu();
        }
    });
    // Closing every screen and the menu must not have set the quit flag.
    EXPECT_EQ(uiState.quitFlag, 0);
}

// Each case's name becomes the test's suffix, so every name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(SampleWorld, CastleCommandsOpenTest, ::testing::ValuesIn(kOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

}  // namespace
