#include "plover/card/CTernDeviceSCard.h"

namespace {

constexpr UINT kTextDisableComExt = 2710;   // "Disabling EXT. Mode of serial port"
constexpr UINT kTextEnableComExt = 2711;    // "Enabling EXT. Mode of serial port"
constexpr UINT kTextEnablePowerOn = 2713;   // "Enabling First Initialization"
constexpr UINT kTextDisablePowerOn = 2714;  // "Disabling First Initialization"

void AddText(CStringArray& lines, UINT id) {
    CString text;
    text.LoadString(id);
    lines.Add(text);
}

}  // namespace

int CTernDeviceSCard::UploadData(CPPCSettings*, const CString&, const CString&, const CString&, const CString&) {
    return 0;
}

int CTernDeviceSCard::GetStrSettings(CStringArray& lines) const {
    if (m_mask & CARD_MASK_COM_EXT) AddText(lines, m_comExt == 1 ? kTextEnableComExt : kTextDisableComExt);
    if (m_mask & CARD_MASK_POWER_ON) AddText(lines, m_powerOn == 1 ? kTextEnablePowerOn : kTextDisablePowerOn);
    return 0;
}
