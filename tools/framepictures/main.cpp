// Writes the framed-button pictures into the folder given (the build's "bin/image/").

#include <iostream>
#include <string>

#include "tools/framepictures/FramePictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: frame_pictures <folder>\n";
        return 2;
    }
    std::string error;
    if (!framepictures::WriteFramePictures(argv[1], error)) {
        std::cerr << "frame_pictures: " << error << "\n";
        return 1;
    }
    return 0;
}
