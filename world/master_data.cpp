#include "world/master_data.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/castle_requests.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/storehouse.h"
#include "world/table_file.h"
#include "world/unit_action_notes.h"
#include "world/weather.h"
#include "world/word_ranges.h"

int strategyMapImage;

namespace {

// One master data file and the table it fills from slot 0 on.
struct MasterFile {
    const char* name;
    void* table;
    size_t size;
    const char* missingMessage;
    bool nameTable;  // 32-byte names, terminated after reading
};

constexpr MasterFile kMasterFiles[] = {
    {"data\\data06.dat", skillNames, sizeof skillNames, "06ファイルがありません", true},
    {"data\\data07.dat", skillDefs, sizeof skillDefs, "07ファイルがありません", false},
    {"data\\data08.dat", itemNames, sizeof itemNames, "08ファイルがありません", true},
    {"data\\data09.dat", itemDefs, sizeof itemDefs, "09ファイルがありません", false},
    {"data\\data10.dat", effectNames, sizeof effectNames, "10ファイルがありません", true},
    {"data\\data11.dat", effectDefs, sizeof effectDefs, "11ファイルがありません", false},
    {"data\\data12.dat", formationNames, sizeof formationNames, "12ファイルがありません", true},
    {"data\\data13.dat", formationDefs, sizeof formationDefs, "13ファイルがありません", false},
    {"mdata\\mgxy.dat", mapTileRects, sizeof mapTileRects, "mgxyファイルがありません", false},
    {"mdata\\mnem.dat", terrainNames, sizeof terrainNames, "mnemファイルがありません", true},
    {"data\\anip00.dat", animFrames, sizeof animFrames, "ファイルがありません", false},
};

constexpr size_t LargestMasterTable() {
    size_t largest = 0;
    for (const MasterFile& file : kMasterFiles) largest = file.size > largest ? file.size : largest;
    return largest;
}

// A file is read here first and copied into its table only when it held the
// whole table, so a short file leaves the table as a missing one does.
alignas(8) unsigned char readBuffer[LargestMasterTable()];

// A name that fills its 32 bytes has no zero of its own: it is cut at a
// character boundary (a double-byte character is never left half), and the
// last byte is zero in every name, so no text routine reads past it.
void TerminateNames(NameText* names, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        CopyText(names[i], names[i]);
        names[i][kNameSize - 1] = '\0';
    }
}

// Zeroes the first Count ints of a record; the words after them are the
// record's reserved ones and keep their values.
template <size_t Count, class Record> void ClearLeadingInts(Record& record) {
    static_assert(Count * sizeof(int32_t) <= sizeof(Record), "more ints than the record holds");
    std::memset(&record, 0, Count * sizeof(int32_t));
}

// The name field is zero-filled first, so no stale bytes lie after the dashes.
void SetDashName(NameText& name, const char* dashes) {
    std::memset(name, 0, kNameSize);
    CopyText(name, dashes);
}

const char kPersonNameDashes[] = "－－－－－";
const char kLongNameDashes[] = "－－－－－－－－";

const int kClearedPersons = personLimit;         // persons 0..1999
const int kClearedHouses = kLastHouse + 1;       // houses and local powers 0..399
const int kClearedCastles = kLastCastle + 1;     // castles 0..349
const int kClearedCombatants = 20;               // combatants 0..19
const int kClearedMapCells = 528;                // battle-map cells 0..527
const int kClearedRequestSlots = 4;              // posted requests and the private escort

void ClearHeaderAndStorehouse() {
    ClearLeadingInts<50>(gameHeader);
    ClearLeadingInts<200>(storehouse);
}

void ClearPersons() {
    for (int p = 0; p < kClearedPersons; ++p) {
        SetDashName(familyNames[p], kPersonNameDashes);
        SetDashName(givenNames[p], kPersonNameDashes);
        ClearLeadingInts<100>(persons[p]);
        ClearLeadingInts<20>(personSkills[p]);
        ClearLeadingInts<10>(personItems[p]);
        // Affinity goes to 0, not the neutral 50: the scenario or the base
        // data always write it afterwards.
        std::memset(affinity[p], 0, kClearedPersons * sizeof(int32_t));
        std::memset(acquaintance[p], 0, kClearedPersons * sizeof(int32_t));
        std::memset(kinship[p], 0, kClearedPersons * sizeof(int32_t));
        ClearLeadingInts<300>(skillProgress[p]);
    }
}

void ClearHousesAndPowers() {
    for (int h = 0; h < kClearedHouses; ++h) {
        SetDashName(houseNames[h], kLongNameDashes);
        ClearLeadingInts<30>(houses[h]);
        for (int other = 0; other < kClearedHouses; ++other) ClearLeadingInts<8>(houseRelations[h][other]);
        std::memset(castleKnowledge[h], 0, kClearedCastles * sizeof(int32_t));
        SetDashName(powerNames[h], kLongNameDashes);
        ClearLeadingInts<30>(localPowers[h]);
        for (int house = 0; house < kClearedHouses; ++house) ClearLeadingInts<8>(powerRelations[house][h]);
    }
}

void ClearCastles() {
    for (int c = 0; c < kClearedCastles; ++c) {
        SetDashName(castleNames[c], kLongNameDashes);
        ClearLeadingInts<80>(castles[c]);
        std::memset(castleLinks[c], 0, kClearedCastles * sizeof(int32_t));
        // An income row is six words with nothing reserved: it goes whole.
        castleIncome[c] = CastleIncome{};
        ClearLeadingInts<10>(castleShopItems[c]);
        for (int slot = 0; slot < kClearedRequestSlots; ++slot) ClearLeadingInts<10>(castleRequests[c][slot]);
    }
}

void ClearBattleState() {
    ClearLeadingInts<40>(warState);
    ClearLeadingInts<30>(unitActionNotes);
    for (int i = 0; i < kClearedCombatants; ++i) ClearLeadingInts<40>(combatants[i]);
    for (SceneObject& object : sceneObjects) ClearLeadingInts<40>(object);
    ClearLeadingInts<40>(engagementContext);
    for (BattleUnit& unit : battleUnits) {
        for (OfficerSlot& slot : unit.slot) ClearLeadingInts<40>(slot);
    }
    for (int cell = 0; cell < kClearedMapCells; ++cell) ClearLeadingInts<20>(battleMap[cell]);
    for (WeatherParticle& particle : weatherParticles) ClearLeadingInts<20>(particle);
}

// Ids of the definitions name slots of their tables.
const int32_t kLastItemSlot = kItemSlots - 1;
const int32_t kLastSkillSlot = kSkillSlots - 1;
const int32_t kLastEffectSlot = kEffectSlots - 1;
const int32_t kLastFormationSlot = kFormationSlots - 1;
// Pixels of a tile's place in the tile picture, with room to spare.
const int32_t kMostTilePixel = 9999;

// The definitions are data: any value in these ranges is the data's to
// choose; only a value outside them is no definition the game can use.
const WordRange kItemRanges[] = {
    WORD_RANGE(ItemDef, kind, 0, itemMedicine, noneOutside),
    WORD_RANGE(ItemDef, stat, statNone, statStamina, noneOutside),
    WORD_RANGE(ItemDef, bonus, -200, 200, nearestBound),
    WORD_RANGE(ItemDef, grade, 0, 10, nearestBound),
    WORD_RANGE(ItemDef, effect, 0, kLastEffectSlot, noneOutside),
    WORD_RANGE(ItemDef, consumable, 0, 1, nearestBound),
    WORD_RANGE(ItemDef, price, 0, 9999999, nearestBound),
    WORD_RANGE(ItemDef, famous, 0, 1, nearestBound),
    WORD_RANGE(ItemDef, tactic, 0, kLastSkillSlot, noneOutside),
    WORD_RANGE(ItemDef, secretArt, 0, kLastSkillSlot, noneOutside),
    WORD_RANGE(ItemDef, unique, 0, 1, nearestBound),
    WORD_RANGE(ItemDef, imported, 0, 1, nearestBound),
    WORD_RANGE(ItemDef, formation, 0, kLastFormationSlot, noneOutside),
};

const WordRange kSkillRanges[] = {
    WORD_RANGES(SkillDef, effect1, 5, 0, kLastEffectSlot, noneOutside),
    WORD_RANGE(SkillDef, category, categorySpecialSkill, categorySecondTactic, noneOutside),
    WORD_RANGE(SkillDef, difficulty, 0, kUnlearnableDifficulty, nearestBound),
    WORD_RANGE(SkillDef, cost, 0, 9999, nearestBound),
    WORD_RANGE(SkillDef, fatigue, 0, 9999, nearestBound),
    WORD_RANGE(SkillDef, learnedBySparring, 0, 1, nearestBound),
    WORD_RANGE(SkillDef, criticalBonus, -1000, 1000, nearestBound),
};

const WordRange kEffectRanges[] = {
    WORD_RANGE(EffectDef, power, 0, 99999, nearestBound),
    WORD_RANGE(EffectDef, troopClass, troopClassAny, troopClassMountedGuns, noneOutside),
    WORD_RANGE(EffectDef, category, categorySpecialSkill, categorySecondTactic, noneOutside),
    WORD_RANGE(EffectDef, ranged, 0, 2, noneOutside),
    WORD_RANGE(EffectDef, animKind, 0, 999, noneOutside),
    WORD_RANGE(EffectDef, usableWhere, 0, 8, noneOutside),
    WORD_RANGE(EffectDef, moraleDamage, -1000, 1000, nearestBound),
    WORD_RANGE(EffectDef, targetSide, 0, 4, noneOutside),
    WORD_RANGE(EffectDef, range, 0, 99, nearestBound),
    WORD_RANGE(EffectDef, fullChanceAllTargets, 0, 1, nearestBound),
    WORD_RANGE(EffectDef, wholeSide, 0, 1, nearestBound),
    WORD_RANGE(EffectDef, targetMode, 0, 3, noneOutside),
    WORD_RANGE(EffectDef, percent, 0, 1000, nearestBound),
    WORD_RANGE(EffectDef, accuracyBonus, -1000, 1000, nearestBound),
    WORD_RANGE(EffectDef, initiativeBonus, -1000, 1000, nearestBound),
    WORD_RANGE(EffectDef, weatherRule, 0, 2, noneOutside),
    WORD_RANGE(EffectDef, personalAttack, 0, 1, nearestBound),
    WORD_RANGE(EffectDef, damageSpread, 0, 3, noneOutside),
    WORD_RANGE(EffectDef, parryable, 0, 1, nearestBound),
    WORD_RANGE(EffectDef, irresistible, 0, 1, nearestBound),
};

const WordRange kFormationSlotRanges[] = {
    WORD_RANGE(FormationSlot, backRow, 0, 1, nearestBound),
    WORD_RANGE(FormationSlot, column, -9, 9, nearestBound),
    WORD_RANGE(FormationSlot, row, -9, 9, nearestBound),
    WORD_RANGE(FormationSlot, attackBonus, aptitudeG, aptitudeSPlus, nearestBound),
    WORD_RANGE(FormationSlot, defenceBonus, aptitudeG, aptitudeSPlus, nearestBound),
    WORD_RANGE(FormationSlot, speedBonus, aptitudeG, aptitudeSPlus, nearestBound),
    WORD_RANGE(FormationSlot, aiRating, 0, 99999, nearestBound),
};

const WordRange kAnimFrameRanges[] = {
    WORD_RANGE(AnimFrame, bodyCell, 0, 999, nearestBound),
    WORD_RANGE(AnimFrame, riderX, -999, 999, nearestBound),
    WORD_RANGE(AnimFrame, riderY, -999, 999, nearestBound),
    WORD_RANGE(AnimFrame, riderXMirrored, -999, 999, nearestBound),
    WORD_RANGE(AnimFrame, horseCell, 0, 999, nearestBound),
    WORD_RANGE(AnimFrame, weaponX, -999, 999, nearestBound),
    WORD_RANGE(AnimFrame, weaponY, -999, 999, nearestBound),
    WORD_RANGE(AnimFrame, weaponCell, 0, 999, nearestBound),
    WORD_RANGE(AnimFrame, weaponAngle, -3600, 3600, nearestBound),
    WORD_RANGE(AnimFrame, weaponXMirrored, -999, 999, nearestBound),
    WORD_RANGE(AnimFrame, weaponBehind, 0, 1, nearestBound),
};

const WordRange kTileRectRanges[] = {
    WORD_RANGE(TileRect, srcX, 0, kMostTilePixel, nearestBound),
    WORD_RANGE(TileRect, srcY, 0, kMostTilePixel, nearestBound),
};

}  // namespace

int LoadMasterData() {
    for (const MasterFile& file : kMasterFiles) {
        // A short file is as unusable as a missing one: the records after its
        // end would be whatever the table held before.
        if (ReadTableImage(file.name, readBuffer, file.size) != kTableRead) {
            ShowMessage(file.missingMessage);
            return -1;
        }
        std::memcpy(file.table, readBuffer, file.size);
        if (file.nameTable) TerminateNames(static_cast<NameText*>(file.table), file.size / kNameSize);
    }
    return 0;
}

void ClampMasterDefinitions() {
    ClampTableWords(itemDefs, kItemRanges);
    ClampTableWords(skillDefs, kSkillRanges);
    ClampTableWords(effectDefs, kEffectRanges);
    for (FormationDef& f : formationDefs) ClampTableWords(f.slots, kFormationSlotRanges);
    for (auto& motion : animFrames) ClampTableWords(motion, kAnimFrameRanges);
    ClampTableWords(mapTileRects, kTileRectRanges);
}

void SetNamelessCommanderAbilities() {
    // A rule value from a save outside 通常..+3 is held to the nearest level.
    int level = gameHeader.namelessAbility;
    if (level < 0) level = 0;
    if (level > 3) level = 3;
    const int32_t fighting = 60 + 10 * level;  // leadership, valor, martial arts
    const int32_t thinking = 50 + 10 * level;  // intellect, politics
    const int32_t aptitude = aptitudeC + 2 * level;
    const int32_t stamina = 230 + 20 * level;

    Person& p = persons[kNamelessPerson];
    p.leadership = p.baseLeadership = fighting;
    p.valor = p.baseValor = fighting;
    p.martialArts = p.baseMartialArts = fighting;
    p.intellect = p.baseIntellect = thinking;
    p.politics = p.basePolitics = thinking;
    for (int i = 0; i < kAptitudeCount; ++i) p.aptitude[i] = p.baseAptitude[i] = aptitude;
    p.stamina = p.baseStamina = stamina;
    p.currentStamina = stamina;
    p.merit = 0;
    SetDashName(fullNames[kNamelessPerson], kLongNameDashes);
}

void ClearScenarioTables() {
    ClearHeaderAndStorehouse();
    ClearPersons();
    ClearHousesAndPowers();
    ClearCastles();
    ClearBattleState();
}

void LoadStrategyMapPicture() {
    // Handles carry a generation, so freeing one the battle set-up already
    // freed does nothing; a second load never leaks the first picture.
    DeleteImage(strategyMapImage);
    strategyMapImage = LoadImageFile("gdata\\tizu00.gdat");
}
