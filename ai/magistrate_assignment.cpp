/*
 * Names the selected castle's magistrates for the computer, each duty getting up to three of the
 * castle's people and a gold budget. AssignMagistrates clears the duties, lists the candidates and
 * zeroes the budgets. It then asks ChooseMagistrateTask for duties, first by need and then through
 * a fixed list that depends on the castle's policy. A shared flags record lets each duty be
 * decided once, so its earliest ask counts. Named candidates are no longer free, and for a
 * computer actor each budget leaves the castle's gold, so earlier duties get the best people and
 * the money first.
 */
#include "ai/magistrate_assignment.h"

#include <cstdint>

#include "domestic/magistrates.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

// Numbered as the magistrate duties: a task indexes kMagistrateDutyEffects, flags.decided and
// Castle.magistrateBudget, and a person serving it has duty task + 1.
enum Task : int {
    taskAgriculture = 0,
    taskCommerce = 1,
    taskDefence = 2,
    taskSmithing = 3,
    taskRanch = 4,
    taskReclamation = 5,
    taskGuard = 6,
    taskIntelligence = 7,
    taskGunMaking = 8,
    taskCannonMaking = 9,
    taskWarshipMaking = 10,
    taskIronShipMaking = 11,
};

const int kTaskEffectScore = 50;
const int kDiligentWorkScore = 30;
const int kAdministrationScore = 15;
// A candidate scoring below this is never named, whatever the duty.
const int kLeastScore = 50;

const int kMostBudget = 10000;
const int kMostSecurityBudget = 2000;
const int kGoldPerBudgetStep = 1400;
// Each 1400 gold held raises the budget by 100; see TaskBudget.
const int kBudgetStep = 100;
// Below this much gold every budget is the least one.
const int kPlentifulGold = 20000;
const int kPeacefulOrder = 150;
// The acting person takes a duty himself only with fewer retainers at hand.
const int kMostRetainersForSelf = 9;

// Asked after the needs in AssignMagistrates, in this order; a transport castle skips defence,
// guard and intelligence.
const int kFullList[] = {taskCommerce, taskAgriculture, taskDefence, taskGuard, taskIntelligence,
                         taskSmithing, taskRanch, taskGunMaking, taskWarshipMaking,
                         taskCannonMaking, taskIronShipMaking, taskReclamation};
const int kTransportList[] = {taskCommerce, taskAgriculture, taskSmithing, taskRanch, taskGunMaking,
                              taskWarshipMaking, taskReclamation, taskCannonMaking,
                              taskIronShipMaking};

// Whether the castle needs no magistrate for the task; the tests that weigh
// how far it is developed only when the computer decides every duty at once.
bool IsTaskSufficient(const Castle& c, int task, bool full) {
    const int room = c.developmentRoom;
    switch (task) {
        case taskAgriculture: return full && c.agriculture >= 10000;
        case taskCommerce:
            return full && ((c.commerce >= room / 3 && c.specialty != specialtyCommerce) ||
                            (c.commerce >= room / 2 && c.specialty == specialtyCommerce));
        case taskDefence:
            return full && ((c.defense >= room / 4 && c.specialty != specialtyDefence) ||
                            (c.defense >= room / 3 && c.specialty == specialtyDefence));
        case taskSmithing:
            return full && ((c.smithing >= room / 10 && c.specialty != specialtySmithing) ||
                            (c.smithing >= 3000 + 500 * c.scale && c.specialty == specialtySmithing &&
                             room > 0));
        case taskRanch:
            return full && ((c.ranch >= room / 10 && c.specialty != specialtyPasture) ||
                            (c.ranch >= 3000 + 500 * c.scale && c.specialty == specialtyPasture &&
                             room > 0));
        // Reclamation is never needed at a huge castle, and the gun, cannon and ship duties are
        // never needed below their smithing level, even when one duty is chosen alone.
        case taskReclamation: return c.scale == scaleHuge || (full && room >= 200);
        case taskGunMaking: return c.smithing < 1000 || (full && c.guns >= 10000);
        case taskCannonMaking: return c.smithing < 3000 || (full && c.cannons >= 10);
        case taskWarshipMaking: return c.smithing < 500 || (full && c.warships >= 30);
        case taskIronShipMaking: return c.smithing < 4000 || (full && c.ironShips >= 30);
        default: return false;
    }
}

// Defence weighs leadership plus politics, guard martial arts, intelligence intellect, and every
// other duty politics alone. Matching effects add 50, 30 and 15, so politics 40 with the duty's
// effect scores 90.
int TaskScore(int person, int task) {
    const Person& p = persons[person];
    int score;
    switch (task) {
        case taskDefence: score = p.leadership + p.politics; break;
        case taskGuard: score = p.martialArts; break;
        case taskIntelligence: score = p.intellect; break;
        default: score = p.politics; break;
    }
    if (HasEffect(person, kMagistrateDutyEffects[task])) score += kTaskEffectScore;
    if (HasEffect(person, kEffectAccounting)) score += kDiligentWorkScore;
    if (HasEffect(person, kEffectEtiquette)) score += kAdministrationScore;
    return score;
}

// Example: gold 35000 gives 35000 / 1400 = 25 steps, a budget of 2500. For guard or intelligence
// that is cut to 2000, and public order of 150 or more drops it to the least budget.
int TaskBudget(const Castle& c, int task) {
    if (c.gold < kPlentifulGold) return kMagistrateLeastGold;
    int b = c.gold / kGoldPerBudgetStep * kBudgetStep;
    if (b < kMagistrateLeastGold) b = kMagistrateLeastGold;
    if (b > kMostBudget) b = kMostBudget;
    if (task == taskGuard || task == taskIntelligence) {
        if (b > kMostSecurityBudget) b = kMostSecurityBudget;
        if (c.publicOrder >= kPeacefulOrder) b = kMagistrateLeastGold;
    }
    return b;
}

// Takes every duty of the castle's house at the castle away and lists, in id
// order, those who may be named: the lord and his retainers there (the head
// and those without a superior when it has no lord).
void ClearDutiesAndListCandidates(int castle, int32_t* candidates) {
    const Castle& c = castles[castle];
    const int acting = uiState.actingPerson;
    // Counted before anyone is listed; with 9 or more subordinates the acting person keeps only
    // his cleared duty and is not listed.
    const bool actingMayServe = CountSubordinates(acting, 1, 1) < kMostRetainersForSelf;
    int count = 0;
    for (int id = 1; id < personLimit; ++id) {
        Person& p = persons[id];
        if (p.state != personActive || p.location != castle || p.injury == injuryDead) continue;
        if (p.house != c.house) continue;
        // Every person of the house at the castle loses his duty here, even one who is not listed,
        // so only this call's choices stand afterwards.
        p.duty = dutyNone;
        if (id != c.lord && p.superior != c.lord) continue;
        if (id == acting && !actingMayServe) continue;
        candidates[count++] = id;
    }
    // The zero ends the list; the caller's array holds personLimit + 1 entries, room for every id
    // plus the end mark.
    candidates[count] = 0;
}

}  // namespace

void ChooseMagistrateTask(int task, MagistrateTaskFlags& flags, const int32_t* candidates, int single) {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || task < 0 || task >= kMagistrateDutyCount) return;
    Castle& c = castles[castle];
    if (c.gold < kMagistrateLeastGold || flags.decided[task] != 0) return;
    // Without development room the first five duties are skipped but left undecided, so a later
    // ask may test them again.
    if (task <= taskRanch && c.developmentRoom <= 0) return;
    // When single is 0 the development tests of IsTaskSufficient apply too.
    if (IsTaskSufficient(c, task, single == 0)) {
        flags.decided[task] = 1;
        return;
    }

    const int acting = uiState.actingPerson;
    // Each pass names one more person, up to three; a pass with no free candidate scoring 50 or
    // more ends it.
    for (int place = 0; place < 3 && candidates != nullptr; ++place) {
        int chosen = 0;
        int best = 0;
        for (int k = 0; candidates[k] != 0; ++k) {
            const int id = candidates[k];
            if (id <= 0 || id >= personLimit || persons[id].duty != dutyNone) continue;
            const int score = TaskScore(id, task);
            if (score < kLeastScore) continue;
            // Among equal scores the later id wins, but the acting person never displaces a choice
            // already made; he is named only when no one earlier in the list qualified.
            if (chosen != 0 && (score < best || id == acting)) continue;
            chosen = id;
            best = score;
        }
        if (chosen == 0) break;
        // Once given a duty a person is skipped in later passes and by later tasks, since only
        // persons with no duty are chosen.
        persons[chosen].duty = task + 1;
    }

    const int budget = TaskBudget(c, task);
    // Short of the budget the duty stays undecided, though the persons just named keep it.
    if (c.gold < budget) return;
    c.magistrateBudget[task] = budget;
    // For a computer actor the budget is paid at once into reservedGold, which lowers the gold
    // left for the duties asked after this one.
    if (!IsPlayerPerson(acting)) {
        c.gold -= budget;
        c.reservedGold += budget;
    }
    flags.decided[task] = 1;
}

void AssignMagistrates() {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle)) return;
    Castle& c = castles[castle];
    const int acting = uiState.actingPerson;
    const int player = gameHeader.playerPerson;
    const bool playerValid = player > 0 && player < personLimit;
    const bool playerWasFree = playerValid && persons[player].duty == dutyNone;
    // Reserved gold is rebuilt from the budgets granted below, so it starts from zero for a
    // computer actor.
    if (!IsPlayerPerson(acting)) c.reservedGold = 0;
    if (c.gold < kMagistrateLeastGold) return;

    int32_t candidates[personLimit + 1];
    ClearDutiesAndListCandidates(castle, candidates);
    for (int32_t& b : c.magistrateBudget) b = 0;

    MagistrateTaskFlags flags{};
    auto ask = [&](int task) { ChooseMagistrateTask(task, flags, candidates, 0); };
    const CastleIncome& income = castleIncome[castle];
    // With public order under 125, security comes before every other duty; the later asks for
    // guard and intelligence then find them already decided.
    if (c.publicOrder < 125) {
        ask(taskGuard);
        ask(taskIntelligence);
    }
    if (c.defense < 1000) ask(taskDefence);
    if (income.gold < 10000) ask(taskCommerce);
    const bool playersHouse = playerValid && IsValidPersonId(acting) &&
                              persons[acting].house == persons[player].house;
    // Above the beginner difficulty, or in the player's own house, guard and intelligence are
    // asked before farming and the fixed list.
    if (gameHeader.difficulty > difficultyBeginner || playersHouse) {
        ask(taskGuard);
        ask(taskIntelligence);
    }
    if (income.provisions < income.provisionsExpense) ask(taskAgriculture);
    if (income.gold >= 3000 && c.gold >= 10000 && c.smithing >= 1000 && c.warships < 5) {
        ask(taskWarshipMaking);
    }
    if (income.gold >= 3000 && c.commerce >= 1500 && c.agriculture >= 2000 &&
        c.developmentRoom >= 1000 && c.smithing < 1000) {
        ask(taskSmithing);
    }
    if (c.policy == policyTransport) {
        for (int task : kTransportList) ask(task);
    } else {
        for (int task : kFullList) ask(task);
    }

    // The message appears only when a computer actor has just given the player's person a duty he
    // did not hold before.
    if (!IsPlayerPerson(acting) && playerWasFree && persons[player].duty != dutyNone) {
        WaitFrames(0);
        CopyText(textLine, CastleName(castle));
        ConcatTextLong(textLine, textLine, "の奉行を命じられました。");
        ShowMessage(textLine);
    }
}
