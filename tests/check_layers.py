#!/usr/bin/env python3
"""Fails when an #include runs against the layer order.

Engine:  base <- text <- json <- runtime <- symbolic <- core <- (ask, figures)
         json <- markup (the formula markup grammar, needing only JSON)
Above:   qz-engine <- optimization (+ the built-in assets) <- desktop
Desktop: data <- shell <- raster <- math <- compute <- pages <- route <- views
         <- selftest <- app (and main.cpp on top)
         data reads the built-in documents; shell holds the state, channels,
         threads, fonts, theme and the program's identity; raster draws figure
         documents; math typesets formulas; compute runs solves on workers;
         pages opens and fills capability pages; route reads questions and
         searches; views draw the window's regions; selftest checks every
         worked example without a window; app starts the program, creates the
         application and runs each frame.

A file may include headers of its own layer and of the layers below it.
The assets' build tools (assets/tools) run before the engine and the model are
built: they may include only the engine's base, text, json and markup layers.
Tests follow the rules of the source folder they mirror. The runtime reaches
the symbolic payloads (Expr, Poly) only through the operator slots of
runtime/slots.h, which the symbolic layer fills.

Also fails when an include could pick up a header from the wrong library: the
folders on the include path (each library's src folder, the assets folder with
the headers generated from it, and each test folder) must not hold a header at
the same relative path, and no quoted include may name a header that exists
both beside the including file and under an include folder, or under two
include folders.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

ENGINE_ORDER = ["base", "text", "json", "markup", "runtime", "symbolic", "core", "ask", "figures"]
ENGINE_BELOW = {
    "base": {"base"},
    "text": {"base", "text"},
    "json": {"base", "text", "json"},
    "markup": {"base", "text", "json", "markup"},
    "runtime": {"base", "text", "json", "runtime"},
    "symbolic": {"base", "text", "json", "runtime", "symbolic"},
    "core": {"base", "text", "json", "runtime", "symbolic", "core"},
    "ask": {"base", "text", "json", "runtime", "symbolic", "core", "ask"},
    "figures": {"base", "text", "json", "runtime", "symbolic", "core", "figures"},
}
ASSET_HEADERS = {"builtin.h"}
ASSET_TOOL_LAYERS = {"base", "text", "json", "markup"}

DESKTOP_ORDER = ["data", "shell", "raster", "math", "compute", "pages", "route", "views",
                 "selftest", "app"]
# Headers that the desktop takes from the libraries below it (the engine, the
# model and the assets); every layer may include them.
DESKTOP_OUTSIDE = set(ENGINE_ORDER) | {"model.h", "embedded.h", "builtin.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def layer_of_engine_file(rel):
    parts = rel.split("/")
    # qz-engine/src/<layer>/... or qz-engine/tests/<layer>/...
    if len(parts) >= 4 and parts[2] in ENGINE_BELOW:
        return parts[2]
    return None


def check_file(rel, text, errors):
    top = rel.split("/")[0]
    for inc in INCLUDE.findall(text):
        first = inc.split("/")[0] if "/" in inc else None
        local = os.path.exists(os.path.join(ROOT, os.path.dirname(rel), inc))
        if local:
            continue
        if top == "qz-engine":
            layer = layer_of_engine_file(rel)
            if inc in ASSET_HEADERS:
                errors.append(f"{rel}: the engine includes the built-in assets ({inc})")
                continue
            if first is None:
                errors.append(f"{rel}: \"{inc}\" is not an engine header (the engine never includes the model)")
                continue
            if first not in ENGINE_BELOW:
                errors.append(f"{rel}: \"{inc}\" is outside the engine")
                continue
            if layer is None:
                continue
            if first not in ENGINE_BELOW[layer]:
                errors.append(f"{rel}: {layer} includes \"{inc}\" from the {first} layer above it")
        elif top == "desktop":
            check_desktop_include(rel, inc, errors)
        elif top == "optimization":
            if first == "app" or inc.startswith("desktop/"):
                errors.append(f"{rel}: the model includes the desktop (\"{inc}\")")
        elif rel.startswith("assets/tools/"):
            if first not in ASSET_TOOL_LAYERS:
                errors.append(f"{rel}: the assets' build tool includes \"{inc}\", above the engine's "
                              "base, text, json and markup layers")


def layer_of_desktop_file(rel):
    parts = rel.split("/")
    # desktop/src/<layer>/... or desktop/tests/<layer>/...; src/main.cpp is on top
    if len(parts) == 3 and parts[1] == "src":
        return "main"
    if len(parts) >= 4 and parts[2] in DESKTOP_ORDER:
        return parts[2]
    return None


def check_desktop_include(rel, inc, errors):
    layer = layer_of_desktop_file(rel)
    if layer is None:
        return
    first = inc.split("/")[0] if "/" in inc else inc
    if first in DESKTOP_OUTSIDE or inc in DESKTOP_OUTSIDE:
        return
    if first not in DESKTOP_ORDER:
        # test helpers (e.g. "../math/math_fonts.h") and other folders' files
        if first == ".." and len(inc.split("/")) > 1:
            first = inc.split("/")[1]
            if first not in DESKTOP_ORDER:
                return
        else:
            return
    if layer == "main":
        return
    if DESKTOP_ORDER.index(first) > DESKTOP_ORDER.index(layer):
        errors.append(f"{rel}: {layer} includes \"{inc}\" from the {first} layer above it")


# The folders on the include path of one target or another, and the headers
# the build generates into the assets' build folder (on the include path too).
INCLUDE_ROOTS = [
    "qz-engine/src",
    "optimization/src",
    "desktop/src",
    "assets",
    "qz-engine/tests",
    "optimization/tests",
    "desktop/tests",
]
SOURCE_TOPS = ["qz-engine", "optimization", "desktop", "assets", "tools", "bench"]
HEADER_SUFFIXES = (".h", ".hpp", ".inc")
SOURCE_SUFFIXES = (".h", ".hpp", ".inc", ".cpp", ".c")


def generated_asset_headers():
    """Header names the assets' CMakeLists writes into its build folder."""
    path = os.path.join(ROOT, "assets", "CMakeLists.txt")
    if not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as f:
        return set(re.findall(r"\$\{CMAKE_CURRENT_BINARY_DIR\}/([\w./-]+\.h)\b", f.read()))


def headers_by_path():
    """Relative header path -> the include roots that hold it."""
    found = {}
    for root in INCLUDE_ROOTS:
        base = os.path.join(ROOT, root)
        for dirpath, _, files in os.walk(base):
            for name in files:
                if name.endswith(HEADER_SUFFIXES):
                    rel = os.path.relpath(os.path.join(dirpath, name), base).replace(os.sep, "/")
                    found.setdefault(rel, []).append(root)
    for name in generated_asset_headers():
        found.setdefault(name, []).append("assets (generated)")
    return found


def check_collisions(errors):
    found = headers_by_path()
    for rel, roots in sorted(found.items()):
        if len(roots) > 1:
            errors.append(f"\"{rel}\" is a header of both {' and '.join(roots)}: "
                          "an include of it picks whichever comes first on the include path")
    for top in SOURCE_TOPS:
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, ROOT)
                with open(path, encoding="utf-8", errors="replace") as f:
                    includes = INCLUDE.findall(f.read())
                for inc in includes:
                    # Two include folders holding the header are reported
                    # above, once; here the folder of the including file.
                    beside = os.path.join(dirpath, inc)
                    if not os.path.exists(beside):
                        continue
                    beside = os.path.relpath(beside, ROOT).replace(os.sep, "/")
                    others = [f"{root}/{inc}" for root in found.get(inc, []) if f"{root}/{inc}" != beside]
                    if others:
                        errors.append(f"{rel}: \"{inc}\" is found beside it ({beside}) and under "
                                      f"the include path ({', '.join(others)})")


def main():
    errors = []
    for top in ("qz-engine", "optimization", "desktop", "assets/tools"):
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, ROOT)
                with open(path, encoding="utf-8") as f:
                    check_file(rel, f.read(), errors)
    collisions = []
    check_collisions(collisions)
    for e in errors + collisions:
        print(e)
    print(f"layer check: {len(errors)} include(s) against the layer order")
    print(f"include check: {len(collisions)} place(s) where an include could pick up a header of the wrong library")
    return 1 if errors or collisions else 0


if __name__ == "__main__":
    sys.exit(main())
