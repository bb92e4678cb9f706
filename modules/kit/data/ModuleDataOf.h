#pragma once
// What every module's data object holds beside its platform's base, the same way on both
// platforms: the inventory number, the settings in force and the device's defaults (both of the
// module's settings class, built for `kModel`), the card's temporary parameters and four reminder
// target dates. `Base` is the platform's data base (Tern or Morvane); the module's class derives
// from this one and keeps its run-time class.

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/TempParameters.h"
#include "platform/core/CArchive.h"
#include "platform/core/CObject.h"
#include "platform/core/CString.h"

namespace modkit {

template <class Base, class Settings, auto kModel>
class ModuleDataOf : public Base, public CObject {
public:
    // This module's record, so that its screens reach its fields without a cast.
    Settings* GetCurrentSettings() override { return &m_CurrentSettings; }
    Settings& CurrentSettings() { return m_CurrentSettings; }
    const Settings& CurrentSettings() const { return m_CurrentSettings; }
    // The device's default parameters.
    Settings& GetDefaultSettings() { return m_DefaultSettings; }
    const Settings& GetDefaultSettings() const { return m_DefaultSettings; }
    CString GetInventoryNumber() const { return m_InventoryNumber; }
    void SetInventoryNumber(const CString& number) { m_InventoryNumber = number; }
    void GetTemporaryParameters(TempParameters& out) const { out = m_TempParameters; }
    void SetTemporaryParameters(const TempParameters& in) { m_TempParameters = in; }

    CMyOleDateTime GetTargetDateReminderFilter() const { return m_TargetDateReminderFilter; }
    CMyOleDateTime GetTargetDateReminderMask() const { return m_TargetDateReminderMask; }
    CMyOleDateTime GetTargetDateReminderService() const { return m_TargetDateReminderService; }
    CMyOleDateTime GetTargetDateReminderMemoryCard() const { return m_TargetDateReminderMemoryCard; }
    void SetTargetDateReminderFilter(const CMyOleDateTime& d) { m_TargetDateReminderFilter = d; }
    void SetTargetDateReminderMask(const CMyOleDateTime& d) { m_TargetDateReminderMask = d; }
    void SetTargetDateReminderService(const CMyOleDateTime& d) { m_TargetDateReminderService = d; }
    void SetTargetDateReminderMemoryCard(const CMyOleDateTime& d) { m_TargetDateReminderMemoryCard = d; }

protected:
    ModuleDataOf() = default;
    // The module's class copies through its own assignment (AssignModuleFields).
    ModuleDataOf(const ModuleDataOf&) = delete;
    ModuleDataOf& operator=(const ModuleDataOf&) = delete;

    // Whether an assignment carries the four reminder target dates. Most modules' copies keep
    // their own; where leaving them out of a copy loses them (a card read copied to the frame
    // lost them), the module asks for them.
    enum class ReminderDates { Kept, Copied };

    // The base, then the inventory number, the two settings and the temporary parameters, and the
    // reminder dates when asked.
    void AssignModuleFields(const ModuleDataOf& other, ReminderDates dates = ReminderDates::Kept) {
        Base::operator=(other);
        m_InventoryNumber = other.m_InventoryNumber;
        m_CurrentSettings = other.m_CurrentSettings;
        m_DefaultSettings = other.m_DefaultSettings;
        m_TempParameters = other.m_TempParameters;
        if (dates == ReminderDates::Copied) {
            m_TargetDateReminderFilter = other.m_TargetDateReminderFilter;
            m_TargetDateReminderMask = other.m_TargetDateReminderMask;
            m_TargetDateReminderService = other.m_TargetDateReminderService;
            m_TargetDateReminderMemoryCard = other.m_TargetDateReminderMemoryCard;
        }
    }
    // Everything above back to a new object's, the base left to the caller.
    void ClearModuleFields() {
        m_TempParameters = TempParameters{};
        m_TargetDateReminderFilter = CMyOleDateTime();
        m_TargetDateReminderMask = CMyOleDateTime();
        m_TargetDateReminderService = CMyOleDateTime();
        m_TargetDateReminderMemoryCard = CMyOleDateTime();
        m_InventoryNumber.Empty();
        m_CurrentSettings = Settings(kModel);
        m_DefaultSettings = Settings(kModel);
    }

    // What the module's body stores after its base: its layout `version`, the inventory number,
    // every session (valid or not, each a `Session`), the settings records, then the settings in
    // force and the defaults, all stamped with the device type.
    template <class Session>
    void StoreModuleBody(CArchive& ar, int version) {
        ar << version << m_InventoryNumber;
        ar << static_cast<int>(this->m_Sessions.size() + this->m_NotOKSessions.size());
        for (auto* list : {&this->m_Sessions, &this->m_NotOKSessions})
            for (auto& s : *list) {
                auto* session = dynamic_cast<Session*>(s.get());
                // Counted above: a record of another class would leave the count wrong.
                if (!session) AfxThrowArchiveException(CArchiveException::genericException);
                session->GetSessionSettings().SetDeviceType(this->m_DeviceType);
                session->Serialize(ar);
            }
        ar << static_cast<int>(this->m_Settings.size());
        for (auto& s : this->m_Settings) s->Serialize(ar);
        m_CurrentSettings.SetDeviceType(this->m_DeviceType);
        m_DefaultSettings.SetDeviceType(this->m_DeviceType);
        m_CurrentSettings.Serialize(ar);
        m_DefaultSettings.Serialize(ar);
    }

    CString m_InventoryNumber;
    Settings m_CurrentSettings{kModel};
    Settings m_DefaultSettings{kModel};
    TempParameters m_TempParameters;
    CMyOleDateTime m_TargetDateReminderFilter;
    CMyOleDateTime m_TargetDateReminderMask;
    CMyOleDateTime m_TargetDateReminderService;
    CMyOleDateTime m_TargetDateReminderMemoryCard;
};

}  // namespace modkit
