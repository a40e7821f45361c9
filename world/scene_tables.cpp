/*
 * Defines the scene picture handles, loaded flags and conversation set-up that the header
 * declares; as globals, all start zeroed.
 */
#include "world/scene_tables.h"

SceneSetup sceneSetup;
int sceneBackgroundImage;
int combatBackgroundPicture;
int effectPictures[kEffectPictureSlots];
int effectPictureLoaded[kEffectPictureSlots];
int weaponSheetHandles[kWeaponSheetHandles];
int horseSheetHandles[kHorseSheetHandles];
int figureSheetHandles[kFigureSheetRows][kFigureSheetCells];
int figureSheetLoaded[kFigureSheetRows];
