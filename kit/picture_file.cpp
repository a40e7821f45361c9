// Picture files: PNG, JPEG, BMP and TGA in, recognised by their bytes; PNG
// out; and the pixel images the game reads colour by colour (map masks).
//
// Every decoder treats its input as hostile: sizes are checked before they
// are used, and libpng/libjpeg report errors through longjmp handlers of ours
// so that a broken file is a plain false, never an exit or a message.
#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <jerror.h>

#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace kit {
namespace {

// Larger than any picture the game draws, small enough that a corrupt header
// cannot ask for more than a gigabyte.
constexpr int kMaxSide = 16384;
// A file above this cannot hold a picture within kMaxSide.
constexpr long kMaxFileBytes = 1100L * 1024 * 1024;

bool SaneSize(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Callers check the bounds first.
uint32_t ReadU16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t ReadU32(const uint8_t* p) { return ReadU16(p) | (ReadU16(p + 2) << 16); }

// BMP and TGA writers often leave a 32-bit picture's fourth byte at zero
// when it carries no alpha; honouring it would make the picture invisible.
void SettleFourthByteAlpha(DecodedPicture* pic) {
    bool allZero = true;
    bool anyTranslucent = false;
    for (uint32_t p : pic->pixels) {
        uint32_t a = p >> 24;
        if (a != 0) allZero = false;
        if (a != 255) anyTranslucent = true;
    }
    if (allZero) {
        for (uint32_t& p : pic->pixels) p |= 0xFF000000u;
        pic->hasAlpha = false;
        return;
    }
    pic->hasAlpha = anyTranslucent;
}

// --- PNG -------------------------------------------------------------------

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void PngReadBytes(png_structp png, png_bytep dst, size_t count) {
    PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > src->size - src->pos) png_error(png, "truncated");
    std::memcpy(dst, src->data + src->pos, count);
    src->pos += count;
}

void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngIgnoreWarning(png_structp, png_const_charp) {}

// No object with a destructor lives in this frame: png_longjmp returns to
// the setjmp below and skips everything in between.
bool DecodePng(const uint8_t* data, size_t size, DecodedPicture* out) {
    PngSource src{data, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr,
                                             PngFail, PngIgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_read_fn(png, &src, PngReadBytes);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colourType, nullptr, nullptr, nullptr);
    if (!SaneSize(width, height)) png_error(png, "size");
    bool alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 ||
                 png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    // Everything becomes 8-bit four-byte pixels laid out so that each one
    // reads as a native 0xAARRGGBB word. No gamma: the game's colours are
    // the file's numbers.
    png_set_expand(png);
    png_set_strip_16(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
        if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
        else png_set_swap_alpha(png);
    }
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "layout");

    out->width = int(width);
    out->height = int(height);
    out->pixels.assign(size_t(width) * height, 0);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, reinterpret_cast<png_bytep>(&out->pixels[size_t(y) * width]),
                         nullptr);
        }
    }
    // A file cut after its image data is still a cut file.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    out->hasAlpha = false;
    if (alpha) {
        for (uint32_t p : out->pixels) {
            if ((p >> 24) != 255) {
                out->hasAlpha = true;
                break;
            }
        }
    }
    return true;
}

// --- JPEG ------------------------------------------------------------------

struct JpegErrors {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    bool damaged;
};

void JpegFail(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// libjpeg only warns about damaged data (and then invents grey blocks);
// such a picture is refused like any other broken file.
void JpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    int code = errors->mgr.msg_code;
    if (code != JWRN_ADOBE_XFORM && code != JWRN_JFIF_MAJOR && code != JWRN_BOGUS_ICC) {
        errors->damaged = true;
    }
}

void JpegSilent(j_common_ptr) {}

// As with PNG: nothing with a destructor in this frame.
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedPicture* out) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrors errors;
    std::memset(&errors, 0, sizeof errors);
    cinfo.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = JpegFail;
    errors.mgr.emit_message = JpegMessage;
    errors.mgr.output_message = JpegSilent;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Bounds libjpeg's own buffers (a progressive picture keeps all its
    // coefficients); asking for more is an error, not a swap file.
    cinfo.mem->max_memory_to_use = 512L * 1024 * 1024;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK ||
        !SaneSize(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    int components = cmyk ? 4 : 3;
    if (cinfo.output_components != components) ERREXIT(&cinfo, JERR_BAD_IN_COLORSPACE);

    size_t width = cinfo.output_width;
    out->width = int(cinfo.output_width);
    out->height = int(cinfo.output_height);
    out->hasAlpha = false;
    out->pixels.assign(width * cinfo.output_height, 0);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                JPOOL_IMAGE, JDIMENSION(width * components), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        size_t y = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1) ERREXIT(&cinfo, JERR_INPUT_EOF);
        uint32_t* dst = &out->pixels[y * width];
        const JSAMPLE* s = row[0];
        for (size_t x = 0; x < width; ++x, s += components) {
            if (cmyk) {
                // Adobe writes CMYK inverted: the samples are already 255 - ink.
                dst[x] = Argb(255, s[0] * s[3] / 255, s[1] * s[3] / 255, s[2] * s[3] / 255);
            } else {
                dst[x] = Argb(255, s[0], s[1], s[2]);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return !errors.damaged;
}

// --- BMP -------------------------------------------------------------------

// BITMAPINFOHEADER (and its longer successors, which start with it) with
// uncompressed 4-, 8-, 24- or 32-bit rows.
bool DecodeBmp(const uint8_t* data, size_t size, DecodedPicture* out) {
    const size_t kFileHeader = 14;
    if (size < kFileHeader + 40) return false;
    uint32_t dataOffset = ReadU32(data + 10);
    uint32_t infoSize = ReadU32(data + 14);
    if (infoSize < 40 || infoSize > size - kFileHeader) return false;
    const uint8_t* info = data + kFileHeader;
    long long width = int32_t(ReadU32(info + 4));
    long long height = int32_t(ReadU32(info + 8));
    uint32_t planes = ReadU16(info + 12);
    uint32_t bits = ReadU16(info + 14);
    uint32_t compression = ReadU32(info + 16);
    uint32_t paletteUsed = ReadU32(info + 32);
    bool topDown = height < 0;
    if (topDown) height = -height;
    if (planes != 1 || compression != 0 || !SaneSize(width, height)) return false;
    if (bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;

    const uint8_t* palette = info + infoSize;
    uint32_t paletteCount = 0;
    if (bits <= 8) {
        paletteCount = paletteUsed == 0 ? (1u << bits) : paletteUsed;
        if (paletteCount > (1u << bits)) return false;
        if (uint64_t(paletteCount) * 4 > size - kFileHeader - infoSize) return false;
    }

    uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    if (dataOffset > size || stride * uint64_t(height) > size - dataOffset) return false;

    out->width = int(width);
    out->height = int(height);
    out->pixels.assign(size_t(width) * size_t(height), 0);
    for (long long y = 0; y < height; ++y) {
        const uint8_t* row = data + dataOffset + stride * uint64_t(topDown ? y : height - 1 - y);
        uint32_t* dst = &out->pixels[size_t(y) * size_t(width)];
        for (long long x = 0; x < width; ++x) {
            if (bits == 24) {
                const uint8_t* p = row + x * 3;
                dst[x] = Argb(255, p[2], p[1], p[0]);
            } else if (bits == 32) {
                const uint8_t* p = row + x * 4;
                dst[x] = Argb(p[3], p[2], p[1], p[0]);
            } else {
                uint32_t index = bits == 8 ? row[x]
                                           : (x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F);
                if (index >= paletteCount) return false;
                const uint8_t* p = palette + index * 4;
                dst[x] = Argb(255, p[2], p[1], p[0]);
            }
        }
    }
    out->hasAlpha = false;
    if (bits == 32) SettleFourthByteAlpha(out);
    return true;
}

// --- TGA -------------------------------------------------------------------

struct TgaHeader {
    size_t dataStart;
    int type;
    int width;
    int height;
    int bytesPerPixel;
    bool topDown;
    bool rightToLeft;
};

// TGA has no signature: a header is accepted only when every field is one we
// read and the pixels can fit in the file, which rules out PNG, JPEG and BMP
// bytes and almost any other file.
bool ReadTgaHeader(const uint8_t* data, size_t size, TgaHeader* h) {
    if (size < 18) return false;
    uint32_t idLength = data[0];
    uint32_t mapType = data[1];
    h->type = data[2];
    uint32_t mapLength = ReadU16(data + 5);
    uint32_t mapEntryBits = data[7];
    h->width = int(ReadU16(data + 12));
    h->height = int(ReadU16(data + 14));
    uint32_t depth = data[16];
    uint32_t descriptor = data[17];
    if (mapType > 1) return false;
    if (mapType == 1 && mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 &&
        mapEntryBits != 32) {
        return false;
    }
    bool grey = h->type == 3 || h->type == 11;
    bool colour = h->type == 2 || h->type == 10;
    if (!(grey && depth == 8) && !(colour && (depth == 24 || depth == 32))) return false;
    if ((descriptor & 0xC0) != 0 || !SaneSize(h->width, h->height)) return false;
    h->bytesPerPixel = int(depth / 8);
    h->topDown = (descriptor & 0x20) != 0;
    h->rightToLeft = (descriptor & 0x10) != 0;
    uint64_t mapBytes = mapType == 1 ? uint64_t(mapLength) * ((mapEntryBits + 7) / 8) : 0;
    uint64_t start = 18 + idLength + mapBytes;
    if (start > size) return false;
    h->dataStart = size_t(start);
    uint64_t pixelBytes = uint64_t(h->width) * h->height * h->bytesPerPixel;
    if (h->type == 2 || h->type == 3) return pixelBytes <= size - start;
    // Run-length data needs at least one packet of two bytes per 128 pixels.
    uint64_t packets = (uint64_t(h->width) * h->height + 127) / 128;
    return packets * (1 + h->bytesPerPixel) <= size - start;
}

uint32_t TgaPixel(const uint8_t* p, int bytesPerPixel) {
    if (bytesPerPixel == 1) return Argb(255, p[0], p[0], p[0]);
    return Argb(bytesPerPixel == 4 ? p[3] : 255, p[2], p[1], p[0]);
}

bool DecodeTga(const uint8_t* data, size_t size, DecodedPicture* out) {
    TgaHeader h;
    if (!ReadTgaHeader(data, size, &h)) return false;
    size_t count = size_t(h.width) * size_t(h.height);
    size_t bpp = size_t(h.bytesPerPixel);
    out->width = h.width;
    out->height = h.height;
    out->pixels.assign(count, 0);

    // Pixels arrive in file order; placed afterwards by the origin bits.
    const uint8_t* p = data + h.dataStart;
    const uint8_t* end = data + size;
    if (h.type == 2 || h.type == 3) {
        for (size_t i = 0; i < count; ++i, p += bpp) out->pixels[i] = TgaPixel(p, h.bytesPerPixel);
    } else {
        size_t i = 0;
        while (i < count) {
            if (p >= end) return false;
            uint32_t packet = *p++;
            size_t run = (packet & 0x7F) + 1;
            if (run > count - i) return false;
            if (packet & 0x80) {
                if (size_t(end - p) < bpp) return false;
                uint32_t pixel = TgaPixel(p, h.bytesPerPixel);
                p += bpp;
                for (size_t k = 0; k < run; ++k) out->pixels[i++] = pixel;
            } else {
                if (size_t(end - p) < run * bpp) return false;
                for (size_t k = 0; k < run; ++k, p += bpp) {
                    out->pixels[i++] = TgaPixel(p, h.bytesPerPixel);
                }
            }
        }
    }

    size_t w = size_t(h.width);
    if (!h.topDown) {
        for (size_t top = 0, bottom = size_t(h.height) - 1; top < bottom; ++top, --bottom) {
            std::swap_ranges(out->pixels.begin() + top * w, out->pixels.begin() + (top + 1) * w,
                             out->pixels.begin() + bottom * w);
        }
    }
    if (h.rightToLeft) {
        for (size_t y = 0; y < size_t(h.height); ++y) {
            std::reverse(out->pixels.begin() + y * w, out->pixels.begin() + (y + 1) * w);
        }
    }
    out->hasAlpha = false;
    if (h.bytesPerPixel == 4) SettleFourthByteAlpha(out);
    return true;
}

// --- Files -----------------------------------------------------------------

// false when the file is missing, unreadable or absurdly large.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* bytes) {
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && size <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes->resize(size_t(size));
        ok = size == 0 || std::fread(bytes->data(), 1, size_t(size), file) == size_t(size);
    }
    std::fclose(file);
    return ok;
}

// "dir/name.ext" -> "dir/name_a.ext"; a name without extension gets "_a"
// at its end.
std::string CompanionMaskPath(const char* path) {
    std::string s(path);
    size_t slash = s.find_last_of('/');
    size_t dot = s.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return s + "_a";
    }
    return s.substr(0, dot) + "_a" + s.substr(dot);
}

// --- Pixel images ----------------------------------------------------------

// A handle carries its slot in the low bits and the slot's generation above
// them, so a handle kept after DeletePixelImage no longer reaches the
// picture that later takes its slot.
constexpr int kSlotBits = 12;
constexpr int kMaxPixelImages = (1 << kSlotBits) - 1;
constexpr int kMaxGeneration = (1 << (31 - kSlotBits)) - 1;

struct PixelImageSlot {
    DecodedPicture picture;
    int generation = 1;
    bool used = false;
};

std::vector<PixelImageSlot>& PixelImages() {
    static std::vector<PixelImageSlot> slots;
    return slots;
}

PixelImageSlot* FindPixelImage(int handle) {
    if (handle <= 0) return nullptr;
    size_t slot = size_t(handle & kMaxPixelImages);
    int generation = handle >> kSlotBits;
    std::vector<PixelImageSlot>& slots = PixelImages();
    if (slot == 0 || slot > slots.size()) return nullptr;
    PixelImageSlot& s = slots[slot - 1];
    return s.used && s.generation == generation ? &s : nullptr;
}

// The picture's bytes decoded, with the mask's bytes (when maskRead) as its
// alpha. The mask is optional: broken or of another size, it is ignored.
bool DecodePictureBytes(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& maskBytes, bool maskRead,
                        DecodedPicture* out) {
    DecodedPicture pic;
    if (!DecodePictureMemory(bytes.data(), bytes.size(), &pic)) return false;
    DecodedPicture mask;
    if (maskRead && DecodePictureMemory(maskBytes.data(), maskBytes.size(), &mask) && mask.width == pic.width &&
        mask.height == pic.height) {
        for (size_t i = 0; i < pic.pixels.size(); ++i) {
            pic.pixels[i] = (pic.pixels[i] & 0x00FFFFFFu) | ((mask.pixels[i] << 8) & 0xFF000000u);
        }
        pic.hasAlpha = true;
    }
    *out = std::move(pic);
    return true;
}

}  // namespace

bool DecodePictureMemory(const uint8_t* data, size_t size, DecodedPicture* out) {
    if (!data || !out) return false;
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    DecodedPicture pic;
    bool ok;
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) {
        ok = DecodePng(data, size, &pic);
    } else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        ok = DecodeJpeg(data, size, &pic);
    } else if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        ok = DecodeBmp(data, size, &pic);
    } else {
        ok = DecodeTga(data, size, &pic);
    }
    if (!ok) return false;
    *out = std::move(pic);
    return true;
}

bool DecodePictureFile(const char* path, DecodedPicture* out) {
    if (!path || !out) return false;
    std::vector<uint8_t> bytes, maskBytes;
    if (!ReadWholeFile(path, &bytes)) return false;
    const bool maskRead = ReadWholeFile(CompanionMaskPath(path).c_str(), &maskBytes);
    return DecodePictureBytes(bytes, maskBytes, maskRead, out);
}

namespace {

// A picture file decoded before, and what its files held then. Its
// pixels are kept from its second decoding on, so a picture the game loads
// again and again (the battle map's tile sheet at every battle) is copied
// instead of decoded, while the many pictures loaded once cost no second
// copy. The files' contents, not their times, tell a rewrite: their
// lengths and 64-bit hashes.
struct FileContent {
    bool read = false;
    size_t size = 0;
    size_t hash = 0;
    bool operator==(const FileContent&) const = default;
};

FileContent ContentOf(bool read, const std::vector<uint8_t>& bytes) {
    FileContent c;
    c.read = read;
    if (!read) return c;
    c.size = bytes.size();
    c.hash = std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return c;
}

struct KeptPicture {
    std::string path;
    FileContent picture, mask;
    bool pixelsKept = false;
    DecodedPicture decoded;
    uint64_t lastUse = 0;
};

const size_t kMostKeptPaths = 64;
const int64_t kMostKeptBytes = int64_t{8} << 20;

std::vector<KeptPicture>& KeptPictures() {
    static std::vector<KeptPicture> kept;
    return kept;
}

uint64_t keptClock = 0;

int64_t KeptBytes() {
    int64_t bytes = 0;
    for (const KeptPicture& k : KeptPictures())
        if (k.pixelsKept) bytes += int64_t(k.decoded.pixels.capacity() * sizeof(uint32_t));
    return bytes;
}

// The least recently used entry, pixels-holding ones only when asked.
KeptPicture* LeastRecentlyUsed(bool withPixels) {
    KeptPicture* oldest = nullptr;
    for (KeptPicture& k : KeptPictures()) {
        if (withPixels && !k.pixelsKept) continue;
        if (oldest == nullptr || k.lastUse < oldest->lastUse) oldest = &k;
    }
    return oldest;
}

}  // namespace

bool DecodePictureFileKept(const char* path, DecodedPicture* out) {
    if (!path || !out) return false;
    std::vector<uint8_t> bytes, maskBytes;
    if (!ReadWholeFile(path, &bytes)) return false;
    const bool maskRead = ReadWholeFile(CompanionMaskPath(path).c_str(), &maskBytes);
    std::vector<KeptPicture>& kept = KeptPictures();
    KeptPicture* entry = nullptr;
    for (KeptPicture& k : kept) {
        if (k.path == path) entry = &k;
    }
    const FileContent picture = ContentOf(true, bytes), mask = ContentOf(maskRead, maskBytes);
    const bool unchanged = entry != nullptr && entry->picture == picture && entry->mask == mask;
    if (unchanged && entry->pixelsKept) {
        entry->lastUse = ++keptClock;
        *out = entry->decoded;
        return true;
    }
    if (!DecodePictureBytes(bytes, maskBytes, maskRead, out)) return false;
    if (entry == nullptr) {
        if (kept.size() >= kMostKeptPaths) {
            entry = LeastRecentlyUsed(false);
            *entry = KeptPicture();
        } else {
            entry = &kept.emplace_back();
        }
        entry->path = path;
    }
    const bool keep = unchanged && int64_t(out->pixels.size() * sizeof(uint32_t)) <= kMostKeptBytes;
    entry->picture = picture;
    entry->mask = mask;
    entry->pixelsKept = false;
    entry->decoded = DecodedPicture();
    entry->lastUse = ++keptClock;
    if (keep) {
        while (KeptBytes() + int64_t(out->pixels.size() * sizeof(uint32_t)) > kMostKeptBytes) {
            KeptPicture* oldest = LeastRecentlyUsed(true);
            oldest->pixelsKept = false;
            oldest->decoded = DecodedPicture();
        }
        entry->decoded = *out;
        entry->pixelsKept = true;
    }
    return true;
}

void ForgetKeptPictures() {
    std::vector<KeptPicture>& kept = KeptPictures();
    kept.clear();
    kept.shrink_to_fit();
}

namespace {

// Nothing with a destructor is created after the setjmp.
bool WritePngRows(FILE* file, const uint32_t* pixels, int width, int height, int pitch,
                  uint8_t* row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail,
                                              PngIgnoreWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint32_t* src = pixels + size_t(y) * size_t(pitch);
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = uint8_t(src[x] >> 16);
            row[x * 3 + 1] = uint8_t(src[x] >> 8);
            row[x * 3 + 2] = uint8_t(src[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WritePng(const char* path, const uint32_t* pixels, int width, int height, int pitch) {
    if (!path || !pixels || !SaneSize(width, height) || pitch < width) return false;
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    std::vector<uint8_t> row(size_t(width) * 3);
    bool ok = WritePngRows(file, pixels, width, height, pitch, row.data());
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path);
    return ok;
}

}  // namespace kit

int LoadPixelImage(const char* name) {
    char path[4096];
    if (!name || ResolveGamePath(name, path, sizeof path) != 0) return -1;
    kit::DecodedPicture picture;
    if (!kit::DecodePictureFile(path, &picture)) return -1;

    std::vector<kit::PixelImageSlot>& slots = kit::PixelImages();
    size_t slot = 0;
    while (slot < slots.size() && slots[slot].used) ++slot;
    if (slot == slots.size()) {
        if (slots.size() >= size_t(kit::kMaxPixelImages)) return -1;
        slots.emplace_back();
    }
    kit::PixelImageSlot& s = slots[slot];
    s.picture = std::move(picture);
    s.used = true;
    return (s.generation << kit::kSlotBits) | int(slot + 1);
}

int GetPixelImageSize(int handle, int* width, int* height) {
    const kit::PixelImageSlot* s = kit::FindPixelImage(handle);
    if (!s) return -1;
    if (width) *width = s->picture.width;
    if (height) *height = s->picture.height;
    return 0;
}

int GetPixelImageColor(int handle, int x, int y, int* r, int* g, int* b, int* a) {
    const kit::PixelImageSlot* s = kit::FindPixelImage(handle);
    if (!s || x < 0 || y < 0 || x >= s->picture.width || y >= s->picture.height) return -1;
    uint32_t p = s->picture.pixels[size_t(y) * size_t(s->picture.width) + size_t(x)];
    if (r) *r = int((p >> 16) & 0xFF);
    if (g) *g = int((p >> 8) & 0xFF);
    if (b) *b = int(p & 0xFF);
    if (a) *a = int(p >> 24);
    return 0;
}

int DeletePixelImage(int handle) {
    kit::PixelImageSlot* s = kit::FindPixelImage(handle);
    if (!s) return -1;
    s->picture = kit::DecodedPicture();
    s->used = false;
    s->generation = s->generation >= kit::kMaxGeneration ? 1 : s->generation + 1;
    return 0;
}
