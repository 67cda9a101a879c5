// The world's event boxes on the demo data as the dialog host shows them, each frame written for the
// end-to-end test to compare (BoxFrameFixture.h); the raise-stock question's texts read.
#include <string>
#include <vector>

#include "BoxFrameFixture.h"
#include "KindsEvents.h"

namespace {

struct SBoxFrame {
    const char* pszName;
    const char* pszKind;
    std::vector<std::string> args;
};

// The boxes the end-to-end test opens, with the same arguments.
const std::vector<SBoxFrame>& BoxFrames()
{
    static const std::vector<SBoxFrame> s_frames = {
        {"dow", "dow", {"reason=26"}},
        {"rebellion", "rebellion", {"key=_JOIN_US"}},
        {"newclan", "newclan", {}},
        {"marriage", "marriage", {}},
        {"breaktreaty", "event", {"name=breaktreaty", "kinds=3,1"}},
        {"ability", "ability", {"of=dev"}},
        {"ninjareport", "ninjareport", {"kind=2", "damage=8192", "dead=2"}},
        {"capitalmoved", "event", {"name=capitalmoved", "player=1"}},
        {"colorchange", "event", {"name=colorchange"}},
        {"elimination", "event", {"name=elimination"}},
        {"joinplayer", "event", {"name=joinplayer", "key=SURRENDER", "flag=-1"}},
        {"visitor", "event", {"name=visitor", "of=ninja"}},
        {"specialitem", "event", {"name=specialitem", "of=daughter"}},
        {"castletaken", "event", {"name=castletaken"}},
        {"tacticfailure", "event", {"name=tacticfailure", "result=4"}},
        {"comingofage", "event", {"name=comingofage"}},
        {"comingofage-son", "event", {"name=comingofage", "of=son"}},
        {"plunder", "plunder", {}},
    };
    return s_frames;
}

class DemoEventBoxFramesTest : public CBoxFrameTest {};

TEST_F(DemoEventBoxFramesTest, WritesEachBoxAtRest)
{
    for (const SBoxFrame& frame : BoxFrames()) {
        const CArguments args(frame.pszKind, frame.args, EventKinds::Names().at(frame.pszKind));
        Compose([&] { return EventKinds::Make(frame.pszKind, args).pDialog; }, frame.pszName);
    }
}

// The question inside its talk bubble, the holder's name on his portrait, the cost and amount lines clear of it.
TEST_F(DemoEventBoxFramesTest, TheRaiseStockQuestionReads)
{
    const CArguments args("ability", {"of=raise"}, EventKinds::Names().at("ability"));
    Compose([&] { return EventKinds::Make("ability", args).pDialog; }, "ability-raise");
    DrawnTexts::ExpectReadable(m_texts, "ability of=raise");
}

} // namespace
