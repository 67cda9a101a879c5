// Demo texts of the event database's two definitions: their messages, with placeholders the map fills in.
#include <span>
#include <vector>

#include "DemoData.h"

namespace {

// Definition 3 asks with two options, each with a result; definition 4 only orders.
const SDemoEventMessage s_messages[] = {
    {0, 3, "LOCALTEXT_DEMO_EVENTDB3_MAIN",
     u"A traveller from the lands of [N1] offers [P1] a map of the roads to [C1]."},
    {1, 3, "LOCALTEXT_DEMO_EVENTDB3_OPT1", u"Buy the map for [INT1] gold."},
    {2, 3, "LOCALTEXT_DEMO_EVENTDB3_OPT2", u"Send the traveller back to [N1]."},
    {4, 3, "LOCALTEXT_DEMO_EVENTDB3_RESULT1", u"The map shows every ford on the way to [C1]."},
    {5, 3, "LOCALTEXT_DEMO_EVENTDB3_RESULT2", u"The traveller rides on toward [N1]."},
    {7, 4, "LOCALTEXT_DEMO_EVENTDB4_ACTION", u"[P1] must answer for the unrest in [C1] before the season ends."},
};

} // namespace

std::span<const SDemoEventMessage> DEMO_GetEventDbMessages()
{
    return s_messages;
}

std::span<const SDemoText> DEMO_GetEventDbTexts()
{
    static const std::vector<SDemoText> s_texts = [] {
        std::vector<SDemoText> texts;
        for (const SDemoEventMessage& message : s_messages)
            texts.push_back({message.pszKey, 400, 0, "Default", nullptr, message.pszText});
        return texts;
    }();
    return s_texts;
}
