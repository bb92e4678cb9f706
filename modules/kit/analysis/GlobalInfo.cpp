/*
 * Works out the figures and texts a report prints about a patient from raw dates, bytes and notes.
 * GlobalPeriod passes its dates through IsKnown before any arithmetic, then compares whole days.
 * ReadPatientBlock and NoteLines walk their input once, character by character, and nothing is
 * kept between calls.
 */
#include "modules/kit/analysis/GlobalInfo.h"

#include <cmath>

#include "plover/patient/PatientInformations.h"

namespace modkit {

namespace {

// Whole days of the date's value: the day it falls on.
double Day(const CMyOleDateTime& date) {
    return std::floor(static_cast<DATE>(date));
}

}  // namespace

bool IsKnown(const CMyOleDateTime& date) {
    return date.GetStatus() == COleDateTime::valid && date != CMyOleDateTime();
}

bool IsKnown(const CMyOleDateTimeSpan& span) {
    return span.GetStatus() == COleDateTimeSpan::valid;
}

int GlobalPeriod(bool anySession, const CMyOleDateTime& firstCompliance, const CMyOleDateTime& lastEnd) {
    // Without the dates there is no period to count nights in.
    if (!anySession || !IsKnown(firstCompliance) || !IsKnown(lastEnd)) return -1;
    const CMyOleDateTimeSpan halfDay(0, 12, 0, 0);
    // Moving both dates back twelve hours puts an evening and the morning after it on one day. A
    // first compliance on the 1st at 22:00 and an end on the 3rd at 07:00 fall on the 1st and the
    // 2nd, so 2 - 1 + 1 = 2 nights.
    const double nights = Day(lastEnd - halfDay) - Day(firstCompliance - halfDay) + 1;
    return nights < 1 ? 1 : static_cast<int>(nights);
}

DeviceIdentity ReadPatientBlock(const CByteArray& block) {
    DeviceIdentity identity;
    const std::size_t size = static_cast<std::size_t>(block.GetSize());
    std::size_t at = 0;
    auto field = [&](CString& text, int characters) {
        bool ended = false;
        // The offset moves on two bytes per character even after the zero or past the end of the
        // block, which keeps the next field at its fixed place.
        for (int i = 0; i < characters; ++i, at += 2) {
            if (at + 1 >= size) continue;
            const char16_t c =
                static_cast<char16_t>(block[static_cast<INT_PTR>(at)] << 8 | block[static_cast<INT_PTR>(at + 1)]);
            if (c == 0) ended = true;
            if (!ended) text += c;
        }
    };
    field(identity.lastName, PatientInformations::GetMaxByteLastName());
    field(identity.firstName, PatientInformations::GetMaxByteFirstName());
    field(identity.sleepSpecialist, PatientInformations::GetMaxByteSpeDoctor());
    field(identity.generalPractitioner, PatientInformations::GetMaxByteGenDoctor());
    return identity;
}

std::vector<CString> NoteLines(const CString& notes) {
    std::vector<CString> lines;
    CString line;
    for (int i = 0; i < notes.GetLength(); ++i) {
        const char16_t c = notes[i];
        if (c == u'\r' || c == u'\n') {
            // The empty text between \r and \n is dropped, so the pair ends one line.
            if (!line.IsEmpty()) lines.push_back(line);
            line.Empty();
        } else {
            line += c;
        }
    }
    if (!line.IsEmpty()) lines.push_back(line);
    return lines;
}

}  // namespace modkit
