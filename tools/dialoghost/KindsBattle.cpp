// The dialog host's kinds of the campaign's battle boxes over a small campaign of three clans (1 the
// player's, 2 his ally, 3 his enemy), each with a city, armies and persons, for the boxes to show.
#include "KindsBattle.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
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
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Units/Division.h"
#include "MainCode/Units/Unit.h"
#include "Math/RandStream.h"

namespace BattleKinds {

namespace {

using EventKinds::SBox;
using EventKinds::SLine;

[[noreturn]] void Refuse(const std::string& reason) { throw std::invalid_argument(reason); }

// The main stream's seed at the start of every battle box.
constexpr uint32_t BATTLE_HOST_SEED = 1;

int BattleTextIndex(const char* pszKey)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? pTexts->GetTextIndex(pszKey) : -1;
}

// What the battle boxes keep pointing at while they run.
struct SBattleHostData {
    CCampaignData campaign;
    CPersonList children;
    CPersonList officials;
    std::vector<std::unique_ptr<CTextBlock>> names;
    CDivision division;
    CUnit unit;
};
// Made afresh for each box, so that a box shows the same whether it is the first or a later one.
std::unique_ptr<SBattleHostData> g_pBattleHostData;
SBattleHostData& BattleHostData()
{
    if (!g_pBattleHostData) g_pBattleHostData = std::make_unique<SBattleHostData>();
    return *g_pBattleHostData;
}

CPerson* BattleHostPerson(int nId, int nClan, int nJob, int nSoldiers)
{
    CCampaignData& campaign = BattleHostData().campaign;
    CPerson* pPerson = campaign.CreateNewPerson(nId);
    const std::string name = "Aldric " + std::to_string(nId);
    pPerson->m_wstrName = std::u16string(name.begin(), name.end()).c_str();
    std::snprintf(pPerson->m_szPortraitFile, sizeof(pPerson->m_szPortraitFile),
                  "images\\cmn\\portraits\\cmn_icon_Portrait%d.bmp", nId % 12);
    pPerson->m_nJob = nJob;
    pPerson->m_nBirthYear = 1540 - nId % 7;
    pPerson->m_nNationId = nClan;
    pPerson->m_pCastle = campaign.m_CastleList.FindByID(nClan);
    pPerson->m_nLeadership = static_cast<int8_t>(20 + nId % 30);
    pPerson->SetSoldierCount(nSoldiers);
    return pPerson;
}

CWorldArmy* BattleHostArmy(int nId, int nClan, int nSoldiers)
{
    CCampaignData& campaign = BattleHostData().campaign;
    CWorldArmy* pArmy = campaign.CreateNewWorldArmy(nId);
    pArmy->m_pBaseCastle = campaign.m_CastleList.FindByID(nClan);
    pArmy->AddPerson(BattleHostPerson(1000 + nId, nClan, 8, nSoldiers), true, false);
    pArmy->AddMorale(40 + nId % 50);
    return pArmy;
}

// Clans 1, 2 and 3 with flags 1, 2 and 3, colours 1, 4 and 7 and a city each; 1 and 2 are allies, at war
// with 3. The campaign's year is 1560.
CCampaignData& BattleHostCampaign()
{
    CCampaignData& campaign = BattleHostData().campaign;
    campaign.m_CampaignMonth = CDate(1560, 0);
    for (int nId : {1, 2, 3}) {
        CNation* pClan = campaign.CreateNewNation(nId);
        pClan->m_nFlagNumber = nId;
        pClan->m_nColourId = 3 * nId - 2;
        auto* pCastle = new CCastle();
        pCastle->m_nId = nId;
        // The player's city has a name of two words, as long as the demo campaign's longer ones.
        pCastle->m_sName = nId == 1 ? "Kestrel Ford" : ("City " + std::to_string(nId)).c_str();
        pCastle->m_pCampaign = &campaign;
        pCastle->m_pNation = pClan;
        pClan->m_Castles.Add(pCastle);
        pClan->m_nCapitalId = nId;
        campaign.m_CastleList.Add(pCastle);
    }
    campaign.m_nPlayerNationID = 1;
    CNation* pPlayer = campaign.m_NationList.FindByID(1);
    CNation* pAlly = campaign.m_NationList.FindByID(2);
    pPlayer->SignMilitaryTreaty(pAlly, 11, 1.0, nullptr, 0.0, false);
    pAlly->SignMilitaryTreaty(pPlayer, 11, 1.0, nullptr, 0.0, false);
    return campaign;
}

std::vector<std::string> BattleHostKeys(const CBoxKeys& keys)
{
    std::vector<std::string> shown;
    for (const auto& entry : keys) shown.push_back(entry.second);
    return shown;
}

// The player's armies 11 and 12 against `enemies` armies from 21 on; army 21 lost `killed` troops.
SBox MakeBattleReport(const CArguments& args)
{
    const int nEnemies = args.Int("enemies", 2);
    if (nEnemies < 1 || nEnemies > 3) Refuse("enemies must lie within 1..3");
    const bool bVictory = args.Int("victory", 1) != 0;
    BattleHostCampaign();
    CWorldArmyList own, enemy;
    own.Add(BattleHostArmy(11, 1, 420));
    own.Add(BattleHostArmy(12, 2, 160));
    for (int i = 0; i < nEnemies; ++i) enemy.Add(BattleHostArmy(21 + i, 3, 300 - 60 * i));
    CUIntMap killed;
    killed.Set(21, args.Int("killed", 40));
    auto pReport = std::make_unique<CDDDlgBattleReport>(bVictory, CPt2i(213, 171), 1.5, 0.75, own.GetFirst(), own,
                                                        enemy, killed, 58, 61, 44, 23, bVictory ? 10097 : 10099);
    return {std::move(pReport), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgBattleReport&>(d);
                return SLine{"m_bPlayerWon=" + std::to_string(c.m_bPlayerWon), BattleHostKeys(c.GetKeys())};
            }};
}

SBox MakeCaptured(const CArguments& args)
{
    BattleHostCampaign();
    CPerson* pGovernor = args.Int("governor", 1) != 0 ? BattleHostPerson(31, 3, 2, 0) : nullptr;
    CIntList options;
    for (const char* pszKey : {"LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KILL",
                               "LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_KEEP_GOV",
                               "LOCALTEXT_VRS_WRLD_CAPTURED_CITY_PERSONNEL_OPTION_DO_NOTHING"})
        options.push_back(BattleTextIndex(pszKey));
    auto pQuestion = std::make_unique<CDDDlgCapturedCity>(pGovernor, options);
    pQuestion->m_nQuestionTag = BattleTextIndex(CDDDlgCapturedCity::QUESTION_KEY);
    return {std::move(pQuestion), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgCapturedCity&>(d);
                return SLine{"m_bOk=" + std::to_string(c.m_bOk) +
                                 " m_nChosenOption=" + std::to_string(c.m_nChosenOption),
                             BattleHostKeys(c.GetKeys())};
            }};
}

// The player's army 11 and his ally's 12 against the enemy's 21 and 22; with enemyfirst=1 the enemy is side
// A; with castle=1 the engagement is at the ally's city.
SBox MakeCommand(const CArguments& args)
{
    CCampaignData& campaign = BattleHostCampaign();
    CWorldArmyList own, enemy;
    own.Add(BattleHostArmy(11, 1, 420));
    own.Add(BattleHostArmy(12, 2, 160));
    enemy.Add(BattleHostArmy(21, 3, 300));
    enemy.Add(BattleHostArmy(22, 3, 240));
    const bool bEnemyFirst = args.Int("enemyfirst", 0) != 0;
    const CCastle* pCastle = args.Int("castle", 0) != 0 ? campaign.m_CastleList.FindByID(2) : nullptr;
    auto pPanel = std::make_unique<CDDDlgWrldCommandBttle>(
        CPt2i(213, 171), campaign.m_NationList.FindByID(1), bEnemyFirst ? enemy : own, bEnemyFirst ? own : enemy,
        BattleTextIndex("LOCALTEXT_VRS_WRLD_COMMAND_BTTLE"), pCastle, 77,
        CDDDlgConfirm::BUTTON_FLAG_OK | CDDDlgConfirm::BUTTON_FLAG_CANCEL);
    return {std::move(pPanel), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgWrldCommandBttle&>(d);
                return SLine{"m_bAnswerYes=" + std::to_string(c.m_bAnswerYes) +
                                 " m_nSelectedArmy=" + std::to_string(c.m_nSelectedArmy) +
                                 " m_nLeaderId=" + std::to_string(c.m_nLeaderId),
                             BattleHostKeys(c.GetKeys())};
            }};
}

// Children 201 on of the late ruler: the second has a reward title and is married, child k has k - 1
// children of his own.
SBox MakeSuccessor(const CArguments& args)
{
    const int nChildren = args.Int("children", 4);
    if (nChildren < 1 || nChildren > 6) Refuse("children must lie within 1..6");
    CCampaignData& campaign = BattleHostCampaign();
    SBattleHostData& data = BattleHostData();
    CUIntMap childCounts, married;
    std::vector<const CTextBlock*> names;
    for (int i = 0; i < nChildren; ++i) {
        CPerson* pChild = BattleHostPerson(201 + i, 1, 4, 0);
        if (i == 1) {
            pChild->m_Reward.SetTitleRank(2);
            married.Set(202, 1);
        }
        childCounts.Set(201 + i, i);
        data.children.Add(pChild);
        auto pName = std::make_unique<CTextBlock>();
        pName->SetText(pChild->GetDisplayName().c_str());
        pName->SetFont(0);
        names.push_back(pName.get());
        data.names.push_back(std::move(pName));
    }
    auto pDialog = std::make_unique<CDDDlgSuccessorSel>(data.children, &campaign, names,
                                                        "LOCALTEXT_VRS_CMPGNEND_CONTINUE_WITH_SUCCESSOR",
                                                        "images\\wrld\\wrld_dlg_bkgnd_treatyOffer.bmp", childCounts,
                                                        married);
    pDialog->m_nQuestionTag = BattleTextIndex("LOCALTEXT_VRS_CMPGNEND_CONTINUE_WITH_SUCCESSOR");
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgSuccessorSel&>(d);
                return SLine{"m_bOk=" + std::to_string(c.m_bOk) +
                                 " m_nChosenOption=" + std::to_string(c.m_nChosenOption),
                             BattleHostKeys(c.GetKeys())};
            }};
}

// A division without units under the order type; with commander=1 led by person 41.
SBox MakeDivInfo(const CArguments& args)
{
    BattleHostCampaign();
    SBattleHostData& data = BattleHostData();
    data.division.m_nType = args.Int("order", 16);
    data.division.m_pCommander = args.Int("commander", 1) != 0 ? BattleHostPerson(41, 1, 8, 0) : nullptr;
    data.unit.m_pDivision = &data.division;
    return {std::make_unique<CDlgBttlDivInfo>(data.unit), [](CDDDialog& d) {
                return SLine{"", BattleHostKeys(static_cast<CDlgBttlDivInfo&>(d).GetKeys())};
            }};
}

// The popup of a general's talk (kind=0) or of a picture (kind=1).
SBox MakeBattlePopup(const CArguments& args)
{
    BattleHostCampaign();
    std::unique_ptr<CDlgBttlPopup> pPopup;
    if (args.Int("kind", 0) == 0) {
        pPopup = std::make_unique<CDlgBttlPopup>(BattleHostPerson(41, 1, 8, 0), nullptr, CDlgBttlPopup::BACKGROUND,
                                                 "images\\wrld\\wrld_icon_civilReward.bmp", CPt2i(750, 490),
                                                 CPt2i(150, 60), false, 1);
    } else {
        pPopup = std::make_unique<CDlgBttlPopup>(CDlgBttlPopup::BACKGROUND, "images\\wrld\\wrld_icon_civilReward.bmp",
                                                 CPt2i(750, 490), CPt2i(100, 60));
    }
    return {std::move(pPopup), [](CDDDialog&) { return SLine{}; }};
}

// The player clan's head 51, his second 52 and `officials` governors from 53 on, with the fund.
SBox MakeReward(const CArguments& args)
{
    const int nOfficials = args.Int("officials", 4);
    if (nOfficials < 0 || nOfficials > 30) Refuse("officials must lie within 0..30");
    CCampaignData& campaign = BattleHostCampaign();
    SBattleHostData& data = BattleHostData();
    CNation* pClan = campaign.m_NationList.FindByID(1);
    pClan->m_nGiftFund = args.Int("fund", 1099);
    data.officials.Add(BattleHostPerson(51, 1, 16, 0));
    data.officials.Add(BattleHostPerson(52, 1, 64, 0));
    for (int i = 0; i < nOfficials; ++i) data.officials.Add(BattleHostPerson(53 + i, 1, 32, 0));
    auto pDialog =
        std::make_unique<CDDDlgPopularityReward>(pClan->m_nGiftFund / 100, data.officials, &campaign);
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgPopularityReward&>(d);
                const CNation* pPlayer = c.m_pCampaign->m_NationList.FindByID(1);
                return SLine{"rewarded=" + std::to_string(c.m_lstRewarded.size()) +
                                 " fund=" + std::to_string(pPlayer ? pPlayer->m_nGiftFund : 0),
                             BattleHostKeys(c.GetKeys())};
            }};
}

using Maker = SBox (*)(const CArguments&);
const std::map<std::string, Maker>& BattleMakers()
{
    static const std::map<std::string, Maker> s_makers = {
        {"battlereport", MakeBattleReport}, {"captured", MakeCaptured}, {"command", MakeCommand},
        {"successor", MakeSuccessor},       {"divinfo", MakeDivInfo},   {"bttlpopup", MakeBattlePopup},
        {"reward", MakeReward},
    };
    return s_makers;
}

} // namespace

const std::map<std::string, std::set<std::string>>& Names()
{
    static const std::map<std::string, std::set<std::string>> s_names = {
        {"battlereport", {"victory", "enemies", "killed"}},
        {"captured", {"governor"}},
        {"command", {"enemyfirst", "castle"}},
        {"successor", {"children"}},
        {"divinfo", {"order", "commander"}},
        {"bttlpopup", {"kind"}},
        {"reward", {"fund", "officials"}},
    };
    return s_names;
}

EventKinds::SBox Make(const std::string& kind, const CArguments& args)
{
    const auto it = BattleMakers().find(kind);
    if (it == BattleMakers().end()) Refuse("no battle box kind '" + kind + "'");
    g_pBattleHostData = std::make_unique<SBattleHostData>();
    // Every person made draws his skills from the main stream, and the army strengths the command panel shows
    // come from them: the stream starts afresh too, or a box made after others would show other figures.
    MATH_SeedRandom(RAND_STREAM_MAIN, BATTLE_HOST_SEED);
    return it->second(args);
}

} // namespace BattleKinds
