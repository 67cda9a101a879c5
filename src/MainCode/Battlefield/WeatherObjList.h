// CWeatherObjList: a list of weather objects in insertion order that does not own them.
#pragma once

#include <cstddef>
#include <vector>

class CWeatherObj;

class CWeatherObjList {
public:
    void Add(CWeatherObj* pObj) { m_Objects.push_back(pObj); }
    int GetCount() const { return static_cast<int>(m_Objects.size()); }
    CWeatherObj* GetAt(int i) const { return m_Objects[static_cast<size_t>(i)]; }
    // Empties the list; its room stays for the next use.
    void Clear() { m_Objects.clear(); }
    // Drops every inactive object from the list (none is destroyed).
    void RemoveInactive();

    auto begin() const { return m_Objects.begin(); }
    auto end() const { return m_Objects.end(); }

private:
    std::vector<CWeatherObj*> m_Objects;
};
