#include "domestic/recruit_person.h"

// Not yet built: moves the person into the offer's house under its lord with the offered fief, grade and castle.
void JoinHouse(int, int, ServiceOffer&) {}
