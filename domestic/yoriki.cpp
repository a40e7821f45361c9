/*
 * Carries out the yoriki commands by rewriting persons' superior, dispatchingMaster and
 * homeCastle: lending (DispatchYoriki), return by order or by request (ReturnYoriki,
 * ReturnOwnYoriki), the checks of who may be lent or requested, the influence price and the menu's
 * greyed entries. A yoriki is told by a nonzero dispatchingMaster: lending sets it to the lender
 * and makes the commander his superior, return clears it and gives him back to the lender. Both
 * then move the person and those under him to the new superior's home castle, and recount the
 * organisation on the player's turn. A player's person ordered to go is asked through the question
 * installed by SetYorikiQuestion.
 */
#include "domestic/yoriki.h"

#include "domestic/chain_of_command.h"
#include "domestic/corps.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/task_persons.h"
#include "world/world_queries.h"

namespace {

// Null until SetYorikiQuestion installs one; with null the player refuses every order.
YorikiQuestion yorikiQuestion = nullptr;

}  // namespace

void SetYorikiQuestion(YorikiQuestion question) { yorikiQuestion = question; }

namespace {

// Resets every field, commander and slots included, to 0.
void ClearOrder(YorikiOrder& order) { order = YorikiOrder{}; }

// The player asked to serve another as yoriki answers himself; 1 when he goes.
bool PlayerGoes(int acting, int person, int commander) {
    // The commander is named in the spoken line through the message context.
    uiState.messageContext[contextOtherPerson] = commander;
    ShowSpokenLine(acting, person, lineAssignAsYoriki);
    if (yorikiQuestion != nullptr && yorikiQuestion() == 1) {
        ShowSpokenLine(person, acting, lineAcceptYorikiPost);
        return true;
    }
    ShowSpokenLine(person, acting, lineRefuseYorikiPost);
    // Only a refusal starts the lord's cooldown.
    gameHeader.lordOrderCooldown = kLordOrderCooldown;
    return false;
}

void ReportDispatch(int first, int count, bool toAnother, int mode) {
    CopyText(textLine, fullNames[first]);
    // "等" follows the first name when more than one person went.
    if (count > 1) ConcatTextLong(textLine, textLine, "等");
    if (toAnother) ConcatTextLong(textLine, textLine, "を与力として派遣しました。");
    if (mode == 1) ConcatTextLong(textLine, textLine, "が与力として派遣されました。");
    ShowMessage(textLine);
}

// The castle the person holds as lord: his home castle when he holds it, else
// the first he is named lord of; 0 when none.
int CastleHeldBy(int person) {
    // The home castle is tried first; the map is scanned only when he does not hold it.
    const int home = CastleOrNone(persons[person].homeCastle);
    if (home > 0 && castles[home].lord == person) return home;
    for (int c = 1; c <= kLastCastle; ++c)
        if (IsCastleOnMap(c) && castles[c].lord == person) return c;
    return 0;
}

}  // namespace

// State above 0 covers both active persons and those waiting to enter.
bool IsLiving(const Person& p) { return p.state > 0 && p.injury != injuryDead; }

void GetYorikiMenuAvailability(int person, int32_t* flags) {
    // Every entry starts enabled, so a person who is neither daimyo nor lent sees only the greying
    // below.
    for (int e = 0; e < kYorikiMenuEntries; ++e) flags[e] = 0;
    const int p = PersonOrNobody(person);
    const bool daimyo = persons[p].status == statusDaimyo;
    if (daimyo) flags[yorikiRequest] = flags[yorikiGiveBack] = flags[yorikiOwnReturn] = 1;
    // "帰還願い" is greyed for anyone not lent out.
    if (PersonOrNobody(persons[p].dispatchingMaster) == 0) flags[yorikiOwnReturn] = 1;
}

int IsLendableRetainer(int acting, int person, int commander, int lent) {
    const int a = PersonOrNobody(acting);
    const int q = PersonOrNobody(person);
    if (a == 0 || q == 0) return 0;
    const Person& p = persons[q];
    // Only his own retainers who are not lent already.
    if (!IsLiving(p) || p.superior != a || p.dispatchingMaster != 0) return 0;
    if (p.sex == sexFemale && gameHeader.noSexDistinction != 1 && !IsPlayerPerson(a)) return 0;
    // Lent 0 stops here; the further limits hold only for persons actually being lent.
    if (lent == 0) return 1;
    if (q == commander || persons[a].spouse == q || p.status >= statusCastleLord) return 0;
    return 1;
}

int IsRequestableYoriki(int acting, int person) {
    const int a = PersonOrNobody(acting);
    const int q = PersonOrNobody(person);
    const int lord = PersonOrNobody(GetPersonLord(a));
    // The acting person needs a lord to ask, and cannot ask for himself.
    if (a == 0 || q == 0 || lord == 0 || q == a) return 0;
    const Person& p = persons[q];
    if (!IsLiving(p) || p.superior != lord || p.spouse == lord || p.status >= statusCastleLord) return 0;
    // One he serves himself, as a lent man serves the commander he was lent
    // to, would serve him in turn: the two would serve each other once the
    // lender no longer stood between them.
    if (ChainOfSuperiorsReaches(a, q)) return 0;
    // Checked last, after the chain check: one already lent out cannot be requested.
    return p.dispatchingMaster == 0 ? 1 : 0;
}

int YorikiRequestPrice(int person) {
    const int q = PersonOrNobody(person);
    const Person& p = persons[q];
    const int abilities = p.leadership + p.valor + p.intellect + p.politics + p.martialArts;
    // Example: abilities 60+70+50+40+30 = 250 give 125, merit 500 gives 50, and two counted by
    // CountSubordinates give 200, for a price of 375.
    return abilities / 2 + p.achievement / 10 + 100 * CountSubordinates(q, 0, 1);
}

int HasInfluenceFor(int person, int price) {
    return IsValidPersonId(person) && persons[person].influence >= price ? 1 : 0;
}

void PayInfluence(int person, int price) {
    // A price below 0 raises influence; clamping keeps the result in range either way.
    persons[person].influence -= price;
    ClampPersonValues(person);
}

void CountCommanderRetainers(YorikiOrder& order) {
    order.directCount = order.yorikiCount = 0;
    const int k = PersonOrNobody(order.commander);
    // Any slot naming the commander is emptied first, so he is never lent to himself.
    for (int32_t& slot : order.persons)
        if (k > 0 && slot == k) slot = 0;
    if (k == 0) return;
    for (int q = 1; q < personLimit; ++q) {
        const Person& p = persons[q];
        if (!IsLiving(p) || p.superior != k) continue;
        // Those under him with a dispatching master count as yoriki, the rest as direct retainers.
        if (p.dispatchingMaster != 0) {
            order.yorikiCount += 1;
        } else {
            order.directCount += 1;
        }
    }
}

void DispatchYoriki(YorikiOrder& order, int mode) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int k = PersonOrNobody(order.commander);
    int count = 0, first = 0;
    for (int32_t slot : order.persons) {
        const int p = PersonOrNobody(slot);
        // Empty slots and the commander himself are skipped.
        if (k == 0 || p == 0 || p == k) continue;
        // A player's person who refuses is skipped; the others still go.
        if (IsPlayerPerson(p) && !PlayerGoes(acting, p, k)) continue;
        Person& r = persons[p];
        // Mode 0 makes the acting person the master; mode 1 makes the person's present superior
        // the master.
        r.dispatchingMaster = mode == 0 ? acting : PersonOrNobody(r.superior);
        r.superior = k;
        r.duty = dutyNone;
        DropPlayersPosts(p);
        FollowSuperiorsHomeCastle(k, p);
        // first is the first person actually sent, named in the report and the commander's line.
        if (count++ == 0) first = p;
    }
    if (count > 0 && IsPlayerPerson(acting) && (k != acting || mode == 1)) ReportDispatch(first, count, k != acting, mode);
    // A player's person made commander by someone else is told who joined him.
    if (count > 0 && IsPlayerPerson(k) && k != acting) {
        uiState.messageContext[contextOtherPerson] = first;
        ShowSpokenLine(acting, k, lineAttachYoriki);
        WaitFrames(0);
    }
    ClearOrder(order);
    if (IsPlayerPerson(acting)) RecountOrganisation();
}

void FollowSuperiorsHomeCastle(int superior, int person) {
    const int s = PersonOrNobody(superior);
    const int acting = PersonOrNobody(uiState.actingPerson);
    // Only living persons down the chain are moved.
    auto living = [](int q, int) { return IsLiving(persons[q]); };
    auto follow = [acting](int q, int over) {
        // "To the superior" is to where he lives: he may be away this turn.
        const int home = CastleOrNone(persons[over].homeCastle);
        // Without a home castle for the superior, the person stays where he lives.
        if (home == 0) return;
        const int before = persons[q].homeCastle;
        MoveResidence(q, home);
        // The notice goes only to a player's person moved by someone other than himself.
        if (IsPlayerPerson(q) && over != acting && q != acting && before != home) ShowMessage("上司の居城が変更になりました。");
    };
    if (s == 0) return;
    WalkDownChainOfCommand(s, PersonOrNobody(person), living, follow);
}

void ReturnYoriki(YorikiOrder& order) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    // In a return the commander field holds the yoriki himself.
    const int y = PersonOrNobody(order.commander);
    const int m = PersonOrNobody(persons[y].dispatchingMaster);
    const int k = PersonOrNobody(persons[y].superior);
    if (y > 0 && m > 0) {
        Person& p = persons[y];
        // A yoriki who holds a castle is not sent back: his castle goes to direct rule and his
        // superior and master are left as they are.
        const int held = p.status >= statusCastleLord ? CastleHeldBy(y) : 0;
        if (held > 0) {
            ReturnCastleToDirectRule(held);
        } else {
            if (IsPlayerPerson(y) && y != acting) ShowSpokenLine(acting, y, lineRecallYoriki);
            if (IsPlayerPerson(k) && k != acting) {
                uiState.messageContext[contextOtherPerson] = y;
                ShowSpokenLine(acting, k, lineTakeBackYoriki);
            }
            // Cleared even when the lender is gone, so he stops counting as a yoriki.
            p.dispatchingMaster = 0;
            // A lender who died or serves no house any more has nobody to
            // take him back: he stays with the one he serves.
            if (!IsMasterGone(m)) {
                p.superior = m;
                FollowSuperiorsHomeCastle(m, y);
            }
        }
        if (IsPlayerPerson(acting)) ShowMessage(y != acting ? "帰還させました。" : "帰還しました。");
    }
    ClearOrder(order);
    // Posts are recomputed whether or not anyone went back.
    RecomputePosts();
    if (IsPlayerPerson(acting)) RecountOrganisation();
}

void ReturnOwnYoriki() {
    const int acting = uiState.actingPerson;
    YorikiOrder order{};
    order.commander = acting;
    ReturnYoriki(order);
    // Paid after the return, and the cooldown set, whether or not anyone went back.
    PayInfluence(acting, kOwnReturnPrice);
    gameHeader.lordOrderCooldown = kLordOrderCooldown;
}
