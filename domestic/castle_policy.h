// The delegation policy of castles.
#pragma once

// castle_policy.cpp
// The policy after "方針変更": manual, free, defence, transport and round
// again; a policy out of that range counts as manual.
int NextCastlePolicy(int policy);
// "方針変更": the castle's policy turns to NextCastlePolicy.
void ChangeCastlePolicy(int castle);
// The label of a policy as the screens show it; out of range reads as manual.
const char* CastlePolicyLabel(int policy);

// castle_policy_screen.cpp
void RunCastlePolicyScreen();
