#pragma once
// The sampling page of the bilevel devices (Petrel's and the Morvane bilevel module's, the same
// frame on either platform). Streaming: one stream frame after another (25 a second), decoded
// into 22 value rows; seven curves (the frequency and the inspiration share in bilevel only) with
// their values, the event strip, the settings the frames carry in a panel, and the rows recorded
// to the twenty files of the bilevel sampling record. Converter sampling: eight raw values a
// read, of which the page draws the channels of the display mask, channels 0 and 2 at double
// height while the device's pressure scale flag is 0. A module gives its frame's size, the
// settings record a frame's settings are read into, and the panel's texts where they differ.

#include <array>
#include <vector>

#include "modules/kit/pages/MainPageFrame.h"
#include "modules/kit/pages/SamplingPageFrame.h"
#include "plover/model/DeviceType.h"

namespace modkit::bilevel {

class SamplingPage : public SamplingPageFrame {
public:
    static constexpr int kAdcBytes = 8;
    static constexpr int kRows = 22;
    static constexpr int kBlockSize = 25;
    // The bytes a stream frame holds at least: its counter and the rows' 23 bytes.
    static constexpr int kFrameSampleBytes = 24;
    using Rows = std::array<WORD, kRows>;

    // What the two modules' pages do differently.
    struct Style {
        UINT pressureLevelLabel = 2497;  // the CPAP pressure line of the panel
        UINT rampDurationLabel = 2571;
        LOGFONT panelLineFont{};
        // The gaps after the first, second, third and fourth button of the bottom row.
        std::array<int, 4> buttonGaps{5, 0, 0, 0};
        // The converter reads (in bytes) whose values are drawn; any other draws flat lines.
        std::vector<std::size_t> wholeAdcReads{kAdcBytes};
    };

    // The 22 value rows of one stream frame; all 0 for a frame shorter than 24 bytes.
    static Rows DecodeFrame(const std::vector<BYTE>& frame);
    // The event bits shown for a frame's event row, given those shown for the previous frame:
    // with bits 2 and 3 both set the apnoea bit alternates.
    static BYTE ShownEvents(BYTE row, BYTE previousShown);
    // The channels, frame sizes, commands and texts of the page for frames of `frameBytes`.
    static SamplingPageLayout PageLayout(int frameBytes);

    SamplingPage(CPPCData* data, SamplingPageLayout layout, int displayChannels, Style style);
    ~SamplingPage() override;

    // The value byte the worker reads with converter samples; 0 doubles channels 0 and 2.
    void SetPressureScaleFlag(WORD flag) { m_PressureScaleFlag = flag; }
    WORD GetPressureScaleFlag() const { return m_PressureScaleFlag; }
    const CRect& EventRect() const { return m_EventRect; }
    const Style& PageStyle() const { return m_Style; }

protected:
    // The panel's lines, from its first on, for the settings the rows carry; and whether those
    // settings are in bilevel mode.
    virtual std::vector<CString> PanelLines(const Rows& rows) const = 0;
    virtual bool IsBilevelFrame(const Rows& rows) const = 0;

    Rows CurrentRows() const;
    void StoreFrame(const std::vector<BYTE>& frame, std::size_t cell) override;
    void DrawPanel() override;
    void DrawCurves() override;
    int AdcValue(int channel, BYTE value, std::size_t bufferBytes) const override;
    bool IsWholeAdcRead(std::size_t bytes) const override;
    void PlaceStreamingAreas(CDC& dc, const CRect& client) override;
    void LayoutButtons(int cx, int cy) override;
    void OnChartWrapped() override;

private:
    int EventY(int value) const;

    Style m_Style;
    WORD m_PressureScaleFlag = 0;
    CRect m_EventRect;
    double m_EventSlope = 0, m_EventOffset = 0;
    std::array<int, 6> m_EventPreviousY{};
    BYTE m_ShownEvents = 0;
};

// Rows 8 to 21 into the settings record: the pressures, backup rate, I:E code, triggers, rise
// time, ramp times, the enable flags, and ramp on, compliance on and therapy running from bits 2,
// 1 and 0 of row 21.
template <class Settings>
void DecodeFrameSettings(const SamplingPage::Rows& rows, Settings& out) {
    out.SetConsPressure(rows[8]);
    out.SetPatientPressure(rows[9]);
    out.SetHighPressureSetting(rows[10]);
    out.SetLowPressureSetting(rows[11]);
    out.SetComfortPressure(rows[12]);
    out.SetBackUpFrequency(rows[13]);
    out.SetIERatio(rows[14]);
    out.SetSensibiliteInspiBil(rows[15]);
    out.SetSensibiliteExpiBil(rows[16]);
    out.SetRiseTime(rows[17]);
    out.SetRampTime(rows[18]);
    out.SetMaxRampTime(rows[19]);
    out.SetEnableDisableFlag(rows[20]);
    out.SetRampActivated((rows[21] & 0x04) ? 1 : 0);
    out.SetComplianceActivated((rows[21] & 0x02) ? 1 : 0);
    out.SetOnline((rows[21] & 0x01) ? 1 : 0);
}

// The panel's lines for a frame's settings: compliance, a blank line, the title, the mode with
// the bilevel pressures, rate, I:E, triggers and rise time or the CPAP pressure, the ramp and its
// duration (with the comfort pressure while a ramp time is set). Pressures in the record's unit.
template <class Settings>
std::vector<CString> PanelLines(const Settings& settings, const SamplingPage::Style& style) {
    const double f = settings.GetPressureUnitCoeff();
    CString unit;
    settings.GetPressureUnitString(unit);
    const auto pressure = [f, &unit](double raw) { return PressureText(raw * f, unit); };
    const auto number = [](const char16_t* format, int v) {
        CString text;
        text.Format(format, v);
        return text;
    };
    std::vector<CString> lines;
    lines.push_back(LabelledLine(2423, settings.IsComplianceActivated() == 1 ? u"ON" : u"OFF"));
    lines.push_back(CString());
    lines.push_back(LoadText(2448));
    const bool bilevel = settings.IsBilevelEnabled();
    lines.push_back(LabelledLine(2495, LoadText(bilevel ? 2638 : 2575)));
    if (bilevel) {
        lines.push_back(LabelledLine(2649, pressure(settings.GetIPAPSetting())));
        lines.push_back(LabelledLine(2650, pressure(settings.GetEPAPSetting())));
        lines.push_back(LabelledLine(2336, number(u"%d c/min", settings.GetBackUpFrequency() / 10)));
        CString ratio;
        Settings::GetIERatioString(settings.GetIERatio(), ratio);
        lines.push_back(LabelledLine(2655, ratio));
        lines.push_back(LabelledLine(2090, number(u"%d", settings.GetSensibiliteInspiBil())));
        lines.push_back(LabelledLine(2091, number(u"%d", settings.GetSensibiliteExpiBil())));
        lines.push_back(LabelledLine(2654, number(u"%d", settings.GetRiseTime())));
    } else {
        CString value;
        value.Format(u"%.1f %s(%.1f %s)", settings.GetConsPressure() * f, unit, settings.GetPatientPressure() * f,
                     unit);
        lines.push_back(LabelledLine(style.pressureLevelLabel, value));
    }
    lines.push_back(LabelledLine(2514, settings.IsRampActivated() == 1 ? u"ON" : u"OFF"));
    CString ramp;
    ramp.Format(u"%dmin[MAX : %dmin]", static_cast<int>(settings.GetRampTime()),
                static_cast<int>(settings.GetMaxRampTime()));
    if (settings.GetRampTime() != 0) ramp += u" (" + pressure(settings.GetComfortPressure()) + u")";
    lines.push_back(LabelledLine(style.rampDurationLabel, ramp));
    return lines;
}

// The page over a module's data object and settings record: the record name proposed from the
// current settings' patient reference, a frame's settings read into a record of `kFrameModel`.
template <class DataObject, class Settings, DeviceType kFrameModel>
class SamplingPageOf : public SamplingPage {
public:
    SamplingPageOf(DataObject* data, SamplingPageLayout layout, int displayChannels, Style style)
        : SamplingPage(data, std::move(layout), displayChannels, std::move(style)) {}

    DataObject* Data() const { return static_cast<DataObject*>(m_pData); }

    // The settings rows 8 to 21 carry.
    static void DecodeFrameSettings(const Rows& rows, Settings& out) { bilevel::DecodeFrameSettings(rows, out); }
    static Settings FrameSettings(const Rows& rows) {
        Settings settings(kFrameModel);
        DecodeFrameSettings(rows, settings);
        return settings;
    }

protected:
    CString RecordReference() const override {
        return Data() ? Data()->CurrentSettings().GetPatientReference() : CString();
    }
    std::vector<CString> PanelLines(const Rows& rows) const override {
        return bilevel::PanelLines(FrameSettings(rows), PageStyle());
    }
    bool IsBilevelFrame(const Rows& rows) const override { return FrameSettings(rows).IsBilevelEnabled(); }
};

}  // namespace modkit::bilevel
