/*
 * Ties the kit's sampling page to this device's data and turns the settings cells of a recorded
 * frame into the panel's text lines. The cells are decoded into a temporary settings record, which
 * the kit then formats; the device's current settings lend only their pressure unit and the
 * patient reference.
 */
#include "modules/gannet/screens/Page_SamplingView.h"

#include "modules/gannet/data/CTernAutoData.h"
#include "modules/kit/data/AutoCpapRecordings.h"

namespace gannet {
namespace {

// The panel from the graph's right edge to the page's, its lines 5 pixels in.
const modkit::autocpap::SamplingPage::PanelPlace kPanel{CRect(0, 0, 0, 0), false, CPoint(5, 0), 5};

}  // namespace

Page_SamplingView::Page_SamplingView(CTernAutoData* data, int displayChannels)
    : SamplingPage(data, PageLayout(), displayChannels, kPanel) {}

Page_SamplingView::~Page_SamplingView() = default;

CTernAutoData* Page_SamplingView::Data() const {
    return static_cast<CTernAutoData*>(m_pData);
}

CString Page_SamplingView::RecordReference() const {
    return Data() ? Data()->CurrentSettings().GetPatientReference() : CString();
}

int Page_SamplingView::RemapModeBits(int frameBits) {
    return modkit::autocpap::RemapModeBits(frameBits);
}

void Page_SamplingView::DecodeFrameSettings(const std::array<WORD, kRows>& cells, CTernAutoSettings& out) {
    modkit::autocpap::DecodeFrameSettings(cells, out);
    // The two mode fields are set after the common decoding, so the remapped bits of cells 14 and
    // 15 are the values that remain.
    out.SetModeOsprey(RemapModeBits(cells[14]), false);
    out.SetOspreyMemory(RemapModeBits(cells[15]), false);
}

std::vector<CString> Page_SamplingView::PanelLines(const Rows& rows) const {
    // The frames carry no unit: the device's own.
    CTernAutoSettings settings(SOMNIVALE_CEDAR);
    // Without device data the record keeps the unit it was constructed with.
    if (Data()) settings.SetPressureUnit(Data()->CurrentSettings().GetPressureUnit());
    DecodeFrameSettings(rows, settings);
    // The formatter holds the local record by reference, so it is valid only during this call and
    // must not be kept.
    return modkit::autocpap::PanelLines(settings, true,
                                        [&settings](double raw) { return settings.FormatPressure(raw); });
}

}  // namespace gannet
