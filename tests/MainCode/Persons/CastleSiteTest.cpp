// Tests of castle sites and their list: the site part's order, round trips and broken records.
#include "MainCode/Persons/CastleSite.h"

#include <gtest/gtest.h>

#include "MainCode/Persons/CastleSiteList.h"
#include "PersonFixture.h"

namespace {

// The castle part of a site: whatever the castle's own writer gives.
Bytes CastlePart(CCastle& castle)
{
    CFile file;
    file.OpenMemoryWrite();
    // Called through a CCastle reference, Write gives the castle part alone; the tests append the
    // site part themselves.
    castle.Write(file);
    return file.GetMemory();
}

// The first argument is taken by value, so the caller's bytes stay as they are.
Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(CastleSiteTest, SitePartStoresValuesInItsOwnOrder)
{
    CCastleSite site;
    site.m_nId = 12;
    // Value i + 1 at index i makes the stored order readable: after the version 1, the bytes 2, 1,
    // 5, 6, 3, 4, 7, 8 stand for the indices 1, 0, 4, 5, 2, 3, 6, 7.
    for (int i = 0; i < 8; ++i) site.m_nSiteValues[i] = i + 1;
    site.m_strSiteText1 = "one";
    site.m_strSiteText2 = "not stored";
    site.m_strSiteText3 = "three";
    const Bytes expected = Concat(CastlePart(site), ByteBuilder().Int(1).Int(2).Int(1).Int(5).Int(6).Int(3).Int(4)
                                                        .Int(7).Int(8).Text("three").Text("one"));
    EXPECT_EQ(WriteToBytes(site), expected);

    CCastleSite read;
    ASSERT_TRUE(ReadFromBytes(read, expected));
    // Equal although the second text was lost in the record, so operator== does not compare that
    // text.
    EXPECT_TRUE(read == site);
    EXPECT_EQ(read.m_strSiteText2.GetLength(), 0);
}

TEST(CastleSiteTest, NewSitesWriteZerosAndAnUnknownSitePartKeepsTheDefaults)
{
    const CCastleSite fresh;
    for (int n : fresh.m_nSiteValues) EXPECT_EQ(n, 0);
    CCastleSite other;
    other.m_nId = 3;
    const Bytes bytes = Concat(CastlePart(other), ByteBuilder().Int(2).Int(99));
    CCastleSite read;
    unsigned nPosition = 0;
    EXPECT_TRUE(ReadFromBytes(read, bytes, &nPosition));
    EXPECT_EQ(read.m_nId, 3);
    EXPECT_EQ(read.m_nSiteValues[1], 0);
    // Of the unknown site part only the version is read; the 99 behind it stays in the file, and
    // the read still succeeds.
    EXPECT_EQ(nPosition, bytes.size() - 4);
}

TEST(CastleSiteTest, ListRoundTripEmptyListAndBrokenRecords)
{
    CCastleSiteList empty;
    CFile emptyFile;
    emptyFile.OpenMemoryWrite();
    empty.Write(emptyFile);
    EXPECT_EQ(emptyFile.GetMemory(), Bytes(ByteBuilder().Int(1).Int(0)));

    CCastleSiteList list;
    for (int nId : {4, 5}) {
        auto* pSite = new CCastleSite();
        pSite->m_nId = nId;
        pSite->m_nSiteValues[7] = nId * 10;
        list.Add(pSite);
    }
    CFile file;
    file.OpenMemoryWrite();
    list.Write(file);
    const Bytes bytes = file.GetMemory();
    CCastleSiteList read;
    CFile in;
    in.OpenMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(read.Read(in));
    CFile again;
    again.OpenMemoryWrite();
    read.Write(again);
    // Writing the list again and comparing bytes covers every stored value without looking at
    // single sites.
    EXPECT_EQ(again.GetMemory(), bytes);

    // The cuts fall inside the version, one byte into the first record, after the 4 + 4 bytes of
    // version and count, and just before the end. In the last case the first site was complete,
    // yet the list must stay empty.
    for (size_t nCut : {size_t(2), size_t(9), bytes.size() - 1}) {
        CCastleSiteList refused;
        CFile cut;
        cut.OpenMemory(bytes.data(), nCut);
        EXPECT_FALSE(refused.Read(cut)) << nCut;
        EXPECT_EQ(refused.size(), 0u);
    }
    Bytes wrongVersion = bytes;
    wrongVersion[0] = 2;
    CCastleSiteList refused;
    CFile bad;
    bad.OpenMemory(wrongVersion.data(), wrongVersion.size());
    EXPECT_FALSE(refused.Read(bad));
}
