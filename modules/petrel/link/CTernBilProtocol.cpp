#include "modules/petrel/link/CTernBilProtocol.h"

#include <cstdio>
#include <string>

#include "platform/core/Sync.h"

namespace petrel {

namespace {

constexpr modkit::AnswerLength kAnswerLengths[] = {
    {'!', 37}, {'?', 17}, {'B', 18}, {'O', 17}, {'T', 5},  {'d', 31},
    {'e', 33}, {'k', 22}, {'n', 63}, {'t', 32}, {'}', 32},
};

constexpr modkit::ModelByte kModels[] = {
    {CTernBilProtocol::kModelMaple, SOMNIVALE_MAPLE},
    {CTernBilProtocol::kModelMapleST, SOMNIVALE_MAPLEST},
};

// The stream frame: 28 bytes within 100 ms, 25 of them the sample.
const modkit::CommonCommandSet::Config kConfig{kAnswerLengths, kModels, "55AA", 28, 100, 25};

// Status bits of "@!".
constexpr int kStatusOnline = 0x01;
constexpr int kStatusCompliance = 0x02;
constexpr int kStatusRamp = 0x04;
// The flag byte of "@#": the ramp has a bit of its own there.
constexpr int kFlagOnline = 0x01;
constexpr int kFlagCompliance = 0x02;
constexpr int kFlagRamp = 0x40;
constexpr int kLcdLength = 16;

// Two upper-case hexadecimal digits a value; false for a value that is not a byte, which would
// make a longer field than the device reads.
bool AppendHex(std::string& text, std::initializer_list<int> values) {
    char field[4];
    for (int v : values) {
        if (v < 0 || v > 0xFF) return false;
        std::snprintf(field, sizeof field, "%02X", static_cast<unsigned>(v));
        text += field;
    }
    return true;
}

}  // namespace

CTernBilProtocol::CTernBilProtocol() : TernCommandSet(kConfig) {}

void CTernBilProtocol::GetDeviceCurrentConfiguration(CTernBilData& data) {
    const DeviceType type = data.GetDeviceType();
    if (type != DEVICE_TYPE_NONE) {
        SendText("@g");
        if (ModelFromByte(RawAt(2)) != type) ThrowProtocolException(PROTOCOL_ERROR_03, SERIAL_LINK_NO_ERROR);
    }
    SendText("@!");
    RequireAnswer(2 + 34);
    CTernBilSettings& s = data.CurrentSettings();
    const BYTE* a = m_receive.data();
    s.SetConsPressure(a[2]);
    s.SetPatientPressure(a[3]);
    s.SetHighPressureSetting(a[4]);
    s.SetLowPressureSetting(a[5]);
    s.SetComfortPressure(a[6]);
    s.SetBackUpFrequency(a[7]);
    s.SetIERatio(a[8]);
    s.SetSensibiliteInspiBil(a[9]);
    s.SetSensibiliteExpiBil(a[10]);
    s.SetRiseTime(a[11]);
    s.SetRampTime(a[12]);
    s.SetMaxRampTime(a[13]);
    s.SetEnableDisableFlag(a[14]);
    s.SetCalibrationFlag(a[15]);
    const int status = a[16];
    s.SetOnline((status & kStatusOnline) ? 1 : 0);
    s.SetComplianceActivated((status & kStatusCompliance) ? 1 : 0);
    s.SetRampActivated((status & kStatusRamp) ? 1 : 0);
    s.SetSessionCount(a[17] + a[18] * 256u);
    s.SetLedButtonState(a[19]);
    std::string lcd;
    for (int i = 0; i < kLcdLength; ++i) lcd += a[20 + i] == 0 ? '\x08' : static_cast<char>(a[20 + i]);
    s.SetLCD(CString::FromAnsi(lcd));
}

void CTernBilProtocol::SetConfiguration(CTernBilData& data) {
    const CTernBilSettings& s = data.CurrentSettings();
    const int flags = (s.IsRampActivated() ? kFlagRamp : 0) | (s.IsComplianceActivated() ? kFlagCompliance : 0) |
                      (s.IsOnline() ? kFlagOnline : 0);
    std::string text = "@#";
    if (!AppendHex(text, {s.GetConsPressure(), static_cast<int>(s.GetPatientPressure()), s.GetIPAPSetting(),
                          s.GetEPAPSetting(), static_cast<int>(s.GetComfortPressure()), s.GetBackUpFrequency(),
                          s.GetIERatio(), s.GetSensibiliteInspiBil(), s.GetSensibiliteExpiBil(), s.GetRiseTime(),
                          static_cast<int>(s.GetRampTime()), static_cast<int>(s.GetMaxRampTime()),
                          s.GetEnableDisableFlag(), s.GetCalibrationFlag(), flags}))
        ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    SendText(text.c_str());
}

void CTernBilProtocol::GetDefaultParameters(CTernBilData& data) {
    SendText("@t");
    RequireAnswer(2 + 29);
    CTernBilSettings& s = data.GetDefaultSettings();
    const BYTE* a = m_receive.data();
    s.SetConsPressure(a[2]);
    s.SetPatientPressure(a[3]);
    s.SetComfortPressure(a[4]);
    s.SetLowPressureSetting(a[5]);
    s.SetHighPressureSetting(a[6]);
    s.SetBackUpFrequency(a[7]);
    s.SetIERatio(a[8]);
    s.SetSensibiliteInspiBil(a[9]);
    s.SetSensibiliteExpiBil(a[10]);
    s.SetRiseTime(a[11]);
    s.SetRampTime(a[12]);
    s.SetMaxRampTime(a[13]);
    s.SetEnableDisableFlag(a[14]);
    s.SetHumidifierSetting(a[15]);
    s.SetNormalLimit(a[16]);
    s.SetFlowLimit(a[17]);
    s.SetExpertLimit(a[18]);
    s.SetSurfaceLimit(a[19]);
    s.SetTempsMiniRonflHaut(a[20]);
    s.SetTpsPause(a[21]);
    s.SetPourcentDimAmpPause(a[22]);
    s.SetPourcentDimAmpHypop(a[23]);
    s.SetTpsMiniHypop(a[24]);
    s.SetMinCPAPPressure(a[25]);
    s.SetMaxPressure(a[26]);
    s.SetSeuilDetPauseCentrale(a[27]);
    s.SetMaxCPAPPressure(a[28]);
    s.SetMinPressure(a[29]);
    s.SetCalibrationFlag(a[30]);
}

void CTernBilProtocol::GetDeviceUserSettings(CTernBilData& data) {
    ReadUserSettings(data.CurrentSettings());
}

void CTernBilProtocol::SetUserConfig(CTernBilData& data) {
    WriteUserConfig(data.CurrentSettings());
}

void CTernBilProtocol::ReadAdvancedSettings(CTernBilData& data) {
    // Both answers are read before a field is stored.
    SendText("@O");
    RequireAnswer(16);
    const BYTE* a = m_receive.data();
    const int detection[] = {a[4], a[5], a[6], a[12], a[14], a[15]};
    SendText("@r");
    RequireAnswer(6);
    CTernBilSettings& s = data.CurrentSettings();
    s.SetSeuilDetPauseCentrale(detection[0]);
    s.SetTpsPause(detection[1]);
    s.SetPourcentDimAmpPause(detection[2]);
    s.SetTempsMiniRonflHaut(detection[3]);
    s.SetPourcentDimAmpHypop(detection[4]);
    s.SetTpsMiniHypop(detection[5]);
    s.SetNormalLimit(a[2]);
    s.SetFlowLimit(a[3]);
    s.SetExpertLimit(a[4]);
    s.SetSurfaceLimit(a[5]);
}

void CTernBilProtocol::WriteAdvancedSettings(CTernBilData& data) {
    const CTernBilSettings& s = data.CurrentSettings();
    std::string first = "@P";
    std::string second = "@s";
    // Both are made before the first goes out.
    if (!AppendHex(first, {0, 0, s.GetSeuilDetPauseCentrale(), s.GetTpsPause(), s.GetPourcentDimAmpPause(), 0, 0, 0, 0,
                           0, s.GetTempsMiniRonflHaut(), 0, s.GetPourcentDimAmpHypop(), s.GetTpsMiniHypop()}) ||
        !AppendHex(second,
                   {s.GetNormalLimit(), s.GetFlowLimit(), s.GetExpertLimit(), s.GetSurfaceLimit(), 0, 0, 0, 0, 0}))
        ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    SendText(first.c_str());
    SendText(second.c_str());
}

void CTernBilProtocol::SetDeviceOnline(int online) {
    SetOnlineWith<CTernBilData>(
        online, [this](auto& d) { GetDeviceCurrentConfiguration(d); }, [this](auto& d) { SetConfiguration(d); });
}

int CTernBilProtocol::SetPressureAndWait(UINT pressure, DWORD timeout) {
    return HoldPressure<CTernBilData>(
        pressure, timeout, [this](auto& d) { GetDeviceCurrentConfiguration(d); },
        [this](auto& d) { SetConfiguration(d); },
        [](CTernBilSettings& s) {
            if (!s.IsBilevelEnabled()) return false;
            s.SetBilevelMode(false);
            return true;
        },
        0);
}

void CTernBilProtocol::GetSample(CTernBilSample& sample) {
    SendText("@F");
    RequireAnswer(9);
    const BYTE* a = m_receive.data();
    CTernBilSample read;
    read.SetPressure(a[2] * 2u);
    read.SetBlowerSpeed(a[3] * 2u + 100u);
    read.SetPrescribedPressure(a[4] * 2u);
    read.SetFlow(static_cast<uint32_t>((a[5] - 100) * 3));
    read.SetBlowerTemperature(a[6]);
    read.SetFLBase(static_cast<uint32_t>((a[7] - 100) * 3));
    read.SetLeaks(static_cast<uint32_t>((a[8] - 100) * 3));
    sample = read;
}

void CTernBilProtocol::SetConfigReglage(const int& setNumber, CTernBilData& data) {
    const CTernBilSettings& s = data.CurrentSettings();
    const CMyOleDateTime& date = s.GetConfigDateTime();
    if (setNumber < 0 || setNumber > 99 || date.GetStatus() != COleDateTime::valid)
        ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    const int values[] = {s.GetConsPressure(),
                          static_cast<int>(s.GetPatientPressure()),
                          static_cast<int>(s.GetComfortPressure()),
                          static_cast<int>(s.GetRampTime()),
                          static_cast<int>(s.GetMaxRampTime()),
                          s.GetEnableDisableFlag(),
                          s.GetIPAPSetting(),
                          s.GetEPAPSetting(),
                          s.GetBackUpFrequency(),
                          s.GetIERatio(),
                          s.GetSensibiliteInspiBil(),
                          s.GetSensibiliteExpiBil(),
                          s.GetRiseTime(),
                          s.GetCalibrationFlag(),
                          s.GetNormalLimit(),
                          s.GetFlowLimit(),
                          s.GetExpertLimit(),
                          s.GetSurfaceLimit(),
                          s.GetTempsMiniRonflHaut(),
                          s.GetPourcentDimAmpHypop(),
                          s.GetTpsMiniHypop(),
                          s.GetTpsPause(),
                          s.GetPourcentDimAmpPause(),
                          s.GetSeuilDetPauseCentrale()};
    // Both halves are made before the first goes out: a set the device could not take would
    // otherwise fail only after its first half is written.
    std::string first = "@]A";
    unsigned sum = 0;
    bool bytes = AppendHex(first, {setNumber});
    for (int v : values) {
        bytes = bytes && AppendHex(first, {v});
        sum += static_cast<unsigned>(v);
    }
    bytes = bytes && AppendHex(first, {0, static_cast<int>(sum & 0xFF)});
    if (!bytes) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    char second[40];
    const std::string year = std::to_string(date.GetYear());
    std::snprintf(second, sizeof second, "@]B%02d%02d%02d%s%02d%02d", setNumber, date.GetDay(), date.GetMonth(),
                  year.substr(year.size() >= 2 ? year.size() - 2 : 0).c_str(), date.GetHour(), date.GetMinute());
    SendText(first.c_str());
    SendText(second);
}

}  // namespace petrel
