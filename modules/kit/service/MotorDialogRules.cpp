/*
 * Holds the arithmetic and text rules of a motor parameters dialog as free functions that keep no
 * state of their own. Typed texts are read by LeadingInteger, tested by IsAccepted and placed in
 * the block by BuildBlock, while other functions turn set-point steps, speeds, pressures and trace
 * heights into integers. The speed and pressure conversions divide as integers, so a fraction is
 * cut off.
 */
#include "modules/kit/service/MotorDialogRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace modkit::motor {

int LeadingInteger(const CString& text) {
    const std::u16string_view s = text.view();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
    bool negative = false;
    // One sign at most is taken: "-12x" gives -12, while "--5" stops at the second sign and gives
    // 0.
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negative = s[i++] == u'-';
    long long value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        value = value * 10 + (s[i] - u'0');
        // Far past every range: kept there rather than overflowing.
        if (value > 1000000000LL) value = 1000000000LL;
    }
    return static_cast<int>(negative ? -value : value);
}

bool IsAccepted(const CString& text, int min, int max, int step) {
    if (text.IsEmpty()) return false;
    const int v = LeadingInteger(text);
    if (v < min || v > max) return false;
    // A step of 0 or less accepts any value in range; with step 5, 15 passes and 17 does not.
    return step <= 0 || v % step == 0;
}

CString IntToString(int value) {
    CString text;
    text.Format(u"%d", value);
    return text;
}

// Strips the printed number to its digits and puts the point back by position: 0.05 at two places
// becomes "5" with the point at -1, and leaves as "0.", one "0" and "5".
CString FloatToString(float value, int decimals) {
    // The digits and the point's place, as a fixed-point conversion gives them.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::max(decimals, 0), static_cast<double>(std::fabs(value)));
    std::string digits = buffer;
    const std::size_t point = digits.find('.');
    int decimalPosition = static_cast<int>(point == std::string::npos ? digits.size() : point);
    if (point != std::string::npos) digits.erase(point, 1);
    // Leading zeros belong to the point's place, not to the digits.
    while (digits.size() > 1 && digits[0] == '0') {
        digits.erase(0, 1);
        --decimalPosition;
    }
    bool allZero = std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
    std::string out;
    // -0.001 at two places rounds to zeros only, so it loses its sign rather than showing "-0.00".
    if (value < 0 && !allZero) out += '-';
    if (decimalPosition < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-decimalPosition), '0');
        out += digits;
    } else if (decimalPosition == 0) {
        out += "0.";
        out += digits;
    } else if (static_cast<std::size_t>(decimalPosition) >= digits.size()) {
        out += digits;
    } else {
        out += digits.substr(0, static_cast<std::size_t>(decimalPosition));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(decimalPosition));
    }
    return CString::FromUtf8(out);
}

int ValueAt(const PARAM_MOTEUR& block, int position) {
    if (position >= 0 && position < PARAM_MOTEUR::kByteCount) return block.bytes[position];
    // A word spans two positions, so 22 and 23 both give words[1].
    if (position >= 20 && position < 26) return block.words[(position - 20) / 2];
    if (position >= 26 && position < 29) return block.lastBytes[position - 26];
    return 0;
}

void SetValueAt(PARAM_MOTEUR& block, int position, int value) {
    if (position >= 0 && position < PARAM_MOTEUR::kByteCount)
        block.bytes[position] = static_cast<BYTE>(value);
    else if (position >= 20 && position < 26)
        block.words[(position - 20) / 2] = static_cast<WORD>(value);
    else if (position >= 26 && position < 29)
        block.lastBytes[position - 26] = static_cast<BYTE>(value);
}

PARAM_MOTEUR BuildBlock(std::span<const Field> fields, std::span<const CString> texts, int mode) {
    PARAM_MOTEUR block;
    for (std::size_t i = 0; i < fields.size() && i < texts.size(); ++i)
        SetValueAt(block, fields[i].position, LeadingInteger(texts[i]));
    block.bytes[PARAM_MOTEUR::kRegulationModeByte] = mode == 1 ? 1 : 0;
    return block;
}

int LineLeft(int v, int& s, int m) {
    if (m <= 0) return v;
    // The second modulo keeps r in 0..m-1 for a negative v too. With m 10, 123 goes to 120 and s
    // stays; from 120, s 10 gives 110 and becomes 20.
    const int r = ((v % m) + m) % m;
    if (r != 0) return v - r;
    v -= s;
    s *= 2;
    return v;
}

int LineRight(int v, int& s, int m) {
    if (m <= 0) return v;
    const int r = ((v % m) + m) % m;
    if (r != 0) return v + (m - r);
    v += s;
    s *= 2;
    return v;
}

int SnapThumb(int p, int m) {
    if (m <= 0) return p;
    const int r = ((p % m) + m) % m;
    // With m 10, 42 goes down to 40 and 43 goes up to 50.
    return r <= 2 ? p - r : p + (m - r);
}

bool SpeedRange(int maxFrequency, int pidPmin, int pidPmax, int& low, int& high) {
    if (maxFrequency == 0) return false;
    // A frequency of 60 with bounds 20 and 95 gives 120 to 570.
    low = maxFrequency * pidPmin / 10;
    high = maxFrequency * pidPmax / 10;
    return true;
}

bool SpeedOfPressure(int maxFrequency, int pressure, int upperLimit, int& speed) {
    if (maxFrequency == 0 || upperLimit == 0) return false;
    // Frequency 60, pressure 100 and limit 200 give 300; PressureOfSpeed turns that back into 100.
    speed = maxFrequency * pressure * 10 / upperLimit;
    return true;
}

bool PressureOfSpeed(int speed, int upperLimit, int maxFrequency, int& pressure) {
    if (maxFrequency == 0) return false;
    pressure = speed * upperLimit / (maxFrequency * 10);
    return true;
}

namespace {

int Clamp(int h, int frameHeight) {
    // In a frame lower than 4 pixels the result is still 2, because the lower bound is applied
    // last.
    return std::max(2, std::min(h, frameHeight - 2));
}

}  // namespace

int CurrentTraceHeight(int frameHeight, float current) {
    return Clamp(frameHeight * static_cast<int>(current) / 1024, frameHeight);
}

int PressureTraceHeight(int frameHeight, float pressure) {
    // Pressure 10 makes a 282, so the trace takes 230/512 of the frame: 44 pixels out of 100.
    const int a = static_cast<int>(512 - 23 * pressure);
    return Clamp(frameHeight * (512 - a) / 512, frameHeight);
}

}  // namespace modkit::motor
