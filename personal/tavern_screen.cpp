/*
 * Drives the player's tavern. RunTavern plays the keeper's greeting, then loops the tavern window:
 * each frame it recomputes the greyed entries, draws them, and hands a click through
 * TakeCommandClick to TakeTavernEntry. That runs the drink, the job board, or the list of hands. A
 * drink plays the order scene, reopens the room with a drinker, charges through DrinkAtTavern, and
 * shows the rumour in a bubble. The loops close once TavernStaysOpen fails.
 */
#include "personal/tavern.h"

#include "domestic/command_window.h"
#include "personal/requests.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/line_ids.h"
#include "talk/scene_layer.h"
#include "talk/speech_line.h"
#include "world/castle.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/world_queries.h"

namespace {

// The drinker's tale hangs to his left, over the room.
const int kTaleLeft = 100, kTaleRise = 120;
const int kLastingBubble = 999;
const int kCaptionInk = 55;

const int kTavernX = 250, kTavernY = 192, kTavernW = 140, kTavernH = 95;
const int kTavernPointerX = 270, kTavernPointerY = 230;
// The order matches TavernEntry, since an entry's index is its id.
const char* const kTavernLabels[kTavernEntries] = {"酒を飲む", "仕事", "用心棒"};

const int kHireX = 80, kHireY = 192, kHireW = 480, kHireH = 135;
const int kHirePointerX = 110, kHirePointerY = 230;
// The three arts stand kArtStep apart from kSecretX at 160, 250 and 340, which leaves the fee at
// 440 clear.
const int kStaminaX = 80, kArtsX = 120, kSecretX = 160, kFeeX = 440;
const int kArtStep = 90;

// A job may end the game or leave the player's turn: the tavern closes then.
bool TavernStaysOpen() { return CommandScreenGoesOn() && uiState.mainState == GameState::strategyTurn; }

void TellRumour(int drinker, int acting, const TavernRumour& heard) {
    // An invalid drinker shows nothing and leaves the message context untouched.
    if (!IsValidSceneObjectId(drinker)) return;
    // The line is told to the named masterless warrior when there is one, else to the acting
    // person; castle and item fill in the tale.
    uiState.messageContext[contextListener] = heard.person > 0 ? heard.person : acting;
    uiState.messageContext[contextCastle] = heard.castle;
    uiState.messageContext[contextItem] = heard.item;
    uiState.currentObject = drinker;
    const SceneObject& o = sceneObjects[drinker];
    // The bubble hangs left of and above the drinker's figure.
    ShowSpeechBubble(0, heard.line, o.x - kTaleLeft, o.y - kTaleRise, 0, kLastingBubble);
}

int DrawTavernWindow(const int32_t* greyed) {
    const int x = kTavernX, y = kTavernY;
    DrawWindowFrame(x, y, kTavernW, kTavernH, 255);
    DrawTextAt(x + 10, y + 10, "酒場", kCaptionInk, kCaptionInk, kCaptionInk, font14);
    int hovered = -1;
    for (int entry = 0; entry < kTavernEntries; ++entry) {
        // Each entry passes its greyed flag as its state and its index as its id.
        hovered = HoverCommandItem(hovered, x + 20, y + 30 + 20 * entry, kTavernLabels[entry], greyed[entry], entry);
    }
    return hovered;
}

bool TakeTavernEntry(int entry) {
    switch (entry) {
    case tavernDrink: RunDrinkAtTavern(); break;
    case tavernJobs: RunJobBoard(); break;
    case tavernBodyguard: RunHireBodyguard(); break;
    default: break;
    }
    return true;
}

// The offers the castle makes, each on its own row; a row not offered
// leaves its gap.
int DrawHireWindow(int acting, int castle) {
    const int x = kHireX, y = kHireY;
    DrawWindowFrame(x, y, kHireW, kHireH, 255);
    int hovered = -1;
    // Headings carry id -1, below the 0 that RunHireBodyguard requires before it hires.
    hovered = HoverCommandItem(hovered, x + kStaminaX, y + 10, "体力", -1, -1);
    hovered = HoverCommandItem(hovered, x + kArtsX, y + 10, "武芸", -1, -1);
    hovered = HoverCommandItem(hovered, x + kSecretX, y + 10, "秘技", -1, -1);
    hovered = HoverCommandItem(hovered, x + kFeeX, y + 10, "費用", -1, -1);
    for (int choice = 0; choice < kBodyguardOfferCount; ++choice) {
        if (IsBodyguardOffered(castle, choice) == 0) continue;
        const BodyguardOffer& offer = kBodyguardOffers[choice];
        // Rows go by choice, not by count shown; for example, choice 2 sits at y + 70 even when
        // choice 1 is hidden.
        const int ry = y + 30 + 20 * choice;
        // An unaffordable offer is only greyed; HireBodyguard checks the purse again.
        const int state = offer.fee > persons[acting].gold ? 1 : 0;
        hovered = HoverCommandItem(hovered, x + 20, ry, offer.label, state, choice);
        DrawCommandText(x + kStaminaX, ry, offer.stamina);
        DrawCommandText(x + kArtsX, ry, offer.martialArts);
        for (int art = 0; art < 3; ++art) DrawCommandText(x + kSecretX + kArtStep * art, ry, offer.arts[art]);
        DrawCommandNumber(x + kFeeX, ry, offer.fee);
    }
    return hovered;
}

// The new hand greets his employer at the table.
void GreetBodyguard(int acting, int choice) {
    const BodyguardOffer& offer = kBodyguardOffers[choice];
    int hand = kNoSceneObject;
    // The hand appears in his offer's sprite set, mirrored at the companion's seat and standing.
    OpenTavernRoom(kTavernCompanionX, 1, offer.spriteSet, kTavernStandingPose, &hand);
    PlaceTavernPatron(kTavernStandingPose);
    RunSceneFrames(kTavernOpeningFrames);
    // A nameless speaker, the hand's figure, greets the acting person.
    SayLineInScene(0, acting, offer.greetingLine, hand, 1);
    CloseTavernRoom();
}

}  // namespace

void RunTavern() {
    const int acting = ActingPersonInTable();
    // Without an on-map castle or an acting person, no scene plays.
    if (!IsCastleOnMap(uiState.selectedCastle) || acting <= 0) return;
    // The actor's line is 0, so only the keeper speaks.
    PlayTavernScene(0, lineKeeperGreeting);
    WarpPointer(kTavernPointerX, kTavernPointerY);
    while (BeginCommandFrame()) {
        int32_t greyed[kTavernEntries];
        // Recomputed each frame because a drink or a hire changes gold, action points and the
        // hired hand.
        ComputeTavernMenuStates(acting, greyed);
        const int hovered = DrawTavernWindow(greyed);
        EndCommandFrame();
        // The window closes when the click is not taken or the turn has ended.
        if (!TakeCommandClick(hovered, -1, TakeTavernEntry) || !TavernStaysOpen()) return;
    }
}

void RunDrinkAtTavern() {
    const int acting = ActingPersonInTable();
    int32_t greyed[kTavernEntries];
    ComputeTavernMenuStates(acting, greyed);
    // Checked before any scene plays; DrinkAtTavern checks again before charging.
    if (acting <= 0 || greyed[tavernDrink] != 0) return;
    PlayTavernScene(lineOrderDrink, lineKeeperServes);
    int drinker = kNoSceneObject;
    // A second room, with the drinker standing at the patron's table.
    const int actor = OpenTavernRoom(kTavernPatronX, 0, kTownsfolkSet, kTavernStandingPose, &drinker);
    RunSceneFrames(kTavernOpeningFrames);
    SayLineInScene(acting, 0, lineSavourDrink, actor, 1);
    TavernRumour heard{};
    // If the drink is refused, heard stays NothingHeard.
    DrinkAtTavern(acting, &heard);
    TellRumour(drinker, acting, heard);
    // Only castle news about an on-map castle adds the written notice.
    if (heard.line == lineTaleCastleNews && IsCastleOnMap(heard.castle)) {
        ConcatText(textLine, castleNames[heard.castle], "の情報を得ました。");
        ShowMessage(textLine);
    }
    // Closed after the notice, so the tale's bubble stays up while it shows.
    CloseTavernRoom();
}

void RunHireBodyguard() {
    const int acting = ActingPersonInTable();
    const int castle = uiState.selectedCastle;
    if (acting <= 0 || !IsCastleOnMap(castle)) return;
    WarpPointer(kHirePointerX, kHirePointerY);
    while (BeginCommandFrame()) {
        const int hovered = DrawHireWindow(acting, castle);
        EndCommandFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered >= 0) {
            // Any left click on an offer ends the list; the greeting plays only after a successful
            // hire.
            if (HireBodyguard(acting, castle, hovered) == 1) GreetBodyguard(acting, hovered);
            return;
        }
        // Checked after the clicks, so a game that ends or a turn that passes closes the list.
        if (!TavernStaysOpen()) return;
    }
}
