// What a loader owes the rules after it took a damaged file: every id it left
// in a record names a slot of its table, every code is one of its kind. The
// corruption sweep and the fuzz targets ask the same questions.
#pragma once

#include <string>

#include "world/battle_unit.h"

namespace testing_support {

// The first id found outside its table and how many there were.
struct IdCheck {
    int bad = 0;
    std::string first;
    void Expect(bool valid, const char* what, int record, int value);
};

void CheckPersonIds(IdCheck& check);
void CheckCastleAndHouseIds(IdCheck& check);
void CheckHeaderIds(IdCheck& check);
void CheckMasterIds(IdCheck& check);
// The battle map's cells: tiles, terrain, castle and move cost.
void CheckBattleMapIds(IdCheck& check);
// The rows of a loaded form that take part: inside the army, an officer in
// the person table, a troop type, ship and cannon the launch knows, a
// formation for each group's first row.
void CheckFormRows(IdCheck& check, const FormationBlock& form);
// Persons, castles, houses, powers, the header and the master tables.
IdCheck CheckEveryId();

// The lord at the head of the army and those of his castle under him who
// can march beside him and at the head of the other groups, as the sortie
// screen would store them: the form a preset file holds.
FormationBlock MarchingForm(int lord);

}  // namespace testing_support
