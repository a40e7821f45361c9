#include "world/saved_games.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_requests.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"
#include "world/person_names.h"
#include "world/progress_flags.h"
#include "world/record_upkeep.h"
#include "world/storehouse.h"
#include "world/table_file.h"
#include "world/world_queries.h"
#include "world/world_tables.h"
#include "world/world_types.h"

namespace {

// The header a save writes, and the one a load checks.
SaveSlotHeader writtenHeader;
SaveSlotHeader checkedHeader;
// save17.dat is read aside: the screen mode of this run stays as it is.
int32_t savedSettings[kSavedSettingsIntCount];

// One file of a slot folder: the table written from and the place read into
// (the same for every world table).
struct SaveFile {
    const char* name;
    const void* writeFrom;
    void* readInto;
    size_t size;
    bool names;  // 32-byte names, made safe to print after reading
};

const size_t kSettingsBytes = kSavedSettingsIntCount * sizeof(int32_t);

// The files of a slot in the order they are written and read: the header,
// then every saved table of the world's list in the list's order.
struct SlotFiles {
    SaveFile file[kSaveFileCount];
};

SlotFiles ListSlotFiles() {
    SlotFiles files{};
    files.file[0] = {"save0.dat", &writtenHeader, &checkedHeader, sizeof(SaveSlotHeader), false};
    int n = 1;
    for (const WorldTable& t : worldTables) {
        if ((t.uses & tableSaved) == 0) continue;
        // Only the settings are read aside.
        void* readInto = (t.uses & tableReadAside) != 0 ? savedSettings : t.table;
        files.file[n++] = {t.saveFile, t.table, readInto, t.savedSize, (t.uses & tableNames) != 0};
    }
    return files;
}

const SaveFile& SlotFile(int i) {
    static const SlotFiles files = ListSlotFiles();
    return files.file[i];
}

// The file sizes every slot has always had.
static_assert(sizeof persons == 816816 && sizeof familyNames == 64064 && sizeof givenNames == 64064);
static_assert(sizeof personSkills == 176176 && sizeof personItems == 96096);
static_assert(sizeof affinity == 16032016 && sizeof acquaintance == 16032016);
static_assert(sizeof gameHeader == 208 && sizeof storehouse == 808);
static_assert(sizeof houseNames == 12864 && sizeof houses == 51456);
static_assert(sizeof houseRelations == 5817744 && sizeof powerRelations == 5817744);
static_assert(sizeof castleNames == 11264 && sizeof castles == 115456);
static_assert(sizeof castleKnowledge == 566016 && sizeof skillProgress == 2418416);
static_assert(sizeof castleLinks == 495616 && sizeof castleShopItems == 16896);
static_assert(sizeof castleRequests == 101376 && sizeof progressFlags == 208);
static_assert(sizeof powerNames == 12864 && sizeof localPowers == 51456);

const int kFolderSize = 32;
const int kPathSize = 64;

enum SlotFolder { folderSlot, folderNew, folderOld };

// savedata\save<k>, or the folder a save is written into before it takes
// the slot (.new), or the one the previous game waits in meanwhile (.old).
void SlotFolderName(int slot, int which, char (&out)[kFolderSize]) {
    const char* suffix = which == folderNew ? ".new" : which == folderOld ? ".old" : "";
    std::snprintf(out, sizeof out, "savedata\\save%d%s", slot, suffix);
}

void SlotFileName(const char* folder, const SaveFile& file, char (&out)[kPathSize]) {
    std::snprintf(out, sizeof out, "%s\\%s", folder, file.name);
}

bool IsValidSlot(int slot) { return slot >= 0 && slot < kSaveSlots; }

void CloseSlotFiles(FILE** files) {
    for (int i = 0; i < kSaveFileCount; ++i) {
        if (files[i] != nullptr) std::fclose(files[i]);
        files[i] = nullptr;
    }
}

// Opens every file of the folder, each holding at least its table (more is
// left unread), and checks the header's valid flag. The files stay open for
// the reading, so what was checked is what is read. false, with every file
// closed, when the folder is not a whole slot.
bool OpenSlotFiles(const char* folder, FILE** files) {
    for (int i = 0; i < kSaveFileCount; ++i) files[i] = nullptr;
    for (int i = 0; i < kSaveFileCount; ++i) {
        char name[kPathSize];
        SlotFileName(folder, SlotFile(i), name);
        files[i] = OpenGameFile(name, "rb");
        FILE* f = files[i];
        bool whole = f != nullptr && std::fseek(f, 0, SEEK_END) == 0 &&
                     std::ftell(f) >= static_cast<long>(SlotFile(i).size) &&
                     std::fseek(f, 0, SEEK_SET) == 0;
        if (!whole) {
            CloseSlotFiles(files);
            return false;
        }
    }
    checkedHeader = SaveSlotHeader{};
    if (std::fread(&checkedHeader, 1, sizeof checkedHeader, files[0]) != sizeof checkedHeader ||
        checkedHeader.valid != 1) {
        CloseSlotFiles(files);
        return false;
    }
    return true;
}

bool IsWholeSlotFolder(const char* folder) {
    FILE* files[kSaveFileCount];
    if (!OpenSlotFiles(folder, files)) return false;
    CloseSlotFiles(files);
    return true;
}

// A name that fills its 32 bytes with no zero of its own is cut at a
// character boundary, so no text routine reads past it; others stay byte
// for byte as saved.
void TerminateNames(void* table, size_t size) {
    NameText* names = static_cast<NameText*>(table);
    for (size_t i = 0; i < size / kNameSize; ++i) {
        if (std::memchr(names[i], '\0', kNameSize) == nullptr) CopyText(names[i], names[i]);
    }
}

// Writes every table into the folder, each file pushed to the disk.
bool WriteSlotFiles(const char* folder) {
    for (int i = 0; i < kSaveFileCount; ++i) {
        const SaveFile& file = SlotFile(i);
        char name[kPathSize];
        SlotFileName(folder, file, name);
        if (WriteTableImage(name, file.writeFrom, file.size) != 0) return false;
        if (SyncGamePath(name) != 0) return false;
    }
    return SyncGamePath(folder) == 0;
}

// The tables a save leaves out, rebuilt from those it holds, so a loaded
// game plays on as the saved one would have.
void RebuildUnsavedTables() {
    for (int id = 0; id < personLimit; ++id) ComposePersonFullName(id);
    RebuildKinship();
    // The lords are settled before the posts follow from them, as at every
    // month end.
    ValidateCastleLords();
    RecomputePosts();
    RecountCastlePersonnel();
    // The incomes go in before the house totals are summed.
    ComputeAllCastleIncomes();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
}

// Everything a load writes before it knows whether the player can play the
// game it read: the tables read from the slot, the settings and what the
// rebuild derives from them.
bool IsLoadWritten(const WorldTable& t) { return (t.uses & (tableSaved | tableRebuiltOnLoad)) != 0; }

size_t LoadWritesSize() {
    size_t total = 0;
    for (const WorldTable& t : worldTables) {
        if (IsLoadWritten(t)) total += t.size;
    }
    return total;
}

// The running game (or the title's world) while a load reads over it.
std::unique_ptr<unsigned char[]> KeepRunningGame() {
    std::unique_ptr<unsigned char[]> kept(new (std::nothrow) unsigned char[LoadWritesSize()]);
    if (kept == nullptr) return kept;
    unsigned char* at = kept.get();
    for (const WorldTable& t : worldTables) {
        if (!IsLoadWritten(t)) continue;
        std::memcpy(at, t.table, t.size);
        at += t.size;
    }
    return kept;
}

void PutBackRunningGame(const unsigned char* kept) {
    for (const WorldTable& t : worldTables) {
        if (!IsLoadWritten(t)) continue;
        std::memcpy(t.table, kept, t.size);
        kept += t.size;
    }
}

// A save written by the game holds a phase and a step of the turn engine
// within their ranges: anything else is no place a turn can go on from.
bool IsTurnPlaceWhole(int32_t phase, int32_t step) {
    return phase >= phaseStrategy && phase <= phasePersonal && step >= 0 && step <= 2;
}

}  // namespace

void ReadSaveSlotHeaders(SaveSlotHeader* headers, int store) {
    if (headers == nullptr) return;
    if (store == storeSavedGames) RecoverSaveSlots();
    const char* folder = store == storeFormationPresets ? "gsave" : "save";
    // Every slot is read on its own: a slot folder that is missing hides
    // only its own slot, not the ones after it.
    for (int k = 0; k < kSlotHeadersRead; ++k) {
        char name[kPathSize];
        std::snprintf(name, sizeof name, "savedata\\%s%d\\save0.dat", folder, k);
        if (ReadTableImage(name, &headers[k], sizeof headers[k]) != kTableRead) {
            headers[k] = SaveSlotHeader{};
        }
    }
}

SaveSlotHeader MakeSlotHeader() {
    SaveSlotHeader header{};
    header.valid = 1;
    header.year = playClock.year;
    header.month = playClock.month;
    header.day = playClock.day;
    header.hour = playClock.hour;
    header.minute = playClock.minute;
    return header;
}

int SaveGame(int slot) {
    if (WriteSaveSlot(slot) != saveDone) {
        ShowMessage("セーブできませんでした。");
        return saveFailed;
    }
    ShowMessage("セーブしました");
    return saveDone;
}

int WriteSaveSlot(int slot) {
    if (!IsValidSlot(slot)) return saveFailed;
    char current[kFolderSize];
    char fresh[kFolderSize];
    char previous[kFolderSize];
    SlotFolderName(slot, folderSlot, current);
    SlotFolderName(slot, folderNew, fresh);
    SlotFolderName(slot, folderOld, previous);

    writtenHeader = MakeSlotHeader();

    // The slot's own folder is touched only once the new one is whole.
    RemoveGameFolderTree(fresh);
    if (CreateGameFolder(fresh) != 0 || !WriteSlotFiles(fresh)) {
        RemoveGameFolderTree(fresh);
        return saveFailed;
    }
    const bool hadGame = GameFolderExists(current) == 1;
    if (hadGame) {
        RemoveGameFolderTree(previous);
        if (RenameGamePath(current, previous) != 0) {
            RemoveGameFolderTree(fresh);
            return saveFailed;
        }
    }
    if (RenameGamePath(fresh, current) != 0) {
        if (hadGame) RenameGamePath(previous, current);
        RemoveGameFolderTree(fresh);
        return saveFailed;
    }
    SyncGamePath("savedata");
    if (hadGame) RemoveGameFolderTree(previous);
    return saveDone;
}

namespace {

// ReadSavedTables; with clamped given, the tables clamped word by word are
// brought into range as they are read (see ReadTableInParts).
int ReadSlotTables(int slot, int* clamped) {
    if (!IsValidSlot(slot)) return saveFailed;
    char folder[kFolderSize];
    SlotFolderName(slot, folderSlot, folder);
    FILE* files[kSaveFileCount];
    if (!OpenSlotFiles(folder, files)) return saveFailed;
    // Past the checks only a failing disk can stop the reading.
    bool read = true;
    for (int i = 1; i < kSaveFileCount && read; ++i) {
        const SaveFile& file = SlotFile(i);
        read = ReadTableInParts(files[i], file.readInto, file.size, clamped) == file.size;
        if (read && file.names) TerminateNames(file.readInto, file.size);
    }
    CloseSlotFiles(files);
    if (!read) return saveFailed;
    // The screen mode cannot change while the game runs: windowed and
    // colorDepth keep this run's values.
    const int32_t windowed = settings.windowed;
    const int32_t colorDepth = settings.colorDepth;
    std::memcpy(&settings, savedSettings, kSettingsBytes);
    settings.windowed = windowed;
    settings.colorDepth = colorDepth;
    return saveDone;
}

}  // namespace

int ReadSavedTables(int slot) { return ReadSlotTables(slot, nullptr); }

namespace {

// The rebuild and the game trust the tables: what the files held is brought
// into range first.
void ClampSavedGame(int clamped) {
    ClampLoadedWorld(clamped);
    ClampSettings();
    ClampCastleRequests();
}

// Reads, clamps and rebuilds the slot's game over the running one, and says
// whether the player can go on with it: the turn engine's place in the turn
// as the save wrote it, and a person of his who will be given turns, once
// the rebuild has settled the posts.
bool ReadPlayableGame(int slot) {
    int clamped = 0;
    if (ReadSlotTables(slot, &clamped) != saveDone) return false;
    // The clamp would make a phase out of anything: the words are judged as written.
    const bool turnPlaceWhole = IsTurnPlaceWhole(gameHeader.phase, gameHeader.phaseStep);
    ClampSavedGame(clamped);
    RebuildUnsavedTables();
    return turnPlaceWhole && IsPlayablePerson(gameHeader.playerPerson) == 1;
}

}  // namespace

int ReadSavedGame(int slot) {
    int clamped = 0;
    if (ReadSlotTables(slot, &clamped) != saveDone) return saveFailed;
    ClampSavedGame(clamped);
    return saveDone;
}

int LoadGame(int slot, void (*closeView)()) {
    // A game the player could not play on is refused like a slot that is not
    // whole, and what was running (or the title's world) stays as it was.
    const std::unique_ptr<unsigned char[]> running = KeepRunningGame();
    if (running == nullptr || !ReadPlayableGame(slot)) {
        if (running != nullptr) PutBackRunningGame(running.get());
        ShowMessage("記録を読み込めませんでした。");
        return saveFailed;
    }
    if (closeView != nullptr) closeView();
    // Channel 0 plays on as it did when the game was saved.
    ApplyMusicSetting();
    uiState.actingPerson = gameHeader.playerPerson;
    uiState.mainState = GameState::strategyTurn;
    return saveDone;
}

void RecoverSaveSlots() {
    for (int slot = 0; slot < kSaveSlots; ++slot) {
        char current[kFolderSize];
        char fresh[kFolderSize];
        char previous[kFolderSize];
        SlotFolderName(slot, folderSlot, current);
        SlotFolderName(slot, folderNew, fresh);
        SlotFolderName(slot, folderOld, previous);
        bool hasFresh = GameFolderExists(fresh) == 1;
        const bool hasPrevious = GameFolderExists(previous) == 1;
        if (GameFolderExists(current) == 1) {
            // The swap never began (the new folder may be half written) or
            // it ended but for the removal of the previous game.
            if (hasFresh) RemoveGameFolderTree(fresh);
            if (hasPrevious) RemoveGameFolderTree(previous);
            continue;
        }
        if (hasFresh && !IsWholeSlotFolder(fresh)) {
            RemoveGameFolderTree(fresh);
            hasFresh = false;
        }
        // The swap stopped between its two renames: the whole new game
        // finishes it, else the previous game goes back.
        if (hasFresh && RenameGamePath(fresh, current) == 0) {
            if (hasPrevious) RemoveGameFolderTree(previous);
            continue;
        }
        if (hasPrevious && RenameGamePath(previous, current) == 0 && hasFresh) {
            RemoveGameFolderTree(fresh);
        }
    }
}
