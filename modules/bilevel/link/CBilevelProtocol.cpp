/*
 * Fits the kit's generic bilevel commands to this device. The tables give the answer lengths, the
 * model bytes and the order of the settings in each command; the methods are thin calls that hand
 * those tables, with the caller's data, to the inherited readers and writers. The configuration is
 * read and written through the same kFields, so a change to its field list affects both
 * directions.
 */
#include "modules/bilevel/link/CBilevelProtocol.h"

namespace bilevel {

namespace {

constexpr modkit::AnswerLength kAnswerLengths[] = {
    {'!', 36}, {'?', 17}, {'B', 18}, {'O', 17}, {'T', 5},  {'d', 31},
    {'e', 33}, {'k', 22}, {'n', 63}, {'t', 31}, {'}', 32},
};

constexpr modkit::ModelByte kModels[] = {
    {CBilevelProtocol::kModelMaple, MORVANE_MAPLE},
    {CBilevelProtocol::kModelMapleST, MORVANE_MAPLEST},
};

modkit::CommonCommandSet::Config MakeConfig() {
    modkit::CommonCommandSet::Config config =
        modkit::morvane::MorvaneCommandSet::MakeConfig(kAnswerLengths, kModels, "55AA");
    config.channelFrameLength = CBilevelProtocol::kChannelFrameLength;
    config.channelSampleSize = CBilevelProtocol::kChannelSampleSize;
    return config;
}

// Filled during static initialisation, so a CBilevelProtocol must not be a global of another
// source file, where it could be constructed first.
const modkit::CommonCommandSet::Config kConfig = MakeConfig();

using S = CBILSettings;
#define FIELD(getter, setter) MODKIT_SETTINGS_FIELD(S, getter, setter)

using Runs = modkit::TherapyCommandSet::BilevelRuns<S>;

// "@t" after the detection thresholds: the pressure limits, the CPAP maximum last.
constexpr modkit::TherapyCommandSet::Field<S> kDefaultLimits[] = {
    FIELD(GetMinPressure, SetMinPressure),
    FIELD(GetMaxPressure, SetMaxPressure),
    FIELD(GetSeuilDetPauseCentrale, SetSeuilDetPauseCentrale),
    FIELD(GetMaxCPAPPressure, SetMaxCPAPPressure),
};
#undef FIELD

// "@t" from byte 2; byte 29 holds nothing.
constexpr auto kDefaults = modkit::JoinFields<S>(Runs::defaults, kDefaultLimits);
// "@]A" after the set number: the 23 values a set's slot keeps.
constexpr auto kProgrammedSet = modkit::JoinFields<S>(Runs::setSetup, Runs::setDetection);

// Where a set's slot keeps them: one byte each from the end of its date.
constexpr auto kSlotFields = modkit::SlotFieldsInOrder<S>(kProgrammedSet);

const modkit::TherapyCommandSet::BilevelFields<S> kFields{Runs::setup, kDefaults, kProgrammedSet,
                                                          CBilevelProtocol::kSampleSpare};

}  // namespace

CBilevelProtocol::CBilevelProtocol() : MorvaneCommandSet(kConfig) {}

// The span points at a compile-time table and stays valid for the whole run. That table is derived
// from kProgrammedSet, the list SetConfigReglage writes with, which keeps the slot's layout and
// the command in step.
std::span<const modkit::SlotField<CBILSettings>> CBilevelProtocol::ProgrammedSetFields() {
    return kSlotFields;
}

void CBilevelProtocol::GetDeviceCurrentConfiguration(CBilevelData& data) {
    ReadBilevelConfiguration(data, kFields);
}

void CBilevelProtocol::SetConfiguration(CBilevelData& data) {
    WriteBilevelConfiguration(data.CurrentSettings(), kFields);
}

void CBilevelProtocol::GetDefaultParameters(CBilevelData& data) {
    ReadBilevelDefaults(data.GetDefaultSettings(), kFields);
}

void CBilevelProtocol::SetUserConfig(CBilevelData& data) {
    const CBILSettings& s = data.CurrentSettings();
    // True only strictly between 0 and 1.03: 1.02 gives true, 1.03 gives false, and 0 gives false
    // too, so a version that does not read as positive is handled like a recent one.
    const double version = s.GetSoftVersionInDoubleFormat();
    WriteUserConfig(s, version > 0 && version < kHumidifierStateVersion);
}

void CBilevelProtocol::GetDeviceUserSettings(CBilevelData& data) {
    ReadUserSettings(data.CurrentSettings());
}

void CBilevelProtocol::ReadAdvancedSettings(CBilevelData& data) {
    ReadDetectionSettings(data.CurrentSettings());
}

void CBilevelProtocol::WriteAdvancedSettings(CBilevelData& data) {
    WriteDetectionSettings(data.CurrentSettings());
}

void CBilevelProtocol::SetConfigReglage(const int& setNumber, CBilevelData& data) {
    WriteBilevelSet(setNumber, data.CurrentSettings(), kFields);
}

void CBilevelProtocol::GetSample(CBilevelSample& sample) {
    ReadBilevelSample(sample, kFields.sampleSpare);
}

// The caller's records are not involved: the steps are lambdas over a data object the kit
// provides. The configuration is read first because SetConfiguration sends all of it, and a blank
// record would replace the device's own therapy values.
int CBilevelProtocol::SetPressureAndWait(UINT pressure, DWORD timeout) {
    return HoldPressure<CBilevelData>(
        pressure, timeout, [this](auto& d) { GetDeviceCurrentConfiguration(d); },
        [this](auto& d) { SetConfiguration(d); }, [](CBILSettings& s) { return LeaveBilevelMode(s); }, 0);
}

// Reads before it writes for the same reason as the pressure hold, but passes no step that leaves
// bilevel mode.
void CBilevelProtocol::SetDeviceOnline(int online) {
    SetOnlineWith<CBilevelData>(
        online, [this](auto& d) { GetDeviceCurrentConfiguration(d); }, [this](auto& d) { SetConfiguration(d); });
}

}  // namespace bilevel
