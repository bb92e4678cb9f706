// The demonstration patients of the About dialog: one complete record on disk and 32 identities
// in the registry. The people, places and numbers are made up.

#include <array>

#include "common/records/CQLDataPatient.h"
#include "common/records/CQLDataPatientInfo.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/data/CPUIDIdentity.h"
#include "heron/registry/CPUIDFinder.h"
#include "platform/ui/MessageBox.h"

namespace {

// The text fields point at string literals, which live as long as the program, so the table owns
// nothing. Members are filled by position: last name comes before first name, and the date runs
// year, month, day.
struct DemoPerson {
    const char16_t* lastName;
    const char16_t* firstName;
    int year, month, day;
    const char16_t* town;
};

// Order matters here. The first entry is the one CreateDemoPatients gives a full record, with
// details written for her alone, and an entry's position sets its serial number. The declared size
// of 32 must grow with the list.
constexpr std::array<DemoPerson, 32> kPeople{{
    {u"Ashdown", u"Clara", 1952, 3, 14, u"Northfield"},    {u"Brennan", u"Owen", 1961, 7, 2, u"Eastbrook"},
    {u"Calloway", u"Ines", 1948, 11, 23, u"Westmere"},     {u"Dunmore", u"Felix", 1970, 1, 9, u"Southgate"},
    {u"Ellery", u"Maud", 1957, 5, 30, u"Harrowby"},        {u"Fenwick", u"Tobias", 1966, 9, 17, u"Lindale"},
    {u"Garland", u"Rosa", 1944, 2, 28, u"Millbrook"},      {u"Hollis", u"Edgar", 1959, 12, 5, u"Oakhurst"},
    {u"Ingram", u"Leah", 1973, 6, 21, u"Penfold"},         {u"Jarvis", u"Miles", 1950, 4, 11, u"Quarry Hill"},
    {u"Kendrick", u"Nora", 1963, 8, 8, u"Redcliff"},       {u"Lowell", u"Arthur", 1946, 10, 19, u"Stonebridge"},
    {u"Marsden", u"Elsie", 1968, 3, 3, u"Thornbury"},      {u"Norcross", u"Hugo", 1955, 7, 27, u"Upton"},
    {u"Oakley", u"Vera", 1971, 11, 12, u"Valeview"},       {u"Pemberton", u"Silas", 1949, 1, 24, u"Whitby Cross"},
    {u"Quinlan", u"Ada", 1962, 5, 6, u"Yarrow"},           {u"Radley", u"Jonah", 1958, 9, 29, u"Ashford Green"},
    {u"Selwyn", u"Iris", 1975, 2, 15, u"Birchwood"},       {u"Thackeray", u"Basil", 1945, 6, 1, u"Coldwater"},
    {u"Underhill", u"Greta", 1967, 10, 10, u"Dovercourt"}, {u"Vance", u"Rupert", 1953, 12, 22, u"Elmstead"},
    {u"Whitlock", u"Hazel", 1969, 4, 4, u"Foxley"},        {u"Yardley", u"Cyril", 1947, 8, 16, u"Glenrock"},
    {u"Abernathy", u"Ruth", 1960, 3, 26, u"Hollowell"},    {u"Blackwood", u"Luther", 1972, 7, 13, u"Ivybridge"},
    {u"Carrington", u"Mabel", 1951, 11, 7, u"Juniper"},    {u"Draycott", u"Ivor", 1964, 1, 31, u"Kingsmere"},
    {u"Everett", u"Stella", 1956, 5, 18, u"Larkhill"},     {u"Fairbairn", u"Otto", 1974, 9, 3, u"Moorside"},
    {u"Gilchrist", u"Una", 1943, 2, 9, u"Netherby"},       {u"Hartley", u"Victor", 1965, 6, 25, u"Orchard End"},
}};

// Serials step by 37 from 10001, so they differ and keep five digits: index 0 gives DEMO10001,
// index 1 DEMO10038 and index 31 DEMO11148. They depend on the index alone, so a later run yields
// the same ones.
CString DemoSerial(int index) {
    CString serial;
    serial.Format(u"DEMO%05d", 10001 + index * 37);
    return serial;
}

}  // namespace

void CHeronMainApp::CreateDemoPatients() {
    CPUIDFinder registry(m_strPatientRoot);
    // When the list cannot be written the method ends here, before any identity or record is made
    // and without the closing message.
    if (!registry.CanWriteList(false)) return;
    registry.Load();
    for (size_t i = 0; i < kPeople.size(); ++i) {
        const DemoPerson& person = kPeople[i];
        CString puid;
        // Filled in by the call. The same value names the identity and, for the first person, the
        // record on disk, which is what ties the two together.
        registry.GenerateNewPUID(puid);
        const CMyOleDateTime birth(COleDateTime(person.year, person.month, person.day, 0, 0, 0));
        const CPUIDIdentity identity(person.lastName, person.firstName, birth, person.town, puid,
                                     DemoSerial(static_cast<int>(i)), 0);
        registry.AddIdentity(identity);
        // Saved after each person, not once after the loop, so the identity is handed to the
        // registry's file before the record that belongs to it is begun.
        registry.Save();
        // Everything below is for the first person only; the other 31 exist just as registry
        // identities.
        if (i != 0) continue;
        CQLDataPatient patient(puid, m_strPatientRoot);
        CQLDataPatientInfo info;
        // Name, birth date and town come from the same values as the identity, so both agree. The
        // literals below, such as the e-mail address, repeat her name and must be changed along
        // with the table's first entry.
        info.m_sLastName = person.lastName;
        info.m_sFirstName = person.firstName;
        info.m_dtBirthDate = birth;
        info.m_nSex = 2;
        info.m_nMaritalStatus = 2;
        info.m_sHomeAddress = u"12 Willow Lane";
        info.m_sHomeZipCode = u"40210";
        info.m_sHomeTown = person.town;
        info.m_sHomeCountry = u"Demoland";
        info.m_sHomePhone = u"0100 200 300";
        info.m_sHomeCellPhone = u"0600 700 800";
        info.m_sEmail = u"clara.ashdown@example.org";
        info.m_nSize = 168;
        info.m_nWeight = 71;
        info.m_dtExtra = CMyOleDateTime(COleDateTime(2020, 1, 15, 0, 0, 0));
        patient.SetPatientInfo(info);
        patient.Save();
    }
    platform::ui::ShowMessageBox(m_pMainWnd, u"Demo patients added.", u"Demo", MB_OK);
}
