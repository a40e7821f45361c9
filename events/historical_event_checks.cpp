/*
 * Checks the first five scripted historical events; once every condition for one holds, it plays
 * the event's scene and then rewrites persons, houses, castles and relations to match.
 * CheckHistoricalEvents drives each check in event order and skips events already marked done.
 * Each check returns at its first failing condition, so nothing changes before the scene plays,
 * and it marks its event done after changing the world. The helpers that change affinity and house
 * friendship call the matching Sync function after each change. Events build on one another: the
 * alliance needs the ambush done and the father-son war needs the temple meeting done.
 */
#include "events/historical_event_checks.h"

#include "battle/succession.h"
#include "domestic/corps.h"
#include "events/event_check_tools.h"
#include "events/historical_events.h"
#include "events/house_changes.h"
#include "personal/leaving_service.h"
#include "shell/draw.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/item_ids.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/person_names.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

using namespace EventPerson;

// Heads of the houses the betrayal sets against the young daimyo.
const int kLeagueHeads[] = {4, 454, 460};

const int kYoungDaimyosSeat = 70;
const int kYoungDaimyosSecondCastle = 71;
const int kInvadersRetreat = 49;
const int kInvadersCastles[] = {49, 66, 67, 74, 68, 69};
const int kHostagesCastle = 69;
const int kBorderCastle = 72;
const int kOldDaimyosSeat = 87;
const int kLearnedRetainersRefuge = 186;
const int kLakeCastle = 92;
const int kNorthernCastles[] = {79, 82};

// Years that gate the events; the temple meeting and father-son war happen no later than
// kLastYearOfTheOldDaimyo.
const int kInvaderYear = 1560;
const int kTempleFirstYear = 1553;
const int kFatherSonFirstYear = 1556;
const int kBetrayalFirstYear = 1570;
const int kLastYearOfTheOldDaimyo = 1599;
// The father-son war happens only while the old daimyo's affinity for his son stays below this.
const int kCloseAffinity = 150;

// Raises affinity one way only, from towards to, marks them acquainted and syncs that pair.
void RaiseAffinity(int from, int to, int amount) {
    affinity[from][to] += amount;
    acquaintance[from][to] = 1;
    SyncPersonRelation(from, to);
}

// Lowers one house's friendship towards the other by 50, with no floor applied here, then syncs.
void SourRelation(int from, int to) {
    houseRelations[from][to].friendship -= 50;
    SyncHouseRelation(from, to);
}

// The men of the house standing in the castle fall back to another; a castle
// lord among them serves as a retainer. Those who lived there make the
// retreat their home; with visitorsToo, so do those only visiting, else a
// visitor keeps his home (and, holding it, his lordship).
void WithdrawFrom(int castle, int house, int retreat, int spared, bool visitorsToo) {
    // Person 0 is skipped, and the spared man stays even when he matches.
    for (int p = 1; p < personLimit; ++p) {
        Person& man = persons[p];
        if (p == spared || man.house != house || man.location != castle) continue;
        if (visitorsToo || man.homeCastle == castle) {
            MoveResidence(p, retreat);
        } else {
            man.location = retreat;
        }
        // Any castle lord among them is demoted, whether he moved his home or only his location.
        if (man.status == statusCastleLord) man.status = statusRetainer;
    }
}

// --- event 1: the invader ambushed ------------------------------------------

void MakeFormerHostageIndependent(int invaderHouse) {
    // The hostage's own retainer plays the aftermath if still active in the invader's house;
    // otherwise the hostage's top-merit retainer stands in.
    const int retainer = ActiveInHouse(kHostagesRetainer, invaderHouse) ? kHostagesRetainer
                                                                         : FindTopMeritRetainer(kFormerHostage);
    PlayInvaderAmbushAftermath(retainer);
    // Only that named retainer is put under the hostage, and he is the man the withdrawal below
    // spares, whoever played the scene.
    if (retainer == kHostagesRetainer) {
        persons[kHostagesRetainer].superior = kFormerHostage;
        persons[kHostagesRetainer].status = statusRetainer;
    }
    WithdrawFrom(kHostagesCastle, invaderHouse, kInvadersRetreat, kHostagesRetainer, true);
    Person& hostage = persons[kFormerHostage];
    // He is made lord and corps commander of the castle, and every man serving him moves in before
    // independence is declared.
    hostage.status = statusCorpsCommander;
    MoveResidence(kFormerHostage, kHostagesCastle);
    hostage.dispatchingMaster = 0;
    castles[kHostagesCastle].lord = kFormerHostage;
    castles[kHostagesCastle].corpsCommander = kFormerHostage;
    for (int p = 1; p < personLimit; ++p) {
        if (Serves(p, kFormerHostage)) MoveResidence(p, kHostagesCastle);
    }
    DeclareIndependence(kFormerHostage, 1);
}

}  // namespace

void CheckHistoricalEvents() {
    if (gameHeader.noHistoricalEvents == 1) return;
    // The checks must stay in the order of the HistoricalEvent values from invaderAmbushed on,
    // since each check's event is found by counting up from it. All run in one call, so an event
    // marked done by an earlier check already counts for a later one.
    void (*const checks[])() = {
        CheckInvaderAmbushEvent, CheckFormerVassalAllianceEvent, CheckTempleMeetingEvent,
        CheckFatherSonWarEvent,  CheckBrotherInLawBetrayalEvent, CheckVassalRevoltEvent,
        CheckCastleRenamingEvent, CheckSurnameChangeEvent,       CheckHeadshipHandoverEvent,
    };
    int event = HistoricalEvent::invaderAmbushed;
    for (void (*check)() : checks) {
        if (!IsDone(event)) check();
        ++event;
    }
}

void CheckInvaderAmbushEvent() {
    // Also required: no treaty between the houses, the young daimyo's house holding no more
    // castles than the invader's, and each listed castle held by the side named.
    if (!AllActive({kYoungDaimyo, kWife, kInvader})) return;
    if (!MarriedTo(kYoungDaimyo, kWife)) return;
    if (gameHeader.year < kInvaderYear) return;
    const int a = FindHouseHeadedBy(kYoungDaimyo);
    const int b = FindHouseHeadedBy(kInvader);
    if (a == 0 || b == 0) return;
    if (houses[a].castleCount > houses[b].castleCount) return;
    if (houseRelations[a][b].treaty > treatyNone) return;
    if (!HeldBy(kYoungDaimyosSeat, a) || !HeldBy(kYoungDaimyosSecondCastle, a)) return;
    for (int castle : kInvadersCastles) {
        if (!HeldBy(castle, b)) return;
    }
    // The senior general sits in council if still active in the young daimyo's house, else that
    // house head's top-merit retainer.
    const int council = ActiveInHouse(kSeniorGeneral, a) ? kSeniorGeneral : FindTopMeritRetainer(kYoungDaimyo);
    PlayInvaderAmbushScene(council);

    // The border castle passes to the young daimyo's house with no lord or commander, and the
    // invader's men there fall back to the retreat.
    if (HeldBy(kBorderCastle, b)) {
        Castle& border = castles[kBorderCastle];
        border.house = a;
        border.lord = 0;
        border.corpsCommander = 0;
        // Those who lived there take their home with them, or the turn's end
        // would send them back into a castle that is no longer theirs.
        WithdrawFrom(kBorderCastle, b, kInvadersRetreat, 0, false);
    }
    AddPersonRenown(kYoungDaimyo, 500);
    AddHouseFame(a, 500);
    // Integer halving: fame 301 becomes 150.
    houses[b].fame /= 2;
    houseRelations[a][b].friendship = 0;
    houseRelations[b][a].friendship = 0;
    // The heirloom leaves the invader's first item slot and reaches the young daimyo only when he
    // has a free slot.
    personItems[kInvader].held[0] = 0;
    const int slot = FindFreeItemSlot(kYoungDaimyo);
    if (slot >= 0) personItems[kYoungDaimyo].held[slot] = kItemInvadersHeirloom;
    // The invader dies with an heir chosen; the hostage's break and the troop halving then run
    // against house b as it stands after the death.
    KillPerson(kInvader, kChooseHeir);
    if (ActiveInHouse(kFormerHostage, b)) MakeFormerHostageIndependent(b);
    // Every castle still of the invader's house loses half its troops.
    for (int c = 1; c <= kLastCastle; ++c) {
        if (castles[c].house == b) castles[c].troops /= 2;
    }
    MarkDone(HistoricalEvent::invaderAmbushed);
}

// --- event 2: the alliance with the former hostage --------------------------

namespace {

// An earlier spouse's link back to the person goes, so that no marriage is
// left one-sided.
void Divorce(int person, int newSpouse) {
    const int earlier = persons[person].spouse;
    // Nothing is undone when there is no earlier spouse, the id is invalid or he is the new
    // spouse; the earlier spouse's link is cleared only if it still points back.
    if (earlier == newSpouse || earlier <= 0 || !IsValidPersonId(earlier)) return;
    if (persons[earlier].spouse == person) persons[earlier].spouse = 0;
}

// Each call sets one side of the marriage; the event calls it for both partners so that each
// spouse field names the other.
void JoinHostagesHouse(int person, int spouse, int house, int superior) {
    Divorce(person, spouse);
    Person& p = persons[person];
    // Wed as a child, he serves the house he is wed into and nobody he served before.
    if (p.state == personChild) ClearChildhoodService(person);
    p.spouse = spouse;
    p.state = personActive;
    // One who comes from another house (the bride given by the ally) brings
    // no magistrate duty of it.
    if (p.house != house) p.duty = dutyNone;
    p.house = house;
    p.location = kHostagesCastle;
    p.superior = superior;
}

}  // namespace

void CheckFormerVassalAllianceEvent() {
    if (!AllActive({kYoungDaimyo, kFormerHostage})) return;
    if (!IsDone(HistoricalEvent::invaderAmbushed)) return;
    const int a = FindHouseHeadedBy(kYoungDaimyo);
    const int d = FindHouseHeadedBy(kFormerHostage);
    if (a == 0 || d == 0) return;
    // Fires only without a treaty and with each side holding its seat; the ambush may have been
    // marked done earlier in the same run.
    if (houseRelations[a][d].treaty > treatyNone) return;
    if (!HeldBy(kYoungDaimyosSeat, a) || !HeldBy(kHostagesCastle, d)) return;
    PlayFormerVassalAllianceScene();

    // Alliance, marriage tie and friendship 200 are written from the young daimyo's side, then
    // synced.
    HouseRelation& ad = houseRelations[a][d];
    ad.treaty = treatyAlliance;
    ad.married = 1;
    ad.friendship = 200;
    SyncHouseRelation(a, d);
    // The son joins first under the former hostage, then the daughter under the son.
    JoinHostagesHouse(kHostagesSon, kYoungDaimyosDaughter, d, kFormerHostage);
    JoinHostagesHouse(kYoungDaimyosDaughter, kHostagesSon, d, kHostagesSon);
    affinity[kHostagesSon][kYoungDaimyosDaughter] = 100;
    acquaintance[kHostagesSon][kYoungDaimyosDaughter] = 1;
    SyncPersonRelation(kHostagesSon, kYoungDaimyosDaughter);
    // Kinship is rebuilt only after both spouse links are set.
    RebuildKinship();
    CopyText(familyNames[kFormerHostage], kAllianceNewFamilyName);
    CopyText(givenNames[kFormerHostage], kAllianceNewGivenName);
    // The full name is composed after both name parts are replaced, so it carries the new ones.
    ComposePersonFullName(kFormerHostage);
    CopyText(houseNames[d], kAllianceNewHouseName);
    MarkDone(HistoricalEvent::formerVassalAlliance);
}

// --- event 3: the temple meeting --------------------------------------------

void CheckTempleMeetingEvent() {
    if (!AllActive({kYoungDaimyo, kWife, kOldDaimyo})) return;
    if (!MarriedTo(kYoungDaimyo, kWife)) return;
    // Only from kTempleFirstYear through kLastYearOfTheOldDaimyo, both inclusive, and only while
    // the two houses have a treaty.
    if (gameHeader.year < kTempleFirstYear || gameHeader.year > kLastYearOfTheOldDaimyo) return;
    const int a = FindHouseHeadedBy(kYoungDaimyo);
    const int c = FindHouseHeadedBy(kOldDaimyo);
    if (a == 0 || c == 0) return;
    if (!HasTreaty(a, c)) return;
    if (!HeldBy(kYoungDaimyosSeat, a) || !HeldBy(kOldDaimyosSeat, c)) return;
    // A part whose man is not active in the old daimyo's house goes to the scene as 0.
    const int messenger = ActiveInHouse(kMessenger, c) ? kMessenger : 0;
    const int retainer = ActiveInHouse(kOldDaimyosRetainer, c) ? kOldDaimyosRetainer : 0;
    PlayTempleMeetingScene(messenger, retainer);

    houseRelations[a][c].friendship += 50;
    SyncHouseRelation(a, c);
    RaiseAffinity(kYoungDaimyo, kOldDaimyo, 50);
    AddPersonRenown(kYoungDaimyo, 100);
    AddHouseFame(a, 50);
    MarkDone(HistoricalEvent::templeMeeting);
}

// --- event 4: the father and son at war -------------------------------------

namespace {

// The old daimyo's man leaves for the young daimyo's side, bearing a grudge
// against the son who killed his lord; his magistrate duty stays behind.
void GoOverToYoungDaimyo(int person, int house) {
    Person& p = persons[person];
    p.house = house;
    p.duty = dutyNone;
    // He moves to wherever the young daimyo is at the time, not to a fixed castle.
    MoveResidence(person, persons[kYoungDaimyo].location);
    p.status = statusRetainer;
    p.superior = kYoungDaimyo;
    p.dispatchingMaster = 0;
    p.grudgeTarget = kEstrangedSon;
    RaiseAffinity(person, kYoungDaimyo, 50);
}

}  // namespace

void CheckFatherSonWarEvent() {
    if (!AllActive({kYoungDaimyo, kLearnedRetainer, kWife, kOldDaimyo, kEstrangedSon})) return;
    if (!MarriedTo(kYoungDaimyo, kWife)) return;
    if (!IsDone(HistoricalEvent::templeMeeting)) return;
    if (gameHeader.year < kFatherSonFirstYear || gameHeader.year > kLastYearOfTheOldDaimyo) return;
    if (affinity[kOldDaimyo][kEstrangedSon] >= kCloseAffinity) return;
    const int a = FindHouseHeadedBy(kYoungDaimyo);
    const int b = FindHouseHeadedBy(kOldDaimyo);
    if (a == 0 || b == 0) return;
    if (!HasTreaty(a, b)) return;
    if (!InHouse(kEstrangedSon, b) || !InHouse(kLearnedRetainer, b)) return;
    if (!HeldBy(kYoungDaimyosSeat, a) || !HeldBy(kOldDaimyosSeat, b)) return;
    const int messenger = ActiveInHouse(kMessenger, b) ? kMessenger : 0;
    const int retainer = ActiveInHouse(kOldDaimyosRetainer, b) ? kOldDaimyosRetainer : 0;
    // Player person and main state are read before the scene and the death, so they can be put
    // back if the player was the old daimyo.
    const int player = gameHeader.playerPerson;
    const int stateFound = uiState.mainState;
    PlayFatherSonWarScene(messenger, retainer);

    // The messenger and retainer change sides before the old daimyo dies, so the succession in
    // KillPerson finds them already in the young daimyo's house.
    if (messenger != 0) GoOverToYoungDaimyo(messenger, a);
    if (retainer != 0) GoOverToYoungDaimyo(retainer, a);
    // The learned retainer deserts, moves to the refuge castle and bears a grudge against the son.
    LeaveService(kLearnedRetainer, leaveDeserted);
    MoveResidence(kLearnedRetainer, kLearnedRetainersRefuge);
    persons[kLearnedRetainer].grudgeTarget = kEstrangedSon;
    // His man follows only if still in the old daimyo's house, living where the learned retainer
    // now lives and serving him.
    if (InHouse(kLearnedRetainersMan, b)) {
        LeaveService(kLearnedRetainersMan, leaveDeserted);
        MoveResidence(kLearnedRetainersMan, persons[kLearnedRetainer].location);
        persons[kLearnedRetainersMan].superior = kLearnedRetainer;
        persons[kLearnedRetainersMan].dispatchingMaster = 0;
    }
    // Any castle lordship or corps command either of them held is left vacant.
    for (int c = 1; c <= kLastCastle; ++c) {
        Castle& castle = castles[c];
        if (castle.lord == kLearnedRetainer || castle.lord == kLearnedRetainersMan) castle.lord = 0;
        if (castle.corpsCommander == kLearnedRetainer || castle.corpsCommander == kLearnedRetainersMan) {
            castle.corpsCommander = 0;
        }
    }
    KillPerson(kOldDaimyo, kChooseHeir);
    CutRelation(a, b);
    AddPersonRenown(kYoungDaimyo, 300);
    AddHouseFame(a, 200);
    AddPersonRenown(kEstrangedSon, 0, 500);
    if (player == kOldDaimyo) {
        // The player goes on as the young daimyo: whatever the old daimyo's
        // succession stored for the end of his person is undone.
        gameHeader.playerPerson = kYoungDaimyo;
        uiState.mainState = stateFound;
        // A succession that ended his game left his house and castle to the
        // dead: now that the game goes on, they pass on as for anyone without heir.
        if (persons[kOldDaimyo].state == personDead && houses[persons[kOldDaimyo].house].head == kOldDaimyo) {
            HandleNoHeir(kOldDaimyo);
        }
    }
    MarkDone(HistoricalEvent::fatherSonWar);
    // Posts are recomputed last, after the death, the defections and any heirless hand-over.
    RecomputePosts();
}

// --- event 5: the brother-in-law's betrayal ---------------------------------

void CheckBrotherInLawBetrayalEvent() {
    // Every one of these twelve people must be active.
    if (!AllActive({kYoungDaimyo, kRisingRetainer, kFormerHostage, kLearnedRetainer, kSeniorGeneral, kLakeLord,
                    kLakeLordsFather, kLakeLordsWife, kRiverBandLeader, kStrategist, kNorthernLord,
                    kCapitalLord})) {
        return;
    }
    if (gameHeader.year < kBetrayalFirstYear) return;
    const int a = FindHouseHeadedBy(kYoungDaimyo);
    const int c = FindHouseHeadedBy(kFormerHostage);
    const int b = FindHouseHeadedBy(kLakeLord);
    const int d = FindHouseHeadedBy(kNorthernLord);
    const int e = FindHouseHeadedBy(kCapitalLord);
    if (a == 0 || c == 0 || b == 0 || d == 0 || e == 0) return;
    // Treaties must link the young daimyo's house with the hostage's and the lake lord's houses,
    // and the lake lord's with the northern lord's.
    if (!HasTreaty(a, c) || !HasTreaty(a, b) || !HasTreaty(b, d)) return;
    if (!HeldBy(kLakeCastle, b)) return;
    for (int castle : kNorthernCastles) {
        if (!HeldBy(castle, d)) return;
    }
    for (int man : {kRisingRetainer, kLearnedRetainer, kSeniorGeneral}) {
        if (!InHouse(man, a)) return;
    }
    if (!InHouse(kLakeLordsFather, b) || !InHouse(kLakeLordsWife, b)) return;
    // The river band leader and the strategist must both serve the rising retainer directly.
    if (persons[kRiverBandLeader].superior != kRisingRetainer || persons[kStrategist].superior != kRisingRetainer) {
        return;
    }
    if (!MarriedTo(kLakeLord, kLakeLordsWife)) return;
    // A councillor not in the lake lord's house goes to the scene as 0.
    const int councillor1 = InHouse(kLakeCouncillor1, b) ? kLakeCouncillor1 : 0;
    const int councillor2 = InHouse(kLakeCouncillor2, b) ? kLakeCouncillor2 : 0;
    PlayBrotherInLawBetrayalScene(councillor1, councillor2);

    // The young daimyo's house loses its ties to the lake and northern houses, and its friendship
    // with the capital lord's house drops by 50.
    CutRelation(a, b);
    CutRelation(a, d);
    SourRelation(a, e);
    // Each test reads the relations as the steps before left them.
    for (int i = 1; i <= kLastHouse; ++i) {
        // Allies of the young daimyo break with the lake and northern houses and cool towards the
        // capital house. Any house in treaty with the lake or northern house breaks with the young
        // daimyo's and the hostage's houses.
        if (houseRelations[a][i].treaty > treatyNone) {
            CutRelation(i, b);
            CutRelation(i, d);
            SourRelation(i, e);
        }
        if (houseRelations[b][i].treaty > treatyNone || houseRelations[d][i].treaty > treatyNone) {
            CutRelation(i, a);
            CutRelation(i, c);
        }
    }
    // Whatever houses the league heads lead are cut off from both the young daimyo's and the
    // hostage's house.
    for (int i = 1; i <= kLastHouse; ++i) {
        for (int head : kLeagueHeads) {
            if (houses[i].head != head) continue;
            CutRelation(a, i);
            CutRelation(c, i);
        }
    }
    // The young daimyo's house drops to friendship 0 with every power whose name contains the
    // given text.
    for (int power = 1; power <= kLastPower; ++power) {
        if (ContainsText("一向宗", powerNames[power]) == 1) powerRelations[a][power].friendship = 0;
    }
    AddPersonRenown(kRisingRetainer, 300, 0, 1000);
    AddPersonRenown(kRiverBandLeader, 100, 0, 300);
    AddPersonRenown(kStrategist, 100, 0, 300);
    // Unlike RaiseAffinity, this raise sets no acquaintance.
    affinity[kYoungDaimyo][kRisingRetainer] += 30;
    SyncPersonRelation(kYoungDaimyo, kRisingRetainer);
    MarkDone(HistoricalEvent::brotherInLawBetrayal);
}
