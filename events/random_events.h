// Random world events: what the world draws for itself at every month end,
// before the historical events. Bad and good harvests, typhoons and
// earthquakes over scattered castles, castle lords breaking away, a child of
// the player's person coming of age, a travelling merchant, an imperial
// envoy to the house that served the court best, and the local powers'
// yearly tribute. Every draw comes from the kit's generator in a fixed
// order, so a seeded game replays.
#pragma once

#include <cstdint>

#include "world/item_ids.h"

// What RollRegionalDisaster draws for.
enum RegionalDraw : int32_t { regionalHarvest = 0, regionalTyphoon = 1, regionalEarthquake = 2 };
// What ApplyRegionalDisaster brings down on the castles it hits.
enum RegionalDisaster : int32_t {
    disasterPoorHarvest = 0,
    disasterRichHarvest = 1,
    disasterTyphoon = 2,
    disasterEarthquake = 3,
};
// The goods a local power sends as tribute.
enum TributeGoods : int32_t { tributeRice = 0, tributeHorses = 1, tributeGuns = 2 };

// The merchant's price, and the gold the player must hold before he comes.
const int32_t kMerchantPrice = 2000;
// The find the merchant falls back on when no rare item turns up.
const int32_t kMerchantFallbackItem = kItemChineseTeaCaddy;
// The most children the player's person has this way; the sixth is the last.
const int kMostChildrenComingOfAge = 6;
// Month ends a house waits after an imperial envoy's visit.
const int32_t kEnvoyCooldown = 6;

// --- random_events.cpp -------------------------------------------------------
// The whole month end's draw, in its order, for the new month.
void RunTurnRandomEvents();
// Draws whether a harvest, a typhoon or an earthquake (RegionalDraw) falls
// this month; a harvest is poor or, only when not poor, rich.
void RollRegionalDisaster(int kind);
// Hits each castle on the map one time in thirty (RegionalDisaster), then
// tells the player and pulses the hit castles when any was hit.
void ApplyRegionalDisaster(int type);
// Ambitious computer castle lords who hold little to their lord may found
// their own houses.
void CheckLordIndependence();
// A child of the player's person may come of age in his service.
void CheckChildComingOfAge();
// How many persons have the person for their father or mother.
int CountChildrenOf(int person);
// A travelling merchant may offer the player a rare find for 2000 gold.
void RunMerchantVisit();
// The merchant's find, paid and stored: draws a rare item nobody carries
// and the storehouse has room for. Returns the item, 0 when even the
// fallback find is full in the storehouse (nothing sold, nothing paid).
int SellMerchantFind(int person);
// The court sends an envoy to the house that served it best.
void RunImperialEnvoyVisit();
// The first local power of the court kind, 0 when there is none.
int FindCourtPower();
// The house the court would honour: friendship and contribution 100 or
// more and no recent visit, the highest contribution first (the lower id on
// ties); 0 when none is eligible.
int FindEnvoyHouse(int court);
// What the envoy's visit brings the house: fame, gold at the head's castle,
// the members' goodwill towards their lords; the contribution spent.
void GrantImperialEnvoy(int house, int court);
// Month 1: every local samurai band, merchant town and temple may pay
// tribute to the owner of its castle.
void CollectLocalPowerTribute();
void OfferLocalPowerTribute(int power);
// The goods (TributeGoods) a power of the kind sends on the die d (0..5);
// -1 for a kind that pays no tribute.
int TributeGoodsOf(int kind, int d);
// The base amount of the goods for a power of the kind and scale, before
// the friendship's share.
int TributeBaseAmount(int kind, int goods, int scale);

// --- random_events_screen.cpp ------------------------------------------------
// The sound and message of a regional event that hit castles, then the hit
// castles pulse on the map (flags by castle id).
void AnnounceRegionalDisaster(int type, const int32_t* hitFlags);
// The child's coming of age, and his first words to the parent.
void AnnounceComingOfAge(int child, int parent);
// The merchant's scene: his words, the question and, on yes, his thanks.
// Returns 1 when the player buys. The scene music is left playing.
int OfferMerchantWares(int person);
// The find named; then the map music returns.
void ShowMerchantFind(int item);
void EndMerchantVisit();
// The envoy's visit: the scene when the house is the player's, else a
// one-line notice.
void AnnounceImperialEnvoy(int house, int playersHouse);
// The power's spokesman and the tribute paid, when the player holds the castle.
void AnnounceTribute(int power, int goods, int amount);
