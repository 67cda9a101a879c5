// CDDSpriteList: a list of sprite pointers that does not own them (a sprite's children).
#include "Engine/DDSpriteList.h"

#include <algorithm>

#include "Engine/DDSprite.h"

// Keeps raw sprite pointers in append order and searches them front to back, so where an id or a
// sprite occurs twice, one call finds or removes the first match only. Lookup by id reads through
// each pointer, so a sprite must leave the list before it is deleted.
void CDDSpriteList::Append(CDDSprite* pSprite)
{
    if (pSprite) m_sprites.push_back(pSprite);
}

CDDSprite* CDDSpriteList::FindByID(int nID) const
{
    auto it = std::find_if(m_sprites.begin(), m_sprites.end(), [nID](const CDDSprite* p) { return p->GetID() == nID; });
    return it == m_sprites.end() ? nullptr : *it;
}

bool CDDSpriteList::RemoveByID(int nID)
{
    auto it = std::find_if(m_sprites.begin(), m_sprites.end(), [nID](const CDDSprite* p) { return p->GetID() == nID; });
    if (it == m_sprites.end()) return false;
    m_sprites.erase(it);
    return true;
}

bool CDDSpriteList::Remove(const CDDSprite* pSprite)
{
    auto it = std::find(m_sprites.begin(), m_sprites.end(), pSprite);
    if (it == m_sprites.end()) return false;
    m_sprites.erase(it);
    return true;
}
