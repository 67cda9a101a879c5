// A battle of the battle mode run headless for the developer tools.
#include "battlescenario/HeadlessBattle.h"

#include "MainCode/Army/Army.h"
#include "MainCode/BattleSetup/BattleResultInfo.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"
#include "Platform/PathResolver.h"

namespace {

// Drives one battle mode from a tool instead of the game's own loop. Start puts the two functions
// over these values in place of the mode's clocks, builds the mode from a battle description and
// runs its Init; Step then advances it one SpecificAction at a time, and Finish or
// FinishToAfterBattle makes it hand over and takes the result out of its transition. The other
// methods use the mode without testing for one, so Start must come first. The clock values are
// shared by the whole process: another Start resets the time for a battle still running.
int64_t s_nSeedSeconds = 0;
uint32_t s_uMilliseconds = 0;

int64_t SeedSeconds()
{
    return s_nSeedSeconds;
}

// Every read is a second later: no call of the frame step is ever held back by the tick interval.
uint32_t BackToBackMilliseconds()
{
    // After a Start the first read gives 1000 and the second 2000; the unsigned sum wraps round
    // after some 4.29 million reads.
    s_uMilliseconds += 1000;
    return s_uMilliseconds;
}

} // namespace

CHeadlessBattle::~CHeadlessBattle()
{
    // The mode goes first so that its destructor still runs under the clocks it was started with.
    m_pMode.reset();
    CDDModeBattle3D::SetSecondsClock(nullptr);
    CDDModeBattle3D::SetMillisecondClock(nullptr);
}

std::string CHeadlessBattle::Start(std::unique_ptr<CBattleInfo> pInfo, uint32_t uSeed, bool bFog,
                                   std::unique_ptr<CDDScene> pScene,
                                   const std::function<void(CDDModeBattle3D&)>& beforeInit)
{
    s_nSeedSeconds = static_cast<int64_t>(uSeed);
    s_uMilliseconds = 0;
    // Both clocks are in place before the mode is made, so whatever its constructor or Init reads
    // is already the handed-in time.
    CDDModeBattle3D::SetSecondsClock(SeedSeconds);
    CDDModeBattle3D::SetMillisecondClock(BackToBackMilliseconds);
    // Copied now because the description moves into the transition below and pInfo can't be read
    // after that.
    const bool bReplay = pInfo->m_bPlayReplay;
    const std::string name = pInfo->m_szReplayName;
    m_pMode = std::make_unique<CDDModeBattle3D>(std::make_unique<CModeTransition>(std::move(pInfo)));
    m_pMode->SetFogOption(bFog);
    m_pMode->m_nTickInterval = 0;
    if (pScene) m_pMode->AdoptScene(std::move(pScene));
    if (beforeInit) beforeInit(*m_pMode);
    const HRESULT hr = m_pMode->Init();
    if (FAILED(hr)) return "the battle did not start: its terrain object database does not load (see the log)";
    // A refused replay shows only as a transition that already points to the main menu, so this is
    // asked before the broader battlefield test.
    if (bReplay && m_pMode->GetTransition()->GetNextMode() == MODE_MAIN_MENU)
        return "replay '" + name + "' is refused (see the log)";
    if (!m_pMode->GetBattlefield()) return "the battle did not start (see the log)";
    return {};
}

bool CHeadlessBattle::Step()
{
    // The frame that ends the battle still returns true and is counted; the call after it returns
    // false.
    if (m_pMode->m_bBattleOver) return false;
    m_pMode->SpecificAction();
    ++m_nFrames;
    return true;
}

bool CHeadlessBattle::Finish(std::unique_ptr<CBattleResultInfo>* ppResult)
{
    const bool bReplay = m_pMode->m_BattleInfo.m_bPlayReplay;
    // Playing back wins over recording: with both flags set no file is expected.
    const bool bRecord = m_pMode->m_BattleInfo.m_bRecordReplay && !bReplay;
    // The replay's own file is written as the mode hands over; it must be there afterwards.
    const std::string path = bRecord ? PLAT_ResolvePath(CReplayBttlData::MakeFileName(
                                           GAME_GetReplayFolder(), m_pMode->m_BattleInfo.m_szReplayName).c_str())
                                     : std::string();
    // A battle left by the menu has handed over already.
    const bool bHanded = m_pMode->IsFinished() || m_pMode->SetNextMode(bReplay ? MODE_MAIN_MENU : MODE_AFTER_BATTLE);
    // Without a caller to take it, no after-battle mode takes the result: its campaign goes with it.
    std::unique_ptr<CBattleResultInfo> pResult = m_pMode->GetTransition()->TakePayload<CBattleResultInfo>();
    // The campaign is held by a plain pointer, so dropping the result means deleting it by hand; a
    // caller who takes the result takes on that duty.
    if (ppResult) *ppResult = std::move(pResult);
    else if (pResult) delete pResult->m_pCampaign;
    return bHanded && (!bRecord || PLAT_FileExists(path.c_str()));
}

std::unique_ptr<CBattleResultInfo> CHeadlessBattle::FinishToAfterBattle()
{
    // Unlike Finish, this doesn't ask IsFinished first and sends a replay to the after-battle mode
    // too.
    if (!m_pMode->SetNextMode(MODE_AFTER_BATTLE)) return nullptr;
    return m_pMode->GetTransition()->TakePayload<CBattleResultInfo>();
}

CHeadlessBattle::SOutcome CHeadlessBattle::GetOutcome() const
{
    SOutcome outcome;
    outcome.nFrames = m_nFrames;
    outcome.nOrders = m_pMode->m_nExecutedOrders;
    outcome.nDraws = MATH_GetRandomDrawCount();
    outcome.uCrc = m_pMode->GetStateChecksum();
    const CBattlefield* pField = m_pMode->GetBattlefield();
    // Without a battlefield the counts above still stand, while survivors stay 0 and the winner
    // -1.
    if (!pField) return outcome;
    for (const CUnit* pUnit : pField->GetUnits())
        if (pUnit->m_nArmySlot >= 0 && pUnit->m_nArmySlot < 2 && pUnit->m_bAlive && pUnit->m_bActive)
            ++outcome.anSurvivors[pUnit->m_nArmySlot];
    // The lowest slot among the active armies wins: with slots 1 and 3 active the result is 1.
    if (m_pMode->m_bBattleOver)
        for (const CArmy* pArmy : pField->GetArmies())
            if (pArmy->m_bActive && (outcome.nWinner < 0 || pArmy->m_nSlot < outcome.nWinner))
                outcome.nWinner = pArmy->m_nSlot;
    return outcome;
}
