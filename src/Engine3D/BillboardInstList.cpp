// CBillboardInstList: 1-based access.
#include "Engine3D/BillboardInstList.h"

CBillboardInst* CBillboardInstList::GetAt(int n) const
{
    // Tested before the cast, as n = 0 would become a huge index.
    if (n < 1 || n > GetCount()) return nullptr;
    return m_instances[size_t(n - 1)];
}
