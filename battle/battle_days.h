// Battle days, the acting order of units and the acting unit's turn.
#pragma once

// battle_days.cpp
// Handler of the acting order: the next unit to act by initiative (lowest id
// on ties) into uiState.actingUnit and the unit-action state; a new day when
// every present unit has acted; the end of battle when the end test says so.
void SelectNextActingUnit();
// The change of day: arrivals, upkeep, initiative, recovery on bases, the end
// test, the weather and the day counters.
void StartBattleDay();
// One officer's day: uiState.currentUnit's slot uiState.currentSlot eats his
// side's provisions, loses morale when starving or surrounded, adds to the
// unit's initiative, and his day counters and strategy points move on.
void ApplyDailyUpkeep(int unit, int slot);
// Handler of the unit-action state: the player commands his own units,
// except one a provocation has drawn out; that one, the computer's units and
// the delegated ones act on their own.
void RunActingUnitTurn();

// battle_days_screen.cpp
// One frame of the unseen battle's progress over the strategy map, unless
// the computer battles are hidden.
void ShowBattleDayScreen();
// The battle map at half scale with the units on the field.
void DrawBattleMiniMap();
// Lets go of the picture the mini-map keeps its ground in, at a battle's end.
void FreeBattleMiniMap();
// Five frames of the battle map with the acting computer unit's panel.
void ShowComputerUnitPanel();
