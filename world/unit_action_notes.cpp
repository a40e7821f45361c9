/*
 * Defines the single shared notes record that every computer unit turn reuses.
 */
#include "world/unit_action_notes.h"

UnitActionNotes unitActionNotes;
