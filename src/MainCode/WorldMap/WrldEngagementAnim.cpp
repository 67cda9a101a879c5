// CWrldEngagementAnim: stepping the two army animations on the world map.
#include "MainCode/WorldMap/WrldEngagementAnim.h"

#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/WorldArmy.h"

// Advances a pair of sprites per army and takes the army off its list when either sprite is done
// or absent. StepArmyAnimA and StepArmyAnimB choose the sprite ids and the stop rule, StepPair
// steps both sprites, and StepSprite moves one, using m_lastStep to space the columns. The stop
// test precedes the time test, so a stopping sprite is hidden without waiting out STEP_MS. The
// unsigned time difference stays right when the millisecond clock wraps.
CWrldEngagementAnim::EStep CWrldEngagementAnim::StepSprite(CDDSprite* pSprite, bool bStop, uint32_t nNowMs)
{
    const CDDImageSet* pSet = pSprite->GetImageSet();
    const int nColumns = pSet ? pSet->GetColumns() : 0;
    // A sprite without columns has nothing to show.
    if (nColumns <= 0) return EStep::Done;
    const int nNext = pSprite->GetCol() + 1;
    if (nNext >= nColumns && bStop) {
        pSprite->SetVisible(false);
        return EStep::Done;
    }
    const auto it = m_lastStep.find(pSprite->GetID());
    if (it == m_lastStep.end() || nNowMs - it->second >= STEP_MS) {
        pSprite->SetCol(nNext % nColumns);
        pSprite->SetVisible(true);
        m_lastStep[pSprite->GetID()] = nNowMs;
    }
    return EStep::Running;
}

void CWrldEngagementAnim::StepPair(CDDScene& scene, CWorldArmyList& list, const CWorldArmy& army, int nFirst,
                                   int nSecond, bool bStop, uint32_t nNowMs)
{
    if (!list.Contains(&army)) return;
    CDDSprite* pFirst = scene.GetSprite(army.m_nId + nFirst);
    const bool bFirstDone = !pFirst || StepSprite(pFirst, bStop, nNowMs) == EStep::Done;
    CDDSprite* pSecond = scene.GetSprite(army.m_nId + nSecond);
    // bFirstDone is tested last so that the second sprite is still stepped when the first has just
    // finished.
    if (!pSecond || StepSprite(pSecond, bStop, nNowMs) == EStep::Done || bFirstDone) list.Remove(&army);
}

void CWrldEngagementAnim::StepArmyAnimA(CDDScene& scene, CWorldArmyList& listA, bool bStopArmyAnims,
                                        const CWorldArmy& army, uint32_t nNowMs)
{
    StepPair(scene, listA, army, ANIM_A_FIRST, ANIM_A_SECOND, bStopArmyAnims, nNowMs);
}

void CWrldEngagementAnim::StepArmyAnimB(CDDScene& scene, CWorldArmyList& listB, const CWorldArmy& army,
                                        uint32_t nNowMs)
{
    StepPair(scene, listB, army, ANIM_B_FIRST, ANIM_B_SECOND, true, nNowMs);
}

void CWrldEngagementAnim::ForgetArmy(int nArmyId)
{
    // A time left behind would delay the first step of a new sprite with the same id.
    for (int nBase : {ANIM_A_FIRST, ANIM_A_SECOND, ANIM_B_FIRST, ANIM_B_SECOND}) m_lastStep.erase(nArmyId + nBase);
}
