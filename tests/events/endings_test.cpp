// The endings: who gets which epilogue and which later life, the top
// retainer, and the death and unification endings shown to the player.
#include "events/endings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/headless.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/scene_object.h"

namespace endings_test {

using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// Passes when the shared text buffer holds `part` anywhere, so a page can be checked by one
// fragment; on failure both texts are printed in UTF-8.
void ExpectShowing(const char* part) {
    EXPECT_NE(std::string(textLine).find(part), std::string::npos)
        << testing_support::ToUtf8(textLine) << " lacks " << testing_support::ToUtf8(part);
}

// The message being shown is built in the shared buffer.
void ExpectMessage(const std::string& text) {
    // Compares the whole buffer with `text`, both turned to UTF-8, so a mismatch prints readable
    // text on both sides.
    EXPECT_EQ(testing_support::ToUtf8(textLine), testing_support::ToUtf8(text.c_str()));
}

// Each test starts with two houses, each with one large castle and a daimyo.
class EndingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ruling_ = world_.AddHouse("鷲尾");
        other_ = world_.AddHouse("葛城");
        seat_ = world_.AddCastle(ruling_, scaleLarge, 0, 0, "鷲尾城");
        far_ = world_.AddCastle(other_, scaleLarge, 100, 0, "葛城城");
        unifier_ = world_.AddPerson(ruling_, seat_, statusDaimyo, {.familyName = "鷲尾", .givenName = "宗光"});
        otherHead_ = world_.AddPerson(other_, far_, statusDaimyo, {.familyName = "葛城", .givenName = "直継"});
        // The treaty is written both ways, one side as treatyVassal and the other as treatyLiege,
        // so the two houses' views of each other agree.
        houseRelations[ruling_][other_].treaty = treatyVassal;
        houseRelations[other_][ruling_].treaty = treatyLiege;
        gameHeader.year = 1590;
    }

    TestWorld world_;
    // Ids start at 0, which stands for the nameless person that FindTopRetainer returns when
    // nobody qualifies.
    int ruling_ = 0, other_ = 0, seat_ = 0, far_ = 0, unifier_ = 0, otherHead_ = 0;
};

TEST_F(EndingsTest, TheMasterlessCareerFollowsTheBestAbilityAndTiesKeepTheEarlier) {
    struct Case {
        int martialArts, intellect, politics, leadership, valor, career;
        const char* why;
    };
    // The rows pin the limits. 79 martial arts with 74 everywhere else gives the farmer, while 80
    // martial arts or 75 politics is enough. Valor of 90 under leadership of 95 gives the
    // tactician, not the masterless warrior.
    const Case cases[] = {
        {80, 80, 50, 50, 50, careerSwordsman, "a tie keeps the swordsman"},
        {80, 81, 50, 50, 50, careerScholarOfIntellect, "a better intellect makes the scholar"},
        {50, 50, 50, 95, 90, careerTactician, "valor must exceed the leadership"},
        {79, 74, 74, 74, 74, careerFarmer, "nothing high enough"},
        {50, 50, 75, 50, 50, careerScholarOfPolitics, "75 is enough besides martial arts"},
        {50, 50, 50, 50, 76, careerMasterlessWarrior, "valor alone"},
    };
    for (const Case& c : cases) {
        // Each row gets a new person of its own, so abilities from an earlier row never touch the
        // row being checked.
        const int p = world_.AddPerson(0, 0, statusMasterless,
                                       {.leadership = c.leadership, .valor = c.valor, .intellect = c.intellect,
                                        .politics = c.politics, .martialArts = c.martialArts});
        EXPECT_EQ(ChooseMasterlessCareer(p), c.career) << c.why;
    }
}

TEST_F(EndingsTest, TheEpilogueFollowsWhereThePlayerStands) {
    const int vassal = world_.AddPerson(ruling_, seat_, statusCastleLord, {.superior = unifier_});
    const int lent = world_.AddPerson(other_, far_, statusRetainer, {.superior = otherHead_});
    persons[lent].dispatchingMaster = unifier_;
    const int retainer = world_.AddPerson(other_, far_, statusRetainer, {.superior = otherHead_});
    const int ronin = world_.AddPerson(0, 0, statusMasterless);
    // The first argument is the player and the second the unifier. The same man in both places
    // gives the unifier's epilogue.
    EXPECT_EQ(ChooseEpilogue(unifier_, unifier_), epilogueUnifier);
    EXPECT_EQ(ChooseEpilogue(otherHead_, unifier_), epilogueOutsideDaimyo);
    EXPECT_EQ(ChooseEpilogue(vassal, unifier_), epilogueHereditaryVassal);
    EXPECT_EQ(ChooseEpilogue(lent, unifier_), epilogueHereditaryVassal) << "lent out by the unifier";
    EXPECT_EQ(ChooseEpilogue(retainer, unifier_), epilogueRetainer);
    EXPECT_EQ(ChooseEpilogue(ronin, unifier_), epilogueMasterless);
}

TEST_F(EndingsTest, TheTopRetainerHasTheMostMeritAmongTheActiveMenServingHim) {
    // This runs before anyone is added, so the unifier has no servants and the result is 0.
    EXPECT_EQ(FindTopRetainer(unifier_), 0) << "nobody serves him: the nameless person";
    const int first = world_.AddPerson(ruling_, seat_, statusRetainer, {.superior = unifier_});
    const int second = world_.AddPerson(ruling_, seat_, statusRetainer, {.superior = unifier_});
    const int fallen = world_.AddPerson(ruling_, seat_, statusRetainer, {.superior = unifier_});
    // This man serves `first`, not the unifier directly, so his 900 must not count even though it
    // is the highest.
    const int elsewhere = world_.AddPerson(ruling_, seat_, statusRetainer, {.superior = first});
    persons[first].achievement = 500;
    persons[second].achievement = 500;
    persons[fallen].achievement = 900;
    // The dead man has the highest merit among the direct servants, so he shows that the fallen
    // are passed over.
    persons[fallen].injury = injuryDead;
    persons[elsewhere].achievement = 900;
    // `first` and `second` tie at 500; `first` was added earlier and is expected to have the lower
    // id.
    EXPECT_EQ(FindTopRetainer(unifier_), first) << "a tie goes to the lower id";
    persons[second].achievement = 501;
    EXPECT_EQ(FindTopRetainer(unifier_), second);
}

TEST_F(EndingsTest, TheDeathEndingNamesTheYearAndThePlayerThenGoesToTheTitle) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    world_.SetPlayer(otherHead_);
    gameHeader.year = 1571;
    uiState.mainState = GameState::playerDeathEnding;
    ScreenScript script;
    // The script waits until the year appears, checks the whole message with the player's full
    // name, then presses Return to dismiss it.
    script.WaitTextContaining("時に1571年")
        .Do([&] {
            ExpectMessage(std::string("時に1571年…") + fullNames[otherHead_] +
                          "は戦国の終焉を見ぬままその生涯を終えた…。");
        })
        .PressKey(kReturnScan);
    // RunUnderScript runs the ending while the script feeds it frames and keys in order.
    RunUnderScript(script, [] { ShowDeathEnding(); });
    EXPECT_EQ(uiState.mainState, GameState::titleFadeOut);
}

TEST_F(EndingsTest, TheUnificationCountsTheYearsSinceOninAndAMasterlessPlayerBecomesASwordsman) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    // With martial arts at 90 and the other abilities left at their defaults, this man should get
    // the swordsman's career. His family and given names appear in the later pages.
    const int ronin = world_.AddPerson(0, 0, statusMasterless,
                                       {.martialArts = 90, .familyName = "柚木", .givenName = "源八"});
    world_.SetPlayer(ronin);
    gameHeader.year = 1590;
    uiState.mainState = GameState::unificationEnding;
    ScreenScript script;
    script.WaitTextContaining("時に1590年")
        .Do([&] {
            // The page names the ruling house, not the masterless player. The unifier is the
            // ruling house's daimyo from SetUp.
            ExpectMessage(std::string("時に1590年…") + houseNames[ruling_] +
                          "は敵対する全ての大名を滅ぼし天下統一を果たした。");
        })
        .PressKey(kReturnScan)
        .WaitTextContaining("応仁の乱より")
        .Do([] { ExpectMessage("応仁の乱より123年続いた戦国の世はここに終息を向かえる。"); })
        .PressKey(kReturnScan)
        .Frames(3)
        .Do([] { ExpectShowing("鷲尾宗光を征夷大将軍"); })
        .PressKey(kReturnScan);
    // He stands a few frames, says his four lines, then the swordsman's three pages.
    script.Frames(8);
    // Four lines match the count that NoEpilogueLineIsDrawnOverAnEarlierOne expects from
    // ShowMasterlessEpilogue. Each line gets three frames before Return.
    for (int line = 0; line < 4; ++line) script.Frames(3).PressKey(kReturnScan);
    // Each page is checked by a fragment: the given name, a school named after the family name,
    // and the swordsman's art.
    for (const char* page : {"源八は剣の達人", "「柚木流」", "剣術"}) {
        script.Frames(3).Do([page] { ExpectShowing(page); }).PressKey(kReturnScan);
    }
    RunUnderScript(script, [] { ShowUnificationEnding(); });
    EXPECT_EQ(uiState.mainState, GameState::titleFadeOut);
}

// What every frame of an ending drew, joined per frame in UTF-8, and who
// stood on the theatre at some time.
std::vector<std::string> drawn;
// A person is pushed once for every frame he stands in, so repeats are normal. Stood only asks
// whether he appears at all.
std::vector<int> onStage;

// This is the frame hook; its user pointer is always nullptr here. Joining every text of the frame
// lets a page split over several text items still be found.
void NoteFrame(void*) {
    std::string frame;
    for (int i = 0; i < HeadlessTextCount(); ++i) frame += HeadlessText(i)->text;
    // Drew turns its needle with the same U, so both sides are compared in one encoding.
    drawn.push_back(testing_support::U(frame.c_str()));
    // Only character objects count; `owner` holds the person id that Stood looks for.
    for (const SceneObject& o : sceneObjects) {
        if (o.kind == SceneObjectKind::character) onStage.push_back(o.owner);
    }
}

// True if any recorded frame held the text, however briefly it was shown.
bool Drew(const char* text) {
    const std::string part = testing_support::U(text);
    for (const std::string& frame : drawn) {
        if (frame.find(part) != std::string::npos) return true;
    }
    return false;
}

bool Stood(int person) {
    for (int p : onStage) {
        if (p == person) return true;
    }
    return false;
}

TEST_F(EndingsTest, EachPlaceInTheUnifiedRealmHasItsEpilogueWithItsNamesAndItsTopRetainer) {
    const int vassal = world_.AddPerson(ruling_, seat_, statusCastleLord,
                                        {.superior = unifier_, .familyName = "柚木", .givenName = "長政"});
    const int retainer = world_.AddPerson(other_, far_, statusRetainer,
                                          {.superior = otherHead_, .familyName = "槇原", .givenName = "景勝"});
    const int lesser = world_.AddPerson(ruling_, seat_, statusRetainer, {.superior = unifier_});
    const int greater = world_.AddPerson(ruling_, seat_, statusRetainer, {.superior = unifier_});
    // This man is the vassal's only servant, so he is expected as the vassal's top retainer.
    const int vassalsMan = world_.AddPerson(ruling_, seat_, statusRetainer, {.superior = vassal});
    persons[lesser].achievement = 300;
    // 500 beats 300, so `greater` is the unifier's top retainer, and `lesser` should stand in no
    // case.
    persons[greater].achievement = 500;
    struct Case {
        const char* who;
        int player;
        std::vector<const char*> pages;
        int topRetainer;  // 0: nobody is looked for
    };
    const Case cases[] = {
        {"the unifier", unifier_, {"その後鷲尾幕府はおよそ三百年", "鷲尾宗光の名は"}, greater},
        {"an outside daimyo", otherHead_, {"その後直継は幕府のもとで", "葛城家は譜代にも劣らぬ", "葛城直継は名君として"}, 0},
        {"the unifier's vassal", vassal, {"その後長政は譜代の臣として", "長政の家は明治の世に至るまで"}, vassalsMan},
        {"another lord's retainer", retainer, {"その後景勝は葛城直継の家臣として", "景勝の治水をはじめとする"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // A fresh headless game for each case, while the world built in SetUp and above is shared
        // by all cases.
        HeadlessGame game;
        HeadlessSetRasterizing(0);
        world_.SetPlayer(c.player);
        uiState.mainState = GameState::unificationEnding;
        // The globals are cleared so each case sees only its own frames and figures.
        drawn.clear();
        onStage.clear();
        HeadlessSetFrameHook(NoteFrame, nullptr);
        // Return is held down through the whole ending, so every page and line is answered at once
        // without a script. It is released afterwards.
        HeadlessSetKey(kReturnScan, 1);
        ShowUnificationEnding();
        HeadlessSetKey(kReturnScan, 0);
        // The hook is removed so later tests are not recorded into `drawn`.
        HeadlessSetFrameHook(nullptr, nullptr);
        for (const char* page : c.pages) EXPECT_TRUE(Drew(page)) << testing_support::U(page);
        if (c.topRetainer != 0) {
            EXPECT_TRUE(Stood(c.topRetainer)) << "the top retainer speaks with him";
        }
        // `lesser` is checked in every case, including those where he serves a lord other than the
        // player.
        EXPECT_FALSE(Stood(lesser)) << "a retainer of less merit stays away";
        EXPECT_EQ(uiState.mainState, GameState::titleFadeOut);
    }
}

TEST_F(EndingsTest, NoEpilogueLineIsDrawnOverAnEarlierOne) {
    const int vassal = world_.AddPerson(ruling_, seat_, statusCastleLord, {.superior = unifier_});
    const int retainer = world_.AddPerson(other_, far_, statusRetainer, {.superior = otherHead_});
    const int ronin = world_.AddPerson(0, 0, statusMasterless);
    // An unnamed retainer of the unifier, so the unifier's epilogue has someone to seat beside
    // him.
    world_.AddPerson(ruling_, seat_, statusRetainer, {.superior = unifier_});
    struct Case {
        const char* who;
        int player;
        // Each epilogue is called on its own here, not through ShowUnificationEnding.
        void (*show)();
        size_t lines;
    };
    const Case cases[] = {
        {"the unifier", unifier_, ShowUnifierEpilogue, 6},
        {"an outside daimyo", otherHead_, ShowOutsideDaimyoEpilogue, 7},
        {"the unifier's vassal", vassal, ShowHereditaryVassalEpilogue, 5},
        {"another lord's retainer", retainer, ShowRetainerEpilogue, 4},
        {"a masterless man", ronin, ShowMasterlessEpilogue, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        HeadlessGame game;
        HeadlessSetRasterizing(0);
        world_.SetPlayer(c.player);
        // `said` collects each spoken line. `over` must stay empty, since no line may be drawn
        // over an earlier one.
        const testing_support::SpokenLines spoken = testing_support::WatchSpokenLines(c.show);
        EXPECT_EQ(spoken.said.size(), c.lines);
        EXPECT_EQ(spoken.over, "");
    }
}

}  // namespace endings_test
