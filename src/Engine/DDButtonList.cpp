// CDDButtonList: the push buttons of a scene or dialog, not owned (the sprite map owns them).
#include "Engine/DDButtonList.h"

#include <algorithm>

void CDDButtonList::Append(CDDCmb* pButton)
{
    if (pButton) m_buttons.push_back(pButton);
}

bool CDDButtonList::Remove(const CDDCmb* pButton)
{
    auto it = std::find(m_buttons.begin(), m_buttons.end(), pButton);
    if (it == m_buttons.end()) return false;
    m_buttons.erase(it);
    return true;
}

bool CDDButtonList::Contains(const CDDCmb* pButton) const
{
    return std::find(m_buttons.begin(), m_buttons.end(), pButton) != m_buttons.end();
}
