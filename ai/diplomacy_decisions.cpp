/*
 * Decides a daimyo's diplomacy for his house and sends every step through the request routine the
 * player's commands use. RunDaimyoDiplomacyAi fills the file's neighbour table for the acting
 * house and picks a target house. It then tries submissions, gifts with aid requests, an alliance,
 * a vassalage, a marriage and a broken pact in that order, each gated by the acting person's
 * action points. Every proposal ends in IssueDiplomaticRequest, which picks an envoy and a paying
 * castle, prices any gold offer against ComputeDiplomacySuccessScore, and may turn a hopeless
 * proposal into a gift. uiState.actingHouse, missionTarget and selectedCastle are set before the
 * calls that read them.
 */
#include "ai/diplomacy_decisions.h"

#include "diplomacy/diplomacy.h"
#include "kit/kit.h"
#include "shell/int_math.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/kinship.h"
#include "world/list_row.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// A daimyo needs this many action points to open his diplomacy, and each
// further step stops below the smaller figure.
const int kDiplomacyOpeningPoints = 20;
const int kDiplomacyStepPoints = 10;
// A magistrate leaves his duty only with points to spare.
const int kMagistrateSparePoints = 100;
// An envoy needs a castle that can pay his way, and a day's march of strength.
const int kEnvoyCastleGold = 3000;
const int kEnvoyPoints = 50;
// Asking for aid is the one errand a poor castle may send; the same number
// is a hired attack when a local power is asked, and it too needs no purse.
const int kAidKind = 5;
// The starting distance of every table entry, so the first real Manhattan distance replaces it; an
// entry still holding it was never measured.
const int kNoDistance = 9999;

// A treasury too thin for gifts and proposals.
const int kSpareTreasury = 5000;
// The home castle is weak below this gold or this projected harvest.
const int kWeakGold = 5000;
const int kWeakHarvest = 1000;
// What a castle must hold before a lord asks its house for aid.
const int kRichGold = 15000;
const int kRichRice = 50000;
const int kRichHarvest = 20000;
// What an aid request asks for.
const int kAidGold = 3000;
const int kAidRiceShort = 10000;
const int kAidRiceWeak = 5000;

// An offer starts at a tenth of the treasury within these bounds and rises
// by a step while the castle can pay it.
const int kOfferShare = 10;
const int kOfferLeast = 1000;
const int kOfferMost = 10000;
const int kOfferStep = 1000;
const int kProposalRaises = 9;
const int kGiftRaises = 4;
const int kProposalTries = 3;
const int kSubmissionRounds = 5;
const int kGiftRounds = 2;

// The gift draw: a little over half the candidates receive one.
const int kGiftDraw = 500;
// KitRand() % 500 gives 0..499 and only draws of 250 or less pass, which is 251 of 500.
const int kGiftOdds = 250;

// Houses weighed as partners need this friendship and size ratio.
const int kMarriageFriendship = 70;
const int kMarriageRatio = 70;
const int kAllianceFriendshipAbove = 20;
const int kAllianceRatio = 70;
const int kAllianceLargeRatio = 200;
const int kAllianceLargeCastles = 4;
const int kVassalageRatio = 800;
const int kVassalageCastles = 6;
const int kVassalLoyalFriendship = 80;
const int kSubmissionRatio = 20;
const int kSubmissionCastles = 6;
const int kGiftFriendshipLeast = 30;
const int kGiftFriendshipMost = 99;
const int kBreakFriendship = 75;

// The groom a head gives most gladly: his own blood first.
struct GroomWeight {
    int32_t kin;
    int32_t weight;
};
const GroomWeight kGroomWeights[] = {
    {kinSon, 10},          {kinSonInLaw, 9},       {kinGrandson, 8},
    {kinGreatGrandson, 7}, {kinYoungerBrother, 6}, {kinElderBrother, 5},
};
const int kOtherGroomWeight = 1;

// Filled afresh for the acting house by each RunDaimyoDiplomacyAi and passed by reference to the
// steps after it, so it describes one house at a time.
HouseNeighbourTable neighbourTable;
// Shared by both marriage routines; every ListMarriageCandidates call overwrites it, so rows must
// be listed again if another house was listed since.
ListRow candidateRows[kPersonListRows];
// Where an army of the house may march from one of its castles, through its
// own castles only: the castles of that march, and every castle a road leads
// to from one of them. One march per castle of the house, not one per castle
// it might reach.
int32_t marchCastles[kCastleSlots];
// A castle is marked in marchCastles before it is pushed, so it enters the stack at most once and
// kCastleSlots entries suffice.
int32_t marchStack[kCastleSlots];
int32_t marchReach[kCastleSlots];

int Points() { return persons[ActingPersonOrNobody()].actionPoints; }

// Below the step's points, or a magistrate without points to spare.
bool TooTired(int least) {
    const Person& a = persons[ActingPersonOrNobody()];
    return a.actionPoints < least || (HoldsDuty(a) && a.actionPoints < kMagistrateSparePoints);
}

int Head(int house) { return PersonOrNobody(houses[HouseOrNone(house)].head); }
// A house exists when its index is valid and its head resolves to a person other than 0.
bool Exists(int house) { return HouseOrNone(house) > 0 && Head(house) > 0; }
int Castles(int house) { return houses[HouseOrNone(house)].castleCount; }
int Ratio(int own, int other) { return ComputePercentage(Castles(own), Castles(other)); }
HouseRelation& Rel(int own, int other) { return houseRelations[HouseOrNone(own)][HouseOrNone(other)]; }

// The house our house serves: the first towards which it stands as vassal.
int Liege(int house) {
    for (int i = 1; i <= kLastHouse; ++i)
        if (Rel(house, i).treaty == treatyLiege) return i;
    return 0;
}

int HomeCastle() { return CastleOrNone(persons[ActingPersonOrNobody()].homeCastle); }
int HomeGold() { return castles[HomeCastle()].gold; }

// Example: 23000 gold gives 2300; 4000 gives 400, raised to 1000; 150000 gives 15000, held to
// 10000.
int FirstOffer(int castle) { return Clamp(castles[castle].gold / kOfferShare, kOfferLeast, kOfferMost); }

// ProposeMarriagesAi uses this only to see that some partner exists; ProposeMarriageToHouse uses
// it to choose among them.
bool IsMarriagePartner(int own, int i) {
    if (i == own || !Exists(i)) return false;
    const HouseRelation& r = Rel(own, i);
    return r.treaty != treatyNone && r.married == 0 && r.friendship >= kMarriageFriendship &&
           Ratio(own, i) >= kMarriageRatio;
}

// Kinship is read from the head's row; a person with none of the listed ties weighs 1, below every
// listed tie.
int GroomWeightOf(int head, int person) {
    for (const GroomWeight& w : kGroomWeights)
        if (kinship[head][person] == w.kin) return w.weight;
    return kOtherGroomWeight;
}

// Whether the house would be dropped as a candidate of the proposal kind.
bool IsDroppedCandidate(int kind, int own, int i) {
    const HouseRelation& r = Rel(own, i);
    const int ratio = Ratio(own, i);
    const int daimyo = ActingPersonOrNobody();
    // For vassalage the ambition bar rises with the ratio: a ratio of 900 gives 900 / 100 + 2 =
    // 11, so only a daimyo with ambition below 11 keeps that house. The fixed pair of persons is
    // excluded one way for vassalage and the other way for submission. Vassalage does not test the
    // refusal cooldown here; ChooseDiplomaticProposal does after choosing.
    switch (kind) {
        case diplomacyAlliance:
            return r.refusalCooldown > 0 || r.treaty != treatyNone || r.friendship <= kAllianceFriendshipAbove ||
                   houses[own].targetHouse == i || ratio < kAllianceRatio ||
                   (ratio >= kAllianceLargeRatio && Castles(i) >= kAllianceLargeCastles);
        case diplomacyVassalage:
            return r.treaty == treatyLiege || r.treaty == treatyVassal || r.friendship <= 0 ||
                   ratio < kVassalageRatio || houses[own].fame > houses[i].fame || Castles(i) < kVassalageCastles ||
                   persons[daimyo].ambition >= ratio / 100 + 2 ||
                   (daimyo == kProudNeighbour && Head(i) == kProudDemander);
        default:
            return r.refusalCooldown > 0 || r.friendship <= 0 || r.treaty == treatyLiege ||
                   ratio > kSubmissionRatio || houses[own].fame < houses[i].fame ||
                   (daimyo == kProudDemander && Head(i) == kProudNeighbour);
    }
}

// A depth-first walk from one castle of the house. Every castle linked to a visited one is marked
// in marchReach, whatever its house, but only castles on the map and of this house are visited
// further. Both arrays are cleared first, so each call describes one starting castle. The start
// enters marchReach only if a visited castle links back to it.
void MarkOwnMarch(int house, int from) {
    for (int i = 0; i < kCastleSlots; ++i) marchCastles[i] = marchReach[i] = 0;
    int top = 0;
    marchCastles[from] = 1;
    marchStack[top++] = from;
    while (top > 0) {
        const int at = marchStack[--top];
        for (int i = 1; i <= kLastCastle; ++i) {
            if (castleLinks[at][i] <= 0 || i == at) continue;
            marchReach[i] = 1;
            if (marchCastles[i] || !IsCastleOnMap(i) || castles[i].house != house) continue;
            marchCastles[i] = 1;
            marchStack[top++] = i;
        }
    }
}

// The submission aim also counts as reached once the other house no longer exists, which ends the
// proposal loop. Treaties are read from our side: treatyLiege when the other house has become our
// liege, treatyVassal when it serves us.
bool IsAimReached(int kind, int own, int other) {
    if (kind == diplomacySubmission && !Exists(other)) return true;
    const int treaty = Rel(own, other).treaty;
    if (kind == diplomacyAlliance) return treaty == treatyAlliance;
    if (kind == diplomacyVassalage) return treaty == treatyLiege;
    return treaty == treatyVassal;
}

}  // namespace

// The march is redone for every castle of the house and every castle is measured against it, so an
// entry's distance is the smallest between any of our castles and any of that house's. A house
// becomes a neighbour when one of our castles links to one of its castles or one of our marches
// reaches it. Entry 0 gathers castles off the map or without a house and never becomes a
// neighbour.
void BuildHouseNeighbourTable(HouseNeighbourTable& table, int house) {
    for (HouseNeighbourEntry& e : table.entries) e = HouseNeighbourEntry{0, kNoDistance, 0};
    house = HouseOrNone(house);
    if (house == 0) return;
    const int liege = Liege(house);
    for (int j = 1; j <= kLastCastle; ++j) {
        if (!IsCastleOnMap(j) || castles[j].house != house) continue;
        MarkOwnMarch(house, j);
        for (int k = 1; k <= kLastCastle; ++k) {
            const int a = IsCastleOnMap(k) ? HouseOrNone(castles[k].house) : 0;
            HouseNeighbourEntry& e = table.entries[a];
            const int d = ManhattanDistance(castles[j].mapX, castles[j].mapY, castles[k].mapX, castles[k].mapY);
            if (d < e.distance) e.distance = d;
            // Marks a house that serves the same liege as ours; with no liege nothing is marked.
            // Our own entry is marked too, as we serve that liege.
            if (liege > 0 && a > 0 && Rel(a, liege).treaty == treatyLiege) e.fellowVassal = 1;
            if (a == house || a == 0 || e.neighbour) continue;
            if (castleLinks[j][k] != 0 || marchReach[k]) e.neighbour = 1;
        }
    }
}

// Skips non-neighbours and houses already our vassals. A later house replaces the pick when it has
// fewer castles, when it has no treaty while the pick has one, or when castles tie and its
// friendship is lower. Example: pick A with 3 castles and an alliance, then B with 5 castles and
// no treaty; B replaces A on the treaty test. The alliance filter, the gifts and the pact breaking
// read the stored houses[own].targetHouse.
int ChooseTargetHouse(const HouseNeighbourTable& table, int own) {
    own = HouseOrNone(own);
    if (own == 0) return 0;
    int target = 0;
    for (int i = 1; i <= kLastHouse; ++i) {
        if (!table.entries[i].neighbour || Rel(own, i).treaty == treatyVassal) continue;
        if (target == 0 || Castles(i) < Castles(target) ||
            (Rel(own, i).treaty == treatyNone && Rel(own, target).treaty != treatyNone) ||
            (Castles(i) == Castles(target) && Rel(own, i).friendship < Rel(own, target).friendship))
            target = i;
    }
    houses[own].targetHouse = target;
    return target;
}

// The target is chosen before any proposal because later steps read houses[own].targetHouse. Each
// step also returns by itself when points run short, so later steps may do nothing.
void RunDaimyoDiplomacyAi() {
    if (IsHouseDiplomacyForbidden() || Points() < kDiplomacyOpeningPoints) return;
    const int own = HouseOrNone(persons[ActingPersonOrNobody()].house);
    if (own == 0) return;
    uiState.actingHouse = own;
    RecomputeHouseTotals();
    HouseNeighbourTable& table = neighbourTable;
    BuildHouseNeighbourTable(table, own);
    ChooseTargetHouse(table, own);
    // Stops early when no house qualifies; a chosen house counts as a round even if no request
    // went out.
    for (int n = 0; n < kSubmissionRounds && Points() >= kDiplomacyOpeningPoints; ++n)
        if (!ChooseDiplomaticProposal(table, diplomacySubmission)) break;
    for (int n = 0; n < kGiftRounds && Points() >= kDiplomacyOpeningPoints; ++n) {
        SendGiftsAi(table);
        RequestAidWhenWeak();
    }
    ChooseDiplomaticProposal(table, diplomacyAlliance);
    ChooseDiplomaticProposal(table, diplomacyVassalage);
    ProposeMarriagesAi();
    BreakPactsAi(table);
}

// Returns 1 once a house was chosen, even if none of its requests went out, and 0 when the step
// was skipped or no house qualified.
int ChooseDiplomaticProposal(const HouseNeighbourTable& table, int kind) {
    const int own = ActingHouseOrNone();
    if (own == 0 || TooTired(kDiplomacyStepPoints)) return 0;
    // The daimyo pays from his own treasury, whatever castle was chosen last.
    if (kind == diplomacyAlliance && HomeGold() <= kSpareTreasury) return 0;
    if (kind == diplomacyVassalage) {
        for (int i = 1; i <= kLastHouse; ++i)
            if (Rel(own, i).treaty == treatyLiege && Rel(own, i).friendship >= kVassalLoyalFriendship) return 0;
    }
    if (kind == diplomacySubmission && Castles(own) < kSubmissionCastles) return 0;

    int choice = 0;
    for (int i = 1; i <= kLastHouse; ++i) {
        // Submission picks the remaining neighbour with the fewest castles, the other kinds the
        // highest friendship; on ties the first house found stays.
        if (i == own || !table.entries[i].neighbour || !Exists(i) || IsDroppedCandidate(kind, own, i)) continue;
        if (choice == 0 ||
            (kind == diplomacySubmission ? Castles(i) < Castles(choice)
                                         : Rel(own, i).friendship > Rel(own, choice).friendship))
            choice = i;
    }
    if (choice == 0) return 0;
    // A daimyo who already serves a liege with more castles than the choice does not seek another,
    // nor asks a house that has refused him.
    if (kind == diplomacyVassalage) {
        for (int i = 1; i <= kLastHouse; ++i)
            if (Rel(own, i).treaty == treatyLiege && Castles(i) > Castles(choice)) return 0;
        if (Rel(own, choice).refusalCooldown > 0) return 0;
    }
    for (int n = 0; n < kProposalTries; ++n) {
        uiState.missionTarget = choice;
        IssueDiplomaticRequest(kind, 0, 0, 0, 0);
        // Only the player refuses a proposal the score favours: he is not asked again this turn.
        if (Points() < kDiplomacyStepPoints || IsAimReached(kind, own, choice) ||
            Rel(own, choice).refusalCooldown > 0)
            break;
    }
    return 1;
}

// The home treasury is checked once before the loop, but each gift is priced against the castle
// IssueDiplomaticRequest pays from. The walk ends, rather than skips, the first time the acting
// person is too tired.
void SendGiftsAi(const HouseNeighbourTable& table) {
    const int own = ActingHouseOrNone();
    if (own == 0 || HomeGold() <= kSpareTreasury) return;
    for (int i = 1; i <= kLastHouse; ++i) {
        if (TooTired(kDiplomacyStepPoints)) return;
        const HouseRelation& r = Rel(own, i);
        if (i == own || !table.entries[i].neighbour || houses[own].targetHouse == i) continue;
        if (r.treaty == treatyNone || r.friendship < kGiftFriendshipLeast || r.friendship > kGiftFriendshipMost) continue;
        if (table.entries[i].fellowVassal) continue;
        if (KitRand() % kGiftDraw > kGiftOdds) continue;
        if (Ratio(own, i) <= 100) continue;
        uiState.missionTarget = i;
        IssueDiplomaticRequest(diplomacyGift, 0, 0, 0, 0);
    }
}

// Points selectedCastle at the home castle and sets actingHouse before asking. Castles are walked
// in number order, and each rich castle of another house with any treaty brings one aid request to
// that house, naming our home and that castle. Several rich castles of one house can each be
// asked.
void RequestAidWhenWeak() {
    if (IsHouseDiplomacyForbidden() || TooTired(kDiplomacyStepPoints)) return;
    const int acting = ActingPersonOrNobody();
    const int home = HomeCastle();
    const int own = HouseOrNone(persons[acting].house);
    if (home == 0 || own == 0) return;
    uiState.selectedCastle = home;
    uiState.actingHouse = own;
    // Weak when gold is below 5000 or the projected harvest below 1000; e.g. 8000 gold with a
    // harvest of 600 is weak.
    auto weak = [home](int harvest) { return castles[home].gold < kWeakGold || harvest < kWeakHarvest; };
    int harvest = ProjectCastleRiceAtHarvest(home);
    if (!weak(harvest)) return;
    for (int i = 1; i <= kLastCastle; ++i) {
        if (!IsCastleOnMap(i) || castles[i].gold < kRichGold || castles[i].provisions < kRichRice) continue;
        const int other = HouseOrNone(castles[i].house);
        if (other != 0 && other != own && Rel(own, other).treaty != treatyNone &&
            ProjectCastleRiceAtHarvest(i) >= kRichHarvest) {
            uiState.missionTarget = other;
            IssueDiplomaticRequest(diplomacyAid, 0, 0, home, i);
            // The harvest is projected again after each request, while the gold test reads the
            // castle live.
            harvest = ProjectCastleRiceAtHarvest(home);
        }
        // Checked after every castle, asked or not, so the walk ends at the first castle after the
        // home stops being weak.
        if (Points() < kDiplomacyStepPoints || !weak(harvest)) return;
    }
}

// Gold below 3000 asks 3000 gold, a harvest below 1000 asks 10000 rice, and both can be asked at
// once. A castle short of neither, e.g. weak only for gold between 3000 and 4999, asks 5000 rice.
// An invalid castle passes CastleOrNone and reads castles[0].
void FillAidRequestAmounts(DiplomacyOrder& order, int castle) {
    castle = CastleOrNone(castle);
    const bool shortOfGold = castles[castle].gold < kAidGold;
    const bool shortOfRice = ProjectCastleRiceAtHarvest(castle) < kWeakHarvest;
    if (shortOfGold) order.gold = kAidGold;
    if (shortOfRice) order.rice = kAidRiceShort;
    if (!shortOfGold && !shortOfRice) order.rice = kAidRiceWeak;
}

// Goes on only if some scenario house is a marriage partner. The bride is the oldest (earliest
// birth year) of our listed women who is not a player person; rows are read up to the first empty
// id.
void ProposeMarriagesAi() {
    const int own = ActingHouseOrNone();
    if (own == 0 || TooTired(kDiplomacyStepPoints)) return;
    bool partner = false;
    for (int i = 1; i <= kLastScenarioHouse && !partner; ++i) partner = IsMarriagePartner(own, i);
    if (!partner) return;
    ListMarriageCandidates(own, candidateRows, sexFemale);
    int bride = 0;
    for (int n = 0; n < kPersonListRows && candidateRows[n].id > 0; ++n) {
        const int id = PersonOrNobody(candidateRows[n].id);
        if (id == 0 || IsPlayerPerson(id)) continue;
        if (bride == 0 || persons[id].birthYear < persons[bride].birthYear) bride = id;
    }
    if (bride > 0) ProposeMarriageToHouse(bride);
}

void ProposeMarriageToHouse(int bride) {
    const int own = ActingHouseOrNone();
    bride = PersonOrNobody(bride);
    if (own == 0 || bride == 0) return;
    int house = 0;
    for (int i = 1; i <= kLastHouse; ++i) {
        // Keeps the partner house with the most castles that lists at least one man; on equal
        // counts the first stays, and a larger house with no men leaves the pick unchanged. This
        // listing may hold only the player's person, which is why the groom can still be 0.
        if (!IsMarriagePartner(own, i) || (house > 0 && Castles(i) <= Castles(house))) continue;
        ListMarriageCandidates(i, candidateRows, sexMale);
        if (candidateRows[0].id > 0) house = i;
    }
    // A house that once refused is never asked again: nothing counts the mark down.
    if (house == 0 || Rel(own, house).marriageMark >= 1) return;
    // Listed again because the loop above may have listed another house last.
    ListMarriageCandidates(house, candidateRows, sexMale);
    const int head = Head(house);
    int groom = 0, best = 0;
    for (int n = 0; n < kPersonListRows && candidateRows[n].id > 0; ++n) {
        const int id = PersonOrNobody(candidateRows[n].id);
        if (id == 0 || IsPlayerPerson(id)) continue;
        const int w = GroomWeightOf(head, id);
        // The highest kinship weight wins, the older on equal weight. Example: a son (10) beats a
        // younger brother (6) whatever their ages.
        if (groom == 0 || w > best || (w == best && persons[id].birthYear < persons[groom].birthYear)) {
            groom = id;
            best = w;
        }
    }
    // With the player's person the only groom there is nobody to propose.
    if (groom == 0) return;
    for (int n = 0; n < kProposalTries; ++n) {
        uiState.missionTarget = house;
        IssueDiplomaticRequest(diplomacyMarriage, bride, groom, 0, 0);
        if (Rel(own, house).married == 1 || Rel(own, house).marriageMark > 0 || Points() < kDiplomacyStepPoints)
            break;
    }
}

// Runs only when every scenario neighbour has a treaty with us and some existing scenario house
// has none, which must then be a non-neighbour.
void BreakPactsAi(const HouseNeighbourTable& table) {
    const int own = ActingHouseOrNone();
    if (own == 0 || TooTired(kDiplomacyStepPoints)) return;
    bool unbound = false;
    for (int i = 1; i <= kLastScenarioHouse; ++i) {
        if (table.entries[i].neighbour && Rel(own, i).treaty == treatyNone) return;
        if (Exists(i) && Rel(own, i).treaty == treatyNone) unbound = true;
    }
    if (!unbound) return;
    const int liege = Liege(own);
    const Person& daimyo = persons[ActingPersonOrNobody()];
    // m = max(ambition - 2, 3): with ambition 7, m is 5, and a house of 3 castles may break with
    // houses of up to 14 castles. Without faithlessness only the target house can be chosen.
    const int m = daimyo.ambition - 2 > 3 ? daimyo.ambition - 2 : 3;
    const bool faithless = daimyo.fidelity < 8 && daimyo.ambition >= 6;
    int choice = 0;
    for (int i = 1; i <= kLastHouse; ++i) {
        const HouseRelation& r = Rel(own, i);
        if (r.treaty == treatyNone || r.friendship >= kBreakFriendship || !table.entries[i].neighbour) continue;
        // Houses serving our liege are spared.
        if (liege > 0 && Rel(i, liege).treaty == treatyLiege) continue;
        if (Castles(own) * m <= Castles(i)) continue;
        if (houses[own].targetHouse != i && !faithless) continue;
        // The kept candidate is replaced only by one with at least as many castles and no more
        // friendship, and not by one married to us while the kept one is not.
        if (choice == 0) {
            choice = i;
            continue;
        }
        const HouseRelation& c = Rel(own, choice);
        if (c.married == 0 && r.married == 1) continue;
        if (Castles(choice) > Castles(i)) continue;
        if (c.friendship < r.friendship) continue;
        choice = i;
    }
    if (choice == 0) return;
    uiState.missionTarget = choice;
    IssueDiplomaticRequest(diplomacyBreakPact, 0, 0, 0, 0);
}

// Envoys are the acting person and his direct subordinates of the acting house, active and alive,
// standing in the home castle or the given castle. Outside requests of kind kAidKind that castle
// needs 3000 gold; every envoy needs 50 points, a magistrate 100. Ties on persuasion go to the
// later id. Returns 0 for pact breaking and when nobody qualifies.
int ChooseEnvoy(int kind, int castle) {
    if (kind == diplomacyBreakPact) return 0;
    const int acting = ActingPersonOrNobody();
    const int house = ActingHouseOrNone();
    if (acting == 0 || house == 0) return 0;
    const int home = HomeCastle();
    castle = CastleOrNone(castle);
    int choice = 0, best = 0;
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (p.house != house || p.state != personActive || p.injury == injuryDead) continue;
        if (id != acting && p.superior != acting) continue;
        const int here = CastleOrNone(p.location);
        if (here == 0 || (here != home && here != castle)) continue;
        if (kind != kAidKind && castles[here].gold < kEnvoyCastleGold) continue;
        if (p.actionPoints < kEnvoyPoints) continue;
        if (HoldsDuty(p) && p.actionPoints < kMagistrateSparePoints) continue;
        const int value = ComputeEnvoyPersuasion(id);
        // The acting person goes himself only when nobody at hand is as good as he.
        if (choice == 0 || (id != acting && value >= best)) {
            choice = id;
            best = value;
        }
    }
    return choice;
}

void IssueDiplomaticRequest(int kind, int bride, int groom, int castle, int targetCastle) {
    const int acting = ActingPersonOrNobody();
    const int own = ActingHouseOrNone();
    const int other = HouseOrNone(uiState.missionTarget);
    // An invalid partner is no partner: nothing is sent.
    if (acting == 0 || own == 0 || other == 0 || other == own) return;
    castle = CastleOrNone(castle);
    DiplomacyOrder order{};
    order.envoy = ChooseEnvoy(kind, castle);
    // With no envoy the acting person must have 20 points himself.
    if (persons[acting].actionPoints < kDiplomacyOpeningPoints && order.envoy == 0) return;
    order.ownHouse = own;
    order.targetHouse = other;
    order.groom = PersonOrNobody(groom);
    order.bride = PersonOrNobody(bride);
    // A valid given target castle is kept; otherwise GetDiplomacyTargetCastle is asked for the
    // other house.
    order.targetCastle = CastleOrNone(targetCastle) > 0 ? targetCastle : GetDiplomacyTargetCastle(other);
    if (kind == diplomacyAid) FillAidRequestAmounts(order, castle);
    // The paying castle is the given castle, else the envoy's, else home; it becomes
    // uiState.selectedCastle, and purse reads its gold live.
    int pay = castle;
    if (pay == 0 && order.envoy > 0) pay = CastleOrNone(persons[order.envoy].location);
    if (pay == 0) pay = HomeCastle();
    if (pay == 0) return;
    uiState.selectedCastle = pay;
    order.envoyCastle = pay;
    const Castle& purse = castles[pay];

    // A pact is weighed like any request: where the two heads' enmity leaves
    // no hope, the letter that would break it goes as a gift instead.
    int s = ComputeDiplomacySuccessScore(order, kind);
    // Submissions and aid requests with no hope are dropped without any offer.
    if ((kind == diplomacySubmission || kind == diplomacyAid) && s <= 0) return;
    const bool offersGold = kind == diplomacyGift || kind == diplomacyAlliance || kind == diplomacyVassalage;
    if (offersGold) {
        // Example: a purse of 23000 starts at 2300 and can rise by 1000 up to nine times, to
        // 11300, stopping at the first positive score or when the next step is beyond the purse.
        order.gold = FirstOffer(pay);
        for (int n = 0; n < kProposalRaises; ++n) {
            s = ComputeDiplomacySuccessScore(order, kind);
            if (s > 0) break;
            if (purse.gold < order.gold + kOfferStep) break;
            order.gold += kOfferStep;
        }
    }
    if (s <= 0 && kind != diplomacyAid) {
        // What cannot be won outright is sweetened for another day.
        if (purse.gold <= kSpareTreasury) return;
        kind = diplomacyGift;
        order.groom = order.bride = 0;
        order.gold = FirstOffer(pay);
        // The fallback gift starts again from the first offer and is raised up to four times while
        // affordable, without scoring each step; bride and groom are cleared as a gift carries
        // neither.
        for (int n = 0; n < kGiftRaises && purse.gold >= order.gold + kOfferStep; ++n) order.gold += kOfferStep;
    }
    // Kinds numbered up to diplomacyVassalage go only with a gold offer the purse covers, and the
    // final score must still be positive before the mission runs.
    if (kind <= diplomacyVassalage && (order.gold == 0 || purse.gold < order.gold)) return;
    if (ComputeDiplomacySuccessScore(order, kind) > 0) ExecuteDiplomacyMission(order, kind);
}
