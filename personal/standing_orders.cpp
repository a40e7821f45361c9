/*
 * Checks and stores the standing orders of persons who serve a lord directly.
 * ListOrderedSubordinates gathers the persons who can receive orders. The three setters check the
 * person id and then write the Person's order fields. The kind has to be set before the target and
 * amount, because changing the kind clears them both.
 */
#include "personal/standing_orders.h"

#include <algorithm>

#include "world/master_defs.h"
#include "world/person.h"

namespace {

const int kSupplyKinds = 3;  // rice, horses, guns

// Only buying and selling supplies carry a monthly amount.
bool TakesAmount(int kind) { return kind == standingBuySupplies || kind == standingSellSupplies; }

}  // namespace

int ListOrderedSubordinates(int lord, int32_t* ids) {
    int count = 0;
    // A lord of 0 or an invalid lord yields an empty list. Id 0 is never listed because the scan
    // starts at 1.
    if (lord <= 0 || !IsValidPersonId(lord)) return 0;
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (p.state == personActive && p.injury != injuryDead && p.superior == lord) ids[count++] = id;
    }
    return count;
}

int IsStandingOrderTargetValid(int kind, int target) {
    switch (kind) {
    case standingAbilityTraining: return target >= trainStamina && target <= trainNavy ? 1 : 0;
    case standingSkillTraining: return target > 0 && target < kSkillIdEnd ? 1 : 0;
    case standingBuySupplies:
    case standingSellSupplies: return target >= 0 && target < kSupplyKinds ? 1 : 0;
    case standingBuyGoods: return target > 0 && target < kItemIdEnd ? 1 : 0;
    default: return 0;
    }
}

int SetStandingOrderKind(int person, int kind) {
    if (person <= 0 || !IsValidPersonId(person)) return 0;
    // Kinds outside standingNone..standingRecruiting are refused, and so is skill training, so no
    // setter ever puts a person on it.
    if (kind < standingNone || kind > standingRecruiting || kind == standingSkillTraining) return 0;
    Person& p = persons[person];
    if (p.standingOrder != kind) {
        p.standingOrderTarget = 0;
        p.standingOrderAmount = 0;
    }
    p.standingOrder = kind;
    return 1;
}

int SetStandingOrderTarget(int person, int target) {
    if (person <= 0 || !IsValidPersonId(person)) return 0;
    Person& p = persons[person];
    // A goods order takes 0 as having no item yet, even though IsStandingOrderTargetValid rejects
    // 0.
    const bool noItem = p.standingOrder == standingBuyGoods && target == 0;
    if (!noItem && IsStandingOrderTargetValid(p.standingOrder, target) == 0) return 0;
    p.standingOrderTarget = target;
    return 1;
}

void SetStandingOrderAmount(int person, int amount) {
    if (person <= 0 || !IsValidPersonId(person) || !TakesAmount(persons[person].standingOrder)) return;
    // The amount is clamped, so 50 becomes 100 and 20000 becomes 10000.
    persons[person].standingOrderAmount = std::clamp(amount, kLeastOrderAmount, kMostOrderAmount);
}
