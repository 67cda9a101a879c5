// CNationRelationEventList: the pending relation events of the campaign (or of a clan).
#include "MainCode/Persons/NationRelationEventList.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "MainCode/Campaign/IdListRecord.h"
#include "MainCode/Persons/NationRelationEvent.h"
#include "System/File.h"

namespace {
// Keeps raw pointers to relation events, saves and loads them as a counted sequence, and queues
// new declarations of war. Loading and declaring both append to whatever the list already holds.
// Destroying the list frees no event, so owned ones must go through Clear(true) or RemoveAndDelete
// first.
constexpr unsigned VERSION_1_EVENT_BYTES = 60;
constexpr int REASON_WITHOUT_EVENT = 36;
} // namespace

// With false only the pointers are dropped, and the events stay alive for whoever else holds them.
void CNationRelationEventList::Clear(bool bDelete)
{
    if (bDelete)
        for (CNationRelationEvent* pEvent : m_List) delete pEvent;
    m_List.clear();
}

bool CNationRelationEventList::Write(CFile& file) const
{
    file.WriteValue(static_cast<int32_t>(1));
    file.WriteValue(static_cast<int32_t>(m_List.size()));
    for (CNationRelationEvent* pEvent : m_List) pEvent->Write(file);
    return true;
}

bool CNationRelationEventList::Read(CFile& file)
{
    int nCount = 0;
    if (!CAMPAIGN_ReadListHeader(file, nCount, VERSION_1_EVENT_BYTES, "Relation event list")) return false;
    // Events collect here first, so a failure midway frees them and leaves m_List as it was.
    std::vector<std::unique_ptr<CNationRelationEvent>> read;
    for (int i = 0; i < nCount; ++i) {
        read.push_back(std::make_unique<CNationRelationEvent>());
        if (!read.back()->Read(file)) {
            file.SetFailed();
            return false;
        }
    }
    for (auto& pEvent : read) m_List.push_back(pEvent.release());
    return true;
}

bool CNationRelationEventList::AddDeclarationOfWar(int nDeclaringId, int nTargetId, bool bTargetComputerLed,
                                                   int nReason)
{
    if (nReason == REASON_WITHOUT_EVENT || bTargetComputerLed) return false;
    // Either side counts: while 3 against 7 is pending, 7 cannot declare on 5, yet 2 can still
    // declare on 7.
    for (const CNationRelationEvent* pEvent : m_List)
        if (pEvent && pEvent->m_nKind == CNationRelationEvent::KIND_DECLARATION_OF_WAR &&
            (pEvent->m_nNationId1 == nDeclaringId || pEvent->m_nNationId2 == nDeclaringId))
            return false;
    auto pEvent = std::make_unique<CNationRelationEvent>();
    pEvent->m_nKind = CNationRelationEvent::KIND_DECLARATION_OF_WAR;
    pEvent->m_nNationId1 = nDeclaringId;
    pEvent->m_nNationId2 = nTargetId;
    pEvent->m_nReason = nReason;
    m_List.push_back(pEvent.release());
    return true;
}
