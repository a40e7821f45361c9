/*
 * Runs a personal fight in a small window drawn over the strategy map. RunPersonalCombat sets the
 * fight music, seats a hired fighter in a free party place, loads pictures and seats every present
 * combatant, then loops rounds until CheckPersonalCombatOutcome reports an end or quit is set.
 * Each pass, PickNextPersonalCombatant picks the fastest standing fighter with actions left. The
 * registered command callback or the AI then queues that fighter's action as a scene-object
 * record, and PlayPersonalCombatEffects draws frames until no such record is live. Slots 1–5 form
 * the party side and 6–10 the opponents. All fight state lives in the shared combatants array and
 * engagementContext. Winning brings spoils; stamina and injuries are then written back and
 * everything loaded is freed.
 */
#include "combat/personal_combat.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "battle/battle_setup.h"
#include "combat/effect_engine.h"
#include "combat/effect_kinds.h"
#include "combat/engagement.h"
#include "combat/figures.h"
#include "kit/kit.h"
#include "personal/tavern.h"
#include "shell/dialog.h"
#include "shell/draw.h"
#include "shell/frame.h"
#include "shell/main_loop.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/ui_state.h"
#include "strategy/strategy_map.h"
#include "talk/scene_layer.h"
#include "world/effect_ids.h"
#include "world/effect_lookup.h"
#include "world/engagement_records.h"
#include "world/game_header.h"
#include "world/generic_person.h"
#include "world/growth.h"
#include "world/master_defs.h"
#include "world/person.h"
#include "world/record_slots.h"
#include "world/record_upkeep.h"
#include "world/scene_object.h"
#include "world/scene_tables.h"
#include "world/storehouse.h"
#include "world/world_queries.h"

namespace {

// The loops visit combatant slots 1 through this value.
const int kLastSlot = 10;
// Slots from here on count as opponents for side, outcome, status window and spoils.
const int kFirstOpponentSlot = 6;
// Only places 1 to 4 can take the hired fighter.
const int kLastPartyPlace = 4;
const int kHpCap = 999;
const int kSpiritCap = 250;
const int kFightMusic = 8;
const int kFightMusicHz = 55000;
const int kStartSound = 48;
const int kItemSound = 101;
// The fight window's rectangle is used for clipping, the background and the tint boxes.
const int kWindowX = 220, kWindowY = 190, kWindowW = 200, kWindowH = 100;
const int kWeaponCells = 6, kWeaponCellW = 15, kWeaponCellH = 32;
const int kSheetCells = 12, kSheetCellW = 28, kSheetCellH = 36;
const int kInk = 55;

// Home places of the fighters; slots 5 and 10 have none.
struct Place {
    // Each place holds a slot's starting position, its facing and whether the player commands it.
    int x, y, mirrored, playerCommanded;
};
// Indexed by slot. The party faces one way at x 341–388 and the opponents are mirrored at x
// 225–270. Only slots 1–3 are player-commanded.
const Place kPlaces[kLastSlot + 1] = {{0, 0, 0, 0},      {341, 224, 0, 1}, {371, 204, 0, 1}, {371, 244, 0, 1},
                                      {388, 224, 0, 0},  {0, 0, 0, 0},     {270, 224, 1, 0}, {240, 204, 1, 0},
                                      {240, 244, 1, 0},  {225, 224, 1, 0}, {0, 0, 1, 0}};


void UseMenuLook() {
    // Set before every frame that PlayPersonalCombatEffects draws.
    uiState.menuFont = font14;
    uiState.menuColour = MakeScreenColor(50, 50, 50);
}

void LoadBackground() {
    char name[64];
    const int n = engagementContext.background;
    // The number must fit two digits in the file name; for example, 7 loads ehai07.
    if (n < 0 || n > 99) return;  // no such picture: the window stays bare
    std::snprintf(name, sizeof name, "gdata\\ehai%02d.gdat", n);
    combatBackgroundPicture = LoadImageFile(name);
}

// Frees the effect sheets, every figure row flagged as loaded, the weapon cells and the
// background, zeroing each handle. Row flags are reset so the next fight loads its sheets afresh.
void FreeFightPictures() {
    FreeEffectSheets();
    for (int row = 0; row < kFigureSheetRows; ++row) {
        if (figureSheetLoaded[row] == 0) continue;
        for (int cell = 0; cell < kFigureSheetCells; ++cell) {
            DeleteImage(figureSheetHandles[row][cell]);
            figureSheetHandles[row][cell] = 0;
        }
        figureSheetLoaded[row] = 0;
    }
    for (int cell = 0; cell < kWeaponCells; ++cell) {
        DeleteImage(weaponSheetHandles[cell]);
        weaponSheetHandles[cell] = 0;
    }
    DeleteImage(combatBackgroundPicture);
    combatBackgroundPicture = 0;
}

// The first empty party place takes the hired fighter; 0 when none joins.
int AddHiredFighter() {
    const int hired = GetHiredBodyguard();
    if (engagementContext.noHelper != 0 || hired == 0) return 0;
    for (int k = 1; k <= kLastPartyPlace; ++k) {
        if (IsPersonalCombatantPresent(k)) continue;
        // The temporary person is created only once a free place is found; failure means no
        // helper. RunPersonalCombat clears that person at the end.
        const int helper = CreateTemporaryPerson(hired, 0, 0);
        if (helper <= 0) return 0;
        combatants[k].person = helper;
        return k;
    }
    return 0;
}

void WriteBack() {
    for (int k = 1; k <= kLastSlot; ++k) {
        if (!IsPersonalCombatantPresent(k)) continue;
        const int p = combatants[k].person;
        // With keepHp, the fight's hp becomes current stamina, never below 1.
        if (engagementContext.keepHp == 1) persons[p].currentStamina = combatants[k].hp < 1 ? 1 : combatants[k].hp;
        // Anyone knocked out gains one injury step, up to injuryBadlyWounded, unless the fight has
        // no consequences. Abilities are recomputed even when the injury is already at that step.
        if (engagementContext.noConsequences == 0 && combatants[k].hp <= 0) {
            if (persons[p].injury < injuryBadlyWounded) ++persons[p].injury;
            RecomputePersonAbilities(p);
        }
    }
}

// What the action's timeline would do at its impact frames.
void ResolveActionAtOnce(int actor, int skill) {
    const int target = combatants[actor].target;
    int e = 0;
    // e stays 0 for a plain attack or for an invalid skill or effect.
    if (skill > 0 && IsValidSkillId(skill) && IsValidEffectId(skillDefs[skill].effect1)) e = skillDefs[skill].effect1;
    // Supportive effects act only on a standing target. Boosts set a +4 modifier, and the spirit
    // gift adds 30 with no cap here.
    if (skill > 0 && effectDefs[e].targetSide != 0) {
        if (!IsPersonalCombatantStanding(target)) return;
        EngagementCombatant& t = combatants[target];
        switch (e) {
            case kEffectHeal: ApplyPersonalCombatHeal(actor, target, skill); break;
            case kEffectAttackBoost: t.attackMod = 4; break;
            case kEffectDefenceBoost: t.defenceMod = 4; break;
            case kEffectAccuracyBoost: t.accuracyMod = 4; break;
            case kEffectEvasionBoost: t.evasionMod = 4; break;
            case kEffectSpiritGift: t.spirit += 30; break;
            default: break;
        }
        return;
    }
    const bool everyone = skill > 0 && effectDefs[e].targetMode != 0;
    for (int k = 1; k <= kLastSlot; ++k) {
        // Area skills strike every standing fighter not on the actor's side. Others strike only
        // the chosen target. Each hit is rolled separately, and blinding or armour break lands
        // only on a hit.
        if (everyone ? combatants[k].partySide == combatants[actor].partySide : k != target) continue;
        if (!IsPersonalCombatantStanding(k)) continue;
        if (RollPersonalCombatHit(actor, k, skill) == 0) continue;
        ApplyPersonalCombatDamage(actor, k, skill);
        if (e == kEffectBlinding) combatants[k].accuracyMod = -4;
        if (e == kEffectArmourBreak) combatants[k].defenceMod = -4;
    }
}

void DrawStatusWindow(int x, int base) {
    // Shows four rows from base: slots 1–4 or 6–9. Slots 5 and 10 never appear. The columns are
    // hp, spirit and martial arts.
    DrawWindowFrame(x, 350, 250, 115, 255);
    DrawTextAt(x + 130, 360, "体力", kInk, kInk, kInk, font14);
    DrawTextAt(x + 170, 360, "気力", kInk, kInk, kInk, font14);
    DrawTextAt(x + 210, 360, "武芸", kInk, kInk, kInk, font14);
    for (int row = 0; row < 4; ++row) {
        const int k = base + row;
        if (!IsPersonalCombatantPresent(k)) continue;
        const int y = 380 + 20 * row;
        const int p = combatants[k].person;
        DrawTextAt(x + 10, y, fullNames[p], kInk, kInk, kInk, font14);
        DrawNumber(x + 130, y, combatants[k].hp, kInk, kInk, kInk, font14);
        DrawNumber(x + 170, y, combatants[k].spirit, kInk, kInk, kInk, font14);
        DrawNumber(x + 210, y, persons[p].martialArts, kInk, kInk, kInk, font14);
    }
}

void DrawWindowBox(int colour, int alpha) {
    DrawBlendBox(kWindowX, kWindowY, kWindowW, kWindowH, colour, 0, kBlendAlpha, alpha);
}

// While this stays null, the AI chooses for player-commanded fighters too.
PersonalCombatCommands personalCombatCommands = nullptr;

}  // namespace

void SetPersonalCombatCommands(PersonalCombatCommands commands) { personalCombatCommands = commands; }

int RunPersonalCombat() {
    // Returns 0 before touching music or pictures when quitting.
    if (uiState.quitFlag != 0) return 0;
    const int track = settings.musicTrack, frequency = settings.musicFrequency;
    uiState.sceneKind = kScenePersonalCombat;
    engagementContext.personalCombat = 1;
    uiState.sceneScrollX = 0;
    uiState.sceneScrollY = 0;
    PlaySoundEffect(kStartSound, settings.soundEffectsOff);
    const int keepMusic = engagementContext.keepMusic;
    // keepMusic 0 or 2 switches to the fight music, but only 0 restores the old track afterwards.
    if (settings.musicOff == 0 && (keepMusic == 0 || keepMusic == 2)) {
        PlayMusic(kFightMusic, 0);
        StartMusic(0);
        SetMusicFrequency(kFightMusicHz, 0);
    }
    // The helper must be placed before SetUpPersonalCombatants so that it is seated and given
    // graphics.
    const int helperSlot = AddHiredFighter();
    const int helper = helperSlot > 0 ? combatants[helperSlot].person : 0;
    LoadEffectSheets();
    LoadImageDivided("gdata\\g00\\buki00.gdat", kWeaponCells, 1, kWeaponCells, kWeaponCellW, kWeaponCellH,
                     weaponSheetHandles);
    LoadBackground();
    SetUpPersonalCombatants();
    // Runs after setup so the helper's place flag is overridden and the AI controls it.
    if (helperSlot > 0) combatants[helperSlot].playerCommanded = 0;
    RunPersonalCombatRounds();
    // Quitting mid-fight returns 0 without writing back, freeing pictures or clearing the helper.
    if (uiState.quitFlag != 0) return 0;
    const int result = CheckPersonalCombatOutcome();
    // Experience and spoils are granted only on a win. Write-back happens for any finished result.
    if (result == personalCombatWon) {
        AwardDuelExperience();
        GrantPersonalCombatSpoils();
    }
    WriteBack();
    ClearSceneObjects();
    FreeFightPictures();
    ClearEngagementRecords();
    if (settings.musicOff == 0 && keepMusic == 0) {
        PlayMusic(track, 0);
        StartMusic(0);
        SetMusicFrequency(frequency, 0);
    }
    // The helper is cleared last, after its stamina and injury have been written back.
    if (helper > 0) ClearPersonRecord(helper);
    return result;
}

void SetUpPersonalCombatants() {
    for (int k = 1; k <= kLastSlot; ++k) {
        if (!IsPersonalCombatantPresent(k)) continue;
        EngagementCombatant& c = combatants[k];
        const int p = c.person;
        // LoadPersonalCombatantGraphics reads the slot and person from these two fields, so they
        // are set before it is called.
        uiState.actingCombatant = k;
        uiState.currentOfficer = p;
        c.x = kPlaces[k].x;
        c.y = kPlaces[k].y;
        c.mirrored = kPlaces[k].mirrored;
        c.playerCommanded = kPlaces[k].playerCommanded;
        // hp starts at full stamina unless keepHp keeps the stored current stamina.
        if (engagementContext.keepHp == 0) persons[p].currentStamina = persons[p].stamina;
        c.hp = persons[p].currentStamina;
        // Spirit is stamina / 7. For example, stamina 140 gives hp 140, or 190 with BigFrame, and
        // spirit 20, or 45 with DeepBreath, each held under its cap.
        c.spirit = persons[p].stamina / 7;
        if (FindEffectSource(p, kEffectBigFrame) > 0) c.hp += 50;
        if (c.hp > kHpCap) c.hp = kHpCap;
        if (FindEffectSource(p, kEffectDeepBreath) > 0) c.spirit += 25;
        if (c.spirit > kSpiritCap) c.spirit = kSpiritCap;
        // Elite fighters act twice each round.
        c.actionsPerRound = persons[p].eliteFighter == 1 ? 2 : 1;
        c.partySide = k >= kFirstOpponentSlot ? 1 : 0;
        LoadPersonalCombatantGraphics();
    }
}

void LoadPersonalCombatantGraphics() {
    const int k = uiState.actingCombatant;
    const int p = uiState.currentOfficer;
    if (!IsPersonalCombatantPresent(k) || !IsValidFigureSheetRow(k)) return;
    const int own = persons[p].duelSpriteSet;
    // A person's own set is stored one higher, so 0 means none and the generic set is chosen
    // instead.
    const int set = own > 0 ? own - 1 : ChooseGenericSpriteSet(p, kSpriteSetPersonal);
    // Only sets 0–99 load a sheet. SecondLook picks the alternate sheet letter. The lead figure is
    // created even when no sheet was loaded.
    if (set >= 0 && set <= 99) {
        char name[64];
        const char* sheet = FindEffectSource(p, kEffectSecondLook) > 0 ? "c" : "a";
        std::snprintf(name, sizeof name, "gdata\\g00\\ky%02d%s.gdat", set, sheet);
        LoadImageDivided(name, kSheetCells, 1, kSheetCells, kSheetCellW, kSheetCellH, figureSheetHandles[k]);
        figureSheetLoaded[k] = 1;
    }
    CreateLeadFigure(k);
    SceneObject* f = LeadFigureOf(k);
    if (f == nullptr) return;
    // On foot, in the fighters' own walk row.
    f->anim = 1;
    f->mounted = 0;
    // The random phase (0–19) starts each figure at a different point in its cycle.
    f->phase = KitRand() % 20;
}

int RunPersonalCombatRounds() {
    for (;;) {
        const int actor = PickNextPersonalCombatant();
        if (actor > 0) {
            EngagementCombatant& a = combatants[actor];
            // The actor is marked and its action counted before choosing, so the choice cannot
            // pick it again.
            a.actState = 1;
            a.actionsLeft -= 1;
            if (a.playerCommanded == 1 && personalCombatCommands != nullptr) {
                personalCombatCommands(actor);
            } else {
                ChoosePersonalCombatAiAction(actor);
            }
            PlayPersonalCombatEffects();
            // A fighter with actions left is released so it can be picked again in the same round.
            if (a.actionsLeft > 0) a.actState = 0;
        }
        const int result = CheckPersonalCombatOutcome();
        // Any positive outcome ends the loop. An empty pick just starts a new round and tests
        // again.
        if (result > 0) return result;
        if (uiState.quitFlag != 0) return 0;
        Sleep(30);
    }
}

int PickNextPersonalCombatant() {
    // The target defaults to slot 1 before each pick.
    uiState.targetCombatant = 1;
    int best = 0, bestSpeed = 0;
    for (int k = 1; k <= kLastSlot; ++k) {
        const EngagementCombatant& c = combatants[k];
        if (!IsPersonalCombatantStanding(k) || c.actState != 0 || c.actionsLeft <= 0) continue;
        const int speed = persons[c.person].martialArts + (PersonalCombatantHasEffect(k, kEffectQuick) ? 30 : 0);
        // Speed is martial arts plus 30 for Quick. A tie goes to the lower slot because the
        // comparison is strict.
        if (best == 0 || speed > bestSpeed) {
            best = k;
            bestSpeed = speed;
        }
    }
    if (best > 0) return best;
    // No one can act, so a new round begins for every slot. Each modifier steps one toward 0 (a -4
    // needs four rounds). Spirit gains 10 per action with no cap here, and actions are refilled.
    for (int k = 1; k <= kLastSlot; ++k) {
        EngagementCombatant& c = combatants[k];
        c.actState = 0;
        for (int32_t* m : {&c.attackMod, &c.defenceMod, &c.accuracyMod, &c.evasionMod}) {
            if (*m < 0) ++*m;
            else if (*m > 0) --*m;
        }
        c.spirit += 10 * c.actionsPerRound;
        c.actionsLeft = c.actionsPerRound;
    }
    return 0;
}

int CheckPersonalCombatOutcome() {
    bool party = false, opponents = false;
    for (int k = 1; k <= kLastSlot; ++k) {
        if (!IsPersonalCombatantStanding(k)) continue;
        (k < kFirstOpponentSlot ? party : opponents) = true;
    }
    // The party is tested first, so if both sides are down the fight counts as lost.
    if (!party) return personalCombatLost;
    if (!opponents) return personalCombatWon;
    const int guarded = engagementContext.protectedPerson;
    // protectedPerson is read as a combatant slot, not a person id.
    if (guarded > 0 && IsValidCombatantId(guarded) && combatants[guarded].hp <= 0) return personalCombatProtectedFell;
    return personalCombatOngoing;
}

void ConsumePersonalCombatItem(int actor, int slot) {
    if (!IsValidCombatantId(actor) || slot < 0 || slot >= kPersonalCombatItemRows) return;
    const int p = combatants[actor].person;
    if (p <= 0 || !IsValidPersonId(p)) return;
    const int item = personItems[p].held[slot];
    // Only consumable items leave the held slot; other items stay.
    if (item > 0 && IsValidItemId(item) && itemDefs[item].consumable > 0) personItems[p].held[slot] = 0;
}

void QueuePersonalCombatAction(int actor, int skill, int free) {
    if (actor < 1 || actor > kLastSlot) return;
    EngagementCombatant& a = combatants[actor];
    // An invalid or negative skill becomes a plain attack.
    if (skill < 0 || !IsValidSkillId(skill)) skill = 0;
    a.order = skill == 0 ? 0 : 1;
    int kind = effectPersonalAttack;
    if (skill > 0) {
        const int e = skillDefs[skill].effect1;
        const int anim = IsValidEffectId(e) ? effectDefs[e].animKind : 0;
        // The effect's animation kind is used only within effectPersonalAttack..99; otherwise the
        // plain attack kind plays.
        if (anim >= effectPersonalAttack && anim <= 99) kind = anim;
    }
    // An action nothing can play, for want of room in the pool or of a
    // handler for its kind, is carried out at once so the turn still ends.
    const int id = HasBattleEffectHandler(kind) == 1 ? AllocSceneObject(0) : kNoSceneObject;
    if (id == kNoSceneObject) {
        ResolveActionAtOnce(actor, skill);
    } else {
        SceneObject& o = sceneObjects[id];
        o.kind = kind;
        o.owner = actor;
        o.target = a.target;
        // The skill travels in the record's endPattern.
        o.endPattern = skill;
        o.mirrored = a.mirrored;
        o.layer = layerControl;
        uiState.lastObject = id;
    }
    a.actState = 1;
    if (skill == 0) return;
    // The spirit cost is paid whether the action plays or resolves at once, unless free is 1.
    if (free != 1) a.spirit -= skillDefs[skill].cost;
    // The tactic-name window record goes on the front layer. A full pool only leaves it out.
    const int banner = AllocSceneObject(0);
    if (banner == kNoSceneObject) return;
    sceneObjects[banner].kind = effectTacticNameWindow;
    sceneObjects[banner].endPattern = skill;
    sceneObjects[banner].layer = layerFront;
}

void PlayPersonalCombatEffects() {
    for (;;) {
        if (WaitForFrame(5) != 0) return;
        UpdatePlayClock();
        PollInput();
        UseMenuLook();
        SetDrawTarget(kDrawTargetBackScreen);
        DrawPersonalCombatScene();
        DrawMouseCursor();
        PresentScreen();
        // Both mouse edges are read and discarded; this loop cannot be skipped.
        IsMouseButtonPressed(0, kPressEdge);
        IsMouseButtonPressed(1, kPressEdge);
        bool running = false;
        // Persistent records do not hold the loop open. A nonzero frame wait returns without
        // ResetFiguresAfterRound.
        for (int i = 0; i < kSceneObjectSlots && !running; ++i) {
            running = IsLiveBattleEffect(i) == 1 && sceneObjects[i].persistent == 0;
        }
        if (!running) {
            ResetFiguresAfterRound();
            return;
        }
    }
}

void DrawPersonalCombatScene() {
    DrawStrategyMap();
    // The control layer runs unclipped. The back and ground layers, tint boxes and overlay are
    // clipped to the window. The front layer and the status windows draw over everything.
    RunEffectLayer(layerControl);
    SetDrawClipRect(0, 0, 640, 480);
    DrawPersonalCombatBackground();
    SetDrawClipRect(kWindowX, kWindowY, kWindowX + kWindowW, kWindowY + kWindowH);
    RunEffectLayer(layerBack);
    const int tint = engagementContext.sceneTint;
    const int white = MakeScreenColor(255, 255, 255), black = MakeScreenColor(0, 0, 0);
    // Tints 5–7 put a white veil under the ground layer and tints 2–4 a black one above it, at
    // alpha 55, 155 and 255.
    if (tint >= 5 && tint <= 7) DrawWindowBox(white, tint == 5 ? 55 : tint == 6 ? 155 : 255);
    RunOrderedEffectLayer(layerGround);
    if (tint >= 2 && tint <= 4) DrawWindowBox(black, tint == 2 ? 55 : tint == 3 ? 155 : 255);
    RunEffectLayer(layerOverlay);
    SetDrawClipRect(0, 0, 640, 480);
    RunEffectLayer(layerFront);
    DrawPersonalCombatStatus();
}

void DrawPersonalCombatBackground() {
    SetDrawTintPreset(0);
    const int tint = engagementContext.sceneTint;
    // Tint 1 blacks out the window and skips the picture. Tint 2 draws nothing. Tint 5 lays a
    // light grey box and draws the picture subtractively.
    if (tint == 1) {
        DrawWindowBox(MakeScreenColor(0, 0, 0), 255);
        return;
    }
    if (tint == 2) return;
    int kind = spritePlain;
    if (tint == 5) {
        DrawWindowBox(MakeScreenColor(200, 200, 200), 255);
        kind = spriteSubtractive;
    }
    DrawSpritePart(kind, kWindowX, kWindowY, 0, 0, kWindowW, kWindowH, 255, combatBackgroundPicture, 0);
}

void DrawPersonalCombatStatus() {
    // The party's status window is at x 325 and the opponents' at x 65.
    DrawStatusWindow(325, 1);
    DrawStatusWindow(65, kFirstOpponentSlot);
}

void GrantPersonalCombatSpoils() {
    if (engagementContext.noConsequences == 1) return;
    int gold = 0;
    // Sums the positive gold of present opponents. Their own gold is not reduced here.
    for (int k = kFirstOpponentSlot; k <= kLastSlot; ++k) {
        if (IsPersonalCombatantPresent(k) && persons[combatants[k].person].gold > 0) {
            gold += persons[combatants[k].person].gold;
        }
    }
    // Scales the total by 90 to 110 percent; for example, 300 with a roll of 15 becomes 315.
    gold = gold * (KitRand() % 21 + 90) / 100;
    const int winner = uiState.actingPerson;
    if (gold > 0 && IsValidPersonId(winner)) {
        ConcatTextNumber(textLine, "金", gold);
        ConcatText(textLine, textLine, "を入手しました。");
        ShowMessage(textLine);
        persons[winner].gold += gold;
        ClampPersonValues(winner);
    }
    // Only the first present opponent with a valid drop item of positive kind and grade gives one
    // item.
    for (int k = kFirstOpponentSlot; k <= kLastSlot; ++k) {
        if (!IsPersonalCombatantPresent(k)) continue;
        const int item = personItems[combatants[k].person].dropItem;
        if (item <= 0 || !IsValidItemId(item) || itemDefs[item].kind <= 0 || itemDefs[item].grade <= 0) continue;
        PlaySoundEffect(kItemSound, settings.soundEffectsOff);
        ConcatTextMedium(textLine, itemNames[item], "を入手しました。");
        ShowMessage(textLine);
        storehouse[item] += 1;
        return;
    }
}
