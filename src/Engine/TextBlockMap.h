// CTextBlockMap: the text blocks of a scene or dialog, owned and kept in ascending id order.
#pragma once

#include <map>
#include <memory>

#include "Engine/TextBlock.h"

class CTextBlockMap {
public:
    CTextBlockMap() = default;
    virtual ~CTextBlockMap() = default;

    CTextBlockMap(const CTextBlockMap&) = delete;
    CTextBlockMap& operator=(const CTextBlockMap&) = delete;

    // Stores the block under its id and returns it. An id already in the map keeps its block: the
    // new one is deleted, the fault logged and null returned.
    CTextBlock* Add(std::unique_ptr<CTextBlock> pBlock);
    // Takes the block out without deleting it; null when the id is absent.
    std::unique_ptr<CTextBlock> Remove(int nID);
    CTextBlock* Find(int nID) const;
    // Deletes every block.
    void Clear() { m_blocks.clear(); }
    int GetCount() const { return static_cast<int>(m_blocks.size()); }

    // In ascending id order; the values are owning pointers.
    auto begin() const { return m_blocks.begin(); }
    auto end() const { return m_blocks.end(); }

private:
    std::map<int, std::unique_ptr<CTextBlock>> m_blocks;
};
