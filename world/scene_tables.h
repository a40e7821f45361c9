// The pictures every scene shares and the conversation scene's set-up: the
// effect pictures, the weapon, horse and character sheets figures are drawn
// from, and the theatre's backdrop and actors. None of it is saved; start-up
// clears the set-up and the flags, and every scene frees what it loaded when
// it ends.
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

struct SceneSetup {
    int32_t background;            // backdrop number N: gdata\ehai0N.gdat below 10, gdata\ehaiN.gdat from 10
    int32_t reserved1[2];
    int32_t actors[kSceneActors];  // sceneObjects index of each placed character, first placed first
    int32_t reserved10[10];
};
static_assert(sizeof(SceneSetup) == kSceneSetupInts * 4, "the scene set-up is 20 words");

extern SceneSetup sceneSetup;
// The scene-object index of the placed character in the slot; the caller checks the slot.
inline int SceneActor(int slot) { return sceneSetup.actors[slot]; }
extern int sceneBackgroundImage;                          // picture handle of the backdrop
// The backdrop of the engagement scene and of personal combat; one fight
// runs at a time.
extern int combatBackgroundPicture;                       // picture handle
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

inline bool IsValidEffectPictureId(int picture) { return picture >= 0 && picture < kEffectPictureSlots; }
inline bool IsValidFigureSheetRow(int row) { return row >= 0 && row < kFigureSheetRows; }
