// Formation presets: the sortie screen stores the form being edited in one
// of six slots (savedata\gsaveN: save0.dat the dated header, save1.dat the
// form's 3072 bytes) and loads one back. A loaded form is outside input: its
// values are brought into range, and the officers who can no longer march
// from this castle under its lord are dropped, the others taking their
// present troops.
#pragma once

#include <cstdint>

#include "world/battle_unit.h"

enum PresetMode : int32_t { presetStore = 0, presetLoad = 1 };
const int kPresetSlots = 6;

// formation_presets.cpp
// Stores the form into slot 0..5 or loads it from there: 1 when done; 0,
// with "データがありません" shown and nothing stored or changed, when the
// form's file cannot be written or is missing or short.
int SaveOrLoadFormationPreset(FormationBlock& form, int mode, int slot);
// Brings a form read from a file into range and drops the rows that may not
// march from the sortie castle under its lord; without a leader for the
// first unit nothing is left.
void CheckLoadedFormation(FormationBlock& form);

// formation_presets_screen.cpp
// The six slots over the map: a click on one, confirmed, stores (presetStore)
// or loads (presetLoad) the form; a right click leaves it as it was.
void RunFormationPresetSlots(FormationBlock& form, int mode);
