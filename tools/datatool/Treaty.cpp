// datatool treaty: the player's negotiation with another clan, headless, each question answered in turn.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ArgParse.h"
#include "CampaignRun.h"
#include "Commands.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Dialogs/DDDlgTreaties.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/WorldMap/DDModeWrld.h"
#include "Math/RandStream.h"
#include "System/Log.h"

namespace {

// Opens a campaign, makes PLAYER its player clan and builds the treaty dialog between the two
// clans. The dialog raises child dialogs, and for each one TreatyAnswer stores an answer in the
// child and marks it closing; the dialog's Action then runs before the next child is looked at. A
// shared index into the answer words moves on only when a word is accepted, so leftover words can
// be reported. After the last child, one line gives the outcome and the state of both clans.
const char* const TREATY_USAGE =
    "usage: datatool treaty GAMEFOLDER CAMPAIGN_ID SEED PLAYER OTHER [peace|war|sign|break|joint|TARGET|yes|no ...]";
// More children than a negotiation can raise: a guard against a loop.
constexpr int TREATY_MAX_STEPS = 16;

// Joins the words of the options on offer with commas, or gives "-" for none, so the printed field
// is not blank.
std::string TreatyOptionList(const CDDDlgTreaties& dialog)
{
    std::string list;
    for (CDDDlgTreaties::EOption eOption : dialog.GetOptions())
        list += (list.empty() ? "" : ",") + std::string(CDDDlgTreaties::OptionWord(eOption));
    return list.empty() ? "-" : list;
}

// Answers the open child with the next word (none left: cancelled); false with the reason printed.
bool TreatyAnswer(CDDDlgTreaties& dialog, const std::vector<std::string>& answers, size_t& nNext)
{
    // Fetched anew on each call, because the Action between two calls may have raised a different
    // child. Its dynamic type decides how the word is read.
    CDDDialog* pChild = dialog.GetChild();
    const bool bLeft = nNext < answers.size();
    const std::string answer = bLeft ? answers[nNext] : "";
    if (auto* pList = dynamic_cast<CDDDlgMessageWithOptions*>(pChild)) {
        int nChosen = 0;
        // Targets are picked by number, not by word: with three targets, "2" stores 2, while "0"
        // or "4" fails.
        if (bLeft && dialog.GetQuestion() == CDDDlgTreaties::EQuestion::TARGETS) {
            long nTarget = 0;
            const long nCount = static_cast<long>(dialog.GetTargetIds().size());
            if (!DATATOOL_ParseLong(answer.c_str(), 1, nCount, nTarget))
                return DATATOOL_Fail("answer '%s' to the target list: a number of 1 to %ld", answer.c_str(), nCount) ==
                       0;
            nChosen = static_cast<int>(nTarget);
        } else if (bLeft) {
            // The stored choice is the position plus one, which keeps 0 free for "no match". With
            // the options peace,joint the word "joint" gives 2.
            const auto& options = dialog.GetOptions();
            for (size_t i = 0; i < options.size() && nChosen == 0; ++i)
                if (answer == CDDDlgTreaties::OptionWord(options[i])) nChosen = static_cast<int>(i) + 1;
            if (nChosen == 0)
                return DATATOOL_Fail("answer '%s' to the options: %s", answer.c_str(),
                                     TreatyOptionList(dialog).c_str()) == 0;
        }
        // With no word left nChosen is still 0, so m_bOk becomes 0 and the list closes as
        // cancelled.
        pList->m_nChosenOption = nChosen;
        pList->m_bOk = nChosen > 0 ? 1 : 0;
        pList->SetClosing(true);
        if (bLeft) ++nNext;
    } else if (auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(pChild)) {
        if (bLeft && answer != "yes" && answer != "no")
            return DATATOOL_Fail("answer '%s' to a question: yes or no", answer.c_str()) == 0;
        // When the words have run out the answer is empty, which counts as no.
        pConfirm->m_bAnswerYes = answer == "yes" ? 1 : 0;
        pConfirm->SetClosing(true);
        if (bLeft) ++nNext;
    } else if (pChild) {
        // An outcome box closes as on a click.
        pChild->SetClosing(true);
    }
    return true;
}

} // namespace

int DATATOOL_Treaty(int argc, char** argv)
{
    // Here argv[0] is the game folder, so the five fixed arguments are argv[0] to argv[4].
    if (argc < 5)
        return DATATOOL_UsageFail(TREATY_USAGE, "%d arguments given: 5 or more expected", argc);
    long nCampaignId = 0, nSeed = 0, nPlayer = 0, nOther = 0;
    if (!DATATOOL_ArgLong("CAMPAIGN_ID", argv[1], -1, 2147483647L, nCampaignId) ||
        !DATATOOL_ArgLong("SEED", argv[2], 0, 4294967295L, nSeed) ||
        !DATATOOL_ArgLong("PLAYER", argv[3], -2147483647L, 2147483647L, nPlayer) ||
        !DATATOOL_ArgLong("OTHER", argv[4], -2147483647L, 2147483647L, nOther))
        return DATATOOL_Fail("%s", TREATY_USAGE);
    // Empty when only the fixed arguments are given; the first option list is then cancelled.
    const std::vector<std::string> answers(argv + 5, argv + argc);
    const std::unique_ptr<CDDModeWrld> pMode = DATATOOL_OpenWorldMap(argv[0], nCampaignId);
    if (!pMode) return 1;
    CCampaignData& campaign = *pMode->GetCampaignData();
    CNation* pPlayer = campaign.m_NationList.FindByID(static_cast<int>(nPlayer));
    CNation* pOther = campaign.m_NationList.FindByID(static_cast<int>(nOther));
    if (!pPlayer || !pOther) {
        LOG_Close();
        return DATATOOL_Fail("clan %ld is not in campaign %ld", pPlayer ? nOther : nPlayer, nCampaignId);
    }
    // Set before the dialog is built, so the dialog finds PLAYER as the campaign's player clan.
    campaign.m_nPlayerNationID = pPlayer->m_nId;
    // As the palace opens it: the ruler negotiates when he is an active adult.
    CPerson* pRuler = pPlayer->m_pRuler;
    CPerson* pNegotiator = pRuler && pRuler->IsAliveAdult() && pRuler->m_nInactiveState == 0 ? pRuler : nullptr;
    // Seeded before the dialog exists, so that draws from the main stream in its constructor
    // already follow from SEED.
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(nSeed));
    CDDDlgTreaties dialog(pPlayer, pOther, pNegotiator, &campaign, nullptr, true, true, CPt2i(-1, -1));
    // Taken before the first answer: the line shows the options offered at the start, whatever
    // later answers do to them.
    const std::string options = TreatyOptionList(dialog);
    size_t nNext = 0;
    for (int nStep = 0; !dialog.IsClosing() && dialog.GetChild(); ++nStep) {
        // Sixteen children may be answered; a seventeenth ends the run as a failure. When
        // TreatyAnswer fails it has already printed its reason, so only the exit code 1 is
        // returned.
        if (nStep == TREATY_MAX_STEPS || !TreatyAnswer(dialog, answers, nNext)) {
            LOG_Close();
            return nStep == TREATY_MAX_STEPS ? DATATOOL_Fail("the negotiation does not end") : 1;
        }
        dialog.Action();
    }
    // A script longer than the negotiation is an error, so words that had no effect do not go
    // unnoticed.
    if (nNext < answers.size()) {
        LOG_Close();
        return DATATOOL_Fail("answer '%s' and after it are left: the negotiation ended", answers[nNext].c_str());
    }
    const std::vector<std::string>& keys = dialog.GetOutcomeKeys();
    const size_t nPrefix = std::strlen(CDDDlgTreaties::KEY_PREFIX);
    // Only the first outcome key is reported, with its common prefix cut off when it has one.
    std::string outcome = keys.empty() ? "-" : keys.front();
    if (outcome.compare(0, nPrefix, CDDDlgTreaties::KEY_PREFIX) == 0) outcome.erase(0, nPrefix);
    const CCastle* pCapital = pPlayer->GetCapital();
    // War is printed from each side in turn, player first, so a one-sided state would show. Gold
    // is "-" when the player clan has no capital.
    std::printf("treaty options=%s outcome=%s changed=%d used=%d lost=%d war=%d/%d treaty=%d gold=%s relation=%d "
                "draws=%d\n",
                options.c_str(), outcome.c_str(), dialog.m_bTreatyChanged, dialog.m_bNegotiatorUsed,
                dialog.m_bNegotiatorLost, pPlayer->IsAtWarWith(pOther) ? 1 : 0, pOther->IsAtWarWith(pPlayer) ? 1 : 0,
                pPlayer->HasMilitaryTreatyWith(pOther) ? 1 : 0,
                pCapital ? std::to_string(pCapital->m_Resource.m_nGold).c_str() : "-", pPlayer->GetRelation(pOther),
                MATH_GetRandomDrawCount());
    LOG_Close();
    return 0;
}
