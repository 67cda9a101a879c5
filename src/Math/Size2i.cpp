// CSize2i: an integer width and height.
#include "Math/Size2i.h"

#include <array>

#include "Math/ValueRowRecord.h"

// Stores a size as a row of width then height, and sets both only once the whole row has been
// read.
bool CSize2i::Write(CFile& file) const
{
    return MATH_WriteValueRow(file, std::array<int32_t, 2>{width, height});
}

bool CSize2i::Read(CFile& file)
{
    std::array<int32_t, 2> an = {};
    if (!MATH_ReadValueRow(file, "Size", an)) return false;
    width = an[0];
    height = an[1];
    return true;
}
