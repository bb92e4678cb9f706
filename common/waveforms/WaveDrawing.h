#pragma once
// What the waveform drawings share: putting back what a step changed on a device context (also
// when a fault leaves the step early), and the colours and font of the printed pages.

#include "common/base/CColor.h"
#include "common/reports/CPDFDocument.h"
#include "platform/ui/CDC.h"

namespace wave {

template <class T>
class Selected {
public:
    Selected(CDC& dc, T* object) : m_dc(dc), m_old(object ? dc.SelectObject(object) : nullptr) {}
    ~Selected() {
        if (m_old) m_dc.SelectObject(m_old);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    CDC& m_dc;
    T* m_old;
};

class KeptRop {
public:
    KeptRop(CDC& dc, int rop) : m_dc(dc), m_old(dc.SetROP2(rop)) {}
    ~KeptRop() { m_dc.SetROP2(m_old); }
    KeptRop(const KeptRop&) = delete;
    KeptRop& operator=(const KeptRop&) = delete;

private:
    CDC& m_dc;
    int m_old;
};

class KeptBkMode {
public:
    KeptBkMode(CDC& dc, int mode) : m_dc(dc), m_old(dc.SetBkMode(mode)) {}
    ~KeptBkMode() { m_dc.SetBkMode(m_old); }
    KeptBkMode(const KeptBkMode&) = delete;
    KeptBkMode& operator=(const KeptBkMode&) = delete;

private:
    CDC& m_dc;
    int m_old;
};

// Everything a step changes on the device context.
class SavedDC {
public:
    explicit SavedDC(CDC& dc) : m_dc(dc), m_saved(dc.SaveDC()) {}
    ~SavedDC() { m_dc.RestoreDC(m_saved); }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    CDC& m_dc;
    int m_saved;
};

inline void Line(CDC& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

inline CColor Rgb(BYTE r, BYTE g, BYTE b) {
    CColor c;
    c.LoadColor(r, g, b);
    return c;
}

inline const CColor& Black() {
    static const CColor black(BC_BLACK, CS_CMYK);
    return black;
}

inline CString DocumentFont(const CPDFDocument& doc) {
    return doc.GetLanguage() == CPDFDocument::kJapanese ? CString(u"MS Mincho") : CString(u"Arial");
}

}  // namespace wave
