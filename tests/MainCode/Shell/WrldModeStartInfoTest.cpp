// The world map's start record: a new record, clearing it, and copies of each payload type that
// stand on their own.
#include "MainCode/Shell/WrldModeStartInfo.h"

#include <gtest/gtest.h>

namespace {

// Gives each scalar field its own number, so a copy that swaps two fields or skips one no longer
// matches. The maps and lists are filled as well, since they are what a shallow copy would share.
CWrldBattleResult FilledResult()
{
    CWrldBattleResult result;
    result.m_MapA.Set(5, 1200);
    // The largest 32-bit key with a negative value checks that neither the unsigned key nor the
    // signed value is changed on its way through a copy.
    result.m_MapB.Set(0xffffffffu, -1);
    result.m_nValueA = 300;
    result.m_bFlag = 1;
    result.m_nValueB = 2;
    result.m_nValueC = 3;
    result.m_nValueD = 4;
    result.m_nValueE = 5;
    result.m_nValueF = 6;
    for (int n : {300, 301}) result.m_ListA.push_back(n);
    result.m_ListB.push_back(400);
    return result;
}

// Compares two results field by field. The maps are compared by content: equal counts plus a
// successful lookup of each expected pair leave no room for a missing or an extra key, whatever
// order the entries are stored in.
void ExpectSame(const CWrldBattleResult& result, const CWrldBattleResult& expected)
{
    EXPECT_EQ(result.m_nValueA, expected.m_nValueA);
    EXPECT_EQ(result.m_bFlag, expected.m_bFlag);
    EXPECT_EQ(result.m_nValueB, expected.m_nValueB);
    EXPECT_EQ(result.m_nValueC, expected.m_nValueC);
    EXPECT_EQ(result.m_nValueD, expected.m_nValueD);
    EXPECT_EQ(result.m_nValueE, expected.m_nValueE);
    EXPECT_EQ(result.m_nValueF, expected.m_nValueF);
    EXPECT_EQ(result.m_ListA, expected.m_ListA);
    EXPECT_EQ(result.m_ListB, expected.m_ListB);
    for (const CUIntMap* pMap : {&result.m_MapA, &result.m_MapB}) {
        // The loop variable points into result, so its address decides which expected map belongs
        // to it.
        const CUIntMap& wanted = pMap == &result.m_MapA ? expected.m_MapA : expected.m_MapB;
        EXPECT_EQ(pMap->GetCount(), wanted.GetCount());
        for (const auto& [nKey, nValue] : wanted) {
            // Lookup must report success and also deliver the value. The key is printed on failure
            // because both maps run through the same check.
            int32_t nFound = 0;
            EXPECT_TRUE(pMap->Lookup(nKey, nFound) && nFound == nValue) << nKey;
        }
    }
}

// A record of the type with every payload present, so that a copy must pick the one its type names.
std::unique_ptr<CWrldModeStartInfo> FullRecord(int nType)
{
    auto pInfo = std::make_unique<CWrldModeStartInfo>();
    pInfo->m_nType = nType;
    // Both numbers follow from the type, so that each type has its own pair: type 2 gives 42 and
    // 52.
    pInfo->m_nValue = 40 + nType;
    pInfo->m_nExtra = 50 + nType;
    pInfo->m_pTypeOneValue = std::make_unique<int>(11);
    pInfo->m_pBattleResult = std::make_unique<CWrldBattleResult>(FilledResult());
    pInfo->m_pPair = std::make_unique<std::pair<int, int>>(-1, 33);
    pInfo->m_pTypeFourValue = std::make_unique<int>(44);
    return pInfo;
}

} // namespace

TEST(WrldModeStartInfoTest, ANewRecordHasNoPayloadAndClearingItChangesNothing)
{
    CWrldModeStartInfo info;
    // Clearing before anything is set means that Clear has to cope with four null payloads and
    // leave the defaults as they are.
    info.Clear();
    EXPECT_EQ(info.m_nType, 0);
    // The default here is -1 and not 0, unlike the type and the extra value.
    EXPECT_EQ(info.m_nValue, -1);
    EXPECT_EQ(info.m_nExtra, 0);
    EXPECT_FALSE(info.m_pTypeOneValue || info.m_pBattleResult || info.m_pPair || info.m_pTypeFourValue);
    // The defaults of a battle result are mixed too: -1 for two of the values checked, 0 for the
    // flag and the last value.
    const CWrldBattleResult result;
    EXPECT_EQ(result.m_nValueA, -1);
    EXPECT_EQ(result.m_bFlag, 0);
    EXPECT_EQ(result.m_nValueE, -1);
    EXPECT_EQ(result.m_nValueF, 0);
    EXPECT_TRUE(result.m_ListA.empty() && result.m_MapB.GetCount() == 0);
}

TEST(WrldModeStartInfoTest, ACopyHoldsOnlyThePayloadItsTypeNames)
{
    // Types 1 to 4 each name one payload. Types 0 and 5 lie just outside and must give a copy with
    // no payload, although the source holds all four.
    for (int nType = 0; nType <= 5; ++nType) {
        const auto pSource = FullRecord(nType);
        CWrldModeStartInfo copy;
        // A payload left over in the target. For type 1 it must turn from 99 into 11, and for the
        // other types it must be gone after the copy.
        copy.m_pTypeOneValue = std::make_unique<int>(99);
        copy.CopyFrom(*pSource);
        EXPECT_EQ(copy.m_nType, nType);
        EXPECT_EQ(copy.m_nValue, 40 + nType);
        EXPECT_EQ(copy.m_nExtra, 50 + nType);
        EXPECT_EQ(copy.m_pTypeOneValue != nullptr, nType == 1) << nType;
        EXPECT_EQ(copy.m_pBattleResult != nullptr, nType == 2) << nType;
        EXPECT_EQ(copy.m_pPair != nullptr, nType == 3) << nType;
        EXPECT_EQ(copy.m_pTypeFourValue != nullptr, nType == 4) << nType;
        if (copy.m_pTypeOneValue) {
            EXPECT_EQ(*copy.m_pTypeOneValue, 11);
        }
        if (copy.m_pPair) {
            EXPECT_EQ(*copy.m_pPair, std::make_pair(-1, 33));
        }
        if (copy.m_pTypeFourValue) {
            EXPECT_EQ(*copy.m_pTypeFourValue, 44);
        }
        if (copy.m_pBattleResult) ExpectSame(*copy.m_pBattleResult, FilledResult());
        // A payload missing from its record is not copied.
        pSource->m_pTypeOneValue.reset();
        // The type stays as it is while its payload is removed, so for types 1 to 4 the record now
        // names something it does not hold.
        pSource->m_pBattleResult.reset();
        pSource->m_pPair.reset();
        pSource->m_pTypeFourValue.reset();
        // The target still holds the payload of the first copy. It must end up null, so a missing
        // source payload clears the old one instead of leaving it in place.
        copy.CopyFrom(*pSource);
        EXPECT_FALSE(copy.m_pTypeOneValue || copy.m_pBattleResult || copy.m_pPair || copy.m_pTypeFourValue);
    }
}

TEST(WrldModeStartInfoTest, ACopiedBattleResultStandsOnItsOwn)
{
    const auto pSource = FullRecord(CWrldModeStartInfo::TYPE_BATTLE_RESULT);
    CWrldModeStartInfo copy;
    copy.CopyFrom(*pSource);
    // Compares the two addresses. It would also stop the test if both were null, which matters
    // because the copy is dereferenced next.
    ASSERT_NE(copy.m_pBattleResult, pSource->m_pBattleResult);
    // The copy's list and map are changed and then the copy is cleared. If it shared storage with
    // the source, the source would no longer match a fresh FilledResult at the end.
    copy.m_pBattleResult->m_ListA.push_back(7);
    copy.m_pBattleResult->m_MapA.Set(9, 9);
    copy.Clear();
    EXPECT_EQ(copy.m_nType, 0);
    // Clear resets the type and drops the payload but leaves these two numbers: 40 + 2 and 50 + 2
    // are still there, not the defaults -1 and 0.
    EXPECT_EQ(copy.m_nValue, 42);
    EXPECT_EQ(copy.m_nExtra, 52);
    ExpectSame(*pSource->m_pBattleResult, FilledResult());

    // Copying over a result that holds lists and maps replaces them instead of adding to them.
    CWrldBattleResult result = FilledResult();
    // An extra key that the source lacks. A copy that merged would leave two entries in m_MapB
    // where one is expected, and a list that was appended to would hold its numbers twice.
    result.m_MapB.Set(1, 1);
    result.CopyFrom(FilledResult());
    ExpectSame(result, FilledResult());
}

TEST(WrldModeStartInfoTest, ClearingLeavesTheCampaignsHandedOver)
{
    CWrldModeStartInfo info;
    info.m_nType = WRLD_START_CONTINUE;
    info.m_pTypeFourValue = std::make_unique<int>(0);
    info.m_Campaigns.push_back(std::make_unique<CCampaignData>(4));
    // Clear drops the payload but must not touch m_Campaigns. The list owns its campaigns through
    // unique pointers, so emptying it here would destroy them.
    info.Clear();
    EXPECT_EQ(info.m_pTypeFourValue, nullptr);
    // Stops the test on a wrong size, because the next line indexes the first element.
    ASSERT_EQ(info.m_Campaigns.size(), 1u);
    EXPECT_EQ(info.m_Campaigns[0]->m_nCampaignID, 4);
}
