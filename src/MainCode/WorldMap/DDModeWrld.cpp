// CDDModeWrld: construction and release of the world map, its start-up phases and its small lookups.
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/Palace/DDDlgPalace.h"

#include <cstdio>
#include <string>

#include "DataStructures/StrUtil.h"
#include "Engine/DDDialog.h"
#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/SavedGameSlotInfo.h"
#include "Platform/FileSystem.h"
#include "Platform/PathResolver.h"
#include "Sound/SoundX.h"
#include "System/Log.h"
#include "System/Profiler.h"

namespace {

// Takes over the start data of the mode before it, brings the world map up in fixed phases and
// tears it down again. Init builds scene and background, switches the clock, loads the campaign,
// and only then adds images, sprites, music and events, which build on it. m_pCampaignData is the
// shared state: the lookups read it and answer with a neutral value while it is null, as before
// loading or after TakeCampaignData. Release can follow any stage of Init, and m_bScreenStarted
// tells it whether the clock has to be given back.
const char* const STATS_FOLDER = "stats";
// Only the month statistics go: the folder may hold the player's own files.
const char* const STATS_FILES = "stats\\results_wrld_cities_month*.xls";

// Converts one char at a time, so each byte of the text becomes one wide character.
CMyWideString Wide(const std::string& text)
{
    std::u16string wide;
    for (char c : text) wide.push_back(STR_CharToWide(c));
    return CMyWideString(wide.c_str());
}

} // namespace

CDDModeWrld::CDDModeWrld(std::unique_ptr<CModeTransition> pPrevious)
    : m_pNewArmyPersonIds(std::make_unique<CIntList>())
{
    // Without a previous mode, or when it yields no start record, m_StartInfo keeps its defaults.
    std::unique_ptr<CWrldModeStartInfo> pStart =
        pPrevious ? pPrevious->TakePayload<CWrldModeStartInfo>() : nullptr;
    if (pStart) {
        m_StartInfo.CopyFrom(*pStart);
        // The campaigns are moved rather than copied: they change owner, and the start record is
        // left without them.
        m_StartInfo.m_Campaigns = std::move(pStart->m_Campaigns);
    }
    // Any other payload goes with the record: nothing may reach it afterwards.
    if (pPrevious) pPrevious->SetPayload(nullptr);
    SetModeID(MODE_WORLD_MAP);
}

CDDModeWrld::~CDDModeWrld()
{
    // The class name is spelled out because a virtual call in a destructor does not reach a
    // derived class. After an earlier Release this does nothing.
    CDDModeWrld::Release();
}

void CDDModeWrld::Release()
{
    // Makes a second call harmless, as the destructor calls this again after an explicit release.
    if (m_bReleased) return;
    m_bReleased = true;
    // These lists and the pointers below only refer to armies, persons and cities, so they are
    // dropped without deleting anything, and before the campaign data goes.
    m_ArmyAnimListA.Clear(false);
    m_ArmyAnimListB.Clear(false);
    m_PersonList.Clear(false);
    m_pSelectedArmy = nullptr;
    m_pEngagingArmy = nullptr;
    m_pSelectedCity = nullptr;
    // The cloud sprites are forgotten before the scene is released, so no pointer to them outlives
    // it.
    ForgetCloudSprites();
    ReleaseScene();
    m_pHeadlessDialog.reset();
    m_MarkerList.clear();
    m_PendingEvents.clear();
    m_pCurrentEvent.reset();
    m_pCampaignData.reset();
    m_MessageQueue.clear();
    m_PlayerTargetMissions.clear();
    // Before this flag is set no previous clock has been saved, so there is nothing to put back
    // when Init failed at the background.
    if (m_bScreenStarted) {
        // The clock the map found goes back to the modes and dialogs after it.
        CDDDialog::SetClock(m_pfnPreviousClock);
        CDDMode::SetClock(m_pfnPreviousClock);
    }
    if (CSoundX* pSound = GAME_GetSound()) pSound->UnloadAll();
}

void CDDModeWrld::OnEscMenuClosed(CDDDialog* pEscMenu)
{
    CDDMode::OnEscMenuClosed(pEscMenu);
}

// Drops each reference the map holds to the army, since the campaign deletes it afterwards. A
// pointer kept here would dangle at the next animation step or click.
void CDDModeWrld::OnWorldArmyRemoved(CWorldArmy* pArmy)
{
    m_ArmyAnimListA.Remove(pArmy);
    m_ArmyAnimListB.Remove(pArmy);
    if (m_pEngagingArmy == pArmy) m_pEngagingArmy = nullptr;
    if (m_pSelectedArmy == pArmy) m_pSelectedArmy = nullptr;
    if (m_pMovingArmy == pArmy) m_pMovingArmy = nullptr;
    // The only step here that dereferences the army, hence the test for null.
    if (pArmy) ForgetInfoPanelArmy(*pArmy);
    DeleteArmySprites(pArmy);
    // The open palace forgets the army before the campaign deletes it.
    if (CDDDlgPalace* pPalace = GetOpenPalace()) pPalace->OnWorldArmyRemoved(pArmy);
}

HRESULT CDDModeWrld::Init()
{
    SetScene(std::make_unique<CDDScrollScene>());
    ForgetArmySprites();
    PROFILER_StartTimer("CDDModeWrld::Init-Bkgnd&Minimap", 0);
    // The result is kept until the timer has stopped, so start and stop stay paired on failure
    // too; the data phase does the same.
    const bool bBackground = InitBackgroundAndMinimap();
    PROFILER_StopTimer("CDDModeWrld::Init-Bkgnd&Minimap");
    if (!bBackground) return E_FAIL;
    m_bScreenStarted = true;
    // The old clock must be read before the map's own is set, or Release would put back the map's
    // clock.
    m_pfnPreviousClock = CDDMode::GetClock();
    CDDDialog::SetClock(GetFrameClock);
    CDDMode::SetClock(GetFrameClock);
    // All step timers start from the same moment of the new clock, so the first steps measure from
    // now and not from the old clock's time.
    m_nLogicalTime = static_cast<int>(GetFrameClock());
    m_nLastArmyStepTime = m_nLastMarkerTime = m_nLastArmyAnimTime = m_nLogicalTime;
    PROFILER_StartTimer("CDDModeWrld::Init-Data", 0);
    const bool bData = InitData();
    PROFILER_StopTimer("CDDModeWrld::Init-Data");
    // HasPlayerCapital copes with a missing campaign. A campaign that cannot be shown is not
    // reported as a failed Init: the next mode becomes the main menu and the result is S_OK, with
    // the later phases skipped.
    if (!bData || !HasPlayerCapital()) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::Init: %s; back to the main menu\n",
                  bData ? "the player's clan has no capital" : "no campaign to show");
        SetNextMode(MODE_MAIN_MENU);
        return S_OK;
    }
    // The found nation needs no null test, because HasPlayerCapital has just looked up the same
    // id.
    SelectCity(m_pCampaignData->m_NationList.FindByID(GetPlayerNationID())->m_nCapitalId);
    PROFILER_StartTimer("CDDModeWrld::Init-ImageSets", 0);
    LoadImageSets();
    StartClouds();
    PROFILER_StopTimer("CDDModeWrld::Init-ImageSets");
    PROFILER_StartTimer("CDDModeWrld::Init-Sprites", 0);
    InitSprites();
    PROFILER_StopTimer("CDDModeWrld::Init-Sprites");
    PROFILER_StartTimer("CDDModeWrld::Init-Sound", 0);
    StartMusic();
    PROFILER_StopTimer("CDDModeWrld::Init-Sound");
    PROFILER_StartTimer("CDDModeWrld::Init-Events", 0);
    InitEvents();
    PROFILER_StopTimer("CDDModeWrld::Init-Events");
    PROFILER_StartTimer("CDDModeWrld::Init-Misc", 0);
    InitMisc();
    // Centring waits for the phases above, so it uses the view centre as they left it. GetScene
    // returns the base type, and only a scroll scene can be centred.
    if (auto* pScroll = dynamic_cast<CDDScrollScene*>(GetScene())) pScroll->CenterOn(m_ptViewCentre);
    UpdateDateDisplay();
    PROFILER_StopTimer("CDDModeWrld::Init-Misc");
    return S_OK;
}

bool CDDModeWrld::HasPlayerCapital() const
{
    const CNation* pPlayer =
        m_pCampaignData ? m_pCampaignData->m_NationList.FindByID(m_pCampaignData->m_nPlayerNationID) : nullptr;
    return pPlayer && pPlayer->GetCapital();
}

std::unique_ptr<CCampaignData> CDDModeWrld::TakeCampaignData()
{
    // The listener is detached first, since the campaign now lives on without this mode and would
    // otherwise call back into it. Afterwards m_pCampaignData is null, so a second call returns
    // null and Release has no campaign to delete.
    if (m_pCampaignData) m_pCampaignData->SetListener(nullptr, false);
    return std::move(m_pCampaignData);
}

CDDScene* CDDModeWrld::WorkScene() const
{
    // The work scene goes before the shown one. The result may still be null, so the marker
    // methods test it.
    return m_pWorkScene ? m_pWorkScene : GetScene();
}

void CDDModeWrld::ClearStatsFolder()
{
    // Creating the folder first also leaves it ready for new statistics; when that fails, nothing
    // is deleted.
    if (!PLAT_CreateFolders(STATS_FOLDER)) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::ClearStatsFolder: the folder \"%s\" could not be made\n",
                  STATS_FOLDER);
        return;
    }
    // The found names are used as bare file names, so the folder is put in front of each again.
    for (const std::string& name : PLAT_FindFiles(STATS_FILES))
        PLAT_DeleteFile((std::string(STATS_FOLDER) + "\\" + name).c_str());
}

void CDDModeWrld::ShowPointerMarker(bool bVisible)
{
    CDDScene* pScene = WorkScene();
    if (CDDSprite* pMarker = pScene ? pScene->GetSprite(POINTER_MARKER_ID) : nullptr) pMarker->SetVisible(bVisible);
}

void CDDModeWrld::HideRangeMarkers()
{
    CDDScene* pScene = WorkScene();
    if (!pScene) return;
    // The markers have consecutive sprite ids from RANGE_MARKER_FIRST on; ids without a sprite are
    // passed over.
    for (int n = 0; n < RANGE_MARKER_COUNT; ++n)
        if (CDDSprite* pMarker = pScene->GetSprite(RANGE_MARKER_FIRST + n)) pMarker->SetVisible(false);
}

void CDDModeWrld::HideRouteMarkers()
{
    CDDScene* pScene = WorkScene();
    if (!pScene) return;
    // Works on the DEFENCE_MARKER ids, a separate set from the range markers above.
    for (int n = 0; n < DEFENCE_MARKER_COUNT; ++n)
        if (CDDSprite* pMarker = pScene->GetSprite(DEFENCE_MARKER_FIRST + n)) pMarker->SetVisible(false);
}

int CDDModeWrld::GetClanColorIndex(int nClanId) const
{
    // White stands in for a clan's colour while there is no campaign to look it up in.
    if (!m_pCampaignData) return CWrldClanColors::COLOUR_WHITE;
    return CWrldClanColors::GetClanColorIndex(m_pCampaignData->m_NationList, nClanId);
}

int CDDModeWrld::LookupClanColor(int nClanId) const
{
    // Asks the map's own colour table, not the nation list, so unlike GetClanColorIndex it needs
    // no campaign.
    return m_ClanColors.LookupClanColor(nClanId);
}

int CDDModeWrld::GetPlayerNationID() const
{
    return m_pCampaignData ? m_pCampaignData->m_nPlayerNationID : -1;
}

CDate CDDModeWrld::GetCurrentDate() const
{
    return m_pCampaignData ? m_pCampaignData->m_CampaignMonth : CDate();
}

void CDDModeWrld::DescribeCampaign(CSavedGameSlotInfo& info)
{
    // Without a campaign the slot's record stays as the caller passed it.
    if (!m_pCampaignData) return;
    CLocalTextManager* pTexts = GAME_GetTextManager();
    // A missing text manager, tag or text yields an empty string, so the date is still put
    // together and no null pointer is passed on.
    const auto textOf = [pTexts](const std::string& key) -> const char16_t* {
        const CTextBlock* pBlock = pTexts ? pTexts->GetTextBlockByTag(key.c_str()) : nullptr;
        return pBlock && pBlock->GetText() ? pBlock->GetText() : u"";
    };
    const CDate date = GetCurrentDate();
    // A negative year picks the BCE prefix. Months count from 0 while the text tags count from 1,
    // so month 0 asks for the tag ending in MONTH1.
    info.m_strCampaignDate = CSavedGameSlotInfo::MakeCampaignDate(
        textOf(date.GetYear() < 0 ? "LOCALTEXT_VRS_WRLD_GAMEMENU_BCE_PREFIX" : "LOCALTEXT_VRS_WRLD_GAMEMENU_AD_PREFIX"),
        date.GetYear(), textOf("LOCALTEXT_VRS_WRLD_GAMEMENU_MONTH" + std::to_string(date.GetMonth() + 1)));
    const CNation* pClan = m_pCampaignData->m_NationList.FindByID(m_pCampaignData->m_nPlayerNationID);
    // The id is stored even when no nation has it; the name, colour, flag and leader are then left
    // alone.
    info.m_nClanId = m_pCampaignData->m_nPlayerNationID;
    if (!pClan) return;
    info.m_strClanName = Wide(pClan->m_strName.GetText());
    info.m_nClanColour = GetClanColorIndex(pClan->m_nId);
    char szFlag[96];
    // The flag number is padded to three digits, so 7 gives cmn_btn_NationFlag007.bmp, and a
    // negative number falls back to 000. The size argument keeps the text within the buffer.
    std::snprintf(szFlag, sizeof szFlag, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                  pClan->m_nFlagNumber < 0 ? 0 : pClan->m_nFlagNumber);
    info.m_strFlagPicture = szFlag;
    if (CPerson* pRuler = pClan->m_pRuler) {
        info.m_nLeaderId = pRuler->m_nId;
        info.m_strLeaderName = Wide(pRuler->m_szFullName);
        // The slot keeps the bare name of the ruler's small portrait, which the save dialog finds in the
        // portraits' folder (a stored path would be refused as a picture outside it).
        std::string portrait = pRuler->GetPortraitFileName(true);
        // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so a bare name is
        // kept whole.
        portrait.erase(0, portrait.find_last_of("\\/") + 1);
        // The last four characters are taken as the extension: face.bmp becomes faceMini.bmp. A
        // shorter name, such as an empty one, is stored unchanged, as the replacement would start
        // before its beginning.
        if (portrait.size() >= 4) portrait.replace(portrait.size() - 4, 4, "Mini.bmp");
        info.m_strLeaderPortrait = portrait.c_str();
    }
}
