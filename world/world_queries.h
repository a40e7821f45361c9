// Small questions about the world that every subsystem asks: distances, whose
// castle or unit this is, who serves whom, what a person's abilities come to
// with his items and wounds, whether an item is already about. None of them
// fails: an id that names no slot of its table gets the answer for "none".
#pragma once

#include "world/castle.h"
#include "world/house.h"

struct Person;

// world_queries.cpp
// |x1 - x2| + |y1 - y2|
// The distances are asked of every pair of cells and castles a search
// meets: they are inline.
// |a - b|
inline int AbsDifference(int a, int b) { return a < b ? b - a : a - b; }
inline int ManhattanDistance(int x1, int y1, int x2, int y2) {
    return AbsDifference(x1, x2) + AbsDifference(y1, y2);
}
// Map distance between two castles; the caller checks both ids.
inline int CastleDistance(int a, int b) {
    return ManhattanDistance(castles[a].mapX, castles[a].mapY, castles[b].mapX, castles[b].mapY);
}
// 1 when the unit's officer slot (0..4) still fights and leads troops of a
// type that a tactic with this main effect allows, else 0.
int CanUnitUseTactic(int unit, int slot, int effect);
// Every person's effective abilities from base, items and injury; every
// person's stamina refilled. Used when a scenario is prepared.
void RecomputeAllPersonAbilities();
// One person's effective abilities: base value plus the best item bonus for
// each ability, scaled by the injury, then the person is clamped.
void RecomputePersonAbilities(int person);
// 1 for the player's own person; 0 for person 0 (no player is person 0).
int IsPlayerPerson(int person);
// 1 when the turn engine will give the person turns as the player's: one of
// the scenario or generic persons (never the nameless officer, a temporary
// person or the placeholder), his slot filled, in play and alive, serving no
// house or a house in being, standing in and living at castles on the map.
int IsPlayablePerson(int person);
// 1 for the player's person and those whose superior he is; 1 for the
// nameless officer while the player is the acting person.
int IsPlayerOrPlayersRetainer(int person);
// 1 when the castle is owned and the player is its lord, stands in it while
// serving a house, commands its corps, or heads the house that rules it directly.
int IsCastleUnderPlayer(int castle);
// 1 when the battle unit is commanded by the player.
int IsUnitPlayerControlled(int unit);
// How far the person stands below a daimyo: 1 the daimyo's own retainer, 2 a
// step further, 3 further still; 0 for the nameless officer and the
// masterless, 99 for a daimyo. A dispatching master stands for the superior.
int GetVassalTier(int person);
// Active, living persons of his house under him: kind 0 whose superior he is,
// 1 those of them standing where he stands, 2 also those he dispatched.
// womenRule 1 leaves women out unless the sexes are not told apart.
int CountSubordinates(int person, int kind, int womenRule);
// Whether the lord stands within five steps above the person: 1 directly in
// the chain, 2 when the link to him runs through a dispatching master, else 0.
int IsInLordChain(int person, int lord);
// The lord a person's loyalty and wishes are towards: the master who lent
// him out when there is one, else his superior; 0 when he has neither.
int GetPersonLord(int person);
// Whether the lord stands anywhere above the person in his chain of lords:
// his lord (GetPersonLord), that one's lord, and on up. Asked of the person
// himself, whether his chain comes back to him. A circle higher up ends the
// walk once it has taken as many steps as there are persons.
bool ChainOfLordsReaches(int person, int lord);
// Whether the superior stands anywhere above the person in his chain of
// superiors, lenders left aside: his superior, that one's superior, and on
// up; bounded as ChainOfLordsReaches is. With auxiliariesSentHome, the chain
// as it stands once the superior has changed master and the men lent to him
// have gone home: one lent to him by a lender who has not died and still
// serves a house is walked to that lender; one whose lender is gone stays his.
bool ChainOfSuperiorsReaches(int person, int superior, bool auxiliariesSentHome = false);
// Whether the lord stands anywhere above the person in his chain of lords
// once the lenders who died or serve no house any more are dropped, as the
// posts will next drop them: the man such a lender lent answers to his
// superior. A lender in another house is still followed, also by a man who
// holds a post, though the recount has such a man let that lender go.
// Bounded as ChainOfLordsReaches is.
bool SettledChainOfLordsReaches(int person, int lord);
// Battle-map cell under a pixel of the battle map (23 cells of 32 pixels a row); 0 above the map.
int GetBattleMapCellAtPixel(int x, int y);
// 1 when the player's house knows the castle where the person stands; always 1 without a player.
int IsPersonVisibleToPlayer(int person);
// 1 when an active, living person carries the item in his five carried slots
// or an existing castle's shop offers it, else 0.
int IsItemInCirculation(int item);
// The full name of a person, the name of a house or of a castle: entry 0 is
// the table's own (person 0's dashes), an id outside the table gets "".
const char* PersonName(int person);
const char* HouseName(int house);
const char* CastleName(int castle);

// An id read from a record, brought into its table: the id when it names a
// person, house or castle slot of play, else 0 (nobody, no house, no castle).
int PersonOrNobody(int id);
inline int HouseOrNone(int id) { return id > 0 && id <= kLastHouse ? id : 0; }
int CastleOrNone(int id);
// A local power's id read from a record: the id when its slot holds a power
// of a known kind, else 0.
int PowerOrNone(int id);

// The acting person and the houses of the player and of the acting person.
// The subsystems grew several checks of the same ids, and they answer
// differently for ids outside play (person 0, the slots past personLimit, a
// house id past the last house), so each check keeps its own name.
// uiState.actingPerson when it names a person of play, else 0 (PersonOrNobody).
int ActingPersonOrNobody();
// uiState.actingPerson when it names a slot of the person table (the
// nameless officer and the slots past personLimit too), else 0.
int ActingPersonInTable();
// The acting person's record, unchecked: only for rules that run while a
// person of play acts.
Person& UncheckedActingPerson();
// uiState.actingHouse when it names a house of play, else 0 (HouseOrNone).
int ActingHouseOrNone();
// The acting person's house when the acting id names a slot of the person
// table and his house a slot of the house table above 0, else 0.
int ActingPersonHouseInTable();
// The house the acting person's record holds, unchecked, when the acting id
// names a slot of the person table (the nameless officer too), else 0.
int ActingPersonRecordedHouse();
// The house ActingPersonOrNobody()'s record holds, unchecked: the nameless
// officer's when nobody of play acts.
int ActingOrNobodyRecordedHouse();
// The player's house when the player is a person of play and his house a
// house of play, else 0.
int PlayerHouseOrNone();
// The player's house when the player's id names a slot of the person table
// and his house a slot of the house table above 0, else 0.
int PlayerHouseInTable();
// The house the player's record holds, unchecked, when the player's id names
// a person above 0 of the person table, else 0.
int PlayerRecordedHouse();
// The house the record of PersonOrNobody(player) holds, unchecked: the
// nameless officer's when the player is nobody of play.
int PlayerOrNobodyRecordedHouse();
// Whether the person stands at the castle the screens have selected; the
// caller checks the person id.
bool AtSelectedCastle(int person);
// Whether the person serves the master: his superior, or the master who lent
// him out, is the master. The caller checks the person id.
bool Serves(int person, int master);
// Whether the castle is on the map and held by the house (above 0).
bool IsHouseCastle(int castle, int house);
