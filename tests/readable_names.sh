#!/bin/sh
# Fails when a parameterised test is named by its index alone (/0, /1, ...):
# its instantiation lacks a name generator, and the name says nothing of the
# case. Arguments: the test executables.
status=0
for exe in "$@"; do
  "$exe" --gtest_list_tests | awk -v exe="$(basename "$exe")" '
    /^[^ ]/ { suite = $1; next }
    match($1, /\/[0-9]+$/) {
      test = suite substr($1, 1, RSTART - 1)
      if (!(test in by_index)) by_index[test] = 1
      if (substr($1, RSTART + 1) + 0 != count[test]) by_index[test] = 0
      count[test]++
    }
    END {
      bad = 0
      for (t in by_index)
        if (by_index[t] && count[t] > 1) { print exe ": " t " is named by its index"; bad = 1 }
      exit bad
    }' || status=1
done
exit $status
