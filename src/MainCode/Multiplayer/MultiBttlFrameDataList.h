// CMultiBttlFrameDataList: lockstep frame records kept in ascending frame number, one per frame.
#pragma once

#include "MainCode/Multiplayer/MultiBttlFrameData.h"

#include <map>
#include <memory>

class CMultiBttlFrameDataList {
public:
    CMultiBttlFrameDataList() = default;
    virtual ~CMultiBttlFrameDataList() = default;
    CMultiBttlFrameDataList(const CMultiBttlFrameDataList&) = delete;
    CMultiBttlFrameDataList& operator=(const CMultiBttlFrameDataList&) = delete;

    // Takes the record unless the list holds its frame already or the frame is older than
    // nOldestWanted; false then, and the caller keeps it.
    bool InsertSorted(std::unique_ptr<CMultiBttlFrameData>& pRecord, int nOldestWanted = 0)
    {
        if (!pRecord || pRecord->m_nFrameNumber < nOldestWanted) return false;
        const int nFrame = pRecord->m_nFrameNumber;
        // Frames mostly come in order: a frame after the last one goes at the end without a search.
        if (m_Frames.empty() || m_Frames.rbegin()->first < nFrame) {
            m_Frames.emplace_hint(m_Frames.end(), nFrame, std::move(pRecord));
            return true;
        }
        const auto [it, bInserted] = m_Frames.try_emplace(nFrame);
        if (!bInserted) return false;
        it->second = std::move(pRecord);
        return true;
    }
    CMultiBttlFrameData* Find(int nFrame) const
    {
        const auto it = m_Frames.find(nFrame);
        return it == m_Frames.end() ? nullptr : it->second.get();
    }
    // The record of the lowest frame, taken off the list; null when empty.
    std::unique_ptr<CMultiBttlFrameData> PopFront()
    {
        if (m_Frames.empty()) return nullptr;
        std::unique_ptr<CMultiBttlFrameData> pFirst = std::move(m_Frames.begin()->second);
        m_Frames.erase(m_Frames.begin());
        return pFirst;
    }
    // Takes the record of the frame off the list; null when it holds none.
    std::unique_ptr<CMultiBttlFrameData> Remove(int nFrame)
    {
        const auto it = m_Frames.find(nFrame);
        if (it == m_Frames.end()) return nullptr;
        std::unique_ptr<CMultiBttlFrameData> pRecord = std::move(it->second);
        m_Frames.erase(it);
        return pRecord;
    }
    void Clear() { m_Frames.clear(); }
    int GetCount() const { return static_cast<int>(m_Frames.size()); }
    std::map<int, std::unique_ptr<CMultiBttlFrameData>>::const_iterator begin() const { return m_Frames.begin(); }
    std::map<int, std::unique_ptr<CMultiBttlFrameData>>::const_iterator end() const { return m_Frames.end(); }

private:
    std::map<int, std::unique_ptr<CMultiBttlFrameData>> m_Frames;
};
