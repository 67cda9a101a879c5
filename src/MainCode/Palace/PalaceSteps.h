// The palace's actions on the campaign, apart from the dialog that shows them: each page's step
// changes the campaign and says what the player is to see through a CPalaceSink (messages, warnings,
// rebellions). CDDDlgPalace is the sink of the running game; tests record what a step asked for.
#pragma once

#include <vector>

class CCampaignData;
class CCastle;
class CNation;
class CPerson;

// Question tags of the palace's own warnings, above every text index.
constexpr int PALACE_TAG_GOVERNOR_WARNING = 4313;
constexpr int PALACE_TAG_GENERAL_WARNING = 4315;

// Where a dialog the step made goes: the child at once, the front or the back of the pending queue.
enum class EPalacePlace { NOW, FRONT, BACK };

// A message box: the text of a text index (its tag), a text key, or lines of text indices.
struct SPalaceMessage {
    EPalacePlace ePlace = EPalacePlace::NOW;
    int nTextIndex = -1;          // the text and the box's tag; -1 with a key or lines
    const char* pszKey = nullptr; // a keyed text, tag 0
    std::vector<int> lines;       // lines by text index (the "not enough gold" background)
    int nTag = -1;                // the box's tag when it is not its text index (lines)
    int nPersonId = -1;           // the thank-you box's portrait
};

// A confirmation with person panels about a person before a post changes; its answer runs the step
// again with the answered check off (see PALACE_AnswerWarning).
struct SPalaceWarning {
    int nTag = 0;                 // 4313 governor change, 4315 general posting
    int nAboutId = -1;            // the person the warning is about
    const char* pszKey = nullptr; // may be empty ("")
    bool bNewGovernorText = false; // the text at (32, 28): the warning about the new governor
    // What the answer needs: city, person, the third value (job, or other person), castle (or -1),
    // cost, and the two checks still to make.
    int nCityId = -1;
    int nPersonId = -1;
    int nThird = -1;
    int nCastleId = -1;
    int nCost = 0;
    bool bCheckNew = false;
    bool bCheckFormer = false;
};

class CPalaceSink {
public:
    virtual ~CPalaceSink() = default;
    virtual void ShowMessage(const SPalaceMessage& message) = 0;
    virtual void ShowWarning(const SPalaceWarning& warning) = 0; // always at the front of the queue
    // The world map founds a clan with the person as its ruler.
    virtual void StartRebellion(CPerson& person) = 0;
};

// A text index message at the place.
inline SPalaceMessage PALACE_Message(int nTextIndex, EPalacePlace ePlace = EPalacePlace::NOW)
{
    SPalaceMessage message;
    message.ePlace = ePlace;
    message.nTextIndex = nTextIndex;
    message.nTag = nTextIndex;
    return message;
}

// The player's clan and its capital's gold (0 without a capital).
CNation* PALACE_PlayerClan(const CCampaignData& campaign);
int PALACE_CapitalGold(const CNation* pNation);
