/*
 * Runs the personal phase for computer-run persons. Each status routine near the end calls a fixed
 * sequence: reward subordinates, meet a rice shortfall, tidy and restock his own goods, carry out
 * his lord's standing commission, hold a tea party, make visits and lessons, and deposit surplus
 * gold. Trades and moves go through uiState.selectedCastle and uiState.currentOfficer, so each
 * market step sets them before it trades. The lord's commissions swap the lord's gold, supplies or
 * troops into the actor's record, run the ordinary trade or recruiting code on it, then swap
 * everything back. The static picked table and commissionReport buffer are shared scratch space
 * for the helpers below.
 */
#include "ai/personal_phase.h"

#include <cstring>

#include "ai/army_composition.h"
#include "ai/castle_management.h"
#include "domestic/deposits.h"
#include "domestic/punishments.h"
#include "domestic/recruit_soldiers.h"
#include "domestic/trade.h"
#include "kit/kit.h"
#include "personal/home_and_tea.h"
#include "personal/visits.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/growth.h"
#include "world/list_row.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/storehouse.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {

// Trade reach is politics * 40 + 180 map units from where he stands; for example, politics 6
// reaches castles up to 420 away.
const int kTradeReachBase = 180;
const int kTradeReachPerPolitics = 40;
// Without the wide move range a market must be on a road from where he
// stands, or this near.
const int kNearMarket = 180;
// A move to another market costs this many action points; GoToMarket looks beyond his own castle
// only when he has at least this many.
const int kMarketMovePoints = 10;
// A person holding a magistrate's duty must keep more than this many points before he shops around
// or goes visiting.
const int kDutyKeepsPoints = 60;
const int kRecruitingLeastPopulation = 30000;
// Least market stock worth the trip to buy rice, horses, guns.
const int kLeastMarketStock[3] = {1000, 300, 300};

// The figure the castle choice compares. Buying favours the lowest, and any other direction the
// highest. Rice, horses and guns compare their price, and recruiting compares the population.
int MarketValue(const Castle& c, int kind) {
    switch (kind) {
        case commissionRice: return c.ricePrice;
        case commissionHorses: return c.horsePrice;
        case commissionGuns: return c.gunPrice;
        default: return c.population;
    }
}

// Only called for rice, horses or guns, since the recruiting branch never reads stock; any kind
// other than rice or horses reads the gun stock.
int MarketStockFor(const Castle& c, int kind) {
    switch (kind) {
        case commissionRice: return c.riceStock;
        case commissionHorses: return c.horseStock;
        default: return c.gunStock;
    }
}

}  // namespace

// Returns 0 when nobody acts, the castle is off the map, or the actor is not standing in a castle
// on the map, because distance needs two map castles.
int IsCastleInTradeReach(int castle) {
    const int actor = ActingPersonOrNobody();
    if (actor == 0 || !IsCastleOnMap(castle)) return 0;
    const Person& a = persons[actor];
    if (!IsCastleOnMap(a.location)) return 0;
    return CastleDistance(a.location, castle) <= a.politics * kTradeReachPerPolitics + kTradeReachBase ? 1 : 0;
}

// Walks every castle in trade reach and keeps the best MarketValue. Ties keep the lower-numbered
// castle because both comparisons are strict. He is moved and charged the move points only when
// the winner is not where he stands. This function does not check that he has the points;
// GoToMarket does that before calling it.
void ChooseCommissionCastle(int kind, int direction) {
    const int actor = ActingPersonOrNobody();
    if (actor == 0 || kind < commissionRice || kind > commissionRecruiting) return;
    Person& a = persons[actor];
    // With a duty, at exactly 60 points he stays put and trades, if at all, where uiState already
    // points.
    if (a.duty != dutyNone && a.actionPoints <= kDutyKeepsPoints) return;
    const int here = a.location;
    if (!IsCastleOnMap(here)) return;
    int best = 0;
    int bestValue = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c) || IsCastleInTradeReach(c) == 0) continue;
        const Castle& castle = castles[c];
        if (kind == commissionRecruiting) {
            if (castle.population < kRecruitingLeastPopulation) continue;
        } else if (direction == commissionBuy && MarketStockFor(castle, kind) < kLeastMarketStock[kind]) {
            continue;
        }
        // Without the wide move range, a market must be on a direct road from here or within 180
        // units.
        if (gameHeader.moveRange == 0 && castleLinks[here][c] == 0 && CastleDistance(here, c) > kNearMarket) continue;
        const int value = MarketValue(castle, kind);
        const bool better = direction == commissionBuy ? value < bestValue : value > bestValue;
        // The best == 0 test takes the first candidate whatever its value, so the 0 start of
        // bestValue never wins a buy comparison by itself.
        if (best == 0 || better) {
            best = c;
            bestValue = value;
        }
    }
    if (best == 0) return;
    // Staying where he stands, he trades at his own market, not at whatever
    // castle an earlier step left selected.
    uiState.selectedCastle = best;
    if (best == here) return;
    a.actionPoints -= kMarketMovePoints;
    a.location = best;
}

// --- the personal turn -------------------------------------------------------

namespace {

const int kCarriedSlots = 5;
const int kShopSlots = 10;
const int kMostPicks = 100;
const int kMostTradeCalls = 100;
// Each buying call asks for this much; BuyInLots and the buying commission loop repeat it.
const int kTradeLot = 100;
// Gold a trader stops buying at, and the part of the lord's gold a trade for
// him never touches.
const int kPurseFloor = 100;
const int kSupplyKinds = 3;

// Rice a man below daimyo wants in his store, and a daimyo's castle.
const int kHouseholdRice = 1000;
const int kDaimyoCastleRice = 20000;
// Supplies held past which nobody buys more: rice, horses, guns.
const int kSupplyEnough[kSupplyKinds] = {5000, 1500, 1500};
// Surplus rice is sold only from 3100 up, and then down to 3000; for example, provisions of 3250
// sell 250 and provisions of 3050 sell nothing.
const int kOwnRiceKept = 3000;
const int kOwnRiceSurplus = 3100;
const int kArmsLot = 300;
const int kWealthyGold = 1000;
// A carried piece sells for 75% of its list price; for example, price 200 brings 150 gold.
const int kSaleShare = 75;
const int kJunkGradeBelow = 10;

// Visit odds are out of 1001, since VisitDraw compares rand % 1001; odds 20 succeed on 20 of the
// 1001 values, about 2%.
const int kVisitLeastPoints = 20;
const int kDutyFreePoints = 100;
const int kVisitPoints = 10;
const int kStudyPoints = 30;
const int kSubordinateVisitRounds = 10;
const int kCloseAffinity = 100;
const int kFriendAffinity = 75;
const int kVisitDraw = 1001;
const int kSubordinateVisitOdds = 20;
const int kFriendVisitOdds = 10;

// HoldTeaPartySometimes returns when the draw is below 900, so a party needs one of the 101 values
// from 900 to 1000, about 10%.
const int kTeaDraw = 1001;
const int kTeaDrawFrom = 900;
// In the first guest pass each eligible row is ticked on 250 of 500 draws, an even chance.
const int kGuestDraw = 500;
const int kGuestOdds = 250;

const int kDepositFromGold = 2000;
const int kDepositLeastRice = 3000;
const int kDepositLeastFidelity = 5;

const int kWanderAmbition = 7;
const int kWanderNearAmbition = 5;
const int kWanderStartTroops = 1000;
const int kWanderDraw = 1000;
const int kWanderEmptyOdds = 300;
const int kWanderRoadOdds = 700;

// Pass 0 is the commission run early in the turn and pass 1 the one at its end. Pass 0 gives one
// lesson or one scouting trip, and pass 1 gives up to three lessons or five trips.
const int kMostCommissionRounds[2][2] = {{1, 1}, {3, 5}};  // [pass][training, scouting]
// Indexed by the order number, so any order rewarded must be below 8.
const int kCommissionMerit[] = {0, 5, 0, 10, 10, 15, 0, 0};  // by StandingOrder
const int kCommissionWage = 100;
const int kScoutWage = 50;
const int kScoutPoints = 50;
const int kScoutReachPerIntellect = 40;
const int kScoutReachBase = 180;
const int kScoutSpread = 100;
// With the trading effect the lord pays 80% of the list price; for example, 500 becomes 400.
const int kThriftShare = 80;
const int kRecruitCommissionGold = 300;
const int kRecruitCommissionLeastGold = 400;

// Least action points a commission needs, free and with a magistrate's post.
struct CommissionGate {
    int32_t least;
    int32_t leastWithDuty;
};
// Each pair is the least number of points without a duty and with one. Trade runs from 10 or 60,
// training from 30 or 100, scouting from 50 or 100, and recruiting from 60 or 100.
const CommissionGate kTradeGate = {10, 60};
const CommissionGate kTrainingGate = {30, 100};
const CommissionGate kScoutingGate = {50, 100};
const CommissionGate kRecruitingGate = {60, 100};

// Experience a training lesson gives by the base value: below the first
// bound, below the second, and beyond.
struct LessonBands {
    int32_t below;
    int32_t upTo;  // exclusive
    int32_t amounts[3];
};
// Traced examples: stamina 260 is not below 250 but is below 280, so a lesson gives 25; ability 45
// gives 45; aptitude 11 reaches the upper bound and gives 4.
const LessonBands kStaminaLesson = {250, 280, {45, 25, 5}};
const LessonBands kAbilityLesson = {50, 80, {45, 25, 5}};
const LessonBands kAptitudeLesson = {7, 11, {30, 15, 4}};

// The base values in AbilityKind order and the study subject of each.
const int kStudyValues = 11;
// Both tables are indexed by enum order, so a change to AbilityKind or TrainingTarget must be
// mirrored here.
const int kSubjectOfAbility[kStudyValues] = {
    trainLeadership, trainValor, trainIntellect, trainPolitics, trainInfantry, trainCavalry,
    trainArchery, trainGuns, trainNavy, trainMartialArts, trainStamina,
};

// The ability each TrainingTarget trains.
const int kAbilityOfTarget[kStudyValues] = {
    abilityStamina, abilityLeadership, abilityValor, abilityIntellect, abilityPolitics, abilityMartialArts,
    abilityInfantry, abilityCavalry, abilityArchery, abilityGuns, abilityNavy,
};

const char* const kSupplyNames[kSupplyKinds] = {"兵糧", "軍馬", "鉄砲"};

// Built anew by ReportToPlayer for each message; the first call overwrites its old content.
char commissionReport[256];
// Marks persons already taken in the current pick loop. Each caller clears it first, so the
// heaviest retainer is never chosen twice even if the call leaves him under the same superior.
bool picked[kPersonSlots];

// Gives persons[0] when nobody acts; its callers reach it only after checking that the actor is
// nonzero.
Person& Actor() { return persons[ActingPersonOrNobody()]; }

// A grade outside the table gives a class limit of 0.
int ClassLimitOf(int grade) { return grade >= 0 && grade < kClassLimitCount ? classLimits[grade] : 0; }

// The weight used to decide which retainer to hand over or cut first.
int AbilitySum(const Person& p) { return p.leadership + p.valor + p.intellect + p.politics; }

// The person's lord for his commissions and his household: his superior,
// when that names a person slot other than his own; else 0.
int SuperiorOf(int actor) {
    const int s = PersonOrNobody(persons[actor].superior);
    return s != actor ? s : 0;
}

// Guards the affinity and person-table lookups as well as excluding the dead and inactive.
bool InPlay(int id) {
    return id > 0 && id < personLimit && persons[id].state > 0 && persons[id].injury != injuryDead;
}

// Id 0 marks an empty slot; ids from kItemIdEnd up are not read from itemDefs.
bool IsRealItem(int id) { return id > 0 && id < kItemIdEnd; }

// Rice and any unknown kind map to provisions; the kind checks in the callers keep the index
// within 0..2.
int32_t* SupplyOf(Person& p, int kind) {
    switch (kind) {
        case commissionHorses: return &p.horses;
        case commissionGuns: return &p.guns;
        default: return &p.provisions;
    }
}

int32_t* TradeAmountOf(GoodsTradeAmounts& amounts, int kind) {
    switch (kind) {
        case commissionHorses: return &amounts.horses;
        case commissionGuns: return &amounts.guns;
        default: return &amounts.rice;
    }
}

// One market trade of the kind by the actor at the selected castle: what
// changed hands.
int TradeAtMarket(int direction, int kind, int quantity, int largest) {
    TradeOrder order{0, direction};
    GoodsTradeAmounts amounts{};
    *TradeAmountOf(amounts, kind) = quantity;
    return DecideTradeQuantity(order, amounts, largest);
}

// He trades where he stands unless a better market in reach draws him away.
bool GoToMarket(int kind, int direction) {
    const Person& a = Actor();
    if (!IsCastleOnMap(a.location)) return false;
    uiState.selectedCastle = a.location;
    uiState.currentOfficer = ActingPersonOrNobody();
    if (a.actionPoints >= kMarketMovePoints) ChooseCommissionCastle(kind, direction);
    return true;
}

// Purchases in lots until a lot buys nothing, the amount is reached or the
// purse is down to its floor; what was bought.
int BuyInLots(int kind, int amount, int largest) {
    int total = 0;
    for (int call = 0; call < kMostTradeCalls; ++call) {
        const int bought = TradeAtMarket(tradeBuy, kind, kTradeLot, largest);
        if (bought <= 0) break;
        total += bought;
        if (total >= amount || Actor().gold <= kPurseFloor) break;
    }
    return total;
}

// The candidate of the household who weighs most and has not been picked.
template <typename Keep>
int HeaviestUnpicked(int actor, Keep keep) {
    int best = 0;
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (picked[id] || p.state <= 0 || p.superior != actor || p.dispatchingMaster != 0 ||
            p.injury == injuryDead || p.fief <= 0 || !keep(id))
            continue;
        if (best == 0 || AbilitySum(p) > AbilitySum(persons[best])) best = id;
    }
    return best;
}

// Grade and bonus are left out; the caller compares those to decide which copy stays.
bool SameFeatures(const ItemDef& a, const ItemDef& b) {
    return a.stat == b.stat && a.effect == b.effect && a.tactic == b.tactic && a.secretArt == b.secretArt &&
           a.formation == b.formation;
}

bool IsJunk(const ItemDef& d) {
    return d.kind == itemOther && d.grade < kJunkGradeBelow && d.stat == statNone && d.tactic == 0 &&
           d.secretArt == 0 && d.effect == 0;
}

// Adds 75% of the price to his gold and empties the slot in place through the reference.
void SellCarried(Person& a, int32_t& slot) {
    a.gold += itemDefs[slot].price * kSaleShare / 100;
    slot = 0;
}

// Relies on the aptitude stats running without gaps from statInfantry to statNavy.
bool IsAptitudeStat(int stat) { return stat >= statInfantry && stat <= statNavy; }

// 1 when a carried item already gives the stat at least this bonus.
bool CarriesBonus(int actor, int stat, int bonus) {
    for (int id : personItems[actor].held) {
        if (IsRealItem(id) && itemDefs[id].stat == stat && itemDefs[id].bonus >= bonus) return true;
    }
    return false;
}

bool ItemFitsCategory(int actor, const ItemDef& d, int category) {
    switch (category) {
        case itemCategoryEffect:
            // Only what brings him something new.
            return (d.effect > 0 && FindEffectSource(actor, d.effect) == 0) ||
                   (d.tactic > 0 && HasSkill(actor, d.tactic) == 0);
        // Only a tea utensil above the grade he already owns qualifies.
        case itemCategoryTea: return d.kind == itemTeaUtensil && TeaUtensilGrade(actor) < d.grade;
        case itemCategoryAptitude:
            return d.bonus != 0 && IsAptitudeStat(d.stat) && !CarriesBonus(actor, d.stat, d.bonus);
        case itemCategoryAbility:
            return d.bonus != 0 && d.stat > statNone && !IsAptitudeStat(d.stat) &&
                   !CarriesBonus(actor, d.stat, d.bonus);
        default: return false;
    }
}

bool VisitDraw(int odds) { return KitRand() % kVisitDraw < odds; }

// The three kinds draw independently. A successful visit moves him to the host, so later visits of
// the same round set out from there.
void DrawVisits(int person, int odds) {
    if (VisitDraw(odds)) VisitPersonAi(person, visitKindChat);
    if (VisitDraw(odds)) VisitPersonAi(person, visitKindLearn);
    if (VisitDraw(odds)) VisitPersonAi(person, visitKindTeach);
}

bool VisitsEnd(const Person& a) {
    return a.actionPoints < kVisitLeastPoints || (HoldsDuty(a) && a.actionPoints < kDutyFreePoints);
}

// His own man is a direct retainer not lent away, or anyone lent to him.
bool IsOwnMan(int actor, const Person& p) {
    return (p.superior == actor && p.dispatchingMaster == 0) || p.dispatchingMaster == actor;
}

// A row marked state 1 is excluded, and a ticked row is already invited.
bool GuestEligible(const ListRow& row) { return row.id > 0 && row.ticked != 1 && row.state == 0; }

// For example, a duty holder with 80 points waits on training (100) but may still trade (60).
bool CommissionWaits(const Person& a, const CommissionGate& gate) {
    return a.actionPoints < gate.least || (HoldsDuty(a) && a.actionPoints < gate.leastWithDuty);
}

void ClearCommission(Person& a) {
    a.standingOrder = standingNone;
    a.standingOrderTarget = 0;
    a.standingOrderAmount = 0;
}

// The wage and the credit of a finished commission; the lord pays the wage.
void RewardCommission(Person& a, Person& lord, int order, int wage) {
    a.merit += kCommissionMerit[order];
    a.achievement += kCommissionMerit[order];
    a.gold += wage;
    lord.gold -= wage;
}

// Says nothing unless the lord is the player's person. The message is the actor's name, then the
// fixed phrase, then what and done.
void ReportToPlayer(int lord, const char* what, const char* done) {
    if (IsPlayerPerson(lord) == 0) return;
    ConcatTextLong(commissionReport, PersonName(ActingPersonOrNobody()), "は命じられた");
    ConcatTextLong(commissionReport, commissionReport, what);
    ConcatTextLong(commissionReport, commissionReport, done);
    ShowMessage(commissionReport);
}

// The ability a training target trains and the experience a lesson gives.
void TrainingLesson(Person& a, int target, int* ability, int* amount) {
    *ability = kAbilityOfTarget[target];
    const LessonBands& bands = target == trainStamina ? kStaminaLesson
                               : target >= trainInfantry ? kAptitudeLesson
                                                         : kAbilityLesson;
    const int value = BaseAbility(a, *ability);
    *amount = value < bands.below ? bands.amounts[0] : (value < bands.upTo ? bands.amounts[1] : bands.amounts[2]);
}

// An unknown order or a target outside its table returns false, and CarryOutCommission then clears
// the order.
bool IsOrderTargetValid(const Person& a) {
    switch (a.standingOrder) {
        case standingAbilityTraining: return a.standingOrderTarget >= trainStamina && a.standingOrderTarget <= trainNavy;
        case standingBuySupplies:
        case standingSellSupplies: return a.standingOrderTarget >= 0 && a.standingOrderTarget < kSupplyKinds;
        case standingBuyGoods: return a.standingOrderTarget >= 0 && a.standingOrderTarget < kItemIdEnd;
        case standingNone:
        case standingSkillTraining:
        case standingScouting:
        case standingRecruiting: return true;
        default: return false;
    }
}

}  // namespace

// The yearly balance is fief minus expenses minus 6/5 of the class limit. For example, fief 500,
// expenses 300 and limit 500 give -400, and 1200 rice would fall to 800, below 1000, so he gives
// men away. Each man handed over adds his fief back, until the balance reaches 0 or he runs out of
// men.
void HandOverRetainersWhenShortAi() {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    const Person& a = persons[actor];
    // A person with no expenses never gives men away.
    if (a.expenses == 0) return;
    int balance = a.fief - a.expenses - ClassLimitOf(a.grade) * 6 / 5;
    if (balance >= 0 || a.provisions + balance >= kHouseholdRice) return;
    // With nobody above him there is no one to take his men. A lender who
    // no longer stands over him (dead, of no house, or of another house
    // than a lord who keeps his castle) takes nobody: the lord he serves does.
    const int lender = PersonOrNobody(a.dispatchingMaster);
    const int receiver = LenderStillHolds(actor, lender) ? lender : PersonOrNobody(a.superior);
    if (receiver == 0 || receiver == actor) return;
    std::memset(picked, 0, sizeof picked);
    const int spouse = a.spouse;
    for (int pick = 0; pick < kMostPicks && balance < 0; ++pick) {
        // His spouse and the player's persons are never handed over.
        const int x = HeaviestUnpicked(actor, [spouse](int id) { return id != spouse && IsPlayerPerson(id) == 0; });
        if (x == 0) return;
        picked[x] = true;
        balance += persons[x].fief;
        MakeDirectRetainer(receiver, x);
    }
}

// Works from the home castle's rice: income minus expense. When that is negative and would bring
// the castle's rice below 20000, he halves the fiefs of his heaviest retainers until it balances.
// For example, a fief of 301 is cut by 150, using integer halving.
void CutRetainerFiefsWhenShortAi() {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    const int c = persons[actor].homeCastle;
    if (!IsCastleOnMap(c)) return;
    int balance = castleIncome[c].provisions - castleIncome[c].provisionsExpense;
    if (balance >= 0 || castles[c].provisions + balance >= kDaimyoCastleRice) return;
    std::memset(picked, 0, sizeof picked);
    for (int pick = 0; pick < kMostPicks && balance < 0; ++pick) {
        const int x = HeaviestUnpicked(actor, [](int) { return true; });
        if (x == 0) return;
        picked[x] = true;
        const int cut = persons[x].fief / 2;
        balance += cut;
        // The punishment names the retainer, the fief-reduction kind and the amount to take.
        PunishmentOrder order{x, punishReduceFief, cut};
        ApplyPunishment(order);
    }
}

// Skips any kind he already holds enough of: 5000 rice or 1500 horses or guns. The amount is both
// the goal of the lots and the largest single trade.
void BuyOwnSuppliesAi(int amount, int kind) {
    const int actor = ActingPersonOrNobody();
    if (actor == 0 || kind < 0 || kind >= kSupplyKinds) return;
    if (*SupplyOf(persons[actor], kind) >= kSupplyEnough[kind]) return;
    if (!GoToMarket(kind, commissionBuy)) return;
    BuyInLots(kind, amount, amount);
}

// One sale call for the whole amount, with no loop.
void SellOwnSuppliesAi(int amount, int kind) {
    const int actor = ActingPersonOrNobody();
    if (actor == 0 || kind < 0 || kind >= kSupplyKinds) return;
    if (!GoToMarket(kind, commissionSell)) return;
    TradeAtMarket(tradeSell, kind, amount, amount);
}

// Looks through every shop on the map, with no reach check, for a piece he can pay for that fits
// the category. The last fit in castle-then-slot order wins, because each later match overwrites.
// The piece moves to his free slot and leaves the shop.
void BuyItemOfCategoryAi(int category) {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    const int slot = FindFreeItemSlot(actor);
    // Only a free slot among the five carried slots can take the piece.
    if (slot < 0 || slot >= kCarriedSlots) return;
    Person& a = persons[actor];
    int shop = 0;
    int shopSlot = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        for (int s = 0; s < kShopSlots; ++s) {
            const int id = castleShopItems[c][s];
            if (!IsRealItem(id)) continue;
            const ItemDef& d = itemDefs[id];
            if (d.kind <= 0 || d.grade <= 0 || d.price > a.gold || !ItemFitsCategory(actor, d, category)) continue;
            shop = c;
            shopSlot = s;
        }
    }
    if (shop == 0) return;
    const int item = castleShopItems[shop][shopSlot];
    personItems[actor].held[slot] = item;
    castleShopItems[shop][shopSlot] = 0;
    a.gold -= itemDefs[item].price;
    // A piece bought for its bonus counts from the moment it is his, as one
    // taken from the storehouse or given as a reward does.
    RecomputePersonAbilities(actor);
}

// Categories are taken in enum order, so this relies on them being contiguous. Each may buy one
// piece, and gold spent on earlier ones narrows the later ones.
void BuyItemsForSelfAi() {
    for (int category = itemCategoryEffect; category <= itemCategoryAbility; ++category) BuyItemOfCategoryAi(category);
}

// The order matters. Junk and dominated copies are sold before any buying, so their gold counts.
// Rice comes before arms, surplus rice is sold after the buying, and pieces for himself come last,
// only once troops, rice and gold are all comfortable.
void ManageOwnSuppliesAi() {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    Person& a = persons[actor];
    uiState.currentOfficer = actor;
    int32_t* held = personItems[actor].held;
    for (int s = 0; s < kCarriedSlots; ++s) {
        if (IsRealItem(held[s]) && IsJunk(itemDefs[held[s]])) SellCarried(a, held[s]);
    }
    // For each kept piece, other pieces with the same features and no higher bonus or grade are
    // sold. Of two identical pieces, the earlier slot keeps its piece.
    for (int i = 0; i < kCarriedSlots; ++i) {
        if (!IsRealItem(held[i])) continue;
        const ItemDef& kept = itemDefs[held[i]];
        // A piece whose art costs no spirit is worth more than any copy.
        if (kept.artFree != 0) continue;
        for (int j = 0; j < kCarriedSlots; ++j) {
            if (j == i || !IsRealItem(held[j])) continue;
            const ItemDef& other = itemDefs[held[j]];
            if (SameFeatures(kept, other) && kept.bonus >= other.bonus && kept.grade >= other.grade)
                SellCarried(a, held[j]);
        }
    }
    if (a.status < statusDaimyo) {
        if (a.provisions < kHouseholdRice) BuyOwnSuppliesAi(kHouseholdRice - a.provisions, commissionRice);
        // Reads provisions after the first purchase. For example, fief 200, expenses 500 and
        // provisions 1000 give 700, below 1000, so he buys another 1000.
        if (a.fief - a.expenses + a.provisions < kHouseholdRice) BuyOwnSuppliesAi(kHouseholdRice, commissionRice);
    }
    if (a.troops > 0) {
        const int arm = ClassifyBestArm(actor);
        const int cap = ClassLimitOf(a.grade);
        // Horses and guns are each topped up to his class limit, and only for the arm he fights
        // best with.
        if ((arm == troopCavalry || arm == troopMountedGuns) && a.horses < cap)
            BuyOwnSuppliesAi(cap - a.horses, commissionHorses);
        if ((arm == troopGuns || arm == troopMountedGuns) && a.guns < cap) BuyOwnSuppliesAi(cap - a.guns, commissionGuns);
        // Below 3000 rice a man with troops buys one lot of 1000, not the full gap.
        if (a.provisions < kOwnRiceKept) BuyOwnSuppliesAi(kHouseholdRice, commissionRice);
        if (a.gold >= kWealthyGold && a.provisions >= kOwnRiceKept) {
            // He buys first more of what he already holds more of, and on a tie guns come first.
            const int first = a.horses > a.guns ? commissionHorses : commissionGuns;
            BuyOwnSuppliesAi(kArmsLot, first);
            BuyOwnSuppliesAi(kArmsLot, first == commissionHorses ? commissionGuns : commissionHorses);
        }
    }
    if (a.provisions >= kOwnRiceSurplus) SellOwnSuppliesAi(a.provisions - kOwnRiceKept, commissionRice);
    if (a.troops >= ClassLimitOf(a.grade) && a.provisions >= kOwnRiceKept && a.gold >= kWealthyGold) BuyItemsForSelfAi();
}

// Skips entirely below 20 points, or at 60 or fewer with a duty. Off the beginner level, up to ten
// rounds visit his own men who are still below close affinity. After that come random draws for
// retainers, friends and finally his lord.
void ChooseVisitOrTraining() {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    const Person& a = persons[actor];
    if (a.actionPoints < kVisitLeastPoints || (HoldsDuty(a) && a.actionPoints <= kDutyKeepsPoints)) return;
    if (gameHeader.difficulty != difficultyBeginner) {
        int choice = 0;
        for (int round = 0; round < kSubordinateVisitRounds; ++round) {
            if (VisitsEnd(a)) return;
            const int before = choice;
            for (int id = 1; id < personLimit; ++id) {
                const Person& p = persons[id];
                if (id == actor || !InPlay(id) || !IsOwnMan(actor, p) || affinity[actor][id] >= kCloseAffinity) continue;
                // A man replaces the current choice only when he is at least equal in both status
                // and affinity, so the earlier of two incomparable men keeps the spot.
                if (choice == 0 ||
                    (p.status >= persons[choice].status && affinity[actor][id] >= affinity[actor][choice]))
                    choice = id;
            }
            // Nobody met and nothing changed: the next scans would meet nobody either.
            if (choice == 0 && before == 0) break;
            if (choice != 0) VisitPersonAi(choice, visitKindChat);
        }
    }
    if (VisitsEnd(a)) return;
    for (int id = 1; id < personLimit; ++id) {
        // Rechecked for every person, because each visit spends points.
        if (HoldsDuty(a) && a.actionPoints < kDutyFreePoints) return;
        // A friend who is gone still has his draws; the visit itself turns
        // him down, so the draws of the others stay where they fall.
        if (id == actor) continue;
        // Being a retainer takes precedence: a retainer who is also a friend draws at the retainer
        // odds.
        if (persons[id].superior == actor) {
            DrawVisits(id, kSubordinateVisitOdds);
        } else if (affinity[actor][id] >= kFriendAffinity) {
            DrawVisits(id, kFriendVisitOdds);
        }
    }
    const int lord = SuperiorOf(actor);
    if (lord != 0) DrawVisits(lord, kSubordinateVisitOdds);
}

// Chat needs 10 points, while learning or teaching needs 30, and a duty holder needs 100 for
// either. He walks to the host's castle and makes it the selected castle before asking, so a
// refused visit still leaves him there.
void VisitPersonAi(int person, int visitKind) {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    Person& a = persons[actor];
    if (a.actionPoints < kVisitPoints || (HoldsDuty(a) && a.actionPoints < kDutyFreePoints)) return;
    if (visitKind != visitKindChat && a.actionPoints < kStudyPoints) return;
    if (person == 0 || person == a.grudgeTarget || person == actor) return;
    // Only a person of play standing in a castle of the map receives visits.
    if (!InPlay(person) || !IsCastleOnMap(persons[person].location)) return;
    a.location = persons[person].location;
    uiState.selectedCastle = a.location;
    if (IsVisitAccepted(person) == 0) return;
    PlayVisitArrival(person);
    switch (visitKind) {
        case visitKindChat: ChatWithPerson(person); break;
        case visitKindLearn: StudyOrTeachAi(person, studyLearning); break;
        case visitKindTeach: StudyOrTeachAi(person, studyTeaching); break;
        default: break;
    }
}

// Among the 11 base values, learning looks where the other is higher and teaching where the actor
// is. The smallest gap wins and ties keep the earlier value. For example, learning when the other
// leads valor by 3 and intellect by 10 picks valor. With nothing fitting, he chats instead.
void StudyOrTeachAi(int person, int mode) {
    const int actor = ActingPersonOrNobody();
    if (actor == 0 || person <= 0 || person >= personLimit) return;
    if (persons[actor].actionPoints < kStudyPoints) return;
    int pick = -1;
    int pickGap = 0;
    for (int k = 0; k < kStudyValues; ++k) {
        const int d = BaseAbility(persons[person], k) - BaseAbility(persons[actor], k);
        const bool fits = mode == studyLearning ? d > 0 : d < 0;
        if (!fits) continue;
        const int gap = d > 0 ? d : -d;
        if (pick < 0 || gap < pickGap) {
            pick = k;
            pickGap = gap;
        }
    }
    if (pick < 0) {
        ChatWithPerson(person);
        return;
    }
    StudyWithPerson(person, kSubjectOfAbility[pick], mode);
}

void HoldTeaPartySometimes() {
    const int actor = ActingPersonOrNobody();
    if (actor == 0 || persons[actor].actionPoints < kTeaPartyActionPoints) return;
    if (KitRand() % kTeaDraw < kTeaDrawFrom) return;
    // The party is held only when he owns a tea utensil; the draw comes first either way.
    if (HasItemOfKind(actor, itemTeaUtensil) != 0) HostComputerTeaParty();
}

// Rows end at id 0 or at the list size. Player persons he is not friendly with, below 75 affinity,
// are marked state 1 and so excluded. A coin-flip pass runs first, and then the seats left go to
// those he knows least.
void PickTeaPartyGuests(ListRow* rows) {
    const int host = ActingPersonOrNobody();
    int invited = 0;
    bool metEligible = false;
    for (int i = 0; i < kPersonListRows && rows[i].id > 0 && invited < kTeaPartyMaxGuests; ++i) {
        ListRow& row = rows[i];
        // The id check keeps the affinity lookup inside the table.
        if (IsPlayerPerson(row.id) && row.id < personLimit && affinity[host][row.id] < kFriendAffinity) row.state = 1;
        if (!GuestEligible(row)) continue;
        metEligible = true;
        if (KitRand() % kGuestDraw < kGuestOdds) {
            row.ticked = 1;
            ++invited;
        }
    }
    // If the first pass met no eligible row, the fill pass would find none either.
    if (!metEligible) return;
    // Those he knows least get the seats left.
    for (int pick = 0; pick < kTeaPartyMaxGuests && invited < kTeaPartyMaxGuests; ++pick) {
        int best = -1;
        for (int i = 0; i < kPersonListRows && rows[i].id > 0; ++i) {
            if (!GuestEligible(rows[i]) || rows[i].id >= personLimit) continue;
            // Ties keep the earlier row.
            if (best < 0 || affinity[host][rows[i].id] < affinity[host][rows[best].id]) best = i;
        }
        if (best < 0) return;
        rows[best].ticked = 1;
        ++invited;
    }
}

// Deposits everything above 2000 gold to his home castle, only when he has more than 3000 rice,
// fidelity of at least 5, and no free item slot. For example, 3500 gold deposits 1500.
void DepositSurplusGoldAi() {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    const Person& a = persons[actor];
    if (a.gold <= kDepositFromGold || a.provisions <= kDepositLeastRice || a.fidelity < kDepositLeastFidelity) return;
    if (FindFreeItemSlot(actor) != -1 || !IsCastleOnMap(a.homeCastle)) return;
    DepositToCastle(a.homeCastle, a.gold - kDepositFromGold, depositGold);
}

// Only someone with no lord moves. A strongly ambitious man in a well-garrisoned house castle may
// head for an empty castle; failing that, a moderately ambitious one may take a road to a
// neighbour. The move itself goes through SetHomeCastleRecursive on the selected castle.
void MoveMasterlessResidenceAi() {
    const int actor = ActingPersonOrNobody();
    if (actor == 0 || SuperiorOf(actor) != 0) return;
    const Person& a = persons[actor];
    const int from = a.location;
    if (!IsCastleOnMap(from)) return;
    uiState.selectedCastle = from;
    int choice = 0;
    const bool womanKeptHome = a.sex == sexFemale && gameHeader.noSexDistinction == 0;
    if (a.ambition >= kWanderAmbition && a.archetype != Archetype::administrator && a.archetype != Archetype::fighter &&
        a.archetype != Archetype::agent && castles[from].house > 0 && castles[from].totalTroops >= kWanderStartTroops &&
        !womanKeptHome) {
        int remembered = 0;
        for (int c = 1; c <= kLastCastle; ++c) {
            if (!IsCastleOnMap(c) || castles[c].totalTroops > 0 || castles[c].lord != 0) continue;
            // A castle is considered on draws 0..300, which is 301 of 1000.
            if (KitRand() % kWanderDraw > kWanderEmptyOdds) continue;
            const int distance = CastleDistance(from, c);
            // The first castle considered is taken. After that, an unowned castle beats an owned
            // one, and otherwise a nearer one wins.
            if (choice == 0) {
                choice = c;
                remembered = distance;
            } else if (castles[c].house == 0 && castles[choice].house > 0) {
                // An unowned castle wins; the distance to beat stays the earlier one.
                choice = c;
            } else if (distance < remembered) {
                choice = c;
                remembered = distance;
            }
        }
    }
    if (choice == 0 && a.ambition >= kWanderNearAmbition) {
        for (int c = 1; c <= kLastCastle; ++c) {
            if (!IsCastleOnMap(c) || castleLinks[from][c] == 0) continue;
            // Each linked castle in number order passes on draws 701..999, which is 299 of 1000,
            // and the first to pass is taken.
            if (KitRand() % kWanderDraw > kWanderRoadOdds) {
                choice = c;
                break;
            }
        }
    }
    if (choice == 0) return;
    uiState.selectedCastle = choice;
    SetHomeCastleRecursive(actor);
}

// Each lesson costs 30 points and adds experience and merit. The order is never cleared here, so
// training continues every turn until the lord changes it.
void CarryOutTrainingCommission(int pass) {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    Person& a = persons[actor];
    const int lessons = kMostCommissionRounds[pass == 0 ? 0 : 1][0];
    for (int lesson = 0; lesson < lessons; ++lesson) {
        if (CommissionWaits(a, kTrainingGate)) return;
        int ability = 0;
        int amount = 0;
        TrainingLesson(a, a.standingOrderTarget, &ability, &amount);
        AddAbilityExperience(actor, ability, amount);
        RecomputePersonAbilities(actor);
        a.actionPoints -= kStudyPoints;
        a.merit += kCommissionMerit[standingAbilityTraining];
        a.achievement += kCommissionMerit[standingAbilityTraining];
    }
}

// Trades with the lord's goods. His own gold and supplies are set aside, the lord's gold less 100
// and the lord's supplies are loaded into his record, the ordinary market trade runs, and then the
// results go back to the lord and his own values return.
void CarryOutTradeCommission() {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    Person& a = persons[actor];
    const int lordId = SuperiorOf(actor);
    if (lordId == 0 || CommissionWaits(a, kTradeGate)) return;
    Person& lord = persons[lordId];
    const int kind = a.standingOrderTarget;
    const bool selling = a.standingOrder == standingSellSupplies;
    // A sale waits while the lord holds less than the ordered amount; nothing has been swapped
    // yet.
    if (selling && *SupplyOf(lord, kind) < a.standingOrderAmount) return;
    // He carries all but the 100 gold the lord keeps back: for a lord with
    // less, the walk to the market buys nothing and the order stands.
    const int32_t ownGold = a.gold;
    const int32_t own[kSupplyKinds] = {a.provisions, a.horses, a.guns};
    a.gold = lord.gold - kPurseFloor;
    for (int k = 0; k < kSupplyKinds; ++k) *SupplyOf(a, k) = *SupplyOf(lord, k);
    // When he stands in no castle, the swap still reverses with nothing changed.
    if (GoToMarket(kind, selling ? commissionSell : commissionBuy)) {
        if (selling) {
            TradeAtMarket(tradeSell, kind, a.standingOrderAmount, a.standingOrderAmount);
            // A sale is done in one call, so the order counts as finished whatever was sold.
            a.standingOrderAmount = 0;
        } else {
            for (int call = 0; call < kMostTradeCalls; ++call) {
                const int bought = TradeAtMarket(tradeBuy, kind, kTradeLot, a.standingOrderAmount);
                if (bought <= 0) break;
                a.standingOrderAmount -= bought;
                if (a.standingOrderAmount <= 0 || a.gold <= kPurseFloor) break;
            }
        }
    }
    lord.gold = a.gold + kPurseFloor;
    for (int k = 0; k < kSupplyKinds; ++k) *SupplyOf(lord, k) = *SupplyOf(a, k);
    a.gold = ownGold;
    for (int k = 0; k < kSupplyKinds; ++k) *SupplyOf(a, k) = own[k];
    // A purchase left short keeps the remaining amount, for the next pass or turn.
    if (a.standingOrderAmount > 0) return;
    ReportToPlayer(lordId, kSupplyNames[kind], selling ? "の売却を終えました。" : "の購入を終えました。");
    const int order = a.standingOrder;
    ClearCommission(a);
    RewardCommission(a, lord, order, kCommissionWage);
}

// Buys one piece for the lord's storehouse from the first castle in trade reach that stocks it.
// Nothing happens while the storehouse is already at its cap, so the order stands.
void CarryOutPurchaseCommission() {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    Person& a = persons[actor];
    const int lordId = SuperiorOf(actor);
    const int item = a.standingOrderTarget;
    if (lordId == 0 || !IsRealItem(item) || CommissionWaits(a, kTradeGate)) return;
    if (storehouse[item] >= kStorehouseCap) return;
    int shop = 0;
    int shopSlot = 0;
    for (int c = 1; c <= kLastCastle && shop == 0; ++c) {
        if (!IsCastleOnMap(c) || IsCastleInTradeReach(c) == 0) continue;
        for (int s = 0; s < kShopSlots; ++s) {
            if (castleShopItems[c][s] != item) continue;
            shop = c;
            shopSlot = s;
            break;
        }
    }
    if (shop == 0) return;
    // For example, a piece priced 500 costs 400 with the trading effect, or 600 without it. The
    // lord must hold that plus 100, and the 100 wage is then paid on top by RewardCommission.
    const int price = FindEffectSource(actor, kEffectTrading) > 0 ? itemDefs[item].price * kThriftShare / 100
                                                                  : itemDefs[item].price + kCommissionWage;
    Person& lord = persons[lordId];
    // He waits until the lord can pay the piece and his wage together.
    if (lord.gold < price + kCommissionWage) return;
    ReportToPlayer(lordId, itemNames[item], "の購入を終えました。");
    lord.gold -= price;
    ++storehouse[item];
    castleShopItems[shop][shopSlot] = 0;
    ClearCommission(a);
    RewardCommission(a, lord, standingBuyGoods, kCommissionWage);
}

// Each trip marks the nearest castle his house does not yet know, within intellect * 40 + 180 of
// where he stands; his location does not change. Ties go to the later castle because of <=. The
// lord pays the 50 gold wage once per call, on the first trip. The order is never cleared here.
void CarryOutScoutingCommission(int pass) {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    Person& a = persons[actor];
    const int lordId = SuperiorOf(actor);
    // A masterless lord's man scouts for house 0: that is the knowledge the
    // masterless lord's own castle list reads.
    const int house = a.house;
    const int from = a.location;
    if (lordId == 0 || !IsValidHouseId(house) || !IsCastleOnMap(from)) return;
    Person& lord = persons[lordId];
    if (lord.gold < kScoutWage) return;
    const int trips = kMostCommissionRounds[pass == 0 ? 0 : 1][1];
    for (int trip = 0; trip < trips; ++trip) {
        if (CommissionWaits(a, kScoutingGate)) return;
        const int reach = a.intellect * kScoutReachPerIntellect + kScoutReachBase;
        int target = 0;
        int nearest = 0;
        for (int c = 1; c <= kLastCastle; ++c) {
            if (!IsCastleOnMap(c) || castleKnowledge[house][c] != 0) continue;
            const int distance = CastleDistance(from, c);
            if (distance > reach) continue;
            if (target == 0 || distance <= nearest) {
                target = c;
                nearest = distance;
            }
        }
        if (target == 0) return;
        // For example, intellect 70 gives level 5. Any intellect of 0 or more gives at least 1, so
        // the next trip moves on to another castle.
        const int known = a.intellect / 15 + 1;
        if (castleKnowledge[house][target] < known) castleKnowledge[house][target] = known;
        // With the scouting effect, castles within 100 of the target also rise to the same level.
        if (FindEffectSource(actor, kEffectScouting) > 0) {
            for (int c = 1; c <= kLastCastle; ++c) {
                if (IsCastleOnMap(c) && CastleDistance(target, c) <= kScoutSpread && castleKnowledge[house][c] < known)
                    castleKnowledge[house][c] = known;
            }
        }
        a.actionPoints -= kScoutPoints;
        if (trip == 0) {
            a.gold += kScoutWage;
            lord.gold -= kScoutWage;
        }
    }
}

// Recruits for the lord, who must hold 400 gold and be below his class limit of troops. He moves
// to the most populous market in reach, then swaps the lord's troops, training and gold into his
// record, spends 300 through the personal recruiting routine, and swaps back. The order ends after
// one call.
void CarryOutRecruitCommission() {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    Person& a = persons[actor];
    const int lordId = SuperiorOf(actor);
    if (lordId == 0 || CommissionWaits(a, kRecruitingGate)) return;
    Person& lord = persons[lordId];
    if (lord.gold < kRecruitCommissionLeastGold || lord.troops >= ClassLimitOf(lord.grade)) return;
    if (!IsCastleOnMap(a.location)) return;
    uiState.selectedCastle = a.location;
    ChooseCommissionCastle(commissionRecruiting, commissionLargest);
    const int32_t own[3] = {a.troops, a.training, a.gold};
    a.troops = lord.troops;
    a.training = lord.training;
    a.gold = lord.gold;
    RecruitSoldiers(actor, kRecruitCommissionGold, recruitPersonal);
    lord.troops = a.troops;
    lord.training = a.training;
    lord.gold = a.gold;
    a.troops = own[0];
    a.training = own[1];
    a.gold = own[2];
    ClearCommission(a);
    RewardCommission(a, lord, standingRecruiting, kCommissionWage);
    ReportToPlayer(lordId, "募兵", "の指示を終えました。");
}

// Having no lord or an invalid target clears the order. Otherwise the order picks the routine, and
// pass tells training and scouting how many rounds to run.
void CarryOutCommission(int pass) {
    const int actor = ActingPersonOrNobody();
    if (actor == 0) return;
    Person& a = persons[actor];
    if (SuperiorOf(actor) == 0 || !IsOrderTargetValid(a)) {
        ClearCommission(a);
        return;
    }
    switch (a.standingOrder) {
        case standingAbilityTraining: CarryOutTrainingCommission(pass); break;
        case standingBuySupplies:
        case standingSellSupplies: CarryOutTradeCommission(); break;
        case standingBuyGoods:
            // A goods order with target 0 names no piece; it stays standing without acting.
            if (a.standingOrderTarget > 0) CarryOutPurchaseCommission();
            break;
        case standingScouting: CarryOutScoutingCommission(pass); break;
        case standingRecruiting: CarryOutRecruitCommission(); break;
        default: break;  // skill training is learned on visits, not on an order
    }
}

// A daimyo runs no commission passes. He meets a shortfall by cutting his retainers' fiefs rather
// than handing men over.
void RunDaimyoPersonalTurn() {
    RewardSubordinatesAi();
    CutRetainerFiefsWhenShortAi();
    ManageOwnSuppliesAi();
    HoldTeaPartySometimes();
    ChooseVisitOrTraining();
    DepositSurplusGoldAi();
}

// A corps commander and a castle lord look after the same affairs.
void RunCastleLordPersonalTurn() {
    RewardSubordinatesAi();
    HandOverRetainersWhenShortAi();
    ManageOwnSuppliesAi();
    // Pass 0 runs after his own shopping. Pass 1 comes last and uses whatever points the visits
    // left.
    CarryOutCommission(0);
    HoldTeaPartySometimes();
    ChooseVisitOrTraining();
    DepositSurplusGoldAi();
    CarryOutCommission(1);
}

void RunCorpsCommanderPersonalTurn() { RunCastleLordPersonalTurn(); }

void RunRetainerPersonalTurn() {
    RewardSubordinatesAi();
    HandOverRetainersWhenShortAi();
    ManageOwnSuppliesAi();
    // Unlike a lord, a retainer also recruits his own soldiers before the commission.
    RecruitOwnSoldiersAi();
    CarryOutCommission(0);
    HoldTeaPartySometimes();
    ChooseVisitOrTraining();
    DepositSurplusGoldAi();
    CarryOutCommission(1);
}

// A masterless person makes no deposit and has only the end-of-turn commission pass, which runs
// after any move of residence.
void RunMasterlessPersonalTurn() {
    RewardSubordinatesAi();
    HandOverRetainersWhenShortAi();
    ManageOwnSuppliesAi();
    RecruitOwnSoldiersAi();
    HoldTeaPartySometimes();
    ChooseVisitOrTraining();
    MoveMasterlessResidenceAi();
    CarryOutCommission(1);
}
