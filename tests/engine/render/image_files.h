#pragma once
// Tiny pictures written and read back by the drawing tests.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace canopy::test {

// Writes a w x h PNG whose pixel (x, y) is pixel(x, y) as 0xAARRGGBB.
inline bool writePng(const std::string& file, int w, int h, const std::function<std::uint32_t(int, int)>& pixel) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = pixel(x, y);
    const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline void writeText(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
inline std::string readText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A picture read back, pixels as 0xAARRGGBB.
class Picture {
public:
    explicit Picture(const std::string& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    std::uint32_t at(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
    }
    // RGB only, as "#RRGGBB".
    std::string hex(int x, int y) const {
        char buf[8];
        std::snprintf(buf, sizeof buf, "#%06X", at(x, y) & 0xFFFFFFu);
        return buf;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

}  // namespace canopy::test
