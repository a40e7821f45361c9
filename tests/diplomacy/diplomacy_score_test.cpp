// Whether another house accepts an envoy: each term of the offer and of the
// difficulty of every kind, the rules that make a mission hopeless whatever
// is offered, and the voice a retainer spends to have his house send it.
#include <gtest/gtest.h>

#include <functional>

#include "diplomacy/diplomacy.h"
#include "shell/ui_state.h"
#include "tests/domestic/effects.h"
#include "tests/driver/test_world.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"

namespace {

using testing_support::EffectGrants;
using testing_support::TestWorld;

// 朝霧 sends a retainer of politics 50 to 夕凪, whose head receives him in
// his own castle. Nothing else weighs: no fame, no court rank, no
// notoriety, one castle each, friendship 50 both ways, neutral affinity. A
// gift's offer is then worth 50 against a difficulty of 170 - 2 x 50.
class DiplomacyScoreTest : public ::testing::Test {
protected:
    // Check builds the world anew and calls SetUp before every row, so everything a row starts
    // from must be set here; the third house exists only so a submission row can make it 夕凪's
    // liege.
    void SetUp() override {
        own_ = world_.AddHouse("朝霧");
        target_ = world_.AddHouse("夕凪");
        third_ = world_.AddHouse("白嶺");
        ownSeat_ = world_.AddCastle(own_, scaleLarge, 0, 0);
        targetSeat_ = world_.AddCastle(target_, scaleLarge, 100, 0);
        thirdSeat_ = world_.AddCastle(third_, scaleLarge, 200, 0);
        // The envoy and the bride both answer to the head, so neither is a daimyo; the row "a
        // daimyo goes himself" swaps the head in as envoy.
        ownHead_ = world_.AddPerson(own_, ownSeat_, statusDaimyo);
        envoy_ = world_.AddPerson(own_, ownSeat_, statusRetainer, {.superior = ownHead_});
        // The marriage table reads this birth year as an age of 15; its rows move the year to 1540
        // and 1530 for ages 20 and 30.
        bride_ = world_.AddPerson(own_, ownSeat_, statusRetainer,
                                  {.superior = ownHead_, .sex = sexFemale, .birthYear = 1545});
        targetHead_ = world_.AddPerson(target_, targetSeat_, statusDaimyo);
        thirdHead_ = world_.AddPerson(third_, thirdSeat_, statusDaimyo);
        // Equal fame and equal castle counts make every size and fame term start from parity;
        // Castles changes only 朝霧 and 夕凪, so 白嶺 keeps one castle unless a row sets it.
        for (int h : {own_, target_, third_}) {
            houses[h].fame = 0;
            houses[h].castleCount = 1;
        }
        // Ambition 4 is what adds 100 to a submission demand, and with no wish the row for a wish
        // of house fame shows that term alone.
        persons[targetHead_].ambition = 4;
        persons[targetHead_].wish = wishNone;
        // Friendship is kept both ways: SetFriendship moves only 朝霧's view of 夕凪, while the row
        // that lowers 夕凪's view of 朝霧 to 49 does so directly.
        SetFriendship(50);
        houseRelations[target_][own_].friendship = 50;
        // Both stores sit well clear of the aid thresholds the rows probe: 10000 gold and 20000
        // provisions.
        castles[targetSeat_].gold = 20000;
        castles[targetSeat_].provisions = 50000;
        // The aid rows read the acting person's liking from this person,
        // affinity[ownHead_][targetHead_].
        uiState.actingPerson = ownHead_;
        // The envoy comes first and the target house second; every amount starts at zero, so the
        // gift table's first row offers nothing and scores 50 - 70 = -20.
        order_ = DiplomacyOrder{envoy_, target_, 0, 0, 0, bride_, ownSeat_, own_, targetSeat_, 0};
    }

    void SetFriendship(int f) { houseRelations[own_][target_].friendship = f; }
    void Castles(int own, int target) {
        houses[own_].castleCount = own;
        houses[target_].castleCount = target;
    }

    TestWorld world_;
    EffectGrants effects_;
    // Rebuilt by SetUp, so each row edits a fresh order.
    DiplomacyOrder order_{};
    int own_ = 0, target_ = 0, third_ = 0, ownSeat_ = 0, targetSeat_ = 0, thirdSeat_ = 0;
    int ownHead_ = 0, envoy_ = 0, bride_ = 0, targetHead_ = 0, thirdHead_ = 0;
};

// One row of a score table: what changes from the fixture's world, and the
// score computed by hand.
struct ScoreRow {
    // Printed with a failed expectation to name the row.
    const char* what;
    // Runs after the table's base change, so a row can override what the base set.
    std::function<void()> change;
    int expected;
};

class DiplomacyScoreRows : public DiplomacyScoreTest {
protected:
    // A row's edits never reach the next row, because each iteration replaces world_ and reruns
    // SetUp first; base runs before the row's change, so the vassalage row Castles(1, 2) replaces
    // the base's Castles(1, 3).
    void Check(int kind, const std::function<void()>& base, const ScoreRow* rows, int count) {
        for (int i = 0; i < count; ++i) {
            world_ = TestWorld();
            SetUp();
            base();
            rows[i].change();
            EXPECT_EQ(ComputeDiplomacySuccessScore(order_, kind), rows[i].expected) << rows[i].what;
        }
    }
    // Takes the count of rows from the array's type.
    template <int N>
    void Check(int kind, const std::function<void()>& base, const ScoreRow (&rows)[N]) {
        Check(kind, base, rows, N);
    }
};

// Each gold or rice term is small: 1000 gold lifts -20 to -13, 5000 rice to -14. Friendship jumps
// from 28 at 74 to 50 at 75. A grudge and a dislike together cost no more than the dislike alone.
TEST_F(DiplomacyScoreRows, AGiftWeighsEveryTermOfTheOffer) {
    const ScoreRow rows[] = {
        {"nothing offered", [] {}, -20},
        {"1000 gold", [this] { order_.gold = 1000; }, -13},
        {"5000 rice", [this] { order_.rice = 5000; }, -14},
        {"effect 16", [this] { effects_.Give(envoy_, 16); }, 30},
        {"effect 97", [this] { effects_.Give(envoy_, 97); }, 10},
        {"effect 73", [this] { effects_.Give(envoy_, 73); }, -5},
        {"effect 146", [this] { effects_.Give(envoy_, 146); }, 0},
        {"a daimyo goes himself", [this] { order_.envoy = ownHead_; }, 0},
        {"married 1: no difficulty either", [this] { houseRelations[own_][target_].married = 1; }, 100},
        {"married 2", [this] { houseRelations[own_][target_].married = 2; }, 30},
        {"own fame 1000", [this] { houses[own_].fame = 1000; }, -10},
        {"court rank 2", [this] { houses[own_].courtRank = 2; }, -18},
        {"receiver's notoriety 500", [this] { persons[targetHead_].notoriety = 500; }, -30},
        {"they aim at us", [this] { houses[target_].targetHouse = own_; }, -120},
        {"they aim at us and dislike us",
         [this] {
             // Their aim at us alone gives -120; adding their own friendship of 49 toward us takes
             // a further 500 off.
             houses[target_].targetHouse = own_;
             houseRelations[target_][own_].friendship = 49;
         },
         -620},
        {"friendship 74", [this] { SetFriendship(74); }, 28},
        {"friendship 75", [this] { SetFriendship(75); }, 50},
        {"an ally", [this] { houseRelations[own_][target_].treaty = treatyAlliance; }, 50},
        {"their head's grudge", [this] { persons[targetHead_].grudgeTarget = ownHead_; }, 50 - kDiplomacyGrudge},
        {"their head's dislike", [this] { affinity[targetHead_][ownHead_] = 9; }, 50 - kDiplomacyImpossible},
        {"grudge and dislike",
         [this] {
             persons[targetHead_].grudgeTarget = ownHead_;
             affinity[targetHead_][ownHead_] = 9;
         },
         50 - kDiplomacyImpossible},
    };
    Check(diplomacyGift, [] {}, rows);
}

// Friendship 50 gives -100 and 60 gives -80, yet 49 is hopeless whatever is offered. A partner
// with two more castles or 1000 more fame lowers the score, and one five times our size is
// hopeless.
TEST_F(DiplomacyScoreRows, AnAllianceWantsFriendshipAndAPartnerNotTooStrong) {
    const ScoreRow rows[] = {
        {"friendship 50", [] {}, -100},
        {"they hold two castles more", [this] { Castles(1, 3); }, -120},
        {"they have 1000 fame more", [this] { houses[target_].fame = 1000; }, -200},
        {"five times our castles", [this] { Castles(1, 5); }, 50 - kDiplomacyImpossible},
        {"friendship 49", [this] { SetFriendship(49); }, 50 - kDiplomacyImpossible},
        {"friendship 60", [this] { SetFriendship(60); }, -80},
    };
    Check(diplomacyAlliance, [] {}, rows);
}

TEST_F(DiplomacyScoreRows, VassalageIsAskedOnlyOfAHouseThreeTimesOurSize) {
    const ScoreRow rows[] = {
        {"three times our castles", [] {}, 0},
        {"twice our castles", [this] { Castles(1, 2); }, 50 - kDiplomacyImpossible},
        {"friendship 60", [this] { SetFriendship(60); }, 20},
    };
    // Every row starts from three times our castles, so only the row that drops to two becomes
    // hopeless.
    Check(diplomacyVassalage, [this] { Castles(1, 3); }, rows);
}

// Ten castles against two: P = 20; the receiver's ambition 4 adds 100.
TEST_F(DiplomacyScoreRows, ASubmissionDemandWeighsAmbitionSizeAndFame) {
    // Ambition costs more per step above 4: 8 gives -470, and each further step takes 45. Too
    // small a lead in castles, a P of 30, or any fame advantage of theirs makes the demand
    // hopeless.
    const ScoreRow rows[] = {
        {"the plain demand", [] {}, -350},
        {"married", [this] { houseRelations[own_][target_].married = 1; }, -270},
        {"already our vassal", [this] { houseRelations[own_][target_].treaty = treatyVassal; }, -500},
        {"ambition 8", [this] { persons[targetHead_].ambition = 8; }, -470},
        {"ambition 9", [this] { persons[targetHead_].ambition = 9; }, -515},
        {"ambition 10", [this] { persons[targetHead_].ambition = 10; }, -560},
        {"5000 fame more", [this] { houses[own_].fame = 5000; }, -200},
        {"the receiver wishes for fame",
         [this] {
             // A receiver who wishes for house fame lifts the 5000-fame case from -200 to -150.
             houses[own_].fame = 5000;
             persons[targetHead_].wish = wishHouseFame;
         },
         -250 + 100},
        {"P 5", [this] { Castles(20, 1); }, -200},
        {"only four castles more", [this] { Castles(6, 2); }, 50 - kDiplomacyImpossible},
        {"P 30", [this] { Castles(10, 3); }, 50 - kDiplomacyImpossible},
        {"they have more fame", [this] { houses[target_].fame = 100; }, 50 - kDiplomacyImpossible},
        {"their liege is larger than we are",
         [this] {
             // A liege with 11 castles, more than our 10, makes the demand hopeless; one with 9
             // leaves the plain -350 unchanged.
             houses[third_].castleCount = 11;
             houseRelations[target_][third_].treaty = treatyLiege;
         },
         50 - kDiplomacyImpossible},
        {"their liege is smaller",
         [this] {
             houses[third_].castleCount = 9;
             houseRelations[target_][third_].treaty = treatyLiege;
         },
         -350},
        {"the fixed pair of heads",
         [this] {
             // Only the two heads and one affinity change here, so the hopeless result rests on
             // that pair alone.
             houses[own_].head = 3;
             houses[target_].head = 62;
             affinity[62][3] = 50;
         },
         50 - kDiplomacyImpossible},
    };
    Check(diplomacySubmission, [this] { Castles(10, 2); }, rows);
}

// The bride is 15: the difficulty is 150.
TEST_F(DiplomacyScoreRows, AMarriageWeighsFriendshipSizeFameAndTheBride) {
    // The plain proposal scores -100, so the offer is worth 50 against the bride's difficulty of
    // 150. A bride of 30 raises the score to -60, while one of 20 scores the same as one of 15.
    const ScoreRow rows[] = {
        {"the plain proposal", [] {}, -100},
        {"friendship 80", [this] { SetFriendship(80); }, -85},
        {"two castles more", [this] { Castles(3, 1); }, -80},
        {"1000 fame more", [this] { houses[own_].fame = 1000; }, -80},
        {"a charming bride", [this] { effects_.Give(bride_, 73); }, -70},
        {"a bride of 30", [this] { persons[bride_].birthYear = 1530; }, -60},
        {"a bride of 20", [this] { persons[bride_].birthYear = 1540; }, -100},
    };
    Check(diplomacyMarriage, [] {}, rows);
}

// The lord of 朝霧 asks 夕凪's castle, holding 20000 gold, for 2000 gold: a
// tenth of its gold takes 50 off the difficulty of 150, and the gold adds 9.
TEST_F(DiplomacyScoreRows, AnAidRequestWeighsTheShareAskedAndWhatTheCastleHolds) {
    // The base row is 59 - 100 = -41. Being one house adds nothing alone, and the acting person's
    // liking of 80 adds 30 alone; together they add 60.
    const ScoreRow rows[] = {
        {"a tenth of its gold", [] {}, -41},
        {"a debt of 10", [this] { houseRelations[own_][target_].debt = 10; }, -61},
        {"friendship 80", [this] { SetFriendship(80); }, -11},
        {"the acting person's liking 80", [this] { affinity[ownHead_][targetHead_] = 80; }, -11},
        {"one house", [this] { persons[targetHead_].house = own_; }, -41},
        {"one house and liking 80",
         [this] {
             persons[targetHead_].house = own_;
             affinity[ownHead_][targetHead_] = 80;
         },
         19},
        {"two castles more", [this] { Castles(3, 1); }, -37},
        {"married", [this] { houseRelations[own_][target_].married = 1; }, 39},
        {"our vassal", [this] { houseRelations[own_][target_].treaty = treatyVassal; }, 9},
        {"all but one gold",
         [this] {
             // Asking all but one gold is still possible at -55, while asking exactly the castle's
             // whole store is hopeless.
             castles[targetSeat_].gold = 20001;
             order_.gold = 20000;
         },
         -55},
        {"every gold it holds", [this] { order_.gold = 20000; }, 95 - kDiplomacyImpossible},
        {"100 gold of 9999", [this] {
             // Below 10000 gold the castle refuses even 100 gold; at 10000 the same request scores
             // -40.
             castles[targetSeat_].gold = 9999;
             order_.gold = 100;
         },
         55 - kDiplomacyImpossible},
        {"100 gold of 10000",
         [this] {
             castles[targetSeat_].gold = 10000;
             order_.gold = 100;
         },
         -40},
        {"rice from a castle of 19999",
         [this] {
             castles[targetSeat_].provisions = 19999;
             // Clears the base's 2000 gold, so that only the rice is weighed against provisions
             // just under 20000.
             order_.gold = 0;
             order_.rice = 1000;
         },
         55 - kDiplomacyImpossible},
    };
    Check(diplomacyAid, [this] { order_.gold = 2000; }, rows);
}

// A retainer who is the player proposes to his house.
class VoiceCostTest : public DiplomacyScoreTest {
protected:
    // The retainer is both the player and the acting person, which is the case in which
    // IsVoiceAsked returns 1 for every row below.
    void SetUp() override {
        DiplomacyScoreTest::SetUp();
        world_.SetPlayer(envoy_);
        uiState.actingPerson = envoy_;
    }
};

// Breaking a pact costs 570 at friendship 80 and 250 at 49, and the house's aim adds nothing to
// it. A marriage costs nothing unless it goes to the aim, when it costs 150.
TEST_F(VoiceCostTest, TheVoiceAProposalCosts) {
    struct Row {
        const char* what;
        int kind;
        int friendship;
        bool aim;
        int expected;
    } rows[] = {
        {"breaking a pact at friendship 80", diplomacyBreakPact, 80, false, 570},
        {"breaking a pact at friendship 49", diplomacyBreakPact, 49, false, 250},
        {"a gift at friendship 20 to the house's aim", diplomacyGift, 20, true, 320},
        {"a marriage", diplomacyMarriage, 20, false, 0},
        {"a marriage to the house's aim", diplomacyMarriage, 20, true, 150},
        {"breaking a pact with the aim costs no more", diplomacyBreakPact, 49, true, 250},
        {"a vassalage request at friendship 50", diplomacyVassalage, 50, false, 250},
        {"a power request", diplomacyPowerRequest, 0, true, 50},
    };
    for (const Row& r : rows) {
        SetFriendship(r.friendship);
        // Each row sets both friendship and aim itself, so no row depends on the one before it.
        houses[own_].targetHouse = r.aim ? target_ : 0;
        EXPECT_EQ(IsVoiceAsked(r.kind), 1) << r.what;
        EXPECT_EQ(ComputeVoiceCost(r.kind, target_), r.expected) << r.what;
    }
}

// No voice is asked of a daimyo, nor when the acting person is not the player. A castle lord is
// spared it only when asking aid; a retainer pays it for aid as well.
TEST_F(VoiceCostTest, DaimyoComputerPersonsAndLordsAskingAidPayNone) {
    uiState.actingPerson = ownHead_;
    world_.SetPlayer(ownHead_);
    EXPECT_EQ(IsVoiceAsked(diplomacyGift), 0) << "a daimyo";
    uiState.actingPerson = envoy_;
    // The acting person is the envoy but the player is the head, which makes the envoy a computer
    // person.
    world_.SetPlayer(ownHead_);
    EXPECT_EQ(IsVoiceAsked(diplomacyGift), 0) << "a computer person";
    world_.SetPlayer(envoy_);
    persons[envoy_].status = statusCastleLord;
    EXPECT_EQ(IsVoiceAsked(diplomacyAid), 0) << "a castle lord asking aid";
    EXPECT_EQ(IsVoiceAsked(diplomacyGift), 1) << "a castle lord sending a gift";
    persons[envoy_].status = statusRetainer;
    EXPECT_EQ(IsVoiceAsked(diplomacyAid), 1) << "a retainer asking aid";
}

}  // namespace
