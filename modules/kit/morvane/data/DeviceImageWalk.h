#pragma once
// How the Morvane data objects (Osprey, Bilevel) turn a download image into sessions, the one way
// for both: the ring walked from the newest record back along each header's previous-session
// pointer, the patient block taken, the valid sessions put in start order, and the date of first
// compliance recovered from the image when the device gave none. A module gives its session class
// through the callbacks; every position is checked against the image before a byte is read, and
// the walk always ends.

#include <cstddef>
#include <memory>
#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "modules/kit/morvane/data/DownloadImageHead.h"
#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"
#include "plover/morvane/CBaseSession.h"

namespace modkit::morvane {

inline constexpr BYTE kSessionStartMarker[2] = {0xFE, 0xA1};
inline constexpr BYTE kSessionEndMarker[2] = {0x03, 0x92};

// The walk of a device image (byte 0 the device mark), newest session first.
//  - `clear()` empties the data object's sessions, once the head has checked;
//  - `make(number, bytes, count, headerBytes)` builds one session from its header bytes and the
//    bytes after its end marker (its settings already given the data's device code);
//  - `insert(session)` files it at the front of the valid sessions (or with the others);
//  - the patient block's value bytes replace `patientInfo` when the block lies in the image.
// Sessions are numbered down from `total`. 0 walked to its end; -1 for a head whose addresses do
// not lie in the image, or a previous-session pointer that leaves the ring (the sessions found
// stay).
template <class Clear, class Make, class Insert>
int WalkDeviceImage(const CByteArray& raw, unsigned total, Clear&& clear, Make&& make, Insert&& insert,
                    CByteArray& patientInfo) {
    const BYTE* image = raw.GetData();
    const std::size_t size = static_cast<std::size_t>(raw.GetSize());
    DownloadImageHead head;
    if (!ReadDownloadImageHead(image, size, head)) return -1;
    const DownloadImageMemory memory(image, size, head);
    if (!memory.IsValid()) return -1;
    std::size_t cur = 0, end = 0;
    if (!memory.Position(head.lastSession, cur) || !memory.InSessionArea(cur)) return -1;
    if (!memory.Position(head.sessionEnd, end) || !memory.InSessionArea(end)) return -1;
    const std::size_t area = memory.AreaEnd() - memory.AreaStart();
    const std::size_t fields = head.headerFields;

    std::size_t length = memory.Distance(cur, end);
    std::size_t consumed = length;
    clear();
    unsigned n = total;
    DWORD address = head.lastSession;
    DWORD previous = head.lastSession + 1;
    std::vector<BYTE> buffer;
    int result = 0;
    while (n > 0) {
        buffer.clear();
        if (memory.UnitByte(cur) != kSessionStartMarker[0] || memory.UnitByte(cur + 2) != kSessionStartMarker[1]) break;
        if (memory.UnitByte(cur + 4 * fields + 4) != kSessionEndMarker[0] ||
            memory.UnitByte(cur + 4 * fields + 6) != kSessionEndMarker[1])
            break;
        for (std::size_t i = 0; i < 2 * fields; ++i) buffer.push_back(memory.UnitByte(cur + 4 + 2 * i));
        for (std::size_t p = cur + 4 * fields + 8; buffer.size() < length; ++p) buffer.push_back(memory.Byte(p));
        // A record that points at itself is the oldest.
        if (address == previous) break;
        previous = address;

        auto session = make(n, buffer.data(), buffer.size(), 2 * fields);
        insert(session);

        const DWORD pointer = session.GetPreviousSessionPointer();
        std::size_t next = 0;
        if (!memory.InSessionArea(memory.Wrap(cur + 5)) || !memory.Position(pointer, next) ||
            !memory.InSessionArea(next)) {
            result = -1;
            break;
        }
        length = memory.Distance(next, cur);
        consumed += length;
        // Older records that would overlap the newer ones are not read.
        if (consumed > area) break;
        cur = next;
        address = pointer;
        --n;
    }

    patientInfo.RemoveAll();
    std::size_t infos = 0;
    if (memory.Position(head.PatientInfoAddress(), infos))
        memory.LinearUnitBytes(infos, head.PatientInfoUnits(), patientInfo);
    return result;
}

// The valid sessions in ascending order of their start; of equal starts the earlier stays first.
void SortValidSessions(std::vector<std::unique_ptr<CBaseSession>>& sessions);

// The date of first compliance after a load or a store: a valid date stays; an invalid one that is
// not zero is marked valid; a zero one is looked for in the raw image after the eight characters of
// the patient reference (one a device unit), its first match only, day, month, year, hour and
// minute in BCD. False when the date was valid (nothing to repair), true otherwise: the caller
// marks its data modified.
bool RecoverFirstCompliance(CMyOleDateTime& date, const CByteArray& raw, const CString& reference);

// The settings periods the sessions show: one, and one more per minute whose change-mark channel
// has bit 0x80 set, a mark on the very first minute of the data excepted. `channel(session)`
// gives a session's channel of 16-bit minute values; sessions of another class are passed over.
template <class Session, class Channel>
int ApparentSettingsCount(const std::vector<std::unique_ptr<CBaseSession>>& sessions, Channel&& channel) {
    constexpr short kSettingsChanged = 0x80;
    int marks = 0;
    for (const auto& session : sessions)
        if (const auto* s = dynamic_cast<const Session*>(session.get()))
            for (short value : channel(*s))
                if (value & kSettingsChanged) ++marks;
    if (!sessions.empty())
        if (const auto* first = dynamic_cast<const Session*>(sessions.front().get())) {
            const auto& values = channel(*first);
            if (!values.empty() && (values.front() & kSettingsChanged) && marks > 0) --marks;
        }
    return marks + 1;
}

}  // namespace modkit::morvane
