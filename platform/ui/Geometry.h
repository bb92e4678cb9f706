/*
 * Provides the arithmetic for placing and combining points, sizes and rectangles. The C-prefixed
 * classes add constructors and operators to the plain structures without adding data, so they
 * convert to and from them freely. Most rectangle operations reduce to a few primitives: moves go
 * through OffsetRect, deflating is inflating by negated amounts, and the operators call
 * IntersectRect and UnionRect. Coordinates are not put in order on construction, so a rectangle
 * with swapped edges stays that way until NormalizeRect is called. MulDiv stands apart as the
 * rounding scale helper.
 */
#pragma once
// The platform's point, size and rectangle value types. Rectangles are half-open: `right` and
// `bottom` lie just outside, so the width is right - left, as every layout of the system assumes.

#include <algorithm>

#include "platform/core/WinTypes.h"

struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

class CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int x, int y) : SIZE{x, y} {}
    constexpr CSize(SIZE s) : SIZE(s) {}  // NOLINT
    constexpr bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
    constexpr bool operator!=(const CSize& o) const { return !(*this == o); }
    constexpr CSize operator+(CSize o) const { return {cx + o.cx, cy + o.cy}; }
    constexpr CSize operator-(CSize o) const { return {cx - o.cx, cy - o.cy}; }
};

class CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x_, int y_) : POINT{x_, y_} {}
    constexpr CPoint(POINT p) : POINT(p) {}  // NOLINT
    // The packed form of mouse messages: x in the low word, y in the high word, both signed.
    explicit constexpr CPoint(LPARAM packed)
        : POINT{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(packed))),
                static_cast<short>(HIWORD(static_cast<std::uintptr_t>(packed)))} {}
    constexpr void Offset(int dx, int dy) { x += dx, y += dy; }
    constexpr void Offset(POINT p) { Offset(p.x, p.y); }
    constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const CPoint& o) const { return !(*this == o); }
    constexpr CPoint operator+(CSize s) const { return {x + s.cx, y + s.cy}; }
    constexpr CPoint operator-(CSize s) const { return {x - s.cx, y - s.cy}; }
    constexpr CPoint operator+(CPoint p) const { return {x + p.x, y + p.y}; }
    // The difference of two points is a distance, hence a CSize, while adding a CPoint gives a
    // position again.
    constexpr CSize operator-(CPoint p) const { return {x - p.x, y - p.y}; }
    // Offset returns nothing; the comma runs it first and then yields the object for chaining.
    constexpr CPoint& operator+=(CSize s) { return Offset(s.cx, s.cy), *this; }
    constexpr CPoint& operator-=(CSize s) { return Offset(-s.cx, -s.cy), *this; }
};

class CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& r) : RECT(r) {}   // NOLINT
    // Reads through the pointer at once, so it must not be null.
    constexpr CRect(const RECT* r) : RECT(*r) {}  // NOLINT
    constexpr CRect(POINT p, SIZE s) : RECT{p.x, p.y, p.x + s.cx, p.y + s.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative when the edges are swapped; call NormalizeRect first if the corners may come in
    // either order.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return {Width(), Height()}; }
    constexpr CPoint TopLeft() const { return {left, top}; }
    constexpr CPoint BottomRight() const { return {right, bottom}; }
    // Integer division drops the fraction toward zero: edges 0 and 5 give 2, edges -5 and 0 give
    // -2.
    constexpr CPoint CenterPoint() const { return {(left + right) / 2, (top + bottom) / 2}; }
    // Empty: no area (width or height not above zero).
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // With edges 0 and 10, coordinate 0 is inside and 10 is not, so a point on the border shared
    // by two neighbours belongs to just one. A rectangle with swapped edges contains no point.
    constexpr bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    constexpr void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    constexpr void CopyRect(const RECT* r) { *this = *r; }
    constexpr void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
    constexpr void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    constexpr void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // The distances are worked out before OffsetRect changes anything, and both edges move by the
    // same amount, so the size is kept.
    constexpr void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    constexpr void MoveToX(int x) { OffsetRect(x - left, 0); }
    constexpr void MoveToY(int y) { OffsetRect(0, y - top); }
    // Each side moves, so the width grows by twice dx: edges 10 and 20 inflated by 3 become 7 and
    // 23, and width 10 becomes 16. Deflating by more than half the width makes the edges cross,
    // which counts as empty.
    constexpr void InflateRect(int dx, int dy) { left -= dx, top -= dy, right += dx, bottom += dy; }
    constexpr void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    constexpr void NormalizeRect() {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // False, with an empty rectangle, when the two do not overlap.
    constexpr bool IntersectRect(const RECT& a, const RECT& b) {
        // All four values are computed before SetRect stores one, so an operand may be this very
        // rectangle, as in operator&=. Edges 0..10 and 5..15 give 5..10; 0..10 and 10..20 only
        // touch, give 10..10 and count as no overlap.
        SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom));
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }
    // The bounding rectangle; an empty operand does not count.
    constexpr bool UnionRect(const RECT& a, const RECT& b) {
        const CRect ra(a), rb(b);
        if (ra.IsRectEmpty())
            *this = rb;
        else if (rb.IsRectEmpty())
            *this = ra;
        else
            SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom));
        // Reached with an empty result only when both operands were empty; the copied one is then
        // reduced to zeros so that no stray position survives.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return false;
        }
        return true;
    }

    // Compares coordinates, not areas, so two empty rectangles at different positions are unequal.
    constexpr bool operator==(const RECT& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const RECT& o) const { return !(*this == o); }
    // Without it CRect == CRect is ambiguous in C++20: both orders convert to RECT.
    constexpr bool operator==(const CRect& o) const { return *this == static_cast<const RECT&>(o); }
    constexpr CRect operator+(POINT p) const { return {left + p.x, top + p.y, right + p.x, bottom + p.y}; }
    constexpr CRect operator-(POINT p) const { return {left - p.x, top - p.y, right - p.x, bottom - p.y}; }
    constexpr CRect operator&(const RECT& o) const {
        CRect r;
        r.IntersectRect(*this, o);
        return r;
    }
    constexpr CRect operator|(const RECT& o) const {
        CRect r;
        r.UnionRect(*this, o);
        return r;
    }
    constexpr CRect& operator+=(POINT p) { return OffsetRect(p), *this; }
    constexpr CRect& operator-=(POINT p) { return OffsetRect(-p.x, -p.y), *this; }
    constexpr CRect& operator&=(const RECT& o) { return IntersectRect(*this, o), *this; }
    constexpr CRect& operator|=(const RECT& o) { return UnionRect(*this, o), *this; }
    // The pointer refers to this object, so a callee writes straight into it. In a condition a
    // CRect also turns into this pointer, which is non-null even for an empty rectangle; ask
    // IsRectEmpty instead.
    operator LPRECT() { return this; }         // NOLINT: the framework passes rectangles by pointer
    operator LPCRECT() const { return this; }  // NOLINT
};

// number * numerator / denominator, rounded half away from zero; -1 for a zero denominator.
inline int MulDiv(int number, int numerator, int denominator) {
    // -1 can also be a genuine quotient, so a caller that has to tell them apart checks the
    // denominator itself.
    if (denominator == 0) return -1;
    // Widened before multiplying, since a product such as 100000 * 100000 does not fit in an int.
    const long long p = static_cast<long long>(number) * numerator;
    const long long ap = p < 0 ? -p : p;
    const long long ad = denominator < 0 ? -static_cast<long long>(denominator) : denominator;
    // Adding half the divisor to the magnitudes rounds halves away from zero: 5 * 1 / 2 gives (5 +
    // 1) / 2 = 3, and -5 gives -3 once the sign is put back. The quotient has to fit in an int.
    const long long q = (ap + ad / 2) / ad;
    return static_cast<int>(((p < 0) != (denominator < 0)) ? -q : q);
}
