// CTerrain: a structure placed on the battlefield (keep, wall piece, gate, platform, ladder, flag, camp,
// scenery object) with its states, flags word and record.
#pragma once

#include <array>
#include <memory>

#include "MainCode/Units/AttackableObj.h"
#include "Math/Orientation.h"
#include "Math/Pt2i.h"
#include "Math/Pt2iList.h"
#include "Math/Rect.h"
#include "Math/RectList.h"
#include "MainCode/Battlefield/PositionedRecordList.h"
#include "MainCode/Battlefield/TerrainState.h"

class CBattlefield;
class CFile;
class CMeshObject;
class CTerrainRectRecord;
class CUnit;
class CVector2D;

// Bits of the structure's flags word.
constexpr unsigned TERRAIN_KEEP = 0x2;
constexpr unsigned TERRAIN_FIXED_FOOTPRINT = 0x4;
constexpr unsigned TERRAIN_PLATFORM = 0x20;
constexpr unsigned TERRAIN_DATABASE_OBJECT = 0x40;
constexpr unsigned TERRAIN_BUILT_IN_80 = 0x80;
constexpr unsigned TERRAIN_CLOSING = 0x100;
constexpr unsigned TERRAIN_CAMP = 0x800;
constexpr unsigned TERRAIN_STANDING_FLAG = 0x1000;
constexpr unsigned TERRAIN_MARK = 0x2000;
constexpr unsigned TERRAIN_GATE_HELD = 0x8000;
constexpr unsigned TERRAIN_ENEMY_AT_GATE = 0x10000;
constexpr unsigned TERRAIN_OWN_FOOTPRINT_RULE = 0x20000;
constexpr unsigned TERRAIN_GATE = 0x300000;
constexpr unsigned TERRAIN_CARRIED_FLAG = 0x1000000;
constexpr unsigned TERRAIN_FAMILY_2000000 = 0x2000000;
constexpr unsigned TERRAIN_WALL_PIECE = 0x1C000000;
// The wall pieces that ladders are set against: the straight, long and short ones, not the corners
// (0x8000000).
constexpr unsigned TERRAIN_LADDER_WALL = 0x14000000;
constexpr unsigned TERRAIN_SELF_PLACING = 0x20000000;
constexpr unsigned TERRAIN_LADDER = 0x40000000;
constexpr unsigned TERRAIN_FLAG_OBJECT = TERRAIN_STANDING_FLAG | TERRAIN_CARRIED_FLAG;

// The type of a structure built from a mesh; other types are slots of the terrain object database.
constexpr int TERRAIN_TYPE_MESH = 1001;
constexpr int TERRAIN_STATE_COUNT = 5;

class CTerrain : public CAttackableObj {
public:
    CTerrain();
    // A placed structure: the record id is the id too, the swing starts at the facing's angle.
    CTerrain(int nType, int nId, const COrientation& facing, const CPt2i& position, const CPt2i& defencePoint);
    ~CTerrain() override;

    // Back to the state of a fresh record: states deleted, ids and record values at their initial values.
    void Reset();

    // 0 from the moment the structure is being destroyed (target state 3 or 4), else 50.
    int GetAttackPriority() const override;
    int GetMaxAttackers() const override { return 50; }
    // False while the structure is being destroyed or is destroyed (target state 3 or 4).
    bool IsStanding() const;

    int GetCurrentState() const { return m_nCurrentState; }
    int GetTargetState() const { return m_nTargetState; }
    // A structure being destroyed (target 3) can only go on to state 4; values outside 0..4 are ignored.
    void SetTargetState(int nState);
    // The state object, or null when the structure does not have that state (or the index is outside 0..4).
    CTerrainState* GetState(int nState) const;

    COrientation GetOrientation() const { return m_Facing; }
    void SetOrientation(const COrientation& facing) { m_Facing = facing; }
    // Moves the structure and the footprint of its current state with it (the other states stay).
    void SetPosition(const CPt2i& position);

    unsigned GetFlags() const { return m_nFlags; }
    bool HasFlag(unsigned nMask) const { return (m_nFlags & nMask) != 0; }
    bool IsFlag4Set() const { return HasFlag(TERRAIN_FIXED_FOOTPRINT); }
    bool IsKeep() const { return HasFlag(TERRAIN_KEEP); }
    bool IsPlatform() const { return HasFlag(TERRAIN_PLATFORM); }
    bool IsDatabaseObject() const { return HasFlag(TERRAIN_DATABASE_OBJECT); }
    bool IsBuiltIn80() const { return HasFlag(TERRAIN_BUILT_IN_80); }
    bool IsEnemyAtGate() const { return HasFlag(TERRAIN_ENEMY_AT_GATE); }
    bool IsFlag20000Set() const { return HasFlag(TERRAIN_OWN_FOOTPRINT_RULE); }
    bool IsFamily2000000() const { return HasFlag(TERRAIN_FAMILY_2000000); }
    bool IsWallPiece() const { return HasFlag(TERRAIN_WALL_PIECE); }
    bool IsFlagObject() const { return HasFlag(TERRAIN_FLAG_OBJECT); }
    bool IsWallLike() const { return HasFlag(0x1C080008); }

    // Shape kinds: 1 the footprint (one bounding rectangle for a fixed footprint that is no gate and
    // no 0x20000 kind), 2 the footprint of state 1. nState -1 is the current state. The out list is
    // emptied first and stays empty for a state the structure does not have or another kind.
    void GetStateShape(CRectList& out, int nState, int nKind) const;
    // Calls visit(rect) for each rectangle of the current state's shape of kind 1, without copying.
    template <typename TVisit>
    void ForEachShapeRect(TVisit visit) const
    {
        ForEachStateShapeRect(m_nCurrentState, visit);
    }
    // The same for the state's shape of kind 1 (nothing for a state the structure does not have).
    template <typename TVisit>
    void ForEachStateShapeRect(int nState, TVisit visit) const
    {
        const CTerrainState* pState = GetState(nState);
        if (!pState) return;
        if (HasFlag(TERRAIN_FIXED_FOOTPRINT) && !HasFlag(TERRAIN_GATE | TERRAIN_OWN_FOOTPRINT_RULE)) {
            if (!pState->m_Footprint.empty()) visit(pState->m_Footprint.GetBoundingRect());
            return;
        }
        for (const CRect& rc : pState->m_Footprint) visit(rc);
    }
    // A rectangle of the current shape (kind 1) shares some area with the rectangle.
    bool ShapeMeets(const CRect& rect) const;
    // Kind 1 of state 0 for a fixed footprint, else of the current state.
    void GetPlacedShape(CRectList& out) const;
    // The bounding rectangle of the current state's shape of the kind, or with bUsePlaced of the placed shape.
    CRect GetShapeBounds(bool bUsePlaced, int nKind) const;
    // Appends to the footprint of the state, or of every state the structure has for -1.
    void AddRectToState(const CRect& rect, int nState);
    // The placed shapes' bounds of the two structures meet (edges included).
    bool Overlaps(const CTerrain& other) const;

    // Structures add nothing to the ground height of a point.
    double GetAltitudeAt(const CPt2i&) const { return 0.0; }
    // A platform's top: the ground height at its position + its height + 1000; 0 for other kinds.
    double GetPlatformAltitude() const;

    // Only a destructible structure with hit points loses them; the last of them sends it to state 3
    // and releases its attackers; a gate broken by a besieger costs the enemy divisions within the
    // 300 x 300 square around the attacker 100 morale each. Returns the hit points left.
    virtual int TakeDamage(int nAmount, CUnit* pAttacker);
    // Once per battle frame: destroyed-frame count, animation and switching of states, the flags' sway
    // (one main-stream draw) and the update of the structure's kind.
    void Update();
    // The frame reached on the way from the current to the target state.
    int GetSwitchFrame() const;
    // The frame the display shows next: the current frame while a unit stands in the target state's
    // footprint, else the frame on the way to the target state.
    int GetNextFrame() const { return IsTargetAreaOccupied() ? m_nAnimFrame : GetSwitchFrame(); }

    // Units take up ladders and flags: the target state (as SetTargetState) and a height of 20.
    void SetOperator(CUnit* pUnit, int nState);
    // No operator, height 5, target state 2 unless the structure is being destroyed.
    void ReleaseOperator();
    void SetStateSwing(int nState, float fAngle);
    // How far the structure has swung from its current toward its target state: the opening with
    // bOpen, else the closing. Two states of one swing count as not moved.
    double GetOpenness(bool bOpen) const;
    // Hit points left, state 0 and opened less than half way: units cannot pass.
    bool IsBarred() const;
    // A unit stands in the target state's footprint (never for flags and camps).
    bool IsTargetAreaOccupied() const;
    // The turn toward the target angle for a unit's speed: 2/3 of the shorter difference, scaled by
    // min(speed, 164) / 164 and signed the shorter way round; 0 for equal angles or no speed.
    static double TurnStep(int nSpeed, double dTarget, double dCurrent);

    int GetFireLevel() const { return m_nFireLevel; }
    // Adds to the fire level, which never goes below 0; returns the amount.
    int AddFire(int nAmount);
    bool IsBurning() const { return m_bBurning; }
    void SetBurning(bool bBurning) { m_bBurning = bBurning; }
    int GetFireSpread() const;
    int GetFireBurnLevel() const;
    int GetFireStartLevel() const;

    // Gives the structure its states: a database object (any type but 1001) those of its type's record,
    // a mesh-built structure the built-in states of its kind (by its flags word). Flags draw from the
    // main stream: a carried flag 7 times, a standing flag twice.
    void InitStates(const CTerrainRectRecord& record, CBattlefield* pBattlefield);

    // A wall piece's own position (stored); else the defence point when set, the centroid of the defence
    // points, or the point 60 ahead along the facing (these two not stored).
    CPt2i GetDefencePoint();
    // Within the range of the defence point and within two sixteenths of the facing.
    bool IsInReach(const CPt2i& point, int nRange);
    // Distance to the nearest side of the extension rectangles' bounds (top, bottom, right, left on ties);
    // sets the matching component of the direction toward that side.
    int GetNearestEdge(const CPt2i& point, CVector2D& direction) const;
    // The points of the list inside the rectangle (half-open) join the attack points; defence points
    // only once each.
    void AddAttackPointsInRect(const CPt2iList& points, const CRect& rect);
    void AddDefencePointsInRect(const CPt2iList& points, const CRect& rect);
    // Without a bit of the mask: false. Else the point of list 3 not in list 6 nearest to from goes to out
    // and the answer is whether it lies within the squared distance; with every point taken, false and
    // out untouched.
    bool FindFreeAttackPoint(const CPt2i& from, CPt2i& out, long long nMaxSquared, unsigned nMask) const;

    // Appends the extension rectangles of a mesh-built wall piece (by its family bit and mesh name) or of
    // the keep; nothing without a mesh, for a gate, or for a piece whose name fits no shape of its family.
    void BuildExtensionRects(const CMeshObject* pMesh, const char* pszMeshName, bool bWiden);

    // Version 15.
    bool Write(CFile& file) const;
    // Versions 7 to 15 into this structure; members the version does not hold keep their values. False
    // (logged, file marked) on another version, a record cut short or an impossible value: the
    // structure is then half read and must be discarded.
    bool Read(CFile& file);

    bool m_bDestructible = false;
    int m_nHitPoints = -1;
    // Sizes of the first and second extra point lists, set by the state set-up.
    int m_nSecondListCount = 1;
    int m_nFirstListCount = 1;
    int m_nType = -1;
    // Set by the placing constructor and by a placement record with a second facing.
    bool m_bPlaced = false;
    int m_nSpareCounter = 0;
    int m_nSpareValue = 0;
    // The version of the last record written or read.
    mutable int m_nRecordVersion = -1;
    // The update pass works only on active structures.
    bool m_bActive = false;
    // Placement id + 100.
    int m_nId = -1;
    // The current footprint counts in the cells' structure queries.
    bool m_bSolid = false;
    COrientation m_Facing;
    int m_nAnimFrame = 0;
    // The type's second strength value; the structure itself does not read it.
    int m_nStrength = -1;
    int m_nCurrentState = 0;
    int m_nTargetState = 0;
    std::array<std::unique_ptr<CTerrainState>, TERRAIN_STATE_COUNT> m_apStates;
    int m_nFireLevel = -1;
    bool m_bBurning = false;
    CBattlefield* m_pBattlefield = nullptr;
    int m_nSpareWord = 0;
    // For database objects: the footprint's centre shifted by half the map's size.
    CPt2iList m_FirstExtraPoints;
    CPt2iList m_SecondExtraPoints;
    // Placement id of a mesh-built structure.
    int m_nRecordId = -1;
    // Reference point of the type's footprint.
    CPt2i m_ptReference{-1, -1};
    // Unit counts of the last gate check.
    int m_nOwnUnitsNear = 0;
    int m_nOtherUnitsNear = 0;
    // Frames an open gate waits before it may close.
    int m_nCloseDelay = 0;
    // Update passes while the target state is 3 or 4.
    int m_nDestroyedFrames = 0;
    // Index of the display mesh of a mesh-built structure.
    int m_nMeshInstance = -1;
    // The unit that carries or works the structure (ladders, carried flags).
    CUnit* m_pOperator = nullptr;
    // The owner army's slot (0 to 3), -1 for none.
    int m_nArmySlot = -1;
    unsigned m_nFlags = 0;
    // Main defence point; a wall piece's own position.
    CPt2i m_ptDefence = PT2I_NONE;
    // Kept from older records only.
    CPt2iList m_ThirdExtraPoints;
    // Display angles in degrees (a gate's door and a flag's cloth swing).
    float m_fTilt = 0.0f;
    float m_fSwing = 0.0f;
    float m_fRoll = 0.0f;
    // A self-placing object's latest angle step, which alone sets its drawn rotation: the axis (0 tilt, 1 roll,
    // 2 swing, -1 none yet), the stepped angle before only its whole degrees were kept, and the steps so far.
    struct STurnStep
    {
        int nAxis = -1;
        float fDegrees = 0.0f;
        unsigned nCount = 0;
    };
    STurnStep m_LastTurnStep;
    CPt2i m_ptSpare;
    // Height above the ground (display, platforms).
    int m_nHeight = 0;
    std::array<CPositionedRecordList, 3> m_aPositionedLists;
    // Rectangles built from the mesh: walkways of wall pieces, parts of the keep.
    CRectList m_ExtensionRects;

private:
    void ShakeDefenders(const CUnit& attacker);
    void StepAnimation();
    // Gates, flags and ladders switch only once their display angles reach the target state's.
    bool MaySwitch(const CTerrainState& target) const;
    double GetGroundHeight() const;
    // Own and other fit units in the area, into the two counts.
    void CountUnitsNear(const CRect& area);
    // An open gate counts its close delay down, then closes when its own units left or others came.
    void CloseWhenLeft();
    void UpdateGate();
    void UpdateClosing();
    void UpdateLadder();
    void CarryLadder(CUnit& unit);
    void UpdateCarriedFlag();
    void UpdateSelfPlacing();
    void InitDatabaseStates(const CTerrainRectRecord& record);
    // Current and target state 0, the frame at state 0's last, active, the record's reference point.
    void FinishStates(const CTerrainRectRecord& record);
    bool ReadOldRecord(CFile& file);
    void ReadHead(CFile& file);
    void ReadMiddle(CFile& file);
    void ReadAngles(CFile& file);
    bool CheckRead(CFile& file);
};
