/*
 * Answers the world's small questions by reading the global person, house, castle, battle-unit,
 * item and shop tables with the game header and UI state, turning an id that names no slot into 0,
 * false or an empty name. Anonymous helpers normalise ids and map ability indices to a person's
 * fields, and the public queries build on them. RecomputePersonAbilities and
 * RecomputeAllPersonAbilities write persons' ability and stamina fields; the other queries write
 * nothing themselves. The chain queries follow superior or lender links upward under a step cap,
 * so a circle of links cannot loop forever.
 */
#include "world/world_queries.h"

#include <cstdint>

#include "shell/ui_state.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

// The player's person, or 0 when the header names nobody the table holds.
int PlayerPerson() {
    int p = gameHeader.playerPerson;
    return IsValidPersonId(p) ? p : 0;
}

// A person id read from a record, or 0 when it names no slot.
int PersonOrNone(int id) {
    return IsValidPersonId(id) ? id : 0;
}

// The person's house when the person id names a slot of the person table and
// the house a slot of the house table above 0, else 0.
int HouseInTableOf(int person) {
    if (!IsValidPersonId(person)) return 0;
    const int house = persons[person].house;
    return house > 0 && IsValidHouseId(house) ? house : 0;
}

// Mounted guns count as cavalry and as guns, naval troops as archers, and the foot-cavalry-naval
// class takes every type but archers and guns; an unknown class allows any type.
bool TroopClassAllows(int troopClass, int troopType) {
    switch (troopClass) {
        case troopClassAny: return true;
        case troopClassFoot: return troopType == troopFoot;
        case troopClassCavalry: return troopType == troopCavalry || troopType == troopMountedGuns;
        case troopClassArchers: return troopType == troopArchers || troopType == troopNaval;
        case troopClassGuns: return troopType == troopGuns || troopType == troopMountedGuns;
        case troopClassNaval: return troopType == troopNaval;
        case troopClassFootCavalryNaval: return troopType != troopArchers && troopType != troopGuns;
        case troopClassMountedGuns: return troopType == troopMountedGuns;
        default: return true;
    }
}

// Carried items and the data files' extra items both lend their bonus.
const int kBonusItemWords = 8;

// Words 0..4 are the carried slots and 5..7 the extra ones, so word 6 reads extraHeld[1].
int BonusItem(const PersonItems& items, int word) {
    return word < 5 ? items.held[word] : items.extraHeld[word - 5];
}

// The eleven effective values in AbilityKind order.
int32_t* EffectiveValue(Person& p, int ability) {
    // Every index the cases do not name falls to the aptitude array, with abilityInfantry at
    // aptitude[0].
    switch (ability) {
        case abilityLeadership: return &p.leadership;
        case abilityValor: return &p.valor;
        case abilityIntellect: return &p.intellect;
        case abilityPolitics: return &p.politics;
        case abilityMartialArts: return &p.martialArts;
        case abilityStamina: return &p.stamina;
        default: return &p.aptitude[ability - abilityInfantry];
    }
}

// A wound costs a quarter of every ability, a bad wound half.
int InjuryFactor(int injury) {
    // A wounded person's 80 becomes 60, a badly wounded one's 40.
    if (injury == injuryWounded) return 75;
    if (injury == injuryBadlyWounded) return 50;
    return 100;
}

// The master who lent the person to another lord, or 0.
int DispatchingMasterOf(int person) {
    // A master of 0 or below means no lender, and an id that names no slot is dropped as well.
    int m = persons[person].dispatchingMaster;
    return m > 0 ? PersonOrNone(m) : 0;
}

}  // namespace

int CanUnitUseTactic(int unit, int slot, int effect) {
    if (!IsValidBattleUnitId(unit) || !IsValidOfficerSlot(slot) || !IsValidEffectId(effect)) return 0;
    const OfficerSlot& s = battleUnits[unit].slot[slot];
    // An officer slot with no soldiers, or with a status of 0 or below, cannot use any tactic.
    if (s.soldiers <= 0 || s.status <= 0) return 0;
    return TroopClassAllows(effectDefs[effect].troopClass, s.troopType) ? 1 : 0;
}

void RecomputeAllPersonAbilities() {
    // Slot 0 is skipped, and a slot whose birth year is 0 or below keeps its abilities but still
    // gets its current stamina set from its stamina.
    for (int i = 1; i < personLimit; ++i) {
        if (persons[i].birthYear > 0) RecomputePersonAbilities(i);
        persons[i].currentStamina = persons[i].stamina;
    }
}

void RecomputePersonAbilities(int person) {
    if (!IsValidPersonId(person)) return;
    Person& p = persons[person];
    // Zeroed first so the item pass can keep the largest bonus per ability; an ability no item
    // lifts gets a bonus of 0.
    for (int a = 0; a < kAbilityCount; ++a) *EffectiveValue(p, a) = 0;

    // Only the best bonus for each ability counts: two swords never add up.
    const PersonItems& items = personItems[person];
    for (int w = 0; w < kBonusItemWords; ++w) {
        int item = BonusItem(items, w);
        if (item <= 0 || !IsValidItemId(item)) continue;
        const ItemDef& def = itemDefs[item];
        // Only stats from statLeadership to statStamina lend a bonus, and the stat is turned into
        // an ability index by subtracting 1.
        if (def.stat < statLeadership || def.stat > statStamina) continue;
        int32_t* value = EffectiveValue(p, def.stat - 1);
        // As every value starts at 0, a negative bonus never counts.
        if (def.bonus > *value) *value = def.bonus;
    }

    int factor = InjuryFactor(p.injury);
    for (int a = 0; a < kAbilityCount; ++a) {
        int32_t* value = EffectiveValue(p, a);
        // Worked in 64 bits so the sum times the factor cannot overflow: bonus 10, base 70, badly
        // wounded gives (10 + 70) * 50 / 100 = 40, and fractions are dropped.
        int64_t scaled = (static_cast<int64_t>(*value) + BaseAbility(p, a)) * factor / 100;
        *value = static_cast<int32_t>(scaled);
    }
    // The clamp runs after the injury scaling, so it sees the final values.
    ClampPersonValues(person);
}

int IsPlayerPerson(int person) {
    // Compares with the header's raw id, without checking it against the table.
    return person > 0 && person == gameHeader.playerPerson ? 1 : 0;
}

int IsPlayablePerson(int person) {
    // Temporary persons are wiped after their encounter and the placeholder
    // stands in for the player: neither can be him.
    if (person < kFirstScenarioPerson || person > kLastGenericPerson) return 0;
    const Person& p = persons[person];
    // An unborn slot, a person not active, or a dead one is never playable.
    if (p.birthYear <= 0 || p.state != personActive || p.injury == injuryDead) return 0;
    // House 0 passes; any other house must be within HouseOrNone's range and have a head above 0.
    if (p.house != 0 && (HouseOrNone(p.house) == 0 || houses[p.house].head <= 0)) return 0;
    // His turn ends at his home castle, and a person standing in no castle
    // on the map leaves play at the month end.
    return IsCastleOnMap(p.location) && IsCastleOnMap(p.homeCastle) ? 1 : 0;
}

int IsPlayerOrPlayersRetainer(int person) {
    if (!IsValidPersonId(person)) return 0;
    int player = PlayerPerson();
    if (person == 0 && player == uiState.actingPerson) return 1;
    if (person == player) return 1;
    // Superior 0 means he serves nobody, not that he serves person 0.
    int superior = persons[person].superior;
    if (superior > 0 && superior == player) return 1;
    return 0;
}

int IsCastleUnderPlayer(int castle) {
    if (!IsValidCastleId(castle)) return 0;
    const Castle& c = castles[castle];
    // An unowned castle, or one whose house id fails the table check, is under nobody.
    if (c.house == 0 || !IsValidHouseId(c.house)) return 0;
    // Without a player nothing is his: a lord, corps commander or head of 0
    // means "none" and must not pass for him.
    int p = PlayerPerson();
    if (p == 0) return 0;
    const Person& player = persons[p];
    if (c.lord == p) return 1;
    // Standing in the castle counts only while the player serves a house.
    if (player.house > 0 && player.location == castle) return 1;
    if (c.corpsCommander == p) return 1;
    // The house head counts only for a castle with no corps commander, one the house rules
    // directly.
    if (c.corpsCommander == 0 && houses[c.house].head == p) return 1;
    return 0;
}

int IsUnitPlayerControlled(int unit) {
    if (!IsValidBattleUnitId(unit)) return 0;
    // Only officer slot 0's flag decides, and only the value 1 counts.
    return battleUnits[unit].slot[0].playerControlled == 1 ? 1 : 0;
}

int GetVassalTier(int person) {
    if (person == 0 || !IsValidPersonId(person)) return 0;
    const Person& p = persons[person];
    // Daimyo status or above returns 99 before the house is looked at.
    if (p.status >= statusDaimyo) return 99;
    if (p.house == 0) return 0;
    int s = PersonOrNone(p.superior);
    // s is the superior and t his superior; a missing link gives 0, and persons[0]'s record is
    // then read in its place.
    int t = PersonOrNone(persons[s].superior);
    // One lent to another lord still counts his rank through his own master.
    if (int m = DispatchingMasterOf(person); m > 0) s = m;
    // The lender of the superior as it now stands replaces the second step, so both steps follow
    // lenders.
    if (int m = DispatchingMasterOf(s); m > 0) t = m;
    // A person whose superior serves the daimyo gets 2; one whose superior is the daimyo gets 1.
    if (persons[s].status == statusDaimyo) return 1;
    if (persons[t].status == statusDaimyo) return 2;
    return 3;
}

int CountSubordinates(int person, int kind, int womenRule) {
    // The nameless officer commands nobody: superior 0 means serving no one.
    if (person <= 0 || !IsValidPersonId(person)) return 0;
    const Person& lord = persons[person];
    // Women are left out only when the rule asks for it and the header keeps the sexes apart.
    bool skipWomen = womenRule == 1 && gameHeader.noSexDistinction == 0;
    int count = 0;
    for (int i = 1; i < personLimit; ++i) {
        const Person& q = persons[i];
        // Only active, living persons of his own house are counted.
        if (q.state != personActive || q.house != lord.house || q.injury == injuryDead) continue;
        if (skipWomen && q.sex == sexFemale) continue;
        bool serves = false;
        // Kind 1 also needs the same location as the lord; any kind other than 0, 1 or 2 counts
        // nobody.
        switch (kind) {
            case 0: serves = q.superior == person; break;
            case 1: serves = q.superior == person && q.location == lord.location; break;
            case 2: serves = q.superior == person || q.dispatchingMaster == person; break;
            default: break;
        }
        if (serves) ++count;
    }
    return count;
}

int IsInLordChain(int person, int lord) {
    if (!IsValidPersonId(person)) return 0;
    int c = person;
    // At most five links are followed, so a longer chain, or a circle, returns 0.
    for (int step = 0; step < 5; ++step) {
        int s = PersonOrNone(persons[c].superior);
        if (s == 0) return 0;
        // On reaching the lord, the dispatching master of the man directly under him decides: 0
        // gives 1, above 0 gives 2, and a negative one walks on past the lord.
        if (s == lord) {
            int master = persons[c].dispatchingMaster;
            if (master == 0) return 1;
            if (master > 0) return 2;
        }
        c = s;
    }
    return 0;
}

int GetBattleMapCellAtPixel(int x, int y) {
    if (y < 0) return 0;
    // Pixel (70, 40) is column 2, row 1, so cell 2 + 1 * 23 = 25.
    return x / 32 + (y / 32) * 23;
}

int IsPersonVisibleToPlayer(int person) {
    int player = PlayerPerson();
    // With no player, everyone is visible.
    if (player == 0) return 1;
    if (!IsValidPersonId(person)) return 0;
    int house = persons[player].house;
    int castle = persons[person].location;
    if (!IsValidHouseId(house) || !IsValidCastleId(castle)) return 0;
    // Visibility depends on what the player's house knows of the castle where the person stands,
    // not of the person.
    return castleKnowledge[house][castle] > 0 ? 1 : 0;
}

int IsItemInCirculation(int item) {
    // Item 0 is an empty place, not an item anyone could own.
    if (item <= 0) return 0;
    // The data files' extra items are nobody's to trade, so they do not count.
    for (int i = 1; i < personLimit; ++i) {
        const Person& p = persons[i];
        if (p.state != personActive || p.injury == injuryDead) continue;
        // Only the five carried slots are searched.
        for (int32_t held : personItems[i].held) {
            if (held == item) return 1;
        }
    }
    // Only castles 1..kLastCastle that are on the map are searched, each shop over its
    // kShopItemSlots words.
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        for (int w = 0; w < kShopItemSlots; ++w) {
            if (castleShopItems[c][w] == item) return 1;
        }
    }
    return 0;
}

int GetPersonLord(int person) {
    if (!IsValidPersonId(person)) return 0;
    const Person& p = persons[person];
    // A lender comes before the superior; an id that fails the table check is passed over for the
    // next.
    if (p.dispatchingMaster > 0 && IsValidPersonId(p.dispatchingMaster)) return p.dispatchingMaster;
    if (p.superior > 0 && IsValidPersonId(p.superior)) return p.superior;
    return 0;
}

bool ChainOfLordsReaches(int person, int lord) {
    if (!IsValidPersonId(person) || lord <= 0) return false;
    int s = GetPersonLord(person);
    // The step cap of kPersonSlots stops a circle; s reaching 0 stops a chain that tops out.
    for (int step = 0; s > 0 && step < kPersonSlots; ++step) {
        if (s == lord) return true;
        s = GetPersonLord(s);
    }
    return false;
}

bool ChainOfSuperiorsReaches(int person, int superior, bool auxiliariesSentHome) {
    if (!IsValidPersonId(person) || superior <= 0) return false;
    // The lender is followed instead of the superior only for a man directly under the asked
    // superior whose lender IsMasterGone does not report as gone.
    auto next = [&](int x) {
        const Person& p = persons[x];
        if (auxiliariesSentHome && p.superior == superior && p.dispatchingMaster > 0 &&
            !IsMasterGone(PersonOrNobody(p.dispatchingMaster)))
            return PersonOrNone(p.dispatchingMaster);
        return PersonOrNone(p.superior);
    };
    int s = next(person);
    for (int step = 0; s > 0 && step < kPersonSlots; ++step) {
        if (s == superior) return true;
        s = next(s);
    }
    return false;
}

bool SettledChainOfLordsReaches(int person, int lord) {
    if (!IsValidPersonId(person) || lord <= 0) return false;
    // Unlike next above, the lender is followed at every link, whenever IsMasterGone does not
    // report him gone.
    auto settledLord = [](int x) {
        const int master = PersonOrNone(persons[x].dispatchingMaster);
        return master > 0 && !IsMasterGone(master) ? master : PersonOrNone(persons[x].superior);
    };
    int s = settledLord(person);
    for (int step = 0; s > 0 && step < kPersonSlots; ++step) {
        if (s == lord) return true;
        s = settledLord(s);
    }
    return false;
}

// An id that fails the table check gets the empty string, never null.
const char* PersonName(int person) { return IsValidPersonId(person) ? fullNames[person] : ""; }

const char* HouseName(int house) { return IsValidHouseId(house) ? houseNames[house] : ""; }

const char* CastleName(int castle) { return IsValidCastleId(castle) ? castleNames[castle] : ""; }

// Takes only 1..personLimit-1: id 0, negative ids and ids from personLimit up all give 0.
int PersonOrNobody(int id) { return id > 0 && id < personLimit ? id : 0; }


// Takes 1..kLastCastle without asking whether the castle is on the map.
int CastleOrNone(int id) { return id > 0 && id <= kLastCastle ? id : 0; }

int PowerOrNone(int id) {
    if (id <= 0 || id > kLastPower) return 0;
    const int kind = localPowers[id].kind;
    // A slot in range must also hold a kind from powerCourt to powerMonks, or the id is dropped.
    return kind >= powerCourt && kind <= powerMonks ? id : 0;
}

int ActingPersonOrNobody() { return PersonOrNobody(uiState.actingPerson); }

int ActingPersonInTable() { return PersonOrNone(uiState.actingPerson); }

Person& UncheckedActingPerson() { return persons[uiState.actingPerson]; }

int ActingHouseOrNone() { return HouseOrNone(uiState.actingHouse); }

int ActingPersonHouseInTable() { return HouseInTableOf(uiState.actingPerson); }

int ActingPersonRecordedHouse() {
    const int acting = uiState.actingPerson;
    return IsValidPersonId(acting) ? persons[acting].house : 0;
}

// PersonOrNobody turns an id outside play into 0, so persons[0].house is read then.
int ActingOrNobodyRecordedHouse() { return persons[ActingPersonOrNobody()].house; }

int PlayerHouseOrNone() {
    const int player = PersonOrNobody(gameHeader.playerPerson);
    return player > 0 ? HouseOrNone(persons[player].house) : 0;
}

int PlayerHouseInTable() { return HouseInTableOf(gameHeader.playerPerson); }

int PlayerRecordedHouse() {
    const int player = gameHeader.playerPerson;
    return player > 0 && IsValidPersonId(player) ? persons[player].house : 0;
}

int PlayerOrNobodyRecordedHouse() { return persons[PersonOrNobody(gameHeader.playerPerson)].house; }

bool AtSelectedCastle(int person) { return persons[person].location == uiState.selectedCastle; }

bool Serves(int person, int master) {
    // Either link matching is enough, so with master 0 a person with no superior or no lender
    // matches.
    return persons[person].superior == master || persons[person].dispatchingMaster == master;
}

bool IsHouseCastle(int castle, int house) {
    // House 0 never matches, so an unowned castle belongs to no house here.
    return house > 0 && IsCastleOnMap(castle) && castles[castle].house == house;
}
