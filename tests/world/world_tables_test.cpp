// The world's list of tables: every table a world header declares is in it,
// and the files of a save slot are the tables and sizes they always were.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "world/world_tables.h"

namespace {

namespace fs = std::filesystem;

// The text without its comments; string literals are left as they are.
std::string WithoutComments(const std::string& text) {
    static const std::regex kComments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(text, kComments, " ");
}

// The names of the variables the text declares extern: every declarator of
// each extern declaration, array bounds and initialisers aside; a function
// is no variable, a pointer to one is, and a constant holds no state.
std::vector<std::string> ExternVariables(const std::string& text) {
    static const std::regex kDeclaration(R"(\bextern\s+([^;{}]*);)");
    static const std::regex kConstant(R"(^(const|constexpr)\b)");
    static const std::regex kPointerName(R"(\(\s*\*\s*([A-Za-z_]\w*))");
    static const std::regex kBoundsAndValues(R"(\[[^\]]*\]|=[^,]*)");
    static const std::regex kLastName(R"(([A-Za-z_]\w*)\s*$)");
    std::vector<std::string> names;
    const std::string clean = WithoutComments(text);
    for (auto it = std::sregex_iterator(clean.begin(), clean.end(), kDeclaration); it != std::sregex_iterator(); ++it) {
        std::string declaration = (*it)[1];
        if (std::regex_search(declaration, kConstant)) continue;
        std::smatch pointer;
        if (std::regex_search(declaration, pointer, kPointerName)) {
            names.push_back(pointer[1]);
            continue;
        }
        if (declaration.find('(') != std::string::npos) continue;  // a function
        // Bounds and initialisers out, then one name before each comma.
        declaration = std::regex_replace(declaration, kBoundsAndValues, " ");
        std::stringstream parts(declaration);
        std::string part;
        while (std::getline(parts, part, ',')) {
            std::smatch name;
            if (std::regex_search(part, name, kLastName)) names.push_back(name[1]);
        }
    }
    return names;
}

std::set<std::string> ListedNames() {
    std::set<std::string> names;
    for (const WorldTable& t : worldTables) names.insert(t.name);
    return names;
}

TEST(WorldTables, TheDeclarationReaderFindsVariablesAndPassesOverFunctions) {
    const std::vector<std::string> found = ExternVariables(
        "extern Person persons[kPersonSlots];  // by id\n"
        "extern int32_t affinity[kPersonSlots][kPersonSlots];\n"
        "extern GameHeader gameHeader;\n"
        "extern int first, second[4];\n"
        "extern void (*hook)(int);\n"
        "extern int ReadTable(const char* name);\n"
        "extern const WorldTable worldTables[kWorldTableCount];\n"
        "// extern Castle commented[3];\n"
        "/* extern Castle blocked[3]; */\n");
    EXPECT_EQ(found, (std::vector<std::string>{"persons", "affinity", "gameHeader", "first", "second", "hook"}));
}

// A table declared in a world header and left out of the list would be
// missed by the save, the clearing for a new game or the test reset without
// a word: each is named in the list, with the flags that say which.
TEST(WorldTables, EveryTableAWorldHeaderDeclaresIsListed) {
    const fs::path world = fs::path(TORVANE_SOURCE_DIR) / "world";
    ASSERT_TRUE(fs::is_directory(world)) << "no world folder at " << world;
    const std::set<std::string> listed = ListedNames();
    int headers = 0;
    std::set<std::string> declared;
    for (const fs::directory_entry& entry : fs::directory_iterator(world)) {
        if (entry.path().extension() != ".h") continue;
        std::ifstream in(entry.path());
        ASSERT_TRUE(in) << entry.path();
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ++headers;
        for (const std::string& name : ExternVariables(text)) {
            declared.insert(name);
            EXPECT_EQ(listed.count(name), 1u) << name << " (" << entry.path().filename().string()
                                              << ") is not in worldTables (world/world_tables.cpp)";
        }
    }
    EXPECT_GT(headers, 30);
    // The reader is not blind: the tables everyone knows are found.
    for (const char* known : {"persons", "gameHeader", "castleLinks", "weatherParticles", "strategyMapImage"}) {
        EXPECT_EQ(declared.count(known), 1u) << known;
    }
}

TEST(WorldTables, EachTableIsListedOnceApartFromTheOthersAndWithItsClearing) {
    std::set<std::string> names;
    for (const WorldTable& a : worldTables) {
        EXPECT_TRUE(names.insert(a.name).second) << a.name << " is listed twice";
        EXPECT_EQ((a.uses & tableNewGame) != 0, a.clearForNewGame != nullptr)
            << a.name << ": a table a new game clears has its clearing, and only such a table";
        for (const WorldTable& b : worldTables) {
            if (&a == &b) continue;
            const char* aStart = static_cast<const char*>(a.table);
            const char* bStart = static_cast<const char*>(b.table);
            EXPECT_FALSE(aStart < bStart + b.size && bStart < aStart + a.size) << a.name << " overlaps " << b.name;
        }
    }
}

// The raw table images of a slot are a stored file format: saves written
// before must load as they did.
TEST(WorldTables, TheSaveSlotFilesAreTheTablesAndSizesTheyAlwaysWere) {
    struct SlotFile {
        const char* file;
        const char* table;
        size_t bytes;
    };
    const SlotFile expected[] = {
        {"save1.dat", "persons", 816816},          {"save2.dat", "familyNames", 64064},
        {"save3.dat", "givenNames", 64064},        {"save4.dat", "personSkills", 176176},
        {"save5.dat", "personItems", 96096},       {"save6.dat", "affinity", 16032016},
        {"save6a.dat", "acquaintance", 16032016},  {"save7.dat", "gameHeader", 208},
        {"save8.dat", "storehouse", 808},          {"save9.dat", "houseNames", 12864},
        {"save10.dat", "houses", 51456},           {"save11.dat", "houseRelations", 5817744},
        {"save12.dat", "castleNames", 11264},      {"save13.dat", "castles", 115456},
        {"save14.dat", "castleKnowledge", 566016}, {"save15.dat", "skillProgress", 2418416},
        {"save16.dat", "castleLinks", 495616},     {"save17.dat", "settings", 48},
        {"save18.dat", "castleShopItems", 16896},  {"save19.dat", "castleRequests", 101376},
        {"save20.dat", "progressFlags", 208},      {"save21.dat", "powerNames", 12864},
        {"save22.dat", "localPowers", 51456},      {"save23.dat", "powerRelations", 5817744},
    };
    size_t n = 0;
    for (const WorldTable& t : worldTables) {
        if ((t.uses & tableSaved) == 0) continue;
        ASSERT_LT(n, std::size(expected)) << t.name << " is saved besides the files a slot holds";
        EXPECT_STREQ(t.saveFile, expected[n].file) << t.name;
        EXPECT_STREQ(t.name, expected[n].table) << expected[n].file;
        EXPECT_EQ(t.savedSize, expected[n].bytes) << expected[n].file;
        ++n;
    }
    EXPECT_EQ(n, std::size(expected));
}

}  // namespace
