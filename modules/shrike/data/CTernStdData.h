#pragma once
// Everything one memory card of the fixed-pressure device brings back: the platform's data with
// one prescription and the card's sessions. The raw card image is the source of truth: a stored
// data file is parsed again when it is loaded. The program creates it by its class name for its
// data files and uses it as a CPPCData.

#include "common/base/CMyOleDateTime.h"
#include "modules/shrike/data/CTernStdSettings.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "plover/tern/CTernBaseData.h"

namespace shrike {

class CTernStdData : public CTernBaseData, public CObject {
    DECLARE_SERIAL(CTernStdData)

public:
    // The error area of a card or of the device's error pages.
    static constexpr int kErrorAreaSize = 56;

    CTernStdData();
    CTernStdData(const CTernStdData& other);
    ~CTernStdData() override;

    void ASCIIExport(CString& text) override;
    int GetApparentSettingsCount() override;
    // Loading parses the kept card image again; an image that no longer parses fails the load
    // (CArchiveException*), so that no half-read card passes for the whole one.
    void Serialize(CArchive& ar) override;
    // The first prescription, or null when there is none.
    CTernStdSettings* GetCurrentSettings() override;
    bool IsSerializeVersionDeprecated() override { return m_DeprecatedLayout != 0; }
    int GetNotOKSessionCount() override { return static_cast<int>(m_InvalidSessions.size()); }
    // Keeps the raw image, the serial number and the download date.
    void ClearParsedData() override;
    // The deprecated flag is not copied; the download date is.
    virtual CTernStdData& operator=(const CTernStdData& other);

    // The 56-byte error area: device and humidifier counters and the six last errors. Always true.
    bool SetErrorsStackAndCounterFromBuffer(const CByteArray& buffer);

private:
    int m_DeprecatedLayout = 0;
};

}  // namespace shrike
