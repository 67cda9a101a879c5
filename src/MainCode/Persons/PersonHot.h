// SPersonHot: what the passes over all persons read of a person, kept in a small slot apart from the record.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>


class CCampaignData;
class CCastle;

// The consistency check and the calendar's months read a few fields of every person. A person's record is
// some kilobytes long, so with those fields in the record every person they read lies on a page of its
// own, and a campaign of some thousands of persons misses the address cache on each one. Those fields live
// in a slot of one cache line instead, taken from a pool where the slots of persons made one after another
// lie side by side: a pass over all persons' slots reads a few pages. The record names the fields by
// references bound to its slot (CPerson::m_nId and the others), so every use reads and writes the slot.
struct alignas(64) SPersonHot {
    CCastle* pCastle = nullptr;
    CCampaignData* pCampaign = nullptr;
    int nId = 0;
    // The number of the last consistency check that found the person among his own castle's residents.
    uint32_t nHousedCheck = 0;
    int nNationId = 0;
    int nJob = 0;
    int nSpouseId = 0;
    int nWorldArmyId = 0;
    int nPopularity = 0;
    int nLevel = 0;
    int nAvailablePoints = 0;
    int nBirthYear = 0;
    int nSoldiers = 0;
    uint8_t bAlive = 0;
    uint8_t bHistorical = 0;
    // What the consistency check found of the record's portrait name: PORTRAIT_UNKNOWN until it looks,
    // made unknown again for all persons after any write of a portrait name (CPortraitFileName).
    uint8_t nPortrait = PORTRAIT_UNKNOWN;
    static constexpr uint8_t PORTRAIT_UNKNOWN = 0;
    static constexpr uint8_t PORTRAIT_NAMED = 1;
    static constexpr uint8_t PORTRAIT_EMPTY = 2;

    // As the person's own (CPerson::GetAge, IsChild, IsAdult).
    int GetCampaignYear() const;
    int GetAge(int nYear) const;
    bool IsChild(bool bCountUnborn) const;
    bool IsAdult() const;
    CCastle* GetCastle() const { return pCampaign ? pCastle : nullptr; }
};

static_assert(sizeof(SPersonHot) == 64, "a person's slot is one cache line");

// A pass over a list's slots (CPersonList::GetFlatHot) takes the slot at i and asks for the one a few
// places on, so that it arrives while the pass works on this one.
inline SPersonHot* PERSON_TakeSlot(const std::vector<SPersonHot*>& hot, size_t i)
{
    constexpr size_t AHEAD = 8;
    if (i + AHEAD < hot.size() && hot[i + AHEAD]) __builtin_prefetch(hot[i + AHEAD]);
    return hot[i];
}

// A person's portrait file name: a text of PORTRAIT_SIZE characters, read and written as a char array. Every
// access that may write it (any access through a non-const person) moves one stamp shared by all persons, so
// that what is kept of the names outside the records (the slots' marks) is known to hold while the stamp has
// not moved. Persons may be read on the network thread, hence the atomic stamp.
class CPortraitFileName {
public:
    static constexpr size_t PORTRAIT_SIZE = 520;

    operator char*() // NOLINT: read and written as the array it was
    {
        s_nStamp.fetch_add(1, std::memory_order_relaxed);
        return m_szText;
    }
    operator const char*() const { return m_szText; } // NOLINT: as above

    static uint64_t GetStamp() { return s_nStamp.load(std::memory_order_relaxed); }

private:
    char m_szText[PORTRAIT_SIZE];
    static inline std::atomic<uint64_t> s_nStamp{1};
};

static_assert(sizeof(CPortraitFileName) == CPortraitFileName::PORTRAIT_SIZE, "the name takes the room of its text");

// A person's slot, taken from the pool when the person is made and given back when he is destroyed. Persons
// may be made and destroyed on the network thread: the pool is shared under a lock.
class CPersonHotSlot {
public:
    CPersonHotSlot();
    CPersonHotSlot(const CPersonHotSlot&) = delete;
    CPersonHotSlot& operator=(const CPersonHotSlot&) = delete;
    ~CPersonHotSlot();

    SPersonHot& Get() const { return *m_pSlot; }

    // After a write of any portrait name since the last call, every slot's portrait mark is made unknown.
    static void ForgetPortraitsAfterWrites();

private:
    SPersonHot* m_pSlot;
};
