// The after-battle screen's demo data: the victory and defeat backgrounds, the unit-type icons (single
// and for groups of ten), the crosses, the command-tree lines, the reward star and its dialog, and the
// two music tracks.
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "DemoData.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/FileDefs.h"
#include "System/File.h"

namespace {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// WriteTrack uses this both as the rate in the header and as the number of samples, so another
// value still gives one second of sound.
constexpr int SAMPLE_RATE = 22050;
// Red is in the low byte, as in nGold below. The order matters: colour n goes to the icons of file
// 123 + n.
constexpr uint32_t UNIT_COLOURS[8] = {0x0060A060, 0x00406040, 0x00A06040, 0x00C08040,
                                      0x0040A0C0, 0x00A0A040, 0x00808080, 0x00605040};

// Returns null when the image cannot be created; otherwise the caller owns the picture. The border
// is one pixel wide.
std::unique_ptr<CMyImage> Filled(int nWidth, int nHeight, uint32_t nColour, uint32_t nBorder)
{
    auto pImage = std::make_unique<CMyImage>();
    // Create takes the height before the width. Its third argument is the row length in bytes,
    // rounded up to a multiple of four: 2 pixels take 6 bytes and get 8, 12 pixels take 36 and
    // stay at 36.
    if (FAILED(pImage->Create(nHeight, nWidth, (nWidth * 3 + 3) / 4 * 4, IMAGE_FORMAT_BGR24))) return nullptr;
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            // In a picture two pixels wide or high every pixel is an edge, so only the border
            // colour shows there.
            const bool bEdge = x == 0 || y == 0 || x == nWidth - 1 || y == nHeight - 1;
            pImage->SetPixel(x, y, bEdge ? nBorder : nColour);
        }
    return pImage;
}

// A cross of the colour on black (black, the corner pixel, is the colour key: the cross keeps off the
// outermost pixels).
std::unique_ptr<CMyImage> Cross(int nSize, uint32_t nColour)
{
    std::unique_ptr<CMyImage> pImage = Filled(nSize, nSize, 0, 0);
    if (!pImage) return nullptr;
    // Row i gets three pixels of each stroke, centred on the diagonals, whatever the size of the
    // cross.
    for (int i = 1; i < nSize - 1; ++i)
        for (int d = -1; d <= 1; ++d) {
            const int a = i + d;
            // Keeps a within 1 to nSize - 2, and so its mirror nSize - 1 - a too. At size 12, row
            // 1 drops a = 0 and draws 1 and 2, mirrored at 10 and 9.
            if (a < 1 || a >= nSize - 1) continue;
            pImage->SetPixel(a, i, nColour);
            pImage->SetPixel(nSize - 1 - a, i, nColour);
        }
    return pImage;
}

bool WriteBackgrounds()
{
    const struct {
        int nFileID;
        uint32_t nColour;
        const char16_t* pszWords;
    } backgrounds[] = {{218, 0x00305070, u"Victory"}, {219, 0x00302038, u"Defeat"}};
    for (const auto& b : backgrounds) {
        // The word stands on the left below the spoils, where neither the generals' rows (from x 95, down
        // to y 390), the battalions' panel (from x 232) nor the stars (from y 690) come.
        constexpr SDemoPen WORD_PEN = {"DejaVuSerif-Bold.ttf", 40, 0x0096EBFF, 0x00101010};
        // The box ends at x 8 + 216 = 224 and y 430 + 70 = 500, inside the free area.
        const SDemoLettering words[] = {{{8, 430, 216, 70}, WORD_PEN, b.pszWords}};
        if (!DEMO_SaveJpeg(FILE_GetFileName(b.nFileID),
                           DEMO_Lettered(Filled(SCREEN_WIDTH, SCREEN_HEIGHT, b.nColour, 0x00101010), words)))
            return false;
    }
    return true;
}

bool WriteIcons()
{
    for (int n = 0; n < 8; ++n) {
        const std::string single = FILE_GetFileName(123 + n);
        // Replaces the last four characters, so the name must end in a dot and three letters:
        // "a.bmp" gives "a10.bmp".
        const std::string ten = single.substr(0, single.size() - 4) + "10.bmp";
        if (!DEMO_Save(single, Filled(12, 12, UNIT_COLOURS[n], 0x00F0F0F0)) ||
            !DEMO_Save(ten, Filled(24, 12, UNIT_COLOURS[n], 0x00FFFFFF)))
            return false;
    }
    const uint32_t nGold = 0x0040C0F0;
    // The chain stops at the first picture that fails. The dark cross is 0x00303030 rather than 0,
    // since pure black would vanish as the colour key.
    return DEMO_Save(FILE_GetFileName(131), Cross(12, 0x000000E0)) && DEMO_Save(FILE_GetFileName(132), Cross(64, 0x000000E0)) &&
           DEMO_Save(FILE_GetFileName(133), Cross(12, 0x00303030)) &&
           DEMO_Save(FILE_GetFileName(134), DEMO_Worded(Filled(160, 24, 0x00304050, 0x00101010), 2, u"Marshal",
                                                      DEMO_SMALL_BUTTON_PEN)) &&
           DEMO_Save(FILE_GetFileName(135), Filled(2, 300, 0x00C0C0C0, 0x00C0C0C0)) &&
           DEMO_Save(FILE_GetFileName(136), Filled(900, 2, 0x00C0C0C0, 0x00C0C0C0)) &&
           DEMO_Save(FILE_GetFileName(137), Filled(40, 2, 0x00C0C0C0, 0x00C0C0C0)) &&
           DEMO_WriteRewardStarButton(FILE_GetFileName(138)) &&
           DEMO_Save(FILE_GetFileName(139), Filled(16, 16, nGold, 0x00208090)) &&
           DEMO_Save(FILE_GetFileName(140), Filled(300, 120, 0x00403028, 0x00A08060));
}

// Lowest byte first, as WAV files need; nBytes may be at most 4. 22050 (0x5622) in four bytes
// becomes 22 56 00 00.
void AppendLittleEndian(std::vector<uint8_t>& bytes, uint32_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i) bytes.push_back(uint8_t(nValue >> (8 * i)));
}

// A quiet mono 16-bit chord of a second at 22050 Hz.
bool WriteTrack(const std::string& path, double dFrequency)
{
    const int nSamples = SAMPLE_RATE;
    const uint32_t nDataBytes = uint32_t(nSamples) * 2;
    std::vector<uint8_t> bytes;
    // Copies exactly four characters, which is why "fmt " carries a trailing space.
    const auto tag = [&bytes](const char* pszTag) { bytes.insert(bytes.end(), pszTag, pszTag + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 36 + 44100 = 44136 for a file of 44144
    // bytes.
    AppendLittleEndian(bytes, 36 + nDataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    // The length of the format block, which is the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2
    // bytes.
    AppendLittleEndian(bytes, 16, 4);
    // Format 1 is plain PCM; the 1 after it is the channel count.
    AppendLittleEndian(bytes, 1, 2);
    AppendLittleEndian(bytes, 1, 2);
    AppendLittleEndian(bytes, SAMPLE_RATE, 4);
    // Bytes per second, then bytes per sample frame; both must follow any change of channels or
    // sample width.
    AppendLittleEndian(bytes, SAMPLE_RATE * 2, 4);
    AppendLittleEndian(bytes, 2, 2);
    AppendLittleEndian(bytes, 16, 2);
    tag("data");
    AppendLittleEndian(bytes, nDataBytes, 4);
    for (int i = 0; i < nSamples; ++i) {
        const double t = 2.0 * 3.14159265358979 * i / SAMPLE_RATE;
        // The second tone is a fifth above the first, 393 Hz over 262. Together they stay within
        // 4000 either way, far from the 16-bit limit.
        const double dValue = (std::sin(dFrequency * t) + std::sin(dFrequency * 1.5 * t)) * 2000.0;
        // Negative samples go out in two's complement: -2 becomes FE FF.
        AppendLittleEndian(bytes, uint32_t(uint16_t(int16_t(std::lround(dValue)))), 2);
    }
    if (!DEMO_PrepareFile(path)) return false;
    CFile file;
    // Binary mode keeps a byte of 0x0A from being expanded to two on Windows. A failed close
    // counts as a failed write.
    if (!file.Open(path.c_str(), "wb") || !file.Write(bytes.data(), unsigned(bytes.size())) || !file.Close())
        return DEMO_Fail("cannot write %s", path.c_str());
    return true;
}

const SDemoText s_afterBattleTexts[] = {
    {"LOCALTEXT_VRS_AFBT_CONFIRM_REWARD", 300, 0, "Default", nullptr, u"Promote this general by one title rank?"},
};

// The totals' labels and the armies' captions, the detail panel's labels, the spoils' caption and the
// message of a general at the highest title rank, at the blocks the screen reads.
const SDemoIndexedText s_afterBattleIndexedTexts[] = {
    {2675, {"LOCALTEXT_VRS_AFBT_KILLED", 0, 0, "Default", nullptr, u"Fallen"}},
    {2676, {"LOCALTEXT_VRS_AFBT_MISSING", 0, 0, "Default", nullptr, u"Missing"}},
    {2677, {"LOCALTEXT_VRS_AFBT_LOCAL_ARMY", 0, 0, "Default", nullptr, u"Your army"}},
    {2678, {"LOCALTEXT_VRS_AFBT_ALL_UNITS", 0, 0, "Default", nullptr, u"All units"}},
    {2704, {"LOCALTEXT_VRS_AFBT_EXCEED_REWARD", 260, 0, "Default", nullptr,
            u"This general holds the highest title rank already."}},
    {2846, {"LOCALTEXT_VRS_AFBT_SCORE", 0, 0, "Default", nullptr, u"Score"}},
    {3756, {"LOCALTEXT_VRS_AFBT_SPOILS", 0, 0, "Default", nullptr, u"Spoils of war"}},
    {3773, {"LOCALTEXT_VRS_AFBT_ALLIED_ARMY", 0, 0, "Default", nullptr, u"Allied army"}},
    {3774, {"LOCALTEXT_VRS_AFBT_ENEMY_ARMY", 0, 0, "Default", nullptr, u"Enemy army"}},
    {3775, {"LOCALTEXT_VRS_AFBT_SECOND_ENEMY_ARMY", 0, 0, "Default", nullptr, u"Second enemy army"}},
};

} // namespace

// The span points into a static table, so it stays valid after the call.
std::span<const SDemoText> DEMO_GetAfterBattleTexts()
{
    return {std::begin(s_afterBattleTexts), std::end(s_afterBattleTexts)};
}

std::span<const SDemoIndexedText> DEMO_GetAfterBattleIndexedTexts()
{
    return {std::begin(s_afterBattleIndexedTexts), std::end(s_afterBattleIndexedTexts)};
}

bool DEMO_WriteAfterBattle()
{
    // Stops at the first failure and leaves the files already written in place. Both frequencies
    // are even, so the fifths (393 and 294 Hz) are whole too and each track ends where its waves
    // began, without a jump if repeated.
    return WriteBackgrounds() && WriteIcons() && DEMO_WritePortraitMarks() && WriteTrack("sound\\bttl\\music\\bttl_bkgnd_track6.wav", 262.0) &&
           WriteTrack("sound\\bttl\\music\\bttl_bkgnd_track7.wav", 196.0);
}
