// Map tactics.
#pragma once

void RunMapTactic();
