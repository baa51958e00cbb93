#!/usr/bin/env python3
"""Cold start of the window to its first presented frame, under Xvfb, and
what the idle window costs.

usage: bench_window_start.py PROGRAM [RUNS] [IDLE-SECONDS]

Starts a private X server with a black root, then for each run starts the
program and polls one pixel of the central area (through Xlib) until it shows
the dark theme's background; prints each time and the median. With
IDLE-SECONDS, each run then lets the window settle for 2 s at Home and
measures, over IDLE-SECONDS, the CPU time it takes (user + system, as a share
of one core) and its resident size (VmRSS) at the end; prints each run and
the median and largest of both."""
import ctypes, os, statistics, subprocess, sys, tempfile, time

prog = os.path.realpath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
idle = float(sys.argv[3]) if len(sys.argv) > 3 else 0
HZ = os.sysconf("SC_CLK_TCK")

fd_file = tempfile.NamedTemporaryFile(delete=False)
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(fd_file.fileno()), "-nolisten", "tcp", "-br",
                         "-screen", "0", "1600x1000x24"], pass_fds=[fd_file.fileno()],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
for _ in range(100):
    num = open(fd_file.name).read().strip()
    if num:
        break
    time.sleep(0.05)
display_name = ":" + num

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage = None  # a macro; images are tiny and the process is short
dpy = x11.XOpenDisplay(display_name.encode())
root = x11.XDefaultRootWindow(dpy)
ZPIXMAP, ALL_PLANES = 2, 0xFFFFFFFF
# The window is centred: 1320 x 860 at (140, 70); probe the central area left
# of Home's topic cards, where the background shows (the window test checks
# the same point).
PX, PY = 140 + 340, 70 + 600


def probe():
    img = x11.XGetImage(dpy, root, PX, PY, 1, 1, ALL_PLANES, ZPIXMAP)
    return x11.XGetPixel(img, 0, 0) & 0xFFFFFF if img else 0


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


times, idle_cpu, idle_rss = [], [], []
env = dict(os.environ, DISPLAY=display_name)
env.pop("WAYLAND_DISPLAY", None)
env.pop("DBUS_SESSION_BUS_ADDRESS", None)
for i in range(runs):
    t0 = time.monotonic()
    p = subprocess.Popen([prog], env=env, cwd=tempfile.gettempdir(),
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while probe() != 0x121117:
        if time.monotonic() - t0 > 20:
            break
        time.sleep(0.002)
    ms = (time.monotonic() - t0) * 1000
    times.append(ms)
    line = f"run {i + 1}: {ms:.0f} ms"
    if idle > 0:
        time.sleep(2)
        t1, w1 = cpu_ticks(p.pid), time.monotonic()
        time.sleep(idle)
        t2, w2 = cpu_ticks(p.pid), time.monotonic()
        idle_cpu.append(100.0 * (t2 - t1) / HZ / (w2 - w1))
        idle_rss.append(rss_kb(p.pid))
        line += f", idle CPU {idle_cpu[-1]:.2f} % of a core, VmRSS {idle_rss[-1]} kB"
    print(line, flush=True)
    p.terminate()
    p.wait()
    while probe() == 0x121117:
        time.sleep(0.01)
print(f"median: {statistics.median(times):.0f} ms (min {min(times):.0f} ms)")
if idle > 0:
    print(f"idle CPU over {idle:g} s: median {statistics.median(idle_cpu):.2f} %, max {max(idle_cpu):.2f} % of a core")
    print(f"idle VmRSS: median {statistics.median(idle_rss):.0f} kB, max {max(idle_rss)} kB")
xvfb.terminate()
