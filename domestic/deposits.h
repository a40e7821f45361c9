// Putting gold and goods into a castle and taking them out.
#pragma once

void RunDepositWithdrawScreen(int kind);
