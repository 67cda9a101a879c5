// CDDButtonList: the push buttons of a scene or dialog, not owned (the sprite map owns them).
#pragma once

#include <vector>

class CDDCmb;

class CDDButtonList {
public:
    CDDButtonList() = default;
    virtual ~CDDButtonList() = default;

    void Append(CDDCmb* pButton);
    // Removes this very button; false when the list does not hold it.
    bool Remove(const CDDCmb* pButton);
    bool Contains(const CDDCmb* pButton) const;
    void Clear() { m_buttons.clear(); }
    int GetCount() const { return static_cast<int>(m_buttons.size()); }

    auto begin() const { return m_buttons.begin(); }
    auto end() const { return m_buttons.end(); }

private:
    std::vector<CDDCmb*> m_buttons;
};
