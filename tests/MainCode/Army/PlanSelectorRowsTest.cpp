// Row tests of the wing formations' selectors: every root's four cases (engaged or not, in contact or not) with
// each flank choice, and the temperament rows of the special-plan roots, beside the bound cases of
// PlanSelectorTest.cpp.
#include <gtest/gtest.h>

#include <string>

#include "MainCode/Army/PlanSelector.h"

namespace {

// A case's answers: engaged, the situation, the front gap, and the factors up to which the centre, the high flank
// and the low flank count as stronger; the temperament and the own share.
struct SRowFacts final : CPlanSelector::IFacts {
    bool bEngaged = false;
    int nSituation = 1;
    int nGap = 0;
    // At 0.0 an area is stronger by no positive factor. A ratio of 1.5 answers true for the factor
    // 1.5 and false for 2.0, so a row sits exactly on a bound when its ratio equals the factor
    // asked for.
    double dCentre = 0.0, dHigh = 0.0, dLow = 0.0;
    int nTemperament = 1;
    // No row carries a share, so each one runs at 0.5; choices that need a larger share cannot be
    // reached from this table.
    float fShare = 0.5f;

    bool IsEngaged() override { return bEngaged; }
    // The mark follows bEngaged here, so an engaged row sets both answers at once and cannot tell
    // which of them the selector asked for.
    bool HasEngagedMark() override { return bEngaged; }
    int GetSituation() override { return nSituation; }
    int GetFrontGap() override { return nGap; }
    bool IsCentreStronger(double f) override { return f <= dCentre; }
    bool IsHighFlankStronger(double f) override { return f <= dHigh; }
    bool IsLowFlankStronger(double f) override { return f <= dLow; }
    float GetOwnShare() override { return fShare; }
    int GetTemperament() override { return nTemperament; }
    int GetFieldWidth() override { return 8000; }
};

struct SRow {
    int nRootId;
    bool bEngaged;
    int nSituation, nGap;
    double dCentre, dHigh, dLow;
    int nTemperament;
    // The labels in the order the selector gives them, parted by single spaces; an empty text
    // means that no step is chosen.
    const char* pszSteps;
};

// Builds fresh facts for the row, lets the selector fill the steps and writes them as one text, so
// that both the choice and its order are compared.
std::string Steps(const SRow& row)
{
    SRowFacts facts;
    facts.bEngaged = row.bEngaged;
    facts.nSituation = row.nSituation;
    facts.nGap = row.nGap;
    facts.dCentre = row.dCentre;
    facts.dHigh = row.dHigh;
    facts.dLow = row.dLow;
    facts.nTemperament = row.nTemperament;
    CPlanSelector::SSteps steps;
    CPlanSelector::Choose(row.nRootId, facts, steps);
    std::string s;
    for (int i = 0; i < steps.nCount; ++i) {
        const CPlanSelector::SStep& step = steps.aSteps[static_cast<size_t>(i)];
        if (!s.empty()) s += ' ';
        s += CPlanSelector::GetStepLabel(step.eStep);
        // Only advances and switches print their value, straight after the label: a switch to root
        // -994 reads "to-994", the minus being the number's own sign. A value on another kind of
        // step would go unnoticed by these tests.
        if (step.eStep == CPlanSelector::STEP_ADVANCE || step.eStep == CPlanSelector::STEP_ADVANCE_IN_PLACE ||
            step.eStep == CPlanSelector::STEP_SWITCH)
            s += std::to_string(step.nValue);
    }
    return s;
}

constexpr bool E = true;
constexpr bool N = false;
// Both flanks, the low flank only, the high flank only stronger by 2.0; none.
constexpr double S = 2.0;

// A failed row does not stop the ones after it, and the message repeats the row's inputs, so a
// failure can be found without counting rows.
void ExpectRows(std::initializer_list<SRow> rows)
{
    for (const SRow& row : rows)
        EXPECT_EQ(Steps(row), row.pszSteps) << "root " << row.nRootId << (row.bEngaged ? " engaged" : " calm")
                                            << " situation " << row.nSituation << " gap " << row.nGap << " C "
                                            << row.dCentre << " H " << row.dHigh << " L " << row.dLow << " T "
                                            << row.nTemperament;
}

} // namespace

// All rows share situation 4 and gap 500, so only the root and the flank ratios vary. For root
// -995 a stronger flank gives CH, while no stronger flank gives CW with HH LH. Root -986 differs:
// with no stronger flank it gives CW HW LW. The advance is 1500 for -998, 300 for -986 and 200 for
// the others.
TEST(PlanSelectorRows, EngagedInContactTheWingChoiceOfEachRoot)
{
    ExpectRows({
        {-998, E, 4, 500, 0, S, S, 1, "Adv?1500 HW LW Push"},
        {-998, E, 4, 500, 0, 0, S, 1, "Adv?1500 LW HH Push"},
        {-998, E, 4, 500, 0, S, 0, 1, "Adv?1500 HW LH Push"},
        {-996, E, 4, 500, 0, 0, 0, 1, "Adv?200 HH LH Push"},
        {-996, E, 4, 500, 0, 0, S, 1, "Adv?200 LW HH Push"},
        {-995, E, 4, 500, 0, S, S, 1, "Adv?200 CH HW LW Push"},
        {-995, E, 4, 500, 0, 0, S, 1, "Adv?200 CH LW HH Push"},
        {-995, E, 4, 500, 0, 0, 0, 1, "Adv?200 CW HH LH Push"},
        {-994, E, 4, 500, 0, 0, 0, 1, "Adv?200 HH LH Push"},
        {-994, E, 4, 500, 0, S, S, 1, "Adv?200 HW LW Push"},
        {-993, E, 4, 500, 0, S, 0, 1, "Adv?200 HW LH Push"},
        {-992, E, 4, 500, 0, S, 0, 1, "Adv?200 CH HW LH Push"},
        {-992, E, 4, 500, 0, 0, 0, 1, "Adv?200 CW HH LH Push"},
        {-991, E, 4, 500, 0, 0, S, 1, "Adv?200 LW HH Push"},
        {-987, E, 4, 500, 0, 0, 0, 1, "Adv?200 HH LH Push"},
        {-987, E, 4, 500, 0, S, S, 1, "Adv?200 HW LW Push"},
        {-986, E, 4, 500, 0, 0, 0, 1, "Adv?300 CW HW LW Push"},
        {-986, E, 4, 500, 0, 0, S, 1, "Adv?300 LW HH Push"},
        {-984, E, 4, 500, 0, S, S, 1, "Clear Adv?200 CH HW LW Push"},
        {102, E, 4, 500, 0, 0, 0, 1, "Adv?200 HH LH Push"},
        {102, E, 4, 500, 0, S, S, 1, "Adv?200 HW LW Push"},
    });
}

// No row here advances or pushes. Flank strength still counts for -998, whose flank steps come
// before CH HH LH, and for -989, where they follow CH; -996 and 102 give the same steps even with
// both flanks at 2.0.
TEST(PlanSelectorRows, EngagedWithoutContactEachRootHolds)
{
    ExpectRows({
        {-998, E, 1, 500, 0, S, S, 1, "HW LW CH HH LH"},
        {-998, E, 1, 500, 0, S, 0, 1, "HW LH CH HH LH"},
        {-996, E, 1, 500, 0, S, S, 1, "CH HH LH"},
        {-994, E, 1, 500, 0, 0, 0, 1, "HH LH"},
        {-993, E, 1, 500, 0, 0, 0, 1, "CH HH LH"},
        {-992, E, 1, 500, 0, 0, 0, 1, "HH LH CH"},
        {-991, E, 1, 500, 0, 0, 0, 1, "CH HH LH"},
        {-989, E, 1, 500, 0, S, S, 1, "CH HW LW"},
        {-989, E, 1, 500, 0, S, 0, 1, "CH HW LH"},
        {-989, E, 1, 500, 0, 0, 0, 1, "CH HH LH"},
        {-987, E, 1, 500, 0, 0, 0, 1, "CH HH LH"},
        {-986, E, 1, 500, 0, 0, 0, 1, "CH HH LH"},
        {102, E, 1024, 500, 0, S, S, 1, "HH LH"},
    });
}

// The gaps lie on both sides of one bound: 1201 is above it, 1200 is not. Root -994 at 1201
// advances with a centre ratio of 1.5 and switches to -985 with 1.4, but at 1200 even a ratio of
// 9.0 gives the shorter-gap steps.
TEST(PlanSelectorRows, CalmInContactEachRootAdvancesOrSwitches)
{
    ExpectRows({
        {-999, N, 4, 1201, 1.5, 0, 0, 1, "Adv200"},
        {-996, N, 4, 1201, 2.0, 0, 0, 1, "to-994"},
        {-994, N, 4, 1201, 1.5, 0, 0, 1, "Adv200"},
        {-994, N, 4, 1201, 1.4, 0, 0, 1, "to-985"},
        {-994, N, 4, 1200, 9.0, 0, 0, 1, "Adv?300 HH LH"},
        {-993, N, 4, 1201, 0, 2.0, 0, 1, "to-997"},
        {-992, N, 4, 1201, 1.9, 0, 0, 1, ""},
        {-992, N, 4, 1200, 9.0, 0, 0, 1, "Adv?300 CH HW LW"},
        {-991, N, 4, 1201, 2.4, 0, 0, 1, ""},
        {-989, N, 4, 1201, 1.9, 0, 0, 1, ""},
        {-986, N, 4, 1200, 0, 2.0, 0, 1, ""},
        {102, N, 4, 1201, 1.5, 0, 0, 1, "to-988"},
    });
}

// For the eight looped roots 199 holds and 200 gives nothing, and situation 1024 acts like
// situation 1 at 199.
TEST(PlanSelectorRows, CalmWithoutContactEachRootHoldsBelow200)
{
    for (int nRootId : {-998, -996, -995, -993, -992, -989, -987, -986}) {
        ExpectRows({
            {nRootId, N, 1, 199, 0, 0, 0, 1, "CH HH LH"},
            {nRootId, N, 1, 200, 0, 0, 0, 1, ""},
            {nRootId, N, 1024, 199, 0, 0, 0, 1, "CH HH LH"},
        });
    }
    // Roots that leave the common pattern: -999 gives nothing even at 199, -994 switches instead
    // of holding, and -991 and -984 still give nothing at a gap of exactly 1200.
    ExpectRows({
        {-999, N, 1, 199, 0, 0, 0, 1, ""},
        {-994, N, 1, 199, 0, 0, 0, 1, "to-985"},
        {-991, N, 1, 1200, 0, 0, 0, 1, ""},
        {-991, N, 1, 199, 0, 0, 0, 1, "CH HH LH"},
        {-984, N, 1, 1200, 2.0, 0, 0, 1, ""},
    });
}

// The engaged rows have the mark set too, and temperaments 1 and 2 still get ordinary wing steps.
// Root -985 without contact at gap 199 shows the split by temperament: 2 holds, 3 gives nothing.
TEST(PlanSelectorRows, TheSpecialPlanRootsOfTheCalmerTemperaments)
{
    ExpectRows({
        {-997, E, 4, 500, 0, S, S, 2, "Adv?200 HW LW Push"},
        {-997, E, 4, 500, 0, 0, 0, 1, "Adv?200 CW HW LW Push"},
        {-997, E, 1, 500, 0, 0, 0, 2, "CH HH LH"},
        {-997, N, 4, 1201, 2.4, 0, 0, 1, ""},
        {-997, N, 1, 199, 0, 0, 0, 1, "CH HH LH"},
        {-997, N, 1, 200, 0, 0, 0, 2, ""},
        {-988, E, 4, 500, 0, 0, S, 2, "Adv?200 LW HH Push"},
        {-988, E, 4, 500, 0, 0, 0, 1, "Adv?200 CW HW LW Push"},
        {-988, E, 1, 500, 0, 0, 0, 1, "CH HH LH"},
        {-988, N, 4, 1200, 0, 2.0, 0, 2, "Adv?300"},
        {-985, E, 4, 500, 0, S, 0, 1, "Adv?200 HW LH Push"},
        {-985, E, 4, 500, 0, 0, 0, 2, "Adv?200 HH LH Push"},
        {-985, N, 4, 1201, 1.9, 0, 0, 1, ""},
        {-985, N, 1, 199, 0, 0, 0, 2, "CH HH LH"},
        {-985, N, 1, 199, 0, 0, 0, 3, ""},
        {-985, N, 4, 1201, 0, 0, 0, 4, "Adv?300"},
    });
}
