// Weak stand-ins for the waveform drawing members while their files are being written: a real
// definition anywhere in the library replaces each one. This file goes once all have landed.
#include "common/reports/CPDFDocument.h"
#include "common/waveforms/CWaveFormGraph.h"

#define HERON_PENDING __attribute__((weak))

HERON_PENDING void CWaveFormChannel::DrawDataDC(CDC&, long, long) {}
HERON_PENDING void CWaveFormChannel::DrawContextDC(CDC&) {}
HERON_PENDING void CWaveFormChannel::DrawYAxisLegendDC(CDC&, bool) {}
HERON_PENDING void CWaveFormChannel::ClearDisplayRectDC(CDC&, bool) {}
HERON_PENDING void CWaveFormChannel::UpdateCursorPosDC(CDC&, long, int, bool) {}
HERON_PENDING void CWaveFormChannel::UpdateSelectionDC(CDC&, int, int, bool) {}
HERON_PENDING CString CWaveFormChannel::GetMaxYLegendTag() const { return {}; }
HERON_PENDING CSize CWaveFormChannel::GetMaxLegendStringSize(CDC&) { return {}; }
// Answers with the channel's own "no data" text, so a caller can show the result as it is.
HERON_PENDING CString CWaveFormChannel::GetValueTagAt(UINT) const { return kNoData; }
HERON_PENDING void CWaveFormChannel::DrawDataPDF(CPDFDocument&, double, UINT, UINT) {}
HERON_PENDING void CWaveFormChannel::DrawContextPDF(CPDFDocument&, double) {}

// A reference has to be returned, so it is bound to a member, which outlives the call; the
// rectangle itself is left unchanged.
HERON_PENDING CRect& CWaveFormGraph::SetDisplayRectDC(CDC&, const CRect&, int) { return m_rectScroll; }
HERON_PENDING void CWaveFormGraph::DrawGraphContextDC(CDC&, CFont*) {}
HERON_PENDING void CWaveFormGraph::DrawGraphDataDC(CDC&, CFont*) {}
HERON_PENDING void CWaveFormGraph::DrawCursorDC(CDC&, bool) {}
HERON_PENDING void CWaveFormGraph::DrawSelectionDC(CDC&, bool) {}
HERON_PENDING void CWaveFormGraph::DrawDisableMaskDC(CDC&) {}
HERON_PENDING bool CWaveFormGraph::MoveCursor(CDC&, CPoint) { return false; }
HERON_PENDING CString CWaveFormGraph::GetValueTagAt(CPoint) const { return CWaveFormChannel::kNoData; }
HERON_PENDING UINT CWaveFormGraph::GetPosInTimeAxisFromX(UINT) const { return 0; }
HERON_PENDING int CWaveFormGraph::GetPosInDtArray(const CMilliSecDateTime&) const { return -1; }
HERON_PENDING void CWaveFormGraph::RepaintFromStateDC(CDC&, const CWaveFormChannel*) {}
HERON_PENDING void CWaveFormGraph::DrawXAxisLegendDC(CDC&, CFont*) {}
HERON_PENDING void CWaveFormGraph::ClearXAxisLegendDC(CDC&) {}
HERON_PENDING int CWaveFormGraph::GetXDCPosFromPosInDTArray(int) const { return 0; }
HERON_PENDING void CWaveFormGraph::ExportPDF(CPDFDocument&, double&, UINT) {}
HERON_PENDING void CWaveFormGraph::ExportPDF(CPDFDocument&, double&, CUIntArray&) {}
HERON_PENDING void CWaveFormGraph::DrawWaveFormPartPDF(CPDFDocument&) {}
HERON_PENDING void CWaveFormGraph::DrawWaveFormPartPDF(CPDFDocument&, UINT, UINT) {}
