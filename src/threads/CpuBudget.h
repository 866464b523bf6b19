#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// How many processors the machine gives this process: the CPUs of its
// affinity mask, within the CPU quota of its control group (cgroup v2
// cpu.max, v1 cpu.cfs_quota_us / cpu.cfs_period_us, the tightest along the
// group's path), not the host's processor count.
namespace orb::threads {

// The CPUs a quota allows, from the text of a cgroup v2 cpu.max ("max 100000"
// or "150000 100000"); nullopt when there is no quota or the text is not one.
std::optional<double> QuotaFromCpuMax(std::string_view cpuMax);

// The same from the texts of cgroup v1 cpu.cfs_quota_us and cpu.cfs_period_us
// (a quota of -1: none).
std::optional<double> QuotaFromCfs(std::string_view quotaUs, std::string_view periodUs);

// Reads a file's text; nullopt when it cannot be read.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

// The tightest CPU quota of the control group this process is in, from
// /proc/self/cgroup and /proc/self/mountinfo and the limit files of the group
// and its ancestors (read through read, so a test can give a tree of its
// own); nullopt when none limits it.
std::optional<double> CgroupCpuQuota(const FileReader& read);

// The threads worth running at once: the CPUs of the affinity mask, at most
// the quota rounded up, at least 1.
int ThreadsForBudget(int affinityCpus, std::optional<double> quota);

// The processors this process may use as it stands: ThreadsForBudget of its
// affinity mask and its control group's quota.
int AllowedProcessors();

}  // namespace orb::threads
