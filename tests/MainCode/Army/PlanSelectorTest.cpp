// Tests of the formation selectors' tables: the steps chosen for a root id from fixed answers, row by row, with the
// bounds of the gap, the engagement, the strength factors, the own share and the temperament.
#include <gtest/gtest.h>

#include <string>

#include "MainCode/Army/PlanSelector.h"

namespace {

// Fixed answers; an area is stronger by the factor f when f is at most its ratio.
struct SFacts final : CPlanSelector::IFacts {
    bool bEngaged = false;
    // Kept apart from bEngaged, so a case can be calm with the mark set, as the first row of root
    // -997 is, or engaged without it.
    bool bMark = false;
    int nSituation = 1;
    int nGap = 5000;
    double dCentre = 0.0;
    double dHigh = 0.0;
    double dLow = 0.0;
    // Only With changes the share; cases built by At alone stay at 0.5, below the 0.6 bound that
    // leads to root -996.
    float fShare = 0.5f;
    int nTemperament = 1;
    int nWidth = 8000;

    bool IsEngaged() override { return bEngaged; }
    bool HasEngagedMark() override { return bMark; }
    int GetSituation() override { return nSituation; }
    int GetFrontGap() override { return nGap; }
    bool IsCentreStronger(double f) override { return f <= dCentre; }
    bool IsHighFlankStronger(double f) override { return f <= dHigh; }
    bool IsLowFlankStronger(double f) override { return f <= dLow; }
    float GetOwnShare() override { return fShare; }
    int GetTemperament() override { return nTemperament; }
    int GetFieldWidth() override { return nWidth; }
};

// The facts come by value because the answers are non-const methods while the cases are read
// through a const reference; the copy gives the selector an object it can call.
std::string Steps(int nRootId, SFacts facts)
{
    CPlanSelector::SSteps steps;
    CPlanSelector::Choose(nRootId, facts, steps);
    std::string s;
    for (int i = 0; i < steps.nCount; ++i) {
        const CPlanSelector::SStep& step = steps.aSteps[static_cast<size_t>(i)];
        if (!s.empty()) s += ' ';
        s += CPlanSelector::GetStepLabel(step.eStep);
        // The value is printed for these three kinds only. Two steps such as a switch to -822 and
        // an advance of 300 read "to-822 Adv?300", so the expected text fixes the order as well as
        // the numbers.
        if (step.eStep == CPlanSelector::STEP_ADVANCE || step.eStep == CPlanSelector::STEP_ADVANCE_IN_PLACE ||
            step.eStep == CPlanSelector::STEP_SWITCH)
            s += std::to_string(step.nValue);
    }
    return s;
}

// Case builders: engaged or not, the situation, the gap, then the strengths (centre, high, low).
SFacts At(bool bEngaged, int nSituation, int nGap, double c = 0.0, double h = 0.0, double l = 0.0)
{
    // Temperament 1, share 0.5 and an unset mark stay from the defaults. At(ENG, ...) is therefore
    // engaged without the mark, and a case that needs the mark has to go through With.
    SFacts f;
    f.bEngaged = bEngaged;
    f.nSituation = nSituation;
    f.nGap = nGap;
    f.dCentre = c;
    f.dHigh = h;
    f.dLow = l;
    return f;
}
// Wraps a case from At and changes its own copy. It writes all three fields on each call, so a
// second With around the first would put the share and the mark back to their defaults unless they
// are passed again.
SFacts With(SFacts f, int nTemperament, float fShare = 0.5f, bool bMark = false)
{
    f.nTemperament = nTemperament;
    f.fShare = fShare;
    f.bMark = bMark;
    return f;
}

struct SCase {
    int nRootId;
    SFacts facts;
    const char* pszSteps;
};

// The message names the root and the row's place in its list, counted from 0, since the facts
// themselves are not printed. Inserting a row shifts the numbers of those after it.
void ExpectCases(std::initializer_list<SCase> cases)
{
    int nRow = 0;
    for (const SCase& c : cases) {
        EXPECT_EQ(Steps(c.nRootId, c.facts), c.pszSteps) << "root " << c.nRootId << " case " << nRow;
        ++nRow;
    }
}

constexpr bool ENG = true;
constexpr bool CALM = false;
// Names for two of the situation codes handed to At; the other codes are written as plain numbers
// in the rows. The two are separate inputs, although several roots answer them alike.
constexpr int NO_CONTACT = 1;
constexpr int HOLD = 1024;

} // namespace

TEST(PlanSelectorTest, WingFormationsEngagedTakeTheFlankChoice)
{
    ExpectCases({
        {-999, At(ENG, 4, 500, 0, 2.0, 2.0), "Adv?200 HW LW Push"},
        {-999, At(ENG, 4, 500, 0, 1.9, 2.0), "Adv?200 LW HH Push"},
        {-999, At(ENG, 4, 500, 0, 2.0, 1.9), "Adv?200 HW LH Push"},
        {-999, At(ENG, 4, 500), "Adv?200 HH LH Push"},
        {-999, At(ENG, NO_CONTACT, 500), "HH LH"},
        {-998, At(ENG, 64, 500), "Adv?1500 CW HH LH Push"},
        {-998, At(ENG, NO_CONTACT, 500, 0, 0, 2.0), "LW HH CH HH LH"},
        {-998, At(ENG, NO_CONTACT, 500), "CH HH LH"},
        {-995, At(ENG, 128, 500, 0, 2.0), "Adv?200 CH HW LH Push"},
        {-995, At(ENG, NO_CONTACT, 500), "HH LH CH"},
        {-993, At(ENG, 4, 500), "Adv?200 CW HW LW Push"},
        {-991, At(ENG, 4, 500), "Adv?200 HH LH CW Push"},
        {-986, At(ENG, 4, 500, 0, 2.0, 2.0), "Adv?300 HW LW Push"},
        {-984, At(ENG, 4, 500), "Clear Adv?200 CW HH LH Push"},
        {-984, At(ENG, NO_CONTACT, 500), "HH LH CH"},
        {102, At(ENG, 512, 500, 0, 2.0), "Adv?200 HW LH Push"},
        {102, At(ENG, HOLD, 500), "HH LH"},
    });
}

// Above a gap of 1200 the strengths decide between a switch, an advance and nothing; at 1200 or
// less most of these roots advance in place of switching. Root -995 advances with its wings even
// at a gap of 5000, and -984 puts Clear before either outcome.
TEST(PlanSelectorTest, WingFormationsInContactSwitchByGapAndStrength)
{
    // The share bound is tested in float on purpose of the value used: 0.6f widened to double is
    // about 0.600000024, so a comparison with the double 0.6 would count it as above and turn the
    // expected to-985 into to-996.
    ExpectCases({
        {-999, At(CALM, 4, 1201, 1.5), "Adv200"},
        {-999, At(CALM, 4, 1201, 1.4), "to-985"},
        {-999, With(At(CALM, 4, 1201, 1.4), 1, 0.61f), "to-996"},
        // An own share of exactly 0.6 is not above it.
        {-999, With(At(CALM, 4, 1201, 1.4), 1, 0.6f), "to-985"},
        {-999, At(CALM, 4, 1200, 9.0), "Adv300 HH LH"},
        {-999, At(CALM, NO_CONTACT, 100), ""},
        {-998, At(CALM, 4, 1300, 1.5), "Adv?300 CW HW LW"},
        {-998, At(CALM, 4, 1300, 1.4), "to-985"},
        {-998, At(CALM, 4, 1200, 9.0), ""},
        {-996, At(CALM, 4, 1300, 2.0), "to-994"},
        {-996, At(CALM, 4, 1300, 1.9), ""},
        {-996, At(CALM, 4, 1200, 2.0), "Adv?300 CH HW LW"},
        {-995, At(CALM, 4, 5000), "Adv?300 CH HW LW"},
        {-994, With(At(CALM, 4, 1300, 1.4), 1, 0.7f), "to-996"},
        {-993, At(CALM, 4, 1300, 0, 2.0), "to-997"},
        {-993, At(CALM, 4, 1300, 0, 1.9), ""},
        {-993, At(CALM, 4, 1200), "Adv?300 CW HW LW"},
        {-992, At(CALM, 4, 1300, 2.0), "to-985"},
        {-991, At(CALM, 4, 1300, 2.5), "to-998"},
        {-991, At(CALM, 4, 1200, 2.5), "Adv?700"},
        {-987, At(CALM, 4, 1200, 2.0), ""},
        {-987, At(CALM, 4, 1201, 2.0), "to-994"},
        {-987, At(CALM, 4, 1201, 1.9), "Adv300 CH HW LW"},
        {-986, At(CALM, 4, 1201, 0, 2.0), "to-997"},
        {-986, At(CALM, 4, 1201, 0, 1.9), "Adv300 CW HW LW"},
        {-984, At(CALM, 4, 1201), "Clear to-985"},
        {-984, At(CALM, 4, 1200), "Clear Adv?300 CH HW LW"},
        {102, At(CALM, 4, 1201, 1.5), "to-988"},
        {102, With(At(CALM, 4, 1201, 1.4), 1, 0.7f), "to-996"},
        {102, At(CALM, 4, 1201, 1.4), "to-985"},
        {102, At(CALM, 4, 1200, 1.5), "Adv?300 CH HW LW"},
    });
}

// Closeness means a gap below 200 for -998, -991 and -984. Root -994 switches even at 5000, root
// 102 gives nothing even at 100, and -984 switches only when the gap passes 1200 and the centre
// reaches 2.0 together.
TEST(PlanSelectorTest, WingFormationsWithoutContactHoldOnlyWhenClose)
{
    ExpectCases({
        {-998, At(CALM, NO_CONTACT, 199), "CH HH LH"},
        {-998, At(CALM, NO_CONTACT, 200), ""},
        {-994, At(CALM, NO_CONTACT, 5000), "to-985"},
        {-991, At(CALM, HOLD, 1201), "to-985"},
        {-991, At(CALM, HOLD, 150), "CH HH LH"},
        {-984, At(CALM, NO_CONTACT, 1201, 2.0), "to-985"},
        {-984, At(CALM, NO_CONTACT, 1201, 1.9), ""},
        {-984, At(CALM, NO_CONTACT, 199), "CH HH LH"},
        {102, At(CALM, NO_CONTACT, 100), ""},
    });
}

// Here the situation code itself picks the steps. For root -989 engaged at gap 500, codes 512 and
// 128 give HW CH LH, 256 gives LW CH HH, 4 gives LH CW HH, and 8 leaves the advance alone. Without
// contact the flank ratios decide again. Root 103 enters its phase when engaged, whatever the gap
// of 5000, or when calm in contact at 299; at 300 it only advances.
TEST(PlanSelectorTest, CodeDrivenWingFormations)
{
    ExpectCases({
        {-989, At(ENG, 512, 500), "Adv?200 HW CH LH"},
        {-989, At(ENG, 128, 500), "Adv?200 HW CH LH"},
        {-989, At(ENG, 256, 500), "Adv?200 LW CH HH"},
        {-989, At(ENG, 4, 500), "Adv?200 LH CW HH"},
        {-989, At(ENG, 8, 500), "Adv?200"},
        {-989, At(ENG, NO_CONTACT, 500, 0, 0, 2.0), "CH LW HH"},
        {-989, At(CALM, 4, 1300, 2.0), "to-988"},
        {-989, At(CALM, 4, 1200), "Adv300 CH HW LW"},
        {-989, With(At(CALM, 4, 1200), 4), "Adv200"},
        // Root 103: engaged or closer than 300 in contact: the stage phase, then the wing by the code.
        {103, At(ENG, 4, 5000, 7.0), "Phase CW Push"},
        {103, At(ENG, 128, 5000, 6.9), "Phase HW Push"},
        {103, At(ENG, 2, 5000), "Phase HW Push"},
        {103, At(CALM, 64, 299), "Phase LW Push"},
        {103, At(CALM, 8, 299), "Phase LW Push"},
        {103, At(ENG, NO_CONTACT, 5000), "CH"},
        {103, At(CALM, 4, 300), "Adv300"},
        {103, With(At(CALM, HOLD, 699), 5), "CH"},
        {103, At(CALM, 4096, 699), "CH"},
        {103, At(CALM, HOLD, 700), ""},
    });
}

// From temperament 3 up the special step needs the mark or closeness: -997 gives SG at 99 and
// nothing at 100, -988 gives EP at 299 and nothing at 300. Temperaments 1 and 2 follow wing rows
// instead. For -997 a centre of 2.5 switches to -988 only while the high flank stays below 2.0.
TEST(PlanSelectorTest, SpecialPlanRootsByTemperament)
{
    ExpectCases({
        {-997, With(At(CALM, 1, 5000), 3, 0.5f, true), "SG"},
        {-997, With(At(CALM, 4, 5000), 3), "Adv?300"},
        {-997, With(At(CALM, HOLD, 99), 5), "SG"},
        {-997, With(At(CALM, HOLD, 100), 3), ""},
        {-997, With(At(ENG, 4, 500), 2), "Adv?200 CW HW LW Push"},
        {-997, With(At(CALM, 4, 1300, 2.5, 1.9), 2), "to-988"},
        {-997, With(At(CALM, 4, 1300, 2.5, 2.0), 2), ""},
        {-997, With(At(CALM, 4, 1200), 1), "Adv?300 CW HW LW"},
        {-988, With(At(ENG, 4, 500), 4, 0.5f, true), "EP"},
        {-988, With(At(CALM, NO_CONTACT, 299), 3), "EP"},
        {-988, With(At(CALM, NO_CONTACT, 300), 3), ""},
        {-988, With(At(CALM, 4, 1300, 0, 2.0), 1), "to-997"},
        {-988, With(At(CALM, 4, 1300, 0, 1.9), 1), "Adv?300"},
        {-988, With(At(CALM, NO_CONTACT, 199), 2), "CH HH LH"},
        {-985, With(At(ENG, 4, 500), 3, 0.5f, true), ""},
        {-985, With(At(ENG, 4, 500), 3), "Adv?300"},
        {-985, With(At(CALM, 4, 1300, 2.0), 1), "to-994"},
        {-985, With(At(CALM, 4, 800), 2), "Adv300 CH HW LW"},
        {-985, With(At(ENG, NO_CONTACT, 800), 1), "HH LH"},
    });
}

// Temperament 5, the mark and ratios of 9 would favour other choices if the rows were consulted,
// so the bare form shows that engagement is settled first, even at a gap of 5000.
TEST(PlanSelectorTest, PlannedFormationsRunTheirFormOnceEngaged)
{
    for (int nRootId = -826; nRootId <= -801; ++nRootId) {
        // Two roots of the range have a form label of their own; the other 24 share the plain one.
        const char* pszForm = nRootId == -819 ? "FP-r" : nRootId == -824 ? "FP-x" : "FP";
        EXPECT_EQ(Steps(nRootId, With(At(ENG, 4, 5000, 9, 9, 9), 5, 0.5f, true)), pszForm) << nRootId;
    }
    // -800 and -827 lie just outside the range looped over above. Choosing for a root without a
    // selector is allowed and gives no steps, even for engaged facts with high ratios.
    for (int nRootId : {-990, -1000, -983, -800, -827, 3, 7, 10, 133, 0}) {
        EXPECT_FALSE(CPlanSelector::HasSelector(nRootId)) << nRootId;
        EXPECT_EQ(Steps(nRootId, At(ENG, 4, 0, 9, 9, 9)), "") << nRootId;
    }
}

// Calm cases meet a gap gate before the strength rows, and the gate differs by root: -812 runs its
// form at 299 and holds at 300, -814 still runs it at 799, and -816 does not run it even at 100. A
// switch to the root itself, as for -802, is a real step and is expected as such.
TEST(PlanSelectorTest, PlannedFormationsGateThenRows)
{
    // Strength can come before the form inside the gate. Root -807 at gap 299 with the low flank
    // at 1.5 switches to -808 when the high flank is 1.5 too, and runs FP when it is 1.4. Root
    // -803 at 700 picks its target by temperament: 4 gives -809, 3 gives -810, 2 gives itself.
    ExpectCases({
        {-801, At(CALM, 4, 1300, 0, 1.0), "to-822 Adv?300"},
        {-801, With(At(CALM, NO_CONTACT, 1300), 4), "to-820"},
        {-801, With(At(CALM, NO_CONTACT, 1300), 3), ""},
        {-801, At(CALM, NO_CONTACT, 299), "FP"},
        {-802, At(CALM, NO_CONTACT, 1300), "to-802"},
        {-803, With(At(CALM, NO_CONTACT, 700), 4), "to-809"},
        {-803, With(At(CALM, NO_CONTACT, 700), 3), "to-810"},
        {-803, With(At(CALM, NO_CONTACT, 700), 2), "to-803"},
        {-803, At(CALM, NO_CONTACT, 800), ""},
        {-803, At(CALM, 4, 1300, 1.5), "to-806 Adv?300"},
        {-804, At(CALM, NO_CONTACT, 2000, 0, 1.0), ""},
        {-804, At(CALM, NO_CONTACT, 1999, 0, 1.0), "to-808"},
        {-805, At(CALM, 4, 1300, 0, 0, 1.5), "to-807"},
        {-805, At(CALM, NO_CONTACT, 1300, 0, 9.0), ""},
        {-805, At(CALM, 4, 299), "FP"},
        {-805, At(CALM, 4, 300), "Adv?300"},
        {-806, At(CALM, 4, 1300, 0.9), "to-810"},
        {-806, At(CALM, 4, 1300, 1.0), "Hold"},
        {-806, At(CALM, NO_CONTACT, 1300), "to-809"},
        {-806, At(CALM, 4, 299), "FP"},
        {-807, At(CALM, NO_CONTACT, 1300, 0, 0, 1.5), "Hold"},
        {-807, At(CALM, NO_CONTACT, 1300, 1.75), "to-806"},
        {-807, At(CALM, NO_CONTACT, 1300, 0, 2.0), "to-808"},
        {-807, At(CALM, NO_CONTACT, 299, 0, 1.5, 1.5), "to-808"},
        {-807, At(CALM, NO_CONTACT, 299, 0, 1.4, 1.5), "FP"},
        {-808, At(CALM, NO_CONTACT, 1300, 0, 1.0, 2.0), "Hold"},
        {-808, At(CALM, NO_CONTACT, 1300, 0, 0.9, 2.0), "to-807"},
        {-808, At(CALM, NO_CONTACT, 299, 0, 1.0), "to-808"},
        {-808, At(CALM, NO_CONTACT, 299, 0, 0.9, 2.0), "FP"},
        {-809, At(CALM, NO_CONTACT, 799, 1.75), "to-806"},
        {-809, At(CALM, NO_CONTACT, 800, 1.75), "Hold"},
        {-810, At(CALM, NO_CONTACT, 299, 0, 0, 1.5), "to-807"},
        {-811, At(CALM, NO_CONTACT, 299, 1.5), "to-811"},
        {-811, At(CALM, NO_CONTACT, 299, 0, 1.5), "to-817"},
        {-812, At(CALM, 4, 299), "FP"},
        {-812, At(CALM, 4, 300), "Hold"},
        {-814, At(CALM, NO_CONTACT, 799), "FP"},
        {-815, At(CALM, NO_CONTACT, 800), "Hold"},
        {-816, At(CALM, 4, 100), "Adv?300"},
        {-816, At(CALM, NO_CONTACT, 100), ""},
        {-817, At(CALM, 4, 1300, 0, 1.5), "Adv?300"},
        {-817, At(CALM, NO_CONTACT, 1300, 0, 0, 1.5), "to-818"},
        {-818, At(CALM, NO_CONTACT, 1300), "to-811"},
        {-819, At(CALM, NO_CONTACT, 299), "FP-r"},
        {-820, At(CALM, NO_CONTACT, 1300), ""},
        {-821, At(CALM, NO_CONTACT, 1300, 0, 0, 1.0), ""},
        {-821, At(CALM, NO_CONTACT, 1300), "to-820"},
        {-822, At(CALM, NO_CONTACT, 1300, 0, 0, 1.5), "to-821"},
        {-823, At(CALM, NO_CONTACT, 1999), "Adv300"},
        {-823, At(CALM, NO_CONTACT, 2000), ""},
        {-824, At(CALM, NO_CONTACT, 299), "FP-x"},
        {-826, At(CALM, 4, 299), "Adv?300"},
    });
}
