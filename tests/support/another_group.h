// A group the user may give its files other than its own: any for root, else one it is
// also in; none when the user is in no other group.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

inline std::optional<gid_t> AnotherGroupOfTheUser() {
  if (::geteuid() == 0) return ::getegid() + 1;
  std::vector<gid_t> groups(::getgroups(0, nullptr));
  groups.resize(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0));
  const auto other = std::find_if(groups.begin(), groups.end(), [](gid_t group) { return group != ::getegid(); });
  return other == groups.end() ? std::nullopt : std::optional<gid_t>(*other);
}
