// CMoraleDrum: the beats of an army's morale drum and their effect on the army's divisions.
#include "MainCode/Battlefield/MoraleDrum.h"

#include <algorithm>
#include <cmath>

#include "MainCode/Army/Army.h"
#include "MainCode/Battle3D/BattleFrame.h"
#include "MainCode/Units/Unit.h"
#include "Sound/SoundX.h"

namespace {

constexpr int CENTRE_PAN = 10000;
constexpr double BASE_COMMAND = 0.25;
constexpr double GENERAL_WEIGHT = 0.7;
// Below this mean morale a negative change is dropped.
constexpr int LOW_MORALE = 1000;

} // namespace

void CMoraleDrum::Init(CArmy* pArmy)
{
    m_pArmy = pArmy;
    m_nBeatsUsed = 0;
    m_nLastBeatTick = NO_BEAT_TICK;
}

void CMoraleDrum::SetSoundManager(CSoundX* pSound, int nVolume)
{
    m_pSound = pSound;
    m_nSoundVolume = nVolume;
}

// The change is a percentage of the mean morale, scaled by command. b falls by 5 with each beat
// used; a gains 1 per 16 ticks of rest, up to 15. With two beats left (b 10), 160 ticks of rest (a
// 0), a mean of 2000 and no general, 10 percent gives 200 and the factor 0.25 makes it 50.
int CMoraleDrum::ComputeChange(int nTick, int nMeanMorale) const
{
    const int b = std::max((MAX_BEATS - m_nBeatsUsed) * 5, -10);
    // Widened before subtracting, so a distant last tick cannot overflow int.
    const long long nSince = static_cast<long long>(nTick) - m_nLastBeatTick;
    const int a = static_cast<int>(std::min<long long>(nSince / 16 - 10, 15));
    double c = BASE_COMMAND;
    if (const CUnit* pGeneral = m_pArmy->GetGeneralUnit(false))
        c += pGeneral->GetLeaderSkillFactor(GENERAL_WEIGHT, -1);
    return static_cast<int>(std::trunc(c * std::trunc((b + a) * 0.01 * nMeanMorale)));
}

int CMoraleDrum::Beat()
{
    if (m_nBeatsUsed >= MAX_BEATS) return ALL_BEATS_USED;
    const int nTick = B3D_GetFrameCounter();
    int nChange = 0;
    // With a flag lost, the local army is refused and keeps its beat; another army spends the beat
    // for a change of 0.
    if (!m_pArmy->AreFlagsStanding()) {
        if (m_pArmy->GetLocalArmy() == m_pArmy) return LOCAL_FLAG_LOST;
    } else {
        const int g = m_pArmy->GetAverageMorale();
        nChange = ComputeChange(nTick, g);
        if (g < LOW_MORALE && nChange < 0) {
            // The dropped change makes no sound, yet the beat is still spent.
            nChange = 0;
        } else {
            m_pArmy->AdjustMorale(nChange, false);
            PlaySound();
        }
    }
    // Updated last, because ComputeChange reads both fields as the previous beat left them.
    m_nLastBeatTick = nTick;
    ++m_nBeatsUsed;
    return nChange;
}

void CMoraleDrum::PlaySound() const
{
    if (m_pSound == nullptr) return;
    const bool bLocal = m_pArmy->GetLocalArmy() == m_pArmy;
    const int nVolume = bLocal ? m_nSoundVolume : static_cast<int>(m_nSoundVolume * 0.95);
    m_pSound->Play(SOUND_ID, false, nVolume, CENTRE_PAN);
}
