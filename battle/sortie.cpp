/*
 * Holds the rules behind the sortie screen: who may command, which formations are offered, how
 * rows are filled and cleared, and when an army may set out. A FormationBlock holds groups of
 * rows, and row 0 of a group is its leader. AssignRowOfficer places a person and removes him from
 * any other row. PruneFormationRows then clears rows whose officer's superior no longer leads in
 * that group, repeating until nothing changes. BuildCommanderCandidates lists possible officers,
 * and RestrictCommanderCandidates greys them further for one row. The screen itself is a function
 * installed with SetSortieScreen; without it, LaunchPlayerSortie returns 0.
 */
#include "battle/sortie.h"

#include <cstring>
#include <initializer_list>

#include "battle/army_launch.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/formation_ids.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

const int32_t kGreyed = 1;
const int kFormationLeadershipHigh = 80;
const int kFormationLeadershipHighest = 90;
// An attack greys out any commander with fewer action points than this.
const int kMarchPoints = 50;

// The superior of a person slot, 0 for an id outside the table.
int SuperiorOf(int person) { return IsValidPersonId(person) ? persons[person].superior : 0; }

// The group in which the person leads a row, -1 when none.
int GroupOf(const FormationBlock& form, int person) {
    // The first matching group is returned, so a person listed twice reports the lower group.
    for (int g = 0; g < kArmyGroups; ++g) {
        if (IsFormationGroupOfficer(form, g, person)) return g;
    }
    return -1;
}

// A castle taking draws on the masterless leader and the men under him, two steps down.
bool FollowsTakingLeader(int person, int leader) {
    // Example: with leader L, a person whose superior's superior is L qualifies, but one three
    // steps below L does not.
    if (person == leader) return true;
    const int superior = SuperiorOf(person);
    return superior > 0 && (superior == leader || SuperiorOf(superior) == leader);
}

// Mounted guns need the effect on either the row's officer or the group's leader.
bool CanFieldMountedGuns(const FormationBlock& form, int group, int row) {
    const int officer = form.rows[group][row].officer;
    const int leader = form.rows[group][0].officer;
    return (officer > 0 && FindEffectSource(officer, kEffectMountedGuns) > 0) ||
           (leader > 0 && FindEffectSource(leader, kEffectMountedGuns) > 0);
}

SortieScreen sortieScreen = nullptr;

void Offer(int formation, ListRow* list) {
    // Formation ids outside 1..kFormationIdEnd-1 are ignored, so an unset formation of 0 adds
    // nothing.
    if (formation >= 1 && formation < kFormationIdEnd) AddUniqueToList(formation, list);
}

}  // namespace

void SetSortieScreen(SortieScreen screen) { sortieScreen = screen; }

int LaunchPlayerSortie(int type, int side) { return sortieScreen != nullptr ? sortieScreen(type, side) : 0; }

// Gathers a person's own formation, the formations of his held and extra items, and, with the
// formations effect, a tier set chosen by leadership. For example, leadership 85 adds the first
// two sets, and 95 adds all three.
void OfferOfficerFormations(int person, ListRow* list) {
    if (!IsValidPersonId(person)) return;
    const Person& p = persons[person];
    Offer(p.formation, list);
    const PersonItems& items = personItems[person];
    for (int item : items.held) {
        if (item > 0 && IsValidItemId(item)) Offer(itemDefs[item].formation, list);
    }
    for (int item : items.extraHeld) {
        if (item > 0 && IsValidItemId(item)) Offer(itemDefs[item].formation, list);
    }
    // Without the effect, leadership alone offers no extra formations, however high it is.
    if (FindEffectSource(person, kEffectFormations) <= 0) return;
    for (int f : {kFormationFirmLine, kFormationRabble, kFormationBackToWater, kFormationCrescent})
        Offer(f, list);
    if (p.leadership >= kFormationLeadershipHigh) {
        for (int f : {kFormationFishScale, kFormationCraneWing, kFormationMountain}) Offer(f, list);
    }
    if (p.leadership >= kFormationLeadershipHighest) {
        for (int f : {kFormationArrowhead, kFormationRing, kFormationYoke}) Offer(f, list);
    }
}

int GetSortieHouse(int type) {
    // A castle taking always fields the uprising house, whatever castle is selected.
    if (type == sortieCastleTaking) return kUprisingHouse;
    const int castle = uiState.selectedCastle;
    return IsValidCastleId(castle) ? castles[castle].house : 0;
}

int GetSortieChief(int type) {
    if (type == sortieCastleTaking) return uiState.actingPerson;
    const int castle = uiState.selectedCastle;
    if (!IsValidCastleId(castle)) return 0;
    const Castle& c = castles[castle];
    // The same order as the reinforcement decider: the lord, then the corps commander, then the
    // house head.
    if (c.lord > 0) return c.lord;
    if (c.corpsCommander > 0) return c.corpsCommander;
    return c.house > 0 && c.house < kHouseSlots ? houses[c.house].head : 0;
}

int GetSortieProvisions(int type) {
    const int castle = uiState.selectedCastle;
    // Sortie types other than the four listed carry no provisions.
    switch (type) {
        case sortieAttack:
        case sortieDefence:
        case sortieDefenceAgainstIrregulars: return IsValidCastleId(castle) ? castles[castle].provisions : 0;
        case sortieCastleTaking:
            return IsValidPersonId(uiState.actingPerson) ? persons[uiState.actingPerson].provisions : 0;
        default: return 0;
    }
}

int BuildCommanderCandidates(int type, ListRow* list) {
    for (int i = 0; i < kPersonListRows; ++i) list[i] = ListRow{};
    const int castle = uiState.selectedCastle;
    const int house = GetSortieHouse(type);
    const int acting = uiState.actingPerson;
    int count = 0;
    for (int id = 1; id < personLimit && count < kPersonListRows; ++id) {
        const Person& p = persons[id];
        if (p.state != personActive || p.location != castle || p.injury == injuryDead) continue;
        // A castle taking draws on the acting person's followers, while other sorties draw on the
        // castle's house.
        if (type == sortieCastleTaking ? !FollowsTakingLeader(id, acting) : p.house != house) continue;
        ListRow& row = list[count++];
        row.id = id;
        SetPersonRowRelations(row, acting);
        row.flagged = p.duty > 0 ? 1 : 0;
        // These people stay listed but greyed: those with no troops, those short of action points
        // for an attack, and those already in a unit.
        if (p.troops <= 0 || (type == sortieAttack && p.actionPoints < kMarchPoints) ||
            IsPersonInAnyUnit(id) == 1) {
            row.state = kGreyed;
        }
    }
    return count;
}

void RestrictCommanderCandidates(ListRow* list, int count, const FormationBlock& form, int group, int row,
                                 int type) {
    const int chief = GetSortieChief(type);
    const int leader = IsFormationRowInUse(form.rows[group][0]) ? form.rows[group][0].officer : 0;
    for (int i = 0; i < count; ++i) {
        ListRow& r = list[i];
        const int id = r.id;
        if (id <= 0) continue;
        bool greyed = false;
        // The chief may only take the first group's leader row.
        if (id == chief && (group != 0 || row != 0)) greyed = true;
        // A leader row accepts the current leader, the chief, or someone directly under the chief.
        if (row == 0 && id != leader && id != chief && SuperiorOf(id) != chief) greyed = true;
        // Other rows need a superior who already serves in this group.
        if (row > 0 && !IsFormationGroupOfficer(form, group, SuperiorOf(id))) greyed = true;
        const int placed = GroupOf(form, id);
        if (placed >= 0 && placed != group) greyed = true;
        // People already placed in this group come back ticked, so the list shows the current
        // members.
        if (placed == group) r.ticked = 1;
        if (greyed) r.state = kGreyed;
    }
}

void ClearFormationRow(FormationRow& row) {
    row.officer = row.soldiers = row.troopType = row.inUse = row.shipKind = 0;
    row.cannon = row.unit = row.backRow = row.formation = row.reserved9 = 0;
}

void ClearFormationBlock(FormationBlock& form) { std::memset(&form, 0, sizeof form); }

void PruneFormationRows(FormationBlock& form) {
    for (int g = 0; g < kArmyGroups; ++g) {
        // A group without a leader row is cleared entirely before the superior checks run.
        if (IsFormationRowInUse(form.rows[g][0])) continue;
        for (int r = 0; r < kArmyRows; ++r) ClearFormationRow(form.rows[g][r]);
    }
    // A member who leaves may take away the superior of another: go on until
    // every member left serves someone in his unit.
    bool changed = true;
    // Example: if A leaves, B under A is cleared on this pass, and C under B is cleared on the
    // next.
    while (changed) {
        changed = false;
        for (int g = 0; g < kArmyGroups; ++g) {
            for (int r = 1; r < kArmyRows; ++r) {
                FormationRow& row = form.rows[g][r];
                const int superior = SuperiorOf(row.officer);
                // Rows with no officer, or officers with no superior, are never pruned here.
                if (row.officer <= 0 || superior <= 0 || IsFormationGroupOfficer(form, g, superior)) continue;
                ClearFormationRow(row);
                changed = true;
            }
        }
    }
}

void AssignRowOfficer(FormationBlock& form, int group, int row, int person) {
    if (!IsValidPersonId(person)) return;
    for (int g = 0; g < kFormationGroups; ++g) {
        for (int r = 0; r < kFormationGroupRows; ++r) {
            if ((g != group || r != row) && form.rows[g][r].officer == person) {
                ClearFormationRow(form.rows[g][r]);
            }
        }
    }
    FormationRow& target = form.rows[group][row];
    target.officer = person;
    target.inUse = 1;
    // The row takes the person's troop count, clamped afterwards for the row's troop type.
    target.soldiers = persons[person].troops;
    ClampUnitTroops(target);
    // Moving someone may orphan those under his old row, so the block is pruned again.
    PruneFormationRows(form);
}

void StepRowTroopType(FormationBlock& form, int group, int row) {
    FormationRow& r = form.rows[group][row];
    // Troop types cycle from foot to archers, cavalry, guns, mounted guns and back to foot; any
    // unknown value becomes foot.
    switch (r.troopType) {
        case troopFoot: r.troopType = troopArchers; break;
        case troopArchers: r.troopType = troopCavalry; break;
        case troopCavalry: r.troopType = troopGuns; break;
        case troopGuns: r.troopType = troopMountedGuns; break;
        default: r.troopType = troopFoot; break;
    }
    // Without the mounted-guns effect, a guns row steps straight back to foot.
    if (r.troopType == troopMountedGuns && !CanFieldMountedGuns(form, group, row)) r.troopType = troopFoot;
    ClampUnitTroops(r);
}

void StepRowShip(FormationRow& row) {
    // Cycles from no ship to warship, then ironclad, then back to no ship.
    row.shipKind =
        row.shipKind == shipNone ? shipWarShip : (row.shipKind == shipWarShip ? shipIronclad : shipNone);
}

void ToggleRowCannon(FormationRow& row) { row.cannon = row.cannon == 1 ? 0 : 1; }

void SetNamelessRowSoldiers(FormationRow& row, int soldiers) {
    // Clamped to 0..kNamelessRowSoldiers, so for example -3 becomes 0.
    row.soldiers = soldiers < 0 ? 0 : (soldiers > kNamelessRowSoldiers ? kNamelessRowSoldiers : soldiers);
}

void MakeGarrisonRow(FormationRow& row) {
    ClearFormationRow(row);
    row.officer = 0;
    row.soldiers = kNamelessRowSoldiers;
    row.troopType = troopFoot;
    row.inUse = 1;
}

int CollectFormationOffers(const FormationBlock& form, int group, ListRow* list) {
    for (int i = 0; i < kFormationListRows; ++i) list[i] = ListRow{};
    // Formation 1 is offered to every group; a group led by a nameless row gets more, depending on
    // gameHeader.namelessAbility.
    Offer(1, list);
    const FormationRow& first = form.rows[group][0];
    if (IsFormationRowInUse(first) && first.officer == 0) {
        Offer(13, list);
        if (gameHeader.namelessAbility >= 1) {
            Offer(15, list);
            Offer(3, list);
        }
        if (gameHeader.namelessAbility >= 2) {
            Offer(7, list);
            Offer(8, list);
        }
    }
    for (int r = 0; r < kArmyRows; ++r) {
        const FormationRow& row = form.rows[group][r];
        // Every officer row adds its officer's formations, not only the leader's.
        if (IsFormationRowInUse(row) && row.officer > 0) OfferOfficerFormations(row.officer, list);
    }
    return CountListRows(list, kFormationListRows);
}

int IsSortieReady(const FormationBlock& form, const SortieTotals& totals, int type) {
    const int castle = uiState.selectedCastle;
    const int gold = IsValidCastleId(castle) ? castles[castle].gold : 0;
    // The army needs soldiers, and it may not cost more than the castle's gold.
    if (totals.totalSoldiers <= 0 || totals.cost > gold) return 0;
    // Any negative remaining count of soldiers, horses, guns, ships or cannons makes the sortie
    // unready.
    if (totals.castleSoldiersLeft < 0 || totals.horsesLeft < 0 || totals.gunsLeft < 0 ||
        totals.warshipsLeft < 0 || totals.ironShipsLeft < 0 || totals.cannonsLeft < 0) {
        return 0;
    }
    // Attacks must have a target castle.
    if ((type == sortieAttack || type == sortieIrregularAttack) && totals.targetCastle <= 0) return 0;
    // Finally, the first group must have its leader row in use.
    return IsFormationRowInUse(form.rows[0][0]) ? 1 : 0;
}
