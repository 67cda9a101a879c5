// CPerson: names drawn from the name lists, the name key, display name, renames and flag texture.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignServices.h"
#include "MainCode/Campaign/Castle.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "Platform/PathResolver.h"
#include "MainCode/Campaign/RegionNameList.h"
#include "System/File.h"
#include "System/Log.h"

namespace {
// Longer lines are cut to this length when the list is read, after a trailing carriage return has
// been dropped.
constexpr size_t NAME_LINE_LENGTH = 256;
// Larger name lists are refused rather than read.
constexpr unsigned MAX_NAME_LIST_BYTES = 16u << 20;

const char* const s_apszMonasticNames[8] = {"Jokai", "Senmu", "Taigen", "Kosho", "Mugen", "Eiho", "Donshu", "Rinsai"};

// Names are display data: a name longer than its field is cut to fit.
void CopyName(char* pszField, size_t nSize, const std::string& text)
{
    // One byte is kept for the terminator, so nSize must be at least 1. The source arrives as a
    // std::string, so a caller may pass one of the person's own fields: its text is copied before
    // the target is written.
    const size_t nLength = std::min(text.size(), nSize - 1);
    std::memcpy(pszField, text.data(), nLength);
    pszField[nLength] = 0;
}

// A name list: lines read in order, searched forward for sections.
class CNameListReader {
public:
    // Failures return before a line is stored, so the same reader can be opened again on another
    // path. An empty file opens with no lines, and the first Draw then finds no section.
    bool Open(const std::string& path)
    {
        CFile file;
        if (!file.Open(path.c_str(), "rb")) return false;
        const unsigned nSize = file.GetSize();
        if (nSize > MAX_NAME_LIST_BYTES) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Name list \"%s\": %u bytes is too large\n", path.c_str(), nSize);
            return false;
        }
        std::string bytes(nSize, '\0');
        if (nSize > 0 && !file.Read(bytes.data(), nSize)) return false;
        size_t nStart = 0;
        while (nStart < bytes.size()) {
            size_t nEnd = bytes.find('\n', nStart);
            // The last line may lack its newline. A newline at the very end adds no empty line:
            // "a\nb\n" gives two lines.
            if (nEnd == std::string::npos) nEnd = bytes.size();
            std::string line = bytes.substr(nStart, nEnd - nStart);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.size() > NAME_LINE_LENGTH) line.resize(NAME_LINE_LENGTH);
            m_Lines.push_back(std::move(line));
            nStart = nEnd + 1;
        }
        m_strPath = path;
        return true;
    }

    // Draws a name of the next section with the title. False (logged) when the section is missing,
    // empty or shorter than its count: the caller keeps the names drawn so far.
    bool Draw(const char* pszTitle, std::string& name)
    {
        while (m_nLine < m_Lines.size() && m_Lines[m_nLine].find(pszTitle) == std::string::npos) ++m_nLine;
        // Title, skipped line and count must all exist. The search never goes back, so once a
        // title is not found the position stays at the end and later draws fail too.
        if (m_nLine + 2 >= m_Lines.size()) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Name list \"%s\": no section \"%s\"\n", m_strPath.c_str(), pszTitle);
            return false;
        }
        // The title line, a skipped line, then the count.
        const long nCount = std::strtol(m_Lines[m_nLine + 2].c_str(), nullptr, 10);
        const size_t nFirst = m_nLine + 3;
        // The position moves past the header before the count is checked, so a refused section is
        // not found again by the next search.
        m_nLine = nFirst;
        // Text that is not a number reads as 0 and is treated as an empty section.
        if (nCount <= 0) return false;
        const size_t nAvailable = m_Lines.size() - nFirst;
        if (static_cast<unsigned long>(nCount) > nAvailable) {
            LOG_Write(LOG_LEVEL_BAD_INPUT, "Name list \"%s\": section \"%s\" counts %ld names but holds %zu lines\n",
                      m_strPath.c_str(), pszTitle, nCount, nAvailable);
            return false;
        }
        const int k = MATH_RandInt(1, static_cast<int>(nCount), RAND_STREAM_MAIN);
        name = m_Lines[nFirst + static_cast<size_t>(k) - 1];
        m_nLine = nFirst + static_cast<size_t>(nCount);
        return true;
    }

private:
    // Filled by Open; m_nLine is where the next section search starts and only moves forward, so
    // sections must be drawn in the order they have in the list.
    std::vector<std::string> m_Lines;
    size_t m_nLine = 0;
    std::string m_strPath;
};
} // namespace

// The list comes from the father's region if it is 1 to 9, else from the castle, else from
// nRegion. False means no list was chosen or opened; a section that cannot be drawn still returns
// true, with the remaining fields as they were.
bool CPerson::GenerateName(CCastle* pCastle, const char* pszDataFolder, const CPerson* pFather, int nRegion)
{
    const char* pszList = nullptr;
    bool bRoman = false;
    if (pFather && pFather->m_nRegion >= 1 && pFather->m_nRegion <= 9) {
        pszList = GetPersonRegionNameList(pFather->m_nRegion);
        m_nNameFlags = pFather->m_nRegion;
        bRoman = pFather->m_nRegion == 1;
    } else if (pCastle) {
        uint8_t bRomanFlag = 0;
        int nCode = -1;
        // The castle branch goes by the person's own m_nNameIndex, not by anything in pCastle, and
        // takes the Roman rules from the list's file name.
        pszList = GetRegionNameList(m_nNameIndex, bRomanFlag, nCode);
        m_nNameFlags = nCode;
        bRoman = std::strcmp(pszList, "name list roman.txt") == 0;
    } else if (nRegion >= 1 && nRegion <= 9) {
        pszList = GetPersonRegionNameList(nRegion);
        m_nNameFlags = nRegion;
        bRoman = nRegion == 1;
    }
    if (!pszList || !pszList[0]) return false;
    // The person comes from the region whose list names him: a castle holds a region index (0 to 53), which
    // must not stand for a region (1 to 9), or the family name and the order of the names go by the wrong one.
    m_nRegion = m_nNameFlags >= 1 && m_nNameFlags <= 9 ? m_nNameFlags : -1;
    const std::string folder = pszDataFolder ? pszDataFolder : "";
    CNameListReader reader;
    // The list is looked for in the folder itself first, then in its data subfolder. By now
    // m_nNameFlags and m_nRegion are already set, and they stay set if both fail.
    if (!reader.Open(folder + "\\" + pszList) && !reader.Open(folder + "\\data\\" + pszList)) {
        LOG_Write(LOG_LEVEL_ERROR, "CPerson::GenerateName - name list \"%s\" not found in \"%s\"\n", pszList,
                  folder.c_str());
        return false;
    }
    const bool bMale = m_bMale != 0;
    std::string name;
    if (!reader.Draw(bMale ? "Personal Name Male" : "Personal Name Female", name)) return true;
    CopyName(m_szGivenName, TEXT_SIZE, name);
    // A Roman man is known by his other name, drawn last, so his short name and key wait until
    // then. Everyone else goes by the given name.
    if (!bRoman || !bMale) {
        CopyName(m_szShortName, TEXT_SIZE, name);
        MakeNameKey();
    }
    // Only these lists are asked for a family name. For other regions, a person without a father
    // keeps the family name he already holds.
    const bool bDrawFamily = bRoman || m_nRegion == 5 || m_nRegion == 6 || m_nRegion == 9;
    if (pFather) {
        // A father's family name is taken even when his region was outside 1 to 9 and the list
        // came from elsewhere. No family section is drawn then; the forward search for a Roman
        // man's other name simply passes over it.
        CopyName(m_szFamilyName, TEXT_SIZE, pFather->m_szFamilyName);
    } else if (bDrawFamily) {
        if (!reader.Draw(bMale ? "Family Name Male" : "Family Name Female", name)) return true;
        CopyName(m_szFamilyName, TEXT_SIZE, name);
    }
    if (bRoman) {
        // Given "Gaius", family "Julius" and other "Caesar" make the full name "Gaius Julius
        // Caesar", with "Caesar" as short name and source of the key. For a woman no other name is
        // drawn: the one she holds is used.
        if (bMale) {
            if (!reader.Draw("Other Name Male", name)) return true;
            CopyName(m_szShortName, TEXT_SIZE, name);
            MakeNameKey();
            CopyName(m_szOtherName, TEXT_SIZE, name);
            CopyName(m_szFullName, FULL_NAME_SIZE,
                     std::string(m_szGivenName) + " " + m_szFamilyName + " " + m_szOtherName);
        } else {
            CopyName(m_szFullName, FULL_NAME_SIZE, std::string(m_szFamilyName) + " " + m_szOtherName);
        }
        return true;
    }
    if (m_nRegion == 5) {
        CopyName(m_szFullName, FULL_NAME_SIZE, std::string(m_szGivenName) + " " + m_szFamilyName);
    } else if (m_nRegion == 6 || m_nRegion == 9) {
        // Here the family name comes first and the full name replaces the short name. The key is
        // not rebuilt, so it still comes from the given name alone.
        CopyName(m_szFullName, FULL_NAME_SIZE, std::string(m_szFamilyName) + " " + m_szGivenName);
        CopyName(m_szShortName, TEXT_SIZE, m_szFullName);
    } else if (pCastle && pCastle->m_sName.GetLength() > 0) {
        // The remaining regions are named after the castle; without a castle, or with an unnamed
        // one, the full name stays unchanged.
        CopyName(m_szFullName, FULL_NAME_SIZE, std::string(m_szShortName) + " of " + pCastle->m_sName.GetText());
    }
    return true;
}

// Makes a key of at most 8 characters, the length GetDisplayName accepts. A name of up to 8
// characters is kept whole. A longer one is cut at the last space within its first nine
// characters, so "Marcus Aurelius" gives "Marcus"; without such a space it becomes seven
// characters and a period, so "Alexander" gives "Alexand.".
void CPerson::MakeNameKey()
{
    const std::string shortName = m_szShortName;
    for (int i = 8; i >= 0; --i) {
        if (static_cast<size_t>(i) >= shortName.size() || shortName[static_cast<size_t>(i)] == ' ') {
            m_strNameKey = shortName.substr(0, static_cast<size_t>(i)).c_str();
            return;
        }
    }
    m_strNameKey = (shortName.substr(0, 7) + ".").c_str();
}

std::u16string CPerson::GetDisplayName()
{
    // The first result is kept in m_wstrName and returned from then on, whatever happens to the
    // other names, until that field is emptied.
    if (m_wstrName.GetLength() > 0) return m_wstrName.GetText();
    std::u16string text;
    // An empty key (a person made without one) has no name of its own: the short name stands in.
    const bool bByKey = m_strNameKey.GetLength() > 0 && m_strNameKey.GetLength() <= 8 &&
                        CAMPAIGN_GetLocalPersonName(m_strNameKey.GetBuffer(), text) && !text.empty() &&
                        text.find(u"Unknown") == std::u16string::npos;
    // Reached also when the key's lookup gives an empty text or one containing "Unknown".
    if (!bByKey) {
        if (!CAMPAIGN_GetLocalPersonName(m_szShortName, text)) text = u"Unknown";
        // Together with the cut below, a ten-character text becomes its first seven characters and
        // a period. A text found by key is cut to eight without the period.
        if (text.size() > 8) text[7] = u'.';
    }
    if (text.size() > 8) text.resize(8);
    m_wstrName = text.c_str();
    return text;
}

std::string CPerson::BuildFlagTextureNames(bool bCaptain, int nColourId)
{
    const CNation* pNation = GetNation();
    // -1 asks for the nation's own colour, or colour 0 for a person without a nation.
    if (nColourId == -1) nColourId = pNation ? pNation->m_nColourId : 0;
    const std::string prefix = bCaptain ? "MeshTex_flagCaptain_" : "MeshTex_flagGeneral_";
    std::string name = prefix + m_szFamilyName + "_" + m_szGivenName + ".bmp";
    const std::string colourName = prefix + "Color_" + CNation::GetColorName(nColourId) + ".bmp";
    // A name that does not fit the field falls back on the clan colour's flag, like a missing file.
    const bool bFits = name.size() < TEXT_SIZE;
    // The Terrain folder is used only for this check; the stored name has no folder. Without a
    // nation the file is not looked for, and the line below handles a name that is too long.
    if (pNation && (!bFits || !PLAT_FileExists(("Terrain\\" + name).c_str()))) name = colourName;
    if (name.size() >= TEXT_SIZE) name = colourName;
    CopyName(m_szFlagTexture, TEXT_SIZE, name);
    return m_szFlagTexture;
}

void CPerson::AdoptAdultGivenName()
{
    // The old full name must be saved before the lines below rebuild it from the new given name.
    CopyName(m_szOtherName, TEXT_SIZE, m_szFullName);
    CopyName(m_szGivenName, TEXT_SIZE, m_szAdultGivenName);
    CopyName(m_szFullName, FULL_NAME_SIZE, std::string(m_szFamilyName) + " " + m_szGivenName);
    CopyName(m_szShortName, TEXT_SIZE, m_szFullName);
}

void CPerson::GiveFamilyNameTo(CPerson* pChild) const
{
    if (!pChild) return;
    // This link is what lets TakeNewFamilyName and RestoreFamilyNameKeys find the child later. The
    // child's short name and key are left alone.
    pChild->m_nFatherId = m_nId;
    CopyName(pChild->m_szOtherName, TEXT_SIZE, pChild->m_szFullName);
    CopyName(pChild->m_szFamilyName, TEXT_SIZE, m_szFamilyName);
    CopyName(pChild->m_szFullName, FULL_NAME_SIZE, std::string(m_szFamilyName) + " " + pChild->m_szGivenName);
}

// Each person takes the name in his own m_szNewFamilyName, so the children's must be filled before
// a call with bWithChildren. The recursion follows m_nFatherId through children of the same
// nation; a child of another nation is passed over together with his descendants.
void CPerson::TakeNewFamilyName(bool bWithChildren)
{
    CopyName(m_szOtherName, TEXT_SIZE, m_szFullName);
    CopyName(m_szFamilyName, TEXT_SIZE, m_szNewFamilyName);
    CopyName(m_szFullName, FULL_NAME_SIZE, std::string(m_szFamilyName) + " " + m_szGivenName);
    RestoreFamilyNameKeys(bWithChildren);
    CopyName(m_szShortName, TEXT_SIZE, m_szFullName);
    if (!bWithChildren || !m_pCampaign) return;
    for (CPerson* pChild : CPersonList(m_pCampaign->m_PersonList))
        if (pChild && pChild != this && pChild->m_nFatherId == m_nId && pChild->m_nNationId == m_nNationId)
            pChild->TakeNewFamilyName(true);
}

void CPerson::RestoreFamilyNameKeys(bool bWithChildren)
{
    // The key comes from the one held in m_strSpare3, not from MakeNameKey, so the new short name
    // does not affect it.
    m_strNameKey = m_strSpare3;
    if (!bWithChildren || !m_pCampaign) return;
    for (CPerson* pChild : m_pCampaign->m_PersonList)
        if (pChild && pChild != this && pChild->m_nFatherId == m_nId && pChild->m_nNationId == m_nNationId)
            pChild->RestoreFamilyNameKeys(true);
}

void CPerson::TakeMonasticName(const char* pszName)
{
    const CMyString name(pszName ? pszName : "");
    if (!name.Compare("")) {
        CopyName(m_szOtherName, TEXT_SIZE, name.GetText());
        return;
    }
    // These two persons take their adult given name instead of a drawn one; their other name then
    // holds their former full name.
    if (m_nId == 312 || m_nId == 495) {
        AdoptAdultGivenName();
        return;
    }
    CopyName(m_szOtherName, TEXT_SIZE, s_apszMonasticNames[MATH_RandInt(1, 8, RAND_STREAM_MAIN) - 1]);
}

// Like the setters below, stores null as empty text and changes this one field: the full name is
// not rebuilt.
void CPerson::SetFamilyName(const char* pszText)
{
    CopyName(m_szFamilyName, TEXT_SIZE, pszText ? pszText : "");
}

void CPerson::SetGivenName(const char* pszText)
{
    CopyName(m_szGivenName, TEXT_SIZE, pszText ? pszText : "");
}

// Does not call MakeNameKey, so the key stays that of the earlier short name.
void CPerson::SetShortName(const char* pszText)
{
    CopyName(m_szShortName, TEXT_SIZE, pszText ? pszText : "");
}

void CPerson::SetOtherName(const char* pszText)
{
    CopyName(m_szOtherName, TEXT_SIZE, pszText ? pszText : "");
}
