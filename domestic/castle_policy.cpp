/*
 * Steps a castle's delegation policy round its values and names each, taking any value out of
 * range as manual.
 */
#include "domestic/castle_policy.h"

#include "world/castle.h"

namespace {

const char* const kPolicyLabels[] = {"無し", "委任（自由）", "委任（防衛）", "委任（輸送）"};

int KnownPolicy(int policy) { return policy >= policyManual && policy <= policyTransport ? policy : policyManual; }

}  // namespace

// After transport the sum equals the divisor, so the round starts again at 0.
int NextCastlePolicy(int policy) { return (KnownPolicy(policy) + 1) % (policyTransport + 1); }

void ChangeCastlePolicy(int castle) { castles[castle].policy = NextCastlePolicy(castles[castle].policy); }

const char* CastlePolicyLabel(int policy) { return kPolicyLabels[KnownPolicy(policy)]; }
