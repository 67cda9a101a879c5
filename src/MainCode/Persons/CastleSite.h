// CCastleSite: a castle record extended by the site's own values, carried through the campaign.
#pragma once

#include <cstdint>

#include "MainCode/Campaign/Castle.h"
#include "DataStructures/MyString.h"
#include "Math/Pt2i.h"

class CCampaignData;
class CFile;

class CCastleSite : public CCastle {
public:
    static constexpr int32_t SITE_VERSION = 1;

    CCastleSite() = default;
    ~CCastleSite() override = default;

    // The castle's record, then the site part (version 1).
    bool Write(CFile& file);
    // The castle's record, then the site part. A site part of another version leaves the site's
    // fields at their defaults and stops there (the castle part stays as read); a record cut short is
    // a failed read (logged).
    bool Read(CFile& file);

    bool operator==(const CCastleSite& other) const;

    CCampaignData* m_pSiteCampaign = nullptr;
    int32_t m_nSiteVersion = -1;
    CMyString m_strSiteText1;
    CPt2i m_ptSitePoint;
    CMyString m_strSiteText2;
    CMyString m_strSiteText3;
    // Every value starts at 0, so a new site never writes memory that nothing set.
    int32_t m_nSiteValues[8] = {};
};
