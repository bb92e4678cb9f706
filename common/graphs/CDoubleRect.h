#pragma once
// A rectangle in double precision, in typographic points with y growing downwards: the unit in
// which graphs, waveform views and PDF pages are laid out.

#include "platform/ui/Geometry.h"

class CDoubleRect {
public:
    CDoubleRect() = default;
    // Note the order: left, top, right, bottom, while the fields are left, right, top, bottom.
    CDoubleRect(double l, double t, double r, double b) : left(l), right(r), top(t), bottom(b) {}
    explicit CDoubleRect(const RECT& r) : left(r.left), right(r.right), top(r.top), bottom(r.bottom) {}
    CDoubleRect(const CDoubleRect&) = default;
    CDoubleRect& operator=(const CDoubleRect&) = default;
    virtual ~CDoubleRect() = default;

    virtual void InitMembers() { left = right = top = bottom = 0; }
    // Both are positive whichever way round the edges are.
    virtual double Width() const;
    double Height() const;

    void SetRect(double l, double t, double r, double b);
    void DeflateRect(double l, double t, double r, double b);
    void InflateRect(double l, double t, double r, double b);
    void NormalizeRect();

    bool operator==(const CDoubleRect& o) const;
    bool operator!=(const CDoubleRect& o) const { return !(*this == o); }

    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
};
