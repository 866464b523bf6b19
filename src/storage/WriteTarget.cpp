#include "storage/WriteTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "storage/FileErrors.h"

namespace orb::detail {

namespace {

// As many links as the system itself follows before it reports a loop.
constexpr int MaxLinksFollowed = 40;

// What a file that is no regular file is, as the refusal names it.
std::string_view KindOf(mode_t mode) {
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

// What a refused write was to do: create a missing file or write an existing one.
enum class Deed { Create, Write };

IoResult Refusal(Deed deed, const std::string& requested, const std::string& reached, std::string_view reason) {
  // Through links, the reason is about the file they lead to: name it.
  const std::string where = reached == requested ? std::string() : "it leads to '" + reached + "': ";
  return Failure(IoResult::Kind::IoError, deed == Deed::Create ? "Cannot create" : "Cannot write", requested,
                 where + std::string(reason));
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

IoResult FindWriteTarget(const std::string& requested, WriteTarget& target) {
  const Deed write = Deed::Write;
  if (HoldsNul(requested)) return Refusal(write, requested, requested, NulInPathReason);
  if (requested.empty()) return Refusal(write, requested, requested, std::strerror(ENOENT));

  std::string reached = requested;
  for (int followed = 0; followed <= MaxLinksFollowed; ++followed) {
    struct stat status {};
    if (::lstat(reached.c_str(), &status) != 0) {
      if (errno != ENOENT) return Refusal(write, requested, reached, std::strerror(errno));
      // A missing name is created, provided its folder exists: a link that
      // leads into a missing folder is refused here, before anything is made.
      const std::string folder = FolderOf(reached);
      struct stat folderStatus {};
      if (::stat(folder.empty() ? "." : folder.c_str(), &folderStatus) != 0)
        return Refusal(Deed::Create, requested, reached, std::strerror(errno));
      if (!S_ISDIR(folderStatus.st_mode)) return Refusal(Deed::Create, requested, reached, std::strerror(ENOTDIR));
      target = {reached, folder, std::nullopt};
      return {};
    }
    if (S_ISREG(status.st_mode)) {
      target = {reached, FolderOf(reached), status.st_mode & 07777};
      return {};
    }
    if (S_ISDIR(status.st_mode)) return Refusal(write, requested, reached, std::strerror(EISDIR));
    if (!S_ISLNK(status.st_mode)) {
      IoResult refused = Refusal(write, requested, reached, std::string(KindOf(status.st_mode)) + ", not a regular file");
      refused.special = true;
      return refused;
    }

    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(reached.c_str(), buffer, sizeof buffer);
    if (length < 0) return Refusal(write, requested, reached, std::strerror(errno));
    if (static_cast<std::size_t>(length) >= sizeof buffer)
      return Refusal(write, requested, reached, std::strerror(ENAMETOOLONG));
    const std::string link(buffer, static_cast<std::size_t>(length));
    // A relative link is taken from the link's own folder, as the system does.
    reached = link.front() == '/' ? link : FolderOf(reached) + link;
  }
  return Refusal(write, requested, requested, std::strerror(ELOOP));
}

}  // namespace orb::detail
