// The battle units and the war state are world tables: the scenario clearing
// empties them and the growth rules read them.
#pragma once

#include "world/battle_unit.h"
