// The end of a battle.
#pragma once

void EndBattle();
