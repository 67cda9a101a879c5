// Helpers for the stable list orders of persons and items: keys are computed once per sort.
#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <optional>
#include <vector>

// Reorders the list by the keys (computed once per element) so that equal keys keep their order:
// the result of inserting every element, in its old order, before the first entry whose key is
// greater (ascending) or lower (descending).
template <typename T, typename TKey, typename TKeyFn, typename TAlloc>
void ORDER_StableByKey(std::list<T*, TAlloc>& list, TKeyFn keyFn, bool bDescending)
{
    // The keys stay where they were computed; only indices move, and the pointers go back into the
    // list's own nodes.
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
    list.clear();
    if (bDescending)
        for (auto it = keyless.rbegin(); it != keyless.rend(); ++it) list.push_back(*it);
    for (auto& entry : keyed) list.push_back(entry.second);
    if (!bDescending)
        for (T* p : keyless) list.push_back(p);
}

// The grouping orders: an entry for which bFront holds goes to the front (so those end up in reverse
// of their old order), any other to the end (in order).
template <typename T, typename TTest, typename TAlloc>
void ORDER_FrontOrBack(std::list<T*, TAlloc>& list, TTest isFront)
{
    std::vector<T*> front;
    std::vector<T*> back;
    for (T* p : list) (isFront(p) ? front : back).push_back(p);
    list.clear();
    for (auto it = front.rbegin(); it != front.rend(); ++it) list.push_back(*it);
    for (T* p : back) list.push_back(p);
}
