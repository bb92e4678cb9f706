/*
 * Wraps one waveform graph as a titled pane, passing channel set-up, data, display range, cursor
 * and PDF work on to m_graph, which holds that state. Added here are two owned fonts, integer
 * conversions at the interface, a bounds check on times and a count of paintings. Channels come
 * first, because zones, twins and second units refer to them by index. A fill ends in
 * AdjustControlsToData, while a resize, or a paint with the all-zero rectangle, goes through
 * DefineControlsRect for the layout.
 */
#include "common/waveforms/CBarTitledWaveForm.h"

#include "platform/core/CException.h"

namespace {

// A negative height asks GDI for the height of the characters rather than of the cell, so -12
// means 12 logical units without the internal leading.
void MakeArial(CFont& font, int height) {
    font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    NONANTIALIASED_QUALITY, 0, u"Arial");
}

}  // namespace

CBarTitledWaveForm::CBarTitledWaveForm(CString title, double titleFontSize, TXT_FONT_STYLE style, TXT_ALIGN hAlign,
                                       TXT_ALIGN vAlign)
    : CBarTitledView(std::move(title), titleFontSize, style, hAlign, vAlign) {
    MakeArial(m_smallFont, -12);
    MakeArial(m_largeFont, -18);
}

CBarTitledWaveForm::~CBarTitledWaveForm() {
    // The destructor body runs before the members are destroyed, so the graph and both fonts are
    // still whole here. m_legendFont is only pointed to and must not be deleted with them.
    m_graph.ClearData();
    m_largeFont.DeleteObject();
    m_smallFont.DeleteObject();
}

void CBarTitledWaveForm::DrawContent(CDC& dc, CRect rect) {
    // The layout is settled first because the drawing below needs the graph's rectangle. With the
    // all-zero rectangle it is worked out again on each paint, so DefineControlsRect has to bear
    // repeated calls.
    if (rect == CRect(0, 0, 0, 0))
        DefineControlsRect();
    else
        m_graph.SetDisplayRectDC(dc, rect, 0);
    // Later calls paint over earlier ones: context at the back, then the data, then the cursor on
    // top.
    m_graph.DrawGraphContextDC(dc, m_legendFont);
    m_graph.DrawGraphDataDC(dc, m_legendFont);
    m_graph.DrawCursorDC(dc, false);
    ++m_drawCount;
}

void CBarTitledWaveForm::OnSize(UINT, int, int) {
    // Default hands the current message to the standard window procedure before the layout runs.
    // The size arguments are not used, so DefineControlsRect has to find the new size itself.
    Default();
    DefineControlsRect();
}

void CBarTitledWaveForm::ResizeControl(CWnd& control, int left, int top, int right, int bottom, bool repaint) {
    if (!control.GetSafeHwnd()) return;
    // MoveWindow wants a width and a height, not edges: left 10 and right 110 give a width of 100.
    control.MoveWindow(left, top, right - left, bottom - top, repaint ? TRUE : FALSE);
}

void CBarTitledWaveForm::AddChannel(BYTE importance, CString name, CHANNEL_TYPE type, CColor colour, CFont* font,
                                    CString unit, CString yLegendTagFormat, bool yLegendInt, double yMin, double yMax,
                                    double yStep, double offset, double scale, bool normalPosNameTag) {
    CWaveFormChannel channel(m_graph, std::move(name), type, colour, font, std::move(unit), std::move(yLegendTagFormat),
                             yLegendInt, yMin, yMax, yStep, offset, scale, normalPosNameTag);
    m_graph.AddChannel(channel);
    // The importance is no constructor argument, so it is set afterwards on the graph's own
    // channel. That channel is taken to be the last one: after the third addition the count is 3
    // and the index 2.
    m_graph.GetChannel(m_graph.GetChannelCount() - 1).SetImportance(importance);
}

void CBarTitledWaveForm::AddPropagationZone(int index, const CWaveFormChannel* zone) {
    m_graph.AddPropagationZone(index, zone);
}

void CBarTitledWaveForm::AddSecondUnit(int index, CString unit, CString valueFormat, double factor) {
    m_graph.GetChannel(index).SetSecondUnit(std::move(unit), std::move(valueFormat), factor);
}

void CBarTitledWaveForm::SetAbsGradEachMinute() {
    m_graph.SetAbsGradEachMinute();
}

void CBarTitledWaveForm::SetLegendFont(CFont* font) {
    m_legendFont = font;
}

void CBarTitledWaveForm::ClearPropagationZone(int index) {
    m_graph.ClearPropagationZone(index);
}

// Compared unsigned: a start above 2^31 is past the end too, never a negative start that would
// be taken as it is and put the view outside the time stamps.
void CBarTitledWaveForm::SetStartOfDisplayDC(UINT n) {
    m_graph.SetStartOfDisplayDC(n);
}

void CBarTitledWaveForm::SetDiplayedPointCountDC(UINT n) {
    m_graph.SetDiplayedPointCountDC(n, true);
}

void CBarTitledWaveForm::SetCursorPosInDtArray(UINT index) {
    m_graph.SetCursorPosInDtArray(static_cast<int>(index));
}

bool CBarTitledWaveForm::FillData(CArray<CMyOleDateTime>& times, CArray<CArray<UINT>*>& channelValues,
                                  CArray<bool>& enabled) {
    CArray<CMilliSecDateTime> stamps;
    // The array gets its full size first because the loop writes through a raw pointer, which
    // holds only while the array is not resized.
    stamps.SetSize(times.GetSize());
    CMilliSecDateTime* out = stamps.GetData();
    const CMyOleDateTime* in = times.GetData();
    for (INT_PTR k = 0; k < times.GetSize(); ++k) out[k].Dt() = in[k];
    const bool rejected = m_graph.FillData(stamps, enabled, channelValues);
    // This runs after a rejected fill too, so an override must cope with an empty graph. The
    // counter is cleared after it, so a painting set off by the adjustment is not counted.
    AdjustControlsToData();
    m_drawCount = 0;
    return rejected;
}

// Both overloads go straight to the graph and neither calls the other, so a derived pane that adds
// behaviour to fills has to override both. Note that the last two parameters are swapped between
// them.
bool CBarTitledWaveForm::FillData(CArray<CMilliSecDateTime>& times, CArray<bool>& enabled,
                                  CArray<CArray<UINT>*>& channelValues) {
    const bool rejected = m_graph.FillData(times, enabled, channelValues);
    AdjustControlsToData();
    return rejected;
}

void CBarTitledWaveForm::ClearData() {
    m_graph.ClearData();
}

int CBarTitledWaveForm::GetCursorPosInDtArray() const {
    return m_graph.GetCursorPosInDtArray();
}

int CBarTitledWaveForm::GetChannelCount() const {
    return m_graph.GetChannelCount();
}

int CBarTitledWaveForm::GetTotalValueCount() const {
    return m_graph.GetTotalValueCount();
}

int CBarTitledWaveForm::GetStartOfDisplayDC() const {
    return static_cast<int>(m_graph.GetStartOfDisplayDC());
}

int CBarTitledWaveForm::GetDisplayedPointCountDC() const {
    return static_cast<int>(m_graph.GetDisplayedPointCountDC());
}

const CWaveFormChannel& CBarTitledWaveForm::GetChannel(int index) const {
    return m_graph.GetChannel(index);
}

void CBarTitledWaveForm::SetTwinChannel(int index, int twin) {
    // The link is made with the address of the graph's own channel. CWaveFormChannel::SetTwin
    // keeps such an address without owning it, so it is good only while that channel stays in
    // place.
    const CWaveFormChannel* other = &m_graph.GetChannel(twin);
    m_graph.SetTwin(index, other);
}

CMyOleDateTime CBarTitledWaveForm::GetTimeAt(long index) const {
    // An index equal to the count is already outside, and an empty graph rejects every index. Once
    // past the test the value is below an int count, so the narrowing cast loses nothing.
    if (index < 0 || index >= m_graph.GetTotalValueCount()) AfxThrowInvalidArgException();
    return m_graph.GetTimeAt(static_cast<int>(index));
}

void CBarTitledWaveForm::SetPDFTitle(CString& title) {
    m_graph.SetPDFTitle(title);
}

void CBarTitledWaveForm::SetPDFPointsToDisplay(UINT first, UINT count) {
    m_graph.SetPDFPointsToDisplay(first, count);
}

void CBarTitledWaveForm::SetPDFMaxPageSize(UINT n) {
    m_graph.SetPDFMaxPageSize(n);
}

void CBarTitledWaveForm::DrawWaveFormPartPDF(CPDFDocument& doc) {
    // The page size has to be set before drawing, since it fixes the scale. The overload with
    // start and count leaves the page size alone and draws with whatever was set before.
    m_graph.SetPDFMaxPageSize(m_graph.GetDisplayedPointCountDC());
    m_graph.DrawWaveFormPartPDF(doc, m_graph.GetStartOfDisplayDC(), m_graph.GetDisplayedPointCountDC());
}

void CBarTitledWaveForm::DrawWaveFormPartPDF(CPDFDocument& doc, UINT start, UINT count) {
    m_graph.DrawWaveFormPartPDF(doc, start, count);
}

void CBarTitledWaveForm::ExportPDF(CPDFDocument& doc, double& y, CUIntArray& counts) {
    m_graph.ExportPDF(doc, y, counts);
}

void CBarTitledWaveForm::ExportPDF(CPDFDocument& doc, double& y, UINT pageSize) {
    m_graph.ExportPDF(doc, y, pageSize);
}
