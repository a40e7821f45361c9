#include "strategy/month_end.h"

#include "battle/succession.h"
#include "kit/kit.h"
#include "personal/leaving_service.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kComingOfAge = 12;
// Affinity a lord's goodwill does not raise beyond; the monthly rise is 0..5.
const int kWishAffinityCeiling = 100;
const int kWishAffinityRise = 6;
const int kDiscontentLimit = 100;
// Each month end from the death year on: rand() % 1000 above this dies.
const int kDeathRollThreshold = 500;
const int kEffectYears = 10;
// A new adult's affinity: neutral, towards comrades of his castle and his
// superior, and towards kin.
const int kNeutralAffinity = 50;
const int kComradeAffinity = 65;
const int kKinAffinity = 75;
const int kNaturalDeathCause = 0;

bool IsInPlayAndAlive(int person) {
    return person > 0 && IsValidPersonId(person) && persons[person].state > personAbsent &&
           persons[person].injury != injuryDead;
}

void SetAffinity(int person, int other, int value, int acquainted) {
    affinity[person][other] = value;
    if (acquainted) acquaintance[person][other] = 1;
    SyncPersonRelation(person, other);
}

// The new adult's first feelings: neutral towards strangers, warmer towards
// his comrades at the castle, his superior and his kin, all of whom he knows.
void SetNewAdultAffinities(int person) {
    const Person& p = persons[person];
    for (int i = 1; i < personLimit; ++i) {
        // Himself too: he is of his house and stands in his own castle.
        if (persons[i].state != personActive) continue;
        int value = kNeutralAffinity;
        int acquainted = 0;
        if (p.house > 0 && persons[i].house == p.house && persons[i].location == p.location) {
            value = kComradeAffinity;
            acquainted = 1;
        }
        if (i == p.superior) {
            value = kComradeAffinity;
            acquainted = 1;
        }
        if (kinship[person][i] > 0) {
            value = kKinAffinity;
            acquainted = 1;
        }
        SetAffinity(person, i, value, acquainted);
    }
}

// The relative whose house a child of age joins: a married daughter goes to
// her husband, then the adoptive parent, the father and the mother, else
// the closest kin. 0 when nobody takes him.
int PlaceNewAdult(int person) {
    Person& p = persons[person];
    if (p.sex == sexFemale && JoinRelativesHouse(person, p.spouse, 0) == 1) return p.spouse;
    if (JoinRelativesHouse(person, p.adoptiveParent, 0) == 1) return p.adoptiveParent;
    if (JoinRelativesHouse(person, p.father, 0) == 1) return p.father;
    if (JoinRelativesHouse(person, p.mother, 0) == 1) return p.mother;
    return JoinClosestKinHouse(person);
}

}  // namespace

void ProcessPersonsMonthly() {
    GameHeader& h = gameHeader;
    if (h.lordOrderCooldown > 0) h.lordOrderCooldown -= 1;
    h.personsInPlay = 0;

    for (int id = 1; id < personLimit; ++id) {
        Person& p = persons[id];
        if ((p.state != personActive && p.state != personChild) || p.injury == injuryDead) continue;

        // Everybody goes home for the month end; a person without a home
        // settles where he stands.
        if (p.homeCastle > 0) {
            p.location = p.homeCastle;
        } else {
            p.homeCastle = p.location;
        }
        RecountExpenses(id);

        // A lord who offers what the person looks for wins him over slowly.
        const int lord = GetPersonLord(id);
        if (lord > 0 && RateLordForWish(id, lord, 0) > 0 && affinity[id][lord] < kWishAffinityCeiling) {
            affinity[id][lord] += KitRand() % kWishAffinityRise;
            SyncPersonRelation(id, lord);
        }
        UpdateAffinityWithLord(id);

        if (p.state == personChild) ComeOfAge(id);
        if (p.injury == injuryWounded || p.injury == injuryBadlyWounded) {
            p.injury -= 1;
            RecomputePersonAbilities(id);
        }
        if (!IsCastleOnMap(p.location)) DeactivatePerson(id);
        FeedPersonTroops(id);
        p.reserved55 = 0;
        p.actedThisTurn = 0;
        ComputeMonthlyActionPoints(id);
        if (p.status == statusRetainer && id != h.playerPerson) CheckDesertion(id);
        CheckNaturalDeath(id);
        ClampPersonValues(id);
    }
    // Counted once every person's month is done: one who died of old age is
    // out of play for the turn the count serves, and an heir brought into
    // play by a death later in the month is in it.
    for (int id = 1; id < personLimit; ++id) {
        if (persons[id].state == personActive && persons[id].injury != injuryDead) h.personsInPlay += 1;
    }
    RecomputePosts();
    RebuildKinship();
}

void FeedPersonTroops(int person) {
    if (!IsValidPersonId(person)) return;
    Person& p = persons[person];
    if (p.troops < 1) return;
    const int need = RiceEatenPerTurn(p.troops);
    // A daimyo's troops eat from the castle he stands in; with no castle
    // under him there is nothing to eat.
    int32_t noStore = 0;
    int32_t& store = p.status == statusDaimyo
                         ? (IsCastleOnMap(p.location) ? castles[p.location].provisions : noStore)
                         : p.provisions;
    if (store < need) {
        p.troops /= 2;
        store = 0;
    } else {
        store -= need;
    }
}

void ComeOfAge(int person) {
    if (!IsValidPersonId(person)) return;
    Person& p = persons[person];
    p.house = 0;
    p.location = p.birthplace;
    p.homeCastle = p.birthplace;
    p.status = statusMasterless;

    const bool ofAge = gameHeader.year - p.birthYear >= kComingOfAge;
    // A man is placed by his kin alone, never by whom he served as a child.
    if (ofAge) ClearChildhoodService(person);
    const int relative = ofAge ? PlaceNewAdult(person) : 0;
    if (!IsCastleOnMap(p.location)) DeactivatePerson(person);
    if (p.state == personAbsent || !ofAge) return;

    const int player = gameHeader.playerPerson;
    const int playerHouse = IsValidPersonId(player) ? persons[player].house : 0;
    if (p.house > 0 && p.house == playerHouse) {
        ConcatTextLong(textLine, fullNames[person], "が成人しました。");
        ShowMessage(textLine);
    }
    if (relative > 0 && relative == player) {
        uiState.messageContext[contextListener] = player;
        BuildSpeechLine(textLine, person, lineComingOfAge);
        ShowStyledMessage(textLine, -1, -1, 2);
    }

    p.state = personActive;
    if (p.house > 0) p.status = statusRetainer;
    SetNewAdultAffinities(person);
}

void UpdateAffinityWithLord(int person) {
    if (!IsValidPersonId(person)) return;
    Person& p = persons[person];
    const int lord = GetPersonLord(person);
    if (lord <= 0 || p.state != personActive) {
        p.discontent = 0;
        return;
    }
    if (IsRewardDue(person) == 1) p.discontent += 5 * p.ambition;
    if (p.discontent >= kDiscontentLimit) {
        affinity[person][lord] -= 2 * p.ambition;
        SyncPersonRelation(person, lord);
    }
}

int GetNaturalDeathYear(int person) {
    if (!IsValidPersonId(person)) return 0;
    const Person& p = persons[person];
    int year = p.deathYear;
    if (p.lifespanMode == 1) year += (p.baseStamina - 150) / 4;
    if (FindEffectSource(person, kEffectLongLife) > 0) year += kEffectYears;
    if (FindEffectSource(person, kEffectSickly) > 0) year -= kEffectYears;
    return year;
}

void CheckNaturalDeath(int person) {
    if (gameHeader.noOldAgeDeath == 1 || !IsValidPersonId(person)) return;
    if (gameHeader.year < GetNaturalDeathYear(person)) return;
    if (KitRand() % 1000 > kDeathRollThreshold) KillPerson(person, kNaturalDeathCause);
}

int JoinRelativesHouse(int person, int relative, int keepFamilyName) {
    if (!IsValidPersonId(person) || !IsInPlayAndAlive(relative)) return 0;
    Person& p = persons[person];
    const Person& r = persons[relative];
    p.house = r.house;
    p.location = r.location;
    p.homeCastle = r.location;
    if (p.house > 0) {
        p.superior = relative;
        p.status = statusRetainer;
    }
    if (keepFamilyName != 1) {
        CopyText(familyNames[person], familyNames[relative]);
        ComposePersonFullName(person);
    }
    return 1;
}

int JoinClosestKinHouse(int person) {
    if (!IsValidPersonId(person)) return 0;
    Person& p = persons[person];
    p.location = p.birthplace;
    p.homeCastle = p.birthplace;
    int best = 0;
    int bestCloseness = 0;
    for (int i = 1; i < personLimit; ++i) {
        if (i == person || kinship[person][i] <= 0) continue;
        if (persons[i].state != personActive || persons[i].injury == injuryDead) continue;
        const int closeness = GetKinshipCloseness(person, i);
        if (best == 0 || closeness > bestCloseness) {
            best = i;
            bestCloseness = closeness;
        }
    }
    if (best == 0) return 0;
    JoinRelativesHouse(person, best, 1);
    return best;
}
