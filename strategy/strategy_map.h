// The strategy map view: the picture of Japan with its roads and one icon per
// castle, tinted by the owner's standing with the player's house, at three
// zooms; scrolled by the pointer at the screen edges and the arrow keys; and
// the pulse that shows where something happened.
#pragma once

#include <cstdint>

#include "widgets/strategy_map_view.h"

// The map space the castles stand in; the picture covers it at a quarter.
const int kMapWidth = 3200;
const int kMapHeight = 1280;
// Scroll caps, in screen pixels of their zoom.
const int kFullScrollMaxX = 2560;
const int kFullScrollMaxY = 800;
const int kHalfScrollMaxX = 960;
const int kHalfScrollMaxY = 160;
// How far one frame of edge or key scrolling moves the view.
const int kMapScrollStep = 32;
// FlashCastlesOnMap: passes of its loop, and the flags it reads.
const int kFlashPasses = 200;
const int kFlashFlagCount = 350;

// Draws the map for the current zoom into the back screen.
void DrawStrategyMap();
void DrawStrategyMapFull();
void DrawStrategyMapHalf();
void DrawStrategyMapPicture();
// Once per frame on the screens that let the player look around: edge and
// arrow-key scrolling, the zoom key C, then ClampMapScroll.
void ScrollStrategyMap();
// Brings the scroll within the limits of the current zoom.
void ClampMapScroll();
// Puts the castle in the middle of the screen at the current zoom, then
// clamps; a castle id outside the table leaves the view alone.
void CentreViewOnCastle(int castle);
// Pulses every existing castle whose flag (indexed by castle id, 350
// entries) is 1, on the half-scale map centred on centreCastle (<= 0: the
// middle of the realm), then restores the view. A closed window returns at
// once, leaving the view as it was then.
void FlashCastlesOnMap(const int32_t* flags, int centreCastle);
