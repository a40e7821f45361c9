// Punishments of retainers (処分). The punisher is always the acting person
// (uiState.actingPerson).
#pragma once

#include <cstdint>

// "減封" .. "追放"; a kind's availability flag is at index kind - 1.
enum PunishmentKind : int32_t {
    punishNone = 0,
    punishReduceFief = 1,  // "減封": amount the fief cut
    punishDemote = 2,      // "降格": amount the new grade
    punishConfiscate = 3,  // "没収": amount the item id
    punishDismiss = 4,     // "解任"
    punishBanish = 5,      // "追放"
};
const int kPunishmentKinds = 5;

struct PunishmentOrder {
    int32_t person;
    int32_t kind;    // PunishmentKind
    int32_t amount;
};

// punishments.cpp
// flags[kind - 1] := 1 when that kind cannot be used on the person.
void GetPunishmentAvailability(int person, int32_t* flags);
// The loyalty (affinity between the punisher and the person) the punishment leaves, at least 0.
int ComputePunishmentEffect(const PunishmentOrder& order);
// Carries out the punishment, or the person's defiance, with its scene when
// the player takes part; clears the order's kind and amount, and its person
// when he has left the punisher's house or was dismissed or banished. The
// caller checks availability.
void ApplyPunishment(PunishmentOrder& order);
// The fiefs a punisher below a daimyo pays his men, counted again into his
// expenses (a daimyo's stay as they are).
void RecountPunisherExpenses(int lord);

// punishments_screen.cpp
void RunPunishmentScreen();
