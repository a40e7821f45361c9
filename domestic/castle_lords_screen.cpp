/*
 * Runs the command windows that appoint, move and dismiss castle lords, and the requests a
 * retainer makes for a castle lordship or a new seat. Each window loops on BeginCommandFrame: it
 * draws the castles or person chosen so far, draws its items with HoverCommandItem, then hands the
 * click to TakeCommandClick. TakeCommandClick's choose callback opens a castle or person choice
 * and stores the pick in uiState or a local, for the next frame to draw. Each 決定 stays grey until
 * everything it needs is chosen, and a choice the player backs out of empties its slot again.
 */
#include "domestic/castle_lords.h"

#include "domestic/command_window.h"
#include "domestic/corps.h"
#include "domestic/punishments.h"
#include "domestic/yoriki.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/castle_windows.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "world/castle.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// Height of one item row; items stack at y, y + kRow, y + 2 * kRow and so on.
const int kRow = 20;
// "城主任命"
const int kAppointPanelX = 100, kAppointPanelY = 25, kAppointPageX = 335, kAppointPageY = 25;
const int kAppointX = 335, kAppointY = 205, kAppointW = 80, kAppointH = 110;
const int kAppointPointerX = 345, kAppointPointerY = 215;
// "城主移転"
const int kSourcePanelX = 10, kDestinationPanelX = 400, kPanelY = 95;
const int kDecideX = 290, kDecideY = 190, kDecideW = 60, kDecideH = 65;
const int kSourceX = 245, kDestinationX = 330, kChoiceY = 260, kChoiceW = 65, kChoiceH = 35;
const int kArrowX = 290, kArrowY = 300, kArrowW = 60, kArrowH = 35;
const int kTransferPointerX = 255, kTransferPointerY = 270;
// "城主任命願い"
const int kLordshipX = 220, kLordshipY = 187, kLordshipW = 200, kLordshipH = 105;
const int kLordshipPointerX = 230, kLordshipPointerY = 200;

// Codes the items report while hovered; chooseNothing is 0 and is what TakeCommandClick is told
// means no item, so a click off every item does nothing.
enum Choice {
    chooseNothing = 0,
    chooseCastle,
    choosePerson,
    chooseSource,
    chooseDestination,
    chooseDecide,
    chooseCancel,
};

// The castles under the commander's direct command that have no lord.
int ChooseLordlessCastle(int commander) {
    ListRow rows[kCastleListRows];
    // Only the pickable test is given, so every castle on the map gets a row; the ones failing the
    // test show grey and cannot be taken.
    const int count =
        FillCastleChoice(rows, [commander](int c) { return IsUnderDirectCommand(commander, c) == 1 && castles[c].lord == 0; });
    return ChooseCastleOnMapFirst(rows, count);
}

int ChooseLordCandidate(int commander) {
    ListRow rows[kPersonListRows];
    const int count =
        FillPersonChoice(rows, uiState.actingPerson, [commander](int id) { return IsLordCandidate(commander, id) == 1; });
    // Those on a duty are marked.
    for (int i = 0; i < count; ++i) rows[i].flagged = persons[rows[i].id].duty > 0 ? 1 : 0;
    const int picked = PickPersonChoice(rows, count);
    // The pick is tested again, so only a candidate comes back; anything else reads as 0.
    return IsLordCandidate(commander, picked) == 1 ? picked : 0;
}

int ChooseTransferCastle(int other, int commander) {
    ListRow rows[kCastleListRows];
    // other is the castle already chosen on the far side; leaving it out keeps source and
    // destination apart.
    const int count =
        FillCastleChoice(rows, [other, commander](int c) { return c != other && IsUnderDirectCommand(commander, c) == 1; });
    return ChooseCastleOnMapFirst(rows, count);
}

// Draws a framed window holding one item and folds that item's hover into *hovered, so several
// such windows share one hovered code.
void ButtonWindow(int x, int y, int w, int h, const char* label, int state, int code, int* hovered) {
    DrawWindowFrame(x, y, w, h, 255);
    *hovered = HoverCommandItem(*hovered, x + 10, y + 10, label, state, code);
}

}  // namespace

void RunAppointCastleLord() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    // Without a valid acting person no window opens.
    if (acting == 0) return;
    // Both slots start empty on each opening, so 決定 starts grey.
    uiState.selectedCastle = 0;
    uiState.currentOfficer = 0;
    WarpPointer(kAppointPointerX, kAppointPointerY);
    while (BeginCommandFrame()) {
        const int castle = uiState.selectedCastle, person = uiState.currentOfficer;
        if (castle > 0) DrawCastlePanel(castle, kAppointPanelX, kAppointPanelY, 0);
        if (person > 0) DrawPersonBasicPage(person, kAppointPageX, kAppointPageY);
        DrawWindowFrame(kAppointX, kAppointY, kAppointW, kAppointH, 255);
        const int x = kAppointX + 10, y = kAppointY + 10;
        int hovered = chooseNothing;
        hovered = HoverCommandItem(hovered, x, y, "対象城", 0, chooseCastle);
        hovered = HoverCommandItem(hovered, x, y + kRow, "任命人物", 0, choosePerson);
        // State 1 greys 決定 until a castle and a person are both chosen.
        hovered = HoverCommandItem(hovered, x, y + 2 * kRow, "決定", castle > 0 && person > 0 ? 0 : 1, chooseDecide);
        hovered = HoverCommandItem(hovered, x, y + 3 * kRow, "中止", 0, chooseCancel);
        EndCommandFrame();
        // A choice backed out of holds nothing: "決定" waits for a new one.
        const bool goesOn = TakeCommandClick(hovered, chooseNothing, [&](int choice) {
            switch (choice) {
                case chooseCastle: uiState.selectedCastle = ChooseLordlessCastle(acting); return true;
                case choosePerson: uiState.currentOfficer = ChooseLordCandidate(acting); return true;
                // castle and person are the values read at the top of this frame, the same ones
                // drawn on the panels.
                case chooseDecide: OfferCastleLordship(person, castle); return false;
                case chooseCancel: return false;
                default: return true;
            }
        });
        if (!goesOn) return;
    }
}

void RunTransferCastleLord(int source, int commander) {
    // A valid source passed in is fixed: the window opens with it chosen and its button is drawn
    // with state 1.
    const bool fixed = CastleOrNone(source) > 0;
    uiState.selectedCastle = CastleOrNone(source);
    uiState.secondCastle = 0;
    WarpPointer(kTransferPointerX, kTransferPointerY);
    while (BeginCommandFrame()) {
        const int from = uiState.selectedCastle, to = uiState.secondCastle;
        if (from > 0) DrawCastlePanel(from, kSourcePanelX, kPanelY, 0);
        if (to > 0) DrawCastlePanel(to, kDestinationPanelX, kPanelY, 0);
        int hovered = chooseNothing;
        DrawWindowFrame(kDecideX, kDecideY, kDecideW, kDecideH, 255);
        hovered = HoverCommandItem(hovered, kDecideX + 10, kDecideY + 10, "決定", from > 0 && to > 0 ? 0 : 1, chooseDecide);
        hovered = HoverCommandItem(hovered, kDecideX + 10, kDecideY + 10 + kRow, "中止", 0, chooseCancel);
        ButtonWindow(kSourceX, kChoiceY, kChoiceW, kChoiceH, "移転元", fixed ? 1 : 0, chooseSource, &hovered);
        ButtonWindow(kDestinationX, kChoiceY, kChoiceW, kChoiceH, "移転先", 0, chooseDestination, &hovered);
        DrawWindowFrame(kArrowX, kArrowY, kArrowW, kArrowH, 255);
        DrawCommandText(kArrowX + 20, kArrowY + 10, "→");
        EndCommandFrame();
        const bool goesOn = TakeCommandClick(hovered, chooseNothing, [&](int choice) {
            switch (choice) {
                case chooseSource: uiState.selectedCastle = ChooseTransferCastle(to, commander); break;
                case chooseDestination: uiState.secondCastle = ChooseTransferCastle(from, commander); break;
                case chooseDecide:
                    ExchangeCastleResidences(from, to);
                    ShowMessage("移転させました");
                    // Both slots are emptied so no castle stays selected after the exchange.
                    uiState.selectedCastle = uiState.secondCastle = 0;
                    return false;
                case chooseCancel: return false;
                default: break;
            }
            // After any source or destination pick, this keeps the two slots from naming the same
            // castle.
            if (uiState.secondCastle == uiState.selectedCastle) uiState.secondCastle = 0;
            return true;
        });
        if (!goesOn) return;
    }
}

void RunDismissCastleLord(int commander) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    ListRow rows[kCastleListRows];
    // Pickable castles are those under the commander's direct command whose lord is someone other
    // than the acting person.
    const int count = FillCastleChoice(rows, [commander, acting](int c) {
        const int lord = PersonOrNobody(castles[c].lord);
        return IsUnderDirectCommand(commander, c) == 1 && lord > 0 && lord != acting;
    });
    // place outlives each showing, so after a no the choice comes back on the page and view the
    // player left.
    CastleChoicePlace place = MapFirstPlace(count);
    while (CommandScreenGoesOn()) {
        const int castle = ChooseCastleOnMapFirst(rows, count, &place);
        if (castle == 0) return;
        const int lord = PersonOrNobody(castles[castle].lord);
        ConcatTextLong(textLine, PersonName(lord), "を解任しますか？");
        // Any answer but yes shows the choice again.
        if (AskYesNo(textLine) != 1) continue;
        PunishmentOrder order{lord, punishDismiss, 0};
        ApplyPunishment(order);
        return;
    }
}

void RequestResidenceChange() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    // Every castle is asked for at the same price, kResidenceChangePrice.
    const int castle = AskSuperiorForCastle([](int) { return kResidenceChangePrice; }, "発言力が足りません。この提案には発言力が",
                                            "この提案をするには発言力が", lineAskToMoveSeat);
    // A result of 0 ends the request with nothing exchanged or paid.
    if (castle == 0) return;
    // The acting person's current home and the granted castle trade residences, and only then is
    // the influence paid.
    ExchangeCastleResidences(persons[acting].homeCastle, castle);
    PayInfluence(acting, kResidenceChangePrice);
}

void RequestCastleLordship() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int superior = PersonOrNobody(persons[acting].superior);
    if (acting == 0) return;
    // The chosen castle lives only in this local, so each opening starts with none.
    int castle = 0;
    WarpPointer(kLordshipPointerX, kLordshipPointerY);
    while (BeginCommandFrame()) {
        // Recomputed every frame from the current pick; before a castle is chosen it is the price
        // for castle 0.
        const int price = CastleLordshipPrice(castle);
        const int x = kLordshipX + 10, y = kLordshipY + 10;
        DrawWindowFrame(kLordshipX, kLordshipY, kLordshipW, kLordshipH, 255);
        int hovered = chooseNothing;
        hovered = HoverCommandItem(hovered, x, y, "対象城", 0, chooseCastle);
        if (castle > 0) DrawCommandText(x + 70, y, CastleName(castle));
        DrawCommandText(x, y + kRow, "必要発言力");
        // textLine becomes the price followed by the acting person's influence in brackets, e.g.
        // 300(1200).
        ConcatTextNumber(textLine, "", price);
        ConcatTextLong(textLine, textLine, "(");
        ConcatTextNumberLong(textLine, textLine, persons[acting].influence);
        ConcatTextLong(textLine, textLine, ")");
        DrawCommandText(x + 90, y + kRow, textLine);
        // 決定 is active (state 0) only with a castle chosen and enough influence for its price.
        const int ready = castle > 0 && HasInfluenceFor(acting, price) == 1 ? 0 : 1;
        hovered = HoverCommandItem(hovered, x, y + 3 * kRow, "決定", ready, chooseDecide);
        hovered = HoverCommandItem(hovered, x + 70, y + 3 * kRow, "中止", 0, chooseCancel);
        EndCommandFrame();
        const bool goesOn = TakeCommandClick(hovered, chooseNothing, [&](int choice) {
            switch (choice) {
                // The castles offered are the lordless ones under the superior's direct command,
                // not the acting person's.
                case chooseCastle: castle = ChooseLordlessCastle(superior); return true;
                case chooseDecide: AppointCastleLord(castle); return false;
                case chooseCancel: return false;
                default: return true;
            }
        });
        if (!goesOn) return;
    }
}

// AskYesNo's answer is returned unchanged; 1 means yes, as in the other windows here.
int AskToObeyMoveOrder() { return AskYesNo("命令に従い居城を移転しますか？"); }
