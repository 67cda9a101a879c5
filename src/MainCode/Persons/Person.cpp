// CPerson: construction, defaults and the small shared operations of a person.
#include "MainCode/Persons/Person.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Campaign/History.h"
#include "MainCode/Campaign/Nation.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#include <sys/mman.h>
#endif

namespace {
// Persons are made and freed by the thousand (a campaign loaded, a person list from the other
// player), and each is a block of several kilobytes. Freed blocks are kept for the next persons: a
// kept block is reused as it is, where a block given back would be returned to the system and its
// pages faulted in and cleared again when the next list is read. Persons may be read on the network
// thread, hence the lock.
//
// New blocks are cut from large chunks backed by huge pages where the system grants them: passes over
// all persons read a few fields of every record, and with one small page per person those passes miss
// the address cache on every person once a campaign holds some thousands (the consistency check and the
// calendar's months read the persons' slots instead, see PersonHot.h). The blocks start on 128-byte
// boundaries (the record's front lines) at an odd multiple of 128 bytes apart, so that they spread over all the cache's sets. Every
// chunk starts on a huge page, hence at the same cache sets: its first block is placed where it would
// lie had all blocks cut so far been cut from one run, so that the blocks of all chunks continue the
// one sequence of sets instead of all chunks crowding the sets of the first blocks. Under the address
// sanitizer each person is a heap block of its own, so that overruns are still reported. Every block
// keeps the record's alignment (its memory starts on a cache line).
class CPersonBlockCache {
public:
    void* Take(size_t nBytes)
    {
        if (nBytes != sizeof(CPerson)) return ::operator new(nBytes, std::align_val_t{alignof(CPerson)});
        const std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Blocks.empty()) {
            void* pBlock = m_Blocks.back();
            m_Blocks.pop_back();
            SetKept(pBlock, false);
            return pBlock;
        }
        if (void* pBlock = CutBlock()) return pBlock;
        return ::operator new(nBytes, std::align_val_t{alignof(CPerson)});
    }

    void Give(void* pBlock, size_t nBytes)
    {
        if (pBlock && nBytes == sizeof(CPerson)) {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            // A block cut from a chunk cannot go back on its own; other blocks are kept up to a bound.
            if (IsFromChunk(pBlock) || m_Blocks.size() < MAX_KEPT_BLOCKS) {
                m_Blocks.push_back(pBlock);
                SetKept(pBlock, true);
                return;
            }
        }
        ::operator delete(pBlock, std::align_val_t{alignof(CPerson)});
    }

private:
    static constexpr size_t MAX_KEPT_BLOCKS = 8192;
    static constexpr size_t HUGE_PAGE = size_t(2) << 20;
    static constexpr size_t CHUNK_BYTES = 2 * HUGE_PAGE;
    static constexpr size_t BLOCK_ALIGNMENT = 128;
    static constexpr size_t BLOCK_STRIDE =
        ((sizeof(CPerson) + BLOCK_ALIGNMENT - 1) / BLOCK_ALIGNMENT | 1) * BLOCK_ALIGNMENT;
    // The span of addresses over which a cache's sets repeat, at least (a way of the second-level cache).
    static constexpr size_t SET_SPAN = size_t(256) << 10;

    void* CutBlock()
    {
#if defined(__SANITIZE_ADDRESS__)
        return nullptr;
#else
        if (m_Chunks.empty() || m_nUsedInLastChunk + BLOCK_STRIDE > CHUNK_BYTES) {
            // Mapped with a huge page's slack, so that the chunk itself starts on a huge page.
            void* pMapped = mmap(nullptr, CHUNK_BYTES + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                                 -1, 0);
            if (pMapped == MAP_FAILED) return nullptr;
            const auto nStart = (reinterpret_cast<uintptr_t>(pMapped) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
            auto* pChunk = reinterpret_cast<unsigned char*>(nStart);
            madvise(pChunk, CHUNK_BYTES, MADV_HUGEPAGE);
            m_Chunks.push_back(pChunk);
            m_nUsedInLastChunk = m_nBlocksCut * BLOCK_STRIDE % SET_SPAN;
        }
        void* pBlock = m_Chunks.back() + m_nUsedInLastChunk;
        m_nUsedInLastChunk += BLOCK_STRIDE;
        ++m_nBlocksCut;
        return pBlock;
#endif
    }

    bool IsFromChunk(const void* pBlock) const
    {
        const auto* p = static_cast<const unsigned char*>(pBlock);
        for (const unsigned char* pChunk : m_Chunks)
            if (p >= pChunk && p < pChunk + CHUNK_BYTES) return true;
        return false;
    }

    // Under the address sanitizer a kept block is poisoned, so that a use of a deleted person is still
    // reported.
    static void SetKept(void* pBlock, bool bKept)
    {
#if defined(__SANITIZE_ADDRESS__)
        if (bKept)
            __asan_poison_memory_region(pBlock, sizeof(CPerson));
        else
            __asan_unpoison_memory_region(pBlock, sizeof(CPerson));
#else
        (void)pBlock;
        (void)bKept;
#endif
    }

    std::mutex m_Mutex;
    std::vector<void*> m_Blocks;
    std::vector<unsigned char*> m_Chunks; // never unmapped
    size_t m_nUsedInLastChunk = 0;
    size_t m_nBlocksCut = 0;
};

// Never destroyed, so that persons freed by other static objects at exit still find it.
CPersonBlockCache& PersonBlocks()
{
    static CPersonBlockCache* s_pCache = new CPersonBlockCache();
    return *s_pCache;
}

// The persons' slots (PersonHot.h): cut in order from chunks of some hundreds, a slot given back is taken
// again first. Under the address sanitizer a kept slot is poisoned, so that a use of a destroyed person's
// slot is still reported.
class CPersonHotPool {
public:
    SPersonHot* Take()
    {
        SPersonHot* pSlot = nullptr;
        {
            const std::lock_guard<std::mutex> lock(m_Mutex);
            if (!m_Free.empty()) {
                pSlot = m_Free.back();
                m_Free.pop_back();
                SetKept(pSlot, false);
            } else {
                if (m_nUsedInLastChunk == SLOTS_PER_CHUNK) {
                    m_Chunks.push_back(static_cast<SPersonHot*>(
                        ::operator new(SLOTS_PER_CHUNK * sizeof(SPersonHot), std::align_val_t{alignof(SPersonHot)})));
                    m_nUsedInLastChunk = 0;
                }
                pSlot = m_Chunks.back() + m_nUsedInLastChunk++;
            }
        }
        return new (pSlot) SPersonHot();
    }

    void Give(SPersonHot* pSlot)
    {
        static_assert(std::is_trivially_destructible_v<SPersonHot>, "slots are given back without a destructor");
        const std::lock_guard<std::mutex> lock(m_Mutex);
        m_Free.push_back(pSlot);
        SetKept(pSlot, true);
    }

    void ForgetPortraitsAfterWrites()
    {
        const uint64_t nStamp = CPortraitFileName::GetStamp();
        const std::lock_guard<std::mutex> lock(m_Mutex);
        if (nStamp == m_nPortraitStamp) return;
        for (size_t nChunk = 0; nChunk < m_Chunks.size(); ++nChunk) {
            const size_t nUsed = nChunk + 1 == m_Chunks.size() ? m_nUsedInLastChunk : SLOTS_PER_CHUNK;
            for (SPersonHot* pSlot = m_Chunks[nChunk]; pSlot != m_Chunks[nChunk] + nUsed; ++pSlot)
                if (!IsKept(pSlot)) pSlot->nPortrait = SPersonHot::PORTRAIT_UNKNOWN;
        }
        // Taken before the walk: a name written meanwhile makes the marks unknown again at the next call.
        m_nPortraitStamp = nStamp;
    }

private:
    // 64 KB a chunk.
    static constexpr size_t SLOTS_PER_CHUNK = 1024;

    static void SetKept(SPersonHot* pSlot, bool bKept)
    {
#if defined(__SANITIZE_ADDRESS__)
        if (bKept)
            __asan_poison_memory_region(pSlot, sizeof(SPersonHot));
        else
            __asan_unpoison_memory_region(pSlot, sizeof(SPersonHot));
#else
        (void)pSlot;
        (void)bKept;
#endif
    }
    static bool IsKept(const SPersonHot* pSlot)
    {
#if defined(__SANITIZE_ADDRESS__)
        return __asan_address_is_poisoned(pSlot) != 0;
#else
        (void)pSlot;
        return false;
#endif
    }

    std::mutex m_Mutex;
    std::vector<SPersonHot*> m_Free;
    std::vector<SPersonHot*> m_Chunks; // never freed
    size_t m_nUsedInLastChunk = SLOTS_PER_CHUNK;
    uint64_t m_nPortraitStamp = 0;
};

// Never destroyed, as the block cache.
CPersonHotPool& PersonHotSlots()
{
    static CPersonHotPool* s_pPool = new CPersonHotPool();
    return *s_pPool;
}
} // namespace

CPersonHotSlot::CPersonHotSlot() : m_pSlot(PersonHotSlots().Take()) {}

CPersonHotSlot::~CPersonHotSlot()
{
    PersonHotSlots().Give(m_pSlot);
}

void CPersonHotSlot::ForgetPortraitsAfterWrites()
{
    PersonHotSlots().ForgetPortraitsAfterWrites();
}

void* CPerson::operator new(size_t nBytes)
{
    return PersonBlocks().Take(nBytes);
}

void CPerson::operator delete(void* pBlock, size_t nBytes)
{
    PersonBlocks().Give(pBlock, nBytes);
}

CPerson::CPerson(bool bFullInit)
{
    ZeroMembers();
    SetAlwaysDefaults();
    if (bFullInit) SetFullDefaults();
}

CPerson::CPerson(SWithoutDraws)
    : m_BaseAbilities(WITHOUT_DRAWS), m_BaseAbilities2(WITHOUT_DRAWS), m_Abilities(WITHOUT_DRAWS),
      m_Abilities2(WITHOUT_DRAWS)
{
    // The reader's Read sets every default before it reads a field.
    ZeroMembers();
}

void CPerson::ZeroMembers()
{
    // Every member starts from a known value, so a person built without the full defaults holds no
    // uninitialised memory (its values are the reader's to fill).
    m_nIdentity = m_nCauseOfDeath = m_nInactiveState = m_nReligion = 0;
    m_nAmbition = m_nTrait2 = m_nTrait3 = m_nSteadiness = m_nTrait5 = m_nTrait6 = m_nTrait7 = m_nMorals = 0;
    m_szSpareText1[0] = m_szDescription[0] = m_szSpareText2[0] = m_szSpareText3[0] = 0;
    m_bHistorical = m_bRareFlag = m_bSpareFlag1 = m_bAlive = m_bSpareFlag2 = m_bMarriageArranged = 0;
    m_nRegion = m_nAppearanceYear = m_nAppearanceState = m_nPersonalityType = 0;
    std::memset(m_nArchetype, 0, sizeof m_nArchetype);
    std::memset(m_nSpareScore, 0, sizeof m_nSpareScore);
    m_nSatisfaction = m_nLoyalty = m_nSpare3 = m_nFame = m_nPopularity = 0;
    std::memset(m_nSpareCounters, 0, sizeof m_nSpareCounters);
    std::memset(m_nSpareIds, 0, sizeof m_nSpareIds);
    m_nNameIndex = m_nNameFlags = m_nWorldArmyId = m_nMountedSoldiers = m_nSpare5 = 0;
    std::memset(m_bEventFlags, 0, sizeof m_bEventFlags);
    m_nAIMarks = m_nSpare6 = m_nSpare7 = m_nSoldiers = 0;
    for (char* p : {m_szFlagTexture, m_szFamilyName, m_szGivenName, m_szShortName, m_szOtherName, m_szFullName,
                    m_szSpareText5, m_szSpareText6, m_szSpareText7, m_szNewFamilyName, m_szAdultGivenName})
        p[0] = 0;
    m_szPortraitFile[0] = 0;
    m_nSteadinessRef = m_nId = m_bMale = m_nBirthYear = m_nSpareDraw = m_nDeathYear = 0;
    m_nHealth = m_nConstitution = 0;
    m_nLeadership = 0;
    m_nUnitType = m_nLordId = m_nStanding = m_nJob = m_nBackground = m_nSpareDerived = 0;
    m_nSpare8 = m_nSpare9 = m_nSpare10 = m_nSpare11 = m_nCombatSkill = m_nCombatExperience = 0;
    m_nSpareSkill1 = m_nSpareSkill2 = m_nPoliticalSkill = m_nSpareSkill3 = m_nSpecialUnitSkill = 0;
    m_nSpareSkill4 = m_nSpareSkill5 = m_nSpare12 = 0;
    m_fTrait2Factor = 0.0f;
    m_nSpecialAbilities = m_nSpecialAbilities2 = m_nFatherId = m_nMotherId = m_nSpouseId = 0;
    m_nFavouriteId = m_nSpare13 = m_nOriginCastleId = m_nBaseCastleId = 0;
    m_pCastle = nullptr;
    m_nSpare14 = m_nNationId = m_nSpare15 = m_nTraitFlags = m_nArchetypeFlags = m_nNinjaSpeciality = 0;
    m_nTraitFlagsCopy = m_nSpare16 = m_nSpare17 = m_nTotalMilitarySkill = 0;
    m_pCampaign = nullptr;
}

CPerson::~CPerson()
{
    // The head records were read or made for this person alone; the reign records, items and jobs
    // belong to the campaign.
    m_HistoryRecords.Clear(true);
}

void CPerson::SetAlwaysDefaults()
{
    m_nIdentity = 8;
    m_strSpare1 = "";
    m_nServiceCounter = 0;
    m_nOrderEndurance = 0;
    m_nLastSpecialOrder = 0;
    m_nOrderEnduranceStart = 0;
    m_nVersion = 0;
    m_Memory.m_pOwner = this;
    m_strNameKey = "";
    m_strSpare3 = "";
    m_bSpareFlag2 = 0;
    m_bMarriageArranged = 0;
    std::memset(m_dUnitTypeFactors, 0, sizeof m_dUnitTypeFactors);
    std::memset(m_nUnitTypeValues, 0, sizeof m_nUnitTypeValues);
    m_wstrName = u"";
    m_nAvailablePoints = 0;
    m_nLevel = 1;
    m_bLevelUpPending = 0;
}

void CPerson::SetFullDefaults()
{
    const int nVersion = m_nVersion;
    SetAlwaysDefaults();
    m_nVersion = nVersion;
    m_nCauseOfDeath = 0;
    m_HistoryRefs.Clear(false);
    m_HistoryRecords.Clear(true);
    m_nInactiveState = 0;
    m_strSpare2 = "";
    m_nReligion = 0;
    m_nAmbition = m_nTrait2 = m_nTrait3 = m_nSteadiness = m_nTrait5 = m_nTrait6 = m_nTrait7 = m_nMorals = 50;
    m_bHistorical = 0;
    m_nRegion = -1;
    m_bRareFlag = 0;
    m_nAppearanceYear = -1;
    m_nAppearanceState = -1;
    for (char* p : {m_szSpareText1, m_szDescription, m_szSpareText2, m_szSpareText3}) p[0] = 0;
    m_nPersonalityType = -1;
    for (int& n : m_nArchetype) n = -1;
    for (int& n : m_nSpareScore) n = 50;
    m_nSatisfaction = 75;
    m_nLoyalty = 75;
    m_nSpare3 = -1;
    m_nFame = 75;
    m_nPopularity = 75;
    for (int& n : m_nSpareCounters) n = 0;
    for (int& n : m_nSpareIds) n = -1;
    m_nNameIndex = -1;
    m_nNameFlags = 0;
    m_dateMarriage = CDate();
    m_SpareIdList.clear();
    m_nWorldArmyId = -1;
    m_nMountedSoldiers = 0;
    m_nSpare5 = 0;
    for (uint8_t& b : m_bEventFlags) b = 0;
    m_bSpareFlag1 = 0;
    m_nAIMarks = 0;
    m_nSpare6 = m_nSpare7 = 0;
    m_Memory.Reset();
    m_Memory.m_pOwner = this;
    m_Reward = CReward();
    m_nSoldiers = 1;
    for (char* p : {m_szFlagTexture, m_szFamilyName, m_szGivenName, m_szShortName, m_szOtherName, m_szFullName,
                    m_szSpareText5, m_szSpareText6, m_szSpareText7, m_szNewFamilyName, m_szAdultGivenName})
        p[0] = 0;
    m_szPortraitFile[0] = 0;
    m_nSteadinessRef = -1;
    m_nId = 0;
    m_bMale = 1;
    m_nBirthYear = -70;
    m_nSpareDraw = 0;
    m_nDeathYear = -1;
    m_nHealth = 65;
    m_nConstitution = 65;
    m_bAlive = 1;
    m_nLeadership = 45;
    m_nUnitType = 0;
    m_nLordId = 0;
    m_nStanding = 500;
    m_nJob = JOB_GENERAL;
    m_nBackground = 3;
    m_nSpareDerived = 0;
    m_nSpare8 = 60;
    m_nSpare9 = 50;
    m_nSpare10 = 60;
    m_nSpare11 = 0;
    m_nCombatSkill = m_nCombatExperience = m_nSpareSkill1 = m_nSpareSkill2 = m_nPoliticalSkill = 45;
    m_nSpareSkill3 = 0;
    m_nSpecialUnitSkill = m_nSpareSkill4 = 45;
    m_nSpareSkill5 = 60;
    m_nSpare12 = 10;
    m_fTrait2Factor = 1.0f;
    m_nSpecialAbilities = m_nSpecialAbilities2 = 0;
    m_nFatherId = m_nMotherId = m_nSpouseId = -1;
    // No person has the id -1.
    m_nFavouriteId = -1;
    m_nSpare13 = 0;
    m_nOriginCastleId = 0;
    m_nBaseCastleId = -1;
    m_pCastle = nullptr;
    m_nSpare14 = -1;
    m_nNationId = 0;
    m_nSpare15 = 0;
    m_nTraitFlags = m_nArchetypeFlags = m_nNinjaSpeciality = 0;
    m_nTraitFlagsCopy = 0;
    m_nSpare16 = -1;
    m_dateJoinedNation = CDate();
    m_SpecialItems.Clear(false);
    m_Jobs.Clear(false);
    m_nSpare17 = -1;
    m_nTotalMilitarySkill = ComputeTotalMilitarySkill();
}

bool CPerson::IsWorldMapRunning() const
{
    return m_pCampaign && CAMPAIGN_GetCurrentModeId() == MODE_ID_WORLD_MAP;
}

void CPerson::MarkForRefresh()
{
    if (m_pCampaign) m_pCampaign->m_ChangedPersons.Add(this);
}

void CPerson::SetJobFlag(int nJob)
{
    m_nJob = nJob;
    if (IsWorldMapRunning()) MarkForRefresh();
}

int CPerson::GetPopularity() const
{
    const int nValue = CAMPAIGN_AddClamped(CAMPAIGN_AddClamped(m_nPopularity, m_Reward.GetValue() / 10),
                                           GetIdentityPopularity(m_nIdentity));
    return nValue < 1 ? 1 : nValue;
}

int SPersonHot::GetCampaignYear() const
{
    return pCampaign ? pCampaign->m_CampaignMonth.GetYear() : PERSON_DEFAULT_YEAR;
}

int CPerson::GetCampaignYear() const
{
    return GetHot().GetCampaignYear();
}
