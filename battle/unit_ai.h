// The computer's unit actions on the battle map.
#pragma once

#include "world/unit_action_notes.h"

void RunComputerUnitAction();
