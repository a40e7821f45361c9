/*
 * Handles castle uprisings and the local powers' monthly actions. ProcessUprisingsAndLocalPowers
 * walks the castles flagged with unrest and then the powers, and it stops as soon as a step
 * changes uiState.mainState or sets the quit flag, so the battle or outcome that step started runs
 * first. An uprising is either talked down by an envoy whose persuasion score must be positive,
 * with gifts taken from the castle, or met by an army launched under the reserved kUprisingHouse.
 * warState carries that battle to ResolveUprisingOutcome, which founds a new house from the
 * uprising's leader or ransacks the castle, then clears the reserved house.
 */
#include "events/uprisings.h"

#include <cstring>

#include "battle/army_launch.h"
#include "diplomacy/power_armies.h"
#include "diplomacy/power_plots.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/formation_ids.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/growth.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/skill_ids.h"
#include "world/world_queries.h"

namespace {

// What talks an uprising down: the envoy's gifts of speech, his rank, the gifts.
const struct {
    int effect;
    int bonus;
} kPersuasionEffects[] = {{kEffectDiplomacy, 50}, {kEffectOratory, 15}, {kEffectMusterMaster, 50}};
// The score must beat 250 minus the castle's popular support, so support 100 leaves 150 to
// overcome.
const int kDifficultyBase = 250;
// Gold adds a point per 100 and rice a point per 1000, and each non-zero gift adds 5 more.
const int kGoldPerPoint = 100, kRicePerPoint = 1000, kGiftBonus = 5;
const int kCalmedOrder = 30, kCalmedSupport = 30;
const int kPersuasionSkillProgress = 10;
const int kPersuasionPoliticsExperience = 16;

// The computer's gifts: steps and how many of each at most.
const int kRiceStep = 10000, kGoldStep = 1000, kGiftSteps = 10;

// The uprising's army: five units of five rows of villagers, its leader's row stronger.
const int kUprisingProvisions = 100000;
// This is the fame a house loses, floored at 0, when it gives up a castle to an uprising.
const int kUprisingFameLoss = 50;
const int kLeaderSpriteSet = 2;

int StatusBonus(int status) {
    switch (status) {
        case statusCastleLord: return 15;
        case statusCorpsCommander: return 20;
        case statusDaimyo: return 30;
        default: return 0;
    }
}

int EffectBonus(int person) {
    int bonus = 0;
    for (const auto& e : kPersuasionEffects)
        if (FindEffectSource(person, e.effect) > 0) bonus += e.bonus;
    return bonus;
}

// The uprising's soldiers take their training from the castle's troop quality; any quality other
// than weak or strong gives 70.
int TrainingByQuality(int quality) {
    switch (quality) {
        case qualityWeak: return 50;
        case qualityStrong: return 100;
        default: return 70;
    }
}

// The result is 0 for a castle off the map or without an owning house.
int OwnerOfCastle(int castle) { return IsCastleOnMap(castle) ? HouseOrNone(castles[castle].house) : 0; }

// Something the pass started must run first: a battle, a castle given up, the end of the game.
bool PassInterrupted(int32_t entry) { return uiState.mainState != entry || uiState.quitFlag != 0; }

}  // namespace

void ProcessUprisingsAndLocalPowers() {
    // The state on entry is compared after every step that may start a battle or end the game.
    const int32_t entry = uiState.mainState;
    for (int c = 1; c <= kLastCastle; ++c) {
        // HandleCastleUprising clears the flag before control comes back, so when the pass resumes
        // after the battle, that castle is skipped.
        if (castles[c].unrestPending != 1 || OwnerOfCastle(c) == 0) continue;
        HandleCastleUprising(c);
        if (PassInterrupted(entry)) return;
    }
    for (int p = 1; p <= kLastPower; ++p) {
        LocalPower& power = localPowers[p];
        if (power.kind == powerNone) continue;
        if (power.orderTarget > 0 && power.orderKind == powerOrderAttack) {
            LaunchPowerArmy(p, powerArmyHiredAttack, 0);
            if (PassInterrupted(entry)) return;
        }
        // TryLocalPowerAttack marks a power whose launch succeeded as acted this month, so it does
        // not attack again when the pass resumes.
        if (power.kind == powerLocalSamurai || power.kind == powerMonks) {
            TryLocalPowerAttack(p);
            if (PassInterrupted(entry)) return;
        }
        // A raid starts no battle and marks nothing: pirates who raided before
        // another power's battle raid again when the pass resumes after it.
        if (power.kind == powerPirates) CarryOutPowerRaid(p, 1);
    }
    // Sabotage and raid orders run only when no earlier step interrupted the pass.
    for (int p = 1; p <= kLastPower; ++p) {
        const LocalPower& power = localPowers[p];
        if (power.kind == powerNone || power.orderTarget <= 0) continue;
        if (power.orderKind == powerOrderSabotage) CarryOutPowerPlot(p);
        else if (power.orderKind == powerOrderRaid) CarryOutPowerRaid(p, 0);
    }
}

void HandleCastleUprising(int castle) {
    if (!IsCastleOnMap(castle)) return;
    if (IsPlayerPerson(castles[castle].lord)) {
        AskPlayerAboutUprising(castle);
    } else {
        ConcatTextLong(textLine, castleNames[castle], "下で一揆が発生しました。");
        ShowMessage(textLine);
        ResolveComputerUprising(castle);
    }
    castles[castle].unrestPending = 0;
}

int IsUprisingEnvoyCandidate(int person, int castle) {
    if (person < 1 || person >= personLimit || !IsCastleOnMap(castle)) return 0;
    const Person& p = persons[person];
    const Castle& c = castles[castle];
    // A candidate must be in play and not dead, stand in the castle and belong to its house. He
    // must also be its lord or directly under him.
    if (p.state <= 0 || p.injury == injuryDead) return 0;
    if (p.location != castle || p.house != c.house) return 0;
    return person == c.lord || p.superior == c.lord ? 1 : 0;
}

int ComputePersuasionScore(const PersuasionOrder& order, int castle) {
    const int e = PersonOrNobody(order.envoy);
    const Person& envoy = persons[e];
    // Politics 80, a diplomacy effect (50) and castle lord status (15) make 145, and 3000 gold
    // adds 30 + 5 for 180. Against support 50 the difficulty is 200, which leaves -20 and fails.
    int score = envoy.politics + EffectBonus(e) + StatusBonus(envoy.status);
    if (order.gold > 0) score += order.gold / kGoldPerPoint + kGiftBonus;
    if (order.rice > 0) score += order.rice / kRicePerPoint + kGiftBonus;
    return score - (kDifficultyBase - castles[CastleOrNone(castle)].popularSupport);
}

void RunUprisingPersuasion(const PersuasionOrder& order, int castle) {
    const int c = CastleOrNone(castle);
    if (c == 0) return;
    const int e = PersonOrNobody(order.envoy);
    const int score = ComputePersuasionScore(order, c);
    // The scene plays when the player holds the castle or is the envoy, before the outcome is
    // applied.
    if (IsPlayerPerson(castles[c].lord) || IsPlayerPerson(e)) PlayUprisingPersuasionScene(order, c, score > 0);
    if (score <= 0) {
        // A score of exactly 0 also fails.
        StartUprisingBattle(c);
    } else {
        Castle& k = castles[c];
        // Gifts are taken only on success; a failed persuasion costs nothing but starts the
        // battle.
        k.gold -= order.gold > 0 ? order.gold : 0;
        k.provisions -= order.rice > 0 ? order.rice : 0;
        k.publicOrder += kCalmedOrder;
        k.popularSupport += kCalmedSupport;
        ClampCastleValues(c);
        AwardMeritAndFame(e, 4, 2, 0);
    }
    // The nameless officer learns nothing: he is a different man each time.
    if (e == kNamelessPerson) return;
    // Diplomacy skill experience is added only while FindEffectSkill finds no diplomacy source.
    // Politics experience is added for every envoy but the nameless one.
    if (FindEffectSkill(e, kEffectDiplomacy) == 0)
        AddSkillExperience(e, kSkillDiplomacy, kPersuasionSkillProgress);
    AddAbilityExperience(e, abilityPolitics, kPersuasionPoliticsExperience);
}

void LaunchUprisingArmy(int castle) {
    const int c = CastleOrNone(castle);
    FormationBlock form{};
    SortieTotals totals{};
    const FormationDef& def = formationDefs[kFormationRabble];
    for (int g = 0; g < kArmyGroups; ++g) {
        // Only the first row of each group carries the formation. Every row gets a nameless
        // officer with 500 to 800 foot soldiers and the formation's back-row flag for its slot.
        form.rows[g][0].formation = kFormationRabble;
        for (int r = 0; r < kArmyRows; ++r) {
            FormationRow& row = form.rows[g][r];
            row.officer = kNamelessPerson;
            row.soldiers = KitRand() % 301 + 500;
            row.troopType = troopFoot;
            row.inUse = 1;
            row.backRow = def.slots[r].backRow;
        }
    }
    totals.provisions = kUprisingProvisions;
    totals.targetCastle = c;

    // The reserved house is renamed before each launch.
    CopyText(houseNames[kUprisingHouse], kUprisingHouseName);
    const int training = TrainingByQuality(castles[c].troopQuality);
    const int leader = CreateGenericPerson(kUprisingHouse, c, 0, kTemporarySlotKind, sexMale);
    // Without a free slot the army still launches under nameless officers alone, and the house
    // gets no new head.
    if (leader > 0) {
        Person& l = persons[leader];
        form.rows[0][0].officer = leader;
        houses[kUprisingHouse].head = leader;
        l.troops = 0;
        l.training = training;
        l.spriteSet = kLeaderSpriteSet;
        l.duelSpriteSet = 0;
        // The leader's row is raised to 800 to 1000 soldiers.
        form.rows[0][0].soldiers = KitRand() % 201 + 800;
    }

    // The army rises from the villages, not from a castle: no castle's stocks are touched.
    const int selected = uiState.selectedCastle;
    // LaunchArmy is given castle 0 as the selected castle. The copy taken here is written back
    // afterwards, so slot 0 ends unchanged whatever the launch did to it, and the player's
    // selection is then restored.
    const Castle noCastle = castles[0];
    uiState.selectedCastle = 0;
    LaunchArmy(form, totals, sortieIrregularAttack, sideAttacker, kUprisingHouse);
    castles[0] = noCastle;
    uiState.selectedCastle = selected;

    // After the launch, every unit slot of the uprising house that holds soldiers gets the
    // training drawn from the castle's troop quality.
    for (int u = 0; u <= kLastBattleUnit; ++u) {
        for (int s = 0; s < kUnitOfficers; ++s) {
            OfficerSlot& slot = battleUnits[u].slot[s];
            if (slot.soldiers > 0 && slot.house == kUprisingHouse) slot.training = training;
        }
    }
}

int StartUprisingBattle(int castle) {
    LaunchUprisingArmy(castle);
    warState.warKind = warUprising;
    // Changing mainState is what makes PassInterrupted stop the pass so the battle can run.
    uiState.mainState = GameState::enemyAttack;
    return 1;
}

int AbandonCastleToUprising(int castle) {
    const int h = OwnerOfCastle(castle);
    if (h > 0) {
        houses[h].fame -= kUprisingFameLoss;
        if (houses[h].fame < 0) houses[h].fame = 0;
    }
    LaunchUprisingArmy(castle);
    warState.warKind = warUprising;
    // The outcome is set directly to an attacker win in a field battle, so no battle is fought and
    // warOutcome handles the castle's loss.
    warState.result = resultAttackerWon;
    warState.fieldBattle = 1;
    uiState.mainState = GameState::warOutcome;
    return 1;
}

int DecideComputerPersuasion(int castle) {
    const int c = CastleOrNone(castle);
    if (c == 0) return 0;
    PersuasionOrder order{};
    int best = -1;
    // The envoy is the candidate with the highest politics plus effect bonus, with the lower id
    // winning ties. When there is no candidate, envoy stays 0 and the score is taken for nobody.
    for (int p = 1; p < personLimit; ++p) {
        if (!IsUprisingEnvoyCandidate(p, c)) continue;
        const int worth = persons[p].politics + EffectBonus(p);
        if (worth > best) {
            best = worth;
            order.envoy = p;
        }
    }
    const Castle& k = castles[c];
    // Rice is added first, 10000 at a time for up to ten steps, but only while the score is not
    // yet positive and the castle can pay the whole sum. Gold then follows the same way in steps
    // of 1000.
    for (int i = 0; i < kGiftSteps && ComputePersuasionScore(order, c) <= 0; ++i) {
        if (k.provisions < order.rice + kRiceStep) break;
        order.rice += kRiceStep;
    }
    for (int i = 0; i < kGiftSteps && ComputePersuasionScore(order, c) <= 0; ++i) {
        if (k.gold < order.gold + kGoldStep) break;
        order.gold += kGoldStep;
    }
    // If even the largest affordable gifts fail, nothing is spent and the caller starts the
    // battle.
    if (ComputePersuasionScore(order, c) <= 0) return 0;
    RunUprisingPersuasion(order, c);
    return 1;
}

void ResolveComputerUprising(int castle) {
    if (DecideComputerPersuasion(castle) == 1) {
        ShowMessage("一揆は説得に応じ沈静したようです。");
    } else {
        StartUprisingBattle(castle);
    }
}

void TryLocalPowerAttack(int power) {
    if (power < 1 || power > kLastPower) return;
    LocalPower& p = localPowers[power];
    if (p.kind != powerLocalSamurai && p.kind != powerMonks) return;
    const int h = OwnerOfCastle(p.location);
    // A power on an unowned castle or below kLocalPowerRisingTroops never rises.
    if (h == 0 || p.troops < kLocalPowerRisingTroops) return;
    const int f = powerRelations[h][power].friendship;
    if (f >= 50 || p.actedThisMonth >= 1) return;
    // The chance in a thousand is (50 - f) × 10 plus one: friendship 20 passes on draws 0 to 300,
    // about 30 %.
    if (KitRand() % 1000 > (50 - f) * 10) return;
    // The month mark is set only when the launch returns 1.
    if (LaunchPowerArmy(power, powerArmyOwnAttack, 0) == 1) p.actedThisMonth = 1;
}

namespace {

const int kInheritedHouseWords = 30;  // the uprising's standing passes to the house it founds

// The uprising plunders the castle and scatters: the land is left, poorer.
void RansackCastle(int c) {
    // The record is cleared first; then population falls to 80 % and five developments to 60 %.
    ClearCastleRecord(c);
    Castle& k = castles[c];
    k.population = k.population * 80 / 100;
    k.agriculture = k.agriculture * 60 / 100;
    k.commerce = k.commerce * 60 / 100;
    k.defense = k.defense * 60 / 100;
    k.smithing = k.smithing * 60 / 100;
    k.ranch = k.ranch * 60 / 100;
    ClampCastleValues(c);
    ShowMessage("一揆衆は城内を荒らし回った後に解散しました。");
}

void FoundUprisingHouse(int n, int c, int leader, int b) {
    // The new house is named from the leader's family name.
    ConcatText(houseNames[n], familyNames[leader], "家");
    // This copies the first 30 int32 words of the reserved house's record as one raw block.
    std::memcpy(&houses[n], &houses[kUprisingHouse], sizeof(int32_t) * kInheritedHouseWords);
    // SetUpFoundedHouse reads the leader's training before his record is copied and cleared, while
    // SeatFoundingHead later sets the head's own training to 80.
    SetUpFoundedHouse(n, c, b, persons[leader].training);

    // The generic slot b takes over the leader's record, and the leader's temporary slot is
    // cleared afterwards.
    CopyPersonRecord(b, leader);
    SeatFoundingHead(n, c, b);
    persons[b].fief = 1000;
    ClampPersonValues(b);
    ClearPersonRecord(leader);
}

}  // namespace

void SeatFoundingHead(int n, int c, int b) {
    Person& head = persons[b];
    head.house = n;
    head.location = c;
    head.homeCastle = c;
    head.status = statusDaimyo;
    head.grade = gradeHouseHead;
    head.troops = 1000;
    head.training = 80;
    houses[n].head = b;
    houses[n].established = 1;
}

void SetUpFoundedHouse(int n, int c, int b, int training) {
    for (int i = 1; i <= kLastHouse; ++i) {
        if (i == n || houses[i].head <= 0) continue;
        // Every house with a head starts neutral. The defender's house is set to 0 afterwards,
        // which overrides its neutral value.
        houseRelations[n][i].friendship = kNeutralFriendship;
        SyncHouseRelation(n, i);
    }
    const int beaten = warState.defenderHouse;
    if (beaten > 0 && beaten <= kLastHouse) {
        houseRelations[n][beaten].friendship = 0;
        SyncHouseRelation(n, beaten);
    }
    // The castle passes to the new house with fixed order, support, defense and troops, while gold
    // and provisions are added to what remains.
    Castle& k = castles[c];
    k.house = n;
    k.lord = b;
    k.corpsCommander = 0;
    k.publicOrder = 70;
    k.popularSupport = 120;
    k.defense = 1000;
    k.gold += 10000;
    k.provisions += 30000;
    k.troops = 5000;
    k.training = training;
    k.incomeRate = 40;
    ClampCastleValues(c);
}

void ResolveUprisingOutcome() {
    const int c = warState.battleCastle;
    if (warState.result == resultAttackerWon && IsCastleOnMap(c)) {
        // A house is founded only with a free house slot, a leader whose birth year is set and a
        // free generic person slot; otherwise the castle is ransacked.
        const int n = FindFreeHouseSlot();
        const int leader = houses[kUprisingHouse].head;
        const bool leaderKnown = leader > 0 && leader < personLimit && persons[leader].birthYear != 0;
        const int b = n > 0 && leaderKnown ? FindFreePersonSlot(kFirstGenericPerson, kLastGenericPerson + 1) : 0;
        if (b > 0) {
            FoundUprisingHouse(n, c, leader, b);
        } else {
            RansackCastle(c);
        }
    }
    // This sweep runs after the founding, when the new head has already moved to house n, so only
    // the uprising's remaining persons are cleared. It runs whatever the result.
    for (int i = 1; i < personLimit; ++i) {
        if (persons[i].house == kUprisingHouse) ClearPersonRecord(i);
    }
    ClearHouseRecord(kUprisingHouse);
}
