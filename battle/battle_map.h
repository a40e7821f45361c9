// The battle map's cells are a world table: the scenario clearing empties it.
#pragma once

#include "world/battle_map.h"
