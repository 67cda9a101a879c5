// The sound manager: loading, playing and stopping by id, levels and switches, the playlist.
#include "Sound/SoundX.h"

#include <algorithm>
#include <cstring>

#include "System/Log.h"

namespace {

// Plays, stops and mixes sounds by id. NewSound loads a clip into m_loaded, and Play finds it
// there, derives its volume from the level of its class and starts it, so loading must come first.
// SetVolumes stores new levels and applies them to the clips now playing; the two switches work
// through it with a level of 0 for a silent class. UpdatePlaylist, called repeatedly, loads and
// plays one music track after another. Until Init has opened a device, Play, SetVolumes and
// UpdatePlaylist do nothing.
constexpr int PATH_BUFFER = 256;
// A playing sound is not restarted before this much of it was heard (unless it must get louder).
constexpr int RESTART_PERCENT = 86;
// Ids from 0 to this stay loaded when stopped.
constexpr int LAST_KEPT_ID = 27;
// Twice the centre value: taking the centre off turns 0 to 20000 into -10000 to 10000.
constexpr int PAN_RANGE = 20000;

// Level 1 to 10 of the options; the two tables are equal.
constexpr int EFFECTS_VOLUMES[10] = {8200, 8400, 8600, 8800, 9000, 9200, 9400, 9600, 9800, 10000};
constexpr int MUSIC_VOLUMES[10] = {8200, 8400, 8600, 8800, 9000, 9200, 9400, 9600, 9800, 10000};

constexpr int DEFAULT_PLAYLIST[] = {38, 39, 40, 41, 42};

bool IsKeptId(int nId)
{
    // Together this keeps 0 to 31 and 33 to 37; id 32 is unloaded when stopped.
    return SOUNDX_IsPersistentId(nId) || (nId >= 0 && nId <= LAST_KEPT_ID);
}

// The options file gives the level: one out of range takes the nearest end of the table.
int LevelIndex(int nLevel)
{
    return std::clamp(nLevel, 1, 10) - 1;
}

}  // namespace

bool SOUNDX_IsMusicId(int nId)
{
    // Ids 31 and 33 to 36 are persistent as well, so the order in which callers test the classes
    // matters; 37 is persistent but not music.
    return (nId >= 31 && nId <= 36) || (nId >= 38 && nId <= 137);
}

bool SOUNDX_IsPersistentId(int nId)
{
    return (nId >= 1 && nId <= 14) || (nId >= 28 && nId <= 31) || (nId >= 33 && nId <= 37);
}

CSoundX::CSoundX()
{
    Reset();
}

CSoundX::~CSoundX()
{
    m_loaded.Clear(true);
    m_streams.Clear(true);
}

HRESULT CSoundX::Init(void* pWindow, bool bCreateDevice)
{
    m_pWindow = pWindow;
    // Success without a device: m_bDeviceReady stays false, and that flag is what disables the
    // manager.
    if (!bCreateDevice) return S_OK;
    const HRESULT hr = m_device.Initialize(pWindow, SOUND_LEVEL_EXCLUSIVE, 2, 22050, 16);
    if (SUCCEEDED(hr)) {
        m_bDeviceReady = true;
        m_bEffectsOn = true;
        m_bMusicOn = true;
    }
    return hr;
}

// Drops the clips, the ambient counters and the playlist position, but keeps levels, switches,
// zones, file names and the playlist. UnloadAll does much the reverse, leaving counters and
// position alone.
void CSoundX::Reset()
{
    for (size_t i = 0; i < m_loaded.GetCount(); ++i) m_loaded.GetAt(i)->Stop();
    m_loaded.Clear(true);
    m_streams.Clear(true);
    m_eventCounts.fill(0);
    m_framesInState.fill(0);
    m_audible.fill(false);
    m_nPlaylistPosition = 0;
}

CSoundClip* CSoundX::NewSound(const char* pszFileName, int nId)
{
    char path[PATH_BUFFER] = {};
    // The array starts zeroed and at most 255 characters are copied, so the path stays terminated;
    // a longer name is cut.
    if (pszFileName) std::strncpy(path, pszFileName, sizeof path - 1);
    std::unique_ptr<CSoundClip> pClip;
    // One buffer per clip, which is why the methods here work on GetBuffer(0).
    const HRESULT hr = m_device.CreateClip(&pClip, nId, path, AUDIO_CAPS_CTRLVOLUME, 0, 1);
    if (FAILED(hr) || !pClip) {
        LOG_Write(LOG_LEVEL_WARNING, "CSoundX::NewSound - error creating sound %s\n", path);
        return nullptr;
    }
    // Ids are not checked for duplicates: a second clip with the same id stays hidden behind the
    // first, because Find returns the earliest.
    return m_loaded.Add(std::move(pClip));
}

CSoundClip* CSoundX::NewSoundFromFileId(int nFileId, int nId)
{
    char path[PATH_BUFFER] = {};
    if (m_fileNameFunction) std::strncpy(path, m_fileNameFunction(nFileId).c_str(), sizeof path - 1);
    return NewSound(path, nId);
}

void CSoundX::SetClipVolume(CSoundClip& clip, int nVolume)
{
    const HRESULT hr = clip.GetBuffer(0)->SetVolume(nVolume);
    if (FAILED(hr))
        LOG_Write(LOG_LEVEL_WARNING, "Error setting buffer (ID:%d) volume: %s\n", clip.GetId(), GetErrorName(hr));
}

void CSoundX::DeleteSound(CSoundClip* pClip)
{
    // The returned owner is dropped at once, which destroys the clip; pointers to it are dead
    // afterwards.
    m_loaded.Remove(pClip);
}

bool CSoundX::Play(int nId, bool bLoop, int nVolume, int nPan)
{
    if (!m_bDeviceReady) return false;
    // Full level doubles as the marker for "use the class level", so a caller cannot ask for a
    // literal 10000 when that level is lower.
    const int nLevel = nVolume != SOUNDX_FULL_LEVEL ? nVolume : (SOUNDX_IsMusicId(nId) ? m_nMusicLevel : m_nEffectsLevel);
    int v = nLevel - SOUNDX_FULL_LEVEL;
    CSoundClip* pClip = m_loaded.Find(nId);
    if (pClip == nullptr) {
        LOG_Write(LOG_LEVEL_WARNING, "CSoundX::Play - unable to find sound #%d\n", nId);
        return false;
    }
    const int nBufferPan = std::clamp(nPan, 0, PAN_RANGE) - SOUNDX_PAN_CENTER;
    CAudioBuffer* pBuffer = pClip->GetBuffer(0);
    if (pClip->IsPlaying() && !SOUNDX_IsPersistentId(nId)) {
        // Preset to the minimum so that a failed query counts as silent.
        int nCurrent = AUDIO_VOLUME_MIN;
        pBuffer->GetVolume(&nCurrent);
        // At 40 percent and volume -1000, a request for -1500 leaves the clip alone, while one for
        // -500 restarts it.
        if (pClip->GetPercentPlayed() <= RESTART_PERCENT && nCurrent >= v) return true;
        // Restarted from the start; it stays loaded (Stop unloads it) so that it is heard.
        pBuffer->Stop();
        pBuffer->SetCurrentPosition(0);
    }
    // A switched-off class still plays, at minimum volume, so SetVolumes can make the clip heard
    // when the class is turned on.
    if (!IsClassOn(nId)) v = AUDIO_VOLUME_MIN;
    SetClipVolume(*pClip, v);
    // Clips are made without a pan control: the platform refuses this, as the game expects.
    pBuffer->SetPan(nBufferPan);
    pClip->Play(0, bLoop ? AUDIO_PLAY_LOOPING : 0);
    return true;
}

void CSoundX::Stop(int nId, bool bUnload)
{
    CSoundClip* pClip = m_loaded.Find(nId);
    if (pClip == nullptr) return;
    pClip->Stop();
    if (bUnload || !IsKeptId(nId)) DeleteSound(pClip);
}

void CSoundX::SetVolumes(int nEffects, int nPreviousEffects, int nMusic)
{
    if (!m_bDeviceReady) return;
    // Stored before the loop, since GetAmbientVolume reads the effects level from the member.
    m_nEffectsLevel = nEffects;
    m_nMusicLevel = nMusic;
    for (size_t i = 0; i < m_loaded.GetCount(); ++i) {
        CSoundClip& clip = *m_loaded.GetAt(i);
        CAudioBuffer* pBuffer = clip.GetBuffer(0);
        uint32_t nStatus = 0;
        if (FAILED(pBuffer->GetStatus(&nStatus)) || !(nStatus & AUDIO_STATUS_PLAYING)) continue;
        const int nId = clip.GetId();
        int nNew = 0;
        // Tested before the persistent class, so ids in both follow the music level.
        if (SOUNDX_IsMusicId(nId)) {
            nNew = nMusic - SOUNDX_FULL_LEVEL;
        } else if (SOUNDX_IsPersistentId(nId)) {
            nNew = GetAmbientVolume(nId);
            if (nNew == AUDIO_VOLUME_MIN) {
                pBuffer->Stop();
                pBuffer->SetCurrentPosition(0);
            }
        } else if (nPreviousEffects == 0) {
            nNew = nEffects - SOUNDX_FULL_LEVEL;
        } else {
            int nCurrent = AUDIO_VOLUME_MIN;
            pBuffer->GetVolume(&nCurrent);
            const double c = nCurrent + SOUNDX_FULL_LEVEL;
            // Keeps the clip's share of the effects level: volume -5000 is level 5000, and going
            // from 10000 to 8000 makes it 4000, a volume of -6000.
            nNew = static_cast<int>(c / nPreviousEffects * nEffects) - SOUNDX_FULL_LEVEL;
        }
        SetClipVolume(clip, nNew);
    }
}

void CSoundX::EnableEffects(bool bOn)
{
    // Set first, because GetAmbientVolume checks the switch during SetVolumes.
    m_bEffectsOn = bOn;
    if (!bOn) {
        const int nEffects = m_nEffectsLevel;
        SetVolumes(0, nEffects, m_nMusicLevel);
        // SetVolumes has stored the 0 as the level; putting the old value back lets a later
        // switch-on find it.
        m_nEffectsLevel = nEffects;
    } else if (m_bMusicOn) {
        SetVolumes(m_nEffectsLevel, 0, m_nMusicLevel);
    } else {
        const int nMusic = m_nMusicLevel;
        SetVolumes(m_nEffectsLevel, 0, 0);
        m_nMusicLevel = nMusic;
    }
}

void CSoundX::EnableMusic(bool bOn)
{
    m_bMusicOn = bOn;
    if (bOn && m_bEffectsOn) {
        // Equal old and new effects levels give a ratio of one, so this changes the music and
        // leaves playing effects as they were.
        SetVolumes(m_nEffectsLevel, m_nEffectsLevel, m_nMusicLevel);
    } else if (bOn) {
        const int nEffects = m_nEffectsLevel;
        SetVolumes(0, 0, m_nMusicLevel);
        m_nEffectsLevel = nEffects;
    } else {
        const int nMusic = m_nMusicLevel;
        SetVolumes(m_nEffectsLevel, m_nEffectsLevel, 0);
        m_nMusicLevel = nMusic;
    }
}

int CSoundX::EffectsLevelToVolume(int nLevel)
{
    // The result is a level, not yet a volume: option 3 gives 8600, which Play turns into -1400.
    return EFFECTS_VOLUMES[LevelIndex(nLevel)];
}

int CSoundX::MusicLevelToVolume(int nLevel)
{
    return MUSIC_VOLUMES[LevelIndex(nLevel)];
}

void CSoundX::UnloadAll()
{
    m_loaded.Clear(true);
    m_streams.Clear(true);
    m_zoneRects.clear();
    m_zoneSets.clear();
    m_zoneHeights.clear();
    m_fileNames.Clear();
    m_playlist.clear();
    // The eye belongs to the caller, so the pointer is dropped, not freed.
    m_pCameraEye = nullptr;
}

void CSoundX::FillDefaultPlaylist(bool bKeep)
{
    if (bKeep) return;
    // Appends without clearing: a second call on a filled list repeats the tracks.
    for (int nId : DEFAULT_PLAYLIST) m_playlist.push_back(nId);
}

bool CSoundX::UpdatePlaylist()
{
    if (m_playlist.empty() || !m_bDeviceReady) return false;
    int nId = 0;
    const int nCount = static_cast<int>(m_playlist.size());
    if (m_nPlaylistPosition > 0 && m_playlist.GetAt(m_nPlaylistPosition, nId)) {
        if (CSoundClip* pClip = m_loaded.Find(nId)) {
            if (pClip->IsPlaying()) return true;
            // The finished track is unloaded here, before the position moves on.
            DeleteSound(pClip);
        }
    }
    // After the last track (or past the end of a playlist made shorter) it starts again.
    m_nPlaylistPosition = m_nPlaylistPosition >= 0 && m_nPlaylistPosition < nCount ? m_nPlaylistPosition + 1 : 1;
    // Positions count from 1: with five tracks they run 0, 1 to 5, then 1 again.
    m_playlist.GetAt(m_nPlaylistPosition, nId);
    std::string fileName;
    // The position has already advanced, so a track without a file name is passed over at the next
    // call.
    if (!m_fileNames.Lookup(nId, fileName)) return false;
    if (m_loaded.Find(nId) == nullptr) NewSound(fileName.c_str(), nId);
    return Play(nId, false, SOUNDX_FULL_LEVEL, SOUNDX_PAN_CENTER);
}

void CSoundX::PollStreams()
{
    // Streamed sounds would be refilled here; the game makes none.
}

// Returns string literals, so there is nothing to free; a status without a case gets the default
// text.
const char* CSoundX::GetErrorName(HRESULT hr)
{
    switch (hr) {
    case E_FAIL: return "DSERR_GENERIC";
    case E_INVALIDARG: return "DSERR_INVALIDPARAM";
    case AUDIO_E_CONTROLUNAVAIL: return "DSERR_CONTROLUNAVAIL";
    case AUDIO_E_PRIOLEVELNEEDED: return "DSERR_PRIOLEVELNEEDED";
    default: return "UNKOWN DS ERROR";
    }
}
