// CNation: the clan's stored record (version 28; versions 16 to 27 are read) and its link pass.
#include "MainCode/Campaign/Nation.h"

#include <initializer_list>
#include <utility>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"
#include "System/Log.h"
#include "MainCode/Campaign/WorldArmy.h"

namespace {
// Read turns down a record numbered 15 or less, and also one above NATION_VERSION. Raising this
// bound would let the version checks it covers in Read go, but records below it could then no
// longer be loaded.
constexpr int32_t OLDEST_NATION_VERSION = 16;
// From version 19 on, a record holds six lists in a row here: three of castle ids, one for the
// joint attack date and two that are written empty. Write and Read both count up to this number,
// so it is part of the stored layout.
constexpr int EMPTY_LIST_PLACES = 6;
// The first places that hold castle ids: the clan's castles, its front-line and its inner castles.
constexpr int STORED_CASTLE_LISTS = 3;
// A treaty date entry: the partner id and a date record.
constexpr unsigned TREATY_DATE_BYTES = 4 + 12;

// Writes the values as 32-bit integers in the order they stand in the braces. That order is the
// stored layout, so swapping two arguments changes the format.
void NationRecordWriteInts(CFile& file, std::initializer_list<int> values)
{
    for (int n : values) file.WriteValue(static_cast<int32_t>(n));
}

// The counterpart of NationRecordWriteInts: it takes pointers so that one call can fill several
// members, in the order they are listed.
void NationRecordReadInts(CFile& file, std::initializer_list<int*> values)
{
    for (int* p : values) file.ReadValue(*p);
}

// Reads and drops integers that older versions stored and the present clan has no member for.
// Leaving them unread would shift each later field of the record.
void SkipInts(CFile& file, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        int32_t nDropped = 0;
        file.ReadValue(nDropped);
    }
}
} // namespace

CNation::~CNation()
{
    m_FrontLineCastles.Clear(false);
    m_InnerCastles.Clear(false);
    m_Castles.Clear(false);
    m_RelationEvents.Clear(true);
}

CDate& CNation::GetTreatyDate(std::map<int, CDate>& dates, int nPartnerId)
{
    // The index operator adds a default date when the partner has none, so the signing code can
    // assign straight to the result. A mere look-up should use find, as HasRecentMilitaryTreaty
    // does, or it would leave an entry behind.
    return dates[nPartnerId];
}

// Writes the count, then the partner id and date of each entry. The map yields its entries by
// rising partner id, so equal maps are written in the same order.
void CNation::WriteTreatyDates(CFile& file, const std::map<int, CDate>& dates) const
{
    file.WriteValue(static_cast<int32_t>(dates.size()));
    for (const auto& [nPartner, date] : dates) {
        file.WriteValue(static_cast<int32_t>(nPartner));
        // Write is called on a copy, which leaves the const map untouched.
        CDate(date).Write(file);
    }
}

// Adds the stored entries to the map without emptying it first. An entry for a partner already
// present replaces the date held so far, and of two stored entries for one partner the later one
// stays.
void CNation::ReadTreatyDates(CFile& file, std::map<int, CDate>& dates)
{
    int nCount = 0;
    // ReadCount is given the 16 bytes an entry takes, 4 for the partner id and 12 for the date. If
    // it fails, the map stays as it was.
    if (!file.ReadCount(nCount, TREATY_DATE_BYTES)) return;
    for (int i = 0; i < nCount && file.Ok(); ++i) {
        CDate date;
        int32_t nPartner = 0;
        file.ReadValue(nPartner);
        RECORD_Need(file, date.Read(file));
        dates[nPartner] = date;
    }
}

// The order of these calls must match what Read and ReadRest expect of the newest version. A new
// field needs a higher version number and a version check on the reading side, or older records
// would be read out of step.
bool CNation::Write(CFile& file)
{
    // The record is written in the newest layout whatever version it was loaded from, so the
    // member follows: a clan read from version 16 holds NATION_VERSION after its first save.
    m_nVersion = NATION_VERSION;
    NationRecordWriteInts(file, {NATION_VERSION, m_nId});
    m_IntListA.Write(file);
    m_IntListB.Write(file);
    // Posts are stored as person ids, with -1 for a vacant one. Read puts the ids into
    // m_anStoredPostIds in this same order, and ConvertLinkIDsToRealPointers turns them back into
    // pointers.
    for (const CPerson* pPost : {m_pRuler, m_pSuccessor, m_pPrimeMinister, m_pEconomicMinister, m_pMilitaryMinister,
                                 m_pCultureMinister})
        file.WriteValue(static_cast<int32_t>(pPost ? pPost->m_nId : -1));
    file.WriteValue(static_cast<int32_t>(m_nColourId));
    for (const CMyString* p : {&m_strName, &m_sPeopleName, &m_sPeopleAdjective, &m_sSecondText}) p->Write(file);
    m_TradeTreaties.Write(file);
    m_MilitaryTreaties.Write(file);
    m_PoliticalTreaties.Write(file);
    NationRecordWriteInts(file, {m_nPolicyFlags, m_nStoredIntC});
    file.WriteValue(m_dTaxRate);
    NationRecordWriteInts(file, {m_nRefreshFlags, m_nArmyPolicyCode, m_nTaxIncomeTotal});
    for (int n : m_anStoredInts) file.WriteValue(static_cast<int32_t>(n));
    // The layout has this pair three times in a row, and Read reads it as often.
    for (int i = 0; i < 3; ++i) NationRecordWriteInts(file, {m_nPreferredColour, m_nCapitalId});
    m_Assessment.Write(file);
    m_Enemies.Write(file);
    m_IntListC.Write(file);
    m_RelationEvents.Write(file);
    m_RelationValues.Write(file);
    m_SecondMap.Write(file);
    NationRecordWriteInts(file, {m_nFlagNumber, m_nSecondBannerId, m_nStanceCode});
    m_ArmyList.Write(file, true);
    m_ListedPersons.Write(file, true);
    // The two ints after the target castles keep the joint attack (partner, target), else a save forgot it.
    m_anStoredInts2[0] = m_nJointPartnerId;
    m_anStoredInts2[1] = m_nJointTargetId;
    NationRecordWriteInts(file, {m_anTargetCastleIds[0], m_anTargetCastleIds[1], m_anStoredInts2[0], m_anStoredInts2[1],
                     m_anStoredInts3[0], m_anStoredInts3[1], m_anStoredInts3[2], m_nOffensiveCountdown,
                     m_nStoredIntE});
    // The first three empty list places keep the clan's castles in their order (the turn's draws follow
    // it) and its front-line and inner castles (the turn reads them before it draws them anew).
    for (auto [pList, pIds] : {std::pair{&m_Castles, &m_StoredCastleOrder},
                               std::pair{&m_FrontLineCastles, &m_StoredFrontLine},
                               std::pair{&m_InnerCastles, &m_StoredInner}}) {
        // The id lists are built anew from the live castle lists at each save, so ids left from an
        // earlier load or save don't pile up.
        pIds->clear();
        for (const CCastle* pCastle : *pList)
            if (pCastle) pIds->push_back(pCastle->m_nId);
        pIds->Write(file);
    }
    // The next place keeps the joint attack's date (year, month), which the clan AI waits twelve months from;
    // empty while it has never been set.
    CIntList jointDate;
    const CDate unset;
    // Only year and month are compared with a default date, since only those two are stored. A
    // date equal to the default in both counts as never set.
    if (m_JointTargetDate.GetYear() != unset.GetYear() || m_JointTargetDate.GetMonth() != unset.GetMonth()) {
        // Year first, then month: Read takes the front of the list as the year and the back as the
        // month.
        jointDate.push_back(m_JointTargetDate.GetYear());
        jointDate.push_back(m_JointTargetDate.GetMonth());
    }
    // The list is written even when it is empty, because its place in the row of six must be
    // filled.
    jointDate.Write(file);
    // The loop runs for places 4 and 5 and writes two empty lists, which makes six with the four
    // above.
    for (int i = STORED_CASTLE_LISTS + 1; i < EMPTY_LIST_PLACES; ++i) CIntList().Write(file);
    m_ReignHistory.Write(file);
    file.WriteValue(static_cast<int32_t>(m_nGiftFund));
    m_MarriageProposalsReceived.Write(file);
    m_IntListE.Write(file);
    WriteTreatyDates(file, m_MilitaryTreatyDates);
    WriteTreatyDates(file, m_PoliticalTreatyDates);
    WriteTreatyDates(file, m_TradeTreatyDates);
    m_BrokenMilitaryTreaties.Write(file);
    m_BrokenPoliticalTreaties.Write(file);
    m_BrokenTradeTreaties.Write(file);
    file.WriteValue(m_bEmperorVisited);
    // Read takes these two under different version checks, the favour from 26 and the tally from
    // 27, though they are written together here.
    NationRecordWriteInts(file, {m_nImperialFavour, m_nTreasuryTally});
    file.WriteValue(m_bAcceptsMarriage);
    return file.Ok();
}

bool CNation::Read(CFile& file)
{
    // The start of the record is kept for the failure reports and for RECORD_Finish.
    const unsigned nStart = file.GetPosition();
    m_ArmyList.Clear(false);
    // Both numbers are -1 until the record supplies them, so a record refused for its length or
    // version leaves them at -1.
    m_nFlagNumber = -1;
    m_nSecondBannerId = -1;
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "Clan record", nStart, "cut short");
    if (nVersion < OLDEST_NATION_VERSION || nVersion > NATION_VERSION)
        return RECORD_FailVersion(file, "Clan record", nStart, nVersion);
    m_nVersion = nVersion;
    file.ReadValue(m_nId);
    RECORD_Need(file, m_IntListA.Read(file));
    RECORD_Need(file, m_IntListB.Read(file));
    NationRecordReadInts(file, {&m_anStoredPostIds[0], &m_anStoredPostIds[1]});
    // Up to version 21 another integer stood between the second and the third post id, which is
    // why the six ids are read in two steps.
    if (nVersion <= 21) SkipInts(file, 1);
    NationRecordReadInts(file, {&m_anStoredPostIds[2], &m_anStoredPostIds[3], &m_anStoredPostIds[4], &m_anStoredPostIds[5],
                    &m_nColourId});
    for (CMyString* p : {&m_strName, &m_sPeopleName, &m_sPeopleAdjective, &m_sSecondText})
        RECORD_Need(file, p->Read(file));
    for (CIntSet* p : {&m_TradeTreaties, &m_MilitaryTreaties, &m_PoliticalTreaties}) RECORD_Need(file, p->Read(file));
    NationRecordReadInts(file, {&m_nPolicyFlags, &m_nStoredIntC});
    file.ReadValue(m_dTaxRate);
    // Seven integers followed the tax rate up to version 22.
    if (nVersion <= 22) SkipInts(file, 7);
    NationRecordReadInts(file, {&m_nRefreshFlags, &m_nArmyPolicyCode, &m_nTaxIncomeTotal});
    for (int& n : m_anStoredInts) file.ReadValue(n);
    // The pair is stored three times; the last one is kept.
    for (int i = 0; i < 3; ++i) NationRecordReadInts(file, {&m_nPreferredColour, &m_nCapitalId});
    RECORD_Need(file, m_Assessment.Read(file));
    RECORD_Need(file, m_Enemies.Read(file));
    RECORD_Need(file, m_IntListC.Read(file));
    RECORD_Need(file, m_RelationEvents.Read(file));
    RECORD_Need(file, m_RelationValues.Read(file));
    RECORD_Need(file, m_SecondMap.Read(file));
    NationRecordReadInts(file, {&m_nFlagNumber, &m_nSecondBannerId});
    // Up to version 22 three more integers stood between the second banner id and the stance code.
    // Write can put these three members out in one call because the newest layout has nothing
    // between them.
    if (nVersion <= 22) SkipInts(file, 3);
    file.ReadValue(m_nStanceCode);
    RECORD_Need(file, m_ArmyList.Read(file, true));
    if (nVersion >= 17) RECORD_Need(file, m_ListedPersons.Read(file, true));
    if (nVersion >= 18)
        NationRecordReadInts(file, {&m_anTargetCastleIds[0], &m_anTargetCastleIds[1], &m_anStoredInts2[0], &m_anStoredInts2[1],
                        &m_anStoredInts3[0], &m_anStoredInts3[1], &m_anStoredInts3[2], &m_nOffensiveCountdown,
                        &m_nStoredIntE});
    // The joint attack has no place of its own in the record, so it is taken from the two integers
    // that Write filled with it. For versions 16 and 17, which lack them, the pair takes what
    // m_anStoredInts2 already held.
    m_nJointPartnerId = m_anStoredInts2[0];
    m_nJointTargetId = m_anStoredInts2[1];
    // Cleared for each version, so a record older than 19 leaves the lists empty instead of
    // holding ids from an earlier load.
    for (CIntList* pIds : {&m_StoredCastleOrder, &m_StoredFrontLine, &m_StoredInner}) pIds->clear();
    if (nVersion >= 19) {
        for (CIntList* pIds : {&m_StoredCastleOrder, &m_StoredFrontLine, &m_StoredInner})
            RECORD_Need(file, pIds->Read(file));
        CIntList jointDate;
        RECORD_Need(file, jointDate.Read(file));
        // A record from before the date was kept leaves the date as it was.
        if (jointDate.size() == 2) m_JointTargetDate = CDate(jointDate.front(), jointDate.back());
        // The two unused lists are read into a scratch list to move on to the reign history.
        for (int i = STORED_CASTLE_LISTS + 1; i < EMPTY_LIST_PLACES; ++i) {
            CIntList scratch;
            RECORD_Need(file, scratch.Read(file));
        }
    }
    // ReadRest is entered only while the file is still in order, so a failure above does not run
    // on into the later fields.
    if (nVersion >= 20 && file.Ok()) ReadRest(file, nVersion);
    return RECORD_Finish(file, "Clan record", nStart);
}

// Reads the tail that starts with version 20. Each check adds the fields a later version appended,
// so a version 25 record ends after the broken treaty sets. Fields the record lacks keep the
// values the clan already had.
bool CNation::ReadRest(CFile& file, int nVersion)
{
    RECORD_Need(file, m_ReignHistory.Read(file));
    file.ReadValue(m_nGiftFund);
    if (nVersion >= 21) {
        RECORD_Need(file, m_MarriageProposalsReceived.Read(file));
        RECORD_Need(file, m_IntListE.Read(file));
    }
    if (nVersion >= 24) {
        ReadTreatyDates(file, m_MilitaryTreatyDates);
        ReadTreatyDates(file, m_PoliticalTreatyDates);
        ReadTreatyDates(file, m_TradeTreatyDates);
    }
    if (nVersion >= 25)
        for (CIntSet* p : {&m_BrokenMilitaryTreaties, &m_BrokenPoliticalTreaties, &m_BrokenTradeTreaties})
            RECORD_Need(file, p->Read(file));
    if (nVersion >= 26) {
        file.ReadValue(m_bEmperorVisited);
        file.ReadValue(m_nImperialFavour);
    }
    if (nVersion >= 27) file.ReadValue(m_nTreasuryTally);
    if (nVersion >= 28) file.ReadValue(m_bAcceptsMarriage);
    return file.Ok();
}

// The second step of loading: Read leaves ids, and this pass swaps them for pointers once the maps
// of armies and persons are filled. It has to come after Read, which fills m_anStoredPostIds.
void CNation::ConvertLinkIDsToRealPointers(const std::map<int, CWorldArmy*>& armies,
                                           const std::map<int, CPerson*>& persons)
{
    // The order must be that of the post ids in Write and of s_anJobs in LinkPostHolder, as one
    // index runs through all three.
    CPerson** apPosts[6] = {&m_pRuler,           &m_pSuccessor,        &m_pPrimeMinister,
                            &m_pEconomicMinister, &m_pMilitaryMinister, &m_pCultureMinister};
    for (int i = 0; i < 6; ++i) {
        // A vacant post leaves its pointer as it is. An id with no person in the map, on the other
        // hand, sets the pointer to null.
        if (m_anStoredPostIds[i] == -1) continue;
        const auto it = persons.find(m_anStoredPostIds[i]);
        *apPosts[i] = LinkPostHolder(i, it == persons.end() ? nullptr : it->second);
        // The id is used up, so a second pass skips this post and cannot undo a later appointment.
        m_anStoredPostIds[i] = -1;
    }
    m_ArmyList.ConvertLinkIDsToRealPointers(armies);
    m_Assessment.ConvertLinkIDsToRealPointers(armies);
    // The listed persons are read to get past them in the record, but they get no link here and
    // the list is emptied.
    m_ListedPersons.Clear(false);
}

// Decides whether a stored person may hold the post: null leaves it vacant, and a person who
// qualifies but has another job is given the right job code. It changes that person although the
// method is const for the clan.
CPerson* CNation::LinkPostHolder(int nPost, CPerson* pPerson) const
{
    // Job codes of the posts in the stored order: ruler, successor, prime minister and the three ministers.
    static const int s_anJobs[6] = {JOB_RULER,          JOB_SUCCESSOR,        JOB_PRIME_MINISTER,
                                    JOB_ECONOMIC_MINISTER, JOB_MILITARY_MINISTER, JOB_CULTURE_MINISTER};
    // Only the three ministers have a name here, so the job of a successor or prime minister is
    // put right without a log line.
    static const char* const s_apszMinisters[6] = {nullptr, nullptr, nullptr, "economic", "military", "culture"};
    // A post holder of another clan, or one living away from the capital, holds no post of this clan.
    if (!pPerson || pPerson->m_nNationId != m_nId || pPerson->m_nBaseCastleId != m_nCapitalId) return nullptr;
    // The ruler's job is mended by the campaign's own link pass, which reports it.
    if (nPost == 0 || pPerson->m_nJob == s_anJobs[nPost]) return pPerson;
    if (s_apszMinisters[nPost])
        LOG_Write(LOG_LEVEL_ERROR,
                  "Person(id:%d, campaignid:%d) %s is %s minister but has job flag set to something else\n",
                  pPerson->m_nId, m_pCampaign ? m_pCampaign->m_nCampaignID : -1, pPerson->m_szFullName,
                  s_apszMinisters[nPost]);
    pPerson->SetJobFlag(s_anJobs[nPost]);
    return pPerson;
}
