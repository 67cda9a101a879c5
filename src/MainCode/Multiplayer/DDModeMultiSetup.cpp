// CDDModeMultiSetup: the lobby mode's construction, screen, hosting or joining, frame step and ways out.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

#include "Engine/DDStaticScene.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Persons/Person.h"

CDDModeMultiSetup::CDDModeMultiSetup(std::unique_ptr<CModeTransition> pPrevious)
    : m_AckState({NETMSG_COMPUTER_PLAYERS, NETMSG_HUMAN_PLAYERS, NETMSG_CLOSED_SLOTS, NETMSG_GENERALS, NETMSG_START,
                  NETMSG_CHAT},
                 [] { return CDDMode::Now(); }),
      m_pPlayerProfile(std::make_unique<CMultiSetupPlayerProfile>())
{
    if (pPrevious) m_pHandedBlock = pPrevious->TakePayload<CMultiPlayerInfoList>();
    pPrevious.reset();
    if (m_pHandedBlock) m_SessionInfo.SetEqualTo(*m_pHandedBlock);
    SetModeID(MODE_MULTI_SETUP);
    m_nMoney = m_SessionInfo.m_GameInfo.m_nStartingMoney;
    ResetAckState();
}

CDDModeMultiSetup::~CDDModeMultiSetup()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        m_ComputerPlayers.Clear();
        m_ConnectedPlayers.Clear();
        m_pLocalPlayer.reset();
    }
    ReleaseScene();
    std::lock_guard<std::recursive_mutex> lock(m_csArmies);
    for (CPersonList& army : m_ReceivedArmies) army.Clear(true);
}

void CDDModeMultiSetup::Release()
{
    ReleaseScene();
}

bool CDDModeMultiSetup::ModeTakesText() const
{
    return true;
}

HRESULT CDDModeMultiSetup::Init()
{
    auto pOwnedScene = std::make_unique<CDDStaticScene>();
    CDDStaticScene* pScene = pOwnedScene.get();
    SetScene(std::move(pOwnedScene));
    if (!pScene->NewBackground(BACKGROUND_FILE)) return E_FAIL;
    return S_OK;
}

HRESULT CDDModeMultiSetup::SpecificAction()
{
    return CDDMode::SpecificAction();
}

bool CDDModeMultiSetup::SetNextMode(int nNextMode)
{
    return CDDMode::SetNextMode(nNextMode);
}

MSG_RESULT CDDModeMultiSetup::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                                    MSG_LPARAM lParam)
{
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

int CDDModeMultiSetup::HandleDialogClosing(CDDDialog* pDialog)
{
    return CDDMode::HandleDialogClosing(pDialog);
}

bool CDDModeMultiSetup::IsEnumerationAllowed()
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    const int nEntries = m_ComputerPlayers.GetCount() + m_ConnectedPlayers.GetCount() + int(m_ClosedSlots.size());
    return nEntries <= 1 && !m_bStartAccepted;
}

void CDDModeMultiSetup::ResetAckState()
{
    m_AckState.Reset();
}

HRESULT CDDModeMultiSetup::HandleNetMessage(void*, uint32_t, void*)
{
    return S_OK;
}
