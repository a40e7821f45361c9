// Whole fights between persons on the headless backend, the computer
// commanding every fighter: what a fight leaves behind (records, pool,
// pictures, music), the hired fighter's place, HP kept over two bouts,
// injuries, and the spoils.
#include "combat/personal_combat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "combat/engagement.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/storehouse.h"

namespace personal_combat_flow_test {

using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::LastFrame;
using testing_support::Shown;
using testing_support::TestWorld;
using testing_support::TextAt;
using testing_support::U;

// Reports whether every byte of the block is zero; a block of size 0 counts as all zero, since the
// loop never runs.
bool AllZero(const void* data, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

// What the first frame of a fight shows of the party's places; from then on
// the computer commands the whole party.
struct FirstFrame {
    // Set on the first frame only, so the snapshot below keeps what the fight itself set up and
    // later frames cannot overwrite it.
    bool seen = false;
    // Indexed by place: entries 1 to 4 are the party's places and entry 0 stays unused.
    int person[5] = {};
    int playerCommanded[5] = {};
    // HP of places 1 to 10, both sides, as they stood on the first frame.
    int hp[11] = {};
};

// Frame hook installed by the fixture. It snapshots the party once, then on every frame hands
// places 1 to 3 to the computer so the fight runs to its end with no input.
void WatchFight(void* user) {
    FirstFrame& f = *static_cast<FirstFrame*>(user);
    if (!f.seen) {
        f.seen = true;
        for (int k = 1; k <= 4; ++k) {
            f.person[k] = combatants[k].person;
            f.playerCommanded[k] = combatants[k].playerCommanded;
        }
        for (int k = 1; k <= 10; ++k) f.hp[k] = combatants[k].hp;
    }
    // Runs after the snapshot, so the first frame still records the command flags the fight gave.
    // Place 4 is never touched here.
    for (int k = 1; k <= 3; ++k) combatants[k].playerCommanded = 0;
}

class PersonalCombatFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Links the sample world's data folders.
        game_.LinkSampleWorld({"gdata", "mdata", "music", "se"});
        // Pixels are not drawn in these fights; the scene test turns rasterizing on for itself.
        HeadlessSetRasterizing(0);
        world_ = TestWorld();
        // The three definition tables start empty, so only what a test writes into them exists.
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        std::memset(itemDefs, 0, sizeof itemDefs);
        ClearEngagementRecords();
        ClearSceneObjects();
        house_ = world_.AddHouse("鷺沼");
        castle_ = world_.AddCastle(house_);
        // Fixed seed: the unscripted fights play out the same way on every run.
        KitSrand(11);
        // The hook writes into first_. TearDown removes it so no later test calls into a fixture
        // that is gone.
        HeadlessSetFrameHook(WatchFight, &first_);
    }
    void TearDown() override { HeadlessSetFrameHook(nullptr, nullptr); }

    // Adds a retainer of the fixture's house and castle with equal current and base values.
    // Current stamina starts full and gold at 0, so the fighter yields no gold unless the test
    // sets some.
    int Fighter(int martialArts, int stamina) {
        const int p = world_.AddPerson(house_, castle_, statusRetainer);
        persons[p].martialArts = persons[p].baseMartialArts = martialArts;
        persons[p].stamina = persons[p].baseStamina = stamina;
        persons[p].currentStamina = stamina;
        persons[p].gold = 0;
        return p;
    }
    int Fight() {
        // Clears the snapshot so seen proves this fight produced a frame.
        first_ = FirstFrame{};
        // Starts from the strategy map so ExpectRecordsClear can see that the fight set the scene
        // kind.
        uiState.sceneKind = kSceneStrategyMap;
        return RunPersonalCombat();
    }
    // After a fight the context, the first 20 combatant records and every scene object must read
    // zero, and the scene kind must be personal combat.
    void ExpectRecordsClear() {
        EXPECT_TRUE(AllZero(&engagementContext, sizeof engagementContext));
        EXPECT_TRUE(AllZero(combatants, sizeof(EngagementCombatant) * 20));
        // ASSERT stops at the first leftover record and names its index.
        for (int i = 0; i < kSceneObjectSlots; ++i) ASSERT_EQ(sceneObjects[i].kind, 0) << "record " << i;
        EXPECT_EQ(uiState.sceneKind, kScenePersonalCombat);
    }

    HeadlessGame game_;
    TestWorld world_;
    FirstFrame first_;
    int house_ = 0, castle_ = 0;
};

TEST_F(PersonalCombatFlowTest, AWholeFightLeavesNothingBehindAndGivesTheMusicBack) {
    // Music is switched on and a track and frequency are set before the fight, so the values read
    // here can be compared once it ends.
    settings.musicOff = 0;
    PlayMusic(3, 0);
    SetMusicFrequency(44100, 0);
    const int track = settings.musicTrack, frequency = settings.musicFrequency;
    // The live picture count before the fight; the fight must release every picture it loads.
    const int pictures = HeadlessLivePictureCount();
    const int client = Fighter(200, 400);
    const int bandit = Fighter(0, 30);
    // The client sits in party place 4 and the bandit in place 6, the first opposing place.
    combatants[4].person = client;
    combatants[6].person = bandit;
    engagementContext.background = 1;
    engagementContext.noConsequences = 1;
    persons[client].currentStamina = 5;  // reset to full: HP are not kept
    // 200 martial arts and 400 stamina against 0 and 30: the client wins.
    EXPECT_EQ(Fight(), personalCombatWon);
    ExpectRecordsClear();
    EXPECT_TRUE(first_.seen);
    // The fight seats the client at his full 400, not at the 5 written just above.
    EXPECT_EQ(first_.hp[4], 400);
    // Without keepHp the fight writes full stamina back.
    EXPECT_EQ(persons[client].currentStamina, 400);
    // noConsequences: the loser takes no injury.
    EXPECT_EQ(persons[bandit].injury, injuryNone);
    EXPECT_EQ(settings.musicTrack, track);
    EXPECT_EQ(settings.musicFrequency, frequency);
    EXPECT_EQ(HeadlessLivePictureCount(), pictures);
}

TEST_F(PersonalCombatFlowTest, TheHiredFighterTakesTheFirstFreePlaceAndTheComputerRunsHim) {
    struct Case {
        const char* name;
        std::vector<int> party;
        int noHelper, place;
        // Defaults to specialWanderer; only the last case sets another value.
        int hired = specialWanderer;
    };
    // Each case gives the filled party places, noHelper, and the place the hired fighter must take
    // (0 for none).
    const Case cases[] = {
        {"slots 1-3 filled: slot 4", {1, 2, 3}, 0, 4},
        {"slot 2 empty: slot 2", {1, 3}, 0, 2},
        {"no helper wanted", {1, 2, 3}, 1, 0},
        {"no room", {1, 2, 3, 4}, 0, 0},
        {"a word of no tavern hand hires nobody", {1, 2, 3}, 0, 0, specialBandit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameHeader.hiredHelper = c.hired;
        // The cases share one test. Each relies on the previous fight having cleared the records,
        // which ExpectRecordsClear checks.
        for (int k : c.party) combatants[k].person = Fighter(50, 999);
        // The fastest: he acts first, before any window of the party opens.
        combatants[6].person = Fighter(100, 10);
        engagementContext.noConsequences = 1;
        engagementContext.noHelper = c.noHelper;
        // Only a finished fight is required here; which side wins does not matter.
        EXPECT_GT(Fight(), 0);
        ExpectRecordsClear();
        ASSERT_TRUE(first_.seen);
        for (int k = 1; k <= 4; ++k) {
            const bool filled = std::find(c.party.begin(), c.party.end(), k) != c.party.end();
            // The hired place holds a person numbered 1980 or above, is not player-commanded, and
            // after the fight that person's birthYear reads 0.
            if (k == c.place) {
                ASSERT_GE(first_.person[k], 1980);
                EXPECT_EQ(first_.playerCommanded[k], 0);
                EXPECT_EQ(persons[first_.person[k]].birthYear, 0) << "the temporary person is cleared";
            } else if (!filled) {
                EXPECT_EQ(first_.person[k], 0);
            } else {
                // Filled places 1 to 3 start player-commanded and place 4 does not. The hook
                // clears 1 to 3 only after taking its snapshot.
                EXPECT_EQ(first_.playerCommanded[k], k <= 3 ? 1 : 0);
            }
        }
    }
}

TEST_F(PersonalCombatFlowTest, KeptHpCarryOverTwoBoutsAndFullHpReturnWithoutIt) {
    const int guard = Fighter(100, 999);
    // He starts at 321 of his 999, so a write-back of full stamina would show.
    persons[guard].currentStamina = 321;
    int kept[2] = {};
    for (int bout = 0; bout < 2; ++bout) {
        SCOPED_TRACE(bout);
        combatants[4].person = guard;
        // Faster, so he strikes first every round, and 80 a blow.
        combatants[6].person = Fighter(120, 30);
        engagementContext.noConsequences = 1;
        // keepHp: the HP the guard ends each bout with are written back to currentStamina.
        engagementContext.keepHp = 1;
        EXPECT_EQ(Fight(), personalCombatWon);
        kept[bout] = persons[guard].currentStamina;
    }
    // Each bout leaves him at or above 1, since he wins, and lower than before: 321 > kept[0] >
    // kept[1].
    EXPECT_GE(kept[0], 1);
    EXPECT_LT(kept[0], 321);
    EXPECT_GE(kept[1], 1);
    EXPECT_LT(kept[1], kept[0]);
    // A third bout without keepHp gives back the full 999, whatever was kept.
    combatants[4].person = guard;
    combatants[6].person = Fighter(120, 30);
    engagementContext.noConsequences = 1;
    Fight();
    EXPECT_EQ(persons[guard].currentStamina, 999);
}

TEST_F(PersonalCombatFlowTest, EachLostFightWoundsUntilBadlyWounded) {
    const int weak = Fighter(0, 10);
    struct Bout {
        int noConsequences, injury;
    };
    // Pairs of noConsequences and expected injury. The first loss has no consequences; after that
    // the injury climbs 1, 2 and stays at 2.
    const Bout bouts[] = {{1, 0}, {0, 1}, {0, 2}, {0, 2}};
    for (const Bout& b : bouts) {
        combatants[4].person = weak;
        // A fresh strong opponent each bout; the winner is never injured.
        const int strong = Fighter(200, 999);
        combatants[6].person = strong;
        engagementContext.noConsequences = b.noConsequences;
        EXPECT_EQ(Fight(), personalCombatLost);
        EXPECT_EQ(persons[weak].injury, b.injury);
        EXPECT_EQ(persons[strong].injury, injuryNone);
    }
}

TEST_F(PersonalCombatFlowTest, SpoilsGiveTheOpponentsGoldAndTheFirstRealDropItem) {
    const int winner = Fighter(100, 100);
    // The spoils go to the acting person.
    uiState.actingPerson = winner;
    persons[winner].gold = 1000;
    // c keeps the 0 gold Fighter gives, so the opponents hold 100 + 50 + 0 = 150.
    const int a = Fighter(10, 10), b = Fighter(10, 10), c = Fighter(10, 10);
    combatants[6].person = a;
    combatants[7].person = b;
    combatants[8].person = c;
    persons[a].gold = 100;
    persons[b].gold = 50;
    personItems[a].dropItem = 31;  // no grade: not a real item
    personItems[b].dropItem = 32;
    // Item 33 is also a graded armour, but only the first real drop is granted.
    personItems[c].dropItem = 33;
    itemDefs[31].kind = itemWeapon;
    for (int item : {32, 33}) {
        itemDefs[item].kind = itemArmour;
        itemDefs[item].grade = 3;
    }
    // The name the awaited item text shows.
    CopyText(itemNames[32], "鉄胴");
    storehouse[32] = storehouse[33] = 0;
    // A draw of 20 gives 110 % of 150, so 165, and the winner goes from 1000 to 1165.
    const int draws[] = {20};  // 110 %
    // The scripted draw feeds the spoils roll; it is removed after so no later draw takes it.
    KitScriptRand(draws, 1);
    ScreenScript script;
    // The two texts must appear in this order: gold first, then the item.
    script.WaitText("金165を入手しました。").WaitText("鉄胴を入手しました。");
    RunUnderScript(script, [] { GrantPersonalCombatSpoils(); });
    KitScriptRand(nullptr, 0);
    EXPECT_TRUE(script.Finished()) << script.Failure();
    EXPECT_EQ(persons[winner].gold, 1165);
    // The opponents keep their gold; it is added for the winner, not moved.
    EXPECT_EQ(persons[a].gold, 100);
    EXPECT_EQ(storehouse[32], 1);
    EXPECT_EQ(storehouse[33], 0);
    // A fight without consequences gives nothing.
    engagementContext.noConsequences = 1;
    GrantPersonalCombatSpoils();
    EXPECT_EQ(persons[winner].gold, 1165);
    EXPECT_EQ(storehouse[32], 1);
}

// The status windows: the party on the right, the opponents on the left, a
// row per filled place, a fallen fighter kept with 0 HP; the veils of an art
// cover the fight window only.
TEST_F(PersonalCombatFlowTest, TheSceneShowsBothSidesAndVeilsTheFightWindow) {
    // Pixels are needed for the veil checks below.
    HeadlessSetRasterizing(1);
    const int hero = Fighter(77, 300);
    const int foe = Fighter(55, 200);
    combatants[1].person = hero;
    combatants[1].hp = 123;
    combatants[1].spirit = 45;
    combatants[7].person = foe;
    // Place 9 still gets no row, even with HP set.
    combatants[9].person = 2500;  // outside the person table: no row
    combatants[9].hp = 99;
    engagementContext.personalCombat = 1;
    SetDrawTarget(kDrawTargetBackScreen);
    DrawPersonalCombatScene();
    PresentScreen();
    const Shown shown = LastFrame();
    // The party window starts at x 325 and the opponents' at x 65; the three headings sit 130, 170
    // and 210 to the right at y 360.
    for (int x : {325, 65}) {
        EXPECT_EQ(TextAt(shown, x + 130, 360), U("体力"));
        EXPECT_EQ(TextAt(shown, x + 170, 360), U("気力"));
        EXPECT_EQ(TextAt(shown, x + 210, 360), U("武芸"));
    }
    // Rows start at y 380, one each 20 px per place. Name at x + 10; HP and spirit come from the
    // combatant record, martial arts from the person.
    EXPECT_EQ(TextAt(shown, 335, 380), U(fullNames[hero]));
    EXPECT_EQ(TextAt(shown, 455, 380), "123");
    EXPECT_EQ(TextAt(shown, 495, 380), "45");
    EXPECT_EQ(TextAt(shown, 535, 380), "77");
    // Place 2 is empty and shows the placeholder.
    EXPECT_EQ(TextAt(shown, 335, 400), "(nothing)");
    EXPECT_EQ(TextAt(shown, 75, 380), "(nothing)");
    // Place 7 is the second row of the opponents' window; its HP were never set, so it shows 0 and
    // keeps its row.
    EXPECT_EQ(TextAt(shown, 75, 400), U(fullNames[foe]));
    EXPECT_EQ(TextAt(shown, 195, 400), "0");
    // Place 9, four rows down at 440, shows the placeholder because its person is outside the
    // table.
    EXPECT_EQ(TextAt(shown, 75, 440), "(nothing)");
    struct Case {
        int tint;
        uint32_t inside;
    };
    // Tint 7 must leave a pixel inside the fight window white and tint 4 black.
    for (const Case& c : {Case{7, 0xFFFFFFu}, Case{4, 0x000000u}}) {
        SCOPED_TRACE(c.tint);
        engagementContext.sceneTint = c.tint;
        DrawPersonalCombatScene();
        PresentScreen();
        // Only the low 24 colour bits are compared.
        EXPECT_EQ(HeadlessScreenPixel(221, 191) & 0xFFFFFFu, c.inside);
        // A pixel just outside the window's corner is never white, so the veil stops at the
        // window's edge.
        EXPECT_NE(HeadlessScreenPixel(219, 189) & 0xFFFFFFu, 0xFFFFFFu);
        EXPECT_EQ(engagementContext.sceneTint, 0) << "the veil lasts one frame";
    }
}

// Frame hook that asks the headless window to close on the first frame.
void CloseTheWindow(void*) { HeadlessRequestClose(); }

TEST_F(PersonalCombatFlowTest, ClosingTheWindowEndsTheFightWithNothingWrittenBack) {
    const int guard = Fighter(100, 999);
    persons[guard].currentStamina = 321;
    const int foe = Fighter(120, 30);
    combatants[4].person = guard;
    combatants[6].person = foe;
    engagementContext.keepHp = 1;
    // Replaces the fixture's WatchFight hook for this test; TearDown clears it.
    HeadlessSetFrameHook(CloseTheWindow, nullptr);
    // A closed window ends the fight with result 0 and sets quitFlag.
    EXPECT_EQ(RunPersonalCombat(), 0);
    EXPECT_EQ(uiState.quitFlag, 1);
    // keepHp is set, yet the stamina stays at 321: nothing is written back and no injury is given.
    EXPECT_EQ(persons[guard].currentStamina, 321);
    EXPECT_EQ(persons[guard].injury, injuryNone);
    // Once closed, a fight does not even start.
    EXPECT_EQ(RunPersonalCombat(), 0);
    // quitFlag is reset and the records are wiped by hand, since this test never calls
    // ExpectRecordsClear.
    uiState.quitFlag = 0;
    ClearEngagementRecords();
    ClearSceneObjects();
}

}  // namespace personal_combat_flow_test
