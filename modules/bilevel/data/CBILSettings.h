#pragma once
// One complete set of therapy settings of the Morvane-platform bilevel devices (Maple 2430,
// MapleST 2440): the CPAP and bilevel pressures, the backup rate and I:E ratio, the triggers and
// rise time, the mode flags, the pressure limits, the event-detection thresholds, the hour meter,
// the configuration date, the display text and the inventory number. It serves as current,
// default, history, programmed-set and in-session settings. Pressures in tenths of cmH2O.

#include "modules/kit/data/BilevelSettingsFields.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "plover/model/DeviceType.h"
#include "plover/morvane/CBaseSettings.h"

namespace bilevel {

class CBILSettings : public CBaseSettings, public modkit::BilevelSettingsFields {
public:
    static constexpr int m_nOutClassVersion = 1;

    // A record without a device code (as in arrays of settings) is a Maple's.
    explicit CBILSettings(DeviceType type = MORVANE_MAPLE);
    CBILSettings(const CBILSettings& other);
    ~CBILSettings() override = default;

    // Copies only from a record of this class; any other leaves this one unchanged.
    void Assign(const CPPCSettings& other) override;
    // An archive of a newer class version than 1 is refused (CArchiveException, badSchema).
    void Serialize(CArchive& ar) override;
    void InitMembers() override;
    // "(A) Pmin = … Pmax = …" in bilevel mode, "(C) P = …" in CPAP mode; returns 0.
    int GetMainSettings(CString& text) override;

    using CBaseSettings::operator=;
    using CBaseSettings::operator==;
    using CBaseSettings::operator!=;
    // Every field but the archive version read, which stays the destination's.
    virtual CBILSettings& operator=(const CBILSettings& other);
    // The base, then every field but the configuration date and the display text.
    virtual bool operator==(const CBILSettings& other) const;
    virtual bool operator!=(const CBILSettings& other) const { return !(*this == other); }

    void Clear() { InitMembers(); }
    // Every field back to the defaults, for the new model. Returns 0.
    int ChangeDeviceType(DeviceType type);
    void SetLedButtonState(const BYTE& state);

    void SetPressureAlter(bool on) { SetFlagBit(kPressureAlterBit, on); }
    bool IsPressureAlter() const { return FlagBit(kPressureAlterBit); }
    void SetBilevelMode(bool on) { SetFlagBit(kBilevelBit, on); }
    bool IsBilevelEnabled() const { return FlagBit(kBilevelBit); }
    void SetTitrationFlag(bool on) { SetFlagBit(kTitrationBit, on); }
    bool IsTitrationEnabled() const { return FlagBit(kTitrationBit); }

    // The class version of the last loaded archive; 0 for a record never loaded.
    int GetArchiveVersion() const { return m_nArchiveVersion; }

private:
    int m_nArchiveVersion = 0;
};

}  // namespace bilevel
