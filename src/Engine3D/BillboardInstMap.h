// CBillboardInstMap: billboard instances by id, in ascending id, owned by the map.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "Engine3D/BillboardInst.h"

class CBillboardInstMap {
public:
    using Map = std::map<int, std::unique_ptr<CBillboardInst>>;

    // Stores the instance under its id; an id already present is refused (null, instance deleted).
    CBillboardInst* Add(std::unique_ptr<CBillboardInst> pInstance);
    // A new instance under the id, made in the storage of one that Recycle took out when there is one (so that
    // instances coming and going every frame allocate nothing); an id already present is refused (null).
    CBillboardInst* Create(int nId);
    CBillboardInst* Find(int nId) const;
    // Takes the entry out and hands the instance over; null when absent.
    std::unique_ptr<CBillboardInst> Remove(int nId);
    // Takes the entry out and keeps its storage for a later Create; the instance taken out, which stays valid
    // until then, or null when absent.
    CBillboardInst* Recycle(int nId);
    void DeleteAll();
    int GetCount() const { return static_cast<int>(m_instances.size()); }
    // The instances kept by Recycle for Create.
    int GetSpareCount() const { return static_cast<int>(m_spare.size()); }
    // The instances in ascending id as a flat array, kept until the map changes (frames walk it).
    const std::vector<CBillboardInst*>& GetOrdered() const;

    Map::const_iterator begin() const { return m_instances.begin(); }
    Map::const_iterator end() const { return m_instances.end(); }

private:
    Map m_instances;
    // Find's answers by the id's low bits, so that instances looked up every frame (projectiles, markers) cost no
    // walk down the tree: a slot holds an id present in the map with its instance, or no instance.
    struct SFound {
        int nId = 0;
        CBillboardInst* pInstance = nullptr;
    };
    static constexpr size_t FOUND_SLOTS = 1024;
    mutable std::array<SFound, FOUND_SLOTS> m_found{};
    SFound& FoundSlot(int nId) const { return m_found[static_cast<uint32_t>(nId) % FOUND_SLOTS]; }
    void ForgetFound(int nId);
    // Entries taken out by Recycle, each with its instance.
    std::vector<Map::node_type> m_spare;
    // The flat array as last built, and the instances added to and taken from the map since (a storage taken out
    // and made again under a new id is in both): the array is brought up to date by one pass over it.
    mutable std::vector<CBillboardInst*> m_ordered;
    mutable std::vector<int> m_orderedIds;  // the ids the array was built with
    mutable std::vector<CBillboardInst*> m_orderedScratch;
    mutable std::vector<int> m_orderedIdsScratch;
    mutable std::vector<CBillboardInst*> m_added;
    mutable std::vector<CBillboardInst*> m_taken;
    mutable bool m_bOrderedValid = true;

    // How many changes are noted before the array is made again from the map.
    size_t ChangeLimit() const;
    void NoteAdded(CBillboardInst* pInstance);
    void NoteTaken(CBillboardInst* pInstance);
    void RebuildOrdered() const;
    void MergeChanges() const;
};
