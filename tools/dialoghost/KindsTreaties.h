// The treaty boxes' kinds of dialoghost: the makers, included inside DialogHost.cpp's namespace after its
// helpers (Fail, CArguments, SHosted, KeysEnding), its includes at the top of DialogHost.cpp. Both read
// campaign 1 of the game folder's master list.
#pragma once

// The master list's campaign that the treaty kinds show.
constexpr int TREATY_KINDS_CAMPAIGN = 1;
constexpr int TREATY_KINDS_MASTER_LIST = 3738;

CCampaignDataList g_treatyCampaigns;

CCampaignData& TreatyCampaign()
{
    const std::string path = FILE_GetFileName(TREATY_KINDS_MASTER_LIST);
    if (!g_treatyCampaigns.ReadFile(path.c_str(), nullptr)) Fail("the master list " + path + " does not read");
    CCampaignData* pCampaign = g_treatyCampaigns.FindByID(TREATY_KINDS_CAMPAIGN);
    if (!pCampaign) Fail("the master list holds no campaign " + std::to_string(TREATY_KINDS_CAMPAIGN));
    return *pCampaign;
}

CNation& TreatyClan(CCampaignData& campaign, const CArguments& args, const char* pszName, int nDefault)
{
    const int nId = args.Int(pszName, nDefault);
    CNation* pClan = campaign.m_NationList.FindByID(nId);
    if (!pClan) Fail(std::string(pszName) + "=" + std::to_string(nId) + " is no clan of campaign 1");
    return *pClan;
}

// A clan's offer to the player's clan, brought by its prime minister unless person=0.
SHosted MakeTreatyOffer(const CArguments& args)
{
    CCampaignData& campaign = TreatyCampaign();
    CNation& offering = TreatyClan(campaign, args, "offering", 9);
    CNation& receiving = TreatyClan(campaign, args, "receiving", campaign.m_nPlayerNationID);
    CPerson* pPerson = args.Int("person", 1) != 0 ? offering.m_pPrimeMinister : nullptr;
    auto pDialog = std::make_unique<CDDDlgConfirmTreaty>(
        pPerson, &offering, &receiving, &campaign, CPt2i(213, 171),
        "images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithoutBubble.bmp", CDDDlgConfirm::FILEID_YES,
        CDDDlgConfirm::FILEID_NO, CDDDlgConfirmTreaty::QUESTION_POS, CDDDlgConfirmTreaty::OK_POS,
        CDDDlgConfirmTreaty::CANCEL_POS, "LOCALTEXT_VRS_WRLD_MILITARY_TREATY_OFFER", false);
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgConfirmTreaty&>(d);
                return "m_bAnswerYes=" + std::to_string(c.m_bAnswerYes) + KeysEnding(c.GetShownKeys());
            }};
}

// The player's negotiation with another clan, opened as the palace opens it; the main stream seeded.
SHosted MakeTreaties(const CArguments& args)
{
    CCampaignData& campaign = TreatyCampaign();
    CNation& player = TreatyClan(campaign, args, "player", campaign.m_nPlayerNationID);
    CNation& other = TreatyClan(campaign, args, "other", 9);
    campaign.m_nPlayerNationID = player.m_nId;
    MATH_SeedRandom(RAND_STREAM_MAIN, static_cast<uint32_t>(args.Int("seed", 1)));
    CPerson* pRuler = player.m_pRuler;
    CPerson* pNegotiator = pRuler && pRuler->IsAliveAdult() && pRuler->m_nInactiveState == 0 ? pRuler : nullptr;
    auto pDialog = std::make_unique<CDDDlgTreaties>(&player, &other, pNegotiator, &campaign, nullptr, true, true,
                                                    CPt2i(-1, -1));
    return {std::move(pDialog), [](CDDDialog& d) {
                auto& c = static_cast<CDDDlgTreaties&>(d);
                const auto& keys = c.GetOutcomeKeys();
                return "m_bNegotiatorLost=" + std::to_string(c.m_bNegotiatorLost) +
                       " m_bNegotiatorUsed=" + std::to_string(c.m_bNegotiatorUsed) +
                       " m_bTreatyChanged=" + std::to_string(c.m_bTreatyChanged) + KeysEnding(keys);
            }};
}
