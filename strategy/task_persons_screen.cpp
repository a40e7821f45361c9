/*
 * Builds person lists for magistrate tasks and for the player's retinue choices. Rows come from
 * the persons table, each scored with a count of helpful effects. The player picks through
 * ShowPersonList; a computer lord's rows and per-row scores go to PickBestCandidate.
 * RequestPersonForTask first makes sure someone under the lord stands at his location and adds
 * spoken lines when the player is involved. The staff officer and attendant screens list the
 * acting person's direct subordinates at his home castle, tick the current holders and pass the
 * result on to the appointment calls.
 */
#include "strategy/task_persons_screen.h"

#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

// A candidate below this many action points gets a disabled row (state 1).
const int kMinTaskActionPoints = 30;
// The ShowPersonList result that confirms the attendants list; any other result cancels the
// choice.
const int kListDecided = 99;

// Effects that help with every task, and the one that helps with this task.
int CountTaskEffects(int person, int task) {
    static const int kAnyTask[3] = {48, 128, 145};
    int count = 0;
    for (int effect : kAnyTask) {
        if (FindEffectSource(person, effect) > 0) ++count;
    }
    int own = 0;
    switch (task) {
        case 0: case 5: own = 12; break;
        case 1: own = 13; break;
        case 2: own = 14; break;
        case 3: case 8: case 9: case 10: case 11: own = 51; break;
        case 4: own = 52; break;
        case 6: own = 55; break;
        case 7: own = 56; break;
        default: break;
    }
    if (own > 0 && FindEffectSource(person, own) > 0) ++count;
    return count;
}

// Which ability columns the list tints for the task.
int TaskHighlight(int task) {
    switch (task) {
        case 2: return 18;
        case 6: return 6;
        case 7: return 4;
        default: return 5;
    }
}

void ClearRows(ListRow* rows) {
    for (int i = 0; i < kPersonListRows; ++i) rows[i] = ListRow{};
}

// Any pick outside 0..personLimit-1 becomes 0, meaning nobody.
int PersonResult(int picked) { return picked < 0 || picked >= personLimit ? 0 : picked; }

// Those who live in the acting person's castle and serve him directly:
// candidates for his staff officer and attendants. Returns the row count.
int FillRetinueRows(ListRow* rows, int acting) {
    ClearRows(rows);
    if (!IsValidPersonId(acting)) return 0;
    int count = 0;
    for (int p = 1; p < personLimit; ++p) {
        const Person& q = persons[p];
        if (q.state != personActive || p == acting || q.superior != acting) continue;
        if (q.homeCastle != persons[acting].homeCastle) continue;
        ListRow& row = rows[count++];
        row.id = p;
        // Relations here are measured against the acting person, whereas ChoosePersonForTask
        // measures them against the player.
        SetPersonRowRelations(row, acting);
    }
    return count;
}

}  // namespace

int RequestPersonForTask(int lord, int task) {
    if (lord <= 0 || !IsValidPersonId(lord)) return 0;
    const Person& l = persons[lord];
    bool candidate = false;
    // Only persons whose superior is the lord count here, though the list itself would also offer
    // the lord. A lord with nobody under him at his location gets 0 and no list.
    for (int p = 1; p < personLimit && !candidate; ++p) {
        const Person& q = persons[p];
        candidate = q.state > 0 && q.location == l.location && q.injury != injuryDead &&
                    q.superior == lord;
    }
    if (!candidate) return 0;
    const int player = gameHeader.playerPerson;
    if (lord == player) {
        ShowSpokenLine(lord, 0, l.status < statusCastleLord ? lineSetToWork : lineSetToRaiseTown);
    }
    const int chosen = ChoosePersonForTask(lord, task);
    // The exchange is only spoken when the player is the lord or the chosen one, and someone other
    // than the lord was picked.
    if ((lord == player || chosen == player) && chosen > 0 && chosen != lord) {
        ShowSpokenLine(lord, chosen, lineAssignTask);
        ShowSpokenLine(chosen, lord, lineAcceptTask);
    }
    return chosen;
}

int ChoosePersonForTask(int lord, int task) {
    ListRow rows[kPersonListRows];
    int32_t taskScores[kPersonListRows];
    ClearRows(rows);
    if (lord <= 0 || !IsValidPersonId(lord)) return 0;
    const int player = gameHeader.playerPerson;
    const Person& l = persons[lord];
    int count = 0;
    for (int p = 1; p < personLimit; ++p) {
        const Person& q = persons[p];
        if (q.state <= 0 || q.location != l.location || q.injury == injuryDead) continue;
        // The lord himself is listed too, besides those he leads.
        if (p != lord && q.superior != lord) continue;
        ListRow& row = rows[count];
        row.id = p;
        // A subordinate already on a duty is flagged and disabled; the lord's own duty never
        // blocks him.
        const bool holdsDuty = q.duty > 0 && p != lord;
        if (q.actionPoints < kMinTaskActionPoints || holdsDuty) row.state = 1;
        if (holdsDuty) row.flagged = 1;
        row.skillCount = CountTaskEffects(p, task);
        SetPersonRowRelations(row, player);
        // The computer's score is politics for tasks 0..4, plus 50 for any matching effect. For
        // example, politics 70 with one effect scores 120 on task 1, but only 50 on task 6.
        taskScores[count] = (task >= 0 && task <= 4 ? q.politics : 0) + (row.skillCount > 0 ? 50 : 0);
        ++count;
    }
    int picked = 0;
    if (lord == player) {
        ListPage page = {0, LastListPage(count)};
        PersonListView view = {personColumnsAbilities, TaskHighlight(task)};
        picked = ShowPersonList(rows, &page, &view, 1, 1);
    } else {
        picked = PickBestCandidate(lord, rows, taskScores);
    }
    return PersonResult(picked);
}

void ChooseStaffOfficer() {
    ListRow rows[kPersonListRows];
    const int count = FillRetinueRows(rows, uiState.actingPerson);
    for (int i = 0; i < count; ++i) {
        // The current staff officer is pre-ticked, and skillCount is 1 when the person has the
        // foresight effect.
        if (rows[i].id == gameHeader.staffOfficer) rows[i].ticked = 1;
        rows[i].skillCount = FindEffectSource(rows[i].id, kEffectForesight) > 0 ? 1 : 0;
    }
    ListPage page = {0, LastListPage(count)};
    PersonListView view = {personColumnsAbilities, 15};
    const int picked = ShowPersonList(rows, &page, &view, 1, 1);
    // A quit leaves the appointment as it was.
    if (uiState.quitFlag) return;
    AppointStaffOfficer(PersonResult(picked));
}

void ChooseAttendants() {
    ListRow rows[kPersonListRows];
    static const int kEscortEffects[3] = {kEffectMastery, kEffectGrandMastery, kEffectSwordsmanship};
    const int count = FillRetinueRows(rows, uiState.actingPerson);
    for (int i = 0; i < count; ++i) {
        const int p = rows[i].id;
        if (p == gameHeader.attendant1 || p == gameHeader.attendant2) rows[i].ticked = 1;
        for (int effect : kEscortEffects) {
            if (FindEffectSource(p, effect) > 0) ++rows[i].skillCount;
        }
    }
    ListPage page = {0, LastListPage(count)};
    PersonListView view = {personColumnsAbilities, 6};
    if (ShowPersonList(rows, &page, &view, 0, 2) != kListDecided || uiState.quitFlag) return;
    int first = 0, second = 0;
    // Takes the first two ticked rows in list order; with fewer ticks the rest stay 0.
    for (int i = 0; i < kPersonListRows && rows[i].id != 0; ++i) {
        if (rows[i].ticked != 1) continue;
        if (first == 0) {
            first = rows[i].id;
        } else if (second == 0) {
            second = rows[i].id;
        }
    }
    AppointAttendants(first, second);
}
