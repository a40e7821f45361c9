#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kit/kit.h"
#include "shell/ui_state.h"
#include "world/scene_object.h"

namespace {

std::vector<int> runOrder;

void RecordRun(int index) { runOrder.push_back(index); }

class SceneObjectPool : public testing::Test {
protected:
    void SetUp() override {
        std::memset(sceneObjects, 0, sizeof sceneObjects);
        runOrder.clear();
        uiState.currentObject = 0;
    }
    void TearDown() override { std::memset(sceneObjects, 0, sizeof sceneObjects); }

    // A live object standing on the ground line y of the layer.
    static void Place(int index, int layer, int y, int kind = 1) {
        sceneObjects[index].kind = kind;
        sceneObjects[index].layer = layer;
        sceneObjects[index].y = y;
    }

    static void FillPool() {
        for (int i = 0; i < kSceneObjectSlots; ++i) {
            Place(i, i % 5, 1000 - i, 1 + i % 7);
            sceneObjects[i].alpha = i;
            sceneObjects[i].duration = 77;
        }
    }
};

TEST_F(SceneObjectPool, EmptyPoolGivesTheFirstFromTheFrontAndTheLastFromTheBack) {
    EXPECT_EQ(AllocSceneObject(0), 0);
    EXPECT_EQ(AllocSceneObject(1), 999);
}

TEST_F(SceneObjectPool, AllocationSkipsLiveObjectsAndClearsTheOneItTakes) {
    for (int i = 0; i < 3; ++i) Place(i, 0, 10);
    Place(999, 2, 10);
    // A freed object keeps its old words until it is taken again.
    sceneObjects[3].x = 55;
    sceneObjects[3].handled = 1;
    sceneObjects[998].frame = 9;

    EXPECT_EQ(AllocSceneObject(0), 3);
    EXPECT_EQ(sceneObjects[3].x, 0);
    EXPECT_EQ(sceneObjects[3].handled, 0);
    EXPECT_EQ(AllocSceneObject(1), 998);
    EXPECT_EQ(sceneObjects[998].frame, 0);
    EXPECT_EQ(sceneObjects[0].kind, 1);  // the live ones are left alone
}

// The search from the back stops at entry 1: with only entry 0 free it finds
// nothing and the title tells of a full pool, yet the bubble or cry still
// gets entry 0, cleared of the freed object's words (a stale frame past the
// new cry's lifetime would end it at once).
TEST_F(SceneObjectPool, FromTheBackOnlyAFreeEntryZeroIsTakenAndTheTitleTellsOfIt) {
    for (int fromBack = 0; fromBack <= 1; ++fromBack) {
        FillPool();
        sceneObjects[0].kind = 0;
        sceneObjects[0].frame = 90;
        SetMainWindowTitle("");
        EXPECT_EQ(AllocSceneObject(fromBack), 0) << "fromBack " << fromBack;
        EXPECT_STREQ(MainWindowTitle(), fromBack == 1 ? "efeover" : "") << "fromBack " << fromBack;
        EXPECT_EQ(sceneObjects[0].frame, 0) << "fromBack " << fromBack;
        EXPECT_EQ(sceneObjects[0].duration, 0) << "fromBack " << fromBack;
        EXPECT_EQ(sceneObjects[1].duration, 77) << "the live ones are left alone";
    }
}

TEST_F(SceneObjectPool, FullPoolGivesNoObjectAndOverwritesNothing) {
    FillPool();
    static SceneObject before[kSceneObjectSlots];
    std::memcpy(before, sceneObjects, sizeof before);
    for (int fromBack = 0; fromBack <= 1; ++fromBack) {
        EXPECT_EQ(AllocSceneObject(fromBack), kNoSceneObject) << "fromBack " << fromBack;
        EXPECT_EQ(std::memcmp(before, sceneObjects, sizeof before), 0) << "fromBack " << fromBack;
    }
}

TEST_F(SceneObjectPool, ResetFreesEveryObject) {
    FillPool();
    ClearSceneObjects();
    for (const SceneObject& object : sceneObjects) {
        EXPECT_EQ(object.kind, 0);
        EXPECT_EQ(object.duration, 0);
    }
    EXPECT_EQ(AllocSceneObject(0), 0);
}

TEST_F(SceneObjectPool, PlainPassRunsItsLayerInIndexOrderWhateverTheY) {
    Place(7, 2, 10);
    Place(3, 2, 300);
    Place(5, 0, 50);   // another layer
    Place(900, 2, 0);
    sceneObjects[4].layer = 2;  // free
    RunSceneObjectPlainPass(2, RecordRun);
    EXPECT_EQ(runOrder, (std::vector<int>{3, 7, 900}));
    EXPECT_EQ(sceneObjects[7].handled, 1);
    EXPECT_EQ(sceneObjects[5].handled, 0);
}

// A handler that spawns one object of its layer when object 10 runs.
int spawnFromBack = 0;
int spawnedIndex = kNoSceneObject;
void SpawnWhileRunning(int index) {
    runOrder.push_back(index);
    if (index != 10) return;
    spawnedIndex = AllocSceneObject(spawnFromBack);
    if (spawnedIndex == kNoSceneObject) return;
    sceneObjects[spawnedIndex].kind = 1;
    sceneObjects[spawnedIndex].layer = sceneObjects[index].layer;
}

TEST_F(SceneObjectPool, PlainPassRunsObjectsSpawnedAboveAtOnceAndBelowNextFrame) {
    Place(10, 1, 0);
    spawnFromBack = 1;  // above the running object
    RunSceneObjectPlainPass(1, SpawnWhileRunning);
    EXPECT_EQ(runOrder, (std::vector<int>{10, 999}));

    SetUp();
    Place(10, 1, 0);
    spawnFromBack = 0;  // below it
    RunSceneObjectPlainPass(1, SpawnWhileRunning);
    EXPECT_EQ(spawnedIndex, 0);
    EXPECT_EQ(runOrder, (std::vector<int>{10}));
}

// A handler that frees its own object when it runs.
void FreeItself(int index) {
    runOrder.push_back(index);
    sceneObjects[index].kind = 0;
}

// The plain pass marks an object run even when its handler freed it; the
// mark is on no live object, and whoever takes the slot next starts clear,
// so the frame goes on as if only live objects had been marked.
TEST_F(SceneObjectPool, AnObjectFreedInAPlainPassLeavesNoMarkOnTheNextInItsSlot) {
    for (int i = 0; i < 4; ++i) Place(i, 3, 0);
    Place(4, 2, 30);
    Place(6, 0, 10);
    RunSceneObjectPlainPass(2, FreeItself);
    EXPECT_EQ(runOrder, (std::vector<int>{4}));
    EXPECT_EQ(uiState.currentObject, 4);
    runOrder.clear();
    uiState.currentObject = 6;
    EXPECT_EQ(IsNextOrderedEffect(0), 1) << "a freed object is no one ahead";

    const int spawned = AllocSceneObject(0);
    ASSERT_EQ(spawned, 4);
    Place(spawned, 0, 20);
    RunSceneObjectOrderedPass(0, RecordRun);
    EXPECT_EQ(runOrder, (std::vector<int>{6, 4}));
    for (const SceneObject& object : sceneObjects) EXPECT_EQ(object.handled, 0);
}

// A handler that frees its own object and spawns a ground object, which
// takes the slot just freed when it is the first free one.
void FreeItselfAndSpawnOnTheGround(int index) {
    runOrder.push_back(index);
    sceneObjects[index].kind = 0;
    const int spawned = AllocSceneObject(0);
    if (spawned == kNoSceneObject) return;
    sceneObjects[spawned].kind = 1;
    sceneObjects[spawned].layer = 0;
    sceneObjects[spawned].y = 5;
}

// The mark goes on the slot whose handler ran, whoever stands in it now: an
// object spawned into its own freed slot is marked and so waits a frame for
// the ground pass, like an arrow coming down from the front layer.
TEST_F(SceneObjectPool, AnObjectSpawnedIntoTheSlotItsHandlerFreedWaitsAFrameForTheGround) {
    for (int i = 0; i < 4; ++i) Place(i, 3, 0);
    Place(4, 2, 30);
    Place(6, 0, 10);
    RunSceneObjectPlainPass(2, FreeItselfAndSpawnOnTheGround);
    ASSERT_EQ(sceneObjects[4].kind, 1) << "the spawn took the freed slot";
    EXPECT_EQ(sceneObjects[4].handled, 1);
    RunSceneObjectOrderedPass(0, RecordRun);
    EXPECT_EQ(runOrder, (std::vector<int>{4, 6}));
    runOrder.clear();
    RunSceneObjectOrderedPass(0, RecordRun);
    EXPECT_EQ(runOrder, (std::vector<int>{4, 6})) << "the next frame runs it first, being higher";
}

TEST_F(SceneObjectPool, OrderedPassRunsHigherFirstAndEqualYByIndex) {
    Place(2, 0, 200);
    Place(4, 0, 100);
    Place(6, 0, 200);
    Place(8, 0, 150);
    Place(1, 0, 300);
    Place(9, 0, 50);
    Place(3, 2, 10);  // another layer
    RunSceneObjectOrderedPass(0, RecordRun);
    EXPECT_EQ(runOrder, (std::vector<int>{9, 4, 8, 2, 6, 1}));
}

TEST_F(SceneObjectPool, OrderedPassOfGroundClearsHandledForTheNextFrame) {
    Place(2, 0, 20);
    Place(3, 2, 10);
    RunSceneObjectPlainPass(2, RecordRun);
    RunSceneObjectOrderedPass(0, RecordRun);
    EXPECT_EQ(runOrder, (std::vector<int>{3, 2}));
    EXPECT_EQ(sceneObjects[2].handled, 0);
    EXPECT_EQ(sceneObjects[3].handled, 0);

    // An ordered pass of another layer leaves its marks: the ground pass clears them.
    runOrder.clear();
    Place(5, 4, 30);
    RunSceneObjectOrderedPass(4, RecordRun);
    RunSceneObjectOrderedPass(4, RecordRun);
    EXPECT_EQ(runOrder, (std::vector<int>{5}));
    EXPECT_EQ(sceneObjects[5].handled, 1);
}

TEST_F(SceneObjectPool, OrderedPassSkipsObjectsAlreadyHandled) {
    Place(2, 0, 20);
    Place(3, 0, 10);
    sceneObjects[3].handled = 1;  // an arrow that came down from the front layer this frame
    RunSceneObjectOrderedPass(0, RecordRun);
    EXPECT_EQ(runOrder, (std::vector<int>{2}));
}

// When the first object runs it spawns a ground object standing higher than it.
void SpawnHigher(int index) {
    runOrder.push_back(index);
    if (runOrder.size() != 1) return;
    const int spawned = AllocSceneObject(0);
    if (spawned == kNoSceneObject) return;
    sceneObjects[spawned].kind = 1;
    sceneObjects[spawned].y = sceneObjects[index].y - 50;
}

TEST_F(SceneObjectPool, OrderedPassRunsASpawnedObjectInTheSameFrameAfterTheOnesAlreadyRun) {
    Place(1, 0, 100);
    Place(2, 0, 200);
    RunSceneObjectOrderedPass(0, SpawnHigher);
    EXPECT_EQ(runOrder, (std::vector<int>{1, 0, 2}));
}

// Each run spawns its successor and frees itself: it never runs out.
void Respawn(int index) {
    runOrder.push_back(index);
    const int spawned = AllocSceneObject(0);
    if (spawned != kNoSceneObject) sceneObjects[spawned].kind = 1;
    sceneObjects[index].kind = 0;
}

TEST_F(SceneObjectPool, OrderedPassEndsAfterAThousandRuns) {
    Place(0, 0, 0);
    RunSceneObjectOrderedPass(0, Respawn);
    EXPECT_EQ(runOrder.size(), 1000u);
}

TEST_F(SceneObjectPool, NextOrderedEffectLooksOnlyAtLiveUnhandledObjectsOfItsLayer) {
    Place(5, 0, 100);
    Place(1, 2, 10);   // other layer
    Place(2, 0, 20);
    sceneObjects[2].handled = 1;
    sceneObjects[3].y = 5;  // free
    Place(4, 0, 100);  // equal y does not undercut
    uiState.currentObject = 5;
    EXPECT_EQ(IsNextOrderedEffect(0), 1);
    Place(6, 0, 99);
    EXPECT_EQ(IsNextOrderedEffect(0), 0);
    EXPECT_EQ(IsNextOrderedEffect(2), 0);  // object 1 of layer 2 stands higher
    uiState.currentObject = kNoSceneObject;
    EXPECT_EQ(IsNextOrderedEffect(0), 0);
    uiState.currentObject = kSceneObjectSlots;
    EXPECT_EQ(IsNextOrderedEffect(0), 0);
}

}  // namespace
