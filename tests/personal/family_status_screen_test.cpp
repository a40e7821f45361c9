// The menu "人事" on the headless backend: each entry opens its window, a
// greyed entry does nothing, retiring hands the castle to the chosen heir,
// and independence without a free house slot is refused.
#include "personal/family_status.h"
#include "personal/matchmaking.h"
#include "personal/visits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "domestic/magistrates.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/driver/world_invariants.h"
#include "tests/personal/personal_life_fixture.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/scene_object.h"

namespace family_status_screen_test {

using testing_support::ColourOfText;
using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::kGreyColour;
using testing_support::kReturnScan;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;
using testing_support::UnderlineIsWhite;

using testing_support::BackOut;
using testing_support::Tap;

// Frames waited after a window appears and before its colours or underlines are sampled; every
// test here uses the same count from the shared driver.
const int kSettle = testing_support::kSettleFrames;

// The player holds 白鷺城 for his lord; his son 正澄 serves under him.
class FamilyStatusScreenTest : public ::testing::Test {
protected:
    // SetUp builds one house with two castles: the head as daimyo at the seat, the player as lord
    // of 白鷺城 under him, and the son as the player's retainer. The son's father link is set before
    // RebuildKinship, and the recounts follow it, so the derived kinship, personnel and house
    // totals already include all three people. uiState then names the player and his castle in the
    // strategy turn, where the menu functions under test start.
    void SetUp() override {
        game_.LinkSampleWorld({"gdata", "mdata", "music", "se"});
        // Rasterizing stays off by default; the one test that reads underlines turns it on for
        // itself.
        HeadlessSetRasterizing(0);
        settings.noMouseWarp = 0;
        // A fixed seed makes any random draw during a scene repeat from run to run.
        KitSrand(3);
        house_ = world_.AddHouse("鷲尾");
        seat_ = world_.AddCastle(house_, scaleLarge, 100, 100, "鷲尾館");
        home_ = world_.AddCastle(house_, scaleMedium, 140, 100, "白鷺城");
        head_ = world_.AddPerson(house_, seat_, statusDaimyo, {.familyName = "鷲尾", .givenName = "元春"});
        player_ = world_.AddPerson(house_, home_, statusCastleLord,
                                   {.superior = head_, .birthYear = 1510, .familyName = "柳", .givenName = "弥助"});
        son_ = world_.AddPerson(house_, home_, statusRetainer,
                                {.superior = player_, .birthYear = 1535, .familyName = "柳", .givenName = "正澄"});
        // The retiring test expects 柳正澄 in the heir list, so the father link must be in place
        // before the kinship rebuild below.
        persons[son_].father = player_;
        RebuildKinship();
        RecountCastlePersonnel();
        RecomputeHouseTotals();
        world_.SetPlayer(player_);
        uiState.actingPerson = player_;
        uiState.selectedCastle = home_;
        uiState.mainState = GameState::strategyTurn;
    }
    // The frame hook a script installs is cleared here so it cannot run into the next test.
    void TearDown() override { HeadlessSetFrameHook(nullptr, nullptr); }

    HeadlessGame game_;
    TestWorld world_;
    // Ids of the records SetUp creates; they are zero until SetUp fills them.
    int house_ = 0, seat_ = 0, home_ = 0, head_ = 0, player_ = 0, son_ = 0;
};

// The menu first shows 下野 in grey at (280, 302). Each of the six entries is then opened and closed
// in turn, and a tap on the grey 下野 must leave the player's house and rank unchanged.
TEST_F(FamilyStatusScreenTest, EachEntryOpensItsWindowAndACastleLordCannotGoRonin) {
    ScreenScript script;
    script.WaitText("下野").Do([] {
        EXPECT_EQ(ColourOfText("下野", 280, 302), kGreyColour) << DescribeShownTexts();
    });
    // Each label is paired with a text that only its window draws, so seeing that text proves the
    // right window opened.
    struct Entry { const char* label; const char* shows; };
    for (const Entry& e : {Entry{"直臣下し", "下し先"}, Entry{"縁組", "婿"}, Entry{"養子", "必要発言力"},
                           Entry{"婚姻", "妻"}, Entry{"婚姻願い", "妻"}, Entry{"養子願い", "必要発言力"}}) {
        Tap(script, e.label).WaitText(e.shows);
        BackOut(script).WaitText("下野");
    }
    // Ten frames after the tap the menu's own 隠居 is waited on; if 下野 had acted, a different screen
    // would stand there.
    Tap(script, "下野").Frames(10).WaitText("隠居");
    BackOut(script);
    // The menu runs while the script feeds it input frame by frame; the check after it requires
    // every scripted step to have been reached, with Failure() as the message.
    RunUnderScript(script, [] { RunFamilyStatusMenu(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(persons[player_].house, house_);
    EXPECT_EQ(persons[player_].status, statusCastleLord);
}

// The son's fief is 3000 and his expenses 1000, and the man's fief is 900, so the first total is
// 1900.
TEST_F(FamilyStatusScreenTest, HandingARetainerOverNeedsTheRecipientsFiefToCarryHim) {
    const int man = world_.AddPerson(house_, home_, statusRetainer,
                                     {.superior = player_, .familyName = "桐生", .givenName = "三郎"});
    persons[man].fief = 900;
    persons[son_].fief = 3000;
    persons[son_].expenses = 1000;
    ScreenScript script;
    Tap(script, "直臣下し").WaitText("下し先");
    Tap(script, "下し先").WaitText("柳正澄");
    Tap(script, "柳正澄").WaitText("下し先");
    Tap(script, "派遣人物").WaitText("桐生三郎");
    Tap(script, "桐生三郎");
    Tap(script, "決定").WaitText("合計").Frames(kSettle).Do([] {
        // 1000 + 900 is past what 3000 carries with 1200 kept: red, and "決定" inert.
        EXPECT_EQ(ColourOfText("1900", 300, 175), 0xFA3232) << DescribeShownTexts();
        EXPECT_EQ(ColourOfText("決定", 230, 365), kGreyColour) << DescribeShownTexts();
    });
    // The first tap on the grey 決定 must do nothing. The man's fief is then lowered in place to
    // 800, making the total 1000 + 800 = 1800, which is no more than 3000 less the 1200 kept, so
    // the next tap goes through.
    Tap(script, "決定").Frames(10).Do([man] { persons[man].fief = 800; }).Frames(kSettle);
    // The longer wait covers the confirmation message; Return dismisses it, and the window comes
    // back to its 下し先 view.
    Tap(script, "決定").WaitTextContaining("を直臣として下しました", 1000).PressKey(kReturnScan).WaitText("下し先");
    BackOut(script).WaitText("下野");
    BackOut(script);
    RunUnderScript(script, [] { RunFamilyStatusMenu(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(persons[man].superior, son_);
    // The son's expenses are expected to end at 800, the man's lowered fief.
    EXPECT_EQ(persons[son_].expenses, 800);
}

// Before a recipient is chosen the total 0 is more than nobody's fief carries
// with the reserve kept, so it is red; "下し先", "派遣人物" and an open "決定"
// are text buttons.
TEST_F(FamilyStatusScreenTest, TheHandOverWindowsChoicesAreTextButtonsAndNoRecipientsTotalIsRed) {
    // Rasterizing is turned on so that UnderlineIsWhite can read drawn pixels; SetUp leaves it
    // off.
    HeadlessSetRasterizing(1);
    const int man = world_.AddPerson(house_, home_, statusRetainer,
                                     {.superior = player_, .familyName = "桐生", .givenName = "三郎"});
    persons[man].fief = 100;
    persons[son_].fief = 3000;
    int emptyTotal = 0;
    bool recipientButton = false, personsButton = false, decideButton = false;
    ScreenScript script;
    // The total's spot is sampled while no recipient is chosen; it must show the same colour as an
    // over-limit total.
    Tap(script, "直臣下し").WaitText("下し先").Frames(kSettle).Do([&] { emptyTotal = ColourOfText("0", 300, 175); });
    // The pointer only hovers here, without a click. A white underline under the label is taken as
    // the mark of a text button.
    script.MoveTo(235, 100).Frames(kSettle).Do([&] { recipientButton = UnderlineIsWhite("下し先", 230, 95); });
    script.MoveTo(235, 200).Frames(kSettle).Do([&] { personsButton = UnderlineIsWhite("派遣人物", 230, 195); });
    Tap(script, "下し先").WaitText("柳正澄");
    Tap(script, "柳正澄").WaitText("下し先");
    Tap(script, "派遣人物").WaitText("桐生三郎");
    Tap(script, "桐生三郎");
    Tap(script, "決定").WaitText("合計").Frames(kSettle);
    // 決定 is checked once a recipient and a man are chosen, when the window leaves it open.
    script.MoveTo(235, 370).Frames(kSettle).Do([&] { decideButton = UnderlineIsWhite("決定", 230, 365); });
    // The window is left by backing out, never by 決定, so the man must still serve the player.
    BackOut(script).WaitText("下野");
    BackOut(script);
    RunUnderScript(script, [] { RunFamilyStatusMenu(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(emptyTotal, 0xFA3232) << "the total with no recipient";
    EXPECT_TRUE(recipientButton) << "下し先";
    EXPECT_TRUE(personsButton) << "派遣人物";
    EXPECT_TRUE(decideButton) << "決定";
    EXPECT_EQ(persons[man].superior, player_);
}

// Retiring first asks for a yes, then shows a message before the heir list. Choosing 柳正澄 opens his
// details, and backing out of them leads to the final confirmation. The checks then expect the son
// to be lord of the castle and the player his retainer within the same house.
TEST_F(FamilyStatusScreenTest, RetiringHandsTheCastleToTheChosenHeirAndThePlayerServesHim) {
    ScreenScript script;
    Tap(script, "隠居").WaitText("はい");
    Tap(script, "はい").WaitText("後継者を決めてください", 1000).PressKey(kReturnScan).WaitText("柳正澄");
    Tap(script, "柳正澄").WaitText("名前");
    BackOut(script).WaitText("この人物を後継者にしますか？");
    Tap(script, "はい").WaitTextContaining("新たな城主", 1000).PressKey(kReturnScan);
    script.WaitTextContaining("隠居し身分が一般になりました", 1000).PressKey(kReturnScan).WaitText("隠居");
    BackOut(script);
    RunUnderScript(script, [] { RunFamilyStatusMenu(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(castles[home_].lord, son_);
    EXPECT_EQ(persons[son_].status, statusCastleLord);
    EXPECT_EQ(persons[player_].status, statusRetainer);
    EXPECT_EQ(persons[player_].superior, son_);
    EXPECT_EQ(persons[player_].house, house_);
}

// "決定" of the match is greyed with the groom alone and open in the very
// first frame after the bride is chosen, the pointer still where the list
// put it back.
TEST_F(FamilyStatusScreenTest, TheMatchIsReadyAsSoonAsBothAreChosen) {
    // The male retainer gives the groom list a candidate. The daughter's father link and the
    // kinship rebuild put her in the bride list.
    world_.AddPerson(house_, home_, statusRetainer, {.superior = player_, .familyName = "桐生", .givenName = "三郎"});
    const int daughter = world_.AddPerson(house_, home_, statusRetainer,
                                          {.superior = player_, .sex = sexFemale, .familyName = "柳", .givenName = "千代"});
    persons[daughter].father = player_;
    RebuildKinship();
    int before = 0, after = 0;
    ScreenScript script;
    Tap(script, "縁組").WaitText("婿").Frames(kSettle);
    // Clicks at fixed points of the window open the groom list here and the bride list below; each
    // list is recognised by a name it shows.
    script.ClickAt(200, 225).WaitText("桐生三郎");
    Tap(script, "桐生三郎").WaitText("婿").Frames(kSettle).Do([&] { before = ColourOfText("決定", 275, 270); });
    script.ClickAt(380, 225).WaitText("柳千代");
    // No settle frames pass here: the colour is read in the very frame 姫 appears.
    Tap(script, "柳千代").WaitText("姫").Do([&] { after = ColourOfText("決定", 275, 270); });
    BackOut(script).WaitText("下野");
    BackOut(script);
    RunUnderScript(script, [] { RunFamilyStatusMenu(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(before, kGreyColour) << "with the groom alone";
    EXPECT_EQ(after, testing_support::kInkColour) << "with both chosen";
}

TEST_F(FamilyStatusScreenTest, AskingTheLordForHisDaughterShowsHerPriceAndWedsHer) {
    // This unnamed son of the lord, born 1530, is added just before the daughter; the loop below
    // relies on consecutive ids to give both of them head_ as father.
    world_.AddPerson(house_, seat_, statusRetainer, {.superior = head_, .birthYear = 1530});
    const int daughter = world_.AddPerson(house_, seat_, statusRetainer,
                                          {.superior = head_, .sex = sexFemale, .birthYear = 1545,
                                           .familyName = "鷲尾", .givenName = "千代"});
    for (int c = daughter - 1; c <= daughter; ++c) persons[c].father = head_;
    RebuildKinship();
    // Affinity is set both ways. Influence is set to exactly the price the window shows (1200),
    // and the last check expects all of it spent, leaving 0.
    affinity[player_][head_] = affinity[head_][player_] = 100;
    persons[player_].influence = 1200;
    ScreenScript script;
    Tap(script, "婚姻願い").WaitText("必要発言力");
    // Tapping the row of dashes opens the list in which 鷲尾千代 appears.
    Tap(script, "－－－－－－－－").WaitText("鷲尾千代");
    Tap(script, "鷲尾千代").WaitText("1200");
    // The long wait allows for the wedding scene to play before its message; after Return the
    // menu's 下野 comes back.
    Tap(script, "決定").WaitTextContaining("を伴侶に迎えました", 3000).PressKey(kReturnScan).WaitText("下野", 1000);
    BackOut(script);
    RunUnderScript(script, [] { RunFamilyStatusMenu(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(persons[player_].spouse, daughter);
    EXPECT_EQ(persons[daughter].superior, player_);
    EXPECT_EQ(persons[daughter].homeCastle, home_);
    EXPECT_EQ(persons[player_].influence, 0);
}

// The closest friend brings his wedding gift to the couple: he stands at
// (331, 224) facing them, the player at (280, 224) and his bride just behind
// him at (270, 239), both turned towards the friend, all three in the talking
// pose.
TEST_F(FamilyStatusScreenTest, TheWeddingFriendFacesTheCoupleWithTheBrideBesideThePlayer) {
    // The marriage is linked both ways by hand. The friend serves the lord at the seat, with
    // affinity 150 to the player.
    const int bride = world_.AddPerson(house_, home_, statusRetainer, {.superior = player_, .sex = sexFemale});
    const int friendId = world_.AddPerson(house_, seat_, statusRetainer, {.superior = head_});
    persons[player_].spouse = bride;
    persons[bride].spouse = player_;
    affinity[player_][friendId] = affinity[friendId][player_] = 150;
    struct Stand {
        int x, y, mirrored, pose;
        bool seen;
    };
    // standOf returns the first live scene object (kind nonzero) owned by the person in pose 17;
    // seen stays false when there is none.
    auto standOf = [](int person) {
        for (const SceneObject& o : sceneObjects)
            if (o.kind != 0 && o.owner == person && o.pose == 17) return Stand{o.x, o.y, o.mirrored, o.pose, true};
        return Stand{0, 0, 0, 0, false};
    };
    Stand seen[3] = {};
    ScreenScript script;
    // Positions are sampled ten frames in, before the first Return moves the scene on.
    script.Frames(10).Do([&] {
        seen[0] = standOf(friendId);
        seen[1] = standOf(player_);
        seen[2] = standOf(bride);
    });
    script.PressKey(kReturnScan).Frames(5).PressKey(kReturnScan);
    script.WaitTextContaining("を貰いました", 1000).PressKey(kReturnScan);
    RunUnderScript(script, [] { GiveWeddingGift(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    // The friend is not mirrored while both of the couple are. The pose is not compared, because
    // standOf only matches pose 17.
    const Stand expected[3] = {{331, 224, 0, 17, true}, {280, 224, 1, 17, true}, {270, 239, 1, 17, true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(seen[i].seen);
        EXPECT_EQ(seen[i].x, expected[i].x);
        EXPECT_EQ(seen[i].y, expected[i].y);
        EXPECT_EQ(seen[i].mirrored, expected[i].mirrored);
    }
}

// The family's scenes beat by beat: a match made, a child asked of his
// father, a bride asked of hers and wed with the wedding music, and the
// closest friend's gift, the friend facing the couple.
TEST_F(FamilyStatusScreenTest, EveryFamilySceneGoesBeatByBeat) {
    using testing_support::ClosePairBeats;
    using testing_support::EnterBeat;
    using testing_support::LeaveBeat;
    using testing_support::LeftSays;
    using testing_support::RightSays;
    using testing_support::SayBeat;
    // Music is turned on so the marriage case logs its music beat; after every case, handle 1 must
    // no longer be playing.
    settings.musicOff = 0;
    const int a = player_;
    // The groom and the player's daughter both serve the player, which is what the match case
    // joins.
    const int groom = world_.AddPerson(house_, home_, statusRetainer, {.superior = a, .birthYear = 1530});
    const int daughter =
        world_.AddPerson(house_, home_, statusRetainer, {.superior = a, .sex = sexFemale, .birthYear = 1538});
    persons[daughter].father = a;
    // A fellow retainer of the lord with an heir, a young son and a daughter.
    const int father = world_.AddPerson(house_, seat_, statusRetainer, {.superior = head_, .birthYear = 1515});
    const int heir = world_.AddPerson(house_, seat_, statusRetainer, {.superior = father, .birthYear = 1540});
    const int young = world_.AddPerson(house_, seat_, statusRetainer, {.superior = father, .birthYear = 1555});
    const int bride =
        world_.AddPerson(house_, seat_, statusRetainer, {.superior = father, .sex = sexFemale, .birthYear = 1541});
    for (const int child : {heir, young, bride}) persons[child].father = father;
    affinity[a][father] = affinity[father][a] = 100;
    RebuildKinship();
    // Both men are added after the kinship rebuild and only get affinity inside the gift case. So
    // the marriage case has no friend, and in the gift case friendId at 150 outranks nobody at 120
    // and is the one who enters.
    const int friendId = world_.AddPerson(house_, seat_, statusRetainer, {.superior = head_});
    const int nobody = world_.AddPerson(house_, seat_, statusRetainer, {.superior = head_});
    struct Case {
        const char* what;
        std::function<void()> scene;
        int kinds;
        std::vector<std::string> beats;
    };
    // Each case has a name, a scene run under RecordScene, a filter of beat kinds and the beats
    // expected in order; Join concatenates the groups. The cases run in array order, and the gift
    // case's bride is the one wed in the case before it.
    const Case cases[] = {
        {"a match", [&] { EXPECT_EQ(MakeKin(groom, daughter), 1); }, testing_support::kAllBeats,
         testing_support::Join({ClosePairBeats(1, daughter, groom), {LeftSays(groom, 309), RightSays(daughter, 310)}})},
        {"an adoption", [&] { EXPECT_EQ(AdoptPerson(young, familyAdoption), 1); }, testing_support::kAllBeats,
         testing_support::Join({ClosePairBeats(1, father, a), {LeftSays(a, 311), RightSays(father, 312)}})},
        // No friend yet close enough to bring a gift.
        {"a marriage", [&] { EXPECT_EQ(MarryPerson(bride, familyMarriage), 1); }, testing_support::kAllBeats,
         testing_support::Join({{"scene music starts"}, ClosePairBeats(1, father, a),
                                {LeftSays(a, 313), RightSays(father, 314), LeaveBeat(father),
                                 // The pair is seated anew: the groom where he sat, the bride in the father's place.
                                 EnterBeat(a, 280, 224, true, 17), EnterBeat(bride, 331, 224, false, 17),
                                 LeftSays(a, 315), RightSays(bride, 316)}})},
        // The gift's scene names no backdrop of its own: it stands before
        // the one an idle theatre holds.
        {"the wedding gift",
         [&] {
             // These affinities are set only when the gift scene runs, after the marriage has
             // already been recorded without them.
             affinity[a][friendId] = affinity[friendId][a] = 150;
             affinity[a][nobody] = affinity[nobody][a] = 120;
             GiveWeddingGift();
         },
         testing_support::kAllBeats,
         {testing_support::BackdropBeat(0), EnterBeat(friendId, 331, 224, false, 17), EnterBeat(a, 280, 224, true, 17),
          EnterBeat(bride, 270, 239, true, 17), SayBeat(friendId, 818, 376, 104), SayBeat(a, 819, 205, 324)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::SceneLog log = testing_support::RecordScene(c.scene);
        testing_support::ExpectBeats(log, c.kinds, c.beats);
        // Every opening recorded in the log is expected to take 5 frames.
        for (const int frames : testing_support::OpeningFrames(log)) EXPECT_EQ(frames, 5);
        EXPECT_NE(IsSoundHandlePlaying(musicHandles[1]), 1) << "the wedding music is over";
    }
}

TEST_F(FamilyStatusScreenTest, WithEveryHouseSlotTakenIndependenceIsRefusedAndNothingChanges) {
    // Every empty head from slot 1 up to kHouseSlots (or 350, whichever comes first) is filled, so
    // no free slot is left. Slot 0 is left alone and checked unchanged afterwards.
    for (int h = 1; h < kHouseSlots && h < 350; ++h)
        if (houses[h].head == 0) houses[h].head = head_;
    const int headOfNone = houses[0].head;
    ScreenScript script;
    script.WaitTextContaining("新しい家を興すことができません").PressKey(kReturnScan);
    RunUnderScript(script, [] { RunIndependenceCommand(); });
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(houses[0].head, headOfNone);
    EXPECT_EQ(persons[player_].house, house_);
    EXPECT_EQ(persons[player_].status, statusCastleLord);
}

// The player, a corps commander, breaks away from his lord (独立) and opens
// the 奉行 screen of his castle, then of the castle of his corps whose lord
// follows him: the magistrates who stand in the castles that went over with
// them are named there still, he and his son among them, the lord and his
// man in theirs. His man who stood in his old lord's castle arrives without
// his duty.
TEST_F(FamilyStatusScreenTest, AfterHisIndependenceTheMagistratesOfHisCastlesStillStand) {
    // A second castle joins the player's corps with its own lord and that lord's man. The player
    // becomes corps commander so the independence takes his corps castles along.
    const int corpsCastle = world_.AddCastle(house_, scaleMedium, 180, 100, "楓城");
    persons[player_].status = statusCorpsCommander;
    world_.AssignCorps(home_, player_);
    world_.AssignCorps(corpsCastle, player_);
    const int corpsLord = world_.AddPerson(house_, corpsCastle, statusCastleLord,
                                           {.superior = player_, .familyName = "榊", .givenName = "主水"});
    const int corpsLordsMan = world_.AddPerson(house_, corpsCastle, statusRetainer,
                                               {.superior = corpsLord, .familyName = "榊", .givenName = "数馬"});
    const int visitor = world_.AddPerson(house_, home_, statusRetainer,
                                         {.superior = player_, .familyName = "柳", .givenName = "新六"});
    // The world is recounted before the visitor's location is moved to the seat, the old lord's
    // castle.
    testing_support::RecountWorld();
    persons[visitor].location = seat_;
    // Duties are set after the recount; the corps castle's pair get a different duty from the
    // player's people.
    for (int p : {player_, son_, visitor}) persons[p].duty = dutyAgriculture;
    for (int p : {corpsLord, corpsLordsMan}) persons[p].duty = dutyCommerce;
    settings.soundEffectsOff = 1;

    // The names of a duty's three places, as its window shows them.
    struct Places {
        std::string shown[kMagistratePlaces];
    };
    // placesAt checks column x at rows 55 + 15k for each known name; with k = 2 that is y = 85. A
    // row where none of the names is drawn stays an empty string.
    auto placesAt = [](int x) {
        Places places;
        for (int k = 0; k < kMagistratePlaces; ++k) {
            for (const char* name : {"柳弥助", "柳正澄", "柳新六", "榊主水", "榊数馬", "何某"}) {
                if (testing_support::DrawnTextAt(name, x, 55 + 15 * k) != nullptr)
                    places.shown[k] = name;
            }
        }
        return places;
    };
    Places home, corps;
    ScreenScript script;
    // Two frames pass before each Return dismisses the question and then the result message.
    script.WaitTextContaining("から独立し大名になりますか").Frames(2).PressKey(kReturnScan);
    script.WaitTextContaining("から独立しました").Frames(2).PressKey(kReturnScan);
    // The click at (320, 240, 1) ends each 奉行 screen, so the body can go on to the next castle.
    script.WaitText("全自動").Frames(1).Do([&] { home = placesAt(25); }).ClickAt(320, 240, 1);
    script.WaitText("全自動").Frames(1).Do([&] { corps = placesAt(180); }).ClickAt(320, 240, 1);
    // The body runs the independence command and then the 奉行 screen twice. It switches
    // selectedCastle between the two screens, in the same order as the script's steps.
    RunUnderScript(script, [&] {
        RunIndependenceCommand();
        uiState.selectedCastle = home_;
        RunMagistrateScreen();
        uiState.selectedCastle = corpsCastle;
        RunMagistrateScreen();
    });
    EXPECT_TRUE(script.Finished()) << script.Failure();

    // The new house is read from the player's own record after the command.
    const int house = persons[player_].house;
    ASSERT_NE(house, house_);
    EXPECT_EQ(houses[house].head, player_);
    for (int c : {home_, corpsCastle}) EXPECT_EQ(castles[c].house, house) << c;
    EXPECT_EQ(home.shown[0], "柳弥助");
    EXPECT_EQ(home.shown[1], "柳正澄");
    EXPECT_EQ(home.shown[2], "何某");
    EXPECT_EQ(corps.shown[0], "榊主水");
    EXPECT_EQ(corps.shown[1], "榊数馬");
    EXPECT_EQ(corps.shown[2], "何某");
    EXPECT_EQ(persons[visitor].house, house);
    // The visitor joins the new house but arrives with no duty.
    EXPECT_EQ(persons[visitor].duty, dutyNone);
    // After a fresh recount, CheckWorldInvariants returns an empty string when no invariant is
    // broken.
    testing_support::RecountWorld();
    EXPECT_EQ(testing_support::CheckWorldInvariants(), "");
}

}  // namespace family_status_screen_test
