// The ids the rules name (world/skill_ids.h, effect_ids.h, item_ids.h,
// formation_ids.h) and the world builder's list of what a world must hold at
// them (tools/world/fixed_ids.tsv) stay in step: a name the list lacks would
// let a world leave the rule's id empty unchecked, and a numbered skill or
// effect row without a name is a rule the headers do not know.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "world/effect_ids.h"
#include "world/skill_ids.h"

namespace fixed_ids_test {

const std::string kSource = TORVANE_SOURCE_DIR;

std::string ReadFile(const std::string& path) {
    std::ifstream in(kSource + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The header's constants, id -> name. Every "const int" of the header must be
// one the pattern reads, or a definition written another way would slip by.
std::map<int, std::string> NamedIds(const std::string& header, const std::string& prefix) {
    const std::string text = ReadFile(header);
    EXPECT_FALSE(text.empty()) << "cannot read " << header;
    static const std::regex kDefinition(R"(const\s+int\s+(k\w+)\s*=\s*(\d+)\s*;)");
    static const std::regex kAnyConst(R"(\bconst\s+int\b)");
    std::map<int, std::string> ids;
    int definitions = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kDefinition); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        const int id = std::stoi((*it)[2]);
        EXPECT_EQ(name.rfind(prefix, 0), 0u) << header << ": " << name << " is not a " << prefix << " name";
        EXPECT_EQ(ids.count(id), 0u) << header << ": id " << id << " named twice";
        ids[id] = name;
        ++definitions;
    }
    const auto all = std::distance(std::sregex_iterator(text.begin(), text.end(), kAnyConst), std::sregex_iterator());
    EXPECT_EQ(all, definitions) << header << " holds a constant the check cannot read";
    return ids;
}

// The numbered rows of fixed_ids.tsv by table.
std::map<std::string, std::set<int>> WorldRows() {
    std::ifstream in(kSource + "/tools/world/fixed_ids.tsv");
    EXPECT_TRUE(in.good()) << "cannot read tools/world/fixed_ids.tsv";
    std::map<std::string, std::set<int>> rows;
    std::string line;
    std::getline(in, line);  // the column names
    static const std::regex kNumbered(R"(^(\w+)\t(\d+)\t)");
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, kNumbered)) rows[m[1]].insert(std::stoi(m[2]));
    }
    return rows;
}

struct Table {
    const char* header;
    const char* prefix;
    const char* table;
};
const Table kSkills = {"world/skill_ids.h", "kSkill", "skill"};
const Table kEffects = {"world/effect_ids.h", "kEffect", "effect"};
const Table kItems = {"world/item_ids.h", "kItem", "item"};
const Table kFormations = {"world/formation_ids.h", "kFormation", "formation"};

TEST(FixedIds, TheCheckReadsTheHeadersTheGameIsBuiltWith) {
    const auto skills = NamedIds(kSkills.header, kSkills.prefix);
    const auto effects = NamedIds(kEffects.header, kEffects.prefix);
    ASSERT_EQ(skills.count(kSkillVolley), 1u);
    EXPECT_EQ(skills.at(kSkillVolley), "kSkillVolley");
    ASSERT_EQ(effects.count(kEffectRestoreWounded), 1u);
    EXPECT_EQ(effects.at(kEffectRestoreWounded), "kEffectRestoreWounded");
}

TEST(FixedIds, EveryNamedIdHasAWorldRow) {
    const auto rows = WorldRows();
    ASSERT_FALSE(rows.empty());
    for (const Table& t : {kSkills, kEffects, kItems, kFormations}) {
        const auto named = NamedIds(t.header, t.prefix);
        ASSERT_FALSE(named.empty()) << t.header;
        const auto found = rows.find(t.table);
        ASSERT_NE(found, rows.end()) << "no " << t.table << " rows";
        for (const auto& [id, name] : named) {
            EXPECT_EQ(found->second.count(id), 1u)
                << name << " (" << t.table << " " << id << ") has no row in tools/world/fixed_ids.tsv";
        }
    }
}

TEST(FixedIds, EveryNumberedSkillAndEffectRowHasAName) {
    const auto rows = WorldRows();
    for (const Table& t : {kSkills, kEffects}) {
        const auto named = NamedIds(t.header, t.prefix);
        const auto found = rows.find(t.table);
        ASSERT_NE(found, rows.end()) << "no " << t.table << " rows";
        for (int id : found->second) {
            EXPECT_EQ(named.count(id), 1u) << "fixed_ids.tsv names " << t.table << " " << id << ", which "
                                           << t.header << " does not";
        }
    }
}

}  // namespace fixed_ids_test
