// The order of a mission between houses: filled by a screen or a computer
// player, cleared to 0 before it is filled, read by the score and the
// executor of its family. Ten words whichever family reads it.
#pragma once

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

static_assert(sizeof(DiplomacyOrder) == 40 && sizeof(CovertOrder) == 40 && sizeof(PowerRequestOrder) == 40,
              "a mission order is ten words");
