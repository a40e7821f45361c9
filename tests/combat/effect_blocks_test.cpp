// The arithmetic of the engagement's effects that a player sees: how a
// particle swells and fades frame by frame, when each figure's swings start,
// how far and how long the movers walk the figures, which arrows burn, which
// way a burst particle points, whom a tactic strikes, and how a lucky block
// holds its officer's turn.
#include "combat/effect_blocks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "combat/basic_effects.h"
#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/figures.h"
#include "combat/map_effects.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "tests/combat/officer_seat.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/weather.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TestWorld;

// The running timeline the spawners copy their identity from: never run by
// these tests (its layer has no pass), so it stays where it is.
const int kTimeline = 900;
const int kIdleLayer = 7;

class EffectBlocksTest : public ::testing::Test {
public:
    void SetUp() override {
        world_ = TestWorld();
        std::memset(battleUnits, 0, sizeof battleUnits);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        ClearEngagementRecords();
        ClearSceneObjects();
        warState = WarState{};
        MakeOpenFieldMap(0);
        own_ = world_.AddHouse("鷺沼");
        rival_ = world_.AddHouse("榊原");
        ownCastle_ = world_.AddCastle(own_);
        rivalCastle_ = world_.AddCastle(rival_);
        engagementContext.mode = engagementScene;
        uiState.sceneScrollX = uiState.sceneScrollY = 0;
        KitScriptRand(nullptr, 0);
        KitSrand(7);
    }
    void TearDown() override { KitScriptRand(nullptr, 0); }

    // Combatant k on the side, with a unit, at (x, y).
    void Combatant(int k, int side, int x, int y, int backRow = 0, int slot = 0) {
        EngagementCombatant& c = combatants[k];
        c.unit = side == sideA ? 1 : 2;
        c.slot = slot;
        c.side = side;
        c.x = x;
        c.y = y;
        c.backRow = backRow;
        c.mirrored = side == sideB ? 1 : 0;
        c.leadFigure = kNoSceneObject;
    }
    // A standing figure of combatant k, facing as he does.
    SceneObject& Figure(int index, int k, int x, int y, int own = 0) {
        SceneObject& f = testing_support::PutFigure(index, k, x, y, own);
        f.mirrored = combatants[k].mirrored;
        if (own == 1) combatants[k].leadFigure = index;
        return f;
    }
    // The action of combatant a against t that the spawners run under.
    void Acting(int a, int t, int effect = 0) {
        SceneObject& r = sceneObjects[kTimeline];
        r.kind = effectPlainAttack;
        r.layer = kIdleLayer;
        r.owner = a;
        r.target = t;
        r.mirrored = combatants[a].mirrored;
        LoadEffectContext(kTimeline);
        uiState.currentEffect = effect;
    }
    // The passes of one drawn frame that drive the figures: the control
    // records, then the ground records (the movers and the figures) in order.
    static void ScenePass() {
        RunEffectLayer(layerControl);
        RunOrderedEffectLayer(layerGround);
    }
    // Scene passes until the record is freed; the number of passes run.
    int PassesUntilFreed(int index, int most = 100) {
        for (int n = 1; n <= most; ++n) {
            ScenePass();
            if (sceneObjects[index].kind == effectNone) return n;
        }
        return -1;
    }
    std::vector<int> Records(int kind) {
        std::vector<int> found;
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            if (sceneObjects[i].kind == kind) found.push_back(i);
        }
        return found;
    }

    HeadlessGame game_;
    TestWorld world_;
    int own_ = 0, rival_ = 0, ownCastle_ = 0, rivalCastle_ = 0;
};

// Scale and alphas of a particle of 10 frames (half 5), scale 100, alpha 90
// tinted and 150 plain, by scale mode, fade mode and frame, worked by hand.
TEST_F(EffectBlocksTest, ParticleScaleAndFadeByFrame) {
    struct Case {
        int mode, fade, frame, scale, step, pulse, phase;
        double shown;
        int plain, tinted;
    };
    const Case cases[] = {
        {0, 0, 2, 100, 20, 0, 0, 1.40, 150, 90},  // 100 + 2 x 20
        {0, 0, 7, 100, 0, 0, 0, 1.00, 75, 45},    // D - 3: halved
        {0, 0, 8, 100, 0, 0, 0, 1.00, 50, 30},    // D - 2: a third
        {0, 0, 9, 100, 0, 0, 0, 1.00, 37, 22},    // D - 1: a quarter
        {1, 0, 2, 100, 0, 0, 0, 0.40, 150, 90},   // 2 x (100 / 5)
        {1, 0, 6, 100, 0, 0, 0, 0.80, 150, 90},   // 100 - 20 x 1
        {2, 0, 4, 100, 0, 0, 0, 0.60, 150, 90},   // 100 - 4 x 10
        {2, 0, 9, 50, 0, 0, 0, 0.10, 37, 22},     // 50 - 45 = 5, held at 10
        {3, 0, 3, 100, 0, 0, 0, 0.60, 150, 90},   // 3 x 20
        {3, 0, 6, 100, 0, 0, 0, 1.00, 150, 90},   // 120, held at 100
        {0, 0, 1, 100, 0, 1, 1, 1.10, 150, 90},   // pulsing in phase 1
        {0, 0, 2, 100, 0, 1, 2, 1.00, 150, 90},   // not in phase 2
        {0, 1, 5, 100, 0, 0, 0, 0.80, 150, 90},   // shrinking end from D - 5
        {0, 1, 9, 100, 0, 0, 0, 0.10, 150, 90},  {0, 2, 5, 100, 0, 0, 0, 1.20, 150, 90},  // swelling end
        {0, 2, 7, 100, 0, 0, 0, 1.60, 75, 45},  // and the alpha fade
        {0, 2, 9, 100, 0, 0, 0, 2.00, 37, 22},
    };
    for (const Case& c : cases) {
        SceneObject p{};
        p.pattern = 3;
        p.duration = 10;
        p.frame = c.frame;
        p.pose = c.mode;
        p.removed = c.fade;
        p.scalePercent = c.scale;
        p.scaleStep = c.step;
        p.groundY = c.pulse;
        p.phase = c.phase;
        p.alpha = 90;
        p.param2 = 150;
        const ParticleLook look = ComputeParticleLook(p);
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " fade " << c.fade << " frame " << c.frame);
        EXPECT_NEAR(look.scale, c.shown, 1e-9);
        EXPECT_EQ(look.alphaPlain, c.plain);
        EXPECT_EQ(look.alphaTinted, c.tinted);
        EXPECT_EQ(look.pattern, 3);
    }
}

// A streak (mode 4) takes its two sizes as pixels, at half alpha in its first
// frame; the end pattern shows over the last three frames; a pattern or a
// scale mode outside its table shows nothing.
TEST_F(EffectBlocksTest, StretchedParticlesEndPatternsAndBadInput) {
    SceneObject p{};
    p.pattern = 15;
    p.pose = 4;
    p.duration = 12;
    p.scalePercent = 180;
    p.scaleYPercent = 5;
    p.alpha = 150;
    p.param2 = 150;
    ParticleLook look = ComputeParticleLook(p);
    EXPECT_EQ(look.width, 180);
    EXPECT_EQ(look.height, 5);
    EXPECT_EQ(look.alphaPlain, 75);
    p.frame = 1;
    EXPECT_EQ(ComputeParticleLook(p).alphaPlain, 150);

    SceneObject star{};
    star.pattern = 14;
    star.endPattern = 16;
    star.duration = 8;
    star.frame = 4;
    EXPECT_EQ(ComputeParticleLook(star).pattern, 14);
    star.frame = 5;
    EXPECT_EQ(ComputeParticleLook(star).pattern, 16);

    for (const int bad : {-1, 20, 0x7FFF}) {
        SceneObject q{};
        q.pattern = bad;
        q.duration = 5;
        EXPECT_EQ(ComputeParticleLook(q).pattern, -1) << bad;
    }
    SceneObject odd{};
    odd.pattern = 2;
    odd.pose = 9;
    odd.duration = 5;
    EXPECT_EQ(ComputeParticleLook(odd).pattern, -1);
    // Drawn and advanced all the same, indexing nothing.
    odd.pattern = 77;
    DrawEffectParticle(odd, 10, 10);
    EXPECT_EQ(odd.frame, 1);
}

// Every standing figure but the officer's own swings 3 times, 7 frames apart
// for a duration of 6, each start put back by a jitter of 0-3 frames.
TEST_F(EffectBlocksTest, LaunchesStartDurationPlusOneFramesApart) {
    Combatant(1, sideA, 540, 320);
    Combatant(6, sideB, 380, 320);
    Figure(0, 1, 540, 320, 1);
    Figure(1, 1, 560, 330);
    Figure(2, 1, 580, 340).removed = 2;  // gone
    Figure(3, 1, 600, 350);
    Acting(1, 6);
    const int jitters[] = {0, 3, 1, 2, 3, 0};
    KitScriptRand(jitters, 6);
    QueueFigureLaunches(1, effectMeleeStrike, 6, 3, 0, 4);
    const std::vector<int> launches = Records(effectMeleeStrike);
    ASSERT_EQ(launches.size(), 6u);
    const int figures[] = {1, 1, 1, 3, 3, 3};
    const int starts[] = {0, -7 + 3, -14 + 1, 2, -7 + 3, -14};
    for (int i = 0; i < 6; ++i) {
        const SceneObject& l = sceneObjects[launches[i]];
        EXPECT_EQ(l.param, figures[i]);
        EXPECT_EQ(l.frame, starts[i]) << i;
        EXPECT_EQ(l.duration, 6);
        EXPECT_EQ(l.param2, 4);
        EXPECT_EQ(l.layer, layerControl);
        EXPECT_EQ(l.owner, 1);
    }
}

// A rush of mode 2 over 600 pixels in 12 frames goes 50 a frame and runs 13
// passes, 650 pixels, past its clamped goal; the officer's place follows his
// own figure when it stops.
TEST_F(EffectBlocksTest, FixedVelocityMoverRunsOneFrameLong) {
    Combatant(1, sideA, 700, 320);
    Combatant(6, sideB, 380, 320);
    Figure(0, 1, 700, 320, 1);
    Acting(1, 6);
    const int mover = MoveCombatantFigures(1, 100, 320, 12, 2, 99);
    ASSERT_NE(mover, kNoSceneObject);
    EXPECT_EQ(sceneObjects[mover].velocityX, -50);
    EXPECT_EQ(PassesUntilFreed(mover), 13);
    EXPECT_EQ(sceneObjects[0].x, 50);
    EXPECT_EQ(combatants[1].x, 50);
    EXPECT_EQ(combatants[1].y, 320);
}

// Modes 0 and 1 step at most the speed on each axis and stop exactly on the
// goal: 12 pixels at speed 5 take 5, 5 and 2. A soldier's walk leaves the
// officer's place alone.
TEST_F(EffectBlocksTest, SteppingMoverLandsExactly) {
    Combatant(1, sideA, 500, 320);
    Combatant(6, sideB, 380, 320);
    Figure(0, 1, 500, 320, 1);
    Figure(1, 1, 520, 340);
    Acting(1, 6);
    const int mover = MoveCombatantFigures(1, 12, 0, 5, 0, 0);
    ASSERT_NE(mover, kNoSceneObject);
    ScenePass();
    EXPECT_EQ(sceneObjects[0].x, 495);
    ScenePass();
    EXPECT_EQ(sceneObjects[0].x, 490);
    ScenePass();
    EXPECT_EQ(sceneObjects[0].x, 488);
    EXPECT_EQ(sceneObjects[mover].kind, effectNone);
    EXPECT_EQ(sceneObjects[1].x, 508);
    EXPECT_EQ(sceneObjects[1].groundY, 340);
    EXPECT_EQ(combatants[1].x, 488);
}

// Goals are kept to x -100..960 and y 260..720; mode 1 keeps the figure's
// place around the officer; a side-B figure walks the other way in mode 0.
TEST_F(EffectBlocksTest, MoverGoals) {
    Combatant(1, sideA, 500, 320);
    Combatant(6, sideB, 380, 400);
    Figure(0, 1, 500, 320, 1);
    Figure(1, 1, 530, 300);
    Figure(2, 6, 380, 400, 1);
    Acting(1, 6);
    struct Case {
        int figure, x, y, mode, goalX, goalY;
    };
    const Case cases[] = {
        {0, 2000, 100, 1, 960, 260}, {0, -500, 900, 1, -100, 720}, {1, 300, 400, 1, 330, 380},
        {0, 65, 0, 0, 435, 320},     {2, 65, 10, 0, 445, 410},
    };
    for (const Case& c : cases) {
        const int m = SpawnFigureMover(c.figure, c.x, c.y, 5, c.mode);
        ASSERT_NE(m, kNoSceneObject);
        EXPECT_EQ(sceneObjects[m].param, c.goalX) << c.figure << " " << c.x;
        EXPECT_EQ(sceneObjects[m].param2, c.goalY) << c.figure << " " << c.y;
        sceneObjects[m].kind = effectNone;
    }
}

// A combatant whose own figure is gone has no mover to wait on: -1, never
// record 0, though his soldiers still walk.
TEST_F(EffectBlocksTest, NoOwnFigureNoMoverToWaitOn) {
    Combatant(1, sideA, 500, 320);
    Figure(0, 1, 500, 320, 1).removed = 2;
    Figure(1, 1, 520, 330);
    Acting(1, 0);
    EXPECT_EQ(MoveCombatantFigures(1, 40, 0, 5, 0, 0), kNoSceneObject);
    EXPECT_EQ(Records(effectFigureMover).size(), 1u);
    Combatant(2, sideA, 500, 400);
    EXPECT_EQ(MoveCombatantFigures(2, 40, 0, 5, 0, 0), kNoSceneObject);
}

// A lucky block keeps its officer acting for its 25 frames and then gives
// back the turn he had; a second block on him meanwhile is dropped at once.
TEST_F(EffectBlocksTest, LuckyBlockHoldsTheTurnAndRestoresIt) {
    Combatant(6, sideB, 380, 320);
    Figure(0, 6, 380, 320, 1);
    Figure(1, 6, 400, 340);
    combatants[6].actState = 2;
    auto block = [](int i) {
        sceneObjects[i].kind = effectLuckyBlockMark;
        sceneObjects[i].owner = 6;
        sceneObjects[i].layer = layerControl;
    };
    block(10);
    RunEffectLayer(layerControl);
    EXPECT_EQ(combatants[6].actState, 1);
    EXPECT_EQ(sceneObjects[10].param, 2);
    EXPECT_EQ(Records(effectBattleCryBubble).size(), 1u);
    block(11);
    RunEffectLayer(layerControl);
    EXPECT_EQ(sceneObjects[11].kind, effectNone) << "the second block";
    for (int pass = 3; pass <= 24; ++pass) {
        RunEffectLayer(layerControl);
        ASSERT_EQ(combatants[6].actState, 1) << pass;
    }
    EXPECT_EQ(Records(effectDeflectedMissile).size(), 2u) << "one per standing figure";
    RunEffectLayer(layerControl);
    EXPECT_EQ(sceneObjects[10].kind, effectNone);
    EXPECT_EQ(combatants[6].actState, 2);
}

// An arrow burns only for an officer with the fire-arrow effect in clear or
// cloudy weather; the burning impacts are shifted onto the troops and tinted.
TEST_F(EffectBlocksTest, BurningArrowsNeedTheEffectAndDryWeather) {
    Combatant(1, sideA, 540, 320);
    Combatant(6, sideB, 380, 320);
    Figure(0, 6, 380, 320, 1);
    const int archer = world_.AddPerson(own_, ownCastle_, statusRetainer);
    testing_support::SeatOfficer(1, 0, archer, sideA, own_, 100, 500);
    Acting(1, 6);
    const int kFireArrows = 25;
    skillDefs[40].effect1 = kFireArrows;
    effectDefs[kFireArrows].category = categorySpecialSkill;
    struct Case {
        int weather, hasEffect, burns;
    };
    const Case cases[] = {{weatherClear, 1, 1},
                          {weatherCloudy, 1, 1},
                          {weatherRain, 1, 0},
                          {weatherSnow, 1, 0},
                          {weatherClear, 0, 0}};
    for (const Case& c : cases) {
        personSkills[archer].skill[0] = c.hasEffect == 1 ? 40 : 0;
        warState.weather = c.weather;
        EXPECT_EQ(ShootsBurningArrows(), c.burns) << c.weather << " " << c.hasEffect;
        ClearSceneObjects();
        Figure(0, 6, 380, 320, 1);
        Acting(1, 6);
        const int flat[] = {10, 10, 0, 0};  // no scatter, scale 90, no delay
        KitScriptRand(flat, 4);
        QueueTargetImpacts(6, effectArrowImpact, 1, 8);
        const std::vector<int> impacts = Records(effectArrowImpact);
        ASSERT_EQ(impacts.size(), 1u);
        const SceneObject& p = sceneObjects[impacts[0]];
        EXPECT_EQ(p.groundY, c.burns);
        EXPECT_EQ(p.tint, c.burns == 1 ? 5 : 0);
        EXPECT_EQ(p.x, 380 + 15 - 50) << "mirrored target, arrow offset";
        EXPECT_EQ(p.y, 320 - 30 + 20);
        KitScriptRand(nullptr, 0);
    }
}

// The acting officer's impact kind (kind 0) is placed like any impact; only
// an arrow impact asked for by name is shifted onto the troops.
TEST_F(EffectBlocksTest, OnlyANamedArrowImpactIsShifted) {
    Combatant(1, sideA, 540, 320);
    Combatant(6, sideB, 380, 320);
    Figure(0, 6, 380, 320, 1);
    testing_support::SeatOfficer(1, 0, world_.AddPerson(own_, ownCastle_, statusRetainer), sideA, own_, 100,
                                 500)
        .troopType = troopArchers;
    Acting(1, 6);
    sceneObjects[kTimeline].ranged = 1;
    for (const int kind : {0, static_cast<int>(effectArrowImpact)}) {
        const int flat[] = {10, 10, 0, 0};
        KitScriptRand(flat, 4);
        QueueTargetImpacts(6, kind, 1, 8);
        KitScriptRand(nullptr, 0);
        const std::vector<int> impacts = Records(effectArrowImpact);
        ASSERT_EQ(impacts.size(), 1u) << kind;
        EXPECT_EQ(sceneObjects[impacts[0]].x, kind == 0 ? 395 : 345);
        EXPECT_EQ(sceneObjects[impacts[0]].y, kind == 0 ? 290 : 310);
        sceneObjects[impacts[0]].kind = effectNone;
    }
}

// Every struck combatant reels once for every able member of the acting
// side: three members give each struck figure three jolts, and each struck
// officer three sets of impacts and sparks. A member without soldiers takes
// no part.
TEST_F(EffectBlocksTest, SideImpactsRepeatPerAbleMember) {
    for (int slot = 0; slot < 4; ++slot) {
        Combatant(1 + slot, sideA, 540, 320 + 70 * slot, 0, slot);
        const int officer = world_.AddPerson(own_, ownCastle_, statusRetainer);
        testing_support::SeatOfficer(1, slot, officer, sideA, own_, 100, slot == 3 ? 0 : 500);
    }
    Combatant(6, sideB, 380, 320);
    Combatant(7, sideB, 380, 390, 1);
    Figure(0, 6, 380, 320, 1);
    Figure(1, 6, 360, 340);
    Figure(2, 7, 380, 390, 1);
    const int kEffect = 70;
    effectDefs[kEffect].targetMode = 2;
    Acting(1, 6, kEffect);
    EXPECT_EQ(IsAbleMember(3), 1);
    EXPECT_EQ(IsAbleMember(4), 0);
    EXPECT_EQ(IsAbleMember(6), 0);
    QueueSideImpacts(effectShotBurst, 8, 2, 1);
    EXPECT_EQ(Records(effectFigureJolt).size(), 9u);
    EXPECT_EQ(Records(effectShotBurst).size(), 12u);
    int sparks = 0;
    for (const int i : Records(effectParticle)) sparks += sceneObjects[i].pattern == 10 ? 1 : 0;
    EXPECT_EQ(sparks, 12);
    for (const int i : Records(effectFigureJolt)) EXPECT_EQ(sceneObjects[i].duration, 13);
}

// The angle of a burst particle by the quadrant of its flight, radius 10 (9
// degrees a pixel).
TEST_F(EffectBlocksTest, BurstAngleQuadrants) {
    struct Case {
        int dx, dy, r, angle;
    };
    const Case cases[] = {
        {3, -7, 10, 27},  {3, 7, 10, 153}, {-3, 7, 10, 207}, {-3, -7, 10, 333},
        {0, 10, 10, 180}, {10, 0, 10, 90}, {0, 0, 0, 90},
    };
    for (const Case& c : cases) EXPECT_EQ(BurstAngle(c.dx, c.dy, c.r), c.angle) << c.dx << "," << c.dy;
}

// Converging particles start duration steps out and arrive on the centre at
// their end; outward ones leave from it.
TEST_F(EffectBlocksTest, BurstParticlesConvergeOrFlyOff) {
    for (const int inward : {1, 0}) {
        ClearSceneObjects();
        const int id = SpawnBurstParticle(inward, 300, BurstParticleStart{200, 300, -4, 20, 400, 400});
        ASSERT_NE(id, kNoSceneObject);
        const SceneObject& p = sceneObjects[id];
        EXPECT_EQ(p.x + p.velocityX * 20, inward == 1 ? 200 : 200 + p.velocityX * 20);
        EXPECT_EQ(p.y + p.velocityY * 20, inward == 1 ? 300 : 300 + p.velocityY * 20);
        const int r = std::abs(p.velocityX) + std::abs(p.velocityY);
        EXPECT_GE(r, 300 * 4 / 100);
        EXPECT_LE(r, 300 * 8 / 100);
        EXPECT_EQ(p.frame, -4);
        EXPECT_EQ(p.pattern, 3);
        EXPECT_EQ(p.layer, layerFront);
    }
}

// The struck combatants: enemies with troops that are not out, picked by the
// tactic's target mode the way the rules strike them.
TEST_F(EffectBlocksTest, StruckByTargetMode) {
    Combatant(1, sideA, 540, 320);
    Combatant(2, sideA, 560, 390);
    Combatant(6, sideB, 380, 320, 0);
    Combatant(7, sideB, 380, 390, 1);
    Combatant(8, sideB, 380, 460, 1);
    Combatant(9, sideB, 380, 530, 0);
    combatants[9].out = 1;
    const int kEffect = 70;
    struct Case {
        int mode, target;
        int hit[5];  // combatants 2, 6, 7, 8, 9
    };
    const Case cases[] = {
        {0, 7, {0, 0, 1, 0, 0}}, {1, 7, {0, 1, 0, 0, 0}}, {2, 6, {0, 1, 1, 1, 0}},
        {3, 7, {0, 0, 1, 1, 0}}, {3, 6, {0, 1, 0, 0, 0}},
    };
    const int ks[] = {2, 6, 7, 8, 9};
    for (const Case& c : cases) {
        effectDefs[kEffect].targetMode = c.mode;
        Acting(1, c.target, kEffect);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(IsHitByCurrentTactic(ks[i]), c.hit[i]) << "mode " << c.mode << " combatant " << ks[i];
        }
    }
}

}  // namespace

namespace {

// The brandish (kind 11, 60 frames) and spark (kind 14, 45 frames) tactics
// strike nothing: the veil, the officer's cry at frame 10, the troops posed
// from frame 20, and the turn done only when the record ends.
TEST_F(EffectBlocksTest, BrandishAndSparkTacticsStrikeNothing) {
    struct Case {
        int kind, frames, pose;
    };
    const Case cases[] = {{effectBrandishTactic, 60, 6}, {effectSparkTactic, 45, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ClearSceneObjects();
        Combatant(1, sideA, 540, 320);
        Combatant(2, sideA, 560, 390, 0, 1);
        Combatant(6, sideB, 380, 320);
        Figure(0, 1, 540, 320, 1);
        Figure(1, 1, 560, 340);
        Figure(2, 2, 560, 390, 1);
        Figure(3, 6, 380, 320, 1);
        testing_support::SeatOfficer(2, 0, world_.AddPerson(rival_, rivalCastle_, statusRetainer), sideB,
                                     rival_, 101, 700);
        combatants[1].actState = 1;
        SceneObject& t = sceneObjects[10];
        t.kind = c.kind;
        t.layer = layerControl;
        t.owner = 1;
        t.target = 6;
        for (int pass = 1; pass <= c.frames; ++pass) {
            RunEffectLayer(layerControl);
            EXPECT_EQ(engagementContext.sceneTint, 1) << pass;
            engagementContext.sceneTint = 0;
            EXPECT_EQ(Records(effectBattleCryBubble).size(), pass >= 11 ? 1u : 0u) << pass;
            if (pass == 22) {
                EXPECT_EQ(sceneObjects[1].pose, c.pose);
                EXPECT_EQ(sceneObjects[2].pose, c.pose) << "an ally's troops too";
                EXPECT_EQ(sceneObjects[3].pose, 0) << "never the enemy's";
            }
            if (pass < c.frames) {
                ASSERT_EQ(combatants[1].actState, 1) << pass;
            }
            // The bubble lives 35 frames; keep it from ending meanwhile.
            for (const int b : Records(effectBattleCryBubble)) sceneObjects[b].frame = 0;
        }
        EXPECT_EQ(t.kind, effectNone);
        EXPECT_EQ(combatants[1].actState, 2);
        EXPECT_EQ(battleUnits[2].slot[0].soldiers, 700);
    }
}

// The spot where marks and auras sit on a figure: 5 left of its feet (3 for
// a side-B figure), 3 above on foot, 10 above on a horse, 27 below on a ship.
TEST_F(EffectBlocksTest, AnchorPointByStyleAndFacing) {
    struct Case {
        int mounted, mirrored, x, y;
    };
    const Case cases[] = {{0, 0, 495, 317}, {0, 1, 497, 317}, {1, 0, 495, 310},
                          {1, 1, 497, 310}, {2, 0, 495, 347}, {2, 1, 497, 347}};
    for (const Case& c : cases) {
        SceneObject& f = testing_support::PutFigure(4, 1, 500, 320);
        f.mounted = c.mounted;
        f.mirrored = c.mirrored;
        const EffectPoint a = SetFigureAnchorPoint(4);
        EXPECT_EQ(a.x, c.x) << c.mounted << " " << c.mirrored;
        EXPECT_EQ(a.y, c.y) << c.mounted << " " << c.mirrored;
    }
    EXPECT_EQ(SetFigureAnchorPoint(5).x, 0) << "no figure there";
}

// A cannon on land fires at its frame 10 and kicks back 10 then 5; the ball
// leaves 10 left of and 7 above its muzzle one frame late, flies 16 frames
// toward the target's point (2 left of and 30 below his place) rising in its
// first half and dropping from 3 frames past it, and at its last frame
// bursts 15 right of and below where it is into twelve puffs of 50-70 % and
// a flash.
TEST_F(EffectBlocksTest, CannonballArcsOntoItsTargetAndBursts) {
    Combatant(1, sideA, 540, 320);
    Combatant(6, sideB, 380, 320);
    Figure(0, 1, 540, 320, 1);
    Figure(1, 6, 380, 320, 1);
    SceneObject& cannon = sceneObjects[10];
    cannon.kind = effectCannon;
    cannon.layer = layerControl;
    cannon.owner = 1;
    cannon.target = 6;
    cannon.x = 600;
    cannon.y = 300;
    cannon.duration = 20;
    for (int pass = 0; pass <= 10; ++pass) RunEffectLayer(layerControl);
    EXPECT_EQ(cannon.x, 610);
    RunEffectLayer(layerControl);
    EXPECT_EQ(cannon.x, 605);
    const std::vector<int> balls = Records(effectCannonball);
    ASSERT_EQ(balls.size(), 1u);
    SceneObject& ball = sceneObjects[balls[0]];
    EXPECT_EQ(ball.x, 590);
    EXPECT_EQ(ball.y, 293);
    EXPECT_EQ(ball.frame, -1);
    EXPECT_EQ(ball.layer, layerFront);
    EXPECT_EQ(ball.owner, 1);
    EXPECT_EQ(ball.target, 6);

    // To (378, 350): -212 / 16 = -13 and 57 / 16 = 3 a frame, -10 more in
    // frames 0-7 and +15 more in frames 11-15.
    int burstX = 0, burstY = 0;
    for (int pass = 0; pass < 17; ++pass) {
        ASSERT_EQ(ball.kind, effectCannonball) << pass;
        if (ball.frame == 15) burstX = ball.x + 15, burstY = ball.y + 15;
        RunEffectLayer(layerFront);
    }
    EXPECT_EQ(ball.kind, effectNone);
    EXPECT_EQ(ball.velocityX, -13);
    EXPECT_EQ(ball.velocityY, 3);
    EXPECT_EQ(burstX, 590 - 13 * 15 + 15);
    EXPECT_EQ(burstY, 293 + 3 * 15 - 10 * 8 + 15 * 4 + 15);
    EXPECT_EQ(ball.x, 590 - 13 * 16);
    EXPECT_EQ(ball.y, 293 + 3 * 16 - 10 * 8 + 15 * 5);

    const std::vector<int> blasts = Records(effectExplosion);
    ASSERT_EQ(blasts.size(), 1u);
    SceneObject& blast = sceneObjects[blasts[0]];
    EXPECT_EQ(blast.x, burstX);
    EXPECT_EQ(blast.y, burstY);
    EXPECT_EQ(blast.scalePercent, 50);
    EXPECT_EQ(blast.layer, layerGround);
    for (int pass = 0; pass < 3; ++pass) RunOrderedEffectLayer(layerGround);
    EXPECT_EQ(blast.kind, effectNone);
    int puffs = 0, flashes = 0;
    for (const int i : Records(effectParticle)) {
        const SceneObject& p = sceneObjects[i];
        if (p.pattern == 4) {
            ++puffs;
            EXPECT_GE(p.scalePercent, 50);
            EXPECT_LE(p.scalePercent, 70);
            EXPECT_EQ(p.velocityY, -5);
            EXPECT_EQ(p.layer, layerFront);
        } else if (p.pattern == 7) {
            ++flashes;
            EXPECT_EQ(p.x, burstX - 15);
            EXPECT_EQ(p.y, burstY - 15);
            EXPECT_EQ(p.scalePercent, 50);
            EXPECT_EQ(p.tint, 2);
            EXPECT_EQ(p.angle, 90);
        }
    }
    EXPECT_EQ(puffs, 12);
    EXPECT_EQ(flashes, 1);
}

}  // namespace

namespace {

// Every tactic opens with its launch burst around the officer's own figure:
// he rears up (pose 12 at frame 1, 8 at frame 6, never on a ship), and at
// frame 7 a spinning glow, 60 burst particles and 8 rays flare in the
// tactic's tint at his hand, which lies by how he stands and faces.
TEST_F(EffectBlocksTest, TacticLaunchBurstFlaresAtTheOfficersHand) {
    struct Case {
        int mounted, mirrored;
        int px, py;  // the working point, from the figure at (540, 320)
        int pose6;   // his pose after frame 6
    } const cases[] = {
        {0, 0, 503, 317, 8},
        {1, 1, 564, 296, 8},
        {2, 0, 543, 347, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mounted " << c.mounted << " mirrored " << c.mirrored);
        ClearSceneObjects();
        Combatant(1, sideA, 540, 320);
        Combatant(6, sideB, 380, 320);
        combatants[1].mirrored = c.mirrored;
        SceneObject& own = Figure(0, 1, 540, 320, 1);
        own.mounted = c.mounted;
        SceneObject& t = sceneObjects[10];
        t.kind = effectSparkTactic;
        t.layer = layerControl;
        t.owner = 1;
        t.target = 6;
        for (int pass = 1; pass <= 7; ++pass) {
            RunEffectLayer(layerControl);
            if (pass == 2) {
                EXPECT_EQ(own.pose, c.mounted == 2 ? 0 : 12);
            }
        }
        EXPECT_EQ(own.pose, c.pose6);
        EXPECT_TRUE(Records(effectParticle).empty()) << "nothing before frame 7";
        RunEffectLayer(layerControl);
        int glows = 0, bursts = 0;
        for (const int i : Records(effectParticle)) {
            const SceneObject& p = sceneObjects[i];
            EXPECT_EQ(p.layer, layerFront);
            EXPECT_EQ(p.blendMode, spriteAdditive);
            EXPECT_EQ(p.mirrored, 0);
            EXPECT_EQ(p.tint, 15);
            if (p.pattern == 1) {
                ++glows;
                EXPECT_EQ(p.x, c.px);
                EXPECT_EQ(p.y, c.py);
                EXPECT_EQ(p.duration, 16);
                EXPECT_EQ(p.scalePercent, 150);
                EXPECT_EQ(p.pose, 1) << "swell and shrink";
                EXPECT_EQ(p.param, 8) << "spin";
                EXPECT_EQ(p.alpha, 200);
                EXPECT_EQ(p.param2, 150);
            } else if (p.pattern == 3) {
                ++bursts;
                EXPECT_EQ(p.x, c.px) << "flying off from the point";
                EXPECT_EQ(p.y, c.py);
                EXPECT_GE(p.duration, 10);
                EXPECT_LE(p.duration, 17);
                EXPECT_GE(p.scalePercent, 6);
                EXPECT_LE(p.scalePercent, 16);
                EXPECT_EQ(p.scaleYPercent, p.scalePercent);
                EXPECT_EQ(p.alpha, 200);
                EXPECT_EQ(p.param2, 200);
            }
        }
        EXPECT_EQ(glows, 1);
        EXPECT_EQ(bursts, 60);
        const std::vector<int> rays = Records(effectRay);
        ASSERT_EQ(rays.size(), 8u);
        for (size_t n = 0; n < rays.size(); ++n) {
            const SceneObject& ray = sceneObjects[rays[n]];
            EXPECT_EQ(ray.x, c.px + 2);
            EXPECT_EQ(ray.y, c.py - 180);
            EXPECT_EQ(ray.pattern, 27);
            EXPECT_GE(ray.duration, 10);
            EXPECT_LE(ray.duration, 13);
            EXPECT_EQ(ray.scalePercent % 10, 0);
            EXPECT_GE(ray.scalePercent, 150);
            EXPECT_LE(ray.scalePercent, 200);
            const int off = (ray.angle - static_cast<int>(n) * 45 + 360 + 180) % 360 - 180;
            EXPECT_LE(std::abs(off), 15) << "ray " << n << " at " << ray.angle;
            EXPECT_EQ(ray.pose, 2) << "shrinking";
            EXPECT_EQ(ray.groundY, 1) << "pulsing";
        }
    }
}

// The effects' bare counters come round: a particle's and a jolt's phase
// run 0-3 and start again, the brandish's 0-6; the map's flame sends up
// smoke each time its second counter is back at 0 (every sixth pass), and so
// does the impact bloom, whose second counter steps on each return of its
// flicker (so it smokes again 12 frames after its first three). Seen over
// the passes of one record, called alone.
TEST_F(EffectBlocksTest, CountersComeRound) {
    struct Case {
        const char* what;
        int kind;
        int passes;
        bool smoke;  // count the smoke puffs spawned in each pass, else read the phase after it
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"particle", effectParticle, 9, false, {1, 2, 3, 0, 1, 2, 3, 0, 1}},
        {"jolt", effectFigureJolt, 9, false, {0, 1, 2, 3, 0, 1, 2, 3, 0}},
        {"brandish", effectBrandishTactic, 34, false,
         {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0, 1}},
        {"map flame", 19, 30, true,
         {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"impact bloom", effectImpactBloom, 30, true,
         {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearSceneObjects();
        Combatant(1, sideA, 540, 320);
        Figure(0, 1, 540, 320, 1);
        SceneObject& r = sceneObjects[10];
        r.kind = c.kind;
        r.owner = 1;
        r.x = 300;
        r.y = 300;
        r.scalePercent = 100;
        r.duration = 40;
        r.param = 0;  // the jolt's figure; a flame that smokes
        if (c.kind == effectBrandishTactic) r.frame = 20;  // its troops brandish from frame 25
        uiState.currentObject = 10;
        uiState.actingCombatant = 1;
        std::vector<int> seen;
        for (int pass = 0; pass < c.passes; ++pass) {
            const size_t before = Records(c.kind == 19 ? 2 : effectParticle).size();
            if (c.kind == effectParticle) RunEffectParticle(r);
            if (c.kind == effectFigureJolt) RunEffectFigureJolt(r);
            if (c.kind == effectBrandishTactic) {
                RunEffectKind11(r);
                engagementContext.sceneTint = 0;
            }
            if (c.kind == 19) RunMapEffectKind19(r);
            if (c.kind == effectImpactBloom) RunEffectKind56(r);
            seen.push_back(c.smoke ? static_cast<int>(Records(c.kind == 19 ? 2 : effectParticle).size() - before)
                                   : r.phase);
        }
        EXPECT_EQ(seen, c.expected);
    }
}

// The battle map's runner loads each record's units and their cells before
// its kind's handler; records of other layers are not touched.
TEST_F(EffectBlocksTest, MapRunnerLoadsUnitsAndCells) {
    battleUnits[3].slot[0].cell = 120;
    battleUnits[4].slot[0].cell = 121;
    SceneObject& r = sceneObjects[5];
    r.kind = 3;
    r.layer = layerGround;
    r.owner = 3;
    r.target = 4;
    r.frame = 2;
    SceneObject& other = sceneObjects[6];
    other.kind = 3;
    other.layer = layerFront;
    other.owner = 9;
    RunMapEffectLayer(layerGround);
    EXPECT_EQ(uiState.currentObject, 5);
    EXPECT_EQ(uiState.currentUnit, 3);
    EXPECT_EQ(uiState.targetUnit, 4);
    EXPECT_EQ(uiState.currentCell, 120);
    EXPECT_EQ(uiState.targetCell, 121);
    EXPECT_EQ(r.kind, 3);
    EXPECT_EQ(r.frame, 3);
    EXPECT_EQ(other.frame, 0);
    EXPECT_EQ(HasMapEffectHandler(3), 1);
    EXPECT_EQ(HasMapEffectHandler(0), 0);
    EXPECT_EQ(HasMapEffectHandler(41), 0);
}

}  // namespace
