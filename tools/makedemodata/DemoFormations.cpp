// The demo formation sets (the default and the database set) and the custom army formation list of
// profile 1: battalion, division and army formations made with the game's own writers.
#include <cmath>
#include <memory>
#include <string>

#include "DemoData.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Units/FormationSet.h"
#include "System/File.h"

namespace {

constexpr int FORMATIONS_FILEID_DEFAULT_FORMATIONS = 3725;
constexpr int FORMATIONS_FILEID_DATABASE_FORMATIONS = 3727;
// Profile 1's custom army formations of civilisation 6.
constexpr int FORMATIONS_FILEID_CUSTOM_FORMATIONS = 12;
constexpr int CUSTOM_SOURCE_ID = 7;
constexpr int CUSTOM_ID_OFFSET = 501;

constexpr int DIVISION_IDS[] = {5, 8, 11, 15, 16, 17, 19};
// Condition bits of the staged family (second situation codes).
constexpr int FAMILY_FLAGS = 0x1000 | 0x4;

// Battalion formation 16 stands in two rows of ten.
std::unique_ptr<CBattFormation> BattalionFormation(int nId)
{
    auto pFormation = std::make_unique<CBattFormation>(nId);
    if (nId == 16) {
        for (int i = 1; i < CBattFormation::SLOT_COUNT; ++i)
            pFormation->SetSlotPosition(i, CPt2i((i % 10 - 5) * 30, i < 10 ? 0 : 30));
        pFormation->ComputeSize();
    }
    return pFormation;
}

// Division formations: a line, and for 11 (the general's guard) a square around the general.
std::unique_ptr<CDivFormation> DivisionFormation(int nId)
{
    auto pFormation = std::make_unique<CDivFormation>(nId);
    if (nId == 11) {
        const CPt2i square[] = {{-60, -60}, {60, -60}, {-60, 60}, {60, 60}};
        for (int i = 0; i < CDivFormation::SLOT_COUNT; ++i) pFormation->SetSlotPosition(i, square[i]);
    }
    for (int i = 0; i < CDivFormation::SLOT_COUNT; ++i) pFormation->m_SlotBattFormations[i] = nId == 16 ? 16 : 1;
    return pFormation;
}

// The divisions of the numbered army formations from 3 on stand this many times the plain line's 100 units
// apart: a division's front is some hundreds of units wide, and on the deployment map (a field of 20,000 units
// in 600 pixels) the slots' markers of 24 pixels then stand apart. Formations 1 and 2, the demo battles' own
// (and the wing formations' layout), keep the close line that the tools' battle runs are pinned to.
constexpr int ARMY_LINE_STRETCH = 7;
constexpr int FIRST_STRETCHED_ID = 3;

int Stretch(int nId)
{
    return CArmyFormation::IsNumberedId(nId) && nId >= FIRST_STRETCHED_ID ? ARMY_LINE_STRETCH : 1;
}

// The numbered army formations from 4 on each draw the shape of their name on the deployment map: where each
// slot's marker stands, in pixels of the map (a field of 20,000 units in 600), front up, every marker some 40
// pixels or more from the others, with room for a slot's handles above or below it: the headquarters, the nine
// front slots from the middle outwards (slots 1 to 6 and 8 to 10), then the two reserves (slots 7 and 11). The
// game widens a slot across the front by 1.6.
constexpr double SHAPE_UNITS_PER_PIXEL = 20000.0 / 600.0;
constexpr double SHAPE_WIDENING = 1.6;
constexpr int FIRST_SHAPED_ID = 4;

struct SShape {
    double hq[2];
    double front[9][2];
    double reserves[2][2];
};

// Points on a circle about the centre, from the front clockwise: the k-th of n at the radius.
void OnRing(double (&at)[2], int k, int n, double dRadius)
{
    const double a = 2.0 * 3.14159265358979323846 * k / n;
    at[0] = dRadius * std::sin(a);
    at[1] = -dRadius * std::cos(a);
}

SShape MakeShape(int nId)
{
    SShape shape = {};
    const int centreOut[9] = {0, -1, 1, -2, 2, -3, 3, -4, 4};
    auto set = [](double (&at)[2], double x, double y) { at[0] = x, at[1] = y; };
    switch (nId) {
    case 4: // Half Moon: a crescent whose horns reach forward.
        for (int k = 0; k < 9; ++k) {
            const double a = centreOut[k] * 20.0 * 3.14159265358979323846 / 180.0;
            set(shape.front[k], 150.0 * std::sin(a), -150.0 * (1.0 - std::cos(a)));
        }
        set(shape.hq, 0, 45), set(shape.reserves[0], -60, 85), set(shape.reserves[1], 60, 85);
        break;
    case 5: { // Circle: every slot on a ring round the headquarters, the reserves at its back.
        const int ring[9] = {0, 10, 1, 9, 2, 8, 3, 7, 4};
        for (int k = 0; k < 9; ++k) OnRing(shape.front[k], ring[k], 11, 100.0);
        OnRing(shape.reserves[0], 5, 11, 100.0), OnRing(shape.reserves[1], 6, 11, 100.0);
        break;
    }
    case 6: { // Yoke: a bar across the front, an arm back at each end.
        const double bar[9][2] = {{0, -50}, {-60, -50}, {60, -50}, {-120, -50}, {120, -50},
                                  {-160, 0}, {160, 0},  {-160, 50}, {160, 50}};
        for (int k = 0; k < 9; ++k) set(shape.front[k], bar[k][0], bar[k][1]);
        set(shape.hq, 0, 20), set(shape.reserves[0], -70, 90), set(shape.reserves[1], 70, 90);
        break;
    }
    case 7: // Geese: one slanting line, the left end leading.
        for (int k = 0; k < 9; ++k) set(shape.front[k], 40.0 * centreOut[k], 20.0 * centreOut[k]);
        set(shape.hq, -40, 60), set(shape.reserves[0], -120, 60), set(shape.reserves[1], 40, 110);
        break;
    case 8: // Spear: a narrow column behind its point, its two files staggered.
        set(shape.front[0], 0, -190);
        for (int k = 1; k < 9; ++k) set(shape.front[k], k % 2 ? -35 : 35, -150 + 28 * (k - 1));
        set(shape.hq, 0, 90), set(shape.reserves[0], -60, 120), set(shape.reserves[1], 60, 120);
        break;
    case 9: { // Wheel: an inner ring of four round the headquarters inside an outer ring.
        const double inner = 55.0 / std::sqrt(2.0);
        OnRing(shape.front[0], 0, 7, 120.0), OnRing(shape.front[1], 6, 7, 120.0), OnRing(shape.front[2], 1, 7, 120.0);
        set(shape.front[3], -inner, -inner), set(shape.front[4], inner, -inner);
        OnRing(shape.front[5], 5, 7, 120.0), OnRing(shape.front[6], 2, 7, 120.0);
        set(shape.front[7], -inner, inner), set(shape.front[8], inner, inner);
        OnRing(shape.reserves[0], 4, 7, 120.0), OnRing(shape.reserves[1], 3, 7, 120.0);
        break;
    }
    case 10: // Tiger: a square block of three rows of three.
        for (int k = 0; k < 9; ++k) set(shape.front[k], 60.0 * centreOut[k % 3], -120.0 + 56.0 * (k / 3));
        set(shape.hq, 0, 50), set(shape.reserves[0], -90, 75), set(shape.reserves[1], 90, 75);
        break;
    case 11: // Dragon: a long line winding to and fro.
        for (int k = 0; k < 9; ++k) set(shape.front[k], 50.0 * centreOut[k], centreOut[k] % 2 ? 25 : -25);
        set(shape.hq, 0, 70), set(shape.reserves[0], -130, 90), set(shape.reserves[1], 130, 90);
        break;
    default: { // Open Wing: a wing of four far out on each side, the middle held by one slot.
        const double wings[9][2] = {{0, -40},   {-140, -30}, {140, -30}, {-200, -30}, {200, -30},
                                    {-140, 20}, {140, 20},   {-200, 20}, {200, 20}};
        for (int k = 0; k < 9; ++k) set(shape.front[k], wings[k][0], wings[k][1]);
        set(shape.hq, 0, 30), set(shape.reserves[0], -60, 80), set(shape.reserves[1], 60, 80);
        break;
    }
    }
    return shape;
}

// Slot i's stored position in a shaped formation (its widening across the front taken out).
CPt2i ShapedPosition(int nId, int nSlot)
{
    const SShape shape = MakeShape(nId);
    const int frontSlots[9] = {1, 2, 3, 4, 5, 6, 8, 9, 10};
    const double* pAt = shape.hq;
    for (int k = 0; k < 9; ++k)
        if (frontSlots[k] == nSlot) pAt = shape.front[k];
    if (nSlot == 7) pAt = shape.reserves[0];
    if (nSlot == 11) pAt = shape.reserves[1];
    return CPt2i(int(std::lround(pAt[0] * SHAPE_UNITS_PER_PIXEL / SHAPE_WIDENING)),
                 int(std::lround(pAt[1] * SHAPE_UNITS_PER_PIXEL)));
}

// The castle formations (the defenders' of the castle fields) ring the headquarters: the other eleven slots
// stand round it, the first straight ahead, this far off, some 1,450 units from their neighbours: on the
// deployment map their markers of 24 pixels stand some 44 pixels apart, clear of each other even where two
// neighbours stand on a slant.
constexpr int CASTLE_RING_RADIUS = 2600;
constexpr double PI = 3.14159265358979323846;

CPt2i CastleRingPosition(int nSlot)
{
    if (nSlot == 0) return CPt2i(0, 0);
    const double dAngle = 2.0 * PI * (nSlot - 1) / (CArmyFormation::SLOT_COUNT - 1);
    return CPt2i(int(std::lround(CASTLE_RING_RADIUS * std::sin(dAngle))),
                 int(std::lround(-CASTLE_RING_RADIUS * std::cos(dAngle))));
}

// Army formation: numbered ones up to 3 step back their wings by the id, the others take their shapes; castle
// ones ring the headquarters; the other special ones keep the plain line.
std::unique_ptr<CArmyFormation> ArmyFormation(int nId, int nStage = 0, int nParent = -1)
{
    auto pFormation = std::make_unique<CArmyFormation>(nId);
    pFormation->m_nStage = int8_t(nStage);
    pFormation->m_nParentId = nParent;
    pFormation->m_nAttr1 = 1;
    for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i) {
        const CPt2i& line = pFormation->GetSlotPosition(i);
        // A stretched line's wings step back half as steeply as it widens.
        const int nStretch = Stretch(nId);
        const int nDepth = CArmyFormation::IsNumberedId(nId) ? std::abs(line.x) * (nId % 4) / 4 * (nStretch + 1) / 2 : 0;
        const bool bShaped = CArmyFormation::IsNumberedId(nId) && nId >= FIRST_SHAPED_ID;
        pFormation->SetSlotPosition(i, CArmyFormation::IsSpecialLayoutId(nId) ? CastleRingPosition(i)
                                       : bShaped                             ? ShapedPosition(nId, i)
                                                                              : CPt2i(line.x * nStretch, nDepth));
        pFormation->m_SlotDivFormations[i] = DIVISION_IDS[(i + nId) % std::size(DIVISION_IDS)];
        pFormation->m_nSlotMarkers[i] = uint8_t(i + 1);
        for (int k = 0; k < CArmyFormation::COMMANDER_KIND_COUNT; ++k) pFormation->m_nSlotCommanderKinds[i][k] = k;
    }
    pFormation->m_SlotDivFormations[0] = 11;
    return pFormation;
}

// The hold families of roots 133 and 134 each step on to a child (123, 124) by a condition that always holds, and
// army formation 1, the demo battles' own, takes up formation 2 the same way once its divisions stand in place.
void AddHoldFamilies(CArmyFormationList& armies)
{
    const struct {
        int nFrom;
        int nTo;
        int nParent;
        const char* pszName;
    } steps[] = {{133, 123, 133, "Hold, then close up"}, {134, 124, 134, "Hold, then widen"}, {1, 2, -1, "Line formed"}};
    for (const auto& step : steps) {
        if (step.nParent != -1) armies.Add(ArmyFormation(step.nTo, 0, step.nParent));
        auto pCondition = std::make_shared<CBattleConditionFormation>();
        pCondition->SetName(step.pszName);
        pCondition->m_nValues[7] = -1;
        pCondition->m_nTargetFormationId = step.nTo;
        armies.FindFirstById(step.nFrom)->AddConditionFormation(pCondition);
    }
}

void FillSet(CFormationSet& set)
{
    for (int nId : {1, 16}) set.m_BattFormations.Add(BattalionFormation(nId));
    for (int nId : DIVISION_IDS) set.m_DivFormations.Add(DivisionFormation(nId));
    set.m_DivFormations.FindById(17)->m_nParentId = 15;

    CArmyFormationList& armies = set.m_ArmyFormations;
    for (int nId = 1; nId <= 12; ++nId) armies.Add(ArmyFormation(nId));
    for (int nId : {38, 39, 40, 41, 42, 44, 45, 46, 47, 48, 49, 43, 133, 134}) armies.Add(ArmyFormation(nId));
    armies.FindFirstById(7)->m_IntValues.push_back(3);
    // A staged family under 103: its stages switch by condition; a condition of the root names the
    // second stage, another a random numbered formation.
    armies.Add(ArmyFormation(103));
    armies.Add(ArmyFormation(104, 2, 103));
    armies.Add(ArmyFormation(105, 3, 104));
    armies.Add(ArmyFormation(106, 4, 103));
    for (int nId : {103, 104, 105, 106}) armies.FindFirstById(nId)->m_nFlags = FAMILY_FLAGS;
    auto pSecondStage = std::make_shared<CBattleConditionFormation>();
    pSecondStage->SetName("Enemy wavers");
    pSecondStage->m_nValues[7] = 3;
    pSecondStage->m_nTargetFormationId = 104;
    auto pAnyLine = std::make_shared<CBattleConditionFormation>();
    pAnyLine->SetName("Any line");
    pAnyLine->m_nValues[7] = 8;
    pAnyLine->m_nTargetFormationId = -2;
    armies.FindFirstById(103)->AddConditionFormation(pSecondStage);
    armies.FindFirstById(103)->AddConditionFormation(pAnyLine);
    DEMO_AddPlannedFormations(armies);
    DEMO_AddPlanFormations(armies);
    AddHoldFamilies(armies);
}

template <typename TWrite>
bool FormationsWriteFile(int nFileId, TWrite write)
{
    const std::string path = FILE_GetFileName(nFileId);
    if (!DEMO_PrepareFile(path)) return false;
    CFile file;
    if (!file.Open(path.c_str(), "wb")) return DEMO_Fail("cannot create %s", path.c_str());
    const bool bWritten = write(file);
    if (!file.Close() || !bWritten) return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

} // namespace

bool DEMO_WriteFormations()
{
    CFormationSet set;
    FillSet(set);
    CArmyFormationList custom;
    auto pCustom = std::make_unique<CArmyFormation>(0);
    pCustom->SetEqualTo(*set.m_ArmyFormations.FindFirstById(CUSTOM_SOURCE_ID));
    pCustom->m_nId = set.m_ArmyFormations.GetMaxId() + CUSTOM_ID_OFFSET;
    pCustom->SetName("Custom wedge");
    pCustom->m_nSourceFormationId = CUSTOM_SOURCE_ID;
    // Its headquarters moved ahead of the line's right half, clear of every other slot.
    pCustom->SetSlotPosition(0, CPt2i(1250, -2000));
    custom.Add(std::move(pCustom));
    const bool bWritten = FormationsWriteFile(FORMATIONS_FILEID_DEFAULT_FORMATIONS, [&set](CFile& f) { return set.Write(f); }) &&
                          FormationsWriteFile(FORMATIONS_FILEID_DATABASE_FORMATIONS, [&set](CFile& f) { return set.Write(f); }) &&
                          FormationsWriteFile(FORMATIONS_FILEID_CUSTOM_FORMATIONS, [&custom](CFile& f) { return custom.Write(f); });
    custom.Clear(true);
    return bWritten;
}
