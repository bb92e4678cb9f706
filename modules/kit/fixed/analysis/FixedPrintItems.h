#pragma once
// The four items of the fixed-pressure views' documents (patient page, notes, night calendar,
// synthesis report): the calendar draws itself where it stands, the view writes the other three
// from the running position.

#include "common/graphs/CNightCalendar.h"
#include "common/reports/PrintItem.h"

class CPDFDocument;

namespace modkit::fixed {

template <class View>
using PageWriter = void (View::*)(CPDFDocument& doc, double& y);

template <class View>
void ExportFixedPrintItem(View& view, CNightCalendar& calendar, CPDFDocument& doc, double& y, int type,
                          PageWriter<View> patient, PageWriter<View> notes, PageWriter<View> synthesis) {
    switch (type) {
        case PRINT_INFO:
            (view.*patient)(doc, y);
            break;
        case PRINT_NOTES:
            (view.*notes)(doc, y);
            break;
        case PRINT_CALENDAR:
            calendar.ExportPDF(&doc);
            break;
        case PRINT_SYNTHESIS:
            (view.*synthesis)(doc, y);
            break;
        default:
            break;
    }
}

}  // namespace modkit::fixed
