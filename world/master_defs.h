// The fixed catalogues of the game: items, skills (with tactics and secret
// arts), effects, formations, the animation frames of fighting figures, the
// battle-map tiles and the terrain names. They are read from the master data
// files at start-up, never change in play and are not saved. Each record is
// the file's raw layout: every field keeps its index, unused words included.
#pragma once

#include <cstdint>

#include "world/world_types.h"

// Item, skill, effect and formation tables never use slot 0; each has spare
// slots after the ids the lists run over.
const int kItemSlots = 202;
const int kItemIdEnd = 200;       // item ids in use are 1..199
const int kSkillSlots = 302;
const int kSkillIdEnd = 300;      // skill ids in use are 1..299
const int kEffectSlots = 202;
const int kFormationSlots = 52;
const int kFormationIdEnd = 50;   // formation ids in use are 1..49
const int kAnimMotions = 22;
const int kAnimFramesPerMotion = 52;
const int kMapTileSlots = 242;    // one per tile number of the battle-map cells
const int kTerrainSlots = 52;     // one per terrain code of the battle-map cells

// A skill of this difficulty is never learned by progress, however far it gets.
const int kUnlearnableDifficulty = 99;

// The item sheet shows them as "武器", "具足", "馬", "書物", "茶器", "他", "薬".
enum ItemKind : int32_t {
    itemWeapon = 1,
    itemArmour = 2,
    itemHorse = 3,
    itemBook = 4,
    itemTeaUtensil = 5,
    itemOther = 6,
    itemMedicine = 7,
};

// The ability an item raises; stat s raises the effective ability s - 1 in
// AbilityKind order. The item sheet shows "－－", "軍才", "武勇", "謀才",
// "政治", "足軽", "騎馬", "弓矢", "鉄砲", "水軍", "武芸", "体力".
enum ItemStat : int32_t {
    statNone = 0,
    statLeadership = 1,
    statValor = 2,
    statIntellect = 3,
    statPolitics = 4,
    statInfantry = 5,
    statCavalry = 6,
    statArchery = 7,
    statGuns = 8,
    statNavy = 9,
    statMartialArts = 10,
    statStamina = 11,
};

// Which skill slots of a person may hold a skill, and which slots the effect
// lookup searches for an effect.
enum SkillCategory : int32_t {
    categorySpecialSkill = 0,   // person skill slots 0..5
    categoryTactic = 1,         // slots 6..10
    categorySecretArt = 2,      // slots 11..15; learning fills 11..13
    categoryUnlearnable = 3,    // a tactic or art never learned by progress, slots 6..15
    categorySecondTactic = 4,   // slots 6..10; the engagement rules treat it apart
};

// The troops a user of an effect must lead. Not the battle units' troop-type
// numbering: CanUnitUseTactic matches the two.
enum EffectTroopClass : int32_t {
    troopClassAny = 0,                // "汎用"
    troopClassFoot = 1,               // "足軽"
    troopClassCavalry = 2,            // "騎馬"
    troopClassArchers = 3,            // "弓兵"
    troopClassGuns = 4,               // "鉄砲"
    troopClassNaval = 5,              // "水軍"
    troopClassFootCavalryNaval = 6,   // "足騎水"
    troopClassMountedGuns = 7,        // "騎鉄"
};

struct ItemDef {
    int32_t reserved0;
    int32_t kind;         // ItemKind, "種別"
    int32_t stat;         // ItemStat, "能力": the ability the item raises
    int32_t bonus;        // added to that ability; a holder gets the best bonus of his items, never a sum
    int32_t grade;        // "価値" 0..10; 0 = not a real item
    int32_t effect;       // "効果": effect id the holder gets, 0 none
    int32_t consumable;   // > 0: used up when its secret art is used in personal combat
    int32_t price;        // gold to buy; sells for half
    int32_t reserved8;
    int32_t famous;       // 1 = a famous piece
    int32_t tactic;       // "戦術": skill id of a tactic the item grants, 0 none
    int32_t secretArt;    // "秘技": skill id of a secret art the item grants, 0 none
    int32_t unsold;       // non-zero: never stocked by a castle shop nor bought by a standing order
    int32_t unique;       // 1 = a single piece: no shop stocks it, no castle request asks for it
    int32_t imported;     // 1 = foreign goods: come with trade ships, sold only where a castle has a trade port
    int32_t artFree;      // non-zero: its secret art costs no spirit in personal combat (the fight rules' freeArt)
    int32_t formation;    // "陣形": formation id the item grants, 0 none
    int32_t reserved17[25];
};
static_assert(sizeof(ItemDef) == 168, "ItemDef is a file layout");

// Skills, tactics and secret arts share one table.
struct SkillDef {
    int32_t effect1;          // main effect id: lists, animation and battle rules use this one; 0 none
    int32_t effect2;          // further effect ids, 0 none
    int32_t effect3;
    int32_t effect4;
    int32_t effect5;
    int32_t category;         // SkillCategory
    int32_t difficulty;       // learned when progress reaches difficulty * 20 + 200; 99 never; level of a healing art
    int32_t cost;             // "消費": strategy points in battle, spirit in personal combat
    int32_t fatigue;          // "疲労" added to the user
    int32_t reserved9;
    int32_t learnedBySparring;  // 1 = learning it from a teacher starts a personal-combat bout
    int32_t reserved11[2];
    int32_t criticalBonus;    // added to the critical-strike roll
    int32_t reserved14[8];
};
static_assert(sizeof(SkillDef) == 88, "SkillDef is a file layout");

// What a tactic, art or skill does when it takes effect.
struct EffectDef {
    int32_t power;            // base value: castle-attack damage percent, art power, healing base
    int32_t troopClass;       // EffectTroopClass the user's troops must belong to
    int32_t category;         // SkillCategory of the slots that hold it
    int32_t ranged;           // 0 melee, 1 ranged, 2 a third class with its own morale table
    int32_t animKind;         // effect kind played when it takes effect (engagement or battle-map kind)
    int32_t usableWhere;      // greyed on the battle map for 2, 3, 6, 7, in the engagement for 1, 2, 4, 7; 8 = map tactic on the acting unit
    int32_t moraleDamage;     // added to the morale loss of a strike
    int32_t targetSide;       // 0 the other side, 1 the own side, 4 the enemy base or castle cell; personal combat: non-zero aims at allies
    int32_t range;            // map-tactic range in cells; 0 = the acting unit itself
    int32_t fullChanceAllTargets;  // 1 = every target hit at full chance, allies beside it give no cover (the fight rules' ignoresCover)
    int32_t wholeSide;        // 1 = every matching combatant of the side strikes
    int32_t targetMode;       // 0 one chosen target, 1 front row, 2 everyone, 3 the target's row; map: 2 = every unit of the acting house
    int32_t percent;          // castle-attack power, defence reduction or defence ignored, per cent
    int32_t accuracyBonus;    // confusion roll and hit bonus
    int32_t initiativeBonus;  // added to initiative
    int32_t weatherRule;      // 0 any weather, 1 not in rain or snow, 2 only in rain
    int32_t personalAttack;   // 1 = attack power from the officer's own leadership and gun aptitude, not his troops (the fight rules' firearmAttack)
    int32_t damageSpread;     // random damage factor of a strike: 0 90..110 %, 1 80..110 %, 2 70..110 %, 3 20..110 % (the fight rules' spreadClass)
    int32_t parryable;        // 1 = a target holding the parrying effect may cut the strike (the fight rules' blockable)
    int32_t irresistible;     // non-zero = the target cannot see through the tactic nor turn it back (the fight rules' noTurnBack)
    int32_t reserved20[12];
};
static_assert(sizeof(EffectDef) == 128, "EffectDef is a file layout");

// One officer position of a formation.
struct FormationSlot {
    int32_t backRow;          // 0 front "前", 1 back "後"
    int32_t column;           // x offset in the engagement scene, in steps of 65 pixels
    int32_t row;              // y offset in the engagement scene, in steps of 70 pixels from y 320
    int32_t attackBonus;      // "攻"
    int32_t defenceBonus;     // "防"
    int32_t speedBonus;       // "速": initiative bonus
    int32_t reserved6;
    int32_t aiRating;         // slot 0 only: the computer picks the formation rated highest
    int32_t reserved8[4];
};
static_assert(sizeof(FormationSlot) == 48, "FormationSlot is a file layout");

const int kFormationSlotCount = 7;
const int kFormationPositions = 5;  // slots 0..4 (0 the leader); 5 and 6 are read but never used

struct FormationDef {
    FormationSlot slots[kFormationSlotCount];
};
static_assert(sizeof(FormationDef) == 336, "FormationDef is a file layout");

// One frame of a fighting figure's motion: which sheet cells to draw and where.
struct AnimFrame {
    int32_t reserved0[3];
    int32_t bodyCell;         // cell of the figure sheet for the body
    int32_t reserved4;
    int32_t riderX;           // body x offset when mounted, pixels
    int32_t riderY;           // body y offset when mounted, pixels
    int32_t riderXMirrored;   // body x offset when mounted and mirrored, pixels
    int32_t horseCell;        // cell of the horse sheet
    int32_t reserved9[2];
    int32_t weaponX;          // weapon x offset, pixels
    int32_t weaponY;          // weapon y offset, pixels
    int32_t weaponCell;       // cell of the weapon sheet
    int32_t weaponAngle;      // degrees added to the figure's angle
    int32_t weaponXMirrored;  // weapon x offset when mirrored, pixels
    int32_t weaponBehind;     // 1 = the weapon is drawn under the body
    int32_t reserved17[5];
};
static_assert(sizeof(AnimFrame) == 88, "AnimFrame is a file layout");

// Where a battle-map tile lies in the tile picture.
struct TileRect {
    int32_t srcX;             // left edge in the tile picture, pixels
    int32_t srcY;             // top edge in the tile picture, pixels
    int32_t reserved2[2];
};
static_assert(sizeof(TileRect) == 16, "TileRect is a file layout");

extern ItemDef itemDefs[kItemSlots];
extern NameText itemNames[kItemSlots];
extern SkillDef skillDefs[kSkillSlots];
extern NameText skillNames[kSkillSlots];
extern EffectDef effectDefs[kEffectSlots];
extern NameText effectNames[kEffectSlots];
extern FormationDef formationDefs[kFormationSlots];
extern NameText formationNames[kFormationSlots];
extern AnimFrame animFrames[kAnimMotions][kAnimFramesPerMotion];  // by motion, then frame
extern TileRect mapTileRects[kMapTileSlots];                      // by tile number
extern NameText terrainNames[kTerrainSlots];                      // by terrain code

// Ids read from a record or a file go through these before they index a table.
inline bool IsValidItemId(int id) { return id >= 0 && id < kItemSlots; }
inline bool IsValidSkillId(int id) { return id >= 0 && id < kSkillSlots; }
inline bool IsValidEffectId(int id) { return id >= 0 && id < kEffectSlots; }
inline bool IsValidFormationId(int id) { return id >= 0 && id < kFormationSlots; }
inline bool IsValidAnimFrameId(int motion, int frame) {
    return motion >= 0 && motion < kAnimMotions && frame >= 0 && frame < kAnimFramesPerMotion;
}
inline bool IsValidTileRectId(int tile) { return tile >= 0 && tile < kMapTileSlots; }
inline bool IsValidTerrainId(int code) { return code >= 0 && code < kTerrainSlots; }
