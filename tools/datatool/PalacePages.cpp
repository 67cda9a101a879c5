// The pages' actions of `datatool palace`.
#include "PalacePages.h"

#include <algorithm>
#include <string>

#include "ArgParse.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Campaign/WorldArmy.h"
#include "MainCode/Palace/PalaceEmperor.h"
#include "MainCode/Palace/PalaceGovernor.h"
#include "MainCode/Palace/PalaceItems.h"
#include "MainCode/Palace/PalaceMarriage.h"
#include "MainCode/Palace/PalaceNinja.h"
#include "MainCode/Palace/PalaceTransfer.h"
#include "MainCode/Palace/PalaceTreaties.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "MainCode/Persons/SpecialItem.h"
#include "MainCode/WorldMap/DDModeWrld.h"

namespace palacetool {

// Answers every warning yes at once and keeps the last message.
class CPalaceToolYesSink : public CPalaceSink {
public:
    // Holds references only, so the campaign and the outcome must outlive the sink;
    // PALACETOOL_RunPageAction builds it as a local for a single action. pWorld may be null.
    CPalaceToolYesSink(CCampaignData& campaign, CDDModeWrld* pWorld, SPalaceToolOutcome& outcome)
        : m_campaign(campaign), m_pWorld(pWorld), m_outcome(outcome)
    {
    }
    void ShowMessage(const SPalaceMessage& message) override
    {
        if (message.pszKey)
            m_outcome.strResult = message.pszKey;
        else if (!message.lines.empty())
            m_outcome.strResult = std::to_string(message.lines.front());
        else
            m_outcome.strResult = std::to_string(message.nTextIndex);
    }
    void ShowWarning(const SPalaceWarning& warning) override
    {
        // The count goes up before the test, so three warnings are answered and a fourth is
        // dropped. The answer is handed this same sink and can raise the next warning from inside
        // the call, so the limit also bounds the nesting.
        if (++m_nWarnings > 3) return; // a change warns at most twice before it is made
        PALACE_AnswerWarning(m_campaign, *this, warning);
    }
    void StartRebellion(CPerson& person) override
    {
        // Without a world no new nation is made, and the rest of the action still runs.
        if (m_pWorld) m_pWorld->CreateNewNationWithRuler(&person, nullptr, 0, CMyString(""), -1);
    }

private:
    CCampaignData& m_campaign;
    CDDModeWrld* m_pWorld;
    SPalaceToolOutcome& m_outcome;
    int m_nWarnings = 0;
};

// Checks only the form and range of the text; whether the campaign has such an id is left to
// PalaceToolKnown. On failure nId keeps its old value and error names the argument by pszWhat. The
// limits used here, at most 50000, fit an int, so the cast loses nothing.
bool PalaceToolId(const std::string& text, long nMax, int& nId, const char* pszWhat, std::string& error)
{
    long nValue = 0;
    if (!DATATOOL_ParseLong(text.c_str(), 0, nMax, nValue)) {
        error = std::string(pszWhat) + " '" + text + "' is not an id of 0 to " + std::to_string(nMax);
        return false;
    }
    nId = static_cast<int>(nValue);
    return true;
}

// Turns a failed lookup into a reason. It writes error only for a null pointer, so callers can
// chain calls with || and keep the reason of the first failure.
template <typename T>
bool PalaceToolKnown(T* pObject, const char* pszWhat, int nId, std::string& error)
{
    if (!pObject) error = std::string("no ") + pszWhat + " " + std::to_string(nId) + " in the campaign";
    return pObject != nullptr;
}

} // namespace palacetool

using namespace palacetool;

// There are three ways out. False with bKnown false means the words name none of these actions,
// and error is untouched. False with bKnown true means error holds the reason. True means the
// palace gave its answer, and a refusal by its rules counts as one: its text number goes into
// strResult.
bool PALACETOOL_RunPageAction(CCampaignData& campaign, CDDModeWrld* pWorld, const std::vector<std::string>& words,
                              bool& bKnown, SPalaceToolOutcome& outcome, std::string& error)
{
    // nWords counts the action's name too, so "ninja" with 5 takes four arguments. The branches
    // below index words without checking its size again and rely on this table. A name added here
    // also needs its own branch, because whatever matches none of them runs as a treaty.
    static const struct {
        const char* pszName;
        size_t nWords;
    } s_actions[] = {{"governor", 3}, {"transfer", 3}, {"item", 3}, {"marry", 3},
                     {"ninja", 5},    {"emperor", 1},  {"treaty", 3}};
    bKnown = false;
    if (words.empty()) return false;
    const std::string& action = words[0];
    for (const auto& known : s_actions)
        if (action == known.pszName) {
            bKnown = true;
            // "governor 12" has 2 words where 3 are needed, and gives "governor: 1 arguments
            // given, 2 expected".
            if (words.size() != known.nWords) {
                error = action + ": " + std::to_string(words.size() - 1) + " arguments given, " +
                        std::to_string(known.nWords - 1) + " expected";
                return false;
            }
        }
    if (!bKnown) return false;
    CPalaceToolYesSink sink(campaign, pWorld, outcome);
    int a = -1;
    int b = -1;
    if (action == "governor") {
        if (!PalaceToolId(words[1], 50000, a, "PERSON", error) || !PalaceToolId(words[2], 500, b, "CITY", error)) return false;
        CPerson* pPerson = campaign.m_PersonList.FindById(a);
        CCastle* pCity = campaign.m_CastleList.FindByID(b);
        if (!PalaceToolKnown(pPerson, "person", a, error) || !PalaceToolKnown(pCity, "city", b, error)) return false;
        EPalaceQuestion eQuestion = EPalaceQuestion::MOVE_GOVERNOR;
        // The check returns 0 when the drop is allowed, otherwise the number of the refusal's
        // text. The other branches with a numeric check follow the same pattern and return before
        // anything is answered.
        if (const int nRefusal = PALACE_CheckGovernorDrop(campaign, *pPerson, *pCity, &eQuestion)) {
            outcome.strResult = std::to_string(nRefusal);
            return true;
        }
        // Worked out before the answer, because it depends on the castle the person is in now. The
        // same figure is reported and passed on as the agreed cost.
        outcome.nCost = PALACE_GetGovernorMoveCost(*pPerson, pPerson->GetCastle(), *pCity);
        PALACE_AnswerGovernorMove(campaign, sink, a, b, outcome.nCost);
        return true;
    }
    if (action == "transfer") {
        if (!PalaceToolId(words[1], 500, b, "CITY", error)) return false;
        CCastle* pCity = campaign.m_CastleList.FindByID(b);
        if (!PalaceToolKnown(pCity, "city", b, error)) return false;
        CPersonList selected;
        size_t nStart = 0;
        const std::string& list = words[2];
        // Splits the list at its commas. For "12,7" the first pass takes "12" and moves nStart to
        // 3; the second finds no comma, takes "7" up to the end at 4, and nStart becomes 5, which
        // stops the loop. With <= an empty piece after a last comma is still tested as an id
        // instead of being passed over.
        while (nStart <= list.size()) {
            const size_t nEnd = std::min(list.find(',', nStart), list.size());
            if (!PalaceToolId(list.substr(nStart, nEnd - nStart), 50000, a, "PERSON", error)) return false;
            CPerson* pPerson = campaign.m_PersonList.FindById(a);
            if (!PalaceToolKnown(pPerson, "person", a, error)) return false;
            selected.Add(pPerson);
            nStart = nEnd + 1;
        }
        // Filled by the check and then handed to the answer, so the check has to run first.
        std::vector<int> carried;
        if (const int nRefusal = PALACE_CheckTransferDrop(campaign, *pCity, selected, carried)) {
            outcome.strResult = std::to_string(nRefusal);
            return true;
        }
        PALACE_AnswerTransfer(campaign, sink, b, carried);
        return true;
    }
    if (action == "item") {
        if (!PalaceToolId(words[1], 500, a, "ITEM", error) || !PalaceToolId(words[2], 50000, b, "PERSON", error)) return false;
        CPerson* pPerson = campaign.m_PersonList.FindById(b);
        // The item is looked up only to prove that it exists; the drop check below is given just
        // the person.
        if (!PalaceToolKnown(campaign.m_SpecialItemList.FindById(a), "item", a, error) || !PalaceToolKnown(pPerson, "person", b, error))
            return false;
        // On the items page a ninja's row is disabled.
        if (const int nRefusal = PALACE_CheckItemDrop(campaign, *pPerson, (pPerson->m_nJob & JOB_NINJA) != 0)) {
            outcome.strResult = std::to_string(nRefusal);
            return true;
        }
        // The person goes first here, although the item is the first argument on the command line.
        // Both are plain ints, so swapping them would still compile.
        PALACE_AnswerItem(campaign, sink, b, a);
        return true;
    }
    if (action == "marry") {
        if (!PalaceToolId(words[1], 50000, a, "MEMBER", error) || !PalaceToolId(words[2], 50000, b, "PERSON", error)) return false;
        CPerson* pMember = campaign.m_PersonList.FindById(a);
        CPerson* pPerson = campaign.m_PersonList.FindById(b);
        if (!PalaceToolKnown(pMember, "person", a, error) || !PalaceToolKnown(pPerson, "person", b, error)) return false;
        SPalaceMessage refusal;
        // On the marriage page a married person's row is disabled.
        if (PALACE_CheckMarriageDrop(campaign, *pMember, *pPerson, pPerson->m_nSpouseId >= 0, refusal)) {
            // This check fills a whole message instead of returning a number, so it goes through
            // the sink, which picks key, line or index as for any other message.
            sink.ShowMessage(refusal);
            return true;
        }
        PALACE_AnswerMarriage(campaign, sink, b, a);
        return true;
    }
    if (action == "ninja") {
        // The kind of target is settled before the ids are read, because it sets the limit for
        // words[3]: 1500 for an army, 500 for a city.
        const bool bArmy = words[2] == "army";
        if (!bArmy && words[2] != "city") {
            error = "ninja: '" + words[2] + "' where city or army belongs";
            return false;
        }
        int nOption = 0;
        if (!PalaceToolId(words[1], 50000, a, "NINJA", error) || !PalaceToolId(words[3], bArmy ? 1500 : 500, b, "ID", error) ||
            !PalaceToolId(words[4], 4, nOption, "OPTION", error))
            return false;
        // PalaceToolId accepts from 0 up, so option 0 gets past it and is turned away here.
        if (nOption < 1) {
            error = "OPTION '" + words[4] + "' is not 1 to 4";
            return false;
        }
        if (!PalaceToolKnown(campaign.m_PersonList.FindById(a), "ninja", a, error)) return false;
        // The target check wants the owning nation rather than the target itself, so both kinds
        // are reduced to it here.
        const CNation* pOwner = nullptr;
        if (bArmy) {
            const CWorldArmy* pArmy = campaign.m_ArmyList.FindByID(b);
            if (!PalaceToolKnown(pArmy, "army", b, error)) return false;
            pOwner = pArmy->GetNation();
        } else {
            const CCastle* pCity = campaign.m_CastleList.FindByID(b);
            if (!PalaceToolKnown(pCity, "city", b, error)) return false;
            pOwner = pCity->GetNation();
        }
        int nIntro = 0;
        if (const int nOwn = PALACE_CheckNinjaTarget(campaign, pOwner, bArmy, &nIntro)) {
            outcome.strResult = std::to_string(nOwn);
            return true;
        }
        PALACE_StartNinjaMission(campaign, sink, a, bArmy, b, nOption);
        return true;
    }
    if (action == "emperor") {
        if (const int nText = PALACE_CheckEmperorVisit(campaign)) {
            outcome.strResult = std::to_string(nText);
            return true;
        }
        PALACE_GiveEmperorGift(campaign, sink);
        return true;
    }
    // treaty CLAN OPTION: the make-treaty button's checks; the negotiation itself is the treaties dialog's.
    if (!PalaceToolId(words[1], 500, a, "CLAN", error)) return false;
    CPerson* pNegotiator = nullptr;
    // A negative result means there is no such clan. Zero means nothing stands in the way of a
    // negotiation. A positive result ends the action as answered, with whatever the check showed
    // through the sink as its result.
    const int nCheck = PALACE_CheckMakeTreaty(campaign, sink, a, &pNegotiator);
    if (nCheck < 0) {
        error = "no clan " + std::to_string(a) + " in the campaign";
        return false;
    }
    // Passing the checks is still reported as false, since the step that would follow belongs to
    // the dialog.
    if (nCheck == 0) {
        error = "treaty: the negotiation with clan " + std::to_string(a) + " is the treaties dialog's, not run here";
        return false;
    }
    return true;
}
