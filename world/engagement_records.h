// The records every fight runs on: the fighters (combatants) and the state of
// the running engagement, automatic engagement, map tactic, skill use or
// personal combat. A fight fills them at its start and clears them at its
// end, so none sees what the last one left. Never saved.
//
// A word with two names means one thing in the fights between units and
// another in personal combat.
#pragma once

#include <cstdint>

#include "world/battle_unit.h"

// Combatants 1 to 5 are side A (the acting unit's slots 0..4, or the player's
// party), 6 to 10 side B (the target unit's slots, or the opponents); 0 is
// never filled, 11 to 21 are spare.
const int kCombatantSlots = 22;
const int kFirstCombatantB = 6;
const int kLastCombatant = 10;

enum CombatOrder : int32_t {
    orderMelee = 0,     // "白兵"
    orderShooting = 1,  // "射撃"
    orderDefend = 2,    // "防御"
    orderTactic = 3,    // "戦術", set when a tactic is chosen
};

enum EngagementMode : int32_t {
    engagementScene = 0,     // the animated engagement scene
    engagementAuto = 2,      // resolved without the scene: nothing animated, no scene object made
};

struct EngagementCombatant {
    union {
        int32_t unit;                // battle unit id of the officer, 0 = empty record
        int32_t person;              // personal combat: person id
    };
    int32_t x;                       // scene x of the home place (side A 540, side B 380) or screen x
    int32_t y;                       // scene y of the home place (320 + formation row * 70) or screen y
    int32_t backRow;                 // 1 back row "後", 0 front "前"; 0 once his side has no front row left
    int32_t mirrored;                // 1 = drawn mirrored: side B, or the opponents
    union {
        int32_t slot;                // officer slot 0..4 in the unit
        int32_t actionsLeft;         // personal combat: actions left in this round
    };
    int32_t order;                   // CombatOrder; personal combat 0 attack, 1 secret or item art, 2 defend
    int32_t target;                  // target combatant index, 0 = none chosen
    int32_t tactic;                  // skill id of the chosen tactic with order 3, 0 none
    int32_t initiative;              // place in the order of action
    int32_t side;                    // BattleSide: sideA or sideB
    int32_t attackPower;             // of the last strike; in a skill use the acting unit's strength
    int32_t defencePower;            // last computed; in a skill use the target unit's strength
    int32_t actState;                // 0 not acted, 1 acting, 2 done; personal combat 0 may act, 1 acting or done
    int32_t leadFigure;              // sceneObjects index of his own figure
    union {
        int32_t figureCount;         // soldier figures shown, 0 once out
        int32_t playerCommanded;     // personal combat: 1 = the player chooses its commands
    };
    int32_t out;                     // 1 = out of the fight: soldiers, stamina or morale gone
    int32_t shownDamage;             // soldiers lost in the current action, shown as a rising number
    int32_t hp;                      // personal combat: hit points, at most 999
    int32_t spirit;                  // personal combat: "気力", at most 250 at the start
    union {
        int32_t savedOrder;          // order kept while joining an ally's attack
        int32_t partySide;           // personal combat: 0 the party, 1 the opponents
    };
    union {
        int32_t savedTactic;         // tactic kept while joining
        int32_t attackMod;           // personal combat: "攻"
    };
    union {
        int32_t savedActState;       // actState kept while joining
        int32_t defenceMod;          // personal combat: "防"
    };
    union {
        int32_t joiningAttack;       // 1 = joining an ally's attack now
        int32_t accuracyMod;         // personal combat: "命"
    };
    int32_t evasionMod;              // personal combat: "避"
    int32_t expFromHits;             // personal combat: experience gained by hitting
    int32_t expFromBeingHit;         // personal combat: experience gained by being hit
    int32_t actionsPerRound;         // personal combat
    int32_t reserved28[14];
};
static_assert(sizeof(EngagementCombatant) == 168, "EngagementCombatant is 42 ints");

struct EngagementContext {
    int32_t mode;                    // EngagementMode
    int32_t attackerUnit;            // battle unit id acting, side A
    int32_t defenderUnit;            // battle unit id targeted, side B; 0 for a tactic on a bare cell
    int32_t reserved3;
    union {
        int32_t attackerCellDefence; // defencePercent of the acting unit's cell
        int32_t protectedPerson;     // personal combat: combatant 1..10 whose fall ends the fight, 0 none
    };
    union {
        int32_t defenderCellDefence; // defencePercent of the target unit's cell
        int32_t keepMusic;           // personal combat: music handling
    };
    int32_t background;              // background picture: 0 land, 1 water; personal combat its own number
    union {
        int32_t statusMarker;        // map tactic: status sign shown afterwards
        int32_t keepHp;              // personal combat: 1 = hit points carried between fights
    };
    union {
        int32_t rolesSwapped;        // map tactic: 1 once turned back on its user
        int32_t noHelper;            // personal combat: 1 = no hired fighter joins
    };
    int32_t sideTacticA;             // skill id of side A's special tactic "特殊戦術", 0 "使用しない"
    int32_t sideTacticB;             // skill id of side B's special tactic
    int32_t naval;                   // 2 = naval engagement, else 0
    int32_t sceneZoom;               // engagement scene zoom, 100..150 percent
    int32_t panelsHidden;            // 1 = the order screen's status panels are hidden
    int32_t skill;                   // skill id of a map tactic or skill use
    int32_t sceneTint;               // 1 = black backdrop instead of the background picture
    int32_t reserved16[3];
    int32_t targetCell;              // battle-map cell of a map tactic or skill use
    int32_t sideTacticStateA;        // 0 not fired, 1 fired, 2 fired and the leader's turn given back
    int32_t sideTacticStateB;
    int32_t reserved22;
    int32_t fromMapCommand;          // map tactic: 1 = started by the tactic command, aimed at a castle cell
    int32_t personalCombat;          // 1 while personal combat runs
    int32_t noConsequences;          // personal combat: 1 = no injuries, no spoils
    int32_t reserved26[14];
};
static_assert(sizeof(EngagementContext) == 160, "EngagementContext is 40 ints");

extern EngagementCombatant combatants[kCombatantSlots];
extern EngagementContext engagementContext;

inline bool IsValidCombatantId(int id) { return id >= 0 && id < kCombatantSlots; }
