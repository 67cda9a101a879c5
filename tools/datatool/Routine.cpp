// datatool routine: the planned formations' battle-plan routine: its slot steps for lists of given sizes (table), the
// place of a slot (slot), the range check's reach (reach) and a run on the demo battle (GAMEFOLDER form).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ArgParse.h"
#include "Commands.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Units/ArmyFormation.h"

namespace {

constexpr const char* TABLE_USAGE = "usage: datatool routine table FORM SITUATION NC NL NH NF";
constexpr const char* SLOT_USAGE = "usage: datatool routine slot FORM X Y FACING SHIFT";
constexpr const char* REACH_USAGE = "usage: datatool routine reach TEMPER CLASS DIST";
constexpr long MAX_COORDINATE = 1000000;

// Prints one item for each step the routine yields, as list letter and index, then slot, type and
// shift: "C0:4:1:0" is the first entry of the centre list with slot 4, type 1 and shift 0.
int RunTable(int argc, char** argv)
{
    long nId = 0, nSituation = 0;
    long anSizes[4] = {};
    // argv[0] holds the form's name, hence argc - 1. The count is tested first, and the || chain
    // stops there, so no missing argument is read.
    if (!DATATOOL_ArgCountIs(argc - 1, 6) || !DATATOOL_ArgLong("FORM", argv[1], -1000000, 1000000, nId) ||
        !DATATOOL_ArgLong("SITUATION", argv[2], 0, 0x7fffffff, nSituation))
        return DATATOOL_Fail("%s", TABLE_USAGE);
    const char* const apszSizes[4] = {"NC", "NL", "NH", "NF"};
    for (int i = 0; i < 4; ++i)
        if (!DATATOOL_ArgLong(apszSizes[i], argv[3 + i], 0, 25, anSizes[i])) return DATATOOL_Fail("%s", TABLE_USAGE);
    // The id is turned into the form number that the walk and step calls below take; a negative
    // result means that the formation has no such routine.
    const int nForm = CArmy::GetFormationPlanForm(int(nId));
    if (nForm < 0) return DATATOOL_Fail("formation %ld runs no battle-plan routine (-826 to -801 do)", nId);
    // The sizes come as centre, low flank, high flank, force group.
    const int anListOfSize[4] = {CArmy::FORMATION_PLAN_CENTRE, CArmy::FORMATION_PLAN_LOW, CArmy::FORMATION_PLAN_HIGH,
                                 CArmy::FORMATION_PLAN_FORCE};
    long anCount[4] = {};
    // Reorders the sizes from argument order to list number, because the walk names its lists by
    // number. Sizes 3 2 2 1 put 3 at the centre's index and 1 at the force group's.
    for (int i = 0; i < 4; ++i) anCount[anListOfSize[i]] = anSizes[i];
    std::printf("table %ld %ld", nId, nSituation);
    int anLists[4] = {};
    // The walk fills anLists with the lists in the order they are handled and returns how many
    // entries count; the rest of the array is not read.
    const int nWalks = CArmy::GetFormationPlanWalk(nForm, int(nSituation), anLists);
    for (int w = 0; w < nWalks; ++w)
        for (int i = 0; i < anCount[anLists[w]]; ++i) {
            int nSlot = 0, nType = 0, nShift = 0;
            // An entry for which no step is given is left out, so the printed indexes of a list
            // can have gaps. The letters of "FCLH" must stay in the order of the list numbers.
            if (CArmy::GetFormationPlanStep(nForm, int(nSituation), anLists[w], i, nSlot, nType, nShift))
                std::printf(" %c%d:%d:%d:%d", "FCLH"[anLists[w]], i, nSlot, nType, nShift);
        }
    std::printf("\n");
    return 0;
}

int RunSlot(int argc, char** argv)
{
    long nId = 0, x = 0, y = 0, nShift = 0;
    double dFacing = 0.0;
    if (!DATATOOL_ArgCountIs(argc - 1, 5) || !DATATOOL_ArgLong("FORM", argv[1], -1000000, 1000000, nId) ||
        !DATATOOL_ArgLong("X", argv[2], -MAX_COORDINATE, MAX_COORDINATE, x) ||
        !DATATOOL_ArgLong("Y", argv[3], -MAX_COORDINATE, MAX_COORDINATE, y) ||
        !DATATOOL_ArgNumber("FACING", argv[4], 0.0, 360.0, true, dFacing) ||
        !DATATOOL_ArgLong("SHIFT", argv[5], -MAX_COORDINATE, MAX_COORDINATE, nShift))
        return DATATOOL_Fail("%s", SLOT_USAGE);
    // A formation with just slot 0 placed is enough for one point. It is declared before the army,
    // which keeps a pointer to it, and so is destroyed after it.
    CArmyFormation formation{static_cast<int>(nId)};
    formation.SetSlotPosition(0, CPt2i(int(x), int(y)));
    CArmy army(0);
    army.m_pFormation = &formation;
    // With the army's origin at (0, 0), the resulting point is itself the offset that gets
    // printed.
    army.m_ptOrigin = CPt2i(0, 0);
    army.m_Facing.SetAngle(float(dFacing));
    const CPt2i offset = army.GetFormationPlanPoint(0, int(nShift));
    std::printf("slot %d %d\n", offset.x, offset.y);
    return 0;
}

int RunReach(int argc, char** argv)
{
    long nTemperament = 0, nClass = 0, nDistance = 0;
    if (!DATATOOL_ArgCountIs(argc - 1, 3) || !DATATOOL_ArgLong("TEMPER", argv[1], 0, 5, nTemperament) ||
        !DATATOOL_ArgLong("CLASS", argv[2], 0, 15, nClass) ||
        !DATATOOL_ArgLong("DIST", argv[3], 0, 100000000, nDistance))
        return DATATOOL_Fail("%s", REACH_USAGE);
    const int nReach = CArmy::GetFormationPlanReach(int(nTemperament), int(nClass));
    // The comparison is strict: with a reach of 500, distance 499 prints type 1 and distance 500
    // prints type 2.
    std::printf("reach %d type %d\n", nReach, nDistance < nReach ? 1 : 2);
    return 0;
}

} // namespace

// The three form names are tested before anything else, so a game folder called "table" has to be
// given as "./table". Other input, an empty argument list included, goes to DATATOOL_RoutineRun,
// which checks the count itself.
int DATATOOL_Routine(int argc, char** argv)
{
    if (argc >= 1 && std::strcmp(argv[0], "table") == 0) return RunTable(argc, argv);
    if (argc >= 1 && std::strcmp(argv[0], "slot") == 0) return RunSlot(argc, argv);
    if (argc >= 1 && std::strcmp(argv[0], "reach") == 0) return RunReach(argc, argv);
    return DATATOOL_RoutineRun(argc, argv);
}
