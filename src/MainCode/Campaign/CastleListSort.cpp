// CCastleList: the fixed display orders (name, religion, policy, governor, commanders, rates, stores,
// troop strength), as ordered insertion and as a stable sort with each key taken once.
#include <algorithm>
#include <string>
#include <vector>

#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CastleList.h"
#include "MainCode/Persons/Person.h"

namespace {
// The kind picks both the castle value KeyOf reads and the way Compare orders it: NAME goes by
// bytes, GOVERNOR by 16-bit units, the others through a double.
enum class EKey { NAME, RELIGION, POLICY, GOVERNOR, COMMANDERS, RATE, STORE, TROOPS };

struct SOrder {
    EKey key;
    // Read for RATE and STORE only; the other rows of ORDERS leave it 0.
    int nField; // which rate or store: 0 food, 1 samurai, 2 ashigaru, 3 archers, 4 cavalry, 5 rifles
    bool bDescending;
};

// Indexed directly by the EOrder value, so the rows must keep the enum's sequence, including
// commanders, where descending (7) precedes ascending (8). A row left out at the end would be
// zero-filled and silently sort by ascending name.
constexpr SOrder ORDERS[CCastleList::ORDER_COUNT] = {
    {EKey::NAME, 0, false},       {EKey::NAME, 0, true},        {EKey::RELIGION, 0, false},
    {EKey::POLICY, 0, false},     {EKey::POLICY, 0, true},      {EKey::GOVERNOR, 0, false},
    {EKey::GOVERNOR, 0, true},    {EKey::COMMANDERS, 0, true},  {EKey::COMMANDERS, 0, false},
    {EKey::RATE, 0, false},       {EKey::RATE, 0, true},        {EKey::RATE, 1, false},
    {EKey::RATE, 1, true},        {EKey::RATE, 2, false},       {EKey::RATE, 2, true},
    {EKey::RATE, 3, false},       {EKey::RATE, 3, true},        {EKey::RATE, 4, false},
    {EKey::RATE, 4, true},        {EKey::RATE, 5, false},       {EKey::RATE, 5, true},
    {EKey::STORE, 0, false},      {EKey::STORE, 0, true},       {EKey::STORE, 1, false},
    {EKey::STORE, 1, true},       {EKey::STORE, 2, false},      {EKey::STORE, 2, true},
    {EKey::STORE, 3, false},      {EKey::STORE, 3, true},       {EKey::STORE, 4, false},
    {EKey::STORE, 4, true},       {EKey::STORE, 5, false},      {EKey::STORE, 5, true},
    {EKey::TROOPS, 0, false},     {EKey::TROOPS, 0, true},
};

// Every integer key (policy words as unsigned) is exact in a double.
struct SKey {
    double dValue = 0.0;
    std::string text;
    std::u16string wide;
    // Set under the governor orders only. It tells a castle without a governor from one whose
    // governor has an empty name.
    bool bNoGovernor = false;
};

double RateOf(const CCastleResource& r, int nField)
{
    // The sequence must match SOrder::nField and StoreOf. The index is not checked, so a row of
    // ORDERS must stay within 0 to 5.
    const double adRates[6] = {r.m_dFoodProductionRate,   r.m_dSamuraiProductionRate, r.m_dAshigaruProductionRate,
                               r.m_dArcherProductionRate, r.m_dCavalryProductionRate, r.m_dRifleProductionRate};
    return adRates[nField];
}

int StoreOf(const CCastleResource& r, int nField)
{
    const int anStores[6] = {r.m_nFoodInventory,   r.m_nSamuraiInventory, r.m_nAshigaruInventory,
                             r.m_nArcherInventory, r.m_nCavalryInventory, r.m_nRifleInventory};
    return anStores[nField];
}

// Fills just the member that the order's kind compares; the rest keep their defaults.
SKey KeyOf(const CCastle& castle, const SOrder& order)
{
    SKey key;
    switch (order.key) {
    case EKey::NAME: key.text = castle.m_sName.GetBuffer(); break;
    case EKey::RELIGION: key.dValue = castle.m_nReligion; break;
    // Without the cast a signed word with bit 31 set would count as negative and sort below 0
    // instead of above every other word.
    case EKey::POLICY: key.dValue = static_cast<uint32_t>(castle.m_nPolicyFlags); break;
    case EKey::GOVERNOR:
        key.bNoGovernor = castle.m_pGovernor == nullptr;
        if (castle.m_pGovernor) key.wide = castle.m_pGovernor->GetDisplayName();
        break;
    case EKey::COMMANDERS: key.dValue = castle.CountCommanders(); break;
    case EKey::RATE: key.dValue = RateOf(castle.m_Resource, order.nField); break;
    case EKey::STORE: key.dValue = StoreOf(castle.m_Resource, order.nField); break;
    case EKey::TROOPS: key.dValue = castle.GetTroopStrength(false); break;
    }
    return key;
}

// Negative, zero or positive as a's key comes before, with or after b's in ascending order.
int Compare(const SKey& a, const SKey& b, EKey kind)
{
    if (kind == EKey::NAME) return a.text.compare(b.text);
    if (kind == EKey::GOVERNOR) return a.wide.compare(b.wide);
    return (a.dValue > b.dValue) - (a.dValue < b.dValue);
}

// Whether a castle of key `other` already in the list must follow the castle of key `key`.
bool MustFollow(const SKey& other, const SKey& key, const SOrder& order)
{
    // Equal keys give 0, which satisfies neither direction; that keeps both the insertion and the
    // sort stable. In a descending order an other of 20 against a key of 30 gives -1, so it must
    // follow.
    const int n = Compare(other, key, order.key);
    return order.bDescending ? n < 0 : n > 0;
}
} // namespace

void CCastleList::InsertSortedByOrder(CCastle* pCastle, int nOrder)
{
    Touch();
    if (!pCastle || nOrder < 0 || nOrder >= ORDER_COUNT) return;
    const SOrder& order = ORDERS[nOrder];
    const SKey key = KeyOf(*pCastle, order);
    const bool bGovernor = order.key == EKey::GOVERNOR;
    // Castles without a governor skip the comparison, in ascending and descending order alike, and
    // so stay in the sequence they were inserted.
    if (bGovernor && key.bNoGovernor) {
        m_List.push_back(pCastle);
        return;
    }
    // In these orders a node already holding this castle is passed over, but not removed, so the
    // list may then hold the castle twice.
    const bool bSkipSelf = bGovernor || order.key == EKey::COMMANDERS;
    // The fallback place for the governor orders. It stays at the front while no governed castle
    // has been met, which puts the first one ahead of all those without a governor.
    auto itAfterLastGoverned = m_List.begin();
    for (auto it = m_List.begin(); it != m_List.end(); ++it) {
        const CCastle* pOther = *it;
        if (!pOther || (bSkipSelf && pOther == pCastle)) continue;
        const SKey other = KeyOf(*pOther, order);
        if (bGovernor && other.bNoGovernor) continue;
        if (MustFollow(other, key, order)) {
            m_List.insert(it, pCastle);
            return;
        }
        itAfterLastGoverned = std::next(it);
    }
    // With governed castles A and C followed by one without a governor, inserting D in ascending
    // order lands after C, not at the end.
    m_List.insert(bGovernor ? itAfterLastGoverned : m_List.end(), pCastle);
}

void CCastleList::SortByOrder(int nOrder)
{
    Touch();
    if (nOrder < 0 || nOrder >= ORDER_COUNT) return;
    const SOrder& order = ORDERS[nOrder];
    std::vector<std::pair<SKey, CCastle*>> keyed;
    keyed.reserve(m_List.size());
    for (CCastle* pCastle : m_List)
        if (pCastle) keyed.emplace_back(KeyOf(*pCastle, order), pCastle);
    // Only the governor orders set bNoGovernor; under the others nothing moves and the whole array
    // is sorted.
    const auto governedEnd = std::stable_partition(keyed.begin(), keyed.end(),
                                                   [](const auto& entry) { return !entry.first.bNoGovernor; });
    // a goes before b exactly when b must follow a, the same test the insertion uses, so both give
    // the same result.
    std::stable_sort(keyed.begin(), governedEnd, [&order](const auto& a, const auto& b) {
        return MustFollow(b.first, a.first, order);
    });
    // The nodes are rebuilt, so iterators held from before the sort are no longer valid. The
    // castles themselves are untouched.
    m_List.clear();
    for (const auto& entry : keyed) m_List.push_back(entry.second);
}
