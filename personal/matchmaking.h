// Match-making, adoption and marriage: the acting person (A) marries a man
// under him to a woman of his family so that the man becomes kin (縁組),
// takes a child of a parent in his house as his own (養子), takes a spouse
// (婚姻), or asks his lord for a child in adoption or marriage, paying
// influence. A child is given only by a parent A likes well (affinity 100)
// and never the parent's heir. None of these commands costs action points.
#pragma once

#include <cstdint>

struct ListRow;

// The family dialogs' modes.
enum FamilyDialogMode : int32_t {
    familyAdoption = 0,          // "養子"
    familyAdoptionRequest = 1,   // "養子願い" to A's superior
    familyMarriage = 2,          // "婚姻"
    familyMarriageRequest = 3,   // "婚姻願い" to A's superior
};
// PickMakeKinCandidate's modes.
enum MakeKinSide : int32_t { makeKinGroom = 0, makeKinBride = 1 };

// The affinity A needs towards a parent who gives him a child.
const int kGivingParentAffinity = 100;
// Children of this age and older are no longer adopted.
const int kAdoptionAgeLimit = 16;

// matchmaking.cpp
// 1 when the person may be matched by A on that side: serving A himself, in
// play, unmarried, not lent; a groom a man outside A's kin, a bride a woman
// of A's kin below castle lord.
int IsMakeKinCandidate(int acting, int person, int side);
// The groom marries the bride, who then serves him, and becomes A's kin.
// 1 when done; nothing unless both are candidates.
int MakeKin(int groom, int bride);
// 1 when A may ask the person for a child in the mode: a living member of
// A's house outside A's kin, not lent; A's fellow retainer or his own man
// (modes 0, 2) or his superior (1, 3); a plain retainer or masterless for
// an adoption.
int IsFamilyParent(int acting, int person, int mode);
// Adds rows for the parent's blood children A could take in the mode
// (relations seen from A), after the count rows already filled; a child
// listed already is not listed again. The parent's heir and every child of
// a parent A likes too little are greyed. Returns the new count.
int AddChildCandidates(ListRow* rows, int count, int parent, int mode);
// Fills rows (kPersonListRows, cleared first) with the children of every
// parent in id order; returns the count.
int BuildFamilyCandidates(ListRow* rows, int mode);
// The parent A asks for the child in the mode: his father when the father
// may give him, else his mother when she may; 0 when he is not offered.
int FindGivingParent(int acting, int child, int mode);
// 1 when A may take the child in the mode: offered by a parent under whom
// he is not greyed, and for a request A's influence covers its cost.
int CanTakeChild(int acting, int child, int mode);
// The influence a request costs: 300 and the child's four abilities, 300
// more for a daughter; a marriage 1000 and the four abilities.
int ComputeAdoptionVoiceCost(int child);
int ComputeMarriageVoiceCost(int spouse);
// A adopts the child (mode 0 or 1), who joins his household; a request is
// paid in influence. 1 when done; nothing unless CanTakeChild.
int AdoptPerson(int child, int mode);
// A marries the spouse (mode 0 or 1, a request paid in influence); the
// player's wedding brings his friend's gift. 1 when done; nothing unless
// A is unmarried and CanTakeChild.
int MarryPerson(int spouse, int mode);

// matchmaking_screen.cpp
// "縁組": the groom, the bride and "決定", until a right click or "中止".
void RunMakeKinDialog();
// The list of grooms or brides for one pick; 0 when none is picked.
int PickMakeKinCandidate(int side);
// "養子" (0) and "養子願い" (1).
void RunAdoptionDialog(int mode);
// "婚姻" (0) and "婚姻願い" (1).
void RunMarriageDialog(int mode);
// The list of children in the mode (FamilyDialogMode) for one pick; 0 when
// none is picked.
int ChooseFamilyCandidate(int mode);
