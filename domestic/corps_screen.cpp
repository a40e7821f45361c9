/*
 * Runs the corps menu and the daimyo's screen of one corps. RunCorpsMenu sends each enabled entry
 * to a command here or in the castle lords' code, and "既存軍団" loops over a rebuilt corps list,
 * opening RunCorpsScreen for each pick. That screen redraws the commander, his home castle and its
 * policy each frame, and sends clicks to residence transfer, castle ticking, policy change or
 * dismissal. Castle choices all go through FillCastleChoice and ChooseCastleOnMapFirst, where 0
 * means the player backed out. AskSuperiorForCastle is the shared request path: its caller applies
 * the castle and takes the price. Each map and list loop here ends once CommandScreenGoesOn turns
 * false.
 */
#include "domestic/corps.h"

#include "domestic/castle_lords.h"
#include "domestic/command_window.h"
#include "domestic/punishments.h"
#include "domestic/yoriki.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/castle_list.h"
#include "widgets/house_lists.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/person.h"
#include "world/record_upkeep.h"
#include "world/world_queries.h"

namespace {

const int kMenuX = 250, kMenuY = 137, kMenuW = 140, kMenuH = 205;
const int kMenuPointerX = 260, kMenuPointerY = 150;
const int kScreenX = 250, kScreenY = 140, kScreenW = 140, kScreenH = 195;
// kRow is the spacing between text lines on the corps screen and kValueDx is the offset of a value
// from its label; the command items start three rows down, under the name, residence and policy
// lines.
const int kRow = 20, kValueDx = 50;
const int kGreenRing = 2;

// Indexed by CorpsMenuEntry, so the order of the labels must match the enum's values.
const char* const kMenuLabels[kCorpsMenuEntries] = {"新規軍団", "既存軍団",   "城主任命",     "城主移転",    "城主解任",
                                                     "城追加願い", "城返上", "居城変更願い", "城主任命願い"};

// The corps screen's commands as HoverCommandItem reports them; screenNothing means no command is
// under the pointer.
enum CorpsScreenEntry {
    screenNothing = 0,
    screenResidence,
    screenAdd,
    screenGiveBack,
    screenPolicy,
    screenDismiss,
};

// Indexed by CorpsPolicyIndex: free, defence and transport, in that order.
const char* const kCorpsPolicyWords[] = {"自由", "防衛", "輸送"};

// "新規軍団": a lord of a castle ruled directly is offered a corps. Only the
// house's own castles are in the choice.
void CreateCorps() {
    const int house = ActingOrNobodyRecordedHouse();
    ListRow rows[kCastleListRows];
    const auto ofHouse = [house](int c) { return house > 0 && castles[c].house == house; };
    // A castle is pickable only when it is ruled directly (no corps commander) and held by a lord
    // whose rank is castle lord or lower; with no recorded house, ofHouse refuses every castle.
    const int count = FillCastleChoice(rows, ofHouse, [](int c) {
        const Castle& k = castles[c];
        const int lord = PersonOrNobody(k.lord);
        return k.corpsCommander == 0 && lord > 0 && persons[lord].status <= statusCastleLord;
    });
    const int castle = ChooseCastleOnMapFirst(rows, count);
    if (castle == 0) return;
    // The question names the castle's lord; OfferCorpsCommand then puts the offer to him, and a
    // player lord may still decline.
    ConcatTextLong(textLine, PersonName(castles[castle].lord), "を軍団長に任命しますか？");
    if (AskYesNo(textLine) == 1) OfferCorpsCommand(castle);
}

// Every ticked castle of the choice joins the commander's corps (kind add) or
// goes back to direct rule (kind give back).
void ApplyCastleCorpsChoices(int commander, const ListRow* rows, int kind) {
    // The rows end at the first zero id or at the table's size, whichever comes first; only ticked
    // rows (flagged 1) act.
    for (int i = 0; i < kCastleListRows && rows[i].id > 0; ++i) {
        if (rows[i].flagged != 1) continue;
        if (kind == corpsAddCastles) {
            AddCastleToCorps(commander, rows[i].id);
        } else {
            ReturnCastleToDirectRule(rows[i].id);
        }
    }
}

// Castles ticked on the map for the corps or for direct rule.
void ToggleCastleCorps(int commander, int kind) {
    const int house = ActingOrNobodyRecordedHouse();
    const int k = PersonOrNobody(commander);
    if (k == 0) return;
    // A castle takes part when it belongs to the acting house and its lord, if it has one, ranks
    // below corps commander, so castles held by corps commanders or anyone higher stay out.
    auto takesPart = [house](int c) {
        const int lord = PersonOrNobody(castles[c].lord);
        return house > 0 && castles[c].house == house && (lord == 0 || persons[lord].status < statusCorpsCommander);
    };
    // Adding needs the person to be a corps commander and the castle to be in no corps; giving
    // back needs the castle to be in his corps. For example, a castle already in k's corps is
    // pickable only for giving back.
    auto pickable = [&](int c) {
        if (!takesPart(c)) return false;
        const int corps = castles[c].corpsCommander;
        return kind == corpsAddCastles ? persons[k].status == statusCorpsCommander && corps == 0 : corps == k;
    };
    ListRow rows[kCastleListRows];
    const int count = FillCastleChoice(rows, pickable);
    for (int i = 0; i < count; ++i) {
        if (kind == corpsAddCastles && takesPart(rows[i].id) && castles[rows[i].id].corpsCommander == k)
            CastleRowRing(rows[i]) = kGreenRing;
    }
    // ticked counts the rows ticked now: each click on a castle flips its row, adds or removes one
    // from the count, and gives ticked rows the green ring.
    int ticked = 0;
    CastleChoicePlace place = MapFirstPlace(count);
    while (CommandScreenGoesOn()) {
        const int castle = ChooseCastleOnMapFirst(rows, count, &place);
        if (castle == 0) break;
        for (int i = 0; i < count; ++i) {
            if (rows[i].id != castle) continue;
            rows[i].flagged = rows[i].flagged == 1 ? 0 : 1;
            ticked += rows[i].flagged == 1 ? 1 : -1;
            CastleRowRing(rows[i]) = rows[i].flagged == 1 ? kGreenRing : 1;
        }
    }
    // Nothing is asked when no castle is left ticked, or when the command screen closed while the
    // player was choosing.
    if (ticked <= 0 || !CommandScreenGoesOn()) return;
    if (AskYesNo(kind == corpsAddCastles ? "選択した城を軍団管轄にしますか？" : "選択した城を直轄にしますか？") != 1) return;
    ApplyCastleCorpsChoices(k, rows, kind);
}

// Policies outside policyFree..policyTransport read as free; the word's index is the policy less
// one.
int CorpsPolicyIndex(int policy) { return (policy >= policyFree && policy <= policyTransport ? policy : policyFree) - 1; }

// Draws one frame of the screen and returns the hovered command. For anyone who is not a corps
// commander there is no policy line, and every command except residence change gets state 1;
// residence change gets state 1 only when there is no home castle.
int DrawCorpsScreen(int commander, int home, bool isCommander) {
    const int x = kScreenX + 10, y = kScreenY + 10;
    DrawWindowFrame(kScreenX, kScreenY, kScreenW, kScreenH, 255);
    DrawCommandText(x, y, PersonName(commander));
    DrawCommandText(x, y + kRow, "居城");
    DrawCommandText(x + kValueDx, y + kRow, CastleName(home));
    if (isCommander) {
        DrawCommandText(x, y + 2 * kRow, "方針");
        DrawCommandText(x + kValueDx, y + 2 * kRow, kCorpsPolicyWords[CorpsPolicyIndex(castles[home].policy)]);
    }
    const int state = isCommander ? 0 : 1;
    int hovered = screenNothing;
    const int top = y + 3 * kRow;
    hovered = HoverCommandItem(hovered, x, top, "居城変更", home > 0 ? 0 : 1, screenResidence);
    hovered = HoverCommandItem(hovered, x, top + kRow, "城追加", state, screenAdd);
    hovered = HoverCommandItem(hovered, x, top + 2 * kRow, "城返上", state, screenGiveBack);
    hovered = HoverCommandItem(hovered, x, top + 3 * kRow, "方針変更", state, screenPolicy);
    hovered = HoverCommandItem(hovered, x, top + 4 * kRow, "解任", state, screenDismiss);
    return hovered;
}

// "既存軍団": the corps list, each pick opening that corps' screen.
void ChooseCorps() {
    // Rebuilt before each showing, the list comes back on the page left.
    ListPage page{0, 0};
    while (CommandScreenGoesOn()) {
        ListRow rows[kCorpsListRows];
        // The rows are rebuilt on each pass, because the corps screen just left may have changed
        // commanders or castles.
        page.lastPage = LastListPage(BuildCorpsRows(rows));
        const int picked = ShowCorpsList(rows, &page, nullptr);
        // A pick that is no person, such as backing out, ends the command.
        if (PersonOrNobody(picked) == 0 || !CommandScreenGoesOn()) return;
        RunCorpsScreen(picked);
    }
}

// "城返上": a corps commander hands castles of his corps back to direct rule.
void RunReturnCastle() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int house = ActingOrNobodyRecordedHouse();
    ListRow rows[kCastleListRows];
    // Only castles of the acting commander's corps that he does not hold himself can be handed
    // back.
    const int count = FillCastleChoice(rows, [acting, house](int c) {
        return acting > 0 && castles[c].house == house && castles[c].corpsCommander == acting && castles[c].lord != acting;
    });
    CastleChoicePlace place = MapFirstPlace(count);
    while (CommandScreenGoesOn()) {
        const int castle = ChooseCastleOnMapFirst(rows, count, &place);
        if (castle == 0) return;
        // Answering no keeps the map open for another pick.
        if (AskYesNo("この城を返上しますか？") != 1) continue;
        ReturnCastleToDirectRule(castle);
        // The reward is passed as a negative price, so a castle of scale 2 earns him 100 + 50 =
        // 150 influence.
        PayInfluence(acting, -CastleReturnReward(castle));
        for (int i = 0; i < count; ++i) {
            if (rows[i].id != castle) continue;
            // The returned castle's row is set to state 1 and its ring cleared, while the rest of
            // the choice stays open.
            rows[i].state = 1;
            CastleRowRing(rows[i]) = 0;
        }
    }
}

// "城追加願い": a corps commander asks his superior for a castle.
void RequestCastleAddition() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int castle = AskSuperiorForCastle(CastleAdditionPrice, "発言力が足りません。この城の追加には発言力が",
                                            "この城を追加して貰うには発言力が", lineAskForCastle);
    // The castle joins his corps only after the superior has granted it, and the price is taken
    // afterwards: a castle of scale 3 costs 500 + 600 = 1100 influence.
    if (castle == 0) return;
    AddCastleToCorps(acting, castle);
    PayInfluence(acting, CastleAdditionPrice(castle));
}

}  // namespace

int AskSuperiorForCastle(int (*price)(int castle), const char* lackHead, const char* askHead, int line) {
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int superior = PersonOrNobody(persons[acting].superior);
    ListRow rows[kCastleListRows];
    ListPage page{};
    const int count = BuildRequestCastleList(rows, &page);
    CastleChoicePlace place = MapFirstPlace(count);
    while (CommandScreenGoesOn()) {
        const int castle = ChooseCastleOnMapFirst(rows, count, &place);
        if (castle == 0) return 0;
        // A return of 0 from AskInfluencePrice, when he has too little influence or says no, sends
        // the player back to the map instead of ending the request.
        if (AskInfluencePrice(acting, price(castle), lackHead, askHead, "必要です。よろしいですか？(現発言力") == 0) continue;
        // The castle is put in the message context so that the request line can name it.
        uiState.messageContext[contextCastle] = castle;
        SayRequestGranted(acting, superior, line);
        return castle;
    }
    return 0;
}

void RunCorpsScreen(int commander) {
    const int c = PersonOrNobody(commander);
    if (c == 0) return;
    const bool isCommander = persons[c].status == statusCorpsCommander;
    const int home = CastleOrNone(persons[c].homeCastle);
    // A manual or stray policy on the commander's home castle is made free before the screen shows
    // it.
    if (isCommander && home > 0) SettleCorpsPolicy(home);
    // The pointer starts on the first command, three rows below the top line.
    WarpPointer(kScreenX + 10, kScreenY + 10 + 3 * kRow);
    while (BeginCommandFrame()) {
        const int hovered = DrawCorpsScreen(c, home, isCommander);
        EndCommandFrame();
        // Button 1 leaves the screen: personnel counts are redone and the home castle's policy is
        // spread over the corps, so a policy changed here reaches every castle in it.
        if (IsMouseButtonPressed(1, kPressEdge)) {
            RecountCastlePersonnel();
            if (isCommander && home > 0) SpreadCorpsPolicy(c, home);
            return;
        }
        if (IsMouseButtonPressed(0, kPressEdge) && hovered != screenNothing) {
            // After the command, which may move the pointer, the pointer goes back to where it was
            // clicked.
            const int px = uiState.pointerX, py = uiState.pointerY;
            switch (hovered) {
                case screenResidence: RunTransferCastleLord(home, c); break;
                case screenAdd: ToggleCastleCorps(c, corpsAddCastles); break;
                case screenGiveBack: ToggleCastleCorps(c, corpsGiveBackCastles); break;
                case screenPolicy: ChangeCorpsPolicy(home); break;
                // Dismissal closes the screen, because the person no longer commands this corps.
                case screenDismiss: {
                    PunishmentOrder order{c, punishDismiss, 0};
                    ApplyPunishment(order);
                    return;
                }
                default: break;
            }
            WarpPointer(px, py);
        }
        if (!CommandScreenGoesOn()) return;
    }
}

void RunCorpsMenu() {
    const int acting = PersonOrNobody(uiState.actingPerson);
    if (acting == 0) return;
    WarpPointer(kMenuPointerX, kMenuPointerY);
    // The callback returns true to keep the menu open; the greyed entries come from
    // GetCorpsMenuAvailability for the acting person.
    RunEntryMenu(kMenuX, kMenuY, kMenuW, kMenuH, kMenuLabels, acting, GetCorpsMenuAvailability, [acting](int entry) {
        switch (entry) {
            case corpsNew: CreateCorps(); break;
            case corpsExisting: ChooseCorps(); break;
            case corpsAppointLord: RunAppointCastleLord(); break;
            // From the menu, the transfer starts with no castle fixed (0), whereas the corps
            // screen passes the commander's home castle.
            case corpsTransferLord: RunTransferCastleLord(0, acting); break;
            case corpsDismissLord: RunDismissCastleLord(acting); break;
            case corpsRequestCastle: RequestCastleAddition(); break;
            case corpsReturnCastle: RunReturnCastle(); break;
            case corpsRequestResidence: RequestResidenceChange(); break;
            // A retainer made castle lord leaves the menu.
            case corpsRequestLordship: RequestCastleLordship(); return persons[acting].status != statusCastleLord;
            default: break;
        }
        return true;
    });
}

// Matches PostOfferQuestion, so it can be installed as the offer's question.
int AskToTakePost(const char* question) { return AskYesNo(question); }
