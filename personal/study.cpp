/*
 * Carries out study between the acting person and a visited person v, with the acting person
 * either learning from v or teaching v. IsStudySubjectOpen decides which subjects are offered.
 * Subjects below kStudyFirstSkillSubject train abilities, and later subjects name one of the
 * teacher's skill words. StudyWithPerson plays the dialogue when a player person takes part and
 * may run a friendly bout. It then adds the experience given by ComputeStudyAmount, recomputes the
 * learner, charges action points and the fee, and raises affinity.
 */
#include <algorithm>

#include "combat/personal_combat.h"
#include "personal/visits.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/growth.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/skill_ids.h"
#include "world/world_queries.h"

namespace {

const int kLessonCost = 30;
const int kLessonFee = 50;
// Skills passed on only at the dojo.
const int kDojoOnlySkills[4] = {kSkillMartialArtist, kSkillSwordsmanship, kSkillMastery, kSkillGrandMastery};
// Six skills, five tactics, five secret arts and three reserved words make the 19 words KnowsSkill
// compares.
const int kSkillWords = 19;

const char* const kExperienceMessages[kStudyFirstSkillSubject] = {
    "体力経験が上昇しました。", "軍才経験が上昇しました。", "武勇経験が上昇しました。", "謀才経験が上昇しました。",
    "政治経験が上昇しました。", "武芸経験が上昇しました。", "足軽経験が上昇しました。", "騎馬経験が上昇しました。",
    "弓兵経験が上昇しました。", "鉄砲経験が上昇しました。", "水軍経験が上昇しました。",
};
// The AbilityKind each ability subject trains.
const int kSubjectAbility[kStudyFirstSkillSubject] = {
    abilityStamina, abilityLeadership, abilityValor, abilityIntellect, abilityPolitics, abilityMartialArts,
    abilityInfantry, abilityCavalry, abilityArchery, abilityGuns, abilityNavy,
};

// Subjects 0..5 read base stats. Higher subjects index baseAptitude from 0, so subject 8 reads
// baseAptitude[2].
int BaseValue(int person, int subject) {
    const Person& p = persons[person];
    switch (subject) {
        case 0: return p.baseStamina;
        case 1: return p.baseLeadership;
        case 2: return p.baseValor;
        case 3: return p.baseIntellect;
        case 4: return p.basePolitics;
        case 5: return p.baseMartialArts;
        default: return p.baseAptitude[subject - 6];
    }
}

// The skill word of the teacher a skill subject names.
int SubjectSkill(int teacher, int subject) {
    // Subjects 11..16 read skill slots 0..5, 17..21 tactics 0..4, and 22..24 secret arts 0..2. For
    // example, subject 19 reads tactic[2]; any other subject gives 0.
    const PersonSkills& s = personSkills[teacher];
    if (subject >= 11 && subject <= 16) return s.skill[subject - 11];
    if (subject >= 17 && subject <= 21) return s.tactic[subject - 17];
    if (subject >= 22 && subject <= 24) return s.secretArt[subject - 22];
    return 0;
}

bool KnowsSkill(int person, int skill) {
    // The reserved words count as known skills too.
    const PersonSkills& s = personSkills[person];
    const int32_t words[kSkillWords] = {s.skill[0],     s.skill[1],     s.skill[2],     s.skill[3],     s.skill[4],
                                        s.skill[5],     s.tactic[0],    s.tactic[1],    s.tactic[2],    s.tactic[3],
                                        s.tactic[4],    s.secretArt[0], s.secretArt[1], s.secretArt[2], s.secretArt[3],
                                        s.secretArt[4], s.reserved16[0], s.reserved16[1], s.reserved16[2]};
    for (int w : words)
        if (w == skill) return true;
    return false;
}

}  // namespace

int IsStudySubjectOpen(int teacher, int learner, int subject) {
    if (subject < 0 || subject >= kStudySubjects) return 0;
    // An ability subject is open only while the learner's base value is below the teacher's.
    if (subject < kStudyFirstSkillSubject) return BaseValue(learner, subject) < BaseValue(teacher, subject) ? 1 : 0;
    const int skill = SubjectSkill(teacher, subject);
    if (skill <= 0 || !IsValidSkillId(skill) || KnowsSkill(learner, skill)) return 0;
    if (skillDefs[skill].difficulty == kUnlearnableDifficulty) return 0;
    for (int s : kDojoOnlySkills)
        if (skill == s) return 0;
    return 1;
}

// Worked example: a valor gap of 10 gives 5 + 10 = 15. The drill-master effect makes it 15 * 125 /
// 100 = 18, a won bout makes it 25, and the final * 140 / 100 gives 35. Each step truncates.
int ComputeStudyAmount(int teacher, int learner, int subject, int bout) {
    int d = 5;
    if (subject >= kStudyFirstSkillSubject) {
        d = 25;
    } else {
        const int gap = BaseValue(teacher, subject) - BaseValue(learner, subject);
        if (subject == 0) d += gap / 2;
        else if (subject <= 4) d += gap;
        else if (subject == 5) d += 2 * gap;
        else d += 5 * gap;
    }
    if (FindEffectSource(teacher, kEffectDrillMaster) > 0) d = d * 125 / 100;
    if (bout == personalCombatWon) d = d * 140 / 100;
    else if (bout == personalCombatLost) d = d * 80 / 100;
    return d * 140 / 100;
}

void StudyWithPerson(int v, int subject, int mode) {
    const int a = uiState.actingPerson;
    if (subject < 0 || subject >= kStudySubjects) return;
    const bool learning = mode == studyLearning;
    // In teaching mode the roles swap, so the acting person becomes the teacher.
    const int teacher = learning ? v : a, learner = learning ? a : v;
    const int skill = subject < kStudyFirstSkillSubject ? 0 : SubjectSkill(teacher, subject);
    // Dialogue and messages appear only when either side is a player person.
    const bool player = IsPlayerPerson(a) || IsPlayerPerson(v);
    if (player) {
        uiState.messageContext[contextSkill] = skill;
        // Ability subjects use consecutive line ids offset by the subject. Skill subjects share
        // one line, with the skill passed in messageContext.
        int line = learning ? (skill ? lineLearnSkill : lineFirstAskToLearn + subject)
                            : (skill ? lineTeachSkill : lineFirstOfferToTeach + subject);
        // The one who asks stands on the right and speaks first.
        PlayCloseDialogue(v, a, learning ? lineLearnAnswer : lineTeachAnswer, line, 1, 1);
    }
    int bout = 0;
    // Martial arts and skills flagged learnedBySparring need a bout, but only when a player person
    // is learning. A negative bout result ends the study before any experience or cost is applied.
    const bool sparred = subject == 5 || (skill > 0 && IsValidSkillId(skill) && skillDefs[skill].learnedBySparring == 1);
    if (IsPlayerPerson(a) && learning && sparred) {
        bout = FightFriendlyBout(a, v);
        if (bout < 0) return;
    }
    if (player) {
        if (skill) {
            ConcatTextLong(textLine, skillNames[skill], "経験が上昇しました。");
            ShowMessage(textLine);
        } else {
            ShowMessage(kExperienceMessages[subject]);
        }
    }
    const int d = ComputeStudyAmount(teacher, learner, subject, bout);
    if (skill) AddSkillExperience(learner, skill, d);
    else AddAbilityExperience(learner, kSubjectAbility[subject], d);
    // The teacher gains influence as a share of d, chosen by v's status clamped to 0..4. For
    // example, status 3 with d 35 gives 35 * 40 / 100 = 14.
    if (!learning && (Serves(a, v) || persons[v].status == statusDaimyo)) {
        static const int kShare[5] = {25, 25, 30, 40, 50};
        persons[a].influence += d * kShare[std::clamp(persons[v].status, 0, 4)] / 100;
    }
    RecomputePersonAbilities(learner);
    // Action points are charged in both modes.
    persons[a].actionPoints -= kLessonCost;
    // A purse that takes the fee keeps within its limit.
    if (learning) {
        // The teacher is paid whoever learns; only the player's purse is charged.
        if (IsPlayerPerson(a)) persons[a].gold -= kLessonFee;
        persons[v].gold = std::min(persons[v].gold + kLessonFee, kPersonPurseCap);
        if (Serves(v, a)) AwardMeritAndFame(v, 0, 0, 1);
    } else if (Serves(a, v)) {
        persons[a].gold = std::min(persons[a].gold + kLessonFee, kPersonPurseCap);
        AwardMeritAndFame(a, 0, 0, 1);
    }
    // The gain shrinks as affinity grows: 3 below 100, 2 from 100 to 149, and 1 from 150. The
    // conversation effect adds 1.
    int g = affinity[a][v] >= 150 ? 1 : (affinity[a][v] >= 100 ? 2 : 3);
    if (FindEffectSource(a, kEffectConversation) > 0) g += 1;
    affinity[a][v] += std::max(g, 1);
    SyncPersonRelation(a, v);
    ClampPersonValues(a);
}
