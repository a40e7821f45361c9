// The home castle and the tea party.
#pragma once

#include <cstdint>

#include "world/list_row.h"

// A tea party receives at most this many guests.
const int kTeaPartyMaxGuests = 5;
const int kTeaPartyFee = 250;
const int kTeaPartyActionPoints = 50;

// home_and_tea.cpp
// P and everyone under him, however deep, take uiState.selectedCastle as
// where they stand and live. Each person moves once, so a circle of
// superiors read from a save ends; person 0 heads nobody.
void SetHomeCastleRecursive(int p);
// Why the player cannot host now (no utensil, then gold, then action
// points), nullptr when he can.
const char* CheckTeaPartyHost(int host);
// The host's acquaintances who may come (alive, in play, no grudge against
// him), one row each in id order with the host's relations; the row count.
int GatherTeaPartyCandidates(ListRow* rows, int host);
// The best grade among the host's carried tea utensils, 0 without one.
int TeaUtensilGrade(int host);
// What every guest's friendship grows from at this host's party.
int ComputeTeaBase(int host);
// One guest's gains: with the host (uiState.actingPerson) and with every
// other guest ticked in rows; a grudge may end at the player's party.
void TeaWithGuest(int g, const ListRow* rows);
// The party itself for the guests ticked in rows: main guest, scene when the
// player takes part, every guest's gains, fee and action points. Nothing
// happens and nothing is paid without a guest. The main guest, 0 for none.
int HoldTeaParty(const ListRow* rows);
// A computer host's party: his guest list and the party.
void HostComputerTeaParty();

// home_and_tea_screen.cpp
void RunSetHomeCommand();
void RunTeaParty();
