#pragma once
// The Gannet data object: what one download or one card brings back for the auto-CPAP models.
// So far what the command set reads into: the inventory number, the settings in force and the
// device's default parameters; the image and card parsing, the archive form, merging and the
// text export are still to come.

#include "modules/gannet/data/CTernAutoSettings.h"
#include "platform/core/CString.h"
#include "plover/tern/CTernBaseData.h"

namespace gannet {

class CTernAutoData : public CTernBaseData {
public:
    CTernAutoData() = default;
    CTernAutoData(const CTernAutoData& other);
    CTernAutoData& operator=(const CTernAutoData& other);
    ~CTernAutoData() override;

    CPPCSettings* GetCurrentSettings() override { return &m_CurrentSettings; }
    CTernAutoSettings& CurrentSettings() { return m_CurrentSettings; }
    const CTernAutoSettings& CurrentSettings() const { return m_CurrentSettings; }
    // The device's default parameters ("@t").
    CTernAutoSettings& GetDefaultSettings() { return m_DefaultParameters; }
    const CString& GetInventoryNumber() const { return m_InventoryNumber; }
    void SetInventoryNumber(const CString& number) { m_InventoryNumber = number; }

    // Not built yet: no text, and one settings period per settings record.
    void ASCIIExport(CString&) override {}
    int GetApparentSettingsCount() override { return GetSettingsCount(); }

private:
    CString m_InventoryNumber;
    CTernAutoSettings m_CurrentSettings{SOMNIVALE_CEDAR};
    CTernAutoSettings m_DefaultParameters{SOMNIVALE_CEDAR};
};

}  // namespace gannet
