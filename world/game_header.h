// The two records that are not world tables: the game header (date, phase,
// the player's person, turn bookkeeping and every new-game rule), stored in
// scenario files and saves, and the settings block of data\kan.dat. Both are
// file formats: every field keeps its index.
#pragma once

#include <cstdint>

enum TurnPhase : int32_t { phaseStrategy = 0, phaseTactics = 1, phasePersonal = 2 };
enum Difficulty : int32_t { difficultyBeginner = 0, difficultyIntermediate = 1, difficultyAdvanced = 2 };
// Codes of the rate rules: "通常", "0%", "低い", "高い", "100%".
enum RateRule : int32_t { rateNormal = 0, rateNone = 1, rateLow = 2, rateHigh = 3, rateAlways = 4 };

struct GameHeader {
    int32_t phase;                     // TurnPhase
    int32_t year;                      // at most 9999
    int32_t month;                     // 1..12, odd in play
    int32_t playerPerson;              // person the player controls
    int32_t reserved4;
    int32_t staffOfficer;              // the player's staff officer, person id or 0
    int32_t recruitRange;              // "登用範囲" 0 通常, 1 全城
    int32_t plotRange;                 // "計略範囲" 0 通常, 1 全城
    int32_t plotsForbidden;            // "計略" 0 通常, 1 禁止
    int32_t daimyoDiplomacyForbidden;  // "大名外交" 0 通常, 1 禁止
    int32_t reinforcementRange;        // "援軍範囲" 0 通常, 1 全城
    int32_t noReinforcements;          // "援軍" 0 有り, 1 無し
    int32_t reinforcementArrival;      // "援軍到着" 0 通常, 1 即日
    int32_t reinforcementCount;        // "援軍数" 1..10
    int32_t difficulty;                // "難度" Difficulty
    int32_t battleDeathRate;           // "戦死率" RateRule
    int32_t revealAllCastles;          // 1: every month end reveals every castle
    int32_t rankLevelDone[4];          // status levels 4, 3, 2, 1 have no one left to act
    int32_t noOldAgeDeath;             // "寿命死" 0 有り, 1 無し
    int32_t lordOrderCooldown;         // months before the lord orders or asks again
    int32_t phaseStep;                 // step within the phase, 0 = just begun
    int32_t personsInPlay;
    int32_t actorsDone;                // persons who have acted in this phase
    int32_t thinkingPanelCountdown;
    int32_t moveRange;                 // "移動範囲" 0 通常, 1 全城
    int32_t captureRate;               // "捕縛率" RateRule
    int32_t captiveRecruitRate;        // "捕登用率" RateRule
    int32_t births;                    // "出生" 0 通常, 1 男子, 2 女子, 3 無し
    int32_t noSexDistinction;          // "女区別" 0 通常, 1 無し
    int32_t turnsElapsed;              // at most 99999
    int32_t attendant1;                // person id or 0
    int32_t attendant2;                // person id or 0
    int32_t noHistoricalEvents;        // "歴史事件" 0 有り, 1 無し
    int32_t noFictionalPersons;        // "架空人物" 0 配置, 1 無し
    int32_t youngParentBirths;         // 1: the child event does not need a player of 30
    int32_t comAttackRate;             // "COM戦闘率" 0 通常, 1 低い, 2 高い
    int32_t warCapableCastles;         // "戦可能城" 0 通常, 1 直接
    int32_t hiredHelper;               // HelperKind of the hired companion, 0 none
    int32_t hiredHelperMonths;
    int32_t powerDiplomacyRange;       // "諸外範囲" 0 通常, 1 全城
    int32_t powerDiplomacyForbidden;   // "諸勢外交" 0 通常, 1 禁止
    int32_t deliveryCastle;            // castle of the accepted delivery request, or 0
    int32_t deliverySlot;              // its request slot 0..2
    int32_t resortieRule;              // "再出撃数" code 0 "2", 1 "4", 2 "1", 3 "0"
    int32_t namelessAbility;           // "何某能力" 0 通常, 1..3 +1..+3
    int32_t reserved48[4];
};
static_assert(sizeof(GameHeader) == 208, "GameHeader is a file layout");

const int kSettingsIntCount = 22;
// Ints of the settings block that a saved game carries.
const int kSavedSettingsIntCount = 12;

struct SettingsBlock {
    int32_t windowed;             // 1 window, anything else full screen
    int32_t colorDepth;           // 0 16-bit, anything else 32-bit
    int32_t musicOff;             // "音楽" 0 演奏, 1 無音
    int32_t soundEffectsOff;      // "効果音" 0 鳴らす, 1 無音
    int32_t noSceneZoom;          // 1: the engagement scene skips its zoomed redraw
    int32_t skipInterludes;       // "幕間処理" 0 する, 1 しない
    int32_t comBattleView;        // "COM戦闘表示" 0 詳細, 1 簡易, 2 非表示
    int32_t noInterceptQuestion;  // 0: a defender is asked whether to intercept
    int32_t musicTrack;           // track last loaded on music channel 0
    int32_t musicFrequency;       // Hz last set on music channel 0
    int32_t skipMapAnimations;    // 0: map tactics and skills animate on the battle map
    int32_t noMouseWarp;          // "マウス移動" 0 可, 1 不可
    int32_t reserved12[10];
};
static_assert(sizeof(SettingsBlock) == 88, "SettingsBlock is the whole of data\\kan.dat");

extern GameHeader gameHeader;
extern SettingsBlock settings;

// game_header.cpp
// Reads data\kan.dat into settings: as many ints as the file holds, up to 22;
// a missing file leaves settings as they are. The switches read are then
// brought into range (ClampSettings).
void ReadSettingsFile();
// Every switch to its values (a switch above 1 is on), the music track and
// frequency to what the music files and the mixer take; windowed and
// colorDepth mean something for any value and stay.
void ClampSettings();
// The six switches every run starts with, whatever the file held.
void ForceStartUpSettings();
