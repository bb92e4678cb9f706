#pragma once
// The pressure ramp of a device's settings, painted straight onto a window: pressure against
// time from the initial pressure up to the set pressure over the ramp time, with the pressure
// band outside the allowed limits hatched. Pressures are in tenths of cmH2O, times in minutes.
//
// The ramp is painted in the inverting mode (the pixel becomes the inverse of pen XOR screen)
// over the freshly drawn frame and axes. Rather than removing the old ramp by painting it a
// second time, every change paints the whole rectangle again from the current values: the
// picture is the same and cannot be left half erased by a repaint in between.

#include "platform/core/CString.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Geometry.h"

class CDC;
class CWnd;

class Rampe {
public:
    Rampe() = default;
    Rampe(const Rampe&) = default;
    Rampe& operator=(const Rampe&) = default;
    virtual ~Rampe() = default;

    // The window drawn into (not owned) and the rectangle of the drawing in its client area; the
    // window's current font becomes the font of the labels.
    void CreateRamp(CWnd* window, const CRect& frame);

    // Each paints the ramp again when the value changes, and does nothing otherwise.
    void SetRampTime(const int& minutes);
    void SetPressure(const int& pressure);
    void SetInitPressure(const int& pressure);
    void SetMaxPressure(const int& pressure);
    void SetMinPressure(const int& pressure);
    void SetDeltaPressure(const int& pressure);
    void SetMaxRampTime(const int& minutes);

    // Stored only; the next Display shows them.
    void SetTimeRamp() { m_kind = kTimeRamp; }
    void SetOtherRamp() { m_kind = kOtherRamp; }
    void SetMaxRampTimeLimit(const int& minutes) { m_maxRampTimeLimit = minutes; }
    void SetMaxPressureLimit(const int& pressure) { m_maxPressureLimit = pressure; }
    void SetTextX(const CString& caption) { m_textX = caption; }
    void SetTextY(const CString& caption) { m_textY = caption; }

    // Frame, axes, ticks, labels and captions, then the ramp. Nothing without a window.
    virtual void Display();
    // The ramp over the frame and axes as they are now: the whole picture painted again from the
    // current values. Nothing without a window.
    virtual void Invert();

    CRect GetFrame() const { return m_frame; }
    // The projection that Display computed: x = t * scale + origin, y = p * scale + origin.
    float GetXScale() const { return m_xScale; }
    float GetXOrigin() const { return m_xOrigin; }
    float GetYScale() const { return m_yScale; }
    float GetYOrigin() const { return m_yOrigin; }

    static constexpr int kTimeRamp = 0;
    static constexpr int kOtherRamp = 1;

private:
    void Change(int& field, int value);
    // Frame and axes (computing the projection); then the ramp in the inverting mode.
    void DrawFrame(CDC& dc);
    void DrawRamp(CDC& dc) const;
    int X(int minutes) const;
    int Y(int pressure) const;

    CRect m_frame;
    LOGFONT m_font{};
    int m_kind = kTimeRamp;
    int m_rampTime = 0;
    int m_pressure = 0;
    int m_maxPressure = 0;
    int m_minPressure = 0;
    int m_initPressure = 0;
    int m_deltaPressure = 0;
    int m_maxRampTime = 0;
    int m_maxRampTimeLimit = 0;
    int m_maxPressureLimit = 0;
    CString m_textX;
    CString m_textY;
    float m_xScale = 0.0f;
    float m_xOrigin = 0.0f;
    float m_yScale = 0.0f;
    float m_yOrigin = 0.0f;
    CWnd* m_window = nullptr;
};
