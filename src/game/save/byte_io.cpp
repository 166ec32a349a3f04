#include "game/save/byte_io.h"

namespace canopy::save {

void ByteWriter::i32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void ByteWriter::lengthPrefixed(std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  while (length >= 0x80) {
    bytes_.push_back(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  bytes_.push_back(static_cast<std::uint8_t>(length));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
}

bool ByteReader::fail(std::string_view reason) {
  if (error_.empty()) error_ = std::string(reason) + " (at byte " + std::to_string(pos_) + ")";
  return false;
}

bool ByteReader::u8(std::uint8_t& out, std::string_view what) {
  if (failed()) return false;
  if (remaining() < 1) return fail("the file ends before " + std::string(what));
  out = bytes_[pos_++];
  return true;
}

bool ByteReader::i32(std::int32_t& out, std::string_view what) {
  if (failed()) return false;
  if (remaining() < 4) return fail("the file ends inside " + std::string(what));
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= std::uint32_t{bytes_[pos_ + i]} << (8 * i);
  pos_ += 4;
  out = static_cast<std::int32_t>(bits);
  return true;
}

bool ByteReader::lengthPrefixed(std::string& out, std::string_view what) {
  if (failed()) return false;
  // At most five bytes of seven bits each, and the value must fit a
  // non-negative 32-bit integer.
  std::uint32_t length = 0;
  for (int i = 0;; ++i) {
    std::uint8_t b = 0;
    if (!u8(b, "the length of " + std::string(what))) return false;
    if (i == 4 && b > 0x07) return fail("the length of " + std::string(what) + " is malformed");
    length |= std::uint32_t{b & 0x7Fu} << (7 * i);
    if ((b & 0x80) == 0) break;
  }
  if (length > remaining()) {
    return fail("the length of " + std::string(what) + " (" + std::to_string(length) +
                " bytes) runs past the end of the file");
  }
  out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
  pos_ += length;
  return true;
}

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0 if there is none.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = at(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;       // no overlong forms
    if (lead == 0xED) high = 0x9F;      // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;      // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::string toValidUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t n = sequenceLength(bytes, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string shownInMessage(std::string_view name) {
  constexpr std::size_t kShown = 40;
  if (name.size() > kShown) return toValidUtf8(name.substr(0, kShown)) + "...";
  return toValidUtf8(name);
}

}  // namespace canopy::save
