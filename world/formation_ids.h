// Formations the rules name by id (data12/data13). A world must hold each
// (tools/world/fixed_ids.tsv lists what for; the world builder checks them).
#pragma once

const int kFormationDefault = 1;  // every unit without one of its own; "none" launches as this
const int kFormationFishScale = 2;
const int kFormationCraneWing = 3;
const int kFormationCrescent = 4;
const int kFormationArrowhead = 6;
const int kFormationRing = 7;
const int kFormationYoke = 8;
const int kFormationFirmLine = 12;
const int kFormationRabble = 13;  // the nameless officer's, uprisings' and local powers' armies
const int kFormationBackToWater = 14;
const int kFormationMountain = 15;
