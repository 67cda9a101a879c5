// The general events that offer or give the player's clan something: special items, a castle's resources, plunder.
#include "MainCode/WorldMap/WrldGeneralOffers.h"

#include <memory>
#include <string>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DlgPlunderQuestion.h"
#include "MainCode/Dialogs/DlgConfirmRaiseMaxInventory.h"
#include "MainCode/Dialogs/DlgSpecialItemEvent.h"
#include "MainCode/Dialogs/DlgConfirmSpecialItem.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/Persons/SpecialItemList.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldEventKeys.h"
#include "Math/MathUtil.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Tests the month's chances for the player's clan and opens a box for each event that comes up.
// WRLD_CheckItemOffers bundles its inputs in SOffers and runs three checks on the caller's one
// draw; the resource check uses the caller's draw too, while the plundering check draws its own
// numbers. Quiet mode stops the merchant, resource and plundering checks before anything happens,
// but the two gifts still change hands and only their notices are left out. Offers and questions
// just open a box: no gold is taken here.
constexpr int GENERAL_OFFERS_LOG_EVENTS = 100;
// Items a clan must hold before a merchant comes; the quotient is an integer one.
constexpr int ITEMS_FOR_MERCHANT = 43;
constexpr int MAX_UNHELD_ITEMS = 5;
// Given to a holder's m_nServiceCounter when his item's power is tried; while that counter is not
// 0, WRLD_CheckResourceOffers passes him over.
constexpr int HOLDER_REST_MONTHS = 6;

const char* const KEY_MERCHANT = "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_SPECIAL_ITEM_MERCHANT";
const char* const KEY_CITIZEN_GIFT = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_SPECIAL_ITEM_CITIZEN";
const char* const KEY_DAUGHTER_GIFT = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER";
const char* const KEY_PLUNDER = "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_PLUNDERING_ARMY";
// This and KEY_NO_FUNDS are strings because a power's suffix is appended to them, ending the key
// in ARCHERS or SUPPLIES, for example.
const std::string KEY_RAISE = "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_RAISE_MAX_INVENTORY_";
const std::string KEY_NO_FUNDS = "LOCALTEXT_VRS_EVENTS_GENERAL_INFO_RAISE_MAX_INVENTORY_INSUFFICIENT_FUNDS_";
const char* const RAISE_IMAGE = "images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp";

// An item's powers that raise a resource's stock, in the order they are looked at, with the resource kind and
// the suffix of the keys.
struct SResourcePower {
    int m_nBit;
    int m_nKind;
    const char* m_pszSuffix;
};
constexpr SResourcePower RESOURCE_POWERS[] = {
    {0x1, 1, "ASHI"}, {0x2, 0, "KSAM"}, {0x4, 3, "ARCHERS"}, {0x200, 2, "CAVALRY"}, {0x400, 4, "RIFLEMEN"},
    {0x800, 5, "SUPPLIES"},
};

// The first match in table order wins, so an item with flags 0x600 counts as CAVALRY and its 0x400
// is not looked at. The result points into the constant table and stays valid; it is null when no
// listed bit is set.
const SResourcePower* FindResourcePower(int nEffectFlags)
{
    for (const SResourcePower& power : RESOURCE_POWERS)
        if ((nEffectFlags & power.m_nBit) != 0) return &power;
    return nullptr;
}

// m_nItems is counted once, before the three checks, and does not follow a gift made in between.
// FewUnheldItems asks the campaign's list anew at each call.
struct SOffers {
    CDDModeWrld& m_Mode;
    CCampaignData& m_Campaign;
    CNation& m_Player;
    int m_nDraw;
    // n: the special items of the player's clan.
    int m_nItems;

    bool FewUnheldItems() const
    {
        return m_Campaign.m_SpecialItemList.CountUnheldOfNation(m_Player.m_nId) <= MAX_UNHELD_ITEMS;
    }
    CSpecialItemList ItemsForSale(const CNation& asked) const
    {
        CSpecialItemList items;
        asked.GetItemsForSale(items);
        return items;
    }
    // A random item for sale goes to the player's clan; null when none could be had.
    CSpecialItem* GiveRandomItem(const CSpecialItemList& forSale) const
    {
        CSpecialItem* pItem = forSale.GetRandomItem();
        if (!pItem) return nullptr;
        pItem->GiveToNation(m_Player.m_nId);
        pItem->m_bAvailable = 1;
        return pItem;
    }
};

// E14: a merchant offers an item for sale at about twice its value.
void CheckMerchant(const SOffers& o)
{
    // With fewer than 43 items the quotient is 0 and no draw passes. From 43 to 85 items the limit
    // is 100, so draws 1 to 99 pass; from 86 on every draw does. Quiet mode returns before an item
    // is picked, since an offer needs an answer.
    if (o.m_nDraw >= 100 * (o.m_nItems / ITEMS_FOR_MERCHANT) || !o.FewUnheldItems() || o.m_Mode.IsQuietMode())
        return;
    const CSpecialItemList forSale = o.ItemsForSale(o.m_Player);
    CSpecialItem* pItem = forSale.GetRandomItem();
    if (!pItem) return;
    const double v = 2.0 * pItem->m_nValue;
    // An item of value 100 gives v = 200, a spread of 30 and 100 and 600 as the last two
    // arguments.
    const int nPrice = MATH_Round(MATH_RandNormal(v, 0.15 * v, false, true, 0.5 * v, 3.0 * v));
    auto pOffer = std::make_unique<CDlgConfirmSpecialItem>(pItem, nPrice);
    pOffer->m_nEventTextIndex = CDDModeWrld::GetEventTextIndex(KEY_MERCHANT);
    pOffer->m_nEventCategory = WRLD_EVENT_CATEGORY_GENERAL;
    pOffer->m_bEventFlag = true;
    o.m_Mode.ShowEventDialog(std::move(pOffer), KEY_MERCHANT);
}

// E15: a citizen gives an item when a second draw falls below the clan's average loyalty.
void CheckCitizenGift(const SOffers& o)
{
    if (o.m_nDraw != 1 || !o.FewUnheldItems()) return;
    // An average loyalty of 60 lets draws 1 to 59 through. This number is taken from the main
    // stream only after the tests above have passed, so their order affects later draws.
    if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) >= o.m_Player.GetAverageLoyalty(true, false, false)) return;
    const CSpecialItemList forSale = o.ItemsForSale(o.m_Player);
    CSpecialItem* pItem = o.GiveRandomItem(forSale);
    if (!pItem) return;
    LOG_Write(GENERAL_OFFERS_LOG_EVENTS, "CDDModeWrld: a citizen gives item %d to clan %d\n", pItem->m_nId, o.m_Player.m_nId);
    if (o.m_Mode.IsQuietMode()) return;
    auto pNotice = std::make_unique<CDlgSpecialItemEvent>(10014, pItem);
    pNotice->AddMessage(KEY_CITIZEN_GIFT);
    pNotice->m_nEventTextIndex = CDDModeWrld::GetEventTextIndex(KEY_CITIZEN_GIFT);
    o.m_Mode.ShowEventDialog(std::move(pNotice), KEY_CITIZEN_GIFT);
}

// A daughter of the ruler married into a clan not at war with the player's, whose relation lets the draw pass.
bool IsGivingDaughter(const SOffers& o, const CPerson* pPerson)
{
    if (!pPerson || pPerson->m_bMale || !pPerson->m_bAlive || pPerson->m_nSpouseId == -1) return false;
    if (pPerson->m_nNationId == o.m_Player.m_nId) return false;
    const CNation* pClan = o.m_Campaign.m_NationList.FindByID(pPerson->m_nNationId);
    if (!pClan || pClan->IsAtWarWith(&o.m_Player)) return false;
    // The quotient is again an integer one: the second term is 15 below 43 items, 0 from 43 to 85
    // and -15 from 86 to 128. A relation of 50 with 10 items gives 42.5 + 15 = 57.5, so draws from
    // 58 pass. All daughters are tested against the same draw.
    const double dBar = pClan->GetRelation(&o.m_Player) * 0.85 + (1 - o.m_nItems / ITEMS_FOR_MERCHANT) * 100 * 0.15;
    return o.m_nDraw > dBar;
}

// E16: a married daughter sends an item.
void CheckDaughterGift(const SOffers& o)
{
    const CPerson* pRuler = o.m_Player.m_pRuler;
    if (!pRuler) return;
    CPersonList daughters;
    for (int nId : pRuler->m_SpareIdList) {
        CPerson* pPerson = o.m_Campaign.m_PersonList.FindById(nId);
        if (IsGivingDaughter(o, pPerson)) daughters.Add(pPerson);
    }
    CPerson* pDaughter = daughters.GetRandom();
    if (!pDaughter || !o.FewUnheldItems()) return;
    const CNation* pHerClan = o.m_Campaign.m_NationList.FindByID(pDaughter->m_nNationId);
    // The items come from her clan's stock, not the player's. pHerClan needs no null test, because
    // IsGivingDaughter has turned away persons whose clan is not found.
    const CSpecialItemList forSale = o.ItemsForSale(*pHerClan);
    CSpecialItem* pItem = o.GiveRandomItem(forSale);
    if (!pItem) return;
    LOG_Write(GENERAL_OFFERS_LOG_EVENTS, "CDDModeWrld: person %d gives item %d to clan %d\n", pDaughter->m_nId, pItem->m_nId,
              o.m_Player.m_nId);
    if (o.m_Mode.IsQuietMode()) return;
    auto pNotice = std::make_unique<CDlgSpecialItemEvent>(10015, pItem, pDaughter, KEY_DAUGHTER_GIFT);
    pNotice->m_nEventTextIndex = CDDModeWrld::GetEventTextIndex(KEY_DAUGHTER_GIFT);
    o.m_Mode.ShowEventDialog(std::move(pNotice), KEY_DAUGHTER_GIFT);
}

// One offer of the holder's item's power over the castle's stock, or the notice that the castle cannot pay it.
void OfferResource(CDDModeWrld& mode, CCastle& castle, CPerson& holder, const SResourcePower& power)
{
    // Set before the roll, so a failed roll also starts the rest, as does the notice of missing
    // gold.
    holder.m_nServiceCounter = HOLDER_REST_MONTHS;
    if (!holder.RollResourceBalance(power.m_nKind)) return;
    const int nAmount = holder.GetResourceAdjustment(power.m_nKind);
    const int nCost = holder.GetResourceCostBase(power.m_nKind);
    const std::string background = FILE_GetFileName(10017);
    // A cost equal to the castle's gold still counts as payable: 500 against 500 makes the offer.
    if (nCost <= castle.m_Resource.m_nGold) {
        const std::string key = KEY_RAISE + power.m_pszSuffix;
        auto pOffer = std::make_unique<CDlgConfirmRaiseMaxInventory>(background.c_str(), RAISE_IMAGE, key.c_str(),
                                                                     &holder, power.m_nKind, nCost, nAmount);
        pOffer->m_nEventTextIndex = CDDModeWrld::GetEventTextIndex(key.c_str());
        pOffer->m_nCastleId = castle.m_nId;
        mode.ShowEventDialog(std::move(pOffer), key.c_str());
        return;
    }
    const std::string key = KEY_NO_FUNDS + power.m_pszSuffix;
    auto pNotice = std::make_unique<CDDDlgClickableImage>(background.c_str(), RAISE_IMAGE, CPt2i(213, 171),
                                                          CPt2i(30, 180), CPt2i(30, 50), CPt2i(165, 50),
                                                          key.c_str(), &holder);
    pNotice->m_pPerson = nullptr;
    pNotice->m_nEventTextIndex = CDDModeWrld::GetEventTextIndex(key.c_str());
    mode.ShowEventDialog(std::move(pNotice), key.c_str());
}

} // namespace

void WRLD_CheckItemOffers(CDDModeWrld& mode, CNation& player, int nDraw)
{
    CCampaignData* pCampaign = mode.GetCampaignData();
    if (!pCampaign) return;
    CSpecialItemList own;
    player.GetSpecialItems(own);
    const SOffers offers{mode, *pCampaign, player, nDraw, static_cast<int>(own.size())};
    CheckMerchant(offers);
    CheckCitizenGift(offers);
    CheckDaughterGift(offers);
}

void WRLD_CheckResourceOffers(CDDModeWrld& mode, CNation& player, int nDraw)
{
    CCampaignData* pCampaign = mode.GetCampaignData();
    // Draws 1 to 9 pass, so the castles are looked at in about 9 months of 100.
    if (!pCampaign || nDraw >= 10 || mode.IsQuietMode()) return;
    const CCastle* pCapital = player.GetCapital();
    for (CCastle* pCastle : player.m_Castles) {
        // The ruler stands for the capital and the governor for any other castle; a castle without
        // that person is skipped.
        CPerson* pHolder = pCastle == pCapital ? player.m_pRuler : pCastle->GetGovernor();
        if (!pHolder) continue;
        for (const CSpecialItem* pItem : pCampaign->m_SpecialItemList) {
            // Tested for each item and not once per castle, because OfferResource sets the
            // counter: after one try the holder's remaining items are left alone, also at a
            // further castle he might hold.
            if (pHolder->m_nServiceCounter != 0) break;
            const SResourcePower* pPower = pItem ? FindResourcePower(pItem->m_nEffectFlags) : nullptr;
            if (pPower && pItem->m_nPersonId == pHolder->m_nId) OfferResource(mode, *pCastle, *pHolder, *pPower);
        }
    }
}

void WRLD_CheckPlunderingArmy(CDDModeWrld& mode, CNation& player)
{
    CCampaignData* pCampaign = mode.GetCampaignData();
    if (!pCampaign || mode.IsQuietMode()) return;
    for (const CWorldArmy* pArmy : pCampaign->m_ArmyList) {
        if (!pArmy || pArmy->GetNationID() != player.m_nId) continue;
        CPerson* pLeader = pArmy->GetLeader();
        if (!pLeader) {
            LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld: army %d of the player's clan has no leader; it is passed over "
                                       "for the plundering question\n", pArmy->m_nId);
            continue;
        }
        // Drawn for every army of the clan that has a leader, even a supplied one, so supplies do
        // not change how many numbers this line takes from the stream.
        const int r3 = MATH_RandInt(1, 75, RAND_STREAM_MAIN);
        // Only an army with no supplies at all goes on. A leader of steadiness 30 passes with 31
        // to 75, 45 chances in 75; from steadiness 75 on he never does.
        if (pArmy->GetSupplyRatio() != 0.0 || r3 <= pLeader->m_nSteadiness || pLeader == player.m_pRuler) continue;
        // Draws 1 to 24 pass. With the leader of steadiness 30 that makes 0.6 x 0.24, about 14 in
        // 100 for an unsupplied army.
        if (MATH_RandInt(1, 100, RAND_STREAM_MAIN) >= 25) continue;
        auto pQuestion = std::make_unique<CDlgPlunderQuestion>(pLeader);
        pQuestion->m_nEventTextIndex = CDDModeWrld::GetEventTextIndex(KEY_PLUNDER);
        pQuestion->m_nQuestionTag = pQuestion->m_nEventTextIndex;
        mode.ShowEventDialog(std::move(pQuestion), KEY_PLUNDER);
        // One question at most per call; armies later in the list are not tested once an earlier
        // one has raised it.
        return;
    }
}
