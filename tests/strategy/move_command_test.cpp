// The player's journey to another castle in the personal phase.
#include "shell/settings.h"
#include "strategy/move_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/person.h"

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::ToUtf8;

namespace {

const int kHorseItem = 7;

// 鷲尾's man stands in 清洲城 (100, 100). Roads: 清洲 to 犬山 (50 units, of
// another house) to 岐阜 (450 from 清洲), and 清洲 to 駿府 (900). 稲葉城 has no
// road at all. Half scale, scroll 0: every castle is on the screen.
class MoveCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        strategyMapImage = CreateBlankImage(800, 320);
        uiSheet = CreateBlankImage(64, 352);
        SetDrawTarget(kDrawTargetBackScreen);
        settings.windowed = 1;
        HeadlessSetRasterizing(0);

        const int wasio = world_.AddHouse("鷲尾");
        const int narasaki = world_.AddHouse("楢崎");
        home_ = world_.AddCastle(wasio, scaleMedium, 100, 100, "清洲城");
        near_ = world_.AddCastle(narasaki, scaleMedium, 150, 100, "犬山城");
        mid_ = world_.AddCastle(wasio, scaleMedium, 550, 100, "岐阜城");
        far_ = world_.AddCastle(wasio, scaleMedium, 1000, 100, "駿府城");
        cut_ = world_.AddCastle(wasio, scaleMedium, 300, 300, "稲葉城");
        // Link adds the roads the class comment counts: 清洲 to 犬山 is 150 - 100 = 50, 犬山 to 岐阜 is
        // 550 - 150 = 400 (so 岐阜 is 450 from 清洲), and 清洲 to 駿府 is 1000 - 100 = 900.
        world_.Link(home_, near_);
        world_.Link(near_, mid_);
        world_.Link(home_, far_);
        player_ = world_.AddPerson(wasio, home_, statusRetainer, {.familyName = "鷲尾", .givenName = "宗光"});
        world_.SetPlayer(player_);
        // Both must name the player and his castle, because RunMoveCommand draws nothing when
        // either index is outside its table, as the last test shows.
        uiState.actingPerson = player_;
        uiState.selectedCastle = home_;
        gameHeader.phase = phasePersonal;
        uiState.strategyZoom = mapZoomHalf;
        uiState.strategyScrollX = 0;
        uiState.strategyScrollY = 0;
        // Copied before the write below so TearDown can put the shared table back for later tests.
        savedHorse_ = itemDefs[kHorseItem];
        itemDefs[kHorseItem].kind = itemHorse;
    }
    // Removes the frame hook, restores the horse definition and drops the image handles, so no
    // test carries state into the next.
    void TearDown() override {
        HeadlessSetFrameHook(nullptr, nullptr);
        itemDefs[kHorseItem] = savedHorse_;
        uiSheet = 0;
        strategyMapImage = 0;
    }
    // Puts the horse item in held slot 2, or empties that slot with 0.
    void GiveHorse(bool horse) { personItems[player_].held[2] = horse ? kHorseItem : 0; }
    // Fails the test, with the script's own failure text, unless every scripted step ran before
    // RunMoveCommand returned.
    void Run(ScreenScript& script) {
        script.Start();
        RunMoveCommand();
        script.Stop();
        EXPECT_TRUE(script.Finished()) << script.Failure();
    }
    // The middle of the castle's square on the half-scale map, scroll 0.
    static int IconX(int castle) { return castles[castle].mapX / 2 + 5; }
    static int IconY(int castle) { return castles[castle].mapY / 2 + 5; }

    HeadlessGame game_;
    TestWorld world_;
    ItemDef savedHorse_{};
    int home_ = 0, near_ = 0, mid_ = 0, far_ = 0, cut_ = 0, player_ = 0;
};

// The colour of the castle's name on the castle list: the menu colour where
// it can be chosen, grey where not.
int NameColour(int castle) {
    // -1 when the name is not drawn at all, which matches neither expected colour, so the check
    // fails.
    const DrawnText* t = HeadlessFindText(castleNames[castle]);
    return t != nullptr ? t->colour : -1;
}

// Costs traced from the cases: on foot 駿府 costs 50, 岐阜 25 and 犬山 2, so 49 points drops 駿府 and 24
// drops 岐阜. Riding halves 駿府 to 25, and 岐阜 fits in 12. With moveRange 1, every castle reached by
// road is open even at 0 points.
TEST_F(MoveCommandTest, RoadsAndPointsDecideWhichCastlesHeMayChoose) {
    struct Case {
        const char* what;
        int points;
        bool horse;
        int moveRange;
        std::vector<int> open;  // the rest are greyed
    };
    const Case cases[] = {
        {"on foot, 50 points: 駿府 is 900 units = 50", 50, false, 0, {near_, mid_, far_}},
        {"on foot, 49 points", 49, false, 0, {near_, mid_}},
        {"on foot, 24 points: 岐阜 costs 25", 24, false, 0, {near_}},
        {"on foot, 2 points: 犬山 costs 2 before the minimum", 2, false, 0, {near_}},
        {"riding, 25 points", 25, true, 0, {near_, mid_, far_}},
        {"riding, 12 points", 12, true, 0, {near_, mid_}},
        {"every castle by road, no points", 0, false, 1, {near_, mid_, far_}},
    };
    for (const Case& c : cases) {
        persons[player_].actionPoints = c.points;
        GiveHorse(c.horse);
        gameHeader.moveRange = c.moveRange;
        ScreenScript script;
        // The picker opens on the map, and X switches it to the list, whose label then reads
        // 地図表示(X). The pointer is parked at (600, 470), away from the names, for the one frame the
        // colour check reads. The right click there leaves without a move.
        script.WaitText("一覧表示（Ｘ）")
            .PressKey(kScanX)
            .WaitText("地図表示(X)")
            .MoveTo(600, 470)
            .Frames(1)
            .Do([&] {
                for (int castle : {home_, near_, mid_, far_, cut_}) {
                    const bool open = std::find(c.open.begin(), c.open.end(), castle) != c.open.end();
                    // Open names use (50, 50, 50) and greyed ones (100, 100, 100). 清洲, where he
                    // stands, and roadless 稲葉 are never in an open list, so every case checks them
                    // grey.
                    EXPECT_EQ(NameColour(castle), open ? MakeScreenColor(50, 50, 50) : MakeScreenColor(100, 100, 100))
                        << c.what << ": " << ToUtf8(castleNames[castle]) << DescribeShownTexts();
                }
            })
            .ClickAt(600, 470, 1);
        Run(script);
        // Leaving the picker must neither move him nor spend points.
        EXPECT_EQ(persons[player_].location, home_) << c.what;
        EXPECT_EQ(persons[player_].actionPoints, c.points) << c.what;
    }
}

// Charges traced from the cases: 900 units cost 50 on foot and 25 riding, while 50 units are
// raised to the least charge of 5. With moveRange 1 the charge is a flat 10 on foot or 5 riding.
// The least charge applies even above his points: 3 - 5 leaves -2.
TEST_F(MoveCommandTest, YesChargesByTheRoadAndTheViewFollows) {
    struct Case {
        const char* what;
        bool horse;
        int moveRange, points, target;
        std::string question;
        int pointsAfter;
    };
    const Case cases[] = {
        {"900 units on foot", false, 0, 100, far_, "駿府城へ移動しますか？（行動力100-50)", 50},
        {"900 units riding", true, 0, 100, far_, "駿府城へ移動しますか？（行動力100-25)", 75},
        {"50 units on foot cost the least", false, 0, 100, near_, "犬山城へ移動しますか？（行動力100-5)", 95},
        {"50 units riding cost the least", true, 0, 100, near_, "犬山城へ移動しますか？（行動力100-5)", 95},
        {"every castle, on foot", false, 1, 100, far_, "駿府城へ移動しますか？（行動力100-10)", 90},
        {"every castle, riding", true, 1, 100, far_, "駿府城へ移動しますか？（行動力100-5)", 95},
        {"the least may leave him below 0 until he is next clamped", false, 0, 3, near_,
         "犬山城へ移動しますか？（行動力3-5)", -2},
    };
    // The previous case moved him and shifted the view, so each case resets place, selection and
    // scroll.
    for (const Case& c : cases) {
        persons[player_].location = home_;
        persons[player_].actionPoints = c.points;
        uiState.selectedCastle = home_;
        uiState.strategyScrollX = 0;
        uiState.strategyScrollY = 0;
        GiveHorse(c.horse);
        gameHeader.moveRange = c.moveRange;
        ScreenScript script;
        // Hovering the icon for two frames and clicking it picks on the map. The question shows
        // the current points and the charge.
        script.WaitText("一覧表示（Ｘ）")
            .MoveTo(IconX(c.target), IconY(c.target))
            .Frames(2)
            .ClickAt(IconX(c.target), IconY(c.target))
            .WaitText(c.question)
            .Frames(2)
            .Click("はい");
        Run(script);
        EXPECT_EQ(persons[player_].location, c.target) << c.what;
        EXPECT_EQ(persons[player_].actionPoints, c.pointsAfter) << c.what;
        EXPECT_EQ(uiState.selectedCastle, c.target) << c.what;
        // Centred at half scale: the castle's half-scale place less half the screen.
        EXPECT_EQ(uiState.strategyScrollX, std::max(0, castles[c.target].mapX / 2 - 320)) << c.what;
        // Every castle lies at map y 100, which is 50 at half scale, so centring gives 50 - 240,
        // clamped to 0.
        EXPECT_EQ(uiState.strategyScrollY, 0) << c.what;
    }
}

TEST_F(MoveCommandTest, TheViewCentresOnTheNewCastleAtHalfScale) {
    // Moved far out so neither axis clamps: at half scale 1000 - 320 = 680 and 400 - 240 = 160.
    castles[far_].mapX = 2000;
    castles[far_].mapY = 800;
    persons[player_].actionPoints = 400;
    // moveRange 1 charges a flat amount, so 400 points covers the move wherever 駿府 lies.
    gameHeader.moveRange = 1;
    ScreenScript script;
    script.WaitText("一覧表示（Ｘ）")
        .PressKey(kScanX)
        .Click("駿府城")
        .WaitTextContaining("へ移動しますか")
        .Frames(2)
        .Click("はい");
    Run(script);
    EXPECT_EQ(persons[player_].location, far_);
    EXPECT_EQ(uiState.strategyScrollX, 680);
    EXPECT_EQ(uiState.strategyScrollY, 160);
}

// The pointer starts on the present castle where the map draws it: at full
// scale its map place less the scroll, at half scale half of it less the
// scroll.
TEST_F(MoveCommandTest, ThePointerStartsOnThePresentCastleAtEitherScale) {
    // Traced: at full scale (100 - 40, 100 - 20) = (60, 80), and at half scale (100/2 - 10, 100/2
    // - 20) = (40, 30). No icon offset is added here, unlike IconX.
    struct Case {
        const char* what;
        int zoom, scrollX, scrollY, pointerX, pointerY;
    };
    const Case cases[] = {
        {"full scale", mapZoomFull, 40, 20, 60, 80},
        {"half scale", mapZoomHalf, 10, 20, 40, 30},
    };
    // Warping is allowed so that the command may place the pointer, which the first frame then
    // reads from uiState.
    settings.noMouseWarp = 0;
    for (const Case& c : cases) {
        uiState.strategyZoom = c.zoom;
        uiState.strategyScrollX = c.scrollX;
        uiState.strategyScrollY = c.scrollY;
        int seenX = -1, seenY = -1;
        ScreenScript script;
        script.WaitText("一覧表示（Ｘ）").Frames(1).Do([&] {
            seenX = uiState.pointerX;
            seenY = uiState.pointerY;
        });
        script.ClickAt(600, 470, 1);
        Run(script);
        EXPECT_EQ(seenX, c.pointerX) << c.what;
        EXPECT_EQ(seenY, c.pointerY) << c.what;
    }
}

TEST_F(MoveCommandTest, BackingOutChangesNothing) {
    persons[player_].actionPoints = 100;
    // A non-zero scroll shows that declining keeps the view where it was instead of centring it.
    uiState.strategyScrollX = 30;
    uiState.strategyScrollY = 20;
    ScreenScript script;
    // "いいえ" goes back to the picker; a right click there leaves.
    script.WaitText("一覧表示（Ｘ）")
        .PressKey(kScanX)
        .Click("駿府城")
        .WaitTextContaining("へ移動しますか")
        .Frames(2)
        .Click("いいえ")
        .WaitText("地図表示(X)")
        .Frames(2)
        .ClickAt(600, 470, 1);
    Run(script);
    EXPECT_EQ(persons[player_].location, home_);
    EXPECT_EQ(persons[player_].actionPoints, 100);
    EXPECT_EQ(uiState.selectedCastle, home_);
    EXPECT_EQ(uiState.strategyScrollX, 30);
    EXPECT_EQ(uiState.strategyScrollY, 20);
}

// 稲葉 has no road and 清洲 is where he stands. Even with moveRange 1 and 400 points, clicking either
// after two hover frames must not raise the question.
TEST_F(MoveCommandTest, ACutOffOrGreenCastleCannotBePickedOnTheMap) {
    persons[player_].actionPoints = 400;
    gameHeader.moveRange = 1;
    ScreenScript script;
    for (int castle : {cut_, home_}) {
        script.MoveTo(IconX(castle), IconY(castle)).Frames(2).ClickAt(IconX(castle), IconY(castle)).Frames(3);
    }
    // The question text never appearing shows that neither click picked a castle.
    script.Do([] { EXPECT_EQ(HeadlessFindTextContaining("へ移動しますか"), nullptr); }).ClickAt(600, 470, 1);
    Run(script);
    EXPECT_EQ(persons[player_].location, home_);
    EXPECT_EQ(persons[player_].actionPoints, 400);
}

// Each out-of-range index must make RunMoveCommand return without a frame. The castle is restored
// before the second call so that only the actor is bad.
TEST_F(MoveCommandTest, NothingHappensForABadActorOrCastle) {
    const int frames = HeadlessFrameCount();
    uiState.selectedCastle = kCastleSlots + 2;
    RunMoveCommand();
    uiState.selectedCastle = home_;
    uiState.actingPerson = kPersonSlots + 2;
    RunMoveCommand();
    EXPECT_EQ(HeadlessFrameCount(), frames);
    EXPECT_EQ(persons[player_].location, home_);
}

}  // namespace
