// CPerson: one person of a campaign (ruler, heir, spouse, general, governor, ninja, child or dead).
#pragma once

#include <algorithm>
#include <cstddef>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "MainCode/Persons/AbilityTable.h"
#include "DataStructures/MyString.h"
#include "DataStructures/MyWideString.h"
#include "MainCode/Campaign/HistoryList.h"
#include "MainCode/Campaign/JobList.h"
#include "Math/IntList.h"
#include "MainCode/Persons/PersonHot.h"
#include "MainCode/Persons/PersonMemory.h"
#include "MainCode/Campaign/Reward.h"
#include "MainCode/Persons/SpecialItemList.h"
#include "System/Date.h"

class CCampaignData;
class CCastle;
class CFile;
class CHistory;
class CJob;
class CNation;
class CPersonList;
class CUIntMap;
class CWorldArmy;

// Job values: each person holds exactly one.
constexpr int JOB_GENERAL = 1;
constexpr int JOB_UNAFFILIATED = 2;
constexpr int JOB_NO_POST = 4;
constexpr int JOB_NINJA = 8;
constexpr int JOB_RULER = 16;
constexpr int JOB_GOVERNOR = 32;
constexpr int JOB_PRIME_MINISTER = 64;
constexpr int JOB_HOUSEHOLD = 128;
constexpr int JOB_ECONOMIC_MINISTER = 256;
constexpr int JOB_MILITARY_MINISTER = 512;
constexpr int JOB_CULTURE_MINISTER = 1024;
constexpr int JOB_SUCCESSOR = 0x4000;
constexpr int JOB_MASK_GOVERNMENT = 0x4760;
constexpr int JOB_MASK_UNDER_RULER = 0x40C8;
constexpr int JOB_MASK_UNDER_PRIME_MINISTER = 0x720;
// The year a person without campaign data lives in.
constexpr int PERSON_DEFAULT_YEAR = 1548;
// Passed as a year: the campaign's current year.
constexpr int PERSON_CURRENT_YEAR = 0x7FFFFFFF;
// The person whose coming of age follows his own rule (of age at 10, a child below 9).
constexpr int PERSON_ID_EARLY_ADULT = 72;

// The best lord candidates of castles, for a caller that asks for the same castles' candidates many times
// while no post changes (the rebellion check): each castle's may be worked out once and kept.
class CLordCandidates {
public:
    virtual ~CLordCandidates() = default;
    virtual CPerson* For(const CCastle& castle) = 0;
};

class CPerson {
public:
    static constexpr int RECORD_VERSION = 65;
    static constexpr int OLDEST_RECORD_VERSION = 27;
    static constexpr size_t TEXT_SIZE = 257;
    static constexpr size_t LONG_TEXT_SIZE = 1025;
    static constexpr size_t PORTRAIT_SIZE = CPortraitFileName::PORTRAIT_SIZE;
    static constexpr size_t FULL_NAME_SIZE = 771;
    static constexpr size_t WIDE_NAME_UNITS = 771;

    explicit CPerson(bool bFullInit);
    CPerson(const CPerson&) = delete;
    // Freed person blocks are kept for the next persons (see Person.cpp).
    static void* operator new(size_t nBytes);
    static void operator delete(void* pBlock, size_t nBytes);
    CPerson& operator=(const CPerson&) = delete;
    virtual ~CPerson();

    // Record (Person.cpp, PersonRecord.cpp).
    // A new person (as CPerson(false)) read from the file; null when the record does not read. The
    // main stream and the draw counter advance exactly as constructing the person does, but the
    // values of the random ability tables, which the record overwrites, are not computed.
    static std::unique_ptr<CPerson> ReadNew(CFile& file);
    // Versions 27 to 65. Another version, a sub-record that does not read, a text longer than its
    // field or a record cut short is a failed read (logged, file marked): the caller discards the
    // person, so the records after it are never read out of step.
    virtual bool Read(CFile& file);
    // Version 65.
    virtual bool Write(CFile& file);
    void SetFullDefaults();

    // Jobs, ages, family, castle, clan and army (PersonQueries.cpp, PersonFamily.cpp).
    int GetJobValue(int nJob) const { return GetValueOfJob(nJob == 0 ? static_cast<int>(m_nJob) : nJob); }
    // What a post is worth (0 for no post or an unknown one).
    static int GetValueOfJob(int nJob)
    {
        switch (nJob) {
        case JOB_GENERAL: return 400;
        case JOB_NINJA: return 300;
        case JOB_RULER: return 1000;
        case JOB_GOVERNOR: return 500;
        case JOB_PRIME_MINISTER: return 900;
        case JOB_ECONOMIC_MINISTER: return 702;
        case JOB_MILITARY_MINISTER: return 703;
        case JOB_CULTURE_MINISTER: return 701;
        case JOB_SUCCESSOR: return 700;
        default: return 0;
        }
    }
    bool IsDemotion(int nNewJob, int nOldJob) const;
    CPerson* GetSuperior() const;
    bool IsJobFlagValid() const;
    bool CheckGovernorJob();
    bool LeaveService();
    bool IsAvailableForPost() const;
    bool IsAssignable() const;
    bool IsResidentOf(int nCastleId, bool bRequireActive) const;
    int GetAvailabilityFlags(int nYear) const;
    bool CanHoldOffice() const;
    bool IsRuler() const;
    bool IsNotable();
    bool IsOrdinaryRetainer();
    bool IsSuccessorCandidate();
    bool HasPendingGrievance() const;
    int GetCampaignYear() const;
    int GetAge(int nYear) const;
    bool IsChild(bool bCountUnborn) const;
    bool IsAdult() const;
    bool IsAliveAdult() const;
    bool IsActive() const;
    int GetYearsSinceJoining(int nYear) const;
    bool IsChildOf(int nId) const;
    bool IsSiblingOf(const CPerson* pOther) const;
    bool IsCloseRelativeOf(const CPerson* pOther) const;
    int CollectChildrenInCastle(CPersonList& list) const;
    bool IsFavourableTowards(const CPerson* pOther) const;
    void CollectSubordinates(CPersonList& list) const;
    CCastle* GetCastle() const;
    bool SetCastle(int nCastleId, bool bLoading, bool bFlag);
    CNation* GetNation() const;
    void SetNation(int nNationId);
    int GetFirstServedNationId() const;
    void RememberFormerNation(int nNationId);
    void DefectToNation(CNation* pNation);
    void MoveToRandomNearbyCastle();
    bool IsMoveToLargerCastle(const CCastle* pCastle) const;
    CWorldArmy* GetWorldArmy() const;
    bool IsArmyCommander() const;
    CWorldArmy* GetCommandedArmy() const;
    void ConvertLinkIDsToRealPointers(const std::map<int, CCastle*>& castles,
                                      const std::map<int, CHistory*>& histories, const std::map<int, CJob*>& jobs);
    int CountMissionJobs() const;
    CJob* GetLatestJob() const;
    bool HasHighStanding() const { return m_nStanding > 200; }
    bool HasMiddleStanding() const { return m_nStanding >= 100 && m_nStanding <= 200; }
    int GetSoldierCount() const { return m_nSoldiers; }
    void SetSoldierCount(int nSoldiers);
    void SetUnitType(int nUnitType);
    bool IsSpecialNinja() const { return m_nNinjaSpeciality == 0x2000; }
    void ClearNinjaSpeciality() { m_nNinjaSpeciality = 0; }
    bool IsUnaffiliated() const { return m_nJob == JOB_UNAFFILIATED; }
    void SetSpouseId(int nId) { m_nSpouseId = nId; }
    int GetCombatSkill() const { return m_nCombatSkill; }
    int GetSpecialAbilityFlags() const { return m_nSpecialAbilities; }
    int GetSpecialAbilityFlags2() const { return m_nSpecialAbilities2; }
    void SetAlive(bool bAlive, int nYear);
    int GetJobCount() const { return static_cast<int>(m_Jobs.size()); }
    void MarkForRefresh();
    void SetJobFlag(int nJob);
    // m_nPopularity + the reward value / 10 + the identity's popularity; at least 1.
    int GetPopularity() const;

    // Talk texts (PersonTalk.cpp): local text block indices, -1 for no text. The spouse line draws once
    // (1 to 5) and the personal line once (1 to 12) from the main stream; nothing else draws.
    // nContext: 1 the clan in general, 2 the clan (sub-topics 0x20 people, 0x40 income, 0x80 armies,
    // 0x800 the court), 4 the castle, 0x200 personal talk.
    int GetQuestionTalkText(int nWord, int nContext);
    // The advice on the word's problem (PersonAdvice.cpp): none without a clan, from a child (under 15;
    // person 72 under 9) or from the ruler's spouse. Context 2 the clan's problems, 4 the castle's (an
    // empty word takes the castle's own problem the person would raise); no advice for them falls back on
    // the campaign's next strategy hint. Nothing draws.
    int GetAnswerTalkText(int nWord, int nContext);
    // The hint of topic 1 to 14; any other topic sends back to work.
    static int GetStrategyTalkText(int nTopic);
    // The hint of the first topic the campaign still holds (taken off its list); the neutral answer when
    // it holds none.
    int TakeStrategyTalkText();
    // The complaint's text; the flag it names (or the word) goes to the memory as a complaint of kind 6.
    int GetComplaintText(int nWord);
    // The problem bit of the word the person talks about in the context (0 for none).
    int PickTalkProblemFlag(int nWord, int nContext) const;
    // The first set bit of the word in the complaint order; 0 for an empty word.
    static int PickFirstProblemFlag(int nWord);
    bool IsSpouseOfClanRuler() const;

    // Skills and military worth (PersonSkills.cpp).
    int GetUnitTypeSkill(int nUnitType) const;
    void RaiseAshigaruSkill(int nAmount);
    void RaiseSamuraiSkill(int nAmount);
    void RaiseCavalrySkill(int nAmount);
    void RaiseArcherSkill(int nAmount);
    void RaiseRifleSkill(int nAmount);
    int ComputeTotalMilitarySkill() const;
    int GetTotalMilitarySkill();
    void SetTotalMilitarySkill(int nValue);
    double GetUnitKindAbilityValue(int nUnitType);
    void StoreBaseAbilities();
    void UpdateSkillsFromExperience();
    int InheritAbilities(const CPerson& model, double dFactor);
    double GetTraitFactor() const;
    static double PercentToFactor(int nPercent) { return nPercent * 0.01 + 0.5; }
    int GetUnitStrength(int nKind, int nSoldiers);
    int GetSoldiersByKind(int nAbilityIndex) const;
    int GetBattleWorth(int nUnitType, int nSoldiers);
    bool CanLeadUnitType(int nUnitType, double dFactor, int nMinimum) const;
    int CountSpecialAbilities() const;
    static int AbilityFlagToIndex(int nFlags);
    static int AbilityIndexToFlag(int nIndex);
    int GetEffectiveHealth() const;
    void UseCastleBoostAbility(int nCost);
    void RefreshTraitDerivedValues();
    void ComputeTraitFlags();
    int GetBattleTraitFlags() const;
    int GetResourceAdjustment(int nKind) const;
    int GetResourceCostBase(int nKind) const;
    double GetResourceBalance(int nKind);
    bool RollResourceBalance(int nKind);
    int GetLevel() const { return m_nLevel; }
    bool SetLevel(int nLevel);
    int GetAvailablePoints() const { return m_nAvailablePoints; }
    bool SetAvailablePoints(int nPoints);
    int GetOrderRepeatMode(int) const { return 2; }
    void AdjustAmbition(int nDelta);
    int AdjustTrait2(int nDelta);
    void AdjustSteadiness(int nDelta);
    int AdjustMorals(int nDelta);
    void AdjustPoliticalSkill(int nDelta);
    void AdjustLeadership(int nDelta);
    void AdjustCombatSkill(int nDelta);
    void AdjustSecondTraining(int nDelta);
    void ReduceOrderEndurance(int nAmount);
    static double PowerOf(double dX, int n);

    // Satisfaction, loyalty, popularity and rebellion (PersonTemper.cpp, PersonRebellion.cpp).
    void AdjustSatisfaction(int nAmount, int nCause);
    int AdjustLoyalty(int nAmount);
    int DriftLoyaltyTowardSatisfaction();
    int CheckJobSatisfaction();
    void AdjustPopularity(int nAmount, int nCause, const char* pszFile = "", int nLine = 0);
    void AdjustPopularityByFactor(double dFactor, int nCause, const char* pszFile = "", int nLine = 0);
    void GainPopularity(int nAmount);
    void GainMonthlyPopularity();
    void AdjustRewardStars(int nDelta);
    int GetPopularityPercent() const;
    int GetRewardPercent() const;
    int GetSteadinessTrend();
    static int GetIdentityPopularity(int nIdentity);
    int GetIdentityRequirement(int nIdentity) const;
    int GetBestAvailableIdentity() const;
    bool WillStayLoyal(int nThreshold, bool bOfficeOnly) const;
    bool MightRebel(int nThreshold) const { return !WillStayLoyal(nThreshold, true); }
    int GetChancesToJoinRebel(const CPerson* pLeader, int nSpare, double dPartyBonus) const;
    bool DecidesToJoinRebel(const CPerson* pLeader, double dRebelStrength, double dLoyalStrength, int nSpare) const;
    // The clan's castles' lord candidates come from pCandidates when given (the same choices).
    bool WantsToRebel(int nThreshold, bool bForce, bool bOfficeOnly, CLordCandidates* pCandidates = nullptr) const;
    bool MightRebelAfterJobChange(int nNewJob, int nOldJob, const CCastle* pCastle, bool bSkipClanCheck,
                                  int nThreshold) const;
    CNation* FindRebelAlly() const;
    void RecordMonthInMemory();

    // Life events (PersonLife.cpp).
    int GetMarriageObstacles(const CPerson* pPartner) const;
    static void Marry(CPerson* pPerson, CPerson* pPartner);
    bool WillConceive() const;
    CPerson* CreateChild(int nAge);
    bool TakeDamage(double dFraction, bool bKill);
    int TryToAssassinateThisPerson(CPerson* pTarget, CUIntMap* pOutcomes);
    bool IsAttractedTo(const CPerson* pAssassin) const;
    // A cause 1..12 (or state -1) removes the person: unless he is the player's dead ruler the
    // object no longer exists afterwards.
    void Die(int nCause, int nState, bool bNotify);
    // The person fell in the battle now fought (as its general or a division's commander); kept for the
    // battle's outcome only, never stored with the record.
    void NoteBattleFall() { ++m_nBattleFalls; }
    int GetBattleFalls() const { return m_nBattleFalls; }
    // Marked while a battle picks captains from a candidate list; never stored.
    void SetTaken(bool bTaken) { m_bTaken = bTaken; }
    bool IsTaken() const { return m_bTaken; }
    // The commander's battle counter, cleared at a battle's start and lowered as his division holds; never
    // below 0 and never stored.
    void AdjustBattleCounter(int nDelta) { m_nBattleCounter = std::max(0, m_nBattleCounter + nDelta); }
    void ClearBattleCounter() { m_nBattleCounter = 0; }
    int GetBattleCounter() const { return m_nBattleCounter; }
    // The person's slot: the fields the passes over all persons read (see PersonHot.h). A pass over a
    // person list reads them through the list's GetFlatHot, without the record.
    SPersonHot& GetHot() const { return m_HotSlot.Get(); }
    // The consistency check marks each person listed among his own castle's residents with the check's
    // number; never stored.
    void MarkHoused(uint32_t nCheck) { GetHot().nHousedCheck = nCheck; }
    bool IsMarkedHoused(uint32_t nCheck) const { return GetHot().nHousedCheck == nCheck; }
    // Asks the processor to fetch the fields a pass over all persons reads (the front of the record and the
    // references to the slot), so that a pass can ask for the persons a few places ahead of the one it is
    // working on.
    void PrefetchFrontFields() const
    {
        __builtin_prefetch(this);
        PrefetchCheckFields();
    }
    // The same for the lines of the references to the slot alone.
    void PrefetchCheckFields() const
    {
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(this) + 128);
    }
    void GetOwnedSpecialItems(CSpecialItemList& list) const;
    void GetOwnedSpecialItemsOfKind(CSpecialItemList& list, int nKind) const;
    int CountOwnedSpecialItems() const;
    void ClearRulerAlertFlags();

    // Random persons, names and portraits (PersonRandom.cpp, PersonNames.cpp, PersonPortrait.cpp).
    bool GenerateRandom(int nId, const char* pszDataFolder, CCastle* pCastle, CCampaignData* pCampaign,
                        int nRegion, bool bLinkRuler, const char* pszPortraitFolder, int nSex, int nAge,
                        CPerson* pFather);
    void GeneratePersonality();
    bool GenerateName(CCastle* pCastle, const char* pszDataFolder, const CPerson* pFather, int nRegion);
    void MakeNameKey();
    std::u16string GetDisplayName();
    void ChoosePortrait(const char* pszDataFolder, bool bChild, bool bRulerChild);
    void ChooseGuestPortrait(const char* pszDataFolder);
    std::string GetPortraitFileName(bool bChildCheck);
    std::string BuildFlagTextureNames(bool bCaptain, int nColourId);
    void AdoptAdultGivenName();
    void GiveFamilyNameTo(CPerson* pChild) const;
    void TakeNewFamilyName(bool bWithChildren);
    void RestoreFamilyNameKeys(bool bWithChildren);
    void TakeMonasticName(const char* pszName);
    void SetFamilyName(const char* pszText);
    void SetGivenName(const char* pszText);
    void SetShortName(const char* pszText);
    void SetOtherName(const char* pszText);

    // The fields that passes over many persons read come first. The first line holds the family ids, the
    // home castle and the temper that the choice of a castle's lord and the rebellion and loyalty tests read;
    // all that the consistency check and the calendar's months read lies in the person's slot (see
    // PersonHot.h), named here by references bound to it when the person is made.
    int m_nFatherId;
    int m_nMotherId;
    int m_nBaseCastleId;
    int m_nInactiveState;
    int m_nLoyalty;
    int m_nSatisfaction;
    int m_nSteadiness;
    int m_nAmbition;
    int m_nPoliticalSkill;
    int m_nTrait2;
    int m_nTrait5;
    int m_bMale;
    int m_nStanding;

private:
    CPersonHotSlot m_HotSlot; // the second line starts here

public:
    CCastle*& m_pCastle = m_HotSlot.Get().pCastle;
    CCampaignData*& m_pCampaign = m_HotSlot.Get().pCampaign;
    int& m_nId = m_HotSlot.Get().nId;
    int& m_nNationId = m_HotSlot.Get().nNationId;
    int& m_nJob = m_HotSlot.Get().nJob;
    int& m_nSpouseId = m_HotSlot.Get().nSpouseId;
    int& m_nWorldArmyId = m_HotSlot.Get().nWorldArmyId;
    int& m_nPopularity = m_HotSlot.Get().nPopularity;
    int& m_nLevel = m_HotSlot.Get().nLevel;
    int& m_nAvailablePoints = m_HotSlot.Get().nAvailablePoints;
    int& m_nBirthYear = m_HotSlot.Get().nBirthYear;
    int& m_nSoldiers = m_HotSlot.Get().nSoldiers;
    uint8_t& m_bAlive = m_HotSlot.Get().bAlive;
    uint8_t& m_bHistorical = m_HotSlot.Get().bHistorical;
    CPortraitFileName m_szPortraitFile;
    // What the persons' month reads of every person besides the front and the memory lies together after the
    // portrait: the title, the trait that scales a gain, fame, the derived temper values and the date of
    // joining the clan in one line, the reward's deeds in one line of their own (the members between place
    // the reward so that its deeds do not cross a line), the memory right after the reward.
    int m_nIdentity;
    int m_nTrait3;
    int m_nFame;
    float m_fTrait2Factor;
    int m_nTraitFlags;
    CDate m_dateJoinedNation;
    CMyString m_strSpare1;
    int m_nCauseOfDeath;
    int m_nReligion;
    int m_nTrait6;
    int m_nTrait7;
    CReward m_Reward;
    // On a line of its own, so that each monthly history it adds to is one line; right after the reward, so
    // that what the month reads of a record lies within a few kilobytes.
    alignas(64) CPersonMemory m_Memory;
    // The other members in declaration order. Byte flags are kept as bytes: a record may hold any value there.
    CHistoryList m_HistoryRefs;    // reign records, owned by the campaign; stored as ids
    CHistoryList m_HistoryRecords; // head records, owned by the person; stored whole
    CMyString m_strSpare2;
    int m_nMorals;
    char m_szSpareText1[TEXT_SIZE];
    int m_nRegion;
    uint8_t m_bRareFlag;
    int m_nAppearanceYear;
    int m_nAppearanceState;
    char m_szDescription[LONG_TEXT_SIZE];
    char m_szSpareText2[LONG_TEXT_SIZE];
    int m_nPersonalityType;
    int m_nArchetype[4];
    char m_szSpareText3[TEXT_SIZE];
    int m_nSpareScore[3];
    int m_nSpare3;
    int m_nServiceCounter;
    int m_nOrderEndurance;
    int m_nLastSpecialOrder;
    int m_nOrderEnduranceStart;
    int m_nSpareCounters[13];
    int m_nSpareIds[5];
    int m_nNameIndex;
    int m_nNameFlags;
    CDate m_dateMarriage;
    CIntList m_SpareIdList;
    int m_nMountedSoldiers;
    int m_nSpare5;
    uint8_t m_bEventFlags[9];
    int m_nVersion;
    uint8_t m_bSpareFlag1;
    int m_nAIMarks;
    int m_nSpare6;
    int m_nSpare7;
    CAbilityTable m_BaseAbilities;
    CAbilityTable m_BaseAbilities2;
    CAbilityTable m_Abilities;
    char m_szFlagTexture[TEXT_SIZE];
    char m_szFamilyName[TEXT_SIZE];
    char m_szGivenName[TEXT_SIZE];
    char m_szShortName[TEXT_SIZE];
    char m_szOtherName[TEXT_SIZE];
    char m_szFullName[FULL_NAME_SIZE];
    char m_szSpareText5[TEXT_SIZE];
    char m_szSpareText6[TEXT_SIZE];
    char m_szSpareText7[TEXT_SIZE];
    char m_szNewFamilyName[TEXT_SIZE];
    char m_szAdultGivenName[TEXT_SIZE];
    CMyString m_strNameKey;
    CMyString m_strSpare3;
    int m_nSteadinessRef;
    int m_nSpareDraw;
    int m_nDeathYear;
    int m_nHealth;
    int m_nConstitution;
    CAbilityTable m_Abilities2;
    int8_t m_nLeadership;
    int m_nUnitType;
    int m_nLordId;
    int m_nBackground;
    int m_nSpareDerived;
    int m_nSpare8;
    int m_nSpare9;
    int m_nSpare10;
    int m_nSpare11;
    int m_nCombatSkill;
    int m_nCombatExperience;
    int m_nSpareSkill1;
    int m_nSpareSkill2;
    int m_nSpareSkill3;
    int m_nSpecialUnitSkill;
    int m_nSpareSkill4;
    int m_nSpareSkill5;
    int m_nSpare12;
    int m_nSpecialAbilities;
    int m_nSpecialAbilities2;
    int m_nFavouriteId;
    int m_nSpare13;
    int m_nOriginCastleId;
    int m_nSpare14;
    int m_nSpare15;
    int m_nArchetypeFlags;
    int m_nNinjaSpeciality;
    uint8_t m_bSpareFlag2;
    int m_nTraitFlagsCopy;
    uint8_t m_bMarriageArranged;
    int m_nSpare16;
    double m_dUnitTypeFactors[8];
    int m_nUnitTypeValues[8];
    CSpecialItemList m_SpecialItems; // items owned by the campaign; stored as ids
    CJobList m_Jobs;                 // jobs owned by the campaign; stored as ids
    CMyWideString m_wstrName;
    int m_nSpare17;
    int m_nTotalMilitarySkill;
    uint8_t m_bLevelUpPending;

private:
    int m_nBattleFalls = 0;
    bool m_bTaken = false;
    int m_nBattleCounter = 0;

private:
    const char* GetPersonalTalkKey() const;
    const char* GetClanQuestionKey(int nWord, int nContext) const;
    // Null where the strategy hint answers.
    const char* GetClanAdviceKey(int nWord, int nContext) const;
    const char* GetUnpopularRulerAdviceKey(const CNation& clan) const;
    const char* GetCastleAdviceKey(const CCastle& castle, int nWord) const;
    // For ReadNew: fixed ability tables and no draws, members zeroed only.
    explicit CPerson(SWithoutDraws);
    void ZeroMembers();
    template <typename TIo>
    void TransferRecord(TIo& io, int nVersion);
    template <typename TIo>
    void TransferLateItems(TIo& io, int nVersion);
    void SetAlwaysDefaults();
    bool IsWorldMapRunning() const;
};
