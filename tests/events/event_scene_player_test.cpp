// The scene player: a table of beats played over the theatre, the parts
// passed by the caller, the figures moved where the beats say, and the
// theatre left clear.
#include "events/event_scene_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/headless.h"
#include "shell/draw.h"
#include "shell/ui_state.h"
#include "talk/scene_layer.h"
#include "tests/driver/key_scans.h"
#include "tests/driver/kit_session.h"
#include "tests/driver/shown_texts.h"
#include "tests/driver/test_world.h"
#include "world/game_header.h"
#include "world/person.h"
#include "world/scene_object.h"
#include "world/weather.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TestWorld;
using testing_support::U;

// The texts of each frame drawn while the scene runs, joined, in UTF-8: a
// page is drawn a character at a time.
std::vector<std::string> seen;

void NoteTexts(void*) {
    std::string frame;
    for (int i = 0; i < HeadlessTextCount(); ++i) frame += HeadlessText(i)->text;
    seen.push_back(U(frame.c_str()));
}

bool Saw(const std::string& part) {
    for (const std::string& text : seen) {
        if (text.find(part) != std::string::npos) return true;
    }
    return false;
}

// A character of the running scene owned by the person, or nullptr.
const SceneObject* CharacterOf(int person) {
    for (const SceneObject& o : sceneObjects) {
        if (o.kind == SceneObjectKind::character && o.owner == person) return &o;
    }
    return nullptr;
}

struct Snapshot {
    bool present = false;
    int x = 0, y = 0, mirrored = 0, pose = 0;
    int speechBubbles = 0;
    int rain = 0;
};
Snapshot lordAfterWalk, lordAfterStance, namelessNow;
int markedRoles[2];

Snapshot Take(int person) {
    Snapshot s;
    const SceneObject* c = CharacterOf(person);
    if (c != nullptr) s = {true, c->x, c->y, c->mirrored, c->pose};
    for (const SceneObject& o : sceneObjects) {
        if (o.kind == SceneObjectKind::speechBubble) ++s.speechBubbles;
    }
    for (const WeatherParticle& p : weatherParticles) s.rain += p.kind != 0 ? 1 : 0;
    return s;
}

int lord = 0, guest = 0;
void AfterWalk(const int32_t*) { lordAfterWalk = Take(lord); }
void AfterStance(const int32_t*) { lordAfterStance = Take(lord); }
void NamelessNow(const int32_t*) { namelessNow = Take(0); }
void MarkRoles(const int32_t* roles) {
    markedRoles[0] = roles[0];
    markedRoles[1] = roles[1];
}

const SceneBeat kInner[] = {Call(NamelessNow)};

const SceneBeat kScene[] = {
    Music(1),
    PageWithName("使者として", Role(0), "が参った。/@"),
    AsMessage(PageWithYear("時に", "年…。")),
    PageWithNumber("齢", Role(1), "にして家督を継いだ。/@"),
    Set(0),
    Figure(0, Role(0), 226, 224, kFacingRight, 17, {.sceneSet = 1}),
    Figure(1, 0, 356, 224, kFacingLeft, 17, {.forcedSet = 19}),
    Emblem(Role(0)),
    Frames(2),
    Joined(Line(0, 433, kAbove, kAngry)),
    Line(1, 434, -100),
    Rain(),
    Walk(0, 1, 3),
    Call(AfterWalk),
    Stance(0, 9, 5, -2, kFacingLeft, 90),
    Call(AfterStance),
    Blow(1, 2),
    Include(kInner),
    EndSet(),
    Call(MarkRoles),
    Set(8),
    Pair(Role(0), 0),
};

class EventScenePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int house = world_.AddHouse("鷲尾");
        const int castle = world_.AddCastle(house);
        lord = world_.AddPerson(house, castle, statusDaimyo, {.familyName = "鷲尾", .givenName = "宗光"});
        guest = world_.AddPerson(house, castle, statusRetainer, {.familyName = "柚木", .givenName = "源八"});
        seen.clear();
    }
    TestWorld world_;
};

TEST_F(EventScenePlayerTest, PlaysTheBeatsInOrderWithTheCallersPartsAndLeavesTheTheatreClear) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    gameHeader.year = 1562;  // the game session starts from a cleared header
    HeadlessSetFrameHook(NoteTexts, nullptr);
    HeadlessSetKey(kReturnScan, 1);  // every page and line answered at once
    PlayEventScene(kScene, {lord, 17});
    HeadlessSetFrameHook(nullptr, nullptr);
    HeadlessSetKey(kReturnScan, 0);

    EXPECT_TRUE(Saw(U("使者として鷲尾宗光が参った。")));
    EXPECT_TRUE(Saw(U("時に1562年…。")));
    EXPECT_TRUE(Saw(U("齢17にして家督を継いだ。")));
    EXPECT_EQ(markedRoles[0], lord);
    EXPECT_EQ(markedRoles[1], 17);

    // Three strides of ten to the right, facing that way, back in his pose.
    ASSERT_TRUE(lordAfterWalk.present);
    EXPECT_EQ(lordAfterWalk.x, 256);
    EXPECT_EQ(lordAfterWalk.mirrored, 1);
    EXPECT_EQ(lordAfterWalk.pose, 17);
    EXPECT_EQ(lordAfterWalk.speechBubbles, 0) << "the joined pair of lines is cleared after the second";
    EXPECT_EQ(lordAfterWalk.rain, kWeatherParticles);
    EXPECT_EQ(lordAfterStance.x, 261);
    EXPECT_EQ(lordAfterStance.y, 222);
    EXPECT_EQ(lordAfterStance.mirrored, 0);
    EXPECT_EQ(lordAfterStance.pose, 9);
    ASSERT_TRUE(namelessNow.present) << "an included table sees the set as it stands";
    EXPECT_EQ(namelessNow.x, 356);
    EXPECT_EQ(namelessNow.mirrored, 0);

    // The scene ends its last set and stops the rain.
    EXPECT_EQ(sceneSetup.background, 0);
    for (const SceneObject& o : sceneObjects) EXPECT_EQ(o.kind, 0);
    for (const WeatherParticle& p : weatherParticles) EXPECT_EQ(p.kind, 0);
}

Snapshot duringFirst, afterSecond;
void DuringFirst(const int32_t*) { duringFirst = Take(0); }
void AfterSecond(const int32_t*) { afterSecond = Take(0); }

TEST_F(EventScenePlayerTest, AJoinedLineStaysUpUntilTheNextOneIsSaid) {
    const SceneBeat scene[] = {Set(0), Pair(Role(0), Role(1)), Joined(Line(0, 433, kAbove)), Call(DuringFirst),
                               Line(1, 434, kBelow), Call(AfterSecond)};
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    HeadlessSetKey(kReturnScan, 1);
    PlayEventScene(scene, {lord, guest});
    HeadlessSetKey(kReturnScan, 0);
    EXPECT_EQ(duringFirst.speechBubbles, 1);
    EXPECT_EQ(afterSecond.speechBubbles, 0);
}

TEST_F(EventScenePlayerTest, AQuittingGameEndsTheSceneAtOnceAndClearsTheTheatre) {
    HeadlessGame game;
    HeadlessSetRasterizing(0);
    uiState.quitFlag = 1;
    markedRoles[0] = -5;
    PlayEventScene(kScene, {lord, 17});
    uiState.quitFlag = 0;
    EXPECT_EQ(markedRoles[0], -5);
    for (const SceneObject& o : sceneObjects) EXPECT_EQ(o.kind, 0);
}

}  // namespace
