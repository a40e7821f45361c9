/*
 * Opens the training window and the return-to-farming window for the castle in
 * uiState.selectedCastle. In the training window a castle lord picks a trainer for the garrison,
 * while anyone else trains his own troops. Its loop closes on cancel, a right click, a quit, or
 * once the acting person has under 10 action points. The farming window takes a soldier count and
 * closes after one decision passes that count to ReturnSoldiersToFarming.
 */
#include "domestic/training.h"

#include "domestic/command_window.h"
#include "domestic/recruit_soldiers.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/menu.h"
#include "shell/ui_state.h"
#include "world/castle.h"
#include "world/merit.h"
#include "world/person.h"
#include "world/record_upkeep.h"

namespace {

// Grey level used for all three colour channels of plain text.
const int kInk = 50;
// The person in charge needs these points, and the screen closes below the others.
const int kTrainingPoints = 50;
const int kLeastActingPoints = 10;

// The training window.
const int kTrainX = 220, kTrainY = 177, kTrainW = 200, kTrainH = 125;
// The pointer starts near the in-charge item.
const int kTrainPointerX = 230, kTrainPointerY = 185;
// The farming windows.
const int kFarmX = 190, kFarmY = 150, kFarmW = 260;
const int kFarmPointerX = 200, kFarmPointerY = 160;

// Column offsets inside a window. kRow is the height of one line of text.
const int kLeft = 10, kValue = 50, kRight = 100, kRightValue = 140;
const int kRow = 20;

enum TrainingChoice { trainNone = 0, trainInCharge, trainDecide, trainCancel };
enum FarmingChoice { farmNone = 0, farmCount, farmDecide };

// The nameless person is shown by a placeholder name.
const char* TrainerName(int trainer) {
    return trainer == kNamelessPerson ? "何某" : fullNames[trainer];
}

// Returns the choice under the pointer, trainNone when there is none. Only a lord can choose the
// in-charge item. A lord sees the garrison's troops and training plus the cost and castle gold.
// Anyone else sees the trainer's own troops.
int DrawTrainingWindow(int castle, int trainer, bool lord, bool canDecide) {
    const int acting = uiState.actingPerson;
    const int x = kTrainX, y = kTrainY;
    DrawWindowFrame(x, y, kTrainW, kTrainH, 255);
    int hovered = trainNone;
    hovered = HoverCommandItem(hovered, x + kLeft, y + 10, "担当", lord ? 0 : 1, trainInCharge);
    DrawTextAt(x + kValue, y + 10, TrainerName(trainer), kInk, kInk, kInk, font14);
    const Castle& c = castles[castle];
    const Person& t = persons[trainer];
    DrawCommandValue(x + kLeft, y + 10 + kRow, kValue - kLeft, lord ? "城兵" : "兵", lord ? c.troops : t.troops);
    DrawCommandValue(x + kRight, y + 10 + kRow, kRightValue - kRight, "錬度", lord ? c.training : t.training);
    DrawCommandValue(x + kLeft, y + 10 + 2 * kRow, kValue - kLeft, "行動", persons[acting].actionPoints);
    if (lord) {
        DrawTextAt(x + kLeft, y + 10 + 3 * kRow, "費用", kInk, kInk, kInk, font14);
        // Matches kTrainingCost.
        DrawTextAt(x + kValue, y + 10 + 3 * kRow, "1500", kInk, kInk, kInk, font14);
        DrawCommandValue(x + kRight, y + 10 + 3 * kRow, kRightValue - kRight, "城金", c.gold);
    }
    hovered = HoverCommandItem(hovered, x + kLeft, y + 10 + 4 * kRow, "決定", canDecide ? 0 : 1, trainDecide);
    hovered = HoverCommandItem(hovered, x + kValue, y + 10 + 4 * kRow, "中止", 0, trainCancel);
    return hovered;
}

// The acting person must hold his share of the 50 points. A lord also needs 1500 castle gold,
// which TrainSoldiers does not check. Anyone else needs a trainer id above 0.
bool CanTrain(int castle, int trainer, bool lord) {
    const int acting = uiState.actingPerson;
    if (persons[acting].actionPoints < GetActingPersonShare(trainer, castle, kTrainingPoints)) return false;
    if (lord) return castles[castle].gold >= kTrainingCost;
    return trainer > 0;
}

// Three frames: the count with its rice cost, the castle's stocks, and the decide item. The cost
// is 10 rice a soldier, so 25 soldiers cost 250.
int DrawFarmingWindows(int castle, int count, bool canDecide) {
    const Castle& c = castles[castle];
    int hovered = farmNone;
    DrawWindowFrame(kFarmX, kFarmY, kFarmW, 60, 255);
    hovered = HoverCommandItem(hovered, kFarmX + kLeft, kFarmY + 10, "帰農人数", 0, farmCount);
    DrawNumber(kFarmX + 90, kFarmY + 10, count, kInk, kInk, kInk, font14);
    DrawCommandValue(kFarmX + kLeft, kFarmY + 10 + kRow, 80, "費用", kFarmingRicePerSoldier * count);
    const int y = kFarmY + 60;
    DrawWindowFrame(kFarmX, y, kFarmW, 55, 255);
    DrawCommandValue(kFarmX + kLeft, y + 10, 40, "城兵", c.troops);
    DrawCommandValue(kFarmX + 130, y + 10, 40, "人口", c.population);
    DrawCommandValue(kFarmX + kLeft, y + 10 + kRow, 40, "金", c.gold);
    DrawCommandValue(kFarmX + 130, y + 10 + kRow, 40, "兵糧", c.provisions);
    DrawWindowFrame(kFarmX, y + 55, 60, 40, 255);
    hovered = HoverCommandItem(hovered, kFarmX + kLeft, y + 65, "決定", canDecide ? 0 : 1, farmDecide);
    return hovered;
}

}  // namespace

void RunTrainingScreen() {
    const int castle = uiState.selectedCastle;
    const int acting = uiState.actingPerson;
    if (!IsCastleOnMap(castle) || acting < 0 || acting >= personLimit) return;
    // Status castle lord or above counts as a lord.
    const bool lord = persons[acting].status >= statusCastleLord;
    // A lord names someone to do it; anyone else drills his own men.
    int trainer = lord ? kNamelessPerson : acting;
    WarpPointer(kTrainPointerX, kTrainPointerY);
    while (BeginCommandFrame()) {
        const int hovered = DrawTrainingWindow(castle, trainer, lord, CanTrain(castle, trainer, lord));
        EndCommandFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (IsMouseButtonPressed(0, kPressEdge) && hovered != trainNone) {
            const int x = uiState.pointerX, y = uiState.pointerY;
            if (hovered == trainCancel) return;
            if (hovered == trainInCharge) trainer = BuildRecruiterList(recruiterForTraining);
            if (hovered == trainDecide) TrainSoldiers(trainer);
            // Puts the pointer back where the click happened.
            WarpPointer(x, y);
        }
        if (uiState.quitFlag != 0) return;
        // A named trainer left with fewer than 50 action points, for example after training once,
        // falls back to the nameless person.
        if (lord && persons[trainer].actionPoints < kTrainingPoints) trainer = kNamelessPerson;
        // The window closes when the acting person can no longer act.
        if (persons[acting].actionPoints < kLeastActingPoints) return;
    }
}

void RunReturnToFarmingScreen() {
    const int castle = uiState.selectedCastle;
    if (!IsCastleOnMap(castle)) return;
    int count = 0;
    WarpPointer(kFarmPointerX, kFarmPointerY);
    while (BeginCommandFrame()) {
        const Castle& c = castles[castle];
        // Needs at least one soldier and 10 rice for each, so 30 soldiers need 300.
        const bool canDecide = count >= 1 && c.provisions >= kFarmingRicePerSoldier * count;
        const int hovered = DrawFarmingWindows(castle, count, canDecide);
        EndCommandFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return;
        if (!IsMouseButtonPressed(0, kPressEdge) || hovered == farmNone) continue;
        if (hovered == farmDecide) {
            // A decision applies the count and closes the window. ReturnSoldiersToFarming also
            // cuts the count to the rice held and to the room in the population.
            ReturnSoldiersToFarming(castle, count);
            return;
        }
        const int x = uiState.pointerX, y = uiState.pointerY;
        // Any other hovered click is the count item.
        count = InputNumber(0, count);
        if (count < 0) count = 0;
        // Keeps the count between 0 and the current garrison.
        if (count > castles[castle].troops) count = castles[castle].troops;
        WarpPointer(x, y);
    }
}
