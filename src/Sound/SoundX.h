// CSoundX: the game's sound manager: sounds loaded and played by id, music and effects levels and
// switches, the battle's ambient model and its music playlist.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

#include "DataStructures/IntToStrMap.h"
#include "Math/IntList.h"
#include "Math/Pt2i.h"
#include "Math/Rect.h"
#include "Math/Vec3f.h"
#include "Sound/SoundClipList.h"
#include "Sound/SoundDevice.h"

// Levels run from 0 to 10000; a volume is level - 10000 (hundredths of a decibel).
constexpr int SOUNDX_FULL_LEVEL = 10000;
// The pan of CSoundX::Play: 0 left, 10000 centre, 20000 right.
constexpr int SOUNDX_PAN_CENTER = 10000;
// The position of an ambient event that has none.
inline constexpr CPt2i SOUNDX_NO_POSITION(-10000, -10000);
constexpr int SOUNDX_AMBIENT_CHANNELS = 17;

// Sound-id classes.
bool SOUNDX_IsMusicId(int nId);
bool SOUNDX_IsPersistentId(int nId);
// The ambient channel of an id, or -1.
int SOUNDX_GetAmbientChannel(int nId);

class CSoundX {
public:
    // Gives the path of a file id, for NewSoundFromFileId.
    using FileNameFunction = std::function<std::string(int nFileId)>;

    CSoundX();
    virtual ~CSoundX();

    CSoundX(const CSoundX&) = delete;
    CSoundX& operator=(const CSoundX&) = delete;

    // Without bCreateDevice the manager stays disabled: it accepts every call and plays nothing.
    // Otherwise the failure status of a device that cannot be opened.
    HRESULT Init(void* pWindow, bool bCreateDevice);
    void Reset();

    CSoundClip* NewSound(const char* pszFileName, int nId);
    CSoundClip* NewSoundFromFileId(int nFileId, int nId);
    void SetFileNameFunction(FileNameFunction function) { m_fileNameFunction = std::move(function); }

    // nVolume 10000 takes the level of the id's class; nPan from 0 (left) to 20000 (right).
    bool Play(int nId, bool bLoop, int nVolume, int nPan);
    void Stop(int nId, bool bUnload);
    void SetVolumes(int nEffects, int nPreviousEffects, int nMusic);
    void EnableEffects(bool bOn);
    void EnableMusic(bool bOn);
    // Level 1 to 10 of the options as a level of the manager.
    static int EffectsLevelToVolume(int nLevel);
    static int MusicLevelToVolume(int nLevel);
    void UnloadAll();

    // The 3D battle's set-up: zones of the field, the camera's eye, the field origin, music files.
    void SetZone(int nZoneId, const CRect& rect, float fHeight);
    // The eye (x, height, z) is read each frame; null detaches it.
    void AttachCamera(const CVec3f* pEye) { m_pCameraEye = pEye; }
    void SetFieldOrigin(const CPt2i& origin) { m_fieldOrigin = origin; }
    void SetFileName(int nId, const char* pszFileName) { m_fileNames.Set(nId, pszFileName); }

    bool AddAmbientEvent(int nId, CPt2i position);
    void UpdateAmbientSounds();
    int GetAmbientVolume(int nId) const;
    void FillDefaultPlaylist(bool bKeep);
    bool UpdatePlaylist();
    void PollStreams();

    static const char* GetErrorName(HRESULT hr);

    int FindZoneAt(CPt2i p) const;
    bool GetZoneRect(int nZoneId, CRect& rect) const;
    float GetZoneHeight(int nZoneId) const;

    bool IsDeviceReady() const { return m_bDeviceReady; }
    bool IsEffectsOn() const { return m_bEffectsOn; }
    bool IsMusicOn() const { return m_bMusicOn; }
    int GetEffectsLevel() const { return m_nEffectsLevel; }
    int GetMusicLevel() const { return m_nMusicLevel; }
    CSoundClip* FindSound(int nId) const { return m_loaded.Find(nId); }
    size_t GetLoadedCount() const { return m_loaded.GetCount(); }
    int GetEventCount(int nChannel) const { return m_eventCounts.at(nChannel); }
    int GetFramesInState(int nChannel) const { return m_framesInState.at(nChannel); }
    bool IsAudible(int nChannel) const { return m_audible.at(nChannel); }
    int GetPlaylistPosition() const { return m_nPlaylistPosition; }
    const CIntList* GetZoneSet(int nId) const;

private:
    bool IsClassOn(int nId) const { return SOUNDX_IsMusicId(nId) ? m_bMusicOn : m_bEffectsOn; }
    void SetClipVolume(CSoundClip& clip, int nVolume);
    void DeleteSound(CSoundClip* pClip);
    int GetAmbientPercent(int nId) const;
    double GetAmbientFactor(int nId) const;
    double GetHeightFactor(int nId) const;
    double GetDistanceFactor(int nId) const;
    void UpdateAmbientSound(int nId);
    bool CountEvent(int nId);

    CSoundDevice m_device;
    std::map<int, CRect> m_zoneRects;
    std::map<int, CIntList> m_zoneSets;
    std::map<int, float> m_zoneHeights;
    const CVec3f* m_pCameraEye = nullptr;
    CPt2i m_fieldOrigin;
    CIntToStrMap m_fileNames;
    void* m_pWindow = nullptr;
    int m_nEffectsLevel = SOUNDX_FULL_LEVEL;
    int m_nMusicLevel = SOUNDX_FULL_LEVEL;
    CSoundClipList m_loaded;
    // Streamed sounds: nothing adds to it.
    CSoundClipList m_streams;
    bool m_bDeviceReady = false;
    bool m_bEffectsOn = false;
    bool m_bMusicOn = false;
    std::array<int, SOUNDX_AMBIENT_CHANNELS> m_framesInState{};
    std::array<bool, SOUNDX_AMBIENT_CHANNELS> m_audible{};
    std::array<int, SOUNDX_AMBIENT_CHANNELS> m_eventCounts{};
    CIntList m_playlist;
    // 1-based; 0 before the first track.
    int m_nPlaylistPosition = 0;
    FileNameFunction m_fileNameFunction;
};
