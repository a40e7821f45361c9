// Corps and their commanders.
#pragma once

void RunCorpsMenu();
