/*
 * Creates the persons who join the world during play. Generic persons are drawn at random and may
 * inherit from a model record; temporary persons are copied from a fixed table of sixteen types.
 * CreateGenericPerson finds and clears a slot, sets sex, then names, then
 * RandomizePersonAttributes and GiveGeneratedPersonSkills, and places the person last.
 * CreateTemporaryPerson clears a temporary slot and copies one TemporaryType row through
 * SetUpTemporaryType. Both paths write straight into the shared global tables indexed by person id
 * (persons, personSkills, personItems, the name arrays and affinity), and KitRand supplies all of
 * the randomness.
 */
#include "world/generic_person.h"

#include <cstdint>

#include "kit/kit.h"
#include "shell/draw.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/item_ids.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/person_names.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/skill_ids.h"
#include "world/world_queries.h"

namespace {

const char* const kFallbackFamilyName = "田中";
const char* const kFallbackMaleGivenName = "一郎";
// The female names are indexed with KitRand() % 5000 / 100, which gives 0..49, so the count must
// stay at 50 or that expression must change with it.
const int kFemaleGivenNameCount = 50;
const char* const kFemaleGivenNames[kFemaleGivenNameCount] = {
    "巴", "小町", "紗枝", "夏", "初音", "佳代", "桜", "耶", "静", "知佳",
    "春", "秋", "冬", "幸", "雪", "沙耶", "徳", "初", "初芽", "奈々",
    "由", "由良", "千代", "佳世", "加世", "彩", "綾", "絢", "文", "色",
    "律", "吟", "久", "芽衣", "京", "志津", "摩耶", "梅", "竹", "松",
    "鈴", "澪", "稟", "圭", "愛", "江", "悠", "国", "瑛", "珠",
};

// Name draws reach into the base persons only: family names from the first
// 800, given names from the first 1200.
const int kFamilyNameDrawRange = 800;
const int kGivenNameDrawRange = 1200;
// This is the number of tries a name search makes before it gives up and keeps a fallback.
const int kNameDraws = 1000;
// Random castle ids are tried this many times before RandomExistingCastle falls back to a linear
// scan.
const int kCastleDraws = 1000;
const int32_t kStartingGold = 300;
// Both directions of the affinity between the newcomer and everyone in play are set to this value.
const int32_t kNeutralAffinity = 50;

// Person skill words 0..19: skills 0..5, tactics 6..10, secret arts 11..15
// and the spare words the tournament and the items may reach.
const int kSkillWordCount = 20;

// Where each kind of generated skill goes: a generator fills only the first
// three secret-art slots, as learning does.
struct SkillKindSlots {
    int first;
    int count;
};
// The table is indexed by GeneratedSkillKind (0 skills, 1 tactics, 2 secret arts), and each entry
// gives the first skill word and how many words follow it.
const SkillKindSlots kKindSlots[3] = {{0, 6}, {6, 5}, {11, 3}};

// All twenty words are scanned, including the spare ones, so a skill held anywhere stops a
// duplicate from being drawn.
bool HasSkillInSlots(int person, int skill) {
    for (int w = 0; w < kSkillWordCount; ++w) {
        if (SkillWord(personSkills[person], w) == skill) return true;
    }
    return false;
}

// The first empty slot of the kind, -1 when the kind is full.
int FreeSlotOfKind(int person, int kind) {
    // A word that holds 0 counts as an empty slot.
    const SkillKindSlots& k = kKindSlots[kind];
    for (int w = k.first; w < k.first + k.count; ++w) {
        if (SkillWord(personSkills[person], w) == 0) return w;
    }
    return -1;
}

// This decides whether a skill-table category may be placed in the slots of the kind; any kind
// other than skills or tactics is treated as secret arts.
bool FitsKind(int category, int kind) {
    switch (kind) {
        case generatedSkills: return category == categorySpecialSkill;
        case generatedTactics: return category == categoryTactic || category == categorySecondTactic;
        default: return category == categorySecretArt;
    }
}

// A model is somebody whose record is there to inherit from.
int ModelOrNone(int model) {
    // A person whose birth year is 0 or less is an empty record and cannot act as a model, so the
    // function returns 0, which every caller reads as "no model".
    if (model <= 0 || !IsValidPersonId(model) || persons[model].birthYear <= 0) return 0;
    return model;
}

// The result is an inclusive range and needs high >= low; for example, -20..20 gives -20 +
// KitRand() % 41.
int InRange(int low, int high) {
    return low + KitRand() % (high - low + 1);
}

// Everyone in play, the nameless officer too when the world has him in play.
void SetNeutralAffinityWithEveryone(int person) {
    // Slots whose state is personAbsent or lower are skipped, so empty and absent records keep
    // whatever affinity they already had.
    for (int k = 0; k < personLimit; ++k) {
        if (persons[k].state <= personAbsent) continue;
        affinity[person][k] = kNeutralAffinity;
        affinity[k][person] = kNeutralAffinity;
    }
}

// Random draws come first so that the castle is spread over the map; if every draw misses, the
// lowest castle id on the map is returned, and 0 is returned when no castle is on the map.
int RandomExistingCastle() {
    for (int i = 0; i < kCastleDraws; ++i) {
        int c = KitRand() % 350 + 1;
        if (IsCastleOnMap(c)) return c;
    }
    for (int c = 1; c <= kLastCastle; ++c) {
        if (IsCastleOnMap(c)) return c;
    }
    return 0;
}

// A free slot of [first, end) other than the model's own: the new person
// must not overwrite the record he is drawn from, which the caller may
// still name (a fallen lord whose distant relative succeeds him).
int FindSlotBesideModel(int first, int end, int model) {
    // A result of 0 means no slot is free, and it is passed straight on.
    int slot = FindFreePersonSlot(first, end);
    if (slot == 0 || slot != model) return slot;
    // The model's slot came first, so no slot before it is free; the next
    // free one lies after it.
    return model + 1 < end ? FindFreePersonSlot(model + 1, end) : 0;
}


// These are pointers to members, so one loop can inherit, jitter and floor all five main abilities
// in the same way.
int32_t Person::*const kMainAbilities[5] = {
    &Person::baseLeadership, &Person::baseValor, &Person::baseIntellect,
    &Person::basePolitics, &Person::baseMartialArts,
};

// What an archetype adjustment raises.
enum Trait {
    traitLeadership, traitValor, traitIntellect, traitPolitics, traitMartialArts,
    traitStamina, traitInfantry, traitCavalry, traitArchery, traitGuns, traitNavy,
};

int32_t& TraitOf(Person& p, Trait t) {
    switch (t) {
        case traitLeadership: return p.baseLeadership;
        case traitValor: return p.baseValor;
        case traitIntellect: return p.baseIntellect;
        case traitPolitics: return p.basePolitics;
        case traitMartialArts: return p.baseMartialArts;
        case traitStamina: return p.baseStamina;
        // The five troop traits follow traitStamina in order, so traitInfantry..traitNavy map to
        // baseAptitude[0..4].
        default: return p.baseAptitude[t - traitInfantry];
    }
}

struct Adjustment {
    Trait trait;
    int low;
    int high;
};
const int kMaxAdjustments = 11;
// Only the first count rows of a row set are applied; the rest are zero-filled and ignored.
struct ArchetypeAdjustments {
    int count;
    Adjustment rows[kMaxAdjustments];
};

// Each row adds low..high to a base value, in this order.
const ArchetypeAdjustments kArchetypeAdjustments[9] = {
    {0, {}},  // all-rounder
    {6, {{traitLeadership, 5, 10}, {traitValor, 10, 20}, {traitStamina, 10, 30},
         {traitMartialArts, 5, 15}, {traitInfantry, 1, 3}, {traitCavalry, 1, 3}}},
    {6, {{traitLeadership, 10, 20}, {traitIntellect, 10, 20}, {traitStamina, 5, 15},
         {traitInfantry, 1, 3}, {traitArchery, 1, 3}, {traitGuns, 1, 3}}},
    {2, {{traitIntellect, 5, 15}, {traitPolitics, 10, 20}}},
    {11, {{traitLeadership, 10, 20}, {traitValor, 5, 10}, {traitIntellect, 5, 10},
          {traitPolitics, 5, 10}, {traitMartialArts, 5, 10}, {traitStamina, 10, 20},
          {traitInfantry, 1, 3}, {traitCavalry, 1, 3}, {traitArchery, 1, 3},
          {traitGuns, 1, 3}, {traitNavy, 1, 2}}},
    {3, {{traitValor, 5, 10}, {traitMartialArts, 10, 30}, {traitStamina, 15, 45}}},
    {3, {{traitIntellect, 10, 20}, {traitMartialArts, 10, 20}, {traitStamina, 15, 45}}},
    {6, {{traitValor, 5, 10}, {traitIntellect, 5, 15}, {traitMartialArts, 5, 10},
         {traitStamina, 10, 30}, {traitArchery, 1, 4}, {traitNavy, 1, 4}}},
    {3, {{traitIntellect, 10, 25}, {traitPolitics, 5, 10}, {traitStamina, -20, 20}}},
};

// Each speech array is indexed by a draw of 0..3 that is shared between the sexes.
const int32_t kMaleSpeechTypes[4] = {SpeechType::rough, SpeechType::oldStyle, SpeechType::literary,
                                     SpeechType::terseMale};
const int32_t kFemaleSpeechTypes[4] = {SpeechType::politeFemale, SpeechType::plainFemale,
                                       SpeechType::gentleFemale, SpeechType::terseFemale};
const int32_t kMaleSceneSets[9] = {1, 13, 16, 18, 20, 27, 29, 32, 33};
// A female draw repeats entries, so each figure has a different weight: of nine draws, 4 comes
// four times, 14 three times and 31 twice.
const int32_t kFemaleSceneSets[9] = {4, 14, 31, 4, 14, 31, 4, 4, 14};
const int32_t kMaleDuelSets[8] = {5, 11, 19, 21, 22, 23, 25, 26};
const int32_t kFemaleDuelSets[8] = {6, 12, 30, 6, 12, 30, 6, 12};
// A male drawn with this scene figure always fights with this duel figure.
const int32_t kMaleSceneSetWithFixedDuel = 32;
const int32_t kFixedDuelSet = 22;

// Looks that come with a skill of slots 0..5: a man with the traitor's skill
// gets scene figure 24, a monk robes in the scene and in a duel, and any of
// the shadow skills the ninja's duel figure.
bool IsShadowSkill(int32_t skill) { return skill >= kSkillNinjutsu && skill <= kSkillConcealment; }

// Only skill slots 0..5 are read. The skills are checked in slot order, so a later matching skill
// overwrites the looks set by an earlier one; for example, a monk skill followed by a shadow skill
// leaves the monk's scene figure but the ninja's duel figure.
void DressForSkills(int person) {
    Person& p = persons[person];
    const PersonSkills& s = personSkills[person];
    bool male = p.sex == sexMale;
    for (int32_t skill : s.skill) {
        if (skill == kSkillInciteGarrison) {
            if (male) p.spriteSet = 24;
        } else if (skill == kSkillMonk) {
            p.spriteSet = male ? 15 : 10;
            p.duelSpriteSet = male ? 9 : 10;
        } else if (IsShadowSkill(skill)) {
            p.duelSpriteSet = male ? 7 : 8;
        }
    }
}


// One row holds the fixed values of a temporary type. Arrays left short in the table are
// zero-filled, and a 0 there means an empty slot.
struct TemporaryType {
    const char* familyName;
    const char* givenName;
    int32_t specialKind;
    int32_t speechType;
    int32_t sex;
    int32_t baseStamina;
    int32_t baseMartialArts;
    int32_t skills[6];        // skill slots 0..5
    int32_t secretArts[3];    // secret-art slots 11..13
    int32_t held[5];          // carried items 0..4
    int32_t spriteSet;
    int32_t duelSpriteSet;
    int32_t gold;
    int32_t dropItem;         // 0: drops nothing
    int32_t dropChance;       // in 1000
    int32_t eliteFighter;
};

// The rows are indexed by temporary type 0..15, and the SetUp* wrappers at the end rely on this
// order.
const TemporaryType kTemporaryTypes[kTemporaryTypeCount] = {
    {"門下",
     "生",
     specialDojoStudent,
     SpeechType::rough,
     sexMale,
     240,
     65,
     {},
     {},
     {kItemWoodenSword, kItemCorselet},
     0,
     0,
     0,
     0,
     0,
     0},
    {"道場",
     "主",
     specialDojoMaster,
     SpeechType::rough,
     sexMale,
     280,
     80,
     {kSkillSwordsmanship, kSkillMartialArtist},
     {kSkillStrongStrike, kSkillFirmGuard},
     {kItemLeatherCuirass, kItemFineSword},
     0,
     0,
     0,
     0,
     0,
     0},
    {"山",
     "賊",
     specialBandit,
     SpeechType::outlaw,
     sexMale,
     240,
     65,
     {},
     {},
     {kItemWoodenSword, kItemCorselet},
     3,
     3,
     10,
     kItemChippedBowl,
     70,
     0},
    {"山",
     "賊頭",
     specialBanditChief,
     SpeechType::outlaw,
     sexMale,
     300,
     75,
     {kSkillRuffian},
     {kSkillStrongStrike, kSkillGreatStrength, kSkillRainOfBlows},
     {kItemFineSword, kItemChainMail, kItemSalve},
     19,
     20,
     50,
     kItemPlainSword,
     100,
     0},
    {"野",
     "武士",
     specialOutlawSamurai,
     SpeechType::outlaw,
     sexMale,
     290,
     78,
     {kSkillMartialArtist},
     {kSkillStrongStrike, kSkillGreatStrength},
     {kItemFineSword, kItemCorselet},
     5,
     5,
     20,
     kItemCorselet,
     100,
     0},
    {"乱",
     "破",
     specialRaider,
     SpeechType::outlaw,
     sexMale,
     250,
     76,
     {kSkillMartialArtist, kSkillNinjutsu},
     {kSkillStrongStrike, kSkillGreatStrength, kSkillBlinding},
     {kItemFineSword, kItemChainMail, kItemSalve},
     7,
     7,
     30,
     kItemPistol,
     150,
     0},
    {"破戒",
     "僧",
     specialApostateMonk,
     SpeechType::villain,
     sexMale,
     340,
     81,
     {kSkillRuffian, kSkillBoldness},
     {kSkillStrongStrike, kSkillExorcistStrike, kSkillSpiritShout},
     {kItemChainSickle, kItemMonksStaff, kItemSalve},
     9,
     9,
     70,
     kItemGlassCup,
     100,
     0},
    {"首",
     "領",
     specialChieftain,
     SpeechType::villain,
     sexMale,
     360,
     85,
     {kSkillMartialArtist, kSkillAssassin, kSkillAstronomy},
     {kSkillArmourBreak, kSkillMightyCleave, kSkillReadingBlows},
     {kItemModernArmour, kItemGlaive, kItemSalve},
     21,
     21,
     100,
     kItemSwordCane,
     80,
     0},
    {"商",
     "人",
     specialMerchant,
     SpeechType::merchant,
     sexMale,
     250,
     50,
     {},
     {},
     {0, 0, 0, kItemSalve},
     17,
     17,
     0,
     0,
     0,
     0},
    {"悪",
     "鬼",
     specialOgre,
     SpeechType::villain,
     sexMale,
     650,
     90,
     {kSkillMastery, kSkillFierceDeity, 0, 0, 0, kSkillMatchForThousand},
     {kSkillStrongStrike, kSkillRainOfBlows, kSkillSpiritShout},
     {kItemModernArmour, kItemGreatSword, kItemSalve, kItemFirePot, kItemFirePot},
     16,
     16,
     200,
     kItemDemonMaskHelmet,
     80,
     1},
    {"浪",
     "人",
     specialWanderer,
     SpeechType::rough,
     sexMale,
     270,
     75,
     {kSkillSwordsmanship},
     {kSkillStrongStrike},
     {kItemPlainSword, kItemChainMail},
     5,
     5,
     0,
     0,
     0,
     0},
    {"く",
     "ノ一",
     specialFemaleNinja,
     SpeechType::terseFemale,
     sexFemale,
     260,
     81,
     {kSkillNinjutsu, kSkillCriticalBlow},
     {kSkillArmourBreak, kSkillBlinding},
     {kItemNinjaSword, kItemChainMail, kItemSalve},
     8,
     8,
     0,
     0,
     0,
     0},
    {"豪",
     "傑",
     specialStrongman,
     SpeechType::oldStyle,
     sexMale,
     310,
     86,
     {kSkillRuffian},
     {kSkillStrongStrike, kSkillGreatStrength, kSkillSpiritShout},
     {kItemIronClub, kItemGreatArmour, kItemGreatRosary},
     20,
     20,
     0,
     0,
     0,
     0},
    {"陰",
     "陽師",
     specialDiviner,
     SpeechType::gentleFemale,
     sexFemale,
     250,
     70,
     {kSkillAstronomy},
     {kSkillFirstAid, kSkillFirmGuard, kSkillRousingShout},
     {kItemModernArmour, kItemGlaive},
     30,
     30,
     0,
     0,
     0,
     0},
    {"剣",
     "豪",
     specialSwordMaster,
     SpeechType::terseMale,
     sexMale,
     300,
     90,
     {kSkillMastery, kSkillCriticalBlow},
     {kSkillSwallowSword, kSkillRainOfBlows, kSkillFocus},
     {kItemModernArmour, kItemFineSword, kItemSalve},
     21,
     21,
     0,
     0,
     0,
     0},
    {"暗殺",
     "者",
     specialAssassin,
     SpeechType::villain,
     sexMale,
     450,
     86,
     {kSkillAssassin, kSkillVitalThrust, kSkillStealthyStep, kSkillMatchForThousand},
     {kSkillFirmGuard, kSkillWhirlwind, kSkillRainOfBlows},
     {kItemChainSickle, kItemChainMail, kItemSalve},
     7,
     7,
     100,
     kItemSwordCane,
     100,
     1},
};

// The caller must pass a type of 0..15, because the function does not check it; an invalid person
// id makes it return without any change.
void SetUpTemporaryType(int person, int type) {
    if (!IsValidPersonId(person)) return;
    const TemporaryType& t = kTemporaryTypes[type];
    Person& p = persons[person];
    CopyText(familyNames[person], t.familyName);
    CopyText(givenNames[person], t.givenName);
    // The family and given names must be copied before the full name is composed from them.
    ComposePersonFullName(person);

    p.specialKind = t.specialKind;
    p.speechType = t.speechType;
    p.sex = t.sex;
    // Leadership, valor, intellect and politics are the same for every type; only stamina and
    // martial arts come from the row.
    p.baseLeadership = 60;
    p.baseValor = 60;
    p.baseIntellect = 50;
    p.basePolitics = 50;
    for (int32_t& a : p.baseAptitude) a = aptitudeDPlus;
    p.baseStamina = t.baseStamina;
    p.baseMartialArts = t.baseMartialArts;
    p.spriteSet = t.spriteSet;
    p.duelSpriteSet = t.duelSpriteSet;
    p.gold = t.gold;
    p.eliteFighter = t.eliteFighter;

    PersonSkills& s = personSkills[person];
    for (int i = 0; i < 6; ++i) s.skill[i] = t.skills[i];
    for (int32_t& w : s.tactic) w = 0;
    // Secret-art slots 3 and 4, and every tactic slot, are zeroed, so a reused slot keeps none of
    // its old skills.
    for (int i = 0; i < 5; ++i) s.secretArt[i] = i < 3 ? t.secretArts[i] : 0;

    PersonItems& items = personItems[person];
    for (int i = 0; i < 5; ++i) items.held[i] = t.held[i];
    // dropItem is reset before the draw, so a failed draw leaves 0. dropChance is out of 1000: 70
    // gives a 7% chance of carrying the drop item.
    items.dropItem = 0;
    if (t.dropItem > 0 && KitRand() % 1000 < t.dropChance) items.dropItem = t.dropItem;
}

}  // namespace


// The base persons are sampled for a family name; a birth year above 0 marks a filled record.
void PickRandomFamilyName(int person) {
    if (!IsValidPersonId(person)) return;
    // Up to kNameDraws indices in 0..799 are tried, and the first filled record supplies the name.
    for (int i = 0; i < kNameDraws; ++i) {
        int k = KitRand() % kFamilyNameDrawRange;
        if (persons[k].birthYear > 0) {
            CopyText(familyNames[person], familyNames[k]);
            return;
        }
    }
    CopyText(familyNames[person], kFallbackFamilyName);
}

void PickRandomGivenName(int person) {
    if (!IsValidPersonId(person)) return;
    // Any sex other than male takes a name from the built-in list; for example, a KitRand() result
    // of 1234 gives 1234 / 100 = 12, the thirteenth name.
    if (persons[person].sex != sexMale) {
        CopyText(givenNames[person], kFemaleGivenNames[KitRand() % 5000 / 100]);
        return;
    }
    // The fallback is written first, so it remains when no male is found among the draws.
    CopyText(givenNames[person], kFallbackMaleGivenName);
    for (int i = 0; i < kNameDraws; ++i) {
        int k = KitRand() % kGivenNameDrawRange;
        if (persons[k].birthYear > 0 && persons[k].sex == sexMale) {
            CopyText(givenNames[person], givenNames[k]);
            break;
        }
    }
    // A second male lends the first character, so the name is a new one.
    for (int i = 0; i < kNameDraws; ++i) {
        int k = KitRand() % kGivenNameDrawRange;
        if (persons[k].birthYear > 0 && persons[k].sex == sexMale) {
            GrantNameCharacter(person, k);
            return;
        }
    }
}


// The person's sex must be set before this call, because names, looks, stamina and speech all
// branch on it. All base values are set first, then the archetype adjustments, then the jitters
// and floors, and the effective values are recomputed at the end.
void RandomizePersonAttributes(int person, int model) {
    if (!IsValidPersonId(person)) return;
    model = ModelOrNone(model);
    Person& p = persons[person];
    bool male = p.sex == sexMale;

    // Birth is 16..30 years before the current year, and death comes 50..115 years after birth.
    p.birthYear = gameHeader.year - (16 + KitRand() % 15);
    p.deathYear = p.birthYear + 50 + KitRand() % 66;

    // Fidelity and ambition both fall in 1..10; for example, 199 / 20 + 1 = 10.
    p.fidelity = KitRand() % 200 / 20 + 1;
    p.ambition = KitRand() % 100 / 10 + 1;
    // Archetype is 0..8, which matches the nine rows of kArchetypeAdjustments indexed below.
    p.archetype = KitRand() % 900 / 100;
    p.rewardBias = KitRand() % 400 / 100;
    p.wish = KitRand() % 1000 / 100;

    int speech = KitRand() % 400 / 100;
    p.speechType = male ? kMaleSpeechTypes[speech] : kFemaleSpeechTypes[speech];

    int scene = KitRand() % 900 / 100;
    p.spriteSet = male ? kMaleSceneSets[scene] : kFemaleSceneSets[scene];
    int duel = KitRand() % 800 / 100;
    p.duelSpriteSet = male ? kMaleDuelSets[duel] : kFemaleDuelSets[duel];
    if (male && p.spriteSet == kMaleSceneSetWithFixedDuel) p.duelSpriteSet = kFixedDuelSet;

    // Men get 220..280 base stamina and women 200..280, before any archetype adjustment.
    p.baseStamina = male ? 220 + KitRand() % 61 : 200 + KitRand() % 81;

    // Three times in ten an ability follows the model's, half of it and more.
    for (int32_t Person::*ability : kMainAbilities) {
        bool inherit = model > 0 && KitRand() % 100 < 30;
        if (inherit) {
            // An inherited ability is half the model's plus 10..30; a model with 80 gives 40 + 10
            // + 0..20, so 50..70.
            p.*ability = persons[model].*ability / 2 + 10 + KitRand() % 210 / 10;
        } else {
            // An ability that is not inherited starts at 30..65.
            p.*ability = 30 + KitRand() % 360 / 10;
        }
    }
    for (int a = 0; a < kAptitudeCount; ++a) {
        bool inherit = model > 0 && KitRand() % 100 < 30;
        if (inherit) {
            // An inherited aptitude is half the model's plus 2..7; a model with 8 gives 6..11,
            // while one that is not inherited falls in 3..12.
            p.baseAptitude[a] = persons[model].baseAptitude[a] / 2 + 2 + KitRand() % 60 / 10;
        } else {
            p.baseAptitude[a] = 3 + KitRand() % 100 / 10;
        }
    }

    // Each row of the archetype's set adds its own range to the trait, and a negative low bound,
    // as in the last set's stamina, can lower it.
    const ArchetypeAdjustments& adj = kArchetypeAdjustments[p.archetype];
    for (int i = 0; i < adj.count; ++i) {
        TraitOf(p, adj.rows[i].trait) += InRange(adj.rows[i].low, adj.rows[i].high);
    }

    // A weak ability gets a second chance.
    for (int32_t Person::*ability : kMainAbilities) {
        // Each ability is jittered by -10..+10; an ability that is still below 50 then gains
        // another 0..20.
        p.*ability += KitRand() % 21 - 10;
        if (p.*ability < 50) p.*ability += KitRand() % 21;
    }
    // A good leader is at least passable with every kind of troops.
    for (int32_t& a : p.baseAptitude) {
        // The integer division truncates toward zero, so the jitter is -2..+2. A leader of 60 or
        // more is floored to aptitudeD first, so the later random lift only reaches non-leaders
        // below D.
        a += (KitRand() % 41 - 20) / 10;
        if (p.baseLeadership >= 60 && a < aptitudeD) a = aptitudeD;
        if (a < aptitudeD) a += KitRand() % 4;
    }
    // Valor and martial arts go together.
    if (p.baseValor >= 60 && p.baseMartialArts < 60) {
        // Valor is copied into martial arts at -15..-5 of it; for example, valor 70 gives martial
        // arts 55..65. The second check cannot undo this, because it only acts when valor is below
        // 60.
        p.baseMartialArts = p.baseValor - 15 + KitRand() % 11;
    }
    if (p.baseMartialArts >= 60 && p.baseValor < 60) {
        p.baseValor = p.baseMartialArts - 15 + KitRand() % 11;
    }

    p.generatedFlag = 1;
    // Current stamina is set only now, after the archetype rows have finished changing base
    // stamina.
    p.currentStamina = p.baseStamina;
    p.formation = KitRand() % 140 / 10 + 1;

    // Affinity and the recomputed abilities must come after every base value is final.
    SetNeutralAffinityWithEveryone(person);
    RecomputePersonAbilities(person);
}


// Skills are placed in three stages: skills copied from the model, then one chosen by archetype
// (skills kind only), then draws from the skill table, until n slots are used or the kind's slots
// are full. Any kind outside 0..2 is ignored.
void GiveGeneratedPersonSkillsOfKind(int person, int model, int kind) {
    if (!IsValidPersonId(person) || kind < generatedSkills || kind > generatedSecretArts) return;
    model = ModelOrNone(model);
    const Person& p = persons[person];

    int n = 0;
    if (kind == generatedSkills || kind == generatedTactics) {
        int draws = kind == generatedSkills ? 8 : 6;
        for (int i = 0; i < draws; ++i) {
            // Each draw succeeds one time in three, so n is 0..8 for skills and 0..6 for tactics.
            if (KitRand() % 300 >= 200) ++n;
        }
        // Only a fighting man learns many tactics.
        if (kind == generatedTactics && p.baseLeadership < 60 && p.baseValor < 60 && n > 2) n = 2;
    } else {
        // Only martial arts of 70 or more earns secret arts. The base count is 0..1, floored at 1,
        // 2 or 3 by martial arts 80, 85 or 90, and fighters and agents get one more up to 3; for
        // example, 87 gives 2, and a fighter with 87 gets 3.
        if (p.baseMartialArts < 70) return;
        n = KitRand() % 20 / 10;
        if (p.baseMartialArts >= 90 && n < 3) n = 3;
        else if (p.baseMartialArts >= 85 && n < 2) n = 2;
        else if (p.baseMartialArts >= 80 && n < 1) n = 1;
        if (p.archetype == Archetype::fighter || p.archetype == Archetype::agent) ++n;
        if (n > 3) n = 3;
    }

    // Once the kind's slots are full nothing more is placed; the looks still
    // follow the skills he got.
    bool full = false;
    // The lambda counts each placed skill against n and sets full as soon as the kind has no empty
    // slot left, which stops every later stage.
    auto place = [&](int skill) {
        int slot = FreeSlotOfKind(person, kind);
        if (slot < 0) {
            full = true;
            return;
        }
        SkillWord(personSkills[person], slot) = skill;
        --n;
        if (FreeSlotOfKind(person, kind) < 0) full = true;
    };

    // The model's skills in the same slots are walked in order, and each nonzero one is copied
    // with a chance of one in three.
    if (model > 0) {
        const SkillKindSlots& k = kKindSlots[kind];
        for (int w = k.first; w < k.first + k.count && !full; ++w) {
            if (n <= 0) return;
            int skill = SkillWord(personSkills[model], w);
            if (KitRand() % 300 >= 200 && skill > 0) place(skill);
        }
    }

    if (kind == generatedSkills && n > 0 && !full) {
        int skill = 0;
        switch (p.archetype) {
            case Archetype::administrator: {
                // The candidates are tried in order, each with a chance of 49 in 300, and the
                // first hit wins, so earlier entries are more likely.
                const int32_t candidates[8] = {kSkillAgriculture, kSkillFortification, kSkillCommerce,
                                               kSkillSmithing,    kSkillRanching,      kSkillAccounting,
                                               kSkillDiplomacy,   kSkillRecruiting};
                for (int32_t c : candidates) {
                    if (KitRand() % 300 > 250) {
                        skill = c;
                        break;
                    }
                }
                break;
            }
            case Archetype::fighter:
                // A hit comes 99 times in 300; a fighter then takes swordsmanship 49 times in 100
                // and martial artist otherwise.
                if (KitRand() % 300 > 200) {
                    skill = KitRand() % 100 > 50 ? kSkillSwordsmanship : kSkillMartialArtist;
                }
                break;
            case Archetype::agent:
                if (KitRand() % 300 > 200) skill = kSkillNinjutsu;
                break;
            case Archetype::admiral:
                if (KitRand() % 300 > 200) skill = kSkillNavalWarfare;
                break;
            default:
                break;
        }
        if (skill > 0 && !HasSkillInSlots(person, skill)) place(skill);
    }

    // Skill ids 1..300 are drawn at random. A skill is skipped if it has no effect or no
    // difficulty, belongs to another category, or is already held, and the loop stops after 1000
    // tries.
    for (int i = 0; i < 1000 && n > 0 && !full; ++i) {
        int skill = KitRand() % 300 + 1;
        const SkillDef& d = skillDefs[skill];
        if (d.effect1 <= 0 || d.difficulty <= 0) continue;
        if (!FitsKind(d.category, kind)) continue;
        // Harder skills are kept less often: difficulty 3 is refused 300 times in 1030, difficulty
        // 10 is kept 30 times in 1030, and 11 or more is never kept.
        if (KitRand() % 1030 < d.difficulty * 100) continue;
        if (HasSkillInSlots(person, skill)) continue;
        place(skill);
    }

    // The looks are recomputed from slots 0..5 after every kind, so the last call applies the
    // final skill set.
    DressForSkills(person);
}

// The order matters only in the random stream; each kind fills its own slots.
void GiveGeneratedPersonSkills(int person, int model) {
    GiveGeneratedPersonSkillsOfKind(person, model, generatedSkills);
    GiveGeneratedPersonSkillsOfKind(person, model, generatedTactics);
    GiveGeneratedPersonSkillsOfKind(person, model, generatedSecretArts);
}


// The model is checked first so that FindSlotBesideModel never hands out his own record. An
// invalid house becomes 0, which means masterless.
int CreateGenericPerson(int house, int castle, int model, int slotKind, int sex) {
    model = ModelOrNone(model);
    if (!IsValidHouseId(house)) house = 0;
    // A castle id that names no slot is no castle, not a call for a random one.
    bool randomCastle = castle == 0;
    if (!IsValidCastleId(castle)) castle = 0;

    // Any slot kind other than kTemporarySlotKind takes a generic slot.
    int person = slotKind == kTemporarySlotKind
                     ? FindSlotBesideModel(kFirstTemporaryPerson, kLastTemporaryPerson + 1, model)
                     : FindSlotBesideModel(kFirstGenericPerson, kLastGenericPerson + 1, model);
    if (person == 0) return 0;
    // A reused slot may still hold a dead person's wounds, items, family and
    // friendships; the newcomer starts with none of them.
    ClearPersonRecord(person);

    Person& p = persons[person];
    p.state = personActive;
    p.gold = kStartingGold;
    // A random sex is male when the draw is 301..999, that is 699 times in 1000.
    if (sex == kRandomSex) {
        p.sex = KitRand() % 1000 > 300 ? sexMale : sexFemale;
    } else {
        p.sex = sex == sexFemale ? sexFemale : sexMale;
    }

    // The sex is set before the names because PickRandomGivenName branches on it.
    if (model > 0) {
        CopyText(familyNames[person], familyNames[model]);
    } else {
        PickRandomFamilyName(person);
    }
    // Slot kind 1 takes a generic slot but skips the model's name character, which only
    // kGenericSlotKind receives.
    PickRandomGivenName(person);
    // A kinsman made for the family carries its lord's character in his name.
    if (model > 0 && slotKind == kGenericSlotKind && p.sex == sexMale) {
        GrantNameCharacter(person, model);
    }
    ComposePersonFullName(person);

    // Attributes come after the sex and before the skills, because the secret-art count and the
    // archetype skill read the abilities and archetype set here.
    RandomizePersonAttributes(person, model);
    GiveGeneratedPersonSkills(person, model);

    // The random castle is drawn only when 0 was passed; an invalid nonzero id has already become
    // 0 and stays 0.
    if (randomCastle) castle = RandomExistingCastle();
    p.house = house;
    p.location = castle;
    p.homeCastle = castle;
    p.birthplace = castle;
    // Clamping comes last so that it covers the values set by the random draws and by the
    // archetype rows.
    ClampPersonValues(person);
    return person;
}

int CreateTemporaryPerson(int type, int house, int castle) {
    // The type is checked here because SetUpTemporaryType trusts it.
    if (type < 0 || type >= kTemporaryTypeCount) return 0;
    if (!IsValidHouseId(house)) house = 0;
    if (!IsValidCastleId(castle)) castle = 0;

    // A temporary person has no model, so the first free temporary slot is used directly.
    int person = FindFreePersonSlot(kFirstTemporaryPerson, kLastTemporaryPerson + 1);
    if (person == 0) return 0;
    ClearPersonRecord(person);
    // SetUpTemporaryType overwrites the fields it sets, and the lines after it add placement,
    // lifespan and character, which no type row carries.
    SetUpTemporaryType(person, type);

    Person& p = persons[person];
    p.state = personActive;
    p.house = house;
    p.location = castle;
    p.homeCastle = castle;
    p.birthplace = castle;
    // Death comes 25..75 years after the current year.
    p.deathYear = gameHeader.year + 25 + KitRand() % 51;
    p.fidelity = 5;
    p.ambition = 5;
    p.currentStamina = p.baseStamina;
    // A grown man of 15 to 34.
    p.birthYear = gameHeader.year - 15 - KitRand() % 20;

    // The abilities are recomputed after the type's base values and the affinities are in place.
    SetNeutralAffinityWithEveryone(person);
    RecomputePersonAbilities(person);
    return person;
}

void ClearTemporaryPersons() {
    // The placeholder 1999 goes too: it is never a real person, and a record
    // left in it would outlive the encounter.
    ClearPersonRecords(kFirstTemporaryPerson, kPlaceholderPerson);
}


// Each wrapper passes its row index in kTemporaryTypes, and the index must match the table's
// order.
void SetUpDojoStudent(int person) { SetUpTemporaryType(person, 0); }
void SetUpDojoMaster(int person) { SetUpTemporaryType(person, 1); }
void SetUpBandit(int person) { SetUpTemporaryType(person, 2); }
void SetUpBanditChief(int person) { SetUpTemporaryType(person, 3); }
void SetUpOutlawSamurai(int person) { SetUpTemporaryType(person, 4); }
void SetUpRaider(int person) { SetUpTemporaryType(person, 5); }
void SetUpApostateMonk(int person) { SetUpTemporaryType(person, 6); }
void SetUpChieftain(int person) { SetUpTemporaryType(person, 7); }
void SetUpMerchant(int person) { SetUpTemporaryType(person, 8); }
void SetUpOgre(int person) { SetUpTemporaryType(person, 9); }
void SetUpWanderer(int person) { SetUpTemporaryType(person, 10); }
void SetUpFemaleNinja(int person) { SetUpTemporaryType(person, 11); }
void SetUpStrongman(int person) { SetUpTemporaryType(person, 12); }
void SetUpDiviner(int person) { SetUpTemporaryType(person, 13); }
void SetUpSwordMaster(int person) { SetUpTemporaryType(person, 14); }
void SetUpAssassin(int person) { SetUpTemporaryType(person, kTemporaryTypeAssassin); }
