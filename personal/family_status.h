// Family and status commands.
#pragma once

void RunFamilyStatusMenu();
void RunIndependenceCommand();
