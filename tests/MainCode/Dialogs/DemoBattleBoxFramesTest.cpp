// The campaign's battle boxes on the demo data as the dialog host shows them, each frame written for the
// end-to-end test to compare (BoxFrameFixture.h); the successor's and the reward's texts read.
#include <string>
#include <vector>

#include "BoxFrameFixture.h"
#include "KindsBattle.h"

namespace {

struct SBattleBoxFrame {
    const char* pszKind;
    std::vector<std::string> args;
};

// The boxes the end-to-end test opens, with the same arguments; each frame is named after its kind.
const std::vector<SBattleBoxFrame>& BattleBoxFrames()
{
    static const std::vector<SBattleBoxFrame> s_frames = {
        {"battlereport", {"victory=1", "enemies=2", "killed=40"}},
        {"captured", {"governor=1"}},
        {"command", {"castle=1"}},
        {"successor", {"children=4"}},
        {"divinfo", {"order=16", "commander=1"}},
        {"bttlpopup", {"kind=0"}},
        {"reward", {"fund=1099", "officials=4"}},
    };
    return s_frames;
}

class DemoBattleBoxFramesTest : public CBoxFrameTest {};

TEST_F(DemoBattleBoxFramesTest, WritesEachBoxAtRest)
{
    for (const SBattleBoxFrame& frame : BattleBoxFrames()) {
        const CArguments args(frame.pszKind, frame.args, BattleKinds::Names().at(frame.pszKind));
        Compose([&] { return BattleKinds::Make(frame.pszKind, args).pDialog; }, frame.pszKind);
    }
}

// The successor's names beside their round buttons clear of their panels' lines, a full second column clear of
// the answer buttons; no portrait's badge over the title or another's city, no name over a portrait's number,
// a full page of officials clear of the page arrows.
TEST_F(DemoBattleBoxFramesTest, TheSuccessorAndRewardBoxesRead)
{
    const SBattleBoxFrame boxes[] = {
        {"successor", {"children=4"}}, {"successor", {"children=6"}}, {"reward", {"fund=1099", "officials=4"}},
        {"reward", {"fund=1099", "officials=9"}}};
    for (const SBattleBoxFrame& box : boxes) {
        const CArguments args(box.pszKind, box.args, BattleKinds::Names().at(box.pszKind));
        // Named apart from the frames the end-to-end test compares.
        const std::string name = std::string(box.pszKind) + "-" + box.args.back();
        Compose([&] { return BattleKinds::Make(box.pszKind, args).pDialog; }, name,
                std::string(box.pszKind) == "successor");
        DrawnTexts::ExpectReadable(m_texts, name);
    }
}

} // namespace
