// CTextBlockMap: the text blocks of a scene or dialog, owned and kept in ascending id order.
#include "Engine/TextBlockMap.h"

#include "System/Log.h"

// Owns blocks under the id they carry when added, and lends out plain pointers that last until the
// block is removed or cleared.
CTextBlock* CTextBlockMap::Add(std::unique_ptr<CTextBlock> pBlock)
{
    if (!pBlock) return nullptr;
    const int nID = pBlock->GetID();
    // try_emplace leaves pBlock untouched when the id is taken, so the refused block is destroyed
    // on return.
    auto [it, bInserted] = m_blocks.try_emplace(nID, std::move(pBlock));
    if (!bInserted) {
        LOG_Write(LOG_LEVEL_WARNING, "CTextBlockMap::Add - id %d is taken; the new block is dropped\n", nID);
        return nullptr;
    }
    return it->second.get();
}

std::unique_ptr<CTextBlock> CTextBlockMap::Remove(int nID)
{
    auto it = m_blocks.find(nID);
    if (it == m_blocks.end()) return nullptr;
    // Moved out first, so that erase destroys only an empty pointer.
    std::unique_ptr<CTextBlock> pBlock = std::move(it->second);
    m_blocks.erase(it);
    return pBlock;
}

CTextBlock* CTextBlockMap::Find(int nID) const
{
    auto it = m_blocks.find(nID);
    return it == m_blocks.end() ? nullptr : it->second.get();
}
