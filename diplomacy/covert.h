// The covert operation screen.
#pragma once

void RunCovertOperationScreen(int kind);
