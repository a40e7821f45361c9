/*
 * Runs the selected castle's magistrate screen and the person list for one duty.
 * RunMagistrateScreen collects the roster, computes incomes and clamps the castle, then each frame
 * draws one window per duty and a summary panel. Drawing returns what the pointer rests on, and a
 * left click there runs the matching action: choose, budget, auto, all-auto or clear. After every
 * action the roster is collected again from the persons' duty fields. ChooseMagistrate lists the
 * lord and his retainers at the castle, ticks the present holders and passes up to three ticked
 * ids to AppointMagistrates.
 */
#include "domestic/magistrates.h"

#include <initializer_list>

#include "ai/magistrate_assignment.h"
#include "domestic/command_window.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "widgets/castle_windows.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const char* const kDutyLabels[kMagistrateDutyCount] = {
    "農業", "商業", "防御",     "鍛冶",     "牧場",     "開拓",
    "警備", "諜報", "鉄砲製作", "大砲製作", "軍船製作", "鉄船製作",
};
// Duty indices from 8 on are the making duties. DutyValue reads their work from a four-entry array
// at dutyIndex - 8, so index 8 reads gunWork and index 11 reads ironShipWork.
const int kFirstProductionIndex = 8;
// ShowPersonList's result when the player confirms the list; any other result leaves the duty as
// it was.
const int kListDecided = 99;

const int kDutyWindowW = 155, kDutyWindowH = 115;
// Windows run left to right from x 10, 155 apart, and a row wraps once the next window would pass
// x 630. That gives four to a row at x 10, 165, 320 and 475; a fifth would start at 630 and end at
// 785.
const int kLastWindowX = 629;

// Kind of item the pointer rests on after a frame is drawn. For the per-duty kinds the duty field
// holds the duty index; for the two screen-wide buttons it holds 0.
enum HoverKind { hoverNone, hoverDuty, hoverBudget, hoverAuto, hoverAllAuto, hoverClearAll };
struct Hover {
    int kind;
    int duty;
};

// Ability columns the duty's list shades: politics, leadership and politics
// for defence, martial arts for the guard, intellect for intelligence.
int DutyShading(int dutyIndex) {
    switch (dutyIndex + 1) {
        case dutyDefence: return 18;
        case dutyGuard: return 6;
        case dutyIntelligence: return 4;
        default: return 5;
    }
}

// What a duty's window shows beside its name: the development or level, or
// for the making duties the stock and the work towards the next batch.
void DutyValue(const Castle& c, int dutyIndex, int* value, int* work) {
    // Indexed by duty index, so its order must follow the duty numbering; for the making duties it
    // holds the stock, not a development level.
    const int32_t shown[kMagistrateDutyCount] = {
        c.agriculture, c.commerce, c.defense, c.smithing, c.ranch, c.reclamation,
        c.guard, c.intelligence, c.guns, c.cannons, c.warships, c.ironShips,
    };
    const int32_t progress[4] = {c.gunWork, c.cannonWork, c.warshipWork, c.ironShipWork};
    *value = shown[dutyIndex];
    *work = dutyIndex >= kFirstProductionIndex ? progress[dutyIndex - kFirstProductionIndex] : 0;
}

void DrawDutyWindow(const MagistrateRoster& roster, int castle, int dutyIndex, int x, int y, Hover& hover) {
    const Castle& c = castles[castle];
    // State 1 draws the name, budget and auto items as closed while IsMagistrateDutyOpen says the
    // duty cannot be worked at the castle now.
    const int state = IsMagistrateDutyOpen(castle, dutyIndex) ? 0 : 1;
    DrawWindowFrame(x, y, kDutyWindowW, kDutyWindowH, 255);
    if (DrawMenuItem(x + 10, y + 10, kDutyLabels[dutyIndex], state)) hover = {hoverDuty, dutyIndex};
    int value = 0, work = 0;
    DutyValue(c, dutyIndex, &value, &work);
    DrawCommandNumber(x + 70, y + 10, value);
    if (dutyIndex >= kFirstProductionIndex) {
        DrawCommandText(x + 105, y + 10, "/");
        DrawCommandNumber(x + 115, y + 10, work);
    }
    if (DrawMenuItem(x + 10, y + 25, "金", state)) hover = {hoverBudget, dutyIndex};
    DrawCommandNumber(x + 70, y + 25, c.magistrateBudget[dutyIndex]);
    for (int k = 0; k < kMagistratePlaces; ++k) {
        const int holder = roster.places[dutyIndex][k];
        // An empty place and a place held by person 0 both read 0, so both show the same
        // placeholder name.
        DrawCommandText(x + 15, y + 45 + 15 * k, holder > 0 ? PersonName(holder) : "何某");
    }
    if (DrawMenuItem(x + 110, y + 95, "自動", state)) hover = {hoverAuto, dutyIndex};
}

// Each window or button that reports the pointer overwrites hover, so the last item drawn under
// the pointer is what gets returned; with none, it returns hoverNone.
Hover DrawMagistrateScreen(const MagistrateRoster& roster, int castle) {
    Hover hover{hoverNone, 0};
    int x = 10, y = 10;
    for (int d = 0; d < kMagistrateDutyCount; ++d) {
        DrawDutyWindow(roster, castle, d, x, y, hover);
        x += kDutyWindowW;
        if (x + kDutyWindowW > kLastWindowX + 1) {
            x = 10;
            y += kDutyWindowH;
        }
    }
    const Castle& c = castles[castle];
    DrawWindowFrame(10, 360, 140, 110, 255);
    DrawCommandText(20, 370, "開発値");
    DrawCommandNumber(80, 370, c.developmentRoom);
    DrawCommandText(20, 385, "城資金");
    DrawCommandNumber(80, 385, c.gold);
    DrawCommandText(20, 400, "城兵糧");
    DrawCommandNumber(80, 400, c.provisions);
    if (DrawMenuItem(20, 425, "全自動", 0)) hover = {hoverAllAuto, 0};
    if (DrawMenuItem(20, 446, "全消去", 0)) hover = {hoverClearAll, 0};
    DrawCastleIncomePanel(castle, 155, 360);
    return hover;
}

}  // namespace

void RunMagistrateScreen() {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle)) return;
    MagistrateRoster roster;
    CollectCastleMagistrates(roster, castle);
    // Incomes and clamping are done once before the first frame, so the income panel and the
    // castle figures start current.
    ComputeAllCastleIncomes();
    ClampCastleValues(castle);
    WarpPointer(320, 200);

    while (BeginCommandFrame()) {
        const Hover hover = DrawMagistrateScreen(roster, castle);
        EndCommandFrame();

        // A right-button press leaves the screen at once.
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        // Only a left-button press on an item acts; anything else just draws the next frame.
        if (!IsMouseButtonPressed(0, kPressEdge) || hover.kind == hoverNone) continue;
        // The pointer position is kept and warped back after the action, because the lists and
        // dialogs in between move it.
        const int x = uiState.pointerX;
        const int y = uiState.pointerY;
        switch (hover.kind) {
            case hoverDuty: ChooseMagistrate(roster, hover.duty); break;
            // SetMagistrateBudget rounds the entered number down to hundreds and bounds it to
            // 0..10000, e.g. 1250 becomes 1200.
            case hoverBudget: SetMagistrateBudget(castle, hover.duty, InputNumber(1, 0)); break;
            case hoverAuto: AutoAssignMagistrate(hover.duty); break;
            case hoverAllAuto: AssignMagistrates(); break;
            case hoverClearAll: ClearMagistrates(roster); break;
            default: break;
        }
        // Collected after every action, including those that already refill it, because the
        // automatic assignments change persons' duties without touching this roster.
        CollectCastleMagistrates(roster, castle);
        if (uiState.quitFlag != 0) return;
        WarpPointer(x, y);
    }
}

void ChooseMagistrate(MagistrateRoster& roster, int dutyIndex) {
    ListRow rows[kPersonListRows];
    int32_t chosen[kMagistratePlaces];
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle) || dutyIndex < 0 || dutyIndex >= kMagistrateDutyCount) return;
    const Castle& c = castles[castle];
    for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
    int count = 0;
    // Listing starts at id 1, so the nameless officer cannot be picked here. Candidates are the
    // lord himself and those whose superior is the lord.
    for (int id = 1; id < personLimit; ++id) {
        const Person& p = persons[id];
        if (p.state <= 0 || p.location != castle || p.house != c.house || p.injury == injuryDead) continue;
        if (id != c.lord && p.superior != c.lord) continue;
        ListRow& row = rows[count++];
        row.id = id;
        // Present holders start ticked, so confirming without changes keeps them.
        row.ticked = p.duty == dutyIndex + 1 ? 1 : 0;
        // Flagged persons hold another duty; ticking one moves him, since AppointMagistrates
        // overwrites his duty.
        row.flagged = p.duty > 0 && p.duty != dutyIndex + 1 ? 1 : 0;
        // skillCount is how many of these three effects the person has: the duty's own effect,
        // accounting and etiquette, so 0..3.
        for (int effect : {kMagistrateDutyEffects[dutyIndex], kEffectAccounting, kEffectEtiquette}) {
            if (FindEffectSource(id, effect) > 0) ++row.skillCount;
        }
        SetPersonRowRelations(row, uiState.actingPerson);
    }
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsAbilities, DutyShading(dutyIndex)};
    if (ShowPersonList(rows, &page, &view, 0, kMagistratePlaces) != kListDecided) return;
    if (uiState.quitFlag != 0) return;
    int picked = 0;
    // Rows are filled from the front and the rest were reset to id 0, so the first empty row ends
    // the scan. At most three ticked ids are taken, in list order.
    for (int i = 0; i < kPersonListRows && rows[i].id > 0 && picked < kMagistratePlaces; ++i) {
        if (rows[i].ticked == 1) chosen[picked++] = rows[i].id;
    }
    AppointMagistrates(roster, castle, dutyIndex, chosen, picked);
}
