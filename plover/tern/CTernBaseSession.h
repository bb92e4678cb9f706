#pragma once
// The session record shared by every Tern-platform device: state, number, start, the three
// durations, where it came from, and the session's raw bytes as read from the device or card,
// which each device module parses into its own session class. Nothing of it is archived.

#include <memory>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/WinTypes.h"
#include "plover/model/CPPCSession.h"
#include "plover/model/DeviceEnums.h"
#include "plover/model/TimeStampedElement.h"

class CTernBaseSession : public CPPCSession, public TimeStampedElement {
public:
    CTernBaseSession() = default;
    // The data block is copied with the rest.
    CTernBaseSession(const CTernBaseSession&) = default;
    CTernBaseSession& operator=(const CTernBaseSession&) = default;
    ~CTernBaseSession() override = default;

    void SetNumber(const unsigned int& number) override { m_Number = number; }
    CMyOleDateTime GetDateTime() const override { return m_Start; }
    CMyOleDateTime GetNCDate() const override { return m_NCDate; }
    CMyOleDateTimeSpan GetGlobalDuration() const override { return m_GlobalDuration; }
    CMyOleDateTimeSpan GetUsingDuration() const override { return m_UsingDuration; }
    COMPLIANCE_ORIGIN GetDataOrigin() const override { return m_DataOrigin; }
    void Serialize(CArchive&) override {}

    bool IsContentEqual(const TimeStampedElement& other) const override;
    TimeStampedElement* AllocCopy() const override { return new CTernBaseSession(*this); }

    // Back to the state at construction.
    virtual void ResetSession();
    // Keeps a copy of `length` bytes of `src` and the origin; no bytes or a length of 0 or less
    // leave the session without data.
    virtual void SetData(const BYTE* src, int length, COMPLIANCE_ORIGIN origin);
    // A copy of the data block for the caller (null without data), its length and origin.
    std::unique_ptr<BYTE[]> GetData(int& length) const;
    std::unique_ptr<BYTE[]> GetData(int& length, COMPLIANCE_ORIGIN& origin) const;
    const std::vector<BYTE>& GetDataBlock() const { return m_Data; }
    void FreeData() { m_Data.clear(); }

    // State, number, start (to the second) and the three durations; the data block, origin and
    // night date are not compared.
    bool operator==(const CTernBaseSession& other) const;
    bool operator!=(const CTernBaseSession& other) const { return !(*this == other); }

    SESSION_STATE GetState() const { return m_State; }
    void SetState(const SESSION_STATE& state) { m_State = state; }
    unsigned int GetNumber() const { return m_Number; }
    // Also the night date of the start.
    void SetDateTime(const CMyOleDateTime& start);
    void SetGlobalDuration(const CMyOleDateTimeSpan& d) { m_GlobalDuration = d; }
    void SetUsingDuration(const CMyOleDateTimeSpan& d) { m_UsingDuration = d; }
    CMyOleDateTimeSpan GetRampDuration() const { return m_RampDuration; }
    void SetRampDuration(const CMyOleDateTimeSpan& d) { m_RampDuration = d; }
    void SetDataOrigin(const COMPLIANCE_ORIGIN& origin) { m_DataOrigin = origin; }

protected:
    SESSION_STATE m_State = SESSION_NOT_CHECKED;
    unsigned int m_Number = 0;
    CMyOleDateTime m_Start;
    CMyOleDateTime m_NCDate;
    CMyOleDateTimeSpan m_GlobalDuration;
    CMyOleDateTimeSpan m_UsingDuration;
    CMyOleDateTimeSpan m_RampDuration;
    COMPLIANCE_ORIGIN m_DataOrigin = ORIGIN_NONE;
    std::vector<BYTE> m_Data;
};
