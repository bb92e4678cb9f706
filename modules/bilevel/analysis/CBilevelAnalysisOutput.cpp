// What the analysis view's print caddy holds: the patient's two pages and the six reports, the
// respiratory-rate report fifth; the documents themselves are the Morvane caddy road's.

#include "modules/bilevel/analysis/CBilevelAnalysis.h"

namespace bilevel {

const modkit::morvane::CaddyOutputConfig& CBilevelAnalysis::Outputs() {
    static const modkit::morvane::CaddyOutputConfig outputs{
        modkit::morvane::MorvaneCaddyItems({PRINT_RESPIRATORY, u"Respiratory", AR_RESPIRATORY_RATE}),
        // The weight only above 0, the home cell phone one label and a half; the values 50
        // points right of the widest label the page lists.
        {false, 1.5, modkit::morvane::ValueColumn::kListedLabels},
        // The notes page only with data shown; either name may be missing: "Martin, .txt",
        // ", Claire - Waveforms - ....pdf".
        true,
        modkit::TextNameBlanks::kKeep,
    };
    return outputs;
}

}  // namespace bilevel
