// Retainers attached to another lord (与力): lent by their lord, who stays
// their dispatching master, to serve a commander, and recalled or given
// back. None of these commands costs action points.
#pragma once

#include <cstdint>

struct Person;

const int kYorikiSlots = 10;

// The working record of the yoriki screens and of a computer lord's lending,
// cleared whole by DispatchYoriki.
struct YorikiOrder {
    int32_t commander;             // who receives the yoriki; in the returns, the yoriki to go back
    int32_t persons[kYorikiSlots]; // the persons to lend, 0 empty
    int32_t directCount;           // the commander's own retainers (直臣), for display
    int32_t yorikiCount;           // the yoriki serving the commander, for display
};

// The entries of the yoriki menu, top to bottom.
enum YorikiMenuEntry : int32_t {
    yorikiAttach = 0,         // "与力付属"
    yorikiRecall = 1,         // "与力帰還"
    yorikiRequest = 2,        // "与力付属願い"
    yorikiGiveBack = 3,       // "与力戻し"
    yorikiOwnReturn = 4,      // "帰還願い"
};
const int kYorikiMenuEntries = 5;

// What a yoriki's own return costs in influence.
const int kOwnReturnPrice = 300;
// Months the lord leaves the player alone after he refuses an order or asks to return.
const int kLordOrderCooldown = 12;

// The player's word when he is ordered to serve another as yoriki: 1 when
// he goes. The question is installed at start-up; with none installed he
// refuses.
typedef int (*YorikiQuestion)();
void SetYorikiQuestion(YorikiQuestion question);

// yoriki.cpp
// Alive and in the game, or waiting to enter it; not dead of his wounds.
bool IsLiving(const Person& p);
// flags[entry] := 1 when the entry is greyed for the person.
void GetYorikiMenuAvailability(int person, int32_t* flags);
// 1 when the acting person may lend the person: one of his own retainers, not
// lent already, living, a woman only when the sexes are not told apart or
// the acting person is the player. For the lent persons themselves (lent 1)
// also not the commander, not the acting person's wife, and below castle lord.
int IsLendableRetainer(int acting, int person, int commander, int lent);
// 1 when the acting person may ask his lord for the person as a yoriki: one
// of the lord's retainers below castle lord, living, not the acting person,
// not the lord's wife, and not lent out already (his lender would be lost).
int IsRequestableYoriki(int acting, int person);
// The influence asked for the person as a yoriki: half his five abilities,
// a tenth of his lifetime merit and 100 for each man under him.
int YorikiRequestPrice(int person);
// 1 when the person's influence covers the price; exactly equal is enough.
int HasInfluenceFor(int person, int price);
// The person pays the price in influence (a reward is a price below 0),
// kept within its range.
void PayInfluence(int person, int price);
// The order's two counts for its commander; clears any slot naming him.
void CountCommanderRetainers(YorikiOrder& order);
// Lends the order's persons to its commander: mode 0 the acting person lends
// his own, mode 1 each goes from his present superior at the acting person's
// request. The player asked to go may refuse. Clears the order.
void DispatchYoriki(YorikiOrder& order, int mode);
// The person, and everyone under him, moves to his superior's home castle.
void FollowSuperiorsHomeCastle(int superior, int person);
// The order's commander word names a yoriki, who goes back to his
// dispatching master; a yoriki made castle lord stays, his castle returning
// to direct rule. Clears the order.
void ReturnYoriki(YorikiOrder& order);
// "帰還願い" granted: the acting person, a yoriki, goes back to the lord who
// lent him (ReturnYoriki) and pays kOwnReturnPrice; his lord then leaves him
// alone for kLordOrderCooldown months.
void ReturnOwnYoriki();

// yoriki_screen.cpp
// "与力命令を受けますか？": 1 when the player says yes.
int AskToServeAsYoriki();
void RunYorikiMenu();
// The window where the acting person sends up to ten of his direct
// retainers to one of them: the commander under commanderLabel with his two
// counts, extraRows lines that drawExtra (if any) draws from (x, y) below
// them, "派遣人物" and the persons, and "決定", active while ready(order) is
// 1, running decide(order). The three choices are menu items, or text
// buttons with textButtons. It opens with the pointer on the commander's
// choice. Until a right click.
void RunRetainerOrderWindow(int left, int top, int w, int h, const char* commanderLabel, int extraRows,
                            void (*drawExtra)(const YorikiOrder& order, int x, int y),
                            int (*ready)(const YorikiOrder& order), void (*decide)(YorikiOrder& order),
                            bool textButtons = false);
// pickMany 0: the commander, then his counts; 1: up to ten persons to lend.
void PickDirectRetainers(YorikiOrder& order, int pickMany);
