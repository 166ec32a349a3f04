#pragma once
// The save file's container: one object of a named class in the binary
// record stream that the game's saves have always used (header, library,
// class with member types, member values, end). Only what the game stores is
// understood: 32-bit integer members and text members that may be absent.
// Anything else in the stream is refused with a reason, never guessed at.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace canopy::save {

struct NrbfMember {
  enum class Kind { int32, text };

  std::string name;
  Kind kind = Kind::int32;
  std::int32_t number = 0;           // when kind == int32
  std::optional<std::string> text;   // when kind == text; empty optional = absent
};

struct NrbfObject {
  std::string className;
  std::string libraryName;
  std::vector<NrbfMember> members;  // in stream order

  const NrbfMember* find(std::string_view name) const;
};

// Record types of the stream, by their numbers on the wire.
enum class NrbfRecord : std::uint8_t {
  header = 0,
  classWithMembersAndTypes = 5,
  objectString = 6,
  memberReference = 9,
  objectNull = 10,
  messageEnd = 11,
  library = 12,
};

// A class record with more members than this is not one of ours; refusing
// it early also bounds what a damaged count can make us allocate.
inline constexpr std::int32_t kMaxMembers = 64;

// The stream for `object`, with the ids our writer always uses: the object
// and the root are 1, the library 2, text members 3, 4, ... in member order.
std::vector<std::uint8_t> writeNrbfObject(const NrbfObject& object);

struct NrbfReadResult {
  std::optional<NrbfObject> object;
  std::string error;  // why the stream was refused, when !object
};

// Reads exactly one such stream, accepting any valid object and library
// ids. Bytes after the end record are refused too.
NrbfReadResult readNrbfObject(std::span<const std::uint8_t> bytes);

}  // namespace canopy::save
