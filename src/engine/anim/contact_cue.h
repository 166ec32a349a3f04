#pragma once
// Feedback for an object that something passes through: when a collider with
// the given tag enters the object's trigger area, the object's animator gets
// a trigger and a sound plays on an audio channel of the object's own.
// Presentation only; what the contact means is the business of the object's
// other behaviours.
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/component.h"

namespace canopy {

class ContactCue : public Behaviour {
public:
    std::string tag;              // the other collider's tag that sets it off
    std::string trigger;          // animator trigger to set; empty for none
    Handle<AudioChannel> sound;   // plays its clip; empty for none
    bool once = true;             // only the first contact; later ones are quiet

    void onTriggerEnter(const Contact& other) override;

    bool fired() const { return fired_; }

private:
    bool fired_ = false;
};

}  // namespace canopy
