// The persons of the built sample world, read the way the game reads them:
// the base person data the random scenario starts from, the families the
// game's own kinship rebuild finds in a scenario, and the affinities the
// scenarios start with.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "world/kinship.h"
#include "world/person.h"
#include "world/world_tables.h"

namespace sample_persons_test {

const std::string kWorld = TORVANE_SAMPLE_WORLD_DIR;

std::string ScenarioFile(int scenario, int file) {
    char name[32];
    std::snprintf(name, sizeof name, "/sdata%02d.dat", file);
    return kWorld + "/sdata/sdata" + std::to_string(scenario) + name;
}

bool WorldBuilt() {
    return std::filesystem::exists(kWorld + "/data/data05.dat") && std::filesystem::exists(ScenarioFile(7, 5));
}

template <class T> void ReadWhole(const std::string& path, T& table) {
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(&table), sizeof table)) << path;
}

int Bytes(const NameText& name) { return static_cast<int>(strnlen(name, sizeof name)); }

TEST(SamplePersons, BaseDataLeavesEveryStateToTheGame) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world built in " << kWorld;
    ClearScenarioTables();
    ReadWhole(kWorld + "/data/data00.dat", persons);
    ReadWhole(kWorld + "/data/data01.dat", familyNames);
    ReadWhole(kWorld + "/data/data02.dat", givenNames);
    int count = 0;
    for (int p = 1; p < personLimit; ++p) {
        const Person& person = persons[p];
        if (person.birthYear == 0) continue;
        ++count;
        EXPECT_LE(p, kLastScenarioPerson) << "generic and temporary slots stay free";
        EXPECT_EQ(person.state, personAbsent) << p;
        EXPECT_EQ(person.house, 0) << p;
        EXPECT_EQ(person.status, statusMasterless) << p;
        EXPECT_GT(person.deathYear, person.birthYear) << p;
        EXPECT_EQ(person.speechType % 2, person.sex) << p;
        EXPECT_LE(person.speechType, SpeechType::terseFemale) << p;
        EXPECT_EQ(person.leadership, person.baseLeadership) << p;
        EXPECT_EQ(person.martialArts, person.baseMartialArts) << p;
        EXPECT_GT(person.birthplace, 0) << p;
        // The full name is the two parts joined and must fit a name field.
        EXPECT_GT(Bytes(familyNames[p]), 0) << p;
        EXPECT_GT(Bytes(givenNames[p]), 0) << p;
        EXPECT_LE(Bytes(familyNames[p]) + Bytes(givenNames[p]), 31) << p;
    }
    EXPECT_GE(count, 400);
}

TEST(SamplePersons, TheKinshipRebuildFindsTheStorysFamilies) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world built in " << kWorld;
    ClearScenarioTables();
    ReadWhole(ScenarioFile(1, 0), persons);  // 1551
    RebuildKinship();
    EXPECT_EQ(kinship[1][19], kinWife);
    EXPECT_EQ(kinship[19][1], kinHusband);
    EXPECT_EQ(kinship[19][20], kinFather);     // the old daimyo's daughter
    EXPECT_EQ(kinship[20][21], kinSon);
    EXPECT_EQ(kinship[21][19], kinYoungerSister);
    EXPECT_EQ(kinship[1][16], kinSon);         // unborn children count already
    EXPECT_EQ(kinship[1][102], kinDaughter);
    EXPECT_EQ(kinship[3][101], kinSon);
    EXPECT_EQ(kinship[57][2], kinElderBrother);
    EXPECT_EQ(kinship[614][5], kinFatherInLaw);  // adopted heir
    EXPECT_EQ(kinship[5][5], kinNone);         // never married
    EXPECT_EQ(kinship[20][1], kinSonInLaw);

    ClearScenarioTables();
    ReadWhole(ScenarioFile(3, 0), persons);  // 1570: the lake lord has married the young daimyo's sister
    RebuildKinship();
    EXPECT_EQ(kinship[22][24], kinWife);
    EXPECT_EQ(kinship[22][1], kinElderBrotherInLaw);
    EXPECT_EQ(kinship[2][58], kinWife);
}

TEST(SamplePersons, AffinityIsMutualAndHoldsTheRivalries) {
    ASSERT_TRUE(WorldBuilt()) << "no sample world built in " << kWorld;
    for (int scenario : {1, 4}) {
        ClearScenarioTables();
        ReadWhole(ScenarioFile(scenario, 0), persons);
        ReadWhole(ScenarioFile(scenario, 5), affinity);
        int raised = 0;
        for (int a = 0; a < personLimit; ++a) {
            for (int b = 0; b < personLimit; ++b) {
                ASSERT_EQ(affinity[a][b], affinity[b][a]) << scenario << ": " << a << ", " << b;
                ASSERT_GE(affinity[a][b], 0);
                ASSERT_LE(affinity[a][b], 200);
                if (persons[a].birthYear == 0 || persons[b].birthYear == 0) {
                    ASSERT_EQ(affinity[a][b], 50);
                }
                raised += affinity[a][b] > 50;
            }
        }
        EXPECT_GT(raised, 1000) << "kin and service raise affinity above the neutral 50";
    }
    // 1582: the lord is uneasy with his learned retainer; the steward stands by his lord.
    EXPECT_LT(affinity[1][6], 150);
    EXPECT_GT(affinity[634][614], 120);
    EXPECT_GT(affinity[1][19], 100);
    ClearScenarioTables();
    ReadWhole(ScenarioFile(1, 5), affinity);
    EXPECT_LT(affinity[20][21], 150);  // the old daimyo despises his son
    EXPECT_LT(affinity[4][5], 50);
}

}  // namespace sample_persons_test
