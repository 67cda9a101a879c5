// CPerson: the choice of a portrait bitmap from the portrait folders, and the portrait to load.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Campaign/CampaignServices.h"
#include "DataStructures/StrUtil.h"
#include "Math/RandStream.h"
#include "MainCode/Campaign/Nation.h"
#include "MainCode/Persons/Person.h"
#include "Platform/FileSystem.h"
#include "System/Log.h"

namespace {
const char* RegionFolder(int nRegion)
{
    // Entry 0 only fills the place before region 1, so that the region number is the index. A
    // region outside 1 to 9, such as the -1 of a person without one, uses "rome".
    static const char* const s_apszFolders[10] = {"rome",  "rome",  "carthage", "persia",   "egypt",
                                                  "india", "china", "mongolia", "gaul", "japan"};
    return nRegion >= 1 && nRegion <= 9 ? s_apszFolders[nRegion] : "rome";
}

std::string Lower(std::string text)
{
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // above 127 may have.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The position of the size tag ("tiny", "mini", and "bttl" unless bGuest) in a name, npos without one.
size_t FindSizeTag(const std::string& name, bool bGuest)
{
    const std::string lower = Lower(name);
    size_t nFound = std::string::npos;
    for (const char* pszTag : {"tiny", "mini", "bttl"}) {
        if (bGuest && pszTag[0] == 'b') continue;
        // npos is the largest size_t, so the minimum is the earliest tag found, or npos if there
        // is none. Lowering keeps the length, so the position also fits the original name.
        nFound = std::min(nFound, lower.find(pszTag));
    }
    return nFound;
}

// The bitmaps of a folder that are not size variants, in name order.
std::vector<std::string> ListPortraits(const std::string& pattern, bool bGuest)
{
    std::vector<std::string> eligible;
    for (const std::string& name : PLAT_FindFiles(pattern.c_str()))
        if (FindSizeTag(name, bGuest) == std::string::npos) eligible.push_back(name);
    return eligible;
}

std::string Prefixed(const char* pszDataFolder, const std::string& path)
{
    return pszDataFolder ? std::string(pszDataFolder) + "\\" + path : path;
}

std::string DefaultPortrait(const char* pszFormat)
{
    // The format must hold exactly one %d, which receives a number from 1 to 12; icon 0 is left to
    // GetPortraitFileName.
    char szPath[128];
    std::snprintf(szPath, sizeof szPath, pszFormat, MATH_RandInt(1, 12, RAND_STREAM_MAIN));
    return szPath;
}
} // namespace

// Stores a path without the data folder, which is used only for searching; ChooseGuestPortrait
// stores its path with the folder in front.
void CPerson::ChoosePortrait(const char* pszDataFolder, bool bChild, bool bRulerChild)
{
    const std::string region = RegionFolder(m_nRegion);
    const std::string sex = m_bMale ? "male" : "female";
    std::string mood = "happyFriendly";
    // An ordinary child has a folder by sex with no mood below it. A ruler's child is searched for
    // among the mood folders, like an adult.
    const bool bChildFolder = bChild && !bRulerChild;
    if (!bChildFolder) {
        const CNation* pNation = GetNation();
        if (pNation && m_nFatherId >= 1) {
            // A lasting change to the person, made only when a nation and a father are known.
            if (m_nIdentity == 8) m_nIdentity = 7;
            const bool bRulersChild = pNation->m_pRuler && pNation->m_pRuler->m_nId == m_nFatherId;
            // With a known nation and father, only sons get the ruler's child folder, and a
            // daughter stays with "happyFriendly". Without them, bRulerChild alone decides for
            // both sexes.
            if (m_bMale && (bRulersChild || bRulerChild)) mood = "rulerChild";
        } else if (bRulerChild) {
            mood = "rulerChild";
        }
    }
    const std::string folder = bChildFolder ? "images\\cmn\\portraits\\" + region + "\\children\\" + sex
                                            : "images\\cmn\\portraits\\" + region + "\\" + sex + "\\" + mood;
    std::vector<std::string> files = ListPortraits(Prefixed(pszDataFolder, folder + "\\*.bmp"), false);
    std::string chosenFolder = folder;
    // Only an empty ruler's child folder falls back to "happyFriendly". When nothing is found at
    // all, one of the numbered common icons is drawn.
    if (files.empty() && !bChildFolder && mood != "happyFriendly") {
        chosenFolder = "images\\cmn\\portraits\\" + region + "\\" + sex + "\\happyFriendly";
        files = ListPortraits(Prefixed(pszDataFolder, chosenFolder + "\\*.bmp"), false);
    }
    std::string path;
    if (files.empty())
        path = DefaultPortrait("images\\cmn\\portraits\\cmn_icon_Portrait%d.bmp");
    else
        path = chosenFolder + "\\" + files[MATH_RandInt(1, static_cast<int>(files.size()), RAND_STREAM_MAIN) - 1];
    if (!STR_CopyToBuffer(m_szPortraitFile, PORTRAIT_SIZE, path))
        LOG_Write(LOG_LEVEL_WARNING, "CPerson::ChoosePortrait - portrait path too long: %s\n", path.c_str());
}

void CPerson::ChooseGuestPortrait(const char* pszDataFolder)
{
    const std::string folder = std::string("images\\cmn\\portraits\\!Guests\\") + (m_bMale ? "male" : "female");
    // Guests may be given a "bttl" bitmap; "tiny" and "mini" variants are still left out.
    const std::vector<std::string> files = ListPortraits(Prefixed(pszDataFolder, folder + "\\*.bmp"), true);
    std::string path;
    if (files.empty())
        path = Prefixed(pszDataFolder, DefaultPortrait("images\\cmn\\portraits\\cmn_icon_Portrait%d.bmp"));
    else
        path = Prefixed(pszDataFolder,
                        folder + "\\" + files[MATH_RandInt(1, static_cast<int>(files.size()), RAND_STREAM_MAIN) - 1]);
    if (!STR_CopyToBuffer(m_szPortraitFile, PORTRAIT_SIZE, path))
        LOG_Write(LOG_LEVEL_WARNING, "CPerson::ChooseGuestPortrait - portrait path too long: %s\n", path.c_str());
}

// May rewrite m_szPortraitFile: an empty one becomes common icon 0, and a size variant becomes the
// full-size name.
std::string CPerson::GetPortraitFileName(bool bChildCheck)
{
    if (m_szPortraitFile[0] == 0)
        STR_CopyToBuffer(m_szPortraitFile, PORTRAIT_SIZE,
                         CAMPAIGN_AddDataPrefix("images\\cmn\\portraits\\cmn_icon_Portrait0.bmp"));
    // The child icon is returned without being stored, so the person's own portrait is used again
    // once he is no longer a child.
    if (m_pCampaign && bChildCheck && IsChild(true))
        return CAMPAIGN_AddDataPrefix("images\\cmn\\portraits\\cmn_icon_PortraitChild.bmp");
    std::string path(m_szPortraitFile);
    // Only the part after the last separator is searched, so a folder name that happens to contain
    // a tag does not cut the path.
    const size_t nNameStart = path.find_last_of("\\/") == std::string::npos ? 0 : path.find_last_of("\\/") + 1;
    const size_t nTag = FindSizeTag(path.substr(nNameStart), false);
    if (nTag != std::string::npos) {
        // For "rome\face12mini.bmp" the name starts at 5 and the tag at 6 within it, so the first
        // 11 characters are kept, giving "rome\face12.bmp".
        path = path.substr(0, nNameStart + nTag) + ".bmp";
        STR_CopyToBuffer(m_szPortraitFile, PORTRAIT_SIZE, path);
    }
    return std::string(m_szPortraitFile);
}
