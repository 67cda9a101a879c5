// CDDSpriteMap: the sprites and buttons of a scene or dialog, owned and kept in ascending id order.
#include "Engine/DDSpriteMap.h"

#include <algorithm>

#include "System/Log.h"

namespace {

// Edits made in the lists of the shown sprites and of the buttons in place between two reads (each moves the
// list's tail); past this the lists are made again once from the map, as when a scene is built.
constexpr int MAX_EDITS_IN_PLACE = 32;

} // namespace

void CDDRenderObject::NoteListChange(uint32_t nOldFlags)
{
    // Only sprites are held by a sprite map.
    m_pListOwner->OnListFlagsChanged(static_cast<CDDSprite&>(*this), nOldFlags);
}

CDDSpriteMap::~CDDSpriteMap()
{
    Clear();
}

CDDSprite* CDDSpriteMap::Add(std::unique_ptr<CDDSprite> pSprite)
{
    if (!pSprite) return nullptr;
    const int nID = pSprite->GetID();
    auto [it, bInserted] = m_sprites.try_emplace(nID, std::move(pSprite));
    if (!bInserted) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDSpriteMap::Add - id %d is taken; the new sprite is dropped\n", nID);
        return nullptr;
    }
    CDDSprite* pAdded = it->second.get();
    pAdded->m_pListOwner = this;
    pAdded->m_nListKey = nID;
    m_bOrderStale = true;
    if (TakeEdit()) {
        if (pAdded->HasFlags(RENDER_FLAG_BUTTON)) Insert(m_buttons, pAdded);
        if (!pAdded->IsHidden()) Insert(m_shown, pAdded);
    }
    return pAdded;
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
    if (TakeEdit()) {
        Erase(m_buttons, pSprite.get());
        Erase(m_shown, pSprite.get());
    }
    pSprite->m_pListOwner = nullptr;
    return pSprite;
}

std::unique_ptr<CDDSprite> CDDSpriteMap::Remove(const CDDSprite* pSprite)
{
    if (!pSprite || Find(pSprite->GetID()) != pSprite) return nullptr;
    return RemoveByID(pSprite->GetID());
}

void CDDSpriteMap::Clear()
{
    // The sprites leave the map before any is deleted, so that none reports to it while they go; children
    // leave their parents' lists as they go, so the order of deletion does not matter.
    for (const auto& [nID, pSprite] : m_sprites) pSprite->m_pListOwner = nullptr;
    m_sprites.clear();
    m_order.clear();
    m_buttons.clear();
    m_shown.clear();
    m_bOrderStale = false;
    m_bListsStale = false;
    m_nEditsSinceRead = 0;
}

void CDDSpriteMap::OnListFlagsChanged(CDDSprite& sprite, uint32_t nOldFlags)
{
    if (!TakeEdit()) return;
    const uint32_t nChanged = nOldFlags ^ sprite.GetFlags();
    if (nChanged & RENDER_FLAG_BUTTON) {
        if (sprite.HasFlags(RENDER_FLAG_BUTTON))
            Insert(m_buttons, &sprite);
        else
            Erase(m_buttons, &sprite);
    }
    if (nChanged & RENDER_FLAG_HIDDEN) {
        if (sprite.IsHidden())
            Erase(m_shown, &sprite);
        else
            Insert(m_shown, &sprite);
    }
}

bool CDDSpriteMap::TakeEdit() const
{
    if (m_bListsStale) return false;
    if (++m_nEditsSinceRead <= MAX_EDITS_IN_PLACE) return true;
    m_bListsStale = true;
    return false;
}

std::vector<CDDSprite*>::iterator CDDSpriteMap::FindPlace(std::vector<CDDSprite*>& list, const CDDSprite& sprite)
{
    return std::lower_bound(list.begin(), list.end(), sprite.m_nListKey,
                            [](const CDDSprite* p, int nKey) { return p->m_nListKey < nKey; });
}

void CDDSpriteMap::Insert(std::vector<CDDSprite*>& list, CDDSprite* pSprite)
{
    const auto it = FindPlace(list, *pSprite);
    if (it == list.end() || *it != pSprite) list.insert(it, pSprite);
}

void CDDSpriteMap::Erase(std::vector<CDDSprite*>& list, const CDDSprite* pSprite)
{
    const auto it = FindPlace(list, *pSprite);
    if (it != list.end() && *it == pSprite) list.erase(it);
}

void CDDSpriteMap::UpdateLists() const
{
    m_nEditsSinceRead = 0;
    if (!m_bListsStale) return;
    m_buttons.clear();
    m_shown.clear();
    for (const auto& [nID, pSprite] : m_sprites) {
        if (pSprite->HasFlags(RENDER_FLAG_BUTTON)) m_buttons.push_back(pSprite.get());
        if (!pSprite->IsHidden()) m_shown.push_back(pSprite.get());
    }
    m_bListsStale = false;
}

const std::vector<CDDSprite*>& CDDSpriteMap::InOrder() const
{
    if (m_bOrderStale) {
        m_order.clear();
        m_order.reserve(m_sprites.size());
        for (const auto& [nID, pSprite] : m_sprites) m_order.push_back(pSprite.get());
        m_bOrderStale = false;
    }
    return m_order;
}

const std::vector<CDDSprite*>& CDDSpriteMap::ButtonsInOrder() const
{
    UpdateLists();
    return m_buttons;
}

const std::vector<CDDSprite*>& CDDSpriteMap::ShownInOrder() const
{
    UpdateLists();
    return m_shown;
}
