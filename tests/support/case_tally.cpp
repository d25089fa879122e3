// Where VANTOREL_TEST_TALLY names a file, a test program adds a line to it for each case
// it skipped ("skipped Suite.Case: reason") and one as it ends: the test it ran as (its
// filter, less ".*") and its cases passed, failed and skipped ("cases Suite 12 0 1").
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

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
    std::string test = GTEST_FLAG_GET(filter);
    if (test.ends_with(".*")) test.resize(test.size() - 2);
    AddToTally("cases " + test + " " + std::to_string(run.successful_test_count()) + " " +
               std::to_string(run.failed_test_count()) + " " + std::to_string(run.skipped_test_count()) + "\n");
  }
};

const bool g_caseTallyListening = (testing::UnitTest::GetInstance()->listeners().Append(new CaseTally), true);

}  // namespace
