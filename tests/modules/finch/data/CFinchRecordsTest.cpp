// The Morvane fixed-pressure records: the prescription's defaults, copy and archive, its summary
// text in both units; the session's pressures, equality and archive.

#include <gtest/gtest.h>

#include "heron/resources/ProgramResources.h"
#include "modules/finch/data/CFinchSession.h"
#include "modules/finch/data/CFinchSettings.h"
#include "tests/plover/ArchiveBytes.h"

namespace {

using finch::CFinchSession;
using finch::CFinchSettings;
using plover_test::Bytes;

// Pins down the two records a card is read into, one for the prescription and one for a session.
// Each is filled through its setters and then copied, reset, compared or sent through an archive
// and read back. The prescription holds pressures as whole tenths of cmH2O and the session holds
// doubles, so truncation and exact equality are tested separately. The string table is registered
// before each test.
class CFinchRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { heron::RegisterStringTable(); }
};

TEST_F(CFinchRecordsTest, NewCopiedAndResetRecordsAreOfThisDevice) {
    CFinchSettings s;
    EXPECT_EQ(s.GetDeviceType(), MORVANE_ALDER);
    EXPECT_EQ(s.GetPressure(), 80u);
    EXPECT_EQ(s.GetPatientPressure(), 80u);
    EXPECT_EQ(s.IsPressureAlter(), 0);
    EXPECT_EQ(s.GetComfortPressure(), 60u);
    EXPECT_EQ(s.GetRampTime(), 15u);

    s.SetDeviceType(MORVANE_MAPLE);
    s.SetPressure(123);
    s.SetPatientPressure(110);
    s.SetPressureAlter(-1);
    // The device type is not carried over by the copy: MAPLE was set on s, yet the copy says
    // ALDER, while both pressures and the switch come across.
    const CFinchSettings copy(s);
    EXPECT_EQ(copy.GetDeviceType(), MORVANE_ALDER);
    EXPECT_EQ(copy.GetPressure(), 123u);
    EXPECT_EQ(copy.GetPatientPressure(), 110u);
    // The switch is held signed, as it came.
    EXPECT_EQ(copy.IsPressureAlter(), -1);

    s.SetRampTime(5);
    // Both pressures and the switch still hold 123, 110 and -1 from above, so the reset has each
    // of them to undo along with the ramp time.
    s.InitMembers();
    EXPECT_EQ(s.GetDeviceType(), MORVANE_ALDER);
    EXPECT_EQ(s.GetPressure(), 80u);
    EXPECT_EQ(s.GetPatientPressure(), 80u);
    EXPECT_EQ(s.IsPressureAlter(), 0);
    EXPECT_EQ(s.GetRampTime(), 15u);
}

TEST_F(CFinchRecordsTest, MainSettingsIsTheSetPressureInTheRecordsUnit) {
    const struct {
        CPAP_PRESSURE_UNIT unit;
        unsigned pressure;
        const char16_t* text;
    } cases[] = {
        {PRESSURE_UNIT_CMH2O, 95, u" P = 9.5 cmH2O"},
        {PRESSURE_UNIT_HPA, 100, u" P = 9.8 hPa"},
        {PRESSURE_UNIT_CMH2O, 40, u" P = 4.0 cmH2O"},
    };
    for (const auto& c : cases) {
        CFinchSettings s;
        s.SetPressureUnit(c.unit);
        s.SetPressure(c.pressure);
        // Kept apart from the set pressure so that a text built from the wrong field shows: for 95
        // it would read 10.5.
        s.SetPatientPressure(c.pressure + 10);
        // The old text must be gone afterwards: unlike the session export, this call replaces the
        // string.
        CString text = u"old";
        EXPECT_EQ(s.GetMainSettings(text), 0);
        EXPECT_EQ(text, CString(c.text)) << c.pressure;
    }
}

TEST_F(CFinchRecordsTest, SettingsArchiveKeepsTheThreeFieldsAfterTheBase) {
    CFinchSettings s;
    s.SetPressure(95);
    s.SetPatientPressure(70);
    s.SetPressureAlter(1);
    s.SetRampTime(20);
    s.SetSoftVersion(u"VER:1S010600");
    const Bytes stored = plover_test::Stored([&](CArchive& ar) { s.Serialize(ar); });
    // The three fields close the record.
    ASSERT_GE(stored.size(), 12u);
    // Four bytes each, low byte first: 5F is 95, 46 is 70, and the switch is 1. The ramp time and
    // software version belong to the base record in front.
    EXPECT_EQ(Bytes(stored.end() - 12, stored.end()), plover_test::Hex("5F000000 46000000 01000000"));

    CFinchSettings loaded;
    EXPECT_EQ(plover_test::Loaded(stored, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_EQ(loaded.GetPressure(), 95u);
    EXPECT_EQ(loaded.GetPatientPressure(), 70u);
    EXPECT_EQ(loaded.IsPressureAlter(), 1);
    EXPECT_EQ(loaded.GetRampTime(), 20u);
    EXPECT_EQ(loaded.GetSoftVersion(), CString(u"VER:1S010600"));

    // A base record of another version is not this layout: refused, not read with defaults.
    for (BYTE version : {0, 2, 3}) {
        Bytes other = stored;
        // Only the first byte, the base record's version, is altered, so the refusal can come from
        // nothing else.
        other[0] = version;
        CFinchSettings refused;
        EXPECT_EQ(plover_test::LoadFailure(other, [&](CArchive& ar) { refused.Serialize(ar); }),
                  CArchiveException::badSchema)
            << int(version);
    }
}

// Everything but the two pressures is fixed, so sessions made here differ only in what is passed.
CFinchSession Session(double pressure, double mean) {
    CFinchSession s;
    s.SetNumber(4);
    s.SetState(SESSION_VALID);
    s.SetDateTime(CMyOleDateTime(2026, 3, 4, 22, 15, 0));
    s.SetGlobalDuration(CMyOleDateTimeSpan(0, 7, 30, 0));
    s.SetUsingDuration(CMyOleDateTimeSpan(0, 7, 0, 0));
    s.SetRampDuration(CMyOleDateTimeSpan(0, 0, 10, 0));
    s.SetPressure(pressure);
    s.SetMeanPressure(mean);
    return s;
}

TEST_F(CFinchRecordsTest, SessionPressuresTruncateAndTakePartInEquality) {
    const CFinchSession s = Session(91.9, 88.5);
    EXPECT_EQ(s.GetPressureUINT(), 91u);
    EXPECT_EQ(s.GetMeanPressureUINT(), 88u);

    const struct {
        const char* name;
        CFinchSession other;
        int equal;
    } cases[] = {
        {"same", Session(91.9, 88.5), 1},
        {"pressure", Session(91.8, 88.5), 0},
        {"mean pressure", Session(91.9, 88.0), 0},
        {"usage",
         [] {
             // The usage is not a parameter of Session, so it is changed on a finished one.
             CFinchSession o = Session(91.9, 88.5);
             o.SetUsingDuration(CMyOleDateTimeSpan(0, 6, 0, 0));
             return o;
         }(),
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s == c.other, c.equal) << c.name;
        // Both operators return an int, and this one must be the exact opposite of the other: 1 -
        // 1 is 0 and 1 - 0 is 1.
        EXPECT_EQ(s != c.other, 1 - c.equal) << c.name;
    }

    CFinchSession reset = s;
    EXPECT_EQ(reset == s, 1);
    reset.ResetSession();
    EXPECT_EQ(reset.GetPressure(), 0.0);
    EXPECT_EQ(reset.GetMeanPressure(), 0.0);
    EXPECT_EQ(reset.GetState(), SESSION_NOT_CHECKED);
}

TEST_F(CFinchRecordsTest, SessionArchiveKeepsBothPressuresAfterTheBase) {
    // A half and a quarter have exact binary forms, so the loaded values can be compared without a
    // tolerance, and storing whole numbers would lose them.
    const CFinchSession s = Session(91.5, 88.25);
    // Serialize also loads, so it needs an object it may change; s stays const as the reference.
    CFinchSession copy = s;
    const Bytes stored = plover_test::Stored([&](CArchive& ar) { copy.Serialize(ar); });
    CFinchSession loaded;
    EXPECT_EQ(plover_test::Loaded(stored, [&](CArchive& ar) { loaded.Serialize(ar); }), 0u);
    EXPECT_EQ(loaded == s, 1);
    EXPECT_EQ(loaded.GetPressure(), 91.5);
    EXPECT_EQ(loaded.GetMeanPressure(), 88.25);
}

}  // namespace
