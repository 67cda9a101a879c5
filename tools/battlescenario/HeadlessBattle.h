// A battle of the battle mode run headless for the developer tools: the seed handed in as the clock's seconds,
// frames back to back, the hand-over at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Engine/DDScene.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"

class CHeadlessBattle {
public:
    // The result line's counts.
    struct SOutcome {
        // The slot of the side still standing; -1 while the battle goes on (or when none stands).
        int nWinner = -1;
        long nFrames = 0;
        int anSurvivors[2] = {};
        int nOrders = 0;
        int nDraws = 0;
        uint32_t uCrc = 0;
    };

    CHeadlessBattle() = default;
    ~CHeadlessBattle();
    CHeadlessBattle(const CHeadlessBattle&) = delete;
    CHeadlessBattle& operator=(const CHeadlessBattle&) = delete;

    // Makes the battle mode of the description (a replay to play back when it says so) with the replays of
    // the game folder's replay folder, the seed as the clock's seconds and the fog option, adopts the scene when
    // one is given, and runs its Init. Empty on success, else why not.
    // beforeInit, when given, sees the mode last before its Init (a network battle registers it for the
    // session's messages there).
    std::string Start(std::unique_ptr<CBattleInfo> pInfo, uint32_t uSeed, bool bFog,
                      std::unique_ptr<CDDScene> pScene = nullptr,
                      const std::function<void(CDDModeBattle3D&)>& beforeInit = {});
    // One processed call of the frame step (one frame); false, running none, once the battle is over.
    bool Step();
    // Hands over (to the after-battle mode, or the main menu after a replay), which writes a recorded replay;
    // false when the replay could not be written. The battle's result, with its campaign, goes to the caller
    // when asked for, else it is deleted.
    bool Finish(std::unique_ptr<CBattleResultInfo>* ppResult = nullptr);
    // Deletes the battle mode (as a mode change does before the next mode starts).
    void Close() { m_pMode.reset(); }
    // Hands the battle (a replay too) over to the after-battle mode and returns its result, with the
    // campaign it owns; null when the hand-over was refused.
    std::unique_ptr<CBattleResultInfo> FinishToAfterBattle();
    SOutcome GetOutcome() const;
    CDDModeBattle3D& GetMode() { return *m_pMode; }

private:
    std::unique_ptr<CDDModeBattle3D> m_pMode;
    long m_nFrames = 0;
};
