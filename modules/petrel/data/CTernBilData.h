#pragma once
// Everything one download of a bilevel device brings back, from the device's memory or from its
// memory card: on top of the Tern platform's data, the settings in force and the device's
// defaults, the card's temporary parameters and four reminder dates, the inventory number and
// the high-resolution flow buffer. The program creates it by its class name for its data files
// and uses it as a CPPCData.

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/TempParameters.h"
#include "modules/kit/tern/data/DataJoin.h"
#include "modules/petrel/data/CTernBilSettings.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "plover/flow/CTernDataFlowHR.h"
#include "plover/tern/CTernBaseData.h"

namespace petrel {

// The card's block of temporary parameters, kept whole.
using _BILTERN_TEMP_PARAMETERS = modkit::TempParameters;

class CTernBilData : public CTernBaseData, public CObject {
    DECLARE_SERIAL(CTernBilData)

public:
    static constexpr std::size_t kImageHeadSize = 76;
    // A settings-stack record's settings: the low bytes of its first fourteen words.
    static constexpr std::size_t kStackRecordFields = 14;

    CTernBilData();
    CTernBilData(const CTernBilData& other);
    CTernBilData& operator=(const CTernBilData& other);
    ~CTernBilData() override;

    void ASCIIExport(CString& text) override;
    int GetApparentSettingsCount() override;
    void Serialize(CArchive& ar) override;
    // 0 rebuilt; -1 an empty image, a session chain or an area outside the image; for a card
    // image the card parser's result.
    int SortSessionFromDLD() override;
    CTernBilSettings* GetCurrentSettings() override { return &m_CurrentSettings; }
    // Another class's data object, or a base join that fails, gives -1 and changes nothing.
    int ConcatenateWith(CPPCData* other, int a, int b) override;
    void GetSettingsDatesArray(CArray<CMyOleDateTime>& dates, bool& oldestIsSessionStart) override;
    bool IsSerializeVersionDeprecated() override { return m_DeprecatedLayout != 0; }
    void ClearParsedData() override;

    // The settings stack of the raw image, newest record first, into the temporary settings;
    // false (nothing read) when the stack does not lie in the image or its index is outside it.
    bool ParseLastSettingsBuf(unsigned int count, unsigned int recordWords, std::size_t position,
                              unsigned int startIndex);

    CTernBilSettings& CurrentSettings() { return m_CurrentSettings; }
    const CTernBilSettings& CurrentSettings() const { return m_CurrentSettings; }
    CTernBilSettings& GetDefaultSettings() { return m_DefaultSettings; }
    const CTernBilSettings& GetDefaultSettings() const { return m_DefaultSettings; }
    CString GetInventoryNumber() const { return m_InventoryNumber; }
    void SetInventoryNumber(const CString& number) { m_InventoryNumber = number; }
    void GetTemporaryParameters(_BILTERN_TEMP_PARAMETERS& out) const { out = m_TempParameters; }
    void SetTemporaryParameters(const _BILTERN_TEMP_PARAMETERS& in) { m_TempParameters = in; }

    CMyOleDateTime GetTargetDateReminderFilter() const { return m_TargetDateReminderFilter; }
    CMyOleDateTime GetTargetDateReminderMask() const { return m_TargetDateReminderMask; }
    CMyOleDateTime GetTargetDateReminderService() const { return m_TargetDateReminderService; }
    CMyOleDateTime GetTargetDateReminderMemoryCard() const { return m_TargetDateReminderMemoryCard; }
    void SetTargetDateReminderFilter(const CMyOleDateTime& d) { m_TargetDateReminderFilter = d; }
    void SetTargetDateReminderMask(const CMyOleDateTime& d) { m_TargetDateReminderMask = d; }
    void SetTargetDateReminderService(const CMyOleDateTime& d) { m_TargetDateReminderService = d; }
    void SetTargetDateReminderMemoryCard(const CMyOleDateTime& d) { m_TargetDateReminderMemoryCard = d; }

    int GetNumberOfCurves() {
        m_NumberOfCurves = kCurves;
        return m_NumberOfCurves;
    }
    void SetNumberOfCurves() { m_NumberOfCurves = kCurves; }

    const CTernFlowHRInterpreter& GetFlowHR() const { return m_FlowHR.GetFlowHR(); }
    const CTernDataFlowHR& GetFlowHRData() const { return m_FlowHR; }
    bool RunFlowHRInterpreter() { return m_FlowHR.RunFlowHRInterpreter(); }
    virtual void DestroyFlowHRRAW() { m_FlowHR.Reset(); }

protected:
    CTernBaseSession* CreateAndParseSession(unsigned int number, const CByteArray& bytes, unsigned int headerWords,
                                            DWORD& previous) override;

private:
    static constexpr int kCurves = 8;
    int ParseDeviceImage();
    using Joined = modkit::tern::JoinedFields<CTernBilSettings, _BILTERN_TEMP_PARAMETERS>;
    // What a join takes and puts back beside the base.
    Joined JoinedFields();

    int m_DeprecatedLayout = 0;
    CString m_InventoryNumber;
    CTernBilSettings m_CurrentSettings{SOMNIVALE_MAPLE};
    CTernBilSettings m_DefaultSettings{SOMNIVALE_MAPLE};
    _BILTERN_TEMP_PARAMETERS m_TempParameters;
    CMyOleDateTime m_TargetDateReminderFilter;
    CMyOleDateTime m_TargetDateReminderMask;
    CMyOleDateTime m_TargetDateReminderService;
    CMyOleDateTime m_TargetDateReminderMemoryCard;
    int m_NumberOfCurves = kCurves;
    CTernDataFlowHR m_FlowHR;
    // A device image has been parsed into this object.
    bool m_Parsed = false;
};

}  // namespace petrel
