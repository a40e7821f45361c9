// The covert operation screen as the player uses it: every covert command
// opens from the castle menu of the sample world, "決定" waits for the
// money, and an operation sent from the screen plays and is paid for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "diplomacy/covert.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "tests/diplomacy/list_tint.h"
#include "tests/diplomacy/sample_world_menu.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/scene_beats.h"
#include "tests/driver/scene_log.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_sounds.h"
#include "tests/driver/test_world.h"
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
using testing_support::kScanX;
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
    script.WaitText("担当").Frames(2).Click("対象").Frames(5).PressKey(kScanX).WaitText("夕凪城").Frames(2)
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

// A new target choice the player backs out of leaves the order without what
// he did not pick: an incitement without its castle, a rumour without its
// man; "決定" turns grey again either way.
TEST(CovertScreen, ATargetChoiceBackedOutOfLeavesTheOrderIncomplete) {
    const struct {
        int kind;
        bool person;  // the kind aims at a man of the castle
    } cases[] = {{covertIncitement, false}, {covertRumour, true}};
    for (const auto& k : cases) {
        TwoHouses t;
        t.world.AddPerson(t.enemy, t.target, statusRetainer, {.familyName = "波多", .givenName = "弥平"});
        castleKnowledge[t.own][t.target] = 99;
        castles[t.home].gold = 1000;
        persons[t.daimyo].actionPoints = 200;
        t.world.SetPlayer(t.daimyo);
        uiState.actingPerson = t.daimyo;
        uiState.selectedCastle = t.home;
        uiState.mainState = GameState::strategyTurn;

        int chosen = -1, backedOut = -1;
        ScreenScript script;
        script.WaitText("担当").Frames(2);
        for (int pass = 0; pass < 2; ++pass) {
            script.Click("対象").Frames(5).PressKey(kScanX).WaitText("夕凪城").Frames(2);
            const bool last = pass == 1;
            if (!k.person && last) {
                script.ClickAt(320, 240, 1);
            } else {
                script.Click("夕凪城");
                if (k.person) {
                    script.WaitText("波多弥平").Frames(2);
                    if (last)
                        script.ClickAt(320, 240, 1);
                    else
                        script.Click("波多弥平");
                }
            }
            script.WaitText("担当").MoveTo(600, 300).Frames(3);
            script.Do([&, last] { (last ? backedOut : chosen) = ColourOfText("決定", kDecideX, kDecideY); });
        }
        script.ClickAt(620, 470, 1);
        RunUnderScript(script, [&] { RunCovertOperationScreen(k.kind); });
        EXPECT_TRUE(script.Finished()) << k.kind << script.Failure();
        EXPECT_EQ(chosen, kInkColour) << k.kind;
        EXPECT_EQ(backedOut, kGreyColour) << k.kind;
    }
}

// The agents and the men aimed at are listed with their abilities, the
// columns the kind weighs tinted: 謀才 for a plot, 武勇 謀才 武芸 for an
// assassin, 武勇 武芸 for the man he is sent against.
TEST(CovertScreen, TheAgentAndTargetListsTintWhatTheKindWeighs) {
    const struct {
        int kind;
        bool targets;  // the list of men aimed at, else of agents
        const char* tinted;
    } cases[] = {{covertArson, false, "謀才"},
                 {covertAssassination, false, "武勇謀才武芸"},
                 {covertRumour, true, "謀才"},
                 {covertAssassination, true, "武勇武芸"}};
    for (const auto& k : cases) {
        TwoHouses t;
        HeadlessSetRasterizing(1);
        t.world.AddPerson(t.own, t.home, statusRetainer, {.superior = t.daimyo, .familyName = "影山", .givenName = "小六"});
        t.world.AddPerson(t.enemy, t.target, statusRetainer, {.familyName = "波多", .givenName = "弥平"});
        castleKnowledge[t.own][t.target] = 99;
        t.world.SetPlayer(t.daimyo);
        uiState.actingPerson = t.daimyo;
        uiState.actingHouse = t.own;
        uiState.selectedCastle = t.home;
        std::string tinted = "?";
        ScreenScript script;
        script.WaitText(k.targets ? "波多弥平" : "影山小六").Frames(2);
        script.Do([&] { tinted = testing_support::TintedAbilityColumns(); }).ClickAt(600, 300, 1);
        const int castle = t.target;
        RunUnderScript(script, [&] {
            if (k.targets)
                ChooseCovertTargetPerson(castle, k.kind);
            else
                ListCovertAgents(k.kind);
        });
        EXPECT_TRUE(script.Finished()) << k.kind << script.Failure();
        EXPECT_EQ(tinted, k.tinted) << k.kind << (k.targets ? " targets" : " agents");
    }
}

// Once an order is complete the staff officer speaks again only when the
// agent or the target really changed: the agent list left with nobody
// picked, the same castle picked again, or a rumour's castle choice backed
// out of (which keeps the castle and the man) leave the order as it was,
// and nothing is drawn anew for a forecast.
TEST(CovertScreen, TheForecastComesAgainOnlyWhenTheOrderChanges) {
    const int kSeed = 11;
    KitSrand(kSeed);
    const int firstDraw = KitRand();
    const struct {
        const char* what;
        int kind;
        std::function<void(ScreenScript&)> act;
        bool forecast;
    } cases[] = {
        {"the agent list backed out of with nobody picked", covertArson,
         [](ScreenScript& s) { s.Click("担当").WaitText("柊半蔵").Frames(2).ClickAt(600, 300, 1); }, false},
        {"the same castle picked again", covertArson,
         [](ScreenScript& s) {
             s.Click("対象").Frames(5).PressKey(kScanX).WaitText("夕凪城").Frames(2).Click("夕凪城");
         },
         false},
        {"a rumour's castle choice backed out of", covertRumour,
         [](ScreenScript& s) {
             s.Click("対象").Frames(5).PressKey(kScanX).WaitText("夕凪城").Frames(2).ClickAt(320, 240, 1);
         },
         false},
        {"an agent picked", covertArson,
         [](ScreenScript& s) { s.Click("担当").WaitText("柊半蔵").Frames(2).Click("柊半蔵"); }, true},
    };
    for (const auto& c : cases) {
        TwoHouses t;
        const int agent = t.world.AddPerson(t.own, t.home, statusRetainer,
                                            {.superior = t.daimyo, .familyName = "柊", .givenName = "半蔵"});
        t.world.AddPerson(t.enemy, t.target, statusRetainer, {.familyName = "波多", .givenName = "弥平"});
        castleKnowledge[t.own][t.target] = 99;
        castles[t.home].gold = 1000;
        persons[t.daimyo].actionPoints = 200;
        persons[agent].actionPoints = 200;
        t.world.SetPlayer(t.daimyo);
        uiState.actingPerson = t.daimyo;
        uiState.selectedCastle = t.home;
        uiState.mainState = GameState::strategyTurn;
        gameHeader.staffOfficer = 0;

        int afterDraw = -1;
        bool spoke = false;
        ScreenScript script;
        // A complete order, written down before there is anybody to forecast it.
        script.WaitText("担当").Frames(2).Click("対象").Frames(5).PressKey(kScanX).WaitText("夕凪城").Frames(
            2);
        script.Click("夕凪城");
        if (c.kind == covertRumour) script.WaitText("波多弥平").Frames(2).Click("波多弥平");
        script.WaitText("担当").Frames(2).Do([&] {
            gameHeader.staffOfficer = agent;
            KitSrand(kSeed);
        });
        c.act(script);
        script.Frames(3).Do([&] {
            spoke = testing_support::DrawnAnywhere("柊");  // the head of his line
            afterDraw = KitRand();
        });
        script.ClickAt(620, 470).Frames(3).WaitText("担当").Frames(2).ClickAt(620, 470, 1);
        RunUnderScript(script, [&] { RunCovertOperationScreen(c.kind); });
        EXPECT_TRUE(script.Finished()) << c.what << ": " << script.Failure();
        EXPECT_EQ(spoke, c.forecast) << c.what << testing_support::DescribeShownTexts();
        EXPECT_EQ(afterDraw != firstDraw, c.forecast) << c.what << ": a draw was taken";
    }
}

// The screen opens with the pointer on its first entry, 担当, unless the
// player has told the screens to leave the pointer alone.
TEST(CovertScreen, OpeningPutsThePointerOnTheFirstEntry) {
    for (const int noWarp : {0, 1}) {
        TwoHouses t;
        settings.noMouseWarp = noWarp;
        persons[t.daimyo].actionPoints = 200;
        t.world.SetPlayer(t.daimyo);
        uiState.actingPerson = t.daimyo;
        uiState.selectedCastle = t.home;
        uiState.mainState = GameState::strategyTurn;
        SetMousePosition(500, 100);
        int x = -1, y = -1;
        ScreenScript script;
        script.WaitText("担当").Do([&] { GetMousePosition(&x, &y); }).ClickAt(620, 470, 1);
        RunUnderScript(script, [] { RunCovertOperationScreen(covertArson); });
        EXPECT_TRUE(script.Finished()) << script.Failure();
        EXPECT_EQ(x, noWarp == 1 ? 500 : 270) << "noMouseWarp " << noWarp;
        EXPECT_EQ(y, noWarp == 1 ? 100 : 330) << "noMouseWarp " << noWarp;
    }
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

// The player's night work at 夕凪城 succeeds: the fire or the falling wall is
// still all there when he says it is done; the flames burn on, and the ten
// clouds of debris, each gone after its own short life, have not yet settled.
TEST(CovertScenes, TheNightWorkIsSaidDoneWhileItsEffectsStillPlay) {
    const struct {
        const char* what;
        int kind, effect, count, doneLine;
    } cases[] = {{"arson", covertArson, SceneObjectKind::burst, 12, lineArsonDone},
                 {"wall sabotage", covertWallSabotage, SceneObjectKind::flame, 10, lineSabotageDone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TwoHouses t;
        persons[t.daimyo].intellect = 100;
        castles[t.target].guard = 0;
        castles[t.target].publicOrder = 100;
        castleKnowledge[t.own][t.target] = 99;
        t.world.SetPlayer(t.daimyo);
        uiState.actingPerson = t.daimyo;
        uiState.selectedCastle = t.home;
        CovertOrder order{};
        order.agent = t.daimyo;
        order.targetCastle = t.target;
        order.ownHouse = t.own;
        ASSERT_GT(ComputeCovertOperationScore(order, c.kind), 0);
        int most = 0, atTheLine = -1;
        KitSrand(4242);
        testing_support::RunReturningThrough([&] { ShowNightRaidScene(order, c.kind); },
                                             [&] {
                                                 int effects = 0;
                                                 bool done = false;
                                                 for (const SceneObject& o : sceneObjects) {
                                                     if (o.kind == c.effect) ++effects;
                                                     if (o.kind == SceneObjectKind::speechBubble &&
                                                         o.param == c.doneLine)
                                                         done = true;
                                                 }
                                                 if (effects > most) most = effects;
                                                 if (done && atTheLine < 0) atTheLine = effects;
                                             });
        EXPECT_EQ(most, c.count);
        EXPECT_EQ(atTheLine, c.count);
    }
}

// The player's own night work at 夕凪城, caught or done: each line is read
// alone where it stands, none over the agent's earlier words.
TEST(CovertScenes, NoLineOfANightSceneIsDrawnOverAnother) {
    struct Case {
        const char* what;
        int kind;
        bool known;  // his house has seen the castle: he gets through
        size_t lines;
    };
    const Case cases[] = {
        {"an arson caught by the guard", covertArson, false, 3},
        {"an arson that burns", covertArson, true, 2},
        {"a wall sabotage that breaks it", covertWallSabotage, true, 2},
        {"an assassin discovered", covertAssassination, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoHouses t;
        persons[t.daimyo].intellect = 100;
        castles[t.target].guard = 0;
        castles[t.target].publicOrder = 100;
        castleKnowledge[t.own][t.target] = c.known ? 99 : 0;
        t.world.SetPlayer(t.daimyo);
        uiState.actingPerson = t.daimyo;
        uiState.selectedCastle = t.home;
        CovertOrder order{};
        order.agent = t.daimyo;
        order.targetCastle = t.target;
        order.targetPerson = t.world.AddPerson(t.enemy, t.target, statusRetainer);
        order.ownHouse = t.own;
        const int gate = c.kind == covertAssassination ? covertInfiltration : c.kind;
        ASSERT_EQ(ComputeCovertOperationScore(order, gate) > 0, c.known);

        const testing_support::SpokenLines spoken = testing_support::WatchSpokenLines([&order, &c] {
            if (c.kind == covertAssassination) {
                ShowAssassinationScene(order, c.kind);
            } else {
                ShowNightRaidScene(order, c.kind);
            }
        });
        EXPECT_EQ(spoken.said.size(), c.lines);
        EXPECT_EQ(spoken.over, "");
    }
}

}  // namespace

// The covert scenes, beat by beat.
namespace covert_screen_test {

using testing_support::Enter;
using testing_support::ExpectBeats;
using testing_support::kFacingLeft;
using testing_support::kFacingRight;
using testing_support::Pose;
using testing_support::RecordScene;
using testing_support::Say;
using testing_support::SayAnywhere;

const int kTalking = 17;
const int kCrouching = 9;
const int kStriding = 3;  // the walk's first step, which a short walk ends in

// An operation a table plays: its kind; whether the agent's house has seen
// the castle (he gets through); whether the agent is a master of arms or
// has none at all.
struct Sending {
    const char* what;
    int kind;
    bool known;
    bool strong;
};

// The player, daimyo of 朝霧, sends his man 影山 against 夕凪's castle or its
// retainer 波多, who serves 夕凪's daimyo.
struct CovertStage : TwoHouses {
    int agent = 0, man = 0, lord = 0;
    CovertStage() {
        agent = world.AddPerson(own, home, statusRetainer,
                                {.superior = daimyo, .intellect = 100, .familyName = "影山", .givenName = "小六"});
        lord = houses[enemy].head;
        man = world.AddPerson(enemy, target, statusRetainer,
                              {.superior = lord, .familyName = "波多", .givenName = "弥平"});
        persons[daimyo].actionPoints = persons[agent].actionPoints = 200;
        castles[target].guard = 0;
        castles[target].publicOrder = 100;
        castles[target].popularSupport = 100;
        world.SetPlayer(daimyo);
        uiState.actingPerson = daimyo;
        uiState.selectedCastle = home;
        uiState.mainState = GameState::strategyTurn;
    }
    CovertOrder Order(int targetPerson, bool known) const {
        castleKnowledge[own][target] = known ? 99 : 0;
        CovertOrder order{};
        order.agent = agent;
        order.targetPerson = targetPerson;
        order.targetCastle = target;
        order.ownHouse = own;
        order.cost = kCovertCostPlot;
        return order;
    }
    // An assassination of 波多 by an agent of the valour and martial arts
    // given, against a man of no valour and the arts given.
    CovertOrder StrikeOrder(int valor, int arts, int hisArts) const {
        persons[agent].valor = valor;
        persons[agent].martialArts = arts;
        persons[man].valor = 0;
        persons[man].martialArts = hisArts;
        return Order(man, true);
    }
    // The operation's order, aimed at 波多 for a rumour or an assassination,
    // at the defector for a defection, at the castle alone for the other kinds.
    CovertOrder OrderOf(const Sending& op, int defector) const {
        persons[agent].valor = persons[agent].martialArts = op.strong ? 200 : 0;
        if (op.kind == covertDefection) return Order(defector, op.known);
        return Order(op.kind == covertRumour || op.kind == covertAssassination ? man : 0, op.known);
    }
    // The daimyo gives the order from the left, his man takes it on the right.
    std::vector<std::string> OrderScene(int line) const {
        return {Enter(agent, 356, 224, kFacingLeft, kTalking), Enter(daimyo, 226, 224, kFacingRight, kTalking),
                SayAnywhere(daimyo, line, 0), SayAnywhere(agent, lineAcceptTask, 0)};
    }
};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CovertScenes, TheRumourAndTheIncitementAreToldBeatByBeat) {
    {
        CovertStage t;
        CovertOrder order = t.Order(t.man, true);
        const int s = ComputeCovertOperationScore(order, covertRumour);
        // The agent's aside is a message; then a nameless man whispers to 波多.
        ExpectBeats(RecordScene([&] { ExecuteCovertOperation(order, covertRumour); }),
                    Joined(t.OrderScene(lineOrderRumour),
                           {Enter(kNamelessPerson, 331, 224, kFacingLeft, kTalking),
                            Enter(t.man, 280, 224, kFacingRight, kTalking), SayAnywhere(kNamelessPerson, lineRumourWhisper, 0),
                            SayAnywhere(t.man, lineRumourBait, 0),
                            SayAnywhere(t.man, s > 0 ? lineRumourBelieved : lineRumourDoubted, 0)}),
                    "a rumour");
    }
    for (const bool known : {true, false}) {
        CovertStage t;
        CovertOrder order = t.Order(0, known);
        const bool stirred = ComputeCovertOperationScore(order, covertIncitement) > 0;
        ASSERT_EQ(stirred, known);
        ExpectBeats(RecordScene([&] { ExecuteCovertOperation(order, covertIncitement); }),
                    Joined(t.OrderScene(lineOrderIncitement),
                           {Enter(t.agent, 351, 224, kFacingLeft, 0), Enter(kNamelessPerson, 300, 224, kFacingRight, 0),
                            Enter(kNamelessPerson, 280, 244, kFacingRight, 0),
                            Enter(kNamelessPerson, 270, 209, kFacingRight, 0), SayAnywhere(t.agent, lineIncitementCall, 0),
                            SayAnywhere(kNamelessPerson, stirred ? lineCrowdAgrees : lineCrowdRefuses, 0)}),
                    known ? "a town stirred" : "a town unmoved");
    }
}

// The agent alone at night, raised 20 pixels and crouching; a guard who
// catches him steps in as the scene adds him.
TEST(CovertScenes, TheNightWorkAndTheGuardStandAsTheSceneAddsThem) {
    struct Case {
        const char* what;
        int kind;
        bool known;  // his house has seen the castle: he gets through
        int order, first, done;  // done: his last word, -1 none
    };
    const Case cases[] = {
        {"an arson", covertArson, true, lineOrderArson, lineRaidArson, lineArsonDone},
        {"an arson caught", covertArson, false, lineOrderArson, lineRaidArson, -1},
        {"a wall broken", covertWallSabotage, true, lineOrderSabotage, lineRaidSabotage, lineSabotageDone},
        {"a robbery", covertRobbery, true, lineOrderRobbery, lineRaidRobbery, -1},
        {"an assassin discovered", covertAssassination, false, lineOrderAssassination, lineAssassinArrives, -1},
    };
    for (const Case& c : cases) {
        CovertStage t;
        CovertOrder order = t.Order(c.kind == covertAssassination ? t.man : 0, c.known);
        std::vector<std::string> beats{Enter(t.agent, 331, 204, kFacingLeft, kCrouching),
                                       SayAnywhere(t.agent, c.first, 0)};
        if (c.known) {
            if (c.done >= 0) beats.push_back(SayAnywhere(t.agent, c.done, 0));
        } else {
            beats.push_back(Enter(kNamelessPerson, 220, 224, kFacingLeft, 0));
            beats.push_back(SayAnywhere(kNamelessPerson, lineGuardCalls, 1));
            beats.push_back(SayAnywhere(t.agent, lineCaught, 1));
        }
        ExpectBeats(RecordScene([&] {
                        if (c.kind == covertAssassination) {
                            ShowAssassinationScene(order, c.kind);
                        } else {
                            ShowNightRaidScene(order, c.kind);
                        }
                    }),
                    Joined(t.OrderScene(c.order), beats), c.what);
    }
}

// The guard who catches the agent is added as any figure is, and nobody
// gives him a ground line: it stays 0, so his shadow would fall above the
// stage, where the theatre cuts it off.
TEST(CovertScenes, TheGuardIsGivenNoGroundLine) {
    for (const int kind : {covertArson, covertAssassination}) {
        CovertStage t;
        CovertOrder order = t.Order(kind == covertAssassination ? t.man : 0, false);
        std::set<int> grounds;
        testing_support::RunReturningThrough(
            [&] {
                if (kind == covertAssassination) {
                    ShowAssassinationScene(order, kind);
                } else {
                    ShowNightRaidScene(order, kind);
                }
            },
            [&] {
                for (int i = 0; i < kSceneObjectSlots; ++i) {
                    const SceneObject& o = sceneObjects[i];
                    if (IsSceneLayerObject(i) == 1 && o.kind == SceneObjectKind::character &&
                        o.owner == kNamelessPerson)
                        grounds.insert(o.groundY);
                }
            });
        EXPECT_EQ(grounds, std::set<int>{0}) << kind;
    }
}

// The assassin gets in: he drops from the dark beside his man, strikes, his
// man turns; the strike carries them past each other, 60 pixels each, and
// they fall or stand there as the strike went, each pose shown while its
// lines are read.
TEST(CovertScenes, TheAssassinsStrikeIsPlayedBeatByBeat) {
    struct Case {
        const char* what;
        int valor, arts;  // the assassin's
        int hisArts;      // his man's martial arts
        int score;
        int agentPose, manPose, manLine, agentLine;
    };
    const Case cases[] = {
        {"a kill", 200, 200, 0, 400, 7, 5, lineVictimFalls, lineAssassinKills},
        {"a wound", 0, 20, 0, 30, 7, 5, lineVictimWounded, lineAssassinWounds},
        {"a miss", 0, 0, 10, -20, 0, 7, lineVictimDefends, lineAssassinWounds},
        {"the assassin wounded", 0, 0, 30, -60, 5, 7, lineVictimDefends, lineAssassinWounds},
        {"the assassin cut down", 0, 0, 60, -120, 5, 7, lineVictimDefends, lineAssassinRepelled},
    };
    for (const Case& c : cases) {
        CovertStage t;
        CovertOrder order = t.StrikeOrder(c.valor, c.arts, c.hisArts);
        ASSERT_EQ(ComputeCovertOperationScore(order, covertAssassination), c.score) << c.what;
        const std::vector<std::string> beats{
            Enter(t.agent, 331, 134, kFacingLeft, 6),
            Enter(t.man, 280, 224, kFacingRight, kTalking),
            // Landed, he crouches at once.
            testing_support::Stop(t.agent, 331, 224, kFacingLeft, kCrouching),
            Pose(t.agent, 331, 224, kFacingLeft, 0),
            Pose(t.agent, 331, 224, kFacingLeft, 8),
            SayAnywhere(t.agent, lineAssassinStrikes, 1),
            Pose(t.man, 280, 224, kFacingLeft, kCrouching),
            SayAnywhere(t.man, lineVictimTurns, 1),
            testing_support::Stop(t.agent, 271, 224, kFacingLeft, kStriding),
            testing_support::Stop(t.man, 340, 224, kFacingLeft, kStriding),
            Pose(t.agent, 271, 224, kFacingLeft, c.agentPose),
            Pose(t.man, 340, 224, kFacingLeft, c.manPose),
            SayAnywhere(t.man, c.manLine, 0),
            SayAnywhere(t.agent, c.agentLine, 0),
        };
        ExpectBeats(RecordScene([&] { ShowAssassinationOutcome(order, covertAssassination); }), beats,
                    c.what);
    }
}

// The clash is two walks under the flash: the assassin strides left past his
// man and his man right past him, each in the walk's two steps. No sparks
// fly; what is heard is the drop, the landing, the two blows and the flash.
TEST(CovertScenes, TheClashCarriesThemPastEachOtherUnderTheFlash) {
    CovertStage t;
    const std::vector<uint8_t> wav = testing_support::MakeWav(44100, [](int) { return 0; });
    const int heard[] = {7, 8, 32, 40, 41};
    for (const int effect : heard) {
        const std::string n = std::to_string(effect);
        const std::string number = std::string(3 - n.size(), '0') + n;
        t.game.WriteFile("se/se" + number + ".wav", wav.data(), wav.size());
        seHandles[effect] = LoadSoundToHandle(("se\\se" + number + ".wav").c_str());
        ASSERT_GT(seHandles[effect], 0) << effect;
    }
    settings.soundEffectsOff = 0;
    CovertOrder order = t.Order(t.man, true);
    std::set<int> kinds, stepsOfHisWalk;
    int walkers = 0, lastX = -1;
    const auto watch = [&] {
        int live = 0;
        for (const SceneObject& o : sceneObjects) {
            if (o.kind > 0) kinds.insert(o.kind);
            if (o.kind == SceneObjectKind::walker) ++live;
        }
        walkers = std::max(walkers, live);
        const int a = sceneSetup.actors[0];
        if (IsSceneLayerObject(a) == 0 || sceneObjects[a].kind != SceneObjectKind::character) return;
        if (lastX >= 0 && sceneObjects[a].x != lastX) stepsOfHisWalk.insert(sceneObjects[a].pose);
        lastX = sceneObjects[a].x;
    };
    const testing_support::SceneLog log =
        RecordScene([&] { ShowAssassinationOutcome(order, covertAssassination); }, watch);
    EXPECT_EQ(walkers, 2);
    EXPECT_EQ(kinds.count(SceneObjectKind::burst), 0u);
    EXPECT_EQ(stepsOfHisWalk, (std::set<int>{3, 4}));
    EXPECT_EQ(log.Lines(1 << testing_support::SceneLogEntry::kSound),
              (std::vector<std::string>{"sound 40", "sound 41", "sound 8", "sound 7"}));
}

// Each line of the strike hangs where its speaker stands when he says it:
// over the theatre from the man on the right, under it from the one on the
// left. The assassin drops in on the right of his man, and the clash leaves
// him on the left, so after it their words change sides, whether the
// strike kills or is thrown back.
TEST(CovertScenes, EachLineOfTheStrikeHangsWhereItsSpeakerThenStands) {
    struct Case {
        const char* what;
        int valor, arts;  // the assassin's
        int hisArts;      // his man's martial arts
        int manLine, agentLine;
    };
    const Case cases[] = {
        {"a kill", 200, 200, 0, lineVictimFalls, lineAssassinKills},
        {"the assassin cut down", 0, 0, 60, lineVictimDefends, lineAssassinRepelled},
    };
    for (const Case& c : cases) {
        CovertStage t;
        CovertOrder order = t.StrikeOrder(c.valor, c.arts, c.hisArts);
        // Each bubble as it first shows: who says which line, on which side
        // of the other he stands, and whether it hangs over or under him.
        std::vector<std::string> lines;
        std::set<int> heard;
        const auto watch = [&] {
            const int agentFigure = sceneSetup.actors[0], manFigure = sceneSetup.actors[1];
            if (IsSceneLayerObject(agentFigure) == 0 || IsSceneLayerObject(manFigure) == 0) return;
            for (int i = 0; i < kSceneObjectSlots; ++i) {
                const SceneObject& b = sceneObjects[i];
                if (IsSceneLayerObject(i) == 0 || b.kind != SceneObjectKind::speechBubble) continue;
                if (!heard.insert(b.param).second) continue;
                const bool agentSpeaks = b.owner == t.agent;
                const SceneObject& speaker = sceneObjects[agentSpeaks ? agentFigure : manFigure];
                const SceneObject& other = sceneObjects[agentSpeaks ? manFigure : agentFigure];
                const std::string side = b.y == speaker.y - 120   ? "over"
                                         : b.y == speaker.y + 100 ? "under"
                                                                  : "at y " + std::to_string(b.y);
                lines.push_back(std::string(agentSpeaks ? "assassin " : "his man ") + std::to_string(b.param) +
                                (speaker.x > other.x ? " standing right, " : " standing left, ") + side);
            }
        };
        RecordScene([&] { ShowAssassinationOutcome(order, covertAssassination); }, watch);
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "assassin " + std::to_string(lineAssassinStrikes) + " standing right, over",
                             "his man " + std::to_string(lineVictimTurns) + " standing left, under",
                             "his man " + std::to_string(c.manLine) + " standing right, over",
                             "assassin " + std::to_string(c.agentLine) + " standing left, under",
                         }))
            << c.what;
    }
}

// Every object a covert scene puts on the stage runs in its kind's layer and
// draws as its kind does: the figures, their epithets and the sparks and
// flames in the theatre's own layer, cut at its edges; the bubbles and the
// flash of the strike over the whole screen, after everything in the
// theatre. The fires and the debris burn at opacity 250 in their one pass;
// the plain pass under it is not drawn. Each scene is played with the
// player sending his man.
TEST(CovertScenes, EveryObjectOfTheScenesRunsInItsKindsLayer) {
    struct Case {
        Sending op;
        int mustSee;  // a kind the scene must show
    };
    const Case cases[] = {
        {{"a rumour", covertRumour, true, false}, SceneObjectKind::personEpithet},
        {{"an incitement", covertIncitement, true, false}, SceneObjectKind::character},
        {{"an arson", covertArson, true, false}, SceneObjectKind::burst},
        {{"a wall broken", covertWallSabotage, true, false}, SceneObjectKind::flame},
        {{"a robbery caught", covertRobbery, false, false}, SceneObjectKind::character},
        {{"a strike that kills", covertAssassination, true, true}, SceneObjectKind::slashFlash},
        {{"a strike repelled", covertAssassination, true, false}, SceneObjectKind::slashFlash},
        {{"an assassin discovered", covertAssassination, false, true}, SceneObjectKind::character},
        {{"a defection talk", covertDefection, true, false}, SceneObjectKind::personEpithet},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op.what);
        CovertStage t;
        CovertOrder order = t.OrderOf(c.op, t.lord);
        std::set<std::string> wrong;
        std::set<int> seen;
        testing_support::RunReturningThrough([&] { ExecuteCovertOperation(order, c.op.kind); }, [&] {
            for (const SceneObject& o : sceneObjects) {
                if (o.kind <= 0) continue;
                seen.insert(o.kind);
                const bool overAll = o.kind == SceneObjectKind::speechBubble || o.kind == SceneObjectKind::slashFlash;
                if (o.layer != (overAll ? 2 : 0)) {
                    wrong.insert("kind " + std::to_string(o.kind) + " in layer " + std::to_string(o.layer));
                }
                if (o.kind == SceneObjectKind::character && (o.blendMode != 4 || o.scalePercent != 100)) {
                    wrong.insert("character blend " + std::to_string(o.blendMode) + " scale " +
                                 std::to_string(o.scalePercent));
                }
                if ((o.kind == SceneObjectKind::burst || o.kind == SceneObjectKind::flame) &&
                    (o.alpha != 250 || o.param2 != 0)) {
                    wrong.insert("effect " + std::to_string(o.kind) + " alpha " + std::to_string(o.alpha) + "/" +
                                 std::to_string(o.param2));
                }
            }
        });
        EXPECT_EQ(seen.count(c.mustSee), 1u);
        EXPECT_EQ(wrong, std::set<std::string>{});
    }
}

// The agent comes to the lord of 夕凪's castle: they greet as any visitor and
// his host do; a nameless voice makes the offer, the lord answers his lord.
TEST(CovertScenes, TheDefectionTalkOpensWithAGreeting) {
    CovertStage t;
    const int castleLord = t.world.AddPerson(t.enemy, t.target, statusCastleLord,
                                             {.superior = t.lord, .familyName = "波多", .givenName = "元清"});
    CovertOrder order = t.Order(castleLord, true);
    order.agent = t.daimyo;
    const int s = ComputeCovertOperationScore(order, covertDefection);
    ExpectBeats(RecordScene([&] { ExecuteCovertOperation(order, covertDefection); }),
                {Enter(t.daimyo, 331, 224, kFacingLeft, kTalking), Enter(castleLord, 280, 224, kFacingRight, kTalking),
                 Say(t.daimyo, lineIntroduceSelf, 0, 376, 104), Say(castleLord, lineNameInReply, 0, 205, 324),
                 SayAnywhere(kNamelessPerson, lineDefectionOffer, 0),
                 SayAnywhere(castleLord, s > 0 ? lineDefectionAccepts : lineDefectionRefuses, 0)},
                "a defection");
}

// After every choice, made or backed out of, the pointer is back on 担当:
// the agent and the target picked or their lists left, either man's sheet
// closed, and an operation carried out.
TEST(CovertScreen, EveryChoiceBringsThePointerBackToTheFirstEntry) {
    CovertStage t;
    castleKnowledge[t.own][t.target] = 99;
    castles[t.home].gold = 1000;
    std::vector<std::string> seen;
    const auto back = [&seen](ScreenScript& s, const std::string& what) {
        s.WaitText("担当", 8000).Frames(2).Do([&seen, what] {
            int x = -1, y = -1;
            GetMousePosition(&x, &y);
            seen.push_back(what + " (" + std::to_string(x) + "," + std::to_string(y) + ")");
        });
    };
    const int kInfoX = 325, kAgentInfoY = 335, kTargetInfoY = 355;
    ScreenScript script;
    script.WaitText("担当").Frames(2);
    script.Click("担当").WaitText("影山小六").Frames(2).ClickAt(600, 300, 1);
    back(script, "agent list left");
    script.Click("担当").WaitText("影山小六").Frames(2).Click("影山小六");
    back(script, "agent picked");
    script.Click("対象").Frames(5).PressKey(kScanX).WaitText("夕凪城").Frames(2).Click("夕凪城");
    script.WaitText("波多弥平").Frames(2).Click("波多弥平");
    back(script, "target picked");
    script.Click("対象").Frames(5).PressKey(kScanX).WaitText("夕凪城").Frames(2).ClickAt(320, 240, 1);
    back(script, "castle choice left");
    script.ClickAt(kInfoX, kAgentInfoY).Frames(5).ClickAt(630, 475, 1);
    back(script, "agent's sheet closed");
    script.ClickAt(kInfoX, kTargetInfoY).Frames(5).ClickAt(630, 475, 1);
    back(script, "target's sheet closed");
    script.Click("決定").Frames(50);
    back(script, "operation carried out");
    script.ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunCovertOperationScreen(covertRumour); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "agent list left (270,330)", "agent picked (270,330)", "target picked (270,330)",
                        "castle choice left (270,330)", "agent's sheet closed (270,330)",
                        "target's sheet closed (270,330)", "operation carried out (270,330)"}));
}

// What each presented frame of a play showed: T the stage with its figures
// drawn, M a message or a question, B the bare map; a run of T or of M is
// told once, every B frame by itself. Every question is answered no when
// declining.
std::string FramesShown(const std::function<void()>& play, bool declining) {
    std::string shown;
    std::map<int, int> phases;  // the live figures' walk phases at the last frame
    void (*const map)() = sceneDrawers.strategyMap;
    sceneDrawers.strategyMap = DrawNoScene;
    // SPACE says no to a question before the RETURN held for every line.
    HeadlessSetKey(kSpaceScan, declining ? 1 : 0);
    testing_support::RunReturningThrough(play, [&] {
        // A figure steps its phase at every frame that draws the stage.
        bool stage = false;
        std::map<int, int> now;
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            if (IsSceneLayerObject(i) == 0 || sceneObjects[i].kind != SceneObjectKind::character) continue;
            now[i] = sceneObjects[i].phase;
            const auto was = phases.find(i);
            if (was == phases.end() || was->second != now[i]) stage = true;
        }
        phases = now;
        const char c = stage ? 'T' : HeadlessTextCount() > 0 ? 'M' : 'B';
        if (c == 'B' || shown.empty() || shown.back() != c) shown += c;
    });
    HeadlessSetKey(kSpaceScan, 0);
    sceneDrawers.strategyMap = map;
    return shown;
}

// The map shows bare between the covert scenes only where the night's work
// pauses for it: one frame once its stage is cleared. The order scene runs
// straight into the operation's scene, the approach into the strike, and a
// scene ends with nothing after it, a question in it with nothing after that.
TEST(CovertScenes, TheMapShowsBareOnlyAfterTheNightWork) {
    struct Case {
        Sending op;
        bool playerAimedAt;  // the player is the castle lord asked to rise, and says no
        const char* shown;
    };
    const Case cases[] = {
        {{"a rumour", covertRumour, true, false}, false, "TMT"},
        {{"an incitement", covertIncitement, true, false}, false, "T"},
        {{"an arson", covertArson, true, false}, false, "TB"},
        {{"an arson caught", covertArson, false, false}, false, "TB"},
        {{"a wall broken", covertWallSabotage, true, false}, false, "TB"},
        {{"a robbery", covertRobbery, true, false}, false, "TBM"},
        {{"an assassin discovered", covertAssassination, false, true}, false, "T"},
        {{"a strike that kills", covertAssassination, true, true}, false, "TM"},
        {{"a strike repelled", covertAssassination, true, false}, false, "TM"},
        {{"a defection the player turns down", covertDefection, true, false}, true, "TMT"},
        {{"a scouting", covertScouting, true, false}, false, "TM"},
    };
    for (const Case& c : cases) {
        CovertStage t;
        int castleLord = 0;
        if (c.op.kind == covertDefection) {
            castleLord = t.world.AddPerson(t.enemy, t.target, statusCastleLord,
                                           {.superior = t.lord, .familyName = "波多", .givenName = "元清"});
            castles[t.target].lord = castleLord;
        }
        CovertOrder order = t.OrderOf(c.op, castleLord);
        if (c.playerAimedAt) t.world.SetPlayer(castleLord);
        EXPECT_EQ(FramesShown([&] { ExecuteCovertOperation(order, c.op.kind); }, c.playerAimedAt), c.shown)
            << c.op.what;
    }
}

}  // namespace covert_screen_test
