#include "world/kinship.h"

namespace {

// What a is to b when b is kinship[a][b] to a, by a's sex: male, female.
const int32_t kMirrorCodes[kKinshipCodeCount][2] = {
    {0, 0},                      // none
    {23, 24}, {23, 24},          // father, mother
    {5, 6}, {5, 6},              // elder siblings
    {3, 4}, {3, 4},              // younger siblings
    {9, 10}, {9, 10},            // grandparents
    {7, 8}, {7, 8},              // grandchildren
    {25, 26}, {25, 26},          // parents-in-law
    {15, 16}, {15, 16},          // elder siblings-in-law
    {13, 14}, {13, 14},          // younger siblings-in-law
    {17, 17}, {18, 18},          // grandparents-in-law
    {29, 30}, {29, 30},          // uncle, aunt
    {21, 21}, {22, 22},          // same-year sibling, relative
    {1, 2}, {1, 2},              // son, daughter
    {11, 12}, {11, 12},          // children-in-law
    {28, 28}, {27, 27},          // husband, wife
    {19, 20}, {19, 20},          // nephew, niece
    {31, 31}, {32, 32},          // same-year sibling-in-law, cousin
    {35, 36}, {35, 36},          // great-grandparents
    {33, 34}, {33, 34},          // great-grandchildren
};

const int32_t kCloseness[kKinshipCodeCount] = {
    0,                // none
    10, 10,           // parents
    9, 9, 9, 9,       // siblings
    8, 8, 8, 8,       // grandparents, grandchildren
    9, 9,             // parents-in-law
    8, 8, 8, 8,       // siblings-in-law
    7, 7,             // grandparents-in-law
    3, 3,             // uncle, aunt
    7,                // same-year sibling
    3,                // relative
    10, 10,           // children
    7, 7,             // children-in-law
    3, 3,             // spouses
    3, 3,             // nephew, niece
    8,                // same-year sibling-in-law
    3,                // cousin
    3, 3, 3, 3,       // great-grandparents, great-grandchildren
};

bool IsFilledSlot(int id) { return IsValidPersonId(id) && persons[id].birthYear > 0; }

// A family link as a person id; 0 when there is none or it names no slot.
int Link(int id) { return id > 0 && IsValidPersonId(id) ? id : 0; }

// Father, mother and adoptive parent, in the order every search takes them.
// A link of 0 has no parents.
void ParentsOf(int person, int parents[3]) {
    if (person == 0) {
        parents[0] = parents[1] = parents[2] = 0;
        return;
    }
    parents[0] = Link(persons[person].father);
    parents[1] = Link(persons[person].mother);
    parents[2] = Link(persons[person].adoptiveParent);
}

bool IsParentOf(int parent, int child) {
    if (parent <= 0 || child <= 0) return false;
    const Person& c = persons[child];
    return c.father == parent || c.mother == parent || c.adoptiveParent == parent;
}

// The first code for a man, the second for a woman.
int BySex(int person, int male, int female) {
    return persons[person].sex == sexFemale ? female : male;
}

bool HasFamilyLink(const Person& p) {
    return p.father != 0 || p.mother != 0 || p.spouse != 0 || p.adoptiveParent != 0 ||
           p.lifespanMode != 0;
}

// A spouse link that names nobody, an empty slot or the person himself
// belongs to no marriage and may be rewritten.
bool IsFreeToMarry(int person, int partner) {
    int s = Link(persons[person].spouse);
    return s == partner || s == 0 || s == person || persons[s].birthYear <= 0;
}

// Makes a's and b's spouse links name each other unless one of them is
// already married to a third person, whose link would be left one-sided.
bool MakeMarriageMutual(int a, int b) {
    if (!IsFreeToMarry(a, b) || !IsFreeToMarry(b, a)) return false;
    persons[a].spouse = b;
    persons[b].spouse = a;
    return true;
}

// A person, his parents, grandparents and great-grandparents in search
// order, 0 for a missing link: every id the parent searches compare.
const int kTreeSize = 1 + 3 + 9 + 27;
int32_t familyTrees[kPersonSlots][kTreeSize];
// For each id, the persons whose family tree holds it: treeMembers from
// treeMemberStart[id] up to treeMemberStart[id + 1].
int32_t treeMemberStart[kPersonSlots + 1];
int32_t treeMembers[kPersonSlots * kTreeSize];
// sharedTreeMark[j] == i while the rebuild works person i and j's tree shares
// an id with his.
int32_t sharedTreeMark[kPersonSlots];

void BuildFamilyTree(int person, int32_t tree[kTreeSize]) {
    tree[0] = person;
    int filled = 1;
    for (int from = 0; from < 1 + 3 + 9; ++from) {
        int parents[3];
        ParentsOf(tree[from], parents);
        for (int k = 0; k < 3; ++k) tree[filled++] = parents[k];
    }
}

// The searches find a code only through an id the two trees share, or
// through the spouse links; any other pair is unrelated and needs no search.
bool MayBeRelated(int i, int j) {
    if (persons[i].spouse == j || persons[j].spouse == i) return true;
    int si = Link(persons[i].spouse);
    if (si > 0 && (persons[si].father == j || persons[si].mother == j)) return true;
    int sj = Link(persons[j].spouse);
    if (sj > 0 && (persons[sj].father == i || persons[sj].mother == i)) return true;
    return sharedTreeMark[j] == i;
}

// Indexes the trees of the filled slots by the ids they hold.
void IndexFamilyTrees() {
    for (int id = 0; id <= kPersonSlots; ++id) treeMemberStart[id] = 0;
    for (int p = 1; p < personLimit; ++p) {
        if (persons[p].birthYear <= 0) continue;
        for (int k = 0; k < kTreeSize; ++k) {
            if (familyTrees[p][k] > 0) ++treeMemberStart[familyTrees[p][k] + 1];
        }
    }
    for (int id = 0; id < kPersonSlots; ++id) treeMemberStart[id + 1] += treeMemberStart[id];
    int32_t next[kPersonSlots];
    for (int id = 0; id < kPersonSlots; ++id) next[id] = treeMemberStart[id];
    for (int p = 1; p < personLimit; ++p) {
        if (persons[p].birthYear <= 0) continue;
        for (int k = 0; k < kTreeSize; ++k) {
            const int id = familyTrees[p][k];
            if (id > 0) treeMembers[next[id]++] = p;
        }
    }
}

// Marks every person whose tree shares an id with person i's.
void MarkSharedTrees(int i) {
    for (int k = 0; k < kTreeSize; ++k) {
        const int id = familyTrees[i][k];
        if (id <= 0) continue;
        for (int m = treeMemberStart[id]; m < treeMemberStart[id + 1]; ++m) sharedTreeMark[treeMembers[m]] = i;
    }
}

}  // namespace

void RebuildKinship() {
    for (int i = 0; i < kPersonSlots; ++i) {
        kinship[i][i] = kinNone;
        sharedTreeMark[i] = 0;
        if (i > 0 && i < personLimit && persons[i].birthYear > 0) BuildFamilyTree(i, familyTrees[i]);
    }
    IndexFamilyTrees();
    // Nobody is born or dies while the pairs are worked: only marriages are
    // made mutual.
    bool filled[personLimit];
    for (int i = 0; i < personLimit; ++i) filled[i] = i > 0 && persons[i].birthYear > 0;
    for (int i = 1; i < personLimit; ++i) {
        if (!filled[i]) continue;
        MarkSharedTrees(i);
        for (int j = i + 1; j < personLimit; ++j) {
            if (!filled[j]) continue;
            kinship[i][j] = MayBeRelated(i, j) ? ComputeKinshipCode(i, j) : kinNone;
            MirrorKinshipCode(i, j);
        }
    }
    for (int i = 1; i < personLimit; ++i) {
        if (persons[i].spouse > 0) SpreadSpouseKinship(i);
    }
}

int ComputeKinshipCode(int a, int b) {
    if (!IsValidPersonId(a) || !IsValidPersonId(b) || a == b) return kinNone;
    if (persons[a].birthYear <= 0 || persons[b].birthYear <= 0) return kinNone;
    if (!HasFamilyLink(persons[a]) && !HasFamilyLink(persons[b])) return kinNone;
    // A link one side holds towards someone married elsewhere is no marriage:
    // the pair is then related by blood, if at all.
    if ((persons[a].spouse == b || persons[b].spouse == a) && MakeMarriageMutual(a, b)) {
        return BySex(b, kinHusband, kinWife);
    }
    int code = FindKinshipViaParents(a, b);
    return code > 0 ? code : kinNone;
}

int FindKinshipViaParents(int a, int b) {
    if (!IsValidPersonId(a) || !IsValidPersonId(b)) return kinNone;
    int aSpouse = Link(persons[a].spouse);
    if (aSpouse > 0 && b > 0 && (persons[aSpouse].father == b || persons[aSpouse].mother == b)) {
        return BySex(b, kinFatherInLaw, kinMotherInLaw);
    }
    int bSpouse = Link(persons[b].spouse);
    if (bSpouse > 0 && a > 0 && (persons[bSpouse].father == a || persons[bSpouse].mother == a)) {
        return BySex(b, kinSonInLaw, kinDaughterInLaw);
    }
    int aParents[3], bParents[3];
    ParentsOf(a, aParents);
    ParentsOf(b, bParents);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            int adoptive = (i == 2 || j == 2) ? 1 : 0;
            int code = FindKinshipViaParentPair(a, b, aParents[i], bParents[j], adoptive);
            if (code > 0) return code;
        }
    }
    return kinNone;
}

int FindKinshipViaParentPair(int a, int b, int pa, int pb, int adoptive) {
    if (!IsValidPersonId(a) || !IsValidPersonId(b)) return kinNone;
    pa = Link(pa);
    pb = Link(pb);
    if (pa == 0 && pb == 0) return kinNone;
    if (pa == pb) {
        int aBorn = persons[a].birthYear, bBorn = persons[b].birthYear;
        if (bBorn < aBorn) {
            return adoptive ? BySex(b, kinElderBrotherInLaw, kinElderSisterInLaw)
                            : BySex(b, kinElderBrother, kinElderSister);
        }
        if (bBorn > aBorn) {
            return adoptive ? BySex(b, kinYoungerBrotherInLaw, kinYoungerSisterInLaw)
                            : BySex(b, kinYoungerBrother, kinYoungerSister);
        }
        return adoptive ? kinSameYearSiblingInLaw : kinSameYearSibling;
    }
    if (pb > 0 && a == pb) {
        return adoptive ? BySex(b, kinSonInLaw, kinDaughterInLaw) : BySex(b, kinSon, kinDaughter);
    }
    if (pa > 0 && b == pa) {
        return adoptive ? BySex(b, kinFatherInLaw, kinMotherInLaw) : BySex(b, kinFather, kinMother);
    }
    int aGrandparents[3], bGrandparents[3];
    ParentsOf(pa, aGrandparents);
    ParentsOf(pb, bGrandparents);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            int code = FindKinshipViaGrandparents(a, b, aGrandparents[i], bGrandparents[j]);
            if (code > 0) return code;
        }
    }
    return kinNone;
}

int FindKinshipViaGrandparents(int a, int b, int ga, int gb) {
    if (!IsValidPersonId(a) || !IsValidPersonId(b)) return kinNone;
    ga = Link(ga);
    gb = Link(gb);
    if (ga == 0 && gb == 0) return kinNone;
    if (gb > 0 && a == gb) return BySex(b, kinGrandson, kinGranddaughter);
    if (ga > 0 && b == ga) return BySex(b, kinGrandfather, kinGrandmother);
    if (ga == gb) return kinRelative;  // cousins
    if (IsParentOf(ga, b)) return BySex(b, kinUncle, kinAunt);
    if (IsParentOf(gb, a)) return BySex(b, kinNephew, kinNiece);
    if (IsParentOf(ga, gb) || IsParentOf(gb, ga)) return kinRelative;
    int aGreat[3], bGreat[3];
    ParentsOf(ga, aGreat);
    ParentsOf(gb, bGreat);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            int code = FindKinshipViaGreatGrandparents(a, b, aGreat[i], bGreat[j]);
            if (code > 0) return code;
        }
    }
    return kinNone;
}

int FindKinshipViaGreatGrandparents(int a, int b, int gga, int ggb) {
    if (!IsValidPersonId(a) || !IsValidPersonId(b)) return kinNone;
    gga = Link(gga);
    ggb = Link(ggb);
    if (gga == 0 && ggb == 0) return kinNone;
    if (ggb > 0 && a == ggb) return BySex(b, kinGreatGrandson, kinGreatGranddaughter);
    if (gga > 0 && b == gga) return BySex(b, kinGreatGrandfather, kinGreatGrandmother);
    if (gga == ggb) return kinRelative;
    return kinNone;
}

void MirrorKinshipCode(int a, int b) {
    if (!IsValidPersonId(a) || !IsValidPersonId(b) || a == b) return;
    int32_t code = kinship[a][b];
    if (code >= 0 && code < kKinshipCodeCount) {
        code = kMirrorCodes[code][persons[a].sex == sexFemale ? 1 : 0];
    }
    kinship[b][a] = code;
}

void SpreadSpouseKinship(int person) {
    if (!IsFilledSlot(person)) return;
    int spouse = Link(persons[person].spouse);
    // Only a marriage both sides hold brings in-laws.
    if (spouse == 0 || spouse == person || !IsFilledSlot(spouse) ||
        persons[spouse].spouse != person) {
        return;
    }
    for (int i = 1; i < personLimit; ++i) {
        if (i == person || persons[i].birthYear <= 0) continue;
        if (kinship[spouse][i] <= 0 || kinship[person][i] != kinNone) continue;
        int code = kinRelative;
        switch (kinship[spouse][i]) {
            case kinFather: case kinMother: case kinFatherInLaw: case kinMotherInLaw:
                code = BySex(i, kinFatherInLaw, kinMotherInLaw);
                break;
            case kinGrandfather: case kinGrandmother:
                code = BySex(i, kinGrandfather, kinGrandmother);
                break;
            case kinGreatGrandfather: case kinGreatGrandmother:
                code = BySex(i, kinGreatGrandfather, kinGreatGrandmother);
                break;
            case kinElderBrother: case kinElderSister:
            case kinElderBrotherInLaw: case kinElderSisterInLaw:
                code = BySex(i, kinElderBrotherInLaw, kinElderSisterInLaw);
                break;
            case kinYoungerBrother: case kinYoungerSister:
            case kinYoungerBrotherInLaw: case kinYoungerSisterInLaw:
                code = BySex(i, kinYoungerBrotherInLaw, kinYoungerSisterInLaw);
                break;
            case kinSameYearSiblingInLaw:
                code = kinSameYearSiblingInLaw;
                break;
            default:
                break;
        }
        kinship[person][i] = code;
        MirrorKinshipCode(person, i);
        SpreadKinshipToInLaw(person, i);
    }
}

void SpreadKinshipToInLaw(int a, int i) {
    if (!IsValidPersonId(a) || !IsValidPersonId(i) || a == i) return;
    int32_t link = kinship[a][i];
    bool siblingByMarriage =
        (link >= kinElderBrotherInLaw && link <= kinYoungerSisterInLaw) || link == kinSameYearSiblingInLaw;
    for (int j = 1; j < personLimit; ++j) {
        if (j == i || persons[j].birthYear <= 0) continue;
        if (kinship[a][j] <= 0 || kinship[i][j] != kinNone) continue;
        int code = kinRelative;
        if (siblingByMarriage) {
            switch (kinship[a][j]) {
                case kinFather: case kinMother: case kinFatherInLaw: case kinMotherInLaw:
                    code = BySex(j, kinFatherInLaw, kinMotherInLaw);
                    break;
                case kinGrandfather: case kinGrandmother:
                    code = BySex(j, kinGrandfather, kinGrandmother);
                    break;
                case kinGreatGrandfather: case kinGreatGrandmother:
                    code = BySex(j, kinGreatGrandfather, kinGreatGrandmother);
                    break;
                default:
                    break;
            }
        }
        kinship[i][j] = code;
        MirrorKinshipCode(i, j);
    }
}

int GetKinshipCloseness(int a, int b) {
    if (!IsValidPersonId(a) || !IsValidPersonId(b)) return 0;
    int32_t code = kinship[a][b];
    if (code >= 0 && code < kKinshipCodeCount) return kCloseness[code];
    return code > 0 ? 3 : 0;
}
