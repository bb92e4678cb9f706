#pragma once
// What the patient list shows: the identities of the registry of a patient root, read once, and
// the rows of the current choice (all, one initial letter, a name search, the patients of one
// practitioner) in the current order. The deleted patients ("####" folders) are a list of their
// own. No window: the list page, its printing and the benchmarks share it.

#include <vector>

#include "heron/data/CPUIDIdentity.h"
#include "platform/core/CString.h"

class PatientListModel {
public:
    enum Column { kLastName = 0, kFirstName, kBirthDate, kPatientId, kDevice, kSerialNumber, kColumnCount };
    enum class Choice { All, Letter, Search, Practitioner, Deleted };
    // Column titles, in column order.
    static constexpr UINT kColumnTitles[kColumnCount] = {2449, 2450, 2006, 2024, 2075, 2483};

    // A fresh registry of the root, loaded; its identities replace the model's and every row
    // shows. The registry's Load answer (0, or -1 with nothing listed).
    int Load(const CString& root);
    // Takes identities as they are (the tests and benchmarks).
    void SetIdentities(std::vector<CPUIDIdentity> identities);

    void ShowAll();
    // 1 = A ... 26 = Z: last names beginning with that letter, ignoring case; 0 shows all.
    void FilterByLetter(int letter);
    // Last names beginning with the text, ignoring case.
    void SearchLastName(const CString& text);
    // The patients one of whose three practitioners has that name (ignoring case); each record
    // is read once. A record that does not load keeps its patient out.
    void FilterByPractitioner(const CString& name);
    // The "####" folders of the root, each with what its record tells; read only.
    void LoadDeleted(const CString& root);
    // Ascending by the column (dates by date, an unknown date first); ties keep their order.
    void SortBy(int column);

    Choice GetChoice() const { return m_choice; }
    int GetLetter() const { return m_letter; }
    int GetSortColumn() const { return m_sortColumn; }
    const std::vector<const CPUIDIdentity*>& Rows() const { return m_rows; }
    const std::vector<CPUIDIdentity>& Identities() const { return m_identities; }
    const CString& GetRoot() const { return m_root; }

    // The text of a column for one identity, as the list and the printed list show it: the
    // device by its model name in the interface language.
    static CString ColumnText(const CPUIDIdentity& identity, int column);

private:
    template <class Keep>
    void Filter(Choice choice, Keep keep);
    void Resort();

    CString m_root;
    std::vector<CPUIDIdentity> m_identities;
    std::vector<const CPUIDIdentity*> m_rows;
    Choice m_choice = Choice::All;
    int m_letter = 0;
    int m_sortColumn = -1;
};
