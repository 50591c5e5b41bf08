/*
 * Turns the name of a food copy into a picture number, with 53 for any name that does not fit.
 */
#include "flow/DesafiosTxt.h"

namespace df {

// "Food12(Clone)" gives 12, "Food(Clone)" gives 0, and "Food07(Clone)" or "Food60(Clone)" gives
// 53.
int32_t FoodPictureNumber(const std::string& name) {
    constexpr int32_t kOther = 53;
    const std::string prefix = "Food", suffix = "(Clone)";
    // The length is tested first; otherwise "Food(Clone" or shorter would make the unsigned
    // subtractions below wrap around.
    if (name.size() < prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return kOther;
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.empty()) return 0;
    // Decimal without leading zeros, 1..52: exactly the names the templates' copies bear.
    if (digits.size() > 2 || digits[0] == '0') return kOther;
    int32_t n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return kOther;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 52 ? n : kOther;
}

}  // namespace df
