// The person sheet: everything the player may know of one person on one
// screen, with details of the skill or item under the pointer.
#pragma once

#include <cstdint>

struct ListRow;

// What the pages report under the pointer (0 nothing).
enum SheetHover : int32_t {
    sheetHoverSkill0 = 50,     // 50..55 skill slots 0..5
    sheetHoverTactic0 = 56,    // 56..60 tactic slots 6..10
    sheetHoverSecret0 = 61,    // 61..63 secret-art slots 11..13
    sheetHoverItem0 = 70,      // 70..74 carried item slots 0..4
    sheetHoverRelations = 90,  // the "人物関係" button
};

// person_sheet_screen.cpp
// The sheet until a right click.
void ShowPersonSheet(int person);
void DrawPersonBasicPage(int person, int x, int y);
void DrawPersonAbilityPage(int person, int x, int y);
// Each returns the hover code of what is under the pointer, 0 for nothing.
int DrawPersonSkillPage(int person, int x, int y);
int DrawPersonItemPage(int person, int x, int y);
int DrawPersonRelationPage(int person, int x, int y);
// The detail window of a skill; nothing for skill 0.
void DrawSkillSheet(int skill, int x, int y);
// Every other person the player may see, with the person's relations to him,
// for reading only. Returns the list's result.
int ShowPersonRelations(int person);
// The rows of that list, unsorted, from index 0 of kPersonListRows rows (the
// rest cleared): every other active, living person standing where the
// player's house can see, inert, with the person's affinity, acquaintance and
// kinship towards him in values 0..2. Returns the number of rows.
int BuildPersonRelationRows(int person, ListRow* rows);
