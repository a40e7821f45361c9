/*
 * Runs the computer lord's dealings with local powers and his covert operations during his turn.
 * RunLocalPowerRequestsAi points uiState.selectedCastle at the castle where the lord stands, then
 * tries trade, three kinds of hire, propaganda, supplies, defamation and gifts in a fixed order.
 * Each of those picks at most one power and hands it through SendTo, which stores it in
 * uiState.missionTarget for IssuePowerRequest to build, score and execute an order.
 * RunCovertOperationsAi runs scouting, castle plots, poaching, defection and assassination; each
 * scores its targets, then repeats IssueCovertOperation while the home castle's gold and the
 * lord's action points last. Every routine reads the acting person, the acting house and the
 * selected castle, so these must be set before any of them is called.
 */
#include "ai/power_requests_covert.h"

#include "ai/diplomacy_decisions.h"
#include "ai/recruitment_appointments.h"
#include "diplomacy/covert.h"
#include "diplomacy/mission_order.h"
#include "diplomacy/power_requests.h"
#include "domestic/recruit_person.h"
#include "kit/kit.h"
#include "shell/int_math.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

// What the acting lord needs in hand; a magistrate keeps his strength for his duty.
const int kRequestLeastPoints = 20;
// Each routine here returns early when the lord's points drop below its least, so the order of
// calls decides which kinds still run once points run low.
const int kCovertLeastPoints = 10;
const int kMagistrateLeastPoints = 100;
// Below this the acting person cannot go himself when nobody else is sent.
const int kGoingHimselfPoints = 20;

// Requests to local powers.
const int kTradeLeastGold = 15000;
const int kGiftLeastGold = 5000;
const int kGiftsPerTurn = 3;
// A gift is a tenth of the home castle's gold, clamped to 1000..10000: with 42000 gold it is 4200,
// with 150000 it is 10000, and at the 5000 gold a gift needs it is raised to 1000.
const int kGiftGoldShare = 10;
const int kGiftLeastAmount = 1000;
const int kGiftMostAmount = 10000;
const int kGiftLeastFriendship = 30;
const int kMostFriendship = 200;
const int kTrustedFriendship = 100;
const int kBoughtContribution = 100;
const int kCourtContribution = 200;
const int kSuppliesContribution = 300;
const int kHireContribution = 200;
// A power is hired only while the target house's friendship with it is below 150.
const int kTargetHostileBelow = 150;
const int kHiredArmyTroops = 10000;
const int kLeastInfluenceTargets = 3;
// Propaganda counts another power only when it is no farther than 359 from the lord's castle.
const int kFarPowerDistance = 359;
// The defamation draw skips the request when KitRand() % 1000 exceeds 500, so it goes ahead on 501
// of the 1000 values.
const int kDefamationDraw = 1000;
const int kDefamationGoesOn = 500;
// A power's influence reaches scale x 30 + 50: a scale-3 power reaches castles up to 140 away.
const int kInfluenceRangePerScale = 30;
const int kInfluenceRangeBase = 50;
// A hired strike reaches scale x 300 + 500: a scale-2 power reaches 1100.
const int kStrikeRangePerScale = 300;
const int kStrikeRangeBase = 500;
const int kSwayedSupport = 10;

// Covert operations.
const int kCovertFromTurn = 3;
const int kCovertLeastGold = 5000;
const int kCovertGoesOnGold = 10000;
// Covert kinds numbered up to covertRobbery cost 400; the later kinds cost 100.
const int kCostStrike = 400;
const int kCostPlot = 100;
const int kPlotRepeats = 3;
const int kDefectionRepeats = 10;
const int kPoachRepeats = 5;
const int kAssassinationRepeats = 3;
const int kWallsWorthBreaking = 100;
const int kLootWorthTaking = 1000;
const int kSparingFriendship = 50;
const int kPlotSparingFidelity = 5;
const int kPoachSparingFidelity = 4;
// A daimyo can take on a new man when his castle's provisions less their expense are at least
// 20800; any other lord needs fief less expenses of at least 2000.
const int kDaimyoRiceForNewMan = 20800;
const int kLordFiefForNewMan = 2000;
// Another house's candidates are looked at half the time.
const int kOtherHouseDraw = 1000;
// IsLookedAt passes when KitRand() % 1000 is 500 or more: 500 of the 1000 values, exactly half.
const int kOtherHouseLooks = 500;
// A person's agent value.
const int kAgentEffectBonus = 50;
const int kAgentKnackBonus = 25;
// Indexed by covert kind: the effect that makes a man better fit for that kind of operation.
const int kCovertAgentEffects[kCovertKinds] = {kEffectRumour,   kEffectIncitement, kEffectArson,
                                               kEffectSabotage, kEffectRobbery,    kEffectAssassin,
                                               kEffectRumour,   kEffectScouting};

// Every routine treats 0 as having no home and does nothing, so an off-map selection stops them
// all.
int Home() { return IsCastleOnMap(uiState.selectedCastle) ? uiState.selectedCastle : 0; }

// Clamps the header's difficulty into the beginner..advanced range, so an out-of-range value acts
// as the nearest level.
int GameDifficulty() {
    const int d = gameHeader.difficulty;
    return d < difficultyBeginner ? difficultyBeginner : d > difficultyAdvanced ? difficultyAdvanced : d;
}

bool IsDead(const Person& p) { return p.state == personDead || p.injury == injuryDead; }

// True when nobody acts. A lord on a duty needs 100 points whatever least is asked: a magistrate
// with 60 points fails even a 20-point request.
bool HasTooFewPoints(int least) {
    const int acting = ActingPersonOrNobody();
    if (acting == 0) return true;
    const Person& a = persons[acting];
    return a.actionPoints < least || (a.duty != dutyNone && a.actionPoints < kMagistrateLeastPoints);
}

// The castle where the power stands, or 0 when it stands at none on the map.
int PowerCastle(int power) {
    const int castle = CastleOrNone(localPowers[PowerOrNone(power)].location);
    return IsCastleOnMap(castle) ? castle : 0;
}

// The daimyo's aim; a house that is gone, or his own, is no target.
int TargetHouse(int house) {
    // The target must also have a head, so a house with none counts as gone.
    const int target = HouseOrNone(houses[HouseOrNone(house)].targetHouse);
    return target > 0 && target != house && houses[target].head > 0 ? target : 0;
}

// Requests to local powers

const PowerRelation& Relation(int house, int power) { return powerRelations[HouseOrNone(house)][PowerOrNone(power)]; }

// A power the acting house may send to from the selected castle.
bool IsPowerCandidate(int power) {
    // A power is in reach only when IsPowerWithinRange returns exactly 1 for the selected castle
    // and the acting house.
    return PowerOrNone(power) > 0 && IsPowerWithinRange(power, Home(), ActingHouseOrNone()) == 1;
}

// Both tests must hold: contribution at least the given amount and friendship at least 100.
bool IsTrustedBy(int power, int house, int contribution) {
    const PowerRelation& r = Relation(house, power);
    return r.contribution >= contribution && r.friendship >= kTrustedFriendship;
}

// A zero power means nothing was chosen and nothing is sent; missionTarget must be set before
// IssuePowerRequest, which reads it instead of a parameter.
void SendTo(int power, int kind, int target) {
    if (power == 0) return;
    uiState.missionTarget = power;
    IssuePowerRequest(kind, target);
}

// A gift goes first to powers at the house's own castles; the local samurai
// and the monks, once chosen, give way only to their own kind.
bool IsBetterGiftTarget(int candidate, int choice, int house) {
    // Decides whether candidate replaces the current choice: any candidate beats none; a power at
    // a castle of the house beats one elsewhere; the same kind compares scale; otherwise the
    // candidate wins unless the choice is local samurai or monks, so pirates replace merchants but
    // never monks.
    if (choice == 0) return true;
    const bool candidateAtHome = IsHouseCastle(PowerCastle(candidate), house);
    const bool choiceAtHome = IsHouseCastle(PowerCastle(choice), house);
    if (candidateAtHome != choiceAtHome) return candidateAtHome;
    const LocalPower& c = localPowers[candidate];
    const LocalPower& k = localPowers[choice];
    if (c.kind == k.kind) return c.scale > k.scale;
    return k.kind != powerLocalSamurai && k.kind != powerMonks;
}

// Local samurai and pirates never spread word; the court does not defame and needs 200
// contribution where others need 100, and the power must have at least three influence targets
// around it.
bool IsPropagandaCandidate(int power, int mode, int target) {
    const int kind = localPowers[power].kind;
    const int house = ActingHouseOrNone();
    if (kind == powerLocalSamurai || kind == powerPirates) return false;
    if (mode == defamationOfTarget && kind == powerCourt) return false;
    if (!IsTrustedBy(power, house, kind == powerCourt ? kCourtContribution : kBoughtContribution)) return false;
    return CountPowerInfluenceTargets(power, target, mode) >= kLeastInfluenceTargets;
}

// Compares the power with the current choice, so the caller's loop keeps the strongest fitting
// power.
bool IsHireCandidate(int power, int order, int target, int choice) {
    const int house = ActingHouseOrNone();
    const LocalPower& lp = localPowers[power];
    // A power that already has an order target, or that the house cannot trust with contribution
    // 200, is passed over.
    if (lp.orderTarget > 0 || !IsTrustedBy(power, house, kHireContribution)) return false;
    const int theirs = Relation(target, power).friendship;
    // The target house must like the power less than 150 and no more than the acting house does.
    if (theirs >= kTargetHostileBelow || theirs > Relation(house, power).friendship) return false;
    const LocalPower& k = localPowers[choice];
    switch (order) {
        case hireAttack:
            // An attack needs at least 10000 troops, no court, ninja or merchants, and more troops
            // than the choice; a plot needs ninja and plunder needs pirates, each of a larger
            // scale than the choice.
            if (lp.troops < kHiredArmyTroops || lp.kind == powerCourt || lp.kind == powerNinja ||
                lp.kind == powerMerchants) {
                return false;
            }
            if (choice > 0 && lp.troops <= k.troops) return false;
            break;
        case hirePlot:
            if (lp.kind != powerNinja || (choice > 0 && lp.scale <= k.scale)) return false;
            break;
        default:
            if (lp.kind != powerPirates || (choice > 0 && lp.scale <= k.scale)) return false;
            break;
    }
    // The target house must not favour the hired power more than the one already in view.
    if (choice > 0 && theirs > Relation(target, choice).friendship) return false;
    // A power with no castle of the target within its reach is no candidate.
    return FindPowerTargetCastle(power, target, order) > 0;
}

// Covert operations

// The house spared by a lord of good faith: bound to his by treaty and friendly.
bool IsSpared(int house, int other, int fidelity) {
    const int acting = ActingPersonOrNobody();
    if (acting == 0 || persons[acting].fidelity < fidelity) return false;
    const HouseRelation& r = houseRelations[HouseOrNone(house)][HouseOrNone(other)];
    return r.treaty != treatyNone && r.friendship >= kSparingFriendship;
}

// Another house's candidate is looked at only half the time, unless the game
// is advanced or the player's own house is acting.
bool IsLookedAt(int house) {
    // Draws afresh on each call, so the same candidate may be looked at in one pass and passed
    // over in the next.
    if (GameDifficulty() == difficultyAdvanced || (house > 0 && house == PlayerHouseOrNone())) return true;
    return KitRand() % kOtherHouseDraw >= kOtherHouseLooks;
}

// Ends repeated plots: incitement once support is 0 or less, sabotage once defense is 100 or less,
// robbery once both gold and provisions are below 1000.
bool IsCastleSpent(int castle, int kind) {
    const Castle& c = castles[castle];
    switch (kind) {
        case covertIncitement: return c.popularSupport <= 0;
        case covertWallSabotage: return c.defense <= kWallsWorthBreaking;
        case covertRobbery: return c.gold < kLootWorthTaking && c.provisions < kLootWorthTaking;
        default: return false;
    }
}

// Chooses plot targets: incitement skips a castle whose unrestPending is 1, sabotage and robbery
// ask the opposite of IsCastleSpent.
bool IsCastlePlotTarget(int castle, int kind) {
    const Castle& c = castles[castle];
    switch (kind) {
        case covertIncitement: return c.unrestPending != 1;
        case covertWallSabotage: return c.defense > kWallsWorthBreaking;
        case covertRobbery: return c.gold >= kLootWorthTaking || c.provisions >= kLootWorthTaking;
        default: return true;
    }
}

// Between repeated attempts only the lord's own strength counts: a post he
// holds as magistrate barred the start of an operation, not its going on.
bool IsLordSpent() {
    // Only the 10-point least is asked here, so a magistrate can keep going below 100.
    const int acting = ActingPersonOrNobody();
    return acting == 0 || persons[acting].actionPoints < kCovertLeastPoints;
}

// A further attempt needs 10000 gold at home, twice the 5000 needed to start.
bool CanGoOn() {
    const int home = Home();
    return home > 0 && castles[home].gold >= kCovertGoesOnGold && !IsLordSpent();
}

// False with no home castle, whatever the amount.
bool HasLeastGold(int gold) {
    const int home = Home();
    return home > 0 && castles[home].gold >= gold;
}

// Under the open plot range an unscouted castle is scored as known; it is
// forgotten again however the scoring ends.
struct TemporaryKnowledge {
    int32_t* word = nullptr;
    TemporaryKnowledge(int house, int castle) {
        if (gameHeader.plotRange != 1 || house <= 0 || castleKnowledge[house][castle] != 0) return;
        word = &castleKnowledge[house][castle];
        *word = 1;
    }
    ~TemporaryKnowledge() {
        if (word != nullptr) *word = 0;
    }
    TemporaryKnowledge(const TemporaryKnowledge&) = delete;
    TemporaryKnowledge& operator=(const TemporaryKnowledge&) = delete;
};

// The order has no agent and no cost, so the score weighs the target alone for comparing
// candidates.
int ScoreAgainst(int castle, int person, int kind) {
    CovertOrder order{};
    order.targetPerson = person;
    order.targetCastle = castle;
    order.ownHouse = ActingHouseOrNone();
    return ComputeCovertOperationScore(order, kind);
}

// Whether the person is married to the man he answers to.
bool IsMastersSpouse(int person) {
    const int master = GetPersonLord(person);
    if (master <= 0) return false;
    return persons[master].spouse == person || persons[person].spouse == master;
}

// A retainer away from his own lord's castle is out of the lord's hands here.
bool IsStrayRetainer(const Person& p) {
    // Statuses above retainer never count as stray; a retainer is stray when the lord of the
    // castle he stands at is not his superior.
    if (p.status > statusRetainer) return false;
    const int here = CastleOrNone(p.location);
    return castles[here].lord != p.superior;
}

bool CanAffordNewRetainer(int lord, int castle) {
    const Person& l = persons[lord];
    if (l.status == statusDaimyo) {
        const CastleIncome& income = castleIncome[castle];
        return income.provisions - income.provisionsExpense >= kDaimyoRiceForNewMan;
    }
    return l.fief - l.expenses >= kLordFiefForNewMan;
}

// Rules out the inactive, the dead, daimyos, persons of no house or of the acting house, a
// master's spouse and stray retainers; the person must stand in recruit range of the home castle.
bool IsPoachCandidate(int person, int mode) {
    const Person& p = persons[person];
    const int house = ActingHouseOrNone();
    const int other = HouseOrNone(p.house);
    if (p.state != personActive || other == 0 || other == house || p.status == statusDaimyo || IsDead(p)) {
        return false;
    }
    if (IsMastersSpouse(person) || IsStrayRetainer(p)) return false;
    if (IsCastleInRecruitRange(Home(), CastleOrNone(p.location)) != 1) return false;
    const HouseRelation& r = houseRelations[house][other];
    // Only a daimyo poaches from a house bound by treaty; marriage, a liege treaty or sparing rule
    // it out for all.
    if (r.treaty != treatyNone && persons[ActingPersonOrNobody()].status != statusDaimyo) return false;
    if (r.married == 1 || IsSpared(house, other, kPoachSparingFidelity) || r.treaty == treatyLiege) return false;
    // poachLords looks at castle lords and up; any other mode at retainers and below.
    if (mode == poachLords ? p.status < statusCastleLord : p.status > statusRetainer) return false;
    return IsLookedAt(house);
}

// The target must be an active, living non-daimyo of the target house, not the player's person,
// not a master's spouse and not stray, standing at a castle assassination can reach from home.
bool IsAssassinationCandidate(int person, int target) {
    const Person& p = persons[person];
    const int house = ActingHouseOrNone();
    if (p.state != personActive || p.house != target || p.status == statusDaimyo || IsDead(p)) return false;
    if (IsPlayerPerson(person) || IsMastersSpouse(person) || IsStrayRetainer(p)) return false;
    if (IsCovertTargetCastle(Home(), CastleOrNone(p.location), covertAssassination) != 1) return false;
    if (houseRelations[house][target].treaty != treatyNone &&
        persons[ActingPersonOrNobody()].status != statusDaimyo)
        return false;
    return !IsSpared(house, target, kPlotSparingFidelity);
}

}  // namespace

// Nothing happens when power diplomacy is forbidden, with no house or castle, on a beginner's game
// for any but the player's house, or below 20 points; these returns all come before the selected
// castle is changed, so there is nothing to restore.
void RunLocalPowerRequestsAi() {
    if (gameHeader.powerDiplomacyForbidden == 1) return;
    const int acting = ActingPersonOrNobody();
    const int house = acting > 0 ? HouseOrNone(persons[acting].house) : 0;
    const int home = CastleOrNone(persons[acting].location);
    if (house == 0 || !IsCastleOnMap(home)) return;
    // On the beginner's game the other houses leave the local powers alone.
    if (GameDifficulty() == difficultyBeginner && house != PlayerHouseOrNone()) return;
    if (HasTooFewPoints(kRequestLeastPoints)) return;
    // The requests go out from where the lord stands; the castle sequence
    // that called goes on with its own castle afterwards.
    const int sequenced = uiState.selectedCastle;
    uiState.actingHouse = house;
    uiState.selectedCastle = home;

    // Each request may spend points and gold and each later routine checks its own thresholds, so
    // the kinds earlier in this sequence take precedence.
    RequestPowerTradeAi();
    HirePowerAgainstTargetAi(hirePlunder);
    HirePowerAgainstTargetAi(hireAttack);
    HirePowerAgainstTargetAi(hirePlot);
    RequestPowerPropagandaAi(propagandaForOwnHouse);
    RequestPowerSuppliesAi();
    RequestPowerPropagandaAi(defamationOfTarget);
    SendPowerGiftsAi(giftForFriendship);
    SendPowerGiftsAi(giftForContribution);
    uiState.selectedCastle = sequenced;
}

// Needs 15000 gold at home; picks the largest trusted pirate band that has no trade-ship captain
// yet.
void RequestPowerTradeAi() {
    if (HasTooFewPoints(kRequestLeastPoints) || !HasLeastGold(kTradeLeastGold)) return;
    const int house = ActingHouseOrNone();
    int choice = 0;
    for (int p = 1; p <= kLastPower; ++p) {
        if (!IsPowerCandidate(p)) continue;
        const LocalPower& lp = localPowers[p];
        if (lp.kind != powerPirates || lp.tradeShipCaptain > 0 || !IsTrustedBy(p, house, kBoughtContribution)) continue;
        if (choice == 0 || lp.scale > localPowers[choice].scale) choice = p;
    }
    SendTo(choice, powerRequestTrade, 0);
}

// Each fitting power beats the choice before it, so the choice ends on the strongest for the
// order.
void HirePowerAgainstTargetAi(int order) {
    if (HasTooFewPoints(kRequestLeastPoints)) return;
    const int target = TargetHouse(ActingHouseOrNone());
    if (target == 0) return;
    int choice = 0;
    for (int p = 1; p <= kLastPower; ++p) {
        if (IsPowerCandidate(p) && IsHireCandidate(p, order, target, choice)) choice = p;
    }
    if (choice == 0) return;
    static const int kRequestOfOrder[] = {powerRequestAttack, powerRequestPlot, powerRequestPlunder};
    // The order is clamped into hireAttack..hirePlunder before it indexes the table, so an
    // out-of-range order takes the nearest entry.
    const int o = Clamp(order, hireAttack, hirePlunder);
    SendTo(choice, kRequestOfOrder[o], FindPowerTargetCastle(choice, target, o + 2));
}

// Propaganda for one's own house needs no target; defamation goes ahead on about half the turns
// below the advanced game, and only when the house has a target.
void RequestPowerPropagandaAi(int mode) {
    if (HasTooFewPoints(kRequestLeastPoints)) return;
    int target = 0;
    if (mode == defamationOfTarget) {
        if (GameDifficulty() != difficultyAdvanced && KitRand() % kDefamationDraw > kDefamationGoesOn) return;
        target = TargetHouse(ActingHouseOrNone());
        if (target == 0) return;
    }
    int choice = 0;
    for (int p = 1; p <= kLastPower; ++p) {
        if (!IsPowerCandidate(p) || !IsPropagandaCandidate(p, mode, target)) continue;
        if (choice == 0 || localPowers[p].scale > localPowers[choice].scale) choice = p;
    }
    SendTo(choice, mode == defamationOfTarget ? powerRequestDefamation : powerRequestPropaganda, target);
}

// Supplies come only from powers with contribution 300 and friendship 100, never the court, ninja
// or pirates; the largest wins.
void RequestPowerSuppliesAi() {
    if (HasTooFewPoints(kRequestLeastPoints)) return;
    const int house = ActingHouseOrNone();
    int choice = 0;
    for (int p = 1; p <= kLastPower; ++p) {
        if (!IsPowerCandidate(p)) continue;
        const LocalPower& lp = localPowers[p];
        if (lp.kind == powerCourt || lp.kind == powerNinja || lp.kind == powerPirates) continue;
        if (!IsTrustedBy(p, house, kSuppliesContribution)) continue;
        if (choice == 0 || lp.scale > localPowers[choice].scale) choice = p;
    }
    SendTo(choice, powerRequestSupplies, 0);
}

// Up to three gifts a turn, each choosing afresh, so the same power may get more than one; 5000
// gold must remain before each.
void SendPowerGiftsAi(int mode) {
    if (HasTooFewPoints(kRequestLeastPoints)) return;
    const int house = ActingHouseOrNone();
    // Once begun, the gifts go on while the treasury allows: a lord tired by
    // the first may still send an envoy with the next.
    for (int gift = 0; gift < kGiftsPerTurn; ++gift) {
        if (!HasLeastGold(kGiftLeastGold)) return;
        int choice = 0;
        for (int p = 1; p <= kLastPower; ++p) {
            if (!IsPowerCandidate(p)) continue;
            const PowerRelation& r = Relation(house, p);
            // Powers with friendship below 30 are skipped, except on the advanced game.
            if (r.friendship < kGiftLeastFriendship && GameDifficulty() != difficultyAdvanced) continue;
            // For friendship a power below 200 is wanted; for contribution a friend of 100 or more
            // whose contribution is still below 300.
            const bool wanted = mode == giftForFriendship
                                    ? r.friendship < kMostFriendship
                                    : r.friendship >= kTrustedFriendship && r.contribution < kSuppliesContribution;
            if (wanted && IsBetterGiftTarget(p, choice, house)) choice = p;
        }
        if (choice == 0) return;
        SendTo(choice, powerRequestGift, 0);
    }
}

// Counts what a power could sway around its castle: the target house's castles and powers for
// defamation, the acting house's otherwise. With scale 2 the reach is 110.
int CountPowerInfluenceTargets(int power, int targetHouse, int mode) {
    power = PowerOrNone(power);
    const int from = PowerCastle(power);
    if (from == 0) return 0;
    const int house = mode == defamationOfTarget ? HouseOrNone(targetHouse) : ActingHouseOrNone();
    if (house == 0) return 0;
    const int reach = localPowers[power].scale * kInfluenceRangePerScale + kInfluenceRangeBase;
    const int home = Home();
    int count = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsHouseCastle(c, house) || CastleDistance(from, c) > reach) continue;
        const int support = castles[c].popularSupport;
        // Defamation counts castles with support of 10 or more left to lower; propaganda counts
        // castles with support below 200 left to raise.
        if (mode == defamationOfTarget ? support >= kSwayedSupport : support < kMostFriendship) ++count;
    }
    for (int q = 1; q <= kLastPower; ++q) {
        const int at = PowerCastle(q);
        if (q == power || PowerOrNone(q) == 0 || at == 0 || CastleDistance(from, at) > reach) continue;
        const int friendship = powerRelations[house][q].friendship;
        // For defamation another power counts when it stands at a castle of the target house and
        // that house's friendship with it is 10 or more; for propaganda when the acting house's
        // friendship is below 200 and it is within 359 of home.
        if (mode == defamationOfTarget) {
            if (IsHouseCastle(at, house) && friendship >= kSwayedSupport) ++count;
        } else if (friendship < kMostFriendship && home > 0 &&
                   CastleDistance(home, at) <= kFarPowerDistance) {
            ++count;
        }
    }
    return count;
}

// Returns 0 for no power or target house; with no castle of its own the power finds nothing in
// modes 0 to 3.
int FindPowerTargetCastle(int power, int targetHouse, int mode) {
    power = PowerOrNone(power);
    const int target = HouseOrNone(targetHouse);
    const int from = PowerCastle(power);
    if (power == 0 || target == 0) return 0;
    const int scale = localPowers[power].scale;
    const int home = Home();
    int choice = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsHouseCastle(c, target)) continue;
        const bool byRoad = from > 0 && (castleLinks[from][c] != 0 || c == from);
        const bool linkedHome = home > 0 && castleLinks[home][c] != 0;
        const bool choiceLinkedHome = choice > 0 && home > 0 && castleLinks[home][choice] != 0;
        switch (mode) {
            // Mode 0 takes the first castle of the target by road from the power or its own; mode
            // 1 the first within strike range; the default keeps the last castle of the target
            // house.
            case 0:
                if (byRoad) return c;
                break;
            case 1:
                if (from > 0 && CastleDistance(from, c) <= scale * kStrikeRangePerScale + kStrikeRangeBase)
                    return c;
                break;
            case 2:
            case 3: {
                const bool near = mode == 2
                                      ? byRoad
                                      : from > 0 && CastleDistance(from, c) <=
                                                        scale * kInfluenceRangePerScale + kInfluenceRangeBase;
                if (!near) break;
                // The weakest castle, by troops or by watch, with a castle by road from home first.
                const Castle& k = castles[c];
                // Read also while choice is 0, but the choice == 0 test below takes the castle
                // before the weights are compared.
                const Castle& ch = castles[choice];
                const int weight = mode == 2 ? k.totalTroops : k.guard + k.intelligence;
                const int choiceWeight = mode == 2 ? ch.totalTroops : ch.guard + ch.intelligence;
                // A castle by road from home replaces one that is not; with equal standing the
                // lower or equal weight wins, so a tie goes to the later castle.
                if (choice == 0 || (linkedHome && !choiceLinkedHome) ||
                    (linkedHome == choiceLinkedHome && weight <= choiceWeight)) {
                    choice = c;
                }
                break;
            }
            default: choice = c; break;
        }
    }
    return choice;
}

// Stops without an acting person, house, home or power, or when the kind is not a request kind.
void IssuePowerRequest(int kind, int target) {
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone(), home = Home();
    const int power = PowerOrNone(uiState.missionTarget);
    if (acting == 0 || house == 0 || home == 0 || power == 0 || IsPowerRequestKind(kind) != 1) return;
    const int envoy = ChooseEnvoy(kind, home);
    // With no envoy the lord goes himself, which needs 20 points.
    if (envoy == 0 && persons[acting].actionPoints < kGoingHimselfPoints) return;
    PowerRequestOrder order{};
    order.envoy = envoy;
    order.power = power;
    order.requestKind = kind;
    order.secondTarget = target;
    order.envoyCastle = home;
    order.ownHouse = house;
    // Nothing is spent when the order scores 0 or less.
    if (ComputePowerRequestScore(order) <= 0) return;
    if (kind == powerRequestGift) order.gold = Clamp(castles[home].gold / kGiftGoldShare, kGiftLeastAmount, kGiftMostAmount);
    ExecutePowerRequest(order);
}

// Waits until three turns have passed, except on the advanced game; needs 5000 gold at home and 10
// points. Scouting comes first so the plots after it may find castles known.
void RunCovertOperationsAi() {
    if (gameHeader.turnsElapsed < kCovertFromTurn && GameDifficulty() != difficultyAdvanced) return;
    if (gameHeader.plotsForbidden == 1 || !HasLeastGold(kCovertLeastGold)) return;
    const int acting = ActingPersonOrNobody();
    const int house = acting > 0 ? HouseOrNone(persons[acting].house) : 0;
    if (house == 0 || HasTooFewPoints(kCovertLeastPoints)) return;
    uiState.actingHouse = house;

    ScoutUnknownCastlesAi();
    TryCastlePlotAi(covertIncitement);
    TryCastlePlotAi(covertWallSabotage);
    TryCastlePlotAi(covertArson);
    TryCastlePlotAi(covertRobbery);
    TryPoachRetainerAi(poachLords);
    TryPoachRetainerAi(poachRetainers);
    TryDefectionPlotAi();
    TryAssassinationAi();
}

// Sends a scout to each castle on the map that the house does not know, that lies by road from
// home and that is not its own.
void ScoutUnknownCastlesAi() {
    if (HasTooFewPoints(kCovertLeastPoints)) return;
    const int house = ActingHouseOrNone(), home = Home();
    if (house == 0 || home == 0) return;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c) || castleKnowledge[house][c] != 0 || castleLinks[home][c] == 0) continue;
        if (castles[c].house == house) continue;
        IssueCovertOperation(c, 0, covertScouting);
    }
}

// Picks the target house's castle with the highest score, then tries up to three times while each
// try is carried out, gold and points allow more and the castle is not spent.
void TryCastlePlotAi(int kind) {
    if (HasTooFewPoints(kCovertLeastPoints)) return;
    const int house = ActingHouseOrNone(), home = Home();
    const int target = TargetHouse(house);
    if (house == 0 || home == 0 || target == 0) return;
    int choice = 0, best = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c) || castles[c].house != target) continue;
        if (IsCovertTargetCastle(home, c, kind) != 1 || IsSpared(house, target, kPlotSparingFidelity)) continue;
        if (!IsCastlePlotTarget(c, kind)) continue;
        // The castle counts as known only while it is scored; a castle still unknown when the
        // operation is issued becomes a scouting mission in IssueCovertOperation.
        const TemporaryKnowledge known(house, c);
        if (!IsLookedAt(house)) continue;
        const int score = ScoreAgainst(c, 0, kind);
        if (choice == 0 || score > best) {
            choice = c;
            best = score;
        }
    }
    if (choice == 0) return;
    for (int attempt = 0; attempt < kPlotRepeats; ++attempt) {
        if (IssueCovertOperation(choice, 0, kind) != covertCarriedOut) return;
        if (!CanGoOn() || IsCastleSpent(choice, kind)) return;
    }
}

// Needs 5000 gold and means to feed a new man; the person most willing to join wins, and those
// with zero acceptance are skipped.
void TryPoachRetainerAi(int mode) {
    if (HasTooFewPoints(kCovertLeastPoints) || !HasLeastGold(kCovertLeastGold)) return;
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone(), home = Home();
    if (house == 0 || !CanAffordNewRetainer(acting, home)) return;
    int choice = 0, best = 0;
    for (int q = 1; q < personLimit; ++q) {
        if (!IsPoachCandidate(q, mode)) continue;
        const ServiceOffer offer{0, q, 0, 0, home, house, acting};
        const int score = ComputeRecruitAcceptance(offer);
        if (score == 0) continue;
        if (choice == 0 || score > best) {
            choice = q;
            best = score;
        }
    }
    if (choice == 0) return;
    // Only a failed recruit, covertNotCarriedOut, leads to a rumour about the man and a new try,
    // up to five in all, while the lord keeps 10 points.
    for (int attempt = 0; attempt < kPoachRepeats; ++attempt) {
        if (TryRecruitPersonAi(choice) != covertNotCarriedOut) return;
        IssueCovertOperation(CastleOrNone(persons[choice].location), choice, covertRumour);
        if (IsLordSpent()) return;
    }
}

// Aims at the castle lord of the target house with the lowest loyalty, never a daimyo; ten tries
// at most, each failed defection followed by a rumour, while gold and points allow.
void TryDefectionPlotAi() {
    if (HasTooFewPoints(kCovertLeastPoints) || !HasLeastGold(kCovertLeastGold)) return;
    const int house = ActingHouseOrNone(), home = Home();
    const int target = TargetHouse(house);
    if (house == 0 || target == 0) return;
    int choice = 0, lowest = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c) || castles[c].house != target || PersonOrNobody(castles[c].lord) == 0) continue;
        if (IsCovertTargetCastle(home, c, covertRumour) != 1 || !IsLookedAt(house)) continue;
        if (IsSpared(house, target, kPlotSparingFidelity) || persons[castles[c].lord].status == statusDaimyo) continue;
        const int loyalty = ComputeLoyaltyScore(castles[c].lord);
        if (choice == 0 || loyalty < lowest) {
            choice = c;
            lowest = loyalty;
        }
    }
    if (choice == 0) return;
    const int lord = castles[choice].lord;
    for (int attempt = 0; attempt < kDefectionRepeats; ++attempt) {
        if (IssueCovertOperation(choice, lord, covertDefection) != covertNotCarriedOut) return;
        IssueCovertOperation(choice, lord, covertRumour);
        if (!CanGoOn()) return;
    }
}

// Scores each candidate by assassination plus infiltration, so a man hard to reach scores low; up
// to three tries while each is carried out, means last and he lives.
void TryAssassinationAi() {
    if (HasTooFewPoints(kCovertLeastPoints) || !HasLeastGold(kCovertLeastGold)) return;
    const int house = ActingHouseOrNone();
    const int target = TargetHouse(house);
    if (house == 0 || target == 0) return;
    int choice = 0, best = 0;
    for (int q = 1; q < personLimit; ++q) {
        if (!IsAssassinationCandidate(q, target)) continue;
        const int castle = CastleOrNone(persons[q].location);
        const TemporaryKnowledge known(house, castle);
        if (!IsLookedAt(house)) continue;
        const int score = ScoreAgainst(castle, q, covertAssassination) + ScoreAgainst(castle, q, covertInfiltration);
        if (score == 0) continue;
        if (choice == 0 || score > best) {
            choice = q;
            best = score;
        }
    }
    if (choice == 0) return;
    for (int attempt = 0; attempt < kAssassinationRepeats; ++attempt) {
        const int r = IssueCovertOperation(CastleOrNone(persons[choice].location), choice, covertAssassination);
        if (r != covertCarriedOut || !CanGoOn() || IsDead(persons[choice])) return;
    }
}

// Returns covertNotCarriedOut on bad input or a zero score, covertNobodyToSend when nobody can go,
// and covertCarriedOut once the order is executed.
int IssueCovertOperation(int castle, int person, int kind) {
    castle = CastleOrNone(castle);
    person = PersonOrNobody(person);
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone(), home = Home();
    if (castle == 0 || acting == 0 || house == 0 || home == 0 || kind < 0 || kind >= kCovertKinds) {
        return covertNotCarriedOut;
    }
    // The player's own person is never the talk of a computer's rumour.
    if (kind == covertRumour && IsPlayerPerson(person)) return covertNotCarriedOut;
    // Looked up before a scouting switch can clear the person; it is used only in the rumour test
    // below.
    const int master = GetPersonLord(person);
    // An unknown castle is scouted first: the kind becomes scouting and the target person is
    // dropped.
    if (castleKnowledge[house][castle] == 0) {
        kind = covertScouting;
        person = 0;
    }
    // A man already at odds with his master needs no rumour.
    if (kind == covertRumour && affinity[person][master] <= 0) return covertCarriedOut;
    const int agent = ChooseCovertAgent(kind);
    if (agent == 0 && persons[acting].actionPoints < kGoingHimselfPoints) return covertNobodyToSend;

    CovertOrder order{};
    order.agent = agent;
    order.targetPerson = person;
    order.targetCastle = castle;
    order.ownHouse = HouseOrNone(castles[home].house);
    order.cost = kind <= covertRobbery ? kCostStrike : kCostPlot;
    int score = ComputeCovertOperationScore(order, kind);
    // Assassination also needs a positive infiltration score, else it is dropped.
    if (kind == covertAssassination && ComputeCovertOperationScore(order, covertInfiltration) <= 0) score = 0;
    if (score <= 0) return covertNotCarriedOut;
    ExecuteCovertOperation(order, kind);
    return covertCarriedOut;
}

// Returns 0 when nobody fits; the lord then goes himself if he has 20 points.
int ChooseCovertAgent(int kind) {
    const int acting = ActingPersonOrNobody(), house = ActingHouseOrNone(), home = Home();
    if (acting == 0 || house == 0 || home == 0 || kind < 0 || kind >= kCovertKinds) return 0;
    const int lord = PersonOrNobody(castles[home].lord);
    // A castle lord or higher draws on the home castle's lord and his men; anyone lower draws on
    // himself and his own men.
    const int head = persons[acting].status >= statusCastleLord ? lord : acting;
    if (head == 0) return 0;
    int choice = 0, best = 0;
    for (int q = 1; q < personLimit; ++q) {
        const Person& p = persons[q];
        if (q != head && p.superior != head) continue;
        if (p.state != personActive || p.house != house || p.location != home || IsDead(p)) continue;
        if (p.actionPoints < kCovertAgentPoints) continue;
        // Intellect plus 50 for the effect of this kind and 25 for the covert-agent effect,
        // outside scouting: intellect 70 with arson for covertArson gives 120, 145 with both. A
        // tie keeps the earlier person.
        int value = p.intellect;
        if (FindEffectSource(q, kCovertAgentEffects[kind]) > 0) value += kAgentEffectBonus;
        if (kind != covertScouting && FindEffectSource(q, kEffectCovertAgent) > 0) value += kAgentKnackBonus;
        if (choice == 0 || value > best) {
            choice = q;
            best = value;
        }
    }
    return choice;
}
