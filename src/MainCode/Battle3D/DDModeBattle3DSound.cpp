// CDDModeBattle3D: the battle's sounds, sound zones, weather sound and music.
#include "MainCode/Battle3D/DDModeBattle3D.h"

#include <algorithm>
#include <string>

#include "Engine3D/3DCamera.h"
#include "Engine3D/3DScrollScene.h"
#include "MainCode/Army/Army.h"
#include "MainCode/Army/ArmyList.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Shell/GameDefs.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "Sound/SoundX.h"

namespace {

// Sound id and file id of the battle's fixed sounds, in the order they are loaded.
constexpr int BATTLE_SOUND_TABLE[][2] = {
    {5, 7038},  {6, 7037},  {7, 7040},  {8, 7039},  {1, 7041},  {2, 7042},  {3, 7043},  {4, 7044},
    {9, 7045},  {10, 7046}, {11, 7047}, {12, 7048}, {13, 7049}, {14, 7050}, {0, 7051},  {20, 7053},
    {21, 7054}, {22, 7055}, {23, 7056}, {24, 7057}, {25, 7058}, {26, 7059}, {27, 7060}};
// The wind, rain and snow loops: one of five files each.
constexpr int WEATHER_SOUND_IDS[3] = {28, 29, 30};
constexpr int WEATHER_FIRST_FILES[3] = {7061, 7066, 7071};
constexpr int LOADING_MUSIC_SOUND_ID = 31;
constexpr int FIRST_BATTLE_MUSIC_ID = 38;
constexpr int BATTLE_MUSIC_TRACKS = 15;
constexpr int SOUND_ZONE_SIZE = 500;
constexpr int SOUND_ZONE_SAMPLE_STEP = 16;
// A division order's kind and the battle cry that acknowledges it.
constexpr int ORDER_BATTLE_CRIES[][2] = {{0x10, 27}, {1, 21},    {2, 23},   {0x80, 24},
                                  {0x200, 25}, {0x40, 22}, {0x100, 26}, {0x10000, 20}};

} // namespace

// Precipitation is tested before fog, so a snow or rain loop hides the one for fog. Kind 2 at a
// share of 0.8 gives 29 even in dense fog; at a share of 0 the same kind falls through to the fog
// test and may give 28. The results are ids from WEATHER_SOUND_IDS, and -1 means that nothing is
// to be played.
int CDDModeBattle3D::ChooseWeatherSound(int nParticleKind, float fPrecipitation, float fFogDensity)
{
    if (nParticleKind == 2 && fPrecipitation > 0.01f) return 29;
    if (nParticleKind == 1 && fPrecipitation > 0.01f) return 30;
    if (fFogDensity > 0.00001f) return 28;
    return -1;
}

// UnloadAll comes first, so whatever has to be heard in the battle must be loaded after it.
// Without a sound manager only the three random picks are made.
void CDDModeBattle3D::InitSound()
{
    CSoundX* pSound = GAME_GetSound();
    if (pSound != nullptr) {
        pSound->UnloadAll();
        for (CArmy* pArmy : m_pBattlefield->GetArmies()) pArmy->SetSound(pSound, SOUNDX_FULL_LEVEL);
        for (const auto& sound : BATTLE_SOUND_TABLE) pSound->NewSoundFromFileId(sound[1], sound[0]);
    }
    // The three picks belong to the battle's draws: made alike with or without a sound manager.
    for (int i = 0; i < 3; ++i) {
        // For i = 1 the draw lies between 7066 and 7070, and the file drawn is loaded under sound
        // id 29. Moving the draw inside the null check would shift every later draw from the main
        // stream on a machine without sound.
        m_anBattleSoundFiles[i] = MATH_RandInt(WEATHER_FIRST_FILES[i], WEATHER_FIRST_FILES[i] + 4, RAND_STREAM_MAIN);
        if (pSound != nullptr) pSound->NewSoundFromFileId(m_anBattleSoundFiles[i], WEATHER_SOUND_IDS[i]);
    }
    if (pSound != nullptr) InitSoundZones(*pSound);
}

// Zones are numbered from 0, row by row, and each gets the mean altitude of a grid of sample
// points.
void CDDModeBattle3D::InitSoundZones(CSoundX& sound) const
{
    if (!m_pBattlefield) return;
    const int nWidth = m_pBattlefield->GetWidth();
    const int nHeight = m_pBattlefield->GetHeight();
    // The factor 0.002 is one over SOUND_ZONE_SIZE, so the two have to change together. A height
    // of 2800 gives 5.6, rounded to 6 rows, the last ending at 3000.
    const int nRows = MATH_Round(nHeight * 0.002);
    const int nColumns = MATH_Round(nWidth * 0.002);
    int k = 0;
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nColumns; ++c) {
            const int nLeft = SOUND_ZONE_SIZE * c;
            const int nTop = SOUND_ZONE_SIZE * r;
            const CRect zone(nLeft, nTop, nLeft + SOUND_ZONE_SIZE, nTop + SOUND_ZONE_SIZE);
            // A last zone that reaches past the field's edge is measured on the field only.
            const int nRight = std::min(zone.right, nWidth);
            const int nBottom = std::min(zone.bottom, nHeight);
            // A zone lying wholly on the field is sampled at 32 by 32 points, offsets 0 to 496 in
            // each direction, which makes 1024 altitudes.
            double dSum = 0.0;
            int nPoints = 0;
            for (int y = zone.top; y < nBottom; y += SOUND_ZONE_SAMPLE_STEP)
                for (int x = zone.left; x < nRight; x += SOUND_ZONE_SAMPLE_STEP) {
                    dSum += m_pBattlefield->GetAltitude(CPt2i(x, y), true, false, nullptr);
                    ++nPoints;
                }
            // The zone is registered with its full rectangle although only its part on the field
            // was measured. The test on nPoints avoids a division by zero when no sample point
            // fell on the field.
            sound.SetZone(k++, zone, nPoints > 0 ? static_cast<float>(dSum / nPoints) : 0.0f);
        }
}

// The playing flag takes the result of Play. When the file can't be loaded the flag keeps its
// former value.
void CDDModeBattle3D::PlayLoadingMusic()
{
    CSoundX* pSound = GAME_GetSound();
    if (pSound == nullptr) return;
    const std::string path = std::string(GAME_GetDataPrefix()) + "Sound\\intro\\music\\track1.wav";
    if (pSound->NewSound(path.c_str(), LOADING_MUSIC_SOUND_ID) != nullptr)
        m_bLoadingMusicPlaying = pSound->Play(LOADING_MUSIC_SOUND_ID, true, SOUNDX_FULL_LEVEL, SOUNDX_PAN_CENTER);
}

// Besides ending the loading music this is where positional sound is switched on, so the scroll
// scene must already exist when it is called. Without one the music still stops but the camera
// stays unattached.
void CDDModeBattle3D::StopLoadingMusic()
{
    CSoundX* pSound = GAME_GetSound();
    if (pSound == nullptr) return;
    pSound->Stop(LOADING_MUSIC_SOUND_ID, true);
    m_bLoadingMusicPlaying = false;
    // Positional sounds are heard from the camera, their field points taken from the field's corner.
    if (C3DScrollScene* pScene = GetScrollScene()) {
        // The address of the scene camera's eye is handed over, so ReleaseSound has to run while
        // that scene still exists.
        pSound->AttachCamera(&pScene->GetCamera().m_vEye);
        pSound->SetFieldOrigin(GetFieldCorner());
        m_bSoundCameraAttached = true;
    }
}

// Detaches only what StopLoadingMusic attached. The flag is cleared in either case, which makes a
// second call harmless.
void CDDModeBattle3D::ReleaseSound()
{
    CSoundX* pSound = GAME_GetSound();
    if (pSound != nullptr && m_bSoundCameraAttached) pSound->AttachCamera(nullptr);
    m_bSoundCameraAttached = false;
}

// The choice is made afresh from the current weather set at each call, so the loop follows
// precipitation that starts or ends along the timeline.
void CDDModeBattle3D::UpdateWeatherSound()
{
    CSoundX* pSound = GAME_GetSound();
    if (pSound == nullptr || !m_pBattlefield) return;
    const CWeatherParams& weather = m_pBattlefield->GetWeatherParams();
    const CWeatherParamSet& current = weather.GetCurrentSet();
    const int nId =
        ChooseWeatherSound(weather.GetPrecipitationType(), current.m_fPrecipitationShare, current.m_fFogDensity);
    if (nId >= 0) pSound->AddAmbientEvent(nId, SOUNDX_NO_POSITION);
}

// Runs once per battle. Without a sound manager the started flag stays unset, so a later call can
// still start the music.
void CDDModeBattle3D::StartBattleMusic()
{
    CSoundX* pSound = GAME_GetSound();
    if (pSound == nullptr || m_bBattleMusicStarted) return;
    const std::string prefix = GAME_GetDataPrefix();
    for (int t = 1; t <= BATTLE_MUSIC_TRACKS; ++t) {
        const std::string name = prefix + "sound\\bttl\\music\\bttl_bkgnd_track" + std::to_string(t) + ".wav";
        // Track t belongs to id 37 + t: track 1 to 38, track 15 to 52. The names are registered
        // before the playlist is filled below.
        pSound->SetFileName(FIRST_BATTLE_MUSIC_ID - 1 + t, name.c_str());
    }
    pSound->FillDefaultPlaylist(false);
    m_bBattleMusicStarted = true;
}

// The kinds look like bits but are compared as whole values, so a combination such as 0x30 matches
// no entry and gives -1.
int CDDModeBattle3D::GetOrderAcknowledgementSound(int nOrderKind)
{
    for (const auto& cry : ORDER_BATTLE_CRIES)
        if (cry[0] == nOrderKind) return cry[1];
    return -1;
}

// Ids 20 to 27 come from the fixed table, so InitSound must have loaded them. An order without a
// cry passes silently.
void CDDModeBattle3D::PlayOrderAcknowledgement(int nOrderKind) const
{
    CSoundX* pSound = GAME_GetSound();
    const int nId = GetOrderAcknowledgementSound(nOrderKind);
    if (pSound != nullptr && nId >= 0) pSound->Play(nId, false, SOUNDX_FULL_LEVEL, SOUNDX_PAN_CENTER);
}

void CDDModeBattle3D::UpdateSoundManager()
{
    if (CSoundX* pSound = GAME_GetSound()) {
        pSound->UpdateAmbientSounds();
        pSound->UpdatePlaylist();
    }
}
