// The environment settings screen.
#pragma once

void ShowEnvironmentSettings();
