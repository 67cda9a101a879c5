// Formation test helpers: hand-built records of the formation base, conditions and derived formations.
#pragma once

#include <string>

#include "Common/ByteBuilder.h"
#include "Common/CheckedRead.h"
#include "Common/CheckedWrite.h"

// Builds formation records field by field.
class CFormationBytes : public TByteBuilder<CFormationBytes> {
public:
    // A base record of the given version (7 to 12) with id, name, stage, parent and follow-ups.
    CFormationBytes& Base(int nVersion, int nId, const std::string& name = "F", int nParent = -1,
                          std::initializer_list<int32_t> followUps = {})
    {
        Int(nVersion).Int(nId).Text(name).Byte(0).Float(0.5f).Int(0x10).Int(2).Int(3).Int(nParent);
        Int(1).Int(int32_t(followUps.size())).Ints(followUps);
        if (nVersion >= 8) Int(0x20);
        if (nVersion == 9) Int(77);
        if (nVersion == 12) Ints({1, 2, 3, 4, 5, 6, 7}).Int(1).Int(0).Int(-1);
        return *this;
    }
    CFormationBytes& Orientation(float fAngle) { return Int(2).Float(fAngle); }
    // A condition record of version 1 or 2.
    CFormationBytes& Condition(int nVersion, int nId, int nMinimum, int nTarget)
    {
        Int(nVersion).Int(nId);
        if (nVersion == 1) Text("c");
        Ints({1, 2, 3, 4, 5, 6, 7, nMinimum});
        if (nVersion == 2) Text("c");
        return Int(nTarget).Int(9);
    }
};

// Every proper prefix of a record must fail to read.
template <typename TRead>
void ExpectEveryPrefixFails(const Bytes& bytes, TRead read)
{
    for (size_t n = 0; n < bytes.size(); ++n) {
        const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_FALSE(TEST_CheckedRead(prefix, read)) << "prefix of " << n << " bytes";
    }
}
