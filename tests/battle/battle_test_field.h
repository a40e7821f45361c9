// An open battlefield for the unit-command and movement tests: every cell
// level ground (two points to enter), no castle and no bases unless a test
// lays them, the battle unseen, units placed in a line.
#pragma once

#include <cstring>

#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace testing_support {

inline int CellAt(int column, int row) { return column + kMapColumns * row; }

class BattleFieldTest : public ::testing::Test {
protected:
    // Items that give their holder one effect, for the tests of effects.
    static const int kEffectItemA = 160;
    static const int kEffectItemB = 161;

    void SetUp() override {
        std::memcpy(savedItems_, itemDefs, sizeof itemDefs);
        std::memset(battleUnits, 0, sizeof battleUnits);
        warState = WarState{};
        warState.background = 1;
        warState.fieldBattle = 1;
        MakeOpenFieldMap(0);
        house_ = world_.AddHouse("鷲尾");
        castle_ = world_.AddCastle(house_);
        uiState.mainState = GameState::unitAction;
    }
    void TearDown() override { std::memcpy(itemDefs, savedItems_, sizeof itemDefs); }

    // A unit whose leader is a fresh officer of 300 foot, standing on the cell.
    int Place(int unit, int side, int cell, int troopType = troopFoot) {
        OfficerSlot& s = battleUnits[unit].slot[0];
        s.officer = world_.AddPerson(house_, castle_, statusRetainer);
        s.side = side;
        s.soldiers = 300;
        s.troopType = troopType;
        s.status = slotOnField;
        s.morale = 100;
        s.moraleCap = 150;
        s.stamina = 100;
        s.cell = cell;
        s.house = house_;
        s.originCastle = castle_;
        battleMap[cell].occupant = unit;
        return unit;
    }
    // A further officer in the unit's slot.
    void AddOfficer(int unit, int slot, int troopType) {
        OfficerSlot& s = battleUnits[unit].slot[slot];
        s = battleUnits[unit].slot[0];
        s.officer = world_.AddPerson(house_, castle_, statusRetainer);
        s.troopType = troopType;
    }
    // The person gets the effect through an item he holds.
    void GiveEffect(int person, int item, int effect) {
        itemDefs[item] = ItemDef{};
        itemDefs[item].effect = effect;
        personItems[person].held[0] = item;
    }
    void SetCell(int cell, int terrain) {
        battleMap[cell].terrain = terrain;
        battleMap[cell].moveCost = kTerrainValues[terrain].moveCost;
        battleMap[cell].defencePercent = kTerrainValues[terrain].defencePercent;
    }

    TestWorld world_;
    int house_ = 0, castle_ = 0;
    ItemDef savedItems_[kItemSlots];
};

}  // namespace testing_support
