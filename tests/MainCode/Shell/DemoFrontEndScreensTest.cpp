// Every front-end screen on the demo data, reached as a player reaches it and composed in memory, and
// the recruitment dialog, the person sheet and the help pages opened over the main menu: each drawn
// text stays inside the panel it starts on (the topmost picture under its first point, or the screen;
// a button's label inside its button) and inside the screen, and prints over no other text; each
// picture of a dialog that starts on a panel stays inside it. So do the world's boxes opened over the menu:
// the captured city's question, the civil war's box, a general's question beside his talk bubble and the list of
// the heads a warrior took. Runs only when TORVASK_DEMO_DATA names a
// demo game folder; with TORVASK_FRAME_OUT set, each screen's frame is also written there as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "DataStructures/StrUtil.h"
#include "Engine/DDDialog.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "Engine/MemoryRenderer.h"
#include "Engine/TextBlock.h"
#include "Fonts/FontManager.h"
#include "Fonts/GameFont.h"
#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignDataList.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/HistoryList.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgCapturedCity.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DDDlgRecruitment.h"
#include "MainCode/Dialogs/DlgConfirmTacticAbility.h"
#include "MainCode/Dialogs/DlgHeadsCut.h"
#include "MainCode/Dialogs/DlgHelp.h"
#include "MainCode/Dialogs/DlgNewNation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/CampaignEndInfo.h"
#include "MainCode/Shell/DDMode.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "Math/IntList.h"
#include "Platform/MessageBox.h"
#include "Platform/MessageCodes.h"
#include "Platform/MessageQueue.h"
#include "Platform/PathResolver.h"
#include "Platform/TempFolder.h"

#include "Common/DrawnTexts.h"
#include "DemoGameHost.h"

namespace {

using DrawnTexts::CTextCollector;
using DrawnTexts::ExpectReadable;
using DrawnTexts::SDrawnText;

// SAVING_MENU opens the escape menu with its save item active, as the world map opens it;
// CAMPAIGN_END hands the first starting campaign, won, to the campaign end, as the world map does.
// OPEN opens the dialog of a EDialog over the current screen.
enum EAct { WAIT, CLICK, KEY, SAVING_MENU, CAMPAIGN_END, OPEN };
enum EDialog { RECRUITMENT, PERSON_SHEET, HELP, CAPTURED_CITY, NEW_CLAN, TACTIC_QUESTION, HEADS_TAKEN };
struct SStep {
    EAct eAct;
    int a = 0; // milliseconds, x, or the key
    int b = 0; // y
};

// Main-menu items are 70 pixels apart from y 112; the escape menu's items 80 apart from y 169, x 384.
const SStep MENU_AT_REST[] = {{WAIT, 1000}};
std::vector<SStep> Steps(std::initializer_list<std::initializer_list<SStep>> parts)
{
    std::vector<SStep> steps(std::begin(MENU_AT_REST), std::end(MENU_AT_REST));
    for (const auto& part : parts) steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}
const std::initializer_list<SStep> OPTIONS = {{CLICK, 200, 202}, {WAIT, 1000}, {WAIT, 800}};
const std::initializer_list<SStep> CAMPAIGN_MENU = {{CLICK, 200, 132}, {WAIT, 1000}, {WAIT, 3200}};
const std::initializer_list<SStep> ESC_MENU = {{KEY, VK_ESCAPE}, {WAIT, 800}, {WAIT, 800}};

struct SScreen {
    const char* pszName;
    int nMode;
    std::vector<SStep> steps;
    // The screen carries its words in its picture and shows no texts.
    bool bPictureOnly = false;
    // A line of the screen: the text that starts it and the value that follows it on its row.
    const char* pszLabel = nullptr;
    const char* pszValue = nullptr;
    // The screen's choices are round buttons whose words run on beside them.
    bool bRadioLabels = false;
};

void PrintTo(const SScreen& screen, std::ostream* pOut)
{
    *pOut << screen.pszName;
}

const SScreen s_screens[] = {
    {"main menu", MODE_MAIN_MENU, Steps({})},
    {"options menu", MODE_MAIN_MENU, Steps({OPTIONS})},
    {"options sound page", MODE_MAIN_MENU, Steps({OPTIONS, {{CLICK, 430, 189}, {WAIT, 100}}})},
    {"options video page", MODE_MAIN_MENU, Steps({OPTIONS, {{CLICK, 430, 269}, {WAIT, 100}}})},
    {"options gameplay page", MODE_MAIN_MENU, Steps({OPTIONS, {{CLICK, 430, 349}, {WAIT, 100}}})},
    {"credits", MODE_CREDITS, Steps({{{CLICK, 200, 272}, {WAIT, 1000}}}), true},
    {"farewell", MODE_EXIT, Steps({{{CLICK, 200, 342}, {WAIT, 1000}}}), true},
    {"campaign menu", MODE_CAMPAIGN_MENU, Steps({CAMPAIGN_MENU})},
    {"escape menu", MODE_CAMPAIGN_MENU, Steps({CAMPAIGN_MENU, ESC_MENU})},
    {"main menu question", MODE_CAMPAIGN_MENU, Steps({CAMPAIGN_MENU, ESC_MENU, {{CLICK, 430, 429}, {WAIT, 100}}})},
    {"save dialog", MODE_MAIN_MENU, Steps({{{SAVING_MENU}, {WAIT, 800}, {CLICK, 430, 189}, {WAIT, 800}, {WAIT, 800}}})},
    {"campaign end splash", MODE_CAMPAIGN_END, Steps({{{CAMPAIGN_END}, {WAIT, 100}}}), true},
    // A click leaves the splash for the ending's video, which escape ends.
    {"campaign end report", MODE_CAMPAIGN_END,
     Steps({{{CAMPAIGN_END}, {WAIT, 100}, {CLICK, 10, 10}, {WAIT, 200}, {KEY, VK_ESCAPE}, {WAIT, 200}}})},
    {"mission briefing", MODE_MISSION, Steps({CAMPAIGN_MENU, {{CLICK, 235, 618}, {WAIT, 800}, {WAIT, 1200}}})},
    {"recruitment", MODE_MAIN_MENU, Steps({{{OPEN, RECRUITMENT}, {WAIT, 100}}})},
    // The person was born 27 years before the year a person without a campaign lives in.
    {"person sheet", MODE_MAIN_MENU, Steps({{{OPEN, PERSON_SHEET}, {WAIT, 100}}}), false, "Age", "27"},
    {"help first page", MODE_MAIN_MENU, Steps({{{OPEN, HELP}, {WAIT, 1200}}})},
    {"help second page", MODE_MAIN_MENU, Steps({{{OPEN, HELP}, {WAIT, 1200}, {CLICK, 820, 745}, {WAIT, 100}}})},
    {"captured city question", MODE_MAIN_MENU, Steps({{{OPEN, CAPTURED_CITY}, {WAIT, 100}}}), false, nullptr, nullptr,
     true},
    {"new clan box", MODE_MAIN_MENU, Steps({{{OPEN, NEW_CLAN}, {WAIT, 100}}})},
    {"tactic question", MODE_MAIN_MENU, Steps({{{OPEN, TACTIC_QUESTION}, {WAIT, 100}}})},
    {"heads taken", MODE_MAIN_MENU, Steps({{{OPEN, HEADS_TAKEN}, {WAIT, 100}}})},
};

class DemoFrontEndScreensTest : public testing::TestWithParam<SScreen> {
protected:
    void SetUp() override
    {
        const char* pszData = std::getenv("TORVASK_DEMO_DATA");
        if (!pszData) GTEST_SKIP() << "TORVASK_DEMO_DATA is not set";
        if (const char* pszOut = std::getenv("TORVASK_FRAME_OUT")) m_outFolder = pszOut;
        m_host.Start(pszData, {24});
    }
    void TearDown() override { m_host.Stop(); }
    static void Frame()
    {
        ASSERT_EQ(GAME_Action(), S_OK);
        ASSERT_EQ(GAME_DrawScene(), S_OK);
    }
    static void Send(uint32_t nMessage, MSG_WPARAM wParam, int x, int y)
    {
        GAME_WindowProc(nullptr, nMessage, wParam, PLAT_MakePointParam(x, y));
    }
    void Act(const SStep& step)
    {
        switch (step.eAct) {
        case WAIT:
            // Frames 50 ms apart, so that slides end and mode changes happen as in play.
            for (int t = 0; t < step.a; t += 50) {
                CDemoGameHost::s_nNow += 50;
                Frame();
            }
            break;
        case CLICK:
            Send(MSG_MOUSEMOVE, 0, step.a, step.b);
            Send(MSG_LBUTTONDOWN, MK_LBUTTON, step.a, step.b);
            Frame();
            Send(MSG_LBUTTONUP, 0, step.a, step.b);
            Frame();
            break;
        case KEY:
            GAME_WindowProc(nullptr, MSG_KEYDOWN, MSG_WPARAM(step.a), 0);
            GAME_WindowProc(nullptr, MSG_KEYUP, MSG_WPARAM(step.a), 0);
            break;
        case SAVING_MENU: GAME_GetCurrentMode()->NewEscMenu(true); break;
        case CAMPAIGN_END: StartCampaignEnd(); break;
        case OPEN: GAME_GetCurrentMode()->NewDialog(MakeDialog(EDialog(step.a))); break;
        }
    }
    // The dialogs as the world map opens them, for a person of the demo campaign's kind.
    std::unique_ptr<CDDDialog> MakeDialog(EDialog eDialog)
    {
        m_person.m_nUnitType = 0;
        m_person.SetSoldierCount(10);
        m_person.m_nBirthYear = PERSON_DEFAULT_YEAR - 27;
        std::snprintf(m_person.m_szFullName, sizeof(m_person.m_szFullName), "Vorsan Aldric");
        switch (eDialog) {
        case RECRUITMENT:
            return std::make_unique<CDDDlgRecruitment>("images\\wrld\\dlgRecruit_bkgnd.bmp", CPt2i(213, 455),
                                                       CPt2i(550, 195), CPt2i(610, 195), &m_person, false, &m_nBudget,
                                                       9, false);
        case PERSON_SHEET:
            return std::make_unique<CDDDlgPersonnelInfo>(CDDDlgPersonnelInfo::BACKGROUND, CPt2i(213, 171), &m_person,
                                                         nullptr, nullptr, false, false, false, &m_nBudget, 9, false,
                                                         false, false, true);
        case HELP: return std::make_unique<CDlgHelp>(0);
        case CAPTURED_CITY: return std::make_unique<CDDDlgCapturedCity>(&m_person, CapturedCityOptions());
        case NEW_CLAN: return MakeNewClan();
        case TACTIC_QUESTION: return std::make_unique<CDlgConfirmTacticAbility>(nullptr, &m_person);
        case HEADS_TAKEN: return MakeHeadsTaken();
        }
        return nullptr;
    }
    // The world map's three answers to the captured city's question, by text index.
    static CIntList CapturedCityOptions()
    {
        CIntList options;
        for (const char* pszOption : {"KILL", "KEEP_GOV", "DO_NOTHING"}) {
            const std::string key = std::string("LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_") + pszOption;
            options.push_back(GAME_GetTextManager()->GetTextIndex(key.c_str()));
        }
        return options;
    }
    // Three heads of three clans.
    std::unique_ptr<CDDDialog> MakeHeadsTaken()
    {
        const char16_t* const names[] = {u"Oren Tal", u"Ivo Brask", u"Sela Marr"};
        const char* const clans[] = {"Vorsan", "Kesrith", "Duvane"};
        for (int i = 0; i < 3; ++i) {
            m_heads.push_back(std::make_unique<CHistory>());
            CHistory& record = *m_heads.back();
            record.m_nID = i;
            record.m_Head.m_sName = names[i];
            record.m_Head.m_Date = CDate(1560 + i, 1);
            record.m_Head.m_nTitle = i;
            record.m_Head.m_nBannerID = i;
            record.m_Head.m_sNationName = clans[i];
            m_headList.PushBack(&record);
        }
        return std::make_unique<CDlgHeadsCut>(m_headList);
    }
    // A rebel clan led by the person, split from a clan of another colour.
    std::unique_ptr<CDDDialog> MakeNewClan()
    {
        m_rebel.m_strName = "Vorsan";
        m_rebel.m_nColourId = m_rebel.m_nFlagNumber = 1;
        m_rebel.m_pRuler = &m_person;
        m_old.m_strName = "Duvane";
        m_old.m_nColourId = m_old.m_nFlagNumber = 2;
        return std::make_unique<CDlgNewNation>(m_rebel, m_old);
    }
    static void StartCampaignEnd()
    {
        CCampaignDataList list;
        const std::set<int> wanted = {0};
        const char* const pszList = "data\\wrld\\wrld_data_Vorsan_2_Public_Demo_CampaignStartMasterList_M1.ste";
        ASSERT_TRUE(list.ReadFile(pszList, &wanted));
        auto pInfo = std::make_unique<CCampaignEndInfo>();
        pInfo->m_bVictory = 1;
        pInfo->m_pCampaign.reset(list.FindByID(0));
        ASSERT_NE(pInfo->m_pCampaign, nullptr);
        list.Remove(0, false);
        ASSERT_EQ(GAME_InitMode(MODE_CAMPAIGN_END, std::make_unique<CModeTransition>(std::move(pInfo))), S_OK);
    }
    void SaveFrame(const std::string& name)
    {
        if (m_outFolder.empty()) return;
        std::string file = name;
        std::replace(file.begin(), file.end(), ' ', '_');
        const std::string path = m_outFolder + "/" + file + ".bmp";
        EXPECT_EQ(m_host.Renderer().SaveImageBuffer(path.c_str()), S_OK) << path;
    }

    CDemoGameHost m_host;
    std::string m_outFolder;
    // What the dialogs show; the host's Stop closes them first.
    CPerson m_person{false};
    CNation m_rebel, m_old;
    std::vector<std::unique_ptr<CHistory>> m_heads;
    CHistoryList m_headList;
    int m_nBudget = 2000;
};

TEST_P(DemoFrontEndScreensTest, EveryTextStaysInItsPanelAndOnTheScreen)
{
    const SScreen& screen = GetParam();
    for (const SStep& step : screen.steps) ASSERT_NO_FATAL_FAILURE(Act(step));
    ASSERT_EQ(GAME_GetCurrentModeID(), screen.nMode);
    SaveFrame(screen.pszName);
    CTextCollector collector(screen.bRadioLabels);
    ASSERT_NE(GAME_GetCurrentMode()->GetScene(), nullptr);
    collector.Scene(*GAME_GetCurrentMode()->GetScene());
    EXPECT_EQ(collector.Texts().empty(), screen.bPictureOnly);
    ExpectReadable(collector, screen.pszName);
    const std::vector<SDrawnText>& texts = collector.Texts();
    if (screen.pszLabel) {
        const auto label = std::find_if(texts.begin(), texts.end(), [&](const SDrawnText& text) {
            return text.text.rfind(screen.pszLabel, 0) == 0;
        });
        ASSERT_NE(label, texts.end()) << "no \"" << screen.pszLabel << "\"";
        // The nearest text to the right of the label on its row.
        const SDrawnText* pValue = nullptr;
        for (const SDrawnText& text : texts)
            if (text.box.top == label->box.top && text.box.left >= label->box.right &&
                (!pValue || text.box.left < pValue->box.left))
                pValue = &text;
        ASSERT_NE(pValue, nullptr) << "nothing follows \"" << label->text << "\" on its row";
        EXPECT_EQ(pValue->text, screen.pszValue) << "after \"" << label->text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DemoFrontEndScreensTest, testing::ValuesIn(s_screens),
                         [](const testing::TestParamInfo<SScreen>& info) {
                             std::string name = info.param.pszName;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

} // namespace
