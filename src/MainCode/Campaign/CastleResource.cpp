// CCastleResource: a castle's troops, food, gold, population and production rates, and their record.
#include "MainCode/Campaign/CastleResource.h"

#include <cstring>
#include <initializer_list>

#include "MainCode/Campaign/CampaignMath.h"
#include "Math/MathUtil.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"
#include "MainCode/Campaign/UnitFactors.h"

namespace {
// Reads bytes of old layouts and drops them. The buffer holds exactly the longest skip used below,
// 40 bytes, so a longer one needs a larger buffer.
void Skip(CFile& file, unsigned nBytes)
{
    unsigned char skipped[40];
    file.Read(skipped, nBytes);
}
} // namespace

// Writes the current layout whatever version was read, so an old record is upgraded when it is
// saved. The order of the fields is the file format and must match Read and ReadTailOfNewVersion;
// it differs from the order of the members in the class. m_nArmyFoodUpkeep is not written.
bool CCastleResource::Write(CFile& file)
{
    m_nVersion = RESOURCE_VERSION;
    file.WriteValue(static_cast<int32_t>(m_nVersion));
    file.WriteValue(m_dSpare1);
    file.Write(m_abSpareFlags, sizeof m_abSpareFlags);
    // The cast fixes each int at four bytes in the record, and the braced list keeps the fields in
    // the order written here.
    auto ints = [&file](std::initializer_list<int> values) {
        for (int n : values) file.WriteValue(static_cast<int32_t>(n));
    };
    auto doubles = [&file](std::initializer_list<double> values) {
        for (double d : values) file.WriteValue(d);
    };
    ints({m_nRifleInventory, m_nRifleMaxInventory});
    doubles({m_dRifleProductionRate});
    ints({m_nArcherInventory, m_nArcherMaxInventory});
    doubles({m_dArcherProductionRate});
    ints({m_nImprovementDone3, m_nSpare6, m_nCavalryInventory, m_nCavalryMaxInventory});
    doubles({m_dCavalryProductionRate});
    ints({m_nType5Inventory, m_nType5MaxInventory});
    doubles({m_dSpare3});
    ints({m_nType7MaxInventory, m_nType7Inventory, m_nType6Inventory, m_nType6MaxInventory, m_nGold});
    doubles({m_dOutputRate});
    // The first twelve of these ints close the part that all versions share, 170 bytes from the
    // version number on. From m_nSpare7 onward the versions differ.
    ints({m_nSamuraiInventory, m_nSamuraiMaxInventory, m_nImprovementDone4, m_nAshigaruInventory,
          m_nAshigaruMaxInventory, m_nImprovementDone1, m_nPopulation, m_nSpare5, m_anSpare[0], m_anSpare[1],
          m_nImprovementDone0, m_nImprovementDone2, m_nSpare7, m_nNavyInventory});
    doubles({m_dSpare4, m_dSpare2});
    ints({m_nNavyMaxInventory, m_nSpare8, m_nSpareAmount, m_nFoodInventory, m_nFoodMaxInventory});
    doubles({m_dFoodProductionRate, m_dRifleMaxProductionRate, m_dArcherMaxProductionRate,
             m_dCavalryMaxProductionRate, m_dSamuraiMaxProductionRate, m_dAshigaruMaxProductionRate,
             m_dFoodMaxProductionRate, m_dSamuraiProductionRate, m_dAshigaruProductionRate});
    ints({m_nRifleSpare, m_nArcherSpare, m_nCavalrySpare, m_nSamuraiSpare, m_nAshigaruSpare, m_nFoodSpare});
    // Single writes are not checked; the file's state at the end answers for all of them.
    return file.Ok();
}

// Each version adds to or rearranges the one before, and the early returns stop where that
// version's block ends. A version 1 block has nothing left here, and version 2 has 8 more bytes,
// of which only the last four are kept.
void CCastleResource::ReadTailOfOldVersion(CFile& file, int nVersion)
{
    // Versions 1 to 9: what follows the first four ints of row 21.
    if (nVersion == 1) return;
    Skip(file, 4);
    file.ReadValue(m_nSpare7);
    if (nVersion == 2) return;
    file.ReadValue(m_nNavyInventory);
    // The dropped stretch is 20 bytes in versions 3 to 6 and 40 bytes from version 7 on.
    Skip(file, nVersion <= 6 ? 20 : 40);
    file.ReadValue(m_dSpare4);
    file.ReadValue(m_dSpare2);
    if (nVersion == 3) return;
    if (nVersion <= 6) {
        Skip(file, 4);
        file.ReadValue(m_nNavyMaxInventory);
        // Version 4 ends after the navy ceiling, version 5 has four more bytes that are dropped,
        // and version 6 adds m_nSpare8 behind those.
        if (nVersion >= 5) Skip(file, 4);
        if (nVersion == 6) file.ReadValue(m_nSpare8);
        return;
    }
    // From version 7 on, eight bytes instead of four precede the navy ceiling. Versions 8 and 9
    // each append one more int.
    Skip(file, 8);
    file.ReadValue(m_nNavyMaxInventory);
    Skip(file, 4);
    file.ReadValue(m_nSpare8);
    if (nVersion >= 8) file.ReadValue(m_nSpareAmount);
    if (nVersion >= 9) file.ReadValue(m_nFoodInventory);
}

// Only versions 10 and 11 still hold bytes to drop; from 12 on each version appends fields to the
// one before. Counted from the version number, the blocks of versions 12 to 16 take 210, 222, 270,
// 286 and 310 bytes.
void CCastleResource::ReadTailOfNewVersion(CFile& file, int nVersion)
{
    // Versions 10 to 16: what follows the first four ints of row 21.
    file.ReadValue(m_nSpare7);
    file.ReadValue(m_nNavyInventory);
    if (nVersion == 10) Skip(file, 40);
    file.ReadValue(m_dSpare4);
    file.ReadValue(m_dSpare2);
    if (nVersion == 10) Skip(file, 8);
    file.ReadValue(m_nNavyMaxInventory);
    if (nVersion <= 11) Skip(file, 4);
    file.ReadValue(m_nSpare8);
    file.ReadValue(m_nSpareAmount);
    file.ReadValue(m_nFoodInventory);
    if (nVersion <= 12) return;
    file.ReadValue(m_nFoodMaxInventory);
    file.ReadValue(m_dFoodProductionRate);
    if (nVersion <= 13) return;
    // The list must keep this order, samurai and ashigaru after cavalry and food last, because
    // that is how Write lays the ceilings out.
    for (double* p : {&m_dRifleMaxProductionRate, &m_dArcherMaxProductionRate, &m_dCavalryMaxProductionRate,
                      &m_dSamuraiMaxProductionRate, &m_dAshigaruMaxProductionRate, &m_dFoodMaxProductionRate})
        file.ReadValue(*p);
    if (nVersion <= 14) return;
    file.ReadValue(m_dSamuraiProductionRate);
    file.ReadValue(m_dAshigaruProductionRate);
    if (nVersion <= 15) return;
    for (int* p : {&m_nRifleSpare, &m_nArcherSpare, &m_nCavalrySpare, &m_nSamuraiSpare, &m_nAshigaruSpare,
                   &m_nFoodSpare})
        file.ReadValue(*p);
}

// Reads the version, then the part common to all versions, then the tail that fits the version. A
// bad version is refused before any member changes.
bool CCastleResource::Read(CFile& file)
{
    // The start position is kept so that the failure and finish calls can tell where the block
    // began.
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "Castle resource block", nStart, "cut short");
    if (nVersion < 1 || nVersion > RESOURCE_VERSION)
        return RECORD_FailVersion(file, "Castle resource block", nStart, nVersion);
    m_nVersion = nVersion;
    file.ReadValue(m_dSpare1);
    file.Read(m_abSpareFlags, sizeof m_abSpareFlags);
    file.ReadValue(m_nRifleInventory);
    file.ReadValue(m_nRifleMaxInventory);
    file.ReadValue(m_dRifleProductionRate);
    file.ReadValue(m_nArcherInventory);
    file.ReadValue(m_nArcherMaxInventory);
    file.ReadValue(m_dArcherProductionRate);
    for (int* p : {&m_nImprovementDone3, &m_nSpare6, &m_nCavalryInventory, &m_nCavalryMaxInventory})
        file.ReadValue(*p);
    file.ReadValue(m_dCavalryProductionRate);
    file.ReadValue(m_nType5Inventory);
    file.ReadValue(m_nType5MaxInventory);
    file.ReadValue(m_dSpare3);
    for (int* p : {&m_nType7MaxInventory, &m_nType7Inventory, &m_nType6Inventory, &m_nType6MaxInventory, &m_nGold})
        file.ReadValue(*p);
    file.ReadValue(m_dOutputRate);
    // These twelve ints end the common part. Fields that a tail does not reach keep the values
    // they had before the read.
    for (int* p : {&m_nSamuraiInventory, &m_nSamuraiMaxInventory, &m_nImprovementDone4, &m_nAshigaruInventory,
                   &m_nAshigaruMaxInventory, &m_nImprovementDone1, &m_nPopulation, &m_nSpare5, &m_anSpare[0],
                   &m_anSpare[1], &m_nImprovementDone0, &m_nImprovementDone2})
        file.ReadValue(*p);
    if (nVersion <= 9)
        ReadTailOfOldVersion(file, nVersion);
    else
        ReadTailOfNewVersion(file, nVersion);
    // The reads above do not look at their own results, so the outcome of the whole block is
    // decided here and the caller has to check it.
    return RECORD_Finish(file, "Castle resource block", nStart);
}

int* CCastleResource::GetInventoryOfKind(int nKind)
{
    // The const version does the lookup for both, so there is one table to maintain. Casting const
    // away is allowed because this object is not const here.
    return const_cast<int*>(static_cast<const CCastleResource*>(this)->GetInventoryOfKind(nKind));
}

const int* CCastleResource::GetInventoryOfKind(int nKind) const
{
    // Kinds and unit types are numbered differently: kind 0 is samurai and kind 3 archers, while
    // unit type 0 is ashigaru and unit type 3 rifles. An index of one must not be passed to the
    // lookup of the other.
    switch (nKind) {
    case KIND_SAMURAI: return &m_nSamuraiInventory;
    case KIND_ASHIGARU: return &m_nAshigaruInventory;
    case KIND_CAVALRY: return &m_nCavalryInventory;
    case KIND_ARCHERS: return &m_nArcherInventory;
    case KIND_RIFLES: return &m_nRifleInventory;
    case KIND_FOOD: return &m_nFoodInventory;
    default: return nullptr;
    }
}

int* CCastleResource::GetMaxInventoryOfKind(int nKind)
{
    return const_cast<int*>(static_cast<const CCastleResource*>(this)->GetMaxInventoryOfKind(nKind));
}

const int* CCastleResource::GetMaxInventoryOfKind(int nKind) const
{
    // Has to cover the same kinds as GetInventoryOfKind, since AddInventory checks only the
    // store's pointer before it reads the ceiling.
    switch (nKind) {
    case KIND_SAMURAI: return &m_nSamuraiMaxInventory;
    case KIND_ASHIGARU: return &m_nAshigaruMaxInventory;
    case KIND_CAVALRY: return &m_nCavalryMaxInventory;
    case KIND_ARCHERS: return &m_nArcherMaxInventory;
    case KIND_RIFLES: return &m_nRifleMaxInventory;
    case KIND_FOOD: return &m_nFoodMaxInventory;
    default: return nullptr;
    }
}

int* CCastleResource::GetInventoryOfUnitType(int nUnitType)
{
    return const_cast<int*>(static_cast<const CCastleResource*>(this)->GetInventoryOfUnitType(nUnitType));
}

const int* CCastleResource::GetInventoryOfUnitType(int nUnitType) const
{
    switch (nUnitType) {
    case 0: return &m_nAshigaruInventory;
    case 1: return &m_nSamuraiInventory;
    case 2: return &m_nCavalryInventory;
    case 3: return &m_nRifleInventory;
    case 4: return &m_nArcherInventory;
    case 5: return &m_nType5Inventory;
    case 6: return &m_nType6Inventory;
    case 7: return &m_nType7Inventory;
    case 8: return &m_nNavyInventory;
    default: return nullptr;
    }
}

int CCastleResource::GetStockForUnitType(int nUnitType) const
{
    switch (nUnitType) {
    case 0:
    case 2: return m_nAshigaruInventory;
    case 1:
    case 3:
    case 4:
    case 6:
    // The types listed here all have a store, so the pointer is not null.
    case 8: return *GetInventoryOfUnitType(nUnitType);
    default: return -1;
    }
}

int CCastleResource::AddInventory(int nAmount, int nKind)
{
    int* pInventory = GetInventoryOfKind(nKind);
    if (!pInventory) return 0;
    const int nCeiling = *GetMaxInventoryOfKind(nKind);
    // With 90 in store and a ceiling of 100, adding 20 gives 100 and taking 120 gives 0. A store
    // above its ceiling is cut down even by an amount of 0, and a ceiling still at 0 empties the
    // store, so ceilings have to be set first.
    const int nNew = CAMPAIGN_AddClamped(*pInventory, nAmount);
    const int nKept = nNew < nCeiling ? nNew : nCeiling;
    *pInventory = nKept < 0 ? 0 : nKept;
    return *pInventory;
}

// Food and the ceilings are left alone; TransferToNation takes its food loss separately. A store
// of 7 at factor 0.75 becomes 5.
void CCastleResource::ScaleTroopsAndGold(double dFactor)
{
    for (int nUnitType = 0; nUnitType <= 8; ++nUnitType) {
        // Types 0 to 8 each have a store, so no null check is needed; a wider loop would need one.
        int* pInventory = GetInventoryOfUnitType(nUnitType);
        *pInventory = CAMPAIGN_Trunc(*pInventory * dFactor);
    }
    m_nGold = CAMPAIGN_Trunc(m_nGold * dFactor);
    m_nSpareAmount = CAMPAIGN_Trunc(m_nSpareAmount * dFactor);
}

int CCastleResource::GetTotalMaxInventory() const
{
    // Five int ceilings can exceed the range of int, so they are summed in a wider type. The loop
    // depends on food being numbered after the five troop kinds.
    long long nTotal = 0;
    for (int nKind = KIND_SAMURAI; nKind <= KIND_RIFLES; ++nKind) nTotal += *GetMaxInventoryOfKind(nKind);
    return CAMPAIGN_Trunc(static_cast<double>(nTotal));
}

int CCastleResource::GetTroopStrength(bool bWeighted, bool bIncludeType8, int nCastleKind) const
{
    if (!bWeighted) {
        // Only head counts are added here, so nCastleKind plays no part in this branch.
        long long nSum = 0;
        for (int nUnitType : {1, 0, 6, 2, 4}) nSum += *GetInventoryOfUnitType(nUnitType);
        if (bIncludeType8) nSum += m_nNavyInventory;
        return CAMPAIGN_Trunc(static_cast<double>(nSum));
    }
    // The person factor of a castle's own troops is the default one (50 percent gives 1.0).
    const float fPersonFactor = 1.0f;
    float fSum = 0.0f;
    // The sum is kept in single precision, where the order of the additions can change the last
    // digits and so the rounded result. Keep the order of this list.
    for (int nUnitType : {1, 0, 2, 4, 6, 8}) {
        if (nUnitType == 8 && !bIncludeType8) continue;
        const float fInventory = static_cast<float>(*GetInventoryOfUnitType(nUnitType));
        fSum += fInventory * UNITS_GetTypeWeight(nUnitType) * UNITS_GetMatchupFactor(nUnitType, nCastleKind) *
                fPersonFactor;
    }
    return MATH_RoundF(fSum);
}

bool CCastleResource::operator==(const CCastleResource& other) const
{
    CFile a;
    CFile b;
    a.OpenMemoryWrite();
    b.OpenMemoryWrite();
    // Write sets the version, so it works on copies and leaves both operands unchanged. It also
    // means that the version a record was read from does not count as a difference.
    CCastleResource(*this).Write(a);
    CCastleResource(other).Write(b);
    // The army upkeep is not part of the record and is therefore compared on its own.
    return a.GetMemory() == b.GetMemory() && m_nArmyFoodUpkeep == other.m_nArmyFoodUpkeep;
}
