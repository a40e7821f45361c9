// The pictures, loaded and drawn every way the game draws one, and the land
// picture the random scenario reads pixel by pixel. Bit 1 of the input's
// sixth byte gives a PNG's chunks their checksums back, so the damage
// reaches the decoder.
#include "kit/headless.h"
#include "kit/kit.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/world/file_mutations.h"

namespace {
std::vector<fuzzing::FuzzFile> files;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::StartGame({"gdata"});
    HeadlessSetRasterizing(1);
    files = fuzzing::TakeFolderFiles({"gdata"}, 200000);
    fuzzing::WriteSeeds(files);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzzing::Damage damage = fuzzing::LayOver(files, data, size);
    if (damage.file == nullptr) return 0;
    const std::string path = fuzzing::GameFolder() + "/" + damage.file->name;
    if ((data[5] & 2) != 0) {
        std::vector<char> bytes = testing_support::ReadWholeFile(path);
        testing_support::FixPngChunkCrcs(bytes);
        testing_support::WriteWholeFile(path, bytes);
    }
    const std::string name = fuzzing::GameName(damage.file->name);
    const int handle = LoadImageFile(name.c_str());
    if (handle > 0) {
        int w = 0, h = 0;
        GetImageSize(handle, &w, &h);
        SetDrawTarget(kDrawTargetBackScreen);
        DrawImageRegion(10, 10, 0, 0, w, h, handle, 1, data[0] & 1);
        DrawImageRotated(320, 240, 0.5 + data[1] % 3, 0.3 * data[2], handle, 1, 0);
        DrawImageStretched(600, 400, 20, 30, handle, 1);
        const int part = CreateSubImage(w / 4, h / 4, w / 2 + 1, h / 2 + 1, handle);
        DrawImageRegion(0, 0, 0, 0, w, h, part, 1, 0);
        DeleteImage(part);
        DeleteImage(handle);
    }
    const int pixels = LoadPixelImage(name.c_str());
    if (pixels > 0) {
        int w = 0, h = 0, r = 0, g = 0, b = 0, a = 0;
        GetPixelImageSize(pixels, &w, &h);
        for (int k = 0; k < 64; ++k) GetPixelImageColor(pixels, k * 37 % (w + 2) - 1, k * 53 % (h + 2) - 1, &r, &g, &b, &a);
        DeletePixelImage(pixels);
    }
    testing_support::WriteWholeFile(path, damage.file->original);
    return 0;
}
