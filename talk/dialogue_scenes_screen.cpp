#include "talk/dialogue_scenes.h"

#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "world/person.h"
#include "world/scene_object.h"

namespace {

const int kSpokenStyle = 2;

enum Staging { stagedApart, stagedClose, stagedCaptive };

// The persons stand a moment before anyone speaks.
const int kOpeningFrames = 5;
const int kBubbleAnchorLeft = 15;
const int kBubbleAboveRise = 120;  // over the theatre
const int kBubbleBelowDrop = 100;  // under it
const int kLastingBubble = 999;

struct Speaker {
    int person;
    int listener;
    int line;
    int actor;   // his character in the pool
    bool above;  // his bubble over the theatre
};

void SayLine(const Speaker& s) { SayLineInScene(s.person, s.listener, s.line, s.actor, s.above ? 1 : 0); }

void PlayDialogue(Staging staging, int a, int b, int lineA, int lineB, int background,
                  int bFirst) {
    if (!IsValidPersonId(a)) a = 0;
    if (!IsValidPersonId(b)) b = 0;
    sceneSetup.background = background;
    LoadSceneGraphics();
    // The pair placements put the right-hand person, b, first; the captive
    // pair puts the captor first. Apart or close, a's bubble hangs below the
    // theatre and b's stands over it; before a captor it is the other way.
    Speaker lineOfA{a, b, lineA, kNoSceneObject, false};
    Speaker lineOfB{b, a, lineB, kNoSceneObject, true};
    if (staging == stagedCaptive) {
        PlaceCaptivePair(a, b);
        lineOfA.actor = sceneSetup.actors[0];
        lineOfB.actor = sceneSetup.actors[1];
        lineOfA.above = true;
        lineOfB.above = false;
    } else {
        if (staging == stagedApart) {
            PlaceDialoguePair(b, a);
        } else {
            PlaceDialoguePairClose(b, a);
        }
        lineOfA.actor = sceneSetup.actors[1];
        lineOfB.actor = sceneSetup.actors[0];
    }
    RunSceneFrames(kOpeningFrames);
    if (bFirst == 1) {
        SayLine(lineOfB);
        SayLine(lineOfA);
    } else {
        SayLine(lineOfA);
        SayLine(lineOfB);
    }
    RemoveSpeechBubbles();
    FreeSceneGraphics();
}

}  // namespace

void SayLineInScene(int speaker, int listener, int situation, int actor, int above, int style) {
    if (situation < 0) return;
    // Someone the scene could not place has no character to speak from.
    if (!IsValidSceneObjectId(actor)) return;
    uiState.messageContext[contextListener] = listener;
    uiState.currentObject = actor;
    const SceneObject& c = sceneObjects[actor];
    const int y = above == 1 ? c.y - kBubbleAboveRise : c.y + kBubbleBelowDrop;
    ShowSpeechBubble(speaker, situation, c.x - kBubbleAnchorLeft, y, style, kLastingBubble);
}

int SpeakerBubbleAbove(int actor, int other) {
    if (!IsValidSceneObjectId(actor) || !IsValidSceneObjectId(other)) return 1;
    return sceneObjects[actor].x > sceneObjects[other].x ? 1 : 0;
}

void ShowSpokenLine(int speaker, int listener, int situation) {
    uiState.messageContext[contextListener] = listener;
    BuildSpeechLine(textLine, speaker, situation);
    ShowStyledMessage(textLine, -1, -1, kSpokenStyle);
}

void PlayTwoPersonDialogue(int a, int b, int lineA, int lineB, int background, int bFirst) {
    PlayDialogue(stagedApart, a, b, lineA, lineB, background, bFirst);
}

void PlayCloseDialogue(int a, int b, int lineA, int lineB, int background, int bFirst) {
    PlayDialogue(stagedClose, a, b, lineA, lineB, background, bFirst);
}

void PlayCaptiveDialogue(int a, int b, int lineA, int lineB, int background, int bFirst) {
    PlayDialogue(stagedCaptive, a, b, lineA, lineB, background, bFirst);
}
