// The windows and panels that show one item or one castle. What a castle
// panel reveals depends on what the player's house knows of the castle.
#pragma once

struct ListRow;

// item_sheet_screen.cpp
// Nothing for item 0.
void DrawItemSheet(int item, int x, int y);
// Over the strategy map: 1 on a left click, 0 on a right click or a closed window.
int ShowItemSheet(int item);

// castle_windows_screen.cpp
// The castle window until a right click.
void ShowCastleWindow(int castle);
// mode 1 shows every value even where the player's house does not know the
// castle; (-1, -1) places the panel away from the pointer.
void DrawCastlePanel(int castle, int x, int y, int mode);
void DrawCastleIncomePanel(int castle, int x, int y);
// (-1, -1) places it beside the castle on the map.
void DrawCastlePolicyPanel(int castle, int x, int y);
void DrawMarketPanel(int castle, int x, int y);
void DrawCastleStockPanel(int castle, int x, int y);
void DrawPersonAssetsPanel(int person, int x, int y);
// The persons present in the castle, each openable in the person sheet.
void ShowCastlePersonsList(int castle);
// Fills rows (kPersonListRows of them, cleared first) with the active persons
// standing in the castle, not out of play, whom the player may see,
// with the acting person's affinity, acquaintance and kinship towards each in
// ints 2..4. Returns the number of rows.
int BuildCastlePersonRows(int castle, ListRow* rows);
