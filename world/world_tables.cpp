#include "world/world_tables.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_requests.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/saved_games.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"
#include "world/storehouse.h"
#include "world/unit_action_notes.h"
#include "world/vocabulary.h"
#include "world/weather.h"

namespace {

// Zeroes the first Count ints of a record; the words after them are the
// record's reserved ones and keep their values.
template <size_t Count, class Record> void ClearLeadingInts(Record& record) {
    static_assert(Count * sizeof(int32_t) <= sizeof(Record), "more ints than the record holds");
    std::memset(&record, 0, Count * sizeof(int32_t));
}

// ClearLeadingInts over the first count records of a table.
template <size_t Count, class Record> void ClearLeadingIntsOf(Record* table, int count) {
    for (int i = 0; i < count; ++i) ClearLeadingInts<Count>(table[i]);
}

// The first count names of a name table become the dashes.
template <size_t Slots> void SetDashNames(NameText (&names)[Slots], int count, const char* dashes) {
    for (int i = 0; i < count; ++i) SetDashName(names[i], dashes);
}

const char kPersonNameDashes[] = "－－－－－";
const char kLongNameDashes[] = "－－－－－－－－";

const int kClearedPersons = personLimit;         // persons 0..1999
const int kClearedHouses = kLastHouse + 1;       // houses and local powers 0..399
const int kClearedCastles = kLastCastle + 1;     // castles 0..349
const int kClearedCombatants = 20;               // combatants 0..19
const int kClearedMapCells = 528;                // battle-map cells 0..527
const int kClearedRequestSlots = 4;              // posted requests and the private escort

// Relations between houses 0..399, and of each house with local powers 0..399.
void ClearHouseRelations() {
    for (int h = 0; h < kClearedHouses; ++h) ClearLeadingIntsOf<8>(houseRelations[h], kClearedHouses);
}
void ClearPowerRelations() {
    for (int house = 0; house < kClearedHouses; ++house) ClearLeadingIntsOf<8>(powerRelations[house], kClearedHouses);
}

void ClearCastleRequests() {
    for (int c = 0; c < kClearedCastles; ++c) ClearLeadingIntsOf<10>(castleRequests[c], kClearedRequestSlots);
}

void ClearBattleUnits() {
    for (BattleUnit& unit : battleUnits) {
        for (OfficerSlot& slot : unit.slot) ClearLeadingInts<40>(slot);
    }
}

}  // namespace

// A table's name as declared, its place and its size, from the one word.
#define WORLD_TABLE(table) #table, &(table), sizeof(table)

constexpr WorldTable worldTables[kWorldTableCount] = {
    // What a save slot holds after its header, file by file.
    {WORLD_TABLE(persons), tableSaved | tableNewGame, "save1.dat", sizeof persons,
     [] { ClearLeadingIntsOf<100>(persons, kClearedPersons); }},
    {WORLD_TABLE(familyNames), tableSaved | tableNewGame | tableNames, "save2.dat", sizeof familyNames,
     [] { SetDashNames(familyNames, kClearedPersons, kPersonNameDashes); }},
    {WORLD_TABLE(givenNames), tableSaved | tableNewGame | tableNames, "save3.dat", sizeof givenNames,
     [] { SetDashNames(givenNames, kClearedPersons, kPersonNameDashes); }},
    {WORLD_TABLE(personSkills), tableSaved | tableNewGame, "save4.dat", sizeof personSkills,
     [] { ClearLeadingIntsOf<20>(personSkills, kClearedPersons); }},
    {WORLD_TABLE(personItems), tableSaved | tableNewGame, "save5.dat", sizeof personItems,
     [] { ClearLeadingIntsOf<10>(personItems, kClearedPersons); }},
    // Affinity goes to 0, not the neutral 50: the scenario or the base data
    // always write it afterwards.
    {WORLD_TABLE(affinity), tableSaved | tableNewGame, "save6.dat", sizeof affinity,
     [] { ClearLeadingIntsOf<kClearedPersons>(affinity, kClearedPersons); }},
    {WORLD_TABLE(acquaintance), tableSaved | tableNewGame, "save6a.dat", sizeof acquaintance,
     [] { ClearLeadingIntsOf<kClearedPersons>(acquaintance, kClearedPersons); }},
    {WORLD_TABLE(gameHeader), tableSaved | tableNewGame, "save7.dat", sizeof gameHeader,
     [] { ClearLeadingInts<50>(gameHeader); }},
    {WORLD_TABLE(storehouse), tableSaved | tableNewGame, "save8.dat", sizeof storehouse,
     [] { ClearLeadingInts<200>(storehouse); }},
    {WORLD_TABLE(houseNames), tableSaved | tableNewGame | tableNames, "save9.dat", sizeof houseNames,
     [] { SetDashNames(houseNames, kClearedHouses, kLongNameDashes); }},
    {WORLD_TABLE(houses), tableSaved | tableNewGame, "save10.dat", sizeof houses,
     [] { ClearLeadingIntsOf<30>(houses, kClearedHouses); }},
    {WORLD_TABLE(houseRelations), tableSaved | tableNewGame, "save11.dat", sizeof houseRelations,
     ClearHouseRelations},
    {WORLD_TABLE(castleNames), tableSaved | tableNewGame | tableNames, "save12.dat", sizeof castleNames,
     [] { SetDashNames(castleNames, kClearedCastles, kLongNameDashes); }},
    {WORLD_TABLE(castles), tableSaved | tableNewGame, "save13.dat", sizeof castles,
     [] { ClearLeadingIntsOf<80>(castles, kClearedCastles); }},
    {WORLD_TABLE(castleKnowledge), tableSaved | tableNewGame, "save14.dat", sizeof castleKnowledge,
     [] { ClearLeadingIntsOf<kClearedCastles>(castleKnowledge, kClearedHouses); }},
    {WORLD_TABLE(skillProgress), tableSaved | tableNewGame, "save15.dat", sizeof skillProgress,
     [] { ClearLeadingIntsOf<300>(skillProgress, kClearedPersons); }},
    {WORLD_TABLE(castleLinks), tableSaved | tableNewGame, "save16.dat", sizeof castleLinks,
     [] { ClearLeadingIntsOf<kClearedCastles>(castleLinks, kClearedCastles); }},
    // The switches of the settings a game carries; the screen mode of the
    // running game stays as it is on a load.
    {WORLD_TABLE(settings), tableSaved | tableReadAside, "save17.dat", kSavedSettingsIntCount * sizeof(int32_t),
     nullptr},
    {WORLD_TABLE(castleShopItems), tableSaved | tableNewGame, "save18.dat", sizeof castleShopItems,
     [] { ClearLeadingIntsOf<10>(castleShopItems, kClearedCastles); }},
    {WORLD_TABLE(castleRequests), tableSaved | tableNewGame, "save19.dat", sizeof castleRequests,
     ClearCastleRequests},
    // The new-game rules clear the flags themselves.
    {WORLD_TABLE(progressFlags), tableSaved, "save20.dat", sizeof progressFlags, nullptr},
    {WORLD_TABLE(powerNames), tableSaved | tableNewGame | tableNames, "save21.dat", sizeof powerNames,
     [] { SetDashNames(powerNames, kClearedHouses, kLongNameDashes); }},
    {WORLD_TABLE(localPowers), tableSaved | tableNewGame, "save22.dat", sizeof localPowers,
     [] { ClearLeadingIntsOf<30>(localPowers, kClearedHouses); }},
    {WORLD_TABLE(powerRelations), tableSaved | tableNewGame, "save23.dat", sizeof powerRelations,
     ClearPowerRelations},

    // Rebuilt from the saved tables after a load. A scenario's preparation
    // composes the full names again.
    {WORLD_TABLE(fullNames), tableRebuiltOnLoad | tableNames, nullptr, 0, nullptr},
    {WORLD_TABLE(kinship), tableRebuiltOnLoad | tableNewGame, nullptr, 0,
     [] { ClearLeadingIntsOf<kClearedPersons>(kinship, kClearedPersons); }},
    // An income row is six words with nothing reserved: it goes whole.
    {WORLD_TABLE(castleIncome), tableRebuiltOnLoad | tableNewGame, nullptr, 0,
     [] { ClearLeadingIntsOf<sizeof(CastleIncome) / sizeof(int32_t)>(castleIncome, kClearedCastles); }},

    // The battle and its scenes: none of it is saved.
    {WORLD_TABLE(warState), tableNewGame, nullptr, 0, [] { ClearLeadingInts<40>(warState); }},
    {WORLD_TABLE(unitActionNotes), tableNewGame, nullptr, 0, [] { ClearLeadingInts<30>(unitActionNotes); }},
    {WORLD_TABLE(combatants), tableNewGame, nullptr, 0,
     [] { ClearLeadingIntsOf<40>(combatants, kClearedCombatants); }},
    {WORLD_TABLE(sceneObjects), tableNewGame, nullptr, 0,
     [] { ClearLeadingIntsOf<40>(sceneObjects, kSceneObjectSlots); }},
    {WORLD_TABLE(engagementContext), tableNewGame, nullptr, 0, [] { ClearLeadingInts<40>(engagementContext); }},
    {WORLD_TABLE(battleUnits), tableNewGame, nullptr, 0, ClearBattleUnits},
    {WORLD_TABLE(battleMap), tableNewGame, nullptr, 0, [] { ClearLeadingIntsOf<20>(battleMap, kClearedMapCells); }},
    {WORLD_TABLE(weatherParticles), tableNewGame, nullptr, 0,
     [] { ClearLeadingIntsOf<20>(weatherParticles, kWeatherParticles); }},
    {WORLD_TABLE(sceneSetup), 0, nullptr, 0, nullptr},
    // The screen and turn words every subsystem shares.
    {WORLD_TABLE(uiState), 0, nullptr, 0, nullptr},

    // Master data, read at start-up.
    {WORLD_TABLE(skillNames), tableMasterData | tableNames, nullptr, 0, nullptr},
    {WORLD_TABLE(skillDefs), tableMasterData, nullptr, 0, nullptr},
    {WORLD_TABLE(itemNames), tableMasterData | tableNames, nullptr, 0, nullptr},
    {WORLD_TABLE(itemDefs), tableMasterData, nullptr, 0, nullptr},
    {WORLD_TABLE(effectNames), tableMasterData | tableNames, nullptr, 0, nullptr},
    {WORLD_TABLE(effectDefs), tableMasterData, nullptr, 0, nullptr},
    {WORLD_TABLE(formationNames), tableMasterData | tableNames, nullptr, 0, nullptr},
    {WORLD_TABLE(formationDefs), tableMasterData, nullptr, 0, nullptr},
    {WORLD_TABLE(mapTileRects), tableMasterData, nullptr, 0, nullptr},
    {WORLD_TABLE(terrainNames), tableMasterData | tableNames, nullptr, 0, nullptr},
    {WORLD_TABLE(animFrames), tableMasterData, nullptr, 0, nullptr},

    // The vocabularies the program writes at start-up.
    {WORLD_TABLE(gradeLetters), tableVocabulary, nullptr, 0, nullptr},
    {WORLD_TABLE(statusNames), tableVocabulary | tableNames, nullptr, 0, nullptr},
    {WORLD_TABLE(classNames), tableVocabulary | tableNames, nullptr, 0, nullptr},
    {WORLD_TABLE(classLimits), tableVocabulary, nullptr, 0, nullptr},
    {WORLD_TABLE(unitTypeNames), tableVocabulary | tableNames, nullptr, 0, nullptr},
    {WORLD_TABLE(kinNames), tableVocabulary | tableNames, nullptr, 0, nullptr},
    {WORLD_TABLE(courtTitleNames), tableVocabulary | tableNames, nullptr, 0, nullptr},

    // Handles of the pictures the scenes share.
    {WORLD_TABLE(strategyMapImage), tableKitHandles, nullptr, 0, nullptr},
    {WORLD_TABLE(sceneBackgroundImage), tableKitHandles, nullptr, 0, nullptr},
    {WORLD_TABLE(combatBackgroundPicture), tableKitHandles, nullptr, 0, nullptr},
    {WORLD_TABLE(effectPictures), tableKitHandles, nullptr, 0, nullptr},
    {WORLD_TABLE(effectPictureLoaded), tableKitHandles, nullptr, 0, nullptr},
    {WORLD_TABLE(weaponSheetHandles), tableKitHandles, nullptr, 0, nullptr},
    {WORLD_TABLE(horseSheetHandles), tableKitHandles, nullptr, 0, nullptr},
    {WORLD_TABLE(figureSheetHandles), tableKitHandles, nullptr, 0, nullptr},
    {WORLD_TABLE(figureSheetLoaded), tableKitHandles, nullptr, 0, nullptr},
};

#undef WORLD_TABLE

namespace {

constexpr int CountTables(uint32_t use) {
    int count = 0;
    for (const WorldTable& t : worldTables) count += (t.uses & use) != 0 ? 1 : 0;
    return count;
}

// Every entry names its table, and its flags and fields agree: a saved table
// has its file and is saved whole (but the one read aside), and the saved
// ones come first. (That a table a new game clears has its clearing is the
// tests' to check: a sanitized build takes no function address as a
// constant.)
constexpr bool IsEveryEntryWhole() {
    bool unsavedSeen = false;
    for (const WorldTable& t : worldTables) {
        if (t.name == nullptr || t.size == 0) return false;
        const bool saved = (t.uses & tableSaved) != 0;
        if (saved && unsavedSeen) return false;
        unsavedSeen = unsavedSeen || !saved;
        if (saved != (t.saveFile != nullptr)) return false;
        if (saved ? t.savedSize == 0 || t.savedSize > t.size : t.savedSize != 0) return false;
        if (saved && (t.uses & tableReadAside) == 0 && t.savedSize != t.size) return false;
    }
    return true;
}

static_assert(IsEveryEntryWhole(), "an entry of the world's tables is not whole");
static_assert(CountTables(tableSaved) == kSaveFileCount - 1, "a save slot holds its header and every saved table");

}  // namespace

void SetDashName(NameText& name, const char* dashes) {
    // Zero-filled first, so no stale bytes lie after the dashes.
    std::memset(name, 0, kNameSize);
    CopyText(name, dashes);
}

void ClearScenarioTables() {
    for (const WorldTable& t : worldTables) {
        if ((t.uses & tableNewGame) != 0) t.clearForNewGame();
    }
}
