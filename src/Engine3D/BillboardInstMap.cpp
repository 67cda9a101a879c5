// CBillboardInstMap: adding, finding and removing instances by id, and the spare entries of removed instances.
#include "Engine3D/BillboardInstMap.h"

#include <memory>

CBillboardInst* CBillboardInstMap::Add(std::unique_ptr<CBillboardInst> pInstance)
{
    if (!pInstance) return nullptr;
    const auto [it, bInserted] = m_instances.try_emplace(pInstance->GetId(), nullptr);
    if (!bInserted) return nullptr;
    it->second = std::move(pInstance);
    m_bOrderedValid = false;
    return it->second.get();
}

CBillboardInst* CBillboardInstMap::Create(int nId)
{
    if (m_spare.empty()) {
        auto pInstance = std::make_unique<CBillboardInst>();
        pInstance->m_nId = nId;
        return Add(std::move(pInstance));
    }
    if (m_instances.contains(nId)) return nullptr;
    Map::node_type entry = std::move(m_spare.back());
    m_spare.pop_back();
    entry.key() = nId;
    CBillboardInst* pInstance = entry.mapped().get();
    std::destroy_at(pInstance);
    std::construct_at(pInstance);
    pInstance->m_nId = nId;
    m_instances.insert(std::move(entry));
    m_bOrderedValid = false;
    return pInstance;
}

CBillboardInst* CBillboardInstMap::Find(int nId) const
{
    const auto it = m_instances.find(nId);
    return it == m_instances.end() ? nullptr : it->second.get();
}

std::unique_ptr<CBillboardInst> CBillboardInstMap::Remove(int nId)
{
    const auto it = m_instances.find(nId);
    if (it == m_instances.end()) return nullptr;
    std::unique_ptr<CBillboardInst> pInstance = std::move(it->second);
    m_instances.erase(it);
    m_bOrderedValid = false;
    return pInstance;
}

CBillboardInst* CBillboardInstMap::Recycle(int nId)
{
    const auto it = m_instances.find(nId);
    if (it == m_instances.end()) return nullptr;
    m_spare.push_back(m_instances.extract(it));
    m_bOrderedValid = false;
    return m_spare.back().mapped().get();
}

void CBillboardInstMap::DeleteAll()
{
    m_instances.clear();
    m_spare.clear();
    m_ordered.clear();
    m_bOrderedValid = true;
}

const std::vector<CBillboardInst*>& CBillboardInstMap::GetOrdered() const
{
    if (!m_bOrderedValid) {
        m_ordered.clear();
        // With room to spare: instances come and go every frame, and a count one above the last would
        // otherwise move the array each time.
        if (m_ordered.capacity() < m_instances.size()) m_ordered.reserve(m_instances.size() + m_instances.size() / 4 + 16);
        for (const auto& [nId, pInstance] : m_instances) m_ordered.push_back(pInstance.get());
        m_bOrderedValid = true;
    }
    return m_ordered;
}
