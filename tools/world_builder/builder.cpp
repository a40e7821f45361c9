/*
 * Gives the world builder's steps their shared services: reading tab-separated tables into rows of
 * text cells, converting cell text to Shift-JIS, writing files into the game folder, and counting
 * failed checks. A Table is loaded once; after that, Text, Int, IntOr and Sjis read a cell by its
 * row index and its header column name. A malformed number or text that cannot be converted is
 * recorded through Violation rather than stopping the run, so a step can finish all of its checks.
 * StopOnViolations later ends the process with status 1 if any were counted. A missing table, an
 * unwritable file or a missing CP932 converter exits at once. Random gives a seeded xorshift
 * sequence that is the same on every machine.
 */
#include "tools/world_builder/builder.h"

#include <iconv.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace builder {

namespace {

// Process-wide count of Violation calls across all steps; it is never reset.
int violations = 0;
// Text returns this by reference for absent cells, so it must outlive every caller; a local or
// temporary would dangle.
const std::string kEmpty;

// Splits at every tab and keeps empty cells: "a\t\tb" gives {"a", "", "b"}, a trailing tab gives a
// final empty cell, and a line with no tab gives one cell.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return cells;
}

}  // namespace

// The first line that is neither empty nor starts with '#' is the header, and every later such
// line is a row. Returns false when the file cannot be opened or has no header line, which
// LoadTable turns into an exit.
bool Table::Load(const std::string& path) {
    path_ = path;
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        // Drops a trailing CR so files saved with Windows line ends give the same cells; without
        // this the last column name and every last cell would end in '\r'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells = SplitTabs(line);
        if (header) {
            // A repeated column name keeps the index of its last occurrence, because each
            // assignment overwrites the earlier one.
            for (size_t i = 0; i < cells.size(); ++i) columns_[cells[i]] = i;
            header = false;
        } else {
            rows_.push_back(std::move(cells));
        }
    }
    // header is still true only when no header line was ever read.
    return !header;
}

// Gives kEmpty for a row past the end, an unknown column or a row shorter than the header, so a
// missing cell cannot be told from an empty one.
const std::string& Table::Text(size_t row, const std::string& column) const {
    auto c = columns_.find(column);
    if (row >= rows_.size() || c == columns_.end() || c->second >= rows_[row].size()) return kEmpty;
    return rows_[row][c->second];
}

int Table::Int(size_t row, const std::string& column) const {
    const std::string& text = Text(row, column);
    char* end = nullptr;
    // strtol leaves end at the first character it did not use: "12" is used fully, "12a" stops at
    // 'a', and "" uses nothing. The last two are reported. The row in the message counts data rows
    // from 1, not file lines. After a violation the method returns 0 so the step's other checks
    // still run.
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == nullptr || *end != '\0') {
        Violation(path_ + " row " + std::to_string(row + 1) + " column " + column + ": not a number: \"" + text + "\"");
        return 0;
    }
    return static_cast<int>(value);
}

// Only an empty or missing cell takes the fallback; a non-empty cell that is not a number is still
// reported by Int.
int Table::IntOr(size_t row, const std::string& column, int fallback) const {
    return Text(row, column).empty() ? fallback : Int(row, column);
}

std::string Table::Sjis(size_t row, const std::string& column) const { return ToSjis(Text(row, column)); }

// Exits with status 1 instead of counting a violation, because no check of the step can run
// without its table.
Table LoadTable(const Paths& paths, const std::string& name) {
    Table t;
    if (!t.Load(paths.tables + "/" + name)) {
        std::fprintf(stderr, "world builder: cannot read table %s/%s\n", paths.tables.c_str(), name.c_str());
        std::exit(1);
    }
    return t;
}

std::string ToSjis(const std::string& utf8) {
    // The converter is opened on the first call and kept for the whole run.
    static iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        std::fprintf(stderr, "world builder: this system's iconv has no CP932\n");
        std::exit(1);
    }
    // Resets the converter's shift state, so an earlier conversion, including a failed one, cannot
    // affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // No character takes more bytes in CP932 than in UTF-8, so twice the input size plus a margin
    // is always room enough; the resize below cuts off the unused tail.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    // Malformed UTF-8, or any character with no CP932 form, makes iconv fail. The whole text then
    // becomes an empty string and one violation is counted.
    if (iconv(cd, &in, &inLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
        Violation("not representable in Shift-JIS: \"" + utf8 + "\"");
        return std::string();
    }
    // dstLeft is the unused room: 10 input bytes give a 24-byte buffer, and if 6 bytes are written
    // then dstLeft is 18 and the result is cut to 6.
    out.resize(out.size() - dstLeft);
    return out;
}

// The whole field is cleared first, so the name ends in zero and is zero-padded; 31 bytes is the
// most that still leaves the final zero. A text that is too long leaves the field all zeros as
// well as counting a violation.
void SetName(char (&dst)[32], const std::string& sjis, const std::string& what) {
    std::memset(dst, 0, sizeof dst);
    if (sjis.size() > 31) {
        Violation(what + ": name longer than 31 bytes");
        return;
    }
    std::memcpy(dst, sjis.data(), sjis.size());
}

// An existing folder is not an error; any other failure exits with status 1.
void MakeGameFolder(const Paths& paths, const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(paths.game) / name, ec);
    if (ec) {
        std::fprintf(stderr, "world builder: cannot make %s: %s\n", name.c_str(), ec.message().c_str());
        std::exit(1);
    }
}

void WriteGameFile(const Paths& paths, const std::string& name, const void* data, size_t size) {
    std::filesystem::path path = std::filesystem::path(paths.game) / name;
    std::error_code ec;
    // The error is not checked here; a missing folder makes the fopen below fail and exit.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Unchanged files keep their time stamp, so a rebuild touches nothing.
    if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) == size) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> old(size);
        // A file of the same size is read back in full, and it is rewritten if the read fails or
        // any byte differs.
        if (in.read(old.data(), static_cast<std::streamsize>(size)) && std::memcmp(old.data(), data, size) == 0) return;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    // fclose is checked as well, since buffered bytes may fail to reach the disk only when the
    // file is closed; any failure exits with status 1.
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        std::fprintf(stderr, "world builder: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void Violation(const std::string& message) {
    std::fprintf(stderr, "world builder: %s\n", message.c_str());
    ++violations;
}

int ViolationCount() { return violations; }

// Exits with status 1, naming the given step, when any violation has been counted so far;
// otherwise returns and the next step runs.
void StopOnViolations(const char* step) {
    if (violations == 0) return;
    std::fprintf(stderr, "world builder: %d violation(s) in %s; the sample world is not complete\n", violations, step);
    std::exit(1);
}

// Each call changes the state in place and returns it, so the sequence depends only on the seed
// and how many calls came before.
uint32_t Random::Next() {
    // xorshift32: quick, and the same world on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

}  // namespace builder
