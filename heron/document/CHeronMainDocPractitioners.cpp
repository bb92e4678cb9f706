// The practitioner files of the document: one INI file "PRT%.8d.ini" per practitioner, section
// [Practitioner], in the folder "PRT" of the data folder.

#include <utility>
#include <vector>

#include "common/records/RecordFiles.h"
#include "heron/app/CHeronMainApp.h"
#include "heron/document/CHeronMainDoc.h"
#include "platform/core/Profile.h"

namespace {

constexpr const char16_t* kSection = CHeronMainDoc::kPractitionerSection;
constexpr const char16_t* kFolderFailure = u"Directory creation failed! Exit application";

bool CountsAsPractitioner(const platform::FindEntry& entry) {
    return !entry.IsFolder() && (entry.attributes & (FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL)) != 0 &&
           entry.name.Left(3) == u"PRT";
}

CString WithoutTrailingSeparator(CString path) {
    while (path.GetLength() > 1 && (path.Right(1) == u"/" || path.Right(1) == u"\\"))
        path = path.Left(path.GetLength() - 1);
    return path;
}

CString ReadValue(const CString& file, const char16_t* key, const char16_t* defaultText) {
    TCHAR buffer[CHeronMainDoc::kPractitionerValueBuffer] = {};
    GetPrivateProfileString(kSection, key, defaultText, buffer, CHeronMainDoc::kPractitionerValueBuffer, file);
    return CString(buffer);
}

// A practitioner file read at once, and the keys its reading writes back, written together.
class PractitionerReader {
public:
    explicit PractitionerReader(const CString& file) : m_file(file), m_document(platform::ReadProfileFile(file)) {}

    // A title or speciality: the listed values, anything else 0; an empty value is written back
    // as "0" and leaves the field as it was.
    void Choice(const char16_t* key, int highest, int& field) {
        const CString value = Value(key, u"0");
        if (value.IsEmpty()) {
            m_writeBack.push_back({key, u"0"});
            return;
        }
        field = 0;
        for (int n = 1; n <= highest; ++n) {
            CString text;
            text.Format(u"%d", n);
            if (value == text) field = n;
        }
    }
    // A missing or empty text is written back empty, so that the key shows in the file.
    void Text(const char16_t* key, CString& field) {
        const CString value = Value(key, u"");
        if (value.IsEmpty()) {
            m_writeBack.push_back({key, u""});
            return;
        }
        field = value;
    }
    // One write: a crash while the keys are added leaves the file as it was or with all of them.
    void WriteBack() const {
        if (m_writeBack.empty()) return;
        platform::EditProfileFile(m_file, [this](platform::ProfileDocument& document) {
            for (const auto& [key, value] : m_writeBack) document.Write(kSection, key, value);
        });
    }

private:
    CString Value(const char16_t* key, const char16_t* defaultText) const {
        TCHAR buffer[CHeronMainDoc::kPractitionerValueBuffer] = {};
        m_document.GetString(kSection, key, defaultText, buffer, CHeronMainDoc::kPractitionerValueBuffer);
        return CString(buffer);
    }

    CString m_file;
    platform::ProfileDocument m_document;
    std::vector<std::pair<const char16_t*, const char16_t*>> m_writeBack;
};

CString IdentifierOf(CString fileName) {
    fileName.TrimRight(u".in");
    fileName.TrimRight(u".IN");
    return fileName;
}

}  // namespace

CString CHeronMainDoc::PractitionerFolder() const {
    const CHeronMainApp* app = HeronApp();
    const CString data = app ? app->GetDataFolder() : platform::DataFolder();
    return WithoutTrailingSeparator(data) + u"/" + CHeronMainApp::kPractitionerFolderName + u"/";
}

int CHeronMainDoc::ReadPractitioner(const CString& folder, const CString& fileName, CQLDataPhysician& out) {
    CString file;
    if (!records::JoinInside(WithoutTrailingSeparator(folder), fileName, CString(), file)) return 0;
    // The keys written back keep the file its owner's only.
    platform::MarkOwnerOnlyProfile(file);
    PractitionerReader reader(file);
    reader.Choice(u"Title", 2, out.m_nTitle);
    reader.Text(u"Name", out.m_sName);
    reader.Text(u"Initials", out.m_sInitials);
    reader.Choice(u"Speciality", 3, out.m_nSpeciality);
    reader.Text(u"Hospital", out.m_sHospital);
    reader.Text(u"Address", out.m_sAddress);
    reader.Text(u"More", out.m_sMore);
    reader.Text(u"State", out.m_sState);
    reader.Text(u"ZipCode", out.m_sZipCode);
    reader.Text(u"City", out.m_sCity);
    reader.Text(u"Country", out.m_sCountry);
    reader.Text(u"Phone1", out.m_sPhone1);
    reader.Text(u"Phone2", out.m_sPhone2);
    reader.Text(u"Fax", out.m_sFax);
    reader.Text(u"Email", out.m_sEmail);
    reader.WriteBack();
    out.m_sPhysID = IdentifierOf(fileName);
    return 0;
}

int CHeronMainDoc::SavePractitioner(const CString& programFolder, const CString& fileName,
                                    const CQLDataPhysician& practitioner) {
    const CString folder = WithoutTrailingSeparator(programFolder) + u"/" + CHeronMainApp::kPractitionerFolderName;
    if (!platform::IsFolder(folder) && !platform::CreateFolder(folder, 0700)) {
        ShowAccessDenied(folder + kFolderFailure);
        return -1;
    }
    // The name comes from the practitioner's identifier: it must name a file of that folder, and
    // one with an identifier (".ini" alone would be everybody's file).
    CString file;
    if (IdentifierOf(fileName).IsEmpty() || !records::JoinInside(folder, fileName, CString(), file)) {
        ShowAccessDenied(folder + u"/" + fileName);
        return -1;
    }
    CString title;
    CString speciality;
    title.Format(u"%d", practitioner.m_nTitle);
    speciality.Format(u"%d", practitioner.m_nSpeciality);
    const std::pair<const char16_t*, CString> keys[] = {
        {u"Title", title},
        {u"Name", practitioner.m_sName},
        {u"Initials", practitioner.m_sInitials},
        {u"Speciality", speciality},
        {u"Hospital", practitioner.m_sHospital},
        {u"Address", practitioner.m_sAddress},
        {u"More", practitioner.m_sMore},
        {u"State", practitioner.m_sState},
        {u"City", practitioner.m_sCity},
        {u"Country", practitioner.m_sCountry},
        {u"ZipCode", practitioner.m_sZipCode},
        {u"Phone1", practitioner.m_sPhone1},
        {u"Phone2", practitioner.m_sPhone2},
        {u"Fax", practitioner.m_sFax},
        {u"Email", practitioner.m_sEmail},
    };
    // One write of the whole file, its owner's only: a crash leaves the previous practitioner or
    // the new one, never half of each, and nobody else reads it.
    platform::MarkOwnerOnlyProfile(file);
    const bool written = platform::EditProfileFile(file, [&keys](platform::ProfileDocument& document) {
        for (const auto& [key, value] : keys) document.Write(kSection, key, value);
    });
    if (!written) {
        ShowAccessDenied(file);
        return -1;
    }
    return 0;
}

PractitionerFind* CHeronMainDoc::FindFirstPractitioner(CQLDataPhysician& out) {
    auto find = std::make_unique<PractitionerFind>();
    find->folder = PractitionerFolder();
    if (!find->finder.FindFirst(find->folder + u"*.ini")) return nullptr;
    do {
        if (!CountsAsPractitioner(find->finder.Entry())) continue;
        ReadPractitioner(find->folder, find->finder.Entry().name, out);
        return find.release();
    } while (find->finder.FindNext());
    return nullptr;
}

int CHeronMainDoc::FindNextPractitioner(PractitionerFind* find, CQLDataPhysician& out) {
    if (!find) return -1;
    while (find->finder.FindNext()) {
        if (!CountsAsPractitioner(find->finder.Entry())) continue;
        ReadPractitioner(find->folder, find->finder.Entry().name, out);
        return 0;
    }
    return -1;
}

void CHeronMainDoc::CloseFind(PractitionerFind* find) {
    delete find;
}

int CHeronMainDoc::AssignPractitionerID(CQLDataPhysician& practitioner) {
    const CString folder = PractitionerFolder();
    platform::FileFinder finder;
    if (!finder.FindFirst(folder + u"*.ini")) {
        if (finder.Error() != ENOENT) return -1;
        practitioner.m_sPhysID = u"PRT00000001";
        return 0;
    }
    long long highest = 0;
    do {
        const platform::FindEntry& entry = finder.Entry();
        if (!CountsAsPractitioner(entry)) continue;
        if (ReadValue(folder + entry.name, u"Name", u"") == practitioner.m_sName) {
            // The same practitioner: saved under the existing file's identifier, whatever the
            // one in hand was (maybe none).
            practitioner.m_sPhysID = IdentifierOf(entry.name);
            return 1;
        }
        CString numberText = entry.name;
        const CString digits = numberText.TrimLeft(u"PRT").SpanIncluding(u"0123456789");
        long long number = 0;
        for (int i = 0; i < digits.GetLength() && number < 99999999999LL; ++i)
            number = number * 10 + (digits[i] - u'0');
        highest = std::max(highest, number);
    } while (finder.FindNext());
    practitioner.m_sPhysID.Format(u"PRT%.8lld", highest + 1);
    return 0;
}
