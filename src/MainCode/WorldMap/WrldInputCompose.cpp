// World map input: the army management panel's composition sprites handed to the composition's
// operations, each person decoded from its sprite and checked against the campaign first.
#include "MainCode/WorldMap/DDModeWrld.h"

#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

namespace {

constexpr int CREATE_ARMY_MODE = 1342222;
constexpr int UNIT_TYPE_FIRST = 792197, UNIT_TYPE_LAST = 792201;
constexpr int PERSON_ROW_BASE = 92180;
constexpr int PORTRAIT_BASE = 192184;
constexpr int ASSIGN_MARSHAL = 792206, CREATE_OK = 792204, CREATE_CANCEL = 792205;

} // namespace

CPerson* CDDModeWrld::DecodePersonSprite(int nSpriteId, int nBase) const
{
    const int nPersonId = nSpriteId - nBase;
    if (nPersonId < 0 || nPersonId > MAX_PERSON_ID) return nullptr;
    CPerson* pPerson = m_pCampaignData ? m_pCampaignData->m_PersonList.FindById(nPersonId) : nullptr;
    if (!pPerson)
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: sprite %d names person %d, who is gone: nothing done\n", nSpriteId,
                  nPersonId);
    return pPerson;
}

void CDDModeWrld::PressCompositionSprite(int nId)
{
    if (nId == CREATE_ARMY_MODE) {
        OnCreateArmyModeButton();
    } else if (nId >= UNIT_TYPE_FIRST && nId <= UNIT_TYPE_LAST) {
        OnUnitTypeButton(nId - UNIT_TYPE_FIRST);
    } else if (nId >= PERSON_ROW_BASE && nId <= PERSON_ROW_BASE + MAX_PERSON_ID) {
        if (CPerson* pPerson = DecodePersonSprite(nId, PERSON_ROW_BASE)) OnPersonRowClick(pPerson);
    } else if (nId >= PORTRAIT_BASE && nId <= PORTRAIT_BASE + MAX_PERSON_ID) {
        if (CPerson* pPerson = DecodePersonSprite(nId, PORTRAIT_BASE)) OnCompositionPortraitClick(pPerson);
    }
}

void CDDModeWrld::ReleaseCompositionButton(int nId)
{
    if (!IsArmyListActive()) return;
    if (nId == ASSIGN_MARSHAL) OnAssignMarshalButton();
    if (nId == CREATE_OK) OnCreateArmyOk();
    if (nId == CREATE_CANCEL) OnCreateArmyCancel();
}
