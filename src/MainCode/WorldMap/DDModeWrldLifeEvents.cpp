// CDDModeWrld: the campaign's life events on the map: death notices, a ruler's death, coming of age and births.
#include <cstdio>
#include <memory>
#include <string>

#include "Engine/DDSprite.h"
#include "Engine/LocalTextManager.h"
#include "Engine/TextBlock.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DialogKit.h"
#include "MainCode/Dialogs/DlgComingOfAge.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/GameDefs.h"
#include "MainCode/Shell/NameLookup.h"
#include "MainCode/Shell/Portraits.h"
#include "MainCode/Shell/TextFit.h"
#include "MainCode/Shell/TextIds.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/WorldMap/WrldDialogSink.h"
#include "System/Log.h"

namespace {

// Turns deaths, comings of age and births into event dialogs. A death in the player's clan is kept
// in m_MarkerList under the castle's id until ReleaseDeathNotices moves it to m_MessageQueue;
// other notices go straight to QueueEventDialog. A dead ruler also weakens his clan's training and
// may raise a question about clans 11 and 12, asked once in a campaign. The helpers above the
// methods build the death notice from top to bottom, with the flag and portrait placed by the
// height of the text before them.
const CPt2i LIFE_EVENTS_DIALOG_POS(213, 171);
const char* const DEATH_BACKGROUND = "images\\wrld\\dlgEventWithOptions_bkgndDead.bmp";
const char* const BIRTH_BACKGROUND = "images\\wrld\\dlgEventWithOptions_bkgndBabyBorn.bmp";
const char* const BIRTH_KEY = "LOCALTEXT_EVENT_MESS_ETYPE_ID_4_MANATORY_ACT_TEXT";
const char* const SICKNESS_QUESTION_KEY = "LOCALTEXT_VRS_EVENTS_VORSAN_QUESTION_SICKNESS_RETURN_TO_CAPITAL";
constexpr int FILEID_SICKNESS_BACKGROUND = 3457;
constexpr int FILEID_YES = 215;
constexpr int FILEID_NO = 216;
constexpr int LIFE_EVENTS_CLAN_11 = 11;
constexpr int LIFE_EVENTS_CLAN_12 = 12;
constexpr int LIFE_EVENTS_RULER_312 = 312;
// With this cause OnPersonDied leaves at once: no notice, no ruler's death and no word to the
// palace.
constexpr int CAUSE_REMOVED = 0;
constexpr int DEATH_TEXT_WIDTH = 400;
constexpr int LIFE_EVENTS_FLAG_BACKGROUND_SET = 10;
constexpr int FLAG_SET = 11;
constexpr int FLAG_BACKGROUND_SPRITE = 100;
constexpr int FLAG_SPRITE = 101;
constexpr int NO_FLAG_NUMBER = 62;

// The key is used twice, for the text inside the notice and as the key under which the dialog is
// announced. Causes outside 2 to 11 get the unknown text.
const char* CauseKey(int nCause)
{
    switch (nCause) {
    case 2: return "LOCALTEXT_VRS_WRLD_DEATH_DLG_ASSASSIN";
    case 3: return "LOCALTEXT_VRS_WRLD_DEATH_DLG_PROTECTING_ASSASSINEE";
    case 4: return "LOCALTEXT_VRS_WRLD_DEATH_DLG_PERFORMING_ASSASSIN";
    case 5: return "LOCALTEXT_VRS_WRLD_DEATH_DLG_PERFORMING_NEG";
    case 6: return "LOCALTEXT_VRS_WRLD_DEATH_DLG_PERFORMING_STEAL";
    case 7: return "LOCALTEXT_VRS_WRLD_DEATH_DLG_DIED_NATURAL";
    case 8: return "LOCALTEXT_VRS_WRLD_DEATH_DLG_EX_RULER";
    case 9: return "LOCALTEXT_VRS_WRLD_DEATH_DLG_BATTLE";
    case 10: return "LOCALTEXT_VRS_WRLD_DEATH_DLG_CAPTURED";
    case 11: return "LOCALTEXT_VRS_WRLD_DEATH_DLG_NATION_TAKEN_OVER";
    default: return "LOCALTEXT_VRS_WRLD_DEATH_DLG_UNKNOWN";
    }
}

// A missing block and a block without text both give an empty string, so callers can join the
// result without checks.
std::u16string LifeEventsBlockText(const CTextBlock* pBlock)
{
    return pBlock && pBlock->GetText() ? std::u16string(pBlock->GetText()) : std::u16string();
}

std::u16string Label(const char* pszKey)
{
    return LifeEventsBlockText(DLG_GetTextBlock(CDDModeWrld::GetEventTextIndex(pszKey)));
}

// Widens character by character, which works because digits and the minus sign are plain ASCII.
std::u16string LifeEventsNumber(int n)
{
    std::u16string text;
    for (char c : std::to_string(n)) text.push_back(static_cast<char16_t>(c));
    return text;
}

// The -1 stands for a missing clan as well as a missing ruler.
int RulerIdOf(const CNation* pClan) { return pClan && pClan->m_pRuler ? pClan->m_pRuler->m_nId : -1; }

// The texts of a death notice, each 400 wide in the font of its label; returns the cause's block.
CTextBlock* AddDeathTexts(CDDDlgClickableImage& notice, CPerson& person, int nCause, CLocalTextManager& texts)
{
    const CNation* pClan = person.GetNation();
    const CCastle* pCastle = person.GetCastle();
    std::u16string name;
    GAME_GetLocalPersonName(person.m_szFullName, person, texts, name);
    const std::u16string city =
        pCastle ? LifeEventsBlockText(texts.GetTextBlock(GAME_GetCityNameTextIndex(pCastle->GetName().GetBuffer(), texts)))
                : std::u16string();
    const std::u16string clan =
        pClan ? GAME_GetClanNameText(pClan->m_strName.GetBuffer(), texts) : std::u16string();
    const std::u16string job = LifeEventsBlockText(texts.GetTextBlock(GAME_GetJobTextIndex(person, person.m_pCampaign)));
    // Without a campaign the year is taken as 1548, the same fallback as in OnPersonDied, so that
    // an age can still be shown.
    const int nYear = person.m_pCampaign ? person.m_pCampaign->GetYear() : 1548;
    const int nRulerId = RulerIdOf(pClan);
    struct SLine {
        int nId;
        CPt2i pos;
        const char* pszKey;
        std::u16string text;
    };
    std::u16string relation;
    const char* pszRelationKey = nullptr;
    // The spouse is tested first and wins over the child. For anyone else the key stays null, and
    // the relation line is dropped in the loop below.
    if (person.m_nSpouseId == nRulerId || person.IsChildOf(nRulerId))
        pszRelationKey = person.m_nSpouseId == nRulerId ? "LOCALTEXT_VRS_WRLD_DEATH_DLG_SPOUSERULER"
                                                        : "LOCALTEXT_VRS_WRLD_DEATH_DLG_CHILDRULER";
    const SLine lines[] = {
        {10, CPt2i(57, 40), "LOCALTEXT_VRS_WRLD_DEATH_DLG_NAME",
         Label("LOCALTEXT_VRS_WRLD_DEATH_DLG_NAME") + u"\n" + name},
        {12, CPt2i(57, 76), "LOCALTEXT_VRS_WRLD_DEATH_DLG_AGE",
         Label("LOCALTEXT_VRS_WRLD_DEATH_DLG_AGE") + u" " + LifeEventsNumber(person.GetAge(nYear))},
        {13, CPt2i(57, 96), "LOCALTEXT_VRS_WRLD_DEATH_DLG_CITY",
         Label("LOCALTEXT_VRS_WRLD_DEATH_DLG_CITY") + u" " + city},
        {14, CPt2i(57, 116), "LOCALTEXT_VRS_WRLD_DEATH_DLG_NATION",
         Label("LOCALTEXT_VRS_WRLD_DEATH_DLG_NATION") + u" " + clan},
        {15, CPt2i(57, 136), "LOCALTEXT_VRS_WRLD_DEATH_DLG_JOB",
         Label("LOCALTEXT_VRS_WRLD_DEATH_DLG_JOB") + u" " + job},
        {16, CPt2i(57, 148), pszRelationKey, pszRelationKey ? Label(pszRelationKey) : std::u16string()},
        {17, CPt2i(57, 160), CauseKey(nCause), Label(CauseKey(nCause))},
    };
    // Ends up as the last text that could be created. The cause must therefore stay the last row
    // of the table, or the flag and portrait would be placed by the wrong text.
    CTextBlock* pCause = nullptr;
    for (const SLine& line : lines) {
        if (!line.pszKey) continue;
        const CTextBlock* pLabel = DLG_GetTextBlock(CDDModeWrld::GetEventTextIndex(line.pszKey));
        // The font comes from the label's own block, or is 0 if the label is missing.
        CTextBlock* pText = notice.NewText(line.nId, pLabel ? pLabel->GetFont() : 0, line.text.c_str(), line.pos);
        if (!pText) continue;
        pText->SetWidth(DEATH_TEXT_WIDTH);
        pCause = pText;
    }
    return pCause;
}

// The clan's flag on its colour's background and the greyed portrait below the cause's text.
void AddFlagAndPortrait(CDDDlgClickableImage& notice, CPerson& person, CTextBlock* pCause)
{
    // Measured at the same width of 400 that the text is given, so wrapped lines count towards the
    // height.
    const int nHeight = pCause ? GAME_GetTextSize(*pCause, DEATH_TEXT_WIDTH).height : 0;
    // The 160 repeats the cause line's y in the table above and must change with it. A cause 32
    // high puts the flag and portrait at 160 + 32 + 15 = 207; without a text they start at 175.
    const CPt2i base(57, 160 + nHeight + 15);
    if (const CNation* pClan = person.GetNation()) {
        char szPath[128];
        // Background and flag share one position, 70 to the right of the portrait, so that
        // together they form one picture.
        std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp",
                      GAME_GetColourName(pClan->m_nColourId));
        notice.NewSprite3(szPath, LIFE_EVENTS_FLAG_BACKGROUND_SET, FLAG_BACKGROUND_SPRITE, 1, 2, base.x + 70, base.y, -1, false);
        // A clan without a flag number is shown with flag 62, giving "NationFlag062".
        std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                      pClan->m_nFlagNumber < 0 ? NO_FLAG_NUMBER : pClan->m_nFlagNumber);
        notice.NewSprite3(szPath, FLAG_SET, FLAG_SPRITE, 1, 2, base.x + 70, base.y, -1, false);
    }
    CDDSprite* pPortrait = GAME_NewPersonPortraitSprite(notice, person, base, CDDDlgClickableImage::PORTRAIT_ID,
                                                        CDDDlgClickableImage::PORTRAIT_ID,
                                                        CDDDlgClickableImage::PORTRAIT_ICON_BASE,
                                                        CDDDlgClickableImage::PORTRAIT_ICON_BASE);
    if (pPortrait) pPortrait->SetDisabled(true);
}

} // namespace

// Without a text manager the notice keeps just its background, but it is still delivered.
void CDDModeWrld::ShowDeathNotice(CPerson* pPerson, int nCause, bool bOwnClan)
{
    if (!pPerson) return;
    auto pNotice = std::make_unique<CDDDlgClickableImage>(DEATH_BACKGROUND, LIFE_EVENTS_DIALOG_POS);
    if (CLocalTextManager* pTexts = GAME_GetTextManager()) {
        CTextBlock* pCause = AddDeathTexts(*pNotice, *pPerson, nCause, *pTexts);
        AddFlagAndPortrait(*pNotice, *pPerson, pCause);
    }
    const char* pszKey = CauseKey(nCause);
    if (bOwnClan) {
        const CCastle* pCastle = pPerson->GetCastle();
        // The category field carries the castle's id here, which is what ReleaseDeathNotices
        // compares. A person without a castle is filed under -1.
        pNotice->m_nEventCategory = pCastle ? pCastle->m_nId : -1;
        // This path bypasses QueueEventDialog, so the sink is told directly. It has to happen
        // before the move, which leaves pNotice empty.
        if (m_pDialogSink) m_pDialogSink->OnDialogRaised(*pNotice, pszKey, true);
        m_MarkerList.push_back(std::move(pNotice));
        return;
    }
    QueueEventDialog(std::move(pNotice), pszKey);
}

// Moves the notices of one castle to the message queue in the order they were filed and returns
// how many there were. Empty entries stay where they are.
int CDDModeWrld::ReleaseDeathNotices(int nCityId)
{
    int nMoved = 0;
    for (auto it = m_MarkerList.begin(); it != m_MarkerList.end();) {
        if (!*it || (*it)->m_nEventCategory != nCityId) {
            ++it;
            continue;
        }
        m_MessageQueue.push_back(std::move(*it));
        // The entry is already empty after the move; erase gives the next position, so the loop
        // must not advance again in this branch.
        it = m_MarkerList.erase(it);
        ++nMoved;
    }
    return nMoved;
}

// The player's clan and the others follow different rules: a notable three-year-old gets a notice
// abroad, but none at home, where the dead must be adult. The steps for a ruler and for the open
// palace run whether or not a notice was shown.
void CDDModeWrld::OnPersonDied(CPerson* pPerson, int nCause)
{
    if (!pPerson || nCause == CAUSE_REMOVED) return;
    const int nPlayerId = m_pCampaignData ? m_pCampaignData->m_nPlayerNationID : -1;
    const int nYear = m_pCampaignData ? m_pCampaignData->GetYear() : 1548;
    if (pPerson->m_nNationId == nPlayerId) {
        if (pPerson->IsNotable() && pPerson->IsAdult()) ShowDeathNotice(pPerson, nCause, true);
    } else if (pPerson->IsNotable() && pPerson->GetAge(nYear) > 0) {
        ShowDeathNotice(pPerson, nCause, false);
    }
    if (pPerson->m_nJob == JOB_RULER) OnRulerDied(*pPerson);
    // The open palace lists persons again without the dead one.
    if (CDDDlgPalace* pPalace = GetOpenPalace()) pPalace->OnPersonDied(pPerson);
}

// The training is halved for any clan whose ruler dies, even without campaign data. The question
// that follows needs much more: person 312 must have died as a member of clan 11 while clan 12 is
// at war with it.
void CDDModeWrld::OnRulerDied(CPerson& ruler)
{
    if (CNation* pClan = ruler.GetNation()) pClan->HalveSecondTraining();
    if (!m_pCampaignData || m_pCampaignData->m_bDeathQuestionAsked) return;
    const CNation* p12 = m_pCampaignData->m_NationList.FindByID(LIFE_EVENTS_CLAN_12);
    const CNation* p11 = m_pCampaignData->m_NationList.FindByID(LIFE_EVENTS_CLAN_11);
    if (!p12 || !p11 || !m_pCampaignData->m_PersonList.FindById(LIFE_EVENTS_RULER_312)) return;
    if (ruler.m_nId != LIFE_EVENTS_RULER_312 || ruler.m_nNationId != p11->m_nId || !p12->IsAtWarWithId(p11->m_nId)) return;
    // Set before the dialog is queued, so a later ruler's death does not ask again.
    m_pCampaignData->m_bDeathQuestionAsked = 1;
    auto pQuestion = std::make_unique<CDDDlgConfirm>(
        LIFE_EVENTS_DIALOG_POS, FILE_GetFileName(FILEID_SICKNESS_BACKGROUND).c_str(), FILE_GetFileName(FILEID_YES).c_str(),
        FILE_GetFileName(FILEID_NO).c_str(), CPt2i(50, 50), CPt2i(453, 308), CPt2i(533, 308), SICKNESS_QUESTION_KEY,
        false, 3, false);
    pQuestion->m_nTextIndex = GetEventTextIndex(SICKNESS_QUESTION_KEY);
    QueueEventDialog(std::move(pQuestion), SICKNESS_QUESTION_KEY);
}

// Nothing is shown in quiet mode or for other clans. Within the player's clan the person must be a
// child of the ruler or be marked as historical.
void CDDModeWrld::OnPersonComingOfAge(CPerson* pPerson)
{
    if (!pPerson || !m_pCampaignData || m_bQuietMode) return;
    if (pPerson->m_nNationId != m_pCampaignData->m_nPlayerNationID) return;
    const CNation* pClan = m_pCampaignData->m_NationList.FindByID(m_pCampaignData->m_nPlayerNationID);
    if (!pClan) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::OnPersonComingOfAge: the player's clan %d is missing\n",
                  m_pCampaignData->m_nPlayerNationID);
        return;
    }
    if (!pPerson->IsChildOf(RulerIdOf(pClan)) && !pPerson->m_bHistorical) return;
    auto pNotice = std::make_unique<CDlgComingOfAge>(pPerson);
    // Read before the call, because the move may empty pNotice before the second argument is
    // evaluated.
    const char* pszKey = pNotice->m_pszKey;
    QueueEventDialog(std::move(pNotice), pszKey);
}

// The test is whether the player's ruler is a parent; the baby's own clan is not looked at. A
// missing clan or ruler is logged and ends the matter.
void CDDModeWrld::OnBabyBorn(CPerson* pBaby)
{
    if (!pBaby || !m_pCampaignData) return;
    const CNation* pClan = m_pCampaignData->m_NationList.FindByID(m_pCampaignData->m_nPlayerNationID);
    if (!pClan || !pClan->m_pRuler) {
        LOG_Write(LOG_LEVEL_WARNING, "CDDModeWrld::OnBabyBorn: the player's clan %d or its ruler is missing\n",
                  m_pCampaignData->m_nPlayerNationID);
        return;
    }
    if (!pBaby->IsChildOf(pClan->m_pRuler->m_nId)) return;
    auto pNotice = std::make_unique<CDDDlgClickableImage>(BIRTH_BACKGROUND, LIFE_EVENTS_DIALOG_POS, CPt2i(250, 150), pBaby,
                                                          BIRTH_KEY, CPt2i(50, 20));
    // The baby was needed for building the notice; from here on the dialog holds no pointer to the
    // child.
    pNotice->m_pPerson = nullptr;
    QueueEventDialog(std::move(pNotice), BIRTH_KEY);
}
