/*
 * Shows the player's side of a castle uprising. AskPlayerAboutUprising offers persuasion, battle
 * or abandonment, and asks again until a handler returns 1. The persuasion screen edits a zeroed
 * PersuasionOrder: each frame DrawPersuasionScreen draws it, and a left click acts on the hovered
 * item. ChooseUprisingEnvoy supplies the envoy and AdviseUprisingPersuasion the staff officer's
 * forecast; 決定 hands the order to RunUprisingPersuasion. Advice is offered once per set of
 * choices, and changing the envoy or a gift opens it again.
 */
#include "events/uprisings.h"


#include "domestic/command_window.h"
#include "kit/kit.h"
#include "personal/castle_knowledge.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/int_math.h"
#include "shell/menu.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "widgets/list_screen.h"
#include "widgets/person_list.h"
#include "widgets/person_sheet.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/scene_tables.h"
#include "world/task_persons.h"
#include "world/world_queries.h"

namespace {

const int kStepPad = 1;
// Upper bounds of the gifts, as in PersuasionOrder's ranges; the castle's own stock can lower them
// further.
const int kMostGold = 10000, kMostRice = 100000;

// The order window spans both side windows stacked beside it: the stock window ends at 175 + 60 =
// 235, where the help window starts, and 235 + 80 = 315 = 175 + 140.
const int kOrderX = 165, kOrderY = 175, kOrderW = 190, kOrderH = 140;
const int kStockX = 355, kStockY = 175, kStockW = 120, kStockH = 60;
const int kHelpX = 355, kHelpY = 235, kHelpW = 120, kHelpH = 80;
const int kGrey = 100;

// The effects the envoy list counts: what helps to talk an uprising down.
const int kEnvoyListEffects[] = {kEffectDiplomacy, kEffectOratory, kEffectMusterMaster};

const int kSceneOpeningFrames = 5;
const int kPersuasionMusic = 4;
const int kAcceptedSound = 101;
const int kRefusedSound = 105;
const int kStaffStyle = 2;
const int kVillageBackdrop = 1;

// What DrawPersuasionScreen returns for the item under the pointer; chooseNothing (0) means none,
// and a left click then does nothing.
enum PersuasionChoice {
    chooseNothing = 0,
    chooseEnvoy,
    chooseGold,
    chooseRice,
    decide,
    envoySheet,
    advise,
};

// Gives 0 to 3: how many of kEnvoyListEffects FindEffectSource finds for the person, shown as the
// row's skill count in the envoy list.
int CountEnvoyListEffects(int person) {
    int n = 0;
    for (int effect : kEnvoyListEffects)
        if (FindEffectSource(person, effect) > 0) ++n;
    return n;
}

// Draws the three windows and returns the PersuasionChoice under the pointer, threading the
// hovered value through every HoverCommandItem call. Items drawn with DrawTextAt instead are
// greyed and never returned, so 人物情報 needs an envoy and 助言 needs adviceOpen.
int DrawPersuasionScreen(const PersuasionOrder& order, int castle, bool adviceOpen) {
    const Castle& k = castles[castle];
    int hovered = chooseNothing;

    DrawWindowFrame(kOrderX, kOrderY, kOrderW, kOrderH, 255);
    hovered = HoverCommandItem(hovered, kOrderX + 10, kOrderY + 10, "使者", 0, chooseEnvoy);
    // Envoy 0 is the nameless officer, so his placeholder name is drawn instead of a fullNames
    // entry.
    if (order.envoy > 0)
        DrawCommandText(kOrderX + 50, kOrderY + 10, fullNames[order.envoy]);
    else
        DrawCommandText(kOrderX + 60, kOrderY + 10, "何某");
    hovered = HoverCommandItem(hovered, kOrderX + 10, kOrderY + 50, "贈金", 0, chooseGold);
    DrawCommandNumber(kOrderX + 60, kOrderY + 50, order.gold);
    hovered = HoverCommandItem(hovered, kOrderX + 10, kOrderY + 70, "贈糧", 0, chooseRice);
    DrawCommandNumber(kOrderX + 60, kOrderY + 70, order.rice);
    hovered = HoverCommandItem(hovered, kOrderX + 20, kOrderY + 110, "決定", 0, decide);

    DrawWindowFrame(kStockX, kStockY, kStockW, kStockH, 255);
    DrawCommandValue(kStockX + 10, kStockY + 10, 50, "金", k.gold);
    DrawCommandValue(kStockX + 10, kStockY + 30, 50, "兵糧", k.provisions);

    DrawWindowFrame(kHelpX, kHelpY, kHelpW, kHelpH, 255);
    if (order.envoy > 0)
        hovered = HoverCommandItem(hovered, kHelpX + 10, kHelpY + 10, "人物情報", 0, envoySheet);
    else
        DrawTextAt(kHelpX + 10, kHelpY + 10, "人物情報", kGrey, kGrey, kGrey, font14);
    if (adviceOpen)
        hovered = HoverCommandItem(hovered, kHelpX + 10, kHelpY + 30, "助言", 0, advise);
    else
        DrawTextAt(kHelpX + 10, kHelpY + 30, "助言", kGrey, kGrey, kGrey, font14);
    return hovered;
}

}  // namespace

void AskPlayerAboutUprising(int castle) {
    ConcatTextLong(textLine, castleNames[castle], "下の地侍が不穏な動きを見せています…。");
    ShowMessage(textLine);
    while (uiState.quitFlag == 0) {
        int done = 0;
        switch (AskThreeChoices("どうしますか？", "説得する", "鎮圧する", "城を放棄する")) {
            case 1: done = RunUprisingPersuasionScreen(castle); break;
            case 2: done = StartUprisingBattle(castle); break;
            case 3: done = AbandonCastleToUprising(castle); break;
            default: break;
        }
        // Any result but 1, including a cancelled question or a persuasion screen the player
        // backed out of, leads back to the question; otherwise only the quit flag ends the loop.
        if (done == 1) return;
        Sleep(1);
    }
}

int RunUprisingPersuasionScreen(int castle) {
    // An unusable castle gives 0 here, so no screen is shown and the caller asks again.
    const int c = CastleOrNone(castle);
    if (c == 0) return 0;
    PersuasionOrder order{};
    bool advised = false;
    WarpPointer(kOrderX + 10, kOrderY + 10);
    while (BeginCommandFrame()) {
        // Recomputed each frame: it needs a staff officer and no advice given since the choices
        // last changed.
        const bool adviceOpen = !advised && PersonOrNobody(gameHeader.staffOfficer) > 0;
        const int hovered = DrawPersuasionScreen(order, c, adviceOpen);
        EndCommandFrame();
        // A right click backs out with 0 and sends no one.
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered != chooseNothing) {
            // Kept so the pointer returns to the clicked item after the sub-screens.
            const int px = uiState.pointerX, py = uiState.pointerY;
            const Castle& k = castles[c];
            const PersuasionOrder was = order;
            switch (hovered) {
                case chooseEnvoy: order.envoy = ChooseUprisingEnvoy(c); break;
                case chooseGold:
                    // The gift is capped by the castle's stock and by kMostGold, never below 0:
                    // with 3500 gold in the castle an entry of 5000 becomes 3500, and with
                    // negative gold the cap is 0.
                    order.gold = Clamp(InputNumber(kStepPad, order.gold), 0, Clamp(k.gold, 0, kMostGold));
                    break;
                case chooseRice:
                    order.rice =
                        Clamp(InputNumber(kStepPad, order.rice), 0, Clamp(k.provisions, 0, kMostRice));
                    break;
                case envoySheet: ShowPersonSheet(order.envoy); break;
                case advise:
                    AdviseUprisingPersuasion(order, c);
                    advised = true;
                    break;
                // The order is carried out at once, and 1 ends the caller's question loop.
                case decide: RunUprisingPersuasion(order, c); return 1;
                default: break;
            }
            // Advice was given for the choices: only a changed one asks for more.
            if (order.envoy != was.envoy || order.gold != was.gold || order.rice != was.rice) advised = false;
            WarpPointer(px, py);
        }
        // When the command screen ends, as when the game quits, 1 is returned so the caller's loop
        // ends too.
        if (!CommandScreenGoesOn()) return 1;
    }
    return 1;
}

// Lists the castle's candidates, each row flagged when the person has a duty. A pick outside
// 1..personLimit-1, as when the list is left without one, gives 0, which makes the nameless
// officer the envoy again.
int ChooseUprisingEnvoy(int castle) {
    ListRow rows[kPersonListRows] = {};
    const int acting = PersonOrNobody(uiState.actingPerson);
    const int count = FillPersonChoice(rows, acting,
                                       [&](int id) { return IsUprisingEnvoyCandidate(id, castle) == 1; });
    for (int i = 0; i < count; ++i) {
        rows[i].flagged = persons[rows[i].id].duty != dutyNone ? 1 : 0;
        rows[i].skillCount = CountEnvoyListEffects(rows[i].id);
    }
    ListPage page{0, LastListPage(count)};
    // The abilities, with politics tinted: the envoy talks the villagers round.
    PersonListView view{personColumnsAbilities, 5};
    const int picked = ShowPersonList(rows, &page, &view, 1, 1);
    return picked >= 1 && picked < personLimit ? picked : 0;
}

void AdviseUprisingPersuasion(const PersuasionOrder& order, int castle) {
    const int staff = PersonOrNobody(gameHeader.staffOfficer);
    if (staff == 0) return;
    const bool calms = ComputePersuasionScore(order, castle) > 0;
    uiState.messageContext[contextListener] = PersonOrNobody(gameHeader.playerPerson);
    uiState.messageContext[contextOtherPerson] = PersonOrNobody(order.envoy);
    // The forecast says calmed when the outcome and the prediction's correctness agree: either a
    // score above 0 with a right prediction, or a score of 0 or less with a wrong one.
    const bool right = IsStaffPredictionCorrect(2) == 1;
    BuildSpeechLine(textLine, staff,
                    calms == right ? lineForecastUprisingCalmed : lineForecastUprisingNotCalmed);
    ShowStyledMessage(textLine, -1, -1, kStaffStyle);
}

// Only the sound and the spokesman's answer depend on success; the outcome itself is settled by
// the caller.
void PlayUprisingPersuasionScene(const PersuasionOrder& order, int castle, int success) {
    const int envoy = PersonOrNobody(order.envoy);
    const int lord = PersonOrNobody(castles[CastleOrNone(castle)].lord);
    // When the lord goes himself, no one sends him, so the sending talk is skipped.
    if (envoy != lord) PlayTwoPersonDialogue(lord, envoy, lineSendToUprising, lineAcceptTask, 0, 0);
    SwitchSceneMusic(0, kPersuasionMusic);
    sceneSetup.background = kVillageBackdrop;
    LoadSceneGraphics();
    // The spokesman wears the villagers' figure and speaks as nobody in particular.
    PlaceDialoguePairClose(envoy, kPlaceholderPerson);
    RunSceneFrames(kSceneOpeningFrames);
    SayLineInScene(envoy, kNamelessPerson, lineAddressUprising, SceneActor(0), 1);
    PlaySoundEffect(success ? kAcceptedSound : kRefusedSound, settings.soundEffectsOff);
    SayLineInScene(kNamelessPerson, envoy, success ? lineUprisingListens : lineUprisingRefuses,
                   SceneActor(1), 0);
    RemoveSpeechBubbles();
    FreeSceneGraphics();
    SwitchSceneMusic(1, 0);
}
