// Fonts and texts: one Japanese face found through fontconfig, rasterised by
// FreeType into 8-bit coverage and cached per font, glyph by glyph, keyed by
// the Shift-JIS code itself so that drawing a text converts nothing once its
// characters have been seen.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include <iconv.h>

#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/shift_jis.h"

namespace {

const int kMaxFonts = 32;
const int kMinSize = 1;
const int kMaxSize = 256;
const int kBoldThickness = 7;

// Cache key of a byte sequence that is not Shift-JIS. No real key reaches it:
// single bytes stay below 0x100 and lead bytes end at 0xFC.
const uint32_t kReplacementKey = 0xFFFF;
const uint32_t kReplacementCodePoint = 0xFFFD;

struct Glyph {
    int left = 0;     // from the pen to the bitmap's left edge
    int top = 0;      // from the baseline up to the bitmap's top row
    int width = 0;
    int rows = 0;
    int advance = 0;  // whole pixels
    size_t offset = 0;  // into Font::pool, rows of width bytes
};

// A page holds the glyph numbers of the 256 keys sharing a high byte: page 0
// the single-byte characters, page 0x81 the double-byte ones led by 0x81, ...
struct GlyphPage {
    int32_t glyph[256];
};

struct Font {
    bool used = false;
    int size = 0;
    bool bold = false;
    FT_Size scale = nullptr;  // this font's size of the one face
    int ascent = 0;  // cell top to baseline
    std::vector<Glyph> glyphs;
    std::vector<uint8_t> pool;
    std::unique_ptr<GlyphPage> pages[256];
};

struct FontState {
    bool started = false;
    FT_Library library = nullptr;
    iconv_t toUnicode = reinterpret_cast<iconv_t>(-1);
    // The one face every font draws with, opened once: each font is a size
    // of it, so the face's tables and its file are held once, not per font.
    FT_Face face = nullptr;
    Font fonts[kMaxFonts];
};

FontState& State() {
    static FontState state;
    return state;
}

bool IsTrailByte(unsigned c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Splits the next character off text, which ends at its terminator or after
// remaining bytes, whichever is first. Returns the bytes it takes, or 0 at the
// end; a lead byte whose trail byte is cut off also ends the text, so a
// double-byte character is never split. A lead byte before a byte that cannot
// follow it becomes one replacement character.
int NextCharacter(const unsigned char* text, int remaining, uint32_t* key) {
    if (remaining < 1 || text[0] == 0) return 0;
    if (!IsShiftJisLeadByte(text[0])) {
        *key = text[0];
        return 1;
    }
    if (remaining < 2 || text[1] == 0) return 0;
    if (!IsTrailByte(text[1])) {
        *key = kReplacementKey;
        return 1;
    }
    *key = (static_cast<uint32_t>(text[0]) << 8) | text[1];
    return 2;
}

// Unicode code point of a cache key; the replacement character when the
// code page has no such character.
uint32_t CodePointOf(uint32_t key) {
    if (key == kReplacementKey) return kReplacementCodePoint;
    char in[2];
    size_t inLeft = 0;
    if (key > 0xFF) {
        in[inLeft++] = static_cast<char>(key >> 8);
    }
    in[inLeft++] = static_cast<char>(key & 0xFF);
    unsigned char out[8];
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof out;
    iconv_t cd = State().toUnicode;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
        inLeft != 0 || sizeof out - outLeft != 4) {
        return kReplacementCodePoint;
    }
    return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<uint32_t>(out[3]) << 24);
}

// Copies the rendered bitmap into the font's pool as rows of width bytes.
void StoreBitmap(Font& font, const FT_Bitmap& bitmap, Glyph* glyph) {
    const bool grey = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if ((!grey && !mono) || bitmap.width == 0 || bitmap.rows == 0) return;
    glyph->width = static_cast<int>(bitmap.width);
    glyph->rows = static_cast<int>(bitmap.rows);
    glyph->offset = font.pool.size();
    font.pool.resize(font.pool.size() + static_cast<size_t>(glyph->width) * glyph->rows);
    uint8_t* dst = font.pool.data() + glyph->offset;
    for (int row = 0; row < glyph->rows; ++row) {
        const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
        for (int col = 0; col < glyph->width; ++col) {
            uint8_t value = grey ? src[col] : ((src[col >> 3] >> (7 - (col & 7))) & 1) * 255;
            *dst++ = value;
        }
    }
}

// Renders the glyph of key. A character FreeType cannot render keeps its
// advance, or becomes an empty cell; control characters take no room.
Glyph RenderGlyph(Font& font, uint32_t key) {
    Glyph glyph;
    uint32_t codePoint = CodePointOf(key);
    if (codePoint < 0x20 || codePoint == 0x7F) return glyph;
    FT_Face face = State().face;
    if (FT_Activate_Size(font.scale) != 0) return glyph;
    FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // The face's own scalable outlines, never its embedded one-bit bitmaps,
    // so every size is anti-aliased and can be made bold.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL) != 0) {
        return glyph;
    }
    FT_GlyphSlot slot = face->glyph;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (font.bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Bold thickens the strokes but keeps the advance, so a line of
        // full-width characters is as wide in either weight.
        FT_Pos strength = font.size * 64 / 16;
        if (strength < 48) strength = 48;
        FT_Outline_Embolden(&slot->outline, strength);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    StoreBitmap(font, slot->bitmap, &glyph);
    return glyph;
}

const Glyph& GlyphOf(Font& font, uint32_t key) {
    std::unique_ptr<GlyphPage>& page = font.pages[(key >> 8) & 0xFF];
    if (!page) {
        page = std::make_unique<GlyphPage>();
        for (int32_t& entry : page->glyph) entry = -1;
    }
    int32_t& entry = page->glyph[key & 0xFF];
    if (entry < 0) {
        Glyph glyph = RenderGlyph(font, key);
        entry = static_cast<int32_t>(font.glyphs.size());
        font.glyphs.push_back(glyph);
    }
    return font.glyphs[entry];
}

Font* FontOf(int handle) {
    FontState& state = State();
    if (!state.started || handle < 1 || handle > kMaxFonts) return nullptr;
    Font& font = state.fonts[handle - 1];
    return font.used ? &font : nullptr;
}

int MeasureBytes(Font& font, const char* text, int limit) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    int width = 0;
    uint32_t key = 0;
    while (int taken = NextCharacter(p, limit, &key)) {
        width += GlyphOf(font, key).advance;
        p += taken;
        limit -= taken;
    }
    return width;
}

// The face of the file when it is scalable and has glyphs for both kana and
// kanji, else nullptr.
FT_Face OpenJapaneseFace(FT_Library library, const char* path, int index) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path, index, &face) != 0) return nullptr;
    if (FT_IS_SCALABLE(face) && FT_Get_Char_Index(face, 0x3042) != 0 && FT_Get_Char_Index(face, 0x6F22) != 0)
        return face;
    FT_Done_Face(face);
    return nullptr;
}

bool TryPattern(FT_Library library, const FcPattern* font, FT_Face* face) {
    FcChar8* file = nullptr;
    int faceIndex = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return false;
    }
    if (FcPatternGetInteger(font, FC_INDEX, 0, &faceIndex) != FcResultMatch) faceIndex = 0;
    *face = OpenJapaneseFace(library, reinterpret_cast<const char*>(file), faceIndex);
    return *face != nullptr;
}

// IPAGothic when fontconfig knows it, else the best sans face covering
// Japanese.
bool FindJapaneseFace(FT_Library library, FT_Face* face) {
    bool found = false;
    FcResult result;
    FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>("IPAGothic"));
    if (wanted != nullptr) {
        FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcPattern* match = FcFontMatch(nullptr, wanted, &result);
        if (match != nullptr) {
            FcChar8* family = nullptr;
            // fontconfig always answers with some face; only take it when it
            // is really the one asked for.
            for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
                if (std::strcmp(reinterpret_cast<const char*>(family), "IPAGothic") == 0) {
                    found = TryPattern(library, match, face);
                }
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(wanted);
    }
    if (found) return true;
    FcPattern* japanese = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    if (japanese == nullptr) return false;
    FcConfigSubstitute(nullptr, japanese, FcMatchPattern);
    FcDefaultSubstitute(japanese);
    FcFontSet* sorted = FcFontSort(nullptr, japanese, FcTrue, nullptr, &result);
    if (sorted != nullptr) {
        for (int i = 0; !found && i < sorted->nfont; ++i) {
            found = TryPattern(library, sorted->fonts[i], face);
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(japanese);
    return found;
}

}  // namespace

namespace kit {

bool FontsStart() {
    FontState& state = State();
    if (state.started) return true;
    if (FT_Init_FreeType(&state.library) != 0) {
        std::fprintf(stderr, "torvane: the font renderer cannot start\n");
        state.library = nullptr;
        return false;
    }
    // TORVANE_FONT_FILE names the face to use instead of fontconfig's choice.
    const char* override = std::getenv("TORVANE_FONT_FILE");
    bool found;
    if (override != nullptr && override[0] != 0) {
        state.face = OpenJapaneseFace(state.library, override, 0);
        found = state.face != nullptr;
        if (!found) {
            std::fprintf(stderr, "torvane: %s is no Japanese font (TORVANE_FONT_FILE)\n", override);
        }
    } else {
        // fontconfig is needed only for this search; letting it go at once
        // frees its configuration, which otherwise outlives the kit.
        if (FcInit()) {
            found = FindJapaneseFace(state.library, &state.face);
            FcFini();
        } else {
            found = false;
        }
        if (!found) {
            std::fprintf(stderr, "torvane: no Japanese font found (install fonts-ipafont-gothic)\n");
        }
    }
    if (found) {
        state.toUnicode = iconv_open("UTF-32LE", "CP932");
        if (state.toUnicode == reinterpret_cast<iconv_t>(-1)) {
            std::fprintf(stderr, "torvane: no Shift-JIS converter (iconv CP932)\n");
            found = false;
        }
    }
    if (!found) {
        if (state.face != nullptr) FT_Done_Face(state.face);
        state.face = nullptr;
        FT_Done_FreeType(state.library);
        state.library = nullptr;
        return false;
    }
    state.started = true;
    return true;
}

void FontsShutDown() {
    FontState& state = State();
    if (!state.started) return;
    for (Font& font : state.fonts) {
        if (font.scale != nullptr) FT_Done_Size(font.scale);
        font = Font();
    }
    iconv_close(state.toUnicode);
    state.toUnicode = reinterpret_cast<iconv_t>(-1);
    FT_Done_Face(state.face);
    state.face = nullptr;
    FT_Done_FreeType(state.library);
    state.library = nullptr;
    state.started = false;
}

int64_t FontBytes() {
    int64_t bytes = 0;
    for (const Font& font : State().fonts) {
        if (!font.used) continue;
        bytes += static_cast<int64_t>(font.pool.capacity() + font.glyphs.capacity() * sizeof(Glyph));
        for (const auto& page : font.pages)
            if (page) bytes += static_cast<int64_t>(sizeof(GlyphPage));
    }
    return bytes;
}

int FontCellHeight(int font) {
    Font* f = FontOf(font);
    return f != nullptr ? f->size : -1;
}

}  // namespace kit

// Every face name maps to the one Japanese face: the game names Windows faces
// that this machine does not have, and its layouts assume one face anyway.
// fontType is ignored: texts are always anti-aliased.
int CreateFontToHandle(const char* face, int size, int thickness, int fontType) {
    (void)face;
    (void)fontType;
    FontState& state = State();
    if (!state.started || size < kMinSize || size > kMaxSize) return -1;
    const bool bold = thickness >= kBoldThickness;
    Font* freeSlot = nullptr;
    for (Font& font : state.fonts) {
        if (font.used && font.size == size && font.bold == bold) {
            return static_cast<int>(&font - state.fonts) + 1;
        }
        if (!font.used && freeSlot == nullptr) freeSlot = &font;
    }
    if (freeSlot == nullptr) return -1;
    FT_Face ftFace = state.face;
    FT_Size scale = nullptr;
    if (FT_New_Size(ftFace, &scale) != 0) return -1;
    if (FT_Activate_Size(scale) != 0 || FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(size)) != 0) {
        FT_Done_Size(scale);
        return -1;
    }
    Font& font = *freeSlot;
    font.used = true;
    font.size = size;
    font.bold = bold;
    font.scale = scale;
    // The baseline sits where the face's ascender fills its share of the
    // cell, so accents and descenders both stay inside size rows.
    const int ascender = ftFace->ascender;
    const int span = ftFace->ascender - ftFace->descender;
    font.ascent = span > 0 ? (2 * size * ascender + span) / (2 * span) : size;
    font.glyphs.reserve(256);
    return static_cast<int>(&font - state.fonts) + 1;
}

int MeasureStringWidth(const char* text, int length, int font, int reserved) {
    (void)reserved;
    Font* f = FontOf(font);
    if (f == nullptr || text == nullptr) return -1;
    return MeasureBytes(*f, text, length < 0 ? INT_MAX : length);
}

int DrawStringWithFont(int x, int y, const char* text, int colour, int font) {
    Font* f = FontOf(font);
    if (f == nullptr || text == nullptr) return -1;
    kit::RecordDrawnText(x, y, text, MeasureBytes(*f, text, INT_MAX), f->size, colour, font);
    if (!kit::RasterisingEnabled()) return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    const int baseline = y + f->ascent;
    int penX = x;
    uint32_t key = 0;
    while (int taken = NextCharacter(p, INT_MAX, &key)) {
        const Glyph& glyph = GlyphOf(*f, key);
        if (glyph.width > 0) {
            kit::DrawCoverageMask(penX + glyph.left, baseline - glyph.top,
                                  f->pool.data() + glyph.offset, glyph.width, glyph.rows,
                                  glyph.width, colour);
        }
        penX += glyph.advance;
        p += taken;
    }
    return 0;
}
