// Growth of persons: ability thresholds and rises, learning and placing
// skills, the erase chooser, who is exempt, and a few awards.
#include "world/growth.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/wiring.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/battle_unit.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::DescribeShownTexts;
using testing_support::HeadlessGame;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// Seeds the generator so that the next gain is taken at exactly this percent.
void SeedGainPercent(int percent) {
    // The table lists the gain percents that AddAbilityExperience and AddSkillExperience choose
    // from, in draw order. A draw is mapped to an index by % 600 / 100, so only draws 0 to 599
    // within each 600 count. For example, a draw of 1250 gives 1250 % 600 = 50, then 50 / 100 = 0,
    // which picks 70 percent.
    static const int kPercents[6] = {70, 120, 100, 50, 90, 130};
    for (uint32_t seed = 1;; ++seed) {
        KitSrand(seed);
        if (kPercents[KitRand() % 600 / 100] == percent) {
            // Seeding again with the seed that matched rewinds the generator, so the first KitRand
            // inside the code under test repeats the draw just checked.
            KitSrand(seed);
            return;
        }
    }
}

// Each test starts from cleared skill tables and war state. It has a player house with a daimyo
// lord and a retainer, plus a daimyo of a second house. The lord is both the player and the acting
// person, which decides whose growth is shown on screen.
class GrowthTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These are globals shared by every test. Clearing them stops a skill defined in one test
        // from being seen in the next.
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(skillNames, 0, sizeof skillNames);
        std::memset(&warState, 0, sizeof warState);
        std::strcpy(skillNames[0], "なし");
        house_ = world_.AddHouse();
        castle_ = world_.AddCastle(house_);
        lord_ = world_.AddPerson(house_, castle_, statusDaimyo);
        man_ = world_.AddPerson(house_, castle_, statusRetainer, {.superior = lord_, .leadership = 80});
        // Another house's man: never concerns the player.
        const int other = world_.AddHouse();
        stranger_ = world_.AddPerson(other, world_.AddCastle(other), statusDaimyo);
        world_.SetPlayer(lord_);
        uiState.actingPerson = lord_;
    }
    void TearDown() override {
        // This drops any frame hook a scripted run left installed, so later headless frames run
        // without it.
        HeadlessSetFrameHook(nullptr, nullptr);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(skillNames, 0, sizeof skillNames);
    }
    // Only category, difficulty and name are set. Every other field keeps the zero that SetUp gave
    // it.
    void DefineSkill(int id, int category, int difficulty, const char* name) {
        skillDefs[id].category = category;
        skillDefs[id].difficulty = difficulty;
        std::strcpy(skillNames[id], name);
    }
    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, castle_ = 0, lord_ = 0, man_ = 0, stranger_ = 0;
};

// The two allRounder leadership rows show that the threshold moves by 2 for each base point: a 60
// difference over a base difference of 80 - 50 = 30.
TEST_F(GrowthTest, ThresholdsFollowArchetypeAndBase) {
    struct Case {
        int archetype, ability, base, threshold;
    } cases[] = {
        {Archetype::allRounder, abilityLeadership, 80, 195},     // 135 + 160 - 100
        {Archetype::allRounder, abilityLeadership, 50, 135},
        {Archetype::commander, abilityStamina, 240, 150},        // not listed: 150
        {Archetype::warrior, abilityStamina, 300, 185},          // 125 + 60
        {Archetype::administrator, abilityPolitics, 50, 90},
        {Archetype::strategist, abilityIntellect, 100, 190},
        {Archetype::admiral, abilityNavy, 7, 90},                // aptitude 7: no adjustment
        {Archetype::general, abilityInfantry, 14, 195},          // 125 + 70
        {Archetype::fighter, abilityMartialArts, 60, 120},
        {Archetype::agent, abilityValor, 50, 150},
        {99, abilityValor, 50, 150},                  // no such archetype: the default
    };
    for (const Case& c : cases) {
        Person& p = persons[stranger_];
        p.archetype = c.archetype;
        // Every base and every aptitude is set to c.base. Whichever ability a case asks about, its
        // base is therefore the case's value.
        p.baseLeadership = p.baseValor = p.baseIntellect = p.basePolitics = c.base;
        p.baseMartialArts = p.baseStamina = c.base;
        for (int& a : p.baseAptitude) a = c.base;
        EXPECT_EQ(AbilityRiseThreshold(stranger_, c.ability), c.threshold)
            << "archetype " << c.archetype << " ability " << c.ability;
    }
}

// Each AddAbilityExperience call takes one draw, so the percent is pinned to 100 before every call
// to keep the gains exact.
TEST_F(GrowthTest, ExperienceRisesTheBaseAtTheThresholdAndIsSpentAtTheCap) {
    Person& p = persons[stranger_];
    p.archetype = Archetype::allRounder;
    p.baseLeadership = 80;
    p.abilityExp[abilityLeadership] = 150;
    SeedGainPercent(100);
    // At base 80 the threshold is 195, so 150 + 44 = 194 stays below it.
    AddAbilityExperience(stranger_, abilityLeadership, 44);  // 194: one short
    EXPECT_EQ(p.abilityExp[abilityLeadership], 194);
    EXPECT_EQ(p.baseLeadership, 80);
    SeedGainPercent(100);
    // The counter reaches 195. The rise resets the counter to 0 and recomputes the effective
    // leadership.
    AddAbilityExperience(stranger_, abilityLeadership, 1);
    EXPECT_EQ(p.abilityExp[abilityLeadership], 0);
    EXPECT_EQ(p.baseLeadership, 81);
    EXPECT_EQ(p.leadership, 81) << "effective values recomputed";

    // At the cap the full counter is spent without a rise.
    p.baseLeadership = 150;
    // The counter is already far above the threshold, yet base 150 cannot rise. The counter is
    // still cleared to 0.
    p.abilityExp[abilityLeadership] = 330;
    SeedGainPercent(100);
    AddAbilityExperience(stranger_, abilityLeadership, 5);
    EXPECT_EQ(p.abilityExp[abilityLeadership], 0);
    EXPECT_EQ(p.baseLeadership, 150);

    // Stamina goes five at a time and may pass its cap once.
    p.baseStamina = 398;
    SeedGainPercent(100);
    // A gain of 500 at 100 percent is enough to pass the threshold. The first call lifts 398 by
    // five to 403. The second finds the base past the cap and adds nothing.
    AddAbilityExperience(stranger_, abilityStamina, 500);
    EXPECT_EQ(p.baseStamina, 403);
    SeedGainPercent(100);
    AddAbilityExperience(stranger_, abilityStamina, 500);
    EXPECT_EQ(p.baseStamina, 403);
}

TEST_F(GrowthTest, GainIsScaledByTheRandomPercent) {
    for (int percent : {70, 120, 100, 50, 90, 130}) {
        persons[stranger_].abilityExp[abilityValor] = 0;
        SeedGainPercent(percent);
        AddAbilityExperience(stranger_, abilityValor, 10);
        // The gain is amount times percent over 100 in integers. For example, 10 at 70 percent
        // gives 7, and 10 at 130 percent gives 13, which equals percent / 10 for an amount of 10.
        EXPECT_EQ(persons[stranger_].abilityExp[abilityValor], percent / 10);
    }
}

TEST_F(GrowthTest, NamelessTemporaryAndPlaceholderPersonsNeverGrow) {
    DefineSkill(5, categorySpecialSkill, 0, "剛力");
    // The exempt ids are the nameless person, 1990 up to the last temporary slot, and the
    // placeholder. A huge amount on each still leaves the counter, the base, the skill progress
    // and the first skill slot untouched.
    for (int person : {kNamelessPerson, 1990, 1995, kLastTemporaryPerson, kPlaceholderPerson}) {
        persons[person].baseValor = 50;
        AddAbilityExperience(person, abilityValor, 10000);
        AddSkillExperience(person, 5, 10000);
        EXPECT_EQ(persons[person].abilityExp[abilityValor], 0) << person;
        EXPECT_EQ(persons[person].baseValor, 50) << person;
        EXPECT_EQ(skillProgress[person][5], 0) << person;
        EXPECT_EQ(personSkills[person].skill[0], 0) << person;
    }
}

TEST_F(GrowthTest, TemporaryPersonsBelow1990GrowLikeAnyone) {
    // Uprising leaders and other foes made in the first temporary slots fight
    // whole battles; what they learn stays with them when they are kept on.
    DefineSkill(5, categorySpecialSkill, 0, "剛力");
    // These ids sit just below 1990 and must take the full gain, in contrast to the exempt range
    // in the test above.
    for (int person : {kFirstTemporaryPerson, 1985, 1989}) {
        persons[person].baseValor = 50;
        SeedGainPercent(100);
        AddAbilityExperience(person, abilityValor, 10);
        EXPECT_EQ(persons[person].abilityExp[abilityValor], 10) << person;
        SeedGainPercent(100);
        AddSkillExperience(person, 5, 10);
        EXPECT_EQ(skillProgress[person][5], 10) << person;
    }
}

TEST_F(GrowthTest, LearnedSkillsGoIntoTheFirstFreeSlotOfTheirCategory) {
    // Slot 0 of the special skills is already filled, so a learned skill 5 must land in slot 1.
    DefineSkill(5, categorySpecialSkill, 2, "剛力");   // 240 to learn
    DefineSkill(6, categoryTactic, 0, "鶴翼");
    DefineSkill(7, categorySecondTactic, 0, "車懸");
    DefineSkill(8, categorySecretArt, 0, "秘剣");
    DefineSkill(9, categoryUnlearnable, 0, "天命");
    DefineSkill(10, categorySpecialSkill, 99, "神通");
    PersonSkills& s = personSkills[stranger_];
    s.skill[0] = 1;
    s.tactic[0] = 2;
    skillProgress[stranger_][5] = 230;
    SeedGainPercent(100);
    AddSkillExperience(stranger_, 5, 9);
    // 230 + 9 = 239, one short of 240, so nothing is learned yet.
    EXPECT_EQ(skillProgress[stranger_][5], 239);
    EXPECT_EQ(s.skill[1], 0);
    SeedGainPercent(100);
    AddSkillExperience(stranger_, 5, 1);
    // Reaching 240 learns the skill. The progress is reset and the skill goes to the first free
    // special skill slot.
    EXPECT_EQ(skillProgress[stranger_][5], 0);
    EXPECT_EQ(s.skill[1], 5);

    // tactic[0] is taken, so 6 goes to index 1. The second-tactic skill 7 shares the tactic slots
    // and takes index 2. A secret art has its own list. The empty skill[2] and tactic[3] show that
    // neither the unlearnable skill 9 nor the difficulty-99 skill 10 was placed.
    PlaceLearnedSkill(stranger_, 6);
    PlaceLearnedSkill(stranger_, 7);
    PlaceLearnedSkill(stranger_, 8);
    PlaceLearnedSkill(stranger_, 9);
    PlaceLearnedSkill(stranger_, 10);
    EXPECT_EQ(s.tactic[1], 6);
    EXPECT_EQ(s.tactic[2], 7);
    EXPECT_EQ(s.secretArt[0], 8);
    EXPECT_EQ(s.skill[2], 0);
    EXPECT_EQ(s.tactic[3], 0);

    // Difficulty 99 gathers no progress at all.
    AddSkillExperience(stranger_, 10, 1000);
    EXPECT_EQ(skillProgress[stranger_][10], 0);
}

TEST_F(GrowthTest, ASkillAlreadyHeldIsNotPlacedTwice) {
    DefineSkill(5, categorySpecialSkill, 0, "剛力");
    PersonSkills& s = personSkills[stranger_];
    s.skill[0] = 5;
    // Placing a skill the person already holds must leave the next slot empty. Progress on it is
    // not kept either.
    PlaceLearnedSkill(stranger_, 5);
    EXPECT_EQ(s.skill[1], 0);
    AddSkillExperience(stranger_, 5, 1000);
    EXPECT_EQ(skillProgress[stranger_][5], 0);
    EXPECT_EQ(s.skill[1], 0);
}

TEST_F(GrowthTest, ProgressOnASkillHeldStillTakesItsRandomDraw) {
    DefineSkill(5, categorySpecialSkill, 0, "剛力");
    personSkills[stranger_].skill[0] = 5;
    // This records the second value of seed 77. If the award takes exactly one draw, the next
    // KitRand after it must equal that value.
    KitSrand(77);
    KitRand();
    const int afterOneDraw = KitRand();
    KitSrand(77);
    AddSkillExperience(stranger_, 5, 10);
    EXPECT_EQ(KitRand(), afterOneDraw);
    EXPECT_EQ(skillProgress[stranger_][5], 0);
}

TEST_F(GrowthTest, AFullCategoryLosesTheSkillSilentlyForAComputerPerson) {
    DefineSkill(8, categorySecretArt, 0, "秘剣");
    PersonSkills& s = personSkills[stranger_];
    s.secretArt[0] = 1;
    s.secretArt[1] = 2;
    s.secretArt[2] = 3;
    // A computer person with all three secret art slots full draws no frame. The new skill is
    // simply dropped and the slots keep their skills.
    const int frames = HeadlessFrameCount();
    PlaceLearnedSkill(stranger_, 8);
    EXPECT_EQ(HeadlessFrameCount(), frames) << "nothing is shown";
    EXPECT_EQ(s.secretArt[0], 1);
    EXPECT_EQ(s.secretArt[2], 3);
    EXPECT_EQ(s.secretArt[3], 0) << "learning fills slots 11 to 13 only";
}

// The lord is the player and fills five tactic slots with skills 11 to 15. Learning tactic 6
// therefore finds the category full and asks whether to erase one.
class GrowthEraseTest : public GrowthTest {
protected:
    void SetUp() override {
        GrowthTest::SetUp();
        DefineSkill(6, categoryTactic, 0, "鶴翼");
        PersonSkills& s = personSkills[lord_];
        for (int i = 0; i < 5; ++i) s.tactic[i] = 11 + i;
    }
    // The erase list the program installs comes back for the next test.
    void TearDown() override {
        // The chooser tests install a fake erase list. Reinstalling the game wiring puts the
        // program's own list back.
        InstallGameWiring();
        GrowthTest::TearDown();
    }
    // Through the full-category message and the question, answered yes.
    void AnswerYes(ScreenScript& script) {
        // The message is dismissed with a click at the screen centre. Two frames pass so the
        // question is drawn before "はい" is clicked.
        script.WaitText("これ以上この種類の特技を習得できません。").ClickAt(320, 240).Frames(2);
        script.Click("はい");
    }

    // The chooser is a plain function with no context, so it reports its call through these
    // statics.
    static int askedPerson, askedSkill, chosenSlot;
    static int Chooser(int person, int skill) {
        askedPerson = person;
        askedSkill = skill;
        return chosenSlot;
    }
};
int GrowthEraseTest::askedPerson = 0;
int GrowthEraseTest::askedSkill = 0;
int GrowthEraseTest::chosenSlot = 0;

TEST_F(GrowthEraseTest, TheChosenSlotTakesTheSkillAndASlotOutsideTheCategoryNothing) {
    struct Case {
        int chosen;
        int placedAt;  // tactic index that takes skill 6, -1 none
    } cases[] = {{8, 2}, {6, 0}, {10, 4}, {-1, -1}, {5, -1}, {11, -1}};
    SetSkillEraseChooser(Chooser);
    for (const Case& c : cases) {
        // A previous case has replaced one tactic, so the five slots are refilled before each run.
        for (int i = 0; i < 5; ++i) personSkills[lord_].tactic[i] = 11 + i;
        chosenSlot = c.chosen;
        // Zeroing these makes a chooser that was never called fail the person and skill checks.
        askedPerson = askedSkill = 0;
        ScreenScript script;
        AnswerYes(script);
        RunUnderScript(script, [&] { PlaceLearnedSkill(lord_, 6); });
        EXPECT_EQ(askedPerson, lord_) << c.chosen;
        EXPECT_EQ(askedSkill, 6) << c.chosen;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(personSkills[lord_].tactic[i], i == c.placedAt ? 6 : 11 + i) << c.chosen << " " << i;
        }
    }
}

TEST_F(GrowthEraseTest, WithoutAnEraseListNothingIsErased) {
    // With no chooser installed, even a "yes" answer leaves every tactic in place.
    SetSkillEraseChooser(nullptr);
    ScreenScript script;
    AnswerYes(script);
    RunUnderScript(script, [&] { PlaceLearnedSkill(lord_, 6); });
    for (int i = 0; i < 5; ++i) EXPECT_EQ(personSkills[lord_].tactic[i], 11 + i) << i;
}

TEST_F(GrowthTest, ARiseOfThePlayersManIsAnnounced) {
    // Mark-up is read two bytes at a time: a name of whole characters.
    const int man = world_.AddPerson(house_, castle_, statusRetainer,
                                     {.superior = lord_, .leadership = 80, .familyName = "木暮",
                                      .givenName = "与吉"});
    Person& p = persons[man];
    p.archetype = Archetype::allRounder;
    // One point short of the threshold for base 80, so the single point added below causes a rise.
    p.abilityExp[abilityLeadership] = 194;
    ScreenScript script;
    // The script waits for a character of the announcement, then checks the drawn characters and
    // layout before the click closes it.
    script.WaitText("昇").Do([] {
        for (const char* unit : {"木", "吉", "の", "軍", "采", "が", "上"}) {
            EXPECT_NE(HeadlessFindText(unit), nullptr) << unit;
        }
        const DrawnText* first = HeadlessFindText("木");
        const DrawnText* word = HeadlessFindText("軍");
        ASSERT_TRUE(first != nullptr && word != nullptr);
        EXPECT_EQ(word->x, first->x) << "the ability word starts the second line";
        EXPECT_GT(word->y, first->y);
    });
    script.ClickAt(320, 240);
    SeedGainPercent(100);
    // The announcement blocks until clicked, so the award must run under the script.
    RunUnderScript(script, [&] { AddAbilityExperience(man, abilityLeadership, 1); });
    EXPECT_EQ(p.baseLeadership, 81);
}

TEST_F(GrowthTest, WhoseGrowthConcernsThePlayer) {
    // The servant belongs to house 0, is masterless, and serves the lord.
    const int servant = world_.AddPerson(0, castle_, statusMasterless, {.superior = lord_});
    struct Case {
        // The cases show the rules. The lord counts with no one acting, but not while a battle
        // runs in the background. The lord's retainer and servant count while the lord acts. When
        // the stranger acts, only the retainer counts, and only with a battle castle set. The
        // stranger never counts.
        int person, acting, battleCastle, background, concerned;
    } cases[] = {
        {lord_, 0, 0, 0, 1},
        {lord_, lord_, 0, 1, 0},          // a battle run unseen shows nothing
        {man_, lord_, 0, 0, 1},
        {servant, lord_, 0, 0, 1},
        {man_, stranger_, 0, 0, 0},
        {man_, stranger_, 1, 0, 1},
        {servant, stranger_, 1, 0, 0},
        {stranger_, lord_, 1, 0, 0},
    };
    for (const Case& c : cases) {
        uiState.actingPerson = c.acting;
        warState.battleCastle = c.battleCastle;
        warState.background = c.background;
        EXPECT_EQ(IsPlayerConcerned(c.person), c.concerned) << c.person << " " << c.acting;
    }
}

// One award as the engagement gives it, in the order it is given.
struct Gain {
    int person;
    bool skill;  // else an ability
    int which;
    int amount;
};

// Replays the awards' draws from the seed: the experience each should leave.
void ExpectGains(uint32_t seed, const std::vector<Gain>& gains) {
    static const int kPercents[6] = {70, 120, 100, 50, 90, 130};
    std::map<std::pair<int, int>, int> skillWant, abilityWant;
    KitSrand(seed);
    for (const Gain& g : gains) {
        // The gain is truncated, so an amount of 1 at 50 percent adds nothing, and 3 at 70 percent
        // adds 2.
        const int gain = g.amount * kPercents[KitRand() % 600 / 100] / 100;
        (g.skill ? skillWant : abilityWant)[{g.person, g.which}] += gain;
    }
    for (const auto& [key, want] : skillWant) {
        EXPECT_EQ(skillProgress[key.first][key.second], want) << "person " << key.first << " skill " << key.second;
    }
    for (const auto& [key, want] : abilityWant) {
        EXPECT_EQ(persons[key.first].abilityExp[key.second], want) << "person " << key.first << " ability " << key.second;
    }
}

TEST_F(GrowthTest, AnEngagementTeachesEachOfficerByOrderTroopsAndSideTactic) {
    // Combatants and the engagement context are shared globals, so they are cleared before this
    // test sets up its fight.
    std::memset(combatants, 0, sizeof combatants);
    std::memset(&engagementContext, 0, sizeof engagementContext);
    const int foot = man_, mountedGuns = lord_, fallen = stranger_;
    const auto setSlot = [](int unit, int slot, int officer, int troopType) {
        battleUnits[unit].slot[slot].officer = officer;
        battleUnits[unit].slot[slot].troopType = troopType;
    };
    setSlot(1, 0, foot, troopFoot);
    setSlot(1, 1, mountedGuns, troopMountedGuns);
    setSlot(2, 0, fallen, troopNaval);
    combatants[1].unit = 1;
    combatants[1].slot = 0;
    combatants[1].order = orderMelee;
    combatants[2].unit = 1;
    combatants[2].slot = 1;
    combatants[2].order = orderShooting;
    // Out of the fight: only his tactic and his side's special tactic teach him.
    combatants[6].unit = 2;
    combatants[6].slot = 0;
    combatants[6].order = orderTactic;
    combatants[6].out = 1;
    engagementContext.naval = 0;
    engagementContext.sideTacticA = 201;
    engagementContext.sideTacticB = 203;

    const std::vector<Gain> gains = {
        {foot, true, 1, 3}, {foot, false, abilityLeadership, 3}, {foot, false, abilityValor, 5},
        {foot, false, abilityInfantry, 3}, {foot, true, 45, 2}, {foot, true, 31, 2},
        {foot, true, 87, 3}, {foot, true, 168, 2}, {foot, true, 71, 2},
        {mountedGuns, true, 3, 3}, {mountedGuns, false, abilityLeadership, 5}, {mountedGuns, false, abilityValor, 3},
        {mountedGuns, false, abilityCavalry, 3}, {mountedGuns, false, abilityGuns, 3}, {mountedGuns, true, 86, 2},
        {mountedGuns, true, 44, 1}, {mountedGuns, true, 46, 1}, {mountedGuns, true, 31, 2},
        {fallen, true, 183, 2}, {fallen, true, 123, 3}, {fallen, true, 168, 2}, {fallen, true, 71, 2},
    };
    // The same seed is given to ExpectGains, which replays the draws in the order of the gains
    // list.
    KitSrand(99);
    AwardEngagementExperience();
    ExpectGains(99, gains);
    // The fallen officer leads naval troops but is out of the fight, so he gets no navy
    // experience.
    EXPECT_EQ(persons[fallen].abilityExp[abilityNavy], 0);
    EXPECT_EQ(skillProgress[fallen][69], 0);
    EXPECT_EQ(skillProgress[mountedGuns][87], 0) << "the side tactic teaches the unit leader only";
}

TEST_F(GrowthTest, ASkillUseTeachesBothUnitsAndAMapTacticItsLeader) {
    std::memset(combatants, 0, sizeof combatants);
    std::memset(&engagementContext, 0, sizeof engagementContext);
    battleUnits[1].slot[0].officer = man_;
    battleUnits[1].slot[1].officer = lord_;
    battleUnits[2].slot[0].officer = stranger_;
    combatants[1].unit = 1;
    combatants[6].unit = 2;
    KitSrand(5);
    AwardSkillUseExperience();
    ExpectGains(5, {{man_, true, 81, 3}, {man_, true, 30, 2}, {lord_, true, 81, 3}, {lord_, true, 30, 2},
                    {stranger_, true, 103, 2}, {stranger_, true, 104, 2}});
    // Progress is cleared between phases so each ExpectGains sees only the awards of its own
    // phase.
    std::memset(skillProgress, 0, sizeof skillProgress);

    // Only the leader learns from his tactic, and only one who has nothing
    // that gives its effect yet.
    engagementContext.attackerUnit = 1;
    // Unit 1 attacks with skill 65. Only its leader in slot 0 is taught, and the lord in slot 1
    // gains nothing on 71.
    engagementContext.skill = 65;
    KitSrand(6);
    AwardTacticExperience();
    ExpectGains(6, {{man_, true, 20, 4}, {man_, true, 71, 2}});
    EXPECT_EQ(skillProgress[lord_][71], 0);
    std::memset(skillProgress, 0, sizeof skillProgress);

    // TearDown clears skillDefs but not effectDefs, so this entry is saved here and restored by
    // hand. Holding skill 140 gives the leader effect 19, so skill 20 is no longer taught, while
    // 71 still is.
    const EffectDef savedEffect = effectDefs[19];
    effectDefs[19].category = categorySpecialSkill;
    skillDefs[140].effect1 = 19;
    personSkills[man_].skill[0] = 140;
    KitSrand(7);
    AwardTacticExperience();
    effectDefs[19] = savedEffect;
    EXPECT_EQ(skillProgress[man_][20], 0);
    ExpectGains(7, {{man_, true, 71, 2}});
}

// With zero hp the stranger loses. His hit and being-hit experience is halved, 40 to 20 and 20 to
// 10. He still gains martial arts experience but learns no skill. The weaker winner, at 60 against
// 80, learns both skills.
TEST_F(GrowthTest, ADuelLoserGainsHalfAndLearnsNothing) {
    std::memset(combatants, 0, sizeof combatants);
    DefineSkill(11, categorySpecialSkill, 50, "見切");
    DefineSkill(18, categorySpecialSkill, 50, "胆力");
    persons[stranger_].martialArts = 80;
    persons[man_].martialArts = 60;
    combatants[1].person = stranger_;
    combatants[1].hp = 0;
    combatants[1].expFromHits = 40;
    combatants[1].expFromBeingHit = 20;
    combatants[1].partySide = 0;
    combatants[6].person = man_;
    combatants[6].hp = 10;
    combatants[6].partySide = 1;
    uiState.actingPerson = 0;
    SeedGainPercent(100);
    AwardDuelExperience();
    EXPECT_EQ(combatants[1].expFromHits, 20);
    EXPECT_EQ(combatants[1].expFromBeingHit, 10);
    EXPECT_GT(persons[stranger_].abilityExp[abilityMartialArts], 0);
    EXPECT_EQ(skillProgress[stranger_][11], 0);
    EXPECT_EQ(skillProgress[stranger_][18], 0);
    EXPECT_GT(skillProgress[man_][11], 0) << "the winner learns from a stronger opponent";
    EXPECT_GT(skillProgress[man_][18], 0);
}

}  // namespace
