#pragma once
// Every animation data file of the game, loaded and checked once: skeletal clips
// (content/animation/clips), animator controllers (controllers), legacy clips (legacy) and ragdoll
// profiles (ragdoll). A bad file stops the load with one error line naming the file, the field
// and the reason; the caller (start-up) then stops.
#include "platform/animation/AnimatorController.h"
#include "platform/animation/LegacyClip.h"
#include "platform/animation/RagdollProfile.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnimationLibrary {
  public:
    static AnimationLibrary& instance();

    // Loads the game's own content folder once; false (and one logged error) for bad data.
    bool ensureLoaded();
    // Loads every file of a content/animation style folder (clips before controllers).
    bool loadFolder(const std::filesystem::path& folder);
    // Single documents; `file` names the source in messages.
    bool loadClip(std::string_view json, const std::string& file);
    bool loadController(std::string_view json, const std::string& file);
    bool loadLegacyClip(std::string_view json, const std::string& file);
    bool loadRagdollProfile(std::string_view json, const std::string& file);

    std::shared_ptr<const AnimationClip> clip(std::string_view name) const;
    std::shared_ptr<const AnimatorController> controller(std::string_view name) const;
    std::shared_ptr<const LegacyClip> legacyClip(std::string_view name) const;
    std::shared_ptr<const RagdollProfile> ragdollProfile(std::string_view name) const;

    // The message of the last refused file ("" when everything loaded).
    const std::string& lastError() const { return lastError_; }
    void clear();

  private:
    bool fail(const std::string& message);
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    std::map<std::string, std::shared_ptr<const LegacyClip>, std::less<>> legacy_;
    std::map<std::string, std::shared_ptr<const RagdollProfile>, std::less<>> ragdolls_;
    std::string lastError_;
    bool contentLoaded_ = false;
    bool contentOk_ = false;
};

} // namespace engine
