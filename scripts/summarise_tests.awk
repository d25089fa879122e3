# awk -v installed=1|0 -f summarise_tests.awk TALLY CTEST_OUTPUT: the test command's
# summary in cases. Each test program's own count comes from the tally; a CTest test
# without one (a script, or a program ended before it could count) is one case. A test
# that ctest failed counts at least one case failed; one it skipped, or a disabled one,
# counts as skipped. The install is one case. Ends with status 1, saying why, where the
# cases failed and ctest's own count of failed tests disagree on whether any failed.
FILENAME == ARGV[1] {
  if ($1 == "cases") { counted[$2] = 1; p[$2] = $3; f[$2] = $4; s[$2] = $5 }
  next
}
# ctest's count at the end of a run: "97% tests passed, 2 tests failed out of 80".
/^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+$/ {
  split($0, words, " ")
  told += words[4]
  next
}
match($0, /Test +#[0-9]+: /) {
  split(substr($0, RSTART + RLENGTH), rest, " ")
  name = rest[1]
  verdict = / Passed / ? "passed" : /\*\*\*(Skipped|Not Run \(Disabled\)) / ? "skipped" : "failed"
  if (name in counted) {
    passed += p[name]; skipped += s[name]
    failed += (verdict == "failed" && f[name] == 0) ? 1 : f[name]
  } else if (verdict == "passed") passed++
  else if (verdict == "skipped") skipped++
  else failed++
}
END {
  printf "tests: %d passed, %d failed, %d skipped\n", passed + installed, failed + !installed, skipped
  if ((failed > 0) != (told > 0)) {
    printf "test.sh: the summary counts %d cases failed, where ctest failed %d tests: the summary is wrong\n",
           failed, told > "/dev/stderr"
    exit 1
  }
}
