// CDDModeWrld: mode 6, the world map: the running campaign, its geography and state, loading and saving.
#pragma once

#include <array>
#include <functional>
#include <list>
#include <string>
#include <memory>
#include <utility>
#include <vector>

#include "DataStructures/ColorConversionDB.h"
#include "DataStructures/MyString.h"
#include "DataStructures/UIntMap.h"
#include "MainCode/Campaign/CampaignListener.h"
#include "MainCode/Campaign/WorldArmyList.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/SaveGameSource.h"
#include "MainCode/Shell/WrldModeStartInfo.h"
#include "MainCode/WorldMap/EventData.h"
#include "MainCode/WorldMap/WrldCastleBuckets.h"
#include "MainCode/WorldMap/WrldClanColors.h"
#include "MainCode/WorldMap/WrldEngagement.h"
#include "MainCode/WorldMap/WrldEngagementAnim.h"
#include "MainCode/WorldMap/WrldGeography.h"
#include "MainCode/WorldMap/WrldInfluenceDisplay.h"
#include "Math/IntList.h"
#include "Math/Pt2i.h"
#include "Math/Size2i.h"

class CCampaignData;
class CCastle;
class CCastleList;
class CDDDialog;
class CDDDlgBattleReport;
class CDDDlgClickableImage;
class CDlgAssassinationRequest;
class CDDDlgCapturedCity;
class CDlgConfirmDevAbility;
class CDlgConfirmTacticAbility;
class CDlgEventWithOptions;
class CDlgPlunderQuestion;
class CDlgConfirmRaiseMaxInventory;
class CDlgConfirmSpecialItem;
class CDDDlgWrldCommandBttle;
class CDlgNonVendorVisitor;
class CDDDlgConfirm;
class CDDDlgPalace;
class CDDImageSet;
class CDDScene;
class CDDScrollScene;
class CWrldAnimatedObj;
class CDDSprite;
class CTextBlock;
class CEventDefinition;
class CJob;
class CNation;
class CNationList;
class CPathMapInformation;
class CPerson;
class CWorldArmy;
class CWrldDialogSink;

// How the world map is entered (the start record's kind).
constexpr int WRLD_START_NEW = 1;
constexpr int WRLD_START_RETURN = 2;
constexpr int WRLD_START_FROM_FILE = 3;

class CDDModeWrld : public CDDMode, public CCampaignListener, public CSaveGameSource {
public:
    static constexpr int FILEID_MASTER_LIST = 3738;
    static constexpr int FILEID_FIRST_SLOT = 3838;
    static constexpr int FILEID_LAST_SLOT = 3887;
    static constexpr int POINTER_MARKER_ID = 80234;
    // The movement radius and the defence radius: a pool of markers each.
    static constexpr int RANGE_MARKER_FIRST = 80235;
    static constexpr int RANGE_MARKER_COUNT = 1000;
    static constexpr int DEFENCE_MARKER_FIRST = 81236;
    static constexpr int DEFENCE_MARKER_COUNT = 500;
    // The route is drawn as lines 0 .. PATH_LINE_COUNT - 1 of the scene (the supply line's come after).
    static constexpr int PATH_LINE_COUNT = 10000;
    // A reach map's value: predecessor cell x REACH_COST_SPAN + the cost to the cell.
    static constexpr uint32_t REACH_COST_MASK = 16383;
    // The drawing scales of the pointer marker and of the route and reach markers.
    static constexpr float OVERLAY_ZOOM = 0.25f;
    static constexpr float MARKER_ZOOM = 0.4f;
    static constexpr int LOADING_TEXT_ID = 0;

    // Takes the start record out of the hand-over (the transition keeps no payload afterwards).
    explicit CDDModeWrld(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeWrld() override;

    // The start-up phases this mode has: the data (a mode without a campaign goes back to the main
    // menu) and the image sets.
    HRESULT Init() override;
    void Release() override;
    void OnEscMenuClosed(CDDDialog* pEscMenu) override;

    // The campaign's reports of life events (DDModeWrldLifeEvents.cpp): death notices, a ruler's death,
    // coming of age and births of the player's clan.
    void OnPersonDied(CPerson* pPerson, int nCause) override;
    void OnPersonComingOfAge(CPerson* pPerson) override;
    void OnBabyBorn(CPerson* pBaby) override;
    void OnWorldArmyRemoved(CWorldArmy* pArmy) override;

    // Takes the campaign by the start kind and, for kinds 1 and 3, builds its geography. False (logged)
    // when no campaign could be taken: kind 3 with a file that does not read, kind 2 without a
    // campaign, or a kind outside 1 to 4. Needs no window: without a scene, text manager or
    // renderer the loading texts are only skipped.
    bool InitData();
    // Reads the campaign of the start record's id (-1: the first) from the campaign file of the
    // file id, replacing the current campaign. False, leaving no campaign, when the file does not
    // read or does not hold the campaign.
    bool LoadCampaignFromFile(int nFileId);
    // The master list (3738) keeps its other campaigns, the running one replacing its copy at the
    // end of the list; a slot file holds the running campaign alone. The file is replaced in one
    // step. False, no file touched, without a campaign or when the master list does not read whole;
    // false, the old file kept, when the write fails.
    bool SaveCampaign(int nFileId);
    // The save dialog's source: the running campaign as a list of one.
    bool SaveCampaign(CFile& file) override;
    // The campaigns the last SaveCampaign into a file id wrote (0 after a failed one).
    int GetSavedCampaignCount() const { return m_nSavedCampaigns; }
    void DescribeCampaign(CSavedGameSlotInfo& info) override;

    // The world map's image sets, in their fixed order (a picture that does not load is logged and
    // stood in for).
    void LoadImageSets();
    // Rebuilds the clan's four flag image sets and gives the sprites that showed them the new ones.
    void ReloadClanFlagImageSets(const CNation& clan);
    // Every picture the image sets load (each flag number's flags once, army images once for all
    // colours), with an id of its set and its cells: for tools that make pictures of the right grids.
    using ImageSetVisitor = std::function<void(const std::string& path, int nId, int nRows, int nColumns)>;
    static void ListImageSets(const ImageSetVisitor& visit);
    // The city icon's path of a city index (1 to 37; -1 and any other the default icon).
    static std::string GetCityIconFile(int nCityIndex);
    // Replaces the purples of the set's picture by the colour's entry of the conversion table.
    void RecolourPurple(CDDImageSet* pImageSet, int nColourId) const;

    // Makes the folder "stats" and deletes the month statistics files in it.
    static void ClearStatsFolder();
    void ShowPointerMarker(bool bVisible);
    // The movement radius's pool, and the defence radius's pool.
    void HideRangeMarkers();
    void HideRouteMarkers();
    int GetClanColorIndex(int nClanId) const;
    int LookupClanColor(int nClanId) const;
    static CSize2i GetBottomPanelSize() { return CSize2i(1024, 176); }
    static CSize2i GetMinimapSize() { return CSize2i(252, 150); }
    int GetPlayerNationID() const;
    CDate GetCurrentDate() const;

    CCampaignData* GetCampaignData() const { return m_pCampaignData.get(); }
    // Hands the running campaign over (tools that keep it after the mode).
    std::unique_ptr<CCampaignData> TakeCampaignData();
    const CWrldModeStartInfo& GetStartInfo() const { return m_StartInfo; }
    CWrldGeography& GetGeography() { return m_Geography; }
    const CColorConversionDB& GetColorConversionDB() const { return m_ColorConversionDB; }
    const CWrldClanColors& GetClanColors() const { return m_ClanColors; }
    int GetMapWidth() const { return m_nMapWidth; }
    int GetMapHeight() const { return m_nMapHeight; }
    void SetMapSize(int nWidth, int nHeight)
    {
        m_nMapWidth = nWidth;
        m_nMapHeight = nHeight;
    }
    // The scene the loading texts and image sets go to; the mode's own one when none is given.
    void SetWorkScene(CDDScene* pScene)
    {
        m_pWorkScene = pScene;
        ForgetArmySprites();
    }
    // Dialogs waiting to be shown, front first (a null entry shows nothing).
    const std::list<std::unique_ptr<CDDDialog>>& GetMessageQueue() const { return m_MessageQueue; }
    bool IsQuietMode() const { return m_bQuietMode; }
    void SetQuietMode(bool bQuiet) { m_bQuietMode = bQuiet; }

    // Engagements (DDModeWrldEngagements.cpp, DDModeWrldFieldEngagements.cpp): two lists of armies settled
    // by the battle formula or handed to the deployment mode; the consequences and the losers' retreat; an
    // army's step meeting enemies or a castle at hand. GetEngagementCount: engagements settled so far.
    bool HandleEngagement(CWorldArmyList& attackers, CWorldArmyList& defenders, CWorldArmy* pArmy, bool bResolve,
                          int nAtCastle, int nCastleId, int nDefenderLeaderId, int nPlayerArmyId, double dDefence);
    void ApplyEngagementResult(CWorldArmyList& attackers, CWorldArmyList& defenders, bool bAttackersWon);
    void RetreatArmy(CWorldArmy* pArmy);
    bool CheckArmyEngagement(CWorldArmy* pArmy);
    bool CheckCastleEngagement(CWorldArmy* pArmy);
    bool HandleCastleEngagement(CWorldArmy* pArmy, CCastle* pCastle);
    int GetEngagementCount() const { return m_nEngagementCount; }
    // The battle command answered and the battle report closed (DDModeWrldBattleOutcomes.cpp).
    void HandleBattleCommandClosing(const CDDDlgWrldCommandBttle& dialog);
    void HandleBattleReportClosing(const CDDDlgBattleReport& report);
    // The visitor at court let in as a guest (for 250 gold in the capital) or turned away, on one draw
    // furious and dead (DDModeWrldVisitorOutcome.cpp).
    void HandleVisitorClosing(const CDlgNonVendorVisitor& dialog);
    // The other answers (DDModeWrldDialogOutcomes.cpp, DDModeWrldOfferOutcomes.cpp): message boxes, event
    // options, the assassination request, the fear and development offers, yes/no questions, the
    // plundering marshal, a captured city's people, the merchant and the raise of a store. What a dialog
    // names is looked up by id when it closes; when it is gone the answer is passed over with a log line.
    void HandleMessageBoxClosing(const CDDDlgClickableImage& box);
    void HandleEventOptionsClosing(const CDlgEventWithOptions& dialog);
    void HandleAssassinationClosing(const CDlgAssassinationRequest& dialog);
    void HandleFearRequestClosing(const CDlgConfirmTacticAbility& dialog);
    void HandleDevelopmentOfferClosing(const CDlgConfirmDevAbility& dialog);
    void HandleQuestionClosing(CDDDialog& dialog);
    void HandlePlainQuestion(CDDDlgConfirm& box);
    void HandlePlunderClosing(const CDlgPlunderQuestion& dialog);
    void HandleCapturedCityClosing(const CDDDlgCapturedCity& dialog);
    // The palace (DDModeWrldPalace.cpp): opened when no dialog is (null otherwise, or without a campaign); the
    // palace open now (null for none); its closing centres the map on the castle it names, redraws the
    // selected army's route and sprites and refreshes the city panel.
    CDDDlgPalace* OpenPalace();
    CDDDlgPalace* GetOpenPalace() const;
    void HandlePalaceClosing(const CDDDlgPalace& palace);
    void HandleMerchantClosing(const CDlgConfirmSpecialItem& dialog);
    void HandleStoreRaiseClosing(const CDlgConfirmRaiseMaxInventory& dialog);
    // An event answer's effect on an army (flags 2, 4 or 8, the first that is set); nothing without an army.
    void ApplyEventArmyEffect(int nFlags, CWorldArmy* pArmy, CPerson* pPerson);
    // Set while a box of an event's outcome is open: its closing takes the next pending event.
    bool IsEventBoxShown() const { return m_bEventBoxShown; }
    void SetEventBoxShown(bool bShown) { m_bEventBoxShown = bShown; }

    // The computer's steps for clans, persons and castles, castles changing hands, rebellions and the
    // month's statistics (DDModeWrldClanAI.cpp, DDModeWrldPeople.cpp, DDModeWrldCityTransfer.cpp,
    // DDModeWrldCastleAI.cpp, DDModeWrldRebellion.cpp). Messages go to the back of the queue.
    void AI_MainNations(int nClanId);
    void AI_CheckForArmiesInNationsTerritory(CNation* pClan);
    void AI_ShowForeignPolicyOffer(int nCode, CNation* pOffering, CNation* pPlayer, int nReason);
    void AI_CheckRulerOffspring(CNation* pClan);
    void AI_MainVisitors();
    void AI_CheckCastleVisitors(CCastle* pCastle);
    void AI_MainPeople();
    void AI_MainCheckForEmperorVisit();
    void AI_MainCastles();
    CWorldArmy* RaiseWorldArmy(CCastle* pCastle, int nKind, int nPolicy, int nCount, int nFlags, bool bByClan,
                               int nTroops, int nSpare1, int nSpare2);
    void ConsumeArmySupplies(int nClanId);
    CWorldArmy* GetNextArmyToMove(int nClanId) const;
    void CheckMoraleBoostAbility(CWorldArmy* pArmy);
    void CheckDevelopmentAbility(CPerson* pPerson);
    void CheckTacticAbility(CPerson* pPerson);
    // Whether the player's confirmed tactic takes the castle: one draw against its people and strength.
    bool TacticAbilitySucceeds(CCastle* pCastle);
    bool NationHasCastles(int nClanId) const;
    bool NewArmyHasRulerOrGovernor() const;
    void LeaveWorldMap(int nNextMode, bool bWon);
    // The month statistics file "stats\\results_wrld_cities_month%d.xls"; false when it could not be written.
    bool WriteCityStatistics();
    void ChangeCityClan(CCastle* pCastle, int nNewClanId, bool bByForce, bool bNoCapitalReport, CPerson* pLeader);
    void ProcessNationAnnexation(CNation* pAnnexing, CNation* pAnnexed);
    // The castles given (or none) follow the new clan beside those the founding chooses.
    CNation* CreateNewNationWithRuler(CPerson* pRuler, CCastleList* pCastles, int nB, const CMyString& name, int nC);
    void RefreshClanColors();
    void RemoveEmptyWorldArmies();
    void HandleAssassinationAttempt(CPerson* pVisitor);
    // Display of castles, armies and the territory: nothing without a scene.
    void UpdateCastleSprites(CCastle* pCastle);
    void CreateArmySprites(CWorldArmy* pArmy);
    void DeleteArmySprites(CWorldArmy* pArmy);
    // Redraws the territory overlay (picture set 2405) in the minimap's kind, only while the influence
    // or the treaty button is pressed.
    void UpdateInfluenceMap();
    // Castles that changed hands in ChangeCityClan since the mode began (tools count them).
    int GetTransferCount() const { return m_nTransferCount; }
    // Castles taken by force (ChangeCityClan) and castles risen in rebellion since the mode began.
    int GetCaptureCount() const { return m_nCaptureCount; }
    int GetRebellionCount() const { return m_nRebellionCount; }
    // Set once the mode asked for its successor (LeaveWorldMap).
    bool IsLeaving() const { return m_bLeaving; }

    // Campaign events: the month-end check, event dialogs shown or queued, the answers' routes
    // (DDModeWrldEventQueue.cpp).
    void CheckForEvents();
    // Shows the dialog at once; while another dialog is open it goes to the back of the queue instead,
    // so that no event is lost. The key is the text it shows, told to the dialog sink.
    void ShowEventDialog(std::unique_ptr<CDDDialog> pDialog, const char* pszKey);
    // Appends the dialog to the back of the message queue (the key as above).
    void QueueEventDialog(std::unique_ptr<CDDDialog> pDialog, const char* pszKey);
    // The per-frame step of the queue: while no dialog is open the front entry is shown, or, in quiet
    // mode, deleted unshown. True when an entry was taken.
    bool ShowNextQueuedDialog();
    // The per-frame update: the frame step (DDModeWrldFrame.cpp), then the base's.
    HRESULT SpecificAction() override;
    // The map's message handler: keys, wheel, characters and the mouse's buttons and movement; what it does
    // not take ends in the default handling.
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;
    // World map input: keys, wheel, characters, clicks and edge scrolling (WrldInput*.cpp).
    // Keys and the wheel: key down, key up and wheel end in the default handling.
    void OnKeyDown(int nKey);
    void OnKeyUp(int nKey);
    void OnWheel(MSG_WPARAM wParam);
    MSG_RESULT OnCharKey(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam);
    // Press and release of the left button: buttons, the minimap, cities, armies and the map itself.
    MSG_RESULT HandleLeftButtonDown(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam);
    MSG_RESULT HandleLeftButtonUp(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam);
    // Scrolls the view by 30 pixels while the pointer rests on a screen edge, at most every 20 ms.
    void EdgeScroll();
    // No bottom panel raised or moving: the map's own keys and buttons act.
    bool IsMapInputFree() const;
    // The army management panel raised and neither panel moving.
    bool IsArmyListActive() const;
    bool IsCtrlDown() const { return m_bCtrlDown; }
    bool IsShiftDown() const { return m_bShiftDown; }
    bool AreCityStatusIconsShown() const { return m_bCityStatusIcons; }
    bool IsArmyMoveMode() const { return m_bArmyMoveMode; }
    int GetSelectedCityId() const { return m_nSelectedCityId; }
    int GetShownArmyId() const { return m_nArmyInfoArmyId; }
    int GetInfluenceDisplay() const { return m_nInfluenceDisplay; }
    bool IsCityPanelOpen() const { return m_bCityPanelOpen; }
    bool IsArmyInfoPanelUp() const { return m_bArmyInfoPanelUp; }
    // The scene's zoom (1 without a scroll scene).
    double GetZoom() const;
    // The city index, the army id or the person id a sprite id stands for, checked against its family's
    // range and the campaign: -1 (logged) when the family's object is gone.
    int DecodeCitySprite(int nSpriteId) const;
    int DecodeArmySprite(int nSpriteId) const;
    // The dialog open over the map: the scene's, or without a scene the one the mode holds for the
    // dialog sink; null when none.
    CDDDialog* GetOpenDialog() const;
    // Closes the open dialog: the mode handles its closing, then it is deleted.
    void CloseOpenDialog();
    // Builds the death notice: of the player's own clan it waits at the person's city (its event
    // category holds the city's id), any other goes to the back of the queue.
    void ShowDeathNotice(CPerson* pPerson, int nCause, bool bOwnClan);
    // Moves the death notices waiting at the city, in order, to the back of the queue; their count.
    int ReleaseDeathNotices(int nCityId);
    const std::list<std::unique_ptr<CDDDialog>>& GetMarkerList() const { return m_MarkerList; }
    // The event database's path (DDModeWrldEventDatabase.cpp): loads "data\\wrld\\event\\wrld_event_db.edb"
    // into the campaign's event database (a missing file leaves it empty); takes the next pending event
    // (dropping one whose subject is gone); fills the placeholder texts from the current event; runs
    // one numbered action on it.
    void InitEvents();
    void TriggerNextEvent();
    void FillEventPlaceholders();
    void RunEventAction(int nActionId);
    // Prepares the current event's messages by its definition (DDModeWrldEventDatabase.cpp).
    void ComposeEventMessages(const CEventDefinition& definition);
    std::list<std::unique_ptr<CEventData>>& GetPendingEvents() { return m_PendingEvents; }
    CEventData* GetCurrentEvent() const { return m_pCurrentEvent.get(); }
    void SetCurrentEvent(std::unique_ptr<CEventData> pEvent) { m_pCurrentEvent = std::move(pEvent); }
    // The placeholder texts the event messages are expanded with, by CEventData's slots: the campaign's
    // event database holds them.
    const std::u16string& GetEventPlaceholder(int nSlot) const;
    void SetEventPlaceholder(int nSlot, const std::u16string& text);
    // Told of every event dialog raised (not owned; null for none).
    void SetDialogSink(CWrldDialogSink* pSink) { m_pDialogSink = pSink; }
    int HandleDialogClosing(CDDDialog* pDialog) override;
    void DispatchDialogClosing(CDDDialog& dialog);
    // The answer dispatchers: by the box's event category to the handlers of the general questions
    // and of the clan chains.
    void HandleEventDlgConfirmClosingAnwerWasYes(CDDDlgConfirm* pBox);
    void HandleEventDlgConfirmClosingAnwerWasNo(CDDDlgConfirm* pBox);
    // The local-text index of a text key (-1 without texts).
    static int GetEventTextIndex(const char* pszKey);
    // The event checks and answer handlers of the general events, hidden spots, clan chains and
    // rebellions, each in the file of its concern.
    void CheckForGeneralEvents();
    void CheckHiddenMapSpots();
    void HandleHiddenSpotAnswer(int nSpotBit, int nOption, int nArmyId);
    void CheckForKesrithClanEvents();
    void CheckForVorsanClanEvents();
    void CheckForDuvaneClanEvents();
    void CheckForRebellions();
    void HandleEventDlgConfirmClosingGeneralAnwerWasYes(CDDDlgConfirm* pBox);
    void HandleEventDlgConfirmClosingGeneralAnwerWasNo(CDDDlgConfirm* pBox);
    void HandleEventDlgConfirmClosingKesrithClanAnwerWasYes(CDDDlgConfirm* pBox);
    void HandleEventDlgConfirmClosingKesrithClanAnwerWasNo(CDDDlgConfirm* pBox);
    void HandleEventDlgConfirmClosingVorsanClanAnwerWasYes(CDDDlgConfirm* pBox);
    void HandleEventDlgConfirmClosingVorsanClanAnwerWasNo(CDDDlgConfirm* pBox);
    void HandleEventDlgConfirmClosingDuvaneClanAnwerWasYes(CDDDlgConfirm* pBox);
    void HandleEventDlgConfirmClosingDuvaneClanAnwerWasNo(CDDDlgConfirm* pBox);
    // The hidden map spots (DDModeWrldHiddenSpots.cpp): queues the question of one spot; the point of
    // spot 1 to 9 ((-1, -1) for any other).
    void AskHiddenSpotQuestion(int nSpotBit, CWorldArmy* pArmy);
    static CPt2i GetHiddenSpotPoint(int nSpot);
    // E12 to E22 of the general events, after E11 with the month's draw (DDModeWrldGeneralQuestions.cpp).
    void CheckGeneralQuestions(int nDraw);

    // The turn engine (DDModeWrldFrame.cpp, DDModeWrldEndTurn.cpp, DDModeWrldArmyMove.cpp,
    // DDModeWrldEconomyStep.cpp). Time on the map is logical: every frame is FRAME_MS long, so what
    // happens follows from the campaign alone. Automatic play is the quiet mode.
    static constexpr int FRAME_MS = 20;
    // The campaign's part of Init for entry kinds 1 to 4: the opening of the turn.
    void InitMisc();
    // The frame step without the base's hover handling; SpecificAction runs it.
    void RunFrameStep();
    void AnimateMap();
    void DriftCloudCover();
    void ProceddEndTurn();
    void StartPlayerTurn(bool bResetArmies);
    // The clan whose turn it is (-1: none), with its emblem in the status area.
    void SetCurrentClan(int nClanId);
    void HideCitySelectionForTurn();
    void UpdateCityIcons();
    void StepArmy(CWorldArmy* pArmy, bool& bFinished, bool& bDrawn);
    // The army's map icon turned to the compass point nearest the direction (a zero direction keeps its facing).
    void FaceArmy(CWorldArmy& army, const CPt2i& direction);
    // Faced toward the first point of the path it walks.
    void FaceArmyAlongPath(CWorldArmy& army);
    // The army's flag of a march ordered by the Move button; any other order (a click alone, Go home, the
    // computer's) clears it.
    static constexpr int ARMY_PLAYER_ORDERED = 1;
    // The cost of path the army may still walk this turn (below 0: none): its points less the reserve, less
    // the 34 % of its maximum that an army not sent by the Move button keeps. Without the flag, as the army
    // was last ordered.
    static double GetTurnReach(const CWorldArmy& army, bool bMoveOrdered);
    static double GetTurnReach(const CWorldArmy& army);
    // The points an army keeps at the end of its walk: none when the Move button sent it.
    static double GetKeptPoints(const CWorldArmy& army, bool bMoveOrdered);
    static double GetKeptPoints(const CWorldArmy& army);
    void StopArmy(CWorldArmy* pArmy);
    void DisbandArmy(CWorldArmy* pArmy);
    // In move mode over the map, the selected army of the player plans its path to the pointer's cell;
    // over a button its planned path is dropped. Ends in the default handling.
    MSG_RESULT HandleMouseMove(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam);
    void SelectArmyForMove(CWorldArmy* pArmy, bool bMoveMode);
    // The player's own army, not left to the computer: it takes his move orders.
    bool IsArmyInPlayersHand(const CWorldArmy& army) const;
    int GetHoverSpriteId() const { return m_nHoverSpriteId; }
    void AI_MainProductionAndSpending();
    void AI_MainNationsWantingToJoinOthers();
    // Whether the player's clan sees the army: its own, or within 500 of one of its castles or armies.
    bool IsArmySeenByPlayer(const CWorldArmy& army) const;
    // While set, automatic play stops where the player's turn would end by itself, so that a tool
    // can look at the campaign between seasons; ProceddEndTurn goes on.
    void SetHoldAtPlayerTurn(bool bHold) { m_bHoldAtPlayerTurn = bHold; }
    bool IsHeldAtPlayerTurn() const { return m_bHeldAtPlayerTurn; }
    bool IsComputerTurnStarted() const { return m_bComputerTurnStarted; }
    bool IsEndTurnInProgress() const { return m_bEndTurnInProgress; }
    CWorldArmy* GetMovingArmy() const { return m_pMovingArmy; }
    int GetLogicalTime() const { return m_nLogicalTime; }
    int GetFrameCounter() const { return m_nFrameCounter; }
    int GetAnimationTicks() const { return m_nAnimationTicks; }
    int GetMarkerUpdates() const { return m_nMarkerUpdates; }
    int GetArmyAnimationFrames() const { return m_nArmyAnimationFrames; }
    int GetSeasonsEnded() const { return m_nSeasonsEnded; }
    float GetCloudScale() const { return m_fCloudScale; }
    const CPt2i& GetViewCentre() const { return m_ptViewCentre; }

    // ---- What the map shows of persons, armies and cities (WrldPortraits.cpp, WrldArmySprites.cpp,
    // WrldArmyPanel.cpp, WrldCityPanel.cpp, WrldCityStatus.cpp). Nothing without a scene. ----
    // Portraits: the person a portrait sprite id shows (-1 for another id); the tiny and mini portrait
    // sets (loaded on first use; -1 for no person or an id out of range); the title, family and troop
    // marks; the person sheet; the right button; the selected city's portrait; complaints.
    static int GetPortraitPersonId(int nSpriteId);
    int GetMiniPortraitSet(CPerson* pPerson);
    int GetTinyPortraitSet(CPerson* pPerson);
    void DecoratePortrait(CDDSprite* pPortrait, CPerson* pPerson);
    void ShowPersonalInfo(CPerson* pPerson);
    MSG_RESULT OnRightButtonDown(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam);
    void ShowCityPortrait(CCastle* pCity);
    int GetCityPortraitSpriteId() const { return m_nCityPortraitSpriteId; }
    // A city that is not the player's gets no complaint (logged).
    bool ShowFirstComplaint(int nCityId);
    bool ShowComplaintNotice(CPerson* pPerson, int nProblem);
    // Army sprites: placed and set up after every move, selection change, turn or engagement; the heading
    // in degrees or null. An army id above MAX_ARMY_ID gets no sprites (logged).
    void UpdateArmySprites(CWorldArmy* pArmy, const int* pnHeading);
    // The frame step's 20-ms refresh: every army's sprites in list order (an army at rest whose look is the
    // one last placed keeps them as they are), its waiting mark, then its two engagement animations (each
    // stepping at most every 150 ms).
    void RefreshArmySprites();
    void SelectArmy(CWorldArmy* pArmy, bool bCentreView, bool bShowPath, bool bShowMoveRadius,
                    bool bShowDefenseRadius, bool bUpdateSupply);
    // No army selected: the selected one's radius markers, path and supply lines go and move mode ends.
    void DeselectArmy();
    CWorldArmy* GetSelectedArmy() const { return m_pSelectedArmy; }
    bool IsArmyOfSelectedCityVisible(const CWorldArmy* pArmy) const;
    void InitArmyInfoPanel();
    void ShowArmyLeaderPortrait(CWorldArmy* pArmy);
    int CountOfficeCandidates(const CCastle* pCastle) const;
    // The status indicator's cell (x = column by morale, y = row by strength) of an army.
    static CPt2i GetStatusIndicatorCell(const CWorldArmy& army);
    // Rows by tenths of the full strength (0 full, 1 from 0.9, ... 8 from 0.2, 9 below), columns by
    // morale (4 from 80, 3 from 60, 2 from 40, 1 from 20, 0 below).
    static CPt2i GetStatusIndicatorCell(int nStrength, int nFullStrength, int nMorale);
    // The army info panel: values, clan, leader, generals, and its slide every frame.
    void ShowArmyValues(CWorldArmy* pArmy);
    void ShowArmyClan(CWorldArmy* pArmy);
    void ShowArmyClanSprites(bool bVisible);
    void ShowArmyLeader(CWorldArmy* pArmy, bool bVisible);
    void ShowArmyGenerals(CWorldArmy* pArmy, bool bVisible);
    void UpdateArmyInfoPanel();
    void SetArmyInfoPanelUp(bool bUp, int nArmyId);
    // An army that is gone leaves the panel that shows it: its figures, portraits and clan go and the panel
    // slides down.
    void ForgetInfoPanelArmy(CWorldArmy& army);
    // City panels: frames, buttons, the status area's sprites, the management panel's contents.
    void BuildCityPanelFrame();
    void SetCityStatusFrame(CCastle* pCity);
    static const char* GetCityStatusFramePicture(int nCityId);
    void LoadUnitSymbols();
    void LoadTinyUnitSymbols();
    void BuildCityStatusArea();
    void BuildReligionIcons();
    void OpenCityPanel();
    // Selects one of the player's cities and raises its management panel; other cities are refused.
    void OpenCityManagement(int nCityIndex);
    void BuildCityManagementPanel(CCastle* pCity);
    void BuildCityManagementSeparators();
    void ShowAshigaruRow(CCastle* pCity);
    void ShowSamuraiRow(CCastle* pCity);
    void ShowArcherRow(CCastle* pCity);
    void ShowCavalryRow(CCastle* pCity);
    void ShowRifleRow(CCastle* pCity);
    void ShowSuppliesRow(CCastle* pCity);
    void ClearCityManagementLabels();
    void ClearCityManagementValues();
    // The city status area, the panel buttons, the city panel's slide and the turn emblem.
    void ShowCityStatus(CCastle* pCity);
    void ShowUnscoutedCityStatus(CCastle* pCity);
    void SetCityStatusArea(CCastle* pCity);
    void ShowCityClanFlag(CCastle* pCity);
    void CloseCityPanel();
    void UpdateCityPanel();
    void SetTurnClan(int nClanId);
    void CreateTurnEmblem(CNation* pClan);
    void SetSelectedCity(CCastle* pCity);
    // For tools: the texts of a sprite's label ("-" without a sprite or label) and of the status area
    // (92065 to 92078) and army values (92139 to 92142) joined by "|"; a sprite's cell as "R,C" ("-"
    // without the sprite).
    std::string GetSpriteLabelText(int nSpriteId) const;
    std::string DescribeCityStatus() const;
    std::string DescribeArmyValues() const;
    std::string DescribeSpriteCell(int nSpriteId) const;

    // Army management panel, division editor, city army icons.
    // The panel (WrldArmyManagement.cpp, WrldArmyManagementRows.cpp): frame, tabs, headers, the list
    // of the selected city's office holders in rows of three tabs, its sorts, scroll and slide.
    static constexpr int ARMY_PANEL_FRAME_ID = 81741;
    static constexpr int ARMY_PANEL_ROW_BASE = 92180;
    static constexpr int ARMY_PANEL_VISIBLE_ROWS = 12;
    static constexpr int ARMY_ICON_BASE = 82050;
    static constexpr int CREATE_ARMY_PANEL_ID = 1342222;
    static constexpr int DIVISION_BOX_ID = 792196;
    static constexpr int DIVISION_SLIDER_BAR_ID = 792207;
    static constexpr int DIVISION_SLIDER_KNOB_ID = 792209;
    static constexpr int MARSHAL_MARKER_ID = 1392228;
    static constexpr int NEW_ARMY_PORTRAIT_BASE = 192184;
    static constexpr int EDITOR_PORTRAIT_BASE = 292186;
    static constexpr int SORT_TYPE_COUNT = 28;
    void BuildArmyManagementPanel();
    void BuildArmyManagementTabs();
    void AddArmyManagementHeaderLabels();
    void FillArmyManagementList(CCastle* pCity);
    void BuildRowTab1(CCastle* pCity, CPerson* pPerson, int nRowY);
    void BuildRowTab2(CCastle* pCity, CPerson* pPerson, int nRowY);
    void BuildRowTab3(CCastle* pCity, CPerson* pPerson, int nRowY);
    void BuildRowStatus(int nTab, CPerson* pPerson);
    void ScrollArmyManagementList(int nTop);
    void RefreshArmyManagementPanel();
    void ShowRowTexts1(bool bVisible);
    void ShowRowTexts2(bool bVisible);
    void ShowRowTexts3(bool bVisible);
    void NextArmyPanelTab();
    void PreviousArmyPanelTab();
    void DeleteRowTexts1(CPerson* pPerson);
    void DeleteRowTexts2(CPerson* pPerson);
    void DeleteRowTexts3(CPerson* pPerson);
    void OnArmyManagementHeaderClick(const CPt2i& pt);
    void SortArmyManagementList(int nType);
    void OpenArmyManagementPanel();
    void CloseArmyManagementPanel();
    void UpdateArmyManagementPanel();
    bool IsNoPanelActive() const;
    bool IsCityPanelActive() const;
    bool IsArmyPanelActive() const;
    // Whether a person can be picked now (not in an army, not away); the rows of others are dimmed.
    bool IsPersonAvailable(const CPerson& person) const;
    // The sort type of a header id (-1 for another id), and a sort type's direction flag.
    static int GetHeaderSortType(int nHeaderId);
    bool GetSortFlag(int nType) const;
    // The create-army panel and the division editor (WrldDivisionEditor.cpp).
    void BuildCreateArmyPanel();
    void BuildDivisionEditor();
    static int GetDivisionTypeButtonId(int nKind);
    void SetCreateArmyMode(bool bOn);
    void UpdateDivisionSizeLabel();
    void AdjustCityTroops(CCastle* pCity, int nKind, int nDelta);
    bool ClampToSlider(const CPt2i& pt, CPt2i* pOut, int nSpriteId);
    void OnDivisionSliderDrag(int nSpriteId);
    void SetDivisionSize(CPerson* pPerson, int nWanted);
    void ShowDivisionEditor(CPerson* pPerson);
    void ShowNewArmyPortraits(bool bVisible);
    bool IsChosenArmyAtCity(CCastle* pCity);
    void ResetDivisionEditor();
    // The army info panel's army edited in the management panel, and the city's army icons on its
    // frame (WrldArmyManagementEdit.cpp).
    void EditInfoPanelArmy();
    void ShowCityArmyIcons(CCastle* pCity, bool bVisible);
    // State of the panel and the editor, for the input handlers and tools.
    bool IsArmyPanelOpen() const { return m_bArmyPanelOpen; }
    bool IsCreateArmyMode() const { return m_bCreateArmyMode; }
    bool IsPersonListFilled() const { return m_bPersonListFilled; }
    int GetPersonListTop() const { return m_nPersonListTop; }
    void SetPersonListTop(int nTop) { m_nPersonListTop = nTop; }
    int GetArmyPanelTab() const { return m_nArmyPanelTab; }
    int GetPersonSortType() const { return m_nPersonSortType; }
    const CPersonList& GetPanelPersons() const { return m_PersonList; }
    const CIntList& GetNewArmyPersonIds() const { return *m_pNewArmyPersonIds; }
    int GetMarshalId() const { return m_nMarshalId; }
    bool IsEditingCityArmy() const { return m_bEditingCityArmy; }
    bool IsCityArmyChosen() const { return m_bCityArmyChosen; }
    CPerson* GetDivisionPerson() const { return m_pDivisionPerson; }
    int GetDivisionType() const { return m_nDivisionType; }
    int GetDivisionSize() const { return m_nDivisionSize; }
    int GetDivisionSizeLimit() const { return m_nDivisionSizeLimit; }
    int GetRowStatusLookups() const { return m_nRowStatusLookups; }
    void SetDragSpriteId(int nId) { m_nDragSpriteId = nId; }
    void SetCityArmyChosen(bool bChosen) { m_bCityArmyChosen = bChosen; }

private:
    // The army of each person id that an army lists (-1: none) and the existing army ids, built
    // once per refresh of the panel (the vectors keep their room between refreshes).
    void BuildPersonArmyLookup();
    int FindListingArmy(int nPersonId) const;
    bool ArmyExists(int nArmyId) const;
    bool& SortFlag(int nType);
    // The sort direction flags, one per sort type.
    bool m_bSortMoralsUp = false;
    bool m_bSortAgeUp = false;
    bool m_bSortBackgroundUp = false;
    bool m_bSortNoneUp = false;
    bool m_bSortFamilyUp = false;
    bool m_bSortKsamUp = false;
    bool m_bSortAshiUp = false;
    bool m_bSortYumiUp = false;
    bool m_bSortRifleUp = false;
    bool m_bSortKisUp = false;
    bool m_bSortNameUp = false;
    bool m_bSortLocationUp = false;
    bool m_bSortJobUp = false;
    bool m_bSortPoliticalUp = false;
    bool m_bSortInfluenceUp = false;
    bool m_bSortLoyaltyUp = false;
    bool m_bSortStatusUp = false;
    bool m_bSortLeadershipUp = false;
    bool m_bSortBraveryUp = false;
    bool m_bSortBattlesUp = false;
    bool m_bSortFlagsUp = false;
    bool m_bSortHeadsUp = false;
    bool m_bSortSpecial1Up = false;
    bool m_bSortSpecial2Up = false;
    bool m_bSortSpecial3Up = false;
    bool m_bSortMissionSuccessUp = false;
    bool m_bSortLatestMissionUp = false;
    bool m_bSortCombatSkillUp = false;
    bool m_bPersonListFilled = false;
    int m_nPersonListTop = 0;
    bool m_bCreateArmyMode = false;
    bool m_bEditingCityArmy = false;
    bool m_bCityArmyChosen = false;
    CPerson* m_pDivisionPerson = nullptr;
    int m_nDivisionType = 0;
    std::vector<int> m_PersonArmyLookup;
    std::vector<char> m_ArmyExistsLookup;
    int m_nRowStatusLookups = 0;
    // The listed persons' row sprites, texts and icons in list order, looked up once per fill or sort
    // so that the slide and the refresh reach them without the scene's maps.
    struct SPanelRow {
        CPerson* pPerson = nullptr;
        CDDSprite* pRow = nullptr;
        CTextBlock* apTexts[25] = {};
        CDDSprite* apStatusIcons[3] = {};
        CDDSprite* apSpecials[3] = {};
    };
    std::vector<SPanelRow> m_PanelRows;
    void RebuildRowCache();
    void ArmyPanelDown(CDDScene& scene, bool bManaged);
    CPerson* GetPlayerRuler() const;
    void ShowRowTexts(int nTab, bool bVisible);
    void DeleteRowTexts(int nTab, CPerson* pPerson);
    void BuildRowTab(int nTab, CCastle* pCity, CPerson* pPerson, int nRowY);
    CDDSprite* GetListBackground() const;
    int GetDivisionStep() const;
    // The order of the cached rows follows a sort of the list without new look-ups.
    void ReorderRowCache();
    void ApplyRowStatus(const CPerson& person, CDDSprite* const* apIcons, CTextBlock* pCount, int x, int y,
                        bool bVisible);
    std::vector<int> m_RowOfPerson;   // by person id: his index in m_PanelRows, -1 for none
    std::vector<SPanelRow> m_PanelRowsScratch;
    std::vector<int> m_LookupPersonIds;   // the entries the person-to-army look-up set, cleared on rebuild
    std::vector<int> m_LookupArmyIds;
    // The persons whose rows the last refresh showed; every other row and its texts are hidden. Unknown
    // (false) after a fill or a call that shows rows by itself: the next refresh goes through every row.
    std::vector<CPerson*> m_ShownRowPersons;
    bool m_bShownRowsKnown = false;
    void RefreshRow(SPanelRow& row, bool bVisible, int nStatusX, int nCountSlot);
    // The cached rows stay in the order of the fill; a sort reorders these two instead.
    std::vector<int> m_RowOrder;        // list position -> index in m_PanelRows
    std::vector<int> m_PositionOfRow;   // index in m_PanelRows -> list position
    SPanelRow& RowAt(int nPosition) { return m_PanelRows[m_RowOrder[nPosition]]; }
    void PlaceDivisionKnob();

public:
    // Moves the listed persons' row texts (all three tabs) by dy.
    void MoveRowTexts(int dy);

private:

public:

    // The map on screen: the start-up's display phases, its sprites, markers, clouds, seasons and music
    // (DDModeWrldScreen.cpp, DDModeWrldScreenSprites.cpp, DDModeWrldMarkers.cpp, DDModeWrldClouds.cpp).
    // Nothing of it runs without a scene: headless runs stay as the campaign alone makes them.
    static constexpr const char* BACKGROUND_FILE = "images\\wrld\\CampaignLong\\wrld_bkgnd_big.bmp";
    static constexpr int MANAGEMENT_PANEL_ID = 81738;
    static constexpr int STATUS_AREA_ID = 81739;
    static constexpr int STATUS_FLAG_FIRST = 81742;
    static constexpr int STATUS_FRAME_ID = 82037;
    // The ports' sprites take a range of their own (above every other family of the map).
    static constexpr int PORT_SPRITE_FIRST = 1393000;
    static constexpr int PORT_SPRITE_COUNT = 1000;
    static constexpr int CLOUD_SPRITE_FIRST = 1392229;
    static constexpr int CLOUD_SPRITE_COUNT = 50;
    static constexpr int SEASON_SPRITE_FIRST = 1392281;   // autumn, winter, spring, summer
    static constexpr int SELECTION_RING_FIRST = 1392285;
    static constexpr int ARMY_DELAY_BASE = 1432339;
    static constexpr int MUSIC_SOUND_ID = 34;
    // The city families: sprite id = city index (0 to 37) + base.
    static constexpr int CITY_FIRE_BASE = 81806;
    static constexpr int CITY_ALARM_BASE = 81844;
    static constexpr int CITY_MINI_ALARM_BASE = 81882;
    static constexpr int CITY_STATUS_BASE = 81920;
    static constexpr int CITY_PRODUCTION_BASE = 81958;
    static constexpr int CITY_ARMY_STATUS_BASE = 81996;
    static constexpr int CITY_NAME_BASE = 40;
    static constexpr int MAX_CITY_INDEX = 37;
    // Persons and armies beyond these ids get no sprite.
    static constexpr int MAX_PERSON_ID = 50000;
    static constexpr int MAX_ARMY_ID = 10000;
    // Image set ids of the minimap and its frame.
    static constexpr int MINIMAP_SET_ID = 1;
    static constexpr int MINIMAP_FRAME_SET_ID = 2;
    static constexpr int MINIMAP_FRAME_SPRITE_ID = 1;

    // The start-up's phases on screen; false when the background does not load (its path logged).
    bool InitBackgroundAndMinimap();
    bool HasPlayerCapital() const;
    void InitSprites();
    // The pictures the sprite set-up loads itself (buttons, status frame, person list icons).
    static void ListScreenPictures(const ImageSetVisitor& visit);
    int StartMusic();
    // The city index's sprite of a family, or null (an index outside 0 to 37 logged).
    CDDSprite* GetCitySprite(int nCityIndex, int nBase) const;
    // The sprite under the point; the pointer marker never catches it.
    CDDSprite* GetSpriteAtPoint(const CPt2i& pt);
    // The back-from-a-battle start: the battle's result read, losses, morale, then the report or, in
    // automatic play, the morale boost.
    void ReturnFromBattle();
    // The first help of a new campaign, once for the player (the options file written at once).
    void QueueFirstHelp();
    // The display's share of the frame step: every 20 ms step, the city marks (the armies' waiting marks step
    // with their sprites, RefreshArmySprites).
    void RefreshCityMarks();
    // The clock the map and its dialogs read: FRAME_MS per frame shown.
    static uint32_t GetFrameClock();
    // Every frame shown moves the frame clock on by FRAME_MS, also while a modal dialog holds the step.
    HRESULT Draw() override;
    // The frame step's reading of the frame clock.
    int TickFrameClock();
    bool IsScreenStarted() const { return m_bScreenStarted; }
    // The city of the id becomes the selected one (none for an id the campaign lacks).
    void SelectCity(int nCityId);
    // The army of the id becomes the selected one and shows its movement radius.
    void SelectArmy(int nArmyId);

    // Markers and overlays (DDModeWrldMarkers.cpp).
    static int GetOverlayLevel(const CCastle& city, int nKind, int nPlayerClanId);
    void OnOverlayButton(CDDSprite* pButton);
    void ShowCityOverlays(int nKind);
    void ShowCityOverlay(CCastle* pCity, int nKind);
    void StepCityFire(CCastle* pCity);
    void UpdateCityAlarm(CCastle* pCity);
    void UpdateCitySelectionRing();
    void StepArmyDelay(CWorldArmy* pArmy);
    // Sprites of the pools used (at most the pool's size).
    int ShowMovementRadius(CWorldArmy* pArmy);
    int ShowDefenseRadius(CWorldArmy* pArmy);
    CDDSprite* GetArmyShipSprite(CWorldArmy* pArmy) const;
    bool IsAnyOtherClanPresent(int nClanId) const;
    // The selected army's planned path (while the current-path button is on) and its preview as lines coloured by
    // how far the army's walk this turn takes it (GetTurnReach): the planned path as it was ordered, the preview as
    // the click would order it (with Move pressed or without); ClearPathLines deletes them.
    void ShowPlannedPath(CWorldArmy* pArmy);
    int GetPathLineCount() const { return m_nPathDotCount; }
    void ClearPathLines();
    int GetCityOverlayType() const { return m_nCityOverlayType; }

    // Army composition, marshal and existing armies.
    // Presses in the army management panel (WrldArmyComposition*.cpp): a person row (92180 + person id),
    // a composition portrait (192184 + person id), a unit-type button (792197 + type), the create-army
    // panel. An id outside its family, or naming a person the campaign no longer holds, does nothing
    // (logged).
    void OnPersonRowPress(int nSpriteId);
    void OnCompositionPortraitPress(int nSpriteId);
    void OnUnitTypePress(int nSpriteId);
    void OnCreateArmyModePress();
    // A city army icon (82050 + army id) pressed, once the press has flipped it and released the others:
    // the army's residents become the composition, its leader the marshal (released: the army is let go).
    void SelectExistingArmy(int nSpriteId);
    // Of the composition portraits only the one of the id shows pressed, and its person the details.
    void HighlightPortrait(int nSpriteId);
    // The person becomes the marshal, with both badges; none asks for one.
    void AssignMarshal(CPerson* pPerson);
    // Releases over the marshal, OK and cancel buttons (only while the army management panel is up).
    void OnMarshalRelease();
    void OnArmyOkRelease();
    void OnArmyCancelRelease();
    // The join test in the campaign's year: 0 when the person may join an army, else the refusal flags
    // (2 guest, 4 not active, 8 too young, 16 not in the city).
    int GetJoinRefusalFlags(const CPerson& person) const;
    // The refusal box's text keys, top to bottom: the general line, then one per flag in flag order.
    static std::vector<const char*> GetJoinRefusalKeys(int nFlags);
    // Soldiers a general of the unit type takes from the city: its stock + 1, at most the largest division.
    static int GetGeneralSoldiers(const CCastle& city, int nUnitType);
    // The person gets the soldiers from the selected city's stock of his type (as far as it has them);
    // his first soldier is his own.
    void GiveGeneralSoldiers(CPerson* pPerson, int nSoldiers);
    // Every soldier of the person but one goes back to the selected city's stock of his type; he keeps
    // his type.
    void ReturnSoldiersButOne(CPerson* pPerson);
    // The selected city's troops and its residents' divisions as composing found them (kept once per
    // composition), and put back when it is cancelled or left without OK.
    void RememberCompositionStart();
    void RestoreCompositionStart();
    bool IsCompositionStartKept() const { return m_CompositionStart.nCityId != -1; }

private:
    // Parts of the composition: the person of a sprite id of the family (null, logged, for an id outside
    // it or a person the campaign no longer holds); a sprite's pressed state (column 1) and visibility
    // (a missing sprite is skipped); the unit-type buttons; the person in the unit-type box; a person
    // leaving the composition; the last pressed portrait's person (-1 none); the boxes of refusals and
    // messages; the badges; the changes an OK makes.
    CPerson* FindSpritePerson(int nSpriteId, int nBase, int nEnd, const char* pszWhat) const;
    bool IsSpritePressed(int nSpriteId) const;
    void SetSpritePressed(int nSpriteId, bool bPressed);
    void ShowSpriteIfAny(int nSpriteId, bool bVisible);
    void ShowUnitTypeButtons(int nUnitType);
    void ShowInUnitTypeBox(CPerson* pPerson);
    void LeaveComposition(CPerson& person);
    int FindLastPressedPortrait() const;
    bool IsRowPressed(const CPerson& person) const;
    void ReleaseOtherRows(int nPersonId);
    void OpenCompositionMessage(const char* pszKey);
    void OpenJoinRefusal(int nFlags);
    void PlaceBadge(int nBadgeId, int nParentId, int x, int y);
    void ApplyToExistingArmy(CWorldArmy& army, CPerson& marshal);
    CWorldArmy* RaiseComposedArmy(CPerson& marshal);
    bool IsComposedPersonGone() const;
    struct SCompositionStart {
        struct SDivision {
            int nPersonId = -1;
            int nUnitType = 0;
            int nSoldiers = 0;
        };
        int nCityId = -1;   // -1: nothing kept
        std::array<int, 5> anStock = {};
        std::vector<SDivision> divisions;
    };
    SCompositionStart m_CompositionStart;

public:

    // Clouds, seasons and the date (DDModeWrldClouds.cpp).
    static const char* GetCloudImageFile(int nImageSetId);
    static int GetCloudImageSetId(const char* pszPath);
    void StartClouds();
    void SpawnClouds(int nCount);
    void UpdateClouds();
    void UpdateDateDisplay();
    // Stream 1 restarted from the campaign's seed.
    void ReseedEffects() const;
    int GetTerrainReloads() const { return m_nTerrainReloads; }
    const CPt2i& GetWind() const { return m_Wind; }
    void SetCloudScale(float fScale) { m_fCloudScale = fScale; }

private:
    // Parts of the engagements (DDModeWrldEngagements.cpp, DDModeWrldFieldEngagements.cpp).
    void TakeOutDuplicatedArmies(CWorldArmyList& attackers, CWorldArmyList& defenders);
    void CountMarchBattle(const CWorldArmyList& attackers, const CWorldArmyList& defenders);
    bool ResolveEngagement(CWorldArmyList& attackers, CWorldArmyList& defenders, int nCastleId, int nDefenderLeaderId,
                           double dDefence);
    // The engagement handed to the deployment; settled here as the formula settles it when its battlefield does
    // not load (a battle on no field could be neither fought nor won).
    bool HandOverToBattle(CWorldArmyList& attackers, CWorldArmyList& defenders, CWorldArmy* pArmy, int nAtCastle,
                          int nCastleId, int nDefenderLeaderId, int nPlayerArmyId, double dDefence);
    void ShowBattleReport(CWorldArmyList& own, CWorldArmyList& enemy,
                          const std::vector<std::pair<int, int>>& troopsBefore, int nCastleId, int nDefenderLeaderId,
                          const SWrldEngagementResult& result, bool bPlayerAttacks);
    static std::vector<int> IdsOf(const CWorldArmyList& list);
    bool FindRetreatCell(const CWorldArmy& army, const CNationList& enemies, CPt2i& best);
    bool GarrisonSortie(CCastle* pCastle, CWorldArmyList& defenders);
    // The engagement checks after an army's step: true when the army engaged (its walk ends there).
    bool HasEngagedAfterStep(CWorldArmy* pArmy);
    bool IsEnemyInCell(const CWorldArmy& army) const;
    void CollectArmiesById(const std::vector<int>& ids, CWorldArmyList& out) const;
    void SettleReportedArmy(CWorldArmy* pArmy, bool bLost, int* pnLeaderId);
    void DrawPathLines(CDDScene& scene, const CWorldArmy& army, const CPt2iList& path, double dReach, uint32_t nWithin,
                       uint32_t nBeyond, int& nLines);
    // A queued visitor asking for gold is shown only while the capital holds 250 gold, with the gold it holds
    // then: false when it is not to be shown.
    bool RefreshVisitorGold(CDDDialog& dialog) const;
    int CountExisting(const std::vector<int>& armyIds) const;
    // The army's map sprite (its boat at sea, its ship for a fleet) exists and shows.
    bool IsArmySpriteShown(const CWorldArmy* pArmy) const;
    // One log line of a battle report's figures as it opens.
    static void LogBattleReport(const CDDDlgBattleReport& report, const char* pszHow);
    void AskBattleCommand(const CWorldArmyList& attackers, const CWorldArmyList& defenders, CWorldArmy* pArmy,
                          const CCastle* pCastle, int nDefenderLeaderId);
    void CountCastleBattle(CWorldArmy* pArmy, CCastle* pCastle, bool bAttackersWon);
    bool HandleUngarrisonedCastle(CWorldArmy* pArmy, CCastle* pCastle, CWorldArmyList& attackers,
                                  CWorldArmyList& defenders);

    // Parts of ChangeCityClan (DDModeWrldCityTransfer.cpp).
    void PrepareTransferMessage(const CCastle* pCastle, CNation* pLosing, const CNation* pNew, bool bByForce,
                                int& nKind, std::unique_ptr<CDDDialog>& pDialog, const char*& pszKey);
    void RenewAfterTransfer(CCastle* pNewCapital, int nLosingId, int nNewClanId, const std::vector<int>& formerIds);
    void TreatCapturedCity(CCastle* pCastle, int nNewClanId, int nLeaderId);
    // The lord rises: joins an enemy of his clan or founds one (DDModeWrldRebellion.cpp).
    void Rebel(CCastle* pCastle, CPerson* pLord);
    // Not the player's, or set to be run by the computer (DDModeWrldCastleAI.cpp).
    bool IsCastleComputerRun(const CCastle& castle) const;
    // Parts of a clan's step (DDModeWrldClanAI.cpp). QueueRelationEvents gives each relation event
    // of the player (of the first clan, -1 any) its dialog and takes it out of the campaign's list.
    void RunClanStep(CNation& clan);
    void QueueRelationEvents(int nFirstClanId);
    void ReportBrokenTreaties(CNation& clan, const CNation* pPlayer);
    void HandOutRewards(CNation& clan);
    void EndOldJointAttack(CNation& clan);
    void MakeRulersSpouse(CPerson& ruler, int nChildAge);
    CDDScene* WorkScene() const;
    void OnRulerDied(CPerson& ruler);
    int FindEventSubjectClan(const CEventData& event) const;
    void RunRebelAction(int nPersonId);
    CPerson* CreateSpouseCandidate(CPerson& person);
    void SetLoadingText(const char* pszKey);
    bool TakeCampaign();
    void BuildGeography();
    void SetUpCastlesAndArmies();
    void LoadArmyImages(int nColour);
    // Parts of the frame step (DDModeWrldFrame.cpp).
    void WalkMovingArmy();
    // On screen, one 60-pixel step of the view toward the walking army once it comes within 150 pixels of the
    // view's edge; true while the view need not move or once it has caught up.
    bool BringViewToArmy(const CWorldArmy& army);
    bool IsPlayersRulerDead() const;
    // Parts of the end of turn (DDModeWrldEndTurn.cpp).
    bool TakeNextArmyToWalk();
    CNation* FindNextClanToPlay() const;
    void StartClanTurn(int nClanId);
    void EndSeason();
    void RunSeasonAbilities();
    void QueueStrongestClans();
    void WarnOfOldAge();
    void OfferClanToPlayer(const CNation& clan, const CNation& player);
    CDDImageSet* NewSet(const char* pszPath, int nId, int nRows, int nColumns, bool bColourKey);
    // Parts of the sprite set-up (DDModeWrldScreenSprites.cpp).
    void CreateCitySprites(CCastle& city);
    void InitButtons(CDDScrollScene& scene);
    void InitStatusFrame(CDDScrollScene& scene);
    void InitMarkerPools(CDDScrollScene& scene);
    void InitPortSprites(CDDScrollScene& scene);
    void PlaceMarker(int nId, const CPt2i& point, int nColumn);
    // The clouds' top layer: under the status area and under the army management panel.
    int GetCloudLayer() const;
    // The army management panel's layer in the scene: under the minimap's frame, the status strip and the
    // panel buttons.
    static int GetArmyPanelLayer(const CDDScene& scene);
    // The clouds' sprites go with the scene; the campaign keeps the clouds.
    void ForgetCloudSprites();
    // Parts of the input (WrldInput*.cpp).
    void ZoomBy(double dStep);
    void ZoomToPreset(double dPreset);
    void StepPersonList(int nDelta, int nArrowId);
    void EndTurnFromInput();
    CDDSprite* InputSprite(int nId) const;
    int SpriteColumn(int nId) const;
    void SetSpriteColumn(int nId, int nColumn);
    bool IsInputButton(const CDDSprite& sprite) const;
    bool PressArmyInfoButton(int nId);
    void PressFortify(CWorldArmy& army);
    void PressDisplayToggle(int nId, CWorldArmy& army);
    void PressMapButton(CDDSprite& sprite, const CPt2i& point);
    void PressToggleButton(int nId);
    void PressCityButtons(int nId);
    void PressPolicy(int nId);
    void PressNinja();
    void PressCityArmyEntry(int nId);
    void PressCompositionSprite(int nId);
    void ReleaseCompositionButton(int nId);
    void ClickMap(CDDSprite* pSprite);
    void ClickCity(int nCityId);
    void ClickCityAlarm(int nCityId);
    void ClickArmy(CWorldArmy* pArmy);
    void ShowArmyInPanel(CWorldArmy* pArmy);
    void HideShownArmy();
    void CommitPlannedMove(CWorldArmy& army);
    // A click in move mode that orders the selected army's march (or waits for a reachable point); false when
    // the click selects instead.
    bool ClickOrdersMove(CDDSprite* pSprite);
    // A city's or an army's sprite, or a city's mark: what a click selects.
    bool IsSelectionSprite(const CDDSprite* pSprite) const;
    // The army's planned path dropped; the pointer's next move plans it anew.
    void DropPlannedPath(CWorldArmy& army);
    bool ReleaseButton(int nId, const CPt2i& point);
    void RunReleaseCommand(int nId);
    void SendArmyHome(CWorldArmy& army);
    void RotateArmiesOnCell(bool bForward);
    // Input state: Ctrl and Shift held, the city status icons shown.
    bool m_bCtrlDown = false;
    bool m_bShiftDown = false;
    bool m_bCityStatusIcons = false;
    int m_nLastScrollTime = 0;
    // The pointer as the map's messages last placed it (the screen's middle before any).
    CPt2i m_ptPointer{512, 512};

    // Engagements: the count settled, the castles by cell for the searches near a point, the retreat's reach.
    int m_nEngagementCount = 0;
    CWrldCastleBuckets m_CastleBuckets;
    CUIntMap m_RetreatReach;
    CWorldArmyList m_ArmyAnimListA;
    CWorldArmyList m_ArmyAnimListB;
    CWrldEngagementAnim m_EngagementAnim;
    CWrldClanColors m_ClanColors;   // holds the map from clan id to base colour
    CColorConversionDB m_ColorConversionDB;
    CWrldModeStartInfo m_StartInfo;
    bool m_bRevealAll = false;
    int m_nInfluenceDisplay = 1;
    CWrldInfluenceDisplay m_InfluenceDisplay;
    int m_nCityOverlayType = 4;
    int m_nPersonSortType = 2;
    std::unique_ptr<CCampaignData> m_pCampaignData;
    int m_nMapWidth = 0;
    int m_nMapHeight = 0;
    CPt2i m_ViewOrigin;
    bool m_bArmyMoveMode = false;
    int m_nTargetId = -1;
    int m_nScrollInterval = 20;
    int m_nAnimInterval = 20;
    int m_nPathDotCount = 0;
    int m_nPathDotCount2 = 0;
    bool m_bShowSupplyLine = true;   // the supply line button
    bool m_bShowMinimapAlerts = true;
    CWorldArmy* m_pSelectedArmy = nullptr;
    CWorldArmy* m_pEngagingArmy = nullptr;
    int m_nSelectedCityId = -1;
    CCastle* m_pSelectedCity = nullptr;
    bool m_bQuietMode = false;
    // Owned dialogs waiting to be shown; the per-frame update shows the front one while none is open.
    std::list<std::unique_ptr<CDDDialog>> m_MessageQueue;
    // The computer clans' ninja missions aimed at the player's clan this turn (not owned).
    std::list<CJob*> m_PlayerTargetMissions;
    // Events of the event database waiting, and the one being handled (null when none).
    std::list<std::unique_ptr<CEventData>> m_PendingEvents;
    std::unique_ptr<CEventData> m_pCurrentEvent;
    // Death notices of the player's clan waiting at their cities until the player opens them.
    std::list<std::unique_ptr<CDDDialog>> m_MarkerList;
    // Event dialogs: the one open without a scene, and who is told of each raised.
    std::unique_ptr<CDDDialog> m_pHeadlessDialog;
    CWrldDialogSink* m_pDialogSink = nullptr;
    bool m_bEventBoxShown = false;
    int m_nArmyPanelTab = 1;
    std::unique_ptr<CIntList> m_pNewArmyPersonIds;
    int m_nHoverSpriteId = -1;
    // The cell the preview path was last planned to: the pointer moving within it plans nothing new.
    CPt2i m_ptPreviewCell{-1, -1};
    // The view is on its way to the walking army (which came near its edge) until it has caught up.
    bool m_bViewFollowsWalk = false;
    int m_nDragSpriteId = -1;
    int m_nMarshalId = -1;
    int m_nPanelPersonCount = -1;
    bool m_bPlayerCitySelected = true;
    int m_nArmyInfoArmyId = -1;
    int m_nDivisionSize = 1;
    int m_nDivisionSizeLimit = -1;
    CIntList m_CloudIds;
    int m_nCityPortraitSpriteId = -1;
    CPersonList m_PersonList;   // borrowed persons
    int m_nFrameCounter = 0;
    // The frame step's consistency check of the army list: armies a frame, and the place of the next.
    static constexpr size_t ARMY_CHECK_SLICE = 64;
    size_t m_nArmyCheckNext = 0;
    // The geography: path finder, harbours and the nearest-open-cell map.
    CWrldGeography m_Geography;
    CDDScene* m_pWorkScene = nullptr;
    bool m_bReleased = false;
    int m_nTransferCount = 0;   // castles handed over by ChangeCityClan
    int m_nCaptureCount = 0;
    int m_nRebellionCount = 0;
    bool m_bLeaving = false;
    int m_nSavedCampaigns = 0;
    // The turn engine's state.
    bool m_bComputerTurnStarted = false;
    // Set while the turn is being ended; a morale boost clears it, and a boosted army's animation
    // repeats while it is clear and ends after its last frame once it is set again.
    bool m_bEndTurnInProgress = true;
    bool m_bHoldAtPlayerTurn = false;
    bool m_bHeldAtPlayerTurn = false;
    CWorldArmy* m_pMovingArmy = nullptr;
    std::vector<int> m_ClanTurnsTaken;   // clans that had their turn in this computer turn
    CPt2i m_ptViewCentre;
    int m_nLogicalTime = 0;
    int m_nLastArmyStepTime = 0;
    int m_nLastMarkerTime = 0;
    int m_nLastArmyAnimTime = 0;
    int m_nAnimationTicks = 0;
    int m_nMarkerUpdates = 0;
    int m_nArmyAnimationFrames = 0;
    int m_nSeasonsEnded = 0;
    float m_fCloudScale = 1.0f;
    // The map's panels.
    bool m_bArmyInfoPanelUp = false;
    bool m_bArmyInfoPanelClearing = false;
    bool m_bCityPanelOpen = false;
    bool m_bCityPanelSliding = false;
    bool m_bCityPanelPending = false;
    bool m_bCityPanelDirty = false;
    bool m_bArmyPanelOpen = false;
    bool m_bArmyPanelSliding = false;
    bool m_bArmyPanelPending = false;
    uint32_t m_nArmyPanelToggleTime = 0;
    uint32_t m_nCityPanelToggleTime = 0;
    int m_nTurnClanId = -1;
    // What an army's sprites show of it besides its selection, its city's indicator and its animations:
    // where it stands, its cell's count of armies and whether it is the cell's first, the mark of automatic
    // control, its fortification, the ground under a land army (0 land, 1 coast, 2 sea) and, for the first
    // of a cell, its status cell.
    struct SArmyLook {
        CPt2i pos;
        int nCellCount = 0;
        bool bFirst = true;
        bool bAiMark = false;
        bool bFortified = false;
        int nGround = 0;
        CPt2i statusCell;
        bool operator==(const SArmyLook&) const = default;
    };
    // Per army id: its sprites (null where it has none) as taken from the scene named, so the 20-ms
    // refresh reaches them without a look-up, and the last steps of the selection pair and of the army
    // indicator (logical ms). Emptied when the army's sprites are deleted or the work scene changes.
    // What the refresh of an army at rest reads (the scene, the place and the look) comes first, in the
    // record's first two cache lines; the sprites follow.
    struct alignas(64) SArmySprites {
        const CDDScene* pScene = nullptr;
        // The army's cell in its grid and the ground under it, as last worked out for the position, the
        // grid and the maps' stamps held here (GetArmyPlace).
        struct SPlace {
            CPt2i pos;
            const CPathMapInformation* pGrid = nullptr;
            uint64_t nGridStamp = 0;
            uint64_t nLandStamp = 0;
            uint64_t nCodeStamp = 0;
            int nCell = -1;
            int nGround = 0;
            bool bKnown = false;
        } place;
        // The look the last placing showed while the army was at rest (see IsArmyAtRest); bAtRest false
        // when it was not, or nothing was placed since the record was taken.
        SArmyLook restLook;
        bool bAtRest = false;
        CDDSprite* pDot = nullptr;
        CDDSprite* pCount = nullptr;
        CDDSprite* pAiMark = nullptr;
        CDDSprite* pIcon = nullptr;
        CDDSprite* pIndicator = nullptr;
        CDDSprite* pBoat = nullptr;
        CDDSprite* pBoatIndicator = nullptr;
        CDDSprite* pShip = nullptr;
        CDDSprite* apMarks[4] = {};   // morale-up upper and lower, monk upper and lower
        CDDSprite* pDelay = nullptr;
        CDDSprite* apSelect[4][2] = {};   // by relation: upper, lower
        CDDSprite* pArmyIndicator = nullptr;
        std::array<int, 2> anStepTimes = {0, 0};
        // The land icon's row of the last heading shown: the army faces that way again when it leaves
        // its fortification.
        int nHeadingRow = 0;
    };
    std::vector<SArmySprites> m_ArmySprites;
    // The army's record for the scene, taken from the scene when it was taken from another one (or none).
    SArmySprites& GetArmySprites(int nArmyId, CDDScene& scene)
    {
        const auto i = static_cast<size_t>(nArmyId);
        if (i < m_ArmySprites.size() && m_ArmySprites[i].pScene == &scene) return m_ArmySprites[i];
        return TakeArmySprites(nArmyId, scene);
    }
    SArmySprites& TakeArmySprites(int nArmyId, CDDScene& scene);
    void ForgetArmySprites();
    // Per army id, while the stamp is the refresh's: the cell whose list holds the army, that list's size and
    // whether the army is its first. The refresh fills it from one walk over the cells when the campaign's index
    // changed, so that an army's look needs no look-up in the cells' map (one whose cell is another than the one
    // listed looks it up).
    struct SArmyCellEntry {
        int nCell = 0;
        int nCount = 0;
        bool bFirst = false;
        uint32_t nStamp = 0;
    };
    std::vector<SArmyCellEntry> m_ArmyCells;
    uint32_t m_nArmyCellStamp = 0;
    // The campaign's cell index revision m_ArmyCells was listed under (0: none).
    uint64_t m_nArmyCellsRevision = 0;
    void ListArmyCells();
    // Places and steps the army's sprites on the scene, made first where the army has none. With
    // bSkipAtRest an army at rest whose look is the one last placed is passed over: its sprites, written
    // by nothing else while it rests, are as that placing left them.
    void RefreshArmy(CDDScrollScene& scene, CWorldArmy& army, const int* pnHeading, bool bSkipAtRest);
    // With bCellsListed the cells listed by ListArmyCells this refresh are read first.
    SArmyLook GetArmyLook(const CWorldArmy& army, bool bCellsListed, SArmySprites::SPlace& place) const;
    // The army's cell index in its grid and the ground code under it (0 land, 1 coast, 2 sea), worked out
    // again only when the position, the grid or a map it reads has changed since the place was filled.
    const SArmySprites::SPlace& GetArmyPlace(const CWorldArmy& army, SArmySprites::SPlace& place) const;
    // Not selected, on land, without a delay mark, an engagement animation or its city's indicator: the
    // army's sprites then show its look alone and stay as they are while the look does.
    bool IsArmyAtRest(const CWorldArmy& army) const;
    // 0 the player's own, 1 a military ally's, 3 an enemy's, 2 any other (the selection pair shown).
    int GetArmyRelation(const CWorldArmy& army) const;
    void PlaceArmySprites(CDDScrollScene& scene, CWorldArmy& army, SArmySprites& sprites, const SArmyLook& look,
                          const int* pnHeading);
    void StepArmyAnimations(CWorldArmy& army, SArmySprites& sprites);
    void ShowPersonPortrait(int nSpriteId, CPerson* pPerson, CDDSprite* pParent, int x, int y, bool bTiny);
    void ShowUnitRow(CCastle* pCity, int nRow);
    CDDSprite* SetLabelText(int nSpriteId, const std::u16string& text);
    CDDSprite* NewValueLabel(CDDSprite* pParent, int nSpriteId, int nSetId, int x, int y, int nFont);
    void OpenMapDialog(std::unique_ptr<CDDDialog> pDialog);
    // Hides the sprites with ids from the first up to, not including, the end.
    void HideSpriteRange(int nFirst, int nEnd);

    // The map on screen.
    bool m_bScreenStarted = false;
    bool m_bFrameShown = true;
    ClockFunction m_pfnPreviousClock = nullptr;
    CPt2i m_Wind{700, 0};
    int m_nTerrainReloads = 0;
    int m_nLastSeason = -1;
    int m_nLastAnimTime = 0;
    std::vector<int> m_ArmyDelayTimes;   // by army id: the delay animation's last step
    std::vector<uint8_t> m_ArmyDelayShown;   // by army id: 0 once its delay mark is hidden, 1 while it may show
    std::vector<CWrldAnimatedObj*> m_RemovedClouds;   // kept to spare the frame an allocation
};
