// The vector builds that the fast form's tests check one by one, one test each: its name in the
// test's title, whether this processor runs it, and what it lacks when it does not, which the test
// gives as its reason to skip.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "sim/fast/fast_run.h"

struct VectorBuild {
  const char* name;  // letters and digits only: it ends a test's name
  bool (*available)();
  const char* lacking;
};

inline bool OnEveryProcessor() { return true; }

inline constexpr VectorBuild kSse2Build{"SSE2", &OnEveryProcessor, ""};
// The WebAssembly build's shapes, with 32-bit state lanes.
inline constexpr VectorBuild kSse41Build{"SSE41Lanes", &Sse41Available, "this processor has no SSE4.1"};
inline constexpr VectorBuild kAvx2Build{"AVX2", &Avx2Available, "this processor has no AVX2"};
inline constexpr VectorBuild kAvx512Build{
    "AVX512", &Avx512Available,
    "this processor has no AVX-512 F, BW and VL, or the operating system does not save their registers"};

// A test over the builds, each case skipped with its build's reason where this processor cannot run
// it. `Param` holds its build as `build`.
template <class Param>
class OnVectorBuild : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    if (!this->GetParam().build.available()) {
      GTEST_SKIP() << this->GetParam().build.lacking;
    }
  }
};

// One build's form of a function: the parameter of a test over the builds.
template <class Function>
struct BuildOf {
  VectorBuild build;
  Function function;
};

template <class Function>
void PrintTo(const BuildOf<Function>& param, std::ostream* out) {
  *out << param.build.name;
}

// Names each case of a test over the builds after its build.
inline constexpr auto kBuildName = [](const auto& named) { return std::string(named.param.build.name); };
