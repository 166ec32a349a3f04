/*
 * Works out the rectangle that holds the scene's non-empty tile layers, sizes the offscreen
 * picture to it, centres the main camera on it and saves one capture. The refusals for a missing
 * renderer, layer or camera and for an oversized picture come before the first change, so such a
 * scene is left as it was. After that point the render settings, camera and canvases stay changed.
 */
#include "engine/runner/overview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/render/components.h"
#include "engine/render/renderer.h"
#include "engine/tiles/tilemap.h"
#include "engine/ui/widgets.h"

namespace canopy {

namespace {
constexpr int kMaxSide = 16384;  // pixels; the software renderer's surfaces stay well inside memory
}

bool writeOverview(Engine& engine, const std::string& pngFile, std::string& error) {
    auto* renderer = engine.subsystem<Renderer>();
    if (!renderer) {
        error = "nothing draws in this build";
        return false;
    }
    const std::string scene = "\"" + engine.scenes.activeName() + "\"";
    // The box starts inside out: the first layer counted sets its sides, and with none counted x1
    // is still below x0, which the test below refuses.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Tilemap* map : engine.scene.findObjectsOfType<Tilemap>()) {
        if (map->width <= 0 || map->height <= 0) continue;
        const Vec2 p = map->transform().position2D();  // the top-left corner of cell (0, 0)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x + map->width * map->cellWidth);
        // World y grows upwards: a layer at (0, 0) with 10 rows of height 1 spans y from -10 to 0.
        y1 = std::max(y1, p.y), y0 = std::min(y0, p.y - map->height * map->cellHeight);
    }
    if (x1 <= x0 || y1 <= y0) {
        error = scene + " has no tile layer to frame";
        return false;
    }
    GameObject* camera = engine.scene.find("Main Camera");
    if (!camera) {
        error = scene + " has no \"Main Camera\"";
        return false;
    }
    RenderSettings& settings = renderer->settings();
    const float art = settings.artPixelsPerUnit > 0 ? static_cast<float>(settings.artPixelsPerUnit) : 16.0f;
    // Rounded up so a partial pixel at the edge is kept: at 16 pixels a unit, 20 units give 320
    // and 20.03 give 321.
    const int w = static_cast<int>(std::ceil((x1 - x0) * art)), h = static_cast<int>(std::ceil((y1 - y0) * art));
    if (w > kMaxSide || h > kMaxSide) {
        error = scene + " is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
                std::to_string(kMaxSide) + " a side for one picture";
        return false;
    }
    settings.offscreenWidth = w;
    settings.offscreenHeight = h;
    settings.scaling = RenderSettings::Scaling::Integer;
    const float z = camera->transform.position().z;
    camera->transform.setPosition({(x0 + x1) / 2, (y0 + y1) / 2, z});
    CameraView* view = camera->getComponent<CameraView>();
    if (!view) view = &camera->addComponent<CameraView>();
    view->viewHeight = y1 - y0;
    for (Canvas* canvas : engine.scene.findObjectsOfType<Canvas>()) canvas->setEnabled(false);
    return renderer->saveCapture(pngFile, error);
}

}  // namespace canopy
