// Arbitrary bytes as a Morvane-platform download: the first byte picks the reader. 0: a data
// file as a module archives it (the base part and the error counters, then session and
// settings records, sessions of the oldest layout carrying their own settings); 1: the log
// buffers a device answers with. Whatever is read must archive and read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "heron/resources/ProgramResources.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "plover/morvane/CBaseData.h"

namespace {

// Holds what the input yields: ReadFile fills it from an archived stream and ReadBuffers from raw
// log buffers, and both then read its logs back out. The record lists it fills are inherited from
// the base class, and each record is stored as a heap copy, so callers can pass locals.
class FuzzData : public CBaseData {
public:
    void ASCIIExport(CString&) override {}
    int GetApparentSettingsCount() override { return GetSettingsCount(); }
    CPPCSession* GetSession(int index) override { return m_Sessions.at(static_cast<std::size_t>(index)).get(); }
    CPPCSettings* GetCurrentSettings() override { return m_Settings.empty() ? nullptr : m_Settings.back().get(); }
    // The returned index counts within the list the state selects. GetSession looks in m_Sessions
    // only, so the index is good for it only when the session was SESSION_VALID.
    int AddSession(const CBaseSession& s) override {
        auto& list = s.GetState() == SESSION_VALID ? m_Sessions : m_NotOKSessions;
        list.push_back(std::make_unique<CBaseSession>(s));
        return static_cast<int>(list.size()) - 1;
    }
    int AddSettings(const CBaseSettings& s) override {
        m_Settings.push_back(std::make_unique<CBaseSettings>(s));
        return static_cast<int>(m_Settings.size()) - 1;
    }
    // Serves both directions, the archive's mode deciding which. The counters follow the base part
    // with no marker between them, so loading and storing must keep this order.
    void Archive(CArchive& ar) {
        Serialize(ar);
        SerializeErrorsCounter(ar);
    }
};

template <class Record>
std::vector<BYTE> Stored(Record& record) {
    CMemFile file;
    {
        // The inner scope ends the archive before the bytes are taken, so nothing is left in its
        // buffer.
        CArchive out(&file, CArchive::store);
        record.Serialize(out);
    }
    return file.Data();
}

// Compared as archived: the framework's dates and spans of invalid status are equal to nothing.
template <class Record>
void CheckRoundTrip(Record& record) {
    // Stores the record, loads those bytes into a fresh one, stores that and compares the two byte
    // runs.
    const std::vector<BYTE> stored = Stored(record);
    CMemFile file(stored);
    Record back;
    CArchive in(&file, CArchive::load);
    back.Serialize(in);
    if (Stored(back) != stored) std::abort();
}

void ReadSettings(CArchive& ar, FuzzData& data, const CBaseSession* owner) {
    CBaseSettings settings;
    // A session that carries its settings supplies the class version and device type for the first
    // of them, and they must be set before Serialize runs. With three settings, the first takes
    // them from the session and the other two are read with no owner.
    if (owner)
        settings.__DontSerializeClassVersionAndDeviceType(owner->__SettingsGetClassVersion(),
                                                          owner->__SettingsGetDeviceType());
    settings.Serialize(ar);
    data.AddSettings(settings);
    CheckRoundTrip(settings);
}

void ReadFile(const std::uint8_t* bytes, std::size_t size) {
    CMemFile file(bytes, size);
    FuzzData data;
    try {
        CArchive ar(&file, CArchive::load);
        data.Archive(ar);
        {
            // The base part read must archive and read back.
            CMemFile copy;
            {
                CArchive out(&copy, CArchive::store);
                data.Archive(out);
            }
            // Storing left the position at the end; loading has to start from the first byte.
            copy.SeekToBegin();
            FuzzData back;
            CArchive in(&copy, CArchive::load);
            back.Archive(in);
            if (back.GetSerialNumber() != data.GetSerialNumber() || back.GetNotes() != data.GetNotes()) std::abort();
        }
        // Nothing in the loop leaves it: it runs until a read throws, at the latest when the bytes
        // run out. Records added before that stay in data.
        for (;;) {
            BYTE kind = 0;
            ar >> kind;
            // Only the low bit counts: 0x03 announces settings, 0x02 a session.
            if (kind & 1) {
                ReadSettings(ar, data, nullptr);
                continue;
            }
            CBaseSession session;
            session.Serialize(ar);
            if (session.__SettingsIsSerialized()) {
                for (int i = 0; i < session.__SettingsGetSize(); ++i)
                    ReadSettings(ar, data, i == 0 ? &session : nullptr);
            } else {
                data.AddSession(session);
                CheckRoundTrip(session);
            }
        }
    } catch (CException* e) {
        e->Delete();
    }
    // Reached after a failed read too, so a partly filled object must also copy and describe its
    // errors.
    FuzzData copy(data);
    CArray<CDeviceError> errors;
    copy.GetErrorsStack(errors);
    for (INT_PTR i = 0; i < errors.GetSize(); ++i) errors[i].GetDescription(1, 1);
}

void ReadBuffers(const std::uint8_t* bytes, std::size_t size) {
    CByteArray buffer;
    for (std::size_t i = 0; i < size; ++i) buffer.Add(bytes[i]);
    FuzzData data;
    // Both readers get the same bytes, each pass with its own try, so an exception in the first
    // does not skip the second.
    for (int pass = 0; pass < 2; ++pass) {
        try {
            if (pass == 0)
                data.SetInfosErrorsFromBuffer(buffer);
            else
                data.SetHHErrorsFromBuffer(buffer);
        } catch (CException* e) {
            e->Delete();
        }
    }
    CArray<CDeviceInfo> infos;
    data.GetInfosStack(infos);
    for (INT_PTR i = 0; i < infos.GetSize(); ++i) infos[i].GetDescription(1, 1);
    CArray<CDeviceError> errors;
    data.GetErrorsStack(errors);
    for (INT_PTR i = 0; i < errors.GetSize(); ++i) errors[i].GetDescription(1, 1);
    CArray<CDeviceHHError> hh;
    data.GetHHErrorsStack(hh);
    for (INT_PTR i = 0; i < hh.GetSize(); ++i) hh[i].GetDescription(1, 1);
    if (size >= 2) {
        // The first byte times four gives 0 to 1020 in steps of four: bytes 3 and 7 set 12 to 7,
        // then 12 is queried.
        data.SetDeviceErrorStackCounter(bytes[0] * 4u, bytes[1]);
        (void)data.GetDeviceErrorCounter(bytes[0] * 4u);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();  // the log descriptions format their dates with its texts
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    if (data[0] & 1)
        ReadBuffers(data + 1, size - 1);
    else
        ReadFile(data + 1, size - 1);
    return 0;
}
