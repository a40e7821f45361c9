// Personal combat.
#pragma once

void DrawPersonalCombatScene();
