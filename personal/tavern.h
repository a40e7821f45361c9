// The tavern, rumours and bodyguards.
#pragma once

#include <cstdint>

#include "talk/line_ids.h"

// tavern.cpp
// A drink costs the drinker this much gold and as many action points.
const int kDrinkPrice = 5;
// The tavern's entries, in the order its window lists them.
enum TavernEntry : int32_t {
    tavernDrink = 0,      // "酒を飲む"
    tavernJobs = 1,       // "仕事"
    tavernBodyguard = 2,  // "用心棒"
};
const int kTavernEntries = 3;
// What the tavern offers of each hand for hire; the figures are what the
// list shows, the fighter himself is made from his kind when he fights.
struct BodyguardOffer {
    int32_t kind;            // GameHeader.hiredHelper once hired
    const char* label;
    int32_t fee;
    int32_t leastCommerce;   // of the castle, before he is offered
    const char* stamina;
    const char* martialArts;
    const char* arts[3];
    int32_t greetingLine;
    int32_t spriteSet;
};
const int kBodyguardOfferCount = 5;
extern const BodyguardOffer kBodyguardOffers[kBodyguardOfferCount];
// What a drinker tells: the spoken line and the castle, item and person it names.
struct TavernRumour {
    int32_t line;
    int32_t castle;
    int32_t item;
    int32_t person;  // the masterless warrior named, else 0
};

// The hired bodyguard's kind 10..14; 0 when none, and for any other word.
int GetHiredBodyguard();
// greyed[TavernEntry]: 1 where the person cannot take the entry now.
void ComputeTavernMenuStates(int person, int32_t* greyed);
// 1 when the castle's trade is enough for the offer (0..4) to be made there.
int IsBodyguardOffered(int castle, int choice);
// Hires offer choice (0..4) at the castle for the person: pays the fee and
// keeps the hand for four month ends. 0 and nothing changes when another is
// hired, the castle does not offer him or the purse cannot pay.
int HireBodyguard(int person, int castle, int choice);
// The rumours: the dearest shop item of grade 3 or more at a castle drawn
// at random; news of a castle unknown to the house, which learns it for
// three turns; a masterless warrior and where he stays; the cheapest or
// dearest market of kind 0..5 (rice, horses, guns; low, high alternately),
// ties to the lowest castle id. Each gives lineTaleNothing when it finds
// nothing.
TavernRumour TellTavernRumour();
TavernRumour GainCastleInformation(int house);
TavernRumour TellTavernTopic();
TavernRumour TellMarketRumour(int kind);
// One drink: a rumour of a kind drawn at random, then the price paid.
// 0 and nothing heard or paid when the person cannot pay for it.
int DrinkAtTavern(int person, TavernRumour* heard);

// tavern_scenes.cpp
// Where the nameless figures sit beside the acting person's table: the
// patron at the next table, a companion or a hand at his own.
const int kTavernPatronX = 260;
const int kTavernCompanionX = 303;
// The tavern's nameless figures all wear the townsfolk's clothes.
const int kTownsfolkSet = 17;
// Frames the room is seen before anyone speaks.
const int kTavernOpeningFrames = 5;
// At the keeper's the acting person and those at the tables talk; in the
// drinker's tale and the hired hand's greeting everyone stands as placed.
const int kTavernTalkingPose = 17;
const int kTavernStandingPose = 0;
// The tavern room's backdrop with the acting person at his table and one
// nameless figure at otherX (mirrored, facing right, when otherMirrored is
// 1; drawn in otherSet), both in the pose, the figure left in *other.
// Returns the acting person's figure.
int OpenTavernRoom(int otherX, int otherMirrored, int otherSet, int pose, int* other);
// A townsman at the next table, in the pose.
void PlaceTavernPatron(int pose);
// Ends the tavern room's scene: its bubbles and pictures freed.
void CloseTavernRoom();
// The tavern room with the acting person, the keeper and a patron: the acting
// person says actorLine, then the keeper keeperLine (each only above 0).
void PlayTavernScene(int actorLine, int keeperLine);
// The same room with a drinking companion beside the acting person, who
// speaks first (each line only above 0).
void PlayTavernPairScene(int companionLine, int actorLine);
// A masterless person in play with ambition and no one he serves, drawn
// evenly; 0 when there is none. Draws once only when there is one.
int PickRandomMasterlessPerson();

// tavern_screen.cpp
// The tavern of the selected castle for the acting person.
void RunTavern();
// The drink with its rumour told in the tavern room.
void RunDrinkAtTavern();
// The list of hands for hire at the selected castle.
void RunHireBodyguard();
