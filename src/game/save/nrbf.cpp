#include "game/save/nrbf.h"

#include <algorithm>

#include "game/save/byte_io.h"

namespace canopy::save {
namespace {

// Member type codes and the primitive code for a 32-bit integer.
constexpr std::uint8_t kTypePrimitive = 0;
constexpr std::uint8_t kTypeString = 1;
constexpr std::uint8_t kPrimitiveInt32 = 8;

constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kLibraryId = 2;
constexpr std::int32_t kFirstTextId = 3;

std::string quoted(std::string_view name) { return "'" + shownInMessage(name) + "'"; }

std::string recordName(std::uint8_t type) { return "record type " + std::to_string(type); }

bool expectRecord(ByteReader& in, NrbfRecord expected, std::string_view what) {
  std::uint8_t type = 0;
  if (!in.u8(type, what)) return false;
  if (type != static_cast<std::uint8_t>(expected)) {
    return in.fail("expected " + std::string(what) + ", found " + recordName(type));
  }
  return true;
}

struct Header {
  std::int32_t rootId = 0;
};

bool readHeader(ByteReader& in, Header& header) {
  std::uint8_t type = 0;
  if (!in.u8(type, "the stream header")) return false;
  if (type != static_cast<std::uint8_t>(NrbfRecord::header)) {
    return in.fail("not a save stream: it starts with " + recordName(type));
  }
  std::int32_t headerId = 0, major = 0, minor = 0;
  if (!in.i32(header.rootId, "the root id") || !in.i32(headerId, "the header id") ||
      !in.i32(major, "the major version") || !in.i32(minor, "the minor version")) {
    return false;
  }
  if (major != 1 || minor != 0) {
    return in.fail("unknown stream version " + std::to_string(major) + "." + std::to_string(minor));
  }
  return true;
}

bool readMemberValue(ByteReader& in, NrbfMember& member, std::vector<std::int32_t>& usedIds) {
  const std::string what = "the value of member " + quoted(member.name);
  if (member.kind == NrbfMember::Kind::int32) return in.i32(member.number, what);

  std::uint8_t type = 0;
  if (!in.u8(type, what)) return false;
  switch (static_cast<NrbfRecord>(type)) {
    case NrbfRecord::objectNull:
      member.text.reset();
      return true;
    case NrbfRecord::objectString: {
      std::int32_t id = 0;
      std::string raw;
      if (!in.i32(id, "the object id of " + what)) return false;
      if (id == 0) return in.fail("the text of member " + quoted(member.name) + " has object id 0");
      if (std::find(usedIds.begin(), usedIds.end(), id) != usedIds.end()) {
        return in.fail("object id " + std::to_string(id) + " is used twice");
      }
      usedIds.push_back(id);
      if (!in.lengthPrefixed(raw, what)) return false;
      member.text = toValidUtf8(raw);
      return true;
    }
    case NrbfRecord::memberReference:
      return in.fail("member " + quoted(member.name) + " refers to another object, which a save never does");
    default:
      return in.fail("unexpected " + recordName(type) + " as " + what);
  }
}

bool readObject(ByteReader& in, NrbfObject& object) {
  Header header;
  if (!readHeader(in, header)) return false;

  std::int32_t libraryId = 0;
  if (!expectRecord(in, NrbfRecord::library, "the library record") ||
      !in.i32(libraryId, "the library id") || !in.lengthPrefixed(object.libraryName, "the library name")) {
    return false;
  }
  if (libraryId <= 0) return in.fail("library id " + std::to_string(libraryId) + " is not positive");

  std::int32_t objectId = 0, memberCount = 0;
  if (!expectRecord(in, NrbfRecord::classWithMembersAndTypes, "the class record") ||
      !in.i32(objectId, "the object id") || !in.lengthPrefixed(object.className, "the class name") ||
      !in.i32(memberCount, "the member count")) {
    return false;
  }
  if (objectId == 0) return in.fail("the object has id 0");
  if (objectId != header.rootId) {
    return in.fail("the root id " + std::to_string(header.rootId) + " names no object in the file");
  }
  if (memberCount < 0 || memberCount > kMaxMembers) {
    return in.fail("absurd member count " + std::to_string(memberCount));
  }

  object.members.resize(static_cast<std::size_t>(memberCount));
  for (auto& member : object.members) {
    if (!in.lengthPrefixed(member.name, "a member name")) return false;
    for (const auto& other : object.members) {
      if (&other == &member) break;
      if (other.name == member.name) return in.fail("member " + quoted(member.name) + " appears twice");
    }
  }
  for (auto& member : object.members) {
    std::uint8_t type = 0;
    if (!in.u8(type, "the type of member " + quoted(member.name))) return false;
    if (type == kTypePrimitive) member.kind = NrbfMember::Kind::int32;
    else if (type == kTypeString) member.kind = NrbfMember::Kind::text;
    else return in.fail("member " + quoted(member.name) + " has type code " + std::to_string(type) + ", which a save never uses");
  }
  for (const auto& member : object.members) {
    if (member.kind != NrbfMember::Kind::int32) continue;
    std::uint8_t primitive = 0;
    if (!in.u8(primitive, "the primitive type of member " + quoted(member.name))) return false;
    if (primitive != kPrimitiveInt32) {
      return in.fail("member " + quoted(member.name) + " has primitive type " + std::to_string(primitive) +
                     ", not a 32-bit integer");
    }
  }
  std::int32_t classLibrary = 0;
  if (!in.i32(classLibrary, "the class's library id")) return false;
  if (classLibrary != libraryId) {
    return in.fail("the class names library " + std::to_string(classLibrary) + ", which the file does not define");
  }

  std::vector<std::int32_t> usedIds{objectId};
  for (auto& member : object.members) {
    if (!readMemberValue(in, member, usedIds)) return false;
  }
  if (!expectRecord(in, NrbfRecord::messageEnd, "the end record")) return false;
  if (in.remaining() != 0) return in.fail(std::to_string(in.remaining()) + " stray bytes follow the end record");
  return true;
}

}  // namespace

const NrbfMember* NrbfObject::find(std::string_view name) const {
  for (const auto& member : members) {
    if (member.name == name) return &member;
  }
  return nullptr;
}

std::vector<std::uint8_t> writeNrbfObject(const NrbfObject& object) {
  ByteWriter out;
  out.u8(static_cast<std::uint8_t>(NrbfRecord::header));
  out.i32(kRootId);
  out.i32(-1);  // header id: no method call headers
  out.i32(1);   // major version
  out.i32(0);   // minor version

  out.u8(static_cast<std::uint8_t>(NrbfRecord::library));
  out.i32(kLibraryId);
  out.lengthPrefixed(object.libraryName);

  out.u8(static_cast<std::uint8_t>(NrbfRecord::classWithMembersAndTypes));
  out.i32(kRootId);
  out.lengthPrefixed(object.className);
  out.i32(static_cast<std::int32_t>(object.members.size()));
  for (const auto& member : object.members) out.lengthPrefixed(member.name);
  for (const auto& member : object.members) {
    out.u8(member.kind == NrbfMember::Kind::int32 ? kTypePrimitive : kTypeString);
  }
  for (const auto& member : object.members) {
    if (member.kind == NrbfMember::Kind::int32) out.u8(kPrimitiveInt32);
  }
  out.i32(kLibraryId);

  std::int32_t nextId = kFirstTextId;
  for (const auto& member : object.members) {
    if (member.kind == NrbfMember::Kind::int32) {
      out.i32(member.number);
    } else if (!member.text) {
      out.u8(static_cast<std::uint8_t>(NrbfRecord::objectNull));
    } else {
      out.u8(static_cast<std::uint8_t>(NrbfRecord::objectString));
      out.i32(nextId++);
      out.lengthPrefixed(*member.text);
    }
  }
  out.u8(static_cast<std::uint8_t>(NrbfRecord::messageEnd));
  return out.take();
}

NrbfReadResult readNrbfObject(std::span<const std::uint8_t> bytes) {
  ByteReader in(bytes);
  NrbfObject object;
  if (!readObject(in, object)) return {std::nullopt, in.error()};
  return {std::move(object), {}};
}

}  // namespace canopy::save
