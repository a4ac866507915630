#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/track/TrackSegment.h"

namespace Game {

/// What a segment kind does to the road.
enum class TrackPieceKind { Straight, Slope, RampUp, Gap, Landing, Finish };

/// One validated segment as laid out: its span along Z and the road's height where it starts and ends.
struct TrackPiece {
    TrackPieceKind kind = TrackPieceKind::Straight;
    int index = 0;
    float startZ = 0.0f;
    float endZ = 0.0f;
    float startY = 0.0f;
    float endY = 0.0f;
    /// Whether the piece carries road (every kind but Gap).
    bool HasRoad() const { return kind != TrackPieceKind::Gap; }
    float Length() const { return endZ - startZ; }
    /// Road height at `z` inside the piece (for a Gap, the straight line from lip to landing).
    float HeightAt(float z) const;
};

/// A marker as laid out: its tag, the piece it sits on and where (track-local Z and road height there).
struct PlacedMarker {
    std::string tag;
    int segment = 0;
    float z = 0.0f;
    float y = 0.0f;
};

/// The profile of a track description along +Z from 0: the pieces, their heights and the markers.
/// Pure data, built once from the content and queried by the builder, the dressing and the tests.
class TrackLayout {
public:
    /// The kind named by `name` ("RampUp"), or none.
    static std::optional<TrackPieceKind> ParseKind(const std::string& name);
    static const char* KindName(TrackPieceKind kind);

    /// Validates and lays out a description. On a fault returns none and sets `error` to what is wrong,
    /// naming the segment (index and kind) or marker: an unknown kind or tag, a length that is not above
    /// 0, a ramp that does not rise, a gap without road on both sides, a finish that is missing or not
    /// last, a marker on a segment past the end or beyond its segment's end.
    static std::optional<TrackLayout> Build(const std::vector<TrackSegment>& segments,
                                            const std::vector<TrackMarker>& markers, std::string& error);

    const std::vector<TrackPiece>& Pieces() const { return m_pieces; }
    const std::vector<PlacedMarker>& Markers() const { return m_markers; }
    /// Length of the whole track in metres (the end of the finish area).
    float Length() const { return m_pieces.empty() ? 0.0f : m_pieces.back().endZ; }
    /// Height of the ground the track stands on: the lowest point of its road.
    float GroundHeight() const { return m_groundHeight; }
    /// The piece under `z` (the first one for z before the start, the last one past the end).
    const TrackPiece& PieceAt(float z) const;
    /// Height of the road at `z`; over a gap, the ground's height (what is under a rider there).
    float SurfaceAt(float z) const;

private:
    std::vector<TrackPiece> m_pieces;
    std::vector<PlacedMarker> m_markers;
    float m_groundHeight = 0.0f;
};

}  // namespace Game
