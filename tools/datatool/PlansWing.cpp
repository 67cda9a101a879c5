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

// Division numbers 0 to 24 joined by commas, each taken off the mask; false for anything else.
bool ParseAbsent(const char* pszText, unsigned& uPresent)
{
    std::string list = pszText;
    size_t nStart = 0;
    while (true) {
        const size_t nComma = list.find(',', nStart);
        const std::string item = list.substr(nStart, nComma == std::string::npos ? std::string::npos : nComma - nStart);
        long n = 0;
        if (!DATATOOL_ParseLong(item.c_str(), 0, CArmy::MAX_DIVISION_ID, n)) return false;
        uPresent &= ~(1u << n);
        if (nComma == std::string::npos) return true;
        nStart = nComma + 1;
    }
}

// The optional keyword arguments from index 3 on, each at most once.
bool ParseOptions(int argc, char** argv, SWingState& state)
{
    bool bLevel = false, bTemper = false, bAbsent = false;
    for (int i = 3; i < argc; i += 2) {
        if (i + 1 >= argc) return false;
        const char* pszKey = argv[i];
        const char* pszValue = argv[i + 1];
        long n = 0;
        if (std::strcmp(pszKey, "level") == 0 && !bLevel && DATATOOL_ParseLong(pszValue, 1, 5, n)) {
            state.nAILevel = int(n);
            bLevel = true;
        } else if (std::strcmp(pszKey, "temper") == 0 && !bTemper && DATATOOL_ParseLong(pszValue, 1, 5, n)) {
            state.nTemperament = int(n);
            bTemper = true;
        } else if (std::strcmp(pszKey, "absent") == 0 && !bAbsent && ParseAbsent(pszValue, state.uPresent)) {
            bAbsent = true;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int DATATOOL_PlansWing(int argc, char** argv)
{
    if (argc < 3) return DATATOOL_Fail("%s", WING_USAGE);
    const int nRoutine = WING_FindRoutine(argv[1]);
    long nRoot = 0;
    SWingState state;
    state.uPresent = ALL_DIVISIONS;
    if (nRoutine < 0 || !DATATOOL_ParseLong(argv[2], -1000000, 1000000, nRoot) || !ParseOptions(argc, argv, state))
        return DATATOOL_Fail("%s", WING_USAGE);
    SWingSteps steps;
    WING_GetSteps(static_cast<EWingRoutine>(nRoutine), int(nRoot), state, steps);
    std::printf("wing %s %ld", argv[1], nRoot);
    for (int i = 0; i < steps.nCount; ++i) std::printf(" %s", WING_DescribeStep(steps.aSteps[i]).c_str());
    std::printf("\n");
    return 0;
}
