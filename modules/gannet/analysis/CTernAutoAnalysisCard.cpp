// The analysis view's memory-card download: the card read in the worker thread, the screen
// around it, and the erase once the frame has stored the card's data.

#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/card/CTernAutoSCard.h"
#include "modules/gannet/data/CTernAutoData.h"

namespace gannet {

std::unique_ptr<CTernAutoSCard> CTernAutoAnalysis::MakeCard() const {
    return m_cardFactory ? m_cardFactory() : std::make_unique<CTernAutoSCard>();
}

int CTernAutoAnalysis::ReadCardInWorker(CEvent& cancel, modkit::CardErrorFlags& flags,
                                        std::unique_ptr<CPPCData>& data) {
    return DownloadSCardData(cancel, flags, data);
}

int CTernAutoAnalysis::DownloadSCardData(CEvent& cancel, modkit::CardErrorFlags& flags,
                                         std::unique_ptr<CPPCData>& out) {
    std::unique_ptr<CTernAutoSCard> card = MakeCard();
    CDeviceSCardHeader header;
    if (const int result = card->ReadHeader(header, cancel); result != 0) {
        flags.aborted = true;
        return result;
    }
    if (header.GetDeviceType() != HW_SOMNIVALE_BIRCH && header.GetDeviceType() != HW_SOMNIVALE_CEDAR) {
        // The frame sends only this module's cards here; another is not this module's to read.
        flags.wrongModel = true;
        return -1;
    }
    // The cancel event is not reset again here, so that a stop pressed meanwhile still counts.
    auto data = std::make_unique<CTernAutoData>();
    int result = card->DownloadData(*data, cancel);
    if (result == 0 && data->SortSessionFromDLD() != 0) result = -1;
    if (result != 0) {
        modkit::FlagCardResult(result, flags);
        return result;
    }
    out = std::move(data);
    return 0;
}

bool CTernAutoAnalysis::EraseCard() {
    std::unique_ptr<CTernAutoSCard> card = MakeCard();
    if (card->InitContext() != 0 || card->ConnectToCard() != 0) return false;
    return card->Erase() == 0;
}

void CTernAutoAnalysis::OnCardReadStarting() {
    if (m_ComplianceGraph.GetSafeHwnd()) m_ComplianceGraph.ShowWindow(SW_HIDE);
    if (CTernAutoReportChildWnd* current = GetCurrentReport(); current && current->GetSafeHwnd())
        current->ShowWindow(SW_HIDE);
}

void CTernAutoAnalysis::OnCardReadFinished() {
    // An earlier read's data comes back on screen whatever this one's outcome.
    if (!m_pData) return;
    if (m_ComplianceGraph.GetSafeHwnd()) m_ComplianceGraph.ShowWindow(SW_SHOW);
    if (CTernAutoReportChildWnd* current = GetCurrentReport(); current && current->GetSafeHwnd())
        current->ShowWindow(SW_SHOW);
}

}  // namespace gannet
