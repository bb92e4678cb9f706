/*
 * Lists a patient's downloads and joins those of the newest device into one data object cut to a
 * period. Create makes the controls once and leaves them hidden; Enter wants an open patient, then
 * Refresh rebuilds the history, fills the list and sets m_filterable, the flag that ShowSelector
 * and SeeData obey. The window comes from the period box or from the two typed dates, and
 * BuildPeriod does the joining. Both ways out of the page end in a message posted to the main
 * window: a single download travels as a file name kept in the document, a period as an object
 * whose ownership goes with the message.
 */
#include "heron/patients/PatientDataPage.h"

#include <algorithm>
#include <vector>

#include "common/base/HeronMessages.h"
#include "heron/data/CPUIDIdentity.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/patients/PatientDates.h"
#include "heron/patients/PatientListModel.h"
#include "heron/patients/PatientMgrView.h"
#include "heron/patients/PatientPageIds.h"
#include "heron/patients/PatientPictures.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "plover/model/DeviceEnums.h"

using namespace heron::patients;

namespace {

constexpr int kListTop = 56;
constexpr int kLeft = 20;

// The code is put into a throwaway identity so that the patient list's own column formatter words
// it; the device reads the same here as in that list.
CString ModelText(int code) {
    CPUIDIdentity identity;
    identity.SetDeviceType(code);
    return PatientListModel::ColumnText(identity, PatientListModel::kDevice);
}

// Average use a day between the first and the last night, as "7.5".
CString UsageText(const CQLDataObservance& o) {
    // An invalid span or a record without sessions leaves the cell blank instead of showing 0.0.
    if (o.m_tsUsage.GetStatus() != COleDateTimeSpan::valid || o.m_nSessionCount <= 0) return CString();
    // Both end nights count: 1 March to 10 March is a difference of 9, plus 1, so 10 days. A total
    // of 3.125 days of use is then 75 hours, shown as "7.5". Without two valid dates the total is
    // divided by 1, and the lower bound of 1 also covers a last night before the first.
    double days = 1;
    if (o.m_dtFirstNight.GetStatus() == COleDateTime::valid && o.m_dtLastNight.GetStatus() == COleDateTime::valid)
        days = std::max(1.0, static_cast<double>(o.m_dtLastNight - o.m_dtFirstNight) + 1.0);
    CString text;
    // The span's own length: its total in whole hours would drop the minutes.
    text.Format(u"%.1f", static_cast<double>(o.m_tsUsage) * 24 / days);
    return text;
}

// A zero date counts as no date even when its status is valid; formatted, it would read as a day
// in 1899.
CString DateText(const CMyOleDateTime& d) {
    return d.GetStatus() == COleDateTime::valid && static_cast<double>(d) != 0 ? d.FormatDate() : CString();
}

// The downloads of the newest download's device (code and serial), oldest first.
std::vector<const CHeronMainDoc::Download*> NewestDeviceDownloads(CHeronMainDoc& doc) {
    // The pointers refer to the elements of the document's download list, not to copies, so the
    // result has to be used before the history is rebuilt.
    std::vector<const CHeronMainDoc::Download*> all;
    for (const auto& d : doc.GetDownloads()) all.push_back(&d);
    // Stable, so downloads of the same moment keep the document's order and the last of them
    // counts as the newest.
    std::stable_sort(all.begin(), all.end(),
                     [](const auto* a, const auto* b) { return a->summary.m_dtDownload < b->summary.m_dtDownload; });
    if (all.empty()) return all;
    // The newest download decides the device. With serials A, B, A in time order the result is the
    // first and the third; had B come last, only B would be returned. The newest matches itself,
    // so the result has at least one entry here.
    const CHeronMainDoc::Download* newest = all.back();
    std::vector<const CHeronMainDoc::Download*> same;
    for (const auto* d : all)
        if (d->GetDeviceType() == newest->GetDeviceType() && d->serial == newest->serial) same.push_back(d);
    return same;
}

}  // namespace

PatientDataPage::PatientDataPage(PatientMgrView& view) : PatientPage(view) {}

// Also run by ReloadTexts, so it may set only what can be set again on a list that already exists.
void PatientDataPage::MakeColumns() {
    for (UINT c = 0; c < kColumnCount; ++c) {
        CSmartList2ColumnAttrib attrib;
        attrib.SetTitle(Text(kColumnTitles[c]));
        attrib.SetWidth(kColumnWidths[c]);
        m_list.SetAttrib(c, attrib);
    }
}

// Lays the page out from top to bottom with y as the running position. Each control is given to
// Track after it is made, so that ShowControls can show and hide the page as a whole.
void PatientDataPage::Create() {
    CRect titleRect(kLeft, 4, 700, 50);
    m_titleCtrl.Create(WS_CHILD, titleRect, &m_view, IDC_PD_TITLE, 0);
    m_titleCtrl.SetTitle(Text(kTextTitle));
    Track(m_titleCtrl);
    // The column widths add up to 850, so the list is 865 wide. A changed width in kColumnWidths
    // moves the right edge along with it.
    int width = 15;
    for (UINT w : kColumnWidths) width += static_cast<int>(w);
    const CRect listRect(kLeft, kListTop, kLeft + width, kListTop + kLinesPerPage * CSmartList2Ctrl::kLineHeight + 53);
    MakeColumns();
    m_list.Create(kColumnCount, kLinesPerPage, kListHistory, Text(kTextTitle), listRect, &m_view, IDC_PD_LIST);
    // The icon's id comes back as lParam of UM_LIST_CLICK, where OnMessage compares it with
    // IDB_ROW_OPEN.
    m_list.AddExtraIcon(0, IDB_ROW_OPEN, IDB_ROW_OPEN_HOVER, true, kTextSeeData);
    m_list.ShowWindow(SW_HIDE);
    Track(m_list);

    int y = listRect.bottom + 16;
    m_periodTitle.Create(Text(kTextPeriod), WS_CHILD | SS_LEFT | SS_NOPREFIX, CRect(kLeft, y, 400, y + 20), &m_view);
    m_periodTitle.SetFont(&m_boldFont, FALSE);
    Track(m_periodTitle);
    y += 24;
    m_available.Create(CString(), WS_CHILD | SS_LEFT | SS_NOPREFIX, CRect(kLeft, y, 700, y + 18), &m_view);
    m_available.SetFont(&m_font, FALSE);
    Track(m_available);
    // Takes the same rectangle as m_available. ShowSelector shows one of the two and hides the
    // other, so y moves on only after both are made.
    m_byDownload.Create(Text(kTextByDownload), WS_CHILD | SS_LEFT | SS_NOPREFIX, CRect(kLeft, y, 700, y + 18), &m_view);
    m_byDownload.SetFont(&m_font, FALSE);
    Track(m_byDownload);
    y += 24;
    m_byPeriod.Create(Text(kTextByPeriod), WS_CHILD | SS_LEFT | SS_NOPREFIX, CRect(kLeft, y, 400, y + 18), &m_view);
    m_byPeriod.SetFont(&m_font, FALSE);
    Track(m_byPeriod);
    y += 22;
    m_automatic.Create(Text(kTextAutomatic), WS_CHILD | WS_TABSTOP | BS_AUTORADIOBUTTON, CRect(kLeft, y, 200, y + 22),
                       &m_view, IDC_PD_AUTOMATIC);
    m_automatic.SetFont(&m_font, FALSE);
    Track(m_automatic);
    // A drop-down box's height includes its opened list, hence a rectangle that reaches 200 below
    // the row.
    m_period.Create(WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(210, y - 2, 420, y + 200), &m_view,
                    IDC_PD_PERIOD);
    m_period.SetFont(&m_font, FALSE);
    Track(m_period);
    y += 30;
    m_manual.Create(Text(kTextManual), WS_CHILD | WS_TABSTOP | BS_AUTORADIOBUTTON, CRect(kLeft, y, 200, y + 22),
                    &m_view, IDC_PD_MANUAL);
    m_manual.SetFont(&m_font, FALSE);
    Track(m_manual);
    m_from.Create(WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(210, y - 1, 310, y + 22), &m_view,
                  IDC_PD_FROM);
    m_from.SetFont(&m_font, FALSE);
    Track(m_from);
    AddLabelText(u"-", CRect(314, y + 2, 324, y + 20), SS_CENTER);
    m_to.Create(WS_CHILD | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, CRect(328, y - 1, 428, y + 22), &m_view, IDC_PD_TO);
    m_to.SetFont(&m_font, FALSE);
    Track(m_to);
    AddLabelText(DateFormatHint(), CRect(436, y + 2, 560, y + 20));
    y += 34;
    m_seeData.Create(Text(kTextSeeData), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, CRect(kLeft, y, 180, y + 28), &m_view,
                     IDC_PD_SEE_DATA);
    m_seeData.SetFont(&m_boldFont, FALSE);
    Track(m_seeData);
    ShowControls(false);
}

void PatientDataPage::ReloadTexts() {
    m_titleCtrl.SetTitle(Text(kTextTitle));
    MakeColumns();
    m_periodTitle.SetWindowText(Text(kTextPeriod));
    m_byDownload.SetWindowText(Text(kTextByDownload));
    m_byPeriod.SetWindowText(Text(kTextByPeriod));
    m_automatic.SetWindowText(Text(kTextAutomatic));
    m_manual.SetWindowText(Text(kTextManual));
    m_seeData.SetWindowText(Text(kTextSeeData));
    m_period.Load();
}

// False means the page was not entered: the controls stay hidden and the user has been told why,
// here or in Refresh when the history could not be read.
bool PatientDataPage::Enter() {
    CHeronMainDoc* doc = m_view.Document();
    if (!doc || doc->GetPUID().IsEmpty() || !doc->GetPatient()) {
        AfxMessageBox(Text(PatientMgrView::kTextNoPatient), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!Refresh()) return false;
    ShowControls(true);
    m_shown = true;
    // Has to follow ShowControls, which shows the page's controls together; the two labels that
    // share a rectangle would otherwise both be visible.
    ShowSelector();
    return true;
}

// Can run again while the page is open: the period chosen, the typed dates and a checked manual
// button are kept, and only what is still unset gets a default.
bool PatientDataPage::Refresh() {
    CHeronMainDoc* doc = m_view.Document();
    if (!doc) return false;
    const int result = doc->RebuildDownloadHistory();
    // -2 is the one failure with its own box, which names the patient's folder; other non-zero
    // results get the general message. In both cases the list and the selector stay as they were.
    if (result == -2) {
        CString folder;
        doc->GetPatientFolder(doc->GetPUID(), folder);
        doc->ShowAccessDenied(folder);
        return false;
    }
    if (result != 0) {
        AfxMessageBox(Text(kTextFailed), MB_OK | MB_ICONERROR);
        return false;
    }
    // The list is filled whether or not a period can be offered; a history without sessions still
    // shows its rows.
    Fill();
    CMyOleDateTime first, last;
    m_filterable = AvailableRange(*doc, first, last);
    if (m_filterable) {
        m_availableText = Text(kTextAvailable) + u" : " + first.FormatDate() + u" - " + last.FormatDate();
        m_period.Load();
        m_period.ShowHidePeriod(false, 'S', 0);
        m_period.SetInitialRange(first, last);
        char type = 0;
        int length = 0;
        // The default is selected only when the box reports no period, so a refresh does not undo
        // the user's choice.
        if (!m_period.GetPeriod(type, length)) m_period.SelectPeriod('*', 0);
        // One empty field resets both, so that a typed date is not paired with a default that may
        // lie on the wrong side of it.
        if (m_from.GetWindowTextLength() == 0 || m_to.GetWindowTextLength() == 0) {
            m_from.SetWindowText(first.FormatDate());
            m_to.SetWindowText(last.FormatDate());
        }
        if (m_manual.GetCheck() != BST_CHECKED) m_automatic.SetCheck(BST_CHECKED);
    } else {
        m_availableText.Empty();
    }
    m_available.SetWindowText(m_availableText);
    return true;
}

// Works in two passes: everything is switched by m_filterable first, then the period box or the
// two date fields are switched off again according to the checked button. Run it after any change
// of m_filterable or of the radio buttons.
void PatientDataPage::ShowSelector() {
    const bool on = m_filterable;
    for (CWnd* w : {static_cast<CWnd*>(&m_available), static_cast<CWnd*>(&m_byPeriod), static_cast<CWnd*>(&m_automatic),
                    static_cast<CWnd*>(&m_manual), static_cast<CWnd*>(&m_period), static_cast<CWnd*>(&m_from),
                    static_cast<CWnd*>(&m_to), static_cast<CWnd*>(&m_seeData)})
        w->EnableWindow(on);
    m_available.ShowWindow(on ? SW_SHOW : SW_HIDE);
    m_byDownload.ShowWindow(on ? SW_HIDE : SW_SHOW);
    if (on) {
        const bool manual = m_manual.GetCheck() == BST_CHECKED;
        m_period.EnableWindow(!manual);
        m_from.EnableWindow(manual);
        m_to.EnableWindow(manual);
    }
}

// Rebuilds the rows from the record's observances. Each row is keyed by its file name, which
// GetSelectedRowID hands back later for OpenDownload.
void PatientDataPage::Fill() {
    m_list.EraseAllRows();
    CHeronMainDoc* doc = m_view.Document();
    CQLDataPatient* record = doc ? doc->GetPatient() : nullptr;
    if (record) {
        UINT index = 0;
        // Newest first, as the clinician looks for the last download.
        std::vector<const CQLDataObservance*> rows;
        for (POSITION pos = record->m_lstObservance.GetHeadPosition(); pos;)
            rows.push_back(&record->m_lstObservance.GetNext(pos));
        // The operands are swapped to sort in descending order; downloads of the same time keep
        // the record's order.
        std::stable_sort(rows.begin(), rows.end(), [](const CQLDataObservance* a, const CQLDataObservance* b) {
            return b->m_dtDownload < a->m_dtDownload;
        });
        for (const CQLDataObservance* o : rows) {
            CSmartList2Row row(index++, o->m_sFileName);
            // Date and count cells carry the value next to its text; the text alone would not
            // order them, since "10" sorts before "9".
            row.AddCell(CSmartList2Cell(o->m_dtDownload.FormatDateTime(), o->m_dtDownload));
            row.AddCell(CSmartList2Cell(ModelText(o->m_nDeviceType)));
            // Anything other than ORIGIN_DEVICE gets the second text.
            row.AddCell(CSmartList2Cell(Text(o->m_nDataOrigin == ORIGIN_DEVICE ? 2222 : 2094)));
            row.AddCell(CSmartList2Cell(DateText(o->m_dtFirstNight), o->m_dtFirstNight));
            row.AddCell(CSmartList2Cell(DateText(o->m_dtLastNight), o->m_dtLastNight));
            CString n;
            n.Format(u"%d", o->m_nSessionCount);
            row.AddCell(CSmartList2Cell(n, o->m_nSessionCount));
            n.Format(u"%d", o->m_nSettingsCount);
            row.AddCell(CSmartList2Cell(n, o->m_nSettingsCount));
            row.AddCell(CSmartList2Cell(UsageText(*o)));
            m_list.AddRow(row);
        }
    }
    // Also reached without a record, so the list is then repainted empty and does not keep the
    // rows of an earlier patient.
    m_list.InitPage();
    m_list.Invalidate();
}

// Takes the widest span over the downloads: nights of 1 to 10 March and 5 to 20 March give 1 to 20
// March, gaps included. When the result is false, first and last are left untouched and must not
// be used.
bool PatientDataPage::AvailableRange(CHeronMainDoc& doc, CMyOleDateTime& first, CMyOleDateTime& last) {
    const auto downloads = NewestDeviceDownloads(doc);
    bool any = false;
    // A download's first and last nights are those of its sessions.
    for (const auto* d : downloads) {
        const CQLDataObservance& s = d->summary;
        // A download without sessions has no nights; its dates must not stretch the range. The
        // flag set below makes the first one that counts overwrite whatever the caller passed in.
        if (s.m_nSessionCount <= 0) continue;
        if (!any || s.m_dtFirstNight < first) first = s.m_dtFirstNight;
        if (!any || s.m_dtLastNight > last) last = s.m_dtLastNight;
        any = true;
    }
    return !downloads.empty() && any;
}

// Returns null when there is no download or the data object cannot be made. A download whose body
// cannot be loaded is skipped, so the object may hold less than AvailableRange promised, or no
// session at all; SeeData therefore checks the session count.
std::unique_ptr<CPPCData> PatientDataPage::BuildPeriod(CHeronMainDoc& doc, const CMyOleDateTime& from,
                                                       const CMyOleDateTime& to) {
    const auto downloads = NewestDeviceDownloads(doc);
    if (downloads.empty()) return nullptr;
    const CHeronMainDoc::Download* newest = downloads.back();
    CPPCData* raw = nullptr;
    if (doc.CreateData(raw, newest->GetDeviceType()) != 0 || !raw) return nullptr;
    // Owned from here on, so the object is freed if a later step throws.
    std::unique_ptr<CPPCData> period(raw);
    // Type and serial number hold for the whole object, because NewestDeviceDownloads lets through
    // only downloads that share both.
    period->SetDeviceType(newest->GetDeviceType());
    period->SetSerialNumber(newest->serial);
    // Each body read when the period is made, and dropped once it is joined.
    for (const auto* d : downloads)
        if (std::unique_ptr<CPPCData> body = doc.LoadDownload(*d))
            period->ConcatenateWith(body.get(), 0, 0);  // a refused one is left out
    // The bounds are passed as copies, which leaves the caller's dates alone, and are set on the
    // joined object so that one cut applies to all the downloads.
    CMyOleDateTime start = from, end = to;
    period->SetFilterBounds(start, end);
    return period;
}

// With the manual button checked the typed dates are used, otherwise the range of the period box.
// On false the user has been told, and from and to may be half filled.
bool PatientDataPage::ChosenWindow(CMyOleDateTime& from, CMyOleDateTime& to) {
    if (m_manual.GetCheck() == BST_CHECKED) {
        // Empty texts are caught before ParseDate, which accepts them as the null date. The tests
        // stop at the first problem, so the two dates are compared only once both are read; the
        // same day twice is a valid period.
        CString a, b;
        m_from.GetWindowText(a);
        m_to.GetWindowText(b);
        // Each message says which date is wrong and how.
        CString wrong;
        if (a.Trim().IsEmpty() || !ParseDate(a, from))
            wrong = u"The first date \"" + a + u"\" is not a date: enter it as " + DateFormatHint() + u".";
        else if (b.Trim().IsEmpty() || !ParseDate(b, to))
            wrong = u"The last date \"" + b + u"\" is not a date: enter it as " + DateFormatHint() + u".";
        else if (to < from)
            wrong = u"The first date " + from.FormatDate() + u" is after the last date " + to.FormatDate() +
                    u": the period must end on or after the day it begins.";
        if (!wrong.IsEmpty()) {
            AfxMessageBox(Text(kTextManual) + u" : " + wrong, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        return true;
    }
    int days = 0;
    if (!m_period.GetRealRange(from, to, days, false)) {
        AfxMessageBox(Text(kTextNoData), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// True means only that the period was posted, not that the analysis has opened.
bool PatientDataPage::SeeData() {
    CHeronMainDoc* doc = m_view.Document();
    // The flag is tested here too, because this is also reached through a message and not only
    // through the button that ShowSelector disables.
    if (!doc || !m_filterable) return false;
    CMyOleDateTime from, to;
    if (!ChosenWindow(from, to)) return false;
    std::unique_ptr<CPPCData> period;
    {
        // The inner block ends the wait cursor before a message box can appear.
        CWaitCursor wait;
        period = BuildPeriod(*doc, from, to);
    }
    // A valid window can still hold no night, for instance one that lies in a gap between two
    // downloads.
    if (!period || period->GetSessionCount() == 0) {
        AfxMessageBox(Text(kTextNoData), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The frame adopts the object; it replaces this view, so the message is posted.
    if (CWnd* main = AfxGetMainWnd()) {
        // After release the receiver of the message has to delete the object. Without a main
        // window the pointer is not released and the object is freed on return.
        main->PostMessage(UM_ANALYSE_DATA, reinterpret_cast<WPARAM>(period.release()), 0);
        return true;
    }
    return false;
}

bool PatientDataPage::OpenDownload(const CString& fileName) {
    CHeronMainDoc* doc = m_view.Document();
    if (!doc || fileName.IsEmpty()) return false;
    // Must come before the post: the message carries no name, so the document is where the
    // receiver can find it.
    doc->SetDataFileName(fileName);
    if (CWnd* main = AfxGetMainWnd()) return main->PostMessage(UM_OPEN_PATIENT_FILE, 0, 0) != FALSE;
    return false;
}

// wParam is the list's id for list messages and the page's id for button messages. A case that
// breaks out of the switch ends with handled set to false; one that returns counts as handled.
LRESULT PatientDataPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    const int list = static_cast<int>(wParam);
    switch (message) {
        case UM_LIST_DBLCLK:
        case UM_LIST_CLICK: {
            CString name;
            if (list != kListHistory || !m_list.GetSelectedRowID(name)) return 0;
            // A double click opens the row wherever it falls, a single click only on the open
            // icon.
            if (message == UM_LIST_CLICK && lParam != static_cast<LPARAM>(IDB_ROW_OPEN)) return 0;
            OpenDownload(name);
            return 0;
        }
        case UM_GFX_BUTTON_CLICKED:
        case UM_PANEL_ACTION:
            if (list != kPageData) break;
            if (lParam == kButtonSeeData) SeeData();
            return 0;
        default:
            break;
    }
    handled = false;
    return 0;
}

bool PatientDataPage::OnCommand(UINT id, UINT code) {
    switch (id) {
        case IDC_PD_AUTOMATIC:
        case IDC_PD_MANUAL:
            if (code != BN_CLICKED) return false;
            // Both buttons are set here, so exactly one is checked, and this is done before
            // ShowSelector, which reads m_manual to decide which fields to enable.
            m_automatic.SetCheck(id == IDC_PD_AUTOMATIC ? BST_CHECKED : BST_UNCHECKED);
            m_manual.SetCheck(id == IDC_PD_MANUAL ? BST_CHECKED : BST_UNCHECKED);
            ShowSelector();
            return true;
        case IDC_PD_SEE_DATA:
            if (code != BN_CLICKED) return false;
            // As the selector's button does.
            m_view.SendMessage(UM_GFX_BUTTON_CLICKED, kPageData, kButtonSeeData);
            return true;
        default:
            return false;
    }
}
