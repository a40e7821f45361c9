#include "personal/visit_pending.h"

// Not yet built: picks a random masterless person in play.
int PickRandomMasterlessPerson() { return 0; }
// Not yet built: walks an escort job to its destination hop by hop with its ambushes.
int ResolveJob(int, int, int) { return 0; }
// Not yet built: hands the player's held delivery to its addressee and pays the reward.
void CompleteDeliveryRequest() {}
