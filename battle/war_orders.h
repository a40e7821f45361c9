// War orders and proposals.
#pragma once

void RunWarOrder();
void RunWarProposal();
