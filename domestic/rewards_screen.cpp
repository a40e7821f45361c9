#include "domestic/rewards.h"

#include "shell/frame.h"
#include "shell/ui_state.h"
#include "talk/dialogue_scenes.h"
#include "talk/speech_line.h"

namespace {

const int kTalkBackground = 0;
// The line the giver says for each kind, index kind - 1; the retainer thanks him.
const int kGrantLines[kRewardKinds] = {112, 115, 114, 116, 117, 118, 120};
const int kLineThanks = 113;

}  // namespace

void PlayRewardScene(const RewardOrder* order) {
    if (order == nullptr || order->kind < rewardFief || order->kind > rewardNameCharacter) return;
    // The lines name the item, the amount or the new name.
    uiState.messageContext[contextItem] = order->amount;
    PreviewRewardName(order);
    PlayTwoPersonDialogue(uiState.actingPerson, order->person, kGrantLines[order->kind - 1], kLineThanks,
                          kTalkBackground, 0);
    WaitFrames(0);
    ClearRewardNamePreview();
}

// Not yet built: the reward screen of the system menu.
void RunRewardScreen() {}
