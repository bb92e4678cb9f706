#pragma once
// The device's programmed settings sets as a Tern screen runs them: its table read from memory in
// one read, shown and edited in the module's set dialogs, and written back whole, then read again
// and compared, the previous sets written back when the new ones do not hold. Nothing is erased
// or written unless the user changed the list and agreed.
//
// The module gives its set (public m_SetNumber, m_Settings, GetConfigDateTime; its default
// constructor clears the record), its viewing dialog (made over the data object and a parent,
// m_SlotCount and m_Sets), its slot's fields and what its table keeps in another form than its
// record.

#include <algorithm>
#include <functional>
#include <iterator>
#include <list>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/device/ToolHost.h"
#include "modules/kit/link/ProgrammedSetRewrite.h"
#include "modules/kit/link/ProgrammedSetTable.h"
#include "modules/kit/service/DeviceQuestions.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"
#include "wren/protocol/NewProtocol.h"

namespace modkit {

namespace programmedtexts {
inline constexpr UINT kAreaProblemText = 2604;
inline constexpr UINT kSetsDoneText = 2605;
inline constexpr const char16_t* kAreaRefused =
    u"The device describes its programmed settings sets in a way that cannot be read: nothing was changed.";
inline constexpr const char16_t* kSetsRefused =
    u"These programmed settings sets do not fit the device's table: nothing was written.";
inline constexpr const char16_t* kNotKept = u"the device did not keep them as they were sent.";
inline constexpr const char16_t* kNotWritten = u"The programmed settings sets could not be written: %s";
inline constexpr const char16_t* kRestored = u"The device holds its previous programmed settings sets again.";
inline constexpr const char16_t* kNotRestored = u"Its previous programmed settings sets could not all be written back.";
inline constexpr const char16_t* kHeld = u"The device holds %d of its %d previous programmed settings sets.";
inline constexpr const char16_t* kHeldUnknown = u"What the device now holds could not be read.";
}  // namespace programmedtexts

template <class Data, class Protocol, class Set, class Dialog>
class ProgrammedSetsRoad {
public:
    using Settings = std::remove_cvref_t<decltype(std::declval<Set&>().m_Settings)>;
    using Field = SlotField<Settings>;

    // The set in force is read from slot 0 unless its set and patient pressures are both 0.
    static constexpr UINT kSetPressureOffset = 5;
    static constexpr UINT kPatientPressureOffset = 6;

    struct Module {
        std::span<const Field> fields;
        // A set's record once its fields are read from its slot, and before it is written.
        std::function<void(const BYTE* slot, Settings&)> fromSlot;
        std::function<void(Settings&)> toDevice;
        // The connected model's name, the caption of the boxes.
        CString caption;
        // The worker's modes while the dialogs are shown and afterwards.
        std::function<void(int)> setWorkerMode;
        int quietMode = 0;
        // A viewer that ends with 4 has the link's present error told (the bilevel screens).
        bool toldOnFour = false;
    };

    ProgrammedSetsRoad(ToolHost host, Protocol& protocol, Data& data, Module module)
        : m_Host(std::move(host)), m_Protocol(protocol), m_Data(data), m_Module(std::move(module)) {}

    // The sets read, shown and written when the user changed them. True when the screen should go
    // back to polling, false once it has disconnected or the worker is to stay quiet.
    bool Run() {
        Data scratch(m_Data);
        std::vector<BYTE> values;
        UINT recordSize = 0, slotCount = 0;
        bool fits = false;
        if (!m_Host.runPaused([&] {
                m_Module.setWorkerMode(m_Module.quietMode);
                fits = ReadTable(values, recordSize, slotCount);
                m_Protocol.GetDeviceCurrentConfiguration(scratch);
                m_Protocol.GetDefaultParameters(scratch);
                m_Protocol.ReadAdvancedSettings(scratch);
                CMyOleDateTime clock;
                m_Protocol.GetDeviceDateTime(clock);
                scratch.CurrentSettings().SetConfigDateTime(clock);
            }))
            return false;

        if (!fits) {
            Box(programmedtexts::kAreaRefused, MB_ICONWARNING);
            return true;
        }
        std::list<Set> sets;
        DecodeSets(values, recordSize, slotCount, scratch.CurrentSettings(), sets);

        if (sets.empty()) {
            // An area with nothing to read is restarted, once the user agrees.
            Box(LoadText(programmedtexts::kAreaProblemText), MB_ICONWARNING);
            if (service::DeviceQuestions::Confirm(u" ")) m_Host.runPaused([this] { m_Protocol.EraseSettingsConfig(); });
            return false;
        }

        Dialog dialog(&scratch, m_Host.parent);
        dialog.m_SlotCount = static_cast<int>(slotCount);
        dialog.m_Sets = sets;
        const INT_PTR answer = dialog.DoModal();
        if (answer == IDOK && !SameSets(dialog.m_Sets, sets)) return WriteSets(dialog.m_Sets, sets, slotCount, scratch);
        if (answer == 4 && m_Module.toldOnFour) Box(LoadText(m_Protocol.GetMsgStrID()), MB_OK);
        return true;
    }

private:
    class TableRewrite : public ProgrammedSetRewrite<Set> {
    public:
        TableRewrite(ProgrammedSetsRoad& road, Data& scratch) : m_Road(road), m_Scratch(scratch) {}

    protected:
        void EraseSets() override { m_Road.m_Protocol.EraseSettingsConfig(); }
        void WriteSet(const Set& set) override {
            m_Scratch.CurrentSettings() = set.m_Settings;
            m_Road.m_Protocol.SetConfigReglage(static_cast<int>(set.m_SetNumber), m_Scratch);
        }
        bool ReadImage(std::vector<BYTE>& values, UINT& recordSize, UINT& slotCount) override {
            return m_Road.ReadTable(values, recordSize, slotCount);
        }
        bool SlotInUse(const BYTE* slot) const override {
            CMyOleDateTime date;
            return ProgrammedSetTable::SlotDate(slot, date);
        }
        bool SlotHolds(const BYTE* slot, const Set& set) const override {
            return ProgrammedSetTable::SlotHolds(slot, m_Road.m_Module.fields, set.m_Settings, set.GetConfigDateTime());
        }
        UINT FailureText() const override { return m_Road.m_Protocol.GetMsgStrID(); }

    private:
        ProgrammedSetsRoad& m_Road;
        Data& m_Scratch;
    };

    void Box(const CString& text, UINT icon) {
        if (m_Host.parent) m_Host.parent->MessageBox(text, m_Module.caption, MB_OK | icon);
    }

    // The table's value image, `recordSize` bytes a slot; false when the device describes a table
    // whose slots are too short for their values or that is longer than one read can bring.
    bool ReadTable(std::vector<BYTE>& values, UINT& recordSize, UINT& slotCount) {
        values.clear();
        UINT address = 0, fourth = 0;
        m_Protocol.GetConfigReglageProgrammee(recordSize, address, slotCount, fourth);
        const auto words = static_cast<unsigned long long>(recordSize) * slotCount;
        if (slotCount > 0 &&
            (recordSize < ProgrammedSetTable::SlotSize(m_Module.fields) || words > NewProtocol::kMaxRamLength))
            return false;
        if (words == 0) return true;
        CByteArray image;
        m_Protocol.GetRAMdata(0, address, static_cast<UINT>(words), image);
        return ProgrammedSetTable::ValueImage(image, recordSize, slotCount, values);
    }

    // The sets of the table in date order: slot 0 as the set in force (`current`, dated with the
    // device's clock, when the slot holds no pressures of its own), then each slot with a valid
    // date.
    void DecodeSets(const std::vector<BYTE>& values, UINT recordSize, UINT slotCount, const Settings& current,
                    std::list<Set>& sets) const {
        sets.clear();
        const auto code = current.GetDeviceType();
        for (UINT h = 0; h < slotCount; ++h) {
            const BYTE* slot = values.data() + static_cast<std::size_t>(recordSize) * h;
            Set set;
            set.m_SetNumber = h;
            CMyOleDateTime date;
            if (h == 0) {
                if (slot[kSetPressureOffset] == 0 && slot[kPatientPressureOffset] == 0) {
                    set.m_Settings = current;
                    set.m_SetNumber = 0;
                    sets.push_back(set);
                    continue;
                }
                date = CMyOleDateTime(1970, 2, 1, 0, 0, 0);
            } else if (!ProgrammedSetTable::SlotDate(slot, date)) {
                continue;
            }
            Settings& s = set.m_Settings;
            s.SetConfigDateTime(date);
            ProgrammedSetTable::DecodeSlot(slot, m_Module.fields, s);
            if (m_Module.fromSlot) m_Module.fromSlot(slot, s);
            s.SetDeviceType(code);
            sets.insert(std::upper_bound(sets.begin(), sets.end(), set), set);
        }
    }

    static bool SameSets(const std::list<Set>& a, const std::list<Set>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Set& x, const Set& y) {
            return x.m_Settings == y.m_Settings && x.GetConfigDateTime() == y.GetConfigDateTime();
        });
    }

    // A year the set's date keeps through the device's two digits.
    static bool DateKept(const CMyOleDateTime& date) {
        return date.GetStatus() == COleDateTime::valid && date.GetYear() >= 1997 && date.GetYear() <= 2096;
    }

    // `edited` (the set in force first) written in place of the sets `read` from the `slotCount`
    // slots; false once the screen has disconnected.
    bool WriteSets(const std::list<Set>& edited, const std::list<Set>& read, UINT slotCount, Data& scratch) {
        namespace t = programmedtexts;
        const auto toDevice = [this](Set set) {
            if (m_Module.toDevice) m_Module.toDevice(set.m_Settings);
            return set;
        };
        // After an edit the first set is the one in force, which is not written.
        std::list<Set> wanted;
        for (auto it = std::next(edited.begin()); it != edited.end(); ++it) wanted.push_back(toDevice(*it));
        wanted.sort();
        unsigned number = 1;
        for (Set& s : wanted) s.m_SetNumber = number++;
        // What the device held, to be written back at the same slots should the new sets not hold.
        std::list<Set> previous;
        for (const Set& s : read)
            if (s.m_SetNumber != 0) previous.push_back(toDevice(s));

        const bool fit = wanted.size() < slotCount && std::all_of(wanted.begin(), wanted.end(), [](const Set& s) {
                             return DateKept(s.GetConfigDateTime());
                         });
        if (!fit) {
            Box(t::kSetsRefused, MB_ICONWARNING);
            return true;
        }
        if (!service::DeviceQuestions::Confirm(u" ")) return true;

        typename TableRewrite::Result result;
        {
            CWaitCursor wait;
            if (!m_Host.pause()) return false;
            TableRewrite rewrite(*this, scratch);
            result = rewrite.Rewrite(wanted, previous);
        }
        using Outcome = typename TableRewrite::Outcome;
        if (result.outcome == Outcome::Written) {
            m_Host.resume();
            Box(LoadText(t::kSetsDoneText), MB_ICONWARNING);
            return !m_Host.isDisconnected();
        }
        CString text;
        text.Format(t::kNotWritten, result.linkFailed ? LoadText(result.failureText).GetString() : t::kNotKept);
        text += u"\n";
        if (result.outcome == Outcome::Restored) {
            text += t::kRestored;
        } else {
            CString held;
            if (result.held >= 0)
                held.Format(t::kHeld, result.held, static_cast<int>(previous.size()));
            else
                held = t::kHeldUnknown;
            text += CString(t::kNotRestored) + u"\n" + held;
        }
        // The link that failed again is given up, as after any other link failure.
        if (result.linkLost) {
            Box(text, MB_ICONERROR);
            m_Host.disconnect();
            return false;
        }
        m_Host.resume();
        Box(text, MB_ICONERROR);
        return !m_Host.isDisconnected();
    }

    ToolHost m_Host;
    Protocol& m_Protocol;
    Data& m_Data;
    Module m_Module;
};

}  // namespace modkit
