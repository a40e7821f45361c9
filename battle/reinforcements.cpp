/*
 * Decides and carries out requests for reinforcements before a battle, and gives battle officers
 * their staff. HasReinforcementCastles either lets the player's lord choose castles or sends a
 * computer lord's requests at once. Each castle asked goes through HandleReinforcementRequest. It
 * gets a yes either from the installed player answer or from DecideReinforcementAnswer followed by
 * ComposeAndLaunchArmy, then sets the march days of the new units and adjusts goodwill. Staff
 * selection runs through AssignSideStaff, ChooseUnitStaff and CollectStaffCandidates, which fill
 * the two staff fields of each officer slot.
 */
#include "battle/reinforcements.h"

#include "ai/army_composition.h"
#include "ai/reinforcement_requests.h"
#include "battle/army_launch.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// Added to goodwill for a granted request and subtracted for a refusal.
const int kThanks = 5;
// A chance at or above this says yes without a roll.
const int kSureAnswer = 100;
const int kServingBonus = 50;
const int kDaimyoBonus = 50;
const int kVassalBonus = 50;
const int kMarriageBonus = 25;

// House ids outside the table, 0 included, have no head.
int HeadOf(int house) { return house > 0 && house < kHouseSlots ? houses[house].head : 0; }

// An attacker gets the defending house, and any other side value gets the attacking house.
int EnemyHouse(int side) { return side == sideAttacker ? warState.defenderHouse : warState.attackerHouse; }

int TreatyBetween(int a, int b) {
    return IsValidHouseId(a) && IsValidHouseId(b) ? houseRelations[a][b].treaty : treatyNone;
}

// "様" for a house whose head is a daimyo, else "殿".
const char* Honorific(int house) {
    const int head = HeadOf(house);
    return head > 0 && IsValidPersonId(head) && persons[head].status == statusDaimyo ? "様" : "殿";
}

const char* NameOrSomeone(int person) {
    return person > 0 && IsValidPersonId(person) ? fullNames[person] : "某";
}

// "<L>様は援軍派遣を承知しました。" and its refusal, for the player who asked.
void TellPlayerTheAnswer(int lord, int house, const char* answer) {
    // The whole line is rebuilt in textLine, so whatever that buffer held before is overwritten.
    CopyText(textLine, NameOrSomeone(lord));
    ConcatTextLong(textLine, textLine, Honorific(house));
    ConcatTextLong(textLine, textLine, answer);
    ConcatTextLong(textLine, textLine, "/@");
    ShowMarkupMessage(textLine);
}

// 0 for a unit id outside the table.
int OriginOf(int unit) { return IsValidBattleUnitId(unit) ? battleUnits[unit].slot[0].originCastle : 0; }

// The units that left castle k become reinforcements on the march, but for
// the side's own main army.
void SetReinforcementMarch(int k, int A) {
    const int attackerOrigin = OriginOf(warState.attackerCommanderUnit);
    const int defenderOrigin = OriginOf(warState.defenderCommanderUnit);
    // With reinforcementArrival at 1, no march days are set and the units keep the values they
    // already have.
    if (gameHeader.reinforcementArrival == 1) return;
    const int days = ComputeReinforcementMarch(k, A);
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        if (IsBattleUnitInUse(u) == 0) continue;
        OfficerSlot& s = battleUnits[u].slot[0];
        if (s.originCastle != k) continue;
        // Units from a commander's own castle count as that side's main army and keep their
        // arrival day. For example, if k is the attacking commander's origin, its attacker units
        // are skipped, but defender units from k still march.
        if ((s.side == sideAttacker && s.originCastle == attackerOrigin) ||
            (s.side == sideDefender && s.originCastle == defenderOrigin)) {
            continue;
        }
        s.daysToArrive = days;
    }
}

// Thanks (+5) or a grudge (-5): between persons within a house, between the houses otherwise.
void ChangeGoodwill(int h, int o, int p, int lord, int amount, bool debts) {
    // Within one house, goodwill is p's affinity toward the castle's lord, and no debt is
    // recorded.
    if (h == o) {
        if (p <= 0 || lord <= 0 || !IsValidPersonId(p) || !IsValidPersonId(lord)) return;
        affinity[p][lord] += amount;
        SyncPersonRelation(p, lord);
        return;
    }
    if (!IsValidHouseId(h) || !IsValidHouseId(o)) return;
    // Between houses, h's friendship toward o moves by amount. When debts is set, h's debt toward
    // o rises and o's toward h falls by the same amount, e.g. +5 and -5.
    houseRelations[h][o].friendship += amount;
    if (debts) houseRelations[h][o].debt += amount;
    SyncHouseRelation(h, o);
    if (!debts) return;
    houseRelations[o][h].debt -= amount;
    SyncHouseRelation(o, h);
}

// Null until SetReinforcementAnswer installs it; while null, a player lord sends nothing.
ReinforcementAnswer reinforcementAnswer = nullptr;

}  // namespace

void SetReinforcementAnswer(ReinforcementAnswer answer) { reinforcementAnswer = answer; }

int CanCastleReinforce(int k, int h, int A, int B, int side) {
    if (!IsCastleOnMap(k) || !IsValidCastleId(A) || !IsValidCastleId(B)) return 0;
    const Castle& c = castles[k];
    if (c.house <= 0 || c.totalTroops <= 0) return 0;
    // A reinforcementRange of 1 puts every castle in range; otherwise a road to A or B, or
    // nearness to A, is needed.
    const bool inRange = gameHeader.reinforcementRange == 1 || castleLinks[k][A] > 0 ||
                         castleLinks[k][B] > 0 || CastleDistance(k, A) <= kReinforcementReach;
    if (!inRange) return 0;
    // The castle's own house needs no treaty check.
    if (c.house == h) return 1;
    // Only the h-to-owner and enemy-to-owner entries of houseRelations are read.
    return TreatyBetween(h, c.house) > 0 && TreatyBetween(EnemyHouse(side), c.house) == treatyNone ? 1 : 0;
}

// Example: on battle day 20, a 50-day march exceeds the 40 days left, so it becomes 60 - 20 - 5 =
// 35, which lies inside 3..49 and stands.
int ComputeReinforcementMarch(int k, int A) {
    int days = CastleDistance(k, A) / kMarchUnitsPerDay;
    // With fewer than kLateArrivalMargin days left this can go below zero; the lower clamp then
    // raises it to kFirstArrivalDay.
    if (days > kLastBattleDay - warState.battleDay)
        days = kLastBattleDay - warState.battleDay - kLateArrivalMargin;
    if (days < kFirstArrivalDay) days = kFirstArrivalDay;
    if (days > kLastArrivalDay) days = kLastArrivalDay;
    return days;
}

int HasReinforcementCastles(int h, int A, int B, int p, int side) {
    if (gameHeader.noReinforcements == 1 || h <= 0 || h >= kUprisingHouse) return 0;
    const int player = gameHeader.playerPerson;
    // With no player person set, every lord is handled as a computer lord.
    if (player <= 0 || p != player) {
        RequestReinforcementsAutomatically(h, A, B, p, side);
        return 0;
    }
    // Only existence matters, so the scan stops at the first castle that can help.
    for (int k = 1; k <= kLastCastle; ++k) {
        if (CanCastleReinforce(k, h, A, B, side) == 1) return 1;
    }
    return 0;
}

int HandleReinforcementRequest(int h, int A, int B, int p, int side, int k) {
    if (!IsCastleOnMap(k)) return 0;
    const int lord = castles[k].lord;
    const int owner = castles[k].house;
    const int player = gameHeader.playerPerson;
    const bool lordIsPlayer = player > 0 && lord == player;
    // A player asking his own castle gets no message and causes no grudge, because the answer
    // there is his own.
    const bool playerAsks = player > 0 && p == player && !lordIsPlayer;

    // The castle asked forms the army; the asking side's castle is its own again afterwards.
    const int selected = uiState.selectedCastle;
    const int actingHouse = uiState.actingHouse;
    int accepted;
    if (lordIsPlayer) {
        accepted = reinforcementAnswer != nullptr ? reinforcementAnswer(h, A, B, p, side, k) : 0;
    } else {
        uiState.selectedCastle = k;
        // The army is composed only after a yes, since && skips ComposeAndLaunchArmy on a no.
        accepted =
            DecideReinforcementAnswer(p, k) == 1 && ComposeAndLaunchArmy(sortieReinforcement, side, 0) == 1;
    }
    // Both values are restored after either branch, so the caller keeps its own selection whatever
    // the answer code set.
    uiState.selectedCastle = selected;
    uiState.actingHouse = actingHouse;

    if (accepted == 0) {
        if (playerAsks) {
            TellPlayerTheAnswer(lord, owner, "は援軍要請を拒否しました。");
            // Only a refused player request costs goodwill; a refused computer request leaves
            // relations as they were.
            ChangeGoodwill(h, owner, p, lord, -kThanks, false);
        }
        return 0;
    }
    if (playerAsks) TellPlayerTheAnswer(lord, owner, "は援軍派遣を承知しました。");
    SetReinforcementMarch(k, A);
    // Every granted request sets the march and gives thanks, whoever asked.
    ChangeGoodwill(h, owner, p, lord, kThanks, true);
    return 1;
}

int DecideReinforcementAnswer(int p, int k) {
    if (!IsCastleOnMap(k) || !IsValidPersonId(p)) return 0;
    const Castle& c = castles[k];
    if (c.gold < kReinforcementGold || c.totalTroops < kReinforcementTroops) return 0;
    // The decider is the castle's lord, else its corps commander, else the head of its house.
    const int decider = c.lord > 0 ? c.lord : (c.corpsCommander > 0 ? c.corpsCommander : HeadOf(c.house));
    // Asking oneself, or asking as the castle's own corps commander, is always granted once gold
    // and troops suffice.
    if (decider == p || (p > 0 && c.corpsCommander == p)) return 1;
    const Person& asker = persons[p];
    int chance;
    if (asker.house == c.house) {
        chance = IsValidPersonId(decider) ? affinity[p][decider] : 0;
        // Example within a house: affinity 40, a decider serving p (+50) and a daimyo asker (+50)
        // give 140, a sure yes.
        if (IsValidPersonId(decider) && decider > 0 && persons[decider].superior == p)
            chance += kServingBonus;
        if (asker.status == statusDaimyo) chance += kDaimyoBonus;
    } else {
        if (!IsValidHouseId(asker.house) || !IsValidHouseId(c.house)) return 0;
        const HouseRelation& r = houseRelations[asker.house][c.house];
        chance = r.friendship;
        if (r.treaty == treatyLiege) chance += kVassalBonus;
        // Example between houses: friendship 30, liege treaty +50, marriage +25 give 105, a sure
        // yes.
        if (r.married > 0) chance += kMarriageBonus;
    }
    if (chance >= kSureAnswer) return 1;
    // Otherwise the answer is a roll of KitRand() modulo 101 against chance, e.g. chance 60
    // accepts any roll below 60.
    return KitRand() % 101 < chance ? 1 : 0;
}

int CollectStaffCandidates(int q, ListRow* rows) {
    // All kPersonListRows entries are cleared, so the caller's array must hold that many.
    for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
    if (q <= 0 || !IsValidPersonId(q)) return 0;
    const int place = persons[q].location;
    int count = 0;
    // Collection stops once the list is full, and later candidates are left out.
    for (int id = 1; id < personLimit && count < kPersonListRows; ++id) {
        const Person& p = persons[id];
        if (p.state <= 0 || p.location != place || p.superior != q || p.injury == injuryDead) continue;
        if (IsPersonInAnyUnit(id) == 1) continue;
        ListRow& row = rows[count++];
        row.id = id;
        SetPersonRowRelations(row, q);
    }
    return count;
}

int ChooseUnitStaff(int unit, int slot, int mode) {
    if (unit < 1 || unit > kLastBattleUnit || slot < 0 || slot >= kUnitOfficers) return 0;
    OfficerSlot& s = battleUnits[unit].slot[slot];
    const int q = s.officer;
    if (q <= 0) return 0;
    ListRow rows[kPersonListRows];
    const int count = CollectStaffCandidates(q, rows);
    if (count == 0) return 0;
    const int player = gameHeader.playerPerson;
    if (player > 0 && q == player) {
        // Mode 0 returns before any list is shown, so the player's staff stays unchanged.
        if (mode == 0) return 1;
        if (PickStaffOfficers(rows, count) == 0) return 0;
    } else {
        ChooseStaffAutomatically(rows);
    }
    bool playerJoins = false;
    // Ticked rows fill the empty staff fields in list order; fields already set are kept, and
    // ticks beyond the free fields are ignored.
    for (int i = 0; i < count && (s.staff1 == 0 || s.staff2 == 0); ++i) {
        if (rows[i].ticked != 1) continue;
        int32_t& staff = s.staff1 == 0 ? s.staff1 : s.staff2;
        staff = rows[i].id;
        playerJoins = playerJoins || (player > 0 && rows[i].id == player);
    }
    // If the player himself is taken as staff, he is told in dialogue and the unit's lead slot
    // becomes player-controlled.
    if (playerJoins) {
        PlayTwoPersonDialogue(q, player, lineAskToJoinAsStaff, lineAcceptTask, 0, 0);
        battleUnits[unit].slot[0].playerControlled = 1;
    }
    // Also 1 when nothing was ticked, once a choice was offered.
    return 1;
}

void AssignSideStaff(int p, int side) {
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        // Only the units that stand ready take staff: not the fled or the fallen.
        const OfficerSlot& lead = battleUnits[u].slot[0];
        if (lead.status <= slotEmpty || lead.side != side) continue;
        for (int k = 0; k < kUnitOfficers; ++k) {
            const int officer = battleUnits[u].slot[k].officer;
            // p is left out because RunReinforcementSetup has already handled his slot through
            // ChooseUnitStaff.
            if (officer > 0 && officer != p) ChooseUnitStaff(u, k, 1);
            // The quit flag is checked after every slot, since a player's pick may close the game.
            if (uiState.quitFlag != 0) return;
        }
    }
}
