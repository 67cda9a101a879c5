// CBillboardInst: the tile an instance shows.
#include "BillboardInst.h"

#include "Billboard.h"

int CBillboardInst::GetTileIndex() const
{
    return m_pBillboard ? m_pBillboard->GetTileIndex(m_nColumn, m_nRow) : -1;
}
