#include "platform/core/BoundedFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string sizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

// Why a file of this kind is not read, or empty for a regular file.
std::string kindFault(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

// Reads up to `count` bytes from the start of `file`, after the checks; false with `why` set.
bool read(const std::filesystem::path& file, std::size_t maxBytes, std::size_t count, std::string& out,
          std::string& why) {
    out.clear();
    // Not blocking: a pipe opens at once (and is refused below), whoever is at its other end.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = errno == ELOOP ? "is a link that loops (" + std::string(std::strerror(errno)) + ")"
                             : std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = std::string("cannot be read (") + std::strerror(errno) + ")";
        return false;
    }
    if (why = kindFault(st.st_mode); !why.empty()) return false;
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size > maxBytes) {
        why = "is larger than " + sizeText(maxBytes) + " (" + std::to_string(size) + " bytes)";
        return false;
    }
    // One byte more than the bound shows a file that grew since it was looked at.
    const std::size_t want = std::min(count, maxBytes + 1);
    out.resize(std::min(want, size + 1));
    std::size_t got = 0;
    while (got < want) {
        if (got == out.size()) out.resize(std::min(want, out.size() * 2 + 4096));
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("cannot be read (") + std::strerror(errno) + ")";
            out.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    if (got > maxBytes) {
        why = "is larger than " + sizeText(maxBytes);
        out.clear();
        return false;
    }
    return true;
}

} // namespace

bool readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                     std::string& why) {
    return read(file, maxBytes, static_cast<std::size_t>(-1), out, why);
}

bool readFileStart(const std::filesystem::path& file, std::size_t maxBytes, std::size_t count,
                   std::string& out, std::string& why) {
    return read(file, maxBytes, count, out, why);
}

} // namespace engine
