// The persons of the sample world: persons.tsv (who they are, their kin, their
// abilities and the service they start with), careers.tsv (later changes of
// service) and relations.tsv (rivalries and bonds). FillPersons turns them
// into the person tables as they stand in one year; the scenario writer calls
// it once per scenario and once (year 0) for the base person data.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/world_builder/builder.h"
#include "events/historical_events.h"
#include "world/castle.h"
#include "world/house.h"
#include "world/kinship.h"
#include "world/person.h"

namespace builder {

namespace {

// The years the sample scenarios may start in; every one of them must have
// a living cast with houses, heads and castle lords.
const int kFirstStoryYear = 1551;
// Load resolves and checks every year from kFirstStoryYear through this one, both included;
// CheckRows also uses it as the latest allowed birth year.
const int kLastStoryYear = 1614;
// Resolve puts a person in play from the year he reaches this age, counted as year minus birth
// year; younger ones are children. CheckRows requires career changes and weddings to fall at or
// after birth plus this age.
const int kAdultAge = 12;
// Troop caps by grade, as the game's rank table holds them.
const int kGradeTroopCaps[7] = {600, 600, 700, 800, 900, 1000, 1000};
// The position in this table is the number stored for a grade. LoadPersons turns "G" into 0, "C"
// into 8 and "S+" into 15.
const char* const kAptitudeLetters[16] = {"G", "G+", "F", "F+", "E", "E+", "D", "D+",
                                          "C", "C+", "B", "B+", "A", "A+", "S", "S+"};
// Stored figure sets drawn as women (sheet file + 1); every other set is a man.
const std::set<int> kFemaleFigureSets = {4, 6, 8, 10, 12, 14, 30, 31};
// This is the highest set number CheckRows accepts for sprite and duel. Set 0 is also accepted,
// and it skips the sex check.
const int kLastFigureSet = 33;  // sheet ky32

// A post: the house served (0 when masterless), the castle the person stands in, the status, and
// an optional named superior. Each person starts with one post, and his careers replace it.
struct Service {
    int house = 0;
    int castle = 0;
    int status = 0;
    int superior = 0;  // 0: the lord of his castle or the house head
};

// A post that holds from the year from onward. Resolve applies every career dated at or before the
// year in list order, so the last such one in the list wins.
struct Career {
    int from = 0;
    Service service;
};

// A parsed row of persons.tsv with its careers attached. Father, mother, spouse and adoptive are
// person ids, where 0 means none. Wed is the wedding year.
struct PersonRow {
    int id = 0;
    std::string family, given;  // Shift-JIS
    int sex = 0, born = 0, died = 0;
    int father = 0, mother = 0, spouse = 0, wed = 0, adoptive = 0, birthplace = 0;
    Service start;
    int leadership = 0, valor = 0, intellect = 0, politics = 0, martial = 0, stamina = 0;
    // Each entry is an index into kAptitudeLetters.
    int aptitude[kAptitudeCount] = {};
    int fidelity = 0, ambition = 0, archetype = 0, reward = 0, wish = 0, speech = 0;
    int sprite = 0, duel = 0, formation = 0;
    std::vector<int> skills, tactics, arts, items;
    std::string epithet;  // Shift-JIS
    std::vector<Career> careers;
};

// A rivalry or bond from relations.tsv. FillAffinity writes it both ways and last, so it overrides
// kin and service values, even when that lowers them.
struct Relation {
    int a = 0, b = 0, value = 0;
};

// Where everybody stands in one year.
struct Cast {
    // Holds the year of the last Resolve, with 0 meaning base data. The Need checks print it in
    // their messages, and NeedSpouses compares wedding years against it.
    int year = 0;
    // Holds the state Resolve gives each person id. Slots of ids with no row stay 0.
    int state[kPersonSlots] = {};
    Service service[kPersonSlots];
    int head[kHouseSlots] = {};    // house -> its daimyo, 0 = the house does not exist
    int lordAt[kCastleSlots] = {};  // castle -> person of status 2 to 4 standing there
    int houseAt[kCastleSlots] = {};  // castle -> house of the persons standing there
};

// Holds every kept person in file order. LoadPersons fills it once, and rowOf maps an id to its
// index here.
std::vector<PersonRow> rows;
// An entry of -1 means the id has no row. LoadPersons fills the array with -1 before any row, and
// Row relies on that.
int rowOf[kPersonSlots];
std::vector<Relation> relations;
// What the other tables hold, to check the persons' ids against.
std::set<int> castleIds, houseIds, skillIds[5], itemIds, uniqueItems;
// Makes Load run only once per process, so later FillPersons calls reuse what the first call read
// and checked.
bool loaded = false;
// Every Resolve overwrites this shared state, so whatever is read from it belongs to the year
// resolved last.
Cast cast;  // scratch for the year being resolved

// Returns null for ids outside 1..kPersonSlots-1 and for ids without a row. Every lookup by person
// id in this file goes through it or through IntList-free checks built on it.
const PersonRow* Row(int id) {
    return id > 0 && id < kPersonSlots && rowOf[id] >= 0 ? &rows[rowOf[id]] : nullptr;
}

std::string Where(int id) { return "person " + std::to_string(id); }

// Splits a cell on spaces and turns each word into an integer. Runs of spaces are skipped, so "3
// 7 " gives {3, 7} and an empty cell gives an empty list. A word with a tail that is not a digit,
// such as "12a", is reported and dropped rather than cut short.
std::vector<int> IntList(const Table& t, size_t r, const std::string& column) {
    std::vector<int> out;
    const std::string& text = t.Text(r, column);
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j > i) {
            std::string word = text.substr(i, j - i);
            char* end = nullptr;
            long v = std::strtol(word.c_str(), &end, 10);
            // strtol stops at the first character it cannot use. If end points anywhere but the
            // terminator, the word was not wholly a number.
            if (*end != '\0') {
                Violation(t.Name() + " row " + std::to_string(r + 1) + " column " + column + ": not a number: \"" + word + "\"");
            } else {
                out.push_back(static_cast<int>(v));
            }
        }
        // Here j sits on a space or at the end of the text, and the leading-space loop of the next
        // pass steps over it.
        i = j;
    }
    return out;
}

// The ids of a geography table.
void LoadIds(const Paths& paths, const std::string& name, std::set<int>& ids) {
    Table t = LoadTable(paths, name);
    for (size_t r = 0; r < t.Rows(); ++r) ids.insert(t.Int(r, "id"));
    // An empty set would make every castle or house reference of every person fail, so this one
    // message names the cause.
    if (ids.empty()) Violation(name + " lists nothing to check the persons against");
}

// Items a person may carry: real ones (a kind and a grade); one-of-a-kind items noted.
void LoadItems(const Paths& paths) {
    Table t = LoadTable(paths, "items.tsv");
    for (size_t r = 0; r < t.Rows(); ++r) {
        int id = t.Int(r, "id");
        // Only rows with a positive kind and grade count as items a person may carry. A row
        // flagged unique without them still lands in uniqueItems, but CheckIds reports it when a
        // person holds it.
        if (t.Int(r, "kind") > 0 && t.Int(r, "grade") > 0) itemIds.insert(id);
        // The unique column is optional. When it is absent, IntOr gives 0 and the item is not
        // unique.
        if (t.IntOr(r, "unique", 0) == 1) uniqueItems.insert(id);
    }
    if (itemIds.empty()) Violation("items.tsv lists nothing to check the persons against");
}

// Skill ids by category: 0 special skills, 1 and 4 tactics, 2 secret arts.
void LoadSkills(const Paths& paths) {
    Table t = LoadTable(paths, "skills.tsv");
    for (size_t r = 0; r < t.Rows(); ++r) {
        int category = t.Int(r, "category");
        int id = t.Int(r, "id");
        // Rows with id 0 or less, or with a category outside 0..4, are dropped silently. Only an
        // empty category 0 is reported.
        if (id > 0 && category >= 0 && category < 5) skillIds[category].insert(id);
    }
    if (skillIds[0].empty()) Violation("skills.tsv lists nothing to check the persons against");
}

// Reads the four service columns that persons.tsv and careers.tsv share. Superior is optional and
// defaults to 0, which leaves the choice to Resolve.
void ParseService(const Table& t, size_t r, Service& s) {
    s.house = t.Int(r, "house");
    s.castle = t.Int(r, "castle");
    s.status = t.Int(r, "status");
    s.superior = t.IntOr(r, "superior", 0);
}

// Reads persons, then careers, then relations. Careers must come after persons because they attach
// to rows through rowOf. Rows with bad or repeated ids are dropped, while other faults are
// reported and the row is kept, so later checks still see it.
void LoadPersons(const Paths& paths) {
    std::fill(std::begin(rowOf), std::end(rowOf), -1);
    Table t = LoadTable(paths, "persons.tsv");
    for (size_t r = 0; r < t.Rows(); ++r) {
        PersonRow p;
        p.id = t.Int(r, "id");
        p.family = t.Sjis(r, "family");
        p.given = t.Sjis(r, "given");
        std::string sex = t.Sjis(r, "sex");
        // The sex cell is compared byte for byte with the literals. Any other value is reported
        // and leaves p.sex at its default of 0.
        if (sex == "男") {
            p.sex = sexMale;
        } else if (sex == "女") {
            p.sex = sexFemale;
        } else {
            Violation(Where(p.id) + ": sex must be man or woman");
        }
        p.born = t.Int(r, "born");
        p.died = t.Int(r, "died");
        p.father = t.Int(r, "father");
        p.mother = t.Int(r, "mother");
        p.spouse = t.Int(r, "spouse");
        p.wed = t.Int(r, "wed");
        p.adoptive = t.Int(r, "adoptive");
        p.birthplace = t.Int(r, "birthplace");
        ParseService(t, r, p.start);
        p.leadership = t.Int(r, "leadership");
        p.valor = t.Int(r, "valor");
        p.intellect = t.Int(r, "intellect");
        p.politics = t.Int(r, "politics");
        p.martial = t.Int(r, "martial");
        p.stamina = t.Int(r, "stamina");
        std::vector<std::string> letters;
        const std::string& apt = t.Text(r, "apt");
        // Splits the apt cell on single spaces. The empty pieces that doubled spaces produce are
        // skipped, so "C  B" yields two letters.
        for (size_t i = 0; i < apt.size();) {
            size_t j = apt.find(' ', i);
            if (j == std::string::npos) j = apt.size();
            if (j > i) letters.push_back(apt.substr(i, j - i));
            i = j + 1;
        }
        // A wrong count is reported, but parsing goes on over at most kAptitudeCount letters.
        // Missing grades stay 0.
        if (letters.size() != kAptitudeCount) Violation(Where(p.id) + ": apt needs five grades");
        for (size_t k = 0; k < letters.size() && k < kAptitudeCount; ++k) {
            int grade = -1;
            // Letters must match exactly, so "c" or "C +" count as unknown.
            for (int g = 0; g < 16; ++g) {
                if (letters[k] == kAptitudeLetters[g]) grade = g;
            }
            if (grade < 0) Violation(Where(p.id) + ": unknown aptitude grade \"" + letters[k] + "\"");
            // An unknown letter is reported and then stored as grade 0, so the row stays usable
            // for the later checks.
            p.aptitude[k] = std::max(grade, 0);
        }
        p.fidelity = t.Int(r, "fidelity");
        p.ambition = t.Int(r, "ambition");
        p.archetype = t.Int(r, "archetype");
        p.reward = t.Int(r, "reward");
        p.wish = t.Int(r, "wish");
        p.speech = t.Int(r, "speech");
        p.sprite = t.Int(r, "sprite");
        p.duel = t.Int(r, "duel");
        p.formation = t.Int(r, "formation");
        p.skills = IntList(t, r, "skills");
        p.tactics = IntList(t, r, "tactics");
        p.arts = IntList(t, r, "secret");
        p.items = IntList(t, r, "items");
        p.epithet = t.Sjis(r, "epithet");
        // The id is checked only after the whole row is parsed, so the parse messages for that row
        // still appear. A rejected id never indexes rowOf.
        if (p.id < kFirstScenarioPerson || p.id > kLastScenarioPerson) {
            Violation(Where(p.id) + ": scenario persons take ids 1..1499");
            continue;
        }
        // The first row with a given id wins. Later rows with the same id are reported and left
        // out.
        if (rowOf[p.id] >= 0) {
            Violation(Where(p.id) + ": listed twice");
            continue;
        }
        // The index is taken before push_back, when rows.size() equals the index the new row will
        // get.
        rowOf[p.id] = static_cast<int>(rows.size());
        rows.push_back(std::move(p));
    }

    Table c = LoadTable(paths, "careers.tsv");
    for (size_t r = 0; r < c.Rows(); ++r) {
        int id = c.Int(r, "id");
        Career career;
        career.from = c.Int(r, "from");
        ParseService(c, r, career.service);
        // A career naming an unknown id is reported and skipped.
        if (Row(id) == nullptr) {
            Violation("careers.tsv row " + std::to_string(r + 1) + ": no person " + std::to_string(id));
            continue;
        }
        PersonRow& p = rows[rowOf[id]];
        // One person's careers must appear in strictly rising years. An out-of-order career is
        // reported but still kept, and then Resolve lets whichever applicable career comes later
        // in the file win.
        if (!p.careers.empty() && p.careers.back().from >= career.from) {
            Violation(Where(id) + ": careers out of year order at " + std::to_string(career.from));
        }
        p.careers.push_back(career);
    }

    Table rel = LoadTable(paths, "relations.tsv");
    for (size_t r = 0; r < rel.Rows(); ++r) {
        // Relations are stored unchecked here. CheckRows checks them once all rows exist.
        relations.push_back({rel.Int(r, "a"), rel.Int(r, "b"), rel.Int(r, "affinity")});
    }
}

// --- checks of the rows themselves ----------------------------------------------

void CheckRange(int id, const char* what, int value, int lo, int hi) {
    // Both bounds count as inside.
    if (value < lo || value > hi) {
        Violation(Where(id) + ": " + what + " " + std::to_string(value) + " outside " + std::to_string(lo) + ".." +
                  std::to_string(hi));
    }
}

// A castle must be a slot from 1 to kCastleSlots-1 and also be listed in castles.tsv. Value 0 is
// rejected, so every post and birthplace, masterless ones included, needs a real castle.
void CheckCastle(int id, const char* what, int castle) {
    if (castle < 1 || castle >= kCastleSlots) {
        Violation(Where(id) + ": " + what + " " + std::to_string(castle) + " is no castle slot");
    } else if (castleIds.count(castle) == 0) {
        Violation(Where(id) + ": " + what + " " + std::to_string(castle) + " is not in castles.tsv");
    }
}

// The argument from only appears in messages, and it is 0 for the starting post.
void CheckService(int id, const Service& s, int from) {
    std::string at = " (from " + std::to_string(from) + ")";
    CheckRange(id, "status", s.status, statusMasterless, statusDaimyo);
    CheckRange(id, "house", s.house, 0, kLastScenarioHouse);
    // Masterless status and house 0 must go together in both directions. A house-0 person with
    // another status fails, and so does a masterless person with a house.
    if ((s.house == 0) != (s.status == statusMasterless)) {
        Violation(Where(id) + at + ": a masterless person has no house, and only he");
    }
    if (s.house > 0 && houseIds.count(s.house) == 0) {
        Violation(Where(id) + at + ": house " + std::to_string(s.house) + " is not in houses.tsv");
    }
    CheckCastle(id, "castle", s.castle);
    // A named superior must exist and be someone else. Resolve checks in each year whether he is
    // in play in the same house.
    if (s.superior != 0 && (Row(s.superior) == nullptr || s.superior == id)) {
        Violation(Where(id) + at + ": superior " + std::to_string(s.superior) + " is no other person");
    }
}

// Lists longer than slots are reported, and FillTables copies only the first slots entries. Each
// id must be found in known.
void CheckIds(int id, const char* what, const std::vector<int>& ids, size_t slots, const std::set<int>& known) {
    if (ids.size() > slots) Violation(Where(id) + ": more " + what + "s than slots");
    for (int v : ids) {
        if (known.count(v) == 0) {
            Violation(Where(id) + ": " + what + " " + std::to_string(v) +
                      " is missing from the master data, of another category or no real item");
        }
    }
}

// Checks each row on its own and against the others. It runs after everything is loaded, so kin,
// spouse and relation ids can be looked up. It only reports and removes nothing.
void CheckRows() {
    // Tactic slots take skills of both category 1 and category 4, so the two sets are merged.
    std::set<int> tacticIds = skillIds[1];
    tacticIds.insert(skillIds[4].begin(), skillIds[4].end());
    for (const PersonRow& p : rows) {
        int id = p.id;
        if (p.family.empty() || p.given.empty()) Violation(Where(id) + ": needs a family and a given name");
        // These are byte limits. Each part, and the two joined as FillTables stores the full name,
        // must fit in 31 bytes.
        if (p.family.size() > 31 || p.given.size() > 31) Violation(Where(id) + ": name longer than 31 bytes");
        if (p.family.size() + p.given.size() > 31) Violation(Where(id) + ": full name longer than 31 bytes");
        CheckRange(id, "birth year", p.born, 1400, kLastStoryYear);
        // For a person born in 1540, death must fall between 1552 and 1640.
        CheckRange(id, "life span", p.died - p.born, 12, 100);
        for (int v : {p.leadership, p.valor, p.intellect, p.politics, p.martial}) CheckRange(id, "ability", v, 1, 200);
        CheckRange(id, "stamina", p.stamina, 100, 9999);
        for (int a : p.aptitude) CheckRange(id, "aptitude", a, aptitudeG, aptitudeSPlus);
        CheckRange(id, "fidelity", p.fidelity, 1, 10);
        CheckRange(id, "ambition", p.ambition, 1, 10);
        CheckRange(id, "archetype", p.archetype, Archetype::allRounder, Archetype::strategist);
        CheckRange(id, "reward bias", p.reward, rewardBalanced, rewardModest);
        CheckRange(id, "wish", p.wish, wishNone, wishInfantry);
        CheckRange(id, "formation", p.formation, 1, 15);
        // Scenario persons speak in the four registers of their sex.
        CheckRange(id, "speech type", p.speech, SpeechType::rough, SpeechType::terseFemale);
        // The parity of the speech type must equal the sex value.
        if (p.speech % 2 != p.sex) Violation(Where(id) + ": speech type does not match the sex");
        for (int set : {p.sprite, p.duel}) {
            CheckRange(id, "figure set", set, 0, kLastFigureSet);
            // Set 0 skips this check. Any other set listed in kFemaleFigureSets must belong to a
            // woman, and every other set to a man.
            if (set > 0 && (kFemaleFigureSets.count(set) != 0) != (p.sex == sexFemale)) {
                Violation(Where(id) + ": figure set " + std::to_string(set) + " is drawn as the other sex");
            }
        }
        CheckIds(id, "skill", p.skills, 6, skillIds[0]);
        CheckIds(id, "tactic", p.tactics, 5, tacticIds);
        CheckIds(id, "secret art", p.arts, 3, skillIds[2]);
        CheckIds(id, "item", p.items, 5, itemIds);
        CheckCastle(id, "birthplace", p.birthplace);
        CheckService(id, p.start, 0);
        for (const Career& c : p.careers) {
            CheckService(id, c.service, c.from);
            // A person born in 1540 may change careers from 1552 up to and including his death
            // year.
            if (c.from <= p.born + kAdultAge - 1 || c.from > p.died) {
                Violation(Where(id) + ": career change in " + std::to_string(c.from) + " outside his adult life");
            }
        }
        // Kin: parents of the right sex, old enough and alive at the birth.
        struct Parent { int id; int sex; const char* what; } parents[] = {
            {p.father, sexMale, "father"}, {p.mother, sexFemale, "mother"}, {p.adoptive, -1, "adoptive parent"}};
        // The adoptive parent has sex -1, so the sex and death checks skip him and only the age
        // check applies.
        for (const Parent& link : parents) {
            if (link.id == 0) continue;
            const PersonRow* q = Row(link.id);
            if (q == nullptr || link.id == id) {
                Violation(Where(id) + ": " + link.what + " " + std::to_string(link.id) + " does not exist");
                continue;
            }
            if (link.sex >= 0 && q->sex != link.sex) Violation(Where(id) + ": " + link.what + " of the wrong sex");
            // A parent must be born at least 14 years before the child. A child born in 1560 needs
            // a parent born in 1546 or earlier.
            if (q->born > p.born - 14) Violation(Where(id) + ": " + link.what + " is not old enough");
            // A mother must be alive in the birth year, while a father may have died the year
            // before. For a child born in 1560, a father who died in 1559 passes and one who died
            // in 1558 fails.
            if (link.sex >= 0 && q->died < p.born - (link.sex == sexMale ? 1 : 0)) {
                Violation(Where(id) + ": " + link.what + " died before the birth");
            }
        }
        if (p.spouse != 0) {
            const PersonRow* q = Row(p.spouse);
            if (q == nullptr || p.spouse == id) {
                Violation(Where(id) + ": spouse " + std::to_string(p.spouse) + " does not exist");
            } else {
                // Both rows must name each other and give the same wedding year. Since each side
                // is checked, a one-sided link is reported from the side whose partner does not
                // answer.
                if (q->spouse != id || q->wed != p.wed) Violation(Where(id) + ": the spouse link is not mutual");
                if (q->sex == p.sex) Violation(Where(id) + ": spouses of the same sex");
                // The wedding must come at least kAdultAge years after the younger partner's birth
                // and no later than the first death. Partners born in 1540 and 1545 may wed from
                // 1557 on.
                if (p.wed < std::max(p.born, q->born) + kAdultAge || p.wed > std::min(p.died, q->died)) {
                    Violation(Where(id) + ": wedding year outside both lives");
                }
            }
        } else if (p.wed != 0) {
            Violation(Where(id) + ": a wedding year without a spouse");
        }
    }
    // A one-of-a-kind item is in one pair of hands; the tournament's prizes wait for their winners.
    std::map<int, int> holder;
    for (const PersonRow& p : rows) {
        for (int item : p.items) {
            if (item == 25 || item == 104 || item == 141 || item == 142) {
                Violation(Where(p.id) + ": item " + std::to_string(item) + " is a tournament prize");
            }
            // The insert fails when the item already has a holder. The message then names the
            // first holder in file order, and a person listing the item twice is reported the same
            // way.
            if (uniqueItems.count(item) != 0 && !holder.insert({item, p.id}).second) {
                Violation(Where(p.id) + ": the one-of-a-kind item " + std::to_string(item) + " is also carried by person " +
                          std::to_string(holder[item]));
            }
        }
    }
    for (const Relation& r : relations) {
        // A relation must join two different existing persons, with an affinity inside 0..200, the
        // range SetAffinity stores.
        if (Row(r.a) == nullptr || Row(r.b) == nullptr || r.a == r.b) {
            Violation("relations.tsv: " + std::to_string(r.a) + " and " + std::to_string(r.b) + " are not two persons");
        }
        if (r.value < 0 || r.value > 200) Violation("relations.tsv: affinity outside 0..200");
    }
}

// --- one year ---------------------------------------------------------------------

int Age(const PersonRow& p, int year) { return year - p.born; }

// Means in play in the year resolved last. It is false for ids without a row, including 0.
bool IsActive(int id) { return Row(id) != nullptr && cast.state[id] == personActive; }

// Who is in play in the year, whom they serve and where they stand; report
// says the year's clashes (two heads, two lords, two houses in one castle).
void Resolve(int year, bool report) {
    // The passes must run in this order. The head pass fills cast.head, which every later pass
    // reads. The lord and house pass fills lordAt, which the superior pass reads.
    cast.year = year;
    // Everything is cleared first, so ids without a row keep state 0, and houses with no active
    // daimyo keep head 0.
    std::fill(std::begin(cast.state), std::end(cast.state), 0);
    std::fill(std::begin(cast.head), std::end(cast.head), 0);
    std::fill(std::begin(cast.lordAt), std::end(cast.lordAt), 0);
    std::fill(std::begin(cast.houseAt), std::end(cast.houseAt), 0);
    for (const PersonRow& p : rows) {
        Service s = p.start;
        for (const Career& c : p.careers) {
            if (c.from <= year) s = c.service;
        }
        int state = personAbsent;
        // In year 0 everyone is absent. Otherwise a person under kAdultAge is a child, including
        // one not yet born, such as one born in 1560 in year 1551 (age -9). Someone who died
        // before the year is dead, and anyone else is active, which includes his death year.
        if (year > 0) {
            if (Age(p, year) < kAdultAge) {
                state = personChild;
            } else if (p.died < year) {
                state = personDead;
            } else {
                state = personActive;
            }
        }
        // The base data and those not in play stand masterless at their birthplace.
        if (state != personActive) s = Service{0, p.birthplace, statusMasterless, 0};
        cast.state[p.id] = state;
        cast.service[p.id] = s;
        // Only active daimyo with a house become heads. With report off, a second head simply
        // replaces the first, so the later row in file order wins.
        if (state == personActive && s.status == statusDaimyo && s.house > 0) {
            if (report && cast.head[s.house] != 0) {
                Violation("year " + std::to_string(year) + ": house " + std::to_string(s.house) + " has two heads, " +
                          std::to_string(cast.head[s.house]) + " and " + std::to_string(p.id));
            }
            cast.head[s.house] = p.id;
        }
    }
    for (const PersonRow& p : rows) {
        Service& s = cast.service[p.id];
        // When no active head leads a house this year, its members become masterless at their own
        // castle. An example is the retainers of a house whose daimyo has died.
        if (s.house > 0 && cast.head[s.house] == 0) s = Service{0, s.castle, statusMasterless, 0};
        if (cast.state[p.id] != personActive || s.house == 0) continue;
        // Persons of status statusCastleLord or above claim their castle. With report off, the
        // last one in file order keeps it.
        if (s.status >= statusCastleLord) {
            if (report && cast.lordAt[s.castle] != 0) {
                Violation("year " + std::to_string(year) + ": castle " + std::to_string(s.castle) + " has two lords, " +
                          std::to_string(cast.lordAt[s.castle]) + " and " + std::to_string(p.id));
            }
            cast.lordAt[s.castle] = p.id;
        }
        // Each active house member marks his castle with his house. A clash is reported, and the
        // last writer wins.
        if (report && cast.houseAt[s.castle] != 0 && cast.houseAt[s.castle] != s.house) {
            Violation("year " + std::to_string(year) + ": castle " + std::to_string(s.castle) + " has men of houses " +
                      std::to_string(cast.houseAt[s.castle]) + " and " + std::to_string(s.house));
        }
        cast.houseAt[s.castle] = s.house;
    }
    // A child is counted with the house of the parent he lives with; the
    // game sends him to his birthplace at the first month end and places
    // him with his kin when he comes of age.
    for (const PersonRow& p : rows) {
        // A child takes the house and castle of the first of father, mother and adoptive parent
        // who is active in a house, and he serves there as a retainer. With no such parent he
        // stays masterless at his birthplace. His state stays personChild, so later passes and the
        // active branch of FillRecord skip him.
        if (cast.state[p.id] != personChild) continue;
        for (int parent : {p.father, p.mother, p.adoptive}) {
            if (!IsActive(parent) || cast.service[parent].house == 0) continue;
            cast.service[p.id] = Service{cast.service[parent].house, cast.service[parent].castle, statusRetainer, 0};
            break;
        }
    }
    // Superiors as the posts give them: a retainer serves the lord of his
    // castle, a castle lord his corps commander or the head, a corps
    // commander the head.
    for (const PersonRow& p : rows) {
        Service& s = cast.service[p.id];
        // Persons not in play, masterless persons and heads have no superior.
        if (cast.state[p.id] != personActive || s.house == 0 || s.status == statusDaimyo) {
            s.superior = 0;
            continue;
        }
        int head = cast.head[s.house];
        int named = s.superior;
        // A named superior counts only if he is active, in the same house and not the person
        // himself. Otherwise he is reported when report is on, and the post rules below choose
        // instead.
        bool namedValid = named > 0 && IsActive(named) && cast.service[named].house == s.house && named != p.id;
        if (report && named > 0 && !namedValid) {
            Violation("year " + std::to_string(year) + ": " + Where(p.id) + " names superior " + std::to_string(named) +
                      ", who is not in play in his house");
        }
        // A corps commander always serves the head, even when he names someone else.
        if (s.status == statusCorpsCommander) {
            s.superior = head;
        } else if (s.status == statusCastleLord) {
            // A castle lord keeps his named superior only if that superior holds
            // statusCorpsCommander or above. Otherwise he serves the head.
            s.superior = namedValid && cast.service[named].status >= statusCorpsCommander ? named : head;
        } else {
            int lord = cast.lordAt[s.castle];
            // Any other post takes the valid named superior first, then the lord of his castle if
            // that lord is someone else, then the head. A retainer at a castle whose lord is 40
            // and who names nobody serves 40. If the castle has no lord, he serves the head.
            s.superior = namedValid ? named : (lord > 0 && lord != p.id ? lord : head);
        }
    }
}

// --- the tables ---------------------------------------------------------------------

const char kPersonDashes[] = "－－－－－";
// This is the full-name filler for the nameless officer.
const char kLongDashes[] = "－－－－－－－－";

// Zeroes the fixed buffer and copies at most its size minus one bytes, so the stored text always
// ends in a terminator and longer text is cut.
void CopyName(NameText& dst, const std::string& sjis) {
    std::memset(dst, 0, sizeof dst);
    std::memcpy(dst, sjis.data(), std::min(sjis.size(), sizeof dst - 1));
}

// The grade follows from the status, and for castle lords and male retainers also from age. A
// castle lord is gradeCommander until 34 and gradeElder from 35. A male retainer is
// gradeFootCaptain below 25, gradeSamuraiGeneral from 25 to 34 and gradeCommander from 35.
int Grade(const PersonRow& p, const Service& s, int year) {
    switch (s.status) {
        case statusDaimyo: return gradeHouseHead;
        case statusCorpsCommander: return gradeSeniorElder;
        case statusCastleLord: return Age(p, year) >= 35 ? gradeElder : gradeCommander;
        case statusRetainer:
            if (p.sex == sexFemale) return gradeNone;
            return Age(p, year) < 25 ? gradeFootCaptain : Age(p, year) < 35 ? gradeSamuraiGeneral : gradeCommander;
        default: return gradeNone;
    }
}

// Writes one person's game record from his row and the resolved cast. FillTables has zeroed
// persons, so every field not set here stays 0. Persons who are not active leave early, with no
// grade, influence, merit or troops.
void FillRecord(const PersonRow& p, int year) {
    Person& r = persons[p.id];
    const Service& s = cast.service[p.id];
    int state = cast.state[p.id];
    r.state = state;
    r.sex = p.sex;
    r.birthYear = p.born;
    r.deathYear = p.died;
    r.house = s.house;
    r.status = s.status;
    r.superior = s.superior;
    r.location = s.castle;
    r.homeCastle = s.castle;
    r.birthplace = p.birthplace;
    // Only dead persons are marked injured, and with injuryDead.
    r.injury = state == personDead ? injuryDead : injuryNone;
    // Base and current values start equal.
    r.baseLeadership = r.leadership = p.leadership;
    r.baseValor = r.valor = p.valor;
    r.baseIntellect = r.intellect = p.intellect;
    r.basePolitics = r.politics = p.politics;
    r.baseMartialArts = r.martialArts = p.martial;
    r.baseStamina = r.stamina = p.stamina;
    r.currentStamina = p.stamina;
    for (int k = 0; k < kAptitudeCount; ++k) r.baseAptitude[k] = r.aptitude[k] = p.aptitude[k];
    r.fidelity = p.fidelity;
    r.ambition = p.ambition;
    r.archetype = p.archetype;
    r.rewardBias = p.reward;
    r.wish = p.wish;
    r.speechType = p.speech;
    r.spriteSet = p.sprite;
    r.duelSpriteSet = p.duel;
    r.formation = p.formation;
    r.father = p.father;
    r.mother = p.mother;
    // The spouse shows in base data regardless of year, and in a scenario only from the wedding
    // year on. A wedding in 1565 leaves spouse 0 in 1560.
    r.spouse = p.spouse != 0 && (year == 0 || p.wed <= year) ? p.spouse : 0;
    r.adoptiveParent = p.adoptive;
    // A lord of high standing grants his name at a good price.
    r.surnameRewardPenalty = std::clamp(11 - p.politics / 15, 3, 10);
    r.nameCharRewardPenalty = std::clamp(r.surnameRewardPenalty - 1, 3, 10);
    int abilities = p.leadership + p.valor + p.intellect + p.politics;
    if (state != personActive) {
        // Only base data gives fame and gold to persons not in play. Abilities summing to 280 give
        // fame 840 and gold 300. In scenarios both are 0.
        r.fame = year == 0 ? std::min(10000, abilities * 3) : 0;
        r.gold = year == 0 ? 300 : 0;
        return;
    }
    int age = Age(p, year);
    // These tables are indexed by s.status and hold one entry for each status value from 0 to 4.
    static const int kStatusFame[5] = {0, 100, 400, 800, 1500};
    static const int kStatusGold[5] = {150, 300, 800, 1200, 2500};
    static const int kStatusInfluence[5] = {50, 100, 300, 600, 1000};
    static const int kStatusFief[5] = {0, 400, 1500, 3000, 0};
    r.grade = Grade(p, s, year);
    // Abilities of 280, a status entry of 400 and age 40 give 1120 + 400 + 20*15 = 1820. The
    // result is capped at 10000.
    r.fame = std::min(10000, abilities * 4 + kStatusFame[s.status] + std::max(0, age - 20) * 15);
    // Daimyo gold adds 10 per politics point, so politics 80 adds 800.
    r.gold = kStatusGold[s.status] + (s.status == statusDaimyo ? p.politics * 10 : 0);
    r.influence = kStatusInfluence[s.status];
    // Only members of a house below its head get merit and fief, while heads and masterless
    // persons keep 0. Merit is a fixed spread from 0 to 599. Age 30 with id 10 gives (1110 + 130)
    // % 600 = 40.
    if (s.house > 0 && s.status != statusDaimyo) {
        r.merit = (age * 37 + p.id * 13) % 600;
        r.fief = kStatusFief[s.status] + r.grade * 150;
    }
    // Each year past 15 counts 120 inside a house and 40 outside, and merit is added. Age 40 in a
    // house with merit 40 gives 25*120 + 40 = 3040.
    r.achievement = std::min(99999, std::max(0, age - 15) * (s.house > 0 ? 120 : 40) + r.merit);
    // Soldiers go to men in a house, and to women of status statusCastleLord or above.
    bool leadsSoldiers = s.house > 0 && (p.sex == sexMale || s.status >= statusCastleLord);
    if (leadsSoldiers) {
        int cap = kGradeTroopCaps[r.grade];
        // The share of the cap is 50% plus one point per 3 leadership, up to 100%. Leadership 90
        // gives 80%, so a cap of 700 gives 560, rounded down to tens.
        r.troops = cap * (50 + std::min(50, p.leadership / 3)) / 100 / 10 * 10;
        r.training = std::min(120, 50 + p.leadership / 3);
        // Horses and guns depend on aptitude slots 1 and 3 at grade B or above. Guns come only
        // from 1560 on.
        if (p.aptitude[1] >= aptitudeB) r.horses = r.troops / 3;
        if (p.aptitude[3] >= aptitudeB && year >= 1560) r.guns = r.troops / 4;
        r.provisions = r.troops * 3 + 200;
    } else {
        r.provisions = 100;
    }
}

// Writes both directions. With raiseOnly, an existing a-to-b value at least as high is kept. The
// clamp to 0..200 happens after that test.
void SetAffinity(int a, int b, int value, bool raiseOnly) {
    if (raiseOnly && affinity[a][b] >= value) return;
    value = std::clamp(value, 0, 200);
    affinity[a][b] = value;
    affinity[b][a] = value;
}

// 50 between strangers, more between kin and between lord and retainer,
// the rivalries and bonds of relations.tsv as written.
void FillAffinity(int year) {
    // Every pair starts at 50, including slots without persons.
    std::fill(&affinity[0][0], &affinity[0][0] + sizeof affinity / sizeof affinity[0][0], 50);
    // The kinship table is cleared and rebuilt on each call, after FillTables has written the
    // year's records.
    std::memset(kinship, 0, sizeof kinship);
    RebuildKinship();
    // Closeness is used as an index from 0 to 10, and spouses get 110 whatever their closeness.
    // All of these only raise values.
    static const int kByCloseness[11] = {50, 60, 60, 65, 65, 65, 70, 80, 85, 90, 100};
    for (const PersonRow& a : rows) {
        for (const PersonRow& b : rows) {
            // Each unordered pair is visited once, and SetAffinity writes both directions.
            if (a.id >= b.id) continue;
            int code = kinship[a.id][b.id];
            if (code == 0) continue;
            int value = code == kinHusband || code == kinWife ? 110 : kByCloseness[GetKinshipCloseness(a.id, b.id)];
            SetAffinity(a.id, b.id, value, true);
        }
    }
    // Service bonds count only in scenarios. Toward the superior the value is 60 plus 4 per
    // fidelity point, so fidelity 7 gives 88. Toward the castle lord it is 60. Both only raise, so
    // higher kin values stay.
    if (year > 0) {
        for (const PersonRow& p : rows) {
            const Service& s = cast.service[p.id];
            if (cast.state[p.id] != personActive || s.house == 0) continue;
            if (s.superior > 0) SetAffinity(p.id, s.superior, 60 + p.fidelity * 4, true);
            int lord = cast.lordAt[s.castle];
            if (lord > 0 && lord != p.id) SetAffinity(p.id, lord, 60, true);
        }
    }
    // Relations come last and are written without the raise test, so they may lower a kin or
    // service value.
    for (const Relation& r : relations) SetAffinity(r.a, r.b, r.value, false);
}

// Resolves the year without reporting, clears the person tables, sets placeholder names for every
// slot, then writes each row. The affinities come last because they read the resolved cast.
void FillTables(int year) {
    Resolve(year, false);
    std::memset(persons, 0, sizeof persons);
    std::memset(personSkills, 0, sizeof personSkills);
    std::memset(personItems, 0, sizeof personItems);
    // Every slot, with or without a row, gets dash names, so no name field is left empty.
    for (int id = 0; id < kPersonSlots; ++id) {
        CopyName(familyNames[id], kPersonDashes);
        CopyName(givenNames[id], kPersonDashes);
        CopyName(fullNames[id], kPersonDashes);
    }
    // The nameless officer: the game sets his abilities from its rule.
    CopyName(familyNames[kNamelessPerson], "何");
    CopyName(givenNames[kNamelessPerson], "某");
    CopyName(fullNames[kNamelessPerson], kLongDashes);
    Person& nameless = persons[kNamelessPerson];
    // The nameless officer gets fixed values, and none of them comes from persons.tsv.
    nameless.baseLeadership = nameless.leadership = 60;
    nameless.baseValor = nameless.valor = 60;
    nameless.baseMartialArts = nameless.martialArts = 60;
    nameless.baseIntellect = nameless.intellect = 50;
    nameless.basePolitics = nameless.politics = 50;
    for (int k = 0; k < kAptitudeCount; ++k) nameless.baseAptitude[k] = nameless.aptitude[k] = aptitudeC;
    nameless.baseStamina = nameless.stamina = nameless.currentStamina = 230;
    nameless.formation = 1;
    for (const PersonRow& p : rows) {
        FillRecord(p, year);
        CopyName(familyNames[p.id], p.family);
        CopyName(givenNames[p.id], p.given);
        CopyName(fullNames[p.id], p.family + p.given);
        PersonSkills& sk = personSkills[p.id];
        // Lists are cut to their slot counts without a message here. CheckRows has already
        // reported longer ones.
        for (size_t k = 0; k < p.skills.size() && k < 6; ++k) sk.skill[k] = p.skills[k];
        for (size_t k = 0; k < p.tactics.size() && k < 5; ++k) sk.tactic[k] = p.tactics[k];
        for (size_t k = 0; k < p.arts.size() && k < 3; ++k) sk.secretArt[k] = p.arts[k];
        for (size_t k = 0; k < p.items.size() && k < 5; ++k) personItems[p.id].held[k] = p.items[k];
    }
    FillAffinity(year);
}

// --- every year of the story -------------------------------------------------------

void CheckYear(int year) {
    // Report is on, so every clash in heads, lords, houses and named superiors for this year is
    // reported.
    Resolve(year, true);
    int active = 0, houses = 0;
    for (const PersonRow& p : rows) active += cast.state[p.id] == personActive;
    for (int h = 1; h < kHouseSlots; ++h) {
        if (cast.head[h] == 0) continue;
        ++houses;
        const Service& s = cast.service[cast.head[h]];
        // Each head must be the lord recorded at his own castle. Since lordAt keeps its last
        // writer, a head fails this when a later row claims the same castle.
        if (cast.lordAt[s.castle] != cast.head[h]) {
            Violation("year " + std::to_string(year) + ": the head of house " + std::to_string(h) +
                      " is not the lord of his own castle");
        }
    }
    // Each story year needs at least 150 persons in play and 8 houses with a head.
    if (active < 150 || houses < 8) {
        Violation("year " + std::to_string(year) + ": only " + std::to_string(active) + " persons in play and " +
                  std::to_string(houses) + " houses");
    }
}

// --- the persons the game's rules name ----------------------------------------------

std::string InYear(int id) { return "year " + std::to_string(cast.year) + ": person " + std::to_string(id); }
int HouseOf(int id) { return cast.service[id].house; }
// True only for an active person of daimyo status whose house survived the checks in Resolve.
bool Heads(int id) { return IsActive(id) && cast.service[id].status == statusDaimyo && HouseOf(id) > 0; }

void NeedActive(int id) {
    if (!IsActive(id)) Violation(InYear(id) + " must be in play");
}
void NeedHead(int id) {
    if (!Heads(id)) Violation(InYear(id) + " must head a house");
}
void NeedSameHouse(int id, int other) {
    // Requires both persons to be active in the same house, which must not be house 0.
    if (!IsActive(id) || !IsActive(other) || HouseOf(id) == 0 || HouseOf(id) != HouseOf(other)) {
        Violation(InYear(id) + " must be in play in the house of person " + std::to_string(other));
    }
}
// Besides sharing the house, the person's resolved superior must be lord.
void NeedServes(int id, int lord) {
    NeedSameHouse(id, lord);
    if (cast.service[id].superior != lord) Violation(InYear(id) + " must serve person " + std::to_string(lord));
}
// For each castle, the person must head a house, and that house must be the last one recorded at
// the castle. A person who is not a head is reported once per castle.
void NeedHolds(int id, std::initializer_list<int> castles) {
    for (int c : castles) {
        if (!Heads(id) || cast.houseAt[c] != HouseOf(id)) {
            Violation(InYear(id) + "'s house must hold castle " + std::to_string(c));
        }
    }
}
// Reads only a's row. The spouse must be b, and the wedding year must be at or before the resolved
// year. Whether b is in play is not asked.
void NeedSpouses(int a, int b) {
    const PersonRow* p = Row(a);
    if (p == nullptr || p->spouse != b || p->wed > cast.year) {
        Violation(InYear(a) + " must be married to person " + std::to_string(b));
    }
}
void NeedFemale(int id) {
    if (Row(id) == nullptr || Row(id)->sex != sexFemale) Violation(Where(id) + " must be a woman");
}
// Father or mother counts, but the adoptive parent does not.
void NeedParent(int child, int parent) {
    const PersonRow* p = Row(child);
    if (p == nullptr || (p->father != parent && p->mother != parent)) {
        Violation(Where(child) + " must be a child of person " + std::to_string(parent));
    }
}
// Counts the castles whose last recorded house is house. House 0 counts nothing.
int CastlesOf(int house) {
    int n = 0;
    for (int c = 1; c < kCastleSlots; ++c) n += house > 0 && cast.houseAt[c] == house;
    return n;
}

// Every listed id must exist before the row dereferences below. If any is absent, the check stops
// after reporting it. Each FillTables call rebuilds cast and the game tables for its year, so
// every check reads the year filled just before it.
void CheckFixedPersons() {
    bool missing = false;
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 16, 19, 20, 21, 22, 23, 24, 25, 27, 35, 42, 47, 55, 57, 58, 62, 76, 87,
                   88, 99, 101, 102, 106, 109, 140, 187, 193, 195, 198, 226, 237, 270, 423, 454, 460, 580, 589,
                   614, 634, 710, 1146, 1161, 1225}) {
        if (Row(id) == nullptr) {
            Violation(Where(id) + " is named by the game's rules and must exist");
            missing = true;
        }
    }
    if (missing) return;
    // Kin the events tell of.
    NeedParent(16, 1);
    NeedParent(19, 20);
    NeedFemale(19);
    NeedParent(21, 20);
    NeedParent(22, 23);
    NeedFemale(24);
    NeedFemale(58);
    NeedParent(101, 3);
    NeedParent(102, 1);
    NeedFemale(102);
    NeedParent(106, 270);
    NeedParent(140, 3);
    // Person 57 must share a father with person 2, and that father must not be 0.
    if (Row(57)->father == 0 || Row(57)->father != Row(2)->father) Violation("person 57 must be person 2's brother");
    if (Row(3)->birthplace != 69) Violation("person 3's ancestral castle is 69");
    if (Row(2)->family != kRisingRetainerFamilyName) Violation("person 2 must start with the family name the surname change tests");
    // The surname change takes the second character of person 8's name and
    // the first of person 7's, and the rising retainer says so aloud: "鳥羽".
    const std::string eight = Row(8)->family + Row(8)->given, seven = Row(7)->family + Row(7)->given;
    // Compares bytes: bytes 2 and 3 of person 8's full name joined with bytes 0 and 1 of person
    // 7's full name must equal the literal.
    if (eight.size() < 4 || seven.size() < 2 || eight.substr(2, 2) + seven.substr(0, 2) != "鳥羽")
        Violation("persons 8 and 7 must give the rising retainer the family name he speaks of");
    for (const PersonRow& p : rows) {
        // Person 5 must have spouse 0, and no other row may name person 5 as spouse.
        if (p.id == 5 ? p.spouse != 0 : p.spouse == 5) Violation("person 5 never marries");
    }
    for (int id : {1, 2, 22}) {
        // The epithet must be exactly 4 bytes long.
        if (Row(id)->epithet.size() != 4) Violation(Where(id) + " needs a two-character epithet");
    }
    if (Row(198)->items.empty() || Row(198)->items[0] != 134) {
        Violation("person 198 must carry item 134 in his first slot");
    }
    for (int id : {187, 589, 1146, 1225}) {
        if (Row(id)->martial < 100) Violation(Where(id) + " must be a strong swordsman");
    }

    // The invader ambushed, the temple meeting and the father-son war.
    for (int year : {1551, 1560}) {
        FillTables(year);
        NeedHead(1);
        NeedSpouses(1, 19);
        NeedServes(19, 1);
        NeedHead(198);
        NeedHolds(1, {70, 71});
        NeedHolds(198, {49, 66, 67, 68, 69, 74});
        if (CastlesOf(HouseOf(1)) > CastlesOf(HouseOf(198))) {
            Violation("year " + std::to_string(year) + ": house A holds more castles than the invader's house");
        }
        NeedSameHouse(109, 198);
        if (year == 1560) NeedSameHouse(3, 198);
        NeedSameHouse(7, 1);
        // The old daimyo of the hills lives until the father-son war's window opens.
        if (year == 1551) {
            NeedHead(20);
            NeedHolds(20, {87});
            for (int id : {21, 6, 25, 99, 237}) NeedSameHouse(id, 20);
            // The affinity read here was built by the FillTables call for this year.
            if (affinity[20][21] >= 150) Violation("person 20 must not favour person 21");
            if (Row(20)->died < 1556) Violation("person 20 must live into 1556");
        }
    }
    // The surname change can come as soon as the rising retainer is a married castle lord.
    for (int year : {1560, 1570, 1582}) {
        FillTables(year);
        if (cast.service[2].status != statusCastleLord && cast.service[2].status != statusCorpsCommander) {
            Violation(InYear(2) + " must be a castle lord or a corps commander");
        }
        NeedSpouses(2, 58);
        NeedActive(58);
        for (int id : {7, 8}) {
            NeedSameHouse(id, 2);
            if (cast.service[id].superior == 2) Violation(InYear(id) + " must not serve person 2");
        }
    }
    // The brother-in-law betrayal and the castle renaming.
    FillTables(1570);
    NeedHead(1);
    if (cast.service[1].castle != 87) Violation(InYear(1) + " must stand in castle 87");
    NeedHolds(1, {87});
    for (int id : {2, 6, 7}) NeedSameHouse(id, 1);
    NeedServes(47, 2);
    NeedServes(88, 2);
    NeedHead(3);
    NeedHead(22);
    NeedSpouses(22, 24);
    NeedSameHouse(24, 22);
    NeedSameHouse(23, 22);
    for (int id : {193, 195}) NeedSameHouse(id, 22);
    NeedHolds(22, {92});
    NeedHead(226);
    NeedHolds(226, {79, 82});
    for (int id : {580, 4, 454, 460, 62}) NeedHead(id);
    NeedActive(187);
    // The vassal revolt at the temple.
    FillTables(1582);
    NeedHead(1);
    for (int id : {2, 6, 7, 16, 19, 55}) NeedServes(id, 1);
    // Affinity here is the value FillTables built for 1582.
    if (affinity[1][6] >= 150) Violation("person 1's affinity towards person 6 must stay below 150");
    for (int id : {2, 6, 7}) {
        if (cast.service[id].status != statusCorpsCommander) Violation(InYear(id) + " must be a corps commander");
    }
    NeedServes(42, 2);
    NeedServes(25, 6);
    NeedServes(87, 6);
    NeedServes(1161, 6);
    NeedHolds(1, {93, 186, 102, 107, 129, 21});
    if (cast.service[1].castle != 93) Violation(InYear(1) + " must stand in castle 93");
    if (cast.service[6].castle != 107) Violation(InYear(6) + " must stand in castle 107");
    for (int c : {129, 21}) {
        int lord = cast.lordAt[c];
        if (lord == 0 || cast.service[lord].superior != 6) {
            Violation("year 1582: the lord of castle " + std::to_string(c) + " must serve person 6");
        }
    }
    if (cast.houseAt[140] == HouseOf(1)) Violation("year 1582: castle 140 must not be house A's");
    for (int id : {4, 5}) {
        // Persons 4 and 5 must be child, dead or absent in 1582.
        if (IsActive(id)) Violation(InYear(id) + " must be out of play");
    }
    NeedHead(3);
    NeedHead(710);
    if (Row(35) == nullptr || Row(35)->father != 16) Violation("person 35 must be person 16's son");
    // The headship handover and the steward who cannot be turned.
    for (int year : {1582, 1585, 1589}) {
        FillTables(year);
        NeedHead(270);
        NeedServes(106, 270);
        NeedServes(634, 614);
    }
    for (int year : {1590, 1600, 1614}) {
        FillTables(year);
        NeedServes(634, 614);
    }
}

// The order matters. The id sets come before persons so that CheckRows can test against them. The
// row checks come before the year checks, and CheckFixedPersons runs last. A second call returns
// at once, even with other paths.
void Load(const Paths& paths) {
    if (loaded) return;
    loaded = true;
    LoadIds(paths, "castles.tsv", castleIds);
    LoadIds(paths, "houses.tsv", houseIds);
    LoadItems(paths);
    LoadSkills(paths);
    LoadPersons(paths);
    CheckRows();
    for (int year = kFirstStoryYear; year <= kLastStoryYear; ++year) CheckYear(year);
    CheckFixedPersons();
}

}  // namespace

// The first call loads and checks everything. Every call then fills the game tables for year, with
// 0 giving the base person data.
void FillPersons(const Paths& paths, int year) {
    Load(paths);
    FillTables(year);
}

}  // namespace builder
