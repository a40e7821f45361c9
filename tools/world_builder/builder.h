// The world builder: writes the sample world (master data, persons,
// scenarios, battle maps, pictures, sounds, music, settings, save folders)
// into a game folder from the readable tables in tools/world/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace builder {

// Where the builder reads and writes.
struct Paths {
    std::string tables;  // tools/world
    std::string game;    // the game folder
};

// A UTF-8 table of tab-separated columns with a header line; lines that
// start with '#' and empty lines are skipped.
class Table {
public:
    bool Load(const std::string& path);
    const std::string& Name() const { return path_; }
    size_t Rows() const { return rows_.size(); }
    bool Has(const std::string& column) const { return columns_.count(column) != 0; }
    // The cell as text ("" when the column is missing or the row short).
    const std::string& Text(size_t row, const std::string& column) const;
    // The cell as an integer; a cell that is not one is a build failure.
    int Int(size_t row, const std::string& column) const;
    int IntOr(size_t row, const std::string& column, int fallback) const;
    // The cell converted to Shift-JIS.
    std::string Sjis(size_t row, const std::string& column) const;

private:
    std::string path_;
    std::map<std::string, size_t> columns_;
    std::vector<std::vector<std::string>> rows_;
};

// Loads tools/world/<name>; a missing or unreadable table fails the build.
Table LoadTable(const Paths& paths, const std::string& name);

// UTF-8 -> Shift-JIS; a character Shift-JIS cannot hold fails the build.
std::string ToSjis(const std::string& utf8);
// Copies a Shift-JIS text into a 32-byte name field; one that does not fit
// fails the build.
void SetName(char (&dst)[32], const std::string& sjis, const std::string& what);

// Writes a file of the game folder (name with '/' separators), creating its
// folders; a file that already holds exactly these bytes is left untouched.
void WriteGameFile(const Paths& paths, const std::string& name, const void* data, size_t size);
template <class T> void WriteGameTable(const Paths& paths, const std::string& name, const T& table) {
    WriteGameFile(paths, name, &table, sizeof table);
}
void MakeGameFolder(const Paths& paths, const std::string& name);

// A violated check: the message is printed and the build fails (after all
// checks of the step have run, so one build shows every violation).
void Violation(const std::string& message);
int ViolationCount();
// Stops the builder when a step left violations.
void StopOnViolations(const char* step);

// Deterministic random numbers of the builder (not the game's generator).
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}
    uint32_t Next();
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

private:
    uint32_t state_;
};

// --- shared content ------------------------------------------------------------
// geography.cpp: the land of the strategy map, in map units (3200 x 1280).
// The map pictures and the castle positions both follow it.
const int kMapWidth = 3200;
const int kMapHeight = 1280;
bool IsLand(int mapX, int mapY);
// persons.cpp: clears the person tables (persons, personSkills,
// personItems, the name tables, affinity) and fills them from persons.tsv
// as they stand in the given year (0: the base person data, every person
// with his own state left 0 for the scenario preparation to decide).
void FillPersons(const Paths& paths, int year);

// --- the steps, one file each, run by main in this order ---------------------
void BuildMasterData(const Paths& paths);    // master_data_writer.cpp: data06-13, mgxy, mnem, anip00
void BuildPersonsAndScenarios(const Paths& paths);  // scenario_writer.cpp: data00-05, sdataN
void BuildBattleMaps(const Paths& paths);    // battle_maps.cpp: mdata\mapN.dat
void BuildPictures(const Paths& paths);      // pictures.cpp: gdata\...
void BuildSounds(const Paths& paths);        // sounds.cpp: se\..., music\...
void BuildSettingsAndFolders(const Paths& paths);  // main.cpp: data\kan.dat, save folders

}  // namespace builder
