// The visit command on the headless backend: from the personal menu to the
// visit menu and back, a door that stays shut, and a sparring bout.
#include "personal/visits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "combat/engagement.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/personal/personal_life_fixture.h"
#include "world/castle_requests.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"
#include "world/storehouse.h"

namespace {

using testing_support::ColourOfText;
using testing_support::DescribeShownTexts;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::PairWatch;
using testing_support::WatchPair;
using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::U;

class VisitsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_.LinkSampleWorld({"gdata", "mdata", "music", "se"});
        HeadlessSetRasterizing(0);
        world_ = TestWorld();
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(itemDefs, 0, sizeof itemDefs);
        ClearEngagementRecords();
        ClearSceneObjects();
        house_ = world_.AddHouse("鷲尾");
        rival_ = world_.AddHouse("葛城");
        castle_ = world_.AddCastle(house_, scaleMedium, 200, 200, "鷲尾城");
        player_ = world_.AddPerson(house_, castle_, statusRetainer, {.familyName = "柳", .givenName = "弥助"});
        host_ = world_.AddPerson(house_, castle_, statusRetainer,
                                 {.martialArts = 85, .familyName = "真柴", .givenName = "長政"});
        world_.SetPlayer(player_);
        uiState.actingPerson = player_;
        uiState.selectedCastle = castle_;
        uiState.mainState = GameState::strategyTurn;
        persons[player_].actionPoints = 200;
        persons[player_].gold = 1000;
        settings.noMouseWarp = 0;
        KitSrand(3);
    }
    void TearDown() override { HeadlessSetFrameHook(nullptr, nullptr); }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, rival_ = 0, castle_ = 0, player_ = 0, host_ = 0;
};

TEST_F(VisitsScreenTest, TheVisitCommandLeadsFromThePersonalMenuToTheVisitMenuAndBack) {
    ScreenScript script;
    script.Click("訪問")
        .WaitText("真柴長政")
        .Frames(3)
        .Click("真柴長政")
        .WaitText("雑談", 2000)
        .Do([] {
            // The entries stand in the window at x 250 under the host's name.
            const DrawnText* chat = HeadlessFindText("雑談");
            ASSERT_NE(chat, nullptr) << DescribeShownTexts();
            EXPECT_EQ(chat->x, 270);
            EXPECT_NE(HeadlessFindText("人物情報"), nullptr);
            EXPECT_NE(HeadlessFindText("行動力"), nullptr);
        })
        .ClickAt(320, 240, 1)   // leaves the visit: the list again
        .WaitText("真柴長政")
        .Frames(3)
        .ClickAt(320, 240, 1)   // leaves the list: the personal menu again
        .WaitText("訪問")
        .Frames(3)
        .ClickAt(320, 240, 1);
    RunUnderScript(script, [] { RunPersonalMenu(); });
    EXPECT_EQ(uiState.quitFlag, 0);
    EXPECT_EQ(persons[player_].actionPoints, 200);
}

// A visit left with a right click brings the list back where the player
// left it: on its second page and in the columns he switched to.
TEST_F(VisitsScreenTest, TheVisitListComesBackOnThePageAndColumnsItWasLeftAt) {
    int last = 0;
    for (int k = 0; k < 21; ++k) last = world_.AddPerson(house_, castle_, statusRetainer);
    const std::string secondPage = fullNames[last];
    const std::string firstPage = fullNames[host_];
    bool onSecondPage = false, onFirstPage = true, forces = false;
    ScreenScript script;
    script.WaitText(firstPage);
    testing_support::Tap(script, "次項").WaitText(secondPage);
    testing_support::Tap(script, "表示項目(Z)").WaitText("錬度");
    testing_support::Tap(script, secondPage).WaitText("雑談", 2000);
    testing_support::BackOut(script).WaitText("姓名").Frames(testing_support::kSettleFrames).Do([&] {
        onSecondPage = HeadlessFindText(secondPage.c_str()) != nullptr;
        onFirstPage = HeadlessFindText(firstPage.c_str()) != nullptr;
        forces = HeadlessFindText("錬度") != nullptr;
    });
    testing_support::BackOut(script);
    RunUnderScript(script, [] { RunVisitCommand(); });
    EXPECT_TRUE(onSecondPage) << DescribeShownTexts();
    EXPECT_FALSE(onFirstPage);
    EXPECT_TRUE(forces);
}

TEST_F(VisitsScreenTest, ARefusedVisitShowsTheDoorkeepersLineAndChangesNothing) {
    const int stranger = world_.AddPerson(rival_, castle_, statusRetainer, {.grade = gradeFootCaptain + 2});
    uiState.messageContext[contextListener] = stranger;
    BuildSpeechLine(textLine, 0, 249);
    const std::string line = U(textLine);
    ASSERT_FALSE(line.empty());
    const int before = affinity[player_][stranger];
    bool shown = false;
    ScreenScript script;
    script.Frames(10)
        .Do([&] {
            for (const auto& t : testing_support::LastFrame())
                if (!U(t.text).empty() && line.find(U(t.text)) != std::string::npos) shown = true;
        })
        .PressKey(0x1C);
    RunUnderScript(script, [stranger] { RunVisitMenu(stranger); });
    EXPECT_TRUE(shown) << DescribeShownTexts();
    EXPECT_EQ(affinity[player_][stranger], before);
    EXPECT_EQ(persons[player_].actionPoints, 200);
    EXPECT_EQ(acquaintance[player_][stranger], 0);
}

TEST_F(VisitsScreenTest, ASparringBoutWonAgainstAMasterRaisesMeritAndFriendship) {
    persons[player_].martialArts = persons[player_].baseMartialArts = 200;
    persons[player_].stamina = persons[player_].currentStamina = 700;
    persons[host_].stamina = persons[host_].currentStamina = 1;
    persons[player_].martialMerit = 0;
    ScreenScript script;
    script.WaitText("攻撃", 2000).Click("攻撃").WaitTextContaining("昇").PressKey(0x1C);
    RunUnderScript(script, [this] { SparWithPerson(host_); });
    EXPECT_EQ(persons[player_].martialMerit, 85 - 75);
    EXPECT_EQ(affinity[player_][host_], 60);
    EXPECT_EQ(persons[player_].actionPoints, 170);
}

TEST_F(VisitsScreenTest, TheStudyScreenGreysWhatTheLearnerMatchesAndTeachesAPickedSubject) {
    const int skill = 40;
    std::strcpy(skillNames[skill], "槍術");
    skillDefs[skill].category = categorySpecialSkill;
    personSkills[host_].skill[0] = skill;
    persons[player_].baseValor = 50;
    persons[host_].baseValor = 70;
    persons[player_].baseStamina = persons[host_].baseStamina = 60;
    const int teacherGold = persons[host_].gold;
    int stamina = -1, valor = -1, infantry = -1, spear = -1, studied = -1;
    ScreenScript script;
    script.WaitText("武勇", 2000)
        .MoveTo(600, 20)
        .Frames(2)
        .Do([&] {
            stamina = ColourOfText("体力", 120, 182);
            valor = ColourOfText("武勇", 120, 222);
            infantry = ColourOfText("足軽", 160, 182);
            spear = ColourOfText("槍術", 210, 182);
        })
        .Click("武勇")
        .WaitText("武勇経験が上昇しました。", 2000)
        .PressKey(0x1C);
    RunUnderScript(script, [&] { studied = RunStudyScreen(host_, studyLearning); });
    EXPECT_EQ(stamina, kGreyColour);
    EXPECT_EQ(valor, kInkColour);
    EXPECT_EQ(infantry, kGreyColour);
    EXPECT_EQ(spear, kInkColour);
    EXPECT_EQ(studied, 1);
    EXPECT_EQ(persons[player_].gold, 950);
    EXPECT_EQ(persons[host_].gold, teacherGold + 50);
    EXPECT_EQ(persons[player_].actionPoints, 170);
}

TEST_F(VisitsScreenTest, AGiftIsHandedOverFromTheLeftToTheVisitedPersonOnTheRight) {
    const int item = 30;
    itemDefs[item].kind = itemWeapon;
    itemDefs[item].grade = 2;
    itemDefs[item].price = 600;
    storehouse[item] = 1;
    PairWatch watch{player_, host_};
    HeadlessSetFrameHook(WatchPair, &watch);
    GiveGift(host_, item);
    HeadlessSetFrameHook(nullptr, nullptr);
    EXPECT_EQ(storehouse[item], 0);
    EXPECT_EQ(watch.rightPerson, host_);
    EXPECT_EQ(watch.rightX, 331);
    ASSERT_GE(watch.visitorBubbleY, 0);
    ASSERT_GE(watch.visitedBubbleY, 0);
    // The visitor's words below the theatre, the answer above it.
    EXPECT_GT(watch.visitorBubbleY, watch.visitedBubbleY);
}

// A close talk of two named one before the other stands the first on the
// right: the learner before his teacher, the new master before the man who
// recommends his subordinate to him, the visitor before the man he asks to
// be taken into service.
TEST_F(VisitsScreenTest, TheFirstOfACloseTalkStandsOnTheRight) {
    const int head = world_.AddPerson(house_, castle_, statusDaimyo, {.familyName = "鷲尾", .givenName = "宗光"});
    const int follower = world_.AddPerson(house_, castle_, statusRetainer, {.superior = player_});
    persons[player_].superior = head;
    persons[player_].baseValor = 50;
    persons[host_].baseValor = 70;
    struct Case {
        const char* what;
        std::function<void()> talk;
        int right;
    };
    const Case cases[] = {
        {"study: the learner and his teacher", [this] { StudyWithPerson(host_, 2, studyLearning); }, player_},
        {"service: the new master and the recommender", [&] { MakeDirectRetainer(head, follower); }, head},
        {"service: the visitor asking and the visited", [this] { ChangeMaster(host_); }, player_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PairWatch watch;
        testing_support::RunReturningThrough(c.talk, [&watch] { WatchPair(&watch); });
        EXPECT_EQ(watch.rightPerson, c.right);
        EXPECT_EQ(watch.rightX, 331);
    }
}

TEST_F(VisitsScreenTest, AnEscortTakenOnAChatPaysAndClearsTheOfferButNotTheRecordsSpareWords) {
    const int next = world_.AddCastle(house_, scaleMedium, 300, 200, "鷺城");
    persons[player_].martialArts = 85;
    affinity[player_][host_] = affinity[host_][player_] = 80;
    CastleRequest& offer = castleRequests[castle_][kPrivateEscortSlot];
    offer = CastleRequest{};
    offer.reserved10 = 7;
    offer.reserved11 = 9;
    // The one chat in ten that brings an offer, the neighbour as the
    // destination, and a road without an ambush.
    const int draws[] = {1900, next * 10, 999};
    KitScriptRand(draws, 3);
    int settled = -1;
    ScreenScript script;
    script.WaitText("護衛を引き受けますか？", 2000).Frames(2).Click("はい").WaitText("依頼を達成しました。", 2000).PressKey(0x1C);
    RunUnderScript(script, [&] { settled = OfferEscortJob(host_); });
    KitScriptRand(nullptr, 0);
    EXPECT_EQ(settled, 1);
    EXPECT_EQ(persons[player_].location, next);
    EXPECT_EQ(persons[player_].gold, 1000 + 500);
    EXPECT_EQ(persons[player_].actionPoints, 150);
    EXPECT_EQ(affinity[player_][host_], 100);
    EXPECT_EQ(offer.kind, requestEmpty);
    EXPECT_EQ(offer.target, 0);
    EXPECT_EQ(offer.rewardGold, 0);
    EXPECT_EQ(offer.reserved10, 7);
    EXPECT_EQ(offer.reserved11, 9);
}

// What the visit's arrival shows while a delivery is handed over: on how many
// frames each hand-over line stood as a bubble of the scene, with both
// persons standing in the theatre, whom it was said to and how high its
// speaker's name was drawn.
struct HandOverWatch {
    int visitor = 0, host = 0;
    const char* visitorUnit = nullptr;  // the first unit of each speaker's name
    const char* hostUnit = nullptr;
    int handedFrames = 0, thankedFrames = 0;
    int handedListener = -1, thankedListener = -1;
    int handedTextY = -1, thankedTextY = -1;
    bool paidShown = false;
};

bool StandsInTheScene(int person) {
    for (const int actor : sceneSetup.actors) {
        if (IsSceneLayerObject(actor) == 1 && sceneObjects[actor].kind == SceneObjectKind::character &&
            sceneObjects[actor].owner == person) {
            return true;
        }
    }
    return false;
}

void WatchHandOver(void* user) {
    HandOverWatch& w = *static_cast<HandOverWatch*>(user);
    HeadlessSetKey(0x1C, 0);
    const bool bothStand = StandsInTheScene(w.visitor) && StandsInTheScene(w.host);
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        const SceneObject& o = sceneObjects[i];
        if (IsSceneLayerObject(i) != 1 || o.kind != SceneObjectKind::speechBubble || !bothStand) continue;
        if (o.param == 939 && o.owner == w.visitor) {
            ++w.handedFrames;
            w.handedListener = o.groundY;
            if (const DrawnText* t = HeadlessFindText(w.visitorUnit)) w.handedTextY = t->y;
        }
        if (o.param == 940 && o.owner == w.host) {
            ++w.thankedFrames;
            w.thankedListener = o.groundY;
            if (const DrawnText* t = HeadlessFindText(w.hostUnit)) w.thankedTextY = t->y;
        }
    }
    if (HeadlessFindText("依頼を達成しました。") != nullptr) {
        w.paidShown = true;
        HeadlessSetKey(0x1C, 1);
    }
}

TEST_F(VisitsScreenTest, ADeliveryIsHandedOverAndThankedForInTheArrivalScene) {
    castleRequests[castle_][1] = CastleRequest{requestDelivery, 300, 0, castle_, host_, 0, 0, 0, 10, 1, 0, 0};
    gameHeader.deliveryCastle = castle_;
    gameHeader.deliverySlot = 1;
    uiState.sceneKind = kSceneStrategyMap;
    HandOverWatch watch{.visitor = player_, .host = host_, .visitorUnit = "柳", .hostUnit = "真"};
    HeadlessSetFrameHook(WatchHandOver, &watch);
    PlayVisitArrival(host_);
    HeadlessSetFrameHook(nullptr, nullptr);
    HeadlessSetKey(0x1C, 0);
    // Each line is read in its bubble while the two stand in the theatre:
    // the visitor's over it, his host's answer under it.
    EXPECT_GT(watch.handedFrames, 0);
    EXPECT_GT(watch.thankedFrames, 0);
    EXPECT_EQ(watch.handedListener, host_);
    EXPECT_EQ(watch.thankedListener, player_);
    EXPECT_GE(watch.handedTextY, 0);
    EXPECT_LT(watch.handedTextY, 190);
    EXPECT_GT(watch.thankedTextY, 290);
    EXPECT_TRUE(watch.paidShown);
    EXPECT_EQ(persons[player_].gold, 1000 + 300);
    EXPECT_EQ(castleRequests[castle_][1].kind, requestEmpty);
    EXPECT_EQ(gameHeader.deliveryCastle, 0);
    for (const SceneObject& o : sceneObjects) EXPECT_EQ(o.kind, 0) << "the scene is freed";
}

}  // namespace
