// CDDModeCmpgnEnd: the campaign end: splash by cause, the ending video, the report on the ruler and the
// clan, and the way on: the main menu, or the same campaign under a successor chosen by the player.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MainCode/Shell/DDMode.h"
#include "DataStructures/UIntMap.h"
#include "MainCode/Persons/PersonList.h"

class CCampaignData;
class CDate;
class CHistory;
class CNation;
class CPerson;
class CTextBlock;

class CDDModeCmpgnEnd : public CDDMode {
public:
    static constexpr int OK_BUTTON_ID = 2;
    static constexpr int OK_BUTTON_SET_ID = 2;
    static constexpr int PORTRAIT_ID = 0;
    static constexpr int FIRST_CANDIDATE_TEXT_ID = 62;
    static constexpr int MAX_CANDIDATES = 5;
    static constexpr int FILEID_VIDEO_VICTORY = 0;
    static constexpr int FILEID_VIDEO_DEATH = 1;
    static constexpr int FILEID_OK_BUTTON = 215;
    static constexpr int FILEID_MESSAGE_BACKGROUND = 3457;
    // Causes of death that choose the splash; 11 means the clan was taken over (no successor).
    static constexpr int DEATH_NATURAL = 7;
    static constexpr int DEATH_BATTLE = 9;
    static constexpr int DEATH_BATTLE_WOUNDS = 10;
    static constexpr int DEATH_TAKEN_OVER = 11;
    static constexpr const char* SUCCESSOR_KEY = "LOCALTEXT_VRS_CMPGNEND_CONTINUE_WITH_SUCCESSOR";

    explicit CDDModeCmpgnEnd(std::unique_ptr<CModeTransition> pPrevious);
    ~CDDModeCmpgnEnd() override;

    HRESULT Init() override;
    MSG_RESULT SpecificHandleMessage(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                     MSG_LPARAM lParam) override;
    int HandleDialogClosing(CDDDialog* pDialog) override;
    void OnVideoEnd() override;
    void Release() override;

    // The subject's latest reign record for the player's clan gets the end date and the clan's ratings.
    void RecordRulerRatings();
    // "LOCALTEXT_VRS_CMPGNEND_RULER_DESC_<B>_BRV_<H>_HNR_<A>_ACH" with LOW, MED or HI per score.
    static std::string GetRulerDescriptionKey(int nBravery, int nHonour, int nAchievement);
    static const char* GetScoreLevel(int nScore);
    static std::string GetSplashPath(bool bVictory, bool bDeceasedRuler, const CPerson* pSubject);
    static std::string GetReportBackgroundPath(int nPlayerClanId);
    // Whole years, a half year rounding up.
    static int GetYearsOnThrone(const CDate& start, const CDate& end);
    void BuildReport();
    void ShowExitChoice();
    // Continues on the world map (6, with the successor) or returns to the main menu (13).
    bool FinishCampaignEnd(int nNextMode, CPerson* pSuccessor);
    // Automatic play: what a player does who takes the first choice offered once the report is shown.
    // After a defeat with a successor offered, the first one continues the campaign on the world map
    // (true, the campaign handed on); after a victory, or with nobody offered, nothing happens (false).
    bool ContinueWithFirstSuccessor();

    // The deceased ruler when one is pending, otherwise the player's clan's ruler; null when neither.
    CPerson* GetSubject() const;
    CNation* GetPlayerNation() const;
    CHistory* GetSubjectHistory() const;
    CCampaignData* GetCampaign() const { return m_pCampaign.get(); }
    const CPersonList& GetCandidates() const { return m_candidates; }
    const CUIntMap& GetChildCounts() const { return m_childCounts; }
    const CUIntMap& GetMarriedMarks() const { return m_marriedMarks; }
    bool IsVictory() const { return m_bVictory; }
    bool IsReportShown() const { return m_bReportShown; }
    bool IsVideoStarted() const { return m_bVideoStarted; }
    const std::string& GetBackgroundPath() const { return m_backgroundPath; }

private:
    void SetBackground(const std::string& path);
    // The eligible relatives of the subject's clan, the five most popular, most popular first.
    void CollectCandidates();
    // After a defeat: the candidates collected unless the clan was taken over; false when nobody is offered.
    bool OffersSuccessors();
    void OpenMessageDialog(int nCauseOfDeath);
    void OpenSuccessorDialog();
    void InstallSuccessor(CNation& nation, CPerson& successor);
    // Takes the deceased ruler out of his posts, castle and the campaign, and deletes him.
    void DetachAndDelete(CNation& nation, CPerson* pPerson);
    struct SReportRow {
        int nLabelID;
        int nValueID;
        const char* pszKey;
        std::u16string value;
    };
    // The label's text at the point and the value in the label's font 10 pixels to its right.
    CTextBlock* NewLabelAndValue(const SReportRow& row, int x, int y);
    // Rows downward, each below the previous row's value with a gap of 5.
    void BuildReportColumn(int x, int y, const std::vector<SReportRow>& rows);
    void BuildRulerScores(const CPerson& subject, int& y2);
    std::vector<SReportRow> GetPersonalRows(CPerson& subject, const CHistory* pHistory) const;
    std::vector<SReportRow> GetMilitaryRows(const CHistory* pHistory) const;

    CUIntMap m_childCounts;
    CUIntMap m_marriedMarks;
    std::unique_ptr<CCampaignData> m_pCampaign;
    bool m_bVictory = false;
    bool m_bReportShown = false;
    bool m_bVideoStarted = false;
    uint8_t m_nReason = 0;
    CPersonList m_candidates;
    std::string m_backgroundPath;
};
