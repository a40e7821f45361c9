// What the kit's own files share. Not for the game.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {

const int kScreenWidth = 640;
const int kScreenHeight = 480;

// Pixels are 0xAARRGGBB. Pictures without an alpha mask have alpha 255.
struct DecodedPicture {
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
    bool hasAlpha = false;  // an alpha channel or an "_a" mask was applied
};

// --- system.cpp: backend state ---------------------------------------------
bool IsHeadless();
bool RasterisingEnabled();  // false only when the headless backend switched it off
// Called by DrawStringWithFont for every text drawn (the headless record).
void RecordDrawnText(int x, int y, const char* text, int width, int height,
                     int colour, int font);

// --- graphics.cpp: pictures and the back screen ----------------------------
bool GraphicsStart();
void GraphicsShutDown();
const uint32_t* BackScreenPixels();  // 640 x 480, row after row
uint32_t* MutableBackScreenPixels();
// Blends colour into the current draw target through an 8-bit coverage mask
// (0 nothing, 255 full), honouring the blend mode, tint and clip rectangle.
// Used for glyphs.
void DrawCoverageMask(int x, int y, const uint8_t* mask, int width, int height,
                      int pitch, int colour);

// --- picture_file.cpp: decoding and encoding -------------------------------
// Decodes a file by its content (PNG, JPEG, BMP, TGA) and applies the "_a"
// companion mask when one exists beside it. path is a path of this machine.
bool DecodePictureFile(const char* path, DecodedPicture* out);
// DecodePictureFile for the pictures the game loads: a file decoded before
// and unchanged on disk since is copied from the pixels kept of it.
bool DecodePictureFileKept(const char* path, DecodedPicture* out);
// Drops every kept picture (the kit shutting down).
void ForgetKeptPictures();
bool DecodePictureMemory(const uint8_t* data, size_t size, DecodedPicture* out);
// Writes 0x..RRGGBB pixels as an opaque RGB PNG.
bool WritePng(const char* path, const uint32_t* pixels, int width, int height, int pitch);

// Heap bytes each part holds, for HeadlessMemoryUse.
int64_t PictureBytes();
int64_t SoundBytes();
int64_t FontBytes();

// --- font.cpp ---------------------------------------------------------------
// Finds the Japanese face through fontconfig; false (with a one-line reason
// on stderr) when there is none.
bool FontsStart();
void FontsShutDown();
// The height of a font's cell, in pixels (-1 for a bad handle).
int FontCellHeight(int font);

// --- sound.cpp --------------------------------------------------------------
// openDevice false: no audio device, play positions advance only by
// SoundAdvance (the headless clock).
bool SoundStart(bool openDevice);
void SoundShutDown();
// True while the audio device is open and its thread mixing the sounds.
bool SoundMixerRunning();
void SoundAdvance(uint32_t ms);
// The audio callback's mixing: frames of 16-bit stereo into out. Tests call
// it directly when there is no device.
void SoundMix(int16_t* out, int frames);

}  // namespace kit
