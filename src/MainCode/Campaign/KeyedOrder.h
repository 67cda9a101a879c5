// Helpers for the stable list orders of persons and items: keys are computed once per sort.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace order_detail {

// A buffer of the sorts kept from one sort to the next on each thread (emptied, its memory kept): a sort of
// thousands of entries writes into memory it had before instead of into fresh pages the allocator asks the
// system for and gives back after every sort. SLOT tells apart the buffers of one type a sort uses at once.
template <typename TElement, int SLOT = 0>
std::vector<TElement>& Scratch(size_t nCapacity)
{
    thread_local std::vector<TElement> buffer;
    buffer.clear();
    buffer.reserve(nCapacity);
    return buffer;
}

// The order-preserving unsigned image of an integral key, turned round for a descending order.
template <typename TKey>
uint64_t RadixImage(TKey key, bool bDescending)
{
    using TUnsigned = std::make_unsigned_t<TKey>;
    auto value = static_cast<TUnsigned>(key);
    if constexpr (std::is_signed_v<TKey>) value ^= static_cast<TUnsigned>(TUnsigned(1) << (sizeof(TKey) * 8 - 1));
    if (bDescending) value = static_cast<TUnsigned>(~value);
    return value;
}

constexpr unsigned RADIX_BITS = 11;
constexpr uint32_t RADIX_SIZE = 1U << RADIX_BITS;

// Stable least-significant-digit radix sort of (key, payload) entries by their keys, eleven bits a pass; a
// digit that every key shares costs no pass.
template <typename TPayload>
void RadixSort(std::vector<std::pair<uint64_t, TPayload>>& entries)
{
    if (entries.empty()) return;
    uint64_t nVarying = 0;
    const uint64_t nFirst = entries.front().first;
    for (const auto& entry : entries) nVarying |= entry.first ^ nFirst;
    std::vector<std::pair<uint64_t, TPayload>>& scratch = Scratch<std::pair<uint64_t, TPayload>, 1>(entries.size());
    for (unsigned nShift = 0; nShift < 64; nShift += RADIX_BITS) {
        if (((nVarying >> nShift) & (RADIX_SIZE - 1)) == 0) continue;
        uint32_t counts[RADIX_SIZE] = {};
        for (const auto& entry : entries) ++counts[(entry.first >> nShift) & (RADIX_SIZE - 1)];
        uint32_t nStart = 0;
        for (uint32_t& nCount : counts) nStart += std::exchange(nCount, nStart);
        scratch.resize(entries.size());
        for (const auto& entry : entries) scratch[counts[(entry.first >> nShift) & (RADIX_SIZE - 1)]++] = entry;
        entries.swap(scratch);
    }
}

template <typename TKey>
struct SIsStringView : std::false_type {};
template <typename TChar>
struct SIsStringView<std::basic_string_view<TChar>> : std::bool_constant<std::is_same_v<TChar, char> ||
                                                                         std::is_same_v<TChar, char16_t>> {};

constexpr size_t PREFIX_WORDS = 2;
constexpr size_t PREFETCH_AHEAD = 8;

// Eight bytes of characters read in memory order as a number whose most significant character is the first.
template <typename TChar>
uint64_t CharactersAsNumber(const TChar* pChars)
{
    uint64_t nWord;
    std::memcpy(&nWord, pChars, sizeof nWord);
    if constexpr (std::endian::native == std::endian::little) {
        // Bytes reversed, then each character's own bytes put back.
        nWord = __builtin_bswap64(nWord);
        if constexpr (sizeof(TChar) == 2)
            nWord = ((nWord & 0x00FF00FF00FF00FFULL) << 8) | ((nWord >> 8) & 0x00FF00FF00FF00FFULL);
    }
    return nWord;
}

// Word w of a string key's first characters: the integer order of the words is the order of the strings'
// prefixes by unsigned code value, a shorter string padded with 0. The characters are read straight from the
// string, never past its end: a last partial word is read as the string's last eight bytes, shifted.
template <typename TChar>
uint64_t PrefixWord(std::basic_string_view<TChar> key, size_t w)
{
    using TUnsigned = std::make_unsigned_t<TChar>;
    constexpr size_t PER_WORD = 8 / sizeof(TChar);
    constexpr unsigned BITS = 8 * sizeof(TChar);
    const size_t nFirst = w * PER_WORD;
    if (nFirst >= key.size()) return 0;
    const size_t nLeft = key.size() - nFirst;
    if (nLeft >= PER_WORD) return CharactersAsNumber(key.data() + nFirst);
    if (key.size() >= PER_WORD)
        return CharactersAsNumber(key.data() + key.size() - PER_WORD) << (BITS * (PER_WORD - nLeft));
    uint64_t nWord = 0;
    for (size_t i = 0; i < nLeft; ++i)
        nWord |= static_cast<uint64_t>(static_cast<TUnsigned>(key[nFirst + i])) << (BITS * (PER_WORD - 1 - i));
    return nWord;
}

// A byte of the prefix words in which the keys differ: the byte's values among the keys and the rank of each.
struct SVaryingByte {
    uint32_t nWord;
    uint32_t nShift;
    uint32_t nValues;
    uint8_t aRanks[256];
    uint64_t aShares[256]; // each value's rank times the byte's weight in its group's number
};

// String keys. The prefixes' bytes in which the keys differ, each replaced by its rank among the values it
// takes, make one number (a few numbers for many such bytes) in the prefixes' order: a radix sort of those
// numbers orders the prefixes in a few passes. Only the runs of equal prefixes in which a key is longer than
// the prefix, or two lengths differ, are sorted again by whole strings. Each step is stable, so equal keys
// keep their old order.
template <typename T, typename TChar, typename TAlloc, typename TKeyFn>
void StableByStringKey(std::list<T*, TAlloc>& list, TKeyFn keyFn, bool bDescending)
{
    constexpr size_t PREFIX_CHARS = PREFIX_WORDS * 8 / sizeof(TChar);
    const size_t n = list.size();
    const uint64_t nFlip = bDescending ? ~uint64_t(0) : 0;
    // Each key is read once, here; the prefix words of element i lie at i * PREFIX_WORDS.
    std::vector<T*>& items = Scratch<T*>(n);
    std::vector<uint64_t>& words = Scratch<uint64_t>(n * PREFIX_WORDS);
    std::vector<uint32_t>& lengths = Scratch<uint32_t>(n);
    for (T* p : list) items.push_back(p);
    for (size_t i = 0; i < n; ++i) {
        // A key function that can ask for an element's key ahead of its use gets asked PREFETCH_AHEAD
        // elements early: the elements lie far apart, and their keys then arrive while others are read.
        if constexpr (requires(TKeyFn& f, T* q) { f.Prefetch(q); })
            if (i + PREFETCH_AHEAD < n) keyFn.Prefetch(items[i + PREFETCH_AHEAD]);
        const std::basic_string_view<TChar> key = keyFn(items[i]);
        for (size_t w = 0; w < PREFIX_WORDS; ++w) words.push_back(PrefixWord(key, w) ^ nFlip);
        lengths.push_back(static_cast<uint32_t>(std::min<size_t>(key.size(), PREFIX_CHARS + 1)));
    }
    // The varying bytes, most significant first.
    std::vector<SVaryingByte>& varying = Scratch<SVaryingByte>(PREFIX_WORDS * 8);
    for (uint32_t w = 0; w < PREFIX_WORDS; ++w) {
        uint64_t nDiffer = 0;
        for (size_t i = 0; i < n; ++i) nDiffer |= words[i * PREFIX_WORDS + w] ^ words[w];
        for (uint32_t nShift = 64; nShift > 0;) {
            nShift -= 8;
            if (((nDiffer >> nShift) & 0xFF) == 0) continue;
            bool abPresent[256] = {};
            for (size_t i = 0; i < n; ++i) abPresent[(words[i * PREFIX_WORDS + w] >> nShift) & 0xFF] = true;
            SVaryingByte& byte = varying.emplace_back();
            byte.nWord = w;
            byte.nShift = nShift;
            byte.nValues = 0;
            for (size_t v = 0; v < 256; ++v) byte.aRanks[v] = static_cast<uint8_t>(abPresent[v] ? byte.nValues++ : 0);
        }
    }
    std::vector<std::pair<uint64_t, uint32_t>>& entries = Scratch<std::pair<uint64_t, uint32_t>>(n);
    for (size_t i = 0; i < n; ++i) entries.emplace_back(0, static_cast<uint32_t>(i));
    // The least significant group of bytes first: as many as their ranks fit one number.
    for (size_t nEnd = varying.size(); nEnd > 0;) {
        size_t nBegin = nEnd;
        for (uint64_t nWeight = 1; nBegin > 0 && nWeight <= UINT64_MAX / varying[nBegin - 1].nValues; --nBegin) {
            SVaryingByte& byte = varying[nBegin - 1];
            for (size_t v = 0; v < 256; ++v) byte.aShares[v] = byte.aRanks[v] * nWeight;
            nWeight *= byte.nValues;
        }
        for (auto& entry : entries) {
            const uint64_t* const pWords = &words[entry.second * PREFIX_WORDS];
            uint64_t nNumber = 0;
            for (size_t k = nBegin; k < nEnd; ++k) {
                const SVaryingByte& byte = varying[k];
                nNumber += byte.aShares[(pWords[byte.nWord] >> byte.nShift) & 0xFF];
            }
            entry.first = nNumber;
        }
        RadixSort(entries);
        nEnd = nBegin;
    }
    const auto samePrefix = [&words](uint32_t a, uint32_t b) {
        return std::equal(&words[a * PREFIX_WORDS], &words[a * PREFIX_WORDS] + PREFIX_WORDS, &words[b * PREFIX_WORDS]);
    };
    for (size_t nStart = 0; nStart < n;) {
        size_t nEnd = nStart + 1;
        const uint32_t nLength = lengths[entries[nStart].second];
        bool bWhole = nLength > PREFIX_CHARS;
        for (; nEnd < n && samePrefix(entries[nStart].second, entries[nEnd].second); ++nEnd)
            bWhole = bWhole || lengths[entries[nEnd].second] != nLength;
        if (bWhole && nEnd - nStart > 1) {
            // Whole strings, read again: such runs are rare.
            std::vector<std::pair<std::basic_string_view<TChar>, uint32_t>> run;
            for (size_t k = nStart; k < nEnd; ++k) run.emplace_back(keyFn(items[entries[k].second]), entries[k].second);
            std::stable_sort(run.begin(), run.end(), [bDescending](const auto& a, const auto& b) {
                return bDescending ? b.first < a.first : a.first < b.first;
            });
            for (size_t k = nStart; k < nEnd; ++k) entries[k].second = run[k - nStart].second;
        }
        nStart = nEnd;
    }
    auto it = list.begin();
    for (const auto& entry : entries) *it++ = items[entry.second];
}

} // namespace order_detail

// Reorders the list by the keys (computed once per element) so that equal keys keep their order:
// the result of inserting every element, in its old order, before the first entry whose key is
// greater (ascending) or lower (descending). Integral keys are radix-sorted, string views sorted by
// their prefixes; the pointers go back into the list's own nodes.
template <typename T, typename TKey, typename TKeyFn, typename TAlloc>
void ORDER_StableByKey(std::list<T*, TAlloc>& list, TKeyFn keyFn, bool bDescending)
{
    if (list.size() < 2) return;
    if constexpr (std::is_integral_v<TKey> && !std::is_same_v<TKey, bool> && sizeof(TKey) <= 8) {
        std::vector<std::pair<uint64_t, T*>>& entries = order_detail::Scratch<std::pair<uint64_t, T*>>(list.size());
        for (T* p : list) entries.emplace_back(order_detail::RadixImage<TKey>(keyFn(p), bDescending), p);
        order_detail::RadixSort(entries);
        auto it = list.begin();
        for (const auto& entry : entries) *it++ = entry.second;
    } else if constexpr (order_detail::SIsStringView<TKey>::value) {
        order_detail::StableByStringKey<T, typename TKey::value_type>(list, keyFn, bDescending);
    } else {
        // The keys stay where they were computed; only indices move.
        std::vector<TKey> keys;
        std::vector<T*> items;
        keys.reserve(list.size());
        items.reserve(list.size());
        for (T* p : list) {
            keys.push_back(keyFn(p));
            items.push_back(p);
        }
        std::vector<uint32_t> order(items.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&keys, bDescending](uint32_t a, uint32_t b) {
            return bDescending ? keys[b] < keys[a] : keys[a] < keys[b];
        });
        auto it = list.begin();
        for (uint32_t i : order) *it++ = items[i];
    }
}

// The orders whose entries without a key are gathered at one end: ascending puts the keyless at the
// end in their old order (the keyed ones before them, ascending); descending puts the keyless at the
// front in reverse order (the keyed ones after them, descending). This is what inserting each entry
// in turn gives when a keyless entry goes to the end (ascending) or the front (descending) and a keyed
// one goes before the first keyless or greater entry (ascending) or before the first lower keyed
// entry, else at the end (descending).
template <typename T, typename TKey, typename TKeyFn, typename TAlloc>
void ORDER_KeyedWithKeylessAtEnds(std::list<T*, TAlloc>& list, TKeyFn keyFn, bool bDescending)
{
    std::vector<std::pair<TKey, T*>> keyed;
    std::vector<T*> keyless;
    for (T* p : list) {
        std::optional<TKey> key = keyFn(p);
        if (key)
            keyed.emplace_back(std::move(*key), p);
        else
            keyless.push_back(p);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [bDescending](const auto& a, const auto& b) {
        return bDescending ? b.first < a.first : a.first < b.first;
    });
    // The same elements go back into the list's own nodes.
    auto it = list.begin();
    if (bDescending)
        for (auto itKeyless = keyless.rbegin(); itKeyless != keyless.rend(); ++itKeyless) *it++ = *itKeyless;
    for (auto& entry : keyed) *it++ = entry.second;
    if (!bDescending)
        for (T* p : keyless) *it++ = p;
}

// The grouping orders: an entry for which bFront holds goes to the front (so those end up in reverse
// of their old order), any other to the end (in order).
template <typename T, typename TTest, typename TAlloc>
void ORDER_FrontOrBack(std::list<T*, TAlloc>& list, TTest isFront)
{
    std::vector<T*>& front = order_detail::Scratch<T*, 0>(list.size());
    std::vector<T*>& back = order_detail::Scratch<T*, 1>(list.size());
    for (T* p : list) (isFront(p) ? front : back).push_back(p);
    // The same elements go back into the list's own nodes.
    auto it = list.begin();
    for (auto itFront = front.rbegin(); itFront != front.rend(); ++itFront) *it++ = *itFront;
    for (T* p : back) *it++ = p;
}
