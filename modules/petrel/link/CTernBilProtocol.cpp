/*
 * Fits the shared bilevel command set to this platform through constant tables: answer lengths,
 * model bytes, the stream frame and ordered lists of settings accessors. The public methods mostly
 * pick a record out of CTernBilData, the current or the default settings, and hand it with those
 * lists to an inherited reader or writer. Going online and holding a pressure take the
 * configuration read and write as callbacks, so they follow the same lists.
 */
#include "modules/petrel/link/CTernBilProtocol.h"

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

using S = CTernBilSettings;
// Pairs a getter with a setter of S, so that one list entry can serve both reading and writing.
// Undefined again once the lists are built.
#define FIELD(getter, setter) MODKIT_SETTINGS_FIELD(S, getter, setter)

using Runs = modkit::TherapyCommandSet::BilevelRuns<S>;

// The calibration flag, which the Tern models add to the set-up of "@!", "@#" and "@]A".
constexpr modkit::TherapyCommandSet::Field<S> kCalibration[] = {FIELD(GetCalibrationFlag, SetCalibrationFlag)};

// "@t" after the detection thresholds: the CPAP limits, then the calibration last.
constexpr modkit::TherapyCommandSet::Field<S> kDefaultLimits[] = {
    FIELD(GetMinCPAPPressure, SetMinCPAPPressure),
    FIELD(GetMaxPressure, SetMaxPressure),
    FIELD(GetSeuilDetPauseCentrale, SetSeuilDetPauseCentrale),
    FIELD(GetMaxCPAPPressure, SetMaxCPAPPressure),
    FIELD(GetMinPressure, SetMinPressure),
    FIELD(GetCalibrationFlag, SetCalibrationFlag),
};
#undef FIELD

// The order of joining is the order of the values in the command: the calibration flag has to stay
// after the shared set-up fields.
constexpr auto kConfiguration = modkit::JoinFields<S>(Runs::setup, kCalibration);
constexpr auto kDefaults = modkit::JoinFields<S>(Runs::defaults, kDefaultLimits);
// "@]A" after the set number: 24 values, the calibration after the rise time.
constexpr auto kProgrammedSet = modkit::JoinFields<S>(Runs::setSetup, kCalibration, Runs::setDetection);

// No spare byte in "@F".
const modkit::TherapyCommandSet::BilevelFields<S> kFields{kConfiguration, kDefaults, kProgrammedSet, 0};

}  // namespace

CTernBilProtocol::CTernBilProtocol() : TernCommandSet(kConfig) {}

void CTernBilProtocol::GetDeviceCurrentConfiguration(CTernBilData& data) {
    ReadBilevelConfiguration(data, kFields);
}

void CTernBilProtocol::SetConfiguration(CTernBilData& data) {
    WriteBilevelConfiguration(data.CurrentSettings(), kFields);
}

// Only the default record is passed on, so the settings being edited are not the target of this
// read.
void CTernBilProtocol::GetDefaultParameters(CTernBilData& data) {
    ReadBilevelDefaults(data.GetDefaultSettings(), kFields);
}

void CTernBilProtocol::GetDeviceUserSettings(CTernBilData& data) {
    ReadUserSettings(data.CurrentSettings());
}

void CTernBilProtocol::SetUserConfig(CTernBilData& data) {
    WriteUserConfig(data.CurrentSettings());
}

void CTernBilProtocol::ReadAdvancedSettings(CTernBilData& data) {
    ReadDetectionSettings(data.CurrentSettings());
}

void CTernBilProtocol::WriteAdvancedSettings(CTernBilData& data) {
    WriteDetectionSettings(data.CurrentSettings());
}

void CTernBilProtocol::SetDeviceOnline(int online) {
    SetOnlineWith<CTernBilData>(
        online, [this](auto& d) { GetDeviceCurrentConfiguration(d); }, [this](auto& d) { SetConfiguration(d); });
}

// Besides the configuration read and write, the kit is given the step that takes a settings record
// out of bilevel mode, since the pressure to hold is a single one.
int CTernBilProtocol::SetPressureAndWait(UINT pressure, DWORD timeout) {
    return HoldPressure<CTernBilData>(
        pressure, timeout, [this](auto& d) { GetDeviceCurrentConfiguration(d); },
        [this](auto& d) { SetConfiguration(d); }, [](CTernBilSettings& s) { return LeaveBilevelMode(s); }, 0);
}

void CTernBilProtocol::GetSample(CTernBilSample& sample) {
    ReadBilevelSample(sample, kFields.sampleSpare);
}

// The set is written from the current settings, so the caller must have put the set's values there
// first.
void CTernBilProtocol::SetConfigReglage(const int& setNumber, CTernBilData& data) {
    WriteBilevelSet(setNumber, data.CurrentSettings(), kFields);
}

}  // namespace petrel
