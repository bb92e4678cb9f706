#pragma once
// Everything one download or one memory-card read of a Morvane auto-CPAP device brings back: on
// top of the Morvane platform's data, the current and default settings, the inventory number, the
// card's temporary parameters and four reminder target dates. The program creates it by its class
// name for its data files and uses it as a CPPCData.

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/ModuleDataOf.h"
#include "modules/kit/data/TempParameters.h"
#include "modules/osprey/data/COspreySession.h"
#include "modules/osprey/data/COspreySettings.h"
#include "platform/core/CString.h"
#include "plover/morvane/CBaseData.h"

namespace osprey {

// The card's thirteen temporary parameters, kept whole (field 3 the session counter, field 12
// the newest prescription's index).
using _OSPREY_TEMP_PARAMETERS = modkit::TempParameters;

class COspreyData : public modkit::ModuleDataOf<CBaseData, COspreySettings, MORVANE_CEDAR> {
    DECLARE_SERIAL(COspreyData)

public:
    static constexpr int m_nOutClassVersion = 2;

    COspreyData();
    COspreyData(const COspreyData& other);
    // The base data, the inventory number, the current and default settings and the temporary
    // parameters; the reminder target dates and the loaded version stay.
    COspreyData& operator=(const COspreyData& other);
    ~COspreyData() override;

    void ASCIIExport(CString& text) override;
    // The settings periods the user sees: one, and one more per settings-change marker of the
    // recorded minutes, the very first minute's excepted.
    int GetApparentSettingsCount() override;
    CPPCSession* GetSession(int index) override { return GetOspreySession(index); }
    // An archive newer than version 2 is refused (CArchiveException, badSchema).
    void Serialize(CArchive& ar) override;
    // 0 rebuilt (a card image included); -1 for an empty image, a head whose addresses do not lie
    // in the image, or a session chain that leaves the session area (the sessions read stay).
    int SortSessionFromDLD() override;
    void ClearParsedData() override;

    // A copy, filed by state: valid ones at the end of the valid list (their index), any other at
    // the end of the others (-1). A session of another class is not taken (-1).
    int AddSession(const CBaseSession& session) override;
    // A copy at `index` of the valid list, or at the end of the others.
    void InsertSession(const COspreySession& session, int index);
    int AddSettings(const CBaseSettings& settings) override;

    // Null past the end.
    COspreySession* GetOspreySession(int index) const;
    COspreySession* GetNotOKSession(int index) const;
    COspreySettings* GetSettings(int index) const;

    int GetLoadedVersion() const { return m_nLoadedVersion; }

protected:
    static int ConvertBCDbytetoHexa(BYTE bcd);
    static BYTE ConvertHexaBytetoBCD(int value);

private:
    int ParseDeviceImage();
    void SortValidSessions();
    // The first-compliance date when the download did not give one: marked valid, or found after
    // the patient reference in the raw image.
    void RecoverFirstCompliance();

    int m_nLoadedVersion = 0;
};

}  // namespace osprey
