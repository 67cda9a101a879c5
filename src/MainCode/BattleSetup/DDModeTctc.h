// CDDModeTctc: the deployment mode's data, rules and hand-over: division slots and the formation map,
// automatic deployment, the player's commands, army formation choice and custom formations.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/BattleSetup/TctcSlot.h"
#include "MainCode/Multiplayer/BattleNetQueue.h"
#include "MainCode/Multiplayer/NetTransport.h"
#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/FormationSet.h"
#include "Math/Pt2i.h"

class CDDSprite;

class CArmyInfo;
class CBattleInfo;
class CDeployedBattleInfo;
class CBattlefield;
class CCampaignData;
struct STctcDatabaseIndex;

class CDDModeTctc : public CDDMode {
public:
    static constexpr int SLOT_COUNT = 20;
    static constexpr int FORMATION_SLOT_COUNT = 12;
    static constexpr int DIVISION_COUNT = 16;
    static constexpr int FIRST_DETACHMENT_SLOT = 12;
    static constexpr int MAX_DETACHMENTS = 3;
    static constexpr int FILEID_DEFAULT_FORMATIONS = 3725;
    static constexpr int FILEID_CURRENT_FORMATIONS = 3726;
    static constexpr int FILEID_FORMATION_DATABASE = 3727;
    static constexpr int FILEID_DATABASE_PICK = 3728;
    // Past this many army formations the database records no more battles (GAME_FLAG_RECORD_DATABASE cleared).
    static constexpr int MAX_DATABASE_FORMATIONS = 5000;
    static constexpr int CUSTOM_ID_STEP = 501;
    static constexpr int DEFAULT_DATABASE_HIGHEST_ID = 10500;
    // The map of the field on the screen: its top-left corner and width in pixels; markers' size.
    static constexpr int MAP_LEFT = 33;
    static constexpr int MAP_TOP = 187;
    static constexpr int MAP_WIDTH = 300;
    static constexpr int MARKER_SIZE = 24;
    static constexpr int LIST_PAGE_SIZE = 12;
    // Sprite ids the mode moves: the markers of slots 0 to 11 and of 12 to 19, the generals' small sprites and
    // list portraits, the unit preview dots, the slot handles, the buttons.
    static constexpr int FIRST_FORMATION_MARKER_ID = 90;
    static constexpr int FIRST_DETACHMENT_MARKER_ID = 102;
    static constexpr int FIRST_MAP_SPRITE_ID = 72;
    static constexpr int FIRST_LIST_ICON_ID = 4120;
    static constexpr int FIRST_PREVIEW_DOT_ID = 115;
    static constexpr int PREVIEW_DOTS_PER_SLOT = 80;
    static constexpr int PREVIEW_DOT_COUNT = FORMATION_SLOT_COUNT * PREVIEW_DOTS_PER_SLOT;
    static constexpr int MOVE_HANDLE_ID = 111;
    static constexpr int ROTATE_HANDLE_ID = 112;
    static constexpr int PREV_DIV_FORMATION_HANDLE_ID = 113;
    static constexpr int NEXT_DIV_FORMATION_HANDLE_ID = 114;
    static constexpr int DRAG_LAYER = 5000;
    static constexpr const char* RIVER_BATTLEFIELD = "bttl_data_TerrainData_VRS_River1";

    // What the battlefield lets a side deploy.
    using SDeploymentLimits = ::SDeploymentLimits;
    // Which button raised the save question.
    enum class EQuestionSource { NONE, START, NEXT_FORMATION, PREV_FORMATION };

    explicit CDDModeTctc(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeTctc() override;

    bool SetNextMode(int nNextMode) override;
    HRESULT SpecificAction() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;
    void Release() override;
    virtual void LoadDeploymentData() = 0;

    // Where the centre of a side's army stands; (-1000, -1000) for a facing and direction that do not pair.
    CPt2i GetArmyAnchor(int nDeployDir, const COrientation& facing, bool bNotSide1) const;
    static CPt2i ComputeArmyAnchor(int nWidth, int nHeight, int nTerrainId, bool bCastleMap, int nDeployDir,
                                   const COrientation& facing, bool bNotSide1);
    // -1 keeps the current formation; then every formation slot's marker and the unit preview move.
    void LayOutFormation(int nFormationId);
    std::string GetFormationDescriptionKey(int nFormationId) const;
    void PlaceDivision(int nDivision, int nSlot);
    // The division standing in the slot goes back to the pointer.
    void TakeOutOfSlot(int nSlot);
    void RaiseSlotUnderPoint(const CPt2i& point);
    int FindDropSlot(const CPt2i& point) const;
    // Takes the division from the list to the pointer; false when it cannot be picked.
    bool PickFromList(int nDivision);
    // Drops the dragged division on the slot under the point; the refusal's text key, or null.
    const char* DropDraggedDivision(const CPt2i& point);
    // The automatic deployment button: empty slots in order, from the list, no rule but the limit.
    void AutoFillSlots();
    int CountPlacedDivisions() const;
    int GetMaxDivisions(int nSide) const;
    bool IsLeftStrikeAllowed(int nSide) const;
    bool IsLeftDelayAllowed(int nSide) const;
    bool IsRightStrikeAllowed(int nSide) const;
    bool IsRightDelayAllowed(int nSide) const;
    // The handles' operations on a formation slot (none on a castle map).
    bool HasSlotHandles() const;
    void RotateSlot(int nSlot);
    void MoveSlot(int nSlot, const CPt2i& fieldOffset);
    void StepSlotDivFormation(int nSlot, bool bNext);

    // Automatic deployment.
    void AutoDeploySide(int nSide, CBattleInfo* pInfo);
    int ChooseArmyFormation(int nTerrainId, CPerson* pLord, int nCivilization, int nSide);
    CArmyFormation* PickDatabaseFormation(const CArmyFormationList& offered, const COrientation& facing) const;
    void AssignGenerals(int nSide, CBattleInfo* pInfo);
    static int GetCivilizationMask(int nCivilization);

    // The hand-over.
    void FillBattleInfoFromEngagement(CBattleInfo* pInfo);
    void DeploySides(CBattleInfo* pInfo);
    void DeployLocalSide(CBattleInfo* pInfo);
    void FillPersonLists(CBattleInfo* pInfo);

    // Army formations.
    void LoadFormations();
    void StepArmyFormation(bool bNext);
    // The save question raised by a button (START, NEXT_FORMATION or PREV_FORMATION) and its answer.
    void RaiseSaveQuestion(EQuestionSource source);
    void AnswerSaveQuestion(bool bYes);
    void DeleteCurrentCustomFormation();
    bool IsDeleteButtonEnabled() const;
    std::string GetCustomFileName() const;

    // The replay name: at most REPLAY_NAME_MAX characters, accepted as a replay file name.
    static constexpr size_t REPLAY_NAME_MAX = 259;
    bool SetReplayName(const std::string& name);
    const std::string& GetReplayName() const { return m_strReplayName; }
    void SetAutoDeployAll(bool bOn) { m_bAutoDeployAll = bOn; }
    bool IsAutoDeployAll() const { return m_bAutoDeployAll; }

    const CEngagementData& GetEngagement() const { return m_Engagement; }
    CBattlefield* GetBattlefield() const { return m_pBattlefield; }
    int GetLocalSide() const { return m_nLocalSide; }
    int GetNumGenerals() const { return m_nNumGenerals; }
    const CTctcSlot& GetSlot(int nSlot) const { return m_Slots[nSlot]; }
    const CTctcDivision& GetDivision(int nDivision) const { return m_Divisions[nDivision]; }
    int GetDraggedDivision() const { return m_nDraggedDivision; }
    int GetDetachmentCount() const { return m_nDetachmentCount; }
    const CArmyFormation& GetCurrentFormation() const { return m_CurrentFormation; }
    CFormationSet& GetFormationSet() { return m_FormationSet; }
    const CArmyFormationList& GetCustomFormations() const { return m_CustomFormations; }
    bool IsFormationChanged() const { return m_bFormationChanged; }
    bool IsUsingDefaultFormationLists() const { return m_bUsingDefaultFormationLists; }
    const std::string& GetLastMessageKey() const { return m_strLastMessageKey; }
    // The battlefield's limits (none without a battlefield).
    void SetDeploymentLimits(bool bNorthFacing, const SDeploymentLimits& limits);

    // --- The exchange of a battle between two players (DDModeTctcNet.cpp) ---
    // A message not acknowledged goes out again after this long.
    static constexpr uint32_t NET_RESEND_MS = 5000;
    static constexpr uint32_t NET_NEVER = 0xFFFFFFFFu;
    static constexpr int NET_SLOT_COUNT = 2;
    // Another human of the session: its slot (0 or 1), session id and army side.
    struct SNetOpponent {
        int nSlot = -1;
        uint32_t nPlayerId = 0;
        int nSide = -1;
    };
    // What the exchange sends through, who this machine is in the session and how a kept received buffer goes
    // back (tests and tools; the game uses the session manager); before Init.
    void SetNetSession(INetTransport* pTransport, uint32_t nLocalPlayerId, bool bHost,
                       CBattleNetQueue::ReturnBufferFunction fnReturn = {});
    // The calendar clock in seconds whose value the host seeds the battle with (null: the system's).
    using SecondsClock = uint32_t (*)();
    static void SetSecondsClock(SecondsClock pfnClock);
    // What restarts the session after a network battle is left (null: the game's session manager).
    using SessionReinit = HRESULT (*)();
    static void SetSessionReinit(SessionReinit pfnReinit);
    bool IsNetworkGame() const;
    HRESULT HandleNetMessage(void* pvContext, uint32_t dwMessageId, void* pMessage) override;
    // The start button of a network battle: the description and the formation set go out, the screen waits.
    void StartNetworkBattle();
    bool IsNetStarted() const { return m_pPrepared != nullptr || m_bNetFinished; }
    bool IsInputBlocked() const { return m_bInputBlocked; }
    bool IsNetAborted() const { return m_bNetAborted; }
    bool IsNetFinished() const { return m_bNetFinished; }
    bool IsNetHost() const { return m_bNetHost; }
    const std::vector<SNetOpponent>& GetNetOpponents() const { return m_NetOpponents; }
    // The quit button of a network battle: the players forgotten, the session restarted and the main menu next;
    // when the restart fails its message shows and the menu follows once that is closed.
    void LeaveNetworkBattle();
    bool IsReinitFailed() const { return m_bReinitFailed; }
    // The chat line to every opponent (at most 50 characters go).
    void SendChatLine(const std::u16string& line);
    int GetPendingNetMessages() const { return m_NetQueue.GetCount(); }

    // The unit preview dot of a formation slot, battalion place and unit place; null without a screen.
    CDDSprite* GetPreviewDot(int nSlot, int nBattalion, int nUnit) const;
    int GetGeneralPageStart() const { return m_nGeneralPageStart; }
    // Every list portrait hidden; with bShow those of the page's generals still in the list shown.
    void ShowGeneralPage(bool bShow);
    // Turns the page of generals by one page forward or back; false when there is no such page.
    bool TurnGeneralPage(bool bForward);
    // The slot handles at a formation slot's marker, and hidden again.
    void ShowSlotHandles(int nSlot);
    void HideSlotHandles();
    // The top of the row of slot handles at the marker centred on (cx, cy) of the slot.
    int GetSlotHandlesTop(int nSlot, int cx, int cy);
    // How far below a marker's centre the row of handles begins.
    static constexpr int HANDLE_ROW_GAP = 30;
    int GetHandleSlot() const { return m_nHandleSlot; }
    // The dragged division's map sprite follows the pointer.
    void DragTo(const CPt2i& point);
    // A division's small sprite as it hangs on the pointer or rests in a slot: shrunk to DRAGGED_ZOOM and
    // faded, its marks at their own size and not faded.
    static constexpr float DRAGGED_ZOOM = 0.4f;
    static void ShowAsDragged(CDDSprite* pSprite);
    // Draws the sprite at the zoom about its centre (1 is its picture's size).
    static void SetSpriteZoom(CDDSprite* pSprite, float fZoom);
    // The marks on a small sprite (null: on every small sprite) shown or hidden.
    void ShowDivisionLabels(bool bShow, CDDSprite* pSprite);
    // The general's reward stars as a mark on his small sprite.
    void ShowRewardStars(CDDSprite* pSprite, int j, const CPerson& person);
    // The pointer over the map: the small sprite under it drawn at its size on top with its marks, every
    // other standing division drawn as dragged on its marker.
    void HoverMap(const CPt2i& point);

protected:
    // The network part of the frame step: received messages, a departed opponent, the exchange's check.
    void NetworkStep();
    // The opponents from the engagement's player block, this machine's side among them.
    void InitNetworkPlayers();
    // The wait cursor from the start button until the exchange ends (done or aborted); popped once.
    void PushNetWaitCursor();
    void PopNetWaitCursor();
    // The screen's parts of the exchange: a received chat line; the waiting box.
    virtual void OnChatReceived(const std::u16string& name, const std::u16string& line);
    virtual void ShowNetWaitBox(bool bShow);
    // The chat log names the player who left, above the game-aborted box.
    virtual void ShowOpponentLeft(const std::u16string& name);
    // The message box of a text key; the screen shows it, the key is kept.
    virtual void ShowMessage(const char* pszKey);
    // The screen's sprite of an id; null without a screen.
    CDDSprite* FindSprite(int nId) const;
    static void CentreSprite(CDDSprite* pSprite, const CPt2i& centre, int nLayer);
    void PlaceMarkerAt(int nSlot, const CPt2i& centre);
    // The slot's marker at its layer, its occupant centred on it one layer above.
    void ApplySlotLayer(int nSlot);
    // The unit preview: every dot of a formation slot placed where its unit would stand, and the dots of a
    // placed division's units shown (column 1) against the empty places (column 2); column 0 hides them.
    void LayOutPreview(int nSlot, const CPt2i& anchor, const COrientation& facing);
    void ShowPlacedUnits(int nSlot);
    void SetPreviewColumn(int nSlot, int nColumn);
    // The campaign's persons (every side's army) or the person-list file; the local side; the slots; the
    // divisions of the lord and his followers; the formations.
    void LoadDeploymentDataCore();
    void StartBattle();
    // The hand-over's description: the engagement, the deployed sides, the replay (no persons yet).
    std::unique_ptr<CDeployedBattleInfo> PrepareBattleInfo();
    // The description's persons filled and kept, the campaign and the battlefield given to it; it becomes the
    // transition's payload.
    void HandOverBattleInfo(std::unique_ptr<CDeployedBattleInfo> pInfo);
    void ReleaseButtonsOnQuestion();
    const SDeploymentLimits& GetLimits(int nSide) const;
    CPerson* FindLord(int nSide, const CBattleInfo* pInfo) const;
    void SetMarker(int nSlot, const CPt2i& fieldPoint);
    CPt2i FieldToScreen(const CPt2i& field) const;
    double GetMapScale() const;
    void ReturnToList(int nDivision);
    // The custom formations' file: read into the set, written back.
    void ReadCustomFormations();
    bool WriteCustomFormations() const;
    std::unique_ptr<CArmyFormation> MakeDerivedFormation() const;
    void ReloadDefaultSet();
    void ClearFormationSet();
    CArmyFormation* FindOffered(int nFromId, bool bNext, int nTerrainId, int nSide) const;
    bool WriteFormationFile(int nFileId, CFormationSet& set, const char* pszWhat) const;
    bool ReadFormationFile(int nFileId, CFormationSet& set) const;
    void WriteDatabasePick(CArmyFormation* pPicked);
    // Adds the pick and its follow-ups to this hand-over's picks and writes them all, with the lists' battalion
    // and division formations, to file 3728.
    void WritePickFile(const std::vector<CArmyFormation*>& chain, CFormationSet& lists);
    // The formation database, read from its file once per screen.
    CFormationSet& GetDatabase();
    // What the automatic deployment needs of the database without keeping every formation: read once.
    const STctcDatabaseIndex& GetDatabaseIndex();
    // The automatic deployment's consultation of the database: the picked formation (null for none),
    // which owned holds when it came from the index.
    CArmyFormation* ConsultDatabase(const COrientation& facing, std::vector<std::unique_ptr<CArmyFormation>>& owned);
    CArmyFormation* ConsultDatabaseIndex(const COrientation& facing, std::vector<std::unique_ptr<CArmyFormation>>& owned);
    static void CopyFormation(CArmyFormation& target, const CArmyFormation& source);

    CEngagementData m_Engagement;
    CBattlefield* m_pBattlefield = nullptr;
    // A battlefield the mode loaded itself (the engagement named none); handed to the battle.
    std::unique_ptr<CBattlefield> m_pOwnedBattlefield;
    std::unique_ptr<CCampaignData> m_pOwnedCampaign;
    int m_nLocalSide = 0;
    CPersonList m_Persons;
    CPersonList m_HandedPersons;
    // Persons read from a person-list file (a battle between two players), freed with the mode.
    bool m_bOwnsPersons = false;
    int m_nNumGenerals = 0;

    CTctcSlot m_Slots[SLOT_COUNT];
    CTctcDivision m_Divisions[DIVISION_COUNT];
    CArmyFormation m_CurrentFormation{0};
    CFormationSet m_FormationSet;
    CFormationSet m_DatabaseSet;
    // Copies of the database formations picked in this hand-over (owned), which file 3728 holds.
    CFormationSet m_DatabasePicks;
    bool m_bDatabaseRead = false;
    std::shared_ptr<STctcDatabaseIndex> m_pDatabaseIndex;
    // The database's battalion and division lists completed from the screen's set hold its formations.
    bool m_bDatabaseBorrowsBatt = false;
    bool m_bDatabaseBorrowsDiv = false;
    int m_nDraggedDivision = -1;
    int m_nDetachmentCount = 0;
    // The map picture's size on the screen (the default width until the screen has loaded it).
    int m_nMapWidth = MAP_WIDTH;
    int m_nMapHeight = 0;
    int m_nGeneralPageStart = -1;
    // The formation slot the handles serve (-1: hidden) and whether that slot follows the pointer.
    int m_nHandleSlot = -1;
    bool m_bMovingSlot = false;
    // The row of handles stands above the slot's marker (another slot lies below it).
    bool m_bHandleRowAbove = false;
    bool m_bFormationChanged = false;

    std::string m_strReplayName;
    bool m_bAutoDeployAll = false;
    EQuestionSource m_QuestionSource = EQuestionSource::NONE;
    std::string m_strLastMessageKey;

    std::vector<int> m_DefaultFormationIds;
    int m_nHighestDefaultFormationId = 0;
    // The custom formations, owned here; the set's army list holds the same objects.
    CArmyFormationList m_CustomFormations;
    int m_nProfile = 1;
    bool m_bUsingDefaultFormationLists = true;

    // --- The exchange of a battle between two players ---
private:
    INetTransport* GetNetTransport() const;
    const SNetOpponent* FindOpponentById(uint32_t nPlayerId) const;
    const SNetOpponent* FindOpponentBySlot(int nSlot) const;
    void SendTracked(uint8_t nType, const std::vector<uint8_t>& bytes, uint32_t* pSentTimes,
                     std::atomic<bool>* pAcked);
    void SendBattleInfo();
    void SendFormationSet();
    void SendAck(uint32_t nPlayerId, uint8_t nType);
    void HandleReceivedMessage(const CBattleNetQueue::SEntry& entry);
    bool IsExchangeDone();
    void FinishNetworkBattleSetup();
    void MergeOpponentArmies(CBattleInfo& info);
    // The side's generals kept only where they are persons of this screen under the side's lord, once.
    void CheckSideGenerals(CArmyInfo& side, int nSide, std::vector<const CPerson*>& used) const;
    void AbortNetworkBattle();
    // The engagement's two player lists emptied under their lock.
    void EmptyPlayerLists();
    void ShowDepartedOpponents();

    INetTransport* m_pNetTransport = nullptr;
    uint32_t m_nLocalPlayerId = 0;
    bool m_bNetSessionGiven = false;
    CBattleNetQueue::ReturnBufferFunction m_fnReturnBuffer;
    bool m_bNetHost = false;
    int m_nLocalSlot = -1;
    uint32_t m_nHostPlayerId = 0;
    // Written by the main thread in Init while the network thread may already look a sender up.
    std::vector<SNetOpponent> m_NetOpponents;
    std::mutex m_NetOpponentsMutex;
    // A player gone before the opponents were known.
    std::atomic<uint32_t> m_nEarlyDepartedId{0};
    // The received messages waiting for the frame step: ten at most.
    CBattleNetQueue m_NetQueue;
    std::unique_ptr<CBattleInfo> m_pReceivedBattleInfo[NET_SLOT_COUNT];
    std::unique_ptr<CFormationSet> m_pReceivedFormationSet[NET_SLOT_COUNT];
    std::atomic<bool> m_abBattleInfoAcked[NET_SLOT_COUNT] = {};
    std::atomic<bool> m_abFormationSetAcked[NET_SLOT_COUNT] = {};
    uint32_t m_anBattleInfoSentTime[NET_SLOT_COUNT] = {NET_NEVER, NET_NEVER};
    uint32_t m_anFormationSetSentTime[NET_SLOT_COUNT] = {NET_NEVER, NET_NEVER};
    std::vector<uint8_t> m_BattleInfoBytes;
    std::vector<uint8_t> m_FormationSetBytes;
    // Session ids of players gone, written by the network thread (0: none).
    std::atomic<uint32_t> m_anDepartedIds[NET_SLOT_COUNT] = {};
    std::atomic<bool> m_bSessionTerminated{false};
    // The battle's description prepared by the start button, handed over when the exchange is done.
    std::unique_ptr<CDeployedBattleInfo> m_pPrepared;
    bool m_bInputBlocked = false;
    bool m_bNetAborted = false;
    bool m_bNetFinished = false;
    bool m_bReinitFailed = false;
    // The wait cursor from the start button until the exchange ends or is aborted.
    std::optional<CWaitCursor> m_NetWaitCursor;
    static SecondsClock s_pfnSecondsClock;
    static SessionReinit s_pfnSessionReinit;
};
