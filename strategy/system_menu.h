// The system menu of the player's strategy turn and the end of his turn.
#pragma once

#include <cstdint>

// Codes of the system menu: the left list 1..10, the right window's buttons
// 21..30.
enum SystemMenuCode : int32_t {
    sysRewards = 1,          // "論功行賞"
    sysPunishments = 2,      // "処分"
    sysTransport = 3,        // "物資輸送", castle lords and above
    sysCorps = 4,            // "軍団", everyone in service
    sysStaffOfficer = 5,     // "参謀"
    sysYoriki = 6,           // "与力"
    sysFamilyStatus = 7,     // "人事"
    sysAttendants = 8,       // "供人"
    sysStandingOrders = 9,   // "指示"
    sysEndTurn = 10,         // "行動終了"
    sysOwnSheet = 21,        // "主人公情報"
    sysAllPersons = 22,      // "人物情報"
    sysCastles = 23,         // "城情報"
    sysDaimyos = 24,         // "大名情報"
    sysSave = 25,            // "記録"
    sysLoad = 26,            // "読み込み"
    sysEnvironment = 27,     // "環境設定"
    sysBackToTitle = 28,     // "初期画面へ"
    sysSubordinates = 29,    // "配下情報"
    sysLocalPowers = 30,     // "諸勢力情報"
};

// One entry of the left list.
struct SystemMenuEntry {
    int32_t code;         // SystemMenuCode; 0 ends the list
    int32_t state;        // DrawMenuItem state; every entry is active (0)
    int32_t reserved[10];
};

const int kSystemMenuSlots = 60;
// Placeholder person who stands in for the player while the computer works
// his delegated castles, so that its routines take them for its own.
const int kPlaceholderPlayer = 1999;

// The system menu's screens that are not the strategy turn's own: the save,
// load and environment-settings screens, installed at start-up. A button
// whose screen is not installed does nothing.
struct SystemMenuScreens {
    void (*showSave)();         // returns on a right click or a quit
    int (*showLoad)();          // 1 when a game was loaded, 0 when the player backed out
    void (*showEnvironment)();  // returns on a right click or a quit
};

// system_menu.cpp
void SetSystemMenuScreens(const SystemMenuScreens& screens);
// Blocking; returns on a right click, after the end of the turn, after
// "初期画面へ" was confirmed, or on quit.
void RunSystemMenu();
// Fills the left list (kSystemMenuSlots entries) for the acting person's
// status and labels[code] (kSystemMenuSlots labels) for every code it
// offers. Returns the number of entries.
int BuildSystemMenu(SystemMenuEntry* entries, const char** labels);
// The computer's castle routines over the acting person's delegated castles.
// Stops at once when the quit flag is set or the main state leaves the
// strategy turn (a battle or the player's death); GameHeader.playerPerson
// and UiState.selectedCastle are given back on every way out.
void RunDelegatedCastlesAtTurnEnd();
// 1 when ending the actor's turn in the current phase lets the computer work
// his delegated castles: a daimyo's in every phase, a corps commander's in
// the strategy phase only.
int WorksDelegatedCastlesAtTurnEnd(int actor);
// 1 when the castle is one the actor leaves to the computer: his house's,
// without a lord, with a policy other than manual, and directly under him
// (a daimyo's castle outside every corps, or a corps commander's own).
int IsDelegatedCastle(int actor, int castle);
// Calls work once for every castle 1..349 delegated by the actor, with the
// castle in UiState.selectedCastle and GameHeader.playerPerson masked as
// kPlaceholderPlayer; the work of RunDelegatedCastlesAtTurnEnd.
void ForEachDelegatedCastle(int actor, void (*work)());
