// CBillboardInst: the tile an instance shows.
#include "Engine3D/BillboardInst.h"

#include "Engine3D/Billboard.h"

int CBillboardInst::GetTileIndex() const
{
    return m_pBillboard ? m_pBillboard->GetTileIndex(m_nColumn, m_nRow) : -1;
}
