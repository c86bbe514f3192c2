// Products of many factors by a balanced tree: the cost of a product grows
// faster than its length (quadratically for long multiplication, as
// L log L for the transform), so joining factors of like length, level
// after level, costs a few full-length products where a running product
// would cost one product per factor.
#include "number/natural/product_tree.h"

#include <utility>

#include "number/kernel/tuning.h"
#include "number/natural/multiply.h"

namespace factpow::detail {

namespace {

// Multipliers below this fit word_product_into (kWordMultiplierCells cells).
constexpr uint64_t kWordMultiplierBound = 100000000;

// A run of words multiplied out from the left: small words are gathered
// into one multiplier below 10^8 and applied in one carrying pass.
class RunningProduct {
public:
    RunningProduct() : cells_(1, 1) {}

    void multiply_by(uint64_t word) {
        if (word >= kWordMultiplierBound) {
            multiply_cells_into(cells_, cells_of_word(word));
            return;
        }
        if (pending_ * word >= kWordMultiplierBound) flush();
        pending_ *= word;
    }
    std::size_t length() const { return cells_.size(); }
    DigitCells take() {
        flush();
        DigitCells out = std::move(cells_);
        cells_.assign(1, 1);
        return out;
    }

private:
    void flush() {
        if (pending_ == 1) return;
        word_product_into(cells_, cells_of_word(pending_), cells_);
        pending_ = 1;
    }

    DigitCells cells_;
    uint64_t pending_ = 1;  // below kWordMultiplierBound
};

}  // namespace

DigitCells cells_of_word(uint64_t word) {
    DigitCells cells;
    do {
        cells.push_back(static_cast<int32_t>(word % 10));
        word /= 10;
    } while (word != 0);
    return cells;
}

DigitCells product_of_cells(std::vector<DigitCells>&& factors) {
    if (factors.empty()) return DigitCells(1, 1);
    while (factors.size() > 1) {
        std::vector<DigitCells> next;
        next.reserve((factors.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < factors.size(); i += 2) {
            next.push_back(multiply_cells(factors[i], factors[i + 1]));
            give_back_buffer(std::move(factors[i]));
            give_back_buffer(std::move(factors[i + 1]));
        }
        if (factors.size() % 2 == 1) next.push_back(std::move(factors.back()));
        factors = std::move(next);
    }
    return std::move(factors.front());
}

DigitCells product_of_words(const uint64_t* words, std::size_t count) {
    std::vector<DigitCells> runs;
    RunningProduct run;
    for (std::size_t i = 0; i < count; ++i) {
        run.multiply_by(words[i]);
        if (run.length() >= kProductLeafCells) runs.push_back(run.take());
    }
    runs.push_back(run.take());
    return product_of_cells(std::move(runs));
}

}  // namespace factpow::detail
