// The demo planned formations -826 to -801 of the default set: twelve slots each, not offered to players or random
// picks, some stored x values off the multiples of 5 so that the stretch across the front truncates.
#include <memory>

#include "DemoData.h"
#include "MainCode/Units/ArmyFormationList.h"

namespace {

constexpr int FIRST_PLANNED_ID = -826;
constexpr int LAST_PLANNED_ID = -801;
constexpr int PLANNED_FORMATIONS_GENERAL_DIVISION_FORMATION = 11;
constexpr int PLANNED_FORMATIONS_LINE_DIVISION_FORMATION = 8;

// Formation 1's line (slot i at 100 x ((i + 1) / 2), alternating sides), its wings a little back by the id, every
// third slot nudged by 1 to 3 across the front.
std::unique_ptr<CArmyFormation> PlannedFormation(int nId)
{
    auto pFormation = std::make_unique<CArmyFormation>(nId);
    pFormation->m_nAttr1 = 0;
    pFormation->m_fInPlaceRatio = 0.75f;
    for (int i = 0; i < CArmyFormation::SLOT_COUNT; ++i) {
        const CPt2i& line = pFormation->GetSlotPosition(i);
        const int nNudge = i % 3 == 1 ? 1 + (-nId + i) % 3 : 0;
        const int nDepth = i >= 7 ? 100 + 10 * (-nId % 5) : 0;
        pFormation->SetSlotPosition(i, CPt2i(line.x + (line.x < 0 ? -nNudge : nNudge), nDepth));
        pFormation->m_SlotDivFormations[i] = i == 0 ? PLANNED_FORMATIONS_GENERAL_DIVISION_FORMATION : PLANNED_FORMATIONS_LINE_DIVISION_FORMATION;
        pFormation->m_nSlotMarkers[i] = uint8_t(i + 1);
        for (int k = 0; k < CArmyFormation::COMMANDER_KIND_COUNT; ++k) pFormation->m_nSlotCommanderKinds[i][k] = k;
    }
    return pFormation;
}

} // namespace

void DEMO_AddPlannedFormations(CArmyFormationList& armies)
{
    for (int nId = LAST_PLANNED_ID; nId >= FIRST_PLANNED_ID; --nId) armies.Add(PlannedFormation(nId));
}
