// CDDModeBattle3D: the battle mode (mode 4): one battle from its description to the hand-over, with its
// weather, effects and replay; it runs headless when it has no 3D scene.
#pragma once

class CDeployedBattleInfo;

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Battlefield/PopupMessageDataSet.h"
#include "MainCode/Battlefield/TerrainRectDB.h"
#include "MainCode/Battlefield/WeatherParamSet.h"
#include "MainCode/Multiplayer/BattleLockstep.h"
#include "MainCode/Multiplayer/BattleNetQueue.h"
#include "MainCode/Multiplayer/ReplayBttlData.h"
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Units/BattleInfo.h"
#include "MainCode/Units/UnitList.h"
#include "Math/Pt2i.h"

class CBattlefield;
class CArmy;
class CBattleResultInfo;
class COrder;
class CTerrain;
class CWeatherParamSet;
class CUnit;

class CDDModeBattle3D : public CDDMode {
public:
    // Seconds since the epoch: the seed of a battle that is neither replayed nor networked.
    using SecondsClock = int64_t (*)();
    // The millisecond clock that paces the frames (the platform's by default).
    using MillisecondClock = uint32_t (*)();

    // Free ids of short-lived scene objects: taking pops the highest remaining id, an ended effect gives
    // its id back, and nothing is made while the stack is empty.
    class CIdStack {
    public:
        void Fill(int nFirst, int nCount);
        // -1 when empty.
        int Take();
        void Give(int nId);
        int GetCount() const { return m_nCount; }
        int GetCapacity() const { return static_cast<int>(m_Ids.size()); }

    private:
        std::vector<int> m_Ids;
        int m_nCount = 0;
    };

    // A fire column on a burning structure: its instance id, field point and picture frame (0 to 9).
    struct SFireColumn
    {
        int nId;
        CPt2i ptField;
        int nFrame;
    };

    static constexpr int DUST_ID_FIRST = 110597;
    static constexpr int SMOKE_ID_FIRST = 130598;
    static constexpr int STRUCTURE_SMOKE_ID_FIRST = 140599;
    static constexpr int PROJECTILE_ID_FIRST = 150609;
    static constexpr int EFFECT_ID_COUNT = 10000;
    static constexpr int PROJECTILE_ID_COUNT = 2500;
    // Weather kind 5: one of 0 to 4 drawn as the battle starts.
    static constexpr int WEATHER_RANDOM = 5;

    // Takes the battle description from the previous mode's record (deleted here); a missing record or
    // payload leaves the empty description.
    explicit CDDModeBattle3D(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeBattle3D() override;

    // The seed and the replay, the battlefield, the weather, the armies, the terrain object database, the
    // structures and flags, the effect ids and the start of the battle. A replay that cannot be played starts
    // no battle and asks for the main menu; E_FAIL when the terrain object database does not load.
    HRESULT Init() override;
    void Release() override;
    // The frame step (DDModeBattle3DFrame.cpp): paced by the tick interval, m_nActionsPerRender frames a
    // processed call; the end tests; the hand-over once the battle is over.
    HRESULT SpecificAction() override;
    // One simulation frame: the frame counter first, the due orders before any army acts.
    void ProcessFrame();
    void UpdateTimerVars();
    // The end tests, from the local army's view (slot 0's without a local army).
    bool AreAllEnemiesGone() const;
    bool AreAllFriendsGone() const;
    bool AreAllEnemiesBeaten() const;
    // Every queued order now due, in queue order; an entry for a missing army or division is dropped.
    void ProcessDispatchedOrders();
    // One army-level order; the army keeps a copy of the plan orders, the caller deletes the order.
    void ExecuteArmyOrder(CArmy* pArmy, COrder* pOrder);
    // A move button's offset turned for an army facing the compass point (0 north, 1 east, 2 south, 3 west).
    static CPt2i TurnArmyOffset(int nCompass4, const CPt2i& offset);
    // The battlefield's checksum continued with the frame counter, the queue's size and next frame, the
    // weather's kind, the firing list and the volley stack's count.
    uint32_t GetStateChecksum() const;
    // Writes the replay of a recorded battle, runs the replay loop, hands the result over.
    bool SetNextMode(int nNextMode) override;

    // The weather (DDModeBattle3DWeather.cpp).
    void InitWeather();
    // The kind a random weather becomes for the draw w (1 to 100), the campaign's month (-1 without a
    // campaign) and the ground kind.
    static int ChooseWeatherKind(int w, int nMonth, int nGroundKind);
    void ProcessWeather();
    void CreateDustAndUnitSplashes();
    void CreateDustForUnit(const CUnit& unit);
    void CreateDust(const CPt2i& ptField, int nPicture, double dAlpha, double dFade, double dGrowth, double dScale,
                    double dThreshold);
    void CreateUnitSplash(const CPt2i& ptField, double dA, double dB, bool bFoot, double dC, double dD);
    void CreateStructureSmokeAndFire();
    void CreateStructureSmoke(const CPt2i& ptField, int nPicture, double dAlpha, double dFade, double dGrowth,
                              double dScale, double dThreshold, const float afVelocity[3]);
    void CreateFireColumn(const CPt2i& ptField, int nId);
    // Every fire column one frame on (a rendered frame that processed simulation frames).
    void AdvanceFireColumns();

    // The replay (DDModeBattle3DReplay.cpp). Reading seeds the main stream; false when the file is refused.
    bool ReadReplay();
    bool WriteReplay();
    // The replay loop's next battle: a replay picked with equal chances; false (no draw) without one.
    bool StartNextReplayOfLoop();

    // Start-up steps that the headless battle needs now; the scene's, sound's and network's come later.
    void InitRandomSeed();
    // The battlefield (loaded unless one was adopted) takes the description's terrain id.
    bool InitBattlefield();
    // Reads the terrain object database (file FILEID_TERRAIN_OBJECT_DB) into m_TerrainRectDB; false, with the
    // error in the log, when it does not open or read.
    bool LoadTerrainObjectDB();
    void InitEffectIds();
    // The frame counter from 0, the start view, and the battlefield's route points: every node point of its path
    // controller.
    void BeginBattle();
    // The last loading phase: structure dressing, flags and camps, the battle begun, the troops on their free
    // points with their first orders, and the reserves' markers.
    void OpenBattle();

    // For tools and tests: a battlefield built elsewhere, the seconds clock, the fog option, the folder
    // that holds the replays (the game's replay folder by default).
    void AdoptBattlefield(std::unique_ptr<CBattlefield> pBattlefield);
    static void SetSecondsClock(SecondsClock pfnClock);
    static void SetMillisecondClock(MillisecondClock pfnClock);
    void SetFogOption(bool bOn) { m_bFogOption = bOn; }
    void SetReplayFolder(const std::string& folder) { m_ReplayFolder = folder; }

    // --- Formation sets, armies and the opening (DDModeBattle3DArmies.cpp, DDModeBattle3DOpening.cpp) ---
    // The formation files of the battle.
    static constexpr int FILEID_DEFAULT_FORMATIONS = 3725;
    static constexpr int FILEID_CURRENT_FORMATIONS = 3726;
    static constexpr int FILEID_FORMATION_DATABASE = 3727;
    static constexpr int FILEID_DATABASE_COMPUTER_FORMATIONS = 3728;
    // The database keeps at most this many army formations before it learns a battle.
    static constexpr int MAX_LEARNED_FORMATIONS = 1000;
    // Activation values of a division: no special state, held back, no activation.
    static constexpr int ACTIVATION_NONE = -1;
    static constexpr int ACTIVATION_HELD_BACK = -2;
    static constexpr int ACTIVATION_NEVER = 0x7FFFFFFF;
    // Reads the formation sets (the replay's when one is played back), builds an army for every side that takes
    // part, links the armies, sets their morale and draws their AI modes. True always.
    bool InitArmyData();
    // The set a computer side's army is built from: the computer's set, or the database picks when only these
    // hold the side's formation.
    CFormationSet& ComputerSetFor(const CArmyInfo& side);
    // The hand-over's write of the formations: the database learns the battle under GAME_FLAG_RECORD_DATABASE,
    // else the local player's set goes to file 3726. Nothing without a local army (headless, played back).
    void WriteFormationsBack();
    // Reads the database (3727), learns the local army's recorded formations with the battle's result and
    // writes it back; a database that does not read starts empty.
    void UpdateFormationDatabase();
    // The database's pruning and learning: formations with a slot on the army's own point and the unavailable
    // ones that follow them go, then the oldest beyond MAX_LEARNED_FORMATIONS, then every unavailable one;
    // the recorded formations ("dBase Formation %d") count the result and are appended, not owned.
    static void LearnFormations(CFormationSet& database, const CArmyFormationList& recorded, bool bWon);
    // The three battle sounds' picks (files 7061-7065, 7066-7070, 7071-7075): drawn in every battle, with or
    // without sound, since they belong to the battle's draws.
    void InitSound();
    // The battlefield file's mesh-built structures (no meshes headless), the defence points and the structure
    // lists, then the emitter points.
    void InitStructureDressing();
    // The fortifications' smoke and fire points (drawn), after the battlefield's structures are complete.
    void InitEmitterPoints();
    // Both flags of every army, in the army list's order: kind by civilisation, the battlefield's flag points
    // for the army of slot 1, else the army's own place; each takes its kind's database record and enters the
    // cells. The same with or without a scene, so that a drawn and a headless battle stay one battle.
    void InitFlags();
    // The terrain object kind of an army's flag for its civilisation (500 for one outside 1 to 9).
    static int FlagKindOf(int nCivilization);
    static constexpr int FILEID_TERRAIN_OBJECT_DB = 3724;
    // Every division and unit onto free ground. True always.
    bool PlaceUnitsOnFreePoints();
    // Castle flags, the commanders' levels, every division's first order, the units' first orders, then the
    // reserves.
    void GiveInitialOrders();
    void ScheduleReserves();
    // The army slot whose side counts as friendly: the local army's, else slot 0's.
    int GetViewSlot() const { return m_nLocalArmySlot >= 0 ? m_nLocalArmySlot : 0; }
    CFormationSet m_LocalHumanPlayerFormationSet;
    CFormationSet m_ComputerFormationSet;
    // The deployment's database picks (file 3728), read when a computer army's formation is none of
    // m_ComputerFormationSet's: a side that picked from the database before a later side's consultation
    // failed (which turns the database off for the battle) still fights in its pick.
    CFormationSet m_DatabasePickFormationSet;
    CFormationSet m_PlayerFormationSets[2];
    // The file ids of the three battle sounds drawn by InitSound.
    int m_anBattleSoundFiles[3] = {-1, -1, -1};
    // Remarks for the local player (the reserves' commanders); owns its records.
    CPopupMessageDataSet m_PopupMessages{true};
    // The reserve schedule's base delay and remark value R, kept for the tools.
    int m_nReserveDelay = 0;
    int m_nReserveRemarkValue = 0;
    // The terrain object database: the records of the flags' kinds.
    CTerrainRectDB m_TerrainRectDB;
    // --- end of formation sets, armies and the opening ---

    // --- The battle on screen. Init builds the scene (a C3DScrollScene on the game's renderer, or one adopted by a
    // tool) between the terrain object database and the structures; headless (no scene) every step below that
    // draws is skipped, while what the simulation holds is made alike. ---
    // The scene as the battle's scroll scene; null headless.
    class C3DScrollScene* GetScrollScene() const;
    // The scene on the game's renderer, unless one was adopted; none without a renderer.
    void CreateScene();
    // The passes of a rendered frame that processed simulation frames, after them: unit billboards, division
    // markers, structure frames, dressing objects, projectiles, weather instances, fire columns; then the
    // weather sound, the portraits and their icons, the battle music. They write instances, scene objects and
    // sprites only; every draw they make comes from stream 1.
    void RunDrawPasses();
    // The start of a battle that no one on this machine plays (no local army): the camera looks at slot 0's
    // army the way it faces, over its lord's division (its first division without one); the field's middle
    // without an army. A local army starts behind itself (ViewFromBehindArmy, from BeginBattle).
    void LookAtViewArmy();
    // The lighting of the battlefield's dressing: its first material lights what stands on the field, its second
    // the shadows laid on the ground.
    const class CMaterial& GetLightingMaterial(bool bShadow) const;
    // Copies the colours and shininess (the lighting) and keeps the tint flag, the filters, the wrap and the
    // texture of the destination.
    static void CopyMaterialLighting(class CMaterial& dest, const class CMaterial& source);

    // --- Scene construction, order panels, portrait icons, loading and end boxes (DDModeBattle3DScene*.cpp) ---
    // The terrain, sky, HUD sprites, order panels, portraits and minimap; false when the minimap cannot be made.
    bool InitScene();
    // The loading box and its progress bar (percent), the scene drawn at once; nothing headless.
    void OpenLoadingDialog();
    void SetLoadingProgress(int nPercent);
    // The box over the loading bar that says the game waits for the opponent (a two-player battle's start).
    void ShowOpponentWaitBox(bool bShow);
    // The loading box closed, the cursor shown, the battle help on the first battle.
    void FinishLoading();
    // The minimap markers of the reserves that arrive later.
    void CreateReserveMarkers();
    // Ends the units' markers' mapping onto this mode's minimap (its scene goes).
    void ForgetMarkerScene();
    // The portraits of the local army's divisions and their status icons, once per processed frame.
    void RefreshPanelPortraits();
    // The minimap picture of a battlefield: its own when that file opens, else the default one; a name that
    // holds a path character ('/', '\\', ':') or ".." gets the default, logged.
    static void GetMinimapFileName(const char* pszBattlefieldName, std::string& fileName);
    // The eight army order buttons and the eight division order buttons (121 to 128) in the panel's cells at the
    // origin, hidden, each with its tooltip. True always.
    bool InitArmyOrderPanel(const CPt2i& origin);
    bool InitDivisionOrderPanel(const CPt2i& origin);
    // The army set is shown only outside a replay.
    void ShowArmyOrderButtons();
    void HideArmyOrderButtons();
    void ShowDivisionOrderButtons();
    void HideDivisionOrderButtons();
    // The status icons of a portrait (its children), made on the first call and afterwards only looked up by id
    // and set: stars, the red cross (bShowCross), the current order, morale and strength, health, the royal
    // family icon and the grade. Nothing without the slot's army or the commander's division.
    void RefreshIconsOnPanelPortrait(class CDDSprite* pPortrait, int nDivision, class CPerson* pCommander,
                                     bool bLarge, int nArmySlot, bool bShowCross);
    // The icons' cells: the morale column (4 below 1.0 to 0 from 1.4), the strength row of a bar of nRows rows
    // (0 full, nRows - 1 empty), the health row (0 to 19) and the order picture (0 to 7 in the order move,
    // charge, attack, stand ground, defence, regroup, retreat, formation; defence for an unknown code).
    static int GetMoraleLevel(double dMoraleFactor);
    static int GetStrengthRow(int nUnits, int nMaxUnits, int nRows);
    static int GetHealthRow(int nHitPoints);
    static int GetOrderPicture(int nOrderCode);
    // The dialog queue: a dialog opens at once when none is open, else waits its turn.
    void ShowDialog(std::unique_ptr<class CDDDialog> pDialog);
    void UpdateDialogQueue();
    // Opens the dialog now; the first-time help, once it opens, is written down as seen in the options.
    void OpenDialogNow(std::unique_ptr<class CDDDialog> pDialog);
    int HandleDialogClosing(class CDDDialog* pDialog) override;
    // The army or division order buttons after the selection, while the lower panel shows its first page.
    void UpdateOrderPanel();
    // The victory or defeat box 15 s after an end is seen (never in a replay); with a scene only.
    void WatchForEndBox(uint32_t dwNow);
    // --- The player's ways out of a battle with the mouse (DDModeBattle3DEndInput.cpp) ---
    // The army order type of a button 5 to 11 and its target (an offset from the army for the moves); -1 for
    // any other id.
    static int GetArmyButtonOrderType(int nButtonId, CPt2i* pTarget);
    // The order of an army order button, to the local army.
    void OnArmyOrderButtonClicked(int nButtonId);
    // The end button shows its second column while pressed; released over it, the battle ends.
    void PressEndButton(const CPt2i& pt);
    void ReleaseEndButton(const CPt2i& pt);
    void OnEndButtonClicked();
    void OpenEndBox(bool bVictory);
    // The frame-rate texts 6 to 8, visible while m_bShowFPS is set.
    void ShowFrameRates();
    // The sprite of the side-panel portrait of a division number (0 to 24); null when it has none.
    class CDDSprite* GetPanelPortrait(int nDivision) const;
    static constexpr int DIALOG_TAG_END_BOX = 39;
    static constexpr int TEXT_END_BATTLE = 2781;
    static constexpr int TEXT_KEEP_FIGHTING = 2782;
    static constexpr int END_BOX_DELAY = 15000;
    static constexpr int END_BUTTON_SPRITE = 4;
    static constexpr int PORTRAIT_COUNT = 25;
    // -1 until the scene is built; 0 is the page of the portraits and the order buttons.
    int m_nPanelPage = -1;
    bool m_bShowFPS = false;
    float m_fCurrentFPS = 0.0f;
    float m_fAverageFPS = 0.0f;
    float m_fMinFPS = 100.0f;
    bool m_bEndDialogShown = false;
    uint32_t m_dwEndTime = 0;
    bool m_bEndedByLocalPlayer = false;
    uint32_t m_dwDialogOpenTime = 0;
    // The first-time help waits in the queue (behind the loading box and any popup of the opening orders).
    bool m_bFirstHelpWaiting = false;
    // Dialogs waiting until the open one closes, first in first out.
    class CDialogQueue {
    public:
        CDialogQueue();
        ~CDialogQueue();
        CDialogQueue(const CDialogQueue&) = delete;
        CDialogQueue& operator=(const CDialogQueue&) = delete;
        void Push(std::unique_ptr<class CDDDialog> pDialog);
        // Null when empty.
        std::unique_ptr<class CDDDialog> Pop();
        int GetCount() const { return static_cast<int>(m_Dialogs.size()); }

    private:
        std::vector<std::unique_ptr<class CDDDialog>> m_Dialogs;
    };
    CDialogQueue m_PendingDialogs;
    // The division numbers of the first twelve portraits, for the hot keys.
    std::vector<int> m_DivisionHotkeys;
    class CDDSprite* m_apArmyOrderButtons[8] = {};
    class CDDSprite* m_apPanelPortraits[PORTRAIT_COUNT] = {};
    // The steps of InitScene: the local side's flags (hidden), the texts, pitch slider and camera buttons, the
    // side panel's portraits of the local army.
    void BuildNationFlags();
    void BuildTextsAndCameraButtons();
    void BuildPanelPortraits();
    void RefreshFamilyIcon(class CDDSprite& portrait, int nDivision, class CPerson& commander, bool bLarge);
    // --- end of scene construction ---

    // --- Image sets, billboards, field instances and their per-frame placement (DDModeBattle3DBillboards*.cpp) ---
    // The recoloured image sets, every billboard of the battle, the dressing textures and terrain icons.
    bool InitImageSets();
    // The instances of structures, units, highlights, division markers and weather particles; the minimap dots
    // and the end button.
    bool InitSprites();
    // The field's corner in the scene (B3D_GetSceneCorner, before the scene takes the tiles over), and the
    // structures whose stored position is a scene point (flag 0x40) moved onto the field; made alike with or
    // without a scene. The structures, flags and castle flags of the battlefield file convert by this corner.
    void MoveSceneStructuresToField();
    void UpdateUnitBillboard(CUnit& unit);
    void PlaceDivisionMarkers(class CDivision& division);
    void SetStructureFrames();
    void PlaceProjectileInstances();
    void PlaceWeatherInstances();

    // A picture file's billboard: billboard id -1 when the file has none. Texture ids are the base plus the frame.
    struct SBillboardInfo
    {
        int nBillboardId = -1;
        int nAlphaFileId = -1;
        // -1: the sheet is an even grid of rows x columns.
        int nFrameDataFileId = -1;
        int nTextureBase = -1;
        int nRows = 1;
        int nColumns = 1;
        // -1: never recoloured.
        int nColourIndex = -1;
        bool bColourKey = true;
        CPt2i anchor{0, 0};
    };
    // A picture file's screen image set: set id -1 when the file has none.
    struct SImageSetInfo
    {
        int nSetId = -1;
        int nRows = 1;
        int nColumns = 1;
        int nShrinkFileId = -1;
        bool bColourKey = true;
        CPt2i offset{0, 0};
        int nAlphaFileId = -1;
        int nColourIndex = -1;
    };
    // A billboard's direction row and mirror flag (-1: the sheet leaves the flag as it is).
    struct SDirectionRow
    {
        int nRow;
        int nMirror;
    };
    static constexpr int TEXTURES_PER_BILLBOARD = 1500;
    static constexpr int FILEID_UNIT_DOT = 9733;
    static constexpr int FILEID_DETACHMENT_BUTTONS = 9777;
    static constexpr int FILEID_UNIT_HIGHLIGHT = 9774;
    static constexpr int FLAG_DOT_SET_FIRST = 276;
    static constexpr int UNIT_DOT_SET_FIRST = 295;
    static constexpr int UNIT_DOT_SPRITE_OFFSET = 306;
    // The structure kind of the dressing objects the battle adds itself: no icon, no instance.
    static constexpr int DRESSING_KIND = 1001;
    static void GetBillboardInfo(int nFileId, SBillboardInfo& info);
    static void GetImageSetInfo(int nFileId, SImageSetInfo& info);
    // The first file id of a unit sheet; -1 for none. Civilisation 9's playable clans have their own sheets.
    static int GetUnitSheetFileId(int nCivilization, int nType, int nColour, int nClan);
    static SDirectionRow GetDirectionRow(int nRows, const COrientation& facing, const COrientation& camera);
    // Row 0 at full health, the last of the rows at none.
    static int GetHighlightRow(int nRows, int nHitPoints, int nMaxHitPoints);
    static int GetUnitKey(const CUnit& unit);
    static int GetUnitHighlightId(const CUnit& unit) { return GetUnitKey(unit) + 80044; }
    // The instance id of a structure; -1 for a dressing object or an id outside the range.
    static int GetStructureInstanceId(const CTerrain& structure);
    // The colour of an army slot from the battle description's sides (18, the uncoloured slot, outside them).
    int GetArmyColour(int nSlot) const;
    void GetUnitBillboardFileIds(const CUnit& unit, int& nFileId, int& nSecondFileId) const;
    int GetUnitBillboardId(const CUnit& unit) const;
    void LoadBillboard(int nFileId);
    void LoadImageSet(int nFileId);
    // The icon billboard of a structure's kind, once per kind; none for a kind outside the terrain object
    // database or an icon name that would leave the folder (logged).
    void LoadTerrainIcon(const CTerrain& structure);
    // The colour table, read once per battle (an unreadable one stays empty: pictures keep their purple).
    const class CColorConversionDB& GetColourTable();
    // The colour table's conversion from purple to a colour; null for none.
    const class CColorConversion* FindColourConversion(int nColour);
    // The field's top-left corner in the scene, from the terrain tiles' vertices (alike with or without a scene).
    CPt2i GetFieldCorner() const { return m_ptFieldCorner; }
    static constexpr int PORTRAIT_SET_FIRST = 318;
    // The portrait sets of the local army's division generals that the scene build has not made.
    void LoadPortraitSets();
    // The battlefield's detail-texture objects and water boxes: textures, meshes and scene objects.
    void LoadDetailTextures();
    void LoadWaterBoxes();
    // A field point's instance placed at the point's ground height + 4 in the scene.
    void PlaceOnField(class CBillboardInst& instance, const CPt2i& ptField) const;
    void CreateEndButton(class C3DScrollScene& scene);
    // A unit's instance, minimap dot and (local army) highlight.
    void CreateUnitInstances(class C3DScrollScene& scene, CUnit& unit);
    // An effect's picture frame: frames since its start by its period, wrapped when it loops, else held on the last.
    static int GetEffectFrame(int nFrameCounter, int nStart, int nPeriod, bool bLoops, int nFrames);
    // A projectile's direction row for its step and the camera's heading.
    static int GetProjectileRow(const CPt2i& step, const COrientation& camera);
    // The scene instance of a dust or smoke effect (its picture the billboard), and its removal when the effect
    // ends, so that a taken-again id finds its place free; nothing headless.
    void CreateEffectInstance(int nId, int nBillboard);
    void RemoveEffectInstance(int nId);
    // The billboard of a fire column (6548) at its field point, lifted 104 above the ground, see-through, at
    // its frame; none without a scene or when the id is taken.
    void CreateFireColumnInstance(int nId, const CPt2i& ptField, int nFrame);
    // A name from data that stays in its folder: no '/', '\\', ':' or "..".
    static bool IsSafeDataName(const char* pszName);

    CPt2i m_ptFieldCorner{0, 0};
    std::shared_ptr<class CColorConversionDB> m_pColourTable;
    // Instances by unit key, filled with the sprites, so that the frame's passes look nothing up.
    std::vector<class CBillboardInst*> m_UnitInstances;
    std::vector<class CBillboardInst*> m_HighlightInstances;
    // The weather particles' instances by particle index.
    std::vector<class CBillboardInst*> m_ParticleInstances;
    // The scene the instances were made in (the unit pass reads its camera once per unit without a cast).
    class C3DScene* m_pInstanceScene = nullptr;
    // What the unit pass of a rendered frame computes once rather than per unit: the field widened by the view
    // margin, the camera's compass points and the local army's slot.
    struct SUnitPass
    {
        int nLeft = 0;
        int nTop = 0;
        int nRight = 0;
        int nBottom = 0;
        int nCameraCompass8 = 0;
        int nCameraCompass16 = 0;
        int nLocalSlot = -1;
    };
    SUnitPass MakeUnitPass() const;
    // Every unit's billboard and highlight (UpdateUnitBillboard for each, the frame's values computed once).
    void PlaceUnitBillboards();
    void PlaceUnitBillboard(CUnit& unit, const SUnitPass& pass);
    // The direction row from compass points computed once per frame: GetDirectionRow's result.
    static SDirectionRow GetDirectionRow(int nRows, const COrientation& facing, const SUnitPass& pass);
    // The octant of a projectile's step by its instance id, kept with the step it came from: a step never changes
    // in flight, and an id taken again with another step has its octant computed again.
    struct SProjectileOctant
    {
        CPt2i step{0, 0};
        int nOctant = -1;
    };
    std::vector<SProjectileOctant> m_ProjectileOctants;
    int GetProjectileOctant(int nInstanceId, const CPt2i& step);
    // --- end of image sets and billboards ---

    // --- Dressing objects, camps and the battle's sound (DDModeBattle3DDressing*.cpp, DDModeBattle3DSound.cpp) ---
    // Every army outside a castle gets its camp behind division 0; made alike with or without a scene.
    void InitCamps();
    void AnimateDressingObjects();
    // The loading music (sound 31), looped while the battle loads; stopped and unloaded by FinishLoading.
    void PlayLoadingMusic();
    void StopLoadingMusic();
    void UpdateWeatherSound();
    void StartBattleMusic();
    // What a dressing object's maker fills in: mesh and picture, frames, flag word, owner and bearer.
    struct SDressingSpec
    {
        std::string meshName;
        std::string textureName;
        int nFrameCount = 1;
        unsigned nFlags = 0;
        int nArmySlot = -1;
        CUnit* pBearer = nullptr;
        bool bSeparateMesh = false;
    };
    // The scene object of a kind-1001 placement record (its mesh shared per file name unless separate, its
    // picture through the dressing texture cache, lit like the field); null without a scene or when the
    // mesh does not load.
    class CMeshObject* LoadTerrainObject(class CTerrainObjRecord& record, bool bSeparateMesh);
    // Gives a structure already in the structure list its placement record, its scene object id (record id +
    // the object offset while the mesh reads, else -1, with or without a scene) and its states.
    void MakeDressingObject(CTerrain& structure, const SDressingSpec& spec, const class CTerrainRectRecord* pRecord);
    // Whether a mesh of the terrain folder loads; asked headless and on screen alike.
    bool IsDressingMeshReadable(const std::string& meshName);
    // The generals' and captains' flags on the battalions of every division with a commander, and the castle
    // flags of the army of slot 1.
    void InitCommanderFlags(CArmy& army);
    void InitCastleFlags(CArmy& army);
    // The family name an army's flags show ("Vorsan" without one).
    std::string GetFlagFamilyName(const CArmy& army) const;
    // The colour of a network battle's player who leads the army slot; -1 otherwise.
    int GetFlagColour(int nArmySlot) const;
    // The height of a field point above the platform of the structure standing there; 0 without one.
    double GetHeightAbovePlatform(const CPt2i& ptField, double dHeight);
    // The renderer texture of a dressing picture: one id per file name for the whole battle.
    int GetDressingTexture(const std::string& textureName);
    // Squares of 500 from the field's corner, as many as the field's extents rounded to 500s give, each with
    // the mean ground height sampled every 16 units on the field.
    void InitSoundZones(class CSoundX& sound) const;
    // The weather loop that sounds (28 wind, 29 rain, 30 snow), -1 for none.
    static int ChooseWeatherSound(int nParticleKind, float fPrecipitation, float fFogDensity);
    // The battle cry that acknowledges a division order of a kind to the local player; -1 for none.
    static int GetOrderAcknowledgementSound(int nOrderKind);
    void PlayOrderAcknowledgement(int nOrderKind) const;
    // The sound manager's ambient and playlist steps, once per simulation frame; they only sound.
    void UpdateSoundManager();
    // The battlefield file's structures get their scene objects (meshes shared per file name).
    void DressMeshStructures();
    // The army's two flags as dressing objects (their structures and states made by InitFlags).
    void DressArmyFlags(CArmy& army);
    // A new kind-1001 structure appended to the structure list with the next free id.
    CTerrain& AddDressingStructure();
    // The dressing objects drawn per frame, with the structure's angle-step count their rotation was last built
    // from.
    struct SDressingObject
    {
        CTerrain* pStructure;
        class CMeshObject* pObject;
        unsigned nTurnSteps;
    };
    void AnimateDressingObject(SDressingObject& dressing, const class CRect& bounds, const CPt2i& corner, float fPhase);
    std::vector<SDressingObject> m_DressingObjects;
    std::map<std::string, int> m_DressingTextureIds;
    // Shared pointers: their deleters are made where they are filled, so this header needs neither class.
    std::shared_ptr<class CStructureMeshes> m_pDressingMeshes;
    // GetHeightAbovePlatform's list, kept so that a drawn frame allocates nothing.
    std::shared_ptr<class CTerrainList> m_pPlatformStructures;
    // The sound manager no longer hears from the scene's camera, which goes with the mode.
    void ReleaseSound();
    bool m_bBattleMusicStarted = false;
    bool m_bLoadingMusicPlaying = false;
    bool m_bSoundCameraAttached = false;
    // --- end of dressing objects and sound ---

    // --- Keys, formation-order panels, general popups, chat and ESC (DDModeBattle3DKeys*.cpp) ---
    // Key-down, key-up and character messages; true when the battle took the message.
    bool HandleBattleKeyMessage(uint32_t nMessage, MSG_WPARAM wParam, MSG_LPARAM lParam);
    void HandleKeyDown(int nVirtualKey);
    void OnKeyUp(int nVirtualKey);
    void HandleChar(int nChar);
    // The hot key slot (0 to 11) of a virtual key; -1 for none.
    static int GetHotkeySlot(int nVirtualKey);
    void UseDivisionHotkey(int nSlot);
    // Y: the waiting division order (else the waiting army order) given where the troops stand.
    void GiveWaitingOrderInPlace();
    // The minimap with its frame, buttons, dots and reserve arrows, and the view triangle.
    void SetMiniMapVisible(bool bVisible);
    bool m_bCtrlHeld = false;
    bool m_bShiftHeld = false;
    bool m_bMiniMapVisible = true;
    static constexpr int MAX_ACTIONS_PER_RENDER = 10;
    static constexpr int MIN_TICK_INTERVAL = 20;
    static constexpr int MAX_TICK_INTERVAL = 150;

    // ESC in the battle: escape not allowed goes to the main menu; an open first (army) or second (division)
    // panel is closed; a blocked ESC does nothing. True when the battle took ESC.
    bool HandleEscapeFirst() override;
    bool IsFirstPanelOpen() const;
    bool IsSecondPanelOpen() const;
    void CloseFirstPanel();
    void CloseSecondPanel();
    // ESC does nothing while the chat line is typed, the battle hands over or the army departs.
    bool IsEscBlocked() const;
    // The game speed read again (the menu's options may have changed it); the other player hears that the
    // menu closed.
    void OnEscMenuClosed(class CDDDialog* pEscMenu) override;
    bool ModeTakesText() const override { return m_bChatEntryOpen; }
    // R is the retreat order here: F12 starts and stops recording frames.
    bool IsRecordingKey(uint32_t nMessage, MSG_WPARAM wParam) const override;
    const char* GetRecordingKeyName() const override { return "F12"; }
    // The steps of a frame call that serve the player: the chat (two-player battle) and the next popup.
    void RunPlayerSteps(uint32_t dwNow);

    // The chat of a two-player battle (DDModeBattle3DKeysChat.cpp).
    static constexpr int CHAT_CARET_TEXT = 35;
    static constexpr int CHAT_ENTRY_TEXT = 36;
    static constexpr int CHAT_LINE_TEXT_FIRST = 9;
    static constexpr int CHAT_MAX_LINES = 25;
    static constexpr int CHAT_MAX_CHARS = 255;
    static constexpr uint32_t CHAT_LINE_LIFE = 2000;
    static constexpr uint32_t CARET_BLINK = 500;
    void OpenChatEntry();
    void HandleChatChar(int nChar);
    // A received chat message (the type byte first, then the zero-terminated UTF-16 line, little-endian);
    // shown as text. False (logged) for a message without a line.
    bool OnChatMessage(const uint8_t* pData, size_t nSize);
    void AddChatLine(const std::u16string& line);
    void ProcessChat(uint32_t dwNow);
    // The network part sends m_szChatSent to every player.
    void SendChatLine();
    bool m_bChatEntryOpen = false;
    std::u16string m_szChatEntry;
    std::u16string m_szChatSent;
    uint32_t m_dwCaretBlinkTime = 0;
    std::vector<int> m_ChatLines;
    uint32_t m_dwChatLineTime = 0;
    // The text ids free for chat lines: 9 to 33 at the start.
    static std::vector<int> MakeChatLineIds();
    std::vector<int> m_FreeChatLineIds = MakeChatLineIds();
    int m_nChatLinesSent = 0;

    // General popups (DDModeBattle3DKeysPopups.cpp).
    static constexpr int DIALOG_TAG_POPUP = 38;
    static constexpr uint32_t POPUP_DISPLAY_TIME = 7000;
    // The emotion ("Excite", "Normal", "Sad", "") and text id of a message id; false for an id that shows
    // nothing (logged when it is not one of them).
    static bool GetPopupLook(int nMessageId, const char*& pszEmotion, int& nTextId);
    bool ShowNextPopup();
    void DisplayPopup(const class CPopupMessageData& record);
    // The popup of text 2866 or 2869 takes the division it names off the side panel.
    void HandleReservePopupClosed(class CDDDialog* pPopup);

    // Formation-order panels (DDModeBattle3DKeysPanels.cpp).
    static constexpr int ARMY_PANEL_FRAME = 20332;
    static constexpr int ARMY_PANEL_FIRST_BUTTON = 20333;
    static constexpr int ARMY_PANEL_NEXT = 20534;
    static constexpr int ARMY_PANEL_PREVIOUS = 20535;
    static constexpr int DIVISION_PANEL_FRAME = 20536;
    static constexpr int DIVISION_PANEL_FIRST_BUTTON = 20537;
    static constexpr int DIVISION_PANEL_NEXT = 20738;
    static constexpr int DIVISION_PANEL_PREVIOUS = 20739;
    static constexpr int PANEL_MAX_BUTTONS = 201;
    static constexpr int PANEL_CELLS_PER_PAGE = 16;
    // The slot table of n formations: buttons numbered from 0, the page-turn marker where a page is full.
    static std::vector<int> MakePanelSlots(int nFormations, int nFirstButton, int nMarker);
    void InitFormationOrderPanels(const CPt2i& reference);
    void DrawArmyFormationPreview(int nImageSet, int nFormationId);
    void DrawDivisionFormationPreview(int nImageSet, int nFormationId);
    void ShowArmyFormationPanel();
    void HideArmyFormationPanel();
    void ShowDivisionFormationPanel();
    void HideDivisionFormationPanel();
    void ShowArmyFormationPage(int nPage);
    void ShowDivisionFormationPage(int nPage);
    // The left button's steps of the panels: before any other hit test, after the common button step, and on
    // the release.
    void FormationPanelsLButtonDownFirst(const CPt2i& pt);
    void FormationPanelsLButtonDownLast(const CPt2i& pt);
    void FormationPanelsLButtonUp(const CPt2i& pt);
    struct SFormationPanel
    {
        int nFrame;
        int nFirstButton;
        int nNext;
        int nPrevious;
        std::vector<int> buttonIds;
        std::vector<int> formationIds;
        int nPage = 0;
    };
    SFormationPanel m_ArmyPanel{ARMY_PANEL_FRAME, ARMY_PANEL_FIRST_BUTTON, ARMY_PANEL_NEXT, ARMY_PANEL_PREVIOUS, {}, {}, 0};
    SFormationPanel m_DivisionPanel{DIVISION_PANEL_FRAME, DIVISION_PANEL_FIRST_BUTTON, DIVISION_PANEL_NEXT,
                                    DIVISION_PANEL_PREVIOUS, {}, {}, 0};
    int GetPanelPageCount(const SFormationPanel& panel) const;
    void SetPanelShown(SFormationPanel& panel, bool bShown);
    void ShowPanelPage(SFormationPanel& panel, int nPage);
    bool IsPanelShown(const SFormationPanel& panel) const;
    // --- end of keys, panels, popups, chat and ESC ---

    CBattlefield* GetBattlefield() const { return m_pBattlefield.get(); }
    int GetWeatherKind() const { return m_nWeatherKind; }
    const std::vector<SFireColumn>& GetFireColumns() const { return m_FireColumns; }
    CIdStack& GetDustIds() { return m_DustIds; }
    CIdStack& GetSmokeIds() { return m_SmokeIds; }
    CIdStack& GetStructureSmokeIds() { return m_StructureSmokeIds; }
    CIdStack& GetProjectileIds() { return m_ProjectileIds; }

    // The core of the battle.
    std::unique_ptr<CBattlefield> m_pBattlefield;
    // Owns its campaign (deleted at release unless the hand-over took it).
    CBattleInfo m_BattleInfo;
    // The deployment's hand-over, kept while the battle runs: it owns the persons read for the battle.
    std::unique_ptr<CDeployedBattleInfo> m_pHandOver;
    // Orders waiting for their frame, in the order of (frame, army slot, division).
    COrderInformationList m_DispatchedOrders;
    CReplayBttlData m_ReplayData;
    int m_nLocalArmySlot = -1;
    int m_nActionsPerRender = 1;
    // The least time in ms between two processed calls (the options' game speed).
    int m_nTickInterval = 0;
    uint32_t m_dwLastProcessTime = 0;
    bool m_bBattleOver = false;
    // Queue entries executed since the battle began.
    int m_nExecutedOrders = 0;
    // Written when the frame step of a two-player battle finishes a processed frame: what it cost in ms, its
    // drawing included, at least NET_MIN_FRAME_COST_MS and the game speed's interval; the exchange sends it.
    static constexpr uint32_t NET_MIN_FRAME_COST_MS = 100;
    uint32_t m_dwLastFrameProcessingTime = NET_MIN_FRAME_COST_MS;
    // How long the last drawing of the scene took, in ms.
    uint32_t m_dwLastDrawTime = 0;
    uint32_t GetNetFrameCost(uint32_t nMeasured) const;
    HRESULT Draw() override;

private:
    // The battlefield's light direction and fog (colour, density, range, mode) to the scene.
    void ApplyBattlefieldLighting();
    // The weather's light colour, fog colour and density to the scene.
    void ApplyWeatherLighting(const CWeatherParamSet& current);
    void BuildWeatherTimeline(int nKind);
    int DrawWeatherKind() const;
    void ReturnFinishedEffectIds();
    void SmokeFromStructure(CTerrain& structure);
    void FireOnStructure(CTerrain& structure);
    std::string GetReplayPath(const char* pszName) const;
    std::unique_ptr<CBattleResultInfo> MakeBattleResult();
    // Empties the description's player lists under their lock: the session's players are the network setup's
    // business once the battle has handed over.
    void ForgetNetworkPlayers();

    // The army whose view the end tests take: the local army's slot, or slot 0's.
    const CArmy* GetViewArmy() const;

    static SecondsClock s_pfnSecondsClock;
    static MillisecondClock s_pfnMillisecondClock;

    // The weather kind of the battle: the description's, or the one drawn for kind 5 (the description
    // keeps 5, so that a replay draws it again).
    int m_nWeatherKind = -1;
    bool m_bFogOption = false;
    CIdStack m_DustIds;
    CIdStack m_SmokeIds;
    CIdStack m_StructureSmokeIds;
    CIdStack m_ProjectileIds;
    std::vector<SFireColumn> m_FireColumns;
    std::string m_ReplayFolder;
    // Recorded: the sides' players as the battle began (a departure hands an army to the computer later on,
    // and its replay re-runs that departure from the order it keeps).
    std::array<CPlayer, CBattleInfo::SIDE_COUNT> m_StartPlayers;
    bool m_bStartPlayersKept = false;

    // Volleys, gun smoke and the wandering scene object (DDModeBattle3DVolleys.cpp); orders issued by the
    // player (DDModeBattle3DPlayerOrders.cpp).
public:
    // The scene object that wanders about the field over the troops.
    static constexpr int WANDERING_OBJECT_ID = 35103;

    // Once per simulation frame: the firing units held at their release frame or launched (the volley
    // stack, GetProjectileIds, gives each flight its id; with the stack empty the unit holds its release
    // frame), gun smoke, the frame's shot sound, then every projectile one frame on and the ended ones'
    // ids given back.
    void ProcessVolleys();
    void CreateSmokePuff(const CPt2i& ptField, int nPicture, double dAlpha, double dFade, double dGrowth,
                         double dScale, double dThreshold, double dHeight);
    // Once per simulation frame, after the volleys; nothing without the scene object.
    void UpdateWanderingMarker();
    // The firing list and the volley stack's count added to a battle checksum.
    uint32_t AddVolleysToChecksum(uint32_t uCrc) const;

    // For tools and tests: a scene built elsewhere.
    void AdoptScene(std::unique_ptr<CDDScene> pScene);

    // A player's order is due two frames ahead (and the frame lead more with a remote player).
    int GetPlayerOrderStartFrame() const;
    // A two-player battle with a remote player: orders travel in the frame record of the lockstep exchange.
    bool HasRemotePlayer() const;
    // Routes one order of the player: into the outgoing frame record's orders with a remote player, else into
    // the queue of dispatched orders (sorted); a recorded battle's replay takes a copy when the order goes
    // straight to the queue (with a remote player the merged frame records are what the replay keeps).
    void RoutePlayerOrder(std::unique_ptr<COrderInformation> pInfo);
    // Every entry of a scheduled-order list (its own start frames kept) routed as an order of the player;
    // the list is left empty. Returns the number routed (entries without an order are dropped).
    int RoutePlayerOrders(COrderInformationList& orders);

    // An order being prepared by the order buttons, the keys or the mouse: the immediate flag (the regroup and
    // retreat buttons), the key flag (each division keeps its place and facing), the facing, the formation id
    // (-1 none) and the target ((-1000, -1000) none).
    struct CPendingDivisionOrder
    {
        bool m_bImmediate = false;
        bool m_bKey = false;
        // --- Mouse input: the gesture's state (the formation button pressed, a target awaited, the facing
        // dragged) ---
        bool m_bPanelOpen = false;
        bool m_bAwaitingTarget = false;
        bool m_bDraggingFacing = false;
        COrientation m_Facing;
        int m_nFormationId = -1;
        CPt2i m_ptTarget{-1000, -1000};
    };
    struct CPendingLocalArmyOrder
    {
        bool m_bImmediate = false;
        // --- Mouse input: as the division record's ---
        bool m_bPanelOpen = false;
        bool m_bAwaitingTarget = false;
        bool m_bDraggingFacing = false;
        COrientation m_Facing;
        int m_nFormationId = -1;
        CPt2i m_ptTarget{-1000, -1000};
    };
    static constexpr int ORDER_KIND_FORMATION = 0x10000;
    // The order kind of the division order buttons 121 to 128; -1 for any other id.
    static int GetDivisionOrderKind(int nButtonId);
    // One order per selected division of the local army from the pending division order (a formation change
    // takes the first division's kind for all); the pending order is then cancelled, selection or not.
    void IssueDivisionOrders(bool bKeepLayout);
    // One order for the local army as a whole from the pending army order, then cancelled.
    void IssueLocalArmyOrder();
    void CancelDivisionOrder();
    void CancelLocalArmyOrder();

    // The selected division numbers of the local army, in selection order.
    std::vector<int> m_SelectedDivisions;
    CPendingDivisionOrder m_DivisionOrder;
    int m_nDivisionOrderKind = -1;
    CPendingLocalArmyOrder m_LocalArmyOrder;
    int m_nLocalArmyOrderType = -1;
    bool m_bDivisionPanelPicked = false;
    // Player indexes of the remote players of a two-player battle (empty headless).
    std::vector<int> m_RemotePlayerIndexes;
    // Frames by which a two-player battle schedules its orders ahead.
    int m_nFrameLead = 5;

    // --- Two-player battle: messages, lockstep, departures (DDModeBattle3DNet.cpp) ---
    static constexpr int GAME_KIND_TWO_PLAYERS = 2;
    // The army order by which the computer takes over an army whose player left.
    static constexpr int ARMY_ORDER_DEPARTURE = 19;
    // The longest wait for the opponent's loaded message and the departure's way out.
    static constexpr uint32_t OPPONENT_WAIT_MS = 30000;
    // The loaded wait's length (OPPONENT_WAIT_MS; tests shorten it).
    static inline uint32_t s_nLoadedWaitMs = OPPONENT_WAIT_MS;
    // The longest wait of a machine that leaves for its departure to run here, at the frame the other machine
    // runs it: on a loaded machine a turn of frames takes seconds. The link of a peer that has gone is lost sooner.
    static constexpr uint32_t DEPARTURE_WAIT_MS = OPPONENT_WAIT_MS;
    static constexpr uint32_t RESEND_MS = 5000;
    // Network thread: queues what the game thread reads, acknowledges and signals the rest.
    HRESULT HandleNetMessage(void* pvContext, uint32_t dwMessageId, void* pMessage) override;
    // From InitArmyData: the players of the description, the remote ones' indexes, the host, the exchange.
    void InitNetworkPlayers();
    // Sends the loaded message and waits, holding no lock, until every remote player has loaded and
    // acknowledged ours, left, or the session ended; false after s_nLoadedWaitMs without them.
    bool WaitForOpponent();
    // Before a frame: the received messages, departures, the exchange; clears bProcess while the frame
    // may not run yet.
    void MultiplayerChecks(bool& bProcess);
    // After a frame: its checksum for the other machine.
    void AfterNetworkFrame();
    void MP_ProcessReceivedMessages();
    // One received message, checked by the catalogue and then by the battle's state.
    void MP_HandleMessage(const uint8_t* pData, uint32_t nSize, uint32_t nSenderId);
    void MP_SendBattleOver();
    void MP_SendArmyDefeated(uint32_t nPlayerId, int nIndex);
    void MP_SendEscMenuState(bool bOpened);
    void OnEscMenuOpened() override;
    // The defeated armies stop; the remote players whose army is beaten hear it until they acknowledge.
    void EndDefeatedArmies();
    // The local player leaves by the ESC menu: the departure order goes out as the last order.
    void LeaveNetworkBattle();
    // The transport of the battle's messages (the session manager unless a test's is given).
    void SetNetTransport(INetTransport* pTransport) { m_pNetTransport = pTransport; }
    INetTransport* GetNetTransport() const;
    // The local player index (-1 outside a two-player battle).
    int GetLocalPlayerIndex() const { return m_nLocalPlayerIndex; }
    bool IsLeaving() const { return m_bLeaving; }
    // The departure ran here, or its time is up.
    bool IsLeaveDone() const;
    // The departure order: the computer leads the army from this frame on.
    void RunDeparture(CArmy& army);
    // The remote player who leads an army slot; null for none.
    const CBattleLockstep::SPeer* FindRemoteOfArmy(int nArmySlot) const;
    CBattleLockstep m_Lockstep;
    CBattleNetQueue m_NetQueue;
    // The other machine's checksums wait apart: a full message queue never drops a frame's comparison.
    CBattleNetQueue m_ChecksumQueue;
    // The host's record, shared with the description's player block.
    std::shared_ptr<class CMultiPlayerInfo> m_pHostPlayer;
    // Written by the network thread.
    std::atomic<bool> m_abBattleOverAcked[2] = {false, false};
    std::atomic<bool> m_abArmyOutAcked[2] = {false, false};
    std::atomic<bool> m_abChatAcked[2] = {false, false};
    std::atomic<bool> m_abDeparted[2] = {false, false};
    std::atomic<bool> m_bHostMigrated{false};
    std::atomic<uint32_t> m_nMigratedHostId{0};
    std::atomic<bool> m_bOpponentPaused{false};
    uint32_t m_adwBattleOverSendTime[2] = {CBattleLockstep::NEVER, CBattleLockstep::NEVER};
    uint32_t m_adwArmyOutSendTime[2] = {CBattleLockstep::NEVER, CBattleLockstep::NEVER};
    // Messages refused by the checks, for the tools and tests.
    int m_nRefusedMessages = 0;
    // A remote player's link went without his departure: the battle lost its opponent.
    bool IsPeerLost() const { return m_bPeerLost; }
    // A departure order of the army has run or waits in the queue.
    bool HasDepartureOf(int nArmySlot) const;

private:
    struct SLoadedState
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool abLoaded[2] = {false, false};
        bool abAcked[2] = {false, false};
        bool bSessionEnded = false;
    };
    void SignalLoaded(int nIndex, bool bLoaded, bool bAcked);
    // The departed players' armies go to the computer by a departure order due at once.
    void TakeOverDepartedPlayers();
    void QueueDeparture(int nArmySlot);
    // The link to a remote player went without his departure: logged, and said on screen.
    void ReportPeerLost(int nIndex);
    bool m_bPeerLost = false;
    int ArmySlotOfIndex(int nIndex) const;
    // The player index of a sender, from the table the network thread reads; -1 for a stranger.
    int NetIndexOfSender(uint32_t nPlayerId) const;
    // The session ids of the remote players by index (0: none), written by the game thread only.
    std::atomic<uint32_t> m_anNetPeerIds[2] = {0, 0};
    // The session ids of the players who left by index (0: none), game thread only: what their machines sent
    // before they went is theirs, not a stranger's, and is dropped without a word.
    uint32_t m_anLeftPeerIds[2] = {0, 0};
    bool IsLeftPlayer(uint32_t nPlayerId) const;
    // The line that tells the player that the player of the index left and the computer leads his army.
    void ShowPlayerLeft(int nIndex);
    SLoadedState m_Loaded;
    INetTransport* m_pNetTransport = nullptr;
    int m_nLocalPlayerIndex = -1;
    bool m_bLeaving = false;
    // The loaded wait ran out: the battle never began, and the main menu follows with no departure and no replay.
    bool m_bGameAborted = false;
    uint32_t m_dwLeaveTime = 0;
    int m_nStallJitter = 0;
    bool m_abDepartureRun[4] = {false, false, false, false};
public:
    // --- Two-player battle: the end (decisive army, wait for the acknowledgements), the other player's pause,
    // the chat's repeats; and the special cheat click ---
    // Of the armies standing and not beaten, the first of the strongest (CArmy::GetStrength (true, true)); null
    // for none.
    void PickDecisiveEnemyArmy();
    // The battle ended here: true while a remote player has acknowledged neither the battle-over message nor
    // the army-out message sent to it, the messages repeated every RESEND_MS; false once all have, or
    // OPPONENT_WAIT_MS after the wait began. Holds no lock: the frame step asks again at its next call.
    bool IsWaitingForBattleOverAcks();
    CArmy* m_pDecisiveArmy = nullptr;
    // The other player's ESC menu: the paused-game picture (scene sprite 2) shown while it is open.
    static constexpr int OPPONENT_PAUSED_SPRITE = 2;
    void ShowOpponentPaused(bool bPaused);
    // The line last sent (m_szChatSent) to one player (nIndex 0 or 1) or, for -1, to all; each repeated by
    // ProcessChat every RESEND_MS until that player acknowledges it.
    void MP_SendChat(uint32_t nPlayerId, int nIndex);
    uint32_t m_adwChatSendTime[2] = {CBattleLockstep::NEVER, CBattleLockstep::NEVER};
    // Ctrl with the left button on a unit of any army wounds its division's leader by 10 hit points (never to
    // death): only with the campaign's hidden spot 2 asked, and never in a replay, a recorded battle or a
    // two-player battle, where a change outside the orders would part the battle from its record.
    static constexpr int CHEAT_SPOT_BIT = 0x2;
    static constexpr int CHEAT_WOUND = 10;
    bool IsCheatClickAllowed() const;
    void RunCheatClick(const CPt2i& pt);
    // When the wait for the acknowledgements began; NEVER before.
    uint32_t m_dwBattleOverWaitStart = CBattleLockstep::NEVER;
    // --- end of the two-player battle ---
    // --- Mouse input, selection and the camera (DDModeBattle3DInput.cpp, DDModeBattle3DSelection.cpp,
    // DDModeBattle3DCamera.cpp) ---
    // Whether a key is down (bit 0x8000), by virtual key: the platform's by default, replaced by tests.
    using KeyStateReader = int16_t (*)(int nVirtualKey);
    static void SetKeyStateReader(KeyStateReader pfnReader);
    // The battle's mouse messages (the wheel, the buttons, the moves), then the base's handling of every message.
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;
    // The handlers read the pointer of the last mouse move; wParam gives Shift (4) and Ctrl (8).
    void HandleMouseMove(MSG_WPARAM wParam);
    void HandleLButtonDown(MSG_WPARAM wParam);
    void HandleLButtonUp(MSG_WPARAM wParam);
    void HandleRButtonDown(MSG_WPARAM wParam);
    // Notches of the wheel's delta (truncated) to zoom steps: one forward 2, two 4, four 9.
    static int GetWheelZoomStep(MSG_WPARAM wParam);
    // A unit's billboard id taken apart: false for an id that is no unit of an army slot 0 to 3.
    struct SUnitObjectId
    {
        int nSlot = -1;
        int nDivision = -1;
        int nBattalion = -1;
        int nUnit = -1;
    };
    static bool DecodeUnitObjectId(int nId, SUnitObjectId& id);
    // The unit of a billboard id; null for an id that names none.
    CUnit* FindUnitByObjectId(int nId) const;
    // The unit whose billboard is under a screen point; null for none (or headless).
    CUnit* PickUnitAt(const CPt2i& screenPt) const;
    // The field point under a screen point (the ground picked, less the field's corner).
    CPt2i PickFieldPoint(const CPt2i& screenPt) const;
    // Selection of the local army's divisions (0 to 24): exclusive clears the rest first. The portraits of
    // selected divisions stand raised by 15 pixels.
    void SelectDivision(int nNumber, bool bSelect, bool bExclusive);
    void ClearDivisionSelection();
    bool IsPortraitRaised(int nDivision) const;
    // The divisions of the local army the rubber band catches, in the army's order.
    void CollectDivisionsInSelectionRect(std::vector<int>& numbers) const;
    // The field point of a division order's target gives the facing: towards the target for one division
    // (its own facing on the spot), the army's facing otherwise.
    COrientation GetDivisionTargetFacing(const CPt2i& ptTarget) const;
    // The camera: a middle drag turns and tilts it, a drag of the minimap's frame turns it about the map's
    // centre; the zoom and view buttons (130 to 138) act on release.
    void RotateCameraByMiddleDrag();
    void RotateCameraByMiniMapDrag();
    void RunCameraButton(int nId);
    // The camera behind the local army, looking the way it faces at the ground 800 ahead of its lord's division
    // (its first in play without one), zoomed fully in and tilted to its flattest; nothing without a division
    // in play. The battle starts with it; the camera-views button calls it again.
    void ViewFromBehindArmy();
    // The arrow keys and the screen's edges move the camera, with Ctrl they turn and tilt it; paced by the
    // options' scroll speed.
    void ScrollCameraByKeys();
    // Whether a field point (or the ground under a screen point) lies in the area the restricted view allows:
    // the local army's divisions' bounds widened by a fifth of the field's width except on the side it faces.
    bool IsInRestrictedView(const CPt2i& pt, bool bIsScreenPoint) const;
    // The cursor through the renderer (the platform's without one): the cross while an order awaits its target.
    static void SetBattleCursor(int nCursor);
    static constexpr int PORTRAIT_RAISE = 15;
    static constexpr int NO_ANCHOR = -1000;
    CPt2i m_ptMiddleDragAnchor{NO_ANCHOR, NO_ANCHOR};
    CPt2i m_ptMiniMapDragAnchor{NO_ANCHOR, NO_ANCHOR};
    int m_nPressedCameraButton = -1;
    bool m_abPortraitRaised[PORTRAIT_COUNT] = {};
    // The least time between two steps of the keys' camera (the options' scroll speed / 5) and the last step.
    int m_nKeyScrollInterval = 0;
    uint32_t m_dwLastKeyScrollTime = 0;
    bool m_bRestrictedView = false;
    // The battle camera's zoom limits, taken when the scene is built: the keys and buttons that go back to the
    // starting, nearest or farthest zoom keep to them while the free camera (F3) is on.
    float m_fZoomMax = 95.0f;
    float m_fZoomMin = 80.0f;
    // Set by the first mouse move: until then the pointer's position is no position, and no edge scrolls.
    bool m_bPointerKnown = false;
    // --- end of mouse input, selection and the camera ---

private:
    class C3DScene* Get3DScene() const;
    // A unit held at its release frame; r is the precipitation level in percent.
    void HoldVolley(CUnit& unit, int r);
    // Held: the volley stack is empty and the unit holds its release frame; nothing: the unit had no
    // projectile waiting.
    enum EVolley { VOLLEY_LAUNCHED, VOLLEY_HELD, VOLLEY_NOTHING };
    EVolley LaunchVolley(CUnit& unit);
    void ReportShotSound(const CUnit& unit);
    // A new order record of the local army due at the player's start frame.
    std::unique_ptr<COrderInformation> NewPlayerOrder(int nDivision) const;
    // The kind to give a division: a formation change gives the division's own kind, which the remaining
    // selected divisions then get too.
    int TakeDivisionOrderKind(const class CDivision& division);
    void IssueImmediateDivisionOrders(const class CArmy& army);
    void IssueGroupDivisionOrders(const class CArmy& army, bool bKeepLayout);

    // Remembers whether the wandering object walked in its last step, across battles.
    static bool s_bMarkerWasMoving;
    // Scratch lists: the units leaving the firing list this frame, the units under the wandering object.
    CUnitList m_VolleyDone;
    CUnitList m_MarkerFriends;
    CUnitList m_MarkerOthers;
};

// Lets the mode factory build the battle mode (mode 4) from a transition that carries a battle description
// (DDModeBattle3DRegister.cpp).
void B3D_RegisterBattleMode();
