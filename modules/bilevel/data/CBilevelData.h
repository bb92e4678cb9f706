#pragma once
// Everything one download or one memory-card read of a Morvane bilevel device (Maple 2430,
// MapleST 2440) brings back: on top of the Morvane platform's data, the current and default
// settings, the inventory number, the card's temporary parameters and four reminder target dates.
// The program creates it by its class name for the patient's data files and uses it as a CPPCData.

#include "modules/bilevel/data/CBILSettings.h"
#include "modules/bilevel/data/CBilevelSession.h"
#include "modules/kit/data/ModuleDataOf.h"
#include "modules/kit/data/TempParameters.h"
#include "platform/core/CString.h"
#include "plover/morvane/CBaseData.h"

namespace bilevel {

// The card's thirteen temporary parameters, kept whole (field 3 the session counter, field 12
// the newest settings record's position); neither copied into the file nor shown.
using _BILEVEL_TEMP_PARAMETERS = modkit::TempParameters;

class CBilevelData : public modkit::ModuleDataOf<CBaseData, CBILSettings, MORVANE_MAPLE> {
    DECLARE_SERIAL(CBilevelData)

public:
    static constexpr int m_nOutClassVersion = 1;

    CBilevelData();
    CBilevelData(const CBilevelData& other);
    // The base data, the inventory number, the current and default settings, the temporary
    // parameters and the reminder target dates; the loaded version stays.
    CBilevelData& operator=(const CBilevelData& other);
    ~CBilevelData() override;

    void ASCIIExport(CString& text) override;
    // The settings periods the sessions show: one, and one more per minute marked as a settings
    // change, a mark on the very first minute excepted.
    int GetApparentSettingsCount() override;
    CPPCSession* GetSession(int index) override { return GetBilevelSession(index); }
    // A body newer than version 1 is refused (CArchiveException, badSchema); counts beyond what
    // the file holds too (endOfFile). The oldest layout, settings records where the sessions
    // stand, is read as such.
    void Serialize(CArchive& ar) override;
    // 0 parsed (a card image included); -1 for an empty image, a head whose addresses do not lie
    // in the image, or a session chain that leaves the ring (the sessions read stay).
    int SortSessionFromDLD() override;
    void ClearParsedData() override;

    // A copy, filed by state: a valid one at the end of the valid list (its index), unless an
    // equal one is held already (-1); any other at the end of the others (-1). A session of
    // another class is not taken (-1).
    int AddSession(const CBaseSession& session) override;
    // A copy at `index` of the valid list, or at the end of the others; no duplicate check.
    void InsertSession(const CBilevelSession& session, int index);
    int AddSettings(const CBaseSettings& settings) override;

    // Null past the end.
    CBilevelSession* GetBilevelSession(int index) const;
    CBilevelSession* GetNotOKSession(int index) const;
    CBILSettings* GetSettings(int index) const;

    int GetLoadedVersion() const { return m_nLoadedVersion; }

private:
    int ParseDeviceImage();
    void RecoverFirstCompliance();

    int m_nLoadedVersion = 0;
};

}  // namespace bilevel
