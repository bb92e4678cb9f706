#pragma once
// The acquisition recordings that the device pages write for an outside recording and analysis
// system: one descriptor in INI form ("<name>.INI", or "<name>.$$$" for a recording armed for the
// outside recorder's start) and one raw file per channel ("<name>.<extension>"), all in the
// folder "DATA" beside the program; the channel extensions are read from "ACQ_AUTO.INI". The
// format is the same for every module; a module gives its channel table.
//
// A record name is 1 to 8 of the characters A-Z a-z 0-9 and '-', so that it can never leave
// "DATA"; extensions read from "ACQ_AUTO.INI" that are not 1 to `extensionRoom` letters and
// digits fall back to their default. A data unit (a ten-second buffer, a block of samples) goes
// to every channel file or to none: a file error takes back what that unit wrote, so that the
// channels never differ in length.

#include <vector>

#include "common/base/CMyOleDateTime.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace modkit {

struct AcqChannel {
    AcqChannel(const char16_t* key_, const char16_t* defaultExtension_, const char16_t* description_,
               const char16_t* type_, const char16_t* unit_, const char16_t* min_, const char16_t* max_,
               const char16_t* freq_ = u"25", const char16_t* bit_ = u"8", int bytesPerSample_ = 1)
        : key(key_),
          defaultExtension(defaultExtension_),
          description(description_),
          type(type_),
          unit(unit_),
          min(min_),
          max(max_),
          freq(freq_),
          bit(bit_),
          bytesPerSample(bytesPerSample_) {}

    // [Aq] key and default extension; a null key is a channel of fixed name and extension.
    const char16_t* key;
    const char16_t* defaultExtension;
    const char16_t* description;
    const char16_t* type;
    const char16_t* unit;
    const char16_t* min;
    const char16_t* max;
    const char16_t* freq;
    const char16_t* bit;
    int bytesPerSample;
    CString fixedName;       // Name of a channel without key ("C07")
    CString fixedExtension;  // its file extension ("CH7")
};

struct AcqLayout {
    std::vector<AcqChannel> channels;  // [Chan0] on; the rest up to [Chan31] are fillers
    // The section of "ACQ_AUTO.INI" that holds this record's extensions.
    const char16_t* settingsSection = u"Aq";
    int extensionRoom = 7;       // characters an extension is read with from "ACQ_AUTO.INI"
    int extensionCut = 0;        // the characters of it kept; 0: all
    bool eventSections = false;  // [EVENT6] to [EVENT9]
    int unitSeconds = 10;        // one data unit in seconds
};

class AcqRecording {
public:
    static constexpr const char16_t* kSettingsFileName = u"ACQ_AUTO.INI";
    static constexpr const char16_t* kDataFolderName = u"DATA";
    static constexpr int kChannelSections = 32;
    static constexpr int kMaxNameLength = 8;
    // The longest extension a descriptor of any page may name.
    static constexpr int kMaxExtensionRoom = 19;

    enum class Prepared { Ready, Exists, BadName };

    explicit AcqRecording(AcqLayout layout);

    static bool IsValidRecordName(const CString& name);
    static bool IsValidExtension(const CString& extension, int room);
    // Hours written as "Programmed Record Duration" and seconds as "Real Record Duration", for
    // any length of recording.
    static void Durations(long seconds, long& programmed, long& real);

    // The folder that holds "ACQ_AUTO.INI" and "DATA" (the program's data folder unless set).
    void SetBaseFolder(const CString& folder) { m_BaseFolder = folder; }
    const CString& GetBaseFolder() const { return m_BaseFolder; }

    // Checks the name, creates "DATA" and "ACQ_AUTO.INI" when missing and computes the paths.
    // Exists: a descriptor of the name (".INI" or ".$$$") is there; the caller asks, then calls
    // DeleteOldRecord or gives up.
    Prepared Prepare(const CString& name, const CString& descriptorExtension);
    // Both descriptors of the name (".INI" and ".$$$") and exactly the channel files they name,
    // whichever extensions wrote them; no other file.
    void DeleteOldRecord();
    // Writes "ACQ_AUTO.INI" with the layout's defaults when it does not exist.
    void CreateAcqSettingsFile();
    // The extension of a channel as "ACQ_AUTO.INI" gives it.
    CString ChannelExtension(const AcqChannel& channel) const;

    // [Create Info], the channel files created empty, the channel and empty sections and
    // [Start Record] with `start`; the record is open. False (with the error) when a file cannot
    // be created: the files made so far are removed, the record stays closed.
    bool StartRecord(const CMyOleDateTime& start);
    // One unit to every channel file: `unit[i]` is channel i's bytes. False with the error when
    // a file cannot be written; every file is then as it was before the call.
    bool WriteUnit(const std::vector<std::vector<BYTE>>& unit);
    // Only when open: the two durations added to [Start Record]; the record is closed.
    void WriteRecordDuration();

    bool IsOpen() const { return m_bOpen; }
    int WrittenUnits() const { return m_WrittenUnits; }
    const CMyOleDateTime& GetStartTime() const { return m_StartTime; }
    const CString& GetRecordName() const { return m_RecordName; }
    const CString& GetRecordBasePath() const { return m_RecordBasePath; }
    const CString& GetDescriptorPath() const { return m_DescriptorPath; }
    const CString& GetSettingsPath() const { return m_SettingsPath; }
    const std::vector<CString>& GetChannelFiles() const { return m_ChannelFiles; }
    const CString& GetLastError() const { return m_LastError; }
    const AcqLayout& Layout() const { return m_Layout; }

private:
    CString DataFolder() const;
    // The channel files a descriptor's [ChanN] "Name" keys name.
    std::vector<CString> NamedChannelFiles(const CString& descriptor) const;

    AcqLayout m_Layout;
    CString m_BaseFolder;
    CString m_RecordName;
    CString m_RecordBasePath;
    CString m_DescriptorPath;
    CString m_SettingsPath;
    std::vector<CString> m_ChannelFiles;
    std::vector<ULONGLONG> m_ChannelLengths;
    CMyOleDateTime m_StartTime;
    bool m_bOpen = false;
    int m_WrittenUnits = 0;
    CString m_LastError;
};

}  // namespace modkit
