// Arbitrary bytes as the patient-record files: the first byte picks the file, the rest is its
// contents. 0: a patient's scrambled record (every component: identity, follow-up periods,
// device assignments, practitioners, insurance, downloads); 1: a practitioner's file; 2: an
// insurance file; 3: a patient record's body unscrambled, read straight from memory. A file
// is refused (and the record left as it was) or read; one that was read must save and read
// back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/records/CQLDataPatient.h"
#include "common/records/RecordFiles.h"
#include "fuzz/FuzzSupport.h"
#include "heron/resources/ProgramResources.h"
#include "platform/core/CFile.h"

namespace {

const CString kPatient = u"P0001";
const CString kPhysician = u"PHY00000001";
const CString kInsurance = u"INS00000001";

CString Root() {
    return CString::FromUtf8(fuzz::ScratchFolder());
}

void Write(const CString& path, const std::uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(std::filesystem::path(path.ToUtf8()).parent_path());
    fuzz::WriteFile(path.ToUtf8(), data, size);
}

// Compared as archived: the framework's dates of invalid status are equal to nothing.
std::vector<BYTE> Stored(CQLDataPatient& patient) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        patient.Serialize(ar, CQLDataPatient::kVersion);
    }
    return file.Data();
}

void Patient(const std::uint8_t* data, std::size_t size) {
    CQLDataPatient patient(kPatient, Root());
    CString path;
    if (!patient.GetRecordFilePath(path)) std::abort();
    Write(path, data, size);
    if (patient.Load() != 0) return;
    if (patient.Save(false) != 0) std::abort();
    CQLDataPatient back(kPatient, Root());
    if (back.Load() != 0 || Stored(back) != Stored(patient)) std::abort();
}

void Physician(const std::uint8_t* data, std::size_t size) {
    CString path;
    if (!CQLDataPhysician::FilePath(kPhysician, path)) std::abort();
    Write(path, data, size);
    CQLDataPhysician physician(kPhysician);
    if (physician.Load() != 0) return;
    if (physician.Save() != 0) std::abort();
    CQLDataPhysician back(kPhysician);
    if (back.Load() != 0 || back != physician) std::abort();
}

void Insurance(const std::uint8_t* data, std::size_t size) {
    const CString path = Root() + u"INS/" + kInsurance + u".dat";
    Write(path, data, size);
    CQLDataInsuranceInfo insurance(kInsurance, Root());
    if (insurance.Load() != 0) return;
    if (insurance.Save() != 0) std::abort();
    CQLDataInsuranceInfo back(kInsurance, Root());
    if (back.Load() != 0 || back != insurance) std::abort();
}

void Body(const std::uint8_t* data, std::size_t size) {
    CMemFile file(data, size);
    CQLDataPatient patient(kPatient, Root());
    try {
        CArchive ar(&file, CArchive::load);
        patient.Serialize(ar, CQLDataPatient::kVersion);
    } catch (CException* e) {
        e->Delete();
    }
    patient.SortFollowUp();
    CQLDataObservance observance;
    patient.GetFirstObservance(observance);
    patient.GetLastObservance(observance);
    CString freeNotes, techNotes;
    patient.GetAllNotes(freeNotes, techNotes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    heron::RegisterStringTable();
    fuzz::SilenceReports();
    if (!records::SetRecordsFolder(Root())) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    switch (data[0] % 4) {
        case 0:
            Patient(data + 1, size - 1);
            break;
        case 1:
            Physician(data + 1, size - 1);
            break;
        case 2:
            Insurance(data + 1, size - 1);
            break;
        default:
            Body(data + 1, size - 1);
            break;
    }
    return 0;
}
