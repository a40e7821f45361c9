// The master data of the sample world: skills, items, effects, formations,
// the battle-map tiles and terrain names, and the animation frames of the
// fighting figures (data06..data13, mgxy, mnem, anip00), from the readable
// tables items.tsv, skills.tsv, effects.tsv, formations.tsv, terrain.tsv,
// tiles.tsv and animations.tsv. It fills the game's own master tables, so
// the later steps may look an item or a skill up, and checks that every id
// the game's rules name is there with what its rule needs.
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/world_builder/builder.h"
#include "world/battle_map.h"
#include "world/effect_ids.h"
#include "world/granted_arts.h"
#include "world/item_ids.h"
#include "world/master_defs.h"
#include "world/skill_ids.h"

namespace builder {

namespace {

// WriteGameTable writes sizeof the table, so these asserts fix each table's byte size; a change to
// a struct's layout then fails to compile instead of producing a file of another length.
static_assert(sizeof skillNames == 9664 && sizeof skillDefs == 26576, "data06, data07");
static_assert(sizeof itemNames == 6464 && sizeof itemDefs == 33936, "data08, data09");
static_assert(sizeof effectNames == 6464 && sizeof effectDefs == 25856, "data10, data11");
static_assert(sizeof formationNames == 1664 && sizeof formationDefs == 17472, "data12, data13");
static_assert(sizeof mapTileRects == 3872 && sizeof terrainNames == 1664, "mgxy, mnem");
static_assert(sizeof animFrames == 100672, "anip00");

// The tile sheet: 16 tiles of 32 x 32 to a row of a 512 x 512 picture.
const int kTilesPerRow = 16;
// Sixteen 32-pixel tiles fill the 512-pixel row, so tile numbers 0..255 fit on the sheet and tile
// 256 would start at y 512.
const int kTilePixels = 32;
const int kTileSheetPixels = 512;

// Figure, weapon and horse sheets hold this many cells.
const int kBodyCells = 12;
const int kWeaponCells = 6;
const int kHorseCells = 3;
// The weapon cell that holds nothing: conversation figures and ships.
const int kEmptyWeaponCell = 5;
// Every motion that has rows must give poses 0..20; the other frames are filled in by copying.
const int kPosesInUse = 21;

// Mark which slots a table row has filled. The Fill functions set them and every check reads them,
// so the checks must run after all fills. Being globals, they start all false.
bool effectDefined[kEffectSlots];
bool skillDefined[kSkillSlots];
bool itemDefined[kItemSlots];
bool formationDefined[kFormationSlots];

// A linear search over the short lists of kinds below.
bool In(int value, std::initializer_list<int> set) {
    for (int v : set) {
        if (v == value) return true;
    }
    return false;
}
bool Between(int value, int lo, int hi) { return value >= lo && value <= hi; }

std::string What(const char* table, int id) { return std::string(table) + " " + std::to_string(id); }

// Effect kinds that may be queued as the action of an engagement tactic.
bool IsEngagementActionKind(int kind) {
    return In(kind, {15, 25, 32, 33, 34, 40, 41, 44, 48, 49, 50, 54,  // officer tactics
                     23, 36, 38, 39, 45, 53, 60, 61, 62,              // side-wide volleys
                     42, 46, 47,                                      // great tactics
                     11, 14, 52});                                    // no strike of their own
}
bool IsSecretArtKind(int kind) {
    return In(kind, {64, 67, 69, 71, 73, 75, 76, 77, 78, 79, 80, 87, 88, 90, 91,  // strikes
                     66, 68, 70, 82, 83, 84, 85, 86, 89, 95, 96, 97, 98, 99});
}
// The same 15 kinds as the first part of IsSecretArtKind's list; the other secret-art kinds do not
// strike.
bool IsArtStrikeKind(int kind) {
    return In(kind, {64, 67, 69, 71, 73, 75, 76, 77, 78, 79, 80, 87, 88, 90, 91});
}
// Map kinds either act on the acting unit itself or are aimed at another unit; CheckEffect
// requires a map tactic to play one or the other. Kinds 29 to 40 are included at both ends.
bool IsMapKindOnOwnUnit(int kind) { return In(kind, {1, 4, 5, 6, 7, 8, 9, 10}) || Between(kind, 29, 40); }
bool IsMapKindAimed(int kind) { return In(kind, {11, 12, 13, 14, 15, 16, 17, 20, 22, 27}); }
bool IsCastleSkillKind(int kind) { return In(kind, {3, 18, 21, 23}); }
// Of the usableWhere values, 1, 3 and 5 are engagement places and 7 and 8 are battle-map places; 0
// (held) and 2 (a castle cell) are handled on their own.
bool IsEngagementPlace(int where) { return In(where, {1, 3, 5}); }
bool IsMapPlace(int where) { return In(where, {7, 8}); }

// "a b c" -> {a, b, c}; "-" or "" -> {}.
std::vector<int> IntList(const Table& t, size_t row, const std::string& column) {
    std::vector<int> values;
    const std::string& text = t.Text(row, column);
    if (text.empty() || text == "-") return values;
    std::istringstream in(text);
    std::string word;
    // A word that is not a number is reported and dropped, and the rest are kept: "3 x 7" gives
    // {3, 7} and one violation. "-5" is read as -5.
    while (in >> word) {
        char* end = nullptr;
        long v = std::strtol(word.c_str(), &end, 10);
        if (*end != '\0') {
            Violation(t.Name() + " row " + std::to_string(row + 1) + " column " + column + ": not a number: \"" + word + "\"");
            continue;
        }
        values.push_back(static_cast<int>(v));
    }
    return values;
}

// Reads the id column of a row and checks it against the table's slots.
int RowId(const Table& t, size_t row, int slots, const bool* defined, const char* what) {
    // Reports and returns -1 for an id outside 0..slots-1 or one already marked in defined; the
    // caller marks the id itself. A null defined skips the duplicate test, for a table that gives
    // one id on several rows.
    int id = t.Int(row, "id");
    if (!Between(id, 0, slots - 1)) {
        Violation(t.Name() + " row " + std::to_string(row + 1) + ": " + what + " id " + std::to_string(id) + " out of range");
        return -1;
    }
    if (defined != nullptr && defined[id]) {
        Violation(t.Name() + ": " + what + " " + std::to_string(id) + " defined twice");
        return -1;
    }
    return id;
}

// --- effects -------------------------------------------------------------------

void FillEffects(const Paths& paths) {
    Table t = LoadTable(paths, "effects.tsv");
    // Zeroing first leaves every slot without a row all zeros. The id-0 checks compare against
    // that, and lookups of an undefined id read it.
    std::memset(effectDefs, 0, sizeof effectDefs);
    std::memset(effectNames, 0, sizeof effectNames);
    for (size_t r = 0; r < t.Rows(); ++r) {
        int id = RowId(t, r, kEffectSlots, effectDefined, "effect");
        if (id < 0) continue;
        effectDefined[id] = true;
        // A name that fails conversion or is too long leaves the slot's name zeroed, and its
        // violation is already counted.
        SetName(effectNames[id], t.Sjis(r, "name"), What("effect", id));
        EffectDef& e = effectDefs[id];
        // Values are stored unchecked here; CheckEffect tests their ranges once every table is
        // filled. Some columns differ from their fields: cover fills fullChanceAllTargets, firearm
        // fills personalAttack, block fills parryable and noback fills irresistible.
        e.category = t.Int(r, "category");
        e.troopClass = t.Int(r, "troop");
        e.usableWhere = t.Int(r, "where");
        e.animKind = t.Int(r, "anim");
        e.ranged = t.Int(r, "ranged");
        e.targetSide = t.Int(r, "side");
        e.targetMode = t.Int(r, "mode");
        e.range = t.Int(r, "range");
        e.power = t.Int(r, "power");
        e.percent = t.Int(r, "percent");
        e.moraleDamage = t.Int(r, "morale");
        e.accuracyBonus = t.Int(r, "accuracy");
        e.initiativeBonus = t.Int(r, "initiative");
        e.weatherRule = t.Int(r, "weather");
        e.fullChanceAllTargets = t.Int(r, "cover");
        e.wholeSide = t.Int(r, "whole");
        e.personalAttack = t.Int(r, "firearm");
        e.damageSpread = t.Int(r, "spread");
        e.parryable = t.Int(r, "block");
        e.irresistible = t.Int(r, "noback");
    }
}

void CheckEffect(int id) {
    const EffectDef& e = effectDefs[id];
    const std::string what = What("effect", id);
    // Each broken rule is reported and checking goes on, so one build lists every broken rule of
    // the effect.
    auto need = [&](bool ok, const std::string& rule) {
        if (!ok) Violation(what + ": " + rule);
    };
    need(Between(e.category, 0, 4), "category 0..4");
    need(Between(e.troopClass, 0, 7), "troop class 0..7");
    // This rejects usableWhere 4, 6 and anything above 8; the place branches below rely on the
    // remaining set.
    need(In(e.usableWhere, {0, 1, 2, 3, 5, 7, 8}), "usableWhere 0, 1, 2, 3, 5, 7 or 8");
    need(Between(e.ranged, 0, 2), "ranged 0..2");
    need(In(e.targetSide, {0, 1, 4}), "targetSide 0, 1 or 4");
    need(Between(e.targetMode, 0, 2), "targetMode 0..2");
    need(Between(e.range, 0, 10), "range 0..10 cells");
    need(Between(e.weatherRule, 0, 2), "weather rule 0..2");
    // The fight rules give any other value of these words no meaning (a
    // firearm word other than 0 or 1 makes the attack 0).
    need(Between(e.fullChanceAllTargets, 0, 1), "cover 0 or 1");
    need(Between(e.wholeSide, 0, 1), "whole side 0 or 1");
    need(Between(e.personalAttack, 0, 1), "firearm 0 or 1");
    need(Between(e.damageSpread, 0, 3), "spread class 0..3");
    need(Between(e.parryable, 0, 1), "blockable 0 or 1");
    need(Between(e.irresistible, 0, 1), "no turn-back 0 or 1");
    need(e.power >= 0 && e.percent >= 0 && e.percent <= 300, "power >= 0, percent 0..300");
    // Effect 0 must be all zeros and skips every kind rule below.
    if (id == 0) {
        EffectDef zero{};
        need(std::memcmp(&e, &zero, sizeof zero) == 0, "the plain attack holds zeros");
        return;
    }
    // The category test comes before the place tests, so a secret art with usableWhere 0 is not
    // treated as a held effect.
    if (e.category == 2) {
        // A secret art of personal combat.
        need(e.usableWhere == 0, "a secret art is used only in personal combat (usableWhere 0)");
        need(IsSecretArtKind(e.animKind), "a secret art plays a personal-combat kind");
        // For example, kind 64 is a striking kind, so such an effect needs targetSide 0 and power
        // above 0.
        if (IsArtStrikeKind(e.animKind)) need(e.targetSide == 0 && e.power > 0, "a striking art aims at the opponents with power");
        if (In(e.animKind, {66, 82, 83, 84, 85, 86})) need(e.targetSide != 0, "heals, boosts and gifts aim at an ally");
        if (e.animKind == 89) need(e.targetMode != 0, "the spirit drain strikes every opponent");
        return;
    }
    // Here the effect is not a secret art, so usableWhere 0 means a held, passive effect.
    if (e.usableWhere == 0) {
        need(e.animKind == 0, "a held effect plays nothing");
        return;
    }
    if (IsEngagementPlace(e.usableWhere)) {
        // Category 2 returned above, so only 0 among the valid categories fails here.
        need(e.category == 1 || e.category == 3 || e.category == 4, "an engagement tactic is of category 1, 3 or 4");
        need(IsEngagementActionKind(e.animKind), "an engagement tactic plays an engagement action kind");
        if (e.category == 1) {
            need(In(e.animKind, {15, 25, 32, 33, 34, 40, 41, 44, 48, 49, 50, 54}), "an officer tactic plays an officer timeline");
        }
        // These timelines strike nothing, and neither may the automatic engagement.
        if (In(e.animKind, {11, 14, 52})) need(e.power == 0, "a timeline without a strike needs power 0");
        // For example, category 1, usableWhere 3 and kind 32 pass the officer list, then need
        // troop class 3 and ranged 1; a kind-32 effect with any other troop class is reported.
        if (In(e.animKind, {32, 38, 48, 61})) need(In(e.troopClass, {3}) && e.ranged == 1, "archer timelines belong to archers and shoot");
        // Gun timelines accept troop class 4 or 7.
        if (In(e.animKind, {33, 39, 45, 62})) need(In(e.troopClass, {4, 7}) && e.ranged == 1, "gun timelines belong to guns and shoot");
        return;
    }
    if (IsMapPlace(e.usableWhere)) {
        need(e.category == 4, "a map tactic is of category 4");
        need(IsMapKindOnOwnUnit(e.animKind) || IsMapKindAimed(e.animKind), "a map tactic plays a battle-map kind");
        if (IsMapKindAimed(e.animKind)) {
            // An aimed kind is allowed only at usableWhere 7, and needs a range above 0 and
            // targetMode 0; an aimed kind at usableWhere 8 fails.
            need(e.range > 0 && e.targetMode == 0 && e.usableWhere == 7, "a kind aimed at a unit needs a target unit in range");
        }
        // A tactic whose targetSide is 0 or 4 needs a range even when it plays a kind that acts on
        // the unit itself.
        if (e.targetSide == 0 || e.targetSide == 4) need(e.range > 0, "a tactic aimed at the enemy needs a range");
        return;
    }
    // usableWhere 2: a skill used on a castle cell.
    need(IsCastleSkillKind(e.animKind), "a castle skill plays a castle kind (3, 18, 21, 23)");
    need(e.percent > 0 && e.power > 0, "a castle skill damages the castle (percent) and the garrison (power)");
}

// --- skills --------------------------------------------------------------------

void FillSkills(const Paths& paths) {
    Table t = LoadTable(paths, "skills.tsv");
    std::memset(skillDefs, 0, sizeof skillDefs);
    std::memset(skillNames, 0, sizeof skillNames);
    for (size_t r = 0; r < t.Rows(); ++r) {
        // Skill ids are bounded by kSkillIdEnd; slots from there up stay zero.
        int id = RowId(t, r, kSkillIdEnd, skillDefined, "skill");
        if (id < 0) continue;
        skillDefined[id] = true;
        SetName(skillNames[id], t.Sjis(r, "name"), What("skill", id));
        SkillDef& s = skillDefs[id];
        // An effect2..effect5 of 0 means no further effect, and CheckSkill skips it.
        s.effect1 = t.Int(r, "effect1");
        s.effect2 = t.Int(r, "effect2");
        s.effect3 = t.Int(r, "effect3");
        s.effect4 = t.Int(r, "effect4");
        s.effect5 = t.Int(r, "effect5");
        s.category = t.Int(r, "category");
        s.difficulty = t.Int(r, "difficulty");
        s.cost = t.Int(r, "cost");
        s.fatigue = t.Int(r, "fatigue");
        s.learnedBySparring = t.Int(r, "sparring");
        s.criticalBonus = t.Int(r, "critical");
    }
}

void CheckSkill(int id) {
    const SkillDef& s = skillDefs[id];
    const std::string what = What("skill", id);
    auto need = [&](bool ok, const std::string& rule) {
        if (!ok) Violation(what + ": " + rule);
    };
    // Skill 0 must be all zeros, and the range rules below do not apply to it.
    if (id == 0) {
        SkillDef zero{};
        need(std::memcmp(&s, &zero, sizeof zero) == 0, "skill 0 (the plain attack) holds zeros");
        return;
    }
    need(Between(s.category, 0, 4), "category 0..4");
    // kUnlearnableDifficulty is the top of the range; the fixed-id checks treat a skill at that
    // difficulty as not learnable.
    need(Between(s.difficulty, 0, kUnlearnableDifficulty), "difficulty 0..99");
    need(s.cost >= 0 && s.fatigue >= 0 && Between(s.learnedBySparring, 0, 1), "cost and fatigue >= 0, sparring 0 or 1");
    need(s.effect1 > 0, "a main effect");
    const int effects[5] = {s.effect1, s.effect2, s.effect3, s.effect4, s.effect5};
    for (int e : effects) {
        if (e == 0) continue;
        // An effect id outside the table or without a row is reported once, and its category test
        // is skipped.
        if (!IsValidEffectId(e) || !effectDefined[e]) {
            need(false, "effect " + std::to_string(e) + " exists");
            continue;
        }
        // The effect lookup searches only the slots of the effect's category.
        need(effectDefs[e].category == s.category,
             "effect " + std::to_string(e) + " is of the skill's category " + std::to_string(s.category) +
                 " (else its holder is never found to have it)");
    }
    // The place rules read effect1 only; an invalid effect1 was already reported above.
    if (!IsValidEffectId(s.effect1) || !effectDefined[s.effect1]) return;
    const EffectDef& e = effectDefs[s.effect1];
    // For example, a category-1 skill whose main effect has usableWhere 7 fails here: such a skill
    // must act in engagements or on a castle cell, and map tactics belong to category 4.
    switch (s.category) {
        case 0:
            need(e.usableWhere == 0 || e.usableWhere == 2, "a special skill is held, or used on a castle");
            break;
        case 1:
            need(IsEngagementPlace(e.usableWhere) || e.usableWhere == 2, "a tactic is used in engagements or on a castle");
            break;
        case 2:
            need(e.category == 2 && IsSecretArtKind(e.animKind), "a secret art plays a personal-combat kind");
            break;
        case 3:
            need(IsEngagementPlace(e.usableWhere) || e.category == 2, "a never-learned tactic or art");
            break;
        case 4:
            need(IsEngagementPlace(e.usableWhere) || IsMapPlace(e.usableWhere), "a special tactic or a map tactic");
            break;
    }
    // A main effect used in play (usableWhere other than 0) makes the skill cost points; a held
    // special skill may cost 0.
    if (e.usableWhere != 0) need(s.cost > 0, "a tactic or skill in use costs strategy points");
}

// --- items ---------------------------------------------------------------------

void FillItems(const Paths& paths) {
    Table t = LoadTable(paths, "items.tsv");
    std::memset(itemDefs, 0, sizeof itemDefs);
    std::memset(itemNames, 0, sizeof itemNames);
    for (size_t r = 0; r < t.Rows(); ++r) {
        int id = RowId(t, r, kItemIdEnd, itemDefined, "item");
        if (id < 0) continue;
        itemDefined[id] = true;
        SetName(itemNames[id], t.Sjis(r, "name"), What("item", id));
        ItemDef& i = itemDefs[id];
        i.kind = t.Int(r, "kind");
        i.stat = t.Int(r, "stat");
        i.bonus = t.Int(r, "bonus");
        i.grade = t.Int(r, "grade");
        i.effect = t.Int(r, "effect");
        i.price = t.Int(r, "price");
        i.famous = t.Int(r, "famous");
        i.tactic = t.Int(r, "tactic");
        i.secretArt = t.Int(r, "art");
        i.unsold = t.Int(r, "unsold");
        i.unique = t.Int(r, "unique");
        i.imported = t.Int(r, "imported");
        i.artFree = t.Int(r, "artFree");
        i.consumable = t.Int(r, "consumable");
        i.formation = t.Int(r, "formation");
    }
}

void CheckItem(int id) {
    const ItemDef& i = itemDefs[id];
    const std::string what = What("item", id);
    auto need = [&](bool ok, const std::string& rule) {
        if (!ok) Violation(what + ": " + rule);
    };
    if (id == 0) {
        ItemDef zero{};
        need(std::memcmp(&i, &zero, sizeof zero) == 0, "item 0 (none) holds zeros");
        return;
    }
    need(Between(i.kind, itemWeapon, itemMedicine), "kind 1..7");
    need(Between(i.grade, 1, 10), "grade 1..10 (a real item)");
    need(Between(i.stat, statNone, statStamina), "stat 0..11");
    // Stat 0 with bonus 0 and stat 3 with bonus 5 pass; stat 0 with bonus 2, or stat 3 with bonus
    // 0, fail.
    need(i.stat == statNone ? i.bonus == 0 : Between(i.bonus, 1, 20), "a bonus 1..20 exactly when it raises a stat");
    need(i.price > 0, "a price");
    for (int flag : {i.famous, i.unsold, i.unique, i.imported, i.artFree, i.consumable}) {
        need(Between(flag, 0, 1), "flags 0 or 1");
    }
    if (i.effect != 0) need(IsValidEffectId(i.effect) && effectDefined[i.effect], "its effect exists");
    if (i.tactic != 0) {
        // The tactic passes if its skill is of category 1, 3 or 4 with a main effect used in
        // engagements or on a castle cell, or if its main effect is a category-4 map tactic. An
        // undefined skill or any other skill is reported.
        bool ok = IsValidSkillId(i.tactic) && skillDefined[i.tactic];
        if (ok) {
            const SkillDef& s = skillDefs[i.tactic];
            const EffectDef& e = effectDefs[s.effect1];
            ok = (In(s.category, {1, 3, 4}) && (IsEngagementPlace(e.usableWhere) || e.usableWhere == 2)) ||
                 (e.category == 4 && IsMapPlace(e.usableWhere));
        }
        need(ok, "its tactic is a tactic some list offers");
    }
    if (i.secretArt != 0) {
        // Only the category of the art's main effect is tested, and it must be 2.
        bool ok = IsValidSkillId(i.secretArt) && skillDefined[i.secretArt] &&
                  effectDefs[skillDefs[i.secretArt].effect1].category == 2;
        need(ok, "its secret art is an art of personal combat");
    } else {
        // artFree and consumable describe the item's art, so an item without an art must leave
        // both at 0.
        need(i.artFree == 0 && i.consumable == 0, "no art: neither art-free nor consumable");
    }
    if (i.formation != 0) {
        // Formation 0 means none, so an item's formation must lie in 1..kFormationIdEnd-1 and have
        // a slot-0 row.
        need(Between(i.formation, 1, kFormationIdEnd - 1) && formationDefined[i.formation], "its formation exists");
    }
    if (i.imported == 1) {
        // An imported item must not be unique or unsold, and its grade must be 3 or more.
        need(i.unique == 0 && i.unsold == 0 && Between(i.grade, 3, 10), "foreign goods are stocked: not unique, not unsold, grade 3..10");
    }
    if (i.unique == 1) need(i.unsold == 1, "a single piece is never stocked");
}

// --- formations ----------------------------------------------------------------

void FillFormations(const Paths& paths) {
    Table t = LoadTable(paths, "formations.tsv");
    std::memset(formationDefs, 0, sizeof formationDefs);
    std::memset(formationNames, 0, sizeof formationNames);
    // Formations come one row per position: slotSeen catches a position given twice here, and one
    // left out below.
    bool slotSeen[kFormationSlots][kFormationPositions] = {};
    for (size_t r = 0; r < t.Rows(); ++r) {
        // A null defined lets one id span several rows; a repeat is caught per slot instead.
        int id = RowId(t, r, kFormationIdEnd, nullptr, "formation");
        // The slot cell is read, and checked as a number, even on a row whose id is rejected.
        int slot = t.Int(r, "slot");
        if (id < 0) continue;
        if (!Between(slot, 0, kFormationPositions - 1) || slotSeen[id][slot]) {
            Violation(What("formation", id) + ": slot " + std::to_string(slot) + " out of range or given twice");
            continue;
        }
        slotSeen[id][slot] = true;
        FormationSlot& s = formationDefs[id].slots[slot];
        s.backRow = t.Int(r, "back");
        s.column = t.Int(r, "column");
        s.row = t.Int(r, "row");
        s.attackBonus = t.Int(r, "attack");
        s.defenceBonus = t.Int(r, "defence");
        s.speedBonus = t.Int(r, "speed");
        // Only the slot-0 row names the formation, sets its rating and marks it defined. A
        // formation whose rows lack slot 0 stays undefined, and the checks below skip it.
        if (slot == 0) {
            formationDefined[id] = true;
            SetName(formationNames[id], t.Sjis(r, "name"), What("formation", id));
            s.aiRating = t.Int(r, "rating");
        }
    }
    // A defined formation with rows only for positions 0..3 gets one violation for each position
    // from 4 up.
    for (int id = 0; id < kFormationIdEnd; ++id) {
        if (!formationDefined[id]) continue;
        for (int p = 0; p < kFormationPositions; ++p) {
            if (!slotSeen[id][p]) Violation(What("formation", id) + ": position " + std::to_string(p) + " missing");
        }
    }
}

void CheckFormation(int id) {
    const FormationDef& f = formationDefs[id];
    const std::string what = What("formation", id);
    if (id == 0) {
        FormationDef zero{};
        if (std::memcmp(&f, &zero, sizeof zero) != 0) Violation(what + ": formation 0 (none) holds zeros");
        return;
    }
    std::set<std::pair<int, int>> places;
    for (int p = 0; p < kFormationPositions; ++p) {
        const FormationSlot& s = f.slots[p];
        bool ok = Between(s.backRow, 0, 1) && Between(s.column, 0, 3) && Between(s.row, -2, 2) &&
                  Between(s.attackBonus, 0, 15) && Between(s.defenceBonus, 0, 15) && Between(s.speedBonus, 0, 15);
        if (!ok) Violation(what + " position " + std::to_string(p) + ": back 0/1, column 0..3, row -2..2, grades 0..15");
        // The set holds (column, row) pairs, so any two positions on the same place are reported,
        // whatever their other values.
        if (!places.insert({s.column, s.row}).second) {
            Violation(what + " position " + std::to_string(p) + ": two officers on one place");
        }
    }
    // The rating is read from slot 0 only.
    if (f.slots[0].aiRating <= 0) Violation(what + ": a rating for the computer's choice");
}

// --- terrain, tiles and animation frames ---------------------------------------

void FillTilesAndTerrain(const Paths& paths) {
    // The tile grid the picture step draws gdata\map0.gdat by.
    for (int n = 0; n < kMapTileSlots; ++n) {
        mapTileRects[n] = TileRect{};
        // Each tile's rectangle is computed, not read from a table: n=17 gives (32, 32) and n=16
        // gives (0, 32), so only tile 0 lands on (0, 0).
        mapTileRects[n].srcX = (n % kTilesPerRow) * kTilePixels;
        mapTileRects[n].srcY = (n / kTilesPerRow) * kTilePixels;
        // Tile numbers from 256 up would start at y 512 or lower, off the 512-pixel sheet.
        if (mapTileRects[n].srcY + kTilePixels > kTileSheetPixels) Violation("tile " + std::to_string(n) + " lies outside the tile sheet");
        // Only the empty overlay may start at (0, 0): the game never draws it.
        if (n != 0 && mapTileRects[n].srcX == 0 && mapTileRects[n].srcY == 0) Violation("tile " + std::to_string(n) + " at (0, 0)");
    }

    Table tiles = LoadTable(paths, "tiles.tsv");
    // -1 marks a tile that no row of tiles.tsv describes; such a tile can be neither a ground tile
    // nor an overlay of any terrain.
    std::vector<int> tileLayer(kMapTileSlots, -1);    // 0 ground, 1 overlay
    std::vector<int> tileTerrain(kMapTileSlots, -1);
    for (size_t r = 0; r < tiles.Rows(); ++r) {
        int n = tiles.Int(r, "tile");
        const std::string& layer = tiles.Text(r, "layer");
        // Repeats are caught through tileLayer, which is set only for accepted rows.
        if (!IsValidTileRectId(n) || tileLayer[n] != -1 || (layer != "ground" && layer != "overlay")) {
            Violation("tiles.tsv row " + std::to_string(r + 1) + ": tile out of range, repeated, or layer not ground/overlay");
            continue;
        }
        tileLayer[n] = layer == "ground" ? 0 : 1;
        tileTerrain[n] = tiles.Int(r, "terrain");
        if (tiles.Text(r, "look").empty()) Violation("tile " + std::to_string(n) + ": what it shows");
    }
    // Tiles 0 and 2 must be overlays, and the overlay lists of terrain.tsv may not name either of
    // them.
    if (tileLayer[0] != 1 || tileLayer[2] != 1) Violation("tiles.tsv: tile 0 (empty) and tile 2 (the base flag) are overlays");

    Table t = LoadTable(paths, "terrain.tsv");
    std::memset(terrainNames, 0, sizeof terrainNames);
    std::vector<bool> seen(kTerrainCodes, false);
    for (size_t r = 0; r < t.Rows(); ++r) {
        int code = t.Int(r, "code");
        if (!Between(code, 0, kTerrainCodes - 1) || seen[code]) {
            Violation("terrain.tsv row " + std::to_string(r + 1) + ": code out of range or repeated");
            continue;
        }
        seen[code] = true;
        const std::string what = What("terrain", code);
        SetName(terrainNames[code], t.Sjis(r, "name"), what);
        // What the game writes into a cell of this terrain on loading.
        const TerrainValues& v = kTerrainValues[code];
        // terrain.tsv repeats these values rather than setting them: any difference is reported,
        // and the values are never written.
        if (t.Int(r, "moveCost") != v.moveCost || t.Int(r, "defence") != v.defencePercent || t.Int(r, "water") != v.water) {
            Violation(what + ": move cost, defence and water differ from the game's terrain table");
        }
        std::vector<int> ground = IntList(t, r, "ground");
        if (ground.empty()) Violation(what + ": a ground tile");
        for (int n : ground) {
            // For example, tile 5 marked as terrain 3 in tiles.tsv but listed under terrain 4 is
            // reported; tile 0 is never a ground tile.
            if (!IsValidTileRectId(n) || n == 0 || tileLayer[n] != 0 || tileTerrain[n] != code) {
                Violation(what + ": ground tile " + std::to_string(n) + " is a ground tile of this terrain in tiles.tsv");
            }
        }
        for (int n : IntList(t, r, "overlays")) {
            // Overlays carry no terrain of their own here, so one overlay may appear under several
            // codes.
            if (!IsValidTileRectId(n) || n == 0 || n == 2 || tileLayer[n] != 1) {
                Violation(what + ": overlay tile " + std::to_string(n) + " is an overlay in tiles.tsv");
            }
        }
    }
    // Every code below kTerrainCodes needs a row; codes from there up to kTerrainSlots get the
    // filler name below.
    for (int code = 0; code < kTerrainCodes; ++code) {
        if (!seen[code]) Violation("terrain " + std::to_string(code) + " has no row");
    }
    // Codes no map uses still show a name rather than nothing.
    for (int code = kTerrainCodes; code < kTerrainSlots; ++code) SetName(terrainNames[code], "－", "terrain");
}

void FillAnimations(const Paths& paths) {
    Table t = LoadTable(paths, "animations.tsv");
    std::memset(animFrames, 0, sizeof animFrames);
    bool seen[kAnimMotions][kAnimFramesPerMotion] = {};
    bool motionUsed[kAnimMotions] = {};
    for (size_t r = 0; r < t.Rows(); ++r) {
        int motion = t.Int(r, "motion");
        int frame = t.Int(r, "frame");
        // IsValidAnimFrameId bounds both motion and frame before seen is indexed with them.
        if (!IsValidAnimFrameId(motion, frame) || seen[motion][frame]) {
            Violation("animations.tsv row " + std::to_string(r + 1) + ": motion or frame out of range, or repeated");
            continue;
        }
        seen[motion][frame] = true;
        motionUsed[motion] = true;
        AnimFrame& f = animFrames[motion][frame];
        f.bodyCell = t.Int(r, "body");
        f.horseCell = t.Int(r, "horse");
        f.riderX = t.Int(r, "riderX");
        f.riderY = t.Int(r, "riderY");
        // A mirrored figure is flipped within its 28-pixel cell.
        f.riderXMirrored = -f.riderX;
        f.weaponCell = t.Int(r, "weapon");
        f.weaponX = t.Int(r, "weaponX");
        f.weaponY = t.Int(r, "weaponY");
        f.weaponAngle = t.Int(r, "weaponAngle");
        // The mirrored weapon x is counted from the other side: weaponX 4 gives 9, and weaponX 13
        // gives 0.
        f.weaponXMirrored = 13 - f.weaponX;
        f.weaponBehind = t.Int(r, "behind");
        const std::string what = "motion " + std::to_string(motion) + " frame " + std::to_string(frame);
        if (!Between(f.bodyCell, 0, kBodyCells - 1) || !Between(f.horseCell, 0, kHorseCells - 1) ||
            !Between(f.weaponCell, 0, kWeaponCells - 1) || !Between(f.weaponBehind, 0, 1)) {
            Violation(what + ": body cell 0..11, horse cell 0..2, weapon cell 0..5, behind 0 or 1");
        }
        // For example, weaponX 31 or weaponY -21 fails.
        if (!Between(f.weaponX, -20, 30) || !Between(f.weaponY, -20, 30)) {
            Violation(what + ": the weapon stays near the figure");
        }
    }
    // Motion 0 is where every motion without rows copies its frames from, so it must have rows.
    if (!motionUsed[0]) Violation("animations.tsv: motion 0 has no rows");
    for (int m = 0; m < kAnimMotions; ++m) {
        if (!motionUsed[m]) continue;
        // Only motions with at least one row must give poses 0..20; the others are filled from
        // motion 0 below.
        for (int p = 0; p < kPosesInUse; ++p) {
            if (!seen[m][p]) Violation("animations.tsv: motion " + std::to_string(m) + " lacks pose " + std::to_string(p));
        }
    }
    // Frames no rule asks for repeat the standing frame; motions no figure uses
    // repeat the bare-handed one.
    for (int m = 0; m < kAnimMotions; ++m) {
        for (int f = 0; f < kAnimFramesPerMotion; ++f) {
            if (seen[m][f]) continue;
            // Motion 0 is filled first, so its gaps already hold its own frame 0. A used motion
            // copies its own frame 0 into a frame without a row. A motion without rows copies
            // motion 0's frame of the same number, or motion 0's frame 0 if that frame had no row.
            animFrames[m][f] = motionUsed[m] ? animFrames[m][0] : (seen[0][f] ? animFrames[0][f] : animFrames[0][0]);
        }
    }
    // Figures that hold nothing: conversation scenes and ships read motion 0.
    for (int f = 0; f < kAnimFramesPerMotion; ++f) {
        // This runs after the filling, so frames copied into motion 0 must also use weapon cell 5.
        if (animFrames[0][f].weaponCell != kEmptyWeaponCell) Violation("motion 0 frame " + std::to_string(f) + " holds no weapon");
    }
}

// --- the fixed ids of the game's rules -------------------------------------------

// Rows of fixed_ids.tsv whose requirement can be read mechanically: the id
// exists, and "grade > 0", "kind > 0", "category N", "gives effect N",
// "effect1 N", "learnable", "unique", "imported", "kind 3 or above". A row
// whose requirement begins "optional" names an id a rule reads but a world
// may leave empty: only what it holds there is checked.
void CheckFixedIdRows(const Paths& paths) {
    Table t = LoadTable(paths, "fixed_ids.tsv");
    static const std::regex kCategory("category ([0-4])");
    static const std::regex kGives("gives effect ([0-9]+)");
    static const std::regex kEffect1("effect1 (is )?([0-9]+)");
    static const std::regex kNumber("^[0-9]+$");
    for (size_t r = 0; r < t.Rows(); ++r) {
        const std::string& table = t.Text(r, "table");
        const std::string& idText = t.Text(r, "id");
        const std::string& req = t.Text(r, "requirement");
        // A row whose id is not a plain decimal number is skipped unchecked.
        if (!std::regex_match(idText, kNumber)) continue;
        const int id = std::atoi(idText.c_str());
        const std::string what = "fixed " + table + " " + idText + " (" + req + ")";
        // rfind from position 0 only tests whether req begins with "optional".
        const bool optional = req.rfind("optional", 0) == 0;
        std::smatch m;
        if (table == "item") {
            // An absent optional id is skipped; a present one is still checked against every
            // phrase in its requirement.
            if (!IsValidItemId(id) || !itemDefined[id]) {
                if (!optional) Violation(what + ": item missing");
                continue;
            }
            const ItemDef& i = itemDefs[id];
            // Phrases are found as substrings anywhere in the text, so one requirement can set off
            // several of these tests.
            if (req.find("grade > 0") != std::string::npos && i.grade <= 0) Violation(what + ": grade");
            if (req.find("kind > 0") != std::string::npos && i.kind <= 0) Violation(what + ": kind");
            if (req.find("unique") != std::string::npos && i.unique != 1) Violation(what + ": unique");
            if (req.find("imported") != std::string::npos && i.imported != 1) Violation(what + ": imported");
            if (req.find("kind 3 or above") != std::string::npos && i.kind < itemHorse) Violation(what + ": kind");
        } else if (table == "skill") {
            if (!IsValidSkillId(id) || !skillDefined[id]) {
                if (!optional) Violation(what + ": skill missing");
                continue;
            }
            const SkillDef& s = skillDefs[id];
            const EffectDef& e = effectDefs[s.effect1];
            // "map tactic (effect category 4 ...)" speaks of the effect's category.
            const bool ofEffect = req.find("effect category") != std::string::npos;
            // "map tactic (effect category 4 ...)" compares effect1's category with 4, while a
            // requirement with only "category 1" compares the skill's own category.
            if (std::regex_search(req, m, kCategory)) {
                int want = std::stoi(m[1]);
                if ((ofEffect ? e.category : s.category) != want) Violation(what + ": category");
            }
            if (std::regex_search(req, m, kGives)) {
                int want = std::stoi(m[1]);
                const int effects[5] = {s.effect1, s.effect2, s.effect3, s.effect4, s.effect5};
                bool has = false;
                for (int x : effects) has = has || x == want;
                if (!has) Violation(what + ": does not give effect " + m[1].str());
            }
            // The number is group 2 because the optional "is " is group 1, so "effect1 12" and
            // "effect1 is 12" both require effect1 to be 12.
            if (std::regex_search(req, m, kEffect1) && s.effect1 != std::stoi(m[2])) Violation(what + ": effect1");
            if (req.find("learnable") != std::string::npos && s.difficulty >= kUnlearnableDifficulty) {
                Violation(what + ": learnable (difficulty below 99)");
            }
            if (req.find("usableWhere 2") != std::string::npos && e.usableWhere != 2) Violation(what + ": usableWhere 2");
            if (req.find("usableWhere 1/3/5") != std::string::npos || req.find("usableWhere 1, 3 or 5") != std::string::npos) {
                if (!IsEngagementPlace(e.usableWhere)) Violation(what + ": usable in engagements");
            }
            if (req.find("usableWhere 7 or 8") != std::string::npos && !IsMapPlace(e.usableWhere)) Violation(what + ": a map tactic");
        } else if (table == "effect") {
            if (!IsValidEffectId(id) || !effectDefined[id]) {
                if (!optional) Violation(what + ": effect missing");
                continue;
            }
            const EffectDef& e = effectDefs[id];
            if (std::regex_search(req, m, kCategory) && e.category != std::stoi(m[1])) Violation(what + ": category");
            static const std::regex kAnimKind("animKind ([0-9]+)");
            if (std::regex_search(req, m, kAnimKind) && e.animKind != std::stoi(m[1])) Violation(what + ": animKind");
        } else if (table == "formation") {
            // A formation row checks only that the id has a slot-0 row; rows naming any table
            // other than these four are ignored.
            if ((!Between(id, 0, kFormationIdEnd - 1) || !formationDefined[id]) && !optional) {
                Violation(what + ": formation missing");
            }
        }
    }
}

// The rules of fixed_ids.tsv that need more than a pattern. The ids are the
// names the rules use (world/*_ids.h), so a rule and its check read one id.
void CheckFixedIdRules() {
    // skill and main read the tables directly without testing defined. An id without a row reads
    // the zeros left by the Fill functions, so its rules fail as violations; main of an undefined
    // skill reads effect 0.
    auto skill = [](int id) -> const SkillDef& { return skillDefs[id]; };
    auto main = [](int id) -> const EffectDef& { return effectDefs[skillDefs[id].effect1]; };
    auto need = [](bool ok, const std::string& rule) {
        if (!ok) Violation("fixed ids: " + rule);
    };
    auto n = [](int id) { return std::to_string(id); };
    // Officer tactics offered to a nameless slot, one per troop class.
    const int troopTactic[][2] = {{kSkillSpearWall, troopClassFoot},
                                  {kSkillSniping, troopClassGuns},
                                  {kSkillCavalryCharge, troopClassCavalry},
                                  {kSkillVolley, troopClassArchers},
                                  {kSkillMountedGunfire, troopClassMountedGuns}};
    // Each pair is a skill and the troop class it is offered for; its main effect must be of that
    // class and used in engagements.
    for (const auto& tt : troopTactic) {
        const int id = tt[0];
        need(In(skill(id).category, {1, 3}) && IsEngagementPlace(main(id).usableWhere) &&
                 main(id).troopClass == tt[1],
             "skill " + n(id) + " is an officer tactic of troop class " + n(tt[1]));
    }
    // Map tactics every unit has, and those of a nameless leader.
    for (int id : {kSkillRally, kSkillCalming, kSkillConfuse, kSkillMenace, kSkillIntimidate,
                   kSkillRestoreWounded, kSkillEncourage, kSkillMendWalls, kSkillBombard}) {
        need(main(id).category == 4 && IsMapPlace(main(id).usableWhere),
             "skill " + n(id) + " is a map tactic");
    }
    need(skill(kSkillRestoreWounded).effect1 == kEffectRestoreWounded,
         "skill " + n(kSkillRestoreWounded) + " (offered by effect " + n(kEffectMedicine) +
             ") restores wounded soldiers (effect " + n(kEffectRestoreWounded) + ")");
    need(skill(kSkillBombard).effect1 == kEffectBombard && main(kSkillBombard).range > 0,
         "skill " + n(kSkillBombard) + " fires the gun volley (effect " + n(kEffectBombard) + ") at range");
    need(main(kSkillMendWalls).usableWhere == 8 && skill(kSkillMendWalls).effect1 == kEffectMendWalls,
         "skill " + n(kSkillMendWalls) + " repairs the castle from inside the base");
    // Special tactics of every unit and of a nameless leader.
    for (int id :
         {kSkillFallbackTactic, kSkillCounterTactic, kSkillWheelAttack, kSkillMassCharge, kSkillWaveAttack,
          kSkillNeverSideTactic, kSkillWarCry, kSkillDefensiveRing, kSkillFirstStrike}) {
        need(skill(id).category == 4 && IsEngagementPlace(main(id).usableWhere) && skill(id).cost > 0,
             "skill " + n(id) + " is a special tactic of the engagement with a cost");
    }
    need(skill(kSkillWarCry).effect1 == kEffectWarCry &&
             skill(kSkillDefensiveRing).effect1 == kEffectDefensiveStance &&
             skill(kSkillFirstStrike).effect1 == kEffectFirstMove,
         "special tactics " + n(kSkillWarCry) + "-" + n(kSkillFirstStrike) +
             " carry the side-tactic effects " + n(kEffectWarCry) + ", " + n(kEffectDefensiveStance) + ", " +
             n(kEffectFirstMove));
    for (int e : {kEffectWarCry, kEffectDefensiveStance, kEffectFirstMove}) {
        need(effectDefs[e].category == 4 && In(effectDefs[e].animKind, {11, 14}),
             "side-tactic effect " + n(e) + " plays a timeline without a strike of its own");
    }
    // Skills used on a castle cell.
    for (int id : {kSkillCastleAssault, kSkillFireAttack, kSkillInciteGarrison}) {
        need(main(id).usableWhere == 2, "skill " + n(id) + " is used on a castle cell");
    }
    need(skill(kSkillInciteGarrison).category == 0 &&
             skill(kSkillInciteGarrison).effect1 == kEffectInciteGarrison,
         "skill " + n(kSkillInciteGarrison) + " is a special skill inciting the garrison");
    // Personal combat: the arts the rules name and the effects that grant them.
    for (int id : {kSkillStrongStrike,   kSkillCounterArt,        kSkillDodgeArt,       kSkillLightningCut,
                   kSkillMightyCleave,   kSkillFirstAid,          kSkillCrossCut,       kSkillGaleCut,
                   kSkillExorcistStrike, kSkillScatteredBlossoms, kSkillShurikenFlurry, kSkillNinjaFire,
                   kSkillQuickDraw,      kSkillWhirlwind,         kSkillGreatStrength,  kSkillFirmGuard,
                   kSkillFocus,          kSkillReadingBlows,      kSkillRousingShout,   kSkillRainOfBlows,
                   kSkillSpiritShout,    kSkillBlinding,          kSkillArmourBreak}) {
        need(skill(id).category == 2 && main(id).category == 2, "skill " + n(id) + " is a secret art");
    }
    for (const auto& g : kGrantedArts) {
        // Each kGrantedArts pair holds an effect and the art it grants. The effect must have a
        // row, and the art's main effect must play a striking kind, except for kSkillFirstAid,
        // whose main effect must not.
        need(effectDefined[g[0]] && IsArtStrikeKind(main(g[1]).animKind) == (g[1] != kSkillFirstAid),
             "effect " + n(g[0]) + " grants the usable art " + n(g[1]));
    }
    need(main(kSkillFirstAid).animKind == 66 && skill(kSkillFirstAid).effect1 == kEffectHeal &&
             skill(kSkillFirstAid).difficulty > 3,
         "skill " + n(kSkillFirstAid) + " is the healing art (effect " + n(kEffectHeal) +
             ", kind 66) of a level that heals");
    need(main(kSkillCounterArt).animKind == 68 && main(kSkillDodgeArt).animKind == 70,
         "skills " + n(kSkillCounterArt) + " and " + n(kSkillDodgeArt) + " are the counter and the dodge");
    const int boosts[][3] = {{kSkillGreatStrength, kEffectAttackBoost, 82},
                             {kSkillFirmGuard, kEffectDefenceBoost, 83},
                             {kSkillFocus, kEffectAccuracyBoost, 84},
                             {kSkillReadingBlows, kEffectEvasionBoost, 85}};
    for (const auto& b : boosts) {
        need(skill(b[0]).effect1 == b[1] && effectDefs[b[1]].animKind == b[2],
             "art " + n(b[0]) + " boosts with effect " + n(b[1]));
    }
    need(effectDefs[kEffectSpiritGift].animKind == 86 &&
             skill(kSkillRousingShout).effect1 == kEffectSpiritGift,
         "the spirit gift (effect " + n(kEffectSpiritGift) + ", kind 86) is an art");
    need(skill(kSkillRainOfBlows).effect1 == kEffectRainOfBlows &&
             effectDefs[kEffectRainOfBlows].targetMode != 0,
         "五月雨 (" + n(kSkillRainOfBlows) + ") strikes every opponent with effect " + n(kEffectRainOfBlows));
    for (int e : {kEffectWhirlwind, kEffectScatteredBlossoms, kEffectFirePotBurst, kEffectSweepingCut,
                  kEffectRainOfBlows, kEffectShurikenFlurry}) {
        need(effectDefs[e].category == 2 && effectDefs[e].targetMode != 0,
             "art effect " + n(e) + " strikes every opponent");
    }
    need(effectDefs[kEffectSpiritDrain].animKind == 89 && effectDefs[kEffectBlinding].animKind == 90 &&
             effectDefs[kEffectArmourBreak].animKind == 91,
         "effects " + n(kEffectSpiritDrain) + ", " + n(kEffectBlinding) + ", " + n(kEffectArmourBreak) +
             " drain spirit, blind and break armour");
    need(effectDefs[kEffectStrongStrike].animKind == 64 &&
             skill(kSkillStrongStrike).difficulty < kUnlearnableDifficulty,
         "強撃 (" + n(kSkillStrongStrike) + ", effect " + n(kEffectStrongStrike) + ") is learnable");
    // Effects that must come from the skill that trains them.
    need(skill(kSkillMartialArtist).effect1 == kEffectSwordsmanship ||
             skill(kSkillMartialArtist).effect2 == kEffectSwordsmanship,
         "skill " + n(kSkillMartialArtist) + " gives effect " + n(kEffectSwordsmanship) +
             " (its dojo lesson's blocker)");
    for (int e : {kEffectSwordsmanship, kEffectMastery, kEffectGrandMastery, kEffectTeaCeremony,
                  kEffectCommand, kEffectTactician}) {
        need(effectDefs[e].category == 0, "effect " + n(e) + " is held as a special skill");
    }

    // Items the rules name beyond what the pattern check reads.
    need(itemDefs[kItemInvadersHeirloom].famous == 1 && itemDefs[kItemInvadersHeirloom].unique == 1,
         "item " + n(kItemInvadersHeirloom) + " is a single famous piece");
    need(itemDefs[kItemGlassCup].grade == 3, "item " + n(kItemGlassCup) + " is foreign goods of grade 3");
    need(itemDefs[kItemSalve].kind == itemMedicine && itemDefs[kItemSalve].secretArt == kSkillFirstAid &&
             itemDefs[kItemSalve].consumable == 1,
         "item " + n(kItemSalve) + " is a salve that heals once");
    // Counts over every defined item from 1 up. A tea utensil counts only if its grade is above 0
    // and it is neither unique nor unsold.
    int teaObtainable = 0, horses = 0, weapons = 0, armour = 0, medicine = 0, junk = 0;
    std::set<int> importedGrades;
    for (int id = 1; id < kItemIdEnd; ++id) {
        const ItemDef& i = itemDefs[id];
        if (!itemDefined[id]) continue;
        if (i.kind == itemTeaUtensil && i.grade > 0 && i.unique == 0 && i.unsold == 0) ++teaObtainable;
        horses += i.kind == itemHorse;
        weapons += i.kind == itemWeapon;
        armour += i.kind == itemArmour;
        medicine += i.kind == itemMedicine;
        // A junk item is of kind itemOther with no stat, effect, tactic or art, and a grade below
        // 10.
        junk += i.kind == itemOther && i.stat == 0 && i.effect == 0 && i.tactic == 0 && i.secretArt == 0 && i.grade < 10;
        if (i.imported == 1) importedGrades.insert(i.grade);
    }
    need(teaObtainable >= 3, "tea utensils a shop stocks");
    need(horses > 0 && weapons > 0 && armour > 0 && medicine > 0 && junk > 0, "horses, weapons, armour, medicine and junk");
    // importedGrades holds distinct grades, so five imported items all of grade 3 fail; at least
    // five different grades, one of them 3, are needed.
    need(importedGrades.size() >= 5 && importedGrades.count(3) == 1, "foreign goods of several grades from 3 up");
    // Formations every rule may offer or draw.
    for (int id = 0; id <= 15; ++id) need(formationDefined[id], "formation " + std::to_string(id) + " exists");
}

}  // namespace

// Fills every master table from its readable table, checks them all, and writes them only if the
// whole run so far has no violation.
void BuildMasterData(const Paths& paths) {
    // Effects first: skills and items refer to them, items to formations.
    FillEffects(paths);
    FillSkills(paths);
    FillFormations(paths);
    FillItems(paths);
    FillTilesAndTerrain(paths);
    FillAnimations(paths);
    // The checks run only after all fills because they look across tables: a skill at its effects,
    // an item at its effect, skill and formation.
    for (int id = 0; id < kEffectSlots; ++id) {
        if (effectDefined[id]) CheckEffect(id);
    }
    for (int id = 0; id < kSkillIdEnd; ++id) {
        if (skillDefined[id]) CheckSkill(id);
    }
    for (int id = 0; id < kItemIdEnd; ++id) {
        if (itemDefined[id]) CheckItem(id);
    }
    for (int id = 0; id < kFormationIdEnd; ++id) {
        if (formationDefined[id]) CheckFormation(id);
    }
    // Each of these tables must define slot 0; the id-0 checks above already required that slot to
    // be all zeros.
    if (!effectDefined[0] || !skillDefined[0] || !itemDefined[0] || !formationDefined[0]) {
        Violation("slot 0 of the effect, skill, item and formation tables names \"none\"");
    }
    CheckFixedIdRows(paths);
    CheckFixedIdRules();
    // ViolationCount covers the whole run, so no master file is written while any violation
    // stands; main's StopOnViolations then ends the run.
    if (ViolationCount() > 0) return;

    // WriteGameFile leaves a file untouched if it already holds these bytes, so rebuilding from
    // unchanged tables rewrites none of these files.
    WriteGameTable(paths, "data/data06.dat", skillNames);
    WriteGameTable(paths, "data/data07.dat", skillDefs);
    WriteGameTable(paths, "data/data08.dat", itemNames);
    WriteGameTable(paths, "data/data09.dat", itemDefs);
    WriteGameTable(paths, "data/data10.dat", effectNames);
    WriteGameTable(paths, "data/data11.dat", effectDefs);
    WriteGameTable(paths, "data/data12.dat", formationNames);
    WriteGameTable(paths, "data/data13.dat", formationDefs);
    WriteGameTable(paths, "mdata/mgxy.dat", mapTileRects);
    WriteGameTable(paths, "mdata/mnem.dat", terrainNames);
    WriteGameTable(paths, "data/anip00.dat", animFrames);
}

}  // namespace builder
