#!/usr/bin/env bash
# Fails when the C++ under src/ calls by name more than the budget below allows, or
# calls by name without saying why. Counted: SceneHooks::call(, invokeMethod( (not the
# typed form that takes a lambda), SIGNAL( and SLOT(. Each one needs a comment with
# "by-name:" and its reason on its own line or one of the two lines above it.
#
# Calls by name are kept for the hooks scenes answer across modules (the router's
# transition hooks, handle_back, a dialog's configure, the keyboard fit hook), for
# types Qt keeps private (QtQuick.Particles) and for the few seams a lower layer has
# into a higher one. Everything else is a typed call and a function-pointer connect:
# lower a budget when a call goes, never raise it to let one in.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A budget=(
  ["SceneHooks::call("]=12
  ["invokeMethod("]=5
  ["SIGNAL("]=0
  ["SLOT("]=0
)

status=0
report=$(find src -name '*.cpp' -o -name '*.h' | sort | xargs perl -e '
  my @tokens = ("SceneHooks::call(", "invokeMethod(", "SIGNAL(", "SLOT(");
  for my $file (@ARGV) {
    open(my $fh, "<", $file) or die "$file: $!";
    my @lines = <$fh>;
    close $fh;
    for my $i (0 .. $#lines) {
      my $line = $lines[$i];
      for my $tok (@tokens) {
        my $at = 0;
        while ((my $pos = index($line, $tok, $at)) >= 0) {
          $at = $pos + length($tok);
          my $before = substr($line, 0, $pos);
          next if $before =~ m{//};                       # in a comment
          next if $tok =~ /^(SIGNAL|SLOT)/ && $before =~ /[A-Za-z0-9_]$/; # a longer name
          if ($tok eq "invokeMethod(") {
            # The typed form: the object, then a lambda.
            my $rest = substr($line, $at) . join("", @lines[$i + 1 .. ($i + 3 > $#lines ? $#lines : $i + 3)]);
            next if $rest =~ /^\s*[^,;]*,\s*\[/s;
          }
          my $context = join("", @lines[($i >= 2 ? $i - 2 : 0) .. $i]);
          my $why = $context =~ /by-name:/ ? "ok" : "none";
          print "$tok\t$file:" . ($i + 1) . "\t$why\n";
        }
      }
    }
  }
')

for tok in "SceneHooks::call(" "invokeMethod(" "SIGNAL(" "SLOT("; do
  n=$(awk -F'\t' -v t="$tok" '$1 == t' <<<"$report" | grep -c . || true)
  max=${budget[$tok]}
  echo "by-name: $tok $n (at most $max)"
  if [ "$n" -gt "$max" ]; then
    echo "by-name: $tok is called by name $n times, more than the $max allowed:" >&2
    awk -F'\t' -v t="$tok" '$1 == t { print "  " $2 }' <<<"$report" >&2
    status=1
  fi
done
while IFS=$'\t' read -r tok where why; do
  [ -n "$tok" ] || continue
  if [ "$why" = none ]; then
    echo "by-name: $where calls $tok without a reason (a \"by-name:\" comment on it or just above)" >&2
    status=1
  fi
done <<<"$report"
exit $status
