// The demo battle's dressing and sound: flag and camp meshes with their frames and pictures, the battle's
// sound effects, its music tracks and the loading music.
#include <cstdio>
#include <string>
#include <utility>

#include "MainCode/Campaign/Nation.h"
#include "DemoData.h"
#include "MainCode/Battle3D/MeshStructures.h"
#include "Graphics/Image.h"
#include "Math/Vec3f.h"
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
                  "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\nf 5/1 6/2 7/3\nf 5/1 7/3 8/4\n"
                  // The back of the pole and of the cloth: faces show from one side only.
                  "f 3/3 2/2 1/1\nf 4/4 3/3 1/1\nf 7/3 6/2 5/1\nf 8/4 7/3 5/1\n",
                  nFrame, nSwing, nSwing);
    return text;
}

// A tent over a square floor of 120 x 120: a ridge 50 high along z, its two slopes and two gable ends, the gable
// toward z below 0 ("S", nSide -1) or above 0 ("N", nSide 1) with a dark door in it. Faces show from the side
// from which their corners run counter-clockwise: each is wound to face away from the tent's middle. The picture's
// left three quarters are canvas, its right quarter the door's darkness.
std::string DressingCampObj(int nSide)
{
    const float s = float(nSide) * 60.0f;
    // Floor corners 0-3, ridge ends 4 (door side) and 5, door feet 6, 7 and top 8.
    const CVec3f v[] = {{-60, 0, s}, {60, 0, s}, {60, 0, -s}, {-60, 0, -s}, {0, 50, s},
                        {0, 50, -s}, {-20, 0, s}, {20, 0, s}, {0, 32, s}};
    const char* const pszTexCoords =
        "vt 0.05 0.05\nvt 0.7 0.05\nvt 0.38 0.95\nvt 0.8 0.05\nvt 0.95 0.05\nvt 0.88 0.9\n";
    // Corners and the picture's points (1-3 canvas, 4-6 door).
    const int faces[][6] = {{0, 3, 5, 1, 2, 3}, {0, 5, 4, 1, 3, 2}, {1, 2, 5, 1, 2, 3}, {1, 5, 4, 1, 3, 2},
                            {3, 2, 5, 1, 2, 3}, {0, 6, 8, 1, 2, 3}, {0, 8, 4, 1, 2, 3}, {4, 8, 1, 1, 2, 3},
                            {1, 8, 7, 1, 2, 3}, {6, 7, 8, 4, 5, 6}};
    std::string obj = "# demo camp\n";
    char line[160];
    for (const CVec3f& p : v) {
        std::snprintf(line, sizeof line, "v %.0f %.0f %.0f\n", double(p.x), double(p.y), double(p.z));
        obj += line;
    }
    obj += pszTexCoords;
    std::string faceLines;
    int nNormal = 0;
    for (const auto& f : faces) {
        int a = f[0], b = f[1], c = f[2], ta = f[3], tb = f[4], tc = f[5];
        CVec3f n = (v[b] - v[a]).Cross(v[c] - v[a]);
        const CVec3f centre = (1.0f / 3.0f) * (v[a] + v[b] + v[c]);
        if (n.Dot(centre - CVec3f(0.0f, 10.0f, 0.0f)) < 0.0f) {
            std::swap(b, c);
            std::swap(tb, tc);
            n = -1.0f * n;
        }
        n.Normalize(1e-6f);
        std::snprintf(line, sizeof line, "vn %.4f %.4f %.4f\n", double(n.x), double(n.y), double(n.z));
        obj += line;
        ++nNormal;
        std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", a + 1, ta, nNormal, b + 1, tb, nNormal,
                      c + 1, tc, nNormal);
        faceLines += line;
    }
    return obj + faceLines;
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
                         if (x >= 24) return DEMO_Rgb(45, 35, 25);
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
