// CDDModeWrld: the event database's path: loading it, the pending events, their placeholder texts and actions.
#include <cstdio>
#include <memory>
#include <string>

#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/EventDatabase.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/ModeTransition.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/EventData.h"
#include "Math/RandStream.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// The level passed for this file's progress lines and warnings alike, so an ordinary step and a
// failed lookup are logged at the same level.
constexpr int EVENT_LOG_LEVEL = 100;
const char* const EVENT_DATABASE_FILE = "data\\wrld\\event\\wrld_event_db.edb";
constexpr size_t MAX_CITY_NAME = 512;

// Each byte becomes one UTF-16 unit. The cast to unsigned char matters where char is signed: byte
// 0xE9 gives U+00E9, while without it the sign would be extended to 0xFFE9. A null pointer gives
// an empty string.
std::u16string EventDatabaseWiden(const char* pszText)
{
    std::u16string text;
    for (const char* p = pszText; p && *p; ++p) text.push_back(static_cast<unsigned char>(*p));
    return text;
}

// A block that is not found and a block without text both end as an empty string; the test comes
// first because a string must not be built from a null pointer.
std::u16string EventDatabaseBlockText(CLocalTextManager& texts, int nIndex)
{
    const CTextBlock* pBlock = texts.GetTextBlock(nIndex);
    return pBlock && pBlock->GetText() ? std::u16string(pBlock->GetText()) : std::u16string();
}

// A person's shown name by his short name; his stored name without local texts.
std::u16string EventDatabasePersonName(CPerson& person)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    if (!pTexts) return EventDatabaseWiden(person.m_szShortName);
    std::u16string name;
    GAME_GetLocalPersonName(person.m_szShortName, person, *pTexts, name);
    return name;
}

// With local texts the stored name serves as a key: it is turned into a text index and the block
// at that index is the result, empty if there is none. Without them the stored name itself is
// widened.
std::u16string EventDatabaseCityName(const CCastle& castle)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    // The local copy keeps the buffer behind GetBuffer alive for the calls below.
    const CMyString name = castle.GetName();
    if (!pTexts) return EventDatabaseWiden(name.GetBuffer());
    return EventDatabaseBlockText(*pTexts, GAME_GetCityNameTextIndex(name.GetBuffer(), *pTexts));
}

// Works like the city name, except that the lookup returns the clan's text directly instead of an
// index.
std::u16string EventDatabaseClanName(const CNation& clan)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    const CMyString name = clan.GetName();
    if (!pTexts) return EventDatabaseWiden(name.GetBuffer());
    return GAME_GetClanNameText(name.GetBuffer(), *pTexts);
}

std::u16string EventDatabaseFormat(const char* pszFormat, double dValue, int nValue, bool bDouble)
{
    char szText[64];
    if (bDouble)
        std::snprintf(szText, sizeof szText, pszFormat, dValue);
    else
        std::snprintf(szText, sizeof szText, pszFormat, nValue);
    return EventDatabaseWiden(szText);
}

// The clan of an event's subject by its kind; -2 when the subject is not found.
constexpr int NO_SUBJECT = -2;

// FillEventPlaceholders passes slot numbers declared in CEventData straight to the database's
// SetPlaceholder, so both sides must agree on the number of slots.
static_assert(CEventData::PLACEHOLDER_COUNT == CEventDatabase::PLACEHOLDER_COUNT,
              "the event's placeholder slots are the database's");

// The event's message of that kind (0 main, 1 to 3 options, 7 mandatory action) with its placeholders
// expanded; empty without local texts.
std::u16string EventMessage(const CEventDatabase& database, int nKind, int nEventId)
{
    CLocalTextManager* pTexts = GAME_GetTextManager();
    if (!pTexts) return std::u16string();
    // The expansion uses the placeholder texts held by the database at this moment, so
    // FillEventPlaceholders has to run before this call.
    return database.ExpandPlaceholders(GAME_GetEventText(nKind, nEventId, *pTexts));
}

} // namespace

// The result is a reference, so the fallback without campaign data has to be a static string; a
// local one would be gone when the caller reads it.
const std::u16string& CDDModeWrld::GetEventPlaceholder(int nSlot) const
{
    static const std::u16string s_empty;
    return m_pCampaignData ? m_pCampaignData->m_EventDatabase.GetPlaceholder(nSlot) : s_empty;
}

// The texts live in the campaign's event database, so without campaign data the call does nothing.
void CDDModeWrld::SetEventPlaceholder(int nSlot, const std::u16string& text)
{
    if (m_pCampaignData) m_pCampaignData->m_EventDatabase.SetPlaceholder(nSlot, text);
}

// Loads the definitions into the campaign's database, so campaign data must exist beforehand or
// nothing is read.
void CDDModeWrld::InitEvents()
{
    if (!m_pCampaignData) return;
    CEventDatabase& database = m_pCampaignData->m_EventDatabase;
    CFile file;
    if (!file.Open(EVENT_DATABASE_FILE, "rb")) {
        // A missing file is not fatal: the database is cleared, so no definitions from an earlier
        // load are meant to remain, and the game goes on.
        database.Clear(true);
        LOG_Write(EVENT_LOG_LEVEL, "CDDModeWrld::InitEvents: \"%s\" was not found; no scripted events\n",
                  EVENT_DATABASE_FILE);
        return;
    }
    database.Read(file);
    file.Close();
}

// Needs campaign data; TriggerNextEvent tests for it before calling. The subject id is looked up
// in the list that fits the subject kind, and an unknown kind counts as not found. NO_SUBJECT is
// -2 so that it stays apart from the -1 used for an unset id.
int CDDModeWrld::FindEventSubjectClan(const CEventData& event) const
{
    const CCampaignData& campaign = *m_pCampaignData;
    switch (event.m_nSubjectKind) {
    case CEventData::SUBJECT_WORLD_ARMY:
        if (const CWorldArmy* pArmy = campaign.m_ArmyList.FindByID(event.m_nSubjectId)) return pArmy->GetNationID();
        return NO_SUBJECT;
    case CEventData::SUBJECT_PERSON:
        if (const CPerson* pPerson = campaign.m_PersonList.FindById(event.m_nSubjectId)) return pPerson->m_nNationId;
        LOG_Write(EVENT_LOG_LEVEL, "Warning: could not find event subject with personid:%d\n", event.m_nSubjectId);
        return NO_SUBJECT;
    case CEventData::SUBJECT_CASTLE:
        if (const CCastle* pCastle = campaign.m_CastleList.FindByID(event.m_nSubjectId)) return pCastle->GetNationID();
        return NO_SUBJECT;
    case CEventData::SUBJECT_CLAN:
        // Here the subject id already is the clan id; the lookup only proves that such a clan
        // exists.
        return campaign.m_NationList.FindByID(event.m_nSubjectId) ? event.m_nSubjectId : NO_SUBJECT;
    default:
        return NO_SUBJECT;
    }
}

// Takes events from the front of the queue until one has its texts composed or the queue is empty.
// Afterwards m_pCurrentEvent is either that event, kept for its later use, or null. Without
// campaign data the whole queue is drained and nothing runs.
void CDDModeWrld::TriggerNextEvent()
{
    for (;;) {
        LOG_Write(EVENT_LOG_LEVEL, "CDDModeWrld::TriggerNextEvent - Popping event data\n");
        // Every skipped event comes back here through continue, so the reset drops it, and an
        // empty queue leaves no stale event as the current one.
        m_pCurrentEvent.reset();
        if (m_PendingEvents.empty()) return;
        m_pCurrentEvent = std::move(m_PendingEvents.front());
        m_PendingEvents.pop_front();
        if (!m_pCampaignData) continue;
        const CEventDefinition* pDefinition =
            m_pCampaignData->m_EventDatabase.m_Definitions.FindById(m_pCurrentEvent->m_nDefinitionId);
        const int nClan = FindEventSubjectClan(*m_pCurrentEvent);
        // An event can outlast its subject while it waits. It is dropped here, before any of its
        // actions can run.
        if (nClan == NO_SUBJECT) continue;
        if (!pDefinition) {
            LOG_Write(EVENT_LOG_LEVEL, "CDDModeWrld::TriggerNextEvent - no definition %d in the event database\n",
                      m_pCurrentEvent->m_nDefinitionId);
            continue;
        }
        // A -1 ends the list early: with 4, -1, 6 only action 4 runs. The actions run for the
        // events of all clans, because the player's clan is tested only afterwards, and before the
        // texts are composed, so a placeholder set by an action can appear in the message.
        for (int32_t nAction : pDefinition->m_anImmediateActions) {
            if (nAction == -1) break;
            RunEventAction(nAction);
        }
        // Another clan's event goes on only for definition 1 with messages to prepare.
        if (nClan != m_pCampaignData->m_nPlayerNationID && (pDefinition->m_nId != 1 || pDefinition->IsSilent()))
            continue;
        ComposeEventMessages(*pDefinition);
        return;
    }
}

// The texts are prepared but not shown: text 1 the main or mandatory-action message, text 2 the
// option texts one per line.
void CDDModeWrld::ComposeEventMessages(const CEventDefinition& definition)
{
    // Both pointers are used unchecked; TriggerNextEvent calls this only with a current event and
    // campaign data present.
    const CEventDatabase& database = m_pCampaignData->m_EventDatabase;
    CEventData& event = *m_pCurrentEvent;
    // Both texts are emptied first, so a definition with neither a dialog nor a mandatory action
    // to announce leaves them blank.
    event.m_strText1 = u"";
    event.m_strText2 = u"";
    // A dialog takes precedence: if the definition also has a mandatory action, the message of
    // kind 7 is not composed.
    if (definition.HasDialog()) {
        FillEventPlaceholders();
        event.m_strText1 = EventMessage(database, 0, definition.m_nId).c_str();
        std::u16string options;
        // The option number is also the message kind. Three options give text 1, newline, text 2,
        // newline, text 3, with no newline at the end; a count of 0 gives an empty string. An
        // option without text still takes up its line, so the later ones keep their position.
        for (int nOption = 1; nOption <= definition.m_nOptionCount; ++nOption) {
            if (nOption > 1) options += u'\n';
            options += EventMessage(database, nOption, definition.m_nId);
        }
        event.m_strText2 = options.c_str();
    } else if (definition.HasMandatoryAction() && !definition.IsSilent()) {
        FillEventPlaceholders();
        event.m_strText1 = EventMessage(database, 7, definition.m_nId).c_str();
    }
}

// Copies the current event's values into the database's placeholder slots as text. An unset value
// (-1 for numbers and ids, 0.0 for doubles) or an id that is not found leaves its slot untouched,
// so whatever was there stays, such as the city name written by action 0.
void CDDModeWrld::FillEventPlaceholders()
{
    if (!m_pCurrentEvent || !m_pCampaignData) return;
    const CEventData& event = *m_pCurrentEvent;
    CCampaignData& campaign = *m_pCampaignData;
    const struct {
        int nSlot;
        int nValue;
    } numbers[] = {{CEventData::PH_T1, event.m_nT1}, {CEventData::PH_T2, event.m_nT2},
                   {CEventData::PH_INT1, event.m_nInt1}, {CEventData::PH_INT2, event.m_nInt2}};
    // Zero is a real value here: 0 is written as "0", and only -1 is skipped.
    for (const auto& number : numbers)
        if (number.nValue != -1) SetEventPlaceholder(number.nSlot, EventDatabaseFormat("%d", 0.0, number.nValue, false));
    for (auto [nSlot, nId] : {std::pair{CEventData::PH_P1, event.m_nP1}, std::pair{CEventData::PH_P2, event.m_nP2}})
        if (CPerson* pPerson = nId != -1 ? campaign.m_PersonList.FindById(nId) : nullptr)
            SetEventPlaceholder(nSlot, EventDatabasePersonName(*pPerson));
    for (auto [nSlot, nId] : {std::pair{CEventData::PH_C1, event.m_nC1}, std::pair{CEventData::PH_C2, event.m_nC2}})
        if (const CCastle* pCastle = nId != -1 ? campaign.m_CastleList.FindByID(nId) : nullptr)
            SetEventPlaceholder(nSlot, EventDatabaseCityName(*pCastle));
    for (auto [nSlot, nId] : {std::pair{CEventData::PH_N1, event.m_nN1}, std::pair{CEventData::PH_N2, event.m_nN2}})
        if (const CNation* pClan = nId != -1 ? campaign.m_NationList.FindByID(nId) : nullptr)
            SetEventPlaceholder(nSlot, EventDatabaseClanName(*pClan));
    // Unlike the integers, the doubles have 0.0 as their unset mark, so a value of zero is not
    // written.
    for (auto [nSlot, dValue] :
         {std::pair{CEventData::PH_DBL1, event.m_dDbl1}, std::pair{CEventData::PH_DBL2, event.m_dDbl2}})
        if (dValue != 0.0) SetEventPlaceholder(nSlot, EventDatabaseFormat("%f", dValue, 0, true));
    // An army is shown by its leader's name, cut to 255 characters. An army that is not found or
    // has no leader leaves the slot as it is.
    for (auto [nSlot, nId] : {std::pair{CEventData::PH_A1, event.m_nA1}, std::pair{CEventData::PH_A2, event.m_nA2}}) {
        const CWorldArmy* pArmy = nId != -1 ? campaign.m_ArmyList.FindByID(nId) : nullptr;
        CPerson* pLeader = pArmy ? pArmy->GetLeader() : nullptr;
        if (pLeader) SetEventPlaceholder(nSlot, EventDatabasePersonName(*pLeader).substr(0, 255));
    }
}

// Carries out one numbered action on the current event, taking its amounts and ids from that
// event's fields. TriggerNextEvent calls it for each immediate action.
void CDDModeWrld::RunEventAction(int nActionId)
{
    if (!m_pCurrentEvent || !m_pCampaignData) return;
    CEventData& event = *m_pCurrentEvent;
    CCampaignData& campaign = *m_pCampaignData;
    // Null when no person has the subject's id, so the cases that use it test it first. Case 0
    // reads the same id as a castle id instead.
    CPerson* pSubject = campaign.m_PersonList.FindById(event.m_nSubjectId);
    switch (nActionId) {
    case 0:
        // Puts the castle's city name into slot C1, without a trailing newline that would break
        // the sentence around it. If the event's m_nC1 names a castle, FillEventPlaceholders
        // overwrites this text later.
        if (const CCastle* pCastle = campaign.m_CastleList.FindByID(event.m_nSubjectId); pCastle && pCastle->m_bFlagA) {
            std::u16string name = EventDatabaseCityName(*pCastle).substr(0, MAX_CITY_NAME);
            if (!name.empty() && name.back() == u'\n') name.pop_back();
            SetEventPlaceholder(CEventData::PH_C1, name);
        }
        break;
    case 1: RunRebelAction(event.m_nSubjectId); break;
    case 2: if (pSubject) pSubject->m_nTrait3 += event.m_nInt1; break;
    case 3: if (pSubject) pSubject->AdjustAmbition(event.m_nInt1); break;
    case 4: if (pSubject) pSubject->AdjustPopularity(event.m_nInt1, 3); break;
    case 5: if (pSubject) pSubject->m_nSteadiness += event.m_nInt1; break;
    case 6:
        // The gold goes to the castle in m_nC1, not to the event's subject, and the sum is not
        // limited: a negative m_nInt1 takes gold away.
        if (CCastle* pCastle = campaign.m_CastleList.FindByID(event.m_nC1))
            pCastle->m_Resource.m_nGold += event.m_nInt1;
        break;
    // The new person is kept in the event so that later steps can reach it; it is null if the
    // subject has no clan. In quiet mode nobody is created.
    case 7: if (pSubject && !m_bQuietMode) event.m_pCreatedPerson = CreateSpouseCandidate(*pSubject); break;
    // Actions 8 and 9 are accepted and do nothing here; without their own cases they would be
    // logged as unknown.
    case 8:
    case 9: break;
    case 10:
        if (pSubject)
            if (CPerson* pChild = pSubject->CreateChild(0)) event.m_pCreatedPerson = pChild;
        break;
    default:
        LOG_Write(EVENT_LOG_LEVEL, "CDDModeWrld::RunEventAction - unknown action %d refused\n", nActionId);
        break;
    }
}

// The person must exist and pass MightRebel before a new nation is made for him; either failure is
// logged and changes nothing.
void CDDModeWrld::RunRebelAction(int nPersonId)
{
    CCampaignData& campaign = *m_pCampaignData;
    CPerson* pPerson = campaign.m_PersonList.FindById(nPersonId);
    if (!pPerson) {
        LOG_Write(EVENT_LOG_LEVEL, "Government Person rebel event triggered, but person not found!(id:%d)\n",
                  nPersonId);
        LOG_Write(EVENT_LOG_LEVEL,
                  "Warning: Government Person rebel event triggered for personid%d, but no such person found\n",
                  nPersonId);
        return;
    }
    // Used only in the log lines below; it has no part in the decision.
    const int nMonths = campaign.m_CampaignMonth.GetMonthsSince(CDate(1548, 0));
    // The test is made when the event runs, so a person who no longer qualifies by then is turned
    // down.
    if (!pPerson->MightRebel(59)) {
        LOG_Write(EVENT_LOG_LEVEL,
                  "Warning: Government Person rebel event triggered, but person not able to do "
                  "so!(name:%s,id:%d,job:%d,monthssincestartoftime:%d)\n",
                  pPerson->m_szFullName, pPerson->m_nId, static_cast<int>(pPerson->m_nJob), nMonths);
        return;
    }
    LOG_Write(EVENT_LOG_LEVEL,
              "Government Person rebel event triggered, for "
              "person:(name:%s,id:%d,job:%d,monthssincestartoftime:%d)\n",
              pPerson->m_szFullName, pPerson->m_nId, static_cast<int>(pPerson->m_nJob), nMonths);
    CreateNewNationWithRuler(pPerson, 0, 0, CMyString(""), -1);
}

// A spouse for the person: a new person of the opposite sex, of his clan, in one of its castles.
CPerson* CDDModeWrld::CreateSpouseCandidate(CPerson& person)
{
    CCampaignData& campaign = *m_pCampaignData;
    CNation* pClan = person.GetNation();
    if (!pClan) return nullptr;
    CPerson* pSpouse = campaign.CreateNewPerson(-1);
    CCastle* pCastle = nullptr;
    // The castles are tried in list order with a chance of about one in five each, and the first
    // hit wins. The first castle is thus taken in about 20% of cases, the second in 16%, the third
    // in 12.8%; with three castles about 51% are left for the capital below.
    for (CCastle* pCandidate : pClan->m_Castles)
        if (MATH_RandInt(1, 1000, RAND_STREAM_MAIN) <= 200) {
            pCastle = pCandidate;
            break;
        }
    // Also covers a clan without castles. The capital may be missing too, so pCastle can still be
    // null from here on.
    if (!pCastle) pCastle = pClan->GetCapital();
    const int nAge = static_cast<int>(MATH_RandNormal(22.0, 1.0, false, true, 15.0, 30.0));
    pSpouse->GenerateRandom(pSpouse->m_nId, "data\\cmn", pCastle, &campaign, -1, true, "",
                            person.m_bMale ? 1 : 0, nAge, nullptr);
    // The new person belongs to the castle through m_pCastle but must not stand in its list of
    // generals, so any entry there is removed.
    if (pCastle) pCastle->m_Generals.Remove(pSpouse, false);
    pSpouse->m_nNationId = pClan->m_nId;
    pSpouse->m_pCastle = pCastle;
    // A draw of 1 to 69 makes the new person a household member tied to the given person.
    // Otherwise the person joins the clan without that tie, and is returned all the same.
    if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) < 70) {
        pSpouse->m_nJob = JOB_HOUSEHOLD;
        if (pSpouse->m_pCampaign && GAME_GetCurrentModeID() == MODE_WORLD_MAP) pSpouse->MarkForRefresh();
        pSpouse->m_nSpouseId = person.m_nId;
    }
    return pSpouse;
}
