/*
 * Handles castle lordship: making the acting person or a retainer lord of a castle, moving his
 * followers after him, and exchanging two of the house's castles whole. When someone other than
 * the player orders the player to move, PlayerObeysMove shows the letter and asks through the
 * question installed by SetMoveOrderQuestion. A refusal cancels the exchange and costs the
 * ordering lord's affinity toward the player. Changes made by the player as acting person recount
 * the organisation afterwards.
 */
#include "domestic/castle_lords.h"

#include <initializer_list>
#include <utility>

#include "domestic/chain_of_command.h"
#include "domestic/corps.h"
#include "domestic/recruit_soldiers.h"
#include "domestic/yoriki.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

// Installed at start-up; while it is null, every move order is refused.
MoveOrderQuestion moveOrderQuestion = nullptr;

}  // namespace

void SetMoveOrderQuestion(MoveOrderQuestion question) { moveOrderQuestion = question; }

namespace {

// Affinity the ordering lord loses toward the player on a refusal.
const int kRefusedMoveAffinity = 10;

// The player, ordered to move, answers the letter; false when he refuses.
bool PlayerObeysMove(int acting, int otherCastle) {
    ConcatTextLong(textLine, givenNames[acting], "様より書状です。");
    ConcatTextLong(textLine, textLine, "「居城を");
    ConcatTextLong(textLine, textLine, CastleName(otherCastle));
    ConcatTextLong(textLine, textLine, "に変更せよ」との事。");
    ShowMessage(textLine);
    if (moveOrderQuestion != nullptr && moveOrderQuestion() == 1) return true;
    const int player = gameHeader.playerPerson;
    // On refusal the lord-order cooldown is set and the affinity drop is synced into the relation.
    gameHeader.lordOrderCooldown = kLordOrderCooldown;
    affinity[acting][player] -= kRefusedMoveAffinity;
    SyncPersonRelation(acting, player);
    return false;
}

}  // namespace

int CastleLordshipPrice(int castle) {
    const int c = CastleOrNone(castle);
    // 2500 plus 1000 per known scale, so scale 2 costs 4500.
    return c == 0 ? 0 : 2500 + 1000 * KnownCastleScale(c);
}

int IsLordCandidate(int commander, int person) {
    const int k = PersonOrNobody(commander);
    const int q = PersonOrNobody(person);
    if (k == 0 || q == 0) return 0;
    const Person& p = persons[q];
    const Person& c = persons[k];
    // The person must be living, serve the commander directly, share his house and home castle,
    // and be married to neither side of him.
    if (!IsLiving(p) || p.superior != k || p.house != c.house) return 0;
    if (p.homeCastle != c.homeCastle || c.spouse == q || p.spouse == k) return 0;
    if (p.sex == sexFemale && gameHeader.noSexDistinction != 1) return 0;
    return 1;
}

void OfferCastleLordship(int person, int castle) {
    const int p = PersonOrNobody(person);
    const int c = CastleOrNone(castle);
    const int acting = PersonOrNobody(uiState.actingPerson);
    if (p == 0 || c == 0) return;
    // OfferPost returns 0 when the offer is declined, which leaves everything unchanged.
    if (OfferPost(p, lineOfferLordship, c, "城主の任を受けますか？") == 0) return;
    persons[p].status = statusCastleLord;
    MoveResidence(p, c);
    castles[c].lord = p;
    if (IsPlayerPerson(p)) castles[c].policy = policyManual;
    UpdateFollowersCastle(p, c);
    if (IsPlayerPerson(acting)) RecountOrganisation();
}

void UpdateFollowersCastle(int leader, int castle) {
    const int l = PersonOrNobody(leader);
    const int c = CastleOrNone(castle);
    if (l == 0 || c == 0) return;
    // Only active persons under the leader are moved.
    auto active = [](int q, int) { return persons[q].state == personActive; };
    auto move = [c](int q, int) { MoveResidence(q, c); };
    // The leader himself has moved there already.
    WalkDownChainOfCommand(0, l, active, move);
}

void ExchangeCastleResidences(int castleA, int castleB) {
    const int a = CastleOrNone(castleA), b = CastleOrNone(castleB);
    if (a == 0 || b == 0 || a == b) return;
    Castle& ka = castles[a];
    Castle& kb = castles[b];
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int player = PersonOrNobody(gameHeader.playerPerson);
    const bool playerLordA = IsPlayerPerson(ka.lord), playerLordB = IsPlayerPerson(kb.lord);
    // The question comes only when someone else gives the order and the player is lord of either
    // castle.
    if (!IsPlayerPerson(acting) && (playerLordA || playerLordB)) {
        if (!PlayerObeysMove(acting, playerLordA ? b : a)) return;
    }
    const int playerHome = persons[player].homeCastle;
    const bool playerLivesThere = persons[player].house > 0 && (playerHome == a || playerHome == b);
    if (player > 0 && !IsPlayerPerson(acting) && (playerLordA || playerLordB || playerLivesThere)) {
        // Lord of a goes to b, lord of b goes to a, and otherwise the player's home decides.
        const bool toB = playerLordA || (!playerLordB && playerHome == a);
        ConcatTextLong(textLine, givenNames[acting], "様の命により");
        ConcatTextLong(textLine, textLine, "居城が");
        ConcatTextLong(textLine, textLine, CastleName(toB ? b : a));
        ConcatTextLong(textLine, textLine, "に変更されました。");
        ShowMessage(textLine);
    }

    // Lords, the listed stores and works, and the magistrates' budgets all swap.
    std::swap(ka.lord, kb.lord);
    for (int32_t Castle::*field : {&Castle::gold, &Castle::provisions, &Castle::troops, &Castle::training,
                                   &Castle::horses, &Castle::guns, &Castle::cannons, &Castle::warships,
                                   &Castle::ironShips, &Castle::gunWork, &Castle::cannonWork, &Castle::warshipWork,
                                   &Castle::ironShipWork})
        std::swap(ka.*field, kb.*field);
    for (int d = 0; d < kMagistrateDutyCount; ++d) std::swap(ka.magistrateBudget[d], kb.magistrateBudget[d]);
    // The garrisons change places whole: a castle's cap cuts the men it has
    // no room for.
    ClampCastleValues(a);
    ClampCastleValues(b);

    // One pass: a man moved to b must not be moved back to a. The whole
    // staff changes castles with the magistrates' budgets, so every
    // magistrate keeps his duty.
    const int house = ka.house;
    // One pass over a's house: each person whose home is a or b is checked before being moved, so
    // nobody moves twice.
    for (int q = 1; q < personLimit; ++q) {
        Person& p = persons[q];
        if (p.house != house || (p.homeCastle != a && p.homeCastle != b)) continue;
        const int to = p.homeCastle == a ? b : a;
        p.location = to;
        p.homeCastle = to;
    }
    if (IsPlayerPerson(acting)) RecountOrganisation();
}

// The castle is set in the message context before each line. After the grant the acting person
// becomes lord with no duty and his followers move with him. The castle goes to manual policy
// whoever he is, and he pays the price in influence.
void AppointCastleLord(int castle) {
    const int c = CastleOrNone(castle);
    const int acting = PersonOrNobody(uiState.actingPerson);
    if (c == 0 || acting == 0) return;
    const int superior = PersonOrNobody(persons[acting].superior);
    uiState.messageContext[contextCastle] = c;
    ShowSpokenLine(acting, superior, lineRequestLordship);
    uiState.messageContext[contextCastle] = c;
    ShowSpokenLine(superior, acting, lineGrantLordship);
    const int price = CastleLordshipPrice(c);
    Person& p = persons[acting];
    p.status = statusCastleLord;
    MoveResidence(acting, c);
    p.duty = dutyNone;
    castles[c].lord = acting;
    castles[c].policy = policyManual;
    UpdateFollowersCastle(acting, c);
    PayInfluence(acting, price);
    if (IsPlayerPerson(acting)) {
        RecountOrganisation();
        ShowMessage("城主に任命されました。");
    }
}
