/*
 * Weighs, plays and carries out diplomatic missions between houses. ExecuteDiplomacyMission checks
 * an order and limits its goods to what the sending castle holds. It reads the two sides and, when
 * a player person takes part, plays the departure and arrival scenes, then hands the order to the
 * resolver for its kind. Each resolver scores the proposal as OfferValue minus a per-kind
 * difficulty; a player receiver answers through the proposalQuestion callback instead. The
 * resolver then changes houseRelations, houses, persons and castles and syncs the relation.
 * Afterwards goods move, the order is cleared, and the envoy gains experience, pays action points
 * and takes his fee.
 */
#include "diplomacy/diplomacy.h"

#include <algorithm>

#include "diplomacy/trade_ships.h"
#include "personal/castle_knowledge.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/growth.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/scene_tables.h"
#include "world/skill_ids.h"
#include "world/task_persons.h"
#include "world/world_queries.h"

namespace {



// Written to a relation's refusalCooldown after a refused alliance, aid request or vassal mission;
// a refused gift sets nothing.
const int kRefusalCooldown = 2;
// Written to a relation's marriageMark when a marriage proposal is refused.
const int kMarriageMark = 6;
// Action points each mission costs, and also the floor below which the envoy is dropped from the
// order after the mission.
const int kEnvoyCost = 50;
// Action points the acting person pays for breaking a pact, charged at his own location.
const int kBreakPactCost = 10;
// Gold paid to an envoy who is not a daimyo after every mission, whether it succeeded or not.
const int kEnvoyFee = 250;
const int kPactBrokenSound = 106;

// Any house id of 0 or below gives 0 without reading houses, so the callers that pass HouseOrNone
// results never index a negative slot.
int Head(int house) { return house > 0 ? PersonOrNobody(houses[house].head) : 0; }
int HasHead(int house) { return Head(house) > 0 ? 1 : 0; }
int Castles(int house) { return houses[house].castleCount; }
int Fame(int house) { return houses[house].fame; }
// House 0 never counts, even when the recorded house is itself 0.
int IsPlayersHouse(int house) { return house > 0 && house == PlayerOrNobodyRecordedHouse() ? 1 : 0; }
int IsDaimyo(int person) { return persons[person].status == statusDaimyo ? 1 : 0; }
// Whole years only: the year difference, with no finer date taken into account.
int Age(int person) { return gameHeader.year - persons[person].birthYear; }

// Asked only when the receiver is a player person. While it is null, every proposal put to the
// player is refused with score 0.
ProposalQuestion proposalQuestion = nullptr;

// The sides of an order, every id brought to "none" when it names no slot.
struct Sides {
    // receiver comes from GetMissionReceiver: the target castle's lord, then its corps commander,
    // then the target house's head.
    int acting, envoy, receiver, own, target, castle;
    // Read from the own-to-target direction only; the target's view of us is not consulted here.
    int friendship;
    // 1 when friendship is above 40 or any treaty exists. It picks the welcome line and which
    // column of accept or refuse lines is spoken.
    int warm;
    // 1 when the acting person, envoy or receiver is a player person; every scene and the proposal
    // callback depend on it.
    int involved;
};

Sides ReadSides(const DiplomacyOrder& order) {
    Sides s{};
    s.acting = PersonOrNobody(uiState.actingPerson);
    s.envoy = PersonOrNobody(order.envoy);
    s.own = HouseOrNone(order.ownHouse);
    s.target = HouseOrNone(order.targetHouse);
    s.castle = CastleOrNone(order.targetCastle);
    s.receiver = GetMissionReceiver(s.castle, s.target);
    const HouseRelation& r = houseRelations[s.own][s.target];
    s.friendship = r.friendship;
    s.warm = r.friendship > 40 || r.treaty != treatyNone ? 1 : 0;
    s.involved = IsMissionInvolvingPlayer(s.acting, s.envoy, s.receiver);
    return s;
}

// What the envoy brings to the table, whatever he asks.
int OfferValue(const DiplomacyOrder& order, const Sides& s) {
    // Example: politics 70, no effects and a daimyo envoy give 90. Adding 3000 gold brings it to
    // 90 + 3000/500 + 5 = 101. Any positive gold or rice adds at least 5.
    int v = ComputeEnvoyPersuasion(s.envoy);
    if (persons[s.envoy].status == statusDaimyo) v += 20;
    if (order.gold > 0) v += order.gold / 500 + 5;
    if (order.rice > 0) v += order.rice / 5000 + 5;
    const int married = houseRelations[s.own][s.target].married;
    // Both married values 1 and 2 earn the bonus here, although GiftDifficulty waives only value
    // 1.
    if (married == 1 || married == 2) v += 50;
    v += Fame(s.own) / 100;
    v += GetCourtRankBonus(s.own) / 100;
    v -= persons[s.receiver].notoriety / 50;
    // When the target house has set its own targetHouse on us, 100 is lost. It becomes 600 if the
    // target's friendship toward us (the reverse direction) is below 50.
    if (s.target > 0 && s.own > 0 && houses[s.target].targetHouse == s.own) {
        v -= 100;
        if (houseRelations[s.target][s.own].friendship < 50) v -= 500;
    }
    return v;
}

// Free (0) under any treaty, a married value of 1, or friendship of 75 or more. Otherwise 170 -
// 2f, e.g. friendship 40 gives 90 and friendship 74 gives 22.
int GiftDifficulty(const Sides& s) {
    const HouseRelation& r = houseRelations[s.own][s.target];
    if (r.treaty != treatyNone || r.married == 1 || s.friendship >= 75) return 0;
    return 170 - 2 * s.friendship;
}

// Example: friendship 60, own 3 castles and target 5 give 250 - 120 + 20 = 130, plus a tenth of
// any fame lead of the target. The impossibility checks come last and override the sum. A house
// with no castles always fails, since ct >= 0 holds.
int AllianceDifficulty(const Sides& s) {
    const int co = Castles(s.own), ct = Castles(s.target);
    int d = 250 - 2 * s.friendship;
    if (ct > co) d += (ct - co) * 10;
    if (Fame(s.target) > Fame(s.own)) d += (Fame(s.target) - Fame(s.own)) / 10;
    if (ct >= 5 * co) d = kDiplomacyImpossible;
    if (s.friendship < 50) d = kDiplomacyImpossible;
    return d;
}

// ratio is ComputePercentage(own castles, target castles) as passed from
// ComputeDiplomacySuccessScore. Example: friendship 50 gives 50. The mission is impossible when
// ratio is under 300, or when the target has at most half as many castles as we do.
int VassalageDifficulty(const Sides& s, int ratio) {
    int d = 150 - 2 * s.friendship;
    if (ratio < 300) d = kDiplomacyImpossible;
    if (2 * Castles(s.target) <= Castles(s.own)) d = kDiplomacyImpossible;
    return d;
}

// Starts at 300. An existing vassal treaty adds 150, and the receiver's ambition adds 25 per
// point.
int SubmissionDifficulty(const Sides& s, int ratio) {
    const HouseRelation& r = houseRelations[s.own][s.target];
    const int co = Castles(s.own), ct = Castles(s.target);
    int d = 300;
    if (r.married == 1) d -= 30;
    if (r.treaty == treatyVassal) d += 150;
    const int ambition = persons[s.receiver].ambition;
    d += ambition * 25;
    // These tiers replace each other rather than stack: ambition 9 adds 225 + 40, not 225 + 20 +
    // 40.
    if (ambition == 8) d += 20;
    if (ambition == 9) d += 40;
    if (ambition >= 10) d += 60;
    d -= (Fame(s.own) - Fame(s.target)) / 50;
    // Impossible unless we lead by at least 5 castles. It is also impossible when ratio exceeds
    // 20, when our fame is lower, or when any house the target serves as liege holds more castles
    // than we do.
    if (co - ct < 5) d = kDiplomacyImpossible;
    if (ratio > 20) d = kDiplomacyImpossible;
    // Each point of ratio below 10 lowers difficulty by 30; ratio 4 lowers it by 180.
    if (ratio < 10) d -= (10 - ratio) * 30;
    if (Fame(s.own) < Fame(s.target)) d = kDiplomacyImpossible;
    if (s.receiver > 0 && IsWishMetByHouse(s.receiver, s.own) == 1) d -= 50;
    for (int h = 1; h <= kLastHouse; ++h) {
        if (houseRelations[s.target][h].treaty == treatyLiege && co < Castles(h)) {
            d = kDiplomacyImpossible;
            break;
        }
    }
    // A fixed pair of heads, named by these constants, can never settle a submission between them.
    if (Head(s.own) == kProudDemander && Head(s.target) == kProudNeighbour) d = kDiplomacyImpossible;
    return d;
}

// Example: friendship 70, own 4 castles against 2, equal fame give 150 - 10 - 20 = 120. A bride
// with oratory lowers it by 30. A bride over 20 lowers it by 4*age - 80, so age 25 lowers it by
// 20.
int MarriageDifficulty(const DiplomacyOrder& order, const Sides& s) {
    int d = 150 - (s.friendship - 50) / 2 - (Castles(s.own) - Castles(s.target)) * 10 -
            (Fame(s.own) - Fame(s.target)) / 100;
    const int bride = PersonOrNobody(order.bride);
    if (bride > 0) {
        if (HasEffect(bride, kEffectOratory)) d -= 30;
        const int age = Age(bride);
        if (age > 20) d -= 4 * age - 80;
    }
    return d;
}

// Aid flows from the target castle to us. Between different houses, friendship and the acting
// person's liking for the receiver each lower difficulty by their excess over 50, and twice the
// debt raises it. Within one house only liking counts, doubled.
int AidDifficulty(const DiplomacyOrder& order, const Sides& s) {
    const HouseRelation& r = houseRelations[s.own][s.target];
    const Castle& c = castles[s.castle];
    const int g = order.gold, q = order.rice;
    const int harvest = s.castle > 0 ? ProjectCastleRiceAtHarvest(s.castle) : 0;
    const int liking = affinity[s.acting][s.receiver];
    int d = 150;
    if (persons[s.acting].house != persons[s.receiver].house) {
        d -= s.friendship - 50;
        d -= liking - 50;
        d += 2 * r.debt;
    } else {
        d -= 2 * liking - 100;
    }
    d -= (Castles(s.own) - Castles(s.target)) * 2;
    d -= (Fame(s.own) - Fame(s.target)) / 1000;
    if (r.married == 1) d -= 30;
    if (r.treaty == treatyVassal) d -= 50;
    if (g > 0 || q > 0) {
        // Gold decides the share when it is at least a third of the rice; otherwise rice against
        // provisions does. A share of 20 lowers difficulty by 45, and a share of 90 by 10.
        const int share = g >= q / 3 ? ComputePercentage(c.gold, g) : ComputePercentage(c.provisions, q);
        if (share < 100) d -= 55 - share / 2;
    }
    // With no target castle, harvest is 0, so any rice amount of 0 or more makes aid impossible. A
    // castle with no gold also refuses even a request for 0 gold.
    if (c.gold <= g) d = kDiplomacyImpossible;
    if (harvest <= q) d = kDiplomacyImpossible;
    // Rich-castle floors: any gold asked needs at least 10000 in the castle, and any rice asked
    // needs a projected harvest of at least 20000.
    if (c.gold < 10000 && g > 0) d = kDiplomacyImpossible;
    if (harvest < 20000 && q > 0) d = kDiplomacyImpossible;
    return d;
}

// A grudge or a deep dislike between the two heads closes every door.
int EnmityDifficulty(const Sides& s, int d) {
    // When either house has no head, d passes through unchanged. The affinity test runs after the
    // grudge test, so a dislike below 10 replaces the grudge marker with kDiplomacyImpossible.
    const int ours = Head(s.own), theirs = Head(s.target);
    if (ours == 0 || theirs == 0) return d;
    if (persons[theirs].grudgeTarget == ours) d = kDiplomacyGrudge;
    if (affinity[theirs][ours] < 10) d = kDiplomacyImpossible;
    return d;
}

}  // namespace

// PlayProposalExchange reads this whenever a player person receives an envoy.
void SetProposalQuestion(ProposalQuestion question) { proposalQuestion = question; }

// The envoy's politics plus a fixed weight for each effect: 50 for diplomacy, 30 for winning ways,
// 15 for oratory and 20 for etiquette, each multiplied by HasEffect's result.
int ComputeEnvoyPersuasion(int person) {
    person = PersonOrNobody(person);
    return persons[person].politics + 50 * HasEffect(person, kEffectDiplomacy) +
           30 * HasEffect(person, kEffectWinningWays) + 15 * HasEffect(person, kEffectOratory) +
           20 * HasEffect(person, kEffectEtiquette);
}

// Order of preference: the castle's lord, then its corps commander, then the target house's head;
// 0 when all are missing.
int GetMissionReceiver(int targetCastle, int targetHouse) {
    const int castle = CastleOrNone(targetCastle);
    if (castle > 0) {
        const int lord = PersonOrNobody(castles[castle].lord);
        if (lord > 0) return lord;
        const int commander = PersonOrNobody(castles[castle].corpsCommander);
        if (commander > 0) return commander;
    }
    return Head(HouseOrNone(targetHouse));
}

int IsMissionInvolvingPlayer(int acting, int envoy, int receiver) {
    return IsPlayerPerson(acting) || IsPlayerPerson(envoy) || IsPlayerPerson(receiver) ? 1 : 0;
}

// The castle must lie in 1..kLastCastle. The person must be of the given house, have a positive
// state, stand in that castle and not be dead.
int IsEnvoyCandidate(int person, int castle, int house, int acting) {
    person = PersonOrNobody(person);
    acting = PersonOrNobody(acting);
    if (person == 0 || castle <= 0 || castle > kLastCastle) return 0;
    const Person& p = persons[person];
    if (p.state <= 0 || p.location != castle || p.house != house || p.injury == injuryDead) return 0;
    // Acting persons with a status value at or above statusCastleLord may send the castle's lord
    // or anyone directly under him. Anyone else may send only himself or his own direct
    // subordinates. When nobody is acting, the result is 0.
    if (persons[acting].status >= statusCastleLord) {
        // At a castle without a lord its men are those who answer to nobody:
        // of the house, only its head.
        const int lord = PersonOrNobody(castles[castle].lord);
        return person == lord || p.superior == lord ? 1 : 0;
    }
    return acting > 0 && (person == acting || p.superior == acting) ? 1 : 0;
}

// A real envoy pays through SpendActionPoints. The nameless envoy (0) costs the acting person the
// share GetActingPersonShare gives for kNamelessPerson, after which he is clamped. With no acting
// person, nothing is paid.
void SpendMissionActionPoints(int doer, int castle, int cost) {
    if (PersonOrNobody(doer) > 0) {
        SpendActionPoints(doer, castle, cost);
        return;
    }
    const int acting = PersonOrNobody(uiState.actingPerson);
    if (acting == 0) return;
    persons[acting].actionPoints -= GetActingPersonShare(kNamelessPerson, castle, cost);
    ClampPersonValues(acting);
}

// The resolvers treat a positive score as acceptance. Kinds without a case here have difficulty 0,
// so their score is the offer alone. The kDiplomacyImpossible and kDiplomacyGrudge markers are
// subtracted like any other difficulty.
int ComputeDiplomacySuccessScore(const DiplomacyOrder& order, int kind) {
    const Sides s = ReadSides(order);
    const int ratio = ComputePercentage(Castles(s.own), Castles(s.target));
    int d = 0;
    switch (kind) {
        case diplomacyGift: d = GiftDifficulty(s); break;
        case diplomacyAlliance: d = AllianceDifficulty(s); break;
        case diplomacyVassalage: d = VassalageDifficulty(s, ratio); break;
        case diplomacySubmission: d = SubmissionDifficulty(s, ratio); break;
        case diplomacyMarriage: d = MarriageDifficulty(order, s); break;
        case diplomacyAid: d = AidDifficulty(order, s); break;
        default: break;
    }
    return OfferValue(order, s) - EnmityDifficulty(s, d);
}

// Daimyo and non-player acting persons are never asked. Castle lords and corps commanders are also
// spared the cost for aid requests.
int IsVoiceAsked(int kind) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int status = persons[acting].status;
    if (status == statusDaimyo || !IsPlayerPerson(acting)) return 0;
    if (kind == diplomacyAid && (status == statusCastleLord || status == statusCorpsCommander)) return 0;
    return 1;
}

// Kinds outside diplomacyGift..diplomacyPowerRequest cost 0. When no house is recorded, the base
// cost is returned alone.
int ComputeVoiceCost(int kind, int target) {
    static const int kBaseVoice[] = {50, 100, 250, 100, 0, 50, 250, 50};
    if (kind < diplomacyGift || kind > diplomacyPowerRequest) return 0;
    const int house = HouseOrNone(ActingOrNobodyRecordedHouse());
    int cost = kBaseVoice[kind];
    if (house == 0) return cost;
    // Targeting the house we have set as our own targetHouse adds 150, except for breaking a pact
    // or a power request.
    if (kind != diplomacyBreakPact && kind != diplomacyPowerRequest && target > 0 &&
        houses[house].targetHouse == target)
        cost += 150;
    // A local power's goodwill is not counted as a house's friendship.
    if (kind == diplomacyPowerRequest) return cost;
    const int friendship = houseRelations[house][HouseOrNone(target)].friendship;
    // Proposals up to diplomacyVassalage cost 4 more per point of friendship below 50, e.g.
    // friendship 30 adds 80. Breaking a pact with friendship 50 or more adds 4f, e.g. 60 adds 240.
    if (kind <= diplomacyVassalage && friendship < 50) cost += 4 * (50 - friendship);
    if (kind == diplomacyBreakPact && friendship >= 50) cost += 4 * friendship;
    return cost;
}

void PayVoiceCost(int kind, int target) {
    // Subtracts the cost from the acting person's influence without checking it suffices or
    // clamping it.
    persons[PersonOrNobody(uiState.actingPerson)].influence -= ComputeVoiceCost(kind, target);
}

// Prefers the castle where the target's head stands, if his house owns it; otherwise his home
// castle. Returns 0 when the house has no head.
int GetDiplomacyTargetCastle(int house) {
    house = HouseOrNone(house);
    const int head = Head(house);
    if (head == 0) return 0;
    const int here = CastleOrNone(persons[head].location);
    if (here > 0 && castles[here].house == house) return here;
    return CastleOrNone(persons[head].homeCastle);
}

// Returns 1 in these cases: no target house; a gift or aid with both gold and rice under 1000; or
// a marriage lacking groom or bride. It also returns 1 when no envoy is named and the acting
// person has fewer action points than needed. That need is 20 when he stands in the selected
// castle and 30 elsewhere.
int IsDiplomacyOrderIncomplete(const DiplomacyOrder& order, int kind) {
    if (HouseOrNone(order.targetHouse) == 0) return 1;
    if ((kind == diplomacyGift || kind == diplomacyAid) && order.gold < 1000 && order.rice < 1000) return 1;
    if (kind == diplomacyMarriage && (PersonOrNobody(order.groom) == 0 || PersonOrNobody(order.bride) == 0))
        return 1;
    if (PersonOrNobody(order.envoy) == 0) {
        const int acting = PersonOrNobody(uiState.actingPerson);
        const int least = persons[acting].location == uiState.selectedCastle ? 20 : 30;
        if (persons[acting].actionPoints < least) return 1;
    }
    return 0;
}

namespace {

// Kin a head never gives or takes in marriage.
bool IsBarredKin(int code, int sex) {
    // kinNone is barred too, so only persons with some recorded kin code to the head can pass.
    // Relatives, nephews, nieces and cousins are barred only when males are being listed.
    switch (code) {
        case kinNone:
        case kinFather: case kinMother: case kinGrandfather: case kinGrandmother:
        case kinFatherInLaw: case kinMotherInLaw: case kinGrandfatherInLaw: case kinGrandmotherInLaw:
        case kinUncle: case kinAunt: case kinGreatGrandfather: case kinGreatGrandmother:
            return true;
        case kinRelative: case kinNephew: case kinNiece: case kinCousin:
            return sex == sexMale;
        default:
            return false;
    }
}

}  // namespace

// Clears all kPersonListRows rows first. It then lists retainers at the head's location who are of
// the house, alive, present and aged 9 or more. Each must be directly under the head, of the asked
// sex, unmarried and not barred kin. Returns LastListPage(count) rather than count itself.
int ListMarriageCandidates(int house, ListRow* rows, int sex) {
    for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
    const int head = Head(HouseOrNone(house));
    if (head == 0) return 0;
    const int seat = persons[head].location;
    const int acting = PersonOrNobody(uiState.actingPerson);
    int count = 0;
    // Scanning stops once the rows are full, so later candidates are dropped without notice.
    for (int id = 1; id < personLimit && count < kPersonListRows; ++id) {
        const Person& p = persons[id];
        if (p.location != seat || p.house != house || p.injury == injuryDead) continue;
        if (p.status != statusRetainer || p.state == personAbsent || p.state == personDead) continue;
        if (Age(id) < 9 || IsBarredKin(kinship[head][id], sex)) continue;
        if (p.superior != head || p.sex != sex || p.spouse != 0) continue;
        ListRow& row = rows[count++];
        row.id = id;
        SetPersonRowRelations(row, acting);
        // flagged marks a candidate already on some duty, and skillCount holds the HasEffect
        // result for oratory.
        row.flagged = p.duty != dutyNone ? 1 : 0;
        row.skillCount = HasEffect(id, kEffectOratory);
    }
    return LastListPage(count);
}

// --- the envoy's scenes --------------------------------------------------------

// The scenes of a mission the player takes part in, played from the talk
// scenes as every rule plays its own: the acting person sends the envoy, the
// envoy arrives and greets the receiver, proposes, hears the answer (the
// player's own when he receives him) and reports.
namespace {

const int kSceneOpeningFrames = 5;
const int kEnvoyMusic = 4;
const int kAcceptedSound = 101;
const int kRefusedSound = 105;

// What the envoy says and hears, per kind; each pair is (a retainer, a daimyo) envoy.
struct ProposalLines {
    int propose[2];
    int acceptWarm[2];
    int acceptCold[2];
    int refuseWarm[2];
    int refuseCold[2];
    int coldRefusalStyle;  // 1: the angry bubble
};
// Rows are indexed directly by the kind value in PlayProposalExchange, so their order must follow
// the kinds from diplomacyGift to diplomacyAid.
const ProposalLines kProposalLines[] = {
    {{lineOfferGift, lineDaimyoOffersGift},
     {lineGiftAccepted, lineGiftAcceptedFromDaimyo},
     {lineAcceptedColdly, lineAcceptedColdly},
     {lineGiftDeclined, lineGiftDeclinedToDaimyo},
     {lineGiftScorned, lineGiftScorned},
     0},
    {{lineProposeAlliance, lineDaimyoProposesAlliance},
     {lineAllianceAccepted, lineAllianceAcceptedFromDaimyo},
     {lineAcceptedColdly, lineAcceptedColdly},
     {lineAllianceDeclined, lineAllianceDeclined},
     {lineAllianceScorned, lineAllianceScorned},
     0},
    {{lineAskToSubmit, lineAskToSubmit},
     {lineSubmissionAccepted, lineSubmissionAccepted},
     {lineSubmissionAccepted, lineSubmissionAccepted},
     {lineSubmissionDeclined, lineSubmissionDeclined},
     {lineSubmissionScorned, lineSubmissionScorned},
     1},
    {{lineDemandSurrender, lineDemandSurrender},
     {lineSurrenderAccepted, lineSurrenderAccepted},
     {lineSurrenderAccepted, lineSurrenderAccepted},
     {lineSurrenderDeclined, lineSurrenderDeclined},
     {lineSurrenderScorned, lineSurrenderScorned},
     1},
    {{lineProposeMarriage, lineDaimyoProposesMarriage},
     {lineMarriageAccepted, lineMarriageAcceptedFromDaimyo},
     {lineMarriageAccepted, lineMarriageAcceptedFromDaimyo},
     {lineMarriageDeclined, lineMarriageDeclinedToDaimyo},
     {lineMarriageDeclined, lineMarriageDeclinedToDaimyo},
     0},
    {{lineAskForAid, lineAskForAid},
     {lineAidGranted, lineAidGrantedToDaimyo},
     {lineAidGranted, lineAidGrantedToDaimyo},
     {lineAidDeclined, lineAidDeclinedToDaimyo},
     {lineAidDeclined, lineAidDeclinedToDaimyo},
     0},
};

// The scenes pass slot 0 for the first person given to PlaceDialoguePair and slot 1 for the
// second.
int Actor(int slot) { return sceneSetup.actors[slot]; }

// Set again before each line so every line is spoken with that house in the message context.
void SetHouseContext(int house) { uiState.messageContext[contextHouse] = house; }

// The order line is lineFirstEnvoyOrder + kind, so the per-kind order lines must be consecutive
// ids. This scene frees its graphics; the arrival loads its own.
void PlayEnvoyDeparture(int acting, int envoy, int kind, int targetHouse) {
    sceneSetup.background = 0;
    LoadSceneGraphics();
    PlaceDialoguePair(envoy, acting);
    RunSceneFrames(kSceneOpeningFrames);
    SetHouseContext(targetHouse);
    SayLineInScene(acting, envoy, lineFirstEnvoyOrder + kind, Actor(1), 0);
    SayLineInScene(envoy, acting, lineAcceptTask, Actor(0), 1);
    RemoveSpeechBubbles();
    FreeSceneGraphics();
}

// This leaves its graphics loaded on purpose. The proposal exchange and result line are spoken in
// this same scene, and EndEnvoyScene frees it.
void PlayEnvoyArrival(int envoy, int receiver, int ownHouse, int warm) {
    SwitchSceneMusic(0, kEnvoyMusic);
    sceneSetup.background = 0;
    LoadSceneGraphics();
    PlaceDialoguePair(envoy, receiver);
    RunSceneFrames(kSceneOpeningFrames);
    const int daimyo = IsDaimyo(envoy);
    SetHouseContext(ownHouse);
    SayLineInScene(envoy, receiver, daimyo ? lineDaimyoGreets : lineEnvoyGreets, Actor(0), 1);
    const int answer = warm ? (daimyo ? lineWarmWelcomeOfDaimyo : lineWarmWelcome) : lineColdWelcome;
    SetHouseContext(ownHouse);
    SayLineInScene(receiver, envoy, answer, Actor(1), 0);
    RemoveSpeechBubbles();
}

// Kinds outside gift..aid return the score untouched with no lines. The column is 0 for a retainer
// envoy and 1 for a daimyo, and a submission demanded of an existing vassal uses its own line.
int PlayProposalExchange(const DiplomacyOrder& order, int kind, int receiver, int warm, int score) {
    if (kind < diplomacyGift || kind > diplomacyAid) return score;
    const ProposalLines& lines = kProposalLines[kind];
    const int envoy = PersonOrNobody(order.envoy);
    const int own = HouseOrNone(order.ownHouse);
    const int daimyo = IsDaimyo(envoy);
    int propose = lines.propose[daimyo];
    if (kind == diplomacySubmission && houseRelations[own][HouseOrNone(order.targetHouse)].treaty == treatyVassal)
        propose = lineDemandOnVassal;
    SetHouseContext(own);
    SayLineInScene(envoy, receiver, propose, Actor(0), 1);
    if (IsPlayerPerson(receiver))
        score = proposalQuestion != nullptr && proposalQuestion(order, kind) == 1 ? 100 : 0;
    PlaySoundEffect(score > 0 ? kAcceptedSound : kRefusedSound, settings.soundEffectsOff);
    int answer = 0, style = 0;
    if (score > 0) {
        answer = warm ? lines.acceptWarm[daimyo] : lines.acceptCold[daimyo];
    } else {
        answer = warm ? lines.refuseWarm[daimyo] : lines.refuseCold[daimyo];
        // The row's angry style is used only for a cold refusal; warm refusals always use style 0.
        style = warm ? 0 : lines.coldRefusalStyle;
    }
    SetHouseContext(own);
    SayLineInScene(receiver, envoy, answer, Actor(1), 0, style);
    return score;
}

// The receiver is recomputed from the order rather than taken from Sides. Nothing is shown unless
// a player person takes part, and the scene is left open for EndEnvoyScene.
void ShowDiplomacyResultLine(const DiplomacyOrder& order, int, int result) {
    const int envoy = PersonOrNobody(order.envoy);
    const int receiver = GetMissionReceiver(order.targetCastle, order.targetHouse);
    if (!IsMissionInvolvingPlayer(PersonOrNobody(uiState.actingPerson), envoy, receiver)) return;
    RemoveSpeechBubbles();
    const int daimyo = IsDaimyo(envoy);
    const int line = result > 0 ? (daimyo ? lineDaimyoSuccessReport : lineSuccessReport)
                                : (daimyo ? lineDaimyoFailureReport : lineFailureReport);
    SetHouseContext(HouseOrNone(order.ownHouse));
    SayLineInScene(envoy, receiver, line, Actor(0), 1);
    WaitFrames(1);
}

// Up to two scenes play. The bride takes leave of the acting person when either is a player
// person. Then, on the second background, bride and groom speak when either of them is a player
// person.
void ShowWeddingScene(const DiplomacyOrder& order, int) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int groom = PersonOrNobody(order.groom);
    const int bride = PersonOrNobody(order.bride);
    if (bride == 0 || groom == 0) return;
    if (IsPlayerPerson(acting) || IsPlayerPerson(bride)) {
        sceneSetup.background = 0;
        LoadSceneGraphics();
        PlaceDialoguePair(bride, acting);
        RunSceneFrames(kSceneOpeningFrames);
        SayLineInScene(bride, acting, lineBrideTakesLeave, Actor(0), 1);
        RemoveSpeechBubbles();
        FreeSceneGraphics();
    }
    if (IsPlayerPerson(groom) || IsPlayerPerson(bride)) {
        sceneSetup.background = 1;
        LoadSceneGraphics();
        PlaceDialoguePairClose(bride, groom);
        RunSceneFrames(kSceneOpeningFrames);
        SetHouseContext(HouseOrNone(order.ownHouse));
        SayLineInScene(bride, groom, lineBrideToGroom, Actor(0), 1);
        SayLineInScene(groom, bride, lineGroomToBride, Actor(1), 0);
        RemoveSpeechBubbles();
        FreeSceneGraphics();
    }
}

// Frees the arrival scene before the wedding, which loads its own scenes, and restores the music
// last.
void EndEnvoyScene(const DiplomacyOrder& order, int kind, int result) {
    RemoveSpeechBubbles();
    FreeSceneGraphics();
    if (kind == diplomacyMarriage && result > 0) ShowWeddingScene(order, kind);
    SwitchSceneMusic(1, 0);
}

}  // namespace

// --- execution -----------------------------------------------------------------

namespace {

// Builds the message in the shared textLine buffer, overwriting whatever it held.
void Announce(int first, const char* joint, int second, const char* ending) {
    ConcatTextLong(textLine, HouseName(first), joint);
    ConcatTextLong(textLine, textLine, HouseName(second));
    ConcatTextLong(textLine, textLine, ending);
    ShowMessage(textLine);
}

void RecountAfterVassalage() {
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
}

// The proposal played to the player and answered, or weighed silently.
int ProposeAndAnswer(DiplomacyOrder& order, int kind, const Sides& s) {
    // The score is computed even for scenes. A non-player receiver's spoken answer follows it, and
    // only a player receiver replaces it.
    const int score = ComputeDiplomacySuccessScore(order, kind);
    if (!s.involved) return score;
    return PlayProposalExchange(order, kind, s.receiver, s.warm, score);
}

// How much friendship a gift buys.
int GiftGain(const DiplomacyOrder& order, const Sides& s) {
    // Example: politics 80, 2000 gold and 4000 rice give 20 + 2400/400 = 26. A diplomacy effect
    // makes that 26*125/100 = 32, and friendship 40 halves it to 16. Friendship of 200 or more
    // forces 1, and the result is never below 1.
    int g = persons[s.envoy].politics * 25 / 100 + (order.gold + order.rice / 10) / 400;
    int multiplier = 100;
    if (HasEffect(s.envoy, kEffectDiplomacy)) multiplier += 25;
    if (HasEffect(s.envoy, kEffectWinningWays)) multiplier += 15;
    if (HasEffect(s.envoy, kEffectOratory)) multiplier += 10;
    if (HasEffect(s.envoy, kEffectEtiquette)) multiplier += 10;
    g = g * multiplier / 100;
    if (s.friendship < 50) g /= 2;
    if (s.friendship > 100) g /= 2;
    if (s.friendship >= 200) g = 1;
    return std::max(g, 1);
}

// Bands: under 10 gives 0, 10–19 gives 1, 20–29 gives 2, 30–49 gives 3 and 50 or more gives 4. The
// gift resolver also uses grade - 2 as fame, so small gifts pass a negative value.
int GiftMeritGrade(int gain) {
    if (gain < 10) return 0;
    if (gain < 20) return 1;
    if (gain < 30) return 2;
    if (gain < 50) return 3;
    return 4;
}

// The goods of an accepted mission change hands, never more than the giving
// castle holds; neither castle is clamped here, so a full treasury takes in
// the whole gift until its castle's next clamp.
void MoveGoods(const DiplomacyOrder& order, int kind) {
    int from = CastleOrNone(order.envoyCastle);
    int to = CastleOrNone(order.targetCastle);
    // Aid runs the other way: the target castle gives to the envoy's castle. Negative amounts
    // count as 0, and a missing or identical castle moves nothing.
    if (kind == diplomacyAid) {
        const int t = from;
        from = to;
        to = t;
    }
    if (from == 0 || to == 0 || from == to) return;
    const int gold = std::min(std::max(order.gold, 0), castles[from].gold);
    const int rice = std::min(std::max(order.rice, 0), castles[from].provisions);
    castles[from].gold -= gold;
    castles[from].provisions -= rice;
    castles[to].gold += gold;
    castles[to].provisions += rice;
}

}  // namespace

namespace {

// What an answer does to the relation of the two houses.
using Outcome = void (*)(const DiplomacyOrder& order, const Sides& s, HouseRelation& r);

// The frame of the missions whose closing line comes before their outcome.
int ResolveThenApply(DiplomacyOrder& order, int kind, Outcome accepted, Outcome refused) {
    // The closing line is shown before the outcome is applied. The relation is synced afterwards,
    // whichever branch ran.
    const Sides s = ReadSides(order);
    const int result = ProposeAndAnswer(order, kind, s);
    ShowDiplomacyResultLine(order, kind, result);
    HouseRelation& r = houseRelations[s.own][s.target];
    (result > 0 ? accepted : refused)(order, s, r);
    SyncHouseRelation(s.own, s.target);
    return result;
}

void NothingMore(const DiplomacyOrder&, const Sides&, HouseRelation&) {}

void CoolAfterRefusal(const DiplomacyOrder&, const Sides&, HouseRelation& r) {
    r.refusalCooldown = kRefusalCooldown;
}

}  // namespace

// A refused gift changes nothing and sets no cooldown.
int ResolveGiftMission(DiplomacyOrder& order, int kind) {
    return ResolveThenApply(
        order, kind,
        [](const DiplomacyOrder& o, const Sides& s, HouseRelation& r) {
            const int gain = GiftGain(o, s);
            r.friendship += gain;
            // Debt falls by the goods' value over 500; 2000 gold and 4000 rice take off 2400/500 =
            // 4.
            r.debt -= (o.gold + o.rice / 10) / 500;
            const int grade = GiftMeritGrade(gain);
            AwardMeritAndFame(s.envoy, grade, grade - 2, 0);
        },
        NothingMore);
}

int ResolveAllianceMission(DiplomacyOrder& order, int kind) {
    return ResolveThenApply(
        order, kind,
        [](const DiplomacyOrder&, const Sides& s, HouseRelation& r) {
            // Friendship ends at least at 50: 45 becomes 55, but 30 becomes 50.
            r.friendship = std::max(r.friendship + 10, 50);
            r.treaty = treatyAlliance;
            AwardMeritAndFame(s.envoy, 3, 1, 0);
            if (IsPlayersHouse(s.own) || IsPlayersHouse(s.target))
                Announce(s.own, "と", s.target, "が同盟を結びました。");
        },
        CoolAfterRefusal);
}

int ResolveAidRequest(DiplomacyOrder& order, int kind) {
    return ResolveThenApply(
        order, kind,
        [](const DiplomacyOrder& o, const Sides& s, HouseRelation& r) {
            r.friendship += 10;
            // Debt grows by at least 1, even for a small request.
            r.debt += std::max((o.gold + o.rice / 10) / 500, 1);
            AwardMeritAndFame(s.envoy, 3, 0, 0);
        },
        [](const DiplomacyOrder& o, const Sides& s, HouseRelation& r) {
            CoolAfterRefusal(o, s, r);
            r.friendship -= 5;
        });
}

namespace {

// A vassalage asked for or demanded: on acceptance the vassal house bows to
// the liege (or is absorbed), and the news names the house that asked first.
int ResolveVassalMission(DiplomacyOrder& order, int kind, bool weAskToServe) {
    // Unlike ResolveThenApply, the outcome is applied first and the closing line shown after it.
    const Sides s = ReadSides(order);
    const int liege = weAskToServe ? s.target : s.own;
    const int vassal = weAskToServe ? s.own : s.target;
    const int result = ProposeAndAnswer(order, kind, s);
    const bool playerConcerned = IsPlayersHouse(s.own) || IsPlayersHouse(s.target);
    if (result > 0) {
        SubordinateHouse(liege, vassal);
        if (weAskToServe) {
            AwardMeritAndFame(s.envoy, 3, 1, 0);
            if (playerConcerned && HasHead(vassal)) Announce(s.own, "が", s.target, "に従属しました。");
        } else {
            AwardMeritAndFame(s.envoy, 5, 2, 0);
            if (playerConcerned && HasHead(vassal)) Announce(s.own, "が", s.target, "を従属させました。");
        }
        RecountAfterVassalage();
    } else {
        HouseRelation& r = houseRelations[s.own][s.target];
        // Only a refused demand costs friendship; a refused request to serve just sets the
        // cooldown.
        if (!weAskToServe) r.friendship -= 10;
        r.refusalCooldown = kRefusalCooldown;
    }
    ShowDiplomacyResultLine(order, kind, result);
    // Checked after SubordinateHouse, which resets an absorbed house's record, so an absorbed
    // house is not synced.
    if (HasHead(vassal)) SyncHouseRelation(s.own, s.target);
    return result;
}

}  // namespace

// Asks the target to take us as vassal, so the target becomes liege.
int ResolveVassalageRequest(DiplomacyOrder& order, int kind) { return ResolveVassalMission(order, kind, true); }

// Demands that the target serve us, so we become liege.
int ResolveSubmissionDemand(DiplomacyOrder& order, int kind) { return ResolveVassalMission(order, kind, false); }

int ResolveMarriageMission(DiplomacyOrder& order, int kind) {
    const Sides s = ReadSides(order);
    const int groom = PersonOrNobody(order.groom);
    const int bride = PersonOrNobody(order.bride);
    int result = ProposeAndAnswer(order, kind, s);
    // Nobody is married to nobody, whatever was said.
    if (groom == 0 || bride == 0) result = 0;
    ShowDiplomacyResultLine(order, kind, result);
    HouseRelation& r = houseRelations[s.own][s.target];
    if (result > 0) {
        // The marriage is recorded on both persons before the bride moves.
        persons[groom].spouse = bride;
        Person& b = persons[bride];
        b.spouse = groom;
        // A bride who goes to another house no longer advises our lord nor goes
        // at his side, and brings no magistrate duty of ours into hers.
        if (b.house != s.target) {
            DropPlayersPosts(bride);
            b.duty = dutyNone;
        }
        // The bride always joins the target house. She moves to the target castle when one is set,
        // and the groom becomes her superior.
        b.house = s.target;
        if (s.castle > 0) b.location = s.castle;
        b.superior = groom;
        r.friendship += 30;
        r.married = 1;
        // Married is set in both directions here, while the friendship change touches only our
        // side.
        houseRelations[s.target][s.own].married = 1;
        // Rebuilt after the spouse links so later kinship lookups, such as IsBarredKin, see the
        // new tie.
        RebuildKinship();
        AwardMeritAndFame(s.envoy, 4, 1, 0);
        acquaintance[groom][bride] = 1;
        SyncPersonRelation(groom, bride);
    } else {
        r.friendship -= 5;
        r.marriageMark = kMarriageMark;
    }
    SyncHouseRelation(s.own, s.target);
    return result;
}

void BreakPact(DiplomacyOrder& order, int) {
    // Fame falls by 3 per point of friendship and notoriety rises the same, e.g. friendship 40
    // costs 120. A marriage tie adds 500 fame lost and 300 notoriety.
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int own = HouseOrNone(order.ownHouse);
    const int target = HouseOrNone(order.targetHouse);
    if (own == 0 || target == 0 || own == target) return;
    if (IsPlayerPerson(acting) || IsPlayersHouse(own)) {
        ConcatTextLong(textLine, HouseName(target), "との盟約を破棄しました");
        ShowMessage(textLine);
    }
    if (IsPlayerPerson(Head(target))) {
        PlaySoundEffect(kPactBrokenSound, settings.soundEffectsOff);
        ConcatTextLong(textLine, HouseName(own), "が当家との盟約を破棄してきました");
        ShowMessage(textLine);
    }
    HouseRelation& r = houseRelations[own][target];
    // The reference is taken even when acting is 0; every write through it is guarded by acting >
    // 0.
    Person& breaker = persons[acting];
    if (r.married == 1) {
        houses[own].fame -= 500;
        if (acting > 0) breaker.notoriety += 300;
    }
    houses[own].fame -= 3 * r.friendship;
    if (acting > 0) breaker.notoriety += 3 * r.friendship;
    r.treaty = treatyNone;
    houseRelations[target][own].treaty = treatyNone;
    r.debt = 0;
    houseRelations[target][own].debt = 0;
    // Treaty and debt are cleared in both directions, and friendship is capped at 10.
    r.friendship = std::min(r.friendship, 10);
    SyncHouseRelation(own, target);
    // Other houses in vassalage to either side lose their treaty with the other side, and
    // friendship is capped at 30. Our treaty with one of the target's vassals is cleared first, so
    // the second test no longer sees it.
    for (int h = 1; h <= kLastHouse; ++h) {
        if (h == own || h == target) continue;
        if (houseRelations[target][h].treaty == treatyVassal) {
            houseRelations[own][h].treaty = treatyNone;
            houseRelations[own][h].friendship = std::min(houseRelations[own][h].friendship, 30);
            SyncHouseRelation(own, h);
        }
        if (houseRelations[own][h].treaty == treatyVassal) {
            houseRelations[target][h].treaty = treatyNone;
            houseRelations[target][h].friendship = std::min(houseRelations[target][h].friendship, 30);
            SyncHouseRelation(target, h);
        }
    }
    ClampHouseFame(own);
    if (acting > 0) ClampPersonValues(acting);
    // Cleared so the same order cannot be executed against the target again.
    order.targetHouse = order.groom = order.bride = order.targetCastle = 0;
}

namespace {

// Writes only the a-to-b direction before syncing.
void Ally(int a, int b) {
    houseRelations[a][b].treaty = treatyAlliance;
    SyncHouseRelation(a, b);
}

// Writes both directions and syncs neither; callers sync afterwards.
void MakeVassal(int liege, int vassal) {
    houseRelations[liege][vassal].treaty = treatyVassal;
    houseRelations[vassal][liege].treaty = treatyLiege;
}

void AbsorbHouse(int liege, int vassal) {
    // News that touches neither of his houses does not reach the player.
    if (IsPlayersHouse(liege) || IsPlayersHouse(vassal)) Announce(vassal, "は", liege, "の家臣になりました。");
    // The former head becomes a corps commander when his house held more than one castle,
    // otherwise a castle lord, and now serves the liege's head.
    const int former = Head(vassal);
    const int liegeHead = Head(liege);
    const int newStatus = Castles(vassal) > 1 ? statusCorpsCommander : statusCastleLord;
    HousesBeforeChange before;
    // The snapshot must be taken before any house field changes, so SettleDutiesAcrossChange can
    // compare before and after.
    NoteHousesBeforeChange(before);
    if (former > 0) {
        Person& f = persons[former];
        f.status = newStatus;
        f.house = liege;
        f.superior = liegeHead;
        f.dispatchingMaster = 0;
    }
    for (int c = 1; c <= kLastCastle; ++c) {
        Castle& k = castles[c];
        if (k.house != vassal) continue;
        // A castle with no corps commander gets the former head as commander when he was made one.
        if (k.corpsCommander == 0 && newStatus == statusCorpsCommander) k.corpsCommander = former;
        const int commander = PersonOrNobody(k.corpsCommander);
        if (commander > 0 && commander == k.lord) persons[commander].superior = liegeHead;
        k.house = liege;
    }
    // Every member goes over, whether he acts this year or not; one who
    // stands in a castle that came over with him keeps his duty there.
    for (int id = 1; id < personLimit; ++id) {
        if (persons[id].house == vassal) persons[id].house = liege;
    }
    SettleDutiesAcrossChange(before);
    CopyText(houseNames[vassal], "－－－－－－－－");
    houses[vassal] = House{};
    // Relations are wiped both ways for every slot, and any house that targeted the absorbed house
    // drops that target.
    for (int h = 0; h < kHouseSlots; ++h) {
        houseRelations[vassal][h] = HouseRelation{};
        houseRelations[h][vassal] = HouseRelation{};
        if (houses[h].targetHouse == vassal) houses[h].targetHouse = 0;
    }
    if (former > 0) {
        Person& f = persons[former];
        f.grade = gradeSeniorElder;
        // His fief becomes the sum of his subordinates' fiefs plus 1200, and his achievement is
        // copied from his fame.
        f.fief = SumSubordinateFiefs(former) + 1200;
        f.achievement = f.fame;
        ClampPersonValues(former);
    }
    RecomputePosts();
}

// Halves the vassal's fame, then walks every headed house. The liege's other vassals become the
// new vassal's allies. The vassal's own vassals become its allies and pass directly to the liege.
// Any earlier liege of the vassal is cut off both ways at a cost of 30 friendship, with a notice
// when the vassal's head is a player person.
void BecomeVassal(int liege, int vassal) {
    houses[vassal].fame /= 2;
    MakeVassal(liege, vassal);
    for (int h = 1; h <= kLastHouse; ++h) {
        if (!HasHead(h) || h == vassal) continue;
        if (h != liege && houseRelations[liege][h].treaty == treatyVassal) Ally(vassal, h);
        if (houseRelations[vassal][h].treaty == treatyVassal) {
            Ally(vassal, h);
            MakeVassal(liege, h);
        }
        if (h != liege && houseRelations[vassal][h].treaty == treatyLiege) {
            houseRelations[vassal][h].treaty = treatyNone;
            houseRelations[h][vassal].treaty = treatyNone;
            houseRelations[vassal][h].friendship -= 30;
            SyncHouseRelation(vassal, h);
            if (IsPlayerPerson(Head(vassal))) {
                ConcatTextLong(textLine, "従属相手を変更した為@n", HouseName(h));
                ConcatTextLong(textLine, textLine, "と");
                ConcatTextLong(textLine, textLine, HouseName(vassal));
                ConcatTextLong(textLine, textLine, "の友好度が下がりました。/@");
                ShowMarkupMessage(textLine);
            }
        }
    }
}

}  // namespace

void SubordinateHouse(int liege, int vassal) {
    liege = HouseOrNone(liege);
    vassal = HouseOrNone(vassal);
    if (liege == 0 || vassal == 0 || liege == vassal) return;
    HouseRelation& r = houseRelations[liege][vassal];
    // Friendship rises by 5 to at least 50. A house already this liege's vassal is absorbed, so a
    // second successful vassalage ends the vassal house.
    r.friendship = std::max(r.friendship + 5, 50);
    if (r.treaty == treatyVassal)
        AbsorbHouse(liege, vassal);
    else
        BecomeVassal(liege, vassal);
}

void ExecuteDiplomacyMission(DiplomacyOrder& order, int kind) {
    // Breaking a pact is handled before the house checks, since BreakPact checks its own houses.
    // It charges the acting person at his own location.
    if (kind < diplomacyGift || kind > diplomacyBreakPact) return;
    const int acting = PersonOrNobody(uiState.actingPerson);
    // The envoy's castle becomes the selected castle, which later decides where the mission's
    // action points are spent.
    if (CastleOrNone(order.envoyCastle) > 0) uiState.selectedCastle = order.envoyCastle;
    if (kind == diplomacyBreakPact) {
        BreakPact(order, kind);
        SpendActionPoints(acting, persons[acting].location, kBreakPactCost);
        return;
    }
    if (HouseOrNone(order.targetHouse) == 0 || HouseOrNone(order.ownHouse) == 0) return;
    if (order.targetHouse == order.ownHouse) return;
    // The proposal window names the two sides from these.
    uiState.actingHouse = order.ownHouse;
    uiState.missionTarget = order.targetHouse;
    order.envoy = PersonOrNobody(order.envoy);
    // A house offers what its castle holds, however much was written down.
    if (kind != diplomacyAid) {
        const Castle& from = castles[CastleOrNone(order.envoyCastle)];
        order.gold = std::min(std::max(order.gold, 0), from.gold);
        order.rice = std::min(std::max(order.rice, 0), from.provisions);
    }
    const Sides s = ReadSides(order);
    const int e = s.envoy;
    if (s.involved) {
        // The departure plays only when someone other than the acting person is sent and one of
        // the two is a player person.
        if (e != acting && (IsPlayerPerson(acting) || IsPlayerPerson(e)))
            PlayEnvoyDeparture(acting, e, kind, s.target);
        PlayEnvoyArrival(e, s.receiver, s.own, s.warm);
    }
    int result = 0;
    switch (kind) {
        case diplomacyGift: result = ResolveGiftMission(order, kind); break;
        case diplomacyAlliance: result = ResolveAllianceMission(order, kind); break;
        case diplomacyVassalage: result = ResolveVassalageRequest(order, kind); break;
        case diplomacySubmission: result = ResolveSubmissionDemand(order, kind); break;
        case diplomacyMarriage: result = ResolveMarriageMission(order, kind); break;
        default: result = ResolveAidRequest(order, kind); break;
    }
    if (s.involved) EndEnvoyScene(order, kind, result);
    // On acceptance goods move. Every order except a gift is cleared, so a gift order can be sent
    // again.
    if (result > 0) {
        MoveGoods(order, kind);
        if (kind != diplomacyGift) order.targetHouse = order.groom = order.bride = order.targetCastle = 0;
    }
    // Person 0 is everyone's nameless envoy: no mission changes his record.
    if (e > 0) {
        if (s.receiver > 0) {
            acquaintance[e][s.receiver] = 1;
            SyncPersonRelation(e, s.receiver);
        }
        // Skill experience goes only to an envoy without a diplomacy effect skill; politics
        // experience goes to every named envoy.
        if (FindEffectSkill(e, kEffectDiplomacy) <= 0) AddSkillExperience(e, kSkillDiplomacy, 10);
        AddAbilityExperience(e, abilityPolitics, 16);
    }
    // A nameless envoy makes the acting person pay through SpendMissionActionPoints.
    SpendMissionActionPoints(e, uiState.selectedCastle, kEnvoyCost);
    // An envoy left with fewer than 50 points is dropped. The order then falls back to the
    // nameless envoy, whose cost IsDiplomacyOrderIncomplete checks against the acting person.
    if (e > 0 && persons[e].actionPoints < kEnvoyCost) order.envoy = 0;
    if (e > 0 && !IsDaimyo(e)) persons[e].gold += kEnvoyFee;
    if (e > 0) ClampPersonValues(e);
}
