// The computer's diplomacy between houses.
#pragma once

void RunDaimyoDiplomacyAi();
void RequestAidWhenWeak();
