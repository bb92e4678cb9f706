#pragma once
// Auto-CPAP downloads as the program stores them: a memory card of the device holding the chosen
// nights, read on the card's clock day, parsed by the module's data class and written as the
// patient's data file.

#include <string>
#include <vector>

#include "heron/document/CHeronMainDoc.h"
#include "modules/gannet/data/CTernAutoData.h"
#include "tests/modules/gannet/data/NightImages.h"

namespace patient_test {

// A card read on `read` (its clock) holding one night a day for `nights` days up to the day
// before; the device's serial number ends with `serialEnd`.
inline gannet_test::Bytes CardOf(const CMyOleDateTime& read, int nights, char serialEnd = '3') {
    using namespace gannet_test;
    std::vector<NightPlan> specs;
    for (int i = nights; i >= 1; --i) {
        const CMyOleDateTime night = read - CMyOleDateTimeSpan(i, 0, 0, 0);
        NightPlan n;
        n.year = night.GetYear();
        n.month = night.GetMonth();
        n.day = night.GetDay();
        n.minutes = 420;
        n.records = 20;
        specs.push_back(n);
    }
    Bytes sessions;
    for (const NightPlan& n : specs) {
        const Bytes records = NightRecords(n);
        const Bytes record = SessionRecord(NightHeader(n, records), records);
        sessions.insert(sessions.end(), record.begin(), record.end());
    }
    const Bytes clock = {
        0x00, 0x00, 0x09, 0x01, ToBcd(read.GetDay()), ToBcd(read.GetMonth()), ToBcd(read.GetYear() % 100)};
    Bytes identity = Identity();
    identity[23] = static_cast<BYTE>(serialEnd);  // the last character of "SN2470000123", UTF-16BE
    return Join({CardHeader(kCardHeader), Section(clock), Section(kCompliance),
                 Section(TempParameters(static_cast<WORD>(specs.size() + 1), 3)), Section(FirstCompliance()),
                 Section(identity), Section(Ring()), Section(SettingsInForce()), PatientInfoBlock(), sessions});
}

// The card parsed and stored in the patient's folder as `name`; 0 on success.
inline int StoreCard(CHeronMainDoc& doc, const std::string& folder, const std::string& name,
                     const gannet_test::Bytes& card, const CString& puid) {
    gannet::CTernAutoData data;
    CByteArray image;
    image.SetSize(static_cast<INT_PTR>(card.size()));
    std::copy(card.begin(), card.end(), image.GetData());
    data.SetRawData(image);
    if (data.SortSessionFromDLD() != 0) return -1;
    // As the card reader leaves it: the model of the card's header.
    data.SetDeviceType(SOMNIVALE_CEDAR);
    return doc.SaveDataFile(&data, CString::FromUtf8(folder + name), puid);
}

}  // namespace patient_test
