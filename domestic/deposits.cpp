/*
 * Moves goods between the acting person and a castle. DepositToCastle takes gold, rice, horses,
 * guns or soldiers from the person into the castle, and WithdrawFromCastle moves gold back to him.
 * PersonStore and CastleStore map a DepositKind to the matching field on each side, so both halves
 * of one deposit touch the same good. A deposit leaves range limits to the clamp routines
 * afterwards, while a withdrawal cuts the amount before moving anything.
 */
#include "domestic/deposits.h"

#include <algorithm>

#include "domestic/recruit_soldiers.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "world/castle.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// A gift this large earns a small giver standing in the house.
const int kRewardedGift = 300;
// A large gift's reward: 2500 gold gives 2500 / 10 = 250 influence, merit level 2500 / 1000 = 2
// (never above 8) and fame level 2 − 3 = −1.
const int kInfluenceDivisor = 10;
const int kMeritLevelDivisor = 1000;
const int kLargestMeritLevel = 8;
const int kFameLevelsBelowMerit = 3;
// The withdrawal kind lies between gold and rice, so it is left out of the deposit kinds.
bool IsDepositKind(int kind) {
    return kind == depositGold || (kind >= depositRice && kind <= depositSoldiers);
}

// The person's store of the kind's good; the withdrawal fills his purse.
int32_t& PersonStore(Person& p, int kind) {
    switch (kind) {
        case depositRice: return p.provisions;
        case depositHorses: return p.horses;
        case depositGuns: return p.guns;
        case depositSoldiers: return p.troops;
        // Gold, and any kind not listed (the withdrawal included), falls to the gold field.
        default: return p.gold;
    }
}

int32_t& CastleStore(Castle& c, int kind) {
    switch (kind) {
        case depositRice: return c.provisions;
        case depositHorses: return c.horses;
        case depositGuns: return c.guns;
        case depositSoldiers: return c.troops;
        default: return c.gold;
    }
}

}  // namespace

int GetDepositorStock(int kind) {
    const int acting = uiState.actingPerson;
    // The withdrawal kind lies inside the checked range and so reads his gold.
    if (!IsValidPersonId(acting) || kind < depositGold || kind > depositSoldiers) return 0;
    return PersonStore(persons[acting], kind);
}

void DepositToCastle(int castle, int amount, int kind) {
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || !IsValidPersonId(acting) || !IsDepositKind(kind)) return;
    Person& a = persons[acting];
    Castle& c = castles[castle];
    // Nothing is given that he does not hold.
    amount = std::min(amount, PersonStore(a, kind));
    if (amount <= 0) return;

    // A castle without a lord is answered by the nameless officer who keeps it.
    const int lord = IsValidPersonId(c.lord) ? c.lord : 0;
    // The exchange of lines is shown only when the player is on one side, the giver is a retainer,
    // and the gift is not soldiers.
    if ((IsPlayerPerson(lord) || IsPlayerPerson(acting)) &&
        a.status == statusRetainer && kind != depositSoldiers) {
        ShowSpokenLine(acting, lord, lineDepositOffer);
        ShowSpokenLine(lord, acting, lineDepositThanks);
    }

    // Training is merged before the soldiers are added, while c.troops still holds the old
    // garrison.
    if (kind == depositSoldiers) c.training = MergeTrainingLevels(c.troops, amount, c.training, a.training);
    PersonStore(a, kind) -= amount;
    CastleStore(c, kind) += amount;
    // What the castle cannot hold (soldiers past its room) is cut here.
    ClampCastleValues(castle);

    // Only givers ranked below castle lord gain from a gift of 300 or more.
    if (a.status < statusCastleLord && amount >= kRewardedGift) {
        a.influence += amount / kInfluenceDivisor;
        const int level = std::min(amount / kMeritLevelDivisor, kLargestMeritLevel);
        AwardMeritAndFame(acting, level, level - kFameLevelsBelowMerit, 0);
    }
    ClampPersonValues(acting);
}

int WithdrawFromCastle(int castle, int amount) {
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || !IsValidPersonId(acting)) return 0;
    Person& a = persons[acting];
    Castle& c = castles[castle];
    // Each cut keeps the smaller value: with castle gold 800, purse room 500 and allowance 300, at
    // most 300 is taken, and the allowance drops by what was taken.
    amount = std::min(amount, c.gold);
    amount = std::min(amount, kPersonPurseCap - a.gold);
    amount = std::min(amount, c.withdrawalAllowance);
    if (amount <= 0) return 0;
    a.gold += amount;
    c.gold -= amount;
    c.withdrawalAllowance -= amount;
    return amount;
}
