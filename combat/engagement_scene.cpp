// The engagement scene: its pictures, and the drawing of one frame
// (backdrop, figures, labels, panels, zoom, weather).
#include "combat/engagement_scene.h"

#include <algorithm>
#include <cstdio>

#include "battle/weather.h"
#include "combat/effect_engine.h"
#include "combat/engagement.h"
#include "combat/figures.h"
#include "combat/scene_camera.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"

namespace {

const int kScreenW = 640;
const int kScreenH = 480;
const int kZoomPlain = 100;
const int kZoomMost = 150;

const int kWeaponCells = 6, kWeaponCellW = 15, kWeaponCellH = 32;
const int kHorseCells = 3, kHorseCellW = 52, kHorseCellH = 40;
const int kFigureCells = 12, kFigureCellW = 28, kFigureCellH = 36;
const int kShipCellW = 52, kShipCellH = 60;
const int kTroopSheetRowOffset = 10;
const int kGenericFootSet = 1;
const int kGenericMountedSet = 0;

// The enlarged middle of the scene is copied into this one picture, made the
// first time the scene is zoomed and kept until the scene ends.
int zoomPicture = 0;

bool IsMountedTroop(int troopType) { return troopType == troopCavalry || troopType == troopMountedGuns; }

void LoadSheetRow(int row, const char* name, int cellW, int cellH) {
    if (row < 1 || row >= kFigureSheetRows) return;
    LoadImageDivided(name, kFigureCells, 1, kFigureCells, cellW, cellH, figureSheetHandles[row]);
    figureSheetLoaded[row] = 1;
}

// The officer's own sheet and the sheet his soldiers wear.
void LoadLandSheets(int k) {
    const OfficerSlot& o = CombatantSlot(k);
    const int officer = IsValidPersonId(o.officer) ? o.officer : 0;
    const bool secondLook = FindEffectSource(officer, kEffectSecondLook) > 0;
    const int own = persons[officer].spriteSet;
    const int set = own > 0 ? own - 1 : ChooseGenericSpriteSet(officer, kSpriteSetField);
    char name[64];
    CharacterSheetName(name, sizeof name, set, secondLook ? 'd' : 'b');
    LoadSheetRow(k, name, kFigureCellW, kFigureCellH);
    const bool mounted = IsMountedTroop(o.troopType);
    const char suffix = mounted ? (secondLook ? 'd' : 'b') : (secondLook ? 'c' : 'a');
    CharacterSheetName(name, sizeof name, mounted ? kGenericMountedSet : kGenericFootSet, suffix);
    LoadSheetRow(k + kTroopSheetRowOffset, name, kFigureCellW, kFigureCellH);
}

// The middle of the screen that the zoom enlarges over all of it: false at
// zoom 100 or with the zoom switched off.
bool ZoomedPart(int* x, int* y, int* w, int* h) {
    const int zoom = std::min(engagementContext.sceneZoom, kZoomMost);
    if (zoom <= kZoomPlain || settings.noSceneZoom == 1) return false;
    *w = (200 - zoom) * kScreenW / 100;
    *h = (200 - zoom) * kScreenH / 100;
    *x = (kScreenW - *w) / 2;
    *y = (kScreenH - *h) / 2;
    return true;
}

int Ink(int r, int g, int b) { return MakeScreenColor(r, g, b); }

// Label texts are drawn twice: a dark copy, then the light one a pixel up
// and to the left; only the officer's name is in the small font.
struct LabelInk {
    int r, g, b;
};

void LabelText(int x, int y, const char* text, const LabelInk& light, int font = font14) {
    DrawTextAt(x, y, text, 30, 30, 30, font);
    DrawTextAt(x - 1, y - 1, text, light.r, light.g, light.b, font);
}

void LabelNumber(int x, int y, int value, const LabelInk& light) {
    DrawNumber(x, y, value, 30, 30, 30, font14);
    DrawNumber(x - 1, y - 1, value, light.r, light.g, light.b, font14);
}

// Where the officer stands now: his own figure, or his home place when the
// figure could not be made.
void LeadFigurePlace(int k, int* x, int* y) {
    const SceneObject* figure = LeadFigureOf(k);
    *x = figure != nullptr ? figure->x : combatants[k].x;
    *y = figure != nullptr ? figure->y : combatants[k].y;
}

const int kPanelW = 315, kPanelH = 100, kPanelY = 5;
const int kPanelXSideA = 320, kPanelXSideB = 0;
const int kPanelInk = 50;

void PanelText(int x, int y, const char* text, int font = font14) {
    DrawTextAt(x, y, text, kPanelInk, kPanelInk, kPanelInk, font);
}

void PanelNumber(int x, int y, int value) { DrawNumber(x, y, value, kPanelInk, kPanelInk, kPanelInk, font14); }

// A day counter's letter: blue while raised, red while lowered.
void DrawDayCounterSign(int x, int y, const char* sign, int days) {
    if (days > 0) DrawTextAt(x, y, sign, 50, 50, 250, font10);
    if (days < 0) DrawTextAt(x, y, sign, 250, 50, 50, font10);
}

void DrawSidePanel(int first, int x) {
    DrawWindowFrame(x, kPanelY, kPanelW, kPanelH, 255);
    const int top = kPanelY + 5;
    PanelText(x + 135, top, "兵");
    PanelText(x + 165, top, "士気");
    PanelText(x + 200, top, "疲労");
    PanelText(x + 235, top, "軍略");
    PanelText(x + 270, top, "状態");
    for (int i = 0; i < kUnitOfficers; ++i) {
        const int k = first + i;
        if (combatants[k].unit <= 0) continue;
        const OfficerSlot& o = CombatantSlot(k);
        const int y = kPanelY + 20 + 15 * i;
        PanelText(x + 6, y, combatants[k].backRow != 0 ? "後" : "前", font10);
        PanelText(x + 20, y, CombatantOfficerName(k));
        PanelNumber(x + 135, y, o.soldiers);
        PanelNumber(x + 170, y, o.morale);
        PanelNumber(x + 205, y, o.fatigue);
        PanelNumber(x + 240, y, o.strategyPoints);
        if (o.confusionDays > 0) DrawTextAt(x + 270, y, "乱", 250, 50, 50, font10);
        DrawDayCounterSign(x + 280, y, "攻", o.attackModDays);
        DrawDayCounterSign(x + 290, y, "防", o.defenceModDays);
        DrawDayCounterSign(x + 300, y, "移", o.moveModDays);
    }
}

}  // namespace

const char* CombatantOfficerName(int k) {
    const int officer = CombatantSlot(k).officer;
    return officer > 0 && IsValidPersonId(officer) ? fullNames[officer] : "何某";
}

// The effect layers in their order around the backdrop and the labels: the
// control records first, so what they move is drawn where they put it.
void DrawEngagementScene() {
    RunEffectLayer(layerControl);
    // The zoom covers the whole screen with the middle of the scene, so what
    // lies outside the middle is never seen and is not drawn.
    int x = 0, y = 0, w = 0, h = 0;
    const bool zoomed = ZoomedPart(&x, &y, &w, &h);
    if (zoomed) SetDrawClipRect(x, y, x + w, y + h);
    DrawEngagementBackground();
    RunEffectLayer(layerBack);
    RunOrderedEffectLayer(layerGround);
    DrawCombatantLabels();
    RunEffectLayer(layerFront);
    if (zoomed) SetDrawClipRect(0, 0, kScreenW, kScreenH);
    DrawSceneZoom();
    DrawWeatherParticles();
}

void DrawEngagementBackground() {
    SetDrawTintPreset(0);
    if (engagementContext.sceneTint == 1) {
        DrawBlendBox(0, 0, kScreenW, kScreenH, Ink(0, 0, 0), 0, kBlendAlpha, 255);
        return;
    }
    DrawSpritePart(spritePlain, 0, 0, uiState.sceneScrollX, uiState.sceneScrollY, kScreenW, kScreenH, 255,
                   combatBackgroundPicture, 0);
}

void DrawCombatantLabels() {
    for (int k = 1; k <= kLastCombatant; ++k) {
        const EngagementCombatant& c = combatants[k];
        if (c.unit <= 0 || c.out != 0) continue;
        const OfficerSlot& o = CombatantSlot(k);
        if (o.soldiers <= 0) continue;
        int fx = 0, fy = 0;
        LeadFigurePlace(k, &fx, &fy);
        const int x = fx + (c.mirrored != 0 ? 0 : 130) - uiState.sceneScrollX - 90;
        const int y = fy - uiState.sceneScrollY;
        // A combatant hurt in the running action shows it in his label.
        const LabelInk light = c.shownDamage != 0 ? LabelInk{255, 150, 150} : LabelInk{255, 255, 255};
        LabelText(x, y, CombatantOfficerName(k), light, font10);
        LabelNumber(x, y + 15, o.soldiers, light);
        LabelText(x + 30, y + 15, "/", light);
        LabelNumber(x + 40, y + 15, o.morale, light);
        LabelNumber(x, y + 30, o.stamina, light);
    }
}

void DrawEngagementPanels() {
    if (engagementContext.panelsHidden == 1) return;
    DrawSidePanel(1, kPanelXSideA);
    DrawSidePanel(kFirstCombatantB, kPanelXSideB);
}

void DrawSceneZoom() {
    int x = 0, y = 0, w = 0, h = 0;
    if (!ZoomedPart(&x, &y, &w, &h)) return;
    if (zoomPicture == 0) zoomPicture = CreateBlankImage(kScreenW, kScreenH);
    GetDrawScreenGraph(x, y, x + w, y + h, zoomPicture);
    DrawSpritePartStretched(spritePlain, 0, 0, 0, 0, w, h, 255, zoomPicture, 0, kScreenW, kScreenH, 0);
}

void WaitEngagementFrames(int n) {
    for (int i = 0; i < n; ++i) {
        if (WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        PollInput();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawEngagementScene();
        DrawMouseCursor();
        PresentScreen();
        HandleSceneKeys();
    }
}

void LoadEngagementBackground() {
    char name[64];
    const int number = engagementContext.background;
    if (number >= 0 && number < 10) {
        std::snprintf(name, sizeof name, "gdata\\hai0%d.gdat", number);
    } else {
        std::snprintf(name, sizeof name, "gdata\\hai%d.gdat", number);
    }
    combatBackgroundPicture = LoadImageFile(name);
    LoadImageDivided("gdata\\g00\\buki00.gdat", kWeaponCells, 1, kWeaponCells, kWeaponCellW, kWeaponCellH,
                     weaponSheetHandles);
    LoadImageDivided("gdata\\g00\\uma00.gdat", kHorseCells, 1, kHorseCells, kHorseCellW, kHorseCellH,
                     horseSheetHandles);
}

void LoadCombatantSprites() {
    for (int k = 1; k <= kLastCombatant; ++k) {
        if (combatants[k].unit <= 0) continue;
        if (engagementContext.naval == 2) {
            LoadSheetRow(k, "gdata\\g00\\hune00.gdat", kShipCellW, kShipCellH);
            LoadSheetRow(k + kTroopSheetRowOffset, "gdata\\g00\\hune00.gdat", kShipCellW, kShipCellH);
        } else {
            LoadLandSheets(k);
        }
    }
}

void FreeEngagementPictures() {
    DeleteImage(combatBackgroundPicture);
    combatBackgroundPicture = 0;
    for (int cell = 0; cell < kWeaponCells; ++cell) {
        DeleteImage(weaponSheetHandles[cell]);
        weaponSheetHandles[cell] = 0;
    }
    for (int cell = 0; cell < kHorseCells; ++cell) {
        DeleteImage(horseSheetHandles[cell]);
        horseSheetHandles[cell] = 0;
    }
    DeleteImage(zoomPicture);
    zoomPicture = 0;
}
