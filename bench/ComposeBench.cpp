// Benchmarks of the software 2D composition: a full 1024 x 768 frame of background, sprites in every
// transparency mode and text, against one copy of the frame's bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Engine/DDStaticScene.h"
#include "Engine/MemoryRenderer.h"
#include "Fonts/FontManager.h"
#include "BenchAllocations.h"

namespace {

// Draws a generated scene into memory again and again and sets its speed against a plain memcpy of
// as many bytes. A fixture writes its own bitmaps and a font table to a temporary folder,
// registers the font with the global font manager and then builds the scene from those paths, so
// the files have to come first. The composing benchmark renders one frame untimed, then times
// preparing and rendering together and reports the allocations per frame.
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int SPRITE_SIDE = 64;
constexpr int KEYED_SPRITES = 200;
constexpr int ALPHA_SPRITES = 50;
constexpr int MIRRORED_SPRITES = 10;
constexpr int TEXT_BLOCKS = 20;
constexpr int TEXT_LENGTH = 40;
constexpr int FONT_ID = 1;
constexpr int GLYPH_WIDTH = 9;
constexpr int GLYPH_HEIGHT = 14;
// Red and blue are both full and green is zero, so the value reads the same in either byte order
// of the three colours.
constexpr uint32_t KEY_COLOUR = 0x00FF00FF;

std::unique_ptr<CMyImage> NewPicture(int nWidth, int nHeight, int nFormat)
{
    auto pImage = std::make_unique<CMyImage>();
    const int nBytes = nFormat == IMAGE_FORMAT_BGRA32 ? 4 : 3;
    // Create takes the height before the width. The row size is rounded up to a multiple of four
    // bytes: the font picture's 950 pixels need 2850 bytes and get 2852.
    if (FAILED(pImage->Create(nHeight, nWidth, (nWidth * nBytes + 3) / 4 * 4, nFormat))) std::abort();
    return pImage;
}

// The pictures, the font and the scene of the frame, made once in a temporary folder.
class CComposeFixture {
public:
    CComposeFixture()
    {
        std::string folder = (std::filesystem::temp_directory_path() / "torvask-compose-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        m_folder = folder;
        WritePictures();
        WriteFont();
        if (FAILED(m_renderer.Init(nullptr, SCREEN_WIDTH, SCREEN_HEIGHT, false))) std::abort();
        BuildScene();
    }
    ~CComposeFixture()
    {
        // The font manager is global and would otherwise keep this fixture's fonts after its
        // folder is gone.
        g_FontManager.ClearFonts();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    CDDStaticScene& Scene() { return m_scene; }
    CMemoryRenderer& Renderer() { return m_renderer; }

private:
    std::string Path(const char* pszName) const { return m_folder + "/" + pszName; }

    void WritePictures() const
    {
        auto pBackground = NewPicture(SCREEN_WIDTH, SCREEN_HEIGHT, IMAGE_FORMAT_BGR24);
        // Each channel wraps at 256: the pixel at x 300, y 10 gets 44, 10 and 54, which is
        // 0x00360A2C.
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                pBackground->SetPixel(x, y, uint32_t(x & 0xFF) | uint32_t(y & 0xFF) << 8 | uint32_t((x + y) & 0xFF) << 16);
        pBackground->Save(Path("background.bmp").c_str());

        // A disc on the key colour, and a disc fading out towards its rim.
        auto pKeyed = NewPicture(SPRITE_SIDE, SPRITE_SIDE, IMAGE_FORMAT_BGR24);
        auto pAlpha = NewPicture(SPRITE_SIDE, SPRITE_SIDE, IMAGE_FORMAT_BGRA32);
        const int c = SPRITE_SIDE / 2;
        for (int y = 0; y < SPRITE_SIDE; ++y) {
            for (int x = 0; x < SPRITE_SIDE; ++x) {
                // The squared distance from the centre (32, 32) is compared with 32 * 32 = 1024,
                // so no square root is needed.
                const int d2 = (x - c) * (x - c) + (y - c) * (y - c);
                // x is at most 63, so the low byte runs from 0x80 to 0xBF without carrying into
                // the next one, and no disc pixel equals the key colour.
                pKeyed->SetPixel(x, y, d2 < c * c ? 0x00205080u + uint32_t(x) : KEY_COLOUR);
                // Alpha is 255 at the centre, 128 at d2 = 512 and 16 at d2 = 961; inside the disc
                // it stays at least 1, outside it is 0.
                const uint32_t nAlpha = d2 < c * c ? uint32_t(255 - d2 * 255 / (c * c)) : 0u;
                pAlpha->SetPixel(x, y, nAlpha << 24 | 0x0060A0E0u);
            }
        }
        pKeyed->Save(Path("keyed.bmp").c_str());
        pAlpha->Save(Path("alpha.bmp").c_str());
    }

    // Printable ASCII, each glyph a frame on the key colour after one blank column.
    void WriteFont() const
    {
        // Codes 0x20 to 0x7E make 95 glyphs, each taking ten columns with its blank one.
        const int nGlyphs = 0x7F - 0x20;
        auto pGlyphs = NewPicture(nGlyphs * (GLYPH_WIDTH + 1), GLYPH_HEIGHT, IMAGE_FORMAT_BGR24);
        std::string lookup = "code x y width height a b\n";
        for (int i = 0; i < nGlyphs; ++i) {
            const int x0 = i * (GLYPH_WIDTH + 1);
            for (int y = 0; y < GLYPH_HEIGHT; ++y) {
                pGlyphs->SetPixel(x0, y, KEY_COLOUR);
                for (int x = 1; x <= GLYPH_WIDTH; ++x) {
                    // Glyph 0 is the space and stays empty. The others get lines in columns 2 and
                    // 8 and rows 2 and 11, drawn across the whole glyph.
                    const bool bInk = i > 0 && (x == 2 || x == GLYPH_WIDTH - 1 || y == 2 || y == GLYPH_HEIGHT - 3);
                    pGlyphs->SetPixel(x0 + x, y, bInk ? 0x00FFFFFFu : KEY_COLOUR);
                }
            }
            // The x written is that of the blank column, not of the first glyph column: 'A' gives
            // "65 330 0 9 14 0 0".
            lookup += std::to_string(0x20 + i) + " " + std::to_string(x0) + " 0 " + std::to_string(GLYPH_WIDTH) + " " +
                      std::to_string(GLYPH_HEIGHT) + " 0 0\n";
        }
        pGlyphs->Save(Path("font.bmp").c_str());
        FILE* pFile = std::fopen(Path("font.luf").c_str(), "wb");
        if (!pFile) std::abort();
        std::fwrite(lookup.data(), 1, lookup.size(), pFile);
        std::fclose(pFile);
        // The texts made in BuildScene refer to the font by this id, so both paths are set before
        // it runs.
        g_FontManager.GetPicturePaths().Set(FONT_ID, Path("font.bmp").c_str());
        g_FontManager.GetLookupPaths().Set(FONT_ID, Path("font.luf").c_str());
    }

    void BuildScene()
    {
        if (!m_scene.NewBackground(Path("background.bmp").c_str())) std::abort();
        CDDImageSet* pKeyed = m_scene.NewImageSet(Path("keyed.bmp").c_str(), 1, 1, 1, nullptr, true);
        CDDImageSet* pAlpha = m_scene.NewImageSet(Path("alpha.bmp").c_str(), 2, 1, 1, nullptr, false);
        if (!pKeyed || !pAlpha) std::abort();
        // A fixed seed and a local generator give the same layout on every run. The shift drops
        // the lowest bits, which repeat after short periods in a generator of this kind.
        uint32_t nSeed = 12345;
        const auto next = [&nSeed](int nRange) {
            nSeed = nSeed * 1103515245u + 12345u;
            return int((nSeed >> 8) % uint32_t(nRange));
        };
        // Sprites take the ids 0 to 259, clear of the texts' ids from 1000 on.
        int nID = 0;
        const auto place = [&](CDDImageSet* pSet) {
            // The ranges keep every sprite wholly on the screen: x is at most 959, so its last
            // column is 1023.
            return m_scene.NewSprite2(pSet, nID++, next(SCREEN_WIDTH - SPRITE_SIDE), next(SCREEN_HEIGHT - SPRITE_SIDE), -1);
        };
        for (int i = 0; i < KEYED_SPRITES; ++i) place(pKeyed);
        for (int i = 0; i < ALPHA_SPRITES; ++i) place(pAlpha);
        // These share the keyed picture; the flag is set on each sprite, not on the image set.
        for (int i = 0; i < MIRRORED_SPRITES; ++i) place(pKeyed)->AddFlags(RENDER_FLAG_MIRRORED);
        std::u16string text;
        // Every tenth character is a space, so the text starts "ABCDEFGHI KLMNOPQRS" and ends with
        // a space.
        for (int i = 0; i < TEXT_LENGTH; ++i) text += char16_t(i % 10 == 9 ? u' ' : u'A' + i % 26);
        // 360 equals 40 characters of 9 pixels, and 20 leaves room for the glyph height of 14.
        for (int i = 0; i < TEXT_BLOCKS; ++i)
            m_scene.NewText(1000 + i, FONT_ID, text.c_str(), CPt2i(next(SCREEN_WIDTH - 360), next(SCREEN_HEIGHT - 20)));
    }

    std::string m_folder;
    CMemoryRenderer m_renderer;
    CDDStaticScene m_scene;
};

void BM_ComposeFrame(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count; the
    // static fixture is built only once.
    static CComposeFixture s_fixture;
    CDDStaticScene& scene = s_fixture.Scene();
    CMemoryRenderer& renderer = s_fixture.Renderer();
    scene.PrepareForRendering();
    // One untimed frame first, so that work and allocations done only for the first frame stay out
    // of the results.
    renderer.Render(&scene);
    const long nBefore = BENCH_GetAllocations();
    for (auto _ : state) {
        scene.PrepareForRendering();
        renderer.Render(&scene);
        // Passing the pixel pointer on and clobbering memory keep the compiler from dropping
        // writes that nothing here reads.
        benchmark::DoNotOptimize(renderer.GetImageBuffer()->GetPixels());
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = double(scene.GetRenderCount());
    state.counters["allocs_per_frame"] = double(BENCH_GetAllocations() - nBefore) / double(state.iterations());
    // Counted at three bytes a pixel, 2,359,296 a frame, to match BM_CopyFrame.
    state.SetBytesProcessed(int64_t(state.iterations()) * SCREEN_WIDTH * SCREEN_HEIGHT * 3);
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

void BM_CopyFrame(benchmark::State& state)
{
    const size_t nBytes = size_t(SCREEN_WIDTH) * SCREEN_HEIGHT * 3;
    // Both buffers are filled before the loop, so first-touch page faults are not timed.
    std::vector<uint8_t> source(nBytes, 0x5A), dest(nBytes);
    for (auto _ : state) {
        std::memcpy(dest.data(), source.data(), nBytes);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(nBytes));
}
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
