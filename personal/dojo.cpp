/*
 * Runs the dojo's personal actions for the acting person in uiState: paid lessons, paid training
 * bouts, chat and a one-time tale. Lessons and training go through FightDojoBout, which stages a
 * bout without consequences against temporary persons and returns the combat result, or -1 when
 * the game is closing. Costs and rewards are applied only after a non-negative result. Chat picks
 * another living, active person who fits a criterion, through PickRandomSkilledPerson and
 * MeetsCriterion. It puts that person and a skill into the message context before the master
 * speaks.
 */
#include "personal/dojo.h"

#include <algorithm>

#include "combat/personal_combat.h"
#include "events/arrival_events.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/growth.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/record_upkeep.h"
#include "world/scene_tables.h"
#include "world/skill_ids.h"
#include "world/world_queries.h"

namespace {

const int kDojoBackground = 5;
const int kPupilType = 0;
const int kMasterType = 1;
const int kPupils = 3;
// Lesson experience before scaling (see ComputeDojoLessonExperience), and the gold paid for
// training, for a won or a lost bout.
const int kLessonWon = 50, kLessonLost = 40;
const int kTrainingPayWon = 250, kTrainingPayLost = 100;
const int kRenownedFame = 2000;
const int kTaleMerit = 1000;
const int kTaleOpeningFrames = 5;

const int kSwordGifts[3] = {kEffectMastery, kEffectGrandMastery, kEffectSwordsmanship};
// Secret arts the lessons themselves teach: the master does not tell of them.
const int kTaughtArtEffects[6] = {kEffectStrongStrike, kEffectRainOfBlows,   kEffectAttackBoost,
                                  kEffectDefenceBoost, kEffectAccuracyBoost, kEffectEvasionBoost};
// Order matters: FirstRareGiftSkill returns the skill for the first effect in this list that the
// person has.
const int kRareGiftEffects[12] = {kEffectCounter,      kEffectDodge,         kEffectIaiDraw,
                                  kEffectSpearmanship, kEffectMartialArtist, kEffectMightyArm,
                                  kEffectSecretSword,  kEffectWildDance,     kEffectShuriken,
                                  kEffectNinjaFire,    kEffectGunnery,       kEffectStaffFighting};

struct DojoLesson {
    int skill;           // 0: martial arts experience
    int blockingEffect;  // a learned skill with it makes the lesson pointless
    const char* message;
};
// Indexed by lesson number. Lesson 0 raises the martial arts ability, so its zero blocking effect
// is never checked. Lessons 1 and 2 are both blocked by a swordsmanship skill.
const DojoLesson kLessons[kDojoLessons] = {
    {0, 0, "武芸経験が上昇しました。"},
    {kSkillSwordsmanship, kEffectSwordsmanship, "剣客の経験が上昇しました。"},
    {kSkillMartialArtist, kEffectSwordsmanship, "武芸者の経験が上昇しました。"},
    {kSkillStrongStrike, kEffectStrongStrike, "強撃の経験が上昇しました。"},
    {kSkillRainOfBlows, kEffectRainOfBlows, "五月雨経験が上昇しました。"},
    {kSkillGreatStrength, kEffectAttackBoost, "豪力の経験が上昇しました。"},
    {kSkillFirmGuard, kEffectDefenceBoost, "強守の経験が上昇しました。"},
    {kSkillFocus, kEffectAccuracyBoost, "集中の経験が上昇しました。"},
    {kSkillReadingBlows, kEffectEvasionBoost, "見切りの経験が上昇しました。"},
};

bool HasSwordGift(int person) {
    for (int e : kSwordGifts)
        if (HasEffect(person, e)) return true;
    return false;
}

// A striking secret art the master may tell of: not one the dojo's lessons teach.
bool IsToldSecretArt(int skill) {
    // Skill 0 and invalid ids are refused before skillDefs is indexed.
    if (skill <= 0 || !IsValidSkillId(skill) || skillDefs[skill].category != categorySecretArt) return false;
    for (int e : kTaughtArtEffects)
        if (skillDefs[skill].effect1 == e) return false;
    return true;
}

// Of the first three secret-art slots, a told art drawn among them; 0 none.
int DrawToldSecretArt(int person) {
    int art = 0;
    for (int slot = 0; slot < 3; ++slot) {
        const int skill = personSkills[person].secretArt[slot];
        if (!IsToldSecretArt(skill)) continue;
        // The first told art is kept and each later one replaces it at even odds. So with three
        // told arts, the third is chosen half the time and the other two a quarter each.
        if (art == 0 || KitRand() % 100 >= 50) art = skill;
    }
    return art;
}

int FirstRareGiftSkill(int person) {
    for (int e : kRareGiftEffects)
        if (const int skill = FindEffectSkill(person, e); skill > 0) return skill;
    return 0;
}

bool MeetsCriterion(int x, int criterion) {
    const int martialArts = persons[x].martialArts;
    switch (criterion) {
        case skilledSwordsman: return HasSwordGift(x);
        case skilledSecretArt:
            for (int slot = 0; slot < 3; ++slot)
                if (IsToldSecretArt(personSkills[x].secretArt[slot])) return true;
            return false;
        case skilledRareSkill: return FirstRareGiftSkill(x) > 0;
        case skilledPlainFighter: return !HasSwordGift(x) && martialArts >= 80;
        case skilledNoFencer:
            return !HasEffect(x, kEffectMastery) && !HasEffect(x, kEffectGrandMastery) && martialArts >= 80;
        case skilledGreatSwordMaster:
        case skilledGreatSwordMasterToo:
            return HasEffect(x, kEffectSwordsmanship) && HasEffect(x, kEffectMastery) && !HasEffect(x, kEffectGrandMastery) &&
                   martialArts >= 90;
        default: return false;
    }
}

bool IsSkilledCandidate(int x, int a, int criterion) {
    const Person& p = persons[x];
    // The acting person, inactive persons and the dead never qualify.
    return x != a && p.state == personActive && p.injury != injuryDead && MeetsCriterion(x, criterion);
}

// A bout without injuries at the dojo against fighters of the type:
// its PersonalCombatResult, -1 when the game is being closed.
int FightDojoBout(int a, int type, int opponents) {
    const int castle = uiState.selectedCastle;
    engagementContext.background = kDojoBackground;
    engagementContext.noConsequences = 1;
    engagementContext.noHelper = 1;
    combatants[1].person = a;
    // Person a takes combatant slot 1, and the temporaries, created at the selected castle, fill
    // the slots from kFirstCombatantB onward. They are cleared again before the result is looked
    // at.
    for (int k = 0; k < opponents; ++k) combatants[kFirstCombatantB + k].person = CreateTemporaryPerson(type, 0, castle);
    const int r = RunPersonalCombat();
    ClearTemporaryPersons();
    // On quit, -1 is returned before the scene kind is reset, and every caller then returns
    // without charging anything.
    if (uiState.quitFlag) return -1;
    uiState.sceneKind = kSceneStrategyMap;
    return r;
}

// The master speaks to the acting person at the dojo (a negative line: A says
// nothing). The visitor stands first, on the right, the master facing him.
void MasterSays(int a, int masterLine, int actingLine = -1, int actingFirst = 0) {
    PlayCloseDialogue(0, a, masterLine, actingLine, kDojoBackground, actingFirst == 1 ? 1 : 0);
}

// Both the fee and the action points must be on hand.
bool CanPay(int a) { return persons[a].gold >= kDojoFee && persons[a].actionPoints >= kDojoActionPoints; }

}  // namespace

void ComputeDojoMenuStates(int32_t* states) {
    const int a = uiState.actingPerson;
    // Every entry starts at 1 and is set to 0 only when the person is valid and can pay. Training
    // also needs a sword gift.
    for (int i = 0; i < kDojoMenuEntries; ++i) states[i] = 1;
    if (!IsValidPersonId(a) || !CanPay(a)) return;
    states[dojoMenuLesson] = 0;
    states[dojoMenuSkillLesson] = 0;
    states[dojoMenuTraining] = HasSwordGift(a) ? 0 : 1;
}

// Only the plain martial arts lesson (0) shrinks with skill. A win gives 50, or 25 at base 80 or
// more, or 25 / 10 = 2 at 90 or more by integer division. A loss gives 40, 20 or 2.
int ComputeDojoLessonExperience(int lesson, int baseMartialArts, int won) {
    int e = won ? kLessonWon : kLessonLost;
    if (lesson == 0) {
        if (baseMartialArts >= 80) e /= 2;
        if (baseMartialArts >= 90) e /= 10;
    }
    return e;
}

void LearnSpecialSkill(int lesson) {
    const int a = uiState.actingPerson;
    if (lesson < 0 || lesson >= kDojoLessons || !IsValidPersonId(a) || !CanPay(a)) return;
    const DojoLesson& l = kLessons[lesson];
    // Any learned skill carrying the lesson's blocking effect stops the lesson before the master
    // speaks or anything is paid.
    if (lesson > 0 && FindEffectSkill(a, l.blockingEffect) > 0) {
        ShowMessage("同じ効果を持つ特技を習得済みです。");
        return;
    }
    MasterSays(a, lineLessonMaster, lineLessonAsk, 1);
    const int r = FightDojoBout(a, kMasterType, 1);
    if (r < 0) return;
    const int won = r == personalCombatWon ? 1 : 0;
    MasterSays(a, won ? lineLessonWon : lineLessonLost);
    ShowMessage(l.message);
    const int e = ComputeDojoLessonExperience(lesson, persons[a].baseMartialArts, won);
    if (lesson == 0) {
        AddAbilityExperience(a, abilityMartialArts, e);
        RecomputePersonAbilities(a);
    } else {
        AddSkillExperience(a, l.skill, e);
    }
    persons[a].actionPoints -= kDojoActionPoints;
    persons[a].gold -= kDojoFee;
    ClampPersonValues(a);
}

void TrainDojoStudents() {
    const int a = uiState.actingPerson;
    // Training costs action points but no fee, so only the points are checked here.
    if (!IsValidPersonId(a) || persons[a].actionPoints < kDojoActionPoints) return;
    MasterSays(a, persons[a].fame < kRenownedFame ? linePupilsAnswer : linePupilsAnswerRenowned, linePupilsAsk, 1);
    const int r = FightDojoBout(a, kPupilType, kPupils);
    if (r < 0) return;
    MasterSays(a, linePupilsThanks, linePupilsReply, 0);
    Person& p = persons[a];
    if (r == personalCombatWon) {
        p.gold = std::min(p.gold + kTrainingPayWon, kPersonPurseCap);
        ShowMessage("金２５０を貰いました。");
        // Gains slow past a threshold: fame 990 becomes 1030, but fame 1000 becomes 1005. Merit
        // below 5000 gains 50, otherwise 3.
        p.fame += p.fame < 1000 ? 40 : 5;
        p.martialMerit += p.martialMerit < 5000 ? 50 : 3;
    } else {
        p.gold = std::min(p.gold + kTrainingPayLost, kPersonPurseCap);
        ShowMessage("金１００を貰いました。");
    }
    p.actionPoints -= kDojoActionPoints;
    ClampPersonValues(a);
}

void DojoChat() {
    const int a = uiState.actingPerson;
    if (!IsValidPersonId(a)) return;
    const int topic = (KitRand() % 600) / 100;
    int line = lineFirstDojoAdvice + std::min(topic, 2);
    int person = 0, skill = 0;
    if (topic == 3) {
        person = PickRandomSkilledPerson(skilledSwordsman);
        line = person ? lineDojoChatSwordsman : lineFirstDojoAdvice;
    } else if (topic == 4) {
        person = PickRandomSkilledPerson(skilledSecretArt);
        if (person) skill = DrawToldSecretArt(person);
        line = person ? lineDojoChatSecretArt : lineFirstDojoAdvice + 1;
    } else if (topic == 5) {
        person = PickRandomSkilledPerson(skilledRareSkill);
        if (person) skill = FirstRareGiftSkill(person);
        line = person ? lineDojoChatRareGift : lineFirstDojoAdvice + 2;
    }
    // Written even when no one was found, so a zero replaces what an earlier message left.
    uiState.messageContext[contextOtherPerson] = person;
    uiState.messageContext[contextSkill] = skill;
    MasterSays(a, line);
}

// Counts the candidates, draws n below the count, then walks again to the nth: with four
// candidates and n 2, the third is returned. Returns 0 when none fit.
int PickRandomSkilledPerson(int criterion) {
    const int a = uiState.actingPerson;
    int count = 0;
    for (int x = 1; x < personLimit; ++x)
        if (IsSkilledCandidate(x, a, criterion)) ++count;
    if (count == 0) return 0;
    int n = KitRand() % count;
    for (int x = 1; x < personLimit; ++x) {
        if (!IsSkilledCandidate(x, a, criterion)) continue;
        if (n-- == 0) return x;
    }
    return 0;
}

int CheckSpecialDojoEvent() {
    const int a = uiState.actingPerson;
    if (!IsValidPersonId(a)) return 0;
    // The flag is clamped to 0 or 1, so any positive value counts as told and a negative one as
    // not.
    if (std::clamp(progressFlags[kDojoTaleToldFlag], 0, 1) != 0) return 0;
    if (persons[a].martialMerit < kTaleMerit || !HasSwordGift(a)) return 0;
    // The master tells of the tournament before its month comes round.
    if (gameHeader.month == kTournamentMonth) return 0;
    // Once every other test passes, the result is whatever HasTournamentCastle returns.
    return HasTournamentCastle();
}

void RunSpecialDojoEvent() {
    const int a = uiState.actingPerson;
    if (!IsValidPersonId(a)) return;
    // One talk: the master's last word follows the answer without the two
    // leaving the theatre.
    sceneSetup.background = kDojoBackground;
    LoadSceneGraphics();
    PlaceDialoguePairClose(a, 0);
    RunSceneFrames(kTaleOpeningFrames);
    // Actor slot 0 is used for the acting person and slot 1 for the master in the lines below.
    const int acting = sceneSetup.actors[0], master = sceneSetup.actors[1];
    SayLineInScene(0, a, lineTaleOpens, master, 0);
    SayLineInScene(a, 0, lineTaleAnswer, acting, 1);
    RemoveSpeechBubbles();
    SayLineInScene(0, a, lineTaleEnds, master, 0);
    RemoveSpeechBubbles();
    FreeSceneGraphics();
    // Set only after the whole talk, so CheckSpecialDojoEvent returns 0 from then on.
    progressFlags[kDojoTaleToldFlag] = 1;
}
