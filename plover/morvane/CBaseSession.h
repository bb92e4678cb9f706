#pragma once
// The fields every therapy session of a Morvane-platform device has, and its archive layout,
// including the reader's recovery of the oldest file layout, in which settings records follow
// where a session was expected.

#include <memory>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/WinTypes.h"
#include "plover/model/CPPCSession.h"
#include "plover/model/DeviceEnums.h"

class CBaseSession : public CPPCSession {
public:
    static constexpr int m_nOutClassVersion = 1;

    CBaseSession();
    CBaseSession(const CBaseSession& other);
    ~CBaseSession() override = default;

    void SetNumber(const unsigned int& number) override { m_nNumber = number; }
    CMyOleDateTime GetDateTime() const override { return m_Start; }
    CMyOleDateTime GetNCDate() const override { return m_NCDate; }
    CMyOleDateTimeSpan GetGlobalDuration() const override { return m_GlobalDuration; }
    CMyOleDateTimeSpan GetUsingDuration() const override { return m_UsingDuration; }
    COMPLIANCE_ORIGIN GetDataOrigin() const override { return m_DataOrigin; }
    void Serialize(CArchive& ar) override;
    // Raw bytes released; state, number, origin, start and durations back to their defaults.
    // The night date, the class version read and the embedded-settings answers stay.
    virtual void ResetSession();
    // Keeps a copy of `count` bytes (none for no bytes or a count of 0 or less).
    virtual void SetData(const BYTE* bytes, int count, COMPLIANCE_ORIGIN origin);
    // A new copy of the raw bytes, the caller's; empty when the session holds none.
    virtual std::unique_ptr<BYTE[]> GetData(int& count);
    virtual std::unique_ptr<BYTE[]> GetData(int& count, COMPLIANCE_ORIGIN& origin);

    void SetState(SESSION_STATE state) { m_State = state; }
    SESSION_STATE GetState() const { return m_State; }
    unsigned int GetNumber() const { return m_nNumber; }
    // Also sets the night-calendar date of the start.
    void SetDateTime(const CMyOleDateTime& start);
    void SetGlobalDuration(const CMyOleDateTimeSpan& s) { m_GlobalDuration = s; }
    void SetUsingDuration(const CMyOleDateTimeSpan& s) { m_UsingDuration = s; }
    void SetRampDuration(const CMyOleDateTimeSpan& s) { m_RampDuration = s; }
    CMyOleDateTimeSpan GetRampDuration() const { return m_RampDuration; }
    void SetDataOrigin(COMPLIANCE_ORIGIN origin) { m_DataOrigin = origin; }

    // A deep copy of everything but the embedded-settings answers.
    CBaseSession& operator=(const CBaseSession& other);
    // State, number, start (to the second) and the three durations. The class version read is
    // left out: a session loaded from a file used to differ from the same session built afresh.
    bool operator==(const CBaseSession& other) const;
    bool operator!=(const CBaseSession& other) const { return !(*this == other); }

    // The oldest layout: the last load met settings records instead of a session. The data
    // object's reader then reads __SettingsGetSize settings records, the first of them preset
    // with __SettingsGetClassVersion and __SettingsGetDeviceType.
    bool __SettingsIsSerialized() const { return m_nEmbeddedSettingsCount >= 0; }
    int __SettingsGetSize() const { return m_nEmbeddedSettingsCount; }
    int __SettingsGetClassVersion() const { return m_nEmbeddedSettingsClassVersion; }
    int __SettingsGetDeviceType() const { return m_nEmbeddedSettingsDeviceType; }

protected:
    void FreeData();

    int m_nClassVersion = 0;
    SESSION_STATE m_State = SESSION_NOT_CHECKED;
    unsigned int m_nNumber = 0;
    CMyOleDateTime m_Start;
    CMyOleDateTime m_NCDate;
    CMyOleDateTimeSpan m_GlobalDuration;
    CMyOleDateTimeSpan m_UsingDuration;
    CMyOleDateTimeSpan m_RampDuration;
    COMPLIANCE_ORIGIN m_DataOrigin = ORIGIN_NONE;
    std::vector<BYTE> m_Data;           // the raw bytes; their count is its size
    int m_nEmbeddedSettingsCount = -1;  // -1: none
    int m_nEmbeddedSettingsClassVersion = 0;
    int m_nEmbeddedSettingsDeviceType = 0;
};
