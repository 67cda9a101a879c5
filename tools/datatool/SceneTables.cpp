// datatool scene billboard|sheet|row: the battle's picture tables.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Commands.h"
#include "MainCode/Battle3D/DDModeBattle3D.h"
#include "Math/Orientation.h"

namespace {

// A whole decimal number within the int range.
bool ReadTableNumber(const char* pszText, int& nValue)
{
    char* pEnd = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so a value left from an
    // earlier call would refuse a good number.
    errno = 0;
    const long n = std::strtol(pszText, &pEnd, 10);
    // Refuses text without digits, text with a tail such as "12x", and overflow. A long can be
    // wider than an int, so the range is tested before the cast.
    if (pEnd == pszText || *pEnd != '\0' || errno != 0 || n < -2147483647L || n > 2147483647L) return false;
    nValue = static_cast<int>(n);
    return true;
}

// The numbers after the form's name; false (reported) when one is missing or no number.
bool ReadTableArgs(int argc, char** argv, int nCount, const char* pszUsage, int* anValues)
{
    // argv[0] is the form's name, so nCount numbers make nCount + 1 arguments. An exact match
    // keeps argv[i + 1] below within bounds.
    if (argc != nCount + 1) {
        DATATOOL_Fail("scene %s: expected %s", argv[0], pszUsage);
        return false;
    }
    for (int i = 0; i < nCount; ++i) {
        // Numbers before a bad one are already stored, so the callers use the array only when the
        // result is true.
        if (!ReadTableNumber(argv[i + 1], anValues[i])) {
            DATATOOL_Fail("scene %s: '%s' is not a whole number", argv[0], argv[i + 1]);
            return false;
        }
    }
    return true;
}

int PrintBillboardTable(int argc, char** argv)
{
    int n[1];
    if (!ReadTableArgs(argc, argv, 1, "FILEID", n)) return 1;
    CDDModeBattle3D::SBillboardInfo info;
    CDDModeBattle3D::GetBillboardInfo(n[0], info);
    // A negative id means that the file has no billboard. That is a valid answer and exits with 0;
    // only bad arguments exit with an error.
    if (info.nBillboardId < 0) {
        std::printf("billboard none\n");
        return 0;
    }
    std::printf("billboard %d base %d rows %d cols %d colour %d key %d anchor %d,%d\n", info.nBillboardId,
                info.nTextureBase, info.nRows, info.nColumns, info.nColourIndex, info.bColourKey ? 1 : 0,
                info.anchor.x, info.anchor.y);
    return 0;
}

int PrintSheetTable(int argc, char** argv)
{
    int n[4];
    if (!ReadTableArgs(argc, argv, 4, "CIV TYPE COLOUR CLAN", n)) return 1;
    const int nFileId = CDDModeBattle3D::GetUnitSheetFileId(n[0], n[1], n[2], n[3]);
    // As with billboards, a negative file id is reported as "none" and is not an error.
    if (nFileId < 0) std::printf("sheet none\n");
    else std::printf("sheet %d\n", nFileId);
    return 0;
}

int PrintRowTable(int argc, char** argv)
{
    int n[3];
    if (!ReadTableArgs(argc, argv, 3, "ROWS FACING CAMERA (degrees)", n)) return 1;
    // The row count is checked before the lookup, so GetDirectionRow is not asked about a sheet
    // with zero or negative rows.
    if (n[0] < 1) return DATATOOL_Fail("scene row: a sheet has at least one row, not %d", n[0]);
    COrientation facing, camera;
    facing.SetAngle(static_cast<float>(n[1]));
    camera.SetAngle(static_cast<float>(n[2]));
    const CDDModeBattle3D::SDirectionRow row = CDDModeBattle3D::GetDirectionRow(n[0], facing, camera);
    // A negative mirror row means there is none; it prints as "-" so that it cannot be taken for a
    // row number.
    if (row.nMirror < 0) std::printf("row %d mirror -\n", row.nRow);
    else std::printf("row %d mirror %d\n", row.nRow, row.nMirror);
    return 0;
}

} // namespace

// DATATOOL_Scene passes on only these three names and parses other arguments as a battle, so a new
// table must be added in both places. The last line answers a call with another name or with no
// arguments.
int DATATOOL_SceneTables(int argc, char** argv)
{
    if (argc >= 1 && std::strcmp(argv[0], "billboard") == 0) return PrintBillboardTable(argc, argv);
    if (argc >= 1 && std::strcmp(argv[0], "sheet") == 0) return PrintSheetTable(argc, argv);
    if (argc >= 1 && std::strcmp(argv[0], "row") == 0) return PrintRowTable(argc, argv);
    return DATATOOL_Fail("scene: no such table");
}
