/*
 * The player's sortie screen. Each frame it redraws the strategy map, recomputes the sortie totals
 * from the form, draws the five unit panels and the command panel, and then acts on at most one
 * mouse press. Panels report the control under the pointer packed as an ArmyPanelHit. A left click
 * on a panel edits that row or, in cancel or assign mode, clears it or makes a garrison row. A
 * click on the command panel switches mode, picks a target, composes, stores or loads a preset, or
 * launches. The form and totals live on RunSortieScreen's stack for the whole screen.
 */
#include "ai/army_composition.h"
#include "battle/army_launch.h"
#include "battle/formation_presets.h"
#include "battle/sortie.h"
#include "battle/war_orders.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "widgets/item_lists.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/castle.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/vocabulary.h"
#include "world/world_queries.h"

namespace {

// Five 310x150 panels on a grid: groups 0 and 1 at the top, 2 and 3 in the middle, 4 bottom left.
// For example, group 3 sits at (320,160).
const int kPanelW = 310, kPanelH = 150;
const int kPanelX[kArmyGroups] = {5, 320, 5, 320, 5};
const int kPanelY[kArmyGroups] = {5, 5, 160, 160, 315};
// The command panel fills the grid's bottom-right slot beside group 4.
const int kCommandX = 320, kCommandY = 315;
// Row r is drawn at the panel's y + 48 + 20r, so row 2 sits at y + 88.
const int kFirstRowY = 48, kRowStep = 20;
// Column offsets from the panel's left edge, shared by the header line and every row.
const int kSoldiersX = 130, kTypeX = 175, kShipX = 215, kCannonX = 245, kPlaceX = 285;
const int kInk = 55;
// Every disabled item of the toolkit is drawn in this grey.
const int kGrey = 100;

// Indexed by group; kShipWords is indexed by a ship kind that DrawPanelRow clamps first.
const char* const kUnitTitles[kArmyGroups] = {"第一部隊", "第二部隊", "第三部隊", "第四部隊", "第五部隊"};
const char* const kShipWords[3] = {"無し", "軍船", "鉄船"};

// What the command panel's clicks and the right click do.
enum SortieMode : int32_t { modeNone = 0, modeCancel = 1, modeAssign = 2 };
// The value DrawCommandPanel returns. It stays commandNone on a frame when no item reports a hit,
// so a press there does nothing.
enum SortieCommand : int32_t {
    commandNone = 0,
    commandCancel,
    commandAssign,
    commandTarget,
    commandComposeAll,
    commandLaunch,
    commandStore,
    commandLoad,
};

// One grey value is used for all three colour channels.
void Text(int x, int y, const char* text, int grey = kInk) {
    DrawTextAt(x, y, text, grey, grey, grey, font14);
}
void Number(int x, int y, int value) { DrawNumber(x, y, value, kInk, kInk, kInk, font14); }
// True only when the toolkit reports 1, which the panels take as the pointer being on the button.
bool Button(int x, int y, const char* label) {
    return DrawTextButton(x, y, label, kInk, kInk, kInk, font14) == 1;
}

// Officer 0 is the nameless officer. An id that is neither 0 nor a valid person draws as an empty
// name.
const char* OfficerName(int officer) {
    if (officer == 0) return "何某";
    return IsValidPersonId(officer) ? fullNames[officer] : "";
}

// A type outside the name table draws as empty instead of reading past the table.
const char* TroopTypeName(int type) {
    return type >= 0 && type < kUnitTypeNameSlots ? unitTypeNames[type] : "";
}

// One row of a unit panel; the control under the pointer, or 0.
int DrawPanelRow(const FormationRow& row, int r, bool leaderless, int x, int y) {
    int hit = panelNothing;
    if (IsFormationRowInUse(row)) {
        if (Button(x + 10, y, OfficerName(row.officer))) hit = panelOfficer;
        // Only the nameless officer's soldiers can be typed in. A named officer's count is shown
        // but not clickable.
        if (row.officer == 0) {
            if (DrawNumberButton(x + kSoldiersX, y, row.soldiers, kInk, kInk, kInk, font14) == 1)
                hit = panelSoldiers;
        } else {
            Number(x + kSoldiersX, y, row.soldiers);
        }
        if (Button(x + kTypeX, y, TroopTypeName(row.troopType))) hit = panelTroopType;
        // Clamped so that an out-of-range ship kind cannot index past kShipWords.
        const int ship = row.shipKind >= shipNone && row.shipKind <= shipIronclad ? row.shipKind : shipNone;
        if (Button(x + kShipX, y, kShipWords[ship])) hit = panelShip;
        // Only the leader row carries the cannon control.
        if (r == 0 && Button(x + kCannonX, y, row.cannon == 1 ? "配備" : "無し")) hit = panelCannon;
    } else {
        // A unit is formed from its leader down.
        if (r > 0 && leaderless) {
            // Drawn as grey text, not a button, so it yields no hit: below an empty leader row
            // nothing can be picked.
            Text(x + 10, y, "未設定", kGrey);
        } else if (Button(x + 10, y, "未設定")) {
            hit = panelOfficer;
        }
        Text(x + kSoldiersX, y, "----");
        Text(x + kTypeX, y, "－－");
        Text(x + kShipX, y, kShipWords[shipNone], kGrey);
        if (r == 0) Text(x + kCannonX, y, "無し", kGrey);
    }
    Text(x + kPlaceX, y, row.backRow == 1 ? "後" : "前");
    return hit;
}

bool TakesTarget(int type) { return type == sortieAttack || type == sortieIrregularAttack; }

// Drawn in red (250,50,50) when flagged.
void DrawFigure(int x, int y, const char* label, int value, bool red = false) {
    DrawTextAt(x, y, label, red ? 250 : kInk, red ? 50 : kInk, red ? 50 : kInk, font14);
    Number(x + 40, y, value);
}

// The castle's stocks, the army's size and cost, and the commands; the
// command under the pointer.
int DrawCommandPanel(const FormationBlock& form, const SortieTotals& totals, int type, int mode) {
    const int castle = uiState.selectedCastle;
    const Castle& c = castles[castle];
    const int x = kCommandX, y = kCommandY;
    DrawWindowFrame(x, y, kPanelW, kPanelH, 255);
    DrawFigure(x + 10, y + 10, "資金", c.gold);
    DrawFigure(x + 10, y + 28, "城糧", c.provisions);
    DrawFigure(x + 10, y + 46, "城兵", totals.castleSoldiersLeft);
    DrawFigure(x + 10, y + 64, "総兵", totals.totalSoldiers);
    // The cost turns red when it exceeds the castle's gold.
    DrawFigure(x + 10, y + 82, "費用", totals.cost, totals.cost > c.gold);
    DrawFigure(x + 160, y + 10, "軍馬", totals.horsesLeft);
    DrawFigure(x + 160, y + 28, "鉄砲", totals.gunsLeft);
    DrawFigure(x + 160, y + 46, "大砲", totals.cannonsLeft);
    DrawFigure(x + 160, y + 64, "軍船", totals.warshipsLeft);
    DrawFigure(x + 160, y + 82, "鉄船", totals.ironShipsLeft);
    // In either mode the menu is not drawn and commandNone is returned, so only panel clicks and
    // the right click act.
    if (mode == modeCancel) {
        Text(x + 10, y + 110, "取り消す小隊を選んでください");
        return commandNone;
    }
    if (mode == modeAssign) {
        Text(x + 10, y + 110, "配属させたい小隊を選んでください");
        return commandNone;
    }
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(50, 50, 50);
    int command = commandNone;
    if (DrawMenuItem(x + 10, y + 106, "取消し", 0)) command = commandCancel;
    // A castle taking offers no garrison rows.
    if (type != sortieCastleTaking && DrawMenuItem(x + 70, y + 106, "一般配属", 0)) command = commandAssign;
    if (TakesTarget(type)) {
        if (DrawMenuItem(x + 150, y + 106, "目標", 0)) command = commandTarget;
        if (totals.targetCastle > 0) Text(x + 185, y + 106, CastleName(totals.targetCastle));
    }
    if (DrawMenuItem(x + 10, y + 126, "全自動編成", 0)) command = commandComposeAll;
    // The launch item is passed 1 as its last argument unless IsSortieReady returns 1.
    if (DrawMenuItem(x + 100, y + 126, "出陣", IsSortieReady(form, totals, type) == 1 ? 0 : 1))
        command = commandLaunch;
    if (DrawMenuItem(x + 160, y + 126, "保存", 0)) command = commandStore;
    if (DrawMenuItem(x + 210, y + 126, "読込", 0)) command = commandLoad;
    return command;
}

// The view used while the computer acts shows the bare picture: the
// player forms his army on the full map around where he stands.
void ShowFullMapIfBare() {
    // Only the picture-only zoom is changed; any other zoom is left alone.
    if (uiState.strategyZoom != mapZoomPictureOnly) return;
    uiState.strategyZoom = mapZoomFull;
    const int acting = uiState.actingPerson;
    if (IsValidPersonId(acting)) CentreViewOnCastle(persons[acting].location);
}

// A click on a unit panel outside the cancel and assign modes.
void EditRow(FormationBlock& form, SortieTotals& totals, int type, int group, int hit) {
    // The hit packs row*16+control. For example, 50 gives row 3 and control 2, the nameless
    // officer's soldiers.
    const int r = ArmyPanelHitRow(hit);
    FormationRow& row = form.rows[group][r];
    switch (ArmyPanelHitControl(hit)) {
        case panelOfficer: {
            // A chooser result of 0 leaves the row untouched.
            const int person = ChooseUnitCommander(group, r, type, form);
            if (person > 0) AssignRowOfficer(form, group, r, person);
            break;
        }
        case panelSoldiers: SetNamelessRowSoldiers(row, InputNumber(0, row.soldiers)); break;
        case panelTroopType: StepRowTroopType(form, group, r); break;
        case panelShip: StepRowShip(row); break;
        case panelCannon: ToggleRowCannon(row); break;
        case panelFormation: ChooseFormation(form, group); break;
        // Composition can rewrite the totals. The chosen target and the provisions fixed at start
        // are saved and put back.
        case panelCompose: {
            const int target = totals.targetCastle;
            const int provisions = totals.provisions;
            ComposeArmyUnitAutomatically(type, form, totals, group);
            totals.targetCastle = target;
            totals.provisions = provisions;
            break;
        }
        default: break;
    }
}

// A click on a unit panel in the cancel or assign mode.
void ApplyMode(FormationBlock& form, int mode, int group, int hit) {
    // The formation and compose buttons count as row 0. In cancel mode, clicking them clears a
    // used leader row, and pruning then drops the unit's other rows.
    FormationRow& row = form.rows[group][ArmyPanelHitRow(hit)];
    if (mode == modeCancel && IsFormationRowInUse(row)) {
        ClearFormationRow(row);
        PruneFormationRows(form);
    } else if (mode == modeAssign && !IsFormationRowInUse(row) && ArmyPanelHitControl(hit) == panelOfficer) {
        MakeGarrisonRow(row);
    }
}

// 1 when the player backs out of the sortie: at once for an attack, after
// giving the castle up or calling the reinforcement off.
bool ConfirmLeaving(int type) {
    // Leaving a defence means giving the castle up, so it is asked first. Other types except
    // reinforcement leave without asking.
    if (type == sortieDefence || type == sortieDefenceAgainstIrregulars) {
        return AskYesNo("この城を放棄しますか？") == 1;
    }
    if (type == sortieReinforcement) return AskYesNo("援軍の派遣を中止しますか？") == 1;
    return true;
}

}  // namespace

// group indexes the panel tables unchecked, so it must lie in 0..kArmyGroups-1.
int DrawArmyUnit(const FormationBlock& form, int group) {
    const int x = kPanelX[group], y = kPanelY[group];
    const FormationRow* rows = form.rows[group];
    DrawWindowFrame(x, y, kPanelW, kPanelH, 255);
    Text(x + 10, y + 8, kUnitTitles[group]);
    int hit = 0;
    // An empty leader row hides the formation button and greys the rows below it.
    const bool leaderless = !IsFormationRowInUse(rows[0]);
    if (!leaderless) {
        if (Button(x + 90, y + 8, "陣形")) hit = ArmyPanelHit(0, panelFormation);
        const int formation = rows[0].formation;
        if (IsValidFormationId(formation)) Text(x + 125, y + 8, formationNames[formation]);
    }
    if (Button(x + 235, y + 8, "自動編成")) hit = ArmyPanelHit(0, panelCompose);
    Text(x + kSoldiersX, y + 28, "兵数");
    Text(x + kTypeX, y + 28, "兵科");
    Text(x + kShipX, y + 28, "船");
    Text(x + kCannonX, y + 28, "大砲");
    Text(x + kPlaceX, y + 28, "列");
    // A hit on a later row overwrites one on an earlier row.
    for (int r = 0; r < kArmyRows; ++r) {
        const int control = DrawPanelRow(rows[r], r, leaderless, x, y + kFirstRowY + kRowStep * r);
        if (control != panelNothing) hit = ArmyPanelHit(r, control);
    }
    return hit;
}

int ChooseUnitCommander(int group, int row, int type, FormationBlock& form) {
    ListRow rows[kPersonListRows];
    const int count = BuildCommanderCandidates(type, rows);
    RestrictCommanderCandidates(rows, count, form, group, row, type);
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsAbilities, 0};
    const int picked = PickPersonFromList(rows, &page, &view);
    // Ids outside 1..personLimit-1 are turned into 0, meaning nobody was picked.
    return picked > 0 && picked < personLimit ? picked : 0;
}

void ChooseFormation(FormationBlock& form, int group) {
    ListRow list[kFormationListRows];
    const int count = CollectFormationOffers(form, group, list);
    ListPage page{0, LastListPage(count)};
    // A cancelled pick stores whatever ShowFormationList returns, taken as 0, directly in the
    // leader row.
    form.rows[group][0].formation = ShowFormationList(list, &page);
}

int RunSortieScreen(int type, int side) {
    const int castle = uiState.selectedCastle;
    // A castle not on the map returns 0 without showing the screen.
    if (!IsCastleOnMap(castle)) return 0;
    FormationBlock form;
    ClearFormationBlock(form);
    SortieTotals totals{};
    // Provisions are fixed once here and kept across every automatic composition.
    totals.provisions = GetSortieProvisions(type);
    const int house = GetSortieHouse(type);
    ShowFullMapIfBare();
    int mode = modeNone;
    // Onto the first entry: the first unit's leader row, where an army is
    // begun.
    WarpPointer(kPanelX[0] + 10, kPanelY[0] + kFirstRowY);
    while (uiState.quitFlag == 0) {
        // A nonzero frame wait leaves as a back-out.
        if (WaitForFrame(5) != 0) return 0;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawStrategyMap();
        // Totals are recomputed every frame before drawing, so the figures and the launch item
        // follow the latest edit.
        ComputeSortieTotals(form, totals, type);
        int group = -1;
        int hit = 0;
        // If several panels reported a hit, the last group would win.
        for (int g = 0; g < kArmyGroups; ++g) {
            const int h = DrawArmyUnit(form, g);
            if (h != 0) {
                group = g;
                hit = h;
            }
        }
        const int command = DrawCommandPanel(form, totals, type, mode);
        DrawMouseCursor();
        PresentScreen();

        // A right press first leaves a mode. Otherwise the player is asked to leave, and the
        // pointer is put back after the dialog.
        if (IsMouseButtonPressed(1, kPressEdge)) {
            if (mode != modeNone) {
                mode = modeNone;
                continue;
            }
            const int x = uiState.pointerX, y = uiState.pointerY;
            if (ConfirmLeaving(type)) return 0;
            WarpPointer(x, y);
            continue;
        }
        // Only the press edge counts, so holding the button acts once.
        if (!IsMouseButtonPressed(0, kPressEdge)) continue;
        const int x = uiState.pointerX, y = uiState.pointerY;
        if (group >= 0 && mode != modeNone) {
            ApplyMode(form, mode, group, hit);
        } else if (group >= 0) {
            EditRow(form, totals, type, group, hit);
        } else if (command == commandCancel) {
            mode = modeCancel;
        } else if (command == commandAssign) {
            mode = modeAssign;
        } else if (command == commandTarget) {
            const int acting = uiState.actingPerson;
            // Backing out of the pick takes the target back: the army waits for a new one.
            totals.targetCastle =
                ChooseTargetCastle(IsValidPersonId(acting) ? persons[acting].house : 0, castle);
        } else if (command == commandComposeAll) {
            const int target = totals.targetCastle;
            const int provisions = totals.provisions;
            ComposeArmyAutomatically(type, target, form, totals);
            totals.targetCastle = target;
            totals.provisions = provisions;
        } else if (command == commandStore || command == commandLoad) {
            RunFormationPresetSlots(form, command == commandStore ? presetStore : presetLoad);
        } else if (command == commandLaunch) {
            // Totals are recomputed right before launching so that LaunchArmy works from the form
            // as it stands.
            ComputeSortieTotals(form, totals, type);
            // On failure the message is shown and the screen stays open for more editing.
            if (LaunchArmy(form, totals, type, side, house) == 1) return 1;
            ShowMessage("出陣できる部隊がありません。");
        }
        // After any dialog the pointer returns to where the player clicked, unless the setting
        // turns warping off.
        if (settings.noMouseWarp == 0) SetMousePosition(x, y);
    }
    return 0;
}
