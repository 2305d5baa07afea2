// Little-endian fields, the byte order of every binary format of the world: the archive's
// headers, "MAP.RAM", ".BIN" images and ".BOD" bodies, and the pictures the display reads. Every
// reader and writer of those formats goes through these, in the core and in the tools.
//
// Decode reads a field at p, Encode overwrites one at p, Append adds one at the end of a buffer;
// a signed field is the unsigned one reinterpreted in two's complement.
#pragma once

#include <cstdint>
#include <vector>

namespace vavodor {

inline uint16_t DecodeU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline int16_t DecodeI16(const uint8_t* p) {
  return static_cast<int16_t>(DecodeU16(p));
}

inline uint32_t DecodeU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

inline int32_t DecodeI32(const uint8_t* p) {
  return static_cast<int32_t>(DecodeU32(p));
}

inline void EncodeU32(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

inline void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
  out.insert(out.end(), {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                         static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)});
}

inline void AppendI32(std::vector<uint8_t>& out, int32_t value) {
  AppendU32(out, static_cast<uint32_t>(value));
}

}  // namespace vavodor
