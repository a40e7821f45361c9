// Personal combat: a party of up to four persons against up to four
// opponents, fought in rounds of turns in a small window over the strategy
// map. Slots 1-4 are the party (1 the player's person, 2-3 companions, 4 a
// client to protect or the hired fighter), slots 6-9 the opponents; slots 5
// and 10 stay empty.
#pragma once

// The result of a fight.
enum PersonalCombatResult : int {
    personalCombatOngoing = 0,
    personalCombatWon = 1,        // every opponent down
    personalCombatLost = 2,       // every party member down (also both at once)
    personalCombatProtectedFell = 3,
};

// The computer's aim when it looks for an art (ChoosePersonalCombatAiArt).
enum PersonalAiArtMode : int {
    personalAiAttack = 0,  // any striking art, else a plain attack
    personalAiHeal = 1,
    personalAiBoost = 2,   // an art raising a modifier the ally lacks
    personalAiSpirit = 3,  // the spirit gift
    personalAiSweep = 4,   // a striking art that hits every opponent, else a plain attack
};

const int kPersonalCombatArtRows = 300;   // rows of the arts list
const int kPersonalCombatArtLastPage = 30;  // pages of ten rows, numbered 0..30
const int kPersonalCombatItemRows = 5;
// One row of the arts or items list.
struct PersonalCombatRow {
    int art;       // skill id, 0 = no more rows (items: the item id)
    int disabled;  // 1 = cannot be used now
};

// The player's command window for his fighter in slot actor: returns once
// the action is queued, he defends, or the game is being closed. The window
// is installed at start-up; with none installed the computer commands him.
typedef void (*PersonalCombatCommands)(int actor);
void SetPersonalCombatCommands(PersonalCombatCommands commands);

// --- personal_combat.cpp -----------------------------------------------------
// Runs a whole fight set up by the caller (persons in slots 1-4 and 6-9, the
// context's background, noConsequences, noHelper, keepHp, keepMusic,
// protectedPerson) and returns its PersonalCombatResult, 0 when the game is
// being closed. Afterwards combatants, context and scene pool are clear and
// the scene kind is still the fight's: the caller switches back to the map.
int RunPersonalCombat();
void SetUpPersonalCombatants();
// The sheet and figure of uiState.actingCombatant (person uiState.currentOfficer).
void LoadPersonalCombatantGraphics();
// Turns until the fight is decided; at once when quitting.
int RunPersonalCombatRounds();
// The next fighter to act, or 0 after opening a new round.
int PickNextPersonalCombatant();
int CheckPersonalCombatOutcome();
// Queues actor's action against his target: skill 0 a plain attack, else a
// secret art; free = 1 spares the spirit cost (an art used through an item).
void QueuePersonalCombatAction(int actor, int skill, int free);
// The item the fighter in slot actor carries in the carried slot is used
// up when it is consumable.
void ConsumePersonalCombatItem(int actor, int slot);
// Frames until the queued action's effects have all ended.
void PlayPersonalCombatEffects();
// One frame of the fight over the strategy map.
void DrawPersonalCombatScene();
void DrawPersonalCombatBackground();
void DrawPersonalCombatStatus();
// Gold and a dropped item after a won fight.
void GrantPersonalCombatSpoils();

// --- personal_combat_rules.cpp -----------------------------------------------
// 1 when slot k holds a fighter (a valid person id).
int IsPersonalCombatantPresent(int k);
// 1 when slot k holds a fighter who still stands.
int IsPersonalCombatantStanding(int k);
// 1 when the person of slot k has the effect.
int PersonalCombatantHasEffect(int k, int effect);
// Standing fighters on the side opposite to k.
int CountStandingOpponents(int k);
// Fills rows (kPersonalCombatArtRows) with actor's arts; returns the last page.
int ListSecretArts(int actor, PersonalCombatRow* rows);
// 1 hit, 0 miss (also when the defender counters or dodges); skill 0 = plain attack.
int RollPersonalCombatHit(int attacker, int defender, int skill);
// One blow that has hit.
void ApplyPersonalCombatDamage(int attacker, int defender, int skill);
// A healing art on target.
void ApplyPersonalCombatHeal(int actor, int target, int skill);
// The defend command: spirit back (+10, +10 more with the calm effect, at
// most 250) and half damage until the fighter's next command.
void DefendPersonalCombatant(int actor);
// The computer's turn for one fighter.
void ChoosePersonalCombatAiAction(int actor);
// 1 when it queued an action; modes attack and sweep always do.
int ChoosePersonalCombatAiArt(int actor, int target, int mode);

// --- personal_combat_screen.cpp ----------------------------------------------
// The player's command window for actor: returns once his action is queued,
// he defends, or the game is being closed.
void ShowPersonalCombatCommands(int actor);
// 1 when an art was queued, 0 when the player backed out.
int ShowSecretArtWindow(int actor);
// 1 when an item's art was queued, 0 when the player backed out.
int ShowPersonalCombatItems(int actor);
// Fills kPersonalCombatItemRows rows, one per carried item.
void ListPersonalCombatItems(int actor, PersonalCombatRow* rows);
// 1 with actor's target set, 0 when the player backed out; skill 0 = plain attack.
int ChoosePersonalCombatTarget(int actor, int skill);
