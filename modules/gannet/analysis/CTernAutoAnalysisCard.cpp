// The analysis view's memory-card download: the card read in the worker thread and the erase
// once the frame has stored the card's data.

#include "modules/gannet/analysis/CTernAutoAnalysis.h"
#include "modules/gannet/card/CTernAutoSCard.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "modules/kit/analysis/CardRead.h"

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
    return modkit::ReadCardData<CTernAutoData>(
        *card,
        [](const CDeviceSCardHeader& header) {
            return header.GetDeviceType() == HW_SOMNIVALE_BIRCH || header.GetDeviceType() == HW_SOMNIVALE_CEDAR;
        },
        cancel, flags, out);
}

bool CTernAutoAnalysis::EraseCard() {
    std::unique_ptr<CTernAutoSCard> card = MakeCard();
    return modkit::EraseCardData(*card);
}

}  // namespace gannet
