// CWeatherObjList: dropping inactive objects.
#include "MainCode/Battlefield/WeatherObjList.h"

#include <algorithm>

#include "MainCode/Battlefield/WeatherObj.h"

// Keeps the remaining objects in their order; the dropped pointers' objects live on.
void CWeatherObjList::RemoveInactive()
{
    std::erase_if(m_Objects, [](const CWeatherObj* pObj) { return !pObj->IsActive(); });
}
