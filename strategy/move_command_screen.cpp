/*
 * Runs the move command. It builds a castle list that marks where the acting person can go with
 * his points and puts the pointer on his present castle. The player then picks from the list or
 * the map until he confirms a castle, cancels or the game quits. A confirmed pick pays the move
 * through MoveToCastle. Afterwards the view follows him if his castle changed and the arrival
 * events run, unless the game is quitting.
 */
#include "strategy/move_command.h"

#include "battle/castle_routes.h"
#include "events/arrival_events.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "widgets/castle_list.h"
#include "widgets/list_screen.h"
#include "world/castle.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// The pause between picks keeps the loop from spinning while the player declines a castle.
const int kRetryWaitMs = 30;

// One row per castle on the map: white where the roads and the person's
// points take him, green (never chosen) where he stands.
int BuildMoveRows(ListRow* rows, int person, int from, bool rider) {
    // Every row is reset so that rows past count read as empty.
    for (int i = 0; i < kCastleListRows; ++i) rows[i] = ListRow{};
    const int points = persons[person].actionPoints;
    int count = 0;
    for (int c = 1; c <= kLastCastle && count < kCastleListRows; ++c) {
        if (!IsCastleOnMap(c)) continue;
        ListRow& row = rows[count++];
        row.id = c;
        // A row starts unselectable (state 1) and turns white only after the tests below.
        row.state = 1;
        CastleRowKnowledge(row) = GetPlayerKnowledgeOfCastle(c);
        // A castle counts as joined by a direct link or by a route through castles of any owner.
        const bool joined = castleLinks[from][c] != 0 ||
                            IsCastleReachable(persons[person].house, from, c, routeAnyOwner) == 1;
        if (!joined) continue;
        // Under the 全城 rule (moveRange 1) points do not limit the choice; otherwise the road cost
        // must not exceed his points.
        if (gameHeader.moveRange != 1 && points < ComputeRoadCost(from, c, rider ? 1 : 0)) continue;
        row.state = 0;
        CastleRowRing(row) = 1;
    }
    // The present castle is forced back to state 1 with ring 2 even if the first pass made it
    // white.
    for (int i = 0; i < count; ++i) {
        if (rows[i].id != from) continue;
        rows[i].state = 1;
        CastleRowRing(rows[i]) = 2;
    }
    return count;
}

// Puts the pointer on the castle's square at the current zoom.
void PointAtCastle(int castle) {
    if (settings.noMouseWarp != 0) return;
    const Castle& c = castles[castle];
    // At full zoom map coordinates are screen coordinates; otherwise the map is drawn at half
    // size, so they are halved before the scroll is taken off.
    if (uiState.strategyZoom == mapZoomFull) {
        SetMousePosition(c.mapX - uiState.strategyScrollX, c.mapY - uiState.strategyScrollY);
    } else {
        SetMousePosition(c.mapX / 2 - uiState.strategyScrollX, c.mapY / 2 - uiState.strategyScrollY);
    }
}

// "<castle>へ移動しますか？（行動力<points>-<charge>)"
void BuildMoveQuestion(int castle, int points, int charge) {
    CopyText(textLine, castleNames[castle]);
    ConcatTextLong(textLine, textLine, "へ移動しますか？（行動力");
    ConcatTextNumberLong(textLine, textLine, points);
    ConcatTextLong(textLine, textLine, "-");
    ConcatTextNumberLong(textLine, textLine, charge);
    ConcatTextLong(textLine, textLine, ")");
}

}  // namespace

void RunMoveCommand() {
    const int person = uiState.actingPerson;
    const int from = uiState.selectedCastle;
    if (person <= 0 || !IsValidPersonId(person) || !IsCastleOnMap(from)) return;
    const bool rider = HasItemOfKind(person, itemHorse) == 1;
    ListRow rows[kCastleListRows];
    const int count = BuildMoveRows(rows, person, from, rider);
    ListPage page{0, LastListPage(count)};
    CastleListView view{castleColumnsRule, 1};
    PointAtCastle(from);

    while (uiState.quitFlag == 0) {
        // A pick below 1 is a cancel and ends the loop; a value above kLastCastle is ignored.
        const int picked = PickCastleInListOrMap(rows, &page, &view);
        if (picked < 1 || uiState.quitFlag != 0) break;
        if (picked <= kLastCastle) {
            const Person& p = persons[person];
            const int charge = ComputeMoveCharge(from, picked, rider ? 1 : 0);
            BuildMoveQuestion(picked, p.actionPoints, charge);
            // A no keeps the list open for another pick; a yes moves him and leaves.
            if (AskYesNo(textLine) == 1) {
                MoveToCastle(person, from, picked, rider ? 1 : 0);
                break;
            }
        }
        if (uiState.quitFlag != 0) break;
        Sleep(kRetryWaitMs);
    }
    // Quitting skips the recentring and the arrival events.
    if (uiState.quitFlag != 0) return;

    const int now = persons[person].location;
    // After a cancel his location is unchanged and the view stays put.
    if (now != uiState.selectedCastle) {
        uiState.selectedCastle = now;
        CentreViewOnCastle(now);
    }
    RunCastleArrivalEvents();
}
