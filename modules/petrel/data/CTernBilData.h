#pragma once
// Everything one download of a bilevel device brings back, from the device's memory or from its
// memory card: on top of the Tern platform's data, the settings in force and the device's
// defaults, the card's temporary parameters and four reminder dates, the inventory number and
// the high-resolution flow buffer. The program creates it by its class name for its data files
// and uses it as a CPPCData.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/TempParameters.h"
#include "modules/kit/tern/data/TernDataOf.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "platform/core/CString.h"

namespace petrel {

// The card's block of temporary parameters, kept whole.
using _BILTERN_TEMP_PARAMETERS = modkit::TempParameters;

// A session's first flags channel (bit 0x80 a settings change); null for another class's session.
const std::vector<WORD>* SettingsChangeFlags(const CTernBaseSession* session);

class CTernBilData
    : public modkit::tern::TernDataOf<CTernBilSettings, CTernBilSession, SOMNIVALE_MAPLE, SettingsChangeFlags> {
    DECLARE_SERIAL(CTernBilData)

public:
    // A settings-stack record's settings: the low bytes of its first fourteen words.
    static constexpr std::size_t kStackRecordFields = 14;

    CTernBilData();
    CTernBilData(const CTernBilData& other);
    CTernBilData& operator=(const CTernBilData& other);

    void ASCIIExport(CString& text) override;
    // 0 rebuilt; -1 an empty image, a session chain or an area outside the image; for a card
    // image the card parser's result.
    int SortSessionFromDLD() override;
    void ClearParsedData() override;

    // The settings stack of the raw image, newest record first, into the temporary settings;
    // false (nothing read) when the stack does not lie in the image or its index is outside it.
    bool ParseLastSettingsBuf(unsigned int count, unsigned int recordWords, std::size_t position,
                              unsigned int startIndex);

    int GetNumberOfCurves() {
        m_NumberOfCurves = kCurves;
        return m_NumberOfCurves;
    }
    void SetNumberOfCurves() { m_NumberOfCurves = kCurves; }

protected:
    CTernBilSession* NewDeviceSession(unsigned int number, const CByteArray& bytes) override;
    bool ReadSettingsStack(const modkit::tern::DeviceImageHead& head) override;

private:
    static constexpr int kCurves = 8;

    int m_NumberOfCurves = kCurves;
    // A device image has been parsed into this object.
    bool m_Parsed = false;
};

}  // namespace petrel
