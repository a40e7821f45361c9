/*
 * Carries out rewards that the acting person gives to a retainer. GetRewardAvailability marks
 * which kinds are closed, and LimitRewardAmount trims fief and gold grants. ComputeRewardValue
 * weighs a kind by the retainer's leaning and the giver's kinship. ScaleLoyaltyGain turns that
 * value into affinity, scaled by the affinity already held. PreviewRewardName writes a prospective
 * new name into the placeholder person for the dialogue, and ClearRewardNamePreview resets it.
 * ApplyReward links these in order: it limits, checks, values, plays the scene when the player is
 * involved, renames, then pays the merit and hands over the reward before clearing the order.
 */
#include "domestic/rewards.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/castle.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/storehouse.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {

// A name grant needs a retainer of long and great service.
const int kNameGrantService = 5000;
// A promotion needs a fief of 6/5 of the next grade's troop cap.
const int kPromotionFiefNumerator = 6;
// For example, when the next grade's cap is 2000, the fief must be at least 2000 * 6 / 5 = 2400.
const int kPromotionFiefDenominator = 5;
// GetRewardAvailability offers promotion only below this grade.
const int kFirstUnpromotableGrade = gradeSeniorElder;
// A commendation costs the giver 20 action points and gives the retainer 50 fame.
const int kCommendationPoints = 20;
const int kCommendationFame = 50;

// What each kind is worth before the retainer's leanings.
const int kFiefValueFactor = 3;
const int kPromotionValue = 500;
const int kHonourPromotionValue = 1000;
// Items are worth price / 12, or price / 8 above grade 5. For example, price 2400 at grade 6 is
// worth 300, and at grade 4 it is worth 200. Items below grade 3 are worth 1.
const int kItemPriceDivisor = 12;
const int kFamousItemPriceDivisor = 8;
const int kFamousItemGrade = 5;
const int kTrifleItemGrade = 3;
// For example, 1000 gold is worth 40.
const int kGoldValueDivisor = 25;
const int kCommendationValue = 300;
const int kNameValueBase = 100;
// The name factor is 130 - 10 * penalty, kept between 5 and 100. The value, (fame / 2 + 100) *
// factor / 100, is capped at 3000.
const int kNameFactorBase = 130;
const int kNamePenaltyStep = 10;
const int kLeastNameFactor = 5;
const int kLargestNameFactor = 100;
const int kLargestNameValue = 3000;
// Percent weights of the leanings and of kinship.
const int kMaterialWeight = 150;
const int kMaterialScorn = 50;
const int kHonourWeight = 200;
const int kKinWeight = 150;

// Loyalty: one point per 100 of value, at most 50, weighed by the affinity already felt.
const int kValuePerLoyalty = 100;
const int kLargestLoyaltyGain = 50;
// Discontent falls by one point per 100 of value.
const int kDiscontentDivisor = 100;

// Fill written into the placeholder's names when no preview is shown.
const char kNameDashes[] = "－－－－－－";

bool IsRewardable(int person) { return person > 0 && person < personLimit; }
bool IsRewardItem(int item) { return item > 0 && item < kItemIdEnd; }

// Integer division, so fractions are cut toward zero.
int64_t Weigh(int64_t value, int percent) { return value * percent / 100; }

bool IsKin(int giver, int person) { return kinship[giver][person] != 0; }

// Compares at most kNameSize bytes, stopping at the first terminator.
bool SameFamilyName(int a, int b) { return std::strncmp(familyNames[a], familyNames[b], kNameSize) == 0; }

// The first double-byte character of the two given names.
bool SameFirstCharacter(int a, int b) { return std::memcmp(givenNames[a], givenNames[b], 2) == 0; }

// For example, a penalty of 2 gives factor 110, which is cut to 100, and fame 1000 gives 600. A
// penalty of 5 gives 80, and the value is 600 * 80 / 100 = 480.
int NameGrantValue(int giver, int kind) {
    const Person& g = persons[giver];
    const int penalty = kind == rewardSurname ? g.surnameRewardPenalty : g.nameCharRewardPenalty;
    int factor = kNameFactorBase - kNamePenaltyStep * penalty;
    if (factor < kLeastNameFactor) factor = kLeastNameFactor;
    if (factor > kLargestNameFactor) factor = kLargestNameFactor;
    const int64_t value = Weigh(g.fame / 2 + kNameValueBase, factor);
    return static_cast<int>(value < kLargestNameValue ? value : kLargestNameValue);
}

// The value before the modest leaning and kinship.
int64_t KindValue(const RewardOrder& order, int giver) {
    const int bias = persons[order.person].rewardBias;
    // A negative amount counts as 0.
    const int64_t amount = order.amount > 0 ? order.amount : 0;
    switch (order.kind) {
        case rewardFief: {
            const int64_t v = amount * kFiefValueFactor;
            return bias == rewardMaterial ? Weigh(v, kMaterialWeight) : v;
        }
        case rewardPromotion:
            return bias == rewardHonour ? kHonourPromotionValue : kPromotionValue;
        case rewardItem: {
            // For items, amount holds the item id.
            if (!IsRewardItem(order.amount)) return 0;
            const ItemDef& item = itemDefs[order.amount];
            int64_t v = item.price / (item.grade > kFamousItemGrade ? kFamousItemPriceDivisor : kItemPriceDivisor);
            if (bias == rewardMaterial) v = Weigh(v, kMaterialWeight);
            // Below grade 3 an item is worth 1, whatever the leaning.
            return item.grade < kTrifleItemGrade ? 1 : v;
        }
        case rewardGold: {
            const int64_t v = amount / kGoldValueDivisor;
            return bias == rewardMaterial ? Weigh(v, kMaterialWeight) : v;
        }
        case rewardCommendation:
        case rewardSurname:
        case rewardNameCharacter: {
            // For example, a commendation worth 300 becomes 150 for a material leaning and 600 for
            // an honour leaning.
            int64_t v = order.kind == rewardCommendation ? kCommendationValue : NameGrantValue(giver, order.kind);
            if (bias == rewardMaterial) v = Weigh(v, kMaterialScorn);
            if (bias == rewardHonour) v = Weigh(v, kHonourWeight);
            return v;
        }
        default:
            return 0;
    }
}

// A fief or gold grant needs an amount left over after LimitRewardAmount. A promotion needs a
// grade below the last class limit. An item must be held by the giver and be receivable by the
// retainer. The name kinds and commendation need only a valid giver.
bool CanCarryOut(const RewardOrder& order, int giver) {
    const Person& p = persons[order.person];
    switch (order.kind) {
        case rewardFief:
        case rewardGold:
            return order.amount > 0;
        case rewardPromotion:
            return p.grade >= gradeNone && p.grade < kClassLimitCount - 1;
        case rewardItem:
            return CanGiveRewardItem(order.amount) && CanReceiveRewardItem(order.person, order.amount);
        case rewardCommendation:
        case rewardSurname:
        case rewardNameCharacter:
            return IsValidPersonId(giver);
        default:
            return false;
    }
}

// The player's person gets the item in the storehouse while it is below its cap. Anyone else takes
// a free slot, and with no free slot gets half the price in gold.
void ReceiveItem(int person, int item) {
    Person& p = persons[person];
    if (IsPlayerPerson(person) && storehouse[item] < kStorehouseCap) {
        storehouse[item] += 1;
        return;
    }
    const int slot = FindFreeItemSlot(person);
    if (slot >= 0) {
        personItems[person].held[slot] = item;
    } else {
        p.gold += itemDefs[item].price / 2;
    }
}

// The player's person gives from the storehouse. Anyone else gives up the first slot that holds
// the item.
void GiveUpItem(int giver, int item) {
    if (IsPlayerPerson(giver)) {
        storehouse[item] -= 1;
        return;
    }
    for (int32_t& held : personItems[giver].held) {
        if (held == item) {
            held = 0;
            return;
        }
    }
}

// A daimyo pays from his home castle's gold, the same source that GetRewardPayerGold reads.
void PayGold(int giver, int amount) {
    Person& g = persons[giver];
    if (g.status == statusDaimyo) {
        if (IsCastleOnMap(g.homeCastle)) castles[g.homeCastle].gold -= amount;
    } else {
        g.gold -= amount;
    }
}

}  // namespace

// flags[kind - 1] is 1 when that kind is closed. Every flag starts at 1, so an invalid person or
// giver leaves every kind closed. Most kinds also need merit of at least kRewardMerit.
void GetRewardAvailability(int person, int32_t* flags) {
    if (flags == nullptr) return;
    const int giver = uiState.actingPerson;
    for (int k = 0; k < kRewardKinds; ++k) flags[k] = 1;
    if (!IsRewardable(person) || !IsValidPersonId(giver)) return;
    const Person& p = persons[person];
    const Person& g = persons[giver];
    const bool merited = p.merit >= kRewardMerit;
    const bool kin = IsKin(giver, person);

    flags[rewardFief - 1] = p.fief >= kRewardFiefLimit || !merited;
    bool promotable = merited && p.grade >= gradeNone && p.grade < kFirstUnpromotableGrade;
    if (promotable) {
        // The fief test sits inside the if, so classLimits[p.grade + 1] is read only for grades
        // below kFirstUnpromotableGrade.
        promotable = p.fief >= classLimits[p.grade + 1] * kPromotionFiefNumerator / kPromotionFiefDenominator;
    }
    flags[rewardPromotion - 1] = !promotable;
    flags[rewardItem - 1] = FindFreeItemSlot(person) < 0;
    flags[rewardGold - 1] = GetRewardPayerGold() < kLeastGoldReward;
    flags[rewardCommendation - 1] = !merited || g.actionPoints < kCommendationPoints;
    // A surname needs achievement of at least kNameGrantService, while a name character needs that
    // much merit. Both are refused to kin, and the surname also to anyone already sharing the
    // giver's family name.
    flags[rewardSurname - 1] =
        !merited || p.achievement < kNameGrantService || kin || SameFamilyName(person, giver);
    flags[rewardNameCharacter - 1] =
        !merited || p.merit < kNameGrantService || SameFirstCharacter(person, giver) || kin;
}

// The player's person needs storehouse room or a free slot. Anyone else can always take the item,
// since ReceiveItem turns a full hand into gold.
bool CanReceiveRewardItem(int person, int item) {
    if (!IsRewardable(person) || !IsRewardItem(item)) return false;
    if (IsPlayerPerson(person)) {
        return storehouse[item] < kStorehouseCap || FindFreeItemSlot(person) >= 0;
    }
    // Someone with no hand free takes the item's worth in gold instead; his
    // purse keeps what fits.
    return true;
}

bool CanGiveRewardItem(int item) {
    const int giver = uiState.actingPerson;
    if (!IsValidPersonId(giver) || !IsRewardItem(item)) return false;
    if (IsPlayerPerson(giver)) return storehouse[item] > 0;
    for (int32_t held : personItems[giver].held) {
        if (held == item) return true;
    }
    return false;
}

// A daimyo whose home castle is not on the map has 0 to pay with.
int GetRewardPayerGold() {
    const int giver = uiState.actingPerson;
    if (!IsValidPersonId(giver)) return 0;
    const Person& g = persons[giver];
    if (g.status != statusDaimyo) return g.gold;
    return IsCastleOnMap(g.homeCastle) ? castles[g.homeCastle].gold : 0;
}

// Only fief and gold grants are trimmed. A fief may rise up to kRewardFiefLimit, so a fief already
// at or above it gets 0, and CanCarryOut then refuses the grant. Gold is cut to what the payer
// holds.
void LimitRewardAmount(RewardOrder* order) {
    if (order == nullptr || !IsRewardable(order->person)) return;
    const Person& p = persons[order->person];
    if (order->kind != rewardFief && order->kind != rewardGold) return;
    if (order->amount < 0) order->amount = 0;
    // The grant is given whole; the person clamp then keeps the fief and the
    // purse within their limits.
    if (order->kind == rewardFief) {
        order->amount = std::min(order->amount, p.fief < kRewardFiefLimit ? kRewardFiefLimit - p.fief : 0);
    } else {
        order->amount = std::min(order->amount, GetRewardPayerGold());
    }
}

// For example, 1000 gold given to a material-leaning kinsman is worth 1000 / 25 = 40, then 60 for
// the leaning and 90 for kinship. For a modest-leaning retainer the value is halved before the
// kinship weight.
int ComputeRewardValue(const RewardOrder* order) {
    const int giver = uiState.actingPerson;
    if (order == nullptr || !IsRewardable(order->person) || !IsValidPersonId(giver)) return 0;
    int64_t v = KindValue(*order, giver);
    if (persons[order->person].rewardBias == rewardModest) v /= 2;
    if (IsKin(giver, order->person)) v = Weigh(v, kKinWeight);
    return static_cast<int>(v < INT32_MAX ? v : INT32_MAX);
}

// For example, a value of 3000 gives min(30, 50) = 30. Affinity below 50 halves it, 50 to 69 keeps
// it, 70 to 99 gives three quarters, 100 to 149 halves it, and 150 or more quarters it, so
// affinity 120 gives 15. Any positive value gains at least 1.
int ScaleLoyaltyGain(int person, int value) {
    const int giver = uiState.actingPerson;
    if (value <= 0 || !IsValidPersonId(person) || !IsValidPersonId(giver)) return 0;
    int gain = std::min(value / kValuePerLoyalty, kLargestLoyaltyGain);
    const int fondness = affinity[giver][person];
    if (fondness < 50) {
        gain = gain * 50 / 100;
    } else if (fondness < 70) {
        // as it is
    } else if (fondness < 100) {
        gain = gain * 75 / 100;
    } else if (fondness < 150) {
        gain = gain * 50 / 100;
    } else {
        gain = gain * 25 / 100;
    }
    return gain < 1 ? 1 : gain;
}

// The placeholder person carries the name the retainer would bear, so the dialogue lines can show
// it. Kinds other than the name grants leave the placeholder as it is.
void PreviewRewardName(const RewardOrder* order) {
    const int giver = uiState.actingPerson;
    if (order == nullptr || !IsRewardable(order->person) || !IsValidPersonId(giver)) return;
    const int p = order->person;
    if (order->kind == rewardSurname) {
        std::memcpy(familyNames[kPlaceholderPerson], familyNames[giver], kNameSize);
        std::memcpy(givenNames[kPlaceholderPerson], givenNames[p], kNameSize);
    } else if (order->kind == rewardNameCharacter) {
        std::memcpy(familyNames[kPlaceholderPerson], familyNames[p], kNameSize);
        std::memcpy(givenNames[kPlaceholderPerson], givenNames[p], kNameSize);
        GrantNameCharacter(kPlaceholderPerson, giver);
    } else {
        return;
    }
    ComposePersonFullName(kPlaceholderPerson);
}

void ClearRewardNamePreview() {
    CopyText(familyNames[kPlaceholderPerson], kNameDashes);
    CopyText(givenNames[kPlaceholderPerson], kNameDashes);
    ComposePersonFullName(kPlaceholderPerson);
}

namespace {

const int kTalkBackground = 0;
// The line the giver says for each kind, index kind - 1; the retainer thanks him.
const int kGrantLines[kRewardKinds] = {lineGrantFief,         lineGrantPromotion,    lineGrantItem,
                                       lineGrantGold,         lineGrantCommendation, lineGrantFamilyName,
                                       lineGrantNameCharacter};

// The scene of a reward the player gives or receives: the giver grants it
// and the retainer thanks him.
void PlayRewardScene(const RewardOrder* order) {
    if (order == nullptr || order->kind < rewardFief || order->kind > rewardNameCharacter) return;
    // The lines name the item, the amount or the new name.
    uiState.messageContext[contextItem] = order->amount;
    PreviewRewardName(order);
    PlayTwoPersonDialogue(uiState.actingPerson, order->person, kGrantLines[order->kind - 1],
                          lineThanksForReward, kTalkBackground, 0);
    WaitFrames(0);
    // Resetting after the scene keeps the prospective name from lingering in the placeholder.
    ClearRewardNamePreview();
}

}  // namespace

void ApplyReward(RewardOrder* order) {
    const int giver = uiState.actingPerson;
    if (order == nullptr || !IsRewardable(order->person) || !IsValidPersonId(giver)) return;
    LimitRewardAmount(order);
    if (!CanCarryOut(*order, giver)) return;
    const int person = order->person;
    Person& p = persons[person];
    Person& g = persons[giver];
    // The value comes from the amount as limited above, before anything changes hands.
    const int value = ComputeRewardValue(order);

    // The scene plays before the renaming, so the preview shows the new name while the retainer
    // still bears the old one.
    if (IsPlayerPerson(giver) || IsPlayerPerson(person)) PlayRewardScene(order);

    if (order->kind == rewardSurname) std::memcpy(familyNames[person], familyNames[giver], kNameSize);
    if (order->kind == rewardNameCharacter) GrantNameCharacter(person, giver);
    if (order->kind == rewardSurname || order->kind == rewardNameCharacter) ComposePersonFullName(person);

    p.merit -= value;
    p.discontent -= value / kDiscontentDivisor;
    // A value of 0 adds no affinity, and any positive value adds at least 1.
    affinity[giver][person] += ScaleLoyaltyGain(person, value);
    SyncPersonRelation(giver, person);

    switch (order->kind) {
        case rewardFief: p.fief += order->amount; break;
        case rewardPromotion: p.grade += 1; break;
        case rewardItem:
            ReceiveItem(person, order->amount);
            GiveUpItem(giver, order->amount);
            break;
        case rewardGold:
            p.gold += order->amount;
            PayGold(giver, order->amount);
            break;
        case rewardCommendation:
            g.actionPoints -= kCommendationPoints;
            p.fame += kCommendationFame;
            break;
        default: break;
    }
    // CanCarryOut rejects rewardNone, so applying the same order again does nothing.
    order->kind = rewardNone;
    order->amount = 0;

    ClampPersonValues(person);
    ClampPersonValues(giver);
    // Abilities are recomputed after the grade or items change, and stamina is then set to its
    // full value.
    RecomputePersonAbilities(person);
    p.currentStamina = p.stamina;
}
