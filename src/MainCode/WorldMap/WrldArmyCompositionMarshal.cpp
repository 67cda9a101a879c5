// The marshal of the composed army, the city's existing armies and the OK, cancel and marshal buttons
// that raise, change or drop the army.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <algorithm>

#include "Engine/DDScrollScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/WorldMap/WrldArmyComposition.h"
#include "Math/MathUtil.h"
#include "System/Log.h"

namespace WC = WrldComposition;

namespace {

constexpr const char* KEY_SELECT_MARSHAL = "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_SELECT_A_MARSHALL_TO_ASSIGN";
constexpr const char* KEY_RULER_MARSHAL = "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_RULER_MUST_BE_MARSHALL";
constexpr const char* KEY_GOVERNOR_MARSHAL = "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_GOVERNOR_MUST_BE_MARSHALL";
constexpr const char* KEY_ASSIGN_MARSHAL = "LOCALTEXT_VRS_ARMY_MANAGEMENT_POP_UP_ASSIGN_MARSHALL";
constexpr const char* KEY_NO_MORE_ARMIES = "LOCALTEXT_VRS_ARMY_MANAGEMENT_CANNOT_CREATE_ANYMORE_ARMIES";
// Policy bits of a city the computer runs; the army flag a new army never takes; months of supplies.
constexpr int AUTOMATIC_POLICY = 0x180000;
constexpr int TEMPORARY_ARMY_FLAG = 0x10000;
constexpr double NEW_ARMY_SUPPLY_MONTHS = 3.0;

// Deletes the sprite, taken out of its parent's children first.
void DeleteChild(CDDScene& scene, int nId)
{
    CDDSprite* pSprite = scene.GetSprite(nId);
    // An id without a sprite is accepted, so callers can clear a badge that may not have been
    // placed.
    if (!pSprite) return;
    if (CDDSprite* pParent = pSprite->GetParent()) pParent->GetChildren().Remove(pSprite);
    scene.DeleteSprite(nId, true);
}

// The castle of the clan nearest to the point (straight distance; the first of equals), or null.
CCastle* FindNearestClanCastle(const CNation* pClan, const CPt2i& point)
{
    if (!pClan) return nullptr;
    CCastle* pBest = nullptr;
    int nBest = 0;
    for (CCastle* pCastle : pClan->m_Castles) {
        if (!pCastle) continue;
        const int nDistance = MATH_GetPointDistance(pCastle->GetPosition(), point);
        // pBest is tested first because nBest holds no distance until a castle has been taken.
        if (pBest && nDistance >= nBest) continue;
        pBest = pCastle;
        nBest = nDistance;
    }
    return pBest;
}

} // namespace

// Puts a badge on the parent sprite at the given offset. It needs a scroll scene and does nothing
// in another kind of scene.
void CDDModeWrld::PlaceBadge(int nBadgeId, int nParentId, int x, int y)
{
    auto* pScene = dynamic_cast<CDDScrollScene*>(WorkScene());
    if (!pScene) return;
    // The old badge goes first, which frees its id and lets the badge move from one parent to
    // another. If the new parent or the image set is missing, the badge stays gone.
    DeleteChild(*pScene, nBadgeId);
    CDDSprite* pParent = pScene->GetSprite(nParentId);
    CDDImageSet* pSet = pScene->GetImageSet(WC::BADGE_SET_ID);
    if (!pParent || !pSet) return;
    if (CDDSprite* pBadge = pScene->NewScreenSprite2(pParent, pSet, nBadgeId, x, y, 1)) pBadge->SetVisible(true);
}

// Leaves at most one portrait pressed and shows its person in the unit-type box. An id outside the
// portrait range, such as -1, releases all portraits and leaves the box as it is.
void CDDModeWrld::HighlightPortrait(int nSpriteId)
{
    if (const CDDScene* pScene = WorkScene()) {
        for (const auto& [nId, pSprite] : pScene->GetSprites()) {
            // Stopping here relies on ascending sprite ids, as in ReleaseOtherRows.
            if (nId >= WC::PORTRAIT_END) break;
            if (nId >= WC::PORTRAIT_BASE) pSprite->SetCol(nId == nSpriteId ? 1 : 0);
        }
    }
    if (nSpriteId < WC::PORTRAIT_BASE || nSpriteId >= WC::PORTRAIT_END || !m_pCampaignData) return;
    if (CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(nSpriteId - WC::PORTRAIT_BASE))
        ShowInUnitTypeBox(pPerson);
}

// Makes the person marshal by setting the id and the flag that OnArmyOkRelease asks for, and marks
// his entry and portrait with badges. Null only opens the request to select someone; an earlier
// marshal is not cleared here.
void CDDModeWrld::AssignMarshal(CPerson* pPerson)
{
    if (!pPerson) {
        OpenCompositionMessage(KEY_SELECT_MARSHAL);
        return;
    }
    const int nId = pPerson->m_nId;
    const CDDScene* pScene = WorkScene();
    // PlaceBadge places nothing without a parent sprite, so a missing entry is first asked for
    // through the unit-type box, and a missing portrait below through ShowNewArmyPortraits.
    if (pScene && !pScene->GetSprite(WC::ENTRY_BASE + nId)) ShowInUnitTypeBox(pPerson);
    PlaceBadge(WC::ENTRY_BADGE_BASE + nId, WC::ENTRY_BASE + nId, 56, 71);
    if (pScene && !pScene->GetSprite(WC::PORTRAIT_BASE + nId)) ShowNewArmyPortraits(true);
    // All portraits share this one badge id, so placing it here takes it off the previous
    // marshal's portrait. Entry badges have an id for each person.
    PlaceBadge(WC::PORTRAIT_BADGE_ID, WC::PORTRAIT_BASE + nId, 20, 20);
    m_nMarshalId = nId;
    m_bEditingCityArmy = true;
}

// Loads an army of the city into the composition when its icon is pressed, or drops the choice
// when the icon is released. The army id is the sprite id minus the base: icon 82053 is army 3.
void CDDModeWrld::SelectExistingArmy(int nSpriteId)
{
    const int nArmyId = nSpriteId - WC::CITY_ARMY_ICON_BASE;
    CWorldArmy* pArmy = nArmyId >= 0 && nArmyId <= MAX_ARMY_ID && m_pCampaignData
                            ? m_pCampaignData->m_ArmyList.FindByID(nArmyId)
                            : nullptr;
    if (!pArmy || !pArmy->m_pBaseCastle) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: city army icon %d names no army, passed over\n", nSpriteId);
        return;
    }
    CCastle& base = *pArmy->m_pBaseCastle;
    m_nArmyInfoArmyId = nArmyId;
    m_nPanelPersonCount = CountOfficeCandidates(&base);
    // The old portraits and entries are hidden before the list is cleared, because their sprite
    // ids come from the person ids in it.
    for (int nId : *m_pNewArmyPersonIds) {
        ShowSpriteIfAny(WC::PORTRAIT_BASE + nId, false);
        ShowSpriteIfAny(WC::ENTRY_BASE + nId, false);
    }
    m_pNewArmyPersonIds->clear();
    // With the choice dropped, m_bCityArmyChosen is false and OK will raise a new army instead of
    // changing this one.
    if (!IsSpritePressed(nSpriteId)) {
        m_bEditingCityArmy = false;
        m_bCityArmyChosen = false;
        return;
    }
    CPerson* pMarshal = nullptr;
    for (CPerson* pPerson : pArmy->m_Persons) {
        // Members who are not residents of the base castle are left out of the composition. If the
        // leader is one of them, the army is loaded without a marshal and OK asks for one.
        if (!pPerson || !base.m_Residents.Contains(pPerson)) continue;
        m_pNewArmyPersonIds->push_back(pPerson->m_nId);
        if (pPerson->m_nId == pArmy->m_nLeaderId) pMarshal = pPerson;
    }
    m_nMarshalId = pMarshal ? pMarshal->m_nId : -1;
    ShowInUnitTypeBox(pMarshal);
    // The portraits must be laid out before the badge below, which needs the marshal's portrait as
    // its parent.
    ShowNewArmyPortraits(true);
    if (pMarshal) {
        PlaceBadge(WC::PORTRAIT_BADGE_ID, WC::PORTRAIT_BASE + pMarshal->m_nId, 20, 20);
        SetSpritePressed(WC::PORTRAIT_BASE + pMarshal->m_nId, true);
    }
    m_bEditingCityArmy = true;
    m_bCityArmyChosen = true;
}

// Gives the marshal post to the person whose portrait is pressed. While a ruler or governor is in
// the composition the post can't be changed, and a message says why; with both present the ruler's
// message is shown.
void CDDModeWrld::OnMarshalRelease()
{
    if (!m_pCampaignData) return;
    if (NewArmyHasRulerOrGovernor()) {
        bool bRuler = false;
        for (int nId : *m_pNewArmyPersonIds) {
            const CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(nId);
            bRuler = bRuler || (pPerson && pPerson->IsRuler());
        }
        OpenCompositionMessage(bRuler ? KEY_RULER_MARSHAL : KEY_GOVERNOR_MARSHAL);
        return;
    }
    // The old marshal is dropped before the new one is looked up. With no portrait pressed,
    // AssignMarshal gets null and opens its message, and the composition is left without a
    // marshal.
    m_nMarshalId = -1;
    m_bEditingCityArmy = false;
    const int nPressed = FindLastPressedPortrait();
    AssignMarshal(nPressed == -1 ? nullptr : m_pCampaignData->m_PersonList.FindById(nPressed));
}

// Lets OK stop before any army is touched if even one composed person can't be found. The caller
// must have checked m_pCampaignData.
bool CDDModeWrld::IsComposedPersonGone() const
{
    for (int nId : *m_pNewArmyPersonIds) {
        if (m_pCampaignData->m_PersonList.FindById(nId)) continue;
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: person %d of the composition no longer exists\n", nId);
        return true;
    }
    return false;
}

// Changes the chosen army or raises a new one, then closes both panels. Every early return comes
// before the start snapshot is dropped, so a refused OK can still be cancelled.
void CDDModeWrld::OnArmyOkRelease()
{
    if (!m_pCampaignData || !m_pSelectedCity) return;
    CPerson* pMarshal = m_nMarshalId == -1 ? nullptr : m_pCampaignData->m_PersonList.FindById(m_nMarshalId);
    // An id alone is not enough: pressing a portrait also writes m_nMarshalId. The flag shows that
    // the post was really assigned, and the list test that the person is still in the composition.
    if (!pMarshal || !m_bEditingCityArmy || !m_pNewArmyPersonIds->Contains(m_nMarshalId)) {
        OpenCompositionMessage(KEY_ASSIGN_MARSHAL);
        return;
    }
    if (IsComposedPersonGone()) return;
    if (m_bCityArmyChosen) {
        CWorldArmy* pArmy = m_pCampaignData->m_ArmyList.FindByID(m_nArmyInfoArmyId);
        if (!pArmy) {
            LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld: the chosen army %d no longer exists\n", m_nArmyInfoArmyId);
            return;
        }
        ApplyToExistingArmy(*pArmy, *pMarshal);
    } else {
        // The limit of 4 armies applies only to raising a new one, so a city that has reached it
        // can still change those it has.
        if (static_cast<int>(m_pSelectedCity->m_ArmiesHome.size()) >= WC::MAX_CITY_ARMIES) {
            OpenCompositionMessage(KEY_NO_MORE_ARMIES);
            return;
        }
        RaiseComposedArmy(*pMarshal);
    }
    // The soldiers handed out are now final. If the snapshot were kept, a later cancel or a change
    // of city would put the old stocks and divisions back.
    m_CompositionStart = SCompositionStart();
    // Both panels go down (the army management panel slides from here).
    CloseArmyManagementPanel();
    m_bArmyPanelOpen = false;
    m_bCityPanelOpen = false;
    m_bCityArmyChosen = false;
}

// Makes the army match the composition: new persons are added, present members left out of it go
// back to the city, and the marshal becomes leader. An army left with no living member is
// disbanded.
void CDDModeWrld::ApplyToExistingArmy(CWorldArmy& army, CPerson& marshal)
{
    CCastle& city = *m_pSelectedCity;
    const bool bAtHand = army.IsNearCastle(&city, WC::NEAR_CITY_DISTANCE);
    for (int nId : *m_pNewArmyPersonIds) {
        CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(nId);
        if (!pPerson || army.m_Persons.Contains(pPerson)) continue;
        // Within 40 of the city new members join at once. Further away they only get the army's id
        // and the travel days as inactive time, and are not yet listed in the army.
        if (bAtHand) {
            city.MoveGeneralToArmy(&army, pPerson, pPerson == &marshal);
        } else if (pPerson->m_nWorldArmyId != army.m_nId) {
            // Someone already on his way to this army doesn't reach this branch, so a second OK
            // doesn't add the travel days again.
            pPerson->m_nWorldArmyId = army.m_nId;
            pPerson->m_nInactiveState += city.GetTravelDays(&city, army.GetPosition());
        }
    }
    // Only the city's present persons can stand in the composition: those walking to the army (recorded
    // as belonging to it, not yet listed) and those away stay as they are.
    for (CPerson* pPerson : CPersonList(army.m_Persons)) {
        // The loop walks a copy of the member list, because persons are taken out of the army
        // inside it.
        if (!pPerson || m_pNewArmyPersonIds->Contains(pPerson->m_nId) || pPerson->m_nInactiveState != 0 ||
            !city.m_Residents.Contains(pPerson) || !pPerson->CanHoldOffice())
            continue;
        // The job is read before the person leaves the army and set again afterwards, so that
        // neither the removal nor the trip to the city can cost him it.
        const int nJob = pPerson->m_nJob;
        army.RemovePerson(pPerson, false);
        city.SendPersonTo(pPerson, &city, army.GetPosition(), true);
        pPerson->SetJobFlag(nJob);
    }
    army.SetLeader(&marshal);
    // An empty member list counts as having no living member too.
    const bool bLiving = std::any_of(army.m_Persons.begin(), army.m_Persons.end(),
                                     [](const CPerson* pPerson) { return pPerson && pPerson->m_bAlive; });
    if (!bLiving) {
        // The icon id comes from the army, so the icon is hidden before the army is disbanded.
        ShowSpriteIfAny(WC::CITY_ARMY_ICON_BASE + army.m_nId, false);
        DisbandArmy(&army);
    }
}

// Raises a land army at the selected city and moves the composition into it, with the marshal
// marked as such. The caller has already checked the army limit and that every composed person
// exists.
CWorldArmy* CDDModeWrld::RaiseComposedArmy(CPerson& marshal)
{
    CCastle& city = *m_pSelectedCity;
    CWorldArmy* pArmy = m_pCampaignData->CreateNewWorldArmy(-1);
    pArmy->InitAt(&city, CWorldArmy::KIND_LAND);
    // The army runs itself if the city is not the player's, or if either of the two automatic
    // policy bits is set for the city.
    pArmy->m_bAutomatic =
        city.GetNationID() != GetPlayerNationID() || (city.m_nPolicyFlags & AUTOMATIC_POLICY) != 0 ? 1 : 0;
    m_nArmyInfoArmyId = pArmy->m_nId;
    for (int nId : *m_pNewArmyPersonIds)
        if (CPerson* pPerson = m_pCampaignData->m_PersonList.FindById(nId))
            city.MoveGeneralToArmy(pArmy, pPerson, pPerson == &marshal);
    pArmy->m_dRaiseFactor = 1.0;
    city.m_ArmiesHome.Add(pArmy);
    // The army takes over the city's defence policy without the temporary bit: 0x10003 becomes
    // 0x3.
    pArmy->m_nAIFlags = city.m_nDefencePolicy & ~TEMPORARY_ARMY_FLAG;
    // The castle passed here is null when the city has no nation or the nation has no castle.
    pArmy->TopUpSupplies(NEW_ARMY_SUPPLY_MONTHS, FindNearestClanCastle(city.GetNation(), pArmy->GetPosition()));
    CreateArmySprites(pArmy);
    // Both map steps work on the army's grid, so they are skipped when there is none or it has no
    // columns.
    if (pArmy->m_pGrid && pArmy->m_pGrid->GetColumns() > 0) {
        m_Geography.FloodReach(*pArmy, *pArmy->m_pGrid);
        m_Geography.ComputeSupplyPath(*pArmy);
    }
    return pArmy;
}

// Drops the composition and leaves create mode. Soldiers go back through the snapshot and not
// person by person, so unit types changed meanwhile are restored too.
void CDDModeWrld::OnArmyCancelRelease()
{
    if (!m_pCampaignData) return;
    // The restore comes first, so that the city status shown at the end is drawn from the restored
    // stocks.
    RestoreCompositionStart();
    SetCreateArmyMode(false);
    m_bCreateArmyMode = false;
    m_bCityArmyChosen = false;
    for (int nId : {WC::MARSHAL_BUTTON_ID, WC::OK_BUTTON_ID, WC::CANCEL_BUTTON_ID}) ShowSpriteIfAny(nId, false);
    SetSpritePressed(WC::CREATE_ARMY_MODE_ID, false);
    // Hidden before the list is cleared below, since the sprite ids are built from its person ids.
    for (int nId : *m_pNewArmyPersonIds) {
        ShowSpriteIfAny(WC::PORTRAIT_BASE + nId, false);
        ShowSpriteIfAny(WC::ENTRY_BASE + nId, false);
    }
    if (m_pSelectedCity)
        for (const CPerson* pPerson : m_pSelectedCity->m_Residents)
            if (pPerson) SetSpritePressed(WC::PERSON_ROW_BASE + pPerson->m_nId, false);
    m_pNewArmyPersonIds->clear();
    ShowNewArmyPortraits(true);
    ShowInUnitTypeBox(nullptr);
    if (CDDScene* pScene = WorkScene()) {
        // The entry badge's id contains the marshal's id, so m_nMarshalId may only be reset after
        // this.
        if (m_nMarshalId != -1) DeleteChild(*pScene, WC::ENTRY_BADGE_BASE + m_nMarshalId);
        DeleteChild(*pScene, WC::PORTRAIT_BADGE_ID);
    }
    // Releasing the army icons keeps them in step with m_bCityArmyChosen, which is already false.
    if (m_pSelectedCity)
        for (const CWorldArmy* pArmy : m_pSelectedCity->m_ArmiesHome)
            if (pArmy) SetSpritePressed(WC::CITY_ARMY_ICON_BASE + pArmy->m_nId, false);
    m_nMarshalId = -1;
    m_bEditingCityArmy = false;
    if (m_pSelectedCity) ShowCityStatus(m_pSelectedCity);
}
