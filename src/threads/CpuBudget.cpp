/*
 * Works out how many threads are worth running from the affinity mask and the CPU limits of the
 * process's control group. AllowedProcessors counts the mask's CPUs and hands CgroupCpuQuota a
 * reader of real files. That function finds the mounted hierarchy and the group's path in two
 * /proc texts, turns them into folders from the group up to the mount point, and keeps the
 * smallest limit read there. Text that is missing or does not parse counts as no limit, so a
 * failure here leaves the thread count to the mask.
 */
#include "threads/CpuBudget.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace orb::threads {

namespace {

std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// The whole trimmed text must be one number: "12x", an empty text or a value too large for long
// long gives nullopt, which the quota functions treat as no limit.
std::optional<long long> ParseInteger(std::string_view s) {
  s = Trim(s);
  long long v = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Empty parts are kept, so "a,,b" gives three and an empty text gives one. The parts are views
// into s, whose text must outlive them.
std::vector<std::string_view> Split(std::string_view s, char by) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t next = s.find(by, at);
    parts.push_back(s.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
    if (next == std::string_view::npos) return parts;
    at = next + 1;
  }
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::string_view line : Split(text, '\n'))
    if (!Trim(line).empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  for (std::string_view w : Split(line, ' '))
    if (!w.empty()) words.push_back(w);
  return words;
}

// A cgroup file system mounted at `mountPoint`, showing the hierarchy from
// `root` down.
struct Mount {
  std::string root, mountPoint;
};

// The mount of the v2 hierarchy (cpuController empty) or of the v1
// hierarchy holding the cpu controller, from /proc/self/mountinfo: fields
// "id parent dev root mountpoint options [optional...] - type source super".
std::optional<Mount> FindMount(std::string_view mountinfo, bool v2) {
  for (std::string_view line : Lines(mountinfo)) {
    const auto words = Words(line);
    // The number of optional fields before the dash varies, so the type is found from the dash and
    // not by a fixed index.
    const auto dash = std::find(words.begin(), words.end(), "-");
    if (words.size() < 5 || dash == words.end() || dash + 3 > words.end()) continue;
    const std::string_view type = *(dash + 1);
    if (v2 && type == "cgroup2") return Mount{std::string(words[3]), std::string(words[4])};
    if (!v2 && type == "cgroup") {
      // Options are compared whole, so "cpuset" does not pass for "cpu".
      for (std::string_view option : Split(*(dash + 3), ','))
        if (option == "cpu") return Mount{std::string(words[3]), std::string(words[4])};
    }
  }
  return std::nullopt;
}

// This process's group path in the v2 hierarchy ("0::/path") or the v1 one
// holding cpu ("4:cpu,cpuacct:/path"), from /proc/self/cgroup.
std::optional<std::string> FindGroup(std::string_view cgroup, bool v2) {
  for (std::string_view line : Lines(cgroup)) {
    const auto first = line.find(':');
    // Only the first two colons separate fields; a path with a colon of its own stays whole.
    const auto second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) continue;
    const std::string_view controllers = line.substr(first + 1, second - first - 1);
    const std::string_view path = Trim(line.substr(second + 1));
    if (v2 && line.substr(0, first) == "0" && controllers.empty()) return std::string(path);
    if (!v2)
      for (std::string_view c : Split(controllers, ','))
        if (c == "cpu") return std::string(path);
  }
  return std::nullopt;
}

// The folders of the group and of each ancestor visible in the mount, the
// group's own first.
std::vector<std::string> GroupFolders(const Mount& mount, std::string group) {
  // Inside a container the mount's root is the group itself or an ancestor:
  // the path below the root is what the mount shows.
  const std::string& root = mount.root;
  // With root "/a/b", group "/a/b/c" becomes "/c" and "/a/b" becomes empty, which stands for the
  // mount point. The check of the next character keeps "/a/bc" from being cut.
  if (root != "/" && group.compare(0, root.size(), root) == 0 && (group.size() == root.size() || group[root.size()] == '/'))
    group = group.substr(root.size());
  std::vector<std::string> folders;
  for (;;) {
    while (group.size() > 1 && group.back() == '/') group.pop_back();
    folders.push_back(mount.mountPoint + (group == "/" ? "" : group));
    if (group.empty() || group == "/") return folders;
    const auto slash = group.rfind('/');
    // Each round drops the last component, so "/x/y" gives the folders of "/x/y", "/x" and the
    // mount point, and then the loop ends.
    group = slash == 0 || slash == std::string::npos ? "/" : group.substr(0, slash);
  }
}

// An absent limit changes nothing; an absent quota takes the first limit that comes.
void Tighten(std::optional<double>& quota, std::optional<double> limit) {
  if (limit && (!quota || *limit < *quota)) quota = limit;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::optional<double> QuotaFromCpuMax(std::string_view cpuMax) {
  const auto words = Words(Trim(cpuMax));
  if (words.empty() || words.size() > 2 || words[0] == "max") return std::nullopt;
  const auto quota = ParseInteger(words[0]);
  // A lone number is taken over a period of 100000, so "150000" gives 1.5 CPUs.
  const auto period = words.size() == 2 ? ParseInteger(words[1]) : std::optional<long long>(100000);
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
  return static_cast<double>(*quota) / static_cast<double>(*period);
}

std::optional<double> QuotaFromCfs(std::string_view quotaUs, std::string_view periodUs) {
  const auto quota = ParseInteger(quotaUs);
  const auto period = ParseInteger(periodUs);
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
  return static_cast<double>(*quota) / static_cast<double>(*period);
}

std::optional<double> CgroupCpuQuota(const FileReader& read) {
  const auto cgroup = read("/proc/self/cgroup");
  const auto mountinfo = read("/proc/self/mountinfo");
  if (!cgroup || !mountinfo) return std::nullopt;
  std::optional<double> quota;
  if (const auto mount = FindMount(*mountinfo, true)) {
    if (const auto group = FindGroup(*cgroup, true))
      for (const std::string& folder : GroupFolders(*mount, *group))
        if (const auto text = read(folder + "/cpu.max")) Tighten(quota, QuotaFromCpuMax(*text));
  }
  // Looked up even when a v2 mount was found, since both hierarchies can be mounted at once; the
  // smaller limit wins.
  if (const auto mount = FindMount(*mountinfo, false)) {
    if (const auto group = FindGroup(*cgroup, false))
      for (const std::string& folder : GroupFolders(*mount, *group)) {
        const auto quotaUs = read(folder + "/cpu.cfs_quota_us");
        const auto periodUs = read(folder + "/cpu.cfs_period_us");
        if (quotaUs && periodUs) Tighten(quota, QuotaFromCfs(*quotaUs, *periodUs));
      }
  }
  return quota;
}

int ThreadsForBudget(int affinityCpus, std::optional<double> quota) {
  int threads = std::max(1, affinityCpus);
  // A quota of 1.5 gives 2 threads. The small subtraction keeps a quotient that rounding left just
  // above a whole number from adding a thread.
  if (quota && *quota > 0) threads = std::min(threads, static_cast<int>(std::ceil(*quota - 1e-9)));
  return std::max(1, threads);
}

int AllowedProcessors() {
  int cpus = 0;
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = CPU_COUNT(&set);
#endif
  // Reached when the mask could not be read; a result of 0 here is raised to 1 by
  // ThreadsForBudget.
  if (cpus <= 0) cpus = static_cast<int>(std::thread::hardware_concurrency());
  return ThreadsForBudget(cpus, CgroupCpuQuota(ReadWholeFile));
}

}  // namespace orb::threads
