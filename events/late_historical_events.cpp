#include "events/late_historical_events.h"

#include <cstring>

#include "battle/succession.h"
#include "events/event_check_tools.h"
#include "events/historical_event_checks.h"
#include "events/historical_events.h"
#include "events/house_changes.h"
#include "kit/shift_jis.h"
#include "shell/draw.h"
#include "shell/menu.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/person_names.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// The persons, castles and years the later events are written around: the
// young daimyo is the lord of the revolt and the conqueror of the hill
// castle, the learned retainer its rebel, the former hostage the lord's ally.
using EventPerson::kRisingRetainer;
const int kLord = EventPerson::kYoungDaimyo;
const int kAllyHead = EventPerson::kFormerHostage;
const int kRivalEast = 4;
const int kRivalNorth = 5;
const int kRebel = EventPerson::kLearnedRetainer;
const int kThirdCommander = EventPerson::kSeniorGeneral;
const int kSecondGiver = 8;
const int kEldestSon = 16;
const int kLordsWife = EventPerson::kWife;
const int kRebelRetainer1 = EventPerson::kLearnedRetainersMan;
const int kDesignatedHeir = 35;
const int kAdviser = 42;
const int kPage = 55;
const int kRetainerBrother = 57;
const int kRetainerWife = 58;
const int kRebelRetainer2 = 87;
const int kHandoverSon = 106;
const int kEnemyInTheWest = 710;
const int kHandoverFather = 270;
const int kTempleAttacker = 1161;

const int kLordsSeat = 93;
const int kCapturedCastle = 87;
const int kCastleNotYetTaken = 140;

const int kRevoltYear = 1582;
const int kHandoverFirstYear = 1584;
const int kHandoverEndYear = 1590;
// Below this the lord still trusts the man he wrongs.
const int kTrustedAffinity = 150;
const int kRebelNotoriety = 1500;
const int kSuccessorAllianceFriendship = 100;
const int kRenamedCastlePopulation = 20000;
const int kRenamedCastleSupport = 100;
const int kRenamedCastleFame = 500;
const int kGiverAffinity = 20;
const int kHandoverAffinity = 90;

static_assert(sizeof kAllianceNewFamilyName + sizeof kAllianceNewGivenName - 2 < sizeof(NameText));

void SetAffinity(int a, int b, int value) {
    affinity[a][b] = value;
    SyncPersonRelation(a, b);
}

// Copies the character of the name that starts at the given character index
// (0 the first) into out; returns its length in bytes, 0 when the name is
// shorter. A lead byte with no trail byte after it is no character.
int NameCharacter(const char* name, int index, char* out) {
    const int size = static_cast<int>(sizeof(NameText));
    int at = 0;
    for (int k = 0;; ++k) {
        if (at >= size || name[at] == '\0') return 0;
        const int length = IsShiftJisLeadByte(static_cast<unsigned char>(name[at])) ? 2 : 1;
        if (length == 2 && (at + 1 >= size || name[at + 1] == '\0')) return 0;
        if (k == index) {
            std::memcpy(out, name + at, length);
            return length;
        }
        at += length;
    }
}

}  // namespace

void ComposeChangedSurname(int first, int second) {
    if (!IsValidPersonId(first) || !IsValidPersonId(second)) return;
    char family[5] = {};
    const int taken = NameCharacter(fullNames[second], 1, family);
    // Two givers without a character to lend leave him the name he had.
    if (taken + NameCharacter(fullNames[first], 0, family + taken) > 0) CopyText(familyNames[kRisingRetainer], family);
    CopyText(givenNames[kRisingRetainer], kRisingRetainerNewGivenName);
    ComposePersonFullName(kRisingRetainer);
}

void CheckVassalRevoltEvent() {
    if (!AllActive({kLord, kRisingRetainer, kAllyHead, kRebel, kThirdCommander, kEldestSon, kLordsWife, kPage,
                    kRebelRetainer1, kRebelRetainer2, kAdviser, kEnemyInTheWest}))
        return;
    if (IsActive(kRivalEast) || IsActive(kRivalNorth)) return;
    if (affinity[kLord][kRebel] >= kTrustedAffinity) return;
    if (gameHeader.year < kRevoltYear) return;
    const int a = FindHouseHeadedBy(kLord), c = FindHouseHeadedBy(kAllyHead), f = FindHouseHeadedBy(kEnemyInTheWest);
    if (a == 0 || !HasTreaty(a, c) || houseRelations[a][f].treaty > treatyNone) return;
    for (int castle : {93, 186, 102})
        if (!HeldBy(castle, a)) return;
    if (HeldBy(kCastleNotYetTaken, a)) return;
    for (int castle : {107, 129, 21})
        if (castles[castle].corpsCommander != kRebel) return;
    if (!Serves(kPage, kLord)) return;
    if (persons[kLordsWife].spouse != kLord || persons[kLordsWife].superior != kLord) return;
    if (persons[kRisingRetainer].superior != kLord || persons[kRisingRetainer].status != statusCorpsCommander) return;
    if (!Serves(kAdviser, kRisingRetainer)) return;
    if (persons[kRebel].superior != kLord || persons[kRebel].status != statusCorpsCommander) return;
    if (!Serves(kRebelRetainer1, kRebel) || !Serves(kRebelRetainer2, kRebel)) return;
    if (persons[kThirdCommander].status != statusCorpsCommander || persons[kThirdCommander].superior != kLord) return;
    if (persons[kEldestSon].superior != kLord) return;

    const int attacker = Serves(kTempleAttacker, kRebel) ? kTempleAttacker : 0;
    const int player = gameHeader.playerPerson;
    PlayVassalRevoltScene(attacker);
    MarkDone(HistoricalEvent::vassalRevoltAtTemple);

    // The lord's player goes on as the avenger, and the eldest son's as the
    // heir who takes the house: their deaths are then no end of his game, and
    // everything they leave passes on as it would with the computer playing.
    // The lord's player follows the named heir through the deaths, hearing
    // what the new head hears, and turns to the avenger once the houses have
    // broken away. With that heir dead the lord's choice of heir would fall
    // to him, which the story does not give him: he is the avenger at once.
    if (player == kLord && !IsLivingHeir(kDesignatedHeir)) gameHeader.playerPerson = kRisingRetainer;
    KillPerson(kLord, kDesignatedHeir);
    // With the heir dead before him the house went to another, or fell: the
    // son's player then has nobody to go on as, and his son's death is his own.
    if (player == kEldestSon && houses[a].head == kDesignatedHeir) gameHeader.playerPerson = kDesignatedHeir;
    KillPerson(kEldestSon, kNoHeir);
    KillPerson(kLordsWife, kChooseHeir);
    KillPerson(kPage, kChooseHeir);
    AddPersonRenown(kRebel, 0, kRebelNotoriety);
    const int g = DeclareIndependence(kRebel, 1);
    SetAffinity(kRebel, kDesignatedHeir, 0);
    // With no house slot free the rebel stays where he was, and no castle
    // may pass to a house that is not there.
    if (g > 0) {
        CutRelation(g, a);
        for (int castle = 1; castle <= kLastCastle; ++castle) {
            Castle& k = castles[castle];
            if (IsCastleOnMap(castle) && k.house == a && k.lord == 0 && k.corpsCommander == 0) k.house = g;
        }
    }
    for (int p = 1; p < personLimit; ++p) {
        if (!IsActive(p) || persons[p].status != statusCorpsCommander || persons[p].house != a) continue;
        for (int q = 1; q < personLimit; ++q)
            if (persons[q].superior == p && persons[q].dispatchingMaster != 0) persons[q].dispatchingMaster = 0;
        const int h = DeclareIndependence(p, 1);
        SetAffinity(p, kRebel, 0);
        if (h <= 0) continue;
        SetTreaty(h, a, treatyAlliance, kSuccessorAllianceFriendship);
        if (g > 0) CutRelation(h, g);
    }
    Castle& seat = castles[kLordsSeat];
    seat.scale = scaleSmall;
    for (int32_t* value : {&seat.population, &seat.agriculture, &seat.commerce, &seat.defense, &seat.smithing, &seat.ranch})
        *value /= 3;
    seat.publicOrder = 50;
    seat.popularSupport = 50;
    seat.guard = 0;
    seat.horseStock = 0;
    // The garrison is not cut to the small castle's room here: the month's
    // castle pass feeds the men who are there, and its clamp cuts them after.

    if (player == kLord) gameHeader.playerPerson = kRisingRetainer;
}

void CheckCastleRenamingEvent() {
    if (!IsActive(kLord) || persons[kLord].location != kCapturedCastle) return;
    const char* name = castleNames[kCapturedCastle];
    if (!ContainsText(name, kCapturedCastleOldName) || ContainsText(name, kCapturedCastleNewName)) return;
    const int a = FindFirstHouseHeadedBy(kLord);
    if (!HeldBy(kCapturedCastle, a)) return;

    PlayCastleRenamingScene();

    CopyText(castleNames[kCapturedCastle], kCapturedCastleNewName);
    Castle& castle = castles[kCapturedCastle];
    castle.population += kRenamedCastlePopulation;
    castle.specialty = specialtyCommerce;
    castle.popularSupport += kRenamedCastleSupport;
    ClampCastleValues(kCapturedCastle);
    AddHouseFame(a, kRenamedCastleFame);
    MarkDone(HistoricalEvent::capturedCastleRenamed);
}

namespace {

// One of the two senior colleagues the story prefers, when he stands in the
// rising retainer's house and does not serve him; else 0.
int PreferredGiver(int person) {
    const int house = persons[kRisingRetainer].house;
    return ActiveInHouse(person, house) && !Serves(person, kRisingRetainer) ? person : 0;
}

// The active member of the rising retainer's house with the most lifetime
// merit, other than him and the givers already chosen; ties go to the lower id.
int BestGiverCandidate(int chosen1, int chosen2) {
    const int house = persons[kRisingRetainer].house;
    return FindTopMeritPerson([house, chosen1, chosen2](int p) {
        return p != kRisingRetainer && p != chosen1 && p != chosen2 && InHouse(p, house);
    });
}

}  // namespace

void CheckSurnameChangeEvent() {
    const Person& riser = persons[kRisingRetainer];
    if (!IsActive(kRisingRetainer) || (riser.status != statusCastleLord && riser.status != statusCorpsCommander)) return;
    if (!IsActive(kRetainerWife) || riser.spouse != kRetainerWife) return;
    if (!ContainsText(familyNames[kRisingRetainer], kRisingRetainerFamilyName)) return;
    int first = PreferredGiver(kThirdCommander);
    int second = PreferredGiver(kSecondGiver);
    for (int pass = 0; pass < 2 && (first == 0 || second == 0); ++pass) {
        const int candidate = BestGiverCandidate(first, second);
        if (candidate == 0) break;
        (first == 0 ? first : second) = candidate;
    }
    if (first == 0 || second == 0) return;

    PlaySurnameChangeScene(first, second);

    if (first != kThirdCommander) SetAffinity(kRisingRetainer, first, affinity[kRisingRetainer][first] + kGiverAffinity);
    SetAffinity(kRisingRetainer, second, affinity[kRisingRetainer][second] + kGiverAffinity);
    if (IsActive(kRetainerBrother)) {
        CopyText(familyNames[kRetainerBrother], familyNames[kRisingRetainer]);
        CopyText(givenNames[kRetainerBrother], kRetainerBrotherNewGivenName);
        ComposePersonFullName(kRetainerBrother);
    }
    MarkDone(HistoricalEvent::retainerSurnameChange);
}

void CheckHeadshipHandoverEvent() {
    if (gameHeader.year < kHandoverFirstYear || gameHeader.year >= kHandoverEndYear) return;
    if (!IsActive(kHandoverSon) || !IsActive(kHandoverFather)) return;
    const int fatherStatus = persons[kHandoverFather].status;
    if (fatherStatus < statusDaimyo || fatherStatus <= persons[kHandoverSon].status) return;
    if (!Serves(kHandoverSon, kHandoverFather)) return;

    PlayHeadshipHandoverScene();

    ArrangeSuccession(kHandoverFather, 1, kHandoverSon);
    const int house = persons[kHandoverSon].house;
    for (int p = 1; p < personLimit; ++p) {
        if (p == kHandoverSon || !IsActive(p) || persons[p].house != house || !Serves(p, kHandoverSon)) continue;
        if (affinity[kHandoverSon][p] < kHandoverAffinity) SetAffinity(kHandoverSon, p, kHandoverAffinity);
    }
    MarkDone(HistoricalEvent::headshipToYoungSon);
}
