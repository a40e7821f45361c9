// The engagement's effect engine and its first kinds: the order in which the
// layers run their records, the soldier figures and their falls, the plain
// attack's timeline with the rules striking at its impact frame, the damage
// number and the tactic's name, and the fall-backs when the pool is full or
// nothing plays a kind.
#include "combat/effect_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "combat/auto_engagement.h"
#include "combat/basic_effects.h"
#include "combat/engagement.h"
#include "combat/figures.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/scene_layer.h"
#include "tests/combat/engagement_duel.h"
#include "tests/combat/officer_seat.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/world_queries.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::PutFigure;
using testing_support::ScreenScript;
using testing_support::TestWorld;

const int kTactic = 150;

std::vector<std::string> FrameTexts() {
    std::vector<std::string> texts;
    for (int i = 0; i < HeadlessTextCount(); ++i) texts.push_back(HeadlessText(i)->text);
    return texts;
}

int CountKind(int kind, int owner = -1) {
    int n = 0;
    for (const SceneObject& o : sceneObjects) {
        if (o.kind == kind && (owner < 0 || o.owner == owner)) ++n;
    }
    return n;
}

int FindKind(int kind, int owner) {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (sceneObjects[i].kind == kind && sceneObjects[i].owner == owner) return i;
    }
    return kNoSceneObject;
}

class EffectEngineTest : public testing_support::EngagementDuelTest {};

// A record spawned during a pass above the running one runs in that pass;
// one spawned below waits for the next frame. Here a plain attack at index 10
// reaches its frame 20 and knocks down two figures, whose falls land in the
// free index 4 (below) and index 11 (above).
TEST_F(EffectEngineTest, SpawnedAboveRunsInThePassSpawnedBelowWaits) {
    Seat(1, 0, 120);
    combatants[1].unit = 1;
    combatants[1].figureCount = 3;
    combatants[1].leadFigure = 0;
    PutFigure(0, 1, 500, 300, 1);
    for (int i = 1; i <= 3; ++i) PutFigure(i, 1, 500 + 60 * i, 300);
    for (int i = 5; i <= 9; ++i) PutFigure(i, 7, 100, 300);  // another combatant's, without a unit
    SceneObject& attack = sceneObjects[10];
    attack.kind = effectPlainAttack;
    attack.layer = layerControl;
    attack.owner = kFirstCombatantB;
    attack.frame = 20;

    RunEffectLayer(layerControl);
    EXPECT_EQ(attack.frame, 21);
    EXPECT_EQ(combatants[1].figureCount, 1);
    ASSERT_EQ(sceneObjects[4].kind, effectFallingFigure);
    ASSERT_EQ(sceneObjects[11].kind, effectFallingFigure);
    EXPECT_EQ(sceneObjects[4].param, 1);
    EXPECT_EQ(sceneObjects[11].param, 2);
    EXPECT_EQ(sceneObjects[4].frame, 0) << "below the attack: waits";
    EXPECT_EQ(sceneObjects[11].frame, 1) << "above the attack: ran at once";
    EXPECT_EQ(sceneObjects[2].pose, 5);
    EXPECT_EQ(sceneObjects[1].pose, 0);
    EXPECT_EQ(sceneObjects[3].removed, 0);
    EXPECT_EQ(sceneObjects[0].removed, 0) << "the officer's own figure never falls this way";
    EXPECT_EQ(attack.handled, 1);
    RunEffectLayer(layerControl);
    EXPECT_EQ(sceneObjects[4].frame, 1);
}

// The ground layer runs smallest y first, equal y by pool order, and leaves
// every record unhandled for the next frame. Damage numbers show the order:
// each is drawn (shadow, then red) when it runs.
TEST_F(EffectEngineTest, GroundLayerRunsTopDown) {
    const int ys[4] = {300, 100, 200, 100};
    for (int i = 0; i < 4; ++i) {
        SceneObject& n = sceneObjects[i];
        n.kind = effectDamageNumber;
        n.layer = layerGround;
        n.frame = 1;  // past the frame that places it at its target
        n.y = ys[i];
        n.param = 10 + i;
    }
    SceneObject& front = sceneObjects[5];
    front.kind = effectDamageNumber;
    front.layer = layerFront;
    front.frame = 1;
    front.param = 99;
    RunOrderedEffectLayer(layerGround);
    PresentScreen();
    EXPECT_EQ(FrameTexts(), (std::vector<std::string>{"11", "11", "13", "13", "12", "12", "10", "10"}));
    for (const SceneObject& o : sceneObjects) EXPECT_EQ(o.handled, 0);
}

// Every record run gets handled 1, the draw tint a figure set is gone before
// the next record, and the front pass ends the black veil (sceneTint) even
// with nothing in the front layer; the control pass leaves it.
TEST_F(EffectEngineTest, DispatchResetsTheTintAndMarksHandled) {
    SceneObject& f = PutFigure(3, 1, 300, 300);
    f.layer = layerBack;
    f.anim = 2;
    f.tint = 23;
    engagementContext.sceneTint = 1;
    RunEffectLayer(layerBack);
    EXPECT_EQ(f.handled, 1);
    EXPECT_EQ(f.phase, 1);
    SetBlendMode(kBlendNone, 255);
    DrawRectangle(0, 0, 2, 2, static_cast<int>(0xFFFFFF), 1);
    EXPECT_EQ(HeadlessScreenPixel(1, 1), 0xFFFFFFu) << "no tint left over";
    RunEffectLayer(layerControl);
    EXPECT_EQ(engagementContext.sceneTint, 1);
    RunEffectLayer(layerFront);
    EXPECT_EQ(engagementContext.sceneTint, 0);
}

// A record whose kind nothing plays is freed at its first pass, so the round
// never waits for it; figures last and are no running effect.
TEST_F(EffectEngineTest, AKindWithoutHandlerIsFreedAtItsFirstPass) {
    const int kinds[] = {kEffectKindSlots, 5000, 0x7FFF, -4};
    for (int i = 0; i < 4; ++i) {
        sceneObjects[i].kind = kinds[i];
        sceneObjects[i].layer = layerControl;
    }
    PutFigure(9, 1, 300, 300);
    EXPECT_EQ(AreEngagementEffectsDone(), 0);
    RunEffectLayer(layerControl);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sceneObjects[i].kind, 0) << kinds[i];
    EXPECT_EQ(sceneObjects[3].kind, -4) << "a negative kind is no live record";
    EXPECT_EQ(HasBattleEffectHandler(effectPlainAttack), 1);
    EXPECT_EQ(HasBattleEffectHandler(effectCriticalMark), 1);
    EXPECT_EQ(HasBattleEffectHandler(effectAllyJoinCry), 1);
    EXPECT_EQ(HasBattleEffectHandler(100), 0);
    EXPECT_EQ(AreEngagementEffectsDone(), 1);
}

// One figure per 100 soldiers, at least 1 and at most 10, spread around the
// officer, with the look of the troops; the officer's own figure besides.
TEST_F(EffectEngineTest, SoldierFiguresByTheHundred) {
    struct Case {
        int soldiers, troop, naval;
        int figures, anim, mounted;
    };
    const Case cases[] = {
        {99, troopFoot, 0, 1, 2, 0},      {40, troopArchers, 0, 1, 3, 0},  {250, troopCavalry, 0, 2, 2, 1},
        {1000, troopGuns, 0, 10, 4, 0},   {5000, troopMountedGuns, 0, 10, 2, 1}, {300, troopFoot, 2, 3, 0, 2},
        {300, 77, 0, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soldiers * 100 + c.troop);
        Reset();
        engagementContext.naval = c.naval;
        Seat(1, 0, c.soldiers).troopType = c.troop;
        Seat(2, 0, 100);
        SetUpEngagementCombatants();
        const EngagementCombatant& k = combatants[1];
        EXPECT_EQ(k.figureCount, c.figures);
        EXPECT_EQ(CountKind(effectSoldierFigure, 1), c.figures + 1);
        const SceneObject* own = LeadFigureOf(1);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->primarySheet, 1);
        EXPECT_EQ(own->x, k.x);
        EXPECT_EQ(own->mounted, c.naval == 2 ? 2 : 1);
        std::vector<const SceneObject*> standing;
        for (const SceneObject& f : sceneObjects) {
            if (f.kind == effectSoldierFigure) standing.push_back(&f);
            if (f.kind != effectSoldierFigure || f.owner != 1 || &f == own) continue;
            EXPECT_EQ(f.anim, c.anim);
            EXPECT_EQ(f.mounted, c.mounted);
            EXPECT_EQ(f.persistent, 1);
            EXPECT_EQ(f.layer, layerGround);
            EXPECT_LE(std::abs(f.x - k.x), 70);
            EXPECT_LE(std::abs(f.y - k.y), 60);
            EXPECT_EQ(f.groundY, f.y);
        }
        for (size_t i = 0; i < standing.size(); ++i) {
            for (size_t j = i + 1; j < standing.size(); ++j) {
                EXPECT_GE(ManhattanDistance(standing[i]->x, standing[i]->y, standing[j]->x, standing[j]->y), 50);
            }
        }
    }
}

// An officer of 500 soldiers shows 5 soldier figures; as his soldiers drop,
// figures fall until soldiers / 100 reach the count, but one stays while a
// soldier is left, and his own figure never falls this way.
TEST_F(EffectEngineTest, FiguresFallWithTheSoldiers) {
    struct Case {
        int soldiersLeft, falls;
    };
    const Case cases[] = {{500, 0}, {420, 1}, {250, 3}, {120, 4}, {50, 4}, {0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soldiersLeft);
        Reset();
        OfficerSlot& slot = Seat(1, 0, 500);
        Seat(2, 0, 100);
        SetUpEngagementCombatants();
        ASSERT_EQ(combatants[1].figureCount, 5);
        slot.soldiers = c.soldiersLeft;
        RemoveFallenFigures();
        EXPECT_EQ(combatants[1].figureCount, 5 - c.falls);
        EXPECT_EQ(CountKind(effectFallingFigure, 1), c.falls);
        EXPECT_EQ(LeadFigureOf(1)->removed, 0);
        int falling = 0;
        for (const SceneObject& o : sceneObjects) {
            if (o.kind == effectFallingFigure) {
                EXPECT_EQ(o.layer, layerControl);
                EXPECT_EQ(sceneObjects[o.param].removed, 1);
            }
            falling += o.kind == effectSoldierFigure && o.removed == 1;
        }
        EXPECT_EQ(falling, c.falls);
        RemoveFallenFigures();
        EXPECT_EQ(CountKind(effectFallingFigure, 1), c.falls) << "no figure is taken twice";
    }
}

// A fall lasts 20 frames on land and leaves the figure gone: knocked away
// by the velocity drawn at its frame 0 (x 5 + 0..10 away from the enemy, y
// -5 - 0..10), spinning 36 degrees a frame in pose 5 and fading over its last
// four frames; the jolt that shook the figure stops. A ship sinks (poses 15
// and 16) and is gone after 6. Between actions the standing figures go home,
// the officer's own taking his combatant's place with it.
TEST_F(EffectEngineTest, FallsEndAndStandingFiguresGoHome) {
    for (int ship : {0, 1}) {
        SCOPED_TRACE(ship);
        Reset();
        SceneObject& f = PutFigure(0, 1, 300, 300);
        f.mounted = ship ? 2 : 0;
        f.removed = 1;
        SceneObject& jolt = sceneObjects[2];
        jolt.kind = effectFigureJolt;
        jolt.layer = layerControl;
        jolt.param = 0;
        jolt.duration = 50;
        jolt.frame = -100;  // waiting: it never moves the figure here
        SceneObject& fall = sceneObjects[1];
        fall.kind = effectFallingFigure;
        fall.layer = layerControl;
        fall.owner = 1;
        fall.param = 0;
        const int draws[2] = {3, 7};
        KitScriptRand(draws, 2);
        std::vector<int> alphas, poses;
        int passes = 0;
        while (fall.kind != 0 && passes < 50) {
            RunEffectLayer(layerControl);
            alphas.push_back(f.alpha);
            poses.push_back(f.pose);
            ++passes;
        }
        KitScriptRand(nullptr, 0);
        EXPECT_EQ(jolt.kind, effectNone);
        EXPECT_EQ(passes, ship ? 6 : 20);
        EXPECT_EQ(f.removed, 2);
        EXPECT_EQ(f.alpha, ship ? 0 : 50);
        if (ship) {
            EXPECT_EQ(poses, (std::vector<int>{0, 15, 15, 16, 16, 16}));
            EXPECT_EQ(alphas, (std::vector<int>{255, 255, 255, 255, 255, 0}));
            EXPECT_EQ(f.x, 300);
        } else {
            EXPECT_EQ(poses, std::vector<int>(20, 5));
            std::vector<int> fade(16, 255);
            fade.insert(fade.end(), {200, 150, 100, 50});
            EXPECT_EQ(alphas, fade);
            EXPECT_EQ(f.x, 300 + 20 * 8);
            EXPECT_EQ(f.y, 300 - 20 * 12);
            EXPECT_EQ(f.groundY, 300) << "its shadow stays on the ground line";
            EXPECT_EQ(f.angle, 20 * 36 % 360);
        }
    }
    Reset();
    SceneObject& own = PutFigure(0, 2, 380, 390, 1);
    SceneObject& soldier = PutFigure(1, 2, 400, 400);
    SceneObject& gone = PutFigure(2, 2, 420, 420);
    own.x = 300;
    own.y = 350;
    soldier.x = 10;
    soldier.pose = 5;
    soldier.groundY = 7;
    gone.removed = 1;
    gone.x = 11;
    ResetFiguresAfterRound();
    EXPECT_EQ(soldier.x, 400);
    EXPECT_EQ(soldier.pose, 0);
    EXPECT_EQ(soldier.groundY, 400);
    EXPECT_EQ(gone.x, 11);
    EXPECT_EQ(combatants[2].x, 380);
    EXPECT_EQ(combatants[2].y, 390);
}

// A fall turns its figure 36 degrees a frame and keeps the turn under a full
// circle, so frames 9 and 19 read 0 where a turn kept up to 360 would read
// 360: either draws the figure as it stands unturned.
TEST_F(EffectEngineTest, AFigureTurnedAFullCircleDrawsAsUnturned) {
    const int body = CreateBlankImage(28, 36);
    SetDrawTarget(body);
    SetBlendMode(kBlendNone, 255);
    DrawRectangle(3, 2, 11, 20, MakeScreenColor(200, 40, 40), 1);
    DrawRectangle(15, 25, 26, 34, MakeScreenColor(40, 200, 40), 1);
    SetDrawTarget(kDrawTargetBackScreen);
    auto drawn = [&](int angle, int mirror) {
        SetBlendMode(kBlendNone, 255);
        DrawRectangle(0, 0, 640, 480, MakeScreenColor(0, 0, 0), 1);
        DrawSpriteRotated(spritePlain, 300, 200, 255, body, mirror, angle, 1.0);
        std::vector<uint32_t> pixels;
        for (int y = 180; y < 260; ++y)
            for (int x = 280; x < 350; ++x) pixels.push_back(HeadlessScreenPixel(x, y));
        return pixels;
    };
    for (int mirror : {0, 1}) {
        const std::vector<uint32_t> unturned = drawn(0, mirror);
        EXPECT_NE(std::count(unturned.begin(), unturned.end(), 0u), static_cast<long>(unturned.size()));
        EXPECT_EQ(drawn(360, mirror), unturned) << mirror;
    }
    DeleteImage(body);
}

// The plain attack's timeline: the rules strike once, in the pass of frame
// 15; the officer acts until frame 30, when the eager ally joins with his
// own attack 8 frames late; the record is freed after frame 34. The units
// come out of it as from the rules' action at once, with the same draws,
// and so they do when the pool has no room for the timeline.
TEST_F(EffectEngineTest, PlainAttackStrikesAtFifteenAndEndsAtThirtyFive) {
    BattleUnit atOnce[3];
    SeatDuel();
    engagementContext.mode = engagementAuto;
    ScriptZeros();
    uiState.actingCombatant = 1;
    uiState.currentSkill = 0;
    QueueCombatantAction();
    EXPECT_EQ(combatants[1].actState, 2);
    EXPECT_EQ(CountKind(effectPlainAttack), 0);
    for (int u = 1; u <= 2; ++u) atOnce[u] = battleUnits[u];
    ASSERT_LT(atOnce[2].slot[0].soldiers, 1000);

    Reset();
    SeatDuel();
    ScriptZeros();
    uiState.actingCombatant = 1;
    uiState.currentSkill = 0;
    QueueCombatantAction();
    const int attack = FindKind(effectPlainAttack, 1);
    ASSERT_NE(attack, kNoSceneObject);
    EXPECT_EQ(sceneObjects[attack].layer, layerControl);
    EXPECT_EQ(sceneObjects[attack].target, kFirstCombatantB);
    const OfficerSlot& struck = battleUnits[2].slot[0];
    std::vector<int> strikes, actingUntil;
    for (int pass = 0; pass < 35; ++pass) {
        const int before = struck.soldiers;
        ASSERT_EQ(sceneObjects[attack].kind, effectPlainAttack) << pass;
        RunEffectLayer(layerControl);
        if (struck.soldiers != before) strikes.push_back(pass);
        if (combatants[1].actState == 1) actingUntil.push_back(pass);
        if (pass == 15) {
            // Every standing figure of the struck officer flinches, each jolt
            // carrying the attack's identity.
            int jolts = 0;
            for (const SceneObject& o : sceneObjects) {
                if (o.kind != effectFigureJolt) continue;
                ++jolts;
                EXPECT_EQ(sceneObjects[o.param].owner, kFirstCombatantB);
                EXPECT_EQ(o.owner, 1);
                EXPECT_EQ(o.target, kFirstCombatantB);
                EXPECT_EQ(o.frozen, attack) << "its parent";
                EXPECT_EQ(o.duration, 16);
            }
            EXPECT_EQ(jolts, combatants[kFirstCombatantB].figureCount + 1);
        }
        if (pass == 30) {
            const int join = FindKind(effectPlainAttack, 2);
            ASSERT_NE(join, kNoSceneObject);
            EXPECT_LE(sceneObjects[join].frame, -7);
            EXPECT_EQ(combatants[2].joiningAttack, 1);
            EXPECT_EQ(combatants[2].actState, 1);
        }
    }
    EXPECT_EQ(strikes, std::vector<int>{15});
    EXPECT_EQ(actingUntil.back(), 29);
    EXPECT_EQ(sceneObjects[attack].kind == effectPlainAttack && sceneObjects[attack].owner == 1, false);
    EXPECT_GE(CountKind(effectFigureJolt) + CountKind(effectDamageNumber), 1);
    for (int pass = 0; pass < 200 && CountKind(effectPlainAttack) > 0; ++pass) {
        RunEffectLayer(layerControl);
        RunOrderedEffectLayer(layerGround);
        RunEffectLayer(layerFront);
    }
    EXPECT_EQ(combatants[2].actState, 2) << "the joined strike is over";
    RunEngagementRound();
    EXPECT_EQ(combatants[2].joiningAttack, 0) << "and his own turn is his again: he takes it now";
    EXPECT_EQ(uiState.actingCombatant, 2);
    EXPECT_EQ(FindKind(effectPlainAttack, 2) != kNoSceneObject, true);
    for (int u = 1; u <= 2; ++u) {
        SCOPED_TRACE(u);
        EXPECT_EQ(std::memcmp(&battleUnits[u], &atOnce[u], sizeof(BattleUnit)), 0);
    }

    // A full pool: the action is the rules' at once, and nothing is left running.
    Reset();
    SeatDuel();
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (sceneObjects[i].kind == 0) PutFigure(i, 0, 0, 0).removed = 2;
    }
    ScriptZeros();
    uiState.actingCombatant = 1;
    uiState.currentSkill = 0;
    QueueCombatantAction();
    EXPECT_EQ(combatants[1].actState, 2);
    EXPECT_EQ(combatants[2].joiningAttack, 0);
    EXPECT_EQ(CountKind(effectPlainAttack), 0);
    for (int u = 1; u <= 2; ++u) {
        SCOPED_TRACE(u);
        EXPECT_EQ(std::memcmp(&battleUnits[u], &atOnce[u], sizeof(BattleUnit)), 0);
    }
}

// A tactic whose timeline nothing plays yet is the rules' action at once,
// paid once, with its name over the scene for 40 frames.
TEST_F(EffectEngineTest, ATacticWithoutTimelineStrikesAtOnceUnderItsName) {
    SeatDuel();
    battleUnits[1].slot[0].strategyPoints = 30;
    skillDefs[kTactic].effect1 = kTactic;
    skillDefs[kTactic].cost = 20;
    skillDefs[kTactic].category = categorySecondTactic;
    effectDefs[kTactic].power = 50;
    effectDefs[kTactic].animKind = kEffectKindSlots;  // a kind outside the table: nothing plays it
    std::strcpy(skillNames[kTactic], "鬼哭陣");
    combatants[1].order = orderTactic;
    combatants[1].tactic = kTactic;
    uiState.actingCombatant = 1;
    uiState.currentSkill = kTactic;
    QueueCombatantAction();
    EXPECT_LT(battleUnits[2].slot[0].soldiers, 1000);
    EXPECT_EQ(battleUnits[1].slot[0].strategyPoints, 10);
    EXPECT_EQ(combatants[1].actState, 2);
    const int banner = FindKind(effectTacticNameWindow, 0);
    ASSERT_NE(banner, kNoSceneObject);
    EXPECT_EQ(sceneObjects[banner].layer, layerFront);
    for (int personal : {0, 1}) {
        SCOPED_TRACE(personal);
        engagementContext.personalCombat = personal;
        sceneObjects[banner].frame = 0;
        RunEffectLayer(layerFront);
        PresentScreen();
        const int w = MeasureStringWidth("鬼哭陣", 6, font20) + 30;
        const DrawnText* name = HeadlessFindText("鬼哭陣");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->x, 320 - w / 2 + 15);
        EXPECT_EQ(name->y, (personal ? 160 : 5) + 14);
    }
    engagementContext.personalCombat = 0;
    int passes = 1;
    while (sceneObjects[banner].kind != 0 && passes < 100) {
        RunEffectLayer(layerFront);
        ++passes;
    }
    EXPECT_EQ(passes, 40);
}

// A tactic whose data names a piece of an action (a particle, a swing, a
// mark) instead of a whole timeline is carried out at once: such a record
// would never end the officer's turn.
TEST_F(EffectEngineTest, ATacticPlayingAPieceOfAnActionStrikesAtOnce) {
    for (const int kind : {effectParticle, effectMeleeStrike, effectLuckyBlockMark}) {
        SCOPED_TRACE(kind);
        Reset();
        SeatDuel();
        skillDefs[kTactic].effect1 = kTactic;
        skillDefs[kTactic].category = categorySecondTactic;
        effectDefs[kTactic].power = 50;
        effectDefs[kTactic].animKind = kind;
        combatants[1].order = orderTactic;
        combatants[1].tactic = kTactic;
        uiState.actingCombatant = 1;
        uiState.currentSkill = kTactic;
        QueueCombatantAction();
        EXPECT_LT(battleUnits[2].slot[0].soldiers, 1000);
        EXPECT_EQ(combatants[1].actState, 2);
        EXPECT_EQ(CountKind(kind), 0);
    }
    EXPECT_EQ(IsActionTimelineKind(effectPlainAttack), 1);
    EXPECT_EQ(IsActionTimelineKind(effectBrandishTactic), 1);
}

// The number rises 3 pixels a frame from the struck officer's place; a
// second strike of the same action restarts it with the total; a number
// held back by a lucky block shows 10 frames late; 20 frames after its last
// start it is gone.
TEST_F(EffectEngineTest, DamageNumberRisesAndFollowsTheTotal) {
    combatants[kFirstCombatantB].x = 380;
    combatants[kFirstCombatantB].y = 320;
    combatants[kFirstCombatantB].shownDamage = 30;
    SceneObject& number = sceneObjects[0];
    number.kind = effectDamageNumber;
    number.layer = layerFront;
    number.target = kFirstCombatantB;
    number.param = 30;
    for (int pass = 0; pass < 2; ++pass) RunEffectLayer(layerFront);
    PresentScreen();
    RunEffectLayer(layerFront);
    PresentScreen();
    ASSERT_NE(HeadlessFindText("30"), nullptr);
    EXPECT_EQ(HeadlessFindText("30")->y, 320 + 20 - 6 - 160 + 1) << "the shadow, a pixel down";
    combatants[kFirstCombatantB].shownDamage = 50;
    RunEffectLayer(layerFront);
    EXPECT_EQ(number.param, 50);
    EXPECT_EQ(number.frame, 0);
    PresentScreen();
    RunEffectLayer(layerFront);
    PresentScreen();
    ASSERT_NE(HeadlessFindText("50"), nullptr);
    EXPECT_EQ(HeadlessFindText("50")->x, 380 - 160 + 1);
    EXPECT_EQ(HeadlessFindText("50")->y, 320 + 20 - 160 + 1);
    int passes = 1;
    while (number.kind != 0 && passes < 100) {
        RunEffectLayer(layerFront);
        ++passes;
    }
    EXPECT_EQ(passes, 20);

    SceneObject& late = sceneObjects[1];
    late.kind = effectDamageNumber;
    late.layer = layerFront;
    late.target = kFirstCombatantB;
    late.param = 50;
    late.frame = -10;
    PresentScreen();
    for (int pass = 0; pass < 10; ++pass) RunEffectLayer(layerFront);
    PresentScreen();
    EXPECT_EQ(HeadlessFindText("50"), nullptr);
    RunEffectLayer(layerFront);
    PresentScreen();
    EXPECT_NE(HeadlessFindText("50"), nullptr);
}

// A number held back by a lucky block takes a later strike's total at once:
// it starts from the target with the sum without waiting out its delay.
TEST_F(EffectEngineTest, ANumberHeldBackByABlockTakesALaterTotalAtOnce) {
    combatants[kFirstCombatantB].x = 380;
    combatants[kFirstCombatantB].y = 320;
    combatants[kFirstCombatantB].shownDamage = 9;
    SceneObject& number = sceneObjects[0];
    number.kind = effectDamageNumber;
    number.layer = layerFront;
    number.target = kFirstCombatantB;
    number.param = 9;
    number.frame = -10;
    for (int pass = 0; pass < 3; ++pass) RunEffectLayer(layerFront);
    EXPECT_EQ(number.frame, -7) << "the block's own loss alone keeps it waiting";
    combatants[kFirstCombatantB].shownDamage = 59;
    RunEffectLayer(layerFront);
    EXPECT_EQ(number.param, 59);
    EXPECT_EQ(number.frame, 0);
    PresentScreen();
    RunEffectLayer(layerFront);
    PresentScreen();
    ASSERT_NE(HeadlessFindText("59"), nullptr);
    EXPECT_EQ(HeadlessFindText("59")->y, 320 + 20 - 160 + 1);
}

// The critical and confusion signs of a strike stand in the ground layer,
// where the rules and the mirage tactic put them: a plain attack whose every
// draw is 0 is critical and confuses, and the mirage confuses every struck
// officer at its frame 86.
TEST_F(EffectEngineTest, CriticalAndConfusionSignsStandInTheGroundLayer) {
    struct Case {
        int kind, strikeFrame;
        std::vector<int> signs;
    };
    const Case cases[] = {{effectPlainAttack, 15, {effectCriticalMark, effectConfusionMark}},
                          {46, 86, {effectConfusionMark}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Reset();
        skillDefs[kTactic].effect1 = kTactic;
        skillDefs[kTactic].category = categoryTactic;
        effectDefs[kTactic].category = categoryTactic;
        effectDefs[kTactic].power = 50;
        effectDefs[kTactic].animKind = 46;
        effectDefs[kTactic].usableWhere = 5;
        SeatDuel();
        persons[battleUnits[1].slot[0].officer].valor = 200;  // sure to confuse
        ScriptZeros();
        uiState.actingCombatant = 1;
        uiState.currentSkill = c.kind == effectPlainAttack ? 0 : kTactic;
        QueueCombatantAction();
        const int record = FindKind(c.kind, 1);
        ASSERT_NE(record, kNoSceneObject);
        while (sceneObjects[record].frame <= c.strikeFrame) RunEffectLayer(layerControl);
        for (const int sign : c.signs) {
            SCOPED_TRACE(sign);
            ASSERT_GE(CountKind(sign), 1);
            for (const SceneObject& o : sceneObjects) {
                if (o.kind != sign) continue;
                EXPECT_EQ(o.layer, layerGround);
                EXPECT_EQ(o.target, kFirstCombatantB);
            }
        }
    }
}

// A critical sign flashes once and a confusion sign swirls in five colours
// over the struck officer's own figure, in the front layer; the signs
// themselves are gone after three frames.
TEST_F(EffectEngineTest, SignsFlashOverTheStruckOfficersOwnFigure) {
    combatants[kFirstCombatantB].leadFigure = 3;
    SceneObject& own = PutFigure(3, kFirstCombatantB, 400, 300, 1);
    own.mirrored = 1;  // anchor (397, 297)
    struct Case {
        int kind;
        std::vector<int> draws;
        int pattern, duration, plainAlpha, scaleStep;
    };
    const Case cases[] = {{effectCriticalMark, {123}, 8, 10, 150, 50},
                          {effectConfusionMark, {5, 17, 30, 2, 9}, 9, 8, 50, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            if (i != 3) sceneObjects[i] = SceneObject{};
        }
        SceneObject& sign = sceneObjects[10];
        sign.kind = c.kind;
        sign.layer = layerControl;
        sign.target = kFirstCombatantB;
        KitScriptRand(c.draws.data(), static_cast<int>(c.draws.size()));
        RunEffectLayer(layerControl);
        KitScriptRand(nullptr, 0);
        std::vector<int> starts, tints;
        for (const SceneObject& p : sceneObjects) {
            if (p.kind != effectParticle) continue;
            EXPECT_EQ(p.x, 397);
            EXPECT_EQ(p.y, 297);
            EXPECT_EQ(p.layer, layerFront);
            EXPECT_EQ(p.pattern, c.pattern);
            EXPECT_EQ(p.duration, c.duration);
            EXPECT_EQ(p.blendMode, 5);
            EXPECT_EQ(p.alpha, 150);
            EXPECT_EQ(p.param2, c.plainAlpha);
            EXPECT_EQ(p.scalePercent, 25);
            EXPECT_EQ(p.scaleStep, c.scaleStep);
            EXPECT_EQ(p.pose, 0) << "scale mode";
            starts.push_back(p.frame);
            tints.push_back(c.kind == effectCriticalMark ? p.angle : p.tint);
        }
        if (c.kind == effectCriticalMark) {
            EXPECT_EQ(starts, std::vector<int>{0});
            EXPECT_EQ(tints, std::vector<int>{123}) << "its random angle, no tint";
        } else {
            EXPECT_EQ(starts, (std::vector<int>{0, -1, -2, -3, -4}));
            EXPECT_EQ(tints, (std::vector<int>{5, 17, 30, 2, 9})) << "each its own tint";
        }
        RunEffectLayer(layerControl);
        EXPECT_EQ(sign.kind, c.kind);
        RunEffectLayer(layerControl);
        EXPECT_EQ(sign.kind, 0);
    }
}

// A missile knocked aside flashes where it was struck, then flies from its
// third frame by its velocity, fading out over its last three; it is gone
// after ten frames.
TEST_F(EffectEngineTest, ADeflectedMissileFlashesThenFliesOff) {
    SceneObject& missile = sceneObjects[10];
    missile.kind = effectDeflectedMissile;
    missile.layer = layerControl;
    missile.x = 300;
    missile.y = 250;
    missile.angle = 350;
    missile.velocityX = -4;
    missile.velocityY = 3;
    RunEffectLayer(layerControl);
    ASSERT_EQ(CountKind(effectParticle), 1);
    const SceneObject& flash = sceneObjects[FindKind(effectParticle, 0)];
    EXPECT_EQ(flash.x, 300);
    EXPECT_EQ(flash.y, 250);
    EXPECT_EQ(flash.layer, layerGround);
    EXPECT_EQ(flash.pattern, 5);
    EXPECT_EQ(flash.frame, -1);
    EXPECT_EQ(flash.duration, 8);
    EXPECT_EQ(flash.alpha, 240);
    EXPECT_EQ(flash.param2, 240);
    EXPECT_EQ(flash.angle, 350);
    EXPECT_EQ(flash.scalePercent, 30);
    EXPECT_EQ(flash.scaleStep, 50);
    EXPECT_EQ(flash.removed, 1) << "fade mode";
    std::vector<int> xs;
    int passes = 1;
    while (missile.kind != 0 && passes < 50) {
        RunEffectLayer(layerControl);
        xs.push_back(missile.x);
        ++passes;
    }
    EXPECT_EQ(passes, 10);
    EXPECT_EQ(xs, (std::vector<int>{300, 296, 292, 288, 284, 280, 276, 272, 268}));
    EXPECT_EQ(missile.y, 250 + 8 * 3);
}

// Before its handler runs, a record's owner and target give the shared
// cursors: the combatants, their units, slots and officers, and the skill
// with its first effect; in personal combat the officers are the persons
// and the unit words are left alone.
TEST_F(EffectEngineTest, ARecordRunsWithItsCombatantsAndSkillInTheCursors) {
    SeatDuel();
    battleUnits[1].slot[1].officer = 33;
    skillDefs[kTactic].effect1 = 77;
    for (int personal : {0, 1}) {
        SCOPED_TRACE(personal);
        engagementContext.personalCombat = personal;
        if (personal == 1) {
            // The word that holds the unit in an engagement.
            combatants[2].person = 41;
            combatants[kFirstCombatantB].person = 42;
        }
        uiState.currentUnit = uiState.targetUnit = uiState.currentSlot = uiState.targetSlot = -5;
        SceneObject& idle = sceneObjects[900];
        idle = SceneObject{};
        idle.kind = 95;
        idle.layer = layerControl;
        idle.owner = 2;
        idle.target = kFirstCombatantB;
        idle.endPattern = kTactic;
        RunEffectLayer(layerControl);
        EXPECT_EQ(uiState.actingCombatant, 2);
        EXPECT_EQ(uiState.targetCombatant, kFirstCombatantB);
        EXPECT_EQ(uiState.currentSkill, kTactic);
        EXPECT_EQ(uiState.currentEffect, 77);
        if (personal == 1) {
            EXPECT_EQ(uiState.currentOfficer, 41);
            EXPECT_EQ(uiState.targetOfficer, 42);
            EXPECT_EQ(uiState.currentUnit, -5);
            EXPECT_EQ(uiState.targetSlot, -5);
        } else {
            EXPECT_EQ(uiState.currentUnit, 1);
            EXPECT_EQ(uiState.currentSlot, 1);
            EXPECT_EQ(uiState.currentOfficer, 33);
            EXPECT_EQ(uiState.targetUnit, 2);
            EXPECT_EQ(uiState.targetSlot, 0);
            EXPECT_EQ(uiState.targetOfficer, battleUnits[2].slot[0].officer);
        }
    }
    engagementContext.personalCombat = 0;
}

// Launch and impact kinds by troop type, melee or ranged; a slot, unit or
// ranged word outside its table reads as other troops or melee.
TEST_F(EffectEngineTest, LaunchAndImpactKindsByTroops) {
    struct Case {
        int troop, ranged, launch, impact;
    };
    const Case cases[] = {
        {troopFoot, 0, 17, 19},        {troopFoot, 1, 17, 6},         {troopArchers, 0, 3, 6},
        {troopArchers, 1, 8, 10},      {troopCavalry, 2, 17, 6},      {troopGuns, 1, 20, 22},
        {troopNaval, 0, 24, 6},        {troopNaval, 1, 8, 10},        {troopMountedGuns, 0, 17, 19},
        {troopMountedGuns, 1, 20, 22}, {9, 1, 3, 6},                  {-1, 0, 3, 6},
        {troopArchers, 7, 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.troop * 10 + c.ranged);
        battleUnits[1].slot[2].troopType = c.troop;
        EXPECT_EQ(PickLaunchKind(1, 2, c.ranged), c.launch);
        EXPECT_EQ(PickImpactKind(1, 2, c.ranged), c.impact);
    }
    EXPECT_EQ(PickLaunchKind(1, 5, 0), 3);
    EXPECT_EQ(PickImpactKind(-2, 0, 1), 6);
    EXPECT_EQ(PickLaunchKind(kBattleUnitSlots, 0, 1), 3);
}

// Figures whose animation row, frame or body cell lies outside its table,
// or whose sheet was never loaded, draw nothing and break nothing.
TEST_F(EffectEngineTest, BadFiguresDrawNothing) {
    animFrames[2][0].bodyCell = 99;
    animFrames[2][0].weaponCell = -3;
    animFrames[2][0].horseCell = 40;
    const int anims[] = {-1, kAnimMotions, 2, 3};
    const int poses[] = {0, 0, 0, 60};
    for (int i = 0; i < 4; ++i) {
        SceneObject& f = PutFigure(i, 11 + i, 300, 300);
        f.anim = anims[i];
        f.pose = poses[i];
        f.mounted = 1;
        f.owner = i == 3 ? 40 : f.owner;
    }
    engagementContext.naval = 2;
    RunOrderedEffectLayer(layerGround);
    engagementContext.naval = 0;
    RunOrderedEffectLayer(layerGround);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sceneObjects[i].phase, 2);
}

// A jolt poses its figure struck (not a ship) and, unless held, shakes it
// 2 pixels left and right, ending where it began after each four frames; a
// figure that is gone is neither drawn nor moved on.
TEST_F(EffectEngineTest, JoltsShakeOrHoldTheirFigure) {
    struct Case {
        int hold, ship;
        std::vector<int> shift;
        int pose;
    };
    const Case cases[] = {
        {0, 0, {-2, -4, -2, 0, -2, -4, -2, 0}, 5},
        {1, 0, {0, 0, 0, 0, 0, 0, 0, 0}, 5},
        {0, 1, {-2, -4, -2, 0, -2, -4, -2, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hold * 10 + c.ship);
        Reset();
        SceneObject& f = PutFigure(0, 1, 300, 300);
        f.mounted = c.ship ? 2 : 0;
        SceneObject& jolt = sceneObjects[1];
        jolt.kind = effectFigureJolt;
        jolt.layer = layerControl;
        jolt.param = 0;
        jolt.pose = c.hold;
        jolt.duration = 8;
        jolt.frame = -1;
        RunEffectLayer(layerControl);
        EXPECT_EQ(f.x, 300) << "still waiting";
        std::vector<int> shift;
        for (int pass = 0; pass < 8; ++pass) {
            RunEffectLayer(layerControl);
            shift.push_back(f.x - 300);
        }
        EXPECT_EQ(shift, c.shift);
        EXPECT_EQ(f.pose, c.pose);
        EXPECT_EQ(jolt.kind, 0);
    }
    SceneObject& gone = PutFigure(5, 1, 300, 300);
    gone.removed = 2;
    RunOrderedEffectLayer(layerGround);
    EXPECT_EQ(gone.phase, 0);
}

// A confused officer's troops stand dazed (frame 5) and drift 5 pixels right
// and back within each 20-frame walk; the "？" over his own figure bobs.
TEST_F(EffectEngineTest, ConfusedTroopsDriftUnderABobbingMark) {
    Seat(1, 0, 300).confusionDays = 2;
    combatants[1].unit = 1;
    combatants[1].x = 540;
    combatants[1].y = 390;
    SceneObject& own = PutFigure(0, 1, 540, 390, 1);
    own.anim = 2;
    std::vector<int> drift, markY;
    for (int pass = 0; pass < 20; ++pass) {
        RunOrderedEffectLayer(layerGround);
        PresentScreen();
        drift.push_back(own.x - 540);
        const DrawnText* mark = HeadlessFindText("？");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->x, 540 - 10 - 160 + 1);
        markY.push_back(390 - 160 - mark->y + 1);
    }
    const std::vector<int> driftWanted = {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5, 5, 5, 4, 3, 2, 1, 0};
    const std::vector<int> markWanted = {40, 40, 40, 40, 40, 45, 45, 45, 45, 45,
                                         50, 50, 50, 50, 50, 45, 45, 45, 45, 45};
    EXPECT_EQ(drift, driftWanted);
    EXPECT_EQ(markY, markWanted);
}

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;

// A conversation opened over the engagement keeps its persons and bubbles to
// itself: the engagement's passes neither run nor free them, and the round's
// end-of-action scan does not wait for them.
TEST_F(EffectEngineTest, AConversationOverTheSceneIsLeftToItself) {
    ASSERT_TRUE(std::filesystem::exists(kWorld + "/gdata/g00/ky00a.gdat")) << "no sample world at " << kWorld;
    SetGameFolder(kWorld.c_str());
    // The new world clears the master data: the sample's are read into it,
    // but for the fight's definitions the fixture keeps empty.
    Reset();
    LoadMasterData();
    ClearFightDefinitions();
    const int lord = world_.AddPerson(own_, ownCastle_, statusDaimyo, {.familyName = "鷲尾", .givenName = "定虎"});
    const int aide = world_.AddPerson(own_, ownCastle_, statusRetainer,
                                      {.superior = lord, .familyName = "葛西", .givenName = "元忠"});
    SceneObject& figure = PutFigure(0, 1, 500, 300);
    figure.anim = 2;
    uiState.sceneKind = kSceneEngagement;
    int figurePhase = -1, bubbles = 0, characters = 0, characterPhaseSteps = 0, done = -1;
    std::vector<int> phases(kSceneObjectSlots, -1);
    ScreenScript script;
    script.WaitText("鷲")
        .Do([&] {
            for (int i = 0; i < kSceneObjectSlots; ++i) {
                if (IsSceneLayerObject(i)) phases[i] = sceneObjects[i].phase;
            }
            figurePhase = figure.phase;
        })
        .Frames(1)
        .Do([&] {
            for (int i = 0; i < kSceneObjectSlots; ++i) {
                if (!IsSceneLayerObject(i)) continue;
                bubbles += sceneObjects[i].kind == SceneObjectKind::speechBubble;
                if (sceneObjects[i].kind != SceneObjectKind::character || phases[i] < 0) continue;
                ++characters;
                characterPhaseSteps += (sceneObjects[i].phase - phases[i] + 20) % 20;
            }
            figurePhase = (figure.phase - figurePhase + 20) % 20;
            done = AreEngagementEffectsDone();
            HeadlessSetKey(0x1C, 1);
        });
    script.Start();
    PlayTwoPersonDialogue(lord, aide, 100, 101, 0, 0);
    script.Stop();
    HeadlessSetKey(0x1C, 0);
    ASSERT_TRUE(script.Finished()) << script.Failure();
    EXPECT_GE(bubbles, 1) << "the bubble still stands";
    EXPECT_EQ(characterPhaseSteps, characters) << "each person walked one step a frame, by his scene alone";
    EXPECT_GT(characters, 0);
    EXPECT_EQ(figurePhase, 1) << "the engagement's own figure ran once a frame";
    EXPECT_EQ(done, 1);
    uiState.sceneKind = kSceneBlack;
}

}  // namespace
