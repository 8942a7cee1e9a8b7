#pragma once
// One game per profile: a lock file in the profile folder, held with flock for as long as the
// game keeps the profile's store open and carrying the holder's process id. The kernel drops the
// lock when its holder ends, however it ends, so a lock left by a killed game is simply taken over.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class ProfileLock {
  public:
    // Takes the lock of `folder`. On failure returns null and sets `why` to one line for the
    // player: "this profile is in use by another Tumblefist, pid N" (or, when the holder wrote no
    // process id, that another program holds the lock file), or why the lock file cannot be made.
    static std::unique_ptr<ProfileLock> acquire(const std::filesystem::path& folder, std::string& why);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    static constexpr const char* kFileName = "tumblefist.lock";

  private:
    ProfileLock(int fd, long owner) : fd_(fd), owner_(owner) {}
    int fd_;
    long owner_; // the process that took it (a forked child shares the lock but does not own it)
};

} // namespace engine
