/*
 * Sweeps the loaded world tables for any id that names no slot of its table and any code outside
 * its set. Each check function walks one group of tables and passes every test to a single
 * IdCheck, which counts failures and keeps the text of the first. A caller can therefore run any
 * mix of checks on one IdCheck and read bad and first at the end. CheckEveryId runs the person,
 * castle and house, header and master checks; the battle map and formation blocks are checked by
 * separate calls. MarchingForm builds such a block from the persons table for the form check to
 * read.
 */
#include "tests/world/loaded_ids.h"

#include <iterator>

#include "world/battle_map.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace testing_support {

// A passing test does nothing. Because of the post-increment, only the failure that moves bad from
// 0 to 1 writes first, as "what of record is value"; later failures only add to the count.
void IdCheck::Expect(bool valid, const char* what, int record, int value) {
    if (valid) return;
    if (bad++ == 0) first = std::string(what) + " of " + std::to_string(record) + " is " + std::to_string(value);
}

// Every slot of the person table is checked, used or not, so an empty slot must also hold values
// the validators accept. The eight person links share one loop and the label "Person link", so a
// failure message does not say which link it was. Skills, tactics, secret arts and both item lists
// are checked word by word.
void CheckPersonIds(IdCheck& check) {
    for (int id = 0; id < kPersonSlots; ++id) {
        const Person& p = persons[id];
        check.Expect(IsValidHouseId(p.house), "Person.house", id, p.house);
        check.Expect(IsValidCastleId(p.location), "Person.location", id, p.location);
        check.Expect(IsValidCastleId(p.homeCastle), "Person.homeCastle", id, p.homeCastle);
        check.Expect(IsValidCastleId(p.birthplace), "Person.birthplace", id, p.birthplace);
        const int32_t linked[] = {p.superior, p.dispatchingMaster, p.father, p.mother, p.spouse,
                                  p.adoptiveParent, p.introductionTo, p.grudgeTarget};
        for (int32_t other : linked) check.Expect(IsValidPersonId(other), "Person link", id, other);
        check.Expect(IsValidFormationId(p.formation), "Person.formation", id, p.formation);
        // grade must stay below kClassLimitCount, while duty may equal kMagistrateDutyCount: one
        // upper bound is exclusive, the other inclusive.
        check.Expect(p.grade >= 0 && p.grade < kClassLimitCount, "Person.grade", id, p.grade);
        check.Expect(p.status >= statusMasterless && p.status <= statusDaimyo, "Person.status", id, p.status);
        check.Expect(p.duty >= 0 && p.duty <= kMagistrateDutyCount, "Person.duty", id, p.duty);
        for (int32_t skill : personSkills[id].skill) check.Expect(IsValidSkillId(skill), "skill", id, skill);
        for (int32_t skill : personSkills[id].tactic) check.Expect(IsValidSkillId(skill), "tactic", id, skill);
        for (int32_t skill : personSkills[id].secretArt) check.Expect(IsValidSkillId(skill), "secret art", id, skill);
        for (int32_t item : personItems[id].held) check.Expect(IsValidItemId(item), "held item", id, item);
        for (int32_t item : personItems[id].extraHeld) check.Expect(IsValidItemId(item), "extra item", id, item);
        check.Expect(IsValidItemId(personItems[id].dropItem), "drop item", id, personItems[id].dropItem);
    }
}

// The castle loop also checks each castle's shop words and every request on its board. The house
// loop checks the local power of the same index, since localPowers is read with h.
void CheckCastleAndHouseIds(IdCheck& check) {
    for (int c = 0; c < kCastleSlots; ++c) {
        const Castle& k = castles[c];
        check.Expect(IsValidHouseId(k.house), "Castle.house", c, k.house);
        check.Expect(IsValidPersonId(k.lord), "Castle.lord", c, k.lord);
        check.Expect(IsValidPersonId(k.corpsCommander), "Castle.corpsCommander", c, k.corpsCommander);
        for (int w = 0; w < kShopItemSlots; ++w) {
            check.Expect(IsValidItemId(castleShopItems[c][w]), "shop item", c, castleShopItems[c][w]);
        }
        for (const CastleRequest& r : castleRequests[c]) {
            check.Expect(r.kind >= requestEmpty && r.kind <= requestDelivery, "CastleRequest.kind", c, r.kind);
            check.Expect(IsValidCastleId(r.originCastle), "CastleRequest.originCastle", c, r.originCastle);
        }
    }
    for (int h = 0; h < kHouseSlots; ++h) {
        const House& house = houses[h];
        check.Expect(IsValidPersonId(house.head), "House.head", h, house.head);
        check.Expect(IsValidHouseId(house.targetHouse), "House.targetHouse", h, house.targetHouse);
        check.Expect(IsValidPersonId(house.tradeShipCaptain), "House.tradeShipCaptain", h, house.tradeShipCaptain);
        check.Expect(IsValidPowerId(house.sponsorPower), "House.sponsorPower", h, house.sponsorPower);
        check.Expect(house.courtRank >= 0 && house.courtRank < kCourtTitleSlots, "House.courtRank", h, house.courtRank);
        const LocalPower& power = localPowers[h];
        check.Expect(IsValidCastleId(power.location), "LocalPower.location", h, power.location);
        check.Expect(IsValidCastleId(power.orderTarget), "LocalPower.orderTarget", h, power.orderTarget);
        check.Expect(IsValidPersonId(power.tradeShipCaptain), "LocalPower.tradeShipCaptain", h, power.tradeShipCaptain);
        check.Expect(IsValidPersonId(power.orderClient), "LocalPower.orderClient", h, power.orderClient);
    }
}

// The header is a single record, so every failure is reported against record 0. The month must run
// 1 to 12 and turnsElapsed 0 to 99999.
void CheckHeaderIds(IdCheck& check) {
    const GameHeader& g = gameHeader;
    const int32_t people[] = {g.playerPerson, g.staffOfficer, g.attendant1, g.attendant2};
    for (int32_t id : people) check.Expect(IsValidPersonId(id), "GameHeader person", 0, id);
    check.Expect(IsValidCastleId(g.deliveryCastle), "GameHeader.deliveryCastle", 0, g.deliveryCastle);
    check.Expect(g.phase >= phaseStrategy && g.phase <= phasePersonal, "GameHeader.phase", 0, g.phase);
    check.Expect(g.month >= 1 && g.month <= 12, "GameHeader.month", 0, g.month);
    check.Expect(g.turnsElapsed >= 0 && g.turnsElapsed <= 99999, "GameHeader.turnsElapsed", 0, g.turnsElapsed);
}

// Only the effect, skill and formation ids that items and skills point at are checked here; their
// other words are not looked at.
void CheckMasterIds(IdCheck& check) {
    for (int i = 0; i < kItemSlots; ++i) {
        const ItemDef& d = itemDefs[i];
        check.Expect(IsValidEffectId(d.effect), "ItemDef.effect", i, d.effect);
        check.Expect(IsValidSkillId(d.tactic), "ItemDef.tactic", i, d.tactic);
        check.Expect(IsValidSkillId(d.secretArt), "ItemDef.secretArt", i, d.secretArt);
        check.Expect(IsValidFormationId(d.formation), "ItemDef.formation", i, d.formation);
    }
    for (int s = 0; s < kSkillSlots; ++s) {
        const SkillDef& d = skillDefs[s];
        const int32_t effects[] = {d.effect1, d.effect2, d.effect3, d.effect4, d.effect5};
        for (int32_t e : effects) check.Expect(IsValidEffectId(e), "SkillDef effect", s, e);
    }
}

// Every record of the battle map must name valid tiles, terrain and castle, with a move cost of 0
// to 99.
void CheckBattleMapIds(IdCheck& check) {
    for (int i = 0; i < kBattleMapRecords; ++i) {
        const BattleMapCell& cell = battleMap[i];
        for (int32_t tile : cell.tiles) check.Expect(IsValidTileRectId(tile), "BattleMapCell tile", i, tile);
        check.Expect(IsValidTerrainId(cell.terrain), "BattleMapCell.terrain", i, cell.terrain);
        check.Expect(IsValidCastleId(cell.castle), "BattleMapCell.castle", i, cell.castle);
        check.Expect(cell.moveCost >= 0 && cell.moveCost <= 99, "BattleMapCell.moveCost", i, cell.moveCost);
    }
}

// Only rows whose inUse is exactly 1 are checked, and at flattens the group and row index for the
// message. A row in use outside kArmyGroups by kArmyRows fails. An officer of 0 passes, and only
// the first row of each group must name a valid formation.
void CheckFormRows(IdCheck& check, const FormationBlock& form) {
    for (int g = 0; g < kFormationGroups; ++g) {
        for (int r = 0; r < kFormationGroupRows; ++r) {
            const FormationRow& row = form.rows[g][r];
            const int at = g * kFormationGroupRows + r;
            if (row.inUse != 1) continue;
            check.Expect(g < kArmyGroups && r < kArmyRows, "row outside the army", at, row.inUse);
            check.Expect(row.officer == 0 || IsValidPersonId(row.officer), "FormationRow.officer", at, row.officer);
            check.Expect(row.troopType >= troopFoot && row.troopType <= troopMountedGuns, "FormationRow.troopType",
                         at, row.troopType);
            check.Expect(row.shipKind >= shipNone && row.shipKind <= shipIronclad, "FormationRow.shipKind", at,
                         row.shipKind);
            check.Expect(row.cannon == 0 || row.cannon == 1, "FormationRow.cannon", at, row.cannon);
            check.Expect(row.soldiers >= 0, "FormationRow.soldiers", at, row.soldiers);
            if (r == 0) check.Expect(IsValidFormationId(row.formation), "FormationRow.formation", at, row.formation);
        }
    }
}

// slots lists the seats in order: rows 0 to 4 of group 0, then row 0 of groups 1 to 4, nine in
// all. The lord takes the first seat whatever his troops. Persons from 1 up to personLimit fill
// the rest in id order if they are active, have the lord as superior, stand at his location and
// hold troops. Each seat gets the person's troops as soldiers, foot troops, no ship and formation
// 1. Unused rows stay zero from the value-initialised block.
FormationBlock MarchingForm(int lord) {
    const int slots[][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    FormationBlock form{};
    size_t placed = 0;
    auto place = [&](int p) {
        FormationRow& row = form.rows[slots[placed][0]][slots[placed][1]];
        row.officer = p;
        row.soldiers = persons[p].troops;
        row.troopType = troopFoot;
        row.inUse = 1;
        row.shipKind = shipNone;
        row.formation = 1;
        ++placed;
    };
    place(lord);
    // placed is tested before each call to place, so a tenth qualifying person never writes past
    // the end of slots.
    for (int p = 1; p < personLimit && placed < std::size(slots); ++p) {
        const Person& q = persons[p];
        if (q.state == personActive && q.superior == lord && q.location == persons[lord].location && q.troops > 0)
            place(p);
    }
    return form;
}

// A fresh IdCheck per call; bad stays 0 only when every person, castle, house, power, header and
// master id and code passes.
IdCheck CheckEveryId() {
    IdCheck check;
    CheckPersonIds(check);
    CheckCastleAndHouseIds(check);
    CheckHeaderIds(check);
    CheckMasterIds(check);
    return check;
}

}  // namespace testing_support
