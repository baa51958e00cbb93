#!/usr/bin/env python3
"""Every `--ask "..."` example of a README or a page under docs/ is answered:
qz-probe ask gives it the outcome SOLVED. A placeholder in angle brackets
(`--ask "<question>"`, as the usage writes it) is no example.
Usage: check_readme_ask.py PAGE.md PATH/TO/qz-probe"""
import json
import re
import subprocess
import sys


def main():
    readme, probe = sys.argv[1], sys.argv[2]
    with open(readme, encoding="utf-8") as f:
        questions = re.findall(r'--ask "([^"<][^"]*)"', f.read())
    if not questions:
        print(f"{readme}: no --ask example")
        return 1
    failed = 0
    for q in questions:
        out = subprocess.run([probe, "ask", q], capture_output=True, text=True, check=False)
        try:
            record = json.loads(out.stdout)
        except json.JSONDecodeError:
            record = {}
        outcome = record.get("outcome")
        if outcome != "SOLVED":
            failed += 1
            print(f"not answered ({outcome}): {q}\n  {record.get('message', out.stderr.strip())}")
    print(f"{len(questions) - failed} of {len(questions)} --ask example(s) answered")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
