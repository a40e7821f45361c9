// Queries over the world tables.
#pragma once

int IsUnitPlayerControlled(int unit);
