// Skills the rules name by id: the skill, tactic and secret-art table
// (data06/data07) holds them at these ids, and a world must hold each with what
// its rule needs (tools/world/fixed_ids.tsv lists the needs; the world builder
// checks them, and a test keeps that list and this header in step).
//
// A skill that trains "unless he has effect E" is named after the effect it
// gives (effect_ids.h); procurement, which robbery and production both train,
// is the one exception.
#pragma once

// An empty skill slot; in a fight, the plain attack.
const int kSkillNone = 0;

// --- tactics of one officer in the engagement -------------------------------------
// A nameless slot may use the tactic of its troops when its leader holds the
// tactic's effect.
const int kSkillSpearWall = 1;        // foot
const int kSkillSniping = 3;          // guns
const int kSkillCavalryCharge = 9;    // cavalry
const int kSkillVolley = 10;          // archers
const int kSkillMountedGunfire = 26;  // offered to every mounted-guns slot
const int kSkillCastleAssault = 81;   // used on a castle cell
const int kSkillFireAttack = 113;     // used on a castle cell

// --- special tactics of a unit in the engagement ----------------------------------
const int kSkillFallbackTactic = 62;  // the special tactic when none fits
const int kSkillCounterTactic = 63;   // answers an enemy that holds a special tactic
const int kSkillWheelAttack = 87;
const int kSkillMassCharge = 88;
const int kSkillWaveAttack = 123;
const int kSkillNeverSideTactic = 136;  // the computer never picks it as its special tactic
// Every unit has these three; using one trains the wheel attack, the mass
// charge and the wave attack in turn.
const int kSkillWarCry = 201;
const int kSkillDefensiveRing = 202;
const int kSkillFirstStrike = 203;

// --- map tactics -------------------------------------------------------------------
const int kSkillRally = 19;  // every unit has it
const int kSkillEncourage = 20;
const int kSkillConfuse = 22;
const int kSkillMenace = 24;
const int kSkillIntimidate = 64;
const int kSkillCalming = 65;  // every unit has it
const int kSkillMendWalls = 104;
const int kSkillRestoreWounded = 105;  // offered by the medicine effect
const int kSkillBombard = 187;         // a cannon, or the guns of an ironclad

// --- special skills that engagements and skill uses train -------------------------
const int kSkillSiegeCraft = 30;
const int kSkillFieldCraft = 31;
const int kSkillCavalryMastery = 44;
const int kSkillFootMastery = 45;
const int kSkillGunMastery = 46;
const int kSkillArcheryMastery = 47;
const int kSkillSwimming = 68;
const int kSkillNavalWarfare = 69;
const int kSkillStrategy = 71;
const int kSkillMountedGuns = 86;
const int kSkillSiegeDefence = 103;
const int kSkillCommand = 168;
const int kSkillTactician = 183;

// --- special skills of the magistrates, envoys and agents --------------------------
const int kSkillCommerce = 4;
const int kSkillAgriculture = 5;
const int kSkillFortification = 6;
const int kSkillDiplomacy = 8;
const int kSkillSabotage = 32;
const int kSkillRecruiting = 39;
const int kSkillArson = 43;
const int kSkillProcurement = 51;  // robbery and the production duties train it
const int kSkillSmithing = 56;
const int kSkillRanching = 57;
const int kSkillAccounting = 58;
const int kSkillGuarding = 60;
const int kSkillScouting = 61;
const int kSkillTeaCeremony = 112;
const int kSkillRumour = 126;
const int kSkillIncitement = 153;

// --- special skills of fighters ----------------------------------------------------
const int kSkillCriticalBlow = 2;
const int kSkillSwordsmanship = 11;  // martial rank 1; the first dojo lesson
const int kSkillMastery = 12;        // martial rank 2
const int kSkillGrandMastery = 13;   // martial rank 3
const int kSkillMatchForThousand = 74;
const int kSkillMartialArtist = 118;  // martial rank 1 too; the second dojo lesson
const int kSkillWarrior = 160;
const int kSkillRuffian = 162;
const int kSkillStealthyStep = 166;
const int kSkillVitalThrust = 215;
const int kSkillAstronomy = 237;
const int kSkillBoldness = 238;
const int kSkillFierceDeity = 242;

// --- special skills that give a look, a line or an army its kind --------------------
// Any of the three shadow skills gives the ninja's figures.
const int kSkillNinjutsu = 14;
const int kSkillAssassin = 15;
const int kSkillConcealment = 16;
const int kSkillRappa = 52;       // the ninja powers' scouts
const int kSkillHolyPower = 106;  // monk powers' commanders
// A castle skill held as a special skill; a man who holds it wears the traitor's figure.
const int kSkillInciteGarrison = 114;
const int kSkillMonk = 115;  // robes, in the scene and in a duel
const int kSkillLocalSamurai = 117;
const int kSkillCavalryMaster = 137;  // its holder calls his own mounted charge
const int kSkillDisguise = 172;

// --- secret arts of personal combat -------------------------------------------------
const int kSkillStrongStrike = 18;  // the third dojo lesson
const int kSkillCounterArt = 138;   // played for the counter-attack of a plain attack
const int kSkillDodgeArt = 146;     // played for the dodge of a plain attack
// Arts granted by a held effect (effect_ids.h names the pairs' effects).
const int kSkillLightningCut = 147;
const int kSkillMightyCleave = 217;
const int kSkillFirstAid = 221;  // the healing art
const int kSkillCrossCut = 222;
const int kSkillGaleCut = 223;
const int kSkillExorcistStrike = 224;
const int kSkillScatteredBlossoms = 225;
const int kSkillShurikenFlurry = 226;
const int kSkillNinjaFire = 227;
const int kSkillQuickDraw = 228;
const int kSkillWhirlwind = 229;
// Dojo lessons: each boosts one modifier of the fighter it is cast on.
const int kSkillGreatStrength = 230;
const int kSkillFirmGuard = 231;
const int kSkillFocus = 232;
const int kSkillReadingBlows = 233;
const int kSkillRousingShout = 234;  // gives an ally spirit
const int kSkillRainOfBlows = 235;   // a dojo lesson; strikes every opponent
const int kSkillSpiritShout = 239;
const int kSkillBlinding = 240;
const int kSkillArmourBreak = 241;
const int kSkillSwallowSword = 243;
