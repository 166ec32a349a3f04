#pragma once
// Saving what the view shows to a PNG file; the drawing module provides it.
#include <string>

namespace canopy {

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Saves the last drawn frame; false with `error` set when it cannot.
    virtual bool saveCapture(const std::string& pngFile, std::string& error) = 0;
};

}  // namespace canopy
