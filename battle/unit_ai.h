// The computer's unit actions on the battle map.
#pragma once

void RunComputerUnitAction();
