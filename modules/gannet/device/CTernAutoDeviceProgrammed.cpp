// The device's programmed settings sets: its table read from memory, shown and edited in the set
// dialogs, and written back whole, then read again and compared, the previous sets written back
// when the new ones do not hold.

#include <algorithm>
#include <iterator>
#include <span>

#include "common/base/MessageDialog.h"
#include "modules/gannet/device/CTernAutoDevice.h"
#include "modules/gannet/link/ProgrammedSetFields.h"
#include "modules/gannet/screens/ConfigSetVisuDlg.h"
#include "modules/kit/link/ProgrammedSetRewrite.h"
#include "modules/kit/link/ProgrammedSetTable.h"
#include "modules/kit/service/DeviceQuestions.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/UiConstants.h"

namespace gannet {

namespace {

using S = CTernAutoSettings;
using Field = modkit::SlotField<S>;
using modkit::ProgrammedSetTable;

constexpr UINT kWarningKind = 2628;
constexpr UINT kModificationText = 2607;
constexpr UINT kSettingsText = 2448;
constexpr UINT kSaveQuestionText = 2175;
constexpr UINT kAreaProblemText = 2604;
constexpr UINT kSetsDoneText = 2605;

constexpr const char16_t* kAreaRefused =
    u"The device describes its programmed settings sets in a way that cannot be read: nothing was changed.";
constexpr const char16_t* kSetsRefused =
    u"These programmed settings sets do not fit the device's table: nothing was written.";
constexpr const char16_t* kNotKept = u"the device did not keep them as they were sent.";
constexpr const char16_t* kNotWritten = u"The programmed settings sets could not be written: %s";
constexpr const char16_t* kRestored = u"The device holds its previous programmed settings sets again.";
constexpr const char16_t* kNotRestored = u"Its previous programmed settings sets could not all be written back.";
constexpr const char16_t* kHeld = u"The device holds %d of its %d previous programmed settings sets.";
constexpr const char16_t* kHeldUnknown = u"What the device now holds could not be read.";

const std::span<const Field> kFields = ProgrammedSetFields();

// A year the set's date keeps through the device's two digits.
bool DateKept(const CMyOleDateTime& date) {
    return date.GetStatus() == COleDateTime::valid && date.GetYear() >= 1997 && date.GetYear() <= 2096;
}

// The table's value image, `recordSize` bytes a slot; false when the device describes a table
// whose slots are too short for their values or that is longer than one read can bring.
bool ReadTable(CTernAutoProtocol& protocol, std::vector<BYTE>& values, UINT& recordSize, UINT& slotCount) {
    values.clear();
    UINT address = 0, fourth = 0;
    protocol.GetConfigReglageProgrammee(recordSize, address, slotCount, fourth);
    const auto words = static_cast<unsigned long long>(recordSize) * slotCount;
    if (slotCount > 0 && (recordSize < ProgrammedSetTable::SlotSize(kFields) || words > NewProtocol::kMaxRamLength))
        return false;
    if (words == 0) return true;
    CByteArray image;
    protocol.GetRAMdata(0, address, static_cast<UINT>(words), image);
    return ProgrammedSetTable::ValueImage(image, recordSize, slotCount, values);
}

// The sets of the table in date order: slot 0 as the set in force (`current`, dated with the
// device's clock, when the slot holds no pressures of its own), then each slot with a valid date.
void DecodeSets(const CTernAutoProtocol& protocol, const std::vector<BYTE>& values, UINT recordSize, UINT slotCount,
                const CTernAutoSettings& current, std::list<ConfigSet>& sets) {
    sets.clear();
    const DeviceType code = current.GetDeviceType();
    for (UINT h = 0; h < slotCount; ++h) {
        const BYTE* slot = values.data() + static_cast<std::size_t>(recordSize) * h;
        CTernAutoSettings s(SOMNIVALE_CEDAR);
        s.Clear();
        CMyOleDateTime date;
        if (h == 0) {
            if (slot[kSetPressureOffset] == 0 && slot[kPatientPressureOffset] == 0) {
                ConfigSet inForce(current, 0);
                sets.push_back(inForce);
                continue;
            }
            date = CMyOleDateTime(1970, 2, 1, 0, 0, 0);
        } else if (!ProgrammedSetTable::SlotDate(slot, date)) {
            continue;
        }
        s.SetConfigDateTime(date);
        ProgrammedSetTable::DecodeSlot(slot, kFields, s);
        s.SetModeOsprey(code == SOMNIVALE_BIRCH ? 0 : protocol.ModeFromDevice(slot[kSetModeOffset]), false);
        s.SetDeviceType(code);
        ConfigSet set(s, h);
        sets.insert(std::upper_bound(sets.begin(), sets.end(), set), set);
    }
}

// The table read through the screen's command set, the sets written through its scratch data
// object, whose current settings each set becomes in turn.
class TableRewrite : public modkit::ProgrammedSetRewrite<ConfigSet> {
public:
    TableRewrite(CTernAutoProtocol& protocol, CTernAutoData& scratch) : m_Protocol(protocol), m_Scratch(scratch) {}

protected:
    void EraseSets() override { m_Protocol.EraseSettingsConfig(); }
    void WriteSet(const ConfigSet& set) override {
        m_Scratch.CurrentSettings() = set.m_Settings;
        m_Protocol.SetConfigReglage(static_cast<int>(set.m_SetNumber), m_Scratch);
    }
    bool ReadImage(std::vector<BYTE>& values, UINT& recordSize, UINT& slotCount) override {
        return ReadTable(m_Protocol, values, recordSize, slotCount);
    }
    bool SlotInUse(const BYTE* slot) const override {
        CMyOleDateTime date;
        return ProgrammedSetTable::SlotDate(slot, date);
    }
    bool SlotHolds(const BYTE* slot, const ConfigSet& set) const override {
        return ProgrammedSetTable::SlotHolds(slot, kFields, set.m_Settings, set.GetConfigDateTime());
    }
    UINT FailureText() const override { return m_Protocol.GetMsgStrID(); }

private:
    CTernAutoProtocol& m_Protocol;
    CTernAutoData& m_Scratch;
};

bool SameSets(const std::list<ConfigSet>& a, const std::list<ConfigSet>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ConfigSet& x, const ConfigSet& y) {
        return x.m_Settings == y.m_Settings && x.GetConfigDateTime() == y.GetConfigDateTime();
    });
}

}  // namespace

bool CTernAutoDevice::SaveFormBeforeSets() {
    CTernAutoSettings edited(SOMNIVALE_CEDAR);
    m_pSettingsView->GetNewSettings(edited);
    if (edited == m_Data.CurrentSettings()) return true;
    if (common::ShowMessageDialog(kWarningKind, LoadText(kModificationText), LoadText(kSettingsText),
                                  LoadText(kSaveQuestionText), 1) != IDOK)
        return true;
    return RunPaused([this] { WriteDeviceSettings(true, false); });
}

void CTernAutoDevice::OnProgrammedSettings() {
    if (!m_pSettingsView || !m_pSettingsView->GetSafeHwnd()) return;
    if (!SaveFormBeforeSets()) return;

    CTernAutoData scratch(m_Data);
    std::vector<BYTE> values;
    UINT recordSize = 0, slotCount = 0;
    bool fits = false;
    if (!RunPaused([&] {
            Worker().SetMode(MODE_KEEP_ALIVE);
            fits = ReadTable(m_Protocol, values, recordSize, slotCount);
            m_Protocol.GetDeviceCurrentConfiguration(scratch);
            m_Protocol.GetDefaultParameters(scratch);
            m_Protocol.ReadAdvancedSettings(scratch);
            CMyOleDateTime clock;
            m_Protocol.GetDeviceDateTime(clock);
            scratch.CurrentSettings().SetConfigDateTime(clock);
        }))
        return;

    const CString caption = ModelCaption();
    if (!fits) {
        MessageBox(kAreaRefused, caption, MB_OK | MB_ICONWARNING);
        EndProgrammedSets();
        return;
    }
    std::list<ConfigSet> sets;
    DecodeSets(m_Protocol, values, recordSize, slotCount, scratch.CurrentSettings(), sets);

    if (sets.empty()) {
        // The device announced no slot: its area is restarted, once the user agrees.
        MessageBox(LoadText(kAreaProblemText), caption, MB_OK | MB_ICONWARNING);
        if (modkit::service::DeviceQuestions::Confirm(u" ")) RunPaused([this] { m_Protocol.EraseSettingsConfig(); });
        return;
    }

    ConfigSetVisuDlg dialog(&scratch, this);
    dialog.m_SlotCount = static_cast<int>(slotCount);
    dialog.m_Sets = sets;
    if (dialog.DoModal() == IDOK && !SameSets(dialog.m_Sets, sets)) {
        if (!WriteProgrammedSets(dialog.m_Sets, sets, slotCount, scratch, caption)) return;
    }
    EndProgrammedSets();
}

bool CTernAutoDevice::WriteProgrammedSets(const std::list<ConfigSet>& edited, const std::list<ConfigSet>& read,
                                          UINT slotCount, CTernAutoData& scratch, const CString& caption) {
    const bool birch = m_Data.CurrentSettings().GetDeviceType() == SOMNIVALE_BIRCH;
    const auto toDevice = [&](ConfigSet set) {
        CTernAutoSettings& s = set.m_Settings;
        s.SetModeOsprey(birch ? 0 : m_Protocol.ModeToDevice(s.GetModeOsprey()), false);
        return set;
    };
    // After an edit the first set is the one in force, which is not written.
    std::list<ConfigSet> wanted;
    for (auto it = std::next(edited.begin()); it != edited.end(); ++it) wanted.push_back(toDevice(*it));
    wanted.sort();
    unsigned number = 1;
    for (ConfigSet& s : wanted) s.m_SetNumber = number++;
    // What the device held, to be written back at the same slots should the new sets not hold.
    std::list<ConfigSet> previous;
    for (const ConfigSet& s : read)
        if (s.m_SetNumber != 0) previous.push_back(toDevice(s));

    const bool fit = wanted.size() < slotCount && std::all_of(wanted.begin(), wanted.end(), [](const ConfigSet& s) {
                         return DateKept(s.GetConfigDateTime());
                     });
    if (!fit) {
        MessageBox(kSetsRefused, caption, MB_OK | MB_ICONWARNING);
        return true;
    }
    if (!modkit::service::DeviceQuestions::Confirm(u" ")) return true;

    TableRewrite::Result result;
    {
        CWaitCursor wait;
        if (!PauseOrDisconnect()) return false;
        TableRewrite rewrite(m_Protocol, scratch);
        result = rewrite.Rewrite(wanted, previous);
    }
    if (result.outcome == TableRewrite::Outcome::Written) {
        ResumeOrDisconnect();
        MessageBox(LoadText(kSetsDoneText), caption, MB_OK | MB_ICONWARNING);
        return !IsDisconnected();
    }
    CString text;
    text.Format(kNotWritten, result.linkFailed ? LoadText(result.failureText).GetString() : kNotKept);
    text += u"\n";
    if (result.outcome == TableRewrite::Outcome::Restored) {
        text += kRestored;
    } else {
        CString held;
        if (result.held >= 0)
            held.Format(kHeld, result.held, static_cast<int>(previous.size()));
        else
            held = kHeldUnknown;
        text += CString(kNotRestored) + u"\n" + held;
    }
    // The link that failed again is given up, as after any other link failure.
    if (result.linkLost) {
        MessageBox(text, caption, MB_OK | MB_ICONERROR);
        OnDeviceDisconnection();
        return false;
    }
    ResumeOrDisconnect();
    MessageBox(text, caption, MB_OK | MB_ICONERROR);
    return !IsDisconnected();
}

void CTernAutoDevice::EndProgrammedSets() {
    if (!RunPaused([this] { Worker().SetMode(MODE_CONFIGURATION); })) return;
    if (m_pSettingsView && m_pSettingsView->GetSafeHwnd()) m_pSettingsView->SetFocus();
}

}  // namespace gannet
