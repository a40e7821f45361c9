#include "world/merit.h"

#include <algorithm>
#include <cstdint>

#include "shell/int_math.h"
#include "shell/ui_state.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kStepLevels = 11;  // levels 0..9 and "10 and above"

const int kMeritSteps[kStepLevels] = {5, 10, 20, 40, 70, 95, 120, 150, 190, 240, 300};
const int kFameSteps[kStepLevels] = {2, 4, 8, 15, 25, 40, 70, 100, 150, 220, 350};
const int kNotorietySteps[kStepLevels] = {5, 15, 30, 50, 80, 100, 130, 170, 220, 280, 350};

int LookUpStep(const int (&steps)[kStepLevels], int level) {
    if (level < 0 || level == kNoGainLevel) return 0;
    if (level >= kStepLevels - 1) return steps[kStepLevels - 1];
    return steps[level];
}

// A superior id that names a person other than the one rewarded, else 0.
int SuperiorOf(int person) {
    const int superior = persons[person].superior;
    if (superior <= 0 || !IsValidPersonId(superior) || superior == person) return 0;
    return superior;
}

}  // namespace

int GetMeritStep(int level) { return LookUpStep(kMeritSteps, level); }
int GetFameStep(int level) { return LookUpStep(kFameSteps, level); }
int GetNotorietyStep(int level) { return LookUpStep(kNotorietySteps, level); }

void AwardMeritAndFame(int person, int meritLevel, int fameLevel, int noShare) {
    // The nameless officer keeps no record of his deeds.
    if (person <= 0 || !IsValidPersonId(person)) return;
    const int merit = GetMeritStep(meritLevel < 0 ? 0 : meritLevel);
    const int fame = GetFameStep(fameLevel < 0 ? 0 : fameLevel);

    Person& p = persons[person];
    const int superior = SuperiorOf(person);
    // Serving the daimyo directly, the deed is his alone; under anyone else
    // the credit is split with the one he serves.
    const bool servesDaimyo = superior > 0 && persons[superior].status == statusDaimyo;

    p.influence += merit;
    if (servesDaimyo) {
        p.merit += merit;
        p.achievement += merit;
        p.fame += fame;
    } else {
        p.merit += merit / 2;
        p.achievement += merit / 2;
        p.fame += fame / 2;
        if (superior > 0) {
            Person& s = persons[superior];
            if (noShare == 0) {
                s.merit = std::min(s.merit + merit / 2, kPersonMeritCap);
                s.achievement = std::min(s.achievement + merit / 2, kPersonMeritCap);
            }
            // The superior's half of the fame is his whatever noShare says.
            s.fame = std::min(s.fame + fame / 2, kPersonFameCap);
        }
    }
    p.merit = std::min(p.merit, kPersonMeritCap);
    p.achievement = std::min(p.achievement, kPersonMeritCap);
    p.fame = std::min(p.fame, kPersonFameCap);
    // The rest waits for each person's own clamp: this one keeps the acting
    // person in range, and with him the influence of the one rewarded when
    // it is he.
    ClampPersonValues(uiState.actingPerson);
}

void ChangeNotoriety(int person, int level, int decrease) {
    if (person <= 0 || !IsValidPersonId(person)) return;
    const int step = GetNotorietyStep(level);
    Person& p = persons[person];
    p.notoriety = Clamp(p.notoriety + (decrease != 0 ? -step : step), 0, kPersonFameCap);
}

void ChangeHouseFame(int house, int level, int decrease) {
    if (house < 1 || !IsValidHouseId(house)) return;
    const int step = GetNotorietyStep(level);
    const int sign = decrease != 0 ? -1 : 1;
    houses[house].fame += sign * step;
    ClampHouseFame(house);
    // A house without a head has nobody to share its name; person 0 is never its head.
    const int head = houses[house].head;
    if (head > 0 && IsValidPersonId(head)) {
        Person& h = persons[head];
        h.fame = Clamp(h.fame + sign * (step / 2), 0, kPersonFameCap);
    }
}

int IsRewardDue(int person) {
    if (!IsValidPersonId(person)) return 0;
    const Person& p = persons[person];
    // A retainer lent out looks to the master who lent him, not his superior.
    const int lord = GetPersonLord(person);
    if (lord <= 0) return 0;
    const int lordHouse = persons[lord].house;
    if (lordHouse <= 0 || !IsValidHouseId(lordHouse)) return 0;
    if (p.spouse == lord) return 0;
    const int kin = kinship[person][lord];
    const bool closeFamily = (kin >= kinFather && kin <= kinYoungerSister) ||
                             kin == kinGrandfather || kin == kinGrandmother ||
                             (kin >= kinFatherInLaw && kin <= kinGrandmotherInLaw) ||
                             kin == kinSameYearSibling || (kin >= kinSon && kin <= kinWife) ||
                             kin == kinSameYearSiblingInLaw;
    if (closeFamily) return 0;
    return p.merit >= 4000 - 300 * p.ambition && p.fief < 1000 * p.ambition ? 1 : 0;
}
