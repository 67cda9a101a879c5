// The badges on the palace's mini portraits (the gold star of a title and the family badge), the decorations of
// its panels' full portraits, and their refresh when the campaign reports persons whose display changed.
#include <algorithm>

#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/Portraits.h"

namespace palace_badges {

// Puts small sprites on portraits and keeps them in step with the person shown. Each badge gets an
// id derived from its portrait or from the caller's badge id, so a later call finds the same
// sprite again instead of making another. Both setters also enter the portrait in
// m_BadgedPortraits under the person's id, and the refresh walks that index for the persons the
// campaign lists as changed, calling the matching setter again.
constexpr int MINI_STAR_SET = 153116;
// The mini family badges by icon: ruler, spouse, child, other member.
constexpr int MINI_FAMILY_SETS[4] = {153122, 153123, 153124, 153125};
// The full portraits' star, big family badges and division-type icons.
constexpr int FULL_STAR_SET = 153113;
constexpr int FULL_FAMILY_SETS[4] = {153118, 153119, 153120, 153121};
constexpr int DIVISION_TYPE_SET = 153112;
constexpr int GRADE_HIDDEN_FLAG = 0x2000;

} // namespace palace_badges

using namespace palace_badges;

// Takes two sprite ids, nBadgeId for the star and nBadgeId + 1 for the family badge, so callers
// must leave the second one free.
void CDDDlgPalace::SetMiniBadges(CDDSprite& portrait, const CPerson& person, int nBadgeId)
{
    const int nRank = person.m_Reward.GetTitleRank();
    CDDSprite* pStar = GetSprite(nBadgeId);
    // The star is first made when a title exists; after that it is only updated, so a lost title
    // hides it and a new one shows it again.
    if (!pStar && nRank > 0) pStar = NewSprite2(&portrait, GetImageSet(MINI_STAR_SET), nBadgeId, 1, 26, 1);
    if (pStar) {
        pStar->SetKeepsOwnVisibility(nRank <= 0);
        // Ranks 1 to 5 map to picture rows 0 to 4: rank 3 takes row 2, and a rank of 7 still takes
        // the last row, 4. The clamp also keeps the row valid at rank 0, when the star is hidden
        // anyway.
        pStar->SetRow(std::clamp(nRank, 1, 5) - 1);
        pStar->SetVisible(nRank > 0 && !portrait.IsHidden());
    }
    if (!GetSprite(nBadgeId + 1)) {
        CPerson& shown = const_cast<CPerson&>(person);
        const int nIcon = GAME_GetPortraitPerson(shown).nFamilyIcon;
        // An icon outside the ruler to other-family range means no badge, and the check keeps the
        // index into the four sets within bounds.
        if (nIcon >= PORTRAIT_ICON_RULER && nIcon <= PORTRAIT_ICON_OTHER_FAMILY)
            NewSprite2(&portrait, GetImageSet(MINI_FAMILY_SETS[nIcon - PORTRAIT_ICON_RULER]), nBadgeId + 1, 2, 2, 1);
    }
    const auto range = m_BadgedPortraits.equal_range(person.m_nId);
    const bool bKnown = std::any_of(range.first, range.second,
                                    [&](const auto& entry) { return entry.second.first == portrait.GetID(); });
    // One entry for each portrait and person, however often the badges are set. During a refresh
    // the entry is already there, so the index does not grow while it is being walked.
    if (!bKnown) m_BadgedPortraits.emplace(person.m_nId, std::pair{portrait.GetID(), nBadgeId});
}

// Here the ids come from the portrait's own id plus fixed offsets, so no badge id has to be passed
// in.
void CDDDlgPalace::SetFullBadges(CDDSprite& portrait, const CPerson& person)
{
    const int nBase = portrait.GetID();
    const int nRank = person.m_Reward.GetTitleRank();
    CDDSprite* pStar = GetSprite(nBase + FULL_STAR_OFFSET);
    if (!pStar && nRank > 0) pStar = NewSprite2(&portrait, GetImageSet(FULL_STAR_SET), nBase + FULL_STAR_OFFSET, 5, 53, 1);
    if (pStar) {
        pStar->SetKeepsOwnVisibility(nRank <= 0);
        pStar->SetRow(std::clamp(nRank, 1, 5) - 1);
        pStar->SetVisible(nRank > 0 && !portrait.IsHidden());
    }
    CPerson& shown = const_cast<CPerson&>(person);
    const SPortraitPerson looks = GAME_GetPortraitPerson(shown);
    const int nIcon = looks.nFamilyIcon;
    if (nIcon >= PORTRAIT_ICON_RULER && nIcon <= PORTRAIT_ICON_OTHER_FAMILY) {
        const int k = nIcon - PORTRAIT_ICON_RULER;
        // The four family icons have separate offsets as well as separate pictures, so the id
        // tells which icon a sprite carries.
        if (!GetSprite(nBase + FULL_FAMILY_OFFSETS[k]))
            NewSprite2(&portrait, GetImageSet(FULL_FAMILY_SETS[k]), nBase + FULL_FAMILY_OFFSETS[k], 2, 2, 1);
    }
    if (looks.nUnitType >= 0 && (person.m_nNinjaSpeciality & GRADE_HIDDEN_FLAG) == 0 &&
        !GetSprite(nBase + FULL_DIVISION_OFFSET))
        if (CDDSprite* pDivision = NewSprite2(&portrait, GetImageSet(DIVISION_TYPE_SET), nBase + FULL_DIVISION_OFFSET,
                                              -10, -23, 1)) {
            // One picture set holds the icons for the unit types and skills; the cell picks column
            // and row.
            const CPt2i cell = GAME_GetSkillIconCell(looks.nUnitType, looks.nUnitTypeSkill);
            pDivision->SetCol(cell.x);
            pDivision->SetRow(cell.y);
            pDivision->SetKeepsOwnVisibility(true);
            pDivision->SetVisible(false);
        }
    const auto range = m_BadgedPortraits.equal_range(person.m_nId);
    const bool bKnown = std::any_of(range.first, range.second,
                                    [&](const auto& entry) { return entry.second.first == portrait.GetID(); });
    if (!bKnown) m_BadgedPortraits.emplace(person.m_nId, std::pair{portrait.GetID(), nBase + FULL_STAR_OFFSET});
}

// Uses up the campaign's list of changed persons: portraits that no longer exist are skipped, and
// the list is emptied at the end so that the same change is not handled twice.
void CDDDlgPalace::RefreshRewardStars()
{
    CCampaignData* pCampaign = GetCampaign();
    if (!pCampaign || pCampaign->m_ChangedPersons.empty()) return;
    // Only the portraits indexed under a changed person are looked at, not every sprite for every person.
    for (const CPerson* pPerson : pCampaign->m_ChangedPersons) {
        if (!pPerson) continue;
        const auto range = m_BadgedPortraits.equal_range(pPerson->m_nId);
        for (auto it = range.first; it != range.second; ++it)
            if (CDDSprite* pPortrait = GetSprite(it->second.first)) {
                if (IsFullPortrait(pPortrait->GetID()))
                    SetFullBadges(*pPortrait, *pPerson);
                else
                    SetMiniBadges(*pPortrait, *pPerson, it->second.second);
            }
    }
    pCampaign->m_ChangedPersons.Clear(false);
}
