#include "widgets/castle_windows.h"

#include "kit/kit.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/ui_state.h"
#include "widgets/list_screen.h"
#include "world/master_defs.h"

namespace {

const int kInk = 50;  // grey of every sheet text

const char* const kItemKindWords[] = {nullptr, "武器", "具足", "馬", "書物", "茶器", "他", "薬"};
const char* const kItemStatWords[] = {"－－", "軍才", "武勇", "謀才", "政治", "足軽",
                                      "騎馬", "弓矢", "鉄砲", "水軍", "武芸", "体力"};
const int kItemKindWordCount = sizeof kItemKindWords / sizeof kItemKindWords[0];
const int kItemStatWordCount = sizeof kItemStatWords / sizeof kItemStatWords[0];

void Text(int x, int y, const char* text) {
    if (text != nullptr) DrawTextAt(x, y, text, kInk, kInk, kInk, font14);
}

}  // namespace

void DrawItemSheet(int item, int x, int y) {
    if (item <= 0 || !IsValidItemId(item)) return;
    const ItemDef& def = itemDefs[item];
    DrawWindowFrame(x, y, 280, 130, 255);
    Text(x + 10, y + 10, itemNames[item]);

    Text(x + 20, y + 30, "種別");
    if (def.kind >= 0 && def.kind < kItemKindWordCount) Text(x + 60, y + 30, kItemKindWords[def.kind]);
    Text(x + 100, y + 30, "能力");
    // The bonus belongs to the ability it raises: an item that raises none,
    // or an ability the sheet has no word for, shows no bonus either.
    if (def.stat >= 0 && def.stat < kItemStatWordCount) {
        Text(x + 140, y + 30, kItemStatWords[def.stat]);
        if (def.stat > 0) {
            Text(x + 175, y + 30, "+");
            DrawNumber(x + 190, y + 30, def.bonus, kInk, kInk, kInk, font14);
        }
    }

    Text(x + 20, y + 50, "価値");
    DrawNumber(x + 60, y + 50, def.grade, kInk, kInk, kInk, font14);

    // An empty reference shows entry 0 of its table, as the data files name it.
    Text(x + 20, y + 70, "効果");
    Text(x + 55, y + 70, ListTableText(effectNames, def.effect));
    Text(x + 20, y + 85, "戦術");
    Text(x + 55, y + 85, ListTableText(skillNames, def.tactic));
    Text(x + 155, y + 85, "陣形");
    Text(x + 190, y + 85, ListTableText(formationNames, def.formation));
    Text(x + 20, y + 100, "秘技");
    Text(x + 55, y + 100, ListTableText(skillNames, def.secretArt));
}

int ShowItemSheet(int item) {
    while (BeginListFrame()) {
        sceneDrawers.strategyMap();
        DrawItemSheet(item, 180, 180);
        EndListFrame();
        if (IsMouseButtonPressed(1, kPressEdge)) return 0;
        if (IsMouseButtonPressed(0, kPressEdge)) return 1;
    }
    return 0;
}
