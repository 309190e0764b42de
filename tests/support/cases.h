// Tables of named cases for parameterised tests.
#ifndef MATRIX3D_TEST_CASES_H
#define MATRIX3D_TEST_CASES_H

#include <gtest/gtest.h>

#include <string>

// Names each test of INSTANTIATE_TEST_SUITE_P after its case's `name`.
struct ByCaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

#endif
