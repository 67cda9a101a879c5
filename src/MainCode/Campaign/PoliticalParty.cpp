// CPoliticalParty: an obsolete party record that old campaign records hold; it is read to be passed over.
#include "MainCode/Campaign/PoliticalParty.h"

#include <cstdint>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

CPoliticalParty::CPoliticalParty(int nPartyId)
{
    // Reset also sets the id to -1, so the given id can only be stored after it.
    Reset();
    m_nPartyId = nPartyId;
}

void CPoliticalParty::Reset()
{
    m_nPartyFlag = 1;
    m_dPartyRate = 0.01;
    m_Weights = CPoliticalPartyWeights();
    m_Members.clear();
    m_nValueA = -1;
    m_nPartyId = -1;
    m_nValueB = -1;
    m_nValueC = -1;
}

bool CPoliticalParty::Read(CFile& file)
{
    // Fields that an older version does not hold keep these reset values: a version 1 record ends
    // with flag 1, rate 0.01 and no members.
    Reset();
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "Party record", nStart, "cut short");
    if (nVersion < 1 || nVersion > 3) return RECORD_FailVersion(file, "Party record", nStart, nVersion);
    file.ReadValue(m_nPartyId);
    file.ReadValue(m_nValueB);
    // The results of the weights and member readers are not tested here. RECORD_Need turns a
    // failure into a failed file, which RECORD_Finish then reports at the end.
    RECORD_Need(file, m_Weights.Read(file));
    if (nVersion >= 2) {
        file.ReadValue(m_nValueA);
        file.ReadValue(m_nValueC);
        RECORD_Need(file, m_Members.Read(file));
    }
    if (nVersion >= 3) {
        file.ReadValue(m_nPartyFlag);
        file.ReadValue(m_dPartyRate);
    }
    return RECORD_Finish(file, "Party record", nStart);
}
