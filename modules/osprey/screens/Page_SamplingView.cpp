/*
 * Reads the settings carried in a frame's rows into a temporary settings record and formats the
 * panel's lines from that record, so the panel shows what the frame says and not what the page's
 * data holds. The base page is handed its layout, the panel's place and the patient reference for
 * a recording.
 */
#include "modules/osprey/screens/Page_SamplingView.h"

#include "modules/kit/data/AutoCpapRecordings.h"
#include "modules/osprey/data/COspreyData.h"

namespace osprey {
namespace {

// The panel inside the graph's right edge and the page's, its lines from its left.
const modkit::autocpap::SamplingPage::PanelPlace kPanel{CRect(1, 1, 2, 1), true, CPoint(0, 1), 1};

// Coefficient and unit text come from the same record, so the number always matches the unit
// printed after it.
CString Pressure(const COspreySettings& settings, double value) {
    CString unit;
    settings.GetPressureUnitString(unit);
    return modkit::PressureText(value * settings.GetPressureUnitCoeff(), unit);
}

}  // namespace

modkit::SamplingPageLayout Page_SamplingView::PageLayout() {
    modkit::SamplingPageLayout layout = SamplingPage::PageLayout();
    // Stored twice it would put every later sample of the record 40 ms late.
    layout.dropRepeatedFrames = true;
    return layout;
}

Page_SamplingView::Page_SamplingView(COspreyData* data, int displayChannels)
    : SamplingPage(data, PageLayout(), displayChannels, kPanel) {}

Page_SamplingView::~Page_SamplingView() = default;

COspreyData* Page_SamplingView::Data() const {
    return static_cast<COspreyData*>(m_pData);
}

CString Page_SamplingView::RecordReference() const {
    return Data() ? Data()->CurrentSettings().GetPatientReference() : CString();
}

// The shared decoder fills the record first; rows 14 and 15 then go through the Osprey's own
// setters, their bits remapped.
void Page_SamplingView::DecodeFrameSettings(const std::array<WORD, kRows>& rows, COspreySettings& out) {
    modkit::autocpap::DecodeFrameSettings(rows, out);
    out.SetModeOsprey(modkit::autocpap::RemapModeBits(rows[14]));
    out.SetOspreyMemory(modkit::autocpap::RemapModeBits(rows[15]));
}

std::vector<CString> Page_SamplingView::PanelLines(const COspreySettings& settings) {
    return modkit::autocpap::PanelLines(settings, false, [&settings](double raw) { return Pressure(settings, raw); });
}

std::vector<CString> Page_SamplingView::PanelLines(const Rows& rows) const {
    // A new record for each call: nothing of an earlier frame can stay in the panel.
    COspreySettings settings(MORVANE_CEDAR);
    DecodeFrameSettings(rows, settings);
    return PanelLines(settings);
}

}  // namespace osprey
