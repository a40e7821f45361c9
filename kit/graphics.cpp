// The software renderer: the back screen, the picture table and every drawing
// call. Pixels are 0xAARRGGBB; drawing only ever writes the red, green and
// blue bytes of its target, so the back screen's alpha byte stays 0 (its
// pixels read as 0x00RRGGBB) and a picture keeps the alpha it was made with.
//
// Blending is integer arithmetic with every division by 255 rounded to the
// nearest integer, so a factor of 255 (full tint, full parameter, opaque
// pixel) reproduces the source exactly.
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "kit/headless.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"

namespace {

using kit::kScreenHeight;
using kit::kScreenWidth;

// A picture's pixels, shared by the picture and every view cut from it, so a
// view outlives the handle it was cut from.
struct PixelStore {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
};

struct PictureSlot {
    std::shared_ptr<PixelStore> store;  // null while the slot is free
    int x = 0, y = 0;                   // top left of the view inside store
    int width = 0, height = 0;
    uint32_t key = 0;  // transparent colour 0x00RRGGBB, fixed when the picture was made
    bool hasAlpha = false;
    int generation = 1;  // 1..kMaxGeneration, part of the handle
    int nextFree = -1;
};

// What a drawing call reads: a whole picture, or a rectangle of one drawn
// straight from its parent's pixels, without a handle of its own.
struct PictureView {
    const PixelStore* store = nullptr;
    int x = 0, y = 0;  // top left inside store
    int width = 0, height = 0;
    uint32_t key = 0;
    bool hasAlpha = false;
};

// A handle is (generation << 16) | slot: a deleted handle never names the
// picture that later reuses its slot.
const int kSlotBits = 16;
const int kMaxSlots = 1 << kSlotBits;
const int kMaxGeneration = 0x7FFF;
const int kInitialSlots = 1024;
const int64_t kMaxPicturePixels = int64_t{1} << 26;

enum SourceKind { kOpaque = 0, kKeyed = 1, kMasked = 2 };

struct BlendContext {
    uint32_t key = 0;
    uint32_t param = 255;
    uint32_t tintR = 255, tintG = 255, tintB = 255;
};

// Blends count source pixels onto count target pixels. One specialised loop
// per blend mode, kind of source and tint, chosen once per call.
using RowBlender = void (*)(uint32_t* dst, const uint32_t* src, int count, const BlendContext& ctx);

struct DrawTarget {
    int handle = kDrawTargetBackScreen;
    std::shared_ptr<PixelStore> store;  // null for the back screen
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

uint32_t gBackScreen[kScreenWidth * kScreenHeight];
std::vector<PictureSlot> gSlots;
int gFreeSlot = -1;
bool gStarted = false;

DrawTarget gTarget;
int gClipX1 = 0, gClipY1 = 0, gClipX2 = kScreenWidth, gClipY2 = kScreenHeight;

int gBlendMode = kBlendNone;
int gBlendParam = 255;
bool gTinted = false;
uint32_t gTint[3] = {255, 255, 255};
uint32_t gTransparentKey = 0;

// Scratch rows, at least as wide as the draw target: filled once, reused by
// every call.
std::vector<uint32_t> gRowBuffer;
std::vector<int> gColumnIndex;

inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline int Clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Red and blue travel together in the 16-bit lanes of 0x00FF00FF, green on
// its own: Div255 of each lane at once. A lane holds at most 255 * 255, so no
// carry crosses into the next.
const uint32_t kLanes = 0x00FF00FFu;

inline uint32_t Div255Lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

// d + (s - d) * k / 255 per channel; keeps d's alpha byte.
inline uint32_t MixPixel(uint32_t d, uint32_t s, uint32_t k) {
    const uint32_t rb = Div255Lanes((d & kLanes) * (255 - k) + (s & kLanes) * k);
    const uint32_t g = Div255Lanes(((d >> 8) & 0xFF) * (255 - k) + ((s >> 8) & 0xFF) * k);
    return (d & 0xFF000000u) | rb | (g << 8);
}

// s * k / 255 per channel, as 0x00RRGGBB.
inline uint32_t ScalePixel(uint32_t s, uint32_t k) {
    return Div255Lanes((s & kLanes) * k) | (Div255Lanes(((s >> 8) & 0xFF) * k) << 8);
}

// Per channel min(255, d + x) and max(0, d - x): the bit above each lane's
// byte tells whether it overflowed or borrowed.
inline uint32_t AddPixel(uint32_t d, uint32_t x) {
    const uint32_t rb = (d & kLanes) + (x & kLanes);
    const uint32_t g = ((d >> 8) & 0xFF) + ((x >> 8) & 0xFF);
    const uint32_t rbOver = rb & 0x01000100u, gOver = g & 0x100u;
    return (d & 0xFF000000u) | ((rb | (rbOver - (rbOver >> 8))) & kLanes) |
           (((g | (gOver - (gOver >> 8))) & 0xFF) << 8);
}

inline uint32_t SubPixel(uint32_t d, uint32_t x) {
    const uint32_t rb = ((d & kLanes) | 0x01000100u) - (x & kLanes);
    const uint32_t g = (((d >> 8) & 0xFF) | 0x100u) - ((x >> 8) & 0xFF);
    const uint32_t rbKeep = rb & 0x01000100u, gKeep = g & 0x100u;
    return (d & 0xFF000000u) | (rb & (rbKeep - (rbKeep >> 8)) & kLanes) |
           ((g & (gKeep - (gKeep >> 8)) & 0xFF) << 8);
}

inline uint32_t MulPixel(uint32_t d, uint32_t s) {
    const uint32_t r = Div255(((d >> 16) & 0xFF) * ((s >> 16) & 0xFF));
    const uint32_t g = Div255(((d >> 8) & 0xFF) * ((s >> 8) & 0xFF));
    const uint32_t b = Div255((d & 0xFF) * (s & 0xFF));
    return (r << 16) | (g << 8) | b;
}

// On x86-64 with GCC the blend loops are built twice, for plain x86-64 and for
// AVX2, and the one the processor runs is picked when the program starts.
// Other compilers and processors build them once.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define TORVANE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TORVANE_VECTOR_CLONES
#endif

template <int Mode, int Kind, bool Tinted>
TORVANE_VECTOR_CLONES void BlendRow(uint32_t* dst, const uint32_t* src, int count, const BlendContext& ctx) {
    if constexpr (Mode == kBlendNone && Kind == kOpaque && !Tinted) {
        for (int i = 0; i < count; ++i) dst[i] = (dst[i] & 0xFF000000u) | (src[i] & 0x00FFFFFFu);
        return;
    }
    // No early exits: a clear or keyed pixel computes a result like any
    // other and then keeps the target, which leaves the loop free of branches
    // for the vector units. A factor of 0 gives back the target exactly.
    for (int i = 0; i < count; ++i) {
        const uint32_t p = src[i];
        const uint32_t d = dst[i];
        uint32_t a = 255;
        if constexpr (Kind == kMasked) a = p >> 24;
        uint32_t s = p & 0x00FFFFFFu;
        // Arithmetic rather than a table look-up, so the loop stays vector code.
        if constexpr (Tinted)
            s = Div255Lanes(((s >> 16) * ctx.tintR << 16) | ((s & 0xFF) * ctx.tintB)) |
                (Div255Lanes(((s >> 8) & 0xFF) * ctx.tintG) << 8);
        uint32_t out;
        if constexpr (Mode == kBlendNone) {
            out = (Kind != kMasked || a == 255) ? (d & 0xFF000000u) | s : MixPixel(d, s, a);
        } else {
            uint32_t k = ctx.param;
            if constexpr (Kind == kMasked) k = Div255(k * a);
            if constexpr (Mode == kBlendAlpha)
                out = MixPixel(d, s, k);
            else if constexpr (Mode == kBlendAdd)
                out = AddPixel(d, ScalePixel(s, k));
            else if constexpr (Mode == kBlendSub)
                out = SubPixel(d, ScalePixel(s, k));
            else
                out = MixPixel(d, MulPixel(d, s), k);
        }
        if constexpr (Kind == kKeyed) out = (p & 0x00FFFFFFu) == ctx.key ? d : out;
        dst[i] = out;
    }
}

template <int Mode>
constexpr RowBlender kModeBlenders[3][2] = {
    {&BlendRow<Mode, kOpaque, false>, &BlendRow<Mode, kOpaque, true>},
    {&BlendRow<Mode, kKeyed, false>, &BlendRow<Mode, kKeyed, true>},
    {&BlendRow<Mode, kMasked, false>, &BlendRow<Mode, kMasked, true>},
};

RowBlender PickBlender(int kind) {
    const int t = gTinted ? 1 : 0;
    switch (gBlendMode) {
        case kBlendAlpha:
            return kModeBlenders<kBlendAlpha>[kind][t];
        case kBlendAdd:
            return kModeBlenders<kBlendAdd>[kind][t];
        case kBlendSub:
            return kModeBlenders<kBlendSub>[kind][t];
        case kBlendMul:
            return kModeBlenders<kBlendMul>[kind][t];
        default:
            return kModeBlenders<kBlendNone>[kind][t];
    }
}

// The blender and its context for the current state; false when the call
// cannot change a pixel (a blend mode with parameter 0).
bool PrepareBlend(int kind, uint32_t key, RowBlender* blender, BlendContext* ctx) {
    if (gBlendMode != kBlendNone && gBlendParam == 0) return false;
    *blender = PickBlender(kind);
    ctx->key = key;
    ctx->param = static_cast<uint32_t>(gBlendParam);
    ctx->tintR = gTint[0];
    ctx->tintG = gTint[1];
    ctx->tintB = gTint[2];
    return true;
}

bool PrepareColourBlend(int colour, RowBlender* blender, BlendContext* ctx, int count) {
    if (!PrepareBlend(kOpaque, 0, blender, ctx)) return false;
    const uint32_t c = static_cast<uint32_t>(colour) & 0x00FFFFFFu;
    const int n = std::min<int>(count, static_cast<int>(gRowBuffer.size()));
    std::fill(gRowBuffer.begin(), gRowBuffer.begin() + n, c);
    return true;
}

void SetTint(int r, int g, int b) {
    gTint[0] = static_cast<uint32_t>(Clamp255(r));
    gTint[1] = static_cast<uint32_t>(Clamp255(g));
    gTint[2] = static_cast<uint32_t>(Clamp255(b));
    gTinted = gTint[0] != 255 || gTint[1] != 255 || gTint[2] != 255;
}

void EnsureScratch(int width) {
    const size_t n = static_cast<size_t>(std::max(width, kScreenWidth));
    if (gRowBuffer.size() < n) gRowBuffer.resize(n);
    if (gColumnIndex.size() < n) gColumnIndex.resize(n);
}

void ResetClip() {
    gClipX1 = 0;
    gClipY1 = 0;
    gClipX2 = gTarget.width;
    gClipY2 = gTarget.height;
}

void TargetBackScreen() {
    gTarget.handle = kDrawTargetBackScreen;
    gTarget.store.reset();
    gTarget.pixels = gBackScreen;
    gTarget.width = kScreenWidth;
    gTarget.height = kScreenHeight;
    gTarget.pitch = kScreenWidth;
    ResetClip();
}

// [lo, hi) intersected with [clipLo, clipHi); false when empty.
bool ClipRange(int64_t lo, int64_t hi, int clipLo, int clipHi, int* outLo, int* outHi) {
    lo = std::max<int64_t>(lo, clipLo);
    hi = std::min<int64_t>(hi, clipHi);
    if (lo >= hi) return false;
    *outLo = static_cast<int>(lo);
    *outHi = static_cast<int>(hi);
    return true;
}

inline uint32_t* TargetRow(int y) { return gTarget.pixels + static_cast<ptrdiff_t>(y) * gTarget.pitch; }

// --- the picture table -----------------------------------------------------

PictureSlot* FindPicture(int handle) {
    if (handle <= 0) return nullptr;
    const int slot = handle & (kMaxSlots - 1);
    const int generation = handle >> kSlotBits;
    if (slot >= static_cast<int>(gSlots.size())) return nullptr;
    PictureSlot& p = gSlots[static_cast<size_t>(slot)];
    if (!p.store || p.generation != generation) return nullptr;
    return &p;
}

inline uint32_t* MutablePictureRow(const PictureSlot& p, int row) {
    return p.store->pixels.data() + static_cast<ptrdiff_t>(p.y + row) * p.store->width + p.x;
}

inline const uint32_t* PictureRow(const PictureSlot& p, int row) { return MutablePictureRow(p, row); }

inline const uint32_t* PictureRow(const PictureView& p, int row) {
    return p.store->pixels.data() + static_cast<ptrdiff_t>(p.y + row) * p.store->width + p.x;
}

PictureView ViewOf(const PictureSlot& p) {
    return PictureView{p.store.get(), p.x, p.y, p.width, p.height, p.key, p.hasAlpha};
}

// The rectangle clipped to the parent as CreateSubImage cuts it; false when
// nothing of it lies inside.
bool CutView(const PictureSlot& parent, int64_t x, int64_t y, int64_t width, int64_t height, PictureView* out) {
    const int64_t x1 = std::max<int64_t>(x, 0), y1 = std::max<int64_t>(y, 0);
    const int64_t x2 = std::min<int64_t>(x + width, parent.width);
    const int64_t y2 = std::min<int64_t>(y + height, parent.height);
    if (x1 >= x2 || y1 >= y2) return false;
    *out = PictureView{parent.store.get(), parent.x + static_cast<int>(x1), parent.y + static_cast<int>(y1),
                       static_cast<int>(x2 - x1), static_cast<int>(y2 - y1), parent.key, parent.hasAlpha};
    return true;
}

int AddPicture(std::shared_ptr<PixelStore> store, int x, int y, int width, int height, uint32_t key,
               bool hasAlpha) {
    int slot = gFreeSlot;
    if (slot >= 0) {
        gFreeSlot = gSlots[static_cast<size_t>(slot)].nextFree;
    } else {
        if (static_cast<int>(gSlots.size()) >= kMaxSlots) return -1;
        slot = static_cast<int>(gSlots.size());
        gSlots.emplace_back();
    }
    PictureSlot& p = gSlots[static_cast<size_t>(slot)];
    p.store = std::move(store);
    p.x = x;
    p.y = y;
    p.width = width;
    p.height = height;
    p.key = key;
    p.hasAlpha = hasAlpha;
    p.nextFree = -1;
    return (p.generation << kSlotBits) | slot;
}

void FreeSlot(int slot) {
    PictureSlot& p = gSlots[static_cast<size_t>(slot)];
    p.store.reset();
    p.generation = p.generation >= kMaxGeneration ? 1 : p.generation + 1;
    p.nextFree = gFreeSlot;
    gFreeSlot = slot;
}

void FreeAllPictures() {
    for (size_t i = 0; i < gSlots.size(); ++i)
        if (gSlots[i].store) FreeSlot(static_cast<int>(i));
}

int SubImage(const PictureSlot& parent, int64_t x, int64_t y, int64_t width, int64_t height) {
    PictureView cut;
    if (!CutView(parent, x, y, width, height, &cut)) return -1;
    return AddPicture(parent.store, cut.x, cut.y, cut.width, cut.height, parent.key, parent.hasAlpha);
}

int LoadPicture(const char* name) {
    if (!gStarted || name == nullptr) return -1;
    char path[4096];
    if (ResolveGamePath(name, path, static_cast<int>(sizeof path)) != 0) return -1;
    kit::DecodedPicture decoded;
    if (!kit::DecodePictureFileKept(path, &decoded)) return -1;
    if (decoded.width <= 0 || decoded.height <= 0 ||
        static_cast<int64_t>(decoded.width) * decoded.height > kMaxPicturePixels ||
        decoded.pixels.size() != static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height))
        return -1;
    auto store = std::make_shared<PixelStore>();
    store->width = decoded.width;
    store->height = decoded.height;
    store->pixels = std::move(decoded.pixels);
    const int w = store->width, h = store->height;
    return AddPicture(std::move(store), 0, 0, w, h, gTransparentKey, decoded.hasAlpha);
}

template <typename Picture>
int SourceKindFor(const Picture& p, int transparent) {
    if (transparent == 0) return kOpaque;
    return p.hasAlpha ? kMasked : kKeyed;
}

}  // namespace

// --- kit internals -----------------------------------------------------------

namespace kit {

bool GraphicsStart() {
    FreeAllPictures();
    if (gSlots.capacity() < static_cast<size_t>(kInitialSlots)) gSlots.reserve(kInitialSlots);
    std::memset(gBackScreen, 0, sizeof gBackScreen);
    TargetBackScreen();
    EnsureScratch(kScreenWidth);
    gBlendMode = kBlendNone;
    gBlendParam = 255;
    SetTint(255, 255, 255);
    gTransparentKey = 0;
    gStarted = true;
    return true;
}

void GraphicsShutDown() {
    FreeAllPictures();
    kit::ForgetKeptPictures();
    TargetBackScreen();
    gStarted = false;
}

const uint32_t* BackScreenPixels() { return gBackScreen; }

uint32_t* MutableBackScreenPixels() { return gBackScreen; }

void DrawCoverageMask(int x, int y, const uint8_t* mask, int width, int height, int pitch, int colour) {
    if (!gStarted || mask == nullptr || width <= 0 || height <= 0 || !RasterisingEnabled()) return;
    int x1, x2, y1, y2;
    if (!ClipRange(x, int64_t{x} + width, gClipX1, gClipX2, &x1, &x2) ||
        !ClipRange(y, int64_t{y} + height, gClipY1, gClipY2, &y1, &y2))
        return;
    RowBlender blend;
    BlendContext ctx;
    if (!PrepareBlend(kMasked, 0, &blend, &ctx)) return;
    const uint32_t c = static_cast<uint32_t>(colour) & 0x00FFFFFFu;
    uint32_t* buf = gRowBuffer.data();
    const int n = x2 - x1;
    for (int row = y1; row < y2; ++row) {
        const uint8_t* m = mask + static_cast<ptrdiff_t>(row - y) * pitch + (x1 - x);
        for (int i = 0; i < n; ++i) buf[i] = (static_cast<uint32_t>(m[i]) << 24) | c;
        blend(TargetRow(row) + x1, buf, n, ctx);
    }
}

}  // namespace kit

// --- pictures ----------------------------------------------------------------

int MakeScreenColor(int r, int g, int b) { return (Clamp255(r) << 16) | (Clamp255(g) << 8) | Clamp255(b); }

int SetTransparentColor(int r, int g, int b) {
    gTransparentKey = static_cast<uint32_t>(MakeScreenColor(r, g, b));
    return 0;
}

int LoadImageFile(const char* name, int) { return LoadPicture(name); }

int LoadImageDivided(const char* name, int count, int across, int down, int width, int height, int* handles,
                     int) {
    if (handles == nullptr || count <= 0) return -1;
    for (int i = 0; i < count; ++i) handles[i] = -1;
    if (across <= 0 || down <= 0 || width <= 0 || height <= 0 || int64_t{across} * down < count) return -1;
    const int whole = LoadPicture(name);
    if (whole < 0) return -1;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        const PictureSlot* p = FindPicture(whole);
        handles[i] = SubImage(*p, int64_t{i % across} * width, int64_t{i / across} * height, width, height);
        ok = handles[i] >= 0;
    }
    DeleteImage(whole);
    if (ok) return 0;
    for (int i = 0; i < count; ++i) {
        DeleteImage(handles[i]);
        handles[i] = -1;
    }
    return -1;
}

int CreateBlankImage(int width, int height, int) {
    if (!gStarted || width <= 0 || height <= 0 || int64_t{width} * height > kMaxPicturePixels) return -1;
    auto store = std::make_shared<PixelStore>();
    store->width = width;
    store->height = height;
    store->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF000000u);
    return AddPicture(std::move(store), 0, 0, width, height, gTransparentKey, false);
}

int CreateSubImage(int x, int y, int width, int height, int parent) {
    const PictureSlot* p = FindPicture(parent);
    if (p == nullptr) return -1;
    return SubImage(*p, x, y, width, height);
}

int DeleteImage(int handle, int) {
    PictureSlot* p = FindPicture(handle);
    if (p == nullptr) return -1;
    if (gTarget.handle == handle) TargetBackScreen();
    FreeSlot(handle & (kMaxSlots - 1));
    return 0;
}

int64_t kit::PictureBytes() {
    std::vector<const PixelStore*> stores;
    for (const PictureSlot& p : gSlots)
        if (p.store) stores.push_back(p.store.get());
    std::sort(stores.begin(), stores.end());
    stores.erase(std::unique(stores.begin(), stores.end()), stores.end());
    int64_t bytes = 0;
    for (const PixelStore* s : stores) bytes += static_cast<int64_t>(s->pixels.capacity() * sizeof(uint32_t));
    return bytes;
}

int HeadlessLivePictureCount() {
    int live = 0;
    for (const PictureSlot& p : gSlots)
        if (p.store) ++live;
    return live;
}

int GetImageSize(int handle, int* width, int* height) {
    const PictureSlot* p = FindPicture(handle);
    if (p == nullptr) return -1;
    if (width) *width = p->width;
    if (height) *height = p->height;
    return 0;
}

int SetDrawTarget(int target) {
    if (!gStarted) return -1;
    if (target == kDrawTargetBackScreen) {
        TargetBackScreen();
        return 0;
    }
    const PictureSlot* p = FindPicture(target);
    if (p == nullptr) return -1;
    gTarget.handle = target;
    gTarget.store = p->store;
    gTarget.pixels = MutablePictureRow(*p, 0);
    gTarget.width = p->width;
    gTarget.height = p->height;
    gTarget.pitch = p->store->width;
    ResetClip();
    EnsureScratch(p->width);
    return 0;
}

int GetDrawScreenGraph(int x1, int y1, int x2, int y2, int handle, int) {
    const PictureSlot* p = FindPicture(handle);
    if (p == nullptr || !gStarted) return -1;
    if (!kit::RasterisingEnabled()) return 0;
    int sx1, sx2, sy1, sy2;
    if (!ClipRange(std::max<int64_t>(x1, 0), std::min<int64_t>(x2, int64_t{x1} + p->width), 0, gTarget.width,
                   &sx1, &sx2) ||
        !ClipRange(std::max<int64_t>(y1, 0), std::min<int64_t>(y2, int64_t{y1} + p->height), 0,
                   gTarget.height, &sy1, &sy2))
        return 0;
    // Through the scratch row, so a picture copied onto itself stays whole.
    uint32_t* buf = gRowBuffer.data();
    const int n = sx2 - sx1;
    for (int row = sy1; row < sy2; ++row) {
        std::memcpy(buf, TargetRow(row) + sx1, static_cast<size_t>(n) * sizeof(uint32_t));
        uint32_t* dst = MutablePictureRow(*p, row - y1) + (sx1 - x1);
        for (int i = 0; i < n; ++i) dst[i] = (dst[i] & 0xFF000000u) | (buf[i] & 0x00FFFFFFu);
    }
    return 0;
}

// --- drawing state -------------------------------------------------------------

int SetBlendMode(int mode, int param) {
    if (mode < kBlendNone || mode > kBlendMul) return -1;
    gBlendMode = mode;
    gBlendParam = Clamp255(param);
    return 0;
}

int SetDrawTint(int r, int g, int b) {
    SetTint(r, g, b);
    return 0;
}

int SetDrawClipRect(int x1, int y1, int x2, int y2) {
    gClipX1 = std::clamp(x1, 0, gTarget.width);
    gClipY1 = std::clamp(y1, 0, gTarget.height);
    gClipX2 = std::clamp(x2, gClipX1, gTarget.width);
    gClipY2 = std::clamp(y2, gClipY1, gTarget.height);
    return 0;
}

// --- drawing pictures -----------------------------------------------------------

int DrawImageRegion(int x, int y, int srcX, int srcY, int width, int height, int handle, int transparent,
                    int mirror) {
    const PictureSlot* p = FindPicture(handle);
    if (p == nullptr || !gStarted) return -1;
    if (!kit::RasterisingEnabled()) return 0;
    RowBlender blend;
    BlendContext ctx;
    if (!PrepareBlend(SourceKindFor(*p, transparent), p->key, &blend, &ctx)) return 0;
    const int64_t sx = srcX, sy = srcY, sw = width, sh = height;
    const int64_t c0 = std::max<int64_t>(sx, 0), c1 = std::min<int64_t>(sx + sw, p->width);
    const int64_t r0 = std::max<int64_t>(sy, 0), r1 = std::min<int64_t>(sy + sh, p->height);
    if (c0 >= c1 || r0 >= r1) return 0;
    // Destination column X shows source column sx + (X - x), or mirrored
    // sx + sw - 1 - (X - x).
    const int64_t dx0 = mirror ? x + (sx + sw - c1) : x + (c0 - sx);
    int X1, X2, Y1, Y2;
    if (!ClipRange(dx0, dx0 + (c1 - c0), gClipX1, gClipX2, &X1, &X2) ||
        !ClipRange(y + (r0 - sy), y + (r1 - sy), gClipY1, gClipY2, &Y1, &Y2))
        return 0;
    const int n = X2 - X1;
    uint32_t* buf = gRowBuffer.data();
    for (int Y = Y1; Y < Y2; ++Y) {
        const uint32_t* row = PictureRow(*p, static_cast<int>(sy + (Y - y)));
        if (!mirror) {
            blend(TargetRow(Y) + X1, row + (sx + (X1 - x)), n, ctx);
        } else {
            const uint32_t* from = row + (sx + sw - 1 - (X1 - x));
            for (int i = 0; i < n; ++i) buf[i] = from[-i];
            blend(TargetRow(Y) + X1, buf, n, ctx);
        }
    }
    return 0;
}

namespace {

void StretchView(int x1, int y1, int x2, int y2, const PictureView& p, int transparent) {
    const bool mirror = x2 < x1, flip = y2 < y1;
    const int64_t left = std::min(x1, x2), top = std::min(y1, y2);
    const int64_t w = std::max<int64_t>(x1, x2) - left, h = std::max<int64_t>(y1, y2) - top;
    int X1, X2, Y1, Y2;
    if (!ClipRange(left, left + w, gClipX1, gClipX2, &X1, &X2) ||
        !ClipRange(top, top + h, gClipY1, gClipY2, &Y1, &Y2))
        return;
    RowBlender blend;
    BlendContext ctx;
    if (!PrepareBlend(SourceKindFor(p, transparent), p.key, &blend, &ctx)) return;
    // The source pixel under each destination pixel centre.
    const int n = X2 - X1;
    int* column = gColumnIndex.data();
    for (int i = 0; i < n; ++i) {
        const int c = static_cast<int>(((X1 - left + i) * 2 + 1) * p.width / (2 * w));
        column[i] = mirror ? p.width - 1 - c : c;
    }
    // At its own width the columns are consecutive: no gathering.
    const bool direct = !mirror && w == p.width;
    uint32_t* buf = gRowBuffer.data();
    for (int Y = Y1; Y < Y2; ++Y) {
        int r = static_cast<int>(((Y - top) * 2 + 1) * p.height / (2 * h));
        if (flip) r = p.height - 1 - r;
        const uint32_t* row = PictureRow(p, r);
        if (direct) {
            blend(TargetRow(Y) + X1, row + column[0], n, ctx);
            continue;
        }
        for (int i = 0; i < n; ++i) buf[i] = row[column[i]];
        blend(TargetRow(Y) + X1, buf, n, ctx);
    }
}

}  // namespace

int DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    const PictureSlot* p = FindPicture(handle);
    if (p == nullptr || !gStarted) return -1;
    if (!kit::RasterisingEnabled()) return 0;
    StretchView(x1, y1, x2, y2, ViewOf(*p), transparent);
    return 0;
}

int DrawImagePartStretched(int x1, int y1, int x2, int y2, int srcX, int srcY, int width, int height, int handle,
                           int transparent) {
    const PictureSlot* p = FindPicture(handle);
    PictureView part;
    if (p == nullptr || !CutView(*p, srcX, srcY, width, height, &part) || !gStarted) return -1;
    if (!kit::RasterisingEnabled()) return 0;
    StretchView(x1, y1, x2, y2, part, transparent);
    return 0;
}

namespace {

const int64_t kUnitStep = int64_t{1} << 32;

// How many positions q, q + step, q + 2 * step, ... (32 fraction bits) stay
// inside [0, size) when q itself is inside.
int64_t StepsInside(int64_t q, int64_t step, int size) {
    if (step > 0) return ((int64_t{size} << 32) - q + step - 1) / step;
    if (step < 0) return q / -step + 1;
    return INT64_MAX;
}

void RotateView(int cx, int cy, double scale, double angle, const PictureView& p, int transparent, int mirror) {
    if (!(scale > 0) || !std::isfinite(scale) || !std::isfinite(angle)) return;
    RowBlender blend;
    BlendContext ctx;
    if (!PrepareBlend(SourceKindFor(p, transparent), p.key, &blend, &ctx)) return;
    double c = std::cos(angle), s = std::sin(angle);
    // Quarter turns land exactly on pixel centres; cos(pi/2) is not quite 0.
    if (std::fabs(c) < 1e-12) c = 0;
    if (std::fabs(s) < 1e-12) s = 0;
    const int w = p.width, h = p.height;
    // The pivot: integer halves, where a region drawn at (cx - w/2, cy - h/2)
    // has its centre.
    const double hx = w / 2, hy = h / 2;

    // Bounding box of the turned picture on the target.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    const double ox[2] = {-hx, w - hx}, oy[2] = {-hy, h - hy};
    for (double u : ox)
        for (double v : oy) {
            const double px = cx + (u * c - v * s) * scale, py = cy + (u * s + v * c) * scale;
            minX = std::min(minX, px);
            maxX = std::max(maxX, px);
            minY = std::min(minY, py);
            maxY = std::max(maxY, py);
        }
    const double bx1 = std::max(std::floor(minX), static_cast<double>(gClipX1));
    const double bx2 = std::min(std::ceil(maxX), static_cast<double>(gClipX2));
    const double by1 = std::max(std::floor(minY), static_cast<double>(gClipY1));
    const double by2 = std::min(std::ceil(maxY), static_cast<double>(gClipY2));
    if (!(bx1 < bx2) || !(by1 < by2)) return;
    const int X1 = static_cast<int>(bx1), X2 = static_cast<int>(bx2);
    const int Y1 = static_cast<int>(by1), Y2 = static_cast<int>(by2);

    // Back-mapping a destination pixel centre: u = u0 + fx * du, v = v0 + fx * dv,
    // stepped along a row in fixed point with 32 fraction bits (exact for the
    // unturned, unscaled case).
    const double inv = 1.0 / scale;
    const double du = c * inv, dv = -s * inv;
    const double kOne = 4294967296.0;
    // Below this the whole picture is far less than a pixel, and a pixel's
    // step would overflow the fixed point.
    if (std::fabs(du) + std::fabs(dv) > 1 << 24) return;
    const int64_t stepU = std::llround(du * kOne), stepV = std::llround(dv * kOne);
    const uint32_t* pixels = PictureRow(p, 0);
    const ptrdiff_t pitch = p.store->width;
    uint32_t* buf = gRowBuffer.data();
    for (int Y = Y1; Y < Y2; ++Y) {
        const double fy = Y + 0.5 - cy;
        const double u0 = hx + fy * s * inv, v0 = hy + fy * c * inv;
        // The inside of a row is one run, u and v being monotonic in X: solve
        // for it with a pixel or two of margin, then step through it.
        double lo = X1, hi = X2;
        auto limit = [&](double base, double step, double size) {
            if (step == 0) {
                if (!(base >= 0 && base < size)) hi = lo;
                return;
            }
            double e1 = -base / step, e2 = (size - base) / step;
            if (e1 > e2) std::swap(e1, e2);
            lo = std::max(lo, std::floor(e1 + cx - 0.5) - 1);
            hi = std::min(hi, std::ceil(e2 + cx - 0.5) + 2);
        };
        limit(u0, du, w);
        limit(v0, dv, h);
        if (!(lo < hi)) continue;
        const int a = static_cast<int>(lo), b = static_cast<int>(hi);
        const double fx = a + 0.5 - cx;
        int64_t u = std::llround((u0 + fx * du) * kOne), v = std::llround((v0 + fx * dv) * kOne);
        auto inside = [&] {
            const int64_t iu = u >> 32, iv = v >> 32;
            return iu >= 0 && iu < w && iv >= 0 && iv < h;
        };
        int X = a;
        for (; X < b && !inside(); ++X, u += stepU, v += stepV) {
        }
        if (X >= b) continue;
        // From here the run lasts until u or v first leaves the picture:
        // counted exactly, so the copy needs no test per pixel.
        const int64_t n = std::min({int64_t{b - X}, StepsInside(u, stepU, w), StepsInside(v, stepV, h)});
        const int count = static_cast<int>(n);
        uint32_t* out = TargetRow(Y) + X;
        if (stepV == 0 && stepU == kUnitStep && !mirror) {
            // Unturned at its own size: the run is a stretch of one source row.
            blend(out, pixels + (v >> 32) * pitch + (u >> 32), count, ctx);
            continue;
        }
        if (mirror) {
            const uint32_t* last = pixels + (w - 1);
            for (int i = 0; i < count; ++i, u += stepU, v += stepV)
                buf[i] = last[(v >> 32) * pitch - (u >> 32)];
        } else {
            for (int i = 0; i < count; ++i, u += stepU, v += stepV)
                buf[i] = pixels[(v >> 32) * pitch + (u >> 32)];
        }
        blend(out, buf, count, ctx);
    }
}

}  // namespace

int DrawImageRotated(int cx, int cy, double scale, double angle, int handle, int transparent, int mirror) {
    const PictureSlot* p = FindPicture(handle);
    if (p == nullptr || !gStarted) return -1;
    if (!kit::RasterisingEnabled()) return 0;
    RotateView(cx, cy, scale, angle, ViewOf(*p), transparent, mirror);
    return 0;
}

int DrawImagePartRotated(int cx, int cy, double scale, double angle, int srcX, int srcY, int width, int height,
                         int handle, int transparent, int mirror) {
    const PictureSlot* p = FindPicture(handle);
    PictureView part;
    if (p == nullptr || !CutView(*p, srcX, srcY, width, height, &part) || !gStarted) return -1;
    if (!kit::RasterisingEnabled()) return 0;
    RotateView(cx, cy, scale, angle, part, transparent, mirror);
    return 0;
}

// --- boxes and lines --------------------------------------------------------------

namespace {

void ColourSpan(int y, int64_t x1, int64_t x2, RowBlender blend, const BlendContext& ctx) {
    int a, b;
    if (y < gClipY1 || y >= gClipY2 || !ClipRange(x1, x2, gClipX1, gClipX2, &a, &b)) return;
    blend(TargetRow(y) + a, gRowBuffer.data(), b - a, ctx);
}

}  // namespace

int DrawRectangle(int x1, int y1, int x2, int y2, int colour, int filled) {
    if (!gStarted) return -1;
    if (!kit::RasterisingEnabled()) return 0;
    int64_t left = std::min(x1, x2), right = std::max(x1, x2);
    int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom) return 0;
    RowBlender blend;
    BlendContext ctx;
    if (!PrepareColourBlend(colour, &blend, &ctx, gTarget.width)) return 0;
    if (filled) {
        int Y1, Y2;
        if (!ClipRange(top, bottom, gClipY1, gClipY2, &Y1, &Y2)) return 0;
        for (int Y = Y1; Y < Y2; ++Y) ColourSpan(Y, left, right, blend, ctx);
        return 0;
    }
    // The frame: each pixel once, so a blended frame has even edges.
    if (top >= gClipY1 && top < gClipY2) ColourSpan(static_cast<int>(top), left, right, blend, ctx);
    if (bottom - 1 > top && bottom - 1 >= gClipY1 && bottom - 1 < gClipY2)
        ColourSpan(static_cast<int>(bottom - 1), left, right, blend, ctx);
    int Y1, Y2;
    if (!ClipRange(top + 1, bottom - 1, gClipY1, gClipY2, &Y1, &Y2)) return 0;
    for (int Y = Y1; Y < Y2; ++Y) {
        ColourSpan(Y, left, left + 1, blend, ctx);
        if (right - 1 > left) ColourSpan(Y, right - 1, right, blend, ctx);
    }
    return 0;
}

int DrawLineSegment(int x1, int y1, int x2, int y2, int colour, int thickness) {
    if (!gStarted) return -1;
    if (!kit::RasterisingEnabled()) return 0;
    const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
    if (dx == 0 && dy == 0) return 0;
    RowBlender blend;
    BlendContext ctx;
    const int t = std::max(1, thickness);
    if (!PrepareColourBlend(colour, &blend, &ctx, std::min(t, gTarget.width))) return 0;
    // Stepped along the major axis; a thick line is t pixels across the minor
    // axis at every step, so no pixel is blended twice.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    const int64_t a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;
    const int sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int clipLo = xMajor ? gClipX1 : gClipY1, clipHi = xMajor ? gClipX2 : gClipY2;
    // Steps i whose major coordinate a0 + sa * i lies inside the clip.
    int64_t i0, i1;
    if (sa > 0) {
        i0 = clipLo - a0;
        i1 = clipHi - a0;
    } else {
        i0 = a0 - clipHi + 1;
        i1 = a0 - clipLo + 1;
    }
    i0 = std::max<int64_t>(i0, 0);
    i1 = std::min(i1, major);
    if (i0 >= i1) return 0;
    // Minor offset at step i: floor((2 * i * minor + major) / (2 * major)).
    const __int128 num = static_cast<__int128>(2) * i0 * minor + major;
    int64_t q = static_cast<int64_t>(num / (2 * major));
    int64_t r = static_cast<int64_t>(num % (2 * major));
    const int64_t back = (t - 1) / 2;
    for (int64_t i = i0; i < i1; ++i) {
        const int a = static_cast<int>(a0 + sa * i);
        const int64_t b = b0 + sb * q - back;
        if (xMajor) {
            int Y1, Y2;
            if (ClipRange(b, b + t, gClipY1, gClipY2, &Y1, &Y2))
                for (int Y = Y1; Y < Y2; ++Y) blend(TargetRow(Y) + a, gRowBuffer.data(), 1, ctx);
        } else {
            ColourSpan(a, b, b + t, blend, ctx);
        }
        r += 2 * minor;
        if (r >= 2 * major) {
            r -= 2 * major;
            ++q;
        }
    }
    return 0;
}
