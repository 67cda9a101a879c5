// Tests of the battle-plan routine's tables: the form of each id, the walking order and every row of each
// situation's block, the range check's reach and the slot place with its stretch, turn and shift.
#include <gtest/gtest.h>

#include <string>

#include "MainCode/Army/Army.h"
#include "MainCode/Units/ArmyFormation.h"

namespace {

constexpr int FULL = CArmy::FORMATION_PLAN_FULL;
constexpr int RANGE = CArmy::FORMATION_PLAN_RANGE_CHECK;
constexpr int REDUCED = CArmy::FORMATION_PLAN_REDUCED;

// The lists a block walks, as letters (F force group, C centre, L low flank, H high flank).
std::string Walk(int nForm, int nSituation)
{
    int anLists[4] = {};
    const int n = CArmy::GetFormationPlanWalk(nForm, nSituation, anLists);
    std::string text;
    for (int i = 0; i < n; ++i) text += "FCLH"[anLists[i]];
    return text;
}

// The steps of indexes 0 to 5 of one list: "SLOT:TYPE:SHIFT" or "-" for no order.
std::string Steps(int nForm, int nSituation, int nList)
{
    std::string text;
    for (int i = 0; i < 6; ++i) {
        int nSlot = 0, nType = 0, nShift = 0;
        if (!text.empty()) text += ' ';
        text += CArmy::GetFormationPlanStep(nForm, nSituation, nList, i, nSlot, nType, nShift)
                    ? std::to_string(nSlot) + ":" + std::to_string(nType) + ":" + std::to_string(nShift)
                    : "-";
    }
    return text;
}

} // namespace

TEST(ArmyFormationPlanTables, EachPlannedRootRunsItsForm)
{
    const struct {
        int nId, nForm;
    } cases[] = {{-801, FULL}, {-818, FULL},  {-819, REDUCED}, {-820, FULL}, {-824, RANGE},
                 {-826, FULL}, {-800, -1},    {-827, -1},      {103, -1},    {0, -1}};
    for (const auto& c : cases) EXPECT_EQ(CArmy::GetFormationPlanForm(c.nId), c.nForm) << c.nId;
}

TEST(ArmyFormationPlanTables, BlocksWalkTheirListsInOrder)
{
    const struct {
        int nForm, nSituation;
        const char* pszWalk;
    } cases[] = {{FULL, 64, "CHL"},     {FULL, 128, "CLH"},    {FULL, 4, "HLC"},      {FULL, 256, "CHL"},
                 {FULL, 512, "CLH"},    {FULL, 1024, "FHLC"},  {FULL, 2048, "FHLC"},  {FULL, 4096, ""},
                 {FULL, 8, ""},         {FULL, 1, ""},         {RANGE, 64, "CHL"},    {RANGE, 1024, "FHLC"},
                 {REDUCED, 4, "CHL"},   {REDUCED, 64, "CHL"},  {REDUCED, 128, "CHL"}, {REDUCED, 256, "CHL"},
                 {REDUCED, 512, "CHL"}, {REDUCED, 2048, "FHLC"}, {REDUCED, 4096, ""}, {REDUCED, 16, ""},
                 {3, 64, ""}};
    for (const auto& c : cases) EXPECT_EQ(Walk(c.nForm, c.nSituation), c.pszWalk) << c.nForm << " " << c.nSituation;
}

TEST(ArmyFormationPlanTables, EveryRowAndTheLastRowServingLaterDivisions)
{
    constexpr int F = CArmy::FORMATION_PLAN_FORCE, C = CArmy::FORMATION_PLAN_CENTRE, L = CArmy::FORMATION_PLAN_LOW,
                  H = CArmy::FORMATION_PLAN_HIGH;
    const struct {
        int nForm, nSituation, nList;
        const char* pszSteps;
    } cases[] = {
        {FULL, 64, C, "8:128:0 4:512:0 5:512:0 5:512:0 5:512:0 5:512:0"},
        {FULL, 64, H, "6:128:0 10:512:0 - - - -"},
        {FULL, 64, L, "2:128:0 9:512:0 9:512:0 9:512:0 9:512:0 9:512:0"},
        {FULL, 64, F, "- - - - - -"},
        {FULL, 128, C, "1:128:0 4:512:0 8:512:0 8:512:0 8:512:0 8:512:0"},
        {FULL, 128, L, "2:128:0 9:128:0 9:128:0 9:128:0 9:128:0 9:128:0"},
        {FULL, 128, H, "3:128:0 10:512:0 10:512:0 10:512:0 10:512:0 10:512:0"},
        {FULL, 4, H, "6:128:400 10:512:200 10:512:200 10:512:200 10:512:200 10:512:200"},
        {FULL, 4, L, "4:128:400 5:128:200 5:128:200 5:128:200 5:128:200 5:128:200"},
        {FULL, 4, C, "1:128:200 3:512:200 - - - -"},
        {FULL, 256, C, "1:128:700 4:512:500 5:512:300 5:512:300 5:512:300 5:512:300"},
        {FULL, 256, H, "6:128:0 10:512:0 10:512:0 10:512:0 10:512:0 10:512:0"},
        {FULL, 256, L, "2:128:0 9:512:0 9:512:0 9:512:0 9:512:0 9:512:0"},
        {FULL, 512, C, "1:128:700 1:512:500 8:512:300 8:512:300 8:512:300 8:512:300"},
        {FULL, 512, L, "4:128:0 5:128:0 5:128:0 5:128:0 5:128:0 5:128:0"},
        {FULL, 512, H, "6:128:0 10:512:0 10:512:0 10:512:0 10:512:0 10:512:0"},
        {FULL, 1024, F, "8:2:-300 6:2:-300 4:2:-300 8:2:-500 8:2:-500 8:2:-500"},
        {FULL, 2048, H, "6:128:0 10:512:0 3:512:0 3:512:0 3:512:0 3:512:0"},
        {FULL, 1024, L, "9:128:0 5:512:0 2:512:0 2:512:0 2:512:0 2:512:0"},
        {FULL, 1024, C, "4:128:0 1:512:0 4:512:0 4:512:0 4:512:0 4:512:0"},
        {RANGE, 128, C, "1:128:0 4:512:0 8:512:0 8:512:0 8:512:0 8:512:0"},
        {REDUCED, 4, C, "4:128:0 1:512:0 8:512:0 8:512:0 8:512:0 8:512:0"},
        {REDUCED, 512, H, "6:128:0 10:512:0 3:512:0 3:512:0 3:512:0 3:512:0"},
        {REDUCED, 64, L, "2:128:0 9:512:0 5:512:0 5:512:0 5:512:0 5:512:0"},
        {REDUCED, 2048, F, "8:2:-300 6:2:-300 4:2:-300 8:2:-500 8:2:-500 8:2:-500"},
        {REDUCED, 4096, C, "- - - - - -"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Steps(c.nForm, c.nSituation, c.nList), c.pszSteps)
            << c.nForm << " " << c.nSituation << " " << "FCLH"[c.nList];
}

TEST(ArmyFormationPlanTables, ReachIs1200OnlyForClass2AboveTemperament2)
{
    const struct {
        int nTemperament, nClass, nReach;
    } cases[] = {{3, 2, 1200}, {5, 2, 1200}, {2, 2, 800}, {1, 2, 800}, {3, 1, 800}, {5, 0, 800}, {4, 3, 800}};
    for (const auto& c : cases)
        EXPECT_EQ(CArmy::GetFormationPlanReach(c.nTemperament, c.nClass), c.nReach) << c.nTemperament << c.nClass;
}

TEST(ArmyFormationPlanTables, SlotPlaceStretchesTurnsAndShiftsOnlyFacingEastOrWest)
{
    const struct {
        int nId;
        CPt2i stored;
        float fFacing;
        int nShift;
        CPt2i place;
    } cases[] = {
        {-801, {100, 0}, 0.0f, 0, {160, 0}},       {-801, {100, 0}, 90.0f, 0, {0, 160}},
        {-801, {100, 0}, 180.0f, 0, {-160, 0}},    {-801, {-3, 0}, 0.0f, 0, {-4, 0}},
        {-801, {3, 7}, 0.0f, 0, {4, 7}},           {-801, {-3, 0}, 90.0f, 0, {0, -4}},
        {43, {-3, 0}, 0.0f, 0, {-3, 0}},           {133, {101, 0}, 0.0f, 0, {101, 0}},
        {134, {101, 0}, 0.0f, 0, {101, 0}},        {38, {101, 0}, 0.0f, 0, {101, 0}},
        {49, {101, 0}, 0.0f, 0, {101, 0}},         {-1, {101, 0}, 0.0f, 0, {101, 0}},
        {50, {101, 0}, 0.0f, 0, {161, 0}},         {37, {101, 0}, 0.0f, 0, {161, 0}},
        {-801, {0, 0}, 90.0f, 300, {300, 0}},      {-801, {0, 0}, 101.25f, 300, {300, 0}},
        {-801, {0, 0}, 78.75f, 300, {300, 0}},     {-801, {0, 0}, 102.0f, 300, {0, 0}},
        {-801, {0, 0}, 270.0f, 300, {-300, 0}},    {-801, {0, 0}, 258.75f, 300, {-300, 0}},
        {-801, {0, 0}, 0.0f, 300, {0, 0}},         {-801, {0, 0}, 180.0f, 300, {0, 0}},
        {-801, {0, 0}, 45.0f, 300, {0, 0}},        {-801, {0, 0}, 90.0f, -500, {-500, 0}},
        {-801, {50, -100}, 45.0f, 0, {127, -14}},
    };
    for (const auto& c : cases) {
        CArmyFormation formation(c.nId);
        formation.SetSlotPosition(5, c.stored);
        CArmy army(0);
        army.m_pFormation = &formation;
        army.m_ptOrigin = CPt2i(0, 0);
        army.m_Facing.SetAngle(c.fFacing);
        EXPECT_EQ(army.GetFormationPlanPoint(5, c.nShift), c.place) << c.nId << " " << c.fFacing << " " << c.nShift;
        army.m_ptOrigin = CPt2i(1000, 2000);
        army.m_ptFormationShift = CPt2i(30, -40);
        EXPECT_EQ(army.GetFormationPlanPoint(5, c.nShift), c.place + CPt2i(1030, 1960)) << "origin and advance";
    }
}
