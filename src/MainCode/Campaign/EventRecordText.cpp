// EVENT_ functions: the text fields of the event database's records, zero-terminated or in fixed fields.
#include "MainCode/Campaign/EventRecordText.h"

#include <algorithm>
#include <string>
#include <vector>

#include "DataStructures/MyString.h"
#include "MainCode/Campaign/RecordCheck.h"
#include "System/File.h"

// Turns a stored text into a CMyString by one of two routes: a fixed field, read whole and cut at
// its first zero byte, or a zero-terminated text that CMyString reads itself.
bool EVENT_ReadFixedText(CFile& file, unsigned nBytes, CMyString& text)
{
    std::vector<char> field(nBytes, 0);
    if (!file.Read(field.data(), nBytes)) {
        text = "";
        return false;
    }
    const auto end = std::find(field.begin(), field.end(), '\0');
    text = std::string(field.begin(), end).c_str();
    return true;
}

bool EVENT_ReadText(CFile& file, bool bFixed, unsigned nFixedBytes, CMyString& text)
{
    // The caller picks the route from its record's version; nFixedBytes counts only here.
    if (bFixed) return EVENT_ReadFixedText(file, nFixedBytes, text);
    return RECORD_Need(file, text.Read(file));
}
