#include "combat/engagement_scene.h"

#include "battle/weather.h"
#include "combat/effect_engine.h"

// Not yet built: the backdrop at the scene's scroll, black while an effect veils it.
void DrawEngagementBackground() {}

// Not yet built: each officer's name, soldiers, morale and stamina over his figure.
void DrawCombatantLabels() {}

// Not yet built: the middle of the scene enlarged by the zoom.
void DrawSceneZoom() {}

// The effect layers in their order around the backdrop and the labels: the
// control records first, so what they move is drawn where they put it.
void DrawEngagementScene() {
    RunEffectLayer(layerControl);
    DrawEngagementBackground();
    RunEffectLayer(layerBack);
    RunOrderedEffectLayer(layerGround);
    DrawCombatantLabels();
    RunEffectLayer(layerFront);
    DrawSceneZoom();
    DrawWeatherParticles();
}

// Not yet built: holds the engagement scene on screen for n frames, with its scene keys.
void WaitEngagementFrames(int) {}

// Not yet built: loads the scene's backdrop, land or water, and the weapon and horse cells.
void LoadEngagementBackground() {}

// Not yet built: loads each combatant's officer and troop sheets, or the ship sheet at sea.
void LoadCombatantSprites() {}

// Not yet built: the arrow keys scroll the scene, Home and End zoom, Z hides the panels.
void HandleSceneKeys() {}
