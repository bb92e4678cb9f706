#pragma once
// The rules of the motor (blower) parameters dialog that every module's dialog applies in the
// same way: the leading-integer check of a field, the number texts, the set-point bar's steps,
// the speed-mode conversions and the heights of the two live traces. The field tables, the
// sensor ranges and the reading of "@?" are each module's.

#include <array>
#include <cstddef>
#include <span>

#include "modules/kit/data/PARAM_MOTEUR.h"
#include "platform/core/CString.h"

namespace modkit::motor {

// One field of the dialog: its edit box, where it sits in the motor block (0-19 the bytes, 20, 22
// and 24 the words, 26-28 the last bytes), the text format of a value read, its accepted range and
// step, and the text of the default load (none: the sensor default, filled by the module).
struct Field {
    int control;
    int position;
    const char16_t* readFormat;
    int min;
    int max;
    int step;
    const char16_t* defaultText;
};

// The block's fields but the mode byte, which the radios show.
inline constexpr std::size_t kFieldCount = 25;

// The blower fields of the Tern-platform devices in the order the block's read fills them and the
// checks run (bytes 0 to 6, 8 to 19, then the words and the last bytes). The four sensor fields
// take their defaults, and all but the flow offset their ranges too, from the module's sensor
// table; the flow-offset range is the module's own.
constexpr std::array<Field, kFieldCount> TernFields(int flowOffsetMin, int flowOffsetMax) {
    // clang-format off
    return {{
        {10359, 0, u"%1d", 10, 99, 1, u"60"},     // MotorMaxFreq
        {10360, 1, u"%1d", 0, 99, 1, u"70"},      // MotorMinVoltage
        {10358, 2, u"%1d", 20, 99, 1, u"50"},     // MaxCurrent
        {10356, 3, u"%1d", 5, 90, 5, u"15"},      // IsrMotorFrequency
        {10340, 4, u"%1d", 0, 99, 1, u"3"},       // Kslide
        {10341, 5, u"%1d", 0, 99, 1, u"7"},       // Kslf
        {10362, 6, u"%1d", 0, 99, 1, u"4"},       // OpenLoopRampDelay
        {10364, 8, u"%1d", 0, 99, 1, u"50"},      // PID IKp
        {10363, 9, u"%1d", 0, 99, 1, u"15"},      // PID IKi
        {10312, 10, u"%1d", 0, 99, 1, u"10"},     // PID Imax
        {10311, 11, u"%1d", 0, 99, 1, u"10"},     // PID Imin
        {10372, 12, u"%1d", 0, 99, 1, u"10"},     // PID SKp
        {10371, 13, u"%1d", 0, 99, 1, u"40"},     // PID SKi
        {10343, 14, u"%1d", 0, 99, 1, u"40"},     // PID Smax
        {10373, 15, u"%1d", 0, 99, 1, u"40"},     // PID Smin
        {10370, 16, u"%1d", 0, 99, 1, u"6"},      // PID PKp
        {10318, 17, u"%1d", 0, 99, 1, u"20"},     // PID PKi
        {10345, 18, u"%1d", 0, 99, 1, u"95"},     // PID Pmax
        {10344, 19, u"%1d", 0, 99, 1, u"20"},     // PID Pmin
        {10375, 20, u"%4d", 1001, 2999, 1, nullptr},  // PressureSensorOffset
        {10374, 22, u"%4d", 0, 1000, 1, nullptr},     // PressureSensorGain
        {10355, 24, u"%4d", flowOffsetMin, flowOffsetMax, 1, nullptr},  // FlowSensorOffset
        {10354, 26, u"%2d", 0, 200, 1, nullptr},      // FlowSensorGain
        {10353, 27, u"%2d", 6, 99, 1, u"30"},     // DelayI2C
        {10330, 28, u"%2d", 10, 99, 1, u"30"},    // WriteDelayI2C
    }};
    // clang-format on
}

// Optional blanks and sign, then decimal digits; 0 when there are none.
int LeadingInteger(const CString& text);
// A text that is not empty and whose leading integer lies in min..max on a multiple of step.
bool IsAccepted(const CString& text, int min, int max, int step);

CString IntToString(int value);
// The digits of the value rounded to `decimals` places with the point put in: "-0.05", "0.50".
CString FloatToString(float value, int decimals);

// The block's value at a field's position, and the value put there (cut to its width).
int ValueAt(const PARAM_MOTEUR& block, int position);
void SetValueAt(PARAM_MOTEUR& block, int position, int value);
// The block from the fields' texts, each read as its leading integer; the regulation mode byte
// holds the mode alone (1 pressure, 0 speed).
PARAM_MOTEUR BuildBlock(std::span<const Field> fields, std::span<const CString> texts, int mode);

// The set-point bar, value v in the unit of its mode m (10 in speed mode, 5 in pressure mode) and
// its step s, which doubles at each step taken on an exact multiple.
int LineLeft(int v, int& s, int m);
int LineRight(int v, int& s, int m);
// A thumb dropped at p snaps to a multiple of m: down when p mod m is at most 2, else up.
int SnapThumb(int p, int m);

// Speed mode: the bar's range from the blower's highest frequency F and the PID pressure bounds;
// false, nothing set, when F is 0 (the conversions would divide by it).
bool SpeedRange(int maxFrequency, int pidPmin, int pidPmax, int& low, int& high);
// The speed of the set-point pressure c (1/10 cmH2O) under the upper pressure limit; false when
// the limit or F is 0.
bool SpeedOfPressure(int maxFrequency, int pressure, int upperLimit, int& speed);
// The pressure of a speed, the other way; false when F is 0.
bool PressureOfSpeed(int speed, int upperLimit, int maxFrequency, int& pressure);

// Pixel heights of the traces in a frame of `frameHeight` pixels, within 2 .. frameHeight - 2:
// the motor current trace value (the current word times 4) over 1024, the pressure (cmH2O) over
// about 22.3 cmH2O.
int CurrentTraceHeight(int frameHeight, float current);
int PressureTraceHeight(int frameHeight, float pressure);

}  // namespace modkit::motor
