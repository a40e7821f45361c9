/*
 * Turns a filled army form into battle units and opens the campaign. LaunchArmy is the entry
 * point, and the caller must first fill totals with ComputeSortieTotals and set its provisions and
 * target. LaunchArmy drops the groups that no free battle unit can hold and then recomputes
 * totals. CreateArmyRecord writes the castle's remaining stocks back, takes men, horses and guns
 * from named officers, and fills one battle unit per group. LaunchArmy then charges the ordering
 * person and sets warState for the sortie type, before clamping the sortie castle's values.
 * uiState.selectedCastle is the sortie castle throughout.
 */
#include "battle/army_launch.h"

#include <cstring>

#include "battle/sortie.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "world/castle.h"
#include "world/formation_ids.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// Every launched slot starts at morale 100, and its morale may rise to at most 150.
const int32_t kLaunchMorale = 100;
const int32_t kLaunchMoraleCap = 150;
// Slot 0 of a unit gets leadership + intellect + 20 strategy points, and the other slots get half
// of that sum + 20. For leadership 70 and intellect 60, that is 150 for the leader and 85 for each
// other slot.
const int32_t kStrategyPointBase = 20;
const int kCallToArmsSound = 100;

// A mounted-guns row needs both a horse and a gun for each soldier.
bool NeedsHorses(int troopType) { return troopType == troopCavalry || troopType == troopMountedGuns; }
bool NeedsGuns(int troopType) { return troopType == troopGuns || troopType == troopMountedGuns; }

// The two defences and a castle taking cost nothing.
bool IsFreeSortie(int type) {
    return type == sortieDefence || type == sortieDefenceAgainstIrregulars || type == sortieCastleTaking;
}

// Uprisings, power armies and castle takings bring their own men.
bool TakesFromCastle(int type) {
    return type == sortieAttack || type == sortieDefence || type == sortieReinforcement ||
           type == sortieDefenceAgainstIrregulars;
}

// The formation a group's rows are placed by: 0 "no formation" for a group
// without a leader; one outside the table counts as 1.
int GroupFormation(const FormationBlock& form, int group) {
    // An id outside 0..kFormationIdEnd-1 falls back to 1. Id 0 stays 0.
    const int id = form.rows[group][0].formation;
    return id >= 0 && id < kFormationIdEnd ? id : 1;
}

// The unit a group became: its first row in use holds it.
int GroupUnit(const FormationBlock& form, int group) {
    // The result is valid only after CreateArmyRecord has stored row.unit. For group 0 it gives
    // the commander's unit.
    for (int r = 0; r < kArmyRows; ++r) {
        if (IsFormationRowInUse(form.rows[group][r])) return form.rows[group][r].unit;
    }
    return 0;
}

// The officer leading the group from its row 0, -1 when that row is not in use.
int RowZeroOfficer(const FormationBlock& form, int group) {
    const FormationRow& row = form.rows[group][0];
    return IsFormationRowInUse(row) ? row.officer : -1;
}

// A house outside the slot table has no head, so the result is 0.
int HeadOf(int house) { return house >= 0 && house < kHouseSlots ? houses[house].head : 0; }

int OwnerOf(int castle) { return IsValidCastleId(castle) ? castles[castle].house : 0; }

// Unlike the march charge in CreateArmyRecord, this charge never leaves the points below 0.
void ChargeActionPoints(int person, int points) {
    if (!IsValidPersonId(person)) return;
    Person& p = persons[person];
    p.actionPoints -= points;
    if (p.actionPoints < 0) p.actionPoints = 0;
}

// "陣触れです！" + given name + "様にも出陣命令が出ています！" for the player
// called to march by his lord.
void AnnounceCallToArms() {
    const int player = gameHeader.playerPerson;
    PlaySoundEffect(kCallToArmsSound, settings.soundEffectsOff);
    CopyText(textLine, "陣触れです！");
    ConcatTextLong(textLine, textLine, givenNames[player]);
    ConcatTextLong(textLine, textLine, "様にも出陣命令が出ています！");
    ShowMessage(textLine);
}

// j is the slot's position within the unit, not the row index. Rows not in use are skipped, so the
// slots stay packed from 0.
void WriteSlot(OfficerSlot& slot, const FormationRow& row, int j, int side, int house, int castle,
               int formation) {
    const Person& p = persons[row.officer];
    // The slot is zeroed first, so nothing from an earlier battle is carried over into it.
    std::memset(&slot, 0, sizeof slot);
    slot.officer = row.officer;
    slot.soldiers = row.soldiers;
    slot.troopType = row.troopType;
    slot.launchTroopType = row.troopType;
    slot.shipKind = row.shipKind;
    slot.cannon = row.cannon;
    slot.morale = kLaunchMorale;
    slot.moraleCap = kLaunchMoraleCap;
    slot.strategyPoints = j == 0 ? p.leadership + p.intellect + kStrategyPointBase
                                 : (p.leadership + p.intellect) / 2 + kStrategyPointBase;
    slot.side = side;
    slot.status = slotOnField;
    slot.originCastle = castle;
    slot.stamina = p.stamina;
    slot.house = house;
    // The nameless officer 0 fights with the sortie castle's training. A named officer uses his
    // own training, and so does every row when the castle id is invalid.
    slot.training = row.officer > 0 || !IsValidCastleId(castle) ? p.training : castles[castle].training;
    slot.backRow = row.backRow;
    slot.formation = formation;
}

// The groups in use past the free units are left at home.
bool KeepGroupsWithinFreeUnits(FormationBlock& form) {
    // Groups are kept in index order until the free units run out. For example, with 2 free units
    // and groups 0, 1 and 3 in use, group 3's rows are cleared. True tells the caller that totals
    // must be recomputed.
    int free = CountFreeBattleUnits();
    bool dropped = false;
    for (int g = 0; g < kArmyGroups; ++g) {
        if (!IsFormationGroupInUse(form, g)) continue;
        if (free > 0) {
            --free;
            continue;
        }
        for (int r = 0; r < kFormationGroupRows; ++r) ClearFormationRow(form.rows[g][r]);
        dropped = true;
    }
    return dropped;
}

// The attackers of the battle castle: their commander's unit, provisions and house.
void OpenAttackers(int castle, int commanderUnit, int provisions, int house) {
    // The defending house is read from the castle's owner at the moment of launch. The main state
    // then moves to enemyAttack.
    warState.battleCastle = castle;
    warState.attackerCommanderUnit = commanderUnit;
    warState.attackerProvisions = provisions;
    warState.attackerHouse = house;
    warState.defenderHouse = OwnerOf(castle);
    uiState.mainState = GameState::enemyAttack;
}

// Only a plain attack sets the start day: the Manhattan distance divided by 30, held to 0..49. A
// distance of 95 gives day 3, and 2000 gives day 49. An irregular attack leaves battleDay as it
// was.
void OpenAttack(const SortieTotals& totals, int type, int house, int commanderUnit) {
    const int target = totals.targetCastle;
    OpenAttackers(target, commanderUnit, totals.provisions, house);
    if (type == sortieAttack) {
        const int from = uiState.selectedCastle;
        int day = 0;
        if (IsValidCastleId(from) && IsValidCastleId(target)) {
            day = ManhattanDistance(castles[from].mapX, castles[from].mapY, castles[target].mapX,
                                    castles[target].mapY) /
                  kMarchUnitsPerDay;
        }
        warState.battleDay = day < 0 ? 0 : (day > kLastStartDay ? kLastStartDay : day);
    }
    warState.attackerLord = HeadOf(house);
}

// This relies on warState.battleCastle having been set by the attack that this defence answers. A
// plain defence is led by the castle's corps commander when it has one, and otherwise by the
// owning house's head.
void OpenDefence(const SortieTotals& totals, int type, int commanderUnit) {
    const int castle = warState.battleCastle;
    warState.defenderCommanderUnit = commanderUnit;
    warState.defenderProvisions = totals.provisions;
    const int corps = IsValidCastleId(castle) ? castles[castle].corpsCommander : 0;
    warState.defenderLord = type == sortieDefence && corps > 0 ? corps : HeadOf(OwnerOf(castle));
}

// The sortie castle is itself the target, and the acting person leads the attack as lord.
void OpenCastleTaking(const SortieTotals& totals, int commanderUnit) {
    OpenAttackers(uiState.selectedCastle, commanderUnit, totals.provisions, kUprisingHouse);
    warState.warKind = warCastleTaking;
    warState.attackerLord = uiState.actingPerson;
}

}  // namespace

// The cost is a quarter of the soldiers (integer division) times the troop type's rate. For
// example, 400 cavalry costs 100*150/100 = 150, 403 guns costs 100*130/100 = 130, and 400 mounted
// guns costs 200. Any other type costs 0.
int ComputeRowCost(int soldiers, int troopType) {
    const int q = soldiers / 4;
    switch (troopType) {
        case troopFoot:
        case troopArchers: return q;
        case troopCavalry: return q * 150 / 100;
        case troopGuns: return q * 130 / 100;
        case troopMountedGuns: return 2 * q;
        default: return 0;
    }
}

// The figures start from the castle's stocks, or from a zeroed Castle when the id is invalid.
// Soldiers, horses and guns are taken from the castle only for the nameless officer's rows,
// because named officers bring their own and CreateArmyRecord deducts those from them. Ships and
// cannon come from the castle for every row. The form is changed as well, through each group's
// formation and each row's back-row flag.
void ComputeSortieTotals(FormationBlock& form, SortieTotals& totals, int type) {
    const int castle = uiState.selectedCastle;
    Castle none{};
    const Castle& c = IsValidCastleId(castle) ? castles[castle] : none;
    totals.castleSoldiersLeft = c.troops;
    totals.horsesLeft = c.horses;
    totals.gunsLeft = c.guns;
    totals.warshipsLeft = c.warships;
    totals.ironShipsLeft = c.ironShips;
    totals.cannonsLeft = c.cannons;
    totals.cost = 0;
    totals.totalSoldiers = 0;
    for (int g = 0; g < kArmyGroups; ++g) {
        FormationRow& first = form.rows[g][0];
        // A group in use with no formation gets the default one before its definition is read, so
        // its rows are placed by that definition.
        if (IsFormationRowInUse(first) && first.formation == 0) first.formation = kFormationDefault;
        const FormationDef& def = formationDefs[GroupFormation(form, g)];
        for (int r = 0; r < kArmyRows; ++r) {
            FormationRow& row = form.rows[g][r];
            const int s = row.soldiers;
            const int t = row.troopType;
            if (row.officer == 0) {
                totals.castleSoldiersLeft -= s;
                if (NeedsHorses(t)) totals.horsesLeft -= s;
                if (NeedsGuns(t)) totals.gunsLeft -= s;
            }
            if (!IsFreeSortie(type)) totals.cost += ComputeRowCost(s, t);
            if (row.shipKind == shipWarShip) totals.warshipsLeft -= 1;
            if (row.shipKind == shipIronclad) totals.ironShipsLeft -= 1;
            if (row.cannon == 1) totals.cannonsLeft -= 1;
            // Only positive soldier counts add to the total.
            if (s > 0) totals.totalSoldiers += s;
            row.backRow = def.slots[r].backRow;
        }
    }
}

// For example, 500 troops with 300 horses gives a cavalry row 300. Mounted guns are limited by
// both horses and guns, and a negative result becomes 0.
void ClampUnitTroops(FormationRow& row) {
    const int officer = row.officer;
    if (officer <= 0 || !IsValidPersonId(officer)) return;
    const Person& p = persons[officer];
    int soldiers = p.troops;
    if (NeedsHorses(row.troopType) && soldiers > p.horses) soldiers = p.horses;
    if (NeedsGuns(row.troopType) && soldiers > p.guns) soldiers = p.guns;
    row.soldiers = soldiers < 0 ? 0 : soldiers;
}

void AddUniqueToList(int value, ListRow* list) {
    for (int i = 0; i < kFormationListRows; ++i) {
        // A match found before the first empty row leaves the list unchanged.
        if (list[i].id == value) return;
        if (list[i].id == 0) {
            list[i].id = value;
            return;
        }
    }
}

// The castle's stocks are overwritten from totals, so totals must match this form. Each group in
// use gets a fresh unit. The player's control is set on slot 0 of the unit and covers the whole
// unit.
void CreateArmyRecord(FormationBlock& form, const SortieTotals& totals, int type, int side, int house) {
    const int castle = uiState.selectedCastle;
    if (TakesFromCastle(type) && IsValidCastleId(castle)) {
        Castle& c = castles[castle];
        c.troops = totals.castleSoldiersLeft;
        c.horses = totals.horsesLeft;
        c.guns = totals.gunsLeft;
        c.warships = totals.warshipsLeft;
        c.ironShips = totals.ironShipsLeft;
        c.cannons = totals.cannonsLeft;
        c.gold -= totals.cost;
        c.provisions -= totals.provisions;
    }
    const int player = gameHeader.playerPerson;
    const int commander = RowZeroOfficer(form, 0);
    for (int g = 0; g < kArmyGroups; ++g) {
        if (!IsFormationGroupInUse(form, g)) continue;
        const int u = FindFreeBattleUnit();
        // A group with no free unit writes no slots and takes nothing from its officers.
        if (u <= 0) continue;
        const int formation = form.rows[g][0].formation;
        const int leader = RowZeroOfficer(form, g);
        int j = 0;
        for (int r = 0; r < kArmyRows; ++r) {
            FormationRow& row = form.rows[g][r];
            if (!IsFormationRowInUse(row) || !IsValidPersonId(row.officer)) continue;
            const int p = row.officer;
            WriteSlot(battleUnits[u].slot[j], row, j, side, house, castle, formation);
            row.unit = u;
            if (p > 0) {
                Person& officer = persons[p];
                officer.troops -= row.soldiers;
                if (NeedsHorses(row.troopType)) officer.horses -= row.soldiers;
                if (NeedsGuns(row.troopType)) officer.guns -= row.soldiers;
                // The march is paid in full here; the person's value clamps settle a debt.
                if (type == sortieAttack) officer.actionPoints -= kMarchActionPoints;
            }
            // The player commands his own unit and, leading the army, all of it.
            if (player > 0 && (p == player || leader == player || commander == player)) {
                battleUnits[u].slot[0].playerControlled = 1;
            }
            // The call to arms is announced only when the player marches as a retainer under
            // someone else's order.
            if (player > 0 && p == player && player != uiState.actingPerson &&
                persons[player].status == statusRetainer) {
                AnnounceCallToArms();
            }
            ++j;
        }
    }
}

int LaunchArmy(FormationBlock& form, SortieTotals& totals, int type, int side, int house) {
    // Both checks come before any change, so a refusal leaves the form, the castle and the persons
    // as they were.
    if (!IsFormationGroupInUse(form, 0) || CountFreeBattleUnits() == 0) return 0;
    // The castle pays for the rows that march, no more.
    if (KeepGroupsWithinFreeUnits(form)) ComputeSortieTotals(form, totals, type);
    CreateArmyRecord(form, totals, type, side, house);
    const int commanderUnit = GroupUnit(form, 0);

    const int acting = uiState.actingPerson;
    // The one who orders the attack pays this only when he is in no unit himself. An officer who
    // marches has already paid the march cost in CreateArmyRecord.
    if (type == sortieAttack && acting > 0 && FindOfficerUnit(acting, nullptr) == 0 &&
        IsValidPersonId(acting)) {
        const bool here = persons[acting].location == uiState.selectedCastle;
        ChargeActionPoints(acting, here ? kOrderActionPointsHere : kOrderActionPointsAway);
    }
    switch (type) {
        case sortieAttack:
        case sortieIrregularAttack: OpenAttack(totals, type, house, commanderUnit); break;
        case sortieDefence:
        case sortieDefenceAgainstIrregulars: OpenDefence(totals, type, commanderUnit); break;
        case sortieCastleTaking: OpenCastleTaking(totals, commanderUnit); break;
        default: break;  // a reinforcement joins a battle already being prepared
    }
    // The castle's figures have just been reduced, so they are clamped once everything has been
    // taken.
    if (IsValidCastleId(uiState.selectedCastle)) ClampCastleValues(uiState.selectedCastle);
    return 1;
}
