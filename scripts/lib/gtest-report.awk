# Reads GoogleTest output (a test program's own, or CTest's LastTest.log, which holds each
# test's) and prints, for `-v what=skips`, one line per skipped test with the reason its
# GTEST_SKIP gave, and for `-v what=failures` the output of each failed test, at most 40
# lines of it; a test whose output ends without a result (a crash, a time-out) counts as failed.
function flush_unfinished() {
  if (running != "" && what == "failures") show(running, "(no result: it crashed or timed out)")
  running = ""
}
function show(name, note,    i, n) {
  if (shown[name]++) return
  print "--- " name " " note
  n = lines < 40 ? lines : 40
  for (i = 1; i <= n; i++) print "    " buffer[i]
  if (lines > n) print "    ... (" lines - n " more lines)"
}
/^\[ RUN      \] / {
  flush_unfinished()
  running = substr($0, 14); lines = 0; reason = ""; in_reason = 0
  next
}
/^\[       OK \] / { running = ""; next }
/^\[  SKIPPED \] .* \([0-9]+ ms\)$/ {
  name = substr($0, 14); sub(/ \([0-9]+ ms\)$/, "", name)
  if (what == "skips" && !seen[name]++)
    print name ": " (reason == "" ? "(no reason given)" : reason)
  running = ""; next
}
/^\[  FAILED  \] .* \([0-9]+ ms\)$/ {
  name = substr($0, 14); sub(/ \([0-9]+ ms\)$/, "", name)
  if (what == "failures") show(name, "")
  running = ""; next
}
/^<end of output>$/ { flush_unfinished(); next }
running != "" {
  buffer[++lines] = $0
  if ($0 ~ /: Skipped$/) { in_reason = 1; next }
  if (in_reason) {
    if ($0 == "") in_reason = 0
    else if ($0 ~ /^Google Test trace:/) in_reason = 0
    else reason = reason (reason == "" ? "" : " ") $0
  }
}
END { flush_unfinished() }
