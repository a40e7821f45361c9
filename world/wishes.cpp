#include "world/merit.h"

#include "world/house.h"
#include "world/person.h"

namespace {

// A lord's house must be this famous, or hold this many castles, before it
// offers anything to those who seek fame or size.
const int kFamousHouse = 1000;
const int kLargeHouse = 5;

// The five abilities weighed for the best ability and the total, in the
// order ties are settled.
const int kWishAbilities[] = {abilityLeadership, abilityValor, abilityIntellect, abilityPolitics,
                              abilityMartialArts};

// A person id from a record that names somebody, else 0.
int Somebody(int person) {
    return person > 0 && IsValidPersonId(person) ? person : 0;
}

// A house id from a record that names a house, else 0.
int SomeHouse(int house) {
    return house > 0 && IsValidHouseId(house) ? house : 0;
}

int HouseFame(int house) { return house > 0 ? houses[house].fame : 0; }
int HouseCastles(int house) { return house > 0 ? houses[house].castleCount : 0; }

// The ability each wish from 5 on looks for; -1 for the other wishes.
int AbilityOfWish(int wish, bool infantryForLast) {
    switch (wish) {
        case wishLeadership: return abilityLeadership;
        case wishValor: return abilityValor;
        case wishIntellect: return abilityIntellect;
        case wishPolitics: return abilityPolitics;
        case wishInfantry: return infantryForLast ? abilityInfantry : abilityMartialArts;
        default: return -1;
    }
}

// Whether the other house's head offers more of an ability than the person
// has and, when the person serves someone, more than his own lord too.
int OffersMore(int personValue, int otherValue, bool hasSuperior, int ownLord, int ownLordValue) {
    if (personValue >= otherValue) return 0;
    if (!hasSuperior || ownLord == 0) return 1;
    return otherValue > ownLordValue ? 1 : 0;
}

}  // namespace

int GetAbilityValue(int person, int ability) {
    if (!IsValidPersonId(person)) return 0;
    const Person& p = persons[person];
    switch (ability) {
        case abilityLeadership: return p.leadership;
        case abilityValor: return p.valor;
        case abilityIntellect: return p.intellect;
        case abilityPolitics: return p.politics;
        case abilityInfantry:
        case abilityCavalry:
        case abilityArchery:
        case abilityGuns:
        case abilityNavy: return p.aptitude[ability - abilityInfantry];
        case abilityMartialArts: return p.martialArts;
        default: return 0;
    }
}

int GetBestAbility(int person) {
    int best = kWishAbilities[0];
    for (int ability : kWishAbilities) {
        if (GetAbilityValue(person, ability) > GetAbilityValue(person, best)) best = ability;
    }
    return best;
}

int GetAbilityTotal(int person) {
    int total = 0;
    for (int ability : kWishAbilities) total += GetAbilityValue(person, ability);
    return total;
}

int RateLordForWish(int person, int lord, int personal) {
    if (!IsValidPersonId(person)) return 0;
    lord = Somebody(lord);
    if (lord == 0) return 0;
    const Person& p = persons[person];
    const Person& l = persons[lord];
    const int lordHouse = SomeHouse(l.house);

    switch (p.wish) {
        case wishHouseFame:
            if (personal == 0) return HouseFame(lordHouse) >= kFamousHouse ? HouseFame(lordHouse) : 0;
            return p.fame - p.notoriety < l.fame - l.notoriety ? l.fame - l.notoriety : 0;
        case wishBestAbility: {
            const int ability = GetBestAbility(person);
            const int lordValue = GetAbilityValue(lord, ability);
            return lordValue >= GetAbilityValue(person, ability) ? lordValue : 0;
        }
        case wishTotalAbility: {
            // What the lord has beyond the person's own total, as every other
            // wish rates what the lord offers over the person himself.
            const int margin = GetAbilityTotal(lord) - GetAbilityTotal(person);
            return margin > 0 ? margin : 0;
        }
        case wishHouseSize:
            if (personal == 0) return HouseCastles(lordHouse) >= kLargeHouse ? HouseCastles(lordHouse) : 0;
            return p.achievement < l.achievement ? l.achievement : 0;
        default: {
            const int ability = AbilityOfWish(p.wish, false);
            if (ability < 0) return 0;
            const int lordValue = GetAbilityValue(lord, ability);
            return lordValue >= GetAbilityValue(person, ability) ? lordValue : 0;
        }
    }
}

int IsWishMetByHouse(int person, int house) {
    if (!IsValidPersonId(person)) return 0;
    house = SomeHouse(house);
    if (house == 0) return 0;
    const Person& p = persons[person];
    const int ownHouse = SomeHouse(p.house);
    const int otherHead = Somebody(houses[house].head);
    const int ownLord = ownHouse > 0 ? Somebody(houses[ownHouse].head) : 0;
    const bool hasSuperior = p.superior > 0;

    switch (p.wish) {
        case wishHouseFame:
            return HouseFame(ownHouse) < HouseFame(house) ? 1 : 0;
        case wishHouseSize:
            return HouseCastles(ownHouse) < HouseCastles(house) ? 1 : 0;
        case wishTotalAbility:
            if (otherHead == 0) return 0;
            return OffersMore(GetAbilityTotal(person), GetAbilityTotal(otherHead), hasSuperior, ownLord,
                              ownLord > 0 ? GetAbilityTotal(ownLord) : 0);
        default: {
            if (otherHead == 0) return 0;
            const int ability = p.wish == wishBestAbility ? GetBestAbility(person) : AbilityOfWish(p.wish, true);
            if (ability < 0) return 0;
            return OffersMore(GetAbilityValue(person, ability), GetAbilityValue(otherHead, ability), hasSuperior,
                              ownLord, GetAbilityValue(ownLord, ability));
        }
    }
}
