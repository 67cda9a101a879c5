// CCastleSiteList: the campaign's list of castle sites; it owns its sites.
#pragma once

#include <cstddef>

#include <list>

class CCastleSite;
class CFile;

class CCastleSiteList {
public:
    using const_iterator = std::list<CCastleSite*>::const_iterator;

    CCastleSiteList() = default;
    CCastleSiteList(const CCastleSiteList&) = delete;
    CCastleSiteList& operator=(const CCastleSiteList&) = delete;
    virtual ~CCastleSiteList();

    // int version 1, int count, then each site's record.
    virtual bool Write(CFile& file) const;
    // Appends the stored sites. A wrong version, an impossible count or a site that does not read is
    // a failed read (logged, file marked): nothing is added.
    virtual bool Read(CFile& file);
    void Clear(bool bDelete);
    void Add(CCastleSite* pSite) { m_List.push_back(pSite); }

    size_t size() const { return m_List.size(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }

private:
    std::list<CCastleSite*> m_List;
};
