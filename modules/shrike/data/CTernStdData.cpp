/*
 * Holds what a card brought back and rebuilds it from the raw image. The card parser fills it
 * through AddSettings, AddSession and SetErrorsStackAndCounterFromBuffer. On loading, Serialize
 * reads the base data and then has CTernStdSCard::ParseData run on the object's own image, so a
 * loaded object gets its content by the same path as a downloaded one.
 */
#include "modules/shrike/data/CTernStdData.h"

#include <array>
#include <span>

#include "modules/kit/data/TextExport.h"
#include "modules/kit/fixed/data/FixedErrorArea.h"
#include "modules/kit/fixed/data/FixedRecords.h"
#include "modules/shrike/card/CTernStdSCard.h"
#include "modules/shrike/data/CTernStdSession.h"
#include "modules/shrike/data/CTernStdSettings.h"
#include "platform/core/CArchive.h"

namespace shrike {

// The program creates the class for its data files by this text, so it has to stay even if the
// class is renamed.
IMPLEMENT_SERIAL_NAMED(CTernStdData, "CTernStdData", CObject, 1)

namespace {

using Column = modkit::TextColumn<CTernStdSession>;

// The set pressure's column is titled as the set pressure it holds (string 2669 named the
// patient pressure, which the column does not carry).
const std::array<Column, 9> kExportColumns = modkit::fixed::SessionExportColumns<CTernStdSession>(2504, 2497);

}  // namespace

CTernStdData::CTernStdData() = default;

// Starts from a default object, so what operator= leaves out keeps its default value.
CTernStdData::CTernStdData(const CTernStdData& other) : CTernStdData() {
    *this = other;
}

// Frees the records that AddSettings and AddSession took over as raw pointers.
CTernStdData::~CTernStdData() {
    DestroySettings();
    DestroySessions();
}

CTernStdData& CTernStdData::operator=(const CTernStdData& other) {
    if (this == &other) return *this;
    CTernBaseData::operator=(other);
    m_DownloadDate = other.m_DownloadDate;
    return *this;
}

// Null also when the first record is not of this module's class.
CTernStdSettings* CTernStdData::GetCurrentSettings() {
    if (m_Settings.GetCount() == 0) return nullptr;
    return dynamic_cast<CTernStdSettings*>(m_Settings.GetAt(0));
}

void CTernStdData::ClearParsedData() {
    CTernBaseData::ClearParsedData();
}

bool CTernStdData::SetErrorsStackAndCounterFromBuffer(const CByteArray& buffer) {
    const modkit::fixed::ErrorArea area =
        modkit::fixed::DecodeErrorArea(buffer.GetData(), static_cast<std::size_t>(buffer.GetSize()));
    // A counter is set by its error number, while the errors further down are added one by one in
    // the order they were decoded, each as a new object handed to the stack.
    for (const auto& c : area.deviceCounters) SetDeviceErrorStackCounter(c.number, c.count);
    for (const auto& c : area.humidifierCounters) SetHHErrorStackCounter(c.number, c.count);
    for (const auto& e : area.deviceErrors)
        AddErrorToStack(new CTernDeviceError(static_cast<_Tern_CPAP_ERROR_NUMBER>(e.number), e.day, e.month, e.year,
                                             e.hour, e.minute),
                        false);
    for (const auto& e : area.humidifierErrors)
        AddHHErrorToStack(new CTernDeviceHHError(static_cast<_Tern_CPAP_HH_ERROR>(e.number), e.day, e.month, e.year,
                                                 e.hour, e.minute),
                          false);
    return true;
}

// Counted over the sessions and not from m_Settings, to which the card parser adds just one
// prescription.
int CTernStdData::GetApparentSettingsCount() {
    return modkit::fixed::CountPrescriptions<CTernStdSession>(
        GetSessionCount(), [this](int i) { return dynamic_cast<const CTernStdSession*>(GetTernSession(i)); });
}

void CTernStdData::ASCIIExport(CString& text) {
    const std::span<const Column> columns(kExportColumns);
    modkit::AppendTextHeader(text, columns);
    const auto line = [&](const CTernBaseSession* session) {
        if (const auto* s = dynamic_cast<const CTernStdSession*>(session)) modkit::AppendTextLine(text, columns, *s);
    };
    DateFilteredArray<CTernBaseSession>::PointerArray all;
    m_Sessions.GetAllElements(all);
    m_Sessions.GetOverlappedElements(all);
    for (int i = 0; i < all.GetSize(); ++i) line(all[i]);
    // The sessions that are not OK come last, after those held in m_Sessions, so the lines as a
    // whole are not in date order. A session of another class gives no line.
    for (int i = 0; i < GetNotOKSessionCount(); ++i) line(GetNotOKSession(i));
}

void CTernStdData::Serialize(CArchive& ar) {
    CTernBaseData::Serialize(ar);
    if (ar.IsStoring()) {
        // Pairs with the read below. A stored file gets 0, so any other value found on loading
        // marks the layout as deprecated.
        ar << 0;
        return;
    }
    ar >> m_DeprecatedLayout;
    // A file of a data object that never had a card holds no image and nothing to rebuild.
    if (m_RawData.GetSize() == 0) return;
    // Has to follow the base class's Serialize, which brings in m_RawData.
    if (CTernStdSCard::ParseData(*this, m_RawData) != 0) AfxThrowArchiveException(CArchiveException::badSchema);
}

}  // namespace shrike
