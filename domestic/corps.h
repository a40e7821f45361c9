// Corps and their commanders: a daimyo rules his castles directly or through
// corps, each commander holding the castles that name him. The corps menu
// also opens the castle lords' commands (castle_lords.h). No command of it
// costs action points.
#pragma once

#include "world/world_queries.h"

#include <cstdint>

#include "widgets/list_screen.h"

// The entries of the corps menu, top to bottom.
enum CorpsMenuEntry : int32_t {
    corpsNew = 0,              // "新規軍団"
    corpsExisting = 1,         // "既存軍団"
    corpsAppointLord = 2,      // "城主任命"
    corpsTransferLord = 3,     // "城主移転"
    corpsDismissLord = 4,      // "城主解任"
    corpsRequestCastle = 5,    // "城追加願い"
    corpsReturnCastle = 6,     // "城返上"
    corpsRequestResidence = 7, // "居城変更願い"
    corpsRequestLordship = 8,  // "城主任命願い"
};
const int kCorpsMenuEntries = 9;

// ToggleCastleCorps kinds.
enum CorpsCastleChoice : int32_t { corpsAddCastles = 1, corpsGiveBackCastles = 2 };

// The player's word on the post he is offered, asked with the offer's
// question: 1 when he takes it. The question is installed at start-up; with
// none installed he declines.
typedef int (*PostOfferQuestion)(const char* question);
void SetPostOfferQuestion(PostOfferQuestion question);

// corps.cpp
// flags[entry] := 1 when the entry is greyed for the person.
void GetCorpsMenuAvailability(int person, int32_t* flags);
// 1 when the castle is under the commander's direct command: for a daimyo his
// house's castles ruled directly, for a corps commander the castles of his
// corps, for anyone of lower rank any castle of his house.
int IsUnderDirectCommand(int commander, int castle);
// A corps' policy after "方針変更": free, defence, transport and round again;
// a castle left manual, or with a stray value, starts at free.
int NextCorpsPolicy(int policy);
// The corps policy of the castle set to free when it is manual or stray.
void SettleCorpsPolicy(int castle);
// "方針変更": the castle's corps policy turns to NextCorpsPolicy.
void ChangeCorpsPolicy(int castle);
// The corps works to one policy, its commander's castle's: every castle of
// that castle's house in the commander's corps takes it.
void SpreadCorpsPolicy(int commander, int castle);
// What a corps commander pays in influence to have the castle added: 500 + 200 x scale.
int CastleAdditionPrice(int castle);
// The influence a castle handed back earns: 100 + 25 x scale.
int CastleReturnReward(int castle);
// The castle's lord is offered command of a new corps made of his castle;
// the player as that lord may decline.
void OfferCorpsCommand(int castle);
// The castle joins the commander's corps; its lord serves the commander as
// an attached retainer.
void AddCastleToCorps(int commander, int castle);
// The castle leaves its corps: an attached lord goes back to his master's
// service and keeps it, any other lord loses it and moves to the commander's
// home castle (the house head's when it had no commander).
void ReturnCastleToDirectRule(int castle);
// A follower of a lord who lost his castle: a lent man goes back to his
// lender unless the lender is the one his superior serves; anyone else goes
// to his superior's home castle; then those who lived with him follow him.
void ReassignCastleFollowers(int person);
// The corps list's rows for the acting person's house: the head's direct
// rule first (loyalty 999), then each corps commander. Castles of a corps the
// player does not command left manual are made free. Returns the row count.
int BuildCorpsRows(ListRow* rows);
// Every castle on the map, pickable (white ring) where the acting person may
// ask his superior for it: his house's, its lord neither of them, under the
// superior's direct command. Returns the row count and sets the page.
int BuildRequestCastleList(ListRow* rows, ListPage* page);

// corps_screen.cpp
// The offer's question put to the player: 1 when he says yes.
int AskToTakePost(const char* question);
void RunCorpsMenu();
// A request to one's superior for a castle of BuildRequestCastleList: the
// castle picked on the map, its price(castle) in influence asked with
// lackHead and askHead (AskInfluencePrice), the request said in the line and
// granted. The castle granted, 0 when the player backed out; the caller
// carries it out and takes the price.
int AskSuperiorForCastle(int (*price)(int castle), const char* lackHead, const char* askHead, int line);
// The daimyo's screen of one corps (or of his direct rule).
void RunCorpsScreen(int commander);

// corps.cpp, shared with the castle lords and the yoriki
// The offer of a post by the acting person: a scene when he or the person
// is the player, the offer's line (the castle named when castle is above 0),
// the player's own answer to question when he is offered it, and the
// answer. A post taken raises the acting person's standing with the person
// (twice over with one who values honour). 1 when the post is taken: a
// computer-run person always takes it.
int OfferPost(int person, int offerLine, int castle, const char* question);
// The castles' and houses' counts after the player changed who serves where.
void RecountOrganisation();
// The castle's scale, small for a castle or scale that is not one.
int KnownCastleScale(int castle);
// The person asks his superior in the request's line, and the superior grants it.
void SayRequestGranted(int person, int superior, int requestLine);
