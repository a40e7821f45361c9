// The conversation scene's theatre: its set-up, the backdrop, the effect
// pictures, the weapon, horse and character sheets its figures are drawn
// from, and the persons' epithets. None of it is saved; start-up clears the
// set-up and the flags, and every scene frees what it loaded when it ends.
//
// A scene runs in this order: set sceneSetup.background, LoadSceneGraphics,
// place the characters (a placement, or AddSceneCharacter and the caller's
// own positions), RunSceneFrames for a few frames, one ShowSpeechBubble per
// line (the listener and the other message-context words set before each),
// RemoveSpeechBubbles, FreeSceneGraphics.
//
// A scene may open over the battle map or an engagement, which keep their
// own pictures in the shared tables and their own objects in the pool. The
// scene puts back every handle it displaced, and it draws, animates and
// frees only the objects made while it runs; the screen underneath finds
// everything as it left it.
#pragma once

#include <cstdint>

#include "world/scene_tables.h"

const int kPersonEpithetCount = 52;

// What SceneObject.kind means while a conversation scene runs. Kinds 8 to 10
// are drawn as nothing: the object stays live and is only marked handled.
namespace SceneObjectKind {
enum : int32_t {
    sceneObjectFree = 0,
    character = 1,       // a person standing in the theatre
    personEpithet = 2,   // the two-character epithet beside a person
    burst = 3,
    speechBubble = 4,
    flame = 5,
    walker = 6,          // moves another object to a destination
    slashFlash = 7,
};
}  // namespace SceneObjectKind

// Shown beside a scenario person in the theatre, one character above the other.
struct PersonEpithet {
    int32_t person;   // scenario person id 1..898
    char upper[4];    // one Shift-JIS character
    char lower[4];
};

extern const PersonEpithet personEpithets[kPersonEpithetCount];

// Which of a person's two stored sprite sets a character is drawn with.
const int kSpriteSetField = 0;     // the standing figure of the fields and the captive scenes
const int kSpriteSetPersonal = 1;  // every other conversation scene and personal combat

// --- scene_layer.cpp ---------------------------------------------------------
// Loads the effect pictures, the weapon and horse sheets and the backdrop of
// sceneSetup.background, keeping any handles they displace for
// FreeSceneGraphics. Does nothing while the game is quitting.
void LoadSceneGraphics();
// Ends the scene: sceneSetup cleared, the objects made during the scene
// cleared, every picture it loaded deleted and the displaced handles and
// flags put back.
void FreeSceneGraphics();
// The file number of the generic set that suits the person (setKind field
// or personal): by the spouse's rank, the person's skills and status.
int ChooseGenericSpriteSet(int person, int setKind);
// The file of character sheet number (a set) with its suffix letter: a, b
// on foot and mounted, c, d the same for the second look.
void CharacterSheetName(char* out, int size, int number, char suffix);
// Loads the person's sheet into the first free figure row and adds a
// character standing at (0, 0), unmirrored, pose 0, mounted 1 on a mounted
// sheet; forcedSet above 0 replaces his own set. Returns the object, or
// kNoSceneObject when nothing was added: quitting, no free row, a full pool.
int AddSceneCharacter(int person, int setKind, int mounted, int forcedSet);
// A figure for a hand-made scene: the person (0 the nameless one, drawn in
// forcedSet when above 0) standing at (x, y), facing right when mirrored is 1,
// in the pose. Returns the scene object, kNoSceneObject when none was placed.
int PlaceSceneFigure(int person, int x, int y, int mirrored, int pose, int forcedSet);
// Walks the figure to (x, y), 10 pixels a frame in the two steps of a walk;
// he keeps the last step's pose when he gets there. Nothing is added for a
// figure that is no scene object, or when the pool is full.
void AddSceneWalker(int figure, int x, int y);
// The placements record their characters in sceneSetup.actors in the order
// named (kNoSceneObject for one that could not be added).
// right at (356, 224), left mirrored at (226, 224), both pose 17, the
// left person's epithet at (312, 198).
void PlaceDialoguePair(int right, int left);
// The same, close together: right at (331, 224), left at (280, 224).
void PlaceDialoguePairClose(int right, int left);
// One person seated as the pair placements seat theirs, at (x, 224) in the
// talking pose, facing right when mirrored is 1, with his personal set
// (forcedSet above 0 replacing it), recorded in sceneSetup.actors[actor].
// Returns the object, or kNoSceneObject when nothing was added.
int SeatSceneCharacter(int actor, int person, int x, int mirrored, int forcedSet);
// One person at (331, 224), pose 0.
void PlaceSingleSpeaker(int person);
// The person's epithet where the pair placements put the left person's.
void PlaceSpeakerEpithet(int person);
// The person at (351, 224) and three nameless onlookers facing him.
void PlaceSpeakerWithCrowd(int person);
// With the field sets: first at (341, 224), pose 0; second mirrored at
// (250, 224), pose 9, kneeling before him.
void PlaceCaptivePair(int first, int second);
// Shows the speaker's line in a bubble at (x, y), shifted 60 pixels away
// from the way the character in uiState.currentObject faces, and runs scene
// frames until a click, RETURN or 200 frames. The bubble stays (lifetime 999)
// until RemoveSpeechBubbles; its index is left in uiState.lastObject
// (kNoSceneObject when the pool had no room, and then nothing is shown).
void ShowSpeechBubble(int speaker, int situation, int x, int y, int style, int lifetime);
// Frees every bubble of the scene.
void RemoveSpeechBubbles();
// Draws and animates n frames (at least one); clicks and RETURN made
// meanwhile are taken and dropped.
void RunSceneFrames(int n);
// One frame's drawing of the theatre and the bubbles over the back screen.
void DrawSceneLayers();
// 1 when the pool entry is a live object of the running scene. The screen
// drawn under the theatre leaves such objects to the scene.
int IsSceneLayerObject(int index);
