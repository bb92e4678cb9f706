/*
 * Reads the identities of a patient root into a vector and keeps a second vector of pointers to
 * those that pass the current choice, in the current order. Each choice goes through Filter, which
 * rebuilds the pointers and then calls Resort, so a chosen sort column outlasts a change of
 * filter. The pointers lead into the identity vector, so code that replaces that vector must run
 * Filter before the rows are used again. Replacing the identities also drops the sort column.
 */
#include "heron/patients/PatientListModel.h"

#include <algorithm>

#include "common/records/CQLDataPatient.h"
#include "heron/registry/CPUIDFinder.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/FileSystem.h"

namespace {

// An empty start matches every text, so a search for nothing keeps all rows. "Martin" passes for
// "mar"; a text shorter than the start fails on length alone.
bool BeginsWithNoCase(const CString& text, const CString& start) {
    return text.GetLength() >= start.GetLength() && text.Left(start.GetLength()).CompareNoCase(start) == 0;
}

bool HasPractitioner(const CQLDataPatient& record, const CString& name) {
    // Empty slots are skipped, otherwise an empty name would match each record with a free slot.
    for (const CQLDataPhysician* p : {&record.m_Physician1, &record.m_Physician2, &record.m_Physician3})
        if (!p->m_sName.IsEmpty() && p->m_sName.CompareNoCase(name) == 0) return true;
    return false;
}

// Code-unit order, as the smart list sorts its own text columns.
bool TextLess(const CString& a, const CString& b) {
    // Plain code units put capitals before small letters: "Zola" comes before "adam", since Z is
    // 0x5A and a is 0x61.
    return a.view() < b.view();
}

}  // namespace

int PatientListModel::Load(const CString& root) {
    m_root = root;
    CPUIDFinder finder(root);
    std::vector<CPUIDIdentity> identities;
    const int result = finder.Load();
    // Any other answer leaves the vector empty, and it is still handed over below, so a failed
    // load clears the old list instead of keeping it.
    if (result == 0) {
        identities.reserve(static_cast<std::size_t>(finder.GetCount()));
        CPUIDIdentity identity;
        for (int r = finder.GetFirstIdentity(identity); r == 0; r = finder.GetNextIdentity(identity))
            identities.push_back(identity);
    }
    SetIdentities(std::move(identities));
    return result;
}

void PatientListModel::SetIdentities(std::vector<CPUIDIdentity> identities) {
    m_identities = std::move(identities);
    m_sortColumn = -1;
    ShowAll();
}

template <class Keep>
void PatientListModel::Filter(Choice choice, Keep keep) {
    m_choice = choice;
    m_rows.clear();
    for (const CPUIDIdentity& identity : m_identities)
        if (keep(identity)) m_rows.push_back(&identity);
    Resort();
}

void PatientListModel::ShowAll() {
    m_letter = 0;
    Filter(Choice::All, [](const CPUIDIdentity&) { return true; });
}

void PatientListModel::FilterByLetter(int letter) {
    if (letter < 1 || letter > 26) {
        ShowAll();
        return;
    }
    m_letter = letter;
    const CString start(static_cast<char16_t>(u'A' + letter - 1));
    Filter(Choice::Letter, [&](const CPUIDIdentity& i) { return BeginsWithNoCase(i.GetLastName(), start); });
}

void PatientListModel::SearchLastName(const CString& text) {
    m_letter = 0;
    Filter(Choice::Search, [&](const CPUIDIdentity& i) { return BeginsWithNoCase(i.GetLastName(), text); });
}

void PatientListModel::FilterByPractitioner(const CString& name) {
    m_letter = 0;
    Filter(Choice::Practitioner, [&](const CPUIDIdentity& i) {
        // Loads the record of each identity in turn, so the time grows with the registry; m_root
        // must be the root the identities came from.
        CQLDataPatient record(i.GetPUID(), m_root);
        return record.Load() == 0 && HasPractitioner(record, name);
    });
}

void PatientListModel::LoadDeleted(const CString& root) {
    m_root = root;
    std::vector<CPUIDIdentity> deleted;
    platform::FileFinder finder;
    CString folder = root;
    if (!folder.IsEmpty() && folder.Right(1) != u"/") folder += u"/";
    if (finder.FindFirst(folder + u"*")) {
        do {
            const platform::FindEntry& entry = finder.Entry();
            // In a do-while, continue goes to the FindNext test, so a skipped entry still moves
            // the search on.
            if (!entry.IsFolder() || entry.name.Left(4) != CQLDataPatient::kDeletedMark) continue;
            const CString plain = entry.name.Mid(4);
            if (!platform::IsSafeName(entry.name) || !platform::IsSafeName(plain)) continue;
            CQLDataPatient record(entry.name, root);
            // A record that does not load still names its folder.
            if (record.Load() != 0) record.m_PatientInfo.Clear();
            // Stays -1 with an empty serial number when no equipment change has state 0; the first
            // one that has it, in list order, supplies both.
            DeviceType type = static_cast<DeviceType>(-1);
            CString serial;
            for (POSITION pos = record.m_lstEquipmentChange.GetHeadPosition(); pos;) {
                const CQLDataEquipmentChange& change = record.m_lstEquipmentChange.GetNext(pos);
                if (change.m_nState != 0) continue;
                type = static_cast<DeviceType>(change.m_nDeviceType);
                serial = change.m_sSerialNumber;
                break;
            }
            const CQLDataPatientInfo& info = record.m_PatientInfo;
            // The whole folder name, mark included, becomes the identifier, so a caller that shows
            // it has to cut the first four characters.
            deleted.emplace_back(info.m_sLastName, info.m_sFirstName, info.m_dtBirthDate, info.m_sMaidenName,
                                 entry.name, serial, type);
        } while (finder.FindNext());
    }
    m_identities = std::move(deleted);
    m_sortColumn = -1;
    m_letter = 0;
    Filter(Choice::Deleted, [](const CPUIDIdentity&) { return true; });
}

void PatientListModel::SortBy(int column) {
    if (column < 0 || column >= kColumnCount) return;
    // The sort is stable and works on the present rows: sorting by first name and then by last
    // name leaves namesakes in first-name order, until a filter rebuilds the rows and applies the
    // last column alone.
    m_sortColumn = column;
    Resort();
}

void PatientListModel::Resort() {
    if (m_sortColumn < 0) return;
    const int column = m_sortColumn;
    if (column == kBirthDate) {
        const auto key = [](const CPUIDIdentity* i) {
            const CMyOleDateTime date = i->GetBirthDate();
            // An invalid date becomes a number below any real date, which puts those rows first
            // and keeps the comparison consistent.
            return date.GetStatus() == COleDateTime::valid ? static_cast<double>(date.m_dt) : -1e300;
        };
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [&](const CPUIDIdentity* a, const CPUIDIdentity* b) { return key(a) < key(b); });
        return;
    }
    // The texts once each, not once a comparison: model names come from the text table.
    std::vector<std::pair<CString, const CPUIDIdentity*>> keyed;
    keyed.reserve(m_rows.size());
    for (const CPUIDIdentity* row : m_rows) keyed.emplace_back(ColumnText(*row, column), row);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return TextLess(a.first, b.first); });
    for (std::size_t k = 0; k < keyed.size(); ++k) m_rows[k] = keyed[k].second;
}

CString PatientListModel::ColumnText(const CPUIDIdentity& identity, int column) {
    switch (column) {
        case kLastName:
            return identity.GetLastName();
        case kFirstName:
            return identity.GetFirstName();
        case kBirthDate: {
            const CMyOleDateTime date = identity.GetBirthDate();
            return date.GetStatus() == COleDateTime::valid ? date.FormatDate() : CString();
        }
        case kPatientId:
            return identity.GetPUID();
        case kDevice:
            return heron::ModelName(identity.GetDeviceType());
        case kSerialNumber:
            return identity.GetSerialNumber();
        default:
            return CString();
    }
}
