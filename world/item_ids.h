// Items the rules name by id (data08/data09): prizes, fallbacks and the
// equipment of the persons the game makes for itself. A world must hold each
// (tools/world/fixed_ids.tsv lists what for; the world builder checks them).
#pragma once

// --- prizes and goods the rules choose ---------------------------------------------
const int kItemInvadersHeirloom = 134;  // a single famous piece the ambushed invader loses
const int kItemChampionPrize = 142;     // the sword tournament's champion
const int kItemChampionPrizeAlt = 141;  // when he holds the first already
const int kItemRunnerUpPrize = 104;
const int kItemRunnerUpPrizeAlt = 25;
// A trade ship's fallback import by the pirates' scale: small, middling, large.
const int kItemGlassCup = 109;
const int kItemWesternCuirass = 110;
const int kItemChineseTeaCaddy = 111;  // also the travelling merchant's rare piece

// --- what the made-up fighters carry and drop -----------------------------------------
const int kItemLeatherCuirass = 1;
const int kItemCorselet = 3;
const int kItemMonksStaff = 26;
const int kItemIronClub = 48;
const int kItemChainSickle = 57;
const int kItemPlainSword = 79;
const int kItemWoodenSword = 80;
const int kItemNinjaSword = 81;
const int kItemModernArmour = 82;
const int kItemChainMail = 85;
const int kItemFineSword = 86;
const int kItemGreatArmour = 87;
const int kItemGlaive = 88;
const int kItemGreatSword = 90;
const int kItemSalve = 126;  // heals once through its secret art
const int kItemFirePot = 127;
const int kItemGreatRosary = 128;
const int kItemPistol = 130;
const int kItemDemonMaskHelmet = 135;
const int kItemLionCrest = 136;
const int kItemSwordCane = 137;
const int kItemChippedBowl = 138;
