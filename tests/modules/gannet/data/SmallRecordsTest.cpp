// The sample, live-variable and motor-parameter records and the sensor defaults by sensor type.

#include <gtest/gtest.h>

#include "modules/gannet/data/CTernAutoSample.h"
#include "modules/gannet/data/DEVICE_VAR.h"
#include "modules/gannet/data/DefaultSensorsValue.h"
#include "modules/gannet/data/PARAM_MOTEUR.h"

namespace {

using gannet::CTernAutoSample;

// Exercises small value records on their own, with no device, file or fixture behind them. The
// tests build their objects locally and share nothing, so they can run in any order. Getters that
// answer through reference arguments are given recognisable values beforehand, which shows both
// what they write and when they leave the arguments alone.
TEST(SmallRecordsTest, SampleStartsAtZeroAndCopiesAllSevenFields) {
    CTernAutoSample s;
    for (uint32_t v : {s.GetPressure(), s.GetBlowerSpeed(), s.GetPrescribedPressure(), s.GetFlow(),
                       s.GetBlowerTemperature(), s.GetFLBase(), s.GetLeaks()})
        EXPECT_EQ(v, 0u);
    // Seven different numbers, so a value stored in or copied to the wrong field shows up: the
    // leaks must read 7 and the base 6.
    s.SetPressure(1);
    s.SetBlowerSpeed(2);
    s.SetPrescribedPressure(3);
    s.SetFlow(4);
    s.SetBlowerTemperature(5);
    s.SetFLBase(6);
    s.SetLeaks(7);
    // Self-assignment through a reference. Source and target are one object, so an assignment that
    // reset its target first would lose the values read next.
    const CTernAutoSample& self = s;
    s = self;
    EXPECT_EQ(s.GetLeaks(), 7u);
    CTernAutoSample copy;
    copy = s;
    EXPECT_EQ(copy, s);
    EXPECT_EQ(copy.GetFLBase(), 6u);
    copy.InitMembers();
    EXPECT_EQ(copy, CTernAutoSample());
}

TEST(SmallRecordsTest, LiveVariablesAndMotorBlockStartEmpty) {
    const gannet::DEVICE_VAR v;
    EXPECT_EQ(v.Pressure + v.MaskPressure + v.ADCPressure + v.Voltage + v.MotorSpeed + v.MotorCurrent + v.LinearFlow +
                  v.MotorTemperature,
              0);
    const gannet::_PARAM_MOTEUR m;
    EXPECT_EQ(m, gannet::_PARAM_MOTEUR());
    EXPECT_EQ(gannet::_PARAM_MOTEUR::kWireSize, 29);
    for (BYTE b : m.bytes) EXPECT_EQ(b, 0);
}

TEST(SmallRecordsTest, SensorRangesByType) {
    // Lies outside all the expected ranges, so a variable that still holds -7 was not written by
    // the getter.
    constexpr int kUntouched = -7;
    const struct {
        int pressureType;
        int gainMin, gainMax, gainDefault;
        const char16_t* gainText;
        const char16_t* offsetText;
    } cases[] = {
        {'A', 0, 1000, 510, u"510", u"2000"},
        {'B', 0, 1000, 510, u"510", u"2000"},
        {'C', 0, 1000, 527, u"527", u"2000"},
        {'D', kUntouched, kUntouched, kUntouched, u"as set", u"as set"},
        {0, kUntouched, kUntouched, kUntouched, u"as set", u"as set"},
    };
    for (const auto& c : cases) {
        gannet::DefaultSensorsValue d;
        d.SetPressureSensorType(c.pressureType);
        d.SetFlowSensorType('Z');  // the flow ranges look at no type
        int min = kUntouched, max = kUntouched, def = kUntouched;
        d.GetPressureSensorGain(min, max, def);
        EXPECT_EQ(min, c.gainMin) << c.pressureType;
        EXPECT_EQ(max, c.gainMax) << c.pressureType;
        EXPECT_EQ(def, c.gainDefault) << c.pressureType;
        // Filled beforehand for the same reason as the numbers: for types 'D' and 0 both texts
        // must stay as they are.
        CString gain = u"as set", offset = u"as set";
        d.GetPressureSensorGain_default(gain);
        d.GetPressureSensorOffset_default(offset);
        EXPECT_EQ(gain, CString(c.gainText)) << c.pressureType;
        EXPECT_EQ(offset, CString(c.offsetText)) << c.pressureType;

        // The variables still hold the gain results. Unlike the offset text, the numeric offset
        // range must come out the same in all five rows, 'D' and 0 included.
        d.GetPressureSensorOffset(min, max, def);
        EXPECT_EQ(min, 1001);
        EXPECT_EQ(max, 2999);
        EXPECT_EQ(def, 2000);
        d.GetFlowSensorGain_default(min, max, def);
        EXPECT_EQ(min, 0);
        EXPECT_EQ(max, 200);
        EXPECT_EQ(def, 100);
        d.GetFlowSensorOffset(min, max, def);
        EXPECT_EQ(min, 1451);
        EXPECT_EQ(max, 5449);
        EXPECT_EQ(def, 3450);
        CString flowGain, flowOffset;
        // These overloads give the default alone, as text: "100" for the 100 of the numeric form.
        d.GetFlowSensorGain_default(flowGain);
        d.GetFlowSensorOffset_default(flowOffset);
        EXPECT_EQ(flowGain, CString(u"100"));
        EXPECT_EQ(flowOffset, CString(u"3450"));
    }
}

TEST(SmallRecordsTest, SensorDefaultsAssignmentCopiesBothTypes) {
    gannet::DefaultSensorsValue a;
    // Two different letters, so an assignment that mixed up the two types would fail.
    a.SetPressureSensorType('C');
    a.SetFlowSensorType('B');
    gannet::DefaultSensorsValue b;
    b = a;
    EXPECT_EQ(b.GetPressureSensorType(), 'C');
    EXPECT_EQ(b.GetFlowSensorType(), 'B');
}

}  // namespace
