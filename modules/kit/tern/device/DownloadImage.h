#pragma once
// The download image of the Tern platform's memory download: a 76-byte head describing the
// device's memory (where the download starts and how long it is, the session ring, the newest
// and the running session, the session size and four raw answers), then the memory read in
// blocks, two bytes a word. The counters split the download into whole blocks and a remainder.
//
// A download is complete only once every word of the length has arrived: a cancel before the
// last, partial block leaves an image that must not be taken for the device's memory.

#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit::tern {

class DownloadImage {
public:
    static constexpr std::size_t kHeadSize = 76;
    static constexpr UINT kBlockWords = 0x4000;
    static constexpr BYTE kDeviceImageMark = 1;
    // The raw answers the head holds, in their order and sizes.
    static constexpr std::size_t kDataAddressSize = 27;   // "@w"
    static constexpr std::size_t kFlashDateSize = 5;      // "@y"
    static constexpr std::size_t kSettingsStackSize = 6;  // "@x"
    static constexpr std::size_t kFlowInfoSize = 18;      // "@J"

    // Where a module's device keeps the previous-session pointer in the running session's
    // header: the byte offsets of its high and low words (each high byte first).
    struct PointerLayout {
        std::size_t highWord;
        std::size_t lowWord;
    };
    static constexpr PointerLayout kTernAutoPointer{38, 36};

    struct Head {
        UINT start = 0;   // words
        UINT length = 0;  // words
        UINT ringStart = 0;
        UINT ringLength = 0;
        UINT previousSession = 0;
        UINT currentSession = 0;
        BYTE sessionSize = 0;      // header words
        CByteArray dataAddresses;  // the four answers as the command set gave them
        CByteArray flashDate;
        CByteArray settingsStack;
        CByteArray flowInfo;
    };

    struct Counters {
        UINT blockSize = kBlockWords;
        UINT blockCount = 0;
        UINT remainder = 0;
        UINT nextAddress = 0;
        UINT blockIndex = 0;
    };

    // Empties `image` and writes the head; false (and `image` empty) when an answer does not have
    // the size the head gives it.
    static bool WriteHead(const Head& head, CByteArray& image);
    // The pointer from the running session's header; false when the header is too short to hold
    // it (the pointer is then 0).
    static bool PreviousSessionPointer(const CByteArray& header, const PointerLayout& layout, UINT& pointer);
    // The counters of a download of `length` words from `start`.
    static Counters Split(UINT length, UINT start, UINT blockSize = kBlockWords);
    // The progress range's upper end: one step for each block and one for the end.
    static int ProgressUpper(const Counters& c) { return static_cast<int>(c.blockCount + 1); }
    // Every word of `length` has arrived behind the head.
    static bool IsComplete(const CByteArray& image, UINT length);
};

}  // namespace modkit::tern
