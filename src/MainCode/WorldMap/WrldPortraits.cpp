// Portraits on the world map: portrait sets, their marks, the person sheet on a right click, the
// selected city's portrait and the complaints of the player's residents.
#include "MainCode/WorldMap/DDModeWrld.h"

#include <array>
#include <limits>

#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DlgComplaintNotice.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/Portraits.h"
#include "MainCode/WorldMap/WrldDialogSink.h"
#include "Platform/WindowMessages.h"
#include "System/Log.h"

namespace {

// Person n's image set has the id base + n. The two bases lie 50001 apart, so the tiny and mini
// sets of one person can be loaded side by side as long as person ids stay at or below 50000.
constexpr int TINY_SET_BASE = 2907;
constexpr int MINI_SET_BASE = 52908;

// Portrait sprite families: the first id (person 0); each spans MAX_PERSON_ID + 1 ids.
constexpr std::array<int, 7> PORTRAIT_BASES = {142183, 192184, 242185, 292186, 342187, 392188, 442189};
// This base and the ruler's below also stand in PORTRAIT_BASES. A base changed here alone would
// leave those portraits unknown to GetPortraitPersonId, and a right click on them would open
// nothing.
constexpr int GOVERNOR_PORTRAIT_BASE = 392188;
constexpr int RULER_PORTRAIT_BASE = 442189;
constexpr int CITY_STATUS_FRAME = CDDModeWrld::STATUS_AREA_ID;

// A mark's sprite id is its base plus the person's id, so each kind of mark exists at most once
// per person in a scene. OwnMark deals with the clash when that person has two portraits.
constexpr int TITLE_MARK_BASE = 992215;
constexpr int SPOUSE_MARK_BASE = 1192219;
constexpr int CHILD_MARK_BASE = 1242220;
constexpr int OTHER_FAMILY_MARK_BASE = 1292221;
constexpr int TROOP_MARK_BASE = 792211;
constexpr int TITLE_MARK_SET = 152928;
constexpr int SPOUSE_MARK_SET = 152931;
constexpr int CHILD_MARK_SET = 152932;
constexpr int OTHER_FAMILY_MARK_SET = 152933;
constexpr int TROOP_MARK_SET = 152926;

// The same sprite as INPUT_RELEASE_MOVE in the release handling; the two values must stay equal,
// since both sides read or set the button's pressed column.
constexpr int ARMY_MOVE_BUTTON = 50159;
const CPt2i PORTRAITS_DIALOG_POS(213, 171);

// Guards every sum of base and person id: an id outside the range would land among the sprites or
// sets of another family.
bool IsPersonIdInRange(int nId) { return nId >= 0 && nId <= CDDModeWrld::MAX_PERSON_ID; }

// The portrait's mark with the id, or null. A person's marks have one id each while he may show in two
// portraits at once (the army panel's leader, the unit-type box): a mark made on another portrait is deleted, to
// be made again on this one, the one last decorated.
CDDSprite* OwnMark(CDDScene& scene, const CDDSprite* pPortrait, int nId)
{
    CDDSprite* pMark = scene.GetSprite(nId);
    if (!pMark || pMark->GetParent() == pPortrait) return pMark;
    scene.DeleteSprite(nId, true);
    return nullptr;
}

// The child mark of the portrait with the id, created on first use at the offset (layer 1).
CDDSprite* MarkOf(CDDScene& scene, CDDSprite* pPortrait, int nId, int nSetId, const CPt2i& offset)
{
    // The offset and set count only when the mark is created; a mark already on this portrait
    // comes back as it stands.
    if (CDDSprite* pMark = OwnMark(scene, pPortrait, nId)) return pMark;
    return scene.NewSprite1(pPortrait, nSetId, nId, offset.x, offset.y, 1);
}

} // namespace

// The inverse of base + person id. Sprite 392200 falls in the family starting at 392188 and gives
// person 12; a sprite of no portrait family gives -1.
int CDDModeWrld::GetPortraitPersonId(int nSpriteId)
{
    for (int nBase : PORTRAIT_BASES)
        if (nSpriteId >= nBase && nSpriteId <= nBase + MAX_PERSON_ID) return nSpriteId - nBase;
    return -1;
}

// Returns the id of the person's mini set, loading the picture on first use. Only a null person or
// an id out of range gives -1, which ShowPersonPortrait takes as a reason to make no sprite.
int CDDModeWrld::GetMiniPortraitSet(CPerson* pPerson)
{
    if (!pPerson || !IsPersonIdInRange(pPerson->m_nId)) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: no portrait for person %d\n", pPerson ? pPerson->m_nId : -1);
        return -1;
    }
    const int nId = pPerson->m_nId + MINI_SET_BASE;
    // The scene serves as the cache: a set already registered under this id is not loaded again.
    if (CDDScene* pScene = WorkScene(); pScene && !pScene->GetImageSet(nId)) {
        const std::string file = pPerson->GetPortraitFileName(true);
        // Cuts a four-character extension, so "X17.bmp" becomes "X17" and then "X17Mini.bmp". A
        // name shorter than four characters is kept whole.
        const std::string stem = file.size() >= 4 ? file.substr(0, file.size() - 4) : file;
        NewSet((stem + "Mini.bmp").c_str(), nId, 1, 2, true);
    }
    return nId;
}

// Works as GetMiniPortraitSet does, with its own id range and the "Tiny" file suffix.
int CDDModeWrld::GetTinyPortraitSet(CPerson* pPerson)
{
    if (!pPerson || !IsPersonIdInRange(pPerson->m_nId)) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: no portrait for person %d\n", pPerson ? pPerson->m_nId : -1);
        return -1;
    }
    const int nId = pPerson->m_nId + TINY_SET_BASE;
    if (CDDScene* pScene = WorkScene(); pScene && !pScene->GetImageSet(nId)) {
        const std::string file = pPerson->GetPortraitFileName(true);
        const std::string stem = file.size() >= 4 ? file.substr(0, file.size() - 4) : file;
        NewSet((stem + "Tiny.bmp").c_str(), nId, 1, 2, true);
    }
    return nId;
}

// Puts the person's star, family and troop marks on the portrait as child sprites. Repeated calls
// reuse marks already there and refresh them. A null argument, no scene or an id out of range
// leaves everything untouched.
void CDDModeWrld::DecoratePortrait(CDDSprite* pPortrait, CPerson* pPerson)
{
    CDDScene* pScene = WorkScene();
    if (!pPortrait || !pPerson || !pScene || !IsPersonIdInRange(pPerson->m_nId)) return;
    const int nPerson = pPerson->m_nId;
    // Star and family marks take the portrait's visibility at the moment of the call, so one added
    // to a hidden portrait does not show by itself.
    const bool bShown = !pPortrait->IsHidden();
    const SPortraitPerson shown = GAME_GetPortraitPerson(*pPerson);
    if (shown.nRewardStars >= 1)
        if (CDDSprite* pTitle = MarkOf(*pScene, pPortrait, nPerson + TITLE_MARK_BASE, TITLE_MARK_SET, {5, 53})) {
            // Columns count from 0 and stop at five stars: 1 star gives column 0, 3 give column 2,
            // and 7 give column 4.
            pTitle->SetCol(std::min(shown.nRewardStars, 5) - 1);
            pTitle->SetVisible(bShown);
        }
    // Ties a family icon value to the sprite id base and image set of its mark.
    struct SFamilyMark {
        int nIcon;
        int nBase;
        int nSet;
    };
    static constexpr SFamilyMark FAMILY_MARKS[] = {{PORTRAIT_ICON_SPOUSE, SPOUSE_MARK_BASE, SPOUSE_MARK_SET},
                                                   {PORTRAIT_ICON_CHILD, CHILD_MARK_BASE, CHILD_MARK_SET},
                                                   {PORTRAIT_ICON_OTHER_FAMILY, OTHER_FAMILY_MARK_BASE,
                                                    OTHER_FAMILY_MARK_SET}};
    for (const SFamilyMark& mark : FAMILY_MARKS)
        if (shown.nFamilyIcon == mark.nIcon)
            if (CDDSprite* pMark = MarkOf(*pScene, pPortrait, nPerson + mark.nBase, mark.nSet, {2, 2}))
                pMark->SetVisible(bShown);
    // Unit type -1 means there is none to show; the grade flag must be set as well.
    if (shown.nUnitType != -1 && shown.bShowsGrade) {
        // MarkOf is not used here because a new troop mark needs extra setup: it starts hidden and
        // nothing in this method shows it. One that already exists keeps its current visibility
        // and gets only a new picture.
        CDDSprite* pTroop = OwnMark(*pScene, pPortrait, nPerson + TROOP_MARK_BASE);
        if (!pTroop) {
            pTroop = pScene->NewSprite1(pPortrait, TROOP_MARK_SET, nPerson + TROOP_MARK_BASE, -10, -23, 1);
            if (pTroop) {
                pTroop->SetKeepsOwnVisibility(true);
                pTroop->SetVisible(false);
            }
        }
        if (pTroop) {
            const CPt2i cell = GAME_GetSkillIconCell(shown.nUnitType, shown.nUnitTypeSkill);
            pTroop->SetCol(cell.x);
            pTroop->SetRow(cell.y);
        }
    }
}

// Takes ownership of the dialog. With a scene it is opened there; without one it is kept in
// m_pHeadlessDialog, replacing what was held before.
void CDDModeWrld::OpenMapDialog(std::unique_ptr<CDDDialog> pDialog)
{
    if (!pDialog) return;
    // The sink has to be told first: after either move below, pDialog is empty and could not be
    // dereferenced.
    if (m_pDialogSink) m_pDialogSink->OnDialogRaised(*pDialog, "", false);
    if (GetScene())
        NewDialog(std::move(pDialog));
    else
        m_pHeadlessDialog = std::move(pDialog);
}

void CDDModeWrld::ShowPersonalInfo(CPerson* pPerson)
{
    if (!pPerson) return;
    OpenMapDialog(std::make_unique<CDDDlgPersonnelInfo>(CDDDlgPersonnelInfo::BACKGROUND, PORTRAITS_DIALOG_POS, pPerson,
                                                        m_pCampaignData.get(), this, false, false, false, nullptr, 1,
                                                        false, false, false, true));
}

// Cancels the move mode if it is on, then opens the person sheet if the click hit a portrait of
// one of the player's people. One click can do both, and the message goes on to the default
// procedure in either case.
MSG_RESULT CDDModeWrld::OnRightButtonDown(WINDOW_HANDLE hWindow, uint32_t nMessage, MSG_WPARAM wParam,
                                          MSG_LPARAM lParam)
{
    // Each half is read as a signed 16-bit number, so 0xFFFF becomes -1 and not 65535 when the
    // pointer is left of or above the window's client area.
    const CPt2i point(static_cast<int16_t>(lParam & 0xFFFF), static_cast<int16_t>((lParam >> 16) & 0xFFFF));
    CDDScene* pScene = WorkScene();
    CDDSprite* pSprite = GetSpriteAtPoint(point);
    if (!m_bArmyPanelOpen && m_bArmyInfoPanelUp && m_bArmyMoveMode) {
        m_bArmyMoveMode = false;
        // ClickOrdersMove reads column 1 as Move pressed, so the button is released together with
        // the mode flag.
        if (CDDSprite* pMove = pScene ? pScene->GetSprite(ARMY_MOVE_BUTTON) : nullptr) pMove->SetCol(0);
        if (m_pSelectedArmy) {
            m_pSelectedArmy->m_Path.clear();
            // Out of move mode the pointer plans no route: its preview goes from the map with the path.
            DropPlannedPath(*m_pSelectedArmy);
            ShowPlannedPath(m_pSelectedArmy);
        }
    }
    const int nPersonId = pSprite ? GetPortraitPersonId(pSprite->GetID()) : -1;
    CPerson* pPerson = nPersonId >= 0 && m_pCampaignData ? m_pCampaignData->m_PersonList.FindById(nPersonId) : nullptr;
    if (pPerson && pPerson->m_nNationId == GetPlayerNationID()) ShowPersonalInfo(pPerson);
    return PLAT_DefWindowProc(hWindow, nMessage, wParam, lParam);
}

// Shows the portrait sprite, creating it on first use. For an existing sprite the person, parent,
// place and size are ignored, so the id passed must already belong to that person and place.
void CDDModeWrld::ShowPersonPortrait(int nSpriteId, CPerson* pPerson, CDDSprite* pParent, int x, int y, bool bTiny)
{
    CDDScene* pScene = WorkScene();
    if (!pScene || !pPerson) return;
    CDDSprite* pPortrait = pScene->GetSprite(nSpriteId);
    if (!pPortrait) {
        const int nSet = bTiny ? GetTinyPortraitSet(pPerson) : GetMiniPortraitSet(pPerson);
        if (nSet < 0) return;
        pPortrait = pParent ? pScene->NewSprite1(pParent, nSet, nSpriteId, x, y, 1)
                            : pScene->NewSprite1(nSet, nSpriteId, x, y, 1);
        if (!pPortrait) return;
        pPortrait->SetKeepsOwnVisibility(true);
    }
    pPortrait->SetVisible(true);
}

// With a city, shows its ruler (capital) or governor (other cities). With null, hides the portrait
// of m_pSelectedCity, so that call must come before the selection changes: ClickMap and ClickCity
// both make it ahead of SetSelectedCity, or the old portrait would stay up.
void CDDModeWrld::ShowCityPortrait(CCastle* pCity)
{
    CDDScene* pScene = WorkScene();
    if (!pScene || !m_pCampaignData) return;
    if (!pCity) {
        m_nCityPortraitSpriteId = -1;
        const CCastle* pSelected = m_pSelectedCity;
        if (!pSelected) return;
        const CNation* pClan = pSelected->GetNation();
        int nId = -1;
        // The same choice as when showing. With no ruler or governor the id falls one below the
        // family's first, which is no portrait of that family.
        if (pSelected->IsCapital())
            nId = pClan && pClan->m_pRuler ? pClan->m_pRuler->m_nId + RULER_PORTRAIT_BASE : RULER_PORTRAIT_BASE - 1;
        else
            nId = pSelected->GetGovernor() ? pSelected->GetGovernor()->m_nId + GOVERNOR_PORTRAIT_BASE
                                           : GOVERNOR_PORTRAIT_BASE - 1;
        if (CDDSprite* pShown = pScene->GetSprite(nId)) pShown->SetVisible(false);
        return;
    }
    // The portrait becomes a child of this frame, so the frame must exist first; ClickCity sets up
    // the status frame and area before it asks for the portrait.
    CDDSprite* pFrame = pScene->GetSprite(CITY_STATUS_FRAME);
    if (!pFrame) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: no city status area for the city portrait\n");
        return;
    }
    const CNation* pClan = pCity->GetNation();
    CPerson* pShown = nullptr;
    int nBase = 0;
    if (pCity->IsCapital()) {
        pShown = pClan ? pClan->m_pRuler : nullptr;
        nBase = RULER_PORTRAIT_BASE;
    } else {
        pShown = pCity->GetGovernor();
        nBase = GOVERNOR_PORTRAIT_BASE;
    }
    if (!pShown) return;
    if (!IsPersonIdInRange(pShown->m_nId)) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: person id %d out of range, no portrait\n", pShown->m_nId);
        return;
    }
    ShowPersonPortrait(pShown->m_nId + nBase, pShown, pFrame, 345, 75, false);
    // Governor 12 gives sprite 392200, which GetPortraitPersonId turns back into 12 on a right
    // click.
    m_nCityPortraitSpriteId = pShown->m_nId + nBase;
}

// Lets the first resident with something to complain about speak. False means that no one did, and
// ClickCityAlarm then opens the city's management instead.
bool CDDModeWrld::ShowFirstComplaint(int nCityId)
{
    CCastle* pCity = m_pCampaignData ? m_pCampaignData->m_CastleList.FindByID(nCityId) : nullptr;
    if (!pCity || pCity->m_nNationId != GetPlayerNationID()) {
        LOG_Write(LOG_LEVEL_WARNING, "World map: complaints of city %d, which is not the player's: none shown\n",
                  nCityId);
        return false;
    }
    CPersonList residents;
    pCity->CollectPersons(residents, false, false, std::numeric_limits<int>::min(), true);
    CPersonList speakers;
    residents.CollectByAIMarks(1, speakers);
    residents.CollectByAIMarks(2, speakers);
    for (CPerson* pPerson : speakers) {
        if (!pPerson) continue;
        // Clears bit 2 and keeps the others, so marks of 3 become 1. This happens before the
        // grievance is tested, so a resident with nothing to say loses the bit too, while those
        // after the first speaker keep theirs.
        pPerson->m_nAIMarks &= ~2;
        const int nFlags = pPerson->m_Memory.GetNewComplaintFlags(6);
        if (nFlags != 0 && pPerson->HasPendingGrievance())
            return ShowComplaintNotice(pPerson, CPerson::PickFirstProblemFlag(nFlags));
    }
    return false;
}

// True means the complaint counts as voiced, even in quiet mode where no dialog is made; only a
// null person gives false.
bool CDDModeWrld::ShowComplaintNotice(CPerson* pPerson, int nProblem)
{
    if (!pPerson) return false;
    const int nText = pPerson->GetComplaintText(nProblem);
    if (!m_bQuietMode) OpenMapDialog(std::make_unique<CDlgComplaintNotice>(PORTRAITS_DIALOG_POS, pPerson, nText, this));
    return true;
}
