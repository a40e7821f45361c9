#include "battle/war_orders.h"

// Not yet built: the daimyo's or corps commander's war order.
void RunWarOrder() {}

// Not yet built: a retainer's war proposal.
void RunWarProposal() {}
