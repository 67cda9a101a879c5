// Benchmarks of the lobby: the chat's typing check of one character against one plain wrap and
// measure of the same text in the same font (the hiring list's sort joins from bench/lobby/).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Fonts/GameFont.h"
#include "Graphics/Image.h"
#include "MainCode/Multiplayer/DDModeMultiSetup.h"
#include "Math/Size2i.h"

namespace {

// A font of the printable characters 32 to 126, 4 to 10 pixels wide and 12 high, written once to a
// temporary folder and loaded.
class CBenchChatFont {
public:
    CBenchChatFont()
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "torvask-lobby-bench";
        std::filesystem::create_directories(folder);
        const std::string picture = (folder / "font.bmp").string(), lookup = (folder / "font.luf").string();
        std::string text = "code x y width height a b\n";
        int x = 0;
        for (int ch = 32; ch <= 126; ++ch) {
            const int nWidth = 4 + ch % 7;
            text += std::to_string(ch) + " " + std::to_string(x) + " 0 " + std::to_string(nWidth) + " 12 0 0\n";
            x += nWidth + 1;
        }
        std::ofstream(lookup, std::ios::binary) << text;
        CMyImage image;
        image.Create(12, x, (x * 3 + 3) / 4 * 4, IMAGE_FORMAT_BGR24);
        for (int row = 0; row < 12; ++row)
            for (int column = 1; column < x; ++column) image.SetPixel(column, row, 0x00FFFFFF);
        image.SetPixel(0, 0, 0x00FF00FF);
        image.Save(picture.c_str());
        m_bLoaded = SUCCEEDED(m_Font.Load(0, picture.c_str(), lookup.c_str()));
    }
    const CGameFont& Get() const { return m_Font; }
    bool IsLoaded() const { return m_bLoaded; }

private:
    CGameFont m_Font;
    bool m_bLoaded = false;
};

const CBenchChatFont& ChatFont()
{
    static const CBenchChatFont s_Font;
    return s_Font;
}

// An entry of 199 characters in words: the longest line that still takes a character.
std::u16string LongEntry()
{
    std::u16string entry;
    while (entry.size() < 199) entry += u"hold the ford ";
    return entry.substr(0, 199);
}

void BM_ChatTypeChar(benchmark::State& state)
{
    const CGameFont& font = ChatFont().Get();
    if (!ChatFont().IsLoaded()) state.SkipWithError("the bench font did not load");
    const std::u16string entry = LongEntry();
    for (auto _ : state) benchmark::DoNotOptimize(CDDModeMultiSetup::ChatCharFits(font, u"Ann", entry, u'x'));
}
BENCHMARK(BM_ChatTypeChar)->Unit(benchmark::kMicrosecond);

void BM_ReferenceWrap(benchmark::State& state)
{
    const CGameFont& font = ChatFont().Get();
    if (!ChatFont().IsLoaded()) state.SkipWithError("the bench font did not load");
    const std::u16string text = u"Ann:\n\"" + LongEntry() + u"x\"\n";
    for (auto _ : state) {
        const std::u16string wrapped = font.WrapText(text.c_str(), CDDModeMultiSetup::CHAT_WINDOW_WIDTH);
        CSize2i size;
        benchmark::DoNotOptimize(font.MeasureText(size, wrapped.c_str(), 0));
    }
}
BENCHMARK(BM_ReferenceWrap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
