// The transport screen: a castle lord sends only from his castle, a daimyo
// picks both castles, sets the amounts and sends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "domestic/transport.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/person.h"

namespace {

using testing_support::ColourOfText;
using testing_support::DigitScan;
using testing_support::HeadlessGame;
using testing_support::kGreyColour;
using testing_support::kInkColour;
using testing_support::kReturnScan;
using testing_support::kScanX;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;


// home_, the daimyo's castle, holds 6000 gold, 2000 troops at training 90 and 4 cannons. fort_,
// the lord's castle, keeps what AddCastle gives it, which the send test reads as 1000 gold and no
// troops.
class TransportScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        settings.windowed = 1;
        house_ = world_.AddHouse();
        home_ = world_.AddCastle(house_, scaleHuge, 100, 100, "鷲尾城");
        fort_ = world_.AddCastle(house_, scaleMedium, 200, 100, "砦");
        daimyo_ = world_.AddPerson(house_, home_, statusDaimyo);
        lord_ = world_.AddPerson(house_, fort_, statusCastleLord, {.superior = daimyo_});
        Castle& h = castles[home_];
        h.gold = 6000;
        h.troops = 2000;
        h.training = 90;
        h.cannons = 4;
        uiState.mainState = GameState::strategyTurn;
    }

    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, home_ = 0, fort_ = 0, daimyo_ = 0, lord_ = 0;
};

TEST_F(TransportScreenTest, ACastleLordSendsOnlyFromHisCastle) {
    world_.SetPlayer(lord_);
    uiState.actingPerson = lord_;
    // home_ is selected on entry, yet the lord may send only from fort_. The screen puts fort_ in
    // its place and shows its panel. It greys 輸送元, 入替 and 決定, the last because no destination is
    // chosen yet.
    uiState.selectedCastle = home_;
    int source = -1, swap = -1, decide = -1;
    bool panel = false;
    ScreenScript script;
    script.WaitText("輸送元").Frames(1).Do([&] {
        source = ColourOfText("輸送元", 135, 308);
        swap = ColourOfText("入替", 305, 435);
        decide = ColourOfText("決定", 205, 435);
        panel = HeadlessFindText("砦") != nullptr;
    });
    // A click on the grey "輸送元" opens nothing.
    script.ClickAt(140, 312).Frames(3).WaitText("輸送元").ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunTransportScreen(); });
    EXPECT_EQ(source, kGreyColour);
    EXPECT_EQ(swap, kGreyColour);
    EXPECT_EQ(decide, kGreyColour) << "no destination yet";
    EXPECT_TRUE(panel) << "his castle's panel";
    EXPECT_EQ(uiState.selectedCastle, fort_) << "the source stays the selected castle";
}

// Only a castle lord's rank, or a destination outside a corps commander's
// own corps, greys the swap: a daimyo may swap before he has chosen both.
TEST_F(TransportScreenTest, TheSwapIsOpenToADaimyoBeforeBothCastlesAreChosen) {
    // No castle is chosen for the daimyo, so 決定 stays grey while 入替 is already in ink.
    world_.SetPlayer(daimyo_);
    uiState.actingPerson = daimyo_;
    int swap = -1, decide = -1;
    ScreenScript script;
    script.WaitText("輸送元").Frames(1).Do([&] {
        swap = ColourOfText("入替", 305, 435);
        decide = ColourOfText("決定", 205, 435);
    });
    script.ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunTransportScreen(); });
    // Finished shows every step ran, so the colours were read from the open screen rather than
    // left at -1.
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(swap, kInkColour);
    EXPECT_EQ(decide, kGreyColour) << "no castle chosen yet";
}

TEST_F(TransportScreenTest, ADaimyoPicksBothCastlesAndSendsAShare) {
    world_.SetPlayer(daimyo_);
    uiState.actingPerson = daimyo_;
    uiState.selectedCastle = home_;
    ScreenScript script;
    // Each picker is opened from its button with kScanX before the castle's name appears in the
    // list. home_ is chosen as source and fort_ as destination, then 50 is typed into 割合 and
    // confirmed with Return.
    script.WaitText("輸送元").Click("輸送元").Frames(3).PressKey(kScanX).WaitText("鷲尾城").Frames(3)
        .Click("鷲尾城").WaitText("輸送先").Frames(2).Click("輸送先").Frames(3).PressKey(kScanX)
        .WaitText("砦").Frames(3).Click("砦").WaitText("割合").Frames(2).Click("割合").WaitText("決定").Frames(2);
    for (int digit : {5, 0}) script.PressKey(DigitScan(digit)).Frames(1);
    script.PressKey(kReturnScan).WaitText("割合").Frames(2).Click("決定").WaitText("輸送を行いました")
        .PressKey(kReturnScan).WaitText("割合").Frames(2).ClickAt(620, 470, 1);
    RunUnderScript(script, [] { RunTransportScreen(); });
    // At a share of 50, home_ gives half its 6000 gold, 2000 troops and 4 cannons. So 3000 gold,
    // 1000 troops and 2 cannons reach fort_, whose empty garrison takes training 90.
    EXPECT_EQ(castles[home_].gold, 3000);
    EXPECT_EQ(castles[fort_].gold, 1000 + 3000);
    EXPECT_EQ(castles[home_].troops, 1000);
    EXPECT_EQ(castles[fort_].troops, 1000);
    EXPECT_EQ(castles[fort_].training, 90) << "an empty garrison takes the soldiers' training";
    EXPECT_EQ(castles[fort_].cannons, 2);
    EXPECT_EQ(uiState.selectedCastle, home_) << "the source";
    EXPECT_EQ(uiState.secondCastle, fort_) << "the destination";
}

// Who hears of goods sent: the sender's line and the receiving lord's thanks
// come when a castle lord sends, or a corps commander sends into another
// command, to a lord other than himself, and the player is one of the two.
TEST_F(TransportScreenTest, TheReceivingLordThanksTheSenderWhenThePlayerIsOneOfThem) {
    // A third castle seats a corps commander, so cases can send from a corps into direct rule and
    // from outside into the corps.
    const int corpsSeat = world_.AddCastle(house_, scaleMedium, 300, 100, "岩戸城");
    const int commander = world_.AddPerson(house_, corpsSeat, statusCorpsCommander,
                                           {.superior = daimyo_, .familyName = "榊", .givenName = "忠勝"});
    world_.AssignCorps(corpsSeat, commander);
    // Fixed full names let the frame check below test each line's opening words.
    std::snprintf(fullNames[daimyo_], kNameSize, "%s", "鷲尾元春");
    std::snprintf(fullNames[lord_], kNameSize, "%s", "真柴長政");
    struct Case {
        const char* what;
        int player, sender, standsAt, source, destination;
        bool told;
    };
    const Case cases[] = {
        {"the player's castle lord sends to his daimyo", lord_, lord_, fort_, fort_, home_, true},
        {"a castle lord sends to the player, his daimyo", daimyo_, lord_, fort_, fort_, home_, true},
        {"the daimyo sends", daimyo_, daimyo_, home_, home_, fort_, false},
        {"a corps commander sends into direct rule", commander, commander, corpsSeat, corpsSeat, fort_, true},
        {"a corps commander sends into his own castle", commander, commander, home_, home_, corpsSeat, false},
        {"nobody concerned is the player", daimyo_, commander, corpsSeat, corpsSeat, fort_, false},
    };
    // Each case places the sender and sets source and destination. It then sends 100 of 1000 gold,
    // so the transport goes through whatever the player's role.
    for (const Case& k : cases) {
        world_.SetPlayer(k.player);
        persons[k.sender].location = k.standsAt;
        uiState.actingPerson = k.sender;
        uiState.selectedCastle = k.source;
        uiState.secondCastle = k.destination;
        castles[k.source].gold = 1000;
        TransportOrder order{};
        LoadTransportStocks(&order);
        SetTransportAmount(&order, transportGold, 100);
        std::vector<std::string> frames;
        // All the texts of each frame shown while TransportGoods runs are joined into one string,
        // in HeadlessText's order.
        testing_support::RunReturningThrough([&order] { TransportGoods(&order); }, [&frames] {
            std::string text;
            for (int i = 0; i < HeadlessTextCount(); ++i) text += HeadlessText(i)->text;
            frames.push_back(text);
        });
        // A man has spoken when a frame's string begins with his full name, which is what rfind at
        // position 0 tests. The receiver is the destination's lord and is not checked when he is
        // the sender himself.
        const int receiver = castles[k.destination].lord;
        bool senderSpoke = false, receiverSpoke = false;
        for (const std::string& f : frames) {
            if (f.rfind(fullNames[k.sender], 0) == 0) senderSpoke = true;
            if (receiver != k.sender && f.rfind(fullNames[receiver], 0) == 0) receiverSpoke = true;
        }
        EXPECT_EQ(senderSpoke, k.told) << k.what;
        EXPECT_EQ(receiverSpoke, k.told) << k.what;
        // The sender is put back at his homeCastle so a place set for one case does not carry into
        // the next.
        persons[k.sender].location = persons[k.sender].homeCastle;
    }
}

}  // namespace
