// Sorting of records by a key of several 32-bit words, compared word by word, with a stable
// least-significant-digit radix sort: time grows with the count, not with count x log count.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

// Order-preserving 32-bit images of ints and floats (-0 and +0 give the same word).
inline uint32_t KEYSORT_IntWord(int32_t n)
{
    return uint32_t(n) ^ 0x80000000u;
}

inline uint32_t KEYSORT_FloatWord(float f)
{
    if (f == 0.0f) f = 0.0f;
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

template <size_t WORDS, typename TValue>
struct SKeyRecord {
    std::array<uint32_t, WORDS> key;  // word 0 compares first
    TValue value;
};

// Sorts the records by their keys (word 0 first, each word as an unsigned number); records of
// equal keys keep their order. pScratch is reused between calls.
template <size_t WORDS, typename TValue>
void KEYSORT_Sort(std::vector<SKeyRecord<WORDS, TValue>>& records, std::vector<SKeyRecord<WORDS, TValue>>& scratch)
{
    constexpr size_t DIGITS = WORDS * 4;
    const size_t n = records.size();
    if (n < 2) return;
    // The bits in which some record differs from the first: only digits with such bits take a pass.
    std::array<uint32_t, WORDS> varying{};
    for (const auto& record : records)
        for (size_t w = 0; w < WORDS; ++w) varying[w] |= record.key[w] ^ records[0].key[w];
    // Digit d is byte d % 4 of word WORDS - 1 - d / 4 (the last word's lowest byte first).
    size_t active[DIGITS];
    size_t nActive = 0;
    for (size_t d = 0; d < DIGITS; ++d)
        if ((varying[WORDS - 1 - d / 4] >> (8 * (d % 4))) & 0xff) active[nActive++] = d;
    std::array<std::array<uint32_t, 256>, DIGITS> counts;
    for (size_t a = 0; a < nActive; ++a) counts[a].fill(0);
    for (const auto& record : records)
        for (size_t a = 0; a < nActive; ++a) {
            const size_t d = active[a];
            ++counts[a][(record.key[WORDS - 1 - d / 4] >> (8 * (d % 4))) & 0xff];
        }
    scratch.resize(n);
    for (size_t a = 0; a < nActive; ++a) {
        const size_t d = active[a], nWord = WORDS - 1 - d / 4, nShift = 8 * (d % 4);
        std::array<uint32_t, 256>& histogram = counts[a];
        uint32_t nStart = 0;
        for (uint32_t& count : histogram) {
            const uint32_t nCount = count;
            count = nStart;
            nStart += nCount;
        }
        for (const auto& record : records) scratch[histogram[(record.key[nWord] >> nShift) & 0xff]++] = record;
        records.swap(scratch);
    }
}
