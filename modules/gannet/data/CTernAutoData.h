#pragma once
// Everything one download of the auto-CPAP device brings back, from the device's memory or from
// its memory card: on top of the Tern platform's data, the settings in force, the device's
// default parameters, the card's temporary parameters, four reminder dates, the inventory number
// and the high-resolution flow buffer. The program creates it by its class name for its data
// files and uses it as a CPPCData.

#include "common/base/CMyOleDateTime.h"
#include "modules/gannet/data/CTernAutoSettings.h"
#include "modules/kit/data/TempParameters.h"
#include "modules/kit/tern/data/DataJoin.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "plover/flow/CTernDataFlowHR.h"
#include "plover/tern/CTernBaseData.h"

namespace gannet {

// The card's block of temporary parameters, kept whole. Field 3 is the number of the newest
// card session plus one, field 12 the index of the newest record of the card's settings ring.
using _AUTOTERN_TEMP_PARAMETERS = modkit::TempParameters;

class CTernAutoData : public CTernBaseData, public CObject {
    DECLARE_SERIAL(CTernAutoData)

public:
    // Offsets of the download image's head.
    static constexpr std::size_t kImageHeadSize = 76;
    // The settings ring's records: twelve words.
    static constexpr std::size_t kRingRecordBytes = 24;

    CTernAutoData();
    CTernAutoData(const CTernAutoData& other);
    // The reminder dates and the deprecated flag are not copied.
    CTernAutoData& operator=(const CTernAutoData& other);
    ~CTernAutoData() override;

    void ASCIIExport(CString& text) override;
    int GetApparentSettingsCount() override;
    void Serialize(CArchive& ar) override;
    int SortSessionFromDLD() override;
    // A device image begins with 1, a card image does not.
    int GetDataOrigin() override;
    // This module's record, so that its screens reach its fields without a cast.
    CTernAutoSettings* GetCurrentSettings() override { return &m_CurrentSettings; }
    // Another module's data object, or a base merge that fails, gives -1 and changes nothing.
    int ConcatenateWith(CPPCData* other, int a, int b) override;
    void GetSettingsDatesArray(CArray<CMyOleDateTime>& dates, bool& oldestIsSessionStart) override;
    bool IsSerializeVersionDeprecated() override { return m_DeprecatedLayout != 0; }
    void ClearParsedData() override;

    // The device's settings ring in the raw image, newest record first, into the temporary
    // settings; false when the ring does not lie in the image (nothing is then read).
    bool ParseLastSettingsBuf(unsigned int count, unsigned int unused, std::size_t ringOffset, unsigned int newest);
    bool GetSettingsMinMaxPressure(const CMyOleDateTime& date, unsigned& minimum, unsigned& maximum,
                                   bool nearestBefore);

    static BYTE ConvertBCDbytetoHexa(BYTE bcd);
    static BYTE ConvertHexaBytetoBCD(BYTE value);

    CTernAutoSettings& CurrentSettings() { return m_CurrentSettings; }
    const CTernAutoSettings& CurrentSettings() const { return m_CurrentSettings; }
    // The device's default parameters.
    CTernAutoSettings& GetDefaultSettings() { return m_DefaultParameters; }
    const CTernAutoSettings& GetDefaultSettings() const { return m_DefaultParameters; }
    CString GetInventoryNumber() const { return m_InventoryNumber; }
    void SetInventoryNumber(const CString& number) { m_InventoryNumber = number; }
    void GetTemporaryParameters(_AUTOTERN_TEMP_PARAMETERS& out) const { out = m_TempParameters; }
    void SetTemporaryParameters(const _AUTOTERN_TEMP_PARAMETERS& in) { m_TempParameters = in; }

    CMyOleDateTime GetTargetDateReminderFilter() const { return m_TargetDateReminderFilter; }
    CMyOleDateTime GetTargetDateReminderMask() const { return m_TargetDateReminderMask; }
    CMyOleDateTime GetTargetDateReminderService() const { return m_TargetDateReminderService; }
    CMyOleDateTime GetTargetDateReminderMemoryCard() const { return m_TargetDateReminderMemoryCard; }
    void SetTargetDateReminderFilter(const CMyOleDateTime& d) { m_TargetDateReminderFilter = d; }
    void SetTargetDateReminderMask(const CMyOleDateTime& d) { m_TargetDateReminderMask = d; }
    void SetTargetDateReminderService(const CMyOleDateTime& d) { m_TargetDateReminderService = d; }
    void SetTargetDateReminderMemoryCard(const CMyOleDateTime& d) { m_TargetDateReminderMemoryCard = d; }

    const CTernFlowHRInterpreter& GetFlowHR() const { return m_FlowHR.GetFlowHR(); }
    const CTernDataFlowHR& GetFlowHRData() const { return m_FlowHR; }
    bool RunFlowHRInterpreter() { return m_FlowHR.RunFlowHRInterpreter(); }
    virtual void DestroyFlowHRRAW() { m_FlowHR.Reset(); }

protected:
    CTernBaseSession* CreateAndParseSession(unsigned int index, const CByteArray& bytes, unsigned int headerWords,
                                            DWORD& address) override;

private:
    // Steps of a device image that can fail; -1 for an address outside the image.
    int ParseDeviceImage();
    using Joined = modkit::tern::JoinedFields<CTernAutoSettings, _AUTOTERN_TEMP_PARAMETERS>;
    // What a join takes and puts back beside the base.
    Joined JoinedFields();

    CString m_InventoryNumber;
    CTernAutoSettings m_CurrentSettings{SOMNIVALE_CEDAR};
    CTernAutoSettings m_DefaultParameters{SOMNIVALE_CEDAR};
    _AUTOTERN_TEMP_PARAMETERS m_TempParameters;
    CMyOleDateTime m_TargetDateReminderFilter;
    CMyOleDateTime m_TargetDateReminderMask;
    CMyOleDateTime m_TargetDateReminderService;
    CMyOleDateTime m_TargetDateReminderMemoryCard;
    CTernDataFlowHR m_FlowHR;
    int m_DeprecatedLayout = 0;
};

}  // namespace gannet
