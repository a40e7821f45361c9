// The rules of the sortie form: who is offered for which row, the rows that
// may not stay, the formations a unit may take, the troop type steps, and
// when the army may march.
#include "battle/sortie.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "battle/army_launch.h"
#include "shell/ui_state.h"
#include "tests/driver/test_world.h"
#include "widgets/list_screen.h"
#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/effect_ids.h"
#include "world/game_header.h"
#include "world/master_defs.h"
#include "world/person.h"

namespace {

using testing_support::PersonTraits;
using testing_support::SetFormRow;
using testing_support::TestWorld;

const int kEffectItem = 150;     // an item that grants the formations' effect
const int kMountedItem = 151;    // one that grants mounted guns
const int kFormationItem = 152;  // one that grants a formation of its own

// 鷲尾城's lord, two captains serving him and a man under each captain.
class SortieRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole item table is copied before slots 150 to 152 are overwritten, and TearDown
        // copies it back, so the made-up item definitions never reach another test.
        std::memcpy(savedItems_, itemDefs, sizeof itemDefs);
        itemDefs[kEffectItem] = ItemDef{};
        itemDefs[kEffectItem].effect = kEffectFormations;
        itemDefs[kMountedItem] = ItemDef{};
        itemDefs[kMountedItem].effect = kEffectMountedGuns;
        itemDefs[kFormationItem] = ItemDef{};
        itemDefs[kFormationItem].formation = 21;
        own_ = world_.AddHouse("鷲尾");
        rival_ = world_.AddHouse("葛城");
        home_ = world_.AddCastle(own_, scaleLarge, 100, 100, "鷲尾城");
        lord_ = world_.AddPerson(own_, home_, statusCastleLord);
        first_ = world_.AddPerson(own_, home_, statusRetainer, {.superior = lord_});
        second_ = world_.AddPerson(own_, home_, statusRetainer, {.superior = lord_});
        firstMan_ = world_.AddPerson(own_, home_, statusRetainer, {.superior = first_});
        secondMan_ = world_.AddPerson(own_, home_, statusRetainer, {.superior = second_});
        // Every member gets 300 troops and 100 action points, so none of them is greyed for
        // lacking either; the first test lowers these on added men to show what does grey a
        // candidate.
        for (int p : {lord_, first_, second_, firstMan_, secondMan_}) {
            persons[p].troops = 300;
            persons[p].actionPoints = 100;
        }
        // The candidate builders read the castle and the acting person from uiState, so both must
        // be set before any of them is called.
        uiState.selectedCastle = home_;
        uiState.actingPerson = lord_;
    }
    void TearDown() override { std::memcpy(itemDefs, savedItems_, sizeof itemDefs); }

    // The candidates' states for row r of group g, by person.
    int StateOf(const ListRow* rows, int count, int person) const {
        // A linear scan of the first count rows; when the same id appears twice, the first match
        // wins.
        for (int i = 0; i < count; ++i) {
            if (rows[i].id == person) return rows[i].state;
        }
        // -99 stands for "not listed at all", which keeps it apart from the listed states 0 (open)
        // and 1 (greyed).
        return -99;
    }

    TestWorld world_;
    // Value-initialised, so every row starts with inUse 0 until SetFormRow or AssignRowOfficer
    // fills it.
    FormationBlock form_{};
    int own_ = 0, rival_ = 0, home_ = 0;
    int lord_ = 0, first_ = 0, second_ = 0, firstMan_ = 0, secondMan_ = 0;

private:
    // Holds the table between SetUp and TearDown; its kItemSlots entries are copied with sizeof
    // itemDefs.
    ItemDef savedItems_[kItemSlots];
};

TEST_F(SortieRulesTest, CandidatesAreTheHousesMenInTheCastleAbleToMarch) {
    const int tired = world_.AddPerson(own_, home_, statusRetainer, {.superior = lord_});
    persons[tired].troops = 300;
    persons[tired].actionPoints = 49;
    const int unarmed = world_.AddPerson(own_, home_, statusRetainer, {.superior = lord_});
    const int marching = world_.AddPerson(own_, home_, statusRetainer, {.superior = lord_});
    const int staff = world_.AddPerson(own_, home_, statusRetainer, {.superior = lord_});
    for (int p : {marching, staff}) persons[p].troops = 300;
    // Battle unit 3 is given an officer and a second staff officer, and the cases below expect
    // both men to stay listed but greyed.
    battleUnits[3].slot[0].status = slotOnField;
    battleUnits[3].slot[1].officer = marching;
    battleUnits[3].slot[2].staff2 = staff;
    const int away = world_.AddPerson(own_, world_.AddCastle(own_), statusRetainer, {.superior = lord_});
    const int stranger = world_.AddPerson(rival_, home_, statusRetainer);
    const int wounded = world_.AddPerson(own_, home_, statusRetainer, {.superior = lord_});
    persons[wounded].injury = injuryDead;
    persons[first_].duty = dutyCommerce;

    static ListRow rows[kPersonListRows];
    const int count = BuildCommanderCandidates(sortieAttack, rows);
    // Nine listed: the five from SetUp plus tired, unarmed, marching and staff. The man in another
    // castle, the rival house's man and the dead one are not in the list.
    EXPECT_EQ(count, 9);
    struct Case {
        const char* what;
        int person;
        int state;
    };
    const Case cases[] = {
        {"the lord", lord_, 0},
        {"a captain", first_, 0},
        {"49 action points", tired, 1},
        {"no troops", unarmed, 1},
        {"an officer elsewhere", marching, 1},
        {"a staff officer elsewhere", staff, 1},
        {"another castle", away, -99},
        {"another house", stranger, -99},
        {"out of play", wounded, -99},
    };
    for (const Case& c : cases) EXPECT_EQ(StateOf(rows, count, c.person), c.state) << c.what;
    // rows[1] is expected to be first_, the captain given a commerce duty, so this check relies on
    // candidates appearing in the order they were added after the lord.
    EXPECT_EQ(rows[1].flagged, 1);  // a magistrate
    // Only an attack asks for action points.
    BuildCommanderCandidates(sortieDefence, rows);
    // The attack's count is reused here; this assumes the defence list holds the same nine rows,
    // with only the action-point greying gone.
    EXPECT_EQ(StateOf(rows, count, tired), 0);

    // A castle taking draws on the masterless leader and two steps of men under him.
    const int ronin = world_.AddPerson(0, home_, statusMasterless);
    const int follower = world_.AddPerson(0, home_, statusMasterless, {.superior = ronin});
    const int hisMan = world_.AddPerson(0, home_, statusMasterless, {.superior = follower});
    const int third = world_.AddPerson(0, home_, statusMasterless, {.superior = hisMan});
    uiState.actingPerson = ronin;
    const int taking = BuildCommanderCandidates(sortieCastleTaking, rows);
    // Three rows: the ronin, his follower and that follower's man; third is one step further down
    // and so is absent (-99).
    EXPECT_EQ(taking, 3);
    EXPECT_EQ(StateOf(rows, taking, third), -99);
    // A masterless chief has house 0, so the sortie is credited to kUprisingHouse instead.
    EXPECT_EQ(GetSortieHouse(sortieCastleTaking), kUprisingHouse);
    EXPECT_EQ(GetSortieChief(sortieCastleTaking), ronin);
}

TEST_F(SortieRulesTest, EachRowOffersOnlyWhoMayStandThere) {
    // The lord commands group 0, and second_ leads group 1 with his man secondMan_ in row 1; group
    // 2 stays empty.
    SetFormRow(form_, 0, 0, lord_);
    SetFormRow(form_, 1, 0, second_);
    SetFormRow(form_, 1, 1, secondMan_);
    struct Case {
        const char* what;
        int group, row;
        std::vector<int> open;  // the others are greyed
    };
    const Case cases[] = {
        {"the army's commander: the lord or his direct men", 0, 0, {lord_, first_}},
        {"a member of the first unit: those serving its officers", 0, 1, {first_}},
        {"the leader of the second unit: its leader or the lord's men", 1, 0, {first_, second_}},
        {"a member of the second unit", 1, 2, {secondMan_}},
        {"the leader of an empty unit", 2, 0, {first_}},
    };
    static ListRow rows[kPersonListRows];
    for (const Case& c : cases) {
        // The list is rebuilt for each case because RestrictCommanderCandidates rewrites the
        // states in place, and a previous case's greying would otherwise carry over.
        const int count = BuildCommanderCandidates(sortieAttack, rows);
        RestrictCommanderCandidates(rows, count, form_, c.group, c.row, sortieAttack);
        for (int p : {lord_, first_, second_, firstMan_, secondMan_}) {
            const bool open = std::find(c.open.begin(), c.open.end(), p) != c.open.end();
            EXPECT_EQ(StateOf(rows, count, p), open ? 0 : 1) << c.what << ": person " << p;
        }
    }
    // Those already in the unit being edited are marked.
    const int count = BuildCommanderCandidates(sortieAttack, rows);
    RestrictCommanderCandidates(rows, count, form_, 1, 2, sortieAttack);
    for (int i = 0; i < count; ++i) {
        // Only those already in group 1, second_ and secondMan_, are ticked, while the states give
        // the row rules.
        EXPECT_EQ(rows[i].ticked, rows[i].id == second_ || rows[i].id == secondMan_ ? 1 : 0) << rows[i].id;
    }
}

TEST_F(SortieRulesTest, AUnitKeepsItsLeaderAndThoseServingSomeoneInIt) {
    struct Case {
        const char* what;
        std::function<void(FormationBlock&)> change;
        std::vector<int> unit0, unit1;  // officers left in rows 0.., in order
    };
    const Case cases[] = {
        {"removing the leader removes the unit",
         [&](FormationBlock& f) { ClearFormationRow(f.rows[1][0]); },
         {lord_, first_, firstMan_},
         {}},
        {"a man whose captain left follows him out",
         [&](FormationBlock& f) { ClearFormationRow(f.rows[0][1]); },
         {lord_, -1, -1},
         {second_, secondMan_}},
        {"a man serving the other unit's leader is dropped",
         [&](FormationBlock& f) {
             ClearFormationRow(f.rows[1][1]);
             // secondMan_ serves second_, who leads the other unit, so placing him in group 0
             // makes him a row that pruning must drop.
             SetFormRow(f, 0, 3, secondMan_);
         },
         {lord_, first_, firstMan_, -1},
         {second_, -1}},
        {"castle soldiers serve nobody and stay",
         [&](FormationBlock& f) { SetFormRow(f, 1, 2, 0, 600); },
         {lord_, first_, firstMan_},
         {second_, secondMan_, 0}},
    };
    for (const Case& c : cases) {
        FormationBlock form{};
        SetFormRow(form, 0, 0, lord_);
        SetFormRow(form, 0, 1, first_);
        SetFormRow(form, 0, 2, firstMan_);
        SetFormRow(form, 1, 0, second_);
        SetFormRow(form, 1, 1, secondMan_);
        // Pruning runs after the change, on a fresh block each case; rows are cleared where they
        // stand and not shifted up. For example, clearing first_ at 0/1 also clears firstMan_ at
        // 0/2, leaving lord_, -1, -1.
        c.change(form);
        PruneFormationRows(form);
        const std::vector<int>* units[2] = {&c.unit0, &c.unit1};
        for (int g = 0; g < 2; ++g) {
            for (int r = 0; r < kArmyRows; ++r) {
                // Rows past the listed officers must be unused; an unused row reads as -1 whatever
                // its officer field holds.
                const int expected = r < static_cast<int>(units[g]->size()) ? (*units[g])[r] : -1;
                const FormationRow& row = form.rows[g][r];
                EXPECT_EQ(row.inUse == 1 ? row.officer : -1, expected)
                    << c.what << ", unit " << g << " row " << r;
            }
        }
    }
}

TEST_F(SortieRulesTest, ChoosingAnOfficerTakesHimFromAnyOtherRowWithAllHisTroops) {
    SetFormRow(form_, 0, 0, lord_);
    SetFormRow(form_, 1, 0, first_);
    SetFormRow(form_, 1, 1, firstMan_);
    persons[second_].troops = 450;
    // Assigning an officer fills the row with all of his troops, 450 here, and marks it in use.
    AssignRowOfficer(form_, 2, 0, second_);
    EXPECT_EQ(form_.rows[2][0].soldiers, 450);
    EXPECT_EQ(form_.rows[2][0].inUse, 1);
    // The captain moves to the first unit: his own unit goes, his man with it.
    AssignRowOfficer(form_, 0, 1, first_);
    EXPECT_EQ(form_.rows[0][1].officer, first_);
    EXPECT_EQ(form_.rows[1][0].inUse, 0);
    EXPECT_EQ(form_.rows[1][1].inUse, 0);
}

TEST_F(SortieRulesTest, TheTroopTypeStepsRoundAndKeepsToWhatTheOfficerHas) {
    SetFormRow(form_, 0, 0, lord_);
    SetFormRow(form_, 0, 1, first_);
    persons[first_].horses = 100;
    persons[first_].guns = 200;
    struct Step {
        int type, soldiers;
    };
    // Starting from the row's initial type, each step moves one place round the cycle. Soldiers
    // are capped by what first_ holds: 100 horses for cavalry, 200 guns for guns, and his 300
    // troops otherwise.
    const std::vector<Step> withoutEffect = {
        {troopArchers, 300}, {troopCavalry, 100}, {troopGuns, 200}, {troopFoot, 300}, {troopArchers, 300}};
    for (const Step& s : withoutEffect) {
        StepRowTroopType(form_, 0, 1);
        EXPECT_EQ(form_.rows[0][1].troopType, s.type);
        EXPECT_EQ(form_.rows[0][1].soldiers, s.soldiers);
    }
    // The leader's effect lets the unit field mounted guns.
    personItems[lord_].held[0] = kMountedItem;
    form_.rows[0][1].troopType = troopCavalry;
    StepRowTroopType(form_, 0, 1);
    // From cavalry, two steps land on mounted guns. The 100 soldiers equal the smaller of first_'s
    // 100 horses and 200 guns, and one more step wraps round to foot.
    StepRowTroopType(form_, 0, 1);
    EXPECT_EQ(form_.rows[0][1].troopType, troopMountedGuns);
    EXPECT_EQ(form_.rows[0][1].soldiers, 100);
    StepRowTroopType(form_, 0, 1);
    EXPECT_EQ(form_.rows[0][1].troopType, troopFoot);
    // Ships step round, the cannon toggles, castle soldiers keep to 0..600.
    FormationRow& row = form_.rows[0][0];
    // The ship kind cycles none, war ship, ironclad and back to none.
    for (int ship : {shipWarShip, shipIronclad, shipNone}) {
        StepRowShip(row);
        EXPECT_EQ(row.shipKind, ship);
    }
    ToggleRowCannon(row);
    EXPECT_EQ(row.cannon, 1);
    ToggleRowCannon(row);
    EXPECT_EQ(row.cannon, 0);
    // Requests are clamped to 0 through 600: -1 becomes 0 and 601 becomes 600.
    for (int asked : {-1, 0, 600, 601}) {
        SetNamelessRowSoldiers(row, asked);
        EXPECT_EQ(row.soldiers, asked < 0 ? 0 : (asked > 600 ? 600 : asked));
    }
}

TEST_F(SortieRulesTest, FormationsOfferedByTheOfficersAndTheNamelessRule) {
    static ListRow list[kFormationListRows];
    auto offered = [&](int group) {
        // The offers come back in list order, so the expected vectors check order as well as
        // membership.
        const int n = CollectFormationOffers(form_, group, list);
        std::vector<int> ids;
        for (int i = 0; i < n; ++i) ids.push_back(list[i].id);
        return ids;
    };
    // A row with officer 0 and 600 soldiers; the formations offered to it depend only on
    // gameHeader.namelessAbility.
    SetFormRow(form_, 0, 0, 0, 600);
    struct Nameless {
        int rule;
        std::vector<int> ids;
    };
    for (const Nameless& n :
         {Nameless{0, {1, 13}}, Nameless{1, {1, 13, 15, 3}}, Nameless{2, {1, 13, 15, 3, 7, 8}}}) {
        gameHeader.namelessAbility = n.rule;
        EXPECT_EQ(offered(0), n.ids) << "rule " << n.rule;
    }
    gameHeader.namelessAbility = 0;

    SetFormRow(form_, 1, 0, lord_);
    SetFormRow(form_, 1, 1, first_);
    persons[lord_].formation = 13;
    persons[first_].formation = 60;  // outside the table: not offered
    personItems[first_].extraHeld[1] = kFormationItem;
    // 13 is the lord's own formation and 21 comes from the item in first_'s extraHeld; 60 does not
    // appear.
    EXPECT_EQ(offered(1), (std::vector<int>{1, 13, 21}));
    personItems[lord_].held[2] = kEffectItem;
    struct Lead {
        int leadership;
        std::vector<int> ids;
    };
    // With the formation effect item held by the lord, raising his leadership from 79 to 80 and
    // then to 90 appends more ids, while 21 from the item stays last.
    for (const Lead& l : {Lead{79, {1, 13, 12, 14, 4, 21}}, Lead{80, {1, 13, 12, 14, 4, 2, 3, 15, 21}},
                          Lead{90, {1, 13, 12, 14, 4, 2, 3, 15, 6, 7, 8, 21}}}) {
        persons[lord_].leadership = l.leadership;
        EXPECT_EQ(offered(1), l.ids) << "leadership " << l.leadership;
    }
}

TEST_F(SortieRulesTest, TheArmyMarchesOnlyWhenEverythingItTakesIsThere) {
    // The castle stocks cap each case: 1000 soldiers, 100 horses and 200 gold.
    castles[home_].troops = 1000;
    castles[home_].horses = 100;
    castles[home_].gold = 200;
    struct Case {
        const char* what;
        int type;
        std::function<void(FormationBlock&, SortieTotals&)> fill;
        int ready;
    };
    auto base = [&](FormationBlock& f, SortieTotals& t) {
        SetFormRow(f, 0, 0, 0, 600);
        // Any nonzero target counts; a case that sets it to 0 is not ready for an attack.
        t.targetCastle = 9;
    };
    const Case cases[] = {
        {"600 castle foot against a target", sortieAttack, base, 1},
        {"no target chosen", sortieAttack,
         [&](FormationBlock& f, SortieTotals& t) {
             base(f, t);
             t.targetCastle = 0;
         },
         0},
        {"no target needed in a defence", sortieDefence,
         [&](FormationBlock& f, SortieTotals&) { SetFormRow(f, 0, 0, 0, 600); }, 1},
        {"an irregular attack needs a target", sortieIrregularAttack,
         [&](FormationBlock& f, SortieTotals&) { SetFormRow(f, 0, 0, 0, 600); }, 0},
        {"no soldiers", sortieAttack,
         [&](FormationBlock& f, SortieTotals& t) {
             base(f, t);
             f.rows[0][0].soldiers = 0;
         },
         0},
        {"the cost beyond the gold", sortieAttack,
         [&](FormationBlock& f, SortieTotals& t) {
             base(f, t);
             // Adding 400 gives 1000 castle foot, which the castle has. The closing check puts 600
             // at 150 gold, and here the total passes the 200 gold.
             SetFormRow(f, 0, 1, 0, 400);
         },
         0},
        {"the same army in a defence costs nothing", sortieDefence,
         [&](FormationBlock& f, SortieTotals& t) {
             base(f, t);
             SetFormRow(f, 0, 1, 0, 400);
         },
         1},
        {"more castle soldiers than there are", sortieDefence,
         [&](FormationBlock& f, SortieTotals& t) {
             base(f, t);
             // 600 + 401 = 1001 soldiers asked of a castle holding 1000.
             SetFormRow(f, 0, 1, 0, 401);
         },
         0},
        {"too few horses", sortieDefence,
         [&](FormationBlock& f, SortieTotals& t) {
             base(f, t);
             // 600 cavalry against 100 horses in stock.
             f.rows[0][0].troopType = troopCavalry;
         },
         0},
        {"a ship the castle lacks", sortieAttack,
         [&](FormationBlock& f, SortieTotals& t) {
             base(f, t);
             f.rows[0][0].shipKind = shipWarShip;
         },
         0},
        {"a cannon the castle lacks", sortieAttack,
         [&](FormationBlock& f, SortieTotals& t) {
             base(f, t);
             f.rows[0][0].cannon = 1;
         },
         0},
        {"no commander's row: the first unit's row 0 is empty", sortieAttack,
         [&](FormationBlock& f, SortieTotals& t) {
             SetFormRow(f, 0, 1, 0, 600);
             t.targetCastle = 9;
         },
         0},
    };
    for (const Case& c : cases) {
        FormationBlock form{};
        SortieTotals totals{};
        c.fill(form, totals);
        // Readiness reads the totals, so ComputeSortieTotals must run first, on the same block and
        // sortie type.
        ComputeSortieTotals(form, totals, c.type);
        EXPECT_EQ(IsSortieReady(form, totals, c.type), c.ready) << c.what;
    }
    // 600 castle foot in assign mode: 150 gold for an attack, nothing for a defence.
    FormationBlock form{};
    MakeGarrisonRow(form.rows[0][0]);
    SortieTotals totals{};
    ComputeSortieTotals(form, totals, sortieAttack);
    EXPECT_EQ(totals.cost, 150);
    // The same totals are recomputed, and the cost is overwritten with the defence's 0.
    ComputeSortieTotals(form, totals, sortieDefence);
    EXPECT_EQ(totals.cost, 0);
}

}  // namespace
