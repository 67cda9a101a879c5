// CDDModeAfbtVRS: the after-battle screen: background, army tabs and totals, the statistics pages
// with their division rows and detail panels, reward stars and spoils.
#pragma once

#include "MainCode/BattleSetup/DDModeAfbt.h"

class CDDModeAfbtVRS : public CDDModeAfbt {
public:
    static constexpr int FILEID_BKGND_VICTORY = 218;
    static constexpr int FILEID_BKGND_DEFEAT = 219;
    static constexpr int FILEID_OK = 215;
    static constexpr int FILEID_REWARD_STAR = 138;
    // Divisions 1 to 11 stand in the first row under the commander; more take a second row.
    static constexpr int ROW_PLACES = 11;
    static constexpr int ROW_Y = 225;
    static constexpr int SECOND_ROW_Y = 395;
    static constexpr int PLACE_GAP = 77;
    static constexpr int TREE_CENTRE_X = 480;
    // The line pictures: page frame (vertical, horizontal) and the command tree's short line.
    static constexpr int FILEID_LINE_VERTICAL = 135;
    static constexpr int FILEID_LINE_HORIZONTAL = 136;
    static constexpr int FILEID_LINE_SHORT = 137;
    static constexpr int FILEID_FIRST_UNIT_ICON = 123;
    static constexpr int FILEID_KILLED_CROSS = 131;
    static constexpr int FILEID_MISSING_CROSS = 133;
    static constexpr int UNIT_TYPE_COUNT = 8;
    // The debug captions and the totals' captions (one per army).
    static constexpr int TEXT_WORLD_DEBUG = 1851;
    static constexpr int TEXT_BATTLE_DEBUG = 1852;
    static constexpr int FIRST_CAPTION_TEXT = 46;
    // The captions of the four figures of the division rows: score, flags, heads, units lost.
    static constexpr int FIRST_ROW_CAPTION_TEXT = 53;
    static int RowCaptionID(int nPage, int k) { return FIRST_ROW_CAPTION_TEXT + (nPage - PAGE_LOCAL) * 4 + k; }
    // The commander's own figures stand apart from the followers' table, with their own labels.
    static constexpr int FIRST_COMMANDER_CAPTION_TEXT = 70;
    static int CommanderCaptionID(int nPage, int k)
    {
        return FIRST_COMMANDER_CAPTION_TEXT + (nPage - PAGE_LOCAL) * 4 + k;
    }
    // Sprite ids: the leader portraits of a division's detail panel (four per division, they light
    // the division's portrait), the frame and tree lines, the highlight frames and the unit icons.
    static constexpr int FIRST_PANEL_PORTRAIT_ID = 114;
    static constexpr int FIRST_FRAME_LINE_ID = 60000;
    static constexpr int FIRST_TREE_LINE_ID = 61000;
    static constexpr int FIRST_HIGHLIGHT_ID = 62000;
    static constexpr int FIRST_UNIT_ICON_ID = 100000;
    // Unit pictures drawn per battalion at most (a group of ten counts one).
    static constexpr int MAX_UNIT_ICONS = 60;

    explicit CDDModeAfbtVRS(std::unique_ptr<CModeTransition> pPrevious) : CDDModeAfbt(std::move(pPrevious)) {}

    HRESULT Init() override;
    // Where the portrait of division n of an army of c divisions stands.
    static CPt2i GetDivisionPortraitPosition(int n, int c);
    // The id of the text of column k (0 to 3) of division n's row on a page.
    static int RowTextID(int nPage, int n, int k) { return 135 + (nPage - PAGE_LOCAL) * 104 + k * 26 + n; }
    // The sprite id of battalion j's leader portrait in the detail panel of division n on a page.
    static int PanelPortraitID(int nPage, int n, int j)
    {
        return FIRST_PANEL_PORTRAIT_ID + ((nPage - PAGE_LOCAL) * DIVISION_COUNT + n) * 4 + j;
    }
    // The sprite id of unit picture k of battalion j of division n on a page; its cross is the id + 1.
    static int UnitIconID(int nPage, int n, int j, int k)
    {
        return FIRST_UNIT_ICON_ID + ((((nPage - PAGE_LOCAL) * DIVISION_COUNT + n) * 4 + j) * MAX_UNIT_ICONS + k) * 2;
    }
    // Which cross a unit picture standing for the units [nFirst, nEnd) of a battalion carries when its
    // units are counted killed first, then missing, then back: 0 none (most came back), 1 killed
    // (the killed are at least as many as the missing among them), 2 missing.
    static int UnitIconCross(int nFirst, int nEnd, int nKilled, int nMissing);
    // The flag of a page's tab: its commander's clan's; in a battle between two players, for a commander
    // without a clan, the player's own clan or his first opponent's from the profile; 0 when none is found.
    int GetFlagNumber(int nPage) const;

protected:
    void BuildDivisionPages() override;
    void ShowPage(int nPage, bool bShow) override;
    void ShowDivisionDetail(int nPage, int nDivision, bool bShow) override;
    void UpdatePortraitIcons(CDDSprite* pPortrait, CPerson& person) override;

private:
    void LoadIconSets();
    void LoadPageSets();
    void BuildTabs();
    void BuildTotals(int nPage, const CPt2i& at);
    void BuildPage(int nPage);
    void BuildDivision(int nPage, int n, int nPlace, int nFollowers, const CPt2i& at);
    void BuildDetailPanel(int nPage, int n, const CDivisionBattleResults& division);
    void BuildRowTexts(int nPage, int n, const CDivisionBattleResults& division, const CPt2i& at);
    void BuildRowCaptions(int nPage);
    void BuildCaptionColumn(int nPage, const CPt2i& figuresAt, int nFirstID);
    void BuildFrameLines(int nPage);
    void BuildTreeLines(int nPage, int nPlace, int nFollowers, const CPt2i& at, int nWidth);
    void BuildHighlightFrame(CDDSprite* pPortrait, int nID);
    void BuildUnitIcons(int nPage, int n, int j, const CBattleResults& battalion, const CPt2i& at);
    void BuildCaption(int nPage, const CPt2i& at);
    void BuildDebugCaptions();
    CDDSprite* NewLine(int nSetID, int nID, int x, int y, int nWidth, int nHeight, int nLayer);
    void BuildStars();
    void BuildSpoilsIcons();
    void PlayMusic();
    void ShowRowTexts(int nPage, bool bShow);
    void ShowTotals(int nPage, bool bShow);

    // Per page and division: the detail panel's sprites and texts, the row's text ids.
    CDDSpriteList m_PageSprites[PAGE_COUNT];
    CDDSpriteList m_DivRowSprites[PAGE_COUNT][DIVISION_COUNT];
    CIntList m_DivRowTexts[PAGE_COUNT][DIVISION_COUNT];
    CIntList m_DetailTexts[PAGE_COUNT][DIVISION_COUNT];
    CIntList m_TotalTexts[PAGE_COUNT];
    // The row captions' ids, and where the leftmost follower's row and the commander's row start (x = -1:
    // no such row).
    CIntList m_RowCaptionTexts[PAGE_COUNT];
    CPt2i m_FirstFollowerRowAt[PAGE_COUNT] = {CPt2i(-1, 0), CPt2i(-1, 0), CPt2i(-1, 0), CPt2i(-1, 0)};
    CPt2i m_CommanderRowAt[PAGE_COUNT] = {CPt2i(-1, 0), CPt2i(-1, 0), CPt2i(-1, 0), CPt2i(-1, 0)};
};
