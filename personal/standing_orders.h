// Standing orders for subordinates: what each person serving the player
// directly does by himself in his own personal turn, month after month.
#pragma once

#include <cstdint>

#include "world/list_row.h"

// standing_orders.cpp
const int kOrdersRowsPerPage = 21;
// An amount of supplies bought or sold each month.
const int kLeastOrderAmount = 100;
const int kMostOrderAmount = 10000;
// The persons in play serving lord directly, in id order, into ids (room for
// personLimit ids); returns their count.
int ListOrderedSubordinates(int lord, int32_t* ids);
// 1 when target names something for an order of the kind: an ability 0..10,
// a supply 0..2, an item 1..199, a skill 1..299; 0 for kinds without one.
int IsStandingOrderTargetValid(int kind, int target);
// A new kind (0..7, never skill training, which no one can be set to) clears
// target and amount; the same kind keeps them. 0 when refused.
int SetStandingOrderKind(int person, int kind);
// The target of the person's order, when it names something for his kind;
// an item order may be left without one (0). 0 when refused.
int SetStandingOrderTarget(int person, int target);
// The monthly quantity of a supply order, brought to 100..10000.
void SetStandingOrderAmount(int person, int amount);

// standing_orders_screen.cpp
// The orders of the acting person's subordinates, a page at a time.
void RunStandingOrdersScreen();
// The label of an order kind; dashes for none and for a word out of range.
const char* StandingOrderKindLabel(int kind);
// What the target of an order of the kind is called; dashes when it names
// nothing, nullptr for kinds that have no target.
const char* StandingOrderTargetLabel(int kind, int target);
// The items a standing order may buy, by kind then id, with their price and
// the storehouse's count; returns the row count (rows holds kItemListRows).
int BuildStandingOrderItemRows(ListRow* rows);
// The item picked from those rows, 0 on a right click.
int PickStandingOrderItem();
