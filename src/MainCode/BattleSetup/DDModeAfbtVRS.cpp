// CDDModeAfbtVRS: builds the after-battle screen and its statistics pages.
#include "MainCode/BattleSetup/DDModeAfbtVRS.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Engine/DDPushCmb.h"
#include "Engine/DDSprite.h"
#include "Engine/DDStaticScene.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/BattleSetup/EngagementData.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Multiplayer/MultiSetupPlayerProfile.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/Portraits.h"
#include "Platform/MessageCodes.h"
#include "Sound/SoundX.h"
#include "System/Log.h"

namespace {

// Set, layer and sprite numbers here share the scene with those of the other page code, so a new
// range has to keep clear of both.
constexpr int FONT_NUMBERS = 28;
constexpr int FONT_PORTRAIT = 30;
constexpr int LAYER_TABS = 200;
constexpr int LAYER_PORTRAITS = 200;
constexpr int LAYER_MARKERS = 300;
constexpr int LAYER_STARS = 301;
constexpr int LAYER_PANEL = 250;
constexpr int SET_LOST_MARKER = 524;
constexpr int SET_REWARD_STAR = 530;
constexpr int SET_SPOILS = 539;
constexpr int SET_SKILL_GRADES = 531;
constexpr int SET_TITLE_STARS = 532;
constexpr int FIRST_FAMILY_SET = 535;
constexpr int FIRST_ICON_SPRITE = 30000;
constexpr int FIRST_PORTRAIT_SET = 6000;
constexpr int FIRST_PANEL_SET = 7000;
constexpr int SOUND_VICTORY = 35;
constexpr int SOUND_DEFEAT = 36;
constexpr int TOTALS_LINE_GAP = 15;
constexpr int TOTALS_NUMBER_GAP = 190;
// The row's numbers start below the portrait and its name.
constexpr int ROW_TEXT_TOP = 16;
constexpr int PORTRAIT_HEIGHT = 80;
constexpr int PORTRAIT_WIDTH = 64;
constexpr int ROW_TEXT_GAP = 12;
constexpr int COMMANDER_ROW_GAP = 8;
// The commander's figures are right-aligned in this width, left of his portrait.
constexpr int FIGURE_WIDTH = 44;
const CPt2i OK_AT(900, 725);
const CPt2i STARS_AT(40, 650);
const CPt2i SPOILS_AT(40, 130);
// Every army's totals start at this height, beside its flag, and its caption follows them.
constexpr int TOTALS_TOP = 35;
const CPt2i LOCAL_FLAG_AT(50, 52);
const CPt2i ENEMY_FLAG_AT(700, 0);
const CPt2i ALLY_FLAG_AT(50, 0);
const CPt2i SECOND_ENEMY_FLAG_AT(700, 52);
// Labels of the totals lines: all units, killed, missing, score.
constexpr int TOTALS_LABELS[4] = {2678, 2675, 2676, 2846};
// The lines' text ids from the army's first one (the numbers 5 further on).
constexpr int TOTALS_TEXT_OFFSETS[4] = {0, 1, 2, 4};
// The row captions: the score's, the killed and missing units' labels; right-aligned in this width.
constexpr int TEXT_BLOCK_KILLED = 2675;
constexpr int TEXT_BLOCK_MISSING = 2676;
constexpr int TEXT_BLOCK_SCORE = 2846;
constexpr int ROW_CAPTION_WIDTH = 110;
constexpr int ROW_CAPTION_GAP = 8;
// The spoils' caption.
constexpr int TEXT_SPOILS = 1850;
constexpr int TEXT_BLOCK_SPOILS = 3756;

// Widens byte by byte without decoding, which holds for plain ASCII such as the digits, blanks and
// minus sign passed here.
std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Pads to five places and does not cut: 42 becomes three blanks and 42, while 123456 keeps its six
// digits.
std::u16string Number(int nValue)
{
    char szText[24];
    std::snprintf(szText, sizeof szText, "%5d", nValue);
    return Widen(szText);
}

std::u16string Number7(int nValue)
{
    char szText[24];
    std::snprintf(szText, sizeof szText, "%7d", nValue);
    return Widen(szText);
}

// Null when there is no text manager; callers test the result and leave the label out or use an
// empty one.
const CTextBlock* TextBlock(int nIndex)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? pTexts->GetTextBlock(nIndex) : nullptr;
}

// A push button of a picture of two cells, normal and pressed: the OK picture, the clan flags and the
// items' small pictures are read so on every screen.
CDDPushCmb* NewTwoCellButton(CDDScene& scene, const char* pszPath, int nSetID, int nID, const CPt2i& at, int nLayer)
{
    return scene.NewPushCmb1(scene.NewImageSet(pszPath, nSetID, 1, 2, nullptr, false), nID, at.x, at.y, nLayer);
}

// Accepts null, which lets the show and hide loops pass on whatever GetText finds for a recorded
// number.
void SetHidden(CDDRenderObject* pObject, bool bHidden)
{
    if (!pObject) return;
    if (bHidden) pObject->AddFlags(RENDER_FLAG_HIDDEN);
    else pObject->RemoveFlags(RENDER_FLAG_HIDDEN);
}

CPt2i FlagAnchor(int nPage)
{
    switch (nPage) {
    case CDDModeAfbt::PAGE_ALLY: return ALLY_FLAG_AT;
    case CDDModeAfbt::PAGE_ENEMY: return ENEMY_FLAG_AT;
    case CDDModeAfbt::PAGE_SECOND_ENEMY: return SECOND_ENEMY_FLAG_AT;
    default: return LOCAL_FLAG_AT;
    }
}

} // namespace

// n is the place in the tree and c the number of divisions with the commander. With c = 3 and both
// followers in the first row, nInRow is 2: the first stands at TREE_CENTRE_X + 38 - PLACE_GAP, the
// second at TREE_CENTRE_X + 38. An odd row has its middle place on TREE_CENTRE_X itself.
CPt2i CDDModeAfbtVRS::GetDivisionPortraitPosition(int n, int c)
{
    if (n <= 0) return CPt2i(TREE_CENTRE_X, 52);
    const int nFollowers = std::max(c - 1, 1);
    const int nFirstRow = std::min(nFollowers, ROW_PLACES);
    const bool bFirstRow = n <= ROW_PLACES;
    // The lower bounds of 1 keep the row from being empty or negative when c is smaller than the
    // place asked for.
    const int nInRow = bFirstRow ? nFirstRow : std::max(nFollowers - ROW_PLACES, 1);
    const int nPlace = bFirstRow ? n - 1 : n - 1 - ROW_PLACES;
    const int x = TREE_CENTRE_X + (nInRow % 2 == 0 ? 38 : 0) - (nInRow / 2) * PLACE_GAP + nPlace * PLACE_GAP;
    return CPt2i(x, bFirstRow ? ROW_Y : SECOND_ROW_Y);
}

// Builds the screen in a fixed order: scene, background, persons, profile, picture sets, then the
// pages that use them. A missing background ends it with E_FAIL before anything else is built.
HRESULT CDDModeAfbtVRS::Init()
{
    const CWaitCursor wait;
    if (m_Result.m_pCampaign) m_Result.m_pCampaign->CheckConsistency();
    auto pScene = std::make_unique<CDDStaticScene>();
    CDDStaticScene* pStatic = pScene.get();
    SetScene(std::move(pScene));
    const int nBackground = m_Result.m_bVictory ? FILEID_BKGND_VICTORY : FILEID_BKGND_DEFEAT;
    if (!pStatic->NewBackground(FILE_GetFileName(nBackground).c_str())) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeAfbtVRS::Init: no background \"%s\"\n", FILE_GetFileName(nBackground).c_str());
        return E_FAIL;
    }
    // Comes before the portraits are built, because UpdatePortraitIcons reads stars and grades
    // from the persons at that moment.
    ApplyResultsToPersons();
    // The profile has to exist before BuildTabs, since GetFlagNumber falls back on its clans.
    if (m_Result.m_nEngagementKind == CEngagementData::KIND_MULTIPLAYER) CreatePlayerProfile();
    NewTwoCellButton(*pStatic, FILE_GetFileName(FILEID_OK).c_str(), FILEID_OK, OK_BUTTON_ID, OK_AT, LAYER_TABS);
    // A commander number of -1 means that the side did not take part.
    m_bHasAlly = m_Result.m_nAllyCommanderIDs[0] != -1;
    m_bHasSecondEnemy = m_Result.m_nEnemyCommanderIDs[1] != -1;
    // Both loaders run before BuildDivisionPages, which looks the sets up by number.
    LoadIconSets();
    LoadPageSets();
    BuildTabs();
    BuildDivisionPages();
    PlayMusic();
    BuildStars();
    if (m_Result.m_pCampaign) {
        // Items are shared out before BuildSpoilsIcons reads m_Spoils, as the icons are made once
        // from what the list then holds.
        if (m_Result.m_nEngagementKind == CEngagementData::KIND_MULTIPLAYER) DistributeFallenItems();
        BuildSpoilsIcons();
    }
    m_nCurrentPage = PAGE_LOCAL;
    // Everything was built first and is sorted out here: the local page is shown and the other
    // three are hidden, along with their row figures. A page that was not built has empty lists
    // and is passed over without effect.
    for (int nPage = PAGE_LOCAL; nPage <= PAGE_SECOND_ENEMY; ++nPage) ShowPage(nPage, nPage == PAGE_LOCAL);
    ShowTotals(PAGE_ENEMY, true);
    BuildDebugCaptions();
    return S_OK;
}

// Finds the banner of a page's army through its commander's nation. If that fails in a battle
// between two players, the clans in the profile decide. The result is 0 when there is no campaign,
// page, nation or valid banner, so the caller can always form a file name.
int CDDModeAfbtVRS::GetFlagNumber(int nPage) const
{
    const CCampaignData* pCampaign = m_Result.m_pCampaign;
    if (!pCampaign || !HasPage(nPage)) return 0;
    // The order must follow the page numbers from PAGE_LOCAL on, because the page picks the entry.
    const int anCommanders[PAGE_COUNT] = {m_Result.m_nLocalCommanderID, m_Result.m_nAllyCommanderIDs[0],
                                          m_Result.m_nEnemyCommanderIDs[0], m_Result.m_nEnemyCommanderIDs[1]};
    const int nCommanderID = anCommanders[nPage - PAGE_LOCAL];
    // The generals of a battle between two players are read for the battle alone: the side's own list holds
    // them, the campaign does not.
    const CPerson* pCommander = nullptr;
    if (const CPersonList* pGenerals = GetPageGenerals(nPage))
        for (const CPerson* pPerson : *pGenerals)
            if (pPerson && pPerson->m_nId == nCommanderID) pCommander = pPerson;
    // The campaign is asked only if the side's own list had no match, so a general read for the
    // battle takes precedence over one with the same number in the campaign.
    if (!pCommander && nCommanderID != -1) pCommander = pCampaign->m_PersonList.FindById(nCommanderID);
    const CNation* pNation = pCommander ? pCampaign->m_NationList.FindByID(pCommander->m_nNationId) : nullptr;
    if (!pNation && m_Result.m_nEngagementKind == CEngagementData::KIND_MULTIPLAYER && m_pProfile) {
        if (nPage == PAGE_LOCAL) pNation = pCampaign->m_NationList.FindByID(m_pProfile->m_nClan);
        else if (nPage == PAGE_ENEMY && !m_pProfile->m_OpponentClans.empty())
            pNation = pCampaign->m_NationList.FindByID(m_pProfile->m_OpponentClans.front());
    }
    return pNation && pNation->m_nSecondBannerId >= 0 ? pNation->m_nSecondBannerId : 0;
}

void CDDModeAfbtVRS::BuildTabs()
{
    CDDScene* pScene = GetScene();
    for (int nPage = PAGE_LOCAL; nPage <= PAGE_SECOND_ENEMY; ++nPage) {
        if (!HasPage(nPage)) continue;
        char szPath[160];
        // The number is padded to three digits, so banner 7 gives the ending NationFlag007.bmp.
        std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                      GetFlagNumber(nPage));
        const CPt2i at = FlagAnchor(nPage);
        const int nID = FIRST_TAB_ID + nPage - PAGE_LOCAL;
        CDDPushCmb* pTab = NewTwoCellButton(*pScene, szPath, 540 + nPage, nID, at, LAYER_TABS);
        if (pTab && nPage == PAGE_LOCAL) pTab->SetPressed(true);
        // Totals begin at the flag's right edge, or at the flag's own place if the button could
        // not be made.
        BuildTotals(nPage, CPt2i(at.x + (pTab ? pTab->GetWidth() : 0), TOTALS_TOP));
        // Four lines of 15 below 35 end at 95; with 2 more here and the 4 that BuildCaption adds,
        // the caption stands at 101.
        BuildCaption(nPage, CPt2i(at.x, TOTALS_TOP + 4 * TOTALS_LINE_GAP + 2));
    }
}

void CDDModeAfbtVRS::BuildTotals(int nPage, const CPt2i& at)
{
    CDDScene* pScene = GetScene();
    const CArmyBattleResults* pResult = GetPageResult(nPage);
    if (!pResult) return;
    const int nBase = 2 + (nPage - PAGE_LOCAL) * 10;
    // The first line is the army's full strength, the sum of dead, lost and returned: 30, 20 and
    // 150 give 200.
    const int anValues[4] = {pResult->m_nDead + pResult->m_nLost + pResult->m_nReturned, pResult->m_nDead,
                             pResult->m_nLost, pResult->m_nScore};
    for (int k = 0; k < 4; ++k) {
        const int y = at.y + k * TOTALS_LINE_GAP;
        // Killed and missing are parts of the first line and are set in by 10; the numbers keep
        // one column.
        const int nIndent = k == 1 || k == 2 ? 10 : 0;
        const int nID = nBase + TOTALS_TEXT_OFFSETS[k];
        if (const CTextBlock* pLabel = TextBlock(TOTALS_LABELS[k])) {
            pScene->NewText(nID, pLabel, CPt2i(at.x + 10 + nIndent, y));
            m_TotalTexts[nPage - PAGE_LOCAL].push_back(nID);
        }
        // The number is drawn even if its label's text is missing, and both are recorded for
        // ShowTotals.
        pScene->NewText(nID + 5, FONT_NUMBERS, Number(anValues[k]).c_str(), CPt2i(at.x + TOTALS_NUMBER_GAP, y));
        m_TotalTexts[nPage - PAGE_LOCAL].push_back(nID + 5);
    }
}

void CDDModeAfbtVRS::BuildDivisionPages()
{
    for (int nPage = PAGE_LOCAL; nPage <= PAGE_SECOND_ENEMY; ++nPage)
        if (HasPage(nPage)) BuildPage(nPage);
}

void CDDModeAfbtVRS::BuildPage(int nPage)
{
    const CArmyBattleResults* pResult = GetPageResult(nPage);
    const CIntList* pDivisions = GetPageDivisions(nPage);
    if (!pResult || !pDivisions) return;
    BuildFrameLines(nPage);
    // Division numbers need not follow each other: the followers take the places in number order.
    const int nCount = static_cast<int>(pDivisions->size());
    // Followers are counted before any is built, because the tree lines need to know how long the
    // row is to leave out the halves at its ends.
    int nFollowers = 0;
    for (int n = 1; n < DIVISION_COUNT; ++n)
        if (pResult->m_pDivisions[n]) ++nFollowers;
    int nPlace = 0;
    for (int n = 0; n < DIVISION_COUNT; ++n) {
        if (!pResult->m_pDivisions[n]) continue;
        if (n > 0) ++nPlace;
        // Places close the gaps between division numbers. With divisions 0, 2 and 5, number 2
        // takes place 1 and number 5 place 2, while sprites and texts keep the numbers 2 and 5 in
        // their identifiers.
        BuildDivision(nPage, n, n == 0 ? 0 : nPlace, std::min(nFollowers, std::max(nCount - 1, 1)),
                      GetDivisionPortraitPosition(n == 0 ? 0 : nPlace, nCount));
    }
    BuildRowCaptions(nPage);
}

// Requires that the page has a result and that division n exists in it; BuildPage has tested both.
// n names the data and identifiers, nPlace the position in the tree.
void CDDModeAfbtVRS::BuildDivision(int nPage, int n, int nPlace, int nFollowers, const CPt2i& at)
{
    CDDScene* pScene = GetScene();
    const int p = nPage - PAGE_LOCAL;
    const CDivisionBattleResults& division = *GetPageResult(nPage)->m_pDivisions[n];
    CPerson* pGeneral = nullptr;
    // The general is found by his number, not by his position in the list. Without a match or a
    // picture the division still gets its tree lines, figures and panel.
    if (const CPersonList* pGenerals = GetPageGenerals(nPage)) {
        const int nId = GetPageGeneralIDs(nPage)[n];
        for (CPerson* pPerson : *pGenerals)
            if (pPerson && pPerson->m_nId == nId) pGeneral = pPerson;
    }
    const int nID = PortraitID(nPage, n);
    CDDSprite* pPortrait = nullptr;
    if (pGeneral) {
        const std::string portrait = pGeneral->GetPortraitFileName(false);
        CDDImageSet* pSet = pScene->NewImageSet(portrait.c_str(), FIRST_PORTRAIT_SET + nID, 1, 1, nullptr, false);
        const std::u16string name = pGeneral->GetDisplayName();
        if (pSet)
            pPortrait = pScene->NewPortraitSprite(pSet, nID, name.c_str(), FONT_PORTRAIT, at.x, at.y, LAYER_PORTRAITS,
                                                  CPt2i(0, PORTRAIT_HEIGHT + 2));
    }
    if (pPortrait) {
        UpdatePortraitIcons(pPortrait, *pGeneral);
        BuildHighlightFrame(pPortrait, nID);
        m_PageSprites[p].Append(pPortrait);
        if (nPage == PAGE_LOCAL) m_LocalPortraits.Append(pPortrait);
    }
    // The lines aim at the middle of the portrait, so they come after it; 64 stands in for the
    // width if there is none.
    BuildTreeLines(nPage, nPlace, nFollowers, at, pPortrait ? pPortrait->GetWidth() : PORTRAIT_WIDTH);
    if (division.m_bLeaderKilled) {
        const int nMarkerID = FIRST_LOST_MARKER_ID + p * DIVISION_COUNT + n;
        CDDSprite* pMarker = pScene->NewSprite3(FILE_GetFileName(132).c_str(), SET_LOST_MARKER, nMarkerID, 1, 1,
                                                at.x - 5, at.y, LAYER_MARKERS, true);
        if (pMarker) m_PageSprites[p].Append(pMarker);
        // The cross lights its general's portrait.
        m_HighlightGroups.Set(static_cast<uint32_t>(nMarkerID), nID);
    }
    // A follower's figures stand under his portrait; the commander's left of his, with their labels before
    // them, clear of the tree's line that runs down from him to his followers, of the page's frame and of
    // the hostile army's flag and totals on the right.
    const int nHeight = pPortrait ? pPortrait->GetHeight() : PORTRAIT_HEIGHT;
    const CPt2i rowAt = n == 0 ? CPt2i(at.x - COMMANDER_ROW_GAP - FIGURE_WIDTH, at.y + ROW_TEXT_TOP)
                               : CPt2i(at.x, at.y + nHeight + ROW_TEXT_TOP);
    // The allied and second hostile pages get no figures, so the campaign's totals below take in
    // the local and first hostile armies alone.
    if (nPage == PAGE_LOCAL || nPage == PAGE_ENEMY) BuildRowTexts(nPage, n, division, rowAt);
    BuildDetailPanel(nPage, n, division);
}

// Writes four figures, one below the other, and remembers where the commander's and the leftmost
// follower's stand, so that BuildRowCaptions can put labels beside them afterwards.
void CDDModeAfbtVRS::BuildRowTexts(int nPage, int n, const CDivisionBattleResults& division, const CPt2i& at)
{
    CDDScene* pScene = GetScene();
    const int p = nPage - PAGE_LOCAL;
    const CReward& reward = division.m_Reward;
    // The deeds the reward weighs by 300 (flags), and by 100 and 1000 (heads).
    const int anValues[4] = {division.m_nScore, reward.GetDeed(9), reward.GetDeed(12) + reward.GetDeed(13),
                             division.m_nDead + division.m_nLost};
    CPt2i& first = m_FirstFollowerRowAt[p];
    // A negative x means that no follower has been placed yet. The strict comparison keeps the
    // upper row when the second one starts at the same x.
    if (n > 0 && (first.x < 0 || at.x < first.x)) first = at;
    if (n == 0) m_CommanderRowAt[p] = at;
    for (int k = 0; k < 4; ++k) {
        const int nID = RowTextID(nPage, n, k);
        CTextBlock* pText =
            pScene->NewText(nID, FONT_NUMBERS, Number(anValues[k]).c_str(), CPt2i(at.x, at.y + k * ROW_TEXT_GAP));
        if (pText && n == 0) {
            pText->SetWidth(FIGURE_WIDTH);
            pText->SetAlignment(TEXT_ALIGN_RIGHT);
        }
        m_DivRowTexts[p][n].push_back(nID);
    }
    if (CCampaignData* pCampaign = m_Result.m_pCampaign) {
        // These sums are added to, not set, so a division must pass through here once; building it
        // again would count its dead and heads twice.
        pCampaign->m_AfterBattleTotals[0] += division.m_nDead;
        pCampaign->m_AfterBattleTotals[1] += anValues[2];
    }
}

// Runs after the page's divisions, since both positions are known only then.
void CDDModeAfbtVRS::BuildRowCaptions(int nPage)
{
    // Only an army with followers has the table; its captions stand left of its first follower's figures.
    // The commander's figures have labels of their own.
    const int p = nPage - PAGE_LOCAL;
    BuildCaptionColumn(nPage, m_FirstFollowerRowAt[p], RowCaptionID(nPage, 0));
    BuildCaptionColumn(nPage, m_CommanderRowAt[p], CommanderCaptionID(nPage, 0));
}

void CDDModeAfbtVRS::BuildCaptionColumn(int nPage, const CPt2i& at, int nFirstID)
{
    // One caption a line, right-aligned, ending before the figures.
    const int p = nPage - PAGE_LOCAL;
    CLocalTextManager* pTexts = GAME_GetTextManager();
    // A negative x means that no figures were placed, as for a commander without followers, and
    // the column is left out.
    if (at.x < 0 || pTexts == nullptr) return;
    const auto textOf = [](const CTextBlock* pBlock) {
        return std::u16string(pBlock && pBlock->GetText() ? pBlock->GetText() : u"");
    };
    const std::u16string captions[4] = {
        textOf(TextBlock(TEXT_BLOCK_SCORE)), textOf(pTexts->GetTextBlockByTag("LOCALTEXT_VRS_ARMY_MANAGEMENT_FLAGS")),
        textOf(pTexts->GetTextBlockByTag("LOCALTEXT_VRS_ARMY_MANAGEMENT_HEADS")),
        textOf(TextBlock(TEXT_BLOCK_KILLED)) + u"+" + textOf(TextBlock(TEXT_BLOCK_MISSING))};
    // Near the left edge the column is narrowed instead of starting off the screen. Figures at 200
    // give x 82 and width 110; figures at 100 give x 0 and width 92, so the captions still end 8
    // before them.
    const int x = std::max(0, at.x - ROW_CAPTION_GAP - ROW_CAPTION_WIDTH);
    const int nWidth = at.x - ROW_CAPTION_GAP - x;
    for (int k = 0; k < 4; ++k) {
        const int nID = nFirstID + k;
        CTextBlock* pText = GetScene()->NewText(nID, FONT_NUMBERS, captions[k].c_str(), CPt2i(x, at.y + k * ROW_TEXT_GAP));
        if (!pText) continue;
        pText->SetWidth(std::max(nWidth, 1));
        pText->SetAlignment(TEXT_ALIGN_RIGHT);
        m_RowCaptionTexts[p].push_back(nID);
    }
}

// Builds the panel of one division, hidden, for ShowDivisionDetail to switch. Battalions without a
// result leave their row empty, and one without a leader still gets its unit pictures and counts.
void CDDModeAfbtVRS::BuildDetailPanel(int nPage, int n, const CDivisionBattleResults& division)
{
    CDDScene* pScene = GetScene();
    const int p = nPage - PAGE_LOCAL;
    const int nDivisionPortrait = PortraitID(nPage, n);
    for (int j = 0; j < CDivisionBattleResults::BATTALION_COUNT; ++j) {
        const CBattleResults* pBattalion = division.m_pBattalions[j].get();
        if (!pBattalion) continue;
        // The first battalion stands further left, at 232; the others are set in to 298 and follow
        // 94 apart, at 476, 570 and so on.
        const CPt2i at = j == 0 ? CPt2i(232, 382) : CPt2i(298, 382 + 94 * j);
        const int nID = PanelPortraitID(nPage, n, j);
        if (CPerson* pLeader = pBattalion->m_pLeader) {
            const std::string portrait = pLeader->GetPortraitFileName(false);
            CDDImageSet* pSet = pScene->NewImageSet(portrait.c_str(), FIRST_PANEL_SET + nID, 1, 1, nullptr, false);
            if (CDDSprite* pSprite = pSet ? pScene->NewSprite2(pSet, nID, at.x, at.y, LAYER_PANEL) : nullptr) {
                pSprite->SetVisible(false);
                m_DivRowSprites[p][n].Append(pSprite);
                // The panel's portraits light the division's portrait.
                m_HighlightGroups.Set(static_cast<uint32_t>(nID), nDivisionPortrait);
            }
        }
        BuildUnitIcons(nPage, n, j, *pBattalion, at);
        const int anValues[2] = {pBattalion->m_nDead, pBattalion->m_nLost};
        for (int k = 0; k < 2; ++k) {
            const CTextBlock* pLabel = TextBlock(k == 0 ? TEXT_BLOCK_KILLED : TEXT_BLOCK_MISSING);
            std::u16string text = pLabel && pLabel->GetText() ? pLabel->GetText() : u"";
            text += Number7(anValues[k]);
            // Leaves room for four battalions with two texts each. Local division 1, battalion 2,
            // missing gives 20000 + (1 * 4 + 2) * 2 + 1 = 20013; a fifth battalion would run into
            // the next division's numbers.
            const int nTextID = 20000 + ((p * DIVISION_COUNT + n) * 4 + j) * 2 + k;
            // The columns at 380 and 525 are fixed on the screen, so the counts line up although
            // the first portrait stands further left.
            CTextBlock* pText = pScene->NewText(nTextID, pLabel ? pLabel->GetFont() : FONT_NUMBERS, text.c_str(),
                                                CPt2i(k == 0 ? 380 : 525, at.y + 75));
            SetHidden(pText, true);
            m_DetailTexts[p][n].push_back(nTextID);
        }
    }
}

void CDDModeAfbtVRS::LoadIconSets()
{
    CDDScene* pScene = GetScene();
    pScene->NewImageSet("images\\cmn\\cmn_icon_JobType.bmp", 533, 1, 15, nullptr, true);
    pScene->NewImageSet("images\\cmn\\cmn_icon_DivType.bmp", SET_SKILL_GRADES, 5, 5, nullptr, true);
    const SPortraitIconSet& stars = GAME_GetPortraitIconSet(PORTRAIT_ICON_REWARD_STARS);
    pScene->NewImageSet(stars.pszPath, SET_TITLE_STARS, stars.nRows, stars.nColumns, nullptr, true);
    pScene->NewImageSet("images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 534, 5, 20, nullptr, true);
    // The order has to match the family icon numbers from PORTRAIT_ICON_RULER on, because
    // UpdatePortraitIcons turns their distance into a set number.
    const char* const apszFamily[] = {"bigRuler", "bigSpouse", "bigChild", "bigOtherRoyalFamilyMember"};
    for (int n = 0; n < 4; ++n)
        pScene->NewImageSet(("images\\cmn\\cmn_icon_" + std::string(apszFamily[n]) + ".bmp").c_str(),
                            FIRST_FAMILY_SET + n, 1, 1, nullptr, true);
}

// Can be called again for the same portrait: each icon is looked up by its number first, so none
// is made twice. Stars are refreshed on a repeated call, while a family or grade icon already
// there is left as it is.
void CDDModeAfbtVRS::UpdatePortraitIcons(CDDSprite* pPortrait, CPerson& person)
{
    CDDScene* pScene = GetScene();
    if (!pScene || !pPortrait) return;
    const SPortraitPerson shown = GAME_GetPortraitPerson(person);
    // Three numbers belong to a portrait: stars, family, grade. Portrait 100 has 30300, 30301 and
    // 30302.
    const int nBase = FIRST_ICON_SPRITE + pPortrait->GetID() * 3;
    CDDSprite* pStars = pScene->GetSprite(nBase);
    if (!pStars && shown.nRewardStars > 0)
        pStars = pScene->NewSprite2(pPortrait, pScene->GetImageSet(SET_TITLE_STARS), nBase, 5, 53, 1);
    // Also reached with a count of 0 when the sprite is already there, so that lost stars are
    // updated too.
    if (pStars) GAME_ShowRewardStars(*pStars, shown.nRewardStars);
    if (shown.nFamilyIcon != -1 && !pScene->GetSprite(nBase + 1))
        pScene->NewSprite2(pPortrait, pScene->GetImageSet(FIRST_FAMILY_SET + shown.nFamilyIcon - PORTRAIT_ICON_RULER),
                           nBase + 1, 2, 2, 1);
    if (shown.nUnitType != -1 && shown.bShowsGrade && !pScene->GetSprite(nBase + 2)) {
        const CPt2i cell = GAME_GetSkillIconCell(shown.nUnitType, shown.nUnitTypeSkill);
        if (CDDSprite* pGrade = pScene->NewSprite2(pPortrait, pScene->GetImageSet(SET_SKILL_GRADES), nBase + 2, -10, -23, 1)) {
            pGrade->SetCol(cell.x);
            pGrade->SetRow(cell.y);
        }
    }
}

void CDDModeAfbtVRS::BuildStars()
{
    m_nRewardStars = CountRewardStars(m_Result.m_LocalResult.m_nScore);
    CDDScene* pScene = GetScene();
    int x = STARS_AT.x;
    for (int nStar = 0; nStar < m_nRewardStars; ++nStar) {
        CDDPushCmb* pStar = pScene->NewPushCmb3(FILE_GetFileName(FILEID_REWARD_STAR).c_str(), SET_REWARD_STAR,
                                                FIRST_STAR_ID + nStar, x, STARS_AT.y + 40, LAYER_STARS, false);
        // The next place is worked out from this star's position and width, so without it the row
        // ends here.
        if (!pStar) break;
        m_Stars.Append(pStar);
        x = pStar->GetX() + pStar->GetWidth() + 5;
    }
}

void CDDModeAfbtVRS::BuildSpoilsIcons()
{
    CDDScene* pScene = GetScene();
    // Without spoils there is no caption either.
    if (m_Spoils.empty()) return;
    if (const CTextBlock* pCaption = TextBlock(TEXT_BLOCK_SPOILS)) pScene->NewText(TEXT_SPOILS, pCaption, SPOILS_AT);
    int nIcon = 0;
    int x = SPOILS_AT.x;
    for (CSpecialItem* pItem : m_Spoils) {
        const char* pszPicture = pItem ? pItem->GetImageFileName() : nullptr;
        if (!pszPicture) continue;
        std::string stem = pszPicture;
        // The small picture is the item's own name with Mini before the extension: "ring.bmp"
        // becomes "ringMini.bmp". A name without .bmp just has Mini.bmp added.
        if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".bmp") == 0) stem.resize(stem.size() - 4);
        char szPath[300];
        std::snprintf(szPath, sizeof szPath, "%sMini.bmp", stem.c_str());
        CDDSprite* pIcon = NewTwoCellButton(*pScene, szPath, SET_SPOILS + nIcon, FIRST_SPOILS_ID + nIcon,
                                            CPt2i(x, SPOILS_AT.y + 20), LAYER_STARS);
        // Counted before the test, so a picture that failed still uses up its set and sprite
        // numbers and the next item gets fresh ones; x stays, and no gap appears in the row.
        ++nIcon;
        if (!pIcon) continue;
        m_SpoilsIcons.Append(pIcon);
        x = pIcon->GetX() + pIcon->GetWidth() + 5;
    }
}

void CDDModeAfbtVRS::PlayMusic()
{
    CSoundX* pSound = GAME_GetSound();
    if (!pSound) return;
    // Has to come before the track is loaded, or it would be unloaded again at once.
    pSound->UnloadAll();
    const int nId = m_Result.m_bVictory ? SOUND_VICTORY : SOUND_DEFEAT;
    const char* pszTrack = m_Result.m_bVictory ? "sound\\bttl\\music\\bttl_bkgnd_track6.wav"
                                               : "sound\\bttl\\music\\bttl_bkgnd_track7.wav";
    if (pSound->NewSound(GAME_AddDataPrefix(pszTrack), nId)) pSound->Play(nId, true, 10000, 10000);
}

void CDDModeAfbtVRS::ShowRowTexts(int nPage, bool bShow)
{
    const int p = nPage - PAGE_LOCAL;
    for (int n = 0; n < DIVISION_COUNT; ++n)
        for (int nID : m_DivRowTexts[p][n]) SetHidden(GetScene()->GetText(nID), !bShow);
    for (int nID : m_RowCaptionTexts[p]) SetHidden(GetScene()->GetText(nID), !bShow);
}

// Covers labels, numbers and the army's caption, as BuildTotals and BuildCaption record them in
// the same list.
void CDDModeAfbtVRS::ShowTotals(int nPage, bool bShow)
{
    for (int nID : m_TotalTexts[nPage - PAGE_LOCAL]) SetHidden(GetScene()->GetText(nID), !bShow);
}

// Switches one page and does not hide another, so changing pages takes two calls: one to hide the
// old page and one to show the new.
void CDDModeAfbtVRS::ShowPage(int nPage, bool bShow)
{
    if (!GetScene() || nPage < PAGE_LOCAL || nPage > PAGE_SECOND_ENEMY) return;
    for (CDDSprite* pSprite : m_PageSprites[nPage - PAGE_LOCAL]) pSprite->SetVisible(bShow);
    ShowRowTexts(nPage, bShow);
    // The local and first hostile totals stay in sight; the others go with their page.
    if (nPage == PAGE_ALLY || nPage == PAGE_SECOND_ENEMY) ShowTotals(nPage, bShow);
    // An open panel is not in the page's sprite list and would stay on the screen after its page
    // is gone. Showing a page opens no panel.
    if (!bShow && GetHoverDivision(nPage) != -1) ShowDivisionDetail(nPage, GetHoverDivision(nPage), false);
}

// nPage is not tested here and must be a valid page; a division out of range is ignored. One
// division per page is remembered as open, so the old panel has to be hidden before another is
// shown, or ShowPage would later close just the last.
void CDDModeAfbtVRS::ShowDivisionDetail(int nPage, int nDivision, bool bShow)
{
    if (!GetScene() || nDivision < 0 || nDivision >= DIVISION_COUNT) return;
    const int p = nPage - PAGE_LOCAL;
    for (CDDSprite* pSprite : m_DivRowSprites[p][nDivision]) pSprite->SetVisible(bShow);
    for (int nID : m_DetailTexts[p][nDivision]) SetHidden(GetScene()->GetText(nID), !bShow);
    m_nHoverDiv[p] = bShow ? nDivision : -1;
}
