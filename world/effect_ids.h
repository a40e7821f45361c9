// Effects the rules name by id: what a tactic, secret art or skill does, and
// what a held skill or item gives its holder (data10/data11). A world must hold
// each with what its rule needs (tools/world/fixed_ids.tsv lists the needs; the
// world builder checks them, and a test keeps that list and this header in step).
//
// A rule asks whether a person holds an effect (world/effect_lookup.h), never
// for a particular skill; a skill that gives an effect and trains until its
// holder has it bears the same name in skill_ids.h.
#pragma once

// The plain attack's record: all zeros.
const int kEffectNone = 0;

// --- officer and unit tactics of the engagement --------------------------------------
// Held by a leader, these four let a nameless slot use its troops' tactic.
const int kEffectSpearWall = 1;
const int kEffectCavalryCharge = 3;
const int kEffectSniping = 4;
const int kEffectVolley = 5;
// Counter-strikes against a tactic of one of these three are ten weaker.
const int kEffectTrample = 6;
const int kEffectFlurryThrust = 70;
const int kEffectCutIn = 108;
// Tactics whose skill trains until its holder has the effect, or that the
// computer weighs as arm skills and in a unit leader when it composes an army.
const int kEffectFlankAttack = 44;
const int kEffectCastleAssault = 74;
const int kEffectWheelAttack = 76;
const int kEffectMassCharge = 77;
const int kEffectCannon = 95;
const int kEffectFirePotThrow = 96;
const int kEffectGateBreaker = 101;
const int kEffectWaveAttack = 102;
const int kEffectFireArrows = 104;
const int kEffectSurpriseAttack = 105;
const int kEffectStoneThrowing = 106;
// Leader tactics the computer prizes like a cannon; the sample world leaves
// both ids empty.
const int kEffectStrongLeaderA = 68;
const int kEffectStrongLeaderB = 78;
// The side tactics, each the main effect of a special tactic every unit has.
const int kEffectWarCry = 57;           // attack condition +25, confusion, fatigue
const int kEffectDefensiveStance = 58;  // initiative -30, damage received -30
const int kEffectFirstMove = 109;       // initiative +40
const int kEffectInciteGarrison = 114;  // a castle skill: the garrison's units face betrayal

// --- map tactics -----------------------------------------------------------------------
const int kEffectRally = 18;      // morale
const int kEffectEncourage = 19;  // morale
const int kEffectRaiseAttack = 39;
const int kEffectRaiseDefence = 41;
const int kEffectQuickMarch = 59;
const int kEffectClearHeads = 60;  // ends confusion in the unit
const int kEffectRaiseAll = 79;
const int kEffectConfuse = 80;
const int kEffectIntimidate = 83;  // lowers the target's attack
const int kEffectBreakDefence = 84;
const int kEffectPinDown = 85;         // lowers the target leader's movement
const int kEffectMendWalls = 87;       // repairs the castle the unit waits in
const int kEffectRestoreWounded = 88;  // wounded back into the ranks of a friend
const int kEffectMenace = 92;          // lowers morale; its power follows valor
const int kEffectGreatRally = 124;     // morale
const int kEffectProvoke = 107;
const int kEffectBombard = 137;  // the gun volley of a cannon or an ironclad

// --- held by an officer in the engagement and on the battle map ----------------------
const int kEffectCriticalEye = 2;  // critical chance
const int kEffectFieldCraft = 7;
const int kEffectSiegeCraft = 8;
const int kEffectCavalryMastery = 9;
const int kEffectGunMastery = 10;
const int kEffectCounterStrike = 15;
const int kEffectMatchForThousand = 20;  // strong with 300 soldiers or fewer
const int kEffectGoodLuck = 21;          // may block a strike
const int kEffectSeeThrough = 30;        // may turn a map tactic back on its user
const int kEffectDeathless = 31;         // never killed at 0 stamina
const int kEffectComposure = 32;         // resists confusion
const int kEffectImmovable = 33;         // loses less morale
const int kEffectDeadlyBlow = 34;        // critical damage x150 %
const int kEffectValour = 35;
const int kEffectIronWall = 36;
const int kEffectFootMastery = 42;
const int kEffectArcheryMastery = 43;
const int kEffectCunningPlan = 46;  // confusion chance
const int kEffectGunsInRain = 50;   // guns and mounted guns fire in the rain
const int kEffectTenacity = 61;     // half the fatigue
const int kEffectFierceAssault = 62;
const int kEffectVanguard = 63;  // initiative
const int kEffectSwimming = 64;
const int kEffectNavalWarfare = 65;
const int kEffectMedicine = 66;  // offers the map tactic that restores wounded
const int kEffectStrategy = 67;  // tactics cost 80 %
const int kEffectFearsomeAura = 69;
const int kEffectPiercing = 71;  // strikes keep full power against covered targets
const int kEffectArmourPiercer = 72;
const int kEffectMountedGuns = 75;    // may lead mounted guns
const int kEffectFierceGeneral = 81;  // critical chance
const int kEffectSwiftMarch = 82;     // the leader's unit moves two cells' worth farther
const int kEffectSiegeDefence = 86;
const int kEffectSteadyInSiege = 89;   // half the morale losses
const int kEffectForesight = 90;       // a staff officer's forecasts
const int kEffectImperturbable = 91;   // map tactic resistance
const int kEffectStrategist = 93;      // map tactic power
const int kEffectCaution = 99;         // wounded share up, fatal blows rarer
const int kEffectPrudence = 100;       // as caution
const int kEffectStandFast = 115;      // a leader who never retreats
const int kEffectCommand = 121;        // second-class tactics strike harder
const int kEffectRecklessness = 123;   // wounded share down, fatal blows likelier
const int kEffectQuickRecovery = 129;  // the leader's whole unit, and the officer's own men, recover faster
const int kEffectMajesty = 131;        // counter-strikes it receives are weaker
const int kEffectTactician = 132;      // first-class tactics strike harder
const int kEffectFreeFormation = 133;  // the formation command, and changing formation costs nothing
const int kEffectBenevolence = 134;    // wounded share up
const int kEffectVictoryCry = 135;
const int kEffectDeathDefying = 136;  // a certain critical at high morale
const int kEffectCowardice = 141;
const int kEffectProvidence = 142;  // rarely dies or is taken
const int kEffectVengeance = 151;   // a fellow officer's fall raises his morale
const int kEffectFirstSpear = 181;  // allies join his fight more often
const int kEffectFormations = 182;  // offers formations by leadership

// --- held by a magistrate, envoy, recruiter or agent ---------------------------------
const int kEffectConversation = 11;  // visits, study and the tea party
const int kEffectAgriculture = 12;
const int kEffectCommerce = 13;
const int kEffectFortification = 14;
const int kEffectDiplomacy = 16;
const int kEffectCovertAgent = 17;  // a plotter's general knack
const int kEffectVigilance = 22;    // a watchful man or lord
const int kEffectRumour = 23;       // rumours, also the talk that turns a lord's man
const int kEffectSabotage = 24;
const int kEffectArson = 25;     // also burning arrows in the engagement
const int kEffectAssassin = 26;  // also the fatal blow of personal combat
const int kEffectIncitement = 28;
const int kEffectRecruiting = 37;
const int kEffectRobbery = 45;
const int kEffectTrading = 48;  // better prices, cheaper duties
const int kEffectSmithing = 51;
const int kEffectRanching = 52;
const int kEffectMusterMaster = 53;  // recruiting soldiers, and a name that draws men
const int kEffectDrillMaster = 54;   // training and study
const int kEffectGuarding = 55;
const int kEffectScouting = 56;  // scouting, and the intelligence duty
const int kEffectOratory = 73;
const int kEffectWinningWays = 97;
const int kEffectFrugality = 103;   // the defence duty costs less
const int kEffectAccounting = 128;  // general administration
const int kEffectEtiquette = 146;
const int kEffectTeaCeremony = 153;

// --- a person's nature ---------------------------------------------------------------
const int kEffectLongLife = 47;     // dies ten years later
const int kEffectGreatTalent = 49;  // grows half as fast again
const int kEffectDiligence = 117;   // "勤勉": +40 action points a month
const int kEffectAmbitious = 126;   // disloyal
const int kEffectLoyal = 127;
const int kEffectSecondLook = 130;     // wears the c and d sheets
const int kEffectSteadyService = 150;  // "精勤": +20 action points a month
const int kEffectSickly = 152;         // dies ten years earlier

// --- personal combat ------------------------------------------------------------------
const int kEffectSwordsmanship = 27;  // martial rank 1
const int kEffectMastery = 29;        // martial rank 2
const int kEffectGrandMastery = 148;  // martial rank 3
const int kEffectStrongStrike = 40;   // the basic secret art
const int kEffectCounter = 110;       // may counter a plain attack
const int kEffectDodge = 111;         // may dodge a plain attack
const int kEffectQuick = 163;
const int kEffectSharpAim = 164;
const int kEffectLightStep = 165;
const int kEffectDeepBreath = 166;  // spirit at the start
const int kEffectCalm = 167;        // defending gives more spirit
const int kEffectHardBlow = 168;
const int kEffectToughHide = 169;
const int kEffectBigFrame = 170;  // hit points at the start
// Each grants the secret art of the same name (skill_ids.h).
const int kEffectIaiDraw = 113;
const int kEffectSpearmanship = 116;
const int kEffectMartialArtist = 118;
const int kEffectMightyArm = 119;
const int kEffectSecretSword = 120;
const int kEffectWildDance = 122;
const int kEffectShuriken = 138;
const int kEffectNinjaFire = 139;
const int kEffectGunnery = 140;
const int kEffectStaffFighting = 147;
// Main effects of secret arts the rules treat apart: the healing art, the four
// boosts a fighter casts on an ally, and the spirit gift.
const int kEffectHeal = 154;
const int kEffectAttackBoost = 171;
const int kEffectDefenceBoost = 172;
const int kEffectAccuracyBoost = 173;
const int kEffectEvasionBoost = 174;
const int kEffectSpiritGift = 175;
// Arts that strike every opponent: the computer keeps them for a crowd.
const int kEffectWhirlwind = 149;
const int kEffectScatteredBlossoms = 155;
const int kEffectFirePotBurst = 156;
const int kEffectSweepingCut = 157;
const int kEffectRainOfBlows = 176;
const int kEffectShurikenFlurry = 177;
// The main effects of the arts that weaken an opponent.
const int kEffectSpiritDrain = 178;
const int kEffectBlinding = 179;
const int kEffectArmourBreak = 180;
