#!/usr/bin/env bash
# datatool autoplay across a save, over a table of seeds and seasons: the demo campaign saved after season K
# and resumed for ten seasons plays them as the run that was not saved does, each season's line alike but for
# its number, its frames and the draws counted since the program started.
# Usage: AutoplaySaveTable.sh DATATOOL GAMEFOLDER [SEEDS [SAVES]] (by default seeds 1 to 7, saves after 5, 10,
# 15 and 20). Prints one line a case and the count of cases alike; exits 1 when one differs or does not run.
set -uo pipefail
datatool=$(realpath "$1")
demo=$2
seeds=${3:-1 2 3 4 5 6 7}
saves=${4:-5 10 15 20}
copy_demo_data=$(dirname "$0")/../copy-demo-data.sh
work=$(mktemp -d)
trap 'cd /; rm -rf "$work"' EXIT
"$copy_demo_data" "$demo" "$work/game" || exit 1
cd "$work/game" || exit 1
# The season's line without its number, frames and draws.
alike() { grep '^season=' | sed -e 's/^season=[0-9]* //' -e 's/ frames=[0-9]*//' -e 's/ draws=[0-9]*//'; }
last=0
for k in $saves; do [ "$k" -gt "$last" ] && last=$k; done
passed=0
failed=0
for seed in $seeds; do
  # The straight run, saved after each season of the table as it goes on (as a player saves and plays on).
  args=()
  for k in $saves; do args+=(--save-at "$k" "s$k.ste"); done
  if ! "$datatool" autoplay . 0 "$seed" $((last + 10)) "${args[@]}" > straight 2>/dev/null; then
    echo "seed=$seed: the straight run fails"
    failed=$((failed + 1))
    continue
  fi
  for k in $saves; do
    state=$(sed -n "s/^saved=$k stream=//p" straight)
    if ! "$datatool" autoplay . --resume "s$k.ste" "$state" 10 > resumed 2>/dev/null; then
      echo "seed=$seed save=$k: the resumed run fails"
      failed=$((failed + 1))
      continue
    fi
    grep '^season=' straight | sed -n "$((k + 1)),$((k + 10))p" | alike > want
    alike < resumed > got
    if [ -s want ] && cmp -s want got; then
      echo "seed=$seed save=$k alike"
      passed=$((passed + 1))
    else
      n=$(diff want got | sed -n '1s/^\([0-9]*\).*/\1/p')
      echo "seed=$seed save=$k differs from the resumed season ${n:-?}: $(sed -n "${n:-1}p" got)"
      failed=$((failed + 1))
    fi
  done
done
echo "autoplay save table: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
