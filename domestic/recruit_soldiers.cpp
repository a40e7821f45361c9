#include "domestic/recruit_soldiers.h"

#include <cstdint>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/growth.h"
#include "world/house.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {


// Training of fresh recruits by TroopQuality: normal, weak, strong.
const int kRecruitTraining[3] = {80, 50, 110};

// Men lost to public order per man taken from a castle town.
const int kMenPerPublicOrder = 80;
const int kRecruiterWage = 100;
const int kPoliticsExperience = 8;
const int kMenPerMeritLevel = 500;
const int kMostMeritLevel = 4;

int32_t Narrow(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// How many men the recruiter draws for the gold, before any cap.
int DrawnRecruits(int recruiter, int gold, const Castle& c) {
    const Person& p = persons[recruiter];
    const bool housed = p.house > 0 && IsValidHouseId(p.house);
    int64_t base = p.politics + 2 * p.valor + (p.fame - 2 * p.notoriety) / 200;
    if (housed) base += houses[p.house].fame / 200;
    if (FindEffectSource(recruiter, kEffectMusterMaster) > 0) base += 150;
    if (FindEffectSource(recruiter, kEffectAccounting) > 0) base += 50;
    if (FindEffectSource(recruiter, kEffectEtiquette) > 0) base += 30;
    base = base * (gold / 20 + 100) / 100;

    int64_t rate = c.population / 600;
    if (housed) rate += (c.popularSupport - 100) / 4;
    rate += KitRand() % 11 - 5;
    // A town that will not give men gives fewer than none: the soldiers go
    // back to their fields, and the town grows by them.
    return Narrow(base * rate / 100);
}

}  // namespace

int MergeTrainingLevels(int count, int addedCount, int training, int addedTraining) {
    if (count == 0) return addedTraining;
    if (addedCount == 0 || training == addedTraining) return training;
    const int lo = training < addedTraining ? training : addedTraining;
    // The newcomers as a whole percentage of those present, taken upwards.
    int share = 1000;
    if (count == addedCount) {
        share = 100;
    } else {
        for (int s = 1; s <= 1000; ++s) {
            if (static_cast<int64_t>(count) * s >= 100 * static_cast<int64_t>(addedCount)) {
                share = s;
                break;
            }
        }
    }
    const int merged = (100 * training + share * addedTraining) / (100 + share);
    return merged < lo ? lo : merged;
}

void RecruitSoldiers(int recruiter, int gold, int kind) {
    const int castle = uiState.selectedCastle;
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || recruiter < 0 || recruiter >= personLimit) return;
    if (!IsValidPersonId(acting) || gold < 0) return;
    if (kind != recruitCastle && kind != recruitOwnTroops && kind != recruitPersonal) return;
    Castle& c = castles[castle];
    Person& p = persons[recruiter];
    Person& a = persons[acting];
    const int player = gameHeader.playerPerson;
    const bool playerConcerned = player > 0 && (acting == player || recruiter == player);

    if (playerConcerned && recruiter != acting && kind == recruitCastle) {
        PlayTwoPersonDialogue(acting, recruiter, lineSendToRecruitSoldiers, lineAcceptTask, 0, 0);
    }

    int men = DrawnRecruits(recruiter, gold, c);
    if (kind != recruitCastle) {
        const int room = ClassLimit(p.grade) - p.troops;
        if (men > room) men = room;
    }
    // The town gives no more men than it has; the garrison takes them all,
    // and its cap cuts what it has no room for when the castle is clamped.
    if (men > c.population) men = c.population;
    c.population -= men;

    const int quality = c.troopQuality >= qualityNormal && c.troopQuality <= qualityStrong
                            ? c.troopQuality
                            : qualityNormal;
    const int fresh = kRecruitTraining[quality];
    if (kind == recruitCastle) {
        c.training = MergeTrainingLevels(c.troops, men, c.training, fresh);
        c.gold -= gold;
        c.troops += men;
    } else {
        p.training = MergeTrainingLevels(p.troops, men, p.training, fresh);
        if (kind == recruitOwnTroops) {
            p.gold -= gold;
        } else {
            a.gold -= gold;
        }
        p.troops += men;
    }

    if (playerConcerned) {
        CopyText(textLine, kind == recruitCastle ? CastleName(castle) : PersonName(recruiter));
        ConcatTextLong(textLine, textLine, "の兵が");
        ConcatTextNumberLong(textLine, textLine, men);
        ConcatTextLong(textLine, textLine, "増えました。");
        ShowMessage(textLine);
    }

    c.totalTroops += men;
    if (kind == recruitCastle) c.publicOrder -= men / kMenPerPublicOrder;
    if (c.publicOrder < 0) c.publicOrder = 0;

    // A computer lord raising men in a castle without a lord spends nothing.
    if ((player > 0 && acting == player) || c.lord > 0) {
        SpendActionPoints(recruiter, castle, kRecruitActionPoints);
    }
    if (kind == recruitCastle && recruiter > 0 && p.status < statusDaimyo) p.gold += kRecruiterWage;
    AddAbilityExperience(recruiter, abilityPolitics, kPoliticsExperience);
    int level = men / kMenPerMeritLevel;
    if (level < 1) level = 1;
    if (level > kMostMeritLevel) level = kMostMeritLevel;
    AwardMeritAndFame(recruiter, level, 1, 0);
    ClampPersonValues(recruiter);
    ClampPersonValues(acting);
    ClampCastleValues(castle);
}
