#include "engine/render/sdl_input.h"

namespace canopy {

SdlInput::SdlInput() { openFirstController(); }

void SdlInput::announceController(Input& input) {
    if (!controller_ || announced_) return;
    InputEvent ev;
    ev.type = InputEvent::Type::JoystickAdded;
    const char* name = SDL_GameControllerName(controller_);
    ev.name = name ? name : "Game controller";
    input.queue(ev);
    announced_ = true;
}

SdlInput::~SdlInput() {
    if (controller_) SDL_GameControllerClose(controller_);
}

void SdlInput::openFirstController() {
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_) {
            controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
            announced_ = false;
        }
    }
}

KeyCode SdlInput::keyFromScancode(SDL_Scancode c) {
    if (c >= SDL_SCANCODE_A && c <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - SDL_SCANCODE_A));
    if (c >= SDL_SCANCODE_1 && c <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Num1) + (c - SDL_SCANCODE_1));
    if (c >= SDL_SCANCODE_F1 && c <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (c - SDL_SCANCODE_F1));
    switch (c) {
        case SDL_SCANCODE_0: return KeyCode::Num0;
        case SDL_SCANCODE_LEFT: return KeyCode::Left;
        case SDL_SCANCODE_RIGHT: return KeyCode::Right;
        case SDL_SCANCODE_UP: return KeyCode::Up;
        case SDL_SCANCODE_DOWN: return KeyCode::Down;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_CAPSLOCK: return KeyCode::CapsLock;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

namespace {
// Our joystick numbering: 0 south, 1 east, 2 west, 3 north, 4 left shoulder, 5 right shoulder,
// 6 back, 7 start, 8 to 11 the d-pad (up, down, left, right).
int buttonNumber(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_BACK: return 6;
        case SDL_CONTROLLER_BUTTON_START: return 7;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return kDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return kDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return kDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return kDpadRight;
        default: return -1;
    }
}
}  // namespace

void SdlInput::handle(const SDL_Event& e, Input& input) {
    announceController(input);  // a pad plugged in before the first event
    InputEvent ev;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return;
            ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            ev.key = keyFromScancode(e.key.keysym.scancode);
            if (ev.key != KeyCode::None) input.queueDevice(ev);
            return;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL maps any pad its controller database knows the moment it arrives.
            if (!controller_) openFirstController();
            announceController(input);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ && e.cdevice.which == controllerId_) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                controllerId_ = -1;
                input.releaseAll();
                ev.type = InputEvent::Type::JoystickRemoved;
                input.queue(ev);
                openFirstController();
                announceController(input);
            }
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.which != controllerId_) return;
            ev.button = buttonNumber(e.cbutton.button);
            if (ev.button < 0) return;
            ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp;
            input.queueDevice(ev);
            return;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which != controllerId_) return;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                ev.type = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? InputEvent::Type::StickX : InputEvent::Type::StickY;
                float v = e.caxis.value / 32767.0f;
                if (v > -0.19f && v < 0.19f) v = 0;  // dead zone
                ev.value = v;
                input.queue(ev);
            }
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input.releaseAll();
                ev.type = InputEvent::Type::FocusLost;
                input.queue(ev);
            }
            return;
        default: return;
    }
}

}  // namespace canopy
