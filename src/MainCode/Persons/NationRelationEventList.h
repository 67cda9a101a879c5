// CNationRelationEventList: the pending relation events of the campaign (or of a clan).
#pragma once

#include <cstddef>

#include <list>

class CFile;
class CNationRelationEvent;

class CNationRelationEventList {
public:
    using const_iterator = std::list<CNationRelationEvent*>::const_iterator;

    CNationRelationEventList() = default;
    CNationRelationEventList(const CNationRelationEventList&) = delete;
    CNationRelationEventList& operator=(const CNationRelationEventList&) = delete;
    ~CNationRelationEventList() = default;

    virtual bool Read(CFile& file);
    virtual bool Write(CFile& file) const;
    void Clear(bool bDelete);
    void Add(CNationRelationEvent* pEvent) { m_List.push_back(pEvent); }
    // Appends a declaration of war of one clan on another unless the reason is 36, the target clan is
    // led by the computer, or an event of kind 5 already names the declaring clan.
    bool AddDeclarationOfWar(int nDeclaringId, int nTargetId, bool bTargetComputerLed, int nReason);
    // Takes the event out of the list and deletes it (the world map once the event has its dialog).
    void RemoveAndDelete(CNationRelationEvent* pEvent);

    size_t size() const { return m_List.size(); }
    bool empty() const { return m_List.empty(); }
    const_iterator begin() const { return m_List.begin(); }
    const_iterator end() const { return m_List.end(); }

private:
    std::list<CNationRelationEvent*> m_List;
};
