#include "world/storehouse.h"

int32_t storehouse[kItemSlots];
