#include "platform/prefs/ProfileLock.h"

#include "platform/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace engine {
namespace {

// The process id written in the lock file, or 0 when there is none.
long readHolder(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(buf, &end, 10);
    return pid > 0 ? pid : 0;
}

} // namespace

std::unique_ptr<ProfileLock> ProfileLock::acquire(const std::filesystem::path& folder, std::string& why) {
    const std::filesystem::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "the lock file " + file.string() + " cannot be made (" + std::strerror(errno) + ")";
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        const long holder = readHolder(fd);
        ::close(fd);
        if (err == EWOULDBLOCK && holder != 0)
            why = "this profile is in use by another Tumblefist, pid " + std::to_string(holder);
        else if (err == EWOULDBLOCK) // locked by a program that wrote no process id there
            why = "this profile is in use: its lock file " + file.string() + " is held by another program";
        else
            why = "the lock file " + file.string() + " cannot be locked (" + std::strerror(err) + ")";
        return nullptr;
    }
    // Nobody holds the lock; a process id still written there is what a killed game left behind.
    const long previous = readHolder(fd);
    if (previous != 0 && previous != ::getpid())
        log::info("Took over the profile lock left by Tumblefist pid " + std::to_string(previous));
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        log::warning("The profile lock file " + file.string() + " could not be written (" +
                     std::strerror(errno) + "); the profile is locked all the same");
    return std::unique_ptr<ProfileLock>(new ProfileLock(fd, ::getpid()));
}

ProfileLock::~ProfileLock() {
    // The file stays: removing it would let a game that has just opened it lock a file nobody
    // else can see any more. Emptying it says that nobody holds it.
    if (owner_ == ::getpid() && ::ftruncate(fd_, 0) != 0)
        log::debug("The profile lock file could not be emptied");
    ::close(fd_);
}

} // namespace engine
