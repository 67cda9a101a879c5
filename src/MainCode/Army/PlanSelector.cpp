// CPlanSelector: the selector tables of the wing and planned formations and the walk over them.
#include "MainCode/Army/PlanSelector.h"

#include <span>

namespace {

using EStep = CPlanSelector::EStep;
using SStep = CPlanSelector::SStep;

enum ETest : uint8_t {
    TEST_NONE,
    TEST_ENGAGED,
    TEST_ENGAGED_MARK,
    // The situation is a contact code (a bit of 0x3fe).
    TEST_CONTACT,
    // The situation has a bit of the mask.
    TEST_CODE,
    TEST_GAP_ABOVE,
    TEST_GAP_BELOW,
    TEST_GAP_BELOW_QUARTER_WIDTH,
    TEST_CENTRE,
    TEST_HIGH,
    TEST_LOW,
    TEST_SHARE_ABOVE,
    TEST_TEMPER_ABOVE,
    TEST_TEMPER_IS,
};

// One condition of a row. A default term is TEST_NONE, which holds, so a row with fewer than four
// conditions needs no filler. bNot reverses the answer, but for TEST_NONE it is not read.
struct STerm {
    ETest eTest = TEST_NONE;
    double dValue = 0.0;
    bool bNot = false;
};

// A row holds when all its terms hold; the first row of a list that holds runs its steps. A matched row of a
// planned formation's gate ends the selector unless it says "then".
struct SRow {
    std::array<STerm, 4> terms{};
    // Places left empty stay STEP_NONE and Append drops them, so a row with no steps is legal: it
    // matches, stops the search and adds nothing.
    std::array<SStep, 6> steps{};
    bool bThen = false;
};

struct SSelector {
    int nRootId;
    bool bPlanned;
    std::span<const SRow> gate;
    std::span<const SRow> rows;
    // The routine form an engaged planned formation runs.
    EStep eForm = CPlanSelector::STEP_FP;
};

// Bits 1 to 9, the codes 2, 4, 8 and so on up to 512. A situation of 0 or 1 therefore counts as no
// contact.
constexpr int CONTACT_MASK = 0x3fe;
// The own share above which a strong army keeps a wing formation of its own.
constexpr float OWN_SHARE_BOUND = 0.6f;

constexpr STerm E{TEST_ENGAGED};
constexpr STerm K{TEST_CONTACT};
constexpr STerm MARK{TEST_ENGAGED_MARK};
// Holds compares the share with OWN_SHARE_BOUND itself and does not read the value given here, so
// another bound cannot be set through the term.
constexpr STerm SHARE{TEST_SHARE_ABOVE, OWN_SHARE_BOUND};
constexpr STerm QUARTER{TEST_GAP_BELOW_QUARTER_WIDTH};
constexpr STerm GT(int n) { return {TEST_GAP_ABOVE, static_cast<double>(n)}; }
// "At most n" written as the negated "above n": a gap of 1200 passes LE(1200) and 1201 fails, so
// LE and GT of one n never both hold.
constexpr STerm LE(int n) { return {TEST_GAP_ABOVE, static_cast<double>(n), true}; }
constexpr STerm LT(int n) { return {TEST_GAP_BELOW, static_cast<double>(n)}; }
constexpr STerm C(double f) { return {TEST_CENTRE, f}; }
constexpr STerm NOT_C(double f) { return {TEST_CENTRE, f, true}; }
constexpr STerm H(double f) { return {TEST_HIGH, f}; }
constexpr STerm NOT_H(double f) { return {TEST_HIGH, f, true}; }
constexpr STerm L(double f) { return {TEST_LOW, f}; }
constexpr STerm CODE(int nMask) { return {TEST_CODE, static_cast<double>(nMask)}; }
constexpr STerm TEMPER_ABOVE(int n) { return {TEST_TEMPER_ABOVE, static_cast<double>(n)}; }
constexpr STerm TEMPER_IS(int n) { return {TEST_TEMPER_IS, static_cast<double>(n)}; }

constexpr SStep ADV(int n) { return {CPlanSelector::STEP_ADVANCE, n}; }
constexpr SStep ADVQ(int n) { return {CPlanSelector::STEP_ADVANCE_IN_PLACE, n}; }
constexpr SStep TO(int nId) { return {CPlanSelector::STEP_SWITCH, nId}; }
constexpr SStep WING(int k) { return {CPlanSelector::STEP_WING, k}; }
constexpr SStep HW{CPlanSelector::STEP_HW};
constexpr SStep LW{CPlanSelector::STEP_LW};
constexpr SStep CW{CPlanSelector::STEP_CW};
constexpr SStep HH{CPlanSelector::STEP_HH};
constexpr SStep LH{CPlanSelector::STEP_LH};
constexpr SStep CH{CPlanSelector::STEP_CH};
constexpr SStep PUSH{CPlanSelector::STEP_PUSH};
constexpr SStep FP{CPlanSelector::STEP_FP};
constexpr SStep FPR{CPlanSelector::STEP_FP_REDUCED};
constexpr SStep FPX{CPlanSelector::STEP_FP_RANGE};
constexpr SStep HOLD{CPlanSelector::STEP_HOLD};
constexpr SStep SG{CPlanSelector::STEP_STRIKE_GROUP};
constexpr SStep EP{CPlanSelector::STEP_ENVELOPMENT};
constexpr SStep CLEAR{CPlanSelector::STEP_CLEAR_UNDER_ATTACK};
constexpr SStep PHASE{CPlanSelector::STEP_STAGE_PHASE};

// The flank choices: both flanks stronger (factor 2.0), only the low one, only the high one, neither.
using SWingColumn = std::array<SStep, 3>;
// Indexed by table, then by the column AppendRow works out. A column has room for three routines
// and shorter ones are padded with STEP_NONE. For example WD with just the high flank stronger
// gives HW, LH, while WF with neither stronger gives nothing.
constexpr std::array<SWingColumn, 4> WING_TABLES[] = {
    {{{HW, LW}, {LW, HH}, {HW, LH}, {HH, LH}}},
    {{{HW, LW}, {LW, HH}, {HW, LH}, {CW, HH, LH}}},
    {{{CH, HW, LW}, {CH, LW, HH}, {CH, HW, LH}, {CW, HH, LH}}},
    {{{HW, LW}, {LW, HH}, {HW, LH}, {CW, HW, LW}}},
    {{{HW, LW}, {LW, HH}, {HW, LH}, {HH, LH, CW}}},
    {{{HW, LW}, {LW, HH}, {HW, LH}, {}}},
    {{{CH, HW, LW}, {CH, LW, HH}, {CH, HW, LH}, {CH, HH, LH}}},
};
constexpr int WA = 0, WB = 1, WC = 2, WD = 3, WE = 4, WF = 5, WG = 6;

// Wing formations: first the engaged cases, then those not engaged; a row without a contact term below the
// contact rows covers "no contact".
constexpr SRow R999[] = {
    {{E, K}, {ADVQ(200), WING(WA), PUSH}},
    {{E}, {HH, LH}},
    {{K, GT(1200), C(1.5)}, {ADV(200)}},
    {{K, GT(1200), SHARE}, {TO(-996)}},
    {{K, GT(1200)}, {TO(-985)}},
    {{K}, {ADV(300), HH, LH}},
};
// The row {K} with no steps stops the search: a contact at a gap of 1200 or less does nothing, and
// the hold for a gap below 200 is reached without contact alone.
constexpr SRow R998[] = {
    {{E, K}, {ADVQ(1500), WING(WB), PUSH}},
    {{E}, {WING(WF), CH, HH, LH}},
    {{K, GT(1200), C(1.5)}, {ADVQ(300), CW, HW, LW}},
    {{K, GT(1200)}, {TO(-985)}},
    {{K}, {}},
    {{LT(200)}, {CH, HH, LH}},
};
// The first four rows take every case with temperament above 2, the fourth without further
// condition, so the rows from {E, K} on serve 2 and below.
constexpr SRow R997[] = {
    {{TEMPER_ABOVE(2), MARK}, {SG}},
    {{TEMPER_ABOVE(2), K}, {ADVQ(300)}},
    {{TEMPER_ABOVE(2), LT(100)}, {SG}},
    {{TEMPER_ABOVE(2)}, {}},
    {{E, K}, {ADVQ(200), WING(WD), PUSH}},
    {{E}, {CH, HH, LH}},
    {{K, GT(1200), C(2.5), NOT_H(2.0)}, {TO(-988)}},
    {{K, GT(1200)}, {}},
    {{K}, {ADVQ(300), CW, HW, LW}},
    {{LT(200)}, {CH, HH, LH}},
};
constexpr SRow R996[] = {
    {{E, K}, {ADVQ(200), WING(WA), PUSH}},
    {{E}, {CH, HH, LH}},
    {{K, GT(1200), C(2.0)}, {TO(-994)}},
    {{K, GT(1200)}, {}},
    {{K}, {ADVQ(300), CH, HW, LW}},
    {{LT(200)}, {CH, HH, LH}},
};
constexpr SRow R995[] = {
    {{E, K}, {ADVQ(200), WING(WC), PUSH}},
    {{E}, {HH, LH, CH}},
    {{K}, {ADVQ(300), CH, HW, LW}},
    {{LT(200)}, {CH, HH, LH}},
};
// The last row has no terms and so holds whenever the others fail: an army neither engaged nor in
// contact switches to -985 at whatever gap.
constexpr SRow R994[] = {
    {{E, K}, {ADVQ(200), WING(WA), PUSH}},
    {{E}, {HH, LH}},
    {{K, GT(1200), C(1.5)}, {ADV(200)}},
    {{K, GT(1200), SHARE}, {TO(-996)}},
    {{K, GT(1200)}, {TO(-985)}},
    {{K}, {ADVQ(300), HH, LH}},
    {{}, {TO(-985)}},
};
constexpr SRow R993[] = {
    {{E, K}, {ADVQ(200), WING(WD), PUSH}},
    {{E}, {CH, HH, LH}},
    {{K, GT(1200), H(2.0)}, {TO(-997)}},
    {{K, GT(1200)}, {}},
    {{K}, {ADVQ(300), CW, HW, LW}},
    {{LT(200)}, {CH, HH, LH}},
};
constexpr SRow R992[] = {
    {{E, K}, {ADVQ(200), WING(WC), PUSH}},
    {{E}, {HH, LH, CH}},
    {{K, GT(1200), C(2.0)}, {TO(-985)}},
    {{K, GT(1200)}, {}},
    {{K}, {ADVQ(300), CH, HW, LW}},
    {{LT(200)}, {CH, HH, LH}},
};
constexpr SRow R991[] = {
    {{E, K}, {ADVQ(200), WING(WE), PUSH}},
    {{E}, {CH, HH, LH}},
    {{K, GT(1200), C(2.5)}, {TO(-998)}},
    {{K, GT(1200)}, {}},
    {{K}, {ADVQ(700)}},
    {{GT(1200)}, {TO(-985)}},
    {{LT(200)}, {CH, HH, LH}},
};
// The code rows come before the plain {E, K}, which is left with the codes 2, 8, 16 and 32. With
// several bits set the first matching row decides: 4 and 128 together advance and run HW, CH, LH.
constexpr SRow R989[] = {
    {{E, K, CODE(128 | 512)}, {ADVQ(200), HW, CH, LH}},
    {{E, K, CODE(64 | 256)}, {ADVQ(200), LW, CH, HH}},
    {{E, K, CODE(4)}, {ADVQ(200), LH, CW, HH}},
    {{E, K}, {ADVQ(200)}},
    {{E}, {WING(WG)}},
    {{K, GT(1200), C(2.0)}, {TO(-988)}},
    {{K, GT(1200)}, {}},
    {{K, TEMPER_IS(1)}, {ADV(300), CH, HW, LW}},
    {{K}, {ADV(200)}},
    {{LT(200)}, {CH, HH, LH}},
};
constexpr SRow R988[] = {
    {{TEMPER_ABOVE(2), MARK}, {EP}},
    {{TEMPER_ABOVE(2), K}, {ADVQ(300)}},
    {{TEMPER_ABOVE(2), LT(300)}, {EP}},
    {{TEMPER_ABOVE(2)}, {}},
    {{E, K}, {ADVQ(200), WING(WD), PUSH}},
    {{E}, {CH, HH, LH}},
    {{K, GT(1200), H(2.0)}, {TO(-997)}},
    {{K}, {ADVQ(300)}},
    {{LT(200)}, {CH, HH, LH}},
};
// The row for 1200 or less comes first and ends the search, so the two rows after it need no
// GT(1200) to apply to larger gaps alone.
constexpr SRow R987[] = {
    {{E, K}, {ADVQ(200), WING(WA), PUSH}},
    {{E}, {CH, HH, LH}},
    {{K, LE(1200)}, {}},
    {{K, C(2.0)}, {TO(-994)}},
    {{K}, {ADV(300), CH, HW, LW}},
    {{LT(200)}, {CH, HH, LH}},
};
constexpr SRow R986[] = {
    {{E, K}, {ADVQ(300), WING(WD), PUSH}},
    {{E}, {CH, HH, LH}},
    {{K, LE(1200)}, {}},
    {{K, H(2.0)}, {TO(-997)}},
    {{K}, {ADV(300), CW, HW, LW}},
    {{LT(200)}, {CH, HH, LH}},
};
constexpr SRow R985[] = {
    {{TEMPER_ABOVE(2), MARK}, {}},
    {{TEMPER_ABOVE(2), K}, {ADVQ(300)}},
    {{TEMPER_ABOVE(2)}, {}},
    {{E, K}, {ADVQ(200), WING(WA), PUSH}},
    {{E}, {HH, LH}},
    {{K, GT(1200), C(2.0)}, {TO(-994)}},
    {{K, GT(1200)}, {}},
    {{K}, {ADV(300), CH, HW, LW}},
    {{LT(200)}, {CH, HH, LH}},
};
constexpr SRow R984[] = {
    {{E, K}, {CLEAR, ADVQ(200), WING(WC), PUSH}},
    {{E}, {HH, LH, CH}},
    {{K, GT(1200)}, {CLEAR, TO(-985)}},
    {{K}, {CLEAR, ADVQ(300), CH, HW, LW}},
    {{GT(1200), C(2.0)}, {TO(-985)}},
    {{LT(200)}, {CH, HH, LH}},
};
constexpr SRow R102[] = {
    {{E, K}, {ADVQ(200), WING(WA), PUSH}},
    {{E}, {HH, LH}},
    {{K, GT(1200), C(1.5)}, {TO(-988)}},
    {{K, GT(1200), SHARE}, {TO(-996)}},
    {{K, GT(1200)}, {TO(-985)}},
    {{K}, {ADVQ(300), CH, HW, LW}},
};
// Root 103: engaged or close (G below 300) with contact the stage plan's wing by the code, without contact the
// centre holds; farther off a contact advances and a near enough front brings the centre's hold.
constexpr int HIGH_CODES = 0x2b2;
// HIGH_CODES is 2, 16, 32, 128 and 512, LOW_CODES 4, 8, 64 and 256. The two share no bit and
// together make up CONTACT_MASK; a code added to that mask needs a side here.
constexpr int LOW_CODES = 0x14c;
// The C(7.0) rows precede the code rows, so a centre that strong wins over the side of the
// contact. The LT(300) rows repeat the engaged ones for an army not yet engaged. For such an army
// without contact a gap from 300 to 699 still gives CH, and 700 gives nothing.
constexpr SRow R103[] = {
    {{E, K, C(7.0)}, {PHASE, CW, PUSH}},
    {{E, K, CODE(HIGH_CODES)}, {PHASE, HW, PUSH}},
    {{E, K, CODE(LOW_CODES)}, {PHASE, LW, PUSH}},
    {{E, K}, {PHASE, PUSH}},
    {{E}, {CH}},
    {{LT(300), K, C(7.0)}, {PHASE, CW, PUSH}},
    {{LT(300), K, CODE(HIGH_CODES)}, {PHASE, HW, PUSH}},
    {{LT(300), K, CODE(LOW_CODES)}, {PHASE, LW, PUSH}},
    {{LT(300), K}, {PHASE, PUSH}},
    {{LT(300)}, {CH}},
    {{K}, {ADV(300)}},
    {{LT(700)}, {CH}},
};

// Planned formations: the gate (when G is above 1200) and the rows after it.
constexpr SRow G801[] = {
    {{GT(1200), H(1.0)}, {TO(-822)}, true},
    {{GT(1200), L(1.5)}, {TO(-821)}, true},
    {{GT(1200), TEMPER_ABOVE(3)}, {TO(-820)}, true},
};
// The three rows say "then", so the switch is followed by what A801 yields. At gap 1500 with
// contact and the high flank stronger by 1.0 the result is: to -822, Adv? 300.
constexpr SRow G802[] = {
    {{GT(1200), H(1.0)}, {TO(-822)}, true},
    {{GT(1200), L(1.5)}, {TO(-821)}, true},
    {{GT(1200)}, {TO(-802)}, true},
};
// Shared by several planned selectors. Contact is tested first, so at gap 250 a contact gives the
// advance, and FP runs without contact alone.
constexpr SRow A801[] = {
    {{K}, {ADVQ(300)}},
    {{LT(300)}, {FP}},
};
constexpr SRow G803[] = {
    {{GT(1200), H(1.0)}, {TO(-808)}, true},
    {{GT(1200), L(1.5)}, {TO(-807)}, true},
    {{GT(1200), C(1.5)}, {TO(-806)}, true},
    {{GT(1200)}, {TO(-803)}, true},
};
// The LT(800) rows come after LT(300), so they cover gaps 300 to 799 without contact: temperament
// 4 leads to -809, 3 to -810, lower to -803.
constexpr SRow A803[] = {
    {{K}, {ADVQ(300)}},
    {{LT(300)}, {FP}},
    {{LT(800), TEMPER_ABOVE(3)}, {TO(-809)}},
    {{LT(800), TEMPER_IS(3)}, {TO(-810)}},
    {{LT(800)}, {TO(-803)}},
};
// Works in the window of 1201 to 1999; from 2000 on the gate matches nothing and A804 decides
// alone.
constexpr SRow G804[] = {
    {{GT(1200), LT(2000), H(1.0)}, {TO(-808)}, true},
    {{GT(1200), LT(2000), L(1.5)}, {TO(-807)}, true},
    {{GT(1200), LT(2000), TEMPER_ABOVE(3)}, {TO(-806)}, true},
    {{GT(1200), LT(2000)}, {TO(-804)}, true},
};
constexpr SRow A804[] = {
    {{K}, {ADVQ(300)}},
    {{LT(300)}, {FP}},
    {{LT(800), TEMPER_ABOVE(3)}, {TO(-809)}},
    {{LT(800), TEMPER_IS(3)}, {TO(-810)}},
    {{LT(800)}, {TO(-804)}},
};
constexpr SRow G805[] = {
    {{GT(1200), K, H(1.5)}, {TO(-808)}},
    {{GT(1200), K, L(1.5)}, {TO(-807)}},
    {{GT(1200), K}, {TO(-806)}},
};
// The gap goes first here, unlike A801: a contact at gap 250 runs FP and does not advance.
constexpr SRow A805[] = {
    {{LT(300)}, {FP}},
    {{K}, {ADVQ(300)}},
};
// {GT(1200), K} is reached when the centre is stronger by 1.0; it adds nothing but passes on to
// A806, whose last row gives HOLD. Without it such a contact would fall to the switch to -809.
constexpr SRow G806[] = {
    {{GT(1200), K, H(2.0)}, {TO(-808)}},
    {{GT(1200), K, L(2.0)}, {TO(-807)}},
    {{GT(1200), K, NOT_C(1.0)}, {TO(-810)}},
    {{GT(1200), K}, {}, true},
    {{GT(1200)}, {TO(-809)}},
};
constexpr SRow A806[] = {
    {{LT(300)}, {FP}},
    {{}, {HOLD}},
};
constexpr SRow G807[] = {
    {{GT(1200), H(2.0)}, {TO(-808)}},
    {{GT(1200), L(1.5)}, {}, true},
    {{GT(1200), C(1.75)}, {TO(-806)}},
};
constexpr SRow A807[] = {
    {{LT(300), H(1.5)}, {TO(-808)}},
    {{LT(300), L(1.5)}, {FP}},
    {{LT(300), C(1.5)}, {TO(-806)}},
    {{}, {HOLD}},
};
constexpr SRow G808[] = {
    {{GT(1200), H(1.0)}, {}, true},
    {{GT(1200), L(2.0)}, {TO(-807)}},
    {{GT(1200), C(1.75)}, {TO(-806)}},
};
constexpr SRow A808[] = {
    {{LT(300), H(1.0)}, {TO(-808)}},
    {{LT(300), L(2.0)}, {FP}},
    {{LT(300), C(1.75)}, {TO(-806)}},
    {{}, {HOLD}},
};
constexpr SRow A809[] = {
    {{LT(800), H(1.5)}, {TO(-808)}},
    {{LT(800), L(1.5)}, {TO(-807)}},
    {{LT(800), C(1.75)}, {TO(-806)}},
    {{}, {HOLD}},
};
constexpr SRow A810[] = {
    {{LT(300), H(1.5)}, {TO(-808)}},
    {{LT(300), L(1.5)}, {TO(-807)}},
    {{LT(300), C(1.5)}, {TO(-806)}},
    {{}, {HOLD}},
};
constexpr SRow A811[] = {
    {{LT(300), H(1.5)}, {TO(-817)}},
    {{LT(300), L(1.5)}, {TO(-818)}},
    {{LT(300), C(1.5)}, {TO(-811)}},
    {{}, {HOLD}},
};
constexpr SRow A812[] = {
    {{LT(300)}, {FP}},
    {{}, {HOLD}},
};
constexpr SRow A813[] = {
    {{LT(800)}, {FP}},
    {{}, {HOLD}},
};
constexpr SRow A816[] = {
    {{K}, {ADVQ(300)}},
};
// -817 and -818 are a pair: each gate has an empty "then" row for the flank it stays with, swaps
// to the partner for the other flank and goes to -811 for neither. High is tested first in both.
constexpr SRow G817[] = {
    {{GT(1200), H(1.5)}, {}, true},
    {{GT(1200), L(1.5)}, {TO(-818)}, true},
    {{GT(1200)}, {TO(-811)}, true},
};
constexpr SRow G818[] = {
    {{GT(1200), H(1.5)}, {TO(-817)}, true},
    {{GT(1200), L(1.5)}, {}, true},
    {{GT(1200)}, {TO(-811)}, true},
};
constexpr SRow A819[] = {
    {{K}, {ADVQ(300)}},
    {{LT(300)}, {FPR}},
};
constexpr SRow G820[] = {
    {{GT(1200), H(1.5)}, {TO(-822)}, true},
    {{GT(1200), L(1.5)}, {TO(-821)}, true},
};
constexpr SRow G821[] = {
    {{GT(1200), H(1.5)}, {TO(-822)}, true},
    {{GT(1200), L(1.0)}, {}, true},
    {{GT(1200)}, {TO(-820)}, true},
};
constexpr SRow G822[] = {
    {{GT(1200), H(1.0)}, {}, true},
    {{GT(1200), L(1.5)}, {TO(-821)}, true},
    {{GT(1200)}, {TO(-820)}, true},
};
// QUARTER comes after LT(300): with a field 8000 wide, gaps from 300 to 1999 without contact
// advance by 300, whether or not the divisions are in place.
constexpr SRow A823[] = {
    {{K}, {ADVQ(300)}},
    {{LT(300)}, {FP}},
    {{QUARTER}, {ADV(300)}},
};
constexpr SRow A824[] = {
    {{K}, {ADVQ(300)}},
    {{LT(300)}, {FPX}},
};

constexpr std::span<const SRow> NO_ROWS{};

// FindSelector takes the first entry with the id, so ids must stay unique. Tables may be shared,
// as A801 is; the last field is given just where the form is not STEP_FP.
constexpr SSelector SELECTORS[] = {
    {-999, false, NO_ROWS, R999},
    {-998, false, NO_ROWS, R998},
    {-997, false, NO_ROWS, R997},
    {-996, false, NO_ROWS, R996},
    {-995, false, NO_ROWS, R995},
    {-994, false, NO_ROWS, R994},
    {-993, false, NO_ROWS, R993},
    {-992, false, NO_ROWS, R992},
    {-991, false, NO_ROWS, R991},
    {-989, false, NO_ROWS, R989},
    {-988, false, NO_ROWS, R988},
    {-987, false, NO_ROWS, R987},
    {-986, false, NO_ROWS, R986},
    {-985, false, NO_ROWS, R985},
    {-984, false, NO_ROWS, R984},
    {102, false, NO_ROWS, R102},
    {103, false, NO_ROWS, R103},
    {-801, true, G801, A801},
    {-802, true, G802, A801},
    {-803, true, G803, A803},
    {-804, true, G804, A804},
    {-805, true, G805, A805},
    {-806, true, G806, A806},
    {-807, true, G807, A807},
    {-808, true, G808, A808},
    {-809, true, NO_ROWS, A809},
    {-810, true, NO_ROWS, A810},
    {-811, true, NO_ROWS, A811},
    {-812, true, NO_ROWS, A812},
    {-813, true, NO_ROWS, A813},
    {-814, true, NO_ROWS, A813},
    {-815, true, NO_ROWS, A813},
    {-816, true, NO_ROWS, A816},
    {-817, true, G817, A801},
    {-818, true, G818, A801},
    {-819, true, NO_ROWS, A819, CPlanSelector::STEP_FP_REDUCED},
    {-820, true, G820, A801},
    {-821, true, G821, A801},
    {-822, true, G822, A801},
    {-823, true, NO_ROWS, A823},
    {-824, true, NO_ROWS, A824, CPlanSelector::STEP_FP_RANGE},
    {-825, true, NO_ROWS, A801},
    {-826, true, NO_ROWS, A801},
};

const SSelector* FindSelector(int nRootId)
{
    for (const SSelector& selector : SELECTORS)
        if (selector.nRootId == nRootId) return &selector;
    return nullptr;
}

bool Holds(const STerm& term, CPlanSelector::IFacts& facts)
{
    bool b = true;
    switch (term.eTest) {
    case TEST_NONE: return true;
    case TEST_ENGAGED: b = facts.IsEngaged(); break;
    case TEST_ENGAGED_MARK: b = facts.HasEngagedMark(); break;
    case TEST_CONTACT: b = (facts.GetSituation() & CONTACT_MASK) != 0; break;
    case TEST_CODE: b = (facts.GetSituation() & static_cast<int>(term.dValue)) != 0; break;
    case TEST_GAP_ABOVE: b = facts.GetFrontGap() > static_cast<int>(term.dValue); break;
    case TEST_GAP_BELOW: b = facts.GetFrontGap() < static_cast<int>(term.dValue); break;
    case TEST_GAP_BELOW_QUARTER_WIDTH: b = facts.GetFrontGap() < facts.GetFieldWidth() / 4; break;
    case TEST_CENTRE: b = facts.IsCentreStronger(term.dValue); break;
    case TEST_HIGH: b = facts.IsHighFlankStronger(term.dValue); break;
    case TEST_LOW: b = facts.IsLowFlankStronger(term.dValue); break;
    case TEST_SHARE_ABOVE: b = facts.GetOwnShare() > OWN_SHARE_BOUND; break;
    case TEST_TEMPER_ABOVE: b = facts.GetTemperament() > static_cast<int>(term.dValue); break;
    case TEST_TEMPER_IS: b = facts.GetTemperament() == static_cast<int>(term.dValue); break;
    }
    // For a term with bNot this turns true to false and false to true: LE(1200) at gap 1000 asks
    // 1000 > 1200, gets false and holds.
    return b != term.bNot;
}

// The order of a table is its priority. Returns null for an empty span or when no row holds; a
// failed term ends its row, so the facts behind later terms are not asked.
const SRow* FirstRowHolding(std::span<const SRow> rows, CPlanSelector::IFacts& facts)
{
    for (const SRow& row : rows) {
        bool bAll = true;
        for (const STerm& term : row.terms) {
            if (!Holds(term, facts)) {
                bAll = false;
                break;
            }
        }
        if (bAll) return &row;
    }
    return nullptr;
}

// Ignores padding and, once MAX_STEPS is reached, drops further steps without a sign. The longest
// row, the first of R984, gives six steps.
void Append(CPlanSelector::SSteps& steps, const SStep& step)
{
    if (step.eStep == CPlanSelector::STEP_NONE || steps.nCount >= CPlanSelector::MAX_STEPS) return;
    steps.aSteps[static_cast<size_t>(steps.nCount++)] = step;
}

// Writes out a matched row, replacing STEP_WING by its routines at the same place in the order, so
// PUSH still comes after the wings.
void AppendRow(CPlanSelector::SSteps& steps, const SRow& row, CPlanSelector::IFacts& facts)
{
    for (const SStep& step : row.steps) {
        if (step.eStep != CPlanSelector::STEP_WING) {
            Append(steps, step);
            continue;
        }
        const bool bLow = facts.IsLowFlankStronger(2.0);
        const bool bHigh = facts.IsHighFlankStronger(2.0);
        // Low alone strong gives column 1; in table WA that is LW, HH.
        const int nColumn = bLow && bHigh ? 0 : bLow ? 1 : bHigh ? 2 : 3;
        for (const SStep& routine : WING_TABLES[step.nValue][static_cast<size_t>(nColumn)]) Append(steps, routine);
    }
}

} // namespace

bool CPlanSelector::HasSelector(int nRootId) { return FindSelector(nRootId) != nullptr; }

// Picks at most one gate row and one row of the main list. Their steps are just recorded, so a
// switch in the gate does not change which rows are asked next.
void CPlanSelector::Choose(int nRootId, IFacts& facts, SSteps& steps)
{
    // Entries past nCount keep their old contents, so callers must read no further than nCount.
    steps.nCount = 0;
    const SSelector* pSelector = FindSelector(nRootId);
    if (pSelector == nullptr) return;
    // Comes before the gate, so a marked planned formation no longer switches through its tables.
    // Wing formations test the mark or the engagement in their rows.
    if (pSelector->bPlanned && facts.HasEngagedMark()) {
        Append(steps, {pSelector->eForm, 0});
        return;
    }
    if (const SRow* pGate = FirstRowHolding(pSelector->gate, facts)) {
        AppendRow(steps, *pGate, facts);
        if (!pGate->bThen) return;
    }
    if (const SRow* pRow = FirstRowHolding(pSelector->rows, facts)) AppendRow(steps, *pRow, facts);
}

// The table is indexed by the step's value, so a new EStep needs its label at the same position. A
// value past the end gives "?".
const char* CPlanSelector::GetStepLabel(EStep eStep)
{
    static constexpr const char* LABELS[] = {"-",  "Adv",  "Adv?", "HW", "LW", "CW", "HH",    "LH",    "CH",  "Push",
                                             "to", "FP",   "FP-r", "FP-x", "Hold", "SG", "EP", "Clear", "Phase", "Wing"};
    const auto n = static_cast<size_t>(eStep);
    return n < std::size(LABELS) ? LABELS[n] : "?";
}
