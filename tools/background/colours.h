// The picture's colours as 0xRRGGBB, shared by the background and the program's icon so that the
// two look like one design.
#pragma once

namespace background::colour {

inline constexpr unsigned kFieldTop = 0xD7E5DF;
inline constexpr unsigned kFieldBottom = 0xE9E4D3;
inline constexpr unsigned kContourLow = 0x9DBAAE;
inline constexpr unsigned kContourHigh = 0xC2A77A;
inline constexpr unsigned kStrandFront = 0x3D7A82;
inline constexpr unsigned kStrandBack = 0x93B7B4;
inline constexpr unsigned kGeneIntact = 0x8CBB98;
inline constexpr unsigned kGeneMutated = 0xDDA55E;
inline constexpr unsigned kShadow = 0x4F6A66;
inline constexpr unsigned kCardFill = 0xFBFAF5;
inline constexpr unsigned kCardEdge = 0xB9CBC3;
inline constexpr unsigned kMatFill = 0xF1F4F0;
inline constexpr unsigned kGraphEdge = 0xC4D3CC;
inline constexpr unsigned kFrame = 0x2C4850;
inline constexpr unsigned kFrameLight = 0xA4BDB5;

}  // namespace background::colour
