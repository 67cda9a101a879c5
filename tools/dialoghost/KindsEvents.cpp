// The dialog host's kinds of the world's event boxes over a small campaign of four clans.
#include "KindsEvents.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "DataStructures/StrUtil.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Job.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DlgAINinjaMissionResult.h"
#include "MainCode/Dialogs/DlgBreakTreaty.h"
#include "MainCode/Dialogs/DlgCapitalMoved.h"
#include "MainCode/Dialogs/DlgCastleTakenTactic.h"
#include "MainCode/Dialogs/DlgComingOfAge.h"
#include "MainCode/Dialogs/DlgConfirmDevAbility.h"
#include "MainCode/Dialogs/DlgConfirmNationJoinPlayer.h"
#include "MainCode/Dialogs/DlgConfirmRaiseMaxInventory.h"
#include "MainCode/Dialogs/DlgConfirmSpecialItem.h"
#include "MainCode/Dialogs/DlgConfirmTacticAbility.h"
#include "MainCode/Dialogs/DlgDeclarationOfWar.h"
#include "MainCode/Dialogs/DlgMarriageProposal.h"
#include "MainCode/Dialogs/DlgNationColorChange.h"
#include "MainCode/Dialogs/DlgNationElimination.h"
#include "MainCode/Dialogs/DlgNewNation.h"
#include "MainCode/Dialogs/DlgNonVendorVisitor.h"
#include "MainCode/Dialogs/DlgPlunderQuestion.h"
#include "MainCode/Dialogs/DlgRebellion.h"
#include "MainCode/Dialogs/DlgSpecialItemEvent.h"
#include "MainCode/Dialogs/DlgStrongestNations.h"
#include "MainCode/Dialogs/DlgTacticAbilityFailure.h"
#include "MainCode/Persons/NationRelationEvent.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"

namespace EventKinds {

namespace {

// Builds the world's event boxes for the dialog host. Make finds the maker of a kind in a table;
// the maker sets up clans, persons or a mission in the shared campaign, constructs the dialog and
// returns it with a function that later reads a result line and the shown text keys back from it.
// The campaign is built on first use and kept in g_events, so what one maker changes on a clan or
// person is still there for the next box. Arguments a maker cannot use end in
// std::invalid_argument.
[[noreturn]] void Refuse(const std::string& reason) { throw std::invalid_argument(reason); }

// Gives -1 when there is no text manager, so a box can still be built without the texts loaded.
int EventTextIndex(const char* pszKey)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    return pTexts ? pTexts->GetTextIndex(pszKey) : -1;
}

// The world's event boxes: a small campaign of four clans (1 the declaring, rebel and husband's clan, 2 the
// player's, 3 and 4 their allies and enemies), each with a castle and a ruler of the demo sheet portrait.
struct SEventData {
    // Null until the first call of EventCampaign, then the same campaign for as long as the
    // process runs.
    std::unique_ptr<CCampaignData> pCampaign;
    // Kept here and not in the maker, so that the event still exists after the maker has returned
    // its box. The next declaration of war replaces it.
    std::unique_ptr<CNationRelationEvent> pEvent;
    std::unique_ptr<CJob> pMission;
    // Reused by each "strongest" box, which empties it before it is filled.
    CNationList strongest;
    // Grows by one with each EventItem call. The items sit behind unique_ptr, so their addresses
    // stay the same when the vector reallocates.
    std::vector<std::unique_ptr<CSpecialItem>> items;
};
// Members are destroyed in reverse order of declaration, so the campaign goes last, after the
// event, mission, list and items made around it.
SEventData g_events;

// Builds the campaign on the first call and returns that same object afterwards. Ids follow from
// the clan number: clan n has castle 10 * n and ruler 100 + n, so the player's clan 2 has castle
// 20 and ruler 102. Other makers write 20 and 101 out as plain numbers, so a change to this scheme
// must be carried over to them.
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
        // Gives 4000, 3000, 2000 and 1000 for clans 1 to 4, so no two clans tie in this entry.
        pClan->m_Assessment.m_anCastleStrength[5] = 1000 * (5 - nId);
        campaign.m_NationList.Add(pClan);
        auto* pCastle = new CCastle;
        pCastle->m_nId = 10 * nId;
        pCastle->m_nNationId = nId;
        campaign.m_CastleList.Add(pCastle);
        // The campaign's list and the clan's list hold the same castle object, not two copies.
        pClan->m_Castles.Add(pCastle);
        // The makers dereference what GetCapital returns, so each clan needs a capital.
        pClan->m_nCapitalId = pCastle->m_nId;
        auto* pRuler = new CPerson(false);
        pRuler->m_nId = 100 + nId;
        pRuler->m_nNationId = nId;
        pRuler->m_nJob = 16;
        // Only clan 2's ruler is a woman. The marriage box passes her as the second partner, and
        // the coming-of-age box makes her the mother.
        pRuler->m_bMale = nId != 2;
        std::snprintf(pRuler->m_szFullName, sizeof(pRuler->m_szFullName), "%s Ruler", names[nId - 1]);
        const std::string name = std::string(names[nId - 1]) + " Ruler";
        // Widens the name character by character, which is right for plain ASCII names such as
        // these but would garble UTF-8 letters.
        pRuler->m_wstrName = std::u16string(name.begin(), name.end()).c_str();
        char szPortrait[64];
        std::snprintf(szPortrait, sizeof szPortrait, "images\\cmn\\portraits\\cmn_icon_Portrait%d.bmp", nId);
        std::snprintf(pRuler->m_szPortraitFile, sizeof(pRuler->m_szPortraitFile), "%s", szPortrait);
        campaign.m_PersonList.Add(pRuler);
        // The clan points at the same person that the campaign's list holds, so a change through
        // EventRuler is seen through both.
        pClan->m_pRuler = pRuler;
    }
    // The relations wait until the loop is over because FindByID can find a clan only once it is
    // in the list.
    CNation* pFirst = campaign.m_NationList.FindByID(1);
    pFirst->m_MilitaryTreaties.Insert(3);
    pFirst->m_Enemies.Insert(2);
    campaign.m_NationList.FindByID(2)->m_Enemies.Insert(4);
    return campaign;
}

// Dereferences the search result unchecked, so nId must be 1 to 4. Calling it also builds the
// campaign if that has not happened yet.
CNation& EventClan(int nId) { return *EventCampaign().m_NationList.FindByID(nId); }
CPerson& EventRuler(int nId) { return *EventClan(nId).m_pRuler; }

// The cast is unchecked: Box must be the type of the dialog that the maker really made, or a base
// of it, and must have m_ShownKeys.
template <class Box>
std::vector<std::string> EventKeys(CDDDialog& d)
{
    return static_cast<Box&>(d).m_ShownKeys.InIdOrder();
}
// The reader for boxes with nothing but keys to report. An instance such as
// KeysOnly<CDlgBreakTreaty> has the reader's signature and goes into an SBox without a lambda.
template <class Box>
SLine KeysOnly(CDDDialog& d)
{
    return {"", EventKeys<Box>(d)};
}

SBox MakeDeclarationOfWar(const CArguments& args)
{
    g_events.pEvent = std::make_unique<CNationRelationEvent>();
    g_events.pEvent->m_nKind = 5;
    g_events.pEvent->m_nNationId1 = 1;
    g_events.pEvent->m_nNationId2 = 2;
    g_events.pEvent->m_nReason = args.Int("reason", 26);
    // Changes the shared clan. The default 1 is the flag EventCampaign gave it, so a later box
    // without the argument puts it back.
    EventClan(1).m_nFlagNumber = args.Int("flag", 1);
    auto pDialog = CDlgDeclarationOfWar::New(*g_events.pEvent, EventCampaign());
    return {std::move(pDialog), [](CDDDialog& d) {
                return SLine{"reason=" + std::to_string(static_cast<CDlgDeclarationOfWar&>(d).m_nReason),
                             EventKeys<CDlgDeclarationOfWar>(d)};
            }};
}

SBox MakeRebellion(const CArguments& args)
{
    // The argument is only the ending of the text key; the fixed prefix is put before it here.
    const std::string key = "LOCALTEXT_VRS_WRLD_REBELLIONDLG_MSG" + args.Text("key", "");
    const bool bJoined = args.Int("joined", 1) != 0;
    // Decides the background picture below. It compares the whole key, prefix included, so
    // KEY_JOIN_US must be a full key too.
    const bool bJoinsUs = key == CDlgRebellion::KEY_JOIN_US;
    // With joined=1, the default, the box gets flag 2, clan 2 and the name Kesrith, which are the
    // player's, and flag= is not looked at. With joined=0 it gets flag= (62 when not given), clan
    // 0 and no name.
    auto pDialog = std::make_unique<CDlgRebellion>(
        &EventRuler(1), 1, 1, "Vorsan", "Castle", bJoined ? 2 : args.Int("flag", 62), bJoined ? 2 : 0,
        bJoined ? "Kesrith" : "", bJoined,
        bJoinsUs ? "images\\wrld\\dlgEventWithOptions_bkgndRiseNationJoinUs.bmp"
                 : "images\\wrld\\dlgEventWithOptions_bkgndRiseNation.bmp",
        key.c_str());
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDlgRebellion&>(d);
                // The std::string around the first literal makes the + a string concatenation. The
                // values are read when the reader is called, so m_bVoicePlayed shows the state at
                // that moment.
                return SLine{std::string("voice=") + CDlgRebellion::VoiceFile(c.m_strMessageKey) +
                                 " played=" + std::to_string(c.m_bVoicePlayed),
                             EventKeys<CDlgRebellion>(d)};
            }};
}

SBox MakeNewClan(const CArguments& args)
{
    // founder=1: the rebel clan bears its ruler's full name, as a clan founded around a person does.
    if (args.Int("founder", 0) != 0) EventClan(1).m_strName = EventRuler(1).m_szFullName;
    // Clan 1 goes in as the new clan and clan 3 as the old one. With founder=1 the new clan is
    // called "Vorsan Ruler" instead of "Vorsan".
    return {std::make_unique<CDlgNewNation>(EventClan(1), EventClan(3)), [](CDDDialog& d) {
                auto& c = static_cast<CDlgNewNation&>(d);
                return SLine{"rebel=" + std::to_string(c.m_nNewClanId) + " old=" + std::to_string(c.m_nOldClanId),
                             EventKeys<CDlgNewNation>(d)};
            }};
}

// Takes no arguments of its own. The partners are the rulers of clans 1 and 2, the man first.
SBox MakeMarriage(const CArguments&)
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

// A person of the player's clan at his capital (castle 20), made once: the visitor (201) and the ruler's
// cousin (202).
CPerson& EventPlayerPerson(int nId, const char* pszName)
{
    CCampaignData& campaign = EventCampaign();
    // A known id returns the person as earlier boxes left him, and pszName is then ignored.
    // Callers must therefore set each field their box depends on every time, not only when it
    // differs from the values below.
    if (CPerson* pKnown = campaign.m_PersonList.FindById(nId)) return *pKnown;
    auto* pPerson = new CPerson(false);
    pPerson->m_nId = nId;
    pPerson->m_nNationId = 2;
    pPerson->m_pCampaign = &campaign;
    // The id and the pointer in the next line name the same castle, the player's capital, and must
    // be changed together.
    pPerson->m_nBaseCastleId = 20;
    pPerson->m_pCastle = campaign.m_CastleList.FindByID(20);
    // Everyone starts as a man; the coming-of-age maker changes this for the daughter after the
    // call.
    pPerson->m_bMale = true;
    std::snprintf(pPerson->m_szFullName, sizeof(pPerson->m_szFullName), "%s", pszName);
    const std::string name = pszName;
    pPerson->m_wstrName = std::u16string(name.begin(), name.end()).c_str();
    std::snprintf(pPerson->m_szPortraitFile, sizeof(pPerson->m_szPortraitFile), "%s",
                  "images\\cmn\\portraits\\cmn_icon_Portrait3.bmp");
    campaign.m_PersonList.Add(pPerson);
    return *pPerson;
}

// Makes a new item at each call, always with id 1. g_events owns it and the caller gets a plain
// pointer that stays valid when more items are added.
CSpecialItem* EventItem()
{
    auto pItem = std::make_unique<CSpecialItem>();
    pItem->m_nId = 1;
    pItem->m_strTextKey = "LOCALTEXT_VRS_DEMO_SPECIAL_ITEM_DESC";
    g_events.items.push_back(std::move(pItem));
    return g_events.items.back().get();
}

// The reader for yes-or-no boxes: Box needs m_bAnswerYes as well as m_ShownKeys.
template <class Box>
SLine AnswerAndKeys(CDDDialog& d)
{
    return {"m_bAnswerYes=" + std::to_string(static_cast<Box&>(d).m_bAnswerYes), EventKeys<Box>(d)};
}

// event name=NAME: breaktreaty (kinds=K,...), strongest, capitalmoved (player=1: the player's capital),
// colorchange, elimination (peaceful=1), joinplayer (key=SURRENDER|PEACEFULLY, flag=), visitor
// (of=ninja|alchemist|other, gold=), specialitem (of=citizen|daughter), castletaken, tacticfailure (result=),
// comingofage (of=cousin|son|daughter), monks (lost=: the units the army lost to warrior monks).
SBox MakeEvent(const CArguments& args)
{
    const std::string name = args.Text("name", "breaktreaty");
    CCampaignData& campaign = EventCampaign();
    if (name == "breaktreaty") {
        CIntList kinds;
        for (int n : args.List("kinds")) kinds.push_back(n);
        // Asks whether the argument was given, not whether the list is empty: without kinds= the
        // box gets kind 1, while "kinds=" with nothing after it gives an empty list. "kinds=2,5"
        // gives 2 and 5.
        if (!args.Has("kinds")) kinds.push_back(1);
        return {std::make_unique<CDlgBreakTreaty>(EventClan(1), kinds), KeysOnly<CDlgBreakTreaty>};
    }
    if (name == "strongest") {
        // The list outlives the box it was made for, so entries from an earlier "strongest" box
        // must go first.
        g_events.strongest.Clear(false);
        campaign.m_NationList.KeepStrongest(3, g_events.strongest);
        return {std::make_unique<CDlgStrongestNations>(g_events.strongest, CDlgStrongestNations::KIND_MILITARY),
                KeysOnly<CDlgStrongestNations>};
    }
    if (name == "capitalmoved") {
        // The loser is clan 2 with castle 20 for player=1, otherwise clan 4 with castle 40. The
        // second castle is clan 3's, number 30, and clan 1 is passed as the winner.
        const int nLost = args.Int("player", 0) != 0 ? 2 : 4;
        return {std::make_unique<CDlgCapitalMoved>(*EventClan(nLost).GetCapital(), *EventClan(3).GetCapital(),
                                                   EventClan(nLost), &EventClan(1)),
                [](CDDDialog& d) {
                    auto& c = static_cast<CDlgCapitalMoved&>(d);
                    return SLine{"lost=" + std::to_string(c.m_nLostClanId) +
                                     " winner=" + std::to_string(c.m_nWinnerClanId),
                                 EventKeys<CDlgCapitalMoved>(d)};
                }};
    }
    if (name == "colorchange")
        return {std::make_unique<CDlgNationColorChange>(EventClan(3)), KeysOnly<CDlgNationColorChange>};
    if (name == "elimination") {
        // One argument picks both the flag and the message key, so the two cannot contradict each
        // other.
        const bool bPeaceful = args.Int("peaceful", 0) != 0;
        return {std::make_unique<CDlgNationElimination>(bPeaceful, EventClan(3), EventClan(1),
                                                        bPeaceful ? CDlgNationElimination::KEY_PEACEFUL
                                                                  : CDlgNationElimination::KEY_MILITARY),
                KeysOnly<CDlgNationElimination>};
    }
    if (name == "joinplayer") {
        const std::string key = args.Text("key", "PEACEFULLY");
        // Checked here because the word becomes part of a text key; any other word is refused with
        // the two allowed ones.
        if (key != "PEACEFULLY" && key != "SURRENDER")
            Refuse("event name=joinplayer key=" + key + ": PEACEFULLY or SURRENDER");
        // The box is given a bare character pointer. The static string keeps those characters in
        // place after this function returns, until the next joinplayer box overwrites them.
        static std::string s_key;
        s_key = "LOCALTEXT_VRS_WRLD_NATION_JOIN_PLAYERS_" + key;
        EventClan(4).m_nFlagNumber = args.Int("flag", 4);
        return {std::make_unique<CDlgConfirmNationJoinPlayer>(EventClan(4), s_key.c_str()),
                AnswerAndKeys<CDlgConfirmNationJoinPlayer>};
    }
    if (name == "visitor") {
        const std::string of = args.Text("of", "ninja");
        CPerson& visitor = EventPlayerPerson(201, "Wandering Guest");
        // Visitor 201 is shared by all visitor boxes, so each branch sets the speciality, even to
        // 0 for "other"; otherwise an earlier ninja or alchemist would show through.
        if (of == "ninja") visitor.m_nNinjaSpeciality = CDlgNonVendorVisitor::NINJA;
        else if (of == "alchemist") visitor.m_nNinjaSpeciality = CDlgNonVendorVisitor::ALCHEMIST;
        else if (of == "other") visitor.m_nNinjaSpeciality = 0;
        else Refuse("event name=visitor of=" + of + ": ninja, alchemist or other");
        // Without gold= a ninja gets 1500 and the other visitors -1. A given gold= counts for all
        // of them.
        return {std::make_unique<CDlgNonVendorVisitor>(&visitor, args.Int("gold", of == "ninja" ? 1500 : -1)),
                AnswerAndKeys<CDlgNonVendorVisitor>};
    }
    if (name == "specialitem") {
        const std::string of = args.Text("of", "citizen");
        // Stays null only until a branch fills it. The last branch throws, so the return below
        // never hands out an empty pointer.
        std::unique_ptr<CDlgSpecialItemEvent> pDialog;
        if (of == "citizen") {
            pDialog = std::make_unique<CDlgSpecialItemEvent>(10014, EventItem());
            // The citizen's message is added after construction, whereas the daughter's goes in
            // through the constructor together with the ruler.
            pDialog->AddMessage("LOCALTEXT_VRS_EVENTS_GENERAL_INFO_SPECIAL_ITEM_CITIZEN");
        } else if (of == "daughter") {
            pDialog = std::make_unique<CDlgSpecialItemEvent>(10015, EventItem(), &EventRuler(2),
                                                             "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER");
        } else {
            Refuse("event name=specialitem of=" + of + ": citizen or daughter");
        }
        return {std::move(pDialog), KeysOnly<CDlgSpecialItemEvent>};
    }
    if (name == "castletaken")
        return {std::make_unique<CDlgCastleTakenTactic>(EventClan(1).GetCapital(), &EventRuler(2)),
                KeysOnly<CDlgCastleTakenTactic>};
    if (name == "tacticfailure")
        return {std::make_unique<CDlgTacticAbilityFailure>(&EventRuler(2), args.Int("result", 4)),
                KeysOnly<CDlgTacticAbilityFailure>};
    if (name == "comingofage") {
        // The ruler's cousin has the general heading; her son and daughter (she is the player clan's ruler) theirs.
        const std::string of = args.Text("of", "cousin");
        CPerson* pPerson = nullptr;
        if (of == "cousin") {
            pPerson = &EventPlayerPerson(202, "Young Cousin");
        } else if (of == "son" || of == "daughter") {
            const bool bSon = of == "son";
            // Son and daughter have ids of their own, 203 and 204, so asking for one after the
            // other does not return the wrong person.
            pPerson = &EventPlayerPerson(bSon ? 203 : 204, bSon ? "Young Son" : "Young Daughter");
            pPerson->m_bMale = bSon;
            // Links the child to the player clan's ruler, number 102, which sets son and daughter
            // apart from the cousin, who gets no mother here.
            pPerson->m_nMotherId = EventRuler(2).m_nId;
        } else {
            Refuse("event name=comingofage of=" + of + ": cousin, son or daughter");
        }
        return {std::make_unique<CDlgComingOfAge>(pPerson), KeysOnly<CDlgComingOfAge>};
    }
    if (name == "monks")
        return {CDDDlgClickableImage::MakeMonkAttack(&EventRuler(2), args.Int("lost", 120)), [](CDDDialog& d) {
                    // Reads the number from the text on the box itself, so the line reports what
                    // is shown and not what was asked for. A missing text control or a null text
                    // gives "-".
                    const CTextBlock* pNumber = d.GetText(CDDDlgClickableImage::UNITS_LOST_NUMBER_ID);
                    const char16_t* pszNumber = pNumber ? pNumber->GetText() : nullptr;
                    return SLine{"lost=" + (pszNumber ? STR_ToNarrowString(pszNumber) : std::string("-")),
                                 {static_cast<CDDDlgClickableImage&>(d).m_strTextKey}};
                }};
    // Reached only when no branch above matched. Refuse does not return, so no return statement
    // follows. A new event name needs its branch and a place in this list.
    Refuse("event name=" + name +
           ": breaktreaty, strongest, capitalmoved, colorchange, elimination, joinplayer, visitor, specialitem, "
           "castletaken, tacticfailure, comingofage or monks");
}

// ability of=tactic|dev|item|raise, with cost= and fund= (the player's gold) and kind= (raise).
SBox MakeAbility(const CArguments& args)
{
    const std::string of = args.Text("of", "tactic");
    // Read for every ability, so a cost= that is no number is refused even for "tactic", which
    // does not use the value.
    const int nCost = args.Int("cost", 500);
    // The four boxes share this base class, which lets one reader at the end serve them all.
    std::unique_ptr<CDlgAbilityQuestion> pDialog;
    if (of == "tactic") {
        // The tactic is aimed at clan 1's capital, castle 10, while the development below concerns
        // the player's own, castle 20. The player's ruler is the person in both.
        pDialog = std::make_unique<CDlgConfirmTacticAbility>(EventClan(1).GetCapital(), &EventRuler(2));
    } else if (of == "dev") {
        // By default the fund of 2000 covers the cost of 500; cost=3000 alone gives a box where it
        // does not.
        pDialog = std::make_unique<CDlgConfirmDevAbility>(EventClan(2).GetCapital(), &EventRuler(2), nCost,
                                                          args.Int("fund", 2000));
    } else if (of == "item") {
        pDialog = std::make_unique<CDlgConfirmSpecialItem>(EventItem(), nCost);
    } else if (of == "raise") {
        pDialog = std::make_unique<CDlgConfirmRaiseMaxInventory>(
            FILE_GetFileName(10017).c_str(), "images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp",
            "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY", &EventRuler(2), args.Int("kind", 5), nCost,
            args.Int("amount", 100));
    } else {
        Refuse("ability of=" + of + ": tactic, dev, item or raise");
    }
    // Casts to the common base only, so the reader need not know which of the four boxes it was
    // given.
    return {std::move(pDialog), [](CDDDialog& d) {
                return SLine{"m_bAnswerYes=" + std::to_string(static_cast<CDlgAbilityQuestion&>(d).m_bAnswerYes),
                             EventKeys<CDlgAbilityQuestion>(d)};
            }};
}

// plunder: whether the marshal of the player's unfed army, who let it plunder, is to be executed (the ruler of
// clan 3 stands for him).
SBox MakePlunder(const CArguments&)
{
    auto pDialog = std::make_unique<CDlgPlunderQuestion>(&EventRuler(3));
    // The tag is the index of the question's text, or -1 without a text manager.
    pDialog->m_nQuestionTag = EventTextIndex(CDlgPlunderQuestion::QUESTION_KEY);
    return {std::move(pDialog), [](CDDDialog& d) {
                const auto& c = static_cast<CDlgPlunderQuestion&>(d);
                // The key reported is the fixed question key, not one read from the box. The
                // marshal is printed from m_nEventCategory.
                return SLine{"m_bAnswerYes=" + std::to_string(c.m_bAnswerYes) + " marshal=" +
                                 std::to_string(c.m_nEventCategory),
                             {CDlgPlunderQuestion::QUESTION_KEY}};
            }};
}

// ninjareport kind= damage= result= killed= dead=: a mission against the player's castle (20) or, for an
// army mission, against an army of his ruler.
SBox MakeNinjaReport(const CArguments& args)
{
    CCampaignData& campaign = EventCampaign();
    // Parsed as a signed number, then turned unsigned because the kind is tested as a set of bits
    // below.
    const uint32_t dwKind = static_cast<uint32_t>(args.Int("kind", 1));
    int nTarget = 20;
    // Army 7 is made at the first army mission only; later ones find it in the list, so it is
    // never added twice.
    if ((dwKind & NINJA_ACTION_ARMY_MISSION) && !campaign.m_ArmyList.FindByID(7)) {
        auto* pArmy = new CWorldArmy;
        pArmy->m_nId = 7;
        // The player's ruler, number 102, is both the leader by id and the army's only person, so
        // the leader can be found among its persons.
        pArmy->m_nLeaderId = EventRuler(2).m_nId;
        pArmy->m_Persons.Add(&EventRuler(2));
        campaign.m_ArmyList.Add(pArmy);
    }
    // Separate from the block above because the target must be 7 also when the army already
    // exists.
    if (dwKind & NINJA_ACTION_ARMY_MISSION) nTarget = 7;
    // Lives in g_events so that it outlasts this function; the next report replaces it. The 101 is
    // the id of clan 1's ruler.
    g_events.pMission = std::make_unique<CJob>(101, dwKind, nTarget);
    g_events.pMission->m_dwDamageType = static_cast<uint32_t>(args.Int("damage", 0));
    g_events.pMission->m_dwResultType = static_cast<uint32_t>(args.Int("result", 4));
    g_events.pMission->m_bAttackingNinjaKilled = args.Int("killed", 0) != 0;
    g_events.pMission->m_nDefendingNinjasKilled = args.Int("dead", 0);
    auto pDialog = CDlgAINinjaMissionResult::New(*g_events.pMission, campaign);
    // New can come back empty, and refusing here keeps a null dialog from reaching the host.
    if (!pDialog) Refuse("the mission's target is gone");
    return {std::move(pDialog), KeysOnly<CDlgAINinjaMissionResult>};
}

using Maker = SBox (*)(const CArguments&);
// The table is built at the first call, not at program start. Each kind here needs an entry of the
// same name in Names, and the other way round.
const std::map<std::string, Maker>& Makers()
{
    static const std::map<std::string, Maker> s_makers = {
        {"dow", MakeDeclarationOfWar}, {"rebellion", MakeRebellion}, {"newclan", MakeNewClan},
        {"marriage", MakeMarriage},    {"event", MakeEvent},         {"ability", MakeAbility},
        {"ninjareport", MakeNinjaReport}, {"plunder", MakePlunder},
    };
    return s_makers;
}

} // namespace

// The argument names each kind takes; CArguments adds timeout itself and refuses a name that is
// not in the set it is given. The set of "event" covers all its event names together, so gold= is
// accepted with name=breaktreaty and simply not read.
const std::map<std::string, std::set<std::string>>& Names()
{
    static const std::map<std::string, std::set<std::string>> s_names = {
        {"dow", {"reason", "flag"}},
        {"rebellion", {"key", "joined", "flag"}},
        {"newclan", {"founder"}},
        {"marriage", {}},
        {"event", {"name", "kinds", "player", "peaceful", "key", "flag", "of", "gold", "result", "lost"}},
        {"ability", {"of", "cost", "fund", "kind", "amount"}},
        {"ninjareport", {"kind", "damage", "result", "killed", "dead"}},
        {"plunder", {}},
    };
    return s_names;
}

// True for the names whose values the makers read as words or as a list. The other names in the
// table above are read as single whole numbers, so a new word argument must be added here as well.
bool IsWordName(const std::string& name)
{
    return name == "key" || name == "name" || name == "of" || name == "kinds";
}

// Looks the kind up and runs its maker, which throws on arguments it cannot use. The campaign is
// not made afresh here, so boxes built one after another share it.
SBox Make(const std::string& kind, const CArguments& args)
{
    const auto it = Makers().find(kind);
    if (it == Makers().end()) Refuse("no event box kind '" + kind + "'");
    return it->second(args);
}

} // namespace EventKinds
