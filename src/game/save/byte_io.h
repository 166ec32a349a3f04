#pragma once
// Little-endian integers and length-prefixed strings, the building blocks of
// the save file. The reader never reads past its buffer: every read checks
// what is left, and the first failure is kept as a text naming what was
// being read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace canopy::save {

class ByteWriter {
 public:
  void u8(std::uint8_t value) { bytes_.push_back(value); }
  void i32(std::int32_t value);
  // Byte count as a 7-bit variable-length integer, then the bytes as they are.
  void lengthPrefixed(std::string_view text);

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  // Each returns false (and leaves `out` alone) once anything has failed.
  // `what` names the field in the error text.
  bool u8(std::uint8_t& out, std::string_view what);
  bool i32(std::int32_t& out, std::string_view what);
  // The raw bytes of a length-prefixed string; a length that runs past the
  // end of the buffer fails before anything is allocated.
  bool lengthPrefixed(std::string& out, std::string_view what);

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t offset() const { return pos_; }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  // Records a failure found by the caller, with the current offset.
  bool fail(std::string_view reason);

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::string error_;
};

// The text with every byte sequence that is not well-formed UTF-8 replaced
// by U+FFFD, so a damaged text never reaches the screen or the next save.
std::string toValidUtf8(std::string_view bytes);

// A name read from a file, cut short and made valid, fit for an error text.
std::string shownInMessage(std::string_view name);

}  // namespace canopy::save
