// The campaign's battle boxes on the demo data as the dialog host shows them, each frame written for the
// end-to-end test to compare (BoxFrameFixture.h); the successor's and the reward's texts read.
#include <algorithm>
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

// Texts of one panel on one line keep more than a narrow gap between them, so that two labels never read as one
// ("Kestrel FordKestrel Ford").
void ExpectApart(const DrawnTexts::CTextCollector& collector, const std::string& screen)
{
    constexpr int MIN_GAP = 4;
    const std::vector<DrawnTexts::SDrawnText>& texts = collector.Texts();
    const auto samePanel = [](const DrawnTexts::SBox& a, const DrawnTexts::SBox& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnTexts::SBox& a = texts[i].box;
            const DrawnTexts::SBox& b = texts[j].box;
            const bool bOneLine = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > 2;
            const int nGap = std::max(a.left, b.left) - std::min(a.right, b.right);
            EXPECT_FALSE(samePanel(texts[i].panel, texts[j].panel) && bOneLine && nGap < MIN_GAP)
                << screen << ": \"" << texts[i].text << "\" at " << a << " and \"" << texts[j].text << "\" at " << b
                << " run into each other";
        }
}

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
        ExpectApart(m_texts, name);
    }
}

// The battle command box's buttons are bare pictures: its question says what each of them does, in words that
// read clear of the armies' columns.
TEST_F(DemoBattleBoxFramesTest, TheCommandBoxSaysWhatEachButtonDoes)
{
    const SBattleBoxFrame box = {"command", {"castle=1"}};
    const CArguments args(box.pszKind, box.args, BattleKinds::Names().at(box.pszKind));
    Compose([&] { return BattleKinds::Make(box.pszKind, args).pDialog; }, "command-question");
    DrawnTexts::ExpectReadable(m_texts, "command-question");
    ExpectApart(m_texts, "command-question");
    std::string question;
    for (const DrawnTexts::SDrawnText& text : m_texts.Texts()) question += text.text + "\n";
    for (const char* pszButton : {"OK", "Cancel"})
        EXPECT_NE(question.find(std::string(pszButton) + ":"), std::string::npos) << question;
}

} // namespace
