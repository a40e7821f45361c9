#include "ai/person_turn.h"

#include "ai/castle_management.h"
#include "ai/diplomacy_decisions.h"
#include "ai/goods_transport.h"
#include "ai/personal_phase.h"
#include "ai/power_requests_covert.h"
#include "ai/recruitment_appointments.h"
#include "ai/war_decision.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kPhaseCount = 3;
const int kStatusCount = 5;

// [phase][status]: the masterless person never comes up in the strategy
// phase, and a retainer has nothing to do in the tactics phase.
const ComputerTurnRoutine kTurnRoutines[kPhaseCount][kStatusCount] = {
    {nullptr, RunRetainerStrategyTurn, RunCastleLordStrategyTurn, RunCommanderStrategyTurn,
     RunDaimyoStrategyTurn},
    {RunRoninTacticsTurn, nullptr, RunCastleLordTacticsTurn, RunCommanderTacticsTurn,
     RunDaimyoTacticsTurn},
    {RunMasterlessPersonalTurn, RunRetainerPersonalTurn, RunCastleLordPersonalTurn,
     RunCorpsCommanderPersonalTurn, RunDaimyoPersonalTurn},
};

const char* const kPhaseNames[kPhaseCount] = {"政略ターン", "戦術ターン", "個人ターン"};

// Frames of the progress panel skipped after each redraw.
const int kProgressPanelInterval = 10;

// Who runs the castle sequence: the three lords differ in when they recruit
// persons and whether they deal with the local powers.
enum CastleRunner { runnerDaimyo, runnerCommander, runnerCastleLord };

// A castle the player's own person holds keeps the policy the player gave it.
bool IsHeldByPlayer(int castle) {
    const int player = gameHeader.playerPerson;
    return player > 0 && castles[castle].lord == player;
}

bool Interrupted() { return uiState.quitFlag == 1 || uiState.mainState == GameState::playerDeathEnding; }

bool TurnStillRuns() { return uiState.quitFlag == 0 && uiState.mainState == GameState::strategyTurn; }

// A daimyo delegates everything he rules directly to the computer: the
// castle he stands in leaves manual, and his directly ruled castles go free
// whatever they were set to.
void RaiseDaimyoPolicies(int person) {
    const int here = persons[person].location;
    if (IsCastleOnMap(here) && castles[here].policy == policyManual) castles[here].policy = policyFree;
    const int house = persons[person].house;
    if (house <= 0) return;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (castles[c].house != house || castles[c].corpsCommander != 0 || IsHeldByPlayer(c)) continue;
        castles[c].policy = policyFree;
    }
}

// A corps commander's castles follow the policy of the castle he stands in.
void RaiseCommanderPolicies(int person) {
    const int here = persons[person].location;
    if (!IsCastleOnMap(here)) return;
    if (castles[here].policy == policyManual) castles[here].policy = policyFree;
    const int house = persons[person].house;
    if (house <= 0) return;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (castles[c].house != house || castles[c].corpsCommander != person || IsHeldByPlayer(c)) continue;
        castles[c].policy = castles[here].policy;
    }
}

// One castle's turn, on UiState.selectedCastle. False when the turn must
// stop: the patrol ended in the player's death, or the game is quitting.
bool RunCastleSequence(CastleRunner runner) {
    const int castle = uiState.selectedCastle;
    const int person = uiState.actingPerson;
    if (castles[castle].troops < 1) RecruitSoldiersAi();
    PatrolCastleAi();
    if (Interrupted()) return false;
    RunCastleMagistratesAi();
    switch (runner) {
        case runnerDaimyo:
            if (castles[castle].lord == person) RecruitMasterlessPersons();
            RecruitSoldiersAi();
            break;
        case runnerCommander:
            RecruitSoldiersAi();
            if (castles[castle].lord == person) RecruitMasterlessPersons();
            break;
        case runnerCastleLord:
            RecruitSoldiersAi();
            RecruitMasterlessPersons();
            break;
    }
    if (runner != runnerCastleLord && castles[castle].lord == person) RunLocalPowerRequestsAi();
    TrainSoldiersAi();
    RunCovertOperationsAi();
    AssignSoldiersAi();
    TransportSurplusAi();
    if (uiState.quitFlag == 1) return false;
    // The magistrate budgets set aside at the start go back to the treasury;
    // reservedGold keeps its value so later decisions of the turn can still
    // count it as spoken for.
    castles[castle].gold += castles[castle].reservedGold;
    return true;
}

// The castle sequence on every castle of the corps that the acting person
// runs himself and that is not left to the player (policy manual).
bool RunCorpsCastleSequences(int corps, CastleRunner runner) {
    for (int c = 1; c <= kLastCastle; ++c) {
        if (IsCastleInPersonsCharge(c, uiState.actingHouse, corps, uiState.actingPerson) == 0) continue;
        if (castles[c].policy <= policyManual) continue;
        uiState.selectedCastle = c;
        if (!RunCastleSequence(runner)) return false;
    }
    return true;
}

// The war decision of every castle of the corps the acting person runs
// himself, until one launches a campaign (or ends the turn).
void RunCorpsWarDecisions(int corps) {
    for (int c = 1; c <= kLastCastle && TurnStillRuns(); ++c) {
        if (IsCastleInPersonsCharge(c, uiState.actingHouse, corps, uiState.actingPerson) == 0) continue;
        uiState.selectedCastle = c;
        DecideWarAi();
    }
}

void RunCorpsTransports(int corps) {
    for (int c = 1; c <= kLastCastle && uiState.quitFlag == 0; ++c) {
        if (IsCastleInPersonsCharge(c, uiState.actingHouse, corps, uiState.actingPerson) == 0) continue;
        uiState.selectedCastle = c;
        TransportSurplusAi();
    }
}

// The acting person's home castle, or 0 when his record names none on the map.
// A lord or retainer without one has no castle to run: his routine stops
// where it would take up his castle, rather than read a castle record outside
// the table or run an empty one.
int ActingHomeCastle() {
    const int home = persons[uiState.actingPerson].homeCastle;
    return IsCastleOnMap(home) ? home : 0;
}

}  // namespace

ComputerTurnRoutine GetComputerTurnRoutine(int phase, int status) {
    if (phase < 0 || phase >= kPhaseCount || status < 0 || status >= kStatusCount) return nullptr;
    return kTurnRoutines[phase][status];
}

int IsCastleInPersonsCharge(int castle, int house, int corps, int person) {
    if (!IsCastleOnMap(castle) || house <= 0) return 0;
    const Castle& c = castles[castle];
    if (c.house != house || c.corpsCommander != corps) return 0;
    return (c.lord == 0 || c.lord == person) ? 1 : 0;
}

void RunComputerPersonTurn() {
    if (uiState.quitFlag == 1) return;
    const int person = uiState.actingPerson;
    // The nameless person stands in for no one here: when a battle opens the
    // tactics phase before anyone has acted, the acting word still holds 0,
    // and the turn engine must simply pick the first real person.
    if (person == kNamelessPerson || !IsValidPersonId(person)) {
        uiState.mainState = GameState::nextTurn;
        return;
    }

    uiState.actingHouse = persons[person].house;
    if (persons[person].status == statusDaimyo) RaiseDaimyoPolicies(person);
    if (persons[person].status == statusCorpsCommander) RaiseCommanderPolicies(person);
    if (persons[person].status >= statusCastleLord) {
        RecountCastlePersonnel();
        RecomputeHouseTotals();
        CountPersonsPerHouse();
    }

    // Highest status first, each test reading the status afresh: a person
    // who loses a post during his routine goes on with that of his new one,
    // but not once a campaign or an ending has taken over.
    for (int status = statusDaimyo; status >= statusMasterless; --status) {
        if (persons[person].status != status) continue;
        if (ComputerTurnRoutine routine = GetComputerTurnRoutine(gameHeader.phase, status)) routine();
        if (!TurnStillRuns()) break;
    }
    if (!TurnStillRuns()) return;

    persons[person].actedThisTurn = 1;
    persons[person].location = persons[person].homeCastle;
    uiState.mainState = GameState::nextTurn;
    ++gameHeader.actorsDone;
    ShowComputerProgress();
}

void RunDaimyoStrategyTurn() {
    ReorganiseCorpsAndCastles();
    DispatchAuxiliaries();
    RunDaimyoDiplomacyAi();
    if (!RunCorpsCastleSequences(0, runnerDaimyo)) return;
    RequestSuppliesAi();
}

void RunCommanderStrategyTurn() {
    ReorganiseCorpsAndCastles();
    DispatchAuxiliaries();
    if (!IsHouseDiplomacyForbidden()) RequestAidWhenWeak();
    if (!RunCorpsCastleSequences(uiState.actingPerson, runnerCommander)) return;
    RequestSuppliesAi();
}

void RunCastleLordStrategyTurn() {
    DispatchAuxiliaries();
    const int home = ActingHomeCastle();
    if (home == 0) return;
    uiState.selectedCastle = home;
    if (castles[home].policy > policyManual) {
        if (!IsHouseDiplomacyForbidden()) RequestAidWhenWeak();
        uiState.selectedCastle = home;
        if (!RunCastleSequence(runnerCastleLord)) return;
        RequestSuppliesAi();
    }
    // His own soldiers and the garrison train even under manual policy.
    uiState.selectedCastle = home;
    TrainSoldiersAi();
}

void RunRetainerStrategyTurn() {
    const int home = ActingHomeCastle();
    if (home == 0) return;
    uiState.selectedCastle = home;
    RecruitOwnSoldiersAi();
    PatrolCastleAi();
    if (Interrupted()) return;
    uiState.selectedCastle = home;
    TrainSoldiersAi();
}

void RunDaimyoTacticsTurn() {
    ReorganiseCorpsAndCastles();
    RunCorpsWarDecisions(0);
    // Goods still move after a launch: the army has already taken its share.
    RunCorpsTransports(0);
    if (TurnStillRuns()) RequestSuppliesAi();
}

void RunCommanderTacticsTurn() {
    ReorganiseCorpsAndCastles();
    RunCorpsWarDecisions(uiState.actingPerson);
    if (!TurnStillRuns()) return;
    RunCorpsTransports(uiState.actingPerson);
    RequestSuppliesAi();
}

void RunCastleLordTacticsTurn() {
    const int home = ActingHomeCastle();
    if (home == 0) return;
    uiState.selectedCastle = home;
    DecideWarAi();
    if (!TurnStillRuns()) return;
    uiState.selectedCastle = home;
    TransportSurplusAi();
}

void ShowComputerProgress() {
    if (gameHeader.thinkingPanelCountdown > 0) {
        --gameHeader.thinkingPanelCountdown;
        return;
    }
    const int percent = ComputePercentage(gameHeader.personsInPlay, gameHeader.actorsDone);
    if (PumpMessages() == -1) {
        uiState.quitFlag = 1;
        return;
    }
    SetDrawTarget(kDrawTargetBackScreen);
    DrawStrategyMap();
    DrawWindowFrame(5, 5, 220, 50, 255);
    if (gameHeader.personsInPlay > 0) {
        DrawBlendBox(15, 15, 2 * percent, 20, MakeScreenColor(50, 50, 200), 0, kBlendNone, 255);
    }
    const int phase = gameHeader.phase;
    if (phase >= 0 && phase < kPhaseCount) DrawTextAt(20, 35, kPhaseNames[phase], 55, 55, 55, font14);
    DrawTextAt(110, 35, "COM思考中…", 55, 55, 55, font14);
    DrawMouseCursor();
    PresentScreen();
    Sleep(1);
    gameHeader.thinkingPanelCountdown = kProgressPanelInterval;
}
