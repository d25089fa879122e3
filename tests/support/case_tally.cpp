// Where VANTOREL_TEST_TALLY names a file, a test program adds a line to it for each case
// it skipped ("skipped Suite.Case: reason") and one as it ends: the test it ran as and
// its cases passed, failed and skipped ("cases core_tests/2of4 12 0 1"). A shard is named
// as CTest names it, a run of one case by its filter.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

std::string TestName() {
  const char* shards = std::getenv("GTEST_TOTAL_SHARDS");
  const char* index = std::getenv("GTEST_SHARD_INDEX");
  if (shards != nullptr && index != nullptr)
    return std::string(program_invocation_short_name) + "/" + std::to_string(std::atoi(index) + 1) + "of" + shards;
  return GTEST_FLAG_GET(filter);
}

// One short write with O_APPEND: programs running side by side never mix their lines.
void AddToTally(const std::string& line) {
  const char* tally = std::getenv("VANTOREL_TEST_TALLY");
  const int file = tally != nullptr && tally[0] != '\0' ? open(tally, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600) : -1;
  if (file >= 0) (void)!write(file, line.data(), line.size()), close(file);
}

class CaseTally : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo& test) override {
    for (int i = 0; test.result()->Skipped() && i < test.result()->total_part_count(); ++i) {
      const testing::TestPartResult& part = test.result()->GetTestPartResult(i);
      const std::string reason = part.message();
      if (part.skipped())
        AddToTally(std::string("skipped ") + test.test_suite_name() + "." + test.name() + ": " +
                   reason.substr(0, reason.find('\n')) + "\n");
    }
  }
  void OnTestProgramEnd(const testing::UnitTest& run) override {
    AddToTally("cases " + TestName() + " " + std::to_string(run.successful_test_count()) + " " +
               std::to_string(run.failed_test_count()) + " " + std::to_string(run.skipped_test_count()) + "\n");
  }
};

const bool g_caseTallyListening = (testing::UnitTest::GetInstance()->listeners().Append(new CaseTally), true);

}  // namespace
