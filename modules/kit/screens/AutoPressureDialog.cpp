/*
 * Builds the scroll-bar rows and drives the four detector check boxes of the advanced pressure
 * dialog. A constant table describes each parameter, and AddRows turns every entry into a row
 * whose closures read, reset, store and label one field of the edited record. The check boxes work
 * apart from the rows: Bind attaches them and shows the flag word, OnPause keeps the cardiac box
 * in step while the user clicks, and Apply folds the boxes back into a flag word. Bind has to run
 * first, because the other switch methods pass over a box that has no window.
 */
#include "modules/kit/screens/AutoPressureDialog.h"

#include <algorithm>
#include <cmath>

#include "common/base/CDM.h"

namespace modkit {

namespace {

using Getter = int (*)(const AutoPressureFields&);
using Setter = void (*)(AutoPressureFields&, int);

// Expands to two captureless lambdas separated by a comma, so one use fills both the get and set
// members of a Parameter. Without captures they convert to the plain function pointers the table
// holds.
#define HERON_FIELD(name)                                                        \
    [](const AutoPressureFields& s) { return static_cast<int>(s.Get##name()); }, \
        [](AutoPressureFields& s, int v) { s.Set##name(v); }

struct Parameter {
    int label;
    int bar;
    Getter get;  // null: the normal limit, on its square-root scale
    Setter set;
    int minimum;  // kLowest: the default record's lowest pressure
    int maximum;  // kHighest: the default record's highest pressure
    int page;
    UINT textId;  // 0: the format alone
    const char16_t* format;
};

// Both markers share the value -1 without clashing because each is compared only with its own
// column. A real bound of -1 therefore cannot be written in the table.
constexpr int kLowest = -1;
constexpr int kHighest = -1;
constexpr int kMaskPressureBar = 10139;

// Entries are positional and their order is the order of the rows. In a format, %s must come
// before %d, since the unit is passed ahead of the value, and a literal percent sign is written
// %%. The 45 to 100 of the normal limit are bar positions, not limits.
const Parameter kParameters[] = {
    {10060, 10076, HERON_FIELD(TpsPause), 5, 100, 1, 2588, u"(s):%d"},
    {10056, 10074, HERON_FIELD(IncrePause), 1, 100, 1, 2576, u"(1/10%s):%d"},
    {10117, 10119, HERON_FIELD(SeuilDetPauseCentrale), 0, 100, 1, 0, u"SeuilDetPauseCent(%%):%d"},
    {10066, 10082, HERON_FIELD(DeltaTpsAug), 0, 60, 1, 2580, u"(s):%d"},
    {10062, 10073, HERON_FIELD(TpsAttenteRonfl), 1, 90, 1, 2578, u"(s):%d"},
    {10083, 10141, HERON_FIELD(TempsMiniRonfHaut), 0, 100, 1, 2581, u"(1/100tc):%d"},
    {10059, 10070, HERON_FIELD(IncreRonfl), 1, 100, 1, 2577, u"(1/10%s):%d"},
    {10163, 10072, HERON_FIELD(IncremRonflHyp), 1, 100, 1, 0, u"IncRflHypo(1/10%s):%d"},
    {10162, 10164, HERON_FIELD(MaxCmdOnSnoring), 1, 100, 1, 0, u"MxCmdOnSng(1/10%s):%d"},
    {10092, 10144, HERON_FIELD(TpsMiniHypop), 10, 250, 1, 2582, u"(1/10s):%d"},
    {10089, 10143, HERON_FIELD(PourCentDimAmpl), 1, 100, 1, 2583, u"(%%):%d"},
    {10087, 10142, HERON_FIELD(IncremHypop), 1, 100, 1, 2584, u"(1/10%s):%d"},
    {10065, 10079, HERON_FIELD(DeltaTpsDim), 0, 30, 1, 2579, u"(min):%d"},
    {10061, 10077, HERON_FIELD(DecremConsigne), 1, 100, 1, 0, u"DecFAST(1/10%s):%d"},
    {10161, 10160, HERON_FIELD(DecremConsSlow), 1, 100, 1, 0, u"DecSLOW(1/10%s):%d"},
    {10145, 10146, HERON_FIELD(DeltaTmpEvent), 1, 30, 1, 0, u"Delta Tmp Dim Event(min):%d"},
    {10140, kMaskPressureBar, HERON_FIELD(MaskPressureLimit), kLowest, kHighest, 10, 0, u"Mask Pres. Limit(%s):%d"},
    {10127, 10128, HERON_FIELD(DureePressionHaute), 1, 100, 1, 0, u"Durée Pression Haute(min):%d"},
    {10147, 10125, HERON_FIELD(PressionHauteMaxi), kLowest, kHighest, 1, 0, u"PresHauteMax(1/10%s):%d"},
    {10097, 10096, nullptr, nullptr, 45, 100, 1, 0, u"Normal Limit:%d"},
    {10101, 10099, HERON_FIELD(FlowLimit), 0, 100, 1, 0, u"Flow Limit:%d"},
    {10104, 10102, HERON_FIELD(ExpertLimit), 0, 100, 1, 0, u"Expert Limit:%d"},
    {10106, 10105, HERON_FIELD(SurfaceLimit), 0, 100, 1, 0, u"Surface Limit:%d"},
    {10112, 10116, HERON_FIELD(IncremFl), 0, 100, 1, 0, u"Inc Fl(1/10%s):%d"},
    {10129, 10130, HERON_FIELD(RunRefractoryPeriode), 1, 255, 1, 0, u"Run Refractory Period:%d"},
    {10131, 10132, HERON_FIELD(CmdSurXiemeRun), 1, 100, 1, 0, u"Cmd sur Xieme RUN:%d"},
    {10134, 10133, HERON_FIELD(CmdSurNiemeCycleEnRun), 1, 100, 1, 0, u"Cmd sur Nieme cycle RUN:%d"},
    {10110, 10109, HERON_FIELD(NbreCycleMaxRunBas), 1, 255, 1, 0, u"Nb cycle max RUN bas:%d"},
    {10135, 10136, HERON_FIELD(Coefficient_A_fuite), 0, 100, 1, 0, u"Fuite A(1/10.l/(mn.%s)):%d"},
    {10137, 10138, HERON_FIELD(Coefficient_B_fuite), 0, 100, 1, 0, u"Fuite B(l/min)):%d"},
    {10121, 10148, HERON_FIELD(SensibiliteInspi), 0, 10, 1, 0, u"Sensibilité Inspi:%d"},
    {10123, 10122, HERON_FIELD(SensibiliteExpi), 0, 10, 1, 0, u"Sensibilité Expi:%d"},
};

#undef HERON_FIELD

void Check(CButton& box, bool on) {
    if (box.GetSafeHwnd()) box.SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

// The position is ten times the square root, so a limit of 49 sits at 70. Negative limits are
// raised to 0 first, as the root of a negative number is not a number.
int AutoPressureBars::NormalLimitToPosition(int normalLimit) {
    return CDM::Round(std::sqrt(static_cast<float>(std::max(normalLimit, 0))) * 10.0f);
}

// Inverse of NormalLimitToPosition: 70 * 70 / 100 gives 49 again. Both directions round, so a
// change to one scale must be matched in the other.
int AutoPressureBars::PositionToNormalLimit(int position) {
    return CDM::Round(static_cast<float>(position) * static_cast<float>(position) / 100.0f);
}

// The closures hold edited, defaults and unit by reference, so all three must outlive the table's
// rows.
void AutoPressureBars::AddRows(ScrollSettingTable& table, AutoPressureFields& edited,
                               const AutoPressureFields& defaults, int lowestPressure, int highestPressure,
                               const CString& unit) {
    for (const Parameter& p : kParameters) {
        ScrollSettingRow row;
        row.labelId = p.label;
        row.barId = p.bar;
        row.minimum = p.minimum == kLowest ? lowestPressure : p.minimum;
        row.maximum = p.maximum == kHighest ? highestPressure : p.maximum;
        row.page = p.page;
        if (p.get) {
            row.position = [&edited, get = p.get] { return get(edited); };
            row.defaultPosition = [&defaults, get = p.get] { return get(defaults); };
            row.store = [&edited, set = p.set](int v) { set(edited, v); };
        } else {
            // The bar works in positions while the record keeps the limit itself, so reading
            // converts one way and storing converts back.
            row.position = [&edited] { return NormalLimitToPosition(edited.GetNormalLimit()); };
            row.defaultPosition = [&defaults] { return NormalLimitToPosition(defaults.GetNormalLimit()); };
            row.store = [&edited](int v) { edited.SetNormalLimit(PositionToNormalLimit(v)); };
        }
        CString prefix;
        if (p.textId) prefix.LoadString(p.textId);
        const CString format = prefix + p.format;
        // The search covers the loaded prefix too, so a %s in the string resource also counts. The
        // result decides which arguments Format receives, and these must match the placeholders.
        const bool withUnit = format.Find(u"%s") >= 0;
        // The mask limit is a pressure in tenths, shown in whole units.
        const bool tenths = p.bar == kMaskPressureBar;
        // The format and the two flags are copied because they are locals of this loop pass, while
        // the label is written later.
        row.label = [&unit, format, withUnit, tenths](int position) {
            // Integer division drops the tenth: position 125 is shown as 12.
            const int value = tenths ? position / 10 : position;
            CString text;
            if (withUnit)
                text.Format(format, unit, value);
            else
                text.Format(format, value);
            return text;
        };
        table.Add(std::move(row));
    }
}

void AutoPressureSwitches::Bind(CWnd& dialog, int mode) {
    m_CheckPause.SubclassDlgItem(IDC_CHECK_PAUSE, &dialog);
    m_CheckHypopnea.SubclassDlgItem(IDC_CHECK_HYPOPNEA, &dialog);
    m_CheckSnoring.SubclassDlgItem(IDC_CHECK_SNORING, &dialog);
    m_CheckCardiac.SubclassDlgItem(IDC_CHECK_CARDIAC, &dialog);
    if (mode != 0) {
        Show(mode);
        return;
    }
    // With a flag word of 0 the boxes are only disabled; their check marks are not set from the
    // flags.
    for (CButton* box : {&m_CheckPause, &m_CheckHypopnea, &m_CheckSnoring, &m_CheckCardiac})
        if (box->GetSafeHwnd()) box->EnableWindow(FALSE);
}

void AutoPressureSwitches::Show(int mode) {
    Check(m_CheckCardiac, (mode & MODE_CARDIAC) != 0);
    Check(m_CheckPause, (mode & MODE_PAUSE) != 0);
    // A cardiac bit without the pause bit is shown unticked: 0x80 alone leaves both boxes clear,
    // while 0x84 ticks both.
    if (!(mode & MODE_PAUSE)) Check(m_CheckCardiac, false);
    if (m_CheckCardiac.GetSafeHwnd()) m_CheckCardiac.EnableWindow((mode & MODE_PAUSE) != 0);
    Check(m_CheckHypopnea, (mode & MODE_HYPOPNEA) != 0);
    Check(m_CheckSnoring, (mode & MODE_SNORING) != 0);
}

// Ticking Pause only makes the cardiac box available and does not tick it. Unticking Pause also
// clears the cardiac tick, so no disabled box keeps a mark.
void AutoPressureSwitches::OnPause() {
    if (!m_CheckCardiac.GetSafeHwnd() || !m_CheckPause.GetSafeHwnd()) return;
    if (m_CheckPause.GetCheck() == BST_CHECKED) {
        m_CheckCardiac.EnableWindow(TRUE);
    } else {
        m_CheckCardiac.SetCheck(BST_UNCHECKED);
        m_CheckCardiac.EnableWindow(FALSE);
    }
}

// Starts from the given word, so bits outside the four masks pass through. For example, 0xD4 with
// only Hypopnea ticked becomes 0x50: 0x80 and 0x04 go, 0x10 and the unrelated 0x40 stay. A word of
// 0 would gain the bits of ticked boxes, which is why StoreControls returns before calling this
// for 0.
int AutoPressureSwitches::Apply(int mode) const {
    const auto bit = [&mode](const CButton& box, int mask) {
        if (!box.GetSafeHwnd()) return;
        mode = box.GetCheck() == BST_CHECKED ? (mode | mask) : (mode & ~mask);
    };
    bit(m_CheckCardiac, MODE_CARDIAC);
    bit(m_CheckPause, MODE_PAUSE);
    // Cardiac oscillations mean nothing without pauses.
    if (m_CheckPause.GetSafeHwnd() && m_CheckPause.GetCheck() != BST_CHECKED) mode &= ~(MODE_PAUSE | MODE_CARDIAC);
    bit(m_CheckHypopnea, MODE_HYPOPNEA);
    bit(m_CheckSnoring, MODE_SNORING);
    return mode;
}

}  // namespace modkit
