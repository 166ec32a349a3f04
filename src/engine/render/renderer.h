#pragma once
// Draws the view at the end of every frame: the world as seen by the object
// named "Main Camera" (sprites, tile maps, world text, by sorting layer and
// order), then the screen widgets. With a window it draws into the window;
// headless it draws offscreen with the software renderer, and only when a
// picture is asked for (a screenshot or a capture), so headless runs stay cheap.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/scene.h"
#include "engine/core/subsystem.h"
#include "engine/render/capture.h"
#include "engine/render/capture_writer.h"
#include "engine/render/drawable.h"
#include "engine/ui/layout.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace canopy {

class Batch;
class DrawContext;
class Drawable;
class GameObject;
class DecodedImages;
class Textures;
class TileChunks;

struct RenderSettings {
    // World units from the bottom of the screen to the top, whatever the
    // window's shape (a CameraView on the camera overrides it).
    float viewHeight = 11.25f;
    // Back to front; anything naming another layer draws in "Default".
    std::vector<std::string> sortingLayers{"Background", "Default", "Foreground", "UI"};
    Color background{0.09f, 0.16f, 0.13f, 1};
    std::string defaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
    int offscreenWidth = 1280, offscreenHeight = 720;
    // Pixels kept clear of notches and rounded corners; screen buttons stay inside.
    float safeLeft = 0, safeTop = 0, safeRight = 0, safeBottom = 0;
    // Pixel art: the world is drawn at the art's own resolution (this many
    // art pixels a world unit; 16 makes the 11.25-unit view 180 pixels high)
    // into a small picture, then scaled once to the window. 0 draws the world
    // straight at the window's resolution.
    int artPixelsPerUnit = 16;
    // How the small picture fills the window: by the largest whole factor
    // that fits, with borders (every art pixel the same size), or by any
    // factor to the full height (no borders, uneven pixels).
    enum class Scaling { Integer, Fit };
    Scaling scaling = Scaling::Integer;
    // No screen text is drawn smaller than this many pixels (a line of
    // capitals about three quarters of it), however small the screen: the
    // layouts leave room for it.
    float minTextHeight = 16;
};

// A screen text as the last frame drew it: its object, where its letters
// went and the pixel size they were drawn at.
struct DrawnText {
    const GameObject* object = nullptr;
    ScreenRect box;
    int pixelHeight = 0;
};

class Renderer : public Subsystem, public ScreenCapture {
public:
    explicit Renderer(RenderSettings settings = {});
    ~Renderer() override;

    // Draws into a window's renderer from now on; the window presents.
    // nullptr goes back to drawing offscreen.
    void attach(SDL_Renderer* target);
    // Decodes the pictures of every sheet and tileset loaded so far (a scene
    // just built), several at once, for the first frame that shows them to
    // find ready; what that frame does not take is let go. For a window that
    // is still opening: call it before attach, on any one thread.
    void decodeAhead(Engine& engine);
    // Headless: draw every frame, not only when a picture is asked for.
    void setDrawEveryFrame(bool on) { drawEveryFrame_ = on; }

    void beginFrame(Engine& engine) override { engine_ = &engine; }
    void fixedStep(Engine& engine, float dt) override;
    void endFrame(Engine& engine) override;

    // Saves the picture of the current frame (drawing it if it was skipped).
    bool saveCapture(const std::string& pngFile, std::string& error) override;
    // Saves what the screen shows at the end of this frame as <name>.png in
    // the data folder; false (logged) if the name is not a plain file name.
    // The frame's own picture is copied at its end and written by the
    // capture writer's thread; a headless run that draws no frames has no
    // screen and saves nothing (logged once).
    bool captureScreen(const std::string& name);
    // Waits until every capture asked for so far is in its file (and the
    // picture kept ready for the next is made), and logs those that failed.
    // Stopping the renderer writes them too.
    void finishCaptures();
    bool captureScreen(Engine& engine, const std::string& name) {
        engine_ = &engine;
        return captureScreen(name);
    }

    // The current view: screen size in pixels, window pixels per world unit,
    // and the camera's drawn position. worldToScreen and screenToWorld are in
    // window pixels whichever way the world is drawn.
    int width() const { return width_; }
    int height() const { return height_; }
    float pixelsPerUnit() const { return view_.pixelsPerUnit; }
    Vec2 cameraPosition() const { return camera_; }
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;

    int sortingLayerIndex(const std::string& name) const;
    const RenderSettings& settings() const { return settings_; }
    RenderSettings& settings() { return settings_; }
    const RenderStats& stats() const { return stats_; }
    // Every screen text of the last frame drawn, in drawing order.
    const std::vector<DrawnText>& drawnTexts() const { return drawnTexts_; }

private:
    friend class Drawable;
    struct DrawItem {
        int layer = 0;
        int order = 0;
        std::uint64_t sequence = 0;
        Drawable* drawable = nullptr;
    };
    // Live drawables tell the renderer when they start and stop showing.
    void show(Drawable& d);
    void forget(Drawable& d);
    void findDrawables(Engine& engine);
    // Drawables that stand still rest in a grid (see world_draw.cpp).
    struct Loose {
        Drawable* drawable = nullptr;
        std::uint32_t changes = 0;  // the transform's change count last frame (low bits: only compared)
        std::uint32_t calm = 0;     // frames since it last changed
    };
    struct Resting {
        Drawable* drawable = nullptr;
        WorldBox box;
    };
    void addLoose(Drawable& d);
    void rest(Drawable& d, const WorldBox& box);
    void dropResting(Drawable& d);
    void wake(Drawable& d);

    // Where the world lands in the window this frame.
    struct ViewGeometry {
        float x = 0, y = 0, w = 1280, h = 720;  // the picture's rectangle in the window (borders outside)
        float scale = 1;                        // window pixels per art pixel
        int artW = 0, artH = 0;                 // the view in art pixels (0: not drawn as pixel art)
        float pixelsPerUnit = 64;               // window pixels per world unit
        Vec2 origin;                            // window position of the art picture's first pixel inside its margin
        Vec2 centre{640, 360};                  // the camera's window position
    };

    bool ensureTarget();
    bool ensurePixelTarget(SDL_Renderer* r, int w, int h);
    void layoutView();
    void draw(Engine& engine);
    void drawPixelWorld(SDL_Renderer* r, DrawContext& ctx, Color background);
    bool copyWholeFactor(SDL_Renderer* r, int atX, int atY, int k, const SDL_Rect& inside);
    GameObject* findCamera(Engine& engine);
    void placeCamera(Engine& engine);
    void drawWorld(const DrawContext& ctx);
    void drawScreen(Engine& engine);
    void drawError(const std::string& text);
    void takeCaptures();
    bool readPicture(Picture& picture, std::string& error);
    Vec2 toScreen(Vec2 world) const;

    RenderSettings settings_;
    Engine* engine_ = nullptr;
    SDL_Renderer* target_ = nullptr;       // the window's, not ours
    SDL_Renderer* offscreen_ = nullptr;    // ours, into surface_
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* pixelTarget_ = nullptr;   // the world at the art's resolution, one pixel of margin around
    int pixelW_ = 0, pixelH_ = 0;
    std::vector<std::uint32_t> artPixels_;  // the small picture read back for the software copy, kept for its memory
    std::vector<std::uint32_t> rowPixels_;  // one window row of it, scaled
    bool pixelTargetFailed_ = false;
    int extraDrawCalls_ = 0;
    ViewGeometry view_;
    std::unique_ptr<Textures> textures_;
    std::unique_ptr<DecodedImages> decodedAhead_;
    std::unique_ptr<Batch> batch_;
    std::unique_ptr<TileChunks> chunks_;
    int width_ = 1280, height_ = 720;
    float viewHeight_ = 11.25f;
    Vec2 camera_;
    Handle<GameObject> cameraObject_;
    std::optional<Vec2> stepCamera_[2];    // camera positions after the last two physics steps
    bool drawEveryFrame_ = false;
    std::uint64_t drawnFrame_ = 0;
    bool captureWanted_ = false;
    std::vector<std::string> captures_;    // files to write at the end of this frame
    bool headlessCaptureNoted_ = false;
    int preparedW_ = 0, preparedH_ = 0;    // the size of picture the capture writer keeps ready
    CaptureWriter writer_;
    RenderStats stats_;
    std::vector<DrawnText> drawnTexts_;
    std::vector<Loose> loose_;
    std::vector<Resting> resting_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;  // resting_ slots by cell
    std::vector<DrawItem> items_;          // this frame's, kept to reuse its memory
    std::uint64_t nextSequence_ = 0;
    const Engine* scannedFor_ = nullptr;
};

// A capture of the screen under `name` (see Renderer::captureScreen);
// logs and does nothing when the engine draws nothing.
bool captureScreen(Engine& engine, const std::string& name);

}  // namespace canopy
