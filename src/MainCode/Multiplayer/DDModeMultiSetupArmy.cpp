// The lobby's army of generals: the panel, hiring and dismissing, the commander, the saved profile.
#include "MainCode/Multiplayer/DDModeMultiSetup.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "Engine/DDCmb.h"
#include "Engine/DDImageSet.h"
#include "Engine/DDScene.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/SoldierBuying.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgMultisetupAvailableGenerals.h"
#include "MainCode/Dialogs/DDDlgPersonnelInfo.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Dialogs/DlgHeadsCut.h"
#include "MainCode/Multiplayer/NetMessageCatalogue.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/Portraits.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Sets 6 and 7 lie below the header's image sets, which start at 8, so the panel's pictures do not
// replace the preview, ready or colour sets.
constexpr int ARMY_HOLDER_SET = 7;
constexpr int ARMY_NEW_GENERAL_SET = 6;
constexpr int ARMY_REFILL_SET = 50034;
constexpr int ARMY_DISBAND_SET = 50035;
constexpr int ARMY_UNIT_ICON_SET = 50037;
constexpr int ARMY_HOLDER_LAYER = 5;
constexpr int ARMY_PORTRAIT_LAYER = 10;
constexpr int ARMY_PORTRAIT_FONT = 30;
constexpr int ARMY_REFILL_TOOLTIP = 4183;
constexpr int ARMY_DISBAND_TOOLTIP = 4182;
// The personnel sheet and the refill both get this value, so soldiers bought either way are bought
// under the same cost kind.
constexpr int ARMY_COST_KIND = 9;
// The refill buys each general at most this share of his unit type's maximum.
constexpr int REFILL_CAP_PERCENT = 25;
const CPt2i ARMY_LABEL_OFFSET(4, 63);
constexpr int ARMY_UNIT_ICON_MARGIN = 2;
const CPt2i ARMY_DIALOG_AT(213, 171);

// Formats through a narrow buffer and widens it character by character, which is right for the
// ASCII that a number format yields. The format must take exactly one long. "%9ld" pads on the
// left to nine places, so 500 becomes six spaces and "500".
std::u16string ArmyNumber(const char* pszFormat, long n)
{
    char sz[32];
    std::snprintf(sz, sizeof(sz), pszFormat, n);
    return std::u16string(sz, sz + std::char_traits<char>::length(sz));
}

// The default is returned only for an absent key, so a stored 0 stays distinct from "nothing
// stored" when the default is -1.
int ArmyLookup(const CUIntMap& map, int nKey, int nDefault)
{
    int32_t nValue = 0;
    return map.Lookup(static_cast<uint32_t>(nKey), nValue) ? nValue : nDefault;
}

} // namespace

// Hiring and the closing of the sheet both price a general through here, so the sum charged and
// the sum kept for a refund follow one rule.
int CDDModeMultiSetup::GetGeneralPrice(const CPerson& general)
{
    return CDDDlgMultisetupAvailableGenerals::CostOf(const_cast<CPerson&>(general));
}

int CDDModeMultiSetup::GetHolderOf(const CPerson& general) const
{
    return ArmyLookup(m_HolderOfGeneral, general.m_nId, -1);
}

// Builds the holders, numbers 31 to 42, and the three buttons. The free-holder list is filled in
// ascending order here, and PlaceGeneral relies on that order to take the leftmost free place
// first.
void CDDModeMultiSetup::BuildArmyPanel()
{
    CDDScene* pScene = GetScene();
    if (!pScene) return;
    CDDImageSet* pHolderSet = pScene->NewImageSet("images\\wrld\\dlgCityMain_icon_PortraitHolder.bmp",
                                                  ARMY_HOLDER_SET, 1, 1, nullptr, true);
    // The unit icon set is loaded only when the scene does not have it yet.
    if (!pScene->GetImageSet(ARMY_UNIT_ICON_SET))
        pScene->NewImageSet("images\\cmn\\cmn_icon_DivType.bmp", ARMY_UNIT_ICON_SET, 5, 5, nullptr, true);
    m_FreeHolders.clear();
    for (int k = 0; k < HOLDER_COUNT; ++k) {
        CDDSprite* pHolder = pScene->NewSprite2(pHolderSet, FIRST_HOLDER + k, 0, 0, ARMY_HOLDER_LAYER);
        // A holder whose sprite could not be made stays out of the free list, so no general is
        // placed on it. The army can then be full with fewer than twelve generals.
        if (!pHolder) continue;
        const int w = pHolder->GetWidth(), h = pHolder->GetHeight();
        // Two rows of six. With holders 60 wide and 80 high, k = 7 is column 1 of row 1 and stands
        // at x = 57 + 65 = 122, y = 430 + 90 = 520.
        pHolder->SetPosition(57 + (k % 6) * (w + 5), 430 + (k / 6) * (h + 10));
        m_FreeHolders.push_back(FIRST_HOLDER + k);
    }
    if (CDDCmb* pRefill = pScene->NewCmb3("images\\wrld\\dlgCityMain_btn_ArmyReFill.bmp", ARMY_REFILL_SET,
                                          REFILL_BUTTON, 518, 554, -1, true))
        pScene->NewTooltip(pRefill, DLG_GetTextBlock(ARMY_REFILL_TOOLTIP));
    if (CDDCmb* pDisband = pScene->NewCmb3("images\\wrld\\dlgCityMain_btn_ArmyDisband.bmp", ARMY_DISBAND_SET,
                                           DISBAND_BUTTON, 558, 554, -1, true))
        pScene->NewTooltip(pDisband, DLG_GetTextBlock(ARMY_DISBAND_TOOLTIP));
    if (CDDCmb* pNew = pScene->NewCmb3("images\\wrld\\dlgCityMain_btn_PortraitHolder_NewGeneral.bmp",
                                       ARMY_NEW_GENERAL_SET, NEW_GENERAL_BUTTON, 519, 449, -1, true))
        pNew->SetLabels(FRONTEND_MakeLabel("LOCALTEXT_MULTISETUP_SHOW_AVAILABLE_GENERALS", NEW_GENERAL_BUTTON,
                                           CPt2i(0, 3)),
                        nullptr);
}

// The type must come first, ahead of the army. A failure of either write gives an empty vector,
// which cannot be mistaken for a message because a written one holds at least its type.
std::vector<uint8_t> CDDModeMultiSetup::BuildGeneralsMessage(const CPersonList& army)
{
    CFile file;
    file.OpenMemoryWrite();
    if (!file.WriteValue(NETMSG_GENERALS) || !army.Write(file, false)) return {};
    return file.GetMemory();
}

// The army lock is held from the writing to the sending, so the list cannot change under the
// writer in a thread that honours the lock. The mutex is recursive, so a caller that already holds
// it, such as CloseSheet, may call this.
bool CDDModeMultiSetup::SendGenerals(int nSlot)
{
    std::lock_guard<std::recursive_mutex> armies(m_csArmies);
    const std::vector<uint8_t> message = BuildGeneralsMessage(m_Army);
    if (message.empty()) {
        LOG_Write(LOG_LEVEL_ERROR, "lobby: the army could not be written for sending\n");
        return false;
    }
    return SendLobbyMessage(nSlot, message);
}

// Clones a general by writing it to memory and reading it back, then gives the clone an id of its
// own. Returns null when either step fails. The caller owns the result and should hold m_csArmies,
// since the army is searched for the highest id.
CPerson* CDDModeMultiSetup::CopyGeneral(const CPerson& source)
{
    CFile out;
    out.OpenMemoryWrite();
    if (!const_cast<CPerson&>(source).Write(out)) return nullptr;
    CFile in;
    in.OpenMemory(out.GetMemory().data(), out.GetMemory().size());
    std::unique_ptr<CPerson> pCopy = CPerson::ReadNew(in);
    if (!pCopy) {
        LOG_Write(LOG_LEVEL_ERROR, "lobby: general %d could not be copied\n", source.m_nId);
        return nullptr;
    }
    // Without a slot yet, the ids are given out as for slot 0; RebaseGeneralIds can move them into
    // the right range later.
    const int nSlot = std::max(GetLocalSlot(), 0);
    int nId = nSlot * SLOT_ID_RANGE;
    // The new id is one above the highest in the army, and gaps are not reused. In slot 1 an empty
    // army gives 50000, and an army of 50000 and 50003 gives 50004.
    for (const CPerson* pGeneral : m_Army)
        if (pGeneral) nId = std::max(nId, pGeneral->m_nId + 1);
    pCopy->m_nId = nId;
    pCopy->SetJobFlag(JOB_GENERAL);
    // The clone no longer carries the pool general's id, so that id is handed over separately.
    CDDDlgMultisetupAvailableGenerals::SetCopiedFrom(*pCopy, source.m_nId);
    pCopy->StoreBaseAbilities();
    return pCopy.release();
}

// Keeps the rule GetCommanderOfSlot depends on: with 50001 as commander, general 50000 gets
// superior 50001 and general 50001 gets -1. Passing -1 leaves the whole army without a superior.
// Callers here hold m_csArmies.
void CDDModeMultiSetup::SetCommander(int nCommanderId)
{
    m_nCommanderId = nCommanderId;
    for (CPerson* pGeneral : m_Army)
        if (pGeneral) pGeneral->m_nLordId = pGeneral->m_nId == nCommanderId ? -1 : nCommanderId;
}

// Takes a general out of the army, refunds his stored price, closes the gap he leaves in the
// holders and tells the other side. A null pointer or a general outside the army changes nothing,
// so a second call for the same general refunds nothing.
void CDDModeMultiSetup::RemoveGeneral(CPerson* pGeneral)
{
    if (!pGeneral) return;
    {
        std::lock_guard<std::recursive_mutex> armies(m_csArmies);
        if (!m_Army.Contains(pGeneral)) return;
        // The list must give the general up without deleting him, because m_DismissedGenerals
        // becomes his owner on the next line. That also keeps pGeneral valid for the rest of this
        // method.
        m_Army.Remove(pGeneral, false);
        m_DismissedGenerals.emplace_back(pGeneral);
        // The refund is what CloseSheet stored under this id; a general with no stored price gives
        // back 0. The entry is removed afterwards so that the id leaves no old price behind.
        m_nMoney += ArmyLookup(m_CostOfGeneral, pGeneral->m_nId, 0);
        m_CostOfGeneral.Remove(static_cast<uint32_t>(pGeneral->m_nId));
        ShowMoney();
        const int nHolder = GetHolderOf(*pGeneral);
        if (nHolder != -1) {
            m_HolderOfGeneral.Remove(static_cast<uint32_t>(pGeneral->m_nId));
            // The holder goes into the free list before CloseHolderGap runs, which swaps it for
            // the last holder vacated when portraits move up.
            m_FreeHolders.push_back(nHolder);
            SortFreeHolders();
            if (CDDScene* pScene = GetScene()) pScene->DeleteSprite(FIRST_PORTRAIT + pGeneral->m_nId, true);
            CloseHolderGap(nHolder);
        }
        // This must follow the closing of the gap. If the commander stood on the first holder, the
        // next general has moved there by now and takes over; before the move the holder would be
        // empty and the army would get no commander.
        if (pGeneral->m_nId == m_nCommanderId) {
            const CPerson* pFirst = GetGeneralInHolder(0);
            SetCommander(pFirst ? pFirst->m_nId : -1);
        }
        m_bNewGeneralPending = false;
    }
    SendGenerals(-1);
}

// Keeps the list ascending and free of duplicates, so that its front is the lowest free holder.
// 35, 31, 35 becomes 31, 35.
void CDDModeMultiSetup::SortFreeHolders()
{
    std::vector<int> holders(m_FreeHolders.begin(), m_FreeHolders.end());
    std::sort(holders.begin(), holders.end());
    holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
    m_FreeHolders.clear();
    for (int n : holders) m_FreeHolders.push_back(n);
}

// Dismisses the whole army at once. Unlike RemoveGeneral it closes no gaps and sums no refunds:
// every holder becomes free and the money returns to the starting sum, whatever was spent.
void CDDModeMultiSetup::DisbandArmy()
{
    {
        std::lock_guard<std::recursive_mutex> armies(m_csArmies);
        CDDScene* pScene = GetScene();
        for (CPerson* pGeneral : m_Army) {
            if (!pGeneral) continue;
            // The holder is looked up before m_HolderOfGeneral is cleared below; afterwards every
            // lookup would give -1 and the holders would be lost to the free list.
            const int nHolder = GetHolderOf(*pGeneral);
            if (pScene) {
                pScene->DeleteSprite(FIRST_PORTRAIT + pGeneral->m_nId, true);
                const std::string tiny = CDlgHeadsCut::GetTinyPortraitPath(pGeneral->GetPortraitFileName(false));
                // The portrait's image set goes as well; GetPortraitSprite loads it again when a
                // general with that picture is next placed.
                pScene->DeleteImageSet(IMAGES_FIRST_PORTRAIT + GetPortraitIndex(tiny.c_str()), true);
            }
            if (nHolder != -1) m_FreeHolders.push_back(nHolder);
            m_DismissedGenerals.emplace_back(pGeneral);
        }
        m_HolderOfGeneral.Clear();
        SortFreeHolders();
        // The generals belong to m_DismissedGenerals by now, so the list is emptied without
        // deleting them.
        m_Army.Clear(false);
        m_CostOfGeneral.Clear();
        m_nCommanderId = -1;
        m_bNewGeneralPending = false;
        // The dragged portrait may be one of the sprites just deleted, so the pointer is dropped.
        m_pDraggedPortrait = nullptr;
    }
    SendGenerals(-1);
    m_nMoney = m_SessionInfo.m_GameInfo.m_nStartingMoney;
}

// Moves each general behind the freed holder one place forward, in the map and on the screen. If
// 32 is freed while 33 and 34 are taken, 33 moves to 32 and 34 to 33; then 32 leaves the free list
// and 34 enters it.
void CDDModeMultiSetup::CloseHolderGap(int nHolder)
{
    CDDScene* pScene = GetScene();
    int nHighestMoved = -1;
    // Generals in holder order, so that each moves into the place the one before it left.
    for (int nFrom = nHolder + 1; nFrom < FIRST_HOLDER + HOLDER_COUNT; ++nFrom) {
        CPerson* pGeneral = GetGeneralInHolder(nFrom - FIRST_HOLDER);
        if (!pGeneral) continue;
        m_HolderOfGeneral.Set(static_cast<uint32_t>(pGeneral->m_nId), nFrom - 1);
        CDDSprite* pPortrait = pScene ? pScene->GetSprite(FIRST_PORTRAIT + pGeneral->m_nId) : nullptr;
        CDDSprite* pPlace = pScene ? pScene->GetSprite(nFrom - 1) : nullptr;
        if (pPortrait && pPlace) pPortrait->SetPosition(pPlace->GetX(), pPlace->GetY());
        nHighestMoved = nFrom;
    }
    // Nobody stood behind the freed holder, so it stays in the free list as it is.
    if (nHighestMoved == -1) return;
    m_FreeHolders.remove(nHolder);
    m_FreeHolders.push_back(nHighestMoved);
    SortFreeHolders();
}

// Replaces any portrait the general already has, so it can be called again for the same one. Ids
// from 0 to 99999 give portrait sprites 44 to 100043, just below the ready icons that start at
// 100045.
CDDSprite* CDDModeMultiSetup::GetPortraitSprite(CPerson* pGeneral, int nHolder)
{
    CDDScene* pScene = GetScene();
    if (!pScene || !pGeneral) return nullptr;
    const CDDSprite* pHolder = pScene->GetSprite(nHolder);
    const std::string tiny = CDlgHeadsCut::GetTinyPortraitPath(pGeneral->GetPortraitFileName(false));
    // The set number comes from the picture, not the general, so generals with the same portrait
    // share one set.
    const int nSetID = IMAGES_FIRST_PORTRAIT + GetPortraitIndex(tiny.c_str());
    CDDImageSet* pSet = pScene->GetImageSet(nSetID);
    // A tiny portrait holds two cells side by side (plain, chosen): the card shows the first.
    if (!pSet) pSet = pScene->NewImageSet(tiny.c_str(), nSetID, 1, 2, nullptr, false);
    pScene->DeleteSprite(FIRST_PORTRAIT + pGeneral->m_nId, true);
    CDDSprite* pPortrait = pScene->NewPortraitSprite(
        pSet, FIRST_PORTRAIT + pGeneral->m_nId, pGeneral->GetDisplayName().c_str(), ARMY_PORTRAIT_FONT,
        pHolder ? pHolder->GetX() : 0, pHolder ? pHolder->GetY() : 0, ARMY_PORTRAIT_LAYER, ARMY_LABEL_OFFSET);
    SetPortraitUnitIcon(pPortrait, pGeneral);
    return pPortrait;
}

void CDDModeMultiSetup::SetPortraitUnitIcon(CDDSprite* pPortrait, const CPerson* pGeneral)
{
    CDDScene* pScene = GetScene();
    if (!pScene || !pPortrait || !pGeneral) return;
    // The old icon is deleted before the type is checked, so a general whose unit type is outside
    // 0 to 4 ends up with no icon rather than an outdated one.
    pScene->DeleteSprite(FIRST_UNIT_ICON + pGeneral->m_nId, true);
    const int nType = pGeneral->m_nUnitType;
    if (nType < 0 || nType > 4) return;
    // In the card's top right corner: above the card it would cover the money line.
    const CDDImageSet* pIconSet = pScene->GetImageSet(ARMY_UNIT_ICON_SET);
    const CDDSprite* pHolder = pScene->GetSprite(GetHolderOf(*pGeneral));
    const int nCardWidth = pHolder ? pHolder->GetWidth() : pPortrait->GetWidth();
    // With a card 60 wide and an icon cell 16 wide, the icon stands at 60 - 16 - 2 = 42.
    const int dx = nCardWidth - (pIconSet ? pIconSet->GetCellWidth() : 0) - ARMY_UNIT_ICON_MARGIN;
    CDDSprite* pIcon =
        pScene->NewSprite1(pPortrait, ARMY_UNIT_ICON_SET, FIRST_UNIT_ICON + pGeneral->m_nId, dx, ARMY_UNIT_ICON_MARGIN, 1);
    if (!pIcon) return;
    const CPt2i cell = GAME_GetSkillIconCell(nType, pGeneral->GetUnitTypeSkill(nType));
    pIcon->SetCol(cell.x);
    pIcon->SetRow(cell.y);
}

// A newly hired general whose sheet is still open has no holder and no portrait yet, so he is
// passed over.
void CDDModeMultiSetup::RefreshPortraits()
{
    CDDScene* pScene = GetScene();
    if (!pScene) return;
    std::lock_guard<std::recursive_mutex> armies(m_csArmies);
    for (CPerson* pGeneral : m_Army)
        if (pGeneral && GetHolderOf(*pGeneral) != -1)
            SetPortraitUnitIcon(pScene->GetSprite(FIRST_PORTRAIT + pGeneral->m_nId), pGeneral);
}

// Searches the army through the holder map; n counts from 0, so n = 0 is holder 31. It takes no
// lock itself.
CPerson* CDDModeMultiSetup::GetGeneralInHolder(int n) const
{
    for (CPerson* pGeneral : m_Army)
        if (pGeneral && GetHolderOf(*pGeneral) == FIRST_HOLDER + n) return pGeneral;
    return nullptr;
}

// The local commander is known directly. The other side's is worked out from the superiors in its
// received army, since only the generals themselves are sent.
int CDDModeMultiSetup::GetCommanderOfSlot(int nSlot)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT) return -1;
    if (nSlot == GetLocalSlot()) return m_nCommanderId;
    std::lock_guard<std::recursive_mutex> armies(m_csArmies);
    const CPersonList& army = m_ReceivedArmies[nSlot];
    // A lone general is his own commander and has superior -1, so the search below would not find
    // him.
    if (army.size() == 1) return (*army.begin()) ? (*army.begin())->m_nId : -1;
    for (const CPerson* pGeneral : army)
        if (pGeneral && pGeneral->m_nLordId >= 0) return pGeneral->m_nLordId;
    return -1;
}

void CDDModeMultiSetup::RebaseGeneralIds()
{
    const int nBase = std::max(GetLocalSlot(), 0) * SLOT_ID_RANGE;
    std::set<int> taken;
    for (CPerson* pGeneral : m_Army) {
        if (!pGeneral) continue;
        const int nOld = pGeneral->m_nId;
        // Keeps the id's rest within the slot range and moves it to this slot's base: for slot 1,
        // 3 becomes 50003. Adding the range before the second remainder keeps the rest from being
        // negative, so -1 gives 49999.
        int nId = nBase + ((nOld % SLOT_ID_RANGE) + SLOT_ID_RANGE) % SLOT_ID_RANGE;
        // Two ids of one rest would meet: the later one takes the next free id.
        while (taken.count(nId)) nId = nId + 1 < nBase + SLOT_ID_RANGE ? nId + 1 : nBase;
        taken.insert(nId);
        if (m_nCommanderId == nOld) m_nCommanderId = nId;
        pGeneral->m_nId = nId;
    }
}

void CDDModeMultiSetup::OpenPersonnelInfo(CPerson* pGeneral)
{
    if (!pGeneral) return;
    // A missing local player counts as not ready.
    const bool bNotReady = !m_pLocalPlayer || !m_pLocalPlayer->m_bReady;
    // The sheet gets the address of m_nMoney, so what it charges lands in the lobby's own sum and
    // CloseSheet only has to show it again.
    auto pSheet = std::make_unique<CDDDlgPersonnelInfo>(CDDDlgPersonnelInfo::BACKGROUND, ARMY_DIALOG_AT, pGeneral,
                                                        nullptr, nullptr, bNotReady, true, bNotReady, &m_nMoney,
                                                        ARMY_COST_KIND, m_bNewGeneralPending, true, true, true);
    NewDialog(std::move(pSheet));
}

void CDDModeMultiSetup::ShowMoney()
{
    if (CDDScene* pScene = GetScene())
        if (CTextBlock* pMoney = pScene->GetText(TEXT_MONEY)) pMoney->SetText(ArmyNumber("%9ld", m_nMoney).c_str());
}

// Does nothing when no holder is free. The holder must be in the map before the portrait is made,
// because the portrait's unit icon looks up its holder there.
void CDDModeMultiSetup::PlaceGeneral(CPerson* pGeneral)
{
    if (!pGeneral || m_FreeHolders.empty()) return;
    const int nHolder = m_FreeHolders.front();
    m_FreeHolders.remove(nHolder);
    m_HolderOfGeneral.Set(static_cast<uint32_t>(pGeneral->m_nId), nHolder);
    GetPortraitSprite(pGeneral, nHolder);
}

// Without a campaign or a local player the pool stays empty, and HireGeneral then refuses every
// id.
void CDDModeMultiSetup::FillPool()
{
    m_Pool.Clear(false);
    if (!m_pCampaign || !m_pLocalPlayer) return;
    m_pCampaign->m_PersonList.CollectHistoricalOfNation(m_Pool, m_pLocalPlayer->m_nClan, true);
}

// Both tests are needed: a new general counts in the army before he has a holder, and there are
// fewer than twelve holders when a holder sprite could not be made.
bool CDDModeMultiSetup::IsArmyFull() const
{
    return m_Army.size() >= static_cast<size_t>(MAX_GENERALS) || m_FreeHolders.empty();
}

void CDDModeMultiSetup::OpenAvailableGenerals()
{
    if (!m_pCampaign || !m_pLocalPlayer) return;
    if (IsArmyFull()) {
        LOG_Write(LOG_LEVEL_WARNING, "lobby: the army holds %d generals and no holder is free: no general is hired\n",
                  static_cast<int>(m_Army.size()));
        return;
    }
    CNation* pClan = m_pCampaign->m_NationList.FindByID(m_pLocalPlayer->m_nClan);
    if (!pClan) return;
    auto pDialog = std::make_unique<CDDDlgMultisetupAvailableGenerals>(m_Pool, m_Army, pClan, m_nMoney);
    pDialog->m_nQuestionTag = TAG_AVAILABLE_GENERALS;
    NewDialog(std::move(pDialog));
}

// nPersonId is the id of a general in the pool, not of one in the army. The copy joins the army
// and is paid for here, but he gets his holder, and as the first general the command, only when
// his sheet closes.
void CDDModeMultiSetup::HireGeneral(int nPersonId)
{
    CPerson* pSource = nullptr;
    for (CPerson* pCandidate : m_Pool)
        if (pCandidate && pCandidate->m_nId == nPersonId) pSource = pCandidate;
    if (!pSource || !m_pLocalPlayer) {
        LOG_Write(LOG_LEVEL_ERROR, "lobby: general %d is not among the generals to hire\n", nPersonId);
        return;
    }
    const int nPrice = GetGeneralPrice(*pSource);
    // Space and money are checked here again, whatever the dialog offered. A price equal to the
    // money is accepted and leaves 0.
    if (IsArmyFull() || nPrice > m_nMoney) {
        LOG_Write(LOG_LEVEL_WARNING, "lobby: general %d refused (army of %d, price %d, money %d)\n", nPersonId,
                  static_cast<int>(m_Army.size()), nPrice, m_nMoney);
        return;
    }
    CPerson* pGeneral = nullptr;
    {
        std::lock_guard<std::recursive_mutex> armies(m_csArmies);
        pGeneral = CopyGeneral(*pSource);
        if (!pGeneral) return;
        // An empty army has no commander, so the first general starts with superior -1, and
        // CloseSheet then finds -1 and appoints him.
        if (m_Army.empty()) m_nCommanderId = -1;
        pGeneral->m_nLordId = m_nCommanderId;
        m_Army.Add(pGeneral);
        // Must be set before the sheet opens: OpenPersonnelInfo passes it on, and CloseSheet uses
        // it to tell a new general from one merely looked at.
        m_bNewGeneralPending = true;
        m_nMoney -= nPrice;
    }
    // Shown at once: a sheet closed without buying soldiers would leave the old sum on the screen.
    ShowMoney();
    OpenPersonnelInfo(pGeneral);
    pGeneral->SetNation(m_pLocalPlayer->m_nClan);
    const CNation* pClan = m_pCampaign ? m_pCampaign->m_NationList.FindByID(m_pLocalPlayer->m_nClan) : nullptr;
    if (pClan) pGeneral->SetCastle(pClan->m_nCapitalId, true, false);
    SendGenerals(-1);
}

void CDDModeMultiSetup::CloseSheet(CDDDlgPersonnelInfo& sheet)
{
    CPerson* pGeneral = sheet.m_pPerson;
    std::lock_guard<std::recursive_mutex> armies(m_csArmies);
    // A general who left the army while his sheet was open is ignored, so he gets no holder and no
    // stored price.
    if (!pGeneral || !m_Army.Contains(pGeneral)) return;
    const uint32_t nKey = static_cast<uint32_t>(pGeneral->m_nId);
    const int nPrice = GetGeneralPrice(*pGeneral);
    // A price of 0 is stored only when there is no entry yet. With 120 stored, a new price of 0
    // leaves 120 and a new price of 140 replaces it. RemoveGeneral pays this figure back.
    const auto storePrice = [&] {
        int32_t nStored = 0;
        if (!m_CostOfGeneral.Lookup(nKey, nStored) || nPrice != 0) m_CostOfGeneral.Set(nKey, nPrice);
    };
    if (sheet.m_bRecruited) {
        ShowMoney();
        storePrice();
    }
    // A new general takes a holder whether or not soldiers were bought for him.
    if (m_bNewGeneralPending) {
        PlaceGeneral(pGeneral);
        // Only a lone general is appointed here; later ones were given the existing commander as
        // superior when hired.
        if (m_nCommanderId == -1 && m_Army.size() == 1) SetCommander(pGeneral->m_nId);
        m_bNewGeneralPending = false;
        storePrice();
    }
    if (GetHolderOf(*pGeneral) != -1)
        if (CDDScene* pScene = GetScene())
            SetPortraitUnitIcon(pScene->GetSprite(FIRST_PORTRAIT + pGeneral->m_nId), pGeneral);
    // The hire itself was already sent by HireGeneral, so the army goes out again only when
    // soldiers were recruited on the sheet.
    if (sheet.m_bRecruited) SendGenerals(-1);
}

// The purchase changes both the money and the generals, so the sum, the unit icons and the other
// side's copy of the army are all brought up to date after it.
void CDDModeMultiSetup::RefillArmy()
{
    {
        std::lock_guard<std::recursive_mutex> armies(m_csArmies);
        CASTLE_BuySoldiersForPersons(m_Army, m_nMoney, REFILL_CAP_PERCENT, ARMY_COST_KIND);
    }
    ShowMoney();
    RefreshPortraits();
    SendGenerals(-1);
}
