/*
 * Player commands for setting the home castle and holding a tea party; a computer host skips the
 * screens and runs HostComputerTeaParty.
 */
#include "personal/home_and_tea.h"

#include "shell/dialog.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

ListRow guestRows[kPersonListRows];

}  // namespace

void RunSetHomeCommand() {
    const int a = uiState.actingPerson;
    if (!IsValidPersonId(a)) return;
    if (AskYesNo("この場所を本所在地にしますか？") == 1) SetHomeCastleRecursive(a);
}

void RunTeaParty() {
    const int a = uiState.actingPerson;
    if (!IsValidPersonId(a)) return;
    if (!IsPlayerPerson(a)) {
        HostComputerTeaParty();
        return;
    }
    if (const char* why = CheckTeaPartyHost(a); why != nullptr) {
        ShowMessage(why);
        return;
    }
    const int count = GatherTeaPartyCandidates(guestRows, a);
    ListPage page{0, LastListPage(count)};
    PersonListView view{personColumnsRelations, 0};
    // The party is held only when the list ends with kPersonListDecided; guestRows keeps its ticks
    // for HoldTeaParty.
    if (ShowPersonList(guestRows, &page, &view, 0, kTeaPartyMaxGuests) != kPersonListDecided) return;
    HoldTeaParty(guestRows);
}
