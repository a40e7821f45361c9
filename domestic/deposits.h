// Putting gold and goods into a castle and taking them out.
#pragma once

// deposits_screen.cpp
void RunDepositWithdrawScreen(int kind);
