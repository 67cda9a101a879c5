// CDDModeMultiSetup: the lobby mode's construction, screen, hosting or joining, frame step and ways out.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

#include "Engine/DDCmb.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDPushCmb.h"
#include "Engine/DDStaticScene.h"
#include "Engine/Renderer.h"
#include "Engine/TextBlock.h"
#include "Graphics/Image.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Multiplayer/DDModeMultiShared.h"
#include "MainCode/Multiplayer/HostGameRequest.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NetworkHooks.h"
#include "Math/RandStream.h"
#include "Platform/Cursor.h"
#include "Platform/MessageCodes.h"
#include "System/File.h"
#include "System/Log.h"

#include <ctime>
#include <map>

namespace {

// Runs the lobby from the handed session block to the deployment hand-over. The constructor copies
// the block; Init builds the screen and then hosts, joins or carries on an established session;
// SpecificAction does the work of each frame. Requests raised as flags, such as m_bBecameHost or
// m_bBroadcastPlayers, are carried out in that frame step. The player lists are used under
// m_csPlayers and the armies under m_csArmies. A failed host or join only sets a flag: the message
// handler opens the box later, and closing it leads to the main menu.
constexpr int SETUP_BUTTON_LAYER = 2;
// The lobby's milestones are written whatever the log's threshold.
constexpr int SETUP_LOG_LEVEL = 120;
constexpr int SETUP_FILEID_SMALL_CANCEL = 216;
const CPt2i SETUP_MESSAGE_POSITION(212, 170);
constexpr const char* SETUP_MESSAGE_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
constexpr const char* SETUP_HOST_JOIN_BUTTON = "images\\multiconnect\\multiconnect_btn_HostJoin.bmp";
constexpr const char* SETUP_GENERIC_COLOUR = "images\\multisetup\\multisetup_icon_CivColorGeneric.bmp";

} // namespace

// The handed block is kept after its contents are copied into m_SessionInfo, because
// PopHandedWaitCursor needs that same object later. Without a block m_SessionInfo keeps its
// initial values, and the money is read from it either way.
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

// The two locks are taken one after the other and not nested, so this adds no lock order that
// other code would have to follow.
CDDModeMultiSetup::~CDDModeMultiSetup()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        m_ComputerPlayers.Clear();
        m_ConnectedPlayers.Clear();
        m_pLocalPlayer.reset();
    }
    // The mode can end while the start is still waiting; without this pop the wait cursor would
    // stay on the renderer's stack.
    if (m_bStartCursorPushed) PopCursorOnce(m_bStartCursorPushed);
    ReleaseScene();
    {
        std::lock_guard<std::recursive_mutex> lock(m_csArmies);
        for (CPersonList& army : m_ReceivedArmies) army.Clear(true);
        m_Army.Clear(true);
    }
    m_Pool.Clear(false);
}

void CDDModeMultiSetup::Release()
{
    ReleaseScene();
}

bool CDDModeMultiSetup::TakesInput()
{
    if (m_bHostFailed || m_bJoinFailed || m_bStartCursorPushed) return false;
    return GetLocalSlot() >= 0;
}

// Applies the same conditions as TakesInput, but reads the slot under the lock itself, since
// GetLocalSlot is not const.
bool CDDModeMultiSetup::ModeTakesText() const
{
    if (m_bHostFailed || m_bJoinFailed || m_bStartCursorPushed) return false;
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    return m_pLocalPlayer && m_pLocalPlayer->m_nSlot >= 0;
}

// A manager set through UseSessionManager goes before the global one. The result can be null, so
// callers check it.
CDPlayManager* CDDModeMultiSetup::GetDPlay() const
{
    return m_pDPlayOverride ? m_pDPlayOverride : g_pDPlayManager.get();
}

// Has to be called before Init to affect hosting or joining, which go through GetDPlay. The
// manager is held as a plain pointer and is not deleted by this mode, so it must outlive its use
// here. Null brings back the global manager.
void CDDModeMultiSetup::UseSessionManager(CDPlayManager* pManager, NetMessageHandler pfnHandler)
{
    m_pDPlayOverride = pManager;
    m_pfnOverrideHandler = pfnHandler;
}

HRESULT CDDModeMultiSetup::ReinitSession()
{
    if (!m_pDPlayOverride) return GAME_ReinitDirectPlay();
    return m_pDPlayOverride->InitDirectPlayObj(m_pfnOverrideHandler);
}

void CDDModeMultiSetup::PopCursorOnce(bool& bPushed)
{
    if (!bPushed) return;
    // Cleared before the pop and even without a renderer, so a second call cannot take a cursor
    // pushed by someone else.
    bPushed = false;
    if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->PopCursor();
}

void CDDModeMultiSetup::PopHandedWaitCursor()
{
    // The exchange lets only the first caller through, so the several ways out of the waiting
    // state can each call this without counting pops.
    if (m_bWaitCursorPopped.exchange(true)) return;
    if (m_pHandedBlock) m_pHandedBlock->PopWaitCursor();
}

HRESULT CDDModeMultiSetup::Init()
{
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(std::time(nullptr)));
    auto pOwnedScene = std::make_unique<CDDStaticScene>();
    CDDStaticScene* pScene = pOwnedScene.get();
    SetScene(std::move(pOwnedScene));
    if (!pScene->NewBackground(BACKGROUND_FILE)) return E_FAIL;
    // Must come before BuildScreen, which recolours the player colour pictures from these
    // conversions.
    ReadColourConversions();
    pScene->NewImageSet("images\\cmn\\cmn_icon_JobType.bmp", 50038, 1, 15, nullptr, true);
    pScene->NewImageSet("images\\cmn\\cmn_icon_DivType.bmp", 50037, 5, 5, nullptr, true);
    pScene->NewImageSet("images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 50039, 20, 5, nullptr, true);
    const bool bEstablished = m_SessionInfo.m_bSessionEstablished;
    // The lists are taken over before the screen is built, and the local player is known from then
    // on.
    if (bEstablished) TakeEstablishedLists();
    if (CDPlayManager* pDPlay = GetDPlay()) pDPlay->SetHost(m_SessionInfo.m_bIsHost);
    m_bShowStartButton = m_SessionInfo.m_bIsHost;
    BuildScreen();
    // A failed host or join still returns S_OK: the mode has to stay alive so that its message
    // handler can show the failure. The campaign and the pool are not read in that case.
    if (!bEstablished && !JoinOrHost()) return S_OK;
    ReadCampaign();
    FillPool();
    // A host or a returning player is ready at this point. A client that has just joined keeps the
    // wait cursor, and its rows are not refreshed here.
    if (m_SessionInfo.m_bIsHost || bEstablished) {
        PopHandedWaitCursor();
        if (bEstablished) RefreshPlayerRows();
    }
    m_SessionInfo.m_bSessionEstablished = true;
    return S_OK;
}

// A file that cannot be read is only logged and the lobby goes on; a colour whose conversion is
// not found keeps the generic picture.
void CDDModeMultiSetup::ReadColourConversions()
{
    CFile file;
    const std::string path = FILE_MapFileName(COLOUR_CONVERSIONS_FILE);
    if (!file.Open(path.c_str(), "rb") || !m_ColourConversions.Read(file))
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeMultiSetup: colour conversions not read from %s\n", path.c_str());
}

void CDDModeMultiSetup::TakeEstablishedLists()
{
    // The block's lock is taken before m_csPlayers. Code that needs both must keep this order, or
    // two threads could block each other.
    std::lock_guard<std::recursive_mutex> blockLock(m_SessionInfo.GetLock());
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    m_ComputerPlayers = m_SessionInfo.m_ComputerPlayers;
    m_ConnectedPlayers = m_SessionInfo.m_ConnectedPlayers;
    m_ClosedSlots = m_SessionInfo.m_ClosedSlots;
    // The block's lists are emptied after the copy, so from here on the lobby's own lists are the
    // ones that count.
    m_SessionInfo.m_ComputerPlayers.Clear();
    m_SessionInfo.m_ConnectedPlayers.Clear();
    m_SessionInfo.m_ClosedSlots.clear();
    const CDPlayManager* pDPlay = GetDPlay();
    // Without a session manager the id is -1.
    const int32_t nLocalId = pDPlay ? int32_t(pDPlay->GetLocalPlayerID()) : -1;
    m_UsedColours.clear();
    for (const auto& pPlayer : m_ConnectedPlayers) {
        // Ready marks from the earlier stay do not carry over; connected players have to declare
        // themselves ready again.
        pPlayer->m_bReady = 0;
        if (pPlayer->m_nPlayerId == nLocalId) m_pLocalPlayer = pPlayer;
    }
    // The used colours are rebuilt from humans first, then computer players. A negative colour
    // means none is held: colours 2, -1 and 5 leave 2 and 5 in the list.
    for (const CMultiPlayerInfoPtrList* pList : {&m_ConnectedPlayers, &m_ComputerPlayers})
        for (const auto& pPlayer : *pList)
            if (pPlayer->m_nColour >= 0) m_UsedColours.push_back(pPlayer->m_nColour);
}

// Returns false after setting m_bHostFailed or m_bJoinFailed. It opens no box itself;
// SpecificHandleMessage does that on a later message.
bool CDDModeMultiSetup::JoinOrHost()
{
    CDPlayManager* pDPlay = GetDPlay();
    if (m_SessionInfo.m_bIsHost) {
        // A negative write size is raised to 0 before the cast, since as a size_t it would become
        // a huge allocation.
        std::vector<uint8_t> description(size_t(std::max(0, m_SessionInfo.m_GameInfo.GetWriteSize())));
        uint16_t nPort = DEFAULT_PORT;
        const bool bDescribed =
            m_SessionInfo.m_GameInfo.WriteToBuffer(description.data(), static_cast<int>(description.size()));
        // Parsed ahead of the condition below, so the log line has a port to name even when
        // hosting fails for another reason.
        const bool bPort = CDPlayManager::PortFromText(m_SessionInfo.m_strPort, nPort);
        // The tests stop at the first failure, so HostSession runs only with a manager, a written
        // description and a valid port.
        if (!pDPlay || !bDescribed || !bPort ||
            FAILED(pDPlay->HostSession(GAME_APPLICATION_GUID, m_SessionInfo.m_strSessionName,
                                       m_SessionInfo.m_strPlayerName, CDPlayManager::MAX_PLAYERS, description,
                                       description, nPort, true))) {
            LOG_Write(LOG_LEVEL_ERROR, "CDDModeMultiSetup: hosting on port %u failed\n", unsigned(nPort));
            m_bHostFailed = true;
            return false;
        }
        LOG_Write(SETUP_LOG_LEVEL, "lobby hosting port=%u\n", unsigned(nPort));
        return true;
    }
    if (!pDPlay || FAILED(pDPlay->JoinSession(GAME_APPLICATION_GUID, m_SessionInfo.m_HostAddress,
                                              m_SessionInfo.m_strPlayerName, CDPlayManager::JOIN_TIMEOUT_MS, {}))) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeMultiSetup: joining %s failed\n", m_SessionInfo.m_HostAddress.ToText().c_str());
        m_bJoinFailed = true;
        return false;
    }
    LOG_Write(SETUP_LOG_LEVEL, "lobby joined %s\n", m_SessionInfo.m_HostAddress.ToText().c_str());
    return true;
}

void CDDModeMultiSetup::ReadCampaign()
{
    // m_pCampaign points to an entry of m_pCampaigns, so it is cleared before the list is
    // replaced. It stays null when the file gives no campaign; otherwise it is the first entry.
    m_pCampaign = nullptr;
    m_pCampaigns = std::make_unique<CCampaignDataList>();
    const std::string path = FILE_MapFileName(MASTER_LIST_FILE);
    if (!m_pCampaigns->ReadFile(path.c_str(), nullptr) || m_pCampaigns->empty()) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeMultiSetup: no campaign in %s\n", path.c_str());
        return;
    }
    m_pCampaign = *m_pCampaigns->begin();
}

// The order matters: image sets are loaded before the sprites that name them, and the ready
// button's width decides where the icons and the start button go.
void CDDModeMultiSetup::BuildScreen()
{
    CDDScene* pScene = GetScene();
    // The ready button keeps its place with its word on it; its icons stand right of its picture and the start
    // button 15 pixels after them, its word on it too. Two button pictures and the icons fill the row to the
    // screen's edge, so the back button stands left of the ready button, 15 pixels before it.
    CDDCmb* pReady = pScene->NewCmb1(pScene->NewImageSet(SETUP_HOST_JOIN_BUTTON, 1, 1, 3, nullptr, true), READY_BUTTON,
                                     READY_X, READY_Y, SETUP_BUTTON_LAYER);
    // The fallback of 120 keeps the rest of the row in place when the ready button could not be
    // made.
    const int nButtonWidth = pReady ? pReady->GetWidth() : 120;
    if (pReady) pReady->SetLabels(DLG_MakeLabel(3907, TEXT_READY, CPt2i(10, 6)), nullptr);
    pScene->NewImageSet("images\\multisetup\\multisetup_icon_ready.bmp", IMAGES_READY, 1, 1, nullptr, true);
    pScene->NewImageSet("images\\multisetup\\multisetup_icon_NotReady.bmp", IMAGES_NOT_READY, 1, 1, nullptr, true);
    const int nIconX = READY_X + nButtonWidth + ICON_GAP;
    // Both icons share one position and the ready icon starts hidden, so the player is first shown
    // as not ready.
    CDDSprite* pNotReady = pScene->NewSprite1(IMAGES_NOT_READY, NOT_READY_ICON, nIconX, 734, SETUP_BUTTON_LAYER + 1);
    if (CDDSprite* pIcon = pScene->NewSprite1(IMAGES_READY, READY_ICON, nIconX, 734, SETUP_BUTTON_LAYER + 1))
        pIcon->SetVisible(false);
    const int nStartX = nIconX + (pNotReady ? pNotReady->GetWidth() : 0) + 15;
    // Uses image set 1, loaded above for the ready button, so that button has to be made first.
    if (CDDCmb* pStart = pScene->NewCmb2(1, START_BUTTON, nStartX, READY_Y, SETUP_BUTTON_LAYER))
        pStart->SetLabels(DLG_MakeLabel(3906, TEXT_START, CPt2i(10, 6)), nullptr);
    ShowStartButton(m_bShowStartButton);
    m_pBackButton = pScene->NewCmb3(FILE_GetFileName(SETUP_FILEID_SMALL_CANCEL).c_str(), 0, BACK_BUTTON, 0, 737,
                                    SETUP_BUTTON_LAYER, true);
    // The button is made at x 0 and moved afterwards, because its width is known only once its
    // picture is loaded: a width of 90 puts it at READY_X - 105.
    if (m_pBackButton) m_pBackButton->SetPosition(READY_X - 15 - m_pBackButton->GetWidth(), 737);
    pScene->NewImageSet("images\\multiconnect\\multiconnect_btn_arrow_right.bmp", 3, 1, 2, nullptr, true);
    pScene->NewImageSet("images\\multiconnect\\multiconnect_btn_arrow_left.bmp", 4, 1, 2, nullptr, true);
    // Each colour loads its own copy of the generic picture, since recolouring changes the picture
    // of the set itself.
    for (int c = 0; c < COLOUR_COUNT; ++c) {
        pScene->NewImageSet(SETUP_GENERIC_COLOUR, IMAGES_FIRST_COLOUR + c, 1, 1, nullptr, true);
        RecolourImageSet(c);
    }
    pScene->NewImageSet("images\\multisetup\\multisetup_box1.bmp", 30, 1, 1, nullptr, true);
    pScene->NewImageSet("images\\multisetup\\multisetup_box2.bmp", 31, 1, 1, nullptr, true);
    BuildPlayerRows();
    pScene->NewText(TEXT_MONEY_LABEL, DLG_GetTextBlock(3905), CPt2i(57, 400));
    // Starts empty; ShowBattlefieldPreview fills in the amount, so this block has to exist before
    // that call.
    pScene->NewText(TEXT_MONEY, MULTI_GetFont(DLG_GetTextBlock(3905)), u"", CPt2i(220, 400));
    ShowBattlefieldPreview();
    BuildChat();
    BuildArmyPanel();
}

void CDDModeMultiSetup::ShowStartButton(bool bShow)
{
    if (CDDSprite* pStart = GetScene() ? GetScene()->GetSprite(START_BUTTON) : nullptr) pStart->SetVisible(bShow);
}

// The result tells whether a conversion for the colour exists, not whether a picture was changed:
// a known conversion without a loaded picture still returns true. A colour outside 0 to
// COLOUR_COUNT - 1 returns false.
bool CDDModeMultiSetup::RecolourImageSet(int nColour)
{
    if (nColour < 0 || nColour >= COLOUR_COUNT) return false;
    CDDImageSet* pSet = GetScene() ? GetScene()->GetImageSet(IMAGES_FIRST_COLOUR + nColour) : nullptr;
    CMyImage* pImage = pSet ? pSet->GetImage() : nullptr;
    const std::string name = std::string("Purple To ") + GAME_GetColourName(nColour);
    const CColorConversion* pConversion = m_ColourConversions.GetAt(m_ColourConversions.FindByName(name.c_str()));
    if (!pConversion) return false;
    if (!pImage) return true;
    std::map<uint32_t, uint32_t> colours;
    const auto& from = pConversion->GetFromColors();
    const auto& to = pConversion->GetToColors();
    // Colours are paired by index up to the shorter list: three source colours with two targets
    // give two replacements.
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
        colours[static_cast<uint32_t>(from[i])] = static_cast<uint32_t>(to[i]);
    pImage->ReplaceColours(colours);
    return true;
}

void CDDModeMultiSetup::ShowBattlefieldPreview()
{
    std::string battlefield;
    {
        // Money and name are copied under the lock, which is released before the slower picture
        // loading.
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        m_nMoney = m_SessionInfo.m_GameInfo.m_nStartingMoney;
        battlefield = m_SessionInfo.m_GameInfo.m_strBattlefieldName.GetBuffer();
    }
    ShowMoneyText();
    CDDScene* pScene = GetScene();
    if (!pScene) return;
    // The old sprite goes before the image set it shows. If the new minimap does not load, the
    // preview stays empty.
    pScene->DeleteSprite(PREVIEW_SPRITE, true);
    pScene->DeleteImageSet(IMAGES_PREVIEW, true);
    const std::string path = MULTI_GetMinimapPath(battlefield.c_str());
    if (pScene->NewImageSet(path.c_str(), IMAGES_PREVIEW, 1, 1, nullptr, false))
        pScene->NewSprite1(IMAGES_PREVIEW, PREVIEW_SPRITE, 679, 85, 1);
}

void CDDModeMultiSetup::ShowMoneyText()
{
    char text[32];
    // Pads to nine characters so that amounts line up on the right: 5000 gets five leading spaces.
    std::snprintf(text, sizeof text, "%9ld", static_cast<long>(m_nMoney));
    MULTI_SetText(GetScene(), TEXT_MONEY, MULTI_Widen(text));
}

void CDDModeMultiSetup::OpenMessageBox(const char* pszTextKey)
{
    NewDialog(std::make_unique<CDDDlgClickableImage>(SETUP_MESSAGE_POSITION, SETUP_MESSAGE_BACKGROUND, pszTextKey,
                                                     CPt2i(50, 50), false));
}

// Counts humans, computer players and closed slots together. A host alone gives 1 and is allowed;
// a host with one closed slot gives 2 and is not. An accepted start rules it out whatever the
// count.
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

// Returns -1 without a local player, which callers treat the same as having no slot yet.
int CDDModeMultiSetup::GetLocalSlot()
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    return m_pLocalPlayer ? m_pLocalPlayer->m_nSlot : -1;
}

bool CDDModeMultiSetup::IsHost() const
{
    return m_SessionInfo.m_bIsHost;
}

HRESULT CDDModeMultiSetup::SpecificAction()
{
    // Received messages are handled first, so the steps below already see what they changed in the
    // same frame.
    ProcessReceivedQueue();
    // The exchange reads and clears the flag in one step, so a change reported while the preview
    // is being redrawn is kept for the next frame.
    if (m_bGameInfoChanged.exchange(false)) ShowBattlefieldPreview();
    // Taking over as host also ends the wait for the lobby and brings up the start button.
    // LeaveLobby then goes by the new role too.
    if (m_bBecameHost.exchange(false)) {
        m_SessionInfo.m_bIsHost = true;
        PopHandedWaitCursor();
        m_bShowStartButton = true;
        ShowStartButton(true);
    }
    const bool bHasSlot = GetLocalSlot() >= 0;
    // The profile is loaded once, in the first frame in which the local player has a slot.
    if (!m_bProfileLoaded && bHasSlot) {
        LoadPlayerProfile();
        m_bProfileLoaded = true;
        LOG_Write(SETUP_LOG_LEVEL, "lobby player slot=%d\n", GetLocalSlot());
    }
    LogReadyChange();
    if (m_bBroadcastPlayers.exchange(false)) {
        SendHumanPlayers(-1);
        SendComputerPlayers(-1);
        SendClosedSlots(-1);
    }
    if (m_bRefreshRows && bHasSlot) RefreshPlayerRows();
    BlinkChatCursor();
    ResendUnacknowledged();
    bool bComplete = false;
    // A departure during the start goes before the completion check, so a start that has lost a
    // player does not reach deployment in this frame.
    if (m_bStartCursorPushed && m_bPlayerLeft) {
        EndAfterPlayerLeft();
    } else if (m_bStartAccepted && bHasSlot) {
        bComplete = IsStartComplete();
    }
    // Cleared each frame, so a departure before the start cannot end a start made later.
    m_bPlayerLeft = false;
    if (bComplete) SetNextMode(MODE_DEPLOYMENT);
    return CDDMode::SpecificAction();
}

void CDDModeMultiSetup::LogReadyChange()
{
    int nReady = -1;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
        if (m_pLocalPlayer) nReady = m_pLocalPlayer->m_bReady;
    }
    // Writes only when the ready state differs from the last one logged, as this runs every frame;
    // -1 means there is no local player.
    if (nReady < 0 || nReady == m_nLoggedReady) return;
    m_nLoggedReady = nReady;
    size_t nGenerals = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_csArmies);
        nGenerals = m_Army.size();
    }
    LOG_Write(SETUP_LOG_LEVEL, "lobby ready=%d generals=%zu money=%d\n", nReady, nGenerals, m_nMoney);
}

// Dropping the local player also makes GetLocalSlot return -1, so the mode takes no input from
// then on.
void CDDModeMultiSetup::EmptyPlayerLists()
{
    std::lock_guard<std::recursive_mutex> lock(m_csPlayers);
    m_ComputerPlayers.Clear();
    m_ConnectedPlayers.Clear();
    m_ClosedSlots.clear();
    m_UsedColours.clear();
    m_pLocalPlayer.reset();
}

void CDDModeMultiSetup::EndAfterPlayerLeft()
{
    PopCursorOnce(m_bStartCursorPushed);
    EmptyPlayerLists();
    LOG_Write(LOG_LEVEL_WARNING, "CDDModeMultiSetup: a player left during the start\n");
    if (FAILED(ReinitSession())) {
        OpenMessageBox("LOCALTEXT_MULTISETUP_REINT_DP_FAILED");
        // HandleDialogClosing reads this flag to lead to the main menu once the box is closed;
        // without a failure the mode changes at once.
        m_bReinitFailed = true;
    } else {
        SetNextMode(MODE_MAIN_MENU);
    }
}

// Deployment has its own hand-over. For the create-game screen the player's name travels along as
// a request, cut to MAX_NAME characters, and it has to be set before the base starts the change.
bool CDDModeMultiSetup::SetNextMode(int nNextMode)
{
    if (!IsModeRequestAllowed() || !GetTransition()) return false;
    if (nNextMode == MODE_DEPLOYMENT) return HandOverToDeployment();
    if (nNextMode == MODE_MULTI_CREATE_GAME) {
        auto pRequest = std::make_unique<CHostGameRequest>();
        pRequest->m_strPlayerName = m_SessionInfo.m_strPlayerName.substr(0, CHostGameRequest::MAX_NAME);
        GetTransition()->SetPayload(std::move(pRequest));
    }
    return CDDMode::SetNextMode(nNextMode);
}

// The box opens whatever the reinitialisation returns, because closing it leads to the main menu
// in either case.
void CDDModeMultiSetup::ShowFailure()
{
    PopHandedWaitCursor();
    EmptyPlayerLists();
    ReinitSession();
    OpenMessageBox(m_bHostFailed ? "LOCALTEXT_MULTICREATEGAME_HOST_ERR" : "LOCALTEXT_MULTISETUP_JOIN_ERR");
}

void CDDModeMultiSetup::LeaveLobby()
{
    PopHandedWaitCursor();
    EmptyPlayerLists();
    if (FAILED(ReinitSession())) {
        OpenMessageBox("LOCALTEXT_MULTISETUP_REINT_DP_FAILED");
        m_bReinitFailed = true;
        return;
    }
    // The role is kept in m_SessionInfo, which EmptyPlayerLists does not touch. A client that
    // became host during the lobby therefore goes to the create-game screen, not back to
    // connecting.
    SetNextMode(IsHost() ? MODE_MULTI_CREATE_GAME : MODE_MULTI_CONNECT);
}

MSG_RESULT CDDModeMultiSetup::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                                    MSG_LPARAM lParam)
{
    if (m_bHostFailed || m_bJoinFailed) {
        // The failure is shown once, on the first message that finds no dialog open. Until the
        // mode ends, its messages go to the default handler.
        if (!m_bFailureShown && !GetDialog()) {
            m_bFailureShown = true;
            ShowFailure();
        }
        return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
    }
    if (!GetScene() || !TakesInput()) return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    switch (nMessage) {
    case MSG_CHAR:
        // A character used by the chat ends here, while mouse messages go on to the base as well
        // after the lobby has handled them.
        if (!HandleChatChar(char16_t(wParam))) return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
        return 0;
    case MSG_MOUSEMOVE: HandleArmyMouseMove(pt); break;
    case MSG_LBUTTONDOWN: HandleButtonDown(pt); break;
    case MSG_LBUTTONUP: HandleButtonUp(pt); break;
    case MSG_RBUTTONDOWN: HandleArmyRightClick(pt); break;
    default: break;
    }
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

// The ready button and its icons act on the press. Start and back are only marked here and act on
// the release, so moving off the button first cancels them. Other clicks go to the player rows and
// then to the army panel.
void CDDModeMultiSetup::HandleButtonDown(const CPt2i& pt)
{
    MULTI_ShowText(GetScene(), TEXT_CHAT_CURSOR, false);
    m_bChatCursorOn = false;
    m_nPressedSprite = -1;
    const CDDSprite* pHit = GetScene()->GetSpriteAtPoint(pt, true, nullptr);
    const int nHit = pHit ? pHit->GetID() : -1;
    if (nHit == READY_BUTTON || nHit == READY_ICON || nHit == NOT_READY_ICON) {
        ToggleReady();
        return;
    }
    if (nHit == START_BUTTON || nHit == BACK_BUTTON) {
        m_nPressedSprite = nHit;
        if (auto* pButton = static_cast<CDDCmb*>(GetScene()->GetSprite(nHit))) pButton->SetPressed(true);
        return;
    }
    if (HandleRowsButtonDown(pt)) return;
    HandleArmyButtonDown(pt);
}

void CDDModeMultiSetup::HandleButtonUp(const CPt2i& pt)
{
    const int nPressed = m_nPressedSprite;
    // Forgotten before acting, since StartGame and LeaveLobby may change the mode and a later
    // release must not repeat them.
    m_nPressedSprite = -1;
    if (nPressed == START_BUTTON || nPressed == BACK_BUTTON) {
        auto* pButton = static_cast<CDDCmb*>(GetScene()->GetSprite(nPressed));
        if (pButton) pButton->SetPressed(false);
        const bool bOver = pButton && DLG_IsOnButton(pButton, pt);
        // The hidden check keeps a player without the start button, such as a client, from
        // starting the game.
        if (bOver && nPressed == START_BUTTON && !pButton->IsHidden()) StartGame();
        if (bOver && nPressed == BACK_BUTTON) LeaveLobby();
        return;
    }
    if (HandleRowsButtonUp(pt)) return;
    HandleArmyButtonUp(pt);
}

int CDDModeMultiSetup::HandleDialogClosing(CDDDialog* pDialog)
{
    // The failure boxes are checked first, as the lobby cannot go on after them. Other dialogs are
    // offered to the rows, and to the army panel if the rows do not claim them.
    if (pDialog && pDialog->GetDialogID() == DIALOG_MESSAGE_BOX && (m_bReinitFailed || m_bHostFailed || m_bJoinFailed)) {
        SetNextMode(MODE_MAIN_MENU);
        return 0;
    }
    if (HandleRowsDialogClosing(pDialog)) return 0;
    HandleArmyDialogClosing(pDialog);
    return 0;
}
