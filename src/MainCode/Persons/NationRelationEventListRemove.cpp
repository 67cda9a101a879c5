// CNationRelationEventList: taking one event out of the list.
#include "MainCode/Persons/NationRelationEventList.h"

#include "MainCode/Persons/NationRelationEvent.h"

void CNationRelationEventList::RemoveAndDelete(CNationRelationEvent* pEvent)
{
    if (!pEvent) return;
    m_List.remove(pEvent);
    delete pEvent;
}
