// Failures that tests inject into a stand-in's calls (the *TestFailCall functions of
// testing.h): each rule lets `skip` matching calls go ahead, then fails the next `count`
// with its result. A rule with caps matches only calls on surfaces with all those caps.
#pragma once

#include <cstdint>
#include <vector>

template <typename Call, typename Result>
class FailureRules {
 public:
  void Add(Call call, int skip, int count, Result result, std::uint32_t caps = 0) {
    rules_.push_back({call, caps, skip, count, result});
  }

  // The result of the first rule that takes this call, else `passed`.
  Result Take(Call call, Result passed, std::uint32_t caps = 0) {
    for (Rule& rule : rules_) {
      if (rule.call != call || rule.count <= 0 || (caps & rule.caps) != rule.caps) continue;
      if (rule.skip > 0) {
        --rule.skip;
        continue;
      }
      --rule.count;
      return rule.result;
    }
    return passed;
  }

  void Clear() { rules_.clear(); }

 private:
  struct Rule {
    Call call;
    std::uint32_t caps;
    int skip;
    int count;
    Result result;
  };
  std::vector<Rule> rules_;
};
