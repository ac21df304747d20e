// Names of parameterised test cases: a case's own words, with what gtest does not take
// in a name (spaces, punctuation) made underscores.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

inline std::string TestNameOf(std::string words)
{
    for (char& c : words)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return words;
}

// For INSTANTIATE_TEST_SUITE_P over cases that have a name.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    return TestNameOf(info.param.name);
}
