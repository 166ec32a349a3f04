#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/atomic_file.h"
#include "engine/render/batch.h"
#include "engine/render/components.h"
#include "engine/render/drawable.h"
#include "engine/render/textures.h"
#include "engine/ui/ui_system.h"

namespace canopy {

namespace {
Uint8 channel(float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); }

GameObject* findCamera(Engine& engine) { return engine.scene.find("Main Camera"); }
}  // namespace

Renderer::Renderer(RenderSettings settings) : settings_(std::move(settings)) {
    width_ = settings_.offscreenWidth;
    height_ = settings_.offscreenHeight;
    viewHeight_ = settings_.viewHeight;
}

Renderer::~Renderer() {
    for (Drawable* d : drawables_) d->renderer_ = nullptr;
    batch_.reset();
    textures_.reset();
    if (offscreen_) SDL_DestroyRenderer(offscreen_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::attach(SDL_Renderer* target) {
    // Textures belong to one renderer; the next draw makes them anew.
    batch_.reset();
    textures_.reset();
    target_ = target;
}

bool Renderer::ensureTarget() {
    SDL_Renderer* r = target_;
    if (!r) {
        if (!offscreen_) {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(settings_.offscreenWidth, 1),
                                                      std::max(settings_.offscreenHeight, 1), 32, SDL_PIXELFORMAT_ARGB8888);
            if (surface_) offscreen_ = SDL_CreateSoftwareRenderer(surface_);
            if (!offscreen_) {
                logError(std::string("the offscreen picture cannot be made: ") + SDL_GetError());
                return false;
            }
        }
        r = offscreen_;
    }
    if (!textures_) {
        textures_ = std::make_unique<Textures>(r, engine_->assets, settings_.defaultFont);
        batch_ = std::make_unique<Batch>(r);
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
    return true;
}


void Renderer::fixedStep(Engine& engine, float) {
    // The camera follows in physics steps; drawing between two steps blends
    // its last two positions so the view glides at any display rate.
    GameObject* cam = findCamera(engine);
    if (cam != cameraObject_.get()) {
        cameraObject_ = Handle<GameObject>(cam);
        stepCamera_[0].reset();
        stepCamera_[1].reset();
    }
    if (!cam) return;
    stepCamera_[0] = stepCamera_[1];
    stepCamera_[1] = cam->transform.position2D();
}

void Renderer::placeCamera(Engine& engine) {
    GameObject* cam = findCamera(engine);
    viewHeight_ = settings_.viewHeight;
    if (!cam) {
        camera_ = {};
        return;
    }
    if (auto* view = cam->getComponent<CameraView>(); view && view->viewHeight > 0) viewHeight_ = view->viewHeight;
    const Vec2 now = cam->transform.position2D();
    camera_ = now;
    // Moved outside the physics steps, or a jump of half a screen (a cut to a
    // checkpoint): show where it is rather than sweep across.
    if (cam == cameraObject_.get() && stepCamera_[0] && stepCamera_[1] && *stepCamera_[1] == now &&
        distance(*stepCamera_[0], now) < viewHeight_ * 0.5f) {
        const float a = engine.time.interpolation;
        camera_ = *stepCamera_[0] + (now - *stepCamera_[0]) * a;
    }
}

float Renderer::pixelsPerUnit() const { return height_ / viewHeight_; }

Vec2 Renderer::toScreen(Vec2 w) const {
    const float ppu = pixelsPerUnit();
    return {(w.x - camera_.x) * ppu + width_ * 0.5f, height_ * 0.5f - (w.y - camera_.y) * ppu};
}
Vec2 Renderer::worldToScreen(Vec2 world) const { return toScreen(world); }
Vec2 Renderer::screenToWorld(Vec2 s) const {
    const float ppu = pixelsPerUnit();
    return {(s.x - width_ * 0.5f) / ppu + camera_.x, (height_ * 0.5f - s.y) / ppu + camera_.y};
}

int Renderer::sortingLayerIndex(const std::string& name) const {
    int fallback = 0;
    for (int i = 0; i < static_cast<int>(settings_.sortingLayers.size()); ++i) {
        if (settings_.sortingLayers[i] == name) return i;
        if (settings_.sortingLayers[i] == "Default") fallback = i;
    }
    return fallback;
}

void Renderer::draw(Engine& engine) {
    engine_ = &engine;
    if (!ensureTarget()) return;
    SDL_Renderer* r = target_ ? target_ : offscreen_;
    stats_ = {};
    batch_->resetCounts();
    if (auto* ui = engine.subsystem<UISystem>()) {
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        ui->setScreen({w, h}, {settings_.safeLeft, settings_.safeTop, std::max(0.0f, w - settings_.safeLeft - settings_.safeRight),
                               std::max(0.0f, h - settings_.safeTop - settings_.safeBottom)});
    }
    placeCamera(engine);
    Color bg = settings_.background;
    if (GameObject* cam = findCamera(engine))
        if (auto* view = cam->getComponent<CameraView>()) bg = view->background;
    if (!engine.scenes.lastError().empty()) {
        drawError(engine.scenes.lastError());
    } else {
        SDL_SetRenderDrawColor(r, channel(bg.r), channel(bg.g), channel(bg.b), 255);
        SDL_RenderClear(r);
        findDrawables(engine);
        DrawContext ctx(*textures_, *batch_, stats_);
        ctx.camera = camera_;
        ctx.width = static_cast<float>(width_);
        ctx.height = static_cast<float>(height_);
        ctx.pixelsPerUnit = pixelsPerUnit();
        ctx.frameAlpha = engine.time.interpolation;
        drawWorld(ctx);
        drawScreen(engine);
    }
    batch_->flush();
    stats_.sprites += batch_->quads();
    stats_.drawCalls = batch_->drawCalls();
    textures_->endFrame();
    drawnFrame_ = engine.time.frameCount;
}

void Renderer::drawError(const std::string& text) {
    SDL_Renderer* r = target_ ? target_ : offscreen_;
    SDL_SetRenderDrawColor(r, 48, 12, 12, 255);
    SDL_RenderClear(r);
    const int px = std::max(12, height_ / 30);
    TextureRef t = textures_->text(nullptr, px, "This scene could not be loaded:\n\n" + text, std::max(1, width_ - 2 * px), 0);
    if (!t) return;
    const float x = static_cast<float>(px), y = static_cast<float>(px);
    const Vec2 corners[4] = {{x, y}, {x + t.w, y}, {x + t.w, y + t.h}, {x, y + t.h}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    batch_->quad(t.texture, corners, uv, Color{1, 0.9f, 0.85f, 1});
}

void Renderer::endFrame(Engine& engine) {
    engine_ = &engine;
    if (target_ || drawEveryFrame_ || !captures_.empty()) draw(engine);
    for (const std::string& file : captures_) {
        std::string error;
        if (!writePng(file, error)) logError("screen capture " + file + ": " + error);
    }
    captures_.clear();
}

namespace {

// An SDL stream that collects what is written to it, for encoders that only
// write to streams.
struct MemoryStream {
    std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;

    static MemoryStream& of(SDL_RWops* rw) { return *static_cast<MemoryStream*>(rw->hidden.unknown.data1); }

    // The stream frees itself when closed; `bytes` must outlive it.
    static SDL_RWops* open(std::vector<std::uint8_t>& bytes) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = new MemoryStream{bytes};
        rw->size = [](SDL_RWops* s) -> Sint64 { return static_cast<Sint64>(of(s).bytes.size()); };
        rw->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
            MemoryStream& m = of(s);
            const Sint64 base = whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at)
                                : whence == RW_SEEK_END ? static_cast<Sint64>(m.bytes.size()) : 0;
            if (base + offset < 0) return SDL_SetError("seek before the start");
            m.at = static_cast<std::size_t>(base + offset);
            return base + offset;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
            MemoryStream& m = of(s);
            const std::size_t n = size * count;
            if (m.bytes.size() < m.at + n) m.bytes.resize(m.at + n);
            if (n) std::memcpy(m.bytes.data() + m.at, data, n);
            m.at += n;
            return count;
        };
        rw->close = [](SDL_RWops* s) -> int {
            delete &of(s);
            SDL_FreeRW(s);
            return 0;
        };
        return rw;
    }
};

}  // namespace

bool Renderer::writePng(const std::string& file, std::string& error) {
    SDL_Renderer* r = target_ ? target_ : offscreen_;
    if (!r) {
        error = "nothing has been drawn";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    if (!ok) error = std::string("cannot read the picture back: ") + SDL_GetError();
    // Encoded in memory, then written like a save: a capture cut short never
    // leaves a torn picture, and a link planted at the name is replaced.
    std::vector<std::uint8_t> png;
    if (ok && IMG_SavePNG_RW(s, MemoryStream::open(png), 1) != 0) {
        ok = false;
        error = std::string("cannot encode the picture: ") + IMG_GetError();
    }
    SDL_FreeSurface(s);
    if (!ok) return false;
    if (const platform::WriteResult w = platform::writeFileAtomically(file, png); !w) {
        error = w.error;
        return false;
    }
    return true;
}

bool Renderer::saveCapture(const std::string& pngFile, std::string& error) {
    if (!engine_) {
        error = "the renderer has not run a frame yet";
        return false;
    }
    if (drawnFrame_ != engine_->time.frameCount) draw(*engine_);
    return writePng(pngFile, error);
}

bool Renderer::captureScreen(const std::string& name) {
    // The name comes from game data: it may only name a file in the data folder.
    const bool plain = !name.empty() && name.size() <= 100 && name != "." && name != ".." &&
                       name.find_first_of("/\\:") == std::string::npos && name.find('\0') == std::string::npos;
    if (!plain || !engine_) {
        logError("screen capture \"" + name.substr(0, 100) + "\": " + (plain ? "nothing has been drawn yet" : "not a plain file name"));
        return false;
    }
    const std::filesystem::path dir = engine_->config().dataDir;
    std::error_code ec;
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    captures_.push_back((dir / (name + ".png")).string());
    return true;
}

bool captureScreen(Engine& engine, const std::string& name) {
    if (auto* r = engine.subsystem<Renderer>()) return r->captureScreen(engine, name);
    logWarning("screen capture \"" + name.substr(0, 100) + "\": nothing draws in this run");
    return false;
}

}  // namespace canopy
