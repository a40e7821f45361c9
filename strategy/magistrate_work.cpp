/*
 * Works a castle's magistrate duties for one month. RunCastleMagistrates takes the roster, which
 * has three places per duty, and sends each budgeted duty to the runner for its kind. Each runner
 * gathers the workers and their power, scales the total by the budget, charges the castle, applies
 * the gain, tells the player when one of his persons took part, and finally rewards the workers.
 * The duty index selects everything through parallel tables: kind, skill, message and product.
 * Payment comes before any gain, so a castle short of gold gains nothing in its fields and rewards
 * no one; only a security level raised while gathering stays.
 */
#include "strategy/magistrate_work.h"

#include "domestic/magistrates.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "strategy/task_persons_screen.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/growth.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/skill_ids.h"
#include "world/world_queries.h"

namespace {

// The kind picks which runner works a duty and which ability experience its workers earn.
enum DutyKind { kindDevelopment, kindSecurity, kindProduction };

// The duties by index (duty - 1).
const DutyKind kDutyKinds[kMagistrateDutyCount] = {
    kindDevelopment, kindDevelopment, kindDevelopment, kindDevelopment, kindDevelopment,
    kindDevelopment, kindSecurity, kindSecurity,
    kindProduction, kindProduction, kindProduction, kindProduction,
};
// The skill a worker makes progress in while he lacks the duty's effect.
const int kDutySkills[kMagistrateDutyCount] = {
    kSkillAgriculture, kSkillCommerce,    kSkillFortification, kSkillSmithing,
    kSkillRanching,    kSkillAgriculture, kSkillGuarding,      kSkillScouting,
    kSkillProcurement, kSkillProcurement, kSkillProcurement,   kSkillProcurement,
};
// These are indices, not duty numbers: defence is duty 3, reclamation 6, guard 7, intelligence 8,
// and duties 9 to 12 produce.
const int kDefenceIndex = 2;
const int kReclamationIndex = 5;
const int kGuardIndex = 6;
const int kIntelligenceIndex = 7;
const int kFirstProductionIndex = 8;

const int kLeastBudget = 1000;
const int kLeastActionPoints = 30;
const int kMostWorkPercent = 200;
const int kNamelessSecurityAbility = 60;
const int kSkillProgress = 10;
// Pay to a magistrate who worked his own place, or to each of the two when a substitute worked it.
const int kPlainPay = 250;
const int kSharedPay = 125;
const int kWorkPerBatch = 1000;

// Reclamation above this raises a castle of scale 0, 1 or 2 by one.
const int kReclamationForScale[3] = {5999, 11999, 17999};
const int kScaleUpSound = 101;

const char* const kDevelopmentRose[6] = {
    "の農業が", "の商業が", "の防御が", "の鍛冶が", "の牧場が", "の開拓が",
};
const char* const kProductionRose[4] = {
    "の鉄砲作業度が", "の大砲作業度が", "の軍船作業度が", "の鉄船作業度が",
};
// Per cent of the total that ends up as work on guns, cannon, warships, iron ships.
const int kProductionPercent[4] = {120, 90, 150, 70};
// Stock won by one finished batch: smithing divided by these.
const int kBatchDivisor[4] = {10, 3000, 250, 4000};

// What one month of a duty came to, place by place.
struct DutyWork {
    // listed is the person the roster names for the place, and worker is the one who actually
    // works it; they differ when a substitute steps in.
    int listed[kMagistratePlaces];
    int worker[kMagistratePlaces];
    int worked[kMagistratePlaces];
    int power[kMagistratePlaces];
    int level[kMagistratePlaces];  // security duties only
    int total;
    int cost;
    int playerInvolved;
};

// The worker's ability for the duty; the nameless officer stands at 60 for security.
int DutyAbility(int person, int dutyIndex) {
    const Person& p = persons[person];
    switch (dutyIndex) {
        // Defence mixes leadership and politics at 70 to 30. For example, leadership 80 and
        // politics 50 give (5600 + 1500) / 100 = 71.
        case kDefenceIndex: return (p.leadership * 70 + p.politics * 30) / 100;
        case kGuardIndex: return person == kNamelessPerson ? kNamelessSecurityAbility : p.martialArts;
        case kIntelligenceIndex: return person == kNamelessPerson ? kNamelessSecurityAbility : p.intellect;
        default: return p.politics;
    }
}

int* SecurityLevelField(Castle& c, int dutyIndex) {
    // The guard index gives the guard field and every other index gives intelligence, so callers
    // pass only the two security indices.
    return dutyIndex == kGuardIndex ? &c.guard : &c.intelligence;
}

// Steps shared by every kind: who works each place, his power, the cost.
// Security duties also raise the castle's level as each worker sets to work.
void GatherWorkers(int castle, int dutyIndex, const int32_t places[kMagistratePlaces], DutyWork& w) {
    Castle& c = castles[castle];
    const int budget = c.magistrateBudget[dutyIndex];
    // The duty's own effect: 50 more power, 30 more security level.
    const int effect = kMagistrateDutyEffects[dutyIndex];
    bool thrift = false;
    bool fortifying = false;
    w.total = 0;
    w.playerInvolved = 0;
    for (int k = 0; k < kMagistratePlaces; ++k) {
        w.worked[k] = 0;
        w.power[k] = 0;
        w.level[k] = 0;
        int listed = places[k];
        // An empty, invalid or out-of-range place is filled by the nameless officer.
        if (!IsValidPersonId(listed) || listed >= personLimit) listed = kNamelessPerson;
        int worker = listed;
        // RequestPersonForTask may name someone to work the place instead of the listed person; a
        // result outside 1 to personLimit - 1 keeps the listed person.
        const int chosen = RequestPersonForTask(listed, dutyIndex);
        if (chosen > 0 && chosen < personLimit) worker = chosen;
        w.listed[k] = listed;
        w.worker[k] = worker;
        // playerInvolved is set even for places that then fail for want of action points, so the
        // player still sees the month's messages.
        if (IsPlayerPerson(listed) || IsPlayerPerson(worker)) w.playerInvolved = 1;

        const Person& p = persons[worker];
        // A worker under 30 action points does nothing: his place keeps power 0 and worked 0, and
        // he gets no reward. The nameless officer never runs short.
        if (worker != kNamelessPerson && p.actionPoints < kLeastActionPoints) {
            if (IsPlayerPerson(worker)) ShowMessage("行動力が足りないため担当の奉行を行えません。");
            continue;
        }
        int power = DutyAbility(worker, dutyIndex);
        if (HasEffect(worker, effect)) power += 50;
        if (HasEffect(worker, kEffectAccounting)) power += 25;
        if (HasEffect(worker, kEffectEtiquette)) power += 15;
        // Action points set the work rate as points + 50, capped at 200 per cent. Example:
        // politics 70 plus the duty's effect gives 120; at 100 points the rate is 150 per cent, so
        // the power is 180. The nameless officer always works at 100 per cent.
        int percent = p.actionPoints + 50;
        if (percent > kMostWorkPercent) percent = kMostWorkPercent;
        if (worker == kNamelessPerson) percent = 100;
        power = power * percent / 100;
        // One worker with trading is enough to cut the cost of the whole duty.
        if (HasEffect(worker, kEffectTrading)) thrift = true;
        if (dutyIndex == kDefenceIndex && HasEffect(worker, kEffectFrugality)) fortifying = true;
        w.worked[k] = 1;
        w.power[k] = power;
        w.total += power;

        if (kDutyKinds[dutyIndex] == kindSecurity) {
            // Example for guard: martial arts 70 and budget 3000 give 70 + 10 = 80, and the duty's
            // effect makes it 110. The level uses the bare ability, not the power scaled by action
            // points.
            int level = DutyAbility(worker, dutyIndex) + (budget - kLeastBudget) / 200;
            if (HasEffect(worker, effect)) level += 30;
            if (HasEffect(worker, kEffectAccounting)) level += 10;
            if (HasEffect(worker, kEffectEtiquette)) level += 10;
            w.level[k] = level;
            // The watch is kept up from the day a worker takes it on, paid or not.
            int* field = SecurityLevelField(c, dutyIndex);
            // The castle's level is only raised here, never lowered, so the best worker's level
            // wins.
            if (*field < level) *field = level;
        }
    }
    w.cost = budget;
    // The two cuts multiply: a budget of 2000 costs 1600 with one and 1280 with both. The cost is
    // the whole budget, not a share per worker.
    if (thrift) w.cost = w.cost * 80 / 100;
    if (fortifying) w.cost = w.cost * 80 / 100;
}

// The common scaling of the total by the budget: 40 % at 1000, 130 % at 10000.
int ScaleByBudget(int total, int budget) { return total * (budget / 100 + 30) / 100; }

// The castle pays the month's cost; false (with the player's notice) when it cannot.
bool PayForDuty(int castle, const DutyWork& w) {
    Castle& c = castles[castle];
    // On failure nothing is charged, and the caller returns before any gain is applied or any
    // worker is rewarded.
    if (c.gold < w.cost) {
        if (w.playerInvolved) ShowMessage("金が足りないため奉行を行えません。");
        return false;
    }
    c.gold -= w.cost;
    return true;
}

void ShowAmountMessage(int castle, const char* rose, int amount, const char* tail) {
    // Only builds the text in textLine; callers show it, and the security runner appends more
    // before doing so.
    ConcatTextLong(textLine, castleNames[castle], rose);
    ConcatTextNumberLong(textLine, textLine, amount);
    ConcatTextLong(textLine, textLine, tail);
}

// Experience, skill progress, merit and pay for every place that worked and
// was held by a real magistrate.
void RewardWorkers(int dutyIndex, const DutyWork& w) {
    const DutyKind kind = kDutyKinds[dutyIndex];
    for (int k = 0; k < kMagistratePlaces; ++k) {
        const int listed = w.listed[k];
        const int worker = w.worker[k];
        // Places that did not work get nothing, and neither do places whose listed id is 0 or
        // below.
        if (!w.worked[k] || listed <= 0) continue;
        if (kind == kindDevelopment) {
            if (dutyIndex == kDefenceIndex) {
                AddAbilityExperience(worker, abilityLeadership, 8);
                AddAbilityExperience(worker, abilityPolitics, 5);
            } else {
                AddAbilityExperience(worker, abilityPolitics, 13);
            }
        } else if (dutyIndex == kIntelligenceIndex) {
            AddAbilityExperience(worker, abilityIntellect, 6);
        }
        // Production duties train towards kEffectScouting rather than their own effect. Skill
        // experience accrues only while FindEffectSkill finds nothing for that worker and effect.
        const int learnedEffect =
            kind == kindProduction ? kEffectScouting : kMagistrateDutyEffects[dutyIndex];
        if (FindEffectSkill(worker, learnedEffect) == 0)
            AddSkillExperience(worker, kDutySkills[dutyIndex], kSkillProgress);
        // The merit level is power / 25, capped at 3: power 60 gives 2, and any power from 75 up
        // gives 3.
        int meritLevel = w.power[k] / 25;
        if (meritLevel > 3) meritLevel = 3;
        AwardMeritAndFame(worker, meritLevel, 1, 0);
        // A daimyo is never paid for his place. When a substitute works it, the pay is split at
        // 125 each, and the substitute's half is paid whatever the listed person's status.
        if (worker == listed) {
            if (persons[listed].status != statusDaimyo) persons[listed].gold += kPlainPay;
        } else {
            if (persons[listed].status != statusDaimyo) persons[listed].gold += kSharedPay;
            persons[worker].gold += kSharedPay;
            ClampPersonValues(listed);
        }
        ClampPersonValues(worker);
    }
}

bool IsWorkableDuty(int castle, int dutyIndex) {
    return IsValidCastleId(castle) && dutyIndex >= 0 && dutyIndex < kMagistrateDutyCount &&
           castles[castle].magistrateBudget[dutyIndex] >= kLeastBudget;
}

}  // namespace

void RunDevelopmentMagistrate(int castle, int dutyIndex, const int32_t places[3]) {
    // The index bound keeps fields[dutyIndex] within its six entries.
    if (!IsWorkableDuty(castle, dutyIndex) || dutyIndex > kReclamationIndex) return;
    Castle& c = castles[castle];
    // With no development room left, the first five duties return before anyone is gathered or
    // paid; reclamation has no such limit.
    if (dutyIndex != kReclamationIndex && c.developmentRoom <= 0) return;
    DutyWork w;
    GatherWorkers(castle, dutyIndex, places, w);
    int gain = ScaleByBudget(w.total, c.magistrateBudget[dutyIndex]);
    // Example: total 180 at budget 5000 is scaled by 80 per cent to 144; with only 100 room left,
    // the gain is 100.
    if (dutyIndex != kReclamationIndex && gain > c.developmentRoom) gain = c.developmentRoom;
    if (!PayForDuty(castle, w)) return;
    int32_t* fields[6] = {&c.agriculture, &c.commerce, &c.defense, &c.smithing, &c.ranch, &c.reclamation};
    *fields[dutyIndex] += gain;
    bool scaleRose = false;
    // The threshold table is indexed by the current scale. Crossing the threshold raises the scale
    // by one and restarts reclamation from 0, so one month raises the scale at most once.
    if (dutyIndex == kReclamationIndex && c.scale >= scaleSmall && c.scale <= scaleLarge &&
        c.reclamation > kReclamationForScale[c.scale]) {
        c.scale += 1;
        c.reclamation = 0;
        scaleRose = true;
    }
    // Clamping comes after both the gain and any scale change.
    ClampCastleValues(castle);
    if (w.playerInvolved) {
        ShowAmountMessage(castle, kDevelopmentRose[dutyIndex], gain, "上昇しました。");
        ShowMessage(textLine);
        if (scaleRose) {
            PlaySoundEffect(kScaleUpSound, settings.soundEffectsOff);
            ConcatTextLong(textLine, castleNames[castle], "の規模が上昇しました");
            ShowMessage(textLine);
        }
    }
    RewardWorkers(dutyIndex, w);
}

void RunSecurityMagistrate(int castle, int dutyIndex, const int32_t places[3]) {
    if (!IsWorkableDuty(castle, dutyIndex)) return;
    if (dutyIndex != kGuardIndex && dutyIndex != kIntelligenceIndex) return;
    Castle& c = castles[castle];
    DutyWork w;
    GatherWorkers(castle, dutyIndex, places, w);
    // Example: total power 200 gives 40, and at budget 2000 the scale is 50 per cent, for a public
    // order gain of 20. The floor of 30 means a paid duty always gains something: 30 at budget
    // 1000 gives 12.
    int total = w.total / 5;
    if (total < 30) total = 30;
    const int gain = ScaleByBudget(total, c.magistrateBudget[dutyIndex]);
    // Unpaid, the watch still stands at the level its workers set, past 100
    // if they reach it, until the castle's month is clamped at its end: the
    // look at the neighbourhood that month reads that level.
    if (!PayForDuty(castle, w)) return;
    c.publicOrder += gain;
    // These flags are set only once the duty has been paid this month.
    if (dutyIndex == kGuardIndex) c.guardWorked = 1;
    else c.intelligenceWorked = 1;
    ClampCastleValues(castle);
    if (w.playerInvolved) {
        ShowAmountMessage(castle, "の治安が", gain, "上昇し");
        ConcatTextLong(textLine, textLine, dutyIndex == kGuardIndex ? "警備が" : "諜報が");
        // The message shows the castle's level after clamping, not any one worker's level.
        ConcatTextNumberLong(textLine, textLine, *SecurityLevelField(c, dutyIndex));
        ConcatTextLong(textLine, textLine, "になりました。");
        ShowMessage(textLine);
    }
    RewardWorkers(dutyIndex, w);
}

void RunProductionMagistrate(int castle, int dutyIndex, const int32_t places[3]) {
    if (!IsWorkableDuty(castle, dutyIndex) || dutyIndex < kFirstProductionIndex) return;
    Castle& c = castles[castle];
    const int product = dutyIndex - kFirstProductionIndex;
    DutyWork w;
    GatherWorkers(castle, dutyIndex, places, w);
    // Example for cannon: total 200 at 90 per cent is 180, or 216 with a smithing specialty,
    // before the budget scaling.
    int total = w.total * kProductionPercent[product] / 100;
    if (c.specialty == specialtySmithing) total = total * 120 / 100;
    const int gain = ScaleByBudget(total, c.magistrateBudget[dutyIndex]);
    if (!PayForDuty(castle, w)) return;
    // Example for guns: work reaching 1150 passes 999, adds smithing / 10 guns (40 at smithing
    // 400) and keeps 150 towards the next batch.
    int32_t* work[4] = {&c.gunWork, &c.cannonWork, &c.warshipWork, &c.ironShipWork};
    int32_t* stock[4] = {&c.guns, &c.cannons, &c.warships, &c.ironShips};
    *work[product] += gain;
    // One batch a month at most, however far the work has run ahead.
    if (*work[product] > kWorkPerBatch - 1) {
        *stock[product] += c.smithing / kBatchDivisor[product];
        *work[product] -= kWorkPerBatch;
    }
    ClampCastleValues(castle);
    if (w.playerInvolved) {
        ShowAmountMessage(castle, kProductionRose[product], gain, "上昇しました。");
        ShowMessage(textLine);
    }
    RewardWorkers(dutyIndex, w);
}

void RunCastleMagistrates(int castle) {
    if (!IsValidCastleId(castle)) return;
    MagistrateRoster roster;
    CollectCastleMagistrates(roster, castle);
    for (int i = 0; i < kMagistrateDutyCount; ++i) {
        // Only budgets of 0 or below are skipped here; the runners turn back any budget under
        // 1000.
        if (castles[castle].magistrateBudget[i] <= 0) continue;
        // Duties run in index order and all draw on the castle's gold, so an earlier duty can
        // leave a later one unpaid.
        switch (kDutyKinds[i]) {
            case kindDevelopment: RunDevelopmentMagistrate(castle, i, roster.places[i]); break;
            case kindSecurity: RunSecurityMagistrate(castle, i, roster.places[i]); break;
            case kindProduction: RunProductionMagistrate(castle, i, roster.places[i]); break;
        }
    }
}
