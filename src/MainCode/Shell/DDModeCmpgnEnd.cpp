// CDDModeCmpgnEnd: the campaign end: splash by cause, the ending video, the report on the ruler and the
// clan, and the way on: the main menu, or the same campaign under a successor chosen by the player.
#include "MainCode/Shell/DDModeCmpgnEnd.h"

#include <algorithm>
#include <cstdio>

#include "MainCode/Shell/CampaignEndInfo.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Dialogs/DDDlgSuccessorSel.h"
#include "Engine/DDSprite.h"
#include "Engine/DDStaticScene.h"
#include "Engine/LocalTextManager.h"
#include "Engine/Renderer.h"
#include "Engine/TextBlock.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "Math/MathUtil.h"
#include "MainCode/Shell/NameLookup.h"
#include "Platform/MessageCodes.h"
#include "System/Log.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/Shell/WrldModeStartInfo.h"

namespace {

// Runs the end of a campaign as a fixed sequence of steps. Init shows the splash and writes the
// final ratings into the ruler's history; the first click starts the video, and its end or another
// click builds the report. The report's OK leads to the main menu after a victory, otherwise to a
// dialog whose answer reaches FinishCampaignEnd. The mode owns the campaign until that method
// moves it into the payload for the world map. The candidates are only borrowed from the
// campaign's person list.
constexpr const char* MESSAGE_EXIT_KEY = "LOCALTEXT_VRS_CMPGNEND_DLGCONFIRMEXIT_EXIT";
constexpr const char* SUCCESSOR_BACKGROUND = "images\\wrld\\wrld_dlg_bkgnd_treatyOffer.bmp";
constexpr int CLAN_VORSAN = 12;
constexpr int CLAN_KESRITH = 9;
constexpr int PORTRAIT_FONT = 30;
constexpr int VALUE_GAP = 10;
constexpr int ROW_GAP = 5;

// Each byte becomes one UTF-16 unit. The cast keeps bytes above 127 from being sign-extended: 0xE9
// gives 0x00E9, not 0xFFE9. The pointer must not be null.
std::u16string CmpgnEndWiden(const char* psz)
{
    std::u16string text;
    for (; *psz; ++psz) text.push_back(static_cast<unsigned char>(*psz));
    return text;
}

// The format must take exactly one int; the result is cut at 31 characters.
std::u16string Format(const char* pszFormat, int nValue)
{
    char szText[32];
    std::snprintf(szText, sizeof szText, pszFormat, nValue);
    return CmpgnEndWiden(szText);
}

// Both numbers are padded to three places, so 7 and 12 give "  7 /  12".
std::u16string FormatPair(int nFirst, int nSecond)
{
    char szText[32];
    std::snprintf(szText, sizeof szText, "%3d / %3d", nFirst, nSecond);
    return CmpgnEndWiden(szText);
}

// A missing text counts as height 0, so the layout goes on without it.
int TextHeight(CTextBlock* pText)
{
    return pText ? GAME_GetTextSize(*pText, GAME_SCREEN_WIDTH).height : 0;
}

// Without a history the report shows 0. The index is not checked and must be one of the HISTORY_
// constants.
int Counter(const CHistory* pHistory, int nCounter)
{
    return pHistory ? pHistory->m_nCounters[nCounter] : 0;
}

} // namespace

CDDModeCmpgnEnd::CDDModeCmpgnEnd(std::unique_ptr<CModeTransition> pPrevious)
{
    SetModeID(MODE_CAMPAIGN_END);
    std::unique_ptr<CCampaignEndInfo> pInfo = pPrevious ? pPrevious->TakePayload<CCampaignEndInfo>() : nullptr;
    if (pInfo) {
        // The campaign changes owner here. Without a payload there is none, which is why the
        // methods below test m_pCampaign, directly or through GetPlayerNation and GetSubject.
        m_pCampaign = std::move(pInfo->m_pCampaign);
        m_bVictory = pInfo->m_bVictory != 0;
        m_nReason = pInfo->m_nReason;
    } else {
        LOG_Write(LOG_LEVEL_WARNING, "Error: invalid prevmodedata passed in\n");
    }
}

CDDModeCmpgnEnd::~CDDModeCmpgnEnd()
{
    // False leaves the persons alone: they belong to the campaign's person list, not to this one.
    m_candidates.Clear(false);
}

void CDDModeCmpgnEnd::Release()
{
    ReleaseScene();
    m_pCampaign.reset();
    m_candidates.Clear(false);
}

CNation* CDDModeCmpgnEnd::GetPlayerNation() const
{
    return m_pCampaign ? m_pCampaign->m_NationList.FindByID(m_pCampaign->m_nPlayerNationID) : nullptr;
}

// The person the report is about. A pending death ID other than -1 names the deceased ruler, who
// must come first because the throne may already have a new holder; otherwise it is the ruler in
// office. Null without a campaign, or when nobody is found.
CPerson* CDDModeCmpgnEnd::GetSubject() const
{
    if (!m_pCampaign) return nullptr;
    if (m_pCampaign->m_nPendingDeathID != -1) return m_pCampaign->m_PersonList.FindById(m_pCampaign->m_nPendingDeathID);
    const CNation* pNation = GetPlayerNation();
    return pNation ? pNation->m_pRuler : nullptr;
}

// The subject's history for the player's nation. Null must be expected: the report then shows
// zeros and RecordRulerRatings writes nothing.
CHistory* CDDModeCmpgnEnd::GetSubjectHistory() const
{
    const CPerson* pSubject = GetSubject();
    return pSubject && m_pCampaign ? pSubject->m_HistoryRefs.FindLatestForSubject(m_pCampaign->m_nPlayerNationID)
                                   : nullptr;
}

std::string CDDModeCmpgnEnd::GetSplashPath(bool bVictory, bool bDeceasedRuler, const CPerson* pSubject)
{
    const std::string folder = "images\\cmpgnend\\cmpgnend_splash_bkgnd_";
    if (bVictory) return folder + "victory.jpg";
    // The stored cause counts only for a ruler who has died. With a living one the cause is set to
    // DEATH_TAKEN_OVER, which ends at the collapsed empire below, as does any cause not listed.
    const int nCause = bDeceasedRuler && pSubject ? pSubject->m_nCauseOfDeath : DEATH_TAKEN_OVER;
    if (nCause == DEATH_NATURAL) return folder + "deadbynatural.jpg";
    if (nCause == DEATH_BATTLE || nCause == DEATH_BATTLE_WOUNDS) return folder + "deadbybattle.jpg";
    return folder + "empirecollapsed.jpg";
}

std::string CDDModeCmpgnEnd::GetReportBackgroundPath(int nPlayerClanId)
{
    // Any other ID takes the third name, including the -1 that BuildReport passes without a
    // campaign. The space before the clan's name is part of the file name.
    const char* pszClan = nPlayerClanId == CLAN_VORSAN    ? "Vorsan"
                          : nPlayerClanId == CLAN_KESRITH ? "Kesrith"
                                                          : "Duvane";
    return std::string("images\\cmpgnend\\cmpgnend_report_bkgnd ") + pszClan + ".jpg";
}

// The bounds belong to the lower band: 32 is still LOW, 33 and 67 are MED, 68 is HI.
const char* CDDModeCmpgnEnd::GetScoreLevel(int nScore)
{
    if (nScore >= 0 && nScore <= 32) return "LOW";
    if (nScore >= 33 && nScore <= 67) return "MED";
    return "HI";
}

// Scores of 20, 50 and 90 give LOCALTEXT_VRS_CMPGNEND_RULER_DESC_LOW_BRV_MED_HNR_HI_ACH. With
// three levels for each score there are 27 keys, so a change to the level names needs all of them
// changed in the texts.
std::string CDDModeCmpgnEnd::GetRulerDescriptionKey(int nBravery, int nHonour, int nAchievement)
{
    return std::string("LOCALTEXT_VRS_CMPGNEND_RULER_DESC_") + GetScoreLevel(nBravery) + "_BRV_" +
           GetScoreLevel(nHonour) + "_HNR_" + GetScoreLevel(nAchievement) + "_ACH";
}

// Rounds to the nearest year by adding half a year before the division: 17 months give 23 / 12 =
// 1, 18 months give 24 / 12 = 2.
int CDDModeCmpgnEnd::GetYearsOnThrone(const CDate& start, const CDate& end)
{
    return (end.GetMonthsSince(start) + 6) / 12;
}

void CDDModeCmpgnEnd::SetBackground(const std::string& path)
{
    // The cast relies on Init having set a CDDStaticScene.
    auto* pScene = static_cast<CDDStaticScene*>(GetScene());
    if (!pScene) return;
    m_backgroundPath = path;
    // A missing picture leaves the screen without a background; nothing is reported.
    pScene->NewBackground(path.c_str());
}

HRESULT CDDModeCmpgnEnd::Init()
{
    // The scene has to exist before SetBackground, which does nothing without one.
    SetScene(std::make_unique<CDDStaticScene>());
    const bool bDeceased = m_pCampaign && m_pCampaign->m_nPendingDeathID != -1;
    SetBackground(GetSplashPath(m_bVictory, bDeceased, GetSubject()));
    RecordRulerRatings();
    return S_OK;
}

// Closes the subject's history with the date and the nation's state at the end. The report depends
// on it, as the years on the throne are counted up to m_EndDate. Ratings are kept as whole
// hundredths: 0.456 becomes 46. GetPlayerNation gives a nation only with a campaign, so
// m_pCampaign needs no test of its own.
void CDDModeCmpgnEnd::RecordRulerRatings()
{
    CHistory* pHistory = GetSubjectHistory();
    const CNation* pNation = GetPlayerNation();
    if (!pHistory || !pNation) return;
    pHistory->m_EndDate = m_pCampaign->m_CampaignMonth;
    pHistory->m_nCounters[HISTORY_END_STOCK_RATING] = MATH_Round(pNation->GetStockRating() * 100.0);
    pHistory->m_nCounters[HISTORY_END_OUTPUT_RATING] = MATH_Round(pNation->GetOutputRating() * 100.0);
    pHistory->m_nCounters[HISTORY_END_LOYALTY_RATING] = MATH_Round(pNation->GetLoyaltyRating() * 100.0);
    pHistory->m_nCounters[HISTORY_END_POPULATION] = pNation->GetPopulation();
}

MSG_RESULT CDDModeCmpgnEnd::SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                                  MSG_LPARAM lParam)
{
    LOG_Write(25, "CDDModeCredits::HandleMessage\n");
    CDDSprite* pOk = GetScene() ? GetScene()->GetSprite(OK_BUTTON_ID) : nullptr;
    const CPt2i pt(PLAT_PointParamX(lParam), PLAT_PointParamY(lParam));
    // The button exists only once BuildReport has made it, so before that this is false. The
    // sprite found at the point must be the OK button itself.
    const bool bOverOk = pOk && GetScene()->GetSpriteAtPoint(pt, true, nullptr) == pOk;
    if (nMessage == MSG_LBUTTONDOWN) {
        // Two flags hold the stage, and each press moves on by one at most: first the video, then
        // the report, and from then on only the OK button reacts.
        if (!m_bVideoStarted) {
            SetBackground("images\\cmpgnend\\cmpgnend_bkgnd.jpg");
            // With the flag set, the next press goes to the report instead of starting the video
            // again.
            m_bVideoStarted = true;
            PlayVideo(m_bVictory ? FILEID_VIDEO_VICTORY : FILEID_VIDEO_DEATH, true);
        } else if (!m_bReportShown) {
            BuildReport();
        } else if (bOverOk) {
            pOk->SetCol(1);
        }
    } else if (nMessage == MSG_LBUTTONUP && pOk) {
        // The pressed state is read before it is reset. A press on the button released elsewhere
        // brings it up again without leaving the report.
        const bool bPressed = pOk->GetCol() == 1;
        pOk->SetCol(0);
        if (bPressed && bOverOk) ShowExitChoice();
    }
    return CDDMode::SpecificHandleMessage(hWindow, nMessage, wParam, lParam);
}

void CDDModeCmpgnEnd::OnVideoEnd()
{
    // A click may have built the report before the video reports its end.
    if (!m_bReportShown) BuildReport();
}

// Returns the value's block, whose height sets the row height for the callers. The scene must
// exist.
CTextBlock* CDDModeCmpgnEnd::NewLabelAndValue(const SReportRow& row, int x, int y)
{
    CDDScene* pScene = GetScene();
    CTextBlock* pLabel = pScene->NewText(row.nLabelID, FRONTEND_GetTextBlock(row.pszKey), CPt2i(x, y));
    const int nFont = pLabel ? pLabel->GetFont() : 0;
    // The value follows its label's measured width: a label 80 wide at x 225 puts the value at 225
    // + 80 + 10 = 315. Without a label it stands at x + 10 in font 0.
    const int nValueX = x + (pLabel ? GAME_GetTextSize(*pLabel, GAME_SCREEN_WIDTH).width : 0) + VALUE_GAP;
    return pScene->NewText(row.nValueID, nFont, row.value.c_str(), CPt2i(nValueX, y));
}

void CDDModeCmpgnEnd::BuildReportColumn(int x, int y, const std::vector<SReportRow>& rows)
{
    // Each row pushes the next one down by its own height plus the gap: a value 20 high moves y by
    // 25. A value that could not be made moves it by 5.
    for (const SReportRow& row : rows) y += TextHeight(NewLabelAndValue(row, x, y)) + ROW_GAP;
}

// Needs a campaign, which is given when the subject comes from GetSubject.
std::vector<CDDModeCmpgnEnd::SReportRow> CDDModeCmpgnEnd::GetPersonalRows(CPerson& subject,
                                                                         const CHistory* pHistory) const
{
    std::u16string name;
    if (CLocalTextManager* pTexts = GAME_GetTextManager())
        GAME_GetLocalPersonName(subject.m_szFullName, subject, *pTexts, name);
    // A person without a usable name is shown as two dashes.
    if (name.empty() || name.find(u"Unknown") != std::u16string::npos) name = u"--";
    std::u16string clanName;
    const CNation* pNation = GetPlayerNation();
    CLocalTextManager* pTexts = GAME_GetTextManager();
    if (pNation && pTexts) clanName = GAME_GetClanNameText(pNation->GetName().GetBuffer(), *pTexts);
    const int nWon = Counter(pHistory, HISTORY_BATTLES_WON);
    const int nLost = Counter(pHistory, HISTORY_BATTLES_LOST);
    // m_EndDate is the one RecordRulerRatings wrote in Init.
    const int nYears = pHistory ? GetYearsOnThrone(pHistory->m_StartDate, pHistory->m_EndDate) : 0;
    // Each row holds the label's text ID, the value's text ID, the label's key and the value. In
    // this column a value's ID is its label's plus 31, as in 4 and 35; the IDs must stay clear of
    // those in the military column.
    return {
        {4, 35, "LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_NAME_TITLE", name},
        {5, 36, "LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_AGE_TITLE", Format("%d", subject.GetAge(m_pCampaign->GetYear()))},
        {6, 37, "LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_NATIONNAME_TITLE", clanName},
        {7, 38, "LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_YEARSINTHRONE_TITLE", Format("%d", nYears)},
        {8, 39, "LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_BATTLES_TITLE", Format("%d", nWon + nLost)},
        {9, 40, "LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_BATTLESWONLOST_TITLE", FormatPair(nWon, nLost)},
        {10, 41, "LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_POPULARITY_TITLE", Format("%d", subject.GetPopularity())},
        {12, 43, "LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_NOASSASSINATIONS_TITLE",
         Format("%d", Counter(pHistory, HISTORY_ASSASSINATIONS))},
        {14, 45, "LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_SPECIALITEMS_TITLE",
         Format("%d", subject.CountOwnedSpecialItems())},
    };
}

std::vector<CDDModeCmpgnEnd::SReportRow> CDDModeCmpgnEnd::GetMilitaryRows(const CHistory* pHistory) const
{
    // The troops are counted from the armies the nation has now, while the other rows come from
    // the subject's history and are 0 without one.
    int nTroops = 0;
    if (const CNation* pNation = GetPlayerNation())
        for (const CWorldArmy* pArmy : pNation->m_ArmyList)
            if (pArmy) nTroops += pArmy->GetSoldierTotal();
    const int nWon = Counter(pHistory, HISTORY_BATTLES_WON);
    const int nLost = Counter(pHistory, HISTORY_BATTLES_LOST);
    return {
        {29, 56, "LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_TOTALMILITARY_TITLE", Format("%d", nTroops)},
        {30, 57, "LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_TOTALBATTLES_TITLE", Format("%d", nWon + nLost)},
        {31, 58, "LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_BATTLESWONLOST_TITLE", FormatPair(nWon, nLost)},
        {32, 59, "LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_NATIONSELIMINATED_TITLE",
         Format("%d", Counter(pHistory, HISTORY_NATIONS_ELIMINATED))},
        {33, 60, "LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_CITIESTAKEN_TITLE",
         Format("%d", Counter(pHistory, HISTORY_CITIES_TAKEN))},
        {34, 61, "LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_CITIESCONVERTED_TITLE",
         Format("%d", Counter(pHistory, HISTORY_CITIES_CONVERTED))},
    };
}

// Hands back in y2 where the two columns below may start. With texts 20 high, y1 = 312 + 20 + 10 =
// 342 and y2 = 342 + 20 + 65 = 427. Only the achievement value's height counts for y2.
void CDDModeCmpgnEnd::BuildRulerScores(const CPerson& subject, int& y2)
{
    // The person record keeps the bravery, honour and achievement scores in this order.
    const int nBravery = subject.m_nSpareScore[0];
    const int nHonour = subject.m_nSpareScore[1];
    const int nAchievement = subject.m_nSpareScore[2];
    CDDScene* pScene = GetScene();
    pScene->NewText(2, FRONTEND_GetTextBlock(GetRulerDescriptionKey(nBravery, nHonour, nAchievement).c_str()),
                    CPt2i(136, 182));
    CTextBlock* pTitle = pScene->NewText(1063, FRONTEND_GetTextBlock("LOCALTEXT_VRS_CMPGNEND_SCORE"), CPt2i(488, 312));
    const int y1 = 312 + TextHeight(pTitle) + 10;
    NewLabelAndValue({1064, 1065, "LOCALTEXT_VRS_CMPGNEND_BRAVERY_SCORE", Format("%d", nBravery)}, 136, y1);
    NewLabelAndValue({1066, 1067, "LOCALTEXT_VRS_CMPGNEND_HONOUR_SCORE", Format("%d", nHonour)}, 458, y1);
    CTextBlock* pAchievement = NewLabelAndValue(
        {1068, 1069, "LOCALTEXT_VRS_CMPGNEND_ACHIEVEMENT_SCORE", Format("%d", nAchievement)}, 762, y1);
    y2 = y1 + TextHeight(pAchievement) + 65;
}

// Reached from a click or from the end of the video; the flag lets only the first of them through.
void CDDModeCmpgnEnd::BuildReport()
{
    auto* pScene = static_cast<CDDStaticScene*>(GetScene());
    if (!pScene || m_bReportShown) return;
    // Set before anything can return early, so the OK button works even on a report without a
    // subject.
    m_bReportShown = true;
    SetBackground(GetReportBackgroundPath(m_pCampaign ? m_pCampaign->m_nPlayerNationID : -1));
    // The image set comes before the sprite that uses it. Its two columns are the button's normal
    // and pressed looks, chosen with SetCol.
    pScene->NewImageSet(FILE_GetFileName(FILEID_OK_BUTTON).c_str(), OK_BUTTON_SET_ID, 1, 2, nullptr, true);
    pScene->NewSprite1(OK_BUTTON_SET_ID, OK_BUTTON_ID, 900, 700, 700);
    CPerson* pSubject = GetSubject();
    // Without a subject there is no one to report on: the screen keeps its OK button only.
    if (!pSubject) {
        LOG_Write(LOG_LEVEL_WARNING, "Campaign end: no ruler to report on\n");
        return;
    }
    const CHistory* pHistory = GetSubjectHistory();
    int y2 = 0;
    BuildRulerScores(*pSubject, y2);
    CTextBlock* pPersonal =
        pScene->NewText(3, FRONTEND_GetTextBlock("LOCALTEXT_VRS_CMPGNEND_PERSONALINFO_TITLE"), CPt2i(200, y2));
    // The rows are set in by 25 from their heading, here 225 against 200, and start 10 below it.
    // The military column does the same from 620, at the same height.
    BuildReportColumn(225, y2 + TextHeight(pPersonal) + 10, GetPersonalRows(*pSubject, pHistory));
    CTextBlock* pMilitary =
        pScene->NewText(28, FRONTEND_GetTextBlock("LOCALTEXT_VRS_CMPGNEND_NATIONINFO_MIL_TITLE"), CPt2i(620, y2));
    BuildReportColumn(645, y2 + TextHeight(pMilitary) + 10, GetMilitaryRows(pHistory));
    const std::string portrait = pSubject->GetPortraitFileName(true);
    CDDImageSet* pSet = pScene->NewImageSet(portrait.c_str(), PORTRAIT_ID, 1, 1, nullptr, false);
    // Without a picture the report simply has no portrait.
    if (pSet)
        pScene->NewPortraitSprite(pSet, PORTRAIT_ID, pSubject->GetDisplayName().c_str(), PORTRAIT_FONT, 488, 51, 51,
                                  CPt2i(4, 63));
}

void CDDModeCmpgnEnd::CollectCandidates()
{
    // Starts from nothing each time, as every OK on the report may come through here again.
    m_candidates.Clear(false);
    m_childCounts.Clear();
    m_marriedMarks.Clear();
    CPerson* pSubject = GetSubject();
    const CNation* pNation = GetPlayerNation();
    if (!pNation || !m_pCampaign) return;
    CPersonList family;
    pNation->GetRoyalFamily(true, 1, family, false, false, false);
    // The subject is left out, be he dead or still ruling. FinishCampaignEnd relies on it:
    // deleting the deceased leaves no stale pointer among the candidates.
    for (CPerson* pPerson : family)
        if (pPerson && pPerson != pSubject && pPerson->IsSuccessorCandidate()) m_candidates.Add(pPerson);
    // Must come before the cut below, which takes persons off the end. GetNth counts from 1, so
    // size() names the last one.
    m_candidates.SortByPopularityDescending();
    // The most popular relatives are the ones offered: the least popular drop off the end.
    while (m_candidates.size() > static_cast<size_t>(MAX_CANDIDATES))
        m_candidates.Remove(m_candidates.GetNth(static_cast<int>(m_candidates.size())), false);
    // The dialog needs a child count and a marriage mark for each candidate, stored under the
    // person's ID. Children are counted over the whole campaign, not just the family, and a spouse
    // ID above 0 counts as married.
    for (const CPerson* pCandidate : m_candidates) {
        int nChildren = 0;
        for (const CPerson* pPerson : m_pCampaign->m_PersonList)
            if (pPerson && pPerson->IsChildOf(pCandidate->m_nId)) ++nChildren;
        m_childCounts.Set(static_cast<uint32_t>(pCandidate->m_nId), nChildren);
        m_marriedMarks.Set(static_cast<uint32_t>(pCandidate->m_nId), pCandidate->m_nSpouseId > 0 ? 1 : 0);
    }
}

void CDDModeCmpgnEnd::ShowExitChoice()
{
    // After a victory there is nothing to choose, so no dialog is opened.
    if (m_bVictory) {
        SetNextMode(MODE_MAIN_MENU);
        return;
    }
    if (OffersSuccessors())
        OpenSuccessorDialog();
    else
        OpenMessageDialog(GetSubject() ? GetSubject()->m_nCauseOfDeath : 0);
}

bool CDDModeCmpgnEnd::OffersSuccessors()
{
    const CPerson* pSubject = GetSubject();
    // A ruler whose realm was taken over has no one collected for him, which leads to the message
    // dialog. Without a subject the collecting still runs and finds nobody if there is no nation.
    if (!pSubject || pSubject->m_nCauseOfDeath != DEATH_TAKEN_OVER) CollectCandidates();
    return !m_candidates.empty();
}

// Takes the successor without asking. The candidates are sorted, so the first is the most popular.
// False after a victory, without candidates, or when the change of mode is refused.
bool CDDModeCmpgnEnd::ContinueWithFirstSuccessor()
{
    if (m_bVictory || !OffersSuccessors()) return false;
    return FinishCampaignEnd(MODE_WORLD_MAP, m_candidates.GetNth(1));
}

void CDDModeCmpgnEnd::OpenMessageDialog(int nCauseOfDeath)
{
    const char* pszMessage = nCauseOfDeath == DEATH_TAKEN_OVER
                                 ? "LOCALTEXT_VRS_CMPGNEND_DLGCONFIRMEXIT_NATION_TAKEN_OVER"
                                 : "LOCALTEXT_VRS_CMPGNEND_DLGCONFIRMEXIT_MAIN_NOCHILDREN";
    // Only one option is offered, so option 1 means leaving for the main menu.
    auto pDialog = std::make_unique<CDDDlgMessageWithOptions>(
        CPt2i(213, 171), pszMessage, std::vector<const CTextBlock*>{FRONTEND_GetTextBlock(MESSAGE_EXIT_KEY)},
        FILE_GetFileName(FILEID_MESSAGE_BACKGROUND).c_str(), CPt2i(275, 275), 10, nullptr, 10, CPt2i(453, 308),
        CPt2i(533, 308), true, 195, CPt2i(-1, -1));
    // HandleDialogClosing accepts the answer only from a message dialog with tag 0.
    pDialog->m_nQuestionTag = 0;
    if (CTextBlock* pText = pDialog->GetFirstTextItem()) pText->SetPosition(263, 221);
    NewDialog(std::move(pDialog));
}

void CDDModeCmpgnEnd::OpenSuccessorDialog()
{
    // The names stand as hidden texts of the scene, the options' blocks.
    std::vector<const CTextBlock*> names;
    int nID = FIRST_CANDIDATE_TEXT_ID;
    for (CPerson* pCandidate : m_candidates) {
        CTextBlock* pText = GetScene()->NewText(nID++, 0, pCandidate->GetDisplayName().c_str(), CPt2i(0, 0));
        if (pText) pText->SetFlags(RENDER_FLAG_HIDDEN);
        // Pushed even when null, so the names keep the order of m_candidates and option n stays
        // candidate n.
        names.push_back(pText);
    }
    auto pDialog = std::make_unique<CDDDlgSuccessorSel>(m_candidates, m_pCampaign.get(), names, SUCCESSOR_KEY,
                                                        SUCCESSOR_BACKGROUND, m_childCounts, m_marriedMarks);
    CLocalTextManager* pTexts = GAME_GetTextManager();
    pDialog->m_nQuestionTag = pTexts ? pTexts->GetTextIndex(SUCCESSOR_KEY) : -1;
    NewDialog(std::move(pDialog));
}

// Any answer other than a valid choice leaves the report standing, and its OK can open the dialog
// again. The base class is called in each case.
int CDDModeCmpgnEnd::HandleDialogClosing(CDDDialog* pDialog)
{
    if (auto* pSuccessor = dynamic_cast<CDDDlgSuccessorSel*>(pDialog)) {
        const int n = pSuccessor->m_nChosenOption;
        // Options count from 1, like GetNth. The candidates must not change while the dialog is
        // open, or the number would name someone else.
        if (pSuccessor->m_bOk && n >= 1 && n <= static_cast<int>(m_candidates.size()))
            FinishCampaignEnd(MODE_WORLD_MAP, m_candidates.GetNth(n));
    } else if (auto* pMessage = dynamic_cast<CDDDlgMessageWithOptions*>(pDialog)) {
        if (pMessage->m_nQuestionTag == 0 && pMessage->m_nChosenOption == 1) FinishCampaignEnd(MODE_MAIN_MENU, nullptr);
    }
    return CDDMode::HandleDialogClosing(pDialog);
}

// The pointer is dead after this call. The person is taken out of his post, the throne, his
// castle's lists and the changed persons first, as the last line deletes him.
void CDDModeCmpgnEnd::DetachAndDelete(CNation& nation, CPerson* pPerson)
{
    // Nothing of the campaign may keep pointing at the person once he is deleted.
    pPerson->LeaveService();
    if (nation.m_pRuler == pPerson) nation.SetRuler(nullptr, false);
    if (CCastle* pCastle = pPerson->GetCastle()) {
        pCastle->m_Residents.Remove(pPerson, false);
        pCastle->m_Generals.Remove(pPerson, false);
    }
    m_pCampaign->m_ChangedPersons.Remove(pPerson, false);
    m_pCampaign->m_PersonList.Remove(pPerson, true);
}

void CDDModeCmpgnEnd::InstallSuccessor(CNation& nation, CPerson& successor)
{
    CCastle* pCapital = nation.GetCapital();
    // He gives up his old post before he gets the ruler's job flag below.
    successor.LeaveService();
    CCastle* pCastle = successor.GetCastle();
    // No move is needed when he already lives in the capital, and none is possible without a
    // capital or a castle of his own.
    if (pCapital && pCastle && pCastle != pCapital) {
        // The move is immediate: the new ruler is at the capital at once.
        pCastle->SendPersonTo(&successor, pCapital, CPt2i(-1000, -1000), false);
    }
    successor.SetJobFlag(JOB_RULER);
    nation.SetRuler(&successor, true);
    m_childCounts.Set(static_cast<uint32_t>(successor.m_nId), 0);
    m_marriedMarks.Set(static_cast<uint32_t>(successor.m_nId), 0);
}

// For the main menu this is only a change of mode. For the world map it removes the dead ruler,
// retires the one in office, enthrones the successor and hands the campaign over, in that order.
bool CDDModeCmpgnEnd::FinishCampaignEnd(int nNextMode, CPerson* pSuccessor)
{
    // Asked before the campaign is touched: deleting a person and giving the campaign away cannot
    // be undone if the mode is refused afterwards.
    if (!IsModeRequestAllowed()) return false;
    if (nNextMode == MODE_WORLD_MAP) {
        CNation* pNation = GetPlayerNation();
        if (!m_pCampaign || !pNation || !pSuccessor) {
            LOG_Write(LOG_LEVEL_WARNING, "Campaign end: no clan or successor to continue with\n");
            return false;
        }
        if (m_pCampaign->m_nPendingDeathID != -1) {
            // GetSubject finds the deceased through the pending ID, so the ID is cleared only
            // afterwards. From then on GetSubject means the ruler in office.
            if (CPerson* pDeceased = GetSubject()) DetachAndDelete(*pNation, pDeceased);
            m_pCampaign->m_nPendingDeathID = -1;
        }
        m_pCampaign->CheckConsistency();
        // The ruler in office steps down: after a death, the one the succession put on the throne meanwhile.
        if (CPerson* pOldRuler = pNation->m_pRuler) {
            pOldRuler->LeaveService();
            // A living former ruler stays on as a general in the capital. Should he be the chosen
            // successor himself, InstallSuccessor takes him out of service again, so it has to
            // come after this.
            if (pOldRuler->m_bAlive && pNation->GetCapital()) pNation->GetCapital()->AppointGeneral(pOldRuler);
        }
        InstallSuccessor(*pNation, *pSuccessor);
        // The borrowed pointers are dropped before the campaign that owns the persons moves away.
        m_candidates.Clear(false);
        auto pStart = std::make_unique<CWrldModeStartInfo>();
        pStart->m_nType = WRLD_START_CONTINUE;
        // Has to be read while the campaign is still here.
        pStart->m_nValue = m_pCampaign->m_nCampaignID;
        pStart->m_pTypeFourValue = std::make_unique<int>(0);
        m_pCampaign->CheckConsistency();
        // From here on m_pCampaign is null, and GetSubject and GetPlayerNation give null too.
        pStart->m_Campaigns.push_back(std::move(m_pCampaign));
        if (GetTransition()) GetTransition()->SetPayload(std::move(pStart));
        if (CRenderer* pRenderer = GAME_GetRenderer()) pRenderer->ShowLoadingScreen(true);
    }
    return SetNextMode(nNextMode);
}
