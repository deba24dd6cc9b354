#pragma once

#include "core/inputs.h"
#include "core/tables.h"

#include <gtest/gtest.h>

#include <array>

namespace vantorel {

// The options, from the top of each factor page, whose factors are `values`: tests
// write the factors they mean, the calculation takes the options a user chose.
inline FactorChoices choicesOf(const std::array<float, 5>& values)
{
    FactorChoices choices = kNoFactorChoices;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto& options = factorTables()[i].options;
        for (std::size_t k = 0; k < options.size() && choices[i] < 0; ++k) {
            if (options[k].value == values[i])
                choices[i] = static_cast<int>(k);
        }
        EXPECT_GE(choices[i], 0) << "no option of factor " << "ABCDE"[i] << " is " << values[i];
    }
    return choices;
}

}  // namespace vantorel
