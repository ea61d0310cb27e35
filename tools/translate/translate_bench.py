#!/usr/bin/env python3
"""translate as a process: words per CPU-second and peak memory.

Runs each build folder's translate on an English text repeated 1, 20 and
80 times, directly (the core in translate's process) and with --server
(the engine in a maravel process that translate starts). The CPU time is
user + system of translate and of the maravel it started, both from the
kernel's accounting of this script's children: the script takes over the
processes that translate leaves behind (it is their subreaper), so a
maravel that outlives translate is waited for here and counted to the
microsecond, not read from /proc in whole clock ticks (10 ms, more than
the margin the server road is judged by). The peak memory is the resident
high-water mark (VmHWM) of
translate and, with --server, of its maravel, read from /proc while they
run: a forked child's own accounting would count this script's memory
too.

  translate_bench.py [--text FILE] [--runs N] [--document-mb N] BIN_DIR [BIN_DIR...]

Last, an 8-bit text, an RTF document and an HTML page made of the text's
paragraphs, each of about --document-mb megabytes (100 unless given; 0
leaves them out), are translated once directly: their peak memory must
stay under the same bound as the text's.

Then RTF documents of about 2 MB that are markup nearly alone (1,000,000
nested groups, 500,000 empty groups, 500,000 pairs of control words, each
before a paragraph's first word; --markup-items to change the count, 0 to
leave them out) are translated in both directions: each must take less
than 10 seconds.

The start-up, translate on an empty text, is measured too: the x20 speed
is also given with it subtracted, the speed of the translation itself.

Several build folders are measured side by side in one run, so that a
before and an after see the same load. The targets are printed with the
results; they are goals, never a test.
"""
import argparse
import ctypes
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

TARGET_WORDS_PER_CPU_S = 1_000_000  # translate, text x20
TARGET_NET_WORDS_PER_CPU_S = 800_000  # translate, text x20, its start-up subtracted
TARGET_PEAK_MB = 20.0             # translate, text x80, and flat from x20
TARGET_SERVER_CPU_RATIO = 1.05    # --server against the direct road, x20
TARGET_MARKUP_S = 10.0            # an RTF document of 1,000,000 nested groups
SIZES = (1, 20, 80)


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def high_water_kb(pid):
    """The process's resident high-water mark in kilobytes; 0 once it is gone."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def child_pids(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as children:
            return [int(p) for p in children.read().split()]
    except OSError:
        return []


PR_SET_CHILD_SUBREAPER = 36


def become_subreaper():
    """Makes this script the parent that the processes its children leave
    behind are handed to. False when the system refuses."""
    libc = ctypes.CDLL(None, use_errno=True)
    return libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0


def wait_for_left_behind(deadline_s=30.0):
    """Waits for the processes handed to this script (a maravel still
    ending after translate), so that their CPU joins this script's
    children's; those still running at the deadline are not waited for."""
    deadline = time.monotonic() + deadline_s
    while time.monotonic() < deadline:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            time.sleep(0.002)


def run_once(program, arguments, environment):
    """CPU seconds of the run, and the peak resident kilobytes of translate
    and of its children (0 when it had none)."""
    before = children_cpu()
    process = subprocess.Popen([program] + arguments, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=environment)
    peak, child_peak = {}, {}
    while True:
        pid, status = os.waitpid(process.pid, os.WNOHANG)
        if pid != 0:
            break
        peak[process.pid] = max(peak.get(process.pid, 0), high_water_kb(process.pid))
        for child in child_pids(process.pid):
            child_peak[child] = max(child_peak.get(child, 0), high_water_kb(child))
        time.sleep(0.002)
    if status != 0:
        raise SystemExit(f"{program} {' '.join(arguments)} failed with status {status}")
    wait_for_left_behind()
    cpu = children_cpu() - before
    return cpu, max(peak.values(), default=0), max(child_peak.values(), default=0)


def document_of(text, kind, size):
    """The text's paragraphs as a document of `kind` ("ansi", "rtf" or
    "html") of about `size` bytes."""
    paragraphs = [" ".join(p.split()) for p in text.split("\n\n") if p.strip()]
    if kind == "ansi":
        head, tail = "", ""
        shape = lambda p: p + "\r\n\r\n"
    elif kind == "rtf":
        head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\\f0\\fs24\n"
        tail = "}"
        shape = lambda p: "{\\b " + p.replace("\\", "\\\\").replace("{", "\\{").replace("}", "\\}") + "}\\par\n"
    else:
        head = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Text</title></head><body>\n"
        tail = "</body></html>\n"
        shape = lambda p: "<p>" + p.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;") + "</p>\n"
    block = "".join(shape(p) for p in paragraphs)
    words = len(" ".join(paragraphs).split())
    copies = max(1, size // len(block))
    return head + block * copies + tail, words * copies


def measure_documents(args, text, work, environment):
    """Peak memory and speed of translate on a large document of each
    format that the core reads as a file."""
    size = args.document_mb * 1_000_000
    print(f"translate on documents of about {args.document_mb} MB made of the text, one run each")
    print(f"{'build':<28} {'format':<12} {'MB':>6} {'words':>10} {'CPU s':>8} {'words/CPU-s':>12} "
          f"{'peak MB':>8}")
    verdicts = []
    # RTF and HTML with --spans, and a page in UTF-16, go the same road; an
    # ansi text with --spans goes in pieces, as text does.
    cases = (("ansi", "ansi", "cp1251", []), ("ansi", "ansi --spans", "cp1251", ["--spans"]),
             ("rtf", "rtf", "utf-8", []), ("html", "html", "utf-8", []),
             ("rtf", "rtf --spans", "utf-8", ["--spans"]), ("html", "html --spans", "utf-8", ["--spans"]),
             ("html", "html UTF-16", "utf-16", []))
    for kind, name, encoding, extra in cases:
        document, words = document_of(text, kind, size)
        path = os.path.join(work, f"document.{kind}")
        with open(path, "w", encoding=encoding) as f:
            f.write(document)
        del document
        for bin_dir in args.bin_dirs:
            program = os.path.join(bin_dir, "translate")
            cpu, peak, _ = run_once(program, ["--format", kind] + extra + [path], environment)
            label = bin_dir if len(bin_dir) <= 28 else "..." + bin_dir[-25:]
            print(f"{label:<28} {name:<12} {os.path.getsize(path) / 1e6:>6.1f} {words:>10} {cpu:>8.2f} "
                  f"{words / cpu:>12,.0f} {peak / 1024.0:>8.1f}", flush=True)
            verdicts.append((bin_dir, name, peak / 1024.0))
        os.remove(path)
    print("targets:")
    for bin_dir, kind, peak in verdicts:
        print(f"  {bin_dir}: {kind} document peak <= {TARGET_PEAK_MB:.0f} MB: {peak:.1f} MB "
              f"{'met' if peak <= TARGET_PEAK_MB else 'NOT met'}")


def markup_documents(items):
    """RTF documents of about 2 * `items` bytes that are markup nearly
    alone, with a sentence after it: (name, document)."""
    head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n"
    sentence = "The cat sat on the mat.\\par\n"
    return (
        (f"{items:,} nested groups", head + "{" * items + "}" * items + sentence + "}"),
        (f"{items // 2:,} empty groups", head + "{\\b}" * (items // 2) + sentence + "}"),
        (f"{items // 2:,} control word pairs", head + "\\b\\i" * (items // 2) + " " + sentence + "}"),
    )


def measure_markup(args, work, environment):
    """Wall and CPU time of translate on RTF documents that are long runs of
    markup, in both directions."""
    print(f"translate on RTF documents of markup, about {2 * args.markup_items / 1e6:.0f} MB each")
    print(f"{'build':<28} {'document':<30} {'direction':<9} {'wall s':>7} {'CPU s':>7}")
    verdicts = []
    for name, document in markup_documents(args.markup_items):
        path = os.path.join(work, "markup.rtf")
        with open(path, "w", encoding="ascii") as f:
            f.write(document)
        for bin_dir in args.bin_dirs:
            program = os.path.join(bin_dir, "translate")
            for direction in ("en-ru", "ru-en"):
                started = time.monotonic()
                cpu, _, _ = run_once(program, ["--format", "rtf", "--direction", direction, path],
                                     environment)
                wall = time.monotonic() - started
                label = bin_dir if len(bin_dir) <= 28 else "..." + bin_dir[-25:]
                print(f"{label:<28} {name:<30} {direction:<9} {wall:>7.2f} {cpu:>7.2f}", flush=True)
                verdicts.append((bin_dir, name, direction, wall))
        os.remove(path)
    print("targets:")
    for bin_dir, name, direction, wall in verdicts:
        print(f"  {bin_dir}: {name} {direction} < {TARGET_MARKUP_S:.0f} s: {wall:.2f} s "
              f"{'met' if wall < TARGET_MARKUP_S else 'NOT met'}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--text", default="/usr/share/common-licenses/GPL-3")
    parser.add_argument("--runs", type=int, default=3, help="runs of each case; the least CPU counts")
    parser.add_argument("--document-mb", type=int, default=100,
                        help="size of the ansi, RTF and HTML documents; 0 leaves them out")
    parser.add_argument("--markup-items", type=int, default=1_000_000,
                        help="nested groups of the RTF markup documents; 0 leaves them out")
    parser.add_argument("bin_dirs", nargs="+")
    args = parser.parse_args()

    if not become_subreaper():
        raise SystemExit("translate benchmark: cannot take over the processes translate starts")
    if not os.path.exists(args.text):
        print(f"translate benchmark: no text at {args.text}; skipped")
        return
    with open(args.text, encoding="utf-8") as f:
        text = f.read()
    words = len(text.split())
    work = tempfile.mkdtemp(prefix="translate-bench-")
    try:
        inputs = {}
        for n in SIZES:
            inputs[n] = os.path.join(work, f"text-x{n}.txt")
            with open(inputs[n], "w", encoding="utf-8") as f:
                f.write(text * n)
        empty = os.path.join(work, "empty.txt")
        open(empty, "w").close()
        environment = dict(os.environ)

        # The start-up: translate on an empty text, least CPU of the runs.
        startup = {}
        for bin_dir in args.bin_dirs:
            runs = [run_once(os.path.join(bin_dir, "translate"), [empty], environment)[0]
                    for _ in range(args.runs)]
            startup[bin_dir] = min(runs)

        roads = (("direct", []), ("--server", ["--server"]))
        results = {}
        print(f"translate as a process on {os.path.basename(args.text)} ({words} words) x1, x20, x80;"
              f" least CPU of {args.runs} runs")
        print(f"{'build':<28} {'road':<9} {'size':>4} {'words':>8} {'CPU s':>7} "
              f"{'words/CPU-s':>12} {'peak MB':>8} {'maravel MB':>10}")
        for n in SIZES:
            for road, extra in roads:
                for number, bin_dir in enumerate(args.bin_dirs):
                    program = os.path.join(bin_dir, "translate")
                    environment["VESK_REGISTRY_DIR"] = os.path.join(work, f"registry-{number}")
                    environment["VESK_COM_RUNTIME"] = os.path.join(work, f"run-{number}")
                    os.makedirs(environment["VESK_REGISTRY_DIR"], exist_ok=True)
                    best_cpu, peak, server_peak = None, 0, 0
                    for _ in range(args.runs):
                        cpu, rss, child_rss = run_once(program, extra + [inputs[n]], environment)
                        best_cpu = cpu if best_cpu is None else min(best_cpu, cpu)
                        peak = max(peak, rss)
                        server_peak = max(server_peak, child_rss)
                    results[(bin_dir, road, n)] = (best_cpu, peak / 1024.0)
                    label = bin_dir if len(bin_dir) <= 28 else "..." + bin_dir[-25:]
                    server_column = f"{server_peak / 1024.0:>10.1f}" if extra else f"{'':>10}"
                    print(f"{label:<28} {road:<9} x{n:<3} {words * n:>8} {best_cpu:>7.3f} "
                          f"{words * n / best_cpu:>12,.0f} {peak / 1024.0:>8.1f} {server_column}",
                          flush=True)

        print("targets:")
        for bin_dir in args.bin_dirs:
            cpu20, peak20 = results[(bin_dir, "direct", 20)]
            cpu80, peak80 = results[(bin_dir, "direct", 80)]
            server20, _ = results[(bin_dir, "--server", 20)]
            speed = words * 20 / cpu20
            net_speed = words * 20 / max(cpu20 - startup[bin_dir], 1e-6)

            def verdict(ok):
                return "met" if ok else "NOT met"

            print(f"  {bin_dir}")
            print(f"    translate x20 >= {TARGET_WORDS_PER_CPU_S:,} words per CPU-second: "
                  f"{speed:,.0f} {verdict(speed >= TARGET_WORDS_PER_CPU_S)}")
            print(f"    translate x20, start-up ({startup[bin_dir] * 1000:.0f} ms) subtracted, >= "
                  f"{TARGET_NET_WORDS_PER_CPU_S:,} words per CPU-second: {net_speed:,.0f} "
                  f"{verdict(net_speed >= TARGET_NET_WORDS_PER_CPU_S)}")
            print(f"    translate peak at x80 <= {TARGET_PEAK_MB:.0f} MB: {peak80:.1f} MB "
                  f"{verdict(peak80 <= TARGET_PEAK_MB)}")
            print(f"    translate peak flat from x20 to x80 (within 10%): {peak20:.1f} -> "
                  f"{peak80:.1f} MB {verdict(peak80 <= peak20 * 1.1)}")
            print(f"    --server CPU <= {TARGET_SERVER_CPU_RATIO}x the direct road at x20 (maravel "
                  f"included): {server20 / cpu20:.2f}x {verdict(server20 <= cpu20 * TARGET_SERVER_CPU_RATIO)}")
        if args.document_mb > 0:
            environment["VESK_REGISTRY_DIR"] = os.path.join(work, "registry-0")
            measure_documents(args, text, work, environment)
        if args.markup_items > 0:
            measure_markup(args, work, environment)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
