#pragma once
// The device data file ".pat2": through the scrambled-file class, an archive of the format
// version 2, the device code, the patient identifier, then the data object's own archive. An
// older file was written unscrambled with the value 1 first; it is recognised by the legacy
// marker (PUIDListFormat.h) and read again unscrambled. No such file is written any more.

#include <functional>
#include <memory>

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/core/CString.h"
#include "plover/model/CPPCData.h"

namespace heron::data {

inline constexpr int kDataFileVersion = 2;

enum class DataFileKind {
    Current,         // version 2
    Legacy,          // the unscrambled older form
    Other,           // any other first value: nothing more read
    LegacyUnopened,  // the older form, whose unscrambled file could not be opened
};

// Reads the header, and the body into `data` when it is given, from `scrambled` (the file as the
// scrambled-file class reads it, at its start); a legacy file is read from the start of
// `openPlain()` (null: it cannot be opened). code and puid change only once both are read. A
// damaged or short stream throws CArchiveException*.
DataFileKind ReadDataFileContent(CFile& scrambled, const std::function<std::unique_ptr<CFile>()>& openPlain, int& code,
                                 CString& puid, CPPCData* data);

void StoreDataFileContent(CArchive& ar, int code, const CString& puid, CPPCData& data);

}  // namespace heron::data
