// The dialog host's kinds of the world's event boxes over a small campaign of four clans.
#include "KindsEvents.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "Engine/LocalTextManager.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DlgAINinjaMissionResult.h"
#include "MainCode/Dialogs/DlgBreakTreaty.h"
#include "MainCode/Dialogs/DlgConfirmDevAbility.h"
#include "MainCode/Dialogs/DlgConfirmRaiseMaxInventory.h"
#include "MainCode/Dialogs/DlgConfirmSpecialItem.h"
#include "MainCode/Dialogs/DlgConfirmTacticAbility.h"
#include "MainCode/Dialogs/DlgDeclarationOfWar.h"
#include "MainCode/Dialogs/DlgMarriageProposal.h"
#include "MainCode/Dialogs/DlgNewNation.h"
#include "MainCode/Dialogs/DlgRebellion.h"
#include "MainCode/Dialogs/DlgStrongestNations.h"
#include "MainCode/Persons/NationRelationEvent.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"

namespace EventKinds {

namespace {

[[noreturn]] void Refuse(const std::string& reason) { throw std::invalid_argument(reason); }

std::string Text(const Args& args, const std::string& name, const std::string& sDefault)
{
    const auto it = args.find(name);
    return it == args.end() ? sDefault : it->second;
}

int Int(const Args& args, const std::string& name, int nDefault)
{
    const auto it = args.find(name);
    if (it == args.end()) return nDefault;
    char* pEnd = nullptr;
    const long n = std::strtol(it->second.c_str(), &pEnd, 10);
    if (it->second.empty() || *pEnd || n < -1000000000L || n > 1000000000L)
        Refuse(name + "=" + it->second + " is not a whole number of -1000000000 to 1000000000");
    return static_cast<int>(n);
}

std::vector<int> List(const Args& args, const std::string& name)
{
    std::vector<int> values;
    const std::string text = Text(args, name, "");
    for (size_t nStart = 0; nStart < text.size();) {
        size_t nEnd = text.find(',', nStart);
        if (nEnd == std::string::npos) nEnd = text.size();
        const std::string item = text.substr(nStart, nEnd - nStart);
        char* pEnd = nullptr;
        const long n = std::strtol(item.c_str(), &pEnd, 10);
        if (item.empty() || *pEnd || n < -1000000 || n > 1000000) Refuse(name + "=" + text + " is not a list of numbers");
        values.push_back(static_cast<int>(n));
        nStart = nEnd + 1;
    }
    return values;
}

int EventTextIndex(const char* pszKey)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? pTexts->GetTextIndex(pszKey) : -1;
}

// The world's event boxes: a small campaign of four clans (1 the declaring, rebel and husband's clan, 2 the
// player's, 3 and 4 their allies and enemies), each with a castle and a ruler of the demo sheet portrait.
struct SEventData {
    std::unique_ptr<CCampaignData> pCampaign;
    std::unique_ptr<CNationRelationEvent> pEvent;
    std::unique_ptr<CJob> pMission;
    CNationList strongest;
    std::vector<std::unique_ptr<CSpecialItem>> items;
};
SEventData g_events;

CCampaignData& EventCampaign()
{
    if (g_events.pCampaign) return *g_events.pCampaign;
    g_events.pCampaign = std::make_unique<CCampaignData>();
    CCampaignData& campaign = *g_events.pCampaign;
    campaign.m_nPlayerNationID = 2;
    const char* const names[] = {"Vorsan", "Kesrith", "Duvane", "Aldmark"};
    for (int nId = 1; nId <= 4; ++nId) {
        auto* pClan = new CNation;
        pClan->m_nId = nId;
        pClan->m_nColourId = nId;
        pClan->m_nFlagNumber = nId;
        pClan->m_strName = names[nId - 1];
        pClan->m_pCampaign = &campaign;
        pClan->m_Assessment.m_anCastleStrength[5] = 1000 * (5 - nId);
        campaign.m_NationList.Add(pClan);
        auto* pCastle = new CCastle;
        pCastle->m_nId = 10 * nId;
        pCastle->m_nNationId = nId;
        campaign.m_CastleList.Add(pCastle);
        pClan->m_Castles.Add(pCastle);
        pClan->m_nCapitalId = pCastle->m_nId;
        auto* pRuler = new CPerson(false);
        pRuler->m_nId = 100 + nId;
        pRuler->m_nNationId = nId;
        pRuler->m_nJob = 16;
        pRuler->m_bMale = nId != 2;
        std::snprintf(pRuler->m_szFullName, sizeof(pRuler->m_szFullName), "%s Ruler", names[nId - 1]);
        const std::string name = std::string(names[nId - 1]) + " Ruler";
        pRuler->m_wstrName = std::u16string(name.begin(), name.end()).c_str();
        char szPortrait[64];
        std::snprintf(szPortrait, sizeof szPortrait, "images\\cmn\\portraits\\cmn_icon_Portrait%d.bmp", nId);
        std::snprintf(pRuler->m_szPortraitFile, sizeof(pRuler->m_szPortraitFile), "%s", szPortrait);
        campaign.m_PersonList.Add(pRuler);
        pClan->m_pRuler = pRuler;
    }
    CNation* pFirst = campaign.m_NationList.FindByID(1);
    pFirst->m_MilitaryTreaties.Insert(3);
    pFirst->m_Enemies.Insert(2);
    campaign.m_NationList.FindByID(2)->m_Enemies.Insert(4);
    return campaign;
}

CNation& EventClan(int nId) { return *EventCampaign().m_NationList.FindByID(nId); }
CPerson& EventRuler(int nId) { return *EventClan(nId).m_pRuler; }

template <class Box>
std::vector<std::string> EventKeys(CDDDialog& d)
{
    return static_cast<Box&>(d).m_ShownKeys.InIdOrder();
}
template <class Box>
SLine KeysOnly(CDDDialog& d)
{
    return {"", EventKeys<Box>(d)};
}

SBox MakeDeclarationOfWar(const Args& args)
{
    g_events.pEvent = std::make_unique<CNationRelationEvent>();
    g_events.pEvent->m_nKind = 5;
    g_events.pEvent->m_nNationId1 = 1;
    g_events.pEvent->m_nNationId2 = 2;
    g_events.pEvent->m_nReason = Int(args, "reason", 26);
    EventClan(1).m_nFlagNumber = Int(args, "flag", 1);
    auto pDialog = CDlgDeclarationOfWar::New(*g_events.pEvent, EventCampaign());
    return {std::move(pDialog), [](CDDDialog& d) {
                return SLine{"reason=" + std::to_string(static_cast<CDlgDeclarationOfWar&>(d).m_nReason),
                             EventKeys<CDlgDeclarationOfWar>(d)};
            }};
}

SBox MakeRebellion(const Args& args)
{
    const std::string key = "LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG" + Text(args, "key", "");
    const bool bJoined = Int(args, "joined", 1) != 0;
    const bool bJoinsUs = key == CDlgRebellion::KEY_JOIN_US;
    auto pDialog = std::make_unique<CDlgRebellion>(
        &EventRuler(1), 1, 1, "Vorsan", "Castle", bJoined ? 2 : Int(args, "flag", 62), bJoined ? 2 : 0,
        bJoined ? "Kesrith" : "", bJoined,
        bJoinsUs ? "images\\wrld\\dlgEventWithOptions_bkgndRiseNationJoinUs.bmp"
                 : "images\\wrld\\dlgEventWithOptions_bkgndRiseNation.bmp",
        key.c_str());
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDlgRebellion&>(d);
                return SLine{std::string("voice=") + CDlgRebellion::VoiceFile(c.m_strMessageKey) +
                                 " played=" + std::to_string(c.m_bVoicePlayed),
                             EventKeys<CDlgRebellion>(d)};
            }};
}

SBox MakeNewClan(const Args&)
{
    return {std::make_unique<CDlgNewNation>(EventClan(1), EventClan(3)), [](CDDDialog& d) {
                auto& c = static_cast<CDlgNewNation&>(d);
                return SLine{"rebel=" + std::to_string(c.m_nNewClanId) + " old=" + std::to_string(c.m_nOldClanId),
                             EventKeys<CDlgNewNation>(d)};
            }};
}

SBox MakeMarriage(const Args&)
{
    auto pDialog = CDlgMarriageProposal::New(EventRuler(1), EventRuler(2), 0, CDlgMarriageProposal::KEY_OFFER,
                                             EventCampaign());
    pDialog->m_nQuestionTag = EventTextIndex(CDlgMarriageProposal::KEY_OFFER);
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDlgMarriageProposal&>(d);
                return SLine{"m_bAnswerYes=" + std::to_string(c.m_bAnswerYes) + " husband=" +
                                 std::to_string(c.m_nManId) + " wife=" + std::to_string(c.m_nWomanId),
                             EventKeys<CDlgMarriageProposal>(d)};
            }};
}

// event name=breaktreaty kinds=K,... | name=strongest
SBox MakeEvent(const Args& args)
{
    const std::string name = Text(args, "name", "breaktreaty");
    if (name == "breaktreaty") {
        CIntList kinds;
        for (int n : List(args, "kinds")) kinds.push_back(n);
        if (!Text(args, "kinds", "").size()) kinds.push_back(1);
        return {std::make_unique<CDlgBreakTreaty>(EventClan(1), kinds), KeysOnly<CDlgBreakTreaty>};
    }
    if (name == "strongest") {
        g_events.strongest.Clear(false);
        EventCampaign().m_NationList.KeepStrongest(3, g_events.strongest);
        return {std::make_unique<CDlgStrongestNations>(g_events.strongest, CDlgStrongestNations::KIND_MILITARY),
                KeysOnly<CDlgStrongestNations>};
    }
    Refuse("event name=" + name + ": breaktreaty or strongest");
}

// ability of=tactic|dev|item|raise, with cost= and fund= (the player's gold) and kind= (raise).
SBox MakeAbility(const Args& args)
{
    const std::string of = Text(args, "of", "tactic");
    const int nCost = Int(args, "cost", 500);
    std::unique_ptr<CDlgAbilityQuestion> pDialog;
    if (of == "tactic") {
        pDialog = std::make_unique<CDlgConfirmTacticAbility>(EventClan(1).GetCapital(), &EventRuler(2));
    } else if (of == "dev") {
        pDialog = std::make_unique<CDlgConfirmDevAbility>(EventClan(2).GetCapital(), &EventRuler(2), nCost,
                                                          Int(args, "fund", 2000));
    } else if (of == "item") {
        auto pItem = std::make_unique<CSpecialItem>();
        pItem->m_nId = 1;
        pItem->m_strTextKey = "LOCALTEXT_VRS_DEMO_SPECIAL_ITEM_DESC";
        pDialog = std::make_unique<CDlgConfirmSpecialItem>(pItem.get(), nCost);
        g_events.items.push_back(std::move(pItem));
    } else if (of == "raise") {
        pDialog = std::make_unique<CDlgConfirmRaiseMaxInventory>(
            FILE_GetFileName(10017).c_str(), "images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp",
            "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY", &EventRuler(2), Int(args, "kind", 5), nCost,
            Int(args, "amount", 100));
    } else {
        Refuse("ability of=" + of + ": tactic, dev, item or raise");
    }
    return {std::move(pDialog), [](CDDDialog& d) {
                return SLine{"m_bAnswerYes=" + std::to_string(static_cast<CDlgAbilityQuestion&>(d).m_bAnswerYes),
                             EventKeys<CDlgAbilityQuestion>(d)};
            }};
}

// ninjareport kind= damage= result= killed= dead=: a mission against the player's castle (20) or, for an
// army mission, against an army of his ruler.
SBox MakeNinjaReport(const Args& args)
{
    CCampaignData& campaign = EventCampaign();
    const uint32_t dwKind = static_cast<uint32_t>(Int(args, "kind", 1));
    int nTarget = 20;
    if ((dwKind & NINJA_ACTION_ARMY_MISSION) && !campaign.m_ArmyList.FindByID(7)) {
        auto* pArmy = new CWorldArmy;
        pArmy->m_nId = 7;
        pArmy->m_nLeaderId = EventRuler(2).m_nId;
        pArmy->m_Persons.Add(&EventRuler(2));
        campaign.m_ArmyList.Add(pArmy);
    }
    if (dwKind & NINJA_ACTION_ARMY_MISSION) nTarget = 7;
    g_events.pMission = std::make_unique<CJob>(101, dwKind, nTarget);
    g_events.pMission->m_dwDamageType = static_cast<uint32_t>(Int(args, "damage", 0));
    g_events.pMission->m_dwResultType = static_cast<uint32_t>(Int(args, "result", 4));
    g_events.pMission->m_bAttackingNinjaKilled = Int(args, "killed", 0) != 0;
    g_events.pMission->m_nDefendingNinjasKilled = Int(args, "dead", 0);
    auto pDialog = CDlgAINinjaMissionResult::New(*g_events.pMission, campaign);
    if (!pDialog) Refuse("the mission's target is gone");
    return {std::move(pDialog), KeysOnly<CDlgAINinjaMissionResult>};
}

using Maker = SBox (*)(const Args&);
const std::map<std::string, Maker>& Makers()
{
    static const std::map<std::string, Maker> s_makers = {
        {"dow", MakeDeclarationOfWar}, {"rebellion", MakeRebellion}, {"newclan", MakeNewClan},
        {"marriage", MakeMarriage},    {"event", MakeEvent},         {"ability", MakeAbility},
        {"ninjareport", MakeNinjaReport},
    };
    return s_makers;
}

} // namespace

const std::map<std::string, std::set<std::string>>& Names()
{
    static const std::map<std::string, std::set<std::string>> s_names = {
        {"dow", {"reason", "flag"}},
        {"rebellion", {"key", "joined", "flag"}},
        {"newclan", {}},
        {"marriage", {}},
        {"event", {"name", "kinds"}},
        {"ability", {"of", "cost", "fund", "kind", "amount"}},
        {"ninjareport", {"kind", "damage", "result", "killed", "dead"}},
    };
    return s_names;
}

bool IsWordName(const std::string& name)
{
    return name == "key" || name == "name" || name == "of" || name == "kinds";
}

SBox Make(const std::string& kind, const Args& args)
{
    const auto it = Makers().find(kind);
    if (it == Makers().end()) Refuse("no event box kind '" + kind + "'");
    return it->second(args);
}

} // namespace EventKinds
