// COrder: an order to an army, division, battalion or unit: a target point, a facing, a type and a formation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "System/BlockRecycler.h"

class CFile;

class COrder {
public:
    // Bytes of the stored record.
    static constexpr unsigned RECORD_BYTES = 29;
    static constexpr int VERSION = 1;
    // Target coordinates lie within plus and minus this.
    static constexpr int MAX_COORDINATE = 100000;

    COrder() = default;
    COrder(int nType, const CPt2i& target, int nFormationId, const COrientation& facing)
    {
        Set(nType, target, nFormationId, facing);
    }
    // Copies type, target, formation and facing; the army-order flag stays 0.
    explicit COrder(const COrder* pOther) { SetEqualTo(pOther); }
    COrder(const COrder&) = default;
    // Copies everything but the version.
    COrder& operator=(const COrder& other);
    virtual ~COrder() = default;

    // Orders are made and dropped many times a frame (every unit's path step is one): their memory is recycled.
    static void* operator new(std::size_t nBytes)
    {
        if (nBytes == sizeof(COrder)) return CBlockRecycler<sizeof(COrder), alignof(COrder)>::Take();
        return ::operator new(nBytes);
    }
    static void operator delete(void* p, std::size_t nBytes) noexcept
    {
        if (nBytes == sizeof(COrder))
            CBlockRecycler<sizeof(COrder), alignof(COrder)>::Give(p);
        else
            ::operator delete(p);
    }

    // nFormationId is never 0 (the caller's duty).
    bool Set(int nType, const CPt2i& target, int nFormationId, const COrientation& facing);
    // Coordinates within plus and minus MAX_COORDINATE (the caller's duty).
    void SetTarget(const CPt2i& target);
    // False with nothing changed for none; the army-order flag is not copied.
    bool SetEqualTo(const COrder* pOther);
    CPt2i GetPosition() const { return m_ptTarget; }

    // The 29-byte record, version 1.
    bool Write(CFile& file);
    // False when the version is not 1 (then only the version was read and m_nVersion is 0) or the
    // record is cut short; the order keeps its values on failure.
    bool Read(CFile& file);

    // PT2I_NONE for none.
    CPt2i m_ptTarget = PT2I_NONE;
    COrientation m_Facing;
    // -1 for none; the executor's vocabulary.
    int m_nType = -1;
    // Carried out by the battle mode's army-order handler rather than by one division.
    bool m_bArmyOrder = false;
    // -1 keeps the current formation.
    int m_nFormationId = -1;
    // Last written or read; 0 until then.
    int m_nVersion = 0;
};
