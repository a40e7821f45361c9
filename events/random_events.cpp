/*
 * Draws the month-end random events and writes them into the world records: regional disasters on
 * scattered castles, lords breaking away, the player's child coming of age, the merchant, the
 * imperial envoy and the local powers' tribute. RunTurnRandomEvents is the single entry and calls
 * each roll in a fixed order, and every roll draws from KitRand, so adding, removing or reordering
 * a draw shifts every later result. Each roll changes castles, persons, houses or relations first
 * and clamps what it changed. Only then does it call the screen functions to tell the player.
 */
#include "events/random_events.h"

#include <algorithm>
#include <initializer_list>

#include "diplomacy/covert.h"
#include "events/house_changes.h"
#include "kit/kit.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/record_upkeep.h"
#include "world/storehouse.h"
#include "world/world_queries.h"

namespace {

// A regional draw of one in ten, and the share of castles it then hits.
const int kRegionalDie = 3000;
const int kRegionalOdds = 300;
// An earthquake passes on 100 draws in 12000, one month in 120, and it is rolled every month.
const int kEarthquakeDie = 12000;
const int kEarthquakeOdds = 100;
// This is drawn against kRegionalDie, not a die of its own: 100 in 3000 hits about one castle in
// thirty.
const int kCastleHitOdds = 100;
// After an earthquake a castle keeps 60 % of its public order, and never more than this.
const int32_t kShakenOrderCap = 100;

// A lord breaks away only with this much ambition, and only while his hold
// to his lord stays below the mark.
const int32_t kBreakawayAmbition = 7;
// The chance in a thousand is twenty per point of ambition plus how far the loyalty score falls
// below this mark. At ambition 8 and a score of 200 that is 160 + 50 = 210.
const int kLoyaltyMark = 250;

// The age is counted as year minus birth year, and youngParentBirths equal to 1 waives it. The
// child is given kComingOfAgeAge as its age.
const int32_t kParentAge = 30;
const int32_t kComingOfAgeAge = 12;
const int32_t kParentAffinity = 85;

const int kMerchantDie = 2500;
// The merchant comes only when the draw exceeds this, on 2401 to 2499: 99 chances in 2500, about 4
// %.
const int kMerchantOdds = 2400;
const int kMerchantTries = 100;
// Item ids are drawn from 0 to 199.
const int kItemDraw = 200;

// Both the friendship and the contribution with the court must reach this before a house can be
// chosen.
const int32_t kEnvoyThreshold = 100;
const int32_t kEnvoyContributionCost = 100;
const int32_t kEnvoyFame = 300;
const int32_t kEnvoyGold = 5000;
const int32_t kEnvoyGoodwill = 10;

// The least friendship, after clamping to 0..200, that lets a power pay tribute at all.
const int32_t kTributeFriendship = 100;

const int kHarvestMonth = 9;
const int kRichHarvestMonth = 7;
const int kNewYearMonth = 1;
const int kTournamentMonth = 7;
// Coming of age is checked only while the header's births value is below this; births also picks
// the child's sex.
const int kNoChildrenRule = 3;

// The id must be positive and valid, the state active and a birth year set. The merchant, the
// child and the envoy notice all require this of the player's person.
bool IsPlayingPerson(int person) {
    return person > 0 && IsValidPersonId(person) && persons[person].state == personActive &&
           persons[person].birthYear != 0;
}

// The share a typhoon or an earthquake leaves of a development.
void ScaleDown(int32_t& value, int32_t percent) { value = value * percent / 100; }

// A harvest only marks the castle. A typhoon keeps 80 to 95 % of five developments, and an
// earthquake keeps 75 to 90 % of three. Each disaster draws its share once for all of its
// developments.
void StrikeCastle(Castle& c, int type) {
    switch (type) {
        case disasterPoorHarvest: c.harvest = harvestPoor; break;
        case disasterRichHarvest: c.harvest = harvestRich; break;
        case disasterTyphoon: {
            // KitRand() % 16 + 5 is 5..20 lost, so a draw of 7 keeps 88 % and turns agriculture
            // 500 into 440.
            const int32_t kept = 100 - (KitRand() % 16 + 5);
            for (int32_t* v : {&c.agriculture, &c.commerce, &c.defense, &c.smithing, &c.ranch}) ScaleDown(*v, kept);
            break;
        }
        case disasterEarthquake: {
            const int32_t kept = 100 - (KitRand() % 16 + 10);
            for (int32_t* v : {&c.commerce, &c.defense, &c.smithing}) ScaleDown(*v, kept);
            // Public order falls to 60 % and is then capped: 250 becomes 150 and then 100, while
            // 90 becomes 54 and stays.
            ScaleDown(c.publicOrder, 60);
            if (c.publicOrder > kShakenOrderCap) c.publicOrder = kShakenOrderCap;
            break;
        }
        default: break;
    }
}

// Rice, horses or guns on the castle's stock.
int32_t& StockOf(Castle& c, int goods) {
    // Any goods other than horses or guns, rice included, land on provisions.
    if (goods == tributeHorses) return c.horses;
    if (goods == tributeGuns) return c.guns;
    return c.provisions;
}

// The player holds the castle for the power's tribute: as its lord, its corps
// commander, or as the daimyo who rules it directly.
bool PlayerReceivesTribute(const Castle& c, int house) {
    // The lord is checked first. When a corps commander is set, only he is asked and the house
    // head is not.
    if (IsPlayerPerson(c.lord) == 1) return true;
    if (c.corpsCommander > 0) return IsPlayerPerson(c.corpsCommander) == 1;
    return IsPlayerPerson(houses[house].head) == 1;
}

}  // namespace

void RunTurnRandomEvents() {
    const int month = gameHeader.month;
    if (month == kNewYearMonth) {
        // The harvest mark is cleared in month 1 before any draw, so a harvest set in month 9
        // lasts until the new year.
        for (int c = 1; c <= kLastCastle; ++c) castles[c].harvest = harvestNone;
    }
    if (month == kHarvestMonth) RollRegionalDisaster(regionalHarvest);
    // In month 9 the harvest is rolled before the typhoon, so both may strike that month.
    if (month == kRichHarvestMonth || month == kHarvestMonth) RollRegionalDisaster(regionalTyphoon);
    RollRegionalDisaster(regionalEarthquake);
    CheckLordIndependence();
    if (month == kNewYearMonth && gameHeader.births < kNoChildrenRule) CheckChildComingOfAge();
    RunMerchantVisit();
    RunImperialEnvoyVisit();
    if (month == kNewYearMonth) CollectLocalPowerTribute();
    // The tournament flag survives only through month 7 and is cleared in every other month.
    if (month != kTournamentMonth) progressFlags[kTournamentOfferedFlag] = 0;
}

void RollRegionalDisaster(int kind) {
    switch (kind) {
        case regionalHarvest:
            // The rich harvest is drawn only when the poor one fails. A poor harvest therefore
            // comes 10 % of the time and a rich one 0.9 × 10 = 9 %.
            if (KitRand() % kRegionalDie < kRegionalOdds) {
                ApplyRegionalDisaster(disasterPoorHarvest);
            } else if (KitRand() % kRegionalDie < kRegionalOdds) {
                ApplyRegionalDisaster(disasterRichHarvest);
            }
            break;
        case regionalTyphoon:
            if (KitRand() % kRegionalDie < kRegionalOdds) ApplyRegionalDisaster(disasterTyphoon);
            break;
        case regionalEarthquake:
            if (KitRand() % kEarthquakeDie < kEarthquakeOdds) ApplyRegionalDisaster(disasterEarthquake);
            break;
        default: break;
    }
}

void ApplyRegionalDisaster(int type) {
    if (type < disasterPoorHarvest || type > disasterEarthquake) return;
    // The flags are indexed by castle id with slot 0 unused, and they are handed on so the screen
    // pulses only the castles hit.
    int32_t hit[kCastleSlots] = {};
    bool any = false;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        // Every castle on the map takes a draw whether or not it is hit, so the number of castles
        // changes all later draws.
        if (KitRand() % kRegionalDie >= kCastleHitOdds) continue;
        StrikeCastle(castles[c], type);
        ClampCastleValues(c);
        hit[c] = 1;
        any = true;
    }
    // Nothing is shown when the regional draw passed but no castle was hit.
    if (any) AnnounceRegionalDisaster(type, hit);
}

void CheckLordIndependence() {
    for (int c = 1; c <= kLastCastle; ++c) {
        if (!IsCastleOnMap(c)) continue;
        const int lord = PersonOrNobody(castles[c].lord);
        if (lord == 0 || IsPlayerPerson(lord) == 1) continue;
        const Person& l = persons[lord];
        if (l.status >= statusDaimyo || l.ambition < kBreakawayAmbition) continue;
        const int distance = kLoyaltyMark - ComputeLoyaltyScore(lord);
        // A lord at or above the loyalty mark never breaks away.
        if (distance <= 0) continue;
        if (KitRand() % 1000 < 20 * l.ambition + distance) DeclareIndependence(lord, 0);
    }
}

int CountChildrenOf(int person) {
    if (person <= 0 || !IsValidPersonId(person)) return 0;
    int n = 0;
    // Every person slot is scanned. A person listed as father or as mother counts once.
    for (int p = 1; p < personLimit; ++p) {
        if (persons[p].father == person || persons[p].mother == person) ++n;
    }
    return n;
}

void CheckChildComingOfAge() {
    const int parent = gameHeader.playerPerson;
    if (!IsPlayingPerson(parent)) return;
    Person& p = persons[parent];
    // Under 30 the check stops unless youngParentBirths is exactly 1.
    if (gameHeader.year - p.birthYear < kParentAge && gameHeader.youngParentBirths != 1) return;
    if (p.status == statusMasterless) return;
    const int n = CountChildrenOf(parent);
    if (n >= kMostChildrenComingOfAge) return;
    const int spouse = p.spouse > 0 && IsValidPersonId(p.spouse) ? p.spouse : 0;
    // Once the gates pass, the first child always comes. With children already, the birth is
    // refused 950 times in 1000 without a spouse and 500 times with one.
    if (n >= 1 && KitRand() % 1000 < (spouse == 0 ? 950 : 500)) return;
    int sex = sexMale;
    // With births 0 the value is KitRand() % 200 / 100, which is 0 or 1. With births 2 it is
    // female, and otherwise male.
    if (gameHeader.births == 0) sex = KitRand() % 200 / 100;
    if (gameHeader.births == 2) sex = sexFemale;
    const int child =
        CreateGenericPerson(HouseOrNone(p.house), CastleOrNone(p.location), parent, kGenericSlotKind, sex);
    // With no free person slot, nothing is announced.
    if (child == 0) return;
    Person& c = persons[child];
    // The player's person fills the parent slot of his or her own sex. The other slot takes the
    // spouse, or 0 when there is none.
    if (p.sex == sexFemale) {
        c.mother = parent;
        c.father = spouse;
    } else {
        c.father = parent;
        c.mother = spouse;
    }
    c.superior = parent;
    // Only the parent's affinity towards the child is set before the sync.
    affinity[parent][child] = kParentAffinity;
    SyncPersonRelation(parent, child);
    c.house = HouseOrNone(p.house);
    c.location = CastleOrNone(p.location);
    c.homeCastle = c.location;
    c.status = statusRetainer;
    c.grade = gradeNone;
    c.birthYear = gameHeader.year - kComingOfAgeAge;
    // Kinship and posts are rebuilt only after every field of the child is set, and before the
    // announcement names him.
    RebuildKinship();
    RecomputePosts();
    AnnounceComingOfAge(child, parent);
}

void RunMerchantVisit() {
    const int person = gameHeader.playerPerson;
    if (!IsPlayingPerson(person)) return;
    // Gold is checked before the draw, so a poor player consumes no draw. The price is taken only
    // in SellMerchantFind.
    if (persons[person].gold < kMerchantPrice || KitRand() % kMerchantDie <= kMerchantOdds) return;
    if (OfferMerchantWares(person) == 1) {
        const int item = SellMerchantFind(person);
        if (item > 0) ShowMerchantFind(item);
    }
    // This runs whether or not the player buys, to restore the music that OfferMerchantWares left
    // playing.
    EndMerchantVisit();
}

int SellMerchantFind(int person) {
    if (!IsValidPersonId(person)) return 0;
    int item = 0;
    // There are up to 100 draws. The first item of horse kind or above that has room in the
    // storehouse and for which IsItemInCirculation returns 0 ends the loop.
    for (int t = 0; t < kMerchantTries && item == 0; ++t) {
        const int id = KitRand() % kItemDraw;
        // Id 0 is the empty place, never an item to sell.
        if (id > 0 && itemDefs[id].kind >= itemHorse && storehouse[id] < kStorehouseCap &&
            IsItemInCirculation(id) == 0) {
            item = id;
        }
    }
    // The fallback find has to fit in the storehouse as any other: without
    // room the sale falls through and the player keeps his gold.
    if (item == 0) item = kMerchantFallbackItem;
    if (storehouse[item] >= kStorehouseCap) return 0;
    // Gold is taken only once the item is sure of a place in the storehouse.
    persons[person].gold -= kMerchantPrice;
    ClampPersonValues(person);
    storehouse[item] += 1;
    return item;
}

int FindCourtPower() {
    for (int p = 1; p <= kLastPower; ++p) {
        // When more than one power is of the court kind, the lowest id wins.
        if (localPowers[p].kind == powerCourt) return p;
    }
    return 0;
}

int FindEnvoyHouse(int court) {
    if (court <= 0 || !IsValidPowerId(court)) return 0;
    int best = 0;
    int32_t bestContribution = 0;
    for (int h = 1; h <= kLastHouse; ++h) {
        if (houses[h].head <= 0 || houses[h].envoyCooldown > 0) continue;
        const PowerRelation& r = powerRelations[h][court];
        if (r.friendship < kEnvoyThreshold || r.contribution < kEnvoyThreshold) continue;
        // The comparison is strict, so among houses with equal contribution the lower id stays.
        if (best == 0 || r.contribution > bestContribution) {
            best = h;
            bestContribution = r.contribution;
        }
    }
    return best;
}

void GrantImperialEnvoy(int house, int court) {
    if (house <= 0 || !IsValidHouseId(house) || court <= 0 || !IsValidPowerId(court)) return;
    PowerRelation& r = powerRelations[house][court];
    // The contribution is spent first, so a house at exactly 100 drops to 0 and must earn the
    // threshold again.
    r.contribution -= kEnvoyContributionCost;
    ClampPowerRelation(house, court);
    House& h = houses[house];
    h.fame += kEnvoyFame;
    ClampHouseFame(house);
    // The cooldown keeps FindEnvoyHouse from picking this house again until it runs out.
    h.envoyCooldown = kEnvoyCooldown;
    const int head = PersonOrNobody(h.head);
    // A house without a valid head still gets the house fame and the cooldown, but no person fame
    // or gold.
    if (head > 0) {
        persons[head].fame += kEnvoyFame;
        ClampPersonValues(head);
        const int castle = CastleOrNone(persons[head].location);
        if (IsCastleOnMap(castle)) {
            castles[castle].gold += kEnvoyGold;
            ClampCastleValues(castle);
        }
    }
    for (int p = 1; p < personLimit; ++p) {
        const Person& m = persons[p];
        // A member is one of the house by his record, in play or not yet.
        if (m.house != house || m.status >= statusDaimyo) continue;
        const int lord = GetPersonLord(p);
        if (lord <= 0 || !IsValidPersonId(lord)) continue;
        // Each member below daimyo status gains 10 affinity towards the lord that GetPersonLord
        // names.
        affinity[p][lord] += kEnvoyGoodwill;
        SyncPersonRelation(p, lord);
    }
}

void RunImperialEnvoyVisit() {
    const int court = FindCourtPower();
    if (court == 0) return;
    const int house = FindEnvoyHouse(court);
    if (house == 0) return;
    // The visit comes with a chance of (contribution + 1) in 10000: a contribution of 500 passes
    // on draws 0 to 500, about 5 %.
    if (KitRand() % 10000 > powerRelations[house][court].contribution) return;
    const int player = gameHeader.playerPerson;
    const int playersHouse = IsPlayingPerson(player) && persons[player].house == house ? 1 : 0;
    // The notice is shown before the grant changes any value.
    AnnounceImperialEnvoy(house, playersHouse);
    GrantImperialEnvoy(house, court);
}

void CollectLocalPowerTribute() {
    for (int p = 1; p <= kLastPower; ++p) {
        const int kind = localPowers[p].kind;
        if (kind == powerLocalSamurai || kind == powerMerchants || kind == powerMonks) OfferLocalPowerTribute(p);
    }
}

int TributeGoodsOf(int kind, int d) {
    // The rows are local samurai, merchants and monks; the column is a die of 0 to 5.
    static const int32_t kGoods[3][6] = {
        {tributeRice, tributeHorses, tributeRice, tributeRice, tributeHorses, tributeRice},  // local samurai
        {tributeGuns, tributeHorses, tributeRice, tributeGuns, tributeHorses, tributeGuns},  // merchants
        {tributeRice, tributeHorses, tributeGuns, tributeRice, tributeHorses, tributeGuns},  // monks
    };
    if (d < 0 || d > 5) return -1;
    if (kind == powerLocalSamurai) return kGoods[0][d];
    if (kind == powerMerchants) return kGoods[1][d];
    if (kind == powerMonks) return kGoods[2][d];
    return -1;
}

int TributeBaseAmount(int kind, int goods, int scale) {
    // Rice is 1000 per scale point plus 5000, horses 200 plus 1000 and guns 150 plus 500, and
    // merchants add a quarter. Merchants sending guns at scale 4 give 150 × 4 + 500 = 1100, then
    // 1375.
    int amount = 1000 * scale + 5000;
    if (goods == tributeHorses) amount = 200 * scale + 1000;
    if (goods == tributeGuns) amount = 150 * scale + 500;
    if (kind == powerMerchants) amount = amount * 125 / 100;
    return amount;
}

void OfferLocalPowerTribute(int power) {
    if (power <= 0 || !IsValidPowerId(power)) return;
    const LocalPower& lp = localPowers[power];
    // The lookup on die 0 only tests that the kind pays tribute.
    if (TributeGoodsOf(lp.kind, 0) < 0) return;
    const int castle = CastleOrNone(lp.location);
    if (!IsCastleOnMap(castle)) return;
    Castle& c = castles[castle];
    const int house = HouseOrNone(c.house);
    if (house == 0) return;
    // Friendship is clamped to 0..200 for the gate and the share, while the stored value stays
    // unchanged.
    const int32_t f = std::clamp(powerRelations[house][power].friendship, 0, 200);
    if (f < kTributeFriendship) return;
    // Once friendship is 100 or more, tribute comes with a chance of (f + 1) in 1000.
    if (KitRand() % 1000 > f) return;
    // KitRand() % 6000 / 1000 gives a die of 0 to 5.
    const int goods = TributeGoodsOf(lp.kind, KitRand() % 6000 / 1000);
    // A scale out of its range would make the gift absurd.
    const int scale = lp.scale < 0 ? 0 : (lp.scale > 10 ? 10 : lp.scale);
    // The share is 85 to 115 plus a fifth of friendship, so 105 to 155 %. Take a local samurai
    // band of scale 3 at friendship 150 sending rice: the base is 8000, and on a draw of 15 the
    // share is 85 + 15 + 30 = 130, so the amount is 10400.
    const int share = KitRand() % 31 + 85 + f / 5;
    const int amount = TributeBaseAmount(lp.kind, goods, scale) * share / 100;
    StockOf(c, goods) += amount;
    ClampCastleValues(castle);
    // The stock grows for any owner; only the notice depends on the player holding the castle.
    if (PlayerReceivesTribute(c, house)) AnnounceTribute(power, goods, amount);
}
