// CDDSpriteMap: the sprites and buttons of a scene or dialog, owned and kept in ascending id order.
#include "Engine/DDSpriteMap.h"

#include "System/Log.h"

CDDSprite* CDDSpriteMap::Add(std::unique_ptr<CDDSprite> pSprite)
{
    if (!pSprite) return nullptr;
    const int nID = pSprite->GetID();
    auto [it, bInserted] = m_sprites.try_emplace(nID, std::move(pSprite));
    if (!bInserted) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDSpriteMap::Add - id %d is taken; the new sprite is dropped\n", nID);
        return nullptr;
    }
    m_bOrderStale = true;
    return it->second.get();
}

CDDSprite* CDDSpriteMap::Find(int nID) const
{
    auto it = m_sprites.find(nID);
    return it == m_sprites.end() ? nullptr : it->second.get();
}

std::unique_ptr<CDDSprite> CDDSpriteMap::RemoveByID(int nID)
{
    auto it = m_sprites.find(nID);
    if (it == m_sprites.end()) return nullptr;
    std::unique_ptr<CDDSprite> pSprite = std::move(it->second);
    m_sprites.erase(it);
    m_bOrderStale = true;
    return pSprite;
}

std::unique_ptr<CDDSprite> CDDSpriteMap::Remove(const CDDSprite* pSprite)
{
    if (!pSprite || Find(pSprite->GetID()) != pSprite) return nullptr;
    return RemoveByID(pSprite->GetID());
}

void CDDSpriteMap::Clear()
{
    // Children leave their parents' lists as they go, so the order of deletion does not matter.
    m_sprites.clear();
    m_order.clear();
    m_buttons.clear();
    m_shown.clear();
    m_bOrderStale = true;
}

const std::vector<CDDSprite*>& CDDSpriteMap::InOrder() const
{
    if (m_bOrderStale) {
        m_order.clear();
        m_order.reserve(m_sprites.size());
        for (const auto& [nID, pSprite] : m_sprites) m_order.push_back(pSprite.get());
        m_bOrderStale = false;
        m_bKindListsStale = true;
    }
    return m_order;
}

void CDDSpriteMap::UpdateKindLists() const
{
    InOrder();
    const uint64_t nSerial = CDDRenderObject::GetListSerial();
    if (!m_bKindListsStale && nSerial == m_nKindListsSerial) return;
    m_buttons.clear();
    m_shown.clear();
    for (CDDSprite* pSprite : m_order) {
        if (pSprite->HasFlags(RENDER_FLAG_BUTTON)) m_buttons.push_back(pSprite);
        if (!pSprite->IsHidden()) m_shown.push_back(pSprite);
    }
    m_nKindListsSerial = nSerial;
    m_bKindListsStale = false;
}

const std::vector<CDDSprite*>& CDDSpriteMap::ButtonsInOrder() const
{
    UpdateKindLists();
    return m_buttons;
}

const std::vector<CDDSprite*>& CDDSpriteMap::ShownInOrder() const
{
    UpdateKindLists();
    return m_shown;
}
