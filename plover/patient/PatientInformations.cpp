#include "plover/patient/PatientInformations.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/CodePage.h"
#include "platform/core/TextParse.h"

PatientInformations::PatientInformations() {
    m_fields[UnitWeight] = u"kg";
    m_fields[UnitSize] = u"cm";
}

PatientInformations::PatientInformations(const BYTE* block, int size) {
    int offset = 0;
    for (int f = 0; f < FieldCount; ++f) {
        const int width = kWidths[f];
        const int present = std::clamp(size - offset, 0, width);
        if (block && present > 0)
            m_fields[f] = CString::FromAnsi(
                std::string_view(reinterpret_cast<const char*>(block + offset), static_cast<std::size_t>(present)),
                true);
        offset += width;
    }
    SetBMI();
}

PatientInformations::PatientInformations(const PatientInformations& other) : m_fields(other.m_fields) {
    SetBMI();
}

PatientInformations& PatientInformations::operator=(const PatientInformations& other) {
    m_fields = other.m_fields;
    SetBMI();
    return *this;
}

void PatientInformations::SetBuffer(BYTE* block) const {
    int offset = 0;
    for (int f = 0; f < FieldCount; ++f) {
        const int width = kWidths[f];
        const std::string bytes = m_fields[f].ToAnsi();
        std::size_t n = 0;
        // A two-byte character that would not fit whole is left out rather than cut in half.
        while (n < bytes.size()) {
            const std::size_t step = IsDBCSLeadByte(static_cast<BYTE>(bytes[n])) ? 2 : 1;
            if (n + step > static_cast<std::size_t>(width)) break;
            n += step;
        }
        std::memset(block + offset, 0, static_cast<std::size_t>(width));
        std::memcpy(block + offset, bytes.data(), n);
        offset += width;
    }
}

void PatientInformations::SetBMI() {
    m_bmiValue = 0.0f;
    m_bmiText = u"---";
    int w = _wtoi(m_fields[Weight]);
    int h = _wtoi(m_fields[Size]);
    // The units are compared without regard to case: "CM" is centimetres and "LB" pounds, where
    // an exact comparison took "CM" for inches and left "LB" unconverted.
    if (m_fields[UnitSize].CompareNoCase(u"cm") != 0) h = static_cast<int>(static_cast<float>(h) / 0.3937f + 0.05f);
    if (m_fields[UnitWeight].CompareNoCase(u"lb") == 0) w = static_cast<int>(static_cast<float>(w) / 2.2046f + 0.05f);
    m_bmiUnit = u"kg/m2";
    if (h > 0) {
        // In floating point throughout: texts set by a caller can hold numbers whose products
        // overflow an int.
        m_bmiValue = static_cast<float>(w) * 10000.0f / (static_cast<float>(h) * static_cast<float>(h)) + 0.05f;
        m_bmiText.Format(u"% 2.1f", static_cast<double>(m_bmiValue));
    }
}
