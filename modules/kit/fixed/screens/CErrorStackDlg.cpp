/*
 * Merges two error stacks into text lines and shows them beside the counters. LoadData fills only
 * the members; DoDataExchange moves them to the controls, so data loaded before the dialog opens
 * appears with it.
 */
#include "modules/kit/fixed/screens/CErrorStackDlg.h"

#include <cstddef>

#include "platform/ui/CDataExchange.h"

namespace modkit::fixed {

IMPLEMENT_DYNAMIC_NAMED(CErrorStackDlg, "CErrorStackDlg", CNTRDialog)

std::vector<CString> MergeErrorLines(const std::vector<ErrorRecord>& device,
                                     const std::vector<ErrorRecord>& humidifier) {
    std::vector<CString> lines;
    std::size_t d = 0;
    std::size_t h = 0;
    // Only the heads are compared, so each stack must already run oldest first. Device errors of 3
    // and 9 May with a humidifier error of 5 May come out as device, humidifier, device. Past six
    // lines, the later records are dropped.
    while (static_cast<int>(lines.size()) < kErrorLines) {
        const ErrorRecord* nextDevice = d < device.size() && device[d].number != 0 ? &device[d] : nullptr;
        const ErrorRecord* nextHumidifier =
            h < humidifier.size() && humidifier[h].number != 0 ? &humidifier[h] : nullptr;
        if (!nextDevice && !nextHumidifier) break;
        // On equal dates the humidifier record goes first.
        if (nextDevice && (!nextHumidifier || nextDevice->date < nextHumidifier->date)) {
            lines.push_back(nextDevice->description);
            ++d;
        } else {
            lines.push_back(nextHumidifier->description);
            ++h;
        }
    }
    return lines;
}

CErrorStackDlg::CErrorStackDlg(CWnd* parent) : CNTRDialog(kTemplate, parent) {}

CErrorStackDlg::~CErrorStackDlg() = default;

void CErrorStackDlg::LoadData(const ErrorStacks& stacks) {
    m_Counters = stacks.counters;
    const std::vector<CString> lines = MergeErrorLines(stacks.device, stacks.humidifier);
    // Unused slots are emptied so that a second load leaves no old lines.
    for (int i = 0; i < kErrorLines; ++i)
        m_Lines[static_cast<std::size_t>(i)] =
            i < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(i)] : CString();
}

void CErrorStackDlg::DoDataExchange(CDataExchange* dx) {
    CNTRDialog::DoDataExchange(dx);
    for (std::size_t i = 0; i < kCounterControls.size(); ++i) DDX_Text(dx, kCounterControls[i], m_Counters[i]);
    for (std::size_t i = 0; i < kLineControls.size(); ++i) DDX_Text(dx, kLineControls[i], m_Lines[i]);
}

}  // namespace modkit::fixed
