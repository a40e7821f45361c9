// The fighters and the engagement state are world tables: the scenario
// clearing empties them and the growth rules read them.
#pragma once

#include "world/engagement_records.h"
