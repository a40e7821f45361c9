// The covert operation screen as the player uses it: every covert command
// opens from the castle menu of the sample world, "決定" waits for the
// money, and an operation sent from the screen plays and is paid for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diplomacy/covert.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "tests/diplomacy/sample_world_menu.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "talk/scene_layer.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"

namespace {

using testing_support::ColourOfText;
using testing_support::HeadlessGame;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::kXScan;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// Where the screen's "決定" stands.
const int kDecideX = 270, kDecideY = 400;

class SampleWorldCovertCommands : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleWorldCovertCommands, OpensFromTheCastleMenu) {
    testing_support::OpenCastleCommandOnSampleWorld(GetParam(), "担当");
}

const char* const kCommandNames[] = {"Rumour", "Incitement", "Arson", "Sabotage",
                                     "Robbery", "Assassination", "Defection", "Scouting"};

std::string CommandName(const ::testing::TestParamInfo<const char*>& info) { return kCommandNames[info.index]; }

INSTANTIATE_TEST_SUITE_P(Commands, SampleWorldCovertCommands,
                         ::testing::Values("流言", "扇動", "放火", "破壊", "強奪", "暗殺", "離反", "偵察"),
                         CommandName);

// A headless game over two houses in plot range of each other: 朝霧 with its
// daimyo 義康 at 朝霧城, and 夕凪 with its daimyo 元綱 at 夕凪城.
struct TwoHouses {
    HeadlessGame game;
    TestWorld world;
    int own = 0, enemy = 0, home = 0, target = 0, daimyo = 0;

    TwoHouses() {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        settings.soundEffectsOff = 1;
        own = world.AddHouse("朝霧");
        enemy = world.AddHouse("夕凪");
        home = world.AddCastle(own, scaleMedium, 100, 100, "朝霧城");
        target = world.AddCastle(enemy, scaleMedium, 160, 100, "夕凪城");
        daimyo = world.AddPerson(own, home, statusDaimyo, {.familyName = "朝霧", .givenName = "義康"});
        world.AddPerson(enemy, target, statusDaimyo, {.familyName = "夕凪", .givenName = "元綱"});
    }
};

// A retainer of 朝霧 pays an arson from his own purse: with 299 gold "決定"
// stays grey, with 300 he sends the nameless agent, who fails against a
// castle his house has never seen, and the 300 are gone all the same.
TEST(CovertScreen, ARetainerPaysFromHisPurseAndNeedsTheWholeCost) {
    TwoHouses t;
    TestWorld& world = t.world;
    const int own = t.own, enemy = t.enemy, home = t.home, daimyo = t.daimyo;
    const int retainer = world.AddPerson(own, home, statusRetainer,
                                         {.superior = daimyo, .familyName = "柊", .givenName = "半蔵"});
    persons[retainer].gold = 299;
    persons[retainer].actionPoints = 200;
    houseRelations[own][enemy].friendship = houseRelations[enemy][own].friendship = 100;
    world.SetPlayer(retainer);
    uiState.actingPerson = retainer;
    uiState.selectedCastle = home;
    uiState.mainState = GameState::strategyTurn;

    int at299 = -1, at300 = -1;
    ScreenScript script;
    script.WaitText("担当").Frames(2).Click("対象").Frames(5).PressKey(kXScan).WaitText("夕凪城").Frames(2)
        .Click("夕凪城").WaitText("担当").Frames(2)
        .Do([&] { at299 = ColourOfText("決定", kDecideX, kDecideY); })
        .Do([&] { persons[retainer].gold = 300; })
        .Frames(2)
        .Do([&] { at300 = ColourOfText("決定", kDecideX, kDecideY); })
        .Click("決定").Frames(50).WaitText("担当", 8000).Frames(2).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunCovertOperationScreen(covertArson); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(at299, kGreyColour);
    EXPECT_EQ(at300, kInkColour);
    EXPECT_EQ(persons[retainer].gold, 0);
    EXPECT_EQ(persons[retainer].actionPoints, 200 - 20);
    EXPECT_EQ(houseRelations[own][enemy].friendship, 80);
    EXPECT_EQ(houseRelations[enemy][own].friendship, 80);
}

// The player, daimyo of 朝霧, sends his man against 夕凪's retainer: the
// assassin gets in (infiltration 110) but is no match for him (score -65),
// and the strike scene ends with the agent wounded, as the world says.
TEST(CovertScenes, ThePlayerSeesHisAssassinWounded) {
    TwoHouses t;
    TestWorld& world = t.world;
    const int own = t.own, enemy = t.enemy, home = t.home, target = t.target, daimyo = t.daimyo;
    const int agent = world.AddPerson(own, home, statusRetainer,
                                      {.superior = daimyo, .valor = 0, .intellect = 100, .martialArts = 40,
                                       .familyName = "影山", .givenName = "小六"});
    const int man = world.AddPerson(enemy, target, statusRetainer, {.familyName = "波多", .givenName = "弥平"});
    castles[target].guard = 30;
    castles[target].intelligence = 20;
    castleKnowledge[own][target] = 99;
    persons[daimyo].actionPoints = persons[agent].actionPoints = 200;
    world.SetPlayer(daimyo);
    uiState.actingPerson = daimyo;
    uiState.selectedCastle = home;
    uiState.mainState = GameState::strategyTurn;
    CovertOrder order{};
    order.agent = agent;
    order.targetPerson = man;
    order.targetCastle = target;
    order.ownHouse = own;
    order.cost = kCovertCostPlot;

    ScreenScript script;
    script.WaitTextContaining("影山小六は負傷しました。", 6000);
    RunUnderScript(script, [&] { ExecuteCovertOperation(order, covertAssassination); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(persons[agent].injury, injuryWounded);
    EXPECT_EQ(persons[man].injury, injuryNone);
    EXPECT_EQ(order.agent, agent);
}

// The player himself sets about 夕凪城's wall: each of the ten clouds of
// debris takes its place, size, delay and lifetime from the generator in
// that order, so a seeded game shows the same scene.
TEST(CovertScenes, WallDebrisDrawsPlaceSizeDelayAndLifetimeInTurn) {
    TwoHouses t;
    const int own = t.own, target = t.target, daimyo = t.daimyo;
    persons[daimyo].intellect = 100;
    castles[target].guard = 0;
    castles[target].publicOrder = 100;
    castleKnowledge[own][target] = 99;
    t.world.SetPlayer(daimyo);
    uiState.actingPerson = daimyo;
    uiState.selectedCastle = t.home;
    CovertOrder order{};
    order.agent = daimyo;
    order.targetCastle = target;
    order.ownHouse = own;
    ASSERT_GT(ComputeCovertOperationScore(order, covertWallSabotage), 0);

    struct Debris {
        int x, y, scale, lifetime;
    };
    struct Capture {
        std::vector<Debris> debris;
        int agentX = 0, agentY = 0, frames = 0;
    } seen;
    HeadlessSetFrameHook(
        [](void* user) {
            Capture& c = *static_cast<Capture*>(user);
            if (++c.frames > 5000) HeadlessRequestClose();
            if (!c.debris.empty()) return;
            for (const SceneObject& o : sceneObjects) {
                if (o.kind == SceneObjectKind::flame) c.debris.push_back({o.x, o.y, o.scalePercent, o.duration});
            }
            const int agent = sceneSetup.actors[0];
            if (!c.debris.empty() && IsValidSceneObjectId(agent)) {
                c.agentX = sceneObjects[agent].x;
                c.agentY = sceneObjects[agent].y;
            }
        },
        &seen);
    const unsigned seed = 4242;
    KitSrand(seed);
    ShowNightRaidScene(order, covertWallSabotage);
    HeadlessSetFrameHook(nullptr, nullptr);
    ASSERT_EQ(seen.debris.size(), 10u);

    // Some draws may come before the debris; one offset must fit all ten.
    bool fits = false;
    for (int skip = 0; skip < 400 && !fits; ++skip) {
        KitSrand(seed);
        for (int i = 0; i < skip; ++i) KitRand();
        fits = true;
        for (const Debris& d : seen.debris) {
            const int x = seen.agentX - 80 + KitRand() % 41 - 20;
            const int y = seen.agentY + KitRand() % 41 - 20;
            const int scale = 30 + KitRand() % 31;
            KitRand();  // the delay
            const int lifetime = 12 + KitRand() % 6;
            if (d.x != x || d.y != y || d.scale != scale || d.lifetime != lifetime) fits = false;
        }
    }
    EXPECT_TRUE(fits);
}

}  // namespace
