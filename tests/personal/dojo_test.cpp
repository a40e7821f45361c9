// The dojo: what its menu offers, which lessons a learned gift blocks, what
// a lesson and the pupils' training bring and cost, whom the master tells
// of, his one tale of the tournament, and the bouts on the headless backend.
#include "personal/dojo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "combat/engagement.h"
#include "combat/personal_combat.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/command_menus.h"
#include "talk/scene_layer.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/domestic/goods_invariant.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/personal/personal_life_fixture.h"
#include "world/castle.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/scene_object.h"

namespace {

using testing_support::CountGoods;
using testing_support::DescribeShownTexts;
using testing_support::GoodsLedger;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;

using testing_support::HandThePartyToTheComputer;

// Effect numbers passed to GiveEffect and Teach, and the castle whose name the tale checks.
const int kSwordMaster = 27, kSwordsman = 29, kFencer = 148;
const int kTournamentCastle = 186;

class DojoTest : public testing_support::PersonalLifeTest {
protected:
    // The player is also the acting person, and the fixed seed makes the dojo's random draws the
    // same on every run.
    void SetUp() override {
        PersonalLifeTest::SetUp();
        player_ = AddRetainer({.familyName = "柳", .givenName = "弥助"});
        world_.SetPlayer(player_);
        uiState.actingPerson = player_;
        KitSrand(3);
    }

    int Add(int martialArts = 50) { return AddRetainer({.martialArts = martialArts}); }
    // A learned special skill of the person giving the effect.
    void Teach(int person, int skill, int effect) {
        skillDefs[skill].category = categorySpecialSkill;
        skillDefs[skill].effect1 = effect;
        for (int32_t& w : personSkills[person].skill)
            if (w == 0) {
                w = skill;
                return;
            }
        FAIL() << "no room for the skill";
    }
    void MakeStrong(int person) {
        // Base and current values are set together, so whichever one the bout reads, it gets the
        // same value.
        persons[person].martialArts = persons[person].baseMartialArts = 200;
        persons[person].stamina = persons[person].baseStamina = persons[person].currentStamina = 700;
    }
    void MakeWeak(int person) {
        persons[person].martialArts = persons[person].baseMartialArts = 1;
        // Values of 1 make the person lose every bout.
        persons[person].stamina = persons[person].baseStamina = persons[person].currentStamina = 1;
    }

    int player_ = 0;
};

// --- the menu ---

TEST_F(DojoTest, ThePaidEntriesNeedFiftyGoldAndActionPointsAndTrainingASwordsmansGift) {
    // A state of 0 opens an entry and 1 closes it. Lessons need 50 gold and 50 action points;
    // training needs both of these and any of the three sword gifts.
    struct Case {
        int gold, points, effect;  // effect 0: none
        int lesson, skillLesson, training;
    } cases[] = {
        {49, 200, kSwordsman, 1, 1, 1},
        {50, 49, kSwordsman, 1, 1, 1},
        {50, 50, 0, 0, 0, 1},
        {50, 50, kSwordMaster, 0, 0, 0},
        {50, 50, kSwordsman, 0, 0, 0},
        {50, 50, kFencer, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Clearing the items each case keeps a gift from an earlier case from reaching this one.
        std::memset(&personItems[player_], 0, sizeof personItems[player_]);
        if (c.effect) GiveEffect(player_, c.effect);
        persons[player_].gold = c.gold;
        persons[player_].actionPoints = c.points;
        int32_t states[kDojoMenuEntries];
        ComputeDojoMenuStates(states);
        EXPECT_EQ(states[dojoMenuLesson], c.lesson) << c.gold << " " << c.points << " " << c.effect;
        EXPECT_EQ(states[dojoMenuSkillLesson], c.skillLesson) << c.gold << " " << c.points << " " << c.effect;
        EXPECT_EQ(states[dojoMenuTraining], c.training) << c.gold << " " << c.points << " " << c.effect;
    }
}

// --- lessons ---

TEST_F(DojoTest, ALessonExperienceAfterAWinOrALossShrinksForTheStrong) {
    struct Case {
        int lesson, baseMartialArts, won, experience;
    } cases[] = {
        {0, 79, 1, 50}, {0, 79, 0, 40}, {0, 80, 1, 25}, {0, 89, 0, 20},
        {0, 92, 1, 2},  {0, 92, 0, 2},  {3, 95, 1, 50}, {8, 95, 0, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeDojoLessonExperience(c.lesson, c.baseMartialArts, c.won), c.experience)
            << c.lesson << " " << c.baseMartialArts << " " << c.won;
}

TEST_F(DojoTest, ALearnedSwordMastersGiftBlocksTheSwordLessonsWithoutCost) {
    // A learned skill carrying the sword master's effect must close lessons 1 and 2 with a message
    // and no charge.
    Teach(player_, 60, kSwordMaster);
    for (int lesson : {1, 2}) {
        ScreenScript script;
        script.WaitText("同じ効果を持つ特技を習得済みです。").PressKey(kReturnScan);
        RunUnderScript(script, [lesson] { LearnSpecialSkill(lesson); });
    }
    // The starting 1000 gold and 200 action points are untouched.
    EXPECT_EQ(persons[player_].gold, 1000);
    EXPECT_EQ(persons[player_].actionPoints, 200);
}

// --- whom the master tells of ---

TEST_F(DojoTest, TheMasterTellsOnlyOfPersonsInPlayWhoMeetTheCriterion) {
    // Each criterion has exactly one matching candidate, except the swordsman criterion, which the
    // player, out of play, cannot answer.
    const int swordsman = Add(), plain = Add(85), great = Add(95), artist = Add(), gifted = Add();
    GiveEffect(swordsman, kSwordsman);
    GiveEffect(great, kSwordMaster);
    GiveEffect(great, kSwordsman);
    GiveEffect(player_, kSwordsman);  // the listener himself is never named
    skillDefs[70].category = categorySecretArt;
    skillDefs[70].effect1 = 177;
    skillDefs[71].category = categorySecretArt;
    skillDefs[71].effect1 = 176;  // an art the lessons teach
    personSkills[artist].secretArt[2] = 70;
    personSkills[plain].secretArt[0] = 71;
    Teach(gifted, 80, 139);
    const int outOfPlay = Add(95);
    GiveEffect(outOfPlay, kSwordsman);
    // State 0 takes this person out of play, so he is never named despite his gift.
    persons[outOfPlay].state = 0;
    struct Case {
        int criterion, only;
    } cases[] = {
        {skilledSecretArt, artist}, {skilledRareSkill, gifted}, {skilledPlainFighter, plain},
        {skilledGreatSwordMaster, great}, {skilledGreatSwordMasterToo, great}, {7, 0},
    };
    for (const Case& c : cases)
        for (int seed = 1; seed <= 3; ++seed) {
            KitSrand(seed);
            EXPECT_EQ(PickRandomSkilledPerson(c.criterion), c.only) << c.criterion;
        }
    bool seen[2] = {false, false};
    // Over 40 seeds the swordsman criterion names only these two, and each of them at least once;
    // the player, who also has the gift, is never named.
    for (int seed = 1; seed <= 40; ++seed) {
        KitSrand(seed);
        const int p = PickRandomSkilledPerson(skilledSwordsman);
        ASSERT_TRUE(p == swordsman || p == great) << p;
        seen[p == great ? 1 : 0] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(DojoTest, TheMastersChatNamesWhomHeTellsOfAndCostsNothing) {
    const int swordsman = AddRetainer({.familyName = "霞", .givenName = "小次郎"});
    GiveEffect(swordsman, kSwordsman);
    struct Case {
        int draw;    // the topic is the draw's hundreds
        bool named;  // the line names the swordsman
    } cases[] = {
        {150, false},  // an everyday line
        {350, true},   // a swordsman
        {450, false},  // nobody knows a secret art worth telling of
    };
    for (const Case& c : cases) {
        bool named = false;
        // The draw's hundreds choose the topic: 1 gives an everyday line, 3 names a swordsman, and
        // 4 finds no secret art to tell of.
        testing_support::SeedNextDraw(600, c.draw);
        ScreenScript script;
        script.Frames(8)
            .Do([&named] {
                // A bubble is drawn a character at a time.
                std::string shown;
                // The last frame's texts are joined because a bubble is drawn a character at a
                // time.
                for (const auto& t : testing_support::LastFrame()) shown += testing_support::U(t.text);
                named = shown.find(testing_support::U("霞小次郎")) != std::string::npos;
            })
            .PressKey(kReturnScan);
        RunUnderScript(script, [] { DojoChat(); });
        EXPECT_EQ(named, c.named) << c.draw << DescribeShownTexts();
    }
    // The chat costs neither gold nor action points.
    EXPECT_EQ(persons[player_].gold, 1000);
    EXPECT_EQ(persons[player_].actionPoints, 200);
}

// --- the tale ---

TEST_F(DojoTest, TheTaleIsToldOnceOutsideTheTournamentMonthToAGiftedVeteran) {
    GiveEffect(player_, kSwordMaster);
    struct Case {
        const char* what;
        int month, merit, flag;
        bool gift, named;
        int due;
    } cases[] = {
        {"due", 3, 1000, 0, true, true, 1},
        {"tournament month", 7, 1000, 0, true, true, 0},
        {"little merit", 3, 999, 0, true, true, 0},
        {"no gift", 3, 5000, 0, false, true, 0},
        {"told", 3, 5000, 1, true, true, 0},
        {"flag read as told", 3, 5000, 9, true, true, 0},
        {"flag read as untold", 3, 5000, -4, true, true, 1},
        {"castle renamed", 3, 5000, 0, true, false, 0},
    };
    for (const Case& c : cases) {
        gameHeader.month = c.month;
        persons[player_].martialMerit = c.merit;
        progressFlags[kDojoTaleToldFlag] = c.flag;
        personItems[player_].extraHeld[0] = c.gift ? kFirstEffectItem : 0;
        std::strcpy(castleNames[kTournamentCastle], c.named ? "槙島城" : "鷹取城");
        EXPECT_EQ(CheckSpecialDojoEvent(), c.due) << c.what;
    }
    progressFlags[kDojoTaleToldFlag] = 0;
    gameHeader.month = 5;
    ScreenScript script;
    // The three Return presses answer the tale's three lines.
    script.Frames(5).PressKey(kReturnScan).Frames(5).PressKey(kReturnScan).Frames(5).PressKey(kReturnScan);
    RunUnderScript(script, [] { RunSpecialDojoEvent(); });
    // Running the tale sets the flag to 1, so it is no longer due.
    EXPECT_EQ(progressFlags[kDojoTaleToldFlag], 1);
    EXPECT_EQ(CheckSpecialDojoEvent(), 0);
}

// The lines the frames show, one entry per presented frame (0: no bubble).
struct BubbleLog {
    std::vector<int> lines;
};

// Frame hook: records, for each presented frame, the highest line number among the speech bubbles,
// or 0 if none has a positive one.
void LogBubbles(void* user) {
    int shown = 0;
    for (const SceneObject& o : sceneObjects)
        if (o.kind == SceneObjectKind::speechBubble && o.param > shown) shown = o.param;
    static_cast<BubbleLog*>(user)->lines.push_back(shown);
}

TEST_F(DojoTest, TheTaleIsOneTalkWhoseLastWordFollowsTheAnswerAtOnce) {
    BubbleLog log;
    HeadlessSetFrameHook(LogBubbles, &log);
    RunSpecialDojoEvent();
    HeadlessSetFrameHook(nullptr, nullptr);
    int lastAnswer = -1, firstEnd = -1;
    for (int i = 0; i < static_cast<int>(log.lines.size()); ++i) {
        // Keeps the last frame that shows the answer (852) and the first that shows the master's
        // closing line (853).
        if (log.lines[i] == 852) lastAnswer = i;
        if (log.lines[i] == 853 && firstEnd < 0) firstEnd = i;
    }
    ASSERT_GE(lastAnswer, 0);
    ASSERT_GT(firstEnd, lastAnswer);
    // No theatre is set up anew between the answer and the master's last word.
    EXPECT_EQ(firstEnd, lastAnswer + 1);
    EXPECT_EQ(progressFlags[kDojoTaleToldFlag], 1);
}

// The visitor and the master stand as a close pair with the visitor first,
// on the right: in the greeting, the master's chat and his tale.
TEST_F(DojoTest, TheVisitorStandsOnTheRightOfTheMaster) {
    testing_support::PairWatch greeting{player_, 0};
    ScreenScript script;
    script.Frames(8)
        .Do([&greeting] { testing_support::WatchPair(&greeting); })
        .PressKey(kReturnScan)
        .WaitText("雑談", 2000)
        .Frames(3)
        .ClickAt(320, 240, 1);
    RunUnderScript(script, [] { RunDojo(); });
    EXPECT_EQ(greeting.rightPerson, player_) << "the greeting";
    // The visitor stands on the right at x 331.
    EXPECT_EQ(greeting.rightX, 331) << "the greeting";
    struct Case {
        const char* what;
        void (*talk)();
    } cases[] = {
        {"the chat", [] { DojoChat(); }},
        {"the tale", [] { RunSpecialDojoEvent(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::PairWatch watch{player_, 0};
        // Each talk runs with the watch called as it goes, and the visitor must again stand on the
        // right at x 331.
        testing_support::RunReturningThrough(c.talk, [&watch] { testing_support::WatchPair(&watch); });
        EXPECT_EQ(watch.rightPerson, player_);
        EXPECT_EQ(watch.rightX, 331);
    }
}

// Every scene of the dojo beat by beat: the visitor on the right, the
// master facing him from the left and speaking under the theatre, on the
// dojo's backdrop; the lessons and the training with their bouts between.
TEST_F(DojoTest, EveryDojoSceneGoesBeatByBeat) {
    using testing_support::LeaveBeat;
    using testing_support::LeftSays;
    using testing_support::RightSays;
    // With no command display, the computer fights the player's bouts, so the scenes run without
    // input.
    SetPersonalCombatCommands(nullptr);  // the computer fights the bouts for the player
    const int a = player_, master = 0;
    MakeStrong(a);
    const std::vector<std::string> pair = testing_support::ClosePairBeats(5, a, master);
    // A single scripted draw of 0 fixes which line the chat shows (841).
    const std::vector<int> chatDraw = {0};
    struct Case {
        const char* what;
        int fame;
        std::function<void()> scene;
        int kinds;
        std::vector<std::string> beats;
    };
    const Case cases[] = {
        {"the greeting", 0, [] { RunDojo(); }, testing_support::kAllBeats,
         testing_support::Join({pair, {LeftSays(master, 337)}})},
        {"the greeting of a renowned visitor", 2000, [] { RunDojo(); }, testing_support::kAllBeats,
         testing_support::Join({pair, {LeftSays(master, 339)}})},
        {"the chat",  0, [&] {
             KitScriptRand(chatDraw.data(), 1);
             DojoChat();
         },
         testing_support::kAllBeats, testing_support::Join({pair, {LeftSays(master, 841)}})},
        {"the tale", 0, [] { RunSpecialDojoEvent(); }, testing_support::kAllBeats,
         testing_support::Join({pair, {LeftSays(master, 851), RightSays(a, 852), LeftSays(master, 853)}})},
        {"a lesson won", 0, [] { LearnSpecialSkill(0); }, testing_support::kBeatsBesideTheFight,
         testing_support::Join({pair, {RightSays(a, 346), LeftSays(master, 345), LeaveBeat(a), LeaveBeat(master)},
                                pair, {LeftSays(master, 347)}})},
        {"the pupils trained", 0, [] { TrainDojoStudents(); }, testing_support::kBeatsBesideTheFight,
         testing_support::Join({pair, {RightSays(a, 340), LeftSays(master, 341), LeaveBeat(a), LeaveBeat(master)},
                                pair, {LeftSays(master, 343), RightSays(a, 344)}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        persons[a].fame = c.fame;
        // The dojo's menu is left at once.
        testing_support::ClickWhenShown leave{"道場", 1};
        const testing_support::SceneLog log = testing_support::RecordScene(c.scene, [&leave] { leave(); });
        // Clearing the scripted draws keeps them from reaching the next case.
        KitScriptRand(nullptr, 0);
        testing_support::ExpectBeats(log, c.kinds, c.beats);
    }
    // The normal command display is restored for later tests.
    SetPersonalCombatCommands(ShowPersonalCombatCommands);
}

// --- on the headless backend: the menu and its bouts ---

TEST_F(DojoTest, TheDojoEntryOfThePersonalMenuOpensTheDojoAndItsChatCostsNothing) {
    // With 49 gold the paid entries are closed, but the chat must still open and cost nothing.
    persons[player_].gold = 49;
    ScreenScript script;
    script.Click("道場")
        .WaitText("雑談", 2000)
        .Do([] {
            const DrawnText* chat = HeadlessFindText("雑談");
            ASSERT_NE(chat, nullptr) << DescribeShownTexts();
            // The chat entry is drawn at (270, 212).
            EXPECT_EQ(chat->x, 270);
            EXPECT_EQ(chat->y, 212);
        })
        .Click("雑談")
        .Frames(10)
        .PressKey(kReturnScan)
        .WaitText("雑談", 2000)
        .Frames(3)
        .ClickAt(320, 240, 1)
        .WaitText("茶会")
        .Frames(3)
        .ClickAt(320, 240, 1);
    RunUnderScript(script, [] { RunPersonalMenu(); });
    // Gold and action points must be unchanged after the chat.
    EXPECT_EQ(persons[player_].gold, 49);
    EXPECT_EQ(persons[player_].actionPoints, 200);
}

// pupils chooses training over the swordsman lesson; goldChange is the expected change in all
// counted gold, and message is the line that ends the bout.
struct BoutCase {
    const char* name;
    bool pupils, strong;
    int goldChange, points;
    const char* message;
};

class DojoBoutTest : public DojoTest, public ::testing::WithParamInterface<BoutCase> {};

TEST_P(DojoBoutTest, ABoutWonOrLostPaysAsTheDojoSaysAndInjuresNobody) {
    const BoutCase& c = GetParam();
    // A held sword master's gift opens the training and does not block a lesson.
    GiveEffect(player_, kSwordMaster);
    if (c.strong) MakeStrong(player_);
    else MakeWeak(player_);
    persons[player_].martialMerit = 0;
    persons[player_].fame = 100;
    // Gold is counted across the whole world, so a payment must appear in the total and not only
    // in the player's purse.
    const GoodsLedger before = CountGoods();
    ScreenScript script;
    script.WaitText("雑談", 2000).Frames(3);
    if (c.pupils) script.Click("稽古をつける");
    else script.Click("特技師事").WaitText("剣客").Frames(3).Click("剣客");
    // The strong player has the first turn and guards with it; the weak one falls before his.
    script.WaitText("体力", 4000).Do(HandThePartyToTheComputer);
    if (c.strong) script.WaitText("防御").Click("防御");
    script.WaitText(c.message, 8000).PressKey(kReturnScan).WaitText("雑談", 2000).Frames(3).ClickAt(320, 240, 1);
    // The script runs beside RunDojo, which runs in this thread, and is stopped once the dojo
    // returns.
    script.Start(8000);
    RunDojo();
    EXPECT_TRUE(script.Finished()) << script.Failure() << DescribeShownTexts();
    script.Stop();
    EXPECT_EQ(CountGoods().gold - before.gold, c.goldChange);
    // Either entry costs 50 action points out of the starting 200.
    EXPECT_EQ(persons[player_].actionPoints, 150);
    EXPECT_EQ(persons[player_].injury, injuryNone);
    EXPECT_EQ(uiState.sceneKind, kSceneStrategyMap);
    // No temporary person made for the bout is left active.
    for (int t = kFirstTemporaryPerson; t < personLimit; ++t) EXPECT_NE(persons[t].state, personActive) << t;
    // Only a won training adds fame (+40) and merit (+50); a lesson or a lost bout leaves fame at
    // 100.
    if (c.pupils && c.strong) {
        EXPECT_EQ(persons[player_].fame, 140);
        EXPECT_EQ(persons[player_].martialMerit, 50);
    } else {
        EXPECT_EQ(persons[player_].fame, 100);
    }
}

// Each case is named by its name field. A lesson costs 50 gold whether won or lost, and trained
// pupils pay 250 if the player wins and 100 if he loses.
INSTANTIATE_TEST_SUITE_P(Bouts, DojoBoutTest,
                         ::testing::Values(BoutCase{"LessonWon", false, true, -50, 150, "剣客の経験が上昇しました。"},
                                           BoutCase{"LessonLost", false, false, -50, 150, "剣客の経験が上昇しました。"},
                                           BoutCase{"PupilsWon", true, true, 250, 150, "金２５０を貰いました。"},
                                           BoutCase{"PupilsLost", true, false, 100, 150, "金１００を貰いました。"}),
                         [](const ::testing::TestParamInfo<BoutCase>& info) { return info.param.name; });

// A won bout's pay, fame and merit each stop at their ceiling, as every
// gain to a person's record does.
TEST_F(DojoTest, ThePupilsPayIntoThePursesRoomOnly) {
    GiveEffect(player_, kSwordsman);
    MakeStrong(player_);
    // The 250 pay would pass the purse cap by 150 and the fame gain would pass the fame cap, so
    // both must stop at their caps.
    persons[player_].gold = kPersonPurseCap - 100;
    persons[player_].fame = kPersonFameCap - 2;
    persons[player_].martialMerit = 9999;
    ScreenScript script;
    script.WaitText("体力", 4000).Do(HandThePartyToTheComputer).WaitText("防御").Click("防御");
    script.WaitText("金２５０を貰いました。", 8000).PressKey(kReturnScan);
    script.Start(8000);
    TrainDojoStudents();
    EXPECT_TRUE(script.Finished()) << script.Failure();
    script.Stop();
    EXPECT_EQ(persons[player_].gold, kPersonPurseCap);
    EXPECT_EQ(persons[player_].fame, kPersonFameCap);
    // Merit 9999 plus a win's 50 stops at 10000.
    EXPECT_EQ(persons[player_].martialMerit, 10000);
}

}  // namespace
