// The sound manager's ambient model: battle events counted per channel, turned each frame into the
// volumes of the looping ambient sounds, scaled by the camera's height or distance to the events.
#include "Sound/SoundX.h"

#include <cmath>

#include "System/Log.h"

namespace {

// Turns counted battle events into the volumes of looping sounds. AddAmbientEvent notes the zone
// of an event and raises a channel's count; UpdateAmbientSounds, meant to run once a frame, takes
// each ambient id, maps its count to a percentage, scales that by the effects level and a camera
// factor, and sets the clip's volume. The counts are then cleared or reduced, so events must be
// added before the frame's update. m_audible and m_framesInState remember each channel's recent
// past, which lets a started sound continue on fewer events than it needed to start.
struct SAmbientChannel {
    int nId;
    int nChannel;
};

// The channel of each ambient id.
constexpr SAmbientChannel AMBIENT_CHANNELS[SOUNDX_AMBIENT_CHANNELS] = {
    {11, 0}, {13, 1}, {9, 2},   {10, 3},  {12, 4},  {14, 5}, {1, 6}, {2, 7}, {3, 8},
    {4, 9},  {28, 10}, {30, 11}, {29, 12}, {5, 13}, {6, 14}, {7, 15}, {8, 16},
};

// Ids 1 to 8 share rows of channels: an event takes the first free one of its row.
struct SEventRow {
    // Entries from nCount on are padding; their 0 must not be read, as channel 0 belongs to id 11.
    int nChannels[4];
    int nCount;
    // Rows of the fading channels add 10. As the count falls by one a frame, a lone event gives
    // five frames at 100 percent (10 to 6) and five held at 95 (5 to 1).
    int nAdded;
};
// Indexed by id - 1. Each row begins with the id's own channel; when that is taken, the event goes
// to a neighbour's channel and is heard as the neighbour's sound.
constexpr SEventRow EVENT_ROWS[8] = {
    {{6, 7, 8, 9}, 4, 1},     {{7, 6, 9, 8}, 4, 1},     {{8, 7, 6, 9}, 4, 1},   {{9, 6, 0, 0}, 2, 1},
    {{13, 14, 15, 16}, 4, 10}, {{14, 13, 16, 15}, 4, 10}, {{15, 14, 0, 0}, 2, 10}, {{16, 13, 14, 15}, 4, 10},
};

// The order in which the frame step visits the ambient ids.
constexpr int UPDATE_ORDER[SOUNDX_AMBIENT_CHANNELS] = {11, 13, 1, 2, 3, 4, 6, 5, 8, 7, 14, 12, 9, 10, 28, 29, 30};

// Channels from this one on fade by one per frame; the others are cleared every frame.
constexpr int FIRST_FADING_CHANNEL = 13;

// A step of the percentage table: at more than (or at least, with bInclusive) nEvents, nPercent.
struct SPercentStep {
    int nEvents;
    bool bInclusive;
    int nPercent;
};

struct SPercentRow {
    // Ordered from the highest count down, because the first step that matches wins.
    SPercentStep steps[5];
    int nSteps;
    // Once audible for two frames, the sound keeps this percentage down to nHeldEvents events.
    int nHeldEvents;
    // 0 means no hold: the percentage drops to 0 as soon as no step matches.
    int nHeldPercent;
};

constexpr SPercentRow ROW_SINGLE = {{{1, true, 100}}, 1, 0, 0};
constexpr SPercentRow ROW_VOLLEY = {{{5, false, 100}}, 1, 1, 95};
// Needs 3 events to start; after two audible frames, 1 event is enough to keep it at 95.
constexpr SPercentRow ROW_9 = {{{8, false, 100}, {2, false, 95}}, 2, 1, 95};
constexpr SPercentRow ROW_10 = {{{26, true, 100}, {16, true, 98}, {10, false, 95}}, 3, 7, 95};
constexpr SPercentRow ROW_11 = {{{30, false, 100}, {23, false, 98}, {16, true, 97}, {10, false, 95}}, 4, 6, 95};
// Starts at 16 events and is held down to 11, so a count wavering around 15 does not switch the
// sound on and off.
constexpr SPercentRow ROW_12 = {{{100, false, 100}, {50, false, 96}, {25, false, 92}, {15, false, 88}}, 4, 11, 88};
constexpr SPercentRow ROW_14 = {{{200, false, 100}, {75, false, 96}, {50, false, 92}, {25, false, 88}}, 4, 19, 88};

const SPercentRow* GetPercentRow(int nId)
{
    if ((nId >= 1 && nId <= 4) || (nId >= 28 && nId <= 30)) return &ROW_SINGLE;
    if (nId >= 5 && nId <= 8) return &ROW_VOLLEY;
    switch (nId) {
    case 9: return &ROW_9;
    case 10: return &ROW_10;
    case 11: return &ROW_11;
    case 12:
    case 13: return &ROW_12;
    case 14: return &ROW_14;
    default: return nullptr;
    }
}

// Camera height steps of 100 from 500 to 1100.
constexpr double HEIGHT_FACTORS_UP[8] = {0.85, 0.87, 0.89, 0.91, 0.93, 0.95, 0.97, 1.0};
// The same factors reversed, for id 29, which grows quieter as the camera rises while 28 and 30
// grow louder.
constexpr double HEIGHT_FACTORS_DOWN[8] = {1.0, 0.97, 0.95, 0.93, 0.91, 0.89, 0.87, 0.85};

double HeightFactor(double h, const double* pFactors)
{
    // Bounds are inclusive: a height of 750 passes 500, 600 and 700 and stops at 800, index 3,
    // giving 0.91 rising or 0.93 falling. Above 1100 the last entry applies.
    for (int i = 0; i < 7; ++i)
        if (h <= 500.0 + 100.0 * i) return pFactors[i];
    return pFactors[7];
}

double DistanceFactor(double d)
{
    if (d <= 1000.0) return 1.0;
    if (d <= 1500.0) return 0.96;
    if (d <= 2000.0) return 0.92;
    if (d <= 2500.0) return 0.88;
    if (d <= 3000.0) return 0.84;
    return 0.8;
}

}  // namespace

int SOUNDX_GetAmbientChannel(int nId)
{
    for (const SAmbientChannel& entry : AMBIENT_CHANNELS)
        if (entry.nId == nId) return entry.nChannel;
    return -1;
}

void CSoundX::SetZone(int nZoneId, const CRect& rect, float fHeight)
{
    m_zoneRects[nZoneId] = rect;
    m_zoneHeights[nZoneId] = fHeight;
}

int CSoundX::FindZoneAt(CPt2i p) const
{
    // The map runs in order of zone id, so where zones overlap or share an edge the lowest id
    // wins.
    for (const auto& [nZone, rect] : m_zoneRects)
        if (rect.ContainsInclusive(p)) return nZone;
    return -1;
}

bool CSoundX::GetZoneRect(int nZoneId, CRect& rect) const
{
    const auto it = m_zoneRects.find(nZoneId);
    if (it == m_zoneRects.end()) return false;
    rect = it->second;
    return true;
}

float CSoundX::GetZoneHeight(int nZoneId) const
{
    const auto it = m_zoneHeights.find(nZoneId);
    return it == m_zoneHeights.end() ? -1.0f : it->second;
}

const CIntList* CSoundX::GetZoneSet(int nId) const
{
    const auto it = m_zoneSets.find(nId);
    // Points into the map: UnloadAll invalidates it, and the list can be empty after the sound has
    // fallen silent.
    return it == m_zoneSets.end() ? nullptr : &it->second;
}

bool CSoundX::AddAmbientEvent(int nId, CPt2i position)
{
    if (!m_bDeviceReady) return false;
    if (position != SOUNDX_NO_POSITION) {
        const int nZone = FindZoneAt(position);
        // An event outside the known zones is dropped uncounted; one without a position skips this
        // and is counted with no zone.
        if (nZone == -1) return false;
        CIntList& zones = m_zoneSets[nId];
        // Each zone is listed once, however many events fall in it.
        if (!zones.Contains(nZone)) zones.push_back(nZone);
    }
    return CountEvent(nId);
}

bool CSoundX::CountEvent(int nId)
{
    if (nId >= 1 && nId <= 8) {
        const SEventRow& row = EVENT_ROWS[nId - 1];
        for (int i = 0; i < row.nCount; ++i) {
            int& nEvents = m_eventCounts[row.nChannels[i]];
            // A count above 0 marks the channel as taken, so a busy channel is never topped up.
            if (nEvents <= 0) {
                nEvents += row.nAdded;
                break;
            }
        }
        // With every channel of the row taken the event is dropped.
        return true;
    }
    const int nChannel = SOUNDX_GetAmbientChannel(nId);
    if (nChannel < 0) return false;
    // Other ids have a channel to themselves, where the events of a frame add up.
    ++m_eventCounts[nChannel];
    return true;
}

int CSoundX::GetAmbientPercent(int nId) const
{
    const SPercentRow* pRow = GetPercentRow(nId);
    const int nChannel = SOUNDX_GetAmbientChannel(nId);
    if (pRow == nullptr || nChannel < 0) return 0;
    const int n = m_eventCounts[nChannel];
    for (int i = 0; i < pRow->nSteps; ++i) {
        const SPercentStep& step = pRow->steps[i];
        if (step.bInclusive ? n >= step.nEvents : n > step.nEvents) return step.nPercent;
    }
    // Reads the state left by earlier frames, as UpdateAmbientSound asks for the volume before
    // changing it. The hold thus begins in the third audible frame at the soonest.
    const bool bHeld = pRow->nHeldPercent > 0 && n >= pRow->nHeldEvents && m_framesInState[nChannel] >= 2 &&
                       m_audible[nChannel];
    return bHeld ? pRow->nHeldPercent : 0;
}

double CSoundX::GetHeightFactor(int nId) const
{
    // Without a camera (no 3D scene) the sound is neither nearer nor farther.
    if (m_pCameraEye == nullptr) return 1.0;
    return HeightFactor(m_pCameraEye->y, nId == 29 ? HEIGHT_FACTORS_DOWN : HEIGHT_FACTORS_UP);
}

double CSoundX::GetDistanceFactor(int nId) const
{
    const auto it = m_zoneSets.find(nId);
    if (it == m_zoneSets.end() || it->second.empty() || m_pCameraEye == nullptr) return 1.0;
    double dFactor = 1.0;
    double dNearest = 0.0;
    bool bAny = false;
    for (int nZone : it->second) {
        CRect rect;
        if (!GetZoneRect(nZone, rect)) break;
        const CPt2i centre = rect.GetCenter();
        // Zone rectangles are relative to the field origin, so both are subtracted from the eye.
        // The field's y axis is the scene's z axis.
        const double dx = double{m_pCameraEye->x} - m_fieldOrigin.x - centre.x;
        const double dy = double{m_pCameraEye->y} - GetZoneHeight(nZone);
        const double dz = double{m_pCameraEye->z} - m_fieldOrigin.y - centre.y;
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The nearest zone sets the factor; bAny lets the first one in, as dNearest starts at 0.
        if (!bAny || d < dNearest) {
            dNearest = d;
            dFactor = DistanceFactor(d);
            bAny = true;
        }
    }
    return dFactor;
}

double CSoundX::GetAmbientFactor(int nId) const
{
    // These three ids depend on how high the camera is, the others on how far it is from their
    // events.
    if (nId >= 28 && nId <= 30) return GetHeightFactor(nId);
    return GetDistanceFactor(nId);
}

int CSoundX::GetAmbientVolume(int nId) const
{
    if (!IsClassOn(nId)) return AUDIO_VOLUME_MIN;
    const double f = GetAmbientFactor(nId);
    const int p = GetAmbientPercent(nId);
    // With 95 percent, level 10000 and factor 0.8 the level is 7600 and the volume -2400. A
    // percentage of 0 gives -10000.
    return static_cast<int>(p * static_cast<double>(m_nEffectsLevel) * f * 0.01) - SOUNDX_FULL_LEVEL;
}

void CSoundX::UpdateAmbientSound(int nId)
{
    CSoundClip* pClip = m_loaded.Find(nId);
    if (pClip == nullptr) {
        LOG_Write(LOG_LEVEL_WARNING, "Could not find sound (id:%d)", nId);
        return;
    }
    const int v = GetAmbientVolume(nId);
    SetClipVolume(*pClip, v);
    // Used as an index unchecked: each id in UPDATE_ORDER has a channel, so -1 does not occur
    // here.
    const int k = SOUNDX_GetAmbientChannel(nId);
    if (v != AUDIO_VOLUME_MIN) {
        if (m_audible[k]) {
            ++m_framesInState[k];
        } else {
            m_audible[k] = true;
            // Each change of state restarts the count at 1; the hold in GetAmbientPercent relies
            // on this.
            m_framesInState[k] = 1;
        }
        // Repeated in each audible frame, which also restarts a buffer that SetVolumes has
        // stopped.
        pClip->GetBuffer(0)->Play(0, AUDIO_PLAY_LOOPING);
    } else if (m_audible[k]) {
        // It goes on playing, silently.
        m_audible[k] = false;
        m_framesInState[k] = 1;
        // Forgets the old places, so the next run of the sound is measured from its own events.
        m_zoneSets[nId].clear();
    } else {
        ++m_framesInState[k];
    }
}

void CSoundX::UpdateAmbientSounds()
{
    if (!m_bDeviceReady) return;
    for (int nId : UPDATE_ORDER) UpdateAmbientSound(nId);
    for (int k = 0; k < SOUNDX_AMBIENT_CHANNELS; ++k) {
        // Done after the volumes are set, so that this frame's events are heard. Channel 13 at 10
        // goes to 9, while channel 12 goes straight to 0.
        if (k < FIRST_FADING_CHANNEL || m_eventCounts[k] <= 0) m_eventCounts[k] = 0;
        else --m_eventCounts[k];
    }
}
