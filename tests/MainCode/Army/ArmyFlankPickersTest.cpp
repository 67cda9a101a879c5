// Tests of the flank target pickers: which of the four ever larger rectangles finds an enemy, in all four facings.
#include <gtest/gtest.h>

#include <vector>

#include "GridScene.h"
#include "MainCode/Battlefield/Flag.h"

namespace {

enum EPicker { HIGH, LOW, CENTRE };

struct SEnemyAt {
    int nBand;
    int nColumn;
    int nClass;
};

struct SPickerCase {
    const char* pszName;
    EPicker picker;
    bool bOnlyClass2;
    bool bFarColumns;
    std::vector<SEnemyAt> enemies;
    // Index of the enemy found, -1 none.
    int nExpected;
};

CDivision* Pick(const CArmy& army, const SPickerCase& c)
{
    switch (c.picker) {
    case HIGH: return army.FindEnemyDivisionInHighFlank(c.bOnlyClass2, c.bFarColumns);
    case LOW: return army.FindEnemyDivisionInLowFlank(c.bOnlyClass2, c.bFarColumns);
    case CENTRE: return army.FindEnemyDivisionInCentre(c.bOnlyClass2, c.bFarColumns);
    }
    return nullptr;
}

} // namespace

TEST(ArmyFlankPickers, EachPickerSearchesItsStretchThenItsBandsThenTheNearHalfThenTheGridInEveryFacing)
{
    // Earlier enemies in the list win among equals, so each case lists first the one a wrong order would find.
    const SPickerCase cases[] = {
        {"centre enemy in columns 0-5 found by the high picker in the near half", HIGH, false, false,
         {{2, 8, 1}, {2, 3, 1}}, 1},
        {"centre enemy far ahead found by the low picker only in the whole grid", LOW, false, false, {{2, 8, 1}}, 0},
        {"column 7 of the high bands: not in the near stretch, found in the bands", HIGH, false, false,
         {{4, 7, 1}, {2, 2, 1}}, 0},
        {"far columns first with farColumns", HIGH, false, true, {{4, 2, 1}, {5, 9, 1}}, 1},
        {"near columns first without", HIGH, false, false, {{5, 9, 1}, {4, 2, 1}}, 1},
        {"centre bands before the near half", CENTRE, false, false, {{0, 1, 1}, {3, 10, 1}}, 1},
        {"low stretch", LOW, false, false, {{1, 8, 1}, {0, 4, 1}}, 1},
        {"class 2 only passes to the search", HIGH, true, false, {{4, 1, 1}, {0, 9, 2}}, 1},
        {"no enemy", CENTRE, false, false, {}, -1},
        {"no enemy of class 2", LOW, true, true, {{0, 6, 1}}, -1},
    };
    for (float fFacing : {0.0f, 90.0f, 180.0f, 270.0f}) {
        for (const SPickerCase& c : cases) {
            SGridScene scene(fFacing);
            std::vector<CDivision*> placed;
            int nNumber = 1;
            for (const SEnemyAt& at : c.enemies)
                placed.push_back(&scene.AddEnemy(nNumber++, scene.SectorCentre(at.nBand, at.nColumn), at.nClass));
            const CDivision* pExpected = c.nExpected < 0 ? nullptr : placed[c.nExpected];
            EXPECT_EQ(Pick(scene.own, c), pExpected) << c.pszName << ", facing " << fFacing;
        }
    }
}

TEST(ArmyFlankPickers, TheEnemyGeneralBesideItsFlagIsPassedOver)
{
    SGridScene scene(90.0f);
    const CPt2i at = scene.SectorCentre(4, 1);
    CDivision& general = scene.AddEnemy(0, at);
    CDivision& other = scene.AddEnemy(3, scene.SectorCentre(0, 10));
    EXPECT_EQ(scene.own.FindEnemyDivisionInHighFlank(false, false), &general) << "no flag: the general is a target";
    CFlag flag(500, 2, at + CPt2i(0, 299), &scene.enemy);
    scene.enemy.m_pFlag[0] = &flag;
    EXPECT_EQ(scene.own.FindEnemyDivisionInHighFlank(false, false), &other);
    scene.enemy.m_pFlag[0] = nullptr;
}
