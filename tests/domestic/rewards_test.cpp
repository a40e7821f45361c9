// What a reward is worth to a retainer, the loyalty it wins, which rewards a
// lord may give, and what giving one changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "domestic/rewards.h"
#include "kit/headless.h"
#include "shell/ui_state.h"
#include "tests/domestic/domestic_fixture.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/kinship.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/storehouse.h"
#include "world/vocabulary.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::ItemTableGuard;
using testing_support::TestWorld;
using testing_support::U;

// Item ids whose definitions SetUp writes: grade 2 at price 9000, grade 6 at 2400, and grade 4 at
// 2400.
const int kCheapItem = 180;   // items of these tests
const int kFamousItem = 181;
const int kFineItem = 182;

// Names indexed by kind for failure messages; index 0 is empty because kinds start at 1.
const char* const kKindNames[] = {"", "fief", "promotion", "item", "gold", "commendation", "surname",
                                  "name character"};

// A daimyo rewarding a retainer of his who has served long and well.
class RewardsTest : public ::testing::Test {
protected:
    // With these values every kind is offered, as the refusal tests check before each change. The
    // daimyo is never made the player here, so he acts as a computer lord.
    void SetUp() override {
        itemDefs[kCheapItem] = ItemDef{};
        itemDefs[kCheapItem].grade = 2;
        itemDefs[kCheapItem].price = 9000;
        itemDefs[kFamousItem] = ItemDef{};
        itemDefs[kFamousItem].grade = 6;
        itemDefs[kFamousItem].price = 2400;
        itemDefs[kFineItem] = ItemDef{};
        itemDefs[kFineItem].grade = 4;
        itemDefs[kFineItem].price = 2400;
        house_ = world_.AddHouse();
        home_ = world_.AddCastle(house_);
        daimyo_ = world_.AddPerson(house_, home_, statusDaimyo,
                                   {.familyName = "鷲尾", .givenName = "元春"});
        retainer_ = world_.AddPerson(house_, home_, statusRetainer,
                                     {.superior = daimyo_, .familyName = "柳", .givenName = "弥助太"});
        Person& p = persons[retainer_];
        p.merit = 9000;
        p.achievement = 9000;
        p.fief = 1000;
        p.grade = gradeFootCaptain;
        persons[daimyo_].actionPoints = 100;
        persons[daimyo_].fame = 3000;
        castles[home_].gold = 20000;
        uiState.actingPerson = daimyo_;
        uiState.selectedCastle = home_;
    }

    // Order builds an order for the fixture's retainer; Value prices it without applying it.
    RewardOrder Order(int kind, int amount) const { return RewardOrder{retainer_, kind, amount}; }
    int Value(int kind, int amount) const {
        const RewardOrder order = Order(kind, amount);
        return ComputeRewardValue(&order);
    }
    // GetRewardAvailability fills one flag per kind, with 1 meaning refused. The array starts at 0
    // while kinds start at 1, hence kind - 1.
    int Unavailable(int kind) const {
        int32_t flags[kRewardKinds];
        GetRewardAvailability(retainer_, flags);
        return flags[kind - 1];
    }

    ItemTableGuard items_;
    TestWorld world_;
    int house_ = 0, home_ = 0, daimyo_ = 0, retainer_ = 0;
};

// The rows share one fixture, so each row sets all five inputs before pricing its order: leaning,
// both name penalties, the lord's fame and kinship.
TEST_F(RewardsTest, EachKindIsWorthItsOwnAndTheLeaningsWeighIt) {
    struct Case {
        const char* what;
        int kind, amount, bias, penalty, fame;
        bool kin;
        int value;
    };
    // A fief is worth 3 per unit, so 1000 is 3000. That rises by half to 4500 for a material man
    // or a relative and is halved for a modest one. A promotion is 500, doubled for honour. Items
    // at price 2400 are 200 at grade 4 and 300 at grade 6, while grade 2 is 1 even at price 9000.
    // Gold 1000 is 40, or 60 when material. A commendation is 300, halved for material and doubled
    // for honour.
    const Case cases[] = {
        {"fief 1000, balanced", rewardFief, 1000, rewardBalanced, 0, 3000, false, 3000},
        {"fief 1000, material", rewardFief, 1000, rewardMaterial, 0, 3000, false, 4500},
        {"fief 1000, modest", rewardFief, 1000, rewardModest, 0, 3000, false, 1500},
        {"fief 1000, a relative", rewardFief, 1000, rewardBalanced, 0, 3000, true, 4500},
        {"promotion", rewardPromotion, 2, rewardBalanced, 0, 3000, false, 500},
        {"promotion, honour", rewardPromotion, 2, rewardHonour, 0, 3000, false, 1000},
        {"an item of grade 2", rewardItem, kCheapItem, rewardMaterial, 0, 3000, false, 1},
        {"price 2400, grade 6", rewardItem, kFamousItem, rewardBalanced, 0, 3000, false, 300},
        {"price 2400, grade 4", rewardItem, kFineItem, rewardBalanced, 0, 3000, false, 200},
        {"gold 1000", rewardGold, 1000, rewardBalanced, 0, 3000, false, 40},
        {"gold 1000, material", rewardGold, 1000, rewardMaterial, 0, 3000, false, 60},
        {"commendation", rewardCommendation, 0, rewardBalanced, 0, 3000, false, 300},
        {"commendation, material", rewardCommendation, 0, rewardMaterial, 0, 3000, false, 150},
        {"commendation, honour", rewardCommendation, 0, rewardHonour, 0, 3000, false, 600},
        {"surname, penalty 0", rewardSurname, 0, rewardBalanced, 0, 3000, false, 1600},
        {"surname, penalty 3", rewardSurname, 0, rewardBalanced, 3, 3000, false, 1600},
        {"surname, penalty 9", rewardSurname, 0, rewardBalanced, 9, 3000, false, 640},
        {"surname from a lord of fame 10000", rewardSurname, 0, rewardBalanced, 0, 10000, false, 3000},
        {"surname, honour: the cap comes first", rewardSurname, 0, rewardHonour, 0, 10000, false, 6000},
        {"name character, penalty 9", rewardNameCharacter, 0, rewardBalanced, 9, 3000, false, 640},
        {"no kind", rewardNone, 0, rewardBalanced, 0, 3000, false, 0},
        {"a fief below 0", rewardFief, -500, rewardBalanced, 0, 3000, false, 0},
    };
    for (const Case& c : cases) {
        persons[retainer_].rewardBias = c.bias;
        // A penalty of 3 leaves a surname at 1600, but 9 cuts it to 640, two fifths. A lord of
        // fame 10000 raises it to 3000, and honour then doubles that to 6000, so the cap comes
        // before the leaning.
        persons[daimyo_].surnameRewardPenalty = c.penalty;
        persons[daimyo_].nameCharRewardPenalty = c.penalty;
        persons[daimyo_].fame = c.fame;
        kinship[daimyo_][retainer_] = c.kin ? kinElderBrother : kinNone;
        EXPECT_EQ(Value(c.kind, c.amount), c.value) << c.what;
    }
    // Person 0 and a null order both price at 0.
    const RewardOrder nobody{0, rewardFief, 1000};
    EXPECT_EQ(ComputeRewardValue(&nobody), 0);
    EXPECT_EQ(ComputeRewardValue(nullptr), 0);
}

// At value 3000 the gain is 30 at affinity 60, 22 at 80, 15 at 120 and 7 at 160, yet only 15 at
// 40. A value of 99 still wins 1, 8000 is held at 50 at both 50 and 69, and 0 or a negative value
// wins nothing.
TEST_F(RewardsTest, LoyaltyGainShrinksWithTheFondnessAlreadyFelt) {
    struct Case {
        int value, fondness, gain;
    };
    const Case cases[] = {
        {3000, 60, 30}, {3000, 80, 22}, {3000, 120, 15}, {3000, 160, 7}, {3000, 40, 15},
        {99, 60, 1},    {0, 60, 0},     {8000, 50, 50},  {8000, 69, 50}, {-300, 60, 0},
    };
    for (const Case& c : cases) {
        // Only affinity[daimyo][retainer] varies between rows; the retainer is the only person
        // passed.
        affinity[daimyo_][retainer_] = c.fondness;
        EXPECT_EQ(ScaleLoyaltyGain(retainer_, c.value), c.gain) << c.value << " at " << c.fondness;
    }
}

// A promotion needs merit 300 and a fief of six fifths of the next grade's figure: 840 from foot
// captain, 1200 from elder, and one below either is refused. The two highest grades are refused
// whatever they hold.
TEST_F(RewardsTest, APromotionNeedsMeritAndAFiefForTheNextGrade) {
    struct Case {
        int grade, fief, merit;
        int unavailable;
    };
    const Case cases[] = {
        {gradeFootCaptain, 840, 300, 0},   // 700 x 6 / 5
        {gradeFootCaptain, 839, 300, 1},
        {gradeFootCaptain, 840, 299, 1},
        {gradeElder, 1200, 300, 0},        // 1000 x 6 / 5
        {gradeElder, 1199, 300, 1},
        {gradeSeniorElder, 90000, 9000, 1},
        {gradeHouseHead, 90000, 9000, 1},
    };
    for (const Case& c : cases) {
        persons[retainer_].grade = c.grade;
        persons[retainer_].fief = c.fief;
        persons[retainer_].merit = c.merit;
        EXPECT_EQ(Unavailable(rewardPromotion), c.unavailable) << c.grade << " " << c.fief << " " << c.merit;
    }
}

// Merit 299 refuses both names. Achievement 4999 refuses only the surname, and merit 4999 only the
// name character. Kinship refuses both. A shared family name refuses the surname, and a given name
// starting with the lord's character refuses the character.
TEST_F(RewardsTest, NamesAreRefusedToKinToTheLessProvenAndWhereNothingWouldChange) {
    struct Case {
        const char* what;
        void (*change)(int giver, int person);
        int surname, nameCharacter;
    };
    const Case cases[] = {
        {"a long-serving man", [](int, int) {}, 0, 0},
        {"merit 299", [](int, int p) { persons[p].merit = 299; }, 1, 1},
        {"total merit 4999", [](int, int p) { persons[p].achievement = 4999; }, 1, 0},
        {"merit 4999", [](int, int p) { persons[p].merit = 4999; }, 0, 1},
        {"a relative", [](int g, int p) { kinship[g][p] = kinYoungerBrother; }, 1, 1},
        {"already of the lord's family",
         [](int g, int p) { std::memcpy(familyNames[p], familyNames[g], kNameSize); }, 1, 0},
        {"his name begins with the lord's character",
         [](int g, int p) { std::memcpy(givenNames[p], givenNames[g], 2); }, 0, 1},
    };
    // The names are saved here so each row can restore them with strcpy before its own change.
    const std::string family = familyNames[retainer_];
    const std::string given = givenNames[retainer_];
    for (const Case& c : cases) {
        Person& p = persons[retainer_];
        p.merit = p.achievement = 9000;
        kinship[daimyo_][retainer_] = kinNone;
        std::strcpy(familyNames[retainer_], family.c_str());
        std::strcpy(givenNames[retainer_], given.c_str());
        c.change(daimyo_, retainer_);
        EXPECT_EQ(Unavailable(rewardSurname), c.surname) << c.what;
        EXPECT_EQ(Unavailable(rewardNameCharacter), c.nameCharacter) << c.what;
    }
}

// Every kind from fief to commendation is checked as offered before each change, so a refusal
// afterwards comes from that change alone.
TEST_F(RewardsTest, TheOtherKindsHaveTheirOwnRefusals) {
    struct Case {
        const char* what;
        void (*change)(int giver, int person, int castle);
        int kind;
    };
    const Case cases[] = {
        {"merit 299 for a fief", [](int, int p, int) { persons[p].merit = 299; }, rewardFief},
        {"a fief of 500000", [](int, int p, int) { persons[p].fief = 500000; }, rewardFief},
        {"no free hand", [](int, int p, int) { for (int32_t& h : personItems[p].held) h = kCheapItem; },
         rewardItem},
        {"a daimyo's castle below 100 gold", [](int, int, int c) { castles[c].gold = 99; }, rewardGold},
        {"a lord with 19 action points", [](int g, int, int) { persons[g].actionPoints = 19; },
         rewardCommendation},
        {"merit 299 for a commendation", [](int, int p, int) { persons[p].merit = 299; }, rewardCommendation},
    };
    // Rows may alter merit, fief, gold, items, action points or castle gold, so all are reset. 99
    // castle gold refuses gold, and 19 action points refuse a commendation, which costs 20.
    for (const Case& c : cases) {
        persons[retainer_].merit = 9000;
        persons[retainer_].fief = 1000;
        persons[retainer_].gold = 0;
        personItems[retainer_] = PersonItems{};
        persons[daimyo_].actionPoints = 100;
        castles[home_].gold = 20000;
        for (int kind = rewardFief; kind <= rewardCommendation; ++kind) {
            EXPECT_EQ(Unavailable(kind), 0) << c.what << ": before, " << kKindNames[kind];
        }
        c.change(daimyo_, retainer_, home_);
        EXPECT_EQ(Unavailable(c.kind), 1) << c.what;
    }
    // A fief at the person's limit and a full purse still take a reward: the
    // person clamp keeps what fits.
    persons[retainer_].merit = 9000;
    // Merit is reset because the last row left it at 299.
    persons[retainer_].fief = kPersonFiefCap;
    persons[retainer_].gold = kPersonPurseCap;
    EXPECT_EQ(Unavailable(rewardFief), 0);
    EXPECT_EQ(Unavailable(rewardGold), 0);
    // A castle lord pays from his own purse, whatever his castle holds.
    const int lord = world_.AddPerson(house_, home_, statusCastleLord, {.superior = daimyo_});
    persons[retainer_].superior = lord;
    uiState.actingPerson = lord;
    persons[lord].gold = 99;
    EXPECT_EQ(Unavailable(rewardGold), 1);
    persons[lord].gold = 100;
    EXPECT_EQ(Unavailable(rewardGold), 0);
}

// A fief of 1000 is worth 3000, so merit falls by 3000. Affinity rises both ways by the 30 that
// the loyalty table gives for 3000 at 60, and discontent falls by the same 30.
TEST_F(RewardsTest, AFiefRewardSpendsMeritAndWinsLoyalty) {
    affinity[daimyo_][retainer_] = affinity[retainer_][daimyo_] = 60;
    persons[retainer_].discontent = 100;
    RewardOrder order = Order(rewardFief, 1000);
    ApplyReward(&order);
    const Person& p = persons[retainer_];
    EXPECT_EQ(p.fief, 2000);
    EXPECT_EQ(p.merit, 9000 - 3000);
    EXPECT_EQ(p.discontent, 100 - 30);
    EXPECT_EQ(affinity[daimyo_][retainer_], 90);
    EXPECT_EQ(affinity[retainer_][daimyo_], 90);
    // The applied order keeps its person, but its kind and amount are cleared.
    EXPECT_EQ(order.person, retainer_);
    EXPECT_EQ(order.kind, rewardNone);
    EXPECT_EQ(order.amount, 0);
}

// The fief is 500 under the cap when 1000 is granted: it stops at the cap, yet merit is charged
// for the whole 1000.
TEST_F(RewardsTest, AFiefPastThePersonsLimitIsGivenWholeAndTheClampKeeps100000) {
    persons[retainer_].fief = kPersonFiefCap - 500;
    RewardOrder order = Order(rewardFief, 1000);
    ApplyReward(&order);
    EXPECT_EQ(persons[retainer_].fief, kPersonFiefCap);
    EXPECT_EQ(persons[retainer_].merit, 9000 - 3000) << "the merit pays for the whole grant";
    // A grant is cut only where the fief would pass 500000.
    order = Order(rewardFief, 450000);
    LimitRewardAmount(&order);
    EXPECT_EQ(order.amount, 400000);
}

// The daimyo pays the full 1000 from his castle, and merit falls by its worth of 40, while the
// purse 50 under its cap stops at the cap.
TEST_F(RewardsTest, GoldComesFromTheDaimyosCastleOrTheLordsPurseAndAFullPurseKeepsWhatFits) {
    persons[retainer_].gold = kPersonPurseCap - 50;
    RewardOrder order = Order(rewardGold, 1000);
    ApplyReward(&order);
    EXPECT_EQ(persons[retainer_].gold, kPersonPurseCap);
    EXPECT_EQ(castles[home_].gold, 20000 - 1000);
    EXPECT_EQ(persons[retainer_].merit, 9000 - 40) << "1000 gold is worth 40";

    // A castle lord with 700 gives all he holds and the castle is untouched, so its gold stays at
    // the 19000 the first grant left.
    const int lord = world_.AddPerson(house_, home_, statusCastleLord, {.superior = daimyo_});
    persons[retainer_].superior = lord;
    persons[retainer_].gold = 0;
    persons[lord].gold = 700;
    uiState.actingPerson = lord;
    order = Order(rewardGold, 1000);
    ApplyReward(&order);
    EXPECT_EQ(persons[retainer_].gold, 700);
    EXPECT_EQ(persons[lord].gold, 0);
    EXPECT_EQ(castles[home_].gold, 20000 - 1000);
}

// The daimyo's item comes from his slot 2 and lands in slot 0 of the retainer's empty hands, and
// merit falls by the item's worth of 200.
TEST_F(RewardsTest, AnItemPassesFromTheGiversHandsOrTheStorehouse) {
    // A computer lord gives from his own carried items.
    personItems[daimyo_].held[2] = kFineItem;
    RewardOrder order = Order(rewardItem, kFineItem);
    ApplyReward(&order);
    EXPECT_EQ(personItems[daimyo_].held[2], 0);
    EXPECT_EQ(personItems[retainer_].held[0], kFineItem);
    EXPECT_EQ(persons[retainer_].merit, 9000 - 200);
    // A man with no hand free takes half the price, whatever his purse holds.
    for (int32_t& h : personItems[retainer_].held) h = kCheapItem;
    persons[retainer_].gold = kPersonPurseCap - 100;
    personItems[daimyo_].held[3] = kFineItem;
    // The half price of 1200 meets a purse 100 under its cap and stops there, and merit is charged
    // the full worth again, 400 under 9000 in all.
    EXPECT_TRUE(CanReceiveRewardItem(retainer_, kFineItem));
    order = Order(rewardItem, kFineItem);
    ApplyReward(&order);
    EXPECT_EQ(personItems[daimyo_].held[3], 0);
    EXPECT_EQ(persons[retainer_].gold, kPersonPurseCap);
    EXPECT_EQ(persons[retainer_].merit, 9000 - 400);
    // Hands and merit are put back to their state after the first gift.
    personItems[retainer_] = PersonItems{};
    personItems[retainer_].held[0] = kFineItem;
    persons[retainer_].merit = 9000 - 200;
    // One he does not hold is not given.
    order = Order(rewardItem, kFamousItem);
    ApplyReward(&order);
    EXPECT_EQ(personItems[retainer_].held[1], 0);
    // The daimyo does not hold kFamousItem, so nothing moves and the order keeps its kind, unlike
    // one that was carried out.
    EXPECT_EQ(order.kind, rewardItem);
    EXPECT_EQ(persons[retainer_].merit, 9000 - 200);
}

TEST_F(RewardsTest, ThePlayersStorehouseGivesAndKeepsAtMost99) {
    HeadlessGame game;  // the player takes part: the scene plays
    HeadlessSetRasterizing(0);
    uiState.actingPerson = daimyo_;
    // The player rewards from his storehouse...
    world_.SetPlayer(daimyo_);
    // One of the 3 in the storehouse goes out and lands in the retainer's slot 0.
    storehouse[kFineItem] = 3;
    RewardOrder order = Order(rewardItem, kFineItem);
    ApplyReward(&order);
    EXPECT_EQ(storehouse[kFineItem], 2);
    EXPECT_EQ(personItems[retainer_].held[0], kFineItem);
    // ...and rewarded, keeps in it, unless it holds 99 already: then he carries it.
    world_.SetPlayer(retainer_);
    personItems[retainer_].held[0] = 0;
    personItems[daimyo_].held[0] = kFineItem;
    personItems[daimyo_].held[1] = kFineItem;
    storehouse[kFineItem] = kStorehouseCap - 1;
    order = Order(rewardItem, kFineItem);
    ApplyReward(&order);
    order = Order(rewardItem, kFineItem);
    ApplyReward(&order);
    EXPECT_EQ(storehouse[kFineItem], kStorehouseCap);
    EXPECT_EQ(personItems[retainer_].held[0], kFineItem);
    // With free hands he can receive. Once every hand is full and the storehouse is at its cap he
    // cannot, and kItemIdEnd is refused.
    EXPECT_TRUE(CanReceiveRewardItem(retainer_, kFineItem));
    for (int32_t& h : personItems[retainer_].held) h = kCheapItem;
    EXPECT_FALSE(CanReceiveRewardItem(retainer_, kFineItem));
    EXPECT_FALSE(CanReceiveRewardItem(retainer_, kItemIdEnd));
}

// The steps share one retainer in order, and the name character comes before the surname, so the
// final full name shows both.
TEST_F(RewardsTest, PromotionCommendationAndNames) {
    RewardOrder order = Order(rewardPromotion, gradeSamuraiGeneral);
    ApplyReward(&order);
    EXPECT_EQ(persons[retainer_].grade, gradeSamuraiGeneral);

    order = Order(rewardCommendation, 0);
    ApplyReward(&order);
    // A commendation costs the lord 20 of his 100 action points and gives the retainer 50 fame.
    EXPECT_EQ(persons[daimyo_].actionPoints, 80);
    EXPECT_EQ(persons[retainer_].fame, 50);

    order = Order(rewardNameCharacter, 0);
    ApplyReward(&order);
    // The lord's first character replaces the retainer's first, so 弥助太 becomes 元助太.
    EXPECT_EQ(U(givenNames[retainer_]), U("元助太"));
    EXPECT_EQ(U(fullNames[retainer_]), U("柳元助太"));

    order = Order(rewardSurname, 0);
    ApplyReward(&order);
    EXPECT_EQ(U(fullNames[retainer_]), U("鷲尾元助太"));

    // The highest grade goes no higher.
    persons[retainer_].grade = gradeHouseHead;
    // A promotion past gradeHouseHead leaves the grade where it was.
    order = Order(rewardPromotion, gradeHouseHead + 1);
    ApplyReward(&order);
    EXPECT_EQ(persons[retainer_].grade, gradeHouseHead);
}

// Previews write into the placeholder person only, and each one overwrites the last. Clearing
// fills both names with dashes and leaves the retainer's own given name untouched.
TEST_F(RewardsTest, TheNamePreviewShowsTheNewNameAndIsPutBack) {
    const RewardOrder surname = Order(rewardSurname, 0);
    PreviewRewardName(&surname);
    EXPECT_EQ(U(fullNames[kPlaceholderPerson]), U("鷲尾弥助太"));
    const RewardOrder character = Order(rewardNameCharacter, 0);
    PreviewRewardName(&character);
    EXPECT_EQ(U(fullNames[kPlaceholderPerson]), U("柳元助太"));
    ClearRewardNamePreview();
    EXPECT_EQ(U(familyNames[kPlaceholderPerson]), U("－－－－－－"));
    EXPECT_EQ(U(givenNames[kPlaceholderPerson]), U("－－－－－－"));
    EXPECT_EQ(U(givenNames[retainer_]), U("弥助太"));
}

// Zero or negative amounts, item ids 0 and 999, kind 8 and persons 0 and personLimit are each
// applied, and none may touch merit or fief.
TEST_F(RewardsTest, AnOrderThatCannotBeCarriedOutChangesNothing) {
    const RewardOrder orders[] = {
        {retainer_, rewardFief, 0},     {retainer_, rewardGold, -100}, {retainer_, rewardItem, 0},
        {retainer_, rewardItem, 999},   {retainer_, 8, 100},           {0, rewardFief, 1000},
        {personLimit, rewardFief, 1000},
    };
    // Each row is copied because ApplyReward may clear the order it is given.
    for (RewardOrder order : orders) {
        ApplyReward(&order);
        EXPECT_EQ(persons[retainer_].merit, 9000) << order.kind << " " << order.amount;
        EXPECT_EQ(persons[retainer_].fief, 1000);
    }
}

}  // namespace
