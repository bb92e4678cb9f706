/*
 * Draws the icons of the patient pages as 32 by 32 canvases and stores them as PNG data in the
 * program's resource table. Each drawing function starts from a white canvas and returns it
 * finished; registration draws them one after another and adds each under its own number. Shapes
 * paint over what was drawn before, so the order of the calls inside a function is part of the
 * picture.
 */
#include "heron/patients/PatientPictures.h"

#include "common/resources/PictureCanvas.h"
#include "heron/resources/ProgramResources.h"

namespace heron::patients {
namespace {

using common::resources::PictureCanvas;
using common::resources::Rgba;

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kNavy{30, 60, 120, 255};
constexpr Rgba kBlue{40, 90, 170, 255};
constexpr Rgba kOrange{230, 130, 30, 255};
constexpr Rgba kGrey{150, 150, 150, 255};
constexpr Rgba kPaper{245, 245, 250, 255};
constexpr Rgba kRed{200, 50, 40, 255};

// A pencil across the square, its point at the lower left.
PictureCanvas Edit(bool hovered) {
    PictureCanvas c(32, 32, kWhite);
    // The highlight goes down first, so the strokes that follow stay on top of it.
    if (hovered) c.FillRoundRect(1, 1, 31, 31, 5, {235, 240, 255, 255});
    c.Line(10, 22, 23, 9, 5, hovered ? kOrange : kBlue);
    c.Line(22, 8, 25, 11, 5, kNavy);
    c.FillTriangle(7.5, 25, 8.5, 19.5, 12.5, 23.5, {230, 200, 150, 255});
    c.FillTriangle(7, 25.5, 7.6, 23.3, 9.4, 24.9, kNavy);
    return c;
}

// A clock face: the patient's history in time.
PictureCanvas History(bool hovered) {
    PictureCanvas c(32, 32, kWhite);
    if (hovered) c.FillRoundRect(1, 1, 31, 31, 5, {235, 240, 255, 255});
    c.FillCircle(16, 16, 11, hovered ? kOrange : kBlue);
    // The white disc of radius 9 over the disc of radius 11 leaves a rim 2 wide; it also covers
    // the highlight inside the clock.
    c.FillCircle(16, 16, 9, kWhite);
    c.Line(16, 16, 16, 9.5, 2, kNavy);
    c.Line(16, 16, 21, 18, 2, kNavy);
    return c;
}

// A person with a plus sign.
PictureCanvas NewPatient() {
    PictureCanvas c(32, 32, kWhite);
    c.FillCircle(13, 10, 5, kBlue);
    c.FillRoundRect(4, 17, 22, 29, 6, kBlue);
    c.FillRect(22, 19, 30, 22, kOrange);
    c.FillRect(24, 16, 28, 25, kOrange);
    return c;
}

// A printer with a sheet coming out.
PictureCanvas Printer() {
    PictureCanvas c(32, 32, kWhite);
    c.FillRect(9, 3, 23, 12, kPaper);
    c.FillRoundRect(3, 11, 29, 23, 3, kNavy);
    // The sheet is drawn after the printer's body, which reaches down to 23, and so hides the body
    // from 19 on.
    c.FillRect(8, 19, 24, 30, kPaper);
    c.Line(11, 23, 21, 23, 1, kGrey);
    c.Line(11, 26, 19, 26, 1, kGrey);
    c.FillCircle(25, 14.5, 1.3, kOrange);
    return c;
}

// A folder crossed out.
PictureCanvas Deleted() {
    PictureCanvas c(32, 32, kWhite);
    c.FillRoundRect(3, 8, 15, 13, 2, {220, 170, 60, 255});
    c.FillRoundRect(3, 11, 29, 27, 2, {240, 195, 80, 255});
    c.Line(9, 14, 23, 26, 3, kRed);
    c.Line(23, 14, 9, 26, 3, kRed);
    return c;
}

// An open folder: a download opened on its own.
PictureCanvas Open(bool hovered) {
    PictureCanvas c(32, 32, kWhite);
    if (hovered) c.FillRoundRect(1, 1, 31, 31, 5, {235, 240, 255, 255});
    c.FillRoundRect(3, 7, 14, 12, 2, {220, 170, 60, 255});
    c.FillRoundRect(3, 10, 27, 26, 2, {220, 170, 60, 255});
    c.FillRect(8, 13, 24, 20, kPaper);
    // This triangle and the next share the edge from (6, 26) to (30, 15) and together make the
    // slanted front; both need the same colour, or the front would show as two halves.
    c.FillTriangle(6, 26, 10, 15, 30, 15, hovered ? kOrange : Rgba{240, 195, 80, 255});
    c.FillTriangle(6, 26, 26, 26, 30, 15, hovered ? kOrange : Rgba{240, 195, 80, 255});
    return c;
}

}  // namespace

void RegisterPatientPictures() {
    // The static's initialiser runs on the first call alone, so later calls add nothing.
    static const bool once = [] {
        platform::ResourceTable& table = heron::ProgramResources();
        const auto add = [&](UINT id, const PictureCanvas& c) {
            table.AddData(platform::ResourceType::Bitmap, id, c.ToPng());
        };
        add(IDB_ROW_EDIT, Edit(false));
        add(IDB_ROW_EDIT_HOVER, Edit(true));
        add(IDB_ROW_HISTORY, History(false));
        add(IDB_ROW_HISTORY_HOVER, History(true));
        add(IDB_BUTTON_NEW_PATIENT, NewPatient());
        add(IDB_BUTTON_PRINT, Printer());
        add(IDB_BUTTON_DELETED, Deleted());
        add(IDB_ROW_OPEN, Open(false));
        add(IDB_ROW_OPEN_HOVER, Open(true));
        return true;
    }();
    (void)once;
}

}  // namespace heron::patients
