#!/usr/bin/env python3
"""Hit@1 and hit@5 of Find's development set, measured through a tabulon-cli (any build, so the
figures of two builds can be put side by side in one run).

    python3 bench/find_development_set.py build/program/cli/tabulon-cli [OTHER-CLI ...]

Each query runs as `tabulon-cli find --json --limit 5 QUERY` with a cache folder of its own per
program (the first query builds or opens the index). Prints, per program and half, the share of
queries whose accepted code is first and among the first five.
"""
import json
import os
import subprocess
import sys
import tempfile

SET = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "find",
                   "find-development-set.tsv")


def read_set():
    queries = []
    with open(SET, encoding="utf-8") as handle:
        for line in handle:
            if not line.strip() or line.startswith("#"):
                continue
            half, kind, query, accepted = line.rstrip("\n").split("\t")
            queries.append((half, kind, query, [a.strip() for a in accepted.split(",") if a.strip()]))
    return queries


def rank_of(cli, env, query, accepted):
    run = subprocess.run([cli, "find", "--json", "--limit", "5", query], capture_output=True,
                         text=True, env=env, check=False)
    try:
        results = json.loads(run.stdout).get("results", [])
    except json.JSONDecodeError:
        return 0
    for i, result in enumerate(results):
        if any(result["code"].startswith(prefix) for prefix in accepted):
            return i + 1
    return 0


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    queries = read_set()
    for cli in sys.argv[1:]:
        with tempfile.TemporaryDirectory() as cache:
            env = dict(os.environ, XDG_CACHE_HOME=cache, HOME=cache)
            tally = {}
            for half, _kind, query, accepted in queries:
                rank = rank_of(cli, env, query, accepted)
                count = tally.setdefault(half, [0, 0, 0])
                count[0] += 1
                count[1] += rank == 1
                count[2] += 1 <= rank <= 5
        for half in sorted(tally):
            total, first, five = tally[half]
            print(f"{cli}: {half} half, {total} queries: hit@1 {100 * first / total:.1f}%, "
                  f"hit@5 {100 * five / total:.1f}%")
    return 0


if __name__ == "__main__":
    sys.exit(main())
