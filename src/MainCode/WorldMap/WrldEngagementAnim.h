// CWrldEngagementAnim: the two short animations that play on an army's position on the world map, stepped
// by the mode's timed update.
#pragma once

#include <cstdint>
#include <map>

#include "MainCode/Campaign/WorldArmyList.h"

class CDDScene;
class CDDSprite;
class CWorldArmy;

class CWrldEngagementAnim {
public:
    // Sprite ids are the army's id plus these bases.
    static constexpr int ANIM_A_FIRST = 1392297;
    static constexpr int ANIM_A_SECOND = 1402298;
    static constexpr int ANIM_B_FIRST = 1412299;
    static constexpr int ANIM_B_SECOND = 1422300;
    static constexpr uint32_t STEP_MS = 150;

    // One step of the army's first (or second) pair of sprites at the time given in milliseconds, each
    // sprite advancing one column at most every 150 ms; the army leaves the list (the mode's
    // m_ArmyAnimListA or B) when its pair has finished. An army outside the list is left alone. The
    // first pair loops until bStopArmyAnims stops it at its last column; the second always stops there.
    void StepArmyAnimA(CDDScene& scene, CWorldArmyList& listA, bool bStopArmyAnims, const CWorldArmy& army,
                       uint32_t nNowMs);
    void StepArmyAnimB(CDDScene& scene, CWorldArmyList& listB, const CWorldArmy& army, uint32_t nNowMs);

    // Forgets the step times of an army's sprites (when its sprites are deleted).
    void ForgetArmy(int nArmyId);

private:
    enum class EStep { Done, Running };
    // bStop: the sprite finishes at its last column.
    EStep StepSprite(CDDSprite* pSprite, bool bStop, uint32_t nNowMs);
    void StepPair(CDDScene& scene, CWorldArmyList& list, const CWorldArmy& army, int nFirst, int nSecond, bool bStop,
                  uint32_t nNowMs);

    std::map<int, uint32_t> m_lastStep;  // sprite id -> time of its last step
};
