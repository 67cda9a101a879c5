// datatool persons: reads a person list file with the game's reader and prints its persons.
#include <cstdint>
#include <cstdio>
#include <string>

#include "ArgParse.h"
#include "Commands.h"
#include "DataStructures/StrUtil.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Persons/PersonList.h"
#include "Platform/PathResolver.h"
#include "System/File.h"

namespace {

// Windows-1252 text as UTF-8 for the terminal.
std::string ToUtf8(const char* pszText)
{
    std::string out;
    for (char16_t u : STR_ToWideString(pszText)) {
        // Code points below 0x80 are the same single byte in UTF-8, so plain ASCII names pass
        // through unchanged.
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // Two bytes carry 5 + 6 bits: U+00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Three bytes carry 4 + 6 + 6 bits: the euro sign U+20AC gives E2 82 AC. No
            // Windows-1252 character lies above U+FFFF, so no four-byte form is needed.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

} // namespace

int DATATOOL_Persons(int argc, char** argv)
{
    if (!DATATOOL_ArgCountIs(argc, 1)) return DATATOOL_Fail("usage: datatool persons FILE");
    CFile file;
    if (!file.Open(argv[0], "rb")) {
        // Existence is asked only after the open has failed, to choose between the two messages.
        if (!PLAT_FileExists(argv[0])) return DATATOOL_Fail("'%s' was not found", argv[0]);
        return DATATOOL_Fail("'%s' could not be opened", argv[0]);
    }
    int32_t nVersion = 0;
    if (!file.ReadValue(nVersion)) return DATATOOL_Fail("'%s' is too short to hold a person list", argv[0]);
    if (nVersion != 1)
        return DATATOOL_Fail("'%s' is not a person list (version %d, expected 1)", argv[0], static_cast<int>(nVersion));
    // The version was read only to refuse other files early. The list's reader gets the file from
    // its first byte, version included.
    file.Seek(0);
    CPersonList persons;
    if (!persons.Read(file, false))
        return DATATOOL_Fail("'%s' is broken: its count or a person record does not read (result.txt says why)",
                             argv[0]);
    // A list can read well and still be followed by other data, so leftover bytes count as an
    // error and no person is printed.
    const unsigned nLeft = file.GetBytesLeft();
    if (nLeft != 0) {
        persons.Clear(true);
        return DATATOOL_Fail("'%s' holds %u bytes after the person list", argv[0], nLeft);
    }
    std::printf("%zu persons\n", persons.size());
    // The string from ToUtf8 is a temporary that lives until the printf call ends, so its c_str()
    // stays valid while it is printed.
    for (const CPerson* pPerson : persons)
        std::printf("id %d\t%s\tage %d\tclan %d\n", pPerson->m_nId, ToUtf8(pPerson->m_szFullName).c_str(),
                    pPerson->GetAge(PERSON_CURRENT_YEAR), pPerson->m_nNationId);
    persons.Clear(true);
    return 0;
}
