// Visits to other persons.
#pragma once

void RunVisitCommand();
