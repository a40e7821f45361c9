// The computer's diplomacy between houses: a daimyo's target house, his
// demands, proposals, gifts and marriages, the pacts he breaks, and the aid a
// poor lord asks of a rich treaty partner. Every request goes through the
// score and executor of the player's diplomacy screen.
#pragma once

#include <cstdint>

#include "diplomacy/mission_order.h"
#include "world/house.h"

// What the daimyo knows of one other house while he decides, by house id.
struct HouseNeighbourEntry {
    int32_t neighbour;     // 1 when a road or a march joins one of our castles to one of theirs
    int32_t distance;      // the nearest distance between our castles and theirs, 9999 none
    int32_t fellowVassal;  // 1 when it is a vassal of the same liege as we
};
struct HouseNeighbourTable {
    HouseNeighbourEntry entries[kLastHouse + 1];
};

// diplomacy_decisions.cpp
// The acting daimyo's diplomacy for this turn.
void RunDaimyoDiplomacyAi();
// Fills the table for house H from the castles of H.
void BuildHouseNeighbourTable(HouseNeighbourTable& table, int house);
// The house H aims at: a neighbour not its vassal, the smallest, one without a
// treaty before one with, the least liked among equals. Written to
// House.targetHouse and returned, 0 when none.
int ChooseTargetHouse(const HouseNeighbourTable& table, int house);
// One proposal of a DiplomacyKind (alliance, vassalage or submission
// demand) to the best candidate: 1 when one was issued, 0 when none could be.
int ChooseDiplomaticProposal(const HouseNeighbourTable& table, int kind);
void SendGiftsAi(const HouseNeighbourTable& table);
// A lord or daimyo whose home castle runs short asks rich treaty partners for aid.
void RequestAidWhenWeak();
void FillAidRequestAmounts(DiplomacyOrder& order, int castle);
void ProposeMarriagesAi();
void ProposeMarriageToHouse(int bride);
void BreakPactsAi(const HouseNeighbourTable& table);
// The person the acting person sends on a mission of the kind (a
// DiplomacyKind or a PowerRequestKind, read by number) from his home castle
// or the given one; 0 when none may go.
int ChooseEnvoy(int kind, int castle);
// Builds, scores and, when the score is positive, sends one request of a
// DiplomacyKind to uiState.missionTarget; either castle may be 0.
void IssueDiplomaticRequest(int kind, int bride, int groom, int castle, int targetCastle);
