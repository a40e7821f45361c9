// The fixed vocabularies shown beside a number (aptitude grades, statuses,
// ranks, troop types, kinship words, court titles) and the troop caps of the
// ranks. They are part of the program, not of any data file: start-up writes
// them once, and nothing else writes them.
#pragma once

#include <cstdint>

#include "world/world_types.h"

const int kGradeLetterCount = 16;
const int kGradeLetterSize = 6;
const int kStatusNameSlots = 22;
const int kClassNameSlots = 22;
const int kClassLimitCount = 7;
const int kUnitTypeNameSlots = 22;
const int kKinNameSlots = 52;
const int kCourtTitleSlots = 52;

extern char gradeLetters[kGradeLetterCount][kGradeLetterSize];  // by AptitudeGrade: "G" .. "S+"
extern NameText statusNames[kStatusNameSlots];        // by PersonStatus 0..4
extern NameText classNames[kClassNameSlots];          // by PersonGrade 0..6
extern int32_t classLimits[kClassLimitCount];         // by PersonGrade: most soldiers a person may lead
extern NameText unitTypeNames[kUnitTypeNameSlots];    // by TroopType 0..5; 0..4 also name the aptitudes
extern NameText kinNames[kKinNameSlots];              // by KinshipCode; 40..49 "－－", 50 and 51 empty
extern NameText courtTitleNames[kCourtTitleSlots];    // by House.courtRank; 26..49 "－－－－－－", 50 and 51 empty

// The most soldiers a person of the grade may lead; 0 for a grade outside the table.
inline int ClassLimit(int grade) { return grade >= 0 && grade < kClassLimitCount ? classLimits[grade] : 0; }

// vocabulary.cpp
// Writes every table above, then puts the run-time tables that the master
// data and the scenes fill later into their empty state. Called once, at
// start-up, before the master data are read.
void LoadVocabularyTables();
