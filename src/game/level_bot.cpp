#include "game/level_bot.h"

#include <cmath>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "player/player.h"

namespace canopy::game {

namespace {
constexpr float kDoubleJumpGap = 0.3f;  // seconds between the two taps, when the waypoint gives none
}

bool LevelBot::actionNamed(const std::string& name, Action& out) {
    static constexpr std::pair<const char*, Action> kNames[] = {
        {"run", Action::Run},     {"jump", Action::Jump},   {"double jump", Action::DoubleJump},
        {"drop", Action::Drop},   {"punch", Action::Punch}, {"shoot", Action::Shoot},
        {"wait", Action::Wait}};
    for (auto& [n, a] : kNames)
        if (name == n) {
            out = a;
            return true;
        }
    return false;
}

bool LevelBot::readPath(std::string& error) {
    const std::string scene = "\"" + engine_.scenes.activeName() + "\"";
    path_.clear();
    next_ = 0;
    running_ = wantRun_ = 0;
    pendingTap_ = KeyCode::None;
    secondTapIn_ = -1;
    holdLeft_ = 0;
    holdKey_ = KeyCode::None;
    holdUntil_.clear();
    for (BotWaypoint* w : engine_.scene.findObjectsOfType<BotWaypoint>(true)) {
        const std::string where = scene + ", waypoint \"" + w->gameObject().name + "\" (number " +
                                  std::to_string(path_.size() + 1) + ")";
        Waypoint p;
        p.x = w->gameObject().transform.position2D().x;
        if (!actionNamed(w->action, p.action)) {
            error = where + ": unknown action \"" + w->action +
                    "\" (run, jump, double jump, drop, punch, shoot or wait)";
            return false;
        }
        if (!(w->seconds >= 0) || !std::isfinite(w->seconds)) {
            error = where + ": \"seconds\" must be 0 or more";
            return false;
        }
        p.seconds = w->seconds;
        if (p.action == Action::DoubleJump && p.seconds == 0) p.seconds = kDoubleJumpGap;
        if (!w->until.empty()) {
            if (p.action != Action::Punch && p.action != Action::Shoot && p.action != Action::Wait) {
                error = where + ": \"until\" goes only with punch, shoot or wait";
                return false;
            }
            if (p.seconds <= 0) {
                error = where + ": \"until\" needs \"seconds\", the longest the bot keeps at it";
                return false;
            }
            p.until = w->until;
        }
        path_.push_back(p);
    }
    if (path_.empty()) {
        error = scene + " has no bot path: draw BotWaypoint objects in an object layer";
        return false;
    }
    return true;
}

void LevelBot::press(KeyCode k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    engine_.input.queue(e);
}

void LevelBot::runTowards(int dir) { wantRun_ = dir; }

void LevelBot::beforeFrame(float dt) {
    // A tap lasts one frame. A standing punch or shot presses again only a
    // frame after the key went up, as a finger would.
    const bool letGo = pendingTap_ != KeyCode::None;
    if (letGo) {
        press(pendingTap_, false);
        pendingTap_ = KeyCode::None;
    }
    auto tap = [this](KeyCode k) {
        press(k, true);
        pendingTap_ = k;
    };
    if (secondTapIn_ >= 0) {
        secondTapIn_ -= dt;
        if (secondTapIn_ < 0 && pendingTap_ == KeyCode::None) tap(KeyCode::Space);
        else if (secondTapIn_ < 0) secondTapIn_ = 0;  // the first tap is still held: next frame
    }

    // Looked for only when gone: a search of the whole scene every frame
    // would cost the bot more than the level costs to play.
    if (!hero_) hero_ = engine_.scene.findObjectOfType<Player>();
    const Player* hero = hero_.get();
    if (holdLeft_ > 0) {
        holdLeft_ -= dt;
        if (!holdUntil_.empty() && !engine_.scene.find(holdUntil_)) holdLeft_ = 0;
        if (holdLeft_ > 0 && holdKey_ != KeyCode::None && !letGo) tap(holdKey_);
        runTowards(0);
    } else if (hero && next_ < path_.size()) {
        const float x = hero->transform().position2D().x;
        const Waypoint& w = path_[next_];
        const float ahead = w.x - x;
        // Reached once the hero stands on the waypoint or has passed it the
        // way it was running.
        const bool reached = std::abs(ahead) < 0.05f || (running_ != 0 && ahead * static_cast<float>(running_) <= 0);
        if (reached && pendingTap_ == KeyCode::None && secondTapIn_ < 0) {
            ++next_;
            auto hold = [&](KeyCode k) {
                holdLeft_ = w.seconds;
                holdKey_ = k;
                holdUntil_ = w.until;
            };
            switch (w.action) {
                case Action::Run: break;
                case Action::Jump: tap(KeyCode::Space); break;
                case Action::DoubleJump:
                    tap(KeyCode::Space);
                    secondTapIn_ = w.seconds;
                    break;
                case Action::Drop: tap(KeyCode::Down); break;
                case Action::Punch:
                    tap(KeyCode::LeftControl);
                    hold(KeyCode::LeftControl);
                    break;
                case Action::Shoot:
                    tap(KeyCode::Up);
                    hold(KeyCode::Up);
                    break;
                case Action::Wait: hold(KeyCode::None); break;
            }
            if (holdLeft_ > 0) runTowards(0);
        } else if (!reached) {
            runTowards(ahead > 0 ? 1 : -1);
        }
        if (next_ < path_.size() && holdLeft_ <= 0) {
            const float on = path_[next_].x - x;
            if (std::abs(on) >= 0.05f) runTowards(on > 0 ? 1 : -1);
        }
    } else if (next_ >= path_.size()) {
        runTowards(0);
    }

    // The hero reads each press and release of the arrows as a new command,
    // so turning round lets go of one arrow a frame before pressing the other.
    if (wantRun_ != running_) {
        if (running_ != 0) {
            press(running_ > 0 ? KeyCode::Right : KeyCode::Left, false);
            running_ = 0;
        } else {
            press(wantRun_ > 0 ? KeyCode::Right : KeyCode::Left, true);
            running_ = wantRun_;
        }
    }
}

CANOPY_REFLECT(BotWaypoint) {
    t.field("action", &BotWaypoint::action)
        .field("seconds", &BotWaypoint::seconds)
        .field("until", &BotWaypoint::until);
}

}  // namespace canopy::game
