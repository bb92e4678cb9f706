#pragma once
// What the record classes share about their files: the one folder of the practitioner and
// insurance files, the check of names that come from outside input before they become paths,
// the numbering of new practitioner and insurance files, and the writing of a record so that
// the previous one survives any failure.
//
// Record files and folders hold health data: they are created readable by their owner only.

#include <cstddef>
#include <functional>

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace records {

// The folder under which "PHYSDIR" and "INS" lie. The program sets it from its settings; the
// files never depend on the process's current folder. False, and nothing changed, when the
// folder is not an absolute path. The stored form ends with '/'.
bool SetRecordsFolder(const CString& folder);
CString GetRecordsFolder();

// A folder path as the records keep it: every trailing separator trimmed, exactly one '/' put.
// Empty stays empty.
CString WithTrailingSeparator(const CString& folder);
bool IsAbsoluteFolder(const CString& folder);

// A single folder or file name taken from outside input (patient identifier, practitioner or
// insurance identifier): letters, digits, blanks and the usual punctuation only; not "." or
// "..", no separator, control or formatting character, no trailing blank or dot (a leading
// blank is kept: older installations wrote identifiers with one), not a reserved device name
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an extension), at most kMaxNameBytes UTF-8
// bytes so that a mark or an extension of up to five characters still makes a legal name.
inline constexpr std::size_t kMaxNameBytes = 250;
bool IsValidRecordName(const CString& name);

// The names the patient root keeps for itself: the registry "puidlist.dat", the practitioners'
// "PRT" (both ignoring case) and anything that begins with the deleted patients' mark "####".
bool IsReservedPatientName(const CString& name);
// The one rule for a patient identifier, the same for the registry that accepts it and the
// record layer that stores it: a valid record name that is not reserved.
bool IsValidPatientIdentifier(const CString& name);

// folder + name (+ extension), when name is valid (any length up to the system's limit for the
// whole name) and the result, resolved, stays inside the folder. False otherwise, and path is
// emptied.
bool JoinInside(const CString& folder, const CString& name, const CString& extension, CString& path);

// Creates the folder (owner-only) when it is missing. False when it cannot be created or the
// name is not a folder.
bool EnsureFolder(const CString& folder);

// The largest number N of the entries "<prefix>N..." of the folder (prefix in any case), every
// entry examined; 0 when there is none. False when the folder cannot be listed.
bool HighestRecordNumber(const CString& folder, const CString& prefix, int& highest);

// Writes a file through `file` (a CFile or a scrambling file, not open), with a framework
// archive of 4096 bytes around `body`, into a temporary file of the same folder that is then
// renamed over `path`. The previous file stays whole until the rename. False, with `error`
// filled, when the file cannot be created; later failures throw the framework's
// CFileException* or CArchiveException*, named after `path`.
bool WriteArchiveFile(const CString& path, CFile& file, const std::function<void(CArchive&)>& body,
                      CFileException* error = nullptr);

// Reads a file through `file` with a framework archive around `body`. Bytes left after the
// body mean the file is not what the body expects: a CArchiveException*. Failures to open
// return false with `error` filled; read failures throw.
bool ReadArchiveFile(const CString& path, CFile& file, const std::function<void(CArchive&)>& body,
                     CFileException* error = nullptr);

// A plain (unscrambled) record file of its own: written through WriteArchiveFile into `folder`,
// made when missing, or read whole through ReadArchiveFile. Every failure is told to the user
// once; the result is 0 or -1.
int SavePlainRecord(const CString& folder, const CString& path, const std::function<void(CArchive&)>& body);
int LoadPlainRecord(const CString& path, const std::function<void(CArchive&)>& body);

// Message boxes of the records, shown through the framework's error report channel.
inline constexpr UINT kBoxOk = 0x00;
inline constexpr UINT kBoxIconError = 0x10;
inline constexpr UINT kBoxIconExclamation = 0x30;
int ShowMessage(const CString& text, UINT type);
// Tells the user that a name from outside input was refused as a path.
void ReportRefusedName(const CString& name);

}  // namespace records
