/*
 * Defines the storage for houses, local powers, their names and relation tables.
 */
#include "world/house.h"

House houses[kHouseSlots];
NameText houseNames[kHouseSlots];
LocalPower localPowers[kPowerSlots];
NameText powerNames[kPowerSlots];
HouseRelation houseRelations[kHouseSlots][kHouseSlots];
PowerRelation powerRelations[kHouseSlots][kPowerSlots];
