#include "world/master_data.h"

// Not yet built: reads the master data files data06 to data13, mgxy, mnem and anip00.
void LoadMasterData() {}
