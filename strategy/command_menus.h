// The castle, war and personal command menus opened on a castle of the
// strategy map: the dispatch point of nearly every command. The builders
// decide which commands the acting person may give at uiState.selectedCastle
// and draw nothing; the menu screens draw the entries and run the chosen
// command's screen.
#pragma once

#include <cstdint>

#include "world/world_types.h"

// A menu is rebuilt from scratch whenever it opens and after every command.
const int kCommandEntries = 60;
// Entries 54..59 carry the column flags; commands fill the entries below.
const int kColumnFlagEntry = 54;
const int kCommandColumns = 6;
// Labels are indexed by command code.
const int kCommandLabels = 60;

struct CommandEntry {
    int32_t code;          // the menu's command code, 0 = empty entry
    int32_t disabled;      // 1 = shown grey, cannot be chosen
    int32_t cost;          // action points, the surcharge for standing elsewhere included
    int32_t column;        // 0..5
    int32_t reserved4;
    int32_t columnShown;   // entries 54..59 only: 1 = column (entry - 54) is drawn
    int32_t reserved6[6];
};
static_assert(sizeof(CommandEntry) == 48, "a command entry is 12 ints");

// Every menu ends with the persons of the castle, in the last column.
const int kPersonsCommand = 51;
const int kPersonsColumn = 5;

// CastleCommand: the strategy phase's commands.
enum CastleCommand : int32_t {
    castleCmdMagistrates = 1,      // "奉行"
    castleCmdTrade = 2,            // "売買"
    castleCmdLevy = 3,             // "徴収"
    castleCmdGoldIn = 4,           // "入金"
    castleCmdGoldOut = 5,          // "出金"
    castleCmdRiceIn = 6,           // "入糧"
    castleCmdHorsesIn = 7,         // "入馬"
    castleCmdGunsIn = 8,           // "入砲"
    castleCmdGift = 11,            // "音物"; 11..17 are the diplomacy kinds 0..6
    castleCmdAlliance = 12,        // "同盟"
    castleCmdSubmission = 13,      // "従属"
    castleCmdSurrenderDemand = 14, // "勧告"
    castleCmdMarriage = 15,        // "婚姻"
    castleCmdAid = 16,             // "援助"
    castleCmdBreakAlliance = 17,   // "破棄"
    castleCmdLocalPowers = 18,     // "諸勢力"
    castleCmdReturnToFarming = 21, // "帰農"
    castleCmdAssignTroops = 22,    // "配属"
    castleCmdRecruitSoldiers = 23, // "募兵"
    castleCmdTraining = 24,        // "訓練"
    castleCmdSoldiersIn = 25,      // "入兵"
    castleCmdPatrol = 26,          // "巡察"
    castleCmdRumour = 31,          // "流言"; 31..38 are the covert operation kinds 0..7
    castleCmdIncite = 32,          // "扇動"
    castleCmdArson = 33,           // "放火"
    castleCmdSabotage = 34,        // "破壊"
    castleCmdRobbery = 35,         // "強奪"
    castleCmdAssassination = 36,   // "暗殺"
    castleCmdDefection = 37,       // "離反"
    castleCmdScouting = 38,        // "偵察"
    castleCmdRecruitPerson = 41,   // "登用"
    castleCmdPolicy = 42,          // "委任"
    castleCmdIndependence = 43,    // "独立"
    castleCmdTradeShip = 44,       // "貿易": dispatched, but no status is offered it
    castleCmdPersons = kPersonsCommand,  // "人物"
};

// The tactics phase's commands.
enum WarCommand : int32_t {
    warCmdBattle = 1,        // "合戦"
    warCmdOrder = 2,         // "戦命令"
    warCmdProposal = 3,      // "戦献策"
    warCmdCastleTaking = 4,  // "城取り"
    warCmdPersons = kPersonsCommand,
};

// PersonalCommand: the personal phase's commands.
enum PersonalCommand : int32_t {
    personalCmdVisit = 1,            // "訪問"
    personalCmdTeaParty = 2,         // "茶会"
    personalCmdMove = 6,             // "移動"
    personalCmdSetHome = 7,          // "本所在"
    personalCmdTavern = 11,          // "酒場"
    personalCmdDojo = 13,            // "道場"
    personalCmdTrade = 14,           // "売買"
    personalCmdRecruitSoldiers = 15, // "募兵"
    personalCmdPersons = kPersonsCommand,
};

// A tea party needs a tea utensil and this much gold in the purse.
const int kTeaPartyGold = 250;
// What a costed command costs more when the acting person stands elsewhere.
const int kAbsentSurcharge = 10;

// command_menus.cpp
// Blocking menus for uiState.selectedCastle; they return on a right click,
// when a command changed the main state, or on quit.
void RunCastleMenu();
void RunWarMenu();
void RunPersonalMenu();
// Clear all 60 entries, fill the labels and the entries of the acting person
// at the selected castle, and grey what he cannot afford or may not see.
void BuildCastleMenu(CommandEntry* entries, NameText* labels);
void BuildWarMenu(CommandEntry* entries, NameText* labels);
void BuildPersonalMenu(CommandEntry* entries, NameText* labels);
// The castle entries of one status from entry next on, with their column
// flags; each returns the next free entry.
int AddDaimyoCastleCommands(CommandEntry* entries, int next);
int AddCorpsCommanderCastleCommands(CommandEntry* entries, int next);
int AddCastleLordCastleCommands(CommandEntry* entries, int next);
int AddRetainerCastleCommands(CommandEntry* entries, int next);
// The ring on the selected castle and the flagged columns; returns the code
// of the choosable entry under the pointer, 0 when none.
int DrawCommandMenu(const CommandEntry* entries, const NameText* labels);
