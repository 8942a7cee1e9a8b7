#pragma once
// The flood's volume: an enemy body that enters floats, knocked out and unable to get up; on
// leaving it falls again, knocked out once more, and may get up later. The player is ignored. A
// versus flood (its owner set) leaves the volume alone: its skill floats the user's opponents.
#include "game/skills/SkillUser.h"
#include "platform/scene/Component.h"

namespace Scripts::Skills::other {

class Water : public engine::Component {
  public:
    SkillActor owner; // whose flood it is
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

} // namespace Scripts::Skills::other
