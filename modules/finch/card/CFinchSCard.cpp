#include "modules/finch/card/CFinchSCard.h"

#include "modules/finch/data/CFinchData.h"
#include "modules/finch/data/CFinchSession.h"
#include "modules/finch/data/CFinchSettings.h"
#include "modules/kit/fixed/card/FixedCardImage.h"
#include "modules/kit/fixed/card/FixedCardRead.h"

namespace finch {

namespace {

constexpr char16_t kBetaVersion[] = u"BETA 1.0";
// The error area is written from this software on ("S" series).
constexpr int kSeriesLetterIndex = 5;
constexpr double kFirstVersionWithErrorArea = 1.06;

// The version text's number is read to four decimals from its digits: compare above the
// rounding of that sum, so that 1.06 itself counts.
bool HasErrorArea(const CString& headerVersion, const CFinchSettings& settings) {
    if (headerVersion.GetLength() <= kSeriesLetterIndex || headerVersion[kSeriesLetterIndex] != u'S') return false;
    return settings.GetSoftVersionInDoubleFormat() >= kFirstVersionWithErrorArea - 1e-9;
}

}  // namespace

int CFinchSCard::DownloadData(CFinchData& data, CEvent& cancel) {
    return modkit::fixed::DownloadCard(*this, data, cancel, {2, HW_MORVANE_ALDER, MORVANE_ALDER, kCardSize},
                                       &CFinchSCard::ParseData);
}

int CFinchSCard::ParseData(CFinchData& data, const CByteArray& image) {
    return modkit::fixed::ParseIntoScratch(data, image, &CFinchSCard::ParseInto);
}

int CFinchSCard::ParseInto(CFinchData& data, const CByteArray& image) {
    CDeviceSCardHeader header;
    CDeviceSCard::ParseHeader(header, image, kHeaderReadSize);
    data.ClearParsedData();
    data.SetDeviceType(MORVANE_ALDER);

    // The settings record carries the header's version, from which the error area is judged.
    CFinchSettings settings;
    settings.SetSoftVersion(header.GetSoftVersion());

    modkit::fixed::FixedCardLayout layout;
    layout.sessionCountWidth = 1;
    layout.errorAreaOffset = kErrorAreaOffset;
    layout.readErrorArea = HasErrorArea(header.GetSoftVersion(), settings);
    layout.lenient = header.GetSoftVersion() == CString(kBetaVersion);
    modkit::fixed::FixedCard card;
    if (!modkit::fixed::ReadFixedCard(image.GetData(), static_cast<std::size_t>(image.GetSize()), layout, card))
        return -1;

    modkit::fixed::FillCardData(data, card);

    settings.SetPatientReference(card.patientReference);
    settings.SetSerialNumber(data.GetSerialNumber());
    settings.SetHourMeter(card.hourMeter);
    settings.SetPressureUnit(card.hPa ? PRESSURE_UNIT_HPA : PRESSURE_UNIT_CMH2O);
    modkit::fixed::FillPrescription(settings, card.prescription);
    data.AddSettings(settings);

    for (std::size_t i = 0; i < card.sessions.size(); ++i) {
        CFinchSession session;
        modkit::fixed::FillCardSession(session, card.sessions[i], i);
        // A duplicate is refused there without failing the card.
        data.AddSession(session);
    }

    if (!card.errorArea.empty()) {
        CByteArray errors;
        errors.SetSize(static_cast<INT_PTR>(card.errorArea.size()));
        for (std::size_t i = 0; i < card.errorArea.size(); ++i) errors[static_cast<INT_PTR>(i)] = card.errorArea[i];
        data.SetErrorsStackAndCounterFromBuffer(errors);
    }
    return 0;
}

}  // namespace finch
