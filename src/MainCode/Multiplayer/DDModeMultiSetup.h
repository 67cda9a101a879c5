// CDDModeMultiSetup: mode 18, the lobby where the two players of a network battle meet: player rows,
// armies of generals, chat, and the host's start that hands both sides over to deployment.
#pragma once

#include "DataStructures/ColorConversionDB.h"
#include "DataStructures/UIntMap.h"
#include "MainCode/Multiplayer/MultiPlayerInfoList.h"
#include "MainCode/Multiplayer/MultiPlayerInfoPtrList.h"
#include "MainCode/Multiplayer/MultiSetupPlayerProfile.h"
#include "MainCode/Multiplayer/NetAckSender.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/ModeTransition.h"
#include "Math/IntList.h"
#include "Math/Pt2i.h"
#include "Platform/NetMessages.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CBattlefield;
class CCampaignData;
class CCampaignDataList;
class CDDDialog;
class CDDDlgPersonnelInfo;
class CDPlayManager;
class CDDSprite;
class CEngagementData;
class CGameFont;
class CNation;
class CPerson;

// A received message waiting for the game thread: its bytes, its sender's record (shared, so that a
// player leaving meanwhile leaves it valid) and its sender's session id.
struct SLobbyMessage {
    std::vector<uint8_t> m_Data;
    std::shared_ptr<CMultiPlayerInfo> m_pSender;
    uint32_t m_nSenderId = 0;
};

// A chat notice written for the game thread: a player's name and the notice's text index.
struct SLobbyNotice {
    std::u16string m_strName;
    int m_nTextIndex = 0;
};

// Where each side of a network battle deploys and which way it faces (degrees from north,
// clockwise); side 1 deploys on the attack direction.
struct SLobbySideSetup {
    int m_nAttackDirection = 4;
    int m_nDirection[2] = {0, 4};
    int m_nFacing[2] = {180, 0};
};

class CDDModeMultiSetup : public CDDMode {
public:
    // Sprite ids of the screen.
    static constexpr int READY_BUTTON = 0;
    static constexpr int START_BUTTON = 1;
    static constexpr int BACK_BUTTON = 2;
    static constexpr int NEW_GENERAL_BUTTON = 30;
    static constexpr int FIRST_HOLDER = 31;
    static constexpr int HOLDER_COUNT = 12;
    static constexpr int FIRST_PORTRAIT = 44;
    static constexpr int READY_ICONS_FIRST = 100045;
    static constexpr int NOT_READY_ICONS_FIRST = 100048;
    static constexpr int SWATCHES_FIRST = 100051;
    static constexpr int FRAMES_FIRST = 100088;
    static constexpr int PREVIEW_SPRITE = 100098;
    static constexpr int NOT_READY_ICON = 100099;
    static constexpr int READY_ICON = 100100;
    static constexpr int REFILL_BUTTON = 100102;
    static constexpr int DISBAND_BUTTON = 100103;
    static constexpr int CHAT_ENTRY_BOX = 100104;
    static constexpr int FIRST_UNIT_ICON = 100105;
    // Text block ids.
    static constexpr int TEXT_CHAT = 0;
    static constexpr int TEXT_START = 1;
    static constexpr int TEXT_MONEY_LABEL = 2;
    static constexpr int TEXT_MONEY = 3;
    static constexpr int TEXT_READY = 5;
    // The ready button's place; its icons stand this far right of its picture.
    static constexpr int READY_X = 730;
    static constexpr int READY_Y = 732;
    static constexpr int ICON_GAP = 2;
    static constexpr int TEXT_ROW_STATUS = 6;
    static constexpr int TEXT_ROW_CLAN = 9;
    static constexpr int TEXT_ROW_TEAM = 12;
    static constexpr int TEXT_CHAT_ENTRY = 15;
    static constexpr int TEXT_CHAT_CURSOR = 16;
    // Image sets.
    static constexpr int IMAGES_PREVIEW = 8;
    static constexpr int IMAGES_READY = 9;
    static constexpr int IMAGES_NOT_READY = 10;
    static constexpr int IMAGES_FIRST_COLOUR = 11;
    static constexpr int IMAGES_FIRST_PORTRAIT = 32;
    // Two players, slots 0 and 1; 18 colours; 12 generals of ids slot x 50000 + n.
    static constexpr int SLOT_COUNT = 2;
    static constexpr int COLOUR_COUNT = 18;
    static constexpr int MAX_GENERALS = 12;
    static constexpr int SLOT_ID_RANGE = 50000;
    // The soldiers of each computer player's general.
    static constexpr int COMPUTER_SOLDIERS = 80;
    // Clans of the first campaign that players lead.
    static constexpr int CLAN_A = 12;
    static constexpr int CLAN_B = 9;
    static constexpr int CLAN_C = 22;
    // Question tags of the lobby's dialogs.
    static constexpr int TAG_AVAILABLE_GENERALS = 4187;
    static constexpr int TAG_CLAN_CHANGE = 3919;
    // Dialog ids.
    static constexpr int DIALOG_MESSAGE_BOX = 3;
    static constexpr int DIALOG_PERSONNEL_INFO = 37;
    static constexpr int DIALOG_AVAILABLE_GENERALS = 69;
    // Chat: 200 characters a line, a window of 600 units, 315 x 196 pixels.
    static constexpr int CHAT_MAX_CHARS = 200;
    static constexpr int CHAT_LINE_UNITS = 201;
    static constexpr int CHAT_WINDOW_UNITS = 600;
    static constexpr int CHAT_WINDOW_WIDTH = 315;
    static constexpr int CHAT_WINDOW_HEIGHT = 196;
    static constexpr uint32_t CHAT_BLINK_MS = 500;
    static constexpr int CHAT_NOTICE_JOINED = 3935;
    static constexpr int CHAT_NOTICE_LEFT = 3936;
    // Received messages and notices waiting for the game thread; more are dropped and logged.
    static constexpr size_t MAX_QUEUED_MESSAGES = 64;
    static constexpr size_t MAX_QUEUED_NOTICES = 16;
    // Files.
    static constexpr int PROFILE_FILE_ID = 3729;
    static constexpr int BATTLE_PERSONS_FILE_ID = 3732;
    static constexpr const char* BATTLE_PERSONS_FILE = "data\\cmn\\cmn_data_MultiplayerBattle.per";
    static constexpr const char* COLOUR_CONVERSIONS_FILE = "data\\cmn\\cmn_data_PurpleToAll18.cdb";
    static constexpr const char* MASTER_LIST_FILE = "data\\wrld\\wrld_data_CampaignStartMasterList.ste";
    static constexpr const char* BACKGROUND_FILE = "images\\multisetup\\multisetup_bkgnd.jpg";
    static constexpr uint16_t DEFAULT_PORT = 8080;
    // The hour-glass cursor of the start.
    static constexpr int WAIT_CURSOR_ID = 32514;

    // ---- The mode: construction, screen, hosting or joining, frame step, ways out ----

    // Takes the session block handed over (a CMultiPlayerInfoList payload).
    explicit CDDModeMultiSetup(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeMultiSetup() override;

    HRESULT Init() override;
    HRESULT SpecificAction() override;
    bool SetNextMode(int nNextMode) override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;
    int HandleDialogClosing(CDDDialog* pDialog) override;
    void Release() override;
    bool ModeTakesText() const override;

    // At most one player, computer player or closed slot in the lists, and no start accepted.
    bool IsEnumerationAllowed();
    bool CanAcceptPlayer() override { return IsEnumerationAllowed(); }
    // Every acknowledgement cleared, every send time "never sent".
    void ResetAckState();
    // Image set 11 + c recoloured by "Purple To " + the colour's name; false when the conversion is
    // missing (the set stays purple) or the colour is outside 0..17.
    bool RecolourImageSet(int nColour);
    // Money := the starting money; the money and the battlefield's preview shown again.
    void ShowBattlefieldPreview();
    // The lobby's message box with the text of a key.
    void OpenMessageBox(const char* pszTextKey);
    // The back button: lists emptied, the session left, mode 17 (host) or 16 (joiner).
    void LeaveLobby();
    // The failure box of a failed host or join, on the first window message.
    void ShowFailure();
    // The lobby takes window messages: it has a slot, no failure, no start under way.
    bool TakesInput();
    // The session manager: the shell's, or one a test hands in with its handler.
    CDPlayManager* GetDPlay() const;
    void UseSessionManager(CDPlayManager* pManager, NetMessageHandler pfnHandler);
    HRESULT ReinitSession();
    static void PopCursorOnce(bool& bPushed);
    // The wait cursor the previous mode showed, popped once.
    void PopHandedWaitCursor();
    void ReadColourConversions();
    // Entered again after a battle: the block's lists become the lobby's.
    void TakeEstablishedLists();
    // False (the failure flag set) when hosting or joining failed.
    bool JoinOrHost();
    void ReadCampaign();
    void BuildScreen();
    void ShowStartButton(bool bShow);
    void ShowMoneyText();
    void EmptyPlayerLists();
    // "lobby ready=R generals=G money=M" when the local ready state changed.
    void LogReadyChange();
    // A player left while the start was under way: the session is left and the lobby ends.
    void EndAfterPlayerLeft();
    void HandleButtonDown(const CPt2i& pt);
    void HandleButtonUp(const CPt2i& pt);

    // ---- The army of generals ----

    void BuildArmyPanel();
    // Type 3 to the player of a slot, or to all with -1.
    bool SendGenerals(int nSlot);
    CPerson* CopyGeneral(const CPerson& source);
    void RemoveGeneral(CPerson* pGeneral);
    void DisbandArmy();
    void CloseHolderGap(int nHolder);
    CDDSprite* GetPortraitSprite(CPerson* pGeneral, int nHolder);
    void SetPortraitUnitIcon(CDDSprite* pPortrait, const CPerson* pGeneral);
    void RefreshPortraits();
    // The general on holder 31 + n; null when none.
    CPerson* GetGeneralInHolder(int n) const;
    // The commander's id of a slot's army; -1 when none.
    int GetCommanderOfSlot(int nSlot);
    void RebaseGeneralIds();
    void OpenPersonnelInfo(CPerson* pGeneral);
    void ShowMoney();
    void LoadPlayerProfile();
    // False (logged) when the file could not be written.
    bool SavePlayerProfile();
    void FillComputerArmy(int nSlot, CPersonList& army);
    // The pool emptied and filled with the generals of the local clan.
    void FillPool();
    // The price of a general: its total military skill.
    static int GetGeneralPrice(const CPerson& general);
    // Input of the army panel; true when the event was the panel's.
    bool HandleArmyButtonDown(const CPt2i& pt);
    bool HandleArmyButtonUp(const CPt2i& pt);
    // Moves a dragged portrait and follows the pointer over the portraits (their highlight children).
    void HandleArmyMouseMove(const CPt2i& pt);
    bool HandleArmyRightClick(const CPt2i& pt);
    bool HandleArmyDialogClosing(CDDDialog* pDialog);
    // Type 3's bytes: the type, then the army with whole person records; empty when it cannot be written.
    static std::vector<uint8_t> BuildGeneralsMessage(const CPersonList& army);
    // The holder sprite of a general of the army; -1 when it has none.
    int GetHolderOf(const CPerson& general) const;
    // The commander's superior is -1, every other general's the commander.
    void SetCommander(int nCommanderId);
    void SortFreeHolders();
    // The first free holder and the portrait on it.
    void PlaceGeneral(CPerson* pGeneral);
    // Twelve generals, or no holder free: nothing more is hired.
    bool IsArmyFull() const;
    // The available generals of the local clan (button 30), refused with a full army.
    void OpenAvailableGenerals();
    // A general of the pool chosen in the list: copied, paid, shown on his sheet and sent.
    void HireGeneral(int nPersonId);
    // The sheet closed: what its recruitment charged, the price, a new general's holder.
    void CloseSheet(CDDDlgPersonnelInfo& sheet);
    // The money spent on soldiers of the army's unit types (button 100102).
    void RefillArmy();
    void ShowBonus(int nBonus);
    // The general a portrait sprite shows; null for any other sprite.
    CPerson* GeneralOfSprite(const CDDSprite* pSprite) const;
    bool IsLocalPlayerReady() const;
    // A dragged portrait let go: the commander swapped, the general dismissed, or the portrait back.
    void DropPortrait(const CPt2i& pt);
    // The portrait under the point (a sprite it carries counts as the portrait); null when none.
    CDDSprite* PortraitAtPoint(const CPt2i& pt);
    // The highlight children (those that keep their own visibility) of the sprite shown or hidden, when
    // it is a portrait of the army.
    void ShowHighlightChildren(int nSpriteID, bool bShow);

    // ---- The player rows and settings ----

    void BuildPlayerRows();
    void RefreshPlayerRows();
    // True when the check failed (its message shown).
    bool CheckTeams();
    int NextFreeColour(int nColour);
    int PreviousFreeColour(int nColour);
    static int NextClan(int nClan);
    static int PreviousClan(int nClan);
    int FindFreeSlot();
    std::shared_ptr<CMultiPlayerInfo> FindComputerPlayer(int nSlot);
    bool HasHumanInSlot(int nSlot);
    // The ready button pressed.
    void ToggleReady();
    // Input of the rows; true when the event was the rows'.
    bool HandleRowsButtonDown(const CPt2i& pt);
    bool HandleRowsButtonUp(const CPt2i& pt);
    bool HandleRowsDialogClosing(CDDDialog* pDialog);
    // The host's status arrow of a slot without a human: open, closed, computer.
    void ChangeSlotStatus(int nSlot, bool bRight);
    // A clan (1), team (2) or colour (3) arrow of a row.
    void ChangeRowSetting(int nRow, int nKind, bool bRight);
    // The question before a clan change disbands the army.
    void OpenClanQuestion(bool bRight);

    // ---- The network session and the start ----

    HRESULT HandleNetMessage(void* pvContext, uint32_t dwMessageId, void* pMessage) override;
    // One received message, on the game thread.
    void ProcessReceivedMessage(const SLobbyMessage& message);
    // Takes every queued message and notice and processes them.
    void ProcessReceivedQueue();
    // Types 1, 0, 2, 12 to the player of a slot or to all (-1); nothing on a host alone.
    bool SendHumanPlayers(int nSlot);
    bool SendComputerPlayers(int nSlot);
    bool SendClosedSlots(int nSlot);
    bool SendStart();
    // The tracked types not acknowledged in time, sent again.
    void ResendUnacknowledged();
    // The start button released.
    void StartGame();
    // Each other human acknowledged our army and sent its own.
    bool IsStartComplete();
    // The session's id of a slot's connected player; false when none holds it.
    bool GetPlayerIdOfSlot(int nSlot, uint32_t& nPlayerId);
    // The local player's slot; -1 while it has none.
    int GetLocalSlot();
    bool IsHost() const;
    HRESULT OnCreatePlayer(NetMsgCreatePlayer& message);
    void OnDestroyPlayer(uint32_t nPlayerId);
    HRESULT OnIndicateConnect();
    // Acknowledgements are taken at once; every other message is queued for the game thread.
    void OnReceive(const NetMsgReceive& message);
    // The sender's slot when it is 0 or 1, else -1.
    int SenderSlot(const CMultiPlayerInfo& sender);
    void QueueNotice(const std::u16string& strName, int nTextIndex);
    // The colours of every connected and computer player.
    void RebuildUsedColours();
    void Acknowledge(uint32_t nSenderId, uint8_t nType);
    void ReceiveComputerPlayers(const SLobbyMessage& message, const uint8_t* pBody, int nBody);
    void ReceiveHumanPlayers(const SLobbyMessage& message, const uint8_t* pBody, int nBody);
    // A joiner takes the host's records of the others, and only its slot (and a first colour) of its own.
    void TakeHostsPlayers(const CMultiPlayerInfoPtrList& received);
    // From a joiner only its own record's team, ready, clan and a free colour; never a slot.
    void TakeSendersOwnRecord(CMultiPlayerInfo& sender, const CMultiPlayerInfoPtrList& received);
    void ReceiveClosedSlots(const SLobbyMessage& message, const uint8_t* pBody, int nBody);
    // Only generals of the sender's own id range are taken.
    void ReceiveGenerals(const SLobbyMessage& message, int nSlot, const uint8_t* pBody, int nBody);
    void ReceiveStart(const SLobbyMessage& message);
    void ReceiveChat(const SLobbyMessage& message, const uint8_t* pBody, int nUnits);
    void PushStartCursor();
    bool HasOtherHuman();
    // A tracked message to the player of a slot or to all (-1); nothing while no other human is in.
    bool SendLobbyMessage(int nSlot, const std::vector<uint8_t>& message);

    // ---- The chat ----

    void BuildChat();
    // A line with its sender, or a notice with its player, added to the window.
    void AddChatLine(const std::u16string& strName, const std::u16string& strLine);
    void AddChatNotice(const std::u16string& strName, int nTextIndex);
    // A typed character; false when it is not the chat's (handed to the base).
    bool HandleChatChar(char16_t ch);
    void FitChatEntry();
    void BlinkChatCursor();
    // Type 13 with the line to all.
    bool SendChatLine();
    // The last line sent, again to the player of a slot.
    bool SendChatLineTo(int nSlot);
    // A player left during the start: the window shows only that notice.
    void ShowOnlyNotice(const std::u16string& strName, int nTextIndex);
    // The window's text set, wrapped and, when it is higher than the window, replaced by the entry alone.
    void SetChatWindowText(const std::u16string& strText, const std::u16string& strEntryAlone);
    static std::u16string FormatChatLine(const std::u16string& strName, const std::u16string& strLine);
    static std::u16string FormatChatNotice(const std::u16string& strName, int nTextIndex);
    // The typing check: the entry with one more character, after the local name, wrapped to the
    // window's width, still has a last line no wider than the window (a space counts as the break it
    // makes, so a space at the edge is taken).
    static bool ChatCharFits(const CGameFont& font, const std::u16string& strName, const std::u16string& strEntry,
                             char16_t ch);
    // Type 13: the line's first 200 characters, zero-padded to 201 units.
    static std::vector<uint8_t> MakeChatMessage(const std::u16string& strLine);
    const CGameFont* GetChatFont() const;
    std::u16string GetLocalName();
    const std::u16string& GetChatWindowText() const { return m_strChatWindow; }
    const std::u16string& GetChatEntry() const { return m_strChatEntry; }

    // ---- The hand-over to deployment ----

    // Profile saved, computer armies filled, the person file written, the set-up record made; false
    // (both sides stay, a message shown) when the battlefield does not load or a file is not written.
    bool HandOverToDeployment();
    bool BuildBattleSetup(CEngagementData& setup);
    bool WriteBattlePersonFile(const char* pszPath = BATTLE_PERSONS_FILE);
    // The attack direction of a battlefield and the sides' directions and facings.
    static int GetAttackDirection(const CBattlefield& battlefield, const std::string& strName);
    static SLobbySideSetup GetSideSetup(int nAttackDirection);
    // The battlefield of the game description, loaded; null (logged) for a refused name or a load
    // that failed.
    std::unique_ptr<CBattlefield> LoadBattlefield(std::string& strName);
    void FillBattleSetup(CEngagementData& setup, const CBattlefield& battlefield, const std::string& strName);
    // "lobby hand-over players=N battlefield=NAME side0=CLAN/SLOT/COLOUR/COMMANDER/DIR/FACING side1=..."
    static std::string DescribeHandOver(const CEngagementData& setup);
    // The start is given up: both sides stay in the lobby, the message shown.
    void StayAfterFailedHandOver(const char* pszTextKey);

    // ---- State for the frame step, the tests and the tools ----

    const CMultiPlayerInfoList& GetSessionInfo() const { return m_SessionInfo; }
    CMultiPlayerInfoList& GetSessionInfo() { return m_SessionInfo; }
    std::recursive_mutex& GetPlayersLock() const { return m_csPlayers; }
    std::recursive_mutex& GetArmiesLock() const { return m_csArmies; }
    std::shared_ptr<CMultiPlayerInfo> GetLocalPlayer() const { return m_pLocalPlayer; }
    int GetMoney() const { return m_nMoney; }
    bool IsStartAccepted() const { return m_bStartAccepted; }
    bool HasHostFailed() const { return m_bHostFailed; }
    bool HasJoinFailed() const { return m_bJoinFailed; }

    int m_nMoney = 0;
    CColorConversionDB m_ColourConversions;
    CMultiPlayerInfoList m_SessionInfo;
    // The block handed over, kept for its wait cursor (popped once the local player has a slot).
    std::unique_ptr<CMultiPlayerInfoList> m_pHandedBlock;
    CDDSprite* m_pBackButton = nullptr;
    std::atomic<bool> m_bHostFailed{false};
    std::atomic<bool> m_bJoinFailed{false};
    bool m_bReinitFailed = false;
    CDDSprite* m_pDraggedPortrait = nullptr;
    CPersonList m_Army;
    CPersonList m_ReceivedArmies[SLOT_COUNT];
    int m_nCommanderId = -1;
    std::atomic<bool> m_bStartAccepted{false};
    CPt2i m_DragOrigin{-1, -1};
    // Acknowledgements of types 0, 1, 2, 3, 12 and 13 per slot.
    CNetAckSender m_AckState;
    mutable std::recursive_mutex m_csReceived;
    mutable std::recursive_mutex m_csArmies;
    mutable std::recursive_mutex m_csPlayers;
    // Guarded by m_csReceived.
    std::deque<SLobbyMessage> m_ReceivedMessages;
    std::deque<SLobbyNotice> m_ChatNotices;
    // Guarded by m_csPlayers.
    CIntList m_UsedColours;
    CIntList m_FreeHolders;
    CUIntMap m_HolderOfGeneral;
    bool m_bNewGeneralPending = false;
    bool m_bClanBackPending = false;
    bool m_bClanForwardPending = false;
    // Guarded by m_csPlayers.
    CMultiPlayerInfoPtrList m_ComputerPlayers;
    CMultiPlayerInfoPtrList m_ConnectedPlayers;
    CIntList m_ClosedSlots;
    std::shared_ptr<CMultiPlayerInfo> m_pLocalPlayer;
    std::atomic<bool> m_bRefreshRows{false};
    std::atomic<bool> m_bWaitCursorPopped{false};
    std::atomic<bool> m_bBroadcastPlayers{false};
    std::atomic<bool> m_bPlayerLeft{false};
    bool m_bStartCursorPushed = false;
    std::u16string m_strChatEntry;
    std::u16string m_strChatLine;
    std::u16string m_strChatWindow;
    uint32_t m_nLastBlinkTick = 0;
    bool m_bChatCursorOn = false;
    int m_nChatFont = 0;
    // The first character of the entry line shown (a long line scrolls).
    size_t m_nChatEntryFirstShown = 0;
    CUIntMap m_CostOfGeneral;
    int m_nHoveredSprite = -1;
    int m_nPressedSprite = -1;
    CCampaignData* m_pCampaign = nullptr;
    std::unique_ptr<CCampaignDataList> m_pCampaigns;
    CPersonList m_Pool;
    std::unique_ptr<CMultiSetupPlayerProfile> m_pPlayerProfile;
    // The army owns its generals; dismissed ones are kept here until the lobby ends, so that nothing
    // that still points at one (a sheet, a message being written) is left dangling.
    std::vector<std::unique_ptr<CPerson>> m_DismissedGenerals;
    // The row arrow or army button pressed, until the release.
    int m_nPanelPressedSprite = -1;
    bool m_bProfileLoaded = false;
    // The start button and its label are the host's.
    std::atomic<bool> m_bShowStartButton{false};
    // A host migration made this side the host; the frame step shows the start button.
    std::atomic<bool> m_bBecameHost{false};
    // The host's game description arrived; the frame step shows the money and preview again.
    std::atomic<bool> m_bGameInfoChanged{false};
    bool m_bFailureShown = false;
    int m_nLoggedReady = 0;
    CDPlayManager* m_pDPlayOverride = nullptr;
    NetMessageHandler m_pfnOverrideHandler = nullptr;
};
