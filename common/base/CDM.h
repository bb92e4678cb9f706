#pragma once
// Small numeric and text helpers that every library calls: rounding half away from zero, angles,
// exchanges and hexadecimal text.

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

class CDM {
public:
    CDM() = default;
    CDM(const CDM&) = default;
    CDM& operator=(const CDM&) = default;
    virtual ~CDM() = default;

    // Halves away from zero: floor(x + 0.5) above zero, else ceil(x - 0.5). A value beyond the
    // int range (or not a number) gives INT_MIN, the original processor's answer.
    static int Round(const double& value);
    // The same with x + 0.5 and x - 0.5 computed in single precision.
    static int Round(const float& value);

    // x * 6.283185307 / 360: the constant of the stored results, not the full-precision 2 pi.
    static double DegToRadians(double degrees);

    static void SwapDouble(double& a, double& b);
    static void SwapDate(CMyOleDateTime& a, CMyOleDateTime& b);

    // Reads `length` hexadecimal characters (either case) into a number; a character that is no
    // hexadecimal digit counts 0. Null data, a length below 1 or above the 8 digits that fit the
    // result give 0; `overflow` (when given) tells a too long field from a field of zeros.
    static unsigned int htoi(const BYTE* data, int length, bool* overflow = nullptr);

    // Each character as "%02X" of its 16-bit code (three or four digits above 255).
    static CString StringToHexa(const CString& text);
    // Pairs of hexadecimal digits back to characters; a last single digit is dropped and a
    // character that is no digit counts 0.
    static CString HexaToString(const CString& text);
};
