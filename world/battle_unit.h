// The armies at war and the running campaign: the battle units with their
// officer slots, and the one war state. Both live for the whole run, are
// emptied when a scenario is loaded or built and after every war, and are
// never saved, since a game is only saved outside a war.
#pragma once

#include <cstdint>

#include "world/battle_map.h"

// Units 1 to 149; 0 is no unit. A unit is free while its slot 0 is empty.
const int kBattleUnitSlots = 150;
const int kLastBattleUnit = 149;
// Slots 0 to 4 hold the leader and up to four further officers; the record
// carries three more slots that no army ever fills.
const int kUnitOfficers = 5;
const int kOfficerSlotsPerUnit = 8;

// The status of a slot; slot 0's status is the unit's.
enum SlotStatus : int32_t {
    slotEmpty = 0,      // slot not used, or unit free
    slotOnField = 1,    // standing on a map cell
    slotInBase = 2,     // inside its side's base or castle cell, off the map
    slotMarching = 3,   // not arrived yet: arrives when daysToArrive reaches 0
    slotSplitOff = 4,   // held for a moment while a member leaves his unit to defect
    slotGone = -1,      // captured or killed
    slotRouted = -2,    // fled, routed or withdrew; may return under the resortie rule
};

// In an engagement the same numbers name the acting unit's side (A) and its
// target's (B), whichever of them attacked the castle.
enum BattleSide : int32_t {
    sideAttacker = 0,
    sideDefender = 1,
    sideA = 0,
    sideB = 1,
};

// How a unit's icon looks on the map.
enum Facing : int32_t { facingUp = 0, facingDown = 1, facingLeft = 2, facingRight = 3 };

enum ShipKind : int32_t {
    shipNone = 0,
    shipWarShip = 1,   // "軍船"
    shipIronclad = 2,  // "鉄甲船"
};

// Cavalry and mounted guns need a horse per soldier, guns and mounted guns a
// gun per soldier.
enum TroopType : int32_t {
    troopFoot = 0,         // "足軽"
    troopArchers = 1,      // "弓兵"
    troopCavalry = 2,      // "騎馬"
    troopGuns = 3,         // "鉄砲"
    troopNaval = 4,        // "水軍"; also every troop type for the length of a naval engagement
    troopMountedGuns = 5,  // "騎鉄"
};

enum WarKind : int32_t {
    warHouseWar = 0,
    warUprising = 1,
    warCastleTaking = 2,       // a masterless person's followers take a castle
    warLocalPowerAttack = 3,
};

enum BattleResult : int32_t {
    resultRunning = 0,
    resultAttackerWon = 1,      // the castle falls
    resultDefenderWon = 2,      // the attack fails
    resultFieldBattleWon = 3,   // the siege on the castle's own map follows
};

// The kind of army being formed or launched.
enum SortieType : int32_t {
    sortieAttack = 0,                    // a house's castle attacks another castle
    sortieDefence = 1,                   // the attacked castle's army
    sortieReinforcement = 2,             // sent to help another castle's battle
    sortieIrregularAttack = 3,           // an uprising's or a local power's army attacking
    sortieDefenceAgainstIrregulars = 4,  // the defence in an uprising, castle taking or power attack
    sortieCastleTaking = 5,              // a masterless person's own followers
};

// Returns a routed unit may make, by GameHeader.resortieRule ("再出撃数").
const int32_t kResortieLimits[4] = {2, 4, 1, 0};

// One officer of a unit with his own soldiers. The words marked "unit" count
// only in slot 0; the other slots' copies are ignored.
struct OfficerSlot {
    int32_t officer;           // person id; 0 = the nameless officer "何某" with the sortie castle's soldiers
    int32_t soldiers;          // "兵" fighting soldiers, >= 0, within the officer's class limit (1000 for 何某)
    int32_t troopType;         // TroopType
    int32_t wounded;           // "負傷" soldiers, >= 0: eat provisions, do not fight, go home after the war
    int32_t confusionDays;     // "乱" days left confused, 0 = clear; a confused unit cannot act
    int32_t attackModDays;     // "攻" days of raised (> 0) or lowered (< 0) attack, one step to 0 a day
    int32_t defenceModDays;    // "防" days of raised or lowered defence
    int32_t moveModDays;       // "移" days of raised or lowered movement
    int32_t morale;            // "士気" 0..moraleCap; 100 at launch, 0 routs the officer
    int32_t fatigue;           // "疲労" 0..150; the daily upkeep caps it at 100
    int32_t strategyPoints;    // "軍略" 0..300: pays for map tactics
    int32_t side;              // BattleSide, in every slot
    int32_t backRow;           // 0 front "前", 1 back "後" in the unit's formation
    int32_t cell;              // unit: battle-map cell of the unit
    int32_t status;            // SlotStatus
    int32_t daysToArrive;      // unit: days until a marching unit arrives; 99 = withdrew for good
    int32_t originCastle;      // castle id the unit marched from, in every slot; survivors go home there
    int32_t initiative;        // unit: this day's place in the acting order
    int32_t actedToday;        // unit: 1 once the unit has had its turn today
    int32_t facing;            // unit: Facing of the unit's icon
    int32_t stamina;           // "体力" 0..the person's stamina; below 1 he can fight no more
    int32_t movedToday;        // unit: 1 once the day's move is spent
    int32_t tacticUsedToday;   // unit: 1 once the day's action is spent
    int32_t house;             // house id fought for, in every slot; 350 uprisings, 351..398 local powers
    int32_t shipKind;          // ShipKind brought along
    int32_t cannon;            // > 0: brought a cannon "大砲"
    int32_t training;          // "錬度" of the soldiers: the officer's, or the sortie castle's for 何某
    int32_t playerControlled;  // unit: 1 = commanded by the player
    int32_t totalSoldiers;     // unit: soldiers of the counted slots; scales the unit icon
    int32_t provokedDays;      // "誘" days left provoked; above 0 a player unit acts on its own
    int32_t provokedBy;        // battle unit id of the provoker
    int32_t formation;         // unit: "陣形" formation id, in every slot; 0 is deployed as 1
    int32_t moraleCap;         // ceiling of morale, at most 150; 150 at launch
    int32_t delegated;         // unit: 1 = handed to the computer "委任"
    int32_t defected;          // 1 once he changed sides in this battle: never tested for betrayal again
    int32_t launchTroopType;   // TroopType at launch, restored after every engagement
    int32_t staff1;            // "参謀" person id or 0: his skills count for the slot
    int32_t staff2;            // second staff officer, person id or 0
    int32_t routCount;         // unit: times the leader was routed in this battle
    int32_t reserved39[3];
};
static_assert(sizeof(OfficerSlot) == 168, "OfficerSlot is 42 ints");

struct BattleUnit {
    OfficerSlot slot[kOfficerSlotsPerUnit];  // 0 the leader, 1..4 further officers, 5..7 never used
};
static_assert(sizeof(BattleUnit) == 1344, "BattleUnit is eight officer slots");

// The one campaign: one castle under attack, possibly a field battle first.
struct WarState {
    int32_t battleCastle;              // castle id under attack; above 0 while a battle is on
    int32_t battleDay;                 // counted with "日目"; starts at march distance / 30 (0..49); at 59 the attackers withdraw
    int32_t warKind;                   // WarKind
    int32_t attackerCommanderUnit;     // battle unit id of the attackers' first group
    int32_t defenderCommanderUnit;     // battle unit id of the defenders' first group
    int32_t defenderBaseCell;          // battle-map cell; the castle cell in a siege
    int32_t result;                    // BattleResult
    int32_t background;                // 1 = the battle runs unseen: nothing drawn or announced
    int32_t retreatCastle;             // castle id the defenders retreat to, 0 none
    int32_t attackerProvisions;        // "兵糧" of the attackers, eaten daily
    int32_t defenderProvisions;        // "兵糧" of the defenders
    int32_t attackerSoldiers;          // soldiers of the attacking side at the last count
    int32_t defenderSoldiers;          // soldiers of the defending side
    int32_t weather;                   // Weather of the day
    int32_t attackerBaseCell;          // battle-map cell, 0 until the attackers' commander is deployed
    int32_t fieldBattle;               // 1 on the road's map between two castles, 0 on the castle's own map
    int32_t attackerUnitCount;         // units of the attacking side at the last count
    int32_t defenderUnitCount;         // units of the defending side
    int32_t attackerHouse;             // house id; 350 for uprisings and castle takings
    int32_t defenderHouse;             // owner house id of the battle castle at launch
    int32_t attackerLord;              // person id the attackers fight for; betrayal measures loyalty to him
    int32_t defenderLord;              // person id leading the defence
    int32_t savedMusic;                // music track before the battle, restored at its end
    int32_t savedMusicMode;            // music frequency before the battle, Hz
    int32_t castleLordJoinedAttacker;  // 1 = the captured castle's lord already serves the attacking house
    int32_t daysElapsed;               // days since the battle began; betrayal from day 3
    int32_t reserved26[16];
};
static_assert(sizeof(WarState) == 168, "WarState is 42 ints");

// The army form: what the sortie screen, the computer's composition, an
// uprising and a local power's army fill and the launch turns into units. It
// is also the image of a formation preset, so its layout is a file's.
// Groups 0 to 4 are the units "第一部隊" to "第五部隊"; within a group the rows
// 0 to 4 in use fill the unit's slots in row order, so the first row in use
// gives the leader. Groups and rows from 5 on are never launched.
const int kFormationGroups = 8;
const int kFormationGroupRows = 8;
const int kArmyGroups = 5;
const int kArmyRows = 5;
// Soldiers the nameless officer may take from the castle in one row.
const int32_t kNamelessRowSoldiers = 600;

struct FormationRow {
    int32_t officer;    // person id; 0 the nameless officer leading castle soldiers
    int32_t soldiers;   // his own troops he takes, or castle soldiers for the nameless officer
    int32_t troopType;  // TroopType
    int32_t inUse;      // 1 the row takes part; any other value is skipped
    int32_t shipKind;   // ShipKind taken from the castle
    int32_t cannon;     // 1 takes a cannon from the castle
    int32_t unit;       // battle unit the row became at the launch
    int32_t backRow;    // 0 front, 1 back: the group's formation at this row
    int32_t formation;  // row 0 only: the group's formation id; 0 becomes 1
    int32_t reserved9;  // cleared with the row, never read
    int32_t spare[2];
};
static_assert(sizeof(FormationRow) == 48, "FormationRow is twelve ints");

struct FormationBlock {
    FormationRow rows[kFormationGroups][kFormationGroupRows];  // [group][row]
};
static_assert(sizeof(FormationBlock) == 3072, "FormationBlock is a preset's save1.dat");

// What goes with a form: the sortie castle's stocks once the form is taken
// from them (negative when the form asks for more than there is), the gold
// the sortie costs, its soldiers, and the provisions and target the screen or
// the computer sets.
struct SortieTotals {
    int32_t castleSoldiersLeft;
    int32_t horsesLeft;
    int32_t gunsLeft;
    int32_t warshipsLeft;
    int32_t ironShipsLeft;
    int32_t cannonsLeft;
    int32_t cost;           // gold
    int32_t totalSoldiers;  // soldiers of every row launched
    int32_t provisions;     // "兵糧" the army takes along
    int32_t targetCastle;   // "目標" castle id attacked, 0 none chosen
};
static_assert(sizeof(SortieTotals) == 40, "SortieTotals is ten ints");

extern BattleUnit battleUnits[kBattleUnitSlots];
extern WarState warState;

inline bool IsValidBattleUnitId(int id) { return id >= 0 && id < kBattleUnitSlots; }
// The units that take the field, 1..149: 0 is no unit and the record's spare
// slots never march.
inline bool IsFieldUnit(int unit) { return unit > 0 && unit <= kLastBattleUnit; }
// Slots of a unit that an id from a record may index.
inline bool IsValidOfficerSlot(int slot) { return slot >= 0 && slot < kOfficerSlotsPerUnit; }

// 1 when the form's row takes part.
inline bool IsFormationRowInUse(const FormationRow& row) { return row.inUse == 1; }

// battle_unit.cpp
// 1 when a row 0..4 of the form's group takes part.
int IsFormationGroupInUse(const FormationBlock& form, int group);
// 1 when the person (above 0) is the officer of a row 0..4 in use of the group.
int IsFormationGroupOfficer(const FormationBlock& form, int group, int person);
// 1 while the unit (1..149) is taken: its slot 0 is not empty.
int IsBattleUnitInUse(int unit);
// The units 1..149 not in use.
int CountFreeBattleUnits();
// The unit in use in whose slots 0..4 the person (above 0) leads soldiers,
// the lowest first, with the slot in *slot; 0 when he leads none.
int FindOfficerUnit(int person, int* slot);
// 1 when the person (above 0) is an officer or a staff officer of a slot
// 0..4 of a unit in use: he already marches.
int IsPersonInAnyUnit(int person);
// Returns a routed unit may make under the "再出撃数" rule; a rule value
// outside its four codes counts as the first.
int GetResortieLimit();
// 1 when the unit's routed leader may come back: its rout count is within the limit.
int CanRoutedUnitReturn(int unit);
// The map cell the unit's leader (slot 0) stands on, 0 for a cell off the
// map. The unit id is the caller's to check.
inline int UnitCell(int unit) { return ClampCellIndex(battleUnits[unit].slot[0].cell); }
// The field unit standing on the cell (a cell off the map reads cell 0), 0
// when the cell holds none.
inline int OccupantOf(int cell) {
    const int occupant = battleMap[ClampCellIndex(cell)].occupant;
    return IsFieldUnit(occupant) ? occupant : 0;
}
// Every slot of the unit held to its ranges: soldiers and wounded 0 to what
// the officer's grade allows (1000 for the nameless officer), morale to its
// cap (0..150), fatigue 0..150, strategy points 0..300, stamina 0 to the
// officer's. Nothing for an id outside the table.
void ClampBattleUnitValues(int unit);
