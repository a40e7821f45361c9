/*
 * Lets the player pick his own heir from the kin that BuildHeirCandidates lists, sorted and paged.
 * A pick opens that person's sheet, and only a yes on the question returns him; a quit returns 0.
 */
#include "battle/succession.h"


#include "shell/dialog.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "world/person.h"

int ChooseHeirByPlayer(int person) {
    ListRow rows[kPersonListRows] = {};
    const int count = BuildHeirCandidates(person, rows);
    if (count == 0) return 0;
    ShowMessage("後継者を決めてください");
    SortPersonList(rows, personSortStatus);
    ListPage page = {0, LastListPage(count)};
    PersonListView view = {personColumnsBasic, 0};
    // The house needs a head: a right click only brings the list back.
    while (uiState.quitFlag == 0) {
        const int picked = ShowPersonList(rows, &page, &view, 1, 1);
        if (uiState.quitFlag != 0) break;
        // Row ids outside 1 to personLimit - 1 just bring the list back.
        if (picked <= 0 || picked >= personLimit) continue;
        ShowPersonSheet(picked);
        if (uiState.quitFlag != 0) break;
        if (AskYesNo("この人物を後継者にしますか？") == 1) return picked;
    }
    return 0;
}
