#pragma once
// The program's framed-button pictures ("image/but_frame12u.bmp" and the rest beside the
// program), drawn at build time: a rounded rectangle with a light fill on the transparent key
// colour, one picture a state (up, down, hover, disabled) and a size a width class.

#include <QImage>
#include <array>
#include <filesystem>
#include <string>

namespace framepictures {

enum class State { Up, Down, Hover, Disabled };

struct Frame {
    const char* name;  // the file base, as the buttons name it
    int width;
    int height;
};

// One a width class: 0 a small square (the buttons that take their own pictures at once),
// 1 the pages' command and language buttons, 2 the analysis view's stop button, 3 a wider one of
// the same height, 4 and 5 as wide as their names say.
inline constexpr std::array<Frame, 6> kFrames{{
    {"but_frame00", 24, 24},
    {"but_frame12", 160, 24},
    {"but_frame30", 320, 30},
    {"but_frame50", 480, 30},
    {"but_frame160", 160, 28},
    {"but_frame256", 256, 28},
}};

struct StateFile {
    State state;
    const char* suffix;
};
inline constexpr std::array<StateFile, 4> kStates{{
    {State::Up, "u.bmp"},
    {State::Down, "d.bmp"},
    {State::Hover, "f.bmp"},
    {State::Disabled, "x.bmp"},
}};

// The key colour the buttons leave out: the parent shows there.
inline constexpr QRgb kKey = 0xFFFF00FF;

QImage DrawFrame(int width, int height, State state);
// Every picture of every class into `folder` (made when missing); false with `error` set when a
// file could not be written.
bool WriteFramePictures(const std::filesystem::path& folder, std::string& error);

}  // namespace framepictures
