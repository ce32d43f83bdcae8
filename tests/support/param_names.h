// Names for the cases of a parameterised test that say what each case is, in place of /0, /1 or a dump
// of the parameter's bytes (which would hold pointers and so change from build to build).
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace testing_support {

// For a bool parameter: the name of its true case and of its false case.
inline auto BoolNames(const char* whenTrue, const char* whenFalse) {
  return [whenTrue, whenFalse](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? whenTrue : whenFalse);
  };
}

// One name per case, in the order of the values (the array must outlive the test registry: static).
template <std::size_t N>
auto CaseNames(const char* const (&names)[N]) {
  return [&names](const auto& info) {
    return info.index < N ? std::string(names[info.index]) : "Case" + std::to_string(info.index);
  };
}

}  // namespace testing_support
