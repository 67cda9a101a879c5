// COrder: setting, copying and the 29-byte stored record of an order.
#include "MainCode/Units/Order.h"

#include <cassert>

#include "System/File.h"

COrder& COrder::operator=(const COrder& other)
{
    m_ptTarget = other.m_ptTarget;
    m_Facing = other.m_Facing;
    m_nType = other.m_nType;
    m_bArmyOrder = other.m_bArmyOrder;
    m_nFormationId = other.m_nFormationId;
    return *this;
}

bool COrder::Set(int nType, const CPt2i& target, int nFormationId, const COrientation& facing)
{
    assert(nFormationId != 0);
    m_nType = nType;
    m_nFormationId = nFormationId;
    SetTarget(target);
    m_Facing = facing;
    return true;
}

void COrder::SetTarget(const CPt2i& target)
{
    assert(target.x >= -MAX_COORDINATE && target.x <= MAX_COORDINATE);
    assert(target.y >= -MAX_COORDINATE && target.y <= MAX_COORDINATE);
    m_ptTarget = target;
}

bool COrder::SetEqualTo(const COrder* pOther)
{
    if (pOther == nullptr) return false;
    return Set(pOther->m_nType, pOther->m_ptTarget, pOther->m_nFormationId, pOther->m_Facing);
}

bool COrder::Write(CFile& file)
{
    m_nVersion = VERSION;
    file.WriteValue(int32_t(VERSION));
    m_Facing.Write(file);
    file.WriteValue(int32_t(m_nType));
    file.WriteValue(uint8_t(m_bArmyOrder ? 1 : 0));
    file.WriteValue(int32_t(m_nFormationId));
    m_ptTarget.Write(file);
    return true;
}

bool COrder::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion) || nVersion != VERSION) {
        m_nVersion = 0;
        file.SetFailed();
        return false;
    }
    COrientation facing;
    int32_t nType = 0;
    uint8_t nArmyOrder = 0;
    int32_t nFormationId = 0;
    CPt2i target;
    if (!facing.Read(file) || !file.ReadValue(nType) || !file.ReadValue(nArmyOrder) ||
        !file.ReadValue(nFormationId) || !target.Read(file)) {
        file.SetFailed();
        return false;
    }
    m_Facing = facing;
    m_nType = nType;
    m_bArmyOrder = nArmyOrder != 0;
    m_nFormationId = nFormationId;
    m_ptTarget = target;
    m_nVersion = VERSION;
    return true;
}
