/*
 * Runs the system menu of the player's strategy turn. Each frame draws the map with two windows: a
 * left list of commands filtered by the acting person's status, and fixed information, save, load,
 * settings and title buttons on the right. A left click runs the code under the pointer. Unless
 * that code closes the menu, the list is rebuilt and the pointer re-centred. Ending the turn can
 * first let the computer work the castles the actor delegates; that work runs with the player id
 * masked and the selected castle swapped, and both are put back when the loop ends.
 */
#include "strategy/system_menu.h"

#include "ai/castle_management.h"
#include "domestic/corps.h"
#include "domestic/punishments.h"
#include "domestic/rewards.h"
#include "domestic/transport.h"
#include "domestic/yoriki.h"
#include "kit/kit.h"
#include "personal/family_status.h"
#include "personal/standing_orders.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/info_screens.h"
#include "strategy/strategy_map.h"
#include "strategy/task_persons_screen.h"
#include "talk/screen_wipes.h"
#include "widgets/person_sheet.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

const int kListX = 210, kListY = 140, kRowStep = 20;
const int kButtonX = 330, kButtonY = 140;
const int kTitleButtonY = 320;
const int kWindowW = 120, kWindowH = 220, kWindowY = 130;
const int kLeftWindowX = 200, kRightWindowX = 320;
const int kInk = 50;
const int kEndTurnWaitFrames = 10;
const int kFailedDeliverySound = 105;
const int kFailedDeliveryFame = 200;
const int kFailedDeliveryNotoriety = 20;

// Zero-initialised, so until SetSystemMenuScreens installs them the save, load and environment
// buttons do nothing.
SystemMenuScreens screens = {};

// A left-list command: a person is offered it when his status value is at least minStatus.
struct LeftEntry {
    int32_t code;
    const char* label;
    int32_t minStatus;  // lowest status offered the command
};

// Table order is list order, but BuildSystemMenu packs offered entries without gaps, so a skipped
// entry moves the rest up a row. A masterless person gets 8 of the 10 entries: everything except
// transport and corps.
const LeftEntry kLeftEntries[] = {
    {sysRewards, "論功行賞", statusMasterless},
    {sysPunishments, "処分", statusMasterless},
    {sysTransport, "物資輸送", statusCastleLord},
    {sysCorps, "軍団", statusRetainer},
    {sysStaffOfficer, "参謀", statusMasterless},
    {sysYoriki, "与力", statusMasterless},
    {sysFamilyStatus, "人事", statusMasterless},
    {sysAttendants, "供人", statusMasterless},
    {sysStandingOrders, "指示", statusMasterless},
    {sysEndTurn, "行動終了", statusMasterless},
};

struct RightButton {
    int32_t code;
    const char* label;
};

// Drawn top to bottom from (330, 140); "初期画面へ" stands apart below them.
const RightButton kRightButtons[] = {
    {sysOwnSheet, "主人公情報"},  {sysSubordinates, "配下情報"}, {sysAllPersons, "人物情報"},
    {sysCastles, "城情報"},       {sysDaimyos, "大名情報"},      {sysLocalPowers, "諸勢力情報"},
    {sysSave, "記録"},            {sysLoad, "読み込み"},         {sysEnvironment, "環境設定"},
};

// An invalid id counts as masterless, so it gets the smallest menu and never works delegated
// castles.
int ActorStatus(int actor) {
    return IsValidPersonId(actor) ? persons[actor].status : statusMasterless;
}

// Also writes the position into uiState, so its pointer coordinates match the moved cursor.
void WarpPointerToMiddle() {
    if (settings.noMouseWarp != 0) return;
    SetMousePosition(320, 240);
    uiState.pointerX = 320;
    uiState.pointerY = 240;
}

// Whatever the computer started while it worked the castles ends the run:
// the game quitting, a battle or the player's death.
bool DelegatedWorkInterrupted() {
    return uiState.quitFlag != 0 || uiState.mainState != GameState::strategyTurn;
}

// Runs the four computer castle routines in order on uiState.selectedCastle and checks for an
// interruption before each one.
void WorkCastleAsComputer() {
    void (*const routines[])() = {PatrolCastleAi, RunCastleMagistratesAi, RecruitSoldiersAi,
                                  TrainSoldiersAi};
    // Captured once, so the held-back gold is returned to the castle the routines were given.
    const int castle = uiState.selectedCastle;
    bool budgetsSetAside = false;
    for (void (*routine)() : routines) {
        if (DelegatedWorkInterrupted()) break;
        routine();
        // Set only after the magistrate routine has run, so a run stopped before it returns no
        // gold.
        if (routine == RunCastleMagistratesAi) budgetsSetAside = true;
    }
    // The magistrate budgets were held back from the treasury only while the
    // castle was worked; they go back into it, as for a computer lord's castle.
    if (budgetsSetAside && IsCastleOnMap(castle)) castles[castle].gold += castles[castle].reservedGold;
}

// A delivery still in hand when the personal turn ends has failed the client.
void FailPendingDelivery(int actor) {
    // Acts only in the personal phase while a delivery castle is set. The delivery is cleared even
    // for an invalid actor; only the penalty is skipped.
    if (gameHeader.phase != phasePersonal || gameHeader.deliveryCastle <= 0) return;
    PlaySoundEffect(kFailedDeliverySound, settings.soundEffectsOff);
    ShowMessage("請け負っていた依頼が達成できませんでした。");
    gameHeader.deliveryCastle = 0;
    gameHeader.deliverySlot = 0;
    if (!IsValidPersonId(actor)) return;
    // Fame drops by 200 and notoriety rises by 20, then ClampPersonValues brings both back into
    // range.
    persons[actor].fame -= kFailedDeliveryFame;
    persons[actor].notoriety += kFailedDeliveryNotoriety;
    ClampPersonValues(actor);
}

// "行動終了". 1 when the menu is to close.
int EndPlayerTurn() {
    // Anything but yes keeps the menu open (returns 0).
    if (AskYesNo("ターンを終了しますか？") != 1) return 0;
    WaitFrames(kEndTurnWaitFrames);
    // A quit during the short wait closes the menu without marking the actor or changing the
    // state.
    if (uiState.quitFlag != 0) return 1;
    const int actor = uiState.actingPerson;
    if (WorksDelegatedCastlesAtTurnEnd(actor) == 1) {
        RunDelegatedCastlesAtTurnEnd();
        // A battle started by the castle work is fought first; the player's
        // turn then goes on and ends with "行動終了" again. The player's death
        // and quitting end it here.
        if (DelegatedWorkInterrupted()) return 1;
    }
    // The actor is marked as having acted and sent back to his home castle when that id is valid.
    if (IsValidPersonId(actor)) {
        persons[actor].actedThisTurn = 1;
        if (IsValidCastleId(persons[actor].homeCastle)) {
            persons[actor].location = persons[actor].homeCastle;
        }
    }
    uiState.mainState = GameState::nextTurn;
    FailPendingDelivery(actor);
    return 1;
}

// Runs the chosen code; 1 when the menu is to close.
int RunSystemMenuCode(int code) {
    const int actor = uiState.actingPerson;
    switch (code) {
        case sysRewards: RunRewardScreen(); break;
        case sysPunishments: RunPunishmentScreen(); break;
        case sysTransport: RunTransportScreen(); break;
        case sysCorps: RunCorpsMenu(); break;
        case sysStaffOfficer: ChooseStaffOfficer(); break;
        case sysYoriki: RunYorikiMenu(); break;
        case sysFamilyStatus: RunFamilyStatusMenu(); break;
        case sysAttendants: ChooseAttendants(); break;
        case sysStandingOrders: RunStandingOrdersScreen(); break;
        case sysEndTurn: return EndPlayerTurn();
        case sysOwnSheet: ShowPersonSheet(actor); break;
        case sysSubordinates: ShowPersonInformation(1); break;
        case sysAllPersons: ShowPersonInformation(0); break;
        case sysCastles: ShowCastleInformation(); break;
        case sysDaimyos: ShowDaimyoInformation(); break;
        case sysLocalPowers:
            // An invalid actor asks for house 0.
            ShowLocalPowerInformation(IsValidPersonId(actor) ? persons[actor].house : 0, 0);
            break;
        case sysSave:
            if (screens.showSave != nullptr) screens.showSave();
            break;
        case sysLoad:
            // Only a successful load (1) wipes the map in again; backing out leaves the screen for
            // the menu's next frame.
            if (screens.showLoad != nullptr && screens.showLoad() == 1) WipeInStrategyMap();
            break;
        case sysEnvironment:
            if (screens.showEnvironment != nullptr) screens.showEnvironment();
            break;
        case sysBackToTitle:
            if (AskYesNo("初期画面へ戻りますか？") == 1) {
                uiState.mainState = GameState::titleFadeOut;
                return 1;
            }
            break;
        default: break;
    }
    return 0;
}

// One frame of the two windows; the code under the pointer, else 0.
int DrawSystemMenu(const SystemMenuEntry* entries, const char* const* labels) {
    // The map is drawn first, as the background of both windows. If several items report a hit,
    // the one drawn last wins.
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(kInk, kInk, kInk);
    DrawStrategyMap();
    int chosen = 0;
    DrawWindowFrame(kLeftWindowX, kWindowY, kWindowW, kWindowH, 255);
    // A zero code ends the list. A code at or past kSystemMenuSlots would index past labels, so it
    // is skipped.
    for (int k = 0; k < kSystemMenuSlots && entries[k].code > 0; ++k) {
        const int code = entries[k].code;
        if (code >= kSystemMenuSlots) continue;
        // Rows are placed by list position, not by code: the k-th offered command is at y = 140 +
        // 20k, so the eighth is at 280.
        if (DrawMenuItem(kListX, kListY + kRowStep * k, labels[code], entries[k].state) == 1) {
            chosen = code;
        }
    }
    DrawWindowFrame(kRightWindowX, kWindowY, kWindowW, kWindowH, 255);
    // The nine buttons run from y 140 to 300, so the title button at 320 sits one row below the
    // last.
    int y = kButtonY;
    for (const RightButton& button : kRightButtons) {
        if (DrawTextButton(kButtonX, y, button.label, kInk, kInk, kInk, font14) == 1) {
            chosen = button.code;
        }
        y += kRowStep;
    }
    if (DrawTextButton(kButtonX, kTitleButtonY, "初期画面へ", kInk, kInk, kInk, font14) == 1) {
        chosen = sysBackToTitle;
    }
    DrawMouseCursor();
    PresentScreen();
    return chosen;
}

}  // namespace

// Copies the table; a null member leaves its button inert.
void SetSystemMenuScreens(const SystemMenuScreens& installed) { screens = installed; }

// All 60 entries and labels are cleared first. That gives DrawSystemMenu its zero terminator, and
// codes not offered keep null labels.
int BuildSystemMenu(SystemMenuEntry* entries, const char** labels) {
    for (int k = 0; k < kSystemMenuSlots; ++k) {
        entries[k] = SystemMenuEntry{};
        labels[k] = nullptr;
    }
    const int status = ActorStatus(uiState.actingPerson);
    int count = 0;
    for (const LeftEntry& entry : kLeftEntries) {
        if (status < entry.minStatus) continue;
        entries[count].code = entry.code;
        entries[count].state = 0;
        // labels is indexed by code and entries by position, which is why both hold
        // kSystemMenuSlots items.
        labels[entry.code] = entry.label;
        ++count;
    }
    return count;
}

int WorksDelegatedCastlesAtTurnEnd(int actor) {
    const int status = ActorStatus(actor);
    if (status == statusDaimyo) return 1;
    // A corps commander only works his castles in the strategy phase. In any other phase this
    // gives 0 and his castles are left alone.
    return status == statusCorpsCommander && gameHeader.phase == phaseStrategy ? 1 : 0;
}

int IsDelegatedCastle(int actor, int castle) {
    if (!IsValidPersonId(actor) || !IsCastleOnMap(castle)) return 0;
    const Person& person = persons[actor];
    const Castle& c = castles[castle];
    // A houseless actor (house <= 0) never matches, so a castle with house 0 is never taken as
    // his.
    if (person.house <= 0 || c.house != person.house) return 0;
    // A castle with its own lord, or with policy <= 0, is never delegated.
    if (c.lord != 0 || c.policy <= 0) return 0;
    if (person.status == statusDaimyo) return c.corpsCommander == 0 ? 1 : 0;
    if (person.status == statusCorpsCommander) return c.corpsCommander == actor ? 1 : 0;
    return 0;
}

void ForEachDelegatedCastle(int actor, void (*work)()) {
    const int player = gameHeader.playerPerson;
    const int selected = uiState.selectedCastle;
    gameHeader.playerPerson = kPlaceholderPlayer;
    for (int castle = 1; castle <= kLastCastle; ++castle) {
        // Checked before each castle. Once a battle, a death or a quit happens, the remaining
        // castles are not worked this turn.
        if (DelegatedWorkInterrupted()) break;
        if (IsDelegatedCastle(actor, castle) == 0) continue;
        uiState.selectedCastle = castle;
        work();
    }
    // The placeholder must never reach a save, and the map's castle must stay
    // one the player can see.
    gameHeader.playerPerson = player;
    uiState.selectedCastle = selected;
}

void RunDelegatedCastlesAtTurnEnd() {
    ForEachDelegatedCastle(uiState.actingPerson, WorkCastleAsComputer);
}

void RunSystemMenu() {
    SystemMenuEntry entries[kSystemMenuSlots];
    const char* labels[kSystemMenuSlots];
    BuildSystemMenu(entries, labels);
    WarpPointerToMiddle();
    while (true) {
        // A nonzero result from WaitForFrame leaves the menu at once.
        if (WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        const int chosen = DrawSystemMenu(entries, labels);
        // The right click is tested before the left, so pressing both in one frame only closes the
        // menu.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        // A left click acts only when a code is under the pointer (chosen > 0).
        if (IsMouseButtonPressed(0, kPressEdge) && chosen > 0) {
            if (RunSystemMenuCode(chosen) == 1) return;
            // Rebuilt because the command just run may have changed the actor's status, and with
            // it the commands on offer.
            BuildSystemMenu(entries, labels);
            WarpPointerToMiddle();
        }
        if (uiState.quitFlag != 0) return;
    }
}
