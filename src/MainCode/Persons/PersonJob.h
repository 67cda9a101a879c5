// CJobField: a person's job, read as an int; every write moves one stamp shared by all persons.
#pragma once

#include <atomic>
#include <cstdint>

// What is kept of persons' jobs outside their records (a person list's jobs beside its persons) was taken
// at one value of the stamp and holds while the stamp has not moved since. Persons may be read on the
// network thread, hence the atomic stamp; writes of jobs are rare, reads are plain.
class CJobField {
public:
    CJobField() { NoteWrite(); }
    CJobField(int nJob) : m_nJob(nJob) { NoteWrite(); } // NOLINT: reads and writes as the int it was
    CJobField(const CJobField& other) : m_nJob(other.m_nJob) { NoteWrite(); }
    CJobField& operator=(const CJobField& other) { return *this = other.m_nJob; }
    CJobField& operator=(int nJob)
    {
        if (nJob != m_nJob) {
            m_nJob = nJob;
            NoteWrite();
        }
        return *this;
    }
    CJobField& operator|=(int nBits) { return *this = m_nJob | nBits; }
    CJobField& operator&=(int nBits) { return *this = m_nJob & nBits; }
    operator int() const { return m_nJob; } // NOLINT: read as an int everywhere

    // Moves at every change of any person's job.
    static uint64_t GetStamp() { return s_nStamp.load(std::memory_order_relaxed); }

private:
    static void NoteWrite() { s_nStamp.fetch_add(1, std::memory_order_relaxed); }

    int m_nJob = 0;
    static inline std::atomic<uint64_t> s_nStamp{1};
};

static_assert(sizeof(CJobField) == sizeof(int), "a job takes the room of an int in the record");
