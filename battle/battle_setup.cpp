/*
 * Prepares a battle and the pictures, map, units and music it needs. SetUpBattle runs the steps in
 * order: it loads the tile and effect sheets and the map chosen by ChooseBattleMapNumber. It then
 * deploys units through PlaceUnitAtEntry and FindFreeDeployCellBesides, sets morale from affinity,
 * counts forces and starts the first battle day. Deployment passes its starting cell through
 * uiState.currentCell, so PlaceUnitAtEntry sets it before FindFreeDeployCell reads it.
 * LoadEffectSheets keeps the handles it displaces and FreeEffectSheets puts them back, with
 * sheetsHeld telling whether the saved handles are live.
 */
#include "battle/battle_setup.h"

#include <cstdio>
#include <initializer_list>

#include "battle/battle_days.h"
#include "battle/battle_end.h"
#include "battle/battle_map.h"
#include "battle/weather.h"
#include "kit/kit.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "talk/screen_wipes.h"
#include "world/battle_map.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/formation_ids.h"
#include "world/house.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

const int kBattleStartSound = 48;
const int kMusicBattle = 0;
const int kMusicOutnumbered = 1;  // the other side has half as many again
const int kMusicChannelMap = 0;
// The flag tile laid on layer 5 of a base built in the open field.
const int kBaseFlagTile = 2;

// Handles the battle's effect pictures displaced, put back at its end.
int displacedSheets[kBattleEffectSheets];
// The displaced pictures' loaded flags, put back with their handles.
int displacedLoaded[kBattleEffectSheets];
// True from LoadEffectSheets until FreeEffectSheets; while it is set, the arrays above hold the
// pre-battle handles.
bool sheetsHeld = false;

// These helpers give 0 for an invalid unit, and OriginOfUnit also for an invalid castle.
int LeaderOfUnit(int unit) { return IsValidBattleUnitId(unit) ? battleUnits[unit].slot[0].officer : 0; }
int OriginOfUnit(int unit) {
    const int castle = IsValidBattleUnitId(unit) ? battleUnits[unit].slot[0].originCastle : 0;
    return IsValidCastleId(castle) ? castle : 0;
}
int OwnerOfCastle(int castle) { return IsValidCastleId(castle) ? castles[castle].house : 0; }

// Only slots on the field move; routed, marching and empty slots keep their cell and status.
void MoveSlotsInto(int unit, int cell, int status) {
    for (int s = 0; s < kUnitOfficers; ++s) {
        OfficerSlot& slot = battleUnits[unit].slot[s];
        if (slot.status != slotOnField) continue;
        slot.cell = cell;
        slot.status = status;
    }
}

// The edge the army comes in at, by where it comes from on the strategy map.
int EntryFrom(int from, int to, int* facing) {
    const Castle& a = castles[from];
    const Castle& b = castles[to];
    const int dx = AbsDifference(a.mapX, b.mapX);
    const int dy = AbsDifference(a.mapY, b.mapY);
    // The axis with the larger gap wins, and ties go to left and right. Example: from (10, 5) to
    // (4, 8) gives dx 6 and dy 3, so the army enters at the right edge facing left.
    if (dx >= dy) {
        *facing = a.mapX >= b.mapX ? facingLeft : facingRight;
        return a.mapX >= b.mapX ? kEntryRight : kEntryLeft;
    }
    *facing = a.mapY >= b.mapY ? facingUp : facingDown;
    return a.mapY >= b.mapY ? kEntryBottom : kEntryTop;
}

// Returns whether the cell is usable, and keeps the usable cell nearest the entry by Manhattan
// distance; on a tie the first one found stays, as only a shorter distance replaces it.
bool IsDeployCell(int cell, int* best, int* bestDistance, int entryX, int entryY) {
    const BattleMapCell& c = battleMap[cell];
    // Cells with no move cost, with an occupant, or with terrain 5 or 6 are never used.
    if (c.moveCost <= 0 || c.occupant != 0 || c.terrain == 5 || c.terrain == 6) return false;
    const int distance = ManhattanDistance(c.x, c.y, entryX, entryY);
    // A *best below 0 means nothing has been found yet, so the first usable cell is taken whatever
    // its distance.
    if (*best < 0 || distance < *bestDistance) {
        *best = cell;
        *bestDistance = distance;
    }
    return true;
}

void ChooseBattleMusic() {
    int unit = 1;
    while (unit <= kLastBattleUnit && battleUnits[unit].slot[0].playerControlled != 1) ++unit;
    int track = kMusicBattle;
    if (unit <= kLastBattleUnit) {
        const bool attacker = battleUnits[unit].slot[0].side == sideAttacker;
        const int own = attacker ? warState.attackerSoldiers : warState.defenderSoldiers;
        const int other = attacker ? warState.defenderSoldiers : warState.attackerSoldiers;
        if (ComputePercentage(own, other) >= 150) track = kMusicOutnumbered;
    }
    // With music off, the start sound is skipped too.
    if (settings.musicOff != 0) return;
    PlaySoundEffect(kBattleStartSound, settings.soundEffectsOff);
    PlayMusic(track, kMusicChannelMap);
    StartMusic(kMusicChannelMap);
}

}  // namespace

void LoadEffectSheets() {
    char name[32];
    for (int i = 0; i < kBattleEffectSheets; ++i) {
        // Only a load made while nothing is held saves the current handles; a later load deletes
        // the battle's own sheets instead, so the saved ones stay the pre-battle ones.
        if (!sheetsHeld) {
            displacedSheets[i] = effectPictures[i];
            displacedLoaded[i] = effectPictureLoaded[i];
        } else {
            DeleteImage(effectPictures[i]);
        }
        // Files are numbered by slot from 000: efe000, efe001 and on.
        std::snprintf(name, sizeof name, "gdata\\g01\\efe%03d.gdat", i);
        effectPictures[i] = LoadImageFile(name);
        effectPictureLoaded[i] = 1;
    }
    sheetsHeld = true;
}

void FreeEffectSheets() {
    // Every loaded effect slot is freed: while sheets are held, battle slots get the saved handles
    // and flags back, and all other loaded slots are emptied.
    for (int i = 0; i < kEffectPictureSlots; ++i) {
        if (effectPictureLoaded[i] != 1) continue;
        if (sheetsHeld && i < kBattleEffectSheets) {
            DeleteImage(effectPictures[i]);
            effectPictures[i] = displacedSheets[i];
            effectPictureLoaded[i] = displacedLoaded[i];
        } else if (!sheetsHeld || i >= kBattleEffectSheets) {
            DeleteImage(effectPictures[i]);
            effectPictures[i] = 0;
            effectPictureLoaded[i] = 0;
        }
    }
    sheetsHeld = false;
}

int FindFieldBattleMap() {
    const int c = warState.battleCastle;
    if (!IsValidCastleId(c) || c == 0) return 0;
    const int h = OwnerOfCastle(OriginOfUnit(warState.attackerCommanderUnit));
    // Takes the first castle, in index order, that is linked to the battle castle and owned by the
    // attacker's origin house or by a house with a treaty with it; the link's value serves as the
    // map number, as in ChooseBattleMapNumber.
    for (int k = 1; k < kCastleSlots; ++k) {
        if (!IsCastleOnMap(k) || castleLinks[c][k] <= 0) continue;
        const int owner = castles[k].house;
        const bool friendly = owner == h || (IsValidHouseId(h) && IsValidHouseId(owner) && houseRelations[h][owner].treaty > 0);
        if (friendly) return castleLinks[c][k];
    }
    return 0;
}

int ChooseBattleMapNumber() {
    const int c = warState.battleCastle;
    // A siege uses the castle's siege map, or else kFallbackSiegeMap. A field battle uses the link
    // between the attacker's origin and the battle castle, then a friendly neighbour's link, then
    // kFallbackFieldMap. An invalid battle castle gives the field fallback even for a siege.
    if (!IsValidCastleId(c)) return kFallbackFieldMap;
    if (warState.fieldBattle == 0) return castles[c].siegeMap > 0 ? castles[c].siegeMap : kFallbackSiegeMap;
    const int o = OriginOfUnit(warState.attackerCommanderUnit);
    int number = castleLinks[o][c];
    if (number == 0) number = FindFieldBattleMap();
    return number > 0 ? number : kFallbackFieldMap;
}

void SetUpBattle() {
    const bool shown = warState.background == 0;
    const bool siegeAfterField = warState.result == resultFieldBattleWon;
    // For a siege after a field win, EndBattle has already wiped the screen out and skipped its
    // wipe-in.
    if (shown && !siegeAfterField) WipeOutScreen();
    uiState.sceneKind = kSceneBattleMap;
    // The tile sheet is reloaded except when the battle runs unseen with comBattleView at 2.
    if (!(warState.background != 0 && settings.comBattleView == 2)) {
        DeleteImage(mapTileSheet);
        mapTileSheet = LoadImageFile("gdata\\map0.gdat");
    }
    // Effect sheets are loaded only for a watched battle; FreeEffectSheets puts back what this
    // displaces.
    if (shown) LoadEffectSheets();
    uiState.selectedCastle = warState.battleCastle;
    // The second argument is 1 for a siege.
    LoadBattleMap(ChooseBattleMapNumber(), warState.fieldBattle == 0 ? 1 : 0);
    // Deployment comes first, because the count reads the statuses it sets.
    DeployBattleUnits();
    ResetBattleSlots();
    CountBattleForces();
    if (shown) {
        DeleteImage(strategyMapImage);
        // A siege after a field win keeps the music saved before the field battle, which EndBattle
        // plays again at the end.
        if (!siegeAfterField) {
            warState.savedMusic = settings.musicTrack;
            warState.savedMusicMode = settings.musicFrequency;
            ChooseBattleMusic();
        }
        WipeInBattleMap();
    }
    // The first day runs in the acting order's state, so that its end test
    // can end the battle at once.
    uiState.mainState = GameState::battleSchedule;
    StartBattleDay();
    // If the first day already ended the battle, its result stays and the weather is not started.
    if (uiState.mainState != GameState::battleSchedule) return;
    UpdateWeather(1);
    warState.result = resultRunning;
}

void DeployBattleUnits() {
    const int castleCell = FindCastleCell();
    if (castleCell >= 0) {
        const int c = warState.battleCastle;
        BattleMapCell& cell = battleMap[castleCell];
        warState.defenderBaseCell = castleCell;
        cell.castle = IsValidCastleId(c) ? c : 0;
        // The castle's stored defence becomes the cell's starting and maximum defence; EndBattle
        // writes the end value back.
        cell.castleDefence = IsValidCastleId(c) ? castles[c].defense : 0;
        cell.castleDefenceMax = cell.castleDefence;
    }
    // Commanders go first, so their bases exist before the other units look for their side's base.
    for (int commander : {warState.attackerCommanderUnit, warState.defenderCommanderUnit}) {
        if (!IsValidBattleUnitId(commander) || commander == 0) continue;
        if (battleUnits[commander].slot[0].status == slotEmpty) continue;
        PlaceUnitAtEntry(commander);
        if (battleUnits[commander].slot[0].formation == 0) {
            battleUnits[commander].slot[0].formation = kFormationDefault;
        }
    }
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        if (unit == warState.attackerCommanderUnit || unit == warState.defenderCommanderUnit) continue;
        OfficerSlot& lead = battleUnits[unit].slot[0];
        if (lead.status != slotOnField) continue;
        // Units still on the way are set marching instead of placed.
        if (lead.daysToArrive > 0) {
            lead.status = slotMarching;
            continue;
        }
        PlaceUnitAtEntry(unit);
        if (lead.formation == 0) lead.formation = kFormationDefault;
    }
}

void PlaceUnitAtEntry(int unit) {
    if (!IsValidBattleUnitId(unit) || unit == 0) return;
    OfficerSlot& lead = battleUnits[unit].slot[0];
    const bool attacker = lead.side == sideAttacker;
    const int ownBase = ClampCellIndex(attacker ? warState.attackerBaseCell : warState.defenderBaseCell);
    const int otherBase = ClampCellIndex(attacker ? warState.defenderBaseCell : warState.attackerBaseCell);
    const int commander = attacker ? warState.attackerCommanderUnit : warState.defenderCommanderUnit;
    // The side's base takes in every army from the commander's castle, the
    // commander's own included: a castle cell on the map is the defenders'
    // base from the start.
    if (ownBase > 0 && lead.originCastle == OriginOfUnit(commander)) {
        MoveSlotsInto(unit, ownBase, slotInBase);
        return;
    }
    // In a siege, each defending unit on the field goes into the castle.
    if (warState.fieldBattle == 0 && !attacker && lead.status == slotOnField && ownBase > 0) {
        MoveSlotsInto(unit, ownBase, slotInBase);
        return;
    }
    const int from = OriginOfUnit(unit);
    int to = IsValidCastleId(warState.battleCastle) ? warState.battleCastle : 0;
    // Defenders in a field battle come in from the direction of the attacker's home castle.
    if (warState.fieldBattle != 0 && !attacker) to = OriginOfUnit(warState.attackerCommanderUnit);
    int facing = facingUp;
    int entry = EntryFrom(from, to, &facing);
    if (otherBase > 0 && entry == otherBase && ownBase > 0) entry = ownBase;
    lead.facing = facing;
    // FindFreeDeployCell starts its search from uiState.currentCell, so it is set here first.
    uiState.currentCell = entry;
    const int cell = FindFreeDeployCell(unit);
    // With no cell found, FindFreeDeployCellBesides has already set the unit marching for one more
    // day.
    if (cell < 0) return;
    // Only a commander whose side has no base yet builds one at the cell it reached.
    if (unit != commander || ownBase > 0) return;
    BattleMapCell& base = battleMap[cell];
    // Terrain 4 or 6 sets the water flag before the cell's terrain becomes a base.
    if (base.terrain == 4 || base.terrain == 6) base.water = 1;
    base.tiles[5] = kBaseFlagTile;
    base.terrain = terrainBase;
    base.moveCost = kTerrainValues[terrainBase].moveCost;
    base.defencePercent = kTerrainValues[terrainBase].defencePercent;
    if (attacker) {
        warState.attackerBaseCell = cell;
    } else {
        warState.defenderBaseCell = cell;
    }
    MoveSlotsInto(unit, cell, slotInBase);
    // The base cell holds no occupant, since units inside it are slotInBase; an enemy standing
    // there is what BaseTakenBy sees.
    base.occupant = 0;
}

int FindFreeDeployCell(int unit) { return FindFreeDeployCellBesides(unit, -1); }

int FindFreeDeployCellBesides(int unit, int barred) {
    if (!IsValidBattleUnitId(unit)) return -1;
    BattleUnit& u = battleUnits[unit];
    const int entry = ClampCellIndex(uiState.currentCell);
    int found = -1;
    // The entry cell itself is taken when it is passable, free, not cell 0 and not barred; this
    // path leaves slot statuses as they are.
    if (battleMap[entry].moveCost > 0 && battleMap[entry].occupant == 0 && entry > 0 && entry != barred) {
        battleMap[entry].occupant = unit;
        for (int s = 0; s < kUnitOfficers; ++s) u.slot[s].cell = entry;
        return entry;
    }
    // The search keeps the cell nearest the entry cell's position.
    int distance = 0;
    for (int i = 1; i < kMapCells; ++i) {
        if (i != barred) IsDeployCell(i, &found, &distance, battleMap[entry].x, battleMap[entry].y);
    }
    // Cell 0 is the last resort, and only when it is free and passable.
    if (found < 0 && barred != 0) IsDeployCell(0, &found, &distance, battleMap[entry].x, battleMap[entry].y);
    if (found < 0) {
        // Nowhere to stand: the unit marches one more day and tries again.
        for (int s = 0; s < kUnitOfficers; ++s) {
            if (u.slot[s].status == slotOnField) u.slot[s].status = slotMarching;
        }
        u.slot[0].status = slotMarching;
        u.slot[0].daysToArrive = 1;
        return -1;
    }
    battleMap[found].occupant = unit;
    for (int s = 0; s < kUnitOfficers; ++s) {
        OfficerSlot& slot = u.slot[s];
        slot.cell = found;
        // Only slots with soldiers, stamina and a moraleCap of 50 or more take the field; the rest
        // move to the cell but keep their status.
        if (slot.soldiers > 0 && slot.stamina > 0 && slot.moraleCap >= 50) slot.status = slotOnField;
    }
    return found;
}

void ResetBattleSlots() {
    for (int unit = 1; unit <= kLastBattleUnit; ++unit) {
        for (int s = 0; s < kUnitOfficers; ++s) {
            OfficerSlot& slot = battleUnits[unit].slot[s];
            const int p = slot.officer;
            if (p <= 0 || !IsValidPersonId(p)) continue;
            int r = 0;
            // The leader is measured against its side's commander's leader, and every other
            // officer against its own unit's leader; an officer paired with itself is skipped.
            if (s == 0) {
                const int side = slot.side;
                r = LeaderOfUnit(side == sideAttacker ? warState.attackerCommanderUnit : warState.defenderCommanderUnit);
            } else {
                r = battleUnits[unit].slot[0].officer;
            }
            if (r <= 0 || !IsValidPersonId(r) || p == r) continue;
            const int a = affinity[p][r];
            int m = 100;
            // Affinity below 50 lowers morale to 75 + a / 2 (20 gives 85), affinity above 100
            // raises it by a quarter of the excess (140 gives 110), and anything from 50 to 100
            // gives 100.
            if (a < 50) m = 75 + a / 2;
            if (a > 100) m = 100 + (a - 100) / 4;
            // Points then move by 2m - 200: morale 85 costs 30 points, and morale 110 adds 20.
            slot.morale = m;
            // The day's upkeep and the unit's value clamps keep the points in range.
            slot.strategyPoints += 2 * m - 200;
        }
    }
}
