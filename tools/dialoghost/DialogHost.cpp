// dialoghost GAMEFOLDER KIND [NAME=VALUE ...]: one dialog of the kit in the game's window on a data
// folder, as a bare mode's child placed where its callers place it; prints what its owner would read.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DDraw/Display.h"
#include "HostArguments.h"
#include "KindsBattle.h"
#include "KindsEvents.h"
#include "Engine/DDStaticScene.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/HistoryList.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Campaign/WorldArmyList.h"
#include "MainCode/Dialogs/DDDlgBattleReport.h"
#include "MainCode/Dialogs/DDDlgCapturedCity.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgPopularityReward.h"
#include "MainCode/Dialogs/DDDlgSuccessorSel.h"
#include "MainCode/Dialogs/DDDlgWrldCommandBttle.h"
#include "MainCode/Dialogs/DlgBttlDivInfo.h"
#include "MainCode/Dialogs/DDDlgConfirmTreaty.h"
#include "MainCode/Dialogs/DDDlgFileSelection.h"
#include "MainCode/Dialogs/DDDlgLoading.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Dialogs/DDDlgMultisetupAvailableGenerals.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DDDlgRecruitment.h"
#include "MainCode/Dialogs/DDDlgSaveTaticForm.h"
#include "MainCode/Dialogs/DDDlgTreaties.h"
#include "MainCode/Dialogs/DDDlgUserInput.h"
#include "MainCode/Dialogs/DlgHeadsCut.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "Engine/TextBlock.h"
#include "Math/RandStream.h"
#include "OpenGL/GLRenderer.h"
#include "Platform/MessageQueue.h"
#include "Platform/PathResolver.h"
#include "System/Log.h"

namespace {

// The same id has to be used when the mode is registered, when GAME_Init starts it and in the mode
// itself.
constexpr int MODE_DIALOG_HOST = 99;
// The screenshots the host takes while a modal dialog is open, at most.
constexpr int MAX_HOST_SHOTS = 100;

// Ends the process at once with code 1, the reason going to standard output like the result line.
// Being marked as not returning, it can close a function that has a value to return, as in the
// catch blocks of MakeSharedBox and CheckArguments.
[[noreturn]] void Fail(const std::string& reason)
{
    std::printf("dialoghost: %s\n", reason.c_str());
    std::exit(1);
}

// A null text is printed as an empty pair of quotes. Quotes inside the text are left as they are.
std::string Quoted(const char* pszText)
{
    return std::string("\"") + (pszText ? pszText : "") + "\"";
}

// The ending of a box's closing line: " keys=K1,K2,..." with the text keys the box shows, in text-id order
// ("-" for none).
std::string KeysEnding(const std::vector<std::string>& keys)
{
    // The blank in front joins the keys to the members before them; MakeSharedBox cuts it off when
    // there are no members.
    std::string text = " keys=";
    for (size_t i = 0; i < keys.size(); ++i) text += (i > 0 ? "," : "") + keys[i];
    return keys.empty() ? text + "-" : text;
}

using Describer = std::function<std::string(CDDDialog&)>;

// The bare mode: no scene of its own but a blank background, the dialog as its child, the line printed
// when the dialog closes or the time runs out.
class CDialogHostMode : public CDDMode {
public:
    // The dialog is only kept here until Init. The describer is called once, when the dialog
    // closes or the timeout runs out; a timeout of 0 means no limit.
    CDialogHostMode(std::unique_ptr<CDDDialog> pDialog, Describer describe, uint32_t nTimeout)
        : m_pStart(std::move(pDialog)), m_describe(std::move(describe)), m_nTimeout(nTimeout)
    {
        SetModeID(MODE_DIALOG_HOST);
        SetEscapeAllowed(false);
    }
    // A virtual call in a destructor reaches this class's own version in any case; the qualified
    // name says so openly.
    ~CDialogHostMode() override { CDialogHostMode::Release(); }

    HRESULT Init() override
    {
        SetScene(std::make_unique<CDDStaticScene>());
        m_nStart = Now();
        // The id is read before the next line gives the dialog away. After that m_pStart is empty,
        // so Init can do its work only once, and Finish prints the id kept here.
        m_nID = m_pStart->GetDialogID();
        NewDialog(std::move(m_pStart));
        return S_OK;
    }
    // Runs every frame, also while the modal dialog keeps the mode's own frame work from running.
    void PrepareForRendering() override
    {
        // Finish only posts the quit message, so more frames may follow before the loop ends;
        // m_bDone keeps them from printing a second line. Without an open dialog there is nothing
        // to describe and the timeout does nothing.
        if (!m_bDone && m_nTimeout > 0 && Now() - m_nStart >= m_nTimeout && GetDialog())
            Finish(*GetDialog(), "open");
        // A modal dialog keeps the mode's frame work, screenshots ('r') included, from running: the host
        // takes them itself (a box at rest shows the same frame as the one drawn before).
        if (AreScreenshotsOn() && GetDialog() && GetDialog()->IsModal() && GAME_GetRenderer() &&
            m_nShots < MAX_HOST_SHOTS && PLAT_CreateFoldersFor("screenshots\\x.bmp")) {
            // The pictures are numbered from frame0 to frame99. The folder is made in the last
            // part of the condition above, so it appears only once a picture is really due.
            const std::string path = "screenshots\\screen_dialoghost-frame" + std::to_string(m_nShots++) + ".bmp";
            GAME_GetRenderer()->SaveImageBuffer(path.c_str());
        }
        CDDMode::PrepareForRendering();
    }
    int HandleDialogClosing(CDDDialog* pDialog) override
    {
        // The dialog is described before the base class deals with its closing, while its answers
        // can still be read. After a timeout the line is already out, and a later closing adds
        // nothing.
        if (pDialog && !m_bDone) Finish(*pDialog, "closed");
        return CDDMode::HandleDialogClosing(pDialog);
    }
    void Release() override { ReleaseScene(); }

private:
    // Prints the one result line, such as "dialog 7 closed m_bOk=1"; the blank before the members
    // is left out when there are none. The flag is set first, so that nothing which comes back
    // here prints again.
    void Finish(CDDDialog& dialog, const char* pszState)
    {
        m_bDone = true;
        const std::string members = m_describe(dialog);
        std::printf("dialog %d %s%s%s\n", m_nID, pszState, members.empty() ? "" : " ", members.c_str());
        // Flushed at once, so that a program reading the output through a pipe has the line before
        // the shutdown begins.
        std::fflush(stdout);
        // Ends GAME_RunMainLoop in main; the 0 is the exit code for a dialog that closed as well
        // as for one that was still open at the timeout.
        PLAT_PostQuitMessage(0);
    }

    // Holds the dialog between the making of the mode and Init, and is empty from then on.
    std::unique_ptr<CDDDialog> m_pStart;
    Describer m_describe;
    uint32_t m_nTimeout;
    uint32_t m_nStart = 0;
    int m_nID = 0;
    int m_nShots = 0;
    bool m_bDone = false;
};

// What a maker hands back. The describer casts the dialog to the very type its maker built,
// without a check, so the two must stay together.
struct SHosted {
    std::unique_ptr<CDDDialog> pDialog;
    Describer describe;
};

// What the dialogs keep pointing at while they run.
struct SHostData {
    // The text being edited in the input box. The dialog is given its address, so it cannot be a
    // local of the maker.
    char szBuffer[260] = {};
    int nBudget = 0;
    std::unique_ptr<CPerson> pPerson;
    // Owns the records of the heads box; headList is only given their plain pointers.
    std::vector<std::unique_ptr<CHistory>> heads;
    CHistoryList headList;
    // Owns the generals and the copies of those already taken; the two lists after it are given
    // plain pointers into it.
    std::vector<std::unique_ptr<CPerson>> generals;
    CPersonList allGenerals;
    CPersonList takenGenerals;
};
// One set is enough, as a run shows one dialog. As a global it outlives the makers, the main loop
// and the GAME_Release at the end of main.
SHostData g_data;

// Turns a text key into the number some dialogs want. Without a text manager it gives -1, the
// value MakeConfirm also passes for the texts it does not set.
int TextIndex(const char* pszKey)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? pTexts->GetTextIndex(pszKey) : -1;
}

// Pictures, places and question are fixed; only "buttons" comes from the command line, 3 if not
// given. The line shows the question and the four answer flags as the dialog holds them at that
// moment, so a timeout shows them as they stood unanswered.
SHosted MakeConfirm(const CArguments& args)
{
    auto pDialog = std::make_unique<CDDDlgConfirm>(
        CPt2i(213, 171), FILE_GetFileName(CDDDlgConfirm::FILEID_BACKGROUND).c_str(),
        FILE_GetFileName(CDDDlgConfirm::FILEID_YES).c_str(), FILE_GetFileName(CDDDlgConfirm::FILEID_NO).c_str(),
        CPt2i(50, 50), CPt2i(430, 273), CPt2i(505, 273),
        TextIndex("LOCALTEXT_VRS_ESCMENU_CONFIRM_RETURN_TO_MAIN_MENU"), -1, -1, -1, -1, args.Int("buttons", 3), false);
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgConfirm&>(d);
                return "m_nQuestionTag=" + std::to_string(c.m_nQuestionTag) +
                       " m_bAnswerYes=" + std::to_string(c.m_bAnswerYes) +
                       " m_bAnswerButton2=" + std::to_string(c.m_bAnswerButton2) +
                       " m_bAnswerButton3=" + std::to_string(c.m_bAnswerButton3) +
                       " m_bAnswerButton4=" + std::to_string(c.m_bAnswerButton4);
            }};
}

SHosted MakeInput(const CArguments& args)
{
    const int nSize = args.Int("size", 256);
    // The size is handed to the dialog as the length of the shared buffer, so it must not go
    // beyond the 260 bytes that are there.
    if (nSize < 1 || nSize > int(sizeof(g_data.szBuffer))) Fail("size must lie within 1..260");
    const std::string text = args.Text("text", "");
    // Cuts a longer text to 259 characters and the closing zero. The text goes in before the
    // dialog is made, so it stands there as the name to edit.
    std::snprintf(g_data.szBuffer, sizeof(g_data.szBuffer), "%s", text.c_str());
    auto pDialog = std::make_unique<CDDDlgUserInput>(
        CPt2i(213, 171), CPt2i(430, 273), CPt2i(505, 273), CPt2i(50, 50), CPt2i(50, 80), g_data.szBuffer, nSize,
        "LOCALTEXT_VRS_OPTIONS_SAVE_SLOT_NAME_PROMPT", FILE_GetFileName(CDDDlgConfirm::FILEID_BACKGROUND).c_str(),
        CDDDlgUserInput::ENTRY_BAR_PICTURE);
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgUserInput&>(d);
                return "m_bOk=" + std::to_string(c.m_bOk) + " m_szBuffer=" + Quoted(c.m_szBuffer);
            }};
}

SHosted MakeOptions(const CArguments& args)
{
    const int nCount = args.Int("count", 3);
    if (nCount < 0 || nCount > 100) Fail("count must lie within 0..100");
    CIntList texts, disabled;
    // All options carry the same text, so it is their number and places that tell them apart; a
    // count of 0 gives an empty list.
    for (int k = 0; k < nCount; ++k) texts.push_back(TextIndex("LOCALTEXT_VRS_CMPGNEND_DLGCONFIRMEXIT_EXIT"));
    // The numbers from the command line are handed on as they are, without being compared with the
    // count.
    for (int n : args.List("disabled")) disabled.push_back(n);
    auto pDialog = std::make_unique<CDDDlgMessageWithOptions>(
        CPt2i(213, 171), "LOCALTEXT_VRS_CMPGNEND_DLGCONFIRMEXIT_MAIN_NOCHILDREN", texts,
        FILE_GetFileName(3457).c_str(), CPt2i(275, 275), 10, &disabled, args.Int("break", 10), CPt2i(453, 308),
        CPt2i(533, 308), args.Int("cancel", 1) != 0, args.Int("shift", 195), CPt2i(-1, -1));
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgMessageWithOptions&>(d);
                return "m_nChosenOption=" + std::to_string(c.m_nChosenOption) +
                       " m_nQuestionTag=" + std::to_string(c.m_nQuestionTag) + " m_bOk=" + std::to_string(c.m_bOk);
            }};
}

SHosted MakeFiles(const CArguments& args)
{
    // The stream is seeded before the dialog is made, so that a random choice comes out the same
    // in each run with the same seed.
    MATH_SeedRandom(0, static_cast<uint32_t>(args.Int("seed", 1)));
    // Without "folder" the game's replay folder is listed. A relative folder counts from the game
    // folder, which main has entered by now.
    const std::string folder = args.Text("folder", GAME_GetReplayFolder());
    auto pDialog = std::make_unique<CDDDlgFileSelection>(
        CPt2i(150, 200), FRONTEND_GetTextBlock("LOCALTEXT_VRS_TCTC_BATTLE_REPLAY_NAME_PROMPT"), folder.c_str(), "rpd",
        args.Int("keep", 0) != 0);
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgFileSelection&>(d);
                return "m_bRandom=" + std::to_string(c.m_bRandom) + " m_bOk=" + std::to_string(c.m_bOk) +
                       " m_szResult=" + Quoted(c.m_szResult);
            }};
}

SHosted MakeLoading(const CArguments& args)
{
    const int nRows = args.Int("rows", 1);
    // Without a text manager or without this text the caption is empty, and the dialog still gets
    // a valid string.
    CTextBlock* pCaption = GAME_GetTextManager() ? GAME_GetTextManager()->GetTextBlock(3599) : nullptr;
    auto pDialog = std::make_unique<CDDDlgLoading>(CPt2i(0, 0), nRows, pCaption ? pCaption->GetText() : u"",
                                                   CPt2i(893, 650), 0, 0);
    // The list has a single entry, so the body runs once, for the whole value. It is cut at the
    // commas: "0:50,1:20" sets row 0 to 50 and then row 1 to 20.
    for (const std::string& step : {args.Text("progress", "")}) {
        size_t nStart = 0;
        while (nStart < step.size()) {
            size_t nEnd = step.find(',', nStart);
            // The last piece has no comma after it and runs to the end; nStart then lands past the
            // end and the loop stops. A comma at the very end is accepted, while an empty piece in
            // the middle fails the reading below.
            if (nEnd == std::string::npos) nEnd = step.size();
            int nRow = 0, nPercent = 0;
            if (std::sscanf(step.substr(nStart, nEnd - nStart).c_str(), "%d:%d", &nRow, &nPercent) != 2)
                Fail("progress takes ROW:PERCENT,...");
            pDialog->SetProgress(nRow, nPercent);
            nStart = nEnd + 1;
        }
    }
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgLoading&>(d);
                int nSlots = 0;
                // Only the first row is counted, by its slots that are not hidden. The row count
                // is part of the condition so that a dialog without rows is never asked for a
                // slot.
                for (int i = 0; i < CDDDlgLoading::SLOTS_PER_ROW && c.GetRowCount() > 0; ++i)
                    if (!c.GetSprite(CDDDlgLoading::SlotID(0, i))->IsHidden()) ++nSlots;
                const CDDSprite* pIcon = c.GetSprite(CDDDlgLoading::ICON_ID);
                char szZoom[32];
                // Two decimals keep the figure stable to compare; without an icon it reads 0.00.
                std::snprintf(szZoom, sizeof(szZoom), "%.2f", pIcon ? pIcon->GetAlphaFactor() : 0.0);
                return "slots=" + std::to_string(nSlots) + " zoom=" + szZoom;
            }};
}

// The kind is passed on as a number, 0 by default. The line gives the page shown at the end and
// how many there are, so paging can be followed from outside.
SHosted MakeHelp(const CArguments& args)
{
    return {std::make_unique<CDlgHelp>(args.Int("kind", 0)), [](CDDDialog& d) {
                auto& c = static_cast<CDlgHelp&>(d);
                return "page=" + std::to_string(c.GetCurrentPage()) + " pages=" + std::to_string(c.GetPageCount());
            }};
}

SHosted MakeRecruit(const CArguments& args)
{
    // Budget and person lie in g_data because the dialog is given pointers to both.
    g_data.nBudget = args.Int("budget", 500);
    g_data.pPerson = std::make_unique<CPerson>(false);
    g_data.pPerson->m_nUnitType = args.Int("type", 0);
    g_data.pPerson->SetSoldierCount(args.Int("count", 10));
    auto pDialog = std::make_unique<CDDDlgRecruitment>("images\\wrld\\dlgRecruit_bkgnd.bmp", CPt2i(213, 455),
                                                       CPt2i(550, 195), CPt2i(610, 195), g_data.pPerson.get(), false,
                                                       &g_data.nBudget, 9, args.Int("charge", 0) != 0);
    // Apart from m_bOk the values are read from g_data and not from the dialog, so the line tells
    // what the owner finds in its own person and budget afterwards.
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgRecruitment&>(d);
                return "m_bOk=" + std::to_string(c.m_bOk) + " type=" + std::to_string(g_data.pPerson->m_nUnitType) +
                       " count=" + std::to_string(g_data.pPerson->GetSoldierCount()) +
                       " budget=" + std::to_string(g_data.nBudget);
            }};
}

SHosted MakeHeads(const CArguments& args)
{
    const int nCount = args.Int("count", 10);
    if (nCount < 0 || nCount > 1000) Fail("count must lie within 0..1000");
    for (int i = 0; i < nCount; ++i) {
        auto pRecord = std::make_unique<CHistory>();
        pRecord->m_nID = i;
        const std::string name = "Head " + std::to_string(i + 1);
        // Widening character by character is right here because the made-up names are plain ASCII.
        pRecord->m_Head.m_sName = std::u16string(name.begin(), name.end()).c_str();
        // The years jump about, so sorting by date differs from the order of the ids: records 0 to
        // 3 get 1560, 1567, 1574 and 1561. As 7 and 20 share no factor, a year comes back only
        // after 20 records.
        pRecord->m_Head.m_Date = CDate(1560 + (i * 7) % 20, 1 + i % 12);
        pRecord->m_Head.m_nTitle = i % 9;
        // Banner and nation name both follow i % 3, so a nation has the same banner in each of its
        // rows.
        pRecord->m_Head.m_nBannerID = i % 3;
        static const char* const s_clans[] = {"Vorsan", "Kesrith", "Duvane"};
        pRecord->m_Head.m_sNationName = s_clans[i % 3];
        // The list gets the plain pointer before the next line moves the ownership. Moving the
        // unique_ptr leaves the record where it is, so the pointer stays good.
        g_data.headList.PushBack(pRecord.get());
        g_data.heads.push_back(std::move(pRecord));
    }
    return {std::make_unique<CDlgHeadsCut>(g_data.headList), [](CDDDialog& d) {
                auto& c = static_cast<CDlgHeadsCut&>(d);
                return "first=" + std::to_string(c.GetFirstRow()) + " column=" + std::to_string(c.GetSortColumn());
            }};
}

// The demo data's sheet person: 1 has ten heads taken and a long description, 2 neither.
SHosted MakePersonnel(const CArguments& args)
{
    const int nPerson = args.Int("person", 1);
    if (nPerson != 1 && nPerson != 2) Fail("person must be 1 or 2");
    // The one argument sets three of the dialog's flags together further down.
    const bool bLobby = args.Int("lobby", 0) != 0;
    g_data.nBudget = args.Int("budget", 2000);
    // Kept in g_data, since the dialog is given the person's address and is described long after
    // this function has returned.
    g_data.pPerson = std::make_unique<CPerson>(false);
    CPerson& person = *g_data.pPerson;
    std::snprintf(person.m_szFamilyName, sizeof(person.m_szFamilyName), "Vorsan");
    std::snprintf(person.m_szGivenName, sizeof(person.m_szGivenName), "Aldric");
    std::snprintf(person.m_szShortName, sizeof(person.m_szShortName), "Aldric");
    std::snprintf(person.m_szFullName, sizeof(person.m_szFullName), "Vorsan Aldric");
    const std::string portrait = "images\\cmn\\portraits\\cmn_icon_PortraitSheet.bmp";
    std::snprintf(person.m_szPortraitFile, sizeof(person.m_szPortraitFile), "%s", portrait.c_str());
    person.m_nLoyalty = 80;
    // Born 27 years before the year a sheet without a campaign shows.
    person.m_nBirthYear = PERSON_DEFAULT_YEAR - 27;
    person.m_nPoliticalSkill = 55;
    person.m_Reward.SetBattles(9, 3);
    if (nPerson == 1) {
        // This is a text key and not the description itself. Person 2 skips the whole block and so
        // has neither a description nor heads.
        std::snprintf(person.m_szDescription, sizeof(person.m_szDescription), "LOCALTEXT_VRS_DEMO_SHEET_PERSON_DESC");
        person.m_Reward.SetDeed(12, 10);
        for (int i = 0; i < 10; ++i) {
            auto pRecord = std::make_unique<CHistory>();
            pRecord->m_nID = i;
            const std::string name = "Captain " + std::to_string(i + 1);
            pRecord->m_Head.m_sName = std::u16string(name.begin(), name.end()).c_str();
            // The dates run in order here: from month 1 of 1561 for the first record to month 10
            // of 1570 for the tenth.
            pRecord->m_Head.m_Date = CDate(1561 + i, 1 + i % 12);
            pRecord->m_Head.m_sPortrait = portrait.c_str();
            // The pointer is released to the person's own history, unlike in MakeHeads, where
            // g_data.heads goes on owning the records.
            person.m_HistoryRecords.PushBack(pRecord.release());
        }
    }
    auto pDialog = std::make_unique<CDDDlgPersonnelInfo>(CDDDlgPersonnelInfo::BACKGROUND, CPt2i(213, 171), &person,
                                                         nullptr, nullptr, bLobby, bLobby, bLobby, &g_data.nBudget, 9,
                                                         false, false, false, true);
    return {std::move(pDialog), [](CDDDialog& d) {
                return "m_bRecruited=" + std::to_string(static_cast<CDDDlgPersonnelInfo&>(d).m_bRecruited);
            }};
}

// Generals 1..count with skills that differ by column (costs 15 to 149), the first `taken` of them
// already in the army.
SHosted MakeGenerals(const CArguments& args)
{
    const int nCount = args.Int("count", 20);
    const int nTaken = args.Int("taken", 0);
    if (nCount < 0 || nCount > 1000) Fail("count must lie within 0..1000");
    // A taken general is a copy that refers to its original by id, so there must be an original
    // for each of them.
    if (nTaken < 0 || nTaken > nCount) Fail("taken must lie within 0..count");
    for (int i = 1; i <= nCount; ++i) {
        auto pGeneral = std::make_unique<CPerson>(false);
        // The ids begin at 1, and the copies made below count on that when they name their
        // originals.
        pGeneral->m_nId = i;
        const std::string name = "General " + std::to_string(i);
        pGeneral->m_wstrName = std::u16string(name.begin(), name.end()).c_str();
        std::snprintf(pGeneral->m_szPortraitFile, sizeof(pGeneral->m_szPortraitFile), "%s",
                      "images\\cmn\\portraits\\cmn_icon_PortraitSheet.bmp");
        CAbilityTable& skills = pGeneral->m_Abilities;
        // Each skill lies within 1..20. The factors 7, 11, 13, 17 and 19 share no divisor with 20,
        // so each column goes through all twenty values in its own order: general 1 gets 8, 12,
        // 14, 18 and 20, general 2 gets 15, 3, 7, 15 and 19.
        skills.m_nAshigaruSkill = static_cast<int8_t>(1 + (i * 7) % 20);
        skills.m_nSamuraiSkill = static_cast<int8_t>(1 + (i * 11) % 20);
        skills.m_nArcherSkill = static_cast<int8_t>(1 + (i * 13) % 20);
        skills.m_nCavalrySkill = static_cast<int8_t>(1 + (i * 17) % 20);
        skills.m_nRifleSkill = static_cast<int8_t>(1 + (i * 19) % 20);
        // Stays within 10..59; general 1 has 13, and general 20 has 10 + 60 % 50 = 20.
        pGeneral->m_nLeadership = static_cast<int8_t>(10 + (i * 3) % 50);
        // Called once the five skills and the leadership are in place.
        pGeneral->SetTotalMilitarySkill(-1);
        g_data.allGenerals.Add(pGeneral.get());
        g_data.generals.push_back(std::move(pGeneral));
    }
    for (int i = 0; i < nTaken; ++i) {
        auto pCopy = std::make_unique<CPerson>(false);
        // Ids from 50000 on cannot meet those of the originals, which end at 1000 at the latest.
        // The first copy is 50000 and stands for general 1.
        pCopy->m_nId = 50000 + i;
        CDDDlgMultisetupAvailableGenerals::SetCopiedFrom(*pCopy, i + 1);
        g_data.takenGenerals.Add(pCopy.get());
        // The copies are owned by the same vector as the originals; only the lists keep the two
        // groups apart.
        g_data.generals.push_back(std::move(pCopy));
    }
    auto pDialog = std::make_unique<CDDDlgMultisetupAvailableGenerals>(g_data.allGenerals, g_data.takenGenerals,
                                                                       nullptr, args.Int("budget", 100));
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgMultisetupAvailableGenerals&>(d);
                return "m_bAnswerYes=" + std::to_string(c.m_bAnswerYes) +
                       " m_nSelectedGeneral=" + std::to_string(c.m_nSelectedGeneral) +
                       " first=" + std::to_string(c.GetFirstRow()) + " sort=" + std::to_string(c.GetSortType());
            }};
}

using Maker = SHosted (*)(const CArguments&);
// A null make marks a box that MakeSharedBox builds. The names are the arguments the kind takes,
// without "timeout", which goes with every kind.
struct SKind {
    Maker make;
    std::set<std::string> names;
};

// Takes no arguments of its own; the unnamed parameter is there to fit the Maker type.
SHosted MakeSaveForm(const CArguments&)
{
    return {std::make_unique<CDDDlgSaveTaticForm>(CPt2i(213, 171)), [](CDDDialog& d) {
                return "m_bAnswerYes=" + std::to_string(static_cast<CDDDlgSaveTaticForm&>(d).m_bAnswerYes);
            }};
}

// The world's event boxes and the battle boxes, made by KindsEvents.cpp and KindsBattle.cpp; a bad value ends
// the host with its reason.
SHosted MakeSharedBox(const std::string& kind, const CArguments& args)
{
    try {
        // The event kinds are asked first, and what is not among them is taken for a battle kind.
        // That holds because CheckArguments has already refused names that no table has.
        EventKinds::SBox box =
            EventKinds::Names().count(kind) ? EventKinds::Make(kind, args) : BattleKinds::Make(kind, args);
        // The box's describer moves into the new one, so it lives as long as the mode that calls
        // it.
        return {std::move(box.pDialog), [describe = std::move(box.describe)](CDDDialog& d) {
                    const EventKinds::SLine line = describe(d);
                    const std::string keys = KeysEnding(line.keys);
                    // With members "a=1" and one key K the text is "a=1 keys=K". Without members
                    // the leading blank is cut to give "keys=K", because Finish puts its own blank
                    // in front.
                    return line.members.empty() ? keys.substr(1) : line.members + keys;
                }};
    } catch (const std::invalid_argument& error) {
        Fail(error.what());
    }
}

#include "KindsTreaties.h"

// A new dialog needs its maker here together with the arguments that maker reads, since
// CheckArguments goes by these names. The makers of the two treaty boxes come from the header
// included just above, inside this namespace.
const std::map<std::string, SKind>& OwnKinds()
{
    static const std::map<std::string, SKind> s_kinds = {
        {"confirm", {MakeConfirm, {"buttons"}}},
        {"saveform", {MakeSaveForm, {}}},
        {"input", {MakeInput, {"size", "text"}}},
        {"options", {MakeOptions, {"count", "break", "shift", "disabled", "cancel"}}},
        {"files", {MakeFiles, {"folder", "keep", "seed"}}},
        {"loading", {MakeLoading, {"rows", "progress"}}},
        {"help", {MakeHelp, {"kind"}}},
        {"recruit", {MakeRecruit, {"budget", "type", "count", "charge"}}},
        {"heads", {MakeHeads, {"count"}}},
        {"generals", {MakeGenerals, {"count", "budget", "taken"}}},
        {"personnel", {MakePersonnel, {"person", "lobby", "budget"}}},
        // The treaty boxes.
        {"treatyoffer", {MakeTreatyOffer, {"offering", "receiving", "person"}}},
        {"treaties", {MakeTreaties, {"player", "other", "seed"}}},
    };
    return s_kinds;
}

// Every kind: the host's own, then the world's event boxes and the battle boxes.
const std::map<std::string, SKind>& Kinds()
{
    static const std::map<std::string, SKind> s_all = [] {
        std::map<std::string, SKind> all = OwnKinds();
        // These entries get no maker, which sends main to MakeSharedBox. They are written over the
        // host's own entries, so a name used in two tables would lose its maker; names have to
        // differ between the tables.
        for (const auto* pNames : {&EventKinds::Names(), &BattleKinds::Names()})
            for (const auto& [kind, names] : *pNames)
                all[kind] = {nullptr, names};
        return all;
    }();
    return s_all;
}

// The kinds, each with the arguments it takes: "confirm (buttons, timeout), ...".
std::string DescribeKinds()
{
    std::string text;
    for (const auto& [name, kind] : Kinds()) {
        // A copy, so that adding "timeout" for the listing leaves the table's own set as it is.
        std::set<std::string> names = kind.names;
        names.insert("timeout");
        text += (text.empty() ? "" : ", ") + name + " (" + HOST_Join(names) + ")";
    }
    return text;
}

// Checks the kind and every argument's name and number before any window opens.
CArguments CheckArguments(const std::string& kind, const std::vector<std::string>& words)
{
    const auto it = Kinds().find(kind);
    if (it == Kinds().end()) {
        // Collected into a set because HOST_Join is given one; the message then lists the kinds in
        // alphabetical order.
        std::set<std::string> kinds;
        for (const auto& entry : Kinds()) kinds.insert(entry.first);
        Fail("unknown kind '" + kind + "': " + HOST_Join(kinds));
    }
    try {
        // Reading the words can throw for a bad one, and so can the readings below; both end in
        // the catch with the reason printed.
        CArguments args(kind, words, it->second.names);
        // Each value is read once just for the check and the result is dropped. The makers read it
        // again later, when a window is already open and a refusal would come too late.
        for (const std::string& name : it->second.names) {
            // These two hold lists of numbers. The names in the next condition hold words and are
            // not read as numbers at all.
            if (name == "disabled" || name == "kinds") args.List(name);
            else if (name != "text" && name != "folder" && name != "progress" && !EventKinds::IsWordName(name))
                args.Int(name, 0);
        }
        // Checked apart from the loop because "timeout" is in no kind's set. main casts it to an
        // unsigned number, where -1 would become 4294967295 and the host would practically never
        // time out.
        if (args.Int("timeout", 0) < 0) Fail("timeout must not be negative");
        return args;
    } catch (const std::invalid_argument& error) {
        Fail(error.what());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // With no words at all argc is 1 and the text says "0 arguments"; with the folder alone it
    // says "1 argument".
    if (argc < 3)
        Fail(std::to_string(argc - 1) + (argc == 2 ? " argument" : " arguments") +
             " given: a game folder and a kind expected\n"
             "usage: dialoghost GAMEFOLDER KIND [NAME=VALUE ...]\nKIND (and its NAMEs): " + DescribeKinds());
    // Done first, as everything after it uses paths relative to the game folder, result.txt and
    // the screenshots among them.
    if (chdir(argv[1]) != 0) Fail(std::string("cannot enter ") + argv[1]);
    const std::string kind = argv[2];
    const std::vector<std::string> words(argv + 3, argv + argc);
    // Wrong words end the host here, before the log is opened or a window appears.
    const CArguments args = CheckArguments(kind, words);
    // Set before GAME_CreateRenderer is called, so that the game has a way to make either kind of
    // renderer by then.
    GAME_SetRendererFactory([](bool bUseOpenGL) -> std::unique_ptr<CRenderer> {
        if (bUseOpenGL) return std::make_unique<CGLRenderer>();
        return std::make_unique<CDisplay>();
    });
    LOG_Open("result.txt");
    GAME_LoadFontFileNames();
    if (FAILED(GAME_CreateRenderer(true, "dialoghost"))) Fail("the window could not be opened");
    // The maker holds kind and args by reference. Both are locals of main and last until after
    // GAME_Release. The dialog is made only when this is called, with the renderer already
    // created, and not while the arguments are checked.
    GAME_RegisterMode(MODE_DIALOG_HOST, [&](std::unique_ptr<CModeTransition>) -> std::unique_ptr<CDDMode> {
        // The lookup cannot fail, since CheckArguments has ended the host for a kind that is not
        // in the table.
        const Maker make = Kinds().at(kind).make;
        SHosted hosted = make ? make(args) : MakeSharedBox(kind, args);
        return std::make_unique<CDialogHostMode>(std::move(hosted.pDialog), std::move(hosted.describe),
                                                 static_cast<uint32_t>(args.Int("timeout", 0)));
    });
    // Starts the mode registered above under the same id; a failure there ends the host with its
    // reason.
    if (FAILED(GAME_Init(std::make_unique<CModeTransition>(), MODE_DIALOG_HOST)))
        Fail("the host mode did not start");
    // Sound is set up here only if GAME_Init has left the game without it.
    if (!GAME_GetSound()) GAME_InitSound(nullptr);
    // Runs until Finish posts the quit message, or until the loop is ended in another way.
    const int nResult = GAME_RunMainLoop();
    // Comes before the return, while args and the data in g_data that the dialog points at still
    // exist.
    GAME_Release();
    return nResult;
}
