#pragma once
// Everything one download of the auto-CPAP device brings back, from the device's memory or from
// its memory card: on top of the Tern platform's data, the settings in force, the device's
// default parameters, the card's temporary parameters, four reminder dates, the inventory number
// and the high-resolution flow buffer. The program creates it by its class name for its data
// files and uses it as a CPPCData.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/gannet/data/CTernAutoSession.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/kit/data/TempParameters.h"
#include "modules/kit/tern/data/TernDataOf.h"
#include "platform/core/CString.h"

namespace gannet {

// The card's block of temporary parameters, kept whole. Field 3 is the number of the newest
// card session plus one, field 12 the index of the newest record of the card's settings ring.
using _AUTOTERN_TEMP_PARAMETERS = modkit::TempParameters;

// A session's minute status words (bit 0x80 a settings change); null for another class's session.
const std::vector<WORD>* SettingsChangeFlags(const CTernBaseSession* session);

class CTernAutoData
    : public modkit::tern::TernDataOf<CTernAutoSettings, CTernAutoSession, SOMNIVALE_CEDAR, SettingsChangeFlags> {
    DECLARE_SERIAL(CTernAutoData)

public:
    // The settings ring's records: twelve words.
    static constexpr std::size_t kRingRecordBytes = 24;

    CTernAutoData();
    CTernAutoData(const CTernAutoData& other);
    // The reminder dates and the deprecated flag are not copied.
    CTernAutoData& operator=(const CTernAutoData& other);

    void ASCIIExport(CString& text) override;
    int SortSessionFromDLD() override;
    // A device image begins with 1, a card image does not.
    int GetDataOrigin() override;

    // The device's settings ring in the raw image, newest record first, into the temporary
    // settings; false when the ring does not lie in the image (nothing is then read).
    bool ParseLastSettingsBuf(unsigned int count, unsigned int unused, std::size_t ringOffset, unsigned int newest);
    bool GetSettingsMinMaxPressure(const CMyOleDateTime& date, unsigned& minimum, unsigned& maximum,
                                   bool nearestBefore);

    static BYTE ConvertBCDbytetoHexa(BYTE bcd);
    static BYTE ConvertHexaBytetoBCD(BYTE value);

protected:
    CTernAutoSession* NewDeviceSession(unsigned int index, const CByteArray& bytes) override;
    bool ReadSettingsStack(const modkit::tern::DeviceImageHead& head) override;
};

}  // namespace gannet
