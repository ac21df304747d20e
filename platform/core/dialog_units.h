// Dialog units: the dialog manager's rounding of number * numerator / denominator,
// half away from zero, as the original platform's MulDiv rounds. Plain C++.
#pragma once

namespace win32layer {

constexpr int MulDiv(int number, int numerator, int denominator)
{
    long long product = static_cast<long long>(number) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace win32layer
