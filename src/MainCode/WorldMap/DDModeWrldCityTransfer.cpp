// CDDModeWrld: castles changing hands, the annexation of a clan, new clans and the display hooks they renew.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/DDDialog.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DlgCapitalMoved.h"
#include "MainCode/Dialogs/DDDlgCapturedCity.h"
#include "MainCode/Dialogs/DlgNationColorChange.h"
#include "MainCode/Dialogs/DlgNationElimination.h"
#include "MainCode/Dialogs/DlgNewNation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/CampaignEndInfo.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "DataStructures/PathMapInformation.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldCastleFlags.h"
#include "MainCode/WorldMap/WrldClanColors.h"
#include "MainCode/WorldMap/WrldEventForms.h"
#include "MainCode/WorldMap/WrldEventKeys.h"
#include "MainCode/WorldMap/WrldSupply.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

constexpr int SHOGUN_CLAN = 4;
// The overlay's two buttons (either pressed draws it), its picture and its tile sheet.
constexpr int TRANSFER_INFLUENCE_BUTTON = 50178, TRANSFER_TREATY_BUTTON = 50185;
// Both image sets must be loaded in the scene, or UpdateInfluenceMap logs a warning and draws
// nothing.
constexpr int TRANSFER_OVERLAY_SET = 2405, TRANSFER_TILE_SET = 2406;
constexpr int DEATH_CAUSE_CAPTURED = 10;
constexpr int SATISFACTION_REASON_CAPTURED = 8;
// Job bits that TreatCapturedCity counts as a post. Holding any one of them decides whether a
// captured resident dies or how much satisfaction he loses.
constexpr int GOVERNMENT_POSTS = 16 | 32 | 64 | 256 | 512 | 1024 | 0x4000;
constexpr int FILEID_SHOGUN_PLAYER = 10092;
constexpr int FILEID_SHOGUN_COMPUTER = 10093;
// Above the default threshold: a castle changing hands is a line of the play's log.
constexpr int TRANSFER_PLAY_LOG = LOG_LEVEL_ERROR + 1;
const CPt2i DIALOG_POS(213, 171);
const CPt2i CITY_TRANSFER_TEXT_POS(50, 50);

const char* const KEY_SHOGUN_PLAYER = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_PLAYER_KILL_SHOGUN_AND_BECOME_SHOGUN";
const char* const KEY_SHOGUN_COMPUTER = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_AI_KILL_SHOGUN_AND_BECOME_SHOGUN";
const char* const KEY_ELIMINATED_PEACEFUL = "LOCALTEXT_VRS_WRLD_NATIONELIM_MSG_PEACEFUL";
const char* const KEY_ELIMINATED_MILITARY = "LOCALTEXT_VRS_WRLD_NATIONELIM_MSG_MILITARY";
const char* const KEY_CAPTURED_QUESTION = "LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_QUESTION";
const char* const KEYS_CAPTURED_OPTIONS[] = {"LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KILL",
                                             "LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KEEP_GOV",
                                             "LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_DO_NOTHING"};
const char* const KEY_CAPITAL_MOVED = "LOCALTEXT_VRS_WRLD_CAPITAL_MOVED_MSG";
const char* const KEY_NEW_NATION = "LOCALTEXT_VRS_WRLD_NEW_NATION_MSG";
const char* const KEY_COLOR_CHANGE = "LOCALTEXT_VRS_WRLD_NATION_COLOR_CHANGE_MSG";

// The message a transfer prepares before the castle moves: at most one, queued or dropped afterwards.
struct SPreparedMessage {
    enum EKind { NONE, TREASURE, SHOGUN_PLAYER, SHOGUN_COMPUTER, SHELTER_QUESTION, HELP_QUESTION, ELIMINATION };
    // An int and not an EKind, because PrepareTransferMessage fills it through an int reference.
    int eKind = NONE;
    // Stays null for NONE and also for TREASURE, whose question AskForTreasure has already queued.
    std::unique_ptr<CDDDialog> pDialog;
    const char* pszKey = "";
};

// Gives -1 for no clan, which lets callers test the colour without a null check first.
int ClanColour(const CNation* pClan)
{
    return pClan ? pClan->m_nColourId : -1;
}

std::unique_ptr<CDDDialog> NewNotice(int nBackgroundFileId, const char* pszKey)
{
    auto pNotice = std::make_unique<CDDDlgClickableImage>(DIALOG_POS, FILE_GetFileName(nBackgroundFileId).c_str(),
                                                          pszKey, CITY_TRANSFER_TEXT_POS, false);
    pNotice->m_nEventTextIndex = CDDModeWrld::GetEventTextIndex(pszKey);
    return pNotice;
}

// The annexed clan's wars and treaties with the other clan end on both sides.
void DetachClans(CNation& annexed, CNation& other)
{
    // Only the annexed clan is asked, but both enemy sets are cleaned, so neither side keeps an id
    // of a clan about to disappear.
    if (annexed.IsAtWarWith(&other)) {
        annexed.m_Enemies.Remove(other.m_nId);
        other.m_Enemies.Remove(annexed.m_nId);
    }
    // The same steps serve three kinds of treaty through pointers to members: the set and its
    // dates are cleared together on both sides. Only the annexed clan's set is tested, so this
    // relies on treaties being entered with both partners.
    const auto treaty = [&](CIntSet CNation::*pSet, std::map<int, CDate> CNation::*pDates) {
        if (!(annexed.*pSet).Contains(other.m_nId)) return;
        (annexed.*pSet).Remove(other.m_nId);
        (other.*pSet).Remove(annexed.m_nId);
        (annexed.*pDates).erase(other.m_nId);
        (other.*pDates).erase(annexed.m_nId);
    };
    treaty(&CNation::m_MilitaryTreaties, &CNation::m_MilitaryTreatyDates);
    treaty(&CNation::m_PoliticalTreaties, &CNation::m_PoliticalTreatyDates);
    treaty(&CNation::m_TradeTreaties, &CNation::m_TradeTreatyDates);
}

// Ids outlast a transfer where pointers and the clan's own castle list may not, so callers look
// the castles up again afterwards.
std::vector<int> CastleIds(const CCastleList& castles)
{
    std::vector<int> ids;
    for (const CCastle* pCastle : castles)
        if (pCastle) ids.push_back(pCastle->m_nId);
    return ids;
}

// Clan 22's questions when a clan near it falls to another than the player: shelter clan 16's ruler, help a lord
// of clan 14.
struct SDuvaneQuestion {
    // Holds an SPreparedMessage kind, from which ChangeCityClan later knows which event flag to
    // set.
    int m_nKind;
    int m_nFileId;
    const char* m_pszKey;
};
constexpr SDuvaneQuestion SHELTER_QUESTION = {SPreparedMessage::SHELTER_QUESTION, WRLD_FILEID_DUVANE_SHELTER_QUESTION,
                                              WRLD_KEY_DUVANE_SHELTER_QUESTION};
constexpr SDuvaneQuestion HELP_QUESTION = {SPreparedMessage::HELP_QUESTION, WRLD_FILEID_DUVANE_HELP_QUESTION,
                                           WRLD_KEY_DUVANE_HELP_QUESTION};

// Returns one of the two static questions or null; the caller does not own the result. It only
// reads the flags that mark a question as asked. ChangeCityClan sets them later, so a question
// that is prepared but dropped can come up again. pNew must not be null.
const SDuvaneQuestion* FindDuvaneQuestion(const CCampaignData& campaign, const CNation* pLosing, const CNation* pNew,
                                          bool bQuiet)
{
    const int nPlayer = campaign.m_nPlayerNationID;
    if (bQuiet || !pLosing || nPlayer != 22 || pNew->m_nId == nPlayer) return nullptr;
    const CPerson* pRuler = pLosing->m_pRuler;
    // The shelter question needs the losing clan 16 to be led by person 387 with identity 3; under
    // another ruler it is not asked.
    if (!(campaign.m_nClanEventFlagsA & 0x1) && pLosing->m_nId == 16 && pRuler && pRuler->m_nId == 387 &&
        pRuler->m_nIdentity == 3)
        return &SHELTER_QUESTION;
    // A clan 14 at war with the player gets no help question.
    if (!(campaign.m_nClanEventFlagsA & 0x2) && pLosing->m_nId == 14 && !pLosing->IsAtWarWithId(nPlayer))
        return &HELP_QUESTION;
    return nullptr;
}

// The treasure of clan 10's capital taken by the player as clan 12: asked once, queued at once.
bool AskForTreasure(CDDModeWrld& mode, const CCastle* pCastle, const CNation* pLosing, const CNation* pNew)
{
    CCampaignData& campaign = *mode.GetCampaignData();
    if (mode.IsQuietMode() || (campaign.m_nGeneralQuestionFlags & 0x2)) return false;
    if (!pLosing || pLosing->m_nId != 10) return false;
    if (!campaign.m_NationList.FindByID(12) || campaign.m_nPlayerNationID != 12 || pNew->m_nId != 12) return false;
    // Only the fall of the capital itself counts; other castles of clan 10 leave the flag unset
    // and the question still open.
    if (pLosing->m_nCapitalId != pCastle->m_nId) return false;
    // Unlike the other prepared messages, this one is marked and queued before the castle moves,
    // so it does not depend on how the transfer ends.
    campaign.m_nGeneralQuestionFlags |= 0x2;
    mode.QueueEventDialog(WRLD_NewEventQuestion(WRLD_FILEID_TREASURE_QUESTION, WRLD_KEY_TREASURE_QUESTION,
                                                WRLD_EVENT_CATEGORY_GENERAL),
                          WRLD_KEY_TREASURE_QUESTION);
    return true;
}

} // namespace

// Redraws the castle and its harbours in the owner's colours. Without a scene it does nothing, so
// callers need not check whether the map is on display.
void CDDModeWrld::UpdateCastleSprites(CCastle* pCastle)
{
    CDDScene* pScene = WorkScene();
    if (!pScene || !pCastle || !m_pCampaignData) return;
    const std::vector<CWrldSite>& harbours = m_Geography.GetHarbours();
    // A site id doubles as the offset from PORT_SPRITE_FIRST. Ids below 0, beyond the harbour list
    // or beyond the sprite range give null, so a castle without a port falls through safely.
    const auto harbourSprite = [&](int n) {
        return n >= 0 && n < static_cast<int>(harbours.size()) && n < PORT_SPRITE_COUNT
                   ? pScene->GetSprite(PORT_SPRITE_FIRST + n)
                   : nullptr;
    };
    CDDSprite* pHarbour = harbourSprite(pCastle->m_nPortSiteId);
    // The helper gets the reload of a clan's flag pictures as a callback, since that belongs to
    // the mode. If it returns false, the other harbours are left as they are.
    if (!CWrldCastleFlags::UpdateCastleSprites(*pScene, *pCastle, m_pCampaignData->m_NationList, pHarbour,
                                               [this](const CNation& clan) { ReloadClanFlagImageSets(clan); }))
        return;
    // A castle on a coast may be served by several harbour cells: each shows the owner's colour, as at the start.
    if (!pHarbour) return;
    for (const CWrldSite& harbour : harbours)
        if (harbour.m_nCastleId == pCastle->m_nId)
            if (CDDSprite* pOther = harbourSprite(harbour.m_nId)) pOther->SetCol(pHarbour->GetCol());
}

// Redraws the overlay only while one of its two buttons is pressed, that is, its sprite stands at
// column 1. Callers may therefore call it after any change of ownership without paying for a
// hidden picture.
void CDDModeWrld::UpdateInfluenceMap()
{
    CDDScene* pScene = WorkScene();
    if (!pScene || !m_pCampaignData) return;
    const CDDSprite* pInfluence = pScene->GetSprite(TRANSFER_INFLUENCE_BUTTON);
    const CDDSprite* pTreaty = pScene->GetSprite(TRANSFER_TREATY_BUTTON);
    if (!(pInfluence && pInfluence->GetCol() == 1) && !(pTreaty && pTreaty->GetCol() == 1)) return;
    const CDDImageSet* pOverlay = pScene->GetImageSet(TRANSFER_OVERLAY_SET);
    const CDDImageSet* pTiles = pScene->GetImageSet(TRANSFER_TILE_SET);
    if (!pOverlay || !pOverlay->GetImage() || !pTiles || !pTiles->GetImage()) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::UpdateInfluenceMap - the overlay pictures are not loaded\n");
        return;
    }
    // Lives to the end of the method, so the wait cursor covers the whole redraw.
    const CWaitCursor wait;
    m_InfluenceDisplay.UpdateInfluenceMap(*pOverlay->GetImage(), *pTiles->GetImage(), m_pCampaignData->m_InfluenceMap,
                                          m_pCampaignData->m_NationList, GetPlayerNationID(), m_nInfluenceDisplay);
}

// An army with no living person in it is destroyed, whatever soldiers it has. The ids are gathered
// first and the armies destroyed in a second loop, because destroying one during the walk would
// change the list being walked.
void CDDModeWrld::RemoveEmptyWorldArmies()
{
    if (!m_pCampaignData) return;
    std::vector<int> empty;
    for (const CWorldArmy* pArmy : m_pCampaignData->m_ArmyList) {
        if (!pArmy) continue;
        int nLiving = 0;
        for (const CPerson* pPerson : pArmy->m_Persons)
            if (pPerson && pPerson->m_bAlive) ++nLiving;
        if (nLiving == 0) empty.push_back(pArmy->m_nId);
    }
    for (int nId : empty)
        if (CWorldArmy* pArmy = m_pCampaignData->m_ArmyList.FindByID(nId)) m_pCampaignData->DestroyWorldArmy(pArmy);
}

// False as well for a clan that is no longer in the list, so a vanished player clan counts as one
// without castles.
bool CDDModeWrld::NationHasCastles(int nClanId) const
{
    const CNation* pClan = m_pCampaignData ? m_pCampaignData->m_NationList.FindByID(nClanId) : nullptr;
    return pClan && pClan->GetCastleCount() > 0;
}

// Moves a castle to another clan and carries out what follows: messages, empty armies, sprites,
// the end of the campaign and the captured residents. The losing clan may be gone after the move,
// so whatever is needed from it is taken beforehand and people and clans are found again by id.
void CDDModeWrld::ChangeCityClan(CCastle* pCastle, int nNewClanId, bool bByForce, bool bNoCapitalReport,
                                 CPerson* pLeader)
{
    LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::ChangeCityClan - start\n");
    if (!m_pCampaignData || !pCastle) return;
    CCampaignData& campaign = *m_pCampaignData;
    campaign.CheckConsistency();
    CNation* pNew = campaign.m_NationList.FindByID(nNewClanId);
    CNation* pLosing = pCastle->GetNation();
    // An unknown new clan or a castle already owned by it changes nothing, and neither counter
    // moves. ProcessNationAnnexation takes an unmoved transfer counter as its sign to stop.
    if (!pNew || pLosing == pNew) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::ChangeCityClan - end\n");
        campaign.CheckConsistency();
        return;
    }
    const int nLosingId = pLosing ? pLosing->m_nId : -1;
    // The leader is kept by id, as he may no longer exist when the captured city is treated at the
    // end.
    const int nLeaderId = pLeader ? pLeader->m_nId : -1;
    SPreparedMessage prepared;
    // Has to come before the transfer: the message depends on the losing clan's ruler, capital and
    // castle count, which may be gone afterwards.
    PrepareTransferMessage(pCastle, pLosing, pNew, bByForce, prepared.eKind, prepared.pDialog, prepared.pszKey);
    // Holds all castles of the losing clan, since more than the one may change hands in a
    // transfer. An unowned castle is listed alone.
    const std::vector<int> formerIds = pLosing ? CastleIds(pLosing->m_Castles) : std::vector<int>{pCastle->m_nId};

    // Returns the losing clan's new capital, or null if none was chosen. That result drives both
    // the redrawing and the capital report below.
    CCastle* pNewCapital = pCastle->TransferToNation(pNew, bByForce ? 0.9 : 0.25, bByForce);
    // The owner is read back, so a transfer that did not take place is neither logged nor counted
    // as a capture.
    if (pCastle->GetNationID() == nNewClanId) {
        LOG_Write(TRANSFER_PLAY_LOG, "CDDModeWrld: castle %d passes from clan %d to clan %d%s%s\n", pCastle->m_nId,
                  nLosingId, nNewClanId, bByForce ? " by force" : "",
                  nNewClanId == campaign.m_nPlayerNationID ? ", the player's" : "");
        if (bByForce) ++m_nCaptureCount;
    }
    // Runs before the redrawing, so that no sprites are made for armies about to be destroyed.
    RemoveEmptyWorldArmies();
    // Counts every listed castle that left the losing clan, not just the one asked for. If a clan
    // of three castles falls apart and all three leave it, the count rises by 3.
    for (int nId : formerIds)
        if (const CCastle* pFormer = campaign.m_CastleList.FindByID(nId))
            if (pFormer->GetNationID() != nLosingId) ++m_nTransferCount;
    RenewAfterTransfer(pNewCapital, nLosingId, nNewClanId, formerIds);

    CNation* pStill = campaign.m_NationList.FindByID(nLosingId);
    // An id of -1 means that no death is pending.
    const bool bRunning = campaign.m_nPendingDeathID == -1;
    // While the losing clan lives on, at most the capital report is shown. The prepared message is
    // dropped along with its dialog when the method ends, and no event flag is set.
    if (pStill && bRunning) {
        if (pNewCapital && pStill->m_nColourId != CWrldClanColors::COLOUR_WHITE && !bNoCapitalReport) {
            auto pMoved = std::make_unique<CDlgCapitalMoved>(*pCastle, *pNewCapital, *pStill,
                                                             campaign.m_NationList.FindByID(nNewClanId));
            pMoved->m_nEventTextIndex = GetEventTextIndex(KEY_CAPITAL_MOVED);
            QueueEventDialog(std::move(pMoved), KEY_CAPITAL_MOVED);
        }
    } else if (NationHasCastles(campaign.m_nPlayerNationID) && bRunning) {
        if (prepared.eKind == SPreparedMessage::SHOGUN_PLAYER) campaign.m_nGeneralEventFlags |= 0x8000;
        if (prepared.eKind == SPreparedMessage::SHOGUN_COMPUTER) campaign.m_nGeneralEventFlags |= 0x4000;
        if (prepared.eKind == SPreparedMessage::SHELTER_QUESTION) campaign.m_nClanEventFlagsA |= 0x1;
        if (prepared.eKind == SPreparedMessage::HELP_QUESTION) campaign.m_nClanEventFlagsA |= 0x2;
        if (prepared.pDialog && !m_bQuietMode) QueueEventDialog(std::move(prepared.pDialog), prepared.pszKey);
    } else {
        // The campaign may be handed over in this call, which makes the local reference unusable.
        // Hence the return at once, without the consistency check or the treatment of the city.
        LeaveWorldMap(MODE_CAMPAIGN_END, false);
        return;
    }
    campaign.CheckConsistency();
    // Comes last, so the question to the player is queued after the transfer's own message, and
    // deaths among the residents cannot disturb the steps above.
    if (bByForce) TreatCapturedCity(pCastle, nNewClanId, nLeaderId);
    LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::ChangeCityClan - end\n");
    campaign.CheckConsistency();
}

// Chooses at most one message, in a fixed order: treasure, clan 4, clan 22's questions,
// elimination. The caller's campaign and pNew must be valid. With NONE the dialog and key are left
// as they were passed in.
void CDDModeWrld::PrepareTransferMessage(const CCastle* pCastle, CNation* pLosing, const CNation* pNew,
                                         bool bByForce, int& nKind, std::unique_ptr<CDDDialog>& pDialog,
                                         const char*& pszKey)
{
    CCampaignData& campaign = *m_pCampaignData;
    const int nPlayer = campaign.m_nPlayerNationID;
    const int nLosingId = pLosing ? pLosing->m_nId : -1;
    nKind = SPreparedMessage::NONE;
    if (AskForTreasure(*this, pCastle, pLosing, pNew)) {
        nKind = SPreparedMessage::TREASURE;
        return;
    }
    if (nLosingId == SHOGUN_CLAN) {
        if (!(campaign.m_nGeneralEventFlags & 0x8000) && pNew->m_nId == nPlayer) {
            // Takes effect here already, before the castle moves, whether or not the notice is
            // shown in the end.
            if (CNation* pPlayer = campaign.m_NationList.FindByID(nPlayer); pPlayer && pPlayer->m_pRuler)
                pPlayer->m_pRuler->AdjustMorals(-25);
            nKind = SPreparedMessage::SHOGUN_PLAYER;
            pszKey = KEY_SHOGUN_PLAYER;
            pDialog = NewNotice(FILEID_SHOGUN_PLAYER, pszKey);
        } else if (!(campaign.m_nGeneralEventFlags & 0x4000) && pNew->m_nId != nPlayer) {
            nKind = SPreparedMessage::SHOGUN_COMPUTER;
            pszKey = KEY_SHOGUN_COMPUTER;
            pDialog = NewNotice(FILEID_SHOGUN_COMPUTER, pszKey);
        }
        // Also reached when both notices are ruled out by their flags: castles lost by clan 4
        // never lead to the elimination box.
        return;
    }
    if (const SDuvaneQuestion* pQuestion = FindDuvaneQuestion(campaign, pLosing, pNew, m_bQuietMode)) {
        nKind = pQuestion->m_nKind;
        pszKey = pQuestion->m_pszKey;
        pDialog = WRLD_NewEventQuestion(pQuestion->m_nFileId, pszKey, WRLD_EVENT_CATEGORY_DUVANE);
        return;
    }
    const int nColour = ClanColour(pLosing);
    // The -1 stands for a castle without an owner, so this return also guards the uses of pLosing
    // below.
    if (nColour == CWrldClanColors::COLOUR_WHITE || nColour == -1) return;
    // The elimination box is shown only when the losing clan is gone after the transfer, which only the loss of
    // its capital or of its last castle can bring about; building it for every other transfer (most of the
    // computer's) loaded its pictures to throw them away.
    if (pLosing->GetCapital() != pCastle && pLosing->GetCastleCount() > 1) return;
    const char* pszElimination = bByForce ? KEY_ELIMINATED_MILITARY : KEY_ELIMINATED_PEACEFUL;
    // Built while the losing clan still exists, because the box takes the clan by reference and is
    // shown only after it has gone.
    auto pElimination = std::make_unique<CDlgNationElimination>(!bByForce, *pLosing, *pNew, pszElimination);
    pElimination->m_nEventTextIndex = GetEventTextIndex(pElimination->m_strMessageKey.c_str());
    nKind = SPreparedMessage::ELIMINATION;
    pszKey = bByForce ? KEY_ELIMINATED_MILITARY : KEY_ELIMINATED_PEACEFUL;
    pDialog = std::move(pElimination);
}

// Brings the map display in line with the new owners. It expects the transfer to be complete and
// the empty armies removed.
void CDDModeWrld::RenewAfterTransfer(CCastle* pNewCapital, int nLosingId, int nNewClanId,
                                     const std::vector<int>& formerIds)
{
    CCampaignData& campaign = *m_pCampaignData;
    if (pNewCapital) {
        UpdateCastleSprites(pNewCapital);
        // A new capital affects the losing clan's armies wherever they stand, so their sprites are
        // made anew and their supply paths computed again. If the clan is gone, only the castle
        // itself is dealt with.
        if (const CNation* pLosing = campaign.m_NationList.FindByID(nLosingId))
            for (CWorldArmy* pArmy : pLosing->m_ArmyList) {
                DeleteArmySprites(pArmy);
                CreateArmySprites(pArmy);
                if (pArmy->m_pGrid && pArmy->m_pGrid->GetColumns() > 0) m_Geography.ComputeSupplyPath(*pArmy);
            }
        CWrldSupply::ComputeCastleSupply(campaign, *pNewCapital);
    }
    // Old sprites are deleted before new ones are made, so an army does not end up with two sets.
    auto renew = [this](CCastle* pCastle) {
        UpdateCastleSprites(pCastle);
        for (CWorldArmy* pArmy : pCastle->m_ArmiesHome) {
            DeleteArmySprites(pArmy);
            CreateArmySprites(pArmy);
        }
    };
    // Castles won by the new clan come first; the loop after it covers the whole former list,
    // including castles the losing clan kept or that went elsewhere.
    for (int nId : formerIds)
        if (CCastle* pCastle = campaign.m_CastleList.FindByID(nId); pCastle && pCastle->GetNationID() == nNewClanId)
            renew(pCastle);
    for (int nId : formerIds)
        if (CCastle* pCastle = campaign.m_CastleList.FindByID(nId)) renew(pCastle);
    // Done once at the end, as the overlay shows the whole map and one redraw covers all the
    // castles.
    UpdateInfluenceMap();
}

// The player is asked what to do with the residents and nothing happens to them here. Any other
// clan decides at once through nTreatment: 0 kills them all, 1 kills those in posts, 2 spares
// everyone at a small cost in satisfaction.
void CDDModeWrld::TreatCapturedCity(CCastle* pCastle, int nNewClanId, int nLeaderId)
{
    CCampaignData& campaign = *m_pCampaignData;
    if (nNewClanId == campaign.m_nPlayerNationID) {
        CIntList options;
        for (const char* pszOption : KEYS_CAPTURED_OPTIONS) options.push_back(GetEventTextIndex(pszOption));
        // The leader is looked up again and may be null by now; his id goes into the dialog
        // separately.
        auto pQuestion = std::make_unique<CDDDlgCapturedCity>(campaign.m_PersonList.FindById(nLeaderId), options);
        pQuestion->m_nLeaderId = nLeaderId;
        pQuestion->m_nCastleId = pCastle->m_nId;
        pQuestion->m_nQuestionTag = GetEventTextIndex(KEY_CAPTURED_QUESTION);
        pQuestion->m_nEventTextIndex = GetEventTextIndex(KEY_CAPTURED_QUESTION);
        QueueEventDialog(std::move(pQuestion), KEY_CAPTURED_QUESTION);
        return;
    }
    const CNation* pNew = campaign.m_NationList.FindByID(nNewClanId);
    int nTreatment = 1;
    // In 91 of 100 cases the treatment stays 1. Otherwise the new ruler's trait decides: 80 gives
    // 2, 55 gives 1, 40 or less gives 0. A clan without a ruler counts as 0 and so kills all.
    if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) <= 9) {
        const int nTrait = pNew && pNew->m_pRuler ? pNew->m_pRuler->m_nTrait3 : 0;
        nTreatment = nTrait > 70 ? 2 : nTrait > 40 ? 1 : 0;
    }
    // Dying removes a person (and a spouse of his household): the walk holds ids, never pointers.
    std::vector<int> residents;
    for (const CPerson* pPerson : pCastle->m_Residents)
        if (pPerson) residents.push_back(pPerson->m_nId);
    // Done before the main walk, which then reads the job bits of these residents as this step
    // leaves them.
    if (nTreatment == 2)
        for (int nId : residents)
            if (CPerson* pPerson = campaign.m_PersonList.FindById(nId); pPerson && (pPerson->m_nJob & JOB_RULER))
                pCastle->AppointGovernor(pPerson, JOB_RULER, JOB_GENERAL, pCastle);
    for (int nId : residents) {
        CPerson* pPerson = campaign.m_PersonList.FindById(nId);
        // Skips whoever died or left the castle through an earlier step of this same walk, such as
        // the spouse of a resident just killed.
        if (!pPerson || !pPerson->m_bAlive || pPerson->GetCastle() != pCastle) continue;
        const bool bPost = (pPerson->m_nJob & GOVERNMENT_POSTS) != 0;
        if (nTreatment == 0 || (nTreatment == 1 && bPost))
            pPerson->Die(DEATH_CAUSE_CAPTURED, -1, true);
        else
            pPerson->AdjustSatisfaction(nTreatment == 1 ? -25 : bPost ? -10 : -5, SATISFACTION_REASON_CAPTURED);
    }
}

// Hands the annexed clan's castles over one at a time through ChangeCityClan until the clan no
// longer exists. Its ties are cut first, while both sides can still be found. Null clans, or a
// clan annexing itself, end the call at once.
void CDDModeWrld::ProcessNationAnnexation(CNation* pAnnexing, CNation* pAnnexed)
{
    LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::ProcessNationAnnexation - start\n");
    if (!m_pCampaignData || !pAnnexing || !pAnnexed || pAnnexing == pAnnexed) return;
    CCampaignData& campaign = *m_pCampaignData;
    const int nAnnexedId = pAnnexed->m_nId;
    const int nAnnexingId = pAnnexing->m_nId;
    {
        const CWaitCursor wait;
        for (CNation* pOther : campaign.m_NationList) {
            // Ties with the annexing clan are not touched in this loop.
            if (!pOther || pOther == pAnnexing) continue;
            if (pOther->m_nJointPartnerId == nAnnexedId) pOther->CancelJointAttack(pAnnexed);
            DetachClans(*pAnnexed, *pOther);
        }
        // Looked up by id in each round, because the clan vanishes with its last transfer; a null
        // result is the normal end.
        while (CNation* pClan = campaign.m_NationList.FindByID(nAnnexedId)) {
            LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::ProcessNationAnnexation - loop. CastleCount = %d\n",
                      pClan->GetCastleCount());
            CCastle* pCapital = pClan->GetCapital();
            CCastle* pNext = nullptr;
            for (CCastle* pCastle : pClan->m_Castles)
                if (pCastle && (pClan->GetCastleCount() <= 1 || pCastle != pCapital)) {
                    pNext = pCastle;
                    break;
                }
            const int nBefore = m_nTransferCount;
            // Peaceful, with no capital report and no leader, so no residents are treated as
            // captured.
            if (pNext) ChangeCityClan(pNext, nAnnexingId, false, true, nullptr);
            // Besides a round without progress, leaving the map ends the loop. The campaign may
            // have been handed over then, and the break avoids the next lookup through the old
            // reference.
            if (!pNext || m_nTransferCount == nBefore || m_bLeaving) {
                // A transfer that hands nothing over would repeat for ever.
                LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::ProcessNationAnnexation - no castle changed hands; stopped\n");
                break;
            }
        }
    }
    LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::ProcessNationAnnexation - end\n");
}

// Founds a clan under the given ruler, renews the colours and tells of the split. Returns null
// when there is no campaign or ruler, or when no clan could be made.
CNation* CDDModeWrld::CreateNewNationWithRuler(CPerson* pRuler, CCastleList* pCastles, int nB, const CMyString& name,
                                               int nC)
{
    if (!m_pCampaignData || !pRuler) return nullptr;
    LOG_Write(LOG_LEVEL_ERROR, "Entering CDDModeWrld::Create a new nation with ruler:(name:%s,id:%d,job:%d)\n",
              pRuler->m_szFullName, pRuler->m_nId, static_cast<int>(pRuler->m_nJob));
    const CNation* pOld = pRuler->GetNation();
    // Colour and id are read before the founding, since the ruler then changes clans and his old
    // one may not survive.
    const int nOldColour = ClanColour(pOld);
    const int nOldId = pOld ? pOld->m_nId : -1;
    CNation* pNew = m_pCampaignData->CreateANewNation(pRuler, 50, pCastles, nB, name.GetText().c_str(), nC);
    if (!pNew) return nullptr;
    {
        const CWaitCursor wait;
        // Recolouring comes before the box is built, so the new clan already has its final colour.
        RefreshClanColors();
    }
    pNew->m_nPolicyFlags &= ~1;
    // No box for a ruler who leaves a white clan. One without a former clan has colour -1 and gets
    // past this test, so the lookup below decides.
    if (nOldColour != CWrldClanColors::COLOUR_WHITE) {
        if (CNation* pOldClan = m_pCampaignData->m_NationList.FindByID(nOldId)) {
            auto pMessage = std::make_unique<CDlgNewNation>(*pNew, *pOldClan);
            pMessage->m_nEventTextIndex = GetEventTextIndex(KEY_NEW_NATION);
            QueueEventDialog(std::move(pMessage), KEY_NEW_NATION);
        } else {
            LOG_Write(LOG_LEVEL_ERROR, "New clan %d: the clan it left (%d) is gone: no box\n", pNew->m_nId, nOldId);
        }
    }
    m_pCampaignData->CheckConsistency();
    return pNew;
}

// Lets the campaign assign colours anew, then updates only the clans whose colour differs: flags,
// emblem, castles, armies and a message. The comparison needs the snapshot taken before the
// assignment.
void CDDModeWrld::RefreshClanColors()
{
    if (!m_pCampaignData) return;
    CCampaignData& campaign = *m_pCampaignData;
    std::vector<std::pair<int, int>> before;
    for (const CNation* pClan : campaign.m_NationList)
        if (pClan) before.emplace_back(pClan->m_nId, pClan->m_nColourId);
    campaign.RefreshNationColors();
    std::vector<int> changed;
    for (const CNation* pClan : campaign.m_NationList) {
        if (!pClan) continue;
        // Stays false for a clan missing from the snapshot, so a clan not seen before is treated
        // as changed.
        bool bSame = false;
        for (const auto& [nId, nColour] : before)
            if (nId == pClan->m_nId) bSame = nColour == pClan->m_nColourId;
        if (!bSame) changed.push_back(pClan->m_nId);
    }
    // The base colours are renewed before the loop, because the flag pictures reloaded there are
    // coloured for the clan.
    if (!changed.empty()) m_ClanColors.GetBaseColorForClan(campaign.m_NationList, m_ColorConversionDB);
    for (int nId : changed) {
        CNation* pClan = campaign.m_NationList.FindByID(nId);
        if (!pClan) continue;
        // Flag pictures need a scene; the emblem and the message are made without one.
        if (WorkScene()) ReloadClanFlagImageSets(*pClan);
        CreateTurnEmblem(pClan);
        for (CCastle* pCastle : pClan->m_Castles) UpdateCastleSprites(pCastle);
        for (CWorldArmy* pArmy : pClan->m_ArmyList) {
            DeleteArmySprites(pArmy);
            CreateArmySprites(pArmy);
        }
        // White clans are redrawn like the others but get no message.
        if (pClan->m_nColourId == CWrldClanColors::COLOUR_WHITE) continue;
        auto pMessage = std::make_unique<CDlgNationColorChange>(*pClan);
        pMessage->m_nEventTextIndex = GetEventTextIndex(KEY_COLOR_CHANGE);
        QueueEventDialog(std::move(pMessage), KEY_COLOR_CHANGE);
    }
    UpdateInfluenceMap();
}

// Leaves the map for another mode. Only the first call counts, so a later request cannot replace
// the mode or hand the campaign over twice. After a campaign end, callers must not touch the
// campaign again.
void CDDModeWrld::LeaveWorldMap(int nNextMode, bool bWon)
{
    if (m_bLeaving) return;
    LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::LeaveWorldMap: mode %d, won %d\n", nNextMode, bWon ? 1 : 0);
    m_bLeaving = true;
    // The campaign end takes the campaign over: it reports on it and may go on with it under a successor.
    if (nNextMode == MODE_CAMPAIGN_END && m_pCampaignData && IsModeRequestAllowed() && GetTransition()) {
        const int nPlayer = m_pCampaignData->m_nPlayerNationID;
        const bool bNoDeath = m_pCampaignData->m_nPendingDeathID == -1;
        auto pInfo = std::make_unique<CCampaignEndInfo>();
        // A pending death cancels a victory even when bWon is set.
        pInfo->m_bVictory = bWon && bNoDeath ? 1 : 0;
        // Reason 1 means not won, no death pending and castles still in the player's hands. A
        // player who has lost his last castle gets 0.
        pInfo->m_nReason = !bWon && bNoDeath && NationHasCastles(nPlayer) ? 1 : 0;
        // Gives the campaign away, so the player id, the pending death and the castle test are
        // read before this line.
        pInfo->m_pCampaign = TakeCampaignData();
        GetTransition()->SetPayload(std::move(pInfo));
    }
    SetNextMode(nNextMode);
}
