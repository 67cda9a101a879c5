// CCastleSite: a castle record extended by the site's own values, carried through the campaign.
#include "MainCode/Persons/CastleSite.h"

#include "System/File.h"
#include "System/Log.h"

namespace {
// The site part stores its values in this order (value 2 before value 1, 5 and 6 before 3 and 4).
constexpr int STORED_VALUE_ORDER[8] = {2, 1, 5, 6, 3, 4, 7, 8};
} // namespace

// Stores the castle's part first, as Read expects. The campaign pointer, the site point and site
// text 2 are not in the record and do not survive a save. The version is reset to the current one,
// even if Read had left another number there.
bool CCastleSite::Write(CFile& file)
{
    CCastle::Write(file);
    m_nSiteVersion = SITE_VERSION;
    file.WriteValue(m_nSiteVersion);
    // The order table counts values from 1, hence the - 1: the first value written is
    // m_nSiteValues[1].
    for (int n : STORED_VALUE_ORDER) file.WriteValue(m_nSiteValues[n - 1]);
    m_strSiteText3.Write(file);
    m_strSiteText1.Write(file);
    return true;
}

bool CCastleSite::Read(CFile& file)
{
    if (!CCastle::Read(file)) return false;
    if (!file.ReadValue(m_nSiteVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Castle site in \"%s\": cut short before its version\n",
                  file.GetPath().c_str());
        return false;
    }
    // The unknown number stays in m_nSiteVersion, and the read counts as a success.
    if (m_nSiteVersion != SITE_VERSION) {
        LOG_Write(LOG_LEVEL_WARNING, "Castle site in \"%s\": site part of unknown version %d left at its defaults\n",
                  file.GetPath().c_str(), m_nSiteVersion);
        return true;
    }
    // Reads straight into the members, so a record cut short can leave some values already
    // replaced; the Ok() test below covers the values and both texts.
    for (int n : STORED_VALUE_ORDER) file.ReadValue(m_nSiteValues[n - 1]);
    m_strSiteText3.Read(file);
    m_strSiteText1.Read(file);
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Castle site in \"%s\": cut short\n", file.GetPath().c_str());
        return false;
    }
    return true;
}

// Of the castle part only the id and name are compared; site text 2, the point and the version are
// ignored.
bool CCastleSite::operator==(const CCastleSite& other) const
{
    for (int i = 0; i < 8; ++i)
        if (m_nSiteValues[i] != other.m_nSiteValues[i]) return false;
    return m_strSiteText1 == other.m_strSiteText1 && m_strSiteText3 == other.m_strSiteText3 &&
           m_nId == other.m_nId && m_sName == other.m_sName;
}
