// Every table of the world in one list: what a save writes and reads, what a
// new game clears, what a load keeps aside while it reads, and what a test
// resets between tests all take their tables from here, each by its flags.
// A new table is added here once and every one of them sees it: its entry in
// world_tables.cpp, counted in kWorldTableCount. A table a world header
// declares and the list leaves out fails a test.
#pragma once

#include <cstddef>
#include <cstdint>

#include "world/world_types.h"

// What a table is to the routines that handle the world whole; a table may
// carry several.
enum WorldTableUse : uint32_t {
    tableSaved = 1u << 0,          // a file of every save slot, written and read in the list's order
    tableReadAside = 1u << 1,      // its save file is read aside: the load takes back only part of it
    tableRebuiltOnLoad = 1u << 2,  // not saved: a load derives it from the saved tables
    tableNewGame = 1u << 3,        // put into its empty state before a scenario is filled
    tableNames = 1u << 4,          // 32-byte names
    tableMasterData = 1u << 5,     // read from the master data files at start-up
    tableVocabulary = 1u << 6,     // the program's own words, written at start-up
    tableKitHandles = 1u << 7,     // handles of pictures the kit holds: a kit session's, never saved
};

struct WorldTable {
    const char* name;             // as declared
    void* table;
    size_t size;                  // bytes of the whole table
    uint32_t uses;                // WorldTableUse
    const char* saveFile;         // tableSaved: its file in a slot folder
    size_t savedSize;             // tableSaved: the leading bytes its file holds
    void (*clearForNewGame)();    // tableNewGame: the clearing; the reserved last words keep their values
};

const int kWorldTableCount = 64;

// world_tables.cpp
// The saved tables first, in the order a save writes them (the stored file
// format: never reorder them), then the rest.
extern const WorldTable worldTables[kWorldTableCount];
// The empty name of the name tables: the dashes, zeros after them.
void SetDashName(NameText& name, const char* dashes);
// Puts every table flagged tableNewGame into its empty state before a
// scenario is filled. The reserved last words of each record keep their
// values.
void ClearScenarioTables();
