#pragma once
// A Tern module's data object, all but its own records: on top of the module fields, the
// high-resolution flow buffer, the archive's trailing layout word, clearing and copying, the
// join of two downloads, the settings periods read from the minute flags (`kFlags`), the sessions
// the base's ring walk finds and the download image's areas. The module gives its settings and
// session classes, its model and two steps: the session a ring record makes and the read of the
// image's settings stack.

#include <cstddef>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/data/ModuleDataOf.h"
#include "modules/kit/tern/data/DataJoin.h"
#include "modules/kit/tern/data/DeviceImageHead.h"
#include "modules/kit/tern/data/SettingsPeriods.h"
#include "platform/core/CArchive.h"
#include "plover/flow/CTernDataFlowHR.h"
#include "plover/tern/CTernBaseData.h"

namespace modkit::tern {

// Whether the inventory number of a device image is appended to the one already held (read by
// "@Q" before the download) or replaces it.
enum class ImageInventory { Appended, Replaces };

template <class Settings, class Session, auto kModel, MinuteFlags kFlags>
class TernDataOf : public modkit::ModuleDataOf<CTernBaseData, Settings, kModel> {
    using Fields = modkit::ModuleDataOf<CTernBaseData, Settings, kModel>;

public:
    ~TernDataOf() override {
        this->DestroySettings();
        this->DestroySessions();
        m_FlowHR.Reset();
    }

    int GetApparentSettingsCount() override {
        return ApparentSettingsCount(this->m_Sessions, kFlags, kSettingsChanged);
    }
    void GetSettingsDatesArray(CArray<CMyOleDateTime>& dates, bool& oldestIsSessionStart) override {
        SettingsChangeDates(this->m_Sessions, kFlags, kSettingsChanged, dates, oldestIsSessionStart);
    }
    // The base's archive, then one word: 0 stored; read, it only says whether the layout is old.
    void Serialize(CArchive& ar) override {
        CTernBaseData::Serialize(ar);
        if (ar.IsStoring())
            ar << 0;
        else
            ar >> m_DeprecatedLayout;
    }
    bool IsSerializeVersionDeprecated() override { return m_DeprecatedLayout != 0; }
    void ClearParsedData() override {
        CTernBaseData::ClearParsedData();
        this->ClearModuleFields();
        m_FlowHR.Reset();
    }
    // Another module's data object, or a base join that fails, gives -1 and changes nothing.
    int ConcatenateWith(CPPCData* otherData, int a, int b) override {
        auto* other = dynamic_cast<TernDataOf*>(otherData);
        if (!other || other == this) return -1;
        return JoinDownloads(FieldsToJoin(), other->FieldsToJoin(), this->m_DownloadDate < other->m_DownloadDate, a, b,
                             [&] { return CTernBaseData::ConcatenateWith(other, a, b); });
    }

    const CTernFlowHRInterpreter& GetFlowHR() const { return m_FlowHR.GetFlowHR(); }
    const CTernDataFlowHR& GetFlowHRData() const { return m_FlowHR; }
    bool RunFlowHRInterpreter() { return m_FlowHR.RunFlowHRInterpreter(); }
    virtual void DestroyFlowHRRAW() { m_FlowHR.Reset(); }

protected:
    // A minute in which the settings changed.
    static constexpr WORD kSettingsChanged = 0x80;

    TernDataOf() = default;

    // The module fields and the flow buffer; the reminder dates and the layout word stay.
    void AssignTernFields(const TernDataOf& other) {
        this->AssignModuleFields(other);
        m_FlowHR = other.m_FlowHR;
    }

    // The session a ring record of the device image makes (the base's walk owns it).
    virtual Session* NewDeviceSession(unsigned int number, const CByteArray& bytes) = 0;
    // The image's settings stack into the temporary settings; false when it does not lie in the
    // image. Called only when the head counts records.
    virtual bool ReadSettingsStack(const DeviceImageHead& head) = 0;

    CTernBaseSession* CreateAndParseSession(unsigned int number, const CByteArray& bytes, unsigned int,
                                            DWORD& previous) override {
        Session* session = NewDeviceSession(number, bytes);
        if (this->m_DeviceType != DEVICE_TYPE_NONE) {
            session->GetSessionSettings().SetDeviceType(this->m_DeviceType);
            this->m_CurrentSettings.SetDeviceType(this->m_DeviceType);
        }
        previous = session->GetPreviousSessionPointer();
        return session;
    }

    // The device image's areas: flow buffer, settings stack, sessions, inventory number and
    // stacks, patient reference, patient information. -1 for an area outside the image, else
    // the session walk's result.
    int ParseDeviceImage(ImageInventory inventory) {
        const CByteArray& image = this->m_RawData;
        DeviceImageHead head;
        if (!ReadDeviceImageHead(image, head)) return -1;
        m_FlowHR.InitDataFlowHR(head.base, head.flowStart, head.flowEnd, image,
                                static_cast<DWORD>(DeviceImageHead::kSize));
        if (head.stackCount > 0 && !ReadSettingsStack(head)) return -1;

        const int result =
            this->ParseSessions(head.base, head.ringStart, head.ringLength, head.lastSession, head.nextSession,
                                head.sessionWords, static_cast<DWORD>(DeviceImageHead::kSize));

        std::size_t configuration = 0;
        if (!WordOffset(image, head.base, head.configurationAddress, DeviceImageHead::kConfigurationBytes / 2,
                        configuration))
            return -1;
        const CString number = LowBytesText(image.GetData() + configuration + 2 * DeviceImageHead::kInventoryWord,
                                            DeviceImageHead::kInventoryLength);
        if (inventory == ImageInventory::Appended)
            this->m_InventoryNumber += number;
        else
            this->m_InventoryNumber = number;
        this->LoadDeviceInfosStack(static_cast<unsigned int>(configuration + DeviceImageHead::kInfosStackOffset));
        this->LoadDeviceErrorsStack(static_cast<unsigned int>(configuration + DeviceImageHead::kErrorsStackOffset));
        this->LoadDeviceHHErrorsStack(static_cast<unsigned int>(configuration + DeviceImageHead::kHHErrorsStackOffset));

        std::size_t reference = 0;
        if (!WordOffset(image, head.base, head.patientReferenceAddress, DeviceImageHead::kPatientReferenceLength,
                        reference))
            return -1;
        this->m_CurrentSettings.SetPatientReference(
            LowBytesText(image.GetData() + reference, DeviceImageHead::kPatientReferenceLength));

        std::size_t patient = 0;
        if (!WordOffset(image, head.base, head.patientAddress, head.patientWords, patient)) return -1;
        this->m_InfosPat.SetSize(static_cast<INT_PTR>(head.patientWords));
        for (std::size_t i = 0; i < head.patientWords; ++i)
            this->m_InfosPat.GetData()[i] = image.GetData()[patient + 2 * i + 1];
        return result;
    }

    CTernDataFlowHR m_FlowHR;
    int m_DeprecatedLayout = 0;

private:
    using Joined = JoinedFields<Settings, modkit::TempParameters>;
    // What a join takes and puts back beside the base.
    Joined FieldsToJoin() {
        return {m_FlowHR,
                this->m_InventoryNumber,
                this->m_CurrentSettings,
                this->m_DefaultSettings,
                this->m_TempParameters,
                {&this->m_TargetDateReminderFilter, &this->m_TargetDateReminderMask, &this->m_TargetDateReminderService,
                 &this->m_TargetDateReminderMemoryCard}};
    }
};

}  // namespace modkit::tern
