// Officers of the beaten side taken captive after a castle fell or held.
#pragma once

// What becomes of a captive.
enum CaptiveFate {
    captiveReleased = 0,
    captiveJoined = 1,
    captiveDies = 2,
};

// captives.cpp
// Rolls a capture for every officer of the beaten side still on the battle
// map or fled from it, the higher ranks first, and settles each captive's fate.
void HandleCapturedPersons();
// The captive's CaptiveFate: the player's menu when he is the captor, else
// the computer's rule.
int DecideCaptiveFate(int captor, int captive);
// 1 when the captive agrees to serve the captor's house.
int PersuadeCaptive(int captor, int captive);
// The computer captor's CaptiveFate for the captive.
int DecideCaptiveFateAi(int captor, int captive);
// The captor lets the captive go, and the captive likes him the better for it.
void ReleaseCaptive(int captor, int captive);

// captives_screen.cpp
// The player decides his captive's CaptiveFate on a small menu; he must decide.
int RunCaptiveMenu(int captor, int captive);
