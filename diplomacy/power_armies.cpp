/*
 * Raises, settles and disbands the armies that local powers send to war. LaunchPowerArmy turns a
 * power's troops into a formation under a free house in the power-army range and launches it from
 * castle slot 0, restoring that record afterwards. It then gives each unit's leading slot a
 * commander made for the war, and the power keeps only the soldiers the form could not take. After
 * the battle, SettleCastleTakenByPower gives a taken castle to the hiring house or to a house
 * founded from a surviving commander, and DissolvePowerArmies sends survivors home and clears the
 * army houses and every temporary person. AskPowerForReinforcements and ChoosePowerReinforcement
 * pick the power that joins a side, through the shared reinforcementRows buffer.
 */
#include "diplomacy/power_armies.h"

#include "battle/army_launch.h"
#include "battle/reinforcements.h"
#include "events/uprisings.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "widgets/castle_list.h"
#include "widgets/list_screen.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/formation_ids.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/skill_ids.h"
#include "world/world_queries.h"

namespace {

// Soldiers in each marching row. A row is raised only while this many remain, and the leftover
// share added to each row later is capped at this too.
const int kRowSoldiers = 500;
// A unit is raised only while this many soldiers are left for it.
const int kLeastForAnotherUnit = 1500;
// Rice given as the sortie's provisions on an attack, since the army draws on no castle's stocks.
const int kArmyProvisions = 100000;
// Goodwill a march costs with the attacked house and with the house holding the power's castle.
const int kAttackedHouseResentment = 20;
const int kHomeHouseResentment = 10;
// What is left at home after a failed attack, in percent.
const int kAfterDefeatPercent = 70;
// Row state for a power that is listed but may not be asked: one that never fights, is out of
// reach, or has refused.
const int32_t kUnavailableRow = 1;
// Bounds the computer's retries; each failed launch also marks one more row unavailable, so the
// loop ends sooner once no row is left.
const int kChooseTries = 50;

// The founder of a power's new house takes his rice along.
const int kFounderProvisions = 1000;
// Friendship the founded house starts with toward the power that founded it.
const int kFounderPowerFriendship = 150;

// A house in this range is taken while it has a head or a sponsor power; FindFreePowerArmyHouse
// looks for neither.
bool IsPowerArmyHouse(int h) { return h >= kFirstPowerArmyHouse && h <= kLastPowerArmyHouse; }
// A power id counts only within 1..kLastPower and with a kind above powerNone.
bool IsPower(int p) { return p >= 1 && p <= kLastPower && localPowers[p].kind > powerNone; }

// Gives 0 for a castle off the map, so callers treat it like a castle of no house.
int OwnerOfCastle(int castle) { return IsCastleOnMap(castle) ? castles[castle].house : 0; }

// Takes the lowest free house in the range; 0 when every one is in use, and then no power can
// march.
int FindFreePowerArmyHouse() {
    for (int h = kFirstPowerArmyHouse; h <= kLastPowerArmyHouse; ++h) {
        if (houses[h].head == 0 && houses[h].sponsorPower == 0) return h;
    }
    return 0;
}

// Friendship is floored at 0 before the clamp. House 0 or an invalid id is skipped, so striking an
// ownerless castle costs no goodwill.
void LowerPowerFriendship(int house, int power, int by) {
    if (house <= 0 || !IsValidHouseId(house)) return;
    int& f = powerRelations[house][power].friendship;
    f = f - by < 0 ? 0 : f - by;
    ClampPowerRelation(house, power);
}

// Clears target and client but leaves orderKind as it is.
void DropOrder(LocalPower& power) {
    power.orderTarget = 0;
    power.orderClient = 0;
}

// Mounted gunners map to the mounted-gun troop type; every other unit type is passed on unchanged
// as a troop type.
int PowerTroopType(int unitType) { return unitType == powerUnitMountedGunners ? troopMountedGuns : unitType; }

// The army form: units of five rows of 500, the soldiers left over spread on
// the rows that march. Returns the soldiers that stay at home.
int FillPowerArmyForm(FormationBlock& form, const LocalPower& power) {
    int s = power.troops;
    // n counts each row visited, including one where filling stopped for want of 500. With five
    // rows a unit, 4300 troops fill unit one (1800 left, enough for another) and three rows of
    // unit two (300 left). That makes n 9, so 300/9 = 33 goes to each of 8 rows and 36 stay home.
    int n = 0;
    const FormationDef& def = formationDefs[kFormationRabble];
    for (int g = 0; g < kArmyGroups; ++g) {
        FormationRow& first = form.rows[g][0];
        first.formation = kFormationRabble;
        // Pirates sail ironclads from scale 10 up and war ships below; only each unit's first row
        // carries the ship kind.
        if (power.kind == powerPirates) first.shipKind = power.scale >= 10 ? shipIronclad : shipWarShip;
        for (int r = 0; r < kArmyRows; ++r) {
            FormationRow& row = form.rows[g][r];
            row.officer = 0;
            ++n;
            // A row that cannot get a full 500 stays empty and ends this unit.
            if (s < kRowSoldiers) break;
            row.soldiers = kRowSoldiers;
            s -= kRowSoldiers;
            row.troopType = PowerTroopType(power.unitType);
            row.inUse = 1;
            row.backRow = def.slots[r].backRow;
        }
        // Another unit is begun only while at least 1500 soldiers remain.
        if (s <= 0 || s < kLeastForAnotherUnit) break;
    }
    if (s > 0 && n > 0) {
        // The leftover is spread over the rows in use, at most 500 more a row; the remainder of
        // the division stays home.
        int share = s / n;
        if (share > kRowSoldiers) share = kRowSoldiers;
        for (int g = 0; g < kArmyGroups; ++g) {
            for (int r = 0; r < kArmyRows; ++r) {
                FormationRow& row = form.rows[g][r];
                if (!IsFormationRowInUse(row)) continue;
                row.soldiers += share;
                s -= share;
            }
        }
    }
    return s;
}

// Overrides the sprite sets RaiseCommander gave only for the kinds listed. Merchants get sprites
// but no skill, and any other kind keeps both the sprites and the skills it had.
void GiveSkillsByKind(int g, int kind) {
    Person& c = persons[g];
    PersonSkills& k = personSkills[g];
    int sprites = -1;
    switch (kind) {
        case powerLocalSamurai:
            k.skill[0] = kSkillLocalSamurai;
            sprites = 20;
            break;
        case powerNinja:
            k.skill[0] = kSkillNinjutsu;
            k.skill[1] = kSkillRappa;
            sprites = 7;
            break;
        case powerPirates:
            k.skill[0] = kSkillNavalWarfare;
            sprites = 20;
            break;
        case powerMerchants: sprites = 0; break;
        case powerMonks:
            k.skill[0] = kSkillMonk;
            k.skill[1] = kSkillHolyPower;
            sprites = 9;
            break;
        default: break;
    }
    if (sprites >= 0) {
        c.spriteSet = sprites;
        c.duelSpriteSet = sprites;
    }
}

// Any unit type other than foot, archers and cavalry, mounted gunners among them, gets sniping.
int TacticByUnitType(int unitType) {
    switch (unitType) {
        case powerUnitFoot: return kSkillSpearWall;
        case powerUnitArchers: return kSkillVolley;
        case powerUnitCavalry: return kSkillCavalryCharge;
        default: return kSkillSniping;
    }
}

// A commander for the unit's leading slot, made for this war.
void RaiseCommander(OfficerSlot& slot, int house, const LocalPower& power) {
    // The commander belongs to the army's house and starts at the power's castle. When no person
    // can be made, the slot keeps no officer and is not otherwise changed.
    const int g = CreateGenericPerson(house, power.location, 0, kTemporarySlotKind, sexMale);
    if (g <= 0) return;
    Person& c = persons[g];
    slot.officer = g;
    slot.stamina = c.stamina;
    c.grade = gradeSeniorElder;
    // Leadership, valor and martial arts fall in 50..80 and each aptitude in 6..10, with base and
    // current values set alike.
    c.baseLeadership = c.leadership = KitRand() % 31 + 50;
    c.baseValor = c.valor = KitRand() % 31 + 50;
    c.baseMartialArts = c.martialArts = KitRand() % 31 + 50;
    for (int a = 0; a < kAptitudeCount; ++a) c.baseAptitude[a] = c.aptitude[a] = KitRand() % 5 + 6;
    c.troops = slot.soldiers;
    c.spriteSet = 2;
    c.duelSpriteSet = 0;
    personSkills[g].tactic[0] = TacticByUnitType(power.unitType);
    GiveSkillsByKind(g, power.kind);
}

// Every slot of the army's house takes the power's training, but only slot 0 of each unit gets a
// commander.
void RaiseCommanders(int house, const LocalPower& power) {
    for (int u = 1; u <= kLastBattleUnit; ++u) {
        for (int s = 0; s < kUnitOfficers; ++s) {
            OfficerSlot& slot = battleUnits[u].slot[s];
            if (slot.soldiers <= 0 || slot.house != house) continue;
            slot.training = power.training;
            if (s == 0) RaiseCommander(slot, house, power);
        }
    }
}

// The first commander of the army still alive and in play.
int FindLivingCommander(int house) {
    // Scans the temporary persons in id order and takes the first active one of the house.
    for (int p = kFirstTemporaryPerson; p <= kLastTemporaryPerson; ++p) {
        if (persons[p].house == house && persons[p].state == personActive) return p;
    }
    return 0;
}

// Used when no house can be founded: the taken castle keeps no owner, soldiers, lord or corps
// commander.
void LeaveCastleOwnerless(Castle& c) {
    c.house = 0;
    c.troops = 0;
    c.lord = 0;
    c.corpsCommander = 0;
}

// Officers of another house do not stay in charge of a castle handed over.
void KeepOfficersOfHouse(Castle& c, int house) {
    if (c.lord > 0 && (!IsValidPersonId(c.lord) || persons[c.lord].house != house)) c.lord = 0;
    if (c.corpsCommander > 0 && (!IsValidPersonId(c.corpsCommander) || persons[c.corpsCommander].house != house))
        c.corpsCommander = 0;
}

void FoundHouse(int power, int army, int castle) {
    Castle& x = castles[castle];
    const int n = FindFreeHouseSlot();
    const int founder = FindLivingCommander(army);
    // The commander is a temporary person, and DissolvePowerArmies clears all of those. The
    // founder therefore lives on as a copy in a free generic slot. Lacking a house slot, a living
    // commander or a person slot, the castle is left ownerless.
    const int p = n > 0 && founder > 0 ? FindFreePersonSlot(kFirstGenericPerson, kLastGenericPerson + 1) : 0;
    if (p == 0) {
        LeaveCastleOwnerless(x);
        return;
    }
    ClearHouseRecord(n);
    CopyPersonRecord(p, founder);
    SeatFoundingHead(n, castle, p);
    Person& head = persons[p];
    head.superior = 0;
    head.provisions = kFounderProvisions;
    head.fief = 0;
    ClampPersonValues(p);
    // The new house is named after the founder's family name with 家 appended.
    ConcatText(houseNames[n], familyNames[p], "家");
    SetUpFoundedHouse(n, castle, p, head.training);
    powerRelations[n][power].friendship = kFounderPowerFriendship;
    ConcatTextLong(textLine, powerNames[power], "は大名になりました。");
    ShowMessage(textLine);
}

void ChargeReinforcement(int house, int power) {
    PowerRelation& r = powerRelations[house][power];
    // Contribution 40 costs (100−40)/2 = 30 friendship, the cap, and contribution 80 costs 10;
    // either way contribution drops to 0. At 100 or more, the cost is 100 contribution and no
    // friendship.
    if (r.contribution < 100) {
        int penalty = (100 - r.contribution) / 2;
        if (penalty > 30) penalty = 30;
        r.contribution = 0;
        r.friendship -= penalty;
    } else {
        r.contribution -= 100;
    }
    ClampPowerRelation(house, power);
}

bool IsPowerInReach(int power, int b, int b2) {
    // A nonzero reinforcementRange in the header lets every power reach any battle.
    if (gameHeader.reinforcementRange != 0) return true;
    const int l = localPowers[power].location;
    if (!IsCastleOnMap(l)) return false;
    // A link from the power's castle to either battle castle is enough. Otherwise only the first
    // castle is measured, by map distance within kReinforcementReach.
    if (IsValidCastleId(b) && castleLinks[l][b] > 0) return true;
    if (IsValidCastleId(b2) && castleLinks[l][b2] > 0) return true;
    if (!IsValidCastleId(b)) return false;
    return ManhattanDistance(castles[l].mapX, castles[l].mapY, castles[b].mapX, castles[b].mapY) <=
           kReinforcementReach;
}

// Powers friendly enough to the house and not more to the other side, in id order.
int BuildReinforcementRows(ListRow* rows, int house, int other, int b, int b2) {
    // Rows are cleared first, so the list ends at the first row with id 0, where
    // ChoosePowerReinforcement stops reading.
    for (int i = 0; i < kLocalPowerListRows; ++i) rows[i] = ListRow{};
    int count = 0;
    for (int p = 1; p <= kLastPower && count < kLocalPowerListRows; ++p) {
        if (!IsPower(p)) continue;
        const int f = powerRelations[house][p].friendship;
        const int fo = other > 0 && IsValidHouseId(other) ? powerRelations[other][p].friendship : 0;
        // Friendship 120 with the house and 110 with the other side lists the power. Against 130,
        // or with the other side at 150 or more, it is left out.
        if (f < 100 || fo >= 150 || fo >= f) continue;
        ListRow& row = rows[count++];
        row.id = p;
        const int kind = localPowers[p].kind;
        // Court, ninja and merchant powers, and any power out of reach, appear on the list but
        // cannot be chosen.
        const bool neverFights = kind == powerCourt || kind == powerNinja || kind == powerMerchants;
        row.state = neverFights || !IsPowerInReach(p, b, b2) ? kUnavailableRow : 0;
        PowerRowFriendship(row) = f;
        PowerRowContribution(row) = powerRelations[house][p].contribution;
    }
    return count;
}

// Shared buffer, refilled by each AskPowerForReinforcements call and read by the list screen or by
// the computer's choice.
ListRow reinforcementRows[kLocalPowerListRows];

}  // namespace

int LaunchPowerArmy(int power, int mode, int side) {
    if (!IsPower(power)) return 0;
    LocalPower& pw = localPowers[power];
    // Below kPowerArmyLeastTroops nothing marches and no house is taken.
    if (pw.troops < kPowerArmyLeastTroops) return 0;
    const int t = FindFreePowerArmyHouse();
    if (t == 0) return 0;
    int x = pw.orderTarget;
    const int q = pw.orderClient;
    const int l = IsCastleOnMap(pw.location) ? pw.location : 0;
    const bool attack = mode == powerArmyHiredAttack || mode == powerArmyOwnAttack;
    if (mode == powerArmyHiredAttack) {
        if (pw.troops < kPowerHiredAttackLeastTroops) return 0;
        // The order is dropped when its client is gone, the target has no owner, or the client's
        // house already holds it. Too few troops return 0 but keep the order.
        const bool clientGone = q <= 0 || !IsValidPersonId(q) || persons[q].state != personActive ||
                                persons[q].house <= 0;
        if (clientGone || OwnerOfCastle(x) <= 0 || OwnerOfCastle(x) == persons[q].house) {
            DropOrder(pw);
            return 0;
        }
    }
    if (mode == powerArmyOwnAttack) {
        // An own attack strikes the power's own castle, so a power whose castle is not on the map
        // cannot make one.
        if (l == 0) return 0;
        x = l;
    }
    // The defender is read before the launch, so the resentment below falls on the house that held
    // the castle when the army set out.
    const int defender = attack ? OwnerOfCastle(x) : 0;

    FormationBlock form{};
    SortieTotals totals{};
    // Naming the house and setting its sponsor marks it taken; a failed launch frees it again
    // through ClearHouseRecord.
    CopyText(houseNames[t], powerNames[power]);
    houses[t].sponsorPower = power;
    const int home = FillPowerArmyForm(form, pw);

    // The army leaves from no castle: no castle's stocks are touched.
    const int selected = uiState.selectedCastle;
    // With selection 0 the launch works on castle slot 0. That record is copied here and written
    // back after, undoing whatever LaunchArmy changed in it.
    const Castle noCastle = castles[0];
    uiState.selectedCastle = 0;
    int launched = 0;
    if (attack) {
        totals.provisions = kArmyProvisions;
        totals.targetCastle = x;
        // An attack always marches as attacker with the irregular sortie kind and 100000 rice; a
        // reinforcement takes the side given and no provisions.
        launched = LaunchArmy(form, totals, sortieIrregularAttack, sideAttacker, t);
    } else {
        launched = LaunchArmy(form, totals, sortieReinforcement, side, t);
    }
    castles[0] = noCastle;
    // A failed launch restores the selection and frees the house, and the power keeps all its
    // troops.
    if (launched == 0) {
        uiState.selectedCastle = selected;
        ClearHouseRecord(t);
        return 0;
    }
    RaiseCommanders(t, pw);

    // The announcement needs an order client; it is skipped when the target already belongs to his
    // house.
    if (attack && q > 0 && IsValidPersonId(q) && OwnerOfCastle(x) != persons[q].house) {
        ConcatTextLong(textLine, powerNames[power], "が");
        ConcatTextLong(textLine, textLine, CastleName(x));
        ConcatTextLong(textLine, textLine, "に攻め込みました。");
        ShowMessage(textLine);
    }
    if (attack) LowerPowerFriendship(defender, power, kAttackedHouseResentment);
    // Only now does the power lose the marching soldiers; DissolvePowerArmies returns the
    // survivors.
    pw.troops = home;
    if (attack) {
        // An attack starts the war at once by switching the game to the enemy-attack state.
        warState.warKind = warLocalPowerAttack;
        uiState.mainState = GameState::enemyAttack;
    }
    // Every march, reinforcements included, costs 10 goodwill with the house holding the power's
    // own castle; with no castle on the map, nothing is lost.
    LowerPowerFriendship(OwnerOfCastle(l), power, kHomeHouseResentment);
    uiState.selectedCastle = selected;
    return 1;
}

void SettleCastleTakenByPower() {
    const int t = warState.attackerHouse;
    const int x = warState.battleCastle;
    // Only wars whose attacker is a power-army house with a valid sponsoring power are settled
    // here.
    if (!IsPowerArmyHouse(t) || !IsCastleOnMap(x)) return;
    const int power = houses[t].sponsorPower;
    if (!IsPower(power)) return;
    LocalPower& pw = localPowers[power];
    const int q = pw.orderClient;
    const int hq = q > 0 && IsValidPersonId(q) ? persons[q].house : 0;
    const bool won = warState.result == resultAttackerWon;
    Castle& c = castles[x];
    // A hired attack settles for a client whose house is below the uprising house. The order is
    // dropped whether or not the castle fell.
    if (hq >= 1 && hq < kUprisingHouse && pw.orderKind == powerOrderAttack) {
        if (won) {
            c.house = hq;
            // Lord and corps commander stay only if they belong to the receiving house.
            KeepOfficersOfHouse(c, hq);
            ConcatTextLong(textLine, powerNames[power], "は攻め落とした");
            ConcatTextLong(textLine, textLine, CastleName(x));
            ConcatTextLong(textLine, textLine, "を@n");
            ConcatTextLong(textLine, textLine, hq == PlayerRecordedHouse() ? "当家" : HouseName(hq));
            ConcatTextLong(textLine, textLine, "に譲渡しました。/@");
            ShowMarkupMessage(textLine);
        } else {
            // 2000 troops held by the power become 1400.
            pw.troops = pw.troops * kAfterDefeatPercent / 100;
        }
        DropOrder(pw);
        return;
    }
    // An own attack, or a hired one whose client has no such house any more: a won castle goes to
    // a house the power founds.
    if (!won) {
        pw.troops = pw.troops * kAfterDefeatPercent / 100;
        return;
    }
    FoundHouse(power, t, x);
}

void DissolvePowerArmies() {
    // Every house from the uprising house up with a sponsor power is dissolved, not only the
    // power-army range.
    for (int h = kUprisingHouse; h <= kLastHouse; ++h) {
        const int s = houses[h].sponsorPower;
        if (s <= 0) continue;
        if (IsPower(s)) {
            LocalPower& pw = localPowers[s];
            for (int u = 1; u <= kLastBattleUnit; ++u) {
                // A unit belongs to the house by its slot 0; then the soldiers and wounded of
                // every slot return to the power.
                if (battleUnits[u].slot[0].house != h) continue;
                for (int k = 0; k < kUnitOfficers; ++k) {
                    const OfficerSlot& slot = battleUnits[u].slot[k];
                    if (slot.soldiers > 0) pw.troops += slot.soldiers;
                    if (slot.wounded > 0) pw.troops += slot.wounded;
                }
            }
        }
        for (int p = 1; p < kPersonSlots; ++p) {
            // Every person of the house with a nonzero birth year is cleared before the house
            // record.
            if (persons[p].birthYear != 0 && persons[p].house == h) ClearPersonRecord(p);
        }
        ClearHouseRecord(h);
    }
    // No one made for a war outlives it, whoever made him.
    ClearTemporaryPersons();
}

int ChoosePowerReinforcement(int house, ListRow* rows, int side) {
    for (int tries = 0; tries < kChooseTries; ++tries) {
        int best = -1;
        // Rows are filled from the top, so the first id 0 ends the list.
        for (int i = 0; i < kLocalPowerListRows && rows[i].id > 0; ++i) {
            if (rows[i].state != 0 || !IsPower(rows[i].id)) continue;
            // The comparison is strict, so on equal troops the earlier row, the lower id, is kept.
            if (best < 0 || localPowers[rows[i].id].troops > localPowers[rows[best].id].troops) best = i;
        }
        if (best < 0) return 0;
        const int power = rows[best].id;
        if (LaunchPowerArmy(power, powerArmyReinforcement, side) == 1) {
            ChargeReinforcement(house, power);
            return power;
        }
        // A power that refused is marked, so the next try takes the next strongest.
        rows[best].state = kUnavailableRow;
    }
    return 0;
}

int AskPowerForReinforcements(int house, int battleCastle, int secondCastle, int lord, int side,
                              int interactive) {
    // A house at or above the uprising house never asks.
    if (gameHeader.noReinforcements == 1 || house <= 0 || house >= kUprisingHouse) return 0;
    // The opposing house lets BuildReinforcementRows leave out powers that favour it.
    const int other = side == sideAttacker ? warState.defenderHouse : warState.attackerHouse;
    ListRow* rows = reinforcementRows;
    const int count = BuildReinforcementRows(rows, house, other, battleCastle, secondCastle);
    if (count == 0) return 0;
    const int player = gameHeader.playerPerson;
    if (interactive == 0) {
        // When the lord is the player this only reports that asking is possible; no power is
        // launched here.
        if (player > 0 && lord == player) return 1;
        return ChoosePowerReinforcement(house, rows, side) > 0 ? 1 : 0;
    }
    // A refusal brings the list back on the page the player had turned to.
    ListPage page{0, (count - 1) / kListRowsPerPage};
    while (true) {
        const int power = ShowLocalPowerList(rows, &page, nullptr);
        // Leaving the list, or an invalid choice, asks no one.
        if (power <= 0 || !IsPower(power)) return 0;
        if (LaunchPowerArmy(power, powerArmyReinforcement, side) == 1) {
            ConcatTextLong(textLine, powerNames[power], "は援軍派遣を承知しました。");
            ShowMessage(textLine);
            ChargeReinforcement(house, power);
            return 1;
        }
        ConcatTextLong(textLine, powerNames[power], "は援軍派遣を拒否しました。");
        ShowMessage(textLine);
        for (int i = 0; i < count; ++i) {
            // The refusing power stays listed but can no longer be chosen.
            if (rows[i].id == power) rows[i].state = kUnavailableRow;
        }
        Sleep(30);
        // The quit flag ends the loop with no power joined.
        if (uiState.quitFlag != 0) return 0;
    }
}
