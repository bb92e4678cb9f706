// What the analysis view's print caddy holds: the patient's two pages and the six reports, the
// pressure report fifth; the documents themselves are the Morvane caddy road's.

#include "modules/osprey/analysis/COspreyAnalysis.h"

namespace osprey {

const modkit::morvane::CaddyOutputConfig& COspreyAnalysis::Outputs() {
    // The weight only above 0, the home cell phone one label and a half, the values 20 points
    // right of the widest label drawn; the notes page needs only the patient; the names trimmed
    // ("Martin,.txt").
    static const modkit::morvane::CaddyOutputConfig outputs{
        modkit::morvane::MorvaneCaddyItems({PRINT_PRESSURE, u"Pressure", AR_PRESSURE}),
        {},
        false,
        modkit::TextNameBlanks::kTrim,
    };
    return outputs;
}

}  // namespace osprey
