// The badges on the palace's mini portraits (the gold star of a title and the family badge) and their refresh
// when the campaign reports persons whose display changed.
#include <algorithm>

#include "Engine/DDSprite.h"
#include "MainCode/Campaign/CampaignData.h"
#include "MainCode/Palace/DDDlgPalace.h"
#include "MainCode/Persons/Person.h"
#include "MainCode/Shell/Portraits.h"

namespace palace_badges {

constexpr int MINI_STAR_SET = 153116;
// The mini family badges by icon: ruler, spouse, child, other member.
constexpr int MINI_FAMILY_SETS[4] = {153122, 153123, 153124, 153125};

} // namespace palace_badges

using namespace palace_badges;

void CDDDlgPalace::SetMiniBadges(CDDSprite& portrait, const CPerson& person, int nBadgeId)
{
    const int nRank = person.m_Reward.GetTitleRank();
    CDDSprite* pStar = GetSprite(nBadgeId);
    if (!pStar && nRank > 0) pStar = NewSprite2(&portrait, GetImageSet(MINI_STAR_SET), nBadgeId, 1, 26, 1);
    if (pStar) {
        pStar->SetKeepsOwnVisibility(nRank <= 0);
        pStar->SetRow(std::clamp(nRank, 1, 5) - 1);
        pStar->SetVisible(nRank > 0 && !portrait.IsHidden());
    }
    if (!GetSprite(nBadgeId + 1)) {
        CPerson& shown = const_cast<CPerson&>(person);
        const int nIcon = GAME_GetPortraitPerson(shown).nFamilyIcon;
        if (nIcon >= PORTRAIT_ICON_RULER && nIcon <= PORTRAIT_ICON_OTHER_FAMILY)
            NewSprite2(&portrait, GetImageSet(MINI_FAMILY_SETS[nIcon - PORTRAIT_ICON_RULER]), nBadgeId + 1, 2, 2, 1);
    }
    const auto range = m_BadgedPortraits.equal_range(person.m_nId);
    const bool bKnown = std::any_of(range.first, range.second,
                                    [&](const auto& entry) { return entry.second.first == portrait.GetID(); });
    if (!bKnown) m_BadgedPortraits.emplace(person.m_nId, std::pair{portrait.GetID(), nBadgeId});
}

void CDDDlgPalace::RefreshRewardStars()
{
    CCampaignData* pCampaign = GetCampaign();
    if (!pCampaign || pCampaign->m_ChangedPersons.empty()) return;
    // Only the portraits indexed under a changed person are looked at, not every sprite for every person.
    for (const CPerson* pPerson : pCampaign->m_ChangedPersons) {
        if (!pPerson) continue;
        const auto range = m_BadgedPortraits.equal_range(pPerson->m_nId);
        for (auto it = range.first; it != range.second; ++it)
            if (CDDSprite* pPortrait = GetSprite(it->second.first)) SetMiniBadges(*pPortrait, *pPerson, it->second.second);
    }
    pCampaign->m_ChangedPersons.Clear(false);
}
