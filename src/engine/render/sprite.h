#pragma once
// Sprites: frames cut from a sheet image, and the component that shows one.
// A sprite is named in data as "sprites/<sheet>.json#<frame>".
#include <map>
#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/handle.h"
#include "engine/render/drawable.h"

namespace canopy {

struct SpriteSheet : Asset {
    struct Frame {
        int x = 0, y = 0, w = 0, h = 0;  // pixels from the image's top-left
        Vec2 pivot{0.5f, 0.5f};          // normalised, y from the bottom
    };
    std::string imagePath;               // relative to the assets folder
    float pixelsPerUnit = 16;
    std::map<std::string, Frame> frames;
};

struct Sprite : Asset {
    std::shared_ptr<const SpriteSheet> sheet;
    std::string frameName;
    SpriteSheet::Frame frame;
    float pixelsPerUnit = 16;
    // Size in world units.
    Vec2 size() const { return {frame.w / pixelsPerUnit, frame.h / pixelsPerUnit}; }
};

// Same size and pivot: either covers what the other does.
inline bool sameShape(const Sprite& a, const Sprite& b) {
    return a.pixelsPerUnit == b.pixelsPerUnit && a.frame.w == b.frame.w && a.frame.h == b.frame.h &&
           a.frame.pivot.x == b.frame.pivot.x && a.frame.pivot.y == b.frame.pivot.y;
}

template <>
struct AssetLoader<SpriteSheet> {
    static std::shared_ptr<SpriteSheet> load(const std::filesystem::path& file, AssetCache& cache);
};
// Loads "sheet.json#frame" through the sheet.
template <>
struct AssetLoader<Sprite> {
    static std::shared_ptr<Sprite> load(const std::filesystem::path& file, AssetCache& cache);
};

class ParallaxLayer;
class TextMesh;

class SpriteRenderer : public Drawable {
public:
    Color color = Color::white();   // tint, with alpha
    bool flipX = false;
    bool flipY = false;

    SpriteRenderer() = default;
    // A copy shows the picture on show now and has no picture source.
    SpriteRenderer(const SpriteRenderer& other);
    ~SpriteRenderer() override;

    // The picture shown (set through setSprite, so that a picture at rest
    // that changes its size is seen).
    const std::shared_ptr<const Sprite>& sprite() const {
        look();
        return sprite_;
    }
    void setSprite(std::shared_ptr<const Sprite> sprite);
    // A component that puts its frames here only when the picture is read
    // or drawn (an animator at rest): it is asked to catch up first, and a
    // picture set from elsewhere, or this renderer going away, makes it go
    // back to showing each frame as it comes. Null when there is none.
    void setPictureSource(Component* source) { pictureSource_ = source; }
    Component* pictureSource() const { return pictureSource_; }
    // The words this picture is kept beside, if any (TextMesh::keepBeside).
    const TextMesh* keptBeside() const { return keptBy_.get(); }

    bool hidden() const override { return !sprite_ || color.a <= 0; }
    bool bounds(WorldBox& box) const override;
    bool restingBounds(WorldBox& box) const override;
    void draw(const DrawContext& ctx, Vec2 offset) const override;
    void onLiveChanged(bool live) override;

private:
    friend class ParallaxLayer;
    friend class TextMesh;
    // The box the picture covers where its transform puts it.
    WorldBox placedBox() const;
    void look() const {
        if (pictureSource_) pictureSource_->pictureNeeded(PictureNeed::Look);
    }
    std::shared_ptr<const Sprite> sprite_;
    // The object's live ParallaxLayer, if any (it tells us when it changes).
    Handle<const ParallaxLayer> parallax_;
    Component* pictureSource_ = nullptr;
    // The words this picture is kept beside (TextMesh::keepBeside): it is
    // drawn moved as far as they are, so it has no box to cull or rest by.
    Handle<const TextMesh> keptBy_;
};

}  // namespace canopy
