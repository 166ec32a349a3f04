/*
 * Fills in a level's record from the stored preferences when it starts. Without a best time the
 * whole object is hidden; with one, the time is written and the stars are coloured from what was
 * kept.
 */
#include "ui/level_record.h"

#include <array>
#include <cstdio>
#include <optional>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/ui/widgets.h"
#include "game/level_stats.h"

namespace canopy::game {

// Drops the part second instead of rounding: 64999 ms becomes 64 seconds and shows as "1:04".
std::string LevelRecord::shortClock(int milliseconds) {
    const int seconds = milliseconds / 1000;
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

void LevelRecord::start() {
    const platform::Preferences& prefs = Platform::of(engine()).prefs();
    const std::optional<int> ms = LevelStats::bestTime(prefs, level);
    if (!ms) {
        gameObject().setActive(false);
        return;
    }
    if (UIText* text = best.get()) text->text = shortClock(*ms);
    // A level with a best time was finished, also one finished before its
    // stars were kept: its first star is lit.
    const std::array<bool, 3> kept = LevelStats::starsKept(prefs, level);
    // Ends at the shorter of the two lists; a star without an object or an image is skipped.
    for (std::size_t i = 0; i < stars.size() && i < kept.size(); ++i)
        if (GameObject* star = stars[i].get())
            if (auto* image = star->getComponent<UIImage>())
                image->color = i == 0 || kept[i] ? Color::white() : LevelStats::kUnearnedStar;
}

CANOPY_REFLECT(LevelRecord) {
    t.field("level", &LevelRecord::level).field("best", &LevelRecord::best).field("stars", &LevelRecord::stars);
}

}  // namespace canopy::game
