// The demo wing formations of the default set: root 102, the wing roots -999 to -984 (but -990) with follow-ups
// among them, and root 103's two further stage chains; twelve slots each in formation 1's layout.
#include <memory>

#include "DemoData.h"
#include "MainCode/Units/ArmyFormationList.h"

namespace {

constexpr int GENERAL_DIVISION_FORMATION = 11;
constexpr int LINE_DIVISION_FORMATION = 8;
// The army's battle condition must reach this value before a follow-up is taken.
constexpr int FOLLOW_UP_THRESHOLD = 3;

std::unique_ptr<CArmyFormation> WingFormation(const CArmyFormation& layout, int nId, int nStage, int nParent,
                                              int nFlags)
{
    auto pFormation = std::make_unique<CArmyFormation>(nId);
    pFormation->m_nStage = int8_t(nStage);
    pFormation->m_nParentId = nParent;
    pFormation->m_nFlags = nFlags;
    pFormation->m_nAttr1 = 1;
    for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i) {
        pFormation->SetSlotPosition(i, layout.GetSlotPosition(i));
        pFormation->m_SlotDivFormations[i] = i == 0 ? GENERAL_DIVISION_FORMATION : LINE_DIVISION_FORMATION;
        pFormation->m_nSlotMarkers[i] = uint8_t(i + 1);
        for (int k = 0; k < CArmyFormation::COMMANDER_KIND_COUNT; ++k) pFormation->m_nSlotCommanderKinds[i][k] = k;
    }
    return pFormation;
}

void AddFollowUp(CArmyFormation& from, int nTo)
{
    auto pCondition = std::make_shared<CBattleConditionFormation>();
    pCondition->SetName("Wing shifts");
    pCondition->m_nValues[7] = FOLLOW_UP_THRESHOLD;
    pCondition->m_nTargetFormationId = nTo;
    from.AddConditionFormation(pCondition);
}

} // namespace

void DEMO_AddPlanFormations(CArmyFormationList& armies)
{
    const CArmyFormation& layout = *armies.FindFirstById(1);
    // Each wing root and the root its follow-up switches to.
    const struct {
        int nId;
        int nFollowUp;
    } wings[] = {{102, -988}, {-999, -996}, {-998, -985}, {-997, -988}, {-996, -994}, {-995, -992}, {-994, -985},
                 {-993, -997}, {-992, -985}, {-991, -998}, {-989, -988}, {-988, -997}, {-987, -994}, {-986, -997},
                 {-985, -994}, {-984, -985}};
    for (const auto& wing : wings) armies.Add(WingFormation(layout, wing.nId, 0, -1, 0));
    for (const auto& wing : wings) AddFollowUp(*armies.FindFirstById(wing.nId), wing.nFollowUp);
    // Root 103's chains by the second situation bits 0x10000 and 0x20000: stages 2 and 3 in a line, stage 4 under
    // the root (the chain of 0x1000 is the set's own, 104 to 106).
    const struct {
        int nFirstId;
        int nFlags;
    } chains[] = {{107, 0x10000}, {110, 0x20000}};
    for (const auto& chain : chains) {
        armies.Add(WingFormation(layout, chain.nFirstId, 2, 103, chain.nFlags));
        armies.Add(WingFormation(layout, chain.nFirstId + 1, 3, chain.nFirstId, chain.nFlags));
        armies.Add(WingFormation(layout, chain.nFirstId + 2, 4, 103, chain.nFlags));
    }
}
