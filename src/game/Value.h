#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace game {

// One element of a list handed to the inventory: a text, a number, a flag or absent. Only a
// text counts as an item name; the others are skipped or reported.
class Value {
  public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(const char* text) {
        if (text) value_ = std::string(text);
    }
    Value(std::string text) : value_(std::move(text)) {}
    Value(bool flag) : value_(flag) {}
    template <typename N>
    requires((std::integral<N> && !std::same_as<N, bool>) || std::floating_point<N>) Value(N number)
        : value_(static_cast<double>(number)) {}

    bool isText() const { return std::holds_alternative<std::string>(value_); }
    // The text, or the empty text for any other kind.
    const std::string& text() const;
    // How the element reads in a log line; absent reads "null".
    std::string toString() const;

    bool operator==(const Value&) const = default;

  private:
    std::variant<std::monostate, std::string, double, bool> value_;
};

using ValueList = std::vector<Value>;

}  // namespace game
