// War orders and proposals: a lord orders one of his castles to attack
// ("戦命令"), a retainer spends influence to propose an attack to his
// superior ("戦献策"). The target is picked on the map among the castles the
// army can reach; the army itself is the computer's composition.
#pragma once

#include <cstdint>

#include "world/list_row.h"

// Influence ("発言力") a war proposal costs.
const int32_t kWarProposalInfluence = 150;

// war_orders.cpp
// One row per castle on the map into rows (kCastleListRows, cleared first):
// greyed where the house owns it, has a treaty with its owner, or cannot
// reach it from castle from; ringed where it may be chosen. Returns the count.
int BuildTargetCastleRows(int house, int from, ListRow* rows);
// The selected castle's army marches on the target for the acting person's
// proposal, which then costs him his influence. 1 when it marched.
int CarryOutWarProposal(int target);

// war_orders_screen.cpp
void RunWarOrder();
void RunWarProposal();
// The target the player picks on the map among BuildTargetCastleRows', 0
// when he backs out.
int ChooseTargetCastle(int house, int from);
