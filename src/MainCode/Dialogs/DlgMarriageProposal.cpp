// CDlgMarriageProposal: the two persons, their clans and the clans' foremost allies and enemies.
#include "MainCode/Dialogs/DlgMarriageProposal.h"

#include "Engine/DDSprite.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/NationList.h"
#include "MainCode/Persons/Person.h"
#include "System/Log.h"

namespace {

// Puts a marriage between two clans to the player as a confirm box and builds its whole picture in
// the constructor. New looks up both persons' clans first and builds nothing when one is absent.
// The constructor runs one loop over a two-entry table, so husband and wife share the same code
// and differ only in ids, keys and positions. For each side Foremost picks the allies and enemies,
// AddRow lines them up and AddBanner makes the sprites. Sprite ids are clan id plus a base, so the
// bases and the clan id limit must change together.
constexpr int MARRIAGE_RELATION_WAR = 1;
constexpr int MARRIAGE_RELATION_MILITARY_TREATY = 16;
// Clan ids 0..500 give flag image sets 8..508, which end just below the first plate set at 509.
constexpr int MARRIAGE_FLAG_SET_BASE = 8;
constexpr int MARRIAGE_PLATE_SET_BASE = 509;
constexpr int MARRIAGE_VALUE_FONT = 28;
constexpr int MARRIAGE_PORTRAIT_FONT = 30;

} // namespace

// Gathers the matching clans in a list of its own, sorts that, then copies the head into out,
// whose earlier entries are dropped first. Fewer than three matches give a shorter list, none an
// empty one.
void CDlgMarriageProposal::Foremost(const CNationList& clans, const CNation& clan, int nFlag, CNationList& out)
{
    CNationList all;
    clans.GetNationsWithRelation(all, &clan, nFlag);
    all.Sort();
    out.Clear(false);
    for (CNation* pClan : all) {
        // The size is tested before adding: with five matches three are added and the fourth pass
        // ends the loop.
        if (static_cast<int>(out.size()) == LISTED) break;
        out.Add(pClan);
    }
}

// Callers must be ready for null. The box keeps the persons' ids and not the references.
std::unique_ptr<CDlgMarriageProposal> CDlgMarriageProposal::New(CPerson& husband, CPerson& wife, int nValue,
                                                               const char* pszQuestionKey,
                                                               const CCampaignData& campaign)
{
    for (const CPerson* pPerson : {&husband, &wife})
        if (!campaign.m_NationList.FindByID(pPerson->m_nNationId)) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Marriage proposal: clan %d of person %d not found: no box\n",
                      pPerson->m_nNationId, pPerson->m_nId);
            return nullptr;
        }
    return std::make_unique<CDlgMarriageProposal>(husband, wife, nValue, pszQuestionKey, BACKGROUND,
                                                  campaign.m_NationList);
}

// The base constructor places the background, the question and both buttons before this body runs;
// the body adds the rest on top of that.
CDlgMarriageProposal::CDlgMarriageProposal(CPerson& husband, CPerson& wife, int nValue, const char* pszQuestionKey,
                                           const char* pszBackgroundPath, const CNationList& clans)
    : CDDDlgConfirm(CPt2i(213, 171), pszBackgroundPath, "images\\wrld\\wrld_btn_ok_small.BMP",
                    "images\\wrld\\wrld_btn_cancel_small.BMP", CPt2i(30, 26), CPt2i(430, 273), CPt2i(505, 273),
                    pszQuestionKey, false, BUTTON_FLAG_OK | BUTTON_FLAG_CANCEL, false),
      m_nManId(husband.m_nId), m_nWomanId(wife.m_nId), m_nValue(nValue)
{
    // This is the plain confirm box's id as well, so the id alone does not tell the two apart.
    SetDialogID(DIALOG_ID_MARRIAGE_PROPOSAL);
    // The question stands under the box's own text id.
    if (RenumberText(CDDDlgConfirm::QUESTION_TEXT_ID, QUESTION_TEXT_ID))
        m_ShownKeys.Note(QUESTION_TEXT_ID, pszQuestionKey);
    CNation* pHusbandClan = clans.FindByID(husband.m_nNationId);
    CNation* pWifeClan = clans.FindByID(wife.m_nNationId);
    // The rows below fill these fields by position, so a new field needs a value at the same place
    // in both. Some ids are only implied: the castle number is nCastlesTitleID + 1, the enemies'
    // title nAlliesTextID + 1, the own plate nOwnFlagSprite + 1.
    struct SSide {
        CPerson& person;
        const CNation* pClan;
        int nPortraitID;
        int x;
        int nOwnFlagSprite;
        int xCastles;
        int nCastlesTitleID;
        const char* pszCastlesKey;
        const char* pszAlliesKey;
        const char* pszEnemiesKey;
        int nAlliesTextID;
        int nFlagSpriteBase;
        int nPlateSpriteBase;
    };
    // The sprite ids must not meet. With clan ids 0..500 the husband's row flags take 12..512 and
    // plates 513..1013, the wife's flags 1014..1514 and plates 1515..2015. Portraits 6 and 7 and
    // the own banners 8..11 lie below them all.
    const SSide sides[] = {
        {husband, pHusbandClan, 6, 42, 8, 84, 11, "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_HUSBAND_NUM_CASTLES",
         "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_HUSBAND_TOP_ALLIES",
         "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_HUSBAND_TOP_ENEMIES",
         15, 12, 513},
        {wife, pWifeClan, 7, 394, 10, 438, 13, "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_WIFE_NUM_CASTLES",
         "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_WIFE_TOP_ALLIES", "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_WIFE_TOP_ENEMIES", 17,
         1014, 1515},
    };
    for (const SSide& side : sides) {
        const std::string portrait = side.person.GetPortraitFileName(true);
        const std::u16string name = side.person.GetDisplayName();
        // Portrait id 6 marks the husband here and selects x 215; the wife's 7 gives 316.
        NewPortraitSprite3(portrait.c_str(), name.c_str(), side.nPortraitID, side.nPortraitID, MARRIAGE_PORTRAIT_FONT,
                           1, 1, side.nPortraitID == 6 ? 215 : 316, 75, 10, false, CPt2i(4, 63));
        // The portrait is already placed, so a person without a clan still shows a face but no
        // banner, castles or rows.
        if (!side.pClan) continue;
        AddBanner(*side.pClan, side.nOwnFlagSprite, side.nOwnFlagSprite + 1, side.x, 68);
        const CTextBlock* pTitle = DLG_NewKeyText(*this, m_ShownKeys, side.nCastlesTitleID, side.pszCastlesKey,
                                                  CPt2i(side.xCastles, 68));
        // The number follows its title by 5 pixels: a husband's title 100 wide puts it at 84 + 100
        // + 5 = 189.
        DLG_NewNumberText(*this, side.nCastlesTitleID + 1, side.pClan->GetCastleCount(), MARRIAGE_VALUE_FONT,
                          CPt2i(side.xCastles + DLG_TextWidthOf(pTitle) + 5, 68));
        // The side's x doubles as its mark: 42 is the husband.
        const int xRow = side.x == 42 ? 55 : 408;
        DLG_NewKeyText(*this, m_ShownKeys, side.nAlliesTextID, side.pszAlliesKey, CPt2i(xRow, 114));
        DLG_NewKeyText(*this, m_ShownKeys, side.nAlliesTextID + 1, side.pszEnemiesKey, CPt2i(xRow, 184));
        CNationList allies, enemies;
        Foremost(clans, *side.pClan, MARRIAGE_RELATION_MILITARY_TREATY, allies);
        Foremost(clans, *side.pClan, MARRIAGE_RELATION_WAR, enemies);
        // Both rows use the same sprite bases, so the order decides: a clan that is ally and enemy
        // at once appears among the allies and is passed over in the enemies' row.
        AddRow(allies, xRow, 140, side.nFlagSpriteBase, side.nPlateSpriteBase);
        AddRow(enemies, xRow, 207, side.nFlagSpriteBase, side.nPlateSpriteBase);
    }
    // Takes the husband's clan's relation to the wife's. Without both clans it falls back to 50,
    // the field's own default.
    m_nFriendliness = pHusbandClan && pWifeClan ? pHusbandClan->GetRelation(pWifeClan) : 50;
    const CTextBlock* pLabel =
        DLG_NewKeyText(*this, m_ShownKeys, 8, "LOCALTEXT_VRS_PALACE_MARRIAGEMODE_FRIENDLINESS_LABEL", CPt2i(240, 188));
    DLG_NewNumberText(*this, 9, m_nFriendliness, MARRIAGE_VALUE_FONT, CPt2i(240 + DLG_TextWidthOf(pLabel) + 5, 188));
}

// Places the banners from left to right. A clan that is left out takes no room, as x moves only
// after a banner.
void CDlgMarriageProposal::AddRow(const CNationList& row, int x, int y, int nFlagSpriteBase, int nPlateSpriteBase)
{
    for (const CNation* pClan : row) {
        const int nClan = pClan->m_nId;
        // The limit keeps flags out of the plates' ids: clan 501 on the husband's side would get
        // flag sprite 501 + 12 = 513, the plate sprite of clan 0.
        if (nClan < 0 || nClan > LAST_CLAN_ID) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Marriage proposal: clan id %d lies outside 0..%d: left out\n", nClan,
                      LAST_CLAN_ID);
            continue;
        }
        // A clan in both rows of a side (allied and at war) keeps its first banner.
        if (GetSprite(nClan + nFlagSpriteBase)) continue;
        const CDDSprite* pSprite = AddBanner(*pClan, nClan + nFlagSpriteBase, nClan + nPlateSpriteBase, x, y);
        // A flag 40 wide at x 55 puts the next banner at 55 + 40 + 12 = 107; without a flag sprite
        // the step is just 12.
        x += (pSprite ? pSprite->GetWidth() : 0) + 12;
    }
}

const CDDSprite* CDlgMarriageProposal::AddBanner(const CNation& clan, int nFlagSprite, int nPlateSprite, int x, int y)
{
    // Banners of one clan share its flag's pictures, banners of one colour their plate's, whichever side
    // loaded them first.
    const int nFlagSet = clan.m_nId + MARRIAGE_FLAG_SET_BASE;
    const int nPlateSet = clan.m_nColourId + MARRIAGE_PLATE_SET_BASE;
    CDDImageSet* pFlag = GetImageSet(nFlagSet);
    // The picture is chosen by flag number but the set is filed under the clan id, so a later
    // banner of the same clan finds it above and loads nothing.
    if (!pFlag) pFlag = NewImageSet(DLG_FlagPath(clan.m_nFlagNumber).c_str(), nFlagSet, 1, 2, false);
    CDDImageSet* pPlate = GetImageSet(nPlateSet);
    if (!pPlate) pPlate = NewImageSet(DLG_PlatePath(clan.m_nColourId).c_str(), nPlateSet, 1, 2, false);
    // Plate and flag are independent: a plate that has no set does not stop the flag, and a
    // missing flag still leaves the plate drawn while the result is null.
    if (pPlate) NewSprite2(pPlate, nPlateSprite, x, y, 9);
    return pFlag ? NewSprite2(pFlag, nFlagSprite, x, y, 10) : nullptr;
}
