// The demo battle's dressing and sound: flag and camp meshes with their frames and pictures, the battle's
// sound effects, its music tracks and the loading music.
#include <cstdio>
#include <string>

#include "MainCode/Campaign/Nation.h"
#include "DemoData.h"
#include "MainCode/Battle3D/MeshStructures.h"
#include "Graphics/Image.h"
#include "MainCode/Shell/FileDefs.h"

namespace {

constexpr int DRESSING_FLAG_FRAMES = 5;
constexpr int BATTLE_TONE_MILLISECONDS = 200;
constexpr int BATTLE_TRACK_MILLISECONDS = 600;

// The stems of the flag meshes: frame f is stem + two digits + ".obj".
constexpr const char* DRESSING_FLAG_STEMS[] = {"MeshObjFlag_BigFlag1_",  "MeshObjFlag_BigFlag1a_",
                                               "MeshObjFlag_BigFlag1b_", "MeshObjFlag_BigFlag1c_",
                                               "MeshObjFlag_General_A",  "MeshObjFlag_CastleSmallFlag2_"};

// A pole and a cloth whose free edge swings with the frame, with the picture across the cloth.
std::string DressingFlagObj(int nFrame)
{
    const int nSwing = (nFrame % 3 - 1) * 4;
    char text[512];
    std::snprintf(text, sizeof text,
                  "# demo flag frame %d\n"
                  "v 0 0 0\nv 2 0 0\nv 2 90 0\nv 0 90 0\n"
                  "v 2 60 0\nv 40 60 %d\nv 40 88 %d\nv 2 88 0\n"
                  "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                  "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\nf 5/1 6/2 7/3\nf 5/1 7/3 8/4\n",
                  nFrame, nSwing, nSwing);
    return text;
}

// A tent: a ridge over a square floor, its opening toward z below 0 for "S", above 0 for "N".
std::string DressingCampObj(int nSide)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "# demo camp\n"
                  "v -60 0 -60\nv 60 0 -60\nv 60 0 60\nv -60 0 60\nv -60 50 0\nv 60 50 0\nv 0 30 %d\n"
                  "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                  "f 1/1 2/2 6/3\nf 1/1 6/3 5/4\nf 3/1 4/2 5/3\nf 3/1 5/3 6/4\n",
                  nSide * 60);
    return text;
}

bool WriteDressingMeshes()
{
    for (const char* pszStem : DRESSING_FLAG_STEMS)
        for (int f = 0; f < DRESSING_FLAG_FRAMES; ++f) {
            char name[128];
            std::snprintf(name, sizeof name, "%s%s%02d.obj", B3D_MESH_FOLDER, pszStem, f);
            if (!DEMO_WriteTextFile(name, DressingFlagObj(f))) return false;
        }
    return DEMO_WriteTextFile(std::string(B3D_MESH_FOLDER) + "MeshObjCamp_CampS_00.obj", DressingCampObj(-1)) &&
           DEMO_WriteTextFile(std::string(B3D_MESH_FOLDER) + "MeshObjCamp_CampN_00.obj", DressingCampObj(1));
}

// Two bands in the flag's colours.
DemoPixelFunction DressingBands(uint32_t nTop, uint32_t nBottom)
{
    return [nTop, nBottom](int, int y) { return y < 16 ? nTop : nBottom; };
}

// The battle's flags of every clan (the standard of its family, two of them) and the generals' and captains'
// flags of every clan colour.
bool WriteClanFlags()
{
    const std::string folder = B3D_MESH_FOLDER;
    const uint32_t pale = DEMO_Rgb(235, 225, 200);
    bool bOk = true;
    DEMO_ForEachClan([&](const char* pszName, int nColourId) {
        const uint32_t colour = DEMO_ClanColour(nColourId);
        bOk = bOk && DEMO_Save(folder + "MeshTex_FlagBig1_" + pszName + "1.bmp", DEMO_Draw(32, 32, DressingBands(colour, pale))) &&
              DEMO_Save(folder + "MeshTex_FlagBig1_" + pszName + "2.bmp", DEMO_Draw(32, 32, DressingBands(pale, colour)));
    });
    // A general away from his clan (a two-player battle) carries his own flags, named after him.
    DEMO_ForEachHistoricalPerson([&](const char* pszClan, int nColourId, const char* pszGiven) {
        const std::string name = std::string(pszClan) + "_" + pszGiven + ".bmp";
        const uint32_t colour = DEMO_ClanColour(nColourId);
        bOk = bOk && DEMO_Save(folder + "MeshTex_flagGeneral_" + name, DEMO_Draw(32, 32, DressingBands(colour, colour))) &&
              DEMO_Save(folder + "MeshTex_flagCaptain_" + name, DEMO_Draw(32, 32, DressingBands(colour, pale)));
    });
    for (int nColourId = 0; bOk && CNation::GetColorName(nColourId)[0] != '\0'; ++nColourId) {
        const std::string name = std::string("Color_") + CNation::GetColorName(nColourId) + ".bmp";
        const uint32_t colour = DEMO_ClanColour(nColourId);
        bOk = DEMO_Save(folder + "MeshTex_flagGeneral_" + name, DEMO_Draw(32, 32, DressingBands(colour, colour))) &&
              DEMO_Save(folder + "MeshTex_flagCaptain_" + name, DEMO_Draw(32, 32, DressingBands(colour, pale)));
    }
    return bOk;
}

bool WriteDressingPictures()
{
    const std::string folder = B3D_MESH_FOLDER;
    return WriteClanFlags() && DEMO_Save(folder + "MeshTex_FlagBig1_Default1.bmp",
                     DEMO_Draw(32, 32, DressingBands(DEMO_Rgb(160, 30, 30), DEMO_Rgb(230, 210, 120)))) &&
           DEMO_Save(folder + "MeshTex_FlagBig1_Default2.bmp",
                     DEMO_Draw(32, 32, DressingBands(DEMO_Rgb(30, 50, 150), DEMO_Rgb(230, 230, 230)))) &&
           DEMO_Save(folder + "MeshTex_camp.bmp",
                     DEMO_Draw(32, 32, [](int x, int) {
                         return x % 8 < 4 ? DEMO_Rgb(200, 190, 160) : DEMO_Rgb(170, 160, 130);
                     }));
}

// One short tone per battle sound, a longer one per music track, each at its own pitch.
bool WriteBattleSounds()
{
    for (int nFileId = 7037; nFileId <= 7075; ++nFileId)
        if (!DEMO_WriteTone(FILE_GetFileName(nFileId), 200.0 + 20.0 * (nFileId - 7037), BATTLE_TONE_MILLISECONDS))
            return false;
    for (int t = 1; t <= 5; ++t)
        if (!DEMO_WriteTone("sound\\bttl\\music\\bttl_bkgnd_track" + std::to_string(t) + ".wav", 150.0 + 40.0 * t,
                            BATTLE_TRACK_MILLISECONDS))
            return false;
    return DEMO_WriteTone("Sound\\intro\\music\\track1.wav", 247.0, BATTLE_TRACK_MILLISECONDS);
}

} // namespace

bool DEMO_WriteBattleDressing()
{
    return WriteDressingMeshes() && WriteDressingPictures() && WriteBattleSounds();
}
