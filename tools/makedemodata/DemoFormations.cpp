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

// Army formation: numbered ones step back their wings by the id; castle ones ring the headquarters; the
// other special ones keep the plain line.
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
        pFormation->SetSlotPosition(i, CArmyFormation::IsSpecialLayoutId(nId) ? CastleRingPosition(i)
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
    pCustom->SetSlotPosition(0, CPt2i(0, -200));
    custom.Add(std::move(pCustom));
    const bool bWritten = FormationsWriteFile(FORMATIONS_FILEID_DEFAULT_FORMATIONS, [&set](CFile& f) { return set.Write(f); }) &&
                          FormationsWriteFile(FORMATIONS_FILEID_DATABASE_FORMATIONS, [&set](CFile& f) { return set.Write(f); }) &&
                          FormationsWriteFile(FORMATIONS_FILEID_CUSTOM_FORMATIONS, [&custom](CFile& f) { return custom.Write(f); });
    custom.Clear(true);
    return bWritten;
}
