// The computer's requests to local powers and its covert operations.
#pragma once

void RunLocalPowerRequestsAi();
void RunCovertOperationsAi();
