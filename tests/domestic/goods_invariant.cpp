/*
 * Sums every good held by persons, castles and the storehouse into one GoodsLedger, so a test can
 * take it before and after a command and compare the two.
 */
#include "tests/domestic/goods_invariant.h"

#include "world/castle.h"
#include "world/castle_economy.h"
#include "world/person.h"
#include "world/storehouse.h"

namespace testing_support {

GoodsLedger CountGoods() {
    GoodsLedger l;
    for (int id = 0; id < kPersonSlots; ++id) {
        const Person& p = persons[id];
        l.gold += p.gold;
        l.rice += p.provisions;
        l.horses += p.horses;
        l.guns += p.guns;
        l.men += p.troops;
        // A held slot counts as one item when its id is positive.
        for (int32_t item : personItems[id].held) l.items += item > 0 ? 1 : 0;
    }
    for (int id = 0; id < kCastleSlots; ++id) {
        const Castle& c = castles[id];
        l.gold += c.gold;
        l.rice += c.provisions + c.riceStock;
        l.horses += c.horses + c.horseStock;
        l.guns += c.guns + c.gunStock;
        l.cannons += c.cannons + c.cannonStock;
        l.ships += c.warships + c.ironShips;
        // Garrison and townspeople share one counter, so men moving between them cancel out.
        l.men += c.troops + c.population;
        for (int k = 0; k < kShopItemSlots; ++k) l.items += castleShopItems[id][k] > 0 ? 1 : 0;
    }
    for (int item = 0; item < kItemSlots; ++item) l.items += storehouse[item];
    return l;
}

}  // namespace testing_support
