// The army composition of the army management panel: person rows, composition portraits, unit types,
// the create-army mode, the join test and the soldiers a general takes from the city.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>
#include <climits>
#include <tuple>
#include <utility>

#include "DataStructures/StringList.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignMath.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/WorldMap/WrldArmyComposition.h"
#include "System/Log.h"

namespace WC = WrldComposition;

namespace {

// Availability bits outside this mask (2 + 4 + 8 + 16 = 30) are dropped by GetJoinRefusalFlags, so
// they can't keep a person out of the composition.
constexpr int REFUSAL_FLAGS = 2 | 4 | 8 | 16;
constexpr const char* REFUSAL_BACKGROUND = "images\\wrld\\dlgDivInfo_bkgnd_DlgNotEnoughGold.bmp";
constexpr const char* KEY_CANNOT_JOIN = "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY";
constexpr const char* KEY_TOO_MANY = "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_TOO_MANY_GENERALS_FOR_ARMY";

// The refusal flags in the order their lines stand in the box.
struct SRefusal {
    int nFlag;
    const char* pszKey;
};
// The table order is the line order of the refusal box. A bit added to REFUSAL_FLAGS needs an
// entry here too, or the box would refuse a person without giving that reason.
constexpr SRefusal REFUSALS[] = {
    {2, "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_IS_GUEST"},
    {4, "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_ACTIVE"},
    {8, "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_OLD_ENOUGH"},
    {16, "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_PERSON_CANNOT_JOIN_ARMY_NOT_IN_CITY"},
};

bool IsUnitType(int nUnitType)
{
    return nUnitType >= 0 && nUnitType < WC::UNIT_TYPE_COUNT;
}

} // namespace

// Returns 0 when the person may join, otherwise the sum of the reasons against it. Callers take
// any nonzero value as a refusal, and OpenJoinRefusal turns the same value into text lines.
int CDDModeWrld::GetJoinRefusalFlags(const CPerson& person) const
{
    int nFlags = person.GetAvailabilityFlags(person.GetCampaignYear()) & REFUSAL_FLAGS;
    // A present member of the existing army being changed may come back into its composition.
    const CWorldArmy* pChosen =
        m_bCityArmyChosen && m_pCampaignData ? m_pCampaignData->m_ArmyList.FindByID(m_nArmyInfoArmyId) : nullptr;
    // Bit 16 is cleared only for someone listed in the chosen army whose inactive state is 0. The
    // other three reasons still hold for him.
    if (pChosen && person.m_nInactiveState == 0 && pChosen->m_Persons.Contains(&person)) nFlags &= ~16;
    return nFlags;
}

// The general refusal line comes first, then one line for each set flag. Flags 2 | 16 = 18 give
// three keys: the general one, the guest one and the not-in-city one.
std::vector<const char*> CDDModeWrld::GetJoinRefusalKeys(int nFlags)
{
    std::vector<const char*> keys{KEY_CANNOT_JOIN};
    for (const SRefusal& refusal : REFUSALS)
        if (nFlags & refusal.nFlag) keys.push_back(refusal.pszKey);
    return keys;
}

// Returns the count a general would have after drawing on the city: its stock plus the one soldier
// he keeps anyway, capped at the division limit. A stock of 30 gives 31 if the limit allows it,
// and an empty or negative stock gives 1. An unknown unit type also gives 1.
int CDDModeWrld::GetGeneralSoldiers(const CCastle& city, int nUnitType)
{
    if (!IsUnitType(nUnitType)) return 1;
    const int nStock = std::max(0, city.GetTroopCountForDivType(nUnitType));
    return std::min(nStock + 1, CCastle::GetMaxDivisionSize(nUnitType));
}

// Brings the person to nSoldiers by moving the difference between him and the city's stock of his
// unit type, so the total stays the same. From 1 to 31 with 30 in stock moves 30 and leaves the
// stock at 0.
void CDDModeWrld::GiveGeneralSoldiers(CPerson* pPerson, int nSoldiers)
{
    // The stock pointer is used below without a null test, so the unit type must be checked first.
    if (!pPerson || !m_pSelectedCity || !IsUnitType(pPerson->m_nUnitType)) return;
    int* pStock = m_pSelectedCity->m_Resource.GetInventoryOfUnitType(pPerson->m_nUnitType);
    const int nHas = std::max(1, pPerson->GetSoldierCount());
    // The change is capped by the stock but may be negative: a person with 50 who is set to 31
    // gives a change of -19, which puts 19 back into the stock.
    const int nChange = std::min(std::max(1, nSoldiers) - nHas, std::max(0, *pStock));
    *pStock = std::max(0, *pStock - nChange);
    pPerson->SetSoldierCount(nHas + nChange);
}

// Counterpart of GiveGeneralSoldiers: a person with 31 puts 30 back and keeps 1. It uses his
// present unit type, so it has to run before that type is changed.
void CDDModeWrld::ReturnSoldiersButOne(CPerson* pPerson)
{
    if (!pPerson || !m_pSelectedCity || !IsUnitType(pPerson->m_nUnitType)) return;
    const int nBack = pPerson->GetSoldierCount() - 1;
    if (nBack <= 0) return;
    int* pStock = m_pSelectedCity->m_Resource.GetInventoryOfUnitType(pPerson->m_nUnitType);
    *pStock = CAMPAIGN_AddClamped(std::max(0, *pStock), nBack);
    pPerson->SetSoldierCount(1);
}

// Takes a snapshot of the city's stocks and its residents' divisions, which
// RestoreCompositionStart can put back. Further calls for the same city change nothing, so the
// snapshot keeps the state from before the first change.
void CDDModeWrld::RememberCompositionStart()
{
    if (!m_pSelectedCity || m_CompositionStart.nCityId == m_pSelectedCity->m_nId) return;
    // A composition of another city left without OK is put back first.
    if (IsCompositionStartKept()) RestoreCompositionStart();
    // The loops here and in RestoreCompositionStart index anStock by unit type, so its size must
    // follow UNIT_TYPE_COUNT.
    static_assert(std::tuple_size_v<decltype(m_CompositionStart.anStock)> == WC::UNIT_TYPE_COUNT);
    SCompositionStart start;
    start.nCityId = m_pSelectedCity->m_nId;
    for (int t = 0; t < WC::UNIT_TYPE_COUNT; ++t)
        start.anStock[static_cast<size_t>(t)] = *m_pSelectedCity->m_Resource.GetInventoryOfUnitType(t);
    // Persons are recorded by id and not by pointer, so that one who is gone by the time of the
    // restore can be skipped.
    for (const CPerson* pPerson : m_pSelectedCity->m_Residents)
        if (pPerson) start.divisions.push_back({pPerson->m_nId, pPerson->m_nUnitType, pPerson->GetSoldierCount()});
    m_CompositionStart = std::move(start);
}

// Writes the snapshot back by setting stocks and divisions outright, not by reversing single
// moves. It finds the city by the snapshot's own id, because another city may be selected by now.
void CDDModeWrld::RestoreCompositionStart()
{
    SCompositionStart start = std::move(m_CompositionStart);
    // Moving out of the member leaves its plain city id in place. Without this reset
    // RememberCompositionStart would take the city as already recorded and keep no new snapshot.
    m_CompositionStart = SCompositionStart();
    CCastle* pCity = m_pCampaignData ? m_pCampaignData->m_CastleList.FindByID(start.nCityId) : nullptr;
    if (!pCity) return;
    for (int t = 0; t < WC::UNIT_TYPE_COUNT; ++t)
        *pCity->m_Resource.GetInventoryOfUnitType(t) = start.anStock[static_cast<size_t>(t)];
    for (const SCompositionStart::SDivision& division : start.divisions) {
        CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(division.nPersonId);
        if (!pPerson) continue;
        if (pPerson->m_nUnitType != division.nUnitType) pPerson->SetUnitType(division.nUnitType);
        if (pPerson->GetSoldierCount() != division.nSoldiers) pPerson->SetSoldierCount(division.nSoldiers);
    }
}

// Turns a sprite id into a person by subtracting the family's base: row 92185 is person 5. nEnd
// itself is outside the range. An id out of range or without a person gives null and a warning in
// the log.
CPerson* CDDModeWrld::FindSpritePerson(int nSpriteId, int nBase, int nEnd, const char* pszWhat) const
{
    if (nSpriteId < nBase || nSpriteId >= nEnd || !m_pCampaignData) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: %s %d is no person's, passed over\n", pszWhat, nSpriteId);
        return nullptr;
    }
    CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(nSpriteId - nBase);
    if (!pPerson) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: %s %d names person %d who no longer exists, passed over\n",
                  pszWhat, nSpriteId, nSpriteId - nBase);
    }
    return pPerson;
}

// The pressed state is kept in the sprite itself, as image column 1. Without a scene or sprite the
// answer is false.
bool CDDModeWrld::IsSpritePressed(int nSpriteId) const
{
    const CDDScene* pScene = WorkScene();
    const CDDSprite* pSprite = pScene ? pScene->GetSprite(nSpriteId) : nullptr;
    return pSprite && pSprite->GetCol() == 1;
}

void CDDModeWrld::SetSpritePressed(int nSpriteId, bool bPressed)
{
    CDDScene* pScene = WorkScene();
    if (CDDSprite* pSprite = pScene ? pScene->GetSprite(nSpriteId) : nullptr) pSprite->SetCol(bPressed ? 1 : 0);
}

void CDDModeWrld::ShowSpriteIfAny(int nSpriteId, bool bVisible)
{
    CDDScene* pScene = WorkScene();
    if (CDDSprite* pSprite = pScene ? pScene->GetSprite(nSpriteId) : nullptr) pSprite->SetVisible(bVisible);
}

// The buttons act as one group: at most one is pressed, and a type outside 0 to 4 releases them
// all.
void CDDModeWrld::ShowUnitTypeButtons(int nUnitType)
{
    for (int t = 0; t < WC::UNIT_TYPE_COUNT; ++t) SetSpritePressed(WC::UNIT_TYPE_BUTTON_FIRST + t, t == nUnitType);
}

// Makes the person the one whom OnUnitTypePress will change. Null empties the box, but type, size
// and limit keep their last values, so m_pDivisionPerson must be tested before they are relied on.
void CDDModeWrld::ShowInUnitTypeBox(CPerson* pPerson)
{
    m_pDivisionPerson = pPerson;
    if (pPerson) {
        m_nDivisionType = pPerson->m_nUnitType;
        m_nDivisionSize = pPerson->GetSoldierCount();
        if (m_pSelectedCity) m_nDivisionSizeLimit = GetGeneralSoldiers(*m_pSelectedCity, pPerson->m_nUnitType);
    }
    ShowDivisionEditor(pPerson);
}

// The row sprite decides when there is one. Without it, membership in the composition stands in
// for the pressed state.
bool CDDModeWrld::IsRowPressed(const CPerson& person) const
{
    const CDDScene* pScene = WorkScene();
    const int nRowId = WC::PERSON_ROW_BASE + person.m_nId;
    if (pScene && pScene->GetSprite(nRowId)) return IsSpritePressed(nRowId);
    return m_pNewArmyPersonIds->Contains(person.m_nId);
}

void CDDModeWrld::ReleaseOtherRows(int nPersonId)
{
    const CDDScene* pScene = WorkScene();
    if (!pScene) return;
    for (const auto& [nId, pSprite] : pScene->GetSprites()) {
        // Leaving the loop here relies on the sprites being walked in ascending id order; in any
        // other order rows could be missed.
        if (nId >= WC::PERSON_ROW_END) break;
        if (nId >= WC::PERSON_ROW_BASE && nId != WC::PERSON_ROW_BASE + nPersonId) pSprite->SetCol(0);
    }
}

// Undoes everything that joining did for one person: row, entry, portrait, list place, soldiers,
// marshal post and unit-type box. The remaining portraits are not laid out again here, so callers
// follow up with ShowNewArmyPortraits.
void CDDModeWrld::LeaveComposition(CPerson& person)
{
    SetSpritePressed(WC::PERSON_ROW_BASE + person.m_nId, false);
    ShowSpriteIfAny(WC::ENTRY_BASE + person.m_nId, false);
    ShowSpriteIfAny(WC::PORTRAIT_BASE + person.m_nId, false);
    m_pNewArmyPersonIds->remove(person.m_nId);
    ReturnSoldiersButOne(&person);
    // OnArmyOkRelease asks for both the marshal id and this flag, so the two are cleared together.
    if (m_nMarshalId == person.m_nId) {
        m_nMarshalId = -1;
        m_bEditingCityArmy = false;
    }
    if (m_pDivisionPerson == &person) ShowInUnitTypeBox(nullptr);
}

// Returns a person id, not a sprite id, or -1 when no portrait is pressed. If several are pressed,
// the one latest in the composition wins.
int CDDModeWrld::FindLastPressedPortrait() const
{
    int nLast = -1;
    for (int nId : *m_pNewArmyPersonIds)
        if (IsSpritePressed(WC::PORTRAIT_BASE + nId)) nLast = nId;
    return nLast;
}

void CDDModeWrld::OpenCompositionMessage(const char* pszKey)
{
    auto pBox = std::make_unique<CDDDlgClickableImage>(WC::MESSAGE_PICTURE, CPt2i(213, 171), CPt2i(0, 0),
                                                       nullptr, pszKey, CPt2i(50, 50));
    ShowEventDialog(std::move(pBox), pszKey);
}

void CDDModeWrld::OpenJoinRefusal(int nFlags)
{
    CStringList lines;
    std::string keys;
    for (const char* pszKey : GetJoinRefusalKeys(nFlags)) {
        lines.AddString(pszKey);
        keys += (keys.empty() ? "" : "|") + std::string(pszKey);
    }
    auto pBox = std::make_unique<CDDDlgClickableImage>(REFUSAL_BACKGROUND, CPt2i(213, 171), lines, CPt2i(50, 50));
    // The lines' keys, top to bottom, for whoever reads the box.
    pBox->m_strTextKey = keys;
    ShowEventDialog(std::move(pBox), keys.c_str());
}

// In create mode a press adds the person to the composition or takes him out again. Outside it,
// the press selects this one person alone and moves no soldiers. Both ways end by refreshing the
// unit-type box and the city status.
void CDDModeWrld::OnPersonRowPress(int nSpriteId)
{
    CPerson* pPerson = FindSpritePerson(nSpriteId, WC::PERSON_ROW_BASE, WC::PERSON_ROW_END, "person row");
    if (!pPerson || !m_pSelectedCity) return;
    CPerson& person = *pPerson;
    const int nId = person.m_nId;
    // The age test matters: someone under 15 with an inactive state goes on to the join test,
    // where a refusal can be explained to the player, instead of stopping here.
    const bool bAway = person.m_nInactiveState > 0 && person.GetAge(person.GetCampaignYear()) >= 15;
    const CWorldArmy* pRecorded =
        person.m_nWorldArmyId == -1 ? nullptr : m_pCampaignData->m_ArmyList.FindByID(person.m_nWorldArmyId);
    // True for a person who carries an army's id while that army is not found or doesn't list him,
    // as with one still walking to it. Such a person must not be put into a second army.
    const bool bNotListed = person.m_nWorldArmyId != -1 && !(pRecorded && pRecorded->m_Persons.Contains(&person));
    if (person.IsArmyCommander() || bAway || bNotListed) {
        ShowCityStatus(m_pSelectedCity);
        return;
    }
    CIntList& composition = *m_pNewArmyPersonIds;
    if (composition.empty() || composition.front() != nId) ShowUnitTypeButtons(person.m_nUnitType);
    // Read before the composition changes, so that the highlight can go back to the same portrait
    // at the end.
    const int nPressedBefore = FindLastPressedPortrait();
    bool bAdded = false;
    // Leaving is tested before the limit and the refusal flags, so a member can be taken out of a
    // full army of 16 and also when he could no longer join.
    if (m_bCreateArmyMode) {
        // A member of a chosen army stands in the composition with his row not yet pressed.
        if (IsRowPressed(person) || composition.Contains(nId)) {
            LeaveComposition(person);
        } else if (static_cast<int>(composition.size()) >= WC::MAX_GENERALS) {
            OpenCompositionMessage(KEY_TOO_MANY);
        } else if (const int nFlags = GetJoinRefusalFlags(person)) {
            OpenJoinRefusal(nFlags);
        } else {
            SetSpritePressed(WC::PERSON_ROW_BASE + nId, true);
            if (!composition.empty()) ShowSpriteIfAny(WC::ENTRY_BASE + composition.front(), false);
            // The count is worked out from the stock as it is now, so earlier generals of the same
            // type reduce it. With a limit of 100 and 150 in stock, the first goes from 1 to 100
            // and leaves 51, and the second gets 52.
            GiveGeneralSoldiers(&person, GetGeneralSoldiers(*m_pSelectedCity, person.m_nUnitType));
            composition.push_back(nId);
            bAdded = true;
            ShowNewArmyPortraits(true);
            // A ruler or governor takes the marshal post on joining, even from someone who already
            // holds it. OnMarshalRelease refuses to give it to others while one is in the
            // composition.
            if (person.IsRuler() || person.CheckGovernorJob()) AssignMarshal(&person);
        }
    } else {
        ReleaseOtherRows(nId);
        SetSpritePressed(WC::PERSON_ROW_BASE + nId, true);
        composition.clear();
        // A person who may not join still has his row pressed, but the composition stays empty and
        // no refusal box opens.
        if (GetJoinRefusalFlags(person) == 0) composition.push_back(nId);
    }
    CPerson* pFirst = composition.empty() ? nullptr : m_pCampaignData->m_PersonList.FindById(composition.front());
    // After an addition the box is emptied here, and HighlightPortrait below fills it with the new
    // person.
    ShowInUnitTypeBox(!bAdded ? pFirst : nullptr);
    if (m_bCreateArmyMode) {
        ShowNewArmyPortraits(true);
        // The added person comes first, then the portrait pressed before if its person is still in
        // the composition. Otherwise -1 releases all portraits. Adding person 7 highlights sprite
        // 192184 + 7 = 192191.
        const int nHighlight = bAdded ? nId : composition.Contains(nPressedBefore) ? nPressedBefore : -1;
        HighlightPortrait(nHighlight == -1 ? -1 : WC::PORTRAIT_BASE + nHighlight);
    }
    ShowCityStatus(m_pSelectedCity);
}

// The first press on a portrait highlights it and shows its person in the unit-type box. A press
// on the highlighted portrait takes the person out of the composition.
void CDDModeWrld::OnCompositionPortraitPress(int nSpriteId)
{
    CPerson* pPerson = FindSpritePerson(nSpriteId, WC::PORTRAIT_BASE, WC::PORTRAIT_END, "composition portrait");
    if (!pPerson) return;
    if (!m_pNewArmyPersonIds->Contains(pPerson->m_nId)) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: person %d is not in the composition, portrait passed over\n",
                  pPerson->m_nId);
        return;
    }
    if (IsSpritePressed(nSpriteId)) {
        LeaveComposition(*pPerson);
        ShowNewArmyPortraits(true);
        return;
    }
    ShowInUnitTypeBox(pPerson);
    HighlightPortrait(nSpriteId);
    // This only notes a candidate. The flag stays false, so OK is still refused until
    // AssignMarshal has run.
    if (!m_bEditingCityArmy) m_nMarshalId = pPerson->m_nId;
    ShowUnitTypeButtons(pPerson->m_nUnitType);
}

// Changes the unit type of the person in the box, exchanging his old soldiers for as many of the
// new type as the stock and the limit allow.
void CDDModeWrld::OnUnitTypePress(int nSpriteId)
{
    const int nType = nSpriteId - WC::UNIT_TYPE_BUTTON_FIRST;
    if (!IsUnitType(nType) || !m_pCampaignData || !m_pSelectedCity) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: unit-type button %d passed over\n", nSpriteId);
        return;
    }
    // The box's person is looked up by pointer only: one the campaign no longer holds is never read.
    CPerson* pPerson = m_pDivisionPerson;
    if (!pPerson || !m_pCampaignData->m_PersonList.Contains(pPerson)) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: unit-type button %d without a person in the box\n", nSpriteId);
        return;
    }
    if (!IsChosenArmyAtCity(m_pSelectedCity)) return;
    ShowUnitTypeButtons(nType);
    // The old soldiers go back before the new count is worked out. If his own type is pressed
    // while he has 31 and the stock is 0, the 30 returned are there to be taken again; in the
    // other order he would drop to 1.
    ReturnSoldiersButOne(pPerson);
    const int nSoldiers = GetGeneralSoldiers(*m_pSelectedCity, nType);
    // Only nSoldiers - 1 leave the stock, because the one soldier he kept is part of the new
    // count.
    int* pStock = m_pSelectedCity->m_Resource.GetInventoryOfUnitType(nType);
    *pStock = std::max(0, *pStock - (nSoldiers - 1));
    pPerson->SetUnitType(nType);
    pPerson->SetSoldierCount(nSoldiers);
    ShowInUnitTypeBox(pPerson);
    UpdateDivisionSizeLabel();
}

void CDDModeWrld::OnCreateArmyModePress()
{
    if (!m_pCampaignData || !m_pSelectedCity) return;
    // Read before the mode is switched on below, since afterwards the first press could not be
    // told from a repeated one.
    const bool bWasPressed = IsSpritePressed(WC::CREATE_ARMY_MODE_ID) || m_bCreateArmyMode;
    SetCreateArmyMode(true);
    m_bCreateArmyMode = true;
    ShowNewArmyPortraits(true);
    for (int nId : {WC::MARSHAL_BUTTON_ID, WC::OK_BUTTON_ID, WC::CANCEL_BUTTON_ID}) ShowSpriteIfAny(nId, true);
    // Soldiers are handed out only on entering the mode, to persons selected before it. Pressing
    // the button again just shows the portraits and buttons.
    if (!bWasPressed) {
        // The loop walks a copy, so calls made inside it can't upset it by changing the
        // composition.
        for (int nId : CIntList(*m_pNewArmyPersonIds)) {
            CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(nId);
            if (!pPerson) continue;
            if (pPerson->IsRuler() || pPerson->CheckGovernorJob()) AssignMarshal(pPerson);
            GiveGeneralSoldiers(pPerson, GetGeneralSoldiers(*m_pSelectedCity, pPerson->m_nUnitType));
        }
    }
    SetSpritePressed(WC::CREATE_ARMY_MODE_ID, true);
}
