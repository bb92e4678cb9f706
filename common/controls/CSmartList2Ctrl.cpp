/*
 * Keeps rows in memory, shows them a page at a time, and turns mouse clicks and key steps into
 * messages to the owner window. InitPage derives the row count, the visible lines and the
 * identifiers of the current page from m_rows and m_page, so it has to run after either changes.
 * The selection is held as a row identifier; painting looks it up among the page's rows and sets
 * m_selLine from it. Mouse handlers change this state and invalidate the areas affected, and
 * OnPaint redraws from it.
 */
#include "common/controls/CSmartList2Ctrl.h"

#include <algorithm>

#include "common/base/CommonLibrary.h"
#include "platform/ui/CToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CSmartList2Ctrl, CCustWnd)

namespace {

constexpr DWORD kListStyle = 0x50010001;  // child, visible, tab stop
constexpr int kLeft = 5;
constexpr int kHeaderTop = 5;
constexpr int kHeaderBottom = 19;
constexpr int kPicture = 32;
constexpr int kNavCount = 4;
constexpr COLORREF kOutline = RGB(197, 207, 219);
// The sorted column's title stands apart from the grey of the others.
constexpr COLORREF kSortedTitle = RGB(30, 30, 200);

}  // namespace

CSmartList2Ctrl::CSmartList2Ctrl() {
    m_textColour2 = kSortedTitle;
}

CSmartList2Ctrl::~CSmartList2Ctrl() = default;

BOOL CSmartList2Ctrl::Create(UINT columns, UINT lines, int listId, const CString& listName, const RECT& rect,
                             CWnd* owner, UINT id, CCreateContext* context, UINT style) {
    // m_columns has kMaxColumns entries, so this cap keeps the loops over m_columnCount inside the
    // array.
    m_columnCount = std::min(columns, kMaxColumns);
    // The page holds at most 30 row identifiers.
    m_linesPerPage = static_cast<int>(std::clamp<UINT>(lines, 1, kMaxLines));
    m_listId = listId;
    m_listName = listName;
    m_creationRect = rect;
    m_owner = owner;
    m_style = style;
    m_rowCount = static_cast<int>(m_rows.size());
    m_visibleLines = lines >= kMaxLines ? static_cast<int>(kMaxLines) : std::min(m_linesPerPage, m_rowCount);
    m_selectAll = false;
    m_selectedRowId.Empty();
    // The window is created last because OnCreate runs inside this call and already reads the
    // columns, m_linesPerPage and m_listName.
    return CWnd::Create(nullptr, u"PhysicianListForm", kListStyle, rect, owner, id, context);
}

int CSmartList2Ctrl::OnCreate(LPCREATESTRUCT cs) {
    if (CCustWnd::OnCreate(cs) == -1) return -1;
    // The width adds 15 pixels to the columns for the margins. The height leaves room for header
    // and bar: with 10 lines it is 203, while the bar's pictures run from 170 to 202.
    m_width = 15 + SumOfWidths();
    m_height = m_linesPerPage * kLineHeight + 53;
    m_selLine = -1;
    m_hoverLine = -1;
    m_hoverButton = -1;
    m_page = 0;
    for (ExtraIcon& icon : m_icons) {
        icon.command = 0;
        icon.tooltipTextId = 0;
    }
    const platform::ResourceModule* library = GetGraphicsHINSTANCE();
    for (UINT i = 0; i < m_navPictures.size(); ++i) m_navPictures[i].LoadBitmap(IDB_NAV_FIRST + i, library);
    // The bar is laid out here on a screen DC, so that the button rectangles are set before the
    // first paint.
    CDC screen;
    screen.CreateScreenDC();
    LayoutBar(screen);
    return 0;
}

void CSmartList2Ctrl::OnSize(UINT type, int cx, int cy) {
    CCustWnd::OnSize(type, cx, cy);
    // Forces the list back to its computed size. MoveWindow brings a new size message, which then
    // matches and ends the exchange. A width of 0 means that no size has been computed yet.
    if (m_width > 0 && (cx != m_width || cy != m_height))
        MoveWindow(m_creationRect.left, m_creationRect.top, m_width, m_height);
}

BOOL CSmartList2Ctrl::DestroyWindow() {
    m_rows.clear();
    // The tool tip was created with this list as its parent, so it is destroyed while the list's
    // own window still exists.
    if (m_toolTip && m_toolTip->GetSafeHwnd()) m_toolTip->DestroyWindow();
    m_toolTip.reset();
    for (ExtraIcon& icon : m_icons) {
        icon.picture.DeleteObject();
        icon.hoverPicture.DeleteObject();
    }
    return CCustWnd::DestroyWindow();
}

int CSmartList2Ctrl::SumOfWidths() const {
    int sum = 0;
    for (UINT j = 0; j < m_columnCount; ++j) sum += m_columns[j].GetWidth();
    return sum;
}

int CSmartList2Ctrl::SetAttrib(UINT column, const CSmartList2ColumnAttrib& attrib) {
    // Checked against kMaxColumns and not m_columnCount, which is still 0 while columns are
    // described before the first Create.
    if (column >= kMaxColumns) return -1;
    m_columns[column] = attrib;
    m_width = SumOfWidths();
    return 0;
}

// The row does not count towards m_rowCount or the page until InitPage runs; after a batch of rows
// one call is enough. The sort mark is dropped because a row at the end may break the order.
int CSmartList2Ctrl::AddRow(const CSmartList2Row& row) {
    m_rows.push_back(row);
    m_sortedColumn = -1;
    return 0;
}

int CSmartList2Ctrl::DeleteRow(const CString& id) {
    // Removes all rows that share the identifier; finding none is not an error.
    std::erase_if(m_rows, [&](const CSmartList2Row& row) { return row.RowID() == id; });
    InitPage();
    return 0;
}

// m_page and m_selectedRowId are kept. A list that is emptied and refilled before InitPage
// therefore returns to the same page, if it still exists, and the selected row is marked again
// when it is painted.
int CSmartList2Ctrl::EraseAllRows() {
    m_rows.clear();
    m_selLine = -1;
    m_hoverLine = -1;
    m_visibleLines = 0;
    m_rowCount = 0;
    return 0;
}

int CSmartList2Ctrl::LastPage() const {
    // Pages count from 0. With 10 lines, 30 rows give 29 / 10 = 2 and 31 rows give 3.
    // m_linesPerPage must not be 0 once there are rows.
    return m_rowCount > 0 ? (m_rowCount - 1) / m_linesPerPage : 0;
}

int CSmartList2Ctrl::InitPage() {
    m_rowCount = static_cast<int>(m_rows.size());
    // Before Create there are 0 lines per page, and LastPage would divide by it.
    if (m_linesPerPage <= 0) return 0;
    // Rows deleted from the last page would leave it beyond the end, with a negative count of
    // lines: the list then shows its new last page.
    m_page = std::min(m_page, LastPage());
    // With 25 rows and 10 lines, page 2 starts at row 20 and has min(25 - 20, 10) = 5 visible
    // lines.
    const int first = m_page * m_linesPerPage;
    m_visibleLines = std::clamp(m_rowCount - first, 0, m_linesPerPage);
    // All kMaxLines entries are rewritten, so identifiers from a fuller page do not linger behind
    // a short one.
    for (int k = 0; k < static_cast<int>(kMaxLines); ++k)
        m_pageRowIds[k] = k < m_visibleLines ? m_rows[first + k].RowID() : CString();
    return 0;
}

int CSmartList2Ctrl::GetRow(UINT n, CSmartList2Row& out) const {
    if (n >= m_rows.size()) return -1;
    out = m_rows[n];
    return 0;
}

int CSmartList2Ctrl::GetRowNumber(UINT& count) const {
    // This is the count taken when the page was last set up, so rows added since then are not in
    // it.
    count = static_cast<UINT>(m_rowCount);
    return 0;
}

// Call this after Create, which empties the selection. The page shown is the one that holds the
// row: position 23 with 10 lines gives page 2. Among duplicates the last one decides the page, and
// an unknown identifier leads to page 0. The owner gets no message.
int CSmartList2Ctrl::SetSelectedRow(const CString& id) {
    m_selectedRowId = id;
    m_selLine = -1;
    m_selectAll = false;
    int position = -1;
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i)
        if (m_rows[i].RowID() == id) position = i;
    m_page = position >= 0 && m_linesPerPage > 0 ? position / m_linesPerPage : 0;
    InitPage();
    if (m_hWnd) Invalidate(FALSE);
    return 0;
}

bool CSmartList2Ctrl::GetSelectedRowID(CString& id) const {
    id = m_selectedRowId;
    return !id.IsEmpty();
}

int CSmartList2Ctrl::SetSelectingParam(int param) {
    // Passed back to the owner as lParam in the selection, click and double-click messages.
    m_selectingParam = param;
    return 0;
}

int CSmartList2Ctrl::SelectAllRows() {
    // Sets the flag without a repaint. The next click on a line or a call of SetSelectedRow clears
    // it.
    m_selectAll = true;
    return 0;
}

// Sends row n to the end and shifts the later rows up by one. m_pageRowIds is out of step until
// InitPage runs, which SortColumn does once its sort is finished.
int CSmartList2Ctrl::SortRow(UINT n) {
    if (n >= m_rows.size()) return -1;
    CSmartList2Row moved = std::move(m_rows[n]);
    m_rows.erase(m_rows.begin() + n);
    m_rows.push_back(std::move(moved));
    return 0;
}

int CSmartList2Ctrl::SortColumn(UINT column) {
    if (column >= kMaxColumns) return -1;
    m_sortedColumn = static_cast<int>(column);
    m_page = 0;
    const int sortId = m_columns[column].GetSortID();
    if (sortId != 0) {
        // The owner does this sort. It receives the column's own message with lParam column + 100,
        // so 102 for column 2. Rows and page identifiers are not touched here.
        Notify(static_cast<UINT>(sortId), static_cast<LPARAM>(column) + 100);
        return 0;
    }
    // Move the upper row of the first unordered pair to the end and scan again. Rows with equal
    // keys do not keep their order; a pair that lacks the cell counts as ordered.
    bool moved = true;
    // Keys 2, 3, 1 become 2, 1, 3, then 1, 3, 2, then 1, 2, 3; a further scan finds no unordered
    // pair and ends the loop.
    while (moved) {
        moved = false;
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number for an
        // empty list.
        for (UINT i = 0; i + 1 < m_rows.size(); ++i) {
            const CSmartList2Cell* upper = m_rows[i].CellAt(column);
            const CSmartList2Cell* lower = m_rows[i + 1].CellAt(column);
            // The comparison has to be strict: if equal keys counted as unordered, two of them
            // would change places for ever.
            if (upper && lower && *upper > *lower) {
                SortRow(i);
                moved = true;
                // SortRow has changed m_rows, so upper, lower and the index no longer fit; the
                // scan starts again from the top.
                break;
            }
        }
    }
    InitPage();
    if (m_hWnd) Invalidate();
    return 0;
}

LRESULT CSmartList2Ctrl::Notify(UINT message, LPARAM lParam) {
    if (!m_owner || !m_owner->GetSafeHwnd()) return 0;
    // wParam carries the list's id, which lets an owner tell several lists apart. SendMessage
    // returns only after the owner has handled the message, so callers update the selection first
    // for the owner to read.
    return m_owner->SendMessage(message, static_cast<WPARAM>(m_listId), lParam);
}

int CSmartList2Ctrl::IncrementSelLine() {
    if (m_selLine < m_visibleLines - 1) {
        InvalidateLine(m_hoverLine);
        InvalidateLine(m_selLine);
        InvalidateLine(m_selLine + 1);
        m_hoverLine = -1;
        ++m_selLine;
        m_selectedRowId = m_pageRowIds[m_selLine];
        Notify(UM_LIST_SEL_CHANGED, m_selectingParam);
    } else if (m_selLine >= 0 && m_selLine == m_visibleLines - 1 && m_page < LastPage()) {
        ++m_page;
        InitPage();
        InvalidatePageText();
        InvalidateAllLines();
        m_selLine = 0;
        m_selectedRowId = m_pageRowIds[0];
        Notify(UM_LIST_SEL_CHANGED, m_selectingParam);
    }
    return 0;
}

int CSmartList2Ctrl::DecrementSelLine() {
    // Unlike the step down, this does nothing while no line is selected.
    if (m_selLine > 0) {
        InvalidateLine(m_hoverLine);
        InvalidateLine(m_selLine);
        InvalidateLine(m_selLine - 1);
        m_hoverLine = -1;
        --m_selLine;
        m_selectedRowId = m_pageRowIds[m_selLine];
        Notify(UM_LIST_SEL_CHANGED, m_selectingParam);
    } else if (m_selLine == 0 && m_page > 0) {
        --m_page;
        InitPage();
        InvalidatePageText();
        InvalidateAllLines();
        // m_visibleLines already describes the previous page here, because InitPage has run; the
        // step lands on that page's last line.
        m_selLine = m_visibleLines - 1;
        m_selectedRowId = m_pageRowIds[m_selLine];
        Notify(UM_LIST_SEL_CHANGED, m_selectingParam);
    }
    return 0;
}

// Call this after Create, since OnCreate resets the commands and tip texts and the tool tip needs
// a window. The picture's id doubles as the command sent on a click. A picture that fails to load
// still returns 0, but its slot is neither drawn nor clickable.
int CSmartList2Ctrl::AddExtraIcon(int slot, int pictureId, int hoverPictureId, bool needsSelection,
                                  UINT tooltipTextId) {
    if (slot < 0 || slot >= kExtraIconSlots) return -1;
    ExtraIcon& icon = m_icons[slot];
    icon.picture.DeleteObject();
    icon.hoverPicture.DeleteObject();
    icon.picture.LoadBitmap(static_cast<UINT>(pictureId));
    icon.hoverPicture.LoadBitmap(static_cast<UINT>(hoverPictureId));
    icon.command = pictureId;
    icon.needsSelection = needsSelection;
    icon.tooltipTextId = tooltipTextId;
    if (tooltipTextId != 0 && !m_toolTip && m_hWnd) {
        m_toolTip = std::make_unique<CToolTipCtrl>();
        if (!m_toolTip->Create(this, TTS_ALWAYSTIP)) m_toolTip.reset();
    }
    return 0;
}

LRESULT CSmartList2Ctrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_toolTip && m_toolTip->GetSafeHwnd()) {
        // The tool tip sees the mouse only through messages relayed to it, so each message is
        // passed on before the list handles it.
        MSG msg{m_hWnd, message, wParam, lParam, 0, {}};
        m_toolTip->RelayEvent(&msg);
    }
    return CCustWnd::WindowProc(message, wParam, lParam);
}

int CSmartList2Ctrl::GetFormatStyle(const CString& format) {
    std::array<int, 3> d{-1, -1, -1};
    int found = 0;
    // In "Displaying %s %d-%d of %d" the name is at 11 and the numbers at 14, 17 and 23, so the
    // style is 1. Searching on from at + 2 steps past the "%d" just found.
    for (int at = format.Find(u"%d"); at >= 0 && found < 3; at = format.Find(u"%d", at + 2)) d[found++] = at;
    const int s = format.Find(u"%s");
    if (found < 2 || s < 0) return -1;
    if (s < d[0]) return 1;
    if (s < d[1]) return 2;
    if (d[2] >= 0 && s < d[2]) return 3;
    return 4;
}

int CSmartList2Ctrl::GetControlSize(CSize& size) const {
    size = CSize(m_width, m_height);
    return 0;
}

CString CSmartList2Ctrl::GetPageText() const {
    CString format;
    if (!format.LoadString(IDS_PAGE_TEXT)) return {};
    const int style = GetFormatStyle(format);
    if (style < 0) return {};
    int numbers[3] = {0, 0, 0};
    // Page 2 of 25 rows with 10 lines gives 21, 25 and 25; an empty list keeps the three zeros.
    if (m_rowCount > 0) {
        numbers[0] = m_page * m_linesPerPage + 1;
        numbers[1] = m_page * m_linesPerPage + m_visibleLines;
        numbers[2] = m_rowCount;
    }
    int numberCount = 0;
    for (int at = format.Find(u"%d"); at >= 0 && numberCount < 3; at = format.Find(u"%d", at + 2)) ++numberCount;
    // The numbers in the order of the "%d", the name at its own place among them.
    std::vector<FormatArg> args;
    for (int i = 0; i < numberCount; ++i) {
        // The name goes before number style - 1, counted from 0: style 2 gives first number, name,
        // second number. The arguments must follow the order of the format's placeholders.
        if (i == style - 1) args.push_back(MakeFormatArg(m_listName));
        args.push_back(MakeFormatArg(numbers[i]));
    }
    // Style 4 puts the name after all the numbers, a place the loop does not reach.
    if (style - 1 >= numberCount) args.push_back(MakeFormatArg(m_listName));
    CString text;
    text.FormatV(format.GetString(), args.data(), args.size());
    return text;
}

CRect CSmartList2Ctrl::GetTitleRect(UINT column) const {
    // With widths 100 and 60, column 1 spans x from 105 to 165. OnPaint takes the left edge of the
    // cells from here too, which keeps them under their titles.
    int x = kLeft;
    for (UINT j = 0; j < column && j < m_columnCount; ++j) x += m_columns[j].GetWidth();
    return CRect(x, kHeaderTop, x + (column < m_columnCount ? m_columns[column].GetWidth() : 0), kHeaderBottom);
}

CRect CSmartList2Ctrl::GetLineRect(int line) const {
    if (line < 0 || line >= m_linesPerPage) return CRect();
    const int top = kHeaderBottom + kLineHeight * line;
    return CRect(kLeft, top, kLeft + SumOfWidths(), top + kLineHeight);
}

CRect CSmartList2Ctrl::GetButtonRect(int button) const {
    if (button < 0 || button >= static_cast<int>(m_buttonRects.size())) return CRect();
    return m_buttonRects[button];
}

// The bar's places depend on the width of the list name in the bar's font.
void CSmartList2Ctrl::LayoutBar(CDC& dc) {
    CFont* old = dc.SelectObject(&m_fonts[2]);
    const int nameWidth = dc.GetTextExtent(m_listName).cx;
    const int textHeight = dc.GetTextExtent(GetPageText().IsEmpty() ? CString(u"0") : GetPageText()).cy;
    dc.SelectObject(old);
    const int barTop = m_linesPerPage * kLineHeight + 20;
    // For a name 100 pixels wide the next and last buttons stand at 337 and 371, and the extra
    // icons at 439, 507 and so on.
    const int xs[kNavCount] = {12, 46, nameWidth + 237, nameWidth + 271};
    for (int b = 0; b < kNavCount; ++b) m_buttonRects[b] = CRect(xs[b], barTop, xs[b] + kPicture, barTop + kPicture);
    for (int s = 0; s < kExtraIconSlots; ++s) {
        const int x = nameWidth + 339 + 68 * s;
        m_buttonRects[kNavCount + s] = CRect(x, barTop, x + kPicture, barTop + kPicture);
    }
    // barTop + 16 is the middle of the 32-pixel pictures, so the text is centred on them.
    m_pageTextRect = CRect(80, barTop + 16 - textHeight / 2, nameWidth + 235, barTop + 16 + textHeight / 2);
}

CString CSmartList2Ctrl::FitText(CDC& dc, const CString& text, int width) {
    if (dc.GetTextExtent(text).cx < width) return text;
    CString base = text;
    while (!base.IsEmpty()) {
        // Drops one character at a time and measures again with the dots. If nothing fits, the
        // dots alone are returned, whatever their width.
        base = base.Left(base.GetLength() - 1);
        const CString shown = base + u"..";
        if (dc.GetTextExtent(shown).cx < width) return shown;
    }
    return u"..";
}

void CSmartList2Ctrl::DrawPicture(CDC& dc, CBitmap& picture, int x, int y) {
    if (!picture.GetSafeHandle()) return;
    // Needs the m_memDC that OnPaint creates. The picture is selected out again afterwards,
    // because GDI allows a bitmap in only one DC at a time and cannot delete it while selected.
    m_pOldObject = m_memDC.SelectObject(&picture);
    dc.BitBlt(x, y, kPicture, kPicture, &m_memDC, 0, 0, SRCCOPY);
    m_memDC.SelectObject(m_pOldObject);
}

bool CSmartList2Ctrl::IconAvailable(int slot) const {
    // Painting and clicking both ask here, so an icon that is hidden for want of a selection does
    // not react to a click either.
    return m_icons[slot].picture.GetSafeHandle() && (m_selLine != -1 || !m_icons[slot].needsSelection);
}

void CSmartList2Ctrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CPen outline(PS_SOLID, 1, kOutline);
    m_pOldPen = dc.SelectObject(&outline);
    m_pOldBrush = static_cast<CBrush*>(dc.SelectStockObject(WHITE_BRUSH));
    m_pOldFont = dc.GetCurrentFont();
    dc.Rectangle(&client);
    m_memDC.CreateCompatibleDC(&dc);
    dc.SetBkMode(TRANSPARENT);
    LayoutBar(dc);

    // Header.
    const int sum = SumOfWidths();
    dc.SelectObject(&m_pens[7]);
    dc.Rectangle(kLeft, kHeaderTop, kLeft + sum, kHeaderBottom);
    dc.SelectObject(&m_fonts[1]);
    CString measure;
    measure.LoadString(IDS_HEADER_MEASURE);
    // One sample text sets the height for all titles, which keeps them on the same level; 12 is
    // the middle of the header, between 5 and 19.
    const int h = dc.GetTextExtent(measure).cy;
    for (UINT j = 0; j < m_columnCount; ++j) {
        dc.SetTextColor(static_cast<int>(j) == m_sortedColumn ? m_textColour2 : m_textColour);
        dc.TextOut(GetTitleRect(j).left + 2, 12 - h / 2, m_columns[j].GetTitle());
    }

    // Lines. An empty selection is none, even for rows that carry no identifier.
    dc.SetTextColor(RGB(0, 0, 0));
    const int first = m_page * m_linesPerPage;
    for (int k = 0; k < m_linesPerPage; ++k) {
        const CSmartList2Row* row = first + k < static_cast<int>(m_rows.size()) ? &m_rows[first + k] : nullptr;
        // The order of these cases sets their rank: selection before hover, hover before the
        // stripes.
        if (k < m_visibleLines && row &&
            ((!m_selectedRowId.IsEmpty() && row->RowID() == m_selectedRowId) || m_selectAll)) {
            dc.SelectObject(&m_pens[2]);
            dc.SelectObject(&m_brushes[4]);
            // Turns the selected identifier back into a line number after sorting or paging. This
            // must precede the drawing of the icons, as IconAvailable reads m_selLine. With all
            // rows selected it ends at the last visible line.
            m_selLine = k;
        } else if (k == m_hoverLine) {
            dc.SelectObject(&m_pens[1]);
            dc.SelectObject(&m_brushes[0]);
        } else if (k % 2 == 1) {
            dc.SelectObject(&m_pens[4]);
            dc.SelectObject(&m_brushes[2]);
        } else {
            // Style 1 fills even lines plainly, as the odd ones.
            dc.SelectObject(&m_pens[m_style == 1 ? 4 : 6]);
            dc.SelectObject(&m_brushes[m_style == 1 ? 2 : 1]);
        }
        const CRect line = GetLineRect(k);
        dc.Rectangle(&line);
        // Lines without a row still get their stripe, but no text.
        if (!row || k >= m_visibleLines) continue;
        int tallest = 0;
        for (UINT j = 0; j < m_columnCount; ++j) {
            const CSmartList2Cell* cell = row->CellAt(j);
            if (!cell) continue;
            CString text;
            cell->GetCellStr(text);
            const int width = m_columns[j].GetWidth();
            tallest = std::max(tallest, static_cast<int>(dc.GetTextExtent(text).cy));
            dc.TextOut(GetTitleRect(j).left + 2, line.top - tallest / 2 + 7, FitText(dc, text, width));
        }
    }

    // Column lines.
    dc.SelectObject(&m_pens[7]);
    const int bottom = m_linesPerPage * kLineHeight + kHeaderBottom;
    int x = kLeft;
    // Runs to m_columnCount inclusive: three columns need four lines, the last one closing the
    // right edge.
    for (UINT j = 0; j <= m_columnCount; ++j) {
        dc.MoveTo(x, kHeaderTop);
        dc.LineTo(x, bottom);
        if (j < m_columnCount) x += m_columns[j].GetWidth();
    }
    dc.MoveTo(kLeft, bottom);
    dc.LineTo(kLeft + sum, bottom);

    // Navigation bar.
    const int navIds[kNavCount][2] = {{0, 4}, {1, 6}, {2, 7}, {3, 5}};  // picture, hovered picture
    for (int b = 0; b < kNavCount; ++b)
        DrawPicture(dc, m_navPictures[navIds[b][m_hoverButton == b ? 1 : 0]], m_buttonRects[b].left,
                    m_buttonRects[b].top);
    dc.SelectObject(&m_fonts[2]);
    dc.SetTextColor(m_textColour);
    const CString pageText = GetPageText();
    if (!pageText.IsEmpty()) dc.TextOut(m_pageTextRect.left, m_pageTextRect.top, pageText);

    // Extra icons.
    for (int s = 0; s < kExtraIconSlots; ++s) {
        if (m_toolTip && m_icons[s].tooltipTextId != 0) {
            const UINT_PTR tool = static_cast<UINT_PTR>(s) + 1;
            // LayoutBar may have moved the icons, so each tool is removed and added again with its
            // current rectangle. Ids start at 1 because MFC expects a non-zero id for a tool with
            // a rectangle.
            m_toolTip->DelTool(this, tool);
            m_toolTip->AddTool(this, m_icons[s].tooltipTextId, &m_buttonRects[kNavCount + s], tool);
        }
        if (!IconAvailable(s)) continue;
        ExtraIcon& icon = m_icons[s];
        // Without a loaded hover picture the normal one stays in use under the mouse.
        const bool hovered = m_hoverButton == kNavCount + s && icon.hoverPicture.GetSafeHandle();
        DrawPicture(dc, hovered ? icon.hoverPicture : icon.picture, m_buttonRects[kNavCount + s].left,
                    m_buttonRects[kNavCount + s].top);
    }

    if (m_toolTip) m_toolTip->Activate(TRUE);

    // The DC gets its original objects back before it goes, so the shared fonts, pens and brushes
    // are no longer selected in it. m_memDC is deleted so that the next paint can create it
    // afresh.
    dc.SelectObject(m_pOldFont);
    dc.SelectObject(m_pOldPen);
    dc.SelectObject(m_pOldBrush);
    m_memDC.DeleteDC();
}

int CSmartList2Ctrl::LineAt(CPoint point) const {
    // Looks at visible lines only, so the blank lines below the last row cannot be hovered or
    // selected.
    for (int k = 0; k < m_visibleLines; ++k)
        if (GetLineRect(k).PtInRect(point)) return k;
    return -1;
}

int CSmartList2Ctrl::ButtonAt(CPoint point) const {
    for (int b = 0; b < static_cast<int>(m_buttonRects.size()); ++b) {
        // Each slot has a rectangle, even one without a picture, so empty slots must be passed
        // over.
        if (b >= kNavCount && !m_icons[b - kNavCount].picture.GetSafeHandle()) continue;
        if (m_buttonRects[b].PtInRect(point)) return b;
    }
    return -1;
}

void CSmartList2Ctrl::InvalidateLine(int line) {
    if (m_hWnd && line >= 0) {
        const CRect r = GetLineRect(line);
        // No background erase is asked for, as OnPaint fills the whole area itself; this avoids
        // flicker.
        InvalidateRect(&r, FALSE);
    }
}

void CSmartList2Ctrl::InvalidateButton(int button) {
    if (m_hWnd && button >= 0) InvalidateRect(&m_buttonRects[button], FALSE);
}

void CSmartList2Ctrl::InvalidateIcons() {
    // A change of selection can show or hide icons that need one, so all slots are repainted.
    for (int s = 0; s < kExtraIconSlots; ++s) InvalidateButton(kNavCount + s);
}

void CSmartList2Ctrl::InvalidatePageText() {
    if (m_hWnd) InvalidateRect(&m_pageTextRect, FALSE);
}

void CSmartList2Ctrl::InvalidateAllLines() {
    for (int k = 0; k < m_linesPerPage; ++k) InvalidateLine(k);
}

void CSmartList2Ctrl::OnMouseMove(UINT flags, CPoint point) {
    const int line = LineAt(point);
    // Repaints only when the mouse enters another line, and then both the line left and the line
    // entered.
    if (line != m_hoverLine) {
        InvalidateLine(m_hoverLine);
        m_hoverLine = line;
        InvalidateLine(m_hoverLine);
    }
    const int button = ButtonAt(point);
    if (button != m_hoverButton) {
        InvalidateButton(m_hoverButton);
        m_hoverButton = button;
        InvalidateButton(m_hoverButton);
    }
    CCustWnd::OnMouseMove(flags, point);
}

void CSmartList2Ctrl::OnLButtonDown(UINT flags, CPoint point) {
    for (UINT j = 0; j < m_columnCount; ++j) {
        if (!GetTitleRect(j).PtInRect(point)) continue;
        const int before = m_sortedColumn;
        SortColumn(j);
        // When the owner sorts, SortColumn returns without a repaint, yet the title colours have
        // changed.
        if (before != m_sortedColumn) Invalidate();
    }
    // Painting with all rows selected leaves m_selLine at the last visible line. Without this
    // reset, a click on that line would count as a second click and clear the selection instead of
    // choosing the line.
    if (m_selectAll) m_selLine = -1;

    const int i = LineAt(point);
    if (i >= 0) {
        const int b = m_selLine;
        m_selLine = i;
        if (m_selectAll) {
            m_selectAll = false;
            Invalidate();
        }
        if (b != -1) {
            m_selectedRowId.Empty();
            InvalidateLine(b);
        }
        // A click on the line already selected clears the selection, and the owner gets
        // UM_LIST_ITEM_CLICKED instead of a selection change.
        if (i == b) {
            m_selLine = -1;
            Notify(UM_LIST_ITEM_CLICKED, m_selectingParam);
        } else {
            m_selectedRowId = m_pageRowIds[i];
            InvalidateLine(i);
            InvalidateLine(b);
            m_selLine = i;
            Notify(UM_LIST_SEL_CHANGED, m_selectingParam);
        }
        InvalidateIcons();
    }

    const int button = ButtonAt(point);
    if (button >= 0 && button < kNavCount) {
        int page = m_page;
        if (button == 0)
            page = 0;
        else if (button == 1 && m_page > 0)
            page = m_page - 1;
        else if (button == 2 && m_page < LastPage())
            page = m_page + 1;
        else if (button == 3 && m_rowCount > 0)
            page = LastPage();
        // The buttons at the ends of the list do nothing.
        if (page != m_page) {
            m_page = page;
            InvalidateAllLines();
            InvalidatePageText();
            // Only the line number is dropped. m_selectedRowId stays, so OnPaint marks the row
            // again when its page comes back.
            m_selLine = -1;
            InitPage();
        }
    } else if (button >= kNavCount && IconAvailable(button - kNavCount)) {
        Notify(UM_LIST_CLICK, m_icons[button - kNavCount].command);
    }
    CCustWnd::OnLButtonDown(flags, point);
}

void CSmartList2Ctrl::OnLButtonDblClk(UINT flags, CPoint point) {
    const int i = LineAt(point);
    if (i >= 0) {
        // Windows delivers the first press of a double click to OnLButtonDown, which clears the
        // selection if the line was already selected. Setting it again here means the owner finds
        // the row selected in either case.
        m_selectedRowId = m_pageRowIds[i];
        m_selLine = i;
        InvalidateLine(i);
        Notify(UM_LIST_DBLCLK, m_selectingParam);
    }
    CCustWnd::OnLButtonDblClk(flags, point);
}
