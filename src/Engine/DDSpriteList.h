// CDDSpriteList: a list of sprite pointers that does not own them (a sprite's children).
#pragma once

#include <vector>

class CDDSprite;

class CDDSpriteList {
public:
    CDDSpriteList() = default;
    virtual ~CDDSpriteList() = default;

    void Append(CDDSprite* pSprite);
    // The first sprite with the id, or null.
    CDDSprite* FindByID(int nID) const;
    // Removes the first sprite with the id; false when there is none.
    bool RemoveByID(int nID);
    // Removes this very sprite; false when the list does not hold it.
    bool Remove(const CDDSprite* pSprite);
    void Clear() { m_sprites.clear(); }
    int GetCount() const { return static_cast<int>(m_sprites.size()); }
    bool IsEmpty() const { return m_sprites.empty(); }

    auto begin() const { return m_sprites.begin(); }
    auto end() const { return m_sprites.end(); }

private:
    std::vector<CDDSprite*> m_sprites;
};
