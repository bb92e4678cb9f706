/*
 * Turns a command number into calls on a protocol object, for a target that picks the number from
 * its input. RunRoute looks at a Route's kind and passes its number to RunTherapyCommand, to
 * RunCommonCommand or to the caller's own function. Results land in locals or in the caller's data
 * object and are not checked here. An exception from a command passes through to the caller,
 * skipping the calls left in that run.
 */
#pragma once
// The shared '@' commands that read an answer, run on a module's command set, so that its answer
// lengths and receivers meet the input; those that wait (calibration, pressure) are left out.

#include "modules/kit/link/CommonCommandSet.h"
#include "platform/core/Collections.h"

namespace fuzz {

// Must match the switch below, whose default is number 23. Route tables name commands by these
// numbers, so renumbering a case changes what existing inputs run.
inline constexpr int kCommonCommands = 24;

inline void RunCommonCommand(modkit::CommonCommandSet& p, int command) {
    CByteArray bytes;
    CString text;
    CMyOleDateTime date;
    COleDateTime clock;
    UINT a = 0, b = 0, c = 0, d = 0, e = 0;
    int i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0, i6 = 0;
    modkit::PARAM_MOTEUR motor;
    modkit::DEVICE_VAR variables;
    modkit::DEBUG_VAR state;
    // The remainder keeps numbers from 0 up in range: 24 runs case 0 again. A negative one would
    // end in the default.
    switch (command % kCommonCommands) {
        case 0:
            (void)p.GetSerialNumber();
            break;
        case 1:
            (void)p.GetPatientReference();
            break;
        case 2:
            p.GetHourMeter(i1, i2);
            break;
        case 3:
            (void)p.GetEmbeddedSoftwareVersion();
            break;
        case 4:
            p.GetDeviceDateTime(clock);
            break;
        case 5:
            p.GetRAMdata(0, 0x001000, 16, bytes);
            break;
        case 6:
            (void)p.GetFirstPowerOnFlag();
            (void)p.GetBlueToothFlag();
            break;
        case 7:
            p.GetInventoryNumber(text);
            break;
        case 8:
            p.GetSessionSize(i1);
            p.GetCardType(i2);
            break;
        case 9:
            p.GetDeviceTernPtr(i1, i2, i3, i4);
            p.GetRAMFlashDateBufferInfo(bytes);
            break;
        case 10:
            p.GetAllDataAddress(bytes);
            break;
        case 11:
            p.GetSizeAdrInfosPatient(a, b);
            p.GetSizeAdrCurrentSession(a, b);
            break;
        case 12:
            p.GetGlobalOBS(a, b, c);
            break;
        case 13:
            p.GetConfigData(date, a, b);
            break;
        case 14:
            p.GetSettingsStackData(i1, i2, i3, i4);
            p.GetSettingsStackInfoBuffer(bytes);
            break;
        case 15:
            p.GetFlowBufferInfo(bytes);
            break;
        case 16:
            p.GetSRAMSizeAdr(a, b, c, d, e);
            break;
        case 17:
            p.Get10secondRealTimeBuffer(bytes);
            break;
        case 18:
            p.GetChannelSample(bytes);
            break;
        case 19:
            p.GetInfoErrorStack(bytes);
            break;
        case 20:
            p.GetDeviceVariable(variables);
            p.GetDeviceDebugInfo(state);
            break;
        case 21:
            p.ReadDeviceVoltageReference(i1, i2, i3, i4, i5, i6);
            break;
        case 22:
            p.GetPressureSensorType_GainAndOffset(i1, i2, i3);
            p.GetFlowSensorType_GainAndOffset(i1, i2, i3);
            break;
        default:
            p.GetMotorParam(motor);
            p.GetConfigReglageProgrammee(a, b, c, d);
            break;
    }
    // Runs after every shared command that returns normally; therapy commands have no such call
    // after them.
    p.GetDataReceived(bytes);
}

// The commands the therapy command sets name alike, each on the module's own records.
inline constexpr int kTherapyCommands = 8;

// Sample comes first because it can't be deduced from the arguments and has to be named, while
// Protocol and Data are deduced. Only case 4 uses the sample, but one is made for each call. The
// data object is the caller's, so what a command leaves in it is still there for the next one.
template <class Sample, class Protocol, class Data>
void RunTherapyCommand(Protocol& p, Data& data, int command) {
    Sample sample;
    switch (command % kTherapyCommands) {
        case 0:
            p.GetDeviceCurrentConfiguration(data);
            break;
        case 1:
            p.GetDefaultParameters(data);
            break;
        case 2:
            p.GetDeviceUserSettings(data);
            break;
        case 3:
            p.ReadAdvancedSettings(data);
            break;
        case 4:
            p.GetSample(sample);
            break;
        case 5:
            p.SetDeviceOnline(1);
            break;
        case 6:
            p.SetConfigReglage(3, data);
            break;
        default:
            p.StopStreaming();
            break;
    }
}

// Where a command of a module's list is run: among the therapy commands or the shared ones (by
// its number there), or by the module itself.
enum class Kind { Therapy, Common, Own };
// Tables fill this by position, as {Kind::Common, 12}, which runs GetGlobalOBS; keep the order of
// the fields.
struct Route {
    Kind kind;
    int number;
};

// All branches are compiled for each module, so Protocol needs every therapy command and must
// convert to CommonCommandSet even if its table never uses them.
template <class Sample, class Protocol, class Data, class Own>
void RunRoute(Protocol& p, Data& data, Route route, Own&& own) {
    switch (route.kind) {
        case Kind::Therapy:
            RunTherapyCommand<Sample>(p, data, route.number);
            break;
        case Kind::Common:
            RunCommonCommand(p, route.number);
            break;
        default:
            // The number arrives here without a remainder taken, and own gets neither p nor data:
            // it must capture what it needs.
            own(route.number);
            break;
    }
}

}  // namespace fuzz
