/*
 * Draws the button pictures pixel by pixel and saves them as BMP files. WriteFramePictures pairs
 * each size with each state, and DrawFrame paints one such pair in the colours LookOf picks.
 * Coverage measures how much of a pixel lies inside a rounded outline and Blend turns that share
 * into a colour, so inner edges come out smooth while the outer one is hard.
 */
#include "tools/framepictures/FramePictures.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace framepictures {
namespace {

struct Look {
    QRgb border;
    QRgb top;     // the fill's first row
    QRgb bottom;  // and its last
    QRgb ring;    // a second line inside the border; 0 for none
};

Look LookOf(State state) {
    switch (state) {
        case State::Down:
            return {qRgb(52, 86, 136), qRgb(184, 202, 228), qRgb(212, 223, 238), 0};
        case State::Hover:
            return {qRgb(52, 101, 164), qRgb(255, 255, 255), qRgb(208, 223, 242), qRgb(168, 196, 232)};
        case State::Disabled:
            return {qRgb(178, 180, 184), qRgb(242, 242, 242), qRgb(226, 226, 228), 0};
        // Up takes the return after the switch, and so would a value outside the enumeration.
        case State::Up:
            break;
    }
    return {qRgb(122, 138, 160), qRgb(255, 255, 255), qRgb(218, 226, 236), 0};
}

// Share of the pixel (x, y) inside the rounded rectangle inset by `inset` on every side, from a
// 4 x 4 grid of samples.
double Coverage(int x, int y, int width, int height, double inset, double radius) {
    const double left = inset, top = inset, right = width - inset, bottom = height - inset;
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4.0;
            const double py = y + (sy + 0.5) / 4.0;
            if (px < left || px > right || py < top || py > bottom) continue;
            // (cx, cy) is the nearest point of the rectangle through the four corner centres.
            // Beside a straight edge one of the differences is zero, so the radius test cuts only
            // at the corners.
            const double cx = std::clamp(px, left + radius, right - radius);
            const double cy = std::clamp(py, top + radius, bottom - radius);
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius) ++inside;
        }
    return inside / 16.0;
}

QRgb Blend(QRgb a, QRgb b, double t) {
    // Rounds to the nearest level: from 184 to 212 at t = 0.5 gives 198.
    const auto mix = [t](int p, int q) { return static_cast<int>(std::lround(p + (q - p) * t)); };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

}  // namespace

QImage DrawFrame(int width, int height, State state) {
    const Look look = LookOf(state);
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(QColor::fromRgb(kKey));
    // Heights of 24 and 30 both give 6: 24 / 4 is 6, and 30 / 4 = 7.5 is capped.
    const double radius = std::min(6.0, height / 4.0);
    for (int y = 0; y < height; ++y) {
        // A single row has no gradient, and the test keeps the division from being by zero.
        const QRgb fill = Blend(look.top, look.bottom, height > 1 ? static_cast<double>(y) / (height - 1) : 0.0);
        for (int x = 0; x < width; ++x) {
            // The outer edge is cut sharp: a pixel blended with the key would show as a pink fringe.
            if (Coverage(x, y, width, height, 0.0, radius) < 0.5) continue;
            QRgb colour = look.border;
            // qRgb sets the alpha byte to 255, so even a black ring would differ from 0.
            if (look.ring) {
                // Each layer goes over the last, from the outside in. The radius shrinks by as
                // much as the inset grows, so the corner arcs share one centre: 0 + 6, 1 + 5, 2 +
                // 4.
                colour = Blend(colour, look.ring, Coverage(x, y, width, height, 1.0, radius - 1.0));
                colour = Blend(colour, fill, Coverage(x, y, width, height, 2.0, radius - 2.0));
            } else {
                colour = Blend(colour, fill, Coverage(x, y, width, height, 1.0, radius - 1.0));
            }
            image.setPixel(x, y, colour);
        }
    }
    return image;
}

bool WriteFramePictures(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    // Six sizes in four states make 24 files. The first failure ends the run and leaves the files
    // written before it in place.
    for (const Frame& frame : kFrames)
        for (const StateFile& file : kStates) {
            const std::filesystem::path path = folder / (std::string(frame.name) + file.suffix);
            if (!DrawFrame(frame.width, frame.height, file.state).save(QString::fromStdString(path.string()), "BMP")) {
                error = path.string() + ": not written";
                return false;
            }
        }
    return true;
}

}  // namespace framepictures
