/*
 * Packs and unpacks the fixed head of a download image and finds device words in the dump behind
 * it. The writer stores its own numbers low byte first and copies the four device answers in raw;
 * the reader therefore takes fields inside those answers high byte first, or as hexadecimal text.
 * The base read from the head is what WordOffset needs to turn a device address into an image
 * offset, and LowBytesText can then read text at that place.
 */
#include "modules/kit/tern/data/DeviceImageHead.h"

#include <string>

#include "common/base/CDM.h"

namespace modkit::tern {

namespace {

constexpr std::size_t kBase = 1;  // LE24, then the length, the ring start and length, the last and
                                  // the next session
constexpr std::size_t kLength = 4;
constexpr std::size_t kRingStart = 7;
constexpr std::size_t kRingLength = 10;
constexpr std::size_t kLastSession = 13;
constexpr std::size_t kNextSession = 16;
constexpr std::size_t kSessionWords = 19;
constexpr std::size_t kDataAddresses = 20;         // the "@w" answer
// A pair takes five bytes: this one has its size at 22 and its address at 24 to 26, and the
// patient pair follows at 27 and 29.
constexpr std::size_t kConfigurationAddress = 24;  // the "@w" pairs: BE16 size, BE24 address
constexpr std::size_t kPatientWords = 27;
constexpr std::size_t kPatientAddress = 29;
constexpr std::size_t kPatientReferenceAddress = 44;
constexpr std::size_t kFlashDate = 47;     // the "@y" answer
constexpr std::size_t kStackAddress = 52;  // the "@x" answer
constexpr std::size_t kStackCount = 55;
constexpr std::size_t kStackRecordWords = 56;
constexpr std::size_t kStackIndex = 57;
constexpr std::size_t kFlowInfo = 58;  // "@J": numbers of six hexadecimal digits
constexpr int kFlowDigits = 6;
using Parts = DeviceImageHeadParts;
// The four answers must lie end to end: 20 + 27 = 47, 47 + 5 = 52, 52 + 6 = 58, 58 + 18 = 76. A
// size changed without its offset stops the build here.
static_assert(kDataAddresses + Parts::kDataAddressSize == kFlashDate);
static_assert(kFlashDate + Parts::kFlashDateSize == kStackAddress);
static_assert(kStackAddress + Parts::kSettingsStackSize == kFlowInfo);
static_assert(kFlowInfo + Parts::kFlowInfoSize == DeviceImageHead::kSize);

DWORD LE24(const BYTE* p) {
    return static_cast<DWORD>(p[0] | p[1] << 8 | p[2] << 16);
}

// Keeps the low 24 bits: 0x123456 is stored as 56 34 12, and anything above 0xFFFFFF loses its top
// byte.
void PutLE24(BYTE* p, UINT value) {
    for (int i = 0; i < 3; ++i) p[i] = static_cast<BYTE>((value >> (8 * i)) & 0xFF);
}

// Copies the whole array with no limit of its own; the size checks in WriteDeviceImageHead keep
// each answer inside its field.
void Put(BYTE* p, const CByteArray& bytes) {
    for (INT_PTR i = 0; i < bytes.GetSize(); ++i) p[i] = bytes[i];
}

DWORD BE24(const BYTE* p) {
    return static_cast<DWORD>(p[0] << 16 | p[1] << 8 | p[2]);
}

}  // namespace

bool WriteDeviceImageHead(const DeviceImageHeadParts& parts, CByteArray& image) {
    // Emptied before the checks, so a refused call cannot leave an earlier head behind.
    image.RemoveAll();
    if (static_cast<std::size_t>(parts.dataAddresses.GetSize()) != Parts::kDataAddressSize ||
        static_cast<std::size_t>(parts.flashDate.GetSize()) != Parts::kFlashDateSize ||
        static_cast<std::size_t>(parts.settingsStack.GetSize()) != Parts::kSettingsStackSize ||
        static_cast<std::size_t>(parts.flowInfo.GetSize()) != Parts::kFlowInfoSize)
        return false;
    image.SetSize(static_cast<INT_PTR>(DeviceImageHead::kSize));
    BYTE* p = image.GetData();
    p[0] = Parts::kDeviceImageMark;
    PutLE24(p + kBase, parts.start);
    PutLE24(p + kLength, parts.length);
    PutLE24(p + kRingStart, parts.ringStart);
    PutLE24(p + kRingLength, parts.ringLength);
    PutLE24(p + kLastSession, parts.previousSession);
    PutLE24(p + kNextSession, parts.currentSession);
    p[kSessionWords] = parts.sessionSize;
    Put(p + kDataAddresses, parts.dataAddresses);
    Put(p + kFlashDate, parts.flashDate);
    Put(p + kStackAddress, parts.settingsStack);
    Put(p + kFlowInfo, parts.flowInfo);
    return true;
}

bool ReadDeviceImageHead(const CByteArray& image, DeviceImageHead& head) {
    if (static_cast<std::size_t>(image.GetSize()) < DeviceImageHead::kSize) return false;
    const BYTE* p = image.GetData();
    head.base = LE24(p + kBase);
    head.ringStart = LE24(p + kRingStart);
    head.ringLength = LE24(p + kRingLength);
    head.lastSession = LE24(p + kLastSession);
    head.nextSession = LE24(p + kNextSession);
    head.sessionWords = p[kSessionWords];
    head.configurationAddress = BE24(p + kConfigurationAddress);
    head.patientWords = static_cast<WORD>(p[kPatientWords] << 8 | p[kPatientWords + 1]);
    head.patientAddress = BE24(p + kPatientAddress);
    head.patientReferenceAddress = BE24(p + kPatientReferenceAddress);
    head.stackAddress = BE24(p + kStackAddress);
    head.stackCount = p[kStackCount];
    head.stackRecordWords = p[kStackRecordWords];
    head.stackIndex = p[kStackIndex];
    // The start is the six digits at 58 and the end the six at 64; the last six of the answer are
    // not read.
    head.flowStart = CDM::htoi(p + kFlowInfo, kFlowDigits);
    head.flowEnd = CDM::htoi(p + kFlowInfo + kFlowDigits, kFlowDigits);
    return true;
}

bool WordOffset(const CByteArray& image, DWORD base, DWORD address, std::size_t words, std::size_t& offset) {
    // The subtraction below is unsigned, so an address under the base would wrap to a huge
    // distance.
    if (address < base) return false;
    // With base 0x100, address 0x105 is five words in, at 76 + 10 = 86. The 64-bit factor keeps
    // the doubling from overflowing a DWORD.
    const unsigned long long at = DeviceImageHead::kSize + 2ULL * (address - base);
    const unsigned long long size = static_cast<unsigned long long>(image.GetSize());
    // The start is compared first so that size - at cannot wrap. In a 90-byte image two words fit
    // at 86, three do not.
    if (at > size || 2ULL * words > size - at) return false;
    offset = static_cast<std::size_t>(at);
    return true;
}

// Takes the second byte of each word, so 00 41 00 42 becomes "AB". The caller must make sure 2 *
// count bytes are readable.
CString LowBytesText(const BYTE* words, std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(words[2 * i + 1]));
    return CString::FromAnsi(bytes, true);
}

}  // namespace modkit::tern
