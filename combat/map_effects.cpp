#include "combat/map_effects.h"

#include <array>

#include "shell/draw.h"
#include "shell/ui_state.h"
#include "world/battle_unit.h"

namespace {

// One handler per map effect kind 1..40; the map tactics and skill uses fill
// it as their animations land. An empty entry runs nothing.
using MapHandlerTable = std::array<MapEffectHandler, kMapEffectKinds + 1>;

constexpr MapHandlerTable MakeMapHandlerTable() {
    MapHandlerTable table{};
    return table;
}

constexpr MapHandlerTable kMapEffectHandlers = MakeMapHandlerTable();

MapEffectHandler MapHandlerOf(int kind) {
    return kind >= 1 && kind <= kMapEffectKinds ? kMapEffectHandlers[kind] : nullptr;
}

int CellOf(int unit) { return IsValidBattleUnitId(unit) ? battleUnits[unit].slot[0].cell : 0; }

}  // namespace

int HasMapEffectHandler(int kind) { return MapHandlerOf(kind) != nullptr ? 1 : 0; }

void RunMapEffectLayer(int key) {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        SceneObject& o = sceneObjects[i];
        if (o.kind <= 0 || o.layer != key) continue;
        uiState.currentObject = i;
        uiState.currentUnit = o.owner;
        uiState.targetUnit = o.target;
        uiState.currentCell = CellOf(o.owner);
        uiState.targetCell = CellOf(o.target);
        const MapEffectHandler run = MapHandlerOf(o.kind);
        if (run != nullptr) run(o);
        SetDrawTintPreset(0);
    }
}
