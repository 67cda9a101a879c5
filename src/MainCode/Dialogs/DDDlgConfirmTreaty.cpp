// CDDDlgConfirmTreaty: a clan's treaty offer to another: a panel per clan (flag, strengths, three strongest
// allies and enemies) and, when a person brings it, his portrait asking whether to accept.
#include "MainCode/Dialogs/DDDlgConfirmTreaty.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Dialogs/EventBoxKit.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/Shell/Portraits.h"
#include "System/Log.h"

namespace {

// Shows one clan's treaty offer to another and, when a person brings it, that person's portrait
// with an accept question. The constructor stores the ids and the message key, then Build lays
// everything out once, giving each side's panel to AddClanPanel, which uses AddFlag for flags and
// plates and AddRelationRow for the ally and enemy rows. Every sprite, text and image set is known
// by a number worked out from a clan, person or colour id, so the ranges in ClanIds and PersonIds
// have to stay apart. Texts that come from a key pass through AddKeyText, which also records the
// key for GetShownKeys.
constexpr int TREATY_FLAG_LAYER = 32667;
constexpr int TREATY_PLATE_LAYER = 32666;
constexpr int TREATY_NUMBER_FONT = 28;
// Portrait sets end at 526 + 50000 = 50526, so the icon sets start right behind them and must stay
// below DECORATION_SET_ID.
constexpr int TREATY_ICON_SET_BASE = 50527;
// Portrait sprites end at 2010 + 50000 = 52010; the icon sprites have 52011 up to the decoration's
// 52018.
constexpr int TREATY_ICON_SPRITE_BASE = 52011;
// Plate sets take 6 to 23 for colours 0 to 17, which keeps them below the first flag set, 25.
constexpr int TREATY_COLOURS = 18;
// A relation mask handed to GetNationsWithRelation, not a flag picture; TREATY_ENEMY_FLAG is its
// counterpart for the enemy row.
constexpr int TREATY_ALLY_FLAG = 16;
// The clans' panels start under the band of the bringer's portrait and talk bubble (both from y 32, 80 and 76
// pixels high): the two sides' labels, then each clan's name 25 pixels above its flag.
constexpr int TREATY_LABELS_Y = 120;
constexpr int TREATY_PANELS_Y = TREATY_LABELS_Y + 50;
constexpr int TREATY_ENEMY_FLAG = 1;

std::string TreatyFlagPath(int nFlagNumber)
{
    char szPath[96];
    // The number is padded to three digits: flag 7 gives NationFlag007.bmp, and any negative
    // number falls back to NationFlag062.bmp.
    std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                  nFlagNumber < 0 ? CDDDlgConfirmTreaty::NEGATIVE_FLAG_NUMBER : nFlagNumber);
    return szPath;
}

std::string TreatyPlatePath(int nColour)
{
    return std::string("images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd") + GAME_GetColourName(nColour) +
           "Mini.bmp";
}

} // namespace

// Each kind of id owns a block of 501 numbers, one for each clan id from 0 to 500, so raising
// MAX_CLAN_ID means moving every base here and in PersonIds. An id out of range returns the struct
// with bValid false and all ids -1.
CDDDlgConfirmTreaty::SClanIds CDDDlgConfirmTreaty::ClanIds(int nClanId, bool bReceiving)
{
    SClanIds ids;
    if (nClanId < 0 || nClanId > MAX_CLAN_ID) return ids;
    // The same clan can appear on both sides, for instance as an enemy of each, so sprite ids are
    // shifted by two blocks for the receiving side. Clan 7 has flag sprite 514 when offering and
    // 1516 when receiving. Set ids carry no shift, so both sides share one picture.
    const int k = bReceiving ? RECEIVING_SIDE : 0;
    const int n = nClanId;
    ids.bValid = true;
    ids.nFlagSet = n + FLAG_SET_BASE;
    ids.nFlagSprite = n + k + 507;
    ids.nPlateSprite = n + k + 6;
    // Text ids from here on have no side shift, so they are distinct only while the two panels
    // show different clans.
    ids.nNameText = n + 6;
    ids.nMilitaryLabel = n + 507;
    ids.nMilitaryValue = n + 2010;
    ids.nEconomyLabel = n + 1008;
    ids.nEconomyValue = n + 2511;
    ids.nAlliesLabel = n + 3513;
    ids.nEnemiesLabel = n + 4014;
    ids.nNoAllies = n + 54516;
    ids.nNoEnemies = n + 55017;
    return ids;
}

// Person ids need blocks of 50001 numbers: accept texts run from 4515 to 54515, just between the
// clans' enemy labels and their "no allies" texts at 54516.
CDDDlgConfirmTreaty::SPersonIds CDDDlgConfirmTreaty::PersonIds(int nPersonId)
{
    SPersonIds ids;
    if (nPersonId < 0 || nPersonId > MAX_PERSON_ID) return ids;
    ids.bValid = true;
    ids.nPortraitSet = nPersonId + 526;
    ids.nPortraitSprite = nPersonId + 2010;
    ids.nAcceptText = nPersonId + 4515;
    return ids;
}

CDDDlgConfirmTreaty::CDDDlgConfirmTreaty(CPerson* pPerson, CNation* pOffering, CNation* pReceiving,
                                         CCampaignData* pCampaign, const CPt2i& pos, const char* pszBackgroundPath,
                                         int nOkFileID, int nCancelFileID, const CPt2i& ptText, const CPt2i& ptOk,
                                         const CPt2i& ptCancel, const char* pszQuestionKey, bool bCoversParents)
    : CDDDlgConfirm(pos, pszBackgroundPath, FILE_GetFileName(nOkFileID).c_str(),
                    FILE_GetFileName(nCancelFileID).c_str(), ptText, ptOk, ptCancel, pszQuestionKey, bCoversParents,
                    BUTTON_FLAG_OK | BUTTON_FLAG_CANCEL, false),
      m_nOfferingClanId(pOffering ? pOffering->m_nId : -1), m_nPlayerClanId(pReceiving ? pReceiving->m_nId : -1),
      m_nPrimeMinisterId(pPerson ? pPerson->m_nId : -1), m_strMessageKey(pszQuestionKey ? pszQuestionKey : "")
{
    // Build reads m_strMessageKey and fills m_shownKeys, so it runs in the body, after the members
    // are initialised.
    Build(pPerson, pOffering, pReceiving, pCampaign);
}

void CDDDlgConfirmTreaty::Build(CPerson* pPerson, CNation* pOffering, CNation* pReceiving, CCampaignData* pCampaign)
{
    // The question itself went to the base constructor; only its key is recorded here, so that
    // GetShownKeys lists it too.
    if (!m_strMessageKey.empty()) m_shownKeys[QUESTION_TEXT_ID] = m_strMessageKey;
    AddKeyText(OFFERING_LABEL_ID, "LOCALTEXT_VRS_CONFIRMTREATY_OFFERING_NATION", CPt2i(40, TREATY_LABELS_Y));
    AddKeyText(RECEIVING_LABEL_ID, "LOCALTEXT_VRS_CONFIRMTREATY_RECEIVING_NATION", CPt2i(320, TREATY_LABELS_Y));
    if (pOffering) AddClanPanel(*pOffering, CPt2i(40, TREATY_PANELS_Y), false, pCampaign);
    if (pReceiving) AddClanPanel(*pReceiving, CPt2i(320, TREATY_PANELS_Y), true, pCampaign);
    if (!pPerson) return;
    const SPersonIds ids = PersonIds(pPerson->m_nId);
    if (!ids.bValid) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDDlgConfirmTreaty: person %d is beyond the portraits' ids (0..%d): left out\n",
                  pPerson->m_nId, MAX_PERSON_ID);
        // Leaves out the accept text and the decoration along with the portrait; the clan panels
        // are already in place.
        return;
    }
    GAME_NewPersonPortraitSprite(*this, *pPerson, CPt2i(10, 32), ids.nPortraitSet, ids.nPortraitSprite,
                                 TREATY_ICON_SET_BASE, TREATY_ICON_SPRITE_BASE);
    if (CTextBlock* pText = AddKeyText(ids.nAcceptText, KEY_ACCEPT_OFFER, CPt2i(145, 50)))
        pText->SetLayer(QUESTION_LAYER);
    if (CDDImageSet* pSet = NewImageSet(DECORATION_PICTURE, DECORATION_SET_ID, 1, 1, true))
        NewSprite2(pSet, DECORATION_SPRITE_ID, 70, 32, 1);
}

int CDDDlgConfirmTreaty::AddFlag(const CNation& clan, const CPt2i& pt, bool bReceiving)
{
    const SClanIds ids = ClanIds(clan.m_nId, bReceiving);
    if (!ids.bValid) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDDlgConfirmTreaty: clan %d is beyond the flags' ids (0..%d): left out\n",
                  clan.m_nId, MAX_CLAN_ID);
        return 0;
    }
    // The set may already exist from the other side or from another row; it is then reused and not
    // counted again.
    CDDImageSet* pFlags = GetImageSet(ids.nFlagSet);
    if (!pFlags) {
        pFlags = NewImageSet(TreatyFlagPath(clan.m_nFlagNumber).c_str(), ids.nFlagSet, 1, 2, false);
        if (pFlags) ++m_nLoadedSets;
    }
    CDDSprite* pFlag = pFlags ? NewSprite2(pFlags, ids.nFlagSprite, pt.x, pt.y, TREATY_FLAG_LAYER) : nullptr;
    // A colour outside the range would give a set id that runs into the flags' sets, so the plate
    // is dropped and the flag stands alone.
    if (clan.m_nColourId >= 0 && clan.m_nColourId < TREATY_COLOURS) {
        CDDImageSet* pPlates = GetImageSet(clan.m_nColourId + PLATE_SET_BASE);
        if (!pPlates) {
            pPlates = NewImageSet(TreatyPlatePath(clan.m_nColourId).c_str(), clan.m_nColourId + PLATE_SET_BASE, 1, 2,
                                  false);
            if (pPlates) ++m_nLoadedSets;
        }
        if (pPlates) NewSprite2(pPlates, ids.nPlateSprite, pt.x, pt.y, TREATY_PLATE_LAYER);
    } else {
        LOG_Write(LOG_LEVEL_ERROR, "CDDDlgConfirmTreaty: clan %d has colour %d (0..17): no plate\n", clan.m_nId,
                  clan.m_nColourId);
    }
    return pFlag ? pFlag->GetWidth() : 0;
}

CTextBlock* CDDDlgConfirmTreaty::AddKeyText(int nID, const char* pszKey, const CPt2i& pt)
{
    // Recorded by text id, so a second text under the same id replaces the first key. The key must
    // not be null.
    m_shownKeys[nID] = pszKey;
    return NewText(nID, FRONTEND_GetTextBlock(pszKey), pt);
}

std::vector<std::string> CDDDlgConfirmTreaty::GetShownKeys() const
{
    std::vector<std::string> keys;
    // The map iterates by ascending id, which gives the list its order.
    for (const auto& [nID, key] : m_shownKeys) keys.push_back(key);
    return keys;
}

void CDDDlgConfirmTreaty::AddNumber(int nID, const CPt2i& pt, int nValue)
{
    const std::string text = std::to_string(nValue);
    // Widening char by char is enough because to_string yields only ASCII digits and a minus sign.
    const std::u16string wide(text.begin(), text.end());
    NewText(nID, TREATY_NUMBER_FONT, wide.c_str(), pt);
}

void CDDDlgConfirmTreaty::AddClanPanel(CNation& clan, const CPt2i& pt, bool bReceiving, CCampaignData* pCampaign)
{
    const SClanIds ids = ClanIds(clan.m_nId, bReceiving);
    // Runs before the validity check so that a clan out of range is logged by AddFlag; the panel
    // is then skipped.
    const int w = AddFlag(clan, pt, bReceiving);
    if (!ids.bValid) return;
    const int nName = GAME_GetNameTextIndex(clan.GetName().GetText().c_str());
    NewText(ids.nNameText, DLG_GetTextBlock(nName), CPt2i(pt.x, pt.y - 25));
    // Works on the name text by its id, so that text has to be created first.
    DLG_ShowClanName(*this, ids.nNameText, clan);
    // Labels start 10 pixels right of the flag: with a panel at x 40 and a flag 60 wide, labels
    // stand at 110 and values at 260.
    const CPt2i ptLabels(pt.x + w + 10, pt.y);
    AddKeyText(ids.nMilitaryLabel, "LOCALTEXT_VRS_CONFIRMTREATY_NATION_MILITARY_STRENGTH", ptLabels);
    // Rounds to the nearest whole number, halves away from zero: 12.5 is shown as 13.
    AddNumber(ids.nMilitaryValue, CPt2i(ptLabels.x + 150, ptLabels.y),
              static_cast<int>(std::lround(static_cast<double>(clan.GetCastleStrength()))));
    AddKeyText(ids.nEconomyLabel, "LOCALTEXT_VRS_CONFIRMTREATY_NATION_ECO_STRENGTH",
               CPt2i(ptLabels.x, ptLabels.y + 20));
    AddNumber(ids.nEconomyValue, CPt2i(ptLabels.x + 150, ptLabels.y + 20), clan.m_Assessment.m_anFoodLimit[5]);
    AddKeyText(ids.nAlliesLabel, "LOCALTEXT_VRS_TOP_3_STRONG_ALLIES", CPt2i(pt.x, pt.y + 50));
    // The clan's own flag width plus 12 is the step between flags: 60 wide from x 40 gives 40, 112
    // and 184.
    AddRelationRow(clan, TREATY_ALLY_FLAG, CPt2i(pt.x, pt.y + 70), w + 12, bReceiving, ids.nNoAllies, pCampaign);
    AddKeyText(ids.nEnemiesLabel, "LOCALTEXT_VRS_CONFIRMTREATY_TOP_3_STRONG_ENEMIES", CPt2i(pt.x, pt.y + 120));
    AddRelationRow(clan, TREATY_ENEMY_FLAG, CPt2i(pt.x, pt.y + 140), w + 12, bReceiving, ids.nNoEnemies, pCampaign);
}

void CDDDlgConfirmTreaty::AddRelationRow(const CNation& clan, int nMask, const CPt2i& pt, int nStep, bool bReceiving,
                                         int nNoneTextID, CCampaignData* pCampaign)
{
    CNationList related;
    if (pCampaign) pCampaign->m_NationList.GetNationsWithRelation(related, &clan, nMask);
    // The loop keeps only the front of the list, so this order decides which three clans are
    // shown.
    related.Sort();
    int nShown = 0;
    for (CNation* pOther : related) {
        if (nShown == MAX_SHOWN_RELATIONS) break;
        if (!pOther) continue;
        // A clan beyond the ids is left out (logged) and takes no place.
        if (AddFlag(*pOther, CPt2i(pt.x + nShown * nStep, pt.y), bReceiving) == 0 &&
            !ClanIds(pOther->m_nId, bReceiving).bValid)
            continue;
        // A clan with a valid id but no loadable flag picture also made AddFlag return 0, yet it
        // still takes its place in the row.
        ++nShown;
    }
    if (nShown == 0) AddKeyText(nNoneTextID, KEY_NONE, pt);
}
