// CArmyFormationList: the army formations of a formation set or of a player, in file order, and the choice
// among them (by id, family, stage, battle condition, terrain and side, at random, and for the deployment).
#pragma once

#include "MainCode/Units/ArmyFormation.h"
#include "MainCode/Units/FormationList.h"

class CArmyFormationList : public CTypedFormationList<CArmyFormation> {
public:
    // Stage-variant masks: any of these bits makes a mask special; an exact mask equals the
    // formation's condition mask within the second.
    static constexpr int SPECIAL_MASK_BITS = 0x63800000;
    static constexpr int EXACT_MASK_BITS = 0x63fff000;

    // Version 2, count, each formation.
    bool Write(CFile& file) const { return WriteList(file); }
    // Appends the stored formations; nothing is added when any part does not read.
    bool Read(CFile& file);
    // Hands each stored formation to fnTake with the offset its record starts at; false at the first
    // part that does not read.
    static bool ReadEach(CFile& file, const Taker& fnTake);

    // Id -2 is a random numbered formation (drawn); else the first formation with the id, or null.
    CArmyFormation* FindById(int nId) const;
    // The largest positive id, 0 when there is none.
    int GetMaxId() const;
    CArmyFormation* FindFirstChild(const CArmyFormation* pFormation) const;
    // The id reached by following parent links; -1 when a link names no formation or the links
    // go round.
    int GetRootId(const CArmyFormation* pFormation) const;
    CArmyFormation* GetRoot(CArmyFormation* pFormation) const;
    int GetRootIdById(int nId) const;
    bool IsSpecialLayoutFormation(int nId) const;
    static bool IsSpecialFieldBattleId(int nId) { return CArmyFormation::IsSpecialFieldBattleId(nId); }
    static bool IsNumberedId(int nId) { return CArmyFormation::IsNumberedId(nId); }
    static bool IsCastleTerrain(int nTerrainId);
    // The id after the given one, wrapping; the first id when it is missing; -1 for an empty list.
    int GetNextId(int nId) const;

    // Before the first formation whose id is not below the new one (ids compared unsigned).
    void InsertSorted(CArmyFormation* pFormation);
    bool InsertAfter(int nId, CArmyFormation* pFormation);
    // Every entry that is the formation; deleted once when asked.
    void Remove(CArmyFormation* pFormation, bool bDelete);

    // Appended to the target, which keeps what it held and does not own them.
    void CopyNumberedFormations(CArmyFormationList& target) const;
    void CopyAvailableFormations(CArmyFormationList& target) const;
    // The formations whose usage mask holds every bit of the mask; this list's first when none does.
    void CopyByUsageMask(int nMask, CArmyFormationList& target) const;

    // An acceptable formation drawn on the main stream, redrawn until accepted; a list of one gives
    // its formation without a draw; null without a draw when nothing is acceptable.
    CArmyFormation* PickRandom(bool bNumberedOnly, bool bExcludeSpecial) const;
    // The castle or special field formation prescribed by the terrain for the side; -1 for none.
    static int GetSpecialFormationId(int nTerrainId, int nSide);
    CArmyFormation* ChooseInitialFormation(int nTerrainId, bool bUseMask, int nConditionMask, int nSide) const;
    CArmyFormation* PickByConditionMask(int nConditionMask) const;
    // What follows the formation for an army in the given situation.
    CArmyFormation* PickConditionalFormation(CArmyFormation* pFormation, const CBattleConditionFormation& situation,
                                             int nUnused) const;
    CArmyFormation* FindStageVariant(const CArmyFormation* pFormation, int nConditionMask) const;
    // The offered choice after (before) the key's; the last (first) choice at the end; no wrap.
    CArmyFormation* GetNextOffered(int nKeyId, int nTerrainId, int nUnused, int nSide) const;
    CArmyFormation* GetPrevOffered(int nKeyId, int nTerrainId, int nUnused, int nSide) const;
    // Always null: the battle plans then keep their formation.
    CArmyFormation* FindStageFormation(const CArmyFormation* pFormation, int nMask, int nStage) const;

private:
    bool IsAcceptable(const CArmyFormation& formation, bool bNumberedOnly, bool bExcludeSpecial) const;
    bool IsOfferedChoice(const CArmyFormation& formation, int nTerrainId, int nSide) const;
};
