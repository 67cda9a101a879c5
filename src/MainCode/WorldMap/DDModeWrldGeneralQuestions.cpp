// CDDModeWrld: the general events' questions and offers to the player's clan (a foreign faith, items, a monastic
// name, resources, plunder, murdered Christians, free trade, hungry peasants) and the answers to the general questions.
#include <algorithm>
#include <memory>
#include <string>

#include "DataStructures/StrUtil.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/FileDefs.h"
#include "MainCode/Shell/FrontEnd.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "MainCode/WorldMap/WrldEventForms.h"
#include "MainCode/WorldMap/WrldEventKeys.h"
#include "MainCode/WorldMap/WrldGeneralOffers.h"
#include "System/Log.h"

namespace {

constexpr int GENERAL_QUESTIONS_LOG_EVENTS = 100;
constexpr int GENERAL_QUESTIONS_CATEGORY = WRLD_EVENT_CATEGORY_GENERAL;
// Serves both as a value of m_nReligion and as an index into m_adReligionShare, so the two
// numberings have to stay the same.
constexpr int CHRISTIANITY = 2;
constexpr int GENERAL_QUESTIONS_CLAN_2 = 2;

// m_nGeneralQuestionFlags.
constexpr int Q_CONVERSION = 0x1;
// The Q_ bits are set when a question is put, whatever the answer will be; the E_ bits are set
// only by a Yes. Conversion, monastic name and free trade are therefore asked at most once, while
// Q_MURDERED only marks that the first time is over.
constexpr int Q_MONASTIC = 0x4;
constexpr int Q_FREE_TRADE = 0x8;
constexpr int Q_MURDERED = 0x10;
// m_nGeneralEventFlags.
constexpr int E_CHRISTIAN = 0x1;
constexpr int E_TREASURE = 0x2;
constexpr int E_MONASTIC = 0x80;

// QUESTION and ANSWER have to stay above the KEY_ strings built from them: objects in one source
// file are initialised in the order of their definition.
const std::string QUESTION = "LOCALTEXT_VRS_EVENTS_GENERAL_QUESTION_";
const std::string ANSWER = "LOCALTEXT_VRS_EVENTS_GENERAL_ANSWER_";
const std::string KEY_CONVERSION = QUESTION + "BECOME_CHRISTIAN";
const std::string KEY_MISSIONARY = QUESTION + "PROMOTE_CHRISTIAN";
const std::string KEY_MONASTIC = QUESTION + "CHANGE_BUDDIST_NAME";
const std::string KEY_MURDERED = QUESTION + "CHRISTIANS_MURDERED";
const std::string KEY_FREE_TRADE = QUESTION + "FREE_TRADE";
const std::string KEY_HUNGRY = QUESTION + "HUNGRY_PEASANTS";
const char* const KEY_TARGET_CASTLE = "LOCALTEXT_VRS_DLGCONFIRMDEVABILITY_TARGET_CASTLE";

bool GeneralQuestionsHas(int nWord, int nBit) { return (nWord & nBit) != 0; }

// Bundles what the checks and answers share for one call. It holds references, so it must not
// outlive the mode, the campaign or the clan. A low m_nDraw passes more of the checks; the answer
// handlers don't read it and are given 0.
struct SGeneral {
    CDDModeWrld& m_Mode;
    CCampaignData& m_Campaign;
    CNation& m_Player;
    int m_nDraw;
    CPerson* Ruler() const { return m_Player.m_pRuler; }
    CCastle* Capital() const { return m_Player.GetCapital(); }
    // Null when the campaign has no such clan; the callers test for that, and also for the result
    // being the player's own clan.
    CNation* Clan(int nId) const { return m_Campaign.m_NationList.FindByID(nId); }
    bool Quiet() const { return m_Mode.IsQuietMode(); }
};

// A question the world map's own dialog handling answers: its text index, no category, no event flag.
void AskPlainQuestion(CDDModeWrld& mode, int nFileId, const std::string& key)
{
    auto pBox = WRLD_NewEventQuestion(nFileId, key.c_str(), 0);
    // Has to be set before the box is moved into ShowEventDialog, since pBox is empty afterwards.
    pBox->m_bEventFlag = false;
    mode.ShowEventDialog(std::move(pBox), key.c_str());
}

// E12: become Christian.
void CheckConversion(const SGeneral& g)
{
    CCampaignData& c = g.m_Campaign;
    const CCastle* pCapital = g.Capital();
    // A monastic name taken earlier closes this question for good, even if it was never asked.
    if (GeneralQuestionsHas(c.m_nGeneralQuestionFlags, Q_CONVERSION) || GeneralQuestionsHas(c.m_nGeneralEventFlags, E_MONASTIC)) return;
    if (!g.Ruler() || g.Ruler()->m_nReligion == CHRISTIANITY || !pCapital) return;
    // The capital's share must reach 0.09 and the draw must be 0 to 9. A check that fails here
    // leaves the flag clear, so the question can still come at a later call.
    if (pCapital->m_adReligionShare[CHRISTIANITY] < 0.09 || g.m_nDraw >= 10 || g.Quiet()) return;
    c.m_nGeneralQuestionFlags |= Q_CONVERSION;
    WRLD_AskEventQuestion(g.m_Mode, 10010, KEY_CONVERSION.c_str(), GENERAL_QUESTIONS_CATEGORY);
}

// E13: a missionary (can repeat). A clan without any faith is never blocked but its chance is 0.
void CheckMissionary(const SGeneral& g)
{
    // Picks a block and a chance by the clan's faith, then asks if the draw is below the chance.
    // No question flag is set, which is why it can repeat. The order of the branches matters: an
    // earlier conversion (E_CHRISTIAN) is tested first, so it takes precedence over both the
    // monastic name and the main religion.
    const double s = g.m_Player.GetReligionShare(CHRISTIANITY);
    const int nMain = g.m_Player.GetMainReligion();
    const int nEvents = g.m_Campaign.m_nGeneralEventFlags;
    bool bBlocked = false;
    int nChance = static_cast<int>(s * 100);
    if (nMain == CHRISTIANITY || GeneralQuestionsHas(nEvents, E_CHRISTIAN)) {
        // From a share of 0.25 on no missionary is offered. Below that the chance grows with the
        // share: 0.2 gives 0.2 * 0.41 * 100 = 8.2, cut to 8, so draws 0 to 7 pass.
        bBlocked = s >= 0.25;
        nChance = std::min(10, static_cast<int>(s * 0.41 * 100));
    } else if (nMain == 1 || GeneralQuestionsHas(nEvents, E_MONASTIC)) {
        bBlocked = true;
    } else if (nMain == 0) {
        // The limit is lower here, so the chance stays small: a share of 0.08 gives 3.28, cut to
        // 3, and a share just under 0.1 gives 4.
        bBlocked = s >= 0.1;
        nChance = std::min(10, static_cast<int>(s * 0.41 * 100));
    }
    if (g.m_nDraw < nChance && !bBlocked && !g.Quiet())
        WRLD_AskEventQuestion(g.m_Mode, 10012, KEY_MISSIONARY.c_str(), GENERAL_QUESTIONS_CATEGORY);
}

// E17: a monastic name for a ruler of at least 35.
void CheckMonasticName(const SGeneral& g)
{
    CCampaignData& c = g.m_Campaign;
    const int nYear = c.GetYear();
    const int nClan = g.m_Player.m_nId;
    // Clans 12 and 22 qualify from 1551, clan 9 from 1570; for other clans bTime stays false and
    // the question never comes.
    const bool bTime = ((nClan == 12 || nClan == 22) && nYear >= 1551) || (nClan == 9 && nYear >= 1570);
    if (GeneralQuestionsHas(c.m_nGeneralQuestionFlags, Q_MONASTIC) || GeneralQuestionsHas(c.m_nGeneralEventFlags, E_MONASTIC) || !bTime) return;
    // The null test must come first because the age is read from the ruler. Draws 0 to 4 pass.
    if (!g.Ruler() || g.Ruler()->GetAge(PERSON_CURRENT_YEAR) < 35 || g.m_nDraw >= 5 || g.Quiet()) return;
    c.m_nGeneralQuestionFlags |= Q_MONASTIC;
    WRLD_AskEventQuestion(g.m_Mode, 10016, KEY_MONASTIC.c_str(), GENERAL_QUESTIONS_CATEGORY);
}

// E20 to E22. The first question about murdered Christians comes even in quiet mode.
void CheckPlainQuestions(const SGeneral& g)
{
    CCampaignData& c = g.m_Campaign;
    const bool bAskedBefore = GeneralQuestionsHas(c.m_nGeneralQuestionFlags, Q_MURDERED);
    CCastleList christian;
    g.m_Player.CollectCastlesByReligion(christian, CHRISTIANITY, 5);
    // The first time needs neither a draw nor a loud mode, only a castle in the list. Later times
    // need a draw of 0 to 4 outside quiet mode. The flag is set only once the question was really
    // put, so an empty list doesn't use up the first time.
    if ((!bAskedBefore || (g.m_nDraw < 5 && !g.Quiet())) && !christian.empty()) {
        AskPlainQuestion(g.m_Mode, 10039, KEY_MURDERED);
        c.m_nGeneralQuestionFlags |= Q_MURDERED;
    }
    const int nCastles = g.m_Player.GetCastleCount();
    // No draw is involved: the question comes at the first check outside quiet mode that finds ten
    // or more castles.
    if (!GeneralQuestionsHas(c.m_nGeneralQuestionFlags, Q_FREE_TRADE) && !g.Quiet() && nCastles >= 10) {
        c.m_nGeneralQuestionFlags |= Q_FREE_TRADE;
        AskPlainQuestion(g.m_Mode, 10040, KEY_FREE_TRADE);
    }
    const CCastle* pCapital = g.Capital();
    // The chance grows with the clan's size up to a cap: with 4 castles draws 0 to 4 pass, with 30
    // castles draws 0 to 10. No flag is kept, so this one can come again while the capital has
    // 1000 gold.
    if (pCapital && pCapital->m_Resource.m_nGold >= 1000 && g.m_nDraw <= std::min(10, nCastles) && !g.Quiet())
        AskPlainQuestion(g.m_Mode, 10041, KEY_HUNGRY);
}

void ShowAnswer(CDDModeWrld& mode, int nFileId, const std::string& key)
{
    WRLD_ShowEventNotice(mode, nFileId, key.c_str());
}

void AnswerConversion(const SGeneral& g, bool bYes)
{
    if (!bYes) {
        ShowAnswer(g.m_Mode, 10047, ANSWER + "BECOME_CHRISTIAN_NO");
        return;
    }
    // Recorded even when there is no ruler to convert; CheckMissionary reads this bit to choose
    // its Christian branch.
    g.m_Campaign.m_nGeneralEventFlags |= E_CHRISTIAN;
    if (g.Ruler()) g.Ruler()->m_nReligion = CHRISTIANITY;
    CNation* p2 = g.Clan(GENERAL_QUESTIONS_CLAN_2);
    bool bNewWar = false;
    // Clan 2 may be absent or be the player's own clan; in both cases there is neither a war nor a
    // loss of relation.
    if (p2 && p2 != &g.m_Player) {
        // Only a war that starts here sets bNewWar and so selects the war text. If the two clans
        // are already fighting, the relation still drops by 50 but the plain Yes text is shown.
        if (!p2->IsAtWarWith(&g.m_Player)) {
            p2->DeclareWar(&g.m_Player, 23);
            g.m_Player.DeclareWar(p2, 24);
            bNewWar = true;
        }
        p2->AdjustRelation(&g.m_Player, -50, 8);
    }
    ShowAnswer(g.m_Mode, 10042, ANSWER + (bNewWar ? "BECOME_CHRISTIAN_YES_CLAN_2_WAR" : "BECOME_CHRISTIAN_YES"));
}

void AnswerTreasure(const SGeneral& g, bool bYes)
{
    if (!bYes) {
        if (g.Ruler()) g.Ruler()->AdjustMorals(5);
        ShowAnswer(g.m_Mode, 10048, WRLD_KEY_TREASURE_ANSWER_NO);
        return;
    }
    g.m_Campaign.m_nGeneralEventFlags |= E_TREASURE;
    g.m_Campaign.m_bTreasureTaken = 1;
    // Without a capital there is no store to receive the gold; the flags, the loss of morals and
    // the notice don't depend on it.
    if (CCastle* pCapital = g.Capital()) {
        CCastleResource& store = pCapital->m_Resource;
        store.m_nGold += 3000;
        // The rifle reserve is brought back within its capacity.
        if (store.m_nRifleInventory >= store.m_nRifleMaxInventory) store.m_nRifleInventory = store.m_nRifleMaxInventory;
    }
    if (g.Ruler()) g.Ruler()->AdjustMorals(-10);
    ShowAnswer(g.m_Mode, 10043, WRLD_KEY_TREASURE_ANSWER_YES);
}

// The missionary goes to the castle of the lowest dominant faith (the first of equals).
void AnswerMissionary(const SGeneral& g, bool bYes)
{
    if (!bYes) {
        ShowAnswer(g.m_Mode, 10050, ANSWER + "PROMOTE_CHRISTIAN_NO");
        return;
    }
    CCastleList castles;
    g.m_Campaign.m_CastleList.CollectCastlesOfNation(g.m_Player.m_nId, castles);
    // The strict comparison keeps the earlier castle on a tie: faiths 1, 0, 0 choose the second
    // castle.
    CCastle* pTarget = nullptr;
    for (CCastle* pCastle : castles)
        if (!pTarget || pCastle->m_nReligion < pTarget->m_nReligion) pTarget = pCastle;
    const std::string key = ANSWER + "PROMOTE_CHRISTIAN_YES";
    auto pNotice = std::make_unique<CDDDlgClickableImage>(FILE_GetFileName(10045).c_str(), CPt2i(213, 171));
    pNotice->NewText(0, FRONTEND_GetTextBlock(key.c_str()), CPt2i(50, 50));
    // With no castle the notice still appears, but with its first text only and no target line.
    if (!pTarget) {
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld: the player's clan holds no castle for the missionary\n");
    } else {
        pTarget->m_dStoredA += 5.0;   // the castle's missionary value
        // The gain of 5 is taken in halves from faiths 0 and 1, so the sum of the three shares
        // stays as it was.
        pTarget->m_adReligionShare[CHRISTIANITY] += 5.0;
        pTarget->m_adReligionShare[0] -= 2.5;
        pTarget->m_adReligionShare[1] -= 2.5;
        pNotice->NewText(1, FRONTEND_GetTextBlock(KEY_TARGET_CASTLE), CPt2i(50, 100));
        const std::u16string name = STR_ToWideString(pTarget->GetName().GetText());
        // Placed at the same height as the label at x 50, so label and castle name read as one
        // row.
        pNotice->NewText(2, 0, name.c_str(), CPt2i(150, 100));
    }
    g.m_Mode.ShowEventDialog(std::move(pNotice), key.c_str());
}

void AnswerMonasticName(const SGeneral& g, bool bYes)
{
    if (!bYes) {
        ShowAnswer(g.m_Mode, 10051, ANSWER + "CHANGE_BUDDIST_NAME_NO");
        return;
    }
    // This bit stops both the conversion question and a second monastic offer, and in
    // CheckMissionary it blocks the missionary unless the Christian branch applies first.
    g.m_Campaign.m_nGeneralEventFlags |= E_MONASTIC;
    if (CPerson* pRuler = g.Ruler()) {
        pRuler->TakeMonasticName(nullptr);
        pRuler->m_nMorals += 20;
    }
    if (CNation* p2 = g.Clan(GENERAL_QUESTIONS_CLAN_2); p2 && p2 != &g.m_Player) {
        // The gain is entered for both clans, whereas AnswerConversion adjusts only clan 2's side.
        p2->AdjustRelation(&g.m_Player, 50, 1);
        g.m_Player.AdjustRelation(p2, 50, 1);
    }
    ShowAnswer(g.m_Mode, 10046, ANSWER + "CHANGE_BUDDIST_NAME_YES");
}

// The box is recognised by the question key it was opened with, so asking and answering must use
// the same key constant. A box with another key changes nothing; the three questions put through
// AskPlainQuestion have no branch here.
void GeneralQuestionsAnswer(const SGeneral& g, const CDDDlgConfirm& box, bool bYes)
{
    if (WRLD_BoxAsks(box, KEY_CONVERSION.c_str()))
        AnswerConversion(g, bYes);
    else if (WRLD_BoxAsks(box, WRLD_KEY_TREASURE_QUESTION))
        AnswerTreasure(g, bYes);
    else if (WRLD_BoxAsks(box, KEY_MISSIONARY.c_str()))
        AnswerMissionary(g, bYes);
    else if (WRLD_BoxAsks(box, KEY_MONASTIC.c_str()))
        AnswerMonasticName(g, bYes);
}

// A missing campaign returns null silently, a campaign without the player's clan also logs an
// error. A non-null result proves that the campaign exists, and the callers rely on this when they
// dereference m_pCampaignData.
CNation* FindPlayer(CCampaignData* pCampaign, const char* pszWhere)
{
    CNation* pPlayer = pCampaign ? pCampaign->m_NationList.FindByID(pCampaign->m_nPlayerNationID) : nullptr;
    if (pCampaign && !pPlayer)
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::%s: the player has no clan; nothing is done\n", pszWhere);
    return pPlayer;
}

} // namespace

// One draw serves all the checks, so their chances are not independent: a draw of 3 meets the draw
// limits of conversion, monastic name and, with three castles or more, hungry peasants together.
// Several dialogs can come from a single call.
void CDDModeWrld::CheckGeneralQuestions(int nDraw)
{
    CNation* pPlayer = FindPlayer(m_pCampaignData.get(), "CheckGeneralQuestions");
    if (!pPlayer) return;
    const SGeneral g{*this, *m_pCampaignData, *pPlayer, nDraw};
    // Only logged, not a reason to stop: the checks that need a ruler or a capital test for them
    // themselves, and the others still run.
    if (!pPlayer->m_pRuler || !pPlayer->GetCapital())
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeWrld::CheckGeneralQuestions: the player's clan lacks a ruler or a capital; "
                                   "the questions that need them are not asked\n");
    CheckConversion(g);
    CheckMissionary(g);
    WRLD_CheckItemOffers(*this, *pPlayer, nDraw);
    CheckMonasticName(g);
    WRLD_CheckResourceOffers(*this, *pPlayer, nDraw);
    WRLD_CheckPlunderingArmy(*this, *pPlayer);
    CheckPlainQuestions(g);
}

void CDDModeWrld::HandleEventDlgConfirmClosingGeneralAnwerWasYes(CDDDlgConfirm* pBox)
{
    LOG_Write(GENERAL_QUESTIONS_LOG_EVENTS, "Entering CDDModeWrld::HandleEventDlgConfirmClosingGeneralAnwerWasYes()\n");
    CNation* pPlayer = FindPlayer(m_pCampaignData.get(), "HandleEventDlgConfirmClosingGeneralAnwerWasYes");
    // The clan must be tested first, as it also vouches for the campaign pointer. A null box
    // leaves just the two log lines.
    if (pPlayer && pBox)
        GeneralQuestionsAnswer(SGeneral{*this, *m_pCampaignData, *pPlayer, 0}, *pBox, true);
    LOG_Write(GENERAL_QUESTIONS_LOG_EVENTS, "Exiting CDDModeWrld::HandleEventDlgConfirmClosingGeneralAnwerWasYes()\n");
}

void CDDModeWrld::HandleEventDlgConfirmClosingGeneralAnwerWasNo(CDDDlgConfirm* pBox)
{
    LOG_Write(GENERAL_QUESTIONS_LOG_EVENTS, "Entering CDDModeWrld::HandleEventDlgConfirmClosingGeneralAnwerWasNo()\n");
    CNation* pPlayer = FindPlayer(m_pCampaignData.get(), "HandleEventDlgConfirmClosingGeneralAnwerWasNo");
    if (pPlayer && pBox)
        GeneralQuestionsAnswer(SGeneral{*this, *m_pCampaignData, *pPlayer, 0}, *pBox, false);
    LOG_Write(GENERAL_QUESTIONS_LOG_EVENTS, "Exiting CDDModeWrld::HandleEventDlgConfirmClosingGeneralAnwerWasNo()\n");
}
