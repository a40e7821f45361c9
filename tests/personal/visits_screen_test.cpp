// The visit command on the headless backend: from the personal menu to the
// visit menu and back, a door that stays shut, and a sparring bout.
#include "personal/visits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "combat/engagement.h"
#include "combat/personal_combat.h"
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
#include "world/world_queries.h"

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

    // The player and the other like each other this much.
    void Like(int other, int value) { affinity[player_][other] = affinity[other][player_] = value; }
    // The game's next draws, kept until the next call.
    void Draw(std::vector<int> draws) {
        draws_ = std::move(draws);
        KitScriptRand(draws_.data(), static_cast<int>(draws_.size()));
    }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, rival_ = 0, castle_ = 0, player_ = 0, host_ = 0;
    std::vector<int> draws_;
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

// The player carries a letter to a stranger who would not see him. The
// doorkeeper lets the carrier in with "…様がお受け取りになります" when the player's
// person stands at the gate; a computer man of the same house knocking at
// the same shut door is let in as well, and the player, who is not there,
// hears nothing of it.
TEST_F(VisitsScreenTest, TheDoorkeeperSpeaksOfTheDeliveryOnlyToThePlayerAtHisGate) {
    const int stranger = world_.AddPerson(rival_, castle_, statusRetainer, {.grade = gradeFootCaptain + 2});
    const int comrade = world_.AddPerson(house_, castle_, statusRetainer);
    Like(stranger, 50);
    affinity[comrade][stranger] = affinity[stranger][comrade] = 50;
    castleRequests[castle_][1] = CastleRequest{requestDelivery, 300, 0, castle_, stranger, 0, 0, 0, 10, 1, 0, 0};
    gameHeader.deliveryCastle = castle_;
    gameHeader.deliverySlot = 1;
    for (const int visitor : {player_, comrade}) {
        SCOPED_TRACE(visitor == player_ ? "the player knocks" : "a computer man knocks");
        uiState.actingPerson = visitor;
        int line = 0, deliveryLine = 0;
        ASSERT_EQ(DecideVisitAcceptance(stranger, &line, &deliveryLine), 1);
        EXPECT_EQ(deliveryLine, 941) << "the door was shut before the letter was named";
        int accepted = -1;
        // Spoken lines are drawn a character at a time; of the doorkeeper's
        // lines only this one has "受".
        const bool told = testing_support::ShowsTextWhile("受", [&] {
            accepted = IsVisitAccepted(stranger);
        });
        EXPECT_EQ(accepted, 1);
        EXPECT_EQ(told, visitor == player_);
    }
    uiState.actingPerson = player_;
    castleRequests[castle_][1] = CastleRequest{};
    gameHeader.deliveryCastle = 0;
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

// --- the visit's scenes beat by beat ----------------------------------------

namespace beats {
int AcceptEscort() { return 1; }
int DeclineEscort() { return 0; }
}  // namespace beats

using testing_support::ClosePairBeats;
using testing_support::EnterBeat;
using testing_support::LeaveBeat;
using testing_support::LeftSays;
using testing_support::RightSays;
using testing_support::SayBeat;
using testing_support::SoundBeat;

// Every scene of a visit as its rules stage it: the arrival with its greeting
// and a delivery handed over, the chat by topic, the escort offered, turned
// down and taken, the gift, the letter, the proposal taken and refused with
// the wedding music, and a sparring bout: who stands where facing whom, who
// says which line over or under the theatre, the sounds and the music.
TEST_F(VisitsScreenTest, EveryVisitSceneGoesBeatByBeat) {
    testing_support::HearSoundEffects();
    settings.musicOff = 0;
    SetPersonalCombatCommands(nullptr);  // the computer fights the bouts for the player
    const int a = player_, v = host_;
    const int drifter = world_.AddPerson(0, castle_, statusMasterless, {.familyName = "篠", .givenName = "伊織"});
    persons[drifter].ambition = 3;
    const int bride = world_.AddPerson(house_, castle_, statusRetainer, {.sex = sexFemale});
    const int nun = world_.AddPerson(house_, castle_, statusRetainer, {.sex = sexFemale});
    ASSERT_EQ(nun, 5) << "the lady who refuses every suitor";
    const int next = world_.AddCastle(house_, scaleMedium, 300, 200, "鷺城");
    const int item = 30;
    itemDefs[item].kind = itemWeapon;
    itemDefs[item].grade = 2;
    itemDefs[item].price = 600;
    const std::vector<std::string> talk = ClosePairBeats(1, v, a);  // the visited on the right
    const std::vector<std::string> client = {testing_support::BackdropBeat(2), EnterBeat(a, 351, 224, false, 0),
                                             EnterBeat(v, 300, 224, true, 0)};
    struct Case {
        const char* what;
        std::function<void()> setup, scene;
        int kinds;
        std::vector<std::string> beats;
        const char* answer;  // the question's answer clicked, if one is asked
    };
    const Case cases[] = {
        {"arrival: a first meeting", [&] { acquaintance[a][v] = acquaintance[v][a] = 0; },
         [&] { PlayVisitArrival(v); }, testing_support::kAllBeats,
         testing_support::Join({ClosePairBeats(1, a, v), {RightSays(a, 216), LeftSays(v, 218)}}), nullptr},
        {"arrival: an acquaintance handed a delivery",
         [&] {
             acquaintance[a][v] = acquaintance[v][a] = 1;
             Like(v, 50);
             castleRequests[castle_][1] = CastleRequest{requestDelivery, 300, 0, castle_, v, 0, 0, 0, 10, 1, 0, 0};
             gameHeader.deliveryCastle = castle_;
             gameHeader.deliverySlot = 1;
         },
         [&] { PlayVisitArrival(v); }, testing_support::kAllBeats,
         testing_support::Join({ClosePairBeats(1, a, v),
                                {LeftSays(v, 219), RightSays(a, 939), LeftSays(v, 940), SoundBeat(101)}}),
         nullptr},
        {"chat: bandit hunting", [&] { Like(v, 50), Draw({100}); }, [&] { ChatWithPerson(v); },
         testing_support::kAllBeats,
         testing_support::Join({talk, {LeftSays(a, 237), RightSays(v, 839), RightSays(v, 838), RightSays(v, 836),
                                       LeftSays(a, 834)}}),
         nullptr},
        {"chat: a masterless warrior", [&] { Draw({200, 0}); }, [&] { ChatWithPerson(v); }, testing_support::kAllBeats,
         testing_support::Join({talk, {LeftSays(a, 237), RightSays(v, 839), RightSays(v, 838), RightSays(v, 837),
                                       LeftSays(a, 834)}}),
         nullptr},
        {"chat: tea", [&] { Draw({400}); }, [&] { ChatWithPerson(v); }, testing_support::kAllBeats,
         testing_support::Join({talk, {LeftSays(a, 237), RightSays(v, 839), RightSays(v, 838), RightSays(v, 948),
                                       LeftSays(a, 834)}}),
         nullptr},
        {"chat: no topic", [&] { Draw({700}); }, [&] { ChatWithPerson(v); }, testing_support::kAllBeats,
         testing_support::Join({talk, {LeftSays(a, 237), RightSays(v, 839)}}), nullptr},
        {"escort offered and turned down",
         [&] {
             persons[a].martialArts = 85;
             Like(v, 80);
             SetEscortQuestion(beats::DeclineEscort);
             Draw({1900, next * 10});
         },
         [&] { OfferEscortJob(v); }, testing_support::kAllBeats,
         testing_support::Join({talk, {RightSays(v, 832), RightSays(v, 833)}}), nullptr},
        {"escort offered and taken to the next castle",
         [&] {
             SetEscortQuestion(beats::AcceptEscort);
             Draw({1900, next * 10, 999});
         },
         [&] { OfferEscortJob(v); }, testing_support::kAllBeats,
         // The client's theatre follows the offer's at once: each takes
         // the other's place in the pool on the same frame.
         testing_support::Join({talk, {RightSays(v, 832), testing_support::BackdropBeat(2), LeaveBeat(v),
                                       EnterBeat(a, 351, 224, false, 0), LeaveBeat(a), EnterBeat(v, 300, 224, true, 0)},
                                {SayBeat(v, 374, 225, 324), LeaveBeat(a), LeaveBeat(v)}, client,
                                {SayBeat(v, 375, 225, 324), SoundBeat(101)}}),
         nullptr},
        {"a gift",
         [&] {
             SetEscortQuestion(nullptr);
             persons[a].location = castle_;
             uiState.selectedCastle = castle_;
             storehouse[item] = 1;
         },
         [&] { GiveGift(v, item); }, testing_support::kAllBeats,
         testing_support::Join({talk, {LeftSays(a, 238), RightSays(v, 239)}}), nullptr},
        {"a letter of introduction", [] {}, [&] { ObtainIntroductionLetter(v, drifter); },
         testing_support::kAllBeats, testing_support::Join({talk, {RightSays(v, 251)}}), nullptr},
        {"a sparring bout won", [&] {
             persons[a].martialArts = persons[a].baseMartialArts = 200;
             persons[a].stamina = persons[a].currentStamina = 700;
             persons[v].stamina = persons[v].currentStamina = 1;
         },
         [&] { SparWithPerson(v); }, testing_support::kBeatsBesideTheFight,
         testing_support::Join({talk, {LeftSays(a, 847), RightSays(v, 848), LeaveBeat(a), LeaveBeat(v)}, talk,
                                {RightSays(v, 850)}}),
         nullptr},
        {"a proposal to the lady who refuses all", [] {}, [&] { ProposeMarriage(nun); }, testing_support::kAllBeats,
         testing_support::Join({{"scene music starts"}, ClosePairBeats(1, nun, a),
                                {LeftSays(a, 820), RightSays(nun, 822)}}),
         "はい"},
        // No friend close enough to bring a wedding gift.
        {"a proposal accepted", [&] { Like(v, 80); }, [&] { ProposeMarriage(bride); }, testing_support::kAllBeats,
         testing_support::Join({{"scene music starts"}, ClosePairBeats(1, bride, a),
                                {LeftSays(a, 820), RightSays(bride, 821)}}),
         "はい"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        testing_support::ClickWhenShown answer{c.answer != nullptr ? c.answer : ""};
        const testing_support::SceneLog log = testing_support::RecordScene(c.scene, [&answer] { answer(); });
        KitScriptRand(nullptr, 0);
        testing_support::ExpectBeats(log, c.kinds, c.beats);
        // The arrival and the chat stand the two five frames before the
        // first word (the other talks leave it to the game).
        if (std::string(c.what).rfind("arrival", 0) == 0 || std::string(c.what).rfind("chat", 0) == 0) {
            for (const int frames : testing_support::OpeningFrames(log)) EXPECT_EQ(frames, 5);
        }
        // The wedding music gives way to the map's again once the scene is over.
        EXPECT_NE(IsSoundHandlePlaying(musicHandles[1]), 1);
    }
    SetPersonalCombatCommands(ShowPersonalCombatCommands);
    EXPECT_EQ(persons[a].spouse, bride);
}

// The service asked or offered on a visit and a lesson, beat by beat: the
// actor, who comes to the other, stands on the right and speaks first over the
// theatre, the other answers under it; the sound tells an acceptance (101)
// from a refusal (105) before the answer. A recommendation stands the new
// master on the right, the recommender speaking from the left.
TEST_F(VisitsScreenTest, EveryServiceAndLessonSceneGoesBeatByBeat) {
    testing_support::HearSoundEffects();
    SetPersonalCombatCommands(nullptr);
    const int a = player_;
    int v = 0, follower = 0;
    const auto Stranger = [&](int house, int status, int affinityToActor) {
        v = world_.AddPerson(house, castle_, status, {.familyName = "早瀬", .givenName = "兵庫"});
        affinity[a][v] = affinity[v][a] = affinityToActor;
    };
    const auto Masterless = [&] {
        persons[a].house = 0;
        persons[a].status = statusMasterless;
        persons[a].superior = 0;
        persons[a].martialArts = 50;  // nothing outstanding to recommend him
    };
    const auto Pair = [&] { return ClosePairBeats(1, a, v); };
    struct Case {
        const char* what;
        std::function<void()> setup, scene;
        int kinds;
        std::function<std::vector<std::string>()> beats;
    };
    const Case cases[] = {
        {"invitation into the house refused by a man of another house", [&] { Stranger(rival_, statusRetainer, 50); },
         [&] { InviteToServe(v); }, testing_support::kAllBeats,
         [&] { return testing_support::Join({Pair(), {RightSays(a, 101), SoundBeat(105), LeftSays(v, 106)}}); }},
        {"invitation to direct service taken", [&] { Stranger(house_, statusRetainer, 50); },
         [&] { InviteAsDirectRetainer(v); }, testing_support::kAllBeats,
         [&] { return testing_support::Join({Pair(), {RightSays(a, 240), SoundBeat(101), LeftSays(v, 103)}}); }},
        {"invitation to direct service refused out of a grudge",
         [&] {
             Stranger(house_, statusRetainer, 50);
             persons[v].grudgeTarget = a;
         },
         [&] { InviteAsDirectRetainer(v); }, testing_support::kAllBeats,
         [&] { return testing_support::Join({Pair(), {RightSays(a, 240), SoundBeat(105), LeftSays(v, 241)}}); }},
        {"direct service asked and refused", [&] { Stranger(house_, statusCastleLord, 124); },
         [&] { ChangeMaster(v); }, testing_support::kAllBeats,
         [&] { return testing_support::Join({Pair(), {RightSays(a, 245), SoundBeat(105), LeftSays(v, 247)}}); }},
        {"direct service asked and granted", [&] { Stranger(house_, statusCastleLord, 125); },
         [&] { ChangeMaster(v); }, testing_support::kAllBeats,
         [&] { return testing_support::Join({Pair(), {RightSays(a, 245), SoundBeat(101), LeftSays(v, 246)}}); }},
        {"a subordinate recommended",
         [&] {
             Stranger(house_, statusCastleLord, 50);
             follower = world_.AddPerson(house_, castle_, statusRetainer, {.superior = a});
         },
         [&] { MakeDirectRetainer(v, follower); }, testing_support::kAllBeats,
         [&] { return testing_support::Join({ClosePairBeats(1, v, a), {LeftSays(a, 242)}}); }},
        {"learning valor", [&] {
             Stranger(house_, statusRetainer, 100);
             persons[a].baseValor = 50;
             persons[v].baseValor = 70;
         },
         [&] { StudyWithPerson(v, 2, studyLearning); }, testing_support::kAllBeats,
         [&] { return testing_support::Join({Pair(), {RightSays(a, 254), LeftSays(v, 264)}}); }},
        {"teaching valor", [&] { Stranger(house_, statusRetainer, 100); }, [&] { StudyWithPerson(v, 2, studyTeaching); },
         testing_support::kAllBeats,
         [&] { return testing_support::Join({Pair(), {RightSays(a, 267), LeftSays(v, 277)}}); }},
        {"learning martial arts with a bout", [&] {
             Stranger(house_, statusRetainer, 100);
             persons[a].martialArts = persons[a].baseMartialArts = 200;
             persons[a].stamina = persons[a].currentStamina = 700;
             persons[v].stamina = persons[v].currentStamina = 1;
         },
         [&] { StudyWithPerson(v, 5, studyLearning); }, testing_support::kBeatsBesideTheFight,
         [&] { return testing_support::Join({Pair(), {RightSays(a, 257), LeftSays(v, 264)}}); }},
        {"a masterless man asks for service and is refused", [&] {
             Masterless();
             Stranger(house_, statusCastleLord, 20);
         },
         [&] { AskToServeVisitedPerson(v); }, testing_support::kAllBeats,
         [&] { return testing_support::Join({Pair(), {RightSays(a, 245), SoundBeat(105), LeftSays(v, 247)}}); }},
        {"a masterless man asks for service and is taken", [&] { Stranger(house_, statusCastleLord, 200); },
         [&] { AskToServeVisitedPerson(v); }, testing_support::kAllBeats,
         [&] { return testing_support::Join({Pair(), {RightSays(a, 245), SoundBeat(101), LeftSays(v, 246)}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        testing_support::HearSoundEffects();
        const testing_support::SceneLog log = testing_support::RecordScene(c.scene);
        testing_support::ExpectBeats(log, c.kinds, c.beats());
    }
    SetPersonalCombatCommands(ShowPersonalCombatCommands);
}

// Whether anyone stands in the theatre on the frame just presented.
bool TheatreStands() {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (IsSceneLayerObject(i) == 1 && sceneObjects[i].kind == SceneObjectKind::character) return true;
    }
    return false;
}

// For each theatre the call raises, the frames presented without one after
// it: up to the next theatre, or to the call's end.
std::vector<int> FramesAfterEachTheatre(const std::function<void()>& call, const char* answer) {
    testing_support::ClickWhenShown click{answer != nullptr ? answer : ""};
    std::vector<int> after;
    int backdrop = 0;  // each theatre loads its backdrop afresh
    testing_support::RecordScene(call, [&] {
        click();
        if (!TheatreStands()) {
            if (!after.empty()) ++after.back();
            backdrop = 0;
        } else if (sceneBackgroundImage != backdrop) {
            after.push_back(0);
            backdrop = sceneBackgroundImage;
        }
    });
    return after;
}

// A visit's talk ends on its last line: the map is not shown bare before
// the menu comes back, nor between the escort offered and the journey's
// first word. Only the wedding gift holds the map a frame after its scene.
TEST_F(VisitsScreenTest, AVisitsSceneEndsOnItsLastLineAndOnlyTheWeddingGiftPauses) {
    const int a = player_, v = host_;
    const int rival = world_.AddPerson(rival_, castle_, statusRetainer, {.familyName = "早瀬", .givenName = "兵庫"});
    const int bride = world_.AddPerson(house_, castle_, statusRetainer, {.sex = sexFemale});
    const int next = world_.AddCastle(house_, scaleMedium, 300, 200, "鷺城");
    const int item = 30;
    itemDefs[item].kind = itemWeapon;
    itemDefs[item].price = 600;
    struct Case {
        const char* what;
        std::function<void()> setup, call;
        const char* answer;
        std::vector<int> after;  // bare frames after each theatre
    };
    const Case cases[] = {
        {"the arrival", [] {}, [&] { PlayVisitArrival(v); }, nullptr, {0}},
        {"a gift", [&] { storehouse[item] = 1; }, [&] { GiveGift(v, item); }, nullptr, {0}},
        {"an invitation refused", [&] { Like(rival, 50); }, [&] { InviteToServe(rival); }, nullptr, {0}},
        {"an escort turned down",
         [&] {
             persons[a].martialArts = 85;
             Like(v, 80);
             SetEscortQuestion(beats::DeclineEscort);
             Draw({1900, next * 10});
         },
         [&] { OfferEscortJob(v); }, nullptr, {0}},
        // The client speaks as soon as the offer is taken; the road's hop
        // holds the map ten frames, and the pay is announced at the end.
        {"an escort taken",
         [&] {
             SetEscortQuestion(beats::AcceptEscort);
             Draw({1900, next * 10, 999});
         },
         [&] { OfferEscortJob(v); }, nullptr, {0, 10, 1}},
        // The wedding is announced on the bare map, then the closest
        // friend brings his gift, after which the map stands a frame.
        {"a proposal taken, a friend bringing a gift",
         [&] {
             SetEscortQuestion(nullptr);
             persons[a].location = castle_;
             uiState.selectedCastle = castle_;
             Like(v, 120);
         },
         [&] { ProposeMarriage(bride); }, "はい", {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        EXPECT_EQ(FramesAfterEachTheatre(c.call, c.answer), c.after);
        KitScriptRand(nullptr, 0);
    }
    EXPECT_EQ(persons[a].spouse, bride);
}

}  // namespace
