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

    explicit CDDModeAfbtVRS(std::unique_ptr<CModeTransition> pPrevious) : CDDModeAfbt(std::move(pPrevious)) {}

    HRESULT Init() override;
    // Where the portrait of division n of an army of c divisions stands.
    static CPt2i GetDivisionPortraitPosition(int n, int c);
    // The id of the text of column k (0 to 3) of division n's row on a page.
    static int RowTextID(int nPage, int n, int k) { return 135 + (nPage - PAGE_LOCAL) * 104 + k * 26 + n; }

protected:
    void BuildDivisionPages() override;
    void ShowPage(int nPage, bool bShow) override;
    void ShowDivisionDetail(int nPage, int nDivision, bool bShow) override;
    void UpdatePortraitIcons(CDDSprite* pPortrait, CPerson& person) override;

private:
    void LoadIconSets();
    void BuildTabs();
    void BuildTotals(int nPage, const CPt2i& flag);
    void BuildPage(int nPage);
    void BuildDivision(int nPage, int n, const CPt2i& at);
    void BuildDetailPanel(int nPage, int n, const CDivisionBattleResults& division);
    void BuildRowTexts(int nPage, int n, const CDivisionBattleResults& division, const CPt2i& at);
    void BuildStars();
    void BuildSpoilsIcons();
    void PlayMusic();
    int GetFlagNumber(int nCommanderID) const;
    void ShowRowTexts(int nPage, bool bShow);
    void ShowTotals(int nPage, bool bShow);

    // Per page and division: the detail panel's sprites and texts, the row's text ids.
    CDDSpriteList m_PageSprites[PAGE_COUNT];
    CDDSpriteList m_DivRowSprites[PAGE_COUNT][DIVISION_COUNT];
    CIntList m_DivRowTexts[PAGE_COUNT][DIVISION_COUNT];
    CIntList m_DetailTexts[PAGE_COUNT][DIVISION_COUNT];
    CIntList m_TotalTexts[PAGE_COUNT];
};
