// CDivList: keeping the divisions of a rectangle.
#include "MainCode/Units/DivList.h"

#include <algorithm>

#include "MainCode/Units/Division.h"

void CDivList::KeepInRect(const CRect& rect)
{
    m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(),
                                 [&rect](const CDivision* p) { return !rect.Contains(p->GetPosition()); }),
                  m_Items.end());
}
