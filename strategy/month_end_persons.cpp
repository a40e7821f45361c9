#include "strategy/month_end.h"

#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/world_queries.h"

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
