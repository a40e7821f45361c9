// The battle map's animations of map tactics and skill uses: the bursts'
// staggered particles and the loop that waits for the last of them, the
// banner tactic's frames and veil, the projectile's flight, the kinds that
// only wait out their duration, and what bad records draw.
#include "combat/map_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "combat/effect_kinds.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "tests/combat/engagement_duel.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/engagement_records.h"
#include "world/scene_object.h"

namespace {

bool AnyLive() {
    for (const SceneObject& o : sceneObjects) {
        if (o.kind > 0) return true;
    }
    return false;
}

// One frame of the battle map's animation layers, back to front.
void MapFrame() {
    RunMapEffectLayer(layerBack);
    RunMapEffectLayer(layerGround);
    RunMapEffectLayer(layerFront);
}

// Frames the map loop plays until no record is live (at most limit).
int PlayToEnd(int limit = 500) {
    int frames = 0;
    while (AnyLive() && frames < limit) {
        MapFrame();
        ++frames;
    }
    return frames;
}

int CountTexts(const char* text) {
    int n = 0;
    for (int i = 0; i < HeadlessTextCount(); ++i) {
        if (std::strcmp(HeadlessText(i)->text, text) == 0) ++n;
    }
    return n;
}

std::vector<int> ParticleFrames() {
    std::vector<int> frames;
    for (const SceneObject& o : sceneObjects) {
        if (o.kind == mapEffectParticle) frames.push_back(o.frame);
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

class MapEffectsTest : public testing_support::EngagementDuelTest {
public:
    void SetUp() override {
        EngagementDuelTest::SetUp();
        Seat(1, 0, 500);
        Seat(2, 0, 500);
        ClearSceneObjects();
        uiState.mapScrollX = uiState.mapScrollY = 0;
        engagementContext.sceneTint = 0;
    }
    // Every later draw gives value.
    void ScriptDraws(int value) {
        draws_.assign(20000, value);
        KitScriptRand(draws_.data(), static_cast<int>(draws_.size()));
    }
    SceneObject& Record(int index, int kind, int owner, int target) {
        SceneObject& r = sceneObjects[index];
        r.kind = kind;
        r.owner = owner;
        r.target = target;
        r.layer = layerGround;
        return r;
    }
    std::vector<int> draws_;
};

// Kind 4 bursts ten particles on the acting cell in its frame 1, each
// starting a frame after the one before; with the longest lifetime (16) the
// last ends a frame after the kind's own record, and the loop waits for it.
TEST_F(MapEffectsTest, BurstParticlesStartOneFrameApartAndTheLoopWaitsForTheLast) {
    ScriptDraws(4);  // lifetime 12 + 4
    SceneObject& r = Record(0, 4, 1, 2);
    MapFrame();
    MapFrame();
    const std::vector<int> frames = ParticleFrames();
    ASSERT_EQ(frames.size(), 10u);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 1);
    int passes = 2;
    while (r.kind == 4) {
        MapFrame();
        ++passes;
    }
    EXPECT_EQ(passes, 25) << "the kind ends after its frame 24";
    EXPECT_TRUE(AnyLive()) << "the last particle still plays";
    EXPECT_EQ(passes + PlayToEnd(), 26);
}

// The banner tactic jumps to frame 89, plays 41 frames, veils the map while
// its counter reads 89-124 and shows its four characters from frame 90 with
// four dim copies around them each frame.
TEST_F(MapEffectsTest, BannerTacticRunsFrames89To129AndVeilsTheMap) {
    SceneObject& r = Record(0, mapEffectBannerTactic, 1, 2);
    MapFrame();
    EXPECT_EQ(r.frame, 89);
    EXPECT_EQ(engagementContext.sceneTint, 0);
    std::vector<int> veiled, banner;
    int passes = 0;
    while (r.kind == mapEffectBannerTactic && passes < 200) {
        const int frame = r.frame;
        engagementContext.sceneTint = 0;
        MapFrame();
        PresentScreen();
        if (engagementContext.sceneTint == 1) veiled.push_back(frame);
        const int copies = CountTexts("風林火山");
        if (copies > 0) {
            EXPECT_EQ(copies, 10) << frame;  // five draws, each over its own grey shadow
            banner.push_back(frame);
        }
        ++passes;
    }
    EXPECT_EQ(passes, 41);
    ASSERT_FALSE(veiled.empty());
    EXPECT_EQ(veiled.front(), 89);
    EXPECT_EQ(veiled.back(), 124);
    EXPECT_EQ(veiled.size(), 36u);
    ASSERT_FALSE(banner.empty());
    EXPECT_EQ(banner.front(), 90);
    EXPECT_EQ(banner.back(), 129);
    EXPECT_EQ(banner.size(), 40u);
}

// Kind 27 throws a projectile from the acting cell toward the tactic's
// target cell; it covers the distance in exactly 20 steps, then bursts there.
TEST_F(MapEffectsTest, ProjectileLandsInExactlyTwentySteps) {
    const int from = battleUnits[1].slot[0].cell;
    const int to = from + 5 + 5 * kMapColumns;  // 160 pixels right and down
    ASSERT_TRUE(IsMapCell(to));
    SceneObject& r = Record(0, 27, 1, 2);
    r.mounted = to;
    MapFrame();
    MapFrame();
    int p = -1;
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (sceneObjects[i].kind == mapEffectProjectile) p = i;
    }
    ASSERT_GE(p, 0);
    SceneObject& shot = sceneObjects[p];
    EXPECT_EQ(shot.param, to);
    EXPECT_EQ(shot.velocityX, 8);
    EXPECT_EQ(shot.velocityY, 8);
    int steps = 0, px = shot.x, py = shot.y, passes = 0;
    while (shot.kind == mapEffectProjectile && passes < 100) {
        MapFrame();
        if (shot.x != px || shot.y != py) ++steps;
        px = shot.x;
        py = shot.y;
        ++passes;
    }
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(px, battleMap[to].x + 11);
    EXPECT_EQ(py, battleMap[to].y + 11);
}

// The twelve placeholder kinds draw nothing and end when their counter
// reaches the duration; without one they end after their first pass.
TEST_F(MapEffectsTest, PlaceholderKindsEndAtTheirDuration) {
    for (int kind = 29; kind <= kMapEffectKinds; ++kind) {
        for (const int duration : {0, 1, 7}) {
            ClearSceneObjects();
            SceneObject& r = Record(3, kind, 1, 2);
            r.duration = duration;
            EXPECT_EQ(PlayToEnd(), std::max(duration, 1)) << kind << " " << duration;
            PresentScreen();
            EXPECT_EQ(HeadlessTextCount(), 0);
        }
    }
}

// A status word outside the six markers, a kind outside 1-40 or a cry of no
// unit draws nothing; a kind without a handler is left as it stands.
TEST_F(MapEffectsTest, BadRecordsDrawNothing) {
    struct Case {
        int kind, param, owner;
    } const cases[] = {{mapEffectStatusText, 0, 1}, {mapEffectStatusText, 7, 1}, {mapEffectStatusText, -1, 1},
                       {mapEffectBattleCry, 5, 0},  {mapEffectBattleCry, 5, 150}, {41, 0, 1},
                       {-3, 0, 1}};
    for (const Case& c : cases) {
        ClearSceneObjects();
        SceneObject& r = Record(4, c.kind, c.owner, 2);
        r.param = c.param;
        r.duration = 10;
        MapFrame();
        PresentScreen();
        EXPECT_EQ(HeadlessTextCount(), 0) << c.kind << " " << c.param;
    }
    EXPECT_EQ(sceneObjects[4].kind, -3);
    EXPECT_EQ(QueueMapBattleCry(0, 1, 0, 0, 25), kNoSceneObject);
    EXPECT_EQ(QueueMapBattleCry(kBattleUnitSlots, 1, 0, 0, 25), kNoSceneObject);
    EXPECT_FALSE(AnyLive());
}

// A status word is drawn over its target unit's cell, grey shadow first.
TEST_F(MapEffectsTest, StatusWordOverTheTargetCell) {
    SceneObject& r = Record(0, mapEffectStatusText, 1, 2);
    r.param = 1;
    MapFrame();
    PresentScreen();
    const int cell = battleUnits[2].slot[0].cell;
    ASSERT_EQ(CountTexts("混乱"), 2);
    EXPECT_EQ(HeadlessText(1)->x, battleMap[cell].x + 2);
    EXPECT_EQ(HeadlessText(1)->y, battleMap[cell].y + 9);
    EXPECT_EQ(PlayToEnd() + 1, 20);
}

// A tactic aimed at a cell has no target unit: the kinds that burst on the
// target cell take the scene's target cell, never unit 0's.
TEST_F(MapEffectsTest, NoTargetUnitKeepsTheTargetCell) {
    battleUnits[0].slot[0].cell = 0;
    const int aimed = battleUnits[2].slot[0].cell + 3 * kMapColumns;
    uiState.targetCell = aimed;
    Record(0, 12, 1, 0);
    MapFrame();
    MapFrame();
    const std::vector<int> frames = ParticleFrames();
    ASSERT_EQ(frames.size(), 8u);
    for (const SceneObject& o : sceneObjects) {
        if (o.kind != mapEffectParticle) continue;
        EXPECT_EQ(o.x, battleMap[aimed].x - 4);
        EXPECT_EQ(o.y, battleMap[aimed].y - 4);
    }
}

// A conversation scene's own objects share the pool: the map's layers leave
// them to the scene, whatever their kind numbers read as on the map.
TEST_F(MapEffectsTest, TheScenesOwnObjectsAreLeftToTheScene) {
    SceneObject& word = Record(0, mapEffectStatusText, 1, 2);
    word.param = 1;
    PlaceSingleSpeaker(battleUnits[1].slot[0].officer);
    int sceneOwn = -1;
    for (int i = 0; i < kSceneObjectSlots && sceneOwn < 0; ++i) {
        if (IsSceneLayerObject(i) == 1) sceneOwn = i;
    }
    ASSERT_GT(sceneOwn, 0) << "the speaker is the scene's own object";
    SceneObject& own = sceneObjects[sceneOwn];
    own.layer = layerGround;
    own.frame = 0;
    const SceneObject before = own;
    MapFrame();
    const bool untouched = std::memcmp(&before, &own, sizeof own) == 0;
    FreeSceneGraphics();
    EXPECT_TRUE(untouched);
    EXPECT_EQ(word.frame, 1);
}

// With the pool full a burst spawns nothing, and the kind still ends on time.
TEST_F(MapEffectsTest, FullPoolSkipsTheSpawns) {
    for (int i = 1; i < kSceneObjectSlots; ++i) {
        sceneObjects[i].kind = 35;
        sceneObjects[i].layer = 9;
    }
    SceneObject& r = Record(0, 1, 1, 2);
    int passes = 0;
    while (r.kind == 1 && passes < 100) {
        MapFrame();
        ++passes;
    }
    EXPECT_EQ(passes, 25);
    for (int i = 1; i < kSceneObjectSlots; ++i) ASSERT_EQ(sceneObjects[i].kind, 35);
}

// The smoke over a castle (kinds 3 and 23) and the dark dust where a thrown
// projectile lands (kind 28) take their draws in one order: place, start
// (the dust), lifetime, size, then the turn.
TEST_F(MapEffectsTest, SmokeAndDustDrawTheirSizeBeforeTheirTurn) {
    struct Case {
        int kind, frame, pattern;
        int draws[6];
        int duration, scale, angle;
    } const cases[] = {
        {mapEffectCastleAttack, 1, 18, {20, 20, 1, 15, 100, 0}, 11, 45, 100},
        {23, 1, 18, {20, 20, 1, 15, 100, 0}, 11, 45, 100},
        {28, 20, 4, {16, 16, 1, 2, 1, 200}, 10, 6, 200},
    };
    const int cell = battleUnits[2].slot[0].cell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearSceneObjects();
        SceneObject& r = Record(0, c.kind, 1, 2);
        r.frame = c.frame;
        r.x = battleMap[cell].x;
        r.y = battleMap[cell].y;
        r.param = cell;
        const int n = c.kind == 28 ? 6 : 5;
        KitScriptRand(c.draws, n);
        RunMapEffectLayer(layerGround);
        KitScriptRand(nullptr, 0);
        int first = -1;
        for (int i = 1; i < kSceneObjectSlots && first < 0; ++i) {
            if (sceneObjects[i].kind == mapEffectParticle && sceneObjects[i].pattern == c.pattern) first = i;
        }
        ASSERT_GT(first, 0);
        const SceneObject& p = sceneObjects[first];
        EXPECT_EQ(p.x, battleMap[cell].x - 4);
        EXPECT_EQ(p.y, battleMap[cell].y - 4);
        EXPECT_EQ(p.duration, c.duration);
        EXPECT_EQ(p.scalePercent, c.scale);
        EXPECT_EQ(p.angle, c.angle);
    }
}

// What each short tactic's burst flares, read off its first particle with
// every random term at the low end of its range: where (the acting cell, the
// target cell or the record's point, less 4 and any scatter), and the
// particle's picture, blend, alphas, tint, lifetime, scale, step, scale mode,
// end fade, pulse and spin.
TEST_F(MapEffectsTest, BurstParticlesLookAsEachKindPlays) {
    enum At { acting, target, point };
    struct Case {
        int kind, frame, at, dx, dy;
        int pattern, blend, alpha, plain, tint, life, scale, step, mode, fade, pulse, spin;
    } const cases[] = {
        {1, 1, acting, 0, 0, 0, 5, 150, 150, 0, 10, 5, 20, 0, 1, 0, 0},
        {4, 1, acting, 0, 0, 0, 5, 200, 150, 0, 12, 5, 50, 0, 0, 0, 0},
        {6, 1, acting, 0, 5, 17, 5, 100, 50, 5, 10, 20, 10, 0, 0, 0, 0},
        {7, 1, acting, 0, 0, 3, 5, 100, 50, 15, 10, 5, 10, 0, 0, 0, 0},
        {8, 1, acting, 0, 0, 10, 5, 150, 150, 0, 15, 40, 0, 0, 0, 0, 36},
        {9, 1, acting, 0, 0, 16, 5, 100, 100, 0, 10, 5, 50, 0, 0, 0, 0},
        {11, 35, target, 0, 0, 9, 5, 150, 150, 0, 10, 5, 20, 0, 0, 0, 0},
        {12, 1, target, 0, 0, 2, 6, 100, 0, 29, 10, 150, 20, 2, 0, 0, 0},
        {13, 1, target, 0, 0, 2, 6, 100, 0, 19, 10, 150, 20, 2, 0, 0, 0},
        {14, 1, target, 0, 0, 2, 6, 100, 0, 24, 10, 150, 20, 2, 0, 0, 0},
        {15, 1, target, -20, -20, 14, 5, 150, 50, 19, 8, 10, 10, 0, 1, 0, 0},
        {16, 1, target, -20, -20, 1, 5, 150, 50, 8, 8, 10, 5, 0, 1, 0, 0},
        {17, 1, acting, 0, 0, 16, 5, 150, 50, 5, 8, 5, 100, 0, 0, 0, 0},
        {17, 10, target, 0, 0, 6, 6, 150, 50, 28, 6, 30, 10, 0, 0, 0, 0},
        {20, 1, target, 0, 0, 2, 6, 100, 100, 0, 12, 100, 10, 3, 1, 1, 0},
        {21, 35, point, 0, 0, 10, 6, 100, 100, 5, 12, 100, 10, 3, 0, 1, 0},
        {26, 1, target, 0, 0, 16, 6, 150, 150, 29, 10, 150, 20, 2, 0, 0, 0},
        {27, 1, acting, -16, -16, 4, 5, 120, 120, 0, 10, 3, 20, 0, 0, 0, 0},
    };
    const int actingCell = battleUnits[1].slot[0].cell, targetCell = battleUnits[2].slot[0].cell;
    const int recordCell = targetCell + 2 * kMapColumns;
    ASSERT_TRUE(IsMapCell(recordCell));
    const int kIdle = 7;  // the record's own layer: its particles are left unrun
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " frame " << c.frame);
        ClearSceneObjects();
        SceneObject& r = Record(0, c.kind, 1, 2);
        r.layer = kIdle;
        r.frame = c.frame;
        r.x = battleMap[recordCell].x;
        r.y = battleMap[recordCell].y;
        r.mounted = targetCell;
        ScriptDraws(0);
        RunMapEffectLayer(kIdle);
        KitScriptRand(nullptr, 0);
        int first = -1;
        for (int i = 1; i < kSceneObjectSlots && first < 0; ++i) {
            if (sceneObjects[i].kind == mapEffectParticle) first = i;
        }
        ASSERT_GT(first, 0);
        const int cell = c.at == acting ? actingCell : c.at == target ? targetCell : recordCell;
        const SceneObject& p = sceneObjects[first];
        EXPECT_EQ(p.x, battleMap[cell].x - 4 + c.dx);
        EXPECT_EQ(p.y, battleMap[cell].y - 4 + c.dy);
        EXPECT_EQ(p.frame, 0);
        EXPECT_EQ(p.layer, layerGround);
        EXPECT_EQ(p.mirrored, 0);
        EXPECT_EQ(p.pattern, c.pattern);
        EXPECT_EQ(p.blendMode, c.blend);
        EXPECT_EQ(p.alpha, c.alpha);
        EXPECT_EQ(p.param2, c.plain);
        EXPECT_EQ(p.tint, c.tint);
        EXPECT_EQ(p.duration, c.life);
        EXPECT_EQ(p.scalePercent, c.scale);
        EXPECT_EQ(p.scaleStep, c.step);
        EXPECT_EQ(p.pose, c.mode) << "scale mode";
        EXPECT_EQ(p.removed, c.fade) << "end fade";
        EXPECT_EQ(p.groundY, c.pulse) << "pulse";
        EXPECT_EQ(p.param, c.spin) << "spin";
    }
}

// The spies' burst (kind 11) draws each particle's random tint before its
// lifetime and size, as its look lists them.
TEST_F(MapEffectsTest, TheSpiesBurstDrawsItsTintFirst) {
    SceneObject& r = Record(0, 11, 1, 2);
    r.layer = 7;  // the record's own layer: its particles are left unrun
    r.frame = 35;
    int draws[] = {40, 3, 1};
    KitScriptRand(draws, 3);
    RunMapEffectLayer(7);
    KitScriptRand(nullptr, 0);
    int first = -1;
    for (int i = 1; i < kSceneObjectSlots && first < 0; ++i) {
        if (sceneObjects[i].kind == mapEffectParticle) first = i;
    }
    ASSERT_GT(first, 0);
    EXPECT_EQ(sceneObjects[first].tint, 40);
    EXPECT_EQ(sceneObjects[first].duration, 13);
    EXPECT_EQ(sceneObjects[first].scalePercent, 6);
}

// Each timeline's length (passes until its own record ends), the particles
// it spawns in all, its battle cries and, for the fire kinds, its flames.
TEST_F(MapEffectsTest, EveryTimelineHasItsLengthSpawnsAndCries) {
    struct Case {
        int kind, passes, particles, cries, flames;
    } const cases[] = {
        {1, 25, 10, 1, 0},  {3, 20, 3, 0, 0},   {4, 25, 10, 1, 0},  {5, 50, 0, 1, 0},   {6, 25, 10, 1, 0},
        {7, 25, 10, 1, 0},  {8, 25, 5, 1, 0},   {9, 25, 10, 1, 0},  {10, 42, 11, 1, 0}, {11, 57, 8, 3, 0},
        {12, 25, 8, 1, 0},  {13, 25, 8, 1, 0},  {14, 25, 8, 1, 0},  {15, 25, 16, 1, 0}, {16, 25, 16, 1, 0},
        {17, 25, 12, 1, 0}, {18, 30, -1, 1, 12}, {20, 25, 5, 1, 0}, {21, 50, 5, 2, 0},  {22, 25, 1, 1, 1},
        {23, 20, 16, 1, 0}, {26, 25, 8, 1, 0},  {27, 45, 13, 0, 0},
    };
    const int castleCell = battleUnits[2].slot[0].cell;
    for (const Case& c : cases) {
        ClearSceneObjects();
        SceneObject& r = Record(0, c.kind, 1, 2);
        r.x = battleMap[castleCell].x;
        r.y = battleMap[castleCell].y;
        r.mounted = castleCell;
        int passes = 0, particles = 0, cries = 0, flames = 0;
        while (r.kind == c.kind && passes < 200) {
            int before[kSceneObjectSlots];
            for (int i = 0; i < kSceneObjectSlots; ++i) before[i] = sceneObjects[i].kind;
            MapFrame();
            for (int i = 0; i < kSceneObjectSlots; ++i) {
                const int now = sceneObjects[i].kind;
                if (before[i] != 0 || now == 0) continue;
                particles += now == mapEffectParticle ? 1 : 0;
                cries += now == mapEffectBattleCry ? 1 : 0;
                flames += now == mapEffectFlame ? 1 : 0;
            }
            ++passes;
        }
        EXPECT_EQ(passes, c.passes) << c.kind;
        if (c.particles >= 0) {
            EXPECT_EQ(particles, c.particles) << c.kind;
        }
        EXPECT_EQ(cries, c.cries) << c.kind;
        EXPECT_EQ(flames, c.flames) << c.kind;
        EXPECT_LT(PlayToEnd(), 100) << c.kind;
    }
}

}  // namespace
