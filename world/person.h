// The persons: the person record and its parallel tables (learned skills,
// carried items, learning progress, names) and the person x person matrices.
// Every table except kinship is a raw file image in master data, scenarios
// and saves, so every field keeps its index.
#pragma once

#include <cstdint>

#include "world/world_types.h"

// Slots 0 to 2001 of every person table.
const int kPersonSlots = 2002;
// Every person loop runs over 1 to personLimit - 1.
const int personLimit = 2000;

// Person 0 is the nameless officer "何某": he really acts and fights.
const int kNamelessPerson = 0;
const int kFirstScenarioPerson = 1;
const int kLastScenarioPerson = 1499;
// Fictional persons added when a scenario is prepared and those made in play.
const int kFirstGenericPerson = 1500;
const int kLastGenericPerson = 1978;
// Opponents and visitors made for one encounter; 1979 is never used.
const int kFirstTemporaryPerson = 1980;
const int kLastTemporaryPerson = 1998;
// Stands in for the player while the computer works his delegated castles.
const int kPlaceholderPerson = 1999;

// Most gold, or rice, a person carries.
const int32_t kPersonPurseCap = 50000;
// The largest fief a person holds.
const int32_t kPersonFiefCap = 100000;
// The most merit (and total merit), and the most fame (and notoriety), a person holds.
const int32_t kPersonMeritCap = 99999;
const int32_t kPersonFameCap = 10000;
// One learning-progress column per skill slot.
const int kSkillProgressColumns = 302;
const int kAbilityCount = 11;
const int kAptitudeCount = 5;

enum PersonState : int32_t {
    personChild = -2,   // not yet of age; active at 12
    personDead = -1,
    personAbsent = 0,   // not in play; in a scenario file, decided when the scenario is prepared
    personActive = 1,
};
// "身分"; the acting order of each phase goes from daimyo down to masterless.
enum PersonStatus : int32_t {
    statusMasterless = 0,      // "牢人"
    statusRetainer = 1,        // "一般"
    statusCastleLord = 2,      // "城主"
    statusCorpsCommander = 3,  // "軍団長"
    statusDaimyo = 4,          // "大名"
};
enum Sex : int32_t {
    sexMale = 0,    // "男"
    sexFemale = 1,  // "女"
};
// Wounds scale the effective abilities and heal one step at each month end.
enum InjuryLevel : int32_t {
    injuryNone = 0,
    injuryWounded = 1,        // abilities x 75 %
    injuryBadlyWounded = 2,   // abilities x 50 %
    injuryDead = 3,           // dead or out of play: skipped by the acting order, counts and posts
};
// "階級"; each grade's troop cap is its entry of classLimits.
enum PersonGrade : int32_t {
    gradeNone = 0,           // "無し"
    gradeFootCaptain = 1,    // "足軽頭"
    gradeSamuraiGeneral = 2, // "侍大将"
    gradeCommander = 3,      // "部将"
    gradeElder = 4,          // "家老"
    gradeSeniorElder = 5,    // "宿老"
    gradeHouseHead = 6,      // "当主": every daimyo
};
// Troop aptitude values, shown with gradeLetters.
enum AptitudeGrade : int32_t {
    aptitudeG = 0, aptitudeGPlus = 1, aptitudeF = 2, aptitudeFPlus = 3,
    aptitudeE = 4, aptitudeEPlus = 5, aptitudeD = 6, aptitudeDPlus = 7,
    aptitudeC = 8, aptitudeCPlus = 9, aptitudeB = 10, aptitudeBPlus = 11,
    aptitudeA = 12, aptitudeAPlus = 13, aptitudeS = 14, aptitudeSPlus = 15,
};
// Order of Person.abilityExp and of growth.
enum AbilityKind : int32_t {
    abilityLeadership = 0,
    abilityValor = 1,
    abilityIntellect = 2,
    abilityPolitics = 3,
    abilityInfantry = 4,
    abilityCavalry = 5,
    abilityArchery = 6,
    abilityGuns = 7,
    abilityNavy = 8,
    abilityMartialArts = 9,
    abilityStamina = 10,
};
// Sets the growth thresholds of each ability and some computer choices.
namespace Archetype {
enum : int32_t {
    allRounder = 0,
    warrior = 1,
    commander = 2,
    administrator = 3,
    general = 4,
    fighter = 5,
    agent = 6,
    admiral = 7,
    strategist = 8,
};
}  // namespace Archetype
// How the person values rewards.
enum RewardBias : int32_t {
    rewardBalanced = 0,
    rewardMaterial = 1,
    rewardHonour = 2,
    rewardModest = 3,
};
// What the person looks for in a lord.
enum PersonWish : int32_t {
    wishNone = 0,
    wishHouseFame = 1,
    wishBestAbility = 2,   // best of leadership, valor, intellect, politics, martial arts
    wishTotalAbility = 3,  // the sum of those five
    wishHouseSize = 4,     // castles of the house
    wishLeadership = 5,
    wishValor = 6,
    wishIntellect = 7,
    wishPolitics = 8,
    wishInfantry = 9,      // infantry aptitude
};
// The variant of every spoken line: four male and four female registers,
// and three for special persons only.
namespace SpeechType {
enum : int32_t {
    rough = 0,         // male
    politeFemale = 1,
    oldStyle = 2,      // male
    plainFemale = 3,
    literary = 4,      // male
    gentleFemale = 5,
    terseMale = 6,
    terseFemale = 7,
    outlaw = 8,
    villain = 9,
    merchant = 10,
};
}  // namespace SpeechType
// What the lord has told the person to do on his own each month.
enum StandingOrder : int32_t {
    standingNone = 0,
    standingAbilityTraining = 1,  // "能力修行"
    standingSkillTraining = 2,    // "技能修行"
    standingBuySupplies = 3,      // "物資購入"
    standingSellSupplies = 4,     // "物資売却"
    standingBuyGoods = 5,         // "物品購入"
    standingScouting = 6,         // "偵察"
    standingRecruiting = 7,       // "募兵"
};
// Person.standingOrderTarget under ability training.
enum TrainingTarget : int32_t {
    trainStamina = 0,
    trainLeadership = 1,
    trainValor = 2,
    trainIntellect = 3,
    trainPolitics = 4,
    trainMartialArts = 5,
    trainInfantry = 6,
    trainCavalry = 7,
    trainArchery = 8,
    trainGuns = 9,
    trainNavy = 10,
};
// "奉行"; Castle.magistrateBudget holds duty d at index d - 1.
enum MagistrateDuty : int32_t {
    dutyNone = 0,
    dutyAgriculture = 1,     // "農業"
    dutyCommerce = 2,        // "商業"
    dutyDefence = 3,
    dutySmithing = 4,        // "鍛冶"
    dutyRanch = 5,           // "牧場"
    dutyReclamation = 6,     // "開拓"
    dutyGuard = 7,           // "警備"
    dutyIntelligence = 8,    // "諜報"
    dutyGunMaking = 9,
    dutyCannonMaking = 10,
    dutyWarshipMaking = 11,
    dutyIronShipMaking = 12,
};
// Kinds of temporary special persons.
enum SpecialPersonKind : int32_t {
    specialDojoStudent = 0,
    specialDojoMaster = 1,
    specialBandit = 2,
    specialBanditChief = 3,
    specialOutlawSamurai = 4,
    specialRaider = 5,
    specialAssassin = 5,  // stored as a raider
    specialApostateMonk = 6,
    specialChieftain = 7,
    specialMerchant = 8,
    specialOgre = 9,
    specialWanderer = 10,
    specialFemaleNinja = 11,
    specialStrongman = 12,
    specialDiviner = 13,
    specialSwordMaster = 14,
};

// Troop aptitudes (aptitude, baseAptitude) are in the order infantry "足軽",
// cavalry "騎馬", archery "弓兵", guns "鉄砲", navy "水軍". Effective values
// (leadership to stamina) are recomputed from the base values, the items and
// the injury, never edited directly.
struct Person {
    int32_t specialKind;           // SpecialPersonKind of a temporary special person
    int32_t state;                 // PersonState
    int32_t house;                 // "所属" house served, 0 masterless
    int32_t location;              // "所在" castle where he stands this turn; back to homeCastle at turn end
    int32_t sex;                   // Sex
    int32_t status;                // PersonStatus
    int32_t merit;                 // "勲功" 0..99999
    int32_t birthYear;             // "生年"; 0 = empty slot
    int32_t deathYear;             // year of natural death
    int32_t leadership;            // "軍采" effective, <= 200
    int32_t valor;                 // "武勇" effective, <= 200
    int32_t intellect;             // "謀才" effective, <= 200
    int32_t politics;              // "政治" effective, <= 200
    int32_t aptitude[kAptitudeCount];  // effective troop aptitudes, AptitudeGrade <= 15
    int32_t martialArts;           // "武芸" effective, <= 200
    int32_t stamina;               // "体力" effective maximum stamina, <= 9999
    int32_t standingOrder;         // StandingOrder
    int32_t standingOrderTarget;   // TrainingTarget, or 0 rice, 1 horses, 2 guns for supplies
    int32_t standingOrderAmount;   // gold or quantity of the standing order
    int32_t abilityExp[kAbilityCount];  // experience per AbilityKind
    int32_t reserved34[3];
    int32_t fidelity;              // 1..10: weighs against recruiting and betrayal
    int32_t ambition;              // 1..10: 5 more action points a month per point
    int32_t discontent;            // 0..200; rises when stipends go unpaid, 0 while masterless
    int32_t archetype;             // Archetype
    int32_t rewardBias;            // RewardBias
    int32_t spriteSet;             // standing-figure sprite set, 0 generic
    int32_t fame;                  // "名声" 0..10000; orders the acting order within a status
    int32_t notoriety;             // "悪名" 0..10000
    int32_t injury;                // InjuryLevel
    int32_t generatedFlag;         // 1 made by the generic-person generator; nothing reads it
    int32_t grade;                 // PersonGrade "階級"
    int32_t wish;                  // PersonWish
    int32_t speechType;            // SpeechType 0..10
    int32_t currentStamina;        // stamina carried between fights, 0..stamina
    int32_t troops;                // own soldiers, 0..classLimits[grade]
    int32_t training;              // "錬度" of the own soldiers, 0..200
    int32_t horses;                // "軍馬" 0..10000
    int32_t guns;                  // "鉄砲" 0..10000
    int32_t reserved55;            // cleared at every month end
    int32_t actionPoints;          // "行動" 0..400
    int32_t gold;                  // personal money, 0..50000
    int32_t baseLeadership;        // <= 200
    int32_t baseValor;             // <= 200
    int32_t baseIntellect;         // <= 200
    int32_t basePolitics;          // <= 200
    int32_t baseAptitude[kAptitudeCount];  // <= 15
    int32_t baseMartialArts;       // <= 200
    int32_t baseStamina;           // <= 9999
    int32_t reserved69[3];
    int32_t duty;                  // MagistrateDuty "奉行"
    int32_t actedThisTurn;         // 1 once his turn in the current phase is done
    int32_t superior;              // "上司" person served; 0 masterless or daimyo
    int32_t provisions;            // "兵糧" personal rice, 0..50000
    int32_t expenses;              // "支出" fiefs of those who serve him, summed each month end
    int32_t fief;                  // "知行" 0..100000
    int32_t reserved78;
    int32_t dispatchingMaster;     // "与親" master who attached him to another lord ("与力"), 0 none
    int32_t duelSpriteSet;         // personal-combat sprite set, 0 generic
    int32_t achievement;           // "総功" lifetime merit, 0..99999
    int32_t father;                // "父親" person id, 0 none
    int32_t mother;                // "母親" person id, 0 none
    int32_t spouse;                // "伴侶" person id, 0 none; made mutual by the kinship rebuild
    int32_t influence;             // "発言" 0..9999
    int32_t birthplace;            // "出身" castle id
    int32_t adoptiveParent;        // "義親" person id, 0 none
    int32_t lifespanMode;          // data files only: 1 shifts the death year by (baseStamina - 150) / 4; non-zero counts as a family link
    int32_t introductionTo;        // person he holds a letter of introduction ("紹介状") to, 0 none
    int32_t surnameRewardPenalty;  // data files only: his grant of a surname is worth 130 - 10 x this percent, 5..100
    int32_t nameCharRewardPenalty; // data files only: the same for his grant of a character of his name
    int32_t formation;             // "陣形" formation id
    int32_t martialMerit;          // hidden martial-training points, 0..10000
    int32_t homeCastle;            // castle of residence
    int32_t grudgeTarget;          // person he bears a grudge against, 0 none; blocks recruiting and visits by him
    int32_t eliteFighter;          // 1: an extra action each personal-combat turn, immune to the fatal blow
    int32_t reserved97[3];
    int32_t reserved100[2];        // spare: only whole-table reads and writes carry them, a record copy or clear leaves them
};
static_assert(sizeof(Person) == 408, "Person is a file layout");

// Skill ids of skillDefs, 0 = empty.
struct PersonSkills {
    int32_t skill[6];       // "特技１".."特技６", skills of category 0
    int32_t tactic[5];      // "戦術１".."戦術５", categories 1 and 4
    int32_t secretArt[5];   // "秘技": learning fills 0..2, the tournament also 3 and 4
    int32_t reserved16[4];  // copied and cleared with the record
    int32_t reserved20[2];  // spare: a record copy or clear leaves them
};
static_assert(sizeof(PersonSkills) == 88, "PersonSkills is a file layout");

// Item ids of itemDefs, 0 = empty.
struct PersonItems {
    int32_t held[5];        // "所持１".."所持５"; a new item takes the first free one
    int32_t extraHeld[3];   // placed only by the data files; count for abilities and effects
    int32_t reserved8;      // copied and cleared with the record
    int32_t dropItem;       // yielded when a special person is beaten in personal combat
    int32_t reserved10[2];  // spare: a record copy or clear leaves them
};
static_assert(sizeof(PersonItems) == 48, "PersonItems is a file layout");

extern Person persons[kPersonSlots];
extern PersonSkills personSkills[kPersonSlots];
extern PersonItems personItems[kPersonSlots];
// [person][skill]: a skill is learned when this reaches SkillDef.difficulty x 20 + 200.
extern int32_t skillProgress[kPersonSlots][kSkillProgressColumns];
extern NameText familyNames[kPersonSlots];
extern NameText givenNames[kPersonSlots];
// Family name followed by given name; never read from a file.
extern NameText fullNames[kPersonSlots];
// 0..200, neutral 50; symmetric. Loyalty is the affinity towards
// dispatchingMaster when set, else towards superior.
extern int32_t affinity[kPersonSlots][kPersonSlots];
// 1 the two have met, 0 not; a 1 is kept on both sides.
extern int32_t acquaintance[kPersonSlots][kPersonSlots];
// [a][b]: the KinshipCode of what b is to a; rebuilt, never saved.
extern int32_t kinship[kPersonSlots][kPersonSlots];

inline bool IsValidPersonId(int id) { return id >= 0 && id < kPersonSlots; }

// Whether the person holds a duty of his castle.
inline bool HoldsDuty(const Person& p) { return p.duty != dutyNone; }

// A learned-skill word by its number 0..19: the skills 0..5, the tactics
// 6..10, the secret arts 11..15 and the further words 16..19.
inline int32_t& SkillWord(PersonSkills& s, int word) {
    if (word < 6) return s.skill[word];
    if (word < 11) return s.tactic[word - 6];
    if (word < 16) return s.secretArt[word - 11];
    return s.reserved16[word - 16];
}
inline int SkillWord(const PersonSkills& s, int word) {
    if (word < 6) return s.skill[word];
    if (word < 11) return s.tactic[word - 6];
    if (word < 16) return s.secretArt[word - 11];
    return s.reserved16[word - 16];
}

// person.cpp
// The base (trained) value of an ability, in AbilityKind order.
int32_t& BaseAbility(Person& p, int ability);
