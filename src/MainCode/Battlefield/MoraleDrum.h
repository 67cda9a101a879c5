// CMoraleDrum: an army's morale drum: at most three beats a battle, each changing the morale of the army's
// divisions by an amount that grows with the time since the last beat and shrinks with every beat used.
#pragma once

class CArmy;
class CSoundX;

class CMoraleDrum {
public:
    static constexpr int MAX_BEATS = 3;
    static constexpr int NO_BEAT_TICK = -10000;
    // Beat's answers besides the morale change.
    static constexpr int ALL_BEATS_USED = -1;
    static constexpr int LOCAL_FLAG_LOST = -2;
    // The drum's sound id in the battle's sound manager.
    static constexpr int SOUND_ID = 0;

    CMoraleDrum() = default;
    virtual ~CMoraleDrum() = default;

    // Binds the drum to the army, with all three beats unused.
    void Init(CArmy* pArmy);
    // The sound manager (null: silent) and the army's sound volume.
    void SetSoundManager(CSoundX* pSound, int nVolume);
    // The morale change applied to the army's divisions (0 or more, or negative); -1 once the three
    // beats are used; -2 for the local player's army once one of its flags has fallen. The army must be set.
    int Beat();

    int GetBeatsUsed() const { return m_nBeatsUsed; }
    int GetLastBeatTick() const { return m_nLastBeatTick; }

private:
    // The change before it is applied: by the beats left, the ticks since the last beat, the army's mean
    // morale and its general's command.
    int ComputeChange(int nTick, int nMeanMorale) const;
    void PlaySound() const;

    CArmy* m_pArmy = nullptr;
    int m_nBeatsUsed = 0;
    int m_nLastBeatTick = NO_BEAT_TICK;
    CSoundX* m_pSound = nullptr;
    int m_nSoundVolume = 10000;
};
