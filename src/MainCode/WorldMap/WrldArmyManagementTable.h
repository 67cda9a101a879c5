// The army management panel's columns: headers by tab, their pictures, labels, sorts and row texts.
#pragma once

#include <cstddef>

class CPerson;
class CPersonList;

// Sorts a person list as the header of the sort type (0 to 27) sorts it, bUp its direction flag; the ruler
// for the family column, the year for the ages. Type 1 and unknown types keep the order.
void WRLD_SortPersonsByType(CPersonList& list, int nType, bool bUp, const CPerson* pRuler, int nYear);

namespace WrldArmyManagementTable {

constexpr int TAB_FIRST_ID = 92176;
constexpr int LIST_BACKGROUND_ID = 92175;
constexpr int HEADER_SET_FIRST = 2886;
// The header pictures' numbers, in the order of their image sets from HEADER_SET_FIRST.
constexpr int HEADER_IMAGES[] = {62, 64, 74, 78, 82, 84, 104, 106, 108, 110, 152, 160, 172, 224, 264};

// What a column's row shows.
enum EColumn {
    COLUMN_NAME,
    COLUMN_JOB,
    COLUMN_NUMBER,
    COLUMN_LOYALTY,
    COLUMN_LOCATION,
    COLUMN_FAMILY,
    COLUMN_STATUS,
    COLUMN_SPECIAL,
};

struct SHeader {
    int nTab;
    int nId;
    int nImage;
    const char* pszLabel;
    const char* pszTooltip;
    int nSortType;
    int nTextBase;   // the row text's id is person id + base (the status column: its count text)
    int nFont;
    EColumn column;
    int nValue;   // which figure a number column shows
};

// The figures of number columns.
enum EValue {
    VALUE_NONE,
    VALUE_AGE,
    VALUE_POLITICAL,
    VALUE_POPULARITY,
    VALUE_MORALS,
    VALUE_ASHI,
    VALUE_KSAM,
    VALUE_YUMI,
    VALUE_KIS,
    VALUE_RIFLE,
    VALUE_LEADERSHIP,
    VALUE_BRAVERY,
    VALUE_BATTLES,
    VALUE_FLAGS,
    VALUE_HEADS,
};

constexpr SHeader HEADERS[] = {
    {1, 92144, 264, "NAME", "NAME", 0, 142, 0, COLUMN_NAME, VALUE_NONE},
    {1, 92145, 160, "JOB", "JOB", 2, 50143, 0, COLUMN_JOB, VALUE_NONE},
    {1, 92146, 82, "AGE", "AGE", 4, 100144, 28, COLUMN_NUMBER, VALUE_AGE},
    {1, 92147, 82, "POLITICAL_SKILL", "POLITICAL_SKILL", 5, 150145, 28, COLUMN_NUMBER, VALUE_POLITICAL},
    {1, 92148, 110, "INFLUENCE", "POPULARITY", 6, 200146, 28, COLUMN_NUMBER, VALUE_POPULARITY},
    {1, 92149, 82, "MORALS", "MORALS", 7, 250147, 28, COLUMN_NUMBER, VALUE_MORALS},
    {1, 92150, 84, "LOYALTY", "LOYALTY", 8, 300148, 28, COLUMN_LOYALTY, VALUE_NONE},
    {1, 92151, 224, "LOCATION", "LOCATION", 9, 350149, 0, COLUMN_LOCATION, VALUE_NONE},
    {1, 92152, 82, "STATUS", "STATUS", 11, 400150, 28, COLUMN_STATUS, VALUE_NONE},
    {2, 92154, 264, "NAME", "NAME", 0, 450152, 0, COLUMN_NAME, VALUE_NONE},
    {2, 92155, 152, "ASHI_SKILL", "ASHI_SKILL", 13, 550154, 28, COLUMN_NUMBER, VALUE_ASHI},
    {2, 92156, 152, "KSAM_SKILL", "KSAM_SKILL", 12, 500153, 28, COLUMN_NUMBER, VALUE_KSAM},
    {2, 92157, 152, "YUMI_SKILL", "YUMI_SKILL", 14, 600155, 28, COLUMN_NUMBER, VALUE_YUMI},
    {2, 92158, 152, "KIS_SKILL", "KIS_SKILL", 16, 700157, 28, COLUMN_NUMBER, VALUE_KIS},
    {2, 92159, 152, "RIFLE_SKILL", "RIFLE_SKILL", 15, 650156, 28, COLUMN_NUMBER, VALUE_RIFLE},
    {2, 92160, 64, "FAMILY", "FAMILY", 10, 800159, 0, COLUMN_FAMILY, VALUE_NONE},
    {2, 92161, 82, "STATUS", "STATUS", 11, 750158, 28, COLUMN_STATUS, VALUE_NONE},
    {3, 92163, 264, "NAME", "NAME", 0, 850161, 0, COLUMN_NAME, VALUE_NONE},
    {3, 92164, 104, "LEADERSHIP", "LEADERSHIP", 17, 900162, 28, COLUMN_NUMBER, VALUE_LEADERSHIP},
    {3, 92165, 104, "BRAVERY", "BRAVERY", 18, 950163, 28, COLUMN_NUMBER, VALUE_BRAVERY},
    {3, 92166, 104, "BATTLES", "BATTLES", 19, 1000164, 28, COLUMN_NUMBER, VALUE_BATTLES},
    {3, 92167, 106, "FLAGS", "FLAGS", 20, 1050165, 28, COLUMN_NUMBER, VALUE_FLAGS},
    {3, 92168, 106, "HEADS", "HEADS", 21, 1100166, 28, COLUMN_NUMBER, VALUE_HEADS},
    {3, 92169, 78, "SPECIAL_SKILL1", "SPECIAL_SKILLS1", 22, 0, 0, COLUMN_SPECIAL, VALUE_NONE},
    {3, 92170, 78, "SPECIAL_SKILL2", "SPECIAL_SKILLS2", 23, 0, 0, COLUMN_SPECIAL, VALUE_NONE},
    {3, 92171, 78, "SPECIAL_SKILL3", "SPECIAL_SKILLS3", 24, 0, 0, COLUMN_SPECIAL, VALUE_NONE},
    {3, 92172, 64, "FAMILY", "FAMILY", 10, 1200168, 0, COLUMN_FAMILY, VALUE_NONE},
    {3, 92173, 82, "STATUS", "STATUS", 11, 1150167, 28, COLUMN_STATUS, VALUE_NONE},
};

// The 25 row texts of a person: tab 1's nine, tab 2's eight, tab 3's eight (person id + base).
constexpr int ROW_TEXT_COUNT = 25;
constexpr int ROW_TEXT_STEP = 50001;
constexpr int ROW_TEXT_FIRST[3] = {142, 450152, 850161};
constexpr int ROW_TEXTS_OF_TAB[3] = {9, 8, 8};
// The slot of each tab's status count among the 25 (its base 400150, 750158, 1150167).
constexpr int COUNT_SLOT_OF_TAB[3] = {8, 15, 23};

inline const SHeader* FindHeader(int nHeaderId)
{
    for (const SHeader& header : HEADERS)
        if (header.nId == nHeaderId) return &header;
    return nullptr;
}

inline const SHeader* FindStatusHeader(int nTab)
{
    for (const SHeader& header : HEADERS)
        if (header.nTab == nTab && header.column == COLUMN_STATUS) return &header;
    return nullptr;
}

inline int HeaderSetId(int nImage)
{
    for (size_t i = 0; i < sizeof HEADER_IMAGES / sizeof HEADER_IMAGES[0]; ++i)
        if (HEADER_IMAGES[i] == nImage) return HEADER_SET_FIRST + static_cast<int>(i);
    return -1;
}

// The slot of a row text (0 to 24) in tab order; -1 for a base that is not a row text.
inline int RowTextSlot(int nTextBase)
{
    for (int t = 0, nSlot = 0; t < 3; ++t)
        for (int k = 0; k < ROW_TEXTS_OF_TAB[t]; ++k, ++nSlot)
            if (ROW_TEXT_FIRST[t] + k * ROW_TEXT_STEP == nTextBase) return nSlot;
    return -1;
}

} // namespace WrldArmyManagementTable
