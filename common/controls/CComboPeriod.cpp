/*
 * Fills a combo box from a fixed period table and turns the selected entry into a date range.
 * Visibility flags, one per table row, decide what Load lists, and each listed item carries its
 * row number as item data, which is how a selection finds its way back to a type and length. For a
 * range the owner calls SetInitialRange first, then has a period selected, then calls
 * GetRealRange. Labels are shared by all boxes and loaded by the constructor when the language has
 * changed.
 */
#include "common/controls/CComboPeriod.h"

#include "common/base/CommonLibrary.h"

IMPLEMENT_DYNAMIC(CComboPeriod, CComboBox)

const CComboPeriod::PERIOD CComboPeriod::m_AllPeriods[m_nMaxCount] = {
    {2856, 'S', 0}, {2476, '*', 0},  {2793, 'H', 1}, {2794, 'H', 2}, {2795, 'H', 4},  {2796, 'H', 8}, {2797, 'H', 16},
    {2798, 'D', 1}, {2799, 'D', 2},  {2800, 'D', 3}, {2801, 'W', 1}, {2802, 'W', 2},  {2803, 'W', 4}, {2804, 'M', 1},
    {2805, 'M', 2}, {2806, 'W', 13}, {2807, 'M', 3}, {2808, 'M', 6}, {2809, 'M', 12},
};

CStringArray CComboPeriod::m_AllLabels;
CString CComboPeriod::m_sCurrentLanguage;

namespace {

// Set once this file's statics are being destroyed: the library's shut-down may run later.
bool g_labelsGone = false;

void EmptyLanguage() {
    if (!g_labelsGone) CComboPeriod::m_sCurrentLanguage.Empty();
}

void EmptyLabels() {
    if (!g_labelsGone) CComboPeriod::m_AllLabels.RemoveAll();
}

// The shared labels and their language are statics of the library, built and taken down in its order.
struct LabelsAtLoad {
    LabelsAtLoad() {
        common::RegisterLibraryStatic(common::LibraryStatic::ComboPeriodCurrentLanguage, EmptyLanguage, EmptyLanguage);
        common::RegisterLibraryStatic(common::LibraryStatic::ComboPeriodAllLabels, EmptyLabels, EmptyLabels);
    }
    ~LabelsAtLoad() { g_labelsGone = true; }
};
// Must stay below the two shared statics: destruction runs in reverse order, so the flag is set
// before either of them is destroyed, and a later shut-down call leaves them alone.
const LabelsAtLoad g_labels;

}  // namespace

CComboPeriod::CComboPeriod() {
    if (m_AllLabels.GetSize() != m_nMaxCount) m_AllLabels.SetSize(m_nMaxCount);
    CString language;
    language.LoadString(IDS_LANGUAGE_MARK);
    if (language != m_sCurrentLanguage) {
        m_sCurrentLanguage = language;
        for (int i = 0; i < m_nMaxCount; ++i) {
            CString label;
            label.LoadString(m_AllPeriods[i].labelId);
            m_AllLabels.SetAt(i, label);
        }
    }
    // The 'S' row starts hidden and appears only after ShowHidePeriod asks for it.
    for (int i = 0; i < m_nMaxCount; ++i) m_visible[i] = m_AllPeriods[i].type != 'S';
}

// Rebuilds the list from the visibility flags and returns the number of items. On a reload the
// selection is carried over by its text, since showing or hiding rows shifts the item indexes.
int CComboPeriod::Load() {
    CString remembered;
    if (m_loaded) {
        const int selected = GetCurSel();
        if (selected != CB_ERR) GetLBText(selected, remembered);
        ResetContent();
    }
    for (int i = 0; i < m_nMaxCount; ++i) {
        if (!m_visible[i]) continue;
        const int item = AddString(m_AllLabels.GetAt(i));
        // The table row is kept because hidden rows make index and row differ: with row 0 hidden,
        // the first item added is row 1.
        if (item >= 0) SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    if (!remembered.IsEmpty()) SelectString(-1, remembered);
    m_loaded = true;
    return GetCount();
}

void CComboPeriod::ReloadIfLoaded() {
    if (m_loaded) Load();
}

// A length of -1 addresses every row of the type: 'W' with -1 covers rows 10, 11, 12 and 15, which
// are not adjacent. False means that no row matched and nothing changed.
bool CComboPeriod::ShowHidePeriod(bool show, char type, int length) {
    if (length == -1) {
        int rows[m_nMaxCount];
        const int count = GetMultiplePosInAllPeriods(type, rows);
        if (count == 0) return false;
        for (int i = 0; i < count; ++i) m_visible[rows[i]] = show;
    } else {
        const int row = GetPosInAllPeriods(type, length);
        if (row < 0) return false;
        m_visible[row] = show;
    }
    ReloadIfLoaded();
    return true;
}

void CComboPeriod::HideAllPeriods() {
    for (bool& visible : m_visible) visible = false;
    ReloadIfLoaded();
}

// Fills the list first if that has not happened yet. A period that is unknown or hidden clears the
// selection and gives -1, so the previous choice does not linger.
int CComboPeriod::SelectPeriod(char type, int length) {
    if (!m_loaded) Load();
    const int row = GetPosInAllPeriods(type, length);
    if (row < 0 || !m_visible[row]) {
        SetCurSel(-1);
        return -1;
    }
    CString label;
    label.LoadString(m_AllPeriods[row].labelId);
    return SelectString(-1, label);
}

int CComboPeriod::SelectPeriod(const CString& code) {
    char type = 0;
    int length = 0;
    if (!ExtractTypeAndLength(code, type, length)) {
        SetCurSel(-1);
        return -1;
    }
    return SelectPeriod(type, length);
}

bool CComboPeriod::GetPeriod(char& type, int& length) const {
    const int selected = GetCurSel();
    if (selected == CB_ERR) return false;
    const DWORD_PTR row = GetItemData(selected);
    // Also catches a failed GetItemData, whose CB_ERR becomes a huge unsigned value.
    if (row >= static_cast<DWORD_PTR>(m_nMaxCount)) return false;
    type = m_AllPeriods[row].type;
    length = m_AllPeriods[row].length;
    return true;
}

bool CComboPeriod::GetPeriod(CString& code) const {
    char type = 0;
    int length = 0;
    // Emptied first, so a failed call never leaves an old code behind.
    code.Empty();
    if (!GetPeriod(type, length)) return false;
    code.Format(u"%c%d", static_cast<char16_t>(type), length);
    return true;
}

bool CComboPeriod::SetInitialRange(const CMyOleDateTime& start, const CMyOleDateTime& end) {
    // Equal dates are accepted. A refused range leaves the stored dates alone but marks them
    // unusable, so GetRealRange fails until a good range is set.
    m_rangeValid = start.GetStatus() == COleDateTime::valid && end.GetStatus() == COleDateTime::valid && start <= end;
    if (m_rangeValid) {
        m_rangeStart = start;
        m_rangeEnd = end;
    }
    return m_rangeValid;
}

bool CComboPeriod::GetRealRange(CMyOleDateTime& start, CMyOleDateTime& end, int& days, bool fullLength) {
    if (!ComputeStartDate(fullLength)) return false;
    start = m_start;
    end = m_rangeEnd;
    const double span = static_cast<double>(end - start);
    const double halfSecond = 0.5 / 86400.0;
    // Half a second guards the truncation against a floating-point span just under a whole day:
    // 2.9999999 counts as 3. Adding 1 counts both end days, so 10 to 13 March gives 4.
    days = static_cast<int>(span + (span < 0 ? -halfSecond : halfSecond)) + 1;
    return true;
}

bool CComboPeriod::ExtractTypeAndLength(const CString& code, char& type, int& length) const {
    const int n = code.GetLength();
    if (n < 2 || n > 3) return false;
    int value = 0;
    for (int i = 1; i < n; ++i) {
        const char16_t c = code[i];
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
    }
    // Zero is allowed only as a single digit: "*0" passes, "M00" does not, and "W05" reads as 5.
    if (!(value > 0 || (n == 2 && value == 0))) return false;
    // A character beyond ASCII would be cut to some other value by the cast to char.
    if (code[0] > 0x7F) return false;
    type = static_cast<char>(code[0]);
    length = value;
    return true;
}

int CComboPeriod::GetPosInAllPeriods(char type, int length) const {
    for (int i = 0; i < m_nMaxCount; ++i)
        if (m_AllPeriods[i].type == type && m_AllPeriods[i].length == length) return i;
    return -1;
}

int CComboPeriod::GetMultiplePosInAllPeriods(char type, int* indices) const {
    int count = 0;
    for (int i = 0; i < m_nMaxCount; ++i)
        if (m_AllPeriods[i].type == type) indices[count++] = i;
    return count;
}

// Counts back from the end of the available data and stores the result in m_start. It fails
// without a valid range or a selection, and for 'S', which has no span of its own.
bool CComboPeriod::ComputeStartDate(bool fullLength) {
    char type = 0;
    int length = 0;
    if (!m_rangeValid || !GetPeriod(type, length) || type == 'S') return false;
    CMyOleDateTime start = m_rangeEnd;
    // For days, weeks and months the end day is itself part of the period, so the start moves one
    // day later unless fullLength is set. "D1" ending on 10 May goes back to 9 May and then to 10
    // May, a single day.
    bool countEndDay = true;
    switch (type) {
        case '*':
            start = m_rangeStart;
            countEndDay = false;
            break;
        case 'H':
            start -= COleDateTimeSpan(0, length, 0, 0);
            countEndDay = false;
            break;
        case 'D':
            start -= COleDateTimeSpan(length, 0, 0, 0);
            break;
        case 'W':
            start.AddWeeks(-length);
            break;
        case 'M': {
            // A day the target month lacks (30 March back to February) would give an invalid start
            // reported as a range: the month's last day is taken instead.
            CMyOleDateTime moved = start;
            if (moved.AddMonths(-length) != COleDateTime::valid) {
                // Months are counted from year 0 so that going back crosses years: 30 March 2023
                // less 1 month gives 24277, which is year 2023, month 2. Day 29 is tried and
                // fails, then 28 holds. January less 1 lands in December of the year before.
                const int index = start.GetYear() * 12 + start.GetMonth() - 1 - length;
                for (int day = start.GetDay() - 1; day >= 28; --day) {
                    moved = CMyOleDateTime(index / 12, index % 12 + 1, day, start.GetHour(), start.GetMinute(),
                                           start.GetSecond());
                    if (moved.GetStatus() == COleDateTime::valid) break;
                }
            }
            start = moved;
            break;
        }
        default:
            break;
    }
    if (countEndDay && !fullLength) start += COleDateTimeSpan(1, 0, 0, 0);
    // A period longer than the data is cut to the data's first date.
    if (start < m_rangeStart) start = m_rangeStart;
    m_start = start;
    return true;
}
