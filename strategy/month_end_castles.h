// Castles at the month end: incomes, mine and port yields, the harvest, the
// garrison's rice, the market, the yearly growth, intelligence and unrest.
#pragma once

// month_end_castles.cpp
// Every owned castle's month, in id order, after recomputing all incomes.
void ProcessCastlesMonthly();
// Order slips, idle duties lose their edge, and a sharp intelligence duty
// brings the neighbourhood to the house's knowledge; ends with
// CheckPeasantUprising. Nothing for a castle without owner.
void UpdateCastleIntelligence(int castle);
// May set the castle's uprising flag: never in the first turns unless the
// difficulty is advanced, never while popular support is 70 or more.
void CheckPeasantUprising(int castle);
// New tavern requests and prices, the shop restocked in months 1 and 7, the
// trade stocks worn down, rice brought in at the harvest and horses and arms
// at the new year.
void UpdateCastleMarket(int castle);
// The new year's growth of the town, from its order and its fields.
void GrowCastleYearly(int castle);
