// House destruction, death and succession.
#pragma once

void KillPerson(int person, int heir);
