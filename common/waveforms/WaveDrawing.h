#pragma once
// What the waveform drawings share: putting back what a step changed on a device context (also
// when a fault leaves the step early), and the colours and font of the printed pages.

#include <vector>

#include "common/base/CColor.h"
#include "common/reports/CPDFDocument.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CGdiObject.h"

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

// Lines of one pen gathered and stroked in one call: a view of a year holds thousands of marks,
// and a call for each line cost more than its pixels. The caller strokes the batch before
// anything that may draw over its lines (a text), so the picture is the one the lines drawn one
// by one made; a change of pen strokes it too. The pen is left selected.
class LineBatch {
public:
    explicit LineBatch(CDC& dc) : m_dc(dc) {}
    LineBatch(const LineBatch&) = delete;
    LineBatch& operator=(const LineBatch&) = delete;

    // Starts a group of lines of `pen` that `key` names. False when the same group is the last
    // one gathered: drawn again under the copying raster operation it changes no pixel, and the
    // caller leaves its lines out.
    bool Begin(CPen* pen, long long key) {
        if (pen != m_pen) {
            Flush();
            m_pen = pen;
        }
        if (m_open && key == m_key && m_dc.GetROP2() == R2_COPYPEN) return false;
        m_key = key;
        m_open = true;
        return true;
    }
    void Add(int x1, int y1, int x2, int y2) {
        m_ends.push_back(POINT{x1, y1});
        m_ends.push_back(POINT{x2, y2});
    }
    // Strokes what was gathered; the current position is left where the last line ended.
    void Flush() {
        m_open = false;
        if (m_ends.empty()) return;
        m_dc.SelectObject(m_pen);
        m_sizes.assign(m_ends.size() / 2, 2);
        m_dc.PolyPolyline(m_ends.data(), m_sizes.data(), static_cast<int>(m_sizes.size()));
        m_dc.MoveTo(m_ends.back().x, m_ends.back().y);
        m_ends.clear();
    }

private:
    CDC& m_dc;
    CPen* m_pen = nullptr;
    long long m_key = 0;
    bool m_open = false;
    std::vector<POINT> m_ends;
    std::vector<DWORD> m_sizes;
};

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
