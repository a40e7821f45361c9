// Saved games: six slot folders savedata\save0 .. save5 of raw table images
// with a small header stamped with the computer's date and time, and the slot
// headers the formation presets share.
//
// A save is written whole into savedata\save<k>.new and only then swapped in
// for the slot (the previous folder kept as save<k>.old until the new one
// stands), so a slot never holds parts of two games and a save cut short
// leaves the previous game loadable. RecoverSaveSlots settles a swap that was
// cut short. A load checks every file before it replaces any table, and
// keeps the running game until the game it read is found playable.
#pragma once

#include <cstdint>

const int kSaveSlots = 6;         // slots shown and written, 0..5
const int kSlotHeadersRead = 8;   // room ReadSaveSlotHeaders fills
const int kSaveFileCount = 25;    // save0.dat .. save23.dat and save6a.dat

// save0.dat of every save slot and formation-preset slot.
struct SaveSlotHeader {
    int32_t valid;   // 1 in every header the game writes; 0 an empty slot
    int32_t year;    // local date and time of the save
    int32_t month;   // 1..12
    int32_t day;     // 1..31
    int32_t hour;    // 0..23
    int32_t minute;  // 0..59
    int32_t reserved6[16];
};
static_assert(sizeof(SaveSlotHeader) == 88, "SaveSlotHeader is save0.dat");

// ReadSaveSlotHeaders' stores.
enum SaveStore : int32_t {
    storeSavedGames = 0,       // savedata\save<k>
    storeFormationPresets = 1, // savedata\gsave<k>
};

// Results of SaveGame, LoadGame and the steps under them.
enum SaveResult : int32_t {
    saveFailed = 0,
    saveDone = 1,
};

// saved_games.cpp
// Fills headers[0..7] from save0.dat of each folder of the store, each slot
// on its own: a missing or short header leaves that slot empty (all 0).
// Settles the saved-game slots first (RecoverSaveSlots).
void ReadSaveSlotHeaders(SaveSlotHeader* headers, int store);
// A valid header dated with the play clock's date and time.
SaveSlotHeader MakeSlotHeader();
// Saves the running game into slot 0..5 and says whether it worked
// ("セーブしました" or "セーブできませんでした。"); a failed save leaves the
// slot as it was.
int SaveGame(int slot);
// Loads slot 0..5, rebuilds what a save leaves out, plays the saved game's
// music and resumes the player's strategy turn (main state 1); the screen
// that asked for the load centres the map. closeView, when given, runs once
// the game is read and accepted, before anything is played: the screen
// passes the wipe that closes the old view, so the saved game's music
// starts only on the closed screen. A slot that is not whole, or whose game
// the player could not go on with (a phase or step of the turn out of its
// range, or a player's person IsPlayablePerson refuses once the posts are
// settled), is refused with "記録を読み込めませんでした。" and the running
// game is left as it was.
int LoadGame(int slot, void (*closeView)() = nullptr);
// SaveGame without its message: writes the slot's folder and swaps it in.
int WriteSaveSlot(int slot);
// LoadGame's reading step: checks every file of the slot and only then reads
// them into their tables (windowed and colorDepth excepted). Nothing is
// rebuilt, drawn or played.
int ReadSavedTables(int slot);
// ReadSavedTables, then what the tables hold brought into range: the whole
// of LoadGame but the rebuild, the music and the turn it resumes.
int ReadSavedGame(int slot);
// Finishes or undoes a slot swap that was cut short, for every slot: a whole
// new folder takes the slot, else the previous game comes back; leftovers go.
// Run at start-up and before the slot headers are read.
void RecoverSaveSlots();
