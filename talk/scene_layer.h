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

const int kSceneSetupInts = 20;
const int kSceneActors = 7;
const int kEffectPictureSlots = 200;
const int kWeaponSheetHandles = 20;   // the weapon sheet uses cells 0..5
const int kHorseSheetHandles = 10;    // the horse sheet uses cells 0..2
const int kFigureSheetRows = 22;
const int kFigureSheetCells = 22;     // a character sheet fills cells 0..11 of its row
const int kSceneFigureRows = 20;      // a conversation scene takes rows from 0 to 19
const int kPersonEpithetCount = 52;

// What SceneObject.kind means while a conversation scene runs. Kinds 8 to 10
// are drawn as nothing: the object stays live and is only marked handled.
enum SceneObjectKind : int32_t {
    sceneObjectFree = 0,
    character = 1,       // a person standing in the theatre
    personEpithet = 2,   // the two-character epithet beside a person
    burst = 3,
    speechBubble = 4,
    flame = 5,
    walker = 6,          // moves another object to a destination
    slashFlash = 7,
};

struct SceneSetup {
    int32_t background;            // backdrop number N: gdata\ehai0N.gdat below 10, gdata\ehaiN.gdat from 10
    int32_t reserved1[2];
    int32_t actors[kSceneActors];  // sceneObjects index of each placed character, first placed first
    int32_t reserved10[10];
};
static_assert(sizeof(SceneSetup) == kSceneSetupInts * 4, "the scene set-up is 20 words");

// Shown beside a scenario person in the theatre, one character above the other.
struct PersonEpithet {
    int32_t person;   // scenario person id 1..898
    char upper[4];    // one Shift-JIS character
    char lower[4];
};

extern SceneSetup sceneSetup;
extern int sceneBackgroundImage;                          // picture handle of the backdrop
// By picture number: gdata\g01\efeNNN.gdat. The battle map and the
// engagements load theirs into the same slots.
extern int effectPictures[kEffectPictureSlots];           // picture handles
extern int effectPictureLoaded[kEffectPictureSlots];      // 1 = the handle is loaded
extern int weaponSheetHandles[kWeaponSheetHandles];       // cells of gdata\g00\buki00.gdat, 15 x 32 pixels
extern int horseSheetHandles[kHorseSheetHandles];         // cells of gdata\g00\uma00.gdat, 52 x 40 pixels
// A row holds one character sheet cut into cells of 28 x 36 pixels. The
// engagement and personal combat use rows 1 to 20 by combatant; only one
// kind of scene runs at a time.
extern int figureSheetHandles[kFigureSheetRows][kFigureSheetCells];
extern int figureSheetLoaded[kFigureSheetRows];           // 1 = the row holds a loaded sheet
extern const PersonEpithet personEpithets[kPersonEpithetCount];

// Which of a person's two stored sprite sets a character is drawn with.
const int kSpriteSetField = 0;     // the standing figure of the fields and the captive scenes
const int kSpriteSetPersonal = 1;  // every other conversation scene and personal combat

inline bool IsValidEffectPictureId(int picture) { return picture >= 0 && picture < kEffectPictureSlots; }
inline bool IsValidFigureSheetRow(int row) { return row >= 0 && row < kFigureSheetRows; }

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
// Loads the person's sheet into the first free figure row and adds a
// character standing at (0, 0), unmirrored, pose 0, mounted 1 on a mounted
// sheet; forcedSet above 0 replaces his own set. Returns the object, or
// kNoSceneObject when nothing was added: quitting, no free row, a full pool.
int AddSceneCharacter(int person, int setKind, int mounted, int forcedSet);
// The placements record their characters in sceneSetup.actors in the order
// named (kNoSceneObject for one that could not be added).
// right at (356, 224), left mirrored at (226, 224), both pose 17, the
// left person's epithet at (312, 198).
void PlaceDialoguePair(int right, int left);
// The same, close together: right at (331, 224), left at (280, 224).
void PlaceDialoguePairClose(int right, int left);
// One person at (331, 224), pose 0.
void PlaceSingleSpeaker(int person);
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
