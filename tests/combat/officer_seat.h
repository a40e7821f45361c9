// An officer's slot in a battle unit, and a figure of his troops, for the
// engagement tests.
#pragma once

#include "combat/effect_kinds.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/scene_object.h"

namespace testing_support {

// The slot on the field for the officer of the house on the side: soldiers
// foot, morale 100 of 150, training and stamina 100, formation 1; the
// leader's slot (0) puts the unit on the cell.
inline OfficerSlot& SeatOfficer(int unit, int slot, int officer, int side, int house, int cell, int soldiers) {
    OfficerSlot& s = battleUnits[unit].slot[slot];
    s.officer = officer;
    s.side = side;
    s.house = house;
    s.soldiers = soldiers;
    s.morale = 100;
    s.moraleCap = 150;
    s.training = 100;
    s.stamina = 100;
    s.status = slotOnField;
    s.formation = 1;
    if (slot == 0) {
        s.cell = cell;
        battleMap[cell].occupant = unit;
    }
    return s;
}

// A standing figure of combatant k at the pool index, at (x, y); own 1 for
// the officer's own figure.
inline SceneObject& PutFigure(int index, int k, int x, int y, int own = 0) {
    SceneObject& f = sceneObjects[index];
    f.kind = effectSoldierFigure;
    f.layer = layerGround;
    f.owner = k;
    f.x = f.homeX = x;
    f.y = f.homeY = f.groundY = y;
    f.primarySheet = own;
    f.persistent = 1;
    f.alpha = 255;
    f.scalePercent = 100;
    return f;
}

}  // namespace testing_support
