// The order of a mission (MissionOrder): filled by a screen or a computer
// player, cleared to 0 before it is filled, read by the score and the
// executor of its family. Ten words whichever family reads it; each family
// reads them through its own layout.
#pragma once

#include <cstddef>
#include <cstdint>

// Diplomacy between houses.
struct DiplomacyOrder {
    int32_t envoy;         // person sent; 0 the nameless envoy
    int32_t targetHouse;   // house the envoy goes to
    int32_t gold;          // offered, or asked for by an aid request
    int32_t rice;          // offered, or asked for
    int32_t groom;         // marriage: a member of the target house
    int32_t bride;         // marriage: a member of the own house
    int32_t envoyCastle;   // the castle that sends him and pays
    int32_t ownHouse;      // the sending house
    int32_t targetCastle;  // the castle he visits; its lord receives him
    int32_t unused;
};

// Covert operations against another house.
struct CovertOrder {
    int32_t agent;         // person sent; 0 the nameless agent
    int32_t targetPerson;  // the person aimed at, 0 when the kind has none
    int32_t targetCastle;  // the castle struck (the target person's place when he is set)
    int32_t ownHouse;      // the sending house
    int32_t cost;          // the gold it costs
    int32_t unused[5];
};

// A request to a local power.
struct PowerRequestOrder {
    int32_t envoy;         // person sent; 0 the nameless envoy
    int32_t power;         // the local power asked, 1..399
    int32_t gold;          // a gift's gold, 1000..10000; 0 for every other kind
    int32_t requestKind;   // PowerRequestKind
    int32_t secondTarget;  // a house (mediation, defamation) or a castle (attack, plot, plunder); 0 none
    int32_t unused5[2];
    int32_t envoyCastle;   // the castle that pays and receives
    int32_t ownHouse;      // the requesting house
    int32_t unused9;
};

// The record itself: ten signed words, of which each layout above is a view.
const int kMissionOrderWords = 10;
union MissionOrder {
    int32_t words[kMissionOrderWords];
    DiplomacyOrder diplomacy;
    CovertOrder covert;
    PowerRequestOrder powerRequest;
};

static_assert(sizeof(DiplomacyOrder) == 40 && sizeof(CovertOrder) == 40 && sizeof(PowerRequestOrder) == 40 &&
                  sizeof(MissionOrder) == 4 * kMissionOrderWords,
              "a mission order is ten words");
// Each layout keeps its words at their places among the ten.
static_assert(offsetof(DiplomacyOrder, envoyCastle) == 4 * 6 && offsetof(DiplomacyOrder, ownHouse) == 4 * 7 &&
                  offsetof(DiplomacyOrder, targetCastle) == 4 * 8,
              "diplomacy layout");
static_assert(offsetof(CovertOrder, targetCastle) == 4 * 2 && offsetof(CovertOrder, ownHouse) == 4 * 3 &&
                  offsetof(CovertOrder, cost) == 4 * 4,
              "covert layout");
static_assert(offsetof(PowerRequestOrder, secondTarget) == 4 * 4 &&
                  offsetof(PowerRequestOrder, envoyCastle) == 4 * 7 && offsetof(PowerRequestOrder, ownHouse) == 4 * 8,
              "power-request layout");
