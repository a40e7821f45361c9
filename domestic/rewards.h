// Rewards a lord gives his retainers (論功行賞).
#pragma once

// rewards.cpp
// The person's given name takes the giver's first character in place of its
// own first one ("与字"); at most eight double-byte characters are kept.
void GrantNameCharacter(int person, int giver);

// rewards_screen.cpp
// The reward screen of the system menu ("論功行賞").
void RunRewardScreen();
