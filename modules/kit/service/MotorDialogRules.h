#pragma once
// The rules of the motor (blower) parameters dialog that every module's dialog applies in the
// same way: the leading-integer check of a field, the number texts, the set-point bar's steps,
// the speed-mode conversions and the heights of the two live traces. The field tables, the
// sensor ranges and the reading of "@?" are each module's.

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
