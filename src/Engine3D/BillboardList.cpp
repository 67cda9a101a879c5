// CBillboardList: adding and finding sheets.
#include "Engine3D/BillboardList.h"

CBillboard* CBillboardList::Add(std::unique_ptr<CBillboard> pBillboard)
{
    if (!pBillboard) return nullptr;
    // The list owns the sheet through a pointer, so the address returned stays good as the vector
    // grows, until DeleteAll frees it.
    m_billboards.push_back(std::move(pBillboard));
    return m_billboards.back().get();
}

CBillboard* CBillboardList::Find(int nId) const
{
    for (const auto& pBillboard : m_billboards)
        if (pBillboard->GetId() == nId) return pBillboard.get();
    return nullptr;
}
