/*
 * Keeps the tavern's rules: the bodyguard price list, which menu entries are greyed, hiring, and
 * the four kinds of rumour a drink can bring. A hired hand lives in gameHeader.hiredHelper and
 * hiredHelperMonths, and castle news is written into castleKnowledge. DrinkAtTavern checks the
 * menu states first, then draws one rumour kind, and then charges. Each rumour routine draws with
 * KitRand and falls back to NothingHeard when it finds nothing.
 */
#include "personal/tavern.h"

#include "kit/kit.h"
#include "talk/line_ids.h"
#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/master_defs.h"
#include "world/person.h"

// Kinds run 10 to 14 in order, and GetHiredBodyguard takes its range from the first and last rows.
// The least commerce rises down the list, so a castle with commerce 3000 offers choices 0, 1 and
// 2.
const BodyguardOffer kBodyguardOffers[kBodyguardOfferCount] = {
    {10, "浪人", 500, 0, "270", "75", {"強撃", "－－－－－－", "－－－－－－"}, 869, 5},
    {11, "くノ一", 800, 2000, "260", "81", {"具足割り", "目くらまし", "－－－－－－"}, 870, 8},
    {12, "豪傑", 1000, 3000, "310", "86", {"強撃", "豪力", "気声"}, 871, 20},
    {13, "陰陽師", 1200, 4000, "250", "70", {"手当て", "強守", "気合"}, 872, 30},
    {14, "剣豪", 1500, 5000, "300", "90", {"飛燕剣", "五月雨", "集中"}, 873, 21},
};

namespace {

// A hand stays for four month ends.
const int kBodyguardMonths = 4;
// The drinkers have tales of this many castles drawn at random before they
// run dry.
const int kRumourDraws = 1000;
// Only a fine piece is worth a tale.
const int kLeastTaleGrade = 3;
// News of a castle lasts three turns.
const int kNewsTurns = 3;
// Kinds pair up: kind / 2 picks the good and kind % 2 picks the cheapest (even) or the dearest
// (odd).
const int kMarketKinds = 6;

// Castle, item and person are all 0.
TavernRumour NothingHeard() { return TavernRumour{lineTaleNothing, 0, 0, 0}; }

// The finest item of grade 3 or more on the castle's shelf, the first of
// equal grades; 0 when none.
int FinestShopItem(int castle) {
    int best = 0;
    for (int place = 0; place < kShopItemSlots; ++place) {
        const int item = castleShopItems[castle][place];
        // Empty places and out-of-range ids are skipped before itemDefs is indexed.
        if (item <= 0 || item >= kItemIdEnd) continue;
        const int grade = itemDefs[item].grade;
        // The strict greater-than keeps the first of equal grades; with grades 3, 4, 4 the first 4
        // wins.
        if (grade >= kLeastTaleGrade && (best == 0 || grade > itemDefs[best].grade)) best = item;
    }
    return best;
}

// The price the market rumour of the kind compares: rice, horses, guns.
int MarketPrice(int castle, int kind) {
    const Castle& c = castles[castle];
    // Kinds 0 and 1 read rice, 2 and 3 horses, and anything higher guns.
    switch (kind / 2) {
    case 0: return c.ricePrice;
    case 1: return c.horsePrice;
    default: return c.gunPrice;
    }
}

}  // namespace

int GetHiredBodyguard() {
    const int kind = gameHeader.hiredHelper;
    // Any value outside 10 to 14 read from the header counts as no hand hired.
    return kind >= kBodyguardOffers[0].kind && kind <= kBodyguardOffers[kBodyguardOfferCount - 1].kind ? kind : 0;
}

void ComputeTavernMenuStates(int person, int32_t* greyed) {
    const bool known = IsValidPersonId(person);
    // An unknown person reads slot 0 only so that p is bound; the !known test greys the drink
    // anyway.
    const Person& p = persons[known ? person : 0];
    // The drink needs kDrinkPrice of gold and as much again of action points.
    greyed[tavernDrink] = !known || p.gold < kDrinkPrice || p.actionPoints < kDrinkPrice ? 1 : 0;
    greyed[tavernJobs] = 0;
    // Only one hand at a time, so the entry is greyed while one is hired.
    greyed[tavernBodyguard] = GetHiredBodyguard() > 0 ? 1 : 0;
}

int IsBodyguardOffered(int castle, int choice) {
    if (choice < 0 || choice >= kBodyguardOfferCount || !IsCastleOnMap(castle)) return 0;
    return castles[castle].commerce >= kBodyguardOffers[choice].leastCommerce ? 1 : 0;
}

int HireBodyguard(int person, int castle, int choice) {
    // Every check comes before the purse is touched, so a refusal changes nothing.
    if (!IsValidPersonId(person) || GetHiredBodyguard() > 0 || !IsBodyguardOffered(castle, choice)) return 0;
    const BodyguardOffer& offer = kBodyguardOffers[choice];
    Person& p = persons[person];
    if (p.gold < offer.fee) return 0;
    p.gold -= offer.fee;
    gameHeader.hiredHelper = offer.kind;
    gameHeader.hiredHelperMonths = kBodyguardMonths;
    return 1;
}

TavernRumour TellTavernRumour() {
    // Off-map draws still use up one of the kRumourDraws tries.
    for (int draw = 0; draw < kRumourDraws; ++draw) {
        const int castle = KitRand() % (kLastCastle + 1);
        if (!IsCastleOnMap(castle)) continue;
        const int item = FinestShopItem(castle);
        if (item > 0) return TavernRumour{lineTaleItemForSale, castle, item, 0};
    }
    return NothingHeard();
}

TavernRumour GainCastleInformation(int house) {
    // A masterless drinker learns into the row of no house.
    if (!IsValidHouseId(house)) house = 0;
    for (int draw = 0; draw < kRumourDraws; ++draw) {
        const int castle = KitRand() % (kLastCastle + 1);
        // Only a castle whose knowledge for the house is 0 can become news; a known castle is
        // drawn again.
        if (!IsCastleOnMap(castle) || castleKnowledge[house][castle] != 0) continue;
        castleKnowledge[house][castle] = kNewsTurns;
        return TavernRumour{lineTaleCastleNews, castle, 0, 0};
    }
    return NothingHeard();
}

TavernRumour TellTavernTopic() {
    const int warrior = PickRandomMasterlessPerson();
    if (warrior <= 0) return NothingHeard();
    const int stays = persons[warrior].location;
    // A location that is not a valid castle id is told as castle 0.
    return TavernRumour{lineTaleMasterless, IsValidCastleId(stays) ? stays : 0, 0, warrior};
}

TavernRumour TellMarketRumour(int kind) {
    if (kind < 0 || kind >= kMarketKinds) return NothingHeard();
    const bool lowest = kind % 2 == 0;
    int found = 0;
    // Castles are scanned upward and the comparison is strict, so ties keep the lowest id. For
    // example, with horses at 30 in castles 2 and 5 and kind 3, castle 2 is kept.
    for (int castle = 1; castle <= kLastCastle; ++castle) {
        if (!IsCastleOnMap(castle)) continue;
        const int price = MarketPrice(castle, kind);
        const int held = found > 0 ? MarketPrice(found, kind) : 0;
        if (found == 0 || (lowest ? price < held : price > held)) found = castle;
    }
    if (found == 0) return NothingHeard();
    // The six market lines follow lineFirstMarketTale in kind order.
    return TavernRumour{lineFirstMarketTale + kind, found, 0, 0};
}

int DrinkAtTavern(int person, TavernRumour* heard) {
    *heard = NothingHeard();
    int32_t greyed[kTavernEntries];
    ComputeTavernMenuStates(person, greyed);
    if (greyed[tavernDrink] != 0) return 0;
    Person& p = persons[person];
    // Each of the four rumour kinds takes a band of 100 of the 400 residues, and the market case
    // draws its kind 0 to 5 the same way.
    switch ((KitRand() % 400) / 100) {
    case 0: *heard = TellTavernRumour(); break;
    case 1: *heard = GainCastleInformation(p.house); break;
    case 2: *heard = TellTavernTopic(); break;
    default: *heard = TellMarketRumour((KitRand() % 600) / 100); break;
    }
    // The price is paid after the rumour, even when nothing was heard.
    p.gold -= kDrinkPrice;
    p.actionPoints -= kDrinkPrice;
    return 1;
}
