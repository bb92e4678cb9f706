#pragma once
// What a Tern-platform card carries to the device besides its data: the mask of setting groups
// to apply, the first-initialisation and extended-serial-mode options, and the upload of a
// prescription, whose layout each Tern-platform device module gives.

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "plover/card/CDeviceSCard.h"
#include "plover/card/CardSettingsMask.h"

class CPPCSettings;

class CTernDeviceSCard : public CDeviceSCard {
public:
    CTernDeviceSCard() = default;
    explicit CTernDeviceSCard(std::unique_ptr<scard::CardMedium> medium) : CDeviceSCard(std::move(medium)) {}
    CTernDeviceSCard(const CTernDeviceSCard&) = default;
    CTernDeviceSCard& operator=(const CTernDeviceSCard&) = default;
    ~CTernDeviceSCard() override = default;

    virtual void SetMask(WORD bits) { m_mask = static_cast<WORD>(m_mask | bits); }
    virtual void ClearMask(WORD bits) { m_mask = static_cast<WORD>(m_mask & ~bits); }
    WORD GetMask() const { return m_mask; }

    // Each option byte holds 0 or 1.
    void SetPowerON(BYTE on) { m_powerOn = on; }
    BYTE GetPowerON() const { return m_powerOn; }
    void SetCOM_EXT(BYTE on) { m_comExt = on; }
    BYTE GetCOM_EXT() const { return m_comExt; }

    // Writes the card for these settings and the patient's and practitioners' names; 1 written,
    // 0 not. Nothing is written here: every device module has a layout of its own.
    virtual int UploadData(CPPCSettings* settings, const CString& lastName, const CString& firstName,
                           const CString& speDoctor, const CString& genDoctor);

    // Appends the lines of the two options the mask selects; returns 0.
    int GetStrSettings(CStringArray& lines) const;

private:
    WORD m_mask = 0;
    BYTE m_powerOn = 0;
    BYTE m_comExt = 0;
};
