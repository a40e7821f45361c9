/*
 * Builds an army from the castle in uiState.selectedCastle into a FormationBlock and its
 * SortieTotals: for the full composition, for one unit, or for a launch by the computer. Each
 * composition first sets the chief and the acting house, then gathers the castle's commander
 * candidates into the shared candidates list, whose rows are marked once a person is placed or
 * ruled out. Leaders and then members are picked by score from the unmarked rows, castle soldiers
 * fill the rows still empty, and troop types are chosen against the castle's horses and guns. Each
 * standing unit then gets a formation that moves its rows into fitting slots. The full composition
 * goes on to give out cannons and ships, trim the army to the castle's gold, drop thin units and,
 * for an attack, test rice and odds.
 */
#include "ai/army_composition.h"

#include <initializer_list>

#include "battle/army_launch.h"
#include "battle/sortie.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

// The candidate row state for a person already placed or ruled out; IsUsable admits only state 0.
const int32_t kRuledOut = 1;
// Troops of his own a unit leader must have in a full composition.
const int kLeaderSoldiers = 300;
const int kUnitLeaderSoldiers = 200;  // the per-unit button asks less
// Troops of his own a person needs to take a member row of a led unit.
const int kMemberSoldiers = 200;
const int kWomanLeaderAbility = 140;  // leadership + valor a woman needs under "女区別"
// Each 600 castle soldiers count as one more candidate when the number of units is reckoned: 7
// candidates and 1800 soldiers give n = 10, so 2 units.
const int kSoldiersPerCandidate = 600;
const int kMinimumAttackGold = 1000;
// Soldiers that must still be free after the standing units are filled before units with no row 0
// in use get any.
const int kGarrisonForEmptyUnits = 100;
// A unit other than unit 0 with fewer rows in use than this is cleared before the army marches.
const int kMinimumStandingRows = 3;
const int kProvisionSoldiers = 50;  // an attack carries 60 rice for every 50 soldiers
const int kProvisionPerBlock = 60;
// An attack is called off when ComputePercentage of the marching soldiers against the target's
// defenders reaches 130 and the target holds fewer than kStrongTarget, unless the acting person is
// the player.
const int kOutnumberedPercent = 130;
const int kStrongTarget = 15000;

// Slots of Person::aptitude; cavalry and archery stand in another order here than in ComposedArm,
// so AptitudeFor maps one onto the other.
const int kAptitudeInfantry = 0, kAptitudeCavalry = 1, kAptitudeArchery = 2, kAptitudeGuns = 3;
// Added to an officer's cavalry sum in ChooseTroopType: foot or archers must beat cavalry by more
// than 2 to keep the row, while guns take it at cavalry's sum plus 2.
const int kCavalryBonus = 2;

// One leader effect and the points ScoreUnitLeader adds for it in scoreAsLeader mode; the bonuses
// of every effect held are summed.
struct LeaderEffect {
    int effect, bonus;
};
const LeaderEffect kLeaderEffects[] = {
    {kEffectStrongLeaderA, 60}, {kEffectWheelAttack, 40}, {kEffectMassCharge, 40},
    {kEffectStrongLeaderB, 60}, {kEffectCannon, 60},      {kEffectFirePotThrow, 60},
    {kEffectGateBreaker, 60},   {kEffectWaveAttack, 40},  {kEffectCutIn, 60},
    {kEffectFirstMove, 20},
};

// The candidate list of one composition, a row per person of the castle;
// state 1 once he is placed or ruled out.
ListRow candidates[kPersonListRows];
// Rows of candidates filled by the last GatherCandidates; only rows below it are read.
int candidateCount = 0;

// A unit stands when its row 0 is in use, whether a named officer or castle soldiers hold it;
// IsLed further asks for a named officer there.
bool IsStanding(const FormationBlock& form, int unit) { return IsFormationRowInUse(form.rows[unit][0]); }
bool IsLed(const FormationBlock& form, int unit) {
    return IsStanding(form, unit) && form.rows[unit][0].officer > 0;
}

// FirstUnit and EndUnit give a half-open range: every unit for kAllUnits, else the single unit
// given.
int FirstUnit(int unit) { return unit == kAllUnits ? 0 : unit; }
int EndUnit(int unit) { return unit == kAllUnits ? kArmyGroups : unit + 1; }

// True at the first listed effect the person has; an empty list gives false.
bool HasAnyEffect(int person, std::initializer_list<int> effects) {
    for (int e : effects) {
        if (HasEffect(person, e)) return true;
    }
    return false;
}

// Any arm other than foot, archers and cavalry reads the gun aptitude.
int AptitudeFor(const Person& p, int arm) {
    switch (arm) {
        case armFoot: return p.aptitude[kAptitudeInfantry];
        case armArchers: return p.aptitude[kAptitudeArchery];
        case armCavalry: return p.aptitude[kAptitudeCavalry];
        default: return p.aptitude[kAptitudeGuns];
    }
}

// An officer's strength in an arm: his aptitude plus the 0, 3 or 6 of ScoreArmSkills.
int ArmSum(int person, int arm) { return AptitudeFor(persons[person], arm) + ScoreArmSkills(person, arm); }

// Foot and any arm not listed map to foot troops.
int TroopTypeOfArm(int arm) {
    switch (arm) {
        case armArchers: return troopArchers;
        case armCavalry: return troopCavalry;
        case armGuns: return troopGuns;
        default: return troopFoot;
    }
}

// The chief the army is formed under and the house it fights for.
int SetUpChief(int type) {
    // Sets uiState.actingHouse as a side effect, which ComposeAndLaunchArmy later hands to
    // LaunchArmy; a castle taking fights for the uprising house, every other type for the castle's
    // owner.
    const int castle = uiState.selectedCastle;
    uiState.actingHouse = type == sortieCastleTaking ? kUprisingHouse : castles[castle].house;
    return GetSortieChief(type);
}

// A row may be picked when it names a person and is not marked.
bool IsUsable(const ListRow& row) { return row.id > 0 && row.state == 0; }

// Marks every row naming the person; an officer of 0 touches only rows IsUsable already rejects.
void MarkUsed(int person) {
    for (int i = 0; i < candidateCount; ++i) {
        if (candidates[i].id == person) candidates[i].state = kRuledOut;
    }
}

// The candidates; n less the ruled-out ones. Under "女区別" a woman other than
// the chief needs 140 leadership and valor to lead men.
int GatherCandidates(int type, int chief, bool womenRule) {
    // Rebuilds the shared list, so marks left by an earlier composition are dropped.
    candidateCount = BuildCommanderCandidates(type, candidates);
    // n starts from every row and loses each one that ends up marked, rows
    // BuildCommanderCandidates marked itself included.
    int n = candidateCount;
    for (int i = 0; i < candidateCount; ++i) {
        ListRow& row = candidates[i];
        const Person& p = persons[row.id];
        // Applies only when the caller asks, as the full composition does and the per-unit one
        // does not, and sex distinction is on: leadership 70 with valor 65 makes 135, short of
        // 140, so she is ruled out.
        if (womenRule && gameHeader.noSexDistinction == 0 && row.id != chief && p.sex == sexFemale &&
            p.leadership + p.valor < kWomanLeaderAbility) {
            row.state = kRuledOut;
        }
        if (row.state != 0) --n;
    }
    return n;
}

// Clears the row before filling it so nothing from its last use remains; the row's soldiers are
// the person's own troops.
void SetOfficerRow(FormationRow& row, int person) {
    ClearFormationRow(row);
    row.officer = person;
    row.inUse = 1;
    row.soldiers = persons[person].troops;
}

// The usable candidate with the highest score of the mode among those keep
// admits, the earlier on ties; 0 when none.
template <class Keep> int PickBestCandidate(int mode, Keep keep) {
    // best 0 means none found; the first admitted row is taken whatever its score and later rows
    // replace it only on a strictly higher score, so the earlier wins ties.
    int best = 0;
    int bestScore = 0;
    for (int i = 0; i < candidateCount; ++i) {
        const ListRow& row = candidates[i];
        if (!IsUsable(row) || !keep(row.id, persons[row.id])) continue;
        const int score = ScoreUnitLeader(row.id, mode);
        if (best == 0 || score > bestScore) {
            best = row.id;
            bestScore = score;
        }
    }
    return best;
}

// The best leader among those serving the chief, or the chief himself when he may.
int PickLeader(int chief, int soldiers, bool chiefAllowed) {
    // Admits a person with at least the given troops who is the chief, when chiefAllowed, or
    // serves the chief directly.
    return PickBestCandidate(scoreAsLeader, [=](int id, const Person& p) {
        return p.troops >= soldiers && (id == chief ? chiefAllowed : p.superior == chief);
    });
}

// The chief counts only when he is in the list, unmarked and has the troops; a chief absent from
// the list gives false.
bool IsChiefUsable(int chief, int soldiers) {
    if (chief <= 0) return false;
    for (int i = 0; i < candidateCount; ++i) {
        if (candidates[i].id == chief) return IsUsable(candidates[i]) && persons[chief].troops >= soldiers;
    }
    return false;
}

// The best member among those serving an officer of the unit.
int PickUnitMember(const FormationBlock& form, int unit) {
    // Admits a person with 200 troops whose superior IsFormationGroupOfficer reports as an officer
    // of the unit, asked afresh for each row against the form as filled so far.
    return PickBestCandidate(scoreAsMember, [&](int, const Person& p) {
        return p.troops >= kMemberSoldiers && IsFormationGroupOfficer(form, unit, p.superior) == 1;
    });
}

void FillUnitMembers(FormationBlock& form, int unit) {
    // Row 0 holds the leader. A row held by a named officer is kept, while an empty row or one of
    // castle soldiers goes to the next member; the loop ends at the first row no member can take.
    for (int r = 1; r < kArmyRows; ++r) {
        FormationRow& row = form.rows[unit][r];
        if (IsFormationRowInUse(row) && row.officer > 0) continue;
        const int member = PickUnitMember(form, unit);
        if (member == 0) return;
        SetOfficerRow(row, member);
        MarkUsed(member);
    }
}

// Units held by castle soldiers or empty get no members.
void FillAllUnitMembers(FormationBlock& form) {
    for (int u = 0; u < kArmyGroups; ++u) {
        if (IsLed(form, u)) FillUnitMembers(form, u);
    }
}

// Castle soldiers already placed in nameless rows of every unit.
int GarrisonInForm(const FormationBlock& form) {
    int soldiers = 0;
    for (int u = 0; u < kArmyGroups; ++u) {
        for (int r = 0; r < kArmyRows; ++r) {
            const FormationRow& row = form.rows[u][r];
            if (IsFormationRowInUse(row) && row.officer == 0) soldiers += row.soldiers;
        }
    }
    return soldiers;
}

// Each empty row takes kNamelessRowSoldiers, or what is left when that is less, so the last row
// filled may be short; rows in use keep what they have.
void FillEmptyRowsWithSoldiers(FormationBlock& form, int unit, int& left) {
    for (int r = 0; r < kArmyRows && left > 0; ++r) {
        FormationRow& row = form.rows[unit][r];
        if (IsFormationRowInUse(row)) continue;
        ClearFormationRow(row);
        row.soldiers = left < kNamelessRowSoldiers ? left : kNamelessRowSoldiers;
        row.inUse = 1;
        left -= row.soldiers;
    }
}

void FillUnitsWithGarrison(FormationBlock& form, int unit) {
    // The soldiers still free: the castle's troops less what the nameless rows of the whole form
    // hold, so a one-unit call does not hand out soldiers the other units have.
    int left = castles[uiState.selectedCastle].troops - GarrisonInForm(form);
    if (left < 1) return;
    // Read before filling, since filling row 0 of an empty unit would make it stand and pull it
    // into the first pass.
    bool standing[kArmyGroups];
    for (int u = 0; u < kArmyGroups; ++u) standing[u] = IsStanding(form, u);
    for (int u = FirstUnit(unit); u < EndUnit(unit); ++u) {
        if (standing[u]) FillEmptyRowsWithSoldiers(form, u, left);
    }
    // Units without row 0 get soldiers only while at least 100 remain after the standing ones;
    // with 80 left they stay empty.
    if (left < kGarrisonForEmptyUnits) return;
    for (int u = FirstUnit(unit); u < EndUnit(unit); ++u) {
        if (!standing[u]) FillEmptyRowsWithSoldiers(form, u, left);
    }
}

// Horses and guns a row of castle soldiers takes with its troop type.
void ReturnToStocks(const FormationRow& row, TroopStocks& stocks) {
    // Gives back the horses and guns the row's current type holds, so it can be typed again for
    // its slot without counting them twice.
    if (row.troopType == troopCavalry || row.troopType == troopMountedGuns) stocks.horses += row.soldiers;
    if (row.troopType == troopGuns || row.troopType == troopMountedGuns) stocks.guns += row.soldiers;
}

// Loads the row's soldiers and the unit's leader into the stocks ChooseTroopType reads; for castle
// soldiers that call also takes horses or guns from them.
void TypeRow(FormationRow& row, int leader, TroopStocks& stocks, int mode) {
    stocks.soldiers = row.soldiers;
    stocks.leader = leader;
    row.troopType = ChooseTroopType(row.officer, stocks, mode);
}

// Who does not fit the slot's row: archers and guns stay out of the front,
// foot, cavalry and mounted guns out of the back.
bool SuitsSlot(int troopType, int backRow) {
    // Archers and guns fit only a back slot, naval troops any slot, every other type only a front
    // slot.
    if (troopType == troopArchers || troopType == troopGuns) return backRow == 1;
    if (troopType == troopNaval) return true;
    return backRow == 0;
}

// Slot 0 is where the unit's leader row stays.
int SlotZeroBackRow(int formation) { return formationDefs[formation].slots[0].backRow; }

// Formation 1 is the fallback and is skipped among the offers; the first other offer is taken and
// each later one replaces it when its slot 0 rating is at least as high, unless that would move a
// foot, cavalry or mounted-gun leader from a front slot 0 to a back one, or an archer or gun
// leader the other way. With no other offer the result stays 1.
int ChooseFormationFor(const FormationBlock& form, int unit) {
    ListRow offers[kFormationListRows];
    const int count = CollectFormationOffers(form, unit, offers);
    const int leaderType = form.rows[unit][0].troopType;
    const bool frontLeader =
        leaderType == troopFoot || leaderType == troopCavalry || leaderType == troopMountedGuns;
    const bool backLeader = leaderType == troopArchers || leaderType == troopGuns;
    int choice = 1;
    for (int i = 0; i < count; ++i) {
        const int f = offers[i].id;
        if (f == 1) continue;
        if (choice == 1) {
            choice = f;
            continue;
        }
        const int candidateRow = SlotZeroBackRow(f);
        const int currentRow = SlotZeroBackRow(choice);
        // A cavalry leader passes over an offer with slot 0 in the back while the current choice
        // has it in front, whatever the ratings.
        if (frontLeader && candidateRow == 1 && currentRow == 0) continue;
        if (backLeader && candidateRow == 0 && currentRow == 1) continue;
        if (formationDefs[f].slots[0].aiRating >= formationDefs[choice].slots[0].aiRating) choice = f;
    }
    return choice;
}

}  // namespace

// The unit's formation by the computer's liking, its rows placed where their
// arms fit and typed again for their place.
void ChooseComposedUnitFormation(FormationBlock& form, int unit, TroopStocks& stocks) {
    const int formation = ChooseFormationFor(form, unit);
    form.rows[unit][0].formation = formation;
    const FormationDef& def = formationDefs[formation];

    // placed maps each slot to a source row and taken marks source rows used; slot 0 keeps row 0,
    // the leader.
    int placed[kArmyRows] = {0, -1, -1, -1, -1};  // slot -> row
    bool taken[kArmyRows] = {true, false, false, false, false};
    // First pass: each row in use, in row order, takes the first free slot whose front or back
    // place suits its troop type.
    for (int r = 1; r < kArmyRows; ++r) {
        if (!IsFormationRowInUse(form.rows[unit][r])) continue;
        for (int s = 1; s < kArmyRows; ++s) {
            if (placed[s] >= 0 || !SuitsSlot(form.rows[unit][r].troopType, def.slots[s].backRow)) continue;
            placed[s] = r;
            taken[r] = true;
            break;
        }
    }
    // Second pass: rows that found no fitting slot fill the free slots in order, fit or not; slot
    // 0 is held, so it is passed.
    for (int s = 0; s < kArmyRows; ++s) {
        if (placed[s] >= 0) continue;
        for (int r = 1; r < kArmyRows; ++r) {
            if (taken[r] || !IsFormationRowInUse(form.rows[unit][r])) continue;
            placed[s] = r;
            taken[r] = true;
            break;
        }
    }

    // The unit is rebuilt in a copy, since moving rows in place would overwrite rows not yet read.
    FormationRow rows[kArmyRows];
    const int leader = form.rows[unit][0].officer;
    for (int s = 0; s < kArmyRows; ++s) {
        ClearFormationRow(rows[s]);
        if (placed[s] < 0) continue;
        rows[s] = form.rows[unit][placed[s]];
        // Only castle soldiers draw on the stocks; a named officer's type rests on his own horses
        // and guns.
        if (rows[s].officer == 0) ReturnToStocks(rows[s], stocks);
        // Each row is typed again for the front or back place of its new slot.
        TypeRow(rows[s], leader, stocks, def.slots[s].backRow == 1 ? troopChoiceBack : troopChoiceFront);
    }
    rows[0].formation = formation;
    // Slots that got no row come back cleared.
    for (int s = 0; s < kArmyRows; ++s) form.rows[unit][s] = rows[s];
}

namespace {

// The stocks start from the castle's horses and guns less what the castle soldier rows of the
// whole form hold by their current types, so other units keep theirs while the given unit, or
// every unit, is typed.
void ChooseArmyTroopTypes(FormationBlock& form, int unit) {
    const Castle& c = castles[uiState.selectedCastle];
    TroopStocks stocks{c.horses, c.guns, 0, 0};
    for (int u = 0; u < kArmyGroups; ++u) {
        for (int r = 0; r < kArmyRows; ++r) {
            const FormationRow& row = form.rows[u][r];
            if (!IsFormationRowInUse(row) || row.officer != 0) continue;
            stocks.horses -=
                row.troopType == troopCavalry || row.troopType == troopMountedGuns ? row.soldiers : 0;
            stocks.guns -= row.troopType == troopGuns || row.troopType == troopMountedGuns ? row.soldiers : 0;
        }
    }
    // The leader given for a row is its unit's row 0 officer, 0 when castle soldiers hold that
    // row.
    for (int u = FirstUnit(unit); u < EndUnit(unit); ++u) {
        for (int r = 0; r < kArmyRows; ++r) {
            FormationRow& row = form.rows[u][r];
            if (IsFormationRowInUse(row)) TypeRow(row, form.rows[u][0].officer, stocks, troopChoiceAny);
        }
    }
    // Formations come after typing because ChooseComposedUnitFormation places rows by their types
    // before typing them again.
    for (int u = FirstUnit(unit); u < EndUnit(unit); ++u) {
        if (IsStanding(form, u)) ChooseComposedUnitFormation(form, u, stocks);
    }
}

// Cannons go to row 0 of each unit in use, in unit order, while the castle has any; each row in
// use then takes an ironclad while they last, then a warship. With 2 cannons and 3 standing units,
// unit 2 gets none.
void AssignCannonsAndShips(FormationBlock& form) {
    const Castle& c = castles[uiState.selectedCastle];
    int cannons = c.cannons, ironShips = c.ironShips, warships = c.warships;
    for (int u = 0; u < kArmyGroups; ++u) {
        for (int r = 0; r < kArmyRows; ++r) {
            FormationRow& row = form.rows[u][r];
            if (!IsFormationRowInUse(row)) continue;
            if (r == 0 && cannons > 0) {
                row.cannon = 1;
                --cannons;
            }
            if (ironShips > 0) {
                row.shipKind = shipIronclad;
                --ironShips;
            } else if (warships > 0) {
                row.shipKind = shipWarShip;
                --warships;
            }
        }
    }
}

// Clears rows in use from the last row of the last unit backward, taking each one's cost off the
// totals, and at the first point where the castle's gold covers the cost recomputes the totals and
// stops. A defence clears nothing, so it stops only where its cost is already covered.
void TrimArmyToBudget(FormationBlock& form, SortieTotals& totals, int type) {
    const int gold = castles[uiState.selectedCastle].gold;
    for (int u = kArmyGroups - 1; u >= 0; --u) {
        for (int r = kArmyRows - 1; r >= 0; --r) {
            FormationRow& row = form.rows[u][r];
            if (IsFormationRowInUse(row) && type != sortieDefence) {
                totals.cost -= ComputeRowCost(row.soldiers, row.troopType);
                ClearFormationRow(row);
            }
            // Checked after every row, in use or not.
            if (gold >= totals.cost) {
                ComputeSortieTotals(form, totals, type);
                return;
            }
        }
    }
}

// Unit 0 is never dropped; another standing unit with only 2 rows in use is cleared and stops
// standing.
void DropUndermannedUnits(FormationBlock& form) {
    for (int u = 1; u < kArmyGroups; ++u) {
        if (!IsStanding(form, u)) continue;
        int rows = 0;
        for (int r = 0; r < kArmyRows; ++r) rows += IsFormationRowInUse(form.rows[u][r]) ? 1 : 0;
        if (rows >= kMinimumStandingRows) continue;
        for (int r = 0; r < kFormationGroupRows; ++r) ClearFormationRow(form.rows[u][r]);
    }
}

// Sums the soldiers field of every row of every unit.
int ArmySoldiers(const FormationBlock& form) {
    int soldiers = 0;
    for (int u = 0; u < kArmyGroups; ++u) {
        for (int r = 0; r < kArmyRows; ++r) soldiers += form.rows[u][r].soldiers;
    }
    return soldiers;
}

// Sortie types whose totals carry the target castle.
bool CarriesTarget(int type) {
    return type == sortieAttack || type == sortieIrregularAttack || type == sortieCastleTaking;
}

// Sortie types whose totals carry the castle's rice.
bool CarriesCastleProvisions(int type) {
    return type == sortieAttack || type == sortieDefence || type == sortieDefenceAgainstIrregulars;
}

}  // namespace

// 3 for any of the arm's special skills plus 3 for its mastery, so 0, 3 or 6; spear wall, flank
// attack, flurry thrust, surprise attack and stone throwing count for foot and cavalry both, and
// any other arm scores 0.
int ScoreArmSkills(int person, int arm) {
    switch (arm) {
        case armFoot:
            return (HasAnyEffect(person, {kEffectSpearWall, kEffectFlankAttack, kEffectFlurryThrust,
                                          kEffectSurpriseAttack, kEffectStoneThrowing})
                        ? 3
                        : 0) +
                   (HasEffect(person, kEffectFootMastery) ? 3 : 0);
        case armArchers:
            return (HasAnyEffect(person, {kEffectVolley, kEffectFireArrows}) ? 3 : 0) +
                   (HasEffect(person, kEffectArcheryMastery) ? 3 : 0);
        case armCavalry:
            return (HasAnyEffect(person,
                                 {kEffectSpearWall, kEffectCavalryCharge, kEffectTrample, kEffectFlankAttack,
                                  kEffectFlurryThrust, kEffectSurpriseAttack, kEffectStoneThrowing})
                        ? 3
                        : 0) +
                   (HasEffect(person, kEffectCavalryMastery) ? 3 : 0);
        case armGuns:
            return (HasEffect(person, kEffectSniping) ? 3 : 0) +
                   (HasEffect(person, kEffectGunMastery) ? 3 : 0);
        default: return 0;
    }
}

// Both modes start from leadership + valor + troops/10 + stamina/3: 80, 70, 1200 troops and 60
// stamina give 290. A leader adds the bonus of each effect he holds from kLeaderEffects; a member
// adds 7 times his best ArmSum. An invalid id scores 0.
int ScoreUnitLeader(int person, int mode) {
    if (!IsValidPersonId(person)) return 0;
    const Person& p = persons[person];
    int score = p.leadership + p.valor + p.troops / 10 + p.stamina / 3;
    if (mode == scoreAsLeader) {
        for (const LeaderEffect& e : kLeaderEffects) score += HasEffect(person, e.effect) ? e.bonus : 0;
        return score;
    }
    int best = 0;
    for (int arm = armFoot; arm <= armGuns; ++arm) {
        const int sum = ArmSum(person, arm);
        // Foot seeds the best, so a later arm must beat it strictly.
        if (arm == armFoot || sum > best) best = sum;
    }
    return score + 7 * best;
}

// Archers must beat foot strictly, while cavalry and then guns take ties: sums of 5 in every arm
// give guns. Cavalry or guns become mounted guns when the person has that effect; an invalid id
// gives foot.
int ClassifyBestArm(int person) {
    if (!IsValidPersonId(person)) return troopFoot;
    int best = armFoot;
    int bestSum = ArmSum(person, armFoot);
    if (ArmSum(person, armArchers) > bestSum) {
        best = armArchers;
        bestSum = ArmSum(person, armArchers);
    }
    for (int arm : {armCavalry, armGuns}) {
        if (ArmSum(person, arm) >= bestSum) {
            best = arm;
            bestSum = ArmSum(person, arm);
        }
    }
    if ((best == armCavalry || best == armGuns) && HasEffect(person, kEffectMountedGuns))
        return troopMountedGuns;
    return TroopTypeOfArm(best);
}

// For a named officer the mode limits the arms, cavalry needs horses and guns needs guns for all
// his troops, cavalry gets kCavalryBonus and later arms win ties; with no arm left the row takes
// archers at the back and foot elsewhere. Cavalry or guns become mounted guns when he holds enough
// of both and he or the unit's leader has the effect. His stocks are not touched.
int ChooseTroopType(int officer, TroopStocks& stocks, int mode) {
    const bool mountedGunsLeader = HasEffect(stocks.leader, kEffectMountedGuns);
    if (officer > 0 && IsValidPersonId(officer)) {
        const Person& p = persons[officer];
        int best = -1;
        int bestSum = 0;
        for (int arm = armFoot; arm <= armGuns; ++arm) {
            const bool front = arm == armFoot || arm == armCavalry;
            if (mode == troopChoiceFront && !front) continue;
            if (mode == troopChoiceBack && front) continue;
            if (arm == armCavalry && p.horses < p.troops) continue;
            if (arm == armGuns && p.guns < p.troops) continue;
            const int sum = ArmSum(officer, arm) + (arm == armCavalry ? kCavalryBonus : 0);
            if (best < 0 || sum >= bestSum) {
                best = arm;
                bestSum = sum;
            }
        }
        if (best < 0) best = mode == troopChoiceBack ? armArchers : armFoot;
        if ((best == armCavalry || best == armGuns) && p.horses >= p.troops && p.guns >= p.troops &&
            (HasEffect(officer, kEffectMountedGuns) || mountedGunsLeader)) {
            return troopMountedGuns;
        }
        return TroopTypeOfArm(best);
    }
    // Castle soldiers are typed by whether the stocks cover all s of them: a front row takes
    // cavalry over foot, a back row guns over archers, and any place guns over cavalry over foot.
    const int s = stocks.soldiers;
    int type;
    if (mode == troopChoiceFront) {
        type = stocks.horses >= s ? troopCavalry : troopFoot;
    } else if (mode == troopChoiceBack) {
        type = stocks.guns >= s ? troopGuns : troopArchers;
    } else {
        type = troopFoot;
        if (stocks.horses >= s) type = troopCavalry;
        if (stocks.guns >= s) type = troopGuns;
    }
    // With both stocks covering the row and a leader who has the effect, mounted guns replace the
    // choice in every mode, archers or foot included.
    if (stocks.horses >= s && stocks.guns >= s && mountedGunsLeader) type = troopMountedGuns;
    // The chosen type takes its horses and guns out of the stocks, so the next row sees less.
    if (type == troopCavalry || type == troopMountedGuns) stocks.horses -= s;
    if (type == troopGuns || type == troopMountedGuns) stocks.guns -= s;
    return type;
}

// 0 when the castle is off the map, there is nobody and no soldier, the gold cannot pay even after
// trimming, or an attack fails its rice or odds test; 1 otherwise.
int ComposeArmyAutomatically(int type, int target, FormationBlock& form, SortieTotals& totals) {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle)) return 0;
    const Castle& c = castles[castle];
    const int chief = SetUpChief(type);
    ClearFormationBlock(form);
    totals = SortieTotals{};
    if (CarriesTarget(type)) totals.targetCastle = target;
    if (CarriesCastleProvisions(type)) totals.provisions = c.provisions;

    // The women rule is on here; n counts the unmarked candidates.
    int n = GatherCandidates(type, chief, true);
    if (n <= 0 && c.troops <= 0) return 0;
    // 12 candidates and 3000 soldiers give 12 + 5 = 17, so 3 units; 3 candidates and no soldiers
    // still give 1.
    n += c.troops / kSoldiersPerCandidate;
    int units = n / 5;
    units = units < 1 ? 1 : (units > kArmyGroups ? kArmyGroups : units);

    for (int u = 0; u < units; ++u) {
        // The chief leads unit 0 when he is usable with 300 troops; every other unit, or unit 0
        // without him, goes to the best leader serving him.
        const bool chiefFirst = u == 0 && IsChiefUsable(chief, kLeaderSoldiers);
        const int leader = chiefFirst ? chief : PickLeader(chief, kLeaderSoldiers, true);
        // Units are led in order, so the first unit without a leader ends the loop and the rest
        // stay empty until castle soldiers fill them.
        if (leader == 0) break;
        SetOfficerRow(form.rows[u][0], leader);
        MarkUsed(leader);
    }

    FillAllUnitMembers(form);
    // A castle taking gets no castle soldiers, cannons or ships.
    if (type != sortieCastleTaking) FillUnitsWithGarrison(form, kAllUnits);
    ChooseArmyTroopTypes(form, kAllUnits);
    if (type != sortieCastleTaking) AssignCannonsAndShips(form);
    ComputeSortieTotals(form, totals, type);
    // A cost still above the castle's gold after trimming aborts the composition.
    if (totals.cost > c.gold) {
        TrimArmyToBudget(form, totals, type);
        if (totals.cost > c.gold) return 0;
    }
    // The rice an attack needs is reckoned on the army as composed, the units
    // about to be sent home included.
    const int composedSoldiers = totals.totalSoldiers;
    DropUndermannedUnits(form);
    // The castle pays for the units that march, not for those just sent home.
    ComputeSortieTotals(form, totals, type);

    if (type == sortieAttack) {
        const int player = gameHeader.playerPerson;
        // At beginner difficulty the rice test is waived when there is no valid player or the
        // castle is not of the player's house.
        const bool lenient = gameHeader.difficulty == difficultyBeginner &&
                             (!IsValidPersonId(player) || persons[player].house != c.house);
        // The need is 60 rice per whole 50 soldiers: 2449 soldiers make 48 blocks, 2880 rice.
        if (!lenient && totals.provisions < composedSoldiers / kProvisionSoldiers * kProvisionPerBlock) {
            return 0;
        }
        // An invalid target counts no defenders.
        const int defenders = IsValidCastleId(target) ? castles[target].totalTroops : 0;
        if (ComputePercentage(ArmySoldiers(form), defenders) >= kOutnumberedPercent &&
            uiState.actingPerson != player && defenders < kStrongTarget) {
            return 0;
        }
    }
    return 1;
}

// Its rows are cleared, the candidates gathered again without the women rule, and each person in a
// standing unit marked so nobody serves twice. Only unit 0 may take the chief, with 200 troops;
// otherwise the best leader serving him is picked, the chief excluded, and without one the unit is
// left cleared. Neither gold nor rice is tested here.
void ComposeArmyUnitAutomatically(int type, FormationBlock& form, SortieTotals& totals, int unit) {
    if (unit < 0 || unit >= kArmyGroups || !IsCastleOnMap(uiState.selectedCastle)) return;
    const int chief = SetUpChief(type);
    for (int r = 0; r < kFormationGroupRows; ++r) ClearFormationRow(form.rows[unit][r]);
    GatherCandidates(type, chief, false);
    for (int u = 0; u < kArmyGroups; ++u) {
        if (!IsStanding(form, u)) continue;
        for (int r = 0; r < kArmyRows; ++r) {
            if (IsFormationRowInUse(form.rows[u][r])) MarkUsed(form.rows[u][r].officer);
        }
    }
    int leader = 0;
    if (unit == 0 && IsChiefUsable(chief, kUnitLeaderSoldiers)) leader = chief;
    if (leader == 0) leader = PickLeader(chief, kUnitLeaderSoldiers, false);
    if (leader == 0) return;
    SetOfficerRow(form.rows[unit][0], leader);
    MarkUsed(leader);
    FillUnitMembers(form, unit);
    if (type != sortieCastleTaking) FillUnitsWithGarrison(form, unit);
    ChooseArmyTroopTypes(form, unit);
    ComputeSortieTotals(form, totals, type);
}

// An attack needs 1000 gold before anything is composed; the result is LaunchArmy's, for the house
// SetUpChief set.
int ComposeAndLaunchArmy(int type, int side, int target) {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle)) return 0;
    if (type == sortieAttack && castles[castle].gold < kMinimumAttackGold) return 0;
    FormationBlock form;
    SortieTotals totals;
    if (ComposeArmyAutomatically(type, target, form, totals) == 0) return 0;
    return LaunchArmy(form, totals, type, side, uiState.actingHouse);
}
