// BigInt for the fmt library: include this header (it includes
// <fmt/format.h>) to write fmt::format("{:>20}", x) or fmt::print("{:#x}",
// x). The number library itself does not use fmt; this header is for
// programs that do.
#ifndef FACTPOW_FMT_H
#define FACTPOW_FMT_H

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "factpow/big_int.h"

namespace fmt {

/// BigInt for fmt: the integer presentation types d, x, X, b, B, o with
/// fill, alignment, sign, '#', '0' and width, written as fmt writes a long
/// long (see factpow::parse_format_options and factpow::format_text). Format
/// strings are checked as they are compiled where fmt checks them
/// (FMT_STRING, or C++20); fmt::format_error for any other format options.
template <>
struct formatter<factpow::BigInt> {
    factpow::FormatOptions options;  ///< what parse read, for format to write by

    /// Reads the format options after the ':' of a replacement field.
    constexpr auto parse(format_parse_context& context) -> decltype(context.begin()) {
        const auto parsed = factpow::parse_format_options(context.begin(), context.end(), options);
        if (parsed.error != nullptr) throw format_error(parsed.error);
        return parsed.end;
    }

    /// Writes the value by the format options parse read.
    template <typename FormatContext>
    auto format(const factpow::BigInt& value, FormatContext& context) const -> decltype(context.out()) {
        const std::string text = factpow::format_text(value, options);
        return std::copy(text.begin(), text.end(), context.out());
    }
};

}  // namespace fmt

#endif  // FACTPOW_FMT_H
