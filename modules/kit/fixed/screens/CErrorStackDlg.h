#pragma once
// A memory card's device and humidifier error counters and its last errors, the two stacks merged
// by date into six lines at most. The module reads its data object into ErrorStacks; the merge is
// the same for every fixed-pressure device.

#include <array>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "common/dialogs/CNTRDialog.h"
#include "platform/core/CString.h"

namespace modkit::fixed {

struct ErrorRecord {
    int number = 0;  // 0: the stack has no further record
    CMyOleDateTime date;
    CString description;
};

struct ErrorStacks {
    // Device counters 1, 2, 4, 6, 7, 8, 10, 11, 12, 13, 14, then humidifier counters 100 to 105.
    static constexpr std::array<unsigned, 11> kDeviceCounters{1, 2, 4, 6, 7, 8, 10, 11, 12, 13, 14};
    static constexpr std::array<unsigned, 6> kHumidifierCounters{100, 101, 102, 103, 104, 105};
    std::array<int, 17> counters{};
    std::vector<ErrorRecord> device;
    std::vector<ErrorRecord> humidifier;
};

inline constexpr int kErrorLines = 6;

// The descriptions of at most six records, oldest first: the device error when it is dated before
// the humidifier error, else the humidifier error; a stack ends at its first record numbered 0.
std::vector<CString> MergeErrorLines(const std::vector<ErrorRecord>& device,
                                     const std::vector<ErrorRecord>& humidifier);

class CErrorStackDlg : public CNTRDialog {
    DECLARE_DYNAMIC(CErrorStackDlg)

public:
    static constexpr UINT kTemplate = 228;
    // The counters' controls, in the order of ErrorStacks::counters.
    static constexpr std::array<int, 17> kCounterControls{1025, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050,
                                                          1051, 1052, 1053, 1054, 1055, 1056, 1069, 1058};
    static constexpr std::array<int, kErrorLines> kLineControls{1042, 1059, 1060, 1061, 1062, 1063};

    explicit CErrorStackDlg(CWnd* parent = nullptr);
    ~CErrorStackDlg() override;

    void LoadData(const ErrorStacks& stacks);

    std::array<int, 17> m_Counters{};
    std::array<CString, kErrorLines> m_Lines;

protected:
    void DoDataExchange(CDataExchange* dx) override;
};

}  // namespace modkit::fixed
