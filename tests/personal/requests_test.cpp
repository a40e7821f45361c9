// Carrying out castle requests: the escort's hops, the payment and what the
// hand-overs take, and a gang fight from the job board won and lost.
#include "personal/requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combat/engagement.h"
#include "combat/personal_combat.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "personal/tavern.h"
#include "personal/visits.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/domestic/goods_invariant.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "tests/personal/personal_life_fixture.h"
#include "world/castle.h"
#include "world/castle_requests.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/storehouse.h"

namespace requests_test {

using testing_support::ColourOfText;
using testing_support::CountGoods;
using testing_support::GoodsLedger;
using testing_support::HeadlessGame;
using testing_support::ItemTableGuard;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::kReturnScan;
using testing_support::RunReturningThrough;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// Item index used as the sought item in the search requests. SetUp gives it grade 2 and a name, so
// the hand-over dialogs have something to show.
const int kSoughtItem = 120;

// The player, masterless, at a castle of a house with a second castle on a
// road out of the way.
class RequestsTest : public ::testing::Test {
protected:
    // Each test starts on the strategy map. The player is masterless and acting, with 100 gold and
    // 200 action points, at castle_ of the house. The request board is empty and no item, skill or
    // effect is defined.
    void SetUp() override {
        game_.LinkSampleWorld({"gdata", "mdata", "music", "se"});
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        settings.soundEffectsOff = 1;
        world_ = TestWorld();
        // An empty storehouse means CountGoods' ledger and the search hand-over see only what a
        // test puts there. In TheSearchedItemComesFromTheStorehouseFirst, the single copy stored
        // at kSoughtItem is the one expected to leave.
        std::memset(storehouse, 0, sizeof storehouse);
        // The fights give the ambushers their type's skills and items: this
        // world defines none of them, whatever an earlier test loaded.
        std::memset(itemDefs, 0, sizeof itemDefs);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        ClearEngagementRecords();
        ClearSceneObjects();
        house_ = world_.AddHouse("鷺沼");
        castle_ = world_.AddCastle(house_, scaleMedium, 100, 100, "霞城");
        player_ = world_.AddPerson(0, castle_, statusMasterless, {.familyName = "柚木", .givenName = "玄蕃"});
        world_.SetPlayer(player_);
        persons[player_].actionPoints = 200;
        persons[player_].gold = 100;
        uiState.actingPerson = player_;
        uiState.selectedCastle = castle_;
        uiState.sceneKind = kSceneStrategyMap;
        uiState.mainState = GameState::strategyTurn;
        itemDefs[kSoughtItem] = ItemDef{};
        itemDefs[kSoughtItem].grade = 2;
        std::strcpy(itemNames[kSoughtItem], "霧笛");
        // Every castle's request slots are zeroed, so a test sees only the requests it posts
        // through Post.
        std::memset(castleRequests, 0, sizeof castleRequests);
    }
    // Overwrites one board slot of castle_ with a fresh request of the given kind, targets, gold
    // reward, action-point cost and fame reward. Level is always 1 and the origin is castle_. The
    // reference is returned so a test can adjust it further.
    CastleRequest& Post(int slot, int kind, int target, int target2, int gold, int cost, int fame) {
        CastleRequest& r = castleRequests[castle_][slot];
        r = CastleRequest{};
        r.kind = kind;
        r.target = target;
        r.target2 = target2;
        r.rewardGold = gold;
        r.actionCost = cost;
        r.rewardFame = fame;
        r.level = 1;
        r.originCastle = castle_;
        return r;
    }

    HeadlessGame game_;
    ItemTableGuard items_;
    TestWorld world_;
    int house_ = 0, castle_ = 0, player_ = 0;
};

TEST_F(RequestsTest, TheEscortHopsTowardsTheDestinationAndTheLastHopArrives) {
    // castle_ stands at (100,100). near is 150 away, step 170, far 330 and lonely thousands away,
    // so only near and step lie within one hop's reach in the cases below.
    const int near = world_.AddCastle(house_, scaleMedium, 250, 100);
    const int step = world_.AddCastle(house_, scaleMedium, 270, 100);
    const int far = world_.AddCastle(house_, scaleMedium, 430, 100);
    const int lonely = world_.AddCastle(house_, scaleMedium, 3000, 3000);
    struct Case {
        const char* what;
        int here, destination, hop;
        int next;
    };
    // far is out of reach, so the expected hop is step, the neighbour nearest it. On hop
    // kEscortMostHops - 1 the escort goes straight on even to lonely. From lonely, with no castle
    // close by, it also goes straight to the destination.
    const Case cases[] = {
        {"one hop away: there at once", castle_, near, 0, near},
        {"out of reach: the neighbour nearest to it", castle_, far, 0, step},
        {"the 20th hop goes straight there", castle_, lonely, kEscortMostHops - 1, lonely},
        {"no first hop: straight there", lonely, castle_, 0, castle_},
    };
    for (const Case& c : cases) EXPECT_EQ(NextEscortHop(c.here, c.destination, c.hop), c.next) << c.what;
}

TEST_F(RequestsTest, CompletionPaysIntoThePursesRoomAndReleasesTheHeldDelivery) {
    const int addressee = world_.AddPerson(house_, castle_, statusRetainer);
    // A delivery in slot 1 paying 500 gold, costing 50 points and giving 25 fame. Pointing
    // gameHeader's delivery words at it makes it the held delivery that completion must release.
    Post(1, requestDelivery, addressee, 0, 500, 50, 25);
    gameHeader.deliveryCastle = castle_;
    gameHeader.deliverySlot = 1;
    // Only 100 gold of room is left in the purse. The 500 reward therefore adds just 100 to the
    // world's gold, and the purse ends exactly at kPersonPurseCap.
    persons[player_].gold = kPersonPurseCap - 100;
    persons[player_].fame = 100;
    persons[player_].martialMerit = 0;
    const GoodsLedger before = CountGoods();
    ScreenScript script;
    script.WaitText("依頼を達成しました。").PressKey(kReturnScan);
    RunUnderScript(script, [this] { CompleteRequest(castle_, 1); });
    EXPECT_EQ(CountGoods().gold - before.gold, 100);
    EXPECT_EQ(persons[player_].gold, kPersonPurseCap);
    // 200 action points less the request's cost of 50 gives 150. Fame of 100 plus the reward of 25
    // gives 125.
    EXPECT_EQ(persons[player_].actionPoints, 150);
    EXPECT_EQ(persons[player_].fame, 125);
    EXPECT_EQ(persons[player_].martialMerit, 12);
    // The completed slot is emptied and the held delivery cleared, so GetHeldDeliveryAddressee
    // reports no one afterwards.
    EXPECT_EQ(castleRequests[castle_][1].kind, requestEmpty);
    EXPECT_EQ(gameHeader.deliveryCastle, 0);
    EXPECT_EQ(GetHeldDeliveryAddressee(), 0);

    // A reward below 0 (a damaged save's word; no board posts one) takes
    // nothing from the purse.
    Post(2, requestSearch, kSoughtItem, 0, -300, 0, 0);
    // With 1000 gold and room to spare, any change to the purse would come from the negative
    // reward itself.
    persons[player_].gold = 1000;
    ScreenScript again;
    again.WaitText("依頼を達成しました。").PressKey(kReturnScan);
    RunUnderScript(again, [this] { CompleteRequest(castle_, 2); });
    EXPECT_EQ(persons[player_].gold, 1000);
}

TEST_F(RequestsTest, VisitingTheAddresseeCompletesTheHeldDelivery) {
    const int addressee = world_.AddPerson(house_, castle_, statusRetainer);
    // Slot 2 holds the delivery this time. Completing it pays its 180 gold onto the player's 100,
    // giving the 280 checked below.
    Post(2, requestDelivery, addressee, 0, 180, 0, 10);
    gameHeader.deliveryCastle = castle_;
    gameHeader.deliverySlot = 2;
    ScreenScript script;
    script.WaitText("依頼を達成しました。", 1500).PressKey(kReturnScan);
    RunUnderScript(script, [] { CompleteDeliveryRequest(); });
    EXPECT_EQ(persons[player_].gold, 280);
    EXPECT_EQ(castleRequests[castle_][2].kind, requestEmpty);
    EXPECT_EQ(gameHeader.deliveryCastle, 0);
    // With nothing held a second visit pays nothing.
    CompleteDeliveryRequest();
    EXPECT_EQ(persons[player_].gold, 280);
}

TEST_F(RequestsTest, TheHeldDeliveryIsOnlyWhatTheSavedWordsValidlyName) {
    const int addressee = world_.AddPerson(house_, castle_, statusRetainer);
    // Slot 0 holds a delivery and slot 2 a search. Only words naming castle_ and slot 0 name a
    // held delivery.
    Post(0, requestDelivery, addressee, 0, 100, 0, 10);
    Post(2, requestSearch, kSoughtItem, 0, 100, 0, 10);
    struct Case {
        int castle, slot;
        int addressee;
    };
    // Slot 2 names a search, not a delivery. Slot 6 has nothing posted, and slot -1, castle
    // kCastleSlots, castle -3 and castle 0 all fall outside what is valid. Each of these must give
    // addressee 0.
    const Case cases[] = {
        {castle_, 0, addressee}, {castle_, 2, 0}, {castle_, 6, 0}, {castle_, -1, 0},
        {kCastleSlots, 0, 0},    {-3, 0, 0},      {0, 0, 0},
    };
    for (const Case& c : cases) {
        gameHeader.deliveryCastle = c.castle;
        gameHeader.deliverySlot = c.slot;
        EXPECT_EQ(GetHeldDeliveryAddressee(), c.addressee) << c.castle << "/" << c.slot;
    }
}

TEST_F(RequestsTest, TheSearchedItemComesFromTheStorehouseFirst) {
    Post(0, requestSearch, kSoughtItem, 0, 400, 0, 10);
    // The item is both in the storehouse and in the player's third carried slot. The expectations
    // show the storehouse copy is taken and the carried one stays.
    storehouse[kSoughtItem] = 1;
    personItems[player_].held[2] = kSoughtItem;
    const GoodsLedger before = CountGoods();
    int handed = -1;
    ScreenScript script;
    script.WaitTextContaining("を渡しますか？").Click("はい").WaitText("依頼を達成しました。", 1000).PressKey(kReturnScan);
    RunUnderScript(script, [&handed] { handed = HandOverSearchedItem(0); });
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(storehouse[kSoughtItem], 0);
    EXPECT_EQ(personItems[player_].held[2], kSoughtItem);
    // One item fewer in the world, the storehouse copy. The ledger's gold rises by the 400 reward.
    EXPECT_EQ(CountGoods().items - before.items, -1);
    EXPECT_EQ(CountGoods().gold - before.gold, 400);
    EXPECT_EQ(castleRequests[castle_][0].kind, requestEmpty);
}

TEST_F(RequestsTest, HandOversWithoutTheGoodsAskNothingAndLeaveTheRequest) {
    Post(0, requestSearch, kSoughtItem, 0, 400, 0, 10);
    Post(1, requestGoods, 0, 1500, 800, 0, 10);
    // One bag short of the 1500 the goods request asks for. With the storehouse cleared and
    // nothing carried, the search cannot be met either, so both hand-overs must return 0 without
    // showing a dialog.
    persons[player_].provisions = 1499;
    EXPECT_EQ(HandOverSearchedItem(0), 0);
    EXPECT_EQ(AskHandOverRequestGoods(1), 0);
    EXPECT_EQ(castleRequests[castle_][0].kind, requestSearch);
    EXPECT_EQ(castleRequests[castle_][1].kind, requestGoods);
    EXPECT_EQ(persons[player_].provisions, 1499);
    EXPECT_EQ(persons[player_].gold, 100);
}

TEST_F(RequestsTest, HandedOverGoodsLeaveThePlayerAndTheRewardArrives) {
    Post(1, requestGoods, 0, 1500, 800, 0, 10);
    // 2000 provisions less the 1500 handed over leaves the 500 checked below. The world's rice
    // falls by the same 1500.
    persons[player_].provisions = 2000;
    const GoodsLedger before = CountGoods();
    int handed = -1;
    ScreenScript script;
    script.WaitTextContaining("を渡しますか？").Click("はい").WaitText("依頼を達成しました。", 1000).PressKey(kReturnScan);
    RunUnderScript(script, [&handed] { handed = AskHandOverRequestGoods(1); });
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(persons[player_].provisions, 500);
    EXPECT_EQ(CountGoods().rice - before.rice, -1500);
    EXPECT_EQ(CountGoods().gold - before.gold, 800);
}

TEST_F(RequestsTest, TheBoardGreysWhatThePlayerCannotTakeAndHoldsATakenDelivery) {
    const int addressee = world_.AddPerson(house_, castle_, statusRetainer, {.familyName = "沖", .givenName = "主水"});
    // An escort costing 120 action points in slot 0 and a delivery in slot 1. The cases read
    // whether each row is drawn in ink or grey.
    Post(0, requestEscort, castle_, 0, 200, 120, 10);
    Post(1, requestDelivery, addressee, 0, 180, 0, 10);
    struct Case {
        const char* what;
        int points, held;  // 0 nothing held, else the board slot the held words name
        int escortColour, deliveryColour;
    };
    // Words that name a castle hold a delivery, even where the slot they
    // name has become something else: until his turn ends takes it from him,
    // the player holds one.
    const Case cases[] = {
        {"120 points, nothing held", 120, 0, kInkColour, kInkColour},
        {"119 points", 119, 0, kGreyColour, kInkColour},
        {"a delivery held already", 200, 1, kInkColour, kGreyColour},
        {"held words naming a slot with no delivery", 200, 2, kInkColour, kGreyColour},
    };
    // Each case sets the points and the held words, then opens the board. It moves the pointer to
    // (600,20) and reads both rows' colours two frames later. A right click (button 1) at
    // (620,470) then ends the board run.
    for (const Case& c : cases) {
        persons[player_].actionPoints = c.points;
        // When nothing is held, the castle word is 0 and the slot is left at 1. The delivery must
        // still be takeable even though slot 1 holds a delivery.
        gameHeader.deliveryCastle = c.held != 0 ? castle_ : 0;
        gameHeader.deliverySlot = c.held != 0 ? c.held : 1;
        int escort = -1, delivery = -1;
        ScreenScript script;
        script.WaitText("護衛", 2000).MoveTo(600, 20).Frames(2).Do([&escort, &delivery] {
            escort = ColourOfText("護衛", 200, 212);
            delivery = ColourOfText("宅配", 200, 232);
        });
        script.ClickAt(620, 470, 1);
        RunUnderScript(script, [] { RunJobBoard(); });
        EXPECT_EQ(escort, c.escortColour) << c.what;
        EXPECT_EQ(delivery, c.deliveryColour) << c.what;
    }
    // Clears the held words so the delivery row can be taken. The player clicks 宅配 and agrees.
    gameHeader.deliveryCastle = 0;
    ScreenScript script;
    script.WaitText("宅配", 2000).Click("宅配").WaitText("はい", 2000).Click("はい").Frames(2);
    RunUnderScript(script, [] { RunJobBoard(); });
    EXPECT_EQ(gameHeader.deliveryCastle, castle_);
    EXPECT_EQ(gameHeader.deliverySlot, 1);
    EXPECT_EQ(GetHeldDeliveryAddressee(), addressee);
    // Taking a delivery only records it in gameHeader. The purse stays at 100 until the delivery
    // is completed.
    EXPECT_EQ(persons[player_].gold, 100);
}

// A job the player turns down leaves the board open, with the pointer back on
// the row he clicked.
TEST_F(RequestsTest, AJobTurnedDownPutsThePointerBackOnItsRow) {
    // Provisions and a stored copy of the sought item are present, so goods and search jobs would
    // be possible. Each case still turns its job down.
    const int addressee = world_.AddPerson(house_, castle_, statusRetainer, {.familyName = "沖", .givenName = "主水"});
    persons[player_].provisions = 2000;
    storehouse[kSoughtItem] = 1;
    struct Case {
        const char* label;
        int kind, target, target2;
    };
    const Case cases[] = {
        {"退治", requestExtermination, specialBandit, 0},
        {"探物", requestSearch, kSoughtItem, 0},
        {"護衛", requestEscort, castle_, 0},
        {"物資", requestGoods, 0, 1000},
        {"宅配", requestDelivery, addressee, 0},
    };
    for (const Case& c : cases) {
        // The board is wiped before each case, so slot 0 holds only the case's job.
        std::memset(castleRequests, 0, sizeof castleRequests);
        Post(0, c.kind, c.target, c.target2, 200, 0, 10);
        int clickX = -1, clickY = -1, x = -1, y = -1;
        ScreenScript script;
        // The pointer position is recorded right after the click on the job's label. After
        // declining with いいえ and waiting for the label to reappear, it is read again and both
        // positions must match.
        script.WaitText(c.label, 2000).Frames(2).Click(c.label).Do([&] {
            GetMousePosition(&clickX, &clickY);
        });
        script.WaitText("いいえ", 2000).Frames(2).Click("いいえ").WaitText(c.label, 2000).Frames(2).Do([&] {
            GetMousePosition(&x, &y);
        });
        script.ClickAt(620, 470, 1);
        RunUnderScript(script, [] { RunJobBoard(); });
        EXPECT_EQ(castleRequests[castle_][0].kind, c.kind) << c.label;
        EXPECT_EQ(x, clickX) << c.label;
        EXPECT_EQ(y, clickY) << c.label;
    }
}

// The player's party goes over to the computer once the fight opens.
void HandThePartyToTheComputer() {
    // Combatants 1 through 4 are marked as no longer commanded by the player.
    for (int k = 1; k <= 4; ++k) combatants[k].playerCommanded = 0;
}

class GangFightTest : public RequestsTest {
protected:
    // Takes slot 0's gang from the job board and fights it to the end; a
    // player who gets the first turn guards with it.
    void TakeTheGang(bool firstTurn) {
        // The script accepts the extermination job, presses Return through the night line, and
        // hands the party to the computer when 体力 first shows. When firstTurn is set, it clicks 防御
        // once.
        ScreenScript script;
        script.WaitText("退治", 2000).Click("退治").WaitText("はい", 2000).Click("はい");
        script.WaitText("そして夜が更けた…", 3000).PressKey(kReturnScan);
        script.WaitText("体力", 4000).Do(HandThePartyToTheComputer);
        if (firstTurn) script.WaitText("防御").Click("防御");
        RunUnderScript(script, [] { RunJobBoard(); });
    }
};

TEST_F(GangFightTest, AWonFightPaysAndCompletesTheRequest) {
    // Raised martial arts and stamina let the player win against the bandit gang posted in slot 0.
    persons[player_].martialArts = persons[player_].baseMartialArts = 200;
    persons[player_].stamina = persons[player_].baseStamina = 400;
    persons[player_].currentStamina = 400;
    Post(0, requestExtermination, specialBandit, 0, 300, 50, 25);
    castles[castle_].publicOrder = 50;
    TakeTheGang(true);
    EXPECT_EQ(castleRequests[castle_][0].kind, requestEmpty);
    // The 100 gold the player started with plus the 300 reward is at least 400. Drops from the
    // gang may add more, hence EXPECT_GE.
    EXPECT_GE(persons[player_].gold, 400);  // and whatever the gang dropped
    // 200 points less the job's cost of 50.
    EXPECT_EQ(persons[player_].actionPoints, 150);
    // The castle's public order starts at 50, and the won fight is expected to raise it to 57.
    EXPECT_EQ(castles[castle_].publicOrder, 57);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
    EXPECT_EQ(uiState.sceneKind, kSceneStrategyMap);
}

TEST_F(GangFightTest, ALostFightEndsTheGame) {
    // One point of martial arts and stamina against an ogre gang makes the fight a loss.
    persons[player_].martialArts = persons[player_].baseMartialArts = 1;
    persons[player_].stamina = persons[player_].baseStamina = 1;
    persons[player_].currentStamina = 1;
    Post(0, requestExtermination, specialOgre, 0, 1500, 50, 65);
    TakeTheGang(false);
    EXPECT_EQ(uiState.mainState, GameState::playerDeathEnding);
    // After the loss the request stays posted and the purse stays at 100 gold; only the death
    // ending is expected.
    EXPECT_EQ(castleRequests[castle_][0].kind, requestExtermination);
    EXPECT_EQ(persons[player_].gold, 100);
}

// A road of castles 170 apart leading east to the escort's destination.
class EscortTest : public RequestsTest {
protected:
    void SetUp() override {
        RequestsTest::SetUp();
        int last = castle_;
        // Ten castles at x 270, 440, … up to 1800, each 170 from the last. The last becomes the
        // escort's destination, so the journey takes several hops.
        for (int i = 1; i <= kRoadCastles; ++i) last = world_.AddCastle(house_, scaleMedium, 100 + 170 * i, 100);
        destination_ = last;
        // The escort in slot 0 pays 300 gold for 40 action points.
        Post(0, requestEscort, destination_, 0, 300, 40, 10);
    }
    int Escort(bool strong) {
        // A strong player has martial arts 200 and stamina 400. A weak one has 1 of each.
        const int stamina = strong ? 400 : 1;
        persons[player_].martialArts = persons[player_].baseMartialArts = strong ? 200 : 1;
        persons[player_].stamina = persons[player_].baseStamina = stamina;
        persons[player_].currentStamina = stamina;
        int result = -1;
        ScreenScript script;
        script.WaitText("体力", 4000).Do(HandThePartyToTheComputer);
        if (strong) script.WaitText("防御").Click("防御").WaitText("依頼を失敗しました", 8000).PressKey(kReturnScan);
        // ResolveJob runs directly here rather than through RunUnderScript. The script is started
        // with an 8000 timeout, checked for having finished, and stopped by hand.
        script.Start(8000);
        // Seeding just before ResolveJob makes the ambushes on the road, and where they strike,
        // repeat from run to run.
        KitSrand(5);
        result = ResolveJob(castle_, 0, 0);
        EXPECT_TRUE(script.Finished()) << script.Failure();
        script.Stop();
        return result;
    }

    static const int kRoadCastles = 10;
    int destination_ = 0;
};

TEST_F(EscortTest, TheEscortStopsWhereTheAmbushFelledThePlayer) {
    // The weak player loses an ambush, ResolveJob returns 0, and the game goes to the death
    // ending. The player is somewhere short of the destination, and the selected castle follows
    // him there.
    EXPECT_EQ(Escort(false), 0);
    EXPECT_EQ(uiState.mainState, GameState::playerDeathEnding);
    EXPECT_NE(persons[player_].location, destination_);
    EXPECT_EQ(uiState.selectedCastle, persons[player_].location);
    EXPECT_EQ(castleRequests[castle_][0].kind, requestEscort);
    EXPECT_EQ(persons[player_].gold, 100);
}

TEST_F(EscortTest, AFallenClientFailsTheEscortWhereItStopped) {
    persons[player_].fame = 100;
    // A strong player who survives while the client falls gets result 2. The failure costs 30 of
    // his 100 fame, leaves his action points at 200, and keeps the request on the board.
    EXPECT_EQ(Escort(true), 2);
    EXPECT_NE(persons[player_].location, destination_);
    EXPECT_EQ(uiState.selectedCastle, persons[player_].location);
    EXPECT_EQ(castleRequests[castle_][0].kind, requestEscort);
    EXPECT_EQ(persons[player_].fame, 70);
    EXPECT_EQ(persons[player_].actionPoints, 200);
    EXPECT_EQ(uiState.mainState, GameState::strategyTurn);
}

// Each line said in a scene as its bubble first stood: the anchor, the
// window style, and, when it stood alone, how high its text began.
struct SaidLine {
    // The first anchor (x, y) and window style (param2) seen for the line. textTop stays -1 until
    // the line is seen as the only bubble standing.
    int x = -1, y = -1, style = -1;
    int textTop = -1;
};
// Keyed by the bubble's param. Cleared by each test before a run, because NoteSaidLines keeps the
// first sighting only.
std::map<int, SaidLine> saidLines;  // by speech situation

// Walks every scene object slot, counting speech bubbles and recording each line's first anchor
// and style. When exactly one bubble stands and its line has no textTop yet, the smallest y among
// drawn texts in colour (50,50,50) becomes that line's textTop.
void NoteSaidLines() {
    int standing = 0, alone = -1;
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        const SceneObject& o = sceneObjects[i];
        if (o.kind != SceneObjectKind::speechBubble) continue;
        ++standing;
        alone = i;
        if (saidLines.count(o.param) == 0) saidLines[o.param] = {o.x, o.y, o.param2};
    }
    if (standing != 1) return;
    SaidLine& line = saidLines[sceneObjects[alone].param];
    if (line.textTop >= 0) return;
    for (int i = 0; i < HeadlessTextCount(); ++i) {
        const DrawnText* t = HeadlessText(i);
        if (t->colour != MakeScreenColor(50, 50, 50)) continue;
        if (line.textTop < 0 || t->y < line.textTop) line.textTop = t->y;
    }
}

// Under the theatre, which ends at y 290.
const int kUnderTheTheatre = 290;

// The line was said in the plain bubble by a figure at (figureX, 224) facing
// right: 15 to his left and 60 further on the side he faces, under the
// theatre.
void ExpectSaidFromTheLeft(int line, int figureX) {
    // ASSERT stops this check early if the line was never seen, so the lookups below never read a
    // default entry.
    ASSERT_EQ(saidLines.count(line), 1u) << line;
    const SaidLine& said = saidLines[line];
    // For figureX 300 the expected anchor x is 300 - 15 - 60 = 225, with y 224 + 100 = 324.
    EXPECT_EQ(said.x, figureX - 15 - 60) << line;
    EXPECT_EQ(said.y, 224 + 100) << line;
    EXPECT_EQ(said.style, 0) << line;
    EXPECT_GE(said.textTop, kUnderTheTheatre) << line;
}

// The client faces the player from the left: his words hang under the
// theatre.
TEST_F(RequestsTest, TheClientSpeaksFromTheLeftUnderTheTheatre) {
    // Both of the client's lines are checked with the figure at x 300. The last argument 2 is the
    // same for both.
    for (const int line : {lineEscortSetsOut, lineEscortArrives}) {
        saidLines.clear();
        // The scene is run with NoteSaidLines as its watcher, filling saidLines from the bubbles
        // it shows.
        RunReturningThrough([this, line] { PlayEscortClientScene(line, 0, castle_, 2); }, NoteSaidLines);
        ExpectSaidFromTheLeft(line, 300);
    }
}

// A strong player and a sturdy client beat the bandits: the bandit calls out
// in the plain bubble, and the client thanks the player from the left,
// under the theatre.
TEST_F(RequestsTest, TheAmbushersCallPlainlyAndTheClientThanksFromUnderTheTheatre) {
    const int client = world_.AddPerson(0, castle_, statusMasterless, {.familyName = "篠", .givenName = "伊織"});
    // Player and client both get martial arts 200 and stamina 700, so the ambush is won and the
    // client lives to thank.
    for (const int p : {player_, client}) {
        persons[p].martialArts = persons[p].baseMartialArts = 200;
        persons[p].stamina = persons[p].baseStamina = 700;
        persons[p].currentStamina = 700;
    }
    saidLines.clear();
    // The computer fights for the player's side too.
    SetPersonalCombatCommands(nullptr);
    KitSrand(5);
    int result = -1;
    RunReturningThrough([&] { result = RunEscortAmbush(castle_, 0, client); }, NoteSaidLines);
    // Restores the player's command menu so the fights of later tests ask the player again.
    SetPersonalCombatCommands(ShowPersonalCombatCommands);
    ASSERT_EQ(result, 1);
    ASSERT_EQ(saidLines.count(lineAmbushers), 1u);
    EXPECT_EQ(saidLines[lineAmbushers].style, 0);
    // In this scene the client stands at x 301, so the expected anchor is 301 - 75 = 226.
    ExpectSaidFromTheLeft(lineClientThanks, 301);
}

// Every scene of a carried-out request shows its lines with no spoken text
// drawn over another's: a strong player beats the gang and the bandits, and a
// sturdy client lives through the ambush.
TEST_F(RequestsTest, NoLineOfARequestSceneIsDrawnOverAnother) {
    const int client = world_.AddPerson(0, castle_, statusMasterless, {.familyName = "篠", .givenName = "伊織"});
    const int addressee = world_.AddPerson(house_, castle_, statusRetainer, {.familyName = "沖", .givenName = "主水"});
    for (const int p : {player_, client}) {
        persons[p].martialArts = persons[p].baseMartialArts = 200;
        persons[p].stamina = persons[p].baseStamina = 700;
        persons[p].currentStamina = 700;
    }
    // One bandit type followed by three empty entries, passed with the counts RunGangFight takes.
    const int gang[4] = {specialBandit, 0, 0, 0};
    struct Case {
        const char* what;
        std::function<void()> scene;
        std::set<int> said;
    };
    const Case cases[] = {
        {"setting out", [this] { PlayEscortClientScene(lineEscortSetsOut, 0, castle_, 2); }, {lineEscortSetsOut}},
        {"arriving", [this] { PlayEscortClientScene(lineEscortArrives, 0, castle_, 2); }, {lineEscortArrives}},
        {"the ambush won",
         [this, client] { EXPECT_EQ(RunEscortAmbush(castle_, 0, client), 1); },
         {lineAmbushers, lineClientFears, lineActorGuards, lineClientThanks}},
        {"the gang fight", [this, &gang] { RunGangFight(castle_, gang, 4, 2, 1); }, {lineFacingGang, lineGangAnswers}},
        {"the delivery handed over on a visit",
         [this, addressee] {
             // Posting and holding the delivery inside the lambda means it exists only when this
             // case runs, just before the visit hands it over.
             Post(1, requestDelivery, addressee, 0, 180, 0, 10);
             gameHeader.deliveryCastle = castle_;
             gameHeader.deliverySlot = 1;
             PlayVisitArrival(addressee);
         },
         {lineDeliveryHanded, lineDeliveryThanks}},
    };
    // The computer fights for the player's side too.
    SetPersonalCombatCommands(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitSrand(5);
        // WatchSpokenLines runs the scene and reports the lines said. over must stay empty for no
        // spoken text to have been drawn over another.
        const testing_support::SpokenLines spoken = testing_support::WatchSpokenLines(c.scene);
        for (const int line : c.said) EXPECT_EQ(spoken.said.count(line), 1u) << line;
        EXPECT_EQ(spoken.over, "");
    }
    SetPersonalCombatCommands(ShowPersonalCombatCommands);
}

// Every scene of a request beat by beat: the keeper telling of each kind of
// job in his room and thanking for what is handed over, the night before a
// gang fight and the gang itself, the merchant setting out and arriving, the
// ambush and the client's thanks. Where their lines hang these scenes leave to the game; a
// figure they give no pose stands in pose 0.
TEST_F(RequestsTest, EveryRequestSceneGoesBeatByBeat) {
    using testing_support::BackdropBeat;
    using testing_support::EnterBeat;
    using testing_support::LeaveBeat;
    using testing_support::SaysBeat;
    using testing_support::SoundBeat;
    // a is the player and nameless is person 0. first and second are the temporary persons the
    // scenes make for the merchant and the ambushers.
    const int a = player_, nameless = 0, first = kFirstTemporaryPerson, second = kFirstTemporaryPerson + 1;
    const int client = world_.AddPerson(0, castle_, statusMasterless, {.familyName = "篠", .givenName = "伊織"});
    const int addressee = world_.AddPerson(house_, castle_, statusRetainer, {.familyName = "沖", .givenName = "主水"});
    for (const int p : {player_, client}) {
        persons[p].martialArts = persons[p].baseMartialArts = 200;
        persons[p].stamina = persons[p].baseStamina = 700;
        persons[p].currentStamina = 700;
    }
    persons[player_].provisions = 2000;
    // The keeper's room: backdrop 6 with the player at (383,210) and person 0 entering twice. Each
    // telling and each thanking opens with these beats.
    const std::vector<std::string> room = {BackdropBeat(6), EnterBeat(a, 383, 210, false, 17),
                                           EnterBeat(nameless, 340, 243, true, 0),
                                           EnterBeat(nameless, 260, 210, false, 17)};
    const std::vector<std::string> roomLeft = {LeaveBeat(a), LeaveBeat(nameless), LeaveBeat(nameless)};
    // Like room, except the second figure of person 0 enters mirrored at x 303 instead of 260.
    // This is the companion's room before and after the gang fight.
    const std::vector<std::string> companion = {BackdropBeat(6), EnterBeat(a, 383, 210, false, 17),
                                                EnterBeat(nameless, 340, 243, true, 0),
                                                EnterBeat(nameless, 303, 210, true, 17)};
    // Scripted draws fed through KitScriptRand: two for the ambush case, and a hundred for the
    // escort, whose road the case comment says is safe.
    const std::vector<int> twoBandits = {0, 999};
    const std::vector<int> noAmbush(100, 999);
    // The escort's destination, 100 east of castle_, is one hop away.
    const int next = world_.AddCastle(house_, scaleMedium, 200, 100, "鷺城");
    const std::vector<std::string> merchant = {BackdropBeat(2), EnterBeat(a, 351, 224, false, 0),
                                               EnterBeat(first, 300, 224, true, 0)};
    struct Case {
        const char* what;
        std::function<void()> scene;
        int kinds;
        std::vector<std::string> beats;
        const char* answer;
    };
    const Case cases[] = {
        {"the job board", [] { RunJobBoard(); }, testing_support::kAllBeats,
         testing_support::Join({room, {SaysBeat(nameless, 363)}}), nullptr},
        {"an item sought and handed over",
         [&] {
             storehouse[kSoughtItem] = 1;
             Post(0, requestSearch, kSoughtItem, 0, 500, 0, 10);
             AcceptJob(0);
         },
         testing_support::kAllBeats,
         testing_support::Join({room, {SaysBeat(nameless, 371)}, roomLeft, room,
                                {SaysBeat(nameless, 372), SoundBeat(101)}}),
         "はい"},
        // A merchant made for the journey each time he speaks; the next
        // castle is one hop away, and the road is safe.
        {"an escort told of and taken to the next castle",
         [&] {
             Post(0, requestEscort, next, 0, 200, 20, 10);
             KitScriptRand(noAmbush.data(), static_cast<int>(noAmbush.size()));
             AcceptJob(0);
         },
         testing_support::kAllBeats,
         testing_support::Join({room, {SaysBeat(nameless, 373)}, roomLeft, merchant,
                                {SaysBeat(first, 374), LeaveBeat(a), LeaveBeat(first)}, merchant,
                                {SaysBeat(first, 375), SoundBeat(101)}}),
         "はい"},
        {"goods asked for and handed over",
         [&] {
             Post(0, requestGoods, 0, 1000, 600, 0, 10);
             AcceptJob(0);
         },
         testing_support::kAllBeats,
         testing_support::Join({room, {SaysBeat(nameless, 932)}, roomLeft, room,
                                {SaysBeat(nameless, 933), SoundBeat(101)}}),
         "はい"},
        {"a delivery taken",
         [&] {
             Post(1, requestDelivery, addressee, 0, 180, 0, 10);
             AcceptJob(1);
         },
         testing_support::kAllBeats,
         testing_support::Join({room, {SaysBeat(nameless, 937)}, roomLeft, room, {SaysBeat(nameless, 938)}}),
         "はい"},
        {"a gang told of and fought at night",
         [&] {
             // An extermination of bandits that the player takes after being told of it. The
             // night, the fight and the return to the room follow in order.
             Post(0, requestExtermination, specialBandit, specialBandit, 300, 50, 25);
             AcceptJob(0);
         },
         testing_support::kBeatsBesideTheFight,
         testing_support::Join({room, {SaysBeat(nameless, 364)}, roomLeft, companion, {SaysBeat(nameless, 365), SaysBeat(a, 366), LeaveBeat(a),
                                            LeaveBeat(nameless), LeaveBeat(nameless), BackdropBeat(2),
                                            EnterBeat(a, 351, 224, false, 0), EnterBeat(first, 300, 224, true, 0),
                                            EnterBeat(second, 280, 244, true, 0), SaysBeat(a, 368),
                                            SaysBeat(first, 369, 1), LeaveBeat(a), LeaveBeat(first),
                                            LeaveBeat(second)},
                                companion, {SaysBeat(nameless, 370)}}),
         "はい"},
        {"an ambush beaten off",
         [&] {
             // Only two draws are scripted. KitScriptRand(nullptr, 0) after the case ends the
             // script before the next one.
             KitScriptRand(twoBandits.data(), 2);
             RunEscortAmbush(castle_, 0, client);
         },
         testing_support::kBeatsBesideTheFight,
         {BackdropBeat(7), EnterBeat(a, 351, 224, false, 0), EnterBeat(client, 371, 244, false, 0),
          EnterBeat(first, 300, 224, true, 0), EnterBeat(second, 280, 244, true, 0), SaysBeat(first, 376),
          SaysBeat(client, 377), SaysBeat(a, 378), LeaveBeat(a), LeaveBeat(client), LeaveBeat(first),
          LeaveBeat(second), BackdropBeat(7), EnterBeat(a, 351, 224, false, 0), EnterBeat(client, 301, 224, true, 0),
          SaysBeat(client, 379)},
         nullptr},
    };
    // The computer fights for the player's side too.
    SetPersonalCombatCommands(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from seed 5 with sound effects loaded and silent, so the SoundBeat(101)
        // lines appear only where a scene plays them.
        KitSrand(5);
        testing_support::HearSoundEffects();
        // Back at the tavern after a journey.
        persons[a].location = castle_;
        uiState.selectedCastle = castle_;
        // Where the case has an answer, ClickWhenShown left-clicks it when it is drawn. Otherwise
        // it right-clicks 仕事, which is how the job board case ends.
        testing_support::ClickWhenShown answer{c.answer != nullptr ? c.answer : "仕事", c.answer != nullptr ? 0 : 1};
        const testing_support::SceneLog log = testing_support::RecordScene(c.scene, [&answer] { answer(); });
        // Ends any scripted draws, so a case that scripted none uses the generator seeded at the
        // start of its iteration.
        KitScriptRand(nullptr, 0);
        // false drops the lines' places from the recorded beats before comparing, since the
        // expected beats use SaysBeat without places.
        testing_support::ExpectBeats(log, c.kinds, c.beats, false);
    }
    // Restores the player's combat commands and mutes sound effects again, as SetUp leaves them.
    SetPersonalCombatCommands(ShowPersonalCombatCommands);
    settings.soundEffectsOff = 1;
}

TEST_F(RequestsTest, PickingTheMasterlessLeavesOutTheServingAndTheUnambitious) {
    // With the player the only masterless person, he is the one picked.
    EXPECT_EQ(PickRandomMasterlessPerson(), player_);
    persons[player_].ambition = 0;
    // With the player's ambition set to 0, no one is left to pick, and the result is 0.
    EXPECT_EQ(PickRandomMasterlessPerson(), 0);
    const int drifter = world_.AddPerson(0, castle_, statusMasterless);
    // The drifter is masterless with ambition 3. A retainer added beside him serves a house, so
    // only the drifter can be picked.
    persons[drifter].ambition = 3;
    world_.AddPerson(house_, castle_, statusRetainer);
    EXPECT_EQ(PickRandomMasterlessPerson(), drifter);
}

}  // namespace requests_test
