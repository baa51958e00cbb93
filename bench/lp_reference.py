#!/usr/bin/env python3
"""Reference for bench_lp: the same exact LP driver written plainly in
CPython with fractions.Fraction (two-phase tableau simplex, Bland's rule,
uniqueness of the primal and dual optimum by two auxiliary programs).

Run it to time it on the benchmark's programs:
    python3 bench/lp_reference.py [count] [extreme]
It prints the mean time per program and a digest of the answers, which
bench_lp prints too, so both sides are seen to solve the same programs.
"""
import sys
import time
from fractions import Fraction

MAX_ITER = 20000


def run_simplex(A, b, c, max_iter=MAX_ITER):
    m, n = len(A), len(c)
    sign = [1] * m
    rows = [list(r) for r in A]
    b = list(b)
    for i in range(m):
        if b[i] < 0:
            rows[i] = [-v for v in rows[i]]
            b[i] = -b[i]
            sign[i] = -1
    N = n + m
    T = [rows[i] + [Fraction(1) if k == i else Fraction(0) for k in range(m)] + [b[i]] for i in range(m)]
    basis = [n + i for i in range(m)]

    def pivot(r, col):
        p = T[r][col]
        T[r] = [v / p for v in T[r]]
        pr = T[r]
        for i in range(len(T)):
            if i != r and T[i][col] != 0:
                f = T[i][col]
                T[i] = [a - f * bb for a, bb in zip(T[i], pr)]
        basis[r] = col

    def pivot_loop(cost, ncols):
        for _ in range(max_iter):
            cb = [cost[j] for j in basis]
            bset = set(basis)
            enter = None
            for j in range(ncols):
                if j in bset:
                    continue
                d = cost[j] - sum(cb[i] * T[i][j] for i in range(len(T)) if T[i][j] != 0)
                if d < 0:
                    enter = j
                    break
            if enter is None:
                return "optimal"
            cand = None
            best = None
            for i in range(len(T)):
                if T[i][enter] > 0:
                    ratio = T[i][-1] / T[i][enter]
                    if cand is None or ratio < best or (ratio == best and basis[i] < basis[cand]):
                        cand, best = i, ratio
            if cand is None:
                return "unbounded"
            pivot(cand, enter)
        raise ValueError("the simplex method did not finish within its iteration limit")

    pivot_loop([Fraction(0)] * n + [Fraction(1)] * m, N)
    if sum(T[i][-1] for i in range(len(T)) if basis[i] >= n) > 0:
        return "infeasible", None, None, None, 0
    dropped = 0
    i = 0
    while i < len(T):
        if basis[i] < n:
            i += 1
            continue
        j = next((j for j in range(n) if T[i][j] != 0), None)
        if j is not None:
            pivot(i, j)
            i += 1
        else:
            del T[i]
            del basis[i]
            dropped += 1
    cost2 = list(c) + [Fraction(0)] * m
    if pivot_loop(cost2, n) == "unbounded":
        return "unbounded", None, None, None, dropped
    x = [Fraction(0)] * n
    for i in range(len(T)):
        x[basis[i]] = T[i][-1]
    cb = [cost2[j] for j in basis]
    y = [sign[k] * sum(cb[i] * T[i][n + k] for i in range(len(T))) for k in range(m)]
    return "optimal", x, y, list(basis), dropped


def exact(v):
    """An input number as the program reads it: a float through its shortest text."""
    return Fraction(repr(v)) if isinstance(v, float) else Fraction(v)


def lp(sense, c, A, b, rel, certify=True):
    m, n = len(A), len(c)
    ineq = [i for i in range(m) if rel[i] != "="]
    N = n + len(ineq)
    rows = []
    for i in range(m):
        extra = [Fraction(0)] * len(ineq)
        if i in ineq:
            extra[ineq.index(i)] = Fraction(1 if rel[i] == "<=" else -1)
        rows.append([exact(v) for v in A[i]] + extra)
    cost = [exact(v) if sense == "minimize" else -exact(v) for v in c] + [Fraction(0)] * len(ineq)
    rhs = [exact(v) for v in b]
    status, xs, ys, basis, dropped = run_simplex(rows, rhs, cost)
    if status == "infeasible":
        raise ValueError("the constraints are infeasible: no point satisfies all of them")
    if status == "unbounded":
        raise ValueError("the objective is unbounded on the feasible region: there is no finite optimum")
    v = sum(cost[j] * xs[j] for j in range(N))
    res = {"value": v if sense == "minimize" else -v, "x": xs[:n],
           "p": ys if sense == "minimize" else [-y for y in ys]}
    if not certify:
        return res
    nonbasic = [j for j in range(N) if j not in basis]
    st2, x2, *_ = run_simplex(rows + [cost], rhs + [v], [Fraction(-1) if j in nonbasic else Fraction(0) for j in range(N)])
    res["x_unique"] = st2 == "optimal" and sum(x2[j] for j in nonbasic) == 0
    if dropped:
        res["p_unique"] = False
        return res
    rows3 = []
    for j in range(N):
        rows3.append([rows[i][j] for i in range(m)] + [-rows[i][j] for i in range(m)]
                     + [Fraction(1) if k == j else Fraction(0) for k in range(N)])
    rows3.append(list(rhs) + [-v for v in rhs] + [Fraction(0)] * N)
    cost3 = [Fraction(0)] * (2 * m) + [Fraction(-1) if k in basis else Fraction(0) for k in range(N)]
    st3, x3, *_ = run_simplex(rows3, cost + [v], cost3)
    res["p_unique"] = st3 == "optimal" and sum(x3[2 * m + k] for k in basis) == 0
    return res


def programs(count, n=12, m=12):
    """The benchmark's programs: a 64-bit LCG shared with bench_lp.cpp."""
    state = 0x9E3779B97F4A7C15

    def nxt(lo, hi):
        nonlocal state
        state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return lo + (state >> 33) % (hi - lo + 1)

    out = []
    for k in range(count):
        sense = "maximize" if k % 2 == 0 else "minimize"
        rel = "<=" if sense == "maximize" else ">="
        c = [nxt(100, 999) for _ in range(n)]
        A = [[nxt(100, 999) for _ in range(n)] for _ in range(m)]
        b = [nxt(100, 999) for _ in range(m)]
        out.append((sense, c, A, b, [rel] * m))
    return out


def extreme_programs(count, n=12, m=12):
    """bench_lp's extreme-magnitude programs (same LCG, another seed)."""
    state = 0x2545F4914F6CDD1D

    def nxt(lo, hi):
        nonlocal state
        state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        return lo + (state >> 33) % (hi - lo + 1)

    def coef():
        d = float(nxt(1, 9))
        kind = nxt(0, 3)
        if kind == 0:
            return int(d)
        return d * (1e300 if kind == 1 else 1e-300 if kind == 2 else 5e-324)

    out = []
    for k in range(count):
        sense = "maximize" if k % 2 == 0 else "minimize"
        rel = "<=" if sense == "maximize" else ">="
        c = [coef() for _ in range(n)]
        A = [[coef() for _ in range(n)] for _ in range(m)]
        b = [coef() for _ in range(m)]
        out.append((sense, c, A, b, [rel] * m))
    return out


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    extreme = len(sys.argv) > 2 and sys.argv[2] == "extreme"
    progs = extreme_programs(count) if extreme else programs(count)
    start = time.perf_counter()
    digest = Fraction(0)
    for p in progs:
        digest += lp(*p)["value"]
    elapsed = time.perf_counter() - start
    shown = float(digest) if extreme else digest
    print(f"programs: {count}  mean per program: {elapsed / count * 1e3:.2f} ms  sum of values: {shown}")


if __name__ == "__main__":
    main()
