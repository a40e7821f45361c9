// Upkeep of the world records. Commands write freely and then call the upkeep
// of what they touched: a clamp pulls every bounded field back into range, a
// mirror keeps a pair relation the same seen from both sides, a recount
// rebuilds the derived counters, and RecomputePosts derives every active
// person's status, home castle and superior from the posts held. None of
// these fails or reports anything.
//
// Ids come from scenario files and saves. Wherever these routines index a
// table with an id taken from a record, an id that names no slot of its
// table is first brought to 0, "none", where it lies; the clamps do it for
// every id field of their record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "world/castle.h"
#include "world/person.h"

// record_upkeep.cpp
// Clamps the person's bounded fields and clears his ids that name no slot
// (nothing for an id outside the table, as for every routine here).
void ClampPersonValues(int person);
// Clamps the castle's bounded fields, clears its ids that name no slot and
// recomputes its room for development.
void ClampCastleValues(int castle);
// Cuts the garrison to the cap of the castle's scale; returns the room left under it.
int GetCastleSoldierRoom(int castle);
// House fame to 0..10000.
void ClampHouseFame(int house);
// Friendship of the house with the local power to 0..200, its contribution to 0..1000.
void ClampPowerRelation(int house, int power);
// Copies a's acquaintance with b and a's affinity towards b onto b's side; a is the side just changed.
void SyncPersonRelation(int a, int b);
// Copies house a's relation towards b onto b's towards a; a is the side just changed.
void SyncHouseRelation(int a, int b);
// Recounts every house's castles (its vassals' included) and troops, clears
// its member count and mirrors the relations of every house in being.
void RecomputeHouseTotals();
// Adds every person to his house's member count; true counts right after RecomputeHouseTotals.
void CountPersonsPerHouse();
// Recounts the persons standing in every castle and its total troops.
void RecountCastlePersonnel();
// Clears castle lords who neither stand in nor live in their castle.
void ValidateCastleLords();
// The player's house's knowledge of the castle (0 unknown), learning it first
// when the acting person stands there or the house owns it; 0 for a castle
// id outside the table.
int GetPlayerKnowledgeOfCastle(int castle);
// Takes the person out of play; he keeps his location and home castle.
void DeactivatePerson(int person);
// Derives status, home castle and superior of every active person from the
// posts, then drops a staff officer or attendant who no longer serves the player.
void RecomputePosts();
// Whether the master (an id of the person table, 0 nobody) died or serves no
// house any more: he has nobody to call back, and the retainer he lent out
// stays where he serves.
bool IsMasterGone(int master);
// Whether the master who lent the person out still stands over him: not
// gone, and, when the person holds a post (castle lord and above), of his
// house, since a post is held in the house and its holder lets a lender in
// another house go rather than leave his castle behind him.
bool LenderStillHolds(int person, int master);
// A lender who died or serves no house any more (IsMasterGone) is dropped:
// the person is then an ordinary man of his superior.
void DropGoneLender(int person);
// The superior a castle lord or a corps commander takes from his post as the
// posts settle it: a castle lord his home castle's corps commander while that
// commander lives and serves the lord's house, else the head of his house; a
// corps commander the head of his house.
int SuperiorByPost(int person);
// Step of RecomputePosts: the person's status and superior.
void FixPersonStatus(int person);
// Step of RecomputePosts: the person's home castle, castle lordship and dispatching master.
void FixHomeCastle(int person);
// Nearest other existing castle of the castle's house in the commander's corps
// (commander 0: ruled directly by the head), ties to the lower id; 0 when none.
int FindNearestCorpsCastle(int castle, int commander);

// What a file held, brought into range before anything uses it. The loaders
// call these right after reading: an id that names no slot of its table
// becomes 0 ("none"), a code outside its enumeration becomes 0 (its plain
// value), and every other bounded word is pulled to its nearest bound. Words
// nothing reads (the reserved ones, the sprite sets) are left as they are.
// Every table a scenario or a saved game fills, the header included, but
// the tables of alreadyClamped: brought into range as they were read, or
// read from no file (they keep what the game held, which is in range).
// Then the treaties between houses are made to agree as the rules keep them:
// both words of a pair, one liege at most for a house, and no house the
// vassal of its own vassal.
void ClampLoadedWorld(int alreadyClamped = 0);
// The tables whose words ClampLoadedWorld holds each to its range by itself.
enum WordTable {
    tableAffinity = 1 << 0,
    tableAcquaintance = 1 << 1,
    tableSkillProgress = 1 << 2,
    tableHouseRelations = 1 << 3,
    tablePowerRelations = 1 << 4,
};
// The word tables no scenario's files hold.
const int kTablesNoScenarioHolds = tableAcquaintance | tableSkillProgress;
// Reads size bytes of f into table, as fread. With clamped given, a table of
// WordTable is read a part at a time and each part brought into range as
// ClampLoadedWorld would, while it is still in the cache (the tables are
// tens of megabytes: clamped after the whole reading they came back from
// memory); once the whole table is read, *clamped gets its bit.
size_t ReadTableInParts(std::FILE* f, void* table, size_t size, int* clamped);
// The game header's date, phase, turn bookkeeping, persons and rules.
void ClampGameHeader();
// The person lives and stands at the castle from now on; he keeps his
// magistrate duty.
void MoveResidence(int person, int castle);
// A child coming into play as a man serves nobody, is lent by nobody and
// holds no magistrate duty, whatever his record kept from his childhood.
void ClearChildhoodService(int person);

// Where a change of house starts from: every person's house and magistrate
// duty, and every castle's house. A routine that moves persons, and maybe
// castles with them, from one house to another notes it before the change
// and settles the duties after it.
struct HousesBeforeChange {
    int32_t personHouse[kPersonSlots];
    int32_t duty[kPersonSlots];
    int32_t castleHouse[kCastleSlots];
};
void NoteHousesBeforeChange(HousesBeforeChange& before);
// Once the whole change is done, for every person whose house it changed:
// he keeps the duty he held before when the castle he stands in was his old
// house's and has gone over to his new one in this change, for the lord who
// named him still rules it there; in any other case (no house now, or a
// castle that stayed where it was) he holds none.
void SettleDutiesAcrossChange(const HousesBeforeChange& before);
