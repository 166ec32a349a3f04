#include "engine/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/batch.h"
#include "engine/render/components.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"
#include "engine/render/textures.h"
#include "engine/render/tile_chunks.h"
#include "engine/tiles/tilemap.h"
#include "engine/ui/ui_system.h"

namespace canopy {

namespace {
Uint8 channel(float v) { return static_cast<Uint8>(clamp01(v) * 255.0f + 0.5f); }

constexpr const char* kCameraName = "Main Camera";

// A run of source pixels and the window pixels it covers.
struct Span {
    int src = 0, srcLength = 0, dst = 0, dstLength = 0;
};

// Splits n source pixels of k window pixels each, the first starting at
// window position d, into the runs that show inside [c0, c1): a whole run,
// and at either end the part of a pixel the edge cuts.
int visibleSpans(float d, int n, float k, int c0, int c1, Span (&out)[3]) {
    auto start = [&](int j) { return static_cast<int>(std::lround(d + j * k)); };
    const int j0 = std::clamp(static_cast<int>(std::ceil((c0 - d) / k - 1e-4f)), 0, n);
    const int j1 = std::clamp(static_cast<int>(std::floor((c1 - d) / k + 1e-4f)), j0, n);
    int count = 0;
    if (j0 > 0 && start(j0) > c0) out[count++] = {j0 - 1, 1, c0, std::min(start(j0), c1) - c0};
    if (j1 > j0) out[count++] = {j0, j1 - j0, start(j0), start(j1) - start(j0)};
    if (j1 < n && start(j1) < c1 && j1 >= j0) out[count++] = {j1, 1, std::max(start(j1), c0), c1 - std::max(start(j1), c0)};
    return count;
}
}  // namespace

Renderer::Renderer(RenderSettings settings) : settings_(std::move(settings)) {
    width_ = settings_.offscreenWidth;
    height_ = settings_.offscreenHeight;
    viewHeight_ = settings_.viewHeight;
}

Renderer::~Renderer() {
    finishCaptures();
    for (const Loose& e : loose_) e.drawable->renderer_ = nullptr;
    for (const Resting& r : resting_) r.drawable->renderer_ = nullptr;
    if (pixelTarget_) SDL_DestroyTexture(pixelTarget_);
    chunks_.reset();
    batch_.reset();
    textures_.reset();
    if (offscreen_) SDL_DestroyRenderer(offscreen_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::attach(SDL_Renderer* target) {
    // Textures belong to one renderer; the next draw makes them anew.
    chunks_.reset();
    batch_.reset();
    textures_.reset();
    if (pixelTarget_) SDL_DestroyTexture(pixelTarget_);
    pixelTarget_ = nullptr;
    pixelW_ = pixelH_ = 0;
    pixelTargetFailed_ = false;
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
        textures_->takeDecodedFrom(decodedAhead_.get());
        batch_ = std::make_unique<Batch>(r);
        chunks_ = std::make_unique<TileChunks>(*textures_);
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
    return true;
}


// The object the view follows: the active one named "Main Camera". The one
// found is kept while it stays alive, active and so named, since searching
// the scene by name in every physics step cost more than the rest of the
// step's drawing work.
GameObject* Renderer::findCamera(Engine& engine) {
    if (GameObject* cam = cameraObject_.get(); cam && cam->activeInHierarchy() && cam->name == kCameraName) return cam;
    return engine.scene.find(kCameraName);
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

Vec2 Renderer::toScreen(Vec2 w) const {
    const float ppu = view_.pixelsPerUnit;
    return {(w.x - camera_.x) * ppu + view_.centre.x, view_.centre.y - (w.y - camera_.y) * ppu};
}
Vec2 Renderer::worldToScreen(Vec2 world) const { return toScreen(world); }
Vec2 Renderer::screenToWorld(Vec2 s) const {
    const float ppu = view_.pixelsPerUnit;
    return {(s.x - view_.centre.x) / ppu + camera_.x, (view_.centre.y - s.y) / ppu + camera_.y};
}

namespace {
// Whether the art picture is scaled by a whole factor. That needs a screen
// at least two art pictures high: under it (under 360 pixels) the one factor
// left, 1, would draw the world as a strip with bars nearly as high, so the
// picture fills the height instead, as with fit.
bool wholeFactor(const RenderSettings& settings, int screenHeight, int artHeight) {
    return settings.scaling == RenderSettings::Scaling::Integer && screenHeight >= 2 * artHeight;
}
}  // namespace

void Renderer::layoutView() {
    const float W = static_cast<float>(width_), H = static_cast<float>(height_);
    view_ = {};
    view_.w = W, view_.h = H;
    view_.pixelsPerUnit = H / viewHeight_;
    view_.centre = {W * 0.5f, H * 0.5f};
    const int art = settings_.artPixelsPerUnit;
    if (art <= 0 || pixelTargetFailed_) return;
    const int artH = std::max(1, static_cast<int>(std::lround(viewHeight_ * art)));
    float scale = 0;
    int artW = 0;
    if (wholeFactor(settings_, height_, artH)) {
        const int k = std::max(1, height_ / artH);
        scale = static_cast<float>(k);
        artW = std::max(1, width_ / k);
        view_.w = static_cast<float>(artW * k), view_.h = static_cast<float>(artH * k);
        view_.x = static_cast<float>((width_ - artW * k) / 2), view_.y = static_cast<float>((height_ - artH * k) / 2);
    } else {
        scale = H / artH;
        artW = std::max(1, static_cast<int>(std::ceil(W / scale)));
    }
    view_.scale = scale;
    view_.artW = artW, view_.artH = artH;
    view_.pixelsPerUnit = art * scale;
    // Centred in the picture's rectangle (fit overhangs the window's sides by
    // less than an art pixel). The art picture has one pixel of margin all
    // round, and the camera sits on its whole pixel ((artW + 2) / 2, (artH + 2) / 2).
    view_.origin = {view_.x + (view_.w - artW * scale) * 0.5f, view_.y + (view_.h - artH * scale) * 0.5f};
    view_.centre = view_.origin + Vec2{((artW + 2) / 2 - 1) * scale, ((artH + 2) / 2 - 1) * scale};
}

bool Renderer::ensurePixelTarget(SDL_Renderer* r, int w, int h) {
    if (pixelTarget_ && pixelW_ == w && pixelH_ == h) return true;
    if (pixelTarget_) SDL_DestroyTexture(pixelTarget_);
    pixelTarget_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!pixelTarget_) {
        logWarning(std::string("the world cannot be drawn at the art's resolution (") + SDL_GetError() +
                   "); it is drawn at the window's");
        pixelTargetFailed_ = true;
        return false;
    }
    pixelW_ = w, pixelH_ = h;
    SDL_SetTextureScaleMode(pixelTarget_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(pixelTarget_, SDL_BLENDMODE_NONE);
    return true;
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
    placeCamera(engine);
    layoutView();
    const bool pixelArt = view_.artW > 0 && ensurePixelTarget(r, view_.artW + 2, view_.artH + 2);
    if (!pixelArt) layoutView();
    if (auto* ui = engine.subsystem<UISystem>()) {
        // Screen widgets stay on the picture, clear of the borders and the safe-area insets.
        const float w = static_cast<float>(width_), h = static_cast<float>(height_);
        const float x0 = std::max(settings_.safeLeft, view_.x), y0 = std::max(settings_.safeTop, view_.y);
        const float x1 = std::min(w - settings_.safeRight, view_.x + view_.w), y1 = std::min(h - settings_.safeBottom, view_.y + view_.h);
        // The layout's scale comes from the picture, without the bars a
        // window of another shape leaves round it, so that every widget fits on it.
        ui->setScreen({std::min(w, view_.w), std::min(h, view_.h)}, {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
    }
    Color bg = settings_.background;
    if (GameObject* cam = findCamera(engine))
        if (auto* view = cam->getComponent<CameraView>()) bg = view->background;
    if (!engine.scenes.lastError().empty()) {
        drawError(engine.scenes.lastError());
    } else {
        findDrawables(engine);
        DrawContext ctx(*textures_, *batch_, stats_);
        ctx.trueCamera = camera_;
        ctx.chunks = chunks_.get();
        ctx.frameAlpha = engine.time.interpolation;
        if (pixelArt) {
            drawPixelWorld(r, ctx, bg);
        } else {
            SDL_SetRenderDrawColor(r, channel(bg.r), channel(bg.g), channel(bg.b), 255);
            SDL_RenderClear(r);
            ctx.camera = camera_;
            ctx.centre = view_.centre;
            ctx.width = static_cast<float>(width_);
            ctx.height = static_cast<float>(height_);
            ctx.pixelsPerUnit = view_.pixelsPerUnit;
            drawWorld(ctx);
        }
        drawScreen(engine);
    }
    batch_->flush();
    stats_.sprites += batch_->quads();
    stats_.drawCalls = batch_->drawCalls() + extraDrawCalls_;
    extraDrawCalls_ = 0;
    textures_->endFrame();
    chunks_->endFrame();
    drawnFrame_ = engine.time.frameCount;
}

void Renderer::drawPixelWorld(SDL_Renderer* r, DrawContext& ctx, Color bg) {
    // The world into the small picture, from the camera snapped to whole art
    // pixels: every picture lands on the art's own pixel grid.
    const float art = static_cast<float>(settings_.artPixelsPerUnit);
    const Vec2 exact = camera_ * art;
    const Vec2 snapped{std::floor(exact.x), std::floor(exact.y)};
    const Vec2 rest = exact - snapped;
    ctx.camera = snapped * (1.0f / art);
    ctx.width = static_cast<float>(pixelW_), ctx.height = static_cast<float>(pixelH_);
    ctx.centre = {static_cast<float>(pixelW_ / 2), static_cast<float>(pixelH_ / 2)};
    ctx.pixelsPerUnit = art;
    SDL_SetRenderTarget(r, pixelTarget_);
    SDL_SetRenderDrawColor(r, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(r);
    batch_->setSnap(true);
    drawWorld(ctx);
    batch_->flush();
    batch_->setSnap(false);
    // The copy below shifts the picture by the camera's part of an art pixel.
    const float k = view_.scale;
    Vec2 at{view_.origin.x - k - rest.x * k, view_.origin.y - k + rest.y * k};
    const bool whole = wholeFactor(settings_, height_, view_.artH);
    if (whole) at = {std::round(at.x), std::round(at.y)};
    const SDL_Rect inside{static_cast<int>(view_.x), static_cast<int>(view_.y), static_cast<int>(view_.w), static_cast<int>(view_.h)};
    const bool copied = whole && copyWholeFactor(r, static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(k), inside);
    SDL_SetRenderTarget(r, nullptr);

    // Borders where the picture does not reach.
    const int W = width_, H = height_;
    const int vx = inside.x, vy = inside.y, vw = inside.w, vh = inside.h;
    if (vx > 0 || vy > 0 || vw < W || vh < H) {
        // Only those with room: SDL fills an empty rectangle as a line.
        const SDL_Rect sides[4] = {{0, 0, W, vy}, {0, vy + vh, W, H - vy - vh}, {0, vy, vx, vh}, {vx + vw, vy, W - vx - vw, vh}};
        SDL_Rect borders[4];
        int count = 0;
        for (const SDL_Rect& side : sides)
            if (side.w > 0 && side.h > 0) borders[count++] = side;
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderFillRects(r, borders, count);
    }
    ++extraDrawCalls_;
    if (copied) return;
    // One scaled copy, shifted so that scrolling stays smooth; the margin
    // covers the shift. It is cut into pieces that stay inside the picture's
    // rectangle: the software renderer scales a copy that overhangs the
    // window through a temporary picture.
    Span columns[3], rows[3];
    const int nc = visibleSpans(at.x, pixelW_, k, vx, vx + vw, columns);
    const int nr = visibleSpans(at.y, pixelH_, k, vy, vy + vh, rows);
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            const SDL_Rect src{columns[j].src, rows[i].src, columns[j].srcLength, rows[i].srcLength};
            const SDL_Rect dst{columns[j].dst, rows[i].dst, columns[j].dstLength, rows[i].dstLength};
            if (dst.w > 0 && dst.h > 0) SDL_RenderCopy(r, pixelTarget_, &src, &dst);
        }
}

bool Renderer::copyWholeFactor(SDL_Renderer* r, int atX, int atY, int k, const SDL_Rect& inside) {
    // SDL's software renderer scales a copy pixel by pixel through a blit
    // that converts every pixel on the way, over a millisecond a frame at
    // 1280x720. With a whole factor every art pixel is a k x k block: each
    // row of the small picture becomes one window row, written once and
    // copied k - 1 times, straight into the picture the renderer draws on.
    // Called with the small picture as the render target.
    if (!batch_->software() || k < 1 || inside.w <= 0 || inside.h <= 0) return false;
    SDL_Surface* out = r == offscreen_ ? surface_ : SDL_GetWindowSurface(SDL_RenderGetWindow(r));
    if (!out || out->format->BytesPerPixel != 4 || inside.x < 0 || inside.y < 0 || inside.x + inside.w > out->w ||
        inside.y + inside.h > out->h || atX > inside.x || atY > inside.y || atX + pixelW_ * k < inside.x + inside.w ||
        atY + pixelH_ * k < inside.y + inside.h)
        return false;
    // Read in the window's own layout, so the copy below converts nothing.
    artPixels_.resize(static_cast<std::size_t>(pixelW_) * pixelH_);
    if (SDL_RenderReadPixels(r, nullptr, out->format->format, artPixels_.data(), pixelW_ * 4) != 0) return false;
    // Everything queued so far (this frame's earlier drawing) lands first.
    SDL_SetRenderTarget(r, nullptr);
    SDL_RenderFlush(r);
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    rowPixels_.resize(static_cast<std::size_t>(inside.w));
    const int firstRow = (inside.y - atY) / k, lastRow = (inside.y + inside.h - 1 - atY) / k;
    for (int i = firstRow; i <= lastRow; ++i) {
        const std::uint32_t* src = artPixels_.data() + static_cast<std::size_t>(i) * pixelW_;
        // Art pixel j covers window columns atX + j k onwards; the first may be cut by the edge.
        int j = (inside.x - atX) / k;
        for (int x = 0; x < inside.w; ++j) {
            const int end = std::min(inside.w, atX + (j + 1) * k - inside.x);
            std::fill(rowPixels_.begin() + x, rowPixels_.begin() + end, src[j]);
            x = end;
        }
        const int y0 = std::max(inside.y, atY + i * k), y1 = std::min(inside.y + inside.h, atY + (i + 1) * k);
        for (int y = y0; y < y1; ++y)
            std::memcpy(static_cast<std::uint8_t*>(out->pixels) + static_cast<std::size_t>(y) * out->pitch + inside.x * 4,
                        rowPixels_.data(), rowPixels_.size() * 4);
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    return true;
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

void Renderer::decodeAhead(Engine& engine) {
    std::vector<std::string> paths;
    for (const auto& sheet : engine.assets.loaded<SpriteSheet>()) paths.push_back(sheet->imagePath);
    for (const auto& tileset : engine.assets.loaded<Tileset>()) paths.push_back(tileset->imagePath);
    if (!decodedAhead_) decodedAhead_ = std::make_unique<DecodedImages>();
    decodedAhead_->decode(engine.assets, paths, std::min(3u, std::max(std::thread::hardware_concurrency(), 1u) - 1));
    // The default font's file is read here too; a problem with it is told
    // when a text first needs it.
    try {
        engine.assets.get<Font>(settings_.defaultFont);
    } catch (const AssetError&) {
    }
}

void Renderer::endFrame(Engine& engine) {
    engine_ = &engine;
    if (target_ || drawEveryFrame_) {
        draw(engine);
        if (decodedAhead_) {
            // The first frame took what it shows; the rest is read when drawn.
            if (textures_) textures_->takeDecodedFrom(nullptr);
            decodedAhead_.reset();
        }
        // A game drawn every frame may capture any frame: the memory for its
        // picture is made ready beforehand, away from the game's thread.
        if (width_ != preparedW_ || height_ != preparedH_) writer_.prepare(width_, height_);
        preparedW_ = width_, preparedH_ = height_;
    }
    if (!captures_.empty()) takeCaptures();
    for (const std::string& failure : writer_.takeFailures()) logError(failure);
}

void Renderer::takeCaptures() {
    std::vector<std::string> files = std::move(captures_);
    captures_.clear();
    if (!target_ && !drawEveryFrame_) {
        // A headless run shows nothing, so there is no screen to capture;
        // drawing a picture only for the file would cost more than the
        // rest of the frame. Said once a run.
        if (!headlessCaptureNoted_)
            logInfo("screen capture " + files.front() + ": not saved, a headless run draws no screen");
        headlessCaptureNoted_ = true;
        return;
    }
    Picture picture = writer_.spare();
    std::string error;
    if (drawnFrame_ != engine_->time.frameCount) error = "nothing was drawn this frame";
    else readPicture(picture, error);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!error.empty()) logError("screen capture " + files[i] + ": " + error);
        else writer_.write(files[i], i + 1 < files.size() ? picture : std::move(picture));
    }
}

void Renderer::finishCaptures() {
    writer_.waitUntilWritten();
    for (const std::string& failure : writer_.takeFailures()) logError(failure);
}

bool Renderer::readPicture(Picture& picture, std::string& error) {
    SDL_Renderer* r = target_ ? target_ : offscreen_;
    if (!r) {
        error = "nothing has been drawn";
        return false;
    }
    picture.resize(width_, height_);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_BGRA32, picture.bgra.data(), width_ * 4) != 0) {
        error = std::string("cannot read the picture back: ") + SDL_GetError();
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
    Picture picture;
    return readPicture(picture, error) && writePngFile(pngFile, picture, error);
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
    const std::string file = (dir / (name + ".png")).string();
    if (std::find(captures_.begin(), captures_.end(), file) == captures_.end()) captures_.push_back(file);
    return true;
}

bool captureScreen(Engine& engine, const std::string& name) {
    if (auto* r = engine.subsystem<Renderer>()) return r->captureScreen(engine, name);
    logWarning("screen capture \"" + name.substr(0, 100) + "\": nothing draws in this run");
    return false;
}

}  // namespace canopy
