// Blocking text entry: the typed text drawn over the picture the back screen
// held when the entry opened, until RETURN, ESCAPE or the window's end.
#include <cstring>
#include <vector>

#include "kit/backend.h"
#include "kit/kit.h"
#include "kit/kit_internal.h"
#include "kit/shift_jis.h"

namespace {

int textColour = 0xFFFFFF;
int cursorColour = 0xFFFFFF;

// Byte length of the last character of text[0..len).
int LastCharLength(const char* text, int len) {
    int i = 0;
    int last = 0;
    while (i < len) {
        last = IsShiftJisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < len ? 2 : 1;
        i += last;
    }
    return last;
}

// Appends typed Shift-JIS text while it fits, never cutting a character.
void Append(char* buffer, int* len, int maxBytes, const char* typed) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(typed);
    while (*p != '\0') {
        int n = IsShiftJisLeadByte(*p) ? 2 : 1;
        if (n == 2 && p[1] == '\0') break;
        if (*len + n > maxBytes) break;
        std::memcpy(buffer + *len, p, n);
        *len += n;
        buffer[*len] = '\0';
        p += n;
    }
}

}  // namespace

int SetTextInputColors(int text, int cursor, int, int, int, int) {
    textColour = text;
    cursorColour = cursor;
    return 0;
}

int InputString(int x, int y, int maxBytes, char* buffer, int cancelAllowed) {
    if (!IsKitRunning() || buffer == nullptr || maxBytes < 0) return -1;
    const std::vector<uint32_t> underneath(kit::BackScreenPixels(),
                                           kit::BackScreenPixels() + kit::kScreenWidth * kit::kScreenHeight);
    int font = CreateFontToHandle(nullptr, 14, 0);
    int cellHeight = kit::FontCellHeight(font);
    buffer[0] = '\0';
    int len = 0;
    int result = 0;
    if (!kit::IsHeadless()) kit::sdl::BeginTextInput(x, y);
    while (result == 0) {
        if (PumpMessages() == -1) {
            result = -1;
            break;
        }
        kit::TextEvent e;
        while (result == 0 && kit::PopTextEvent(&e)) {
            if (e.kind == kit::kTextTyped) {
                Append(buffer, &len, maxBytes, e.text);
            } else if (e.kind == kit::kTextBackspace && len > 0) {
                len -= LastCharLength(buffer, len);
                buffer[len] = '\0';
            } else if (e.kind == kit::kTextConfirm) {
                result = 1;
            } else if (e.kind == kit::kTextCancel && cancelAllowed == 1) {
                result = 2;
            }
        }
        SetDrawTarget(kDrawTargetBackScreen);
        std::memcpy(kit::MutableBackScreenPixels(), underneath.data(),
                    underneath.size() * sizeof(uint32_t));
        SetBlendMode(kBlendNone, 255);
        DrawStringWithFont(x, y, buffer, textColour, font);
        int caretX = x + MeasureStringWidth(buffer, -1, font);
        DrawRectangle(caretX, y, caretX + 2, y + (cellHeight > 0 ? cellHeight : 14), cursorColour, 1);
        PresentScreen();
        Sleep(30);
    }
    if (!kit::IsHeadless()) {
        // The key that ended the entry must not reach the window that opens
        // next: wait until RETURN and ESCAPE are seen up.
        while (result != -1 && (IsKeyDown(0x1C) || IsKeyDown(0x9C) || IsKeyDown(0x01))) {
            if (PumpMessages() == -1) break;
            Sleep(10);
        }
        kit::sdl::EndTextInput();
    }
    // Every key typed into the entry was the entry's, its RETURN too.
    ClearInputPresses();
    return result;
}
