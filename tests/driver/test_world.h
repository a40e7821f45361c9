// A small world built in a few lines for rule tests:
//
//   TestWorld world;
//   int house = world.AddHouse("鷲尾");
//   int kiyosu = world.AddCastle(house, scaleLarge, 10, 10, "清洲城");
//   int head = world.AddPerson(house, kiyosu, statusDaimyo);
//   int aide = world.AddPerson(house, kiyosu, statusRetainer, {.superior = head, .valor = 90});
//
// The world tables are process-wide: the constructor clears every table of
// the world's list (world/world_tables.h) but the vocabularies and the kit's
// picture handles (FillWorldTables), so each test starts from an empty world
// whatever ran before. Ids are handed out from 1 in order. Every record gets a name
// ("家1", "城2", "人物3" unless given), so messages can show it.
#pragma once

#include "world/battle_unit.h"
#include "world/castle.h"
#include "world/person.h"

namespace testing_support {

// What a test person is besides his house, castle and status. The abilities
// set the effective and the base values alike.
struct PersonTraits {
    int superior = 0;
    int sex = sexMale;
    int birthYear = 1530;
    int grade = gradeNone;        // a daimyo is always gradeHouseHead
    int leadership = 50;
    int valor = 50;
    int intellect = 50;
    int politics = 50;
    int martialArts = 50;
    int stamina = 100;            // maximum and current
    const char* familyName = nullptr;
    const char* givenName = nullptr;
};

// Puts row r of the form's group in use: the officer (0 the nameless
// officer leading castle soldiers), his soldiers and the TroopType.
void SetFormRow(FormationBlock& form, int group, int row, int officer, int soldiers = 300, int troopType = 0);
// Launches the form from castle as actor orders it, with 3000 provisions and,
// for an attack, target as its goal: LaunchArmy's result.
int LaunchFormFrom(FormationBlock& form, int castle, int actor, int sortieType, int side, int house,
                   int target = 0);

// Fills every table of the world's list with the byte, whole, but the
// vocabularies (the program's own, never changed once written) and the
// handles of the kit's pictures (the kit session's to reset).
void FillWorldTables(int byte);

class TestWorld {
public:
    // Clears the world, the master data, the screen words and the settings
    // included; the date is the first month of 1560, the strategy phase, the
    // player and the acting person are person 0, and no quit is pending. The
    // vocabulary tables (status words, troop caps) are filled once per
    // process, as at start-up.
    TestWorld();

    // A house in play with fame 1000 and no head until a daimyo joins it.
    int AddHouse(const char* name = nullptr);
    // A castle of the house (0 unowned) on the map at (mapX, mapY), with a
    // settled town and its development room computed; no lord, ruled directly.
    int AddCastle(int house, int scale = scaleMedium, int mapX = 0, int mapY = 0, const char* name = nullptr);
    // An active, healthy person of the house (0 masterless) standing and
    // living in the castle. The posts follow the status: a daimyo heads his
    // house, and a daimyo, corps commander or castle lord holds his castle.
    // Affinity with everyone starts neutral (50). The header counts him in play.
    int AddPerson(int house, int castle, int status, const PersonTraits& traits = {});

    // Puts the castle in the commander's corps.
    void AssignCorps(int castle, int commander);
    // A road between two castles fought over on battle map mapNumber, both ways.
    void Link(int a, int b, int mapNumber = 1);
    // The player's person; gameHeader.playerPerson.
    void SetPlayer(int person);

    // How a person leaves his house in the middle of a turn.
    enum Departure { departDied, departWentOver, departWentMasterless };
    // The person leaves his house as the turn's rules leave him until the
    // posts are next settled: dead, as a death marks him; gone over to
    // another house, living in its castle under its head; or masterless where
    // he stands. He keeps no superior nor lender of his old house; nobody
    // under him or lent by him is touched.
    void Depart(int person, Departure how, int otherHouse = 0, int otherCastle = 0);

private:
    int nextHouse_ = 1;
    int nextCastle_ = 1;
    int nextPerson_ = 1;
};

}  // namespace testing_support
