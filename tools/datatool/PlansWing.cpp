// datatool plans wing ROUTINE ROOT [level L] [temper T] [absent N,...]: the steps that one call of a wing routine
// gives for a root formation, an AI level, a temperament and the divisions left out (missing or routed).
#include <cstdio>
#include <cstring>
#include <string>

#include "ArgParse.h"
#include "Commands.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Army/WingSteps.h"
#include "Plans.h"

namespace {

constexpr const char* WING_USAGE =
    "usage: datatool plans wing HW|LW|CW|HH|LH|CH ROOT [level 1-5] [temper 1-5] [absent N,...]";
constexpr unsigned ALL_DIVISIONS = (1u << (CArmy::MAX_DIVISION_ID + 1)) - 1;

// Division numbers 0 to 24 joined by commas, each taken off the mask; false (told) for anything else.
bool ParseAbsent(const char* pszText, unsigned& uPresent)
{
    std::string list = pszText;
    size_t nStart = 0;
    while (true) {
        const size_t nComma = list.find(',', nStart);
        const std::string item = list.substr(nStart, nComma == std::string::npos ? std::string::npos : nComma - nStart);
        long n = 0;
        if (!DATATOOL_ParseLong(item.c_str(), 0, CArmy::MAX_DIVISION_ID, n))
            return DATATOOL_Fail("absent '%s' is no list of division numbers 0 to %d joined by commas", pszText,
                                 CArmy::MAX_DIVISION_ID) == 0;
        uPresent &= ~(1u << n);
        if (nComma == std::string::npos) return true;
        nStart = nComma + 1;
    }
}

// The optional keyword arguments from index 3 on, each at most once; false with what was wrong told.
bool PlansWingParseOptions(int argc, char** argv, SWingState& state)
{
    bool bLevel = false, bTemper = false, bAbsent = false;
    for (int i = 3; i < argc; i += 2) {
        const char* pszKey = argv[i];
        if (i + 1 >= argc) return DATATOOL_Fail("'%s' takes a value", pszKey) == 0;
        const char* pszValue = argv[i + 1];
        long n = 0;
        bool* pbSeen = std::strcmp(pszKey, "level") == 0    ? &bLevel
                       : std::strcmp(pszKey, "temper") == 0 ? &bTemper
                       : std::strcmp(pszKey, "absent") == 0 ? &bAbsent
                                                            : nullptr;
        if (!pbSeen) return DATATOOL_Fail("unknown option '%s': level, temper or absent", pszKey) == 0;
        if (*pbSeen) return DATATOOL_Fail("'%s' is given twice", pszKey) == 0;
        *pbSeen = true;
        if (pbSeen == &bAbsent) {
            if (!ParseAbsent(pszValue, state.uPresent)) return false;
        } else if (!DATATOOL_ArgLong(pszKey, pszValue, 1, 5, n)) {
            return false;
        } else {
            (pbSeen == &bLevel ? state.nAILevel : state.nTemperament) = int(n);
        }
    }
    return true;
}

} // namespace

int DATATOOL_PlansWing(int argc, char** argv)
{
    if (argc < 3) return DATATOOL_UsageFail(WING_USAGE, "%d arguments given: 2 or more expected", argc - 1);
    const int nRoutine = WING_FindRoutine(argv[1]);
    if (nRoutine < 0)
        return DATATOOL_UsageFail(WING_USAGE, "unknown routine '%s': HW, LW, CW, HH, LH or CH", argv[1]);
    long nRoot = 0;
    SWingState state;
    state.uPresent = ALL_DIVISIONS;
    if (!DATATOOL_ArgLong("ROOT", argv[2], -1000000, 1000000, nRoot) || !PlansWingParseOptions(argc, argv, state))
        return DATATOOL_Fail("%s", WING_USAGE);
    SWingSteps steps;
    WING_GetSteps(static_cast<EWingRoutine>(nRoutine), int(nRoot), state, steps);
    std::printf("wing %s %ld", argv[1], nRoot);
    for (int i = 0; i < steps.nCount; ++i) std::printf(" %s", WING_DescribeStep(steps.aSteps[i]).c_str());
    std::printf("\n");
    return 0;
}
