/*
 * Runs the computer's castle affairs for uiState.actingPerson at uiState.selectedCastle:
 * recruiting, raising his own soldiers, training, patrols, magistrates and market trade, handing
 * castle soldiers to retainers, and rewarding subordinates. A castle job is gated by the acting
 * person's action points and duty, then worked by a subordinate PickCastleWorker scores on two
 * abilities and helpful effects; a JobWorker keeps that person across attempts until he is spent.
 * Each market trade goes through TradeOne to DecideTradeQuantity, which sizes it to market stock
 * and funds, and TradeOrder.traded records whether anything moved so the trader is credited once
 * at the end. Rewards run by rank, each person taking up to three, chosen in a set order and sized
 * against the merit they leave him.
 */
#include "ai/castle_management.h"

#include <cstdint>
#include <initializer_list>

#include "ai/army_composition.h"
#include "ai/magistrate_assignment.h"
#include "ai/personal_phase.h"
#include "domestic/patrol.h"
#include "domestic/recruit_soldiers.h"
#include "domestic/training.h"
#include "domestic/troop_assignment.h"
#include "shell/ui_state.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/growth.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {

// What a job's worker is scored on: two abilities and the effects that help.
struct JobScoring {
    // The two abilities summed for the score, read through AbilityValue.
    int32_t ability[2];  // AbilityKind
    // Effects whose holder gets the matching bonus; 0 marks an unused slot.
    int32_t effect[3];
    int32_t bonus[3];
};
// Indexed by the job value itself; PickCastleWorker admits only jobRecruiting through jobPatrol.
const JobScoring kJobScoring[] = {
    {{abilityValor, abilityIntellect},
     {kEffectMusterMaster, kEffectAccounting, kEffectEtiquette},
     {50, 20, 10}},
    {{abilityLeadership, abilityValor}, {kEffectDrillMaster, kEffectAccounting, 0}, {50, 20, 0}},
    {{abilityValor, abilityIntellect},
     {kEffectMusterMaster, kEffectAccounting, kEffectGuarding},
     {50, 20, 20}},
};

// The least action points of anyone who takes on a castle job, and of the
// acting person who hands one out.
const int kWorkerPoints = 50;
const int kActingLeastPoints = 10;
// Below this a magistrate keeps to his duty.
const int kDutyFreePoints = 100;
// The acting person's share of a job: done himself, by another, by nobody;
// more when the castle is not his home.
const int kOwnJobPoints = 50;
// The acting person patrolling a castle not his home himself needs 50 + 10 = 60 points; leaving a
// lordless one to nobody needs nothing, as JobWorkerFor asks no share there.
const int kOtherJobPoints = 10;
const int kNobodyJobPoints = 20;
const int kAwayJobPoints = 10;

// Job attempts one call may make.
const int kJobAttemptsRecruit = 3;
const int kJobAttemptsPatrol = 5;
// A garrison this large no longer excuses a magistrate from recruiting.
const int kRecruitDutyTroops = 5000;
// At or below this public order a castle that has soldiers does not recruit.
const int kRecruitLeastOrder = 50;
const int kRecruitLeastTownPeople = 30000;
// Gold a castle spends on one recruiting, by the gold it holds.
struct GoldBand {
    // Gold held strictly under below spends spent on one recruiting.
    int32_t below;
    int32_t spent;
};
// 15000 gold spends 3000, exactly 11000 also 3000, and 60000 passes the table to
// kRecruitRichSpend.
const GoldBand kRecruitGoldBands[] = {{11000, 1000}, {20000, 3000}, {30000, 5000}, {50000, 7000}};
const int kRecruitRichSpend = 10000;

// Gold spent on each own recruiting, and needed at hand before it.
const int kOwnRecruitGold = 300;
// Rice a person below corps commander needs to raise his own soldiers.
const int kOwnRecruitLeastRice = 500;
// A woman who leads poorly and is short of rice raises no soldiers of her own.
const int kWomanLeastLeadership = 70;
// Rice under which a woman under the women rule raises none.
const int kWomanLeastRice = 600;
// Points at which own recruiting in the personal phase first calls ChooseCommissionCastle.
const int kCommissionMovePoints = 60;

// Training at or above this is left as it is.
const int kWellTrained = 100;
const int kTrainingLeastGold = 1500;

// Popular support at which patrols stop; the two gold floors below are a non-lord's own purse and
// a lord's castle.
const int kPatrolEnoughSupport = 200;
const int kPatrolLeastOwnGold = 500;
const int kPatrolLeastCastleGold = 5000;

// At or below this castle gold the market runs before the magistrates.
const int kTradeFirstGold = 5000;

// A trader needs this many points; without a trader the acting person needs the home or away
// figure.
const int kTraderLeastPoints = 30;
const int kTraderHomePoints = 20;
const int kTraderAwayPoints = 30;
// Politics experience a trader earns when something moved.
const int kTraderPoliticsExperience = 12;

// Castle soldiers needed before the acting person takes a share of them.
const int kGarrisonShareFloor = 500;
// The garrison a castle keeps while retainers are handed soldiers.
const int kGarrisonKeep = 15000;
// Leadership plus valor a retainer needs to be handed soldiers.
const int kGarrisonLeastStrength = 80;

// Least merit before anyone is rewarded at all.
const int kRewardLeastMerit = 600;
const int kRewardAttempts = 3;
// Leadership plus valor for a fief reward, and the fief under which one is always wanted.
const int kFiefRewardLeastStrength = 140;
const int kFiefRewardSmallFief = 1200;
// Achievement for an item while the lord carries kItemRewardLeastCarried items, and for one
// regardless.
const int kItemRewardAchievement = 2500;
const int kItemRewardRichAchievement = 5000;
const int kItemRewardLeastCarried = 3;
// Purse under which gold comes before a commendation.
const int kGoldRewardPoorPurse = 1000;
const int kCommendationLeastPoints = 20;
// Steps the fief and gold searches may take.
const int kRewardSearchSteps = 50;

// The first 5 held slots are carried; 8 in all.
const int kCarriedItemWords = 5;
const int kHeldItemWords = 8;

// The acting person is a real person id.
bool ActingValid() { return uiState.actingPerson > 0 && uiState.actingPerson < personLimit; }

// Unlike the army's rule, this one asks only leadership: a woman under 70 while sex distinction is
// on.
bool WomenRuleApplies(const Person& p) {
    return gameHeader.noSexDistinction == 0 && p.sex == sexFemale && p.leadership < kWomanLeastLeadership;
}

// Castle lord and every status above it.
bool IsLordly(const Person& p) { return p.status >= statusCastleLord; }

// Any other ability reads politics.
int AbilityValue(const Person& p, int ability) {
    switch (ability) {
        case abilityLeadership: return p.leadership;
        case abilityValor: return p.valor;
        case abilityIntellect: return p.intellect;
        default: return p.politics;
    }
}

// The worker of a run of job attempts: sought once, kept while he can work on.
struct JobWorker {
    // The worker found, 0 for none; sought tells whether PickCastleWorker was already asked, so a
    // failed search is not repeated.
    int32_t person = 0;
    bool sought = false;
};

// The acting person's own readiness to hand out a job at the castle.
bool ActingMayHandOutJob(int castle, bool recruiting) {
    // At least 10 points; under 100 a person holding a duty may hand out only recruiting, and only
    // while the castle has under 5000 soldiers.
    const Person& a = UncheckedActingPerson();
    if (a.actionPoints < kActingLeastPoints) return false;
    if (a.actionPoints < kDutyFreePoints && HoldsDuty(a)) {
        if (!recruiting || castles[castle].totalTroops >= kRecruitDutyTroops) return false;
    }
    return true;
}

// 50 when he works the job himself, 10 when another does, 20 when nobody does, and 10 more away
// from home.
bool ActingCanPayJob(int castle, int worker) {
    const Person& a = UncheckedActingPerson();
    int need = worker == uiState.actingPerson ? kOwnJobPoints : worker > 0 ? kOtherJobPoints : kNobodyJobPoints;
    if (castle != a.homeCastle) need += kAwayJobPoints;
    return a.actionPoints >= need;
}

// Seeks once per run; a result of 0 is kept as well.
int CurrentWorker(JobWorker& w, int job) {
    if (!w.sought) {
        w.person = PickCastleWorker(job);
        w.sought = true;
    }
    return w.person;
}

// A worker who has spent himself is let go; the next attempt seeks another.
void ReleaseSpentWorker(JobWorker& w) {
    // A run with nobody stays with nobody.
    if (w.person <= 0) return;
    const Person& p = persons[w.person];
    // Under 50 points, or under 100 with a duty, the worker is dropped and the next CurrentWorker
    // call seeks again.
    if (p.actionPoints < kWorkerPoints || (HoldsDuty(p) && p.actionPoints < kDutyFreePoints)) w = JobWorker{};
}

// The worker of the next job attempt at a lord's castle, or -1 when the
// acting person cannot pay his share. A castle without lord is worked by nobody.
int JobWorkerFor(JobWorker& w, int castle, int job) {
    // A lordless castle gives worker 0 and asks no points.
    if (castles[castle].lord <= 0) return 0;
    const int worker = CurrentWorker(w, job);
    return ActingCanPayJob(castle, worker) ? worker : -1;
}

// The first band whose bound the gold is under.
int RecruitGoldFor(int gold) {
    for (const GoldBand& band : kRecruitGoldBands) {
        if (gold < band.below) return band.spent;
    }
    return kRecruitRichSpend;
}

bool CastleMayRecruit(const Castle& c, int castle) {
    // A castle with no soldiers may recruit whatever its order.
    if (c.publicOrder <= kRecruitLeastOrder && c.totalTroops > 0) return false;
    // Larger garrisons ask more gold: 12000 soldiers need 5000, 25000 need 10000.
    if (c.totalTroops >= 10000 && c.gold < 5000) return false;
    if (c.totalTroops >= 20000 && c.gold < 10000) return false;
    if (c.gold <= kRecruitLeastGold || c.population < kRecruitLeastTownPeople) return false;
    if (GetCastleSoldierRoom(castle) <= 0) return false;
    // A transport castle stops at kRecruitDutyTroops soldiers.
    return !(c.policy == policyTransport && c.totalTroops >= kRecruitDutyTroops);
}

// True once the quit flag is set or the game is at the player's death ending.
bool PlayerHasDied() { return uiState.quitFlag != 0 || uiState.mainState == GameState::playerDeathEnding; }

// --- market ----------------------------------------------------------------

int32_t* GoodAmount(GoodsTradeAmounts& a, int good) {
    // Rice, horses, guns; any other index reads cannons.
    switch (good) {
        case 0: return &a.rice;
        case 1: return &a.horses;
        case 2: return &a.guns;
        default: return &a.cannons;
    }
}

int MarketStock(const Castle& c, int good) {
    switch (good) {
        case 0: return c.riceStock;
        case 1: return c.horseStock;
        case 2: return c.gunStock;
        default: return c.cannonStock;
    }
}

const int kGoods = 4;
enum Good : int32_t { goodRice = 0, goodHorses = 1, goodGuns = 2, goodCannons = 3 };

// A fresh amounts with only this good is sized and traded in the order's direction; the result is
// the quantity that moved, 0 when none.
int TradeOne(TradeOrder& order, int direction, int good, int amount) {
    GoodsTradeAmounts amounts{};
    *GoodAmount(amounts, good) = amount;
    order.direction = direction;
    return DecideTradeQuantity(order, amounts, amount);
}

// Repeated purchases of one lot: stops when one buys nothing, when what is
// held (the castle's stock, or the projected rice the caller counts) reaches
// enough, or when the gold falls below keepGold.
void BuyLots(TradeOrder& order, int good, int lot, int tries, int32_t* held, bool countBought, int enough,
             int keepGold) {
    // For arms, held points at the castle's stock, which the trade itself raises, so countBought
    // is false; for rice it is the projected harvest the caller keeps, raised here by each
    // purchase.
    const Castle& c = castles[uiState.selectedCastle];
    for (int i = 0; i < tries; ++i) {
        const int bought = TradeOne(order, tradeBuy, good, lot);
        if (bought <= 0) return;
        if (countBought) *held += bought;
        // Checked after each purchase, so one lot may take the gold under keepGold.
        if (*held >= enough || c.gold < keepGold) return;
    }
}

// A purchase lot the castle buys while goods are cheap and it is rich.
struct CheapPurchase {
    int32_t good;
    int32_t leastGold;
    int32_t highestPrice;
    int32_t leastStock;
    int32_t enough;
    int32_t lot;
};
// Horses and guns: 500 a lot, up to 20 lots, with 30000 gold, a price at most 250 or 500, at least
// 100 at market and under 20000 held. Cannons: one at a time up to 10, with 50000 gold and a price
// at most 25000. Buying stops when gold drops under leastGold.
const CheapPurchase kCheapArms[] = {
    {goodHorses, 30000, 250, 100, 20000, 500},
    {goodGuns, 30000, 500, 100, 20000, 500},
    {goodCannons, 50000, 25000, 1, 10, 1},
};
const int kArmsTries = 20;

// Any other good points at the castle's rice.
int32_t* CastleStock(Castle& c, int good) {
    switch (good) {
        case goodHorses: return &c.horses;
        case goodGuns: return &c.guns;
        case goodCannons: return &c.cannons;
        default: return &c.provisions;
    }
}

int MarketPrice(const Castle& c, int good) {
    switch (good) {
        case goodRice: return c.ricePrice;
        case goodHorses: return c.horsePrice;
        case goodGuns: return c.gunPrice;
        default: return c.cannonPrice;
    }
}

// --- rewards ---------------------------------------------------------------

int ItemOrNone(int id) { return id > 0 && id < kItemIdEnd ? id : 0; }

// The person's eight item slots, carried ones first; 0 for an empty slot or
// an id outside the item table.
void ReadHeldItems(int person, int32_t (&ids)[kHeldItemWords]) {
    // Slots past the carried ones come from extraHeld.
    const PersonItems& items = personItems[person];
    for (int w = 0; w < kCarriedItemWords; ++w) ids[w] = ItemOrNone(items.held[w]);
    for (int w = kCarriedItemWords; w < kHeldItemWords; ++w) {
        ids[w] = ItemOrNone(items.extraHeld[w - kCarriedItemWords]);
    }
}

// Only the five carried slots: an item the data files placed in the others
// is no part of what the lord has about him to give away.
int CarriedItemCount(int person) {
    // Reads all eight slots but counts only the carried ones.
    int32_t ids[kHeldItemWords];
    ReadHeldItems(person, ids);
    int count = 0;
    for (int w = 0; w < kCarriedItemWords; ++w) count += ids[w] > 0 ? 1 : 0;
    return count;
}

// One flag per reward kind from 1; 0 means the kind may be given.
bool RewardAvailable(const int32_t* flags, int kind) { return flags[kind - 1] == 0; }

// The fief the person needs to keep his troops and his own retainers.
int FiefNeed(const Person& p) {
    // A woman under the women rule needs no fief, so only the small-fief test can win her one.
    if (WomenRuleApplies(p)) return 0;
    // A class limit of 1000 with 150 expenses needs 1200 + 150 = 1350.
    return ClassLimit(p.grade) * 6 / 5 + p.expenses;
}

// What the rewarded person would still have in merit after the order.
int MeritLeftAfter(const RewardOrder* order) {
    // A negative result means the order is worth more than his merit.
    return persons[order->person].merit - ComputeRewardValue(order);
}

// The amount is zeroed because the pick functions add their steps onto it; an amount left at 0
// means nothing could be given.
bool TryAmount(RewardOrder* order, int kind, void (*pick)(RewardOrder*)) {
    order->kind = kind;
    order->amount = 0;
    pick(order);
    return order->amount > 0;
}

bool TryItem(RewardOrder* order) {
    const int item = PickRewardItem(order->person);
    if (item <= 0) return false;
    order->kind = rewardItem;
    order->amount = item;
    return true;
}

// The reward of one attempt, in the order a lord thinks of them; false when
// none fits.
bool ChooseOneReward(RewardOrder* order, const int32_t* flags, bool commended) {
    // Promotion first whenever open; then a fief for a strong person short of fief, an item at
    // 2500 achievement while the lord carries 3 items, gold for a purse under 1000, one
    // commendation per run while the lord has 20 points, an item at 5000 achievement, any gold,
    // and last any fief.
    const Person& p = persons[order->person];
    const Person& lord = UncheckedActingPerson();
    if (RewardAvailable(flags, rewardPromotion)) {
        order->kind = rewardPromotion;
        order->amount = p.grade + 1;
        return true;
    }
    const bool fief = RewardAvailable(flags, rewardFief);
    const bool item = RewardAvailable(flags, rewardItem);
    const bool gold = RewardAvailable(flags, rewardGold);
    if (fief && p.leadership + p.valor >= kFiefRewardLeastStrength &&
        (p.fief < FiefNeed(p) || p.fief < kFiefRewardSmallFief) && TryAmount(order, rewardFief, PickRewardFief)) {
        return true;
    }
    if (item && p.achievement >= kItemRewardAchievement &&
        CarriedItemCount(uiState.actingPerson) >= kItemRewardLeastCarried && TryItem(order)) {
        return true;
    }
    if (gold && p.gold < kGoldRewardPoorPurse && TryAmount(order, rewardGold, PickRewardMoney)) return true;
    if (!commended && RewardAvailable(flags, rewardCommendation) &&
        lord.actionPoints >= kCommendationLeastPoints) {
        order->kind = rewardCommendation;
        order->amount = 0;
        return true;
    }
    if (item && p.achievement >= kItemRewardRichAchievement && TryItem(order)) return true;
    if (gold && TryAmount(order, rewardGold, PickRewardMoney)) return true;
    return fief && TryAmount(order, rewardFief, PickRewardFief);
}

}  // namespace

// Scores each active person of the acting house at the castle who serves the acting person
// directly, has 50 points and holds no duty; later ids win ties. 0 when the castle has no lord or
// nobody qualifies.
int PickCastleWorker(int job) {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || !ActingValid() || job < jobRecruiting || job > jobPatrol) return 0;
    if (castles[castle].lord <= 0) return 0;
    const int acting = uiState.actingPerson;
    const JobScoring& scoring = kJobScoring[job];
    int best = 0;
    int bestScore = 0;
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (p.state != personActive || p.house != UncheckedActingPerson().house || p.location != castle)
            continue;
        if (p.superior != acting || p.actionPoints < kWorkerPoints || HoldsDuty(p)) continue;
        int score = AbilityValue(p, scoring.ability[0]) + AbilityValue(p, scoring.ability[1]);
        for (int k = 0; k < 3; ++k) {
            // A bonus counts when FindEffectSource finds any source of the effect.
            if (scoring.effect[k] > 0 && FindEffectSource(id, scoring.effect[k]) > 0) score += scoring.bonus[k];
        }
        if (best == 0 || score >= bestScore) {
            best = id;
            bestScore = score;
        }
    }
    return best;
}

// Up to three recruitings, each re-checking the acting person at a lorded castle, the castle
// itself and his share of the job; the gold of each follows the castle's gold at that moment.
void RecruitSoldiersAi() {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || !ActingValid()) return;
    Castle& c = castles[castle];
    JobWorker w;
    for (int attempt = 0; attempt < kJobAttemptsRecruit; ++attempt) {
        if (c.lord > 0 && !ActingMayHandOutJob(castle, true)) return;
        if (!CastleMayRecruit(c, castle)) return;
        const int worker = JobWorkerFor(w, castle, jobRecruiting);
        if (worker < 0) return;
        RecruitSoldiers(worker, RecruitGoldFor(c.gold), recruitCastle);
        ReleaseSpentWorker(w);
    }
}

// Up to three times while he has points, gold, rice for his rank, town people at home and troops
// under his class limit.
void RecruitOwnSoldiersAi() {
    if (!ActingValid()) return;
    Person& a = UncheckedActingPerson();
    if (WomenRuleApplies(a) && a.provisions < kWomanLeastRice) return;
    if (!IsCastleOnMap(a.homeCastle)) return;
    // Leaves his home castle selected for whatever runs after.
    uiState.selectedCastle = a.homeCastle;
    for (int attempt = 0; attempt < kJobAttemptsRecruit; ++attempt) {
        if (a.actionPoints < kWorkerPoints || a.gold < kOwnRecruitGold) return;
        if (castles[uiState.selectedCastle].population < kRecruitLeastTownPeople) return;
        if (a.status < statusCorpsCommander && a.provisions < kOwnRecruitLeastRice) return;
        if (a.troops >= ClassLimit(a.grade)) return;
        if (gameHeader.phase == phasePersonal && a.actionPoints >= kCommissionMovePoints) {
            ChooseCommissionCastle(commissionRecruiting, commissionLargest);
        }
        RecruitSoldiers(uiState.actingPerson, kOwnRecruitGold, recruitPersonal);
    }
}

// A castle lord or higher has the castle's soldiers trained by a worker, on castle gold and castle
// training; anyone else trains his own.
void TrainSoldiersAi() {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || !ActingValid()) return;
    const Castle& c = castles[castle];
    const Person& a = UncheckedActingPerson();
    const bool lordly = IsLordly(a);
    if (!lordly && a.training >= kWellTrained) return;
    if (lordly && (c.gold < kTrainingLeastGold || c.training >= kWellTrained)) return;
    if (c.lord > 0) {
        if (a.actionPoints < kActingLeastPoints) return;
        if (!lordly && a.actionPoints < kWorkerPoints) return;
        if (HoldsDuty(a) && a.actionPoints < kDutyFreePoints) return;
    }
    // PickCastleWorker may find nobody; 0 is then paid for as a job nobody works.
    const int trainer = lordly ? PickCastleWorker(jobTraining) : uiState.actingPerson;
    if (c.lord > 0 && !ActingCanPayJob(castle, trainer)) return;
    TrainSoldiers(trainer);
}

// Up to five patrols while support stays under 200; a lord needs castle gold, anyone else his own,
// and the run ends at once if the player has died.
void PatrolCastleAi() {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || !ActingValid()) return;
    const Castle& c = castles[castle];
    const Person& a = UncheckedActingPerson();
    JobWorker w;
    for (int attempt = 0; attempt < kJobAttemptsPatrol; ++attempt) {
        if (c.popularSupport >= kPatrolEnoughSupport) return;
        if (IsLordly(a) ? c.gold < kPatrolLeastCastleGold : a.gold < kPatrolLeastOwnGold) return;
        if (c.lord > 0 && !ActingMayHandOutJob(castle, false)) return;
        const int worker = JobWorkerFor(w, castle, jobPatrol);
        if (worker < 0) return;
        PatrolCastle(worker);
        if (PlayerHasDied()) return;
        ReleaseSpentWorker(w);
    }
}

void RunCastleMagistratesAi() {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || !ActingValid()) return;
    // Incomes are computed before either step.
    ComputeAllCastleIncomes();
    // A poor castle sells its surplus before the budgets take what gold it has.
    if (castles[castle].gold <= kTradeFirstGold) {
        // Selling first gives a poor castle the gold of its surplus before the magistrates are
        // assigned.
        TradeAtCastleMarketAi();
        AssignMagistrates();
    } else {
        AssignMagistrates();
        TradeAtCastleMarketAi();
    }
}

// The first person with a trading effect is taken at once; otherwise the one with most points,
// earliest on ties; 0 for none.
int PickCastleTrader() {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || !ActingValid()) return 0;
    const int lord = castles[castle].lord;
    int best = 0;
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (p.state != personActive || p.location != castle || p.house != UncheckedActingPerson().house)
            continue;
        if (p.injury == injuryDead || (id != lord && p.superior != lord)) continue;
        if (p.actionPoints < kTraderLeastPoints) continue;
        if (FindEffectSource(id, kEffectTrading) > 0) return id;
        if (best == 0 || p.actionPoints > persons[best].actionPoints) best = id;
    }
    return best;
}

// A lordless castle trades with no trader and asks no points.
void TradeAtCastleMarketAi() {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || !ActingValid()) return;
    Castle& c = castles[castle];
    const Person& a = UncheckedActingPerson();
    const bool lorded = c.lord > 0;
    if (lorded && a.actionPoints < kActingLeastPoints) return;
    int trader = 0;
    if (lorded) {
        trader = PickCastleTrader();
        const int need = castle == a.homeCastle ? kTraderHomePoints : kTraderAwayPoints;
        // Without a trader the acting person needs 20 points at home, 30 away.
        if (trader == 0 && a.actionPoints < need) return;
    }
    // Set even when 0, so no earlier officer carries over into the trades.
    uiState.currentOfficer = trader;

    TradeOrder order{};
    // The rice the castle will hold at harvest; sales take from it and purchases add to it.
    int32_t rice = ProjectCastleRiceAtHarvest(castle);
    // Surplus rice is sold down to a reserve; a rich castle waits for a better price.
    const int sellPrices[2] = {45, 60};
    // Both passes run but the gold test admits one: under 10000 gold it sells at a price of 45 or
    // more, from 10000 at 60. With 45000 rice projected it offers 25000, down to a 20000 reserve,
    // never over 50000 at once.
    for (int rich = 0; rich < 2; ++rich) {
        if ((c.gold >= 10000) != (rich == 1) || rice < 30000 || c.ricePrice < sellPrices[rich]) continue;
        int amount = rice - 20000;
        if (amount > 50000) amount = 50000;
        rice -= TradeOne(order, tradeSell, goodRice, amount);
    }
    // Short of rice it buys 10000 lots until 10000 is projected, while the market holds 1000 and
    // the gold stays above 100.
    if (rice < 10000 && c.riceStock >= 1000) BuyLots(order, goodRice, 10000, 100, &rice, true, 10000, 101);
    // A rich castle buys cheap rice toward 100000, keeping 20000 gold.
    if (c.gold >= 20000 && c.ricePrice <= 40 && c.riceStock >= 1000 && rice < 100000) {
        BuyLots(order, goodRice, 10000, 100, &rice, true, 100000, 20000);
    }
    for (const CheapPurchase& k : kCheapArms) {
        int32_t* held = CastleStock(c, k.good);
        if (c.gold < k.leastGold || MarketPrice(c, k.good) > k.highestPrice) continue;
        if (MarketStock(c, k.good) < k.leastStock || *held >= k.enough) continue;
        BuyLots(order, k.good, k.lot, kArmsTries, held, false, k.enough, k.leastGold);
    }
    // A castle under 20000 gold sells horses and guns above 12000: 15000 horses sell 3000, at most
    // 50000 at once.
    for (int good : {goodHorses, goodGuns}) {
        const int held = *CastleStock(c, good);
        if (held <= 12000 || c.gold >= 20000) continue;
        TradeOne(order, tradeSell, good, held - 12000 > 50000 ? 50000 : held - 12000);
    }

    // The trader is credited only when something moved at a lorded castle.
    if (order.traded == 0 || !lorded) return;
    AddAbilityExperience(trader, abilityPolitics, kTraderPoliticsExperience);
    AwardMeritAndFame(trader, 1, 0, 0);
    SpendActionPoints(trader, castle, kTradeBuyerActionPoints);
    ClampPersonValues(trader);
    ClampPersonValues(uiState.actingPerson);
}

// Funds are the acting person's gold in the personal phase, the castle's otherwise. The good
// traded is the highest-index one with an amount; it is cut to largest and, when buying, every
// good to the market's stock.
int DecideTradeQuantity(TradeOrder& order, GoodsTradeAmounts& amounts, int largest) {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || !ActingValid()) return 0;
    const Castle& c = castles[castle];
    const bool buying = order.direction == tradeBuy;
    const int64_t funds = gameHeader.phase == phasePersonal ? UncheckedActingPerson().gold : c.gold;

    int good = -1;
    for (int g = 0; g < kGoods; ++g) {
        if (*GoodAmount(amounts, g) > 0) good = g;
    }
    if (good < 0) return 0;
    int32_t* amount = GoodAmount(amounts, good);
    if (*amount > largest) *amount = largest;
    if (buying) {
        for (int g = 0; g < kGoods; ++g) {
            const int stock = MarketStock(c, g);
            if (*GoodAmount(amounts, g) > stock) *GoodAmount(amounts, g) = stock;
        }
    }
    amounts.total = ComputeGoodsTradeTotal(amounts, order);
    if (buying && amounts.total > funds) {
        // Cuts in 5% steps, taking the first the funds cover: a total of 10000 against 8200 passes
        // 95, 90 and 85% and buys 80% of the amount. With no step fitting the amount stays and the
        // recheck refuses it.
        for (int cut = 5; cut <= 95; cut += 5) {
            if (funds < static_cast<int64_t>(amounts.total) * (100 - cut) / 100) continue;
            *amount = static_cast<int32_t>(static_cast<int64_t>(*amount) * (100 - cut) / 100);
            break;
        }
        amounts.total = ComputeGoodsTradeTotal(amounts, order);
        if (amounts.total > funds) return 0;
    }
    const int quantity = *amount;
    // traded is cleared so this trade's own result is read, then joined with what earlier trades
    // set.
    const int32_t tradedBefore = order.traded;
    order.traded = 0;
    ApplyGoodsTrade(amounts, order);
    const bool moved = order.traded == 1;
    order.traded = tradedBefore != 0 || moved ? 1 : 0;
    return moved ? quantity : 0;
}

// The acting person first takes his share when the castle has 500 soldiers. Only a castle with no
// soldier room left and over 15000 goes on, handing soldiers to one retainer at a time until it
// holds 15000 or nobody is left.
void AssignSoldiersAi() {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || !ActingValid()) return;
    const Castle& c = castles[castle];
    const int acting = uiState.actingPerson;
    auto handOver = [castle](int person) {
        AssignTroopsToRetainer(castle, person, assignSoldiers);
        // Horses and guns follow the arm the person is best at.
        const int arm = ClassifyBestArm(person);
        if (arm == troopCavalry || arm == troopMountedGuns) AssignTroopsToRetainer(castle, person, assignHorses);
        if (arm == troopGuns || arm == troopMountedGuns) AssignTroopsToRetainer(castle, person, assignGuns);
    };
    if (c.troops >= kGarrisonShareFloor) handOver(acting);
    if (GetCastleSoldierRoom(castle) > 0 || c.troops <= kGarrisonKeep) return;

    // Women are not kept out here: a strong woman of the house takes soldiers too.
    bool served[personLimit] = {};
    const int house = UncheckedActingPerson().house;
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        bool candidate = p.state == personActive && p.house == house && p.location == castle &&
                         p.injury != injuryDead && p.leadership + p.valor >= kGarrisonLeastStrength;
        if (candidate && p.status != statusDaimyo) {
            // A fief of six times a fifth of the class limit, divided first: a limit of 1003 gives
            // 200 × 6 = 1200.
            candidate = p.fief >= ClassLimit(p.grade) / 5 * 6 && ProjectPersonRiceAtHarvest(id) > 0;
        }
        // Marks everyone who may not take soldiers, and later everyone who has.
        served[id] = !candidate;
    }
    while (c.troops > kGarrisonKeep) {
        int choice = 0;
        for (int id = 1; id < personLimit; ++id) {
            if (served[id]) continue;
            const Person& p = persons[id];
            if (choice == 0) {
                choice = id;
                continue;
            }
            const Person& chosen = persons[choice];
            // A person replaces the choice when he serves the acting person and the choice does
            // not, or when his leadership is higher.
            if (chosen.superior != acting && p.superior == acting) {
                choice = id;
            } else if (p.leadership > chosen.leadership) {
                choice = id;
            }
        }
        if (choice == 0) return;
        handOver(choice);
        served[choice] = true;
    }
}

namespace {

// Whether the acting lord is the one to reward the person, whatever his rank.
bool IsOwnRewardCandidate(const Person& p, int acting) {
    // Active, alive, serving the acting person directly or dispatched by him, and with 600 merit.
    if (p.state != personActive || p.injury == injuryDead) return false;
    if (p.superior != acting && p.dispatchingMaster != acting) return false;
    // A man lent to him by another lord is rewarded by that lord.
    if (p.superior == acting && p.dispatchingMaster > 0) return false;
    return p.merit >= kRewardLeastMerit;
}

}  // namespace

void RewardSubordinatesAi() {
    if (!ActingValid()) return;
    const int acting = uiState.actingPerson;
    // Most lords have nobody to reward: one look over the persons settles it
    // before the passes by rank.
    bool anyone = false;
    // Stops at the first candidate.
    for (int id = 1; id < personLimit && !anyone; ++id) anyone = IsOwnRewardCandidate(persons[id], acting);
    if (!anyone) return;
    // Corps commanders first, then castle lords, then everyone below them.
    const int passStatus[3] = {statusCorpsCommander, statusCastleLord, statusRetainer};
    for (int pass = 0; pass < 3; ++pass) {
        for (int id = 1; id < personLimit; ++id) {
            const Person& p = persons[id];
            // The third pass takes every status below castle lord.
            const bool inPass = pass < 2 ? p.status == passStatus[pass] : p.status < statusCastleLord;
            if (!inPass || !IsOwnRewardCandidate(p, acting)) continue;
            ChooseSubordinateReward(id);
        }
    }
}

// Up to three rewards; availability is read again each time, since the last reward may close a
// kind, and the run stops when none fits or his merit falls under kRewardMerit.
void ChooseSubordinateReward(int person) {
    if (person <= 0 || person >= personLimit || !ActingValid()) return;
    bool commended = false;
    for (int attempt = 0; attempt < kRewardAttempts; ++attempt) {
        RewardOrder order{person, rewardNone, 0};
        int32_t flags[kRewardKinds];
        GetRewardAvailability(person, flags);
        if (!ChooseOneReward(&order, flags, commended)) return;
        // Keeps the commendation to once per run.
        if (order.kind == rewardCommendation) commended = true;
        ApplyReward(&order);
        if (persons[person].merit < kRewardMerit) return;
    }
}

// The margin is the home castle's rice income less its expense for a daimyo, the lord's fief less
// expenses otherwise; it needs 20100 or 1400 and must keep 20000 or 1200. Steps are 400 from a
// margin of 50000 or 3000, else 100. A lord with 3000 fief and 1500 expenses has margin 1500: 400
// would leave 1100, under 1200, so he grants 300.
void PickRewardFief(RewardOrder* order) {
    if (order == nullptr || order->person <= 0 || order->person >= personLimit || !ActingValid()) return;
    const Person& lord = UncheckedActingPerson();
    const Person& p = persons[order->person];
    const bool daimyo = lord.status == statusDaimyo;
    int64_t margin;
    if (daimyo) {
        if (!IsCastleOnMap(lord.homeCastle)) return;
        const CastleIncome& income = castleIncome[lord.homeCastle];
        margin = static_cast<int64_t>(income.provisions) - income.provisionsExpense;
    } else {
        margin = static_cast<int64_t>(lord.fief) - lord.expenses;
    }
    if (margin < (daimyo ? 20100 : 1400)) return;
    const int floor = daimyo ? 20000 : 1200;
    const int step = (daimyo ? margin >= 50000 : margin >= 3000) ? 400 : 100;
    // The grant stops where a reward's fief must stop; past what a person may
    // hold, his clamp takes the rest back while the merit counts it all.
    const int room = p.fief < kRewardFiefLimit ? kRewardFiefLimit - p.fief : 0;
    // The search ends at the room, at the floor, or when the person's merit left drops under 100.
    for (int i = 0; i < kRewardSearchSteps; ++i) {
        order->amount += step;
        if (order->amount > room) {
            order->amount = room;
            return;
        }
        if (margin - order->amount < floor) {
            order->amount -= 100;
            return;
        }
        if (MeritLeftAfter(order) < 100) return;
    }
}

// The payer is the home castle's gold for a daimyo, the lord's own otherwise. Steps of 200 stop
// before leaving the keep or less: 1700 gold with a keep of 1000 gives 600, since 800 would leave
// 900; merit left under kRewardMerit also ends it.
void PickRewardMoney(RewardOrder* order) {
    if (order == nullptr || order->person <= 0 || order->person >= personLimit || !ActingValid()) return;
    const Person& lord = UncheckedActingPerson();
    const bool daimyo = lord.status == statusDaimyo;
    int payer;
    if (daimyo) {
        if (!IsCastleOnMap(lord.homeCastle)) return;
        payer = castles[lord.homeCastle].gold;
    } else {
        payer = lord.gold;
    }
    const int keep = daimyo ? 10000 : 1000;
    if (payer <= keep + 200) return;
    for (int i = 0; i < kRewardSearchSteps; ++i) {
        order->amount += 200;
        if (payer - order->amount <= keep) {
            order->amount -= 200;
            return;
        }
        if (MeritLeftAfter(order) < kRewardMerit) return;
    }
}

// Gives away the lowest-grade item, grade 1 to 9, of a kind the lord holds twice; all eight slots
// count here, and the earliest slot wins ties. 0 when none.
int PickRewardItem(int person) {
    if (person <= 0 || person >= personLimit || !ActingValid()) return 0;
    const int lord = uiState.actingPerson;
    int32_t ids[kHeldItemWords];
    ReadHeldItems(lord, ids);
    int best = 0;
    int bestGrade = 0;
    for (int w = 0; w < kHeldItemWords; ++w) {
        const int item = ids[w];
        if (item == 0) continue;
        const int grade = itemDefs[item].grade;
        if (grade < 1 || grade > 9 || HasDuplicateItemKind(lord, w) == 0) continue;
        if (best == 0 || grade < bestGrade) {
            best = item;
            bestGrade = grade;
        }
    }
    return best;
}

// 1 when another slot of the person holds an item of the same kind; an empty or out-of-range slot
// gives 0.
int HasDuplicateItemKind(int person, int slot) {
    if (person < 0 || person >= personLimit || slot < 0 || slot >= kHeldItemWords) return 0;
    int32_t ids[kHeldItemWords];
    ReadHeldItems(person, ids);
    const int item = ids[slot];
    if (item == 0) return 0;
    for (int w = 0; w < kHeldItemWords; ++w) {
        if (w != slot && ids[w] > 0 && itemDefs[ids[w]].kind == itemDefs[item].kind) return 1;
    }
    return 0;
}
