/*
 * Runs trade voyages: a house's own ship sent from a trade port, and a ship a local power sends at
 * a house's request. ResolvePowerTrade scores the request and, on success, records the acting
 * person as the power's captain for a six-month voyage. ProcessTradeShipVoyage runs once a month
 * per power: it counts the voyage down, rolls for a wreck against ComputeWreckThreshold, and at
 * the end lands gold and an imported item through BringShipHome. A voyage ends early when its
 * captain or his house no longer stands.
 */
#include "diplomacy/trade_ships.h"

#include <cstdio>

#include "diplomacy/power_requests.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/item_ids.h"
#include "world/master_defs.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/storehouse.h"
#include "world/world_queries.h"

namespace {


// Counted down monthly: a ship returns on the sixth call, after five wreck rolls.
const int kVoyageMonths = 6;
// Gold the power itself gains from each trade it accepts.
const int kTradePowerShare = 3000;
const int kHouseShipCost = 20000;
const int kHouseShipActionPoints = 30;
const int kItemDraws = 100;
const int kShipHomeSound = 15;
const int kShipLostSound = 106;

// A captain of 0 is what marks the power as having no ship out.
void EndVoyage(LocalPower& lp) {
    lp.tradeShipCaptain = 0;
    lp.voyageTurns = 0;
}

int PlayerBelongsTo(int house) {
    return house > 0 && PlayerOrNobodyRecordedHouse() == house ? 1 : 0;
}

// Foreign goods worth the power's reach; the draws 0 and 200 name no item and count as misses.
int DrawImportedItem(int scale) {
    // Up to 100 draws of 0..200. A draw is kept if it is an imported item of grade 3 to scale + 2,
    // so a scale 4 power takes grades 3 to 6.
    for (int i = 0; i < kItemDraws; i++) {
        const int id = KitRand() % 201;
        if (id <= 0 || id >= 200) continue;
        const ItemDef& def = itemDefs[id];
        if (def.grade >= 3 && def.grade <= scale + 2 && def.imported == 1) return id;
    }
    // When every draw misses, the item is fixed by scale: below 5, below 8, or 8 and up.
    return scale < 5 ? kItemGlassCup : scale < 8 ? kItemWesternCuirass : kItemChineseTeaCaddy;
}

void BringShipHome(int power, int captain, int house) {
    const LocalPower& lp = localPowers[power];
    const int item = DrawImportedItem(lp.scale);
    // Gold is 10000..20000 plus 500 per scale, so a scale 4 power lands 12000..22000.
    const int gold = KitRand() % 10001 + 10000 + lp.scale * 500;
    // Only a player of the captain's house hears of the return, and hears of the gold and item
    // only if the captain is the player.
    if (PlayerBelongsTo(house)) {
        char text[200];
        PlaySoundEffect(kShipHomeSound, settings.soundEffectsOff);
        std::snprintf(text, sizeof text, "外国へ出航していた%sの貿易船が無事に帰還しました。", powerNames[power]);
        ShowMessage(text);
        if (IsPlayerPerson(captain)) {
            std::snprintf(text, sizeof text, "貿易により金%dと%sを得ました。", gold, itemNames[item]);
            ShowMessage(text);
        }
    }
    // The cargo is landed where the captain stands, whoever holds that castle;
    // a captain who stands in no castle has it taken to his home castle.
    int castle = CastleOrNone(persons[captain].location);
    if (castle == 0) castle = CastleOrNone(persons[captain].homeCastle);
    if (castle > 0) {
        castles[castle].gold += gold;
        ClampCastleValues(castle);
    }
    // The player's item goes to the storehouse unless it is at kStorehouseCap. Anyone else takes
    // it into a free slot, or half its price in gold when no slot is free.
    if (IsPlayerPerson(captain)) {
        if (storehouse[item] < kStorehouseCap) storehouse[item]++;
    } else {
        const int slot = FindFreeItemSlot(captain);
        if (slot >= 0)
            personItems[captain].held[slot] = item;
        else
            persons[captain].gold += itemDefs[item].price / 2;
    }
    ClampPersonValues(captain);
}

}  // namespace

// The 20000 gold comes from the selected castle and 30 action points are spent. The voyage is
// recorded on the house, not on a power.
void SendTradeShip() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int castle = CastleOrNone(uiState.selectedCastle);
    const int house = HouseOrNone(persons[acting].house);
    if (castle == 0 || house == 0) return;
    if (castles[castle].hasTradePort == 0) {
        ShowMessage("この城には貿易港がありません。");
        return;
    }
    if (houses[house].tradeShipCaptain != 0) {
        ShowMessage("既に当家から貿易船が出ています。");
        return;
    }
    if (castles[castle].gold < kHouseShipCost) {
        ShowMessage("金が足りません");
        return;
    }
    castles[castle].gold -= kHouseShipCost;
    houses[house].tradeShipCaptain = acting;
    houses[house].tradeVoyageTurns = kVoyageMonths;
    SpendActionPoints(acting, castle, kHouseShipActionPoints);
}

// Returns the request score; above 0 means the power accepted.
int ResolvePowerTrade(PowerRequestOrder& order) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int envoy = PersonOrNobody(order.envoy);
    const int house = HouseOrNone(order.ownHouse);
    const int power = order.power > 0 && order.power <= kLastPower ? order.power : 0;
    const int castle = CastleOrNone(order.envoyCastle);
    if (house == 0 || power == 0 || localPowers[power].kind <= powerNone) return 0;
    LocalPower& lp = localPowers[power];
    int s = ComputePowerRequestScore(order);
    // The fee is paid before the ship sails, and the ship sails for someone.
    if (castle == 0 || castles[castle].gold < kTradeVoyageFee || acting == 0) s = s > 0 ? 0 : s;
    // The lines play only when the player is the acting person or the envoy. A power with a ship
    // already out refuses with lineNoShipToSpare.
    const int involved = IsPlayerPerson(acting) || IsPlayerPerson(envoy) ? 1 : 0;
    if (involved) {
        const int accept = PowerAcceptLine(power);
        PlayPowerRequestLines(order, lineAskTradeVoyage, accept,
                              lp.tradeShipCaptain > 0 ? lineNoShipToSpare : accept + 1, s);
    }
    // On success the acting person, not the envoy, becomes the captain. The castle pays
    // kTradeVoyageFee, the power's funds gain 3000 and the house is charged 100 contribution.
    if (s > 0) {
        lp.tradeShipCaptain = acting;
        lp.voyageTurns = kVoyageMonths;
        castles[castle].gold -= kTradeVoyageFee;
        lp.funds += kTradePowerShare;
        ChargePowerContribution(house, power, 100);
        if (involved) {
            char text[160];
            std::snprintf(text, sizeof text, "%sの貿易船が外国へと出発しました。", powerNames[power]);
            ShowMessage(text);
        }
        AwardMeritAndFame(envoy, 2, 2, 0);
    }
    ClampPowerRelation(house, power);
    return s;
}

// Does nothing for a power with no captain.
void ProcessTradeShipVoyage(int power) {
    if (power <= 0 || power > kLastPower || localPowers[power].kind <= powerNone) return;
    LocalPower& lp = localPowers[power];
    if (lp.tradeShipCaptain == 0) return;
    const int captain = PersonOrNobody(lp.tradeShipCaptain);
    if (captain == 0 || lp.tradeShipCaptain < 0) {
        EndVoyage(lp);
        return;
    }
    const int house = HouseOrNone(persons[captain].house);
    // The voyage is dropped when the captain has no house, his house has no head, or he is not
    // active.
    if (house == 0 || PersonOrNobody(houses[house].head) == 0 || persons[captain].state != personActive) {
        EndVoyage(lp);
        return;
    }
    lp.voyageTurns--;
    if (lp.voyageTurns < 1) {
        BringShipHome(power, captain, house);
        EndVoyage(lp);
        return;
    }
    // A wreck happens when the 0..11999 draw exceeds the threshold. At scale 3 the threshold is
    // 9500, so 2499 of 12000 draws sink the ship.
    if (KitRand() % 12000 > ComputeWreckThreshold(lp.scale)) {
        if (PlayerBelongsTo(house)) {
            char text[200];
            PlaySoundEffect(kShipHomeSound, settings.soundEffectsOff);
            PlaySoundEffect(kShipLostSound, settings.soundEffectsOff);
            std::snprintf(text, sizeof text, "外国へ出航していた%sの貿易船が難破したようです。", powerNames[power]);
            ShowMessage(text);
        }
        EndVoyage(lp);
    }
}

// scale × 500 + 8000, held to 9000..11950. Scales 0 to 2 give 9000; scale 8 gives 12000, cut to
// 11950.
int ComputeWreckThreshold(int scale) {
    const int safe = scale * 500 + 8000;
    return safe < 9000 ? 9000 : safe > 11950 ? 11950 : safe;
}

// House 0 is accepted as well; a rank of 3 gives 300.
int GetCourtRankBonus(int house) {
    if (house < 0 || house > kLastHouse) return 0;
    return houses[house].courtRank * 100;
}
