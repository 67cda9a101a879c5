// CDDSpriteMap: the sprites and buttons of a scene or dialog, owned and kept in ascending id order.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Engine/DDSprite.h"

class CDDSpriteMap {
public:
    CDDSpriteMap() = default;
    virtual ~CDDSpriteMap();

    CDDSpriteMap(const CDDSpriteMap&) = delete;
    CDDSpriteMap& operator=(const CDDSpriteMap&) = delete;

    // Stores the sprite under its id and returns it. An id already in the map keeps its sprite: the
    // new one is deleted, the fault logged and null returned.
    CDDSprite* Add(std::unique_ptr<CDDSprite> pSprite);
    CDDSprite* Find(int nID) const;
    // Takes the sprite out without deleting it; null when the id is absent.
    std::unique_ptr<CDDSprite> RemoveByID(int nID);
    // RemoveByID of the sprite's id, only when the map holds this very sprite under it.
    std::unique_ptr<CDDSprite> Remove(const CDDSprite* pSprite);
    // Deletes every sprite.
    void Clear();
    int GetCount() const { return static_cast<int>(m_sprites.size()); }

    // In ascending id order; the values are owning pointers.
    auto begin() const { return m_sprites.begin(); }
    auto end() const { return m_sprites.end(); }
    // The same order as one contiguous list, made again after the map changed. Not for a loop that adds or
    // removes sprites.
    const std::vector<CDDSprite*>& InOrder() const;
    // Of InOrder, the buttons (the sprites made as buttons), in the same order: the hover of every frame
    // walks them alone.
    const std::vector<CDDSprite*>& ButtonsInOrder() const;
    // Of InOrder, the sprites not hidden, in the same order, so the render list and the hit test of a frame
    // walk the few shown sprites of a map of many hidden ones.
    const std::vector<CDDSprite*>& ShownInOrder() const;

private:
    friend class CDDRenderObject;
    // A sprite of the map was hidden or shown, or made a button or unmade one.
    void OnListFlagsChanged(CDDSprite& sprite, uint32_t nOldFlags);
    // The lists of the shown sprites and of the buttons follow each add, remove and change of a sprite in
    // place, as long as they are made and the changes since they were last read stay few; else they are made
    // again from the map at the next read.
    bool TakeEdit() const;
    void UpdateLists() const;
    // Where the sprite stands or would stand in a list in id order.
    static std::vector<CDDSprite*>::iterator FindPlace(std::vector<CDDSprite*>& list, const CDDSprite& sprite);
    static void Insert(std::vector<CDDSprite*>& list, CDDSprite* pSprite);
    static void Erase(std::vector<CDDSprite*>& list, const CDDSprite* pSprite);

    std::map<int, std::unique_ptr<CDDSprite>> m_sprites;
    mutable std::vector<CDDSprite*> m_order;
    mutable std::vector<CDDSprite*> m_buttons;
    mutable std::vector<CDDSprite*> m_shown;
    mutable bool m_bOrderStale = true;
    mutable bool m_bListsStale = true;
    mutable int m_nEditsSinceRead = 0;
};
