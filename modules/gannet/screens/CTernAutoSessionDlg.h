#pragma once
// The full detail of one stored session of the auto-CPAP device, opened from a report's night
// calendar: its number, start and durations, compliance, pressure and leaks, the detected events
// as the compliance options ask for them, the settings in force and three histograms (time at
// each pressure, mean leak and mean pressure per hour). "<" and ">" close it with a request for the
// session before or after, which its opener answers by opening it again on that one.

#include <array>

#include "common/controls/MyButton.h"
#include "common/dialogs/CNTRDialog.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "platform/ui/CFont.h"

namespace gannet {

class CTernAutoSessionDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CTernAutoSessionDlg)

public:
    static constexpr UINT kTemplate = 10652;
    static constexpr int kPrevious = 10041;
    static constexpr int kNext = 10042;
    // The rows of the detected events, in the template's order.
    enum EventRow { AH, OBS_AH, CNT_AH, OBS_APNEAS, CNT_APNEAS, OBS_HYPOPNEAS, CNT_HYPOPNEAS, SNORINGS, RUNS };
    static constexpr std::size_t kEventRows = 9;

    CTernAutoSessionDlg(const CTernAutoSession& session, CWnd* parent);
    ~CTernAutoSessionDlg() override;

    // The rows shown, top to bottom, for the compliance options (ActionTypeVisuRampe,
    // WithoutHypopneaCNT, WithoutApneaCNT), and whether the average durations are shown.
    static std::vector<EventRow> VisibleRows(int withRamp, int withoutHypopneaCnt, int withoutApneaCnt, bool& averages);

    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnPrevious() { EndDialog(kPrevious); }
    void OnNext() { EndDialog(kNext); }

    CTernAutoSession m_Session;
    MyButton m_OkButton;
    MyButton m_PreviousButton;
    MyButton m_NextButton;
    CFont m_TitleFont;
    CFont m_ValueFont;
    CFont m_AxisFont;

private:
    void FillEvents();
    void FillSettings();
};

}  // namespace gannet
