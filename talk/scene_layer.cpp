#include "talk/scene_layer.h"

#include <cstdio>
#include <cstring>

#include "battle/weather.h"
#include "combat/figures.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/speech_line.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/skill_ids.h"

// Keyed to the scenario persons' numbering: a person missing here has no epithet.
const PersonEpithet personEpithets[kPersonEpithetCount] = {
    {1, "破", "壊"},
    {2, "瓢", "箪"},
    {3, "吝", "嗇"},
    {4, "衆", "道"},
    {5, "不", "犯"},
    {6, "独", "眼"},
    {7, "亀", "割"},
    {20, "油", "屋"},
    {29, "不", "便"},
    {30, "色", "好"},
    {33, "不", "覚"},
    {42, "目", "薬"},
    {47, "煙", "草"},
    {64, "横", "柄"},
    {66, "地", "震"},
    {77, "酒", "豪"},
    {82, "愛", "妻"},
    {83, "内", "助"},
    {88, "軍", "略"},
    {89, "頑", "固"},
    {97, "変", "節"},
    {106, "美", "食"},
    {137, "啄", "木"},
    {154, "表", "裏"},
    {156, "首", "取"},
    {171, "愛", "人"},
    {176, "鍾", "馗"},
    {185, "黄", "斑"},
    {187, "剣", "道"},
    {198, "短", "足"},
    {199, "蹴", "鞠"},
    {202, "菜", "飯"},
    {236, "切", "腹"},
    {241, "独", "立"},
    {289, "植", "木"},
    {291, "鬼", "姫"},
    {295, "剛", "力"},
    {325, "拉", "致"},
    {416, "民", "政"},
    {417, "汁", "飯"},
    {420, "鞍", "師"},
    {421, "勝", "利"},
    {454, "他", "力"},
    {497, "忠", "臣"},
    {540, "逃", "亡"},
    {634, "自", "爆"},
    {671, "暗", "殺"},
    {706, "陰", "謀"},
    {799, "姫", "子"},
    {850, "玉", "砕"},
    {851, "感", "電"},
    {898, "猫", "好"},
};

namespace {

// The theatre: the backdrop's place on the screen.
const int kTheatreX = 220;
const int kTheatreY = 190;
const int kTheatreW = 200;
const int kTheatreH = 100;
const int kScreenW = 640;
const int kScreenH = 480;

// The effect pictures a conversation scene draws: the shadow, the weather,
// the slash flash, the burst and the flame.
const int kSceneEffectPictures[] = {0, 7, 8, 13, 38, 39, 42, 43, 44, 45};
const int kSceneEffectCount = sizeof kSceneEffectPictures / sizeof kSceneEffectPictures[0];
const int kBurstPicture = 38;      // 39 on the pulse's second beat
const int kFlamePicture = 42;      // 43 as it dies down
const int kSlashPicture = 13;
const int kSlashLatePicture = 44;  // 45 a frame later

const int kWeaponCells = 6;   // one column of 15 x 32
const int kWeaponCellW = 15;
const int kWeaponCellH = 32;
const int kHorseCells = 3;    // one column of 52 x 40
const int kHorseCellW = 52;
const int kHorseCellH = 40;
const int kFigureCells = 12;  // one column of 28 x 36
const int kFigureCellW = 28;
const int kFigureCellH = 36;

const int kBurstSound = 32;
const int kFlameSound = 18;
const int kSlashSound = 7;

const int kCharacterBlend = spriteAlphaTransparent;
const int kOpaque = 255;
const int kWalkPhases = 20;
const int kBubbleFrames = 200;     // an unanswered line moves on after 8 seconds
const int kBubbleShift = 60;       // a bubble stands off the way its speaker faces
const int kLastingBubble = 999;
const int kBubbleLayer = 2;        // drawn last, over the whole screen
const int kBubbleShade = 50;
const int kEpithetShade = 30;
const int kEpithetLineGap = 13;
const int kSlashFrames = 11;
const int kPlayerStandIn = 1999;  // holds the player's place while his castles are worked

// What the scene took over from the screen underneath, to give it back.
struct DisplacedPicture {
    int handle;
    int loaded;
};

struct SceneRecord {
    // Between the first scene routine and FreeSceneGraphics.
    bool active;
    // The scene's own effect pictures, sheets and backdrop are in the tables.
    bool picturesLoaded;
    DisplacedPicture effects[kSceneEffectCount];
    int weapons[kWeaponSheetHandles];
    int horses[kHorseSheetHandles];
    int background;
    bool rowTaken[kSceneFigureRows];
    int rowHandles[kSceneFigureRows][kFigureSheetCells];
    // Objects of the screen underneath: they were live when the scene began
    // or appeared while that screen drew itself under the theatre.
    bool foreign[kSceneObjectSlots];
    bool liveBeforeBackground[kSceneObjectSlots];
    int32_t foreignHandled[kSceneObjectSlots];
    // When each bubble of the scene was shown (1 the first), so that a later
    // line lies over the earlier ones whichever pool entry it took.
    uint32_t bubbleShown[kSceneObjectSlots];
    uint32_t bubblesShown;
    int bubbleOrder[kSceneObjectSlots];
};

SceneRecord scene;

bool IsSceneObject(int index) {
    return scene.active && !scene.foreign[index] && sceneObjects[index].kind > 0;
}

// Runs visit(i) for every foreign entry, reading the flags eight to a word:
// a scene has few foreign objects or none, and this runs thrice a frame.
template <typename Visit>
void ForEachForeign(Visit visit) {
    static_assert(kSceneObjectSlots % 8 == 0, "the flags are read in whole words");
    for (int base = 0; base < kSceneObjectSlots; base += 8) {
        uint64_t word;
        std::memcpy(&word, scene.foreign + base, sizeof word);
        if (word == 0) continue;
        for (int i = base; i < base + 8; ++i) {
            if (scene.foreign[i]) visit(i);
        }
    }
}

void BeginScene() {
    if (scene.active) return;
    scene.active = true;
    for (int i = 0; i < kSceneObjectSlots; ++i) scene.foreign[i] = sceneObjects[i].kind > 0;
}

void NoteLiveObjects() {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        scene.liveBeforeBackground[i] = sceneObjects[i].kind > 0;
    }
}

// What the screen underneath spawned while drawing is its own; what it freed
// may be taken by the scene from now on.
void AdoptBackgroundObjects() {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        const bool live = sceneObjects[i].kind > 0;
        if (!live) {
            scene.foreign[i] = false;
        } else if (!scene.liveBeforeBackground[i]) {
            scene.foreign[i] = true;
        }
    }
}

void EffectPictureName(char* out, int size, int picture) {
    std::snprintf(out, size, "gdata\\g01\\efe%03d.gdat", picture);
}

void BackdropName(char* out, int size, int backdrop) {
    if (backdrop >= 0 && backdrop < 10) {
        std::snprintf(out, size, "gdata\\ehai0%d.gdat", backdrop);
    } else {
        std::snprintf(out, size, "gdata\\ehai%d.gdat", backdrop);
    }
}

}  // namespace

void CharacterSheetName(char* out, int size, int number, char suffix) {
    if (number < 10) {
        std::snprintf(out, size, "gdata\\g00\\ky0%d%c.gdat", number, suffix);
    } else {
        std::snprintf(out, size, "gdata\\g00\\ky%d%c.gdat", number, suffix);
    }
}

namespace {

void ReleaseScenePictures() {
    if (!scene.picturesLoaded) return;
    for (int i = 0; i < kSceneEffectCount; ++i) {
        const int picture = kSceneEffectPictures[i];
        DeleteImage(effectPictures[picture]);
        effectPictures[picture] = scene.effects[i].handle;
        effectPictureLoaded[picture] = scene.effects[i].loaded;
    }
    for (int cell = 0; cell < kWeaponCells; ++cell) DeleteImage(weaponSheetHandles[cell]);
    for (int cell = 0; cell < kHorseCells; ++cell) DeleteImage(horseSheetHandles[cell]);
    std::memcpy(weaponSheetHandles, scene.weapons, sizeof weaponSheetHandles);
    std::memcpy(horseSheetHandles, scene.horses, sizeof horseSheetHandles);
    DeleteImage(sceneBackgroundImage);
    sceneBackgroundImage = scene.background;
    scene.picturesLoaded = false;
}

void ReleaseFigureRows() {
    for (int row = 0; row < kSceneFigureRows; ++row) {
        if (!scene.rowTaken[row]) continue;
        for (int cell = 0; cell < kFigureCells; ++cell) DeleteImage(figureSheetHandles[row][cell]);
        std::memcpy(figureSheetHandles[row], scene.rowHandles[row], sizeof figureSheetHandles[row]);
        figureSheetLoaded[row] = 0;
        scene.rowTaken[row] = false;
    }
}

int FirstFreeFigureRow() {
    for (int row = 0; row < kSceneFigureRows; ++row) {
        if (figureSheetLoaded[row] == 0) return row;
    }
    return -1;
}

bool HoldsRule(int status) {
    return status == statusCastleLord || status == statusCorpsCommander || status == statusDaimyo;
}

const PersonEpithet* FindEpithet(int person) {
    for (const PersonEpithet& epithet : personEpithets) {
        if (epithet.person == person) return &epithet;
    }
    return nullptr;
}

// --- the kinds' handlers -----------------------------------------------------

// Run by the passes, so the character is uiState.currentObject, as the
// figure drawers want.
// The body with its horse and weapon, through the drawer the engagement's
// figures share.
void DrawSceneCharacterBody(const SceneObject& c) { DrawFigureFromRow(c.pattern, c.x, c.y, c.anim, c.pose); }

void DrawSceneCharacter(SceneObject& c) {
    if (c.removed == 2) return;
    DrawFigureShadow(c.x, c.groundY);
    DrawSceneCharacterBody(c);
    if (++c.phase >= kWalkPhases) c.phase = 0;
}

void DrawPersonEpithet(const SceneObject& o) {
    const PersonEpithet* epithet = FindEpithet(o.owner);
    if (epithet == nullptr) return;
    DrawTextAt(o.x + 1, o.y, epithet->upper, kEpithetShade, kEpithetShade, kEpithetShade, font14);
    DrawTextAt(o.x + 1, o.y + kEpithetLineGap, epithet->lower, kEpithetShade, kEpithetShade,
               kEpithetShade, font14);
}

// The untinted pass first, then the tinted one over it.
void DrawEffectTwice(const SceneObject& o, int x, int y, int picture, int untintedAlpha,
                     int tintedAlpha, int mirror, double scale) {
    const int image = effectPictures[picture];
    DrawSpriteRotated(spriteAdditive, x, y, untintedAlpha, image, mirror, o.angle, scale);
    SetDrawTintPreset(o.tint);
    DrawSpriteRotated(spriteAdditive, x, y, tintedAlpha, image, mirror, o.angle, scale);
    SetDrawTintPreset(0);
}

void RunBurstEffect(SceneObject& o) {
    const int f = o.frame;
    const int d = o.duration;
    if (f == 0 && o.frozen == 0) PlaySoundEffect(kBurstSound, settings.soundEffectsOff);
    double s = o.scalePercent / 100.0;
    int tinted = o.alpha;
    int untinted = o.param2;
    if (o.pose == 0) {
        // Swells in over four frames and shrinks away over the last three;
        // a short burst can meet both.
        if (f == 0) s *= 0.3;
        if (f == 1) s *= 0.5;
        if (f == 2) s *= 0.8;
        if (f == 3) s *= 1.2;
        if (f == d - 3) s *= 0.7;
        if (f == d - 2) s *= 0.5;
        if (f == d - 1) {
            tinted /= 4;
            untinted /= 4;
            s *= 0.3;
        }
    }
    int mirror = 0;
    if (o.phase == 1) {
        s *= 1.2;
        mirror = 1;
    }
    if (f >= 0) {
        DrawEffectTwice(o, o.x - 19, o.y - 22, kBurstPicture + (o.phase == 1 ? 1 : 0), untinted,
                        tinted, mirror, s);
    }
    if (o.frozen == 0) {
        ++o.frame;
        if (o.frame > 0) {
            o.phase = (o.phase + 1) % 2;
            o.phase2 = (o.phase2 + 1) % 6;
        }
    }
    if (o.frame >= d) o.kind = SceneObjectKind::sceneObjectFree;
}

void DrawSpeechBubble(SceneObject& b) {
    // The line is rebuilt every frame from the bubble's own copy of the
    // context, whatever later lines have put in the shared one.
    int32_t* context = uiState.messageContext;
    context[0] = b.groundY;
    context[1] = b.removed;
    context[2] = b.primarySheet;
    context[3] = b.mounted;
    context[4] = b.messageContextB;
    context[5] = b.velocityX;
    context[6] = b.velocityY;
    context[7] = b.persistent;
    if (b.frame >= 0) {
        BuildSpeechLine(textLine, IsValidPersonId(b.owner) ? b.owner : 0, b.param);
        DrawStyledMessage(b.x, b.y, textLine, kBubbleShade, kBubbleShade, kBubbleShade, font14,
                          b.param2);
    }
    if (b.duration == kLastingBubble) return;
    if (b.frozen == 0) ++b.frame;
    if (b.frame >= b.duration) b.kind = SceneObjectKind::sceneObjectFree;
}

void RunFlameEffect(SceneObject& o) {
    const int f = o.frame;
    const int d = o.duration;
    if (f == 0 && o.frozen == 0) PlaySoundEffect(kFlameSound, settings.soundEffectsOff);
    if (f >= 0) {
        const double s = (o.scalePercent + 10 * f) / 100.0;  // grows a tenth a frame
        int tinted = o.alpha;
        int untinted = o.param2;
        int fade = 1;
        if (f == d - 3) fade = 2;
        if (f == d - 2) fade = 3;
        if (f == d - 1) fade = 4;
        tinted /= fade;
        untinted /= fade;
        const int picture = f < d - 3 ? kFlamePicture : kFlamePicture + 1;
        DrawEffectTwice(o, o.x - 20, o.y - 20, picture, untinted, tinted, 0, s);
    }
    if (o.frozen == 0) {
        ++o.frame;
        if (o.frame > 0) o.phase = (o.phase + 1) % 2;
    }
    if (o.frame >= d) o.kind = SceneObjectKind::sceneObjectFree;
}

// One step of at most `step` towards the target; the last, shorter step
// lands on it.
int StepTowards(int from, int to, int step) {
    const int gap = to - from;
    if (gap >= step) return from + step;
    if (gap <= -step) return from - step;
    return to;
}

void RunWalker(SceneObject& w) {
    const int moved = w.groundY;  // movedObject
    if (!IsValidSceneObjectId(moved) || !IsSceneObject(moved)) {
        w.kind = SceneObjectKind::sceneObjectFree;
        return;
    }
    SceneObject& m = sceneObjects[moved];
    if (w.frame >= 0 && w.frozen == 0) {
        if (w.phase == 0) m.pose = 3;  // a two-step walk
        if (w.phase == 2) m.pose = 4;
        m.x = StepTowards(m.x, w.param, 10);
        // y moves in steps of 5 and lands on the target with the last,
        // shorter one, so any gap ends.
        m.y = StepTowards(m.y, w.param2, 5);
        m.groundY = m.y;
    }
    if (w.frozen == 0) {
        ++w.frame;
        if (w.frame > 0) w.phase = (w.phase + 1) % 4;
    }
    if (m.x == w.param && m.y == w.param2) w.kind = SceneObjectKind::sceneObjectFree;
}

void RunSlashFlash(SceneObject& o) {
    const int f = o.frame;
    if (f == 0 && o.frozen == 0) PlaySoundEffect(kSlashSound, settings.soundEffectsOff);
    if (f >= 0) {
        DrawBlendBox(kTheatreX, kTheatreY, kTheatreW, kTheatreH, MakeScreenColor(0, 0, 0), 0, 0,
                     kOpaque);
        int picture = -1;
        if (f <= 5) picture = kSlashPicture;
        if (f == 6) picture = kSlashLatePicture;
        if (f == 7) picture = kSlashLatePicture + 1;
        if (picture >= 0) {
            DrawSpriteRotated(spriteAdditive, o.x + 8, o.y - 15, kOpaque, effectPictures[picture], 0,
                              45, (50 * f + 10) / 100.0);
        }
    }
    if (o.frozen == 0) ++o.frame;
    if (o.frame >= kSlashFrames) o.kind = SceneObjectKind::sceneObjectFree;
}

// Runs one object of a pass. Objects of the screen underneath are left to
// that screen's own passes.
void DrawSceneObject(int index) {
    if (!IsSceneObject(index)) return;
    SceneObject& o = sceneObjects[index];
    switch (o.kind) {
        case SceneObjectKind::character: DrawSceneCharacter(o); break;
        case SceneObjectKind::personEpithet: DrawPersonEpithet(o); break;
        case SceneObjectKind::burst: RunBurstEffect(o); break;
        case SceneObjectKind::speechBubble: DrawSpeechBubble(o); break;
        case SceneObjectKind::flame: RunFlameEffect(o); break;
        case SceneObjectKind::walker: RunWalker(o); break;
        case SceneObjectKind::slashFlash: RunSlashFlash(o); break;
        default: break;  // kinds 8 to 10 stay live and draw nothing
    }
    SetDrawTintPreset(0);
    o.handled = 1;
}

// The plain layers name each object's persons as the current and target
// officers, so a line's speaker is the current officer once it is drawn; the
// persons standing in the ordered layer leave the caller's officers alone.
void DrawPlainLayerObject(int index) {
    if (!IsSceneObject(index)) return;
    uiState.currentOfficer = sceneObjects[index].owner;
    uiState.targetOfficer = sceneObjects[index].target;
    DrawSceneObject(index);
}

bool IsSceneBubble(int index) {
    return IsSceneObject(index) && sceneObjects[index].kind == SceneObjectKind::speechBubble;
}

// The bubbles' layer: its other objects in index order, then the bubbles in
// the order they were shown, so the newest line is read whole on top. The
// pool gives bubbles from its back, the newest below the older in index
// order, and one drawn in that order would lie under the lines before it.
void DrawBubbleLayerObject(int index) {
    if (IsSceneBubble(index)) return;
    DrawPlainLayerObject(index);
}

void DrawBubblesInShowingOrder(int layer) {
    int count = 0;
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (!IsSceneBubble(i) || sceneObjects[i].layer != layer) continue;
        // Stable: bubbles shown alike keep their index order.
        int at = count++;
        while (at > 0 && scene.bubbleShown[scene.bubbleOrder[at - 1]] > scene.bubbleShown[i]) {
            scene.bubbleOrder[at] = scene.bubbleOrder[at - 1];
            --at;
        }
        scene.bubbleOrder[at] = i;
    }
    for (int k = 0; k < count; ++k) {
        const int index = scene.bubbleOrder[k];
        uiState.currentObject = index;
        DrawPlainLayerObject(index);
        sceneObjects[index].handled = 1;
    }
}

// A plain layer's objects in index order; in the bubbles' layer the bubbles
// come last, in the order they were shown.
void DrawSceneLayer(int layer) {
    if (layer != kBubbleLayer) {
        RunSceneObjectPlainPass(layer, DrawPlainLayerObject);
        return;
    }
    RunSceneObjectPlainPass(layer, DrawBubbleLayerObject);
    DrawBubblesInShowingOrder(layer);
}

// The passes mark what they run, and the ordered pass clears every mark;
// the screen underneath gets its objects' marks back as they were.
void KeepForeignMarks() {
    ForEachForeign([](int i) { scene.foreignHandled[i] = sceneObjects[i].handled; });
}

void RestoreForeignMarks() {
    ForEachForeign([](int i) { sceneObjects[i].handled = scene.foreignHandled[i]; });
}

// The ordered pass must not wait on a foreign object standing higher: it
// counts as already run.
void SetForeignAsRun(int layer) {
    ForEachForeign([layer](int i) {
        SceneObject& o = sceneObjects[i];
        if (o.kind > 0 && o.layer == layer) o.handled = 1;
    });
}

// The characters, epithets and effects of a layer, the higher on the screen
// first, so the lower stand in front.
void RunOrderedSceneLayer(int layer) {
    SetForeignAsRun(layer);
    RunSceneObjectOrderedPass(layer, DrawSceneObject);
}

// One frame: the screen underneath, the theatre, the bubbles. False once
// the game is quitting.
bool RunSceneFrame() {
    if (WaitForFrame(5) != 0) return false;
    PollInput();
    SetDrawTarget(kDrawTargetBackScreen);
    NoteLiveObjects();
    DrawSceneBackground();
    AdoptBackgroundObjects();
    DrawSceneLayers();
    DrawMouseCursor();
    PresentScreen();
    return true;
}

// Clicks are taken once per press, so the click that answered one line does
// not pass the next; RETURN counts while held, one line a frame.
bool BubbleAnswered(int drawnFrames) {
    if (IsMouseButtonPressed(0, kPressEdge)) return true;
    if (IsMouseButtonPressed(1, kPressEdge)) return true;
    if (IsKeyPressed(keyReturn, kPressLevel)) return true;
    return drawnFrames >= kBubbleFrames;
}

struct Stand {
    int x, y, mirrored, pose;
};

int StandFigure(int person, int setKind, int forcedSet, const Stand& stand) {
    const int object = AddSceneCharacter(person, setKind, 0, forcedSet);
    if (object == kNoSceneObject) return object;
    SceneObject& c = sceneObjects[object];
    c.x = stand.x;
    c.y = stand.y;
    c.groundY = stand.y;
    c.mirrored = stand.mirrored;
    c.pose = stand.pose;
    return object;
}

int PlaceCharacter(int actor, int person, int setKind, int forcedSet, const Stand& stand) {
    const int object = StandFigure(person, setKind, forcedSet, stand);
    sceneSetup.actors[actor] = object;
    return object;
}

void AddEpithet(int person, int x, int y) {
    const int object = AllocSceneObject(0);
    if (object == kNoSceneObject) return;
    SceneObject& e = sceneObjects[object];
    e.kind = SceneObjectKind::personEpithet;
    e.x = x;
    e.y = y;
    e.owner = person;
}

const int kTalkingPose = 17;
const int kKneelingPose = 9;
const int kEpithetX = 312;
const int kEpithetY = 198;

void PlacePair(int right, int left, const Stand& rightStand, const Stand& leftStand) {
    BeginScene();
    PlaceCharacter(0, right, kSpriteSetPersonal, 0, rightStand);
    PlaceCharacter(1, left, kSpriteSetPersonal, 0, leftStand);
    AddEpithet(IsValidPersonId(left) ? left : 0, kEpithetX, kEpithetY);
}

}  // namespace

void PlaceSpeakerEpithet(int person) {
    AddEpithet(IsValidPersonId(person) ? person : 0, kEpithetX, kEpithetY);
}

void LoadSceneGraphics() {
    BeginScene();
    if (uiState.quitFlag == 1) return;
    ReleaseScenePictures();
    char name[64];
    for (int i = 0; i < kSceneEffectCount; ++i) {
        const int picture = kSceneEffectPictures[i];
        scene.effects[i] = {effectPictures[picture], effectPictureLoaded[picture]};
        EffectPictureName(name, sizeof name, picture);
        effectPictures[picture] = LoadImageFile(name);
        effectPictureLoaded[picture] = 1;
    }
    std::memcpy(scene.weapons, weaponSheetHandles, sizeof weaponSheetHandles);
    std::memcpy(scene.horses, horseSheetHandles, sizeof horseSheetHandles);
    LoadImageDivided("gdata\\g00\\buki00.gdat", kWeaponCells, 1, kWeaponCells, kWeaponCellW,
                     kWeaponCellH, weaponSheetHandles);
    LoadImageDivided("gdata\\g00\\uma00.gdat", kHorseCells, 1, kHorseCells, kHorseCellW,
                     kHorseCellH, horseSheetHandles);
    scene.background = sceneBackgroundImage;
    BackdropName(name, sizeof name, sceneSetup.background);
    sceneBackgroundImage = LoadImageFile(name);
    scene.picturesLoaded = true;
}

void FreeSceneGraphics() {
    ReleaseScenePictures();
    ReleaseFigureRows();
    std::memset(&sceneSetup, 0, sizeof sceneSetup);
    if (scene.active) {
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            if (scene.foreign[i]) continue;
            std::memset(&sceneObjects[i], 0, kSceneObjectClearedWords * sizeof(int32_t));
        }
    }
    scene.active = false;
    scene.bubblesShown = 0;
}

int ChooseGenericSpriteSet(int person, int setKind) {
    if (!IsValidPersonId(person)) person = 0;
    const Person& p = persons[person];
    const bool woman = p.sex == sexFemale;
    const bool field = setKind == kSpriteSetField;
    auto bySex = [woman](int man, int womanSet) { return woman ? womanSet : man; };
    if (person == kPlayerStandIn) return 2;
    if (person == 0 && field) return 0;
    // With no spouse the nameless officer is read, who rules nothing.
    const int spouse = IsValidPersonId(p.spouse) ? p.spouse : 0;
    if (HoldsRule(persons[spouse].status)) return field ? bySex(17, 13) : bySex(10, 11);
    if (HasSkill(person, kSkillNinjutsu) == 1 || HasSkill(person, kSkillAssassin) == 1 ||
        HasSkill(person, kSkillConcealment) == 1) {
        return bySex(6, 7);
    }
    if (HasSkill(person, kSkillMonk) == 1) return bySex(14, 9);
    if (HasSkill(person, kSkillDisguise) == 1) return bySex(8, 9);
    if (HoldsRule(p.status)) return field ? bySex(17, 13) : bySex(10, 11);
    if (p.status == statusMasterless || p.status == statusRetainer) {
        return field ? bySex(15, 3) : bySex(4, 5);
    }
    return 0;
}

int AddSceneCharacter(int person, int setKind, int mounted, int forcedSet) {
    BeginScene();
    if (uiState.quitFlag == 1) return kNoSceneObject;
    if (!IsValidPersonId(person)) person = 0;
    const int row = FirstFreeFigureRow();
    if (row < 0) return kNoSceneObject;
    const int object = AllocSceneObject(0);
    if (object == kNoSceneObject) return kNoSceneObject;

    const Person& p = persons[person];
    int set = setKind == kSpriteSetPersonal ? p.duelSpriteSet : p.spriteSet;
    if (forcedSet > 0) set = forcedSet;
    const int number = set > 0 ? set - 1 : ChooseGenericSpriteSet(person, setKind);
    const bool onHorse = mounted == 1;
    char suffix = onHorse ? 'b' : 'a';
    if (setKind == kSpriteSetPersonal && FindEffectSource(person, kEffectSecondLook) > 0) {
        suffix = onHorse ? 'd' : 'c';
    }
    char name[64];
    CharacterSheetName(name, sizeof name, number, suffix);
    std::memcpy(scene.rowHandles[row], figureSheetHandles[row], sizeof figureSheetHandles[row]);
    scene.rowTaken[row] = true;
    LoadImageDivided(name, kFigureCells, 1, kFigureCells, kFigureCellW, kFigureCellH,
                     figureSheetHandles[row]);
    figureSheetLoaded[row] = 1;

    SceneObject& c = sceneObjects[object];
    c.kind = SceneObjectKind::character;
    c.owner = person;
    c.pattern = row;
    c.blendMode = kCharacterBlend;
    c.alpha = kOpaque;
    c.scalePercent = 100;
    c.mounted = onHorse ? 1 : 0;
    return object;
}

void PlaceDialoguePair(int right, int left) {
    PlacePair(right, left, {356, 224, 0, kTalkingPose}, {226, 224, 1, kTalkingPose});
}

void PlaceDialoguePairClose(int right, int left) {
    PlacePair(right, left, {331, 224, 0, kTalkingPose}, {280, 224, 1, kTalkingPose});
}

void AddSceneWalker(int figure, int x, int y) {
    if (!IsValidSceneObjectId(figure)) return;
    const int w = AllocSceneObject(0);
    if (w == kNoSceneObject) return;
    SceneObject& o = sceneObjects[w];
    o.kind = SceneObjectKind::walker;
    o.groundY = figure;  // movedObject
    o.param = x;
    o.param2 = y;
}

int PlaceSceneFigure(int person, int x, int y, int mirrored, int pose, int forcedSet) {
    return StandFigure(person, kSpriteSetPersonal, forcedSet, {x, y, mirrored, pose});
}

int SeatSceneCharacter(int actor, int person, int x, int mirrored, int forcedSet) {
    if (actor < 0 || actor >= kSceneActors) return kNoSceneObject;
    return PlaceCharacter(actor, person, kSpriteSetPersonal, forcedSet, {x, 224, mirrored, kTalkingPose});
}

void PlaceSingleSpeaker(int person) {
    BeginScene();
    PlaceCharacter(0, person, kSpriteSetPersonal, 0, {331, 224, 0, 0});
}

void PlaceSpeakerWithCrowd(int person) {
    BeginScene();
    PlaceCharacter(0, person, kSpriteSetPersonal, 0, {351, 224, 0, 0});
    // Nameless townsfolk: a lord's man, a soldier and a masterless man.
    PlaceCharacter(1, 0, kSpriteSetPersonal, 17, {300, 224, 1, 0});
    PlaceCharacter(2, 0, kSpriteSetPersonal, 2, {280, 244, 1, 0});
    PlaceCharacter(3, 0, kSpriteSetPersonal, 15, {270, 209, 1, 0});
}

void PlaceCaptivePair(int first, int second) {
    BeginScene();
    PlaceCharacter(0, first, kSpriteSetField, 0, {341, 224, 0, 0});
    PlaceCharacter(1, second, kSpriteSetField, 0, {250, 224, 1, kKneelingPose});
}

void ShowSpeechBubble(int speaker, int situation, int x, int y, int style, int lifetime) {
    BeginScene();
    const int object = AllocSceneObject(1);
    uiState.lastObject = object;
    if (object == kNoSceneObject) return;
    SceneObject& b = sceneObjects[object];
    b.kind = SceneObjectKind::speechBubble;
    b.x = x;
    b.y = y;
    b.owner = IsValidPersonId(speaker) ? speaker : 0;
    b.param = situation;
    b.param2 = style;
    b.layer = kBubbleLayer;
    b.duration = lifetime;
    scene.bubbleShown[object] = ++scene.bubblesShown;
    const int32_t* context = uiState.messageContext;
    b.groundY = context[0];
    b.removed = context[1];
    b.primarySheet = context[2];
    b.mounted = context[3];
    b.messageContextB = context[4];
    b.velocityX = context[5];
    b.velocityY = context[6];
    b.persistent = context[7];
    const int speakerObject = uiState.currentObject;
    if (IsValidSceneObjectId(speakerObject)) {
        b.x += sceneObjects[speakerObject].mirrored == 1 ? -kBubbleShift : kBubbleShift;
    }
    int drawn = 0;
    while (RunSceneFrame()) {
        ++drawn;
        if (BubbleAnswered(drawn)) break;
    }
}

void RemoveSpeechBubbles() {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (IsSceneObject(i) && sceneObjects[i].kind == SceneObjectKind::speechBubble) {
            sceneObjects[i].kind = SceneObjectKind::sceneObjectFree;
        }
    }
}

int IsSceneLayerObject(int index) {
    return IsValidSceneObjectId(index) && IsSceneObject(index) ? 1 : 0;
}

void RunSceneFrames(int n) {
    BeginScene();
    int drawn = 0;
    do {
        if (!RunSceneFrame()) return;
        ++drawn;
        // Whatever the player pressed while the persons moved is dropped, so
        // it doesn't answer the next line unread.
        IsMouseButtonPressed(0, kPressEdge);
        IsMouseButtonPressed(1, kPressEdge);
        IsKeyPressed(keyReturn, kPressLevel);
    } while (drawn < n);
}

void DrawSceneLayers() {
    KeepForeignMarks();
    SetDrawClipRect(kTheatreX, kTheatreY, kTheatreX + kTheatreW, kTheatreY + kTheatreH);
    DrawSceneLayer(1);
    // The backdrop covers whatever layer 1 drew.
    DrawSpritePart(spritePlain, kTheatreX, kTheatreY, 0, 0, kTheatreW, kTheatreH, kOpaque,
                   sceneBackgroundImage, 0);
    DrawSceneLayer(3);
    RunOrderedSceneLayer(0);
    DrawWeatherParticles();
    SetDrawClipRect(0, 0, kScreenW, kScreenH);
    DrawSceneLayer(kBubbleLayer);
    RestoreForeignMarks();
}
