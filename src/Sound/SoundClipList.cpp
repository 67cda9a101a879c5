// The clip list: first added, first found.
#include "Sound/SoundClipList.h"

#include <algorithm>

// Owns clips in the order they were added and lends out plain pointers, which stay good until the
// clip is removed or the list cleared.
CSoundClipList::~CSoundClipList()
{
    Clear(true);
}

CSoundClip* CSoundClipList::Add(std::unique_ptr<CSoundClip> pClip)
{
    // Refusing null keeps each entry valid, as Find dereferences them unchecked.
    if (!pClip) return nullptr;
    m_clips.push_back(std::move(pClip));
    return m_clips.back().get();
}

CSoundClip* CSoundClipList::Find(int nId) const
{
    for (const auto& pClip : m_clips)
        if (pClip->GetId() == nId) return pClip.get();
    return nullptr;
}

std::unique_ptr<CSoundClip> CSoundClipList::Remove(CSoundClip* pClip)
{
    const auto it = std::find_if(m_clips.begin(), m_clips.end(), [pClip](const auto& p) { return p.get() == pClip; });
    if (it == m_clips.end()) return nullptr;
    std::unique_ptr<CSoundClip> pTaken = std::move(*it);
    m_clips.erase(it);
    return pTaken;
}

void CSoundClipList::Clear(bool bDeleteClips)
{
    // Released pointers are null, so the clear below destroys no clip.
    if (!bDeleteClips)
        for (auto& pClip : m_clips) (void)pClip.release();
    m_clips.clear();
}
