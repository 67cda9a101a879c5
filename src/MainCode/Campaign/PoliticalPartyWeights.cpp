// CPoliticalPartyWeights: the six weights of an obsolete political party record.
#include "MainCode/Campaign/PoliticalPartyWeights.h"

#include <cstdint>

#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

bool CPoliticalPartyWeights::Read(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return RECORD_Fail(file, "Party weights", nStart, "cut short");
    if (nVersion == 1) {
        for (double& d : m_adWeights) {
            int32_t n = 0;
            file.ReadValue(n);
            d = n == 0 ? 0.8 : n == 1 ? 0.5 : 0.2;
        }
    } else if (nVersion == 2) {
        // Single reads are not checked. RECORD_Finish looks at the file once at the end, so after
        // a failed read some weights may already be replaced.
        for (double& d : m_adWeights) file.ReadValue(d);
    } else {
        // Nothing but the version has been read here, so the weights keep their earlier values.
        return RECORD_FailVersion(file, "Party weights", nStart, nVersion);
    }
    return RECORD_Finish(file, "Party weights", nStart);
}
