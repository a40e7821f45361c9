// What the tables of spoken words work with: the line being built, the
// pieces they append and the names they take from the message context. Only
// the speech-line builder and its tables use this header.
#pragma once

#include "talk/speech_line.h"

// A line under construction. Every append keeps room for the closing
// "」/@", so a line of any length still ends where the message window
// expects it.
struct SpokenLine {
    char* out;            // the caller's 256-byte buffer, head already written
    int speaker;          // person id
    int speechType;       // SpeechType; -1 for a speaker outside the person table
    int level;            // Politeness the situation's range speaks in
    const char* address;  // the form of address of the listener (context word 0)
};

// speech_line.cpp
// Appends text, cut at a character boundary where the line is full.
void AppendSpokenText(SpokenLine& line, const char* text);
// Appends a name of a 32-byte name table, reading no further than its field.
void AppendSpokenName(SpokenLine& line, const char* name);
// Replaces the head with a nameless figure's role word (or a fixed name) and
// "@n「"; the words follow it.
void StartFigureLine(SpokenLine& line, const char* roleWord);
// Appends the closing "」/@".
void CloseSpokenLine(SpokenLine& line);
// The polite form of a line with two forms.
inline bool IsPoliteForm(int level) {
    return level == Politeness::deferential || level == Politeness::lordsWife;
}

// Names of the ids in the message context; "" for an id outside its table,
// so that part of the line is left out.
const char* ContextFullName(MessageContextWord word);
const char* ContextGivenName(MessageContextWord word);
const char* ContextFamilyName(MessageContextWord word);
const char* ContextHouseName(MessageContextWord word);
const char* ContextPowerName(MessageContextWord word);
const char* ContextCastleName(MessageContextWord word);
const char* ContextItemName(MessageContextWord word);
const char* ContextCourtTitleName(MessageContextWord word);
const char* ContextSkillName(MessageContextWord word);

// The words of each range of situations, appended after the head. A
// situation a table has no words for adds nothing.
// spoken_lines_000.cpp
void AppendBattleAndEnvoyWords(SpokenLine& line, int situation);     // 0..99
// spoken_lines_100.cpp
void AppendServiceWords(SpokenLine& line, int situation);            // 100..299
// spoken_lines_300.cpp
void AppendPersonalWords(SpokenLine& line, int situation);           // 300..399
// spoken_lines_400.cpp
void AppendHistoricalEventWords(SpokenLine& line, int situation);    // 400..799
// spoken_lines_800.cpp
void AppendFamilyAndPowerWords(SpokenLine& line, int situation);     // 800..999
