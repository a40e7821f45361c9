#include "domestic/training.h"

// Not yet built: the training screen of the selected castle.
void RunTrainingScreen() {}

// Not yet built: sends soldiers of the selected castle back to farming.
void RunReturnToFarmingScreen() {}
