// Hexadecimal text of a decimal value, and back.
//
// The value is held in decimal, so writing it in hexadecimal is a change of
// radix. Done digit by digit (divide by 16, keep the remainder) that costs
// one pass over the whole value per hex digit, quadratic in the length.
// Both directions instead divide and conquer, so that the work goes into a
// few long products, which are fast.
//
// Writing goes through the value's binary words: hex digits are read off
// them directly. With s = S * 2^k, S the decimal leaf size, a value of at
// most 2s decimal digits is V = H * 10^s + L, L its low s digits, so
//
//     words(V) = words(H) * B[k] + words(L),   B[k] = 10^s in binary,
//
// and B[k+1] = B[k]^2 costs one binary squaring. The halves are converted
// the same way, down to leaves of at most S digits; the products are binary
// ones (binary_multiply.h). The cost is O(M(n) log n), M the cost of a
// product.
//
// Reading is the mirror image in decimal, over the table of powers
//
//     T[k] = 16^(X * 2^k),   T[k+1] = T[k]^2,
//
// X the hex leaf size, held as decimal values: the text is split at a power
// of two times X digits from its end, both parts are read, and the high part
// is multiplied by the matching T[k] and the low part added.
//
// The leaf sizes S and X are chosen per value: it is cut into 2^k leaves of
// equal length, as few as keep them within tuning.leaf_decimal_digits
// (tuning.leaf_hex_digits), so that every product is of halves of about
// equal length (a fixed leaf size would leave an unbalanced product on top,
// as costly as a balanced one of twice the length). The leaves are
// quadratic conversions with machine words (hex_text_basecase.cpp).
//
// Each table of powers costs a squaring per level, as much as a level of
// the conversion itself, so the calling thread keeps its tables between
// calls (a few leaf sizes, a bounded number of bytes): a loop over values
// of like length makes them once.
#include "number/natural/hex_text.h"

#include "number/natural/add.h"
#include "number/natural/binary_multiply.h"
#include "number/natural/multiply.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace factpow::detail {

namespace {

constexpr std::size_t kHexDigitsPerWord = 8;

// Binary words of the hex digits text[0, count), most significant first:
// each word from its eight digits, the top one from what is left.
Words words_of_hex(const char* text, std::size_t count) {
    Words words((count + kHexDigitsPerWord - 1) / kHexDigitsPerWord);
    const char* end = text + count;
    for (uint32_t& word : words) {
        const char* first = end - std::min<std::size_t>(kHexDigitsPerWord, end - text);
        uint32_t w = 0;
        for (const char* c = first; c < end; ++c) w = w << 4 | static_cast<uint32_t>(hex_digit_value(*c));
        word = w;
        end = first;
    }
    return words;
}

// Writes exactly `width` hex digits of the words (which must fit them) to
// out[0, width).
void write_hex_of_words(const Words& words, std::size_t width, char* out) {
    static const char kDigitChars[] = "0123456789ABCDEF";
    char* end = out + width;
    for (std::size_t w = 0; end > out; ++w) {
        uint32_t word = w < words.size() ? words[w] : 0;
        char* first = end - std::min<std::size_t>(kHexDigitsPerWord, end - out);
        for (char* c = end; c-- > first; word >>= 4) *c = kDigitChars[word & 15];
        end = first;
    }
}

std::size_t hex_width_of_words(const Words& words) {
    if (words.empty()) return 1;  // "0"
    std::size_t width = (words.size() - 1) * kHexDigitsPerWord;
    for (uint32_t top = words.back(); top != 0; top >>= 4) ++width;
    return width;
}

// The leaf size for a value of `count` digits: the value is cut into 2^k
// leaves of equal length (the top one shorter), no longer than `most`, so
// that every product multiplies halves of about equal length.
std::size_t balanced_leaf(std::size_t count, std::size_t most) {
    int levels = 0;
    while ((most << levels) < count) ++levels;
    return ((count - 1) >> levels) + 1;
}

// The powers the calling thread keeps from one conversion to the next, a
// table of levels per leaf size: a loop over values of like length finds
// its levels made, each of which costs a squaring of the level below.
// Bound: kKeptPowerTables tables per direction, kKeptRadixPowerBytes in
// all; the table used longest ago goes first, and levels past the bound
// are made for the call and dropped after it.
constexpr std::size_t kKeptPowerTables = 4;

template <typename Value>
struct PowerTable {
    std::size_t leaf;
    std::vector<Value> levels;

    std::size_t bytes() const {
        std::size_t total = 0;
        for (const Value& level : levels) total += level.size() * sizeof(level[0]);
        return total;
    }
};

// Least recently used first.
template <typename Value>
using PowerTables = std::vector<PowerTable<Value>>;

struct KeptPowers {
    PowerTables<Words> decimal;     // B[k] = 10^(leaf * 2^k) in binary
    PowerTables<DigitCells> hex;    // T[k] = 16^(leaf * 2^k) in decimal
    std::size_t bytes = 0;

    template <typename Value>
    void drop_oldest(PowerTables<Value>& tables) {
        bytes -= tables.front().bytes();
        tables.erase(tables.begin());
    }
};

KeptPowers& kept_powers() {
    thread_local KeptPowers kept;
    return kept;
}

// The levels T[0..] or B[0..] for one call: those the thread keeps for this
// leaf size, then those made for this call alone. `square` makes the next
// level from the last; `first` makes level 0.
template <typename Value>
class Powers {
public:
    const std::size_t leaf;

    Powers(PowerTables<Value>& tables, std::size_t leaf_size)
        : leaf(leaf_size), kept_(kept_powers()), tables_(tables) {
        auto found = std::find_if(tables_.begin(), tables_.end(),
                                  [&](const PowerTable<Value>& table) { return table.leaf == leaf; });
        if (found != tables_.end()) {
            std::rotate(found, found + 1, tables_.end());
        } else {
            if (tables_.size() == kKeptPowerTables) kept_.drop_oldest(tables_);
            tables_.push_back(PowerTable<Value>{leaf, {}});
        }
    }
    Powers(const Powers&) = delete;
    Powers& operator=(const Powers&) = delete;

    template <typename First, typename Square>
    const Value& at(std::size_t level, First first, Square square) {
        // This call's table is the last; dropping older ones moves it.
        const auto kept = [this]() -> std::vector<Value>& { return tables_.back().levels; };
        while (kept().size() + extra_.size() <= level) {
            const Value* last = !extra_.empty() ? &extra_.back() : !kept().empty() ? &kept().back() : nullptr;
            Value next = last ? square(*last) : first();
            const std::size_t bytes = next.size() * sizeof(next[0]);
            while (kept_.bytes + bytes > kKeptRadixPowerBytes && tables_.size() > 1) kept_.drop_oldest(tables_);
            if (extra_.empty() && kept_.bytes + bytes <= kKeptRadixPowerBytes) {
                kept_.bytes += bytes;
                kept().push_back(std::move(next));
            } else {
                extra_.push_back(std::move(next));
            }
        }
        return level < kept().size() ? kept()[level] : extra_[level - kept().size()];
    }

private:
    KeptPowers& kept_;
    PowerTables<Value>& tables_;  // this call's table last
    std::vector<Value> extra_;
};

// T[k] = 16^(leaf * 2^k) as decimal cells, for reading `count` hex digits.
class HexPowers : public Powers<DigitCells> {
public:
    explicit HexPowers(std::size_t count)
        : Powers(kept_powers().hex, balanced_leaf(count, tuning.leaf_hex_digits)) {}

    const DigitCells& at(std::size_t level) {
        const auto first = [this] {
            Words one_bit((leaf * 4) / 32 + 1, 0);
            one_bit.back() = uint32_t{1} << (leaf * 4 % 32);
            return decimal_of_words_basecase(one_bit.data(), one_bit.size());
        };
        return Powers::at(level, first, [](const DigitCells& last) { return multiply_cells(last, last); });
    }
};

// B[k] = 10^(leaf * 2^k) as binary words, for writing `count` digits.
class DecimalPowers : public Powers<Words> {
public:
    explicit DecimalPowers(std::size_t count)
        : Powers(kept_powers().decimal, balanced_leaf(count, tuning.leaf_decimal_digits)) {}

    const Words& at(std::size_t level) {
        const auto first = [this] {
            DigitCells one(leaf + 1, 0);
            one.back() = 1;
            return words_of_decimal_basecase(one.data(), one.size());
        };
        return Powers::at(level, first, [](const Words& last) { return binary_product(last, last); });
    }
};

// The binary words of the decimal cells[0, count).
Words words_of_cells(const int32_t* cells, std::size_t count, DecimalPowers& powers) {
    if (count <= powers.leaf) return words_of_decimal_basecase(cells, count);
    // The low part: the largest leaf * 2^level below count.
    std::size_t level = 0;
    while ((powers.leaf << (level + 1)) < count) ++level;
    const std::size_t low_count = powers.leaf << level;
    Words words = binary_product(words_of_cells(cells + low_count, count - low_count, powers), powers.at(level));
    const Words low = words_of_cells(cells, low_count, powers);
    words.resize(std::max(words.size(), low.size()) + 1, 0);
    add_words_at(words, low, 0);
    trim_zero_words(words);
    return words;
}

// The decimal cells of the hex digits text[0, count), most significant first.
DigitCells read_hex(const char* text, std::size_t count, HexPowers& powers) {
    if (count <= powers.leaf) {
        const Words words = words_of_hex(text, count);
        return decimal_of_words_basecase(words.data(), words.size());
    }
    // The low part: the largest leaf * 2^level below count.
    std::size_t level = 0;
    while ((powers.leaf << (level + 1)) < count) ++level;
    const std::size_t low_count = powers.leaf << level;
    DigitCells value = read_hex(text, count - low_count, powers);
    multiply_cells_into(value, powers.at(level));
    DigitCells low = read_hex(text + (count - low_count), low_count, powers);
    add_cells_into(value, low);
    give_back_buffer(std::move(low));
    return value;
}

}  // namespace

DigitCells cells_of_hex_text(const std::string& text, std::size_t start) {
    HexPowers powers(text.size() - start);
    return read_hex(text.data() + start, text.size() - start, powers);
}

std::string hex_text_of_cells(const DigitCells& cells) {
    DecimalPowers powers(cells.size());
    const Words words = words_of_cells(cells.data(), cells.size(), powers);
    std::string text(hex_width_of_words(words), '0');
    write_hex_of_words(words, text.size(), &text[0]);
    return text;
}

Words binary_words_of_cells(const DigitCells& cells) {
    DecimalPowers powers(cells.size());
    return words_of_cells(cells.data(), cells.size(), powers);
}

// Through hex digits, which the words give in one linear pass.
DigitCells cells_of_binary_words(const Words& words) {
    std::string text(hex_width_of_words(words), '0');
    write_hex_of_words(words, text.size(), &text[0]);
    HexPowers powers(text.size());
    return read_hex(text.data(), text.size(), powers);
}

std::size_t kept_radix_power_bytes() { return kept_powers().bytes; }

void release_radix_powers() {
    KeptPowers& kept = kept_powers();
    kept.decimal = PowerTables<Words>();
    kept.hex = PowerTables<DigitCells>();
    kept.bytes = 0;
}

}  // namespace factpow::detail
