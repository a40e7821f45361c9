// The strategy map under the widgets' windows and pickers. The map is
// strategy/'s, a layer above: a widget draws it through the shell's scene
// drawers and scrolls and centres it through the table here, which
// frontend/wiring.cpp fills at start-up. The zooms and the places on the
// interface sheet that both draw with are declared here.
#pragma once

#include <cstdint>

// UiState.strategyZoom.
enum MapZoom : int32_t {
    mapZoomFull = 0,         // one map unit per screen pixel
    mapZoomHalf = 1,         // two map units per pixel, roads and small icons
    mapZoomPictureOnly = 2,  // the half-scale picture alone
};

// Where the castle icon and the ring sit on the interface sheet. The icon
// is the castle's square on the map: 20 px at full scale, 10 at half.
const int kMapIconSrcX = 0, kMapIconSrcY = 256, kMapIconSize = 20, kMapHalfIconSize = 10;
const int kMapRingSrcX = 0, kMapRingSrcY = 160, kMapRingSize = 32;

// The map's scrolling by the pointer and the keys (ScrollStrategyMap), and
// the view put on a castle (CentreViewOnCastle). Until they are installed,
// and for an entry left empty, the view stays where it is.
inline void KeepMapView() {}
inline void KeepMapViewOnCastle(int) {}
struct StrategyMapView {
    void (*scroll)() = KeepMapView;
    void (*centreOnCastle)(int castle) = KeepMapViewOnCastle;
};

extern StrategyMapView strategyMapView;

// strategy_map_view.cpp
void SetStrategyMapView(const StrategyMapView& view);
