// Tests of the wing routines' step tables: rows by root, the low flank's mirror with its exceptions, the holding
// high flank's mirror and own rows, the conditions on AI level, temperament and present divisions.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "MainCode/Army/WingSteps.h"

namespace {

// One call of a wing routine and its expected text. The absent list does not own its numbers, so a
// case is meant to be written inside the call that uses it and not kept after that.
struct SWingCase {
    EWingRoutine eRoutine;
    int nRoot;
    int nLevel;
    int nTemperament;
    // Division numbers taken out of the presence mask; an empty list leaves every one of them
    // present.
    std::initializer_list<int> absent;
    const char* pszSteps;
};

std::string Steps(const SWingCase& c)
{
    SWingState state;
    state.nAILevel = c.nLevel;
    state.nTemperament = c.nTemperament;
    // Bits 0 to 24 set, one for each division number, so that a row's steps are dropped or
    // replaced only because of the numbers the case takes out.
    state.uPresent = 0x1ffffff;
    // Clears one bit for each absent number: {3, 6} removes 0x8 and 0x40 and leaves 0x1ffffb7. The
    // numbers have to stay below the width of the mask, since a larger shift is undefined.
    for (int n : c.absent) state.uPresent &= ~(1u << n);
    SWingSteps steps;
    WING_GetSteps(c.eRoutine, c.nRoot, state, steps);
    std::string s;
    // The separator goes before each step but the first, so the text has no trailing space and an
    // empty result stays an empty string.
    for (int i = 0; i < steps.nCount; ++i) s += (i == 0 ? "" : " ") + WING_DescribeStep(steps.aSteps[i]);
    return s;
}

// The absent numbers are not part of the message; rows that differ only in them are told apart by
// the expected text.
void ExpectWingCases(std::initializer_list<SWingCase> cases)
{
    for (const SWingCase& c : cases)
        EXPECT_EQ(Steps(c), c.pszSteps) << WING_GetRoutineName(c.eRoutine) << " " << c.nRoot << " level " << c.nLevel
                                        << " temperament " << c.nTemperament;
}

} // namespace

// Root -985 shows the mirror. The high flank's 3, 6 and 10 become 2, 5 and 9, and the second
// coordinate changes sign. After the point, 0 in the first field becomes 2, and in the third field
// 7 becomes 1 and 6 becomes 2, while 0 stays. So 6:move:700,200:0:300:7 turns into
// 5:move:700,-200:2:300:1.
TEST(WingSteps, FlanksPushForwardByTheHighTableAndItsMirrorWithTheExceptions)
{
    // Exceptions to the mirror: -998 keeps 1000,-300 on both flanks, and the last step of -992
    // ends in 0 on the high flank but in 1 on the low. With 3 and 6 absent from -999 the step of
    // 10 stays as it was. Steps of the order kind print a dash for the fields they do not use.
    ExpectWingCases({
        {WING_HIGH, -999, 1, 1, {}, "3:move:600,0:1:300:0:2:1 6:move:600,0:1:300:0:2:1 10:move:600,0:1:300:0:2:1"},
        {WING_HIGH, -999, 1, 1, {3, 6}, "10:move:600,0:1:300:0:2:1"},
        {WING_HIGH, -985, 1, 1, {},
         "3:move:100,100:1:300:0:2:0 6:move:700,200:0:300:7:2:0 "
         "10:move:900,100:0:300:6:2:1"},
        {WING_HIGH, -986, 1, 1, {},
         "3:move:200,100:1:300:7:2:0 6:move:700,200:0:300:7:2:0 "
         "10:move:900,100:0:300:7:2:1"},
        {WING_HIGH, -992, 1, 1, {}, "6:move:600,100:1:200:0:512:0 10:move:800,200:0:300:7:2:0"},
        {WING_HIGH, -998, 1, 1, {6}, "3:order:1000,-300:-:-:-:2:0 10:order:1000,-300:-:-:-:2:0"},
        {WING_LOW, -996, 1, 1, {},
         "2:move:100,-100:1:300:0:2:0 5:move:700,-200:2:300:1:2:0 "
         "9:move:900,-100:2:300:2:2:1"},
        {WING_LOW, -985, 1, 1, {},
         "2:move:100,-100:1:300:0:2:0 5:move:700,-200:2:300:1:2:0 "
         "9:move:900,-100:2:300:2:2:1"},
        {WING_LOW, 102, 1, 1, {}, "5:move:600,0:2:200:1:512:0 9:move:800,0:2:300:1:2:1"},
        {WING_LOW, -998, 1, 1, {},
         "2:order:1000,-300:-:-:-:2:0 5:order:1000,-300:-:-:-:2:0 9:order:1000,-300:-:-:-:2:0"},
        {WING_LOW, -997, 1, 1, {},
         "2:move:300,-200:1:300:0:2:0 5:move:700,-250:1:300:0:2:0 "
         "9:move:900,-100:1:300:0:2:1"},
        {WING_LOW, -994, 1, 1, {}, "5:move:600,-100:1:200:0:512:0 9:move:800,-200:2:300:1:2:1"},
        {WING_LOW, -992, 1, 1, {}, "5:move:600,-100:1:200:0:512:0 9:move:800,-200:2:300:1:2:1"},
        {WING_LOW, -991, 1, 1, {},
         "1:attack:500,-300:0:200/400/400:0:2:0 2:attack:500,300:1:200/400/400:0:2:0 "
         "5:attack:500,0:1:200/400/400:0:2:0 9:attack:500,0:1:200/400/400:0:2:0"},
        {WING_LOW, -988, 1, 1, {}, "5:attack:700,-300:2:200/700/700:1:2:0 9:attack:900,-400:2:300/700/700:1:2:1"},
        {WING_LOW, -984, 1, 1, {},
         "2:attack:-200,-100:1:200/400/400:0:2:0 5:attack:-200,0:0:200/500/500:0:2:0 "
         "9:attack:900,-100:3:200/400/400:2:2:1"},
        {WING_HIGH, 103, 1, 1, {},
         "2:attack:-200,0:3:300/700/700:0:512:0 5:attack:-200,0:3:300/1500/1500:0:512:0 "
         "3:attack:-200,0:0:200/500/500:0:512:0 1:attack:-200,0:0:200/500/500:0:512:0 "
         "6:attack:-200,0:1:200/500/500:0:2:0 4:attack:-200,0:1:200/500/500:0:2:0 9:attack:-200,0:1:200/500/500:0:2:0 "
         "10:attack:-200,0:1:200/500/500:0:2:0 8:attack:-200,0:1:200/500/500:0:2:0"},
        {WING_LOW, 103, 1, 1, {4},
         "3:attack:-200,0:3:300/700/700:0:512:0 6:attack:-200,0:3:300/1500/1500:0:512:0 "
         "2:attack:-200,0:2:200/500/500:0:512:0 1:attack:-200,0:2:200/500/500:0:512:0 "
         "5:attack:-200,0:1:200/500/500:0:2:0 9:attack:-200,0:1:200/500/500:0:2:0 "
         "10:attack:-200,0:1:200/500/500:0:2:0 8:attack:-200,0:1:200/500/500:0:2:0"},
    });
}

// The rows use 1, 4 and 8, and an absent one is simply left out, as 4 is for -985. Root 102
// differs: with all three absent, 2 and 3 move instead. The last four roots have no centre rows
// here, though they do have flank rows, so their empty text is expected.
TEST(WingSteps, TheCentrePushesForwardByItsOwnTable)
{
    ExpectWingCases({
        {WING_CENTRE, -988, 1, 1, {}, "4:move:800,0:1:200:0:2:0 8:move:800,0:1:200:0:2:0"},
        {WING_CENTRE, -989, 1, 1, {}, "1:move:600,0:1:300:0:2:1 4:move:600,0:1:300:0:2:1 8:move:600,0:1:300:0:2:1"},
        {WING_CENTRE, -985, 1, 1, {4}, "1:move:500,0:1:200:0:2:0 8:move:500,0:1:200:0:2:0"},
        {WING_CENTRE, -995, 1, 1, {1},
         "4:attack:700,-200:1:300/400/500:0:1:0 8:attack:900,200:1:300/400/500:0:512:0"},
        {WING_CENTRE, -984, 1, 1, {}, "1:move:500,0:1:200:0:2:0 4:move:500,0:0:200:7:2:0 8:move:500,0:2:200:1:2:0"},
        {WING_CENTRE, 102, 1, 1, {1, 4, 8}, "2:move:500,100:1:200:0:2:1 3:move:500,-100:1:200:0:2:1"},
        {WING_CENTRE, -998, 1, 1, {}, ""},
        {WING_CENTRE, -997, 1, 1, {}, ""},
        {WING_CENTRE, -992, 1, 1, {}, ""},
        {WING_CENTRE, 103, 1, 1, {}, ""},
    });
}

// An absent division can change the steps of those that remain. For -998 the high flank's 6 ends
// its turn field with 2 while 10 is present and with 1 when it is not; with both absent nothing is
// left, although 3 is present.
TEST(WingSteps, FlanksHoldBackByTheLowTableItsMirrorAndTheHighFlanksOwnRows)
{
    // Level and temperament choose between rows. The low flank of -995 moves 5 at level 1, but at
    // level 2 gives 6 an intercept followed by a move, and both go when 6 is absent. The low flank
    // of -987 attacks at temperament 2 and gives nothing at 3, where the high flank still has its
    // rows.
    ExpectWingCases({
        {WING_HOLD_HIGH, -996, 1, 1, {},
         "3:move:-400,500:0:400:7:128:0 6:move:-300,400:0:300:7:512:0 10:move:-150,-300:2:200:1:512:0"},
        {WING_HOLD_HIGH, -998, 1, 1, {}, "6:move:-200,0:2:200:2:512:0 10:move:-300,0:2:300:2:2:0"},
        {WING_HOLD_HIGH, -998, 1, 1, {10}, "6:move:-200,0:2:200:1:512:0"},
        {WING_HOLD_HIGH, -998, 1, 1, {6, 10}, ""},
        {WING_HOLD_HIGH, -987, 1, 3, {},
         "3:move:-300,0:1:300:0:128:0 6:attack:-300,0:3:300/600/600:0:512:0 10:attack:-300,0:2:300/600/600:0:2:0"},
        {WING_HOLD_HIGH, -995, 2, 1, {},
         "6:intercept:high:512 6:move:-300,-200:1:300:7:512:0 3:move:-200,0:1:200:0:512:0 "
         "10:move:-300,-100:1:300:7:2:0"},
        {WING_HOLD_HIGH, -992, 1, 1, {},
         "6:attack:-300,-200:0:300/500/1000:7:512:0 10:attack:-300,-100:0:300/500/1000:7:2:0"},
        {WING_HOLD_HIGH, -984, 1, 1, {3, 6}, "10:move:-100,-300:1:300:0:2:1"},
        {WING_HOLD_HIGH, -986, 1, 1, {}, "3:move:200,100:0:200:7:128:0 10:move:300,0:2:300:7:512:0"},
        {WING_HOLD_LOW, -999, 1, 1, {5},
         "2:move:-300,0:1:300:0:128:0 9:move:-300,0:1:300:0:128:0"},
        {WING_HOLD_LOW, -994, 1, 1, {5}, "9:move:150,300:0:300:7:512:0"},
        {WING_HOLD_LOW, -985, 1, 1, {5, 9}, "2:move:-150,150:0:150:7:512:0"},
        {WING_HOLD_LOW, -984, 1, 1, {2, 5}, "9:move:-100,300:1:300:0:2:1"},
        {WING_HOLD_LOW, -984, 1, 1, {2}, "5:move:-200,-200:2:200:2:128:0 9:move:-200,100:0:200:0:2:1"},
        {WING_HOLD_LOW, -987, 1, 3, {}, ""},
        {WING_HOLD_LOW, -987, 1, 2, {},
         "2:move:-300,0:1:300:0:128:0 5:attack:-300,0:3:300/600/600:0:512:0 9:attack:-300,0:0:300/600/600:0:2:0"},
        {WING_HOLD_LOW, -986, 1, 4, {}, "2:attack:-200,0:2:200/500/500:1:2:0 9:attack:-300,0:1:300/300/300:1:2:0"},
        {WING_HOLD_LOW, -995, 1, 1, {},
         "2:move:-200,0:1:200:0:512:0 5:move:-200,-200:1:200:0:512:0 9:move:-200,200:1:200:0:512:0"},
        {WING_HOLD_LOW, -995, 2, 1, {},
         "6:intercept:high:512 6:move:-300,-200:1:300:7:512:0 2:move:-200,0:1:200:0:512:0 "
         "9:move:-200,200:1:200:0:512:0"},
        {WING_HOLD_LOW, -995, 2, 1, {6}, "2:move:-200,0:1:200:0:512:0 9:move:-200,200:1:200:0:512:0"},
        {WING_HOLD_LOW, -992, 3, 1, {},
         "5:intercept:low:2 5:move:-300,-200:0:300:7:512:0 "
         "9:move:-300,-100:0:300:7:2:0"},
        {WING_HOLD_LOW, -988, 1, 1, {}, "5:move:-200,0:0:200:0:128:0 9:move:0,-50:0:450:0:512:0"},
    });
}

// Presence decides who takes a place. For -996 with 1 absent, 8 moves back, and 4 does so only
// when 8 is absent as well. For -992 the absence of 3 brings in 1, the absence of 1 and 2 brings
// in 4, and with all three absent 4 and 8 move back side by side with equal fields. Root 103 gives
// 1 and 4 a skirmish and the others an attack.
TEST(WingSteps, TheCentreHoldsBackByWhichNeighboursArePresentAndRoot103Attacks)
{
    ExpectWingCases({
        {WING_HOLD_CENTRE, -996, 1, 1, {1, 8}, "4:move:-400,0:1:400:0:512:0"},
        {WING_HOLD_CENTRE, -996, 1, 1, {1}, "8:move:-400,0:1:400:0:512:0"},
        {WING_HOLD_CENTRE, -993, 1, 1, {}, "8:move:-200,0:0:200:0:512:0 4:move:-200,0:2:200:0:512:0"},
        {WING_HOLD_CENTRE, -993, 1, 1, {8}, "4:move:-200,0:2:200:0:512:0 1:move:-400,0:1:400:0:512:0"},
        {WING_HOLD_CENTRE, -992, 1, 1, {}, "3:move:0,-300:2:300:2:128:0 2:move:0,300:0:300:6:128:0 "
                                           "8:move:-300,0:1:300:0:512:0"},
        {WING_HOLD_CENTRE, -992, 1, 1, {3}, "2:move:0,300:0:300:6:128:0 1:move:-300,0:2:300:2:128:0 "
                                            "8:move:-300,0:1:300:0:512:0"},
        {WING_HOLD_CENTRE, -992, 1, 1, {2, 1}, "3:move:0,-300:2:300:2:128:0 4:move:-300,0:0:300:0:512:0 "
                                               "8:move:-300,0:1:300:0:512:0"},
        {WING_HOLD_CENTRE, -992, 1, 1, {1, 2, 3}, "4:move:-300,0:1:300:0:512:0 8:move:-300,0:1:300:0:512:0"},
        {WING_HOLD_CENTRE, -989, 1, 1, {},
         "1:move:-300,0:1:300:0:128:0 4:move:-300,0:1:300:0:128:0 8:move:-300,0:1:300:0:128:0"},
        {WING_HOLD_CENTRE, -987, 1, 2, {},
         "1:move:-300,0:1:300:0:128:0 4:attack:-100,0:1:100/400/400:0:512:0 8:attack:-100,0:1:100/500/500:0:2:0"},
        {WING_HOLD_CENTRE, -986, 1, 1, {},
         "1:move:-400,0:1:200:0:8:1 8:move:0,-250:2:200:6:512:0 4:move:0,250:0:200:2:512:0"},
        {WING_HOLD_CENTRE, 103, 1, 1, {},
         "2:attack:-200,0:3:200/500/500:0:512:0 5:attack:-200,0:3:200/500/500:0:512:0 "
         "3:attack:-200,0:3:200/500/500:0:512:0 1:skirmish:0,0:1:600/200/100:0:512:0 "
         "6:attack:-200,0:3:200/500/500:0:2:0 4:skirmish:-200,0:1:600/200/100:0:512:0 "
         "9:attack:-200,0:1:200/500/500:0:2:0 10:attack:-200,0:1:200/500/500:0:2:0 "
         "8:attack:-200,0:1:200/500/500:0:2:0"},
    });
}

// Level 3, temperament 3 and full presence are used so that an empty result does not come from
// absent divisions. Root -801 is included because it has a selector of its own but no wing rows.
TEST(WingSteps, RootsWithoutRowsGiveNoStepsInAnyRoutine)
{
    for (int r = 0; r < WING_ROUTINE_COUNT; ++r) {
        for (int nRoot : {-990, -983, -1000, 0, 3, 7, 10, 133, -801}) {
            const auto eRoutine = static_cast<EWingRoutine>(r);
            EXPECT_EQ(Steps({eRoutine, nRoot, 3, 3, {}, ""}), "") << WING_GetRoutineName(eRoutine) << " " << nRoot;
        }
        // Each routine's name has to lead back to its own index, which also requires the names to
        // differ and the routines to be numbered without gaps from 0.
        EXPECT_EQ(WING_FindRoutine(WING_GetRoutineName(static_cast<EWingRoutine>(r))), r);
    }
    // Root 103 has rows for the attacking flanks and for the holding centre, but none for the
    // holding flanks.
    for (EWingRoutine eRoutine : {WING_HOLD_HIGH, WING_HOLD_LOW})
        EXPECT_EQ(Steps({eRoutine, 103, 3, 3, {}, ""}), "") << WING_GetRoutineName(eRoutine);
    // An unknown name gives -1, which no valid routine index can equal.
    EXPECT_EQ(WING_FindRoutine("XX"), -1);
}
