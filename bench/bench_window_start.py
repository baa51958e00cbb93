#!/usr/bin/env python3
"""Cold start of the window to its first presented frame, under Xvfb.

usage: bench_window_start.py PROGRAM [RUNS]

Starts a private X server with a black root, then for each run starts the
program and polls one pixel of the central area (through Xlib) until it shows
the dark theme's background; prints each time and the median."""
import ctypes, os, statistics, subprocess, sys, tempfile, time

prog = os.path.realpath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7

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


times = []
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
    print(f"run {i + 1}: {ms:.0f} ms", flush=True)
    p.terminate()
    p.wait()
    while probe() == 0x121117:
        time.sleep(0.01)
print(f"median: {statistics.median(times):.0f} ms (min {min(times):.0f} ms)")
xvfb.terminate()
