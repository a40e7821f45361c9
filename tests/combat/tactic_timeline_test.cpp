// The tactics' timelines in the engagement scene: the frame at which each
// applies its rule, ends its officer's turn and offers an ally the chance to
// join, how long it runs, and the timelines with a wait, a volley before the
// rule, a rule after the falls, and a turn given back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "combat/basic_effects.h"
#include "combat/effect_blocks.h"
#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/figures.h"
#include "combat/tactic_timelines.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/ui_state.h"
#include "tests/combat/engagement_duel.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/battle_map.h"
#include "world/game_header.h"
#include "world/master_data.h"
#include "world/master_defs.h"
#include "world/scene_object.h"

namespace tactic_timeline_test {

const int kTactic = 150;

// What one action's record did, frame by frame.
struct Played {
    std::vector<int> ruleFrames;  // frames whose pass changed a unit
    int turnEndFrame = -1;  // the frame whose pass ended the officer's turn (actState 2, or 0 given back)
    int turnEndState = -1;
    bool allyJoined = false;
    int length = 0;  // the last frame run + 1
    int passes = 0;
};

int CountKind(int kind) {
    int n = 0;
    for (const SceneObject& o : sceneObjects) n += o.kind == kind;
    return n;
}

int FindKind(int kind, int owner) {
    for (int i = 0; i < kSceneObjectSlots; ++i) {
        if (sceneObjects[i].kind == kind && sceneObjects[i].owner == owner) return i;
    }
    return kNoSceneObject;
}

// One drawn frame's passes, as the scene runs them.
void RunScenePasses() {
    RunEffectLayer(layerControl);
    RunEffectLayer(layerBack);
    RunOrderedEffectLayer(layerGround);
    RunEffectLayer(layerFront);
}

class TacticTimelineTest : public testing_support::EngagementDuelTest {
public:
    void SetUp() override {
        HeadlessSetRasterizing(0);
        Reset();
    }
    void TearDown() override {
        EngagementDuelTest::TearDown();
        HeadlessSetRasterizing(1);
    }

    // The duel, its officer's tactic playing the kind: power 50, no cost,
    // one target. Every draw gives 0, so the eager officer always joins.
    void SeatDuel(int kind) {
        skillDefs[kTactic].effect1 = kTactic;
        skillDefs[kTactic].category = categoryTactic;
        effectDefs[kTactic].category = categoryTactic;
        effectDefs[kTactic].power = 50;
        effectDefs[kTactic].animKind = kind;
        effectDefs[kTactic].usableWhere = 5;
        EngagementDuelTest::SeatDuel();
        ScriptZeros(200000);
    }
    // Officer 1 acts with the skill (0 the plain attack); the scene runs
    // until his record is gone.
    Played Play(int skill, int kind) {
        Played p;
        uiState.actingCombatant = 1;
        uiState.currentSkill = skill;
        QueueCombatantAction();
        const int record = FindKind(kind, 1);
        EXPECT_NE(record, kNoSceneObject) << "kind " << kind << " plays as a timeline";
        if (record == kNoSceneObject) return p;
        for (int pass = 0; pass < 2000 && sceneObjects[record].kind == kind; ++pass) {
            BattleUnit before[3];
            std::memcpy(before, battleUnits, sizeof before);
            const int frame = sceneObjects[record].frame;
            const int state = combatants[1].actState;
            RunScenePasses();
            ++p.passes;
            if (std::memcmp(before, battleUnits, sizeof before) != 0) p.ruleFrames.push_back(frame);
            if (state == 1 && combatants[1].actState != 1) {
                p.turnEndFrame = frame;
                p.turnEndState = combatants[1].actState;
            }
            if (combatants[2].joiningAttack == 1) p.allyJoined = true;
            p.length = frame + 1;
        }
        return p;
    }
};

// Every tactic timeline, the plain attack and the two short tactics: the
// rule strikes once at its impact frame, the turn ends at its own frame, the
// officer tactics (but the cannon and the arrow rain) offer the ally his
// chance, and the record runs its length.
TEST_F(TacticTimelineTest, EveryTimelineStrikesEndsAndRunsOnTime) {
    struct Case {
        int kind;
        std::vector<int> rule;
        int turnEnd;
        bool ally;
        int length;
    };
    const Case cases[] = {
        {2, {15}, 30, true, 35},     {11, {}, 59, false, 60},     {14, {}, 44, false, 45},
        {15, {35}, 55, true, 60},    {23, {60}, 100, false, 105}, {25, {26}, 55, false, 60},
        {32, {35}, 65, true, 70},    {33, {35}, 65, true, 70},    {34, {20}, 35, true, 40},
        {36, {50}, 80, false, 85},   {38, {50}, 80, false, 85},   {39, {50}, 80, false, 85},
        {40, {50}, 60, true, 65},    {41, {43}, 75, true, 85},    {42, {113}, 170, false, 175},
        {44, {32}, 85, true, 95},    {45, {50}, 80, false, 90},   {46, {110}, 130, false, 135},
        {47, {62}, 110, false, 115}, {48, {45}, 75, false, 85},   {49, {75}, 100, true, 110},
        {50, {32}, 50, true, 60},    {52, {}, 34, false, 35},     {53, {75}, 110, false, 115},
        {54, {25}, 55, true, 65},    {60, {40}, 70, false, 75},   {61, {40}, 70, false, 75},
        {62, {40}, 70, false, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Reset();
        SeatDuel(c.kind);
        const Played p = Play(c.kind == 2 ? 0 : kTactic, c.kind);
        EXPECT_EQ(p.ruleFrames, c.rule);
        EXPECT_EQ(p.turnEndFrame, c.turnEnd);
        EXPECT_EQ(p.turnEndState, 2);
        EXPECT_EQ(p.allyJoined, c.ally);
        EXPECT_EQ(p.length, c.length);
    }
}

// The rally prelude as the side's special tactic gives its officer his turn
// back and spends the side's tactic: his own rally prelude afterwards ends
// his turn, so the round cannot replay it for ever.
TEST_F(TacticTimelineTest, TheRallyPreludeGivesTheTurnBackOnlyAsTheSidesTactic) {
    SeatDuel(52);
    skillDefs[kTactic].category = categorySecondTactic;
    effectDefs[kTactic].category = categorySecondTactic;
    effectDefs[kTactic].power = 0;
    engagementContext.sideTacticA = kTactic;
    combatants[1].order = orderTactic;
    combatants[1].tactic = kTactic;
    RunEngagementRound();
    const int record = FindKind(52, 1);
    ASSERT_NE(record, kNoSceneObject);
    EXPECT_EQ(engagementContext.sideTacticStateA, 1);
    for (int pass = 0; pass < 35; ++pass) RunScenePasses();
    EXPECT_EQ(sceneObjects[record].kind, 0);
    EXPECT_EQ(combatants[1].actState, 0) << "his own turn is still his";
    EXPECT_EQ(engagementContext.sideTacticStateA, 2);

    for (int step = 0; step < 3000 && !AreEngagementEffectsDone(); ++step) {
        RunEngagementRound();
        RunScenePasses();
    }
    EXPECT_EQ(AreEngagementEffectsDone(), 1) << "the round ends";
    EXPECT_EQ(combatants[1].actState, 2);
}

// Every timeline's battle cries: at which frame, who calls out (the officer,
// or the target answering him), the speech situation, window style and
// duration of the bubble.
TEST_F(TacticTimelineTest, EveryTimelineCallsOutItsLines) {
    const int a = 1, t = kFirstCombatantB;
    struct Cry {
        int frame, speaker, situation, style, duration;
        bool operator==(const Cry&) const = default;
    };
    struct Case {
        int kind;
        std::vector<Cry> cries;
    };
    const Case cases[] = {
        {15, {{3, a, 4, 1, 25}}},
        {23, {{1, a, 5, 0, 23}, {25, a, 6, 1, 35}}},
        {25, {}},
        {32, {{1, a, 141, 1, 35}}},
        {33, {{1, a, 142, 1, 35}}},
        {34, {{1, a, 143, 1, 35}}},
        {36, {{1, a, 144, 1, 35}}},
        {38, {{1, a, 145, 1, 35}}},
        {39, {{1, a, 146, 1, 35}}},
        {40, {{33, a, 147, 1, 30}}},
        {41, {{16, a, 148, 1, 35}}},
        {42, {{1, a, 149, 1, 35}}},
        {44, {{3, a, 150, 1, 35}}},
        {45, {{1, a, 151, 0, 23}}},
        {46, {{1, a, 152, 1, 25}, {26, t, 153, 1, 20}, {46, a, 154, 1, 20}, {66, t, 155, 1, 20}, {86, t, 156, 1, 25}}},
        {47, {{1, a, 158, 1, 35}}},
        {48, {{1, a, 159, 1, 35}}},
        {49, {{1, a, 160, 0, 25}, {46, a, 4, 1, 25}}},
        {50, {{1, a, 161, 0, 35}}},
        {52, {{10, a, 162, 1, 35}}},
        {53, {{1, a, 146, 1, 35}, {50, a, 147, 1, 35}}},
        {54, {{1, a, 163, 0, 35}}},
        {60, {{1, a, 144, 1, 35}}},
        {61, {{1, a, 145, 1, 35}}},
        {62, {{1, a, 146, 1, 35}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Reset();
        SeatDuel(c.kind);
        uiState.actingCombatant = 1;
        uiState.currentSkill = kTactic;
        QueueCombatantAction();
        const int record = FindKind(c.kind, 1);
        ASSERT_NE(record, kNoSceneObject);
        std::vector<Cry> cries;
        for (int pass = 0; pass < 2000 && sceneObjects[record].kind == c.kind; ++pass) {
            const int frame = sceneObjects[record].frame;
            std::vector<bool> before(kSceneObjectSlots);
            for (int i = 0; i < kSceneObjectSlots; ++i) before[i] = sceneObjects[i].kind != 0;
            RunEffectLayer(layerControl);
            for (int i = 0; i < kSceneObjectSlots; ++i) {
                const SceneObject& o = sceneObjects[i];
                if (before[i] || o.kind != effectBattleCryBubble || o.frozen != record) continue;
                cries.push_back({frame, o.owner, o.param, o.param2, o.duration});
            }
            RunEffectLayer(layerBack);
            RunOrderedEffectLayer(layerGround);
            RunEffectLayer(layerFront);
        }
        EXPECT_EQ(cries.size(), c.cries.size());
        for (size_t i = 0; i < cries.size() && i < c.cries.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cries[i].frame, c.cries[i].frame);
            EXPECT_EQ(cries[i].speaker, c.cries[i].speaker);
            EXPECT_EQ(cries[i].situation, c.cries[i].situation);
            EXPECT_EQ(cries[i].style, c.cries[i].style);
            EXPECT_EQ(cries[i].duration, c.cries[i].duration);
        }
    }
}

// The mirage throws every struck officer into visible confusion at 86: a
// confusion mark over each, spawned among the figures like the marks the
// combat rules leave.
TEST_F(TacticTimelineTest, TheMirageMarksTheStruckConfused) {
    SeatDuel(46);
    uiState.actingCombatant = 1;
    uiState.currentSkill = kTactic;
    QueueCombatantAction();
    const int record = FindKind(46, 1);
    ASSERT_NE(record, kNoSceneObject);
    while (sceneObjects[record].frame < 86) RunScenePasses();
    ASSERT_EQ(CountKind(effectConfusionMark), 0);
    RunEffectLayer(layerControl);
    ASSERT_EQ(CountKind(effectConfusionMark), 1);
    const SceneObject& mark = sceneObjects[FindKind(effectConfusionMark, 1)];
    EXPECT_EQ(mark.target, kFirstCombatantB);
    EXPECT_EQ(mark.layer, layerGround);
}

// The flank attack's clock stays on frame 13 while the mover of the
// officer's own figure walks the first leg, and goes on in the pass after it
// arrives; so does the stealth flank's at 45. An officer whose own figure no
// longer stands has no mover (-1) and the clock goes straight on.
TEST_F(TacticTimelineTest, FlankTimelinesWaitForTheirMover) {
    struct Case {
        int kind, moveFrame, waitFrame, targetX;  // the target far off makes a long walk
    };
    for (const Case c : {Case{41, 12, 13, 380}, Case{49, 15, 45, 100}}) {
        for (bool standing : {true, false}) {
            SCOPED_TRACE(c.kind * 10 + standing);
            Reset();
            SeatDuel(c.kind);
            uiState.actingCombatant = 1;
            uiState.currentSkill = kTactic;
            QueueCombatantAction();
            const int record = FindKind(c.kind, 1);
            ASSERT_NE(record, kNoSceneObject);
            SceneObject& timeline = sceneObjects[record];
            combatants[kFirstCombatantB].x = c.targetX;
            if (!standing) LeadFigureOf(1)->removed = 2;
            while (timeline.frame <= c.moveFrame) RunScenePasses();
            const int mover = timeline.param;
            if (!standing) {
                EXPECT_EQ(mover, kNoSceneObject);
            } else {
                ASSERT_TRUE(IsValidSceneObjectId(mover));
                EXPECT_EQ(sceneObjects[mover].kind, effectFigureMover);
            }
            while (timeline.frame < c.waitFrame) RunScenePasses();
            int held = 0;
            while (timeline.frame == c.waitFrame && held < 500) {
                const bool walking = standing && sceneObjects[mover].kind == effectFigureMover;
                RunScenePasses();
                if (timeline.frame == c.waitFrame) {
                    EXPECT_TRUE(walking) << "held only while it walks";
                    ++held;
                }
            }
            if (standing) {
                EXPECT_GT(held, 0);
                EXPECT_NE(sceneObjects[mover].kind, effectFigureMover);
            } else {
                EXPECT_EQ(held, 0);
            }
            EXPECT_EQ(timeline.frame, c.waitFrame + 1);
            EXPECT_EQ(timeline.param, 0);
        }
    }
}

// A walk starts in the frame the timeline orders it, wherever the mover's
// record lies in the pool: the mover is one of the figures' ground records,
// run before them in that frame's ground pass. Here the flank attack's record
// sits high in the pool, so its movers take the free places below it.
TEST_F(TacticTimelineTest, AWalkStartsInTheFrameItIsOrdered) {
    SeatDuel(41);
    uiState.actingCombatant = 1;
    uiState.currentSkill = kTactic;
    QueueCombatantAction();
    const int record = FindKind(41, 1);
    ASSERT_NE(record, kNoSceneObject);
    const int high = 900;
    sceneObjects[high] = sceneObjects[record];
    sceneObjects[record].kind = effectNone;
    SceneObject& timeline = sceneObjects[high];
    combatants[kFirstCombatantB].x = 380;  // a long walk to the flank
    while (timeline.frame < 12) RunScenePasses();
    const SceneObject& own = *LeadFigureOf(1);
    const int x = own.x, y = own.y;
    RunScenePasses();
    const int mover = timeline.param;
    ASSERT_TRUE(IsValidSceneObjectId(mover));
    EXPECT_LT(mover, high);
    EXPECT_EQ(sceneObjects[mover].kind, effectFigureMover);
    EXPECT_EQ(sceneObjects[mover].layer, layerGround);
    EXPECT_TRUE(own.x != x || own.y != y) << "the officer's figure took its first step in frame 12";
}

// The ranged volley's ten waves of shot bursts land every fourth frame from
// 47 to 83 on the struck troops, while the losses are counted once, at 60.
TEST_F(TacticTimelineTest, TheRangedVolleyLandsAroundItsRule) {
    SeatDuel(23);
    effectDefs[kTactic].category = categorySecondTactic;
    effectDefs[kTactic].ranged = 1;
    uiState.actingCombatant = 1;
    uiState.currentSkill = kTactic;
    QueueCombatantAction();
    const int record = FindKind(23, 1);
    ASSERT_NE(record, kNoSceneObject);
    std::vector<int> waves, rule;
    while (sceneObjects[record].kind == 23) {
        const int frame = sceneObjects[record].frame;
        const int bursts = CountKind(effectShotBurst);
        const int soldiers = battleUnits[2].slot[0].soldiers;
        RunEffectLayer(layerControl);
        if (CountKind(effectShotBurst) > bursts) waves.push_back(frame);
        if (battleUnits[2].slot[0].soldiers != soldiers) rule.push_back(frame);
        RunEffectLayer(layerBack);
        RunOrderedEffectLayer(layerGround);
        RunEffectLayer(layerFront);
    }
    EXPECT_EQ(waves, (std::vector<int>{47, 51, 55, 59, 63, 67, 71, 75, 79, 83}));
    EXPECT_EQ(rule, std::vector<int>{60});
}

// The shoot-and-charge volley lands at 15 without the rule; the arrow attack
// shows no reeling on a strike the target's skill cut off, the gun attack
// shows it regardless.
TEST_F(TacticTimelineTest, VolleysWithoutTheRuleAndCutStrikes) {
    SeatDuel(40);
    const Played p = Play(kTactic, 40);
    EXPECT_EQ(p.ruleFrames, std::vector<int>{50});

    for (int kind : {32, 33}) {
        SCOPED_TRACE(kind);
        Reset();
        SeatDuel(kind);
        uiState.actingCombatant = 1;
        uiState.currentSkill = kTactic;
        QueueCombatantAction();
        SceneObject& timeline = sceneObjects[FindKind(kind, 1)];
        while (timeline.frame < 35) RunEffectLayer(layerControl);
        timeline.strikeBlocked = 1;  // as the rules mark a strike the target cut off
        const int before = CountKind(effectFigureJolt);
        RunEffectLayer(layerControl);
        const int jolts = CountKind(effectFigureJolt) - before;
        if (kind == 32) {
            EXPECT_EQ(jolts, 0);
        } else {
            EXPECT_EQ(jolts, combatants[kFirstCombatantB].figureCount + 1);
        }
    }
}

// In the mirage and the volley-and-charge the falls are taken just before
// the rule, so the troops the rule itself cost keep their figures until a
// later removal; the great tactic takes them five frames after its rule.
TEST_F(TacticTimelineTest, FallsBeforeTheRuleKeepTheRulesLosses) {
    struct Case {
        int kind, ruleFrame;
        bool fallsAfterward;
    };
    for (const Case c : {Case{46, 110, false}, Case{53, 75, false}, Case{42, 113, true}}) {
        SCOPED_TRACE(c.kind);
        Reset();
        SeatDuel(c.kind);
        uiState.actingCombatant = 1;
        uiState.currentSkill = kTactic;
        QueueCombatantAction();
        SceneObject& timeline = sceneObjects[FindKind(c.kind, 1)];
        while (timeline.frame < c.ruleFrame) RunEffectLayer(layerControl);
        const int figures = combatants[kFirstCombatantB].figureCount;
        RunEffectLayer(layerControl);
        EXPECT_LT(battleUnits[2].slot[0].soldiers, figures * 100) << "the rule cost figures";
        EXPECT_EQ(combatants[kFirstCombatantB].figureCount, figures) << "none taken in the rule's pass";
        while (timeline.kind == c.kind && timeline.frame < c.ruleFrame + 10) RunEffectLayer(layerControl);
        EXPECT_EQ(combatants[kFirstCombatantB].figureCount < figures, c.fallsAfterward);
    }
}

// A full pool: the great tactic still plays to its end. Every piece it would
// spawn finds no room and is left out, never written over a record that
// holds a place; the rule strikes at 113, the turn ends at 170, the round
// ends, and the window title tells of the full pool.
TEST_F(TacticTimelineTest, AFullPoolLeavesThePiecesOutButNotTheRule) {
    SeatDuel(42);
    SetMainWindowTitle("");
    uiState.actingCombatant = 1;
    uiState.currentSkill = kTactic;
    QueueCombatantAction();
    const int record = FindKind(42, 1);
    ASSERT_NE(record, kNoSceneObject);
    // Every free entry, and every one freed on the way, holds a lasting
    // marker that draws nothing.
    std::vector<int> markers;
    auto fill = [&] {
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            if (sceneObjects[i].kind != 0) continue;
            SceneObject& m = sceneObjects[i];
            m.kind = effectSoldierFigure;
            m.layer = layerGround;
            m.removed = 2;
            m.persistent = 1;
            m.x = 7000 + i;
            markers.push_back(i);
        }
    };
    fill();
    ASSERT_FALSE(markers.empty());
    std::vector<int> ruleFrames;
    int turnEnd = -1, passes = 0;
    while (sceneObjects[record].kind == 42 && passes < 400) {
        BattleUnit before[3];
        std::memcpy(before, battleUnits, sizeof before);
        const int frame = sceneObjects[record].frame;
        const int state = combatants[1].actState;
        RunScenePasses();
        ++passes;
        if (std::memcmp(before, battleUnits, sizeof before) != 0) ruleFrames.push_back(frame);
        if (state == 1 && combatants[1].actState == 2) turnEnd = frame;
        if (sceneObjects[record].kind == 42) fill();
    }
    EXPECT_EQ(passes, 175);
    EXPECT_EQ(ruleFrames, std::vector<int>{113});
    EXPECT_EQ(turnEnd, 170);
    for (int i : markers) {
        ASSERT_EQ(sceneObjects[i].kind, effectSoldierFigure) << i;
        ASSERT_EQ(sceneObjects[i].x, 7000 + i) << i;
    }
    EXPECT_STREQ(MainWindowTitle(), "efeover");
    for (int step = 0; step < 3000 && !AreEngagementEffectsDone(); ++step) {
        RunEngagementRound();
        RunScenePasses();
    }
    EXPECT_EQ(AreEngagementEffectsDone(), 1) << "the round ends";
}

}  // namespace tactic_timeline_test
