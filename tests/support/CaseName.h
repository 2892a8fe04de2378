// The name of a parameterised test, from its case's own `name` words: the test framework takes
// only letters, digits and underscores, so spaces become underscores.
//
//   INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, ::testing::Values(Case{"one clear row", ...}),
//                            CaseName());
#pragma once

#include <string>

struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    }
};
