// COrderInformation: copying, and the stored record of a scheduled order, checked as it is read.
#include "MainCode/Units/OrderInformation.h"

#include <cstdint>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

// Copies, writes and reads a scheduled order: four integers (version, army slot, division, start
// frame) followed by the record of the order itself. Read leaves the parsing to ReadChecked, which
// answers null for success or the reason for a refusal, and passes that reason on to RECORD_Fail
// with the record's start. Members are assigned only after every check has passed, so a refused
// record leaves the object unchanged. Each object owns its own order, and copying duplicates the
// order instead of sharing it.
void COrderInformation::CopyFrom(const COrderInformation& other)
{
    m_nArmySlot = other.m_nArmySlot;
    m_nDivisionId = other.m_nDivisionId;
    m_nStartFrame = other.m_nStartFrame;
    if (other.m_pOrder == nullptr) return;
    if (m_pOrder == nullptr) m_pOrder = std::make_unique<COrder>();
    *m_pOrder = *other.m_pOrder;
}

bool COrderInformation::Write(CFile& file)
{
    // Tested before the first write, so without an order the file gets no partial record.
    if (m_pOrder == nullptr) return false;
    m_nVersion = VERSION;
    for (int nValue : {VERSION, m_nArmySlot, m_nDivisionId, m_nStartFrame}) file.WriteValue(int32_t(nValue));
    return m_pOrder->Write(file);
}

static bool ORDER_IsInRange(const CPt2i& point)
{
    return point.x >= -COrder::MAX_COORDINATE && point.x <= COrder::MAX_COORDINATE &&
           point.y >= -COrder::MAX_COORDINATE && point.y <= COrder::MAX_COORDINATE;
}

const char* COrderInformation::ReadChecked(CFile& file, unsigned nAllowedSlots)
{
    int32_t anValues[4] = {};
    if (!file.Read(anValues, sizeof anValues)) return "cut short";
    if (anValues[0] != VERSION) {
        file.SetFailed();
        return "unknown version";
    }
    // Tested ahead of the order's own read so that a short record gets its own reason, leaving
    // version and facing for the message below.
    if (file.GetBytesLeft() < COrder::RECORD_BYTES) {
        file.SetFailed();
        return "order cut short";
    }
    auto pOrder = std::make_unique<COrder>();
    if (!pOrder->Read(file)) return "order of unknown version or with a facing that is no number";
    const char* pszWhy = nullptr;
    const int nSlot = anValues[1];
    // The range test must precede the mask test, because shifting by a negative count is
    // undefined. A mask of 5 admits slots 0 and 2, so slot 1 is refused.
    if (nSlot < 0 || nSlot > MAX_ARMY_SLOT) pszWhy = "army slot out of range";
    else if ((nAllowedSlots & (1u << nSlot)) == 0) pszWhy = "army slot not commanded by the sender";
    else if (!pOrder->m_bArmyOrder && (anValues[2] < 0 || anValues[2] > MAX_DIVISION)) pszWhy = "division out of range";
    else if (anValues[3] < 0) pszWhy = "start frame negative";
    else if (pOrder->m_nFormationId == 0) pszWhy = "formation id 0";
    else if (!ORDER_IsInRange(pOrder->m_ptTarget)) pszWhy = "target out of range";
    if (pszWhy != nullptr) {
        file.SetFailed();
        return pszWhy;
    }
    m_nArmySlot = nSlot;
    m_nDivisionId = anValues[2];
    m_nStartFrame = anValues[3];
    m_pOrder = std::move(pOrder);
    m_nVersion = VERSION;
    return nullptr;
}

bool COrderInformation::Read(CFile& file, unsigned nAllowedSlots)
{
    const unsigned nStart = file.GetPosition();
    const char* pszWhy = ReadChecked(file, nAllowedSlots);
    return pszWhy == nullptr || RECORD_Fail(file, "Scheduled order", nStart, pszWhy);
}
