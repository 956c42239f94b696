#pragma once
// A fixed-size array indexed from LOW to HIGH (both included), as the framework numbers its
// arrays. Every access is checked: an index outside the range stops the program with a message
// naming the array and the index. The type is an aggregate, so a zero-filled global or a `{}`
// initialised object starts with every element zero, and it holds its elements in place.

#include <algorithm>
#include <cstddef>

#include "support/fatal.h"

// The array's name as a compile-time string, so that it costs nothing per object.
template <std::size_t N>
struct ArrayName {
  char text[N];
  constexpr ArrayName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

template <typename T, int LOW, int HIGH, ArrayName NAME>
struct CheckedArray {
  static_assert(LOW <= HIGH, "empty index range");
  static constexpr int FIRST = LOW;
  static constexpr int LAST = HIGH;
  static constexpr int COUNT = HIGH - LOW + 1;

  T items[COUNT];

  constexpr T& operator[](int index) {
    if (index < LOW || index > HIGH) [[unlikely]]
      FatalIndexOutOfRange(NAME.text, index, LOW, HIGH);
    return items[index - LOW];
  }
  constexpr const T& operator[](int index) const {
    if (index < LOW || index > HIGH) [[unlikely]]
      FatalIndexOutOfRange(NAME.text, index, LOW, HIGH);
    return items[index - LOW];
  }

  static constexpr const char* Name() { return NAME.text; }
  T* data() { return items; }
  const T* data() const { return items; }
};
