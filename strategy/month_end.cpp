/*
 * Runs the month end in a fixed order: castle visibility, a recount, the date, random and
 * historical events, the tavern hand's term, then houses, castles, stipends and persons, and a
 * final recount once castle lords and posts are settled.
 */
#include "strategy/month_end.h"

#include "events/historical_event_checks.h"
#include "events/random_events.h"
#include "personal/castle_knowledge.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "strategy/month_end_castles.h"
#include "strategy/stipends.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

const int kMonthsPerTurn = 2;
const int kLastYear = 9999;
const int kMostTurns = 99999;
const int kStipendMonth = 9;

// HelperKind of the tavern's hired hands; each says his line on leaving.
const int kFirstHelperKind = 10;   // ronin
const int kLastHelperKind = 14;    // sword master

// The three counts are taken together so that castle personnel, house totals and per-house person
// counts agree.
void RecountEverything() {
    RecountCastlePersonnel();
    RecomputeHouseTotals();
    CountPersonsPerHouse();
}

void AdvanceDate() {
    GameHeader& h = gameHeader;
    h.month += kMonthsPerTurn;
    h.phaseStep = 0;
    h.turnsElapsed += 1;
    // Any month past 12 wraps to 1, so both 11 and 12 lead to month 1 of the next year.
    if (h.month > 12) {
        h.month = 1;
        h.year += 1;
    }
    if (h.year > kLastYear) h.year = kLastYear;
    if (h.turnsElapsed > kMostTurns) h.turnsElapsed = kMostTurns;
}

// The hand hired at the tavern serves out his term and takes his leave.
void RunDownHiredHand() {
    GameHeader& h = gameHeader;
    if (h.hiredHelper <= 0) return;
    h.hiredHelperMonths -= 1;
    if (h.hiredHelperMonths > 0) return;
    // Only helper kinds 10 to 14 speak a farewell, chosen by offset: kind 12 speaks the third
    // line. Any other kind is dismissed silently.
    if (h.hiredHelper >= kFirstHelperKind && h.hiredHelper <= kLastHelperKind) {
        uiState.messageContext[contextListener] = h.playerPerson;
        BuildSpeechLine(textLine, kNamelessPerson,
                        lineFirstHelperFarewell + h.hiredHelper - kFirstHelperKind);
        ShowStyledMessage(textLine, -1, -1, 2);
        WaitFrames(0);
    }
    h.hiredHelper = 0;
    h.hiredHelperMonths = 0;
}

}  // namespace

void ProcessMonthEnd() {
    if (gameHeader.revealAllCastles == 1) RevealAllCastles();
    RecountEverything();
    AdvanceDate();
    RunTurnRandomEvents();
    CheckHistoricalEvents();
    RunDownHiredHand();
    ProcessHousesMonthly();
    ProcessCastlesMonthly();
    // The new month: the year's stipends come with the autumn harvest.
    if (gameHeader.month == kStipendMonth) PayStipends();
    ProcessPersonsMonthly();
    ValidateCastleLords();
    RecomputePosts();
    // Counted again because lords and posts may have changed since the first recount.
    RecountEverything();
}
