// The random events as the player sees them: the travelling merchant at his
// door in the sample world (his offer, the question "購入しますか？", and what
// yes and no leave behind), the notice of a regional event, and a local
// power's tribute.
#include "events/random_events.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "tests/diplomacy/sample_world_menu.h"
#include "tests/driver/driver.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// A seed whose first draw brings the merchant (above 2400 of 2500).
uint32_t MerchantSeed() {
    for (uint32_t s = 1; s < 1000000; ++s) {
        KitSrand(s);
        if (KitRand() % 2500 > 2400) return s;
    }
    ADD_FAILURE() << "no seed brings the merchant";
    return 0;
}

struct AnswerCase {
    const char* answer;
    bool buys;
};

class MerchantScreenTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(MerchantScreenTest, TheMerchantsOfferAndThePlayersAnswer) {
    const AnswerCase& k = GetParam();
    HeadlessGame game;
    const int player = testing_support::PlayAsSampleDaimyo(phaseStrategy);
    ASSERT_GT(player, 0);
    settings.musicOff = 1;
    settings.soundEffectsOff = 1;
    persons[player].gold = 3000;

    ScreenScript script;
    std::string findShown;
    // The merchant's two lines close by themselves; then the question.
    script.WaitTextContaining("商人が参っております").PressKey(kReturnScan);
    script.WaitText("商", 600);
    script.WaitText("購入しますか？", 1200);
    testing_support::Tap(script, k.answer);
    if (k.buys) {
        script.WaitText("商", 600);  // his thanks
        script.WaitTextContaining("掘り出し物は", 600).Do([&findShown] {
            findShown = testing_support::DescribeShownTexts();
        });
        script.PressKey(kReturnScan);
    }
    KitSrand(MerchantSeed());
    int32_t before[kItemSlots];
    std::memcpy(before, storehouse, sizeof before);
    RunUnderScript(script, [] { RunMerchantVisit(); });

    EXPECT_EQ(persons[player].gold, k.buys ? 1000 : 3000);
    int bought = 0, added = 0;
    for (int i = 0; i < kItemSlots; ++i) {
        if (storehouse[i] == before[i]) continue;
        bought = i;
        added += storehouse[i] - before[i];
    }
    EXPECT_EQ(added, k.buys ? 1 : 0);
    if (k.buys) {
        ASSERT_GT(bought, 0);
        const std::string expected = std::string("掘り出し物は") + itemNames[bought] + "でした。";
        EXPECT_NE(findShown.find(testing_support::ToUtf8(expected)), std::string::npos) << findShown;
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, MerchantScreenTest,
                         ::testing::Values(AnswerCase{"はい", true}, AnswerCase{"いいえ", false}),
                         [](const auto& info) { return std::string(info.param.buys ? "Buys" : "Declines"); });

// Each regional event names itself once, whatever number of castles it hit.
TEST(RegionalNotice, EachEventHasItsOwnWords) {
    struct NoticeCase {
        int type;
        const char* words;
    };
    const NoticeCase cases[] = {
        {disasterPoorHarvest, "一部地域で凶作が発生しています"},
        {disasterRichHarvest, "一部地域で今年は豊作だったようです"},
        {disasterTyphoon, "一部地域が台風の被害を受けたようです"},
        {disasterEarthquake, "一部地域が地震の被害を受けたようです"},
    };
    for (const NoticeCase& k : cases) {
        HeadlessGame game;
        HeadlessSetRasterizing(0);
        TestWorld world;
        settings.soundEffectsOff = 1;
        const int house = world.AddHouse("榊");
        for (int c = 0; c < 200; ++c) world.AddCastle(house);
        KitSrand(3);
        ScreenScript script;
        script.WaitText(k.words).PressKey(kReturnScan);
        RunUnderScript(script, [&k] { ApplyRegionalDisaster(k.type); });
    }
}

// The player rules the castle of a band of local samurai, who send their
// gift with their spokesman's words.
TEST(TributeNotice, TheSpokesmanSpeaksAndTheGiftIsNamedWithItsAmount) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    TestWorld world;
    settings.soundEffectsOff = 1;
    const int house = world.AddHouse("榊");
    const int castle = world.AddCastle(house);
    world.SetPlayer(world.AddPerson(house, castle, statusDaimyo));
    localPowers[1].kind = powerLocalSamurai;
    localPowers[1].scale = 2;
    localPowers[1].location = castle;
    std::strcpy(powerNames[1], "葛衆");
    powerRelations[house][1].friendship = 200;
    castles[castle].provisions = castles[castle].horses = 0;
    // A draw of 0 makes the band pay.
    uint32_t seed = 1;
    for (;; ++seed) {
        KitSrand(seed);
        if (KitRand() % 1000 == 0) break;
    }
    KitSrand(seed);
    std::string shown;
    ScreenScript script;
    // The spokesman's line is drawn a character at a time.
    script.WaitText("貢").PressKey(kReturnScan);
    script.WaitTextContaining("献上しました。").Do([&shown] { shown = testing_support::DescribeShownTexts(); });
    script.PressKey(kReturnScan);
    RunUnderScript(script, [] { OfferLocalPowerTribute(1); });

    const bool rice = castles[castle].provisions > 0;
    const int amount = rice ? castles[castle].provisions : castles[castle].horses;
    ASSERT_GT(amount, 0);
    const std::string expected = std::string("葛衆は") + (rice ? "兵糧を" : "軍馬を") + std::to_string(amount) +
                                 "献上しました。";
    EXPECT_NE(shown.find(testing_support::ToUtf8(expected)), std::string::npos) << shown;
}

}  // namespace
