/*
 * Decides how the game ends. FindUnifyingHouse tests whether one house rules the realm.
 * ChooseEpilogue picks the player's epilogue from his status and his tie to the unifier.
 * ChooseMasterlessCareer picks a masterless man's later life from his abilities. FindTopRetainer
 * finds the retainer who faces him in the epilogue scenes. Each only reads the world tables.
 */
#include "events/endings.h"

#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"

int FindUnifyingHouse() {
    // Any castle on the map that no house owns means the realm is not yet unified.
    for (int c = 1; c <= kLastCastle; ++c) {
        if (IsCastleOnMap(c) && castles[c].house == 0) return 0;
    }
    // A house left standing alone passes the inner test at once and is the unifier; among several
    // that qualify, the lowest id is returned.
    for (int a = 1; a <= kLastHouse; ++a) {
        if (houses[a].head <= 0) continue;
        bool overAll = true;
        for (int other = 1; other <= kLastHouse && overAll; ++other) {
            if (other == a || houses[other].head <= 0) continue;
            if (houseRelations[a][other].treaty != treatyVassal) overAll = false;
        }
        if (overAll) return a;
    }
    return 0;
}

int ChooseEpilogue(int person, int unifier) {
    if (!IsValidPersonId(person)) return epilogueMasterless;
    const Person& p = persons[person];
    // The unifier test comes before the daimyo test, so the unifying head never gets the outside
    // daimyo's epilogue.
    if (person == unifier) return epilogueUnifier;
    if (p.status == statusDaimyo) return epilogueOutsideDaimyo;
    // Statuses from statusRetainer to statusCorpsCommander count as serving; serving the unifier
    // directly or by dispatch earns the vassal epilogue.
    if (p.status >= statusRetainer && p.status <= statusCorpsCommander) {
        if (unifier > 0 && (p.superior == unifier || p.dispatchingMaster == unifier)) {
            return epilogueHereditaryVassal;
        }
        return epilogueRetainer;
    }
    return epilogueMasterless;
}

int ChooseMasterlessCareer(int person) {
    if (!IsValidPersonId(person)) return careerFarmer;
    const Person& p = persons[person];
    const int kSwordsmanFloor = 80;
    const int kOtherFloor = 75;
    int career = careerFarmer;
    int best = 0;
    // For example, martial arts 82 and politics 85: swordsman is chosen first, then politics
    // replaces it. With intellect 85 as well, intellect comes first and politics, only equal, does
    // not replace it.
    if (p.martialArts >= kSwordsmanFloor) {
        career = careerSwordsman;
        best = p.martialArts;
    }
    // Only a strictly better ability replaces the earlier calling.
    const int others[] = {p.intellect, p.politics, p.leadership, p.valor};
    const int callings[] = {careerScholarOfIntellect, careerScholarOfPolitics, careerTactician,
                            careerMasterlessWarrior};
    for (int i = 0; i < 4; ++i) {
        if (others[i] >= kOtherFloor && others[i] > best) {
            career = callings[i];
            best = others[i];
        }
    }
    return career;
}

int FindTopRetainer(int person) {
    if (!IsValidPersonId(person)) return 0;
    int top = 0;
    for (int r = 1; r < personLimit; ++r) {
        const Person& p = persons[r];
        // Only active, living persons of the same house whose superior is the person take part.
        if (r == person || p.state != personActive || p.injury == injuryDead) continue;
        if (p.house != persons[person].house || p.superior != person) continue;
        if (top == 0 || p.achievement > persons[top].achievement) top = r;
    }
    return top;
}
