#pragma once
// The download image of a Morvane device: a 47-byte head (the mark 1, six addresses of 24 bits
// low byte first, the session header's field count, the 27 bytes of the "@w" memory layout), then
// the memory copy, two bytes a unit. Read by the data objects, written by the download.

#include <array>
#include <cstddef>

#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit::morvane {

struct DownloadImageHead {
    static constexpr std::size_t kSize = 47;
    static constexpr BYTE kDeviceMark = 1;

    BYTE mark = kDeviceMark;
    DWORD copyStart = 0;    // A1: the device address of the copy's first unit
    DWORD copyUnits = 0;    // A2
    DWORD sessionArea = 0;  // A3
    DWORD fourth = 0;       // A4, not read by the parsers
    DWORD lastSession = 0;  // A5: the newest complete record
    DWORD sessionEnd = 0;   // A6: where it ends
    BYTE headerFields = 0;  // B: two-byte fields of a session header
    std::array<BYTE, 27> layout{};

    // From the layout: the patient-information block's length L and address A7.
    WORD PatientInfoUnits() const { return static_cast<WORD>(layout[7] << 8 | layout[8]); }
    DWORD PatientInfoAddress() const {
        return static_cast<DWORD>(layout[9]) << 16 | static_cast<DWORD>(layout[10]) << 8 | layout[11];
    }
    // The two above written into the layout, as "@w" gives them.
    void SetPatientInfo(WORD units, DWORD address) {
        layout[7] = static_cast<BYTE>(units >> 8);
        layout[8] = static_cast<BYTE>(units);
        layout[9] = static_cast<BYTE>(address >> 16);
        layout[10] = static_cast<BYTE>(address >> 8);
        layout[11] = static_cast<BYTE>(address);
    }
};

// False when the image is shorter than its head.
bool ReadDownloadImageHead(const BYTE* image, std::size_t size, DownloadImageHead& head);
// The head at the start of `image`, which grows to hold it.
void WriteDownloadImageHead(const DownloadImageHead& head, CByteArray& image);

// Where the units of the memory copy lie in the image, every position checked before a byte is
// read. Positions are image offsets; the session area [S0, E) is circular, E being the position
// of the copy's last unit: a position at E or beyond continues at S0.
class DownloadImageMemory {
public:
    DownloadImageMemory(const BYTE* image, std::size_t size, const DownloadImageHead& head);

    // The copy lies in the image and the session area inside the copy.
    bool IsValid() const { return m_valid; }
    // The position of `address`; false outside the copy.
    bool Position(DWORD address, std::size_t& position) const;
    // S0 to E, both included.
    bool InSessionArea(std::size_t position) const { return position >= m_areaStart && position <= m_areaEnd; }
    std::size_t AreaStart() const { return m_areaStart; }
    std::size_t AreaEnd() const { return m_areaEnd; }
    std::size_t Wrap(std::size_t position) const;
    // From `from` to `to` forward through the circular area.
    std::size_t Distance(std::size_t from, std::size_t to) const;
    // The byte a one-byte unit carries: its second byte.
    BYTE UnitByte(std::size_t position) const { return m_image[Wrap(position) + 1]; }
    BYTE Byte(std::size_t position) const { return m_image[Wrap(position)]; }
    // `units` one-byte units from `position` of the copy (not the circular area), if they fit.
    bool LinearUnitBytes(std::size_t position, std::size_t units, CByteArray& out) const;

private:
    const BYTE* m_image;
    std::size_t m_size;
    DWORD m_copyStart;
    DWORD m_copyUnits;
    std::size_t m_areaStart = 0;
    std::size_t m_areaEnd = 0;
    bool m_valid = false;
};

}  // namespace modkit::morvane
