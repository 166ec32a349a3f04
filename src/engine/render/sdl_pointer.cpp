#include "engine/render/sdl_pointer.h"

namespace canopy {

int SdlPointer::fingerNumber(SDL_FingerID id, bool allocate) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!allocate) return 0;
    int n = 1;
    for (bool taken = true; taken; ++n) {
        taken = false;
        for (auto& [f, number] : fingers_) taken = taken || number == n;
        if (!taken) break;
    }
    fingers_[id] = n;
    return n;
}

void SdlPointer::handle(const SDL_Event& e, Input& input, SDL_Window* window, SDL_Renderer* renderer) {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    if (!renderer || SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) ow = ww, oh = wh;
    const float sx = static_cast<float>(ow) / std::max(ww, 1), sy = static_cast<float>(oh) / std::max(wh, 1);
    InputEvent ev;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive on their own; SDL's copies of them as mouse clicks are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            ev.type = mouseDown_ ? InputEvent::Type::TouchDown : InputEvent::Type::TouchUp;
            ev.touchId = kMouse;
            ev.position = {e.button.x * sx, e.button.y * sy};
            input.queue(ev);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            ev.type = InputEvent::Type::TouchMove;
            ev.touchId = kMouse;
            ev.position = {e.motion.x * sx, e.motion.y * sy};
            input.queue(ev);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            ev.touchId = fingerNumber(e.tfinger.fingerId, down);
            if (ev.touchId == 0) return;
            ev.type = down ? InputEvent::Type::TouchDown
                           : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp : InputEvent::Type::TouchMove;
            ev.position = {e.tfinger.x * ow, e.tfinger.y * oh};
            input.queue(ev);
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            return;
        }
        default:
            return;
    }
}

}  // namespace canopy
