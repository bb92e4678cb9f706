#pragma once
// The report of the device and its downloaded data as a whole, whatever nights are selected:
// model, serial number, hour counters, the period since the device was configured with its
// operation and usage times, dates and session counts, the inventory number, the patient's
// identity kept in the device and the patient's notes, beside a night calendar that follows the
// view's selection.

#include <vector>

#include "modules/gannet/analysis/CTernAutoReportChildWnd.h"
#include "modules/kit/analysis/CalendarPanesReport.h"

namespace gannet {

class CTernAutoGlobalInfoReport : public modkit::CalendarPanesReport<CTernAutoReportChildWnd> {
public:
    static constexpr UINT kControlId = 986;
    static constexpr UINT kIdReport = 984;

    explicit CTernAutoGlobalInfoReport(CTernAutoAnalysis* owner);
    ~CTernAutoGlobalInfoReport() override;

    void ExportPDF(CPDFDocument& doc, double& y, int itemType, const CMyOleDateTime& from, const CMyOleDateTime& to,
                   int periodMode) override;
    void BuildItems() override;

    // The nights from the first compliance to the end of the last session, a night that runs
    // past midnight counted once; at least 1, and -1 without a session or without both dates.
    static int GlobalPeriod(bool anySession, const CMyOleDateTime& firstCompliance, const CMyOleDateTime& lastEnd);
    // The identity the device keeps: last name, first name, sleep specialist and general
    // practitioner, UTF-16 characters high byte first, each field up to its first zero. A short
    // block gives the fields it holds and empty ones after.
    struct DeviceIdentity {
        CString lastName, firstName, sleepSpecialist, generalPractitioner;
    };
    static DeviceIdentity ReadPatientBlock(const CByteArray& block);
    // The notes' lines: carriage returns and line feeds both end a line, and no line is empty.
    static std::vector<CString> NoteLines(const CString& notes);
};

}  // namespace gannet
