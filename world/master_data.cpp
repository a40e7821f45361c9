#include "world/master_data.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/table_file.h"
#include "world/word_ranges.h"
#include "world/world_tables.h"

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

const char kLongNameDashes[] = "－－－－－－－－";

// Ids of the definitions name slots of their tables.
const int32_t kLastItemSlot = kItemSlots - 1;
const int32_t kLastSkillSlot = kSkillSlots - 1;
const int32_t kLastEffectSlot = kEffectSlots - 1;
const int32_t kLastFormationSlot = kFormationSlots - 1;
// Pixels of a tile's place in the tile picture, with room to spare.
const int32_t kMostTilePixel = 9999;

// A skill's difficulty past 99 is a skill learned late, not one never
// learned. It is held at 99999 either way only to keep a wide margin inside
// what the sums over it can hold. Of the learning threshold (x 20), a
// generic person's draw (x 100) and the heal (x 40, then its spread of up
// to 105 %), the heal is the first to overflow, and only near 508,800.
const int32_t kMostDifficulty = 99999;

// The definitions are data: any value in these ranges is the data's to
// choose; only a value outside them is no definition the game can use. A
// flag the rules test for 1, or for anything but 0, and a code whose every
// reader gives the values it does not name a meaning of its own (a category
// no slots hold, a target mode that strikes every enemy, a target side that
// aims an art at allies) index nothing and are kept as the file gives them.
const WordRange kItemRanges[] = {
    WORD_RANGE(ItemDef, kind, 0, itemMedicine, noneOutside),
    WORD_RANGE(ItemDef, stat, statNone, statStamina, noneOutside),
    WORD_RANGE(ItemDef, bonus, -200, 200, nearestBound),
    WORD_RANGE(ItemDef, grade, 0, 10, nearestBound),
    WORD_RANGE(ItemDef, effect, 0, kLastEffectSlot, noneOutside),
    WORD_RANGE(ItemDef, consumable, 0, 1, nearestBound),
    WORD_RANGE(ItemDef, price, 0, 9999999, nearestBound),
    WORD_RANGE(ItemDef, tactic, 0, kLastSkillSlot, noneOutside),
    WORD_RANGE(ItemDef, secretArt, 0, kLastSkillSlot, noneOutside),
    WORD_RANGE(ItemDef, formation, 0, kLastFormationSlot, noneOutside),
};

const WordRange kSkillRanges[] = {
    WORD_RANGES(SkillDef, effect1, 5, 0, kLastEffectSlot, noneOutside),
    WORD_RANGE(SkillDef, difficulty, -kMostDifficulty, kMostDifficulty, nearestBound),
    WORD_RANGE(SkillDef, cost, 0, 9999, nearestBound),
    WORD_RANGE(SkillDef, fatigue, 0, 9999, nearestBound),
    WORD_RANGE(SkillDef, criticalBonus, -1000, 1000, nearestBound),
};

const WordRange kEffectRanges[] = {
    WORD_RANGE(EffectDef, power, 0, 99999, nearestBound),
    WORD_RANGE(EffectDef, troopClass, troopClassAny, troopClassMountedGuns, noneOutside),
    WORD_RANGE(EffectDef, ranged, 0, 2, noneOutside),
    WORD_RANGE(EffectDef, animKind, 0, 999, noneOutside),
    WORD_RANGE(EffectDef, usableWhere, 0, 8, noneOutside),
    WORD_RANGE(EffectDef, moraleDamage, -1000, 1000, nearestBound),
    WORD_RANGE(EffectDef, range, 0, 99, nearestBound),
    WORD_RANGE(EffectDef, percent, 0, 1000, nearestBound),
    WORD_RANGE(EffectDef, accuracyBonus, -1000, 1000, nearestBound),
    WORD_RANGE(EffectDef, initiativeBonus, -1000, 1000, nearestBound),
    WORD_RANGE(EffectDef, weatherRule, 0, 2, noneOutside),
    WORD_RANGE(EffectDef, damageSpread, 0, 3, noneOutside),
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

void LoadStrategyMapPicture() {
    // Handles carry a generation, so freeing one the battle set-up already
    // freed does nothing; a second load never leaks the first picture.
    DeleteImage(strategyMapImage);
    strategyMapImage = LoadImageFile("gdata\\tizu00.gdat");
}
