#pragma once
// Everything one memory card of the Morvane-platform fixed-pressure device (2400) brings back: the
// platform's data with one prescription, the card's sessions (one list, whatever their state, in
// start order) and the device's error counters and stacks. The kept card image is the source of
// truth: a stored data file is parsed again when it is loaded. The program creates it by its class
// name for its data files and uses it as a CPPCData.

#include "common/base/CMyOleDateTime.h"
#include "modules/finch/data/CFinchSession.h"
#include "modules/finch/data/CFinchSettings.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "plover/morvane/CBaseData.h"

namespace finch {

class CFinchData : public CBaseData, public CObject {
    DECLARE_SERIAL(CFinchData)

public:
    // The layout this class writes after the base archive: 2 added the error counters.
    static constexpr int m_nOutClassVersion = 2;

    CFinchData();
    CFinchData(const CFinchData& other);
    ~CFinchData() override;

    void ASCIIExport(CString& text) override;
    // The prescriptions seen in the sessions: one, and one more each time a valid session's
    // pressure differs from the previous valid one's.
    int GetApparentSettingsCount() override;
    CPPCSession* GetSession(int index) override { return GetFinchSession(index); }
    // Loading reads the sessions, settings and counters, then parses the kept card image again,
    // which replaces them. A body newer than this class knows, or an image that no longer parses,
    // fails the load (CArchiveException*); the object then keeps what was read before.
    void Serialize(CArchive& ar) override;
    int SortSessionFromDLD() override { return -1; }
    // Always null, even with a settings record: the card's settings are GetSettings(0).
    CPPCSettings* GetCurrentSettings() override { return nullptr; }
    bool IsFiltrable() override { return false; }
    bool IsConcatenable() override { return false; }
    int ConcatenateWith(CPPCData*, int, int) override { return -1; }
    void SetFilterBounds(CMyOleDateTime&, CMyOleDateTime&) override {}

    // A copy in start order, after any stored session that starts at the same moment or earlier;
    // -1, and nothing kept, when a stored session with the very same start is equal to it as a
    // base session. A session of another class is copied as its base part.
    int AddSession(const CBaseSession& session) override;
    // A copy at the end of the settings; its index.
    int AddSettings(const CBaseSettings& settings) override;

    // The base assignment and the download date.
    virtual CFinchData& operator=(const CFinchData& other);
    // Null past the end.
    virtual CFinchSettings* GetSettings(int index) const;
    CFinchSession* GetFinchSession(int index) const;

    // The 56-byte error area into the counters and stacks. Always true.
    bool SetErrorsStackAndCounterFromBuffer(CByteArray& buffer);

    int GetArchiveVersion() const { return m_nArchiveVersion; }

private:
    int m_nArchiveVersion = 0;  // as read by the last load
};

}  // namespace finch
