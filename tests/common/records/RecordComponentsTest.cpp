// The record components: their archive bytes in every layout, refusal of layouts this program
// does not know, and the comparisons and small computations the patient manager relies on.

#include <gtest/gtest.h>

#include <functional>

#include "common/records/CQLDataEquipmentChange.h"
#include "common/records/CQLDataFollowUp.h"
#include "common/records/CQLDataInsuranceInfo.h"
#include "common/records/CQLDataObservance.h"
#include "common/records/CQLDataPatientInfo.h"
#include "common/records/CQLDataPhysician.h"
#include "tests/common/records/RecordTestSupport.h"

namespace {

using recordtest::Hex;
using recordtest::LoadAll;
using recordtest::LoadFailure;
using recordtest::Store;

// Texts are FF, FFFE (the wide mark), a one-byte length and UTF-16LE; dates and spans a 32-bit
// status (0 valid, 1 invalid, 2 null) and a double.

const std::string kInfoHead =
    "FF FEFF 02 4C00 6900"              // last name "Li"
    "FF FEFF 02 4100 6C00"              // first name "Al"
    "FF FEFF 00"                        // middle name
    "FF FEFF 00"                        // maiden name
    "00000000 00000000a03be440"         // birth date: valid, 41437.0 (12 June 2013)
    "02000000"                          // sex: female
    "05000000"                          // marital status: widowed
    "FF FEFF 00 FF FEFF 00"             // best hours to call, to visit
    "FF FEFF 02 3100 3200"              // SSN "12"
    "FF FEFF 00 FF FEFF 00 FF FEFF 00"  // insurance number, group number, policy holder
    "FF FEFF 00"                        // relationship
    "FF FEFF 01 5200"                   // home street "R"
    "FF FEFF 00 FF FEFF 00 FF FEFF 00"  // home complement, zip code, town
    "FF FEFF 00 FF FEFF 00 FF FEFF 00"  // home state, country, phone
    "FF FEFF 00"                        // home cell phone
    "FF FEFF 00 FF FEFF 00 FF FEFF 00"  // other street, complement, zip code
    "FF FEFF 00 FF FEFF 00 FF FEFF 00"  // other town, state, country
    "FF FEFF 00"                        // other phone
    "FF FEFF 01 3900"                   // other cell phone "9"
    "FF FEFF 02 6500 4000"              // e-mail "e@"
    "AA000000"                          // size 170 cm
    "50000000"                          // weight 80 kg
    "02000000 0000000000000000";        // extra date: null
// Kept apart from the head because the notes exist in schema 2 alone; joining the pieces below
// gives both layouts from one copy of the shared bytes.
const std::string kInfoNotes =
    "FF FEFF 01 7400"   // technical notes "t"
    "FF FEFF 01 6600";  // free notes "f"
// The schema number comes first as eight unbroken hex digits, a little-endian 32-bit 2.
// UnknownSchemasAreRefused cuts exactly those eight characters off, so a space inside them would
// break that test.
const std::string kInfoSchema2 = "02000000" + kInfoHead + kInfoNotes;
const std::string kInfoSchema1 = "01000000" + kInfoHead;

// The record that kInfoSchema2 spells out in bytes; a change to one needs the same change in the
// other. Fields not set here rely on the constructor: their texts must start empty and the extra
// date null for the stored bytes to match.
CQLDataPatientInfo SampleInfo() {
    CQLDataPatientInfo info;
    info.m_sLastName = u"Li";
    info.m_sFirstName = u"Al";
    info.m_dtBirthDate = CMyOleDateTime(41437.0);
    info.m_nSex = 2;
    info.m_nMaritalStatus = 5;
    info.m_sSSN = u"12";
    info.m_sHomeAddress = u"R";
    info.m_sOtherCellPhone = u"9";
    info.m_sEmail = u"e@";
    info.m_nSize = 170;
    info.m_nWeight = 80;
    info.m_sTechNotes = u"t";
    info.m_sFreeNotes = u"f";
    return info;
}

// This layout has no schema number: the identifier is the very first thing in the archive. That is
// why Kinds gives the practitioner an empty newer schema.
const std::string kPhysician =
    "FF FEFF 02 5000 3100"              // identifier "P1"
    "FF FEFF 02 4A00 4400"              // initials "JD"
    "FF FEFF 03 4400 6F00 6500"         // name "Doe"
    "01000000"                          // title: Dr.
    "03000000"                          // speciality: sleep specialist
    "FF FEFF 01 4800"                   // hospital "H"
    "FF FEFF 00 FF FEFF 00 FF FEFF 00"  // address, more, zip code
    "FF FEFF 01 4300"                   // city "C"
    "FF FEFF 00 FF FEFF 00"             // state, country
    "FF FEFF 01 3100 FF FEFF 00"        // phone 1 "1", phone 2
    "FF FEFF 00"                        // e-mail
    "FF FEFF 01 4600";                  // fax "F"

// The object form of kPhysician. The identifier goes in through the constructor, the other fields
// by assignment, and what is left alone must store as an empty text.
CQLDataPhysician SamplePhysician() {
    CQLDataPhysician p(u"P1");
    p.m_sInitials = u"JD";
    p.m_sName = u"Doe";
    p.m_nTitle = 1;
    p.m_nSpeciality = 3;
    p.m_sHospital = u"H";
    p.m_sCity = u"C";
    p.m_sPhone1 = u"1";
    p.m_sFax = u"F";
    return p;
}

// Ten texts follow the identifier in a fixed order with no tags between them, so a text read or
// written out of turn would shift all those behind it.
const std::string kInsurance =
    "01000000"                          // schema 1
    "FF FEFF 02 4900 3100"              // identifier "I1"
    "FF FEFF 02 4100 6300"              // name "Ac"
    "FF FEFF 00 FF FEFF 00 FF FEFF 00"  // address, more, state
    "FF FEFF 00 FF FEFF 01 5400"        // zip code, town "T"
    "FF FEFF 00 FF FEFF 00 FF FEFF 00"  // country, phone, fax
    "FF FEFF 00"                        // e-mail
    "FF FEFF 01 7700";                  // web "w"

CQLDataInsuranceInfo SampleInsurance() {
    CQLDataInsuranceInfo i;
    i.m_sInsuranceID = u"I1";
    i.m_sName = u"Ac";
    i.m_sTown = u"T";
    i.m_sWeb = u"w";
    return i;
}

// The part shared by schemas 1 and 2. Numbers are little-endian: device code 2460 is 0x099C and so
// appears as 9C 09 00 00. The usage is a span, stored like a date as a status and a double
// counting days.
const std::string kObservanceHead =
    "00000000 00000000183ce440"  // download: valid, 41440.75 (15 June 2013 18:00)
    "00000000 00000000a03be440"  // first night: valid, 41437.0
    "00000000 00000000003ce440"  // last night: valid, 41440.0
    "9C090000"                   // device code 2460
    "03000000"                   // settings changes 3
    "04000000"                   // sessions 4
    "00000000 0000000000000440"  // usage: valid, 2.5 days
    "01000000";                  // origin 1
// The file name is the one addition of schema 2, and it sits at the end, so schema 1 is the same
// bytes without it.
const std::string kObservanceSchema2 = "02000000" + kObservanceHead + "FF FEFF 01 6100";  // file "a"
const std::string kObservanceSchema1 = "01000000" + kObservanceHead;

// The object form of kObservanceSchema2. It also serves as the expected value for schema 1, which
// works because == does not look at the file name.
CQLDataObservance SampleObservance() {
    CQLDataObservance o;
    o.m_dtDownload = CMyOleDateTime(41440.75);
    o.m_dtFirstNight = CMyOleDateTime(41437.0);
    o.m_dtLastNight = CMyOleDateTime(41440.0);
    o.m_nDeviceType = 2460;
    o.m_nSettingsCount = 3;
    o.m_nSessionCount = 4;
    o.m_tsUsage = CMyOleDateTimeSpan(2.5);
    o.m_nDataOrigin = 1;
    o.m_sFileName = u"a";
    return o;
}

// An open follow-up is marked by an end date that is valid and zero, not by a null or invalid
// status. IsOpen is checked against these bytes further down.
const std::string kFollowUp =
    "01000000"                   // schema 1
    "00000000 00000000a03be440"  // start: valid, 41437.0
    "00000000 0000000000000000"  // end: valid, 0.0 (still open)
    "FF FEFF 02 5000 3100";      // practitioner "P1"

const std::string kEquipment =
    "01000000"                   // schema 1
    "07000000"                   // event 7
    "00000000 00000000b03be440"  // date: valid, 41437.5 (12 June 2013 12:00)
    "FF FEFF 02 5300 4E00"       // serial number "SN"
    "00000000"                   // state: in force
    "9C090000"                   // device code 2460
    "FF FEFF 00 FF FEFF 00"      // texts 1 and 2
    "00000000"                   // value
    "FF FEFF 00 FF FEFF 00";     // texts 3 and 4

// Sets just the fields that differ from the constructor's values; the state, the value and the
// four texts of kEquipment must come out as zero or empty on their own.
CQLDataEquipmentChange SampleEquipment() {
    CQLDataEquipmentChange e;
    e.m_nEventID = 7;
    e.m_dtDate = CMyOleDateTime(41437.5);
    e.m_sSerialNumber = u"SN";
    e.m_nDeviceType = 2460;
    return e;
}

// Compares against bytes written by hand rather than loading back what was stored, because a
// mistake made alike in storing and loading would cancel out in a round trip.
TEST(RecordComponents, StoreWritesTheLayoutsByteForByte) {
    CQLDataPatientInfo info = SampleInfo();
    CQLDataPhysician physician = SamplePhysician();
    CQLDataInsuranceInfo insurance = SampleInsurance();
    CQLDataObservance observance = SampleObservance();
    CQLDataFollowUp followUp(CMyOleDateTime(41437.0), u"P1");
    CQLDataEquipmentChange equipment = SampleEquipment();
    // Patient information is stored in schema 2; kInfoSchema1 is used for loading alone. The same
    // holds for the observance below.
    EXPECT_EQ(Store(info), Hex(kInfoSchema2));
    EXPECT_EQ(Store(physician), Hex(kPhysician));
    EXPECT_EQ(Store(insurance), Hex(kInsurance));
    EXPECT_EQ(Store(observance), Hex(kObservanceSchema2));
    EXPECT_EQ(Store(followUp), Hex(kFollowUp));
    EXPECT_EQ(Store(equipment), Hex(kEquipment));
}

TEST(RecordComponents, LoadReadsEveryLayout) {
    CQLDataPatientInfo info;
    LoadAll(Hex(kInfoSchema2), info);
    EXPECT_TRUE(info == SampleInfo());
    // The notes play no part in ==, so the comparison above would pass even if they were lost.
    // They need checks of their own.
    EXPECT_EQ(info.m_sTechNotes, CString(u"t"));
    EXPECT_EQ(info.m_sFreeNotes, CString(u"f"));

    // The older layout has no notes: they come back empty, whatever they were.
    CQLDataPatientInfo older;
    // Filled beforehand so that the test can tell clearing from merely not touching: with empty
    // notes at the start, both would look the same.
    older.m_sTechNotes = u"old";
    older.m_sFreeNotes = u"old";
    LoadAll(Hex(kInfoSchema1), older);
    // Holds although SampleInfo has notes and this record has none, since == skips them.
    EXPECT_TRUE(older == SampleInfo());
    EXPECT_TRUE(older.m_sTechNotes.IsEmpty());
    EXPECT_TRUE(older.m_sFreeNotes.IsEmpty());

    CQLDataPhysician physician;
    LoadAll(Hex(kPhysician), physician);
    EXPECT_TRUE(physician == SamplePhysician());
    // Checked by itself because == on practitioners ignores the identifier.
    EXPECT_EQ(physician.m_sPhysID, CString(u"P1"));

    CQLDataInsuranceInfo insurance;
    LoadAll(Hex(kInsurance), insurance);
    EXPECT_TRUE(insurance == SampleInsurance());

    CQLDataObservance observance;
    LoadAll(Hex(kObservanceSchema2), observance);
    EXPECT_TRUE(observance == SampleObservance());
    // The download date and the file name are both outside ==, hence the two separate checks.
    EXPECT_EQ(observance.m_dtDownload.m_dt, 41440.75);
    EXPECT_EQ(observance.m_sFileName, CString(u"a"));

    // The older layout has no file name: it keeps the one it had.
    CQLDataObservance olderObservance;
    // The opposite rule to the patient notes above: a field absent from the older layout survives
    // the load here. Code that reuses an observance for several loads has to reckon with the
    // earlier name staying.
    olderObservance.m_sFileName = u"kept";
    LoadAll(Hex(kObservanceSchema1), olderObservance);
    EXPECT_TRUE(olderObservance == SampleObservance());
    EXPECT_EQ(olderObservance.m_sFileName, CString(u"kept"));

    CQLDataFollowUp followUp;
    LoadAll(Hex(kFollowUp), followUp);
    EXPECT_EQ(followUp.m_dtStart.m_dt, 41437.0);
    // The fixture's end date is valid and 0.0, which is what counts as open.
    EXPECT_TRUE(followUp.IsOpen());
    EXPECT_EQ(followUp.m_sPhysID, CString(u"P1"));

    CQLDataEquipmentChange equipment;
    LoadAll(Hex(kEquipment), equipment);
    EXPECT_EQ(equipment.m_nEventID, 7);
    EXPECT_EQ(equipment.m_dtDate.m_dt, 41437.5);
    EXPECT_EQ(equipment.m_sSerialNumber, CString(u"SN"));
    EXPECT_EQ(equipment.m_nDeviceType, 2460);
}

// One component kind: its fixture, and a load into a record that must stay as it was when the
// load fails.
struct Kind {
    const char* name;
    // The newest layout of the kind, as hex text. It must load completely, since the failure tests
    // derive their damaged archives from it.
    std::string fixture;
    const char* newer;  // the schema after the newest known, "" for a layout without one
    // Returns the name of the failure, or "none" when the load succeeds, and reports through the
    // flag whether the record still equals its starting state. After a successful load the flag
    // carries no useful answer.
    std::function<std::string(const std::vector<BYTE>&, bool& unchanged)> load;
};

// Wraps a record type so that kinds with unrelated classes fit in one table. The type is named
// explicitly at each use because a lambda does not let the compiler deduce T through
// std::function.
template <class T>
std::function<std::string(const std::vector<BYTE>&, bool&)> LoadInto(std::function<T()> make,
                                                                     std::function<bool(const T&, const T&)> same) {
    // Both functions are captured by value: the returned closure outlives the parameters, so
    // references would dangle.
    return [make, same](const std::vector<BYTE>& bytes, bool& unchanged) {
        T object = make();
        const std::string failure = LoadFailure(bytes, object);
        // Compares with a second, freshly made record instead of a saved copy, so make must give
        // the same content on each call.
        unchanged = same(object, make());
        return failure;
    };
}

// Each starting record carries a marker such as "keep", which the fixtures do not contain. A
// partial load would overwrite it and a reset would empty it, so either shows up as a change.
std::vector<Kind> Kinds() {
    return {
        {"patient information", kInfoSchema2, "03000000",
         LoadInto<CQLDataPatientInfo>(
             [] {
                 CQLDataPatientInfo i;
                 i.m_sLastName = u"keep";
                 i.m_sFreeNotes = u"n";
                 return i;
             },
             [](const CQLDataPatientInfo& a, const CQLDataPatientInfo& b) {
                 // The free notes are added because == leaves them out; otherwise a failed load
                 // that wiped them would go unnoticed.
                 return a == b && a.m_sFreeNotes == b.m_sFreeNotes;
             })},
        {"practitioner", kPhysician, "",
         LoadInto<CQLDataPhysician>(
             [] {
                 CQLDataPhysician p(u"keep");
                 p.m_sName = u"keep";
                 return p;
             },
             [](const CQLDataPhysician& a, const CQLDataPhysician& b) {
                 // The identifier is the first field read and == ignores it, so without this extra
                 // test an early overwrite would slip through.
                 return a == b && a.m_sPhysID == b.m_sPhysID;
             })},
        {"insurance", kInsurance, "02000000",
         LoadInto<CQLDataInsuranceInfo>(
             [] {
                 CQLDataInsuranceInfo i;
                 i.m_sInsuranceID = u"keep";
                 return i;
             },
             [](const CQLDataInsuranceInfo& a, const CQLDataInsuranceInfo& b) { return a == b; })},
        {"observance", kObservanceSchema2, "03000000",
         LoadInto<CQLDataObservance>(
             [] {
                 CQLDataObservance o;
                 o.m_sFileName = u"keep";
                 return o;
             },
             [](const CQLDataObservance& a, const CQLDataObservance& b) {
                 // The file name is the last field read and lies outside ==, so it is compared
                 // explicitly.
                 return a == b && a.m_sFileName == b.m_sFileName;
             })},
        {"follow-up", kFollowUp, "02000000",
         LoadInto<CQLDataFollowUp>([] { return CQLDataFollowUp(CMyOleDateTime(1.0), u"keep"); },
                                   [](const CQLDataFollowUp& a, const CQLDataFollowUp& b) {
                                       // Compares the first and last fields of the layout by hand;
                                       // the end date between them is not looked at.
                                       return a.m_sPhysID == b.m_sPhysID && a.m_dtStart.m_dt == b.m_dtStart.m_dt;
                                   })},
        {"equipment change", kEquipment, "02000000",
         LoadInto<CQLDataEquipmentChange>(
             [] {
                 CQLDataEquipmentChange e;
                 e.m_sSerialNumber = u"keep";
                 return e;
             },
             [](const CQLDataEquipmentChange& a, const CQLDataEquipmentChange& b) {
                 // The event number comes right after the schema and the serial number two fields
                 // later, so these two reveal a load that writes into the record as it reads.
                 return a.m_sSerialNumber == b.m_sSerialNumber && a.m_nEventID == b.m_nEventID;
             })},
    };
}

TEST(RecordComponents, TruncatedArchivesFailAndLeaveTheRecord) {
    for (const Kind& kind : Kinds()) {
        const std::vector<BYTE> whole = Hex(kind.fixture);
        bool unchanged = false;
        // The undamaged archive has to load first; otherwise the failures below would say nothing
        // about the cut. Being an ASSERT, it ends the whole test, and later kinds are not tried.
        ASSERT_EQ(kind.load(whole, unchanged), "none") << kind.name;
        // With a schema number, the cuts fall on an empty archive, inside the number, right after
        // it, halfway, and one byte short. For the practitioner, 3 bytes are just the marks of the
        // first text and 4 add its length without the characters. The last cut matters most:
        // nearly everything has been read by then, and still nothing may reach the record.
        for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{4}, whole.size() / 2, whole.size() - 1}) {
            const std::vector<BYTE> part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            // A short archive must be reported as its end being reached, not as a bad schema, even
            // when the cut falls inside the schema number.
            EXPECT_EQ(kind.load(part, unchanged), "endOfFile") << kind.name << " cut at " << cut;
            EXPECT_TRUE(unchanged) << kind.name << " cut at " << cut;
        }
    }
}

TEST(RecordComponents, UnknownSchemasAreRefused) {
    // What follows a schema this program does not know cannot be read, so the whole load fails
    // rather than going on at the wrong place.
    for (const Kind& kind : Kinds()) {
        // A layout without a schema number has nothing to refuse, so the practitioner is left out.
        if (!*kind.newer) continue;
        // Zero lies below the first schema, the second value just above the newest, and FFFFFFFF
        // is -1 if signed or the largest number if unsigned. Adding a schema to a record means
        // moving its newer value up in Kinds as well.
        for (const std::string& schema : {std::string("00000000"), std::string(kind.newer), std::string("FFFFFFFF")}) {
            // Eight hex digits are the four bytes of the schema. The rest of the fixture stays
            // intact, so the refusal can come from the number alone.
            const std::vector<BYTE> bytes = Hex(schema + kind.fixture.substr(8));
            bool unchanged = false;
            EXPECT_EQ(kind.load(bytes, unchanged), "badSchema") << kind.name << " schema " << schema;
            EXPECT_TRUE(unchanged) << kind.name << " schema " << schema;
        }
    }
}

// Uses the follow-up as a carrier because it holds two dates and little else. Values are compared
// exactly, without a tolerance, so any conversion through calendar fields or whole seconds would
// show.
TEST(RecordComponents, DatesKeepStatusAndValue) {
    // In an OLE date the whole part counts days from 30 December 1899 and the fraction is the time
    // of day, even for negative values: -1.25 is 29 December 1899 at 06:00, not a quarter day
    // before it. The fraction case adds 0.4 seconds, which rounding to seconds would drop.
    const struct {
        const char* what;
        double value;
        COleDateTime::DateTimeStatus status;
    } cases[] = {
        {"before the epoch, time of day forwards", -1.25, COleDateTime::valid},
        {"the epoch", 0.0, COleDateTime::valid},
        {"a fraction of a second", 41437.0 + 0.4 / 86400, COleDateTime::valid},
        {"invalid keeps its value", 41437.5, COleDateTime::invalid},
        {"null", 0.0, COleDateTime::null},
    };
    for (const auto& c : cases) {
        CMyOleDateTime date(c.value);
        // Set after construction, because building a date from a number gives it a status of its
        // own.
        date.SetStatus(c.status);
        // The same date serves as start and end, so one pass covers both positions in the layout.
        CQLDataFollowUp saved(date, date, u"P");
        CQLDataFollowUp loaded;
        recordtest::LoadAll(Store(saved), loaded);
        EXPECT_EQ(loaded.m_dtStart.m_dt, c.value) << c.what;
        EXPECT_EQ(loaded.m_dtStart.GetStatus(), c.status) << c.what;
        EXPECT_EQ(loaded.m_dtEnd.GetStatus(), c.status) << c.what;
    }
    // A status the framework does not know reads as invalid.
    CQLDataFollowUp odd;
    // Status 7 lies outside the known 0 to 2. The load still succeeds and goes on with the next
    // fields, unlike an unknown schema, because the size of a date does not depend on its status.
    LoadAll(Hex("01000000"
                "07000000 00000000a03be440"  // start: status 7
                "00000000 0000000000000000"  // end: valid, 0.0
                "FF FEFF 00"),               // no practitioner
            odd);
    EXPECT_EQ(odd.m_dtStart.GetStatus(), COleDateTime::invalid);
    // The end date behind the odd one is read correctly, which shows that reading stayed in step.
    EXPECT_TRUE(odd.IsOpen());
}

// These values matter beyond the constructors: the sample records leave fields unset, and the
// stored bytes match the fixtures just because the defaults are these.
TEST(RecordComponents, InitialValues) {
    const CQLDataObservance o;
    EXPECT_EQ(o.m_dtFirstNight.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(o.m_dtLastNight.GetStatus(), COleDateTime::invalid);
    // The download date starts as a valid zero while both nights start invalid, so a status check
    // alone does not tell whether a download date was ever set.
    EXPECT_EQ(o.m_dtDownload.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(o.m_dtDownload.m_dt, 0.0);
    EXPECT_EQ(o.m_nDeviceType, -1);
    EXPECT_EQ(o.m_tsUsage.GetStatus(), COleDateTimeSpan::valid);
    EXPECT_EQ(o.m_tsUsage.m_span, 0.0);

    const CQLDataPatientInfo info;
    EXPECT_EQ(info.m_dtBirthDate.GetStatus(), COleDateTime::null);
    EXPECT_EQ(info.m_dtExtra.GetStatus(), COleDateTime::null);

    const CQLDataFollowUp f;
    // A new follow-up counts as open before any end date has been given.
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.m_dtStart.GetStatus(), COleDateTime::valid);

    const CQLDataEquipmentChange e;
    EXPECT_EQ(e.m_dtDate.GetStatus(), COleDateTime::invalid);
    EXPECT_EQ(e.m_nDeviceType, -1);
    EXPECT_EQ(e.m_nState, 0);
}

TEST(RecordComponents, PatientInformationEquality) {
    // Both operators get their own expected value because they can be true together. The name case
    // also shows that "Li" and "LI" are equal here, whereas practitioner texts compare with case.
    const struct {
        const char* what;
        std::function<void(CQLDataPatientInfo&)> change;
        bool equal;     // ==
        bool notEqual;  // != (its own test, not the negation)
    } cases[] = {
        {"the same", [](CQLDataPatientInfo&) {}, true, false},
        {"last name in another case", [](CQLDataPatientInfo& i) { i.m_sLastName = u"LI"; }, true, false},
        {"notes differ",
         [](CQLDataPatientInfo& i) {
             i.m_sFreeNotes = u"x";
             i.m_sTechNotes = u"y";
         },
         true, false},
        {"another town", [](CQLDataPatientInfo& i) { i.m_sOtherTown = u"Z"; }, false, true},
        {"another weight", [](CQLDataPatientInfo& i) { i.m_nWeight = 81; }, false, true},
        // == compares to the second, != the exact values.
        {"birth a tenth of a second later",
         [](CQLDataPatientInfo& i) { i.m_dtBirthDate = CMyOleDateTime(41437.0 + 0.1 / 86400); }, true, true},
        {"birth a day later", [](CQLDataPatientInfo& i) { i.m_dtBirthDate = CMyOleDateTime(41438.0); }, false, true},
    };
    const CQLDataPatientInfo base = SampleInfo();
    for (const auto& c : cases) {
        // A fresh copy for each case keeps the changes from adding up.
        CQLDataPatientInfo other = base;
        c.change(other);
        EXPECT_EQ(base == other, c.equal) << c.what;
        EXPECT_EQ(base != other, c.notEqual) << c.what;
    }
}

TEST(RecordComponents, ObservanceEqualityLeavesOutDownloadAndFile) {
    const CQLDataObservance base = SampleObservance();
    // Times count to the second: 0.2 / 86400 of a day is a fifth of a second and leaves the
    // records equal. The usage must agree in both span and status, so 2.25 against 2.5 days
    // differs, and so does an invalid 2.5 against a valid one.
    const struct {
        const char* what;
        std::function<void(CQLDataObservance&)> change;
        bool equal;
    } cases[] = {
        {"another download date and file",
         [](CQLDataObservance& o) {
             // Both ignored fields change in one case; if either took part in ==, the case would
             // fail.
             o.m_dtDownload = CMyOleDateTime(1.0);
             o.m_sFileName = u"z";
         },
         true},
        {"first night within the same second",
         [](CQLDataObservance& o) { o.m_dtFirstNight = CMyOleDateTime(41437.0 + 0.2 / 86400); }, true},
        {"another last night", [](CQLDataObservance& o) { o.m_dtLastNight = CMyOleDateTime(41441.0); }, false},
        {"another device", [](CQLDataObservance& o) { o.m_nDeviceType = 2470; }, false},
        {"another session count", [](CQLDataObservance& o) { o.m_nSessionCount = 5; }, false},
        {"another settings count", [](CQLDataObservance& o) { o.m_nSettingsCount = 0; }, false},
        {"another origin", [](CQLDataObservance& o) { o.m_nDataOrigin = 0; }, false},
        {"another usage", [](CQLDataObservance& o) { o.m_tsUsage = CMyOleDateTimeSpan(2.25); }, false},
        {"usage of another status", [](CQLDataObservance& o) { o.m_tsUsage.SetStatus(COleDateTimeSpan::invalid); },
         false},
    };
    for (const auto& c : cases) {
        CQLDataObservance other = base;
        c.change(other);
        EXPECT_EQ(base == other, c.equal) << c.what;
    }
}

TEST(RecordComponents, PractitionerAndInsuranceComparisonsAndCopies) {
    CQLDataPhysician a = SamplePhysician();
    CQLDataPhysician b = a;
    // Changed on its own before the name, so that the equality below speaks for the identifier
    // alone.
    b.m_sPhysID = u"other";
    EXPECT_TRUE(a == b) << "the identifier plays no part";
    b.m_sName = u"DOE";
    EXPECT_TRUE(a != b) << "texts compare with case";
    CQLDataPhysician assigned;
    assigned = a;
    // Assignment does carry the identifier over, though == ignores it; comparing the two records
    // would not prove that.
    EXPECT_EQ(assigned.m_sPhysID, CString(u"P1"));

    CQLDataInsuranceInfo i = SampleInsurance();
    CQLDataInsuranceInfo j = i;
    EXPECT_TRUE(i == j);
    // "w" against "W" shows that insurance texts compare with case too.
    j.m_sWeb = u"W";
    EXPECT_TRUE(i != j);
    // Assignment takes the archived texts, not the folder of the files.
    CQLDataInsuranceInfo target(u"x", u"/somewhere");
    target = i;
    EXPECT_TRUE(target == i);
    // The folder given to the constructor survives the assignment and comes back with a closing
    // slash that was not passed in.
    EXPECT_EQ(target.GetPatientDirectory(), CString(u"/somewhere/"));
}

// The index is the weight in kilograms over the square of the height in metres: 170 cm and 80 kg
// give 80 / (1.7 * 1.7) = 80 / 2.89, about 27.68. The negative size has its own case because
// squaring would hide the sign and yield the same plausible figure.
TEST(RecordComponents, BodyMassIndex) {
    const struct {
        int size, weight;
        bool ok;
        double bmi;
    } cases[] = {
        {170, 80, true, 27.6816609}, {0, 80, false, 0}, {170, 0, false, 0}, {-170, 80, false, 0}, {100, 1, true, 1.0},
    };
    for (const auto& c : cases) {
        CQLDataPatientInfo info;
        info.m_nSize = c.size;
        info.m_nWeight = c.weight;
        // Starts at a value no case expects, so a refused computation must itself write 0 rather
        // than leave the caller's variable alone.
        double bmi = -1;
        EXPECT_EQ(info.GetBMI(bmi), c.ok) << c.size << " cm " << c.weight << " kg";
        EXPECT_NEAR(bmi, c.bmi, 1e-6) << c.size << " cm " << c.weight << " kg";
    }
}

TEST(RecordComponents, PractitionerTexts) {
    // The titles and specialities are looked up as string resources, so the table has to be
    // registered before the first text is asked for.
    heron::RegisterStringTable();
    // Title 2 gives "Pr." and title 1 "Dr."; 0 and 3 give no prefix, and then no leading space
    // either. Empty initials likewise leave no trailing space. Speciality 4 has no text.
    const struct {
        int title;
        const char16_t* initials;
        int speciality;
        const char16_t* titleAndName;
        const char16_t* speciality_text;
    } cases[] = {
        {2, u"JD", 1, u"Pr. Doe JD", u"General practitioner"},
        {1, u"", 2, u"Dr. Doe", u"Pneumologist"},
        {0, u"", 3, u"Doe", u"Sleep specialist"},
        {3, u"A", 4, u"Doe A", u""},
    };
    for (const auto& c : cases) {
        CQLDataPhysician p;
        p.m_sName = u"Doe";
        p.m_nTitle = c.title;
        p.m_sInitials = c.initials;
        p.m_nSpeciality = c.speciality;
        // Old content shows that the text is replaced, not appended to. The second call gets the
        // title and name left by the first, so speciality 4 must actively empty it.
        CString text = u"stale";
        EXPECT_EQ(p.GetPhysicianTitleAndNameStr(text), 0);
        EXPECT_EQ(text, CString(c.titleAndName)) << "title " << c.title;
        // The result is 0 even for a speciality without a text, so a caller recognises that case
        // by the empty string, not by the return value.
        EXPECT_EQ(p.GetSpecialityStr(text), 0);
        EXPECT_EQ(text, CString(c.speciality_text)) << "speciality " << c.speciality;
    }
}

}  // namespace
