/*
 * Greys the rows of the family menu and carries out the hand-over of direct retainers.
 * ComputeHandOverTotal and CanConfirmHandOver judge a YorikiOrder by its commander's fief and
 * expenses. GrantDirectRetainer repeats that check, reassigns each accepted person, clears the
 * order, and then recounts castle staff and house totals.
 */
#include "personal/family_status.h"

#include <initializer_list>

#include "domestic/yoriki.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/task_persons.h"
#include "world/world_queries.h"

void GetFamilyStatusMenuAvailability(int person, int32_t* greyed) {
    const Person& p = persons[PersonOrNobody(person)];
    const bool married = PersonOrNobody(p.spouse) > 0;
    const bool daimyo = p.status == statusDaimyo;
    // Rows follow kFamilyMenuOrder, so greyed[row] lines up with the menu's labels and not with
    // the FamilyCommand values.
    for (int row = 0; row < kFamilyMenuEntries; ++row) {
        bool off = false;
        switch (kFamilyMenuOrder[row]) {
            case familyMarry: off = married; break;
            case familyAskForMarriage: off = daimyo || married; break;
            case familyAskForAdoption: off = daimyo; break;
            // Retiring is open only above statusRetainer, and going ronin only at exactly
            // statusRetainer.
            case familyRetire: off = p.status <= statusRetainer; break;
            case familyGoRonin: off = p.status != statusRetainer; break;
            default: break;
        }
        greyed[row] = off ? 1 : 0;
    }
}

int ComputeHandOverTotal(const YorikiOrder& order) {
    const int k = PersonOrNobody(order.commander);
    if (k == 0) return 0;
    int total = persons[k].expenses;
    for (int32_t slot : order.persons)
        if (const int p = PersonOrNobody(slot); p > 0) total += persons[p].fief;
    return total;
}

int CanConfirmHandOver(const YorikiOrder& order) {
    const int k = PersonOrNobody(order.commander);
    if (k == 0 || PersonOrNobody(order.persons[0]) == 0) return 0;
    // For example, a fief of 5000 leaves 3800 after the reserve of 1200, so any total up to 3800
    // is confirmed.
    return persons[k].fief - kHandOverReserve >= ComputeHandOverTotal(order) ? 1 : 0;
}

int GrantDirectRetainer(YorikiOrder& order) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int k = PersonOrNobody(order.commander);
    int count = 0, first = 0;
    // The recipient must himself be lendable by the acting person; each person is then checked
    // again with the recipient as the third argument.
    if (acting > 0 && CanConfirmHandOver(order) == 1 && IsLendableRetainer(acting, k, 0, 0) == 1) {
        for (int32_t slot : order.persons) {
            const int p = PersonOrNobody(slot);
            if (p == 0 || IsLendableRetainer(acting, p, k, 1) == 0) continue;
            persons[p].superior = k;
            persons[p].duty = dutyNone;
            DropPlayersPosts(p);
            FollowSuperiorsHomeCastle(k, p);
            // first keeps the first person moved so the message can name him; "等" is appended when
            // others followed.
            if (count++ == 0) first = p;
        }
    }
    // The order is cleared whether or not anyone moved.
    order = YorikiOrder{};
    if (count == 0) return 0;
    if (IsPlayerPerson(acting)) {
        CopyText(textLine, fullNames[first]);
        if (count > 1) ConcatTextLong(textLine, textLine, "等");
        ConcatTextLong(textLine, textLine, "を直臣として下しました。");
        ShowMessage(textLine);
    }
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    // Once the moves are done, the recipient's expenses become the sum of his subordinates' fiefs.
    persons[k].expenses = SumSubordinateFiefs(k);
    return 1;
}
