#include "talk/scene_layer.h"

SceneSetup sceneSetup;
int sceneBackgroundImage;
int effectPictures[kEffectPictureSlots];
int effectPictureLoaded[kEffectPictureSlots];
int weaponSheetHandles[kWeaponSheetHandles];
int horseSheetHandles[kHorseSheetHandles];
int figureSheetHandles[kFigureSheetRows][kFigureSheetCells];
int figureSheetLoaded[kFigureSheetRows];

// Keyed to the scenario persons' numbering: a person missing here has no epithet.
const PersonEpithet personEpithets[kPersonEpithetCount] = {
    {1, "破", "壊"},
    {2, "瓢", "箪"},
    {3, "吝", "嗇"},
    {4, "衆", "道"},
    {5, "不", "犯"},
    {6, "独", "眼"},
    {7, "亀", "割"},
    {20, "油", "屋"},
    {29, "不", "便"},
    {30, "色", "好"},
    {33, "不", "覚"},
    {42, "目", "薬"},
    {47, "煙", "草"},
    {64, "横", "柄"},
    {66, "地", "震"},
    {77, "酒", "豪"},
    {82, "愛", "妻"},
    {83, "内", "助"},
    {88, "軍", "略"},
    {89, "頑", "固"},
    {97, "変", "節"},
    {106, "美", "食"},
    {137, "啄", "木"},
    {154, "表", "裏"},
    {156, "首", "取"},
    {171, "愛", "人"},
    {176, "鍾", "馗"},
    {185, "黄", "斑"},
    {187, "剣", "道"},
    {198, "短", "足"},
    {199, "蹴", "鞠"},
    {202, "菜", "飯"},
    {236, "切", "腹"},
    {241, "独", "立"},
    {289, "植", "木"},
    {291, "鬼", "姫"},
    {295, "剛", "力"},
    {325, "拉", "致"},
    {416, "民", "政"},
    {417, "汁", "飯"},
    {420, "鞍", "師"},
    {421, "勝", "利"},
    {454, "他", "力"},
    {497, "忠", "臣"},
    {540, "逃", "亡"},
    {634, "自", "爆"},
    {671, "暗", "殺"},
    {706, "陰", "謀"},
    {799, "姫", "子"},
    {850, "玉", "砕"},
    {851, "感", "電"},
    {898, "猫", "好"},
};
