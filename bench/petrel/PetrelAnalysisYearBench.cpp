// A year in the bilevel analysis view, from the tests' fixture builder (365 nights of 6 to 9 hours
// of a MapleST, every third one in two sessions, a settings change a month). The floor of the
// intake is the year's sessions parsed from their records. The year holds no flow recording: the
// flow report and its item are not measured here.

#include <memory>
#include <vector>

#include "bench/AnalysisYear.h"
#include "modules/petrel/data/CTernBilSession.h"
#include "tests/modules/petrel/analysis/AnalysisFrame.h"
#include "tests/modules/petrel/analysis/MonthOfNights.h"

namespace {

using petrel::CTernBilAnalysis;
using petrel::CTernBilData;

// The year's sessions, parsed from their records, in a data object of a MapleST.
std::unique_ptr<CTernBilData> YearData(const std::vector<petrel_test::Bytes>& records) {
    auto data = std::make_unique<CTernBilData>();
    data->SetDeviceType(SOMNIVALE_MAPLEST);
    int number = 1;
    for (const petrel_test::Bytes& record : records) {
        auto* session =
            new petrel::CTernBilSession(number++, record.data(), static_cast<int>(record.size()), nullptr, 0, 1);
        session->GetSessionSettings().SetDeviceType(SOMNIVALE_MAPLEST);
        data->AddSession(session, false);
    }
    return data;
}

struct PetrelYear {
    using Analysis = CTernBilAnalysis;
    using Data = CTernBilData;
    using Frame = petrel_analysis_test::AnalysisFrame;
    static constexpr const char* kFolder = "heron-petrel-year-bench-";
    static constexpr const char* kPdfName = "petrel-year.pdf";
    static constexpr const char16_t* kTemplatePrefix = u"Bil_";

    PetrelYear() {
        for (const petrel_test::BilNight& n : petrel_test::AYearOfNights()) {
            const petrel_test::Bytes blocks = petrel_test::BilBlocks(n);
            records.push_back(petrel_test::Join({petrel_test::BilHeader(n, blocks), blocks}));
        }
    }
    std::unique_ptr<Data> Fresh() const { return YearData(records); }
    double ParseMs() const {
        std::unique_ptr<Data> data;
        return bench::Milliseconds([&] { data = YearData(records); });
    }
    void Patient(CQLDataPatient& patient) const {
        patient.m_PatientInfo.m_sLastName = u"Marchetti";
        patient.m_PatientInfo.m_sFirstName = u"Lucia";
        patient.m_PatientInfo.m_sFreeNotes = u"Mask changed to nasal pillows";
    }
    static std::vector<int> Reports() {
        return {petrel::AR_GLOBAL_INFO, petrel::AR_SETTINGS, petrel::AR_SYNTHESIS, petrel::AR_RESPIRATORY_RATE,
                petrel::AR_WAVEFORMS};
    }
    static std::vector<modkit::PrintItemKey> PrintKeys() {
        return {{PRINT_INFO, u"Info", 1},
                {PRINT_NOTES, u"Notes", 1},
                {PRINT_CALENDAR, u"Calendar", 1},
                {PRINT_SYNTHESIS, u"Synthesis", 1},
                {PRINT_RESPIRATORY, u"Respiratory", 1},
                {PRINT_RESPIRATORY_G, u"RespiratoryG", 1},
                {PRINT_WAVEFORMS, u"Waveforms", 1},
                {PRINT_WAVEFORMS_G, u"WaveformsG", 1},
                {PRINT_FLOW_HR, u"FlowHR", 1},
                {PRINT_SETTINGS, u"Settings", 1},
                {PRINT_GLOBAL, u"Global", 1}};
    }
    static bool RebuildOwn(Analysis&, CWnd*) { return false; }

    std::vector<petrel_test::Bytes> records;
};

[[maybe_unused]] const int registered = bench::year::Register<PetrelYear>(petrel::AR_SYNTHESIS);

}  // namespace
