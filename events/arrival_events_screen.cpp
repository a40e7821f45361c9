#include "events/arrival_events.h"

#include "combat/personal_combat.h"
#include "events/event_scene_player.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/world_queries.h"

namespace {

const int kInvitationBackground = 2;
const int kOpeningFrames = 5;
const int kPauseFrames = 5;

const int kFanfare = 48;
const int kTournamentTrack = 3;
const int kTournamentTrackHz = 45000;


constexpr FigureLook Nameless(int set) { return FigureLook{.forcedSet = set}; }

// Role(0) is the player's person throughout.
const SceneBeat kInvitation[] = {Set(kInvitationBackground), Single(Role(0)), Frames(kOpeningFrames),
                                 Up(0, lineTournamentInvitation)};

// The announcer before the two rows of kneeling entrants.
const SceneBeat kOpening[] = {
    Set(kTournamentHallBackground),
    Figure(0, 0, 380, 224, kFacingLeft, kPoseStanding, Nameless(19)),
    Figure(1, 0, 320, 205, kFacingRight, kPoseKneeling, Nameless(5)),
    Figure(2, 0, 280, 205, kFacingRight, kPoseKneeling, Nameless(9)),
    Figure(3, 0, 280, 243, kFacingRight, kPoseKneeling, Nameless(11)),
    Figure(4, 0, 240, 205, kFacingRight, kPoseKneeling, Nameless(15)),
    Figure(5, 0, 240, 243, kFacingRight, kPoseKneeling, Nameless(26)),
    Figure(6, Role(0), 320, 243, kFacingRight, kPoseKneeling),
    Frames(kOpeningFrames),
    Listener(Role(0)),
    Up(0, lineTournamentWelcome),
};

// The ring: the announcer and an onlooker watch the player and his opponent
// (Role(1)), who both face the announcer; the onlooker is turned no way.
// Before the bout the announcer calls it and the opponent greets the
// player; after it the loser kneels and the winner (Role(2)) is named.
void PlayRingScene(int player, int opponent, int bout, int result) {
    const int greeting =
        acquaintance[opponent][player] == 1 ? lineBoutGreetingKnown : lineBoutGreetingStranger;
    const SceneBeat ring[] = {
        Set(kTournamentHallBackground),
        Figure(0, 0, 380, 205, kFacingLeft, kPoseStanding, Nameless(19)),
        Figure(1, 0, 380, 243, kFacingLeft, kPoseStanding, Nameless(25)),
        Figure(2, Role(0), 260, 224, kFacingRight, result == personalCombatLost ? kPoseKneeling : kPoseStanding),
        Figure(3, Role(1), 320, 224, kFacingRight, result == personalCombatWon ? kPoseKneeling : kPoseStanding),
        Frames(kOpeningFrames),
        Listener(Role(1)),
    };
    // The ring closes on its last line.
    const SceneBeat before[] = {Include(ring), Up(0, lineFirstBout + bout), To(Role(0), Up(3, greeting))};
    const SceneBeat after[] = {Include(ring), To(Role(2), Up(0, lineBoutWinner))};
    const int winner = result == personalCombatWon ? player : opponent;
    if (result == 0) {
        PlayEventScene(before, {player, opponent, winner});
    } else {
        PlayEventScene(after, {player, opponent, winner});
    }
}

// Role(2) the champion, Role(3) the runner-up. Nobody at the ceremony is
// given a pose or a way to face: the onlookers and the two finalists stand
// as they are added.
const SceneBeat kCeremony[] = {
    Set(kTournamentHallBackground),
    Figure(0, 0, 380, 205, kFacingLeft, kPoseStanding, Nameless(19)),
    Figure(1, 0, 380, 243, kFacingLeft, kPoseStanding, Nameless(25)),
    Figure(2, 0, 240, 205, kFacingLeft, kPoseStanding, Nameless(22)),
    Figure(3, 0, 240, 243, kFacingLeft, kPoseStanding, Nameless(26)),
    Figure(4, 0, 280, 205, kFacingLeft, kPoseStanding, Nameless(20)),
    Figure(5, 0, 280, 243, kFacingLeft, kPoseStanding, Nameless(21)),
    Figure(6, Role(0), 320, 205, kFacingLeft, kPoseStanding),
    Figure(7, Role(1), 320, 243, kFacingLeft, kPoseStanding),
    Frames(kOpeningFrames),
    To(Role(2), Up(0, lineTournamentChampion)),
    To(Role(3), Up(0, lineTournamentRunnerUp)),
    Up(0, lineTournamentOthers),
    Up(0, lineTournamentClosing),
};

// Role(1) the assassin.
const SceneBeat kAmbush[] = {
    Set(kDeliveryAmbushBackground),
    Figure(0, Role(0), 300, 224, kFacingLeft, kPoseStanding),
    Figure(1, Role(1), 370, 224, kFacingLeft, kPoseStanding),
    Frames(kOpeningFrames),
    To(Role(0), Up(1, lineAmbushHalt)),
    To(Role(1), Up(0, lineAmbushWhat)),
    To(Role(0), Up(1, lineAmbushDemand)),
    To(Role(1), Up(0, lineAmbushRefusal)),
    To(Role(0), Up(1, lineAmbushThreat)),
};

void RestoreMusic(int track, int frequency) {
    if (settings.musicOff != 0) return;
    PlayMusic(track, 0);
    StartMusic(0);
    SetMusicFrequency(frequency, 0);
}

// One bout: its result, with the opponent it was fought against (0 when
// none could be made, which counts as a lost bout).
int FightBout(int bout, int* opponent) {
    *opponent = 0;
    const int a = uiState.actingPerson;
    if (bout < 0 || bout >= kTournamentBouts || a <= 0 || !IsValidPersonId(a)) return personalCombatLost;
    WaitFrames(kPauseFrames);
    if (Quitting()) return 0;
    if (bout == 0) RefreshTournamentEntrant(a);
    const int o = MakeTournamentOpponent(bout);
    if (o == 0) return personalCombatLost;
    PlayRingScene(a, o, bout, 0);
    if (Quitting()) {
        ClearTemporaryPersons();
        return 0;
    }
    SetUpTournamentBout(a, o);
    const int result = RunPersonalCombat();
    if (Quitting()) {
        ClearTemporaryPersons();
        return 0;
    }
    uiState.sceneKind = kSceneStrategyMap;
    *opponent = o;
    PlayRingScene(a, o, bout, result);
    if (bout == kTournamentFinal && !Quitting()) GrantTournamentPrize(o, result);
    ClearTemporaryPersons();
    return Quitting() ? 0 : result;
}

}  // namespace

void RunCastleArrivalEvents() {
    if (progressFlags[kTournamentOfferedFlag] == 0) RunSwordTournament();
    if (uiState.quitFlag != 0) return;
    if (IsDeliveryAmbushWaiting()) RunDeliveryAmbushFight();
}

void RunSwordTournament() {
    if (OpenSwordTournament() == 0) return;
    const int a = uiState.actingPerson;
    const int track = settings.musicTrack, frequency = settings.musicFrequency;
    PlayEventScene(kInvitation, {a});
    if (Quitting() || AskYesNo("兵法試合に参加しますか？") != 1 || Quitting()) return;
    if (settings.musicOff == 0) {
        PlaySoundEffect(kFanfare, settings.soundEffectsOff);
        PlayMusic(kTournamentTrack, 0);
        StartMusic(0);
        SetMusicFrequency(kTournamentTrackHz, 0);
    }
    PlayEventScene(kOpening, {a});
    bool finalFought = false;
    for (int bout = 0; bout < kTournamentBouts && !Quitting(); ++bout) {
        int opponent = 0;
        const int result = FightBout(bout, &opponent);
        if (bout == kTournamentFinal) finalFought = opponent > 0;
        if (result != personalCombatWon) break;
    }
    if (Quitting()) return;
    RestoreMusic(track, frequency);
    // The final pays its own prize, won or lost; everyone out before it gets the entry prize.
    if (!finalFought) {
        ShowSpokenLine(a, 0, lineOutBeforeFinal);
        ShowMessage("参加賞の金５００を貰いました。");
    }
    CloseSwordTournament(a, finalFought ? 1 : 0);
}

int RunTournamentBouts(int bout) {
    int opponent = 0;
    return FightBout(bout, &opponent);
}

void GrantTournamentPrize(int opponent, int result) {
    const int a = uiState.actingPerson;
    if (a <= 0 || !IsValidPersonId(a) || (result != personalCombatWon && result != personalCombatLost)) return;
    opponent = PersonOrNobody(opponent);
    const int champion = result == personalCombatWon ? a : opponent;
    const int runnerUp = result == personalCombatWon ? opponent : a;
    PlayEventScene(kCeremony, {a, opponent, champion, runnerUp});
    if (Quitting()) return;
    const int item = PickTournamentPrize(a, result);
    ConcatTextLong(textLine, "賞品として", itemNames[item]);
    ConcatTextLong(textLine, textLine, "が下賜されました。");
    ShowMessage(textLine);
    AwardTournamentPrize(a, result, item);
}

void RunDeliveryAmbushFight() {
    const int a = uiState.actingPerson;
    if (a <= 0 || !IsValidPersonId(a)) return;
    WaitFrames(kPauseFrames);
    if (Quitting()) return;
    // Without a free slot for the assassin the ambush waits, flag kept, for the next arrival.
    const int assassin = CreateTemporaryPerson(kTemporaryTypeAssassin, 0, uiState.selectedCastle);
    if (assassin == 0) return;
    PlayEventScene(kAmbush, {a, assassin});
    if (Quitting()) {
        ClearTemporaryPersons();
        return;
    }
    SetUpDeliveryAmbushFight(a, assassin);
    const int result = RunPersonalCombat();
    if (Quitting()) {
        ClearTemporaryPersons();
        return;
    }
    uiState.sceneKind = kSceneStrategyMap;
    SettleDeliveryAmbush(result);
}
