// The engagement scene: its pictures and its drawing (the camera is in
// scene_camera.h).
#pragma once

// --- engagement_scene.cpp ----------------------------------------------------
// The whole scene into the back screen, without presenting it: the effect
// layers around the backdrop and the labels, the zoom, then the weather.
void DrawEngagementScene();
// The backdrop from the scene's scroll; black while an effect veils it.
void DrawEngagementBackground();
// Each officer's name, soldiers, morale and stamina over his figure.
void DrawCombatantLabels();
// Both sides' status panels, unless the player hid them.
void DrawEngagementPanels();
// The middle of the scene enlarged by the zoom, through one picture the
// scene keeps until it ends.
void DrawSceneZoom();
// n frames of the scene with its camera keys; a closed window ends them.
void WaitEngagementFrames(int n);
// The backdrop (land or water) and the weapon and horse cells.
void LoadEngagementBackground();
// Each combatant's officer sheet (row k) and troop sheet (row k + 10), or
// the ship sheet in both rows at sea.
void LoadCombatantSprites();
// Frees what the two loaders and the zoom took; the sheet rows are freed
// with their loaded flags.
void FreeEngagementPictures();
// The officer's full name of combatant k, "何某" for the nameless officer.
const char* CombatantOfficerName(int k);
