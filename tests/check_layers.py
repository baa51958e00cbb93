#!/usr/bin/env python3
"""Fails when an #include runs against the layer order.

Engine:  base <- text <- json <- runtime <- symbolic <- core <- (ask, figures)
Above:   qz-engine <- optimization (+ the built-in assets) <- desktop

A file may include headers of its own layer and of the layers below it.
Tests follow the rules of the source folder they mirror. The runtime reaches
the symbolic payloads (Expr, Poly) only through the operator slots of
runtime/slots.h, which the symbolic layer fills.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

ENGINE_ORDER = ["base", "text", "json", "runtime", "symbolic", "core", "ask", "figures"]
ENGINE_BELOW = {
    "base": {"base"},
    "text": {"base", "text"},
    "json": {"base", "text", "json"},
    "runtime": {"base", "text", "json", "runtime"},
    "symbolic": {"base", "text", "json", "runtime", "symbolic"},
    "core": {"base", "text", "json", "runtime", "symbolic", "core"},
    "ask": {"base", "text", "json", "runtime", "symbolic", "core", "ask"},
    "figures": {"base", "text", "json", "runtime", "symbolic", "core", "figures"},
}
ASSET_HEADERS = {"builtin.h"}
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
        elif top == "optimization":
            if first == "app" or inc.startswith("desktop/"):
                errors.append(f"{rel}: the model includes the desktop (\"{inc}\")")


def main():
    errors = []
    for top in ("qz-engine", "optimization"):
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, ROOT)
                with open(path, encoding="utf-8") as f:
                    check_file(rel, f.read(), errors)
    for e in errors:
        print(e)
    print(f"layer check: {len(errors)} include(s) against the layer order")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
