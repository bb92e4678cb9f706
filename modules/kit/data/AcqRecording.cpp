/*
 * Writes one recording as a descriptor plus one raw file per channel. Prepare comes first: it
 * checks the name and sets the paths that the other steps use. StartRecord then creates the
 * channel files and the descriptor, WriteUnit appends to the files, and WriteRecordDuration adds
 * the durations and closes the record. The channel file list and the length list run in parallel,
 * and the lengths advance once a unit has reached its files, so they tell how far to cut back
 * after an error. DeleteOldRecord finds the files of an earlier recording through the names in its
 * descriptor.
 */
#include "modules/kit/data/AcqRecording.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/core/CFile.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Profile.h"

namespace modkit {
namespace {

// ASCII ranges instead of a locale-dependent test: accented letters, dots, slashes and blanks are
// all refused in file names.
bool IsLetterOrDigit(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

CString Decimal(long value) {
    CString text;
    text.Format(u"%ld", value);
    return text;
}

// Takes over the caught exception: it is deleted here, so the caller must not use `e` afterwards.
// The text is never empty, as the path serves when the exception has no message.
CString FileErrorText(CFileException* e, const CString& path) {
    CString text;
    if (!e->GetErrorMessage(text) || text.IsEmpty()) text = u"A file error occurred: " + path;
    e->Delete();
    return text;
}

// The descriptor, section by section and key by key in writing order, as the platform's profile
// writer lays a new file out.
class Descriptor {
public:
    void Put(const CString& section, const char16_t* key, const CString& value) { m_doc.Write(section, key, value); }
    void Empty(const CString& section, std::initializer_list<const char16_t*> keys) {
        for (const char16_t* key : keys) Put(section, key, u"");
    }
    // In the system's 8-bit code page, as the outside system reads it.
    std::string Bytes() const { return CString::FromUtf8(m_doc.Bytes()).ToAnsi(); }

private:
    platform::ProfileDocument m_doc;
};

// The caller passes the "Name" value, because it differs by kind of channel: the extension for a
// keyed one, the fixed name for another, "NO" for a filler.
void PutChannel(Descriptor& d, int channel, const CString& name, const AcqChannel& c) {
    CString section;
    section.Format(u"Chan%d", channel);
    d.Put(section, u"Name", name);
    d.Put(section, u"Description", c.description);
    d.Put(section, u"Type", c.type);
    d.Put(section, u"Unit", c.unit);
    d.Put(section, u"Min", c.min);
    d.Put(section, u"Max", c.max);
    d.Put(section, u"Freq", c.freq);
    d.Put(section, u"Bit", c.bit);
}

// Fills the [ChanN] sections that have no recorded channel. Its "NO" name is what
// NamedChannelFiles skips.
const AcqChannel kFiller{nullptr, nullptr, u"NO", u"13", u"-", u"-1", u"1", u"1", u"8"};

// Written beside the target and renamed over it, so that a failure leaves no half descriptor.
bool WriteWhole(const CString& path, const std::string& bytes, CString& error) {
    const std::string target = platform::MapPath(path).ToUtf8();
    std::string temp;
    // In the target's own folder, so that the rename stays within one file system and replaces the
    // target in one step.
    const int fd = platform::CreateTemporaryBeside(target, temp);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // A write may take fewer bytes than asked; the loop goes on from `done` until all are out.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // The bytes must be on the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (ok && ::fsync(fd) != 0) ok = false;
    // Closed after a failed write too, so that the file descriptor does not leak; an error that
    // shows up only at closing still stops the rename.
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (ok) platform::SyncFolderOf(target);
    if (!ok) {
        if (!temp.empty()) ::unlink(temp.c_str());
        error = u"The record descriptor cannot be written: " + path;
    }
    return ok;
}

}  // namespace

AcqRecording::AcqRecording(AcqLayout layout) : m_Layout(std::move(layout)), m_BaseFolder(platform::DataFolder()) {}

// At most eight characters and no dot or separator: "NIGHT-01" passes, "NIGHT.01" and an empty
// name do not.
bool AcqRecording::IsValidRecordName(const CString& name) {
    const int length = name.GetLength();
    if (length < 1 || length > kMaxNameLength) return false;
    for (int i = 0; i < length; ++i) {
        const char16_t c = name[i];
        if (!IsLetterOrDigit(c) && c != u'-') return false;
    }
    return true;
}

bool AcqRecording::IsValidExtension(const CString& extension, int room) {
    const int length = extension.GetLength();
    if (length < 1 || length > room) return false;
    for (int i = 0; i < length; ++i)
        if (!IsLetterOrDigit(extension[i])) return false;
    return true;
}

// The hours are the whole hours plus one, so the programmed length always exceeds the real one:
// 7190 s gives 2 hours, 7200 s gives 3, and an empty recording 1.
void AcqRecording::Durations(long seconds, long& programmed, long& real) {
    programmed = seconds / 3600 + 1;
    real = seconds;
}

// Joined without a separator, so the base folder must end with one. The same holds for the
// settings path in Prepare.
CString AcqRecording::DataFolder() const {
    return m_BaseFolder + kDataFolderName;
}

// Needs m_SettingsPath, which Prepare sets just before the call. An existing file is left as it
// is, so extensions changed by the user survive.
void AcqRecording::CreateAcqSettingsFile() {
    if (platform::Exists(m_SettingsPath)) return;
    // One write of the whole file, its owner's only from the first byte.
    platform::ProfileDocument settings;
    for (const AcqChannel& c : m_Layout.channels)
        if (c.key) settings.Write(m_Layout.settingsSection, c.key, c.defaultExtension);
    CString ignored;  // a failed profile write is not told; the defaults then serve
    WriteWhole(m_SettingsPath, settings.Bytes(), ignored);
}

CString AcqRecording::ChannelExtension(const AcqChannel& channel) const {
    if (!channel.key) return channel.fixedExtension;
    // One element more than the room, for the terminating NUL.
    std::u16string buffer(static_cast<std::size_t>(m_Layout.extensionRoom) + 1, u'\0');
    const DWORD n = GetPrivateProfileString(m_Layout.settingsSection, channel.key, channel.defaultExtension,
                                            buffer.data(), static_cast<DWORD>(buffer.size()), m_SettingsPath);
    std::u16string read = buffer.substr(0, n);
    // The cut comes before the check, so the check judges what will really name the file: with a
    // cut of 3, "FLOW" becomes "FLO".
    if (m_Layout.extensionCut > 0 && read.size() > static_cast<std::size_t>(m_Layout.extensionCut))
        read.resize(static_cast<std::size_t>(m_Layout.extensionCut));
    CString extension(read.c_str());
    // An extension that could name another folder or file kind is not taken.
    if (!IsValidExtension(extension, m_Layout.extensionRoom)) return channel.defaultExtension;
    return extension;
}

AcqRecording::Prepared AcqRecording::Prepare(const CString& name, const CString& descriptorExtension) {
    // Checked before any path is built or folder made; a bad name leaves the paths of the previous
    // call in place.
    if (!IsValidRecordName(name)) return Prepared::BadName;
    const CString folder = DataFolder();
    if (!platform::IsFolder(folder)) platform::CreateFolder(folder, 0700);
    m_SettingsPath = m_BaseFolder + kSettingsFileName;
    CreateAcqSettingsFile();
    m_RecordName = name;
    m_RecordBasePath = folder + u"/" + name;
    m_DescriptorPath = m_RecordBasePath + descriptorExtension;
    // The paths are already set at this point, so after Exists the caller can go straight to
    // DeleteOldRecord. Both kinds are tested whichever extension was asked for, since both share
    // the same channel files.
    if (platform::Exists(m_RecordBasePath + u".INI") || platform::Exists(m_RecordBasePath + u".$$$"))
        return Prepared::Exists;
    return Prepared::Ready;
}

std::vector<CString> AcqRecording::NamedChannelFiles(const CString& descriptor) const {
    std::vector<CString> files;
    for (int i = 0; i < kChannelSections; ++i) {
        CString section;
        section.Format(u"Chan%d", i);
        // One character longer than the longest valid extension, plus the NUL: a name of 20
        // characters or more arrives with 20 and fails the check against 19 below, instead of
        // being cut to a valid name of some other file.
        std::u16string buffer(static_cast<std::size_t>(kMaxExtensionRoom) + 2, u'\0');
        const DWORD n = GetPrivateProfileString(section, u"Name", u"", buffer.data(), static_cast<DWORD>(buffer.size()),
                                                descriptor);
        const CString name(buffer.substr(0, n).c_str());
        if (name.IsEmpty() || name == u"NO") continue;
        // A channel of fixed name ("C07") lies in a file of another extension ("CH7").
        std::vector<CString> extensions{name};
        // The layout knows where its own fixed channels lie, so its extension replaces the name.
        for (const AcqChannel& c : m_Layout.channels)
            if (!c.key && c.fixedName == name) extensions = {c.fixedExtension};
        // A name of the form "C" and two digits that this layout does not list may come from
        // another layout's fixed channel or be a plain extension. Both are kept: "C07" gives "C07"
        // and "CH7", "C12" gives "C12" and "CH12".
        if (extensions.front() == name && name.GetLength() == 3 && name[0] == u'C' && name[1] >= u'0' &&
            name[1] <= u'9' && name[2] >= u'0' && name[2] <= u'9') {
            CString fixed;
            fixed.Format(u"CH%d", (name[1] - u'0') * 10 + (name[2] - u'0'));
            extensions.push_back(fixed);
        }
        // The descriptor may have been edited by hand. With letters and digits alone, a name
        // cannot lead to another folder.
        for (const CString& extension : extensions)
            if (IsValidExtension(extension, kMaxExtensionRoom)) files.push_back(m_RecordBasePath + u"." + extension);
    }
    return files;
}

void AcqRecording::DeleteOldRecord() {
    // Before a successful Prepare there is no record to delete, and the paths below would be bare
    // extensions.
    if (m_RecordBasePath.IsEmpty()) return;
    for (const char16_t* kind : {u".INI", u".$$$"}) {
        const CString descriptor = m_RecordBasePath + kind;
        if (!platform::Exists(descriptor)) continue;
        // The channel files go before the descriptor, which is the only list of them: if the
        // deletion is interrupted, it can be repeated.
        for (const CString& file : NamedChannelFiles(descriptor)) platform::RemoveFile(file);
        platform::RemoveFile(descriptor);
    }
}

// Call it after Prepare has set the paths. The channel files are made first and the descriptor
// last, so a descriptor never appears before the files it names.
bool AcqRecording::StartRecord(const CMyOleDateTime& start) {
    m_LastError.Empty();
    m_StartTime = start;
    Descriptor d;
    d.Put(u"Create Info", u"Created By", u"Heron server");
    d.Put(u"Create Info", u"Version", u"Beta");
    d.Put(u"Create Info", u"Date", CMyOleDateTime::GetTickCount().Format(u"%A, %B %d, %Y - %H:%M"));

    m_ChannelFiles.clear();
    m_ChannelLengths.clear();
    const int recorded = static_cast<int>(m_Layout.channels.size());
    for (int i = 0; i < recorded; ++i) {
        const AcqChannel& c = m_Layout.channels[static_cast<std::size_t>(i)];
        const CString extension = ChannelExtension(c);
        const CString file = m_RecordBasePath + u"." + extension;
        CFile created;
        CFileException error;
        // modeCreate empties a file that already exists, so each channel starts at length 0, as
        // the length list assumes.
        if (!created.Open(file, CFile::modeCreate | CFile::modeWrite | CFile::modeOwnerOnly, &error)) {
            CString text;
            if (!error.GetErrorMessage(text) || text.IsEmpty()) text = u"The file cannot be created: " + file;
            m_LastError = text;
            // The list holds the files opened successfully so far; the one that failed is not in
            // it.
            for (const CString& made : m_ChannelFiles) platform::RemoveFile(made);
            m_ChannelFiles.clear();
            return false;
        }
        created.Close();
        m_ChannelFiles.push_back(file);
        m_ChannelLengths.push_back(0);
        // NamedChannelFiles reads this name back to find the file, so a keyed channel must write
        // the extension really used, not the default.
        PutChannel(d, i, c.key ? extension : c.fixedName, c);
    }
    // The descriptor carries all 32 channel sections, whatever the number recorded.
    for (int i = recorded; i < kChannelSections; ++i) PutChannel(d, i, u"NO", kFiller);

    d.Empty(u"Comput", {u"Comput", u"Respi Channel", u"EOG Channel", u"Sleep Channel", u"Sleep Base", u"Sleep Param1",
                        u"Sleep Param2", u"Atonicy Level"});
    d.Empty(u"Analyze Medical Center", {u"1", u"2", u"3"});
    d.Empty(u"Setup Medical Center", {u"1", u"2", u"3"});
    d.Empty(u"Doctors", {u"Analyze", u"Treatment", u"Addressed by"});
    d.Empty(u"Patient", {u"File Number", u"Name", u"First Name", u"Sex", u"Age", u"Height", u"Weight"});
    if (m_Layout.eventSections) {
        // Four sections, each with its name and the keys "1" to "10" set to "NO".
        for (int event = 6; event <= 9; ++event) {
            CString section;
            section.Format(u"EVENT%d", event);
            d.Put(section, u"Name", u"NO");
            for (int k = 1; k <= 10; ++k) d.Put(section, Decimal(k), u"NO");
        }
    }
    d.Empty(u"Export", {u"Format"});
    d.Empty(u"Cursor Time", {u"Time"});
    d.Put(u"Start Record", u"Hour", Decimal(start.GetHour()));
    d.Put(u"Start Record", u"Min", Decimal(start.GetMinute()));
    d.Put(u"Start Record", u"Sec", Decimal(start.GetSecond()));
    d.Put(u"Start Record", u"Day", Decimal(start.GetDay()));
    d.Put(u"Start Record", u"Month", Decimal(start.GetMonth()));
    d.Put(u"Start Record", u"Year", Decimal(start.GetYear()));
    // Without a descriptor the new channel files could not be found again, so they are removed
    // too.
    if (!WriteWhole(m_DescriptorPath, d.Bytes(), m_LastError)) {
        for (const CString& made : m_ChannelFiles) platform::RemoveFile(made);
        m_ChannelFiles.clear();
        return false;
    }
    m_WrittenUnits = 0;
    m_bOpen = true;
    return true;
}

bool AcqRecording::WriteUnit(const std::vector<std::vector<BYTE>>& unit) {
    if (!m_bOpen) return false;
    // Data and files are matched by index, as far as both lists reach.
    const std::size_t count = std::min(unit.size(), m_ChannelFiles.size());
    std::size_t done = 0;
    bool ok = true;
    // `done` is also incremented after the pass that fails, so it counts the failed file: an error
    // at index 2 leaves 3, and the loop below restores files 0, 1 and 2.
    for (; done < count && ok; ++done) {
        const std::vector<BYTE>& bytes = unit[done];
        try {
            CFile file(m_ChannelFiles[done], CFile::modeWrite | CFile::modeNoTruncate);
            // Written at the recorded length, not at whatever end the file has.
            file.Seek(static_cast<LONGLONG>(m_ChannelLengths[done]), CFile::begin);
            file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
            file.Close();
        } catch (CFileException* e) {
            m_LastError = FileErrorText(e, m_ChannelFiles[done]);
            ok = false;
        }
    }
    if (!ok) {
        // Every file back to its length before this unit, the failed one included.
        for (std::size_t i = 0; i < done; ++i) {
            try {
                CFile file(m_ChannelFiles[i], CFile::modeWrite | CFile::modeNoTruncate);
                file.SetLength(m_ChannelLengths[i]);
                file.Close();
            } catch (CFileException* e) {
                // One file that cannot be restored does not keep the others from being restored;
                // m_LastError still holds the error of the write itself.
                e->Delete();
            }
        }
        return false;
    }
    // Advanced only once every file has taken the unit; until then the old lengths are needed for
    // the cut back.
    for (std::size_t i = 0; i < count; ++i) m_ChannelLengths[i] += unit[i].size();
    ++m_WrittenUnits;
    return true;
}

void AcqRecording::WriteRecordDuration() {
    if (!m_bOpen) return;
    long programmed = 0;
    long real = 0;
    // 720 units of ten seconds make 7200 s, written as 3 programmed hours and 7200 real seconds.
    Durations(static_cast<long>(m_WrittenUnits) * m_Layout.unitSeconds, programmed, real);
    // Both keys in one write: a crash never leaves the hours of one recording beside the seconds
    // of none.
    platform::EditProfileFile(m_DescriptorPath, [&](platform::ProfileDocument& file) {
        file.Write(u"Start Record", u"Programmed Record Duration", Decimal(programmed));
        file.Write(u"Start Record", u"Real Record Duration", Decimal(real));
    });
    // The count starts over here, so WrittenUnits must be read before this call. WriteUnit refuses
    // data until the next StartRecord.
    m_WrittenUnits = 0;
    m_bOpen = false;
}

}  // namespace modkit
