// CHistoryHead: the head part of a history record (one head cut by a person in battle).
#pragma once

#include "DataStructures/MyString.h"
#include "DataStructures/MyWideString.h"
#include "System/Date.h"

class CHistoryHead {
public:
    CMyWideString m_sName;      // the killed person's display name
    CMyWideString m_sLocalName; // his name as the text tables give it
    CDate m_Date;               // the month of the kill
    int m_nTitle = 8;
    int m_nBannerID = -1;
    int m_nColourID = -1;
    CMyString m_sNationName;
    CMyString m_sPortrait;
    CMyString m_sDataName;

    bool operator==(const CHistoryHead& other) const;
};
