// What the fuzz tests share: a seeded generator of choices and the clock
// that tells a hang.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace qz::opt::fuzz {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

class Gen {
public:
    explicit Gen(uint32_t seed) : rng_(seed) {}
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <class T>
    const T& pick(const std::vector<T>& v) { return v[below(v.size())]; }

private:
    std::mt19937 rng_;
};

}  // namespace qz::opt::fuzz
