// The wing routines' step tables: the high flank (its mirror and exceptions for the low flank), the centre, the
// holding low flank (its mirror and the high flank's own rows), the holding centre, and root 103's attacks.
#include "MainCode/Army/WingSteps.h"

#include <cstring>

#include "MainCode/Army/Army.h"

namespace {

// n has to be 0 to 31, since a shift by the width of the unsigned or more is undefined; B(5) is
// 32.
constexpr unsigned B(int n) { return 1u << n; }

enum ETemperament { TEMPER_ANY, TEMPER_1, TEMPER_2, TEMPER_1_OR_2, TEMPER_NOT_1 };
enum ELevel { LEVEL_ANY, LEVEL_1_OR_LESS, LEVEL_ABOVE_1 };

// A row's condition: every division of uAllPresent present, every one of uAllAbsent absent, one of uAnyPresent
// present, one of uAnyAbsent absent (empty masks hold).
struct SWhen {
    // The level, the temperament and the four masks are joined by "and"; a default SWhen holds for
    // every state.
    ELevel eLevel = LEVEL_ANY;
    ETemperament eTemperament = TEMPER_ANY;
    unsigned uAllPresent = 0;
    unsigned uAllAbsent = 0;
    unsigned uAnyPresent = 0;
    // Asks for a gap in the group, not for the whole group missing: B(4) | B(8) fails just when 4
    // and 8 are both present.
    unsigned uAnyAbsent = 0;
};

constexpr SWhen Presence(unsigned uPresent, unsigned uAbsent)
{
    SWhen w;
    w.uAllPresent = uPresent;
    w.uAllAbsent = uAbsent;
    return w;
}
constexpr SWhen Present(unsigned u) { return Presence(u, 0); }
constexpr SWhen Absent(unsigned u) { return Presence(0, u); }
constexpr SWhen AnyPresent(unsigned u)
{
    SWhen w;
    w.uAnyPresent = u;
    return w;
}
constexpr SWhen AnyAbsent(unsigned u)
{
    SWhen w;
    w.uAnyAbsent = u;
    return w;
}
constexpr SWhen Level(ELevel e)
{
    SWhen w;
    w.eLevel = e;
    return w;
}
constexpr SWhen Temper(ETemperament e)
{
    SWhen w;
    w.eTemperament = e;
    return w;
}
constexpr SWhen L1 = Level(LEVEL_1_OR_LESS);
constexpr SWhen L2 = Level(LEVEL_ABOVE_1);

// A table row: the root, the step, its condition; a fallback row runs only through the intercept above it.
struct SWingRow {
    int nRoot;
    SWingStep step;
    SWhen when{};
    // Collect does not test the condition or the division of such a row; it follows the fate of
    // the row before it, so it must stand directly below its intercept.
    bool bFallback = false;
};

// The argument order is division, x, y, side code, distance, dir8, order type, formation flag. A
// move has one distance; the other two stay 0.
constexpr SWingStep Move(int n, int x, int y, int s, int d, int nDir8, int t, int p)
{
    return {n, x, y, WING_MOVE, s, {d, 0, 0}, nDir8, t, p != 0};
}
constexpr SWingStep Attack(int n, int x, int y, int s, int a, int b, int c, int nDir8, int t, int p)
{
    return {n, x, y, WING_ATTACK, s, {a, b, c}, nDir8, t, p != 0};
}
constexpr SWingStep Skirmish(int n, int x, int y, int s, int a, int b, int c, int nDir8, int t, int p)
{
    return {n, x, y, WING_SKIRMISH, s, {a, b, c}, nDir8, t, p != 0};
}
// The ordered moves of root -998: plan flags 0x4000, the army's facing, held 500, scattered by 20.
constexpr SWingStep Order(int n, int x, int y, int t, int p) { return {n, x, y, WING_ORDER, 0, {}, 0, t, p != 0}; }
// Carries no place and no side of its own; the first distance is fixed at 300, and
// WING_DescribeStep prints just the flank and t.
constexpr SWingStep WingStepsIntercept(int n, EWingOperation e, int t) { return {n, 0, 0, e, 0, {300, 0, 0}, 0, t, false}; }

constexpr SWingRow Fallback(int nRoot, SWingStep step, SWhen when) { return {nRoot, step, when, true}; }

// Roots whose rows are those of another root.
struct SAlias {
    // An alias is followed once, so nSameAs must name a root with rows of its own and not another
    // alias.
    int nRoot;
    int nSameAs;
};

// The high flank pushing forward; the low flank mirrors it (below).
constexpr SWingRow HIGH_ROWS[] = {
    {-999, Move(3, 600, 0, 1, 300, 0, 2, 1)},
    {-999, Move(6, 600, 0, 1, 300, 0, 2, 1)},
    {-999, Move(10, 600, 0, 1, 300, 0, 2, 1)},
    {-998, Order(3, 1000, -300, 2, 0)},
    {-998, Order(6, 1000, -300, 2, 0)},
    {-998, Order(10, 1000, -300, 2, 0)},
    {-997, Move(3, 300, 200, 1, 300, 0, 2, 0)},
    {-997, Move(6, 700, 300, 0, 300, 7, 2, 0)},
    {-997, Move(10, 900, 200, 0, 300, 0, 2, 1)},
    {-996, Move(3, 100, 100, 1, 300, 0, 2, 0)},
    {-996, Move(6, 700, 200, 0, 300, 7, 2, 0)},
    {-996, Move(10, 900, 100, 0, 300, 6, 2, 1)},
    {-995, Attack(3, 200, 100, 1, 300, 400, 500, 7, 2, 0)},
    {-995, Attack(6, 700, 200, 0, 300, 400, 500, 7, 1, 0)},
    {-995, Attack(10, 900, 100, 0, 300, 400, 500, 7, 2, 1)},
    {-994, Move(6, 600, 100, 1, 200, 0, 512, 0)},
    {-994, Move(10, 800, 200, 0, 300, 7, 2, 0)},
    {-993, Move(3, 200, 100, 1, 300, 7, 2, 0)},
    {-993, Move(6, 700, 200, 0, 300, 7, 2, 0)},
    {-993, Move(10, 900, 100, 0, 300, 7, 2, 1)},
    {-991, Attack(1, 500, 300, 2, 200, 400, 400, 0, 2, 0)},
    {-991, Attack(3, 500, 300, 1, 200, 400, 400, 0, 2, 0)},
    {-991, Attack(6, 500, 0, 1, 200, 400, 400, 0, 2, 0)},
    {-991, Move(10, 500, 0, 1, 200, 0, 2, 0)},
    {-989, Attack(3, 600, 0, 1, 300, 500, 500, 0, 2, 1)},
    {-989, Attack(6, 600, 0, 1, 300, 500, 500, 0, 2, 1)},
    {-989, Attack(10, 600, 0, 1, 300, 500, 500, 0, 2, 1)},
    {-988, Attack(6, 700, 300, 0, 200, 700, 700, 7, 2, 0)},
    {-988, Attack(10, 900, 400, 0, 300, 700, 700, 7, 2, 0)},
    {-987, Move(3, -300, 0, 1, 300, 0, 2, 0)},
    {-987, Move(6, -300, 0, 1, 300, 0, 2, 0)},
    {-987, Move(10, -300, 0, 1, 300, 0, 2, 0)},
    {-984, Attack(3, -200, 100, 1, 200, 400, 400, 0, 2, 0)},
    {-984, Attack(6, -200, 0, 2, 200, 500, 500, 0, 2, 0)},
    {-984, Attack(10, 900, 100, 3, 200, 400, 400, 2, 2, 1)},
    {102, Move(6, 600, 0, 0, 200, 7, 512, 0)},
    {102, Move(3, 800, 0, 0, 300, 7, 2, 0)},
};
// -992 reads the rows of -994 for the high flank and, mirrored, for the low one; its exceptions
// still go by -992.
constexpr SAlias HIGH_ALIASES[] = {{-992, -994}, {-986, -993}, {-985, -996}};

// Low-flank steps that are not the mirror of the high flank's: the root, the index of the step among the root's
// rows, and the step in its place.
struct SException {
    int nRoot;
    // Counted from 0 over the root's rows in HIGH_ROWS, skipped rows included. Inserting or moving
    // a row there shifts which step is replaced.
    int nIndex;
    SWingStep step;
};
// The root is the one asked for, not its alias, so the step for -994 stands here again for -992.
// For -997 the mirror of row 1 would send division 5 with y -300, side 2 and dir8 1; the entry
// gives y -250, side 1 and dir8 0 in its place.
constexpr SException LOW_EXCEPTIONS[] = {
    {-998, 0, Order(2, 1000, -300, 2, 0)},
    {-998, 1, Order(5, 1000, -300, 2, 0)},
    {-998, 2, Order(9, 1000, -300, 2, 0)},
    {-997, 1, Move(5, 700, -250, 1, 300, 0, 2, 0)},
    {-997, 2, Move(9, 900, -100, 1, 300, 0, 2, 1)},
    {-994, 1, Move(9, 800, -200, 2, 300, 1, 2, 1)},
    {-992, 1, Move(9, 800, -200, 2, 300, 1, 2, 1)},
    {-991, 1, Attack(2, 500, 300, 1, 200, 400, 400, 0, 2, 0)},
    {-991, 3, Attack(9, 500, 0, 1, 200, 400, 400, 0, 2, 0)},
    {-988, 1, Attack(9, 900, -400, 2, 300, 700, 700, 1, 2, 1)},
    {-984, 2, Attack(9, 900, -100, 3, 200, 400, 400, 2, 2, 1)},
    {102, 1, Move(9, 800, 0, 2, 300, 1, 2, 1)},
};

// Root 103's general attack (phase 4), 200 behind every place.
constexpr SWingRow STAGED_ATTACK_HIGH[] = {
    {103, Attack(2, -200, 0, 3, 300, 700, 700, 0, 512, 0)},  {103, Attack(5, -200, 0, 3, 300, 1500, 1500, 0, 512, 0)},
    {103, Attack(3, -200, 0, 0, 200, 500, 500, 0, 512, 0)},  {103, Attack(1, -200, 0, 0, 200, 500, 500, 0, 512, 0)},
    {103, Attack(6, -200, 0, 1, 200, 500, 500, 0, 2, 0)},    {103, Attack(4, -200, 0, 1, 200, 500, 500, 0, 2, 0)},
    {103, Attack(9, -200, 0, 1, 200, 500, 500, 0, 2, 0)},    {103, Attack(10, -200, 0, 1, 200, 500, 500, 0, 2, 0)},
    {103, Attack(8, -200, 0, 1, 200, 500, 500, 0, 2, 0)},
};
// Read as it stands, without Mirror: this table starts with divisions 3 and 6, the high one with 2
// and 5, and side code 2 stands where the other has 0. Divisions that are absent drop out of the
// list; the rest keep this order.
constexpr SWingRow STAGED_ATTACK_LOW[] = {
    {103, Attack(3, -200, 0, 3, 300, 700, 700, 0, 512, 0)},  {103, Attack(6, -200, 0, 3, 300, 1500, 1500, 0, 512, 0)},
    {103, Attack(2, -200, 0, 2, 200, 500, 500, 0, 512, 0)},  {103, Attack(1, -200, 0, 2, 200, 500, 500, 0, 512, 0)},
    {103, Attack(5, -200, 0, 1, 200, 500, 500, 0, 2, 0)},    {103, Attack(4, -200, 0, 1, 200, 500, 500, 0, 2, 0)},
    {103, Attack(9, -200, 0, 1, 200, 500, 500, 0, 2, 0)},    {103, Attack(10, -200, 0, 1, 200, 500, 500, 0, 2, 0)},
    {103, Attack(8, -200, 0, 1, 200, 500, 500, 0, 2, 0)},
};

// The centre pushing forward (roots -998, -997 and -992 have no rows).
constexpr SWingRow CENTRE_ROWS[] = {
    {-999, Move(1, 600, 0, 1, 300, 0, 2, 1)},
    {-999, Move(4, 600, 0, 1, 300, 0, 2, 1)},
    {-999, Move(8, 600, 0, 1, 300, 0, 2, 1)},
    {-996, Move(1, 500, 0, 1, 200, 0, 2, 0)},
    {-996, Move(4, 500, 0, 1, 200, 0, 2, 0)},
    {-996, Move(8, 500, 0, 1, 200, 0, 2, 0)},
    {-995, Attack(1, 500, 0, 1, 300, 400, 500, 0, 512, 0)},
    {-995, Attack(4, 700, -200, 1, 300, 400, 500, 0, 1, 0)},
    {-995, Attack(8, 900, 200, 1, 300, 400, 500, 0, 512, 0)},
    {-993, Move(1, 700, 0, 1, 200, 0, 2, 0)},
    {-993, Move(4, 700, 0, 1, 200, 0, 2, 0)},
    {-993, Move(8, 700, 0, 1, 200, 0, 2, 0)},
    {-991, Attack(1, 500, 0, 1, 200, 400, 400, 0, 2, 0)},
    {-991, Attack(4, 500, 0, 1, 200, 400, 400, 0, 2, 0)},
    {-991, Attack(8, 500, 0, 1, 200, 400, 400, 0, 2, 0)},
    {-991, Attack(2, 500, 300, 2, 200, 400, 400, 0, 2, 0)},
    {-991, Attack(3, 500, -300, 0, 200, 400, 400, 0, 2, 0)},
    {-988, Move(4, 800, 0, 1, 200, 0, 2, 0)},
    {-988, Move(8, 800, 0, 1, 200, 0, 2, 0)},
    {-987, Move(1, -300, 0, 1, 300, 0, 2, 0)},
    {-987, Move(4, -300, 0, 1, 300, 0, 2, 0)},
    {-987, Move(8, -300, 0, 1, 300, 0, 2, 0)},
    {-984, Move(1, 500, 0, 1, 200, 0, 2, 0)},
    {-984, Move(4, 500, 0, 0, 200, 7, 2, 0)},
    {-984, Move(8, 500, 0, 2, 200, 1, 2, 0)},
    {102, Move(1, 500, 0, 1, 200, 0, 2, 1)},
    {102, Move(4, 500, 0, 1, 200, 0, 2, 1)},
    {102, Move(8, 500, 0, 1, 200, 0, 2, 1)},
    {102, Move(2, 500, 100, 1, 200, 0, 2, 1)},
    {102, Move(3, 500, -100, 1, 200, 0, 2, 1)},
};
// -994 and -985 share the rows of -996. The table is read for WING_CENTRE alone; the other
// routines have their own aliases or none.
constexpr SAlias CENTRE_ALIASES[] = {{-994, -996}, {-985, -996}, {-986, -993}, {-989, -999}};

constexpr SWhen T1 = Temper(TEMPER_1);
constexpr SWhen T2 = Temper(TEMPER_2);
constexpr SWhen T12 = Temper(TEMPER_1_OR_2);
// T1 and TN1 split every temperament between them. T12 and T2 leave out 3 and above, so the low
// flank's holding rows of -987 give no step at temperament 3.
constexpr SWhen TN1 = Temper(TEMPER_NOT_1);

// The low flank holding back; the high flank mirrors it for the roots of HOLD_MIRRORED and has rows of its own
// for the others.
constexpr SWingRow HOLD_LOW_ROWS[] = {
    {102, Move(5, 0, 0, 0, 200, 0, 128, 0)},
    {102, Move(2, 0, 0, 0, 300, 0, 512, 0)},
    {-999, Move(2, -300, 0, 1, 300, 0, 128, 0)},
    {-999, Move(5, -300, 0, 1, 300, 0, 128, 0)},
    {-999, Move(9, -300, 0, 1, 300, 0, 128, 0)},
    {-998, Move(5, -200, 0, 0, 200, 6, 512, 0), Present(B(9))},
    {-998, Move(9, -300, 0, 0, 300, 6, 2, 0), Present(B(5))},
    {-998, Move(5, -200, 0, 0, 200, 7, 512, 0), Absent(B(9))},
    {-998, Move(9, -300, 0, 0, 300, 7, 512, 0), Absent(B(5))},
    {-997, Move(2, -400, 0, 2, 400, 0, 128, 0)},
    {-997, Move(5, -300, 0, 2, 300, 7, 512, 0)},
    {-997, Move(9, -150, 0, 0, 200, 0, 512, 0)},
    {-996, Move(2, -400, -500, 2, 400, 1, 128, 0)},
    {-996, Move(5, -300, -400, 2, 300, 1, 512, 0)},
    {-996, Move(9, -150, 300, 0, 200, 7, 512, 0)},
    {-995, Move(2, -200, 0, 1, 200, 0, 512, 0), L1},
    {-995, Move(5, -200, -200, 1, 200, 0, 512, 0), L1},
    {-995, WingStepsIntercept(6, WING_INTERCEPT_HIGH, 512), L2},
    Fallback(-995, Move(6, -300, -200, 1, 300, 7, 512, 0), L2),
    {-995, Move(2, -200, 0, 1, 200, 0, 512, 0), L2},
    {-995, Move(9, -200, 200, 1, 200, 0, 512, 0)},
    {-994, Move(5, 0, 0, 0, 200, 6, 128, 0), Present(B(9))},
    {-994, Move(9, -50, 200, 0, 300, 0, 512, 0), Present(B(5))},
    {-994, Move(5, -100, -100, 0, 200, 7, 512, 0), Absent(B(9))},
    {-994, Move(9, 150, 300, 0, 300, 7, 512, 0), Absent(B(5))},
    {-993, Move(2, -50, -300, 2, 200, 1, 2, 0)},
    {-993, Move(5, -200, -400, 2, 200, 1, 2, 0)},
    {-993, Move(9, -200, 100, 0, 200, 0, 2, 0)},
    {-992, Move(5, -300, 200, 0, 300, 1, 512, 0), L1},
    {-992, Move(9, -300, 100, 0, 300, 1, 2, 0), L1},
    {-992, WingStepsIntercept(5, WING_INTERCEPT_LOW, 2), L2},
    Fallback(-992, Move(5, -300, -200, 0, 300, 7, 512, 0), L2),
    {-992, Move(9, -300, -100, 0, 300, 7, 2, 0), L2},
    {-991, Move(2, -800, 0, 1, 300, 0, 2, 0)},
    {-991, Move(5, -700, 0, 1, 300, 0, 2, 0)},
    {-991, Move(9, -700, 0, 1, 300, 0, 2, 0)},
    {-989, Attack(9, -200, 0, 1, 200, 400, 400, 0, 2, 0)},
    {-989, Attack(2, -200, 0, 3, 200, 400, 400, 0, 128, 0)},
    {-989, Attack(5, -200, 0, 3, 200, 400, 400, 0, 128, 0)},
    {-988, Move(5, -200, 0, 0, 200, 0, 128, 0)},
    {-988, Move(9, 0, -50, 0, 450, 0, 512, 0)},
    {-987, Move(2, -300, 0, 1, 300, 0, 128, 0), T12},
    {-987, Move(5, -300, 0, 1, 300, 0, 512, 0), T1},
    {-987, Move(9, -300, 0, 1, 300, 0, 2, 0), T1},
    {-987, Attack(5, -300, 0, 3, 300, 600, 600, 0, 512, 0), T2},
    {-987, Attack(9, -300, 0, 0, 300, 600, 600, 0, 2, 0), T2},
    {-986, Move(2, -200, -100, 2, 200, 1, 2, 0), T1},
    {-986, Move(9, -300, 0, 1, 300, 1, 2, 0), T1},
    {-986, Attack(2, -200, 0, 2, 200, 500, 500, 1, 2, 0), TN1},
    {-986, Attack(9, -300, 0, 1, 300, 300, 300, 1, 2, 0), TN1},
    {-985, Move(5, -200, 200, 0, 200, 7, 128, 0)},
    {-985, Move(9, -200, 0, 1, 200, 0, 512, 0)},
    {-985, Move(2, -150, 150, 0, 150, 7, 512, 0), Absent(B(5) | B(9))},
    {-984, Move(5, -200, -200, 2, 200, 2, 128, 0)},
    {-984, Move(2, -150, -150, 2, 150, 0, 128, 0)},
    {-984, Move(9, -200, 100, 0, 200, 0, 2, 1), AnyPresent(B(2) | B(5))},
    {-984, Move(9, -100, 300, 1, 300, 0, 2, 1), Absent(B(2) | B(5))},
};
// These roots read HOLD_LOW_ROWS through Mirror; rows for them in HOLD_HIGH_ROWS would never be
// read. Mirror copies the operation unchanged, so a root with an intercept row, -995 or -992,
// would keep the low flank's intercept direction if it were added here.
constexpr int HOLD_MIRRORED[] = {-999, -998, -996, -994, -991, -989, -988, -985};
// Serves the roots missing from HOLD_MIRRORED, taken as written. With level 2 and division 6
// present, -995 gives the intercept of 6, its fallback move, then the moves of 3 and 10 if those
// are present.
constexpr SWingRow HOLD_HIGH_ROWS[] = {
    {102, Move(6, 0, 0, 2, 200, 0, 128, 0)},
    {102, Move(10, 0, 0, 2, 300, 0, 512, 0)},
    {-997, Move(3, -400, 0, 0, 400, 0, 128, 0)},
    {-997, Move(6, -300, 0, 0, 300, 7, 512, 0)},
    {-997, Move(10, -150, 0, 2, 200, 0, 512, 0)},
    {-995, Move(3, -200, 0, 1, 200, 0, 512, 0), L1},
    {-995, Move(6, -200, -200, 1, 200, 0, 512, 0), L1},
    {-995, Move(10, -200, 200, 1, 200, 0, 512, 0), L1},
    {-995, WingStepsIntercept(6, WING_INTERCEPT_HIGH, 512), L2},
    Fallback(-995, Move(6, -300, -200, 1, 300, 7, 512, 0), L2),
    {-995, Move(3, -200, 0, 1, 200, 0, 512, 0), L2},
    {-995, Move(10, -300, -100, 1, 300, 7, 2, 0), L2},
    {-993, Move(3, -50, 300, 0, 300, 7, 2, 0)},
    {-993, Move(6, -300, 400, 0, 300, 7, 2, 0)},
    {-993, Move(10, -150, -100, 2, 200, 1, 2, 0)},
    {-992, Attack(6, -300, -200, 0, 300, 500, 1000, 7, 512, 0), L1},
    {-992, Attack(10, -300, -100, 0, 300, 500, 1000, 7, 2, 0), L1},
    {-992, WingStepsIntercept(6, WING_INTERCEPT_HIGH, 2), L2},
    Fallback(-992, Move(6, -300, -200, 0, 300, 7, 512, 0), L2),
    {-992, Move(10, -300, -100, 0, 300, 7, 2, 0), L2},
    {-987, Move(3, -300, 0, 1, 300, 0, 128, 0)},
    {-987, Move(6, -300, 0, 1, 300, 0, 512, 0), T1},
    {-987, Move(10, -300, 0, 1, 300, 0, 2, 0), T1},
    {-987, Attack(6, -300, 0, 3, 300, 600, 600, 0, 512, 0), TN1},
    {-987, Attack(10, -300, 0, 2, 300, 600, 600, 0, 2, 0), TN1},
    {-986, Move(3, 200, 100, 0, 200, 7, 128, 0), T1},
    {-986, Move(10, 300, 0, 2, 300, 7, 512, 0), T1},
    {-986, Attack(3, 200, 100, 0, 200, 500, 500, 7, 128, 0), TN1},
    {-986, Attack(10, 300, 0, 2, 300, 300, 300, 7, 512, 0), TN1},
    {-984, Move(6, -200, 200, 0, 200, 2, 128, 0)},
    {-984, Move(3, -150, 150, 0, 150, 0, 128, 0)},
    {-984, Move(10, -200, -100, 2, 200, 0, 2, 1), AnyPresent(B(3) | B(6))},
    {-984, Move(10, -100, -300, 1, 300, 0, 2, 1), Absent(B(3) | B(6))},
};

// The centre holding back; root 103 attacks with nine divisions.
constexpr SWingRow HOLD_CENTRE_ROWS[] = {
    {102, Move(1, -200, 0, 1, 200, 0, 128, 0)},
    {102, Move(8, -200, 0, 0, 200, 0, 512, 0)},
    {102, Move(4, -200, 0, 2, 200, 0, 512, 0)},
    {103, Attack(2, -200, 0, 3, 200, 500, 500, 0, 512, 0)},
    {103, Attack(5, -200, 0, 3, 200, 500, 500, 0, 512, 0)},
    {103, Attack(3, -200, 0, 3, 200, 500, 500, 0, 512, 0)},
    {103, Skirmish(1, 0, 0, 1, 600, 200, 100, 0, 512, 0)},
    {103, Attack(6, -200, 0, 3, 200, 500, 500, 0, 2, 0)},
    {103, Skirmish(4, -200, 0, 1, 600, 200, 100, 0, 512, 0)},
    {103, Attack(9, -200, 0, 1, 200, 500, 500, 0, 2, 0)},
    {103, Attack(10, -200, 0, 1, 200, 500, 500, 0, 2, 0)},
    {103, Attack(8, -200, 0, 1, 200, 500, 500, 0, 2, 0)},
    {-999, Move(1, -300, 0, 1, 300, 0, 128, 0)},
    {-999, Move(4, -300, 0, 1, 300, 0, 128, 0)},
    {-999, Move(8, -300, 0, 1, 300, 0, 128, 0)},
    {-998, Move(1, -300, 0, 1, 300, 0, 2, 0)},
    {-998, Move(4, -300, 0, 1, 300, 0, 2, 0)},
    {-998, Move(8, -300, 0, 1, 300, 0, 2, 0)},
    {-997, Move(1, -600, 0, 1, 400, 0, 512, 0)},
    {-997, Move(8, -100, 0, 1, 300, 0, 512, 0)},
    {-997, Move(4, -400, 0, 1, 300, 0, 512, 0)},
    {-996, Move(1, -400, 0, 1, 400, 0, 512, 0)},
    {-996, Move(8, -400, 0, 1, 400, 0, 512, 0)},
    {-996, Move(4, -400, 0, 1, 400, 0, 512, 0), Absent(B(1) | B(8))},
    {-995, Move(1, -300, 0, 1, 300, 0, 512, 0)},
    {-995, Move(4, -300, -200, 1, 300, 0, 512, 0)},
    {-995, Move(8, -300, 200, 1, 300, 0, 512, 0)},
    {-994, Move(1, -300, 0, 1, 300, 0, 128, 0)},
    {-994, Move(4, -300, 0, 1, 300, 0, 512, 0)},
    {-994, Move(8, -300, 0, 1, 300, 0, 2, 0)},
    {-993, Move(8, -200, 0, 0, 200, 0, 512, 0)},
    {-993, Move(4, -200, 0, 2, 200, 0, 512, 0)},
    {-993, Move(1, -400, 0, 1, 400, 0, 512, 0), AnyAbsent(B(4) | B(8))},
    {-992, Move(3, 0, -300, 2, 300, 2, 128, 0)},
    {-992, Move(2, 0, 300, 0, 300, 6, 128, 0)},
    {-992, Move(1, -300, 0, 0, 300, 6, 128, 0), Presence(B(3), B(2))},
    {-992, Move(1, -300, 0, 2, 300, 2, 128, 0), Presence(B(2), B(3))},
    {-992, Move(1, -300, 0, 1, 300, 0, 128, 0), Absent(B(3) | B(2))},
    {-992, Move(4, -300, 0, 0, 300, 0, 512, 0), Presence(B(3), B(1) | B(2))},
    {-992, Move(4, -300, 0, 2, 300, 0, 512, 0), Presence(B(2), B(1) | B(3))},
    {-992, Move(4, -300, 0, 1, 300, 0, 512, 0), Absent(B(1) | B(3) | B(2))},
    {-992, Move(8, -300, 0, 1, 300, 0, 512, 0)},
    {-991, Move(1, -800, 0, 1, 300, 0, 2, 0)},
    {-991, Move(4, -700, 0, 1, 300, 0, 2, 0)},
    {-991, Move(8, -700, 0, 1, 300, 0, 2, 0)},
    {-988, Move(1, -600, 0, 1, 400, 0, 512, 0)},
    {-988, Move(8, -100, 0, 1, 400, 0, 512, 0)},
    {-988, Move(4, -100, 0, 1, 400, 0, 512, 0)},
    {-988, Move(2, -250, 50, 2, 200, 0, 2, 0)},
    {-988, Move(3, -250, -50, 0, 200, 0, 2, 0)},
    {-987, Move(1, -300, 0, 1, 300, 0, 128, 0)},
    {-987, Move(4, -300, 0, 1, 300, 0, 512, 0), T1},
    {-987, Move(8, -300, 0, 1, 300, 0, 2, 0), T1},
    {-987, Attack(4, -100, 0, 1, 100, 400, 400, 0, 512, 0), TN1},
    {-987, Attack(8, -100, 0, 1, 100, 500, 500, 0, 2, 0), TN1},
    {-986, Move(1, -400, 0, 1, 200, 0, 8, 1)},
    {-986, Move(8, 0, -250, 2, 200, 6, 512, 0)},
    {-986, Move(4, 0, 250, 0, 200, 2, 512, 0)},
    {-985, Move(8, -300, 0, 1, 300, 0, 512, 0)},
    {-984, Move(1, -300, 0, 1, 300, 0, 512, 0)},
};
constexpr SAlias HOLD_CENTRE_ALIASES[] = {{-989, -999}};

// Indexed by EWingRoutine and read in both directions, by WING_GetRoutineName and
// WING_FindRoutine, so the order has to follow the enum.
constexpr const char* ROUTINE_NAMES[WING_ROUTINE_COUNT] = {"HW", "LW", "CW", "HH", "LH", "CH"};

// The other flank's division: 2 and 3, 5 and 6, 9 and 10 swap.
constexpr int MirrorDivision(int n)
{
    // Divisions outside the three pairs, such as 1, 4 and 8, stay. Applied twice the function
    // gives back n, so mirroring a mirrored row restores its division.
    switch (n) {
    case 2: return 3;
    case 3: return 2;
    case 5: return 6;
    case 6: return 5;
    case 9: return 10;
    case 10: return 9;
    default: return n;
    }
}

// B(5) | B(9) is 32 + 512 = 544 and becomes B(6) | B(10), which is 64 + 1024 = 1088.
unsigned MirrorMask(unsigned u)
{
    unsigned m = 0;
    for (int n = 0; n < 32; ++n)
        if ((u & B(n)) != 0) m |= B(MirrorDivision(n));
    return m;
}

// The other flank's step: the division swapped, y negated, side codes 0 and 2 swapped, dir8 c turned to 8 - c.
SWingStep Mirror(const SWingStep& step)
{
    // x, the operation, the distances, the order type and the formation flag are kept from the
    // copy. Division 6 at (700, 300), side 0, dir8 7 turns into division 5 at (700, -300), side 2,
    // dir8 1.
    SWingStep m = step;
    m.nDivision = MirrorDivision(step.nDivision);
    m.y = -step.y;
    // Codes 1 and 3 have no counterpart and stay as they are.
    if (step.nSideCode == 0 || step.nSideCode == 2) m.nSideCode = 2 - step.nSideCode;
    // The remainder keeps 0 at 0, where 8 - 0 alone would give 8.
    m.nDir8 = (8 - step.nDir8) % 8;
    return m;
}

// Level and temperament do not depend on the flank and are copied; the masks swap with the
// divisions. For -985, "5 and 9 absent" turns into "6 and 10 absent".
SWhen Mirror(const SWhen& when)
{
    SWhen m = when;
    m.uAllPresent = MirrorMask(when.uAllPresent);
    m.uAllAbsent = MirrorMask(when.uAllAbsent);
    m.uAnyPresent = MirrorMask(when.uAnyPresent);
    m.uAnyAbsent = MirrorMask(when.uAnyAbsent);
    return m;
}

bool WingStepsHolds(const SWhen& when, const SWingState& state)
{
    const unsigned u = state.uPresent;
    // The level splits at 1: level 1 passes L1 and fails L2, level 2 the reverse.
    if (when.eLevel == LEVEL_1_OR_LESS && state.nAILevel > 1) return false;
    if (when.eLevel == LEVEL_ABOVE_1 && state.nAILevel <= 1) return false;
    const int t = state.nTemperament;
    switch (when.eTemperament) {
    case TEMPER_1: if (t != 1) return false; break;
    case TEMPER_2: if (t != 2) return false; break;
    case TEMPER_1_OR_2: if (t != 1 && t != 2) return false; break;
    case TEMPER_NOT_1: if (t == 1) return false; break;
    case TEMPER_ANY: break;
    }
    // Comparing with the mask, not with 0, demands every bit: for B(3) | B(6) = 72 with just 3
    // present the result 8 differs from 72 and the row is out. An empty mask gives 0 on both sides
    // and passes.
    if ((u & when.uAllPresent) != when.uAllPresent || (u & when.uAllAbsent) != 0) return false;
    // The test for 0 is needed: an empty mask would give 0 here and reject each row that sets no
    // such group.
    if (when.uAnyPresent != 0 && (u & when.uAnyPresent) == 0) return false;
    // With B(4) | B(8) = 272 and just 4 present, 16 differs from 272, so one is missing and the
    // row holds.
    return when.uAnyAbsent == 0 || (u & when.uAnyAbsent) != when.uAnyAbsent;
}

// The range check comes before B(n), as a shift by a negative number or by 32 is undefined.
bool IsPresent(const SWingState& state, int n) { return n >= 0 && n < 32 && (state.uPresent & B(n)) != 0; }

// N is deduced from the array, so alias tables of different lengths share this. A root without an
// alias comes back unchanged, and the result is not looked up again.
template <size_t N>
int WingStepsResolve(int nRoot, const SAlias (&aliases)[N])
{
    for (const SAlias& a : aliases)
        if (a.nRoot == nRoot) return a.nSameAs;
    return nRoot;
}

// Collects the steps of the rows of one root; eachRow(row, index) gives the row's step and condition to use.
template <typename TRows, typename TEach>
void Collect(const TRows& rows, int nRoot, const SWingState& state, SWingSteps& steps, TEach eachRow)
{
    // True just after a collected intercept row; a fallback row is collected only then. For -992
    // holding low at level 2 with division 5 absent, the intercept is skipped, the flag stays
    // false and the fallback is skipped too.
    bool bKeepFallback = false;
    int nIndex = 0;
    for (const SWingRow& source : rows) {
        if (source.nRoot != nRoot) continue;
        // The row is transformed before it is tested, so presence and conditions are judged for
        // the mirrored or replaced division. The index advances for skipped rows too, which keeps
        // LOW_EXCEPTIONS tied to table positions.
        const SWingRow row = eachRow(source, nIndex++);
        // An ordinary row needs both its condition and its division; a fallback relies on the
        // intercept before it, which names the same division and has passed both.
        const bool bSkip =
            row.bFallback ? !bKeepFallback : (!WingStepsHolds(row.when, state) || !IsPresent(state, row.step.nDivision));
        if (bSkip) {
            bKeepFallback = false;
            continue;
        }
        const EWingOperation e = row.step.eOperation;
        // Set from the row just taken, so the fallback itself, a move, clears it again and one
        // intercept admits one fallback row.
        bKeepFallback = e == WING_INTERCEPT_HIGH || e == WING_INTERCEPT_LOW;
        // A full list drops further steps silently, so a root with more steps than CAPACITY would
        // lose its last ones.
        if (steps.nCount < SWingSteps::CAPACITY) steps.aSteps[steps.nCount++] = row.step;
    }
}

template <typename TRows>
void CollectPlain(const TRows& rows, int nRoot, const SWingState& state, SWingSteps& steps)
{
    Collect(rows, nRoot, state, steps, [](const SWingRow& row, int) { return row; });
}

// The rows come from the resolved root, but the exceptions are looked up by the root asked for,
// captured as nRoot; row.nRoot would be the alias. So -992 finds its own entry while reading the
// rows of -994.
void CollectLowFlank(int nRoot, const SWingState& state, SWingSteps& steps)
{
    Collect(HIGH_ROWS, WingStepsResolve(nRoot, HIGH_ALIASES), state, steps, [nRoot](const SWingRow& row, int nIndex) {
        // An exception replaces the step alone; the mirrored condition and the fallback flag
        // remain.
        SWingRow low{row.nRoot, Mirror(row.step), Mirror(row.when), row.bFallback};
        for (const SException& e : LOW_EXCEPTIONS)
            if (e.nRoot == nRoot && e.nIndex == nIndex) low.step = e.step;
        return low;
    });
}

// Looks in HOLD_MIRRORED first: a root listed there gets the low flank's rows turned over, one not
// listed gets the high flank's own.
void CollectHoldingHighFlank(int nRoot, const SWingState& state, SWingSteps& steps)
{
    for (int nMirrored : HOLD_MIRRORED) {
        if (nMirrored != nRoot) continue;
        Collect(HOLD_LOW_ROWS, nRoot, state, steps, [](const SWingRow& row, int) {
            return SWingRow{row.nRoot, Mirror(row.step), Mirror(row.when), row.bFallback};
        });
        // Leaves here so that the rows of HOLD_HIGH_ROWS are not collected on top of the mirrored
        // ones.
        return;
    }
    CollectPlain(HOLD_HIGH_ROWS, nRoot, state, steps);
}

} // namespace

// There is no range check: eRoutine must be a routine below WING_ROUTINE_COUNT.
const char* WING_GetRoutineName(EWingRoutine eRoutine) { return ROUTINE_NAMES[eRoutine]; }

// Compares the whole name and its case, so "hw" gives -1. A result of 0 or more can be cast to
// EWingRoutine. pszName must not be null, as strcmp reads it.
int WING_FindRoutine(const char* pszName)
{
    for (int i = 0; i < WING_ROUTINE_COUNT; ++i)
        if (std::strcmp(pszName, ROUTINE_NAMES[i]) == 0) return i;
    return -1;
}

// Fills steps in table order with the rows of this root, filtered by the divisions, level and
// temperament of state. Nothing is remembered between calls, so a changed state needs a new call.
void WING_GetSteps(EWingRoutine eRoutine, int nRootId, const SWingState& state, SWingSteps& steps)
{
    // A root without rows for the routine therefore ends with an empty list, as -998 does for
    // WING_CENTRE.
    steps.nCount = 0;
    switch (eRoutine) {
    case WING_HIGH:
        if (nRootId == 103) CollectPlain(STAGED_ATTACK_HIGH, nRootId, state, steps);
        else CollectPlain(HIGH_ROWS, WingStepsResolve(nRootId, HIGH_ALIASES), state, steps);
        break;
    case WING_LOW:
        if (nRootId == 103) CollectPlain(STAGED_ATTACK_LOW, nRootId, state, steps);
        else CollectLowFlank(nRootId, state, steps);
        break;
    case WING_CENTRE: CollectPlain(CENTRE_ROWS, WingStepsResolve(nRootId, CENTRE_ALIASES), state, steps); break;
    case WING_HOLD_HIGH: CollectHoldingHighFlank(nRootId, state, steps); break;
    // No aliases here: -985 and -986, which borrow rows in other routines, have holding rows of
    // their own.
    case WING_HOLD_LOW: CollectPlain(HOLD_LOW_ROWS, nRootId, state, steps); break;
    case WING_HOLD_CENTRE: CollectPlain(HOLD_CENTRE_ROWS, WingStepsResolve(nRootId, HOLD_CENTRE_ALIASES), state, steps); break;
    }
}

// Bit n stands for division n, the form in which SWingState::uPresent is tested. MAX_DIVISION_ID
// has to stay below 32 for B(n).
unsigned WING_GetPresentDivisions(const CArmy& army)
{
    unsigned u = 0;
    for (int n = 0; n <= CArmy::MAX_DIVISION_ID; ++n)
        if (army.FindPlanDivision(n) != nullptr) u |= B(n);
    return u;
}

// Joins the fields with colons. Move(3, 600, 0, 1, 300, 0, 2, 1) gives 3:move:600,0:1:300:0:2:1,
// and Order(3, 1000, -300, 2, 0) gives 3:order:1000,-300:-:-:-:2:0, where the dashes keep the
// number of fields the same.
std::string WING_DescribeStep(const SWingStep& step)
{
    const std::string n = std::to_string(step.nDivision) + ":";
    const EWingOperation e = step.eOperation;
    // Intercepts leave early: they have a short form such as 6:intercept:high:512, and NAMES has
    // no entry for them.
    if (e == WING_INTERCEPT_HIGH || e == WING_INTERCEPT_LOW)
        return n + "intercept:" + (e == WING_INTERCEPT_HIGH ? "high:" : "low:") + std::to_string(step.nOrderType);
    // Indexed by the operation, so the values of move, attack, order and skirmish have to be 0 to
    // 3 in this order.
    static constexpr const char* NAMES[] = {"move", "attack", "order", "skirmish"};
    std::string s = n + NAMES[e] + ":" + std::to_string(step.x) + "," + std::to_string(step.y) + ":";
    if (e == WING_ORDER) {
        s += "-:-:-:";
    } else {
        s += std::to_string(step.nSideCode) + ":" + std::to_string(step.anDistance[0]);
        if (e != WING_MOVE) s += "/" + std::to_string(step.anDistance[1]) + "/" + std::to_string(step.anDistance[2]);
        s += ":" + std::to_string(step.nDir8) + ":";
    }
    return s + std::to_string(step.nOrderType) + ":" + (step.bPickFormation ? "1" : "0");
}
