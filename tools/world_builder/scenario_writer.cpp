// The base person data (data00-05) and every scenario folder (sdata1..8 and
// the edit scenarios sdata20..24): for each scenario the persons as they
// stand in its year, the castles and who holds them, the roads, the houses
// and what they think of each other, the local powers and the header.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/world_builder/builder.h"
#include "tools/world_builder/geography.h"
#include "events/historical_events.h"
#include "kit/shift_jis.h"
#include "world/castle.h"
#include "world/game_header.h"
#include "world/house.h"
#include "world/person.h"
#include "world/random_scenario.h"

namespace builder {

namespace {

// --- the tables ------------------------------------------------------------------

int Number(const std::string& word, const std::string& where) {
    // strtol reads base 10, and end must land on the terminating NUL, so a word like "12x" or
    // "3.5" is reported. An empty word is reported as well, because strtol would read it as 0
    // without complaint.
    char* end = nullptr;
    long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0') Violation(where + ": \"" + word + "\" is not a number");
    return static_cast<int>(value);
}

// A cell of space-separated numbers.
std::vector<int> Numbers(const std::string& text, const std::string& where) {
    // Splits on any run of whitespace, and each word must be a whole number. For example, "3 5 7"
    // gives {3, 5, 7}, while empty or blank text gives an empty vector.
    std::vector<int> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) out.push_back(Number(word, where));
    return out;
}

// A house and who heads it when: "20 1556:21" is person 20 until 1556, then
// person 21. An empty list leaves the head to persons.tsv (the daimyo in
// play whose house it is).
struct HouseRow {
    int id = 0;
    std::string name;  // Shift-JIS; empty: the head's family name + "家"
    // Each pair comes from one word of the heads column. A bare person number gets year 0, so it
    // counts from any year. The pairs keep the order the file lists them in.
    std::vector<std::pair<int, int>> heads;  // (from year, person)
    int fame = 0;
    int courtRank = 0;
};

// One row of treaties.tsv, between houses a and b. Friendship defaults to 50, the same neutral
// value FillHouses gives every pair of houses in play.
struct RelationRow {
    std::set<int> scenarios;  // empty: every scenario
    int a = 0, b = 0, treaty = 0, friendship = 50, married = 0;
};

// One row of powers.tsv. The UTF-8 name is kept only so that messages can show it; the Shift-JIS
// name is what goes into the scenario files.
struct PowerRow {
    int id = 0;
    std::string name;  // Shift-JIS
    std::string utf8Name;
    int kind = 0, scale = 1, location = 0, troops = 0, training = 0, unitType = 0;
    std::set<int> scenarios;  // empty: every scenario
};

// One row of scenarios.tsv. An edit scenario (20..24) names a historical base, and it takes that
// base's castle owners, treaties and powers.
struct ScenarioRow {
    int number = 0, year = 0, month = 1;
    int base = 0;  // the historical scenario whose castle owners it takes
    std::vector<int> events;      // scripted events whose starting constellation it must hold
    std::set<int> keepHouses;     // empty: every house of the base; else only these keep castles
    bool allMasterless = false;   // every person masterless, every castle unowned
    bool noPowers = false;
    std::set<int> vacant;         // castles its house rules directly, nobody posted there
    std::vector<std::pair<std::string, int>> rules;  // header words by name
};

// Everything read from the tab-separated tables, shared read-only by every ScenarioWriter.
struct Tables {
    std::map<int, HouseRow> houses;
    std::vector<RelationRow> relations;
    std::vector<PowerRow> powers;
    std::vector<ScenarioRow> scenarios;
    std::map<int, std::string> spareCastleNames;  // castle slot -> name (Shift-JIS), for random maps
};

// A "*" or an empty cell both give an empty set. Every user treats an empty set as "all
// scenarios", so a row can never match no scenario at all.
std::set<int> ScenarioSet(const std::string& text, const std::string& where) {
    if (text == "*" || text.empty()) return {};
    std::vector<int> n = Numbers(text, where);
    return std::set<int>(n.begin(), n.end());
}

// Houses are read first because each treaty row is checked against t.houses. Each row is checked
// as it is read, and the whole-table checks (scenario numbers present, duplicates) come at the
// end.
Tables ReadTables(const Paths& paths) {
    Tables t;
    Table houses = LoadTable(paths, "houses.tsv");
    for (size_t r = 0; r < houses.Rows(); ++r) {
        HouseRow h;
        h.id = houses.Int(r, "id");
        h.name = houses.Sjis(r, "name");
        const std::string what = "houses.tsv house " + std::to_string(h.id);
        // For example, "20 1556:21" yields the pairs (0, 20) and (1556, 21).
        std::istringstream in(houses.Text(r, "heads"));
        std::string word;
        while (in >> word) {
            size_t colon = word.find(':');
            // Without a colon, substr(0) in the next line takes the whole word as the person.
            int from = colon == std::string::npos ? 0 : Number(word.substr(0, colon), what);
            int person = Number(word.substr(colon == std::string::npos ? 0 : colon + 1), what);
            h.heads.push_back({from, person});
        }
        // A house with no fame or rank column gets fame 500 and rank 0.
        h.fame = houses.IntOr(r, "fame", 500);
        h.courtRank = houses.IntOr(r, "rank", 0);
        // Ids from kUprisingHouse upward must stay unused by the tables; Check later requires
        // those slots to be empty in every scenario.
        if (h.id < 1 || h.id > kLastScenarioHouse || h.id == kUprisingHouse) Violation(what + ": id is no scenario house");
        if (h.fame < 0 || h.fame > 10000) Violation(what + ": fame outside 0..10000");
        if (h.courtRank < 0 || h.courtRank > 25) Violation(what + ": court rank outside 0..25");
        for (auto& [from, person] : h.heads)
            if (person < 1 || person > kLastScenarioPerson) Violation(what + ": head " + std::to_string(person) + " is no scenario person");
        // On a duplicate id, insert keeps the first row and reports the second.
        if (!t.houses.insert({h.id, h}).second) Violation(what + ": listed twice");
    }
    Table relations = LoadTable(paths, "treaties.tsv");
    for (size_t r = 0; r < relations.Rows(); ++r) {
        RelationRow rel;
        const std::string what = "treaties.tsv row " + std::to_string(r + 1);
        rel.scenarios = ScenarioSet(relations.Text(r, "scenarios"), what);
        rel.a = relations.Int(r, "a");
        rel.b = relations.Int(r, "b");
        rel.treaty = relations.Int(r, "treaty");
        rel.friendship = relations.IntOr(r, "friendship", 50);
        rel.married = relations.IntOr(r, "married", 0);
        // A house related to itself, or to a house missing from houses.tsv, is rejected.
        if (rel.a == rel.b || t.houses.count(rel.a) == 0 || t.houses.count(rel.b) == 0) Violation(what + ": names no two houses of houses.tsv");
        if (rel.treaty < treatyNone || rel.treaty > treatyLiege) Violation(what + ": treaty outside 0..3");
        if (rel.friendship < 0 || rel.friendship > 200) Violation(what + ": friendship outside 0..200");
        if (rel.married < 0 || rel.married > 1) Violation(what + ": married is 0 or 1");
        t.relations.push_back(rel);
    }
    Table powers = LoadTable(paths, "powers.tsv");
    std::set<int> powerIds;
    for (size_t r = 0; r < powers.Rows(); ++r) {
        PowerRow p;
        p.id = powers.Int(r, "id");
        p.utf8Name = powers.Text(r, "name");
        p.name = powers.Sjis(r, "name");
        p.kind = powers.Int(r, "kind");
        p.scale = powers.Int(r, "scale");
        p.location = powers.Int(r, "location");
        p.unitType = powers.IntOr(r, "unit", powerUnitFoot);
        // Powers that raise armies (local samurai, pirates, monks) hold
        // soldiers by their scale, as the random scenario gives them.
        const bool fights = p.kind == powerLocalSamurai || p.kind == powerPirates || p.kind == powerMonks;
        // Fighting powers get 3000 + 1000 × scale troops and training 80 unless the row says
        // otherwise. For example, scale 3 gives 6000. Every other kind defaults to no troops.
        p.troops = powers.IntOr(r, "troops", fights ? 3000 + 1000 * p.scale : 0);
        p.training = powers.IntOr(r, "training", fights ? 80 : 0);
        const std::string what = "powers.tsv power " + std::to_string(p.id);
        p.scenarios = ScenarioSet(powers.Text(r, "scenarios"), what);
        if (p.id < 1 || p.id > kLastPower) Violation(what + ": id outside 1.." + std::to_string(kLastPower));
        if (!powerIds.insert(p.id).second) Violation(what + ": listed twice");
        // The limit counts Shift-JIS bytes, not characters.
        if (p.name.empty() || p.name.size() > 31) Violation(what + ": name empty or longer than 31 bytes");
        if (p.kind < powerCourt || p.kind > powerMonks) Violation(what + ": kind outside 1..6");
        if (p.scale < 1 || p.scale > 10) Violation(what + ": scale outside 1..10");
        if (p.unitType < powerUnitFoot || p.unitType > powerUnitMountedGunners) Violation(what + ": unit outside 0..4");
        if (p.troops < 0 || p.troops > 99999 || p.training < 0 || p.training > 150) Violation(what + ": troops or training out of range");
        t.powers.push_back(p);
    }
    // Sorting by id matters later. FillPowers walks the powers in id order, and CheckFixedIds
    // treats the first court power in this order as the lowest-numbered one.
    std::sort(t.powers.begin(), t.powers.end(), [](const PowerRow& a, const PowerRow& b) { return a.id < b.id; });
    Table scenarios = LoadTable(paths, "scenarios.tsv");
    for (size_t r = 0; r < scenarios.Rows(); ++r) {
        ScenarioRow s;
        s.number = scenarios.Int(r, "number");
        s.year = scenarios.Int(r, "year");
        s.month = scenarios.Int(r, "month");
        s.base = scenarios.Int(r, "base");
        const std::string what = "scenarios.tsv scenario " + std::to_string(s.number);
        s.events = Numbers(scenarios.Text(r, "events"), what);
        std::vector<int> keep = Numbers(scenarios.Text(r, "houses"), what);
        s.keepHouses = std::set<int>(keep.begin(), keep.end());
        // Only an explicit 1 makes everyone masterless. For powers the default is 1, so only an
        // explicit 0 leaves the scenario without local powers.
        s.allMasterless = scenarios.IntOr(r, "masterless", 0) == 1;
        s.noPowers = scenarios.IntOr(r, "powers", 1) == 0;
        std::vector<int> vacant = Numbers(scenarios.Text(r, "vacant"), what);
        s.vacant = std::set<int>(vacant.begin(), vacant.end());
        std::istringstream in(scenarios.Text(r, "rules"));
        std::string word;
        while (in >> word) {
            size_t eq = word.find('=');
            // A rule without '=' is reported and skipped, so it never reaches the header.
            if (eq == std::string::npos) {
                Violation(what + ": rule \"" + word + "\" is not name=value");
                continue;
            }
            // For example, "difficulty=2" becomes ("difficulty", 2). The name is only matched
            // against the header rules in FillHeader.
            s.rules.push_back({word.substr(0, eq), Number(word.substr(eq + 1), what)});
        }
        const bool historical = s.number >= 1 && s.number <= kHistoricalScenarios;
        const bool edit = s.number >= 20 && s.number <= 24;
        if (!historical && !edit) Violation(what + ": the title screen offers scenarios 1..8 and 20..24 only");
        if (historical && s.base != s.number) Violation(what + ": a historical scenario is its own base");
        if (s.base < 1 || s.base > kHistoricalScenarios) Violation(what + ": base is no historical scenario");
        if (s.year < 1500 || s.year > 1700) Violation(what + ": year outside the age of the sample world");
        // Only odd months pass. For example, 3 is accepted, while 4 and 13 are rejected.
        if (s.month < 1 || s.month > 12 || s.month % 2 == 0) Violation(what + ": month is odd, 1..11");
        // The title screen's list names the historical scenarios by these years.
        const int titleYears[kHistoricalScenarios + 1] = {0, 1551, 1560, 1570, 1582, 1590, 1600, 1614, 1600};
        if (historical && s.year != titleYears[s.number])
            Violation(what + ": the scenario list shows it as " + std::to_string(titleYears[s.number]));
        t.scenarios.push_back(s);
    }
    Table spare = LoadTable(paths, "spare_castles.tsv");
    for (size_t r = 0; r < spare.Rows(); ++r) {
        const int id = spare.Int(r, "id");
        const std::string what = "spare_castles.tsv castle " + std::to_string(id);
        if (id < 1 || id > kMostRandomCastles) Violation(what + ": no slot a random map places a castle in");
        if (!t.spareCastleNames.insert({id, spare.Sjis(r, "name")}).second) Violation(what + ": listed twice");
    }
    // All 13 numbers the title screen offers must appear. A duplicate shows as fewer distinct
    // numbers than rows, since the set swallows repeats.
    std::set<int> numbers;
    for (const ScenarioRow& s : t.scenarios) numbers.insert(s.number);
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24})
        if (numbers.count(n) == 0) Violation("scenarios.tsv: scenario " + std::to_string(n) + " is missing");
    if (numbers.size() != t.scenarios.size()) Violation("scenarios.tsv: a scenario is listed twice");
    return t;
}

// --- one scenario ---------------------------------------------------------------

// A person the scenario preparation will put in play: one already active, or
// one the file leaves open who is of age and alive in the scenario's year.
bool InPlay(int p, int year) {
    // A slot with no birth year is empty and never in play. For example, someone born 1540 is too
    // young in 1551 (11 years), and is in play in 1552 if he dies in 1552 or later.
    const Person& person = persons[p];
    if (person.birthYear <= 0) return false;
    if (person.state == personActive) return true;
    if (person.state != personAbsent) return false;
    return year - person.birthYear >= 12 && person.deathYear >= year;
}

// Manhattan distance on the map grid. For example, castles at (3, 4) and (6, 2) are 3 + 2 = 5
// apart.
int Distance(const Castle& a, const Castle& b) { return std::abs(a.mapX - b.mapX) + std::abs(a.mapY - b.mapY); }

// Builds one scenario in the global game tables (persons, castles, houses, relations, powers,
// header), checks it and writes it out. The steps in Write depend on each other's results, so
// their order matters. Only the badge map outlives the writer.
class ScenarioWriter {
public:
    // what_ prefixes every message this scenario reports.
    ScenarioWriter(const Paths& paths, const WorldMap& map, const Tables& tables, const ScenarioRow& row,
                   std::map<std::string, int>& badges)
        : paths_(paths), map_(map), tables_(tables), row_(row), badges_(badges),
          what_("scenario " + std::to_string(row.number)) {}

    void Write();

private:
    void ClearTables();
    void PlaceCastles();
    void ChooseHeads();
    void SettlePersons();
    void VacateCastles();
    void AssignLordsAndCorps();
    void MendSuperiors();
    void FillCastleValues();
    void FillHouses();
    void FillPowers();
    void FillHeader();
    void Check();
    void CheckBadges();
    void CheckEvent(int event);
    void WriteFiles();

    int NearestCastleOf(int house, int from) const;
    bool Vacant(int castle) const { return row_.vacant.count(castle) != 0; }
    static bool Exists(int castle) { return IsCastleOnMap(castle); }
    // House 0 (nobody) never holds a castle, so an unowned castle never counts as held.
    bool Holds(int house, int castle) const { return house > 0 && Exists(castle) && castles[castle].house == house; }
    int HouseOf(int person) const;  // the house the person heads, 0 none
    int HeadOf(int house) const {
        auto h = head_.find(house);
        return h == head_.end() ? 0 : h->second;
    }
    bool Serves(int person, int master) const {
        return persons[person].superior == master || persons[person].dispatchingMaster == master;
    }
    // Any id that is not positive yields 0 without touching the relation table.
    int Treaty(int a, int b) const { return a > 0 && b > 0 ? houseRelations[a][b].treaty : 0; }

    const Paths& paths_;
    const WorldMap& map_;
    const Tables& tables_;
    const ScenarioRow& row_;
    // Every house's map badge, the first character of its name, in every
    // scenario written so far: one house to a badge across the whole world.
    std::map<std::string, int>& badges_;
    const std::string what_;
    // Filled only by ChooseHeads. A house that holds castles but finds no head never enters it,
    // and its castles are made unowned.
    std::map<int, int> head_;  // house -> head, for every house of the scenario
};

// The tables are globals reused by every scenario, so each one starts from zero. Persons are not
// cleared here; FillPersons reloads them at the start of Write.
void ScenarioWriter::ClearTables() {
    std::memset(castles, 0, sizeof castles);
    std::memset(castleNames, 0, sizeof castleNames);
    std::memset(castleLinks, 0, sizeof castleLinks);
    std::memset(houses, 0, sizeof houses);
    std::memset(houseNames, 0, sizeof houseNames);
    std::memset(houseRelations, 0, sizeof houseRelations);
    std::memset(localPowers, 0, sizeof localPowers);
    std::memset(powerNames, 0, sizeof powerNames);
    std::memset(powerRelations, 0, sizeof powerRelations);
    std::memset(&gameHeader, 0, sizeof gameHeader);
}

// Copies every map castle's fixed values and takes its owner from the base scenario's column. An
// edit scenario therefore starts from its base's ownership, filtered by masterless and keepHouses.
void ScenarioWriter::PlaceCastles() {
    for (const CastleSite& site : map_.castles) {
        Castle& c = castles[site.id];
        c.exists = 1;
        c.mapX = site.x;
        c.mapY = site.y;
        c.scale = site.scale;
        c.specialty = site.specialty;
        c.troopQuality = site.quality;
        c.hasMine = site.mine;
        c.hasTradePort = site.port;
        c.siegeMap = site.siegeMap;
        int owner = site.owner[row_.base];
        // For example, with keepHouses {5, 9} a castle owned by house 7 in the base becomes
        // unowned. With an empty keepHouses every owner stays.
        if (row_.allMasterless || (!row_.keepHouses.empty() && row_.keepHouses.count(owner) == 0)) owner = 0;
        c.house = owner;
        SetName(castleNames[site.id], site.name, "castle " + std::to_string(site.id));
    }
    // The random scenario names the castles it places from this scenario's
    // name file: the slots no castle of the map holds carry names too.
    if (row_.number == kRandomScenarioSource)
        for (auto& [id, name] : tables_.spareCastleNames)
            SetName(castleNames[id], name, "spare castle " + std::to_string(id));
    // Each road is stored in both directions with the same value. Check later insists that every
    // pair of slots matches both ways.
    for (const Road& road : map_.roads) castleLinks[road.from][road.to] = castleLinks[road.to][road.from] = road.map;
}

// Picks one head per house that owns a castle after PlaceCastles. A house that ends with no head
// loses its castles, which become unowned.
void ScenarioWriter::ChooseHeads() {
    std::set<int> owners;
    for (const CastleSite& site : map_.castles)
        if (castles[site.id].house > 0) owners.insert(castles[site.id].house);
    const bool historical = row_.number == row_.base;
    for (int h : owners) {
        auto row = tables_.houses.find(h);
        if (row == tables_.houses.end()) {
            Violation(what_ + ": castles held by house " + std::to_string(h) + ", which houses.tsv does not list");
            continue;
        }
        // The scheduled head of the year; when there is none, or he is no
        // longer in play, the daimyo of the house in persons.tsv who is.
        int head = 0;
        // The last scheduled entry in list order whose year has come wins. For example, with "20
        // 1556:21", 1551 gives 20 and 1560 gives 21.
        for (auto& [from, person] : row->second.heads)
            if (from <= row_.year) head = person;
        // A scheduled head who is dead, too young or not present falls back to the lookup below.
        if (head > 0 && !InPlay(head, row_.year)) head = 0;
        // Falls back to the lowest-numbered daimyo of the house who is in play. The loop stops as
        // soon as one is found.
        for (int p = 1; p <= kLastScenarioPerson && head == 0; ++p)
            if (persons[p].house == h && persons[p].status == statusDaimyo && InPlay(p, row_.year)) head = p;
        // An edit scenario set in another year takes any scheduled head in play.
        for (auto& [from, person] : row->second.heads)
            if (head == 0 && !historical && InPlay(person, row_.year)) head = person;
        // Without a head, every castle of the house is released. A historical scenario must not
        // need this, so there it is reported.
        if (head == 0) {
            if (historical) Violation(what_ + ": house " + std::to_string(h) + " holds castles but has no head in play");
            for (const CastleSite& site : map_.castles)
                if (castles[site.id].house == h) castles[site.id].house = 0;
            continue;
        }
        head_[h] = head;
    }
    // One person heads one house.
    std::map<int, int> headed;
    for (auto& [h, p] : head_)
        if (!headed.insert({p, h}).second) Violation(what_ + ": person " + std::to_string(p) + " heads two houses");
}

// A linear scan of head_; it returns 0 for anyone who heads no house.
int ScenarioWriter::HouseOf(int person) const {
    for (auto& [h, p] : head_)
        if (p == person) return h;
    return 0;
}

// Returns 0 when the house holds no castle outside the vacant list. When from is no castle, every
// distance is 0, so the first held castle in map order wins. Ties always keep the earlier site,
// because the comparison is strict.
int ScenarioWriter::NearestCastleOf(int house, int from) const {
    int best = 0, bestDistance = 1 << 30;
    for (const CastleSite& site : map_.castles) {
        if (castles[site.id].house != house || Vacant(site.id)) continue;
        int d = Exists(from) ? Distance(castles[from], castles[site.id]) : 0;
        if (d < bestDistance) best = site.id, bestDistance = d;
    }
    return best;
}

// Runs after ChooseHeads. It makes each head a daimyo, pulls followers into their master's new
// house, then places heads before everyone else, because members without a castle of their own
// fall back to their head's location.
void ScenarioWriter::SettlePersons() {
    for (auto& [h, p] : head_) {
        Person& person = persons[p];
        person.house = h;
        person.status = statusDaimyo;
        person.grade = gradeHouseHead;
        person.superior = 0;
        person.dispatchingMaster = 0;
    }
    // Those who serve a man who heads a house of his own in this year
    // follow him into it, as the game's own posts do.
    for (bool moved = true; moved;) {
        moved = false;
        for (int p = 1; p < kPersonSlots; ++p) {
            Person& person = persons[p];
            const int master = person.superior;
            // Heads, men on dispatch and men with no valid master slot are left where they are.
            if (person.birthYear <= 0 || HouseOf(p) > 0 || person.dispatchingMaster != 0 || master <= 0 || master >= kPersonSlots) continue;
            const int house = persons[master].house;
            if (house != person.house && head_.count(house) != 0 && InPlay(master, row_.year) && InPlay(p, row_.year)) {
                person.house = house;
                moved = true;
            }
        }
    }
    // A head stands in a castle of his house: his own if it holds it, else
    // the one it holds nearest to it.
    for (auto& [h, p] : head_) {
        Person& person = persons[p];
        // A head already standing in a castle of his house stays there.
        if (!Holds(h, person.location)) person.location = NearestCastleOf(h, person.location);
        person.homeCastle = person.location;
    }
    // Now everyone who is not a head: first his house and status, then where he stands.
    for (int p = 1; p < kPersonSlots; ++p) {
        Person& person = persons[p];
        if (person.birthYear <= 0 || HouseOf(p) > 0) continue;
        if (person.house > 0 && head_.count(person.house) == 0) {
            // His house holds no castle in this scenario: a masterless man.
            person.house = 0;
        } else if (person.status == statusDaimyo) {
            // A former head (a retired father) serves his house's head.
            person.status = statusRetainer;
        }
        // A man of no house has no master, no dispatch and no grade.
        if (person.house == 0) {
            person.status = statusMasterless;
            person.superior = 0;
            person.dispatchingMaster = 0;
            person.grade = gradeNone;
        } else if (person.status == statusMasterless) {
            person.status = statusRetainer;
        }
        // A member of a house stands in one of its castles: his own if it
        // holds it, else the one it holds nearest to it.
        if (person.house > 0 && !Holds(person.house, person.location))
            person.location = NearestCastleOf(person.house, Exists(person.location) ? person.location : persons[HeadOf(person.house)].location);
        // A man of no house who stands nowhere is placed at his birthplace when that castle
        // exists.
        if (!Exists(person.location) && Exists(person.birthplace)) person.location = person.birthplace;
        person.homeCastle = person.location;
    }
}

// A castle the house holds with nobody posted there: whoever the year puts
// in it stands in the house's nearest other castle instead, so it gets no
// lord and no corps.
void ScenarioWriter::VacateCastles() {
    // Runs after SettlePersons, whose NearestCastleOf never picks a vacant castle. Only those
    // whose own castle was vacant but held are still standing there. Anyone standing or living
    // there, of any house, moves to the holding house's nearest other castle.
    for (int c : row_.vacant) {
        if (!Exists(c) || castles[c].house == 0) {
            Violation(what_ + ": vacant castle " + std::to_string(c) + " is held by no house");
            continue;
        }
        // NearestCastleOf skips vacant castles, so the target is never vacant. It is 0 only when
        // the house holds nothing else.
        const int to = NearestCastleOf(castles[c].house, c);
        if (to == 0) {
            Violation(what_ + ": vacant castle " + std::to_string(c) + " is its house's only castle");
            continue;
        }
        for (int p = 1; p < kPersonSlots; ++p) {
            Person& person = persons[p];
            if (person.birthYear <= 0) continue;
            if (person.location == c) person.location = to;
            if (person.homeCastle == c) person.homeCastle = to;
        }
    }
}

// Runs in a fixed order: heads, then corps commanders, then listed castle lords, then the ablest
// man for any lordless castle, and last the corps each castle belongs to. Each step only fills
// castles the earlier steps left without a lord.
void ScenarioWriter::AssignLordsAndCorps() {
    // The head holds the castle he stands in.
    for (auto& [h, p] : head_) castles[persons[p].location].lord = p;
    // Corps commanders hold a castle away from the head's: their own, or
    // the nearest of the house with no lord yet.
    for (int p = 1; p <= kLastScenarioPerson; ++p) {
        Person& person = persons[p];
        if (person.status != statusCorpsCommander || person.house == 0 || !InPlay(p, row_.year)) continue;
        int c = person.location;
        // When his castle already has a lord (for example, the head's seat), he takes the nearest
        // lordless, non-vacant castle of his house, measured from where he stands.
        if (castles[c].lord != 0) {
            c = 0;
            int bestDistance = 1 << 30;
            for (const CastleSite& site : map_.castles)
                if (castles[site.id].house == person.house && castles[site.id].lord == 0 && !Vacant(site.id)) {
                    int d = Distance(castles[person.location], castles[site.id]);
                    if (d < bestDistance) c = site.id, bestDistance = d;
                }
        }
        // With no free castle he is demoted, so no corps commander stays without a castle.
        if (c == 0) {
            person.status = statusRetainer;
            continue;
        }
        person.location = person.homeCastle = c;
        castles[c].lord = p;
        castles[c].corpsCommander = p;
    }
    // Castle lords hold the castle they stand in when it has no lord.
    for (int p = 1; p <= kLastScenarioPerson; ++p) {
        Person& person = persons[p];
        if (person.status != statusCastleLord || person.house == 0 || !InPlay(p, row_.year)) continue;
        if (castles[person.location].lord == 0)
            castles[person.location].lord = p;
        else
            person.status = statusRetainer;
    }
    // A castle still without a lord takes the ablest man of the house standing there.
    for (const CastleSite& site : map_.castles) {
        Castle& c = castles[site.id];
        if (c.house == 0 || c.lord != 0) continue;
        int best = 0, bestScore = -1;
        for (int p = 1; p <= kLastScenarioPerson; ++p) {
            const Person& person = persons[p];
            if (person.house != c.house || person.location != site.id || person.sex != sexMale || !InPlay(p, row_.year)) continue;
            int score = person.baseLeadership + person.basePolitics;
            if (score > bestScore) best = p, bestScore = score;
        }
        if (best > 0) {
            c.lord = best;
            persons[best].status = statusCastleLord;
        }
    }
    // Every other castle of a house with corps belongs to the nearest corps
    // when that commander sits nearer to it than the head does.
    for (const CastleSite& site : map_.castles) {
        Castle& c = castles[site.id];
        if (c.house == 0 || c.corpsCommander != 0 || c.lord == HeadOf(c.house) || Vacant(site.id)) continue;
        const Castle& seat = castles[persons[HeadOf(c.house)].location];
        int best = 0, bestDistance = Distance(seat, c);
        for (const CastleSite& other : map_.castles) {
            const Castle& o = castles[other.id];
            // Only a commander's own seat counts as a base, not castles merely assigned to his
            // corps.
            if (o.house != c.house || o.corpsCommander == 0 || o.corpsCommander != o.lord) continue;
            int d = Distance(o, c);
            if (d < bestDistance) best = o.corpsCommander, bestDistance = d;
        }
        c.corpsCommander = best;
    }
}

// Runs after lords and corps are settled, because superiors are taken from the home castle's lord
// and commander. The fits check treats a larger status value as a higher rank.
void ScenarioWriter::MendSuperiors() {
    for (int p = 1; p < kPersonSlots; ++p) {
        Person& person = persons[p];
        if (person.birthYear <= 0) continue;
        // Daimyo and men of no house answer to nobody.
        if (person.house == 0 || person.status == statusDaimyo) {
            person.superior = 0;
            person.dispatchingMaster = 0;
            continue;
        }
        const int head = HeadOf(person.house);
        const Castle& home = castles[person.homeCastle];
        // A fitting master is of the same house, is in play exactly when the person is, and
        // outranks him.
        auto fits = [&](int master) {
            return master > 0 && master != p && master < kPersonSlots && persons[master].house == person.house &&
                   InPlay(master, row_.year) == InPlay(p, row_.year) && persons[master].status > person.status;
        };
        if (person.dispatchingMaster != 0 && !fits(person.dispatchingMaster)) person.dispatchingMaster = 0;
        if (person.status == statusCorpsCommander) {
            person.superior = head;
        } else if (person.status == statusCastleLord) {
            // A castle lord answers to his castle's corps commander when there is one other than
            // himself, otherwise to the head.
            person.superior = home.corpsCommander > 0 && home.corpsCommander != p ? home.corpsCommander : head;
        } else if (!fits(person.superior)) {
            // Anyone else keeps a fitting superior. Failing that, he serves his castle's lord if
            // that lord is of his house and not himself, and otherwise the head.
            person.superior = home.lord > 0 && home.lord != p && persons[home.lord].house == person.house ? home.lord : head;
        }
    }
    // Every chain of superiors ends at a head: a chain that runs in a circle
    // is cut at the person met twice, who then serves his head.
    for (int p = 1; p < kPersonSlots; ++p) {
        int steps = 0;
        for (int q = p; persons[q].superior != 0; q = persons[q].superior)
            if (++steps > 64) {
                persons[p].superior = HeadOf(persons[p].house);
                break;
            }
    }
    // A retainer lives where the man he serves lives: the game's posts would
    // move him there when the scenario is prepared, so the file already does.
    for (bool moved = true; moved;) {
        moved = false;
        for (int p = 1; p < kPersonSlots; ++p) {
            Person& person = persons[p];
            if (person.house == 0 || person.status > statusRetainer || person.superior <= 0 || !InPlay(p, row_.year)) continue;
            const int home = persons[person.superior].homeCastle;
            if (home != person.homeCastle) {
                person.location = person.homeCastle = home;
                person.duty = dutyNone;
                moved = true;
            }
        }
    }
}

// Each castle's stores follow its size, its trade and the age: a later
// scenario finds the land more worked and the arsenals fuller. A small
// jitter by castle keeps neighbours from looking alike.
void ScenarioWriter::FillCastleValues() {
    // Age counts years past 1551, clamped to 0..70. For example, 1560 gives 9, and grow(1000) is
    // then 1000 × 109 / 100 = 1090.
    const int year = row_.year;
    const int age = std::clamp(year - 1551, 0, 70);
    for (const CastleSite& site : map_.castles) {
        Castle& c = castles[site.id];
        // The seed depends only on the castle id and the year, so each castle draws its own values
        // and a rebuild of the same scenario draws the same.
        Random r(static_cast<uint32_t>(site.id) * 2654435761u + static_cast<uint32_t>(year));
        const int s = c.scale;
        // For example, scale 2 gives room 16000.
        const int room = 8000 + 4000 * s;
        auto grow = [&](int base) { return base * (100 + age) / 100; };
        // Population grows by half the age. For example, scale 2, a zero draw and age 9 give 80000
        // × 104 / 100 = 83200.
        c.population = (30000 + 25000 * s + 500 * r.Below(41)) * (100 + age / 2) / 100;
        c.agriculture = grow(1200 + 500 * s + (c.specialty == specialtyAgriculture ? 1200 : 0) + 10 * r.Below(41));
        c.commerce = grow(800 + 500 * s + (c.specialty == specialtyCommerce ? 1200 : 0) + (c.hasTradePort ? 400 : 0) + 10 * r.Below(41));
        c.defense = grow(900 + 600 * s + (c.specialty == specialtyDefence ? 1200 : 0) + 10 * r.Below(41));
        // A smithing castle gets the full value. Other castles of scale 2 or more get a smaller
        // value, and scale 1 castles get none. The ranch on the next line works the same way for
        // pasture.
        c.smithing = c.specialty == specialtySmithing ? grow(1000 + 300 * s) : (s >= 2 ? grow(300 * s) : 0);
        c.ranch = c.specialty == specialtyPasture ? grow(1000 + 300 * s) : (s >= 2 ? grow(200 * s) : 0);
        // Never more worked than the castle's scale allows.
        int worked = c.agriculture + c.commerce + c.defense + c.smithing + c.ranch;
        // The five values together may use at most 85% of the room. For example, room 16000 caps
        // them at 13600, and a total of 17000 scales each value by 13600/17000. The sum is
        // recomputed because integer division rounds each part down.
        if (worked > room * 85 / 100) {
            const int cap = room * 85 / 100;
            c.agriculture = c.agriculture * cap / worked;
            c.commerce = c.commerce * cap / worked;
            c.defense = c.defense * cap / worked;
            c.smithing = c.smithing * cap / worked;
            c.ranch = c.ranch * cap / worked;
            worked = c.agriculture + c.commerce + c.defense + c.smithing + c.ranch;
        }
        // This stays at 15% or more of the room, which is why Check's negative-room test holds.
        c.developmentRoom = room - worked;
        c.publicOrder = 50 + 5 * r.Below(7);
        c.popularSupport = 50 + 5 * r.Below(7);
        c.incomeRate = 100;
        // Stores, arms and intelligence depend on the age only for castles a house holds.
        if (c.house > 0) {
            c.gold = 6000 + 4000 * s + 500 * r.Below(11) + 60 * age;
            c.provisions = 20000 + 12000 * s + 500 * r.Below(21);
            // Troops never exceed the cap for the castle's scale, the same limit Check enforces.
            c.troops = std::min(kCastleTroopCaps[s], 1500 + 1000 * s + 100 * r.Below(11) + 15 * age);
            // The base training is 50 for weak troops, 100 for strong and 75 otherwise, plus a
            // draw.
            c.training = (c.troopQuality == qualityWeak ? 50 : c.troopQuality == qualityStrong ? 100 : 75) + r.Below(11);
            c.horses = 300 + (c.specialty == specialtyPasture ? 900 : 0) + c.ranch / 4;
            // Firearms spread from the 1550s on, cannon only in the later years.
            c.guns = year < 1550 ? 0 : (year - 1550) * (8 + 2 * s) + (c.specialty == specialtySmithing ? 400 : 0) + c.smithing / 4;
            // For example, 1590 at scale 3 gives (15 / 5) × 2 = 6 cannons, and 1580 at scale 2
            // gives 1.
            c.cannons = year >= 1580 && s >= 2 ? (year - 1575) / 5 * (s - 1) : 0;
            c.warships = c.hasTradePort ? 4 + 2 * s : 0;
            c.ironShips = year >= 1578 && c.hasTradePort && s >= 2 ? 1 : 0;
            c.guard = 40 + 5 * r.Below(7);
            c.intelligence = 40 + 5 * r.Below(7);
            c.policy = policyFree;
        } else {
            // An unheld castle keeps a small band of local men and its stores.
            c.gold = 2000 + 1000 * s;
            c.provisions = 8000 + 4000 * s;
            c.troops = 600 + 400 * s;
            c.training = 50;
            c.horses = 100;
            c.guns = year < 1550 ? 0 : (year - 1550) * 2;
            c.guard = 30;
            c.intelligence = 30;
        }
    }
}

// Runs after the castles are final, because fame counts castles held. Each house gets 50 per
// castle, capped at 10000. For example, fame 500 with 8 castles becomes 900.
void ScenarioWriter::FillHouses() {
    std::map<int, int> castleCount;
    for (const CastleSite& site : map_.castles)
        if (castles[site.id].house > 0) ++castleCount[castles[site.id].house];
    for (auto& [h, p] : head_) {
        const HouseRow& row = tables_.houses.at(h);
        House& house = houses[h];
        house.head = p;
        house.fame = std::min(10000, row.fame + 50 * castleCount[h]);
        house.courtRank = row.courtRank;
        house.established = 1;
        std::string name = row.name;
        // familyNames is indexed by the head's person number, so the default name follows whoever
        // heads the house this year.
        if (name.empty()) name = std::string(familyNames[p]) + "家";
        SetName(houseNames[h], name, what_ + " house " + std::to_string(h));
    }
    // Between houses: neutral unless the table says otherwise; a marriage
    // between the families of two heads links their houses.
    for (auto& [a, pa] : head_)
        for (auto& [b, pb] : head_)
            if (a != b) houseRelations[a][b].friendship = 50;
    // Any in-play member of a house whose in-play spouse belongs to another house in play links
    // both houses with marriage and friendship 80, in both directions.
    for (auto& [a, pa] : head_) {
        for (int p = 1; p <= kLastScenarioPerson; ++p) {
            const Person& person = persons[p];
            if (person.house != a || person.spouse <= 0 || !InPlay(p, row_.year)) continue;
            const int b = persons[person.spouse].house;
            if (b > 0 && b != a && head_.count(b) != 0 && InPlay(person.spouse, row_.year)) {
                houseRelations[a][b].married = houseRelations[b][a].married = 1;
                houseRelations[a][b].friendship = houseRelations[b][a].friendship = 80;
            }
        }
    }
    // Rows apply by the base scenario number, so an edit scenario takes its base's treaties. They
    // run after the marriage pass, so a row's friendship replaces the 80.
    for (const RelationRow& rel : tables_.relations) {
        if (!rel.scenarios.empty() && rel.scenarios.count(row_.base) == 0) continue;
        if (head_.count(rel.a) == 0 || head_.count(rel.b) == 0) {
            // An edit scenario may leave out a house that the base year names.
            if (row_.number == row_.base)
                Violation(what_ + ": treaties.tsv names house " + std::to_string(head_.count(rel.a) ? rel.b : rel.a) + ", not in play");
            continue;
        }
        HouseRelation& ab = houseRelations[rel.a][rel.b];
        HouseRelation& ba = houseRelations[rel.b][rel.a];
        ab.treaty = rel.treaty;
        // The treaty is stored from each side: vassal one way is liege the other, and any other
        // treaty is the same both ways.
        ba.treaty = rel.treaty == treatyVassal ? treatyLiege : rel.treaty == treatyLiege ? treatyVassal : rel.treaty;
        ab.friendship = ba.friendship = rel.friendship;
        // A row can only add a marriage link. A 0 here never removes one found through spouses.
        if (rel.married) ab.married = ba.married = 1;
    }
}

// Powers are chosen by the base scenario like treaties. Each one gets friendship 50 with every
// house slot, raised to 80 for the house holding the castle it stands at.
void ScenarioWriter::FillPowers() {
    if (row_.noPowers) return;
    for (const PowerRow& row : tables_.powers) {
        if (!row.scenarios.empty() && row.scenarios.count(row_.base) == 0) continue;
        LocalPower& p = localPowers[row.id];
        p.kind = row.kind;
        p.scale = row.scale;
        p.location = row.location;
        p.troops = row.troops;
        p.training = row.training;
        p.unitType = row.unitType;
        SetName(powerNames[row.id], row.name, what_ + " power " + std::to_string(row.id));
        // Every house starts neutral; the house that holds the power's own
        // castle is on better terms with it.
        for (int h = 1; h <= kLastHouse; ++h) powerRelations[h][row.id].friendship = 50;
        if (castles[row.location].house > 0) powerRelations[castles[row.location].house][row.id].friendship = 80;
    }
}

// Fixed values come first. Each name=value rule then overwrites the header word of the same name,
// and a value outside the listed range or an unknown name is reported.
void ScenarioWriter::FillHeader() {
    gameHeader.phase = phaseStrategy;
    gameHeader.year = row_.year;
    gameHeader.month = row_.month;
    gameHeader.reinforcementCount = 3;
    struct Rule {
        const char* name;
        int32_t* word;
        int lo, hi;
    };
    const Rule rules[] = {
        {"difficulty", &gameHeader.difficulty, 0, 2},
        {"revealAllCastles", &gameHeader.revealAllCastles, 0, 1},
        {"noOldAgeDeath", &gameHeader.noOldAgeDeath, 0, 1},
        {"noHistoricalEvents", &gameHeader.noHistoricalEvents, 0, 1},
        {"noFictionalPersons", &gameHeader.noFictionalPersons, 0, 1},
        {"youngParentBirths", &gameHeader.youngParentBirths, 0, 1},
        {"battleDeathRate", &gameHeader.battleDeathRate, 0, 4},
        {"comAttackRate", &gameHeader.comAttackRate, 0, 2},
        {"namelessAbility", &gameHeader.namelessAbility, 0, 3},
    };
    for (auto& [name, value] : row_.rules) {
        bool known = false;
        for (const Rule& rule : rules)
            if (name == rule.name) {
                known = true;
                if (value < rule.lo || value > rule.hi) Violation(what_ + ": rule " + name + " out of range");
                *rule.word = value;
            }
        if (!known) Violation(what_ + ": unknown rule " + name);
    }
}

// Each step relies on the one before it. Persons are reloaded for the year before castles are
// placed, heads are chosen from castle owners, vacant castles are emptied before lords are chosen,
// and superiors follow lords. Values, houses and powers need the final ownership, and the checks
// and file writes come last.
void ScenarioWriter::Write() {
    FillPersons(paths_, row_.year);
    ClearTables();
    PlaceCastles();
    ChooseHeads();
    SettlePersons();
    VacateCastles();
    AssignLordsAndCorps();
    MendSuperiors();
    FillCastleValues();
    FillHouses();
    FillPowers();
    FillHeader();
    Check();
    for (int event : row_.events) CheckEvent(event);
    WriteFiles();
}

void ScenarioWriter::WriteFiles() {
    // For example, scenario 3 writes "sdata/sdata3/sdata00.dat" through
    // "sdata/sdata3/sdata15.dat".
    const std::string folder = "sdata/sdata" + std::to_string(row_.number) + "/sdata";
    WriteGameTable(paths_, folder + "00.dat", persons);
    WriteGameTable(paths_, folder + "01.dat", familyNames);
    WriteGameTable(paths_, folder + "02.dat", givenNames);
    WriteGameTable(paths_, folder + "03.dat", personSkills);
    WriteGameTable(paths_, folder + "04.dat", personItems);
    WriteGameTable(paths_, folder + "05.dat", affinity);
    WriteGameTable(paths_, folder + "06.dat", castleLinks);
    WriteGameTable(paths_, folder + "07.dat", houseNames);
    WriteGameTable(paths_, folder + "08.dat", houses);
    WriteGameTable(paths_, folder + "09.dat", houseRelations);
    WriteGameTable(paths_, folder + "10.dat", castleNames);
    WriteGameTable(paths_, folder + "11.dat", castles);
    WriteGameTable(paths_, folder + "12.dat", gameHeader);
    WriteGameTable(paths_, folder + "13.dat", powerNames);
    WriteGameTable(paths_, folder + "14.dat", localPowers);
    WriteGameTable(paths_, folder + "15.dat", powerRelations);
}

// --- checks -----------------------------------------------------------------------

// The strategy map marks a castle with the first character of its house's
// name, so two houses sharing one would look like one house to the player.
void ScenarioWriter::CheckBadges() {
    // The badge is two bytes when the name begins with a Shift-JIS lead byte, otherwise one. The
    // strlen bound keeps a one-byte name from yielding two bytes.
    for (auto& [h, head] : head_) {
        const char* name = houseNames[h];
        const size_t length = IsShiftJisLeadByte(static_cast<unsigned char>(name[0])) ? 2 : 1;
        const std::string badge(name, std::min(length, std::strlen(name)));
        if (badge.empty()) {
            Violation(what_ + " house " + std::to_string(h) + ": no name");
            continue;
        }
        // The first house to use a badge keeps it for the rest of the build. The same house
        // meeting its own badge in a later scenario is fine.
        auto [known, first] = badges_.insert({badge, h});
        if (!first && known->second != h)
            Violation(what_ + " house " + std::to_string(h) + ": its map badge is house " +
                      std::to_string(known->second) + "'s too");
    }
}

// Re-checks the finished tables as a whole: roads both ways, castles against their house, lord and
// corps, houses against their head and relations, the free temporary houses, every person's place
// and masters, and the powers' castles.
void ScenarioWriter::Check() {
    const std::string& w = what_;
    if (castles[0].exists != 0) Violation(w + ": castle 0 exists");
    for (int c = 0; c < kCastleSlots; ++c) {
        const Castle& castle = castles[c];
        // Every pair of slots is compared, including slots with no castle.
        for (int d = 0; d < kCastleSlots; ++d)
            if (castleLinks[c][d] != castleLinks[d][c]) Violation(w + ": road " + std::to_string(c) + "-" + std::to_string(d) + " not the same both ways");
        if (!Exists(c)) continue;
        const std::string cw = w + " castle " + std::to_string(c);
        // A castle may only be held by a house that has a head.
        if (castle.house > 0 && houses[castle.house].head <= 0) Violation(cw + ": held by a house with no head");
        if (castle.lord > 0 && (persons[castle.lord].house != castle.house || persons[castle.lord].location != c))
            Violation(cw + ": its lord is not of its house or stands elsewhere");
        if (castle.corpsCommander > 0 && (persons[castle.corpsCommander].status != statusCorpsCommander ||
                                          persons[castle.corpsCommander].house != castle.house))
            Violation(cw + ": its corps commander is no corps commander of its house");
        // The same troop cap FillCastleValues applies, and room that must not go below zero.
        if (castle.troops > kCastleTroopCaps[castle.scale] || castle.developmentRoom < 0) Violation(cw + ": stores out of range");
    }
    for (int h = 1; h < kHouseSlots; ++h) {
        const House& house = houses[h];
        if (house.head <= 0) continue;
        const std::string hw = w + " house " + std::to_string(h);
        if (h > kLastScenarioHouse || h == kUprisingHouse) Violation(hw + ": a scenario house outside 1..349");
        const Person& head = persons[house.head];
        // A head must be a daimyo of that very house and in play in the scenario's year.
        if (head.status != statusDaimyo || head.house != h || !InPlay(house.head, row_.year))
            Violation(hw + ": its head " + std::to_string(house.head) + " is no daimyo of it in play");
        if (!Holds(h, head.location)) Violation(hw + ": its head stands in no castle of his house");
        for (int b = 1; b < kHouseSlots; ++b) {
            const HouseRelation& ab = houseRelations[h][b];
            const HouseRelation& ba = houseRelations[b][h];
            // Mirrors the treaty the same way FillHouses does, so a vassal one way must be liege
            // the other. Friendship and marriage must also match both ways.
            const int mirrored = ab.treaty == treatyVassal ? treatyLiege : ab.treaty == treatyLiege ? treatyVassal : ab.treaty;
            if (ba.treaty != mirrored || ab.friendship != ba.friendship || ab.married != ba.married)
                Violation(hw + ": relation with house " + std::to_string(b) + " not mirrored");
            if (ab.friendship < 0 || ab.friendship > 200) Violation(hw + ": friendship out of range");
            if (ab.treaty != treatyNone && houses[b].head <= 0) Violation(hw + ": treaty with a house not in play");
        }
    }
    // Slots from kUprisingHouse up must have neither a head nor a sponsoring power in any
    // scenario.
    for (int h = kUprisingHouse; h < kHouseSlots; ++h)
        if (houses[h].head != 0 || houses[h].sponsorPower != 0) Violation(w + ": temporary house " + std::to_string(h) + " is not free");
    CheckBadges();
    for (int p = 1; p < kPersonSlots; ++p) {
        const Person& person = persons[p];
        if (person.birthYear <= 0) continue;
        const std::string pw = w + " person " + std::to_string(p);
        // This applies to men of no house too; their location must be a real castle, such as the
        // birthplace fallback in SettlePersons.
        if (!Exists(person.location) || !Exists(person.homeCastle))
            Violation(pw + ": stands or lives in castle " + std::to_string(person.location) + ", which does not exist");
        if (person.house > 0 && houses[person.house].head <= 0) Violation(pw + ": serves house " + std::to_string(person.house) + ", which has no head");
        if (person.status == statusDaimyo && houses[person.house].head != p) Violation(pw + ": a daimyo who heads no house");
        if (person.house > 0 && InPlay(p, row_.year) && !Holds(person.house, person.location))
            Violation(pw + ": stands in a castle his house does not hold");
        for (int master : {person.superior, person.dispatchingMaster})
            if (master != 0 && (master < 0 || master >= kPersonSlots || persons[master].house != person.house || master == p))
                Violation(pw + ": serves person " + std::to_string(master) + " of another house");
        int steps = 0;
        // Walks at most 64 links, like MendSuperiors, and stops at any superior outside the person
        // slots.
        for (int q = p; persons[q].superior > 0 && persons[q].superior < kPersonSlots; q = persons[q].superior)
            if (++steps > 64) {
                Violation(pw + ": his chain of superiors runs in a circle");
                break;
            }
    }
    for (int k = 1; k <= kLastPower; ++k) {
        const LocalPower& power = localPowers[k];
        if (power.kind == powerNone) continue;
        if (!Exists(power.location)) Violation(w + " power " + std::to_string(k) + ": stands at no castle");
    }
}

// Checks that the scenario holds the people, houses, castles and relations a scripted event needs
// at start. Each lambda reports and carries on, so one case can report several faults.
void ScenarioWriter::CheckEvent(int event) {
    const std::string w = what_ + ", event " + std::to_string(event) + ": ";
    auto active = [&](std::initializer_list<int> ids) {
        for (int p : ids)
            if (!InPlay(p, row_.year)) Violation(w + "person " + std::to_string(p) + " is not in play");
    };
    // Returns 0 for someone who heads no house. Holds and member then fail for house 0, so a
    // missing head also shows up in the checks that follow.
    auto heads = [&](int p) {
        int h = HouseOf(p);
        if (h == 0) Violation(w + "person " + std::to_string(p) + " heads no house");
        return h;
    };
    auto holds = [&](int h, std::initializer_list<int> ids) {
        for (int c : ids)
            if (!Holds(h, c)) Violation(w + "house " + std::to_string(h) + " does not hold castle " + std::to_string(c));
    };
    auto member = [&](int h, std::initializer_list<int> ids) {
        for (int p : ids)
            if (h == 0 || persons[p].house != h) Violation(w + "person " + std::to_string(p) + " is not of house " + std::to_string(h));
    };
    // A match from either side is enough.
    auto married = [&](int a, int b) {
        if (persons[a].spouse != b && persons[b].spouse != a)
            Violation(w + "persons " + std::to_string(a) + " and " + std::to_string(b) + " are not married");
    };
    auto serves = [&](int p, int master) {
        if (!Serves(p, master)) Violation(w + "person " + std::to_string(p) + " does not serve person " + std::to_string(master));
    };
    // wanted true demands some treaty between the two houses, and wanted false demands none.
    auto treaty = [&](int a, int b, bool wanted) {
        if ((Treaty(a, b) != treatyNone) != wanted)
            Violation(w + "houses " + std::to_string(a) + " and " + std::to_string(b) + (wanted ? " have no treaty" : " have a treaty"));
    };
    // The h > 0 factor makes house 0 count no castles, whatever is unowned.
    auto castleCount = [&](int h) {
        int n = 0;
        for (const CastleSite& site : map_.castles) n += castles[site.id].house == h && h > 0;
        return n;
    };
    switch (event) {
        case 1: {  // the invader ambushed: the young daimyo against the invading one
            if (row_.year < 1560) Violation(w + "due only from 1560");
            active({1, 19, 198, 3});
            married(1, 19);
            const int a = heads(1), b = heads(198);
            holds(a, {70, 71});
            holds(b, {49, 66, 67, 68, 69, 74});
            member(b, {3});
            treaty(a, b, false);
            // The house headed by person 1 must hold no more castles than the one headed by person
            // 198.
            if (castleCount(a) > castleCount(b)) Violation(w + "house A holds more castles than house B");
            if (personItems[198].held[0] <= 0) Violation(w + "person 198 carries nothing in his first slot");
            break;
    }
    case 2: {  // the former vassal's alliance, which follows the invader's fall
        // Event 2 is only valid when event 1 is listed for the same scenario.
        if (std::find(row_.events.begin(), row_.events.end(), 1) == row_.events.end())
            Violation(w + "follows the invader ambushed, which the scenario must hold too");
        for (int p : {101, 102})
            if (persons[p].birthYear <= 0) Violation(w + "person " + std::to_string(p) + " is not in the scenario");
        // Person 3 must still be of no headship here.
        if (HouseOf(3) != 0) Violation(w + "person 3 already heads a house");
        break;
    }
    case 3: {  // the temple meeting of the old daimyo and his son-in-law
        if (row_.year >= 1600) Violation(w + "due only before 1600");
        active({1, 19, 20});
        married(1, 19);
        const int a = heads(1), c = heads(20);
        treaty(a, c, true);
        holds(a, {70});
        holds(c, {87});
        break;
    }
    case 4: {  // the father-son war in the old daimyo's house
        if (row_.year >= 1600) Violation(w + "due only before 1600");
        active({1, 6, 19, 20, 21});
        married(1, 19);
        const int a = heads(1), b = heads(20);
        treaty(a, b, true);
        member(b, {21, 6});
        holds(a, {70});
        holds(b, {87});
        if (affinity[20][21] >= 150) Violation(w + "person 20 likes person 21 too well");
        if (!Exists(186)) Violation(w + "castle 186 does not exist");
        break;
    }
    case 5: {  // the brother-in-law's betrayal
        if (row_.year < 1570) Violation(w + "due only from 1570");
        active({1, 2, 3, 6, 7, 22, 23, 24, 47, 88, 226, 580});
        const int a = heads(1), c = heads(3), b = heads(22), d = heads(226);
        heads(580);
        treaty(a, c, true);
        treaty(a, b, true);
        treaty(b, d, true);
        holds(b, {92});
        holds(d, {79, 82});
        member(a, {2, 6, 7});
        member(b, {23, 24});
        serves(47, 2);
        serves(88, 2);
        married(22, 24);
        bool monks = false;
        for (int k = 1; k <= kLastPower; ++k)
            if (localPowers[k].kind != powerNone && std::string(powerNames[k]).substr(0, 16).find("一向宗") != std::string::npos) monks = true;
        if (!monks) Violation(w + "no local power of the ikko sect");
        break;
    }
    case 6: {  // the vassal's revolt at the temple
        if (row_.year < 1582) Violation(w + "due only from 1582");
        active({1, 2, 3, 6, 7, 16, 19, 55, 25, 87, 42, 710});
        // Persons 4 and 5 must already be out of play in this scenario's year.
        for (int p : {4, 5})
            if (InPlay(p, row_.year)) Violation(w + "person " + std::to_string(p) + " is still in play");
        const int a = heads(1), c = heads(3), f = heads(710);
        treaty(a, c, true);
        treaty(a, f, false);
        holds(a, {93, 186, 102, 107, 129, 21});
        if (Holds(a, 140)) Violation(w + "house A already holds castle 140");
        // These castles must be in person 6's corps, which AssignLordsAndCorps settles by
        // distance.
        for (int castle : {107, 129, 21})
            if (castles[castle].corpsCommander != 6) Violation(w + "castle " + std::to_string(castle) + " is not in person 6's corps");
        for (int p : {2, 6, 7})
            if (persons[p].status != statusCorpsCommander || persons[p].superior != 1)
                Violation(w + "person " + std::to_string(p) + " is no corps commander under person 1");
        for (int p : {16, 19, 55}) serves(p, 1);
        serves(42, 2);
        serves(25, 6);
        serves(87, 6);
        member(a, {35});
        if (affinity[1][6] >= 150) Violation(w + "person 1 likes person 6 too well");
        break;
    }
    case 7: {  // the captured castle renamed once its conqueror stands in it
        active({1});
        const int a = heads(1);
        holds(a, {87});
        // The name is compared byte for byte with the constant the event looks for.
        if (std::strcmp(castleNames[87], kCapturedCastleOldName) != 0) Violation(w + "castle 87 no longer bears its old name");
        if (castles[87].lord != 0 || castles[87].corpsCommander != 0)
            Violation(w + "castle 87 has a lord or a corps, so its conqueror has no reason to move in");
        break;
    }
    case 8: {  // the rising retainer's new family name
        active({2, 58, 7, 8});
        if (persons[2].status != statusCastleLord && persons[2].status != statusCorpsCommander)
            Violation(w + "person 2 is neither castle lord nor corps commander");
        if (persons[2].spouse != 58) Violation(w + "person 2 is not married to person 58");
        if (std::strcmp(familyNames[2], kRisingRetainerFamilyName) != 0) Violation(w + "person 2 no longer bears his first family name");
        // Persons 7 and 8 must be of person 2's house without serving him directly.
        member(persons[2].house, {7, 8});
        for (int p : {7, 8})
            if (Serves(p, 2)) Violation(w + "person " + std::to_string(p) + " serves person 2");
        break;
    }
    case 9: {  // the handing over of a headship
        if (row_.year >= 1590) Violation(w + "due only before 1590");
        active({106, 270});
        const int h = heads(270);
        member(h, {106});
        serves(106, 270);
        break;
    }
    // An event number with no case here is reported, so scenarios.tsv can only list events that
    // are checked.
    default:
        Violation(w + "no such constellation to check");
    }
}

// Checks that need the whole set of scenarios.
void CheckFixedIds(const WorldMap& map, const Tables& tables) {
    // These are the castles the event checks above refer to.
    for (int id : {21, 49, 66, 67, 68, 69, 70, 71, 72, 74, 79, 82, 87, 92, 93, 102, 107, 129, 140, 186})
        if (map.Find(id) == nullptr) Violation("castle " + std::to_string(id) + ", which the game's events name, is missing");
    if (const CastleSite* c = map.Find(87); c != nullptr && c->name != kCapturedCastleOldName)
        Violation("castle 87 must keep the name the castle-renaming event looks for");
    if (const CastleSite* c = map.Find(186); c != nullptr && c->name != "槙島城")
        Violation("castle 186 must keep the name the sword tournament and the dojo tale look for");
    // A random map names castle k with the k-th name holding "城" of the
    // source scenario's name file: every slot up to the most castles it
    // places holds one, each its own.
    std::set<std::string> castleNamesSeen;
    for (const CastleSite& site : map.castles) castleNamesSeen.insert(site.name);
    for (auto& [id, name] : tables.spareCastleNames) {
        const std::string what = "spare_castles.tsv castle " + std::to_string(id);
        if (map.Find(id) != nullptr) Violation(what + ": castles.tsv holds that slot");
        if (name.empty() || name.size() > 31 || name.find("城") == std::string::npos || name.find("城") % 2 != 0)
            Violation(what + ": its name is empty, longer than 31 bytes or holds no castle character");
        if (!castleNamesSeen.insert(name).second) Violation(what + ": its name is another castle's");
    }
    // Each slot from 1 to kMostRandomCastles needs a name from either castles.tsv or
    // spare_castles.tsv.
    for (int id = 1; id <= kMostRandomCastles; ++id)
        if (map.Find(id) == nullptr && tables.spareCastleNames.count(id) == 0)
            Violation("castle slot " + std::to_string(id) + ": a random map would place a castle there with no name "
                      "(castles.tsv or spare_castles.tsv names it)");
    // The court is the first power of kind 1; the 一向宗 is found by its name.
    int kinds[7] = {};
    bool monks = false, courtFirst = false;
    for (const PowerRow& p : tables.powers) {
        // This is set only for the first court power in id order, while the count is still 0. That
        // power must apply to every scenario.
        if (p.kind == powerCourt && kinds[powerCourt] == 0) courtFirst = p.scenarios.empty();
        if (p.kind < powerCourt || p.kind > powerMonks) continue;
        ++kinds[p.kind];
        if (p.name.substr(0, 16).find("一向宗") != std::string::npos && p.name.find("一向宗") % 2 == 0) monks = true;
        if (map.Find(p.location) == nullptr) Violation("powers.tsv power " + std::to_string(p.id) + ": stands at no castle");
    }
    for (int k = powerCourt; k <= powerMonks; ++k)
        if (kinds[k] == 0) Violation("powers.tsv: no local power of kind " + std::to_string(k));
    if (!courtFirst) Violation("powers.tsv: the first power of kind 1 is the court and stands in every scenario");
    if (!monks) Violation("powers.tsv: no power whose name holds the ikko sect's name within its first eight characters");
    // These are minimum sizes for the tables as a whole, counted over rows, not per scenario.
    if (tables.powers.size() < 30) Violation("powers.tsv: fewer than 30 local powers");
    if (tables.houses.size() < 20) Violation("houses.tsv: fewer than 20 houses");
    if (map.castles.size() < 60) Violation("castles.tsv: fewer than 60 castles");
    // Local samurai bear the name of their castle, as those the random
    // scenario raises do: "XY城" gives "XY国人衆".
    for (const PowerRow& p : tables.powers) {
        const CastleSite* at = map.Find(p.location);
        if (p.kind != powerLocalSamurai || at == nullptr) continue;
        std::string stem = at->name;
        const std::string castle = "城";
        if (stem.size() >= castle.size() && stem.compare(stem.size() - castle.size(), castle.size(), castle) == 0)
            stem.resize(stem.size() - castle.size());
        if (p.name != stem + "国人衆")
            Violation("powers.tsv power " + std::to_string(p.id) + " (" + p.utf8Name + "): local samurai are named after their castle");
    }
}

}  // namespace

// The tables are checked and the run stops on any fault before anything is written. The base
// person data comes next, then each scenario in scenarios.tsv order, sharing one badge map.
void BuildPersonsAndScenarios(const Paths& paths) {
    const WorldMap& map = LoadWorldMap(paths);
    Tables tables = ReadTables(paths);
    CheckFixedIds(map, tables);
    StopOnViolations("the castles, roads, houses, local powers and scenarios tables");

    // The base person data: everyone with his own state left open.
    FillPersons(paths, 0);
    WriteGameTable(paths, "data/data00.dat", persons);
    WriteGameTable(paths, "data/data01.dat", familyNames);
    WriteGameTable(paths, "data/data02.dat", givenNames);
    WriteGameTable(paths, "data/data03.dat", personSkills);
    WriteGameTable(paths, "data/data04.dat", personItems);
    WriteGameTable(paths, "data/data05.dat", affinity);

    std::map<std::string, int> badges;
    for (const ScenarioRow& row : tables.scenarios) ScenarioWriter(paths, map, tables, row, badges).Write();
    // The house the former vassal renames in the alliance keeps a map badge
    // of its own.
    const std::string renamed(kAllianceNewHouseName, IsShiftJisLeadByte(static_cast<unsigned char>(kAllianceNewHouseName[0])) ? 2 : 1);
    // Checked only after every scenario, so the new name must not share a badge with any house in
    // any scenario.
    if (auto known = badges.find(renamed); known != badges.end())
        Violation("the alliance's new house name shares its map badge with house " + std::to_string(known->second));
}

}  // namespace builder
