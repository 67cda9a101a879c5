// CArmy: planting its two flags at the start of a battle, beside its general or its reference point.
#include <memory>

#include "MainCode/Army/Army.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Battlefield/Flag.h"
#include "MainCode/Units/Unit.h"

namespace {

constexpr int FLAG_DISTANCE = 50;
// Flag 0 stands at the facing plus five sixteenths of a turn, flag 1 at the facing plus eleven.
constexpr float FLAG_ANGLES[2] = {112.5f, 247.5f};

} // namespace

CFlag* CArmy::CreateFlag(int nObjectType, int nIndex, const CPt2i& point)
{
    if (nIndex < 0 || nIndex > 1 || m_pBattlefield == nullptr) return nullptr;
    CPt2i at = point;
    if (at == PT2I_NONE) {
        COrientation direction;
        direction.SetAngle(m_Facing.GetAngle() + FLAG_ANGLES[nIndex]);
        CPt2i offset;
        offset.SetFromOrientation(direction, FLAG_DISTANCE, true);
        const CUnit* pGeneral = GetGeneralUnit(false);
        at = m_pBattlefield->FindOpenSpotNear((pGeneral != nullptr ? pGeneral->GetPosition() : m_ptOrigin) + offset);
    }
    auto pFlag = std::make_unique<CFlag>(nObjectType, m_nSlot * 2 + nIndex, at, this);
    m_pFlag[nIndex] = pFlag.get();
    // The battlefield's structure list owns the flags.
    m_pBattlefield->GetStructures().Add(std::move(pFlag));
    return m_pFlag[nIndex];
}
