/*
 * Stores formation presets and loads them, checking a loaded form before use. A store writes the
 * form's file first, then a dated header. A load reads into a temporary and copies it only after a
 * full read. CheckLoadedFormation first runs BringIntoRange, which clears rows outside the army's
 * groups and rows and rows with bad values, and resets per-row fields. Each remaining officer is
 * then tested with MayStillMarch against the attack sortie's chief: passing rows get their troops
 * clamped, failing rows are cleared. Groups left without a leader row are cleared, and everything
 * is cleared when the first group's leader row is gone.
 */
#include "battle/formation_presets.h"

#include <cstdio>

#include "battle/army_launch.h"
#include "battle/sortie.h"
#include "shell/dialog.h"
#include "shell/ui_state.h"
#include "world/formation_ids.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/saved_games.h"
#include "world/table_file.h"

namespace {

const int kPathLength = 40;
const int kMarchPoints = 50;

void PresetFileName(char* name, int slot, int file) {
    // File 0 is the slot's header and file 1 the form; the name is cut to kPathLength characters.
    std::snprintf(name, kPathLength, "savedata\\gsave%d\\save%d.dat", slot, file);
}

bool IsStoredTroopType(int type) {
    // Accepts every type from troopFoot through troopMountedGuns except troopNaval.
    return type >= troopFoot && type <= troopMountedGuns && type != troopNaval;
}

// A row as the file gave it is kept only when every value can be trusted.
bool IsRowSound(const FormationRow& row) {
    // Officer 0 is allowed: the row is a nameless one.
    return row.inUse == 1 && (row.officer == 0 || (row.officer >= 1 && row.officer < personLimit)) &&
           IsStoredTroopType(row.troopType) && row.shipKind >= shipNone && row.shipKind <= shipIronclad &&
           (row.cannon == 0 || row.cannon == 1);
}

void ClearGroup(FormationBlock& form, int group) {
    for (int r = 0; r < kFormationGroupRows; ++r) ClearFormationRow(form.rows[group][r]);
}

void BringIntoRange(FormationBlock& form) {
    for (int g = 0; g < kFormationGroups; ++g) {
        for (int r = 0; r < kFormationGroupRows; ++r) {
            FormationRow& row = form.rows[g][r];
            // Rows past kArmyGroups or kArmyRows can never march, so they are cleared like unsound
            // ones.
            if (g >= kArmyGroups || r >= kArmyRows || !IsRowSound(row)) {
                ClearFormationRow(row);
                row.spare[0] = row.spare[1] = 0;
                continue;
            }
            row.unit = row.backRow = row.reserved9 = row.spare[0] = row.spare[1] = 0;
            // Only a group's leader row carries a formation; an out-of-range leader formation
            // becomes kFormationDefault.
            if (r > 0) {
                row.formation = 0;
            } else if (row.formation < 1 || row.formation >= kFormationIdEnd) {
                row.formation = kFormationDefault;
            }
            // A nameless row has its soldiers set again from its own stored count.
            if (row.officer == 0) SetNamelessRowSoldiers(row, row.soldiers);
        }
    }
}

// Whether the stored officer may still march here under the lord.
bool MayStillMarch(const FormationBlock& form, int group, int row, int lord) {
    const Person& p = persons[form.rows[group][row].officer];
    const Person& k = persons[lord];
    // The officer must be active with a nonzero birth year, and of the lord's house and location.
    if (p.state != personActive || p.birthYear == 0) return false;
    if (lord <= 0 || p.house != k.house || p.location != k.location) return false;
    const int player = gameHeader.playerPerson;
    // While the player acts, an officer with fewer than kMarchPoints (50) action points is
    // dropped.
    if (player > 0 && uiState.actingPerson == player && p.actionPoints < kMarchPoints) return false;
    // The leader row must hold the lord himself or someone whose superior is the lord; other rows
    // need a superior who is an officer of the group.
    if (row == 0) return form.rows[group][0].officer == lord || p.superior == lord;
    return IsFormationGroupOfficer(form, group, p.superior);
}

}  // namespace

void CheckLoadedFormation(FormationBlock& form) {
    BringIntoRange(form);
    // If this is not a valid person, every row with an officer is cleared.
    const int lord = GetSortieChief(sortieAttack);
    for (int g = 0; g < kArmyGroups; ++g) {
        for (int r = 0; r < kArmyRows; ++r) {
            FormationRow& row = form.rows[g][r];
            // Empty and nameless rows are neither tested nor clamped.
            if (row.inUse != 1 || row.officer <= 0) continue;
            if (!IsValidPersonId(lord) || !MayStillMarch(form, g, r, lord)) {
                ClearFormationRow(row);
            } else {
                ClampUnitTroops(row);
            }
        }
    }
    // A member was tested while the rows before his stood: he keeps his row
    // even when his superior's row, tested after his, was dropped.
    for (int g = 0; g < kArmyGroups; ++g) {
        // A group whose leader row is gone loses all its members.
        if (!IsFormationRowInUse(form.rows[g][0])) ClearGroup(form, g);
    }
    // With no first group leader, every group, beyond the army's too, is cleared.
    if (form.rows[0][0].inUse != 1) {
        for (int g = 0; g < kFormationGroups; ++g) ClearGroup(form, g);
    }
}

int SaveOrLoadFormationPreset(FormationBlock& form, int mode, int slot) {
    // Outside slots 0..5 nothing is read or written.
    if (slot < 0 || slot >= kPresetSlots) return 0;
    char formFile[kPathLength];
    char headerFile[kPathLength];
    PresetFileName(formFile, slot, 1);
    PresetFileName(headerFile, slot, 0);
    if (mode == presetStore) {
        // The form first: a slot never shows a date over a form it does not hold.
        if (WriteTable(formFile, form) != 0) {
            ShowMessage("データがありません");
            return 0;
        }
        const SaveSlotHeader header = MakeSlotHeader();
        WriteTable(headerFile, header);
        return 1;
    }
    FormationBlock read;
    // Reading into a temporary leaves the caller's form untouched when the read fails.
    if (ReadTable(formFile, read) != kTableRead) {
        ShowMessage("データがありません");
        return 0;
    }
    form = read;
    CheckLoadedFormation(form);
    return 1;
}
