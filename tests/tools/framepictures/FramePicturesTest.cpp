// The framed-button pictures: drawn on the key colour with a light face, one look a state, and
// written by the build beside the program (where the programs and tests run from).

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/FileSystem.h"
#include "tests/support/Shots.h"
#include "tools/framepictures/FramePictures.h"

namespace {

using framepictures::DrawFrame;
using framepictures::kFrames;
using framepictures::kKey;
using framepictures::kStates;
using framepictures::State;

// Tells a blend by strong red and blue with weak green; the key colour itself is excluded, as it
// is a proper background.
bool Pinkish(QRgb p) {
    // A pixel blended with the key would be drawn as a pink fringe, not left out.
    return p != kKey && qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 150;
}

// Checks each frame in each state at chosen points, then scans every pixel for a fringe.
TEST(FramePictures, EachStateIsARoundedFaceOnTheKeyColourWithNoFringe) {
    for (const auto& frame : kFrames)
        for (const auto& file : kStates) {
            const QImage image = DrawFrame(frame.width, frame.height, file.state);
            const std::string name = std::string(frame.name) + file.suffix;
            // Stops here on a wrong size, since the points below are worked out from the frame's
            // size and could fall outside the image.
            ASSERT_EQ(image.size(), QSize(frame.width, frame.height)) << name;
            // Corners left out, edges' middles and the centre drawn.
            for (QPoint corner : {QPoint(0, 0), QPoint(frame.width - 1, 0), QPoint(0, frame.height - 1),
                                  QPoint(frame.width - 1, frame.height - 1)})
                EXPECT_EQ(image.pixel(corner), kKey) << name;
            for (QPoint drawn :
                 {QPoint(frame.width / 2, 0), QPoint(0, frame.height / 2), QPoint(frame.width / 2, frame.height / 2)})
                EXPECT_NE(image.pixel(drawn), kKey) << name;
            // A light face, on which the black label reads.
            const QRgb centre = image.pixel(frame.width / 2, frame.height / 2);
            // qGray runs from 0 to 255, so 170 asks for a face well into the light third.
            EXPECT_GT(qGray(centre), 170) << name;
            int fringe = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) fringe += Pinkish(image.pixel(x, y));
            EXPECT_EQ(fringe, 0) << name;
        }
}

// Saves a sheet to look at, then compares the states by program.
TEST(FramePictures, TheFourStatesOfAClassLookDifferent) {
    // A sheet of every picture, the states side by side, on a page-like grey.
    QImage sheet(4 * 500, static_cast<int>(kFrames.size()) * 40, QImage::Format_RGB888);
    sheet.fill(QColor(228, 233, 235));
    QPainter painter(&sheet);
    for (std::size_t f = 0; f < kFrames.size(); ++f)
        for (std::size_t s = 0; s < kStates.size(); ++s) {
            // A format with alpha is needed, because the key pixels are made transparent below.
            QImage face =
                DrawFrame(kFrames[f].width, kFrames[f].height, kStates[s].state).convertToFormat(QImage::Format_ARGB32);
            // Setting the alpha bits before comparing makes the test depend on colour alone. The
            // value 0 is fully transparent, so the sheet's grey shows at the corners as a page
            // would.
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x)
                    if ((face.pixel(x, y) | 0xFF000000) == kKey) face.setPixel(x, y, 0);
            // Each picture has a cell of 500 by 40 pixels and sits 5 pixels in: state 1 of frame 2
            // is drawn at (505, 85).
            painter.drawImage(static_cast<int>(s) * 500 + 5, static_cast<int>(f) * 40 + 5, face);
        }
    // The painter must let go of the sheet before it is saved.
    painter.end();
    EXPECT_TRUE(shots::Save(sheet, "frame-pictures.png"));

    // Starting b after a compares each pair of states once and never a state with itself.
    for (const auto& frame : kFrames)
        for (std::size_t a = 0; a < kStates.size(); ++a)
            for (std::size_t b = a + 1; b < kStates.size(); ++b)
                EXPECT_NE(DrawFrame(frame.width, frame.height, kStates[a].state),
                          DrawFrame(frame.width, frame.height, kStates[b].state))
                    << frame.name << " " << kStates[a].suffix << " " << kStates[b].suffix;
}

// Reads the files the build has left, so it fails if the pictures were not written or no longer
// match what DrawFrame draws.
TEST(FramePictures, TheBuildPutsEveryPictureInTheProgramsImageFolder) {
    const std::filesystem::path folder = std::filesystem::path(platform::ProgramFolder().ToUtf8()) / "image";
    for (const auto& frame : kFrames)
        for (const auto& file : kStates) {
            const std::filesystem::path path = folder / (std::string(frame.name) + file.suffix);
            QImage image(QString::fromStdString(path.string()), "BMP");
            ASSERT_FALSE(image.isNull()) << path;
            // QImage's comparison takes the pixel format into account, so the loaded file is
            // converted before it is compared.
            EXPECT_EQ(image.convertToFormat(QImage::Format_RGB888), DrawFrame(frame.width, frame.height, file.state))
                << path;
        }
}

TEST(FramePictures, AFolderThatCannotBeMadeIsToldAndNothingClaimed) {
    QTemporaryDir dir;
    // A plain file stands where a parent folder is needed, so "image" cannot be made under it
    // whatever rights the test runs with.
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "a-file";
    // The stream is a temporary and closes at the end of the statement, so the file exists before
    // the call below.
    std::ofstream(file) << "x";
    std::string error;
    EXPECT_FALSE(framepictures::WriteFramePictures(file / "image", error));
    // The message must name the path, so that a user can tell which folder failed.
    EXPECT_NE(error.find("a-file"), std::string::npos) << error;
    // Cleared so that any text shown by the next check comes from the second call.
    error.clear();
    ASSERT_TRUE(framepictures::WriteFramePictures(std::filesystem::path(dir.path().toStdString()) / "image", error))
        << error;
    // The test never creates "image" here, so finding a picture shows that the call makes the
    // folder as well.
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(dir.path().toStdString()) / "image" / "but_frame12u.bmp"));
}

}  // namespace
