// The dojo: the master's chat, lessons in martial arts and fighting skills,
// training the pupils for pay, and the master's one tale of the tournament.
#pragma once

#include <cstdint>

// ComputeDojoMenuStates' entries; 1 in an entry's word greys it.
enum DojoMenuEntry : int32_t {
    dojoMenuLesson = 0,       // "武芸師事"
    dojoMenuSkillLesson = 1,  // "特技師事"
    dojoMenuTraining = 2,     // "稽古をつける"
};
const int kDojoMenuEntries = 3;
// Lesson 0 trains martial arts; lessons 1..8 the fighting skills.
const int kDojoLessons = 9;
const int kDojoFee = 50;
const int kDojoActionPoints = 50;

// What PickRandomSkilledPerson looks for.
enum SkilledPersonCriterion : int32_t {
    skilledSwordsman = 0,       // a swordsman, fencer or sword master
    skilledSecretArt = 1,       // knows a striking secret art
    skilledRareSkill = 2,       // has one of the rare gifts the master tells of
    skilledPlainFighter = 3,    // strong in martial arts without a swordsman's gift
    skilledNoFencer = 4,        // strong in martial arts, neither swordsman nor fencer
    skilledGreatSwordMaster = 5,  // a sword master and swordsman, not a fencer, of great martial arts
    skilledGreatSwordMasterToo = 6,  // the same
};

// dojo.cpp
// Greys the three paid entries as the acting person's purse, action points
// and gifts allow; states holds kDojoMenuEntries words.
void ComputeDojoMenuStates(int32_t* states);
// The acting person's lesson (0..8): a bout with a dojo master, then experience.
void LearnSpecialSkill(int lesson);
// A bout against three pupils; the dojo pays more after a win.
void TrainDojoStudents();
// The master's talk of skilled persons; costs nothing.
void DojoChat();
// A living person in play other than the acting person who meets the
// criterion, drawn at random; 0 when nobody does.
int PickRandomSkilledPerson(int criterion);
// 1 when the master has yet to tell the acting person of the tournament and now may.
int CheckSpecialDojoEvent();
// The tale; afterwards the tournament is open.
void RunSpecialDojoEvent();
// The experience a lesson gives after a bout: the amount for a won bout or a
// lost one, cut for a martial-arts lesson of a person already strong.
int ComputeDojoLessonExperience(int lesson, int baseMartialArts, int won);

// dojo_screen.cpp
void RunDojo();
