// Every picture the game loads, drawn here in flat colours and written as
// PNG under the game's own ".gdat" names. The asset table says which
// pictures the game reads and at what size; each one is checked against it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "kit/kit_internal.h"
#include "tools/world_builder/builder.h"
#include "tools/world_builder/picture_canvas.h"

namespace builder {

namespace {

bool ParseSize(const std::string& text, int* w, int* h) {
    // Both numbers must parse and be positive; "640x480" gives 640 and 480. Text after the height
    // is ignored.
    return std::sscanf(text.c_str(), "%dx%d", w, h) == 2 && *w > 0 && *h > 0;
}

// Turns the game's backslash names into folder paths, so "gdata\\hai00.gdat" becomes
// "gdata/hai00.gdat".
std::string GamePath(const std::string& name) {
    std::string path = name;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

// PNG stores the image width at bytes 16 to 19 and the height at 20 to 23, most significant byte
// first.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

// Only shipped rows of the two picture kinds become rows_. A row with a bad size is reported and
// dropped, so a later Write of it is reported as not shipped.
PictureWriter::PictureWriter(const Paths& paths) : paths_(paths) {
    MakeGameFolder(paths, "gdata/g00");
    MakeGameFolder(paths, "gdata/g01");
    scratch_ = (std::filesystem::path(paths.game) / "gdata" / ".picture.tmp").string();
    Table assets = LoadTable(paths, "assets.tsv");
    for (size_t i = 0; i < assets.Rows(); ++i) {
        const std::string& kind = assets.Text(i, "kind");
        if ((kind != "picture" && kind != "pixel_picture") || assets.Text(i, "shipped") != "yes") continue;
        Row row;
        row.name = assets.Text(i, "path");
        if (!ParseSize(assets.Text(i, "size"), &row.width, &row.height)) {
            Violation("assets.tsv: picture " + row.name + " has no size");
            continue;
        }
        rows_.push_back(row);
    }
}

PictureWriter::~PictureWriter() {
    std::error_code ec;
    // The error_code overload keeps a missing scratch file from throwing during destruction.
    std::filesystem::remove(scratch_, ec);
}

// An unknown name gives 0 x 0. If names repeat, the last matching row wins, as in Write.
void PictureWriter::SizeOf(const std::string& name, int* width, int* height) const {
    *width = *height = 0;
    for (const Row& row : rows_) {
        if (row.name == name) {
            *width = row.width;
            *height = row.height;
        }
    }
}

void PictureWriter::Write(const std::string& name, const Canvas& canvas) {
    Row* row = nullptr;
    for (Row& r : rows_) {
        if (r.name == name) row = &r;
    }
    if (row == nullptr) {
        Violation("picture " + name + " is not a shipped picture of the asset table");
        return;
    }
    // Marked before the size check, so a picture of the wrong size is reported once here and not
    // again by CheckAllWritten.
    row->written = true;
    const int w = canvas.Width(), h = canvas.Height();
    if (w != row->width || h != row->height) {
        Violation("picture " + name + " is " + std::to_string(w) + "x" + std::to_string(h) + ", the game reads it at " +
                  std::to_string(row->width) + "x" + std::to_string(row->height));
        return;
    }
    // In 16-bit colour a near-black pixel collapses to the transparent
    // colour and becomes a hole: every visible pixel keeps a channel at 8.
    const uint32_t* p = canvas.Data();
    for (size_t i = 0, n = size_t(w) * size_t(h); i < n; ++i) {
        // Alpha is masked off. Pure black (0) is allowed; only other colours with all three
        // channels below 8 are reported, once per picture, and the file is still written.
        uint32_t c = p[i] & 0xFFFFFFu;
        if (c != 0 && R(c) < 8 && G(c) < 8 && B(c) < 8) {
            Violation("picture " + name + ": near-black pixel at (" + std::to_string(i % size_t(w)) + ", " +
                      std::to_string(i / size_t(w)) + ") would turn transparent");
            break;
        }
    }
    // Every picture is encoded through the one scratch file and read back, so Write calls must not
    // overlap.
    if (!kit::WritePng(scratch_.c_str(), canvas.Data(), w, h, w)) {
        std::fprintf(stderr, "world builder: cannot encode %s\n", name.c_str());
        std::exit(1);
    }
    std::ifstream in(scratch_, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The game recognises the picture by content: check the PNG header says
    // what the game will read.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 ||
        BigEndian32(&bytes[16]) != uint32_t(w) || BigEndian32(&bytes[20]) != uint32_t(h)) {
        Violation("picture " + name + ": the encoded file does not hold a " + std::to_string(w) + "x" +
                  std::to_string(h) + " PNG");
        return;
    }
    WriteGameFile(paths_, GamePath(name), bytes.data(), bytes.size());
}

// Call only after all drawing functions have run; otherwise pictures not yet drawn are reported.
void PictureWriter::CheckAllWritten() {
    for (const Row& row : rows_) {
        if (!row.written) Violation("picture " + row.name + " of the asset table was not drawn");
    }
}

void BuildPictures(const Paths& paths) {
    // The writer loads the asset table before any drawing, and CheckAllWritten runs last, once
    // every drawing function has written.
    PictureWriter out(paths);
    DrawInterfacePictures(out);
    DrawMapPictures(paths, out);
    DrawScenePictures(out);
    DrawFigurePictures(out);
    DrawEffectPictures(out);
    out.CheckAllWritten();
}

}  // namespace builder
