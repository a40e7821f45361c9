/*
 * Runs the player's war order and war proposal commands. Both pick a target through
 * ChooseTargetCastle, starting from uiState.selectedCastle and the acting person's recorded house.
 * The order launches the army at once. The proposal first checks and confirms the influence cost
 * and plays the two speeches, then leaves the launch and the charge to CarryOutWarProposal.
 */
#include "ai/army_composition.h"
#include "battle/war_orders.h"
#include "kit/kit.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "talk/line_ids.h"
#include "talk/speech_line.h"
#include "widgets/castle_list.h"
#include "widgets/list_screen.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/person.h"
#include "world/world_queries.h"

namespace {

const int kBadNewsSound = 106;
const int kRepickWaitMs = 30;

// One spoken line of the proposal's exchange, in a message window.
void SayLine(int speaker, int listener, int target, int line) {
    // The context is set before the line is built, so BuildSpeechLine reads this exchange's
    // listener and castle.
    uiState.messageContext[contextListener] = listener;
    uiState.messageContext[contextCastle] = target;
    BuildSpeechLine(textLine, speaker, line);
    ShowStyledMessage(textLine, -1, -1, 2);
}

void ReportNoArmy(const char* tail) {
    PlaySoundEffect(kBadNewsSound, settings.soundEffectsOff);
    CopyText(textLine, CastleName(uiState.selectedCastle));
    ConcatTextLong(textLine, textLine, tail);
    ShowMessage(textLine);
}

}  // namespace

int ChooseTargetCastle(int house, int from) {
    ListRow rows[kCastleListRows];
    const int count = BuildTargetCastleRows(house, from, rows);
    ListPage page{0, LastListPage(count)};
    CastleListView view{castleColumnsRule, 1};
    while (true) {
        const int picked = PickCastleOnMap(rows, &page, &view);
        // kCastlePickSwitch shows the map pick again after a short wait, now with mapMode 1; any
        // other pick of 0 or less counts as backing out and returns 0.
        if (picked != kCastlePickSwitch) return picked > 0 ? picked : 0;
        if (uiState.quitFlag != 0) return 0;
        Sleep(kRepickWaitMs);
        view.mapMode = 1;
    }
}

void RunWarOrder() {
    const int target = ChooseTargetCastle(ActingPersonRecordedHouse(), uiState.selectedCastle);
    if (target <= 0 || uiState.quitFlag != 0) return;
    if (ComposeAndLaunchArmy(sortieAttack, sideAttacker, target) == 0) {
        ReportNoArmy("は現在出兵出来る状態ではないとの事です。");
    }
}

void RunWarProposal() {
    const int acting = uiState.actingPerson;
    if (!IsValidPersonId(acting)) return;
    const int influence = persons[acting].influence;
    // With 120 influence against the cost of 150, the message shows both numbers, and nothing is
    // asked or spent.
    if (influence < kWarProposalInfluence) {
        ConcatTextNumberLong(textLine, "発言力が足りません。この提案には発言力が", kWarProposalInfluence);
        ConcatTextLong(textLine, textLine, "必要です。(現発言力");
        ConcatTextNumberLong(textLine, textLine, influence);
        ConcatTextLong(textLine, textLine, ")");
        ShowMessage(textLine);
        return;
    }
    ConcatTextNumberLong(textLine, "この提案に発言力が", kWarProposalInfluence);
    ConcatTextLong(textLine, textLine, "必要です。提案しますか？(現発言力");
    ConcatTextNumberLong(textLine, textLine, influence);
    ConcatTextLong(textLine, textLine, ")");
    if (AskYesNo(textLine) != 1) return;
    const int target = ChooseTargetCastle(ActingPersonRecordedHouse(), uiState.selectedCastle);
    if (target <= 0 || uiState.quitFlag != 0) return;
    const int superior = persons[acting].superior;
    SayLine(acting, superior, target, lineProposeAttack);
    SayLine(superior, acting, target, lineOrderMarch);
    // A quit during the speeches stops before any army is launched or any influence is spent.
    if (uiState.quitFlag != 0) return;
    if (CarryOutWarProposal(target) == 0) ReportNoArmy("の軍備が整っていない為、出兵は中止になりました。");
}
