// Kinship: what one person is to another, derived from the family links of
// the persons (father, mother, spouse, adoptive parent) into the kinship
// matrix. The matrix is rebuilt whenever the links may have changed and is
// never saved.
#pragma once

#include <cstdint>

#include "world/person.h"

// kinship[a][b]: what b is to a. Where a code comes in a male and a female
// form, the sex of the person described picks it, male first.
enum KinshipCode : int32_t {
    kinNone = 0,                   // "無し"
    kinFather = 1,                 // "父親"
    kinMother = 2,                 // "母親"
    kinElderBrother = 3,           // "兄"
    kinElderSister = 4,            // "姉"
    kinYoungerBrother = 5,         // "弟"
    kinYoungerSister = 6,          // "妹"
    kinGrandfather = 7,            // "祖父"
    kinGrandmother = 8,            // "祖母"
    kinGrandson = 9,               // "孫息子"
    kinGranddaughter = 10,         // "孫娘"
    kinFatherInLaw = 11,           // "義父" also the adoptive father
    kinMotherInLaw = 12,           // "義母" also the adoptive mother
    kinElderBrotherInLaw = 13,     // "義兄" by adoption or marriage
    kinElderSisterInLaw = 14,      // "義姉"
    kinYoungerBrotherInLaw = 15,   // "義弟"
    kinYoungerSisterInLaw = 16,    // "義妹"
    kinGrandfatherInLaw = 17,      // "義祖父" never produced: a spouse's grandparents are grandparents
    kinGrandmotherInLaw = 18,      // "義祖母" never produced
    kinUncle = 19,                 // "叔父"
    kinAunt = 20,                  // "叔母"
    kinSameYearSibling = 21,       // "兄弟" born in the same year
    kinRelative = 22,              // "縁者" any other relative, cousins included
    kinSon = 23,                   // "息子"
    kinDaughter = 24,              // "娘"
    kinSonInLaw = 25,              // "義子" also the adopted son
    kinDaughterInLaw = 26,         // "義娘" also the adopted daughter
    kinHusband = 27,               // "夫"
    kinWife = 28,                  // "妻"
    kinNephew = 29,                // "甥"
    kinNiece = 30,                 // "姪"
    kinSameYearSiblingInLaw = 31,  // "義兄弟" by adoption or marriage, born in the same year
    kinCousin = 32,                // "いとこ" never produced: cousins are kinRelative
    kinGreatGrandfather = 33,      // "曾祖父"
    kinGreatGrandmother = 34,      // "曾祖母"
    kinGreatGrandson = 35,         // "曾孫息子"
    kinGreatGranddaughter = 36,    // "曾孫娘"
};
const int kKinshipCodeCount = 37;

// kinship.cpp
// Rebuilds the matrix from the family links of every non-empty person, then
// gives married persons their spouse's relatives. Nobody is his own relative.
void RebuildKinship();
// The code of b for a. A spouse link that names a free person is made mutual.
int ComputeKinshipCode(int a, int b);
// In-laws through the spouse, else the search over both persons' parents.
int FindKinshipViaParents(int a, int b);
// Siblings, parent and child, else the search over the grandparents; adoptive
// set when pa or pb is an adoptive parent.
int FindKinshipViaParentPair(int a, int b, int pa, int pb, int adoptive);
// Grandparents, uncles, nephews, relatives, else the search over great-grandparents.
int FindKinshipViaGrandparents(int a, int b, int ga, int gb);
// Great-grandparents and their great-grandchildren, relatives.
int FindKinshipViaGreatGrandparents(int a, int b, int gga, int ggb);
// kinship[b][a] := what a is to b, from kinship[a][b] and a's sex.
void MirrorKinshipCode(int a, int b);
// Gives a married person his spouse's relatives as in-laws.
void SpreadSpouseKinship(int person);
// Gives person i, newly related to a, the relatives of a.
void SpreadKinshipToInLaw(int a, int i);
// 0..10: how close b is to a by blood or marriage.
int GetKinshipCloseness(int a, int b);
