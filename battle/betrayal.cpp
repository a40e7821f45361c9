/*
 * Tests officers for going over to the enemy during a battle, and carries the change out.
 * CheckUnitBetrayals hands each officer of a unit to CheckBetrayal, which draws against
 * ComputeBetrayalScore. A leader who turns takes his unit with him through DefectWholeUnit; any
 * other member leaves in a free unit through DefectMember. Both rewrite the turned slots and
 * persons with TurnSlotOver, move the turned men by setting uiState.currentCell before the
 * free-cell search, lower their affinity towards the side they left with EstrangeDefectors, and
 * end with Announce. All of it reads and writes the shared battleUnits, warState and persons
 * tables.
 */
#include "battle/betrayal.h"

#include <cstring>
#include <initializer_list>

#include "battle/battle_map.h"
#include "battle/battle_setup.h"
#include "kit/kit.h"
#include "personal/leaving_service.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"

namespace {

// Houses numbered from here up are left out of the test on either side: see IsOpenToBetrayal.
const int kFirstTemporaryHouse = 350;
// The sound effect played as the betrayal is announced.
const int kBetrayalSound = 39;

// The lord the officer is weighed against: the master who lent him out when there is one, else his
// superior.
int MasterOf(int person) {
    const Person& p = persons[person];
    return p.dispatchingMaster > 0 ? p.dispatchingMaster : p.superior;
}
// Any id that is not a valid person becomes 0, so the table lookups that follow land on person 0
// rather than out of range.
int Valid(int person) { return IsValidPersonId(person) ? person : 0; }
int HouseOf(int person) { return IsValidPersonId(person) ? persons[person].house : 0; }
// Whether a master lent the person out and can still take him back: one who
// died or serves no house any more counts as none, and the person goes where
// the man he serves goes, as that man's own followers do.
bool HasLender(int person) {
    const int m = persons[person].dispatchingMaster;
    return m > 0 && !IsMasterGone(Valid(m));
}

// The lord of the other side: sideAttacker gives the defender's lord, and any other side gives the
// attacker's lord.
int EnemyLordOf(int side) { return Valid(side == sideAttacker ? warState.defenderLord : warState.attackerLord); }

// Turncoats leaving a unit that waits inside its base step out beside the
// base: on the base's own cell they would take the base they left at once.
int CellToBar(int unit) {
    const OfficerSlot& lead = battleUnits[unit].slot[0];
    return lead.status == slotInBase ? ClampCellIndex(lead.cell) : -1;
}

// The search starts from the old unit's leader cell; when the old unit waits in its base, that
// base cell is barred.
void PlaceNear(int newUnit, int oldUnit) {
    uiState.currentCell = ClampCellIndex(battleUnits[oldUnit].slot[0].cell);
    FindFreeDeployCellBesides(newUnit, CellToBar(oldUnit));
}

// Nothing is shown or played when warState.background is set. The traitor's line carries the house
// he left and the house he joins; the answer is a curse from the leader of answerUnit.
void Announce(int speakerUnit, int houseBefore, int enemyHouse, int answerUnit) {
    if (warState.background != 0) return;
    // The music on handle 0 is silenced for the betrayal sound and the traitor's line, then put
    // back to full volume, 255.
    SetSoundHandleVolume(musicHandles[0], 0);
    PlaySoundEffect(kBetrayalSound, settings.soundEffectsOff);
    uiState.messageContext[contextHouse] = houseBefore;
    uiState.messageContext[contextSecondHouse] = enemyHouse;
    const int traitor = battleUnits[speakerUnit].slot[0].officer;
    BuildSpeechLine(textLine, traitor, lineTurnCoat);
    ShowLineAboveUnit(speakerUnit, textLine);
    SetSoundHandleVolume(musicHandles[0], 255);
    // The traitor becomes the listener, so the curse that follows is spoken to him.
    uiState.messageContext[contextListener] = traitor;
    BuildSpeechLine(textLine, battleUnits[answerUnit].slot[0].officer, lineCurseTraitor);
    ShowLineAboveUnit(answerUnit, textLine);
}

// 1 when slot k's officer would stay with the lord who lent him while the
// leader goes over.
bool StaysLoyal(const BattleUnit& u, int k) {
    const OfficerSlot& slot = u.slot[k];
    // The leader, and any slot neither on the field nor in a base, never stays behind.
    if (k == 0 || (slot.status != slotOnField && slot.status != slotInBase)) return false;
    const int p = Valid(slot.officer);
    return p > 0 && HasLender(p) && persons[p].dispatchingMaster != u.slot[0].officer;
}

// The officers never tested: those who already turned, the player's own,
// anyone before the third day, castle lords and above, and the men of an
// uprising or a local power on either side.
bool IsOpenToBetrayal(const OfficerSlot& slot) {
    const int o = Valid(slot.officer);
    if (slot.defected == 1 || o == 0 || o == gameHeader.playerPerson) return false;
    if (warState.daysElapsed < 3 || persons[o].status >= statusCastleLord) return false;
    const int h = persons[o].house;
    // The enemy house is the house of the lord opposing the slot's own side.
    const int eh = HouseOf(EnemyLordOf(slot.side));
    return eh < kFirstTemporaryHouse && h < kFirstTemporaryHouse && IsValidHouseId(eh) && IsValidHouseId(h);
}

}  // namespace

// After a leader turns, TurnSlotOver has marked the unit's remaining slots as defected, and the
// split-off slots are emptied, so the later passes of this loop end at once.
void CheckUnitBetrayals(int unit) {
    if (!IsValidBattleUnitId(unit) || unit == 0) return;
    if (battleUnits[unit].slot[0].defected == 1) return;
    if (unit == warState.attackerCommanderUnit || unit == warState.defenderCommanderUnit) return;
    for (int s = 0; s < kUnitOfficers; ++s) {
        if (battleUnits[unit].slot[s].officer > 0) CheckBetrayal(unit, s, 0);
    }
}

// Temptation t is weighed against loyalty l, and v = t + bonus - l. Example: ambition 8 gives t =
// 80; the ambitious effect adds 50; a master rated 0 against an enemy rated above 0 adds 50 twice,
// because rOwn < rEnemy holds as well, so t = 230. With fidelity 1, affinity 0 and no kin, l =
// 120, and v = 110, which is capped to 50.
int ComputeBetrayalScore(int unit, int slotIndex, int bonus) {
    const OfficerSlot& slot = battleUnits[unit].slot[slotIndex];
    if (!IsOpenToBetrayal(slot)) return 0;
    const int o = Valid(slot.officer);
    const Person& p = persons[o];
    const int m = Valid(MasterOf(o));
    const int e = EnemyLordOf(slot.side);
    const int h = p.house;
    const int eh = HouseOf(e);
    const int rOwn = RateLordForWish(o, m, 0);
    const int rEnemy = RateLordForWish(o, e, 0);
    int t = 10 * p.ambition;
    if (FindEffectSource(o, kEffectAmbitious) > 0) t += 50;
    if (rOwn == 0 && rEnemy > 0) t += 50;
    if (rOwn < rEnemy) t += 50;
    // The affinity weighs 125 percent, rounded down: an affinity of 40 adds 50.
    int l = 20 * p.fidelity + 100 + affinity[o][m] * 125 / 100;
    if (kinship[o][m] > 0) l += 10 * p.fidelity + 20;
    if (FindEffectSource(o, kEffectLoyal) > 0) l += 50;
    const int own = slot.side == sideAttacker ? warState.attackerSoldiers : warState.defenderSoldiers;
    const int enemy = slot.side == sideAttacker ? warState.defenderSoldiers : warState.attackerSoldiers;
    // The reward-bias bonus goes both ways: with bias 0 it adds 30, and with bias 1 it adds 50, to
    // the temptation of the outnumbered and the loyalty of the stronger side alike.
    const int biasBonus = p.rewardBias == 0 ? 30 : (p.rewardBias == 1 ? 50 : 0);
    // Outnumbered two to one or worse: 400 men against 800 qualify; 401 against 800 do not.
    if (own * 2 <= enemy) t += 20 + biasBonus;
    // Integer halving: 5 men against 2 count as double strength, since 5 / 2 = 2.
    if (own / 2 >= enemy) l += 20 + biasBonus;
    // Only officers of politics 50 or more weigh castle counts: 2 own castles against 5 enemy
    // castles adds 10 x 3 + 10 = 40 to the temptation.
    if (p.politics >= 50) {
        const int ch = houses[h].castleCount;
        const int ce = houses[eh].castleCount;
        if (ch < ce) t += 10 * (ce - ch) + 10;
        if (ch > ce) l += 10 * (ch - ce) + 10;
    }
    int v = t + bonus - l;
    const int head = Valid(houses[eh].head);
    // Vetoes that zero the score. Steady loyalty: fidelity 4 and affinity 80 give 100, which meets
    // bonus 0 plus 100, but not bonus 30 plus 100. Any fidelity with affinity 200 or more. A
    // feeling below 30 towards the enemy house's head. An enemy house without castles.
    if ((p.fidelity >= 3 && 5 * p.fidelity + affinity[o][m] >= bonus + 100) ||
        (p.fidelity > 0 && affinity[o][m] >= 200) || affinity[o][head] < 30 || houses[eh].castleCount == 0) {
        v = 0;
    }
    // An officer who is the master's rightful heir, directly or through a parent, does not turn.
    if (v > 0 && (IsRightfulHeir(m, o, 0) == 1 || IsRightfulHeirThroughParent(m, o) == 1)) v = 0;
    // With the cap at 50, the draw in CheckBetrayal succeeds on at most 1000 of its 2001 outcomes.
    if (v > 50) v = 50;
    return v > 0 ? v : 0;
}

void CheckBetrayal(int unit, int slotIndex, int bonus) {
    if (!IsValidBattleUnitId(unit) || slotIndex < 0 || slotIndex >= kUnitOfficers) return;
    // Every officer put to the test draws, even one whose loyalty leaves no chance.
    if (!IsOpenToBetrayal(battleUnits[unit].slot[slotIndex])) return;
    const int v = ComputeBetrayalScore(unit, slotIndex, bonus);
    // The draw succeeds when the roll falls under 20 x score: score 0 never succeeds, score 50
    // succeeds on rolls 0 to 999.
    if (KitRand() % 2001 >= 20 * v) return;
    // Slot 0 is the leader and takes the whole unit; any other slot takes only that member and the
    // men under him.
    if (slotIndex == 0) {
        DefectWholeUnit(unit, 0);
    } else {
        DefectMember(unit, slotIndex);
    }
}

// Turns one slot, and its officer, over to the side opposing the slot's side. referenceSlot names
// the leader whose lent men are split off instead.
void TurnSlotOver(int unit, int referenceSlot, int slotIndex) {
    BattleUnit& u = battleUnits[unit];
    OfficerSlot& slot = u.slot[slotIndex];
    // The fallen keep their house and side.
    if (slot.status != slotOnField && slot.status != slotInBase) return;
    const int p = Valid(slot.officer);
    const int leader = u.slot[referenceSlot].officer;
    // A man lent out by a master who can still take him back, and who was not lent to the
    // reference leader, stays on his side and is only marked for splitting off.
    if (p > 0 && HasLender(p) && persons[p].dispatchingMaster != leader && slotIndex != referenceSlot) {
        slot.status = slotSplitOff;
        return;
    }
    const bool attacker = slot.side == sideAttacker;
    const int enemyLord = Valid(attacker ? warState.defenderLord : warState.attackerLord);
    const int enemyUnit = attacker ? warState.defenderCommanderUnit : warState.attackerCommanderUnit;
    // The enemy commander unit's leader slot supplies the new side, origin castle and house; unit
    // 0 is read when that commander id is not valid.
    const OfficerSlot& enemyLead = battleUnits[IsValidBattleUnitId(enemyUnit) ? enemyUnit : 0].slot[0];
    if (p > 0) {
        Person& person = persons[p];
        // The turned officer joins the enemy lord's house at that lord's location. His lending,
        // duty, fief and achievement are cleared, and his merit starts at 100. Only the slot-0
        // officer takes the enemy lord as superior; men under him keep him as theirs.
        person.house = HouseOf(enemyLord);
        person.location = persons[enemyLord].location;
        person.homeCastle = persons[enemyLord].location;
        person.dispatchingMaster = 0;
        person.duty = 0;
        if (slotIndex == 0) person.superior = enemyLord;
        person.fief = 0;
        person.achievement = 0;
        person.merit = 100;
        // Notoriety rises by 50 and is capped at 10000: 9980 becomes 10000.
        person.notoriety = person.notoriety + 50 > 10000 ? 10000 : person.notoriety + 50;
    }
    // The slot switches even when it holds no valid officer.
    slot.side = enemyLead.side;
    slot.originCastle = enemyLead.originCastle;
    slot.house = enemyLead.house;
    slot.playerControlled = 0;
    slot.defected = 1;
    // Staff lent out by a master who can still take them back are dropped from the turned slot.
    for (int32_t* staff : {&slot.staff1, &slot.staff2}) {
        if (IsValidPersonId(*staff) && *staff > 0 && HasLender(*staff)) *staff = 0;
    }
}

void DefectWholeUnit(int unit, int) {
    BattleUnit& u = battleUnits[unit];
    // The loyal ones need a unit of their own: with none free, the leader
    // stays this time rather than carry them over.
    for (int k = 1; k < kUnitOfficers; ++k) {
        if (StaysLoyal(u, k) && FindFreeBattleUnit() <= 0) return;
    }
    const int leader = Valid(u.slot[0].officer);
    const int houseBefore = HouseOf(leader);
    const int ownCommander = u.slot[0].side == sideAttacker ? warState.attackerCommanderUnit : warState.defenderCommanderUnit;
    // Only a unit that waited in its base is moved after turning.
    const int wasOnField = u.slot[0].status == slotOnField;
    const int base = CellToBar(unit);
    TurnSlotOver(unit, 0, 0);
    bool splitOff = false;
    for (int k = 1; k < kUnitOfficers; ++k) {
        if (u.slot[k].status == slotEmpty) continue;
        TurnSlotOver(unit, 0, k);
        if (u.slot[k].status == slotSplitOff) splitOff = true;
    }
    // The loyal men leave before the turned unit moves, so their search starts from the leader's
    // original cell.
    if (splitOff) SplitOffLoyalMembers(unit);
    // The search starts at the leader's cell and bars the base cell, so the turned unit does not
    // take the base it left. Every live slot is put on the field on the cell found. When none is
    // free, the slots stay in the base as they were.
    if (!wasOnField) {
        uiState.currentCell = ClampCellIndex(u.slot[0].cell);
        const int cell = FindFreeDeployCellBesides(unit, base);
        if (cell >= 0) {
            for (int k = 0; k < kUnitOfficers; ++k) {
                if (u.slot[k].status == slotOnField || u.slot[k].status == slotInBase) {
                    u.slot[k].status = slotOnField;
                    u.slot[k].cell = cell;
                }
            }
        }
    }
    // The unit takes its leader's formation, or formation 1 when he has none or is not valid.
    u.slot[0].formation = leader > 0 && persons[leader].formation > 0 ? persons[leader].formation : 1;
    EstrangeDefectors(unit);
    // The second house is the one the unit joined, since 1 - new side is the side it left. The
    // curse comes from the commander unit of the side it left when that id is valid, else from the
    // unit itself.
    Announce(unit, houseBefore, HouseOf(EnemyLordOf(1 - u.slot[0].side)), IsValidBattleUnitId(ownCommander) ? ownCommander : unit);
}

// The split-off slots move into one free unit, in slot order, keeping the side they had.
void SplitOffLoyalMembers(int unit) {
    BattleUnit& u = battleUnits[unit];
    const int n = FindFreeBattleUnit();
    if (n <= 0) {
        // No unit to form: the loyal ones stay where they are.
        for (int k = 1; k < kUnitOfficers; ++k) {
            // They take back the leader's status, or on-field when that status is 0 or below.
            if (u.slot[k].status == slotSplitOff) u.slot[k].status = u.slot[0].status > 0 ? u.slot[0].status : slotOnField;
        }
        return;
    }
    BattleUnit& fresh = battleUnits[n];
    int next = 0;
    for (int k = 1; k < kUnitOfficers; ++k) {
        if (u.slot[k].status != slotSplitOff) continue;
        fresh.slot[next] = u.slot[k];
        fresh.slot[next].status = slotOnField;
        // The emptied slot leaves the turned unit, so the loop at the next step sees only officers
        // who turned.
        u.slot[k] = OfficerSlot{};
        ++next;
    }
    // A loyal man whose superior turned takes his lending master as superior instead, and the
    // lending ends.
    for (int k = 0; k < next; ++k) {
        const int p = Valid(fresh.slot[k].officer);
        if (p == 0) continue;
        for (int j = 0; j < kUnitOfficers; ++j) {
            const int former = u.slot[j].officer;
            if (former > 0 && persons[p].superior == former) {
                persons[p].superior = persons[p].dispatchingMaster;
                persons[p].dispatchingMaster = 0;
                break;
            }
        }
    }
    // The loyal ones stand on the nearest free cell, their side's base cell included.
    uiState.currentCell = ClampCellIndex(u.slot[0].cell);
    // The first loyal man moved becomes the new unit's leader, and his formation is used below.
    FindFreeDeployCell(n);
    const int lead = Valid(fresh.slot[0].officer);
    fresh.slot[0].formation = lead > 0 && persons[lead].formation > 0 ? persons[lead].formation : 1;
}

void DefectMember(int unit, int slotIndex) {
    BattleUnit& u = battleUnits[unit];
    // Only an officer on the field or in a base can leave.
    if (u.slot[slotIndex].status != slotOnField && u.slot[slotIndex].status != slotInBase) return;
    // With no unit free for him, he stays this time.
    const int n = FindFreeBattleUnit();
    if (n <= 0) return;
    const int b = Valid(u.slot[slotIndex].officer);
    const int houseBefore = HouseOf(b);
    BattleUnit& fresh = battleUnits[n];
    // The member becomes slot 0 of the new unit, and his old slot is emptied before the gathering.
    // So at most kUnitOfficers - 1 followers come after him, and the new unit holds them all.
    fresh.slot[0] = u.slot[slotIndex];
    fresh.slot[0].status = slotOnField;
    u.slot[slotIndex] = OfficerSlot{};
    int next = 1;
    // The men who follow him are every live officer of the old unit whose superior he is, except
    // those lent by a master who can still take them back.
    for (int k = 0; k < kUnitOfficers && b > 0; ++k) {
        const int p = u.slot[k].officer;
        if (p <= 0 || !IsValidPersonId(p) || persons[p].superior != b || HasLender(p)) continue;
        if (u.slot[k].status != slotOnField && u.slot[k].status != slotInBase) continue;
        fresh.slot[next] = u.slot[k];
        fresh.slot[next].status = slotOnField;
        u.slot[k] = OfficerSlot{};
        ++next;
    }
    // Each slot is its own reference, so no one here is split off, and only slot 0 gets the enemy
    // lord as superior.
    for (int k = 0; k < next; ++k) TurnSlotOver(n, k, k);
    PlaceNear(n, unit);
    fresh.slot[0].formation = b > 0 && persons[b].formation > 0 ? persons[b].formation : 1;
    EstrangeDefectors(n);
    // He has turned by now, so HouseOf(b) is the house he joined; the curse comes from the unit he
    // left.
    Announce(n, houseBefore, HouseOf(b), unit);
}

// Every officer of the turned unit loses 100 affinity towards every officer of each other occupied
// unit on the side he left. This lowers only the turned man's feeling, affinity[p][q]. Example: 3
// turned officers against two full units of 4 gives 24 lowered pairs.
void EstrangeDefectors(int unit) {
    const BattleUnit& u = battleUnits[unit];
    const int formerSide = 1 - u.slot[0].side;
    for (int other = 1; other <= kLastBattleUnit; ++other) {
        const BattleUnit& w = battleUnits[other];
        if (other == unit || w.slot[0].status == slotEmpty || w.slot[0].side != formerSide) continue;
        for (int a = 0; a < kUnitOfficers; ++a) {
            const int p = u.slot[a].officer;
            if (p <= 0 || !IsValidPersonId(p)) continue;
            for (int b = 0; b < kUnitOfficers; ++b) {
                const int q = w.slot[b].officer;
                if (q <= 0 || !IsValidPersonId(q)) continue;
                affinity[p][q] -= 100;
                SyncPersonRelation(p, q);
            }
        }
    }
}
