// Visits to other persons.
#pragma once

// visits_screen.cpp
void RunVisitCommand();
