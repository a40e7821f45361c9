#include "strategy/turn_engine.h"

#include "ai/person_turn.h"
#include "events/endings.h"
#include "events/uprisings.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/month_end.h"
#include "strategy/player_turn.h"
#include "strategy/strategy_map.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"

namespace {

const int kPhaseCount = 3;                 // strategy, tactics, personal; then the month end
const int kPhaseMusicFrequency = 44100;
const int kPlayerTurnSound = 107;
const int kPhaseActionPoints = 50;
const int kActionPointCap = 400;

enum PhaseStep : int32_t {
    stepBegun = 0,         // the phase's music not started yet
    stepOpening = 1,       // music started; the tactics-phase opening runs or was cut by a battle
    stepPicking = 2,       // persons are being picked
};

// rankLevelDone holds levels 4 down to 1 in that order; level 0 has no flag.
int32_t& LevelDoneFlag(int level) { return gameHeader.rankLevelDone[statusDaimyo - level]; }

void StartPhaseMusic(int phase) {
    static const int kTracks[kPhaseCount] = {kStrategyPhaseTrack, kTacticsPhaseTrack, kPersonalPhaseTrack};
    if (phase < 0 || phase >= kPhaseCount) return;
    const int track = kTracks[phase];
    if (settings.musicOff != 0) {
        // Kept so that switching music on starts the phase's own track.
        settings.musicTrack = track;
        return;
    }
    PlayMusic(track, 0);
    StartMusic(0);
    SetMusicFrequency(kPhaseMusicFrequency, 0);
}

// The player follows the turns on the full map centred on where he stands;
// while computer persons act, the map picture alone at a quarter of that.
void ShowTurnOnMap(int person) {
    const int player = gameHeader.playerPerson;
    const int castle = IsValidPersonId(player) ? persons[player].location : 0;
    uiState.strategyZoom = mapZoomFull;
    // Without a castle to centre on the view goes to the map's corner.
    uiState.strategyScrollX = 0;
    uiState.strategyScrollY = 0;
    // Not clamped yet: the picture alone has no upper limit, and a computer
    // turn shows a quarter of this scroll, not of the full map's limit.
    if (castle > 0 && IsValidCastleId(castle)) {
        uiState.strategyScrollX = castles[castle].mapX - 320;
        uiState.strategyScrollY = castles[castle].mapY - 240;
    }
    if (person == player) {
        PlaySoundEffect(kPlayerTurnSound, settings.soundEffectsOff);
    } else {
        uiState.strategyScrollX /= 4;
        uiState.strategyScrollY /= 4;
        uiState.strategyZoom = mapZoomPictureOnly;
        // The picture alone is drawn as the half-scale map is: past the half
        // scale's limits (a player far south) the view would run off the
        // picture's lower edge, and the scenes of the turn show that black.
        if (uiState.strategyScrollX > kHalfScrollMaxX) uiState.strategyScrollX = kHalfScrollMaxX;
        if (uiState.strategyScrollY > kHalfScrollMaxY) uiState.strategyScrollY = kHalfScrollMaxY;
    }
    ClampMapScroll();
}

// Everybody has acted: the next phase begins, or the month ends.
void EndPhase() {
    GameHeader& h = gameHeader;
    h.phase += 1;
    h.actorsDone = 0;
    h.thinkingPanelCountdown = 0;
    h.phaseStep = stepBegun;
    for (int32_t& flag : h.rankLevelDone) flag = 0;

    if (h.phase < kPhaseCount) {
        // Empty slots too: a person who comes into play mid-turn starts clean.
        for (int id = 0; id < personLimit; ++id) {
            Person& p = persons[id];
            p.actedThisTurn = 0;
            p.actionPoints = p.actionPoints + kPhaseActionPoints > kActionPointCap
                                 ? kActionPointCap
                                 : p.actionPoints + kPhaseActionPoints;
        }
    }

    // The realm may fall to one house at any phase change; the ending then
    // follows without a month end.
    if (FindUnifyingHouse() > 0) {
        uiState.mainState = GameState::unificationEnding;
        return;
    }
    if (h.phase >= kPhaseCount) {
        ProcessMonthEnd();
        h.phase = phaseStrategy;
    }
}

}  // namespace

void AdvanceTurn() {
    GameHeader& h = gameHeader;
    if (h.phaseStep < stepPicking) {
        if (h.phaseStep == stepBegun) StartPhaseMusic(h.phase);
        h.phaseStep = stepOpening;
        if (h.phase == phaseTactics) ProcessUprisingsAndLocalPowers();
        // A battle of the opening runs first; when it is over the opening
        // goes on with what is left, without its music again.
        if (uiState.mainState != GameState::nextTurn || uiState.quitFlag == 1) return;
        h.phaseStep = stepPicking;
    }
    if (uiState.mainState != GameState::nextTurn) return;

    const int person = PickNextActingPerson();
    uiState.actingPerson = person;
    if (person > 0) {
        // The masterless have nothing to manage: they wait for the tactics phase.
        if (h.phase == phaseStrategy && persons[person].status == statusMasterless) {
            persons[person].actedThisTurn = 1;
            CallStateAgain();
            return;
        }
        ShowTurnOnMap(person);
        uiState.mainState = GameState::strategyTurn;
        return;
    }
    EndPhase();
    if (uiState.mainState == GameState::nextTurn) CallStateAgain();
}

void RunActingPersonTurn() {
    if (uiState.actingPerson == gameHeader.playerPerson) {
        RunPlayerTurn();
    } else {
        RunComputerPersonTurn();
    }
}

int PickNextActingPerson() {
    for (int level = statusDaimyo; level >= statusMasterless; --level) {
        if (level == statusDaimyo && LevelDoneFlag(statusDaimyo) != 0) level = statusCorpsCommander;
        if (level == statusCorpsCommander && LevelDoneFlag(statusCorpsCommander) != 0) level = statusCastleLord;
        if (level == statusCastleLord && LevelDoneFlag(statusCastleLord) != 0) level = statusRetainer;
        if (level == statusRetainer && LevelDoneFlag(statusRetainer) != 0) level = statusMasterless;

        int best = 0;
        int bestFame = 0;
        for (int id = 1; id < personLimit; ++id) {
            const Person& p = persons[id];
            // State and status first: they share the record's first bytes,
            // and most persons fail on them.
            if (p.status != level || p.state != personActive || p.actedThisTurn != 0 || p.injury == injuryDead) {
                continue;
            }
            if (best == 0 || p.fame > bestFame) {
                best = id;
                bestFame = p.fame;
            }
        }
        if (best > 0) return best;
        if (level > statusMasterless) LevelDoneFlag(level) = 1;
    }
    return 0;
}
