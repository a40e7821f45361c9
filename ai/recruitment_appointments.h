// The computer's recruiting of persons, its appointments and its auxiliaries.
#pragma once

// Reach of IsEnemyCastleNear: a road to an enemy castle, or a road or a short march.
enum EnemyReach : int {
    enemyByRoadOrMarch = 0,
    enemyByRoad = 1,
};

// 1 when a castle that is an enemy of UiState.actingHouse (another house's
// with no treaty towards it, or nobody's) is linked to the castle by road, or,
// for enemyByRoadOrMarch (and any reach but enemyByRoad), lies within 180
// map units of it; else 0. 0 for a castle not on the map.
int IsEnemyCastleNear(int castle, int reach);

void RecruitMasterlessPersons();
void ReorganiseCorpsAndCastles();
void DispatchAuxiliaries();
