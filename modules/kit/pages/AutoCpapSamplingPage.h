#pragma once
// The sampling page of the auto-CPAP devices (Gannet's and Osprey's, the same frame and panel):
// a 22-byte stream frame decoded into twenty rows (row 2 the 16-bit flow), the settings the
// frame carries shown in a panel beside the graph, five curves with their values, blocks of 25
// samples recorded to the twenty sampling files. A module gives how its settings record reads a
// frame's rows into the panel's lines, and where its panel stands.

#include <array>
#include <vector>

#include "modules/kit/pages/MainPageFrame.h"
#include "modules/kit/pages/SamplingPageFrame.h"

namespace modkit::autocpap {

class SamplingPage : public SamplingPageFrame {
public:
    static constexpr int kFrameBytes = 22;
    static constexpr int kAdcBytes = 8;
    static constexpr int kRows = 21;
    static constexpr int kRecordedRows = 20;
    static constexpr int kBlockSize = 25;
    using Rows = std::array<WORD, kRows>;

    // Where the settings panel stands beside the graph and where it writes.
    struct PanelPlace {
        // From (graph right, graph top) to (client right, graph bottom), inwards.
        CRect inset;
        // The lines cut at the panel's edge, and nothing drawn in an empty panel.
        bool clipped = false;
        // The first line, from the panel's top left.
        CPoint text;
        // The record name and its duration, from the panel's left.
        int recordX = 0;
    };

    // The rows of one stream frame; all 0 for a frame shorter than 22 bytes.
    static Rows FrameRows(const std::vector<BYTE>& frame);
    // The curves' value texts of rows 0 to 4.
    static std::array<CString, 5> ValueTexts(const Rows& rows);
    // The channels, frame sizes, commands and texts of the page.
    static SamplingPageLayout PageLayout();

    SamplingPage(CPPCData* data, SamplingPageLayout layout, int displayChannels, PanelPlace place);
    ~SamplingPage() override;

protected:
    // The panel's lines for the settings the current cell's rows carry.
    virtual std::vector<CString> PanelLines(const Rows& rows) const = 0;

    Rows CurrentRows() const;
    void StoreFrame(const std::vector<BYTE>& frame, std::size_t cell) override;
    void DrawPanel() override;
    void DrawCurves() override;

private:
    PanelPlace m_PanelPlace;
};

// Rows 7 to 19 into the settings record, but for the mode and memory words (rows 14 and 15),
// which the record's own setters take remapped.
template <class Settings>
void DecodeFrameSettings(const SamplingPage::Rows& rows, Settings& out) {
    out.SetConsPressure(rows[7]);
    out.SetPatientPressure(rows[8]);
    out.SetMaxPressure(rows[9]);
    out.SetMinPressure(rows[10]);
    out.SetComfortPressure(rows[11]);
    out.SetRampTime(rows[12]);
    out.SetMaxRampTime(rows[13]);
    out.SetPresMaxCmdPause(rows[16]);
    out.SetEnableDisableFlag(rows[17]);
    out.SetRampActivated((rows[19] & 0x40) ? 1 : 0);
    out.SetComplianceActivated((rows[19] & 0x02) ? 1 : 0);
    out.SetOnline((rows[19] & 0x01) ? 1 : 0);
}

// The panel's lines for a frame's settings, from its title on: the mode (after its label where
// `labelMode`), in auto mode the pressures, the pressure decrease and the run command, else the
// prescribed pressure; the ramp. `pressure` writes a pressure of tenths of cmH2O in the record's
// unit.
template <class Settings, class Pressure>
std::vector<CString> PanelLines(const Settings& settings, bool labelMode, Pressure pressure) {
    std::vector<CString> lines;
    lines.push_back(LoadText(2448));
    CString mode;
    settings.GetPilotModeString(mode);
    lines.push_back(labelMode ? LabelledLine(2495, mode) : mode);
    const int modeBits = settings.GetModeOsprey();
    if (modeBits != 0) {
        lines.push_back(LabelledLine(2525, pressure(settings.GetMinPressure())));
        lines.push_back(LabelledLine(2526, pressure(settings.GetMaxPressure())));
        lines.push_back(u"PMCA : " + pressure(settings.GetPresMaxCmdPause()));
        lines.push_back(LoadText(2343) + u": " + LoadText((settings.GetEnableDisableFlag() & 0x08) ? 2347 : 2346));
        lines.push_back(u"CMD RUN: " + LoadText((modeBits & 0x20) ? 2170 : 2171));
    } else {
        lines.push_back(LabelledLine(
            2497, pressure(settings.GetConsPressure()) + u"(" + pressure(settings.GetPatientPressure()) + u")"));
    }
    lines.push_back(LoadText(2514) + u" : ");
    CString ramp;
    ramp.Format(u"%dmin[MAX : %dmin]", static_cast<int>(settings.GetRampTime()),
                static_cast<int>(settings.GetMaxRampTime()));
    if (settings.GetRampTime() != 0) ramp += u" (" + pressure(settings.GetComfortPressure()) + u")";
    lines.push_back(u"RT : " + ramp);
    return lines;
}

}  // namespace modkit::autocpap
