// The processors the machine gives the process: the quota files of both
// cgroup versions, the path of the process's group, and the rounding.

#include "threads/CpuBudget.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace orb::threads {
namespace {

TEST(CpuBudget, QuotaFiles) {
  // A row pairs the text of cpu.max with the processors it allows: quota over period, so 150000
  // over 100000 is 1.5. A missing period counts as 100000, which makes a lone 200000 give 2.0. The
  // word max, a zero quota, unreadable words and empty text mean no quota, not a limit of zero
  // processors.
  const struct {
    const char* text;
    std::optional<double> quota;
  } cpuMax[] = {{"max 100000\n", std::nullopt}, {"150000 100000\n", 1.5}, {"50000 100000", 0.5},
                {"200000", 2.0},                {"max", std::nullopt},       {"0 100000", std::nullopt},
                {"lots 100", std::nullopt},      {"", std::nullopt}};
  for (const auto& row : cpuMax) EXPECT_EQ(QuotaFromCpuMax(row.text), row.quota) << '"' << row.text << '"';

  // Version 1 keeps quota and period in two files, and -1 stands for no limit. A period of 0 gives
  // no quota instead of a division by zero.
  EXPECT_EQ(QuotaFromCfs("-1\n", "100000\n"), std::nullopt);
  EXPECT_EQ(QuotaFromCfs("250000\n", "100000\n"), 2.5);
  EXPECT_EQ(QuotaFromCfs("25000", "100000"), 0.25);
  EXPECT_EQ(QuotaFromCfs("x", "100000"), std::nullopt);
  EXPECT_EQ(QuotaFromCfs("100000", "0"), std::nullopt);
}

// A file tree of its own: path -> text.
struct Files {
  std::map<std::string, std::string> text;
  // The lookup happens at each call, so texts changed after Reader() are seen. The returned
  // function holds this object's address and must not outlive it.
  FileReader Reader() const {
    return [this](const std::string& path) -> std::optional<std::string> {
      const auto it = text.find(path);
      if (it == text.end()) return std::nullopt;
      return it->second;
    };
  }
};

// The fourth field is the part of the hierarchy that is mounted, the fifth the place it is mounted
// at.
constexpr const char* V2Mount = "28 23 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";

TEST(CpuBudget, TightestQuotaAlongTheGroupsPath) {
  Files v2;
  v2.text["/proc/self/cgroup"] = "0::/user.slice/app.scope\n";
  v2.text["/proc/self/mountinfo"] = std::string("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n") + V2Mount;
  v2.text["/sys/fs/cgroup/user.slice/app.scope/cpu.max"] = "max 100000\n";
  v2.text["/sys/fs/cgroup/user.slice/cpu.max"] = "200000 100000\n";
  // The group itself says max, so the 2.0 comes from its parent user.slice.
  EXPECT_EQ(CgroupCpuQuota(v2.Reader()), 2.0);
  v2.text["/sys/fs/cgroup/user.slice/app.scope/cpu.max"] = "120000 100000\n";
  EXPECT_EQ(CgroupCpuQuota(v2.Reader()), 1.2);

  // In a container the mount shows the group itself as its root.
  Files container;
  container.text["/proc/self/cgroup"] = "0::/docker/abc\n";
  // The mounted root equals the group's path, so nothing of that path is left to append and the
  // limit is read right at the mount point.
  container.text["/proc/self/mountinfo"] = "40 30 0:30 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup rw\n";
  container.text["/sys/fs/cgroup/cpu.max"] = "300000 100000\n";
  EXPECT_EQ(CgroupCpuQuota(container.Reader()), 3.0);

  // Version 1, the cpu controller mounted with cpuacct; and both at once,
  // where the tighter counts.
  Files v1;
  // The line naming the cpu controller leads to the quota; the 0:: line adds nothing until a
  // cgroup2 mount is added below.
  v1.text["/proc/self/cgroup"] = "5:memory:/batch\n4:cpu,cpuacct:/batch\n0::/\n";
  v1.text["/proc/self/mountinfo"] =
      "33 32 0:30 / /sys/fs/cgroup/cpu,cpuacct rw,relatime - cgroup cgroup rw,cpu,cpuacct\n"
      "36 32 0:33 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n";
  v1.text["/sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_quota_us"] = "150000\n";
  v1.text["/sys/fs/cgroup/cpu,cpuacct/batch/cpu.cfs_period_us"] = "100000\n";
  v1.text["/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_quota_us"] = "-1\n";
  v1.text["/sys/fs/cgroup/cpu,cpuacct/cpu.cfs_period_us"] = "100000\n";
  EXPECT_EQ(CgroupCpuQuota(v1.Reader()), 1.5);
  v1.text["/proc/self/mountinfo"] += "42 32 0:39 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n";
  v1.text["/sys/fs/cgroup/unified/cpu.max"] = "100000 100000\n";
  EXPECT_EQ(CgroupCpuQuota(v1.Reader()), 1.0);

  Files none;
  EXPECT_EQ(CgroupCpuQuota(none.Reader()), std::nullopt);
  none.text["/proc/self/cgroup"] = "0::/\n";
  none.text["/proc/self/mountinfo"] = V2Mount;
  none.text["/sys/fs/cgroup/cpu.max"] = "max 100000\n";
  EXPECT_EQ(CgroupCpuQuota(none.Reader()), std::nullopt);
}

TEST(CpuBudget, QuotaRoundsUpWithinTheAffinityMask) {
  // A fraction rounds up, 1.5 to 2 and 0.25 to 1. The processors cap the result, so 8.0 on 4 gives
  // 4, and 0 processors still give one thread.
  const struct {
    int cpus;
    std::optional<double> quota;
    int threads;
  } table[] = {{15, std::nullopt, 15}, {15, 1.5, 2}, {15, 2.0, 2}, {15, 0.25, 1}, {4, 8.0, 4}, {0, std::nullopt, 1}};
  for (const auto& row : table) EXPECT_EQ(ThreadsForBudget(row.cpus, row.quota), row.threads) << row.cpus;
}

}  // namespace
}  // namespace orb::threads
