#include "plover/model/DeviceEnums.h"

namespace plover {

namespace {

constexpr UINT kLanguageTextIds[] = {
    2097,  // French
    2111,  // English US
    2098,  // English
    2099, 2100, 2101, 2102, 2103, 2104, 2105, 2106, 2107, 2108, 2109, 2110,
    2112,  // Turkish
    2113,  // Greek
    2114,  // Japanese
};
constexpr int kNamedLanguages = static_cast<int>(sizeof(kLanguageTextIds) / sizeof(kLanguageTextIds[0]));

}  // namespace

bool LanguageText(int language, CString& text) {
    if (language >= 0 && language < kNamedLanguages) {
        CString name;
        if (!name.LoadString(kLanguageTextIds[language])) return false;
        text = name;
        return true;
    }
    if (language >= kNamedLanguages && language <= CPAP_LANG_LAST_SLOT) {
        text.Format(u"%d", language + 1);
        return true;
    }
    return false;
}

CString PressureUnitText(int unit) {
    return unit == PRESSURE_UNIT_HPA ? CString(u"hPa") : CString(u"cmH2O");
}

float PressureUnitCoeff(int unit) {
    return unit == PRESSURE_UNIT_HPA ? 0.098f : 0.1f;
}

CString FormatPressure(int unit, double tenthsCmH2O) {
    CString text;
    // The product is kept in single precision, as the coefficient: 125 tenths in hPa make
    // exactly 12.25 and show as 12.3.
    const float shown = static_cast<float>(tenthsCmH2O * PressureUnitCoeff(unit));
    text.Format(u"%.1f %s", static_cast<double>(shown), PressureUnitText(unit));
    return text;
}

}  // namespace plover
