// CDDModeTctc: the screen's army formations: the default set and the player's custom formations, the
// formation the screen starts with, stepping through them, storing a formation changed by hand and deleting
// a custom one. Formation files are read through their readers and written atomically.
#include "MainCode/BattleSetup/DDModeTctc.h"

#include "MainCode/Battlefield/Battlefield.h"
#include "MainCode/Shell/FileDefs.h"
#include "Platform/PathResolver.h"
#include "System/AtomicWrite.h"
#include "System/File.h"
#include "System/Log.h"

#include <algorithm>

// Opening and parsing fail with the same false, but only a file that opens and then does not parse
// is logged here. The caller decides how serious a false is: ReloadDefaultSet logs an error of its
// own for the default set.
bool CDDModeTctc::ReadFormationFile(int nFileId, CFormationSet& set) const
{
    CFile file;
    if (!FILE_OpenFile(&file, nFileId, "rb")) return false;
    if (set.Read(file)) return true;
    LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: the formation file \"%s\" is refused\n",
              FILE_GetFileName(nFileId).c_str());
    return false;
}

// The steps run in order: the mapped path's folders are made first, and the write is tried only if
// that worked. A failure of either gives one log line and false. pszWhat serves only to name the
// content in that line.
bool CDDModeTctc::WriteFormationFile(int nFileId, CFormationSet& set, const char* pszWhat) const
{
    const std::string path = FILE_MapFileName(FILE_GetFileName(nFileId));
    if (PLAT_CreateFoldersFor(path.c_str()) && FILE_WriteAtomically(path.c_str(), [&set](CFile& file) { return set.Write(file); })) return true;
    LOG_Write(LOG_LEVEL_ERROR, "CDDModeTctc: the %s could not be written to \"%s\"\n", pszWhat, path.c_str());
    return false;
}

// Civilization and profile together select the file id. With profile 1, civilization 1 gives 1 - 3
// + 9 = 7 and civilization 9 gives 15, so each profile spans nine consecutive ids.
// ReadCustomFormations and DeleteCurrentCustomFormation repeat the same sum and must change
// together with it.
std::string CDDModeTctc::GetCustomFileName() const
{
    const int nCivilization = m_Engagement.m_eCivilizations[m_nLocalSide];
    return FILE_GetFileName(nCivilization - 3 + 9 * m_nProfile);
}

void CDDModeTctc::ClearFormationSet()
{
    // The custom formations are owned by their own list: the set only names them.
    for (CArmyFormation* pCustom : m_CustomFormations) m_FormationSet.GetArmyFormations().Remove(pCustom, false);
    // This must follow the loop: a custom formation still listed in the set here would be cleared
    // by the set and then deleted again by its own list.
    m_FormationSet.Clear();
    m_CustomFormations.Clear(true);
}

// Unlike ClearFormationSet, this takes the custom formations out of the set but leaves
// m_CustomFormations filled, so their objects stay alive.
void CDDModeTctc::ReloadDefaultSet()
{
    for (CArmyFormation* pCustom : m_CustomFormations) m_FormationSet.GetArmyFormations().Remove(pCustom, false);
    m_FormationSet.Clear();
    m_DefaultFormationIds.clear();
    if (!ReadFormationFile(FILEID_DEFAULT_FORMATIONS, m_FormationSet))
        LOG_Write(LOG_LEVEL_ERROR, "CDDModeTctc: the default formations \"%s\" did not load\n",
                  FILE_GetFileName(FILEID_DEFAULT_FORMATIONS).c_str());
    // The highest id and the id list are taken while the set holds only what the default file
    // gave. IsDeleteButtonEnabled later tells default formations from others by this list, so
    // nothing may be inserted earlier.
    m_nHighestDefaultFormationId = m_FormationSet.GetArmyFormations().GetMaxId();
    for (const CArmyFormation* pFormation : m_FormationSet.GetArmyFormations())
        m_DefaultFormationIds.push_back(pFormation->m_nId);
}

// The default set has to be in place before the custom formations, which are inserted behind their
// parents in it. The starting formation is also chosen before they are read, so it comes from the
// defaults. If none is chosen, m_CurrentFormation keeps its content.
void CDDModeTctc::LoadFormations()
{
    ClearFormationSet();
    ReloadDefaultSet();
    const CArmyFormation* pInitial =
        m_FormationSet.GetArmyFormations().ChooseInitialFormation(m_Engagement.m_nTerrainID, false, 0, m_nLocalSide);
    if (pInitial) CopyFormation(m_CurrentFormation, *pInitial);
    // Set before ReadCustomFormations, whose file id depends on the profile.
    m_nProfile = 1;
    if (m_pBattlefield && m_Engagement.m_nTerrainID != -1) m_pBattlefield->SetTerrainId(m_Engagement.m_nTerrainID);
    if (m_pBattlefield && !m_pBattlefield->IsCastleBattlefield() && m_Engagement.m_nTerrainID != 43)
        ReadCustomFormations();
}

void CDDModeTctc::ReadCustomFormations()
{
    const int nCivilization = m_Engagement.m_eCivilizations[m_nLocalSide];
    // Only civilizations 1 to 9 have a file in a profile's range; another value would run into the
    // ids of a neighbouring profile or below the first one.
    if (nCivilization < 1 || nCivilization > 9) return;
    CFile file;
    if (!FILE_OpenFile(&file, nCivilization - 3 + 9 * m_nProfile, "rb")) return;
    m_bUsingDefaultFormationLists = false;
    CArmyFormationList read;
    if (!read.Read(file)) {
        LOG_Write(LOG_LEVEL_BAD_INPUT, "CDDModeTctc: the custom formations \"%s\" are refused: the default set\n",
                  GetCustomFileName().c_str());
        // A refused file may have left some formations in the temporary list, which still owns
        // them, so they are deleted with it.
        read.Clear(true);
        return;
    }
    for (CArmyFormation* pFormation : read) m_CustomFormations.InsertSorted(pFormation);
    // The pointers now belong to m_CustomFormations; the temporary list lets go of them without
    // deleting.
    read.Clear(false);
    CArmyFormationList& army = m_FormationSet.GetArmyFormations();
    // An id already in the set is skipped, and a formation whose parent is not found is only
    // logged. Both stay in m_CustomFormations, so the next WriteCustomFormations still saves them.
    for (CArmyFormation* pCustom : m_CustomFormations)
        if (!army.FindFirstById(pCustom->m_nId) && !army.InsertAfter(pCustom->m_nParentId, pCustom))
            LOG_Write(LOG_LEVEL_WARNING, "CDDModeTctc: custom formation %d has no parent %d in the set\n",
                      pCustom->m_nId, pCustom->m_nParentId);
}

bool CDDModeTctc::WriteCustomFormations() const
{
    const std::string path = FILE_MapFileName(GetCustomFileName());
    // The profile's folder is made with its first custom formation.
    if (PLAT_CreateFoldersFor(path.c_str()) && FILE_WriteAtomically(path.c_str(), [this](CFile& file) { return m_CustomFormations.Write(file); }))
        return true;
    LOG_Write(LOG_LEVEL_ERROR, "CDDModeTctc: the custom formations could not be written to \"%s\"\n", path.c_str());
    return false;
}

CArmyFormation* CDDModeTctc::FindOffered(int nFromId, bool bNext, int nTerrainId, int nSide) const
{
    const CArmyFormationList& army = m_FormationSet.GetArmyFormations();
    return bNext ? army.GetNextOffered(nFromId, nTerrainId, 0, nSide) : army.GetPrevOffered(nFromId, nTerrainId, 0, nSide);
}

// Walks the offered formations from the current one until it meets a numbered formation of the set
// or a custom one. Say the current id is 1 and the next offered, 2, is neither: the search goes on
// from 2. If 3 is custom it is laid out; if nothing follows 2, the id stops changing, the loop
// ends and the choice falls back to 1.
void CDDModeTctc::StepArmyFormation(bool bNext)
{
    const CArmyFormationList& army = m_FormationSet.GetArmyFormations();
    const int s = m_CurrentFormation.m_nId;
    auto isNumbered = [&army](int nId) { return CArmyFormation::IsNumberedId(nId) && army.FindFirstById(nId); };
    auto isCustom = [this](int nId) { return m_CustomFormations.FindFirstById(nId) != nullptr; };
    const CArmyFormation* pFound = FindOffered(s, bNext, m_Engagement.m_nTerrainID, m_nLocalSide);
    int h = pFound ? pFound->m_nId : s;
    int nPrevious = s;
    while (!isNumbered(h) && !isCustom(h) && h != nPrevious) {
        nPrevious = h;
        pFound = FindOffered(h, bNext, m_Engagement.m_nTerrainID, m_nLocalSide);
        h = pFound ? pFound->m_nId : h;
    }
    if (!isNumbered(h) && !isCustom(h)) h = s;
    if (!army.IsSpecialLayoutFormation(s) && !army.IsSpecialLayoutFormation(h)) LayOutFormation(h);
}

// The copy comes first because the id, parent and name set afterwards must replace the copied
// ones. The new id lies CUSTOM_ID_STEP above the highest in the set, so it is taken by no
// formation there. The parent is the formation the player changed, behind which the callers insert
// the copy.
std::unique_ptr<CArmyFormation> CDDModeTctc::MakeDerivedFormation() const
{
    auto pFormation = std::make_unique<CArmyFormation>(0);
    CopyFormation(*pFormation, m_CurrentFormation);
    pFormation->m_nId = m_FormationSet.GetArmyFormations().GetMaxId() + CUSTOM_ID_STEP;
    pFormation->m_nParentId = m_CurrentFormation.m_nId;
    pFormation->SetNumberedName(pFormation->m_nId);
    return pFormation;
}

void CDDModeTctc::RaiseSaveQuestion(EQuestionSource source)
{
    m_QuestionSource = source;
}

// Yes keeps the changed formation as a custom one and saves it. No discards the change, except at
// START, where the battle still needs the layout and gets it as a formation of the set alone. A
// pending step to the next or previous formation is carried out afterwards.
void CDDModeTctc::AnswerSaveQuestion(bool bYes)
{
    const EQuestionSource source = m_QuestionSource;
    CArmyFormationList& army = m_FormationSet.GetArmyFormations();
    if (bYes || source == EQuestionSource::START) {
        std::unique_ptr<CArmyFormation> pDerived = MakeDerivedFormation();
        CArmyFormation* pFormation = pDerived.get();
        const int nParent = pFormation->m_nParentId;
        if (bYes) {
            // Ownership passes to the custom list here; the set below receives the same pointer
            // without owning it, which is why ClearFormationSet detaches it first.
            m_CustomFormations.InsertSorted(pDerived.release());
            if (!army.InsertAfter(nParent, pFormation)) army.Add(pFormation);
            WriteCustomFormations();
        } else {
            // Played once, not kept: the set owns it.
            if (!army.InsertAfter(nParent, pFormation)) army.Add(pFormation);
            pDerived.release();
        }
        CopyFormation(m_CurrentFormation, *pFormation);
        m_bUsingDefaultFormationLists = false;
        m_bFormationChanged = false;
    }
    if (source == EQuestionSource::NEXT_FORMATION || source == EQuestionSource::PREV_FORMATION) {
        // After a yes the current formation is already the new copy, so the step starts from the
        // copy's place in the list; after a no it starts from the unchanged original.
        const CArmyFormation* pTarget = FindOffered(m_CurrentFormation.m_nId, source == EQuestionSource::NEXT_FORMATION, -1, -1);
        if (pTarget && pTarget->m_nId != m_CurrentFormation.m_nId) LayOutFormation(pTarget->m_nId);
        m_bFormationChanged = false;
    }
    if (source != EQuestionSource::START) m_QuestionSource = EQuestionSource::NONE;
}

void CDDModeTctc::DeleteCurrentCustomFormation()
{
    const int s = m_CurrentFormation.m_nId;
    // The neighbour is looked up before anything is removed, since the search starts from the
    // formation about to go.
    const CArmyFormation* pPrevious = FindOffered(s, false, -1, -1);
    const int p = pPrevious ? pPrevious->m_nId : s;
    if (p == s) {
        ReloadDefaultSet();
        if (!m_FormationSet.GetArmyFormations().IsEmpty())
            LayOutFormation(m_FormationSet.GetArmyFormations().Get(0)->m_nId);
        m_bUsingDefaultFormationLists = true;
    } else {
        CArmyFormation* pCustom = m_CustomFormations.FindFirstById(s);
        CArmyFormationList& army = m_FormationSet.GetArmyFormations();
        if (pCustom) {
            // The set must drop its pointer before the custom list deletes the object. A formation
            // found only in the set, such as one played once without saving, belongs to the set
            // and is deleted through it.
            army.Remove(pCustom, false);
            m_CustomFormations.Remove(pCustom, true);
        } else if (CArmyFormation* pOther = army.FindFirstById(s)) {
            army.Remove(pOther, true);
        }
        m_bUsingDefaultFormationLists = false;
        LayOutFormation(p);
    }
    CFile existing;
    const bool bExists = FILE_OpenFile(&existing, m_Engagement.m_eCivilizations[m_nLocalSide] - 3 + 9 * m_nProfile, "rb");
    // The probe handle is closed before the rewrite, as an open file can block its own
    // replacement. Where no custom file exists, none is created.
    existing.Close();
    if (bExists) WriteCustomFormations();
    m_bFormationChanged = false;
}

// A formation counts as deletable when it was changed by hand, when its id did not come from the
// default file, or while the START question stands, which AnswerSaveQuestion leaves set.
bool CDDModeTctc::IsDeleteButtonEnabled() const
{
    const bool bDefault = std::find(m_DefaultFormationIds.begin(), m_DefaultFormationIds.end(),
                                    m_CurrentFormation.m_nId) != m_DefaultFormationIds.end();
    return m_bFormationChanged || !bDefault || m_QuestionSource == EQuestionSource::START;
}
