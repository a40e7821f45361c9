/*
 * Defines the storage for the master catalogue tables. Being static storage, they start all zero
 * until LoadMasterData copies each file's whole image over them at start-up.
 */
#include "world/master_defs.h"

ItemDef itemDefs[kItemSlots];
NameText itemNames[kItemSlots];
SkillDef skillDefs[kSkillSlots];
NameText skillNames[kSkillSlots];
EffectDef effectDefs[kEffectSlots];
NameText effectNames[kEffectSlots];
FormationDef formationDefs[kFormationSlots];
NameText formationNames[kFormationSlots];
AnimFrame animFrames[kAnimMotions][kAnimFramesPerMotion];
TileRect mapTileRects[kMapTileSlots];
NameText terrainNames[kTerrainSlots];
