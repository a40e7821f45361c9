// What the tests of the personal-life commands share: a headless game over
// the sample world's pictures, sounds and texts, a fresh small world with the
// master tables cleared, one house "鷲尾" with its castle, and persons given
// effects through items.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "combat/engagement.h"
#include "kit/headless.h"
#include "shell/settings.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/engagement_records.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/progress_flags.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"

namespace testing_support {

// The player's party fights on by the computer's choices from now on.
inline void HandThePartyToTheComputer() {
    for (int k = 1; k <= 4; ++k) combatants[k].playerCommanded = 0;
}

// Who stands on the right of a two-person talk (the pair placements' first
// actor) while a line is up, and where the words of two persons hang;
// installed with HeadlessSetFrameHook(WatchPair, &watch).
struct PairWatch {
    int visitor = 0, visited = 0;  // the two persons whose bubbles are followed
    int rightPerson = -1, rightX = -1;
    int visitorBubbleY = -1, visitedBubbleY = -1;
};

inline void WatchPair(void* user) {
    PairWatch& w = *static_cast<PairWatch*>(user);
    bool bubbles = false;
    for (const SceneObject& o : sceneObjects) {
        if (o.kind != SceneObjectKind::speechBubble) continue;
        bubbles = true;
        if (o.owner == w.visitor) w.visitorBubbleY = o.y;
        if (o.owner == w.visited) w.visitedBubbleY = o.y;
    }
    const int right = sceneSetup.actors[0];
    if (bubbles && IsValidSceneObjectId(right)) {
        w.rightPerson = sceneObjects[right].owner;
        w.rightX = sceneObjects[right].x;
    }
}

class PersonalLifeTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_.LinkSampleWorld({"gdata", "mdata", "music", "se"});
        HeadlessSetRasterizing(0);
        world_ = TestWorld();
        std::memset(itemDefs, 0, sizeof itemDefs);
        std::memset(skillDefs, 0, sizeof skillDefs);
        std::memset(effectDefs, 0, sizeof effectDefs);
        ClearEngagementRecords();
        ClearSceneObjects();
        ClearProgressFlags();
        house_ = world_.AddHouse("鷲尾");
        castle_ = world_.AddCastle(house_, scaleMedium, 200, 200, "鷲尾城");
        uiState.selectedCastle = castle_;
        uiState.mainState = GameState::strategyTurn;
        settings.noMouseWarp = 0;
    }
    void TearDown() override { HeadlessSetFrameHook(nullptr, nullptr); }

    // A retainer of the house in its castle with 200 action points and 1000 gold.
    int AddRetainer(const PersonTraits& traits = {}, int status = statusRetainer) {
        const int p = world_.AddPerson(house_, castle_, status, traits);
        persons[p].actionPoints = 200;
        persons[p].gold = 1000;
        return p;
    }
    void GiveItem(int person, int item) {
        for (int32_t& w : personItems[person].held)
            if (w == 0) {
                w = item;
                return;
            }
        FAIL() << "no room for the item";
    }
    // Through an item of the kept ones beyond the five carried, which leaves
    // the carried slots to the test, else a carried one.
    void GiveEffect(int person, int effect) {
        const int item = kFirstEffectItem + nextItem_++;
        itemDefs[item].kind = itemOther;
        itemDefs[item].grade = 1;
        itemDefs[item].effect = effect;
        for (int32_t& w : personItems[person].extraHeld)
            if (w == 0) {
                w = item;
                return;
            }
        GiveItem(person, item);
    }

    static const int kFirstEffectItem = 150;  // items giving one effect each
    HeadlessGame game_;
    TestWorld world_;
    int house_ = 0, castle_ = 0, nextItem_ = 0;
};

}  // namespace testing_support
