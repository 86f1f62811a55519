#!/usr/bin/env python3
"""Extreme values sweep of the fuzz target play.

Makes inputs from the seeds in fuzz/corpus/play/: in each, one integer value at a time (a type
file's "key=N" line, or a map element's number "<tag>N</tag>") is set to 2147483647, -2147483648,
0, -1 or 1e308. A value is swept once: in the first seed where the same type file section, key and
value (or map tag and value) occur; with --kinds decimals or all, the decimal-comma values ("Speed=3,5") instead or too.
Each input is run once through the fuzz binary (libFuzzer runs
the files it is given once each), with the timeout and memory limits of scripts/fuzz.sh; a binary
stopped by a finding is started again after the input that stopped it.

    scripts/fuzz-extremes.py                 build the target first with: scripts/fuzz.sh play
    scripts/fuzz-extremes.py --jobs 2 --only 'Count'
    scripts/fuzz-extremes.py --kinds decimals

FUZZ_BUILD_DIR (default build-fuzz) is the clang build. The inputs, the logs and the findings'
inputs (crash-*, timeout-*, oom-*, leak-*) are left in $FUZZ_BUILD_DIR/fuzz-runs/extremes/; keep
a finding's input in fuzz/regressions/play/ once its cause is fixed. Exits 1 on any finding.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
VALUES = ["2147483647", "-2147483648", "0", "-1", "1e308"]
INI_VALUE = re.compile(rb"^([^=\[\r\n][^=\r\n]*)=(-?\d+)(\r?)$", re.M)
INI_DECIMAL = re.compile(rb"^([^=\[\r\n][^=\r\n]*)=(-?\d*,\d+)(\r?)$", re.M)
MAP_VALUE = re.compile(rb"<(\w+)>(-?\d+)</\1>")
SEPARATOR = re.compile(rb"^--- (ship|projectile|map)\b[^\n]*\n", re.M)


def sections(data):
    """(kind, start, end) of each section of an input."""
    marks = list(SEPARATOR.finditer(data))
    for i, m in enumerate(marks):
        end = marks[i + 1].start() if i + 1 < len(marks) else len(data)
        yield m.group(1).decode(), m.end(), end


def variants(data, kinds):
    """(what, input) for each swept value of one seed: what names the value."""
    for kind, start, end in sections(data):
        if kind == "map" and kinds == "decimals":
            continue
        if kind == "map":
            places = [(m.start(2), m.end(2), (kind, m.group(1), m.group(2)))
                      for m in MAP_VALUE.finditer(data, start, end)]
        else:
            places = []
            group = b""
            for m in re.finditer(rb"^[^\r\n]*", data[start:end], re.M):
                line = m.group(0)
                if line.startswith(b"["):
                    group = line.strip()
                    continue
                v = (kinds != "decimals" and INI_VALUE.match(line)) or \
                    (kinds != "integers" and INI_DECIMAL.match(line))
                if v:
                    at = start + m.start() + v.start(2)
                    places.append((at, at + len(v.group(2)),
                                   (kind, group, v.group(1).strip(), v.group(2))))
        for a, b, key in places:
            for value in VALUES:
                yield key, value, data[:a] + value.encode() + data[b:]


def make_inputs(out, only, kinds):
    seen = set()
    made = []
    for seed in sorted((ROOT / "fuzz/corpus/play").iterdir()):
        data = seed.read_bytes()
        for key, value, bytes_ in variants(data, kinds):
            if (key, value) in seen:
                continue
            seen.add((key, value))
            name = b"-".join(key[1:3]).decode("latin-1")
            if only and not re.search(only, name):
                continue
            name = re.sub(r"[^A-Za-z0-9_]+", "_", name).strip("_")
            path = out / f"{len(made):05d}-{seed.stem}-{key[0]}-{name}={value}.txt"
            path.write_bytes(bytes_)
            made.append(path)
    return made


def run_shard(binary, files, out, shard, results, env):
    """Runs the files through the binary, again after each input that stopped it."""
    log_path = out / f"log-{shard}.txt"
    executed = 0
    findings = []
    rest = list(files)
    with open(log_path, "wb") as log:
        while rest:
            cmd = [str(binary), "-timeout=60", "-rss_limit_mb=2048", "-malloc_limit_mb=128",
                   f"-artifact_prefix={out}/"] + [str(f) for f in rest]
            start = log.tell()
            proc = subprocess.run(cmd, stdout=log, stderr=subprocess.STDOUT, env=env)
            log.flush()
            with open(log_path, "rb") as written:
                written.seek(start)
                text = written.read().decode("latin-1")
            done = re.findall(r"^Executed (.*) in \d+ ms$", text, re.M)
            executed += len(done)
            if proc.returncode == 0:
                break
            started = re.findall(r"^Running: (.*)$", text, re.M)
            if not started:  # stopped before any input: nothing would change on a retry
                findings.append(("(no input)", proc.returncode))
                break
            culprit = started[-1]
            executed += 1
            findings.append((culprit, proc.returncode))
            at = [str(f) for f in rest].index(culprit)
            rest = rest[at + 1:]
    results[shard] = (executed, findings)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--jobs", type=int, default=2, help="binaries run at a time")
    p.add_argument("--only", help="a regular expression: sweep only the keys it finds")
    p.add_argument("--kinds", choices=["integers", "decimals", "all"], default="integers",
                   help="the values swept: integers (and map numbers), decimal-comma ones or all")
    p.add_argument("--make-only", action="store_true", help="make the inputs, run nothing")
    args = p.parse_args()

    build = Path(os.environ.get("FUZZ_BUILD_DIR", ROOT / "build-fuzz"))
    if not build.is_absolute():
        build = ROOT / build
    binary = build / "fuzz/fuzz_play"
    out = build / "fuzz-runs/extremes"
    shutil.rmtree(out, ignore_errors=True)
    (out / "inputs").mkdir(parents=True)
    files = make_inputs(out / "inputs", args.only, args.kinds)
    print(f"{len(files)} inputs in {out / 'inputs'}")
    if args.make_only:
        return 0
    if not binary.exists():
        print(f"no {binary}: build it with scripts/fuzz.sh play", file=sys.stderr)
        return 2

    base = os.environ.get("TMPDIR") or ("/dev/shm" if os.access("/dev/shm", os.W_OK) else "/tmp")
    scratch = tempfile.mkdtemp(prefix="korvatan-fuzz-extremes.", dir=base)
    env = dict(os.environ, TMPDIR=scratch, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    results = {}
    try:
        jobs = max(1, args.jobs)
        threads = [threading.Thread(target=run_shard,
                                    args=(binary, files[i::jobs], out, i, results, env))
                   for i in range(jobs)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    executed = sum(r[0] for r in results.values())
    findings = [f for r in results.values() for f in r[1]]
    print(f"executions: {executed}")
    for culprit, rc in findings:
        print(f"FINDING (exit {rc}): {culprit}")
    if findings:
        print(f"logs: {out}/log-*.txt; artifacts: {out}/crash-* timeout-* oom-* leak-*")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
