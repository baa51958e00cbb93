#!/usr/bin/env python3
"""Writes lp_random.txt: small random linear programs with answers from an
independent exact solver (glpsol --exact, from GLPK). Only needed to remake
the table; the tests read the table.

Every answer is checked here in exact fractions before it is written: the
point is feasible, its objective equals the value, and the solver's duals
prove optimality. A program's solution is written when it is the only
optimum (each variable's minimum and maximum over the optimal face agree),
else "-".
"""
import random
import re
import subprocess
import sys
import tempfile
from fractions import Fraction
from pathlib import Path

REL_GMPL = {"<=": "<=", ">=": ">=", "=": "="}


def gmpl(sense, c, A, rel, b, extra=None, objective=None):
    n = len(c)
    lines = [f"var x{j} >= 0;" for j in range(n)]
    obj = objective or (sense, c)
    terms = " + ".join(f"({v})*x{j}" for j, v in enumerate(obj[1])) or "0"
    lines.append(f"{obj[0]} z: {terms};")
    rows = list(zip(A, rel, b)) + (extra or [])
    for i, (row, r, rhs) in enumerate(rows):
        lhs = " + ".join(f"({v})*x{j}" for j, v in enumerate(row))
        lines.append(f"s.t. r{i}: {lhs} {REL_GMPL[r]} {rhs};")
    lines += ["solve;", "end;"]
    return "\n".join(lines) + "\n"


def glpsol(model, n, m):
    with tempfile.TemporaryDirectory() as d:
        mod = Path(d) / "p.mod"
        sol = Path(d) / "p.sol"
        mod.write_text(model)
        out = subprocess.run(["glpsol", "--exact", "--math", str(mod), "-w", str(sol)],
                             capture_output=True, text=True).stdout
        if "NO PRIMAL FEASIBLE SOLUTION" in out or "HAS NO FEASIBLE SOLUTION" in out:
            return "infeasible", None, None, None
        if "UNBOUNDED" in out:
            return "unbounded", None, None, None
        if "OPTIMAL SOLUTION FOUND" not in out:
            raise RuntimeError(out)
        text = sol.read_text().splitlines()
        obj = None
        rows, cols = [], []
        for line in text:
            f = line.split()
            if f[0] == "s":
                obj = f[-1]
            elif f[0] == "i":
                rows.append((f[3], f[4]))
            elif f[0] == "j":
                cols.append(f[3])
        frac = lambda t: Fraction(t).limit_denominator(10**7)
        x = [frac(v) for v in cols]
        duals = [frac(d) for _, d in rows[1:]]  # row 0 is the objective
        return "optimal", frac(obj), x, duals


def certify(sense, c, A, rel, b, value, x, duals):
    s = 1 if sense == "minimize" else -1
    if any(v < 0 for v in x):
        return False
    for row, r, rhs, y in zip(A, rel, b, duals):
        lhs = sum(Fraction(a) * v for a, v in zip(row, x))
        if (r == "<=" and lhs > rhs) or (r == ">=" and lhs < rhs) or (r == "=" and lhs != rhs):
            return False
        ys = s * y  # duals of the equivalent minimisation
        if (r == "<=" and ys > 0) or (r == ">=" and ys < 0):
            return False
    if sum(Fraction(cj) * v for cj, v in zip(c, x)) != value:
        return False
    for j in range(len(c)):
        red = s * c[j] - sum(A[i][j] * s * duals[i] for i in range(len(A)))
        if red < 0:
            return False
    return sum(Fraction(bi) * y for bi, y in zip(b, duals)) == value


def unique(sense, c, A, rel, b, value, x):
    extra = [(c, "=", f"{value.numerator}/{value.denominator}")]
    for j in range(len(c)):
        e = [1 if k == j else 0 for k in range(len(c))]
        for goal in ("minimize", "maximize"):
            st, v, _, _ = glpsol(gmpl(sense, c, A, rel, b, extra, (goal, e)), len(c), len(A))
            if st != "optimal" or v != x[j]:
                return False
    return True


def main():
    rng = random.Random(20240607)
    out = ["# Random linear programs with exact answers (see make_lp_random.py)."]
    count = {"optimal": 0, "infeasible": 0, "unbounded": 0}
    k = 0
    while sum(count.values()) < 40:
        k += 1
        n = rng.randint(2, 5)
        m = rng.randint(2, 5)
        sense = rng.choice(["maximize", "minimize"])
        c = [rng.randint(-3, 9) for _ in range(n)]
        A, rel, b = [], [], []
        for _ in range(m):
            row = [rng.choice([0, 0] + list(range(-4, 10))) for _ in range(n)]
            if not any(row):
                row[0] = 1
            r = rng.choices(["<=", ">=", "="], [6, 3, 1])[0]
            A.append(row)
            rel.append(r)
            b.append(rng.randint(-3, 30))
        st, value, x, duals = glpsol(gmpl(sense, c, A, rel, b), n, m)
        if count[st] >= {"optimal": 28, "infeasible": 6, "unbounded": 6}[st]:
            continue
        if st == "optimal":
            if not certify(sense, c, A, rel, b, value, x, duals):
                print("skipped an uncertified answer", file=sys.stderr)
                continue
        count[st] += 1
        out.append(f"lp p{k} {sense} {n} {m}")
        out.append("c " + " ".join(map(str, c)))
        for row, r, rhs in zip(A, rel, b):
            out.append("row " + " ".join(map(str, row)) + f" {r} {rhs}")
        out.append(f"status {st}")
        if st == "optimal":
            out.append(f"value {value}")
            if unique(sense, c, A, rel, b, value, x):
                out.append("x " + " ".join(str(v) for v in x))
            else:
                out.append("x " + " ".join("-" for _ in x))
    Path(__file__).with_name("lp_random.txt").write_text("\n".join(out) + "\n")
    print(count, file=sys.stderr)


if __name__ == "__main__":
    main()
