#include "personal/leaving_service.h"

#include <initializer_list>

#include "world/person.h"

// Not yet built: a retainer's monthly chance to desert his lord.
void CheckDesertion(int) {}

namespace {

const int kScenarioHeadWithPassedOverSon = 3;
const int kPassedOverSon = 140;

bool IsChildOf(int child, int head) {
    const Person& c = persons[child];
    return c.father == head || c.mother == head || c.adoptiveParent == head;
}
bool IsBloodChildOf(int child, int head) {
    const Person& c = persons[child];
    return c.father == head || c.mother == head;
}
bool IsKinOf(int a, int b) { return kinship[a][b] > 0; }

}  // namespace

int IsRightfulHeir(int head, int candidate, int countAll) {
    if (head <= 0 || candidate <= 0 || !IsValidPersonId(head) || !IsValidPersonId(candidate)) return 0;
    if (!IsKinOf(head, candidate) || !IsChildOf(candidate, head)) return 0;
    const Person& c = persons[candidate];
    const bool candidateBlood = IsBloodChildOf(candidate, head);
    for (int i = 1; i < kPersonSlots; ++i) {
        if (i == candidate || !IsKinOf(head, i) || !IsChildOf(i, head)) continue;
        const Person& rival = persons[i];
        if (countAll == 0 && (rival.state != personActive || rival.injury == injuryDead)) continue;
        if (head == kScenarioHeadWithPassedOverSon && i == kPassedOverSon) continue;
        if (c.sex == sexFemale && rival.sex == sexMale) return 0;
        if (c.sex == sexMale && rival.sex == sexFemale) continue;
        const bool rivalBlood = IsBloodChildOf(i, head);
        if (candidateBlood && !rivalBlood) continue;
        if (rivalBlood && !candidateBlood) return 0;
        if (c.birthYear > rival.birthYear) return 0;
    }
    return 1;
}

int IsRightfulHeirThroughParent(int head, int candidate) {
    if (head <= 0 || candidate <= 0 || !IsValidPersonId(head) || !IsValidPersonId(candidate)) return 0;
    if (!IsKinOf(head, candidate)) return 0;
    const Person& c = persons[candidate];
    int parent = 0;
    for (int p : {c.father, c.mother, c.adoptiveParent}) {
        if (IsValidPersonId(p) && IsRightfulHeir(head, p, 1) == 1) {
            parent = p;
            break;
        }
    }
    if (parent == 0) return 0;
    return IsRightfulHeir(parent, candidate, 0);
}
