/*
 * Holds the shared map-view table: setting it copies the given entries and puts the do-nothing
 * defaults wherever an entry is empty.
 */
#include "widgets/strategy_map_view.h"

StrategyMapView strategyMapView;

void SetStrategyMapView(const StrategyMapView& view) {
    strategyMapView = view;
    if (strategyMapView.scroll == nullptr) strategyMapView.scroll = KeepMapView;
    if (strategyMapView.centreOnCastle == nullptr) strategyMapView.centreOnCastle = KeepMapViewOnCastle;
}
