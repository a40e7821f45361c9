// War orders and proposals.
#pragma once

// war_orders_screen.cpp
void RunWarOrder();
void RunWarProposal();
