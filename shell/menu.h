// Menus, the number and text entries, the name search of the lists and the
// progress window of long loads.
#pragma once

// menu.cpp
// state 0 active (hover box), -1 inert, anything else disabled (grey).
// 1 while the item is active and under the pointer.
int DrawMenuItem(int x, int y, const char* label, int state);
int DrawMenuNumber(int x, int y, int value, int state);
// Eleven labels; "0" marks an absent entry. 1..11, the chosen entry's
// position among the arguments; 0 on a right click or a closed window.
int ShowPopupMenu(const char* label1, const char* label2, const char* label3,
                  const char* label4, const char* label5, const char* label6,
                  const char* label7, const char* label8, const char* label9,
                  const char* label10, const char* label11);
// 1 when the needle occurs in the first 16 bytes of the name at an even offset.
int ContainsText(const char* needle, const char* name);

// number_entry.cpp
// The entered value, or initial when cancelled; startPad 0 keypad, 1 step pad.
int InputNumber(int startPad, int initial);
// The two pages: 1 OK, 0 cancel, 2 switch pads; edit *value in place.
int RunNumberKeypad(int* value);
int RunNumberStepPad(int* value);

// text_entry.cpp
// Modal text entry; on confirmation the text goes into dst (maxBytes + 1
// bytes), otherwise dst is left as it was.
void InputText(char* dst, int maxBytes);

// loading_progress.cpp
// Counts one step of a long load and redraws the progress window when due.
void ShowLoadingProgress(const char* text);
// value as a percentage of base, taken upward to the next whole percent:
// the smallest d in 1..999 with 100 * value <= base * d; 999 when none fits;
// 100 whenever base equals value.
int ComputePercentage(int base, int value);
