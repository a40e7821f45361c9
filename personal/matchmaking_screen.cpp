/*
 * Runs the family command dialogs: match-making, adoption and marriage. Each dialog is a frame
 * loop that draws between BeginCommandFrame and EndCommandFrame, threads the hovered code through
 * every item it draws, and hands that code to TakeCommandClick, whose lambda returns whether the
 * dialog goes on. Candidates come from list screens filled with the tests in matchmaking.cpp. "決定"
 * calls MakeKin, AdoptPerson or MarryPerson, and each of these checks the choice again itself.
 */
#include "personal/matchmaking.h"


#include "domestic/command_window.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

// Shown in a name window while no person is chosen.
const char* const kNobodyName = "－－－－－－－－";

// chooseNothing also means that no item is hovered; the other values are the codes the name
// windows and buttons report.
enum DialogChoice { chooseNothing = 0, chooseFirst, chooseSecond, chooseDecide, chooseCancel };

// A small window holding a caption and the chosen person's name as a button.
int DrawNameWindow(int hovered, int x, int y, int w, const char* caption, int person, int code) {
    DrawWindowFrame(x, y, w, 35, 255);
    DrawCommandText(x + 10, y + 10, caption);
    // A person is named only when PersonOrNobody accepts the id; 0 and any rejected id show the
    // dashes.
    const char* name = PersonOrNobody(person) > 0 ? fullNames[person] : kNobodyName;
    return HoverCommandItem(hovered, x + 40, y + 10, name, 0, code);
}

// "決定" (greyed unless ready) and "中止" side by side from (x, y).
int DrawDecideAndCancel(int hovered, int x, int y, bool ready) {
    hovered = HoverCommandItem(hovered, x, y, "決定", ready ? 0 : 1, chooseDecide);
    return HoverCommandItem(hovered, x + 50, y, "中止", 0, chooseCancel);
}

// The adoption and marriage dialogs: one child chosen, the influence a
// request needs, "決定" taking him. A marriage ends the dialog.
void RunChildDialog(int mode, const char* caption) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    if (acting == 0) return;
    const bool request = mode == familyAdoptionRequest || mode == familyMarriageRequest;
    const bool adoption = mode == familyAdoption || mode == familyAdoptionRequest;
    int child = 0;
    WarpPointer(295, 220);
    while (BeginCommandFrame()) {
        int hovered = chooseNothing;
        if (child > 0) DrawPersonBasicPage(child, 220, 25);
        hovered = DrawNameWindow(hovered, 235, 210, 190, caption, child, chooseFirst);
        DrawWindowFrame(250, 260, 140, 75, 255);
        int need = 0;
        // The cost is shown only for a request with a child chosen; a plain adoption or marriage
        // shows 0.
        if (request && child > 0) need = adoption ? ComputeAdoptionVoiceCost(child) : ComputeMarriageVoiceCost(child);
        DrawCommandValue(260, 270, 90, "必要発言力", need);
        // CanTakeChild is asked again on every frame, so the button follows the child's and the
        // influence's current state.
        hovered = DrawDecideAndCancel(hovered, 270, 300, child > 0 && CanTakeChild(acting, child, mode) == 1);
        EndCommandFrame();
        const bool goesOn = TakeCommandClick(hovered, chooseNothing, [&](int choice) {
            if (choice == chooseCancel) return false;
            if (choice == chooseFirst) child = ChooseFamilyCandidate(mode);
            if (choice == chooseDecide) {
                const int taken = child;
                // The choice is cleared whatever the outcome, so the window starts empty again.
                child = 0;
                if (adoption) {
                    AdoptPerson(taken, mode);
                    return true;
                }
                // Subtracting familyMarriage turns modes 2 and 3 into MarryPerson's 0 and 1. A
                // wedding that goes through returns 1 and ends the dialog; a refused one keeps it
                // open.
                return MarryPerson(taken, mode - familyMarriage) == 0;
            }
            return true;
        });
        if (!goesOn) return;
    }
}

}  // namespace

int PickMakeKinCandidate(int side) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    ListRow rows[kPersonListRows] = {};
    const int count = FillPersonChoice(
        rows, acting, [acting, side](int id) { return IsMakeKinCandidate(acting, id, side) == 1; });
    SortPersonList(rows, personSortGrade);
    const int picked = PickPersonChoice(rows, count);
    // Only ids 1..1999 count as a pick, the same range the family commands accept; anything else
    // reads as none picked.
    return picked >= 1 && picked <= 1999 ? picked : 0;
}

void RunMakeKinDialog() {
    if (PersonOrNobody(uiState.actingPerson) == 0) return;
    int groom = 0, bride = 0;
    WarpPointer(175, 220);
    while (BeginCommandFrame()) {
        int hovered = chooseNothing;
        if (groom > 0) DrawPersonBasicPage(groom, 110, 25);
        if (bride > 0) DrawPersonBasicPage(bride, 330, 25);
        hovered = DrawNameWindow(hovered, 150, 210, 160, "婿", groom, chooseFirst);
        hovered = DrawNameWindow(hovered, 330, 210, 160, "姫", bride, chooseSecond);
        DrawWindowFrame(270, 260, 100, 35, 255);
        hovered = DrawDecideAndCancel(hovered, 275, 270, groom > 0 && bride > 0);
        EndCommandFrame();
        const bool goesOn = TakeCommandClick(hovered, chooseNothing, [&](int choice) {
            switch (choice) {
                case chooseFirst: groom = PickMakeKinCandidate(makeKinGroom); break;
                case chooseSecond: bride = PickMakeKinCandidate(makeKinBride); break;
                case chooseDecide:
                    // MakeKin checks both candidates again itself. Either way, both picks are
                    // cleared and the dialog stays open for another match.
                    MakeKin(groom, bride);
                    groom = bride = 0;
                    break;
                case chooseCancel: return false;
                default: break;
            }
            return true;
        });
        if (!goesOn) return;
    }
}

void RunAdoptionDialog(int mode) {
    RunChildDialog(mode == 1 ? familyAdoptionRequest : familyAdoption, "養子");
}

void RunMarriageDialog(int mode) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    // The caption names the partner by the acting person's sex: a woman picks a husband (夫),
    // anyone else a wife (妻).
    const char* caption = persons[acting].sex == sexFemale ? "夫" : "妻";
    RunChildDialog(mode == 1 ? familyMarriageRequest : familyMarriage, caption);
}

int ChooseFamilyCandidate(int mode) {
    ListRow rows[kPersonListRows] = {};
    // BuildFamilyCandidates clears and fills the rows; sorting by grade reorders them before the
    // pick.
    const int count = BuildFamilyCandidates(rows, mode);
    SortPersonList(rows, personSortGrade);
    const int picked = PickPersonChoice(rows, count);
    return picked >= 1 && picked <= 1999 ? picked : 0;
}
