#pragma once
// The global information report of a Tern analysis view: the device and its downloaded data as a
// whole, whatever nights are selected (model, serial number, hour counters, the period since the
// device was configured with its operation and usage times, dates and session counts, the
// inventory number, the patient's identity kept in the device and the patient's notes), beside a
// night calendar that follows the view's selection. The module gives its model names and its
// calendar's scale.

#include <vector>

#include "common/reports/CPDFDocument.h"
#include "common/reports/CPDFOptions.h"
#include "modules/kit/analysis/CalendarPanesReport.h"
#include "modules/kit/analysis/GlobalInfo.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "plover/model/DeviceType.h"

class CQLDataPatient;
class CTernBaseData;

namespace modkit::tern {

// The report's groups for `data` (none: "No data available"), its model named by `modelText`.
using ModelText = CString (*)(DeviceType type);
void BuildGlobalInfo(CalendarReportPanes& panes, CTernBaseData* data, const CString& inventoryNumber,
                     const CQLDataPatient* patient, const CString& font, LANGID language, ModelText modelText);

template <class Base>
class GlobalInfoReport : public CalendarPanesReport<Base> {
public:
    static constexpr UINT kControlId = 986;
    static constexpr UINT kIdReport = 984;
    using DeviceIdentity = modkit::DeviceIdentity;

    // What this report shows does not follow the selection, only its calendar does.
    GlobalInfoReport(typename Base::OwnerView* owner, const CalendarScale& scale, ModelText modelText)
        : CalendarPanesReport<Base>(owner, {kControlId, kIdReport, false, false, scale}), m_modelText(modelText) {}

    // The list from y, kept on one page unless "PageBreak" is set; then 10 points more.
    void ExportPDF(CPDFDocument& doc, double& y, int, const CMyOleDateTime&, const CMyOleDateTime&, int) override {
        if (!doc.GetPDFAPI()) return;
        this->m_Panes.Report().ExportPDF(doc, y, GetPDFOptions().PageBreak == 0);
        y += 10;
    }
    void BuildItems() override {
        auto* data = this->m_pOwner ? this->m_pOwner->GetData() : nullptr;
        CString font;
        this->GetReportFontName(font);
        BuildGlobalInfo(this->m_Panes, data, data ? data->GetInventoryNumber() : CString(),
                        this->m_pOwner ? this->m_pOwner->GetPatient() : nullptr, font, this->m_wLanguage, m_modelText);
    }

    static int GlobalPeriod(bool anySession, const CMyOleDateTime& firstCompliance, const CMyOleDateTime& lastEnd) {
        return modkit::GlobalPeriod(anySession, firstCompliance, lastEnd);
    }
    static DeviceIdentity ReadPatientBlock(const CByteArray& block) { return modkit::ReadPatientBlock(block); }
    static std::vector<CString> NoteLines(const CString& notes) { return modkit::NoteLines(notes); }

private:
    ModelText m_modelText;
};

}  // namespace modkit::tern
