// Routines of the tavern and the castle requests that a visit calls.
#pragma once

// visit_pending.cpp
// A random masterless person in play, 0 when none.
int PickRandomMasterlessPerson();
// Walks the client from castle's request slot to its destination: 1 arrived
// and completed, 2 failed, 0 otherwise.
int ResolveJob(int castle, int slot, int client);
// The player's held delivery handed over in the running arrival scene.
void CompleteDeliveryRequest();
