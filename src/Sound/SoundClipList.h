// CSoundClipList: the clips of a sound manager in the order they were added, found by sound id.
#pragma once

#include <memory>
#include <vector>

#include "Sound/SoundClip.h"

class CSoundClipList {
public:
    CSoundClipList() = default;
    virtual ~CSoundClipList();

    CSoundClipList(const CSoundClipList&) = delete;
    CSoundClipList& operator=(const CSoundClipList&) = delete;

    CSoundClip* Add(std::unique_ptr<CSoundClip> pClip);
    // The first clip with the id, or null.
    CSoundClip* Find(int nId) const;
    // Takes the clip out of the list and hands it to the caller (null when it is not held).
    std::unique_ptr<CSoundClip> Remove(CSoundClip* pClip);
    // Empties the list; without bDeleteClips the clips are let go to whoever else owns them.
    void Clear(bool bDeleteClips);

    size_t GetCount() const { return m_clips.size(); }
    bool IsEmpty() const { return m_clips.empty(); }
    CSoundClip* GetAt(size_t nIndex) const { return nIndex < m_clips.size() ? m_clips[nIndex].get() : nullptr; }

private:
    std::vector<std::unique_ptr<CSoundClip>> m_clips;
};
