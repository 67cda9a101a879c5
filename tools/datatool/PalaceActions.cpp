// datatool palace: the actions of the palace's pages played as the player plays them: the page's tab pressed,
// rows scrolled into view by the arrows, a row pressed and its picture dragged onto a row or a marker, and
// every question the drop asks answered yes by its own buttons, a frame at a time.
#include "PalaceActions.h"

#include <algorithm>
#include <string>

#include "ArgParse.h"
#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/Castle.h"
#include "MainCode/Dialogs/DDDlgClickableImage.h"
#include "MainCode/Dialogs/DDDlgConfirm.h"
#include "MainCode/Dialogs/DDDlgConfirmPerson.h"
#include "MainCode/Dialogs/DDDlgMessageWithOptions.h"
#include "MainCode/Dialogs/DDDlgTreaties.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Palace/PalaceBoxes.h"
#include "MainCode/Persons/Person.h"
#include "Platform/MessageCodes.h"

namespace palace_actions {

constexpr int PERSON_ROWS[3] = {3043, 53044, 103045};
constexpr int NINJA_ROW = 153048;
constexpr int CITY_MARKER = 204053;
constexpr int ARMY_MARKER = 1261685;
constexpr int GOVERNOR_ROW = 7660229;
constexpr int GOVERNOR_ARROWS[2] = {7660224, 7660225};
constexpr int ITEM_ROW = 7507701;
constexpr int ITEM_ARROWS[2] = {7507697, 7507698};
constexpr int FAMILY_ROW = 7510213;
constexpr int FAMILY_ARROWS[2] = {7510211, 7510212};
constexpr int TREATY_ROW = 203049;
constexpr int MAKE_TREATY_BUTTON = 0;
constexpr int MAP_MODE_ARMIES_BUTTON = CDDDlgPalace::MAP_MODE_BUTTON_FIRST + CDDDlgPalace::MAP_MODE_ARMIES;
constexpr int MAP_MODE_NATION_BUTTON = CDDDlgPalace::MAP_MODE_BUTTON_FIRST + CDDDlgPalace::MAP_MODE_NATION;
// Arrow presses at the most to bring a row into view (one row each).
constexpr int MAX_SCROLL = 200;
// Frames at the most to answer what an action shows.
constexpr int MAX_ANSWER_FRAMES = 64;

struct SActionWords {
    const char* pszName;
    size_t nWords;
};
constexpr SActionWords ACTIONS[] = {{"governor", 3}, {"transfer", 3}, {"item", 3}, {"marry", 3},
                                    {"ninja", 5},    {"emperor", 1},  {"treaty", 3}};

const CDDSprite* Shown(const CDDDlgPalace& palace, int nId)
{
    const CDDSprite* pSprite = palace.GetSprite(nId);
    return pSprite && !pSprite->IsHidden() ? pSprite : nullptr;
}

CPt2i Centre(const CDDSprite& sprite)
{
    return CPt2i(sprite.GetX() + sprite.GetWidth() / 2, sprite.GetY() + sprite.GetHeight() / 2);
}

// Presses the arrows (up first, then down) until the row is shown.
bool Reveal(CDDDlgPalace& palace, int nRowId, int nUp, int nDown)
{
    for (int nArrow : {nUp, nDown})
        for (int n = 0; n < MAX_SCROLL && !Shown(palace, nRowId); ++n)
            if (!DATATOOL_PalacePress(palace, nArrow)) break;
    return Shown(palace, nRowId) != nullptr;
}

// The person list's row base: the ninja page's rows, or those of the inner tab.
int PersonRowBase(const CDDDlgPalace& palace)
{
    return palace.GetCurrentPage() == PALACE_PAGE_NINJA ? NINJA_ROW
                                                         : PERSON_ROWS[std::clamp(palace.m_nPersonListTab, 1, 3) - 1];
}

bool RevealPerson(CDDDlgPalace& palace, int nPersonId)
{
    return Reveal(palace, PersonRowBase(palace) + nPersonId, CDDDlgPalace::PERSON_ARROW_UP,
                  CDDDlgPalace::PERSON_ARROW_DOWN);
}

const CDDSprite* PersonRow(const CDDDlgPalace& palace, int nPersonId)
{
    return Shown(palace, PersonRowBase(palace) + nPersonId);
}

// The left button pressed on the sprite (with the keys), moved past the drag distance, carried to the point
// and let go there.
void Drag(CDDDlgPalace& palace, const CDDSprite& from, const CPt2i& to, MSG_WPARAM nKeys = 0)
{
    const CPt2i start = Centre(from);
    DATATOOL_PalaceMessage(palace, MSG_MOUSEMOVE, 0, start);
    DATATOOL_PalaceMessage(palace, MSG_LBUTTONDOWN, MK_LBUTTON | nKeys, start);
    DATATOOL_PalaceMessage(palace, MSG_MOUSEMOVE, MK_LBUTTON, CPt2i(start.x + 8, start.y + 8));
    DATATOOL_PalaceMessage(palace, MSG_MOUSEMOVE, MK_LBUTTON, to);
    DATATOOL_PalaceMessage(palace, MSG_LBUTTONUP, 0, to);
}

void Click(CDDDlgPalace& palace, const CDDSprite& sprite, MSG_WPARAM nKeys)
{
    const CPt2i pt = Centre(sprite);
    DATATOOL_PalaceMessage(palace, MSG_LBUTTONDOWN, MK_LBUTTON | nKeys, pt);
    DATATOOL_PalaceMessage(palace, MSG_LBUTTONUP, 0, pt);
}

// What the answers of one action left: the last message's key or first text index, the cost asked, and why
// a dialog did not take its answer (empty when every one did).
struct SAnswers {
    std::string strResult = "-";
    int nCost = 0;
    std::string strError;
};

// The left button pressed and let go on the middle of the point, through the palace (which hands the input
// to the dialog open over it).
void ClickAt(CDDDlgPalace& palace, const CPt2i& pt)
{
    DATATOOL_PalaceMessage(palace, MSG_MOUSEMOVE, 0, pt);
    DATATOOL_PalaceMessage(palace, MSG_LBUTTONDOWN, MK_LBUTTON, pt);
    DATATOOL_PalaceMessage(palace, MSG_LBUTTONUP, 0, pt);
}

// A click on a shown sprite of the dialog; false when it is missing or hidden.
bool PressIn(CDDDlgPalace& palace, const CDDDialog& dialog, int nSpriteId)
{
    const CDDSprite* pSprite = dialog.GetSprite(nSpriteId);
    if (!pSprite || pSprite->IsHidden()) return false;
    ClickAt(palace, Centre(*pSprite));
    return true;
}

// Answers the dialog open over the palace (the innermost one) by its own buttons, as the player answers it:
// a list of options gets the option (0: the one it offers first) and OK, a question its OK button, a message
// a click on it. False when the dialog did not close.
bool AnswerByPress(CDDDlgPalace& palace, CDDDialog& dialog, int nOption)
{
    if (dynamic_cast<CDDDlgMessageWithOptions*>(&dialog)) {
        if (nOption > 0) PressIn(palace, dialog, CDDDlgMessageWithOptions::OptionSpriteID(nOption));
        PressIn(palace, dialog, CDDDlgMessageWithOptions::OK_BUTTON_ID);
    } else if (dynamic_cast<CDDDlgConfirm*>(&dialog)) {
        PressIn(palace, dialog, CDDDlgConfirm::OK_BUTTON_ID);
    } else if (dynamic_cast<CDDDlgConfirmPerson*>(&dialog)) {
        PressIn(palace, dialog, CDDDlgConfirmPerson::OK_BUTTON_ID);
    } else {
        const CRect& rect = dialog.GetRect();
        ClickAt(palace, CPt2i((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    }
    return dialog.IsClosing();
}

// Answers the palace's children and those waiting, a frame each: questions yes (a list of options with the
// option), messages closed; the last message is the result.
SAnswers AnswerAll(CDDDlgPalace& palace, int nOption)
{
    SAnswers answers;
    for (int n = 0; n < MAX_ANSWER_FRAMES && (palace.GetChild() || palace.GetPendingCount() > 0); ++n) {
        if (CDDDialog* pChild = palace.GetChild(); pChild && !pChild->IsClosing()) {
            if (const auto* pBox = dynamic_cast<const CDDDlgClickableImage*>(pChild)) {
                if (!pBox->m_strTag.empty()) answers.strResult = pBox->m_strTag;
            } else if (const auto* pCost = dynamic_cast<const CPalaceCostConfirm*>(pChild)) {
                answers.nCost = std::max(pCost->m_anWords[2], 0);
            }
            if (!AnswerByPress(palace, *pChild, nOption)) {
                answers.strError = "dialog " + std::to_string(pChild->GetDialogID()) + " did not take its answer";
                pChild->SetClosing(true);
            }
        }
        palace.Action();
    }
    return answers;
}

bool Id(const std::string& text, long nMax, int& nId, const char* pszWhat, std::string& reason)
{
    long nValue = 0;
    if (!DATATOOL_ParseLong(text.c_str(), 0, nMax, nValue)) {
        reason = std::string(pszWhat) + " '" + text + "' is not an id of 0 to " + std::to_string(nMax);
        return false;
    }
    nId = static_cast<int>(nValue);
    return true;
}

bool Fail(std::string& reason, const std::string& text)
{
    reason = text;
    return false;
}

// The city's marker, or its row on the cities page's list.
const CDDSprite* CityTarget(const CDDDlgPalace& palace, int nCityId)
{
    constexpr int CITY_ROWS[3] = {1538, 2039, 2540};
    if (const CDDSprite* pRow = Shown(palace, CITY_ROWS[std::clamp(palace.m_nCityListTab, 1, 3) - 1] + nCityId))
        return pRow;
    return Shown(palace, CITY_MARKER + nCityId);
}

bool Governor(CDDDlgPalace& palace, int nPerson, int nCity, SAnswers& answers, std::string& reason)
{
    DATATOOL_PalacePress(palace, PALACE_PAGE_CITIES);
    if (!Reveal(palace, GOVERNOR_ROW + nPerson, GOVERNOR_ARROWS[0], GOVERNOR_ARROWS[1]))
        return Fail(reason, "person " + std::to_string(nPerson) + " is not among the governor candidates");
    const CDDSprite* pTarget = CityTarget(palace, nCity);
    if (!pTarget) return Fail(reason, "city " + std::to_string(nCity) + " has no marker or row shown");
    Drag(palace, *palace.GetSprite(GOVERNOR_ROW + nPerson), Centre(*pTarget));
    answers = AnswerAll(palace, 0);
    return true;
}

bool Transfer(CDDDlgPalace& palace, int nCity, const std::vector<int>& persons, SAnswers& answers,
              std::string& reason)
{
    CCampaignData& campaign = *palace.GetCampaign();
    DATATOOL_PalacePress(palace, PALACE_PAGE_PERSONS);
    // The first person's city chosen on the map; persons of several cities are listed by the clan.
    const CPerson* pFirst = campaign.m_PersonList.FindById(persons.front());
    const CCastle* pHome = pFirst ? pFirst->GetCastle() : nullptr;
    if (!pHome || !DATATOOL_PalacePress(palace, CITY_MARKER + pHome->m_nId))
        return Fail(reason, "person " + std::to_string(persons.front()) + " has no city marker to choose");
    for (int nId : persons) {
        const CPerson* pPerson = campaign.m_PersonList.FindById(nId);
        if (pPerson && pPerson->GetCastle() != pHome) DATATOOL_PalacePress(palace, MAP_MODE_NATION_BUTTON);
    }
    for (size_t k = 0; k < persons.size(); ++k) {
        if (!RevealPerson(palace, persons[k]))
            return Fail(reason, "person " + std::to_string(persons[k]) + " is not in the palace's person list");
        Click(palace, *PersonRow(palace, persons[k]), k == 0 ? 0 : CDDDlgPalace::KEY_CONTROL);
    }
    const CDDSprite* pTarget = Shown(palace, CITY_MARKER + nCity);
    if (!pTarget) return Fail(reason, "city " + std::to_string(nCity) + " has no marker shown");
    const CPt2i to = Centre(*pTarget);
    if (!RevealPerson(palace, persons.front()))
        return Fail(reason, "person " + std::to_string(persons.front()) + " is not in the palace's person list");
    Drag(palace, *PersonRow(palace, persons.front()), to);
    answers = AnswerAll(palace, 0);
    return true;
}

bool Item(CDDDlgPalace& palace, int nItem, int nPerson, SAnswers& answers, std::string& reason)
{
    DATATOOL_PalacePress(palace, PALACE_PAGE_ITEMS);
    if (!RevealPerson(palace, nPerson))
        return Fail(reason, "person " + std::to_string(nPerson) + " is not in the palace's person list");
    if (!Reveal(palace, ITEM_ROW + nItem, ITEM_ARROWS[0], ITEM_ARROWS[1]))
        return Fail(reason, "item " + std::to_string(nItem) + " is not on the special items page");
    Drag(palace, *palace.GetSprite(ITEM_ROW + nItem), Centre(*PersonRow(palace, nPerson)));
    answers = AnswerAll(palace, 0);
    return true;
}

bool Marry(CDDDlgPalace& palace, int nMember, int nPerson, SAnswers& answers, std::string& reason)
{
    DATATOOL_PalacePress(palace, PALACE_PAGE_MARRIAGE);
    // The person's clan is chosen on the map by his city's marker.
    const CPerson* pPerson = palace.FindPerson(nPerson);
    const CCastle* pHome = pPerson ? pPerson->GetCastle() : nullptr;
    if (!pHome || !DATATOOL_PalacePress(palace, CITY_MARKER + pHome->m_nId))
        return Fail(reason, "person " + std::to_string(nPerson) + " has no city marker to choose");
    if (!RevealPerson(palace, nPerson))
        return Fail(reason, "person " + std::to_string(nPerson) + " is not among his clan's candidates");
    if (!Reveal(palace, FAMILY_ROW + nMember, FAMILY_ARROWS[0], FAMILY_ARROWS[1]))
        return Fail(reason, "person " + std::to_string(nMember) + " is not of the ruling family's list");
    Drag(palace, *palace.GetSprite(FAMILY_ROW + nMember), Centre(*PersonRow(palace, nPerson)));
    answers = AnswerAll(palace, 0);
    return true;
}

bool Ninja(CDDDlgPalace& palace, int nNinja, bool bArmy, int nTarget, int nOption, SAnswers& answers,
           std::string& reason)
{
    DATATOOL_PalacePress(palace, PALACE_PAGE_NINJA);
    if (bArmy) DATATOOL_PalacePress(palace, MAP_MODE_ARMIES_BUTTON);
    if (!RevealPerson(palace, nNinja))
        return Fail(reason, "ninja " + std::to_string(nNinja) + " is not on the ninja page");
    const CDDSprite* pTarget = Shown(palace, (bArmy ? ARMY_MARKER : CITY_MARKER) + nTarget);
    if (!pTarget) return Fail(reason, std::string(bArmy ? "army " : "city ") + std::to_string(nTarget) + " has no marker shown");
    const CPt2i to = Centre(*pTarget);
    Click(palace, *PersonRow(palace, nNinja), 0);
    Drag(palace, *PersonRow(palace, nNinja), to);
    answers = AnswerAll(palace, nOption);
    return true;
}

// The treaties page: the clan's row chosen, the make-treaty button pressed, and the negotiation played in the
// treaties dialog: the option of the word, the first target of a list, every question yes.
bool Treaty(CDDDlgPalace& palace, int nClan, const std::string& option, SAnswers& answers, std::string& reason)
{
    DATATOOL_PalacePress(palace, PALACE_PAGE_TREATIES);
    if (!Reveal(palace, TREATY_ROW + nClan, CDDDlgPalace::CLAN_ARROW_UP, CDDDlgPalace::CLAN_ARROW_DOWN))
        return Fail(reason, "clan " + std::to_string(nClan) + " is not on the treaties page");
    DATATOOL_PalacePress(palace, TREATY_ROW + nClan);
    if (!DATATOOL_PalacePress(palace, MAKE_TREATY_BUTTON)) return Fail(reason, "the make-treaty button is not shown");
    bool bChosen = false;
    for (int n = 0; n < MAX_ANSWER_FRAMES; ++n) {
        auto* pTreaties = dynamic_cast<CDDDlgTreaties*>(palace.GetChild());
        if (!pTreaties || pTreaties->IsClosing()) break;
        CDDDialog* pChild = pTreaties->GetChild();
        if (pChild && pChild->IsClosing()) {
            // answered: closes this frame
        } else if (auto* pList = dynamic_cast<CDDDlgMessageWithOptions*>(pChild)) {
            int nChosen = pTreaties->GetQuestion() == CDDDlgTreaties::EQuestion::TARGETS ? 1 : 0;
            const auto& options = pTreaties->GetOptions();
            for (size_t k = 0; nChosen == 0 && !bChosen && k < options.size(); ++k)
                if (option == CDDDlgTreaties::OptionWord(options[k])) nChosen = static_cast<int>(k) + 1;
            if (nChosen == 0) {
                std::string offered;
                for (CDDDlgTreaties::EOption eOption : options)
                    offered += (offered.empty() ? "" : ",") + std::string(CDDDlgTreaties::OptionWord(eOption));
                pList->SetClosing(true);
                palace.Action();
                AnswerAll(palace, 0);
                return Fail(reason, "treaty: '" + option + "' is not offered (" + (offered.empty() ? "-" : offered) + ")");
            }
            bChosen = true;
            if (!AnswerByPress(palace, *pList, nChosen)) return Fail(reason, "the treaties' list did not take its answer");
        } else if (pChild && !AnswerByPress(palace, *pChild, 0)) {
            return Fail(reason, "dialog " + std::to_string(pChild->GetDialogID()) + " of the treaties did not take its answer");
        }
        if (!pTreaties->GetOutcomeKeys().empty()) answers.strResult = pTreaties->GetOutcomeKeys().front();
        palace.Action();
    }
    const SAnswers after = AnswerAll(palace, 0);
    if (after.strResult != "-") answers.strResult = after.strResult;
    return true;
}

} // namespace palace_actions

using namespace palace_actions;

bool DATATOOL_PalacePageAction(CDDDlgPalace& palace, const std::vector<std::string>& words, size_t& i,
                               std::string& result, std::string& extra, std::string& reason)
{
    const auto* pAction = std::find_if(std::begin(ACTIONS), std::end(ACTIONS),
                                       [&](const SActionWords& action) { return words[i] == action.pszName; });
    if (pAction == std::end(ACTIONS)) return Fail(reason, "unknown action '" + words[i] + "'");
    if (i + pAction->nWords > words.size())
        return Fail(reason, words[i] + ": " + std::to_string(words.size() - i - 1) + " arguments given, " +
                                std::to_string(pAction->nWords - 1) + " expected");
    if (!palace.GetCampaign()) return Fail(reason, "the palace has no campaign");
    const std::string action = words[i];
    const auto arg = [&](size_t k) -> const std::string& { return words[i + k]; };
    constexpr long MAX_PERSON = CDDDlgPalace::MAX_PERSON_ID;
    constexpr long MAX_CITY = CDDDlgPalace::MAX_CITY_ID;
    SAnswers answers;
    int a = -1;
    int b = -1;
    bool bDone = false;
    if (action == "governor") {
        bDone = Id(arg(1), MAX_PERSON, a, "PERSON", reason) && Id(arg(2), MAX_CITY, b, "CITY", reason) &&
                Governor(palace, a, b, answers, reason);
        extra = " cost=" + std::to_string(answers.nCost);
    } else if (action == "transfer") {
        std::vector<int> persons;
        bDone = Id(arg(1), MAX_CITY, b, "CITY", reason);
        for (size_t nStart = 0; bDone && nStart <= arg(2).size();) {
            const size_t nEnd = std::min(arg(2).find(',', nStart), arg(2).size());
            bDone = Id(arg(2).substr(nStart, nEnd - nStart), MAX_PERSON, a, "PERSON", reason);
            persons.push_back(a);
            nStart = nEnd + 1;
        }
        bDone = bDone && Transfer(palace, b, persons, answers, reason);
    } else if (action == "item") {
        bDone = Id(arg(1), 500, a, "ITEM", reason) && Id(arg(2), MAX_PERSON, b, "PERSON", reason) &&
                Item(palace, a, b, answers, reason);
    } else if (action == "marry") {
        bDone = Id(arg(1), MAX_PERSON, a, "MEMBER", reason) && Id(arg(2), MAX_PERSON, b, "PERSON", reason) &&
                Marry(palace, a, b, answers, reason);
    } else if (action == "ninja") {
        const bool bArmy = arg(2) == "army";
        int nOption = 0;
        if (!bArmy && arg(2) != "city") return Fail(reason, "ninja: '" + arg(2) + "' where city or army belongs");
        bDone = Id(arg(1), MAX_PERSON, a, "NINJA", reason) &&
                Id(arg(3), bArmy ? CDDDlgPalace::MAX_ARMY_ID : MAX_CITY, b, "ID", reason) &&
                Id(arg(4), 4, nOption, "OPTION", reason);
        if (bDone && nOption < 1) return Fail(reason, "OPTION '" + arg(4) + "' is not 1 to 4");
        bDone = bDone && Ninja(palace, a, bArmy, b, nOption, answers, reason);
    } else if (action == "emperor") {
        DATATOOL_PalacePress(palace, PALACE_PAGE_EMPEROR);
        answers = AnswerAll(palace, 0);
        bDone = true;
    } else {
        bDone = Id(arg(1), CDDDlgPalace::MAX_CLAN_ID, a, "CLAN", reason) && Treaty(palace, a, arg(2), answers, reason);
    }
    if (!bDone) return false;
    if (!answers.strError.empty()) return Fail(reason, action + ": " + answers.strError);
    i += pAction->nWords - 1;
    result = answers.strResult;
    return true;
}
