/*
 * Builds and runs the castle, war and personal command menus of a strategy turn. Each builder
 * clears a fixed array of CommandEntry rows and a label table, copies labels from its CommandDef
 * table, appends the commands that the acting person's status and tie to the selected castle
 * allow, switches on the columns to show, ends with the persons command and greys what cannot be
 * afforded. RunCommandMenu redraws the map, menu and castle panels each frame, runs a clicked
 * command through a switch and rebuilds the menu so that costs and permissions follow what the
 * command changed. It returns on button 1, on quit, on a failed frame wait, or once mainState is
 * no longer strategyTurn.
 */
#include "strategy/command_menus.h"

#include <cstring>

#include "battle/sortie.h"
#include "battle/war_orders.h"
#include "diplomacy/covert.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/power_requests.h"
#include "diplomacy/trade_ships.h"
#include "domestic/castle_policy.h"
#include "domestic/deposits.h"
#include "domestic/levy.h"
#include "domestic/magistrates.h"
#include "domestic/patrol.h"
#include "domestic/recruit_person.h"
#include "domestic/recruit_soldiers.h"
#include "domestic/trade.h"
#include "domestic/training.h"
#include "domestic/troop_assignment.h"
#include "events/castle_taking.h"
#include "kit/kit.h"
#include "personal/dojo.h"
#include "personal/family_status.h"
#include "personal/home_and_tea.h"
#include "personal/tavern.h"
#include "personal/visits.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "strategy/move_command.h"
#include "strategy/player_turn.h"
#include "strategy/strategy_map.h"
#include "widgets/castle_windows.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

// A lord who is not the head's direct man still counts as trusted with this
// much affinity towards the head.
const int kTrustedAffinity = 125;

// Where the menu and the panels stand over the map.
const int kMenuLeft = 5, kMenuTop = 305;
// Each shown column is a frame this wide, and frames stand side by side from kMenuLeft counting
// only shown columns, so the third shown column starts at 5 + 2 × 65 = 135 whatever its column
// number.
const int kColumnWidth = 65, kColumnHeight = 170;
// Labels sit 10 pixels in from the frame's corner, and each row is 19 pixels below the previous
// entry of the same column.
const int kLabelInset = 10, kRowStep = 19;
const int kCastlePanelX = 405, kCastlePanelY = 5;
const int kIncomePanelX = 500, kIncomePanelY = 305;
// Where the pointer is put when a menu opens.
const int kMenuPointerX = 100, kMenuPointerY = 315;
// The pulse ring on the selected castle.
const int kRingAlpha = 200;
// At half zoom the castle's map coordinates are halved, so the ring there uses its own offset and
// a smaller scale.
const int kFullRingOffset = 6, kHalfRingOffset = 11;
const double kFullRingScale = 1.5, kHalfRingScale = 0.8;

// code is both the command number and its index in the label table; cost is in action points
// before any absence surcharge; column picks the menu column.
struct CommandDef {
    int32_t code;
    int32_t cost;
    int32_t column;
    const char* label;
};

// Range calls such as AddCastleCommands(castleCmdLevy, castleCmdGunsIn) walk the numeric codes
// between two enum values and look each one up here, so the enum order decides which commands a
// range takes, and a code missing from this table is skipped.
const CommandDef kCastleCommands[] = {
    {castleCmdMagistrates, 0, 0, "奉行"},
    {castleCmdTrade, 10, 0, "売買"},
    {castleCmdLevy, 50, 0, "徴収"},
    {castleCmdGoldIn, 0, 0, "入金"},
    {castleCmdGoldOut, 0, 0, "出金"},
    {castleCmdRiceIn, 0, 0, "入糧"},
    {castleCmdHorsesIn, 0, 0, "入馬"},
    {castleCmdGunsIn, 0, 0, "入砲"},
    {castleCmdGift, 10, 1, "音物"},
    {castleCmdAlliance, 10, 1, "同盟"},
    {castleCmdSubmission, 10, 1, "従属"},
    {castleCmdSurrenderDemand, 10, 1, "勧告"},
    {castleCmdMarriage, 10, 1, "婚姻"},
    {castleCmdAid, 10, 1, "援助"},
    {castleCmdBreakAlliance, 10, 1, "破棄"},
    {castleCmdLocalPowers, 10, 1, "諸勢力"},
    {castleCmdReturnToFarming, 30, 2, "帰農"},
    {castleCmdAssignTroops, 0, 2, "配属"},
    {castleCmdRecruitSoldiers, 10, 2, "募兵"},
    {castleCmdTraining, 10, 2, "訓練"},
    {castleCmdSoldiersIn, 0, 2, "入兵"},
    {castleCmdPatrol, 10, 2, "巡察"},
    {castleCmdRumour, 10, 3, "流言"},
    {castleCmdIncite, 10, 3, "扇動"},
    {castleCmdArson, 10, 3, "放火"},
    {castleCmdSabotage, 10, 3, "破壊"},
    {castleCmdRobbery, 10, 3, "強奪"},
    {castleCmdAssassination, 10, 3, "暗殺"},
    {castleCmdDefection, 10, 3, "離反"},
    {castleCmdScouting, 10, 3, "偵察"},
    {castleCmdRecruitPerson, 10, 4, "登用"},
    {castleCmdPolicy, 0, 4, "委任"},
    {castleCmdIndependence, 0, 4, "独立"},
    {castleCmdTradeShip, 10, 4, "貿易"},
    {castleCmdPersons, 0, kPersonsColumn, "人物"},
};

// BuildWarMenu offers at most one of the first four, chosen by the actor's status.
const CommandDef kWarCommands[] = {
    {warCmdBattle, 10, 0, "合戦"},
    {warCmdOrder, 10, 0, "戦命令"},
    {warCmdProposal, 10, 0, "戦献策"},
    {warCmdCastleTaking, 50, 0, "城取り"},
    {warCmdPersons, 0, kPersonsColumn, "人物"},
};

const CommandDef kPersonalCommands[] = {
    {personalCmdVisit, 0, 0, "訪問"},
    {personalCmdTeaParty, 50, 0, "茶会"},
    {personalCmdMove, 5, 0, "移動"},
    {personalCmdSetHome, 0, 0, "本所在"},
    {personalCmdTavern, 0, 1, "酒場"},
    {personalCmdDojo, 0, 1, "道場"},
    {personalCmdTrade, 0, 1, "売買"},
    {personalCmdRecruitSoldiers, 50, 1, "募兵"},
    {personalCmdPersons, 0, kPersonsColumn, "人物"},
};

// Linear search returning the first row with the code, or nullptr when none has it.
template <size_t N> const CommandDef* FindCommand(const CommandDef (&table)[N], int code) {
    for (const CommandDef& def : table) {
        if (def.code == code) return &def;
    }
    return nullptr;
}

// Zeroing leaves every code 0, which the drawer and the disabler treat as an empty row, and every
// column flag off.
void ClearMenu(CommandEntry* entries, NameText* labels) {
    std::memset(entries, 0, sizeof(CommandEntry) * kCommandEntries);
    std::memset(labels, 0, sizeof(NameText) * kCommandLabels);
}

// Labels are indexed by command code; a code outside 1 to kCommandLabels − 1 gets no label.
template <size_t N> void FillLabels(NameText* labels, const CommandDef (&table)[N]) {
    for (const CommandDef& def : table) {
        if (def.code > 0 && def.code < kCommandLabels) CopyText(labels[def.code], def.label);
    }
}

// Appends the command of the table; the flag entries are never overwritten.
template <size_t N>
int AddCommand(CommandEntry* entries, int next, const CommandDef (&table)[N], int code) {
    const CommandDef* def = FindCommand(table, code);
    // Rows from kColumnFlagEntry on hold the column flags, so appending stops there; an unknown
    // code or a full list returns next unchanged and the command is dropped.
    if (def == nullptr || next < 0 || next >= kColumnFlagEntry) return next;
    CommandEntry& e = entries[next];
    e.code = def->code;
    e.disabled = 0;
    e.cost = def->cost;
    e.column = def->column;
    return next + 1;
}

int AddCastleCommand(CommandEntry* entries, int next, int code, bool offered) {
    return offered ? AddCommand(entries, next, kCastleCommands, code) : next;
}

// Inclusive range: first and last are both tried.
int AddCastleCommands(CommandEntry* entries, int next, int first, int last, bool offered) {
    for (int code = first; code <= last; ++code) next = AddCastleCommand(entries, next, code, offered);
    return next;
}

// The flag of column c lives in entries[kColumnFlagEntry + c]; out-of-range columns are ignored
// and a flag is never cleared here.
void ShowColumn(CommandEntry* entries, int column, bool shown) {
    if (shown && column >= 0 && column < kCommandColumns) {
        entries[kColumnFlagEntry + column].columnShown = 1;
    }
}

// The acting person and the selected castle; ReadSubject is false when
// either id names no slot, and nothing is read then.
struct MenuSubject {
    int actor;
    int castle;
    const Person* person;
    const Castle* place;
};

// On false, person and place are left unset, so callers must not read them.
bool ReadSubject(MenuSubject* s) {
    s->actor = uiState.actingPerson;
    s->castle = uiState.selectedCastle;
    if (!IsValidPersonId(s->actor) || !IsValidCastleId(s->castle)) return false;
    s->person = &persons[s->actor];
    s->place = &castles[s->castle];
    return true;
}

// Castle commands are given only in the castles of the actor's own house.
bool IsOwnHouseCastle(const MenuSubject& s) {
    // House 0 never matches, so an unowned castle is never the actor's own even for a person of
    // house 0.
    return s.place->house > 0 && s.place->house == s.person->house;
}

// Id 0 never counts, so a castle whose lord or location field is 0 matches nobody.
bool IsLordOf(const MenuSubject& s) { return s.actor > 0 && s.place->lord == s.actor; }
bool StandsIn(const MenuSubject& s) { return s.castle > 0 && s.person->location == s.castle; }

bool HouseDiplomacyAllowed() { return !IsHouseDiplomacyForbidden(); }
bool PowerDealingsAllowed() { return !IsPowerDiplomacyForbidden(); }
bool PlotsAllowed() { return gameHeader.plotsForbidden == 0; }

// Trusted with the house's dealings: the head's direct man, or close to the head.
bool IsTrustedByHead(const MenuSubject& s) {
    const int house = s.person->house;
    if (!IsValidHouseId(house)) return false;
    const int head = houses[house].head;
    if (head <= 0 || !IsValidPersonId(head)) return false;
    // Affinity is read from actor towards head: 125 passes and 124 fails unless the actor's
    // superior is the head.
    return s.person->superior == head || affinity[s.actor][head] >= kTrustedAffinity;
}

// The daimyo's list, and the corps commander's with direct read as true.
int AddHeadCommands(CommandEntry* entries, int next, bool direct, bool free, bool independence) {
    const bool own = direct && free;
    next = AddCastleCommand(entries, next, castleCmdMagistrates, own);
    next = AddCastleCommand(entries, next, castleCmdTrade, true);
    next = AddCastleCommands(entries, next, castleCmdLevy, castleCmdGunsIn, own);
    next = AddCastleCommands(entries, next, castleCmdGift, castleCmdBreakAlliance,
                             own && HouseDiplomacyAllowed());
    next = AddCastleCommand(entries, next, castleCmdLocalPowers, own && PowerDealingsAllowed());
    next = AddCastleCommand(entries, next, castleCmdReturnToFarming, true);
    next = AddCastleCommand(entries, next, castleCmdAssignTroops, own);
    next = AddCastleCommands(entries, next, castleCmdRecruitSoldiers, castleCmdPatrol, direct);
    next = AddCastleCommands(entries, next, castleCmdRumour, castleCmdScouting, own && PlotsAllowed());
    next = AddCastleCommands(entries, next, castleCmdRecruitPerson, castleCmdPolicy, direct);
    next = AddCastleCommand(entries, next, castleCmdIndependence, independence);
    ShowColumn(entries, 0, true);
    ShowColumn(entries, 1, own && (HouseDiplomacyAllowed() || PowerDealingsAllowed()));
    ShowColumn(entries, 2, true);
    ShowColumn(entries, 3, own && PlotsAllowed());
    ShowColumn(entries, 4, direct);
    return next;
}

// The castle lord's list, and the retainer's shorter one.
int AddServantCommands(CommandEntry* entries, int next, const MenuSubject& s, bool lord) {
    // Trust gates gifts through surrender demands, breaking alliances and local powers, while aid
    // needs only house diplomacy to be allowed.
    const bool trusted = IsTrustedByHead(s);
    const bool diplomacy = HouseDiplomacyAllowed();
    if (lord) {
        next = AddCastleCommands(entries, next, castleCmdMagistrates, castleCmdGunsIn, true);
    } else {
        // A retainer gets gold in and the range from rice in to guns in, skipping any codes that
        // lie between those two in the enum.
        next = AddCastleCommand(entries, next, castleCmdGoldIn, true);
        next = AddCastleCommands(entries, next, castleCmdRiceIn, castleCmdGunsIn, true);
    }
    next = AddCastleCommands(entries, next, castleCmdGift, castleCmdSurrenderDemand, trusted && diplomacy);
    next = AddCastleCommand(entries, next, castleCmdAid, diplomacy);
    next = AddCastleCommand(entries, next, castleCmdBreakAlliance, trusted && diplomacy);
    next = AddCastleCommand(entries, next, castleCmdLocalPowers, trusted && PowerDealingsAllowed());
    next = AddCastleCommands(entries, next, castleCmdReturnToFarming, castleCmdAssignTroops, lord);
    next = AddCastleCommands(entries, next, castleCmdRecruitSoldiers, castleCmdPatrol, true);
    next = AddCastleCommands(entries, next, castleCmdRumour, castleCmdScouting, PlotsAllowed());
    next = AddCastleCommand(entries, next, castleCmdRecruitPerson, true);
    next = AddCastleCommand(entries, next, castleCmdIndependence, lord);
    ShowColumn(entries, 0, true);
    ShowColumn(entries, 1, HouseDiplomacyAllowed() || PowerDealingsAllowed());
    ShowColumn(entries, 2, true);
    ShowColumn(entries, 3, PlotsAllowed());
    ShowColumn(entries, 4, true);
    return next;
}

// "人物" closes every menu, in its own column.
template <size_t N> int AddPersonsCommand(CommandEntry* entries, int next, const CommandDef (&table)[N]) {
    // Goes through the same appending, so it is dropped if the list has already reached the flag
    // rows.
    next = AddCommand(entries, next, table, kPersonsCommand);
    ShowColumn(entries, kPersonsColumn, true);
    return next;
}

// 0 for an invalid actor, which greys every command with a cost.
int ActorActionPoints() {
    const int actor = uiState.actingPerson;
    return IsValidPersonId(actor) ? persons[actor].actionPoints : 0;
}

// Greys what the actor cannot afford, and the persons of a castle the
// player's house does not know.
void DisableUnaffordable(CommandEntry* entries) {
    const int points = ActorActionPoints();
    const int castle = uiState.selectedCastle;
    const bool known = IsValidCastleId(castle) && GetPlayerKnowledgeOfCastle(castle) != 0;
    for (int i = 0; i < kCommandEntries; ++i) {
        CommandEntry& e = entries[i];
        if (e.code <= 0) continue;
        if (e.cost > points) e.disabled = 1;
        // The persons command needs a castle the player's house has knowledge of; an invalid
        // castle counts as unknown.
        if (e.code == kPersonsCommand && !known) e.disabled = 1;
    }
}

// At full zoom a castle at mapX 300 with scroll 100 puts the ring at 300 − 100 − 6 = 194; at half
// zoom at 150 − 100 − 11 = 39.
void DrawSelectedCastleRing() {
    const int castle = uiState.selectedCastle;
    if (!IsValidCastleId(castle)) return;
    const Castle& c = castles[castle];
    if (uiState.strategyZoom == mapZoomFull) {
        DrawSpritePartRotated(spriteAdditive, c.mapX - uiState.strategyScrollX - kFullRingOffset,
                              c.mapY - uiState.strategyScrollY - kFullRingOffset, kMapRingSrcX,
                              kMapRingSrcY, kMapRingSize, kMapRingSize, kRingAlpha, uiSheet, 0, 0,
                              kFullRingScale);
    } else {
        DrawSpritePartRotated(spriteAdditive, c.mapX / 2 - uiState.strategyScrollX - kHalfRingOffset,
                              c.mapY / 2 - uiState.strategyScrollY - kHalfRingOffset, kMapRingSrcX,
                              kMapRingSrcY, kMapRingSize, kMapRingSize, kRingAlpha, uiSheet, 0, 0,
                              kHalfRingScale);
    }
    // The ring is drawn additively, so the mode is reset for whatever is drawn next.
    SetBlendMode(kBlendNone, 255);
}

void RunCastleCommand(int code) {
    switch (code) {
        case castleCmdMagistrates: RunMagistrateScreen(); break;
        case castleCmdTrade: RunTradeScreen(); break;
        case castleCmdLevy: RunLevyCommand(); break;
        case castleCmdGoldIn: RunDepositWithdrawScreen(depositGold); break;
        case castleCmdGoldOut: RunDepositWithdrawScreen(depositWithdrawGold); break;
        case castleCmdRiceIn: RunDepositWithdrawScreen(depositRice); break;
        case castleCmdHorsesIn: RunDepositWithdrawScreen(depositHorses); break;
        case castleCmdGunsIn: RunDepositWithdrawScreen(depositGuns); break;
        case castleCmdGift:
        case castleCmdAlliance:
        case castleCmdSubmission:
        case castleCmdSurrenderDemand:
        case castleCmdMarriage:
        case castleCmdAid:
        // The diplomacy screen gets the distance from castleCmdGift in the enum, so a gift gives 0
        // and the others follow their enum order.
        case castleCmdBreakAlliance: RunDiplomacyScreen(code - castleCmdGift); break;
        case castleCmdLocalPowers: RunPowerRequestScreen(); break;
        case castleCmdReturnToFarming: RunReturnToFarmingScreen(); break;
        case castleCmdAssignTroops: RunTroopAssignmentScreen(); break;
        case castleCmdRecruitSoldiers: RunRecruitSoldiersScreen(recruitCastle); break;
        case castleCmdTraining: RunTrainingScreen(); break;
        case castleCmdSoldiersIn: RunDepositWithdrawScreen(depositSoldiers); break;
        case castleCmdPatrol: RunPatrolScreen(); break;
        case castleCmdRumour:
        case castleCmdIncite:
        case castleCmdArson:
        case castleCmdSabotage:
        case castleCmdRobbery:
        case castleCmdAssassination:
        case castleCmdDefection:
        // The covert screen likewise gets the distance from castleCmdRumour.
        case castleCmdScouting: RunCovertOperationScreen(code - castleCmdRumour); break;
        case castleCmdRecruitPerson: RunRecruitPersonScreen(); break;
        case castleCmdPolicy: RunCastlePolicyScreen(); break;
        case castleCmdIndependence: RunIndependenceCommand(); break;
        case castleCmdTradeShip: SendTradeShip(); break;
        case castleCmdPersons: ShowCastlePersonsList(uiState.selectedCastle); break;
        default: break;
    }
}

void RunWarCommand(int code) {
    switch (code) {
        case warCmdBattle: RunSortieScreen(sortieAttack, sideAttacker); break;
        case warCmdOrder: RunWarOrder(); break;
        case warCmdProposal: RunWarProposal(); break;
        case warCmdCastleTaking: StartCastleTaking(); break;
        case warCmdPersons: ShowCastlePersonsList(uiState.selectedCastle); break;
        default: break;
    }
}

void RunPersonalCommand(int code) {
    switch (code) {
        case personalCmdVisit: RunVisitCommand(); break;
        case personalCmdTeaParty: RunTeaParty(); break;
        case personalCmdMove: RunMoveCommand(); break;
        case personalCmdSetHome: RunSetHomeCommand(); break;
        case personalCmdTavern: RunTavern(); break;
        case personalCmdDojo: RunDojo(); break;
        case personalCmdTrade: RunTradeScreen(); break;
        case personalCmdRecruitSoldiers: RunRecruitSoldiersScreen(recruitOwnTroops); break;
        case personalCmdPersons: ShowCastlePersonsList(uiState.selectedCastle); break;
        default: break;
    }
}

typedef void (*BuildMenu)(CommandEntry*, NameText*);
typedef void (*RunCommand)(int);

// The selected castle's panels show it as it stands: its incomes follow its
// values, and a command may have changed both, or the castle selected.
void RefreshShownCastle() {
    // Incomes of every castle are recomputed before the selected castle's values are clamped.
    ComputeAllCastleIncomes();
    if (IsValidCastleId(uiState.selectedCastle)) ClampCastleValues(uiState.selectedCastle);
}

// Builds once, then each frame draws and checks the input; the hovered code comes from this
// frame's drawing, so a click acts on what was under the pointer as drawn.
void RunCommandMenu(BuildMenu build, RunCommand run) {
    CommandEntry entries[kCommandEntries];
    NameText labels[kCommandLabels];
    build(entries, labels);
    ClampMapScroll();
    RefreshShownCastle();
    // Puts the pointer over the menu area when it opens.
    WarpPointer(kMenuPointerX, kMenuPointerY);
    while (uiState.quitFlag == 0) {
        if (WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawStrategyMap();
        const int hovered = DrawCommandMenu(entries, labels);
        const int castle = uiState.selectedCastle;
        if (IsValidCastleId(castle)) {
            DrawCastlePanel(castle, kCastlePanelX, kCastlePanelY, 0);
            DrawCastleIncomePanel(castle, kIncomePanelX, kIncomePanelY);
        }
        DrawStatusPanel(1);
        DrawMouseCursor();
        PresentScreen();

        // A button 1 press closes the menu before any button 0 click in the same frame is
        // considered.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered > 0) {
            // The pointer is saved because the command's own screens may move it, and it is put
            // back afterwards.
            const int x = uiState.pointerX;
            const int y = uiState.pointerY;
            run(hovered);
            // Rebuilt because the command may have spent action points or changed the castle, the
            // selection or the actor's standing.
            build(entries, labels);
            RefreshShownCastle();
            WarpPointer(x, y);
        }
        // A command that starts a battle or ends the turn moves mainState away, and the menu
        // closes after that frame.
        if (uiState.mainState != GameState::strategyTurn) return;
    }
}

}  // namespace

int AddDaimyoCastleCommands(CommandEntry* entries, int next) {
    MenuSubject s;
    if (!ReadSubject(&s) || !IsOwnHouseCastle(s)) return next;
    // direct when no corps commander holds the castle; free when it has no lord or the daimyo is
    // its lord; a daimyo is never offered independence.
    const bool direct = s.place->corpsCommander == 0;
    const bool free = s.place->lord == 0 || s.place->lord == s.actor;
    return AddHeadCommands(entries, next, direct, free, false);
}

int AddCorpsCommanderCastleCommands(CommandEntry* entries, int next) {
    MenuSubject s;
    if (!ReadSubject(&s) || !IsOwnHouseCastle(s)) return next;
    // Only the corps commander of this very castle; independence is offered when he is also its
    // lord.
    if (s.actor <= 0 || s.place->corpsCommander != s.actor) return next;
    const bool free = s.place->lord == 0 || s.place->lord == s.actor;
    return AddHeadCommands(entries, next, true, free, IsLordOf(s));
}

int AddCastleLordCastleCommands(CommandEntry* entries, int next) {
    MenuSubject s;
    if (!ReadSubject(&s) || !IsOwnHouseCastle(s) || !IsLordOf(s)) return next;
    return AddServantCommands(entries, next, s, true);
}

int AddRetainerCastleCommands(CommandEntry* entries, int next) {
    MenuSubject s;
    if (!ReadSubject(&s) || !IsOwnHouseCastle(s) || !StandsIn(s)) return next;
    return AddServantCommands(entries, next, s, false);
}

// The status switch picks the list, and every builder ends with the persons command, so an invalid
// subject or a foreign castle gives a menu holding only that command.
void BuildCastleMenu(CommandEntry* entries, NameText* labels) {
    ClearMenu(entries, labels);
    FillLabels(labels, kCastleCommands);
    int next = 0;
    MenuSubject s;
    const bool valid = ReadSubject(&s);
    if (valid && IsOwnHouseCastle(s)) {
        switch (s.person->status) {
            case statusDaimyo: next = AddDaimyoCastleCommands(entries, next); break;
            case statusCorpsCommander: next = AddCorpsCommanderCastleCommands(entries, next); break;
            case statusCastleLord: next = AddCastleLordCastleCommands(entries, next); break;
            case statusRetainer: next = AddRetainerCastleCommands(entries, next); break;
            default: break;
        }
    }
    AddPersonsCommand(entries, next, kCastleCommands);
    // Giving a command from another castle costs the journey's worth more.
    if (!valid || !StandsIn(s)) {
        for (int i = 0; i < kCommandEntries; ++i) {
            if (entries[i].code > 0 && entries[i].cost > 0) entries[i].cost += kAbsentSurcharge;
        }
    }
    // Runs after the surcharge, so greying uses the raised costs.
    DisableUnaffordable(entries);
}

void BuildWarMenu(CommandEntry* entries, NameText* labels) {
    ClearMenu(entries, labels);
    FillLabels(labels, kWarCommands);
    int next = 0;
    MenuSubject s;
    if (ReadSubject(&s)) {
        const bool own = IsOwnHouseCastle(s);
        int code = 0;
        switch (s.person->status) {
            case statusDaimyo:
                // Battle when the actor also lords the castle, otherwise an order to it; a castle
                // under a corps commander offers the daimyo nothing here.
                if (own && s.place->corpsCommander == 0) code = IsLordOf(s) ? warCmdBattle : warCmdOrder;
                break;
            case statusCorpsCommander:
                if (own && s.actor > 0 && s.place->corpsCommander == s.actor) {
                    code = IsLordOf(s) ? warCmdBattle : warCmdOrder;
                }
                break;
            case statusCastleLord:
                if (own && IsLordOf(s)) code = warCmdBattle;
                break;
            case statusRetainer:
                if (own && StandsIn(s)) code = warCmdProposal;
                break;
            case statusMasterless:
                // Unlike the other statuses, castle taking needs only the masterless actor to
                // stand in the castle, whoever owns it.
                if (StandsIn(s)) code = warCmdCastleTaking;
                break;
            default: break;
        }
        if (code != 0) {
            next = AddCommand(entries, next, kWarCommands, code);
            ShowColumn(entries, 0, true);
        }
    }
    AddPersonsCommand(entries, next, kWarCommands);
    DisableUnaffordable(entries);
}

void BuildPersonalMenu(CommandEntry* entries, NameText* labels) {
    ClearMenu(entries, labels);
    FillLabels(labels, kPersonalCommands);
    int next = 0;
    MenuSubject s;
    const bool valid = ReadSubject(&s);
    // Every personal command needs the actor standing in the selected castle; setting a home is
    // offered only to a masterless actor with no superior.
    if (valid && StandsIn(s)) {
        next = AddCommand(entries, next, kPersonalCommands, personalCmdVisit);
        next = AddCommand(entries, next, kPersonalCommands, personalCmdTeaParty);
        next = AddCommand(entries, next, kPersonalCommands, personalCmdMove);
        if (s.person->status == statusMasterless && s.person->superior == 0) {
            next = AddCommand(entries, next, kPersonalCommands, personalCmdSetHome);
        }
        next = AddCommand(entries, next, kPersonalCommands, personalCmdTavern);
        next = AddCommand(entries, next, kPersonalCommands, personalCmdDojo);
        next = AddCommand(entries, next, kPersonalCommands, personalCmdTrade);
        next = AddCommand(entries, next, kPersonalCommands, personalCmdRecruitSoldiers);
        ShowColumn(entries, 0, true);
        ShowColumn(entries, 1, true);
    }
    AddPersonsCommand(entries, next, kPersonalCommands);
    DisableUnaffordable(entries);
    // A tea party needs the utensils and the gold to receive the guests.
    const bool canHost = valid && HasItemOfKind(s.actor, itemTeaUtensil) != 0 &&
                         s.person->gold >= kTeaPartyGold;
    if (!canHost) {
        for (int i = 0; i < kCommandEntries; ++i) {
            if (entries[i].code == personalCmdTeaParty) entries[i].disabled = 1;
        }
    }
}

// Draws only flagged columns, left to right, and returns the code of the enabled label under the
// pointer, or 0; rows whose cost exceeds the points are greyed here again.
int DrawCommandMenu(const CommandEntry* entries, const NameText* labels) {
    DrawSelectedCastleRing();
    const int points = ActorActionPoints();
    int result = 0;
    int x = kMenuLeft;
    for (int column = 0; column < kCommandColumns; ++column) {
        if (entries[kColumnFlagEntry + column].columnShown != 1) continue;
        DrawWindowFrame(x, kMenuTop, kColumnWidth, kColumnHeight, 255);
        int y = kMenuTop;
        for (int i = 0; i < kCommandEntries; ++i) {
            const CommandEntry& e = entries[i];
            if (e.code <= 0 || e.column != column) continue;
            // A label is drawn only from inside its table, and always ends.
            char label[kNameSize + 1] = {};
            // A code at or past the label table draws an empty label.
            if (e.code < kCommandLabels) std::memcpy(label, labels[e.code], kNameSize);
            if (e.disabled != 0 || e.cost > points) {
                DrawTextAt(x + kLabelInset, y + kLabelInset, label, 100, 100, 100, font14);
            } else if (DrawTextButton(x + kLabelInset, y + kLabelInset, label, 50, 50, 50, font14)) {
                result = e.code;
            }
            y += kRowStep;
        }
        x += kColumnWidth;
    }
    return result;
}

void RunCastleMenu() { RunCommandMenu(BuildCastleMenu, RunCastleCommand); }
void RunWarMenu() { RunCommandMenu(BuildWarMenu, RunWarCommand); }
void RunPersonalMenu() { RunCommandMenu(BuildPersonalMenu, RunPersonalCommand); }
