#pragma once
// A page's size and margins in points. The printable rectangle is (left margin, top margin,
// width - right margin, height - bottom margin).

// Millimetres to points.
double PDFMmToPoint(double mm);

class CPDFPageSize {
public:
    static constexpr double kA4Width = 595.276;
    static constexpr double kA4Height = 841.89;
    // Callers tell a landscape A4 page by this exact width (297 mm).
    static constexpr double kA4LandscapeWidth = 841.8897637795276;
    static constexpr double kLetterWidth = 612;
    static constexpr double kLetterHeight = 792;
    // 5, 8, 32 and 8 mm.
    static constexpr double kTopMargin = 14.1732;
    static constexpr double kLeftMargin = 22.6772;
    static constexpr double kBottomMargin = 90.7087;
    static constexpr double kRightMargin = 22.6772;

    // A4 portrait with the default margins.
    CPDFPageSize() = default;
    // A margin of -1 (any negative value) is the default margin.
    CPDFPageSize(double width, double height, double top = -1, double left = -1, double bottom = -1, double right = -1);
    CPDFPageSize(const CPDFPageSize&) = default;
    CPDFPageSize& operator=(const CPDFPageSize&) = default;

    double GetHeight() const { return m_height; }
    double GetWidth() const { return m_width; }
    double GetTMargin() const { return m_top; }
    double GetLMargin() const { return m_left; }
    double GetBMargin() const { return m_bottom; }
    double GetRMargin() const { return m_right; }

private:
    double m_height = kA4Height;
    double m_width = kA4Width;
    double m_top = kTopMargin;
    double m_left = kLeftMargin;
    double m_bottom = kBottomMargin;
    double m_right = kRightMargin;
};
