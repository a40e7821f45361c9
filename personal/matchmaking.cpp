#include "personal/matchmaking.h"

#include <initializer_list>

#include "battle/succession.h"
#include "domestic/yoriki.h"
#include "personal/castle_knowledge.h"
#include "personal/visits.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/game_header.h"
#include "world/kinship.h"
#include "world/list_row.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kSceneBackground = 1;
const int kWeddingTrack = 10;
const int kKinAffinityGain = 20;
const int kBrideAffinityGain = 50;
const int kAdoptionBaseCost = 300;
const int kDaughterExtraCost = 300;
const int kMarriageBaseCost = 1000;

bool IsKin(int a, int b) { return kinship[a][b] != kinNone; }
bool IsRequest(int mode) { return mode == familyAdoptionRequest || mode == familyMarriageRequest; }
bool IsAdoption(int mode) { return mode == familyAdoption || mode == familyAdoptionRequest; }

void AddAffinity(int a, int b, int gain) {
    affinity[a][b] += gain;
    SyncPersonRelation(a, b);
}

int FourAbilities(int p) {
    const Person& q = persons[p];
    return q.leadership + q.valor + q.intellect + q.politics;
}

// 1..1999: the persons a family command may name.
int InRange(int id) { return id >= 1 && id <= 1999 ? PersonOrNobody(id) : 0; }

// The child as the parent's child is offered to A in the mode, heir and
// affinity aside.
bool IsOfferedChild(int a, int parent, int c, int mode) {
    if (c == 0 || c == a) return false;
    const Person& child = persons[c];
    const Person& pa = persons[a];
    const int age = gameHeader.year - child.birthYear;
    // Slots never filled and persons not yet in play have nobody to give them.
    if (child.birthYear == 0 || age < 0) return false;
    if (child.state == personDead || child.state == personAbsent || child.injury == injuryDead) return false;
    if (child.father != parent && child.mother != parent) return false;
    if (!IsKin(parent, c) || IsKin(a, c)) return false;
    // A child of another house comes over to A's; one who holds a post there
    // cannot leave it without leaving a castle or a house without its head.
    if (child.house != 0 && child.house != pa.house && child.status > statusRetainer) return false;
    // One A serves, however far down the chain, would serve A in turn and
    // the two each other; so would one A serves only while lent out, once
    // his lender goes. A post names its holder's lord anew.
    if (child.status <= statusRetainer && (ChainOfLordsReaches(a, c) || ChainOfSuperiorsReaches(a, c))) return false;
    if (IsAdoption(mode))
        return age < kAdoptionAgeLimit && child.birthYear >= pa.birthYear && child.adoptiveParent == 0;
    return child.sex != pa.sex && PersonOrNobody(child.spouse) == 0;
}

bool IsGreyedChild(int a, int parent, int c) {
    return affinity[a][parent] < kGivingParentAffinity || ChooseHeirAutomatically(parent) == c;
}

}  // namespace

int IsMakeKinCandidate(int acting, int person, int side) {
    const int a = InRange(acting), q = InRange(person);
    if (a == 0 || q == 0 || q == a) return 0;
    const Person& p = persons[q];
    if (p.state <= 0 || p.injury == injuryDead || p.superior != a || p.dispatchingMaster != 0) return 0;
    // A married groom or bride would leave a spouse link one-sided.
    if (persons[a].spouse == q || PersonOrNobody(p.spouse) > 0) return 0;
    if (side == makeKinGroom) return p.sex == sexMale && !IsKin(a, q) ? 1 : 0;
    return p.sex == sexFemale && p.status <= statusRetainer && IsKin(a, q) ? 1 : 0;
}

int MakeKin(int groom, int bride) {
    const int a = PersonOrNobody(uiState.actingPerson);
    if (IsMakeKinCandidate(a, groom, makeKinGroom) == 0 || IsMakeKinCandidate(a, bride, makeKinBride) == 0) return 0;
    const bool player = IsPlayerPerson(a) || IsPlayerPerson(groom) || IsPlayerPerson(bride);
    if (player) PlayCloseDialogue(groom, bride, lineMatchGroom, lineMatchBride, kSceneBackground, 0);
    AddAffinity(a, groom, kKinAffinityGain);
    persons[groom].spouse = bride;
    AddAffinity(groom, bride, kBrideAffinityGain);
    persons[bride].spouse = groom;
    persons[bride].superior = groom;
    persons[bride].dispatchingMaster = 0;
    RebuildKinship();
    RecomputePosts();
    if (player) {
        ConcatTextLong(textLine, fullNames[groom], "は一門になりました。");
        ShowMessage(textLine);
    }
    return 1;
}

int IsFamilyParent(int acting, int person, int mode) {
    const int a = InRange(acting), q = InRange(person);
    if (a == 0 || q == 0 || q == a) return 0;
    const Person& p = persons[q];
    const Person& pa = persons[a];
    if (p.state == personDead || p.injury == injuryDead || p.house != pa.house || p.dispatchingMaster != 0) return 0;
    if (IsKin(a, q)) return 0;
    if (IsAdoption(mode) && p.status > statusRetainer) return 0;
    if (IsRequest(mode)) return q == pa.superior ? 1 : 0;
    return (pa.superior > 0 && p.superior == pa.superior) || p.superior == a ? 1 : 0;
}

int AddChildCandidates(ListRow* rows, int count, int parent, int mode) {
    const int a = PersonOrNobody(uiState.actingPerson);
    const int q = PersonOrNobody(parent);
    if (a == 0 || q == 0) return count;
    // The heir is asked for once per parent, not once per child.
    const int heir = ChooseHeirAutomatically(q);
    for (int c = 1; c <= 1999 && c < personLimit && count < kPersonListRows; ++c) {
        if (!IsOfferedChild(a, q, c, mode)) continue;
        const int state = affinity[a][q] < kGivingParentAffinity || c == heir ? 1 : 0;
        // A child both parents could give is listed once, pickable when
        // either of them would give him.
        int listed = -1;
        for (int i = 0; i < count && listed < 0; ++i)
            if (rows[i].id == c) listed = i;
        if (listed >= 0) {
            if (state == 0) rows[listed].state = 0;
            continue;
        }
        ListRow& row = rows[count++];
        row = ListRow{};
        row.id = c;
        row.state = state;
        SetPersonRowRelations(row, a);
    }
    return count;
}

int BuildFamilyCandidates(ListRow* rows, int mode) {
    for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
    const int a = PersonOrNobody(uiState.actingPerson);
    int count = 0;
    for (int q = 1; q <= 1999 && q < personLimit; ++q)
        if (IsFamilyParent(a, q, mode) == 1) count = AddChildCandidates(rows, count, q, mode);
    return count;
}

int FindGivingParent(int acting, int child, int mode) {
    const int a = InRange(acting), c = InRange(child);
    if (a == 0 || c == 0) return 0;
    // The father is the one asked; the mother only where he cannot give.
    for (int q : {PersonOrNobody(persons[c].father), PersonOrNobody(persons[c].mother)})
        if (q > 0 && IsFamilyParent(a, q, mode) == 1 && IsOfferedChild(a, q, c, mode)) return q;
    return 0;
}

int CanTakeChild(int acting, int child, int mode) {
    const int a = InRange(acting), c = InRange(child);
    if (a == 0 || c == 0) return 0;
    bool given = false;
    for (int q : {PersonOrNobody(persons[c].father), PersonOrNobody(persons[c].mother)})
        if (q > 0 && IsFamilyParent(a, q, mode) == 1 && IsOfferedChild(a, q, c, mode) && !IsGreyedChild(a, q, c))
            given = true;
    if (!given) return 0;
    if (!IsRequest(mode)) return 1;
    const int cost = IsAdoption(mode) ? ComputeAdoptionVoiceCost(child) : ComputeMarriageVoiceCost(child);
    return HasInfluenceFor(acting, cost);
}

int ComputeAdoptionVoiceCost(int child) {
    const int c = PersonOrNobody(child);
    const int extra = persons[c].sex == sexFemale ? kDaughterExtraCost : 0;
    return kAdoptionBaseCost + FourAbilities(c) + extra;
}

int ComputeMarriageVoiceCost(int spouse) { return kMarriageBaseCost + FourAbilities(PersonOrNobody(spouse)); }

int AdoptPerson(int child, int mode) {
    const int a = PersonOrNobody(uiState.actingPerson);
    const int m = mode == familyAdoptionRequest ? familyAdoptionRequest : familyAdoption;
    if (CanTakeChild(a, child, m) == 0) return 0;
    const int f = FindGivingParent(a, child, m);
    const int cost = m == familyAdoptionRequest ? ComputeAdoptionVoiceCost(child) : 0;
    const bool player = IsPlayerPerson(a);
    if (player) {
        uiState.messageContext[contextOtherPerson] = child;
        PlayCloseDialogue(a, f, lineAskChild, lineGiveChild, kSceneBackground, 0);
    }
    AddAffinity(a, child, kKinAffinityGain);
    AddAffinity(a, f, kKinAffinityGain);
    // The child now serves his adoptive parent; the posts' recomputation
    // brings him into the house and to his castle as for any retainer.
    persons[child].adoptiveParent = a;
    persons[child].superior = a;
    persons[child].dispatchingMaster = 0;
    RebuildKinship();
    RecomputePosts();
    if (player) {
        ConcatTextLong(textLine, fullNames[child], "を養子に迎えました。");
        ShowMessage(textLine);
    }
    PayInfluence(a, cost);
    return 1;
}

int MarryPerson(int spouse, int mode) {
    const int a = PersonOrNobody(uiState.actingPerson);
    const int m = mode == 1 ? familyMarriageRequest : familyMarriage;
    if (a == 0 || PersonOrNobody(persons[a].spouse) > 0 || CanTakeChild(a, spouse, m) == 0) return 0;
    const int f = FindGivingParent(a, spouse, m);
    const int cost = m == familyMarriageRequest ? ComputeMarriageVoiceCost(spouse) : 0;
    const bool player = IsPlayerPerson(a);
    if (player) {
        SwitchSceneMusic(0, kWeddingTrack);
        uiState.messageContext[contextOtherPerson] = spouse;
        PlayCloseDialogue(a, f, lineAskHand, lineGiveHand, kSceneBackground, 0);
        PlayCloseDialogue(a, spouse, lineWedGroom, lineWedBride, kSceneBackground, 0);
    }
    // The spouse serves A from now on but keeps any post she holds: the
    // posts' recomputation settles her superior and her home.
    AddAffinity(a, spouse, kKinAffinityGain);
    AddAffinity(a, f, kKinAffinityGain);
    persons[spouse].spouse = a;
    persons[spouse].superior = a;
    persons[spouse].dispatchingMaster = 0;
    persons[a].spouse = spouse;
    if (player) {
        ConcatTextLong(textLine, fullNames[spouse], "を伴侶に迎えました。");
        ShowMessage(textLine);
    }
    PayInfluence(a, cost);
    EndWedding(a, player);
    return 1;
}
