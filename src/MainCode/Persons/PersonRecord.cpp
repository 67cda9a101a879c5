// CPerson: the stored person record, written in version 65 and read in versions 27 to 65.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>

#include "MainCode/Persons/Person.h"
#include "System/File.h"
#include "System/Log.h"

namespace {

// Writes the items of the newest record.
class CPersonRecordWriter {
public:
    // Offers the same method names as CPersonRecordReader, so TransferRecord can run on either. It
    // keeps a reference, and the file must outlive it.
    explicit CPersonRecordWriter(CFile& file) : m_File(file) {}
    // Tested at compile time by if constexpr to leave reading steps out of the writer's version of
    // a template.
    static constexpr bool READING = false;

    void Int(int& n) { m_File.WriteValue(n); }
    void Float(float& f) { m_File.WriteValue(f); }
    void Byte(uint8_t& b) { m_File.WriteValue(b); }
    void Byte(int8_t& b) { m_File.WriteValue(b); }
    // The size matters to the reader, which must not overrun the field; here the text ends at its
    // terminator.
    void Text(char* pszText, size_t) { m_File.WriteFormatted(static_cast<const char*>(pszText)); }
    // An empty text, so the place stays taken and later items keep their position.
    void ReservedText() { m_File.WriteValue('\0'); }
    void ReservedInt() { m_File.WriteValue(0); }
    void ReservedDouble() { m_File.WriteValue(0.0); }
    void Str(CMyString& text) { text.Write(m_File); }
    void Wide(CMyWideString& text) { text.Write(m_File); }
    void EventFlags(uint8_t* pFlags, int nCount)
    {
        // A one-byte flag is stored in four bytes, as the reader expects.
        for (int i = 0; i < nCount; ++i) m_File.WriteValue(static_cast<int32_t>(pFlags[i]));
    }
    void IntList(CIntList& list) { list.Write(m_File); }
    void Date(CDate& date) { date.Write(m_File); }
    void Table(CAbilityTable& table) { table.Write(m_File); }
    void Reward(CReward& reward) { reward.Write(m_File); }
    void Memory(CPersonMemory& memory) { memory.Write(m_File); }
    // With true the list stores ids, which ConvertLinkIDsToRealPointers later resolves;
    // HistoryWhole stores the entries themselves.
    void HistoryIds(CHistoryList& list) { list.Write(m_File, true); }
    void HistoryWhole(CHistoryList& list) { list.Write(m_File, false); }
    void ItemIds(CSpecialItemList& list) { list.Write(m_File, true); }
    void JobIds(CJobList& list) { list.Write(m_File, true); }

private:
    CFile& m_File;
};

// Reads the items of any stored version; every sub-record that does not read marks the file as
// failed, so the person's reader fails as a whole.
class CPersonRecordReader {
public:
    explicit CPersonRecordReader(CFile& file) : m_File(file) {}
    static constexpr bool READING = true;

    void Int(int& n) { m_File.ReadValue(n); }
    void Float(float& f) { m_File.ReadValue(f); }
    void Byte(uint8_t& b) { m_File.ReadValue(b); }
    void Byte(int8_t& b) { m_File.ReadValue(b); }
    void Text(char* pszText, size_t nSize) { Check(m_File.ReadString(pszText, nSize)); }
    void ReservedText()
    {
        // The value is thrown away but must be read, or the next item would start in the wrong
        // place.
        std::string dropped;
        Check(m_File.ReadString(dropped));
    }
    void ReservedInt()
    {
        int n = 0;
        m_File.ReadValue(n);
    }
    void ReservedDouble()
    {
        double d = 0.0;
        m_File.ReadValue(d);
    }
    void DroppedByte()
    {
        uint8_t b = 0;
        m_File.ReadValue(b);
    }
    void DroppedIntList()
    {
        CIntList dropped;
        Check(dropped.Read(m_File));
    }
    void Str(CMyString& text) { Check(text.Read(m_File)); }
    void Wide(CMyWideString& text)
    {
        // Read into a fixed buffer first, so a text that fails to read leaves the member as it
        // was.
        char16_t buffer[CPerson::WIDE_NAME_UNITS];
        if (Check(m_File.ReadWideString(buffer, CPerson::WIDE_NAME_UNITS))) text = buffer;
    }
    void EventFlags(uint8_t* pFlags, int nCount)
    {
        // Each flag is a 4-byte field; the flag is its lowest byte whatever the others hold.
        for (int i = 0; i < nCount; ++i) {
            uint32_t nField = 0;
            m_File.ReadValue(nField);
            pFlags[i] = static_cast<uint8_t>(nField & 0xFF);
        }
    }
    void IntList(CIntList& list) { Check(list.Read(m_File)); }
    void Date(CDate& date) { Check(date.Read(m_File)); }
    void Table(CAbilityTable& table) { Check(table.Read(m_File)); }
    void Reward(CReward& reward) { Check(reward.Read(m_File)); }
    void Memory(CPersonMemory& memory) { Check(memory.Read(m_File)); }
    void HistoryIds(CHistoryList& list) { Check(list.Read(m_File, true)); }
    void HistoryWhole(CHistoryList& list) { Check(list.Read(m_File, false)); }
    void ItemIds(CSpecialItemList& list) { Check(list.Read(m_File, true)); }
    void JobIds(CJobList& list) { Check(list.Read(m_File, true)); }

private:
    // Marks the file and lets the transfer run on; CPerson::Read looks at file.Ok() once at the
    // end, so the items need no checks of their own there.
    bool Check(bool bOk)
    {
        if (!bOk) m_File.SetFailed();
        return bOk;
    }

    CFile& m_File;
};

// The writer never meets the items of older versions.
template <typename TIo>
void DroppedByte(TIo& io)
{
    // The writer has no DroppedByte, so a plain if would not compile; if constexpr drops the call
    // for it.
    if constexpr (TIo::READING) io.DroppedByte();
}
template <typename TIo>
void DroppedInt(TIo& io)
{
    if constexpr (TIo::READING) io.ReservedInt();
}
template <typename TIo>
void DroppedIntList(TIo& io)
{
    if constexpr (TIo::READING) io.DroppedIntList();
}

// The last item (numbered as in the newest record) that a version stores after item 118.
int GetLastItem(int nVersion)
{
    // One entry per version from 27 on: version 40 is entry 13 and gives 130. A new version needs
    // a new entry, and the version must be in range, which Read checks before the transfer.
    static const int s_anLastItem[] = {
        118, 119, 119, 120, 120, 121, 122, 123, 123, 125, 128, 129, 129, 130, // 27..40
        131, 131, 132, 133, 134, 134, 134, 135, 136, 141, 142, 143, 144, 145, // 41..54
        147, 148, 149, 149, 151, 152, 153, 154, 155, 156, 157};               // 55..65
    return s_anLastItem[nVersion - CPerson::OLDEST_RECORD_VERSION];
}

} // namespace

// Serves both directions, so the order of the calls is the file format, and reading and writing
// cannot drift apart. Moving a call breaks stored records; a new item belongs at the end of
// TransferLateItems behind its own item number. For the writer v is the newest version, so the
// branches for older ones do not run.
template <typename TIo>
void CPerson::TransferRecord(TIo& io, int v)
{
    for (int* p : {&m_nId, &m_nNationId, &m_nSpare13, &m_nOriginCastleId, &m_nTraitFlags}) io.Int(*p);
    for (char* p : {m_szFamilyName, m_szGivenName, m_szShortName, m_szOtherName}) io.Text(p, TEXT_SIZE);
    io.Text(m_szFullName, FULL_NAME_SIZE);
    for (char* p : {m_szSpareText5, m_szSpareText6, m_szSpareText7}) io.Text(p, TEXT_SIZE);
    io.ReservedText();
    io.ReservedText();
    // From version 58 on the flag texture uses this place; an older record still has a text here
    // that must be skipped.
    if (v >= 58)
        io.Text(m_szFlagTexture, TEXT_SIZE);
    else
        io.ReservedText();
    io.ReservedText();
    io.Int(m_nStanding);
    // The job travels as a plain int through a local; when writing, the same value is put back.
    int nJob = m_nJob;
    io.Int(nJob);
    m_nJob = nJob;
    for (int* p : {&m_nConstitution, &m_nHealth, &m_nSoldiers, &m_nMountedSoldiers}) io.Int(*p);
    io.ReservedInt();
    io.Int(m_nUnitType);
    io.Byte(m_nLeadership);
    io.Int(m_nBirthYear);
    io.Int(m_bMale);
    io.Byte(m_bAlive);
    // Older records hold an extra byte here. Without this read all later items would be shifted by
    // one byte.
    if (v <= 41) DroppedByte(io);
    for (int* p : {&m_nLordId, &m_nFatherId, &m_nMotherId, &m_nSpareDerived, &m_nSpare8, &m_nSpare9, &m_nSpare10,
                   &m_nCombatExperience, &m_nSpareSkill5})
        io.Int(*p);
    io.Float(m_fTrait2Factor);
    for (int* p : {&m_nSpare12, &m_nSpare11, &m_nTraitFlagsCopy, &m_nDeathYear}) io.Int(*p);
    if (v <= 45) DroppedIntList(io);
    io.IntList(m_SpareIdList);
    io.Table(m_Abilities2);
    io.EventFlags(m_bEventFlags, 9);
    io.Byte(m_bSpareFlag1);
    io.Table(m_Abilities);
    io.Table(m_BaseAbilities2);
    io.Table(m_BaseAbilities);
    io.Reward(m_Reward);
    io.Int(m_nSteadinessRef);
    io.Byte(m_bHistorical);
    io.Int(m_nBaseCastleId);
    io.Int(m_nRegion);
    io.Byte(m_bRareFlag);
    io.Text(m_szPortraitFile, PORTRAIT_SIZE);
    for (int* p : {&m_nSpouseId, &m_nAppearanceYear, &m_nAppearanceState, &m_nSpareDraw}) io.Int(*p);
    io.Text(m_szDescription, LONG_TEXT_SIZE);
    // Before version 50 steadiness and trait 5 came before trait 6.
    if (v >= 50) {
        for (int* p : {&m_nPersonalityType, &m_nAmbition, &m_nTrait2, &m_nTrait3, &m_nTrait6, &m_nSteadiness,
                       &m_nTrait5})
            io.Int(*p);
    } else {
        for (int* p : {&m_nPersonalityType, &m_nAmbition, &m_nTrait2, &m_nTrait3, &m_nSteadiness, &m_nTrait5,
                       &m_nTrait6})
            io.Int(*p);
    }
    io.Text(m_szSpareText1, TEXT_SIZE);
    for (int& n : m_nSpareScore) io.Int(n);
    for (int* p : {&m_nSatisfaction, &m_nLoyalty, &m_nSpare3, &m_nPopularity}) io.Int(*p);
    for (int& n : m_nSpareCounters) io.Int(n);
    for (int* p : {&m_nCombatSkill, &m_nSpareSkill1, &m_nSpareSkill2, &m_nPoliticalSkill, &m_nSpareSkill3,
                   &m_nSpecialUnitSkill, &m_nSpareSkill4, &m_nSpecialAbilities})
        io.Int(*p);
    if (v <= 28) DroppedInt(io);
    io.Int(m_nArchetypeFlags);
    io.Int(m_nNameIndex);
    for (int& n : m_nSpareIds) io.Int(n);
    if (v <= 46) DroppedInt(io);
    io.Int(m_nReligion);
    io.Int(m_nFame);
    // Up to version 38 this place is an int, later a double, so the wrong choice would shift the
    // rest of the record.
    if (v <= 38)
        DroppedInt(io);
    else
        io.ReservedDouble();
    for (int& n : m_nArchetype) io.Int(n);
    io.Text(m_szSpareText3, TEXT_SIZE);
    io.Str(m_strSpare2);
    for (int* p : {&m_nNinjaSpeciality, &m_nAIMarks, &m_nNameFlags}) io.Int(*p);
    TransferLateItems(io, v);
}

template <typename TIo>
void CPerson::TransferLateItems(TIo& io, int v)
{
    // Items end at nLast: version 40 gives 130, so the marriage date is the last one read and the
    // rest keep the values they had before the transfer. The numbers jump where several items came
    // together, as 141 does for five.
    const int nLast = GetLastItem(v);
    if (nLast < 119) return;
    io.Str(m_strNameKey);
    // These versions hold an extra int that has no number of its own.
    if (v >= 30 && v <= 34) DroppedInt(io);
    if (nLast < 120) return;
    io.Int(m_nSpare16);
    if (v == 31) DroppedByte(io);
    if (nLast >= 121) io.Int(m_nInactiveState);
    if (nLast >= 122) io.Int(m_nSpare14);
    if (nLast >= 123) io.HistoryIds(m_HistoryRefs);
    if (nLast >= 125) {
        io.Int(m_nFavouriteId);
        io.Int(m_nSpare5);
    }
    if (nLast >= 128) {
        io.Memory(m_Memory);
        io.Int(m_nSpare6);
        io.Int(m_nSpare7);
    }
    if (nLast >= 129) io.Date(m_dateJoinedNation);
    if (nLast >= 130) io.Date(m_dateMarriage);
    if (nLast >= 131) io.ItemIds(m_SpecialItems);
    if (nLast >= 132) io.Wide(m_wstrName);
    if (nLast >= 133) io.Int(m_nWorldArmyId);
    if (nLast >= 134) io.Int(m_nCauseOfDeath);
    if (nLast >= 135) io.Str(m_strSpare1);
    if (nLast >= 136) io.Byte(m_bMarriageArranged);
    if (nLast >= 141) {
        for (int* p : {&m_nBackground, &m_nSpare15, &m_nMorals, &m_nTrait7}) io.Int(*p);
        io.Text(m_szSpareText2, LONG_TEXT_SIZE);
    }
    if (nLast >= 142) io.JobIds(m_Jobs);
    if (nLast >= 143) io.Int(m_nServiceCounter);
    if (nLast >= 144) io.Byte(m_bSpareFlag2);
    if (nLast >= 145) io.Int(m_nIdentity);
    if (nLast >= 147) {
        io.Text(m_szNewFamilyName, TEXT_SIZE);
        io.Text(m_szAdultGivenName, TEXT_SIZE);
    }
    if (nLast >= 148) io.Str(m_strSpare3);
    if (nLast >= 149) {
        io.HistoryWhole(m_HistoryRecords);
        if constexpr (TIo::READING) {
            // -1 is the reference not taken yet, which the trend takes at its first call: kept as saved.
            if (m_nSteadinessRef < -1 || m_nSteadinessRef > 100) m_nSteadinessRef = m_nSteadiness;
        }
    }
    if (nLast >= 151) {
        io.Int(m_nSpare17);
        io.Int(m_nTotalMilitarySkill);
    }
    if (nLast >= 152) io.Int(m_nSpecialAbilities2);
    if (nLast >= 153) io.Int(m_nAvailablePoints);
    if (nLast >= 154) io.Int(m_nLevel);
    if (nLast >= 155) io.Byte(m_bLevelUpPending);
    if (nLast >= 156) io.Int(m_nLastSpecialOrder);
    if (nLast >= 157) io.Int(m_nOrderEnduranceStart);
}

bool CPerson::Write(CFile& file)
{
    // The version goes first because Read needs it to tell the layout of the rest. The person also
    // takes the newest version in memory.
    m_nVersion = RECORD_VERSION;
    file.WriteValue(m_nVersion);
    CPersonRecordWriter writer(file);
    TransferRecord(writer, RECORD_VERSION);
    return true;
}

// Reads first into a person built without draws, which is enough if all four tables are of the
// newest version. Otherwise the record is read again into a person with drawn tables. Null means
// that the record could not be read.
std::unique_ptr<CPerson> CPerson::ReadNew(CFile& file)
{
    const unsigned nStart = file.GetPosition();
    std::unique_ptr<CPerson> pPerson(new CPerson(WITHOUT_DRAWS));
    const bool bOk = pPerson->Read(file);
    CAbilityTable* const apTables[] = {&pPerson->m_BaseAbilities, &pPerson->m_BaseAbilities2, &pPerson->m_Abilities,
                                       &pPerson->m_Abilities2};
    if (bOk && !std::all_of(std::begin(apTables), std::end(apTables),
                            [](const CAbilityTable* p) { return p->HasNewestVersion(); })) {
        // An older table keeps the drawn values of the members it lacks: read the record again into a
        // person whose tables were drawn. Reading draws nothing, so the draws stay in order.
        file.Seek(nStart);
        pPerson = std::make_unique<CPerson>(false);
        return pPerson->Read(file) ? std::move(pPerson) : nullptr;
    }
    // The construction's draws, made after the read: the record overwrote every value they give.
    CAbilityTable::SkipGenerationDraws(static_cast<int>(std::size(apTables)));
    return bOk ? std::move(pPerson) : nullptr;
}

// On false the fields may be partly overwritten.
bool CPerson::Read(CFile& file)
{
    // Version 27 stores no name key and versions before 56 no m_strSpare3, so the transfer would
    // not replace old texts.
    m_strNameKey = "";
    m_strSpare3 = "";
    if (!file.ReadValue(m_nVersion)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Person record in \"%s\": cut short before its version\n",
                  file.GetPath().c_str());
        return false;
    }
    // Also guards GetLastItem: version 26 would ask its table for entry -1.
    if (m_nVersion < OLDEST_RECORD_VERSION || m_nVersion > RECORD_VERSION) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "Person record in \"%s\": unknown version %d\n", file.GetPath().c_str(),
                  m_nVersion);
        file.SetFailed();
        return false;
    }
    // Must come before the transfer: items missing from an old record keep these values, and a
    // later call would wipe what was read.
    SetFullDefaults();
    CPersonRecordReader reader(file);
    TransferRecord(reader, m_nVersion);
    // The cache of older records is computed from the tables just read, as for a new person.
    if (m_nVersion < 59) m_nTotalMilitarySkill = ComputeTotalMilitarySkill();
    // One test covers the whole transfer, since a failed item leaves its mark on the file.
    if (!file.Ok()) {
        LOG_Write(LOG_LEVEL_BAD_INPUT,
                  "Person record in \"%s\" (version %d, id %d): cut short, a text too long for its field or a "
                  "broken sub-record\n",
                  file.GetPath().c_str(), m_nVersion, m_nId);
        return false;
    }
    return true;
}
