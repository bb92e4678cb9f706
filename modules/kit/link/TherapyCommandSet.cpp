/*
 * Sends '@' queries and turns the answer bytes into samples. A sample read sends its command, has
 * the answer's length checked, then decodes the shared receive buffer, so the decoding must finish
 * before another command goes out. GetSamples gathers readings through the module's GetSample, and
 * ProcessAverageSample reduces such an array to one sample. Refusals leave as protocol exceptions.
 */
#include "modules/kit/link/TherapyCommandSet.h"

#include <cstdio>

#include "common/base/CDM.h"

namespace modkit {

unsigned TherapyCommandSet::LE32At(DWORD at) const {
    const BYTE* a = m_receive.data();
    // Bytes 78 56 34 12 give 0x12345678. The casts come before the shifts because a promoted int
    // would overflow at << 24. The caller must first have required at least at + 4 bytes.
    return static_cast<unsigned>(a[at]) | static_cast<unsigned>(a[at + 1]) << 8 |
           static_cast<unsigned>(a[at + 2]) << 16 | static_cast<unsigned>(a[at + 3]) << 24;
}

bool TherapyCommandSet::AppendHex(std::string& text, std::initializer_list<int> values) {
    char field[4];
    for (int v : values) {
        // Values before the refused one are already in the text, so a caller must discard it on
        // false.
        if (v < 0 || v > 0xFF) return false;
        std::snprintf(field, sizeof field, "%02X", static_cast<unsigned>(v));
        text += field;
    }
    return true;
}

void TherapyCommandSet::RequireModel(DeviceType type) {
    if (type == DEVICE_TYPE_NONE) return;
    SendText("@g");
    if (ModelFromByte(RawAt(2)) != type) ThrowProtocolException(PROTOCOL_ERROR_03, SERIAL_LINK_NO_ERROR);
}

void TherapyCommandSet::ReadBilevelSample(DeviceSample& sample, DWORD spare) {
    SendText("@F");
    // With spare 0 the base is byte 7 and the leaks byte 8, so 9 bytes are required; spare 2 moves
    // them to 9 and 10.
    const DWORD base = 7 + spare;
    RequireAnswer(base + 2);
    const BYTE* a = m_receive.data();
    DeviceSample read;
    read.SetPressure(a[2] * 2u);
    read.SetBlowerSpeed(a[3] * 2u + 100u);
    read.SetPrescribedPressure(a[4] * 2u);
    // A byte of 90 means -30, stored wrapped as 4294967266.
    read.SetFlow(static_cast<uint32_t>((a[5] - 100) * 3));
    read.SetBlowerTemperature(a[6]);
    read.SetFLBase(static_cast<uint32_t>((a[base] - 100) * 3));
    read.SetLeaks(static_cast<uint32_t>((a[base + 1] - 100) * 3));
    sample = read;
}

int TherapyCommandSet::WaitForMaskPressure(UINT pressure, DWORD timeout) {
    // Only the sleeps count towards the timeout, not the time the commands take: 1000 ms allows
    // five readings, and 0 returns without one.
    for (DWORD elapsed = 0; elapsed < timeout; elapsed += kPressurePollPeriod) {
        DEVICE_VAR variables;
        GetDeviceVariable(variables);
        if (variables.MaskPressure / 10 == static_cast<int>(pressure)) return 1;
        Sleep(kPressurePollPeriod);
    }
    return 0;
}

void TherapyCommandSet::ReadAutoSample(DeviceSample& sample) {
    SendText("@F");
    RequireAnswer(10);
    const BYTE* a = m_receive.data();
    sample.SetPressure(a[2]);
    sample.SetBlowerSpeed(a[3] * 2u + 100u);
    sample.SetPrescribedPressure(a[4]);
    sample.SetFlow(static_cast<uint32_t>((a[5] - 100) * 3));
    sample.SetBlowerTemperature(a[6]);
    sample.SetFLBase(static_cast<uint32_t>((a[8] - 100) * 3));
    sample.SetLeaks(a[9]);
}

void TherapyCommandSet::GetSamples(CArray<DeviceSample>& samples, DWORD duration, DWORD period) {
    if (period == 0) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    // New samples are added after those already in the array. Duration 1000 with period 300
    // samples at 0, 300, 600 and 900.
    for (DWORD elapsed = 0; elapsed <= duration; elapsed += period) {
        DeviceSample sample;
        GetSample(sample);
        samples.Add(sample);
        Sleep(period);
        if (duration - elapsed < period) break;  // the next step would pass the duration (or wrap)
    }
}

DeviceSample TherapyCommandSet::ProcessAverageSample(const CArray<DeviceSample>& samples) {
    const INT_PTR count = samples.GetSize();
    if (count == 0) ThrowProtocolException(PROTOCOL_ERROR_02, SERIAL_LINK_NO_ERROR);
    double sums[6] = {};
    for (INT_PTR i = 0; i < count; ++i) {
        const DeviceSample& s = samples[i];
        sums[0] += s.GetPressure();
        sums[1] += s.GetBlowerSpeed();
        sums[2] += s.GetPrescribedPressure();
        sums[3] += s.GetBlowerTemperature();
        sums[4] += s.GetFLBase();
        sums[5] += s.GetLeaks();
    }
    auto mean = [count](double sum) {
        // The division keeps the fraction for Round; in integers 32 / 3 would already be cut to
        // 10. The empty array was refused above, so count is not zero.
        const float value = static_cast<float>(sum) / static_cast<float>(count);
        return static_cast<uint32_t>(CDM::Round(value));
    };
    DeviceSample result;
    result.SetPressure(mean(sums[0]));
    result.SetBlowerSpeed(mean(sums[1]));
    result.SetPrescribedPressure(mean(sums[2]));
    result.SetBlowerTemperature(mean(sums[3]));
    result.SetFLBase(mean(sums[4]));
    result.SetLeaks(mean(sums[5]));
    return result;
}

}  // namespace modkit
