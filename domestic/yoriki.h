// Retainers attached to another lord.
#pragma once

void RunYorikiMenu();
