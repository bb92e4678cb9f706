#pragma once
// Reading a Tern device's download image: its 76-byte head (the dump's base address, the session
// ring, the "@w" address pairs, the settings stack and the flow buffer), and where a device word
// lies in the dump that follows, two bytes a word, high byte first.

#include <cstddef>

#include "platform/core/CString.h"
#include "platform/core/Collections.h"
#include "platform/core/WinTypes.h"

namespace modkit::tern {

struct DeviceImageHead {
    static constexpr std::size_t kSize = 76;
    // Within the configuration area: the inventory number's words, the stacks' bytes.
    static constexpr std::size_t kInventoryWord = 20;
    static constexpr std::size_t kInventoryLength = 10;
    static constexpr std::size_t kInfosStackOffset = 70;
    static constexpr std::size_t kErrorsStackOffset = 136;
    static constexpr std::size_t kHHErrorsStackOffset = 244;
    static constexpr std::size_t kConfigurationBytes = 304;  // through the humidifier-error stack
    static constexpr std::size_t kPatientReferenceLength = 8;

    DWORD base = 0;  // device words
    DWORD ringStart = 0;
    DWORD ringLength = 0;
    DWORD lastSession = 0;
    DWORD nextSession = 0;
    BYTE sessionWords = 0;
    DWORD configurationAddress = 0;
    WORD patientWords = 0;
    DWORD patientAddress = 0;
    DWORD patientReferenceAddress = 0;
    DWORD stackAddress = 0;
    BYTE stackCount = 0;
    BYTE stackRecordWords = 0;
    BYTE stackIndex = 0;
    DWORD flowStart = 0;
    DWORD flowEnd = 0;
};

// What the memory download writes as the head: the download's start and length, the session
// ring, the previous and the running session's pointers and the session size as the device gave
// them, and four raw answers, each of the size the head gives it.
struct DeviceImageHeadParts {
    static constexpr BYTE kDeviceImageMark = 1;
    static constexpr std::size_t kDataAddressSize = 27;   // "@w"
    static constexpr std::size_t kFlashDateSize = 5;      // "@y"
    static constexpr std::size_t kSettingsStackSize = 6;  // "@x"
    static constexpr std::size_t kFlowInfoSize = 18;      // "@J"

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

// Empties `image` and writes the head, laid out as ReadDeviceImageHead reads it; false (and
// `image` empty) when an answer does not have the size the head gives it.
bool WriteDeviceImageHead(const DeviceImageHeadParts& parts, CByteArray& image);

// False when the image is shorter than its head.
bool ReadDeviceImageHead(const CByteArray& image, DeviceImageHead& head);

// The image offset of device word `address` of a dump from `base`, when `words` words from it lie
// in the image.
bool WordOffset(const CByteArray& image, DWORD base, DWORD address, std::size_t words, std::size_t& offset);

// The low bytes of `count` words as text, up to the first NUL.
CString LowBytesText(const BYTE* words, std::size_t count);

}  // namespace modkit::tern
