#pragma once
// One way to name the cases of every parametrised test: each case record carries a `name`, and
// the test is called after it, so that ctest and a failure both say which case it was in words
// and the names stay the same from build to build.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// The name generator for INSTANTIATE_TEST_SUITE_P: the case's `name` with every character a
// test name cannot hold (anything but letters, digits and '_') turned into '_'.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    std::string name = info.param.name;
    for (char& ch : name)
      if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
  }
};
