// The personal fight's action timelines: at which frames each kind strikes,
// heals, boosts or drains, how long it lasts and that it frees itself, run
// alone pass by pass with drawing off.
#include "combat/personal_combat_effects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/personal_combat.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TestWorld;

const int kArt = 150;
const int kArtEffect = 60;
const int kSturdy = 9999;  // nobody falls, so no knock-out muddles the count

class PersonalCombatEffectsTest : public ::testing::Test {
public:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        world_ = TestWorld();
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        ClearEngagementRecords();
        ClearSceneObjects();
        engagementContext.personalCombat = 1;
        uiState.sceneScrollX = uiState.sceneScrollY = 0;
        skillDefs[kArt].effect1 = kArtEffect;
        skillDefs[kArt].difficulty = 3;
        effectDefs[kArtEffect].power = 20;
        const int house = world_.AddHouse("霧島");
        const int castle = world_.AddCastle(house);
        Fighter(1, world_.AddPerson(house, castle, statusRetainer), 480);
        Fighter(2, world_.AddPerson(house, castle, statusRetainer), 520);
        for (int k = 6; k <= 8; ++k) Fighter(k, world_.AddPerson(0, castle, statusMasterless), 200 + 10 * k);
        KitScriptRand(nullptr, 0);
        KitSrand(11);
    }
    void TearDown() override { KitScriptRand(nullptr, 0); }

    void Fighter(int k, int person, int x) {
        EngagementCombatant& c = combatants[k];
        c.person = person;
        c.partySide = k < 6 ? 0 : 1;
        c.mirrored = k < 6 ? 0 : 1;
        c.hp = kSturdy;
        c.spirit = 100;
        c.x = x;
        c.y = 240;
        const int f = AllocSceneObject(0);
        SceneObject& o = sceneObjects[f];
        o.kind = effectSoldierFigure;
        o.layer = layerGround;
        o.owner = k;
        o.x = o.homeX = x;
        o.y = o.homeY = o.groundY = 240;
        o.mirrored = c.mirrored;
        o.primarySheet = 1;
        o.persistent = 1;
        o.alpha = 255;
        o.anim = 1;
        c.leadFigure = f;
    }
    int Queue(int kind, int target) {
        const int id = AllocSceneObject(0);
        SceneObject& o = sceneObjects[id];
        o.kind = kind;
        o.owner = 1;
        o.target = target;
        o.endPattern = kArt;
        o.layer = layerControl;
        o.duration = 8;  // the picture kinds live for their duration
        return id;
    }
    // One pass of the record alone, as the engine runs it.
    void Pass(int id) {
        LoadEffectContext(id);
        DispatchBattleEffect();
    }

    HeadlessGame game_;
    TestWorld world_;
};

// What a pass changed: hit checks (each one adds 5 experience to the actor
// when the fighters are matched), HP healed, a modifier or spirit set.
struct Observed {
    int checks = 0;
    int healed = 0;
    int boosted = 0;
    int gifted = 0;
};

TEST_F(PersonalCombatEffectsTest, EachKindActsAtItsFramesOnceAndFreesItselfAtItsLength) {
    struct Case {
        int kind;
        int target;
        int length;
        std::map<int, int> checks;  // frame -> hit checks made in that pass
        int healFrame = -1, boostFrame = -1, giftFrame = -1;
    };
    const Case cases[] = {
        {effectPersonalAttack, 6, 20, {{8, 1}}},
        {effectArtStrike, 6, 30, {{18, 1}}},
        {effectArtFlash, 6, 8, {}},
        {effectHealArt, 1, 20, {}, 10},
        {effectBladeStorm, 6, 55, {{20, 3}}},
        {effectCounterArt, 6, 30, {{18, 1}}},
        {effectDarkStrike, 6, 40, {{25, 1}}},
        {effectDodgeArt, 6, 20, {}},
        {effectFallingBlades, 6, 60, {{30, 1}}},
        {effectArtSlash, 6, 8, {}},
        {effectThrownBlades, 6, 50, {{20, 3}}},
        {effectSpinningBlade, 6, 8, {}},
        {effectBurstVolley, 6, 50, {{20, 3}}},
        {effectRapidFire, 6, 40, {{12, 1}, {16, 1}, {20, 1}, {24, 1}, {28, 1}}},
        {effectChargedStrike, 6, 40, {{21, 1}}},
        {effectCrossCut, 6, 40, {{25, 1}, {28, 1}}},
        {effectDashCut, 6, 40, {{25, 1}}},
        {effectDashBurst, 6, 40, {{15, 1}}},
        {effectKnockOut, 0, 15, {}},
        {effectAttackBoost, 2, 20, {}, -1, 0},
        {effectDefenceBoost, 2, 20, {}, -1, 0},
        {effectAccuracyBoost, 2, 20, {}, -1, 0},
        {effectEvasionBoost, 2, 20, {}, -1, 0},
        {effectSpiritGift, 2, 20, {}, -1, -1, 1},
        {effectSweepingCut, 6, 40, {{18, 3}}},
        {effectWhirlwind, 6, 40, {{21, 3}}},
        {effectSpiritDrain, 6, 20, {{5, 3}}},
        {effectBlindingStrike, 6, 40, {{5, 1}}},
        {effectArmourBreak, 6, 40, {{14, 1}}},
        {effectAllyJoinCry, 0, 20, {}},
        {effectPersonalCriticalMark, 6, 20, {}},
        {effectFatalBlowMark, 6, 6, {}},
        {95, 6, 20, {}},
        {99, 6, 20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        SetUp();
        combatants[1].hp = 50;  // room for a heal
        const int id = Queue(c.kind, c.target);
        std::map<int, int> checks;
        int healFrame = -1, boostFrame = -1, giftFrame = -1, passes = 0;
        while (sceneObjects[id].kind == c.kind && passes < 100) {
            const int exp = combatants[1].expFromHits, hp = combatants[1].hp;
            const int spirit = combatants[2].spirit;
            Pass(id);
            if (combatants[1].expFromHits != exp) checks[passes] = (combatants[1].expFromHits - exp) / 5;
            if (combatants[1].hp > hp) {
                EXPECT_EQ(healFrame, -1) << "healed twice";
                healFrame = passes;
            }
            const int modsNow = combatants[2].attackMod + combatants[2].defenceMod + combatants[2].accuracyMod +
                                combatants[2].evasionMod;
            if (modsNow == 4 && boostFrame == -1) boostFrame = passes;
            EXPECT_TRUE(modsNow == 0 || modsNow == 4) << "one modifier raised to 4";
            if (combatants[2].spirit != spirit) {
                EXPECT_EQ(giftFrame, -1) << "spirit given twice";
                EXPECT_EQ(combatants[2].spirit, spirit + 30);
                giftFrame = passes;
            }
            ++passes;
        }
        EXPECT_EQ(passes, c.length);
        EXPECT_EQ(sceneObjects[id].kind, effectNone);
        EXPECT_EQ(checks, c.checks);
        EXPECT_EQ(healFrame, c.healFrame);
        EXPECT_EQ(boostFrame, c.boostFrame);
        EXPECT_EQ(giftFrame, c.giftFrame);
    }
}

// The spoken line each kind has its fighter call out: at which frame, the
// line's situation and bubble style, who says it and to whom (0 nobody),
// for the 25 frames of a battle cry.
TEST_F(PersonalCombatEffectsTest, EachArtCallsOutItsLineAtItsFrameToItsTarget) {
    struct Cry {
        int frame, situation, style, speaker, listener;
        bool operator==(const Cry&) const = default;
    };
    struct Case {
        int kind, target;
        std::vector<Cry> cries;
    };
    const Case cases[] = {
        {effectPersonalAttack, 6, {}},
        {effectArtStrike, 6, {{1, 323, 1, 1, 6}}},
        {effectBladeStorm, 6, {{1, 324, 1, 1, 6}}},
        {effectCounterArt, 6, {{1, 325, 1, 1, 6}}},
        {effectDarkStrike, 6, {{1, 326, 0, 1, 6}}},
        {effectDodgeArt, 6, {{1, 327, 0, 1, 6}}},
        {effectFallingBlades, 6, {{1, 328, 1, 1, 6}}},
        {effectThrownBlades, 6, {{1, 329, 1, 1, 6}}},
        {effectBurstVolley, 6, {{1, 330, 1, 1, 6}}},
        {effectRapidFire, 6, {{1, 331, 1, 1, 6}}},
        {effectChargedStrike, 6, {{1, 332, 1, 1, 6}}},
        {effectCrossCut, 6, {{1, 333, 1, 1, 6}}},
        {effectDashCut, 6, {{1, 334, 1, 1, 6}}},
        {effectDashBurst, 6, {{1, 335, 1, 1, 6}}},
        // The fallen fighter cries out to nobody.
        {effectKnockOut, 0, {{1, 336, 1, 1, 0}}},
        {effectAttackBoost, 2, {}},
        {effectSpiritGift, 2, {}},
        {effectSweepingCut, 6, {{1, 323, 1, 1, 6}}},
        {effectWhirlwind, 6, {{1, 323, 1, 1, 6}}},
        {effectSpiritDrain, 6, {{1, 817, 1, 1, 6}}},
        {effectBlindingStrike, 6, {}},
        {effectArmourBreak, 6, {{1, 323, 1, 1, 6}}},
        // The ally joining an attack calls out at once, to nobody.
        {effectAllyJoinCry, 0, {{0, 826, 1, 1, 0}}},
        {effectPersonalCriticalMark, 6, {}},
        {effectFatalBlowMark, 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        SetUp();
        const int id = Queue(c.kind, c.target);
        std::vector<Cry> cries;
        std::vector<bool> known(kSceneObjectSlots, false);
        for (int pass = 0; sceneObjects[id].kind == c.kind && pass < 100; ++pass) {
            Pass(id);
            for (int i = 0; i < kSceneObjectSlots; ++i) {
                const SceneObject& o = sceneObjects[i];
                if (o.kind != effectBattleCryBubble || known[i]) continue;
                known[i] = true;
                EXPECT_EQ(o.duration, 25);
                EXPECT_EQ(o.layer, layerFront);
                cries.push_back({pass, o.param, o.param2, o.owner, o.target});
            }
        }
        EXPECT_EQ(cries, c.cries);
    }
}

TEST_F(PersonalCombatEffectsTest, AnActionEndsWithTheActorBackInHisWalkAndFightRow) {
    for (const int kind : {effectThrownBlades, effectBurstVolley, effectRapidFire, effectCounterArt}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        SetUp();
        const int id = Queue(kind, 6);
        SceneObject& figure = sceneObjects[combatants[1].leadFigure];
        bool changed = false;
        while (sceneObjects[id].kind == kind) {
            Pass(id);
            changed = changed || figure.anim != 1;
        }
        EXPECT_TRUE(changed);
        EXPECT_EQ(figure.pose, 0);
        EXPECT_EQ(figure.anim, 1);
    }
}

TEST_F(PersonalCombatEffectsTest, TheWeakeningArtsMarkOnlyATargetTheyHit) {
    struct Case {
        int kind;
        int32_t EngagementCombatant::*mod;
    };
    for (const Case c : {Case{effectBlindingStrike, &EngagementCombatant::accuracyMod},
                         Case{effectArmourBreak, &EngagementCombatant::defenceMod}}) {
        for (const int draw : {0, 999}) {  // the hit roll: 0 hits, 999 misses
            SCOPED_TRACE("kind " + std::to_string(c.kind) + " draw " + std::to_string(draw));
            SetUp();
            const int id = Queue(c.kind, 6);
            int draws[64];
            for (int& d : draws) d = draw;
            KitScriptRand(draws, 64);
            while (sceneObjects[id].kind == c.kind) Pass(id);
            KitScriptRand(nullptr, 0);
            EXPECT_EQ(combatants[6].*c.mod, draw == 0 ? -4 : 0);
            EXPECT_EQ(combatants[6].hp < kSturdy, draw == 0);
        }
    }
}

TEST_F(PersonalCombatEffectsTest, TheDrainTakesTwentyFromEachOrTwentyFiveFromALastOpponent) {
    for (const int standing : {3, 1}) {
        SCOPED_TRACE(standing);
        SetUp();
        for (int k = 6 + standing; k <= 8; ++k) combatants[k].hp = 0;
        combatants[6].spirit = 22;
        const int id = Queue(effectSpiritDrain, 6);
        int draws[64] = {};  // every check hits
        KitScriptRand(draws, 64);
        while (sceneObjects[id].kind == effectSpiritDrain) Pass(id);
        KitScriptRand(nullptr, 0);
        EXPECT_EQ(combatants[6].spirit, standing == 1 ? 0 : 2);
        // A fallen fighter keeps his spirit.
        EXPECT_EQ(combatants[7].spirit, standing == 3 ? 80 : 100);
    }
}

TEST_F(PersonalCombatEffectsTest, RapidFireNeverShootsAtTheFourthPlace) {
    for (int seed = 1; seed <= 20; ++seed) {
        SetUp();
        Fighter(9, combatants[8].person, 150);
        KitSrand(seed);
        const int id = Queue(effectRapidFire, 6);
        while (sceneObjects[id].kind == effectRapidFire) Pass(id);
        EXPECT_EQ(combatants[9].expFromBeingHit, 0) << "seed " << seed;
        EXPECT_EQ(combatants[9].hp, kSturdy) << "seed " << seed;
    }
}

// The rapid fire's firing pass (its frame 11, phase 2) shows the muzzle flash
// and a puff of smoke rising 3 pixels a frame, and draws nothing from the
// generator: the smoke has no turn of its own, so every later hit roll and
// blow of the fight comes out as it would without it.
TEST_F(PersonalCombatEffectsTest, TheRapidFiresSmokeTakesNoDraw) {
    const int id = Queue(effectRapidFire, 6);
    while (sceneObjects[id].frame < 11) Pass(id);
    KitSrand(23);
    const int next = KitRand();
    KitSrand(23);
    Pass(id);
    EXPECT_EQ(KitRand(), next);
    int smokes = 0;
    for (const SceneObject& o : sceneObjects) {
        if (o.kind != effectParticle || o.pattern != 4) continue;
        ++smokes;
        EXPECT_EQ(o.angle, 0);
        EXPECT_EQ(o.frame, -1);
        EXPECT_EQ(o.duration, 8);
        EXPECT_EQ(o.alpha, 150);
        EXPECT_EQ(o.param2, 150);
        EXPECT_EQ(o.velocityY, -3);
    }
    EXPECT_EQ(smokes, 1);
}

// The cross cut's flashes cross whichever side strikes: at frame 15 two
// flashes of scale 900 at the target, the second 4 frames late and turned
// against the first; each hit (25, 28) flashes at scale 300, the second blow
// turned against the first.
TEST_F(PersonalCombatEffectsTest, TheCrossCutsFlashesCrossWhicheverSideStrikes) {
    struct Case {
        int actor, target;
    };
    for (const Case c : {Case{1, 6}, Case{6, 1}}) {
        SCOPED_TRACE(c.actor);
        SetUp();
        const int id = Queue(effectCrossCut, c.target);
        SceneObject& o = sceneObjects[id];
        o.owner = c.actor;
        const int m = combatants[c.actor].mirrored;
        o.mirrored = m;
        int draws[64] = {};  // both blows hit
        KitScriptRand(draws, 64);
        struct Flash {
            int frame, scale, start, mirrored;
        };
        std::vector<Flash> seen;
        while (o.kind == effectCrossCut) {
            const int frame = o.frame;
            std::vector<bool> before(kSceneObjectSlots);
            for (int i = 0; i < kSceneObjectSlots; ++i) before[i] = sceneObjects[i].kind == effectArtFlash;
            Pass(id);
            for (int i = 0; i < kSceneObjectSlots; ++i) {
                const SceneObject& f = sceneObjects[i];
                if (f.kind == effectArtFlash && !before[i]) seen.push_back({frame, f.scalePercent, f.frame, f.mirrored});
            }
        }
        KitScriptRand(nullptr, 0);
        ASSERT_EQ(seen.size(), 4u);
        const Flash expected[4] = {{15, 900, 0, m}, {15, 900, -4, 1 - m}, {25, 300, 0, m}, {28, 300, 0, 1 - m}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(seen[i].frame, expected[i].frame) << i;
            EXPECT_EQ(seen[i].scale, expected[i].scale) << i;
            EXPECT_EQ(seen[i].start, expected[i].start) << i;
            EXPECT_EQ(seen[i].mirrored, expected[i].mirrored) << i;
        }
    }
}

// The fight window behind the figures, pass by pass: black (1) under an
// art's opening, the deeper veil (4) after it, the darkening and white flash
// of the dark strike, and the flash of a fatal blow; the plain attack leaves
// it alone.
TEST_F(PersonalCombatEffectsTest, TheFightWindowDarkensAndFlashesFrameByFrame) {
    struct Span {
        int tint, passes;
    };
    struct Case {
        int kind;
        std::vector<Span> spans;
    };
    const Case cases[] = {
        {effectPersonalAttack, {{0, 20}}},
        {effectArtStrike, {{1, 12}, {0, 18}}},
        {effectDarkStrike, {{1, 1}, {2, 1}, {3, 1}, {4, 24}, {5, 3}, {0, 10}}},
        {effectFallingBlades, {{1, 30}, {4, 10}, {0, 20}}},
        {effectCrossCut, {{1, 14}, {4, 11}, {0, 15}}},
        {effectFatalBlowMark, {{5, 1}, {6, 1}, {7, 2}, {6, 1}, {5, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        SetUp();
        const int id = Queue(c.kind, 6);
        std::vector<int> expected, seen;
        for (const Span& s : c.spans) expected.insert(expected.end(), s.passes, s.tint);
        while (sceneObjects[id].kind == c.kind && seen.size() < 100) {
            engagementContext.sceneTint = 0;
            Pass(id);
            seen.push_back(engagementContext.sceneTint);
        }
        EXPECT_EQ(seen, expected);
    }
}

// A blow that misses sways the target aside (pose 9) for the rest of the
// action; the cross cut's misses sway him only from his walk, not out of
// another pose.
TEST_F(PersonalCombatEffectsTest, AMissSwaysTheTargetAside) {
    struct Case {
        int kind, poseBefore, poseAfter;
    };
    const Case cases[] = {{effectPersonalAttack, 0, 9}, {effectArtStrike, 0, 9}, {effectCrossCut, 0, 9},
                          {effectCrossCut, 5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " pose " + std::to_string(c.poseBefore));
        SetUp();
        SceneObject& target = sceneObjects[combatants[6].leadFigure];
        target.pose = c.poseBefore;
        const int id = Queue(c.kind, 6);
        static int draws[512];
        for (int& d : draws) d = 999;  // every hit check misses
        KitScriptRand(draws, 512);
        while (sceneObjects[id].kind == c.kind) Pass(id);
        KitScriptRand(nullptr, 0);
        EXPECT_EQ(combatants[6].hp, kSturdy);
        EXPECT_EQ(target.pose, c.poseAfter);
    }
}

// The gathering sparks of the charged strike (at its frame 12) and of the
// spirit gift (at its frame 1) show only their tinted pass: alpha 150 in
// tint 5, nothing untinted.
TEST_F(PersonalCombatEffectsTest, TheGatheringSparksShowOnlyTheirTint) {
    struct Case {
        int kind, target, frame;
    };
    for (const Case c : {Case{effectChargedStrike, 6, 12}, Case{effectSpiritGift, 2, 1}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        SetUp();
        const int id = Queue(c.kind, c.target);
        for (int pass = 0; pass <= c.frame; ++pass) Pass(id);
        int sparks = 0;
        for (const SceneObject& o : sceneObjects) {
            if (o.kind != effectParticle || o.pattern != 17) continue;
            ++sparks;
            EXPECT_EQ(o.alpha, 150);
            EXPECT_EQ(o.param2, 0);
            EXPECT_EQ(o.tint, 5);
            EXPECT_EQ(o.scalePercent, 20);
            EXPECT_EQ(o.scaleStep, 20);
            EXPECT_EQ(o.duration, 8);
            EXPECT_EQ(o.layer, layerFront);
        }
        EXPECT_EQ(sparks, 4);
    }
}

TEST_F(PersonalCombatEffectsTest, AFullPoolSkipsTheSpawnsAndTheTimelineGoesOn) {
    const int id = Queue(effectBladeStorm, 6);
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (sceneObjects[i].kind == effectNone) sceneObjects[i].kind = 95, sceneObjects[i].layer = 9;
    }
    int passes = 0;
    const int exp = combatants[1].expFromHits;
    while (sceneObjects[id].kind == effectBladeStorm && passes < 100) {
        Pass(id);
        ++passes;
    }
    EXPECT_EQ(passes, 55);
    EXPECT_EQ(combatants[1].expFromHits - exp, 15) << "the sweep still struck all three";
}

}  // namespace
