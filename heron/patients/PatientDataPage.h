#pragma once
// Page 21: the patient's treatment history (one row per download of the record) and the analysis
// period: for the downloads of a platform whose data can be cut by date, a period chosen in the
// period box or typed from and to, joined from the newest device's downloads into one data
// object that the frame analyses. A download of the list opens on its own.

#include <memory>

#include "common/base/CMyOleDateTime.h"
#include "common/controls/CComboPeriod.h"
#include "common/controls/CSmartList2Ctrl.h"
#include "common/controls/CTitleCtrl.h"
#include "heron/patients/PatientPage.h"
#include "platform/ui/CButton.h"
#include "platform/ui/CEdit.h"
#include "plover/model/CPPCData.h"

class CHeronMainDoc;

class PatientDataPage : public PatientPage {
public:
    static constexpr int kLinesPerPage = 12;
    static constexpr int kColumnCount = 8;
    static constexpr UINT kColumnTitles[kColumnCount] = {2071, 2076, 2135, 2747, 2748, 2136, 2137, 2058};
    static constexpr UINT kColumnWidths[kColumnCount] = {130, 120, 100, 95, 95, 90, 90, 130};
    static constexpr UINT kTextTitle = 2823;       // "Patient treatment history"
    static constexpr UINT kTextPeriod = 2476;      // "Analysis period"
    static constexpr UINT kTextAvailable = 2746;   // "Data available"
    static constexpr UINT kTextByPeriod = 2750;    // "Selection by analysis period"
    static constexpr UINT kTextByDownload = 2751;  // "Selection by download"
    static constexpr UINT kTextManual = 2791;      // "Manual selection"
    static constexpr UINT kTextAutomatic = 2792;   // "Automatic selection"
    static constexpr UINT kTextSeeData = 2749;     // "See data"
    static constexpr UINT kTextNoData = 2614;      // "No data available"
    static constexpr UINT kTextFailed = 2146;      // "Operation failed."

    explicit PatientDataPage(PatientMgrView& view);

    void Create() override;
    bool Enter() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool OnCommand(UINT id, UINT code) override;
    void ReloadTexts() override;

    // The history again from the patient's files; false (with its box) when it cannot be read.
    bool Refresh();
    // The download of that row opened in its module.
    bool OpenDownload(const CString& fileName);
    // The period chosen, joined and posted to the frame; false when there is nothing to show.
    bool SeeData();

    // The downloads of the newest download's device joined in download order and cut to the
    // window; null without a filterable download. The caller owns the object.
    static std::unique_ptr<CPPCData> BuildPeriod(CHeronMainDoc& doc, const CMyOleDateTime& from,
                                                 const CMyOleDateTime& to);
    // The first and last night of the newest device's downloads; false without one.
    static bool AvailableRange(CHeronMainDoc& doc, CMyOleDateTime& first, CMyOleDateTime& last);
    // The window the page's controls choose; false (with its box) when the typed dates are no dates.
    bool ChosenWindow(CMyOleDateTime& from, CMyOleDateTime& to);

    CSmartList2Ctrl& List() { return m_list; }
    CComboPeriod& Period() { return m_period; }
    CButton& ManualButton() { return m_manual; }
    CButton& AutomaticButton() { return m_automatic; }
    CEdit& FromEdit() { return m_from; }
    CEdit& ToEdit() { return m_to; }
    CButton& SeeDataButton() { return m_seeData; }
    bool IsPeriodOffered() const { return m_filterable; }
    CString GetAvailableText() const { return m_availableText; }

private:
    void Fill();
    void MakeColumns();
    void ShowSelector();

    CTitleCtrl m_titleCtrl;
    CSmartList2Ctrl m_list;
    CStatic m_periodTitle;
    CStatic m_available;
    CStatic m_byPeriod;
    CStatic m_byDownload;
    CButton m_automatic;
    CButton m_manual;
    CComboPeriod m_period;
    CEdit m_from;
    CEdit m_to;
    CButton m_seeData;
    CString m_availableText;
    bool m_filterable = false;
};
