#!/usr/bin/env python3
"""Frame times of the game on this machine's GL, quality x day/night x LP_NUM_THREADS.

Each cell is career level 1 driven by the autopilot, offscreen at 1280x720, without traffic
and pedestrians unless --city-life is given, measured by the
game's own report (--report: frame-time median, p99 and max, draw calls, triangles) over the
driving part of the run, repeated and reduced to medians. "CPU ms/frame" is the processor time of the whole process
(the driver's threads too) per frame: what a frame costs, however busy the machine is. Goals apply to the runs with
LP_NUM_THREADS=2 (Mesa's software renderer on two threads); the others are for reference.

  scripts/frame-matrix.py                    # the whole table
  scripts/frame-matrix.py --repeat 5 --cpus 2,3 --quality 4 --threads 2
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

LEVELS = {0: "Low", 2: "Medium", 4: "High"}
# Median and p99 budgets in milliseconds (None: no goal).
GOALS = {0: (8.0, None), 2: (12.0, None), 4: (16.7, 25.0)}
MAX_DRAWS = 50  # every level stays under this


def run_cell(game, quality, night, threads, args, tmp):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    env.pop("LP_NUM_THREADS", None)
    if threads:
        env["LP_NUM_THREADS"] = str(threads)
    report = os.path.join(tmp, "report.json")
    cmd = [game, "--backend", "offscreen", "--demo", "--quiet", "--size", args.size,
           "--seconds", str(args.seconds), "--stats-from", str(args.warmup),
           "--pref", f"QualityLevel={quality}", "--pref", f"SelectedMode={1 if night else 0}",
           "--report", report]
    if not args.city_life:
        # The goals are for the city without its traffic and pedestrians (those bring their
        # own budget, measured with --city-life and reported apart).
        cmd += ["--traffic", "0", "--pedestrians", "0"]
    if args.cpus:
        cmd = ["taskset", "-c", args.cpus] + cmd
    subprocess.run(cmd, env=env, check=True, stdout=subprocess.DEVNULL)
    with open(report) as f:
        return json.load(f)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    p.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build",
                                                  "default", "kerbside"))
    p.add_argument("--repeat", type=int, default=3, help="runs per cell (medians are reported)")
    p.add_argument("--seconds", type=float, default=25, help="game seconds per run")
    p.add_argument("--warmup", type=float, default=5,
                   help="game seconds left out (loading, the objective panel)")
    p.add_argument("--size", default="1280x720")
    p.add_argument("--cpus", default="", help="pin the runs to these CPUs (taskset -c)")
    p.add_argument("--city-life", action="store_true",
                   help="with the traffic and pedestrians the quality level brings (no goals apply)")
    p.add_argument("--quality", type=int, action="append", help="only these levels (0, 2, 4)")
    p.add_argument("--threads", action="append",
                   help="LP_NUM_THREADS values; 'default' leaves it unset (default: 2 and default)")
    args = p.parse_args()
    if not os.access(args.game, os.X_OK):
        sys.exit(f"frame-matrix: no game at {args.game}; build it first (scripts/build.sh)")
    qualities = args.quality or [0, 2, 4]
    threads = [None if t == "default" else int(t) for t in (args.threads or ["2", "default"])]

    rows = []
    failed = False
    load_before = os.getloadavg()
    with tempfile.TemporaryDirectory(prefix="kerbside-matrix-") as tmp:
        for t in threads:
            for q in qualities:
                for night in (False, True):
                    runs = [run_cell(args.game, q, night, t, args, tmp) for _ in range(args.repeat)]
                    med = statistics.median(r["frame_ms"]["median"] for r in runs)
                    p99 = statistics.median(r["frame_ms"]["p99"] for r in runs)
                    mx = statistics.median(r["frame_ms"]["max"] for r in runs)
                    draws = max(r["draw_calls"]["max"] for r in runs)
                    busiest = max((r["draw_calls"].get("busiest_frame", {}) for r in runs),
                                  key=lambda b: sum(b.values()))
                    split = "/".join(str(busiest.get(k, 0)) for k in ("scene", "shadow", "sky", "ui"))
                    tris = statistics.median(r["triangles"]["median"] for r in runs)
                    cpu = statistics.median(r["cpu_ms_per_frame"] for r in runs)
                    scale = statistics.median(r["render_scale"] for r in runs)
                    goal_med, goal_p99 = GOALS.get(q, (None, None))
                    verdict = ""
                    if t == 2 and not args.city_life:
                        ok = draws < MAX_DRAWS and (goal_med is None or med <= goal_med) and (
                            goal_p99 is None or p99 <= goal_p99)
                        verdict = "ok" if ok else "OVER"
                        failed |= not ok
                    goal = "" if goal_med is None else f"<= {goal_med:g}" + (
                        f", p99 <= {goal_p99:g}" if goal_p99 else "")
                    rows.append([str(t or "default"), f"{q} {LEVELS.get(q, '')}".strip(),
                                 "night" if night else "day", f"{med:.2f}", f"{p99:.2f}",
                                 f"{mx:.2f}", f"{cpu:.2f}", f"{scale:.2f}", str(draws), split, f"{tris:.0f}", goal, verdict])
                    print("  ".join(rows[-1]), file=sys.stderr)

    head = ["LP_NUM_THREADS", "quality", "light", "median ms", "p99 ms", "max ms", "CPU ms/frame", "scale", "draws (max)",
            "scene/shadow/sky/ui", "triangles", "goal", ""]
    print("| " + " | ".join(head) + " |")
    print("|" + "---|" * len(head))
    for r in rows:
        print("| " + " | ".join(r) + " |")
    # The machine's load is part of the measurement: the same cell moves with it.
    load_after = os.getloadavg()
    print(f"\n{args.repeat} runs a cell of {args.seconds:g} s (the first {args.warmup:g} s left out), "
          f"{'pinned to CPUs ' + args.cpus if args.cpus else 'not pinned (--cpus)'}, "
          f"{os.cpu_count()} CPUs; load average {load_before[0]:.1f} before, {load_after[0]:.1f} after")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
