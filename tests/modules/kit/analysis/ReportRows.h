#pragma once
// What the Morvane report tests share: the groups and rows of a report window as the tests read
// them (titles in order, a group's caption and text pairs, one row's text), and the patient of
// the reports' data (the device's patient block in two-byte characters, a patient with two lines
// of notes).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/records/CQLDataPatient.h"
#include "common/reports/CReportWnd.h"
#include "common/reports/CReportWndGroup.h"
#include "common/reports/CReportWndItem.h"
#include "platform/core/Collections.h"

namespace analysis_test {

using Rows = std::vector<std::pair<std::string, std::string>>;

inline std::vector<std::string> Titles(const CReportWnd& report) {
    std::vector<std::string> out;
    for (const CReportWndGroup& g : report.GetGroups()) out.push_back(g.GetTitle().ToUtf8());
    return out;
}

inline Rows GroupRows(const CReportWnd& report, const std::string& title) {
    CReportWndGroup group;
    Rows rows;
    if (!report.GetGroup(CString::FromUtf8(title), group)) return rows;
    for (const CReportWndItem& item : group.GetItems())
        rows.emplace_back(item.GetCaption().ToUtf8(), item.GetText().ToUtf8());
    return rows;
}

inline std::string RowText(const CReportWnd& report, const std::string& title, const std::string& caption) {
    for (const auto& [c, t] : GroupRows(report, title))
        if (c == caption) return t;
    return "<none>";
}

// Two-byte characters high byte first, `width` of them, zeros after the text.
inline void PutField(CByteArray& block, const char16_t* text, int width) {
    int i = 0;
    for (; text[i] != 0 && i < width; ++i) {
        block.Add(static_cast<BYTE>(text[i] >> 8));
        block.Add(static_cast<BYTE>(text[i] & 0xFF));
    }
    for (; i < width; ++i) {
        block.Add(0);
        block.Add(0);
    }
}

inline CByteArray PatientBlock() {
    CByteArray block;
    PutField(block, u"Durand", 30);
    PutField(block, u"Lucie", 20);
    PutField(block, u"Dr Moreau", 30);
    PutField(block, u"Dr Petit", 30);
    return block;
}

inline std::unique_ptr<CQLDataPatient> PatientWithNotes() {
    auto patient = std::make_unique<CQLDataPatient>();
    patient->SetFreeNotes(u"Mask changed in February\r\n\r\nCall back after the holidays");
    return patient;
}

}  // namespace analysis_test
