#include "plover/card/CDeviceSCard.h"

#include <algorithm>

namespace {

// Header bytes: 0 the count N of checked bytes, 1 control, 2 layout version, 3 model byte,
// 4 to 16 the software version; byte N + 1 the 8-bit sum of bytes 1 to N.
constexpr int kControlByte = 1;
constexpr int kVersionByte = 2;
constexpr int kDeviceByte = 3;
constexpr int kSoftVersionByte = 4;
constexpr int kSoftVersionLength = 13;
// N of a header the system writes on a card that had none.
constexpr int kNewHeaderSize = kSoftVersionByte + kSoftVersionLength - 1;

BYTE HeaderSum(const BYTE* bytes, int n) {
    BYTE sum = 0;
    for (int i = 1; i <= n; ++i) sum = static_cast<BYTE>(sum + bytes[i]);
    return sum;
}

bool HeaderChecks(const BYTE* bytes, int count) {
    if (count < 2) return false;
    const int n = bytes[0];
    return count >= n + 2 && bytes[n + 1] == HeaderSum(bytes, n);
}

}  // namespace

void CDeviceSCard::Crypt(BYTE* bytes, int count) {
    for (int i = 0; i < count; ++i) bytes[i] ^= kCardScrambleMask;
}

void CDeviceSCard::Uncrypt(BYTE* bytes, int count) {
    Crypt(bytes, count);
}

int CDeviceSCard::Read(CByteArray& buffer, int& count, CEvent& event) {
    const int result = CSCard::Read(buffer, count, event);
    if (result == 0) Uncrypt(buffer.GetData(), std::min(count, static_cast<int>(buffer.GetSize())));
    return result;
}

int CDeviceSCard::Write(CByteArray& buffer, int count) {
    if (count < 0 || count > buffer.GetSize()) return CSCard::Write(buffer, count);  // the reader's refusal
    CByteArray scrambled;
    scrambled.SetSize(count);
    std::copy_n(buffer.GetData(), count, scrambled.GetData());
    Crypt(scrambled.GetData(), count);
    if (const int result = CSCard::Write(scrambled, count); result != 0) return result;

    CByteArray back;
    int backCount = count;
    CEvent event(FALSE, FALSE);
    if (const int result = CSCard::Read(back, backCount, event); result != 0) return result;
    // A card that gives back fewer bytes than were written has not shown them written.
    if (backCount < count) return -1;
    return std::equal(scrambled.GetData(), scrambled.GetData() + count, back.GetData()) ? 0 : -1;
}

int CDeviceSCard::ParseHeader(CDeviceSCardHeader& header, const CByteArray& image, int count) {
    count = std::clamp(count, 0, static_cast<int>(image.GetSize()));
    const BYTE* bytes = image.GetData();
    if (!HeaderChecks(bytes, count)) return SCARD_E_CANCELLED;
    header.SetSize(bytes[0]);
    header.SetControl(static_cast<SCARD_CONTROL>(bytes[kControlByte]));
    header.SetVersion(count > kVersionByte ? bytes[kVersionByte] : 0);
    header.SetDeviceType(static_cast<DEVICE_TYPE_HARDWARE>(count > kDeviceByte ? bytes[kDeviceByte] : 0xFF));
    // The version is read whatever N says, but only from the bytes that were read.
    const int available = std::clamp(count - kSoftVersionByte, 0, kSoftVersionLength);
    header.SetSoftVersion(CString::FromAnsi(
        std::string_view(reinterpret_cast<const char*>(bytes) + kSoftVersionByte, static_cast<std::size_t>(available)),
        true));
    return 0;
}

int CDeviceSCard::ReadHeader(CDeviceSCardHeader& header, CEvent& event) {
    if (const int result = InitContext(); result != 0) return result;
    CByteArray bytes;
    int count = kHeaderReadSize;
    if (const int result = Read(bytes, count, event); result != 0) return result;
    return ParseHeader(header, bytes, count);
}

int CDeviceSCard::Erase() {
    CEvent event(FALSE, FALSE);
    event.ResetEvent();
    if (const int result = InitContext(); result != 0) return result;
    CByteArray bytes;
    int count = kHeaderReadSize;
    if (const int result = Read(bytes, count, event); result != 0) return result;
    // A length byte pointing past what was read leaves nowhere to put the new checksum.
    if (count < 2 || bytes[0] + 2 > count) return SCARD_E_CANCELLED;
    BYTE* header = bytes.GetData();
    const int n = header[0];
    header[kControlByte] = SCARD_CONTROL_ERASED;
    header[n + 1] = HeaderSum(header, n);
    return Write(bytes, count);
}

void CDeviceSCard::FormatImage(CByteArray& image) {
    const int size = static_cast<int>(image.GetSize());
    BYTE* bytes = image.GetData();
    Uncrypt(bytes, size);
    const bool hadHeader = HeaderChecks(bytes, size);
    std::fill(bytes + (hadHeader ? bytes[0] + 1 : 0), bytes + size, BYTE{0});
    if (!hadHeader && size >= kNewHeaderSize + 2) {
        bytes[0] = kNewHeaderSize;
        bytes[kDeviceByte] = 0xFF;  // no device yet
    }
    if (hadHeader || size >= kNewHeaderSize + 2) {
        bytes[kControlByte] = SCARD_CONTROL_ERASED;
        bytes[bytes[0] + 1] = HeaderSum(bytes, bytes[0]);
    }
    Crypt(bytes, size);
}
