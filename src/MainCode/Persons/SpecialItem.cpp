// CSpecialItem: a named treasure of the campaign that raises its holder's abilities.
#include "MainCode/Persons/SpecialItem.h"

#include <cstring>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Campaign/Castle.h"
#include "DataStructures/StrUtil.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Keeps a special item's place and owners, stores it in versioned records and applies its effects
// to a holder. Three ids describe where it is: castle, nation and person, with -1 for none. The
// move and give methods set them together, and the treasury and holder queries read them.
// GiveToPerson is the path to the effects: it checks the limits, sets the ids, calls ApplyEffects
// and may please the receiver.
constexpr int PAIR_BONUS_FLAG = 0x40000000;
} // namespace

CSpecialItem::CSpecialItem() : m_strName("Unknown item")
{
}

// The field order is the file format and must match Read. A new field belongs at the end, with a
// higher RECORD_VERSION and a matching version test in Read. m_pCampaign is not stored, so a
// freshly read item does not get its campaign from the record.
bool CSpecialItem::Write(CFile& file) const
{
    file.WriteValue(static_cast<int32_t>(RECORD_VERSION));
    file.WriteValue(m_nId);
    file.WriteValue(m_nEffectFlags);
    file.WriteValue(m_nKind);
    file.WriteValue(m_nCastleId);
    m_strName.Write(file);
    file.WriteValue(m_nPersonId);
    file.WriteFormatted(static_cast<const char*>(m_szText));
    file.WriteFormatted(static_cast<const char*>(m_szImageFile));
    m_strTextKey.Write(file);
    file.WriteValue(m_nNationId);
    file.WriteValue(m_nValue);
    file.WriteValue(m_bAvailable);
    file.WriteValue(m_nItemSpare);
    return file.Ok();
}

bool CSpecialItem::Read(CFile& file)
{
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return false;
    if (nVersion < 1 || nVersion > RECORD_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Special item record in \"%s\": unknown version %d\n",
                  file.GetPath().c_str(), nVersion);
        // Marking the file as failed lets callers that test only the file's state notice the bad
        // version too.
        file.SetFailed();
        return false;
    }
    file.ReadValue(m_nId);
    file.ReadValue(m_nEffectFlags);
    // Each test admits the fields added by that version, in the order Write puts them. A version 5
    // record ends after m_szText, and the later fields keep their values.
    if (nVersion >= 2) file.ReadValue(m_nKind);
    if (nVersion >= 3) {
        file.ReadValue(m_nCastleId);
        m_strName.Read(file);
    }
    if (nVersion >= 5) {
        file.ReadValue(m_nPersonId);
        file.ReadString(m_szText, sizeof m_szText);
    }
    if (nVersion >= 6) file.ReadString(m_szImageFile, sizeof m_szImageFile);
    if (nVersion >= 7) {
        m_strTextKey.Read(file);
        file.ReadValue(m_nNationId);
    }
    if (nVersion >= 8) file.ReadValue(m_nValue);
    if (nVersion >= 9) file.ReadValue(m_bAvailable);
    if (nVersion >= 10) file.ReadValue(m_nItemSpare);
    // One test covers all the field reads above. On failure the item may be partly filled.
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Special item record in \"%s\" (version %d): cut short or a text too long\n",
                  file.GetPath().c_str(), nVersion);
        return false;
    }
    return true;
}

const char* CSpecialItem::GetImageFileName()
{
    // The default path is stored in the item itself, so after this call it is also written by
    // Write and compared by operator==.
    if (m_szImageFile[0] == 0) {
        const std::string path = CAMPAIGN_AddDataPrefix("images\\cmn\\portraits\\cmn_specialitems_Dummy001.bmp");
        STR_CopyToBuffer(m_szImageFile, sizeof m_szImageFile, path);
    }
    return m_szImageFile;
}

// A lower class means a higher value: 3333 gives 2, 3334 gives 1 and 6667 gives 0. Negative values
// also fall through to 0.
int CSpecialItem::GetValueClass() const
{
    if (m_nValue >= 0 && m_nValue <= 3333) return 2;
    if (m_nValue >= 3334 && m_nValue <= 6666) return 1;
    return 0;
}

void CSpecialItem::MoveToCastle(int nCastleId)
{
    m_nNationId = -1;
    m_nPersonId = -1;
    m_nCastleId = nCastleId;
}

// Unlike MoveToCastle, this leaves the item in the castle where it lies.
void CSpecialItem::ClearOwners()
{
    m_nNationId = -1;
    m_nPersonId = -1;
}

void CSpecialItem::GiveToNation(int nNationId)
{
    m_nNationId = nNationId;
    m_nPersonId = -1;
    CNation* pNation = m_pCampaign ? m_pCampaign->m_NationList.FindByID(nNationId) : nullptr;
    if (!pNation) {
        LOG_Write(LOG_LEVEL_ERROR, "CSpecialItem::GiveToNation - no clan with id %d for item %d\n", nNationId, m_nId);
        return;
    }
    // The item goes to the capital because IsInTreasury requires its castle to be the clan's
    // capital.
    m_nCastleId = pNation->m_nCapitalId;
}

bool CSpecialItem::GiveToPerson(CPerson* pPerson, bool bPleased)
{
    // A person holds at most two items through this path, and an item with a holder must be
    // released first, for example by ClearOwners.
    if (!pPerson || pPerson->CountOwnedSpecialItems() >= 2 || HasOwnerPerson()) return false;
    m_nPersonId = pPerson->m_nId;
    m_nCastleId = pPerson->m_nBaseCastleId;
    m_nNationId = pPerson->m_nNationId;
    // The person id must be set before this call, because ApplyEffects asks the person for the
    // items he holds.
    ApplyEffects(pPerson, m_nEffectFlags);
    // An item worth 6000 adds 60 satisfaction; one worth less than 100 adds nothing.
    if (bPleased) pPerson->AdjustSatisfaction(m_nValue / 100, 9);
    return true;
}

// Ability bits are only added here, and the skill raise is repeated on each call, so apply an item
// once per gift.
void CSpecialItem::ApplyEffects(CPerson* pPerson, int nFlags) const
{
    if (!pPerson) return;
    if (m_nId == 1 || m_nId == 2) {
        CSpecialItemList held;
        pPerson->GetOwnedSpecialItems(held);
        // Items 1 and 2 form a pair: whichever arrives second finds the other and sets the bonus
        // bit. Flags of 0x1010 further down raise popularity but not cavalry skill, since the
        // first match ends the chain.
        if (held.FindById(m_nId == 1 ? 2 : 1)) nFlags |= PAIR_BONUS_FLAG;
    }
    pPerson->m_nSpecialAbilities |= nFlags;
    // Only the first bit found in this order raises anything.
    if (nFlags & 0x1000)
        pPerson->AdjustPopularity(500, 7, __FILE__, __LINE__);
    else if (nFlags & 0x20000)
        pPerson->AdjustCombatSkill(20);
    else if (nFlags & 0x800000)
        pPerson->AdjustLeadership(10);
    else if (nFlags & 0x10)
        pPerson->RaiseCavalrySkill(50);
    else if (nFlags & 0x40)
        pPerson->RaiseArcherSkill(50);
    else if (nFlags & 0x4000)
        pPerson->RaiseAshigaruSkill(50);
    else if (nFlags & 0x8000)
        pPerson->RaiseSamuraiSkill(50);
    else if (nFlags & 0x10000)
        pPerson->AdjustPoliticalSkill(50);
    else if (nFlags & 0x40000)
        pPerson->RaiseRifleSkill(50);
}

// Goes by the holder's present nation, not by m_nNationId, which GiveToPerson copied at the time
// of the gift.
bool CSpecialItem::IsHeldByPersonOfNation(int nNationId) const
{
    const CPerson* pHolder = m_pCampaign ? m_pCampaign->m_PersonList.FindById(m_nPersonId) : nullptr;
    return pHolder && pHolder->m_nNationId == nNationId;
}

// An id of -1 asks whether the item lies in the treasury of whichever clan owns it. An item held
// by a person is in no treasury.
bool CSpecialItem::IsInTreasury(int nNationId) const
{
    if (m_nPersonId != -1) return false;
    if (nNationId != -1) {
        if (m_nNationId != nNationId) return false;
        const CNation* pNation = m_pCampaign ? m_pCampaign->m_NationList.FindByID(nNationId) : nullptr;
        return pNation && pNation->m_nCapitalId == m_nCastleId;
    }
    if (!m_pCampaign) return false;
    for (const CNation* pNation : m_pCampaign->m_NationList)
        if (pNation && pNation->m_nId == m_nNationId && pNation->m_nCapitalId == m_nCastleId) return true;
    return false;
}

// Compares the stored fields and leaves out m_pCampaign, so equal items from two campaigns match.
bool CSpecialItem::operator==(const CSpecialItem& other) const
{
    return m_nEffectFlags == other.m_nEffectFlags && m_nItemSpare == other.m_nItemSpare &&
           std::strcmp(m_szText, other.m_szText) == 0 && std::strcmp(m_szImageFile, other.m_szImageFile) == 0 &&
           m_strTextKey == other.m_strTextKey && m_nId == other.m_nId && m_nKind == other.m_nKind &&
           m_nCastleId == other.m_nCastleId && m_nNationId == other.m_nNationId && m_strName == other.m_strName &&
           m_nPersonId == other.m_nPersonId && m_nValue == other.m_nValue && m_bAvailable == other.m_bAvailable;
}
