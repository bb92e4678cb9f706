/*
 * Holds a device's downloaded data in memory behind the CPPCData interface and archives it in a
 * single pass. The data object writes its own fields, then hands the same archive to its sessions
 * in turn and to its settings, and ends with the raw bytes. Nothing in the stream names a field,
 * so storing and loading must keep the same order. The fields are public: a test sets them
 * directly, and the overrides report them back.
 */
#pragma once
// A small device data class of a test module, with its session and settings classes, archived
// whole so that data files round-trip; and a second class of the same shape for another module.

#include <vector>

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "plover/model/CPPCData.h"

namespace heron_test {

class TestSettings : public CPPCSettings {
public:
    // Copies the type along with the pressure. The cast is to a reference, so settings of another
    // class raise std::bad_cast and leave this object unchanged.
    void Assign(const CPPCSettings& other) override { *this = dynamic_cast<const TestSettings&>(other); }
    // Only the pressure is archived; after loading, the type is still whatever the object held
    // before.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << pressure;
        else
            ar >> pressure;
    }
    DeviceType GetDeviceType() const override { return type; }
    int pressure = 0;
    DeviceType type = SOMNIVALE_BIRCH;
};

class TestSession : public CPPCSession {
public:
    TestSession() = default;
    // Spans count in days, hence the division: 6 hours are kept as 0.25.
    TestSession(const CMyOleDateTime& s, double usageHours) : start(s), usage(usageHours / 24.0) {}
    void SetNumber(const unsigned int&) override {}
    CMyOleDateTime GetDateTime() const override { return start; }
    CMyOleDateTime GetNCDate() const override { return start.GetNCDate(); }
    CMyOleDateTimeSpan GetGlobalDuration() const override { return usage; }
    CMyOleDateTimeSpan GetUsingDuration() const override { return usage; }
    COMPLIANCE_ORIGIN GetDataOrigin() const override { return ORIGIN_DEVICE; }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << start << usage;
        else
            ar >> start >> usage;
    }
    CMyOleDateTime start;
    CMyOleDateTimeSpan usage;
};

class TestData : public CPPCData {
public:
    void GetInfosPat(CByteArray& out) override { out.Copy(infos); }
    void SetRawData(const CByteArray& raw) override { rawData.Copy(raw); }
    int GetRawData(CByteArray& raw) override {
        raw.Copy(rawData);
        return static_cast<int>(raw.GetSize());
    }
    CString GetSerialNumber() override { return serial; }
    void SetSerialNumber(CString s) override { serial = s; }
    DeviceType GetDeviceType() override { return type; }
    void SetDeviceType(DeviceType t) override { type = t; }
    CMyOleDateTime GetDownloadDateTime() override { return downloaded; }
    void ASCIIExport(CString&) override {}
    int GetSessionCount() override { return static_cast<int>(sessions.size()); }
    int GetSettingsCount() override { return 1; }
    int GetApparentSettingsCount() override { return 1; }
    void SetComplianceDuration(const CMyOleDateTimeSpan&) override {}
    unsigned int GetTotalSessionsCount() override { return static_cast<unsigned int>(sessions.size()); }
    // The pointer leads into the vector, so loading or adding sessions can leave it dangling; an
    // index out of range gives null.
    CPPCSession* GetSession(int index) override {
        return index >= 0 && index < GetSessionCount() ? &sessions[static_cast<std::size_t>(index)] : nullptr;
    }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // A disk that fills up in the middle of the body.
            if (failStore) AfxThrowFileException(CFileException::diskFull);
            ar << serial << type << downloaded << static_cast<int>(sessions.size());
            for (TestSession& s : sessions) s.Serialize(ar);
            settings.Serialize(ar);
            ar << static_cast<int>(rawData.GetSize());
            if (rawData.GetSize()) ar.Write(rawData.GetData(), static_cast<UINT>(rawData.GetSize()));
            return;
        }
        int count = 0;
        ar >> serial >> type >> downloaded >> count;
        // Stands before the vector is sized from a count read out of the file. The cast turns a
        // negative count into a huge one: -1 becomes 18446744073709551615.
        ar.RequireBytes(static_cast<ULONGLONG>(count), 20);
        sessions.assign(static_cast<std::size_t>(count), TestSession());
        for (TestSession& s : sessions) s.Serialize(ar);
        settings.Serialize(ar);
        int raw = 0;
        ar >> raw;
        ar.RequireBytes(static_cast<ULONGLONG>(raw));
        rawData.SetSize(raw);
        // With no raw bytes the read is skipped, as the write is when storing; SetSize(0) has
        // already dropped the old content.
        if (raw) ar.Read(rawData.GetData(), static_cast<UINT>(raw));
    }
    // Leaves the sessions in their order and only counts the call, so a test can tell that sorting
    // was asked for.
    int SortSessionFromDLD() override {
        ++sorted;
        return 0;
    }
    // Null while withSettings is off, although the settings are still archived and counted as one.
    CPPCSettings* GetCurrentSettings() override { return withSettings ? &settings : nullptr; }
    bool IsFiltrable() override { return true; }

    // Not archived: a loaded object keeps the bytes it had.
    CByteArray infos;
    CByteArray rawData;
    CString serial = u"SN-1";
    DeviceType type = DEVICE_TYPE_NONE;
    CMyOleDateTime downloaded{2013, 7, 15, 14, 32, 0};
    std::vector<TestSession> sessions;
    TestSettings settings;
    bool withSettings = true;
    bool failStore = false;
    int sorted = 0;
};

// A data class of another module: same interface, other class.
class OtherData : public TestData {};

}  // namespace heron_test
