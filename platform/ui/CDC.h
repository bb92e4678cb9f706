#pragma once
// Device contexts over QPainter. A context draws on a window's surface (CPaintDC inside
// WM_PAINT, CClientDC and CWindowDC at any time: the drawing stays until the window repaints),
// on a bitmap (memory contexts: CreateCompatibleDC, then SelectObject of a CBitmap), or on any Qt
// paint device (a printer, a PDF page). Coordinates are the platform's MM_TEXT pixels; the
// drawing follows its rules: rectangles exclude their right and bottom edges, LineTo leaves out
// its end point, cosmetic pens are one pixel wide with the platform's dash patterns.

#include <memory>
#include <vector>

#include "platform/core/CString.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CFont.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/MessageTypes.h"

class CWnd;
class QPaintDevice;
class QPainter;

namespace platform::ui::detail {
struct DcImpl;
class WindowBase;
}  // namespace platform::ui::detail

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC();
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // The context itself once it has a target, nullptr before.
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }  // NOLINT
    static CDC* FromHandle(HDC dc) { return dc; }

    // A memory context like `dc` (the screen when null), holding a 1 x 1 monochrome bitmap until
    // a bitmap is selected.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    // A context over a Qt paint device (printer, PDF, image) at that device's resolution.
    BOOL AttachDevice(QPaintDevice* device);
    // The screen: for measuring text and for compatible contexts.
    BOOL CreateScreenDC();

    // Selection: each returns what was selected before.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region);
    CGdiObject* SelectObject(CGdiObject* object);
    HGDIOBJ SelectObject(HGDIOBJ object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    int SaveDC();
    BOOL RestoreDC(int saved);

    // Attributes.
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    int SetROP2(int mode);
    int GetROP2() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;
    // HORZRES, VERTRES, LOGPIXELSX/Y (96 on the screen), BITSPIXEL, PLANES, HORZSIZE, VERTSIZE.
    int GetDeviceCaps(int index) const;
    BOOL IsPrinting() const;

    // Clipping (logical coordinates).
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(LPCRECT rect);
    int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL RectVisible(LPCRECT rect) const;

    // Lines and shapes, with the current pen and brush.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* points, int count);
    BOOL PolylineTo(const POINT* points, int count);
    // `count` polylines one after the other in `points`, `sizes` points each (two at least).
    BOOL PolyPolyline(const POINT* points, const DWORD* sizes, int count);
    BOOL Polygon(const POINT* points, int count);
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect);
    BOOL RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    BOOL RoundRect(LPCRECT rect, POINT ellipse);
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT rect);
    BOOL Arc(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    BOOL Pie(int left, int top, int right, int bottom, int x1, int y1, int x2, int y2);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void InvertRect(LPCRECT rect);
    // Makes the area see-through again, so that a window painted over its parent's background
    // loses what it drew there before (its own erase, where the platform's screen would have
    // the parent paint over it).
    void ClearRect(LPCRECT rect);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(LPCRECT rect);
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);
    BOOL PaintRgn(CRgn* region);
    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF SetPixel(POINT p, COLORREF color) { return SetPixel(p.x, p.y, color); }
    BOOL SetPixelV(int x, int y, COLORREF color);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    // Rectangles only (GRADIENT_FILL_RECT_H / _V); channels are 16-bit (byte << 8).
    BOOL GradientFill(TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);

    // Text, in the selected font, text colour, background mode and colour, alignment.
    BOOL TextOut(int x, int y, const CString& text);
    BOOL TextOut(int x, int y, LPCTSTR text, int count);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, LPINT dx = nullptr);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, LPINT dx = nullptr);
    // Returns the text height (with DT_VCENTER / DT_BOTTOM: from the rectangle's top to the
    // bottom of the text); DT_CALCRECT measures into `rect` without drawing.
    int DrawText(const CString& text, LPRECT rect, UINT format);
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
    CSize TabbedTextOut(int x, int y, const CString& text, int tabCount, LPINT tabStops, int tabOrigin);
    CSize GetTextExtent(const CString& text) const;
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    CSize GetTabbedTextExtent(const CString& text, int tabCount, LPINT tabStops) const;
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;

    // Bitmaps and blits. Between colour and monochrome: monochrome black takes the destination's
    // text colour and white its background colour; colour to monochrome gives white where the
    // source has its background colour.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    DWORD rop);
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                        int srcHeight, UINT transparentColor);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
    BOOL DrawIconEx(int x, int y, HICON icon, int width, int height, UINT step = 0, HBRUSH flicker = nullptr,
                    UINT flags = DI_NORMAL);
    // Scrolls the pixels of `scrollRect` (all when null) by (dx, dy) within `clipRect`.
    BOOL ScrollDC(int dx, int dy, LPCRECT scrollRect, LPCRECT clipRect, CRgn* updateRegion, LPRECT updateRect);

    // The target (platform code and tests): the image drawn on, nullptr for other devices.
    QImage* GetImage() const;
    QPaintDevice* GetDevice() const;

protected:
    friend struct platform::ui::detail::DcImpl;
    std::unique_ptr<platform::ui::detail::DcImpl> m_impl;
};

// The context of WM_PAINT: clipped to the update region, erasing the background first when the
// invalidation asked for it (WM_ERASEBKGND); ending it validates the window.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};
    HWND m_hWnd = nullptr;
};

// Drawing on a window's client area at any time; it shows at once and stays until the window
// repaints that part.
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    // nullptr: the screen.
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
    HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;
    HWND m_hWnd = nullptr;
};

BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);
