// Covert operations: the agent's score and a lord's man's loyalty by each of
// their terms, and what each operation does to the castle, the persons and
// the houses at a fixed seed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "diplomacy/covert.h"
#include "kit/kit.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "shell/draw.h"
#include "talk/speech_line.h"
#include "tests/driver/driver.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/scene_beats.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::RunUnderScript;
using testing_support::ScreenScript;
using testing_support::TestWorld;

// The master skill table as it was, whatever a test granted through it.
class SkillTableGuard {
public:
    // Snapshots the whole master skill table on construction and copies it back on destruction, so
    // the entries that Grant overwrites are restored when the guarding object leaves scope.
    // Copying is deleted so that only one object ever restores a given snapshot.
    SkillTableGuard() { std::memcpy(saved_, skillDefs, sizeof skillDefs); }
    ~SkillTableGuard() { std::memcpy(skillDefs, saved_, sizeof skillDefs); }
    SkillTableGuard(const SkillTableGuard&) = delete;
    SkillTableGuard& operator=(const SkillTableGuard&) = delete;

private:
    // Holds kSkillSlots entries and is filled with sizeof skillDefs bytes, so the two sizes must
    // match for the copy to stay inside this buffer.
    SkillDef saved_[kSkillSlots];
};

// Gives the person a learned skill whose only effect is the one named.
void Grant(int person, int effect) {
    // The skill slot is the effect number plus 150, so effect 25 lands in slot 175. Two grants of
    // the same effect share one slot, and that master entry stays changed until a SkillTableGuard
    // restores it.
    const int skill = effect + 150;
    // Resets the entry to a default SkillDef first, so effect1 is the only effect that entry
    // carries, whatever it held before.
    skillDefs[skill] = SkillDef{};
    skillDefs[skill].effect1 = effect;
    skillDefs[skill].category = categorySpecialSkill;
    // A slot value of 0 counts as empty. The skill goes into the first empty slot only; if every
    // slot is taken, the loop ends and nothing is granted.
    for (int32_t& slot : personSkills[person].skill) {
        if (slot == 0) {
            slot = skill;
            return;
        }
    }
}

// Two houses: the sender's, the daimyo 朝霧義康 at 朝霧城 with his agent (謀才
// 100, 武勇 and 武芸 50), and the target's: 夕凪城 held for its daimyo by
// the castle lord 潮見 (軍采 and 謀才 50) with his man 波多 (軍采 60, 謀才 50,
// wishing for a lord of better leadership, affinity 60 towards him,
// fidelity 2, ambition 1). The castle: 警備 30, 諜報 20, 治安 100, 民衆 50,
// known to the sender's house. Its defence comes to 10 + 20 - 100 + 80 = 10.
struct CovertWorld {
    // Builds the houses, castles and persons below. The indices that follow are whatever its Add
    // calls return, and every test reads them from here rather than assuming fixed numbers.
    TestWorld world;
    // Houses and castles: own and enemy houses, the sender's home castle, the target castle, and
    // the enemy daimyo's seat far off at x 400.
    int own = 0, enemy = 0, home = 0, target = 0, seat = 0;
    // Persons: the sender and his agent, the enemy daimyo, the castle lord of the target castle,
    // and his man, the retainer that person-aimed operations strike.
    int sender = 0, agent = 0, enemyHead = 0, lord = 0, man = 0;

    CovertWorld() {
        // The effects Grant gives are looked for among the special skills:
        // this world gives no effect a category of its own, whatever an
        // earlier test loaded.
        std::memset(effectDefs, 0, sizeof effectDefs);
        own = world.AddHouse("朝霧");
        enemy = world.AddHouse("夕凪");
        home = world.AddCastle(own, scaleMedium, 100, 100, "朝霧城");
        target = world.AddCastle(enemy, scaleMedium, 150, 100, "夕凪城");
        seat = world.AddCastle(enemy, scaleMedium, 400, 100, "白波城");
        sender = world.AddPerson(own, home, statusDaimyo, {.familyName = "朝霧", .givenName = "義康"});
        agent = world.AddPerson(own, home, statusRetainer,
                                {.superior = sender, .intellect = 100, .familyName = "影山", .givenName = "小六"});
        enemyHead = world.AddPerson(enemy, seat, statusDaimyo, {.familyName = "夕凪", .givenName = "元綱"});
        lord = world.AddPerson(enemy, target, statusCastleLord,
                               {.superior = enemyHead, .familyName = "潮見", .givenName = "長門"});
        man = world.AddPerson(enemy, target, statusRetainer,
                              {.superior = lord, .leadership = 60, .familyName = "波多", .givenName = "弥平"});
        // Fixes the target castle's guard, intelligence, order and support, which are the inputs
        // to the defence terms that the score cases below work out by hand.
        Castle& c = castles[target];
        c.guard = 30;
        c.intelligence = 20;
        c.publicOrder = 100;
        c.popularSupport = 50;
        // High knowledge of the target castle. Several cases set it to 0, and the score then drops
        // by 200 (arson 125 to -75, assassination -25 to -225).
        castleKnowledge[own][target] = 99;
        Person& m = persons[man];
        m.wish = wishLeadership;
        m.fidelity = 2;
        m.ambition = 1;
        // Sets the man's and the lord's affinity in both directions, because the rumour outcome
        // test expects both to fall together.
        affinity[man][lord] = affinity[lord][man] = 60;
        // Gives both the sender and the agent 200 action points, enough for several orders. Later
        // tests count what they spend from this starting point (200 - 20 - 20, 150, 190).
        for (int p : {sender, agent}) persons[p].actionPoints = 200;
        // The acting person is the one who pays. Tests that switch it to a retainer see the cost
        // leave his purse instead of the castle.
        uiState.actingPerson = sender;
        uiState.selectedCastle = home;
    }

    // The order as the screen fills it: the agent, the target castle, and the
    // man for the kinds that aim at a person, his lord for a defection.
    CovertOrder Order(int kind) const {
        // Value-initialised, so any field not set below stays zero. A zero target person is the
        // "no target" case that a later test checks.
        CovertOrder o{};
        o.agent = agent;
        o.targetCastle = target;
        o.ownHouse = own;
        // Kinds numbered at or below covertRobbery pay the strike cost; every other kind pays the
        // plot cost.
        o.cost = kind <= covertRobbery ? kCovertCostStrike : kCovertCostPlot;
        // Only rumour, assassination and infiltration aim at the man. Defection aims at the lord,
        // and every other kind leaves the target person at 0.
        if (kind == covertRumour || kind == covertAssassination || kind == covertInfiltration) o.targetPerson = man;
        if (kind == covertDefection) o.targetPerson = lord;
        return o;
    }
};

// One row of the score table: a label for the failure message, the kind of operation, a change to
// the world or order made after Order(), and the exact score expected.
struct ScoreCase {
    const char* what;
    int kind;
    std::function<void(CovertWorld&, CovertOrder&)> setUp;
    int expected;
};

// Leaves the freshly built world as it is, so its row checks the base score of that kind.
void NoChange(CovertWorld&, CovertOrder&) {}

// Each case builds a fresh CovertWorld and order, applies its change, and compares the score. The
// base figures come from the worked sums in the comments: arson 150 - (10 + 15 + 0) = 125, rumour
// 150 - (10 - 40 + 50) = 130, infiltration 150 - 40 = 110.
TEST(CovertScore, EachTermOfTheAgentAndTheDefence) {
    // Grant rewrites master skill entries, so the guard puts the table back when the test ends.
    SkillTableGuard skills;
    // Rows written as 150 - impossible expect the defence term itself to equal kCovertImpossible,
    // which shows the attempt cannot succeed however able the agent is.
    const int impossible = kCovertImpossible;
    const std::vector<ScoreCase> cases = {
        // Arson, wall sabotage, robbery: 150 - (10 + 30 / 2 + 100 - 100).
        {"arson", covertArson, NoChange, 125},
        {"arson, agent with the arson effect", covertArson, [](CovertWorld& w, CovertOrder&) { Grant(w.agent, 25); }, 185},
        {"arson, agent with the plotter's knack", covertArson, [](CovertWorld& w, CovertOrder&) { Grant(w.agent, 17); }, 165},
        {"arson, castle unknown to the sender", covertArson,
         [](CovertWorld& w, CovertOrder&) { castleKnowledge[w.own][w.target] = 0; }, -75},
        {"arson, a watchful castle lord", covertArson, [](CovertWorld& w, CovertOrder&) { Grant(w.lord, 22); }, 85},
        {"arson, guard 60", covertArson, [](CovertWorld& w, CovertOrder&) { castles[w.target].guard = 60; }, 100},
        {"arson, public order 150", covertArson,
         [](CovertWorld& w, CovertOrder&) { castles[w.target].publicOrder = 150; }, 25},
        {"arson, lord of leadership and intellect 100", covertArson,
         [](CovertWorld& w, CovertOrder&) { persons[w.lord].leadership = persons[w.lord].intellect = 100; }, 45},
        {"wall sabotage", covertWallSabotage, NoChange, 125},
        {"wall sabotage, agent with its effect", covertWallSabotage,
         [](CovertWorld& w, CovertOrder&) { Grant(w.agent, 24); }, 185},
        {"robbery", covertRobbery, NoChange, 125},
        {"robbery, agent with its effect", covertRobbery, [](CovertWorld& w, CovertOrder&) { Grant(w.agent, 45); }, 185},
        // Rumour: 150 - (10 + (60 - 100) + 50).
        {"rumour", covertRumour, NoChange, 130},
        {"rumour, agent with its effect", covertRumour, [](CovertWorld& w, CovertOrder&) { Grant(w.agent, 23); }, 190},
        {"rumour, a watchful target", covertRumour, [](CovertWorld& w, CovertOrder&) { Grant(w.man, 22); }, 70},
        {"rumour, the lord meets the man's wish", covertRumour,
         [](CovertWorld& w, CovertOrder&) { persons[w.man].leadership = 40; }, 50},
        {"rumour, the lord is the man's father", covertRumour,
         [](CovertWorld& w, CovertOrder&) {
             // Making the lord the man's father lifts the rumour score from 130 to 90 rather than
             // blocking it. Kinship is rebuilt so the father link is seen.
             persons[w.man].father = w.lord;
             RebuildKinship();
         },
         90},
        {"rumour, the lord is the man's wife", covertRumour,
         [](CovertWorld& w, CovertOrder&) { persons[w.man].spouse = w.lord; }, 150 - impossible},
        // Incitement: 150 - (10 + (50 - 50) + fame / 100 - notoriety / 100).
        {"incitement", covertIncitement, NoChange, 140},
        {"incitement, agent with its effect", covertIncitement,
         [](CovertWorld& w, CovertOrder&) { Grant(w.agent, 28); }, 200},
        {"incitement, a famous and notorious lord", covertIncitement,
         [](CovertWorld& w, CovertOrder&) {
             // Fame and notoriety enter by hundredths: 150 - (10 + 0 + 1000 / 100 - 300 / 100) =
             // 150 - 17 = 133.
             persons[w.lord].fame = 1000;
             persons[w.lord].notoriety = 300;
         },
         133},
        {"incitement, support 100", covertIncitement,
         [](CovertWorld& w, CovertOrder&) { castles[w.target].popularSupport = 100; }, 40},
        {"incitement, support 150", covertIncitement,
         [](CovertWorld& w, CovertOrder&) { castles[w.target].popularSupport = 150; }, 150 - impossible},
        // Assassination: 50 / 2 + 50 x 1.5 against 50 / 2 + 50 x 2; no castle defence.
        {"assassination", covertAssassination, NoChange, -25},
        {"assassination, agent with its effect", covertAssassination,
         [](CovertWorld& w, CovertOrder&) { Grant(w.agent, 26); }, 35},
        {"assassination, target with the same art", covertAssassination,
         [](CovertWorld& w, CovertOrder&) { Grant(w.man, 26); }, -65},
        {"assassination, agent of valour and martial arts 100", covertAssassination,
         [](CovertWorld& w, CovertOrder&) { persons[w.agent].valor = persons[w.agent].martialArts = 100; }, 75},
        {"assassination, unknown castle", covertAssassination,
         [](CovertWorld& w, CovertOrder&) { castleKnowledge[w.own][w.target] = 0; }, -225},
        // Infiltration: 150 - (10 + 30 + 100 - 100), more by the target's rank.
        {"infiltration of a retainer", covertInfiltration, NoChange, 110},
        {"infiltration, agent with the assassin's art", covertInfiltration,
         [](CovertWorld& w, CovertOrder&) { Grant(w.agent, 26); }, 160},
        {"infiltration of a castle lord", covertInfiltration,
         [](CovertWorld& w, CovertOrder&) { persons[w.man].status = statusCastleLord; }, 90},
        {"infiltration of a corps commander", covertInfiltration,
         [](CovertWorld& w, CovertOrder&) { persons[w.man].status = statusCorpsCommander; }, 70},
        {"infiltration of a daimyo", covertInfiltration,
         [](CovertWorld& w, CovertOrder&) { persons[w.man].status = statusDaimyo; }, 60},
        // Defection: 150 against the lord's loyalty, 5 x 5 + 50 short of the
        // steadfast 100: 250 - 50 + 100 - 50 + 50 (no wish) = 300.
        {"defection", covertDefection, NoChange, -150},
        {"defection, agent with the rumour effect", covertDefection,
         [](CovertWorld& w, CovertOrder&) { Grant(w.agent, 23); }, -110},
        {"defection, a lord of fidelity 10", covertDefection,
         [](CovertWorld& w, CovertOrder&) { persons[w.lord].fidelity = 10; }, 150 - impossible},
        // Scouting: a tenth of the intellect, whatever the house knows.
        {"scouting", covertScouting, NoChange, 10},
        {"scouting an unknown castle", covertScouting,
         [](CovertWorld& w, CovertOrder&) { castleKnowledge[w.own][w.target] = 0; }, 10},
        {"scouting, intellect 85 with the scout's effect", covertScouting,
         [](CovertWorld& w, CovertOrder&) {
             // Scouting scores a tenth of the intellect; this row checks how the scout's effect
             // changes that figure for an intellect that does not divide evenly.
             persons[w.agent].intellect = 85;
             Grant(w.agent, 56);
         },
         11},
        {"scouting, nameless agent", covertScouting, [](CovertWorld&, CovertOrder& o) { o.agent = 0; },
         0},
    };
    // The agent's effect shows as a fixed step in these rows: +60 for arson, wall sabotage,
    // robbery, rumour, incitement and assassination, +50 for infiltration, and +40 for the
    // plotter's knack and for the rumour effect on a defection.
    for (const ScoreCase& c : cases) {
        CovertWorld w;
        CovertOrder order = w.Order(c.kind);
        c.setUp(w, order);
        // The row label is streamed into the failure message, so a failing row names itself.
        EXPECT_EQ(ComputeCovertOperationScore(order, c.kind), c.expected) << c.what;
    }
}

// One loyalty row: its change is applied to the man, whose index is passed in, and it carries the
// exact loyalty expected, or kCovertImpossible for a man who cannot be turned.
struct LoyaltyCase {
    const char* what;
    std::function<void(CovertWorld&, int person)> setUp;
    int expected;
};

// Sets the person's affinity towards his current superior, together with his fidelity and
// ambition. Only that one direction of affinity changes.
void SetMind(int person, int affinityTowardsLord, int fidelity, int ambition) {
    Person& p = persons[person];
    affinity[person][p.superior] = affinityTowardsLord;
    p.fidelity = fidelity;
    p.ambition = ambition;
}

// Each row starts from the man's base of 300. Neighbouring values mark the thresholds: affinity 50
// gives 270 but 49 gives 216; fidelity 8 gives 205 and 9 gives 240 at affinity 10; ambition 8
// gives 135 and 9 gives 100.
TEST(LoyaltyScore, EachStepAndEveryRuleThatMakesAManSteadfast) {
    SkillTableGuard skills;
    const int impossible = kCovertImpossible;
    // The man: affinity 60, fidelity 2, ambition 1, his wish unmet, a house
    // without castles: 280 - 10 + 40 - 10 = 300.
    const std::vector<LoyaltyCase> cases = {
        {"as he is", [](CovertWorld&, int) {}, 300},
        {"the lord meets his wish", [](CovertWorld&, int p) { persons[p].leadership = 40; }, 360},
        {"affinity 100", [](CovertWorld&, int p) { SetMind(p, 100, 2, 1); }, 470},
        {"affinity 49", [](CovertWorld&, int p) { SetMind(p, 49, 2, 1); }, 216},
        {"affinity 0, ambition 10, fidelity 1", [](CovertWorld&, int p) { SetMind(p, 0, 1, 10); }, -240},
        {"the same, wishing for nothing",
         [](CovertWorld&, int p) {
             // Dropping his unmet wish raises -240 to -190, so an unmet wish costs 50 here.
             SetMind(p, 0, 1, 10);
             persons[p].wish = wishNone;
         },
         -190},
        {"fidelity 8, affinity 10", [](CovertWorld&, int p) { SetMind(p, 10, 8, 1); }, 205},
        {"fidelity 9, affinity 10", [](CovertWorld&, int p) { SetMind(p, 10, 9, 1); }, 240},
        {"fidelity 10, affinity 0", [](CovertWorld&, int p) { SetMind(p, 0, 10, 1); }, 240},
        {"ambition 8", [](CovertWorld&, int p) { SetMind(p, 60, 2, 8); }, 135},
        {"ambition 9", [](CovertWorld&, int p) { SetMind(p, 60, 2, 9); }, 100},
        {"the ambitious effect", [](CovertWorld&, int p) { Grant(p, 126); }, 250},
        {"the loyal effect", [](CovertWorld&, int p) { Grant(p, 127); }, 350},
        {"a house of five castles", [](CovertWorld& w, int) { houses[w.enemy].castleCount = 5; }, 310},
        {"fidelity 2, affinity 50", [](CovertWorld&, int p) { SetMind(p, 50, 2, 1); }, 270},
        {"the lord is his father, an elder brother the heir",
         [](CovertWorld& w, int p) {
             // An elder brother (born 1520) is also the lord's son, so the man is not the heir:
             // his score is a high 500 rather than steadfast. The row below, without the brother,
             // is steadfast.
             int brother = w.world.AddPerson(w.enemy, w.target, statusRetainer, {.superior = w.lord, .birthYear = 1520});
             persons[brother].father = w.lord;
             persons[p].father = w.lord;
             RebuildKinship();
         },
         500},
        // Steadfast whatever the numbers.
        {"fidelity 3, affinity 85", [](CovertWorld&, int p) { SetMind(p, 85, 3, 1); }, impossible},
        {"fidelity 10, affinity 50", [](CovertWorld&, int p) { SetMind(p, 50, 10, 1); }, impossible},
        {"his lord's rightful heir",
         [](CovertWorld& w, int p) {
             persons[p].father = w.lord;
             RebuildKinship();
         },
         impossible},
        {"the heir of his lord's dead heir",
         [](CovertWorld& w, int p) {
             // A dead son born 1510 stands between the lord and the man, his grandson. That is
             // enough to make the man steadfast.
             int son = w.world.AddPerson(w.enemy, w.target, statusRetainer, {.superior = w.lord, .birthYear = 1510});
             persons[son].father = w.lord;
             persons[son].state = personDead;
             persons[p].father = son;
             RebuildKinship();
         },
         impossible},
        {"no house slot left to found a house",
         [](CovertWorld&, int) {
             // A house slot with head 0 counts as free. Filling every slot from 1 to kLastHouse
             // leaves nowhere for a new house, and that alone makes the man steadfast.
             for (int h = 1; h <= kLastHouse; ++h)
                 if (houses[h].head == 0) houses[h].head = 1;
         },
         impossible},
    };
    // The world is rebuilt for every row, so no row's change carries into the next.
    for (const LoyaltyCase& c : cases) {
        CovertWorld w;
        c.setUp(w, w.man);
        EXPECT_EQ(ComputeLoyaltyScore(w.man), c.expected) << c.what;
    }
}

// Copies the world's lord and man into persons 614 and 634 and points the copy at the copied lord.
// That pair is steadfast, while the same copied man under the world's lord scores the usual 300.
TEST(LoyaltyScore, TheFixedPairIsSteadfast) {
    CovertWorld w;
    const int retainer = 634, lord = 614;
    persons[lord] = persons[w.lord];
    persons[retainer] = persons[w.man];
    persons[retainer].superior = lord;
    // Affinity is indexed by person number and is not part of the Person record, so it has to be
    // set again for the new index.
    affinity[retainer][lord] = 60;
    EXPECT_EQ(ComputeLoyaltyScore(retainer), kCovertImpossible);
    persons[retainer].superior = w.lord;
    affinity[retainer][w.lord] = 60;
    EXPECT_EQ(ComputeLoyaltyScore(retainer), 300);
}

// Distances run along x from the home castle at x 100. A castle 180 away may be struck and one 181
// away may not, unless a road links the two or plotRange is 1. The home castle itself is never a
// target.
TEST(CovertTargets, WhichCastlesEachKindMayStrike) {
    enum Owner { ownerEnemy, ownerNone, ownerOwn };
    enum Holder { heldByLord, heldByDaimyo, heldByNobody };
    const struct {
        const char* what;
        int kind;
        int x;  // map x of the castle; 朝霧城 stands at (100, 100)
        bool road;
        int plotRange;
        int owner;   // Owner
        int holder;  // Holder
        int expected;
    } cases[] = {
        {"an enemy castle 180 away", covertArson, 280, false, 0, ownerEnemy, heldByLord, 1},
        {"181 away", covertArson, 281, false, 0, ownerEnemy, heldByLord, 0},
        {"181 away by a road", covertArson, 281, true, 0, ownerEnemy, heldByLord, 1},
        {"181 away under the all-castles rule", covertArson, 281, false, 1, ownerEnemy, heldByLord, 1},
        {"an unowned castle", covertArson, 150, false, 0, ownerNone, heldByNobody, 0},
        {"scouting an unowned castle far away", covertScouting, 900, false, 0, ownerNone, heldByNobody, 1},
        {"scouting a castle of his own house", covertScouting, 150, false, 0, ownerOwn, heldByNobody, 0},
        {"defection of a castle lord", covertDefection, 150, false, 0, ownerEnemy, heldByLord, 1},
        {"defection of a daimyo", covertDefection, 150, false, 0, ownerEnemy, heldByDaimyo, 0},
        {"defection of a castle without a lord", covertDefection, 150, false, 0, ownerEnemy, heldByNobody, 0},
    };
    for (const auto& k : cases) {
        TestWorld world;
        const int own = world.AddHouse();
        const int enemy = world.AddHouse();
        const int home = world.AddCastle(own, scaleMedium, 100, 100);
        // House 0 stands for an unowned castle.
        const int house = k.owner == ownerEnemy ? enemy : k.owner == ownerOwn ? own : 0;
        const int castle = world.AddCastle(house, scaleMedium, k.x, 100);
        // A castle with no holder gets no person at all; otherwise a daimyo or a castle lord is
        // placed in it. Defection is allowed only against a castle lord.
        if (k.holder != heldByNobody) world.AddPerson(house, castle, k.holder == heldByDaimyo ? statusDaimyo : statusCastleLord);
        if (k.road) world.Link(home, castle);
        // plotRange is a global header field, so every case sets it afresh rather than inheriting
        // the previous case's value.
        gameHeader.plotRange = k.plotRange;
        EXPECT_EQ(IsCovertTargetCastle(home, castle, k.kind), k.expected) << k.what;
        EXPECT_EQ(IsCovertTargetCastle(home, home, k.kind), 0) << k.what;
    }
}

// Moves the enemy daimyo into the target castle, so a rumour's refusal comes from his rank and not
// from where he stands.
TEST(CovertTargets, ARumourNeverAimsAtADaimyoAnAssassinationMay) {
    CovertWorld w;
    persons[w.enemyHead].location = w.target;
    // Two persons who stand in the target castle but are not valid targets: one from the sender's
    // own house and one dead.
    const int visitor = w.world.AddPerson(w.own, w.target, statusRetainer);
    const int fallen = w.world.AddPerson(w.enemy, w.target, statusRetainer);
    persons[fallen].state = personDead;
    EXPECT_EQ(IsCovertTargetPerson(w.target, w.enemyHead, covertRumour), 0);
    EXPECT_EQ(IsCovertTargetPerson(w.target, w.enemyHead, covertAssassination), 1);
    EXPECT_EQ(IsCovertTargetPerson(w.target, w.man, covertRumour), 1);
    EXPECT_EQ(IsCovertTargetPerson(w.target, visitor, covertAssassination), 0);
    EXPECT_EQ(IsCovertTargetPerson(w.target, fallen, covertAssassination), 0);
    // The man stands in the target castle, so naming the seat castle for him is refused.
    EXPECT_EQ(IsCovertTargetPerson(w.seat, w.man, covertAssassination), 0);
    // An index far past any person created here is refused with 0.
    EXPECT_EQ(IsCovertTargetPerson(w.target, 4000, covertAssassination), 0);
}

// ---------------------------------------------------------------- outcomes

class CovertOutcome : public ::testing::Test {
protected:
    // A robbery for the acting person of 夕凪城 holding 3000 gold and nothing
    // else, 朝霧城 holding 1000 gold before it; the gold taken.
    int RobGoldOnly() {
        // With provisions at 0 the loot falls to gold. Seed 11 fixes every draw, so the amount
        // taken is the same on every run.
        castles[w_.target].gold = 3000;
        castles[w_.target].provisions = 0;
        castles[w_.home].gold = 1000;
        CovertOrder order = w_.Order(covertRobbery);
        KitSrand(11);
        ExecuteCovertOperation(order, covertRobbery);
        // The amount taken is measured as what the target castle lost.
        return 3000 - castles[w_.target].gold;
    }

    // Members are built in this order: the headless game, then the world, then the skill guard,
    // whose snapshot is taken after the world exists. They are destroyed in reverse.
    HeadlessGame game_;
    CovertWorld w_;
    SkillTableGuard skills_;
};

TEST_F(CovertOutcome, ARumourCoolsTheManTowardsHisLord) {
    CovertOrder order = w_.Order(covertRumour);
    // Seeding, drawing and then seeding again lets the test predict the draw that the operation
    // will make from the same sequence.
    KitSrand(5);
    const int extra = KitRand() % 4;
    KitSrand(5);
    ExecuteCovertOperation(order, covertRumour);  // score 130: 20 and the draw
    // Both directions of affinity lose the same 20 plus the draw, so the pair stays equal.
    EXPECT_EQ(affinity[w_.man][w_.lord], 60 - 20 - extra);
    EXPECT_EQ(affinity[w_.lord][w_.man], 60 - 20 - extra);
    // The agent is paid 250 for the rumour.
    EXPECT_EQ(persons[w_.agent].gold, 250);
    EXPECT_GT(persons[w_.agent].merit, 0);
}

TEST_F(CovertOutcome, IncitementLowersSupportAndOrderAndMayStartARising) {
    // Support 50: the crowd never rises.
    CovertOrder order = w_.Order(covertIncitement);
    // The first draw after seeding is discarded here. The second part of this test shows it is the
    // draw (taken % 51) that decides whether a rising starts.
    KitSrand(3);
    KitRand();
    // The damage d is 40 to 43. Support falls by d, and public order by d * 70 / 100, which is 28
    // for d = 41.
    const int d = 40 + KitRand() % 4;  // score 140
    KitSrand(3);
    ExecuteCovertOperation(order, covertIncitement);
    EXPECT_EQ(castles[w_.target].popularSupport, 50 - d);
    EXPECT_EQ(castles[w_.target].publicOrder, 100 - d * 70 / 100);
    EXPECT_EQ(castles[w_.target].unrestPending, 0);

    // Support 0 rises unless the draw is 0.
    CovertWorld again;
    // Support starting at 0 is held at 0 rather than going negative. This is the case where a
    // rising can start.
    castles[again.target].popularSupport = 0;
    CovertOrder second = again.Order(covertIncitement);
    KitSrand(3);
    // Guards the test's premise: for seed 3 the rising draw must not be 0, otherwise no rising
    // would be expected.
    ASSERT_GT(KitRand() % 51, 0);
    const int d2 = 40 + KitRand() % 4;
    KitSrand(3);
    ExecuteCovertOperation(second, covertIncitement);
    EXPECT_EQ(castles[again.target].popularSupport, 0);
    // When the rising starts, order is cut once more to 70 percent after the incitement's own
    // loss.
    EXPECT_EQ(castles[again.target].publicOrder, (100 - d2 * 70 / 100) * 70 / 100);
    EXPECT_EQ(castles[again.target].unrestPending, 1);
}

TEST_F(CovertOutcome, ArsonBurnsTheDevelopments) {
    Castle& c = castles[w_.target];
    // All four developments start at 1000, so each one's loss equals d directly.
    c.agriculture = c.commerce = c.smithing = c.ranch = 1000;
    CovertOrder order = w_.Order(covertArson);
    KitSrand(9);
    // The damage d is 100 to 110. Support and order each fall by d / 5, which is 21 for d = 105.
    const int d = 100 + KitRand() % 11;  // score 125: 187, at most 100
    KitSrand(9);
    ExecuteCovertOperation(order, covertArson);
    for (int v : {c.agriculture, c.commerce, c.smithing, c.ranch}) EXPECT_EQ(v, 1000 - d);
    EXPECT_EQ(c.popularSupport, 50 - d / 5);
    EXPECT_EQ(c.publicOrder, 100 - d / 5);
}

TEST_F(CovertOutcome, WallSabotageStopsAtAHundredAndNeverRaisesADefence) {
    // Three starting defences cover the three outcomes: 500 is simply lowered, 150 stops at 100,
    // and 80 is left as it is.
    const struct {
        int defence;
        int expected;  // -1: lowered by the damage
    } cases[] = {{500, -1}, {150, 100}, {80, 80}};
    for (const auto& k : cases) {
        CovertWorld w;
        castles[w.target].defense = k.defence;
        CovertOrder order = w.Order(covertWallSabotage);
        KitSrand(4);
        // The damage d is 100 to 110. Public order falls by d / 6, which is 17 for d = 105.
        const int d = 100 + KitRand() % 11;
        KitSrand(4);
        ExecuteCovertOperation(order, covertWallSabotage);
        EXPECT_EQ(castles[w.target].defense, k.expected < 0 ? k.defence - d : k.expected) << k.defence;
        EXPECT_EQ(castles[w.target].publicOrder, 100 - d / 6) << k.defence;
    }
}

// The merit of a fire or a wrecked wall is for the attempt as the agent made
// it: an agent of 謀才 34 scores 26 (merit level 2), though the order the
// raid costs the castle would make the same attempt score 38 to 44 after it.
TEST_F(CovertOutcome, ARaidsMeritIsForTheScoreBeforeItsDamage) {
    // For arson and wall sabotage alike, the agent's merit and influence must match a peer who was
    // given a level-2 award directly.
    for (int kind : {covertArson, covertWallSabotage}) {
        CovertWorld w;
        persons[w.agent].intellect = 34;
        // A peer of the same house gives a reference for what a level-2 award adds to merit and
        // influence.
        const int peer = w.world.AddPerson(w.own, w.home, statusRetainer, {.superior = w.sender});
        AwardMeritAndFame(peer, 2, 1, 0);
        CovertOrder order = w.Order(kind);
        // Intellect 34 puts the attempt at 26, which is level 2 according to the comment above the
        // test. The score is checked before the raid lowers the castle's order.
        ASSERT_EQ(ComputeCovertOperationScore(order, kind), 26);
        KitSrand(4);
        ExecuteCovertOperation(order, kind);
        // Confirms that the raid really lowered the castle's order, so the merit comparison is
        // made after the damage.
        EXPECT_LT(castles[w.target].publicOrder, 100) << kind;
        EXPECT_EQ(persons[w.agent].merit, persons[peer].merit) << kind;
        EXPECT_EQ(persons[w.agent].influence, persons[peer].influence) << kind;
    }
}

// The staff officer foretells an assassination's success only when the
// assassin both gets in and wins (score 275; getting in fails when the
// castle's order is 200); told wrong, he says the other line.
TEST_F(CovertOutcome, TheStaffForecastOfAnAssassinationWeighsTheWayInToo) {
    // The staff officer's intellect of 80 sets how often his forecast is right.
    const int staff = w_.world.AddPerson(w_.own, w_.home, statusRetainer, {.superior = w_.sender, .intellect = 80});
    gameHeader.staffOfficer = staff;
    // Valour and martial arts of 200 put the assassination score well above 0. The way in then
    // depends only on the castle's order.
    persons[w_.agent].valor = persons[w_.agent].martialArts = 200;
    const CovertOrder order = w_.Order(covertAssassination);
    for (int publicOrder : {100, 200}) {
        castles[w_.target].publicOrder = publicOrder;
        const bool succeeds = publicOrder == 100;
        ASSERT_GT(ComputeCovertOperationScore(order, covertAssassination), 0);
        // With order 100 the infiltration succeeds, and with 200 it fails. This decides whether
        // the operation as a whole succeeds.
        ASSERT_EQ(ComputeCovertOperationScore(order, covertInfiltration) > 0, succeeds);
        bool toldWrong = false;
        // Forty seeds cover both right and wrong forecasts. The forecast is right when the draw %
        // 1410 falls below (80 + 40) * 10 = 1200.
        for (int seed = 1000; seed <= 40000; seed += 1000) {
            KitSrand(seed);
            const bool right = KitRand() % 1410 < (80 + 40) * 10;
            toldWrong = toldWrong || !right;
            KitSrand(seed);
            ShowStaffCovertForecast(order, covertAssassination);
            // Said to the acting person, naming the agent.
            uiState.messageContext[contextListener] = w_.sender;
            uiState.messageContext[contextOtherPerson] = w_.agent;
            char expected[kTextLineSize];
            BuildSpeechLine(expected, staff, succeeds == right ? 65 : 66);
            EXPECT_STREQ(textLine, expected) << publicOrder << " seed " << seed;
        }
        // Makes sure the wrong branch was actually exercised by at least one seed.
        EXPECT_TRUE(toldWrong) << "some seed has the forecast told wrong";
    }
    uiState.messageContext[contextListener] = w_.sender;
    char will[kTextLineSize], wont[kTextLineSize];
    BuildSpeechLine(will, staff, 65);
    BuildSpeechLine(wont, staff, 66);
    // If the two lines were the same text, the comparisons above could not tell the cases apart.
    EXPECT_STRNE(will, wont);
}

TEST_F(CovertOutcome, ADaimyosRobberyFillsHisCastle) {
    const int taken = RobGoldOnly();
    // Gold is capped at 2500, then the last draw moves it by up to 250.
    EXPECT_GE(taken, 2250);
    EXPECT_LE(taken, 2750);
    // The daimyo pays from the castle and his loot goes into it: 1000 + taken - kCovertCostStrike.
    // His own purse stays empty.
    EXPECT_EQ(castles[w_.home].gold, 1000 + taken - kCovertCostStrike);
    EXPECT_EQ(persons[w_.sender].gold, 0);
    EXPECT_EQ(persons[w_.agent].gold, 250);
}

TEST_F(CovertOutcome, ARetainersHalfOfTheLootGoesToHisPurseWhatItCannotHoldIsLost) {
    const int retainer = w_.world.AddPerson(w_.own, w_.home, statusRetainer, {.superior = w_.sender});
    persons[retainer].actionPoints = 200;
    // A purse of 49500 leaves little room, so his half of loot over 1000 overflows the cap.
    persons[retainer].gold = 49500;
    uiState.actingPerson = retainer;
    const int taken = RobGoldOnly();
    EXPECT_GT(taken, 1000);
    // His half fills his purse to the brim (then the cost left it); the
    // castle gets the other half, and the rest of his half is lost.
    EXPECT_EQ(persons[retainer].gold, kPersonPurseCap - kCovertCostStrike);
    // The castle's share is exactly taken * 50 / 100, whatever the retainer could not hold.
    EXPECT_EQ(castles[w_.home].gold, 1000 + taken * 50 / 100);
}

// Of an odd loot the castle and the acting person each get the lower half.
TEST_F(CovertOutcome, AnOddLootIsHalvedDownForBothShares) {
    const int retainer = w_.world.AddPerson(w_.own, w_.home, statusRetainer, {.superior = w_.sender});
    persons[retainer].actionPoints = 200;
    persons[retainer].gold = 1000;
    uiState.actingPerson = retainer;
    // 1001 gold is the whole target treasury; with seed 11 all of it is taken, as the check that
    // the target ends at 0 shows.
    castles[w_.target].gold = 1001;
    castles[w_.target].provisions = 0;
    castles[w_.home].gold = 1000;
    CovertOrder order = w_.Order(covertRobbery);
    KitSrand(11);
    ExecuteCovertOperation(order, covertRobbery);
    EXPECT_EQ(castles[w_.target].gold, 0);
    // Each share is 1001 / 2 = 500 rounded down: the castle goes from 1000 to 1500, the purse
    // gains 500, and the odd 1 gold goes to neither.
    EXPECT_EQ(castles[w_.home].gold, 1500);
    EXPECT_EQ(persons[retainer].gold, 1000 + 500 - kCovertCostStrike);
}

// The loot falls back to gold, of which the castle holds none: the agent
// gets in and takes nothing, and is paid and rewarded for getting in.
TEST_F(CovertOutcome, ARobberyOfACastleHoldingNothingWorthTakingTakesNothing) {
    Castle& c = castles[w_.target];
    // Gold, provisions and horses are 0 but guns are not, so this checks that guns are never taken
    // instead.
    c.gold = c.provisions = c.horses = 0;
    c.guns = 5;
    CovertOrder order = w_.Order(covertRobbery);
    KitSrand(11);
    ExecuteCovertOperation(order, covertRobbery);
    EXPECT_EQ(c.guns, 5);
    EXPECT_EQ(c.gold, 0);
    EXPECT_EQ(persons[w_.agent].gold, 250);
    EXPECT_GT(persons[w_.agent].merit, 0);
    // The cost is still taken from the home castle's 1000, although the raid gained nothing.
    EXPECT_EQ(castles[w_.home].gold, 1000 - kCovertCostStrike);
}

// The lord of 夕凪城 is the player and sees none of it: a blow that lands on
// his side reaches him as one line of news.
TEST_F(CovertOutcome, TheVictimPlayerHearsOfABlowOnHisSide) {
    // One expected news line for each kind that can land on the player's side. The rows need only
    // be contained in the shown text.
    const struct {
        int kind;
        const char* news;
    } cases[] = {{covertRumour, "波多弥平が何者かの流言を信じ疑心を抱いたようです。"},
                 {covertIncitement, "夕凪城下で何者かが煽動を行っているようです"},
                 {covertArson, "夕凪城下で何者かが火を放ったようです！"},
                 {covertWallSabotage, "夕凪城下で何者かが城壁を破壊したようです！"},
                 {covertRobbery, "夕凪城の金が何者かに盗まれました！"},
                 {covertAssassination, "波多弥平が何者かに暗殺されました！"}};
    for (const auto& k : cases) {
        CovertWorld w;
        // With the victim as player, the sender's side is run by the computer, as the check of
        // IsPlayerInCovertOperation returning 0 confirms.
        w.world.SetPlayer(w.lord);
        // Gold of 3000 gives the robbery something to take, and an agent of 200 in both arts makes
        // the assassination land.
        castles[w.target].gold = 3000;
        persons[w.agent].valor = persons[w.agent].martialArts = 200;
        CovertOrder order = w.Order(k.kind);
        ASSERT_EQ(IsPlayerInCovertOperation(order, k.kind), 0) << k.kind;
        ScreenScript script;
        // The script fails unless text containing the news appears within a wait limit of 600.
        script.WaitTextContaining(k.news, 600);
        KitSrand(11);
        // The operation runs under the script, which drives any screens it shows, until the script
        // finishes.
        RunUnderScript(script, [&] { ExecuteCovertOperation(order, k.kind); });
        EXPECT_TRUE(script.Finished()) << k.kind << script.Failure();
    }
}

// The lord of 夕凪城 is the player and sees no scene: the news of a strike at
// his man comes first, and only then what it did, the death notice of the
// man it killed or of the assassin he cut down.
TEST_F(CovertOutcome, TheNewsOfAStrikeComesBeforeTheDeathItTellsOf) {
    const struct {
        const char* what;
        // Valour and martial arts of 200 or 0 push the score past 100 or below -100, which picks
        // the outcome of the row.
        bool strong;  // the assassin is a master of arms, else no fighter at all
        const char* news;
        const char* death;
    } cases[] = {{"the man killed", true, "波多弥平が何者かに暗殺されました！", "夕凪の波多弥平が死亡しました。"},
                 {"the assassin cut down", false, "波多弥平が何者かに襲撃を受けましたが返り討ちにしました！",
                  "朝霧の城主影山小六が死亡しました。"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        CovertWorld w;
        w.world.SetPlayer(w.lord);
        // The assassin holds a castle of 朝霧, so his death is told to every house.
        const int east = w.world.AddCastle(w.own, scaleMedium, 100, 200, "東雲城");
        const int assassin = w.world.AddPerson(w.own, east, statusCastleLord,
                                               {.superior = w.sender, .intellect = 100,
                                                .familyName = "影山", .givenName = "小六"});
        persons[assassin].valor = persons[assassin].martialArts = k.strong ? 200 : 0;
        persons[assassin].actionPoints = 200;
        CovertOrder order = w.Order(covertAssassination);
        // The order is sent with the castle-holding assassin in place of the fixture's agent.
        order.agent = assassin;
        ASSERT_EQ(IsPlayerInCovertOperation(order, covertAssassination), 0);
        ASSERT_GT(ComputeCovertOperationScore(order, covertInfiltration), 0);
        const int s = ComputeCovertOperationScore(order, covertAssassination);
        ASSERT_TRUE(k.strong ? s >= 100 : s <= -100) << s;
        const std::vector<std::string> shown =
            testing_support::ShownMessages([&] { ExecuteCovertOperation(order, covertAssassination); });
        // Returns the position of the first shown message equal to the converted text, or -1 when
        // none matches.
        const auto at = [&shown](const char* text) {
            for (size_t i = 0; i < shown.size(); ++i) {
                if (shown[i] == testing_support::U(text)) return static_cast<int>(i);
            }
            return -1;
        };
        ASSERT_GE(at(k.death), 0) << ::testing::PrintToString(shown);
        // The news must be the very first message shown, ahead of the death notice found above.
        EXPECT_EQ(at(k.news), 0) << ::testing::PrintToString(shown);
    }
}

// The castle lord asked to break away is the player: his own answer decides,
// whatever his loyalty would have said.
TEST_F(CovertOutcome, ThePlayerTurnedByADefectionTalkAnswersForHimself) {
    const struct {
        const char* answer;
        bool loyal;  // else he holds little to his daimyo
        bool breaksAway;
    } cases[] = {{"はい", true, true}, {"いいえ", false, false}};
    for (const auto& k : cases) {
        CovertWorld w;
        w.world.SetPlayer(w.lord);
        // The lord's mind is lowered only in the loyal=false row, so the computed score would
        // favour the opposite of each row's clicked answer.
        if (!k.loyal) SetMind(w.lord, 0, 1, 10);
        CovertOrder order = w.Order(covertDefection);
        ASSERT_EQ(ComputeCovertOperationScore(order, covertDefection) > 0, !k.loyal);
        ScreenScript script;
        // Waits for the question, lets two frames pass, then clicks the chosen answer. The answer
        // alone decides the outcome.
        script.WaitTextContaining("誘いに乗り夕凪から独立しますか？", 2000).Frames(2).Click(k.answer);
        RunUnderScript(script, [&] { ExecuteCovertOperation(order, covertDefection); });
        EXPECT_TRUE(script.Finished()) << k.answer << script.Failure();
        EXPECT_EQ(persons[w.lord].house != w.enemy, k.breaksAway) << k.answer;
        if (k.breaksAway) {
            // Breaking away also allies the new house with the instigator's house.
            EXPECT_EQ(houseRelations[w.own][persons[w.lord].house].treaty, treatyAlliance);
        }
    }
}

// A silent sound long enough to outlast a scene.
std::vector<uint8_t> LongSilentWav() {
    // 8000 one-byte samples a second for 120 seconds gives 960000 data bytes.
    const uint32_t rate = 8000, dataBytes = rate * 120;
    std::vector<uint8_t> wav;
    auto text = [&wav](const char* t) {
        for (; *t != 0; ++t) wav.push_back(static_cast<uint8_t>(*t));
    };
    // Writes v in little-endian order, one byte at a time, as the RIFF format stores its numbers.
    auto put = [&wav](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    text("RIFF");
    // The RIFF size counts everything after this field: the 36 header bytes that follow plus the
    // data.
    put(36 + dataBytes, 4);
    text("WAVEfmt ");
    put(16, 4);
    put(1, 2);  // PCM, mono, 8 bits
    put(1, 2);
    // Byte rate and block align follow from mono 8-bit audio: rate × 1 byte per second and 1 byte
    // per sample frame.
    put(rate, 4);
    put(rate, 4);
    put(1, 2);
    put(8, 2);
    text("data");
    put(dataBytes, 4);
    // 8-bit PCM is unsigned, so 128 is the silent midpoint.
    wav.resize(wav.size() + dataBytes, 128);
    return wav;
}

// When the player sends a rumour, an incitement or a defection talk, its
// scene marks the outcome with sound 101 for a success and 105 for a
// failure.
TEST_F(CovertOutcome, ThePlayersSceneSoundsTheOutcome) {
    const std::vector<uint8_t> wav = LongSilentWav();
    // Both effect files get the long silent sound, so whichever one the scene plays is still
    // playing when the check runs.
    for (const char* name : {"se/se101.wav", "se/se105.wav"}) game_.WriteFile(name, wav.data(), wav.size());
    const struct {
        int kind;
        bool success;
    } cases[] = {{covertRumour, true},     {covertRumour, false},    {covertIncitement, true},
                 {covertIncitement, false}, {covertDefection, true}, {covertDefection, false}};
    for (const auto& k : cases) {
        CovertWorld w;
        w.world.SetPlayer(w.sender);
        // Sound effects are switched on and both handles reloaded in every case, so the playing
        // checks see fresh handles.
        settings.soundEffectsOff = 0;
        seHandles[101] = LoadSoundToHandle("se\\se101.wav");
        seHandles[105] = LoadSoundToHandle("se\\se105.wav");
        ASSERT_GT(seHandles[101], 0);
        ASSERT_GT(seHandles[105], 0);
        // Defection fails by default (score -150), so its success row lowers the lord's mind. The
        // other kinds succeed by default, so their failure rows make the castle unknown to the
        // sender's house.
        if (k.kind == covertDefection && k.success) SetMind(w.lord, 0, 1, 10);
        if (k.kind != covertDefection && !k.success) castleKnowledge[w.own][w.target] = 0;
        CovertOrder order = w.Order(k.kind);
        ASSERT_EQ(ComputeCovertOperationScore(order, k.kind) > 0, k.success) << k.kind;
        KitSrand(7);
        ExecuteCovertOperation(order, k.kind);
        // Exactly one of the two sounds may be playing: 101 after a success, 105 after a failure.
        EXPECT_EQ(IsSoundHandlePlaying(seHandles[101]), k.success ? 1 : 0) << k.kind << " " << k.success;
        EXPECT_EQ(IsSoundHandlePlaying(seHandles[105]), k.success ? 0 : 1) << k.kind << " " << k.success;
    }
}

TEST_F(CovertOutcome, AnAssassinationKillsWoundsOrIsRepelled) {
    struct Case {
        const char* what;
        int valor, martialArts;  // the agent's
        int order;               // the target castle's public order
        int targetState, targetInjury, agentState, agentInjury;
    };
    // Each row sets the agent's arts and the castle's order. The label gives the resulting score
    // and outcome; at order 200 the way in fails and nobody is touched.
    const Case cases[] = {
        {"score 275: killed", 200, 200, 100, personDead, injuryDead, personActive, injuryNone},
        {"score 15: wounded", 100, 60, 100, personActive, injuryWounded, personActive, injuryNone},
        {"score 275, discovered on the way", 200, 200, 200, personActive, injuryNone, personActive, injuryNone},
        {"score -65: the agent wounded", 0, 40, 100, personActive, injuryNone, personActive, injuryWounded},
        {"score -46: the agent escapes", 0, 53, 100, personActive, injuryNone, personActive, injuryNone},
        {"score -125: the agent killed", 0, 0, 100, personActive, injuryNone, personDead, injuryDead},
    };
    for (const Case& k : cases) {
        CovertWorld w;
        persons[w.agent].valor = k.valor;
        persons[w.agent].martialArts = k.martialArts;
        castles[w.target].publicOrder = k.order;
        CovertOrder order = w.Order(covertAssassination);
        // No seed is set here, so these outcomes must hold whatever the draw.
        ExecuteCovertOperation(order, covertAssassination);
        EXPECT_EQ(persons[w.man].state, k.targetState) << k.what;
        EXPECT_EQ(persons[w.man].injury, k.targetInjury) << k.what;
        EXPECT_EQ(persons[w.agent].state, k.agentState) << k.what;
        EXPECT_EQ(persons[w.agent].injury, k.agentInjury) << k.what;
        // The order drops the target once he is dead and drops the agent once the agent is dead.
        EXPECT_EQ(order.targetPerson, k.targetState == personDead ? 0 : w.man) << k.what;
        EXPECT_EQ(order.agent, k.agentState == personDead ? 0 : w.agent) << k.what;
        const bool struck = k.targetInjury != injuryNone;
        // Notoriety is added only when the target is actually struck: 100 for the agent and 25 for
        // the sender.
        EXPECT_EQ(persons[w.agent].notoriety, struck ? 100 : 0) << k.what;
        EXPECT_EQ(persons[w.sender].notoriety, struck ? 25 : 0) << k.what;
    }
}

TEST_F(CovertOutcome, TheNamelessAgentIsNeverHurtOrPaid) {
    // A copy of person record 0 before the runs; every byte of it must be unchanged afterwards.
    const Person before = persons[0];
    CovertOrder repelled = w_.Order(covertAssassination);
    repelled.agent = 0;  // 0 valour, 0 martial arts: far below the target
    ExecuteCovertOperation(repelled, covertAssassination);
    // Developments are given to the target castle, so arson does something even though its agent
    // is nameless.
    castles[w_.target].agriculture = 1000;
    CovertOrder arson = w_.Order(covertArson);
    arson.agent = 0;
    ExecuteCovertOperation(arson, covertArson);
    EXPECT_EQ(std::memcmp(&before, &persons[0], sizeof before), 0);
    // His sender pays 20 for each errand from the castle he stands in.
    EXPECT_EQ(persons[w_.sender].actionPoints, 200 - 20 - 20);
}

TEST_F(CovertOutcome, ADefectionFoundsAHouseAlliedWithTheInstigator) {
    // The lord holds little to his daimyo: loyalty -190, score 340.
    SetMind(w_.lord, 0, 1, 10);
    // Friendship starts at 100 both ways so that its loss can be read off directly.
    houseRelations[w_.own][w_.enemy].friendship = houseRelations[w_.enemy][w_.own].friendship = 100;
    CovertOrder order = w_.Order(covertDefection);
    ExecuteCovertOperation(order, covertDefection);
    const int founded = persons[w_.lord].house;
    // The lord has left the enemy house for a new house with a number above 0, heads it, and takes
    // the target castle with him.
    ASSERT_NE(founded, w_.enemy);
    ASSERT_GT(founded, 0);
    EXPECT_EQ(houses[founded].head, w_.lord);
    EXPECT_EQ(castles[w_.target].house, founded);
    for (const HouseRelation* r : {&houseRelations[w_.own][founded], &houseRelations[founded][w_.own]}) {
        // The new house and the instigator start at friendship 70 both ways, as well as in
        // alliance.
        EXPECT_EQ(r->friendship, 70);
    }
    EXPECT_EQ(houseRelations[w_.own][founded].treaty, treatyAlliance);
    EXPECT_EQ(houseRelations[founded][w_.own].treaty, treatyAlliance);
    // The old house's friendship towards the instigator loses 40 and then 20 more, to end at 40.
    EXPECT_EQ(houseRelations[w_.own][w_.enemy].friendship, 100 - 40 - 20);
    // The order is cleared of its target person and castle once the defection succeeds.
    EXPECT_EQ(order.targetPerson, 0);
    EXPECT_EQ(order.targetCastle, 0);
    // The agent and the lord become acquainted in both directions.
    EXPECT_EQ(acquaintance[w_.agent][w_.lord], 1);
    EXPECT_EQ(acquaintance[w_.lord][w_.agent], 1);
}

TEST_F(CovertOutcome, AFailedDefectionStillCoolsTheVictimsHouse) {
    houseRelations[w_.own][w_.enemy].friendship = houseRelations[w_.enemy][w_.own].friendship = 100;
    CovertOrder order = w_.Order(covertDefection);  // score -150
    ExecuteCovertOperation(order, covertDefection);
    EXPECT_EQ(persons[w_.lord].house, w_.enemy);
    // A failed defection still costs 20 friendship both ways, and the plot cost is still paid.
    EXPECT_EQ(houseRelations[w_.own][w_.enemy].friendship, 80);
    EXPECT_EQ(houseRelations[w_.enemy][w_.own].friendship, 80);
    EXPECT_EQ(castles[w_.home].gold, 1000 - kCovertCostPlot);
}

TEST_F(CovertOutcome, ScoutingRevealsTheCastleAndWithTheScoutsArtItsNeighbours) {
    // One neighbour 50 from the target and one unowned castle far away.
    const int near = w_.world.AddCastle(w_.enemy, scaleMedium, 200, 100, "霧島城");
    const int unowned = w_.world.AddCastle(0, scaleMedium, 800, 400, "無主城");
    castleKnowledge[w_.own][w_.target] = 0;
    CovertOrder order = w_.Order(covertScouting);
    ExecuteCovertOperation(order, covertScouting);
    // Scouting sets the house's knowledge of the castle to the scouting score, 10 for intellect
    // 100, and leaves neighbours unknown.
    EXPECT_EQ(castleKnowledge[w_.own][w_.target], 10);
    EXPECT_EQ(castleKnowledge[w_.own][near], 0);
    // Scouting clears the order's target castle, so the test names the castle again before each
    // later run.
    EXPECT_EQ(order.targetCastle, 0);
    EXPECT_EQ(persons[w_.agent].gold, 100);

    // With the scout's effect, knowledge becomes 13 for the target and also for the neighbour.
    Grant(w_.agent, 56);
    order.targetCastle = w_.target;
    ExecuteCovertOperation(order, covertScouting);
    EXPECT_EQ(castleKnowledge[w_.own][w_.target], 13);
    EXPECT_EQ(castleKnowledge[w_.own][near], 13);

    // An unowned castle is nobody's to grow cold.
    houseRelations[w_.own][w_.enemy].friendship = houseRelations[w_.enemy][w_.own].friendship = 100;
    order.targetCastle = unowned;
    ExecuteCovertOperation(order, covertScouting);
    EXPECT_EQ(castleKnowledge[w_.own][unowned], 13);
    EXPECT_EQ(houseRelations[w_.own][w_.enemy].friendship, 100);
    // Scouting an unowned castle cools no house: the enemy's friendship stays at 100 and house 0's
    // at 0.
    EXPECT_EQ(houseRelations[w_.own][0].friendship, 0);
}

TEST_F(CovertOutcome, TheCostComesFromTheTreasuryOrThePurseAndNeverBeyondIt) {
    // A castle lord pays from the castle, cut to what it holds.
    castles[w_.home].gold = 120;
    CovertOrder order = w_.Order(covertArson);
    // An unknown castle makes the arson fail, but the cost is paid all the same.
    castleKnowledge[w_.own][w_.target] = 0;  // a failure costs as much
    ExecuteCovertOperation(order, covertArson);
    EXPECT_EQ(castles[w_.home].gold, 0);
    EXPECT_EQ(persons[w_.sender].gold, 0);

    // A retainer pays from his own purse.
    const int retainer = w_.world.AddPerson(w_.own, w_.home, statusRetainer, {.superior = w_.sender});
    persons[retainer].actionPoints = 200;
    persons[retainer].gold = 500;
    castles[w_.home].gold = 1000;
    uiState.actingPerson = retainer;
    // Puts the agent back on the order before the second run.
    order.agent = w_.agent;
    ExecuteCovertOperation(order, covertArson);
    // The retainer's purse goes from 500 to 200 and the castle's 1000 is untouched, so he alone
    // paid.
    EXPECT_EQ(persons[retainer].gold, 200);
    EXPECT_EQ(castles[w_.home].gold, 1000);
}

TEST_F(CovertOutcome, AnAgentLeftWithTooFewActionPointsMustBeChosenAgain) {
    // 99 points less the arson's 50 leaves 49, too few to keep the agent, so the order drops him.
    // The sender spends 10.
    persons[w_.agent].actionPoints = 99;
    CovertOrder order = w_.Order(covertArson);
    ExecuteCovertOperation(order, covertArson);
    EXPECT_EQ(persons[w_.agent].actionPoints, 49);
    EXPECT_EQ(order.agent, 0);
    EXPECT_EQ(persons[w_.sender].actionPoints, 190);

    // 100 less 50 leaves 50, enough to keep him: the agent stays on the order.
    persons[w_.agent].actionPoints = 100;
    order.agent = w_.agent;
    ExecuteCovertOperation(order, covertArson);
    EXPECT_EQ(order.agent, w_.agent);
}

TEST_F(CovertOutcome, OrdersNamingNoRecordChangeNothing) {
    const int goldBefore = castles[w_.home].gold;
    const int pointsBefore = persons[w_.sender].actionPoints;
    CovertOrder bad = w_.Order(covertArson);
    // A castle index of 5000, negative indices and the unknown kind 12 are each refused before
    // anything is paid or spent.
    bad.targetCastle = 5000;
    ExecuteCovertOperation(bad, covertArson);
    CovertOrder stranger = w_.Order(covertRumour);
    stranger.targetPerson = -3;
    stranger.targetCastle = -1;
    ExecuteCovertOperation(stranger, covertRumour);
    CovertOrder wrongKind = w_.Order(covertArson);
    ExecuteCovertOperation(wrongKind, 12);
    EXPECT_EQ(castles[w_.home].gold, goldBefore);
    EXPECT_EQ(persons[w_.sender].actionPoints, pointsBefore);
    // An unknown kind scores -kCovertImpossible.
    EXPECT_EQ(ComputeCovertOperationScore(bad, 12), -kCovertImpossible);
}

// An order that names no castle, or a strike at a man's life or loyalty that
// names no man, strikes nobody: the nameless officer and the empty castle
// record are nobody to wound or burn, and nobody earns pay, merit or a bad
// name for it, though each attempt would score above 0. An order with a
// castle is still paid for; one without is never carried out.
TEST_F(CovertOutcome, AnOrderWithoutItsTargetStrikesNobody) {
    // Copies of person 0, castle 0 and affinity[0][0], taken so the test can show that nothing
    // touched them.
    const Person nameless = persons[0];
    const Castle none = castles[0];
    const int32_t namelessAffinity = affinity[0][0];

    CovertOrder noCastle = w_.Order(covertArson);
    // With no castle, the order is refused before payment: no gold leaves the home castle and the
    // agent keeps all 200 points.
    noCastle.targetCastle = 0;
    const int goldBefore = castles[w_.home].gold;
    ExecuteCovertOperation(noCastle, covertArson);
    EXPECT_EQ(castles[w_.home].gold, goldBefore);
    EXPECT_EQ(persons[w_.agent].actionPoints, 200);
    EXPECT_EQ(std::memcmp(&castles[0], &none, sizeof none), 0);

    for (int kind : {covertRumour, covertAssassination}) {
        SCOPED_TRACE(kind);
        CovertOrder order = w_.Order(kind);
        order.targetPerson = 0;
        // The score counts the attempt as possible, so the outcome must be stopped by the missing
        // target and not by the score.
        ASSERT_GT(ComputeCovertOperationScore(order, kind), 0);
        if (kind == covertAssassination) {
            ASSERT_GT(ComputeCovertOperationScore(order, covertInfiltration), 0);
        }
        // Points are reset each round, so the expected 150 shows this run's spend of 50.
        persons[w_.agent].actionPoints = 200;
        const Person agent = persons[w_.agent];
        const int senderNotoriety = persons[w_.sender].notoriety;
        const int paid = castles[w_.home].gold;
        ExecuteCovertOperation(order, kind);
        EXPECT_EQ(persons[w_.agent].gold, agent.gold);
        EXPECT_EQ(persons[w_.agent].merit, agent.merit);
        EXPECT_EQ(persons[w_.agent].notoriety, agent.notoriety);
        EXPECT_EQ(persons[w_.sender].notoriety, senderNotoriety);
        EXPECT_EQ(std::memcmp(&persons[0], &nameless, sizeof nameless), 0);
        EXPECT_EQ(affinity[0][0], namelessAffinity);
        EXPECT_EQ(persons[w_.agent].actionPoints, 150);
        // With a castle named, the order's own cost is still taken from the home castle.
        EXPECT_EQ(castles[w_.home].gold, paid - order.cost);
    }
}

}  // namespace
