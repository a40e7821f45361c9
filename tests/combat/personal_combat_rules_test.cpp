// The rules of a fight between persons, worked by hand with scripted draws:
// the hit check with its counter and dodge, the blow, the heal, the order of
// turns, the round opening, the outcome, and the computer's choices.
#include "combat/personal_combat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "kit/kit.h"
#include "tests/driver/test_world.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/skill_ids.h"

namespace personal_combat_rules_test {

using testing_support::TestWorld;

// A value appended after each scripted sequence. AllDrawsTaken reads one more draw and expects
// this value, so a rule that leaves scripted draws unread fails the check.
const int kLeftDraw = 4242;
const int kEffectSkillBase = 1;  // skills 1..99 stand for the effects the test gives

class PersonalCombatRulesTest : public ::testing::Test {
protected:
    // Every test starts at advanced difficulty in personal combat, with no scripted draws.
    void SetUp() override {
        world_ = TestWorld();
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        std::memset(itemDefs, 0, sizeof itemDefs);
        ClearEngagementRecords();
        ClearSceneObjects();
        engagementContext.personalCombat = 1;
        gameHeader.difficulty = difficultyAdvanced;
        house_ = world_.AddHouse("鷺沼");
        castle_ = world_.AddCastle(house_);
        // Skill ids handed out by Give restart at 1 for each test.
        nextSkill_ = kEffectSkillBase;
        KitScriptRand(nullptr, 0);
    }
    void TearDown() override {
        KitScriptRand(nullptr, 0);
        ClearEngagementRecords();
        ClearSceneObjects();
    }

    // Slot k holds a fresh fighter of the martial arts, standing with hp.
    int Seat(int k, int martialArts, int hp = 500, int stamina = 500) {
        const int p = world_.AddPerson(house_, castle_, statusRetainer);
        persons[p].martialArts = martialArts;
        persons[p].stamina = stamina;
        EngagementCombatant& c = combatants[k];
        c.person = p;
        c.hp = hp;
        // Places 6 and up are the opposing side, and they are also drawn mirrored.
        c.partySide = k >= 6 ? 1 : 0;
        c.mirrored = c.partySide;
        // One action per round unless a test sets more.
        c.actionsPerRound = 1;
        return p;
    }
    // Makes the next free skill id carry the effect as its first effect and files the effect as a
    // special skill. The skill goes in the first empty skill word of the person in place k; if
    // every word is taken, nothing is given.
    void Give(int k, int effect) {
        const int skill = nextSkill_++;
        skillDefs[skill].effect1 = effect;
        effectDefs[effect].category = categorySpecialSkill;
        for (int& word : personSkills[combatants[k].person].skill) {
            if (word == 0) {
                word = skill;
                return;
            }
        }
    }
    // Defines the item's kind, grade and secret art, then puts it in the first of the five empty
    // held slots of the person in place k. With all five taken the item is not carried.
    void Carry(int k, int item, int kind, int grade, int art = 0) {
        itemDefs[item].kind = kind;
        itemDefs[item].grade = grade;
        itemDefs[item].secretArt = art;
        int* held = personItems[combatants[k].person].held;
        for (int i = 0; i < 5; ++i) {
            if (held[i] == 0) {
                held[i] = item;
                return;
            }
        }
    }
    // A secret art: skill id with its main effect (same number), its power,
    // cost and what it aims at.
    void MakeArt(int skill, int power, int cost, int targetSide = 0, int targetMode = 0, int percent = 0) {
        skillDefs[skill].effect1 = skill;
        skillDefs[skill].cost = cost;
        EffectDef& e = effectDefs[skill];
        e.power = power;
        e.category = categorySecretArt;
        e.targetSide = targetSide;
        e.targetMode = targetMode;
        e.percent = percent;
    }
    // The next draws, followed by one the rule must leave alone.
    void Script(const std::vector<int>& draws) {
        script_ = draws;
        script_.push_back(kLeftDraw);
        KitScriptRand(script_.data(), static_cast<int>(script_.size()));
    }
    // One draw: the sentinel only if every scripted value before it was read.
    bool AllDrawsTaken() { return KitRand() == kLeftDraw; }
    // The live records of the kind, and the last one found.
    int Count(int kind, const SceneObject** last = nullptr) {
        int n = 0;
        for (const SceneObject& o : sceneObjects) {
            if (o.kind != kind) continue;
            ++n;
            // Records are scanned in table order, so last ends on the highest-indexed match.
            if (last != nullptr) *last = &o;
        }
        return n;
    }

    TestWorld world_;
    int house_ = 0, castle_ = 0, nextSkill_ = 1;
    std::vector<int> script_;
};

TEST_F(PersonalCombatRulesTest, HitChanceByMartialArtsWithItsFloorAndACertainHitOnALoweredEvasion) {
    struct Case {
        const char* name;
        int attacker, defender, evasionMod, draw, hit, expFromHits;
    };
    // Hits are draws below the chance out of 1000: 80 % hits on 0 to 799. The floor still hits on
    // 0 to 199 of a far stronger defender.
    const Case cases[] = {
        {"equal: 80 %, last hit", 50, 50, 0, 799, 1, 5},
        {"equal: 80 %, first miss", 50, 50, 0, 800, 0, 5},
        {"far weaker: floor 20 %", 0, 200, 0, 199, 1, 205},
        {"far weaker: floor, miss", 0, 200, 0, 200, 0, 205},
        {"evasion lowered: certain", 50, 50, -1, 999, 1, 5},
        {"far stronger: no experience", 100, 70, 0, 0, 1, 0},
    };
    // The experience is the same on a hit and a miss. In these cases it is 5 more than the
    // defender's lead (0 + 5, 200 + 5), and nothing for an attacker 30 ahead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEngagementRecords();
        Seat(1, c.attacker);
        Seat(6, c.defender);
        combatants[6].evasionMod = c.evasionMod;
        Script({c.draw});
        // Skill 0 is the plain attack.
        EXPECT_EQ(RollPersonalCombatHit(1, 6, 0), c.hit);
        EXPECT_TRUE(AllDrawsTaken());
        EXPECT_EQ(combatants[1].expFromHits, c.expFromHits);
    }
}

TEST_F(PersonalCombatRulesTest, CounterIsTriedBeforeTheDodgeAndNeedsFiveSpirit) {
    struct Case {
        const char* name;
        int spirit;
        std::vector<int> draws;
        int counters, dodges, hit, spiritAfter;
    };
    // Equal martial arts: counter below 10 of 101, dodge below 30.
    const Case cases[] = {
        {"counter", 10, {9}, 1, 0, 0, 5},
        {"no counter, dodge", 10, {10, 29}, 0, 1, 0, 10},
        {"neither, then the hit", 10, {10, 30, 0}, 0, 0, 1, 10},
        {"too little spirit: only the dodge is tried", 4, {29}, 0, 1, 0, 4},
    };
    // Each case adds the same two effects to the defender; which one makes him counter or dodge is
    // shown only by the expectations.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEngagementRecords();
        ClearSceneObjects();
        Seat(1, 60);
        Seat(6, 60);
        Give(6, 110);
        Give(6, 111);
        // Under 5 spirit the counter roll is skipped without a draw, so the first draw goes to the
        // dodge.
        combatants[6].spirit = c.spirit;
        Script(c.draws);
        EXPECT_EQ(RollPersonalCombatHit(1, 6, 0), c.hit);
        EXPECT_TRUE(AllDrawsTaken());
        const SceneObject* answer = nullptr;
        EXPECT_EQ(Count(effectCounterArt, &answer), c.counters);
        // answer ends on the counter record when one was made, otherwise on the dodge record.
        // Either one is owned by the defender, aimed at the attacker, and sits on the control
        // layer.
        EXPECT_EQ(Count(effectDodgeArt, c.counters == 0 ? &answer : nullptr), c.dodges);
        EXPECT_EQ(combatants[6].spirit, c.spiritAfter);
        if (answer != nullptr) {
            EXPECT_EQ(answer->owner, 6);
            EXPECT_EQ(answer->target, 1);
            EXPECT_EQ(answer->endPattern, c.counters == 1 ? kSkillCounterArt : kSkillDodgeArt);
            EXPECT_EQ(answer->layer, layerControl);
        }
    }
    // An art is never countered nor dodged.
    ClearSceneObjects();
    combatants[6].spirit = 50;
    MakeArt(150, 10, 0);
    Script({0});
    // A secret art takes only the hit draw: draw 0 hits with no counter or dodge roll.
    EXPECT_EQ(RollPersonalCombatHit(1, 6, 150), 1);
    EXPECT_TRUE(AllDrawsTaken());
}

TEST_F(PersonalCombatRulesTest, BlowDamageWithItemsCounterDefenceCriticalAndFatalBlow) {
    struct Case {
        const char* name;
        int attacker, defender, weapon, armour, order, skill, attackerEffect, defenderEffect, elite;
        std::vector<int> draws;  // critical, fatal, spread
        int damage, critical, fatal;
    };
    // 50 against 50, weapon grade 3 and armour grade 2: attack 50 + 60 + 17,
    // defence 50 + 13, damage 64 before the spread.
    const Case cases[] = {
        {"plain", 50, 50, 3, 2, 0, 0, 0, 0, 0, {0, 0, 5}, 64, 0, 0},
        {"spread 95 %", 50, 50, 3, 2, 0, 0, 0, 0, 0, {0, 0, 0}, 60, 0, 0},
        {"defender defends", 50, 50, 3, 2, 2, 0, 0, 0, 0, {0, 0, 5}, 32, 0, 0},
        {"counter-attack", 50, 50, 3, 2, 0, kSkillCounterArt, 0, 0, 0, {0, 0, 5}, 32, 0, 0},
        {"counter on a defender", 50, 50, 3, 2, 2, kSkillCounterArt, 0, 0, 0, {0, 0, 5}, 16, 0, 0},
        {"floor 10", 0, 100, -1, -1, 0, 0, 0, 0, 0, {0, 0, 5}, 10, 0, 0},
        // 30 against 20 with armour 10: 90 against 65 + 30 raised: floor 10, critical below 30.
        {"floor 10, critical 12", 30, 20, -1, 10, 0, 0, 0, 0, 0, {29, 0, 5}, 12, 1, 0},
        {"no critical at 30", 30, 20, -1, 10, 0, 0, 0, 0, 0, {30, 0, 5}, 10, 0, 0},
        // 100 against 60 with the fatal blow: chance (40 / 4 + 10) * 4 = 80 of 400.
        {"fatal", 100, 60, -1, -1, 0, 0, 26, 0, 0, {0, 79, 5}, 9999, 0, 1},
        {"no fatal at 80", 100, 60, -1, -1, 0, 0, 26, 0, 0, {299, 80, 5}, 100, 0, 0},
        {"elite never falls to it", 100, 60, -1, -1, 0, 0, 26, 0, 1, {299, 0, 5}, 100, 0, 0},
        {"nor a master", 100, 60, -1, -1, 0, 0, 26, 29, 0, {299, 0, 5}, 70, 0, 0},
    };
    // Every blow takes three draws in this order: critical, fatal, spread. A spread draw of 5
    // leaves the damage as it is, and 0 gives 95 %, so 64 becomes 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEngagementRecords();
        ClearSceneObjects();
        // Wipes the held items left by earlier cases before Carry fills the first empty slot.
        std::memset(personItems, 0, sizeof personItems);
        Seat(1, c.attacker);
        // The defender stands at 9999 HP, so the damage is read as 9999 less his HP.
        const int d = Seat(6, c.defender, 9999, 9999);
        if (c.weapon >= 0) Carry(1, 11, itemWeapon, c.weapon);
        if (c.armour >= 0) Carry(6, 12, itemArmour, c.armour);
        // The armour-10 case also raises the defender's defence modifier.
        if (c.armour == 10) combatants[6].defenceMod = 1;
        if (c.attackerEffect > 0) Give(1, c.attackerEffect);
        if (c.defenderEffect > 0) Give(6, c.defenderEffect);
        persons[d].eliteFighter = c.elite;
        // Order 2 (defending) halves the blow: 64 to 32. Together with a counter-attack it goes
        // down to 16.
        combatants[6].order = c.order;
        Script(c.draws);
        ApplyPersonalCombatDamage(1, 6, c.skill);
        EXPECT_TRUE(AllDrawsTaken());
        EXPECT_EQ(9999 - combatants[6].hp, c.damage);
        const SceneObject* number = nullptr;
        // A damage number appears on every blow except the fatal one, which knocks out instead.
        EXPECT_EQ(Count(effectDamageNumber, &number), 1 - c.fatal);
        if (number != nullptr) {
            EXPECT_EQ(number->param, c.damage);
            EXPECT_EQ(number->target, 6);
        }
        EXPECT_EQ(Count(effectPersonalCriticalMark), c.critical);
        EXPECT_EQ(Count(effectFatalBlowMark), c.fatal);
        EXPECT_EQ(Count(effectKnockOut), c.fatal);
    }
}

// A blow that lands on a fighter already down (a second strike of the same
// art, a single-target timeline whose target fell meanwhile) knocks him out
// once more and pays for the fall again.
TEST_F(PersonalCombatRulesTest, EveryBlowOnTheFallenKnocksOutAndPaysForIt) {
    Seat(1, 40);
    // Only 15 HP, so the first blow fells him.
    Seat(6, 60, 15);
    // Three draws per blow (critical, fatal, spread), so six for the two blows.
    Script({299, 0, 5, 299, 0, 5});
    ApplyPersonalCombatDamage(1, 6, 0);
    EXPECT_EQ(combatants[6].hp, 0);
    const SceneObject* ko = nullptr;
    ASSERT_EQ(Count(effectKnockOut, &ko), 1);
    EXPECT_EQ(ko->owner, 6);
    // The knock-out record is owned by the fallen fighter and starts at frame -10.
    EXPECT_EQ(ko->frame, -10);
    // 2 x (60 - 40) + 10 for the fall.
    EXPECT_EQ(combatants[1].expFromHits, 50);
    ApplyPersonalCombatDamage(1, 6, 0);
    EXPECT_TRUE(AllDrawsTaken());
    EXPECT_EQ(combatants[6].hp, 0);
    EXPECT_EQ(Count(effectKnockOut), 2);
    // The second blow lands on 0 HP, knocks out again and doubles the experience to 100.
    EXPECT_EQ(combatants[1].expFromHits, 100);
}

TEST_F(PersonalCombatRulesTest, HealStopsAtStaminaAndNeverTakesHp) {
    struct Case {
        const char* name;
        int difficulty, power, healerEffect, hp, draw, hpAfter, shown;
    };
    // (difficulty - 3) x 40 + power, + 40 for a healer, spread 95-105 %.
    const Case cases[] = {
        {"plain", 5, 20, 0, 100, 5, 200, 100},
        {"spread", 5, 20, 0, 100, 0, 195, 95},
        {"healer", 5, 20, 66, 100, 5, 240, 140},
        {"capped at stamina", 5, 20, 0, 250, 5, 300, 100},
        {"above stamina from the start stays", 5, 20, 0, 340, 5, 340, 100},
        {"a weak art heals nothing", 0, 10, 0, 100, 5, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEngagementRecords();
        ClearSceneObjects();
        Seat(1, 50);
        // The patient in party place 2 has stamina 300, the cap for these heals.
        Seat(2, 50, c.hp, 300);
        if (c.healerEffect > 0) Give(1, c.healerEffect);
        // Target side 1 for the heal.
        MakeArt(154, c.power, 0, 1);
        skillDefs[154].difficulty = c.difficulty;
        Script({c.draw});
        ApplyPersonalCombatHeal(1, 2, 154);
        EXPECT_TRUE(AllDrawsTaken());
        EXPECT_EQ(combatants[2].hp, c.hpAfter);
        const SceneObject* number = nullptr;
        ASSERT_EQ(Count(effectDamageNumber, &number), 1);
        EXPECT_EQ(number->param, c.shown);
        // param2 is 1 on every heal number.
        EXPECT_EQ(number->param2, 1);
    }
}

TEST_F(PersonalCombatRulesTest, TurnOrderBySpeedTiesToTheLowerSlotAndTheEliteActsTwice) {
    Seat(1, 50);
    Seat(2, 70);
    Seat(6, 70);
    Seat(7, 50);
    // The added effect raises place 7 from 50 to 80, ahead of the two 70s.
    Give(7, 163);  // 80
    const int elite = Seat(8, 90);
    persons[elite].eliteFighter = 1;
    combatants[8].actionsPerRound = 2;
    // Place 9 has HP but is never picked.
    combatants[9].person = 2500;  // outside the person table: an empty slot
    combatants[9].hp = 100;
    // The first call opens round 1 and returns 0 instead of a fighter.
    EXPECT_EQ(PickNextPersonalCombatant(), 0);  // round 1 opens
    std::vector<int> order;
    for (int turn = 0; turn < 10; ++turn) {
        const int k = PickNextPersonalCombatant();
        if (k == 0) break;
        order.push_back(k);
        // Stands in for an action: the fighter is marked as acted, and is unmarked again while
        // actions are left, so he can be picked once more.
        combatants[k].actState = 1;
        if (--combatants[k].actionsLeft > 0) combatants[k].actState = 0;
    }
    // Elite 90 twice, then 80, then the tie at 70 goes to the lower place (2 before 6), then 50.
    // Place 1 comes before 7, which was moved up to 80.
    EXPECT_EQ(order, (std::vector<int>{8, 8, 7, 2, 6, 1}));
}

TEST_F(PersonalCombatRulesTest, RoundOpeningMovesModifiersAndRefillsSpiritWithoutCap) {
    Seat(1, 50);
    Seat(6, 50, 0);  // fallen fighters take part as well
    combatants[1].attackMod = 4;
    combatants[1].defenceMod = -4;
    combatants[1].accuracyMod = 0;
    combatants[1].evasionMod = -1;
    combatants[1].spirit = 245;
    combatants[1].actionsPerRound = 2;
    combatants[6].spirit = 3;
    EXPECT_EQ(PickNextPersonalCombatant(), 0);
    // Modifiers move one step toward 0: 4 to 3, -4 to -3, -1 to 0; 0 stays.
    EXPECT_EQ(combatants[1].attackMod, 3);
    EXPECT_EQ(combatants[1].defenceMod, -3);
    EXPECT_EQ(combatants[1].accuracyMod, 0);
    EXPECT_EQ(combatants[1].evasionMod, 0);
    // Spirit rises 20 for place 1, past 250 with no cap; the fallen place 6 rises 10, from 3 to
    // 13.
    EXPECT_EQ(combatants[1].spirit, 265);
    // actionsLeft is refilled from actionsPerRound.
    EXPECT_EQ(combatants[1].actionsLeft, 2);
    EXPECT_EQ(combatants[6].spirit, 13);
    EXPECT_EQ(combatants[6].actionsLeft, 1);
}

TEST_F(PersonalCombatRulesTest, OutcomeTies) {
    struct Case {
        const char* name;
        int partyHp, clientHp, opponentHp, protectedSlot, result;
    };
    const Case cases[] = {
        {"going on", 10, 10, 10, 0, personalCombatOngoing},
        {"both sides down: lost", 0, 0, 0, 0, personalCombatLost},
        {"opponents down", 10, 0, 0, 0, personalCombatWon},
        {"client down, opponent stands", 10, 0, 10, 4, personalCombatProtectedFell},
        {"client down with the last opponent: won", 10, 0, 0, 4, personalCombatWon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEngagementRecords();
        Seat(1, 50, c.partyHp);
        Seat(4, 50, c.clientHp);
        Seat(6, 50, c.opponentHp);
        // protectedPerson holds a place number, here place 4.
        engagementContext.protectedPerson = c.protectedSlot;
        EXPECT_EQ(CheckPersonalCombatOutcome(), c.result);
    }
}

TEST_F(PersonalCombatRulesTest, ComputerPlainAttackThresholdByDifficultyPlaceAndSpirit) {
    struct Case {
        const char* name;
        int difficulty, actor, spirit, draw, plain;
    };
    // A plain attack when the draw of 5000 exceeds T.
    const Case cases[] = {
        {"beginner T 2000", difficultyBeginner, 6, 0, 2001, 1},
        {"beginner at T", difficultyBeginner, 6, 0, 2000, 0},
        {"intermediate T 3500", difficultyIntermediate, 6, 0, 3501, 1},
        {"advanced T 4500", difficultyAdvanced, 6, 0, 4501, 1},
        {"advanced below T", difficultyAdvanced, 6, 0, 4500, 0},
        {"party member T 3500", difficultyAdvanced, 4, 0, 3501, 1},
        {"spirit 100: T 9999", difficultyBeginner, 6, 100, 4999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEngagementRecords();
        ClearSceneObjects();
        gameHeader.difficulty = c.difficulty;
        // The foe takes the first place of the other side, which is the expected target.
        const int foe = c.actor == 6 ? 1 : 6;
        Seat(c.actor, 50);
        Seat(foe, 50);
        combatants[c.actor].spirit = c.spirit;
        // An art that costs nothing: chosen whenever the plain attack is not.
        personSkills[combatants[c.actor].person].secretArt[0] = 150;
        MakeArt(150, 30, 0);
        // The rest draw at low spirit above the beginner's level (no rest
        // without the calm effect), the boost draw (no boost), the target
        // draw (the first opposing place), then the threshold draw.
        std::vector<int> draws = {999, 0, c.draw};
        // The rest draw comes first only above the beginner's level and under 30 spirit.
        if (c.difficulty > 0 && c.spirit < 30) draws.insert(draws.begin(), 99);
        Script(draws);
        ChoosePersonalCombatAiAction(c.actor);
        EXPECT_EQ(combatants[c.actor].target, foe);
        // Order 0 is the plain attack and 1 the art. T is 2000, 3500 and 4500 by difficulty, 3500
        // for a party member even on advanced, and 9999 at 100 spirit, where no draw of 5000
        // reaches it.
        EXPECT_EQ(combatants[c.actor].order, c.plain == 1 ? 0 : 1);
    }
}

TEST_F(PersonalCombatRulesTest, ComputerItemWinsOnlyWithAStrictlyHigherValueAndIsUsedUp) {
    struct Case {
        const char* name;
        int itemPower, queuedSkill, itemLeft;
    };
    // The art is worth 30 + 10.
    const Case cases[] = {{"equal value keeps the art", 30, 150, 21}, {"higher value takes the item", 31, 160, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEngagementRecords();
        ClearSceneObjects();
        std::memset(personItems, 0, sizeof personItems);
        Seat(6, 50);
        Seat(1, 50);
        combatants[6].spirit = 10;
        personSkills[combatants[6].person].secretArt[0] = 150;
        MakeArt(150, 30, 10, 0, 0, 10);
        // The item's art costs 99, more than the 10 spirit held, yet it is chosen without paying.
        MakeArt(160, c.itemPower, 99, 0, 0, 10);
        Carry(6, 21, itemWeapon, 0, 160);
        EXPECT_EQ(ChoosePersonalCombatAiArt(6, 1, personalAiAttack), 1);
        const SceneObject* banner = nullptr;
        ASSERT_EQ(Count(effectTacticNameWindow, &banner), 1);
        // The banner record carries the skill that was queued.
        EXPECT_EQ(banner->endPattern, c.queuedSkill);
        EXPECT_EQ(personItems[combatants[6].person].held[0], c.itemLeft);
        // The art costs its spirit; the item's art costs none.
        EXPECT_EQ(combatants[6].spirit, c.queuedSkill == 150 ? 0 : 10);
    }
}

TEST_F(PersonalCombatRulesTest, ArtsListGreysArtsTooDearAndSkipsIdsOutsideTheTables) {
    const int p = Seat(1, 50);
    // 20 spirit: art 150 at cost 20 stays enabled and 151 at 21 is greyed, so a cost equal to the
    // spirit is allowed.
    combatants[1].spirit = 20;
    MakeArt(150, 30, 20);
    MakeArt(151, 30, 21);
    personSkills[p].secretArt[0] = 150;
    personSkills[p].secretArt[1] = 9999;  // outside the skill table
    personSkills[p].secretArt[2] = 151;
    Give(1, 66);  // grants art 221
    PersonalCombatRow rows[kPersonalCombatArtRows];
    // The return value is checked as it stands.
    EXPECT_EQ(ListSecretArts(1, rows), 30);
    EXPECT_EQ(rows[0].art, 150);
    EXPECT_EQ(rows[0].disabled, 0);
    EXPECT_EQ(rows[1].art, 151);
    EXPECT_EQ(rows[1].disabled, 1);
    // The skipped id leaves no gap: the art from the effect follows in row 2, and row 3 ends the
    // list with art 0.
    EXPECT_EQ(rows[2].art, 221);
    EXPECT_EQ(rows[3].art, 0);
}

TEST_F(PersonalCombatRulesTest, DefendingRefillsSpiritUpTo250AndMarksTheDefender) {
    Seat(1, 50);
    Give(1, 167);
    combatants[1].spirit = 245;
    // Defending adds spirit but stops at 250, unlike the round opening: 245 becomes 250.
    DefendPersonalCombatant(1);
    EXPECT_EQ(combatants[1].spirit, 250);
    // Order 2 marks a defender, the order that halves blows in the damage test.
    EXPECT_EQ(combatants[1].order, 2);
}

TEST_F(PersonalCombatRulesTest, TheTwoRestRollsAreEachMadeWhateverTheOtherGave) {
    struct Case {
        const char* name;
        int actor;
        std::vector<int> draws;  // the protected one's roll, then the low-spirit roll
    };
    // A calm fighter at 10 spirit above the beginner's level rolls to rest
    // for his low spirit even when, as the client, he already rests.
    const Case cases[] = {
        {"client rests, the low-spirit roll still made", 4, {50, 0}},
        {"client stays up, rests for his spirit", 4, {49, 50}},
        {"not the client: the spirit roll only", 3, {50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearEngagementRecords();
        ClearSceneObjects();
        engagementContext.personalCombat = 1;
        engagementContext.protectedPerson = 4;
        Seat(c.actor, 50);
        Seat(6, 50);
        Give(c.actor, 167);
        combatants[c.actor].spirit = 10;
        Script(c.draws);
        ChoosePersonalCombatAiAction(c.actor);
        EXPECT_TRUE(AllDrawsTaken());
        EXPECT_EQ(combatants[c.actor].order, 2);
        // Every case ends defending with 10 + 20 = 30 spirit, one rise of 20 even when both rolls
        // were made.
        EXPECT_EQ(combatants[c.actor].spirit, 30);
    }
}

TEST_F(PersonalCombatRulesTest, AnActionWithNoRecordIsCarriedOutAtOnce) {
    Seat(1, 50);
    Seat(6, 50, 9999, 9999);
    combatants[1].target = 6;
    // Every entry taken: the plain attack strikes at once.
    for (SceneObject& o : sceneObjects) o.kind = effectSoldierFigure, o.persistent = 1;
    // Four draws: the hit roll, then the blow's critical, fatal and spread draws.
    Script({0, 0, 0, 5});
    QueuePersonalCombatAction(1, 0, 0);
    EXPECT_TRUE(AllDrawsTaken());
    EXPECT_EQ(combatants[6].hp, 9999 - 60);
    // actState 1 shows the attacker's action is already done.
    EXPECT_EQ(combatants[1].actState, 1);
}

}  // namespace personal_combat_rules_test
