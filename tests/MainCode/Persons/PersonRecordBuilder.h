// Test helper: builds person records of any stored version (27 to 65) by hand from the version
// tables, with a distinct value in every item, so that a reader placing an item wrongly is seen.
#pragma once

#include <cstring>
#include <string>

#include "MainCode/Persons/AbilityTable.h"
#include "DataStructures/RecordBytes.h"
#include "MainCode/Persons/PersonMemory.h"
#include "MainCode/Campaign/Reward.h"

// Items are known by their number in the stored order, and their values come from it: item 68
// holds 681, text 10 holds "T10". An item that only older versions have is numbered 1000 plus the
// item it follows, so 1030 comes right after 30. One builder gives one record, since Build appends
// to the same byte buffer.
class CPersonRecordBuilder {
public:
    // With bCanonical the reserved items hold what the newest writer writes (empty texts, zeros) and
    // the upper bytes of the event flags are 0; otherwise they hold junk that a reader must drop.
    CPersonRecordBuilder(int nVersion, bool bCanonical) : m_nVersion(nVersion), m_bCanonical(bCanonical) {}

    // The value of an int item.
    static int Value(int nItem) { return nItem * 10 + 1; }
    static std::string TextOf(int nItem) { return "T" + std::to_string(nItem); }

    // Writes the items strictly in stored order, with each version check at the place where the
    // layouts part. Items from 119 on come from BuildLateItems.
    Bytes Build()
    {
        const int v = m_nVersion;
        m_Builder.Int(v);
        Ints(2, 6);
        Texts(7, 14);
        Reserved(15);
        Reserved(16);
        if (v >= 58) Texts(17, 17); else Reserved(17);
        Reserved(18);
        Ints(19, 24);
        m_Builder.Int(m_bCanonical ? 0 : 77); // 25
        Ints(26, 26);
        Byte(27);
        Ints(28, 29);
        Byte(30);
        if (v <= 41) Byte(1030);
        Ints(31, 39);
        Float(0.25f); // 40
        Ints(41, 44);
        if (v <= 45) IntList(1044);
        IntList(45);
        Table(46);
        // The nine flags alternate 0, 1, 0, 1 and so on. In the junk form the second is stored as
        // 0x12345601, of which a reader may keep only the lowest byte, 1.
        for (int i = 0; i < 9; ++i) m_Builder.Int((i % 2) | (m_bCanonical ? 0 : 0x12345600)); // 47
        Byte(48);
        Table(49);
        Table(50);
        Table(51);
        Reward();
        // The junk value is 531, outside 0..100.
        m_Builder.Int(m_bCanonical ? 50 : Value(53)); // a valid steadiness reference, or one to repair
        Byte(54);
        Ints(55, 56);
        Byte(57);
        Texts(58, 58);
        Ints(59, 62);
        Texts(63, 63);
        if (v >= 50) {
            Ints(64, 70);
        } else {
            Ints(64, 67);
            // Before version 50 these three were stored as 69, 70, 68. Each value still carries
            // its own item number, so a reader that ignores the old order puts 691 where 681
            // belongs.
            for (int nItem : {69, 70, 68}) m_Builder.Int(Value(nItem));
        }
        Texts(71, 71);
        Ints(72, 99);
        if (v <= 28) m_Builder.Int(Value(1099));
        Ints(100, 106);
        if (v <= 46) m_Builder.Int(Value(1106));
        Ints(107, 108);
        if (v <= 38) m_Builder.Int(m_bCanonical ? 0 : 5); else m_Builder.Raw(std::string(8, '\0'));
        Ints(110, 113);
        Texts(114, 115);
        Ints(116, 118);
        BuildLateItems();
        // These four bytes are not part of the person. A reader in step stops right before them,
        // so tests expect the position size - 4.
        return m_Builder.Int(0x5E47); // the next record begins here
    }

private:
    // Gives the last item a version stores, found by version minus 27: version 27 ends at 118,
    // version 28 at 119, version 65 at 157. The version must lie in 27..65, and a new version
    // needs a new entry at the end.
    int LastItem() const
    {
        static const int s_anLast[] = {118, 119, 119, 120, 120, 121, 122, 123, 123, 125, 128, 129, 129, 130,
                                       131, 131, 132, 133, 134, 134, 134, 135, 136, 141, 142, 143, 144, 145,
                                       147, 148, 149, 149, 151, 152, 153, 154, 155, 156, 157};
        return s_anLast[m_nVersion - 27];
    }

    void BuildLateItems()
    {
        const int v = m_nVersion;
        const int nLast = LastItem();
        // For version 27 the last item is 118, so the loop does not run at all.
        for (int nItem = 119; nItem <= nLast; ++nItem) {
            switch (nItem) {
            case 119:
            case 135:
            case 148: Texts(nItem, nItem); break;
            case 141:
            case 146:
            case 147: Texts(nItem, nItem); break;
            case 123:
            case 131:
            case 142: m_Builder.Int(1).Int(1).Int(Value(nItem)); break;
            case 126: Memory(); break;
            case 129:
            // The year is made from the item: 129 gives 1629 and 130 gives 1630.
            case 130: m_Builder.Int(1).Int(1500 + nItem).Int(nItem % 12); break;
            // A wide text of one two-byte letter and its closing zero unit.
            case 132: m_Builder.Raw(std::string("W\0\0\0", 4)); break;
            case 136:
            case 144:
            case 155: Byte(nItem); break;
            case 149: m_Builder.Int(1).Int(0); break;
            default: Ints(nItem, nItem); break;
            }
            // Two items existed only for a while: an int after 119 in versions 30 to 34, and a
            // byte after 120 in version 31 alone.
            if (nItem == 119 && v >= 30 && v <= 34) m_Builder.Int(Value(1119));
            if (nItem == 120 && v == 31) Byte(1120);
        }
    }

    void Ints(int nFrom, int nTo)
    {
        for (int n = nFrom; n <= nTo; ++n) m_Builder.Int(Value(n));
    }
    void Texts(int nFrom, int nTo)
    {
        for (int n = nFrom; n <= nTo; ++n) m_Builder.Text(TextOf(n));
    }
    void Reserved(int nItem) { m_Builder.Text(m_bCanonical ? "" : "R" + std::to_string(nItem)); }
    // The remainder keeps the value within a signed char: item 155 gives 55.
    void Byte(int nItem) { m_Builder.Raw(std::string(1, static_cast<char>(nItem % 100))); }
    void Float(float f)
    {
        int32_t n = 0;
        std::memcpy(&n, &f, 4);
        m_Builder.Int(n);
    }
    void IntList(int nItem) { m_Builder.Int(1).Int(1).Int(Value(nItem)); }
    // Training and rifle skill tell the four tables apart. Tests compare the bytes of two separate
    // builders, so nothing random may be left in the table after Generate.
    void Table(int nItem)
    {
        CAbilityTable table;
        table.Generate(false, true);
        table.m_nTraining = nItem;
        table.m_nRifleSkill = static_cast<int8_t>(nItem % 50);
        Append(table);
    }
    void Reward()
    {
        CReward reward;
        reward.SetDeed(9, 52);
        reward.SetTitleRank(3);
        Append(reward);
    }
    void Memory()
    {
        CPersonMemory memory;
        memory.m_nComplaintFlags = 126;
        Append(memory);
    }
    // The part is stored by its own Write, so even the oldest person record built here holds
    // ability tables, reward and memory in their present layout.
    template <typename T>
    void Append(T& record)
    {
        CFile file;
        file.OpenMemoryWrite();
        record.Write(file);
        const Bytes& bytes = file.GetMemory();
        m_Builder.Raw(std::string(bytes.begin(), bytes.end()));
    }

    int m_nVersion;
    bool m_bCanonical;
    ByteBuilder m_Builder;
};
