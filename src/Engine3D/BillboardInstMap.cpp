// CBillboardInstMap: adding, finding and removing instances by id, and the spare entries of removed instances.
#include "Engine3D/BillboardInstMap.h"

#include <algorithm>
#include <functional>
#include <memory>

CBillboardInst* CBillboardInstMap::Add(std::unique_ptr<CBillboardInst> pInstance)
{
    if (!pInstance) return nullptr;
    // A null placeholder is tried first, so one search both finds a duplicate and makes the entry.
    // On a duplicate, pInstance still owns the instance and deletes it on return.
    const auto [it, bInserted] = m_instances.try_emplace(pInstance->GetId(), nullptr);
    if (!bInserted) return nullptr;
    it->second = std::move(pInstance);
    NoteAdded(it->second.get());
    return it->second.get();
}

CBillboardInst* CBillboardInstMap::Create(int nId)
{
    if (m_spare.empty()) {
        auto pInstance = std::make_unique<CBillboardInst>();
        pInstance->m_nId = nId;
        return Add(std::move(pInstance));
    }
    // Tested before a spare is taken, so a refused id does not use one up.
    if (m_instances.contains(nId)) return nullptr;
    Map::node_type entry = std::move(m_spare.back());
    m_spare.pop_back();
    // A key can be changed only while its entry is outside the map. This way both the tree node
    // and the instance's storage are used again.
    entry.key() = nId;
    CBillboardInst* pInstance = entry.mapped().get();
    // The instance is destroyed and made anew at the same address, which resets each field to its
    // default while the entry's unique_ptr stays valid. Doing it here and not in Recycle keeps the
    // recycled instance readable until now.
    std::destroy_at(pInstance);
    std::construct_at(pInstance);
    pInstance->m_nId = nId;
    m_instances.insert(std::move(entry));
    NoteAdded(pInstance);
    return pInstance;
}

CBillboardInst* CBillboardInstMap::Find(int nId) const
{
    SFound& slot = FoundSlot(nId);
    // Ids 1024 apart share a slot, such as 5 and 1029, so the id must match too. The null test
    // matters for id 0, which an empty slot also carries.
    if (slot.pInstance != nullptr && slot.nId == nId) return slot.pInstance;
    const auto it = m_instances.find(nId);
    // A miss is not remembered, so adding an id later needs no change to the slots.
    if (it == m_instances.end()) return nullptr;
    slot = {nId, it->second.get()};
    return slot.pInstance;
}

// Must run whenever an id leaves the map, or Find would go on returning its old pointer. A slot
// now held by another id is left alone.
void CBillboardInstMap::ForgetFound(int nId)
{
    SFound& slot = FoundSlot(nId);
    if (slot.nId == nId) slot = SFound();
}

std::unique_ptr<CBillboardInst> CBillboardInstMap::Remove(int nId)
{
    const auto it = m_instances.find(nId);
    if (it == m_instances.end()) return nullptr;
    ForgetFound(nId);
    std::unique_ptr<CBillboardInst> pInstance = std::move(it->second);
    m_instances.erase(it);
    NoteTaken(pInstance.get());
    return pInstance;
}

CBillboardInst* CBillboardInstMap::Recycle(int nId)
{
    const auto it = m_instances.find(nId);
    if (it == m_instances.end()) return nullptr;
    ForgetFound(nId);
    m_spare.push_back(m_instances.extract(it));
    NoteTaken(m_spare.back().mapped().get());
    return m_spare.back().mapped().get();
}

void CBillboardInstMap::DeleteAll()
{
    // The slots point at instances that are about to be deleted, so they are emptied too.
    m_found.fill(SFound());
    m_instances.clear();
    m_spare.clear();
    m_ordered.clear();
    m_orderedIds.clear();
    m_added.clear();
    m_taken.clear();
    // An empty array matches an empty map, so there is nothing to rebuild.
    m_bOrderedValid = true;
}

size_t CBillboardInstMap::ChangeLimit() const
{
    // With 1000 instances in the array, 64 + 250 = 314 changes may be noted.
    return 64 + m_ordered.size() / 4;
}

void CBillboardInstMap::NoteAdded(CBillboardInst* pInstance)
{
    // Once the array is to be rebuilt from the map, further notes would serve nothing.
    if (!m_bOrderedValid) return;
    m_added.push_back(pInstance);
    // Past a point a walk of the map costs less than the bookkeeping.
    if (m_added.size() + m_taken.size() > ChangeLimit()) m_bOrderedValid = false;
}

void CBillboardInstMap::NoteTaken(CBillboardInst* pInstance)
{
    if (!m_bOrderedValid) return;
    // One added since the array was built is not in it: it only leaves the added ones.
    const auto it = std::find(m_added.begin(), m_added.end(), pInstance);
    // A storage recycled, created again and taken out once more leaves only the added list. Its
    // earlier note in m_taken stays and still removes the old array entry.
    if (it != m_added.end()) m_added.erase(it);
    else m_taken.push_back(pInstance);
    if (m_added.size() + m_taken.size() > ChangeLimit()) m_bOrderedValid = false;
}

void CBillboardInstMap::RebuildOrdered() const
{
    m_ordered.clear();
    m_orderedIds.clear();
    // With room to spare: instances come and go every frame, and a count one above the last would
    // otherwise move the array each time.
    const size_t nRoom = m_instances.size() + m_instances.size() / 4 + 16;
    // The scratch arrays get the same room because MergeChanges swaps them with the live ones. For
    // 100 instances that is 100 + 25 + 16 = 141.
    for (auto* pArray : {&m_ordered, &m_orderedScratch})
        if (pArray->capacity() < m_instances.size()) pArray->reserve(nRoom);
    for (auto* pArray : {&m_orderedIds, &m_orderedIdsScratch})
        if (pArray->capacity() < m_instances.size()) pArray->reserve(nRoom);
    for (const auto& [nId, pInstance] : m_instances) {
        m_ordered.push_back(pInstance.get());
        m_orderedIds.push_back(nId);
    }
}

void CBillboardInstMap::MergeChanges() const
{
    // The array less the instances taken out, merged in ascending id with those added.
    std::sort(m_taken.begin(), m_taken.end(), std::less<>());
    // Added instances are still in the map, so their ids can be read. The merge relies on m_nId
    // staying unchanged while an instance is stored.
    std::sort(m_added.begin(), m_added.end(),
              [](const CBillboardInst* a, const CBillboardInst* b) { return a->GetId() < b->GetId(); });
    if (m_orderedScratch.capacity() < m_instances.size() || m_orderedIdsScratch.capacity() < m_instances.size()) {
        const size_t nRoom = m_instances.size() + m_instances.size() / 4 + 16;
        m_orderedScratch.reserve(nRoom);
        m_orderedIdsScratch.reserve(nRoom);
    }
    m_orderedScratch.clear();
    m_orderedIdsScratch.clear();
    auto itAdded = m_added.begin();
    const auto take = [this](CBillboardInst* pInstance, int nId) {
        m_orderedScratch.push_back(pInstance);
        m_orderedIdsScratch.push_back(nId);
    };
    for (size_t n = 0; n < m_ordered.size(); ++n) {
        CBillboardInst* pInstance = m_ordered[n];
        // Taken pointers are compared but never followed, since the instance may be deleted or
        // remade by now. That is also why ids of old entries come from m_orderedIds.
        if (!m_taken.empty() && std::binary_search(m_taken.begin(), m_taken.end(), pInstance, std::less<>())) continue;
        // With array ids 1, 4, 9, where 4 was taken and 6 added, 1 is copied, 4 skipped, and 6
        // goes in ahead of 9.
        for (; itAdded != m_added.end() && (*itAdded)->GetId() < m_orderedIds[n]; ++itAdded) take(*itAdded, (*itAdded)->GetId());
        take(pInstance, m_orderedIds[n]);
    }
    for (; itAdded != m_added.end(); ++itAdded) take(*itAdded, (*itAdded)->GetId());
    // Swapping keeps both buffers for the next merge and copies nothing.
    m_ordered.swap(m_orderedScratch);
    m_orderedIds.swap(m_orderedIdsScratch);
}

// Brings the array up to date only when asked, by a rebuild or a merge. The reference is to the
// member itself, so a later call after changes alters its contents and can invalidate iterators
// into it.
const std::vector<CBillboardInst*>& CBillboardInstMap::GetOrdered() const
{
    if (!m_bOrderedValid) RebuildOrdered();
    else if (!m_added.empty() || !m_taken.empty()) MergeChanges();
    m_added.clear();
    m_taken.clear();
    // Room for the changes that may come before the next walk, so that noting them allocates nothing.
    for (std::vector<CBillboardInst*>* pChanges : {&m_added, &m_taken})
        if (pChanges->capacity() <= ChangeLimit()) pChanges->reserve(ChangeLimit() + 16);
    m_bOrderedValid = true;
    return m_ordered;
}
