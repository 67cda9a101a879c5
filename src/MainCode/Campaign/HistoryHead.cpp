// CHistoryHead: the head part of a history record (one head cut by a person in battle).
#include "MainCode/Campaign/HistoryHead.h"

bool CHistoryHead::operator==(const CHistoryHead& other) const
{
    return m_sName.GetText() == other.m_sName.GetText() && m_sLocalName.GetText() == other.m_sLocalName.GetText() &&
           m_Date.GetYear() == other.m_Date.GetYear() && m_Date.GetMonth() == other.m_Date.GetMonth() &&
           m_nTitle == other.m_nTitle && m_nBannerID == other.m_nBannerID && m_nColourID == other.m_nColourID &&
           m_sNationName == other.m_sNationName && m_sPortrait == other.m_sPortrait && m_sDataName == other.m_sDataName;
}
