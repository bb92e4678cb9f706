// The patient data files of the document: naming, writing, reading, listing, the newest settings
// and the download history.

#include <sys/stat.h>

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "common/base/CEncodedFile.h"
#include "common/records/RecordFiles.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/data/DataFileFormat.h"
#include "heron/data/DownloadIndex.h"
#include "heron/document/CHeronMainDoc.h"
#include "heron/document/DataFactory.h"
#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/core/FileSystem.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"

namespace {

// Downloads and card images are tens of KiB; a data file is never near this.
constexpr ULONGLONG kMaxDataFileBytes = 16u << 20;

constexpr const char16_t* kNameDateFormat = u"%Y%m%d%H%M";

// Where a file name "<PUID>_<date>[_<n>].pat2" stands among a patient's downloads: its date, then
// its counter (-1 for none). Names of another form sort before every download.
struct DownloadOrder {
    bool wellFormed = false;
    CString date;
    long long counter = -1;
    CString name;
    bool operator<(const DownloadOrder& other) const {
        // Plain code-unit order of the texts: the digits of the dates compare as numbers do.
        return std::tie(wellFormed, date.str(), counter, name.str()) <
               std::tie(other.wellFormed, other.date.str(), other.counter, other.name.str());
    }
};

bool AllDigits(const CString& text) {
    if (text.IsEmpty() || text.GetLength() > 12) return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < u'0' || text[i] > u'9') return false;
    return true;
}

DownloadOrder OrderOf(const CString& name) {
    DownloadOrder order;
    order.name = name;
    const int extension = 5;  // ".pat2"
    if (name.GetLength() <= extension) return order;
    CString stem = name.Left(name.GetLength() - extension);
    int last = stem.ReverseFind(u'_');
    if (last < 0) return order;
    CString tail = stem.Mid(last + 1);
    if (!AllDigits(tail)) return order;
    if (tail.GetLength() == 12) {
        order.wellFormed = true;
        order.date = tail;
        return order;
    }
    stem = stem.Left(last);
    last = stem.ReverseFind(u'_');
    const CString date = last < 0 ? CString() : stem.Mid(last + 1);
    if (date.GetLength() != 12 || !AllDigits(date)) return order;
    order.wellFormed = true;
    order.date = date;
    order.counter = 0;
    for (int i = 0; i < tail.GetLength(); ++i) order.counter = order.counter * 10 + (tail[i] - u'0');
    return order;
}

}  // namespace

bool CHeronMainDoc::GetPatientFolder(const CString& puid, CString& folder) const {
    if (!records::IsValidPatientIdentifier(puid)) {
        folder.Empty();
        return false;
    }
    return records::JoinInside(PatientRoot(), puid, CString(), folder);
}

int CHeronMainDoc::MakeDownloadFileName() {
    if (!m_pData) return -1;
    const CMyOleDateTime date = m_pData->GetDownloadDateTime();
    if (date.m_dt == 0 || date.GetStatus() != COleDateTime::valid) return -1;
    CString folder;
    if (!GetPatientFolder(m_strPUID, folder)) return -1;
    const CString stamp = date.Format(kNameDateFormat);
    CString name;
    name.Format(u"%s_%s.pat2", m_strPUID, stamp);
    CString path = folder + u"/" + name;
    if (platform::Exists(path)) {
        bool free = false;
        for (int n = 0; n <= kMaxNameCounter && !free; ++n) {
            name.Format(u"%s_%s_%d.pat2", m_strPUID, stamp, n);
            path = folder + u"/" + name;
            free = !platform::Exists(path);
        }
        // Every name of the minute is taken: no earlier download may be written over.
        if (!free) return -1;
    }
    m_strDataFileName = name;
    m_strDataFilePath = path;
    return 0;
}

int CHeronMainDoc::SaveDataFile(CPPCData* data, CString path, const CString& puid) {
    if (!data) return -1;
    if (path.IsEmpty()) path = m_strDataFilePath;
    if (path.IsEmpty()) return -1;
    CEncodedFile file;
    try {
        // Written beside its name and renamed into place: a failure leaves any earlier file whole.
        const bool written = records::WriteArchiveFile(path, file, [&](CArchive& ar) {
            heron::data::StoreDataFileContent(ar, data->GetDeviceType(), puid, *data);
        });
        if (!written) {
            ShowAccessDenied(path);
            return -1;
        }
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return -1;
    }
    return 0;
}

int CHeronMainDoc::ReadDataFile(const CString& path, int& code, CString& puid, CPPCData* data) {
    // The scrambled file is read whole: a file far beyond any download is refused before that.
    struct stat info {};
    if (::stat(platform::ResolvePath(path).ToUtf8().c_str(), &info) == 0 &&
        static_cast<ULONGLONG>(info.st_size) > kMaxDataFileBytes) {
        CString text;
        text.Format(u"The file %s is far larger than any device data file and is not read.", path);
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
        return -1;
    }
    CEncodedFile file;
    if (!file.Open(path, CFile::modeRead)) {
        ShowAccessDenied(path);
        return -1;
    }
    heron::data::DataFileKind kind = heron::data::DataFileKind::Other;
    try {
        kind = heron::data::ReadDataFileContent(
            file,
            [&]() -> std::unique_ptr<CFile> {
                file.Close();
                auto plain = std::make_unique<CFile>();
                if (!plain->Open(path, CFile::modeRead)) return nullptr;
                return plain;
            },
            code, puid, data);
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
    if (kind == heron::data::DataFileKind::LegacyUnopened) {
        ShowAccessDenied(path);
        return -1;
    }
    // A file of an unknown form loads nothing: that is no success for a reader of the whole file.
    if (data && kind == heron::data::DataFileKind::Other) return -1;
    return 0;
}

int CHeronMainDoc::ReadDataFileHeader(const CString& path, int& code, CString& puid) {
    return ReadDataFile(path, code, puid, nullptr);
}

int CHeronMainDoc::LoadDataFile(CPPCData* data, CString path) {
    if (!data) return -1;
    if (path.IsEmpty()) path = m_strDataFilePath;
    int code = -1;
    CString puid;
    const int result = ReadDataFile(path, code, puid, data);
    if (result != 0) {
        // A body that broke off leaves no half-loaded object behind: it is emptied again.
        if (const heron::DataClass* cls = heron::FindDataClassOf(*data)) {
            std::unique_ptr<CPPCData> empty(cls->create());
            cls->copy(*data, *empty);
        }
        return -1;
    }
    data->SortSessionFromDLD();
    return 0;
}

int CHeronMainDoc::ListDataFiles(const CString& folder, bool fullPaths, CStringArray& out) {
    platform::FileFinder finder;
    std::vector<CString> found;
    if (finder.FindFirst(folder + u"/*.pat2")) {
        do {
            const platform::FindEntry& entry = finder.Entry();
            if (entry.IsFolder() || (entry.attributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL)) == 0)
                continue;
            found.push_back(fullPaths ? finder.FolderPath() + entry.name : entry.name);
        } while (finder.FindNext());
    }
    std::sort(found.begin(), found.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    for (const CString& name : found) out.Add(name);
    return static_cast<int>(found.size());
}

std::vector<CString> CHeronMainDoc::DataFilesNewestFirst(const CString& folder) {
    CStringArray names;
    ListDataFiles(folder, false, names);
    std::vector<DownloadOrder> orders;
    for (int i = 0; i < names.GetSize(); ++i) orders.push_back(OrderOf(names[i]));
    std::sort(orders.begin(), orders.end());
    std::vector<CString> result;
    for (auto it = orders.rbegin(); it != orders.rend(); ++it) result.push_back(it->name);
    return result;
}

bool CHeronMainDoc::LoadLastDownloadSettings(CPPCSettings* target) {
    if (!target) return false;
    CWaitCursor wait;
    CString folder;
    if (!GetPatientFolder(m_strPUID, folder)) return false;
    // Newest by download date and counter ("_10" after "_9"), and the next older file when the
    // newest cannot give its settings.
    for (const CString& name : DataFilesNewestFirst(folder)) {
        const CString path = folder + u"/" + name;
        int code = -1;
        CString puid;
        if (ReadDataFileHeader(path, code, puid) != 0) continue;
        CPPCData* raw = nullptr;
        if (CreateData(raw, code) != 0) continue;
        std::unique_ptr<CPPCData> data(raw);
        if (LoadDataFile(data.get(), path) != 0) continue;
        CPPCSettings* settings = data->GetCurrentSettings();
        if (!settings) continue;
        try {
            target->Assign(*settings);
        } catch (const std::bad_cast&) {
            continue;
        }
        return true;
    }
    return false;
}

// Each file is read whole only when the index beside the files has no entry for it as it is now
// (its size and change time); a body is summarised and dropped again, so that the history of
// hundreds of downloads holds no download. The index is written again when an entry changed.
int CHeronMainDoc::RebuildDownloadHistory() {
    if (!m_pPatient) return -1;
    CWaitCursor wait;
    try {
        CString folder;
        if (!GetPatientFolder(m_strPUID, folder)) return -1;
        m_pPatient->m_lstObservance.RemoveAll();
        CStringArray names;
        ListDataFiles(folder, false, names);
        FreeDownloads();
        std::vector<heron::data::DownloadIndexEntry> indexed;
        const bool haveIndex = heron::data::DownloadIndex::Read(folder, indexed);
        std::unordered_map<std::u16string, const heron::data::DownloadIndexEntry*> byName;
        for (const auto& e : indexed) byName.emplace(e.name.str(), &e);
        std::vector<heron::data::DownloadIndexEntry> entries;
        bool changed = !haveIndex;
        for (int i = 0; i < names.GetSize(); ++i) {
            const CString path = folder + u"/" + names[i];
            heron::data::DownloadIndexEntry entry;
            entry.name = names[i];
            const bool stamped = heron::data::DownloadIndex::Stamp(path, entry.size, entry.changed);
            const auto found = byName.find(names[i].str());
            if (stamped && found != byName.end() && found->second->size == entry.size &&
                found->second->changed == entry.changed) {
                entry = *found->second;
                // What reading the header did to the document, as when the file is read.
                m_nDeviceCode = entry.code;
            } else {
                changed = true;
                int code = -1;
                CString puid;
                if (ReadDataFileHeader(path, code, puid) != 0) continue;
                CPPCData* raw = nullptr;
                if (CreateData(raw, code) != 0) continue;
                std::unique_ptr<CPPCData> data(raw);
                if (LoadDataFile(data.get(), path) != 0) continue;
                SummariseDownload(data.get(), entry.summary);
                entry.summary.m_sFileName = names[i];
                entry.code = code;
                entry.filtrable = data->IsFiltrable();
                entry.serial = data->GetSerialNumber();
                // A file that changed while it was read is read again next time.
                if (!stamped) entry.changed = -1;
            }
            m_pPatient->AddDownload(entry.summary);
            if (entry.filtrable) m_downloads.push_back(Download{path, entry.serial, entry.summary});
            entries.push_back(std::move(entry));
        }
        if (changed || entries.size() != indexed.size()) heron::data::DownloadIndex::Write(folder, entries);
        if (m_pPatient->Save(false) != 0) return -2;
    } catch (CException* e) {
        e->Delete();
        return -1;
    } catch (const std::exception&) {
        return -1;
    }
    return 0;
}

std::unique_ptr<CPPCData> CHeronMainDoc::LoadDownload(const Download& download) {
    int code = -1;
    CString puid;
    if (ReadDataFileHeader(download.path, code, puid) != 0) return nullptr;
    // The class of the header's code, made as CreateData makes it, without changing the
    // document's device code: opening a download for a period is no download of its own.
    const heron::DataClass* cls = heron::FindDataClass(code);
    if (!cls) return nullptr;
    std::unique_ptr<CPPCData> data(cls->create());
    if (cls->setsDeviceType) data->SetDeviceType(static_cast<DeviceType>(code));
    if (LoadDataFile(data.get(), download.path) != 0) return nullptr;
    return data;
}

int CHeronMainDoc::SummariseDownload(CPPCData* data, CQLDataObservance& summary) {
    const int count = data->GetSessionCount();
    bool first = true;
    for (int i = 0; i < count; ++i) {
        const CPPCSession* session = data->GetSession(i);
        if (!session) continue;
        const CMyOleDateTime night = session->GetNCDate();
        const CMyOleDateTimeSpan usage = session->GetUsingDuration();
        if (first) {
            summary.m_nDataOrigin = session->GetDataOrigin();
            summary.m_dtFirstNight = night;
            summary.m_dtLastNight = night;
            if (usage.GetStatus() == COleDateTimeSpan::valid) summary.m_tsUsage = usage;
            first = false;
            continue;
        }
        if (night < summary.m_dtFirstNight) summary.m_dtFirstNight = night;
        if (night > summary.m_dtLastNight) summary.m_dtLastNight = night;
        if (usage.GetStatus() == COleDateTimeSpan::valid) summary.m_tsUsage += usage;
    }
    // Without a session the download itself says where it came from.
    if (first) summary.m_nDataOrigin = data->GetDataOrigin();
    summary.m_dtDownload = data->GetDownloadDateTime();
    summary.m_nSessionCount = count;
    summary.m_nSettingsCount = data->GetApparentSettingsCount();
    summary.m_nDeviceType = data->GetDeviceType();
    return 0;
}
