#pragma once
// The 26 columns of the bilevel modules' text export (Petrel on Tern, Bilevel on Morvane): a
// session a line, its mode columns by the settings snapshot's bilevel bit ("-" in the other mode),
// pressures in cmH2O whatever the user's unit, the date and time in the user's locale. Durations
// are written in total hours, so that a day of use is not dropped from the usage or the time in
// ramp. A module gives its session and settings classes and the three titles whose string ids
// differ between them.

#include <array>
#include <cmath>

#include "modules/kit/data/TextExport.h"
#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

namespace modkit {

struct BilevelExportTitles {
    UINT number;
    UINT apneas;
    UINT hypopneas;
};

namespace detail {

template <class Session>
bool IsBilevelSession(const Session& s) {
    return s.GetSessionSettings().IsBilevelEnabled();
}

template <class Session>
CString CpapOnly(const Session& s, const CString& cell) {
    return IsBilevelSession(s) ? CString(u"-") : cell;
}

template <class Session>
CString BilevelOnly(const Session& s, const CString& cell) {
    return IsBilevelSession(s) ? cell : CString(u"-");
}

inline CString Count(unsigned value) {
    return ExportCell(u"%d", static_cast<int>(value));
}

inline long long WholeMinutes(const COleDateTimeSpan& span) {
    return std::llround(static_cast<double>(span) * 24 * 60);
}

}  // namespace detail

template <class Session, class Settings>
std::array<TextColumn<Session>, 26> BilevelExportColumns(const BilevelExportTitles& titles) {
    using detail::BilevelOnly;
    using detail::Count;
    using detail::CpapOnly;
    using detail::WholeMinutes;
    return {{
        {titles.number, [](const Session& s) { return Count(s.GetNumber()); }},
        {2490, [](const Session& s) { return ExportSessionState(s.GetState()); }},
        {2491, [](const Session& s) { return s.GetDateTime().Format(VAR_DATEVALUEONLY, LOCALE_USER_DEFAULT); }},
        {2492, [](const Session& s) { return s.GetDateTime().Format(VAR_TIMEVALUEONLY, LOCALE_USER_DEFAULT); }},
        {2493, [](const Session& s) { return FormatTotalHoursMinutes(WholeMinutes(s.GetGlobalDuration())); }},
        {2443, [](const Session& s) { return FormatTotalHoursMinutes(WholeMinutes(s.GetUsingDuration())); }},
        {2260, [](const Session& s) { return ExportCell(u"%01d", static_cast<int>(s.GetTempsEnInfo01())); }},
        {2852, [](const Session& s) { return FormatTotalHoursMinutes(s.GetTimeInRampe()); }},
        {2138, [](const Session& s) { return ExportCell(u"%01d", static_cast<int>(s.GetFrequenceMoyenneSeance())); }},
        {2342, [](const Session& s) { return ExportCell(u"%.02f", s.GetFuitemoyenneSeance() / 100.0); }},
        {titles.apneas, [](const Session& s) { return Count(s.GetNombrePauseSncObs() + s.GetNombrePauseSncCent()); }},
        {titles.hypopneas,
         [](const Session& s) { return Count(s.GetNombreHypopneeSncObs() + s.GetNombreHypopneeSncCent()); }},
        {2523, [](const Session& s) { return Count(s.GetCompteurChangeReglage()); }},
        {2495,
         [](const Session& s) {
             CString mode;
             s.GetSessionSettings().GetPilotModeString(mode);
             return mode;
         }},
        {2497, [](const Session& s) { return CpapOnly(s, ExportTenths(s.GetPressionCPAP())); }},
        {2669, [](const Session& s) { return CpapOnly(s, ExportTenths(s.GetPressionCPAPPatient())); }},
        {2650, [](const Session& s) { return BilevelOnly(s, ExportTenths(s.GetEPAPSetting())); }},
        {2649, [](const Session& s) { return BilevelOnly(s, ExportTenths(s.GetIPAPSetting())); }},
        {2651, [](const Session& s) { return BilevelOnly(s, ExportCell(u"%01d", s.GetBackUpFrequency() / 10)); }},
        {2655,
         [](const Session& s) {
             CString ratio;
             Settings::GetIERatioString(s.GetItoEQuotient(), ratio);
             return BilevelOnly(s, ratio);
         }},
        {2654, [](const Session& s) { return BilevelOnly(s, Count(s.GetRiseTime())); }},
        {2631, [](const Session& s) { return BilevelOnly(s, Count(s.GetSensibiliteInspiBil())); }},
        {2633, [](const Session& s) { return BilevelOnly(s, Count(s.GetSensibiliteExpiBil())); }},
        {2571, [](const Session& s) { return ExportCell(u"%dmin", static_cast<int>(s.GetRampDuration())); }},
        {2666, [](const Session& s) { return ExportCell(u"%dmin", static_cast<int>(s.GetMaxRampTime())); }},
        {2667, [](const Session& s) { return ExportTenths(s.GetConfortPressure()); }},
    }};
}

}  // namespace modkit
