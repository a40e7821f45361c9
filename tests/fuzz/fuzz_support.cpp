/*
 * Runs a headless game in a fresh temporary folder that holds copies of the sample world's files.
 * StartGame sets that folder, and every other function builds its paths from it, so StartGame must
 * run first. TakeFile snapshots a file's bytes, and LayOver writes an input's payload over one
 * snapshot's file in place. Undo uses the returned Damage and the snapshot to bring back the
 * file's bytes and length, so each LayOver needs its Undo before the next input. WriteSeeds emits
 * inputs in LayOver's format that rewrite records with their own bytes.
 */
#include "tests/fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "frontend/wiring.h"
#include "kit/headless.h"
#include "kit/kit.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "world/master_data.h"
#include "world/person.h"
#include "world/scenario_loader.h"
#include "world/vocabulary.h"

namespace fuzzing {

namespace fs = std::filesystem;

namespace {

// Set once by StartGame; every path here is this folder plus a relative name.
std::string folder;

// "r+b" neither creates nor truncates, so the bytes overwrite in place. A size of 0 skips the seek
// and write, and any failure aborts rather than leave the file unlike its snapshot.
void WriteAt(const std::string& path, size_t offset, const char* bytes, size_t size) {
    FILE* f = std::fopen(path.c_str(), "r+b");
    if (f == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::abort();
    }
    if (size > 0 && (std::fseek(f, static_cast<long>(offset), SEEK_SET) != 0 || std::fwrite(bytes, 1, size, f) != size)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
    std::fclose(f);
}

std::string PathOf(const FuzzFile& file) { return folder + "/" + file.name; }

}  // namespace

void StartGame(const std::vector<std::string>& folders) {
    // mkdtemp replaces the six X's with a unique suffix and creates the directory.
    char pattern[] = "/tmp/torvane-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    folder = pattern;
    for (const std::string& relative : folders) {
        const fs::path from = fs::path(TORVANE_SAMPLE_WORLD_DIR) / relative;
        if (!fs::exists(from)) {
            std::fprintf(stderr, "the sample world lacks %s: build the game first\n", from.c_str());
            std::abort();
        }
        const fs::path to = fs::path(folder) / relative;
        // Parents are created first so a nested folder such as "sdata/sdata1" is copied into its
        // matching place.
        fs::create_directories(to.parent_path());
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    SetKitBackend(kKitBackendHeadless);
    SetGameFolder(folder.c_str());
    if (StartKit() != 0) std::abort();
    HeadlessSetRasterizing(0);
    HeadlessSetTick(0);
    SetTransparentColor(0, 0, 0);
    InitInput();
    InstallGameWiring();
    CreateSharedFonts();
    settings.musicOff = 1;
    settings.soundEffectsOff = 1;
    settings.skipInterludes = 1;
    LoadVocabularyTables();
}

const std::string& GameFolder() { return folder; }

bool StartOnScenario(const std::vector<std::string>& folders, int n) {
    StartGame(folders);
    if (LoadMasterData() != 0) return false;
    ClampMasterDefinitions();
    // The kit's random seed is fixed before the scenario loads.
    KitSrand(1);
    return LoadScenario(n) == 0;
}

std::string GameName(const std::string& relative) {
    std::string name = relative;
    // For example, "gdata/wind0.gdat" becomes "gdata\wind0.gdat".
    for (char& c : name) c = c == '/' ? '\\' : c;
    return name;
}

FuzzFile TakeFile(const std::string& relative, size_t record) {
    FuzzFile file{relative, record, {}};
    FILE* f = std::fopen((folder + "/" + relative).c_str(), "rb");
    if (f == nullptr) {
        std::fprintf(stderr, "the game folder lacks %s\n", relative.c_str());
        std::abort();
    }
    // The length comes from seeking to the end; a short read aborts, since Undo and WriteSeeds
    // rely on the whole snapshot.
    std::fseek(f, 0, SEEK_END);
    file.original.resize(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(file.original.data(), 1, file.original.size(), f) != file.original.size()) std::abort();
    std::fclose(f);
    return file;
}

void WriteSeeds(const std::vector<FuzzFile>& files) {
    const char* seeds = std::getenv("TORVANE_FUZZ_SEEDS");
    if (seeds == nullptr) return;
    fs::create_directories(seeds);
    const size_t kLongest = 4000;
    for (size_t i = 0; i < files.size(); ++i) {
        const FuzzFile& file = files[i];
        const size_t size = file.original.size();
        // A record of 0 or above 4000 becomes the file's size capped at 4000. For example, a
        // 10000-byte file taken whole gets record 4000 and records 2, so its picks are
        // {0,1,2,1,1}.
        const size_t record = file.record == 0 || file.record > kLongest ? std::min(size, kLongest) : file.record;
        const size_t records = record == 0 ? 0 : size / record;
        const size_t picks[] = {0, 1, 2, records / 2, records > 0 ? records - 1 : 0};
        for (size_t pick : picks) {
            // Picks past the last whole record are dropped, except pick 0, which keeps a file
            // shorter than one record. In the example, pick 2 is dropped and pick 1 repeats under
            // one name with the same content.
            if (pick >= records && pick != 0) continue;
            const size_t offset = pick * record;
            // Byte 0 is the file index, bytes 1 to 4 are the offset, low byte first, and byte 5 is
            // zero so nothing is cut; the payload is the record's own bytes.
            std::vector<char> input = {static_cast<char>(i)};
            for (int b = 0; b < 4; ++b) input.push_back(static_cast<char>(offset >> (8 * b)));
            input.push_back(0);
            const size_t length = std::min(record, size - offset);
            input.insert(input.end(), file.original.begin() + static_cast<long>(offset),
                         file.original.begin() + static_cast<long>(offset + length));
            const std::string name = std::string(seeds) + "/seed-" + std::to_string(i) + "-" + std::to_string(pick);
            FILE* f = std::fopen(name.c_str(), "wb");
            if (f == nullptr) std::abort();
            std::fwrite(input.data(), 1, input.size(), f);
            std::fclose(f);
        }
    }
}

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "the fuzz target cannot start: %s\n", what);
    std::abort();
}

int FirstDaimyo() {
    // The scan starts at 1, so 0 can mean that no daimyo was found.
    for (int p = 1; p < personLimit; ++p) {
        if (persons[p].state == personActive && persons[p].status == statusDaimyo) return p;
    }
    return 0;
}

std::vector<FuzzFile> TakeFiles(const std::vector<testing_support::TableFile>& tables) {
    std::vector<FuzzFile> files;
    for (const testing_support::TableFile& table : tables) files.push_back(TakeFile(table.name, table.record));
    return files;
}

std::vector<FuzzFile> TakeFolderFiles(const std::vector<std::string>& folders, size_t largest) {
    std::vector<std::string> names;
    for (const std::string& relative : folders) {
        for (const auto& entry : fs::recursive_directory_iterator(folder + "/" + relative)) {
            if (entry.is_regular_file() && entry.file_size() <= largest)
                names.push_back(fs::relative(entry.path(), folder).string());
        }
    }
    // Sorting fixes the order, and with it which file byte 0 picks, whatever order the directory
    // is walked in.
    std::sort(names.begin(), names.end());
    std::vector<FuzzFile> files;
    for (const std::string& name : names) files.push_back(TakeFile(name, 0));
    return files;
}

Damage LayOver(const std::vector<FuzzFile>& files, const uint8_t* data, size_t size) {
    Damage damage;
    // Inputs under six bytes, or an empty file list, give a Damage whose file is null, which Undo
    // and the targets treat as nothing laid.
    if (size < 6 || files.empty()) return damage;
    const FuzzFile& file = files[data[0] % files.size()];
    const size_t length = file.original.size();
    damage.file = &file;
    const uint32_t at = static_cast<uint32_t>(data[1]) | static_cast<uint32_t>(data[2]) << 8 |
                        static_cast<uint32_t>(data[3]) << 16 | static_cast<uint32_t>(data[4]) << 24;
    // For example, a 1000-byte file and at = 2500 give offset 500; an empty file always gives
    // offset 0.
    damage.offset = length == 0 ? 0 : at % length;
    // The payload may be empty, or run past the file's end and lengthen it.
    damage.length = size - 6;
    damage.cut = (data[5] & 1) != 0;
    WriteAt(PathOf(file), damage.offset, reinterpret_cast<const char*>(data + 6), damage.length);
    // Truncation happens only when the payload ends before the original end: length 1000, offset
    // 500, a 100-byte payload and cut leave a 600-byte file.
    if (damage.cut && damage.offset + damage.length < length) {
        if (truncate(PathOf(file).c_str(), static_cast<off_t>(damage.offset + damage.length)) != 0) std::abort();
    }
    return damage;
}

void Undo(const Damage& damage) {
    if (damage.file == nullptr) return;
    const FuzzFile& file = *damage.file;
    const size_t length = file.original.size();
    // The input may have lengthened the file: it gets its own length back.
    if (damage.offset + damage.length > length) {
        if (truncate(PathOf(file).c_str(), static_cast<off_t>(length)) != 0) std::abort();
    }
    // When cut, everything from the offset to the original end is rewritten, because truncation
    // removed it. Otherwise only the overwritten span inside the original length is rewritten;
    // offset 900 with a 300-byte payload rewrites bytes 900 to 999.
    const size_t end = damage.cut ? length : std::min(length, damage.offset + damage.length);
    if (end > damage.offset) WriteAt(PathOf(file), damage.offset, file.original.data() + damage.offset, end - damage.offset);
}

void RequireNoBadId(const testing_support::IdCheck& check, const Damage& damage) {
    // Only the first bad id is reported, and the abort makes the fuzzer keep the input as a crash.
    if (check.bad == 0) return;
    std::fprintf(stderr, "a record names an id outside its table after %s was damaged at %zu: %s\n",
                 damage.file != nullptr ? damage.file->name.c_str() : "no file", damage.offset, check.first.c_str());
    std::abort();
}

}  // namespace fuzzing
