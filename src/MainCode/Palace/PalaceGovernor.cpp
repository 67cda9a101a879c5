// Governor changes and general postings of the palace, with their warnings and rebellions.
#include "MainCode/Palace/PalaceGovernor.h"

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace palace_governor {

// Decides and carries out who governs a city or joins its generals, and works out the price and
// the refusals of a governor's move. While its check is on, a step that is a demotion or may cause
// a rebellion hands the sink a warning holding the whole step by ids, and stops.
// PALACE_AnswerWarning later runs the same step from that record, looking the objects up afresh.
// Gold leaves the capital after the appointment has gone through.
constexpr const char* KEY_DEMOTION_ONLY = "LOCALTEXT_VRS_CMN_CASTLE_GOVERNOR_MIGHT_REBEL_DEMOTION_ONLY";
constexpr const char* KEY_DEMOTION_AND_DISLIKE = "LOCALTEXT_VRS_CMN_CASTLE_GOVERNOR_MIGHT_REBEL_DEMOTION_AND_DISLIKE_CITY";
constexpr const char* KEY_DISLIKE_ONLY = "LOCALTEXT_VRS_CMN_CASTLE_FORMER_GOVERNOR_MIGHT_REBEL_DISKLIKE_CITY_ONLY";
constexpr const char* KEY_DEMOTION_WARNING = "LOCALTEXT_VRS_CMN_CASTLE_DEMOTION_WARNING";
constexpr const char* KEY_GENERAL_MIGHT_REBEL = "LOCALTEXT_VRS_CMN_CASTLE_MIGHT_REBEL_DEMOTION_ONLY";
constexpr const char* KEY_CANNOT_DEMOTE = "LOCALTEXT_VRS_PALACE_ASSIGN_GOVERNOR_MODE_CANNOT_DEMOTE_GOVERNOR";

// The city has more inhabitants than the castle where the person lives.
bool PrefersCity(const CPerson& person, const CCastle* pCity)
{
    // A person without a home castle prefers any city, and a null city is never preferred. Equal
    // populations are no preference: 5000 against 5000 gives false, 5001 against 5000 gives true.
    const CCastle* pHome = person.GetCastle();
    return pCity && (!pHome || pCity->GetPopulation() > pHome->GetPopulation());
}

// The key of a governor warning; bDemotionKey: a demotion alone is named (else the key is empty).
const char* GovernorWarningKey(bool bRebel, bool bDemotion, bool bPrefers, bool bDemotionKey)
{
    // A possible rebellion outranks a plain demotion, and bDemotionKey plays no part in it. A
    // rebel who does not prefer the city gets both reasons when the change is also a demotion,
    // else the dislike alone.
    if (bRebel) {
        if (!bPrefers) return bDemotion ? KEY_DEMOTION_AND_DISLIKE : KEY_DISLIKE_ONLY;
        return KEY_DEMOTION_ONLY;
    }
    return bDemotionKey ? KEY_DEMOTION_WARNING : "";
}

bool HasClan(const CPerson& person, const char* pszWho)
{
    // Tested before anything is changed, so a refused step leaves city and person as they were;
    // pszWho serves the log line alone.
    if (person.GetNation()) return true;
    LOG_Write(LOG_LEVEL_ERROR, "Palace: the %s (person %d) belongs to no clan: the step is refused\n", pszWho,
              person.m_nId);
    return false;
}

// A rebellion: the map founds the rebel's clan and the message of his job goes first.
void Rebel(CPalaceSink& sink, CPerson& rebel, int nTextIndex)
{
    // The rebellion starts whether or not the job has a text; a negative index costs the message
    // and leaves an error in the log.
    sink.StartRebellion(rebel);
    if (nTextIndex >= 0)
        sink.ShowMessage(PALACE_Message(nTextIndex, EPalacePlace::FRONT));
    else
        LOG_Write(LOG_LEVEL_ERROR, "Palace: person %d rebels from a job (%d) without a rebellion message\n",
                  rebel.m_nId, static_cast<int>(rebel.m_nJob));
}

} // namespace palace_governor

using namespace palace_governor;

int PALACE_GetRebellionText(int nJob)
{
    // The table's order settles the text of a person with several jobs, as the first matching bit
    // ends the search: governor with prime minister (32 + 64 = 96) gives 2916, not 2948.
    static const struct {
        int nBit;
        int nText;
    } s_texts[] = {{JOB_GOVERNOR, 2916},           {JOB_PRIME_MINISTER, 2948},    {JOB_ECONOMIC_MINISTER, 3005},
                   {JOB_MILITARY_MINISTER, 3004}, {JOB_CULTURE_MINISTER, 3006}, {JOB_SUCCESSOR, 3007}};
    for (const auto& entry : s_texts)
        if (nJob & entry.nBit) return entry.nText;
    return -1;
}

int PALACE_ChangeGovernor(CCampaignData& campaign, CPalaceSink& sink, CCastle& city, CPerson* pPerson, bool bCheckNew,
                          bool bCheckFormer, int nJob, CCastle* pCastle, int nCost)
{
    CPerson* pFormer = city.GetGovernor();
    // This also covers a null person for a city without a governor: nothing changes and nothing is
    // paid.
    if (pFormer == pPerson) return 0;
    if (pPerson && !HasClan(*pPerson, "new governor")) return 0;
    // Filled before either check, as both may send it. An id of -1 records that there was no
    // person or castle, which the answer must tell apart from one that is gone.
    SPalaceWarning warning;
    warning.nTag = PALACE_TAG_GOVERNOR_WARNING;
    warning.nCityId = city.m_nId;
    warning.nPersonId = pPerson ? pPerson->m_nId : -1;
    warning.nThird = nJob;
    warning.nCastleId = pCastle ? pCastle->m_nId : -1;
    warning.nCost = nCost;
    if (bCheckNew && pPerson) {
        const bool bRebel = pPerson->MightRebelAfterJobChange(JOB_GOVERNOR, nJob, &city, true, 100);
        const bool bDemotion = pPerson->IsDemotion(JOB_GOVERNOR, nJob);
        if (bRebel || bDemotion) {
            warning.nAboutId = pPerson->m_nId;
            warning.pszKey = GovernorWarningKey(bRebel, bDemotion, PrefersCity(*pPerson, &city), nJob & JOB_GOVERNOR);
            warning.bNewGovernorText = true;
            // The answered check alone goes off. With both on, a yes here comes back as (false,
            // true), so the former governor can still raise his own warning; a yes to that comes
            // back as (false, false) and reaches the appointment.
            warning.bCheckNew = false;
            warning.bCheckFormer = bCheckFormer;
            sink.ShowWarning(warning);
            return 0;
        }
    }
    if (bCheckFormer && pFormer) {
        if (!HasClan(*pFormer, "former governor")) return 0;
        // The former governor is judged the other way round, from governor to nJob, with pCastle
        // as his place, because he is handed that castle below when nJob holds the governor bit.
        const bool bRebel = pFormer->MightRebelAfterJobChange(nJob, JOB_GOVERNOR, pCastle, true, 100);
        const bool bDemotion = pFormer->IsDemotion(nJob, JOB_GOVERNOR);
        if (bRebel || bDemotion) {
            warning.nAboutId = pFormer->m_nId;
            warning.pszKey = GovernorWarningKey(bRebel, bDemotion, PrefersCity(*pFormer, pCastle), true);
            warning.bCheckNew = bCheckNew;
            warning.bCheckFormer = false;
            sink.ShowWarning(warning);
            return 0;
        }
    }
    // The id is taken before the appointment, so the exchange below can look the former governor
    // up again and skip him if he is no longer listed.
    const int nFormerId = pFormer ? pFormer->m_nId : -1;
    const int r = city.AppointGovernor(pPerson, nJob, nJob, pCastle);
    // The order of the tests matters: 2 starts the former governor's rebellion, 4 the new one's,
    // and 1 counts as a finished move when neither is set. A result of 3 therefore ends in the
    // rebellion and pays nothing.
    if (r & 2) {
        if (pFormer) Rebel(sink, *pFormer, 2916);
    } else if (r & 4) {
        if (pPerson) Rebel(sink, *pPerson, PALACE_GetRebellionText(nJob));
    } else if (r & 1) {
        // The cost is paid for a move that happened (a refusal or a rebellion costs nothing), by the clan's
        // capital as it is now: a ruler's move takes the capital and its treasury along to the city.
        const CNation* pPlayer = PALACE_PlayerClan(campaign);
        CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
        if (nCost >= 0 && pCapital) pCapital->m_Resource.m_nGold -= nCost;
        sink.ShowMessage(PALACE_Message(pPerson && pPerson->IsRuler() ? 3976 : 2917, EPalacePlace::BACK));
        CPerson* pStillFormer = nFormerId >= 0 ? campaign.m_PersonList.FindById(nFormerId) : nullptr;
        // Completes the exchange: the former governor takes over pCastle. The call goes straight
        // to the castle, so it raises no warning and costs nothing more.
        if (pCastle && pCastle != &city && pStillFormer && (nJob & JOB_GOVERNOR))
            pCastle->AppointGovernor(pStillFormer, JOB_GOVERNOR, JOB_GOVERNOR, pStillFormer->GetCastle());
    }
    return r;
}

bool PALACE_PostAsGeneral(CCampaignData& campaign, CPalaceSink& sink, CCastle& city, CPerson& person,
                          int nOtherPersonId, bool bWarn)
{
    (void)campaign;
    if (city.m_Generals.Contains(&person)) return false;
    if (!HasClan(person, "general")) return false;
    const int nJob = person.m_nJob;
    if (bWarn) {
        const bool bRebel = person.MightRebelAfterJobChange(JOB_GENERAL, nJob, &city, true, 100);
        if (bRebel || person.IsDemotion(JOB_GENERAL, nJob)) {
            SPalaceWarning warning;
            warning.nTag = PALACE_TAG_GENERAL_WARNING;
            warning.nAboutId = person.m_nId;
            // A possible rebellion outranks the demotion, whose text is kept for someone giving up
            // a governor's post.
            warning.pszKey = bRebel ? KEY_GENERAL_MIGHT_REBEL : (nJob & JOB_GOVERNOR) ? KEY_DEMOTION_WARNING : "";
            warning.nCityId = city.m_nId;
            warning.nPersonId = person.m_nId;
            // nThird holds the other person's id here but the job in a governor warning; nTag
            // tells which.
            warning.nThird = nOtherPersonId;
            sink.ShowWarning(warning);
            return false;
        }
    }
    // Asked again even after a yes to the warning, now with false as the fourth argument. A true
    // result starts the rebellion at once and the posting does not take place.
    if (person.MightRebelAfterJobChange(JOB_GENERAL, nJob, &city, false, 100)) {
        Rebel(sink, person, PALACE_GetRebellionText(nJob));
        return false;
    }
    city.AppointGeneral(&person);
    return true;
}

int PALACE_AnswerWarning(CCampaignData& campaign, CPalaceSink& sink, const SPalaceWarning& warning)
{
    CCastle* pCity = campaign.m_CastleList.FindByID(warning.nCityId);
    CPerson* pPerson = warning.nPersonId >= 0 ? campaign.m_PersonList.FindById(warning.nPersonId) : nullptr;
    if (!pCity || (warning.nPersonId >= 0 && !pPerson)) {
        LOG_Write(LOG_LEVEL_WARNING, "Palace: warning %d answered after city %d or person %d was gone: dropped\n",
                  warning.nTag, warning.nCityId, warning.nPersonId);
        return 0;
    }
    // With bWarn false, the answer cannot raise the same warning again.
    if (warning.nTag == PALACE_TAG_GENERAL_WARNING)
        return pPerson && PALACE_PostAsGeneral(campaign, sink, *pCity, *pPerson, warning.nThird, false) ? 1 : 0;
    CCastle* pCastle = warning.nCastleId >= 0 ? campaign.m_CastleList.FindByID(warning.nCastleId) : nullptr;
    if (warning.nCastleId >= 0 && !pCastle) {
        LOG_Write(LOG_LEVEL_WARNING, "Palace: governor warning answered after castle %d was gone: dropped\n",
                  warning.nCastleId);
        return 0;
    }
    return PALACE_ChangeGovernor(campaign, sink, *pCity, pPerson, warning.bCheckNew, warning.bCheckFormer,
                                 warning.nThird, pCastle, warning.nCost);
}

int PALACE_GetGovernorMoveCost(const CPerson& person, const CCastle* pFrom, const CCastle& target)
{
    const int nTravel = pFrom ? pFrom->GetTravelTimeToPoint(&target, target.GetPosition()) : 0;
    const double dFactor = person.IsRuler() ? 1.5 : 1.0;
    // The ruler's factor applies before the rounding. Travel 16 and population 1200 give 0.01 *
    // (80 + 360) = 4.4, so 400 gold; for the ruler 6.6, so 700 and not 600. Without a starting
    // castle the population alone counts.
    return 100 * MATH_Round(0.01 * (5.0 * nTravel + 0.3 * target.GetPopulation()) * dFactor);
}

int PALACE_CheckGovernorDrop(const CCampaignData& campaign, const CPerson& person, const CCastle& city,
                             EPalaceQuestion* peQuestion)
{
    // The first matching refusal wins, and a refusal leaves *peQuestion untouched. A ruler dropped
    // on his own capital gets 3785 even if someone else is its governor.
    if (city.GetNationID() != campaign.m_nPlayerNationID) return 3882;
    const bool bRuler = person.IsRuler();
    const bool bCapital = city.IsCapital();
    if (bCapital && !bRuler) return 3784;
    if (city.GetGovernor() == &person || (bCapital && bRuler)) return 3785;
    if (peQuestion) *peQuestion = bRuler ? EPalaceQuestion::MOVE_RULER : EPalaceQuestion::MOVE_GOVERNOR;
    return 0;
}

int PALACE_AnswerGovernorMove(CCampaignData& campaign, CPalaceSink& sink, int nPersonId, int nCityId, int nCost)
{
    CPerson* pPerson = campaign.m_PersonList.FindById(nPersonId);
    CCastle* pCity = campaign.m_CastleList.FindByID(nCityId);
    if (!pPerson || !pCity) {
        LOG_Write(LOG_LEVEL_WARNING, "Palace: governor move of person %d to city %d answered after one was gone: "
                                     "dropped\n", nPersonId, nCityId);
        return 0;
    }
    // A cost equal to the treasury passes: 500 against 500 goes on, 600 is refused. Without a
    // capital the gold counts as 0.
    if (nCost > PALACE_CapitalGold(PALACE_PlayerClan(campaign))) {
        SPalaceMessage message;
        message.lines = {3990};
        sink.ShowMessage(message);
        return 0;
    }
    // An occupied city goes to the ruler or to a sitting governor, whose own castle can be given
    // in exchange; anyone else needs a vacant one.
    if (pPerson->IsRuler() || (pPerson->m_nJob & JOB_GOVERNOR) || !pCity->GetGovernor()) {
        if (pPerson->IsAliveAdult() && pPerson->m_nInactiveState == 0)
            return PALACE_ChangeGovernor(campaign, sink, *pCity, pPerson, true, true, JOB_GOVERNOR,
                                         pPerson->GetCastle(), nCost);
        return 0;
    }
    SPalaceMessage message;
    message.pszKey = KEY_CANNOT_DEMOTE;
    sink.ShowMessage(message);
    return 0;
}

bool PALACE_IsGovernorCandidate(CPerson& person)
{
    const CNation* pNation = person.GetNation();
    const CPerson* pInCharge = pNation ? pNation->GetPersonInCharge(true) : nullptr;
    // Tested first, so the person in charge is a candidate whatever his age or popularity. For the
    // others 250 is enough and 249 is not.
    if (pInCharge == &person) return true;
    if (person.IsOrdinaryRetainer()) return false;
    return person.IsAdult() && person.GetPopularity() >= 250 && !(pInCharge && pInCharge->m_nSpouseId == person.m_nId);
}

void PALACE_CollectGovernorCandidates(const CNation& nation, CPersonList& out)
{
    CPersonList persons;
    nation.CollectPersons(persons, false, false, 0, true);
    out.Clear(false);
    for (CPerson* pPerson : persons)
        if (pPerson && PALACE_IsGovernorCandidate(*pPerson)) out.Add(pPerson);
}

CNation* PALACE_PlayerClan(const CCampaignData& campaign)
{
    return campaign.m_NationList.FindByID(campaign.m_nPlayerNationID);
}

int PALACE_CapitalGold(const CNation* pNation)
{
    // No clan or no capital reads as 0 gold, so callers need no null test of their own.
    const CCastle* pCapital = pNation ? pNation->GetCapital() : nullptr;
    return pCapital ? pCapital->m_Resource.m_nGold : 0;
}
