// A fuzz-style test of the person list reader on damaged byte blocks (the network's input).
#include "MainCode/Persons/PersonList.h"

#include <random>

#include <gtest/gtest.h>

#include "PersonFixture.h"
#include "PersonRecordBuilder.h"

namespace {

// Reads 3000 damaged copies of one valid block and checks that each is either accepted or refused
// with an empty list. ValidBlock writes three persons, each with a short name and one history
// entry, into a buffer of exactly the size the list reports. Mutate applies one of five kinds of
// damage, and the test stacks one to three of them on a fresh copy. The fixed seed repeats the
// same damage on each run.
Bytes ValidBlock()
{
    CSmallCampaign campaign;
    CNation* pNation = campaign.AddNation(1);
    CCastle* pCastle = campaign.AddCastle(1, pNation, CPt2i(), true);
    CPersonList list;
    for (int nId : {1, 2, 3}) {
        CPerson* p = campaign.AddPerson(nId, pCastle);
        p->m_wstrName = u"N";
        p->m_Memory.m_JobHistory.push_back(1);
        list.Add(p);
    }
    std::vector<uint8_t> block(static_cast<size_t>(list.GetBufferSize()));
    list.WriteToBuffer(block.data(), static_cast<int>(block.size()));
    return block;
}

void Mutate(Bytes& bytes, std::minstd_rand& random)
{
    // Keeps pick(bytes.size() - 4) below from a modulus of zero; earlier damage may have cut the
    // block this short.
    if (bytes.size() < 8) return;
    auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    switch (random() % 5) {
    case 0: // flip a few bytes
        // The mask is 1 to 255, never 0, so each flip alters its byte.
        for (int i = 0, n = 1 + static_cast<int>(random() % 4); i < n; ++i)
            bytes[pick(bytes.size())] ^= static_cast<uint8_t>(1 + random() % 255);
        break;
    case 1: { // an extreme int somewhere (counts, versions, lengths)
        // The highest offset is size - 5, so four bytes fit: with 8 bytes, offsets run from 0 to
        // 3.
        const size_t nAt = pick(bytes.size() - 4);
        const int32_t anValues[] = {-1, 0, 1, 0x7FFFFFFF, static_cast<int32_t>(0x80000000), 1000000, 65, 27};
        std::memcpy(bytes.data() + nAt, &anValues[random() % 8], 4);
        break;
    }
    case 2: // cut the block short
        bytes.resize(pick(bytes.size()));
        break;
    case 3: // remove the zero bytes that end texts in a run of bytes
        for (size_t i = pick(bytes.size()), n = 0; i < bytes.size() && n < 300; ++i, ++n)
            if (bytes[i] == 0) bytes[i] = 'z';
        break;
    default: // duplicate a slice
        {
            const size_t nFrom = pick(bytes.size());
            const size_t nLength = std::min<size_t>(pick(64) + 1, bytes.size() - nFrom);
            bytes.insert(bytes.begin() + static_cast<long>(pick(bytes.size())), bytes.begin() + static_cast<long>(nFrom),
                         bytes.begin() + static_cast<long>(nFrom + nLength));
        }
        break;
    }
}

} // namespace

TEST(PersonListFuzzTest, DamagedBlocksFailOrReadButNeverCrash)
{
    const Bytes valid = ValidBlock();
    std::minstd_rand random(20240601);
    int nRead = 0;
    int nRefused = 0;
    for (int i = 0; i < 3000; ++i) {
        Bytes bytes = valid;
        for (int n = 1 + static_cast<int>(random() % 3); n > 0 && !bytes.empty(); --n) Mutate(bytes, random);
        CPersonList list;
        // An empty block counts as refused without reaching the reader.
        const bool bOk = !bytes.empty() && list.ReadFromBuffer(bytes.data(), static_cast<int>(bytes.size()));
        if (bOk) {
            ++nRead;
            // What was read can be written again.
            EXPECT_GE(list.GetBufferSize(), 8);
        } else {
            ++nRefused;
            EXPECT_TRUE(list.empty());
        }
        list.Clear(true);
    }
    // Both counts must be above zero, or the test could pass with one branch never run.
    EXPECT_GT(nRefused, 0);
    EXPECT_GT(nRead, 0) << "some damage (a flipped value byte) leaves a readable list";
}
