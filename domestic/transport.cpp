#include "domestic/transport.h"

#include <algorithm>

#include "domestic/recruit_soldiers.h"
#include "shell/dialog.h"
#include "shell/frame.h"
#include "shell/int_math.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "world/castle.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kFullPercent = 100;
const int kSupplyTransfers = 100;
// A daimyo or commander draws only from castles with this much to spare.
const int kSupplierLeast = 6600;

bool IsTransportGood(int good) { return good >= transportGold && good < kTransportGoods; }

int32_t& Stock(Castle& c, int good) {
    switch (good) {
        case transportRice: return c.provisions;
        case transportSoldiers: return c.troops;
        case transportHorses: return c.horses;
        case transportGuns: return c.guns;
        case transportCannons: return c.cannons;
        case transportWarships: return c.warships;
        case transportIronShips: return c.ironShips;
        default: return c.gold;
    }
}

// The acting person's record, or nullptr when the id names no person.
const Person* Sender() {
    const int acting = uiState.actingPerson;
    return IsValidPersonId(acting) ? &persons[acting] : nullptr;
}

// A lord hears of goods sent to his castle from another's command.
void TellReceivingLord(int source, int destination) {
    const int acting = uiState.actingPerson;
    const Person& a = persons[acting];
    const int lord = castles[destination].lord;
    const bool otherCommand = castles[source].corpsCommander != castles[destination].corpsCommander;
    const bool tells = a.status == statusCastleLord || (a.status == statusCorpsCommander && otherCommand);
    if (!tells || lord <= 0 || lord == acting || !IsValidPersonId(lord)) return;
    if (!IsPlayerPerson(acting) && !IsPlayerPerson(lord)) return;
    ShowSpokenLine(acting, lord, lineSendSupplies);
    WaitFrames(0);
    ShowSpokenLine(lord, acting, lineThanksForSupplies);
}

// The castle that supplies the one in need with the good, 0 none: a castle
// lord (or one below him) draws on his home castle only; a daimyo on the
// castles he rules directly, a corps commander on those of his corps, through
// no other lord, the richest with enough to spare (the later on ties).
int ChooseSupplier(int castle, int good) {
    const int acting = uiState.actingPerson;
    if (!IsValidPersonId(acting)) return 0;
    const Person& a = persons[acting];
    const int house = HouseOrNone(a.house);
    if (house == 0) return 0;
    if (a.status < statusCorpsCommander) {
        const int home = a.homeCastle;
        return IsCastleOnMap(home) && castles[home].house == house ? home : 0;
    }
    const int corps = a.status == statusDaimyo ? 0 : acting;
    int supplier = 0;
    for (int c = 1; c <= kLastCastle; ++c) {
        if (c == castle || !IsCastleOnMap(c)) continue;
        const Castle& s = castles[c];
        if (s.house != house || s.corpsCommander != corps || (s.lord != 0 && s.lord != acting)) continue;
        const int stock = GetTransportStock(c, good);
        if (stock < kSupplierLeast) continue;
        if (supplier == 0 || stock >= GetTransportStock(supplier, good)) supplier = c;
    }
    return supplier;
}

}  // namespace

int GetTransportStock(int castle, int good) {
    if (!IsCastleOnMap(castle) || !IsTransportGood(good)) return 0;
    return Stock(castles[castle], good);
}

void LoadTransportStocks(TransportOrder* order) {
    if (order == nullptr) return;
    for (int good = 0; good < kTransportGoods; ++good) {
        order->sourceAfter[good] = GetTransportStock(uiState.selectedCastle, good);
        order->destinationAfter[good] = GetTransportStock(uiState.secondCastle, good);
    }
}

int GetTransportAmount(const TransportOrder* order, int good) {
    if (order == nullptr || !IsTransportGood(good)) return 0;
    const int stock = GetTransportStock(uiState.selectedCastle, good);
    // Two stocks of at most 99,999,999 never overflow their difference.
    return Clamp(stock - order->sourceAfter[good], 0, stock);
}

void SetTransportAmount(TransportOrder* order, int good, int amount) {
    if (order == nullptr || !IsTransportGood(good)) return;
    const int source = uiState.selectedCastle;
    const int destination = uiState.secondCastle;
    const int stock = GetTransportStock(source, good);
    // Whatever the destination cannot hold is cut by its limits on arrival.
    amount = Clamp(amount, 0, stock);
    order->sourceAfter[good] = stock - amount;
    order->destinationAfter[good] = GetTransportStock(destination, good) + amount;
}

void SetTransportPercentage(TransportOrder* order, int percent) {
    if (order == nullptr) return;
    percent = Clamp(percent, 0, kFullPercent);
    for (int good = 0; good < kTransportGoods; ++good) {
        const int64_t stock = GetTransportStock(uiState.selectedCastle, good);
        SetTransportAmount(order, good, static_cast<int>(stock * percent / kFullPercent));
    }
}

bool IsTransportSource(int castle, int destination) {
    const Person* a = Sender();
    if (a == nullptr || !IsHouseCastle(castle, a->house) || castle == destination) return false;
    const int here = a->location;
    if (!IsCastleOnMap(here) || castles[castle].corpsCommander != castles[here].corpsCommander) return false;
    return a->status > statusCastleLord || castle == here;
}

bool IsTransportDestination(int castle, int source) {
    const Person* a = Sender();
    return a != nullptr && IsHouseCastle(castle, a->house) && castle != source;
}

bool CanSwapTransportCastles() {
    const Person* a = Sender();
    if (a == nullptr || a->status <= statusCastleLord) return false;
    if (a->status == statusCorpsCommander) {
        const int destination = uiState.secondCastle;
        return IsCastleOnMap(destination) && castles[destination].corpsCommander == uiState.actingPerson;
    }
    return true;
}

void TransportGoods(TransportOrder* order) {
    const int source = uiState.selectedCastle;
    const int destination = uiState.secondCastle;
    if (order == nullptr || !IsCastleOnMap(source) || !IsCastleOnMap(destination) || source == destination) return;
    TellReceivingLord(source, destination);

    Castle& s = castles[source];
    Castle& d = castles[destination];
    for (int good = 0; good < kTransportGoods; ++good) {
        // Moved from the stocks as they are now; the clamps below cut what
        // the destination cannot hold.
        const int moved = GetTransportAmount(order, good);
        if (good == transportSoldiers) d.training = MergeTrainingLevels(moved, d.troops, s.training, d.training);
        Stock(s, good) -= moved;
        Stock(d, good) += moved;
    }
    ClampCastleValues(source);
    ClampCastleValues(destination);

    const bool byPlayer = IsPlayerPerson(uiState.actingPerson) != 0;
    if (byPlayer) ShowMessage("輸送を行いました");
    LoadTransportStocks(order);
    if (byPlayer) {
        RecountCastlePersonnel();
        RecomputeHouseTotals();
    }
}

int SupplyCastle(int castle, int good, int level) {
    if (!IsCastleOnMap(castle) || (good != transportGold && good != transportRice && good != transportSoldiers)) {
        return 0;
    }
    Castle& c = castles[castle];
    int transfers = 0;
    for (int n = 0; n < kSupplyTransfers; ++n) {
        const int supplier = ChooseSupplier(castle, good);
        if (supplier == 0 || supplier == castle || GetTransportStock(castle, good) >= GetTransportStock(supplier, good))
            break;
        Castle& s = castles[supplier];
        // The tenth arrives whole, above the castle's cap too: the castle's
        // own clamps deal with a surplus when they run.
        const int amount = GetTransportStock(supplier, good) / 10;
        // Nothing to send (a tenth of under ten) stays so at every later try:
        // the request ends, and nobody is told of supplies that never came.
        if (amount <= 0) break;
        if (good == transportSoldiers) c.training = MergeTrainingLevels(c.troops, amount, c.training, s.training);
        Stock(c, good) += amount;
        Stock(s, good) -= amount;
        ++transfers;
        if (GetTransportStock(castle, good) >= level) break;
    }
    const int lord = castles[castle].lord;
    if (transfers > 0 && lord > 0 && IsPlayerPerson(lord)) {
        const int acting = uiState.actingPerson;
        ShowSpokenLine(acting, lord, lineSendSupplies);
        WaitFrames(0);
        ShowSpokenLine(lord, acting, lineThanksForSupplies);
    }
    return transfers;
}
