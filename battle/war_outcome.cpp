/*
 * Carries a castle attack from its start to its settlement. BeginCastleAttack fields the defenders
 * and decides how the battle is run. After the battle, ResolveWarOutcome either turns a won field
 * battle into the siege, or hands the result to CaptureCastle or RepelAttack, which apply losses,
 * awards and the men's return, and then clears warState and every battle unit. All these functions
 * share warState and battleUnits, and the settlement depends on the order of its steps: casualties
 * and captives come before the men go home, and the castle changes hands before the defender's
 * remaining castles are checked.
 */
#include "battle/war_outcome.h"

#include <initializer_list>

#include "ai/army_composition.h"
#include "battle/captives.h"
#include "battle/reinforcements.h"
#include "battle/sortie.h"
#include "battle/succession.h"
#include "diplomacy/power_armies.h"
#include "domestic/recruit_soldiers.h"
#include "events/castle_taking.h"
#include "events/uprisings.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kAttackSoundOthers = 17;
const int kAttackSoundPlayer = 100;
const int kAttackPublicOrderLoss = 15;
const int kFriendshipCap = 40;
const int kSiegeLeastMorale = 50;
const int kMarchingForGood = 30;  // a march this long means the unit had left the field
const int kCommanderMerit = 4, kCommanderFame = 4;
const int kOfficerMerit = 3, kOfficerFame = 2;
const int kStaffMerit = 3, kStaffFame = 1;
const int kVictoryGold = 200;
const int kStaffGold = 100;

// Slot 0 stands for the whole unit: its status, side and origin castle are read on behalf of every
// slot in that unit.
OfficerSlot& Slot(int unit, int slot) { return battleUnits[unit].slot[slot]; }
bool IsPresent(int unit) { return battleUnits[unit].slot[0].status != slotEmpty; }

// An invalid house counts as holding 0 castles.
int CastleCountOf(int house) { return IsValidHouseId(house) ? houses[house].castleCount : 0; }

void Say(const char* a, const char* b, const char* c = "", const char* d = "", const char* e = "",
         const char* f = "") {
    // The first two parts start the line anew, so no earlier text stays in textLine.
    ConcatTextLong(textLine, a, b);
    for (const char* part : {c, d, e, f}) ConcatTextLong(textLine, textLine, part);
    ShowMessage(textLine);
}

// Every fighting slot of the beaten side keeps 90 to 95 % of its soldiers and
// 80 to 90 % of its wounded.
void ApplyDefeatLosses(int beatenSide) {
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        if (!IsPresent(u) || Slot(u, 0).side != beatenSide) continue;
        for (int s = 0; s < kUnitOfficers; ++s) {
            OfficerSlot& slot = Slot(u, s);
            if (slot.status == slotEmpty) continue;
            // k runs from 5 to 10, so 200 soldiers with k of 7 become 200*93/100 = 186; the
            // wounded lose 10 to 20 %, and the integer division rounds down.
            const int k = KitRand() % 6 + 5;
            slot.soldiers = slot.soldiers * (100 - k) / 100;
            const int wk = KitRand() % 11 + 10;
            slot.wounded = slot.wounded * (100 - wk) / 100;
        }
    }
}

void AddTroopKindGoods(int troopType, int n, int32_t& horses, int32_t& guns) {
    // Mounted guns add to both horses and guns.
    if (troopType == troopCavalry || troopType == troopMountedGuns) horses += n;
    if (troopType == troopGuns || troopType == troopMountedGuns) guns += n;
}

}  // namespace

void BeginCastleAttack() {
    const int c = warState.battleCastle;
    const int u = warState.attackerCommanderUnit;
    if (!IsCastleOnMap(c) || u <= 0 || u > kLastBattleUnit) {
        // Without a castle on the map or a valid commander unit, the war ends still marked
        // running, so ResolveWarOutcome neither captures nor repels and only clears the war.
        warState.result = resultRunning;
        uiState.mainState = GameState::warOutcome;
        return;
    }
    // A commander of no valid house attacks as house 0.
    const int attacker = IsValidHouseId(Slot(u, 0).house) ? Slot(u, 0).house : 0;
    const int defender = castles[c].house;
    const int lord = castles[c].lord;
    const int player = gameHeader.playerPerson;
    const int origin = IsValidCastleId(Slot(u, 0).originCastle) ? Slot(u, 0).originCastle : 0;

    // The retreat castle is chosen now, while the castle still belongs to the defender, because
    // FindRetreatCastle only looks at castles of the same house.
    warState.retreatCastle = FindRetreatCastle(c);
    const int defenceType = warState.warKind == warHouseWar ? sortieDefence : sortieDefenceAgainstIrregulars;
    RunReinforcementSetup(attacker, c, origin, castles[origin].lord, sideAttacker);
    PlaySoundEffect(uiState.actingPerson == player ? kAttackSoundPlayer : kAttackSoundOthers, settings.soundEffectsOff);
    castles[c].publicOrder -= kAttackPublicOrderLoss;
    if (castles[c].publicOrder < 0) castles[c].publicOrder = 0;
    if (defender > 0 && PlayerRecordedHouse() == defender && lord != player) {
        Say("当家の", CastleName(c), "に", HouseName(attacker), "の軍勢が攻めてきました！");
    }
    if (defender > 0) {
        int32_t& friendship = houseRelations[attacker][defender].friendship;
        // Friendship of 55 drops to 45 and is then capped at 40; 30 stays 30; 15 becomes 13.
        if (friendship >= 40) {
            friendship -= 10;
        } else if (friendship <= 20) {
            friendship -= 2;
        }
        if (friendship > kFriendshipCap) friendship = kFriendshipCap;
        SyncHouseRelation(attacker, defender);
    }

    if (defender <= 0) {
        // A castle nobody holds falls without a word.
        warState.result = resultAttackerWon;
        uiState.mainState = GameState::warOutcome;
        return;
    }
    uiState.selectedCastle = c;
    int defended = 0;
    if (player > 0 && lord == player) {
        Say(CastleName(c), "に", HouseName(attacker), "の軍勢が攻めて来ました");
        // A player who is lord of the castle composes the defence himself; any other lord's
        // defence is composed by the computer with target 0.
        defended = LaunchPlayerSortie(defenceType, sideDefender);
    } else {
        defended = ComposeAndLaunchArmy(defenceType, sideDefender, 0);
    }
    // With no defending army, the castle is given up without a battle; the message shows only in
    // the player's turn or when the war is not running in the background.
    if (defended == 0) {
        if (uiState.actingPerson == player || warState.background == 0) {
            Say(HouseName(defender), "は", CastleName(c), "を放棄しました");
        }
        warState.result = resultAttackerWon;
        uiState.mainState = GameState::warOutcome;
        return;
    }
    RunReinforcementSetup(defender, c, c, lord, sideDefender);
    uiState.mainState = GameState::battleSetup;
    // Runs after the defender's reinforcements are set up, so its check for player-controlled
    // slots covers them too.
    AskDirectCommand();
    if (warState.warKind == warHouseWar && settings.noInterceptQuestion == 0) {
        if (player > 0 && lord == player) {
            if (AskYesNo("迎撃しますか？") == 1) warState.fieldBattle = 1;
        } else {
            // A computer lord in a house war always meets the attacker in the field, unless the
            // intercept question is switched off, in which case fieldBattle is left as it is.
            warState.fieldBattle = 1;
        }
    }
}

void AskDirectCommand() {
    // Finding one player-controlled slot ends the unit loop once that unit is done.
    bool commanded = false;
    for (int u = 1; u <= kLastBattleUnit && !commanded; ++u) {
        if (!IsPresent(u)) continue;
        for (int s = 0; s < kUnitOfficers; ++s) {
            if (Slot(u, s).playerControlled == 1) commanded = true;
        }
    }
    // Answering yes keeps player control and returns before warState.background is set.
    if (commanded && AskYesNo("直接采配を取りますか？") == 1) return;
    // Answering no clears player control from every slot; with no player slot at all, the war
    // simply goes to the background.
    if (commanded) {
        for (int u = 1; u <= kLastBattleUnit; ++u) {
            if (!IsPresent(u)) continue;
            for (int s = 0; s < kUnitOfficers; ++s) Slot(u, s).playerControlled = 0;
        }
    }
    warState.background = 1;
}

void ResolveWarOutcome() {
    if (warState.result == resultFieldBattleWon) {
        // The field is won: the same armies meet again under the castle's walls.
        for (int u = 1; u <= kLastBattleUnit; ++u) {
            for (int s = 0; s < kUnitOfficers; ++s) {
                OfficerSlot& slot = Slot(u, s);
                if (slot.status == slotEmpty || slot.status == slotGone) continue;
                slot.status = slotOnField;
                // The wounded rejoin the ranks in full before the siege, and morale, its cap and
                // stamina get floors; an officer with 80 stamina on record starts the siege with
                // at least 40.
                slot.soldiers += slot.wounded;
                slot.wounded = 0;
                // A march of 30 days or more is cut to 0.
                if (slot.daysToArrive >= kMarchingForGood) slot.daysToArrive = 0;
                if (slot.morale < kSiegeLeastMorale) slot.morale = kSiegeLeastMorale;
                if (slot.moraleCap < kSiegeLeastMorale) slot.moraleCap = kSiegeLeastMorale;
                const int halfStamina = IsValidPersonId(slot.officer) ? persons[slot.officer].stamina / 2 : 0;
                if (slot.stamina < halfStamina) slot.stamina = halfStamina;
            }
        }
        warState.fieldBattle = 0;
        warState.defenderBaseCell = 0;
        warState.attackerBaseCell = 0;
        // The result stays "field won" until the castle's battle stands: the
        // set-up then keeps the battle's music and screen for the siege.
        uiState.mainState = GameState::battleSetup;
        return;
    }

    // Only the two decided results settle the castle; the kind-specific steps after them run
    // whatever the result.
    if (warState.result == resultAttackerWon) CaptureCastle();
    if (warState.result == resultDefenderWon) RepelAttack();
    if (warState.warKind == warUprising) ResolveUprisingOutcome();
    if (warState.warKind == warCastleTaking) ResolveCastleTaking();
    if (warState.warKind == warLocalPowerAttack) SettleCastleTakenByPower();
    DissolvePowerArmies();

    // Everything the war held is cleared here, so any step that needs warState or the battle units
    // must come before this line.
    warState = WarState{};
    for (BattleUnit& unit : battleUnits) unit = BattleUnit{};
    ValidateCastleLords();
    // The posts may send men after their superiors: counted once they stand.
    RecomputePosts();
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();

    // The turn the war interrupted goes on, unless the game has ended with
    // the player's death or the person whose turn it was died without heir.
    if (uiState.mainState == GameState::playerDeathEnding) return;
    const int acting = uiState.actingPerson;
    // A person whose id is invalid counts as still alive here.
    const bool actingGone = acting > 0 && IsValidPersonId(acting) && persons[acting].state == personDead;
    uiState.mainState = actingGone ? GameState::nextTurn : GameState::strategyTurn;
}

void CaptureCastle() {
    const int c = warState.battleCastle;
    const int defender = warState.defenderHouse;
    const int attacker = warState.attackerHouse;
    const int retreat = warState.retreatCastle;
    const int acting = IsValidPersonId(uiState.actingPerson) ? uiState.actingPerson : 0;
    // The houses are read from warState, not from the castle, and any invalid one leaves
    // everything as it is.
    if (!IsValidCastleId(c) || !IsValidHouseId(attacker) || !IsValidHouseId(defender)) return;

    if (warState.warKind == warCastleTaking) {
        // The taker breaks with those he took the castle from.
        for (int other : {castles[c].lord, castles[c].corpsCommander, houses[defender].head}) {
            if (other <= 0 || !IsValidPersonId(other) || other == acting) continue;
            // Only the taker's affinity toward each of them is set to 0, and the relation is
            // synced after each one.
            affinity[acting][other] = 0;
            SyncPersonRelation(acting, other);
        }
    }
    const int playerHouse = PlayerRecordedHouse();
    if (attacker > 0 && playerHouse == attacker) {
        if (castles[c].house > 0) {
            Say("当家の軍が", HouseName(defender), "の", CastleName(c), "を占拠しました！");
        } else {
            Say("当家の軍が", CastleName(c), "を占拠しました！");
        }
    }
    if (defender > 0 && playerHouse == defender) {
        Say("当家の", CastleName(c), "が", HouseName(attacker), "に奪われました！");
    }
    // The defender's count drops before the fame comparison below, so in that comparison the
    // castle counts for neither side.
    if (defender > 0) houses[defender].castleCount -= 1;

    // The defenders take their losses before any men are handed back, and captives are settled
    // before anyone moves to the retreat castle.
    ApplyDefeatLosses(sideDefender);
    ApplyBattleCasualties(sideAttacker);
    HandleCapturedPersons();
    const int lord = castles[c].lord;
    // A lord who now belongs to the winning house keeps the castle: the flag stops the relocation
    // below, the defenders' retreat in ReturnArmyToCastles and the change of owner.
    if (lord > 0 && IsValidPersonId(lord) && persons[lord].house == attacker) warState.castleLordJoinedAttacker = 1;
    if (defender > 0 && warState.castleLordJoinedAttacker == 0 && retreat > 0) RelocateDefeatedPersons();
    ReturnArmyToCastles(0);

    // An attacker with 2 castles against a defender with 4 gives 7 to the attacker and 4 to the
    // defender; more castles than the defender gives 5 and 2, and equal counts give 6 and 3.
    const int level = CastleCountOf(attacker) < CastleCountOf(defender)   ? 7
                      : CastleCountOf(attacker) > CastleCountOf(defender) ? 5
                                                                          : 6;
    ChangeHouseFame(attacker, level, 0);
    ChangeHouseFame(defender, level - 3, 1);

    // With nobody acting, person 0 is read, and ofWinners is then false, so it names no commander.
    const Person& p = persons[acting];
    const int from = IsValidCastleId(p.location) ? p.location : 0;
    // A castle won by someone outside the winning house (an uprising, a
    // castle taking, a power's army) is ruled by the house head directly.
    const bool ofWinners = acting > 0 && p.house == attacker;
    if (warState.castleLordJoinedAttacker == 0) {
        Castle& k = castles[c];
        k.house = attacker;
        k.lord = 0;
        int commander = 0;
        if (ofWinners && p.status == statusCorpsCommander) commander = acting;
        // A winning lord or retainer puts the castle under the corps commander of the castle he is
        // in.
        if (ofWinners && (p.status == statusCastleLord || p.status == statusRetainer)) commander = castles[from].corpsCommander;
        k.corpsCommander = commander;
    }
    // The castle follows the policy of the acting person's castle when both
    // answer to the same command (also one whose lord came over with it, and
    // one ruled directly like his). Nobody acting, or nobody in a castle,
    // gives no policy: the empty slot 0 would set the castle to manual.
    if (from > 0 && castles[c].corpsCommander == castles[from].corpsCommander) {
        castles[c].policy = castles[from].policy;
    }
    castles[c].unrestPending = 0;
    // HasNoCastleLeft scans castle owners, so it must come after the change of owner above.
    if (HasNoCastleLeft(defender) == 1) DestroyHouse(defender, attacker, 0);
}

void RepelAttack() {
    const int c = warState.battleCastle;
    const int defender = warState.defenderHouse;
    const int attacker = warState.attackerHouse;
    if (!IsValidCastleId(c) || !IsValidHouseId(attacker) || !IsValidHouseId(defender)) return;
    const int playerHouse = PlayerRecordedHouse();
    if (attacker > 0 && playerHouse == attacker) {
        Say("当家の軍が", HouseName(defender), "の", CastleName(c), "攻略に失敗しました！");
    }
    if (defender > 0 && playerHouse == defender) {
        Say("当家の", CastleName(c), "の軍は", HouseName(attacker), "の軍を撃退しました！");
    }
    ApplyDefeatLosses(sideAttacker);
    ApplyBattleCasualties(sideDefender);
    HandleCapturedPersons();
    // With 1, every unit goes back to its own origin castle, and the defenders go back to the
    // castle they held.
    ReturnArmyToCastles(1);
    const int level = CastleCountOf(attacker) > CastleCountOf(defender)   ? 7
                      : CastleCountOf(attacker) < CastleCountOf(defender) ? 5
                                                                          : 6;
    ChangeHouseFame(attacker, level - 3, 1);
    // Mirrors the capture: an attacker with more castles than the defender gives 7 to the defender
    // and 4 to the attacker, while fewer gives 5 and 2.
    ChangeHouseFame(defender, level, 0);
}

void ApplyBattleCasualties(int winnerSide) {
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        // Whether this is its side's commander unit is decided once from slot 0, and it applies to
        // every officer slot in the unit.
        const bool commanderUnit = (Slot(u, 0).side == sideAttacker && u == warState.attackerCommanderUnit) ||
                                   (Slot(u, 0).side == sideDefender && u == warState.defenderCommanderUnit);
        for (int s = 0; s < kUnitOfficers; ++s) {
            OfficerSlot& slot = Slot(u, s);
            const int p = slot.officer;
            if (p <= 0 || p >= personLimit) continue;
            if (slot.status == slotGone) {
                // An officer whose slot is gone is killed with an heir chosen, and he gets neither
                // an award nor any men back.
                KillPerson(p, kChooseHeir);
                continue;
            }
            // A slot no longer in use still names its officer: he takes his men back too.
            if (slot.house >= kUprisingHouse) continue;
            Person& officer = persons[p];
            if (slot.side == winnerSide) {
                if (commanderUnit) {
                    AwardMeritAndFame(p, kCommanderMerit, kCommanderFame, 0);
                } else {
                    AwardMeritAndFame(p, kOfficerMerit, kOfficerFame, 0);
                }
                // A winner earns 200 gold plus 100 for each staff member, so a winning officer
                // with two staff gets 400.
                officer.gold += kVictoryGold;
                for (int staff : {slot.staff1, slot.staff2}) {
                    if (staff <= 0 || staff >= personLimit) continue;
                    AwardMeritAndFame(staff, kStaffMerit, kStaffFame, 1);
                    officer.gold += kStaffGold;
                }
            }
            const int n = slot.soldiers + slot.wounded;
            // Soldiers and wounded go back to the officer whichever side won; the losers' numbers
            // were already cut by ApplyDefeatLosses before this call.
            officer.troops += n;
            AddTroopKindGoods(slot.troopType, n, officer.horses, officer.guns);
            ClampPersonValues(p);
        }
    }
}

void ReturnArmyToCastles(int castleFell) {
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        for (int s = 0; s < kUnitOfficers; ++s) {
            OfficerSlot& slot = Slot(u, s);
            if (slot.status == slotEmpty || slot.house >= kUprisingHouse) continue;
            int c = Slot(u, 0).originCastle;
            // With castleFell 0, defenders from the battle castle go to the retreat castle
            // instead, unless its lord came over or no retreat castle was found.
            if (castleFell == 0 && slot.side == sideDefender && warState.castleLordJoinedAttacker == 0 &&
                c == warState.battleCastle && warState.retreatCastle > 0) {
                c = warState.retreatCastle;
            }
            if (!IsCastleOnMap(c)) continue;
            Castle& k = castles[c];
            // Only men without an officer join the castle's garrison; an officer's men went back
            // to him in ApplyBattleCasualties.
            if (slot.officer == 0) {
                const int n = slot.soldiers + slot.wounded;
                AddTroopKindGoods(slot.troopType, n, k.horses, k.guns);
                // Training is merged using the garrison size before the new men are added, so this
                // line must stay above the addition.
                k.training = MergeTrainingLevels(k.troops, n, k.training, slot.training);
                k.troops += n;
            }
            if (slot.shipKind == shipWarShip) k.warships += 1;
            if (slot.shipKind == shipIronclad) k.ironShips += 1;
            slot.shipKind = shipNone;
            // Cannons and provisions belong to the unit as a whole, so only slot 0 hands them in;
            // ships come back from every slot.
            if (s == 0) {
                if (slot.cannon == 1) {
                    k.cannons += 1;
                    slot.cannon = 0;
                }
                if (u == warState.attackerCommanderUnit) k.provisions += warState.attackerProvisions;
                if (u == warState.defenderCommanderUnit) k.provisions += warState.defenderProvisions;
            }
            ClampCastleValues(c);
        }
    }
}

int FindRetreatCastle(int castle) {
    if (!IsCastleOnMap(castle)) return 0;
    const Castle& from = castles[castle];
    auto lordStatus = [](int c) {
        const int lord = castles[c].lord;
        // A castle with no valid lord reads the status of person 0.
        return IsValidPersonId(lord) ? persons[lord].status : persons[0].status;
    };
    int best = 0;
    for (int i = 1; i <= kLastCastle; ++i) {
        const Castle& k = castles[i];
        if (i == castle || !IsCastleOnMap(i) || k.house != from.house) continue;
        if (k.corpsCommander > 0 && from.corpsCommander > 0 && k.corpsCommander != from.corpsCommander) continue;
        // For a castle under a corps commander, a castle with no corps commander is allowed only
        // when its lord's status is not below statusDaimyo.
        if (from.corpsCommander > 0 && k.corpsCommander == 0 && lordStatus(i) < statusDaimyo) continue;
        if (best == 0) {
            best = i;
            continue;
        }
        const Castle& b = castles[best];
        // Among allowed castles, the first preference is the lost castle's own corps commander,
        // then a castle with no lord over one with a lord, then the lower lord status, then the
        // shorter Manhattan distance; on a full tie, the earlier castle stays.
        if (b.corpsCommander != from.corpsCommander && k.corpsCommander == from.corpsCommander) {
            best = i;
            continue;
        }
        if (b.corpsCommander == k.corpsCommander && b.lord > 0 && k.lord == 0) {
            best = i;
            continue;
        }
        if (lordStatus(i) != lordStatus(best)) {
            if (lordStatus(i) < lordStatus(best)) best = i;
            continue;
        }
        if (ManhattanDistance(k.mapX, k.mapY, from.mapX, from.mapY) < ManhattanDistance(b.mapX, b.mapY, from.mapX, from.mapY)) {
            best = i;
        }
    }
    return best;
}

void RelocateDefeatedPersons() {
    const int c = warState.battleCastle;
    const int r = warState.retreatCastle;
    if (!IsCastleOnMap(c) || !IsCastleOnMap(r)) return;
    // This runs before CaptureCastle hands the castle over, so h is still the defending house.
    const int h = castles[c].house;
    for (int i = 1; i < personLimit; ++i) {
        Person& p = persons[i];
        if (p.state != personActive || p.house != h || p.location != c || p.injury == injuryDead) continue;
        p.location = r;
        p.homeCastle = r;
        p.duty = 0;
        // The house's daimyo becomes lord of the retreat castle, and that castle's corps commander
        // is cleared.
        if (p.status == statusDaimyo) {
            castles[r].lord = i;
            castles[r].corpsCommander = 0;
        }
    }
}

int HasNoCastleLeft(int house) {
    // Invalid houses and houses without a head report 0, so CaptureCastle never destroys them.
    if (house <= 0 || house > kLastHouse || houses[house].head <= 0) return 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (castles[c].house == house) return 0;
    }
    return 1;
}
