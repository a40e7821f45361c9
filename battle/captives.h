// Officers of the beaten side taken captive after a castle fell or held.
#pragma once

// What becomes of a captive.
enum CaptiveFate {
    captiveReleased = 0,
    captiveJoined = 1,
    captiveDies = 2,
};

// The player's CaptiveFate for his captive, chosen on the captive menu. The
// menu is installed at start-up; with none installed the captive goes free
// unthanked, as when the game is closed on the menu.
typedef int (*CaptiveFateChooser)(int captor, int captive);
void SetCaptiveFateChooser(CaptiveFateChooser chooser);
// The player's word, a captive asked to serve his captor's house: 1 when he
// surrenders to it. The question is installed at start-up; with none
// installed he refuses.
typedef int (*SurrenderQuestion)(int captor, int captive);
void SetSurrenderQuestion(SurrenderQuestion question);

// captives.cpp
// Rolls a capture for every officer of the beaten side still on the battle
// map or fled from it, the higher ranks first, and settles each captive's fate.
void HandleCapturedPersons();
// The captive's CaptiveFate: the player's choice when he is the captor, else
// the computer's rule.
int DecideCaptiveFate(int captor, int captive);
// 1 when the captive agrees to serve the captor's house; the player's
// answer to the surrender question when he is the captive.
int PersuadeCaptive(int captor, int captive);
// The computer captor's CaptiveFate for the captive.
int DecideCaptiveFateAi(int captor, int captive);
// The captor lets the captive go, and the captive likes him the better for it.
void ReleaseCaptive(int captor, int captive);

// captives_screen.cpp
// The player decides his captive's CaptiveFate on a small menu; he must decide.
int RunCaptiveMenu(int captor, int captive);
// "<the captor's house>に降伏しますか？": 1 when the player, the captive, says yes.
int AskToSurrender(int captor, int captive);
